// The options screen's entry, leaving and questions, and the quick calls' frame and checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "host/headless.h"
#include "host/window.h"
#include "datakit/bytes.h"
#include "league/basisdaten.h"
#include "league/editor_daten.h"
#include "league/saison.h"
#include "league/slots.h"
#include "league/spielstand.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/toto.h"
#include "league/wettbewerb.h"
#include "management/automatik.h"
#include "management/sparbuch.h"
#include "management/werbung.h"
#include "management/spieler_menue.h"
#include "management/trainingslager.h"
#include "management/suchen_seite.h"
#include "match/hooks.h"
#include "match/anzeige.h"
#include "match/minuten.h"
#include "menus/einstellungen.h"
#include "platform/tests/support/skript_seams.h"
#include "platform/system/common.h"
#include "menus/optionen.h"
#include "menus/schnellaufruf.h"
#include "menus/setup_menue.h"
#include "menus/zugschirm.h"
#include "menus_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"

namespace {

Button page[9] = {{"QV57@beenden", 73, 1, 1, 0, 0},     {"Laden@Sichern", 41, 39, 1, 0, 0},
                  {"3DKonfi-@guration", 16, 82, 1, 0, 0}, {"Einstel-@lungen", 0, 129, 1, 0, 0},
                  {"Editor", 0, 303, 1, 0, 0},           {"Automatik", 16, 350, 1, 0, 0},
                  {"Neuer@Spieler", 41, 393, 1, 0, 0},    {"Vereins-@wechsel", 73, 431, 1, 0, 0},
                  {"Haupt@Menu", 576, 416, 1, 0, 0}};

const char* const kTolle = "Wollen Sie dieses unbeschreiblich tolle Programm wirklich schon beenden?";
const char* const kSpeichern = "Das aktuelle Spiel ist noch nicht gespeichert.\rWollen Sie nun speichern?";
const char* const kEntfernen = "Soll der aktuelle Manager aus dem Spielstand entfernt werden ?";
const char* const kEndgueltig = "Diese Aktion ist nicht R\x81" "ckg\x84ngig zu machen!";
const char* const kEinMalProTag =
    "Sie k\x94nnen pro Spieltag nur einen Manager entfernen! Wollen Sie das Programm beenden?";

// The screen without a display: questions answer from the script, the turn time is up so that
// every call makes exactly one pass.
class OptionsScreen : public menustest::FilesTest {
protected:
    void SetUp() override {
        FilesTest::SetUp();
        for (int n = 0; n < 3; ++n) std::filesystem::create_directories(m_root / "save" / ("spiel" + std::to_string(n)));
        m_managers = Anzahl_Manager, m_current = Aktueller_Manager, m_category = Menue_Eintrag[Menue_Optionen];
        std::memcpy(m_table, Einstellungen, 180);
        std::memcpy(m_values, Optionen_Werte, 13);
        Anzahl_Manager = 1, Aktueller_Manager = 0, Abgang_Manager = 0xFF;
        Spiel_Gesichert = 1, Abschied_Gewaehlt = 0, Menue_Anforderung = -1, Zugzeit_Abgelaufen = 1;
        Dialog_Antworten = Dialog_Skript{};
    }
    void TearDown() override {
        Anzahl_Manager = m_managers, Aktueller_Manager = m_current, Menue_Eintrag[Menue_Optionen] = m_category;
        std::memcpy(Einstellungen, m_table, 180);
        std::memcpy(Optionen_Werte, m_values, 13);
        Abgang_Manager = 0xFF, Zugzeit_Abgelaufen = 0, Menue_Anforderung = -1, Abschied_Gewaehlt = 0;
        Dialog_Antworten = Dialog_Skript{};
        FilesTest::TearDown();
    }
    void open(int32_t request, std::vector<int32_t> answers = {}) {
        Dialog_Antworten = Dialog_Skript{};
        for (int32_t a : answers) Dialog_Antworten.Antworten.push_back(a);
        Menue_Anforderung = request;
        int16_t opponents[8] = {};
        int8_t kinds[4] = {};
        Optionen_Menue(0, page, opponents, kinds);
    }
    std::vector<std::string> asked() const { return Dialog_Antworten.Texte; }
    uint8_t m_managers = 1, m_current = 0;
    int32_t m_category = 3;
    uint8_t m_table[180], m_values[13];
};

TEST_F(OptionsScreen, OneManagerIsAskedOnlyWhetherToQuit) {
    open(0, {1});
    EXPECT_EQ(asked(), (std::vector<std::string>{kTolle}));
    EXPECT_EQ(Abschied_Gewaehlt, 1) << "the quit survives the leaving";
    EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 1) << "back on the category before";
    EXPECT_EQ(Menue_Anforderung, -1);

    open(0, {0});
    EXPECT_EQ(asked(), (std::vector<std::string>{kTolle}));
    EXPECT_EQ(Abschied_Gewaehlt, 0) << "no: nothing changes";
    EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 1);
}

