// World records of the gang leader with its goal tree, of the police under their chief and of
// the FBI under their head: the bytes the writers give for the cases that matter, what the
// readers make of them, and the damaged records that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "city/tests/saved_game_fixture.h"
#include "gang/hood.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"
#include "people/gang_member.h"
#include "shell/game_constants.h"

namespace {

using namespace mapio;
using Bytes = std::vector<uint8_t>;

// The bytes are copied into a vector, so Record and Refs can hand them out after their local
// buffer is gone.
Bytes GangLawContents(CBuffer& b) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    return Bytes(data, data + size);
}

// An empty vector skips the write, since its data pointer may be null. The seek back to 0 matters
// because the readers start at the buffer's current position, which the write has moved to the
// end.
void GangLawFill(CBuffer& b, const Bytes& bytes) {
    if (!bytes.empty()) b.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    b.Seek(0);
}

// The object is taken by non-const reference because some writers change it: a crime event drops a
// lost perpetrator while it is saved. A writer that reports failure is noted by EXPECT, but the
// bytes written so far are still returned.
template <class T>
Bytes Record(T& o) {
    CBuffer b;
    EXPECT_EQ(o.SaveWorld(b), 1);
    return GangLawContents(b);
}

// Links to other objects go into a second record, apart from the object's own fields. A reader of
// this record works on an object whose plain fields are already set, either by LoadWorld or by
// hand.
template <class T>
Bytes Refs(T& o) {
    CBuffer b;
    EXPECT_EQ(o.SaveWorldRefs(b), 1);
    return GangLawContents(b);
}

// The caller must ask for no more bytes than there are, since the start would otherwise lie before
// the vector. Counting from the end lets a test check the last fields without knowing how long the
// record before them is.
Bytes Tail(const Bytes& b, size_t n) { return Bytes(b.end() - static_cast<std::ptrdiff_t>(n), b.end()); }

/// Where `part` first stands in `whole`; -1 when nowhere.
std::ptrdiff_t Find(const Bytes& whole, const Bytes& part) {
    auto at = std::search(whole.begin(), whole.end(), part.begin(), part.end());
    return at == whole.end() ? -1 : at - whole.begin();
}

// Lowest byte first, as the records store their numbers: Word(9) is 9, 0, 0, 0.
Bytes Word(int32_t v) { return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)}; }

class GangLawWorldTest : public SavedGameTest {
protected:
    // Valid after MakeGame; neither the index nor the pointer in that slot is checked.
    CGangLeader& Gang(int g) { return *C().m_Gangs[g]; }
};

// ---- the gang leader ----

TEST_F(GangLawWorldTest, AGangWithOneRootGoalEndsWithTheTreeAndReadsBackWhole) {
    MakeGame(5);
    CGangLeader& g = Gang(1);
    ASSERT_EQ(g.m_pAccountant, nullptr);
    g.m_GoalTree.Start(3, &g, 42);
    g.m_GoalTree.m_PlanCounter = 9;
    // The doubled 5 is deliberate: the writer stores the list as it stands, and the reader is the
    // one that reduces it.
    g.m_NotedIds = {5, 5, 7};
    g.m_RelationRecords = {0x0102030405060708ull};
    const Bytes bytes = Record(g);
    // Presence flag 1, the 24-byte goal with no children, the 61 flags and the counter.
    const Bytes tail = Tail(bytes, 4 + 24 + 61 + 4);
    // The tail is 4 + 24 + 61 + 4 = 93 bytes. The goal begins at 4, behind the presence flag, and
    // its type stands 8 bytes in, hence 12 to 15. Its last byte, at 4 + 23 = 27, is the child
    // count.
    EXPECT_EQ(Bytes(tail.begin(), tail.begin() + 4), Word(1));
    EXPECT_EQ(Bytes(tail.begin() + 12, tail.begin() + 16), Word(3));
    EXPECT_EQ(tail[4 + 23], 0);
    EXPECT_EQ(Tail(bytes, 4), Word(9));
    // No accountant and no lawyer: their flags alone.
    EXPECT_GE(Find(bytes, Bytes{0, 0, 0, 0, 0, 0, 0, 0}), 0);

    CGangLeader copy;
    CBuffer in;
    GangLawFill(in, bytes);
    ASSERT_EQ(copy.LoadWorld(in), 1);
    EXPECT_STREQ(copy.m_szFirstName, "Boss1");
    EXPECT_EQ(copy.m_Cash, g.m_Cash);
    EXPECT_EQ(copy.m_Members.m_Count, 2);
    ASSERT_NE(copy.m_GoalTree.m_pRoot, nullptr);
    EXPECT_EQ(copy.m_GoalTree.m_pRoot->m_Value, 42);
    EXPECT_EQ(copy.m_GoalTree.m_PlanCounter, 9);
    // The number list keeps each value once.
    EXPECT_EQ(copy.m_NotedIds, (std::vector<int32_t>{5, 7}));
    EXPECT_EQ(copy.m_RelationRecords, g.m_RelationRecords);
    // The original still holds the second 5 that the reader dropped. With the list brought in
    // line, the two records can be compared whole.
    g.m_NotedIds = {5, 7};
    EXPECT_EQ(Record(copy), Record(g));
}

