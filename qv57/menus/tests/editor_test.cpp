// The data editor: the working copy's edits, the hover fields, the tabs as they are drawn,
// the portrait replacement, the name search and the closing.
#include "menus/editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/qv57/kit2_art.h"
#include "datakit/qv57/kit_art.h"
#include "platform/tests/support/skript_seams.h"
#include "datakit/qv57/pcx.h"
#include "host/headless.h"
#include "league/editor_daten.h"
#include "league/spieldaten.h"
#include "menus/editor_eingaben.h"
#include "menus/optionen.h"
#include "menus/zugschirm.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "start_fixture.h"

namespace {

using starttest::Player;
using starttest::With_Watchdog;

class Editor : public starttest::StartScreen {
protected:
    void SetUp() override {
        StartScreen::SetUp();
        Editor_Seiten[0] = {0, 0, 0, 0, 16};
        Editor_Seiten[1] = {1, 24, 0, 0, 16};
        Dialog_Antworten = Dialog_Skript{};
        m_original = datakit::readFile(folder(9) / "K7D.MAN");
    }
    void TearDown() override {
        without_screen([] { Restore(); }, {0});
        StartScreen::TearDown();
    }
    void open() {
        Bar(BackgroundRP, 0, 0, 640, 480, 0x2945);
        Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
        Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        Editor_Oeffnen(Background2RP);
        ASSERT_NE(Editor_Daten, nullptr);
    }
    // The dialogs then take the scripted answers and note their texts.
    static void without_screen(const std::function<void()>& f, std::initializer_list<int32_t> answers = {}) {
        RastPort* const screen = ScreenRP;
        ScreenRP = nullptr;
        Dialog_Antworten.Antworten.assign(answers.begin(), answers.end());
        f();
        ScreenRP = screen;
    }
    static void pointer(int32_t x, int32_t y, int button = -1) {
        host::headless::injectMouseMove(x, y);
        Pointer.hot_x = x;
        Pointer.hot_y = y;
        for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, b == button);
        Get_Buttons();
    }
    std::vector<uint8_t> m_original;
};

TEST_F(Editor, TheFirstOpeningShowsClubsZeroAndOneOnTheAllgemeinTab) {
    Editor_Wappen_Geaendert = {5};
    Editor_Portraets_Geaendert = {6};
    open();
    EXPECT_EQ(Editor_Reiter_Aktiv, Reiter_Allgemein);
    EXPECT_EQ(Editor_Reiter_Zeile[Reiter_Allgemein].selected, 1);
    EXPECT_EQ(Editor_Reiter_Zeile[Reiter_Verein].selected, 0);
    EXPECT_EQ(Editor_Seiten[0].verein, 0);
    EXPECT_EQ(Editor_Seiten[1].verein, 1);
    EXPECT_EQ(Editor_Seiten[1].erster_slot, 24);
    EXPECT_TRUE(Editor_Wappen_Geaendert.empty());
    EXPECT_TRUE(Editor_Portraets_Geaendert.empty());
    EXPECT_EQ(Editor_Gefragt, 0) << "open";
    EXPECT_NE(Editor_Scroll_Views[Regler_Allgemein_Links].work, nullptr);
    EXPECT_NE(Editor_Scroll_Views[Regler_Allgemein_Rechts].work, nullptr);
    Keep("editor_allgemein");
}

TEST_F(Editor, WithoutTheDataFileTheEditorDoesNotOpenAndSaysWhy) {
    std::filesystem::remove(folder(9) / "K7D.MAN");
    without_screen([] { Editor_Oeffnen(Background2RP); });
    EXPECT_EQ(Editor_Daten, nullptr);
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    EXPECT_NE(Dialog_Antworten.Texte[0].find("K7D.MAN"), std::string::npos);
    Editor_Schritt();  // a pass does nothing
    without_screen([] { Restore(); }, {1});
    EXPECT_EQ(Dialog_Antworten.Texte.size(), 1u) << "nothing to keep: no question";
    EXPECT_FALSE(std::filesystem::exists(folder(9) / "K7D.MAN")) << "nothing written";
}

