// Business buildings, garages and civilian businesses: goods, trading, protection, worth,
// attacks, the weekly step and the records; the tile proxy.
#include "map/building.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "datakit/quellatro/economy.h"
#include "economy_fixture.h"
#include "gang/gangster.h"
#include "map/stream_io.h"
#include "map/tile_effect.h"
#include "map_fixture.h"
#include "mapview/tests/indexed_graphics.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"

namespace {

// Tests what a building earns, stores, pays and suffers by calling its methods directly and
// comparing the fields with worked figures. The fixture fills the city's economy tables, makes the
// map and puts a leader into gang slot 1. Tests tune a business by writing through Rec into the
// city's own table row, so a change holds for each building of that type in the city. Goods,
// trading, protection and attacks are tried first, then records read back from buffers, and last
// the proxy, whose calls land partly on its target and partly on itself.
class BuildingTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        data = datakit::quellatro::defaultEconomy();
        FillEconomy(*m_City, data);
        MakeMap();
        gang = Make<CGangLeader>();
        gang->m_GangNumber = 1;
        m_City->m_Gangs[1] = gang;
    }
    CEconomicsRecord* Rec(int row) { return m_City->m_Economy.GetRecord(row); }
    datakit::quellatro::EconomyData data;
    CGangLeader* gang = nullptr;
};

TEST_F(BuildingTest, GoodsInHundredthsOfACrateWithSharedSpace) {
    CBuilding* b = Put(11, 11, new CBuilding);
    b->m_BusinessType = 3;  // keeps goods 1 and 2
    CEconomicsRecord* r = Rec(3);
    r->m_abGoods[0] = r->m_abGoods[1] = 1;
    r->m_abGoods[2] = 0;
    // A capacity of 5 stands for 50 crates, or 5000 hundredths, shared by the goods the business
    // keeps.
    r->m_bCapacity = 5;
    b->m_Stock[0] = 150;
    // 150 hundredths fill one crate and open a second, and an opened crate counts as a whole one;
    // the plain division below gives 1.
    EXPECT_EQ(b->GetCrates1(), 2);
    EXPECT_EQ(b->m_Stock[0] / 100, 1);
    b->m_Stock[0] = 1001;
    b->m_Stock[1] = 250;
    // 1001 hundredths take 11 crates and 250 take 3, so 36 of the 50 are free.
    EXPECT_EQ(b->GetFreeSpace2(), 50 - 11 - 3);
    // In hundredths the first goods are still rounded up to whole crates, 1100 for 1001, while the
    // second count exactly, which leaves 3650.
    EXPECT_EQ(b->GetSharedFreeSpace(), 5000 - 250 - 1100);
    EXPECT_EQ(b->GetFreeSpace1(), 50 - 11 - 3);
    EXPECT_EQ(b->GetValue2(), 500);
    // Goods the type does not keep: 0 and nothing changes.
    EXPECT_EQ(b->AddCrates3(2), 0);
    EXPECT_EQ(b->m_Stock[2], 0);
    // The return value is the new stock in hundredths: 1001 plus one crate of 100.
    EXPECT_EQ(b->AddCrates1(1), 1101);
}

TEST_F(BuildingTest, WeeklyIncomeSellsGoods3ThenGoods2) {
    CBuilding* b = Put(12, 11, new CBuilding);
    b->m_BusinessType = 7;
    CEconomicsRecord* r = Rec(7);
    // An income of 300 before the goods: 100 % health x 100 x 1 x 300 / (1 x 10000).
    r->m_nSupply = 1;
    r->m_nDemand = 1;
    r->m_bIncomeBonus = 0;
    // The value belongs to the income group, not to the row, so other rows of the same group would
    // earn by it too.
    m_City->m_Economy.m_IncomeGroups.values[r->m_bIncomeGroup] = 300;
    CEntity* c = new CEntity;
    m_City->m_Owners.AddUnique(c);
    b->SetRunner(c);
    b->m_Health = 100;
    b->m_Stock[2] = 4;
    b->m_Stock[1] = 100;
    // 300 / 30 = 10 > 4: all of goods 3 is sold, 340; then 340 / 6 = 56 units of goods 2.
    EXPECT_EQ(b->WeeklyIncome(0, 0), 340 + 56 * 2);
    // The 4 units of goods 3 add 10 each and the 56 units of goods 2 add 2 each, so the week
    // brings 300 + 40 + 112 = 452.
    EXPECT_EQ(b->m_Stock[2], 0);
    EXPECT_EQ(b->m_Stock[1], 44);
    // Forced (the worth estimate): nothing is sold, and a damaged business still counts.
    b->SetDamageLevel(2);
    EXPECT_EQ(b->WeeklyIncome(0, 1), 300);
    // The same damaged building earns nothing in a real week; the second argument alone makes the
    // difference.
    EXPECT_EQ(b->WeeklyIncome(0, 0), 0);
    // A type never built earns nothing and divides by nothing.
    r->m_nSupply = 0;
    EXPECT_EQ(b->WeeklyIncome(0, 1), 0);
}

