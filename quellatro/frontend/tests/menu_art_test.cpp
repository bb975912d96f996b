// The menu art of the default data set as the front end reads it: every page background, the
// menu-button frames sized for their buttons and the sixteen flags.
#include <gtest/gtest.h>

#include <cstring>

#include "datakit/quellatro/menu_art.h"
#include "datakit/quellatro/palette.h"
#include "datakit/quellatro/sprite_file.h"
#include "menu_fixture.h"
#include "shell/sprite_set.h"

namespace {

using MenuArt = MenuScreen;

TEST_F(MenuArt, EveryPageBackgroundIsA640By480PictureOf256Colours) {
    const auto pages = datakit::quellatro::menuPages();
    EXPECT_EQ(pages.size(), 13u);
    host::PaletteEntry main[256], tutorial[256];
    for (const auto& page : pages) {
        SCOPED_TRACE(page.file);
        CBMP bitmap(page.file.c_str());
        ASSERT_NE(bitmap.GetPixels(), nullptr);
        EXPECT_EQ(bitmap.GetWidth(), 640);
        EXPECT_EQ(bitmap.GetHeight(), 480);
        if (page.file.find("Main Menu") != std::string::npos) bitmap.GetPalette(main);
        if (page.file.find("Tutorial") != std::string::npos) bitmap.GetPalette(tutorial);
    }
    EXPECT_NE(std::memcmp(main, tutorial, sizeof main), 0) << "the tutorial brings its own palette";
    EXPECT_TRUE(host::headless::messageBoxes().empty());
}

TEST_F(MenuArt, ButtonFramesFitTheirButtonsAndTheFlagsComeInPairs) {
    CSpriteSet* buttons = m_frontEnd->MenuButtons();
    ASSERT_EQ(buttons->GetCount(), 16);
    // A frame fills its button less the bevel: width - 3 by height - 3.
    struct Frame {
        int n, width, height;
    } frames[] = {{0, 189, 21}, {15, 189, 21}, {9, 125, 21}, {12, 125, 21}, {1, 61, 13}, {11, 61, 13}, {3, 93, 29},
                  {4, 93, 29},  {5, 29, 29},   {6, 29, 29}};
    for (const Frame& f : frames) {
        EXPECT_EQ(buttons->GetWidth(f.n), f.width) << f.n;
        EXPECT_EQ(buttons->GetHeight(f.n), f.height) << f.n;
    }
    EXPECT_EQ(m_frontEnd->Flags()->GetCount(), 16);
}

// The menus' colours 1 to 4 are red, green, blue and orange; the game screens show a gang of
// colour 0..3 in palette colours 188, 8, 227 and 209. The flags and the palette agree with both.
TEST(MenuArtColours, TheFlagsAndThePaletteShowRedGreenBlueOrangeAsTheScreensNumberThem) {
    const auto flags = datakit::quellatro::flagSprites();
    ASSERT_EQ(flags.size(), 16u);
    const auto& palette = datakit::quellatro::gamePalette();
    struct Colour {
        const char* name;
        uint8_t index;
        bool (*looks)(const datakit::quellatro::Rgb&);
    } colours[4] = {
        {"red", 188, [](const datakit::quellatro::Rgb& c) { return c.r > 2 * c.g && c.r > 2 * c.b; }},
        {"green", 8, [](const datakit::quellatro::Rgb& c) { return c.g > 2 * c.r && c.g > 2 * c.b; }},
        {"blue", 227, [](const datakit::quellatro::Rgb& c) { return c.b > 2 * c.r && c.b > 2 * c.g; }},
        {"orange", 209, [](const datakit::quellatro::Rgb& c) { return c.r > c.g && c.g > 2 * c.b && c.r - c.g > 40; }},
    };
    for (int set = 0; set < 2; ++set)
        for (int c = 0; c < 4; ++c)
            for (int side = 0; side < 2; ++side) {
                SCOPED_TRACE(std::string(colours[c].name) + " set " + std::to_string(set) + " side " + std::to_string(side));
                auto flag = flags[static_cast<size_t>(set * 8 + c * 2 + side)];
                EXPECT_EQ(flag.at(flag.width / 2, flag.height / 3), colours[c].index);
            }
    for (const Colour& c : colours) EXPECT_TRUE(c.looks(palette[c.index])) << c.name;
}

}  // namespace