TEST_F(Editor, NationClassAndPositionChangeOnlyTheirBits) {
    open();
    Editor_Daten_Block& d = *Editor_Daten;
    d.Spieler_Flags[5] = 0x55;
    d.Spielerdaten[5] = 0x07ABCDEF;
    Editor_Nation_Setzen(5, 61);  // 0b111101
    EXPECT_EQ(d.Spieler_Flags[5], 0xD5);
    EXPECT_EQ(d.Spielerdaten[5], 0xEFABCDEFu);
    EXPECT_EQ(Editor_Nation(5), 61);
    Editor_Nation_Setzen(5, 2);
    EXPECT_EQ(d.Spieler_Flags[5], 0x55);
    EXPECT_EQ(d.Spielerdaten[5], 0x17ABCDEFu);
    d.Spieler_Basisbyte[5] = 0;
    d.Status[5] = 0xF0F0F0F2;
    const uint8_t classes[] = {1, 2, 3, 0};
    const uint32_t positions[] = {0xF0F0F0F3, 0xF0F0F0F0, 0xF0F0F0F1, 0xF0F0F0F2};
    for (int i = 0; i < 4; ++i) {
        Editor_Klasse_Weiter(5);
        Editor_Position_Weiter(5);
        EXPECT_EQ(d.Spieler_Basisbyte[5], classes[i]);
        EXPECT_EQ(d.Status[5], positions[i]);
    }
}

TEST_F(Editor, TheSwapIsOnlyBetweenTwoGermanClubs) {
    open();
    char a[20], b[20];
    std::strcpy(a, Editor_Daten->Teamnamen[0]);
    std::strcpy(b, Editor_Daten->Teamnamen[1]);
    const uint16_t squad0 = Editor_Daten->Kader[0];
    Allgemein_Aktion(4);
    EXPECT_STREQ(Editor_Daten->Teamnamen[0], b);
    EXPECT_STREQ(Editor_Daten->Teamnamen[1], a);
    EXPECT_EQ(Editor_Daten->Kader[24], squad0);
    // A foreign club on the right: refused, the tab drawn again.
    Editor_Seiten[1] = {90, 2160, 5, 0, 11};
    Allgemein_Aktion(5);
    EXPECT_STREQ(Editor_Daten->Teamnamen[0], b);
    EXPECT_STREQ(Editor_Daten->Teamnamen[90], Editor_Daten->Teamnamen[90]);
    Keep("editor_allgemein_foreign");
}

TEST_F(Editor, PickingAClubInTheVereinTabChoosesTheSideByTheButton) {
    open();
    Editor_Verein_Liga = 5;  // "1.Liga England", 12 clubs
    Editor_Verein_Erster = 0;
    Get_Tabelle_Editor_Verein(Background2RP, BackgroundRP);
    EXPECT_EQ(Editor_Scroll_Views[Regler_Verein].work, nullptr) << "12 clubs: nothing to scroll";
    Keep("editor_verein");
    Verein_Aktion(3, 2);  // row 2, right button
    EXPECT_EQ(Editor_Seiten[1].verein, Editor_Liga_Erstes_Team(5) + 2);
    EXPECT_EQ(Editor_Seiten[1].liga, 5);
    EXPECT_EQ(Editor_Seiten[1].letzte_zeile, 11);
    EXPECT_EQ(Editor_Seiten[1].erster_slot, 2160 + 16 * (Editor_Liga_Erstes_Team(5) + 2 - 90));
    EXPECT_EQ(Editor_Reiter_Aktiv, Reiter_Allgemein);
    EXPECT_EQ(Editor_Reiter_Zeile[Reiter_Allgemein].selected, 1);
    Verein_Aktion(3, 1);  // the same club with the left button
    EXPECT_EQ(Editor_Seiten[0].verein, Editor_Seiten[1].verein);
    Verein_Aktion(14, 1);  // a league button
    EXPECT_EQ(Editor_Verein_Liga, 1);
    EXPECT_EQ(Editor_Scroll_Views[Regler_Verein].y_max, 6);
    Editor_Verein_Liga = 0;
}