TEST_F(OptionsScreen, AnUnsavedGameAsksToSaveAndAnUnfinishedSaveCancelsTheQuit) {
    Spiel_Gesichert = 0;
    open(0, {1, 0});
    EXPECT_EQ(asked(), (std::vector<std::string>{kTolle, kSpeichern}));
    EXPECT_EQ(Abschied_Gewaehlt, 1) << "no to saving still quits";
    // Yes opens the slots; leaving there without a save (here the time) is no quit.
    open(0, {1, 1});
    EXPECT_EQ(asked(), (std::vector<std::string>{kTolle, kSpeichern}));
    EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 1);
    EXPECT_EQ(Abschied_Gewaehlt, 0);
}

TEST_F(OptionsScreen, OneManagerADayMayBeRemoved) {
    Anzahl_Manager = 3, Aktueller_Manager = 2;
    open(0, {1, 1});
    EXPECT_EQ(asked(), (std::vector<std::string>{kEntfernen, kEndgueltig}));
    EXPECT_EQ(Abgang_Manager, 2);
    EXPECT_EQ(Abschied_Gewaehlt, 0) << "a removal is no quit";

    // Another removal the same day is refused; its yes quits at once.
    Spiel_Gesichert = 0;
    open(0, {1, 0});
    EXPECT_EQ(asked(), (std::vector<std::string>{kEinMalProTag, kSpeichern}));
    EXPECT_EQ(Abschied_Gewaehlt, 1);
    EXPECT_EQ(Abgang_Manager, 2);

    Abgang_Manager = 0xFF;
    open(0, {1, 0});
    EXPECT_EQ(asked(), (std::vector<std::string>{kEntfernen, kEndgueltig}));
    EXPECT_EQ(Abgang_Manager, 0xFF) << "no to the second question keeps him";
    open(0, {0, 0});
    EXPECT_EQ(asked(), (std::vector<std::string>{kEntfernen, kTolle})) << "no removal: the quit question";
    EXPECT_EQ(Abschied_Gewaehlt, 0);
}

TEST_F(OptionsScreen, TheRequestChoosesTheCategory) {
    // 3 opens the settings, which are applied on leaving: the lists are read from the table on
    // opening, and with one manager the button shadows' switch is cleared when applied.
    Einstellungen[Einstellung(11, 6)] = 1;
    open(13);
    EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 3);
    EXPECT_EQ(Einstellungen[Einstellung(11, 6)], 0);
    // 8 leaves after one pass, without the turn time.
    Zugzeit_Abgelaufen = 0;
    Abschied_Gewaehlt = 1;
    open(8);
    EXPECT_EQ(Abschied_Gewaehlt, 0);
    Zugzeit_Abgelaufen = 1;
    // Without a request the last category opens; the settings were not opened this time.
    Menue_Eintrag[Menue_Optionen] = 2;
    Einstellungen[Einstellung(11, 6)] = 1;
    open(-1);
    EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 2);
    EXPECT_EQ(Einstellungen[Einstellung(11, 6)], 1);
}

TEST_F(OptionsScreen, AnEditorThatCannotMakeItsWorkingCopySaysSoAndAsksNothingWhenLeft) {
    // This screen's memory pool is too small for the working copy: the editor refuses to open
    // and leaving the category has nothing to keep or undo.
    const auto before = datakit::readFile(m_root / "daten" / "K7D.MAN");
    open(14, {1});
    EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 4);
    EXPECT_EQ(asked(), std::vector<std::string>{"Die Editordaten (K7D.MAN) k\x94nnen nicht gelesen werden."});
    EXPECT_EQ(datakit::readFile(m_root / "daten" / "K7D.MAN"), before);
    EXPECT_EQ(Editor_Daten, nullptr);
}

TEST_F(OptionsScreen, ANewManagerIsRefusedOnARemovalDayAndWithFour) {
    const struct {
        uint8_t managers, removed;
        const char* message;
    } cases[] = {
        {2, 1, "In dieser Runde kann kein Manager hinzu kommen."},
        {4, 0xFF, "Sie spielen schon mit vier Spielern"},
    };
    for (const auto& c : cases) {
        Anzahl_Manager = c.managers, Abgang_Manager = c.removed, Aktueller_Manager = 1;
        open(6);
        EXPECT_EQ(asked(), (std::vector<std::string>{c.message}));
        EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 1) << "the screen leaves to the slots";
        EXPECT_EQ(Aktueller_Manager, 1);
    }
}

TEST_F(OptionsScreen, AuswahlLoeschenClearsOnlyTheSelection) {
    Button row[3] = {{"a", 1, 2, 1, 1, 0}, {"b", 3, 4, 0, 1, 0}, {"c", 5, 6, 1, 1, 0}};
    Auswahl_Loeschen(row, 2);
    EXPECT_EQ(row[0].selected, 0);
    EXPECT_EQ(row[1].selected, 0);
    EXPECT_EQ(row[1].enabled, 0);
    EXPECT_EQ(row[2].selected, 1);
}

// The quick calls with background pictures but no display.
class QuickCalls : public OptionsScreen {
protected:
    void SetUp() override {
        OptionsScreen::SetUp();
        BackgroundRP = Open_Lock_RP(640, 480, 16);
        Background2RP = Open_Lock_RP(640, 480, 16);
        ASSERT_TRUE(BackgroundRP && Background2RP);
        Spielminute = 0, Spielfeld_Neu = 0, Aufruf_Wettbewerb_Art = -1;
    }
    void TearDown() override {
        BackgroundRP = Free_RP(BackgroundRP);
        Background2RP = Free_RP(Background2RP);
        Spielminute = 0, Spielfeld_Neu = 0, Hallenturnier_Aktiv = 0;
        OptionsScreen::TearDown();
    }
};

