// People on a street of a city laid by the map builder, drawn through the map renderer: the
// draw list collects every tile, person, shadow, shot impact and tile effect of the view,
// sorts it with SortArray and the records' comparison, and the blitters draw it front to back
// where the picture is still empty. The picture goes to the headless screen and into a PNG.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "host/display.h"
#include "map/entity.h"
#include "map/shot_impact.h"
#include "map/street_tile.h"
#include "map/tile_effect.h"
#include "mapview/tests/render_world.h"
#include "people/person.h"

namespace {

class StreetScene : public ::testing::Test {
protected:
    void SetUp() override {
        m_World = std::make_unique<RenderWorld>(640, 480, 11);
        ASSERT_TRUE(m_World->ok());
    }
    void TearDown() override {
        for (auto& p : m_People) p->RemoveFromTile();
        m_People.clear();
        for (CTileEffect* e : m_Effects) delete e;  // takes itself off its tile
        for (CShotImpact* s : m_Impacts) {
            s->RemoveFromTile();
            delete s;
        }
        m_World.reset();
    }

    city& World() { return m_World->world(); }

    CPerson* AddWalker(int x, int y, int sx, int sy, int look, int animation, int facing, int frame) {
        auto p = std::make_unique<CPerson>();
        p->m_Kind = 16;
        p->m_Id = static_cast<int32_t>(m_People.size()) + 1;
        p->m_AnimSet = static_cast<int16_t>(look);
        p->m_AnimEntry = static_cast<uint8_t>(animation);
        p->m_Anim = static_cast<uint8_t>(facing);
        p->m_Frame = static_cast<uint8_t>(frame);
        EXPECT_EQ(p->SetPosition(CMapPos(int16_t(x), int16_t(y), int8_t(sx), int8_t(sy))), 1);
        m_People.push_back(std::move(p));
        return m_People.back().get();
    }

    CTileEffect* AddFlame(const CMapTile* on, int sx, int sy, int xOffset, int height, int frame) {
        auto* e = new CTileEffect;
        e->m_AnimSet = 0;
        e->m_Frame = static_cast<uint8_t>(frame);
        e->m_Serial = ++g_TileEffectSerial;
        e->m_XOffset = xOffset;
        e->m_YOffset = height;
        EXPECT_EQ(e->SetPosition(CMapPos(on->m_X, on->m_Y, int8_t(sx), int8_t(sy))), 1);
        m_Effects.push_back(e);
        return e;
    }

    std::vector<uint8_t> Draw(const CMapPos& centre) {
        m_World->DrawScreen(centre, 0);
        return m_World->Screen();
    }
    // The pixels an object changes: the picture drawn without it against the one with it.
    int PixelsOf(CMapObject* o, const CMapPos& centre, const std::vector<uint8_t>& with) {
        CMapTile* t = World().GetTile(o->m_Pos.m_X, o->m_Pos.m_Y);
        t->RemoveObject(o);
        const std::vector<uint8_t> without = Draw(centre);
        t->AddObject(o);
        int n = 0;
        for (size_t i = 0; i < with.size(); ++i) n += with[i] != without[i];
        return n;
    }

