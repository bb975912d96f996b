// The sprite blitter and the shadows: the reference point of each kind of map object in both
// views, people put together from their parts and looks, the markers over gang members and
// the drawing order of a truck's details, doors and body.
#include <gtest/gtest.h>

#include "map/people.h"
#include "map/spreading_effect.h"
#include "map/tile_effect.h"
#include "movement/vehicle.h"
#include "mapview/tests/blit_fixture.h"
#include "people/task.h"

namespace {

// Fixture for tests that draw one object and then look for it by colour; the place of the pixel
// shows where the reference point fell. Tests call Clip before a draw, because a pixel left from
// the draw before would still be found.
class Sprites : public blit::BlitCity {
protected:
    void SetUp() override {
        BlitCity::SetUp();
        LoadVehicleSet();
    }
    // The pixel of a colour; (-1, -1) when none.
    std::pair<int, int> Find(uint8_t colour) const {
        // Goes row by row from the top, so among several pixels of a colour the topmost one wins,
        // then the leftmost.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                if (Pixel(x, y) == colour) return {x, y};
        return {-1, -1};
    }
    // The default (48, 48) has the difference 0 and puts an object at the same x in both views; a
    // test that must tell the two axes apart passes unequal values.
    static void At(CMapObject& o, int tx, int ty, int sx = 48, int sy = 48) {
        o.m_Pos.m_X = int16_t(tx), o.m_Pos.m_Y = int16_t(ty);
        o.m_Pos.m_SubX = uint8_t(sx), o.m_Pos.m_SubY = uint8_t(sy);
    }
};

TEST_F(Sprites, EachKindIsDrawnAtItsReferencePointInBothViews) {
    struct Case {
        int kind, graphic, normalY, turnedY, dx;
    };
    // Column 4, row 6, sub-position (48, 48): x = 224 in both views; y = 128 (normal) or 256
    // (turned) plus the kind's offset.
    const Case cases[] = {
        {1, 3, 32, -96, 22},   {2, 3, 25, -103, 0},  {3, 31, 45, -87, 0},       {5, 3, 5, -105, 0},
        {7, 3, 53, -72, 0},    {8, 3, 52, -74, 0},   {9, 3, 50 - 123, -75 - 123, 0}, {10, 3, 56 - 123, -72 - 123, 0},
        {12, 3, 47, -79, 0},   {13, 3, 47, -79, 0},  {14, 3, 53, -72, 0},
    };
    // Kind 1 gives (246, 160) in the normal view on row 10, from 224 + 22 and 128 + 32, and (246,
    // 144) in the turned view on the odd row 11, from 256 - 96 - 16. The 16 comes from the map row
    // alone; the screen row passed stays 6.
    for (const Case& c : cases)
        for (int turned : {0, 1})
            for (int odd : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "kind " << c.kind << " turned " << turned << " odd " << odd);
                Clip(640, 480);
                CMapObject o;
                o.m_Kind = uint8_t(c.kind);
                o.m_AnimSet = int16_t(c.graphic);
                At(o, 10, 10 + odd);
                m_City->DrawObjectSprite(&o, 4, 6, 10, 10 + odd, 0, 0, turned);
                const auto at = Find(uint8_t(10 + c.graphic));
                EXPECT_EQ(at.first, 224 + c.dx);
                EXPECT_EQ(at.second, (turned ? 256 + c.turnedY : 128 + c.normalY) - 16 * odd);
            }
    // A spreading effect is lifted by its height, the view's sub-offsets move every picture.
    Clip(640, 480);
    CSpreadingEffect fire;
    fire.m_AnimSet = 3;
    fire.m_Height = 7;
    At(fire, 10, 10, 60, 40);
    m_City->DrawObjectSprite(&fire, 4, 6, 10, 10, 5, 3, 0);
    // x takes the sum of the sub-position, y half its difference: 128 + 100 - 5 = 223 and 128 - 10
    // + 5 - 7 - 3 = 113. The + 5 is the offset of kind 5 in the table; 7 is the height and 3 the
    // view's offset.
    EXPECT_EQ(Find(13), std::make_pair(128 + 100 - 5, 128 + (40 - 60) / 2 + 5 - 7 - 3));
}