TEST_F(QuickCalls, TheLeagueMatchesLeaveExactlyTheirTwoFixturesOptions) {
    for (auto& b : Paarungen_Schalter) b.selected = 1;
    Menue_Eintrag[Menue_Saison] = 4;
    Call_Ligaspiele(1, 1, 0);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(Paarungen_Schalter[i].selected, i == 0 || i == 5 ? 1 : 0) << i;
    EXPECT_EQ(Menue_Eintrag[Menue_Saison], 4) << "the remembered entry is put back";
    EXPECT_EQ(Schnellaufruf_Aktiv, 0);
    EXPECT_STREQ(Schnell_Seite[3].label, "Liga@spiele");
    EXPECT_EQ(Schnell_Seite[3].selected, 1);
    EXPECT_STREQ(Schnell_Seite[8].label, "Weiter");
    EXPECT_EQ(std::filesystem::file_size(file("tmp", "rasen.tmp")), 614400u);
    Paarungen_Schalter[1].selected = 1;
    Call_Ligaspiele(1, 0, 1);
    EXPECT_EQ(Paarungen_Schalter[1].selected, 1) << "the strengths leave the options alone";
    EXPECT_EQ(Schnell_Seite[6].selected, 1);
    EXPECT_EQ(Schnell_Seite[3].selected, 0);
}

// The pool's call opens the pool tab on the settled outcomes and gives the remembered tab back.
TEST_F(QuickCalls, ThePoolCallShowsTheOutcomesAndGivesTheRememberedTabBack) {
    Setup_Reiter = 6;
    Toto_Ergebnisliste = nullptr;
    EXPECT_EQ(Call_TOTO(1, 1), 0);
    EXPECT_EQ(Toto_Ergebnisliste, Toto_Ausgang()) << "the pool page showed the settled outcomes";
    EXPECT_EQ(Toto_Auswertung, 0);
    EXPECT_EQ(Setup_Reiter, 6);
    EXPECT_STREQ(Schnell_Seite[4].label, "TOTO");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Schnell_Seite[i].enabled, i == 4 ? 1 : 0) << "only its tab, entry " << i;
    EXPECT_STREQ(Schnell_Seite[8].label, "Weiter");
    EXPECT_EQ(Schnellaufruf_Aktiv, 0);
    EXPECT_EQ(std::filesystem::file_size(file("tmp", "rasen.tmp")), 614400u);

    Background2RP = Free_RP(Background2RP);
    Toto_Ergebnisliste = nullptr;
    EXPECT_EQ(Call_TOTO(1, 1), 0);
    EXPECT_EQ(Toto_Ergebnisliste, nullptr) << "without a background nothing is shown";
    Background2RP = Open_Lock_RP(640, 480, 16);
    Setup_Reiter = 5;
}

TEST_F(QuickCalls, AMissingBackgroundEndsACallUnseen) {
    Background2RP = Free_RP(Background2RP);
    Spiel_Gesichert = 1;
    EXPECT_EQ(Call_Laden(1, 1), 0);
    EXPECT_EQ(Call_Manager_Neu(0, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(file("tmp", "rasen.tmp")));
    EXPECT_EQ(Menue_Eintrag[Menue_Optionen], m_category);
    Background2RP = Open_Lock_RP(640, 480, 16);
}

TEST_F(QuickCalls, LoadingAloneRefusesNothingAndGivesBackTheCategory) {
    Menue_Eintrag[Menue_Optionen] = 5;
    Laden_Sichern_Zeile[0].selected = 1, Laden_Sichern_Zeile[1].selected = 0;
    Spiel_Gesichert = 1;
    EXPECT_EQ(Call_Laden(1, 1), 0) << "nothing loaded";
    EXPECT_EQ(Spiel_Gesichert, 0);
    EXPECT_EQ(Laden_Sichern_Zeile[1].selected, 1) << "the row offers loading";
    EXPECT_EQ(Laden_Sichern_Zeile[0].selected, 0);
    EXPECT_EQ(Schnell_Laden_Modus, 0);
    EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 5);
    Laden_Sichern_Zeile[0].selected = 1, Laden_Sichern_Zeile[1].selected = 0;
}

