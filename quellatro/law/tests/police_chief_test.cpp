// The police chief: his set-up at the station, the lookups into his people, the staff walk,
// the watch lists, his death and replacement, releases and cars, and his saved form.
#include <gtest/gtest.h>

#include <vector>

#include "foundation/buffer.h"
#include "foundation/random.h"
#include "known_objects.h"
#include "law/officials.h"
#include "map/civic.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"
#include "people/tests/officials_fixture.h"

namespace {

// Checks how the police chief keeps his people, finds them and hands them on. Leader and Reserve
// fill his lists by hand with known ids and set the links back to him; lookups, the staff walk,
// releases and the succession then run against those ids. Chief() asks the city each time, so
// after a death it means the successor. Saving takes two passes over one stream: Save and Load
// handle the objects, then SaveRefs and LoadRefs the references between them.
class PoliceChiefTest : public OfficialsTest {
protected:
    CPoliceChief& Chief() { return *m_City->m_pPoliceChief; }
    /// A squad leader of duty list `list` with `members` policemen, all the chief's.
    CPoliceLieutenant* Leader(int list, int members, int32_t id) {
        // The leader takes `id` and his members the numbers after it, so callers must leave gaps:
        // Leader(0, 2, 3010) uses 3010 to 3012. Only the leader goes into the duty list; his
        // members are reached through his squad.
        auto* l = new CPoliceLieutenant;
        l->m_Id = id;
        l->m_pChief = &Chief();
        for (int i = 0; i < members; ++i) {
            auto* m = new CPoliceman;
            m->m_Id = id + 1 + i;
            m->m_pLeader = l;
            m->m_pChief = &Chief();
            l->m_Squad.AddUnique(m);
        }
        Chief().DutyList(list).AddUnique(l);
        return l;
    }
    CPoliceman* Reserve(int32_t id) {
        auto* p = new CPoliceman;
        p->m_Id = id;
        p->m_pChief = &Chief();
        Chief().m_Reserve.AddUnique(p);
        return p;
    }
    // The chief himself holds the place in the walk, so two walks cannot be mixed. The limit of
    // 100 stops a walk that fails to end, and -1 stands for a stop with nobody at it.
    std::vector<int32_t> Walk() {
        std::vector<int32_t> ids;
        for (int more = Chief().FirstStaff(); more && ids.size() < 100; more = Chief().NextStaff())
            ids.push_back(Chief().GetStaff() ? Chief().GetStaff()->m_Id : -1);
        return ids;
    }
};

// Civic site 0 has to name the station before Initialise looks for it, and game constant 9 sets
// the size of the reserve. Seven reserves and the chief himself make the staff of eight.
TEST_F(PoliceChiefTest, ANewCityGivesHimTheStationAndItsReserve) {
    const CMapPos station = EntranceTile();
    auto* hall = ReplaceTile<CMunicipalBuilding>(station.m_X, station.m_Y);
    m_City->m_CivicSites[0] = station;
    SetGameConstant(9, 7);
    Chief().Initialise();
    EXPECT_EQ(Chief().m_Kind, 33);
    EXPECT_EQ(Chief().m_StationPos, station);
    EXPECT_EQ(hall->GetRunner(), static_cast<CEntity*>(&Chief())) << "he runs the station";
    EXPECT_EQ(Chief().m_HomeX, station.m_X);
    EXPECT_GE(Chief().m_OwnerFlag, 128);
    ASSERT_EQ(Chief().m_Reserve.m_Count, 7);
    for (CPoliceman* p : Chief().m_Reserve) {
        EXPECT_EQ(p->m_pChief, &Chief());
        EXPECT_EQ(p->m_Pos, station);
        EXPECT_EQ(p->m_pLeader, nullptr);
    }
    EXPECT_EQ(Chief().CountStaff(), 8);
    hall->SetRunner(nullptr);
}

// Each strictness is tried with 40 seeds and four gangs, 160 draws, and only the lowest and
// highest are kept. They must lie inside the band but need not reach its ends. Constant 9 is set
// to 0 so that no reserve is made for these short-lived chiefs.
TEST_F(PoliceChiefTest, SetUpHostilityFollowsTheStrictnessAndTheStrictestStayHostile) {
    struct Band {
        uint8_t strictness;
        int least, most;
    };
    SetGameConstant(9, 0);
    for (const Band& b : {Band{0, 0, 127}, Band{1, 128, 191}, Band{2, 196, 255}, Band{5, 128, 255}}) {
        m_City->m_PoliceStrictness = b.strictness;
        int low = 255, high = 0;
        for (int seed = 1; seed <= 40; ++seed) {
            GameRandomSeed(static_cast<uint32_t>(seed));
            CPoliceChief chief;
            chief.Initialise();
            for (int g = 0; g < 4; ++g) {
                low = std::min(low, chief.GetHostility(g));
                high = std::max(high, chief.GetHostility(g));
                EXPECT_EQ(chief.GetAttitude(g), chief.GetAttitudeGoal(g));
            }
            // This chief lives on the stack. He has to leave his tile and the delete queue before
            // the pass ends, or the city would keep pointers to a dead object.
            chief.RemoveFromTile();
            m_City->m_DeleteQueue.Remove(static_cast<CPerson*>(&chief));
        }
        EXPECT_GE(low, b.least) << "strictness " << int(b.strictness) << ": never the friendly 0..3";
        EXPECT_LE(high, b.most);
    }
}

TEST_F(PoliceChiefTest, FindByIdSearchesLeadersMembersCarsReserveAndLooseCars) {
    Chief().m_Id = 3000;
    CPoliceLieutenant* guard = Leader(0, 2, 3010);
    auto* car = new CCar;
    car->m_Id = 3020;
    guard->m_pCar = car;
    CPoliceman* reserve = Reserve(3030);
    auto* loose = new CCar;
    loose->m_Id = 3040;
    Chief().m_LooseCars.AddUnique(loose);
    CPerson* prisoner = Make<CPerson>(m_Home);
    prisoner->m_Id = 3050;
    Chief().m_Prisoners.AddUnique(prisoner);
    EXPECT_EQ(Chief().FindById(3000), static_cast<CMapObject*>(static_cast<CPerson*>(&Chief())));
    EXPECT_EQ(Chief().FindById(3010), guard);
    EXPECT_EQ(Chief().FindById(3012), guard->m_Squad.m_Tail->m_Element);
    EXPECT_EQ(Chief().FindById(3020), car);
    EXPECT_EQ(Chief().FindById(3030), reserve);
    EXPECT_EQ(Chief().FindById(3040), loose);
    EXPECT_EQ(Chief().FindById(3050), nullptr) << "prisoners are not searched";
    Chief().m_Prisoners.RemoveAll();
}

// The reserve is filled first and still comes last, so the order is that of the lists and not of
// hiring. The walk leaves out the chief while CountStaff includes him: eight visits against a
// count of nine.
TEST_F(PoliceChiefTest, StaffWalkVisitsLeadersThenMembersThenTheReserve) {
    EXPECT_EQ(Chief().FirstStaff(), 0);
    EXPECT_EQ(Chief().GetStaff(), nullptr);
    Reserve(1);
    Reserve(2);
    EXPECT_EQ(Walk(), (std::vector<int32_t>{1, 2}));
    Leader(1, 2, 10);
    Leader(1, 0, 20);  // an empty squad is visited once
    Leader(3, 1, 30);
    EXPECT_EQ(Walk(), (std::vector<int32_t>{10, 11, 12, 20, 30, 31, 1, 2}));
    EXPECT_EQ(Chief().CountStaff(), 1 + 3 + 1 + 2 + 2);
    int seen = 0;
    Chief().ForEachStaff([&](CPerson*) { ++seen; });
    EXPECT_EQ(seen, 8);
}

// The list number is no fixed offset from the type: under tile kind 8, type 0 gives list 13, type
// 7 list 17 and type 13 list 23. Types may share a list, as 131 and 139 do under kind 3, and a
// pair without a list gives null.
TEST_F(PoliceChiefTest, WatchListsAreKeyedByTileKindAndType) {
    EXPECT_EQ(Chief().GetWatchList(3, 131), Chief().GetWatchList(3, 139));
    EXPECT_EQ(Chief().GetWatchList(3, 131), &Chief().m_WatchLists[10]);
    EXPECT_EQ(Chief().GetWatchList(3, 3), &Chief().m_WatchLists[0]);
    EXPECT_EQ(Chief().GetWatchList(3, 142), &Chief().m_WatchLists[12]);
    EXPECT_EQ(Chief().GetWatchList(8, 0), &Chief().m_WatchLists[13]);
    EXPECT_EQ(Chief().GetWatchList(8, 7), &Chief().m_WatchLists[17]);
    EXPECT_EQ(Chief().GetWatchList(8, 13), &Chief().m_WatchLists[23]);
    EXPECT_EQ(Chief().GetWatchList(8, 4), nullptr);
    EXPECT_EQ(Chief().GetWatchList(3, -1), nullptr) << "list 11 has no key";
    EXPECT_EQ(Chief().GetWatchList(9, 3), nullptr);
}

// The old chief is held by pointer because the city's own pointer moves to the successor at the
// first death. One report entry after two deaths shows that the second did nothing more. The
// people's m_pChief must move along with the lists, or they would still point at the dead man.
TEST_F(PoliceChiefTest, DyingTwiceMakesOneReplacementHoldingEverything) {
    CPoliceChief* old = &Chief();
    CPoliceLieutenant* guard = Leader(0, 2, 4010);
    CPoliceLieutenant* patrol = Leader(1, 1, 4020);
    old->m_DistrictPatrols[3][4].AddUnique(patrol);
    CPoliceman* reserve = Reserve(4030);
    CCrimeEvent* event = old->CreateCrimeEvent(1);
    old->m_GangAreaPatrols[2] = 5;
    old->m_WatchLists[4].AddUnique(new CWatchRecord);
    old->m_StationPos = m_Home;
    const int before = m_Report.GetEntryCount();

    static_cast<CPerson*>(old)->Die();
    CPoliceChief* next = m_City->m_pPoliceChief;
    ASSERT_NE(next, old);
    static_cast<CPerson*>(old)->Die();
    EXPECT_EQ(m_City->m_pPoliceChief, next) << "a dead chief is not replaced again";
    EXPECT_NE(old->GetStatus(), static_cast<uint32_t>(kAlive)) << "dead, then removed from the world";

    EXPECT_EQ(next->m_GuardSquads.m_Head->m_Element, guard);
    EXPECT_EQ(next->m_PatrolUnits.m_Head->m_Element, patrol);
    EXPECT_EQ(guard->m_pChief, next);
    for (CPoliceman* m : guard->m_Squad) EXPECT_EQ(m->m_pChief, next);
    EXPECT_EQ(reserve->m_pChief, next);
    EXPECT_EQ(next->m_CrimeEvents.m_Head->m_Element, event);
    EXPECT_EQ(next->m_DistrictPatrols[3][4].m_Head->m_Element, patrol);
    EXPECT_EQ(next->m_GangAreaPatrols[2], 5);
    EXPECT_EQ(next->m_StationPos, m_Home);
    for (auto& list : next->m_WatchLists) EXPECT_EQ(list.m_Count, 0) << "the watch is planned again";
    ASSERT_EQ(m_Report.GetEntryCount(), before + 1);
    EXPECT_EQ(m_Report.m_pTail->m_Type, 10);
    EXPECT_EQ(m_Report.m_pTail->m_pObject, static_cast<CMapObject*>(static_cast<CPerson*>(next)));
    // The queue must forget him before he is deleted by hand, or it would be left with a dangling
    // pointer.
    m_City->m_DeleteQueue.Remove(static_cast<CPerson*>(old));
    delete static_cast<COfficial*>(old);
}

// The reserve starts with one man and the investigator's two members make three. Releasing the
// guard's member leaves it at three, and releasing the reserve himself takes him out, so a second
// try returns 0, as null does.
TEST_F(PoliceChiefTest, ReleaseFromDutySendsASquadToTheReserve) {
    CPoliceLieutenant* investigator = Leader(2, 2, 5010);
    investigator->SetInvestigating(1);
    CPoliceLieutenant* guard = Leader(0, 1, 5020);
    CPoliceman* member = guard->m_Squad.m_Head->m_Element;
    CPoliceman* reserve = Reserve(5030);

    EXPECT_EQ(Chief().ReleaseFromDuty(investigator), 1);
    EXPECT_EQ(Chief().m_Investigators.m_Count, 0);
    EXPECT_EQ(investigator->m_Squad.m_Count, 0);
    EXPECT_EQ(investigator->IsInvestigating(1), 0);
    EXPECT_EQ(Chief().m_Reserve.m_Count, 3) << "his two members join the reserve, he does not";
    for (CPoliceman* p : Chief().m_Reserve) EXPECT_EQ(p->m_pLeader, nullptr);

    EXPECT_EQ(Chief().ReleaseFromDuty(member), 1);
    EXPECT_EQ(guard->m_Squad.m_Count, 0);
    EXPECT_EQ(member->m_pLeader, nullptr);
    EXPECT_EQ(Chief().m_Reserve.m_Count, 3) << "a member alone is not put in the reserve";
    EXPECT_EQ(Chief().ReleaseFromDuty(reserve), 1);
    EXPECT_EQ(Chief().ReleaseFromDuty(reserve), 0);
    EXPECT_EQ(Chief().ReleaseFromDuty(nullptr), 0);
    // These three are in none of the chief's lists any more, so the test deletes them itself. The
    // investigator's two former members stay with the reserve.
    delete investigator;
    delete member;
    delete reserve;
}

TEST_F(PoliceChiefTest, APoliceCarIsOwnedAndHeadsForItsDestination) {
    Chief().m_StationPos = m_Home;
    CMapPos to = m_Home;
    CVehicle* car = Chief().MakePoliceCar(to);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->IsOwned());
    EXPECT_EQ(Chief().m_LooseCars.m_Count, 0) << "the chief keeps no reference";
    car->RemoveFromTile();
    delete car;
}

