// The gang leader's world record: the whole gang in one record, its members and vehicles as
// their own world records, its trackers, and the computer player's goal tree. The references
// follow in the pass after every object exists, with the gang's sites as tile positions.
#include <cstdint>
#include <cstring>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "ai/goal_tree.h"
#include "city/city.h"
#include "city/linked_object.h"
#include "city/saved_forms.h"
#include "foundation/in_order.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "map/map_tile.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "people/target_tracker.h"
#include "persistence/world_file.h"
#include "persistence/world_records.h"

using namespace mapio;
using savedforms::BytesLeft;
using worldfile::LoadKeepingKind;

namespace {

/// Goal types run 0..60; a goal holds at most 19 children in the world file.
constexpr int kWorldChildLimit = 19;
/// The nesting a goal tree may reach: deeper files are damaged.
constexpr int kWorldGoalDepth = 64;

/// A fixed name field, always ending in a zero however the file fills it.
int GetName(CBuffer& s, char* field, uint32_t size) {
    const int ok = s.Read(field, size);
    // Runs even after a failed read, so the field can be used as a string whatever happened. A
    // 14-byte field keeps at most 13 characters.
    field[size - 1] = '\0';
    return ok;
}

// Works on a copy so that the live name is not changed by saving. The copy has 32 bytes, so size
// may not exceed that; the callers use 14 and 20. The field is written at full size, including
// what stands behind its terminating zero.
int PutName(CBuffer& s, const char* field, uint32_t size) {
    char copy[32] = {};
    std::memcpy(copy, field, size);
    copy[size - 1] = '\0';
    return s.Write(copy, size);
}

// The number of words is not in the file: the caller's n must equal the one given to PutWords.
int GetWords(CBuffer& s, int32_t* v, int n) {
    int ok = 1;
    for (int i = 0; i < n; ++i) ok &= GetI32(s, v[i]);
    return ok;
}

int PutWords(CBuffer& s, const int32_t* v, int n) {
    int ok = 1;
    for (int i = 0; i < n; ++i) ok &= PutI32(s, v[i]);
    return ok;
}

/// A count that the bytes left can hold at `least` bytes an entry; -1 when they cannot.
int32_t GetCount(CBuffer& s, uint32_t least) {
    // A negative count is taken as an empty list, not as damage.
    int32_t n = 0;
    if (!GetI32(s, n)) return -1;
    if (n <= 0) return 0;
    // The product is taken in 64 bits. A count of 400000000 at 13 bytes needs 5200000000, which
    // would wrap to 905032704 in 32 bits and might pass. With 1299 bytes left, 100 entries of 13
    // bytes are refused, since they need 1300.
    return uint64_t(n) * least <= BytesLeft(s) ? n : -1;
}

/// The gang's vehicles go home to the base once they are read.
void SendHome(CMapObject* vehicle, const CMapPos& base) {
    // The cast lets null and anything that is not a vehicle fall through, so callers need not test
    // first.
    if (CVehicle* v = dynamic_cast<CVehicle*>(vehicle)) {
        // A local copy goes to SetDestination, so the gang's own base position cannot be changed
        // through it.
        CMapPos to = base;
        v->SetDestination(to);
    }
}

void SendMemberHome(CGangMember* m, const CMapPos& base) {
    if (m) SendHome(m->GetCar(), base);
}

/// A member slot: presence flag, then the member's record.
template <class T>
int LoadSlot(CBuffer& s, T*& slot, T* fresh, const CMapPos& base) {
    // Takes charge of fresh on every path: it is either deleted or becomes the slot's member. A
    // flag of 0 leaves the slot as it was and counts as success.
    int32_t present = 0;
    if (!GetI32(s, present)) {
        delete fresh;
        return 0;
    }
    if (present == 0) {
        delete fresh;
        return 1;
    }
    // Only 0 and 1 are valid flags; another number means the stream is out of step or damaged.
    if (present != 1) {
        delete fresh;
        return 0;
    }
    // The former member is deleted before the pointer is replaced, as nothing in this function
    // could reach it afterwards.
    delete slot;
    slot = fresh;
    // The member is already in its slot when its record is read, so a failed load does not lose
    // the object.
    const int ok = LoadKeepingKind(*slot, s);
    SendMemberHome(slot, base);
    return ok;
}

template <class T>
int SaveSlot(CBuffer& s, T* slot) {
    // An empty slot is the flag alone, with no record behind it.
    if (!slot) return PutI32(s, 0);
    return AllInOrder({PutI32(s, 1), slot->SaveWorld(s)});
}

/// A counted list of members of one class, each appended once and sent home with its car.
template <class T, class L>
int LoadMembers(CBuffer& s, CList<L>& list, const CMapPos& base) {
    // Every member takes at least a person record.
    const int32_t n = GetCount(s, 13);
    if (n < 0) return 0;
    int ok = 1;
    for (int32_t i = 0; i < n; ++i) {
        // The caller names T, while L comes from the list. The list may thus be declared for a
        // base class and still be filled with the right objects.
        T* m = new T;
        ok &= LoadKeepingKind(*m, s);
        list.AddUnique(m);
        SendMemberHome(m, base);
        // A failed member does not end the loop while bytes remain, but ok stays 0 and the list is
        // reported as failed. Once the stream is used up there is nothing for further members to
        // read.
        if (!ok && !BytesLeft(s)) return 0;
    }
    return ok;
}

template <class L>
int SaveMembers(CBuffer& s, CList<L>& list) {
    int ok = PutI32(s, list.m_Count);
    for (L* m : list) ok &= m->SaveWorld(s);
    return ok;
}

// Reads or writes references only, in list order and without a count. It relies on the record pass
// having filled the list in the order it was saved.
template <class L>
int MemberRefs(CBuffer& s, CList<L>& list, bool save) {
    int ok = 1;
    for (L* m : list) ok &= save ? m->SaveWorldRefs(s) : m->LoadWorldRefs(s);
    return ok;
}

/// The staff: accountants (26), lawyers (27) and hoods (29), each behind its kind byte.
CGangMember* MakeStaff(uint8_t kind) {
    // The kind comes from the file, so it is checked before an object is made from it. Null tells
    // the caller that this kind cannot be hired.
    if (kind != 26 && kind != 27 && kind != 29) return nullptr;
    return dynamic_cast<CGangMember*>(savedforms::MakeObjectOfCode(kind));
}

/// A site list: each tile as its x and y bytes.
int SaveSites(CBuffer& s, CList<CMapTile>& list) {
    // Tiles belong to the map, so only their positions are stored: a list of three sites takes
    // four bytes for the count and six for the tiles.
    int ok = PutI32(s, list.m_Count);
    for (CMapTile* t : list) ok &= AllInOrder({PutU8(s, t->m_X), PutU8(s, t->m_Y)});
    return ok;
}

int LoadSites(CBuffer& s, CList<CMapTile>& list) {
    const int32_t n = GetCount(s, 2);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t x = 0, y = 0;
        if (!GetU8(s, x) || !GetU8(s, y)) return 0;
        // A position without a tile, or a load without a city, adds nothing and is no failure.
        // Both bytes are already read, so the next site still starts in the right place.
        if (CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr) list.AddUnique(t);
    }
    return 1;
}

}  // namespace