TEST_F(QuickCalls, TheOtherMatchesAreShownAsTheDisplaySettingsSay) {
    // Three records given the kinds of a cup, an indoor tournament and a promotion round (shown
    // by the rows of both regional leagues).
    const int32_t pokal = 0, halle = 1, runde = 2;
    const uint16_t kinds[3] = {Wettbewerb_U16(0, WB::Art), Wettbewerb_U16(1, WB::Art), Wettbewerb_U16(2, WB::Art)};
    Wettbewerb_U16_Setzen(pokal, WB::Art, POKAL);
    Wettbewerb_U16_Setzen(halle, WB::Art, HALLENTURNIER);
    Wettbewerb_U16_Setzen(runde, WB::Art, AUFSTIEGSRUNDE);
    const struct {
        int32_t record, minute;
        uint8_t indoor;
        std::vector<std::pair<int, int>> off;
        bool shown;
        int32_t minute_after;
    } cases[] = {
        {pokal, 45, 0, {{5, 2}}, true, 45},  {pokal, 45, 0, {{5, 1}}, false, 45},
        {pokal, 46, 0, {{5, 1}}, true, 46},  {pokal, 46, 0, {{5, 2}}, false, 46},
        {halle, 40, 1, {{16, 1}}, true, 90}, {halle, 40, 1, {{16, 2}}, false, 90},
        {pokal, 245, 0, {{5, 1}, {5, 2}}, true, 45},
        {runde, 80, 0, {{2, 2}}, true, 80},  {runde, 80, 0, {{2, 2}, {3, 2}}, false, 80},
        {pokal, 0, 0, {{5, 1}, {5, 2}}, true, 0},
    };
    for (const auto& c : cases) {
        for (int row = 0; row < 20; ++row) Einstellungen[Einstellung(row, 1)] = Einstellungen[Einstellung(row, 2)] = 0;
        for (auto [row, col] : c.off) Einstellungen[Einstellung(row, col)] = 1;
        Spielminute = c.minute, Hallenturnier_Aktiv = c.indoor, Spielfeld_Neu = 0;
        Menue_Eintrag[Menue_Saison] = 6;
        Aufruf_Wettbewerb_Art = Wettbewerb_Art_Von(c.record);
        Call_UebrigeSpiele(c.record, 1, 0);
        EXPECT_EQ(Spielfeld_Neu, c.shown ? 1 : 0) << c.record << " at " << c.minute;
        EXPECT_EQ(Spielminute, c.minute_after) << c.record << " at " << c.minute;
        EXPECT_EQ(Menue_Eintrag[Menue_Saison], 6);
    }
    for (int r = 0; r < 3; ++r) Wettbewerb_U16_Setzen(r, WB::Art, kinds[r]);
}

// The call finds the record's stage along its kind's chain; a record the chain never reaches
// is stage 0, and the call still returns.
TEST_F(QuickCalls, TheOtherMatchesCountTheStageNoFurtherThanTheChain) {
    uint8_t rows[3][sizeof Wettbewerbe[0]];
    std::memcpy(rows, Wettbewerbe, sizeof rows);
    for (int r = 0; r < 3; ++r) Wettbewerbe[r][WB::Parallelgruppe] = 0;
    Wettbewerb_U16_Setzen(0, WB::Art, POKAL);
    Wettbewerb_U16_Setzen(1, WB::Art, POKAL);
    Wettbewerb_U16_Setzen(2, WB::Art, HALLENTURNIER);
    // Two stages that lead back to the first: a chain without an end.
    Wettbewerbe[0][WB::Folgestufe] = 1;
    Wettbewerbe[1][WB::Folgestufe] = 0;
    Aufruf_Wettbewerb_Art = POKAL;
    Call_UebrigeSpiele(1, 1, 0);
    EXPECT_EQ(Saison_Wettbewerb_Stufe, 1);
    Call_UebrigeSpiele(2, 1, 0);
    EXPECT_EQ(Saison_Wettbewerb_Stufe, 0) << "not on the cup's chain";
    std::memcpy(Wettbewerbe, rows, sizeof rows);
}

// Over the match-day presentation the call puts it away for plain backgrounds and afterwards
// asks for everything to be drawn anew, unless the match holds its output back.
TEST_F(QuickCalls, TheOtherMatchesPutThePresentationAwayAndBringItBack) {
    for (const int32_t halten : {0, 1}) {
        Bar(BackgroundRP, 0, 0, 640, 480, 0x1234);
        Bar(Background2RP, 0, 0, 640, 480, 0x4321);
        Praesentation_Aktiv = 1, Anzeige_Halten = halten, Anzeige_Tafel.refresh = 0, Anzeige_Tafel.anzahl = 0;
        Call_UebrigeSpiele(-1, 1, 0);
        EXPECT_EQ(Praesentation_Aktiv, 1) << halten;
        EXPECT_EQ(Spielfeld_Neu, 1);
        EXPECT_EQ(Anzeige_Tafel.refresh & Anzeige_Neu, halten ? 0 : Anzeige_Neu) << halten;
        ASSERT_TRUE(BackgroundRP && Background2RP);
        EXPECT_EQ(BackgroundRP->bitmap->width, 640);
        EXPECT_NE(Get_Pixel(BackgroundRP, 320, 240), 0x1234) << "the main-menu background";
        for (int y = 0; y < 480; y += 40)
            for (int x = 0; x < 640; x += 40)
                ASSERT_EQ(Get_Pixel(Background2RP, x, y), Get_Pixel(BackgroundRP, x, y)) << x << "," << y;
    }
    Praesentation_Aktiv = 0, Anzeige_Halten = 0, Anzeige_Tafel.refresh = 0;
}

// The line-up call during a match, over a game: its tab on the set-up background, then both
// background pictures as they were and the remembered tab back.
class LineUpCall : public menustest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(5);
        BackgroundRP = Open_Lock_RP(640, 480, 16);
        Background2RP = Open_Lock_RP(640, 480, 16);
        Zugzeit_Abgelaufen = 1, Menue_Anforderung = -1;
    }
    void TearDown() override {
        BackgroundRP = Free_RP(BackgroundRP);
        Background2RP = Free_RP(Background2RP);
        Zugzeit_Abgelaufen = 0, Setup_Reiter = 5;
        GameTest::TearDown();
    }
};

