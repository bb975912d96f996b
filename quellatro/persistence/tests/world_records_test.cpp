// World records of map objects, vehicles, vehicle owners, tiles and buildings: each written,
// read into a new object and written again gives the same bytes, over tables of the cases
// that matter (placement on tiles, nesting, kinds, counts, references), and damaged records
// fail without leaving anything half made behind.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "city/tests/saved_game_fixture.h"
#include "map/ambient_object.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_tile.h"
#include "map/premises.h"
#include "map/shot_impact.h"
#include "map/spreading_effect.h"
#include "map/stream_io.h"
#include "map/street_tile.h"
#include "map/tile_effect.h"
#include "map/warehouse.h"
#include "movement/route.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "movement/vehicle_owner.h"
#include "people/person.h"

namespace {

using namespace mapio;
using Bytes = std::vector<uint8_t>;

// Copies the bytes out, because the buffer passed in is often a local that is gone by the time
// they are compared. For a buffer that was never written, data may stay null and size 0, which
// still makes a valid empty vector.
Bytes RecordsContents(CBuffer& b) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    return Bytes(data, data + size);
}

// Runs one save into a new buffer and returns exactly what it wrote, so the size of a result is
// the size of that record. The check on the save is an EXPECT, since ASSERT needs a function that
// returns void. A failed save is therefore reported, but whatever bytes were written still go back
// to the caller.
template <class Save>
Bytes Written(Save save) {
    CBuffer b;
    EXPECT_EQ(save(b), 1);
    return RecordsContents(b);
}

/// A buffer holding bytes, positioned at 0.
struct Stream {
    explicit Stream(const Bytes& bytes) { b.SetData(bytes.data(), static_cast<uint32_t>(bytes.size())); }
    // True when a reader took the whole record. A load can return 1 and still have read too few
    // bytes, which would put every record after it in a chunk out of step.
    bool AtEnd() { return b.GetPosition() == b.GetSize(); }
    CBuffer b;
};

// Walks the tile's own chain instead of trusting the object's position: an object can hold the
// coordinates of a tile without being linked there. A position without a tile gives false.
bool OnTile(const city& c, const CMapObject* o, int x, int y) {
    CMapTile* t = c.GetTile(x, y);
    for (CMapObject* on = t ? t->m_pObjects : nullptr; on; on = on->m_pNext)
        if (on == o) return true;
    return false;
}

// Each test runs in a built city, because reading a record can link the new object into the chain
// of a live map tile. Such objects have to be unlinked before they are deleted, so the fixture
// collects them in m_Made and ends them in one place.
class WorldRecordsTest : public SavedGameTest {
protected:
    void SetUp() override {
        SavedGameTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so the tests can use the city
        // without checking for it. TearDown still runs, with m_Made empty.
        ASSERT_EQ(Build(5), 1);
    }
    void TearDown() override {
        // Each object leaves its tile before it is deleted, or the tile's chain would keep a
        // pointer to freed memory. This has to come before the base tear-down, while the fixture's
        // city is still there.
        for (CMapObject* o : m_Made) {
            o->RemoveFromTile();
            delete o;
        }
        SavedGameTest::TearDown();
    }
    /// Keeps an object for the tear-down (taken off its tile first).
    template <class T>
    T* Keep(T* o) {
        // From here on the fixture owns the object. Keeping the same object twice, or deleting a
        // kept one in a test, would free it twice.
        m_Made.push_back(o);
        return o;
    }
    /// Writes an object, reads the bytes into a fresh one and writes that again.
    template <class T>
    T* RoundTrip(T& original, const Bytes* expected = nullptr) {
        // The first writing is the reference. Comparing it with the copy's writing covers every
        // stored field at once, but it can't show a field that both writings leave out, so the
        // tests also check single fields and record sizes.
        const Bytes first = Written([&](CBuffer& b) { return original.SaveWorld(b); });
        if (expected) {
            EXPECT_EQ(first, *expected);
        }
        // The copy is kept before it is read, so that it is taken off its tile and deleted even
        // when the load fails halfway.
        T* copy = Keep(new T);
        Stream in(first);
        EXPECT_EQ(copy->LoadWorld(in.b), 1);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(Written([&](CBuffer& b) { return copy->SaveWorld(b); }), first);
        return copy;
    }
    /// A street tile of the built map.
    CMapTile* Street() {
        // Goes row by row over the 200 by 160 map and takes the first match, so the same map gives
        // the same tile every time. Null means that the map has none, which callers must check.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                if (CMapTile* t = C().GetTile(x, y); t && t->GetKind() == kTileStreet) return t;
        return nullptr;
    }
    CMapTile* NonStreet() {
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                if (CMapTile* t = C().GetTile(x, y); t && t->GetKind() != kTileStreet) return t;
        return nullptr;
    }
    // Objects the fixture must unlink and delete. Vehicles read into a list by a loader belong
    // here too once the test is done with that list.
    std::vector<CMapObject*> m_Made;
};

