// The vehicle kinds: the seven kind records, car models and truck looks, facing, the train's
// run with its carriages, and the vehicle owners' lists.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "foundation/buffer.h"
#include "map/stream_io.h"
#include "mapview/tests/sprite_defs.h"
#include "movement/train.h"
#include "movement/vehicle_kinds.h"
#include "movement/vehicle_owner.h"
#include "street_map.h"

namespace {

// Tests that cars, trucks, the kind 11 vehicle, the train and owner lists take the right kind
// record, sprite set, facing, motion and saved state. KindsTest prepares a city whose
// m_VehicleKinds the vehicles point into, so the city must exist before a vehicle is built.
// TrainTest adds one train, puts it in a chosen state and steps it with Tick, comparing places as
// single y values. The save tests pass the bytes of one buffer to a second one and load a fresh
// object from it.
CMapPos KindsPos(int x, int y, int sx = 48, int sy = 48) { return CMapPos(int16_t(x), int16_t(y), int8_t(sx), int8_t(sy)); }

uint32_t Size(CBuffer& b) {
    uint8_t* d = nullptr;
    uint32_t n = 0;
    b.GetData(&d, &n);
    return n;
}

class KindsTest : public StreetMapTest {
protected:
    void SetUp() override {
        StreetMapTest::SetUp();
        // The 12 loaded here is also the modulus the train's frame test counts with, so the two
        // must change together.
        LoadUniformSpriteDefs(*m_City, 12);
        // With five tiles to a block, block 20 begins at tile 100; the train tests expect the
        // rails two tiles in, at x 102.
        m_City->m_RailBlock = 20;
    }
};

TEST_F(KindsTest, TheCityStartsWithTheSevenKindRecords) {
    const uint8_t expected[7][11] = {
        {16, 6, 4, 2, 3, 4, 2, 4, 24, 48, 2},    {16, 6, 4, 2, 4, 4, 3, 4, 24, 48, 2}, {16, 6, 4, 2, 3, 4, 2, 4, 24, 48, 2},
        {16, 12, 10, 12, 3, 3, 2, 4, 24, 48, 1}, {4, 40, 40, 0, 3, 3, 2, 6, 32, 120, 0}, {2, 0, 0, 0, 4, 4, 3, 7, 48, 120, 0},
        {2, 40, 0, 40, 4, 4, 3, 7, 48, 120, 0},
    };
    // The loop below reads each record as raw bytes, so padding or an added field would shift the
    // comparison; this stops the build first.
    static_assert(sizeof(CVehicleKindRecord) == 11);
    for (int k = 0; k < 7; ++k) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&m_City->m_VehicleKinds[k]);
        for (int b = 0; b < 11; ++b) EXPECT_EQ(bytes[b], expected[k][b]) << "record " << k << " byte " << b;
    }
}

TEST_F(KindsTest, CarModelsPickTheirRecordAndSpriteSet) {
    struct Case {
        uint8_t model;
        int set;
    };
    for (const Case& c : {Case{0, 9}, Case{1, 14}, Case{2, 13}}) {
        // A fresh car for each case lets the unset model, 255, be checked before SetModel replaces
        // it.
        CCar car;
        EXPECT_EQ(car.m_Model, 255);
        EXPECT_EQ(car.m_TargetSpeed, 3);
        car.SetModel(c.model);
        EXPECT_EQ(car.m_Model, c.model);
        EXPECT_EQ(car.m_AnimSet, c.set);
        EXPECT_EQ(car.m_pKind, &m_City->m_VehicleKinds[c.model]);
    }
}