    std::unique_ptr<RenderWorld> m_World;
    std::vector<std::unique_ptr<CPerson>> m_People;
    std::vector<CShotImpact*> m_Impacts;
    std::vector<CTileEffect*> m_Effects;
};

TEST_F(StreetScene, PeopleStandOnTheStreetInDepthOrder) {
    const CMapPos c = m_World->Centre();
    std::vector<std::pair<int, int>> streets;
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i)
            if (World().GetTile(c.m_X + i, c.m_Y + j)->GetKind() == kTileStreet) streets.emplace_back(c.m_X + i, c.m_Y + j);
    ASSERT_GE(streets.size(), 4u);
    // Walking, standing, shooting and one fallen; looks from across the set.
    const struct {
        int sx, sy, look, animation, facing, frame;
    } people[] = {
        {30, 60, 0, 1, 0, 1},  {70, 30, 5, 0, 2, 0},  {60, 80, 10, 1, 6, 3}, {40, 40, 18, 2, 3, 0},
        {50, 50, 27, 1, 4, 2}, {20, 70, 33, 0, 7, 0}, {48, 48, 46, 2, 12, 1}, {60, 20, 62, 3, 1, 2},
        {30, 30, 90, 1, 5, 4},
    };
    std::vector<CPerson*> open;
    const int looks = World().m_SpriteBank.m_LookCount;
    for (size_t i = 0; i < std::size(people); ++i) {
        const auto& p = people[i];
        const auto [x, y] = streets[i % streets.size()];
        open.push_back(AddWalker(x, y, p.sx, p.sy, p.look % looks, p.animation, p.facing, p.frame));
    }
    auto* impact = new CShotImpact;
    m_Impacts.push_back(impact);
    ASSERT_EQ(impact->SetPosition(CMapPos(c.m_X, c.m_Y, 80, 70)), 1);
    // A fire on the roof of the nearest building in view.
    const CMapTile* burning = nullptr;
    for (int d = 1; d <= 3 && !burning; ++d)
        for (int j = -d; j <= d && !burning; ++j)
            for (int i = -d; i <= d && !burning; ++i) {
                CMapTile* t = World().GetTile(c.m_X + i, c.m_Y + j);
                if (t->GetKind() >= kTilePlot && t->GetKind() <= kTileCivilian && t->GetGraphics()->GetLayerCount() >= 2 &&
                    i - j >= 1)
                    burning = t;
            }
    ASSERT_NE(burning, nullptr);
    // At the building's front, where they are drawn before it.
    std::vector<CTileEffect*> flames = {AddFlame(burning, 40, 56, -24, 10, 0), AddFlame(burning, 44, 52, 6, 30, 2),
                                        AddFlame(burning, 36, 60, 30, 20, 4)};

    const std::vector<uint8_t> screen = Draw(c);
    ASSERT_EQ(m_World->device().Flip(), 1);
    const char* keep = std::getenv("PEOPLE_STREET_PNG");
    ASSERT_TRUE(host::saveScreenshot(keep ? std::string(keep) : (m_World->dir() / "people_street.png").string()));

    // People show with their shadows, but for those a building in front of them hides.
    int figures = 0;
    for (CPerson* p : open) figures += PixelsOf(p, c, screen) > 80;
    EXPECT_GE(figures, 6);
    int hits = 0;
    for (const CHitRect& h : World().m_Render.m_HitRects)
        for (CPerson* p : open) hits += h.m_pObject == p;
    EXPECT_GE(hits, 9) << "every person in view leaves a hit rectangle";
    int fire = 0;
    for (CTileEffect* e : flames) fire += PixelsOf(e, c, screen);
    EXPECT_GT(fire, 100);
    // Streets and buildings fill what nothing else covers.
    EXPECT_LT(std::count(screen.begin(), screen.end(), 0), 640 * 480 / 100);
}

TEST_F(StreetScene, ABuildingInFrontHidesThePersonBehindIt) {
    // The same person once just behind a block's corner building and once in the open.
    int bx = -1, by = -1;
    for (int y = 60; y < 100 && bx < 0; ++y)
        for (int x = 80; x < 120 && bx < 0; ++x) {
            CMapTile* t = World().GetTile(x, y);
            const int k = t->GetKind();
            // A tall building tile whose neighbour behind (north-east on screen) is street.
            if (k >= kTilePlot && k <= kTileCivilian && t->GetGraphics()->GetLayerCount() >= 3 &&
                World().GetTile(x + 1, y - 1)->GetKind() == kTileStreet)
                bx = x, by = y;
        }
    ASSERT_GE(bx, 0);
    // Without the cut-away, so that the building stands whole in front of the person.
    World().m_Render.m_AutoCutAway = 0;
    const CMapPos near(int16_t(bx), int16_t(by), 48, 48);
    CPerson* hidden = AddWalker(bx + 1, by - 1, 0, 95, 0, 0, 0, 0);
    const int behind = PixelsOf(hidden, near, Draw(near));
    World().m_Render.m_AutoCutAway = 1;
    int sx = -1, sy = -1;
    for (int d = 2; d < 20 && sx < 0; ++d)
        if (World().GetTile(bx + d, by + d)->GetKind() == kTileStreet) sx = bx + d, sy = by + d;
    ASSERT_GE(sx, 0);
    CPerson* shown = AddWalker(sx, sy, 48, 48, 0, 0, 0, 0);
    const CMapPos open(int16_t(sx), int16_t(sy), 48, 48);
    const int inTheOpen = PixelsOf(shown, open, Draw(open));
    EXPECT_GT(inTheOpen, 100);
    EXPECT_LT(behind, inTheOpen / 2);
}

}  // namespace