// --- Map objects ---

TEST_F(WorldRecordsTest, AMapObjectStandsOnItsTileUnlessOffTheMapOrAPlainEntity) {
    struct Case {
        int16_t x, y;
        uint8_t kind;
        bool onTile;
    };
    // One case stands on the map. The others each break one condition: a negative column, a
    // negative row, kind 15, and column 250, which is past the 200 columns of the map.
    const Case cases[] = {
        {10, 12, 2, true}, {-1, 12, 2, false}, {10, -1, 2, false}, {10, 12, 15, false}, {250, 12, 2, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y) + " kind " + std::to_string(k.kind));
        CMapObject o;
        o.m_Kind = k.kind;
        // 300 doesn't fit in one byte: a record that kept only the low byte would give back 44.
        o.m_AnimSet = 300;
        o.m_Pos.m_X = k.x;
        o.m_Pos.m_Y = k.y;
        o.m_Pos.m_SubX = 95;
        const Bytes bytes = Written([&](CBuffer& b) { return o.SaveWorld(b); });
        // The loaders build on this size. LoadOwned asks for at least 13 bytes per vehicle, and
        // LoadWorldVehicles for 14, the kind byte included, before they make anything. If the
        // record gets shorter, those limits must follow.
        ASSERT_EQ(bytes.size(), 13u);
        CMapObject* copy = RoundTrip(o);
        EXPECT_EQ(OnTile(C(), copy, 10, 12), k.onTile);
        EXPECT_EQ(copy->m_Pos.m_SubX, 95);
        EXPECT_EQ(copy->m_AnimSet, 300);
    }
}

TEST_F(WorldRecordsTest, TheSmallMapObjectsKeepTheirFields) {
    CShotImpact shot;
    shot.m_Finished = 1;
    EXPECT_EQ(RoundTrip(shot)->m_Finished, 1);

    CTileEffect effect;
    effect.m_XOffset = -7;
    // 70000 needs more than 16 bits; cut to 16 it would come back as 4464. The negative X offset
    // does the same for the sign.
    effect.m_YOffset = 70000;
    effect.m_Serial = 12345;
    const Bytes e = Written([&](CBuffer& b) { return effect.SaveWorld(b); });
    EXPECT_EQ(e.size(), 13u + 14u);
    CTileEffect* ec = RoundTrip(effect);
    EXPECT_EQ(ec->m_YOffset, 70000);
    EXPECT_EQ(ec->m_Serial, 12345);

    CSpreadingEffect spread;
    spread.m_StepX = -3;
    spread.m_Total = 99;
    EXPECT_EQ(Written([&](CBuffer& b) { return spread.SaveWorld(b); }).size(), 13u + 14u);
    EXPECT_EQ(RoundTrip(spread)->m_Total, 99);
}

TEST_F(WorldRecordsTest, ASpreadingEffectsOwnerIsASingleReference) {
    CPerson* owner = new CPerson;
    owner->m_Id = 4711;
    // The reference is stored as an id, so the person must be in one of the city's lists before
    // the read can turn the id back into a pointer.
    C().m_Civilians.AddUnique(owner);
    CSpreadingEffect with, without;
    with.m_pAttacker = owner;
    const Bytes a = Written([&](CBuffer& b) { return with.SaveWorldRefs(b); });
    // A reference is a 32-bit flag followed by the id, both low byte first: 4711 is 0x1267,
    // written as 67 12 00 00. A null reference is the flag alone, four bytes instead of eight.
    EXPECT_EQ(a, (Bytes{1, 0, 0, 0, 0x67, 0x12, 0, 0}));
    const Bytes none = Written([&](CBuffer& b) { return without.SaveWorldRefs(b); });
    EXPECT_EQ(none, (Bytes{0, 0, 0, 0}));
    CSpreadingEffect read, readNone;
    // Starts with an owner set, so that the null checked below must come from the read. A flag of
    // 0 clears this reference, unlike the vehicle links, where LoadLink leaves the pointer as it
    // was.
    readNone.m_pAttacker = owner;
    Stream s1(a), s2(none);
    EXPECT_EQ(read.LoadWorldRefs(s1.b), 1);
    EXPECT_EQ(read.m_pAttacker, owner);
    EXPECT_EQ(readNone.LoadWorldRefs(s2.b), 1);
    EXPECT_EQ(readNone.m_pAttacker, nullptr);
}

