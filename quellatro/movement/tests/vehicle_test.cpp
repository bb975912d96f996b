// The vehicle base on the street map: construction, placement on kerb places, the reset at the
// destination, the destination entry points, the doors, the running of script manoeuvres and
// the saved record.
#include "movement/vehicle.h"

#include <gtest/gtest.h>

#include <memory>

#include "datakit/quellatro/vehicle_script.h"
#include "datakit/quellatro/vehicle_sprites.h"
#include "foundation/buffer.h"
#include "known_objects.h"
#include "map/people.h"
#include "movement/junction.h"
#include "movement/vehicle_script.h"
#include "street_map.h"

namespace dq = datakit::quellatro;

namespace {

// Narrows plain ints to the field widths of a position. The default 48, 48 is the middle of a tile
// of 96 sub-units.
CMapPos VehiclePos(int x, int y, int sx = 48, int sy = 48) { return CMapPos(int16_t(x), int16_t(y), int8_t(sx), int8_t(sy)); }

// Copies the buffer's contents out, so records can be compared byte for byte and edited without
// touching the buffer.
std::vector<uint8_t> VehicleBytes(CBuffer& b) {
    uint8_t* d = nullptr;
    uint32_t n = 0;
    b.GetData(&d, &n);
    return {d, d + n};
}

// Graphic 9 (a car) has a door each side; graphic 3 has none.
constexpr int kCarGraphic = 9, kDoorless = 3;

// Adds vehicles, sprite definitions and an empty script to the street map. The fixture owns the
// vehicles, while tiles and junctions hold plain pointers to them, which decides the order of the
// teardown.
class VehicleTest : public StreetMapTest {
protected:
    // All cars of a test share this one record through m_pKind, so it has to outlive them.
    CVehicleKindRecord m_Kind;
    std::vector<std::unique_ptr<CVehicle>> m_Vehicles;