TEST_F(Editor, TheOtherTabsAsTheyAreDrawn) {
    open();
    Editor_Daten->Fremdteam_Staerke[0] = 0xFF;
    Editor_Daten->Fremdteam_Staerke[9] = 0;
    for (int kind = 0; kind < 3; ++kind) {
        Editor_Zusatz_Art = kind;
        Editor_Zusatz_Erster = 0;
        Get_Tabelle_Editor(Background2RP, BackgroundRP);
        Keep("editor_zusatzteams_" + std::to_string(kind));
    }
    EXPECT_EQ(Editor_Scroll_Views[Regler_Zusatzteams].y_max, 44);
    Editor_Zusatz_Art = 0;
    Get_Tabelle_Editor_Schiris(Background2RP, BackgroundRP);
    Keep("editor_schiris");
    Get_Tabelle_Editor_Zusatzspieler(Background2RP, BackgroundRP);
    Keep("editor_zusatzspieler");
}

TEST_F(Editor, AStrengthFieldOfTheDeutschlandListCannotBePressed) {
    open();
    pointer(280, 90, 0);
    EXPECT_EQ(Zusatzteams_Klick(1), -1);
    Editor_Felder_Zuruecksetzen();
    EXPECT_EQ(Zusatzteams_Klick(2), 20);
    pointer(0, 0);
}

TEST_F(Editor, ARefereeScaleChangesOnlyOnACell) {
    open();
    Editor_Schiri_Erster = 0;
    Get_Tabelle_Editor_Schiris(Background2RP, BackgroundRP);
    Editor_Daten->Schiedsrichter_Werte[1] = 0xFF;
    struct Case {
        int32_t x, y;
        int32_t result;
        uint8_t value;
    } const cases[] = {
        {285 + 29 * 2 + 10, 80 + 14 + 5, 255, 0x1A},      // scale 1, cell 2: bits 2 and 5-7 cleared
        {285 + 29 * 1, 80 + 14 + 5, -1, 0x1A},            // on a cell border
        {285 + 29 * 4 + 5, 80 + 14 + 5, -1, 0x1A},        // between the two scales
        {285 + 29 * 7 + 20, 80 + 14 + 5, 255, 0x1A},      // scale 2, cell 3 (already 3)
        {285 + 29 * 5 + 20, 80 + 14 + 5, 255, 0x0A},      // scale 2, cell 1
    };
    for (const Case& c : cases) {
        pointer(c.x, c.y, 0);
        EXPECT_EQ(Schiri_Klick(), c.result) << c.x;
        EXPECT_EQ(Editor_Daten->Schiedsrichter_Werte[1], c.value) << c.x;
    }
    pointer(0, 0);
}

TEST_F(Editor, TheExtraPlayersRefusePortraitsAndTheNationsTheFileOverwrites) {
    open();
    Editor_Zusatzspieler_Erster[0] = 0;
    Editor_Zusatzspieler_Erster[1] = 22;
    const char* const refused = "Diese Funktion f\x81r Zusatzspieler nicht verf\x81gbar.";
    without_screen([] { Zusatzspieler_Aktion(51); });
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    EXPECT_EQ(Dialog_Antworten.Texte[0], refused);
    const int32_t player = Editor_Spieler_Im_Slot(3096 + 22);
    const uint32_t word = Editor_Daten->Spielerdaten[player];
    without_screen([] { Zusatzspieler_Aktion(27); });  // right column, row 0: extra player 22
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 2u);
    EXPECT_EQ(Dialog_Antworten.Texte[1], refused);
    EXPECT_EQ(Editor_Daten->Spielerdaten[player], word);
    // The class of row 1 of the left column cycles without touching row 0.
    const int32_t row0 = Editor_Spieler_Im_Slot(3096), row1 = Editor_Spieler_Im_Slot(3097);
    Editor_Daten->Spieler_Basisbyte[row0] = 3;
    Editor_Daten->Spieler_Basisbyte[row1] = 3;
    without_screen([] { Zusatzspieler_Aktion(10); });
    EXPECT_EQ(Editor_Daten->Spieler_Basisbyte[row1], 0);
    EXPECT_EQ(Editor_Daten->Spieler_Basisbyte[row0], 3);
}