TEST_F(Sprites, ATileEffectShowsItsFrameOfTheDamageListMovedByItsOffsets) {
    CSpriteImageList list;
    list.m_Images.push_back(Dot(90));
    list.m_Images.push_back(Dot(91));
    m_City->m_MapGraphics.m_DamageSpriteLists.push_back(std::move(list));
    CTileEffect e;
    e.m_AnimSet = 0;
    e.m_Frame = 1;
    e.m_XOffset = 6;
    e.m_YOffset = 30;
    At(e, 10, 10);
    m_City->DrawObjectSprite(&e, 4, 6, 10, 10, 0, 0, 0);
    // The x offset counts to the right and the y offset upwards: 224 + 6 = 230 and 128 + 25 - 30 =
    // 123.
    EXPECT_EQ(Find(91), std::make_pair(230, 128 + 25 - 30));
    // A frame beyond the list draws nothing.
    Clip(640, 480);
    e.m_Frame = 2;
    m_City->DrawObjectSprite(&e, 4, 6, 10, 10, 0, 0, 0);
    EXPECT_EQ(Find(91).first, -1);
}

TEST_F(Sprites, ShadowsFollowTheKindAndTheView) {
    auto bank = std::make_unique<CSpriteImage>(Dot(77));
    // The bank takes ownership. Colour 77 keeps a person's shadow apart from the 10 + graphic
    // colours looked for below.
    m_City->m_SpriteBank.m_pShadow = std::move(bank);
    struct Case {
        int kind, graphic, normalY, turnedY, dx;
    };
    // Column 4, row 6, sub (48, 48): x = 224, y = 192 + offset; the vehicle set's variant 1.
    const Case cases[] = {{1, 3, -32, -32, 22}, {2, 3, -39, -39, 0}, {3, 31, -19, -23, 0}, {13, 3, -11, -8, 0}};
    for (const Case& c : cases)
        for (int turned : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "kind " << c.kind << " turned " << turned);
            Clip(640, 480);
            CMapObject o;
            o.m_Kind = uint8_t(c.kind);
            o.m_AnimSet = int16_t(c.graphic);
            At(o, 10, 11);
            m_City->DrawShadow(&o, 4, 6, 0, 0, turned);
            // Row 11 is odd, hence the fixed - 16: kind 3 gives y = 192 - 19 - 16 = 157, turned
            // 153.
            EXPECT_EQ(Find(uint8_t(10 + c.graphic)), std::make_pair(224 + c.dx, 192 + (turned ? c.turnedY : c.normalY) - 16));
        }
    // A spreading effect has no shadow; a person has the bank's.
    Clip(640, 480);
    // A plain map object will do, because the kind decides: the same graphic 3 does give kinds 1,
    // 2 and 13 a shadow.
    CMapObject fire;
    fire.m_Kind = 5;
    fire.m_AnimSet = 3;
    m_City->DrawShadow(&fire, 4, 6, 0, 0, 0);
    EXPECT_EQ(Find(13).first, -1);
    for (int turned : {0, 1}) {
        Clip(640, 480);
        CGangster person;
        At(person, 10, 10, 30, 50);
        m_City->DrawShadow(&person, 4, 6, 0, 0, turned);
        const int lift = person.m_Pos.IsWalkable() ? 0 : 3;
        // Before the lift, (30, 50) gives (208, 191) in the normal view and (240, 174) in the
        // turned one, where both axes run the other way. The lift is added to y, so it moves the
        // shadow down.
        const int x = turned ? 128 + 192 - 80 : 128 + 80, y = turned ? 192 + (30 - 50) / 2 - 8 : 192 + 10 - 11;
        EXPECT_EQ(Find(77), std::make_pair(x, y + lift)) << turned;
    }
}