TEST_F(WorldRecordsTest, AmbientObjectsNestAndTheNestingIsCapped) {
    CAmbientMover mover;
    EXPECT_EQ(Written([&](CBuffer& b) { return mover.SaveWorld(b); }).size(), 41u);
    RoundTrip(mover);

    CAmbientMover full;
    // Fills the rider two levels deep and the second companion but not the first. Each slot must
    // record for itself whether it is filled, or the second companion would come back as the
    // first.
    full.m_pRider = new CAmbientObject;
    full.m_pRider->m_pRider = new CAmbientObject;
    full.m_pSecondCompanion = new CAmbientObject;
    full.m_DirX = -1;
    CAmbientMover* copy = RoundTrip(full);
    ASSERT_NE(copy->m_pRider, nullptr);
    EXPECT_NE(copy->m_pRider->m_pRider, nullptr);
    EXPECT_EQ(copy->m_pFirstCompanion, nullptr);
    EXPECT_NE(copy->m_pSecondCompanion, nullptr);
    EXPECT_EQ(copy->m_DirX, -1);

    // A chain of riders deeper than any city makes is refused, not followed.
    CAmbientObject top;
    CAmbientObject* at = &top;
    // The assignment runs from right to left: the new object becomes the rider of the current one,
    // then at moves on to it. This gives 40 riders below top.
    for (int i = 0; i < 40; ++i) at = at->m_pRider = new CAmbientObject;
    // Writing the chain succeeds, as Written expects a 1. The cap on depth is applied by the
    // reader alone.
    const Bytes deep = Written([&](CBuffer& b) { return top.SaveWorld(b); });
    CAmbientObject read;
    Stream in(deep);
    EXPECT_EQ(read.LoadWorld(in.b), 0);
}

TEST_F(WorldRecordsTest, TheLastTileEffectSourceReadSetsTheSerialCounter) {
    CTileEffectSource a, b;
    a.m_FirstAnim = 3;
    CBuffer s;
    // The counter is a global and not a field of the source. Each record takes the value it has at
    // the moment of saving, here 5 for the first and 9 for the second.
    g_TileEffectSerial = 5;
    ASSERT_EQ(a.SaveWorld(s), 1);
    g_TileEffectSerial = 9;
    ASSERT_EQ(b.SaveWorld(s), 1);
    // Cleared so that the values checked below can only come from the records. They are read in
    // file order and each read overwrites the counter, so it goes to 5 and then to 9.
    g_TileEffectSerial = 0;
    s.Seek(0);
    CTileEffectSource ra, rb;
    EXPECT_EQ(ra.LoadWorld(s), 1);
    EXPECT_EQ(g_TileEffectSerial, 5);
    EXPECT_EQ(rb.LoadWorld(s), 1);
    EXPECT_EQ(g_TileEffectSerial, 9);
    EXPECT_EQ(ra.m_FirstAnim, 3);
    EXPECT_EQ(ra.m_pBuilding, nullptr);
}

// --- Vehicles ---