    // The base set-up comes first because the sprites and the script are put into its city.
    void SetUp() override {
        StreetMapTest::SetUp();
        LoadSprites(dq::defaultVehicleSprites());
        m_City->m_pVehicleScript = new CVehicleScript;
    }
    // Every vehicle leaves its tile before any is destroyed, and all are gone before the map is,
    // so no tile is left pointing at a freed vehicle.
    void TearDown() override {
        for (auto& v : m_Vehicles) v->RemoveFromTile();
        m_Vehicles.clear();
        StreetMapTest::TearDown();
    }
    void LoadSprites(const dq::VehicleSpritesData& data) {
        const std::vector<uint8_t> bytes = dq::vehicleSpritesBytes(data);
        CBuffer b;
        b.SetData(bytes.data(), uint32_t(bytes.size()));
        // The old definitions are freed first because tests call this a second time to swap the
        // sprite set.
        m_City->m_GraphicDefs.Free();
        ASSERT_EQ(m_City->m_GraphicDefs.ReadDefinitions(b), 1);
    }
    // Fills the city's existing script object straight from memory, with no file involved.
    void LoadScript(const dq::VehicleScriptData& data) {
        const std::vector<uint8_t> bytes = dq::vehicleScriptBytes(data);
        CBuffer b;
        b.SetData(bytes.data(), uint32_t(bytes.size()));
        ASSERT_EQ(m_City->m_pVehicleScript->Read(b), 1);
    }
    // The returned pointer stays valid as more cars are added: the vector may move its owning
    // pointers but not the vehicles. The graphic decides how many doors the car has. The car is on
    // no tile until the test places it.
    CVehicle* Car(int graphic = kCarGraphic) {
        m_Vehicles.push_back(std::make_unique<CVehicle>());
        CVehicle* v = m_Vehicles.back().get();
        v->m_Kind = 13;
        v->m_AnimSet = int16_t(graphic);
        v->m_pKind = &m_Kind;
        return v;
    }
    // The cast is unchecked, so the caller must name a street tile; the kind has to be tested
    // first where that is not known.
    CStreetTile* Street(int x, int y) { return static_cast<CStreetTile*>(m_City->GetTile(x, y)); }
};

TEST_F(VehicleTest, ANewVehicleStartsEmptyWithARandomGap) {
    GameRandomSeed(77);
    // Peeking shows the next draw without using it up, so this is the value the constructor is
    // about to draw.
    const int gap = GameRandomPeek() & 15;
    CVehicle v;
    EXPECT_EQ((v.m_Flags >> 3) & 15, uint32_t(gap));
    // 0x78 covers bits 3 to 6, where the gap of 0 to 15 is kept; every other flag must start
    // clear.
    EXPECT_EQ(v.m_Flags & ~0x78u, 0u);
    EXPECT_EQ(v.m_Junction, -1);
    EXPECT_EQ(v.m_Destination, CMapPos());
    EXPECT_EQ(v.m_NewDestination, CMapPos());
    EXPECT_EQ(v.m_ReservationQty, 12);
    EXPECT_EQ(v.m_pOrder, nullptr);
    EXPECT_EQ(v.m_DoorQty, 0);
    EXPECT_EQ(v.m_Route.m_Count, 0);
    for (const CCellReservation& r : v.m_Reservations) {
        // 255 in the X field together with a null tile marks an unused reservation.
        EXPECT_EQ(r.m_X, 255);
        EXPECT_EQ(r.m_pTile, nullptr);
    }
}

TEST_F(VehicleTest, PlaceParkedTakesAFreeKerbPlaceThatIsNotItsStartTile) {
    // (47, 40) is a free eastbound kerb place; the spiral looks elsewhere first.
    struct Case {
        const char* what;
        bool owned;
        bool forGood;
    };
    // Cars from earlier rounds stay parked until the teardown, so each round has to find another
    // free place.
    for (const Case& c : {Case{"not owned, draw 0", false, true}, Case{"not owned, other draw", false, false},
                          Case{"owned", true, false}}) {
        SCOPED_TRACE(c.what);
        CVehicle* v = Car();
        if (c.owned) v->m_Flags |= 4;
        // Seed so that the one draw of the placement is, or is not, a multiple of 7.
        uint32_t seed = 1;
        for (;; ++seed) {
            GameRandomSeed(seed);
            // The owned case also looks for a multiple of 7. That draw would set the bit on a car
            // that is not owned, so finding it clear shows that ownership prevents it.
            if ((GameRandomPeek() % 7 == 0) == (c.forGood || c.owned)) break;
        }
        // A known next id shows that one placement uses exactly one id, 500, and leaves 501.
        m_City->m_NextObjectId = 500;
        v->PlaceParked(VehiclePos(47, 40));
        const CMapPos at = v->m_Pos;
        EXPECT_FALSE(at.m_X == 47 && at.m_Y == 40) << "the start tile is never taken";
        CStreetTile* t = Street(at.m_X, at.m_Y);
        ASSERT_NE(t, nullptr);
        const LanePlace* lane = LaneOfPiece(t->m_Piece);
        ASSERT_NE(lane, nullptr);
        EXPECT_EQ(at.m_SubX, lane->placeX);
        EXPECT_EQ(at.m_SubY, lane->placeY);
        // Headings run from 0 to 15, so a lane's quarter 0 to 3 becomes 0, 4, 8 or 12.
        EXPECT_EQ(v->m_Heading, lane->quarter * 4);
        // The direction signs are kept in two bits each, X in bits 3 and 4 and Y in bits 5 and 6.
        // A sign of -1 masked with 3 is stored as 3.
        EXPECT_EQ(((v->m_Flags3 >> 3) & 3), uint32_t(lane->signX) & 3);
        EXPECT_EQ(((v->m_Flags3 >> 5) & 3), uint32_t(lane->signY) & 3);
        EXPECT_TRUE(t->m_Word & 0x80) << "the tile has a vehicle standing";
        EXPECT_EQ(v->m_pTile, t);
        EXPECT_EQ(v->m_Id, 500);
        EXPECT_EQ(m_City->m_NextObjectId, 501);
        ASSERT_EQ(v->m_DoorQty, 2);
        // Door frame 255 means shut; frame 0 is already the first picture of an opening door.
        EXPECT_EQ(v->GetDoorFrame(0), 255);
        EXPECT_EQ(v->GetDoorFrame(1), 255);
        ASSERT_NE(v->m_pOrder, nullptr);
        EXPECT_EQ(v->m_pOrder->m_Mode, 0);
        EXPECT_EQ(v->m_Destination, at);
        EXPECT_EQ(v->m_Speed, 4);
        EXPECT_EQ(v->m_TargetSpeed, m_Kind.m_TopSpeed);
        EXPECT_EQ(v->m_Junction, -1);
        // Bit 7 is the parked-for-good bit, expected only when the car is not owned and the draw
        // is a multiple of 7.
        EXPECT_EQ((v->m_Flags2 >> 7) & 1, c.forGood ? 1u : 0u);
    }
}

TEST_F(VehicleTest, WithoutAFreePlaceAVehicleStaysWhereItIs) {
    // Marks the street tiles as having a vehicle standing, which leaves the search nothing to
    // find. The kind is tested before Street casts the tile.
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 160; ++y)
            if (CMapTile* t = m_City->GetTile(x, y); t && t->GetKind() == kTileStreet) Street(x, y)->m_Word |= 0x80;
    CVehicle* fresh = Car();
    fresh->PlaceParked(VehiclePos(47, 40));
    EXPECT_EQ(fresh->m_Pos.m_X, -1) << "not placed off a street";
    EXPECT_NE(fresh->m_pOrder, nullptr) << "but ready to be placed later";