TEST_F(Editor, HoverFieldsDrawOnTheirFirstPollAndReportWhileHeld) {
    open();
    RastPort* layer = Editor_Textebene();
    Bar(layer, 10, 10, 20, 20, 0);
    Set_Pixel(layer, 12, 12, 0xFFFF);  // a text pixel under screen (112, 72)
    Bar(ScreenRP, 110, 70, 20, 20, 0x1234);
    Bar(Background2RP, 110, 70, 20, 20, 0x4321);
    int32_t state = 0;
    pointer(300, 300);
    EXPECT_EQ(Hot_Area(&state, 110, 70, 20, 20, 25), -1);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(Get_Pixel(ScreenRP, 115, 75), 0x4321) << "drawn plain on the first poll";
    pointer(115, 75);
    EXPECT_EQ(Hot_Area(&state, 110, 70, 20, 20, 25), -1);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(Get_Pixel(ScreenRP, 115, 75), Editor_Farbe(25));
    EXPECT_EQ(Get_Pixel(ScreenRP, 112, 72), 0x4321) << "the text stays";
    pointer(115, 75, 0);
    for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(Hot_Area(&state, 110, 70, 20, 20, 25), 1) << pass;
    pointer(115, 75, 1);
    EXPECT_EQ(Hot_Area(&state, 110, 70, 20, 20, 25), -1) << "the right button counts only for two buttons";
    EXPECT_EQ(Hot_Area_Two_Buttons(&state, 110, 70, 20, 20, 25), 1);
    EXPECT_EQ(Editor_Feld_Knopf, 2) << "the press keeps its button after the release";
    pointer(300, 300);
    int32_t blend = 0;
    Bar(ScreenRP, 110, 70, 20, 20, 0);
    Bar(Background2RP, 110, 70, 20, 20, 0);
    pointer(115, 75);
    Hot_Area_Blend(&blend, 110, 70, 20, 20, 0, 0, 99);
    EXPECT_EQ(uint16_t(Get_Pixel(ScreenRP, 115, 75)), Blend565(8, uint16_t(Editor_Farbe(27)), 0));
    pointer(0, 0);
}

TEST_F(Editor, TheSearchFindsByteExactPrefixesInEverySlot) {
    open();
    Editor_Daten_Block& d = *Editor_Daten;
    std::strcpy(d.Spielernamen[d.Kader[2590]], "Zyxwort");    // a club of the last foreign league
    std::strcpy(d.Spielernamen[d.Kader[3149]], "Zyxende");    // the last extra player
    std::strcpy(d.Spielernamen[d.Kader[0]], "zyxklein");
    const auto slots = Editor_Namen_Suchen("Zyx");
    EXPECT_EQ(slots, (std::vector<int32_t>{2590, 3149}));
    EXPECT_TRUE(Editor_Namen_Suchen("Qqqq").empty());
}

TEST_F(Editor, TheSearchPagesAfterSixMatchesAndCounts) {
    open();
    for (int i = 0; i < 6; ++i) std::strcpy(Editor_Daten->Spielernamen[Editor_Daten->Kader[30 + i]], "Suchtext");
    // The search window's area as the screen shows it while it waits for a click.
    const auto window = [](RastPort* rp) {
        std::vector<int32_t> area;
        for (int32_t y = 148; y < 148 + 187; ++y)
            for (int32_t x = 220; x < 420; ++x) area.push_back(Get_Pixel(rp, x, y));
        return area;
    };
    std::vector<int32_t> first, last;
    Player player([&](Player& p) {
        p.Key(13);  // the preset text is searched
        p.Hover(600, 20);
        first = window(ScreenRP);
        starttest::StartScreen::Keep("editor_suchen");
        p.Click(600, 20);
        p.Hover(600, 20);
        last = window(ScreenRP);
        p.Click(600, 20);
    });
    With_Watchdog("the search", [] { Editor_Suchen(); });
    player.Join();
    // The same texts printed over the empty window: six names with their club, the prompt, then
    // the count alone.
    RastPort* expected = Open_Lock_RP(640, 480, Screen_Depth);
    RastPort* empty = Load_Gfx(447);
    ASSERT_NE(expected, nullptr);
    ASSERT_NE(empty, nullptr);
    Set_Font(expected, Helv11, 17, 1);
    Blit(empty, 0, 0, 200, 187, expected, 220, 148);
    for (int i = 0; i < 6; ++i) {
        Print_Text(expected, "Suchtext", 225, 152 + 26 * i, 0xFFFF);
        Print_Text(expected, Editor_Daten->Teamnamen[1], 240, 152 + 26 * i + 12, 0xFFFF);
    }
    Print_Text(expected, "Bitte Maustaste dr\x81" "cken!", 225, 152 + 26 * 5 + 29, 0xFFFF);
    EXPECT_EQ(first, window(expected)) << "the six matches";
    Blit(empty, 0, 0, 200, 187, expected, 220, 148);
    Print_Text(expected, "6 Namen gefunden!", 225, 152, 0xFFFF);
    EXPECT_EQ(last, window(expected)) << "the count";
    Free_RP(empty);
    Free_RP(expected);
}

