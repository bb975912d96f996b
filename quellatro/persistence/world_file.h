// The world file: a whole city in the chunks of one packed chunk file, from which scenario
// games start. city::LoadWorld and city::SaveWorld (world_file.cpp) run it; the reference pass
// is in world_refs.cpp, what a loaded world still needs in world_adjust.cpp.
#pragma once

#include <cstdint>

class CBuffer;
class CMapObject;
class city;

namespace worldfile {

/// The version text the writer stores (with its NUL); the loader never compares it.
inline constexpr char kWorldVersion[] = "V1.0-quellatro-0(E)";

/// The chunks a world file must hold, in the order the loader reads them.
inline constexpr uint8_t kReadOrder[] = {24, 25, 0, 11, 1, 2, 23, 21, 18, 20, 3, 19, 5,
                                         22, 16, 15, 6, 7, 8, 9, 10, 13, 14, 4, 12};
/// The chunks in the order the writer creates them (each goes to the front of the file).
inline constexpr uint8_t kCreateOrder[] = {18, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                           13, 14, 15, 16, 19, 20, 21, 22, 23, 24, 25};

/// The object's world record, refused (0, its kind kept) when the record names another kind.
int LoadKeepingKind(CMapObject& o, CBuffer& s);
/// The object of a discard-list type code; null for the codes the list does not take.
CMapObject* MakeDiscarded(unsigned code);

/// A single reference: flag 1 and the id, or flag 0 alone.
int PutRef(CBuffer& s, const CMapObject* o);
/// Reads a single reference and resolves it (null for flag 0 or an id nothing has).
int GetRef(CBuffer& s, CMapObject*& o);

/// Blocks whose type counts for the street traffic limit.
bool CountsForTraffic(int blockType);
/// The limit of trucks and cars together: counted blocks / 5, at most 150.
int TrafficLimit(const city& c);
/// Removes the excess over the limit, cars first in proportion, from the lists' fronts.
void ApplyTrafficLimit(city& c, int limit);
/// Clears decorations around the large parks.
void ClearParkRings(city& c);

}  // namespace worldfile