TEST_F(BuildingTest, ACitizenBusinessThatRunsOutOfCashTurnsVacant) {
    CBuilding* b = Put(13, 11, new CBuilding);
    b->m_BusinessType = 9;
    CEntity* c = new CEntity;
    m_City->m_Owners.AddUnique(c);
    b->SetRunner(c);
    b->m_Cash = 100;
    // With no demand the income is 0, so the week's profit is exactly the running cost, -150.
    Rec(9)->m_nSupply = 64;
    Rec(9)->m_nDemand = 0;
    Rec(9)->m_bIncomeBonus = 0;
    // Costs of 150: a running cost that the income cannot cover.
    m_City->m_Economy.m_RunningCosts.values[static_cast<size_t>(Rec(9)->m_bRunningCostColumn)] = 150;
    Rec(9)->m_bRunningExtra = 0;
    EXPECT_EQ(b->TradeWeek(0), 1);
    EXPECT_EQ(b->m_Profit, -150);
    // Cash of 100 less 150 stops at 0 and does not go negative, while m_Profit keeps the full
    // loss.
    EXPECT_EQ(b->m_Cash, 0);
    EXPECT_EQ(b->GetIdleWeeks(), 8);
    EXPECT_EQ(b->IsVacant(), 1);
    EXPECT_EQ(b->TradeWeek(0), 0);  // idle
    // A week spent idle does not trade; it just lowers the count, here from 8 to 7.
    EXPECT_EQ(b->GetIdleWeeks(), 7);
    // Row 150 does not trade. TradeWeek answers 1 for it although 7 idle weeks remain, so the type
    // decides before the idle count does.
    b->m_BusinessType = 150;
    EXPECT_EQ(b->TradeWeek(0), 1);
    EXPECT_EQ(b->AssessTakings(100), 0);
}

TEST_F(BuildingTest, ProtectionIsCollectedOnlyByTheOwnersMen) {
    CBuilding* b = Put(14, 11, new CBuilding);
    b->m_pOwner = gang;
    b->m_Protection = 40;
    b->m_Cash = 50;
    CGangster* ours = Make<CGangster>();
    // The boss link ties a gangster to the gang; it has to lead to the building's owner before a
    // collection succeeds.
    ours->m_pBoss = gang;
    CGangster* theirs = Make<CGangster>();
    theirs->m_pBoss = Make<CGangLeader>();
    EXPECT_EQ(b->CollectPayment(theirs, 1), -1);
    EXPECT_EQ(b->m_Cash, 50);
    // The second argument chooses what is collected: 1 this week's protection, 2 the arrears. 3 is
    // refused with -1 and takes no cash, as the next collection shows.
    EXPECT_EQ(b->CollectPayment(ours, 3), -1);
    EXPECT_EQ(b->CollectPayment(ours, 1), 40);
    EXPECT_EQ(b->m_Cash, 10);
    // Only 10 is left against the 40 due. Nothing is taken in part; the whole 40 goes to the
    // arrears.
    EXPECT_EQ(b->CollectPayment(ours, 1), -1);  // cannot pay: owed
    EXPECT_EQ(b->m_Arrears, 40);
    b->m_Cash = 45;
    // 45 covers the arrears of 40, which are then cleared.
    EXPECT_EQ(b->CollectPayment(ours, 2), 40);
    EXPECT_EQ(b->m_Arrears, 0);
    b->m_pOwner = nullptr;
}