// ---- the gang leader ----

int CGangLeader::SaveWorld(CBuffer& s) { return SaveWorldBody(s); }

// This order is the file format, and LoadWorld repeats it in several steps. The goal tree closes
// the record; sites and links to other objects are left to SaveWorldRefs.
int CGangLeader::SaveWorldBody(CBuffer& s) {
    // The braces matter: a braced list is evaluated from left to right, while the order of plain
    // function arguments is not fixed and could mix up the fields.
    int ok = AllInOrder({PutName(s, m_szFirstName, 14), PutName(s, m_szSurname, 14), PutName(s, m_szNickname, 14),
                         PutPos(s, m_BasePos), PutPos(s, m_BasePos2), PutWords(s, m_GoalCounts, 61),
                         PutWords(s, m_Stock, 6), PutWords(s, m_Counters, 2), PutU8(s, m_bElectionCandidate),
                         PutU8(s, m_bFlagByte), PutU8(s, m_bEliminated), PutI32(s, m_BestBlocks),
                         PutI32(s, m_BestManpower), PutI32(s, m_BestAssets), PutI32(s, m_BestIncome),
                         PutI32(s, m_GameEndKind), PutI32(s, m_HeadlineMilestones), PutI32(s, m_nStraightWeeks),
                         s.Write(m_PerGangBytes, 16), SaveSlot(s, m_pAccountant), SaveSlot(s, m_pLawyer),
                         PutI32(s, m_Manpower), PutWords(s, m_Power, 4), s.Write(m_Character.m_Traits, 4),
                         PutU8(s, m_Character.m_Aggression), PutU8(s, m_Character.m_Volatility),
                         PutU8(s, m_Character.m_Level), PutI32(s, m_Cash), PutI32(s, m_Budget), PutI32(s, m_nTakings),
                         s.Write(m_abStance, 4), s.Write(m_abRequestedStance, 4), s.Write(m_abLastStance, 4),
                         s.Write(m_abDiplomacyLevel, 4), PutI32(s, m_nHiddenFunds), PutWords(s, m_anIncome, 3),
                         PutWords(s, m_anExpense, 4), PutWords(s, m_anCharge, 2), PutI32(s, m_SpareInt),
                         PutWords(s, m_PlanningWords, 2), PutI32(s, m_WeekMarker), PutI32(s, m_LastSpareWord),
                         worldfile::PutBlockGrid(s, m_KnownTerritory), worldfile::PutBlockGrid(s, m_Territory),
                         worldfile::PutBlockGrid(s, m_WatchedBlocks),
                         PutI32(s, static_cast<int32_t>(m_RelationRecords.size()))});
    for (uint64_t r : m_RelationRecords) ok &= s.Write(&r, 8);
    ok &= AllInOrder({PutName(s, m_szShortName, 20), CVehicleOwner::SaveWorldVehicles(s),
                      CGangMember::SaveWorld(s), PutU8(s, m_GangNumber), SaveMembers(s, m_Lieutenants),
                      SaveMembers(s, m_Lieutenants2), SaveMembers(s, m_Gangsters), SaveMembers(s, m_Members),
                      SaveMembers(s, m_Members2), PutI32(s, m_Candidates.m_Count)});
    // Candidates can be of several classes, so each has its kind byte in front. The member lists
    // above need none, because each is loaded as one fixed class.
    for (CGangMember* m : m_Candidates) ok &= AllInOrder({PutU8(s, m->m_Kind), m->SaveWorld(s)});
    ok &= PutI32(s, m_Vehicles.m_Count);
    // The kind byte tells trucks (12) from cars (13), so that LoadWorld can make the right object
    // before reading the record.
    for (CVehicle* v : m_Vehicles) ok &= AllInOrder({PutU8(s, v->m_Kind), v->SaveWorld(s)});
    ok &= PutI32(s, static_cast<int32_t>(m_NotedIds.size()));
    for (int32_t id : m_NotedIds) ok &= PutI32(s, id);
    ok &= PutI32(s, m_Trackers.m_Count);
    for (CTargetTracker* t : m_Trackers) ok &= t->SaveWorld(s);
    return AllInOrder({ok, m_GoalTree.SaveWorld(s)});
}