TEST_F(GangLawWorldTest, ThroughItsVehicleOwnerPartAGangWritesAndReadsItsWholeRecord) {
    MakeGame(5);
    CGangLeader& g = Gang(1);
    // Both calls go through the base type, so they must still reach the gang's own writer and
    // reader.
    CVehicleOwner& part = g;
    CBuffer out;
    ASSERT_EQ(part.SaveWorldVehicles(out), 1);
    const Bytes bytes = Contents(out);
    EXPECT_EQ(bytes, Record(g)) << "the whole gang's record, not only its car and truck lists";

    CGangLeader copy;
    CBuffer in;
    Fill(in, bytes);
    ASSERT_EQ(static_cast<CVehicleOwner&>(copy).LoadWorldVehicles(in), 1);
    EXPECT_STREQ(copy.m_szFirstName, "Boss1");
    EXPECT_EQ(copy.m_Members.m_Count, 2);
    EXPECT_EQ(Record(copy), bytes);
}

TEST_F(GangLawWorldTest, AStaffKindTheGangDoesNotHireFailsTheRecordAndAForeignVehicleEndsIt) {
    MakeGame(5);
    CGangLeader& g = Gang(2);
    CHood* recruit = new CHood;
    recruit->Initialise();
    g.m_Candidates.AddUnique(recruit);
    // The candidate list as it must stand inside the gang's record: a count of 1 in four bytes,
    // the kind byte 29, then the hood's own record. Searching for the whole run makes it certain
    // that the byte at offset 4 of the match is the kind.
    Bytes entry = Word(1);
    entry.push_back(29);
    const Bytes hood = Record(*recruit);
    entry.insert(entry.end(), hood.begin(), hood.end());
    Bytes bytes = Record(g);
    const std::ptrdiff_t at = Find(bytes, entry);
    ASSERT_GE(at, 0);
    {
        // The unchanged bytes are loaded first, so the later refusal can come from nothing but the
        // altered kind byte.
        CGangLeader copy;
        CBuffer in;
    GangLawFill(in, bytes);
        ASSERT_EQ(copy.LoadWorld(in), 1);
        EXPECT_EQ(copy.m_Candidates.m_Count, 1);
    }
    bytes[size_t(at) + 4] = 28;
    CGangLeader copy;
    CBuffer in;
    GangLawFill(in, bytes);
    EXPECT_EQ(copy.LoadWorld(in), 0);
    // The refused entry leaves no half-made candidate behind in the list.
    EXPECT_EQ(copy.m_Candidates.m_Count, 0);
}