TEST_F(BuildingTest, AttackLevelsAndRepairCaps) {
    CBuilding* b = Put(15, 11, new CBuilding);
    b->m_BusinessType = 0;  // size class 1
    // The repair caps below depend on the size class, so the table row is checked first.
    ASSERT_EQ(Rec(0)->m_bSizeClass, 1);
    b->SetDamageLevel(2);
    b->OnAttacked(kAttackSmash, nullptr);
    EXPECT_EQ(b->GetDamageLevel(), 1);  // set, also below a higher level
    for (int i = 0; i < 8; ++i) b->OnAttacked(kAttackBomb, nullptr);
    // Eight bombings are more than enough to reach the cap, which is 5 for size class 1 and 10 for
    // class 9 further down. The damage level stops at 3.
    EXPECT_EQ(b->GetRepairTime(), 5);
    EXPECT_EQ(b->GetDamageLevel(), 3);
    EXPECT_GE(b->m_RepairCost, 0);
    CBuilding* big = Put(16, 11, new CBuilding);
    big->m_BusinessType = 120;  // size class 9
    for (int i = 0; i < 12; ++i) big->OnAttacked(kAttackBomb, nullptr);
    EXPECT_EQ(big->GetRepairTime(), 10);
}

TEST_F(BuildingTest, SetUpCountsTheRowAndGetsACitizen) {
    // The indexed graphics have to be loaded before the set-up, because the kind and variant are
    // read back from the picture it chooses.
    LoadIndexedGraphics(*m_City);
    CBuilding* b = Put(17, 11, new CBuilding);
    EXPECT_EQ(b->SetUpBusiness(10, 2, 2), 1);
    // Each building adds 64 to its row's supply, so the second one below brings it to 128.
    EXPECT_EQ(Rec(10)->m_nSupply, 64);
    EXPECT_EQ(b->m_Protection, Rec(10)->m_nBaseValue);
    ASSERT_NE(b->GetRunner(), nullptr);
    EXPECT_EQ(b->GetRunner()->m_Kind, 15);
    EXPECT_TRUE(ListContains(m_City->m_Owners, b->GetRunner()));
    // The starting health varies from 80 to 120, so only its bounds can be checked.
    EXPECT_GE(b->m_Health, 80);
    EXPECT_LE(b->m_Health, 120);
    EXPECT_EQ(IndexedKind(b->m_Graphics), 3);
    EXPECT_EQ(IndexedVariant(b->m_Graphics), 10);
    CBuilding* c = Put(18, 11, new CBuilding);
    c->SetUpBusiness(10, 2, 2);
    EXPECT_EQ(Rec(10)->m_nSupply, 128);
}

TEST_F(BuildingTest, RecordRoundTripsEveryField) {
    CBuilding* b = Put(19, 11, new CBuilding);
    b->m_BusinessType = 21;
    b->m_Protection = -3;
    b->m_Arrears = 7;
    b->m_Prosperity = 13;
    b->m_Profit = -9;
    b->m_CashFactor = 44;
    b->m_Yield = 11;
    // 300 does not fit into one byte, and the negative values above need their sign; a field saved
    // too narrow would come back changed.
    b->m_WeeksTrading = 300;
    b->m_Income = 500;
    b->m_Costs = 12;
    b->m_Health = 99;
    b->m_Cash = 123456;
    b->m_Stock[0] = 1;
    b->m_Stock[1] = 2;
    b->m_Stock[2] = 3;
    b->m_RepairCost = 654321;
    CBuffer s;
    ASSERT_EQ(b->Save(s), 1);
    s.Seek(0);
    CBuilding back;
    ASSERT_EQ(back.Load(s), 1);
    CBuffer s2;
    back.Save(s2);
    // Saving the loaded building again and comparing the bytes covers each field in the record
    // without naming it.
    EXPECT_EQ(BytesOf(s2), BytesOf(s));
    EXPECT_EQ(back.m_Cash, 123456);
    EXPECT_EQ(back.m_WeeksTrading, 300);
}