TEST_F(LineUpCall, TheBackgroundsAndTheTabAreGivenBack) {
    ASSERT_TRUE(BackgroundRP && Background2RP);
    Setup_Reiter = 6;
    Set_Pixel(BackgroundRP, 320, 240, 0x1234);
    Set_Pixel(Background2RP, 320, 240, 0x4321);
    Call_Setup_Aufstellung(1, 1);
    EXPECT_EQ(Setup_Reiter, 6);
    EXPECT_STREQ(Schnell_Seite[7].label, "Aufstel@lung");
    EXPECT_EQ(Schnellaufruf_Aktiv, 0);
    EXPECT_EQ(Get_Pixel(BackgroundRP, 320, 240), 0x1234);
    EXPECT_EQ(Get_Pixel(Background2RP, 320, 240), 0x4321);
    EXPECT_EQ(std::filesystem::file_size(file("tmp", "gr11.tmp")), 614400u);
    EXPECT_EQ(Schnell_Seite[7].selected, 1) << "the menu showed the line-up tab";
    EXPECT_EQ(Schnell_Seite[6].selected, 0);
}

// The contract call opens the players menu's contracts page with its row handed over, gives the
// remembered page and the caller's background back and drops the search chart.
TEST_F(LineUpCall, TheContractCallOpensTheContractsPage) {
    ASSERT_TRUE(BackgroundRP && Background2RP);
    Spieler_Seite = 5;
    Suche_Ergebnis_Bild = Open_Lock_RP(218, 290, 16);
    Set_Pixel(Background2RP, 320, 240, 0x4321);
    // The month's and the week's contract events call it as the manager concerned.
    Aktueller_Manager = 0;
    Call_Aufstellung(3, 1, 1);
    EXPECT_EQ(Spieler_Seite, 5);
    EXPECT_STREQ(Schnell_Seite[2].label, "Vertr\x84ge");
    EXPECT_EQ(Schnell_Seite[2].selected, 1);
    EXPECT_STREQ(Schnell_Seite[8].label, "Weiter");
    EXPECT_EQ(Schnellaufruf_Aktiv, 0);
    EXPECT_EQ(Vertraege_Uebergabe, -1);
    EXPECT_EQ(Suche_Ergebnis_Bild, nullptr);
    EXPECT_EQ(Get_Pixel(Background2RP, 320, 240), 0x4321) << "the caller's background is read back";
    EXPECT_EQ(std::filesystem::file_size(file("tmp", "rasen.tmp")), 614400u);
    // Without a background nothing is shown and nothing is handed over.
    Background2RP = Free_RP(Background2RP);
    Schnell_Seite[2].label = "";
    Call_Aufstellung(3, 1, 1);
    EXPECT_STREQ(Schnell_Seite[2].label, "");
    Background2RP = Open_Lock_RP(640, 480, 16);
}

// Waits until the screen has polled the buttons n times and read this state.
bool buttons_polled(int32_t state, int n, const std::atomic<bool>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < n; ++i) {
        Pointer.buttons = -7;
        while (Pointer.buttons.load() != state)
            if (done || std::chrono::steady_clock::now() > deadline) return false;
    }
    return true;
}

// Clicks into the slot list of the load and save category, without a display: questions answer
// from the script, the comment entry of a save is cancelled. A second thread presses the left
// button over a row and then the right button, which leaves the screen.
class SlotClicks : public menustest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // A window, so that the pressed buttons reach the game; no screen.
        m_host = std::make_unique<host::headless::Session>(host::AppConfig{"qv57", host::CodePage::Dos437});
        ASSERT_TRUE(Open_Main_Window(nullptr, 1, Arg_Table));
        host::Message m;
        while (host::peekMessage(m, host::PeekMode::NoRemove)) Pump_Messages();
        newGame(5);
        ASSERT_TRUE(Spielstand_Sichern(0, 0));
        ASSERT_TRUE(Spielstand_Sichern(1, 0));
        Aktueller_Slot = 0, Erster_Slot_Sichtbar = 0;
        Zugzeit_Abgelaufen = 0, Menue_Anforderung = -1, Abschied_Gewaehlt = 0, Schnell_Laden_Modus = 0;
        Menue_Eintrag[Menue_Optionen] = 1;
        Laden_Sichern_Zeile[0].selected = 1, Laden_Sichern_Zeile[1].selected = 0;
        Dialog_Antworten = Dialog_Skript{};
    }
    void TearDown() override {
        Laden_Sichern_Zeile[0].selected = 1, Laden_Sichern_Zeile[1].selected = 0;
        Menue_Eintrag[Menue_Optionen] = 3, Schnell_Laden_Modus = 0;
        Dialog_Antworten = Dialog_Skript{};
        GameTest::TearDown();
        Close_Main_Window();
        m_host.reset();
    }
    std::unique_ptr<host::headless::Session> m_host;
    static bool polled(int32_t state, int n, const std::atomic<bool>& done) { return buttons_polled(state, n, done); }
    // Runs the screen with a click on the row; true when the screen left before the right click.
    static bool click_row(int32_t row) {
        return click_row(row, [] {
            int16_t opponents[8] = {};
            int8_t kinds[4] = {};
            Optionen_Menue(0, page, opponents, kinds);
        });
    }
    static bool click_row(int32_t row, const std::function<void()>& screen) {
        std::atomic<bool> done{false}, left_early{false};
        std::thread player([&] {
            host::headless::injectMouseMove(320, 60 + 20 + 60 * row + 29);
            Pointer.hot_x = 320, Pointer.hot_y = 60 + 20 + 60 * row + 29;
            // Once the screen polls in its loop, held over a few passes: the row is taken, then
            // its step waits for the release.
            polled(0, 200, done);
            host::headless::injectMouseButton(0, true);
            polled(1, 200, done);
            host::headless::injectMouseButton(0, false);
            if (!polled(0, 20, done)) {
                left_early = true;
                return;
            }
            host::headless::injectMouseMove(600, 20);
            Pointer.hot_x = 600, Pointer.hot_y = 20;
            // Held over a few passes; the screen leaves once it is released.
            host::headless::injectMouseButton(1, true);
            polled(2, 200, done);
            host::headless::injectMouseButton(1, false);
        });
        screen();
        done = true;
        player.join();
        for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
        return left_early;
    }
    static bool asked(const char* text) {
        const auto& t = Dialog_Antworten.Texte;
        return std::find(t.begin(), t.end(), text) != t.end();
    }
};

