// A whole city laid by the map builder, with people walking through the draw list, vehicles,
// a tile effect and a damaged building, drawn headless through the renderer at each screen
// size, normal and turned. The pictures go to PNG files (into MAP_VIEW_PNG_DIR when it is set)
// to be looked at; each view keeps a golden hash, and the same seed and view give the same
// bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/display.h"
#include "mapview/tests/render_world.h"

namespace {

uint64_t Fnv(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

struct View {
    int width, height, turned;
    uint64_t golden;  ///< FNV-1a of the screen's bytes
};

class CityPicture : public ::testing::TestWithParam<View> {};

TEST_P(CityPicture, AWholeCityIsDrawnThroughTheRenderer) {
    const View v = GetParam();
    uint64_t hashes[2] = {};
    for (int round = 0; round < 2; ++round) {
        RenderWorld w(v.width, v.height, 11);
        ASSERT_TRUE(w.ok());
        w.Populate();
        ASSERT_NE(w.m_Damaged, nullptr);
        w.DrawScreen(w.Centre(), v.turned);
        const std::vector<uint8_t> screen = w.Screen();
        hashes[round] = Fnv(screen);
        // The city fills the screen: only a few cells nothing covers stay 0.
        size_t empty = 0;
        for (uint8_t p : screen) empty += p == 0;
        EXPECT_LT(empty, screen.size() / 50) << "empty pixels";
        // People and vehicles left hit rectangles.
        EXPECT_GT(w.world().m_Render.m_HitRects.size(), 5u);
        if (round == 0) {
            ASSERT_EQ(w.device().Flip(), 1);
            const char* dir = std::getenv("MAP_VIEW_PNG_DIR");
            const std::filesystem::path to = dir ? std::filesystem::path(dir) : w.dir();
            const std::string name = "city_" + std::to_string(v.width) + (v.turned ? "_turned" : "_normal") + ".png";
            ASSERT_TRUE(host::saveScreenshot((to / name).string()));
        }
    }
    EXPECT_EQ(hashes[0], hashes[1]) << "the same seed and view give the same bytes";
    // A change of the map builder, the map art or the renderer changes the picture: look at the
    // new PNG (MAP_VIEW_PNG_DIR) and, when it is right, keep its hash here.
    EXPECT_EQ(hashes[0], v.golden) << std::hex << "new hash 0x" << hashes[0];
}

INSTANTIATE_TEST_SUITE_P(Views, CityPicture,
                         ::testing::Values(View{640, 480, 0, 0xa160cbf5f107c5ea}, View{640, 480, 1, 0x4956ce5ecbedf073},
                                           View{800, 600, 0, 0x18ef1fb9cf16364e}, View{800, 600, 1, 0xe6050a4908589a8d},
                                           View{1024, 768, 0, 0x1eb38cdd760c6aa3},
                                           View{1024, 768, 1, 0x9ed99a21be580269}),
                         [](const ::testing::TestParamInfo<View>& i) {
                             return std::to_string(i.param.width) + (i.param.turned ? "Turned" : "Normal");
                         });

}  // namespace