// ---- saved form ----

class PoliceChiefSaveTest : public PoliceChiefTest {
protected:
    /// The bytes of the chief's two passes.
    std::vector<uint8_t> Bytes(CPoliceChief& chief) {
        // After writing, the cursor stands at the end of the data, so the start is found by going
        // back by the position. The checks are EXPECT because ASSERT cannot be used in a function
        // that returns a value.
        CBuffer s;
        EXPECT_EQ(chief.Save(s), 1);
        EXPECT_EQ(chief.SaveRefs(s), 1);
        return std::vector<uint8_t>(s.GetCursor() - s.GetPosition(), s.GetCursor() - s.GetPosition() + s.GetSize());
    }
    std::vector<uint8_t> BaseBytes(CPoliceChief& chief) {
        CBuffer s;
        EXPECT_EQ(chief.CVehicleOwner::SaveVehicles(s), 1);
        EXPECT_EQ(chief.CPerson::Save(s), 1);
        s.Seek(0);
        return std::vector<uint8_t>(s.GetCursor(), s.GetCursor() + s.GetSize());
    }
};

// After the base parts come 6 bytes of station, four 4-byte area counts (16), eight list counts
// (32) and 24 watch-list counts (96), 150 in all. Index 6 + 4 is the low byte of the second area
// count, and from byte 22 on everything is zero.
TEST_F(PoliceChiefSaveTest, AnEmptyChiefWritesHisPartsTheStationAndZeroCounts) {
    Chief().m_StationPos = CMapPos(20, 30, 40, 50);
    Chief().m_GangAreaPatrols[1] = 9;
    const std::vector<uint8_t> base = BaseBytes(Chief());
    CBuffer s;
    ASSERT_EQ(Chief().Save(s), 1);
    ASSERT_EQ(s.GetSize(), base.size() + 6 + 16 + 8 * 4 + 24 * 4);
    s.Seek(0);
    const uint8_t* d = s.GetCursor() + base.size();
    EXPECT_EQ(d[0], 20);
    EXPECT_EQ(d[2], 30);
    EXPECT_EQ(d[6 + 4], 9) << "the counts are one raw block";
    for (size_t i = 6 + 16; i < s.GetSize() - base.size(); ++i) ASSERT_EQ(d[i], 0) << "byte " << i;

    s.Seek(0);
    CPoliceChief back;
    ASSERT_EQ(back.Load(s), 1);
    EXPECT_EQ(back.m_StationPos, Chief().m_StationPos);
    EXPECT_EQ(back.m_GangAreaPatrols[1], 9);
}