    CVehicle* parked = Car();
    // The car is put down directly because PlaceParked would find no place on this full map.
    parked->SetPosition(VehiclePos(47, 40, 48, 44));
    parked->m_Destination = VehiclePos(47, 40, 24, 24);
    parked->ParkNear(VehiclePos(99, 44));
    EXPECT_EQ(parked->m_Pos, VehiclePos(47, 40, 48, 44));
    EXPECT_EQ(parked->m_Destination, VehiclePos(47, 40, 24, 24));
    CMapPos spot;
    // Starting from 9 shows that a failed search still writes 0 to this output.
    int onRoute = 9;
    EXPECT_EQ(parked->FindParkingSpot(VehiclePos(99, 44), spot, onRoute, true), 0);
    EXPECT_EQ(onRoute, 0);
}

TEST_F(VehicleTest, ParkNearMovesToAKerbPlaceAndDrawsItsParkedBit) {
    CVehicle* v = Car();
    GameRandomSeed(4);
    v->PlaceParked(VehiclePos(47, 40));
    const CMapPos oldDest = v->m_Destination;
    // Sets both destination bits, 0x20 and 0x40, so that the check for 0xE0 covers them along with
    // the standing bit 0x80.
    Street(oldDest.m_X, oldDest.m_Y)->m_Word |= 0x60;
    // The drive state and flag 0x40 are set beforehand, so the checks below see them being
    // cleared.
    v->m_DriveState = 1;
    v->m_Flags2 |= 0x40;
    const int32_t oldId = v->m_Id;
    // This must be read right before the call: the low bit of the next draw becomes the parked
    // bit.
    const int bit = GameRandomPeek() & 1;
    v->ParkNear(VehiclePos(99, 44));
    EXPECT_EQ(Street(oldDest.m_X, oldDest.m_Y)->m_Word & 0xE0, 0u) << "the old place is given up";
    const CMapPos at = v->m_Pos;
    // The place found may lie up to 6 tiles from the one asked for, counted along both axes
    // together.
    EXPECT_LE(std::abs(at.m_X - 99) + std::abs(at.m_Y - 44), 6);
    const LanePlace* lane = LaneOfPiece(Street(at.m_X, at.m_Y)->m_Piece);
    // The destination uses the lane's parking offsets, while PlaceParked uses the place offsets
    // for both position and destination.
    EXPECT_EQ(v->m_Destination, VehiclePos(at.m_X, at.m_Y, lane->parkX, lane->parkY));
    EXPECT_NE(v->m_Id, oldId);
    EXPECT_EQ(v->m_DriveState, 0);
    EXPECT_EQ(v->m_Flags2 & 0x40, 0u);
    EXPECT_EQ((v->m_Flags2 >> 7) & 1, uint32_t(bit));
}

TEST_F(VehicleTest, ResetAtDestinationParksOnTheDestinationTile) {
    CVehicle* v = Car();
    v->PlaceParked(VehiclePos(47, 40));
    // Route, crates, heading offset and pending destination are all filled, so that each reset can
    // be seen.
    v->m_Route.AppendPullOut(VehiclePos(1, 1));
    v->m_Crates = 3;
    v->m_HeadingOffset = 2;
    v->m_NewDestination = VehiclePos(5, 5);
    v->m_Destination = VehiclePos(99, 42, 30, 30);  // southbound lane of block (19, 8)
    Street(99, 42)->m_Word |= 0x60;
    v->ResetAtDestination();
    EXPECT_EQ(v->m_Route.m_Count, 0);
    // Only the tile of the destination counts. Its offsets 30, 30 give way to the lane's own
    // place, 52, 48.
    EXPECT_EQ(v->m_Pos, VehiclePos(99, 42, 52, 48));
    EXPECT_EQ(v->m_Heading, 8) << "south";
    // The two destination bits are gone and only the standing bit is left.
    EXPECT_EQ(Street(99, 42)->m_Word & 0xE0, 0x80u);
    // The car has its top speed at once, unlike after PlaceParked, which starts it at 4.
    EXPECT_EQ(v->m_Speed, m_Kind.m_TopSpeed);
    EXPECT_EQ(v->m_Crates, 0);
    EXPECT_EQ(v->m_HeadingOffset, 0);
    EXPECT_EQ(v->m_NewDestination, CMapPos());
    EXPECT_EQ(v->m_DoorQty, 2);
}

