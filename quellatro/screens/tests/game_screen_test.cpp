// The management screen set: its layout tables against the generated art, the element
// operations, the screen set's notifications and leave sequence, the panel switch and the
// roster and people lists built from a small world.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "city/city.h"
#include "foundation/bit_grid.h"
#include "gang/hood.h"
#include "gang/lieutenant.h"
#include "law/lawyer.h"
#include "people/task.h"
#include "host/files.h"
#include "host/headless.h"
#include "map/people.h"
#include "mapview/map_windows.h"
#include "net/net_session.h"
#include "persistence/save_slot_panel.h"
#include "screens/game_screen.h"
#include "screens/layouts/page_source.h"
#include "shell/sprite_set.h"
#include "shell/text_label.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"
#include "mini_world.h"
#include "../../ui/tests/ui_fixture.h"

namespace {

// Holds one management screen for a test. Create opens a display of the wanted width and puts the
// screen in it as a window of type 13, and m_index remembers that window, with -1 for none. The
// tests then drive the screen directly: they set its fields, call Update, Notify or SetPanelMode,
// and read the fields back. TearDown destroys the window before closing the display and resets the
// save writer and the button state, which are globals that would otherwise reach the next test.
class Screens : public UiScreen, public ::testing::WithParamInterface<int> {
protected:
    // Empty because the display's size is known only when a test calls Create; Screen640 overrides
    // it to open at once.
    void SetUp() override {}
    void TearDown() override {
        if (m_index >= 0) DestroyWindowAt(m_index);
        CSaveSlotPanel::s_pWriter = nullptr;
        g_LeftButtonState = 0;
        Close();
    }
    CGameScreen* Create(int width) {
        // 640 gives 480 and 800 gives 600; any other width is taken as 1024 and gives 768.
        const int height = width == 640 ? 480 : width == 800 ? 600 : 768;
        Open(width, height);
        SetWindowLayer(1);
        m_index = CreateGameWindow(m_window, 13, 0, 0, width, height, -1);
        return static_cast<CGameScreen*>(GetWindowAt(m_index));
    }
    int m_index = -1;
};

// Every record of every page source has its frames on its sheet, and at each width it lies on
// the screen once the origin is added.
TEST_P(Screens, EveryRecordHasItsFrameOnItsPage) {
    CGameScreen* s = Create(GetParam());
    ASSERT_NE(s, nullptr);
    // The bound is inclusive: kLayoutGroupCount itself is a group number that GetPageSource and
    // Layout answer for.
    for (int g = 0; g <= kLayoutGroupCount; ++g) {
        const PageSource& src = GetPageSource(g);
        const ScreenLayout& t = s->Layout(g);
        for (int i = 0; i < src.count; ++i) {
            const PageSourceRecord& r = src.records[i];
            SCOPED_TRACE(r.name);
            if (g == kLayoutPageBottom && GetParam() != 1024) continue;
            CSpriteSet* sheet = s->m_apSheets[r.sheet];
            int x = 0, y = 0, w = 0, h = 0;
            // The records hold 640 measures. At 800 and at 1024 alike the expected size goes
            // through ScaleTo800, while the shared group keeps its 640 size at each width.
            const bool big = GetParam() != 640 && g != kLayoutSharedGroup;
            if (r.kind == LayoutKind::Sprite || r.kind == LayoutKind::Digits) {
                ASSERT_NE(sheet, nullptr);
                const ScreenSpriteElement& e =
                    r.kind == LayoutKind::Sprite ? t.Sprite(r.name) : t.Digits(r.name).digits;
                // Frames count from zero, so each number must stay below the sheet's count, and a
                // button needs its selected and disabled pictures there as well as its plain one.
                for (int f : {int(e.frame), int(e.frameSelected), int(e.frameDisabled)}) EXPECT_LT(f, sheet->GetCount());
                EXPECT_EQ(sheet->GetWidth(e.frame), r.kind == LayoutKind::Digits ? sheet->GetWidth(e.frame)
                                                                                 : (big ? ScaleTo800(r.width) : r.width));
                x = e.x, y = e.y, w = big ? ScaleTo800(r.width) : r.width, h = big ? ScaleTo800(r.height) : r.height;
            } else if (r.kind == LayoutKind::Row) {
                const ScreenButtonRow& e = t.Row(r.name);
                ASSERT_NE(sheet, nullptr);
                // A row's disabled pictures follow one another: with firstDisabled 20 and 4
                // buttons the last is 23, so the sheet needs at least 24 frames.
                EXPECT_LT(e.firstDisabled + e.count - 1, sheet->GetCount());
                // The row's size is asked for at the width under test, so unlike a sprite's it is
                // not scaled here.
                RowPictureSize(e.kind, e.count, GetParam(), &w, &h);
                EXPECT_EQ(sheet->GetWidth(e.frame), w);
                x = e.x, y = e.y;
            } else {
                continue;
            }
            if (g == kLayoutSharedGroup) continue;  // placed by its caller
            if (g == kLayoutPageBottom) {
                EXPECT_GE(y + s->m_nOriginY, 0);
                continue;
            }
            EXPECT_GE(x + s->m_nOriginX, 0);
            EXPECT_GE(y + s->m_nOriginY, 0);
            EXPECT_LE(x + w + s->m_nOriginX, ScreenWidth);
            EXPECT_LE(y + h + s->m_nOriginY, ScreenHeight);
        }
    }
}

// Fields and lists over elements: the page origin at 800 and 1024, the record's place three
// pixels higher at 640.
TEST_P(Screens, FieldsAndListsStandOverTheirElements) {
    CGameScreen* s = Create(GetParam());
    const ScreenTextFieldElement& f = s->Layout(kLayoutLieutenantsLeft).Field("Team name");
    // reinterpret_cast moves no pointer, so this reads the right fields only while the window part
    // stands at the very start of the object returned.
    CWindow* field = reinterpret_cast<CWindow*>(s->CreateTextField(f));
    ASSERT_NE(field, nullptr);
    const int dy = GetParam() == 640 ? -3 : s->m_nOriginY;
    EXPECT_EQ(field->m_nX, f.x + s->m_nOriginX);
    EXPECT_EQ(field->m_nY, f.y + dy);
    const ScreenListBoxElement& l = s->Layout(kLayoutPicker).List("Target list");
    CWindow* list = reinterpret_cast<CWindow*>(s->CreateListBox(l));
    ASSERT_NE(list, nullptr);
    // A list takes the origin at all three widths; the three-pixel lift at 640 is for the field
    // alone.
    EXPECT_EQ(list->m_nX, l.x + s->m_nOriginX);
    EXPECT_EQ(list->m_nY, l.y + s->m_nOriginY);
    // The pages are 800 wide at both larger sizes, so at 1024 they are centred: (1024 - 800) / 2 =
    // 112.
    EXPECT_EQ(s->m_nOriginX, GetParam() == 1024 ? 112 : 0);
}

// Each TEST_P above runs once for each of these widths, which GetParam returns.
INSTANTIATE_TEST_SUITE_P(Widths, Screens, ::testing::Values(640, 800, 1024));

// The tests on a 640 by 480 display. They are plain TEST_F tests, so GetParam has no value here
// and must not be called, although the base class offers it.
class Screen640 : public Screens {
protected:
    void SetUp() override { m_screen = Create(640); }
    // The window at m_index. It refers to nothing live once that window is destroyed, so a test
    // that reopens the screen has to go through m_index.
    CGameScreen* m_screen = nullptr;
};

TEST_F(Screen640, OpensOnTheNewspaperWithTheClockOffAndThePaletteOnTheSecondFrame) {
    EXPECT_EQ(m_screen->m_nLeftMode, 11);
    EXPECT_EQ(m_screen->m_nRightMode, 11);
    EXPECT_EQ(m_screen->m_nPrevLeftMode, 3) << "a back request goes to the lieutenants page";
    EXPECT_EQ(m_screen->m_nPrevRightMode, 2);
    EXPECT_EQ(m_screen->m_nFramesDrawn, 0);
    EXPECT_STREQ(m_screen->m_szArtFolder, "Graphics\\Interface\\640\\");
    ASSERT_NE(CGameScreen::s_pHeads, nullptr);
    m_screen->Draw();
    EXPECT_EQ(m_screen->m_nFramesDrawn, 1);
    m_screen->Draw();
    m_screen->Draw();
    // Three draws, but the count stops at 2. The leave tests below set it to 2 by hand to start
    // from a screen that is past its opening frames.
    EXPECT_EQ(m_screen->m_nFramesDrawn, 2);
}

// Every visit but the first one fades the display out as the screens open; closed at the
// player's request they leave the wait window behind, unless the game has ended.
TEST_F(Screen640, OnlyALaterVisitFadesAndAClosedScreenLeavesTheWaitWindow) {
    MiniWorld w;
    // week is the world's week number at opening, and over tells whether the game has ended by
    // then. Only week 0 opens without a fade, and only the ended game leaves no wait window.
    const struct { int week; bool fades; bool over; bool waits; } visits[] = {
        {0, false, false, true}, {3, true, false, true}, {3, true, true, false}};
    for (const auto& v : visits) {
        SCOPED_TRACE(v.week);
        // The first pass removes the screen that SetUp opened; later passes come here with m_index
        // already -1.
        DestroyWindowAt(m_index);
        // The world is set before the window is made because the fade happens inside
        // CreateGameWindow, between the two readings of the palette count.
        w.world.m_WeekNumber = v.week;
        w.world.m_GameOver = v.over ? 1 : 0;
        const uint32_t before = host::headless::paletteUpdates();
        m_index = CreateGameWindow(m_window, 13, 0, 0, 640, 480, -1);
        ASSERT_GE(m_index, 0);
        EXPECT_EQ(host::headless::paletteUpdates() > before, v.fades);
        // This flag makes the closing count as the player's request.
        GetWindowAt(m_index)->m_bCloseRequest = 1;
        DestroyWindowAt(m_index);
        m_index = -1;
        const int wait = FindWindowOfType(22, GetWindowLayer());
        EXPECT_EQ(wait >= 0, v.waits);
        // The wait window is removed so that the next visit's search by type can find only its
        // own.
        if (wait >= 0) DestroyWindowAt(wait);
    }
    w.world.m_GameOver = 0;
    // m_index names a live window again, which TearDown destroys like any other.
    m_index = CreateGameWindow(m_window, 13, 0, 0, 640, 480, -1);
}

// The glyphs of the four number forms: 10 leads, 11 and 12 sign, 13 closes a signed number.
TEST(ScreenRules, NumberGlyphs) {
    // The forms treat a negative value differently. Plain and TrailGlyph drop the sign (-25 gives
    // 2 5, -3 gives 3 10), LeadGlyph shows zero instead (-7 gives 10 0), and Signed replaces the
    // minus with glyph 12 (-40 gives 12 4 0 13).
    struct Case {
        NumberForm form;
        int32_t value;
        std::vector<int> glyphs;
    } cases[] = {
        {NumberForm::Plain, -25, {2, 5}},          {NumberForm::Plain, 0, {0}},
        {NumberForm::LeadGlyph, 0, {10, 0}},       {NumberForm::LeadGlyph, -7, {10, 0}},
        {NumberForm::LeadGlyph, 1234, {10, 1, 2, 3, 4}},
        {NumberForm::Signed, 5, {11, 5, 13}},      {NumberForm::Signed, -40, {12, 4, 0, 13}},
        {NumberForm::TrailGlyph, -3, {3, 10}},
    };
    for (const Case& c : cases) {
        // Sixteen is enough for any 32-bit value: ten digits at most, with a sign and a closing
        // glyph, make twelve.
        int g[16];
        const int n = NumberGlyphs(c.form, c.value, g);
        EXPECT_EQ(std::vector<int>(g, g + n), c.glyphs) << c.value;
    }
}

// Digits are centred: each glyph advances its width + 2, the first starts at
// x + (w - total + 2) / 2.
TEST_F(Screen640, NumbersAreCentredInTheirBox) {
    const ScreenDigitBox& d = m_screen->Layout(kLayoutLieutenantsLeft).Digits("Cash");
    CSpriteSet* s = m_screen->m_apSheets[d.digits.sheet];
    // A blank back buffer makes each non-zero pixel found below part of the number.
    FillBack(0);
    m_screen->DrawNumber(100, 100, 200, 40, d.digits, -25);
    // -25 is drawn as the glyphs 2 and 5 without a sign, and the 4 is the gap of 2 counted after
    // each. The gap after the last glyph is empty, which is why the start adds 2 back. With two
    // glyphs 10 wide, total is 24 and x0 is 100 + (200 - 24 + 2) / 2 = 189; the ink ends before
    // 211 and leaves 89 pixels free on both sides.
    const int total = s->GetWidth(d.digits.frame + 2) + s->GetWidth(d.digits.frame + 5) + 4;
    const int x0 = 100 + (200 - total + 2) / 2;
    int first = -1, last = -1;
    // The scan goes column by column, so the first hit fixes the left edge of the ink and the last
    // hit its right edge.
    for (int x = 100; x < 300; ++x)
        for (int y = 100; y < 140; ++y)
            if (Back(x, y)) {
                if (first < 0) first = x;
                last = x;
            }
    // The ink is checked against ranges, not exact columns, because a glyph's picture may have
    // blank columns at its sides.
    EXPECT_GE(first, x0);
    EXPECT_LT(first, x0 + s->GetWidth(d.digits.frame + 2));
    EXPECT_LT(last, x0 + total);
}

TEST_F(Screen640, ButtonRowsAnswerTenOffAButtonAndElevenOnADisabledOne) {
    const ScreenButtonRow& row = m_screen->Layout(kLayoutDesk).Row("Left tabs");
    // State 0 is a live button and 2 a disabled one, so only the second button is off.
    const uint8_t states[4] = {0, 2, 0, 0};
    Mouse(row.x + 1, row.y + 1);  // the picture's frame, between no buttons
    EXPECT_EQ(m_screen->HitButtonRowEnabled(row, states), 10);
    const RowOffsets& o = GetRowOffsets(row.kind, 640);
    Mouse(row.x + o.x[1] + 3, row.y + o.y[1] + 3);
    // Cleared so that the hover text found next can come only from this hit test, which sets it
    // although the button is disabled.
    m_screen->m_nHoverText = 0;
    EXPECT_EQ(m_screen->HitButtonRowEnabled(row, states), 11);
    EXPECT_EQ(m_screen->m_nHoverText, row.firstHover + 1);
    Mouse(row.x + o.x[2] + 3, row.y + o.y[2] + 3);
    // A row's command is its first command plus the button's index from zero, so the third button
    // gives + 2.
    EXPECT_EQ(m_screen->HitButtonRowEnabled(row, states), row.firstCommand + 2);
    Mouse(5, 470);
    // Away from the row's picture the answer is 0, which keeps "not here" apart from 10 and 11,
    // where the row is under the pointer.
    EXPECT_EQ(m_screen->HitButtonRow(row), 0);
}

TEST_F(Screen640, ADisabledButtonKeepsItsHoverButGivesNoCommand) {
    const ScreenSpriteElement& e = m_screen->Layout(kLayoutDesk).Sprite("Begin the working week");
    Mouse(e.x + 4, e.y + 4);
    // A single element answers 0 when disabled, where a row answers 11.
    EXPECT_EQ(m_screen->HitElement(e, 2), 0);
    EXPECT_EQ(m_screen->m_nHoverText, 109);
    EXPECT_EQ(m_screen->HitElement(e, 0), 400);
}

TEST_F(Screen640, LabelsSitThreePixelsHigherAndFieldsIgnoreTheOrigin) {
    const ScreenTextElement& e = m_screen->Layout(kLayoutRoster).Text("Lieutenant first name");
    // An inside-out rectangle holds nothing, so the first area added to it decides its edges, and
    // its top can be compared directly with the label's.
    m_screen->m_rcDirty = host::Rect{9999, 9999, -9999, -9999};
    m_screen->InvalidateTextElement(e);
    EXPECT_EQ(m_screen->m_rcDirty.top, e.y - 3);
    const ScreenTextFieldElement& f = m_screen->Layout(kLayoutLieutenantsLeft).Field("Team name");
    CTextField* field = m_screen->CreateTextField(f);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(reinterpret_cast<CWindow*>(field)->m_nX, f.x);
    EXPECT_EQ(reinterpret_cast<CWindow*>(field)->m_nY, f.y - 3);
}

TEST(ScreenRules, WorkGaugeWantsRaiseAndSkillLevels) {
    EXPECT_EQ(CGameScreen::GetWorkloadGauge(0), 0);
    // The smallest amount of work already shows a step, so an empty gauge means none at all. At
    // the other end the gauge stays at 12: 12000 and sixty times as much read the same.
    EXPECT_EQ(CGameScreen::GetWorkloadGauge(1), 1);
    EXPECT_EQ(CGameScreen::GetWorkloadGauge(720000 / 60), 12);
    EXPECT_EQ(CGameScreen::GetWorkloadGauge(720000), 12);
    CGangster m;
    m.m_nWage = 100;
    m.m_nWageDemand = 120;
    // The limit itself does not count: at a wage of 100 he is content with a demand of 120 and
    // wants a raise from 121.
    EXPECT_EQ(WantsRaise(&m), 0);
    m.m_nWageDemand = 121;
    EXPECT_EQ(WantsRaise(&m), 1);
    // Intelligence uses the whole byte up to 255, while a skill reaches the top level at 63. A
    // rating of zero still gives level 1, so levels run from 1 to 10.
    struct Case {
        int intelligence, driving, levelIq, levelDriving;
    } cases[] = {{255, 63, 10, 10}, {0, 20, 1, 4}, {16, 0, 2, 1}};
    for (const Case& c : cases) {
        m.m_bIntelligence = static_cast<uint8_t>(c.intelligence);
        m.m_Skills[kDriving] = static_cast<uint8_t>(c.driving);
        m.m_Skills[kOrganization] = 63;
        // The levels come in display order, intelligence first and then ten skills, so a skill
        // constant such as kDriving must not be used as an index here.
        uint8_t levels[11];
        GetSkillLevels(levels, &m);
        EXPECT_EQ(levels[0], c.levelIq);
        EXPECT_EQ(levels[9], c.levelDriving) << "Driving is the tenth in display order";
        EXPECT_EQ(levels[1], 10) << "Organization is the second";
    }
}

// The leave sequence: begin-week confirmation, "Saving game.", the save, and the error path.
TEST_F(Screen640, LeaveSequenceSavesAndAFailedSaveWaitsForItsBox) {
    MiniWorld w;
    m_screen->m_nFramesDrawn = 2;
    m_screen->m_nLeaveState = 4;
    m_screen->Update();
    EXPECT_EQ(m_screen->m_nLeaveState, 3);
    ASSERT_GE(m_screen->m_nQuestionBox, 0);
    // A box reports its closing with its window index packed into the pointer argument, which is
    // how the screen tells its boxes apart. The answer 2 is Yes and moves the sequence from 3 to
    // 5.
    m_screen->Notify(7, reinterpret_cast<void*>(static_cast<intptr_t>(m_screen->m_nQuestionBox)), 2);
    EXPECT_EQ(m_screen->m_nLeaveState, 5);
    EXPECT_GE(m_screen->m_nSavingBox, 0);
    // The writer stands in for the real save, and returning 0 reports a failure.
    CSaveSlotPanel::s_pWriter = [](const char*) { return 0; };
    m_screen->Update();
    // State 5 only passes on to 6, and the save runs in the Update after that, so a frame lies
    // between opening the saving box and the save.
    EXPECT_EQ(m_screen->m_nLeaveState, 6);
    m_screen->Update();
    EXPECT_EQ(m_screen->m_nLeaveState, 8);
    // The field of the saving box now holds the error box, so the Notify below closes the error.
    ASSERT_GE(m_screen->m_nSavingBox, 0);
    m_screen->Update();
    EXPECT_EQ(m_screen->m_nLeaveState, 8) << "only closing the error box goes on";
    m_screen->Notify(7, reinterpret_cast<void*>(static_cast<intptr_t>(m_screen->m_nSavingBox)), 1);
    EXPECT_EQ(m_screen->m_nLeaveState, 7);
    // State 7 clears the pages, which leaves mode 9 on the left, and asks the window to close.
    m_screen->Update();
    EXPECT_EQ(m_screen->m_nLeftMode, 9);
    EXPECT_EQ(m_screen->m_bCloseRequest, 1);
}

// In a network game Yes to the week's question closes the pages and waits for the other players
// before the saving box and the save; a written save closes the screen set, a failed one waits
// for its error box.
TEST_F(Screen640, TheNetworkLeavePathWaitsForThePlayersThenSaves) {
    MiniWorld w;
    w.world.m_WeekNumber = 4;
    CNetSession session{nullptr};
    session.m_bNetworkGame = 1;
    session.m_bHost = 1;
    session.m_SessionName = "Harbor";
    session.m_Slots[1].m_Id = 2;
    session.m_Slots[1].m_Name = "Bugsy";
    // The global points at a local of this test, so it has to be null again before the test
    // returns.
    g_pNetSession = &session;
    // The name carries the week number plus one: week 4 is saved as "Week 5".
    const std::string saved = "Multiplayer Saved Games\\Harbor Week 5.011";
    struct Case {
        const char* what;
        int (*writer)(const char*);
        int afterSave;
    };
    // The order matters: the failed save must come first, because the file written by the second
    // case stays until the end and would break the first case's check that none exists. The second
    // writer creates its file at the path it is given, so finding the file also proves the path.
    const Case cases[] = {
        {"a failed save", [](const char*) { return 0; }, 8},
        {"a written save", [](const char* path) { return host::writeFileAtomic(path, "x", 1) ? 1 : 0; }, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CSaveSlotPanel::s_pWriter = c.writer;
        // Both cases run on one screen and one session, so everything the first pass moved on is
        // put back: the start phase, the player's loaded flag, the close flags and the wait.
        session.m_StartPhase = 1;
        session.m_Slots[1].m_Loaded = 0;
        m_screen->m_bCloseStarted = m_screen->m_bCloseRequest = m_screen->m_bNetworkWaitBegun = 0;
        m_screen->m_nFramesDrawn = 2;
        m_screen->m_nLeaveState = 4;
        m_screen->Update();
        ASSERT_GE(m_screen->m_nQuestionBox, 0);
        m_screen->Notify(7, reinterpret_cast<void*>(static_cast<intptr_t>(m_screen->m_nQuestionBox)), 2);
        // Alone, the same answer leads to 5 and opens the saving box at once; here it goes
        // straight to 7, and the box waits until state 9.
        EXPECT_EQ(m_screen->m_nLeaveState, 7) << "no saving box before the players are there";
        EXPECT_EQ(m_screen->m_nSavingBox, -1);
        // Several frames pass to show that the wait holds for as long as one player has not
        // loaded, and not for a single frame.
        for (int i = 0; i < 3; ++i) m_screen->Update();
        EXPECT_EQ(m_screen->m_nLeaveState, 7) << "Bugsy has not loaded yet";
        EXPECT_EQ(m_screen->m_bNetworkWaitBegun, 1);
        EXPECT_EQ(m_screen->m_bCloseRequest, 0);
        session.m_Slots[1].m_Loaded = 1;
        m_screen->Update();
        EXPECT_EQ(m_screen->m_nLeaveState, 9);
        EXPECT_GE(m_screen->m_nSavingBox, 0);
        m_screen->Update();
        EXPECT_EQ(m_screen->m_nLeaveState, 10) << "the box is drawn a frame before the save";
        m_screen->Update();
        EXPECT_EQ(m_screen->m_nLeaveState, c.afterSave);
        EXPECT_EQ(host::fileExists(saved), c.afterSave == 11);
        // One more frame tells the outcomes apart: 8 stays where it is, while 11 closes the saving
        // box and asks the window to close.
        m_screen->Update();
        if (c.afterSave == 8) {
            EXPECT_EQ(m_screen->m_nLeaveState, 8) << "only closing the box goes on";
            EXPECT_EQ(m_screen->m_bCloseRequest, 0);
            ASSERT_GE(m_screen->m_nSavingBox, 0);
            m_screen->Notify(7, reinterpret_cast<void*>(static_cast<intptr_t>(m_screen->m_nSavingBox)), 1);
            EXPECT_EQ(m_screen->m_nLeaveState, 7);
        } else {
            EXPECT_EQ(m_screen->m_nSavingBox, -1) << "the saving box closed";
            EXPECT_EQ(m_screen->m_bCloseRequest, 1);
        }
    }
    // Removes the file so that a later run starts without it; success also confirms that it was
    // written.
    EXPECT_TRUE(host::deleteFile(saved));
    g_pNetSession = nullptr;
}

TEST_F(Screen640, QuitSavesFirstAndTheTutorialSkipsTheSave) {
    MiniWorld w;
    w.world.m_bTutorial = 1;
    // This writer would lead to the error state 8 if it were called, so ending in 7 proves that
    // the save was skipped.
    CSaveSlotPanel::s_pWriter = [](const char*) { return 0; };
    m_screen->m_nFramesDrawn = 2;
    m_screen->m_nLeaveState = 4;
    m_screen->m_bQuit = 1;
    // With m_bQuit set the sequence runs from 4 to 7 on Updates alone: no question box has to be
    // answered on the way.
    for (int i = 0; i < 4; ++i) m_screen->Update();
    EXPECT_EQ(m_screen->m_nLeaveState, 7) << "a skipped save counts as written";
    EXPECT_EQ(w.world.m_GameOver, 1);
    char name[64];
    CSaveSlotPanel::WeeklySaveName(name, sizeof name, 3, 0, nullptr);
    EXPECT_STREQ(name, "Saved Games\\Week 4.012");
}

TEST_F(Screen640, APressFiresOnceUntilReleased) {
    m_screen->m_bHover = 1;
    m_screen->m_nHeldCommand = 0;
    const int before = m_screen->m_nDispatchCount;
    // The press: the held command comes from the hit test while the button is up.
    m_screen->m_nHeldCommand = 109;
    g_LeftButtonState = 1;
    // Three frames with the button down send the command once; a held button counts as one press.
    for (int i = 0; i < 3; ++i) m_screen->Update();
    EXPECT_EQ(m_screen->m_nDispatchCount, before + 1);
    EXPECT_EQ(m_screen->m_bPressRepeat, 0);
    // The test clock is moved by hand, so the repeat begins without real waiting. The flag sends
    // nothing by itself here: the count at the end is 2 for two presses.
    m_clock->advance(300);
    m_screen->Update();
    EXPECT_EQ(m_screen->m_bPressRepeat, 1);
    g_LeftButtonState = 0;
    m_screen->Update();
    // The command is chosen anew because the frame with the button up belongs to the hit test,
    // which settles what the next press will send.
    m_screen->m_nHeldCommand = 109;
    g_LeftButtonState = 1;
    m_screen->Update();
    EXPECT_EQ(m_screen->m_nDispatchCount, before + 2);
}

TEST_F(Screen640, APendingNetworkActionRunsAtOnceOutsideANetworkGame) {
    m_screen->m_bNetworkBusy = 1;
    // ClearPages leaves mode 9 on the left, a visible sign that the stored action really ran.
    m_screen->m_pNetworkConfirm = &CGameScreen::ClearPages;
    m_screen->Update();
    EXPECT_EQ(m_screen->m_bNetworkBusy, 0);
    EXPECT_EQ(m_screen->m_pNetworkConfirm, nullptr);
    EXPECT_EQ(m_screen->m_nLeftMode, 9);
}

TEST_F(Screen640, TheMoneyChordPaysOncePerChord) {
    MiniWorld w;
    CGangLeader rival;
    w.world.m_Gangs[1] = &rival;
    // The high bit of an entry means that the key is down.
    for (uint8_t k : kMoneyChordKeys) KeyStateTable[k] = 0x80;
    m_screen->Update();
    // The second frame with all keys still down must pay nothing more: the leader has 1000, the
    // rival 1100.
    m_screen->Update();
    EXPECT_EQ(w.leader.m_Cash, 1000);
    EXPECT_EQ(rival.m_Cash, 1100);
    // Letting go of one key is enough to end the chord, so pressing it again pays a second time.
    KeyStateTable[kMoneyChordKeys[0]] = 0;
    m_screen->Update();
    KeyStateTable[kMoneyChordKeys[0]] = 0x80;
    m_screen->Update();
    EXPECT_EQ(w.leader.m_Cash, 2000);
    // The key table is global and the rival is a local, so both are taken out of the shared state
    // before the test ends.
    for (uint8_t k : kMoneyChordKeys) KeyStateTable[k] = 0;
    w.world.m_Gangs[1] = nullptr;
}

// Panel modes.
TEST_F(Screen640, PanelModesKeepBackAndFallBack) {
    MiniWorld w;
    const int left = m_screen->m_nLeftMode, right = m_screen->m_nRightMode;
    // Zero as a mode means leave that side as it is, and 1, used further down, means go back.
    m_screen->SetPanelMode(0, 0);
    EXPECT_EQ(m_screen->m_nLeftMode, left);
    EXPECT_EQ(m_screen->m_nRightMode, right);
    m_screen->SetPanelMode(3, 2);
    ASSERT_GE(m_screen->m_nOverviewMap, 0);
    m_screen->SetPanelMode(2, 2);
    const int map = m_screen->m_nOverviewMap;
    m_screen->SetPanelMode(3, 2);
    EXPECT_EQ(m_screen->m_nOverviewMap, map) << "the spread's map shrinks to the right page";
    m_screen->SetPanelMode(2, 2);
    // Read before going back, because the switch itself can change the remembered modes.
    const int backRight = m_screen->m_nPrevRightMode;
    m_screen->SetPanelMode(1, 1);
    EXPECT_EQ(m_screen->m_nLeftMode, 3) << "the spread is never returned to";
    EXPECT_EQ(m_screen->m_nRightMode, backRight);
    m_screen->SetPanelMode(3, 2);
    // Emptied so that the first two messages checked below come from the switch to the small map.
    // They are compared by position, so their order is part of the rule.
    m_screen->m_MapViewMessages.clear();
    m_screen->SetPanelMode(0, 4);
    ASSERT_GE(m_screen->m_nSmallMap, 0);
    EXPECT_EQ(m_screen->m_nOverviewMap, -1);
    ASSERT_FALSE(m_screen->m_MapViewMessages.empty());
    EXPECT_EQ(m_screen->m_MapViewMessages.front(), (std::pair<int32_t, uint32_t>{0, 0x400000}));
    EXPECT_EQ(m_screen->m_MapViewMessages[1], (std::pair<int32_t, uint32_t>{1, 0x800000})) << "the view is handed over";
    // Mode 2 is asked for on the right, but the missing accountant overrides it.
    m_screen->SetPanelMode(7, 2);
    EXPECT_EQ(m_screen->m_nRightMode, 7) << "no accountant: the accountant page on both sides";
}

// A click that zooms the right page's overview map into the small map must not lose what an
// order dialog is choosing: the small map takes over the grids and the selection mode.
TEST_F(Screen640, TheRightPagesMapHandsItsChoosingToTheMapThatTakesItsPlace) {
    MiniWorld w;
    m_screen->SetPanelMode(3, 2);
    auto* overview = dynamic_cast<CMapWindowBase*>(m_screen->m_pOverviewMap);
    ASSERT_NE(overview, nullptr);
    // The maps keep bare pointers to these grids, so the grids must outlive any map that uses
    // them.
    CBitGrid candidates(200, 160), chosen(200, 160);
    candidates.SetAll();
    CViewFlagMessage choose;
    choose.m_Op = 0x1 | 0x2 | 0x8 | 0x100;  // the grids and selection mode 1, a location
    choose.m_pGridA = &candidates;
    choose.m_pGridC = &chosen;
    overview->SetViewFlags(&choose);
    ASSERT_EQ(overview->m_nSelectionMode, 1);
    m_screen->SetPanelMode(0, 4);
    auto* small = dynamic_cast<CMapWindowBase*>(m_screen->m_pSmallMap);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(m_screen->m_pOverviewMap, nullptr);
    EXPECT_EQ(small->m_nSelectionMode, 1);
    EXPECT_EQ(small->m_pGridA, &candidates);
    EXPECT_EQ(small->m_pGridC, &chosen);
    // Leaves the small map's mode while the grids still exist; they are locals and are gone before
    // TearDown destroys the screen.
    m_screen->SetPanelMode(0, 3);
}

TEST_F(Screen640, TheLieutenantsSelectionsAreSavedResetAndRestored) {
    MiniWorld w;
    m_screen->SetPanelMode(3, 2);
    m_screen->m_nViewSelector = 1;
    const int32_t sel[5] = {4, 5, 6, 7, 8};
    std::memcpy(m_screen->m_anSelection, sel, sizeof sel);
    m_screen->SetPanelMode(2, 2);
    EXPECT_EQ(m_screen->m_anSelection[0], 4) << "the map spread keeps them";
    m_screen->SetPanelMode(3, 2);
    // Leaving the lieutenants page for pages other than the map spread stores the five selections
    // and sets defaults, with -1 in the second place. Returning to mode 3 brings the stored ones
    // back.
    m_screen->SetPanelMode(12, 12);
    EXPECT_EQ(m_screen->m_nViewSelector, -1);
    EXPECT_EQ(m_screen->m_anSelection[0], 0);
    EXPECT_EQ(m_screen->m_anSelection[1], -1);
    EXPECT_EQ(m_screen->m_anSelection[3], 0);
    m_screen->SetPanelMode(3, 2);
    EXPECT_EQ(m_screen->m_anSelection[0], 4);
    EXPECT_EQ(m_screen->m_anSelection[2], 6);
    EXPECT_EQ(m_screen->m_anSelection[4], 8);
}

TEST_F(Screen640, EndingAWageEditCommitsIt) {
    MiniWorld w;
    CGangster* l = w.Lieutenant(10);
    l->m_pBoss = &w.leader;
    l->m_nWage = 100;
    // He has to be in the roster before slot 0 can be chosen and his wage edited.
    m_screen->RefreshRoster();
    m_screen->SetPanelMode(3, 2);
    m_screen->m_nLeftSlot = 0;
    m_screen->BeginLieutenantWageEdit(1);
    EXPECT_EQ(m_screen->m_nEditedWage, 100);
    // The edit works on a copy, as if the player had changed the figure; the lieutenant's own wage
    // stays at 100 until the page switch ends the edit.
    m_screen->m_nEditedWage = 140;
    m_screen->SetPanelMode(12, 12);
    EXPECT_EQ(l->m_nWage, 140);
}

// The roster and people lists.
TEST_F(Screen640, TheRosterShowsNineFollowersHoodsFirst) {
    // Fourteen people stand under the lieutenant: the crew leader, his six hoods, six hoods of the
    // lieutenant's own and one member. A slot shows nine, so the order decides who is seen: the
    // own hoods at 0 to 5, the crew leader at 6, then his hoods from 7.
    MiniWorld w;
    CLieutenant* l = w.Lieutenant(1);
    CGangster* crew = w.Make<CGangster>(28, 2);
    l->m_SubLeaders.AddUnique(crew);
    for (int i = 0; i < 6; ++i) crew->m_Followers.AddUnique(w.Make<CHood>(29, 100 + i));
    for (int i = 0; i < 6; ++i) l->m_Followers.AddUnique(w.Make<CHood>(29, 200 + i));
    l->m_Followers.AddUnique(w.Make<CGangMember>(28, 300));
    crew->m_dwMemberFlags.m_bWanted = 1;  // wanted, not held: marked
    m_screen->RefreshRoster();
    ASSERT_EQ(m_screen->m_nRosterCount, 1);
    const CRosterSlot& s = m_screen->m_Roster[0];
    EXPECT_EQ(s.m_nFollowers, 9);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.m_Followers[i].m_pPerson->m_Id, 200 + i);
    EXPECT_EQ(s.m_Followers[6].m_pPerson, crew);
    EXPECT_EQ(s.m_Followers[7].m_pPerson->m_Id, 100);
    ASSERT_NE(s.m_Followers[6].m_pCombined, nullptr);
    // Text is made of char, which may be signed, and 141 would then read as -115; the cast lets it
    // compare equal.
    EXPECT_EQ(static_cast<uint8_t>(s.m_Followers[6].m_pCombined->GetText()[0]), 141) << "the combined label is marked";
    EXPECT_NE(static_cast<uint8_t>(s.m_Followers[6].m_pNickname->GetText()[0]), 141);
    EXPECT_EQ(m_screen->m_bOrdersButton, 2);
}

// The orders button is live while anybody of the organisation has an order: a team, the
// accountant or the lawyer; a lieutenant's own tasks are not orders.
TEST_F(Screen640, TheOrdersButtonFollowsTheOrganisationsOrders) {
    MiniWorld w;
    CLieutenant* l = w.Lieutenant(1);
    l->m_pBoss = &w.leader;
    l->m_Tasks.PushBack(new CTask);  // the list frees it
    m_screen->RefreshRoster();
    EXPECT_EQ(m_screen->m_bOrdersButton, 2) << "his own task";
    COrder buy;
    buy.m_Type = 6;
    l->AddOrder(buy, nullptr);
    m_screen->RefreshRoster();
    EXPECT_EQ(m_screen->m_Review.m_nOrderTotal, 1);
    EXPECT_EQ(m_screen->m_Review.m_nOrderGroup, 0) << "the first order found";
    EXPECT_EQ(m_screen->m_bOrdersButton, 0) << "his team's order";
    // The lieutenant's order is found before the lawyer's, so he has to go for the lawyer's group,
    // 9, to be reported.
    w.leader.m_Lieutenants.RemoveAll();
    auto* lawyer = w.Make<CLawyer>(27, 20);
    w.leader.m_pLawyer = lawyer;
    COrder police;
    police.m_Type = 38;
    lawyer->AddOrder(police);
    m_screen->RefreshRoster();
    EXPECT_EQ(m_screen->m_Review.m_nOrderGroup, 9);
    EXPECT_EQ(m_screen->m_bOrdersButton, 0) << "the lawyer's order";
    w.leader.m_pLawyer = nullptr;
}

// The buttons that follow the roster: switching slots needs two lieutenants, promoting a free
// slot, adding a follower a right-hand slot with room, the skill lists a member.
TEST_F(Screen640, RefreshRosterSetsTheButtonsThatFollowTheRoster) {
    MiniWorld w;
    m_screen->SetPanelMode(3, 3);
    m_screen->m_nRightSlot = 0;
    struct Case {
        int lieutenants, members;
        uint8_t swap, promote, rightPromote, add, skills;
    };
    // In the five button columns 0 is live and 2 is disabled. Eight lieutenants fill the roster,
    // which turns both promote buttons off. The last row repeats the first to show that the states
    // are worked out afresh and do not stick after a full roster.
    const Case cases[] = {
        {1, 0, 2, 0, 0, 0, 2},
        {2, 1, 0, 0, 0, 0, 0},
        {8, 1, 0, 2, 2, 0, 0},
        {1, 0, 2, 0, 0, 0, 2},
    };
    // The number runs on through the cases, so no two people share an id.
    int id = 1;
    for (const Case& c : cases) {
        w.leader.m_Lieutenants.RemoveAll();
        w.leader.m_Members.RemoveAll();
        for (int i = 0; i < c.lieutenants; ++i) w.Lieutenant(id++)->m_pBoss = &w.leader;
        for (int i = 0; i < c.members; ++i) w.Member(id++);
        m_screen->RefreshRoster();
        const std::string what = std::to_string(c.lieutenants) + " lieutenants";
        EXPECT_EQ(m_screen->m_nRosterCount, c.lieutenants) << what;
        EXPECT_EQ(m_screen->m_bSlotSwitchButton, c.swap) << what;
        EXPECT_EQ(m_screen->m_bPromoteButton, c.promote) << what;
        EXPECT_EQ(m_screen->m_bRightPromoteButton, c.rightPromote) << what;
        EXPECT_EQ(m_screen->m_bAddFollowerButton, c.add) << what;
        EXPECT_EQ(m_screen->m_bSkillListButton, c.skills) << what;
    }
    // No right-hand slot: nobody to add a follower to.
    m_screen->m_nRightSlot = -1;
    m_screen->RefreshRoster();
    EXPECT_EQ(m_screen->m_bAddFollowerButton, 2);
    // A changed gang ends an order being given: its card and choices go.
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    m_screen->SetOrderDialogOpen(1);
    o.m_bGivingOrder = o.m_bFullCard = 1;
    o.m_nCarrierClass = 1;
    // This refresh alone must close the dialog and clear the card, the giving flag and the carrier
    // class.
    m_screen->RefreshRoster();
    EXPECT_EQ(m_screen->m_bOrderDialogOpen, 0);
    EXPECT_EQ(o.m_bShowsCard, 0);
    EXPECT_EQ(o.m_bGivingOrder, 0);
    EXPECT_EQ(o.m_nCarrierClass, 0);
    w.leader.m_Lieutenants.RemoveAll();
    w.leader.m_Members.RemoveAll();
}

TEST_F(Screen640, SkillListsKeepTheBestNinetySixAndNeverSwapEquals) {
    MiniWorld w;
    std::vector<CGangMember*> members;
    // One member more than a list holds. Number 40 has driving 0 while the others have 10 to 16,
    // so he is the one who must be dropped; the values repeat every seven members, which gives
    // many ties.
    for (int i = 0; i < 97; ++i) members.push_back(w.Member(1000 + i, i == 40 ? 0 : 10 + (i % 7)));
    m_screen->m_bSkillListsStale = 1;
    m_screen->RebuildSkillLists();
    // The count of members is not cut to 96 as the lists are.
    EXPECT_EQ(m_screen->m_nGangMembers, 97);
    const int driving = 9;
    EXPECT_EQ(m_screen->m_anSkillListCount[driving], 96);
    for (int i = 0; i < 96; ++i) EXPECT_NE(m_screen->m_apSkillLists[driving][i], members[40]);
    for (int i = 1; i < 96; ++i) {
        CGangMember* a = m_screen->m_apSkillLists[driving][i - 1];
        CGangMember* b = m_screen->m_apSkillLists[driving][i];
        // Neighbours may be equal, so the check is for a list that never rises.
        EXPECT_GE(static_cast<CHood*>(a)->m_Skills[kDriving], static_cast<CHood*>(b)->m_Skills[kDriving]);
    }
    EXPECT_EQ(m_screen->m_anSkillListCount[0], 96);
}

TEST_F(Screen640, HireListsByKindAndTheLastLawyerSwitchesTheList) {
    MiniWorld w;
    CGangMember* lawyer = w.Candidate(27, 1);
    w.Candidate(29, 2);
    w.Candidate(29, 3);
    m_screen->m_bHireListsStale = 1;
    m_screen->RebuildHireLists();
    EXPECT_EQ(m_screen->m_anHireCount[0], 0);
    EXPECT_EQ(m_screen->m_anHireCount[1], 1);
    EXPECT_EQ(m_screen->m_anHireCount[2], 2);
    // A kind without candidates has its tab disabled, so the page opens on list 1, the first that
    // holds anybody.
    EXPECT_EQ(m_screen->m_abHireTabs[0], 2);
    ASSERT_EQ(m_screen->ShowHireLists(), 1);
    EXPECT_EQ(m_screen->m_nHireList, 1);
    EXPECT_EQ(m_screen->m_nRightMode, 6);
    w.leader.m_Candidates.Remove(lawyer);
    m_screen->m_bHireListsStale = 1;
    m_screen->RebuildHireLists();
    // The list on show has become empty, so the rebuild itself moves on to the next one with
    // candidates.
    EXPECT_EQ(m_screen->m_nHireList, 2) << "the hoods are shown";
    EXPECT_EQ(m_screen->m_HireRows[0].m_pPerson->m_Id, 2);
}

// A candidate's price is the wage he asks for his kind, the figure of his wage box: his base
// wage, which his ratings raise, not a share of his recorded demand.
TEST_F(Screen640, AHireRowsPriceIsTheCandidatesBaseWage) {
    MiniWorld w;
    CGangMember* hood = w.Candidate(29, 2);
    hood->m_bIntelligence = 200;
    // A demand this high makes the two ways of pricing differ: a share of it would give 50 + 400 /
    // 4 = 150, which the base wage must not equal for the test to tell them apart.
    hood->m_nWageDemand = 400;
    m_screen->m_bHireListsStale = 1;
    m_screen->RebuildHireLists();
    m_screen->m_nHireList = 2;
    m_screen->ShowHireListPage();
    const CPersonRow& row = m_screen->m_HireRows[0];
    ASSERT_EQ(row.m_pPerson, hood);
    ASSERT_NE(row.m_pWage, nullptr);
    const int32_t price = hood->GetBaseWage();
    EXPECT_NE(price, 50 + 400 / 4) << "not a share of the demand";
    char expected[16];
    std::snprintf(expected, sizeof expected, "$%d", price);
    EXPECT_STREQ(row.m_pWage->GetText(), expected);
}

}  // namespace