TEST_F(PoliceChiefSaveTest, SaveLoadSaveGivesTheSameBytes) {
    CPoliceLieutenant* guard = Leader(0, 2, 6010);
    RegisterObject(*m_City, guard);
    auto* car = new CCar;
    car->SetModel(2);
    guard->m_pCar = car;
    Reserve(6030);
    CCrimeEvent* e = Chief().CreateCrimeEvent(4);
    e->m_pInvestigator = guard;
    guard->m_pCrimeEvent = e;
    Chief().m_DistrictPatrols[0][7].AddUnique(guard);
    Chief().m_DistrictPatrols[1][0].AddUnique(guard);
    auto* record = new CWatchRecord;
    record->m_Duty = 14;
    record->m_Wanted = 3;
    record->m_Members.AddUnique(guard);
    Chief().m_WatchLists[5].AddUnique(record);
    const std::vector<uint8_t> first = Bytes(Chief());

    CBuffer s;
    s.Write(first.data(), static_cast<uint32_t>(first.size()));
    s.Seek(0);
    auto* back = new CPoliceChief;
    ASSERT_EQ(back->Load(s), 1);
    ASSERT_EQ(back->m_GuardSquads.m_Count, 1);
    CPoliceLieutenant* leader = back->m_GuardSquads.m_Head->m_Element;
    ASSERT_EQ(leader->m_Squad.m_Count, 2) << "the squad comes back with its leader";
    ASSERT_NE(leader->m_pCar, nullptr);
    // References resolve to the loaded chief's people.
    UnregisterObject(*m_City, guard);
    // The original guard and the loaded leader share id 6010. The guard is unregistered and the
    // loaded chief put in the city's place, so that the id leads to the loaded leader. The live
    // chief goes back before the loaded one is deleted, or the city would point at freed memory.
    CPoliceChief* live = m_City->m_pPoliceChief;
    m_City->m_pPoliceChief = back;
    ASSERT_EQ(back->LoadRefs(s), 1);
    EXPECT_EQ(s.GetPosition(), s.GetSize());
    EXPECT_EQ(leader->m_pCrimeEvent, back->m_CrimeEvents.m_Head->m_Element);
    EXPECT_EQ(leader->m_Squad.m_Head->m_Element->m_pLeader, leader);
    EXPECT_EQ(back->m_DistrictPatrols[0][7].m_Head->m_Element, leader);
    EXPECT_EQ(back->m_DistrictPatrols[1][0].m_Head->m_Element, leader) << "x-major: (1, 0) follows (0, 7)";
    EXPECT_EQ(back->m_WatchLists[5].m_Head->m_Element->m_Members.m_Count, 1);
    EXPECT_EQ(Bytes(*back), first);
    m_City->m_pPoliceChief = live;
    delete static_cast<COfficial*>(back);
}