TEST_F(GangLawWorldTest, TheGangsVehiclesHeadForTheBaseAfterReading) {
    MakeGame(5);
    std::vector<CMapTile*> streets;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            if (CMapTile* t = C().GetTile(x, y); t && t->GetKind() == kTileStreet) streets.push_back(t);
    // With more than a hundred streets, the middle entry is a different tile from the first, so
    // the truck does not start out on the base tile.
    ASSERT_GT(streets.size(), 100u);
    CTruck* truck = new CTruck;
    truck->m_Pos = CMapPos(streets.front()->m_X, streets.front()->m_Y, 10, 20);
    const CMapPos base(streets[streets.size() / 2]->m_X, streets[streets.size() / 2]->m_Y, 10, 10);
    CGangLeader& g = Gang(0);
    g.m_BasePos = base;
    g.m_Vehicles.AddUnique(truck);
    const Bytes bytes = Record(g);
    CGangLeader copy;
    CBuffer in;
    GangLawFill(in, bytes);
    ASSERT_EQ(copy.LoadWorld(in), 1);
    ASSERT_EQ(copy.m_Vehicles.m_Count, 1);
    CVehicle* v = copy.m_Vehicles.m_Head->m_Element;
    // Asked for the base, or already routed to a kerb place near it.
    const bool asked = v->m_NewDestination.m_X == base.m_X && v->m_NewDestination.m_Y == base.m_Y;
    // Five tiles either way are allowed on both axes: for a base at x 100, a destination from 95
    // to 105 counts as near.
    const bool routed = std::abs(v->m_Destination.m_X - base.m_X) <= 5 && std::abs(v->m_Destination.m_Y - base.m_Y) <= 5;
    EXPECT_TRUE(asked || routed);
    // The vehicle is taken off its tile so that the city's map is not left holding it after the
    // test.
    v->RemoveFromTile();
}

TEST_F(GangLawWorldTest, GoalTypesAndChildCountsPastTheTablesFail) {
    MakeGame(5);
    CGangLeader& g = Gang(1);
    g.m_GoalTree.Start(3, &g, 1);
    CGoal& root = *g.m_GoalTree.m_pRoot;
    // A goal without children is the building block for the damaged and nested records below. Its
    // type is at byte 8 and its child count at byte 23, the last one.
    const Bytes good = Record(root);
    ASSERT_EQ(good.size(), 24u);
    struct Case {
        size_t at;
        uint8_t value;
    };
    // 61 is refused as a type and 20 as a child count, one more than the nineteen that load below;
    // 200 and 255 stand for values far outside.
    for (Case c : {Case{8, 61}, Case{8, 200}, Case{23, 20}, Case{23, 255}}) {
        Bytes bad = good;
        bad[c.at] = c.value;
        CGoal goal;
        CBuffer in;
    GangLawFill(in, bad);
        EXPECT_EQ(goal.LoadWorld(in, &g.m_GoalTree), 0) << c.at << " " << int(c.value);
    }
    // Nineteen children read; a chain nested past the cap does not.
    Bytes wide = good;
    wide[23] = 19;
    // Children follow their parent directly as complete records, so the whole is 20 times 24, or
    // 480 bytes.
    for (int i = 0; i < 19; ++i) wide.insert(wide.end(), good.begin(), good.end());
    CGoal goal;
    CBuffer in;
    GangLawFill(in, wide);
    EXPECT_EQ(goal.LoadWorld(in, &g.m_GoalTree), 1);
    Bytes deep;
    // Eighty goals each announce one child, and a childless goal closes the chain. The bytes are
    // therefore complete, and the refusal comes from the depth and not from a record cut short.
    for (int i = 0; i < 80; ++i) {
        Bytes level = good;
        level[23] = 1;
        deep.insert(deep.end(), level.begin(), level.end());
    }
    deep.insert(deep.end(), good.begin(), good.end());
    CGoal nested;
    CBuffer din;
    GangLawFill(din, deep);
    EXPECT_EQ(nested.LoadWorld(din, &g.m_GoalTree), 0);
}

TEST_F(GangLawWorldTest, OnlyAGoalOfType36StoresItsObjectWithTheReferences) {
    MakeGame(5);
    CGangLeader& g = Gang(1);
    CPerson* target = C().m_Civilians.m_Head->m_Element;
    for (int type : {36, 35}) {
        CGoal goal;
        goal.m_Type = type;
        goal.m_pPerson = target;
        // The two ids are equal in value but are separate objects, and AddUnique keeps both;
        // unlike the gang's number list, this one may hold a value twice.
        goal.m_OrderIds.AddUnique(new int32_t(4));
        goal.m_OrderIds.AddUnique(new int32_t(4));
        const Bytes refs = Refs(goal);
        // Empty gang flag, the two candidates, then the object only for type 36.
        EXPECT_EQ(refs.size(), type == 36 ? 4u + 12 + 8 : 4u + 12) << type;
        CGoal copy;
        // The type has to be set before the references are read, because it decides whether the
        // object's 8 bytes are expected. Type 36 gives 4 + 12 + 8 = 24 bytes, type 35 stops at 16.
        copy.m_Type = type;
        CBuffer in;
    GangLawFill(in, refs);
        ASSERT_EQ(copy.LoadWorldRefs(in), 1);
        EXPECT_EQ(copy.m_OrderIds.m_Count, 2);
        EXPECT_EQ(copy.m_pPerson, type == 36 ? target : nullptr);
        EXPECT_EQ(*copy.m_OrderIds.GetCurrent(), 4);
        // The ids were made with new, in the test and by the reader, so both lists are emptied
        // with DeleteAll before the next type is tried.
        goal.m_OrderIds.DeleteAll();
        copy.m_OrderIds.DeleteAll();
    }
    (void)g;
}

