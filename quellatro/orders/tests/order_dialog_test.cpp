// The order dialog on a headless game screen over the mini-city: the choices as they open,
// the prompts and the OK rule, the buttons, the orders built from the fields, their issue
// with the recipients' answers, the repeat warning, cancelling and refitting, levels and
// amounts, recruit orders and the front chooser of a set-up order.
#include "orders/order_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../../screens/tests/screen_fixture.h"
#include "ai/gang_leader.h"
#include "city/economy.h"
#include "gang/gangster.h"
#include "host/display.h"
#include "host/sound.h"
#include "law/lawyer.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "mapview/location_description.h"
#include "mapview/overview_map_window.h"
#include "net/net_messages.h"
#include "orders/business_type_list.h"
#include "orders/game_commands.h"
#include "orders/order_issue.h"
#include "orders/order_levels.h"
#include "orders/order_lists.h"
#include "orders/recruit_orders.h"
#include "orders/tests/order_menu.h"
#include "people/accountant.h"
#include "people/task.h"
#include "scripted_answers.h"
#include "shell/direct_sound.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/text_label.h"
#include "ui/message_box.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"
#include "weekly/last_week_report.h"

namespace {

// An overview map that records the view requests it is sent.
class RecordingMap : public COverviewMapWindow {
public:
    // Takes the place of the overview map so that tests can read what the dialog tells the maps.
    // Nothing is passed on to the base class, so its grids, flags and selection mode stay as
    // built; a test that checks the map's own state has to use a plain COverviewMapWindow.
    RecordingMap() : COverviewMapWindow(0, 0, 100, 100) {}
    // The message is copied, so it can be read after the call that sent it has returned. A grid
    // pointer in it still names the sender's grid, which lets a test compare it with the address
    // of the overlay's own mask.
    void SetViewFlags(CViewFlagMessage* m) override { messages.push_back(*m); }
    void CentreOn(int32_t, int32_t, int32_t) override {}
    std::vector<CViewFlagMessage> messages;
};

// A game screen on the lieutenants page with one lieutenant, m_l, in roster slot 0 and a recording
// overview map. Tests open a choice, set a selection or a person, click the dialog's commands and
// then read the card's lines and button states, the pending order or the lieutenant's queue.
// Selection, command number and mouse state live in the screen or in globals, so the order of
// those calls matters.
class OrderDialog : public ScreenPages {
protected:
    void SetUp() override {
        ScreenPages::SetUp();
        // Of the generator's steps only refusal_samples is run, into the test's data folder. The
        // assertion leaves SetUp at once if the step fails; if no step has that name the loop does
        // nothing and SetUp goes on.
        for (const auto& step : datakit::generatorSteps("quellatro"))
            if (step.name == "refusal_samples") {
                ASSERT_TRUE(step.run(uitest::DataFolder()));
            }
        host::setHeadlessAudioCapture(true);
        host::takeHeadlessAudio();
        m_sound = std::make_unique<CDirectSound>();
        ASSERT_EQ(m_sound->Enable(nullptr, 1), 1);
        // The global only borrows the device that m_sound owns. TearDown therefore clears the
        // global before it resets m_sound.
        g_pDirectSound = m_sound.get();
        city& w = m_world.world;
        w.CreateCells();
        // Each of the 200 by 160 tiles starts as a street, so any position a test uses has a tile
        // behind it. A test then replaces only the tiles it cares about through Put.
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 160; ++y) Put(x, y, new CMapTile)->SetKind(kTileStreet);
        // The three lists are first names, surnames and nicknames, and people refer to them by
        // index from 0. First name 1 with surname 2 reads Bo Brown, and a member named 1, 1, 1
        // shows as "Duke" Jones.
        m_world.Names({"Al", "Bo", "Cy", "Di"}, {"Smith", "Jones", "Brown", "Black"}, {"Ace", "Duke", "Kid"});
        CEconomyTables& e = w.m_Economy;
        // The index of a record is the business type that tests pass to Business, so type 2 reads
        // Shop 2. Type 3 is the one with size class 3, which the front chooser test uses for a
        // building three tiles wide.
        for (int i = 0; i < 4; ++i) {
            CEconomicsRecord r;
            r.m_szName = "Shop " + std::to_string(i);
            r.m_bSizeClass = static_cast<uint8_t>(i == 3 ? 3 : 1);
            e.m_Records.push_back(r);
        }
        e.m_nRecordCount = 4;
        // He is tied to the player's leader and put in the roster slot that is selected on the
        // left. Orders from choices below 24 go to him in these tests, and Keys reads his queue.
        m_l = m_world.Name(m_world.Lieutenant(31), 0, 0, 0);
        m_l->m_pBoss = &m_world.leader;
        CGameScreen& s = *m_screen;
        s.m_Roster[0].m_pLieutenant = m_l;
        // Three followers and the lieutenant make four, the people limit the tests expect wherever
        // the crime kind does not set a lower one.
        s.m_Roster[0].m_nFollowers = 3;
        s.m_nRosterCount = 1;
        s.m_nLeftSlot = 0;
        s.m_nLeftMode = 3;
        // Nine is above the four people the team can send, so the team's size decides the limit. A
        // test that wants the kind's own limit lowers one entry, as is done for kind 12.
        for (int t = 0; t < kCrimeKindCount; ++t) w.m_CrimeKinds[t].m_nMaxTeam = 9;
        s.m_pOverviewMap = &m_map;
    }
    // The dialog is closed while the overview map is still set, because closing sends the map its
    // last messages. The map, lawyer and accountant pointers are cleared next, before the base
    // class tears down the screen and the world they hang on.
    void TearDown() override {
        m_screen->SetOrderDialogOpen(0);
        m_screen->m_pOverviewMap = nullptr;
        m_world.leader.m_pLawyer = nullptr;
        m_world.leader.m_pAccountant = nullptr;
        // The mouse states are globals that outlive the test. A button left down here would change
        // how the next test's release is taken.
        g_LeftButtonState = 0;
        MouseRightButton = 0;
        g_pDirectSound = nullptr;
        m_sound.reset();
        host::setHeadlessAudioCapture(false);
        ScreenPages::TearDown();
    }
    template <class T>
    T* Put(int x, int y, T* t) {
        // The reference is to the cell's own slot, so the new tile replaces the old one in the
        // map. Cells are 5 by 5 tiles: (62, 62) is tile (2, 2) of cell (12, 12). The map takes
        // over t and the old tile is deleted, so a pointer from an earlier Put at the same place
        // must not be used again.
        CMapTile*& slot = m_world.world.GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        delete slot;
        slot = t;
        t->m_X = static_cast<uint8_t>(x);
        t->m_Y = static_cast<uint8_t>(y);
        return t;
    }
    /// A business of the economy's record `type`, run by a member of the player's gang when
    /// `ours`.
    CBuilding* Business(int x, int y, int type, bool ours) {
        CBuilding* b = Put(x, y, new CBuilding);
        b->SetBusinessType(type);
        if (ours) {
            // The id is distinct for each tile because y stays below 200: (21, 20) gives 900 +
            // 4200 + 20 = 5120. Without ours the runner is left as the new building has it, and a
            // test may set another one.
            CGangMember* m = m_world.Member(900 + x * 200 + y);
            m->m_pBoss = &m_world.leader;
            b->m_pRunner = m;
        }
        return b;
    }
    /// The order menu's page and button picked and the dialog opened on them.
    void Open(int32_t page, int32_t button = -1) { ordermenu::Open(*m_screen, page, button); }
    // Turns a choice number into the menu's page and button. Pages 0 to 3 start at choices 1, 8,
    // 13 and 18, so 12 falls back from page 3 to page 1 and becomes button 4. From 24 on a choice
    // is its own page and has no button. The choice must be at least 1, or the search leaves the
    // table.
    void OpenChoice(int choice) {
        static const int kFirst[4] = {1, 8, 13, 18};
        if (choice >= 24) return Open(choice);
        int page = 3;
        while (choice < kFirst[page]) --page;
        Open(page, choice - kFirst[page]);
    }
    /// A button pressed and let go over itself.
    void Click(int32_t command) {
        // Press and release both read the screen's m_nCommand, so it is set first. The left button
        // state has to be 0 at the release: with 1 the button comes up without acting, as the
        // cancel button's test shows.
        m_screen->m_nCommand = command;
        m_screen->OrderDialogPress();
        g_LeftButtonState = 0;
        m_screen->OrderDialogRelease();
    }
    // Sets one tile and tells the dialog, as the map would after a pick. Bits add up over several
    // calls; a test that wants a new selection has to clear the grid itself and report that change
    // too.
    void Select(int x, int y) {
        m_screen->m_OrderOverlay.m_SelectionGrid.SetBit(x, y);
        m_screen->OnOrderSelectionChanged();
    }
    std::string Line(int i) const { return m_screen->m_OrderOverlay.m_asLines[i]; }
    // For a button 0 means available, 1 pressed or switched on, and 2 disabled or not offered. The
    // entry at kPeople is a count instead: the people sent along beyond the first.
    uint8_t State(int i) const { return m_screen->m_OrderOverlay.m_abFullStates[i]; }
    // The keys come in queue order, the oldest order at the front, which the refit tests rely on
    // to tell which order was dropped.
    std::vector<int32_t> Keys() { return TeamOrderKeys(m_l); }
    /// The lieutenant's queue emptied and the real schedule back.
    void ResetTeamOrders() {
        ClearScripted();
        m_l->m_Orders.DeleteAll();
    }
    // Goes by place in the queue, not by key. The at call throws when the queue is shorter than
    // the test expects, so tests assert the size of Keys first.
    COrder* Queued(size_t i) { return m_l->FindOrder(Keys().at(i)); }
    COrder& Built() { return *m_screen->m_pPendingOrder; }
    // Adds a civilian named Bo Brown, standing at (x, y), to the world. His home tile is not set
    // here; a test that needs one, such as the donation, sets it afterwards.
    CPerson* Citizen(int id, int x, int y) {
        auto* p = new CPerson;
        p->m_Id = id;
        p->m_FirstName = 1;
        p->m_Surname = 2;
        p->m_Pos.m_X = static_cast<int16_t>(x);
        p->m_Pos.m_Y = static_cast<int16_t>(y);
        m_world.world.m_Civilians.AddUnique(p);
        return p;
    }