// SaveRefs keeps the patrol's id, 7010, not the patrol. When the id finds nobody, or somebody of
// the wrong kind, LoadRefs still returns 1 and skips that entry, so a vanished unit does not spoil
// the whole load.
TEST_F(PoliceChiefSaveTest, APatrolGoneAtLoadLeavesItsDistrictEmpty) {
    auto* unit = new CPoliceLieutenant;
    unit->m_Id = 7010;
    RegisterObject(*m_City, unit);
    Chief().m_DistrictPatrols[2][3].AddUnique(unit);
    CBuffer s;
    ASSERT_EQ(Chief().SaveRefs(s), 1);
    UnregisterObject(*m_City, unit);
    delete unit;
    Chief().m_DistrictPatrols[2][3].RemoveAll();
    s.Seek(0);
    ASSERT_EQ(Chief().LoadRefs(s), 1);
    EXPECT_EQ(Chief().m_DistrictPatrols[2][3].m_Count, 0);

    // An id that now names somebody who is no squad leader is left out the same way.
    CPerson* passer = Make<CPerson>(m_Home);
    passer->m_Id = 7010;
    RegisterObject(*m_City, passer);
    s.Seek(0);
    ASSERT_EQ(Chief().LoadRefs(s), 1);
    EXPECT_EQ(Chief().m_DistrictPatrols[2][3].m_Count, 0);
}

