// A page of every control kind and both kinds of drawn item over the main menu's background, in
// the generated art and fonts, against its golden picture; after a minimise and a restore it is
// drawn again the same and waits to fade in.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "datakit/generator.h"
#include "frontend/name_value_list.h"
#include "map/entity.h"
#include "menu_fixture.h"
#include "screens/face_set.h"
#include "test_paths.h"

namespace {

// Build puts the controls, a portrait and sprites on the page and has the window painted; the test
// then takes a screenshot and compares it twice, with the stored picture and with a second shot
// after a minimise and restore. Both comparisons are made on the bytes of the PNG files, so a
// change in how the picture is encoded counts as a difference too. Positions, texts and colours in
// Build are all part of the stored picture and cannot change without a new one.
constexpr host::ColorRef kPageWhite = host::rgb(255, 255, 255);
constexpr host::ColorRef kPageBlack = host::rgb(0, 0, 0);
constexpr host::ColorRef kPageHighlight = host::rgb(230, 230, 230);
constexpr host::ColorRef kPageShadow = host::rgb(220, 220, 220);
constexpr host::ColorRef kPageFrame = host::rgb(10, 10, 10);
constexpr host::ColorRef kPagePaper = host::rgb(236, 226, 196);

// A file that cannot be opened gives an empty vector, which is how ExpectGolden notices that the
// golden picture is missing.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class MenuKitPage : public MenuScreen {
protected:
    void SetUp() override {
        MenuScreen::SetUp();
        // Just these two generator steps run, in the order in which the generator lists them.
        for (const auto& step : datakit::generatorSteps("quellatro"))
            if (step.name == "faces" || step.name == "people_tables") {
                ASSERT_TRUE(step.run(m_folder.path())) << step.name;
            }
        // The base class loaded the art before the face files were written, so it is loaded again;
        // the head count below shows that the faces are now there.
        m_frontEnd->LoadMenuArt();
        ASSERT_GT(m_frontEnd->FaceSet()->m_nHeadCount, 0);
        // The background remapped to the page palette, as the page machine shows it.
        CBMP background("Graphics\\Menu\\Main Menu.bmp");
        // The table comes from the palette built in the base SetUp. Without the remap the
        // picture's own indices would be shown through the page palette and take the wrong
        // colours.
        background.RemapPixels(m_frontEnd->RemapTable());
        ASSERT_EQ(m_device->CreateSurfaceFromBMP(background, m_backgroundSurface), 1);
        // A negative index makes PaintBackground copy the surface instead of filling.
        m_pageIndex = -1;
    }

    void Build() {
        CFrontEnd& fe = *m_frontEnd;
        host::Font* large = fe.LargeFont();
        host::Font* small = fe.SmallFont();
        fe.CreateCentredLabel("Every control of the kit", 0, 12, 640, 24, kPageWhite, kNoColour, large);
        fe.CreateButton("Start Game", 64, 50, 128, 24, kPageBlack, kPageHighlight, kPageShadow, kPageFrame, large, 9, 12);
        host::Window* off = fe.CreateButton("Cancel", 64, 82, 128, 24, kPageBlack, kPageHighlight, kPageShadow, kPageFrame, large, 9, 12);
        // Same colours and font as the button above, so the picture shows the enabled and the
        // disabled look one under the other.
        host::enableWindow(*off, false);
        fe.CreateButton("Continue Previous Game", 224, 50, 192, 24, kPageBlack, kPageHighlight, kPageShadow, kPageFrame, large, 0, 15);
        fe.CreateButton("800x600", 224, 82, 64, 16, kPageBlack, kPageHighlight, kPageShadow, kPageFrame, small, 1, 11);
        host::Window* current = fe.CreateButton("640x480", 292, 82, 64, 16, kPageBlack, kPageHighlight, kPageShadow, kPageFrame, small, 1, 11);
        host::enableWindow(*current, false);
        const host::ColorRef gangs[4] = {host::rgb(200, 30, 30), host::rgb(30, 160, 40), host::rgb(40, 60, 200),
                                         host::rgb(230, 130, 20)};
        // The swatches start at x = 440, 476, 512 and 548; each is 32 wide, which leaves gaps of
        // 4, and the last ends at 580.
        for (int i = 0; i < 4; ++i)
            fe.CreateSwatchButton("", 440 + 36 * i, 50, 32, 24, kPageBlack, gangs[i], kPageHighlight, kPageShadow, kPageFrame, large);
        fe.CreateFrameButton("", 440, 82, 96, 32, kPageBlack, kPageHighlight, kPageShadow, kPageFrame, large, 3);
        fe.CreateSpriteButton("Go", 544, 82, 64, 24, kPageWhite, small, 9, 2, 12);

        fe.CreateLabel("First name:", 64, 130, 100, 20, kPageWhite, kNoColour, large);
        fe.CreateEdit(170, 130, 120, 20, 13, "Lucky", kPageBlack, kPagePaper, large, nullptr);
        host::Window* list = fe.CreateListBox(64, 160, 226, 90, kPageBlack, kPagePaper, small);
        for (const char* row : {"Chicago 1929", "The Docks", "Little Italy", "Uptown", "Riverside", "The Stockyards",
                                "South Side", "Old Town"})
            host::sendMessage(*list, host::msg::kLbAddString, 0, reinterpret_cast<intptr_t>(row));
        // Rows count from 0, so this selects "The Docks".
        host::sendMessage(*list, host::msg::kLbSetCurSel, 1, 0);

        CNameValueList connections;
        CNameValueList::Add("Local network", nullptr, &connections);
        CNameValueList::Add("Internet address", nullptr, &connections);
        host::Window* combo = fe.CreateComboBox(320, 130, 280, 80, kPageBlack, kPagePaper, small);
        CNameValueList::FillComboBox(&connections, combo);
        host::sendMessage(*combo, host::msg::kCbSetCurSel, 0, 0);
        CNameValueList::Clear(&connections);

        // One label covers tabs, explicit line breaks and wrapping at its width of 200.
        fe.CreateLabel("Score:\t\t\t120\nTerritory:\t\t14\nA longer line that wraps inside its label", 320, 160,
                       200, 72, kPageWhite, kNoColour, small);
        fe.CreateLabel("On paper", 530, 160, 80, 20, kPageBlack, kPagePaper, small);
        host::Window* bar = fe.CreateScrollBar(64, 270, 226, 16, 0, kPagePaper);
        host::sendMessage(*bar, host::msg::kSbmSetRange, 30, 100);
        // In the range 30 to 100, position 60 is 30 of 70 steps, so the thumb belongs a little
        // before the middle.
        host::sendMessage(*bar, host::msg::kSbmSetPos, 60, 1);
        host::Window* vbar = fe.CreateScrollBar(300, 160, 16, 90, 1, kPagePaper);
        host::sendMessage(*vbar, host::msg::kSbmSetRange, 1, 10);
        host::sendMessage(*vbar, host::msg::kSbmSetPos, 3, 1);
        host::Window* check = fe.CreateCheckBox(320, 270, 20, 20, kPagePaper);
        host::sendMessage(*check, host::msg::kBmSetCheck, 1, 0);
        // The edit has to exist first, because the up-down control is given it as its buddy.
        host::Window* buddy = fe.CreateEdit(360, 270, 40, 20, 4, "", kPageBlack, kPagePaper, small, "0123456789");
        fe.CreateUpDown(400, 270, 16, 20, 1, 6, 10, 8, buddy);

        // The head is taken from the generated set rather than by a fixed number, and both checks
        // come before the index below.
        const CHeadGroup* group = fe.FaceSet()->GetHeadGroup(0);
        ASSERT_NE(group, nullptr);
        ASSERT_FALSE(group->m_Heads[0].empty());
        CEntity leader;
        leader.m_Kind = 30;
        leader.m_Id = 7;
        // Bit 15 is set on top of the head's number: head 5 would give 0x8005.
        leader.m_Status = static_cast<uint32_t>(group->m_Heads[0][0] | (1u << 15));
        fe.AddPortrait(&leader, 64, 320);
        fe.AddSprite(fe.MenuButtons(), 7, 140, 336);
        fe.AddSprite(fe.MenuButtons(), 10, 180, 332);
        fe.AddSprite(fe.Flags(), 2, 230, 340);

        // Portraits and sprites are drawn in the main window's own paint, so the whole window is
        // invalidated once they have been added; Pump then handles the messages still waiting.
        host::invalidateRect(*m_window, nullptr, true);
        host::updateWindow(*m_window);
        Pump();
    }