const char* const kUeberschreiben = "M\x94" "chten Sie den Spielstand wirklich \x81" "berschreiben?";
const char* const kWirklichLaden = "Das aktuelle Spiel ist noch nicht gespeichert.\rWollen Sie wirklich laden?";
const char* const kGeladen = "Ihr Spiel wurde korrekt geladen.";
const char* const kLadefehler =
    "W\x84hrend des Ladens trat ein Fehler auf. Der aktuelle Spielstand k\x94nnte besch\x84" "digt sein.";

TEST_F(SlotClicks, SavingAsksToOverwriteOnlyAnotherOccupiedSlot) {
    struct Case {
        int32_t row;
        bool overwrite_asked;
    };
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}}) {
        SCOPED_TRACE(c.row);
        Dialog_Antworten = Dialog_Skript{};
        Dialog_Antworten.Antworten = {0};  // no to overwriting
        Spiel_Gesichert = 0;
        click_row(c.row);
        EXPECT_EQ(asked(kUeberschreiben), c.overwrite_asked);
        EXPECT_EQ(Spiel_Gesichert, 0) << "no save: declined or its comment cancelled";
        EXPECT_FALSE(asked("Ihr Spiel konnte nicht gespeichert werden.")) << "a cancelled comment says nothing";
        EXPECT_FALSE(Spielstand_Belegt(2));
    }
}

TEST_F(SlotClicks, TheLoadOnlyModeTurnsASaveIntoTheLoadRow) {
    Schnell_Laden_Modus = 1;
    click_row(1);
    EXPECT_EQ(Laden_Sichern_Zeile[1].selected, 1);
    EXPECT_EQ(Laden_Sichern_Zeile[0].selected, 0);
    EXPECT_TRUE(Dialog_Antworten.Texte.empty()) << "nothing asked, nothing saved";
}

TEST_F(SlotClicks, LoadingAsksForAnUnsavedGameAndLeavesWhenItLoaded) {
    Laden_Sichern_Zeile[0].selected = 0, Laden_Sichern_Zeile[1].selected = 1;
    Spiel_Gesichert = 0;
    Dialog_Antworten.Antworten = {0};
    EXPECT_FALSE(click_row(1)) << "declined: the screen stays";
    EXPECT_TRUE(asked(kWirklichLaden));
    EXPECT_FALSE(asked(kGeladen));
    EXPECT_EQ(Aktueller_Slot, 0);

    Dialog_Antworten = Dialog_Skript{};
    Spiel_Gesichert = 1;
    Spielstand_Kennungen_Anzahl = 0;  // the slots hold saves of an earlier run
    EXPECT_TRUE(click_row(1)) << "loaded: the screen leaves after the pass";
    EXPECT_FALSE(asked(kWirklichLaden)) << "a saved game is not asked for";
    EXPECT_TRUE(asked(kGeladen));
    EXPECT_EQ(Aktueller_Slot, 1);
    EXPECT_EQ(Spiel_Gesichert, 1);

    // A slot whose game does not read is reported, and the screen stays.
    std::filesystem::create_directories(m_root / "save" / "spiel2");
    std::filesystem::copy_file(m_root / "save" / "spiel1" / "grafinfo.sav", m_root / "save" / "spiel2" / "grafinfo.sav");
    ASSERT_TRUE(Spielstand_Belegt(2));
    Dialog_Antworten = Dialog_Skript{};
    EXPECT_FALSE(click_row(2));
    EXPECT_TRUE(asked(kLadefehler));
    EXPECT_EQ(Aktueller_Slot, 1) << "the slot of the running game stays";
}