// Reads what SaveWorldBody wrote, with stops between the parts. Members and vehicles are put in
// their lists as they are read, so a 0 leaves a partly filled leader behind.
int CGangLeader::LoadWorld(CBuffer& s) {
    uint8_t traits[4] = {};
    int ok = AllInOrder({GetName(s, m_szFirstName, 14), GetName(s, m_szSurname, 14), GetName(s, m_szNickname, 14),
                         GetPos(s, m_BasePos), GetPos(s, m_BasePos2), GetWords(s, m_GoalCounts, 61),
                         GetWords(s, m_Stock, 6), GetWords(s, m_Counters, 2), GetU8(s, m_bElectionCandidate),
                         GetU8(s, m_bFlagByte), GetU8(s, m_bEliminated), GetI32(s, m_BestBlocks),
                         GetI32(s, m_BestManpower), GetI32(s, m_BestAssets), GetI32(s, m_BestIncome),
                         GetI32(s, m_GameEndKind), GetI32(s, m_HeadlineMilestones), GetI32(s, m_nStraightWeeks),
                         s.Read(m_PerGangBytes, 16)});
    // The base position has to be good before the first member is read, because members and
    // vehicles are sent there as they load.
    if (!ok) return 0;
    ok &= LoadSlot(s, m_pAccountant, new CAccountant, m_BasePos);
    ok &= LoadSlot(s, m_pLawyer, MakeStaff(27), m_BasePos);
    ok &= AllInOrder({GetI32(s, m_Manpower), GetWords(s, m_Power, 4), s.Read(traits, 4),
                      GetU8(s, m_Character.m_Aggression), GetU8(s, m_Character.m_Volatility),
                      GetU8(s, m_Character.m_Level), GetI32(s, m_Cash), GetI32(s, m_Budget), GetI32(s, m_nTakings),
                      s.Read(m_abStance, 4), s.Read(m_abRequestedStance, 4), s.Read(m_abLastStance, 4),
                      s.Read(m_abDiplomacyLevel, 4), GetI32(s, m_nHiddenFunds), GetWords(s, m_anIncome, 3),
                      GetWords(s, m_anExpense, 4), GetWords(s, m_anCharge, 2), GetI32(s, m_SpareInt),
                      GetWords(s, m_PlanningWords, 2), GetI32(s, m_WeekMarker), GetI32(s, m_LastSpareWord)});
    std::memcpy(m_Character.m_Traits, traits, 4);
    // A grid that is not the city's blocks would be read outside its bits later.
    if (!ok || !worldfile::GetBlockGrid(s, m_KnownTerritory) || !worldfile::GetBlockGrid(s, m_Territory) ||
        !worldfile::GetBlockGrid(s, m_WatchedBlocks))
        return 0;
    int32_t n = GetCount(s, 8);
    if (n < 0) return 0;
    // Records are added behind those already held, so the vector matches the file only if it was
    // empty at the start.
    for (int32_t i = 0; i < n; ++i) {
        uint64_t r = 0;
        ok &= s.Read(&r, 8);
        m_RelationRecords.push_back(r);
    }
    ok &= GetName(s, m_szShortName, 20);
    ok &=
        AllInOrder({CVehicleOwner::LoadWorldVehicles(s), CGangMember::LoadWorld(s), GetU8(s, m_GangNumber)});
    // The member lists begin with counts, which mean nothing once the stream is out of step.
    if (!ok) return 0;
    // The class is named for each list because the file does not store it: two lists of
    // lieutenants, one of gangsters and two of hoods, in the order they were saved.
    ok &= LoadMembers<CLieutenant>(s, m_Lieutenants, m_BasePos);
    ok &= LoadMembers<CLieutenant>(s, m_Lieutenants2, m_BasePos);
    ok &= LoadMembers<CGangster>(s, m_Gangsters, m_BasePos);
    ok &= LoadMembers<CHood>(s, m_Members, m_BasePos);
    ok &= LoadMembers<CHood>(s, m_Members2, m_BasePos);
    if (!ok) return 0;
    // A staff kind the gang does not hire fails the record; the next entry is still read.
    n = GetCount(s, 14);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t kind = 0;
        if (!GetU8(s, kind)) return 0;
        CGangMember* m = MakeStaff(kind);
        if (!m) {
            ok = 0;
            continue;
        }
        ok &= LoadKeepingKind(*m, s);
        m_Candidates.AddUnique(m);
        SendMemberHome(m, m_BasePos);
    }
    // A vehicle of another kind ends the record at once.
    n = GetCount(s, 14);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        uint8_t kind = 0;
        if (!GetU8(s, kind) || (kind != 12 && kind != 13)) return 0;
        // Both branches are cast to the base class, as pointers to two different vehicle classes
        // have no common type for the conditional.
        CVehicle* v = kind == 12 ? static_cast<CVehicle*>(new CTruck) : static_cast<CVehicle*>(new CCar);
        ok &= LoadKeepingKind(*v, s);
        m_Vehicles.AddUnique(v);
        SendHome(v, m_BasePos);
    }
    n = GetCount(s, 4);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t id = 0;
        ok &= GetI32(s, id);
        bool held = false;
        // Each id is kept once, in the order of its first appearance: 5, 9, 5 in the file gives 5,
        // 9. The scan runs through the whole list for every id.
        for (int32_t v : m_NotedIds) held = held || v == id;
        if (!held) m_NotedIds.push_back(id);
    }
    n = GetCount(s, 4);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        CTargetTracker* t = new CTargetTracker;
        // The tracker is put in the list even when its load failed; the test after the loop then
        // ends the record.
        ok &= t->LoadWorld(s);
        m_Trackers.AddUnique(t);
    }
    if (!ok) return 0;
    ok &= m_GoalTree.LoadWorld(s);
    // The two selections are not in the file, so they are emptied and cannot keep entries from
    // before the load.
    m_Selection.RemoveAll();
    m_Selection2.RemoveAll();
    return ok;
}