TEST_F(KindsTest, TruckLooksAreSpreadOverTheirFourSets) {
    std::map<int, int> counts;
    for (int i = 0; i < 400; ++i) {
        CTruck t;
        EXPECT_EQ(t.m_pKind, &m_City->m_VehicleKinds[KIND_TRUCK]);
        ++counts[t.m_AnimSet];
    }
    // This must come before the loop, because counts[set] would insert a missing set with a count
    // of 0. Four entries, each of the listed sets above 60, also prove that no other set was
    // picked. An even spread would give 100 each, so 60 leaves room for an uneven one.
    ASSERT_EQ(counts.size(), 4u);
    for (int set : {8, 16, 17, 18}) EXPECT_GT(counts[set], 60) << set;
}

TEST_F(KindsTest, FacingFollowsHeadingAndOffsetWithTheTurnedViewOpposite) {
    CCar car;
    car.SetModel(0);
    // Heading and offset add up modulo 16: 14 + 3 = 17 gives facing 1, and the turned view is half
    // a circle on, 1 + 8 = 9. The frame starts at 5 so that its reset to 0 shows.
    car.m_Heading = 14;
    car.m_HeadingOffset = 3;
    car.m_Frame = 5;
    car.Tick();  // no drive order: the base stops early, the facing is still set
    EXPECT_EQ(car.m_Anim, 1);
    EXPECT_EQ(car.m_Anim2, 9);
    EXPECT_EQ(car.m_Frame, 0);

    CTruck truck;
    truck.PlaceParked(KindsPos(47, 40));
    ASSERT_NE(truck.m_Pos.m_X, -1);
    EXPECT_EQ(truck.m_Speed, 3);
    EXPECT_EQ(truck.m_AxisSpeed, 3);
    EXPECT_EQ(truck.m_Anim, truck.m_Heading);
    EXPECT_EQ(truck.m_Anim2, (truck.m_Heading + 8) % 16);
    // The truck is a local object, so it leaves its tile before it goes out of scope.
    truck.RemoveFromTile();
}

TEST_F(KindsTest, ACarLoadsOnlyModelsZeroToTwoAndTakesTheRecordOfTheSavedModel) {
    CCar car;
    car.SetModel(1);
    CBuffer out;
    ASSERT_EQ(car.Save(out), 1);
    uint8_t* data = nullptr;
    uint32_t n = 0;
    out.GetData(&data, &n);
    // A copy of the saved bytes, so that one of them can be altered for the refused load further
    // down.
    std::vector<uint8_t> bytes(data, data + n);

    CBuffer in;
    in.SetData(bytes.data(), n);
    CCar back;
    ASSERT_EQ(back.Load(in), 1);
    EXPECT_EQ(back.m_Model, 1);
    EXPECT_EQ(back.m_pKind, &m_City->m_VehicleKinds[1]);

    // The model is the first byte saved. 3 would still index one of the seven records, so Load has
    // to check the car's own limit of 2, and a refused car must be left without a record.
    bytes[0] = 3;
    CBuffer bad;
    bad.SetData(bytes.data(), n);
    CCar refused;
    EXPECT_EQ(refused.Load(bad), 0);
    EXPECT_EQ(refused.m_pKind, nullptr);
}

TEST_F(KindsTest, TheKindElevenVehicleHasARecordOfItsOwnAndDoesNothing) {
    CVehicleKind11 v;
    EXPECT_EQ(v.m_Kind, 11);
    // The record is a member of the vehicle itself, not one of the city's seven.
    ASSERT_EQ(v.m_pKind, &v.m_OwnKind);
    EXPECT_EQ(v.m_pKind->m_LoadLimit[0], 40);
    EXPECT_EQ(v.m_pKind->m_LoadLimit[1], 0);
    EXPECT_EQ(v.m_pKind->m_CrateLimit, 40);
    const CMapPos before = v.m_Pos;
    v.Tick();
    EXPECT_EQ(v.m_Pos, before);
}

// --- The train -------------------------------------------------------------------------------