TEST_F(Editor, APortraitTakesThePictureAndABadFileLeavesIt) {
    open();
    std::vector<uint8_t> rgb(size_t(80) * 92 * 3, 0);
    for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 200;
    for (size_t i = 0; i < 80 * 3 * 10; ++i) rgb[i] = 0;  // black rows stay visible
    ASSERT_TRUE(datakit::writeFile(folder(16) / "neu.pcx", datakit::qv57::pcx24(80, 92, rgb)));
    ASSERT_TRUE(datakit::writeFile(folder(16) / "kaputt.pcx", {1, 2, 3}));
    const auto before = datakit::readFile(folder(16) / "sppic.bin");
    EXPECT_FALSE(Tausch(Make_Path("kaputt.pcx", 16), 7));
    EXPECT_FALSE(Tausch(Make_Path("fehlt.pcx", 16), 7));
    EXPECT_EQ(datakit::readFile(folder(16) / "sppic.bin"), before);
    ASSERT_TRUE(Tausch(Make_Path("neu.pcx", 16), 7));
    RastPort* face = SpieKo(Editor_Portrait_Nummer(7));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(Get_Pixel(face, 20, 1), 1) << "black becomes 1, never the transparent 0";
    EXPECT_NE(Get_Pixel(face, 20, 40), 1);
    // Renaming moves no portrait.
    std::strcpy(Editor_Daten->Spielernamen[3], "Ein viel laengerer");
    EXPECT_EQ(Editor_Portrait_Nummer(7), 7);
    Portrait_Zuruecksetzen(7);
    Portrait_Zuruecksetzen(7);
    EXPECT_EQ(datakit::readFile(folder(16) / "sppic.bin"), before);
}

TEST_F(Editor, ClosingWithYesWritesTheWorkingCopyAndAsksOnce) {
    open();
    std::strcpy(Editor_Daten->Teamnamen[2], "Neuer Name");
    std::vector<uint8_t> expected;
    ASSERT_TRUE(Editor_Daten_Packen(expected));
    without_screen([] { Restore(); }, {1});
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    EXPECT_EQ(Dialog_Antworten.Texte[0], "\x8E" "nderungen speichern?");
    EXPECT_EQ(datakit::readFile(folder(9) / "K7D.MAN"), expected);
    EXPECT_EQ(Editor_Daten, nullptr);
    without_screen([] { Restore(); }, {0});
    EXPECT_EQ(Dialog_Antworten.Texte.size(), 1u) << "a second close asks nothing";
}

TEST_F(Editor, ClosingWithNoUndoesThePortraits) {
    open();
    const auto before = datakit::readFile(folder(16) / "sppic.bin");
    std::vector<uint8_t> rgb(size_t(40) * 46 * 3, 90);
    ASSERT_TRUE(datakit::writeFile(folder(16) / "neu.pcx", datakit::qv57::pcx24(40, 46, rgb)));
    for (int i = 0; i < 2; ++i) {
        Editor_Portrait_Merken(11);
        ASSERT_TRUE(Tausch(Make_Path("neu.pcx", 16), 11));
    }
    ASSERT_TRUE(datakit::writeFile(folder(16) / "0011.sav", {1}));
    std::strcpy(Editor_Daten->Teamnamen[2], "Verworfen");
    without_screen([] { Restore(); }, {0});
    EXPECT_EQ(datakit::readFile(folder(16) / "sppic.bin"), before);
    EXPECT_FALSE(std::filesystem::exists(folder(16) / "0011.sav"));
    EXPECT_EQ(datakit::readFile(folder(9) / "K7D.MAN"), m_original);
}

}  // namespace