// The warehouses and charities come after the goal tree, apart from the other three site lists.
// LoadWorldRefs follows the same split.
int CGangLeader::SaveWorldRefs(CBuffer& s) {
    int ok = AllInOrder({CGangMember::SaveWorldRefs(s), SaveSites(s, m_RunBuildings), SaveSites(s, m_Premises),
                         SaveSites(s, m_OwnedBuildings)});
    // No flag is written for the two staff slots. The record pass has already filled or left them,
    // and both sides go by the pointer.
    if (m_pAccountant) ok &= m_pAccountant->SaveWorldRefs(s);
    if (m_pLawyer) ok &= m_pLawyer->SaveWorldRefs(s);
    ok &= AllInOrder({MemberRefs(s, m_Lieutenants, true), MemberRefs(s, m_Lieutenants2, true),
                      MemberRefs(s, m_Gangsters, true), MemberRefs(s, m_Members, true), MemberRefs(s, m_Members2, true),
                      MemberRefs(s, m_Candidates, true), MemberRefs(s, m_Vehicles, true)});
    for (CTargetTracker* t : m_Trackers) ok &= t->SaveWorldRefs(s);
    return AllInOrder({ok, m_GoalTree.SaveWorldRefs(s), SaveSites(s, m_Warehouses), SaveSites(s, m_Charities)});
}