TEST_F(SlotClicks, TheGameLoadedInThisRunIsRefusedWithItsOwnNoticeOnly) {
    Laden_Sichern_Zeile[0].selected = 0, Laden_Sichern_Zeile[1].selected = 1;
    Spiel_Gesichert = 1;
    Spielstand_Kennungen_Anzahl = 0;
    ASSERT_TRUE(click_row(1));
    ASSERT_TRUE(asked(kGeladen));

    Dialog_Antworten = Dialog_Skript{};
    EXPECT_FALSE(click_row(1)) << "refused: the screen stays";
    EXPECT_TRUE(asked("Dieser Spielstand wurde schon geladen."));
    EXPECT_FALSE(asked(kLadefehler)) << "the running game was not touched";
    EXPECT_EQ(Aktueller_Slot, 1);
}

TEST_F(SlotClicks, TheLoadingCallGivesTheLoadedGame) {
    BackgroundRP = Open_Lock_RP(640, 480, 16);
    Background2RP = Open_Lock_RP(640, 480, 16);
    ASSERT_TRUE(BackgroundRP && Background2RP);
    Spielstand_Kennungen_Anzahl = 0;  // the slots hold saves of an earlier run
    int32_t loaded = -1;
    EXPECT_TRUE(click_row(1, [&] { loaded = Call_Laden(1, 1); }));
    EXPECT_EQ(loaded, 1);
    EXPECT_TRUE(asked(kGeladen));
    EXPECT_EQ(Aktueller_Slot, 1);
    EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 1) << "the category is given back";
    BackgroundRP = Free_RP(BackgroundRP);
    Background2RP = Free_RP(Background2RP);
}

TEST_F(SlotClicks, AGameLoadedByTheCallIsNotCoveredByTheCallersScreen) {
    BackgroundRP = Open_Lock_RP(640, 480, 16);
    Background2RP = Open_Lock_RP(640, 480, 16);
    ASSERT_TRUE(BackgroundRP && Background2RP);
    ASSERT_TRUE(Screen_Open(640, 480, 16) && Init_Screen_RP());
    Spielstand_Kennungen_Anzahl = 0;
    Bar(ScreenRP, 0, 0, 640, 480, 0x1234);  // the start menu the call came from
    int32_t loaded = -1;
    EXPECT_TRUE(click_row(1, [&] { loaded = Call_Laden(1, 1); }));
    EXPECT_EQ(loaded, 1);
    EXPECT_NE(Get_Pixel(ScreenRP, 320, 240), 0x1234) << "the start menu would show for a frame";
    Free_Screen_RP();
    DD_Release();
    BackgroundRP = Free_RP(BackgroundRP);
    Background2RP = Free_RP(Background2RP);
}

}  // namespace