TEST_F(PoliceChiefSaveTest, DistrictPatrolsAreWrittenColumnByColumn) {
    // (0, 1) comes before (1, 0): x is the outer index of the saved districts.
    auto position = [](const std::vector<uint8_t>& bytes, int32_t id) {
        for (size_t i = 0; i + 4 <= bytes.size(); ++i)
            if (bytes[i] == (id & 0xff) && bytes[i + 1] == ((id >> 8) & 0xff) && bytes[i + 2] == ((id >> 16) & 0xff) &&
                bytes[i + 3] == ((id >> 24) & 0xff))
                return static_cast<long>(i);
        return -1L;
    };
    CPoliceLieutenant columnZero, columnOne;
    columnZero.m_Id = 0x0A0B0C01;
    columnOne.m_Id = 0x0A0B0C02;
    Chief().m_DistrictPatrols[0][1].AddUnique(&columnZero);
    Chief().m_DistrictPatrols[1][0].AddUnique(&columnOne);
    CBuffer s;
    ASSERT_EQ(Chief().SaveRefs(s), 1);
    Chief().m_DistrictPatrols[0][1].RemoveAll();
    Chief().m_DistrictPatrols[1][0].RemoveAll();
    s.Seek(0);
    const std::vector<uint8_t> bytes(s.GetCursor(), s.GetCursor() + s.GetSize());
    const long first = position(bytes, columnZero.m_Id), second = position(bytes, columnOne.m_Id);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    EXPECT_LT(first, second);
}