TEST_F(WorldRecordsTest, AVehicleKeepsItsRouteInOrderAndItsPendingOrderByKind) {
    CMapTile* street = Street();
    CMapTile* other = NonStreet();
    ASSERT_TRUE(street && other);
    // 255 stands for no order in this loop only; 4 and 2 are real order kinds and are stored in
    // different forms.
    for (uint8_t orderKind : {255, 4, 2}) {
        SCOPED_TRACE(int(orderKind));
        CTruck* truck = Keep(new CTruck);
        truck->m_Pos = CMapPos(street->m_X, street->m_Y, 10, 20);
        // One reservation names a street tile, the other a tile of another kind. After the read
        // only the first has its tile pointer again: coordinates that don't lead to a street
        // resolve to null.
        truck->m_Reservations[0].m_X = street->m_X;
        truck->m_Reservations[0].m_Y = street->m_Y;
        truck->m_Reservations[1].m_X = other->m_X;
        truck->m_Reservations[1].m_Y = other->m_Y;
        // The highest index the reader accepts; 1353 is refused in the junction test below.
        truck->m_Junction = 1352;
        // The steps get columns 10, 11 and 12 in the order they are pushed. Finding 10 at the head
        // and 12 at the tail shows that the reader appends; putting each step in front would swap
        // them.
        for (uint8_t k : {0, 1, 2}) {
            CRouteStep* step = CRouteStep::Alloc();
            step->Init();
            step->m_Kind = k;
            step->m_Pos = CMapPos(int16_t(10 + k), 20, 1, 2);
            truck->m_Route.PushBack(step);
        }
        if (orderKind != 255) {
            truck->m_pOrder = new CDriveOrder;
            truck->m_pOrder->m_Mode = orderKind;
            // Set for both kinds, but kind 4 stores only its kind byte, as the sizes at the end of
            // this test show. For kind 2 the comparison of the two writings covers the
            // destination.
            truck->m_pOrder->m_Destination = CMapPos(3, 4, 5, 6);
        }
        CTruck* copy = RoundTrip(*truck);
        ASSERT_EQ(copy->m_Route.m_Count, 3);
        EXPECT_EQ(copy->m_Route.m_pHead->m_Pos.m_X, 10);
        EXPECT_EQ(copy->m_Route.m_pTail->m_Pos.m_X, 12);
        EXPECT_EQ(copy->m_pOrder != nullptr, orderKind != 255);
        EXPECT_EQ(copy->m_Reservations[0].m_pTile, street);
        EXPECT_EQ(copy->m_Reservations[1].m_pTile, nullptr);
        EXPECT_EQ(copy->m_Junction, 1352);
    }
    // The order's bytes: the flag, then kind 4 alone or kind 2 with its position and fields.
    CTruck a, b;
    const size_t none = Written([&](CBuffer& s) { return a.SaveWorld(s); }).size();
    b.m_pOrder = new CDriveOrder;
    b.m_pOrder->m_Mode = 4;
    EXPECT_EQ(Written([&](CBuffer& s) { return b.SaveWorld(s); }).size(), none + 1);
    b.m_pOrder->m_Mode = 2;
    EXPECT_EQ(Written([&](CBuffer& s) { return b.SaveWorld(s); }).size(), none + 9);
}

TEST_F(WorldRecordsTest, ACarReadsItsModelFirstAndRefusesAModelThatNamesNone) {
    CCar car;
    car.SetModel(1);
    const Bytes bytes = Written([&](CBuffer& b) { return car.SaveWorld(b); });
    ASSERT_FALSE(bytes.empty());
    // The model comes before the rest of the record, so changing byte 0 below damages the model
    // and nothing else.
    EXPECT_EQ(bytes[0], 1);
    CCar* copy = RoundTrip(car);
    EXPECT_EQ(copy->m_Model, 1);
    EXPECT_EQ(copy->m_pKind, CityVehicleKind(KIND_ROADSTER));
    Bytes bad = bytes;
    bad[0] = 3;
    CCar* refused = Keep(new CCar);
    Stream in(bad);
    EXPECT_EQ(refused->LoadWorld(in.b), 0);
}

TEST_F(WorldRecordsTest, AJunctionIndexOutsideTheTableFails) {
    // One below the -1 that means no junction, one above the last index, and the largest 32-bit
    // value. The writer stores them unchecked, so the range rule rests on the reader.
    for (int32_t junction : {-2, 1353, 0x7FFFFFFF}) {
        CTruck truck;
        truck.m_Junction = junction;
        const Bytes bytes = Written([&](CBuffer& b) { return truck.SaveWorld(b); });
        CTruck* copy = Keep(new CTruck);
        Stream in(bytes);
        EXPECT_EQ(copy->LoadWorld(in.b), 0) << junction;
        // The refused index must not stay in the object, where it could later be used to look into
        // the table. The vehicle is left without a junction.
        EXPECT_EQ(copy->m_Junction, -1);
    }
}

