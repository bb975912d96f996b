// The pages' shared command rules: push buttons acting on release, questions, the navigation
// row, the week question, the map pages' commands, and the wait window's planning steps.
#include <gtest/gtest.h>

#include <array>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "ai/gang_leader.h"
#include "datakit/generator.h"
#include "city/city.h"
#include "host/display.h"
#include "host/files.h"
#include "host/sound.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "mapview/map_windows.h"
#include "mapview/overview_map_window.h"
#include "mapview/small_map_window.h"
#include "net/net_session.h"
#include "people/task.h"
#include "map/people.h"
#include "screens/wait_window.h"
#include "shell/cd_player.h"
#include "shell/direct_sound.h"
#include "shell/shell_globals.h"
#include "ui/message_box.h"
#include "ui/text_field.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"
#include "weekly/last_week_report.h"
#include "screen_fixture.h"

namespace {

// Drives the screen set through its command handlers and page steps as a frame would, then checks
// modes, button bytes, open boxes and the actions posted to the session. A handler marks a button
// as pressed and the page's step acts once the mouse button is up over the same command; questions
// run their routine when Notify brings the answer. Mouse, keyboard, session and report are globals
// that tests set and have to put back. Notify takes its window number or value as a pointer, which
// this cast supplies.
void* Index(int i) { return reinterpret_cast<void*>(static_cast<intptr_t>(i)); }

class Commands : public ScreenPages {
protected:
    // The mouse button, the key table and the keyboard flag are globals that outlive the test, so
    // a key or button left down here would act in the next one. Entry 0x39 is the key that swaps
    // the maps.
    void TearDown() override {
        g_LeftButtonState = 0;
        KeyStateTable[0x39] = 0;
        KeyboardTaken = 0;
        ScreenPages::TearDown();
    }
    /// A press of the command on the page handlers, as the frame's dispatch gives it.
    void Press(int32_t command, void (CGameScreen::*handler)()) {
        CGameScreen* s = m_screen;
        s->m_nCommand = command;
        (s->*handler)();
        // Noted only after the handler, which can so tell a new press from a command that is still
        // the same. Some tests set m_nPrevCommand back to 0 before they press the same command
        // again.
        s->m_nPrevCommand = command;
    }
    /// A frame of a page's step with the command under the pointer and the button's state.
    void Step(int32_t command, int down, void (CGameScreen::*step)()) {
        // Unlike Press this leaves m_nPrevCommand alone. It still names the button that was
        // pressed, so a step with the same command and the mouse button up is a release on that
        // button, and one with another command is a release elsewhere.
        CGameScreen* s = m_screen;
        g_LeftButtonState = down;
        s->m_nCommand = command;
        (s->*step)();
    }
};

// PressButton sets the caller's byte to 1 and remembers where it is in m_apPressed, one place for
// each group of buttons. ReleasedCommand waits for the mouse button to go up, sets the byte back
// to 0, forgets it, and returns the command if it is still the previous one, otherwise 0.
TEST_F(Commands, APushButtonActsOnlyWhenPressAndReleaseFallOnIt) {
    uint8_t state = 0;
    m_screen->PressButton(state, CGameScreen::kPressLists);
    EXPECT_EQ(state, 1);
    // Command and previous command equal means that the pointer is still on the button that was
    // pressed.
    m_screen->m_nPrevCommand = m_screen->m_nCommand = 781;
    g_LeftButtonState = 1;
    EXPECT_EQ(m_screen->ReleasedCommand(CGameScreen::kPressLists), 0) << "still held";
    EXPECT_EQ(state, 1);
    g_LeftButtonState = 0;
    EXPECT_EQ(m_screen->ReleasedCommand(CGameScreen::kPressLists), 781);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(m_screen->ReleasedCommand(CGameScreen::kPressLists), 0) << "forgotten";
    // Pressed, then released over another element: back to normal, no action.
    m_screen->PressButton(state, CGameScreen::kPressLists);
    m_screen->m_nCommand = 782;
    EXPECT_EQ(m_screen->ReleasedCommand(CGameScreen::kPressLists), 0);
    EXPECT_EQ(state, 0);
    // The remembered entry points at the button's own byte, here a local variable, so it must be
    // dropped even when the release leads to no action.
    EXPECT_EQ(m_screen->m_apPressed[CGameScreen::kPressLists], nullptr);
    // A disabled button is neither pressed nor remembered.
    state = 2;
    m_screen->PressButton(state, CGameScreen::kPressLists);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(m_screen->m_apPressed[CGameScreen::kPressLists], nullptr);
}

// The caller's byte guards the question: while it is 1 a further call opens nothing. In an answer,
// 2 is Yes and 3 is No, and both close the question. The routine given here switches the left page
// to mode 9, which shows whether it ran.
TEST_F(Commands, AQuestionOpensOncePerPressAndYesRunsItsRoutine) {
    uint8_t asked = 0;
    const ScreenSpriteElement& at = m_screen->Layout(kLayoutLieutenantsLeft).Sprite("Sack");
    m_screen->AskQuestion(asked, at, "Sure?", &CGameScreen::ClearPages);
    const int box = m_screen->m_nQuestionBox;
    ASSERT_GE(box, 0);
    EXPECT_EQ(asked, 1);
    m_screen->AskQuestion(asked, at, "Sure?", &CGameScreen::ClearPages);
    EXPECT_EQ(m_screen->m_nQuestionBox, box) << "the asked byte stops a second box";
    m_screen->Notify(7, Index(box), 3);
    EXPECT_EQ(m_screen->m_nQuestionBox, -1);
    EXPECT_NE(m_screen->m_nLeftMode, 9) << "No runs nothing";
    // The byte belongs to the caller, so the test clears it by hand to be allowed to ask again.
    asked = 0;
    m_screen->AskQuestion(asked, at, "Sure?", &CGameScreen::ClearPages);
    m_screen->Notify(7, Index(m_screen->m_nQuestionBox), 2);
    EXPECT_EQ(m_screen->m_nLeftMode, 9) << "Yes runs the routine";
    EXPECT_EQ(m_screen->m_nQuestionBox, -1);
}

// The nickname is cut to 20 characters and the surname to 15, so 30 letters of each still give a
// question that fits its box. The nickname fills the first %s and the surname the second.
TEST_F(Commands, QuestionNamesAreCutForDisplay) {
    m_world.Names({"Al"}, {std::string(30, 'S')}, {std::string(30, 'N')});
    CLieutenant* l = m_world.Name(m_world.Lieutenant(5), 0, 0, 0);
    const std::string q = CGameScreen::PersonQuestion("Do you really want to sack \"%s\" %s?", l);
    EXPECT_EQ(q, "Do you really want to sack \"" + std::string(20, 'N') + "\" " + std::string(15, 'S') + "?");
}

// From each page the navigation row's ids go to their pages, through the lieutenants page where
// a back request must return there.
TEST_F(Commands, TheNavigationRowGoesWhereEachPageSends) {
    using H = void (CGameScreen::*)();
    // Starting pages, the handler and its command, then the pages expected and the left page that
    // a back request would return to. A previousLeft of -1 means that this must stay as it was
    // before the press.
    struct Case {
        int left, right;
        H handler;
        int command;
        int newLeft, newRight, previousLeft;
    };
    const Case cases[] = {
        {3, 2, &CGameScreen::OnLieutenantsCommand, 700, 3, 2, -1},
        {3, 2, &CGameScreen::OnLieutenantsCommand, 703, 14, 14, 3},
        {3, 2, &CGameScreen::OnLieutenantsCommand, 704, 11, 9, 3},
        {3, 2, &CGameScreen::OnLieutenantsCommand, 705, 12, 12, 3},
        {3, 2, &CGameScreen::OnLieutenantsCommand, 706, 2, 2, 3},
        {3, 2, &CGameScreen::OnLieutenantsCommand, 707, 13, 13, 3},
        {3, 2, &CGameScreen::OnLieutenantsCommand, 701, 7, 7, 3},
        {4, 4, &CGameScreen::OnSmallMapCommand, 700, 3, 4, -1},
        {4, 4, &CGameScreen::OnSmallMapCommand, 706, 4, 4, -1},
        {2, 2, &CGameScreen::OnOverviewMapCommand, 700, 3, 2, -1},
        {12, 12, &CGameScreen::OnReportCommand, 704, 11, 11, 12},
        {12, 12, &CGameScreen::OnReportCommand, 705, 12, 12, -1},
        {12, 12, &CGameScreen::OnReportCommand, 706, 2, 2, 3},
        {13, 13, &CGameScreen::OnOptionsCommand, 707, 13, 13, -1},
        {13, 13, &CGameScreen::OnOptionsCommand, 704, 11, 11, 13},
        {13, 13, &CGameScreen::OnOptionsCommand, 702, 8, 8, 3},
        {11, 9, &CGameScreen::OnNewspaperCommand, 704, 11, 9, -1},
        {11, 9, &CGameScreen::OnNewspaperCommand, 701, 7, 7, 3},
        {14, 14, &CGameScreen::OnDiplomacyCommand, 703, 14, 14, -1},
        {14, 14, &CGameScreen::OnDiplomacyCommand, 702, 8, 8, 3},
        {14, 14, &CGameScreen::OnDiplomacyCommand, 706, 2, 2, 14},
        {14, 14, &CGameScreen::OnRivalListCommand, 703, 14, 14, -1},
        {14, 14, &CGameScreen::OnRivalListCommand, 706, 2, 2, 3},
        {14, 14, &CGameScreen::OnRivalListCommand, 704, 11, 11, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.right) + " " + std::to_string(c.command));
        // Going to the lieutenants page first gives each case the same history, whatever the case
        // before left behind. The expected 3 in the last column then tells a route through that
        // page from a direct one: from the report page, 706 stores 3 while 704 stores 12.
        m_screen->SetPanelMode(3, 2);
        m_screen->SetPanelMode(c.left, c.right);
        // Read after the starting pages are set, because setting them changes it too.
        const int before = m_screen->m_nPrevLeftMode;
        Press(c.command, c.handler);
        EXPECT_EQ(m_screen->m_nLeftMode, c.newLeft);
        EXPECT_EQ(m_screen->m_nRightMode, c.newRight);
        EXPECT_EQ(m_screen->m_nPrevLeftMode, c.previousLeft < 0 ? before : c.previousLeft);
    }
}

TEST_F(Commands, TheWeekQuestionIsCentredCaptionedAndAskedAgainAfterNo) {
    // The stored week counts from zero, so 4 is shown as week 5. The number of weeks is added to
    // the caption for goal type 3 and left out for goal type 0, as the second half of the test
    // shows.
    m_world.world.m_WeekNumber = 4;
    m_world.world.m_GoalType = 3;
    m_world.world.m_GoalWeeks = 20;
    m_screen->m_nFramesDrawn = 2;
    m_screen->SetPanelMode(3, 2);
    Press(400, &CGameScreen::OnLieutenantsCommand);
    // Command 400 only sets the state to 4. The next Update opens the question and moves to 3,
    // where the sequence rests until an answer comes, so a No leaves 3 behind and a new 400 starts
    // from 4 again.
    EXPECT_EQ(m_screen->m_nLeaveState, 4);
    m_screen->Update();
    EXPECT_EQ(m_screen->m_nLeaveState, 3);
    ASSERT_GE(m_screen->m_nQuestionBox, 0);
    CWindow* box = GetWindowAt(m_screen->m_nQuestionBox);
    ASSERT_NE(box->m_pszCaption, nullptr);
    EXPECT_STREQ(box->m_pszCaption, "Week 5 of 20");
    // Centring the box again must not move it. This checks the position without fixing coordinates
    // that depend on the size of the box.
    const int32_t x = box->m_nX, y = box->m_nY;
    box->CentreOnScreen();
    EXPECT_EQ(std::make_tuple(box->m_nX, box->m_nY), std::make_tuple(x, y)) << "centred";
    m_screen->Notify(7, Index(m_screen->m_nQuestionBox), 3);
    EXPECT_EQ(m_screen->m_nQuestionBox, -1);
    m_screen->Update();
    EXPECT_EQ(m_screen->m_nLeaveState, 3) << "No leaves the sequence idle";
    m_world.world.m_GoalType = 0;
    Press(400, &CGameScreen::OnLieutenantsCommand);
    m_screen->Update();
    ASSERT_GE(m_screen->m_nQuestionBox, 0) << "400 asks again";
    EXPECT_STREQ(GetWindowAt(m_screen->m_nQuestionBox)->m_pszCaption, "Week 5");
}

// The map pages -----------------------------------------------------------------------------------

TEST_F(Commands, OverlayCommandsToggleTheMapsBits) {
    m_screen->SetPanelMode(2, 2);
    auto* map = dynamic_cast<CMapWindowBase*>(m_screen->m_pOverviewMap);
    ASSERT_NE(map, nullptr);
    const uint32_t before = map->m_ViewFlags;
    Press(782, &CGameScreen::OnOverviewMapCommand);
    // Compared with the earlier value by exclusive or, so the check holds whichever way the bit
    // stood when the map was opened.
    EXPECT_EQ(map->m_ViewFlags & 0x800, (before & 0x800) ^ 0x800);
    Press(786, &CGameScreen::OnOverviewMapCommand);
    EXPECT_EQ(map->m_ViewFlags & 0x80, (before & 0x80) ^ 0x80);
    Press(791, &CGameScreen::OnOverviewMapCommand);
    // The mask 0xFF8 covers bits 3 to 11, which take in the two bits toggled above and the group
    // overlay's bit 8. The lower three bits are not looked at.
    EXPECT_EQ(map->m_ViewFlags & 0xFF8, 0u) << "all overlays off";
}

// Command 780 switches the view both ways while 779 only leaves it, so the flag goes 1, 0, 1 and
// then 0.
TEST_F(Commands, TheFittedViewIsEnteredAndLeftOnTheRightOverview) {
    m_screen->SetPanelMode(3, 2);
    auto* map = dynamic_cast<COverviewMapWindow*>(m_screen->m_pOverviewMap);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_bFramePlacing, 0);
    Press(780, &CGameScreen::OnOverviewPanelCommand);
    EXPECT_EQ(map->m_bFramePlacing, 1);
    Press(780, &CGameScreen::OnOverviewPanelCommand);
    EXPECT_EQ(map->m_bFramePlacing, 0);
    Press(780, &CGameScreen::OnOverviewPanelCommand);
    Press(779, &CGameScreen::OnOverviewPanelCommand);
    EXPECT_EQ(map->m_bFramePlacing, 0) << "779 leaves it";
}