namespace {

// A click at (x, y) and what the screen has done once it took it.
struct Klick {
    int32_t x, y;
    std::function<bool()> taken;
};

// The clicks once the options screen polls, then the right button until it has left.
void click_then_leave(const std::vector<Klick>& clicks, const std::atomic<bool>& done) {
    auto polled = [&](int32_t state, int n) { return buttons_polled(state, n, done); };
    for (const Klick& k : clicks) {
        host::headless::injectMouseMove(k.x, k.y);
        Pointer.hot_x = k.x, Pointer.hot_y = k.y;
        // A screen acts on the release it waits for after a press. The press is left alone while
        // held (marking the polls then could hide it from the hit test meant to take it); a
        // press that was not taken is given again.
        for (int attempt = 0; attempt < 3 && !done && !k.taken(); ++attempt) {
            polled(0, 50);
            host::headless::injectMouseButton(0, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            host::headless::injectMouseButton(0, false);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!done && !k.taken() && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        polled(0, 20);
    }
    host::headless::injectMouseMove(600, 20);
    Pointer.hot_x = 600, Pointer.hot_y = 20;
    while (!done) {
        host::headless::injectMouseButton(1, true);
        polled(2, 5);
        host::headless::injectMouseButton(1, false);
        polled(0, 5);
    }
}

void options_screen() {
    int16_t opponents[8] = {};
    int8_t kinds[4] = {};
    Optionen_Menue(0, page, opponents, kinds);
}

}  // namespace

// The club change and the automation cards reached by clicks on the options screen.
TEST_F(SlotClicks, TheClubChangeButtonChangesTheClubAfterThreeYes) {
    const uint16_t club = Manager_Verein(0);
    Menue_Eintrag[Menue_Optionen] = 7;
    Dialog_Antworten.Antworten = {1, 1, 1};
    std::atomic<bool> done{false};
    std::thread player([&] { click_then_leave({{320, 448, [club] { return Manager_Verein(0) != club; }}}, done); });
    options_screen();
    done = true;
    player.join();
    for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
    ASSERT_GE(Dialog_Antworten.Texte.size(), 3u);
    EXPECT_EQ(Dialog_Antworten.Texte[0], "Wollen Sie wirklich den Verein wechseln");
    EXPECT_NE(Manager_Verein(0), club);
    EXPECT_EQ(Menue_Eintrag[Menue_Optionen], 7);
}

TEST_F(SlotClicks, AnAutomationCardClickedOnTheOptionsScreenIsStoredWithTheManager) {
    Menue_Eintrag[Menue_Optionen] = 5;
    Umfeld_Holen();
    const uint8_t before = Automatik_Karte(1)[0];
    std::atomic<bool> done{false};
    std::thread player([&] { click_then_leave({{265, 90, [before] { return Automatik_Karte(1)[0] != before; }}}, done); });
    options_screen();
    done = true;
    player.join();
    for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
    Automatik_Karte(1)[0] = uint8_t(before + 7);  // the working copy is read again
    Umfeld_Holen();
    EXPECT_EQ(Automatik_Karte(1)[0], before ^ 1) << "card 1 switched and stored on leaving";
}

// The "Anlagen" card switched on by a click (its question stays off) sets the daily finance
// assistant going: an overdraft is covered from the savings book; the "Werbung" card's switch
// with its slider at 0 signs the best open sponsor offers without a question.
TEST_F(SlotClicks, TheAnlagenAndWerbungCardsSwitchOnTheirAssistants) {
    Menue_Eintrag[Menue_Optionen] = 5;
    uint8_t* r = Manager_Daten[0];
    r[MA::Anlagen] = 0, r[MA::Anlagen + 1] = 0, r[MA::Werbung] = 0, r[MA::Werbung + 1] = 0;
    Manager_I32_Setzen(0, MA::Regler_1, 0);
    std::atomic<bool> done{false};
    std::thread player([&] {
        click_then_leave({{265, 285, [] { return Automatik_Karte(9)[0] == 1; }},
                          {153, 285, [] { return Automatik_Karte(8)[0] == 1; }}},
                         done);
    });
    options_screen();
    done = true;
    player.join();
    for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
    ASSERT_EQ(r[FA::An], 1) << "the finance assistant is on";
    EXPECT_EQ(r[FA::Fragen], 0);
    ASSERT_EQ(r[MW_Werbung::Automatik], 1) << "automatic signing is on";
    EXPECT_EQ(r[MW_Werbung::Fragen], 0);
    Manager_I32_Setzen(0, MD::Kontostand, -300000);
    Manager_I32_Setzen(0, SB::Saldo, 500000);
    Finanzen_Taeglich(0);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 0) << "the overdraft is covered";
    EXPECT_EQ(Manager_I32(0, SB::Saldo), 200000);
    std::memset(r + MD::Vertraege, 0, 16 * 24);
    const uint8_t level = Spiel_Optionen[0];
    Spiel_Optionen[0] = 3;
    Aktueller_Manager = 0;
    Werbeangebote_Erzeugen(0);
    Spiel_Optionen[0] = level;
    int signed_places = 0;
    for (int p = 0; p < 16; ++p) signed_places += Manager_I32(0, MD::Vertraege + 24 * p) != 0;
    EXPECT_GT(signed_places, 0) << "offers signed without the marketing screen";
}

// The camp card and its question field switched on by clicks; the running season's day then
// lets the assistant book before the manager's turn, asking first.
TEST_F(SlotClicks, TheCampAssistantSwitchedOnByClicksBooksAfterAskingAtTheMonthsStart) {
    Menue_Eintrag[Menue_Optionen] = 5;
    Manager_Daten[0][MA::Lager] = 0, Manager_Daten[0][MA::Lager_Fragen] = 0;
    for (int k = 0; k < 3; ++k) Manager_U16_Setzen(0, MD::Lager_Beginn + 2 * k, 0);
    std::atomic<bool> done{false};
    std::thread player([&] { click_then_leave({{487, 285, [] { return Automatik_Karte(11)[0] == 1; }},
                                               {487, 322, [] { return Automatik_Karte(11)[1] == 1; }}},
                                              done); });
    options_screen();
    done = true;
    player.join();
    for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
    ASSERT_EQ(Manager_Daten[0][MA::Lager], 1) << "the card";
    ASSERT_EQ(Manager_Daten[0][MA::Lager_Fragen], 1) << "its question field";
    Manager_I32_Setzen(0, MD::Kontostand, 3000000);
    Dialog_Antworten = Dialog_Skript{};
    Dialog_Antworten.Antworten = {1};
    // The assistant books at the start of a month: the season runs to the first turn after it.
    Menue_Antworten = Menue_Skript{};
    Menue_Antworten.Ende_Nach_Zuegen = 200;
    uint16_t at_turn[2] = {0, 0};
    Menue_Antworten.Bei_Zug = [&at_turn] {
        at_turn[0] = Manager_U16(0, MD::Lager_Beginn);
        at_turn[1] = Manager_U16(0, MD::Lager_Ende);
        if (at_turn[0] || Date_Month != 7) Menue_Antworten.Ende_Nach_Zuegen = Menue_Antworten.Zuege;
    };
    Zug_Skript_Aktiv = true;
    Saison_Schleife(0);
    Zug_Skript_Aktiv = false;
    Menue_Antworten = Menue_Skript{};
    ASSERT_GE(Dialog_Antworten.Texte.size(), 1u);
    const auto asked = std::find_if(Dialog_Antworten.Texte.begin(), Dialog_Antworten.Texte.end(),
                                    [](const std::string& t) { return t.rfind("Soll das Trainingslager ", 0) == 0; });
    EXPECT_NE(asked, Dialog_Antworten.Texte.end()) << Dialog_Antworten.Texte[0];
    EXPECT_NE(at_turn[0], 0) << "booked before the turn";
    EXPECT_GE(at_turn[1], at_turn[0]);
}