TEST_F(WorldRecordsTest, TheRailVehiclesKeepTheirFieldsAndAllFourCarriages) {
    CTram tram;
    tram.m_LineIndex = 2;
    EXPECT_EQ(RoundTrip(tram)->m_LineIndex, 2);
    CCarriage carriage;
    carriage.m_Speed = 3;
    EXPECT_EQ(RoundTrip(carriage)->m_Speed, 3);

    CTrain train;
    train.m_CarriageQty = 2;
    train.m_Wait = 77;
    // All four carriages get their own speed although m_CarriageQty is 2. The record holds four
    // whatever the count says, and the last one must come back with speed 4.
    for (int i = 0; i < 4; ++i) train.m_pCarriages[i]->m_Speed = uint8_t(i + 1);
    const Bytes bytes = Written([&](CBuffer& b) { return train.SaveWorld(b); });
    const size_t oneCarriage = Written([&](CBuffer& b) { return train.m_pCarriages[0]->SaveWorld(b); }).size();
    // The qualified call bypasses the train's own Save and writes only the vehicle part. The
    // train's record is that part, 28 bytes of its own fields and four carriage records.
    const size_t vehicle = Written([&](CBuffer& b) { return static_cast<CVehicle&>(train).CVehicle::Save(b); }).size();
    EXPECT_EQ(bytes.size(), vehicle + 28 + 4 * oneCarriage);
    CTrain* copy = Keep(new CTrain);
    Stream in(bytes);
    ASSERT_EQ(copy->LoadWorld(in.b), 1);
    EXPECT_EQ(copy->m_CarriageQty, 2);
    EXPECT_EQ(copy->m_Wait, 77);
    EXPECT_EQ(copy->m_pCarriages[3]->m_Speed, 4);
    // CTrain::LoadWorld replaces the stored column with the city's: blocks are five tiles wide and
    // the train runs on the middle one, so block 10 would give column 52. A second writing
    // therefore need not match the first, and the fields are checked one by one.
    EXPECT_EQ(copy->m_Pos.m_X, C().m_RailBlock * 5 + 2);
    // The column changes after Load may already have linked the train to a tile. LoadWorld unlinks
    // it first and enters the new tile after, so the chain and the position agree.
    EXPECT_TRUE(OnTile(C(), copy, copy->m_Pos.m_X, copy->m_Pos.m_Y));
    // A new train starts its run on the map.
    train.RemoveFromTile();
}

// The city's table has no record for the kind-11 vehicle: it keeps its own, so reading one
// never leaves it without a kind.
TEST_F(WorldRecordsTest, AKind11VehicleKeepsItsOwnKindRecord) {
    CVehicleKind11 v;
    v.m_Speed = 2;
    CVehicleKind11* copy = RoundTrip(v);
    EXPECT_EQ(copy->m_Speed, 2);
    // The pointer must lead to the copy's own record. One that still led to the original's would
    // dangle as soon as that vehicle is gone.
    EXPECT_EQ(copy->m_pKind, &copy->m_OwnKind);
}

TEST_F(WorldRecordsTest, AVehiclesReferencesNeverGiveANullPassenger) {
    CPerson* rider = new CPerson;
    rider->m_Id = 700001;
    C().m_Civilians.AddUnique(rider);
    CTruck* ahead = new CTruck;
    ahead->m_Id = 700002;
    // The vehicle ahead is found by its id among the city's vehicles, so it is listed before the
    // read. In LoadLink an id that names anything but a vehicle fails the record.
    C().m_Trucks.AddUnique(ahead);
    CTruck truck;
    truck.m_Passengers.AddUnique(rider);
    truck.m_pLeader = ahead;
    Bytes bytes = Written([&](CBuffer& b) { return truck.SaveWorldRefs(b); });
    // The count, one passenger id, a 0 flag for each of the two queue links, then flag and id of
    // the vehicle ahead: 24 bytes.
    EXPECT_EQ(bytes.size(), 4u + 4u + 4u + 4u + 8u);
    // A second passenger whose id names nobody.
    Bytes withGhost = {2, 0, 0, 0};
    // Puts the record together again around a count of 2: the real passenger's id, then 12345
    // (0x3039), which no one has, then the three links unchanged. If the reader didn't consume the
    // unknown id, the links would be read four bytes too early.
    withGhost.insert(withGhost.end(), bytes.begin() + 4, bytes.begin() + 8);
    withGhost.insert(withGhost.end(), {0x39, 0x30, 0, 0});
    withGhost.insert(withGhost.end(), bytes.begin() + 8, bytes.end());
    CTruck read;
    Stream in(withGhost);
    ASSERT_EQ(read.LoadWorldRefs(in.b), 1);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(read.m_Passengers.m_Count, 1);
    EXPECT_EQ(read.m_Passengers.m_Head->m_Element, rider);
    EXPECT_EQ(read.m_pLeader, ahead);
    // The flag for this link is 0, so the reader leaves the pointer as the new truck had it.
    EXPECT_EQ(read.m_pQueueNext, nullptr);
    // The passenger lists only point at the rider, who stays in the city's civilian list. Both
    // trucks let go of him here.
    read.m_Passengers.RemoveAll();
    truck.m_Passengers.RemoveAll();
    // A count the bytes cannot hold.
    Stream huge(Bytes{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0});
    // The count is 0x7FFFFFFF and only four bytes follow it. At four bytes per id, multiplied in
    // 64 bits, about 8.6 billion would be needed, so the read ends before its loop starts.
    EXPECT_EQ(read.LoadWorldRefs(huge.b), 0);
}