namespace {

// The editor as the options screen runs it: a pass after a pass while the player clicks.
TEST_F(Editor, ThePassesFollowTheTabsAndTheClicks) {
    open();
    Editor_Verein_Liga = 0;
    Editor_Verein_Erster = 0;
    Editor_Daten->Spieler_Basisbyte[Editor_Spieler_Im_Slot(3096)] = 3;
    std::atomic<bool> done{false};
    {
        Player player([&done](Player& p) {
            p.Click(240, 426);         // Verein
            p.Click(450, 80 + 24 * 2 + 5, 1);  // its third club with the right button
            p.Hover(320, 20);
            starttest::StartScreen::Keep("editor_pass_allgemein");
            p.Click(318, 448);         // Zusatzspieler
            p.Click(260, 120);         // the strength class of the left column's first player
            p.Hover(200, 140);         // the second player's name lights up
            starttest::StartScreen::Keep("editor_pass_zusatzspieler");
            done = true;
        });
        With_Watchdog("the editor's passes", [&done] {
            while (!done) Editor_Schritt();
        });
    }
    EXPECT_EQ(Editor_Seiten[1].verein, 2);
    EXPECT_EQ(Editor_Seiten[1].erster_slot, 48);
    EXPECT_EQ(Editor_Reiter_Aktiv, Reiter_Zusatzspieler);
    EXPECT_EQ(Editor_Letzter_Reiter, Reiter_Zusatzspieler);
    EXPECT_EQ(Editor_Daten->Spieler_Basisbyte[Editor_Spieler_Im_Slot(3096)], 0);
}

}  // namespace

namespace {

TEST_F(Editor, AReplacedCrestComesBackFromTheCdOnNo) {
    ASSERT_TRUE(datakit::qv57::writeCrestFiles(m_root, 8, false));
    open();
    Editor_Daten->Wappen[0] = 1;  // crest number 2
    const auto before = datakit::readFile(folder(11) / "wappen.img");
    Editor_Wappen_Merken(0);
    // The dialog's answer, in a buffer of its own as the dialog gives it.
    const std::string chosen = Make_Path("neu01.pcx", 11), missing = Make_Path("fehlt.pcx", 11);
    ASSERT_TRUE(Editor_Wappen_Ersetzen(chosen.c_str(), 0));
    const auto replaced = datakit::readFile(folder(11) / "wappen.img");
    EXPECT_NE(replaced, before);
    const size_t entry = size_t(12544);
    EXPECT_TRUE(std::equal(before.begin(), before.begin() + entry, replaced.begin())) << "crest 1 untouched";
    EXPECT_FALSE(Editor_Wappen_Ersetzen(missing.c_str(), 0));
    EXPECT_EQ(datakit::readFile(folder(11) / "wappen.img"), replaced) << "a missing picture changes nothing";
    without_screen([] { Restore(); }, {0});
    EXPECT_EQ(datakit::readFile(folder(11) / "wappen.img"), before);
}

}  // namespace