TEST_F(VehicleTest, DestinationsTripsAndTheFirstStep) {
    CVehicle* v = Car();
    // The car is on no tile yet, so SendTo has to place it near the first position before sending
    // it to the second.
    v->SendTo(47, 40, 99, 42, true);
    ASSERT_NE(v->m_Pos.m_X, -1) << "placed near the start";
    ASSERT_NE(v->m_pOrder, nullptr);
    EXPECT_EQ(v->m_pOrder->m_Mode, 4);
    const CMapPos dest = v->m_Destination;
    EXPECT_LE(std::abs(dest.m_X - 99) + std::abs(dest.m_Y - 42), 6);
    // 0x40 marks a destination; 0x20 is added when the vehicle is owned, as the last car of this
    // test shows.
    EXPECT_EQ(Street(dest.m_X, dest.m_Y)->m_Word & 0x60, 0x40u) << "a destination, not an owned one";
    ASSERT_EQ(v->m_Route.m_Count, 1);
    EXPECT_EQ(v->m_Route.m_pHead->m_Kind, ROUTE_PARK);
    // The park step keeps the position asked for, while m_Destination is the kerb place found near
    // it.
    EXPECT_EQ(v->m_Route.m_pHead->m_Pos, VehiclePos(99, 42));
    EXPECT_EQ(v->m_Flags2 & 0x80, 0u);

    // A trip's destination is not changed: the hold is released and the destination reported.
    const int32_t freeSteps = CRouteStep::FreeCount();
    CMapPos asked = VehiclePos(10, 10);
    // The argument is passed by reference: a refused request overwrites it with the destination
    // that stays in force.
    v->SetDestination(asked);
    EXPECT_EQ(asked, dest);
    EXPECT_EQ(v->m_Destination, dest);
    EXPECT_EQ(v->m_Route.m_Count, 0);
    EXPECT_EQ(CRouteStep::FreeCount(), freeSteps + 1);

    // Any other order plans the way there at once: a kerb place near it, and a park step of
    // one tick that lets the vehicle pull out.
    v->m_pOrder->m_Mode = 0;
    CMapPos other = VehiclePos(12, 13);
    v->SetDestination(other);
    EXPECT_EQ(v->m_NewDestination, CMapPos());
    EXPECT_EQ(other, VehiclePos(12, 13));
    EXPECT_LE(std::abs(v->m_Destination.m_X - 12) + std::abs(v->m_Destination.m_Y - 13), 6);
    EXPECT_EQ(Street(v->m_Destination.m_X, v->m_Destination.m_Y)->m_Word & 0x60, 0x40u);
    ASSERT_EQ(v->m_Route.m_Count, 1);
    EXPECT_EQ(v->m_Route.m_pHead->m_Kind, ROUTE_PARK);
    EXPECT_EQ(v->m_Route.m_pHead->m_ValueA, 1);
    EXPECT_EQ(v->m_Route.m_pHead->m_ValueB, 1);

    CVehicle* owned = Car();
    // Flag 4 makes the vehicle owned, and its destination then carries both bits. With false as
    // the last argument no park step is added.
    owned->m_Flags |= 4;
    owned->SendTo(47, 40, 149, 42, false);
    EXPECT_EQ(Street(owned->m_Destination.m_X, owned->m_Destination.m_Y)->m_Word & 0x60, 0x60u);
    EXPECT_EQ(owned->m_Route.m_Count, 0);
}