class TrainTest : public KindsTest {
protected:
    std::unique_ptr<CTrain> m_Train;
    void SetUp() override {
        // The base makes the city first, since the train's constructor takes its kind record from
        // it.
        KindsTest::SetUp();
        m_Train = std::make_unique<CTrain>();
    }
    void TearDown() override {
        // The reverse of SetUp: the train leaves its tile and is destroyed while the city still
        // exists.
        m_Train->RemoveFromTile();
        m_Train.reset();
        KindsTest::TearDown();
    }
    // Position along the rails in sub-units, 96 to a tile: row 2 with sub-position 8 gives 200.
    int32_t Y(const CMapObject& o) const { return o.m_Pos.m_Y * 96 + o.m_Pos.m_SubY; }
    /// A moving run at y with `carriages` carriages.
    void RunAt(bool southbound, int32_t y, int carriages) {
        // StartRun comes first because it chooses its own carriage count, place and flags, which
        // the lines below then replace. y must not be negative, as it is split by / and % into row
        // and sub-position.
        m_Train->StartRun(southbound);
        m_Train->m_CarriageQty = uint8_t(carriages);
        m_Train->m_HasStopped = 1;
        m_Train->SetPosition(KindsPos(102, y / 96, 48, y % 96));
    }
};

TEST_F(TrainTest, ANewTrainStandsWithItsFourCarriagesAndNoStation) {
    EXPECT_EQ(m_Train->m_Kind, 9);
    EXPECT_EQ(m_Train->m_AnimSet, 15);
    EXPECT_EQ(m_Train->m_pKind, &m_City->m_VehicleKinds[KIND_TRAIN]);
    EXPECT_EQ(m_Train->m_State, TRAIN_STOPPED);
    EXPECT_EQ(m_Train->m_Wait, 100);
    // The count says how many carriages the current run uses; the four carriage objects exist even
    // while it is 0.
    EXPECT_EQ(m_Train->m_CarriageQty, 0);
    EXPECT_EQ(m_Train->m_StopPoint, 0);
    for (CCarriage* c : m_Train->m_pCarriages) {
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->m_Kind, 10);
        EXPECT_EQ(c->m_AnimSet, 6);
        EXPECT_EQ(m_Train->FindCarriage(c->m_Id), c);
    }
    EXPECT_EQ(m_Train->FindCarriage(-5), nullptr);
}

TEST_F(TrainTest, RunsStartAtEitherEdgeOfTheRailwayColumn) {
    m_Train->StartRun(true);
    EXPECT_EQ(m_Train->m_Pos, KindsPos(102, 0, 48, 0));
    EXPECT_EQ(m_Train->m_Anim, 0);
    EXPECT_EQ(m_Train->m_Anim2, 5);
    EXPECT_EQ(m_Train->m_State, TRAIN_MOVING);
    EXPECT_EQ(m_Train->m_TrainSpeed, 8);
    EXPECT_GE(m_Train->m_CarriageQty, 2);
    EXPECT_LE(m_Train->m_CarriageQty, 4);
    const int32_t firstId = m_Train->m_Id;
    m_Train->StartRun(false);
    // Row 159 with sub-position 94 is 15358, two short of the map's south end at 160 * 96 = 15360.
    EXPECT_EQ(m_Train->m_Pos, KindsPos(102, 159, 48, 94));
    EXPECT_EQ(m_Train->m_Anim, 5);
    EXPECT_EQ(m_Train->m_Anim2, 0);
    // Each run takes a new id, which a later test uses to notice that a run has begun.
    EXPECT_NE(m_Train->m_Id, firstId);
}