TEST_F(PoliceChiefSaveTest, CountsBeyondTheStreamAndStrangeCarsFailTheLoad) {
    const std::vector<uint8_t> base = BaseBytes(Chief());
    // Builds a stream by hand in the order Load reads it: base parts, station, four area counts,
    // then the list counts. Count 0 is the crime events, 6 the reserve and 7 the loose cars. A
    // carKind of 0 writes no kind byte.
    auto load = [&](const std::vector<int32_t>& counts, uint8_t carKind = 0) {
        CBuffer s;
        s.Write(base.data(), static_cast<uint32_t>(base.size()));
        CMapPos().Write(&s);
        for (int i = 0; i < 4; ++i) mapio::PutI32(s, 0);
        for (int32_t n : counts) mapio::PutI32(s, n);
        if (carKind) mapio::PutU8(s, carKind);
        s.Seek(0);
        CPoliceChief chief;
        return chief.Load(s);
    };
    std::vector<int32_t> zeros(8 + 24, 0);
    EXPECT_EQ(load(zeros), 1);
    std::vector<int32_t> huge = zeros;
    huge[0] = 0x7fffffff;
    EXPECT_EQ(load(huge), 0) << "more events than the stream holds";
    std::vector<int32_t> reserve = zeros;
    reserve[6] = 1000000;
    EXPECT_EQ(load(reserve), 0);
    std::vector<int32_t> negative = zeros;
    negative[1] = -5;
    EXPECT_EQ(load(negative), 1) << "a negative count is no elements";
    // Seven zeros and a 1 announce one loose car, and the stream ends with its kind byte. The
    // watch-list counts are left out, as the load should have failed before them.
    std::vector<int32_t> cars(zeros.begin(), zeros.begin() + 7);
    cars.push_back(1);
    EXPECT_EQ(load(cars, 11), 0) << "a car record of kind 11";
}

TEST_F(PoliceChiefSaveTest, AnInvestigatorsSquadAndCarRoundTripAndAStrangeCarFails) {
    CPoliceLieutenant investigator;
    for (int i = 0; i < 2; ++i) investigator.m_Squad.AddUnique(new CPoliceman);
    auto* car = new CCar;
    car->SetModel(2);
    investigator.m_pCar = car;
    CBuffer s;
    ASSERT_EQ(investigator.Save(s), 1);
    s.Seek(0);
    CPoliceLieutenant back;
    ASSERT_EQ(back.Load(s), 1);
    EXPECT_EQ(back.m_Kind, 18);
    EXPECT_EQ(back.m_Squad.m_Count, 2);
    ASSERT_NE(back.m_pCar, nullptr);
    EXPECT_EQ(back.m_pCar->m_Kind, investigator.m_pCar->m_Kind);

    // The car's kind byte follows the 4-byte car flag at the end of the squad.
    CPoliceLieutenant bare;
    CBuffer b;
    ASSERT_EQ(bare.Save(b), 1);
    std::vector<uint8_t> bytes(b.GetCursor() - b.GetPosition(), b.GetCursor() - b.GetPosition() + b.GetSize());
    // With no car, the saved form ends in a 4-byte flag of zero. Setting its lowest byte to 1
    // announces a car, and the byte added after it gives the kind. The failed load must leave
    // m_pCar null.
    bytes[bytes.size() - 4] = 1;
    bytes.push_back(11);
    CBuffer bad;
    bad.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    bad.Seek(0);
    CPoliceLieutenant strange;
    EXPECT_EQ(strange.Load(bad), 0);
    EXPECT_EQ(strange.m_pCar, nullptr);
}

}  // namespace