TEST_F(VehicleTest, DoorsOpenCloseAndArePickedByTheSideTheyFace) {
    CVehicle* bare = Car(kDoorless);
    bare->PlaceParked(VehiclePos(47, 40));
    EXPECT_EQ(bare->GetDoorQty(), 0);
    // A vehicle without doors counts as open for every index, even a negative one.
    for (int n : {-1, 0, 3}) EXPECT_EQ(bare->IsDoorOpen(n), 1);
    // A cursor beyond the doors must be brought back to 0 by the pick.
    bare->m_DoorCursor = 5;
    EXPECT_EQ(bare->PickDoorTowards(VehiclePos(0, 0)), 0);
    EXPECT_EQ(bare->m_DoorCursor, 0);

    CVehicle* v = Car();
    v->PlaceParked(VehiclePos(47, 40));
    // 92 is four sub-units from the tile's east edge, so a door offset of 6 has to cross it.
    v->SetPosition(VehiclePos(45, 42, 92, 48));
    v->m_Heading = 0;  // north
    v->m_Anim = 0;
    ASSERT_EQ(v->GetDoorQty(), 2);
    EXPECT_EQ(v->IsDoorOpen(0), 0);
    v->OpenDoor(0);
    // The first tick goes from shut, 255, to frame 0. Frame 2 is the last, and further ticks stay
    // there.
    const int expected[] = {0, 1, 2, 2};
    for (int f : expected) {
        v->AnimateDoors();
        EXPECT_EQ(v->GetDoorFrame(0), f);
    }
    EXPECT_EQ(v->IsDoorOpen(0), 1);
    EXPECT_EQ(v->GetDoorFrame(1), 255) << "the other door stays shut";
    v->CloseAllDoors();
    // Closing runs back from frame 2 over 1 and 0 to 255, and then stays shut.
    for (int f : {1, 0, 255, 255}) {
        v->AnimateDoors();
        EXPECT_EQ(v->GetDoorFrame(0), f);
    }
    v->OpenDoor(7);  // ignored
    EXPECT_EQ(v->GetDoorFrame(7), 255);

    // Heading north, the right-hand door (0) faces east and sits 6 sub-units east: 92 + 6
    // carries into the next tile.
    EXPECT_EQ(v->GetDoorPosition(0), VehiclePos(46, 42, 2, 48));
    EXPECT_EQ(v->GetDoorPosition(1), VehiclePos(45, 42, 86, 48));
    // An index without a door gives the vehicle's own position.
    EXPECT_EQ(v->GetDoorPosition(9), v->m_Pos);
    v->m_DoorCursor = 0;
    EXPECT_EQ(v->PickDoorTowards(VehiclePos(60, 42)), 0);
    // The cursor is left one past the door that was picked, so the next search starts there.
    EXPECT_EQ(v->m_DoorCursor, 1);
    EXPECT_EQ(v->PickDoorTowards(VehiclePos(60, 42)), 0) << "the cursor moves past door 1, which faces west";
    // The cursor is at door 1 again, which faces west and so is taken at once.
    EXPECT_EQ(v->PickDoorTowards(VehiclePos(30, 42)), 1);
    // Heading east the doors face north and south: a place to the south takes the right door.
    v->m_Heading = 4;
    v->m_Anim = 4;
    // Y grows to the south, so row 50 lies south of the car on row 42.
    EXPECT_EQ(v->PickDoorTowards(VehiclePos(45, 50)), 0);
    EXPECT_EQ(v->PickDoorTowards(VehiclePos(45, 30)), 1);

    // Doors straight ahead match no side: the cursor moves on by one and is returned.
    dq::VehicleSpritesData data = dq::defaultVehicleSprites();
    data.graphics[kCarGraphic].seats = {dq::turningSeat(16, 0, 10, 3), dq::turningSeat(16, 0, -10, 3)};
    LoadSprites(data);
    // From 1 the cursor steps past the last door and wraps to 0, which is both the result and the
    // new cursor.
    v->m_DoorCursor = 1;
    EXPECT_EQ(v->PickDoorTowards(VehiclePos(45, 50)), 0);
    EXPECT_EQ(v->m_DoorCursor, 0);
}

