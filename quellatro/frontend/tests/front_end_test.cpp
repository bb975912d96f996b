// The small front end's page: the loading picture with its caption untouched, and the two
// choices in large dark lettering on a plain light panel below it.
#include <gtest/gtest.h>

#include <filesystem>

#include "datakit/generator.h"
#include "frontend/front_end.h"
#include "host/display.h"
#include "host/headless.h"
#include "shell/bmp.h"
#include "shell/tests/shell_fixture.h"

namespace {

int Luminance(uint32_t argb) {
    return static_cast<int>((((argb >> 16) & 0xFF) * 30 + ((argb >> 8) & 0xFF) * 59 + (argb & 0xFF) * 11) / 100);
}

bool Inside(const host::Rect& outer, const host::Rect& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

class FrontEndPage : public ShellScreen {
protected:
    void SetUp() override {
        ShellScreen::SetUp();
        for (const auto& step : datakit::generatorSteps("quellatro"))
            if (step.name == "gfx_fonts" || step.name == "gfx_palette" || step.name == "gfx_pictures") {
                ASSERT_TRUE(step.run(m_folder.path())) << step.name;
            }
    }

    /// Draws the page and returns the picture shown.
    host::ScreenImage Show(CFrontEnd& frontEnd) {
        frontEnd.Enter(m_window, 0);
        EXPECT_EQ(frontEnd.PagesDrawn(), 1);
        return host::captureScreen();
    }

    /// Checks the lettering: dark strokes in each label on a plain light panel.
    static void ExpectReadable(const CFrontEnd& fe, const host::ScreenImage& shot) {
        const host::Rect panel = fe.PanelRect();
        ASSERT_TRUE(Inside(host::Rect{0, 0, 640, 480}, panel));
        const host::Rect labels[2] = {fe.NewGameRect(), fe.QuitRect()};
        auto at = [&](int x, int y) { return shot.pixels[static_cast<size_t>(y) * shot.width + x]; };
        const uint32_t paper = at(panel.left + 4, panel.top + 4);
        EXPECT_GT(Luminance(paper), 180);
        for (const host::Rect& label : labels) {
            ASSERT_TRUE(Inside(panel, label));
            int dark = 0;
            for (int y = label.top; y < label.bottom; ++y)
                for (int x = label.left; x < label.right; ++x) dark += Luminance(at(x, y)) < 90;
            EXPECT_GT(dark, 40) << "the label has dark strokes";
        }
        // Between and around the labels the panel is plain paper.
        for (int y = panel.top + 3; y < panel.bottom - 3; ++y)
            for (int x = panel.left + 3; x < panel.right - 3; ++x) {
                bool inLabel = false;
                for (const host::Rect& l : labels)
                    inLabel |= x >= l.left - 2 && x < l.right + 2 && y >= l.top - 2 && y < l.bottom + 2;
                if (!inLabel) {
                    ASSERT_EQ(at(x, y), paper) << x << "," << y;
                }
            }
    }
};

TEST_F(FrontEndPage, TheChoicesStandOnAPlainPanelBelowThePicturesCaption) {
    CFrontEnd frontEnd(nullptr);
    const host::ScreenImage shot = Show(frontEnd);
    ASSERT_EQ(shot.width, 640u);
    ExpectReadable(frontEnd, shot);
    EXPECT_GE(frontEnd.NewGameRect().bottom - frontEnd.NewGameRect().top, 20) << "the large lettering";

    // Above the panel the picture, caption and all, is shown as it is.
    CBMP picture("graphics\\Loading640.bmp");
    ASSERT_NE(picture.GetPixels(), nullptr);
    host::PaletteEntry palette[256];
    picture.GetPalette(palette);
    for (int y = 0; y < frontEnd.PanelRect().top; ++y)
        for (int x = 0; x < 640; ++x) {
            const host::PaletteEntry& c = palette[picture.GetPixels()[static_cast<size_t>(479 - y) * 640 + x]];
            const uint32_t want = 0xFF000000u | uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | c.blue;
            ASSERT_EQ(shot.pixels[static_cast<size_t>(y) * 640 + x], want) << x << "," << y;
        }
    EXPECT_TRUE(host::headless::messageBoxes().empty());
}

TEST_F(FrontEndPage, WithoutTheLargeFontTheTextFontStandsOnThePanelWithoutAMessage) {
    std::error_code ec;
    for (const auto& e : std::filesystem::recursive_directory_iterator(m_folder.path(), ec))
        if (e.path().filename() == "SP_HEADLINE_FONT.spr") std::filesystem::remove(e.path(), ec);
    CFrontEnd frontEnd(nullptr);
    const host::ScreenImage shot = Show(frontEnd);
    ExpectReadable(frontEnd, shot);
    EXPECT_TRUE(host::headless::messageBoxes().empty());
}

}  // namespace
