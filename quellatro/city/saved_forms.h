// The saved-game records of the objects the city holds whose own classes do not save
// themselves yet: the gangs, the police chief and the FBI head and the condition trees. Each keeps what the
// running game has of the object, so that a saved game reads back exactly; the classes' own saves take their
// places as they come.
#pragma once

class CBuffer;
class CGangLeader;
class COfficial;
class CCondTreeStore;
class CMapObject;

namespace savedforms {

/// The leader's person record, its vehicles, the gang's own fields and its members (each with
/// its type code). 1 when every write succeeded.
int SaveGang(CBuffer& s, CGangLeader& gang);
/// 0 at once for a member code the gang does not hold or a count the chunk cannot hold.
int LoadGang(CBuffer& s, CGangLeader& gang);
int SaveGangRefs(CBuffer& s, CGangLeader& gang);
int LoadGangRefs(CBuffer& s, CGangLeader& gang);

/// The police chief or the FBI head: person record, vehicles, officers, crime events.
int SaveOfficial(CBuffer& s, COfficial& official);
int LoadOfficial(CBuffer& s, COfficial& official);
int SaveOfficialRefs(CBuffer& s, COfficial& official);
int LoadOfficialRefs(CBuffer& s, COfficial& official);

int SaveCondTrees(CBuffer& s, const CCondTreeStore& trees);
int LoadCondTrees(CBuffer& s, CCondTreeStore& trees);

/// A new object of a saved type code (the object's kind byte); null for a code no class has.
CMapObject* MakeObjectOfCode(unsigned code);

/// The object's Load, refused (0, its kind kept) when the record names another kind: the
/// kind byte decides how the city treats the object, so it must stay its class's.
int LoadKeepingKind(CMapObject& o, CBuffer& s);

/// Bytes left to read in the stream (the current chunk of a chunk file).
unsigned BytesLeft(CBuffer& s);

}  // namespace savedforms