    std::unique_ptr<CDirectSound> m_sound;
    CLieutenant* m_l = nullptr;
    RecordingMap m_map;
};

// Places in m_abFullStates. They do not run in step with the commands given to Click: cancel is
// 187 and place 0, but OK is 191 and place 5, since command 189 can stand for option B or option
// C, whichever the choice offers.
enum { kCancel, kOptionA, kOptionB, kOptionC, kOptionD, kOk, kPeople };

// Opening -------------------------------------------------------------------------------------------

// The order tab's group buttons open that group's choices on the right page, in the states the
// order targets give them; a choice opens the dialog on it and is lit while it is given.
// After the display lost its surfaces the screen renders the dialog's lines and the rows of both
// pickers again.
TEST_F(OrderDialog, LostSurfacesComeBackForTheLinesAndThePickersRows) {
    for (int i = 0; i < 4; ++i) m_screen->SetOrderLine(i, "Line " + std::to_string(i));
    const host::Rect box{0, 0, 80, 12};
    // References to the screen's own row slots, so the labels made below are the ones
    // ResetSurfaces finds there.
    CTextLabel*& pickerRow = m_screen->m_TargetPicker.m_apRowLabels[0];
    CTextLabel*& typeRow = m_screen->m_BusinessTypeList.m_apRowLabels[0];
    pickerRow = new CTextLabel("Capone, Al", 0, 1, box);
    typeRow = new CTextLabel("Speakeasy", 0, 1, box);
    std::vector<CTextLabel*> labels(std::begin(m_screen->m_OrderOverlay.m_apLines),
                                    std::end(m_screen->m_OrderOverlay.m_apLines));
    labels.push_back(pickerRow);
    labels.push_back(typeRow);
    // Each label must have a surface before the loss, otherwise the check after the reset would
    // prove nothing.
    for (CTextLabel* l : labels) ASSERT_TRUE(l && l->GetSurface());
    host::headless::loseSurfaces();
    m_screen->ResetSurfaces(m_window);
    // isLost answers with a display result rather than a yes or no, so Ok means that the surface
    // is usable again.
    for (CTextLabel* l : labels)
        EXPECT_EQ(l->GetSurface()->isLost(), host::DisplayResult::Ok) << l->GetText();
}

TEST_F(OrderDialog, AnOrderGroupOpensItsChoicesAndAChoiceOpensTheDialog) {
    CGameScreen& s = *m_screen;
    s.m_bTabB = 1;
    // The states are indexed by choice: page 1 starts at 8, so 8 + 2 is choice 10, Explore. The
    // page update copies it to button 2 of popup row 1, where it is checked below.
    s.m_OrderOverlay.m_abButtonStates[8 + 2] = 2;  // nothing to explore
    s.UpdateLieutenantsPage();
    EXPECT_EQ(s.m_anPopupRow[1], -1) << "no group chosen";
    // Command 730 picks the group of page 1, and 747 then picks its button 4, which gives choice 8
    // + 4 = 12. The popup fields are brought up to date by UpdateLieutenantsPage, so it is called
    // after each command and before the checks.
    s.m_nCommand = 730;
    s.OnLieutenantsCommand();
    s.UpdateLieutenantsPage();
    EXPECT_EQ(s.m_anPopupRow[1], 1);
    EXPECT_EQ(s.m_anPopupLit[1], -1);
    EXPECT_EQ(s.m_abPopupStates[1][2], 2) << "Explore offered disabled";
    EXPECT_EQ(s.m_abPopupStates[1][4], 0);
    s.m_nCommand = 747;
    s.OnLieutenantsCommand();
    s.UpdateLieutenantsPage();
    EXPECT_EQ(s.m_OrderOverlay.m_nChoice, 12);
    EXPECT_EQ(Line(1), "Go to");
    EXPECT_EQ(s.m_anPopupLit[1], 4) << "the choice given is lit";
    // Leaving the order tab closes the row.
    s.m_nCommand = 118;
    s.OnLieutenantsCommand();
    s.UpdateLieutenantsPage();
    EXPECT_EQ(s.m_anPopupRow[1], -1);
    EXPECT_EQ(s.m_anPopupLit[1], -1);
}

// Opens the choices from 1 to 30 one after another and compares the card with a table. OK is 2
// wherever a target has to be picked first; 27 to 30 need none, so they have no prompt and no map
// mode, and OK is available at once. Choice 2 asks for a location but has 0 as its mode, which
// skips the mode check.
TEST_F(OrderDialog, EachChoiceOpensWithItsPromptModeAndOptions) {
    const struct {
        int choice;
        const char* prompt;
        uint32_t mode;
        uint8_t optionB, optionC, ok;
    } cases[] = {
        {1, "Select location", kOrderModeLocation, 2, 2, 2},
        {2, "Select location", 0, 2, 2, 2},
        {3, "Select location", kOrderModeLocation, 2, 2, 2},
        {4, "Select territory", kOrderModeAreaOrPerson, 2, 0, 2},
        {5, "Select territory", kOrderModeProtection, 2, 2, 2},
        {6, "Select location", kOrderModeLocation, 2, 2, 2},
        {7, "Select person", kOrderModePerson, 2, 2, 2},
        {8, "Select location", kOrderModeLocation, 2, 0, 2},
        {9, "Select territory", kOrderModeAreaOrPerson, 2, 0, 2},
        {10, "Select territory", kOrderModeAreaOrPerson, 2, 2, 2},
        {11, "Select territory / hood", kOrderModeArea, 2, 2, 2},
        {12, "Select location", kOrderModeLocation, 2, 2, 2},
        {13, "Select person", kOrderModePerson, 2, 2, 2},
        {14, "Select territory / person", kOrderModeArea, 2, 2, 2},
        {15, "Select territory", kOrderModeArea, 2, 2, 2},
        {16, "Select location", kOrderModeLocation, 2, 2, 2},
        {17, "Select person", kOrderModePerson, 2, 2, 2},
        {18, "Select location", kOrderModeLocation, 0, 2, 2},
        {19, "Select person", kOrderModePerson, 2, 2, 2},
        {20, "Select location", kOrderModeLocation, 0, 2, 2},
        {21, "Select location", kOrderModeLocation, 0, 2, 2},
        {22, "Select person", kOrderModePerson, 2, 2, 2},
        {23, "Select territory", kOrderModeAreaOrPerson, 2, 2, 2},
        {24, "Select person", kOrderModePerson, 2, 2, 2},
        {25, "Select person", kOrderModePerson, 2, 2, 2},
        {26, "Select territory", kOrderModeArea, 2, 2, 2},
        {27, "", 0, 2, 2, 0},
        {28, "", 0, 2, 2, 0},
        {29, "", 0, 2, 2, 0},
        {30, "", 0, 2, 2, 0},
    };
    // Both are put in place before the loop because late choices go to them instead of the
    // lieutenant: 24 to the accountant, for example, and 27 to the lawyer.
    m_world.leader.m_pAccountant = static_cast<CAccountant*>(m_world.Candidate(26, 60));
    m_world.leader.m_pLawyer = m_world.Candidate(27, 61);
    for (const auto& c : cases) {
        // Emptied for each case, after the previous case has closed its dialog, so messages sent
        // on closing are not counted for the next choice.
        m_map.messages.clear();
        OpenChoice(c.choice);
        const COrderTargetOverlay& o = m_screen->m_OrderOverlay;
        EXPECT_EQ(o.m_nChoice, c.choice);
        EXPECT_EQ(o.m_nCarrierClass, GetOrderChoiceCarrier(c.choice)) << c.choice;
        EXPECT_EQ(o.m_bFullCard, 1) << c.choice;
        EXPECT_EQ(Line(2), c.prompt) << c.choice;
        // Choice 11 shows a title that depends on the kind of recruit, such as Recruit a hood,
        // instead of the choice's name.
        if (c.choice != 11) {
            EXPECT_EQ(Line(1), GetOrderChoiceName(c.choice)) << c.choice;
        }
        EXPECT_EQ(State(kOptionB), c.optionB) << c.choice;
        EXPECT_EQ(State(kOptionC), c.optionC) << c.choice;
        EXPECT_EQ(State(kOk), c.ok) << c.choice << " OK waits for input";
        if (c.mode) {
            bool seen = false;
            // The mode is a set of bits within m_Op, so one message that shares a bit with it is
            // enough.
            for (const auto& m : m_map.messages) seen = seen || (m.m_Op & c.mode);
            EXPECT_TRUE(seen) << c.choice << " the maps' selection mode";
        }
        // Buying, protection and patrols turn the maps' blinking territory borders on.
        bool flashed = false;
        // Here the whole message must match: a set operation whose only bit is 0x800. The closing
        // comparison works both ways, so borders that blink for another choice fail the test as
        // well.
        for (const auto& m : m_map.messages) flashed = flashed || (m.m_Op == kViewSet && m.m_Bits == 0x800);
        EXPECT_EQ(flashed, c.choice == 1 || c.choice == 4 || c.choice == 5 || c.choice == 9) << c.choice;
        m_screen->SetOrderDialogOpen(0);
    }
}

// The team's territory and the target grid are filled before the dialog opens, since opening is
// what reads them. Block (2, 2) covers tiles 10 to 14 both ways; its inner 3 by 3 tiles give the 9
// selected. With an area already there OK is available without a pick, and level 2 of 0 to 4 reads
// Normal.
TEST_F(OrderDialog, TheTeamsAreaIsPreselectedAndTheLevelStartsNormal) {
    m_l->m_TerritoryGrid.SetBit(2, 2);
    m_screen->m_OrderOverlay.m_aTargetGrids[kTargetsProtectionAdjust].SetRect(10, 10, 14, 14);
    OpenChoice(5);
    const COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    EXPECT_EQ(o.m_SelectionGrid.CountSet(), 9) << "the block's interior within the targets";
    EXPECT_EQ(Line(2), "Territory selected");
    EXPECT_EQ(Line(3), "Level: Normal");
    EXPECT_EQ(o.m_nLevel, 2);
    EXPECT_EQ(State(kOk), 0);
}

