// Pieces the world records of the police and the FBI share: their vehicles behind a kind
// byte, their crime-event lists and the counted lists of ids.
#pragma once

#include <cstdint>

#include "foundation/list.h"

class CBuffer;
class CCrimeEvent;
class CPerson;
class CVehicle;

namespace worldfile {

/// The chief's duty lists a world file keeps: the posted squads are sent out afresh.
inline constexpr int kWorldDutyLists = 4;

/// A count the bytes left can hold at `least` bytes an entry (0 for none or less); -1 when not.
int32_t GetLawCount(CBuffer& s, uint32_t least);
/// A truck for kind 12, a car for 13; null for any other kind.
CVehicle* MakeLawVehicle(uint8_t kind);
/// A vehicle behind a flag and its kind byte; another kind fails at once with no vehicle.
int LoadLawVehicle(CBuffer& s, CVehicle*& slot);
int SaveLawVehicle(CBuffer& s, CVehicle* v);
/// A counted list of vehicles, each with its kind byte; another kind fails the file.
int LoadLawVehicles(CBuffer& s, CList<CVehicle>& list);
int SaveLawVehicles(CBuffer& s, CList<CVehicle>& list);
/// A counted list of crime events, each pruned of the people gone before it is written.
int LoadCrimeEvents(CBuffer& s, CList<CCrimeEvent>& list);
int SaveCrimeEvents(CBuffer& s, CList<CCrimeEvent>& list);
/// A count and the persons' ids, without flags.
int SaveIds(CBuffer& s, CList<CPerson>& list);

}  // namespace worldfile