namespace {

// The options screen's buttons as the turn screen hands them over.
Button options_page[9] = {{"QV57@beenden", 73, 1, 1, 0, 0},     {"Laden@Sichern", 41, 39, 1, 0, 0},
                          {"3DKonfi-@guration", 16, 82, 1, 0, 0}, {"Einstel-@lungen", 0, 129, 1, 0, 0},
                          {"Editor", 0, 303, 1, 0, 0},           {"Automatik", 16, 350, 1, 0, 0},
                          {"Neuer@Spieler", 41, 393, 1, 0, 0},    {"Vereins-@wechsel", 73, 431, 1, 0, 0},
                          {"Haupt@Menu", 576, 416, 1, 0, 0}};

// The file dialog at (150, 150): the entry of row n, then "Laden".
void pick_file(Player& p, int32_t row) {
    p.Click(150 + 150, 150 + 64 + 10 * row + 4);
    p.Click(150 + 12 + 30, 150 + 20 + 8);
}
// Folders the dialog lists before the files: the parent and the subfolders.
int32_t listed_folders(const std::filesystem::path& dir) {
    int32_t n = 1;
    for (const auto& e : std::filesystem::directory_iterator(dir)) n += e.is_directory();
    return n;
}

// The editor as the options screen opens it from a turn, played by clicks: every tab edited, a
// crest and a portrait replaced through the file dialog, two clubs swapped, then closed with
// "Ja" (the data file reads back as the working copy was); opened again, changed and closed
// with "Nein" (the portrait and crest replaced then come back from the CD copies, the data file
// stays as saved).
class EditorPlaythrough : public Editor {
protected:
    void SetUp() override {
        Editor::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(datakit::qv57::writeCrestFiles(m_root, 8, false));
        // The portrait dialog's fixed folder, C:\qv57\spbilder, holds one picture.
        std::vector<uint8_t> rgb(size_t(40) * 46 * 3, 0);
        for (size_t i = 0; i < rgb.size(); i += 3) rgb[i + 1] = 180;
        std::filesystem::create_directories(m_root / "qv57" / "spbilder");
        ASSERT_TRUE(datakit::writeFile(m_root / "qv57" / "spbilder" / "neu.pcx", datakit::qv57::pcx24(40, 46, rgb)));
        Menue_Anforderung = -1, Zugzeit_Abgelaufen = 0, Spiel_Gesichert = 1;
        Editor_Zusatz_Art = 0, Editor_Zusatz_Erster = 0, Editor_Schiri_Erster = 0;
        // The round page buttons take their clicks by their masks.
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "alpha0.img", datakit::qv57::alpha0Img()));
        Load_Button_Pics();
    }
    void TearDown() override {
        Free_Button_Pics();
        Menue_Anforderung = -1, Zugzeit_Abgelaufen = 0;
        Editor::TearDown();
    }
    // The options screen on category 4 while the player's script runs.
    void options(const std::function<void(Player&)>& script) {
        Bar(BackgroundRP, 0, 0, 640, 480, 0x2945);
        Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
        Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        Player player(script);
        With_Watchdog("the options screen with the editor", [&] {
            Menue_Anforderung = 14;
            int16_t opponents[8] = {};
            int8_t kinds[4] = {};
            Optionen_Menue(0, options_page, opponents, kinds);
        });
        // The last click ends the screen while the player still waits for its polls: the script
        // is judged once it has ended.
        player.Join();
        EXPECT_FALSE(player.Late()) << "the screen left before the script ended";
    }
    static std::vector<uint8_t> classes() {
        return {Editor_Daten->Spieler_Basisbyte, Editor_Daten->Spieler_Basisbyte + 2574};
    }
    static void yes_or_no(Player& p, bool yes) {
        // The question's two buttons in the box at (128, 100).
        p.Click(yes ? 128 + 48 + 36 : 128 + 248 + 36, 100 + 120 + 8);
    }
};