TEST_F(VehicleTest, ScriptManoeuvresFireTheirOperationsByDistance) {
    dq::VehicleScriptData script;
    dq::ScriptManoeuvreData m;
    // Trigger 30 = the length fires at once; the two at 10 fire in file order; 0 at the end.
    m.steps.push_back({2, 30, {{0, 3, 30}, {0, 1, 10}, {0, 2, 10}, {5, 9, 0}}});
    m.steps.push_back({-1, 0, {{7, 1, 0}}});
    script.manoeuvres = {m, dq::ScriptManoeuvreData{}};
    LoadScript(script);
    CVehicle* v = Car();
    v->m_Heading = 15;
    ASSERT_EQ(v->StartManoeuvre(0), 1);
    // 15 + 2 = 17, which is 1 on the circle of 16 headings.
    EXPECT_EQ(v->m_Heading, 1) << "the heading change wraps";
    EXPECT_EQ(v->m_Speed, 3);
    EXPECT_EQ(v->m_Flags & 2, 2u);
    // An operation fires once the length left is no more than its trigger. Here 30 - 15 leaves 15,
    // still above 10, so nothing happens.
    EXPECT_EQ(v->AdvanceManoeuvre(15), 1);
    EXPECT_EQ(v->m_Speed, 3);
    // 10 is left now, so both operations at 10 fire: the speed is set to 1, then to 2.
    EXPECT_EQ(v->AdvanceManoeuvre(5), 1);
    EXPECT_EQ(v->m_Speed, 2) << "equal triggers in file order";
    EXPECT_EQ(v->m_Wait, 0);
    // The length runs out and the wait is set to 9. The second step then starts, fires its
    // operation and ends within the same call.
    EXPECT_EQ(v->AdvanceManoeuvre(10), 0) << "the last step has no length";
    EXPECT_EQ(v->m_Wait, 9);
    EXPECT_EQ(v->m_Heading, 1) << "-1 on the second step, +1 by its operation";
    EXPECT_EQ(v->m_Flags & 2, 0u);

    EXPECT_EQ(v->StartManoeuvre(1), 0) << "no steps: ends at once";
    // Only manoeuvres 0 and 1 exist, so 2 is the first index past the end.
    EXPECT_EQ(v->StartManoeuvre(2), 0) << "beyond the script's count: ends at once";
    EXPECT_EQ(v->m_Flags & 2, 0u);
}

TEST_F(VehicleTest, ScriptOperationsByCode) {
    CVehicle* v = Car();
    struct Case {
        uint8_t speed;
        int op, arg;
        int wantSpeed;
    };
    // Code 1 adds to the speed within limits: 1 - 1 leaves 1 and 5 + 3 leaves 5, but 2 + 1 gives
    // 3. Code 0 sets the speed outright.
    const Case speeds[] = {{1, 1, -1, 1}, {5, 1, 3, 5}, {2, 1, 1, 3}, {3, 0, 9, 9}};
    for (const Case& c : speeds) {
        v->m_Speed = c.speed;
        // The argument is passed as a byte, so -1 arrives as 255 and has to be read as signed.
        v->ApplyScriptOp(uint8_t(c.op), uint8_t(c.arg));
        EXPECT_EQ(v->m_Speed, c.wantSpeed) << c.speed << " op " << c.op << " " << c.arg;
    }
    v->m_HeadingOffset = 15;
    v->ApplyScriptOp(3, 2);
    // Code 3 adds to the offset on the same circle of 16: 15 + 2 gives 1. Code 2 below replaces
    // it.
    EXPECT_EQ(v->m_HeadingOffset, 1);
    v->ApplyScriptOp(2, 14);
    EXPECT_EQ(v->m_HeadingOffset, 14);
    v->m_Heading = 0;
    v->ApplyScriptOp(7, 4);
    EXPECT_EQ(v->m_Heading, 4);
    EXPECT_EQ(v->m_StepX, 65536);
    EXPECT_EQ(v->m_SignX, 1) << "the motion follows the new heading";
    // Codes 4, 6 and 8 and above change nothing.
    for (int op : {4, 6, 8, 9, 200, 255}) {
        CBuffer before, after;
        v->Save(before);
        v->ApplyScriptOp(uint8_t(op), 3);
        v->Save(after);
        // Comparing whole saved records catches a change in any saved field, not just in the speed
        // or heading.
        EXPECT_EQ(VehicleBytes(before), VehicleBytes(after)) << op;
    }
}