TEST_F(GangLawWorldTest, TheSiteListsGoAsTilePositions) {
    MakeGame(5);
    CGangLeader& g = Gang(3);
    CMapTile* a = C().GetTile(10, 11);
    CMapTile* b = C().GetTile(150, 120);
    g.m_Charities.AddUnique(a);
    g.m_RunBuildings.AddUnique(b);
    const Bytes refs = Refs(g);
    // The charities come last in the record: a count of 1 in four bytes, then x and y of the tile
    // in one byte each.
    EXPECT_EQ(Tail(refs, 6), (Bytes{1, 0, 0, 0, 10, 11}));
    CGangLeader copy;
    CBuffer rec;
    // The main record is read before the references, the same order in which the other tests fill
    // a gang or an officer.
    GangLawFill(rec, Record(g));
    ASSERT_EQ(copy.LoadWorld(rec), 1);
    CBuffer in;
    GangLawFill(in, refs);
    ASSERT_EQ(copy.LoadWorldRefs(in), 1);
    ASSERT_EQ(copy.m_Charities.m_Count, 1);
    // The pointer itself is compared: the position must lead back to the city's own tile, not to a
    // new one.
    EXPECT_EQ(copy.m_Charities.m_Head->m_Element, a);
    ASSERT_EQ(copy.m_RunBuildings.m_Count, 1);
    EXPECT_EQ(copy.m_RunBuildings.m_Head->m_Element, b);
}

// ---- the police ----

