// The accountant: tax saving and the ledger, the orders it takes, walking or driving to them,
// getting into its vehicle, the audit, the week's reports and its saved form.
#include <gtest/gtest.h>

#include "gang_fixture.h"
#include "weekly/message_log.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"
#include "people/accountant.h"

namespace {

// Tests the accountant by setting its fields directly, calling its methods one at a time and
// reading back the gang, the tasks and the reports. The fixture supplies an accountant for gang 1
// without a task, cars owned by the test and a pair of spots on opposite river banks. Tests that
// follow an order usually queue it with AcceptOrder and then count ticks, because taking a task,
// carrying it out and filing it happen on separate ticks. Others install a task by hand to reach a
// later stage at once.
class AccountantTest : public GangTest {
protected:
    // Each call makes the newest accountant the one gang 1 uses; those made earlier stay with the
    // fixture until teardown.
    CAccountant* Accountant(int intelligence = 128) {
        CAccountant* a = Member<CAccountant>(300 + static_cast<int32_t>(m_Made.size()));
        a->m_bIntelligence = static_cast<uint8_t>(intelligence);
        delete a->m_pTask;  // an accountant starts without work
        a->m_pTask = nullptr;
        Gang(1)->m_pAccountant = a;
        return a;
    }
    /// A car that no list owns, kept by the test.
    CCar* Car(const CMapPos& at) {
        // Each car is allocated on its own, so the returned pointer stays valid when the vector
        // grows.
        m_Cars.emplace_back(new CCar);
        m_Cars.back()->m_Pos = at;
        return m_Cars.back().get();
    }
    /// Two walkable spots a few tiles apart on either side of the river.
    bool AcrossTheRiver(CMapPos& north, CMapPos& south) {
        // Tries 16 sub-positions in the tile and keeps the first walkable one; out is written only
        // on success.
        auto walkable = [](int x, int y, CMapPos& out) {
            for (int sx : {24, 72, 12, 84})
                for (int sy : {24, 72, 12, 84})
                    if (At(x, y, sx, sy).IsWalkable()) {
                        out = At(x, y, sx, sy);
                        return true;
                    }
            return false;
        };
        // Looks for both spots in the same column, one in rows 76 to 80 and the other in rows 84
        // to 88, so they lie 4 to 12 tiles apart. The two positions can be used only when the
        // result is true.
        for (int x = 5; x < 195; ++x)
            for (int y = 76; y <= 80; ++y)
                for (int y2 = 84; y2 <= 88; ++y2)
                    if (walkable(x, y, north) && walkable(x, y2, south) && north.IsAcrossRiver(south)) return true;
        return false;
    }
    void TearDown() override {
        // The test owns the cars, so accountants let go of them before the base class tears the
        // people down, and the cars are freed last.
        for (auto& p : m_Made)
            if (auto* a = dynamic_cast<CAccountant*>(p.get())) a->m_pVehicle = nullptr;
        GangTest::TearDown();
        m_Cars.clear();
    }
    std::vector<std::unique_ptr<CCar>> m_Cars;
};

TEST_F(AccountantTest, TaxSavingsGoIntoTheLedgerAndTheHiddenFunds) {
    CAccountant* a = Accountant(128);
    // The expected sums fit amount * Intelligence / 256: 1000 * 128 / 256 = 500, and 300 gives
    // 150.
    EXPECT_EQ(a->RecordTaxSaving(1000), 500);
    EXPECT_EQ(a->m_Ledger[0], 500);
    EXPECT_EQ(a->RecordTaxSaving(300), 150);
    EXPECT_EQ(a->m_Ledger[0], 150) << "a second saving overwrites the week's entry";
    EXPECT_EQ(Gang(1)->m_nHiddenFunds, 650) << "the hidden funds get both";

    a->m_bIntelligence = 0;
    EXPECT_EQ(a->RecordTaxSaving(1000), 0);
    // A high Intelligence here means that a saving of 0 can only come from being held.
    a->m_bIntelligence = 200;
    a->m_dwMemberFlags.m_bHeld = 1;
    EXPECT_EQ(a->RecordTaxSaving(1000), 0);
    EXPECT_EQ(a->m_Ledger[0], 0) << "Intelligence 0 recorded its nothing; held records nothing";
    EXPECT_EQ(Gang(1)->m_nHiddenFunds, 650);
}

TEST_F(AccountantTest, LedgerEntriesLastSixteenWeeks) {
    CAccountant* a = Accountant(255);
    Gang(1)->m_nTakings = 0;
    a->m_nWage = a->m_nWageDemand = 300;
    // At Intelligence 255 this still saves a positive amount, which the count needs.
    a->RecordTaxSaving(256);
    a->NewWeek();
    a->RecordTaxSaving(-256);  // a loss saves a negative amount, which does not count
    EXPECT_EQ(a->CountLedgerWeeks(), 1);
    EXPECT_EQ(a->HasLedgerEntries(), 1);
    // One week has already passed above, so this runs the second to the sixteenth. The entry from
    // the first week counts through the fifteenth and is gone at the sixteenth.
    for (int week = 2; week <= 16; ++week) {
        a->NewWeek();
        EXPECT_EQ(a->CountLedgerWeeks(), week < 16 ? 1 : 0) << week;
    }
    EXPECT_EQ(a->HasLedgerEntries(), 0);
    a->ClearLedger();
    EXPECT_EQ(a->m_nLedgerWeek, 0);
}

TEST_F(AccountantTest, TheHiddenFundsDecayWithTheTakingsButNeverBelowZero) {
    // With takings of 31 the first case loses 200. The same loss would take the second from 100 to
    // -100, so it stops at 0. The third keeps its 100 because the accountant is held.
    struct Case {
        int funds, takings;
        bool held;
        int after;
    } cases[] = {{1000, 31, false, 1000 - 200}, {100, 31, false, 0}, {100, 310, true, 100}};
    for (const Case& c : cases) {
        CAccountant* a = Accountant(200);
        a->m_nWage = a->m_nWageDemand = 100;
        a->m_dwMemberFlags.m_bHeld = c.held;
        Gang(1)->m_nHiddenFunds = c.funds;
        Gang(1)->m_nTakings = c.takings;
        a->NewWeek();
        EXPECT_EQ(Gang(1)->m_nHiddenFunds, c.after) << c.funds << " " << c.held;
    }
}

TEST_F(AccountantTest, TheGangTaxesAFifthAndItsAccountantSavesForTheComputer) {
    CNetSession net(nullptr);
    // Points at a local object, so it must be reset before the test returns.
    g_pNetSession = &net;
    // The tax on 1000 is 200, and an accountant of Intelligence 128 saves half of it. For the
    // computer gang that happens without the evading flag, for the human gang only with it. A loss
    // is not taxed.
    struct Case {
        const char* name;
        int gang;
        bool evades, accountant;
        int profit, paid;
    } cases[] = {
        {"human gang", 0, false, true, 1000, 200},   {"human, evading", 0, true, true, 1000, 100},
        {"computer gang", 1, false, true, 1000, 100}, {"no accountant", 1, false, false, 1000, 200},
        {"a loss", 1, false, true, -500, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGangLeader* gang = Gang(c.gang);
        CAccountant* a = Make<CAccountant>(m_Home);
        gang->AttachMember(a);
        a->m_bIntelligence = 128;
        a->m_bEvadesForAi = c.evades;
        // The accountant joins the gang in every case; only this pointer decides whether he saves
        // tax.
        gang->m_pAccountant = c.accountant ? a : nullptr;
        // Reset for each case, because the payments would otherwise add up in the same gang.
        gang->m_Cash = 5000;
        EXPECT_EQ(gang->PayWeeklyTax(c.profit), c.paid);
        EXPECT_EQ(gang->m_Cash, 5000 - c.paid);
        gang->m_pAccountant = nullptr;
    }
    // The loop uses only EXPECT checks, so a failed one does not skip this reset.
    g_pNetSession = nullptr;
}

TEST_F(AccountantTest, AnAccountantTakesFourKindsOfOrder) {
    CAccountant* a = Accountant();
    // Two different bases, so the queue shows which one an order type is sent to.
    Gang(1)->m_BasePos = At(10, 11);
    Gang(1)->m_BasePos2 = At(20, 21);
    // Wider than 16 bits, so the check on m_nParamA below can see the upper part drop off.
    m_City->m_CrimeKinds[36].m_nBaseEffort = 0x12345;
    struct Case {
        int type;
        int accepted;
    } cases[] = {{0, 1}, {13, 1}, {16, 1}, {36, 1}, {7, 0}, {24, 0}};
    for (const Case& c : cases) {
        COrder o;
        o.m_Type = static_cast<uint8_t>(c.type);
        o.m_TargetPos = At(5, 6);
        EXPECT_EQ(a->AcceptOrder(&o), c.accepted) << c.type;
        // Bit 5 is ORDER_TEAM, and it is expected on the refused types 7 and 24 as well.
        EXPECT_NE(o.m_Flags & (1u << 5), 0u) << "the caller's order is marked for reports";
    }
    EXPECT_EQ(a->AcceptOrder(nullptr), 0);
    ASSERT_EQ(a->m_Tasks.GetCount(), 4);
    // The queue follows the table: type 0 keeps its own target, type 13 is sent to m_BasePos2 and
    // type 16 to m_BasePos.
    CTask* t = a->m_Tasks.m_pHead;
    EXPECT_EQ(t->m_Order.m_TargetPos, At(5, 6));
    EXPECT_EQ(t->m_pNext->m_Order.m_TargetPos, At(20, 21));
    EXPECT_EQ(t->m_pNext->m_pNext->m_Order.m_TargetPos, At(10, 11));
    EXPECT_EQ(a->m_Tasks.m_pTail->m_Order.m_nParamA, 0x2345) << "the audit's duration, low 16 bits";

    COrder again;
    again.m_Type = 0;
    again.m_TargetPos = At(5, 6);
    again.m_Flags = t->m_Order.m_Flags;
    // Starts at a value the call does not give, so an output left unwritten would show.
    int already = -1;
    EXPECT_EQ(a->AcceptOrder(&again, &already), 1);
    EXPECT_EQ(already, 1);
    EXPECT_EQ(a->m_Tasks.GetCount(), 5) << "queued again all the same";
    // A new target makes it a different order, so the output has to go back to 0.
    again.m_TargetPos = At(7, 7);
    a->AcceptOrder(&again, &already);
    EXPECT_EQ(already, 0);

    a->DropAllTasks();
    EXPECT_EQ(a->m_Tasks.GetCount(), 0);
    // Dropping the tasks also resets the clock of the last order.
    EXPECT_EQ(a->m_dwLastOrderClock, 0u);
}

TEST_F(AccountantTest, StartingAnIssuedOrderIsAnnounced) {
    CAccountant* a = Accountant();
    CMessageLog& log = *m_City->m_MessageLogs[1];
    // Emptied first, so that the counts below include only messages from this test.
    log.Reset();
    COrder own;
    own.m_Type = 0;
    own.m_TargetPos = At(m_Home.m_X + 3, m_Home.m_Y);
    a->AcceptOrder(&own);
    a->Tick();
    CList<CLogMessage>& posts = log.m_Categories[3];
    EXPECT_EQ(posts.m_Count, 0) << "an order without the issuer's bit is not announced";
    a->DropAllTasks();

    // A copy taken after AcceptOrder has marked the first order, so bit 1, added next, is the
    // difference that brings the announcement.
    COrder issued = own;
    issued.m_Flags |= 1u << 1;
    a->AcceptOrder(&issued);
    a->Tick();
    ASSERT_EQ(posts.m_Count, 1);
    EXPECT_EQ(posts.m_Tail->m_Element->m_Kind, 10) << "I'm about to start the %s order.";

    // Brings the order to its end by hand: stage 2 is what IsComplete asks of type 0, bit 0 marks
    // it done, and no steps are left. The next tick then only has to report and file it.
    a->m_pTask->m_Order.SetStage(2);
    a->m_pTask->m_Order.m_Flags |= 1;
    a->m_pTask->m_Steps.Clear();
    a->Tick();
    ASSERT_EQ(posts.m_Count, 2);
    EXPECT_EQ(posts.m_Tail->m_Element->m_Kind, 11) << "I've completed the %s order.";
    EXPECT_EQ(a->m_DoneTasks.GetCount(), 1);
}

TEST_F(AccountantTest, AGoToOrderWalksAndFinishesOnTheTickAfterItsWalk) {
    CAccountant* a = Accountant();
    COrder o;
    o.m_Type = 0;
    o.m_TargetPos = m_Home;  // already there: the walk is over at once
    a->AcceptOrder(&o);
    a->Tick();  // takes the task
    ASSERT_NE(a->m_pTask, nullptr);
    a->Tick();  // stage 1 and the walk
    EXPECT_EQ(a->m_pTask->m_Order.GetStage(), 1);
    // Stands in for the end of the walk, so the test does not depend on how many ticks walking
    // takes.
    a->m_pTask->m_Steps.Clear();
    a->Tick();
    EXPECT_NE(a->m_pTask->m_Order.m_Flags & 1u, 0u) << "done on the first tick without steps";
    a->Tick();
    EXPECT_EQ(a->m_DoneTasks.GetCount(), 1);

    COrder nowhere;
    nowhere.m_Type = 0;
    // An x of -1 marks a position that is not on the map, so there is nowhere to go.
    nowhere.m_TargetPos.m_X = -1;
    a->AcceptOrder(&nowhere);
    a->m_HomeX = static_cast<uint8_t>(a->m_Pos.m_X);  // at home: no errand of its own
    a->m_HomeY = static_cast<uint8_t>(a->m_Pos.m_Y);
    // Two ticks are enough for the order to be taken up and thrown away, leaving the count of
    // filed tasks at 1.
    a->Tick();
    a->Tick();
    EXPECT_EQ(a->m_pTask, nullptr) << "deleted when its turn comes";
    EXPECT_EQ(a->m_DoneTasks.GetCount(), 1) << "and not filed";
}

TEST_F(AccountantTest, ItDrivesWhenTheWayIsLongOrCrossesTheRiver) {
    CMapPos north, south;
    ASSERT_TRUE(AcrossTheRiver(north, south));
    CMapPos near;  // a street spot a tile from the northern one, on the same side
    // Tries the four neighbouring tiles, each with the same sub-position and with the coordinate
    // along the step mirrored, so 24 becomes 72. The default x of -1 means nothing is found yet,
    // and the first match is kept.
    for (int d : {1, -1})
        for (const CMapPos& p : {At(north.m_X + d, north.m_Y, north.m_SubX, north.m_SubY),
                                 At(north.m_X, north.m_Y + d, north.m_SubX, north.m_SubY),
                                 At(north.m_X + d, north.m_Y, 96 - north.m_SubX, north.m_SubY),
                                 At(north.m_X, north.m_Y + d, north.m_SubX, 96 - north.m_SubY)})
            if (near.m_X == -1 && p.IsWalkable() && !p.IsOnBuildingTile() && p.RiverSide() == north.RiverSide())
                near = p;
    ASSERT_NE(near.m_X, -1);
    // The last two cases share start and target and differ only in where the car stands: beside
    // the accountant he walks, 22 tiles away he takes the ride. Across the river the car is used
    // even though it is close.
    struct Case {
        const char* name;
        CMapPos from, to, car;
        bool hasCar, drives, street;
    } cases[] = {
        {"across the river, close", north, south, north, true, true, false},
        {"across the river, no car", north, south, north, false, false, false},
        {"same side, car close by", north, near, north, true, false, true},
        {"a street a tile away, the car far", north, near, At(north.m_X, north.m_Y - 22), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAccountant* a = Accountant();
        a->SetPosition(c.from);
        a->m_pVehicle = c.hasCar ? Car(c.car) : nullptr;
        // Installed directly, so Travel is tested alone, without AcceptOrder or a tick before it.
        a->m_pTask = new CTask;
        a->m_pTask->m_Order.m_Type = 0;
        a->m_pTask->m_Order.m_TargetPos = c.to;
        if (c.street) {
            ASSERT_FALSE(c.to.IsOnBuildingTile());
        }
        a->Travel();
        bool ride = false;
        // Every step is looked at, because the ride need not come first.
        for (CAction* s = a->m_pTask->m_Steps.Front(); s; s = s->m_pNext) ride |= s->m_Kind == GOAL_VEHICLE;
        EXPECT_EQ(ride, c.drives);
        // Travel adds steps but must leave the order's type alone.
        EXPECT_EQ(a->m_pTask->m_Order.m_Type, 0);
        a->m_pVehicle = nullptr;
    }
}

TEST_F(AccountantTest, GettingInWaitsForAnOpenDoor) {
    for (const bool door : {false, true}) {
        SCOPED_TRACE(door ? "a closed door" : "no doors");
        CAccountant* a = Accountant();
        a->m_dwMemberFlags.m_bHeld = 1;  // rides without steering the car
        CCar* car = Car(m_Home);
        if (door) {
            car->m_DoorQty = 1;
            car->m_pDoorFrame = new uint8_t[1]{255};
            car->m_pDoorStep = new int8_t[1]{0};
        }
        a->m_pVehicle = car;
        a->m_pTask = new CTask;
        auto* ride = new CAction(GOAL_VEHICLE);
        ride->m_Data.m_Vehicle.m_pVehicle = car;
        // The ride starts in phase 1 and reaches phase 2 only once nothing bars the way. Without
        // doors one tick does it; with a closed door the phase stays at 1.
        ride->m_Data.m_Vehicle.m_Phase = 1;
        a->m_pTask->m_Steps.PushFront(ride);
        a->Tick();
        EXPECT_EQ(ride->m_Data.m_Vehicle.m_Phase, door ? 1 : 2);
        if (door) {
            EXPECT_EQ(car->m_pDoorStep[0], 1) << "asked to open";
            // The request is wiped so that the next tick has to make it again for the check to
            // pass.
            car->m_pDoorStep[0] = 0;
            a->Tick();
            EXPECT_EQ(car->m_pDoorStep[0], 1) << "asked on every tick";
        }
        EXPECT_EQ(ListContains(car->m_Passengers, a), 0) << "a held accountant is no passenger";
    }
}

TEST_F(AccountantTest, AnAuditEndsByItsTargetAndIsReportedAtTheWeekEnd) {
    CAccountant* a = Accountant();
    // A plain person is not a valid audit target, and the order is accepted all the same; the
    // refusal comes only while it is carried out.
    CPerson* civilian = Make(m_Home);
    COrder bad;
    bad.m_nId = 1;  // two orders, two entries of the report
    bad.m_Type = 36;
    bad.m_pTarget = civilian;
    a->AcceptOrder(&bad);
    // The first tick takes the task, the second marks it done, and the third, after the check,
    // files it.
    a->Tick();
    a->Tick();
    EXPECT_NE(a->m_pTask->m_Order.m_Flags & 1u, 0u) << "no gangster or lieutenant: done at once";
    a->Tick();
    EXPECT_EQ(a->m_DoneTasks.GetCount(), 1);

    // An audit that reached its third stage stays for the rest of the week.
    CGangster* audited = Member<CGangster>(150);
    // The current task is empty once the audit above is filed, so nothing is overwritten.
    a->m_pTask = new CTask;
    COrder staying;
    staying.m_nId = 2;
    staying.m_Type = 36;
    staying.m_Flags |= 1u << 5;
    staying.m_pTarget = audited;
    // Stage 3 is where IsComplete counts type 36 as done. With m_nParamA, the duration, at 1, a
    // single tick is expected to finish it.
    staying.SetStage(3);
    staying.m_nParamA = 1;
    a->m_pTask->SetOrder(staying);
    a->Tick();
    EXPECT_NE(a->m_pTask->m_Order.m_Flags & 1u, 0u);
    a->Tick();
    ASSERT_NE(a->FrontStep(), nullptr);
    EXPECT_EQ(a->FrontStep()->m_Kind, GOAL_STOP);
    // A finished audit with a valid target is not filed at once; a stop step holds the accountant
    // and the task stays current until NewWeek.
    EXPECT_EQ(a->FrontStep()->m_Data.m_Stop.m_Mode, 1);
    EXPECT_EQ(a->m_pTask->m_Order.m_Type, 36) << "still the current task";

    // Cleared so that the two entries counted below come from NewWeek alone.
    m_Report.ClearEntries();
    a->m_nWage = a->m_nWageDemand = 100;
    a->NewWeek();
    ASSERT_EQ(m_Report.GetEntryCount(), 2);
    // Filed tasks are reported before the current one, so the bad audit comes first.
    EXPECT_EQ(m_Report.GetHead()->m_Outcome, 0) << "the filed audit with a bad target";
    EXPECT_EQ(m_Report.GetHead()->m_pNext->m_Outcome, 1) << "the audit at stage 3";
    EXPECT_EQ(a->m_pTask, nullptr);
    EXPECT_EQ(a->m_DoneTasks.GetCount(), 0);
}

TEST_F(AccountantTest, ItsVehicleGoesToTheGangOrIsDroppedWhenItLeaves) {
    CAccountant* a = Accountant();
    a->m_pVehicle = Car(m_Home);
    // Kept in a local, because the accountant's own pointer is cleared when he leaves.
    CVehicle* car = a->m_pVehicle;
    a->RemoveFromWorld();
    EXPECT_EQ(a->m_pVehicle, nullptr);
    EXPECT_EQ(ListContains(Gang(1)->m_Vehicles, car), 1);

    CAccountant* taken = Accountant();
    taken->m_pVehicle = Car(m_Home);
    CVehicle* second = taken->m_pVehicle;
    // An arrest differs from leaving the world: the car goes to the city's delete queue instead of
    // the gang.
    EXPECT_EQ(taken->BeArrested(Make(m_Home)), 1);
    EXPECT_EQ(taken->m_pVehicle, nullptr);
    EXPECT_EQ(ListContains(m_City->m_DeleteQueue, second), 1);
    // The car belongs to m_Cars. Left in the queue, it could be deleted a second time.
    m_City->m_DeleteQueue.Remove(second);
}

TEST_F(AccountantTest, TheSavedFormCarriesTheLedgerAndTheVehicle) {
    CAccountant* a = Accountant();
    a->m_Ledger[3] = 77;
    a->m_nLedgerWeek = 3;
    a->m_dwLastOrderClock = 0x01020304;
    a->m_bEvadesForAi = 1;
    // Not one of the fixture's cars, so the test has to delete it by hand after saving.
    a->m_pVehicle = new CTruck;
    CBuffer s;
    ASSERT_EQ(a->Save(s), 1);
    delete a->m_pVehicle;
    a->m_pVehicle = nullptr;

    CAccountant back;
    s.Seek(0);
    ASSERT_EQ(back.Load(s), 1);
    // This accountant is a local, so it must not stay on a map tile after the test ends.
    back.RemoveFromTile();
    EXPECT_EQ(back.m_Ledger[3], 77);
    EXPECT_EQ(back.m_nLedgerWeek, 3);
    EXPECT_EQ(back.m_dwLastOrderClock, 0x01020304u);
    EXPECT_EQ(back.m_bEvadesForAi, 1);
    ASSERT_NE(back.m_pVehicle, nullptr);
    EXPECT_EQ(back.m_pVehicle->m_Kind, 12);
    // The load made a new truck that the fixture does not know, so it is taken off the map and
    // deleted here.
    back.m_pVehicle->RemoveFromTile();
    delete back.m_pVehicle;
    back.m_pVehicle = nullptr;

    // A vehicle of any other kind fails the load.
    CBuffer none;
    a->Save(none);
    std::vector<uint8_t> bytes = BytesOf(none);
    // Without a vehicle the saved form ends in a 4-byte flag of 0. Setting its lowest byte to 1
    // announces a vehicle, and the byte appended next gives it kind 11, where the truck above had
    // kind 12.
    bytes[bytes.size() - 4] = 1;
    bytes.push_back(11);
    CBuffer bad;
    bad.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CAccountant strange;
    EXPECT_EQ(strange.Load(bad), 0);
    strange.RemoveFromTile();
    // The failed load must not leave a half-made vehicle behind.
    EXPECT_EQ(strange.m_pVehicle, nullptr);
}

}  // namespace
