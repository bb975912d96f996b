// The status overlay: the line rule, the page and lieutenant keys and the gang page's limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gang/gangster.h"
#include "host/display.h"
#include "law/officials.h"
#include "shell/shell_globals.h"
#include "shell/text.h"
#include "ui/status_overlay.h"
#include "ui_fixture.h"
#include "../../screens/tests/mini_world.h"

// Drives the status overlay by putting scan codes in the global key table, calling Update to
// choose a page or lieutenant, and calling Draw to fill the page surface. Results are read from
// the page number, the lieutenant index and the line position, or from the pixels of single lines.
// Keys count only while m_bHover is set, so the tests set it by hand. World objects are locals of
// the tests, and whatever points at them is cleared before they go.
class StatusOverlay : public UiScreen {
protected:
    void SetUp() override {
        UiScreen::SetUp();
        m_index = CreateGameWindow(m_window, 19, 100, 100, 210, 320, -1);
        m_overlay = dynamic_cast<CTooltipWindow*>(GetWindowAt(m_index));
        ASSERT_NE(m_overlay, nullptr);
        ASSERT_NE(m_overlay->PageSurface(), nullptr);
    }
    void TearDown() override {
        // The key table outlives the window, so keys a test left down are released before the next
        // one.
        for (uint8_t& k : KeyStateTable) k = 0;
        DestroyWindowAt(m_index);
        UiScreen::TearDown();
    }
    // The page's lines as the line positions they took.
    int32_t Lines() const { return m_overlay->LinePosition() / 12; }
    CTooltipWindow* m_overlay = nullptr;
    int m_index = -1;
};

TEST_F(StatusOverlay, LinesBelowTheSurfaceAndWideLinesAreDropped) {
    m_overlay->ClearPage();
    const std::string wide(120, 'W');
    // Makes sure the text really is too wide for a line with the font in use; otherwise the
    // dropping would not be tested.
    ASSERT_GE(m_overlay->Font()->GetStringWidth(wide.c_str()), 200);
    m_overlay->AddLine("GENERAL STATUS");
    m_overlay->AddLine(wide.c_str());
    EXPECT_EQ(m_overlay->LinePosition(), 12) << "a wide line keeps the position";
    // After the title the position is 12, so 23 of the 40 lines fit, starting at 12 to 276. The
    // other 17 are dropped and leave the position at 288.
    for (int i = 0; i < 40; ++i) m_overlay->AddLine("x");
    EXPECT_EQ(m_overlay->LinePosition(), 288) << "the last line starts at 276";
}

TEST_F(StatusOverlay, KeysChoosePagesOnlyWhileHovered) {
    struct Case {
        int scanCode;
        int page;
    };
    // The page is the scan code less 2: code 2, the key 1, gives page 0, and code 11, the key 0,
    // gives page 9.
    const Case cases[] = {{2, 0}, {3, 1}, {10, 8}, {11, 9}, {6, 4}};
    for (const Case& c : cases) {
        // The key is already down for the update without hover, so an unchanged page shows that
        // hover decides and not the key.
        const int before = m_overlay->Page();
        KeyStateTable[c.scanCode] = 1;
        m_overlay->m_bHover = 0;
        m_overlay->Update();
        EXPECT_EQ(m_overlay->Page(), before) << "not hovered";
        m_overlay->m_bHover = 1;
        m_overlay->Update();
        EXPECT_EQ(m_overlay->Page(), c.page) << "scan code " << c.scanCode;
        KeyStateTable[c.scanCode] = 0;
    }
    // Code 13 moves the lieutenant index up once per update while it is held, so two updates give
    // 2.
    KeyStateTable[13] = 1;
    m_overlay->m_bHover = 1;
    m_overlay->Update();
    m_overlay->Update();
    EXPECT_EQ(m_overlay->LieutenantIndex(), 2);
    KeyStateTable[13] = 0;
    KeyStateTable[12] = 1;
    // Four steps down from 2 pass through 1 and 0, and the last two must not go below 0.
    for (int i = 0; i < 4; ++i) m_overlay->Update();
    EXPECT_EQ(m_overlay->LieutenantIndex(), 0) << "stops at 0";
    m_overlay->m_bHover = 0;
    KeyStateTable[12] = 0;
    KeyStateTable[13] = 1;
    m_overlay->Update();
    EXPECT_EQ(m_overlay->LieutenantIndex(), 0) << "not hovered";
}