// Prompts and the OK rule -----------------------------------------------------------------------------

TEST_F(OrderDialog, ALocationPromptsByTheKindOfItsTile) {
    OpenChoice(12);
    Put(40, 40, new CPlot)->SetKind(kTilePlot);
    Select(40, 40);
    EXPECT_EQ(Line(1), "Go to");
    EXPECT_EQ(Line(2), "Free site");
    EXPECT_EQ(State(kOk), 0);
    // Select only adds tiles, so the plot has to be taken out before the next pick, and the dialog
    // has to be told of it.
    m_screen->m_OrderOverlay.m_SelectionGrid.ClearAll();
    m_screen->OnOrderSelectionChanged();
    EXPECT_EQ(Line(2), "Select location");
    EXPECT_EQ(State(kOk), 2);
    CBuilding* b = Business(50, 50, 1, false);
    Select(50, 50);
    EXPECT_EQ(Line(2), PremisesName(b));
    EXPECT_EQ(Line(2), "Shop 1");
}

TEST_F(OrderDialog, GoToAStreetDropsTheLeadingOnAndWrapsOverThreeLines) {
    city& w = m_world.world;
    // Each name is an array of its own made with new[], because the loops below release the old
    // names with delete[]. One shared text would be released more than once.
    auto name = [](const char* text) {
        char* n = new char[std::strlen(text) + 1];
        std::strcpy(n, text);
        return n;
    };
    // The cell that holds the tile picked below: 42 / 5 and 40 / 5 are both 8.
    w.GetCell(8, 8)->m_Type = 34;
    // Gives all streets of one direction the same name, so the text for (42, 40) does not depend
    // on which street runs there. It returns the text the card should carry: the location phrase
    // without its first three characters, "On ", behind "Go to ".
    auto goTo = [&](const char* across, const char* along) {
        for (char*& n : w.m_HorzStreetNames) delete[] n, n = name(across);
        for (char*& n : w.m_VertStreetNames) delete[] n, n = name(along);
        char phrase[256] = "";
        EXPECT_NE(DescribeLocation(42, 40, phrase, sizeof phrase), nullptr);
        EXPECT_EQ(std::string(phrase).substr(0, 3), "On ");
        OpenChoice(12);
        Select(42, 40);
        EXPECT_EQ(Line(1).substr(0, 6), "Go to ");
        EXPECT_EQ(State(kOk), 0);
        return "Go to " + std::string(phrase + 3);
    };
    const std::string full = goTo("LAKE SHORE DRIVE", "STATE STREET");
    // The lines are joined without adding anything between them, so wrapping must keep the
    // characters at the breaks, spaces included.
    EXPECT_EQ(Line(1) + Line(2) + Line(3), full) << "the lines read on";
    EXPECT_FALSE(Line(2).empty()) << "wrapped";
    // Past three lines the rest is dropped.
    const std::string longer = goTo("WEST NORTH LAKE SHORE BOULEVARD EXTENSION", "SOUTH MICHIGAN AVENUE");
    // A text too long for the card is cut at its end. What is shown must be shorter than the whole
    // and still match its beginning character for character.
    const std::string shown = Line(1) + Line(2) + Line(3);
    EXPECT_LT(shown.size(), longer.size());
    EXPECT_EQ(longer.substr(0, shown.size()), shown);
}

TEST_F(OrderDialog, APersonChosenIsNamedAndEnablesOk) {
    OpenChoice(13);
    CPerson* p = Citizen(70, 20, 20);
    m_screen->SetOrderTargetPerson(p);
    EXPECT_EQ(Line(2), "Bo Brown");
    const int32_t price = p->GetWitnessWeight(0);
    EXPECT_EQ(Line(3), price ? "With $" + std::to_string(price) : "") << "0 prints nothing";
    EXPECT_EQ(State(kOk), 0);
    m_screen->SetOrderTargetPerson(nullptr);
    EXPECT_EQ(Line(2), "Select person");
    EXPECT_EQ(Line(3), "");
    EXPECT_EQ(State(kOk), 2);
    // Donate: the land value of the person's home tile.
    OpenChoice(7);
    // Home at (21, 21) and the person himself at (60, 60) are kept apart, so the amount can only
    // match if the home tile is the one used. He stands on a street, and choosing him must not
    // select that tile.
    CPlot* home = Put(21, 21, new CPlot);
    home->SetKind(kTilePlot);
    CPerson* q = Citizen(75, 60, 60);
    q->m_HomeX = q->m_HomeY = 21;
    m_screen->SetOrderTargetPerson(q);
    EXPECT_EQ(Line(3), "$" + std::to_string(home->GetLandValue()));
    EXPECT_EQ(m_screen->m_OrderOverlay.m_SelectionGrid.TestBit(60, 60), 0) << "a street tile is not selected";
    // Not while only showing.
    m_screen->m_OrderOverlay.m_bFullCard = 0;
    m_screen->SetOrderTargetPerson(p);
    EXPECT_EQ(m_screen->m_OrderOverlay.m_pTargetPerson, q) << "unchanged";
}

TEST_F(OrderDialog, TheRecipientLineNamesTheChosenMemberAndTheShownOrderSelectsHim) {
    CGangMember* member = m_world.Name(m_world.Member(83), 1, 1, 1);
    m_l->m_Hoods.AddUnique(member);
    CRosterSlot& slot = m_screen->m_Roster[0];
    slot.m_Followers[1].m_pPerson = member;
    slot.m_Followers[1].m_bSelected = 1;
    // The row's own flag and the slot's selected index belong together: both are set here and both
    // are cleared below before the order is shown again.
    slot.m_nSelectedFollower = 1;
    OpenChoice(10);
    EXPECT_EQ(Line(0), std::string("\"") + member->GetNickname() + "\" " + member->GetSurname());
    Select(12, 12);
    Click(191);
    ASSERT_EQ(Keys().size(), 1u);
    EXPECT_EQ(TeamOrderMember(m_l, Keys()[0]), member) << "given to him";
    slot.m_Followers[1].m_bSelected = 0;
    slot.m_nSelectedFollower = 0;
    m_screen->ShowQueuedOrder(-1, nullptr);
    EXPECT_EQ(slot.m_nSelectedFollower, 1) << "his row selected again";
    EXPECT_EQ(Line(0), std::string("\"") + member->GetNickname() + "\" " + member->GetSurname());
    // Without a chosen member the lieutenant is named.
    OpenChoice(10);
    EXPECT_EQ(Line(0), std::string("\"") + m_l->GetNickname() + "\" " + m_l->GetSurname());
}

// The card as the player sees it: with HOST_SCREENSHOT_DIR set, the picture is kept.
TEST_F(OrderDialog, TheOrderCardIsPaintedWithItsLines) {
    std::vector<std::string> log;
    // The log is a local of this test, so the screen's pointer to it is cleared straight after the
    // one Draw that should fill it.
    m_screen->m_pPaintLog = &log;
    m_screen->m_nFramesDrawn = 2;
    m_screen->m_nRightMode = 1;
    OpenChoice(13);
    m_screen->SetOrderTargetPerson(Citizen(76, 20, 20));
    Click(192);
    m_screen->Draw();
    m_screen->m_pPaintLog = nullptr;
    EXPECT_NE(std::find(log.begin(), log.end(), "PaintOrderCard"), log.end());
    LoadGamePalette();
    m_device->Flip();
    if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR"); dir && *dir) {
        EXPECT_TRUE(host::saveScreenshot(std::string(dir) + "/order-card-640.png"));
    }
}

// Buttons -----------------------------------------------------------------------------------------

TEST_F(OrderDialog, ButtonsActOnReleaseOverThemselvesAndPeopleStopAtTheLimit) {
    OpenChoice(9);
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    EXPECT_EQ(o.m_nMaxPeople, 4) << "a team of three and its lieutenant";
    // The entry counts people beyond the first, so with a limit of 4 it climbs 1, 2, 3 and the
    // other clicks change nothing.
    for (int i = 0; i < 6; ++i) Click(192);
    EXPECT_EQ(State(kPeople), 3) << "stops at the maximum - 1";
    // The secondary button takes people off, one for each press: three releases seen while it
    // stays down only go from 3 to 2. A release call with the button up is needed before the next
    // press counts.
    MouseRightButton = 1;
    m_screen->m_nCommand = 192;
    for (int i = 0; i < 3; ++i) m_screen->OrderDialogRelease();
    MouseRightButton = 0;
    m_screen->OrderDialogRelease();
    EXPECT_EQ(State(kPeople), 2) << "once per press of the secondary button";
    // Four full presses from 2 go past the end on purpose: the count has to stop at 0.
    for (int i = 0; i < 4; ++i) {
        MouseRightButton = 1;
        m_screen->OrderDialogRelease();
        MouseRightButton = 0;
        m_screen->OrderDialogRelease();
    }
    EXPECT_EQ(State(kPeople), 0);
    Click(188);
    EXPECT_EQ(State(kOptionA), 1);
    Click(189);
    EXPECT_EQ(State(kOptionC), 1) << "189 toggles C while B is hidden";
    // A press taken off the button comes up without acting.
    m_screen->m_nCommand = 187;
    m_screen->OrderDialogPress();
    EXPECT_EQ(State(kCancel), 1);
    // A left state of 1 at the release stands for a press that has left the button. The button
    // comes up and the pending button is cleared, yet the card stays open because cancel was not
    // carried out.
    g_LeftButtonState = 1;
    m_screen->OrderDialogRelease();
    g_LeftButtonState = 0;
    EXPECT_EQ(State(kCancel), 0);
    EXPECT_EQ(o.m_nPendingButton, 0);
    EXPECT_EQ(o.m_bShowsCard, 1) << "cancel did not act";
    // The accountant and the lawyer take one person.
    m_world.leader.m_pLawyer = m_world.Candidate(27, 61);
    OpenChoice(30);
    Click(192);
    EXPECT_EQ(State(kPeople), 0);
}

