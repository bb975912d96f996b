// The world map: a region's map and its highlight, and the region under the pointer found by
// its key colour in the map's twin.
#include <gtest/gtest.h>

#include <utility>

#include "host/headless.h"
#include "kit_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/world_map.h"
#include "platform/system/pointer.h"

namespace {

using kittest::KitTest;
using kittest::MoveTo;
using qv57test::Pixel16;

class WorldMapTest : public KitTest {
protected:
    void TearDown() override {
        Free_World_Map();
        World_Map_Highlight = -1;
        KitTest::TearDown();
    }
    // A point of the twin of map m in the key colour, (-1, -1) when there is none.
    static std::pair<int32_t, int32_t> PointOf(int32_t m, int32_t key) {
        RastPort* twin = Load_Gfx(808 + m);
        std::pair<int32_t, int32_t> at{-1, -1};
        for (int32_t y = 0; y < twin->bitmap->height && at.first < 0; ++y)
            for (int32_t x = 0; x < twin->bitmap->width; ++x)
                if (Pixel16(twin, x, y) == key) {
                    at = {x, y};
                    break;
                }
        Free_RP(twin);
        return at;
    }
};

TEST_F(WorldMapTest, EveryRegionsKeyIsPaintedInItsMapsTwin) {
    for (int32_t r = 0; r < World_Region_Count; ++r)
        EXPECT_GE(PointOf(World_Regions[r].map, World_Regions[r].key).first, 0) << r;
}

TEST_F(WorldMapTest, AHighlightedRegionIsBrightenedByItsKey) {
    RastPort* picture = Pattern(0x1082);
    Draw_World_Map(picture, 10, 20, 36);
    EXPECT_EQ(World_Map_Shown, 1);
    RastPort* map = Load_Gfx(803);
    RastPort* twin = Load_Gfx(809);
    int brightened = 0, kept = 0;
    for (int32_t y = 0; y < 164; ++y)
        for (int32_t x = 0; x < 192; ++x) {
            const uint16_t before = Pixel16(map, x, y), after = Pixel16(picture, 10 + x, 20 + y);
            if (Pixel16(twin, x, y) != 52288) {
                kept += before == after;
                continue;
            }
            const int r = std::min(((before >> 11) & 31) * 220 / 100, 31);
            const int g = std::min(((before >> 5) & 63) * 220 / 100, 63);
            const int b = std::min((before & 31) * 220 / 100, 31);
            brightened += after == (r << 11 | g << 5 | b);
        }
    EXPECT_GT(brightened, 50);
    EXPECT_EQ(kept + brightened, 192 * 164);
    // The table area reaches the screen at (100, 60).
    EXPECT_EQ(Hash(Back_RP, 100, 60, 440, 300), Hash(picture, 0, 0, 440, 300));
    Keep(picture, "kit2_world_map");
    // A negative region draws the last region's map again.
    Draw_World_Map(picture, 10, 20, -1);
    EXPECT_EQ(World_Map_Last_Region, 36);
    Free_RP(map);
    Free_RP(twin);
    Free_RP(picture);
}

TEST_F(WorldMapTest, ThePointerFindsTheFirstRegionOfItsKey) {
    EXPECT_EQ(Check_World_Map(100, 60), -1);  // no map yet
    RastPort* picture = Pattern(0x1082);
    Draw_World_Map(picture, 0, 0, 0);
    const struct {
        int32_t region, want;
    } cases[] = {{0, 0}, {25, 25}, {26, 25}, {27, 25}, {13, 13}};
    for (const auto& c : cases) {
        const auto at = PointOf(0, World_Regions[c.region].key);
        MoveTo(100 + at.first, 60 + at.second);
        EXPECT_EQ(Check_World_Map(100, 60), c.want) << c.region;
        EXPECT_EQ(World_Map_Highlight, c.want);
    }
    // The sea: the map number, the highlight forgotten; outside the map: the map number.
    const auto sea = PointOf(0, 0);
    MoveTo(100 + sea.first, 60 + sea.second);
    EXPECT_EQ(Check_World_Map(100, 60), 0);
    EXPECT_EQ(World_Map_Highlight, -1);
    MoveTo(500, 400);
    EXPECT_EQ(Check_World_Map(100, 60), 0);
    // On map 3, region 57 repeats region 49's key: 49 answers.
    Draw_World_Map(picture, 0, 0, 57);
    EXPECT_EQ(World_Map_Shown, 3);
    const auto shared = PointOf(3, 1369);
    MoveTo(100 + shared.first, 60 + shared.second);
    EXPECT_EQ(Check_World_Map(100, 60), 49);
    Free_World_Map();
    EXPECT_EQ(Check_World_Map(100, 60), -1);
    Free_RP(picture);
}

}  // namespace