TEST_F(TrainTest, FewerCarriagesStopSixtySixEarlierEachInEitherDirection) {
    for (bool south : {true, false}) {
        // Indexed by carriage count; only entries 2 and 4 are filled.
        int32_t stop[5] = {};
        for (int qty : {2, 4}) {
            m_Train->m_Southbound = south;
            m_Train->m_CarriageQty = uint8_t(qty);
            // The stop depends on direction and carriage count, so both are set before this call.
            m_Train->SetStopBlock(16);
            stop[qty] = m_Train->m_StopPoint;
            const int32_t brake = m_Train->m_BrakePoint - m_Train->m_StopPoint;
            // The brake point lies before the stop in the direction of travel, so its offset is
            // negative southbound, where y grows, and positive northbound.
            if (south) EXPECT_TRUE(brake <= -616 && brake >= -647) << brake;
            else EXPECT_TRUE(brake >= 616 && brake <= 647) << brake;
        }
        // "Earlier" is north of the 4-carriage place for a southbound train, south of it northbound.
        EXPECT_EQ(stop[2] - stop[4], south ? -132 : 132);
    }
}

TEST_F(TrainTest, ItAcceleratesByTwoEverySixtyTicksUpToEight) {
    RunAt(true, 100 * 96, 2);
    m_Train->m_State = TRAIN_ACCELERATING;
    m_Train->m_TrainSpeed = 0;
    m_Train->m_Acceleration = 60;
    std::vector<int> speeds;
    // Speed is sampled every 59 ticks: 2 at tick 59, then 4, 6 and 8 at tick 236. The fifth
    // sample, at 295, shows that it stays at 8.
    for (int t = 0; t < 5 * 59; ++t) {
        m_Train->Tick();
        if ((t + 1) % 59 == 0) speeds.push_back(m_Train->m_TrainSpeed);
    }
    EXPECT_EQ(speeds, (std::vector<int>{2, 4, 6, 8, 8}));
    EXPECT_EQ(m_Train->m_State, TRAIN_MOVING);
}

TEST_F(TrainTest, BrakingFromSpeedTwoStopsAtOnceThenItWaitsAHundredTicks) {
    RunAt(false, 70 * 96, 3);
    m_Train->m_State = TRAIN_DECELERATING;
    m_Train->m_TrainSpeed = 2;
    // The countdown is set low enough for the single Tick below to take the last step from 2 to 0.
    m_Train->m_Deceleration = 2;
    m_Train->m_StopPoint = 70 * 96 + 500;  // already passed: no pulling in
    m_Train->Tick();
    EXPECT_EQ(m_Train->m_State, TRAIN_STOPPED);
    EXPECT_EQ(m_Train->m_TrainSpeed, 0);
    EXPECT_EQ(m_Train->m_HasStopped, 1);
    EXPECT_EQ(m_Train->m_Wait, 99) << "the stopping tick counts";
    // 99 - 98 leaves a wait of 1, so the train still stands; the next tick ends the wait and
    // starts it moving.
    for (int t = 0; t < 98; ++t) m_Train->Tick();
    EXPECT_EQ(m_Train->m_State, TRAIN_STOPPED);
    m_Train->Tick();
    EXPECT_EQ(m_Train->m_State, TRAIN_ACCELERATING);
}

TEST_F(TrainTest, AStoppedTrainShortOfItsStopPullsInAtTwo) {
    RunAt(false, 70 * 96, 4);
    m_Train->m_State = TRAIN_STOPPED;
    m_Train->m_TrainSpeed = 0;
    m_Train->m_StopPoint = 70 * 96 - 10;
    // A long wait, so that it cannot run out and set the train accelerating during the test.
    m_Train->m_Wait = 1000;
    m_Train->Tick();
    EXPECT_EQ(m_Train->m_State, TRAIN_PULLING_IN);
    EXPECT_EQ(Y(*m_Train), 70 * 96 - 2);
    // Ten sub-units at 2 a tick take five ticks, one above and four here. The sixth tick moves
    // nothing and only changes the state back to stopped.
    for (int t = 0; t < 4; ++t) m_Train->Tick();
    EXPECT_EQ(Y(*m_Train), 70 * 96 - 10);
    m_Train->Tick();
    EXPECT_EQ(m_Train->m_State, TRAIN_STOPPED);
    EXPECT_EQ(Y(*m_Train), 70 * 96 - 10);
}