// Three orders for neighbouring blocks are queued: x of 10, 15 and 20 fall in blocks 2, 3 and 4.
// Commands 193 and 194 step back and forward through them, and 196 edits the one shown. Editing
// takes the order off the queue at once, so a cancel afterwards leaves two orders.
TEST_F(OrderDialog, PreviousAndNextWalkTheQueueAndEditThenCancelLeavesItRemoved) {
    for (int i = 0; i < 3; ++i) {
        OpenChoice(10);
        Select(10 + 5 * i, 10);
        Click(191);
    }
    ASSERT_EQ(Keys().size(), 3u);
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    EXPECT_EQ(o.m_bFullCard, 0) << "the issued order shown";
    EXPECT_EQ(o.m_nShownIndex, 2);
    // In the short card's states entry 1 belongs to next and entry 2 to previous. Each is 2 at its
    // own end of the queue and available elsewhere.
    EXPECT_EQ(o.m_abShortStates[1], 2) << "next off at the last";
    Click(193);
    EXPECT_EQ(o.m_nShownIndex, 1);
    EXPECT_EQ(o.m_abShortStates[1], 0);
    EXPECT_EQ(o.m_abShortStates[2], 0);
    Click(193);
    EXPECT_EQ(o.m_abShortStates[2], 2) << "previous off at the first";
    Click(194);
    Click(196);
    EXPECT_EQ(Keys().size(), 2u) << "the edited order is off the queue";
    EXPECT_EQ(o.m_bFullCard, 1);
    // The order holds its area in blocks. For editing, its one block is turned back into the 3 by
    // 3 tiles inside it, whichever tile was picked at first.
    EXPECT_EQ(o.m_SelectionGrid.CountSet(), 9) << "its area kept for editing";
    Click(187);
    EXPECT_EQ(Keys().size(), 2u) << "cancel leaves it removed";
    EXPECT_EQ(o.m_bFullCard, 0);
}

// The order summary opens the dialog on one queued order, given directly, and edits it by key.
TEST_F(OrderDialog, TheSummaryShowsAGivenQueuedOrderAndEditsItByItsKey) {
    for (int i = 0; i < 3; ++i) {
        OpenChoice(10);
        Select(10 + 5 * i, 10);
        Click(191);
    }
    const std::vector<int32_t> keys = Keys();
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(m_screen->m_bOrderSummaryButton, 0) << "orders are queued";
    m_screen->SetOrderDialogOpen(0);
    COrder* first = m_l->FindOrder(keys[0]);
    ASSERT_NE(first, nullptr);
    // The dialog is opened before the order is shown in it. The order is passed directly, so the
    // choice on the card has to come from the order itself and not from a menu pick.
    m_screen->SetOrderDialogOpen(1);
    m_screen->ShowQueuedOrder(12345, first);
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    EXPECT_EQ(o.m_nChoice, 10);
    EXPECT_EQ(o.m_bFullCard, 0) << "shown read-only";
    EXPECT_EQ(Keys().size(), 3u);
    // Unlike command 196, this finds the order by its key and not by the one being shown. It takes
    // the order off the queue, so the pointer first is not used after this.
    m_screen->EditQueuedOrder(keys[0]);
    EXPECT_EQ(Keys(), (std::vector<int32_t>{keys[1], keys[2]})) << "that order, and only it, off the queue";
    EXPECT_EQ(o.m_bFullCard, 1);
    EXPECT_EQ(o.m_SelectionGrid.CountSet(), 9) << "its area kept for editing";
}

TEST_F(OrderDialog, ClosingKeepsTheMenuPageOnlyWhileOneIsLit) {
    CGameScreen& s = *m_screen;
    // References to the live selection, so each check below sees the value of that moment. Entry 2
    // holds the lit menu page and entry 4 the lit button, with -1 for none.
    const int32_t& page = s.m_anSelection[2];
    const int32_t& button = s.m_anSelection[4];
    // A page chosen on the menu stays lit; the button goes with the dialog.
    s.m_bTabB = 1;
    s.m_nCommand = 730;
    s.OnLieutenantsCommand();
    s.m_nCommand = 747;
    s.OnLieutenantsCommand();
    ASSERT_EQ(s.m_OrderOverlay.m_nChoice, 12);
    s.SetOrderDialogOpen(0);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(button, -1);
    // Editing lights the order's page and button; cancel for a team takes the button only.
    s.m_nOrderMenuHighlight = -1;
    OpenChoice(10);
    Select(10, 10);
    Click(191);
    ASSERT_EQ(Keys().size(), 1u);
    // Explore is choice 10, so editing it lights page 1 and button 10 - 8 = 2.
    Click(196);
    EXPECT_EQ(s.m_nOrderMenuHighlight, 1);
    EXPECT_EQ(page, 1);
    EXPECT_EQ(button, 2);
    Click(187);
    // The only queued order was taken off by the edit, so cancel finds no other order to show and
    // the card goes away.
    EXPECT_EQ(s.m_OrderOverlay.m_bShowsCard, 0) << "nothing left to show";
    EXPECT_EQ(page, 1) << "the edited order's page stays lit";
    EXPECT_EQ(button, -1);
    // New order: the menu opens with nothing lit, and a dialog closed then clears its page too.
    OpenChoice(10);
    Select(10, 10);
    Click(191);
    // Command 195 starts a new order and sets the highlight back to -1. With that value closing
    // the dialog clears the page as well, while after the edit above the page stayed lit.
    Click(195);
    EXPECT_EQ(s.m_nOrderMenuHighlight, -1);
    EXPECT_EQ(page, -1);
    EXPECT_EQ(button, -1);
    Open(1, 2);
    s.SetOrderDialogOpen(0);
    EXPECT_EQ(page, -1) << "no page lit";
}

TEST_F(OrderDialog, EmployPoliceWithEveryCategoryUnavailableSelectsTheFirst) {
    m_world.leader.m_pLawyer = m_world.Candidate(27, 61);
    m_screen->m_nLeftMode = 8;
    OpenChoice(26);
    Select(12, 12);
    Click(191);
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    ASSERT_EQ(o.m_bShowsCard, 1);
    // Moved away from 0 before the edit, so that the checks can see the category change back to
    // the first.
    m_screen->m_LawyerPages.m_nCategory = 5;
    Click(196);
    EXPECT_EQ(m_screen->m_LawyerPages.m_nCategory, 0);
    EXPECT_EQ(m_screen->m_LawyerPages.m_abCategoryStates[0], 1);
    EXPECT_EQ(o.m_bFullCard, 1);
    EXPECT_TRUE(o.m_CandidateMask.CountSet() == 200 * 160) << "the mask set everywhere";
}

// Building ------------------------------------------------------------------------------------------

// The lawyer's panel shows the selected category's area with every tile a candidate.
TEST_F(OrderDialog, ThePoliceCategoryShownWithAFullCandidateMask) {
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    // Cleared first, so a full mask afterwards can only come from the call under test. Its size is
    // read from the grid itself.
    o.m_CandidateMask.ClearAll();
    m_map.messages.clear();
    m_screen->ShowPoliceCategoryAll();
    EXPECT_EQ(o.m_CandidateMask.CountSet(), o.m_CandidateMask.GetWidth() * o.m_CandidateMask.GetHeight());
    bool area = false, mask = false;
    for (const CViewFlagMessage& m : m_map.messages) {
        area = area || (m.m_Op & (1u << 29));
        // The map has to be given the overlay's own mask, not a copy, so the address is compared.
        // A map that keeps this pointer sees later changes to the mask without a new message.
        mask = mask || ((m.m_Op & 2u) && m.m_pGridA == &o.m_CandidateMask);
    }
    EXPECT_TRUE(area) << "the highlighted police area";
    EXPECT_TRUE(mask) << "the candidate mask";
}

// Checks how the choice and the card's fields become an order. The order type has its own
// numbering: choice 1 builds type 6 and choice 12 type 0. Position and area differ by choice: an
// area counted in blocks is 200 / 5 = 40 wide, one counted in tiles 200, and 0 means no area. Two
// picked tiles, (10, 10) and (12, 12), give the middle, (11, 11).
TEST_F(OrderDialog, TheBuiltOrderTakesTheDialogsFields) {
    CBuilding* shop = Business(62, 62, 1, false);
    CPerson* p = Citizen(71, 30, 30);
    const struct {
        int choice;
        int type;
        std::vector<std::pair<int, int>> tiles;
        bool person;
        int x, y;  // the expected position, -1 for none
        int areaWidth;
    } cases[] = {
        {1, 6, {{62, 62}}, false, 62, 62, 0},
        {12, 0, {{10, 10}, {12, 12}}, false, 11, 11, 0},
        {10, 12, {{6, 6}, {11, 6}}, false, -1, -1, 40},
        {15, 18, {{6, 6}, {11, 6}}, false, -1, -1, 200},
        {13, 17, {}, true, -1, -1, 0},
        {22, 26, {}, true, 30, 30, 0},
        {19, 24, {}, true, 30, 30, 0},
        {27, 39, {}, false, -1, -1, 0},
    };
    // A lawyer of no gang refuses going straight (-7): the order built ends no game.
    m_world.leader.m_pLawyer = m_world.Candidate(27, 61);
    for (const auto& c : cases) {
        OpenChoice(c.choice);
        for (auto [x, y] : c.tiles) Select(x, y);
        if (c.person) m_screen->SetOrderTargetPerson(p);
        // One more person makes m_ParamB 1 + 1 = 2, while going straight, choice 27, stays at 1.
        // The clicks on 188 and 190 are expected as flag bits 1 and 8; 189 is not clicked and bit
        // 4 has to stay clear.
        Click(192);
        Click(188);
        Click(190);
        // Builds the order and also hands it to its carrier, as the queue checks further down
        // show. Built reads the pending order afterwards, which is there whether or not the
        // carrier accepted it.
        m_screen->BuildOrder();
        COrder& w = Built();
        EXPECT_EQ(w.m_Type, c.type) << c.choice;
        int ex = c.x, ey = c.y;
        // Buying aims at the entrance, not at the tile picked. The call changes ex and ey in
        // place, so it has to come before the comparison.
        if (c.choice == 1) GetEntrancePosition(ex, ey);
        EXPECT_EQ(w.m_TargetPos.m_X, ex) << c.choice;
        EXPECT_EQ(w.m_TargetPos.m_Y, ey) << c.choice;
        EXPECT_EQ(w.m_Area.GetWidth(), c.areaWidth) << c.choice;
        EXPECT_EQ(w.m_pTarget, c.person ? static_cast<CMapObject*>(p) : nullptr) << c.choice;
        EXPECT_EQ(w.m_ParamB, c.choice == 27 ? 1 : 2) << c.choice << " people + 1";
        EXPECT_EQ(w.m_Flags & ((1u << 1) | (1u << 8)), (1u << 1) | (1u << 8)) << c.choice;
        EXPECT_EQ(w.m_Flags & (1u << 4), 0u);
        m_screen->SetOrderDialogOpen(0);
    }
    (void)shop;
    // A person in premises the gang does not know is aimed at without a position.
    auto* unknown = Put(30, 30, new CBusinessPremises);
    unknown->SetKind(kTilePremises);
    OpenChoice(17);
    m_screen->SetOrderTargetPerson(p);
    m_screen->BuildOrder();
    EXPECT_EQ(Built().m_Type, 20);
    EXPECT_EQ(Built().m_TargetPos.m_X, -1);
    EXPECT_EQ(Built().m_pTarget, p);
    unknown->SetGangFlag(0);
    OpenChoice(17);
    m_screen->SetOrderTargetPerson(p);
    m_screen->BuildOrder();
    EXPECT_EQ(Built().m_TargetPos.m_X, 30) << "known premises give the tile";
    // A block area names the blocks of the selected tiles.
    ResetTeamOrders();
    OpenChoice(10);
    Select(6, 6);
    Select(11, 6);
    m_screen->BuildOrder();
    ASSERT_EQ(Keys().size(), 1u);
    EXPECT_EQ(Queued(0)->m_Area.CountSet(), 2);
    EXPECT_TRUE(Queued(0)->m_Area.TestBit(1, 1) && Queued(0)->m_Area.TestBit(2, 1));
}

