// Text labels render once into their own surface and only again when something changed.
#include <gtest/gtest.h>

#include "datakit/quellatro/sprite_file.h"
#include "shell/text.h"
#include "shell/text_label.h"
#include "shell_fixture.h"

namespace dq = datakit::quellatro;

namespace {

class TextLabel : public ShellScreen {
protected:
    void SetUp() override {
        ShellScreen::SetUp();
        // Every glyph 9 columns (10 with spacing) and 10 rows: "abcde" is 50 wide.
        std::vector<dq::SprSprite> glyphs;
        for (int b = 0; b < 256; ++b) {
            dq::SprSprite g = dq::SprSprite::filled(9, 10, b > 32 ? 60 : 0);
            glyphs.push_back(g);
        }
        ASSERT_TRUE(dq::writeSpriteFile(m_folder.path() / "label.spr", glyphs));
        m_font = std::make_unique<CText>("label.spr");
        ASSERT_EQ(m_font->GetLineHeight(), 10);
    }
    void TearDown() override {
        m_font.reset();
        ShellScreen::TearDown();
    }
    std::unique_ptr<CText> m_font;
};

TEST_F(TextLabel, TheSameTextRendersOnceAndAnyChangeRendersAgain) {
    CTextLabel label(m_font.get());
    EXPECT_EQ(label.GetSurface(), nullptr);
    const host::Rect box{0, 0, 200, 40};
    EXPECT_EQ(label.SetText("abcde", 5, 60, box), 1);
    host::Surface* first = label.GetSurface();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(label.SetText("abcde", 5, 60, box), 0) << "nothing changed";
    EXPECT_EQ(label.GetSurface(), first);
    EXPECT_EQ(label.SetText("abcde", 5, 60, host::Rect{0, 0, 200, 41}), 1) << "only the bottom edge changed";
    EXPECT_EQ(label.SetText("abcde", 6, 60, host::Rect{0, 0, 200, 41}), 1);
    EXPECT_EQ(label.SetText("abcdf", 6, 60, host::Rect{0, 0, 200, 41}), 1);
}

TEST_F(TextLabel, ASingleLineShrinksToItsWidthAndCanBeCentred) {
    CTextLabel label("abcde", m_font.get(), 5, 60, host::Rect{0, 0, 200, 40});
    ASSERT_NE(label.GetSurface(), nullptr);
    EXPECT_EQ(label.GetSurface()->width(), 60u) << "50 columns of text and 10 more";
    EXPECT_EQ(label.GetSurface()->height(), 10u);
    EXPECT_EQ(label.GetHeight(), 10);

    CTextLabel centred(m_font.get());
    EXPECT_EQ(centred.SetTextCentred("abcde", 5, 60, host::Rect{0, 0, 200, 40}), 200);
    EXPECT_EQ(centred.GetCentreOffset(), 75);
    m_device->FillRect(0, 0, 640, 480, 1);
    centred.Draw(100, 100);
    EXPECT_EQ(backPixel(174, 100), 1);
    EXPECT_EQ(backPixel(175, 100), 60) << "drawn 75 pixels right of the given x";
    EXPECT_EQ(backPixel(184, 100), 5) << "the opaque background";
}

TEST_F(TextLabel, AnEmptyTextIsOneLineTenPixelsWide) {
    CTextLabel label("", m_font.get(), 7, 60, host::Rect{0, 0, 100, 40});
    ASSERT_NE(label.GetSurface(), nullptr);
    EXPECT_EQ(label.GetSurface()->width(), 10u);
    EXPECT_EQ(label.GetSurface()->height(), 10u);
    EXPECT_EQ(pixel(label.GetSurface(), 9, 9), 7) << "filled with the background colour";
}

TEST_F(TextLabel, ATooNarrowBoxIsWidenedUntilTheTextFits) {
    CTextLabel label("abcdefgh ij", m_font.get(), 0, 60, host::Rect{0, 0, 35, 40});
    ASSERT_NE(label.GetSurface(), nullptr);
    EXPECT_EQ(label.GetRenderWidth(), 85) << "80 columns need 35 widened five times";
    EXPECT_EQ(label.GetHeight(), 20);
}

TEST_F(TextLabel, TransparentLabelsAreKeyedAndLostSurfacesRedrawn) {
    CTextLabel label("ab", m_font.get(), host::Rect{0, 0, 100, 20});
    m_device->FillRect(0, 0, 640, 480, 1);
    label.Draw(10, 10);
    EXPECT_EQ(backPixel(10, 10), 1) << "colour 0 on no background draws nothing visible";
    CTextLabel plain("ab", m_font.get(), 255, 255, host::Rect{0, 0, 100, 20});
    plain.Draw(10, 10);
    EXPECT_EQ(backPixel(10, 10), 60) << "plain: the font's own colours";
    EXPECT_EQ(backPixel(19, 10), 1) << "the spacing column stays transparent";

    EXPECT_EQ(plain.Redraw(), 0) << "nothing lost";
    host::headless::loseSurfaces();
    m_device->GetPrimary()->restore();
    EXPECT_EQ(plain.Redraw(), 1);
    m_device->FillRect(0, 0, 640, 480, 1);
    plain.Draw(10, 10);
    EXPECT_EQ(backPixel(10, 10), 60);
}

}  // namespace