TEST_F(WorldRecordsTest, AVehicleOwnerWritesItsCarsThenItsTrucks) {
    CVehicleOwner empty;
    // One byte for the owner flag and two 32-bit counts of zero. Empty lists still write their
    // counts, because the reader expects both.
    EXPECT_EQ(Written([&](CBuffer& b) { return empty.SaveWorldVehicles(b); }).size(), 9u);
    CVehicleOwner owner;
    owner.m_OwnerFlag = 3;
    // Two different models, so that the order in the list shows: model 0 must come back at the
    // head and model 2 at the tail.
    for (uint8_t model : {0, 2}) {
        CCar* car = Keep(new CCar);
        car->SetModel(model);
        owner.m_Cars.AddUnique(car);
    }
    owner.m_Trucks.AddUnique(Keep(new CTruck));
    const Bytes bytes = Written([&](CBuffer& b) { return owner.SaveWorldVehicles(b); });
    CVehicleOwner read;
    Stream in(bytes);
    ASSERT_EQ(read.LoadWorldVehicles(in.b), 1);
    EXPECT_TRUE(in.AtEnd());
    ASSERT_EQ(read.m_Cars.m_Count, 2);
    EXPECT_EQ(read.m_Cars.m_Head->m_Element->m_Model, 0);
    EXPECT_EQ(read.m_Cars.m_Tail->m_Element->m_Model, 2);
    EXPECT_EQ(read.m_Trucks.m_Count, 1);
    EXPECT_EQ(Written([&](CBuffer& b) { return read.SaveWorldVehicles(b); }), bytes);
    // LoadOwned made these vehicles with new, and they pass to the fixture only now, after the
    // list has been written again. The original owner's vehicles were kept when they were made.
    for (CCar* c : read.m_Cars) Keep(c);
    for (CTruck* t : read.m_Trucks) Keep(t);
    // Counts the bytes cannot hold end the record at once.
    CVehicleOwner huge;
    // The flag byte and a car count of 0x7FFFFFFF with nothing after it. LoadOwned compares 13
    // bytes per car with the 0 left and returns before it makes a single car, so the list stays
    // empty.
    Stream h(Bytes{0, 0xFF, 0xFF, 0xFF, 0x7F});
    EXPECT_EQ(huge.LoadWorldVehicles(h.b), 0);
    EXPECT_EQ(huge.m_Cars.m_Count, 0);
}

// --- Tiles and buildings ---

template <class T>
std::unique_ptr<CMapTile> Make(uint8_t x, uint8_t y) {
    auto t = std::make_unique<T>();
    t->m_X = x;
    t->m_Y = y;
    return t;
}