TEST_F(BuildingTest, GaragesKeepVehiclesAndSkipUnknownKinds) {
    CGarage g;
    CBuffer s;
    ASSERT_EQ(g.Save(s), 1);
    CBuffer plain;
    CBuilding b;
    b.Save(plain);
    // An empty garage is a building record followed by a four-byte vehicle count.
    EXPECT_EQ(s.GetSize(), plain.GetSize() + 4);

    CGarage two;
    CCar* car = new CCar;
    car->SetModel(0);
    car->m_Id = 5;
    two.m_Vehicles.AddUnique(car);
    CBuffer t;
    // The record is put together by hand, because a garage's own Save would not write a kind that
    // Load has to skip. After the count, each vehicle is a kind byte followed by its record.
    two.CBuilding::Save(t);
    mapio::PutU32(t, 3);
    mapio::PutU8(t, 14);  // skipped: nothing follows it
    mapio::PutU8(t, 13);
    car->Save(t);
    mapio::PutU8(t, 12);
    CTruck truck;
    truck.m_Id = 9;
    truck.Save(t);
    t.Seek(0);
    CGarage back;
    ASSERT_EQ(back.Load(t), 1);
    // Three vehicles were announced, but the unknown kind leaves no entry. The two after it still
    // load with the right ids, so the reading stayed in step.
    ASSERT_EQ(back.m_Vehicles.m_Count, 2);
    EXPECT_EQ(ListAt(back.m_Vehicles, 0)->m_Kind, 13);
    EXPECT_EQ(ListAt(back.m_Vehicles, 0)->m_Id, 5);
    EXPECT_EQ(ListAt(back.m_Vehicles, 1)->m_Id, 9);
    // The vehicles are freed by the test while the garages still list them, so a garage must not
    // free them again.
    for (CVehicle* v : back.m_Vehicles) delete v;
    delete car;

    CBuffer huge;
    two.CBuilding::Save(huge);
    // The count promises far more vehicles than the buffer holds. Load has to fail and leave the
    // list empty.
    mapio::PutU32(huge, 0xFFFFFFF0u);
    huge.Seek(0);
    CGarage bad;
    EXPECT_EQ(bad.Load(huge), 0);
    EXPECT_EQ(bad.m_Vehicles.m_Count, 0);
}

TEST_F(BuildingTest, CivilianBusinessKeepsItsRunnerAndAttacksItsProxies) {
    CCivilianBusiness* main = Put(21, 22, new CCivilianBusiness);
    CMapProxy* p1 = Put(22, 22, new CMapProxy(main));
    CMapProxy* p2 = Put(23, 22, new CMapProxy(main));
    CEntity* c = new CEntity;
    m_City->m_Owners.AddUnique(c);
    main->SetRunner(c);
    // SetStyle must not replace a runner set earlier.
    main->SetStyle(2, 2, 2);
    EXPECT_EQ(main->GetRunner(), c);
    // The type is the first civilian row plus m_RowOffset, still 0 here. The offset of 3 saved
    // below leads to the third row after it.
    EXPECT_EQ(main->GetBusinessType(), m_City->m_Economy.m_nFirst[kCatCivilian]);
    main->Attack(kAttackArson, nullptr);
    // Each tile of the building is attacked on its own: an effect starts on every one.
    std::set<CMapTile*> burning;
    for (CTileEffectSource* src : m_City->m_TileEffectSources) burning.insert(src->m_pBuilding);
    EXPECT_EQ(burning, (std::set<CMapTile*>{main, p1, p2}));
    EXPECT_EQ(main->GetDamageLevel(), 2);
    EXPECT_EQ(p1->GetKind(), kTileCivilian);
    CBuffer s;
    main->m_RowOffset = 3;
    ASSERT_EQ(main->Save(s), 1);
    s.Seek(0);
    CCivilianBusiness back;
    ASSERT_EQ(back.Load(s), 1);
    EXPECT_EQ(back.m_RowOffset, 3);
    EXPECT_EQ(back.GetSizeClass(), Rec(m_City->m_Economy.m_nFirst[kCatCivilian] + 3)->m_bSizeClass);
}