TEST_F(VehicleTest, TheSavedRecordIsPackedBitForBitAndComesBackWhole) {
    GameRandomSeed(9);
    CVehicle* v = Car();
    v->PlaceParked(VehiclePos(47, 40));
    // The fields get distinct, partly filled values, so a field packed into the wrong bits shows
    // up in the bytes checked below.
    v->m_Flags = 1 | 4 | (11u << 3) | 0x80;
    v->m_Flags2 = 0x15 | 0x40;
    v->m_Flags3 = 1 | 4 | (3u << 3) | (1u << 5);
    v->m_JunctionFlags = 2 | (3 << 2) | (1 << 4) | 0x40;
    // The highest index a junction may have, as there are 1,353 slots.
    v->m_Junction = 1352;
    v->m_Manoeuvre = -2;
    v->m_StepLeft = 77;
    // The word holds a low byte, a flag at 0x100, the turn code 2 in bits 9 and 10, and 0x15 in
    // bits 11 to 15.
    v->m_Reservations[0] = CCellReservation{47, 40, 0x5 | (2u << 9) | 0x100 | (0x15u << 11), Street(47, 40)};
    v->m_pOrder->m_Mode = 2;
    v->m_pOrder->m_Destination = VehiclePos(3, 4, 5, 6);
    v->m_pOrder->m_Packed = 0x1234;
    v->m_Route.AppendParking(VehiclePos(60, 40, 72, 24), 1, 9, VehiclePos(60, 41));
    v->OpenDoor(1);
    v->AnimateDoors();
    // Set only to show that it is missing after the load.
    v->m_NewDestination = VehiclePos(8, 8);

    CBuffer b;
    ASSERT_EQ(v->Save(b), 1);
    const std::vector<uint8_t> bytes = VehicleBytes(b);
    // 13 map-object bytes, nine movement bytes, then the packed flags.
    EXPECT_EQ(bytes[13 + 9], 0x80 | 0x20 | (11 << 1) | 1);
    EXPECT_EQ(bytes[13 + 9 + 1 + 6 + 1], (0x15 << 2) | 0x02);
    // The offsets build on each other, so a field that changes size moves all later ones. The
    // reservations start at 63 and take 12 x 4 = 48 bytes.
    const size_t reservations = 13 + 9 + 1 + 6 + 1 + 1 + 32;
    EXPECT_EQ(bytes[reservations], 47);
    EXPECT_EQ(bytes[reservations + 2], 0x05);
    // The second half of the word is rearranged: 0x100 becomes the lowest bit, and 0x15 sits just
    // above it.
    EXPECT_EQ(bytes[reservations + 3], (2 << 6) | (0x15 << 1) | 1) << "the turn code in the two top bits";
    const size_t doors = reservations + 48 + 4;
    EXPECT_EQ(bytes[doors], 2);
    EXPECT_EQ(bytes[doors + 2], 0) << "door 1 opened one frame";
    const size_t order = doors + 1 + 2 + 2 + 1 + 6;
    // One byte says that an order follows; its mode comes next.
    EXPECT_EQ(bytes[order], 1);
    EXPECT_EQ(bytes[order + 1], 2);
    const size_t junction = order + 1 + 9;
    // The two-bit fields are stored in reverse order: the lowest pair of the flags ends up in the
    // highest bits of the byte.
    EXPECT_EQ(bytes[junction], (2 << 6) | (3 << 4) | (1 << 2) | 0x02);
    EXPECT_EQ(bytes[junction + 1], 12);
    // The parking route has three steps of 15 bytes, which brings the record to 189 bytes.
    EXPECT_EQ(bytes.size(), junction + 2 + 4 + 3 * 15 + 1);
    EXPECT_EQ(bytes.back(), 0x80 | 0x20 | (3 << 3) | (1 << 1));

    // The buffer has to be wound back, since saving left it at the end.
    b.Seek(0);
    CVehicle* back = Car();
    ASSERT_EQ(back->Load(b), 1);
    CBuffer again;
    back->Save(again);
    EXPECT_EQ(VehicleBytes(again), bytes) << "everything saved comes back";
    EXPECT_EQ(back->m_Reservations[0].m_Bits, 0x5u | (2u << 9) | 0x100 | (0x15u << 11)) << "the turn code too";
    // A pointer cannot be saved, so the tile is found again from the stored 47, 40.
    EXPECT_EQ(back->m_Reservations[0].m_pTile, Street(47, 40));
    EXPECT_EQ(back->m_pTile, Street(v->m_Pos.m_X, v->m_Pos.m_Y));
    EXPECT_EQ(back->m_NewDestination, CMapPos()) << "not saved";
    EXPECT_EQ(back->m_pOrder->m_Packed, 0x1234u);
    EXPECT_EQ(back->m_Route.m_Count, 3);

    // Every shortened record fails.
    for (size_t n = 0; n < bytes.size(); n += 7) {
        CBuffer cut;
        cut.SetData(bytes.data(), uint32_t(n));
        CVehicle* c = Car();
        EXPECT_EQ(c->Load(cut), 0) << n;
    }
}