TEST_F(WorldRecordsTest, EveryTileClassWritesReadsAndWritesTheSame) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<CMapTile>()> make;
    };
    const Case cases[] = {
        {"tile", [] { return Make<CMapTile>(1, 2); }},
        {"street", [] { return Make<CStreetTile>(1, 2); }},
        {"shaped street", [] { return Make<CStreetTileShaped>(1, 2); }},
        {"plot", [] { return Make<CPlot>(1, 2); }},
        {"premises", [] { return Make<CBusinessPremises>(1, 2); }},
        {"premises 4", [] { return Make<CPremisesKind4>(1, 2); }},
        {"building", [] { return Make<CBuilding>(1, 2); }},
        {"garage", [] { return Make<CGarage>(1, 2); }},
        {"civilian", [] { return Make<CCivilianBusiness>(1, 2); }},
        {"proxy", [] { return Make<CMapProxy>(1, 2); }},
        {"warehouse", [] { return Make<CWarehouse>(1, 2); }},
        {"charity", [] { return Make<CCharityBuilding>(1, 2); }},
        {"municipal", [] { return Make<CMunicipalBuilding>(1, 2); }},
        {"city limit", [] { return Make<CCityLimitTile>(1, 2); }},
    };
    // Set when the loop reaches the plot, so that entry must stay ahead of municipal and city
    // limit in the table. Those two are compared with it: one adds a single byte, the other
    // nothing.
    size_t plotSize = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto tile = k.make();
        const Bytes first = Written([&](CBuffer& b) { return tile->SaveWorld(b); });
        if (std::string(k.name) == "plot") plotSize = first.size();
        if (std::string(k.name) == "municipal") {
            EXPECT_EQ(first.size(), plotSize + 1);
        }
        if (std::string(k.name) == "city limit") {
            EXPECT_EQ(first.size(), plotSize);
        }
        auto copy = k.make();
        Stream in(first);
        EXPECT_EQ(copy->LoadWorld(in.b), 1);
        EXPECT_TRUE(in.AtEnd());
        EXPECT_EQ(Written([&](CBuffer& b) { return copy->SaveWorld(b); }), first);
    }
}

TEST_F(WorldRecordsTest, ATileWritesOnlyItsPlainObjects) {
    CMapTile tile;
    tile.m_X = 3;
    tile.m_Y = 4;
    const Bytes bare = Written([&](CBuffer& b) { return tile.SaveWorld(b); });
    EXPECT_EQ(bare[4], 0);  // the count
    CMapObject* decoration = new CMapObject;
    decoration->m_Kind = 2;
    decoration->m_AnimSet = 41;
    // A person stands on the tile but is not one of its plain objects. The count must stay at 1
    // and the record grow by 13 bytes, the decoration alone.
    CPerson* person = Keep(new CPerson);
    tile.AddObject(decoration);
    tile.AddObject(person);
    const Bytes bytes = Written([&](CBuffer& b) { return tile.SaveWorld(b); });
    EXPECT_EQ(bytes[4], 1);
    EXPECT_EQ(bytes.size(), bare.size() + 13);
    CMapTile copy;
    Stream in(bytes);
    ASSERT_EQ(copy.LoadWorld(in.b), 1);
    ASSERT_NE(copy.m_pObjects, nullptr);
    EXPECT_EQ(copy.m_pObjects->m_AnimSet, 41);
    // The test never gives the decoration a position, so the 3 found here is the tile's own
    // column.
    EXPECT_EQ(copy.m_pObjects->m_Pos.m_X, 3);
    EXPECT_EQ(copy.m_pObjects->m_pNext, nullptr);
    // The fixture owns the person through Keep. Left on the tile, he would be deleted by the loop
    // below and again in the tear-down.
    tile.RemoveObject(person);
    // The tiles own their plain objects.
    for (CMapTile* t : {&tile, &copy})
        while (CMapObject* o = t->m_pObjects) {
            // Taking the object off first moves m_pObjects on to the next one, which both ends the
            // loop and keeps the chain from pointing at a deleted object.
            t->RemoveObject(o);
            delete o;
        }
}

TEST_F(WorldRecordsTest, AStreetTilesLaneCountersKeepTheirNibbles) {
    CStreetTile street;
    // Every counter has its own value: 1, 2, 3 and 4 in the four nibbles above the low byte 0F.
    // Two counters packed the wrong way round would give 0x12 instead of 0x21.
    street.m_Word = 0x0043210Fu;
    const Bytes bytes = Written([&](CBuffer& b) { return street.SaveWorld(b); });
    const size_t n = bytes.size();
    EXPECT_EQ(bytes[n - 3], 0x0F);
    EXPECT_EQ(bytes[n - 2], 0x21);  // first counter low, second high
    EXPECT_EQ(bytes[n - 1], 0x43);  // fourth counter in the high nibble
}