TEST_F(Commands, TheGroupOverlayShowsTheSelectedLieutenant) {
    CLieutenant* l = m_world.Lieutenant(7);
    m_screen->RefreshRoster();
    m_screen->SetPanelMode(3, 2);
    m_screen->m_nLeftSlot = 0;
    auto* map = dynamic_cast<CMapWindowBase*>(m_screen->m_pOverviewMap);
    ASSERT_NE(map, nullptr);
    // The screen keeps flags of its own beside the map's. The test sets them by hand before each
    // press: with bit 8 clear the overlay comes on, with it set the overlay goes off.
    m_screen->m_dwMapViewFlags = 0;
    Press(783, &CGameScreen::OnOverviewPanelCommand);
    EXPECT_NE(map->m_ViewFlags & 8, 0u);
    EXPECT_EQ(map->m_pSelectedMember, l);
    m_screen->m_dwMapViewFlags = 8;
    Press(783, &CGameScreen::OnOverviewPanelCommand);
    EXPECT_EQ(map->m_ViewFlags & 8, 0u);
    // A rebuilt roster drops the overlay, whose team may have changed.
    m_screen->m_dwMapViewFlags = 0;
    m_screen->m_nPrevCommand = 0;
    Press(783, &CGameScreen::OnOverviewPanelCommand);
    ASSERT_NE(map->m_ViewFlags & 8, 0u);
    m_screen->RefreshRoster();
    EXPECT_EQ(map->m_ViewFlags & 8, 0u);
}

// Selecting another lieutenant keeps the name typed for the old one's team, shows the new
// one's, goes on with an order being given and shows his group on the map with the overlay on.
TEST_F(Commands, SelectingALieutenantStoresTheOldTeamsNameAndShowsTheNewOnesGroup) {
    // The first lieutenant has no team name of his own yet and the second has one, so a name
    // stored under the wrong man would show in the checks.
    CLieutenant* first = m_world.Lieutenant(7);
    CLieutenant* second = m_world.Lieutenant(8);
    second->SetTeamName("The Moran mob");
    m_screen->RefreshRoster();
    m_screen->SetPanelMode(3, 2);
    m_screen->m_nLeftSlot = 0;
    m_screen->ShowTeamName(1);
    CTextField* field = m_screen->m_PersonAction.teamNameField;
    ASSERT_NE(field, nullptr);
    // Text in the field belongs to nobody until the selection changes: SelectLieutenant has to
    // store it under the old slot before it moves to the new one and refills the field.
    field->SetText("Dutch's boys");
    auto* map = dynamic_cast<CMapWindowBase*>(m_screen->m_pOverviewMap);
    ASSERT_NE(map, nullptr);
    m_screen->m_dwMapViewFlags = 8;
    m_screen->m_bTabB = 1;
    // Cleared so that the 1 found after the selection can only have been set by it, with the
    // orders tab open.
    m_screen->m_OrderOverlay.m_bGivingOrder = 0;
    m_screen->SelectLieutenant(1);
    EXPECT_STREQ(first->GetTeamName(), "Dutch's boys");
    EXPECT_EQ(m_screen->m_nLeftSlot, 1);
    char text[50] = {};
    field->GetText(text, sizeof text);
    EXPECT_STREQ(text, "The Moran mob");
    EXPECT_EQ(m_screen->m_OrderOverlay.m_bGivingOrder, 1) << "the orders tab goes on giving the order";
    EXPECT_EQ(map->m_pSelectedMember, second);
    // Without the overlay the map is not told.
    m_screen->m_dwMapViewFlags = 0;
    m_screen->m_bTabB = 0;
    m_screen->m_OrderOverlay.m_bGivingOrder = 0;
    m_screen->SelectLieutenant(0);
    // The slot is back at 0 but the map still has the second lieutenant, since with the overlay's
    // bit clear the change is not passed on.
    EXPECT_EQ(map->m_pSelectedMember, second);
    EXPECT_EQ(m_screen->m_OrderOverlay.m_bGivingOrder, 0);
    // The name that the field showed for him is stored back on leaving and must come out the same.
    EXPECT_STREQ(second->GetTeamName(), "The Moran mob");
}

TEST_F(Commands, CentreOnTheBaseActsOnTheRelease) {
    m_world.leader.m_BasePos.m_X = 60;
    m_world.leader.m_BasePos.m_Y = 50;
    m_screen->SetPanelMode(3, 4);
    CWindow* map = m_screen->m_pSmallMap;
    ASSERT_NE(map, nullptr);
    // Starts in the middle of the first tile, far from the base, so that a move cannot be mistaken
    // for the starting position.
    map->CentreOn(48, 48, 4);
    int32_t x0 = 0, y0 = 0;
    map->GetScrollOffset(&x0, &y0);
    Press(781, &CGameScreen::OnSmallMapPanelCommand);
    EXPECT_EQ(m_screen->m_bCentreHighlight, 1);
    Step(782, 0, &CGameScreen::UpdateMapPage);
    int32_t x = 0, y = 0;
    map->GetScrollOffset(&x, &y);
    EXPECT_EQ(std::make_tuple(x, y), std::make_tuple(x0, y0)) << "released off the button";
    EXPECT_EQ(m_screen->m_bCentreHighlight, 0);
    Press(781, &CGameScreen::OnSmallMapPanelCommand);
    // A frame with the button held comes between press and release and must not move the map; the
    // frame after it, with the button up on the same command, does.
    Step(781, 1, &CGameScreen::UpdateMapPage);
    Step(781, 0, &CGameScreen::UpdateMapPage);
    map->GetScrollOffset(&x, &y);
    EXPECT_NE(std::make_tuple(x, y), std::make_tuple(x0, y0));
    // Map positions count 96 units to a tile, and the extra 48 is the tile's middle: 60 * 96 + 48
    // is 5808. Being one tile off is allowed.
    EXPECT_NEAR(x, 60 * 96 + 48, 96);
    EXPECT_NEAR(y, 50 * 96 + 48, 96);
}

TEST_F(Commands, SpaceSwapsTheMapsOncePerPressKeepingTheCentre) {
    m_screen->SetPanelMode(2, 2);
    ASSERT_NE(m_screen->m_pOverviewMap, nullptr);
    m_screen->m_pOverviewMap->CentreOn(90 * 96, 70 * 96, 3);
    int32_t x = 0, y = 0;
    m_screen->m_pOverviewMap->GetScrollOffset(&x, &y);
    // While a text field holds the keyboard the space key is text, so the maps stay. The key
    // remains down, and the first step after the field lets go counts it as a press.
    KeyboardTaken = 1;
    KeyStateTable[0x39] = 0x80;
    m_screen->UpdateMapPage();
    EXPECT_EQ(m_screen->m_nLeftMode, 2) << "a text field has the keyboard";
    KeyboardTaken = 0;
    m_screen->UpdateMapPage();
    EXPECT_EQ(m_screen->m_nLeftMode, 4);
    EXPECT_EQ(m_screen->m_nRightMode, 4);
    ASSERT_NE(m_screen->m_pSmallMap, nullptr);
    int32_t sx = 0, sy = 0;
    m_screen->m_pSmallMap->GetScrollOffset(&sx, &sy);
    EXPECT_NEAR(sx, x, 96);
    EXPECT_NEAR(sy, y, 96);
    m_screen->UpdateMapPage();
    EXPECT_EQ(m_screen->m_nLeftMode, 4) << "held: once";
    // The key has to be seen up by a step before it can act again. Without this step the next one
    // would look like the same long press.
    KeyStateTable[0x39] = 0;
    m_screen->UpdateMapPage();
    KeyStateTable[0x39] = 0x80;
    m_screen->UpdateMapPage();
    EXPECT_EQ(m_screen->m_nLeftMode, 2);
}

TEST_F(Commands, APendingZoomInShowsTheSmallMapThere) {
    m_screen->SetPanelMode(2, 2);
    // The notice carries x in place of the window number and y in place of the answer, here 3840
    // and 2880. It is only noted; the next step of the page changes to the small map, centres it
    // there and clears the notice.
    m_screen->Notify(22, Index(40 * 96), 30 * 96);
    m_screen->UpdateMapPage();
    EXPECT_EQ(m_screen->m_nLeftMode, 4);
    EXPECT_EQ(m_screen->m_nRightMode, 4);
    EXPECT_EQ(m_screen->m_bMapNotify, 0);
    ASSERT_NE(m_screen->m_pSmallMap, nullptr);
    int32_t x = 0, y = 0;
    m_screen->m_pSmallMap->GetScrollOffset(&x, &y);
    EXPECT_NEAR(x, 40 * 96, 96);
    EXPECT_NEAR(y, 30 * 96, 96);
}

// The wait window -------------------------------------------------------------------------------

class WaitWindow : public UiScreen {
protected:
    // Gang 0 is the player's and the other three fall to the computer. The surnames are built from
    // the slot, so gang 1 is led by Al Bb and appears as "A. Bb", which makes it plain in the list
    // who has gone.
    void SetUp() override {
        UiScreen::SetUp();
        for (int i = 0; i < 4; ++i) {
            m_world.m_Gangs[i] = &m_gangs[i];
            std::snprintf(m_gangs[i].m_szGangName, sizeof m_gangs[i].m_szGangName, "Gang %c", 'A' + i);
        }
        m_world.m_pPlayerGang = &m_gangs[0];
        m_world.m_WeekEnding = 1;
        g_pCity = &m_world;
        g_pNetSession = &m_net;
        // Outside a network game every gang but the player's is the computer's; the week's
        // start names their leaders.
        for (int i = 0; i < 4; ++i) {
            std::snprintf(m_gangs[i].m_szFirstName, sizeof m_gangs[i].m_szFirstName, "Al");
            std::snprintf(m_gangs[i].m_szSurname, sizeof m_gangs[i].m_szSurname, "%c%c", 'A' + i, 'a' + i);
        }
    }
    void TearDown() override {
        // Members are destroyed in reverse order, so the gangs go before the city. Its pointers to
        // them are cleared here so that none is left pointing at a destroyed gang.
        for (CGangLeader*& g : m_world.m_Gangs) g = nullptr;
        g_pCity = nullptr;
        g_pNetSession = nullptr;
        UiScreen::TearDown();
    }
    city m_world;
    CGangLeader m_gangs[4];
    CNetSession m_net{nullptr};
};

TEST_F(WaitWindow, PlansOneStepAFrameAndNamesTheWaitingComputerGangs) {
    CreateGameWindow(nullptr, 2, 0, 0, 632, 455, -1);
    EnterInterfaceLayer();
    const int index = CreateGameWindow(nullptr, 22, 100, 100, 140, 100, -1);
    ASSERT_GE(index, 0);
    auto* wait = static_cast<CWaitWindow*>(GetWindowAt(index));
    EXPECT_EQ(wait->Text(), "Waiting for computer quellatro:\n\nGang B\nGang C\nGang D");
    // Entry s is the text after s updates. The list starts with gang names and turns to the
    // leaders' names after the first update; B's leader leaves it after the sixth, C's after the
    // seventh and D's after the eighth, and the last two updates name nobody.
    const char* const kTexts[10] = {
        "\n\nGang B\nGang C\nGang D", "\n\nA. Bb\nA. Cc\nA. Dd", "\n\nA. Bb\nA. Cc\nA. Dd",
        "\n\nA. Bb\nA. Cc\nA. Dd",    "\n\nA. Bb\nA. Cc\nA. Dd", "\n\nA. Bb\nA. Cc\nA. Dd",
        "\n\nA. Cc\nA. Dd",          "\n\nA. Dd",               "\n",
        "\n",
    };
    for (int s = 0; s < 10; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(wait->Text(), std::string("Waiting for computer quellatro:") + kTexts[s]);
        // The window keeps the interface layer until its last step is done, so this holds through
        // the ten rounds and the layer is 0 only after them.
        EXPECT_EQ(GetWindowLayer(), 1);
        wait->Update();
    }
    // A gang's turn is counted in one of two places: the player's under index 0 and the three
    // computer gangs' under index 1. The economies below do not make that difference and take one
    // turn for each of the four.
    EXPECT_EQ(m_gangs[0].m_TurnSteps[0], 1);
    EXPECT_EQ(m_gangs[2].m_TurnSteps[1], 1);
    EXPECT_EQ(m_gangs[1].m_TurnSteps[1], 1);
    EXPECT_EQ(m_gangs[3].m_TurnSteps[1], 1);
    EXPECT_EQ(m_gangs[1].m_TurnSteps[0], 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_world.m_AiEconomies[i].m_Turns, 1);
        EXPECT_EQ(m_world.m_AiEconomies[i].m_pGang, &m_gangs[i]);
    }
    EXPECT_EQ(wait->m_bDone, 1);
    EXPECT_EQ(GetWindowLayer(), 0);
    EXPECT_EQ(wait->m_bCloseRequest, 1);
    EXPECT_EQ(m_world.m_WeekEnding, 0);
}

TEST_F(WaitWindow, AGangOutOfTheGameIsNotListedAndAnEndedGameOpensNone) {
    // Gang 2 is no longer the computer's and gang 1 is out of the game, which leaves D alone in
    // the list.
    m_net.SetComputerGang(2, 0);
    m_world.m_GangActive[1] = 0;
    const int index = CreateGameWindow(nullptr, 22, 100, 100, 140, 100, -1);
    EXPECT_EQ(static_cast<CWaitWindow*>(GetWindowAt(index))->Text(), "Waiting for computer quellatro:\n\nGang D");
    DestroyWindowAt(index);
    // The screens close over an ended game: no wait window.
    SetWindowLayer(1);
    const int screens = CreateGameWindow(m_window, 13, 0, 0, 640, 480, -1);
    ASSERT_GE(screens, 0);
    m_world.m_GameOver = 1;
    // The request is set before the window is destroyed, as when the screens themselves asked to
    // close. With the game over that must still open no wait window, and the second round, alike
    // but for m_GameOver, must open one.
    GetWindowAt(screens)->m_bCloseRequest = 1;
    DestroyWindowAt(screens);
    EXPECT_LT(FindWindowOfType(22, 1), 0);
    m_world.m_GameOver = 0;
    const int again = CreateGameWindow(m_window, 13, 0, 0, 640, 480, -1);
    GetWindowAt(again)->m_bCloseRequest = 1;
    DestroyWindowAt(again);
    EXPECT_GE(FindWindowOfType(22, 1), 0) << "a close the screens asked for opens it";
}

}  // namespace

