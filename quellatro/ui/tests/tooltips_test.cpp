// Hover help: the delays before a box shows, the ids that show nothing, free texts without an
// index, the box's size and its place on the screen, the missing data file, and the erase on
// the management screens; a screen of a box at the bottom right.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "datakit/quellatro/help_texts.h"
#include "shell/text.h"
#include "ui/tooltips.h"
#include "ui_fixture.h"

namespace {

constexpr host::Point kAt{100, 100};

class TooltipsTest : public UiScreen {
protected:
    /// Asks a box for the id (or the free text) for a second's rest: Update's answer then.
    int AfterRest(CTooltips& tips, int id, const char* text = nullptr) {
        for (int frame = 0; frame < 2; ++frame) {
            if (text)
                tips.SetText(text, kAt);
            else
                tips.SetTextId(id, kAt);
            if (frame == 1) break;
            tips.Update();
            m_clock->advance(1000);
        }
        return tips.Update();
    }
    CTooltips& Tips() { return *GetTooltips(); }
    /// One frame with a request: the id (or a free text), then Update.
    int Frame(int id, const char* text = nullptr, host::Point at = kAt) {
        if (text)
            Tips().SetText(text, at);
        else
            Tips().SetTextId(id, at);
        return Tips().Update();
    }
    bool Shown() const { return GetTooltips()->m_pBox != nullptr; }
};

TEST_F(TooltipsTest, ABoxShowsAfterASecondsRestAndAtOnceBetweenTexts) {
    struct Step {
        uint32_t advance;
        int id;
        bool shown;
        int shownId;
    };
    const Step steps[] = {
        {0, 81, false, 0},     // the rest begins
        {999, 81, false, 0},   // not yet
        {1, 81, true, 81},     // a second
        {10, 82, true, 82},    // another text while one shows: at once
        {10, 0, false, 0},     // off the hot spot: gone
        {400, 83, true, 83},   // within half a second of the last: at once
        {10, 0, false, 0},
        {600, 81, false, 0},   // later than that: the second's wait again
        {999, 81, false, 0},
        {1, 81, true, 81},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        m_clock->advance(s.advance);
        Frame(s.id);
        EXPECT_EQ(Shown(), s.shown) << "step " << i;
        EXPECT_EQ(Tips().m_nShownId, s.shownId) << "step " << i;
    }
}

TEST_F(TooltipsTest, IdsOutsideTheIndexShowNothing) {
    const int count = static_cast<int>(datakit::quellatro::defaultTooltips().size()) - 1;
    ASSERT_EQ(Tips().m_nCount, count);
    struct Case {
        int id;
        bool shown;
    };
    const Case cases[] = {{0, false}, {1, true}, {count, true}, {count + 1, false}, {-3, false}};
    for (const Case& c : cases) {
        Frame(0);
        m_clock->advance(2000);
        Frame(c.id);
        m_clock->advance(1000);
        Frame(c.id);
        EXPECT_EQ(Shown(), c.shown) << c.id;
        Frame(0);
        m_clock->advance(1000);
    }
}

TEST_F(TooltipsTest, FreeTextsNeedNoIndexAndAOneWordBoxIsTheWordAndFourPixels) {
    CTooltips tips("Help\\NoSuchIndex");
    EXPECT_EQ(tips.m_nCount, 0);
    EXPECT_EQ(AfterRest(tips, 5), 0);
    EXPECT_EQ(tips.m_pBox, nullptr);

    ASSERT_EQ(AfterRest(tips, 0, "Speakeasy"), 1);
    ASSERT_NE(tips.m_pBox, nullptr);
    CText font("Graphics\\TooltipFont.spr");
    EXPECT_EQ(static_cast<int>(tips.m_pBox->width()), font.GetStringWidth("Speakeasy") + 4);
    // Longer texts grow from 54 pixels until they take two lines at most.
    tips.SetText("A longer text of several words for the box", kAt);
    tips.Update();
    EXPECT_GE(tips.m_nBoxWidth, 54);
    EXPECT_LE(tips.m_nBoxHeight, 2 * font.GetLineHeight());
}

TEST_F(TooltipsTest, TheBoxStaysOnTheScreen) {
    const host::Point corner{ScreenWidth - 1, ScreenHeight - 1};
    Frame(81, nullptr, corner);
    m_clock->advance(1000);
    ASSERT_EQ(Frame(81, nullptr, corner), 1);
    EXPECT_EQ(Tips().m_nBoxX + Tips().m_nBoxWidth + 4, ScreenWidth);
    EXPECT_EQ(Tips().m_nBoxY + Tips().m_nBoxHeight + 4, ScreenHeight);

    FillBack(0);
    Tips().Draw();
    const int x = Tips().m_nBoxX, y = Tips().m_nBoxY;
    EXPECT_EQ(Back(x + 3, y), 251) << "top row";
    EXPECT_EQ(Back(x, y + 3), 213) << "left column";
    EXPECT_EQ(Back(x + 1, y + 1), 247) << "the fill";
    if (const char* dir = std::getenv("UI_SCREENSHOT_DIR"); dir && *dir) {
        LoadGamePalette();
        m_device->Flip();
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/hover-bottom-right.png"));
    }
}

TEST_F(TooltipsTest, AMissingDataFileShowsNoBox) {
    namespace fs = std::filesystem;
    ASSERT_TRUE(datakit::quellatro::writeIndexedText(uitest::DataFolder(), "Help\\Orphan", {"", "Alone"}));
    fs::remove(uitest::DataFolder() / "Help" / "Orphan.dat");
    CTooltips tips("Help\\Orphan");
    EXPECT_EQ(tips.m_nCount, 1);
    EXPECT_EQ(AfterRest(tips, 1), 0);
    EXPECT_EQ(tips.m_pBox, nullptr);
}

TEST_F(TooltipsTest, TheManagementScreensEraseTheBoxShownLast) {
    SetWindowLayer(1);
    Frame(81);
    m_clock->advance(1000);
    ASSERT_EQ(Frame(81), 1);
    Frame(0);  // off the hot spot: the old box is marked for erasing
    ASSERT_NE(Tips().m_rcBox.left, -1);
    UpdateWindows();
    EXPECT_EQ(Tips().m_rcBox.left, -1);
    Tips().Enable(0);
    EXPECT_EQ(Frame(81), 0) << "disabled";
}

}  // namespace