TEST_F(WorldRecordsTest, APlotsReferencesAreItsRunnerAndOwner) {
    CPlot plot;
    EXPECT_EQ(Written([&](CBuffer& b) { return plot.SaveWorldRefs(b); }), (Bytes{0, 0, 0, 0, 0, 0, 0, 0}));
    CPerson* runner = new CPerson;
    runner->m_Id = 31337;
    C().m_Civilians.AddUnique(runner);
    plot.m_pRunner = runner;
    const Bytes bytes = Written([&](CBuffer& b) { return plot.SaveWorldRefs(b); });
    // The runner comes first, as flag 1 and the id 31337 (0x7A69, low byte first). The missing
    // owner is a 0 flag without an id, which makes 12 bytes.
    EXPECT_EQ(bytes, (Bytes{1, 0, 0, 0, 0x69, 0x7A, 0, 0, 0, 0, 0, 0}));
    CPlot read;
    Stream in(bytes);
    ASSERT_EQ(read.LoadWorldRefs(in.b), 1);
    EXPECT_EQ(read.m_pRunner, runner);
    EXPECT_EQ(read.m_pOwner, nullptr);
    // Street tiles have no references.
    CStreetTile street;
    EXPECT_TRUE(Written([&](CBuffer& b) { return street.SaveWorldRefs(b); }).empty());
}

TEST_F(WorldRecordsTest, GaragesAndWarehousesKeepTheirVehiclesInOrder) {
    CGarage garage;
    for (int i = 0; i < 3; ++i) {
        CCar* car = new CCar;
        car->SetModel(uint8_t(i));
        garage.m_Vehicles.AddUnique(car);
    }
    // The truck goes in last, behind three cars. Cars and trucks share one list here, so each
    // entry starts with its kind byte, unlike a vehicle owner's record with its two separate
    // lists.
    garage.m_Vehicles.AddUnique(new CTruck);
    const Bytes bytes = Written([&](CBuffer& b) { return garage.SaveWorld(b); });
    CGarage read;
    Stream in(bytes);
    ASSERT_EQ(read.LoadWorld(in.b), 1);
    ASSERT_EQ(read.m_Vehicles.m_Count, 4);
    std::vector<uint8_t> kinds;
    for (CVehicle* v : read.m_Vehicles) kinds.push_back(v->m_Kind);
    EXPECT_EQ(kinds, (std::vector<uint8_t>{13, 13, 13, 12}));
    // The cast shows that the reader made a real CCar and not just a vehicle whose kind byte says
    // 13.
    EXPECT_EQ(dynamic_cast<CCar*>(read.m_Vehicles.m_Head->m_Element)->m_Model, 0);
    EXPECT_EQ(Written([&](CBuffer& b) { return read.SaveWorld(b); }), bytes);

    CWarehouse warehouse;
    warehouse.m_Vehicles.AddUnique(new CTruck);
    warehouse.m_Vehicles.AddUnique(new CTruck);
    CWarehouse wread;
    Stream win(Written([&](CBuffer& b) { return warehouse.SaveWorld(b); }));
    ASSERT_EQ(wread.LoadWorld(win.b), 1);
    EXPECT_EQ(wread.m_Vehicles.m_Count, 2);

    // A stored vehicle of another kind leaves the rest out of step: the record fails.
    CGarage one;
    one.m_Vehicles.AddUnique(new CTruck);
    Bytes bad = Written([&](CBuffer& b) { return one.SaveWorld(b); });
    // The vehicle list follows the building part, so the first kind byte lies after that part and
    // the 4-byte count. The qualified call writes the building part alone, and the check below
    // confirms the offset before the byte is changed.
    const size_t kindAt = Written([&](CBuffer& b) { return static_cast<CBuilding&>(one).CBuilding::Save(b); }).size() + 4;
    ASSERT_EQ(bad[kindAt], 12);
    bad[kindAt] = 9;
    CGarage refused;
    Stream bin(bad);
    EXPECT_EQ(refused.LoadWorld(bin.b), 0);
    // The kind is looked at before a vehicle is made, so a refused first entry leaves the list
    // empty.
    EXPECT_EQ(refused.m_Vehicles.m_Count, 0);
    // The vehicles of these garages were made with plain new, by the test or by the reader, and
    // pass to the fixture once the last comparison is done. The refused garage has none to hand
    // over.
    for (CGarage* g : {&garage, &read, &one})
        for (CVehicle* v : g->m_Vehicles) Keep(v);
    for (CWarehouse* w : {&warehouse, &wread})
        for (CVehicle* v : w->m_Vehicles) Keep(v);
}

}  // namespace