TEST_F(GangLawWorldTest, APolicemanAndAnEmptyLieutenantWriteTheirCountsInPlace) {
    MakeGame(5);
    CPoliceman p;
    p.Initialise();
    p.m_Skill = 1, p.m_Aim = 2, p.m_Toughness = 3, p.m_WeaponKind = 4;
    p.m_PayrollGangs = 5;
    p.m_InvestigatedGangs = 2;
    // The last byte packs two gang sets, the investigated gangs in the upper half and the payroll
    // gangs in the lower: 2 << 4 | 5 is 0x25.
    EXPECT_EQ(Tail(Record(p), 9), (Bytes{1, 2, 3, 4, 0, 0, 0, 0, 0x25}));
    CPoliceLieutenant l;
    l.Initialise();
    const Bytes lr = Record(l);
    EXPECT_EQ(Tail(lr, 8), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
    CPoliceLieutenant copy;
    CBuffer in;
    GangLawFill(in, lr);
    ASSERT_EQ(copy.LoadWorld(in), 1);
    EXPECT_EQ(copy.m_pCar, nullptr);
    EXPECT_EQ(Record(copy), lr);
}

TEST_F(GangLawWorldTest, ALieutenantsVehicleKindOtherThanTruckOrCarFailsWithNoVehicle) {
    MakeGame(5);
    CPoliceLieutenant l;
    l.Initialise();
    l.m_pCar = new CCar;
    Bytes bytes = Record(l);
    const Bytes car = Record(*static_cast<CVehicle*>(l.m_pCar));
    const std::ptrdiff_t at = Find(bytes, car);
    // The match must lie above 0, since the byte before it is read and then overwritten.
    ASSERT_GT(at, 0);
    ASSERT_EQ(bytes[size_t(at) - 1], 13);
    // 13 is the kind written for a car; 11 is neither that nor a truck's 12. The car's own bytes
    // stay intact, so the kind alone causes the refusal.
    bytes[size_t(at) - 1] = 11;
    CPoliceLieutenant copy;
    CBuffer in;
    GangLawFill(in, bytes);
    EXPECT_EQ(copy.LoadWorld(in), 0);
    EXPECT_EQ(copy.m_pCar, nullptr);
}

TEST_F(GangLawWorldTest, AnEmptyChiefStillWritesHisTwentyFourSiteCounts) {
    MakeGame(5);
    CPoliceChief chief;
    chief.Initialise();
    const Bytes bytes = Record(chief);
    // Events, four duty lists, the reserve, the cars and the 24 sites: 31 counts of 0.
    EXPECT_EQ(Tail(bytes, 31 * 4), Bytes(31 * 4, 0));
    CPoliceChief copy;
    CBuffer in;
    GangLawFill(in, bytes);
    ASSERT_EQ(copy.LoadWorld(in), 1);
    EXPECT_EQ(Record(copy), bytes);
}

TEST_F(GangLawWorldTest, ACrimeEventDropsAPerpetratorWhoIsGoneBeforeItIsWritten) {
    MakeGame(5);
    CCrimeEvent* event = C().m_pPoliceChief->m_CrimeEvents.m_Head->m_Element;
    CHood* gone = new CHood;
    gone->Initialise();
    event->AddPerpetrator(gone);
    ASSERT_EQ(event->m_PerpCount, 2);
    // The city holds him nowhere: he can no longer be found.
    CBuffer out;
    // Saving changes the live event as well: its count falls from 2 to 1.
    ASSERT_EQ(event->SaveWorld(out), 1);
    EXPECT_EQ(event->m_PerpCount, 1);
    // He may be deleted now that the writer has dropped him; before that, the event still pointed
    // to him.
    delete gone;
    const Bytes refs = Refs(*event);
    CCrimeEvent copy;
    CBuffer in;
    GangLawFill(in, refs);
    ASSERT_EQ(copy.LoadWorldRefs(in), 1);
    EXPECT_EQ(copy.m_PerpCount, 1);
    EXPECT_EQ(copy.GetPerp(0), event->GetPerp(0));
    copy.Destroy();
}

TEST_F(GangLawWorldTest, CrimeEventCountsPastTheArraysFailAndTheInvestigatorNeedsAService) {
    MakeGame(5);
    CCrimeEvent event;
    CPerson* investigator = C().m_Civilians.m_Head->m_Element;
    event.m_pInvestigator = investigator;
    const Bytes refs = Refs(event);
    // Investigator, two links, then the witness count at byte 24.
    for (int32_t service : {0, 1, 2}) {
        CCrimeEvent copy;
        // The service is not part of this record, so it is set by hand. With 0 or 1 the
        // investigator is looked up; with 2 the link stays null, yet the load succeeds.
        copy.m_Agency = service;
        CBuffer in;
    GangLawFill(in, refs);
        ASSERT_EQ(copy.LoadWorldRefs(in), 1);
        EXPECT_EQ(copy.m_pInvestigator, service <= 1 ? investigator : nullptr) << service;
        copy.Destroy();
    }
    struct Case {
        size_t at;
        uint8_t count;
    };
    // Witnesses at 16, perpetrators after the victim at 21, participants at 22.
    for (Case c : {Case{16, 13}, Case{21, 11}, Case{22, 7}}) {
        // These offsets hold for an event with an investigator and empty lists; the three counts
        // take one byte each.
        Bytes bad = refs;
        bad[c.at] = c.count;
        CCrimeEvent copy;
        CBuffer in;
    GangLawFill(in, bad);
        EXPECT_EQ(copy.LoadWorldRefs(in), 0) << c.at;
        copy.Destroy();
    }
    // The investigator belongs to the city, so the link is let go before the event is destroyed.
    event.m_pInvestigator = nullptr;
}

TEST_F(GangLawWorldTest, AnOfficersChiefAndHeadComeBackAsTheWholeObjects) {
    MakeGame(5);
    city& c = C();
    CPoliceman* officer = c.m_pPoliceChief->m_Reserve.m_Head->m_Element;
    const Bytes refs = Refs(*officer);
    // The id comes from the chief's COfficial part, which is the number the officer's reference
    // carries after its presence flag of 1.
    const int32_t personId = static_cast<COfficial*>(c.m_pPoliceChief)->m_Id;
    EXPECT_EQ(Tail(refs, 8), (Bytes{1, 0, 0, 0, uint8_t(personId), uint8_t(personId >> 8), uint8_t(personId >> 16),
                                    uint8_t(personId >> 24)}));
    CPoliceman copy;
    CBuffer rec;
    GangLawFill(rec, Record(*officer));
    ASSERT_EQ(copy.LoadWorld(rec), 1);
    CBuffer in;
    GangLawFill(in, refs);
    ASSERT_EQ(copy.LoadWorldRefs(in), 1);
    EXPECT_EQ(copy.m_pChief, c.m_pPoliceChief);

    CFbiAgent agent;
    agent.Initialise();
    agent.m_pHead = c.m_pFbiHead;
    const Bytes arefs = Refs(agent);
    CFbiAgent acopy;
    CBuffer arec;
    GangLawFill(arec, Record(agent));
    ASSERT_EQ(acopy.LoadWorld(arec), 1);
    CBuffer ain;
    GangLawFill(ain, arefs);
    ASSERT_EQ(acopy.LoadWorldRefs(ain), 1);
    EXPECT_EQ(acopy.m_pHead, c.m_pFbiHead);
}

// ---- the FBI ----

TEST_F(GangLawWorldTest, AnAgentPacksItsTerritoryRecordInThreeBytes) {
    MakeGame(5);
    CFbiAgent agent;
    agent.Initialise();
    EXPECT_EQ(agent.m_Kind, 19) << "the agent's own set-up gives its kind";
    // This week gangs 0 and 2, last week gang 1; heats 1, 2, 3 and 4.
    agent.m_Territory = 0x5u | 0x2u << 4 | 0x4321u << 8;
    // The value set above is 0x05 + 0x20 + 0x432100 = 0x432125, and its three low bytes are
    // written lowest first: 25, 21, 43.
    const Bytes bytes = Record(agent);
    // The record, then the empty task list.
    EXPECT_EQ(Tail(bytes, 7), (Bytes{0x25, 0x21, 0x43, 0, 0, 0, 0}));
    CFbiAgent copy;
    CBuffer in;
    GangLawFill(in, bytes);
    ASSERT_EQ(copy.LoadWorld(in), 1);
    EXPECT_EQ(copy.m_Territory, agent.m_Territory);
    // The heats take four bits each from bit 8 upward, so number 3 is in bits 20 to 23 of
    // 0x432125, which hold 4.
    EXPECT_EQ(copy.Heat(3), 4);
}

TEST_F(GangLawWorldTest, AnEmptyHeadWritesFourCountsAfterHisFlagWordAndHisOfficersComeBack) {
    MakeGame(5);
    const int32_t agents = GameConstant(10);
    // With this constant at 0 the head sets himself up without agents. It is global, so the old
    // value is put back straight after Initialise.
    SetGameConstant(10, 0);
    CFbiHead head;
    head.Initialise();
    SetGameConstant(10, agents);
    head.m_PurgePending = 0x11223344;
    const Bytes empty = Record(head);
    // The flag word lowest byte first, then four counts of four bytes: 4 + 16 = 20.
    EXPECT_EQ(Tail(empty, 20), (Bytes{0x44, 0x33, 0x22, 0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    CFbiLieutenant* l = new CFbiLieutenant;
    l->Initialise();
    CFbiAgent* member = new CFbiAgent;
    member->Initialise();
    l->m_Squad.AddUnique(member);
    CFbiAgent* a = new CFbiAgent;
    a->Initialise();
    head.m_Agents.AddUnique(a);
    head.m_Investigators.AddUnique(l);
    head.m_LooseVehicles.AddUnique(new CTruck);
    const Bytes bytes = Record(head);
    CFbiHead copy;
    CBuffer in;
    GangLawFill(in, bytes);
    ASSERT_EQ(copy.LoadWorld(in), 1);
    ASSERT_EQ(copy.m_Investigators.m_Count, 1);
    EXPECT_EQ(copy.m_Agents.m_Count, 1);
    EXPECT_EQ(copy.m_LooseVehicles.m_Count, 1);
    EXPECT_EQ(copy.m_Investigators.m_Head->m_Element->m_Squad.m_Count, 1);
    Bytes bad = bytes;
    // The loose vehicles end the record, and a kind byte precedes the vehicle's own bytes.
    // Stepping back by that vehicle's length and one more lands on the kind, where 14 replaces the
    // truck's 12.
    bad[bad.size() - Record(*static_cast<CVehicle*>(head.m_LooseVehicles.m_Head->m_Element)).size() - 1] = 14;
    CFbiHead refused;
    CBuffer bin;
    GangLawFill(bin, bad);
    EXPECT_EQ(refused.LoadWorld(bin), 0);
}

}  // namespace
