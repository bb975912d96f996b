// The region redraw on the headless screen: rectangles composed one at a time from fresh cell
// grids and copied to the back buffer, clamped to the screen, empty cells shown as 0, a failed
// back-buffer lock that ends the redraw with both locks released, the main map's owner grid
// and hit rectangles, and the cut-away points from the window's margins.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "mapview/tests/render_world.h"
#include "shell/fast_copy.h"

namespace {

constexpr uint8_t kStale = 0xFE;

class RegionRedraw : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_World = std::make_unique<RenderWorld>(640, 480, 21);
        s_World->Populate();
    }
    static void TearDownTestSuite() { s_World.reset(); }
    void SetUp() override {
        ASSERT_TRUE(s_World && s_World->ok());
        g_pCity = &s_World->world();
        RenderWorld::OriginFor(s_World->Centre(), 640, 480, 0, &m_A, &m_B);
    }
    city& World() { return s_World->world(); }
    void RedrawRects(const std::vector<host::Rect>& rects, int turned, int mainMap, int32_t a, int32_t b) {
        m_Region = std::make_unique<TestRegion>(rects);
        World().RedrawMapRegion(a, b, 0, 0, 640, 480, m_Region->Get(), mainMap, turned);
    }
    void FillBack(uint8_t v) {
        host::Surface* s = s_World->device().GetBackBuffer();
        host::LockedRect r;
        ASSERT_EQ(s->lock(nullptr, r), host::DisplayResult::Ok);
        for (uint32_t y = 0; y < s->height(); ++y) std::fill(r.bits + ptrdiff_t(y) * r.pitch, r.bits + ptrdiff_t(y) * r.pitch + 640, v);
        s->unlock();
    }
    std::vector<uint8_t> FullScreen(int turned = 0) {
        RedrawRects({{0, 0, 640, 480}}, turned, 1, m_A, m_B);
        return s_World->Screen();
    }
    // A region made of given rectangles, in their order.
    struct TestRegion {
        explicit TestRegion(const std::vector<host::Rect>& rects) {
            if (rects.empty()) return;
            // The bounding rectangle minus everything outside the given rectangles.
            host::Rect all = rects[0];
            for (const host::Rect& r : rects) {
                all.left = std::min(all.left, r.left), all.top = std::min(all.top, r.top);
                all.right = std::max(all.right, r.right), all.bottom = std::max(all.bottom, r.bottom);
            }
            m_Region.Set(all);
            CRegion keep;
            keep.Set(all);
            for (const host::Rect& r : rects) keep.Subtract(r);
            m_Region.Subtract(keep);
        }
        const CRegion* Get() const { return &m_Region; }
        CRegion m_Region;
    };

    static std::unique_ptr<RenderWorld> s_World;
    std::unique_ptr<TestRegion> m_Region;
    int32_t m_A = 0, m_B = 0;
};

std::unique_ptr<RenderWorld> RegionRedraw::s_World;

TEST_F(RegionRedraw, EachRectangleOfARegionIsComposedAloneAndMatchesTheWholeScreen) {
    const std::vector<uint8_t> whole = FullScreen();
    FillBack(kStale);
    const std::vector<host::Rect> rects = {{37, 21, 250, 190}, {300, 200, 611, 455}};
    m_Region = std::make_unique<TestRegion>(rects);
    ASSERT_GE(m_Region->Get()->Rects().size(), 2u);
    World().RedrawMapRegion(m_A, m_B, 0, 0, 640, 480, m_Region->Get(), 1, 0);
    const std::vector<uint8_t> parts = s_World->Screen();
    int inside = 0, mismatched = 0, touchedOutside = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool in = false;
            for (const host::Rect& r : rects) in |= x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            const size_t i = size_t(y) * 640 + x;
            if (in) {
                ++inside;
                mismatched += parts[i] != whole[i];
            } else {
                touchedOutside += parts[i] != kStale;
            }
        }
    EXPECT_GT(inside, 100000);
    EXPECT_EQ(mismatched, 0);
    EXPECT_EQ(touchedOutside, 0);
}

TEST_F(RegionRedraw, TheMmxAndThePlainCopiesGiveTheSamePicture) {
    const int32_t saved = UseMmxCopies;
    UseMmxCopies = 0;
    const std::vector<uint8_t> plain = FullScreen();
    UseMmxCopies = 1;
    const std::vector<uint8_t> mmx = FullScreen();
    UseMmxCopies = saved;
    EXPECT_EQ(plain, mmx);
}

TEST_F(RegionRedraw, ARectangleBeyondTheScreenIsClampedToIt) {
    const std::vector<uint8_t> whole = FullScreen();
    FillBack(kStale);
    m_Region = std::make_unique<TestRegion>(std::vector<host::Rect>{{500, 400, 900, 700}});
    World().RedrawMapRegion(m_A, m_B, 0, 0, 640, 480, m_Region->Get(), 1, 0);
    const std::vector<uint8_t> parts = s_World->Screen();
    for (int y = 400; y < 480; ++y)
        for (int x = 500; x < 640; ++x) ASSERT_EQ(parts[size_t(y) * 640 + x], whole[size_t(y) * 640 + x]) << x << "," << y;
    EXPECT_EQ(parts[399 * 640 + 500], kStale);
    // A rectangle wholly outside draws nothing.
    FillBack(kStale);
    m_Region = std::make_unique<TestRegion>(std::vector<host::Rect>{{700, 10, 800, 50}});
    World().RedrawMapRegion(m_A, m_B, 0, 0, 640, 480, m_Region->Get(), 1, 0);
    for (uint8_t p : s_World->Screen()) ASSERT_EQ(p, kStale);
}