TEST_F(EditorPlaythrough, EveryTabIsEditedThenTheEditorIsClosedWithYesAndWithNo) {
    const auto crests_before = datakit::readFile(folder(11) / "wappen.img");
    const auto portraits_before = datakit::readFile(folder(16) / "sppic.bin");
    std::string left_name, right_name, extra_team;
    std::vector<uint8_t> classes_before, classes_after, saved;
    uint8_t referee = 0;
    const int32_t crest_folders = listed_folders(folder(11));
    options([&](Player& p) {
        p.Hover(320, 20);
        ASSERT_NE(Editor_Daten, nullptr) << "the working copy";
        EXPECT_EQ(Editor_Reiter_Aktiv, Reiter_Allgemein);
        classes_before = classes();
        left_name = Editor_Daten->Teamnamen[0], right_name = Editor_Daten->Teamnamen[1];
        // Allgemein: the swap, the first left player's class, his portrait and the left crest.
        p.Click(130, 142);
        p.Click(265, 198);
        p.Click(135, 181);
        pick_file(p, 1);
        p.Click(129, 105);
        pick_file(p, crest_folders);
        Keep("editor_playthrough_allgemein");
        // Verein: the third club to the right side with the right button; the screen stays.
        p.Click(240, 426);
        p.Click(450, 80 + 24 * 2 + 5, 1);
        EXPECT_EQ(Editor_Reiter_Aktiv, Reiter_Allgemein) << "the club opens the Allgemein tab";
        // Zusatzteams: the first team's name gets an "X".
        p.Click(282 + 36, 418 + 8);
        extra_team = Editor_Daten->Teamnamen[138 + Editor_Zusatz_Erster];
        p.Click(130, 85);
        p.Key('X');
        p.Key(13);
        Keep("editor_playthrough_zusatzteams");
        // Schiris: the second referee's first scale, cell 0.
        p.Click(204 + 36, 440 + 8);
        referee = Editor_Daten->Schiedsrichter_Werte[Editor_Schiri_Erster + 1];
        p.Click(285 + 10, 80 + 14 + 5);
        Keep("editor_playthrough_schiris");
        // Zusatzspieler: the left column's first player's class.
        p.Click(282 + 36, 440 + 8);
        p.Click(260, 120);
        Keep("editor_playthrough_zusatzspieler");
        classes_after = classes();
        Editor_Daten_Packen(saved);
        // "Haupt@Menu" leaves; the question is answered yes.
        p.Click(600, 440);
        yes_or_no(p, true);
    });
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(Editor_Daten, nullptr) << "closed";
    EXPECT_EQ(Editor_Seiten[1].verein, 2);
    // The file reads back as the working copy was when it was closed.
    EXPECT_EQ(datakit::readFile(folder(9) / "K7D.MAN"), saved);
    ASSERT_TRUE(Editor_Speicher_Anlegen());
    ASSERT_TRUE(Editor_Daten_Laden());
    std::vector<uint8_t> read_back;
    ASSERT_TRUE(Editor_Daten_Packen(read_back));
    EXPECT_EQ(read_back, saved);
    EXPECT_EQ(std::string(Editor_Daten->Teamnamen[0]), right_name) << "swapped";
    EXPECT_EQ(std::string(Editor_Daten->Teamnamen[1]), left_name);
    EXPECT_NE(std::string(Editor_Daten->Teamnamen[138]), extra_team);
    EXPECT_NE(Editor_Daten->Schiedsrichter_Werte[1], referee);
    Editor_Speicher_Freigeben();
    int changed = 0;
    for (size_t i = 0; i < classes_before.size(); ++i) changed += classes_before[i] != classes_after[i];
    EXPECT_EQ(changed, 2) << "a player of the Allgemein tab and an extra player";
    const auto crests_saved = datakit::readFile(folder(11) / "wappen.img");
    const auto portraits_saved = datakit::readFile(folder(16) / "sppic.bin");
    EXPECT_NE(crests_saved, crests_before) << "the crest replaced";
    EXPECT_NE(portraits_saved, portraits_before) << "the portrait replaced";

    // Opened again: the clubs of the last opening; the right side's crest and first portrait
    // replaced, a class changed, then "Nein".
    options([&](Player& p) {
        p.Hover(320, 20);
        ASSERT_NE(Editor_Daten, nullptr);
        EXPECT_EQ(Editor_Seiten[1].verein, 2);
        p.Click(367, 181);
        pick_file(p, 1);
        p.Click(361, 105);
        pick_file(p, crest_folders);
        p.Click(497, 198);
        EXPECT_NE(datakit::readFile(folder(16) / "sppic.bin"), portraits_saved);
        Keep("editor_playthrough_again");
        p.Click(600, 440);
        yes_or_no(p, false);
    });
    EXPECT_EQ(Editor_Daten, nullptr);
    EXPECT_EQ(datakit::readFile(folder(9) / "K7D.MAN"), saved) << "nothing written";
    EXPECT_EQ(datakit::readFile(folder(16) / "sppic.bin"), portraits_saved) << "the portrait from the CD copy";
    EXPECT_EQ(datakit::readFile(folder(11) / "wappen.img"), crests_saved) << "the crest from the CD copy";
    for (const auto& e : std::filesystem::directory_iterator(folder(16)))
        EXPECT_NE(e.path().extension(), ".sav") << e.path();
}

}  // namespace