TEST_F(TrainTest, CarriagesFollowAtTheirGapsAndLeaveTheMapAtTheEdges) {
    // Northbound: the first at 116 behind, then every 132.
    RunAt(false, 80 * 96, 3);
    m_Train->Tick();
    const int32_t y = Y(*m_Train);
    EXPECT_EQ(y, 80 * 96 - 8);
    // With the train at 7672 the carriages stand at 7788, 7920 and 8052.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Y(*m_Train->m_pCarriages[i]), y + 116 + 132 * i) << i;
    EXPECT_EQ(m_Train->m_pCarriages[3]->m_Pos.m_Y, -1) << "not in use this run";

    // Southbound: 132 behind, then every 132; a place north of the map is off it.
    RunAt(true, 200, 4);
    m_Train->Tick();
    EXPECT_EQ(Y(*m_Train), 208);
    EXPECT_EQ(Y(*m_Train->m_pCarriages[0]), 76);
    // The second carriage would be at 76 - 132 = -56, north of the map, so it and those behind it
    // get row -1 while x stays 102.
    for (int i = 1; i < 4; ++i) EXPECT_EQ(m_Train->m_pCarriages[i]->m_Pos, KindsPos(102, -1, 48, 48)) << i;

    // Northbound near the south edge: the carriages beyond it are off the map.
    RunAt(false, 159 * 96 + 40, 4);
    m_Train->Tick();
    // The train is at 15304 - 8 = 15296, and 116 behind it is 15412, past the end at 15360.
    EXPECT_EQ(m_Train->m_pCarriages[0]->m_Pos.m_Y, -1);
}

TEST_F(TrainTest, OnceTheLastCarriageIsOffTheMapANewRunStarts) {
    RunAt(false, 30, 2);
    const int32_t id = m_Train->m_Id;
    int ticks = 0;
    // The train itself is off the map after a few ticks, but the id changes only when the last
    // carriage has gone too. The limit of 200 keeps a run that never ends from hanging the test.
    while (m_Train->m_Id == id && ticks < 200) {
        m_Train->Tick();
        ++ticks;
    }
    ASSERT_NE(m_Train->m_Id, id);
    // 30 + 116 + 132 sub-units at 8 a tick after the train leaves the map.
    EXPECT_GT(ticks, (30 + 116 + 132) / 8);
    // The new run may go either way, so both starting places are accepted.
    EXPECT_TRUE(m_Train->m_Pos == KindsPos(102, 0, 48, 0) || m_Train->m_Pos == KindsPos(102, 159, 48, 94));
    EXPECT_EQ(m_Train->m_HasStopped, 0);
}

TEST_F(TrainTest, ItsFrameRunsWithYOverSixBackwardsNorthbound) {
    RunAt(true, 50 * 96, 2);
    m_Train->Tick();
    // 4800 + 8 = 4808, over 6 is 801, which modulo 12 gives frame 9. Northbound, 4792 gives 798
    // and 6, turned round to 11 - 6 = 5.
    EXPECT_EQ(m_Train->m_Frame, (Y(*m_Train) / 6) % 12);
    RunAt(false, 50 * 96, 2);
    m_Train->Tick();
    EXPECT_EQ(m_Train->m_Frame, 11 - (Y(*m_Train) / 6) % 12);
}

TEST_F(TrainTest, ARoundTripKeepsTheRunAndTheCarriages) {
    RunAt(true, 3000, 3);
    for (int t = 0; t < 5; ++t) m_Train->Tick();
    CBuffer out;
    ASSERT_EQ(m_Train->Save(out), 1);
    uint8_t* data = nullptr;
    uint32_t n = 0;
    out.GetData(&data, &n);
    CBuffer in;
    in.SetData(data, n);
    CTrain back;
    back.RemoveFromTile();  // its own first run put it on the map
    ASSERT_EQ(back.Load(in), 1);
    EXPECT_EQ(back.m_StopPoint, m_Train->m_StopPoint);
    EXPECT_EQ(back.m_BrakePoint, m_Train->m_BrakePoint);
    EXPECT_EQ(back.m_CarriageQty, 3);
    EXPECT_EQ(back.m_State, m_Train->m_State);
    EXPECT_EQ(back.m_Southbound, 1);
    // All four ids are compared although the run uses three carriages, so the unused one must be
    // saved as well.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(back.m_pCarriages[i]->m_Id, m_Train->m_pCarriages[i]->m_Id);
    back.RemoveFromTile();
}