    // The golden picture; FRONTEND_GOLDEN_UPDATE=1 writes it anew (look at it before keeping it).
    void ExpectGolden(const std::filesystem::path& shot) {
        const std::filesystem::path golden =
            std::filesystem::path(PROJECT_SOURCE_PATH) / "quellatro/frontend/tests/golden/menu_kit_page.png";
        // The comparison below still runs after an update, and then it compares the shot with its
        // own copy. Any value that starts with 1 turns the update on.
        if (const char* update = std::getenv("FRONTEND_GOLDEN_UPDATE"); update && *update == '1') {
            std::filesystem::create_directories(golden.parent_path());
            std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
        }
        const auto want = ReadAll(golden);
        const auto got = ReadAll(shot);
        ASSERT_FALSE(want.empty()) << "no golden picture at " << golden;
        if (got != want) {
            // The shot is in the test's temporary folder, so a copy is kept outside it; a later
            // failing run overwrites that copy.
            const auto kept = std::filesystem::temp_directory_path() / "menu_kit_page.actual.png";
            std::filesystem::copy_file(shot, kept, std::filesystem::copy_options::overwrite_existing);
            ADD_FAILURE() << "the page differs from its golden picture; this run's is at " << kept;
        }
    }
};

TEST_F(MenuKitPage, EveryKindOnThePageMatchesItsGoldenPictureAndComesBackAfterARestore) {
    Build();
    EXPECT_FALSE(host::anyUpdateRegion(*m_window)) << "every control has painted";
    const auto shot = m_folder.path() / "page.png";
    ASSERT_TRUE(host::saveScreenshot(shot.string()));
    ExpectGolden(shot);

    // Minimised, the screen is lost; restored, the page is painted again and waits to fade in.
    host::headless::injectMinimize();
    Pump();
    EXPECT_TRUE(m_frontEnd->RestorePending());
    // Blanking the screen while the window is minimised means that the second shot cannot match
    // through pixels left over from the first.
    FillScreen(0);
    host::headless::injectRestore();
    Pump();
    EXPECT_FALSE(m_frontEnd->RestorePending());
    // This test never calls Idle, so the fade that the restore asked for is still waiting.
    EXPECT_TRUE(m_frontEnd->FadeInPending());
    EXPECT_FALSE(host::anyUpdateRegion(*m_window));
    const auto again = m_folder.path() / "again.png";
    ASSERT_TRUE(host::saveScreenshot(again.string()));
    // The comparison is with this run's first shot, so a page that differs from the golden picture
    // can still pass here.
    if (ReadAll(again) != ReadAll(shot)) {
        const auto kept = std::filesystem::temp_directory_path() / "menu_kit_page.restored.png";
        std::filesystem::copy_file(again, kept, std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << "the page differs after the restore; it is at " << kept;
    }
}

}  // namespace
