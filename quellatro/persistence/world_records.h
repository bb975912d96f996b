// Pieces the world records of plans, persons and gang members share.
#pragma once

#include <cstdint>

class CBitGrid;
class CBuffer;
class CPersonGroup;

namespace worldfile {

/// A block grid: empty (three zeros) or the city's 40 x 32 blocks with their byte count.
int GetBlockGrid(CBuffer& s, CBitGrid& grid);
int PutBlockGrid(CBuffer& s, const CBitGrid& grid);

/// An informant's byte B, which the world file does not hold: 1..3 from his id alone.
uint8_t InformantByte(int32_t id);

/// A group as the world file keeps it: its kind byte and the base record.
int SaveGroup(CBuffer& s, CPersonGroup& g);
/// The group of the next kind byte and record; null for an unknown kind or a short record.
CPersonGroup* LoadGroup(CBuffer& s);

}  // namespace worldfile