namespace {

// The lieutenants, skill list and hire pages -----------------------------------------------------

class ListCommands : public Commands {
protected:
    // Gives an empty string when there is no box or the box has no text, so a search in it fails
    // as an ordinary check and the text can be printed as the failure's message.
    std::string QuestionText() {
        if (m_screen->m_nQuestionBox < 0) return "";
        auto* box = static_cast<CMessageBox*>(GetWindowAt(m_screen->m_nQuestionBox));
        return box->m_pszText ? box->m_pszText : "";
    }
    /// The person actions the pages posted, as the host of a network game queues them.
    struct Posted {
        CNetSession session{nullptr};
        // Puts the session in the host's role and makes it the global one. Actions are then queued
        // in m_GameCommands, where they can be counted, for as long as this object lives.
        Posted() {
            session.ResetForHost(300);
            g_pNetSession = &session;
        }
        ~Posted() { g_pNetSession = nullptr; }
        // The global points into this object, so a copy would leave it pointing at the original's
        // session while the copy's destructor cleared it.
        Posted(const Posted&) = delete;
        Posted& operator=(const Posted&) = delete;
        /// The records of the id posted so far, with the byte at `at` when it is not -1.
        int Count(int id, int at = -1, int value = 0) const {
            // Byte 0 of a record is the action's id. The length is tested before a byte is read,
            // so a record shorter than the place asked for is simply not counted. Count(44, 16,
            // 1), for one, counts actions 44 whose byte 16 is 1.
            int n = 0;
            for (const auto& r : session.m_GameCommands)
                n += r.size() >= 2 && r[0] == id && (at < 0 || (r.size() > size_t(at) && r[at] == value));
            return n;
        }
    };
    // Event 7 is a box's answer: 2 for Yes and 3 for No. The box is looked up at the time of the
    // call, so a question has to be open.
    void Answer(int answer) { m_screen->Notify(7, Index(m_screen->m_nQuestionBox), answer); }
    /// A lawyer of the player's gang, not yet employed, with the police chief his payroll needs.
    CLawyer* GangLawyer() {
        m_world.world.m_pPoliceChief = new CPoliceChief;  // the city owns it
        auto* lawyer = m_world.Make<CLawyer>(27, 60);
        lawyer->m_pBoss = &m_world.leader;
        return lawyer;
    }
};

// The extra cost is the wage he would demand after the promotion less what he has now. A wage 80
// below the demand asks about $80, and a wage equal to it leaves nothing to ask, so the action
// goes out at once.
TEST_F(ListCommands, APromotionAsksTheExtraWeeklyCostOnlyWhenThereIsOne) {
    CGangMember* m = m_world.Member(3);
    const int32_t demand = m->GetWageDemand(31);
    m->m_nWage = static_cast<int16_t>(demand - 80);
    m_screen->m_pSkillPerson = m;
    Posted posted;
    m_screen->AskPromoteCarried();
    EXPECT_NE(QuestionText().find("cost an extra $80 each week"), std::string::npos) << QuestionText();
    // Nothing may be sent while the question stands; the action belongs to the Yes.
    EXPECT_EQ(posted.Count(9), 0);
    Answer(2);
    EXPECT_EQ(posted.Count(9), 1) << "promote the free hood";
    m_screen->m_bNetworkBusy = 0;  // the host's answer came
    m->m_nWage = static_cast<int16_t>(demand);
    m_screen->AskPromoteCarried();
    EXPECT_EQ(m_screen->m_nQuestionBox, -1) << "nothing more to pay: no question";
    EXPECT_EQ(posted.Count(9), 2);
}

// The lieutenants page's Equipment button opens the selected lieutenant's equipment; a Give
// there moves one item of the gang's stock to him, and his card counts it. Before, the left
// page's step took every release of the two pages and the right page's buttons never acted.
TEST_F(ListCommands, GivingEquipmentFromTheLieutenantsPageReachesHisCount) {
    CLieutenant* l = m_world.Lieutenant(1);
    l->m_pBoss = &m_world.leader;
    // An item's place in the stock is looked up through kEquipmentField, so the test follows the
    // item and not a fixed index. Three in the gang's stock and none with him become two and one.
    m_world.leader.m_Stock[kEquipmentField[4]] = 3;
    CGameScreen* s = m_screen;
    s->RefreshRoster();
    s->SetPanelMode(3, 2);
    s->m_nLeftSlot = 0;
    // This opens the transfer page for the lieutenant in the left slot, which is why the slot is
    // set beforehand.
    Press(741, &CGameScreen::OnLieutenantsCommand);
    ASSERT_EQ(s->m_nLeftMode, 10);
    EXPECT_EQ(s->ResourceHolder(), l);
    // Both pages' steps run each frame, the left one first: the right page's release is its own.
    Press(254, &CGameScreen::OnEquipmentPanelCommand);
    // A frame with the button down and then one with it up. If the left page's step took releases
    // from the right page's group, the second call would find nothing left to act on and the
    // stocks would stay at 3 and 0.
    for (int down : {1, 0}) {
        Step(254, down, &CGameScreen::UpdateEquipmentPage);
        Step(254, down, &CGameScreen::UpdateEquipmentPanel);
    }
    EXPECT_EQ(l->m_Stock[kEquipmentField[4]], 1);
    EXPECT_EQ(m_world.leader.m_Stock[kEquipmentField[4]], 2);
    EXPECT_EQ(CarriedEquipment(l), 1);
}

TEST_F(ListCommands, HireQuestionsGoByTheCandidatesKind) {
    struct Case {
        int kind;
        bool employed;
        void (CGameScreen::*ask)();
        const char* question;  // null: hired at once
        int action;            // the command posted
    };
    // Kinds and actions are separate numbers: the 26 in the first column is an accountant, the 26
    // in the last the action that hires into the gang. A post that is already filled brings a
    // question about replacing its holder; an empty one is filled without asking. A hood taken on
    // through AskHire brings the question about the extra $50.
    const Case cases[] = {
        {26, true, &CGameScreen::AskHire, "replace your current accountant", 16},
        {26, false, &CGameScreen::AskHire, nullptr, 16},
        {27, true, &CGameScreen::AskHireAsMember, "replace your current lawyer", 26},
        {29, false, &CGameScreen::AskHire, "extra $50", 16},
        {29, false, &CGameScreen::AskHireForLieutenant, nullptr, 15},
        {29, false, &CGameScreen::AskHireAsMember, nullptr, 26},
    };
    CAccountant accountant;
    CGangMember lawyer;
    m_world.Lieutenant(1);
    m_screen->RefreshRoster();
    m_screen->m_nLeftSlot = 0;
    for (const Case& c : cases) {
        // A session for each case, so the counts start from nothing and an action left from the
        // case before cannot satisfy the check.
        Posted posted;
        m_screen->m_bNetworkBusy = 0;
        SCOPED_TRACE(std::to_string(c.kind) + (c.employed ? " employed" : ""));
        // The post counts as filled only in the cases that name it, so an accountant in place
        // cannot bring a question about a lawyer.
        m_world.leader.m_pAccountant = c.employed && c.kind == 26 ? &accountant : nullptr;
        m_world.leader.m_pLawyer = c.employed && c.kind == 27 ? &lawyer : nullptr;
        CGameScreen* screen = m_screen;
        screen->m_pHireCandidate = m_world.Candidate(c.kind, 40 + c.kind);
        (screen->*c.ask)();
        if (c.question) {
            EXPECT_NE(QuestionText().find(c.question), std::string::npos) << QuestionText();
            EXPECT_EQ(posted.Count(c.action), 0);
            Answer(2);
        } else {
            EXPECT_EQ(m_screen->m_nQuestionBox, -1);
        }
        EXPECT_EQ(posted.Count(c.action), 1);
    }
    // Both posts pointed at local objects, so they are emptied before those go out of scope.
    m_world.leader.m_pAccountant = nullptr;
    m_world.leader.m_pLawyer = nullptr;
}

TEST_F(ListCommands, TheListsScrollByPagesOnTheirRelease) {
    // Six members against four rows to a page: the second page starts at 4 and has two filled
    // rows.
    for (int i = 0; i < 6; ++i) m_world.Member(20 + i, i);
    m_screen->SetPanelMode(3, 5);
    Press(232, &CGameScreen::OnSkillListCommand);
    Step(233, 0, &CGameScreen::UpdateSkillListPage);
    EXPECT_EQ(m_screen->m_nSkillScroll, 0) << "released off the button";
    // Released on the button the skill list pages on by four, its last page showing empty
    // rows past the end, where the button is disabled; back it stops at the top.
    const auto filledSkillRows = [&] {
        int n = 0;
        for (const CPersonRow& r : m_screen->m_SkillRows) n += r.m_pPerson != nullptr;
        return n;
    };
    // Marks the lists as out of date, so that the rebuild takes in the members added above.
    m_screen->m_bSkillListsStale = 1;
    m_screen->RebuildSkillLists();
    m_screen->ShowSkillListPage();
    // Each command is given twice to show the stop at both ends: 0 goes to 4 and stays, then back
    // to 0 and stays. Two rows filled at 4 mean that the skill list does not pull its last page
    // back to fill it.
    const struct { int command, scroll, filled; } skillSteps[] = {
        {232, 4, 2}, {232, 4, 2}, {231, 0, 4}, {231, 0, 4}};
    for (const auto& step : skillSteps) {
        SCOPED_TRACE(step.scroll);
        m_screen->m_nPrevCommand = 0;
        Press(step.command, &CGameScreen::OnSkillListCommand);
        Step(step.command, 0, &CGameScreen::UpdateSkillListPage);
        EXPECT_EQ(m_screen->m_nSkillScroll, step.scroll);
        EXPECT_EQ(filledSkillRows(), step.filled);
    }
    // A list that shrank under its scroll position goes back a page.
    m_screen->m_nSkillScroll = 8;
    // With six members nothing lies at 8, so showing the page goes back by one page of four.
    m_screen->ShowSkillListPage();
    EXPECT_EQ(m_screen->m_nSkillScroll, 4);
    EXPECT_EQ(filledSkillRows(), 2);
    m_screen->SetPanelMode(3, 6);
    // The count is set by hand: three candidates fit on one page, so the button has nowhere to go.
    m_screen->m_anHireCount[m_screen->m_nHireList] = 3;
    Press(232, &CGameScreen::OnHireCommand);
    Step(232, 0, &CGameScreen::UpdateHirePage);
    EXPECT_EQ(m_screen->m_nHireScroll, 0) << "a list shorter than a page stays at its top";
    // A longer one keeps its last page full.
    for (int i = 0; i < 10; ++i) m_world.Candidate(29, 40 + i);
    m_screen->m_bHireListsStale = 1;
    m_screen->RebuildHireLists();
    m_screen->m_nHireList = 2;
    m_screen->m_nHireScroll = 0;
    m_screen->ShowHireListPage();
    ASSERT_EQ(m_screen->m_anHireCount[2], 10);
    // Ten candidates and four rows put the last full page at 10 - 4 = 6. The scroll therefore goes
    // 0, 4, 6 and stays, where the skill list would have gone on to 8.
    for (int expected : {4, 6, 6}) {
        m_screen->m_nPrevCommand = 0;
        Press(232, &CGameScreen::OnHireCommand);
        Step(232, 0, &CGameScreen::UpdateHirePage);
        EXPECT_EQ(m_screen->m_nHireScroll, expected);
    }
}

TEST_F(ListCommands, AFlaggedMemberCanOnlyBeSacked) {
    m_world.Lieutenant(1);
    m_screen->RefreshRoster();
    m_screen->m_nLeftSlot = 0;
    m_screen->SetPanelMode(3, 5);
    m_screen->m_nSkillRowSelected = 0;
    // The flag is put on the row and not on a person, and the page's step then works out the
    // buttons from the selected row.
    m_screen->m_SkillRows[0].m_bStatus1 = 1;
    m_screen->UpdateSkillListPage();
    // The row's buttons are indexed by command less 153, so 155 is byte 2. Of the four looked at,
    // that one alone stays usable, and pressing it is what asks about sacking; a press on 156 must
    // ask nothing.
    EXPECT_EQ(m_screen->m_abHireRowBytes[157 - 153], 2);
    EXPECT_EQ(m_screen->m_abHireRowBytes[159 - 153], 2);
    EXPECT_EQ(m_screen->m_abHireRowBytes[156 - 153], 2);
    EXPECT_NE(m_screen->m_abHireRowBytes[155 - 153], 2);
    m_screen->m_pSkillPerson = m_world.Member(9);
    Press(156, &CGameScreen::OnSkillListCommand);
    EXPECT_EQ(m_screen->m_nQuestionBox, -1);
    Press(155, &CGameScreen::OnSkillListCommand);
    EXPECT_NE(QuestionText().find("sack"), std::string::npos);
}

TEST_F(ListCommands, TheLieutenantsCommandsAskOncePerPress) {
    m_world.Lieutenant(1);
    m_screen->RefreshRoster();
    m_screen->SetPanelMode(3, 2);
    m_screen->m_nLeftSlot = 0;
    m_screen->UpdateLieutenantsPage();
    Posted posted;
    Press(101, &CGameScreen::OnLieutenantsCommand);
    const int box = m_screen->m_nQuestionBox;
    ASSERT_GE(box, 0);
    EXPECT_NE(QuestionText().find("sack"), std::string::npos);
    // Makes the second 101 look like a fresh press, so that the button's own byte is what has to
    // stop a second box.
    m_screen->m_nPrevCommand = 0;
    Press(101, &CGameScreen::OnLieutenantsCommand);
    EXPECT_EQ(m_screen->m_nQuestionBox, box);
    Answer(2);
    EXPECT_EQ(posted.Count(2), 1) << "sack the lieutenant";
    // The page's step sees that the box is gone and sets the button back to 0, without which the
    // question could not be asked again.
    m_screen->UpdateLieutenantsPage();
    EXPECT_EQ(m_screen->m_abLieutenantButtons[1], 0) << "asked again once the box is gone";
    // Keys 1..8 choose only slots the roster holds.
    Press(710, &CGameScreen::OnLieutenantsCommand);
    // Command 709 stands for slot 0 and 710 for slot 1. The roster holds one lieutenant, so the
    // selection stays at 0.
    EXPECT_EQ(m_screen->m_nLeftSlot, 0);
}

TEST_F(ListCommands, WageArrowsRepeatWithinTheirRange) {
    m_world.Lieutenant(1);
    m_screen->RefreshRoster();
    m_screen->SetPanelMode(3, 2);
    m_screen->m_nLeftSlot = 0;
    m_screen->m_nEditedWage = 998;
    // With the repeat on, a held arrow counts in each step. Three steps take 998 to 999 and no
    // further, and 1 to 0 and no further, so the wage stays from 0 to 999.
    m_screen->m_bPressRepeat = 1;
    for (int i = 0; i < 3; ++i) Step(160, 1, &CGameScreen::UpdateLieutenantsPage);
    EXPECT_EQ(m_screen->m_nEditedWage, 999);
    m_screen->m_nEditedWage = 1;
    for (int i = 0; i < 3; ++i) Step(161, 1, &CGameScreen::UpdateLieutenantsPage);
    EXPECT_EQ(m_screen->m_nEditedWage, 0);
    m_screen->m_bPressRepeat = 0;
    Step(160, 1, &CGameScreen::UpdateLieutenantsPage);
    EXPECT_EQ(m_screen->m_nEditedWage, 0) << "between the first frame and the repeat";
}

}  // namespace