// Runs once every object of the world exists, since the references may name objects of other
// gangs' records or of the city.
int CGangLeader::LoadWorldRefs(CBuffer& s) {
    int ok = AllInOrder({CGangMember::LoadWorldRefs(s), LoadSites(s, m_RunBuildings), LoadSites(s, m_Premises),
                         LoadSites(s, m_OwnedBuildings)});
    // A site list that failed leaves the stream at an unknown place, so the members' links are not
    // tried.
    if (!ok) return 0;
    if (m_pAccountant) ok &= m_pAccountant->LoadWorldRefs(s);
    if (m_pLawyer) ok &= m_pLawyer->LoadWorldRefs(s);
    ok &= AllInOrder({MemberRefs(s, m_Lieutenants, false), MemberRefs(s, m_Lieutenants2, false),
                      MemberRefs(s, m_Gangsters, false), MemberRefs(s, m_Members, false),
                      MemberRefs(s, m_Members2, false), MemberRefs(s, m_Candidates, false),
                      MemberRefs(s, m_Vehicles, false)});
    for (CTargetTracker* t : m_Trackers) ok &= t->LoadWorldRefs(s);
    // The goals count themselves on the tree's gang and go with this gang's tree: a tree of
    // another gang would leave them counting on a gang freed before them.
    if (!ok || !m_GoalTree.LoadWorldRefs(s) || (m_GoalTree.m_pGang && m_GoalTree.m_pGang != this)) return 0;
    // Read only after the goal tree has passed its checks, which keeps the two lists at the place
    // where SaveWorldRefs put them.
    return AllInOrder({LoadSites(s, m_Warehouses), LoadSites(s, m_Charities)});
}

// ---- the computer player's goal tree ----

int CGoalTree::SaveWorld(CBuffer& s) {
    // A tree without a root is the flag 0, followed directly by the type flags and the plan
    // counter, which are stored in either case.
    int ok = PutI32(s, m_pRoot ? 1 : 0);
    if (m_pRoot) ok &= m_pRoot->SaveWorld(s);
    return AllInOrder({ok, s.Write(m_TypeFlags, kGoalTypeCount), PutI32(s, m_PlanCounter)});
}

int CGoalTree::LoadWorld(CBuffer& s) {
    int32_t present = 0;
    if (!GetI32(s, present) || (present != 0 && present != 1)) return 0;
    delete m_pRoot;
    // Cleared at once, so a file without a root leaves a null pointer and not one to the deleted
    // goal.
    m_pRoot = nullptr;
    if (present) {
        // The root is attached before it is read. If the load fails, the tree still holds what was
        // built so far.
        m_pRoot = new CGoal;
        if (!m_pRoot->LoadWorld(s, this)) return 0;
    }
    return AllInOrder({s.Read(m_TypeFlags, kGoalTypeCount), GetI32(s, m_PlanCounter)});
}

int CGoalTree::SaveWorldRefs(CBuffer& s) {
    // The tree's gang goes first because CGoal::LoadWorldRefs compares each goal's gang with it.
    int ok = worldfile::PutRef(s, static_cast<CGangMember*>(m_pGang));
    if (m_pRoot) ok &= m_pRoot->SaveWorldRefs(s);
    return ok;
}

int CGoalTree::LoadWorldRefs(CBuffer& s) {
    CMapObject* gang = nullptr;
    // Anything but a gang is damage.
    if (!worldfile::GetRef(s, gang) || !AsLinked(gang, m_pGang, &AsGangLeader)) return 0;
    // A tree without goals has no more references, so it succeeds once its gang is resolved.
    return m_pRoot ? m_pRoot->LoadWorldRefs(s) : 1;
}