TEST_F(RegionRedraw, CellsNothingCoversShowIndexZero) {
    FillBack(kStale);
    // A view far beyond the map's corner: no tile, every cell untouched.
    RedrawRects({{0, 0, 640, 480}}, 0, 1, -100000, -100000);
    for (uint8_t p : s_World->Screen()) ASSERT_EQ(p, 0);
}

TEST_F(RegionRedraw, AFailedBackBufferLockEndsTheRedrawWithBothLocksReleased) {
    FillBack(kStale);
    host::Surface* back = s_World->device().GetBackBuffer();
    host::LockedRect held;
    ASSERT_EQ(back->lock(nullptr, held), host::DisplayResult::Ok);
    RedrawRects({{0, 0, 320, 240}, {320, 240, 640, 480}}, 0, 1, m_A, m_B);
    back->unlock();
    for (uint8_t p : s_World->Screen()) ASSERT_EQ(p, kStale);
    bool world = false, display = false;
    std::thread other([&] {
        world = WorldLock.tryEnter();
        if (world) WorldLock.leave();
        display = s_World->device().lock.tryEnter();
        if (display) s_World->device().lock.leave();
    });
    other.join();
    EXPECT_TRUE(world);
    EXPECT_TRUE(display);
}

TEST_F(RegionRedraw, TheMainMapKeepsItsOwnersAndHitRectanglesTheCityViewLeavesThem) {
    FullScreen();
    city& w = World();
    ASSERT_FALSE(w.m_Render.m_HitRects.empty());
    const CHitRect h = w.m_Render.m_HitRects.front();
    EXPECT_EQ(w.FindHitObject(h.Left() + h.Width() / 2, h.Top() + h.Height() / 2), h.m_pObject);
    // The window's grid is read as the main map window reads it: the pixel moved by the view's
    // phase, one border cell. A single full-screen rectangle leaves its own grid to compare.
    const int gridW = w.m_ScreenBuffer.m_nColumns;
    const int px = m_A & 31, py = (m_B - 1) & 15;
    int compared = 0, set = 0;
    for (int y = 5; y < 470; y += 9)
        for (int x = 3; x < 600; x += 13) {
            void* window = w.m_ScreenBuffer.m_pCells[size_t((y + py) / 16 + 1) * gridW + (x + px) / 32 + 1];
            const int cx = (x - w.m_Render.m_CellPhaseX + 32) / 32, cy = (y - w.m_Render.m_CellPhaseY + 16) / 16;
            EXPECT_EQ(window, w.CellOwners()[cy * w.CellStride() + cx]) << x << "," << y;
            ++compared;
            set += window != nullptr;
        }
    EXPECT_GT(set, compared * 9 / 10);
    // A city view's redraw changes neither.
    const std::vector<CHitRect> hits = w.m_Render.m_HitRects;
    void* first = w.m_ScreenBuffer.m_pCells[size_t(gridW) + 1];
    RedrawRects({{0, 0, 200, 200}}, 0, 0, m_A, m_B);
    EXPECT_EQ(w.m_Render.m_HitRects.size(), hits.size());
    EXPECT_EQ(w.m_ScreenBuffer.m_pCells[size_t(gridW) + 1], first);
}

TEST_F(RegionRedraw, TheCutAwayPointsComeFromTheWindowsMargins) {
    city& w = World();
    RedrawRects({}, 0, 1, 1000, 500);
    const CMapPoint p1 = ScreenToMap(1000, 500, 320, 480 * 35 / 100, 0), p2 = ScreenToMap(1000, 500, 320, 480 + 168, 0);
    EXPECT_EQ(w.m_Render.m_P1.x, p1.x);
    EXPECT_EQ(w.m_Render.m_P1.y, p1.y);
    EXPECT_EQ(w.m_Render.m_P2.x, p2.x);
    EXPECT_EQ(w.m_Render.m_Q3.x, (p1.x + 3 * p2.x) >> 2);
    EXPECT_EQ(w.m_Render.m_Q3.y, (p1.y + 3 * p2.y) >> 2);
    EXPECT_EQ(w.m_Render.m_Q4.x, (p2.x + ((p1.x + 3 * p2.x) >> 2)) >> 1);
    // The city view takes the middle of the view and the turned view's own points.
    RedrawRects({}, 1, 0, 1000, 500);
    const CMapPoint c1 = ScreenToMap(1000, 500, 320, 240, 1);
    EXPECT_EQ(w.m_Render.m_P1.x, c1.x);
    EXPECT_EQ(w.m_Render.m_P1.y, c1.y);
    // The margins the session start sets for the larger screens.
    w.m_MapInsets[0] = 45, w.m_MapInsets[1] = 10;
    RedrawRects({}, 0, 1, 1000, 500);
    EXPECT_EQ(w.m_Render.m_P2.y, ScreenToMap(1000, 500, 320, 480 + 48, 0).y);
    EXPECT_EQ(w.m_Render.m_P1.y, ScreenToMap(1000, 500, 320, 216, 0).y);
    w.m_MapInsets[0] = w.m_MapInsets[1] = 35;
}

}  // namespace