TEST_F(OrderDialog, APlaceSomeoneElseRunsAsksFirst) {
    CBuilding* shop = Business(62, 62, 1, false);
    CGangMember* runner = m_world.Name(m_world.Member(80), 2, 3, 1);
    shop->m_pRunner = runner;
    OpenChoice(3);
    Select(62, 62);
    Click(191);
    EXPECT_TRUE(Keys().empty()) << "not before the answer";
    // The question is known to the screen by its window index, which must be 0 or more while the
    // box is open. That index, cast to a pointer, is how Notify tells which box was answered.
    const int box = m_screen->m_nQuestionBox;
    ASSERT_GE(box, 0);
    // Code 7 reports an answer, with 2 for yes and 3 for no; code 1 reports that the window was
    // closed. The repeat warning is answered in the same way.
    m_screen->Notify(7, reinterpret_cast<void*>(static_cast<intptr_t>(box)), 2);
    EXPECT_EQ(Keys().size(), 1u) << "yes submits it";
}

// Issuing -----------------------------------------------------------------------------------------

TEST_F(OrderDialog, AnAcceptedTeamOrderSetsTheGauge) {
    // The scripted schedule answers with the time the orders take, or with a negative number to
    // refuse them. A time of 6000 makes a gauge of 6, at 1000 to the mark.
    Scripted().scheduleOrders = [](CLieutenant*) { return int32_t{6000}; };
    OpenChoice(10);
    Select(12, 12);
    Click(191);
    EXPECT_EQ(Keys().size(), 1u);
    EXPECT_EQ(m_screen->m_Roster[0].m_nWeekGauge, 6);
    EXPECT_EQ(m_screen->m_bOrderSummaryButton, 0);
    EXPECT_EQ(m_screen->m_anQueuedOrders[0], 1);
    EXPECT_EQ(m_screen->m_nRefusalKey, -1);
}

// OK leaves the card open on the issued order, and the person picker with its name field, which
// keeps the keyboard. The begin-week button of the lieutenants page ends the order being given
// first, so the week's question that follows has the keyboard and Return answers it.
TEST_F(OrderDialog, AfterOkTheCardShowsTheOrderUntilTheBeginWeekButtonEndsItForTheQuestion) {
    CGameScreen& s = *m_screen;
    OpenChoice(19);
    s.ShowTargetPicker(1);  // the person picker, as the choice opens it over its candidates
    EXPECT_EQ(KeyboardTaken, 1) << "its name field";
    s.SetOrderTargetPerson(Citizen(70, 20, 20));
    Click(191);
    ASSERT_EQ(Keys().size(), 1u);
    EXPECT_EQ(s.m_bOrderDialogOpen, 1) << "the issued order shown";
    EXPECT_EQ(s.m_OrderOverlay.m_bFullCard, 0) << "no longer editing";
    EXPECT_TRUE(s.m_TargetPicker.m_bOpen);
    EXPECT_EQ(KeyboardTaken, 1);
    // With the dialog ended, the screen's leave state goes from 4, where Update opens the
    // question, to 5 once the question is answered with yes. The order already queued is not
    // touched on the way.
    s.m_nFramesDrawn = 2;
    s.m_nCommand = 400;
    s.OnLieutenantsCommand();
    EXPECT_EQ(s.m_bOrderDialogOpen, 0);
    EXPECT_FALSE(s.m_TargetPicker.m_bOpen);
    EXPECT_EQ(KeyboardTaken, 0);
    EXPECT_EQ(Keys().size(), 1u) << "the order stays queued";
    EXPECT_EQ(s.m_nLeaveState, 4);
    s.Update();
    ASSERT_GE(s.m_nQuestionBox, 0);
    auto* box = dynamic_cast<CMessageBox*>(GetWindowAt(s.m_nQuestionBox));
    ASSERT_NE(box, nullptr);
    constexpr int kScanEnter = 28;
    // The key is down for one Update and up for the next, so the box sees a whole keystroke. The
    // second write also leaves the shared key table as it was found.
    KeyStateTable[kScanEnter] = 1;
    box->Update();
    KeyStateTable[kScanEnter] = 0;
    box->Update();
    EXPECT_EQ(s.m_nLeaveState, 5) << "Yes: the week's save and the wait window follow";
}

TEST_F(OrderDialog, AnAreaRefusedForTimeIsFittedAndOkAgainQueuesTheSmallerOne) {
    int round = 0;
    // Reads round by reference, so the same function first refuses with -1, too little time, and
    // later accepts with 100 without being set again.
    Scripted().scheduleOrders = [&](CLieutenant*) { return int32_t{round == 0 ? -1 : 100}; };
    // Stands in for the search for a smaller area. The three blocks asked for, at x of 2, 3 and 4,
    // are cut to block (2, 2), and the 0 returned reports that a fit was found.
    Scripted().fitOrderArea = [&](CLieutenant*, COrder& order) {
        order.m_Area.ClearAll();
        order.m_Area.SetBit(2, 2);
        return int32_t{0};
    };
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    o.m_aTargetGrids[kTargetsExplore].SetAll();
    OpenChoice(10);
    for (int x : {12, 17, 22}) Select(x, 12);
    Click(191);
    EXPECT_TRUE(Keys().empty()) << "removed";
    EXPECT_EQ(m_screen->m_nRefusalKey, -1) << "a fitted order is not spoken";
    EXPECT_EQ(o.m_bFullCard, 1) << "still editing";
    EXPECT_EQ(o.m_SelectionGrid.CountSet(), 9) << "shown smaller";
    round = 1;
    // The fitted area is not queued by itself. It stays on the card for the player to accept, and
    // this second OK issues the one block.
    Click(191);
    ASSERT_EQ(Keys().size(), 1u);
    EXPECT_EQ(Queued(0)->m_Area.CountSet(), 1);
}

// A refused order is taken off again, whoever it was for. For the team m_nRefusalKey also leaves
// -1, which means that a line is spoken; for the accountant it has to stay at -1.
TEST_F(OrderDialog, RefusalsAreSpokenTheAccountantsIsSilent) {
    Scripted().scheduleOrders = [](CLieutenant*) { return int32_t{-2}; };
    OpenChoice(13);
    m_screen->SetOrderTargetPerson(Citizen(72, 5, 5));
    Click(191);
    EXPECT_TRUE(Keys().empty());
    EXPECT_NE(m_screen->m_nRefusalKey, -1) << "spoken";
    // Set back by hand, since the key keeps its value after a refusal and would hide whether the
    // accountant speaks.
    m_screen->m_nRefusalKey = -1;
    auto* a = static_cast<CAccountant*>(m_world.Candidate(26, 60));
    m_world.leader.m_pAccountant = a;
    m_screen->m_nLeftMode = 7;
    OpenChoice(24);
    // Changed after opening, so the card still belongs to the accountant while the order built
    // from it is of a type meant for the lieutenant. The dialog would not offer this pairing, so
    // BuildOrder is called directly.
    m_screen->m_OrderOverlay.m_nChoice = 1;  // a type the accountant does not take
    m_screen->BuildOrder();
    EXPECT_EQ(a->m_Tasks.GetCount(), 0);
    EXPECT_EQ(m_screen->m_nRefusalKey, -1) << "the accountant refuses in silence";
    EXPECT_EQ(m_screen->m_nAccountantGauge, 0);
    OpenChoice(24);
    m_screen->SetOrderTargetPerson(Citizen(73, 6, 6));
    Click(191);
    EXPECT_EQ(a->m_Tasks.GetCount(), 1);
    EXPECT_EQ(m_screen->m_nAccountantGauge, 12);
}