// An attack other than a bombing on a place run by a gang's gangster or leader puts the place
// in for repairs when a human plays the gang, and the works flag is saved with the place.
TEST_F(BuildingTest, AnAttackPutsAHumanGangsPlaceInForRepairs) {
    CNetSession net(nullptr);
    for (int g = 0; g < 4; ++g) net.SetComputerGang(g, g == 1 || g == 3);  // humans play 0 and 2
    CNetSession* const kept = g_pNetSession;
    // The session is a global pointer and net lives on this function's stack, so the old pointer
    // has to be put back before the test ends.
    g_pNetSession = &net;
    struct Case {
        const char* what;
        int kind;  // the runner's: 28 a gangster, 30 a gang leader, 15 a citizen
        int gang;
        int attack;
        int works;
    } cases[] = {
        {"the player's gangster, smashed up", 28, 0, kAttackSmash, 1},
        {"a second human's leader, set on fire", 30, 2, kAttackArson, 1},
        {"a computer gang's gangster, smashed up", 28, 1, kAttackSmash, 0},
        {"a computer gang's leader, set on fire", 30, 3, kAttackArson, 0},
        {"the player's gangster, bombed", 28, 0, kAttackBomb, 0},
        {"a citizen, smashed up", 15, 0, kAttackSmash, 0},
    };
    int x = 21;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        CCivilianBusiness* place = Put(x, 22, new CCivilianBusiness);
        // Each case gets a place of its own, at x = 21, 23 and so on, so no works flag is carried
        // over from the case before.
        x += 2;
        CEntity* runner = nullptr;
        if (k.kind == 28) {
            auto* g = new CGangster;
            // A gangster's gang is read from his member flags, a leader's from m_GangNumber, so
            // the two kinds are prepared differently.
            g->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(k.gang);
            runner = g;
        } else if (k.kind == 30) {
            auto* l = new CGangLeader;
            l->m_GangNumber = static_cast<uint8_t>(k.gang);
            runner = l;
        } else {
            runner = new CEntity;
            runner->m_Kind = 15;
        }
        m_City->m_Owners.AddUnique(runner);
        place->SetRunner(runner);
        place->SetStyle(2, 2, 2);
        place->Attack(k.attack, nullptr);
        EXPECT_EQ(place->GetFlagBit1(), k.works);
        CBuffer s;
        ASSERT_EQ(place->Save(s), 1);
        s.Seek(0);
        CCivilianBusiness back;
        ASSERT_EQ(back.Load(s), 1);
        EXPECT_EQ(back.GetFlagBit1(), k.works) << "kept by the save";
    }
    g_pNetSession = kept;
}

// A bomb that drives a business's runner out burning puts the fleeing copy on the bombed tile
// alone, though the runner was recorded on another: a copy left linked where it no longer
// stands would be freed at the week's end while its old tile still lists it.
TEST_F(BuildingTest, ABombedRunnersBurningCopyStandsOnTheBombedTileOnly) {
    CCivilianBusiness* main = Put(21, 22, new CCivilianBusiness);
    CEntity* runner = new CEntity;
    runner->m_Kind = 15;
    m_City->m_Owners.AddUnique(runner);
    main->SetRunner(runner);
    main->SetStyle(2, 2, 2);
    runner->m_Pos = CMapPos(25, 22, 48, 48);
    main->Attack(kAttackBomb, nullptr);
    // The fleeing person is a new object in the civilians list, and it must take its position from
    // the bombed tile (21, 22), not from the runner's (25, 22).
    ASSERT_EQ(m_City->m_Civilians.m_Count, 1);
    CPerson* fled = ListAt(m_City->m_Civilians, 0);
    EXPECT_EQ(fled->m_Pos.m_X, 21);
    EXPECT_EQ(fled->m_Pos.m_Y, 22);
    const auto lists = [](CMapTile* t, CMapObject* o) {
        for (CMapObject* q = t->m_pObjects; q; q = q->m_pNext)
            if (q == o) return true;
        return false;
    };
    EXPECT_TRUE(lists(m_City->GetTile(21, 22), fled));
    EXPECT_FALSE(lists(m_City->GetTile(25, 22), fled));
    // Unlinked from the tile, then from the city's list, and deleted last, since either list would
    // otherwise keep a dangling pointer.
    fled->RemoveFromTile();
    m_City->m_Civilians.Remove(fled);
    delete fled;
}

