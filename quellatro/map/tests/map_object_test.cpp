// Map objects: placement on tile chains, removal, the 13-byte record, listeners.
#include <gtest/gtest.h>

#include "map/map_object.h"
#include "map/stream_io.h"
#include "map_fixture.h"

namespace {

// Checks how a map object enters and leaves the object chains of tiles, how its fields are laid
// out in the save record, and how a listener is told of events. An object carries its own link,
// m_pNext, so it can stand in one chain at a time; SetPosition, Load and LoadWorld must therefore
// take it off the old tile before it joins the new one. RemoveFromWorld goes on to queue the
// object for deletion. The tests without a map show what remains when there are no tiles:
// positions and records still work, but nothing is queued.
class MapObjectTest : public MapTest {};

TEST_F(MapObjectTest, SetPositionMovesBetweenTileChains) {
    MakeMap();
    CMapObject* o = Make<CMapObject>();
    CMapObject* other = Make<CMapObject>();
    CMapTile* a = m_City->GetTile(10, 10);
    CMapTile* b = m_City->GetTile(11, 10);

    // The result is 1 only when the object ends up on a tile.
    EXPECT_EQ(o->SetPosition(At(10, 10)), 1);
    EXPECT_EQ(a->m_pObjects, o);

    EXPECT_EQ(o->SetPosition(At(11, 10, 5, 6)), 1);
    EXPECT_EQ(a->m_pObjects, nullptr);
    EXPECT_EQ(b->m_pObjects, o);

    // Onto the same tile again: taken off and put back at the head of the chain.
    other->SetPosition(At(11, 10));
    EXPECT_EQ(b->m_pObjects, other);
    EXPECT_EQ(o->SetPosition(At(11, 10)), 1);
    EXPECT_EQ(b->m_pObjects, o);
    EXPECT_EQ(o->m_pNext, other);

    // To the unset position: off the tile, the position stored, result 0.
    EXPECT_EQ(o->SetPosition(CMapPos{}), 0);
    EXPECT_EQ(b->m_pObjects, other);
    EXPECT_EQ(o->m_Pos, CMapPos{});
    // Off the map: stored all the same.
    EXPECT_EQ(o->SetPosition(At(200, 3)), 0);
    EXPECT_EQ(o->m_Pos.m_X, 200);
}

TEST_F(MapObjectTest, RecordIsThirteenBytesInOrder) {
    CMapObject o;
    o.m_Anim = 1;
    o.m_Anim2 = 2;
    o.m_Frame = 3;
    o.m_AnimSet = -2;
    o.m_Variant = 5;
    o.m_Kind = 6;
    // Numbers are written low byte first: 0x0102 gives 02 01, -1 gives FF FF, and the animation
    // set -2 gives FE FF.
    o.m_Pos = At(0x0102, -1, 7, 95);
    CBuffer s;
    ASSERT_EQ(o.Save(s), 1);
    const std::vector<uint8_t> expect = {1, 2, 3, 0xFE, 0xFF, 5, 6, 0x02, 0x01, 0xFF, 0xFF, 7, 95};
    EXPECT_EQ(BytesOf(s), expect);

    CMapObject unset;
    CBuffer u;
    // A fresh object has the unset position: byte 7, the low byte of x, is FF. Byte 11 is the
    // place across the tile, 48, which is the middle of 96.
    unset.SaveWorld(u);
    ASSERT_EQ(u.GetSize(), 13u);
    EXPECT_EQ(BytesOf(u)[7], 0xFF);
    EXPECT_EQ(BytesOf(u)[11], 48);
    EXPECT_EQ(unset.m_Kind, 3);

    CMapObject back;
    s.Seek(0);
    // Reads with LoadWorld what Save wrote, so the two pairs share one layout.
    ASSERT_EQ(back.LoadWorld(s), 1);
    EXPECT_EQ(back.m_AnimSet, -2);
    EXPECT_EQ(back.m_Pos, o.m_Pos);
    EXPECT_EQ(back.m_Kind, 6);

    CBuffer shortRecord;
    SetBytes(shortRecord, Cut(BytesOf(s)));
    CMapObject failed;
    EXPECT_EQ(failed.Load(shortRecord), 0);
}

TEST_F(MapObjectTest, LoadEntersTileExceptForPlainCitizens) {
    MakeMap();
    // Kind 15 loads successfully but stays off the chain; kind 3 is entered at once.
    for (uint8_t kind : {uint8_t(3), uint8_t(15)}) {
        CMapObject proto;
        proto.m_Kind = kind;
        proto.m_Pos = At(20, 21);
        CBuffer s;
        proto.Save(s);
        s.Seek(0);
        CMapObject* o = Make<CMapObject>();
        EXPECT_EQ(o->Load(s), 1);
        CMapTile* t = m_City->GetTile(20, 21);
        EXPECT_EQ(t->m_pObjects == o, kind != 15) << int(kind);
        // Empties the tile before the next kind is tried; for kind 15 there is nothing to take
        // off.
        t->RemoveObject(o);
    }
}

TEST_F(MapObjectTest, LoadInPlaceLeavesTheTileItStoodOn) {
    MakeMap();
    CMapObject proto;
    proto.m_Kind = 9;
    proto.m_Pos = At(20, 21);
    CBuffer s;
    proto.Save(s);
    CMapTile* from = m_City->GetTile(10, 10);
    CMapTile* to = m_City->GetTile(20, 21);
    for (bool world : {false, true}) {
        CMapObject* ground = Make<CMapObject>();
        CMapObject* o = Make<CMapObject>();
        ground->SetPosition(At(10, 10));
        o->SetPosition(At(10, 10));
        // `o` stands at the head with `ground` behind it. If loading only overwrote the position,
        // `o` would stay in the old chain, or drag `ground` along to the new tile.
        ASSERT_EQ(o->m_pNext, ground);
        // Both passes read the same record, first through Load, then through LoadWorld.
        s.Seek(0);
        EXPECT_EQ(world ? o->LoadWorld(s) : o->Load(s), 1);
        // The ground object stays on its tile; the loaded one stands alone on its new one.
        EXPECT_EQ(from->m_pObjects, ground) << world;
        EXPECT_EQ(to->m_pObjects, o) << world;
        EXPECT_EQ(o->m_pNext, nullptr) << world;
        to->RemoveObject(o);
        from->RemoveObject(ground);
    }
}

TEST_F(MapObjectTest, RemoveFromWorldQueuesOnlyWithAMap) {
    CMapObject* o = Make<CMapObject>();
    o->RemoveFromWorld();
    EXPECT_EQ(m_City->m_DeleteQueue.m_Count, 0);
    EXPECT_EQ(o->RemoveFromTile(), 0);

    MakeMap();
    o->SetPosition(At(3, 4));
    CMapTile* t = m_City->GetTile(3, 4);
    o->RemoveFromWorld();
    // The second call must not queue the object again, or it would be due for deletion twice.
    o->RemoveFromWorld();
    EXPECT_EQ(t->m_pObjects, nullptr);
    EXPECT_EQ(m_City->m_DeleteQueue.m_Count, 1);

    CMapObject* occ = Make<CMapObject>();
    occ->m_Pos = At(3, 4);
    // Occupants have a chain of their own; RemoveFromTile has to look there too, as this object is
    // not among the tile's objects.
    t->AddOccupant(occ);
    EXPECT_EQ(occ->RemoveFromTile(), 1);
    EXPECT_EQ(t->m_pOccupants, nullptr);
}

TEST(MapObject, IsGangMemberForKinds26To31) {
    CMapObject o;
    // 25 and 32 lie just outside the range, 26 and 31 are its ends.
    for (int k : {25, 26, 28, 31, 32}) {
        o.m_Kind = static_cast<uint8_t>(k);
        EXPECT_EQ(o.IsGangMember(), k >= 26 && k <= 31) << k;
    }
}

TEST(MapObject, AssignCopiesAllButTheLink) {
    CMapObject a, b, next;
    a.m_Kind = 2;
    a.m_AnimSet = 9;
    a.m_Variant = 4;
    // A copied link would make `b` look like part of a chain that does not hold it.
    a.m_pNext = &next;
    b.Assign(a);
    EXPECT_EQ(b.m_Kind, 2);
    EXPECT_EQ(b.m_AnimSet, 9);
    EXPECT_EQ(b.m_Variant, 4);
    EXPECT_EQ(b.m_pNext, nullptr);
}

// Records the last event and counts the calls. Notify returns 0 so that the sender's result can be
// told apart from the receiver's.
class Receiver : public CListener {
public:
    int32_t Notify(int32_t event, void* object, int32_t value) override {
        m_Event = event;
        m_Object = object;
        m_Value = value;
        ++m_Calls;
        return 0;
    }
    int32_t m_Event = 0, m_Value = 0;
    void* m_Object = nullptr;
    int m_Calls = 0;
};

TEST(Listener, NotifyPassesOnAndReportsAListener) {
    CListener sender;
    Receiver r;
    EXPECT_EQ(sender.NotifyListener(1, nullptr, 2), 0);
    EXPECT_EQ(sender.SetListener(&r), 1);
    int x = 0;
    EXPECT_EQ(sender.NotifyListener(7, &x, -3), 1);  // even though Notify returned 0
    EXPECT_EQ(r.m_Calls, 1);
    EXPECT_EQ(r.m_Event, 7);
    EXPECT_EQ(r.m_Object, &x);
    EXPECT_EQ(r.m_Value, -3);
    EXPECT_EQ(sender.Dispatch(1, nullptr, 0), 1);
    // `r` has no listener of its own and its Notify returns 0, unlike the sender above.
    EXPECT_EQ(r.Dispatch(1, nullptr, 0), 0);
}

}  // namespace