TEST_F(OrderDialog, AnEqualOrderIsQuestionedOneBoxAtATime) {
    // Gives the same order each time. The first goes through in silence; each later one is queued
    // and then questioned, so a yes leaves the queue as it is and any other end of the question
    // takes the newest order off.
    auto issue = [&] {
        OpenChoice(10);
        Select(12, 12);
        Click(191);
    };
    issue();
    issue();
    const int box = m_screen->m_nRepeatBox;
    ASSERT_GE(box, 0);
    EXPECT_EQ(Keys().size(), 2u) << "queued while it is questioned";
    // Asked again while the box is open. The index must not change, so that an answer belongs to
    // one question only.
    m_screen->ShowRepeatWarning();
    EXPECT_EQ(m_screen->m_nRepeatBox, box) << "one box";
    auto* msg = reinterpret_cast<void*>(static_cast<intptr_t>(box));
    m_screen->Notify(7, msg, 2);
    EXPECT_EQ(m_screen->m_nRepeatBox, -1);
    EXPECT_EQ(Keys().size(), 2u) << "yes keeps it";
    // After the yes there are two orders. This adds a third, and the no brings the queue back to
    // two.
    issue();
    m_screen->Notify(7, reinterpret_cast<void*>(static_cast<intptr_t>(m_screen->m_nRepeatBox)), 3);
    EXPECT_EQ(Keys().size(), 2u) << "no removes it";
    issue();
    const int closing = m_screen->m_nRepeatBox;
    ASSERT_GE(closing, 0);
    // The window is closed first and the screen told afterwards with code 1. Closing without an
    // answer counts as a no.
    CloseWindowAt(closing);
    m_screen->Notify(1, reinterpret_cast<void*>(static_cast<intptr_t>(closing)), 0);
    EXPECT_EQ(Keys().size(), 2u) << "closing removes it";
}

// Stock entry 5 is tracked between the leader and the team. Issuing moves one when the team has
// none and the leader has some: 3 and 0 become 2 and 1. With 0 and 0 there is nothing to move, and
// a team with 200 gets no more.
TEST_F(OrderDialog, TheBombMovesOnIssueAndCancel) {
    const struct {
        int32_t gang, team, wantGang, wantTeam;
    } cases[] = {{3, 0, 2, 1}, {0, 0, 0, 0}, {3, 200, 3, 200}};
    Business(62, 62, 1, false);
    for (const auto& c : cases) {
        ResetTeamOrders();
        m_world.leader.m_Stock[5] = c.gang;
        m_l->m_Stock[5] = c.team;
        OpenChoice(21);
        Select(62, 62);
        Click(191);
        EXPECT_EQ(m_world.leader.m_Stock[5], c.wantGang) << c.gang << ' ' << c.team;
        EXPECT_EQ(m_l->m_Stock[5], c.wantTeam) << c.gang << ' ' << c.team;
        // Edit takes the order off the queue and cancel then drops it. The team's stock goes down
        // by one if it has any: 1 becomes 0 and 200 becomes 199, while 0 stays 0.
        Click(196);
        Click(187);
        EXPECT_TRUE(Keys().empty());
        const bool moved = c.wantTeam != c.team;
        EXPECT_EQ(m_l->m_Stock[5], moved ? c.team : (c.team >= 1 ? c.team - 1 : c.team)) << "cancel gives one back";
    }
}

TEST_F(OrderDialog, GoingStraightEndsTheGameOnEveryMachine) {
    CGangMember* lawyer = m_world.Candidate(27, 61);
    // The lawyer has to belong to the leader here. One without a gang refuses this order, which
    // the test of built orders uses to keep the game running.
    lawyer->m_pBoss = &m_world.leader;
    m_world.leader.m_pLawyer = lawyer;
    m_world.leader.m_nStraightWeeks = 1;
    m_screen->m_nLeftMode = 8;
    // Premises the gang still runs: crimes pending.
    CMapTile* premises = Put(40, 40, new CBusinessPremises);
    m_world.leader.m_Premises.AddUnique(premises);
    OpenChoice(27);
    Click(191);
    EXPECT_EQ(m_world.world.m_GameOver, 0) << "crimes pending: refused";
    EXPECT_NE(m_screen->m_nRefusalKey, -1);
    m_world.leader.m_Premises.Remove(premises);
    // The card is still being edited after the refusal, so once the premises are off the leader's
    // list the same OK is enough, without opening the choice again.
    Click(191);
    EXPECT_EQ(m_world.world.m_GameOver, 4);
    // Another machine's copy of the order ends it there too.
    m_world.world.m_GameOver = 0;
    COrder order;
    order.m_Type = 39;
    auto r = MakeIssueOrderCommand(3, m_world.leader.m_pLawyer, nullptr, 0, order);
    // The command number goes into the first two bytes, as a receiving machine expects it. Type 39
    // is what choice 27 builds.
    netmsg::Put16(r.data(), kCommandIssueOrder);
    ASSERT_EQ(ApplyRemoteIssueOrder(r.data(), static_cast<uint32_t>(r.size())), 1);
    EXPECT_EQ(m_world.world.m_GameOver, 4);
}

// A refit asks the schedule again and again, dropping orders until it accepts. The answer decides
// which go: -4 drops the orders of members who have left the team, and -1 drops the newest order
// each time.
TEST_F(OrderDialog, RefitsDropGoneMembersOrdersAndOtherwiseTheNewest) {
    CGangMember* stays = m_world.Member(81);
    CGangMember* gone = m_world.Member(82);
    m_l->m_Hoods.AddUnique(stays);
    COrder order;
    order.m_Type = 12;
    // The three orders cover a member on the team's list, one who is not on it, and null for the
    // lieutenant himself. Only the second may go in the first refit.
    m_l->AddOrder(order, stays);
    m_l->AddOrder(order, gone);
    m_l->AddOrder(order, nullptr);
    Scripted().scheduleOrders = [&](CLieutenant* l) {
        for (int32_t k : TeamOrderKeys(l))
            if (CGangMember* m = TeamOrderMember(l, k); m && !CGameScreen::IsTeamHood(l, m))
                return int32_t{-4};
        return int32_t{0};
    };
    m_screen->RefitTeamOrders(m_l, 1);
    EXPECT_EQ(Keys().size(), 2u) << "the gone member's order dropped";
    EXPECT_EQ(m_screen->m_nRefusalKey, -1) << "-4 is not spoken";
    // Refuses while more than one order is queued, so the refit has exactly one order to drop from
    // the two left and the older one must survive.
    Scripted().scheduleOrders = [&](CLieutenant* l) { return int32_t{TeamOrderKeys(l).size() > 1 ? -1 : 0}; };
    const int32_t oldest = Keys().front();
    m_screen->RefitTeamOrders(m_l, 1);
    ASSERT_EQ(Keys().size(), 1u);
    EXPECT_EQ(Keys().front(), oldest) << "the newest dropped";
    EXPECT_NE(m_screen->m_nRefusalKey, -1) << "spoken";
}

TEST_F(OrderDialog, ALawyersRefitDropsTheNewestUntilHisWeekFits) {
    CGangMember* lawyer = m_world.Candidate(27, 61);
    lawyer->m_FlagWord |= 1;  // a woman
    COrder order;
    order.m_Type = 41;
    // Equal orders, told apart by their keys alone. With the check refusing more than one, the
    // refit has to go round twice, from 3 to 2 to 1.
    for (int i = 0; i < 3; ++i) AddLawyerOrder(lawyer, order);
    const int32_t oldest = LawyerOrderKeys(lawyer).front();
    Scripted().checkLawyerOrders = [&](CGangMember* w) {
        return int32_t{LawyerOrderKeys(w).size() > 1 ? -1 : 0};
    };
    m_screen->RefitLawyerOrders(lawyer, 1);
    ASSERT_EQ(LawyerOrderKeys(lawyer).size(), 1u);
    EXPECT_EQ(LawyerOrderKeys(lawyer).front(), oldest);
    EXPECT_NE(m_screen->m_nRefusalKey, -1) << "spoken once";
    // A gang may have no accountant, so the refit must accept null. There is nothing to compare;
    // the test passes if the call returns.
    m_screen->RefitAccountantOrders(nullptr, 1);
}

TEST_F(OrderDialog, ARefitThatNoDroppedOrderAnswersEnds) {
    COrder order;
    order.m_Type = 12;
    CGangMember* stays = m_world.Member(84);
    m_l->m_Hoods.AddUnique(stays);
    m_l->AddOrder(order, stays);
    // Refuses whatever is queued, so a refit that only waited for acceptance would go round for
    // ever. It has to stop as well when a round finds nothing left to drop.
    Scripted().scheduleOrders = [](CLieutenant*) { return int32_t{-4}; };
    m_screen->RefitTeamOrders(m_l, 0);
    EXPECT_EQ(Keys().size(), 1u) << "no order of a gone member: nothing to drop, and no endless round";
    Scripted().scheduleOrders = [](CLieutenant*) { return int32_t{-1}; };
    m_screen->RefitTeamOrders(m_l, 0);
    EXPECT_TRUE(Keys().empty()) << "every order dropped, then the refit stops";
    EXPECT_EQ(m_screen->m_nRefusalKey, -1) << "silent without speak";
}

// Levels, amounts and workload ----------------------------------------------------------------------

TEST_F(OrderDialog, LevelsTextsAndTheirButtons) {
    const char* texts[] = {"Level: Zero", "Level: Low", "Level: Normal", "Level: High", "Level: Very high"};
    for (int i = 0; i < 5; ++i) EXPECT_STREQ(OrderLevelText(i), texts[i]);
    EXPECT_EQ(OrderLevelText(5), nullptr);
    EXPECT_EQ(OrderLevelText(-1), nullptr);
    OpenChoice(5);
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    // Reaching an end drops the keys typed meanwhile.
    CInput input;
    // A local input is put in the place of the global one so that typed characters can be checked
    // on their own. The saved pointer goes back before the local goes out of scope.
    CInput* const saved = g_pInput;
    g_pInput = &input;
    // The level starts at 2, so this click gives 1 and the one after the typed x gives 0. The
    // typed character has to be gone after that second click.
    Click(197);
    input.AddTypedChar('x');
    Click(197);
    uint8_t typed = 0;
    EXPECT_EQ(input.GetTypedChar(&typed), 0) << "flushed at 0";
    g_pInput = saved;
    EXPECT_EQ(o.m_nLevel, 0);
    EXPECT_EQ(o.m_abOptionStates[0], 2) << "down disabled at 0";
    EXPECT_EQ(Line(3), "Level: Zero");
    Click(197);
    EXPECT_EQ(o.m_nLevel, 0) << "a further press does nothing";
    // From 0 the first four clicks reach 4 and the fifth finds the button disabled. Leaving the
    // lower end makes the down button available again.
    for (int i = 0; i < 5; ++i) Click(198);
    EXPECT_EQ(o.m_nLevel, 4);
    EXPECT_EQ(o.m_abOptionStates[1], 2);
    EXPECT_EQ(o.m_abOptionStates[0], 0);
    EXPECT_EQ(Line(3), "Level: Very high");
    m_screen->BuildOrder();
    ASSERT_EQ(Keys().size(), 1u);
    EXPECT_EQ(Queued(0)->m_nSeenBy, 4) << "the level is the order's value";
}

