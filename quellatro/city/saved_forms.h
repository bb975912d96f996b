// The saved-game records of the objects the city holds whose own classes do not save
// themselves yet: the police chief and the FBI head. Each keeps what the
// running game has of the object, so that a saved game reads back exactly; the classes' own saves take their
// places as they come.
#pragma once

#include <cstdint>
#include <string>

class CBuffer;
class CGangLeader;
class COfficial;
class CMapObject;
class city;
struct CVehicleKindRecord;

namespace savedforms {

/// The police chief or the FBI head: person record, vehicles, officers, crime events.
int SaveOfficial(CBuffer& s, COfficial& official);
int LoadOfficial(CBuffer& s, COfficial& official);
int SaveOfficialRefs(CBuffer& s, COfficial& official);
int LoadOfficialRefs(CBuffer& s, COfficial& official);

/// A new object of a saved type code (the object's kind byte); null for a code no class has.
CMapObject* MakeObjectOfCode(unsigned code);

/// The object's Load, refused (0, its kind kept) when the record names another kind: the
/// kind byte decides how the city treats the object, so it must stay its class's.
int LoadKeepingKind(CMapObject& o, CBuffer& s);

/// The river course, the river rows and the railway block column as chunk 0 read them lie
/// within the largest map: the train and the river crossings are placed from them.
bool RiverAndRailHold(const city& c);

/// The counters chunks 25 and 2 set lie within what the game carries on from: a next object id
/// and a week number that do not overflow as the game goes on, the clock's speeds and the four
/// game types.
bool CountersHold(const city& c, int32_t nextId);
/// The gangs' codes are 0..3 and their cash is what income and assets can add up without
/// overflowing.
bool GangsHold(const city& c);

/// No vehicle the city holds (its traffic, the gangs', the officials' and the mayor's cars, the
/// deliveries, the junction queues' ends) is linked to itself or round a loop by its queue
/// links, nor leads itself: the junction queues follow those links to their ends.
bool VehicleLinksHold(city& c);

/// Type codes a list of objects of any kind (the deletion queue, the discard list) holds.
bool IsQueueCode(unsigned code);
/// An optional city text: presence byte, then length with the NUL and the bytes.
int PutCityText(CBuffer& s, const char* text);
int GetCityText(CBuffer& s, char*& text);
/// A street name: length byte and the bytes without NUL (longer names than the lists hold fail).
int PutStreetName(CBuffer& s, const char* name);
int GetStreetName(CBuffer& s, char*& name);
/// A building-name text: length byte with the NUL, then the bytes.
int PutNameText(CBuffer& s, const std::string& text);
int GetNameText(CBuffer& s, std::string& text);
/// The seven vehicle kind records, 11 bytes each.
int VehicleKinds(CBuffer& s, CVehicleKindRecord (&kinds)[7], bool save);
/// Whether gang slot g is played by a person (the session's word in a network game).
bool IsHumanSlot(const city& c, int g);
/// Replaces a malloc'ed text by a copy (null stays null).
void CopyText(char*& to, const char* from);
/// The 40-byte game-goal block of the city.
void WriteGoal(const city& c, uint8_t (&b)[40]);
void ReadGoal(city& c, const uint8_t (&b)[40]);

/// Bytes left to read in the stream (the current chunk of a chunk file).
unsigned BytesLeft(CBuffer& s);

}  // namespace savedforms