// ---- goals ----

int CGoal::SaveWorld(CBuffer& s) {
    // Each goal is written before its children, and each child with its whole subtree before the
    // next one. The child count in front is the only mark of the tree's shape.
    int ok = AllInOrder({PutI32(s, m_PlanNumber), PutI32(s, m_Value), PutI32(s, m_Type), PutU8(s, m_bPlanned),
                         PutU8(s, m_bReplan), PutU8(s, static_cast<uint8_t>(m_PriorityOffset)), s.Write(m_TypeData, 8),
                         PutU8(s, m_ChildCount)});
    for (int i = 0; i < m_ChildCount; ++i) ok &= m_Children[i]->SaveWorld(s);
    return ok;
}

int CGoal::LoadWorld(CBuffer& s, CGoalTree* owner, int depth) {
    m_pTree = owner;
    int32_t type = 0;
    uint8_t offset = 0, count = 0;
    // A type past the table or a child count past the slots would index outside them.
    if (!GetI32(s, m_PlanNumber) || !GetI32(s, m_Value) || !GetI32(s, type) || type < 0 || type >= kGoalTypeCount)
        return 0;
    // Stored only after the range check, so m_Type never receives a type from the file that lies
    // past the table.
    m_Type = type;
    if (!GetU8(s, m_bPlanned) || !GetU8(s, m_bReplan) || !GetU8(s, offset) || !s.Read(m_TypeData, 8) ||
        !GetU8(s, count))
        return 0;
    m_PriorityOffset = offset;
    // The depth test applies only to a goal that has children, so a childless goal at depth 64
    // still loads. Without the limit, a file of goals nested one in another could run the
    // recursion out of stack.
    if (count > kWorldChildLimit || (count > 0 && depth >= kWorldGoalDepth)) return 0;
    for (int i = 0; i < count; ++i) {
        CGoal* child = new CGoal;
        // The child takes its slot before it is read, so m_ChildCount always covers the goals made
        // so far and a failed child stays attached to its parent. The slots fill from the present
        // count, so the goal must start without children.
        m_Children[m_ChildCount++] = child;
        if (!child->LoadWorld(s, owner, depth + 1)) return 0;
    }
    return 1;
}

// The children's references come between this goal's gang and its order ids, so a parent's ids
// follow those of its whole subtree.
int CGoal::SaveWorldRefs(CBuffer& s) {
    int ok = worldfile::PutRef(s, static_cast<CGangMember*>(m_pGang));
    for (int i = 0; i < m_ChildCount; ++i) ok &= m_Children[i]->SaveWorldRefs(s);
    ok &= PutI32(s, m_OrderIds.m_Count);
    // A null entry is written as 0, and LoadWorldRefs makes an ordinary cell holding 0 from it.
    for (int32_t* id : m_OrderIds) ok &= PutI32(s, id ? *id : 0);
    // Only goals of type 36 have a person in the file. The type was read in the record pass, so
    // LoadWorldRefs knows whether to expect one.
    if (m_Type == 36) ok &= worldfile::PutRef(s, m_pPerson);
    return ok;
}

int CGoal::LoadWorldRefs(CBuffer& s) {
    CMapObject* o = nullptr;
    // A goal may have no gang, but if it has one it must be the gang of its tree. The tree's link
    // is therefore resolved before any goal's.
    if (!worldfile::GetRef(s, o) || !AsLinked(o, m_pGang, &AsGangLeader) ||
        (m_pGang && m_pTree && m_pGang != m_pTree->m_pGang))
        return 0;
    for (int i = 0; i < m_ChildCount; ++i)
        if (!m_Children[i]->LoadWorldRefs(s)) return 0;
    const int32_t n = GetCount(s, 4);
    if (n < 0) return 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t v = 0;
        if (!GetI32(s, v)) return 0;
        // Each candidate in its own cell: equal values are still separate candidates.
        m_OrderIds.AddUnique(new int32_t(v));
    }
    if (m_Type == 36) {
        // The same variable takes the second reference, as the gang has already been moved into
        // its member. An object that does not fit the person link fails the goal, and with it the
        // whole tree.
        if (!worldfile::GetRef(s, o) || !AsLinked(o, m_pPerson)) return 0;
    }
    return 1;
}