// Builds a very small sprite bank for a person: one animation with one facing and one frame of two
// parts, two looks and ten dots. The counts are kept apart from the vectors, so both are set to
// agree. m_Member stands at (224, m_Y), and the marker helpers measure from that point.
class People : public Sprites {
protected:
    void SetUp() override {
        Sprites::SetUp();
        CSpriteBank& bank = m_City->m_SpriteBank;
        bank.m_Definition.m_AnimationCount = 1;
        bank.m_Definition.m_Animations.resize(1);
        CSpriteAnimation& a = bank.m_Definition.m_Animations[0];
        a.m_FacingCount = 1;
        a.m_Facings.resize(1);
        a.m_Facings[0].m_FrameCount = 1;
        a.m_Facings[0].m_Frames.resize(1);
        a.m_Facings[0].m_FrameBytes.resize(1);
        CSpritePartList& parts = a.m_Facings[0].m_Frames[0];
        parts.m_Count = 2;
        parts.m_Images = {0, 1};
        // The slot names the layer. Part 1 has image 1; look 0 wears variant 1 in layer 1, whose
        // base is 7, so picture 1 + 7 = 8 with colour 68 is drawn.
        parts.m_Slots = {0, 1};
        // Look 0 wears variant 0 of layer 0 and variant 1 of layer 1; look 1 leaves layer 1 out.
        bank.m_Looks.resize(2);
        bank.m_LookCount = 2;
        // 0xFF marks a layer the look does not wear. Look 1 depends on this fill, as its layer 1
        // is not set afterwards.
        for (CPersonLook& l : bank.m_Looks) std::fill(std::begin(l.m_Layers), std::end(l.m_Layers), uint8_t(0xFF));
        bank.m_Looks[0].m_Layers[0] = 0, bank.m_Looks[0].m_Layers[1] = 1;
        bank.m_Looks[1].m_Layers[0] = 0;
        bank.m_Layers[0].m_Sprites = {0};
        bank.m_Layers[0].m_Count = 1;
        bank.m_Layers[1].m_Sprites = {5, 7};
        bank.m_Layers[1].m_Count = 2;
        // Dot i also lies i pixels to the right, so the parts of one person do not cover each
        // other: picture 8 shows at 224 + 8 = 232.
        for (int i = 0; i < 10; ++i) bank.m_Sprites.push_back(Dot(uint8_t(60 + i), int16_t(i)));
        bank.m_SpriteCount = 10;
        At(m_Member, 10, 10);
        m_Member.m_Kind = 28;
        // Must follow At, since the ground under the member decides the 3 pixels.
        m_Y = 181 + (m_Member.m_Pos.IsWalkable() ? 0 : 3);
    }
    void Draw(CMapObject& o) {
        Clip(640, 480);
        m_City->DrawObjectSprite(&o, 4, 6, 10, 10, 0, 0, 0);
    }
    // The marker of a variant (and frame) over the person at (224, m_Y).
    bool HasMarker(int variant, int frame = 0) const {
        // Markers stand 20 pixels above the person, 2 pixels apart by variant, so several can be
        // read from one draw: variant 10 is looked for at x = 244.
        return Pixel(224 + 2 * variant, m_Y - 20) == blit::MarkerColour(variant, frame);
    }
    // Accepts a marker at whichever frame from 0 to 5, unlike HasMarker, so a count of 1 beside a
    // HasMarker rules out a second variant.
    int Markers() const {
        int n = 0;
        for (int v = 0; v < 16; ++v) {
            const uint8_t p = Pixel(224 + 2 * v, m_Y - 20);
            n += p >= blit::MarkerColour(v, 0) && p <= blit::MarkerColour(v, 5);
        }
        return n;
    }
    CGangster m_Member;
    int m_Y = 181;
};

TEST_F(People, APersonIsPutTogetherFromTheLooksParts) {
    m_Member.m_AnimSet = 0;
    Draw(m_Member);
    EXPECT_EQ(Pixel(224, m_Y), 60) << "layer 0, variant 0: image 0 + 0";
    EXPECT_EQ(Pixel(232, m_Y), 68) << "layer 1, variant 1: image 1 + 7";
    m_Member.m_AnimSet = 1;
    Draw(m_Member);
    EXPECT_EQ(Pixel(224, m_Y), 60);
    EXPECT_EQ(Find(68).first, -1) << "a look of -1 leaves the part out";
    // A facing and a frame beyond their counts count as 0.
    m_Member.m_AnimSet = 0;
    m_Member.m_Anim = 7;
    m_Member.m_Frame = 3;
    Draw(m_Member);
    EXPECT_EQ(Pixel(232, m_Y), 68);
}

TEST_F(People, GangMembersCarryTheirGangsMarkerWhenThePlayerKnowsThem) {
    m_City->m_PlayerSlot = 0;
    // The marker follows the gang's code, not its number: gang 1 with code 3 carries marker 3.
    m_City->m_GangCodes[1] = 3;
    m_Member.m_dwMemberFlags.Unpack(0);
    Draw(m_Member);
    EXPECT_TRUE(HasMarker(0)) << "the player's own member";
    EXPECT_EQ(Markers(), 1);
    m_Member.m_dwMemberFlags.Unpack(1);
    Draw(m_Member);
    EXPECT_EQ(Markers(), 0) << "a rival member the player does not know";
    m_Member.SetKnownToGang(0);
    Draw(m_Member);
    EXPECT_TRUE(HasMarker(3)) << "by the rival's gang code";
    m_Member.m_dwMemberFlags.m_nMemberGang = 15;
    Draw(m_Member);
    EXPECT_TRUE(HasMarker(5)) << "no gang";
    m_Member.SetStatus(kDead);
    Draw(m_Member);
    EXPECT_EQ(Markers(), 0);
    CPerson agent;
    agent.m_Kind = 19;
    At(agent, 10, 10);
    Draw(agent);
    EXPECT_TRUE(HasMarker(4)) << "an F.B.I. agent";
}