TEST_F(BuildingTest, ProxyForwardsTheBusinessAndKeepsItsOwnTile) {
    CBuilding* main = Put(31, 31, new CBuilding);
    main->m_BusinessType = 20;
    CMapProxy* p = Put(32, 31, new CMapProxy(main));
    // Each entry calls a setter on the proxy and then reads the target's field directly, since a
    // getter of the proxy would forward as well and prove nothing. The entries for the mark and
    // the owner also check that the proxy's own field stays untouched.
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<bool()> onTarget;
    } forwarded[] = {
        {"SetKind", [&] { p->SetKind(5); }, [&] { return main->m_Kind == 5; }},
        {"SetMark", [&] { p->SetMark(4); }, [&] { return main->m_Mark == 4 && p->m_Mark == 0; }},
        {"SetGangFlag", [&] { p->SetGangFlag(2); }, [&] { return (main->m_WordA & 4u) != 0; }},
        {"SetIdleWeeks", [&] { p->SetIdleWeeks(6); }, [&] { return main->m_IdleWeeks == 6; }},
        {"SetRepairTime", [&] { p->SetRepairTime(3); }, [&] { return main->m_RepairTime == 3; }},
        {"SetDamageLevel", [&] { p->SetDamageLevel(2); }, [&] { return (main->m_WordB & 7u) == 2u; }},
        {"SetPlotFlags", [&] { p->SetPlotFlags(0x200); }, [&] { return main->GetPlotFlags() == 0x200; }},
        {"SetProtection", [&] { p->SetProtection(33); }, [&] { return main->m_Protection == 33; }},
        {"SetArrears", [&] { p->SetArrears(8); }, [&] { return main->m_Arrears == 8; }},
        {"SetProsperity", [&] { p->SetProsperity(2); }, [&] { return main->m_Prosperity == 2; }},
        {"SetProfit", [&] { p->SetProfit(-4); }, [&] { return main->m_Profit == -4; }},
        {"SetHealth", [&] { p->SetHealth(90); }, [&] { return main->m_Health == 90; }},
        {"SetBusinessType", [&] { p->SetBusinessType(22); }, [&] { return main->m_BusinessType == 22; }},
        {"SetOwner", [&] { p->SetOwner(gang); }, [&] { return main->m_pOwner == gang && p->m_pOwner == nullptr; }},
        {"SetGangLevel", [&] { p->SetGangLevel(1, 2); }, [&] { return main->GetGangLevel(1) == 2; }},
    };
    for (auto& c : forwarded) {
        c.act();
        EXPECT_TRUE(c.onTarget()) << c.name;
    }
    EXPECT_EQ(p->GetOwnerGang(), 1);
    EXPECT_EQ(p->IsOwnedByGang(1), 1);
    EXPECT_EQ(p->IsOwnedByRival(), 1);  // through the target's owner
    // The table left an owner and kind 5 on the target, so both are put back through the proxy
    // before the next checks.
    p->SetOwner(nullptr);
    p->SetKind(kTileBusiness);

    // Acting on the proxy itself.
    p->SetCash(77);
    EXPECT_EQ(p->m_Cash, 77);
    // SetCash writes the proxy's own field, yet GetCash reads the target's, so the 77 just stored
    // is not what comes back.
    EXPECT_EQ(p->GetCash(), main->m_Cash);
    EXPECT_EQ(p->GetLinkedBuilding(), main);
    EXPECT_EQ(main->GetLinkedBuilding(), nullptr);
    CMapObject* o = Make<CMapObject>();
    // Objects are linked to the tile they stand on, so the target's list stays empty.
    p->AddObject(o);
    EXPECT_EQ(p->m_pObjects, o);
    EXPECT_EQ(main->m_pObjects, nullptr);
    p->RemoveObject(o);
    EXPECT_EQ(p->GetGraphics(), &p->m_Graphics);
    EXPECT_EQ(p->GetKind(), kTileBusiness);
    p->OnAttacked(kAttackArson, nullptr);
    EXPECT_EQ(main->GetDamageLevel(), 2);  // the damage fields forward
    EXPECT_EQ(p->Unnamed(), 0);
    CMapProxy orphan;
    EXPECT_EQ(orphan.GetRunner(), nullptr);  // a proxy without a target answers neutrally
    EXPECT_EQ(orphan.GetCategory(), 8);
}

}  // namespace