TEST_F(VehicleTest, LoadingRefusesWhatTheGameCannotHold) {
    CVehicle* v = Car();
    v->PlaceParked(VehiclePos(47, 40));
    CBuffer b;
    v->Save(b);
    std::vector<uint8_t> bytes = VehicleBytes(b);
    // The index follows the twelve reservations as a four-byte number, lowest byte first.
    const size_t junction = 13 + 9 + 1 + 6 + 1 + 1 + 32 + 48;

    // A junction index past the 1,353 slots.
    std::vector<uint8_t> badJunction = bytes;
    // 0x0549 is 5 x 256 + 73 = 1353, one past the last slot.
    badJunction[junction] = 0x49;
    badJunction[junction + 1] = 0x05;  // 1353
    CBuffer in;
    in.SetData(badJunction.data(), uint32_t(badJunction.size()));
    CVehicle* a = Car();
    EXPECT_EQ(a->Load(in), 0);
    // Even after a refused load the bad index must not stay in the vehicle.
    EXPECT_EQ(a->m_Junction, -1);

    // A sprite set with one door for the car: the record's two doors load as one, and the
    // rest of the record still reads in place.
    dq::VehicleSpritesData data = dq::defaultVehicleSprites();
    data.graphics[kCarGraphic].seats.resize(1);
    LoadSprites(data);
    CBuffer in2;
    in2.SetData(bytes.data(), uint32_t(bytes.size()));
    CVehicle* c = Car();
    ASSERT_EQ(c->Load(in2), 1);
    EXPECT_EQ(c->m_DoorQty, 1);
    EXPECT_EQ(c->m_Destination, v->m_Destination);
    // The reservation count is stored after the door frames. Reading 12 shows that the second
    // door's frame was consumed although the door was dropped.
    EXPECT_EQ(c->m_ReservationQty, 12);
}

TEST_F(VehicleTest, ReferencesFindPassengersAndNeighboursByTheirIds) {
    CVehicle* v = Car();
    CVehicle* ahead = Car();
    ahead->m_Id = 4001;
    CVehicle* behind = Car();
    behind->m_Id = 4002;
    CPerson rider;
    rider.m_Id = 4003;
    CPerson gone;
    gone.m_Id = 4004;
    // Registering makes an object findable by its id. The second person is left out on purpose, so
    // that one id leads nowhere.
    RegisterObject(*m_City, ahead);
    RegisterObject(*m_City, behind);
    RegisterObject(*m_City, &rider);
    v->m_Passengers.AddUnique(&rider);
    v->m_Passengers.AddUnique(&gone);
    v->m_pQueueNext = behind;
    v->m_pLeader = ahead;
    CBuffer b;
    ASSERT_EQ(v->SaveRefs(b), 1);
    // Both passengers are written, since saving does not look the ids up; the unknown one is
    // dropped on loading.
    EXPECT_EQ(b.GetSize(), 4u + 8 + 8 + 4 + 8);
    b.Seek(0);
    CVehicle* back = Car();
    ASSERT_EQ(back->LoadRefs(b), 1);
    ASSERT_EQ(back->m_Passengers.m_Count, 1) << "an id naming nobody is left out";
    EXPECT_EQ(back->m_Passengers.m_Head->m_Element, &rider);
    EXPECT_EQ(back->m_pQueueNext, behind);
    EXPECT_EQ(back->m_pQueuePrev, nullptr);
    EXPECT_EQ(back->m_pLeader, ahead);
    // The two people live on this function's stack, while the city and the vehicles last until the
    // teardown. The registration and both passenger lists must let go of them before the function
    // returns.
    UnregisterObject(*m_City, ahead);
    UnregisterObject(*m_City, behind);
    UnregisterObject(*m_City, &rider);
    v->m_Passengers.RemoveAll();
    back->m_Passengers.RemoveAll();
}

TEST_F(VehicleTest, LeavingAJunctionTileLeavesItsQueue) {
    CVehicle* v = Car();
    v->PlaceParked(VehiclePos(47, 40));
    CJunction* j = new CJunction;
    j->SetType(0, 0, 7);
    m_City->m_Junctions[5] = j;
    // Bit 0x10 makes this a junction tile, which is what SetPosition goes by when deciding whether
    // to leave the queue.
    Street(48, 40)->m_Word |= 0x10;
    v->SetPosition(VehiclePos(48, 40, 48, 44));
    // The index is set once the car is on the junction tile, since moving to a tile without the
    // bit clears it.
    v->m_Junction = 5;
    ASSERT_EQ(j->Enter(v), 1);
    // A move within the junction's tiles must keep the place in the queue.
    v->SetPosition(VehiclePos(48, 40, 60, 44));
    EXPECT_EQ(j->m_pHead, v) << "still on a junction tile";
    v->SetPosition(VehiclePos(47, 40, 48, 44));
    EXPECT_EQ(j->m_pHead, nullptr);
    EXPECT_EQ(v->m_Junction, -1);
    // A stale index beyond the table is dropped, not used.
    v->m_Junction = 5000;
    v->m_JunctionFlags |= 0x80;
    v->SetPosition(VehiclePos(46, 40, 48, 44));
    EXPECT_EQ(v->m_Junction, -1);
}

}  // namespace