TEST_F(People, TheSelectionCounterStepsBetweenOneAndSixAndBack) {
    m_City->m_PlayerSlot = 0;
    m_Member.m_dwMemberFlags.Unpack(1u << 12);  // gang 0, counter 1
    std::vector<int> seen;
    for (int i = 0; i < 12; ++i) {
        // Read before the draw, because drawing steps the counter: counter 6 shows frame 5 and
        // leaves 5 behind.
        const int counter = int((m_Member.m_dwMemberFlags.Pack() >> 12) & 31);
        Draw(m_Member);
        EXPECT_TRUE(HasMarker(6, counter - 1)) << "counter " << counter;
        seen.push_back(int((m_Member.m_dwMemberFlags.Pack() >> 12) & 31));
    }
    // 5 is followed by 6 on the way up and by 4 on the way down, so the direction has to be kept
    // outside the five bits read here.
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 2, 3}));
    // Assigned and waiting members carry their own markers besides the gang's.
    m_Member.m_dwMemberFlags.Unpack(1u << 7);
    CTask task;
    task.m_Order.m_Type = 30;
    m_Member.m_pTask = &task;
    Draw(m_Member);
    // The task is a local that m_Member outlives, so the pointer is taken back before the test
    // ends.
    m_Member.m_pTask = nullptr;
    EXPECT_TRUE(HasMarker(0));
    EXPECT_TRUE(HasMarker(10));
    EXPECT_TRUE(HasMarker(11));
}

TEST_F(Sprites, ATrucksDoorsGoInFrontOfOrBehindTheBodyByItsFacing) {
    // Every picture of the truck leaves a hit rectangle in the order it is drawn; the body, the
    // two doors and the details are told apart by their x offsets.
    CVehicleSpriteSet& set = m_City->m_GraphicDefs;
    auto imageAt = [&](int dx) {
        set.m_Images.push_back(Dot(200, int16_t(dx)));
        return int16_t(set.m_Images.size() - 1);
    };
    CVehicleGraphic& truck = set.m_Graphics[8];
    const CCountedTableList& body = truck.m_Variants[0];
    for (int f = 0; f < body.m_Count; ++f)
        for (int k = 0; k < body.m_pTables[f].m_Count; ++k)
            body.m_pTables[f].m_pEntries[k] = blit::Shorts({imageAt(0)});
    // The seat pictures are the doors, 20 for door 0 and 40 for door 1. Three frames per facing
    // cover the door frames 1 and 2 set below.
    truck.m_Seats.resize(2);
    truck.m_SeatCount = 2;
    for (int s = 0; s < 2; ++s) {
        truck.m_Seats[size_t(s)].m_Facings.resize(16);
        truck.m_Seats[size_t(s)].m_FacingCount = 16;
        for (CSeatFacing& f : truck.m_Seats[size_t(s)].m_Facings) {
            f.m_FrameCount = 3;
            f.m_Frames.clear();
            for (int k = 0; k < 3; ++k) f.m_Frames.push_back(blit::Shorts({imageAt(20 + 20 * s)}));
        }
    }
    for (const CCountedTableList& variant : set.m_Graphics[34].m_Variants)
        for (int f = 0; f < variant.m_Count; ++f)
            for (int k = 0; k < variant.m_pTables[f].m_Count; ++k)
                variant.m_pTables[f].m_pEntries[k] = blit::Shorts({imageAt(100)});
    // Set after the last picture is added, because the count is kept apart from the vector and
    // must cover the new indices.
    set.m_ImageCount = int32_t(set.m_Images.size());
    CVehicleKindRecord kind;
    kind.m_Bytes8To10[2] = 1;
    CVehicle v;
    v.m_Kind = 12;
    v.m_AnimSet = 8;
    v.m_pKind = &kind;
    v.m_DoorQty = 2;
    v.m_pDoorFrame = new uint8_t[2]{1, 2};
    v.m_pDoorStep = new int8_t[2]{0, 0};
    At(v, 10, 10);
    // Returns the x offsets in drawing order, each a rectangle's left edge less the truck's 224.
    // Later pictures cover earlier ones, so the list reads from back to front.
    auto order = [&](int facing) {
        Clip(640, 480);
        v.m_Anim = uint8_t(facing);
        m_City->DrawObjectSprite(&v, 4, 6, 10, 10, 0, 0, 0);
        std::vector<int> lefts;
        for (const CHitRect& h : m_City->m_Render.m_HitRects) lefts.push_back(h.Left() - 224);
        return lefts;
    };
    EXPECT_EQ(order(0), (std::vector<int>{100, 100, 20, 0, 40})) << "details, door 0, body, door 1";
    EXPECT_EQ(order(5), (std::vector<int>{100, 100, 40, 0, 20})) << "details, door 1, body, door 0";
    // A closed door (frame 255) and a door at frame 0 are not drawn.
    v.m_pDoorFrame[0] = 255;
    v.m_pDoorFrame[1] = 0;
    EXPECT_EQ(order(0), (std::vector<int>{100, 100, 0}));
}

}  // namespace