TEST_F(OrderDialog, AmountsTheirTextsAndThePeopleLimit) {
    // A zero price of Buy premises prints nothing; its price otherwise.
    CPlot* plot = Put(40, 40, new CPlot);
    plot->SetKind(kTilePlot);
    OpenChoice(1);
    Select(40, 40);
    const int32_t price = plot->GetDistrictValue();
    EXPECT_EQ(Line(3), price ? "Cost $" + std::to_string(price) : "");
    EXPECT_EQ(m_screen->m_OrderOverlay.m_nCost, price);
    // The campaign prints its cost even at 0.
    m_world.leader.m_pLawyer = m_world.Candidate(27, 61);
    m_screen->m_nLeftMode = 8;
    OpenChoice(28);
    EXPECT_EQ(Line(3), "Cost $" + std::to_string(GetCampaignCost()));
    // The type's maximum caps the team + 1.
    m_screen->m_nLeftMode = 3;
    // Entry 12 is the order type that choice 10 builds. The limit is the smaller of the kind's
    // maximum and the team with its lieutenant: 2 against 4 gives 2, and 9 against 4 gives 4. It
    // is worked out on opening, so the choice is opened again after each change.
    m_world.world.m_CrimeKinds[12].m_nMaxTeam = 2;
    OpenChoice(10);
    EXPECT_EQ(m_screen->m_OrderOverlay.m_nMaxPeople, 2);
    m_world.world.m_CrimeKinds[12].m_nMaxTeam = 9;
    OpenChoice(10);
    EXPECT_EQ(m_screen->m_OrderOverlay.m_nMaxPeople, 4);
    // The format goes by order type and not by choice: 17 is what choice 13 builds, and 40 is the
    // campaign.
    EXPECT_STREQ(OrderAmountFormat(17), "With $%i");
    EXPECT_STREQ(OrderAmountFormat(8), "$%i");
    EXPECT_STREQ(OrderAmountFormat(40), "Cost $%i");
}

// One mark for each 1000 begun, and no more than 12: 1 gives 1, 6000 gives 6 and 11999 gives 12.
// The largest value guards the rounding: adding 999 to it in 32 bits would wrap to 998 and show an
// empty gauge.
TEST(OrderGauge, TheWorkloadGaugeOfATime) {
    const struct {
        uint32_t time;
        int32_t gauge;
    } cases[] = {{0, 0}, {1, 1}, {6000, 6}, {11999, 12}, {12000, 12}, {720000, 12}, {0xFFFFFFFFu, 12}};
    for (const auto& c : cases) EXPECT_EQ(CGameScreen::GetWorkloadGauge(c.time), c.gauge) << c.time;
}

// Recruit orders ------------------------------------------------------------------------------------

TEST_F(OrderDialog, RecruitKindsTheirTitlesAndTheOkRule) {
    EXPECT_STREQ(GetRecruitTitle(26), "Recruit an accountant");
    EXPECT_STREQ(GetRecruitTitle(27), "Recruit a lawyer");
    EXPECT_STREQ(GetRecruitTitle(29), "Recruit a hood");
    EXPECT_EQ(GetRecruitTitle(28), nullptr);
    OpenChoice(11);
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    EXPECT_EQ(Line(1), "Recruit a hood");
    EXPECT_EQ(o.m_bKindChoice, 1);
    EXPECT_EQ(State(kOk), 2);
    m_screen->OnOrderSelectionChanged();
    EXPECT_EQ(State(kOk), 2) << "neither a person nor a territory";
    Click(755);
    EXPECT_EQ(o.m_bTargetKind, 27);
    EXPECT_EQ(Line(1), "Recruit a lawyer");
    EXPECT_EQ(Line(3), "");
    EXPECT_EQ(Line(2), "Select territory");
    EXPECT_EQ(m_screen->m_TargetPicker.m_bOpen, 0) << "the empty lawyer list closes the picker";
    Click(754);
    EXPECT_EQ(o.m_bTargetKind, 26);
    m_screen->SetOrderTargetPerson(Citizen(74, 8, 8));
    EXPECT_EQ(o.m_bTargetKind, 29) << "a person is a hood";
    EXPECT_EQ(Line(1), "Recruit a hood");
    EXPECT_EQ(State(kOk), 0);
    m_screen->BuildOrder();
    ASSERT_EQ(Keys().size(), 1u);
    EXPECT_EQ(Queued(0)->m_ParamC, 29);
    // A territory instead: the area travels, OK once selected.
    OpenChoice(11);
    // Opening the choice starts again with a hood, so the accountant has to be picked anew. The
    // area of this order is counted in tiles, which is why its width is 200 and the bit tested is
    // the tile itself.
    Click(754);
    Select(30, 30);
    EXPECT_EQ(Line(2), "Territory selected");
    EXPECT_EQ(State(kOk), 0);
    m_screen->BuildOrder();
    ASSERT_EQ(Keys().size(), 2u);
    EXPECT_EQ(Queued(1)->m_ParamC, 26);
    EXPECT_EQ(Queued(1)->m_Area.GetWidth(), 200);
    EXPECT_TRUE(Queued(1)->m_Area.TestBit(30, 30));
}

// An accountant is looked for by territory alone: the prompt never asks for a hood, the map draws
// the block picked as selected, and the maps let go of both grids when the dialog closes.
TEST_F(OrderDialog, AnAccountantsTerritoryIsDrawnOnTheMapAndForgottenWithTheDialog) {
    // A real map window, since the recording one keeps none of the state checked here. It is a
    // local, so the screen is given the fixture's map back at the end, after the dialog has closed
    // on this one.
    COverviewMapWindow map(0, 0, 100, 100);
    m_screen->m_pOverviewMap = &map;
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    OpenChoice(11);
    Click(754);
    EXPECT_EQ(Line(2), "Select territory");
    EXPECT_EQ(map.m_nSelectionMode, 3) << "the maps select blocks";
    // The map holds pointers to the overlay's grids and reads them when it draws. That is why both
    // must be null again once the dialog is closed.
    EXPECT_EQ(map.m_pGridA, &o.m_CandidateMask);
    EXPECT_EQ(map.m_pGridC, &o.m_SelectionGrid);
    EXPECT_TRUE(map.m_ViewFlags & 0x4) << "the selection is drawn";
    // A block dragged over where no accountant is found leaves the selection empty.
    m_screen->OnOrderSelectionChanged();
    EXPECT_EQ(Line(2), "Select territory");
    Select(31, 31);
    EXPECT_EQ(Line(2), "Territory selected");
    // Tile (31, 31) lies in block (6, 6), and the colour is asked for that block as a whole.
    const CMapCell* cell = m_world.world.GetCell(6, 6);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(map.OverlayColour(cell, 6, 6), 188) << "the block picked";
    o.m_SelectionGrid.ClearAll();
    m_screen->OnOrderSelectionChanged();
    EXPECT_EQ(Line(2), "Select territory");
    // Back to hoods, a hood may be picked again.
    Click(756);
    m_screen->OnOrderSelectionChanged();
    EXPECT_EQ(Line(2), "Select territory / hood");
    m_screen->SetOrderDialogOpen(0);
    EXPECT_EQ(map.m_nSelectionMode, 0);
    EXPECT_EQ(map.m_ViewFlags & 0x5, 0u);
    EXPECT_EQ(map.m_pGridA, nullptr);
    EXPECT_EQ(map.m_pGridC, nullptr);
    m_screen->m_pOverviewMap = &m_map;
}

// Set-up orders and the front chooser ---------------------------------------------------------------

class SetUpOrder : public OrderDialog {
protected:
    /// A premises business placed at (x, y), as the type list and the map give it.
    void Place(int x, int y) {
        // Opening comes first, then the class, then the single site. It ends with
        // OnBusinessSiteChanged instead of the usual selection call, because that is the step that
        // looks for a neighbouring business to serve as the front.
        COrderTargetOverlay& o = m_screen->m_OrderOverlay;
        OpenChoice(2);
        o.m_bBusinessClass = 2;
        o.m_SelectionGrid.ClearAll();
        o.m_SelectionGrid.SetBit(x, y);
        m_screen->OnBusinessSiteChanged();
    }
    // The chooser's record lives in the overlay and can be read at any time. The chooser is open
    // only while m_pPlacement points to it, and a null there means the front was settled or given
    // up.
    PlacementRecord& Chooser() { return m_screen->m_OrderOverlay.m_FrontChooser; }
};

// The building to the east is run by nobody of the player's gang, so it cannot be the front. The
// site is taken out of the selection and the prompt comes back.
TEST_F(SetUpOrder, WithoutANeighbourOfOursTheSiteIsGivenUp) {
    Business(21, 20, 1, false);
    Place(20, 20);
    EXPECT_EQ(Line(2), "Select location");
    EXPECT_TRUE(m_screen->m_OrderOverlay.m_SelectionGrid.IsEmpty());
    EXPECT_EQ(State(kOk), 2) << "no site, no OK";
    EXPECT_EQ(m_screen->m_pPlacement, nullptr);
}