// --- Owners ----------------------------------------------------------------------------------

TEST_F(KindsTest, AnOwnerWithoutVehiclesSavesNineBytes) {
    CVehicleOwner owner;
    CBuffer out;
    ASSERT_EQ(owner.SaveVehicles(out), 1);
    // One byte for the owner flag and four for each of the two counts.
    EXPECT_EQ(Size(out), 9u);
}

TEST_F(KindsTest, OwnersKeepTheOrderOfTheirCarsAndTrucks) {
    // Holds the vehicles for deletion, as the owners' lists are given plain pointers. Declared
    // before both owners, it is destroyed after them.
    std::vector<std::unique_ptr<CVehicle>> keep;
    CVehicleOwner owner;
    owner.m_OwnerFlag = 7;
    for (int i = 0; i < 3; ++i) {
        auto* car = new CCar;
        car->SetModel(uint8_t(i));
        car->m_Id = 100 + i;
        owner.m_Cars.AddUnique(car);
        keep.emplace_back(car);
    }
    for (int i = 0; i < 2; ++i) {
        auto* truck = new CTruck;
        truck->m_Id = 200 + i;
        owner.m_Trucks.AddUnique(truck);
        keep.emplace_back(truck);
    }
    CBuffer out;
    ASSERT_EQ(owner.SaveVehicles(out), 1);
    uint8_t* data = nullptr;
    uint32_t n = 0;
    out.GetData(&data, &n);
    CBuffer in;
    in.SetData(data, n);
    CVehicleOwner back;
    ASSERT_EQ(back.LoadVehicles(in), 1);
    EXPECT_EQ(back.m_OwnerFlag, 7);
    ASSERT_EQ(back.m_Cars.m_Count, 3);
    ASSERT_EQ(back.m_Trucks.m_Count, 2);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ListAt(back.m_Cars, i)->m_Id, 100 + i);
        EXPECT_EQ(ListAt(back.m_Cars, i)->m_Model, i);
    }
    for (int i = 0; i < 2; ++i) EXPECT_EQ(ListAt(back.m_Trucks, i)->m_Id, 200 + i);
    // The loaded vehicles are new objects, so they too are handed over for deletion.
    for (CCar* c : back.m_Cars) keep.emplace_back(c);
    for (CTruck* t : back.m_Trucks) keep.emplace_back(t);
}

TEST_F(KindsTest, ACountOfZeroOrLessLoadsNoVehicles) {
    // -3 checks that a negative count is read as an empty list and not as a failure.
    for (int32_t count : {0, -3}) {
        CBuffer out;
        mapio::PutU8(out, 0);
        mapio::PutI32(out, count);
        mapio::PutI32(out, count);
        uint8_t* data = nullptr;
        uint32_t n = 0;
        out.GetData(&data, &n);
        CBuffer in;
        in.SetData(data, n);
        CVehicleOwner owner;
        EXPECT_EQ(owner.LoadVehicles(in), 1);
        EXPECT_EQ(owner.m_Cars.m_Count, 0);
        EXPECT_EQ(owner.m_Trucks.m_Count, 0);
    }
    CBuffer empty;
    CVehicleOwner owner;
    // Without even the flag byte to read, loading fails, unlike a stream that holds counts of
    // zero.
    EXPECT_EQ(owner.LoadVehicles(empty), 0);
}

}  // namespace