TEST_F(StatusOverlay, GangPageLimitsTheLieutenantAndCopesWithNone) {
    MiniWorld world;
    KeyStateTable[6] = 0;
    KeyStateTable[7] = 1;  // key 6: gang 1's page
    m_overlay->m_bHover = 1;
    m_overlay->Update();
    KeyStateTable[7] = 0;
    ASSERT_EQ(m_overlay->Page(), 5);
    m_overlay->Draw();
    // Title, blank, three stance lines, four counts and "No lieutenants".
    EXPECT_EQ(Lines(), 10);
    world.Lieutenant(10);
    KeyStateTable[13] = 1;
    // Five steps up would lead to index 5, but with one lieutenant only 0 is valid. The index is
    // read after Draw, once the page has met the real list.
    for (int i = 0; i < 5; ++i) m_overlay->Update();
    KeyStateTable[13] = 0;
    m_overlay->Draw();
    EXPECT_EQ(m_overlay->LieutenantIndex(), 0) << "limited to the only lieutenant";
    // The count stays at 10 because the lieutenant's line takes the place of the "No lieutenants"
    // line.
    EXPECT_EQ(Lines(), 10) << "the lieutenant's line, no team orders";
}

TEST_F(StatusOverlay, GeneralAndSoundPagesWithoutAWorld) {
    m_overlay->Draw();
    EXPECT_EQ(Lines(), 2) << "only the title and the blank line";
    MiniWorld world;
    world.world.m_PsychoMode = 1;
    m_overlay->Draw();
    // With a world and its psycho mode set, five lines follow the title and the blank.
    EXPECT_EQ(Lines(), 7);
}

namespace {

/// The rows of one line of the page (12 pixels each), as bytes.
std::string LineBand(host::Surface* page, int line) {
    // Locks the whole page and copies full rows by pitch, so two bands can be compared as strings.
    // A failed lock gives an empty string, and a band past the bottom is cut at the page height.
    host::LockedRect r;
    if (page->lock(nullptr, r) != host::DisplayResult::Ok) return {};
    std::string band;
    for (int y = line * 12; y < line * 12 + 12 && y < static_cast<int>(page->height()); ++y)
        band.append(reinterpret_cast<const char*>(r.bits + y * r.pitch), static_cast<size_t>(r.pitch));
    // The surface is unlocked before returning, so the next Draw can write to it.
    page->unlock();
    return band;
}

}  // namespace

TEST_F(StatusOverlay, PolicePageShowsTheChiefsCountsLineByLine) {
    MiniWorld world;
    CPoliceChief chief;
    world.world.m_pPoliceChief = &chief;
    KeyStateTable[4] = 1;  // key 3: the police page
    m_overlay->m_bHover = 1;
    m_overlay->Update();
    KeyStateTable[4] = 0;
    ASSERT_EQ(m_overlay->Page(), 2);
    auto draw = [&] {
        m_overlay->Draw();
        std::vector<std::string> bands;
        for (int line = 0; line < 18; ++line) bands.push_back(LineBand(m_overlay->PageSurface(), line));
        return bands;
    };
    // The page without any counts is the baseline for the comparison line by line.
    const std::vector<std::string> empty = draw();
    // Title, blank, five duty counts, four gang areas, prisoners and six crime states.
    EXPECT_EQ(Lines(), 18);
    CPoliceLieutenant guard;
    chief.m_GuardSquads.AddUnique(&guard);
    chief.m_GangAreaPatrols[2] = 7;
    CPerson prisoner;
    chief.m_Prisoners.AddUnique(&prisoner);
    const std::vector<std::string> counted = draw();
    EXPECT_EQ(Lines(), 18);
    for (int line = 0; line < 18; ++line) {
        const bool changes = line == 2 || line == 9 || line == 11;
        EXPECT_EQ(counted[size_t(line)] != empty[size_t(line)], changes) << "line " << line;
    }
    // The lists hold pointers to the local guard and prisoner, which are destroyed before the
    // chief, so they are emptied first.
    chief.m_GuardSquads.RemoveAll();
    chief.m_Prisoners.RemoveAll();
    chief.m_GangAreaPatrols[2] = 0;
    // Going back to zero must also remove the earlier digits, so this fails if Draw leaves old
    // pixels behind.
    EXPECT_EQ(draw(), empty) << "the same counts draw the same page";
    // The chief is destroyed before the world, which must not keep a pointer to it.
    world.world.m_pPoliceChief = nullptr;
}