namespace {

// The accountant's and the lawyer's pages -------------------------------------------------------

TEST_F(ListCommands, TheAccountantsSwitchTogglesOncePerPressAndTellsHim) {
    CAccountant accountant;
    m_world.leader.m_pAccountant = &accountant;
    m_screen->SetPanelMode(7, 2);
    // The page's own byte, taken by reference: 0 is off, 1 is on and 2 is disabled. A press turns
    // 0 into 1 and 1 into 0 and leaves 2 alone.
    uint8_t& sw = m_screen->m_AccountantPages.m_abButtons[0];
    sw = 0;
    Posted posted;
    Press(103, &CGameScreen::OnAccountantCommand);
    EXPECT_EQ(sw, 1);
    // Byte 16 of the action carries the state after the press, so switching on sends 1 and
    // switching off sends 0.
    EXPECT_EQ(posted.Count(44, 16, 1), 1) << "the switch on";
    m_screen->m_bNetworkBusy = 0;
    Press(103, &CGameScreen::OnAccountantCommand);
    EXPECT_EQ(sw, 0);
    EXPECT_EQ(posted.Count(44, 16, 0), 1) << "and off";
    sw = 2;
    Press(103, &CGameScreen::OnAccountantCommand);
    EXPECT_EQ(sw, 2);
    EXPECT_EQ(posted.Count(44), 2) << "disabled: nothing";
    // The page is left while he is still employed and the pointer is cleared after that, before
    // the local accountant goes out of scope.
    m_screen->SetPanelMode(3, 2);
    m_world.leader.m_pAccountant = nullptr;
}

// The card builder fills the accountant's three pages, and each tab that opens one refills it
// with the figures of the moment.
TEST_F(ListCommands, TheAccountantsCardAndTabsFillHisPagesWithTheGangsFigures) {
    // Each figure is given a value of its own, so a number that turns up in the wrong line would
    // show. The ledger is read by week, and with the ledger week at 1 the first history line is
    // week 1.
    auto* accountant = m_world.Make<CAccountant>(26, 70);
    auto* client = m_world.Make<CGangster>(28, 71);
    client->m_LastTakings = 900;
    client->m_LastSkim = 300;
    accountant->m_pAudited = client;
    accountant->m_nLedgerWeek = 1;
    accountant->m_Ledger[1] = 400;
    CGangLeader& g = m_world.leader;
    g.m_pAccountant = accountant;
    g.m_Cash = 5000;
    g.m_anIncome[0] = 1200;
    CGameScreen* s = m_screen;
    const CAccountantPages& a = s->m_AccountantPages;
    s->RefreshAccountantCard();
    EXPECT_EQ(Text(a.m_apAccounts[9]), "$5,000") << "the cash";
    EXPECT_EQ(Text(a.m_apAccounts[0]), "$1,200");
    EXPECT_EQ(Text(a.m_pWeek), "Week 1");
    EXPECT_EQ(Text(a.m_pSuspicion), "None");
    EXPECT_EQ(Text(a.m_apHistory[0]), "$400");
    EXPECT_EQ(Text(a.m_apClientAmounts[0]), "$900");

    s->SetPanelMode(7, 2);
    s->m_bTabA = 1;
    // The figures change after the card was filled and no refresh is called, so the new amounts
    // can reach the labels only through the tabs that are pressed next.
    g.m_Cash = 6500;
    accountant->m_Ledger[1] = 700;
    client->m_LastTakings = 1000;
    Press(719, &CGameScreen::OnAccountantCommand);
    EXPECT_EQ(a.m_bPage0Open, 1);
    EXPECT_EQ(s->m_nRightMode, 7);
    EXPECT_EQ(Text(a.m_apAccounts[9]), "$6,500");
    Press(722, &CGameScreen::OnAccountantCommand);
    EXPECT_EQ(a.m_bPage3Open, 1);
    EXPECT_EQ(Text(a.m_apHistory[0]), "$700");
    // The accounts page gave way to the map beside: the books and the client's card stand on the
    // accountant's own page.
    EXPECT_EQ(s->m_nRightMode, 2);
    const ScreenLayout& left = s->Layout(kLayoutAccountantLeft);
    for (const char* item : {"History week 1", "History week 8", "History total", "Client nickname",
                             "Client place", "Client second amount"}) {
        ASSERT_GE(left.Find(item, LayoutKind::Text), 0) << item;
        // The text's right edge, its x plus its width, has to stay within 312 to stand on the left
        // page, clear of the map beside it.
        EXPECT_LE(left.Text(item).x + left.Text(item).width, 312) << item << " on the left page";
    }
    Press(723, &CGameScreen::OnAccountantCommand);
    EXPECT_EQ(a.m_bPage4Open, 1);
    EXPECT_EQ(Text(a.m_apClientAmounts[0]), "$1,000");
    EXPECT_EQ(Text(a.m_apClientAmounts[1]), "$700");
    s->SetPanelMode(3, 2);
    g.m_pAccountant = nullptr;
}

// Leaving the accountant's, the lawyer's or the diplomacy page closes what the page had open:
// its tab with its box or picker, and the diplomacy page's picker.
TEST_F(ListCommands, LeavingAStaffOrTheDiplomacyPageClosesWhatItHadOpen) {
    // The tabs are opened in the ordinary way where a command does it and set by hand for the
    // lawyer's page. In both cases the change of page has to close them, as nothing else is called
    // in between.
    CAccountant accountant;
    m_world.leader.m_pAccountant = &accountant;
    m_world.leader.m_pLawyer = GangLawyer();
    CGameScreen* s = m_screen;
    CAccountantPages& a = s->m_AccountantPages;
    // The accountant's history box.
    s->SetPanelMode(7, 2);
    s->m_bTabA = 1;
    Press(722, &CGameScreen::OnAccountantCommand);
    ASSERT_EQ(a.m_bPage3Open, 1);
    s->SetPanelMode(3, 2);
    EXPECT_EQ(a.m_bPage3Open, 0);
    EXPECT_EQ(s->m_nOpenTab, -1);
    // The accountant's accounts page goes with the page.
    s->SetPanelMode(7, 2);
    s->m_bTabA = 1;
    Press(719, &CGameScreen::OnAccountantCommand);
    ASSERT_EQ(s->m_nRightMode, 7);
    // Leaving with the accounts on the right page must close them and still give both sides the
    // page that was asked for.
    s->SetPanelMode(11, 11);
    EXPECT_EQ(a.m_bPage0Open, 0);
    EXPECT_EQ(s->m_nLeftMode, 11);
    EXPECT_EQ(s->m_nRightMode, 11);
    // The lawyer's most-wanted page.
    s->SetPanelMode(8, 2);
    s->m_nOpenTab = 0;
    s->m_LawyerPages.m_bMostWanted = 1;
    s->SetPanelMode(3, 2);
    EXPECT_EQ(s->m_LawyerPages.m_bMostWanted, 0);
    EXPECT_EQ(s->m_nOpenTab, -1);
    // The diplomacy page's picker.
    s->SetPanelMode(14, 14);
    s->ShowTargetPicker(1);
    ASSERT_EQ(s->m_TargetPicker.m_bOpen, 1);
    s->SetPanelMode(3, 2);
    EXPECT_EQ(s->m_TargetPicker.m_bOpen, 0);
    m_world.leader.m_pAccountant = nullptr;
    m_world.leader.m_pLawyer = nullptr;
}

TEST_F(ListCommands, TheAccountantsCardEnablesTheActionsItsPersonsAllow) {
    CAccountant accountant;
    CLawyer* lawyer = GangLawyer();
    CGangMember* paid = m_world.Candidate(29, 61);
    CGangMember* client = m_world.Candidate(29, 62);
    CGameScreen* s = m_screen;
    CTargetPicker& picker = s->m_TargetPicker;
    const int32_t roster = s->m_nRosterCount;
    struct Case {
        const char* name;
        bool accountant, held, client, paidByLawyer, noPersonTargets, nothingToChoose, evades;
        std::array<uint8_t, 6> states;
        uint8_t taxSwitch;
    };
    // Byte 2 follows the persons the lawyer pays, byte 4 the accountant's client and byte 1
    // whether there is a person to pick. A held accountant loses bytes 3 to 5 even with a client,
    // while bytes 0 to 2 stay, and his switch shows disabled although his flag is set.
    const Case cases[] = {
        {"nobody employed", false, false, false, false, false, false, false, {0, 0, 2, 2, 2, 2}, 2},
        {"a free accountant", true, false, false, false, false, false, false, {0, 0, 2, 0, 2, 0}, 0},
        {"with a client and paid persons", true, false, true, true, false, false, true, {0, 0, 0, 0, 0, 0}, 1},
        {"held", true, true, true, true, false, false, true, {0, 0, 0, 2, 2, 2}, 2},
        {"no person to pick", true, false, false, false, true, false, false, {0, 2, 2, 0, 2, 0}, 0},
        {"no roster, nothing to choose", true, false, false, false, false, true, false, {0, 0, 2, 0, 2, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_world.leader.m_pAccountant = c.accountant ? &accountant : nullptr;
        accountant.m_dwMemberFlags.m_bHeld = c.held ? 1 : 0;
        accountant.m_bEvadesForAi = c.evades ? 1 : 0;
        accountant.m_pAudited = c.client ? client : nullptr;
        m_world.leader.m_pLawyer = c.paidByLawyer ? lawyer : nullptr;
        if (c.paidByLawyer) lawyer->AddToPayroll(paid);
        // The card reads the picker's list of the lawyer's cases, so the list is rebuilt once the
        // payroll has changed and before the card is refreshed.
        picker.RebuildLawyerCases();
        // The picker's own states are written after the rebuild, so that the case's values are the
        // ones the card sees.
        picker.m_abModeStates[0] = c.noPersonTargets ? 2 : 0;
        picker.m_bNothingToChoose = c.nothingToChoose ? 2 : 0;
        s->m_nRosterCount = c.nothingToChoose ? 0 : roster;
        s->RefreshAccountantCard();
        const uint8_t* b = s->m_AccountantPages.m_abCardButtons;
        EXPECT_EQ((std::array<uint8_t, 6>{b[0], b[1], b[2], b[3], b[4], b[5]}), c.states);
        EXPECT_EQ(s->m_AccountantPages.m_abButtons[0], c.taxSwitch) << "the switch shows his flag";
        EXPECT_EQ(s->m_nAccountantGauge, 0) << "no order, an empty week";
        if (c.held) {
            s->SetPanelMode(7, 2);
            EXPECT_EQ(s->m_bTabB, 2) << "a held accountant takes no orders";
            EXPECT_EQ(s->m_bHireButton, 2);
            s->SetPanelMode(3, 2);
        }
        // Takes the person off the payroll again, so the next case starts with nobody paid unless
        // it adds him itself.
        lawyer->ForgetPerson(paid);
    }
    // An order of his fills his week's gauge.
    m_world.leader.m_pAccountant = &accountant;
    // One task is enough to move the gauge from 0 to 12, so the gauge follows his orders and not
    // merely his being employed.
    accountant.m_Tasks.PushBack(new CTask);  // the list frees it
    s->RefreshAccountantCard();
    EXPECT_EQ(s->m_nAccountantGauge, 12);
    s->m_nRosterCount = roster;
    picker.m_abModeStates[0] = 0;
    picker.m_bNothingToChoose = 0;
    accountant.m_pAudited = nullptr;
    m_world.leader.m_pAccountant = nullptr;
    m_world.leader.m_pLawyer = nullptr;
}

// Once the accountant is gone his pages are cleared, and of the card's actions only the first
// three are set: the accounts, the target picker, the persons the lawyer pays.
TEST_F(ListCommands, WithoutAnAccountantHisPagesAreClearedAndOnlyTheFirstThreeActionsSet) {
    CAccountant accountant;
    CLawyer* lawyer = GangLawyer();
    CGangMember* paid = m_world.Candidate(29, 61);
    CGangMember* client = m_world.Candidate(29, 62);
    CGameScreen* s = m_screen;
    CTargetPicker& picker = s->m_TargetPicker;
    const CAccountantPages& a = s->m_AccountantPages;
    m_world.leader.m_pAccountant = &accountant;
    accountant.m_pAudited = client;
    // The card and the three pages are filled first and seen to hold labels, as clearing pages
    // that were empty from the start would prove nothing.
    s->RefreshAccountantCard();
    s->ShowAccounts();
    s->ShowAccountantHistory();
    s->ShowAccountantClient();
    ASSERT_NE(a.m_apAccounts[0], nullptr);
    ASSERT_NE(a.m_apHistory[0], nullptr);
    ASSERT_NE(a.m_pClientSurname, nullptr);

    m_world.leader.m_pAccountant = nullptr;
    struct Case {
        const char* name;
        bool paidByLawyer, noPersonTargets;
        std::array<uint8_t, 6> states;
    };
    const Case cases[] = {
        {"persons to pick, the lawyer pays one", true, false, {0, 0, 0, 2, 2, 2}},
        {"nobody to pick, nobody paid", false, true, {0, 2, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_world.leader.m_pLawyer = c.paidByLawyer ? lawyer : nullptr;
        if (c.paidByLawyer) lawyer->AddToPayroll(paid);
        picker.RebuildLawyerCases();
        picker.m_abModeStates[0] = c.noPersonTargets ? 2 : 0;
        s->RefreshAccountantCard();
        const uint8_t* b = a.m_abCardButtons;
        // Bytes 3 to 5 are disabled in both cases since they need an accountant. Bytes 1 and 2
        // follow the picker and the lawyer's payroll, and byte 0 stays enabled.
        EXPECT_EQ((std::array<uint8_t, 6>{b[0], b[1], b[2], b[3], b[4], b[5]}), c.states);
        EXPECT_EQ(a.m_pCardPerson, nullptr);
        EXPECT_EQ(a.m_apCard[0], nullptr);
        for (const CTextLabel* l : a.m_apAccounts) EXPECT_EQ(l, nullptr);
        for (const CTextLabel* l : a.m_apHistory) EXPECT_EQ(l, nullptr);
        EXPECT_EQ(a.m_pClientSurname, nullptr);
        EXPECT_EQ(a.m_pClientPortrait, nullptr);
        lawyer->ForgetPerson(paid);
    }
    picker.m_abModeStates[0] = 0;
    accountant.m_pAudited = nullptr;
    m_world.leader.m_pLawyer = nullptr;
}

TEST_F(ListCommands, StoppingAPaymentClosesTheCardAndTheLastOneDisablesThePaidPersonsTab) {
    CAccountant accountant;
    CLawyer* lawyer = GangLawyer();
    CGangMember* paid[2] = {m_world.Candidate(29, 61), m_world.Candidate(29, 62)};
    m_world.leader.m_pAccountant = &accountant;
    m_world.leader.m_pLawyer = lawyer;
    CGameScreen* s = m_screen;
    const CAccountantPages& a = s->m_AccountantPages;
    // The accountant's and the lawyer's pages can both show a paid person's card. A row gives the
    // page's handler and step, and the byte of the tab that opens the card there.
    struct Page {
        int left;
        void (CGameScreen::*command)();
        void (CGameScreen::*step)();
        const uint8_t* tab;
    };
    const Page pages[] = {
        {7, &CGameScreen::OnAccountantCommand, &CGameScreen::UpdateAccountantPage, &a.m_abCardButtons[2]},
        {8, &CGameScreen::OnLawyerCommand, &CGameScreen::UpdateLawyerPage, &s->m_LawyerPages.m_abTabStates[5]},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.left);
        // The page before has emptied the payroll, so both persons are added again and the list
        // and cards rebuilt before the page opens.
        for (CGangMember* p : paid) lawyer->AddToPayroll(p);
        s->m_TargetPicker.RebuildLawyerCases();
        s->RefreshAccountantCard();
        s->RefreshLawyerCard();
        s->SetPanelMode(page.left, 2);
        ASSERT_EQ(*page.tab, 0) << "the lawyer pays two";
        for (int i = 0; i < 2; ++i) {
            s->ShowBribeTarget(paid[i]);
            // The card is opened directly, so the tab it belongs to has to be named by hand: 2 on
            // the accountant's page and 5 on the lawyer's, the same indexes as in the table above.
            s->m_nOpenTab = page.left == 7 ? 2 : 5;
            s->m_nPrevCommand = 0;
            Press(109, page.command);
            Step(109, 0, page.step);
            // The count left is 1 after the first stop and 0 after the second. The tab must stay
            // enabled after the first, since one person is still paid, and turn to 2 only after
            // the second.
            EXPECT_EQ(lawyer->m_Payroll.m_Count, 1 - i) << "the card's person is paid no more";
            EXPECT_EQ(a.m_bPersonCard, 0) << "and his card closed";
            EXPECT_EQ(s->m_nOpenTab, -1);
            EXPECT_EQ(*page.tab, i == 0 ? 0 : 2) << "disabled once nobody is left to stop paying";
        }
        s->SetPanelMode(3, 2);
    }
    m_world.leader.m_pAccountant = nullptr;
    m_world.leader.m_pLawyer = nullptr;
}

TEST_F(ListCommands, TheLawyersOrdersFollowTheGangsState) {
    CGangMember lawyer;
    m_world.leader.m_pLawyer = &lawyer;
    m_screen->SetPanelMode(8, 2);
    m_screen->m_bTabA = 0;
    m_screen->m_bTabB = 1;
    CGameScreen* s = m_screen;
    // Presses the command and gives back the order it chose. The orders tab has to be the open one
    // for these commands to mean orders.
    auto order = [&](int command) {
        Press(command, &CGameScreen::OnLawyerCommand);
        return s->m_anSelection[2];
    };
    EXPECT_EQ(order(731), 27);
    // The same button gives another order once this is above 0: 731 chooses 27 before and 30
    // after. Button 732 likewise chooses 28, or 29 once the gang has a candidate in the election.
    m_world.leader.m_nStraightWeeks = 1;
    EXPECT_EQ(order(731), 30);
    EXPECT_EQ(order(732), 28);
    m_world.world.m_Election.AddGangCandidate(&m_world.leader);
    EXPECT_EQ(order(732), 29);
    m_world.world.m_Election.Reset();
    // Employ police: the first crime category that is not disabled.
    uint8_t* cats = s->m_LawyerPages.m_abCategoryStates;
    // Categories 0 and 1 are disabled and 2 is free, so the search has to pass over two entries;
    // the one chosen is then marked 1.
    cats[0] = cats[1] = 2;
    cats[2] = 0;
    EXPECT_EQ(order(730), 26);
    EXPECT_EQ(s->m_LawyerPages.m_nCategory, 2);
    EXPECT_EQ(cats[2], 1);
    EXPECT_EQ(s->m_OrderOverlay.m_nChoice, 26) << "each order opened the dialog on its choice";
    EXPECT_EQ(s->m_OrderOverlay.m_nCarrierClass, 3);
    EXPECT_EQ(s->m_OrderOverlay.m_bFullCard, 1);
    // The crimes tab opens the first category that has crimes.
    s->m_bTabA = 1;
    s->m_bTabB = 0;
    int32_t* counts = s->m_LawyerPages.m_anCategoryCounts;
    // With the first three at nothing and four crimes in category 3, the tab has to pass over the
    // empty ones and open on 3.
    counts[0] = counts[1] = counts[2] = 0;
    counts[3] = 4;
    Press(721, &CGameScreen::OnLawyerCommand);
    EXPECT_EQ(s->m_LawyerPages.m_nCategory, 3);
    EXPECT_EQ(s->m_LawyerPages.m_bDetailBox, 1) << "the crimes page shows its first order";
    EXPECT_EQ(s->m_LawyerPages.m_nCrimeIndex, 0);
    s->SetPanelMode(3, 2);
    m_world.leader.m_pLawyer = nullptr;
}

}  // namespace

namespace {

// The resources page --------------------------------------------------------------------------------

class ResourceCommands : public ListCommands {
protected:
    // The carried sprite and the pointer's position are globals, so an item still in hand would be
    // dropped in the next test.
    void TearDown() override {
        DropCursorSprite();
        MouseX = MouseY = 0;
        ListCommands::TearDown();
    }
    /// A carried item let go at x.
    void Drop(int item, int x) {
        // Carrying with the mouse button already up is what a page sees at the moment of a drop.
        // The sprite's number is also the item's, from which the page tells what is being dropped.
        AttachCursorSprite(m_screen->m_apSheets[16], 0, item);
        g_LeftButtonState = 0;
        MouseX = x;
        MouseY = 200;
    }
};

TEST_F(ResourceCommands, ItemsDroppedOnAHalfMoveOneByTheOpenSubPage) {
    COrderPage& p = m_screen->m_OrderPage;
    m_world.Lieutenant(1);
    m_screen->RefreshRoster();
    p.m_nHolderSlot = 0;
    Posted posted;
    p.m_bEquipmentTransfer = 1;
    // Items of the gang's stock are numbered from 13 by row and the holder's from 7, so 15 is the
    // stock's row 2 and the 10 used further down the holder's row 3. At x 500 the pointer is over
    // the right half, at 60 over the left.
    Drop(13 + 2, 500);
    m_screen->UpdateEquipmentPage();
    EXPECT_EQ(posted.Count(27), 0) << "the stock's item belongs on the left half";
    // A drop that is refused leaves the item in hand, so the same item can be tried again on the
    // other half.
    EXPECT_EQ(IsCursorCarrying(), 1);
    MouseX = 60;
    m_screen->UpdateEquipmentPage();
    EXPECT_EQ(posted.Count(27, 16, 2), 1) << "row 2 given";
    m_screen->m_bNetworkBusy = 0;
    EXPECT_EQ(IsCursorCarrying(), 0);
    p.m_bEquipmentTransfer = 0;
    p.m_bEquipmentShop = 1;
    Drop(7 + 3, 500);
    m_screen->UpdateEquipmentPanel();
    // Byte 16 is the row. In the shop the right half takes the holder's item and sells it, which
    // is another action than the transfer's.
    EXPECT_EQ(posted.Count(30, 16, 3), 1) << "the holder's row 3 sold in the shop";
    Drop(28, 60);
    m_screen->UpdateEquipmentPage();
    EXPECT_EQ(IsCursorCarrying(), 1) << "a vehicle is not taken on the equipment pages";
}

using PageDrops = ResourceCommands;

// A skill-list member carried onto the lieutenants page is offered promotion on a free slot, or
// anywhere while there is no lieutenant; a full roster promotes nobody.
TEST_F(PageDrops, ASkillListMemberIsPromotedOnlyWhileTheRosterHasRoom) {
    CGangMember* m = m_world.Member(3);
    // Paid 80 less than he would demand, so a promotion has an extra cost and shows itself by a
    // question. With an equal wage it would go through without one and the check could not see it.
    m->m_nWage = static_cast<int16_t>(m->GetWageDemand(31) - 80);
    const ScreenButtonRow& tabs = m_screen->Layout(kLayoutLieutenantsLeft).Row("Roster tabs");
    const RowOffsets& o = GetRowOffsets(tabs.kind, ScreenWidth);
    struct Case {
        const char* name;
        int lieutenants;
        int x, y;
        bool asked;
    };
    // The coordinates point 4 pixels inside the first slot's button, taken from the layout so that
    // they follow it. Eight lieutenants fill the roster. Away from the slots a promotion is
    // offered only when there is no lieutenant at all.
    const Case cases[] = {
        {"on a slot of a full roster", 8, tabs.x + o.x[0] + 4, tabs.y + o.y[0] + 4, false},
        {"on a slot with room", 7, tabs.x + o.x[0] + 4, tabs.y + o.y[0] + 4, true},
        {"anywhere without a lieutenant", 0, 60, 300, true},
        {"beside a slot with lieutenants", 7, 60, 300, false},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The roster is built afresh for each case with ids that go on rising, so no two
        // lieutenants share one.
        m_world.leader.m_Lieutenants.RemoveAll();
        for (int i = 0; i < c.lieutenants; ++i) m_world.Lieutenant(id++)->m_pBoss = &m_world.leader;
        m_screen->RefreshRoster();
        m_screen->SetPanelMode(3, 5);
        m_screen->m_nLeftSlot = -1;  // no lieutenant to hand him to
        m_screen->m_pSkillPerson = m;
        AttachCursorSprite(m_screen->m_apSheets[16], 0, 1);
        g_LeftButtonState = 0;
        MouseX = c.x;
        MouseY = c.y;
        m_screen->DropOnLieutenantsPage();
        EXPECT_EQ(m_screen->m_nQuestionBox >= 0, c.asked) << QuestionText();
        if (m_screen->m_nQuestionBox >= 0) Answer(1);
        DropCursorSprite();
    }
    m_world.leader.m_Lieutenants.RemoveAll();
}

// A hire candidate carried onto the lieutenants page: on the Members button he joins the gang,
// on a free slot a hood is offered as a lieutenant, beside the slots he joins the selected
// lieutenant's team; staff never take a slot.
TEST_F(PageDrops, AHireCandidateDroppedIsHiredByWhereHeLands) {
    const ScreenButtonRow& tabs = m_screen->Layout(kLayoutLieutenantsLeft).Row("Roster tabs");
    const ScreenButtonRow& members = m_screen->Layout(kLayoutLieutenantsLeft).Row("Order buttons");
    const RowOffsets& t = GetRowOffsets(tabs.kind, ScreenWidth);
    const RowOffsets& m = GetRowOffsets(members.kind, ScreenWidth);
    // The second slot is taken since the first holds the one lieutenant, which makes this one
    // free.
    const int slotX = tabs.x + t.x[1] + 4, slotY = tabs.y + t.y[1] + 4;
    const int membersX = members.x + m.x[0] + 4, membersY = members.y + m.y[0] + 4;
    struct Case {
        const char* name;
        int kind, x, y;
        const char* question;  // null: hired at once
        int action;            // the command posted
    };
    // The place decides the action: 26 joins the gang, 16 offers a lieutenant's post with its
    // extra cost and 15 joins the selected lieutenant's team. An accountant on a free slot is
    // handled as if dropped beside it, so he goes out with 15.
    const Case cases[] = {
        {"a hood on Members", 29, membersX, membersY, nullptr, 26},
        {"a hood on a free slot", 29, slotX, slotY, "extra $50", 16},
        {"a hood beside the slots", 29, 60, 300, nullptr, 15},
        {"an accountant on a free slot", 26, slotX, slotY, nullptr, 15},
    };
    m_world.Lieutenant(1)->m_pBoss = &m_world.leader;
    int id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Posted posted;
        m_screen->m_bNetworkBusy = 0;
        m_screen->RefreshRoster();
        m_screen->SetPanelMode(3, 6);
        m_screen->m_nLeftSlot = 0;
        m_screen->m_pHireCandidate = m_world.Candidate(c.kind, id++);
        AttachCursorSprite(m_screen->m_apSheets[16], 0, 6);
        g_LeftButtonState = 0;
        MouseX = c.x;
        MouseY = c.y;
        m_screen->DropOnLieutenantsPage();
        // The item leaves the cursor at the drop, even in the case where the question has yet to
        // be answered.
        EXPECT_EQ(IsCursorCarrying(), 0) << "taken";
        if (c.question) {
            EXPECT_NE(QuestionText().find(c.question), std::string::npos) << QuestionText();
            Answer(2);
        } else {
            EXPECT_EQ(m_screen->m_nQuestionBox, -1) << QuestionText();
        }
        EXPECT_EQ(posted.Count(c.action), 1);
        DropCursorSprite();
    }
    m_world.leader.m_Lieutenants.RemoveAll();
}

// A hire candidate dropped where no hiring answers is not taken: the window manager lets go of
// him, and the hire row keeps its mark.
TEST_F(PageDrops, AHireCandidateDroppedWhereNothingAnswersIsNotTaken) {
    m_world.Lieutenant(1)->m_pBoss = &m_world.leader;
    Posted posted;
    m_screen->RefreshRoster();
    m_screen->SetPanelMode(3, 6);
    m_screen->m_nLeftSlot = -1;  // beside the slots, with no lieutenant to join
    CGangMember* hood = m_world.Candidate(29, 40);
    m_screen->m_pHireCandidate = hood;
    AttachCursorSprite(m_screen->m_apSheets[16], 0, 6);
    g_LeftButtonState = 0;
    MouseX = 60;
    MouseY = 300;
    m_screen->DropOnLieutenantsPage();
    // With nothing to answer the drop, the page leaves the sprite, the candidate and the session
    // untouched, so the drop can still be dealt with elsewhere.
    EXPECT_EQ(IsCursorCarrying(), 1) << "not taken";
    EXPECT_EQ(m_screen->m_nQuestionBox, -1) << QuestionText();
    EXPECT_EQ(m_screen->m_pHireCandidate, hood);
    EXPECT_TRUE(posted.session.m_GameCommands.empty());
    DropCursorSprite();
    m_world.leader.m_Lieutenants.RemoveAll();
}

// The right page's lieutenant (item 4) and follower (item 5) dropped on Members act on the right
// page's slot, whatever the left page has selected.
TEST_F(PageDrops, TheRightPagesLieutenantAndFollowerDropOnMembersForTheRightSlot) {
    const ScreenButtonRow& members = m_screen->Layout(kLayoutLieutenantsLeft).Row("Order buttons");
    const RowOffsets& m = GetRowOffsets(members.kind, ScreenWidth);
    CLieutenant* l = m_world.Lieutenant(1);
    l->m_pBoss = &m_world.leader;
    CGangMember* follower = m_world.Make<CHood>(29, 2);
    l->m_Hoods.AddUnique(follower);
    follower->m_pBoss = &m_world.leader;
    struct Case {
        int item, action;
    };
    for (const Case& c : {Case{4, 5}, Case{5, 7}}) {
        SCOPED_TRACE(c.item);
        Posted posted;
        m_screen->m_bNetworkBusy = 0;
        m_screen->RefreshRoster();
        m_screen->SetPanelMode(3, 3);
        // No lieutenant is selected on the left, so an action can only have come from the right
        // page's slot.
        m_screen->m_nLeftSlot = -1;
        m_screen->m_nRightSlot = 0;
        m_screen->m_Roster[0].m_nSelectedFollower = 0;
        // Checked first, because the drop takes whoever the selected follower's index points at,
        // and the action alone would not show who that was.
        ASSERT_EQ(m_screen->m_Roster[0].m_Followers[0].m_pPerson, follower);
        AttachCursorSprite(m_screen->m_apSheets[16], 0, c.item);
        g_LeftButtonState = 0;
        MouseX = members.x + m.x[0] + 4;
        MouseY = members.y + m.y[0] + 4;
        m_screen->DropOnLieutenantsPage();
        EXPECT_EQ(IsCursorCarrying(), 0) << "taken";
        EXPECT_EQ(posted.Count(c.action), 1);
        DropCursorSprite();
    }
    m_world.leader.m_Lieutenants.RemoveAll();
}

TEST_F(ResourceCommands, TheShopsButtonsAreNotInItemOrder) {
    COrderPage& p = m_screen->m_OrderPage;
    p.m_bEquipmentShop = 1;
    // The item under the pointer is chosen without a click, as long as hovering is on. Commands
    // 260, 257 and 262 stand for items 0, 1 and 4, so the item cannot be worked out by subtracting
    // a base from the command.
    m_screen->m_bHover = 1;
    Step(260, 1, &CGameScreen::UpdateEquipmentPanel);
    EXPECT_EQ(p.m_nItem, 0);
    Step(257, 1, &CGameScreen::UpdateEquipmentPanel);
    EXPECT_EQ(p.m_nItem, 1);
    Step(262, 1, &CGameScreen::UpdateEquipmentPanel);
    EXPECT_EQ(p.m_nItem, 4);
}

// Opened from the lieutenants page, the resources page's Vehicles and Equipment buttons switch
// between the two transfer pages of the same lieutenant, in both directions, and show as they act:
// the open tab lit, the other enabled.
TEST_F(ResourceCommands, TheVehiclesAndEquipmentTabsSwitchForTheSameLieutenant) {
    m_world.Lieutenant(1);
    m_world.Lieutenant(2);
    m_screen->RefreshRoster();
    COrderPage& p = m_screen->m_OrderPage;
    p.Reset();
    // Both starting tabs are tried, as a switch that worked from vehicles to equipment need not
    // work the other way.
    for (const int32_t first : {740, 741}) {
        SCOPED_TRACE(first);
        m_screen->SetPanelMode(3, 2);
        m_screen->m_nLeftSlot = 1;
        m_screen->UpdateLieutenantsPage();
        Press(first, &CGameScreen::OnLieutenantsCommand);
        ASSERT_EQ(m_screen->m_nLeftMode, 10);
        const int32_t other = first == 740 ? 741 : 740;
        uint8_t row[3];
        p.ResourcesRowStates(row);
        // The row's states are indexed by command less 739, so 740 is byte 1 and 741 byte 2; the
        // open tab shows 1 and the other 0.
        EXPECT_EQ(row[first - 739], 1);
        EXPECT_EQ(row[other - 739], 0) << "the other tab can be pressed";
        Press(other, &CGameScreen::OnEquipmentCommand);
        EXPECT_EQ(m_screen->m_nLeftMode, 10);
        EXPECT_EQ(p.m_bVehicleTransfer, other == 740);
        EXPECT_EQ(p.m_bEquipmentTransfer, other == 741);
        // The holder comes from the left slot chosen at the start and has to survive the change of
        // tab.
        EXPECT_EQ(p.m_nHolderSlot, 1) << "the same lieutenant";
        p.ResourcesRowStates(row);
        EXPECT_EQ(row[first - 739], 0);
        EXPECT_EQ(row[other - 739], 1);
        // Pressed again, the open tab goes back to the lieutenants page.
        Press(other, &CGameScreen::OnEquipmentCommand);
        EXPECT_EQ(m_screen->m_nLeftMode, 3);
    }
}

TEST_F(ResourceCommands, AnotherHolderKeepsThePriceOnlyWhileBuying) {
    m_world.Lieutenant(1);
    m_world.Lieutenant(2);
    m_screen->RefreshRoster();
    COrderPage& p = m_screen->m_OrderPage;
    p.m_bEquipmentTransfer = 1;
    // Both holders' buttons are enabled by hand, since a disabled one would not answer the press.
    p.m_abHolderButtons[0] = p.m_abHolderButtons[1] = 0;
    p.m_bBuying = 1;
    p.m_nPrice = 120;
    Press(710, &CGameScreen::OnEquipmentCommand);
    EXPECT_EQ(p.m_nHolderSlot, 1);
    // A price agreed while buying does not depend on the holder and is kept. When selling it
    // belongs to the old holder's goods, so the change of holder sets it to 0.
    EXPECT_EQ(p.m_nPrice, 120);
    p.m_bBuying = 0;
    Press(709, &CGameScreen::OnEquipmentCommand);
    EXPECT_EQ(p.m_nHolderSlot, 0);
    EXPECT_EQ(p.m_nPrice, 0);
}

}  // namespace

namespace {

// The newspaper and the graphs ----------------------------------------------------------------------

TEST_F(ListCommands, TheNewspapersButtonsActOnRelease) {
    // The lieutenants page is shown first so that the newspaper has a page to go back to, which
    // the last check relies on.
    m_screen->SetPanelMode(3, 2);
    m_screen->SetPanelMode(11, 9);
    CNewspaper& n = m_screen->m_Newspaper;
    // Sections count from 1 and their page indexes and buttons from 0: section 1 has page index 0,
    // and choosing section 3 lights button 2. The section changes on the press itself, while
    // turning a page and going back wait for the release.
    n.m_nSection = 1;
    n.m_anPageIndex[0] = 1;
    n.m_bPrevious = 0;
    Press(108, &CGameScreen::OnNewspaperCommand);
    Step(108, 0, &CGameScreen::UpdateNewspaperPage);
    EXPECT_EQ(n.m_anPageIndex[0], 0);
    Press(103, &CGameScreen::OnNewspaperCommand);
    EXPECT_EQ(n.m_nSection, 3);
    EXPECT_EQ(n.m_abSectionButtons[2], 1);
    Press(100, &CGameScreen::OnNewspaperCommand);
    Step(100, 0, &CGameScreen::UpdateNewspaperPage);
    EXPECT_EQ(m_screen->m_nLeftMode, 3) << "back to the previous pages";
}

TEST_F(ListCommands, AGraphChoiceAlreadyMadeDoesNothing) {
    // Two recorded weeks make the line graph available.
    CLastWeekReport report;
    report.m_nRows = 2;
    g_pLastWeekReport = &report;
    m_screen->SetPanelMode(12, 12);
    uint8_t* b = m_screen->m_WeekReport.m_abButtons;
    Press(106, &CGameScreen::OnReportCommand);
    EXPECT_EQ(b[6], 1);
    EXPECT_EQ(m_screen->m_WeekReport.m_nPage, 2);
    // Asked directly for the page already shown, the report says that nothing changed by returning
    // 0.
    EXPECT_EQ(m_screen->m_WeekReport.Choose(106), 0) << "the page is shown already";
    Press(100, &CGameScreen::OnReportCommand);
    EXPECT_EQ(b[0], 1);
    // Bytes 0 and 1 are a pair in which the one chosen puts the other off. Byte 6 belongs to
    // another choice and must not be touched by them.
    EXPECT_EQ(b[1], 0);
    Press(101, &CGameScreen::OnReportCommand);
    EXPECT_EQ(b[0], 0);
    EXPECT_EQ(b[1], 1);
    EXPECT_EQ(b[6], 1) << "the pairs and the kinds are apart";
    // The report page is left before the global is cleared, as the report is a local object and
    // the page was drawn from it.
    m_screen->SetPanelMode(3, 3);
    g_pLastWeekReport = nullptr;
}

}  // namespace

namespace {

// The save, load and options page -------------------------------------------------------------------

class OptionsCommands : public ListCommands {
protected:
    void SetUp() override {
        ListCommands::SetUp();
        m_screen->SetPanelMode(13, 13);
    }
    // A whole click: the press on the button and then a step with the mouse button up over the
    // same command.
    void Release(int32_t command) {
        Press(command, &CGameScreen::OnOptionsCommand);
        Step(command, 0, &CGameScreen::UpdateOptionsPage);
    }
};

// A wait notice the player closes with its close box is forgotten: the next notice destroys no
// other window in its place.
TEST_F(OptionsCommands, AWaitNoticeClosedByItsCloseBoxIsForgotten) {
    m_screen->ShowWaitNotice("Restarting the city.", 3);
    const int index = m_screen->m_nNoticeBox;
    ASSERT_GE(index, 0);
    auto* box = static_cast<CMessageBox*>(GetWindowAt(index));
    // A point just inside the frame's upper left corner, worked out from the box's own position
    // and frame so that it stays right if the box moves. The check reads the pointer from these
    // globals.
    MouseX = box->m_nX + box->FrameLeft() + 5;
    MouseY = box->m_nY + 6;
    box->CheckCloseBox();
    EXPECT_EQ(m_screen->m_nNoticeBox, -1);
}

TEST_F(OptionsCommands, TheSaveTabOpensAndClosesItsPanel) {
    EXPECT_EQ(m_screen->m_SaveSlots.m_abButtons[1], 2) << "no slot to load from";
    // Marks a slot as used and enables the load tab by hand, since with nothing to load its press
    // would be ignored.
    m_screen->m_SaveSlots.m_abUsed[0] = 1;
    m_screen->m_SaveSlots.m_abButtons[1] = 0;
    Release(100);
    EXPECT_EQ(m_screen->m_bOptionsPanelOpen, 1);
    EXPECT_EQ(m_screen->m_nOptionsState, 4);
    EXPECT_EQ(m_screen->m_SaveSlots.m_abButtons[0], 1);
    EXPECT_EQ(m_screen->m_SaveSlots.m_bListOpen, 1) << "the slot list shows";
    // A click on the tab that is already open closes its panel. Coming from the load panel the
    // same click must switch to saving instead, which the end of the test tells apart by the
    // state, 4 for saving and 1 for loading.
    Release(100);
    EXPECT_EQ(m_screen->m_bOptionsPanelOpen, 0);
    EXPECT_EQ(m_screen->m_SaveSlots.m_bListOpen, 0);
    EXPECT_EQ(m_screen->m_SaveSlots.m_abButtons[0], 0);
    Release(101);
    EXPECT_EQ(m_screen->m_nOptionsState, 1);
    Release(100);
    EXPECT_EQ(m_screen->m_bOptionsPanelOpen, 1) << "from the load panel the save tab switches";
    EXPECT_EQ(m_screen->m_nOptionsState, 4);
}

TEST_F(OptionsCommands, LeavingThePageClosesTheSlotListAndTheNameFieldWithItsKeyboard) {
    Release(100);
    // Choosing a slot to save in opens the field for its name, which takes the keyboard for
    // itself.
    m_screen->m_SaveSlots.SelectSaveSlot(0);
    ASSERT_GE(m_screen->m_SaveSlots.m_nNameField, 0);
    ASSERT_EQ(KeyboardTaken.load(), 1) << "the name field holds the keyboard";
    // If the flag stayed at 1 after the page has gone, the key that swaps the maps would be
    // ignored, as the map page's step takes no keys while a field has them.
    m_screen->SetPanelMode(3, 3);
    EXPECT_EQ(m_screen->m_SaveSlots.m_nNameField, -1);
    EXPECT_EQ(m_screen->m_SaveSlots.m_pNameField, nullptr);
    EXPECT_EQ(m_screen->m_SaveSlots.m_nSelected, 0);
    EXPECT_EQ(m_screen->m_SaveSlots.m_bListOpen, 0);
    EXPECT_EQ(m_screen->m_bOptionsPanelOpen, 0);
    EXPECT_EQ(KeyboardTaken.load(), 0) << "the map keys answer again";
}

// Each button of the page reads as what it does: the three panel buttons open their own panels,
// and the game panel's buttons ask the question of their own action.
TEST_F(OptionsCommands, EachButtonReadsAsWhatItDoes) {
    const ScreenLayout& t = m_screen->Layout(kLayoutSaveLoad);
    const CSaveSlotPanel& slots = m_screen->m_SaveSlots;
    const struct {
        const char* label;
        int32_t command;
        int panel;  ///< the panel it opens: 0 music, 1 sound, 2 game
    } panels[] = {{"Game", 105, 2}, {"Sound", 124, 1}, {"Music", 127, 0}};
    for (const auto& b : panels) {
        SCOPED_TRACE(b.label);
        EXPECT_EQ(t.Sprite(b.label).command, b.command);
        Release(b.command);
        // The panel that the button opens must be the only one open, so the one from the round
        // before has to be closed by the same click.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(slots.m_abPanels[k], k == b.panel) << k;
    }
    EXPECT_EQ(t.Sprite("Objectives").command, 140);
    const struct {
        const char* label;
        int32_t command;
        const char* question;
    } asks[] = {{"Quit game", 106, "Do you really want to quit?"},
                {"New city", 107, "Do you really want to start on a new city?"},
                {"Restart", 108, "Do you really want to restart this city?"}};
    Release(105);
    for (const auto& b : asks) {
        SCOPED_TRACE(b.label);
        EXPECT_EQ(t.Sprite(b.label).command, b.command);
        // These three ask on the press and do not wait for the release. Answering No clears the
        // way for the next question.
        Press(b.command, &CGameScreen::OnOptionsCommand);
        EXPECT_EQ(QuestionText(), b.question);
        Answer(3);
        m_screen->UpdateOptionsPage();
    }
}

// Opening a panel closes the others and shows their buttons off again; the load tab with nothing
// to load stays disabled, and the chosen slot is given up.
TEST_F(OptionsCommands, OpeningAPanelPutsTheOtherButtonsOff) {
    const uint8_t* b = m_screen->m_SaveSlots.m_abButtons;
    ASSERT_EQ(b[1], 2) << "no slot to load from";
    Release(100);
    // The slots' commands start at 109, so this one chooses the third slot, kept as 3 because the
    // chosen slot counts from 1 and 0 means none.
    Press(109 + 2, &CGameScreen::OnOptionsCommand);
    EXPECT_EQ(m_screen->m_nChosenSlot, 3);
    for (const int32_t command : {105, 124, 127, 140}) {
        SCOPED_TRACE(command);
        Release(command);
        for (const int32_t other : {100, 105, 124, 127})
            EXPECT_EQ(b[other - 100], other == command ? 1 : 0) << other;
        EXPECT_EQ(b[1], 2);
        EXPECT_EQ(m_screen->m_nChosenSlot, 0);
    }
    EXPECT_EQ(b[40], 1) << "the objectives box is open";
    Release(140);
    EXPECT_EQ(m_screen->m_nObjectivesBox, -1);
}

// The objectives box closes by its OK and by Return as by its button, and by its close box;
// each time the button shows off and the box is forgotten. A box left open when the screens
// close goes with them: the Return that follows on the map answers no screen that is gone.
TEST_F(OptionsCommands, TheObjectivesBoxClosesByItsOkReturnAndCloseBoxAndGoesWithTheScreens) {
    const uint8_t* b = m_screen->m_SaveSlots.m_abButtons;
    CGameScreen* const screen = m_screen;
    // Opens the box by its button and gives back its window number, so that each way of closing
    // starts from the same state.
    auto open = [&] {
        Release(140);
        const int box = screen->m_nObjectivesBox;
        EXPECT_GE(box, 0);
        EXPECT_EQ(b[40], 1);
        return box;
    };
    // Enter has to be seen down and then up, one update for each, before the box takes it as a key
    // press.
    auto pressEnter = [](CMessageBox* box) {
        constexpr int kScanEnter = 28;
        KeyStateTable[kScanEnter] = 1;
        box->Update();
        KeyStateTable[kScanEnter] = 0;
        box->Update();
    };
    for (const std::string way : {"OK", "Return", "close box"}) {
        SCOPED_TRACE(way);
        const int box = open();
        ASSERT_GE(box, 0);
        auto* w = static_cast<CMessageBox*>(GetWindowAt(box));
        if (way == "Return") {
            pressEnter(w);
        } else {
            // The OK is event 7 with answer 4, the close box event 1. On event 1 the window is
            // closing already, so the screen asks it to close only in the other two ways.
            screen->Notify(way == "OK" ? 7 : 1, Index(box), way == "OK" ? 4 : 0);
        }
        EXPECT_EQ(screen->m_nObjectivesBox, -1);
        EXPECT_EQ(b[40], 0) << "the button shows off";
        if (way != "close box") {
            EXPECT_EQ(w->m_bCloseRequest, 1);
        }
        DestroyWindowAt(box);
        // The window's number is used again for the next box. Had the screen kept the old number,
        // it would now point at a window it has not opened.
        EXPECT_EQ(open(), box) << "a new box, in the freed place";
        Release(140);
        EXPECT_EQ(screen->m_nObjectivesBox, -1);
    }
    const int box = open();
    DestroyWindowAt(m_index);
    // Records that the fixture's window is gone, now that the test has destroyed it itself.
    m_index = -1;
    EXPECT_EQ(GetWindowAt(box), nullptr) << "the box went with the screens";
}

TEST_F(OptionsCommands, SavingAsksOnlyOverAUsedSlotAndNamesIt) {
    CSaveSlotPanel& slots = m_screen->m_SaveSlots;
    slots.m_abUsed[3] = 1;
    slots.m_asNames[3] = "Chicago " + std::string(100, 'x');
    // The writer is a plain function pointer, so its lambda cannot capture a local variable and
    // has to reach a static one. It is cleared on the next line, as a static keeps its contents if
    // the test runs again.
    static std::vector<std::string> written;
    written.clear();
    auto* const writer = CSaveSlotPanel::s_pWriter;
    // Stands in for writing a game: it notes the path and writes one byte, enough for the finished
    // file to be found under its own name afterwards.
    CSaveSlotPanel::s_pWriter = [](const char* path) {
        written.push_back(path);
        return host::writeFileAtomic(path, "x", 1) ? 1 : 0;
    };
    Release(100);
    Press(109 + 2, &CGameScreen::OnOptionsCommand);
    EXPECT_EQ(m_screen->m_nChosenSlot, 3);
    // The trailing spaces have to go: the file is "Harbor Job.03", the name followed by the slot's
    // number in two digits.
    slots.OnNameEntered("Harbor Job  ");
    Release(103);
    EXPECT_EQ(m_screen->m_nSaveQuestionBox, -1) << "an empty slot saves at once";
    EXPECT_EQ(m_screen->m_nOptionsState, 5);
    // The deferred save runs two frames later, after its waiting box.
    m_screen->UpdateOptionsPage();
    EXPECT_TRUE(written.empty());
    m_screen->UpdateOptionsPage();
    ASSERT_EQ(written.size(), 1u);
    // The game is written under a .tmp name first and the check after it finds the file under the
    // final name, so a save that breaks off does not take the place of a good one.
    EXPECT_EQ(written[0], "Saved Games\\Harbor Job.03.tmp");
    EXPECT_TRUE(host::fileExists("Saved Games\\Harbor Job.03"));
    EXPECT_TRUE(host::deleteFile("Saved Games\\Harbor Job.03"));
    // The writer is shared by the whole program, so the real one is put back once the save has
    // run.
    CSaveSlotPanel::s_pWriter = writer;
    slots.m_abUsed[3] = 1;
    slots.m_asNames[3] = "Chicago " + std::string(100, 'x');
    // This chooses slot 4, which is entry 3 of the lists and marked as used, so the save has to
    // ask first. The question has a box number of its own, apart from the ordinary questions.
    Press(109 + 3, &CGameScreen::OnOptionsCommand);
    Release(103);
    ASSERT_GE(m_screen->m_nSaveQuestionBox, 0);
    auto* box = static_cast<CMessageBox*>(GetWindowAt(m_screen->m_nSaveQuestionBox));
    const std::string text = box->m_pszText;
    EXPECT_EQ(text.rfind("Do you really want to overwrite 'Chicago xxx", 0), 0u) << text;
    EXPECT_NE(text.find("' with this game?"), std::string::npos) << "a long name is cut, not the question";
    m_screen->Notify(7, Index(m_screen->m_nSaveQuestionBox), 2);
    EXPECT_EQ(m_screen->m_nOptionsState, 5);
    EXPECT_EQ(m_screen->m_nChosenSlot, 4);
}

TEST_F(OptionsCommands, TheQuitNewCityAndRestartQuestions) {
    CGameScreen* s = m_screen;
    Press(107, &CGameScreen::OnOptionsCommand);
    EXPECT_NE(QuestionText().find("start on a new city"), std::string::npos);
    Answer(2);
    // A Yes does not build the city at once. State 9 comes with a notice, and the next step moves
    // to 10 with the notice still up, so the player can see it before the long work starts.
    EXPECT_EQ(s->m_nOptionsState, 9);
    ASSERT_GE(s->m_nNoticeBox, 0);
    s->UpdateOptionsPage();
    EXPECT_EQ(s->m_nOptionsState, 10);
    EXPECT_GE(s->m_nNoticeBox, 0) << "the box shows for one update first";
    // Building the city is the saved games' tests' concern.
    s->m_nOptionsState = 0;
    Press(108, &CGameScreen::OnOptionsCommand);
    EXPECT_NE(QuestionText().find("restart this city"), std::string::npos);
    Answer(3);
    EXPECT_EQ(s->m_nOptionsState, 0);
    Press(106, &CGameScreen::OnOptionsCommand);
    EXPECT_NE(QuestionText().find("really want to quit"), std::string::npos);
    // Quitting goes through the leave sequence: a Yes sets its state to 4 and marks that the game
    // is to be left.
    Answer(2);
    EXPECT_EQ(s->m_nLeaveState, 4);
    EXPECT_EQ(s->m_bQuit, 1);
}

TEST_F(OptionsCommands, SlidersStayOnTheirTrackAndMusicChoicesApply) {
    CGameScreen* s = m_screen;
    Press(133, &CGameScreen::OnOptionsCommand);
    g_LeftButtonState = 1;
    // Pointer positions far above and below the track are used, so the slider must stop at 0 and
    // at the track's height.
    MouseY = 0;
    s->UpdateOptionsPage();
    EXPECT_EQ(s->m_SaveSlots.m_anSliders[0], 0);
    MouseY = 470;
    s->UpdateOptionsPage();
    EXPECT_EQ(s->m_SaveSlots.m_anSliders[0], s->SliderTrackHeight());
    // With the button up the drag ends, so later movements of the pointer leave the slider alone.
    g_LeftButtonState = 0;
    s->UpdateOptionsPage();
    EXPECT_EQ(s->m_nSliderDrag, 0);
    MouseY = 0;
    Press(129, &CGameScreen::OnOptionsCommand);
    // Packs the three choices into one number, so a single check shows that the second is set and
    // the other two are clear: 0 + 2 * 1 + 4 * 0 is 2.
    EXPECT_EQ(s->m_abMusicChoice[0] + 2 * s->m_abMusicChoice[1] + 4 * s->m_abMusicChoice[2], 2);
    Press(136, &CGameScreen::OnOptionsCommand);
    EXPECT_EQ(s->m_nMusicTrack, 3);
    Press(132, &CGameScreen::OnOptionsCommand);
    // The same switch pressed again turns itself off, and the track then falls back to 6.
    Press(132, &CGameScreen::OnOptionsCommand);
    EXPECT_EQ(s->m_nMusicTrack, 6) << "the second switch off";
    Press(125, &CGameScreen::OnOptionsCommand);
    EXPECT_EQ(s->m_bWaveMute, 1);
    // Without a sound device the test sound cannot start.
    Press(139, &CGameScreen::OnOptionsCommand);
    EXPECT_EQ(s->m_bTestSoundPlaying, 0);
}

// The test sound loops until it is stopped. The frame that finds it no longer playing (stopped
// elsewhere) forgets it and clears the playing flag, so the next press plays it again; before,
// the flag stayed set and the press only stopped a stream that was gone.
class TestSoundCommands : public OptionsCommands {
protected:
    void SetUp() override {
        OptionsCommands::SetUp();
        // The sound file is made by the data generator's own step, so the test does not depend on
        // one being there. It has to exist before the sound is played.
        for (const auto& step : datakit::generatorSteps("quellatro"))
            if (step.name == "test_sound") {
                ASSERT_TRUE(step.run(uitest::DataFolder()));
            }
        // Sound is captured in memory and not sent to a device, and whatever was captured earlier
        // is taken out before the test starts.
        host::setHeadlessAudioCapture(true);
        host::takeHeadlessAudio();
        m_sound = std::make_unique<CDirectSound>();
        ASSERT_EQ(m_sound->Enable(nullptr, 1), 1);
        g_pDirectSound = m_sound.get();
    }
    void TearDown() override {
        // The global is cleared before the object it points to is destroyed, and capturing ends
        // after that, while the screen is still there for the base to take down.
        g_pDirectSound = nullptr;
        m_sound.reset();
        host::setHeadlessAudioCapture(false);
        OptionsCommands::TearDown();
    }
    std::unique_ptr<CDirectSound> m_sound;
};

TEST_F(TestSoundCommands, AStoppedTestSoundIsForgottenAndThePressPlaysItAgain) {
    CGameScreen* s = m_screen;
    Press(139, &CGameScreen::OnOptionsCommand);
    ASSERT_EQ(s->m_bTestSoundPlaying, 1);
    const int32_t key = s->m_nTestSoundKey;
    EXPECT_NE(key, -1);
    // A second of sound, mixed in steps: it loops on.
    for (int t = 0; t < 100; ++t) {
        // A hundred rounds of a hundredth of a second, with the clock moved 10 ms in each, make
        // one second. The captured sound is taken out in each round so that it does not pile up.
        host::renderHeadlessAudio(host::soundMixRate() / 100);
        m_clock->advance(10);
        host::takeHeadlessAudio();
        s->Update();
    }
    EXPECT_EQ(s->m_bTestSoundPlaying, 1) << "still playing";
    EXPECT_EQ(s->m_nTestSoundKey, key);
    // Stops the stream behind the screen's back. The screen learns of it only when its next Update
    // asks whether the sound is still playing.
    ASSERT_EQ(g_pDirectSound->StopStream(key), 1);
    s->Update();
    EXPECT_EQ(s->m_bTestSoundPlaying, 0) << "the frame after it stopped";
    EXPECT_EQ(s->m_nTestSoundKey, -1);
    Press(139, &CGameScreen::OnOptionsCommand);
    EXPECT_EQ(s->m_bTestSoundPlaying, 1) << "the next press plays it again";
    const int32_t again = s->m_nTestSoundKey;
    EXPECT_TRUE(g_pDirectSound->IsStreamPlaying(again));
    // What the screens' close does: the sound does not play on over the map.
    s->StopTestSound();
    EXPECT_FALSE(g_pDirectSound->IsStreamPlaying(again));
    EXPECT_EQ(s->m_bTestSoundPlaying, 0);
    EXPECT_EQ(s->m_nTestSoundKey, -1);
}

// Each frame the track and its button follow the CD player's own choice of track, unless the
// interface's ambient music plays: then both ambient switches mean track 6, one means no change.
TEST_F(OptionsCommands, TheMusicChoicesFollowTheCdPlayer) {
    // The player is a local object lent through the global pointer, which is why the pointer is
    // cleared at the end. The states are read through a pointer and so show the latest step.
    CCDPlayer cd(0);
    g_pCDPlayer = &cd;
    CGameScreen* s = m_screen;
    uint8_t* states = s->m_SaveSlots.m_abOptionStates;
    const struct {
        const char* what;
        uint8_t gameAmbient, interfaceAmbient;
        int32_t playerTrack;
        int32_t track;
        std::array<uint8_t, 4> buttons;
    } cases[] = {
        {"a music track", 0, 0, 4, 4, {0, 0, 1, 0}},
        {"another", 1, 0, 2, 2, {1, 0, 0, 0}},
        {"the ambient pair's track", 0, 0, 7, 7, {1, 0, 0, 0}},
        {"only the interface's ambient: no change", 0, 1, 5, 7, {1, 0, 0, 0}},
        {"both ambient switches", 1, 1, 3, 6, {1, 0, 0, 0}},
    };
    // The cases run in order on one screen. The fourth depends on the third: the player moves to
    // track 5, but the track must stay at the 7 left from before, with the first button still lit.
    for (const auto& c : cases) {
        cd.m_GameAmbient = c.gameAmbient;
        cd.m_InterfaceAmbient = c.interfaceAmbient;
        cd.m_CurrentTrack = c.playerTrack;
        s->UpdateOptionsPage();
        EXPECT_EQ(s->m_nMusicTrack, c.track) << c.what;
        EXPECT_EQ((std::array<uint8_t, 4>{states[0], states[1], states[2], states[3]}), c.buttons) << c.what;
    }
    g_pCDPlayer = nullptr;
}

}  // namespace

namespace {

TEST(TestSound, IsAShortToneAt22050Hz) {
    // A random number in the folder's name keeps two runs at the same time from writing to or
    // deleting each other's files.
    const auto dir = std::filesystem::temp_directory_path() / ("q-test-sound-" + std::to_string(std::random_device{}()));
    for (const auto& step : datakit::generatorSteps("quellatro")) {
        if (step.name != "test_sound") continue;
        ASSERT_TRUE(step.run(dir));
    }
    std::ifstream in(dir / "Sound" / "Test.wav", std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    // A plain WAV header takes 44 bytes, so a longer file has at least some sound in it.
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The sample rate stands at byte 24 with its lowest byte first: 22050 is stored as 34 and 86,
    // and 34 + 86 * 256 gives it back.
    EXPECT_EQ(bytes[24] | bytes[25] << 8 | bytes[26] << 16, 22050);
}

}  // namespace

namespace {

// The questions and the wait window as the player sees them, at 800 and 1024; with
// HOST_SCREENSHOT_DIR set the pictures are kept for looking at.
class CommandPictures : public ScreenPages, public ::testing::WithParamInterface<int> {
protected:
    // Creates the screen at the width of the parameter and takes the place of the base's set-up.
    // The leader gets name 0 and the two lieutenants names 1 and 2.
    void SetUp() override {
        m_screen = Create(GetParam());
        m_world.Names({"Al", "Bugs", "Dutch"}, {"Capone", "Moran", "Schultz"}, {"Scarface", "Bugsy", "Dutchman"});
        m_world.Name(&m_world.leader, 0, 0, 0);
        m_world.Name(m_world.Lieutenant(10), 1, 1, 1);
        m_world.Name(m_world.Lieutenant(11), 2, 2, 2);
        m_world.world.m_WeekNumber = 4;
        m_world.world.m_GoalType = 3;
        m_world.world.m_GoalWeeks = 20;
    }
    // Draws the pages and the windows over them and then shows the result, so that a picture taken
    // afterwards holds both.
    void Frame() {
        RefreshScreen();
        for (int i = 0; i < 3; ++i) UpdateWindows();
        m_device->Flip();
    }
    // Without the folder set this does nothing, and the checks around it still run. The width is
    // part of the file's name, so the pictures of the two sizes do not overwrite each other.
    void Keep(const std::string& name) {
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (!dir || !*dir) return;
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/commands-" + name + "-" + std::to_string(GetParam()) + ".png"));
    }
};

TEST_P(CommandPictures, QuestionsStandOverTheirPages) {
    CGameScreen* s = m_screen;
    s->EnterScreens();
    s->SetPanelMode(3, 2);
    s->m_nLeftSlot = 0;
    s->UpdateLieutenantsPage();
    s->m_nCommand = 101;
    s->OnLieutenantsCommand();
    ASSERT_GE(s->m_nQuestionBox, 0);
    Frame();
    Keep("sack-question");
    s->Notify(7, Index(s->m_nQuestionBox), 3);
    s->m_nFramesDrawn = 2;
    // Starts the leave sequence by its state, as command 400 would, and the one Update then opens
    // the question.
    s->m_nLeaveState = 4;
    s->Update();
    ASSERT_GE(s->m_nQuestionBox, 0);
    EXPECT_STREQ(GetWindowAt(s->m_nQuestionBox)->m_pszCaption, "Week 5 of 20");
    Frame();
    Keep("week-question");
    s->Notify(7, Index(s->m_nQuestionBox), 3);
    // A saved game in the second slot, which the list shows by name under the question.
    host::createDirectory("Saved Games");
    const char* saved = "Saved Games\\Week 4 in Chicago.02";
    ASSERT_TRUE(host::writeFileAtomic(saved, "x", 1));
    s->SetPanelMode(13, 13);
    // Reads the folder again after the file was written there. The ending .02 makes it the second
    // slot, entry 1 of the names.
    s->m_SaveSlots.ListSlots();
    ASSERT_EQ(s->m_SaveSlots.m_asNames[1], "Week 4 in Chicago");
    s->m_nCommand = 100;
    s->OnOptionsCommand();
    s->m_nPrevCommand = 100;
    s->UpdateOptionsPage();
    // Command 110 chooses the second slot, 109 being the first, and 103 saves into it. As the slot
    // is used, the question has to appear.
    s->m_nCommand = 110;
    s->OnOptionsCommand();
    s->m_nCommand = s->m_nPrevCommand = 103;
    s->OnOptionsCommand();
    s->UpdateOptionsPage();
    // Deleted before the next check, which ends the test if it fails and would otherwise leave the
    // file for other tests to find.
    EXPECT_TRUE(host::deleteFile(saved));
    ASSERT_GE(s->m_nSaveQuestionBox, 0);
    Frame();
    Keep("overwrite-question");
}

TEST_P(CommandPictures, TheWaitWindowNamesTheComputerGangs) {
    CNetSession net(nullptr);
    g_pNetSession = &net;
    for (int slot = 1; slot < 4; ++slot) {
        // The remainder picks the names: slots 1 and 2 get Moran and Schultz and slot 3 wraps
        // round to 0, Capone, which is the order of the list expected below.
        CGangLeader* g = m_world.Name(m_world.Rival(slot, 500 + slot), slot % 3, slot % 3, slot % 3);
        std::snprintf(g->m_szGangName, sizeof g->m_szGangName, "Gang of %s", g->GetSurname());
    }
    // The screens are closed first so that the wait window stands alone, and the fixture's number
    // is cleared to say so.
    DestroyWindowAt(m_index);
    m_index = -1;
    const int wait = CreateGameWindow(m_window, 22, 100, 100, 140, 100, -1);
    ASSERT_GE(wait, 0);
    Frame();
    Keep("wait-window");
    // The week's start has named the computer gangs' leaders.
    EXPECT_EQ(static_cast<CWaitWindow*>(GetWindowAt(wait))->Text(),
              "Waiting for computer quellatro:\n\nB. Moran\nD. Schultz\nA. Capone");
    g_pNetSession = nullptr;
}

// Runs the picture tests once at each of the two widths.
INSTANTIATE_TEST_SUITE_P(Widths, CommandPictures, ::testing::Values(800, 1024));

}  // namespace

namespace {

TEST_F(ListCommands, DiplomacyChoosesGangsInformantsAndTheMapBeside) {
    CGameScreen* s = m_screen;
    s->SetPanelMode(14, 14);
    CDiplomacyPages& d = s->m_DiplomacyPages;
    Press(711, &CGameScreen::OnDiplomacyCommand);
    EXPECT_EQ(d.m_nGroup, 2);
    EXPECT_EQ(s->m_bGangView, 1);
    EXPECT_EQ(s->m_TargetPicker.m_bOpen, 1);
    // The picker is closed by hand, so if the second press on the same gang did anything it would
    // show as an open picker.
    s->ShowTargetPicker(0);
    Press(711, &CGameScreen::OnDiplomacyCommand);
    EXPECT_EQ(s->m_TargetPicker.m_bOpen, 0) << "the same gang again: nothing";
    // Choosing an informant leaves the view of a gang, so the two kinds of choice do not stand
    // side by side.
    Press(715, &CGameScreen::OnDiplomacyCommand);
    EXPECT_EQ(d.m_nInformant, 1);
    EXPECT_EQ(s->m_bGangView, 0);
    Press(737, &CGameScreen::OnDiplomacyCommand);
    EXPECT_EQ(s->m_nIntelKind, 2);
    EXPECT_EQ(d.m_abChoiceStates[1], 1);
    EXPECT_EQ(d.m_abChoiceStates[0], 0);
    Press(708, &CGameScreen::OnDiplomacyCommand);
    EXPECT_EQ(s->m_nRightMode, 4) << "the small map beside";
    // The same command switches the map on and off: the right page goes from 14 to 4 and back.
    Press(708, &CGameScreen::OnDiplomacyCommand);
    EXPECT_EQ(s->m_nRightMode, 14);
    d.m_nFirstRow = 0;
    // Enables the button that scrolls down. The list then moves on by four rows at the release.
    d.m_abScroll[1] = 0;
    Press(232, &CGameScreen::OnRivalListCommand);
    Step(232, 0, &CGameScreen::UpdateRivalList);
    EXPECT_EQ(d.m_nFirstRow, 4);
}

}  // namespace

// What the screen set does with each notification its windows send: a closed box is forgotten
// (the save error box also lets the leave sequence go on), an answered box is closed and forgotten,
// the hooks, the close request, the network start and the map's notice are noted; every one
// answers 1.
TEST_F(Commands, EachNotificationIsHandledAsItsRowSays) {
    using Field = int32_t CGameScreen::*;
    CGameScreen* s = m_screen;
    const ScreenSpriteElement& at = s->Layout(kLayoutLieutenantsLeft).Sprite("Sack");
    /// A real box, left in the field under test alone.
    const auto openBox = [&](Field field) {
        // Opens a question, since that gives a real window, then moves its number into the field
        // under test and clears the question's own number and routine. Only that one field then
        // knows the box, so the result shows which field the screen compared.
        uint8_t asked = 0;
        s->AskQuestion(asked, at, "Sure?", &CGameScreen::ClearPages);
        const int box = s->m_nQuestionBox;
        s->m_nQuestionBox = -1;
        s->m_pPendingQuestion = nullptr;
        s->*field = box;
        return box;
    };
    struct Row {
        const char* name;
        Field field;
        int event, answer;
        bool closes;       // the screen closes the box itself
        int leaveBefore, leaveAfter;
    };
    // Event 1 says that a window is closing by itself, so the screen only forgets it. Event 7 is
    // an answer, after which the screen has to ask the box to close. The leave state changes in
    // the save error rows alone, from 8 to 7; the same box closed in state 5 leaves it at 5.
    const Row rows[] = {
        {"overview map closed", &CGameScreen::m_nOverviewMap, 1, 0, false, 1, 1},
        {"small map closed", &CGameScreen::m_nSmallMap, 1, 0, false, 1, 1},
        {"question box closed", &CGameScreen::m_nQuestionBox, 1, 0, false, 1, 1},
        {"save question closed", &CGameScreen::m_nSaveQuestionBox, 1, 0, false, 1, 1},
        {"save error box closed", &CGameScreen::m_nSavingBox, 1, 0, false, 8, 7},
        {"saving box closed while saving", &CGameScreen::m_nSavingBox, 1, 0, false, 5, 5},
        {"notice box closed", &CGameScreen::m_nNoticeBox, 1, 0, false, 1, 1},
        {"refresh box closed", &CGameScreen::m_nRefreshBox, 1, 0, false, 1, 1},
        {"question box answered No", &CGameScreen::m_nQuestionBox, 7, 3, true, 1, 1},
        {"save question answered No", &CGameScreen::m_nSaveQuestionBox, 7, 3, true, 1, 1},
        {"save question closed by its box", &CGameScreen::m_nSaveQuestionBox, 7, 1, true, 1, 1},
        {"save error box answered", &CGameScreen::m_nSavingBox, 7, 1, true, 8, 7},
        {"notice box answered", &CGameScreen::m_nNoticeBox, 7, 1, true, 1, 1},
        {"refresh box answered", &CGameScreen::m_nRefreshBox, 7, 1, true, 1, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const int box = openBox(r.field);
        ASSERT_GE(box, 0);
        s->m_nLeaveState = r.leaveBefore;
        EXPECT_EQ(s->Notify(r.event, Index(box), r.answer), 1);
        EXPECT_EQ(s->*r.field, -1) << "forgotten";
        EXPECT_EQ(s->m_nLeaveState, r.leaveAfter);
        // Forgetting a box is not the same as destroying it: the window is still there and shows
        // whether it was asked to close, and the test destroys it afterwards.
        EXPECT_EQ(GetWindowAt(box)->m_bCloseRequest, r.closes ? 1 : 0);
        DestroyWindowAt(box);
    }
    s->m_nLeaveState = 1;

    // The refresh box's close, by its owner or by an answer, lists the save page's slots
    // again from the folder.
    host::createDirectory("Saved Games");
    ASSERT_TRUE(host::writeFileAtomic("Saved Games\\Harbor Refresh.05", "x", 1));
    for (int event : {1, 7}) {
        SCOPED_TRACE(event);
        // The slot is emptied by hand although its file exists, so it can be filled again only by
        // reading the folder. The ending .05 belongs to entry 4.
        s->m_SaveSlots.m_abUsed[4] = 0;
        s->m_SaveSlots.m_asNames[4].clear();
        const int box = openBox(&CGameScreen::m_nRefreshBox);
        EXPECT_EQ(s->Notify(event, Index(box), 1), 1);
        EXPECT_EQ(s->m_SaveSlots.m_abUsed[4], 1);
        EXPECT_EQ(s->m_SaveSlots.m_asNames[4], "Harbor Refresh");
        DestroyWindowAt(box);
    }
    EXPECT_TRUE(host::deleteFile("Saved Games\\Harbor Refresh.05"));
    // With the file gone the next reading has to empty the slot again, so what was listed before
    // does not remain.
    const int gone = openBox(&CGameScreen::m_nRefreshBox);
    s->Notify(1, Index(gone), 0);
    EXPECT_EQ(s->m_SaveSlots.m_abUsed[4], 0) << "a deleted save leaves its slot";
    DestroyWindowAt(gone);

    // A box the screen does not know is neither closed nor makes it forget another.
    const int other = openBox(&CGameScreen::m_nNoticeBox);
    // A number one above the real box belongs to none of the screen's fields. Both events still
    // answer 1, but the known box is neither forgotten nor asked to close.
    EXPECT_EQ(s->Notify(7, Index(other + 1), 1), 1);
    EXPECT_EQ(s->Notify(1, Index(other + 1), 0), 1);
    EXPECT_EQ(s->m_nNoticeBox, other);
    EXPECT_EQ(GetWindowAt(other)->m_bCloseRequest, 0);
    s->m_nNoticeBox = -1;
    DestroyWindowAt(other);

    // Event 6: the hooks of the two window groups.
    const struct { int index; int first, second; } hooks[] = {
        {3, 0, 1}, {4, 0, 1}, {7, 0, 1}, {15, 1, 0}, {16, 1, 0}, {19, 1, 0}, {5, 1, 1}, {17, 1, 1},
    };
    for (const auto& h : hooks) {
        SCOPED_TRACE(h.index);
        // Both hooks are set before each call, so a 0 afterwards was put there by it. Windows 3, 4
        // and 7 clear the first hook, 15, 16 and 19 the second, and 5 and 17 neither.
        s->m_anHook[0] = s->m_anHook[1] = 1;
        EXPECT_EQ(s->Notify(6, Index(h.index), 0), 1);
        EXPECT_EQ(s->m_anHook[0], h.first);
        EXPECT_EQ(s->m_anHook[1], h.second);
    }

    // Event 8 outside a network game asks for the close; 21 lets the players proceed; 22 keeps
    // the map's place for the next frame; an unknown event changes nothing.
    s->m_bCloseRequest = 0;
    EXPECT_EQ(s->Notify(8, Index(0), 0), 1);
    EXPECT_EQ(s->m_bCloseRequest, 1);
    s->m_bCloseRequest = 0;
    s->m_bStarted = 0;
    EXPECT_EQ(s->Notify(21, Index(0), 0), 1);
    EXPECT_EQ(s->m_bStarted, 1);
    s->m_bMapNotify = 0;
    // The first value travels in place of the window number and the second in place of the answer.
    // They are only stored, and the map page's step acts on them in its own time.
    EXPECT_EQ(s->Notify(22, Index(12), 34), 1);
    EXPECT_EQ(s->m_bMapNotify, 1);
    EXPECT_EQ(s->m_nMapNotifyIndex, 12);
    EXPECT_EQ(s->m_nMapNotifyValue, 34);
    s->m_bMapNotify = 0;
    // An event that the screen has no use for is answered with 1 as well, and the close request
    // cleared before stays cleared.
    EXPECT_EQ(s->Notify(99, Index(0), 0), 1);
    EXPECT_EQ(s->m_bCloseRequest, 0);
}