TEST_F(SetUpOrder, OneNeighbourOfOursIsNamedWithoutTheChooser) {
    Business(21, 20, 2, true);
    Place(20, 20);
    EXPECT_EQ(Line(2), "Behind Shop 2");
    EXPECT_EQ(Line(3), "") << "a cost of 0 prints nothing";
    EXPECT_EQ(m_screen->m_pPlacement, nullptr);
    EXPECT_EQ(m_screen->m_OrderOverlay.m_nFrontX, 21);
    EXPECT_EQ(m_screen->m_OrderOverlay.m_nFrontY, 20);
    EXPECT_EQ(State(kOk), 0);
    // The premises row's land value, scaled by the block's district byte (16 more is 1/15th).
    std::vector<CEconomicsRecord>& records = m_world.world.m_Economy.m_Records;
    // The list has to reach index 150 for the premises row to exist. The setup's four shops keep
    // their places at the front.
    records.resize(151);
    records[150].m_nLandValue = 750;
    Place(20, 20);
    EXPECT_EQ(Line(3), "Cost $750");
    // Cell (4, 4) holds the site at (20, 20). A district of 32 is two steps of 16, so 750 grows by
    // two fifteenths, 100, to 850. The cost is worked out when the site is set, hence another
    // Place.
    m_world.world.GetCell(4, 4)->m_District = 32;
    Place(20, 20);
    EXPECT_EQ(Line(3), "Cost $850");
}

// The directions run clockwise from north and each has a bit: north is 1, east 4 and west 64. The
// number of free fronts decides whether the player is asked. With one free front he is not, and
// the front is then the neighbour of ours with the lowest bit, even if that is not the free one.
TEST_F(SetUpOrder, TheLowestBitWinsOverTheFreeFront) {
    // North is premises of ours, which is no free front; east an ordinary building that is.
    auto* north = Put(20, 19, new CBusinessPremises);
    north->SetKind(kTilePremises);
    CGangMember* runner = m_world.Member(95);
    runner->m_pBoss = &m_world.leader;
    north->m_pRunner = runner;
    // The case depends on the premises counting as the player's own, so this is checked before the
    // site is placed.
    ASSERT_EQ(north->IsRunByPlayer(), 1);
    Business(21, 20, 2, true);
    Place(20, 20);
    EXPECT_EQ(m_screen->m_pPlacement, nullptr) << "decided without the chooser";
    EXPECT_EQ(Chooser().m_bDirection, 1) << "north, the lowest bit";
    EXPECT_EQ(m_screen->m_OrderOverlay.m_nFrontX, 20);
    EXPECT_EQ(m_screen->m_OrderOverlay.m_nFrontY, 19);
    // A third neighbour of ours with a second free front opens the chooser.
    Business(19, 20, 1, true);
    Place(20, 20);
    EXPECT_EQ(m_screen->m_pPlacement, &Chooser());
    EXPECT_EQ(m_screen->m_OrderOverlay.m_bFrontMissing, 1);
    EXPECT_EQ(State(kOk), 2);
    // One line for each neighbour of ours, north included, although only east and west have free
    // fronts.
    EXPECT_EQ(Chooser().m_bLineCount, 3);
}

TEST_F(SetUpOrder, AThreeTileNorthBuildingPickedByItsCornerMarksItsSide) {
    Business(20, 19, 3, true);  // three tiles wide
    Business(21, 19, 1, true);
    Business(19, 19, 1, true);
    Place(20, 20);
    ASSERT_EQ(m_screen->m_pPlacement, &Chooser());
    // The corner picked is north-east, and since the building spans the whole north side its three
    // directions are marked together. The states hold the chooser's own buttons first, so
    // direction n is at 2 + n: north-west, direction 7, is entry 9.
    m_screen->m_nCommand = 202;  // north-east
    m_screen->FrontChooserPress();
    const uint8_t* s = Chooser().m_abStates;
    EXPECT_EQ(s[2 + 0], 1) << "north";
    EXPECT_EQ(s[2 + 1], 1) << "north-east";
    EXPECT_EQ(s[2 + 7], 1) << "north-west";
    EXPECT_EQ(s[0], 0) << "choose available";
    // Command 199 confirms the pick and acts on the release. The front stays the corner that was
    // pressed, x 21, and not the middle of the side.
    m_screen->m_nCommand = 199;
    m_screen->FrontChooserPress();
    m_screen->FrontChooserRelease();
    EXPECT_EQ(m_screen->m_pPlacement, nullptr);
    EXPECT_EQ(Line(2), "Behind Shop 1");
    EXPECT_EQ(State(kOk), 0);
    // The issued order leaves the set-up grids; its cancel gives the site back.
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    // The bit is set by hand so that its removal can be seen. Issuing takes the site out of the
    // grid, so it cannot be offered twice, and editing the order, which takes it off the queue,
    // puts the bit back.
    o.m_aSetUpGrids[kSetUpKind1].SetBit(20, 20);
    Click(191);
    ASSERT_EQ(Keys().size(), 1u);
    EXPECT_EQ(Queued(0)->m_Type, 9);
    EXPECT_EQ(Queued(0)->m_PosB.m_X, 21);
    EXPECT_EQ(Queued(0)->m_ParamD, 2);
    EXPECT_FALSE(o.m_aSetUpGrids[kSetUpKind1].TestBit(20, 20));
    Click(196);
    EXPECT_TRUE(o.m_aSetUpGrids[kSetUpKind1].TestBit(20, 20)) << "given back";
}

TEST_F(SetUpOrder, ANameRowPicksItsDirection) {
    Business(21, 20, 1, true);  // east, row 0
    Business(19, 20, 2, true);  // west, row 1
    Place(20, 20);
    ASSERT_EQ(m_screen->m_pPlacement, &Chooser());
    EXPECT_EQ(Chooser().m_abStates[0], 2) << "choose waits for a row";
    EXPECT_EQ(Text(Chooser().m_apLabels[1]), "Shop 2");
    // Rows start at command 210, so 211 is row 1, the western shop. Picking a name has to mark
    // that shop's direction, 6, and confirming it stores the bit 1 << 6 = 64.
    m_screen->m_nCommand = 211;
    m_screen->FrontChooserPress();
    EXPECT_EQ(Chooser().m_abStates[2 + 6], 1) << "west marked";
    EXPECT_EQ(Chooser().m_abStates[2 + 2], 0);
    m_screen->m_nCommand = 199;
    m_screen->FrontChooserPress();
    m_screen->FrontChooserRelease();
    EXPECT_EQ(Chooser().m_bDirection, 64);
    EXPECT_EQ(m_screen->m_OrderOverlay.m_nFrontX, 19);
    EXPECT_EQ(Line(2), "Behind Shop 2");
}

TEST_F(SetUpOrder, CancelInTheChooserAsksForTheFrontAgain) {
    Business(21, 20, 1, true);
    Business(19, 20, 1, true);
    Place(20, 20);
    ASSERT_EQ(m_screen->m_pPlacement, &Chooser());
    // Command 200 closes the chooser without a front. The order stays incomplete, with
    // m_bFrontMissing at 1, so OK must remain disabled.
    m_screen->m_nCommand = 200;
    m_screen->FrontChooserPress();
    m_screen->FrontChooserRelease();
    EXPECT_EQ(m_screen->m_pPlacement, nullptr);
    EXPECT_EQ(m_screen->m_OrderOverlay.m_bFrontMissing, 1);
    EXPECT_EQ(State(kOk), 2);
}

}  // namespace

namespace {

TEST_F(OrderDialog, ALawyersCampaignFromHisPageLaunchesWhileAnElectionRunsAndIsRefusedWithoutOne) {
    // The hire's part: a lawyer of the gang's own class in its lawyer's place.
    auto* lawyer = static_cast<CLawyer*>(m_world.Candidate(27, 61));
    // Taken off the list of candidates before he is attached as a member, so that he is not in
    // both. Attaching does not make him the gang's lawyer; the next line but one does.
    m_world.leader.m_Candidates.Remove(lawyer);
    m_world.leader.AttachMember(lawyer);
    m_world.leader.m_pLawyer = lawyer;
    city& w = m_world.world;
    CGangLeader& g = m_world.leader;
    g.m_Territory.Resize(w.GetBlocksWide(), w.GetBlocksHigh());
    g.m_Territory.SetRect(0, 0, 3, 0);
    g.m_Cash = 100000;
    CLastWeekReport report;
    CLastWeekReport* const before = g_pLastWeekReport;
    // The report is a local that catches this week's entries. The earlier one is put back at the
    // end, before the local goes away.
    g_pLastWeekReport = &report;
    m_screen->m_nLeftMode = 8;

    w.m_Election.Reset();
    OpenChoice(28);
    Click(191);
    EXPECT_EQ(lawyer->m_Orders.m_Count, 0) << "no election: refused (-9, which has no spoken line) and taken back";
    EXPECT_EQ(m_screen->m_nRefusalKey, -1);
    // The refusal leaves no spoken line to check, so the same order is added by hand and the
    // lawyer is asked for the reason directly. It is removed again, or the second half would start
    // with an order already queued.
    COrder campaign;
    campaign.m_Type = 40;
    const int key = lawyer->AddOrder(campaign);
    EXPECT_EQ(lawyer->CheckOrdersCost(), -9);
    lawyer->RemoveOrder(key);

    // A week other than 0 makes the election a running one, and the same choice and click are now
    // accepted.
    w.m_Election.m_Week = 2;
    m_screen->m_nRefusalKey = -1;
    OpenChoice(28);
    Click(191);
    ASSERT_EQ(lawyer->m_Orders.m_Count, 1);
    EXPECT_EQ(m_screen->m_nRefusalKey, -1);
    // The week starts; the lawyer takes up the task, and enters his gang's leader.
    g.RunPlayerWeek();
    lawyer->Tick();
    EXPECT_EQ(w.m_Election.FindGangSlot(&g), 0);
    lawyer->Tick();
    EXPECT_NE(w.m_Election.FindGangSlot(&g), 0);
    EXPECT_EQ(g.m_bElectionCandidate, 1);
    int launched = 0;
    // Walks the report's linked list and adds 1 for each entry of type 15. Exactly one is
    // expected, so an entry written twice fails too.
    for (CReportEntry* e = report.m_pHead; e; e = e->m_pNext) launched += e->m_Type == 15;
    EXPECT_EQ(launched, 1);
    w.m_Election.Reset();
    g_pLastWeekReport = before;
}

}  // namespace
