// The league screens' pieces on a headless screen: table lines and group tables, the indoor
// ranking, the announcements of winners and entrants, the rows that open club windows, and the
// shared text and drawing helpers. With HOST_SCREENSHOT_DIR set the looks are written as PNGs.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/gfx_art.h"
#include "game_fixture.h"
#include "host/display.h"
#include "host/headless.h"
#include "host/window.h"
#include "league/aufstellung.h"
#include "league/hallenturnier.h"
#include "league/paarungen.h"
#include "platform/system/common.h"
#include "league/historie.h"
#include "league/pokale.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/toto.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "league/wettbewerb_bildschirm.h"
#include "match/spiele_anlegen.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/kit/tables.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"

namespace {

uint16_t pixel(RastPort* rp, int x, int y) { return uint16_t(Get_Pixel(rp, x, y)); }

// Pixels of a rectangle that differ from a colour.
int drawn(RastPort* rp, int x, int y, int w, int h, uint16_t background) {
    int n = 0;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) n += pixel(rp, i, j) != background;
    return n;
}

class Screens : public leaguetest::GameTest {
protected:
    Screens() { m_self_driven_clock = false; }  // the screens are watched in real time
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        m_session = std::make_unique<host::headless::Session>(host::AppConfig{"qv57", host::CodePage::Dos437});
        ASSERT_TRUE(Open_Main_Window(nullptr, 1, Arg_Table));
        host::Message m;
        while (host::peekMessage(m, host::PeekMode::NoRemove)) Pump_Messages();
        ASSERT_TRUE(Screen_Open(640, 480, 16) && Init_Screen_RP() && Init_RP_Mem(100));
        std::vector<datakit::qv57::Picture565> pictures(Gfx_Picture_Count, datakit::qv57::Picture565(2, 2, 0x1234));
        // The colour tables and the weather symbols as the default installation draws them.
        for (int n : {23, 164, 165, 166}) {
            const auto& e = Gfx_Build_List()[size_t(n)];
            datakit::qv57::Picture565 p(e.w, e.h);
            datakit::qv57::drawGfxPicture(p, n, 0, 0, e.w, e.h);
            pictures[size_t(n)] = std::move(p);
        }
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "gfx.bin", datakit::qv57::gfxBinFile(pictures)));
        // The fonts and crests are written once and copied into each test's installation.
        struct Made {
            std::filesystem::path dir;
            bool ok = true;
            Made()
                : dir(std::filesystem::temp_directory_path() /
                      ("qv57-screens-" + std::to_string(std::random_device{}()))) {
                std::filesystem::create_directories(dir);
                for (const auto& step : datakit::generatorSteps("qv57"))
                    if (step.name == "fonts_and_pointers" || step.name == "wappen_files") ok = ok && step.run(dir);
            }
            ~Made() {
                std::error_code ec;
                std::filesystem::remove_all(dir, ec);
            }
        };
        static const Made made;
        ASSERT_TRUE(made.ok);
        std::filesystem::copy(made.dir, m_root,
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        Open_Gfx();
        Load_Fonts();
        Init_Colours();
        Screen_Depth = 16;
        Load_Wappen_Icons();
        Bar(ScreenRP, 0, 0, 640, 480, 0);
        host::headless::injectMouseButton(0, false);
        Fenster_Protokoll.clear();
    }
    void TearDown() override {
        host::headless::injectMouseButton(0, false);
        Free_Wappen_Icons();
        for (RastPort* rp : m_pictures) Free_RP(rp);
        Free_Fonts();
        Close_Gfx();
        Free_Screen_RP();
        DD_Release();
        Free_RP_Mem();
        Close_Main_Window();
        m_session.reset();
        GameTest::TearDown();
    }
    // A 440 x 320 list picture in the table widget's white.
    RastPort* list() {
        RastPort* rp = Open_Lock_RP(440, 320, 16);
        Bar(rp, 0, 0, 440, 320, 0xFFFF);
        if (Helv08) Set_Font(rp, Helv08, 17, 1);
        m_pictures.push_back(rp);
        return rp;
    }
    // A window opened by the call is closed with the right button, clicked until it returns.
    template <typename Fn>
    static int32_t closed_with_right_button(Fn call) {
        std::atomic<bool> done{false};
        std::thread player([&done] {
            while (!done) {
                host::headless::injectMouseButton(1, true);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
                host::headless::injectMouseButton(1, false);
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
        const int32_t result = call();
        done = true;
        player.join();
        host::headless::injectMouseButton(1, false);
        return result;
    }
    static void keep(RastPort* rp, const std::string& name) {
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (!dir) return;
        if (rp) Blit(rp, 0, 0, rp->bitmap->width, rp->bitmap->height, ScreenRP, 100, 60);
        Wait_Vbl(1);
        host::saveScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
    }
    // Plays league 0's first n matchdays on simulated results.
    static void play(int n) {
        for (int d = 0; d < n; ++d) {
            for (int m = 0; m < 9; ++m) {
                const uint8_t b = uint8_t(((m + d) % 4) << 4 | (m % 3));
                Liga_Ergebnisse[0][d * 10 + m] = b;
            }
            ++Liga_Spieltag[0];
        }
    }
    std::unique_ptr<host::headless::Session> m_session;
    std::vector<RastPort*> m_pictures;
};

TEST_F(Screens, TheLeagueTableListsItsClubsByPlaceWithTheirLinesAndRowIds) {
    play(5);
    Tabelle_Liga = 0;
    Tabelle_Ansicht = 7;
    Tabelle_Bis = Liga_Spieltag[0];
    Tabelle_Berechnen(0, 0, Liga_Spieltag[0], 7, 1);
    RastPort* rp = list();
    Tabelle_Zeigen(rp, 20);
    // Row n of the picture is the club in place n.
    for (int n = 0; n < 18; ++n) {
        const int32_t club = Get_Table_Row_Id(n);
        ASSERT_GE(club, 0);
        EXPECT_EQ(Tab_Rang[club] >> 11, n);
    }
    EXPECT_EQ(Get_Table_Row_Id(18), -1);
    for (int n = 0; n < 18; ++n) EXPECT_GT(drawn(rp, 0, 20 + 14 * n, 440, 14, 0xFFFF), 0) << n;
    EXPECT_NE(std::string(Tabelle_Titel_Links).find(Liga_Name[0]), std::string::npos);
    EXPECT_NE(std::string(Tabelle_Titel_Links).find("6. "), std::string::npos);
    keep(rp, "liga_tabelle");
    // A click on a row opens its club; the empty club and a row beyond the list open nothing.
    const int32_t third = Get_Table_Row_Id(2);
    EXPECT_EQ(closed_with_right_button([] { return Show_Row_Team_Info(2); }), 1);
    EXPECT_EQ(Show_Row_Team_Info(18), 0);
    Clear_Table_Row_Ids();
    Push_Table_Row_Id(4095);
    EXPECT_EQ(Show_Row_Team_Info(0), 1);
    ASSERT_EQ(Fenster_Protokoll.size(), 1u);
    EXPECT_EQ(Fenster_Protokoll[0], "Team_Info 1 " + std::to_string(third));
}

TEST_F(Screens, TableLinesShowFormLettersTheGoalSignAndThePreviousPlace) {
    Tabelle_Leeren();
    const uint16_t rows[2] = {0, 1};
    const int32_t win[2] = {2, 0}, draw[2] = {1, 1};
    Tabelle_Ergebnis_Buchen(rows, win, 3, 1);
    Tabelle_Ergebnis_Buchen(rows, draw, 3, 1);
    Tabelle_Sortieren(0, 0);
    char form[9];
    EXPECT_STREQ(Form_Text(form, 0, 3), "------su");
    EXPECT_STREQ(Form_Text(form, 1, 3), "------NU");
    // Home matches only: the away letters become dashes.
    EXPECT_STREQ(Form_Text(form, 1, 1), "--------");
    char line[300];
    Tab_Vorplatz_Gueltig = 0;
    Tabelle_Zeile(line, 0, 0, 3, 1);
    const std::string first(line);
    EXPECT_EQ(first.rfind("@TR00231.(@TR0043@C11.@C0)", 0), 0u) << first;
    EXPECT_NE(first.find("%%3:%%1   (+%%2)"), std::string::npos) << first;
    // A goal difference of 0 shows the 0x7F character before the padded 0; a group line has no
    // previous place.
    Tabelle_Leeren();
    Tabelle_Ergebnis_Buchen(rows, draw, 3, 1);
    Tab_Vorplatz_Gueltig = 2;
    Tabelle_Zeile(line, 0, 0, 3, 0);
    const std::string group(line);
    EXPECT_NE(group.find("(\x7F%%0)"), std::string::npos) << group;
    EXPECT_EQ(group.find("@TR0043"), std::string::npos);
    Tab_Vorplatz_Gueltig = 0;
}

TEST_F(Screens, PlaceColoursMarkTitleEuropeAndRelegation) {
    uint32_t colours[18];
    Tabelle_Zeilenfarben(0, colours);
    EXPECT_EQ(colours[0], Colour_Table[25]);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(colours[i], Colour_Table[26]);
    EXPECT_EQ(colours[5], Colour_Table[24]);
    for (int i = 15; i < 18; ++i) EXPECT_EQ(colours[i], Colour_Table[16]);
    Tabelle_Zeilenfarben(2, colours);
    EXPECT_EQ(colours[0], Colour_Table[26]);
    EXPECT_EQ(colours[1], Colour_Table[27]);
    EXPECT_EQ(colours[2], Colour_Table[27]);
}

TEST_F(Screens, AGroupTablePrintsOneLinePerTeam) {
    // The first national-team group record with four teams and one played matchday.
    const int32_t record = Get_Wettbewerb(5, 0);
    ASSERT_GE(record, 0);
    ASSERT_TRUE(Wettbewerb_Liste[record].Teilnehmer);
    const int32_t n = Wettbewerbe[record][WB::Anzahl];
    ASSERT_GE(n, 3);
    for (int i = 0; i < n; ++i) Wettbewerb_Liste[record].Teilnehmer[i] = uint16_t(Kein_Verein + 1 + i);
    Wettbewerb_Liste[record].Ergebnisse[0] = uint16_t(2 << 5 | 1);
    Wettbewerbe[record][WB::Gespielt] = 1;
    RastPort* rp = list();
    Gruppe_Tabelle_Berechnen(record, rp, 20);
    for (int r = 0; r < n; ++r) EXPECT_GT(drawn(rp, 0, 20 + 14 * r, 440, 14, 0xFFFF), 0) << r;
    EXPECT_EQ(drawn(rp, 0, 20 + 14 * n, 440, 14, 0xFFFF), 0);
    keep(rp, "gruppe_tabelle");
}

TEST_F(Screens, TheIndoorRankingsTitleAndQualifyingColours) {
    std::fill(std::begin(Hallen_Punkte), std::end(Hallen_Punkte), 0);
    for (int c = 0; c < 12; ++c) Hallen_Punkte[c] = uint16_t(60 - 4 * c);
    Hallenturnier_Nummer = 3;
    Titeltraeger[0] = 0, Titeltraeger[1] = 0, Titeltraeger[2] = 30;
    Hallen_Rangliste();
    Hallen_Rangliste_Titel();
    EXPECT_STREQ(Tabelle_Titel_Links, (std::string(Text(1193)) + "3" + Text(1194)).c_str());
    Hallenturnier_Nummer = 0;
    Hallen_Rangliste_Titel();
    EXPECT_STREQ(Tabelle_Titel_Links, Text(1195)) << "before the first tournament";
    // Holders 0 and 30 take two places: club 0 and the next six ranked clubs qualify.
    uint32_t colours[40];
    Hallen_Zeilen_Farben(colours, 12);
    for (int r = 0; r < 7; ++r) EXPECT_EQ(colours[r], Colour_Table[26]) << r;
    for (int r = 7; r < 12; ++r) EXPECT_EQ(colours[r], Colour_Table[24]) << r;
}

TEST_F(Screens, AnnouncementsAreSkippedBySettingsAndEndedByAButton) {
    const uint16_t winner = 3;
    host::headless::injectMouseButton(0, true);
    Einstellungen[78] = 1;
    EXPECT_EQ(Auslosung_Zeigen(0, 0, &winner, 1), 0);
    Einstellungen[78] = 0;
    EXPECT_EQ(Auslosung_Zeigen(0, 0, &winner, 1), 1);
    const uint16_t entrants[4] = {2, 120, 7, 4095};
    Einstellungen[87] = 1;
    EXPECT_EQ(Auslosung_Zeigen(1, 2, entrants, 4), 0);
    Einstellungen[87] = 0;
    EXPECT_EQ(Auslosung_Zeigen(1, 2, entrants, 4), 1);
    host::headless::injectMouseButton(0, false);
    // The screen under the panel comes back.
    EXPECT_EQ(drawn(ScreenRP, 0, 0, 640, 480, 0), 0);
}

// The announcement's panel carries its words: the title and each entrant's name beside his
// crest, drawn while the list grows; the first button press ends it.
TEST_F(Screens, TheEntrantsPanelShowsItsTitleAndTheEntrantsNames) {
    Bar(ScreenRP, 0, 0, 640, 480, 0);
    uint16_t entrants[12];
    for (int i = 0; i < 12; ++i) entrants[i] = uint16_t(i);
    const uint16_t title_bar = uint16_t(Colour_Table[27]), ground = uint16_t(Colour_Table[24]);
    std::atomic<int> title{-1}, names{-1};
    std::thread watcher([&] {
        // The panel up, then until the tenth entrant (the second column's first) has his crest.
        auto until = [](auto holds) {
            for (int i = 0; i < 3000 && !holds(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        until([&] { return uint16_t(Get_Pixel(ScreenRP, 121, 121)) == title_bar; });
        until([&] { return uint16_t(Get_Pixel(ScreenRP, 120 + 210 + 8, 120 + 44 + 8)) != ground; });
        // The crest may be seen while the grown panel is still being copied to the screen: the
        // names are counted until they are all there or the wait runs out.
        auto count_names = [&] {
            int n = 0;
            for (int y = 164; y < 350; ++y)
                for (int x = 120 + 44; x < 120 + 200; ++x) n += uint16_t(Get_Pixel(ScreenRP, x, y)) != ground;
            return n;
        };
        until([&] { return count_names() > 200; });
        int t = 0;
        for (int y = 122; y < 156; ++y)
            for (int x = 122; x < 518; ++x) t += uint16_t(Get_Pixel(ScreenRP, x, y)) == 0x0821;
        title = t, names = count_names();
        host::headless::injectMouseButton(0, true);
    });
    EXPECT_EQ(Auslosung_Zeigen(1, 2, entrants, 12), 1) << "ended by the press";
    watcher.join();
    host::headless::injectMouseButton(0, false);
    EXPECT_GT(title.load(), 50) << "\"Die Teilnehmer\" and the cup's name on the title bar";
    EXPECT_GT(names.load(), 200) << "the first column's names";
    EXPECT_EQ(drawn(ScreenRP, 0, 0, 640, 480, 0), 0) << "the screen under the panel comes back";
}

TEST_F(Screens, StrengthSummariesAveragesAndClubColours) {
    char text[80] = "";
    const int32_t strength = Verein_Staerke_Text(text, 5, 0x1FF, 0);
    EXPECT_EQ(std::string(text).rfind("K ", 0), 0u) << text;
    EXPECT_NE(std::string(text).find(Text(834)), std::string::npos);
    uint16_t all;
    uint8_t count;
    Mannschaftsstaerke(5, 0x1FF, &all, &count);
    EXPECT_EQ(strength, all);
    // A team known only by its class shows the class and three marks.
    text[0] = 0;
    Fremdteam_Staerke[200 - Anzahl_Vereine] = 0x60 | 8 | 2;
    Verein_Staerke_Text(text, 200, 0x1FF, 0);
    EXPECT_EQ(std::string(text), std::string(Text(503)) + " +-+");
    Tabelle_Leeren();
    const uint16_t rows[2] = {0, 1};
    const int32_t goals[2] = {3, 1}, level[2] = {1, 3};
    Tabelle_Ergebnis_Buchen(rows, goals, 3, 1);
    Tabelle_Ergebnis_Buchen(rows, goals, 3, 1);
    Tabelle_Ergebnis_Buchen(rows, level, 3, 1);
    EXPECT_STREQ(Schnitt_Text(text, 0, 0), "2.3");
    EXPECT_STREQ(Schnitt_Text(text, 0, 1), "1.6");
    EXPECT_STREQ(Schnitt_Text(text, 0, 3), "2.3/1.6");
    EXPECT_STREQ(Schnitt_Text(text, 5, 3), "0.0/0.0");
    // The manager's club stands out while his turn is on; a marked club in its own colour.
    const uint16_t own = Manager_Verein(0);
    Aktueller_Manager = 0, Zug_Anzahl = 1, Zug_Position = 0;
    EXPECT_EQ(Verein_Farbe(own, 0x0821), int32_t(Colour_Table[16] & 0xFFFF));
    Zug_Position = 1;
    EXPECT_EQ(Verein_Farbe(own, 0x0821), int32_t(Colour_Table[22] & 0xFFFF));
    Markierter_Verein = 7;
    EXPECT_EQ(Verein_Farbe(7, 0x0821), int32_t(Colour_Table[17] & 0xFFFF));
    EXPECT_EQ(Verein_Farbe(8, 0x0821), 0x0821);
    Markierter_Verein = 0xFFFF;
    Titel_Aufstellung();
    EXPECT_STREQ(Tabelle_Titel_Links, "Aufstellung");
    EXPECT_STREQ(Tabelle_Titel_Rechts, Team_Name_Text(own));
}

TEST_F(Screens, DigitsInputCharactersProgressAndPictureScripts) {
    // Two digit cells of 4 x 6: "10" in base 2 is "1010", drawn right to left from x 40.
    RastPort* digits = Open_Lock_RP(8, 6, 16);
    Bar(digits, 0, 0, 4, 6, 0x1111);
    Bar(digits, 4, 0, 4, 6, 0x2222);
    Bar(ScreenRP, 0, 0, 640, 480, 0);
    Zahl_Zeichnen(ScreenRP, digits, 40, 10, 10, 2, 4, 6, 0);
    EXPECT_EQ(pixel(ScreenRP, 36, 10), 0x1111);
    EXPECT_EQ(pixel(ScreenRP, 31, 10), 0x2222);
    EXPECT_EQ(pixel(ScreenRP, 26, 10), 0x1111);
    EXPECT_EQ(pixel(ScreenRP, 21, 10), 0x2222);
    EXPECT_EQ(pixel(ScreenRP, 19, 10), 0);
    // Centred on x, the four cells of 5 pixels span x - 10 .. x + 10.
    Zahl_Zeichnen(ScreenRP, digits, 100, 30, 10, 2, 4, 6, 1);
    EXPECT_EQ(pixel(ScreenRP, 90, 30), 0x2222);
    EXPECT_EQ(pixel(ScreenRP, 106, 30), 0x1111);
    Free_RP(digits);
    EXPECT_TRUE(Zeichen_Erlaubt('a', 0));
    EXPECT_TRUE(Zeichen_Erlaubt(0x81, 0));
    EXPECT_TRUE(Zeichen_Erlaubt('-', 0));
    EXPECT_FALSE(Zeichen_Erlaubt('&', 0));
    EXPECT_TRUE(Zeichen_Erlaubt('&', 1));
    EXPECT_FALSE(Zeichen_Erlaubt('\\', 2));
    EXPECT_FALSE(Zeichen_Erlaubt('-', 9));
    // The busy display stays off under byte 141 unless asked for.
    Bar(ScreenRP, 0, 0, 640, 480, 0);
    Einstellungen[141] = 1;
    Fortschritt_Zeigen(1, 0);
    EXPECT_EQ(drawn(ScreenRP, 220, 440, 200, 31, 0), 0);
    Fortschritt_Zeigen(1, 1);
    EXPECT_GT(drawn(ScreenRP, 220, 440, 200, 1, 0), 0);
    // A picture script: a rectangle, picture 1 of the first set, picture 0 of the second.
    RastPort* a = Open_Lock_RP(4, 4, 16);
    RastPort* b = Open_Lock_RP(4, 4, 16);
    Bar(a, 0, 0, 4, 4, 0x3333);
    Bar(b, 0, 0, 4, 4, 0x4444);
    RastPort* first[2] = {nullptr, a};
    RastPort* second[2] = {nullptr, b};
    Bildfolge_Bilder[0] = first, Bildfolge_Anzahl[0] = 2;
    Bildfolge_Bilder[1] = second, Bildfolge_Anzahl[1] = 2;
    const uint8_t script[] = {0, 200, 0, 100, 0, 1, 1, 1, 100 + 1, 255, 1};
    EXPECT_EQ(Bildfolge_Abspielen(script, sizeof script, 0), 2);
    EXPECT_EQ(pixel(ScreenRP, 201, 101), 0x4444);
    // With an abort delay the script stops after its first picture.
    EXPECT_EQ(Bildfolge_Abspielen(script, sizeof script, 1), 1);
    EXPECT_EQ(pixel(ScreenRP, 201, 101), 0x3333);
    Bildfolge_Bilder[0] = Bildfolge_Bilder[1] = nullptr;
    Free_RP(a);
    Free_RP(b);
    // A pointer outside the rectangle has left it already.
    Pointer.hot_x = 600, Pointer.hot_y = 400;
    EXPECT_TRUE(Warte_Pointer_Verlassen(10, 10, 50, 20));
}

TEST_F(Screens, ASquadRowOpensThePlayerCardWithItsBaseSlotAndClub) {
    Clear_Table_Row_Ids();
    for (int i = 0; i < 3; ++i) Push_Table_Row_Id(Kader_Slots[24 * 5 + i] & 0xFFF);
    EXPECT_EQ(closed_with_right_button([] { return Show_Row_Player_Card(24 * 5, 2); }), 1);
    EXPECT_EQ(Spielerkarte_Basis_Slot, 24 * 5);
    EXPECT_EQ(Spielerkarte_Verein, 5);
    EXPECT_EQ(Show_Row_Player_Card(24 * 5, 3), 0);
    ASSERT_EQ(Fenster_Protokoll.size(), 1u);
    EXPECT_EQ(Fenster_Protokoll[0], "Spielerkarte 1 2");
}

}  // namespace

namespace {

TEST_F(Screens, AManagersHistoryShowsItsSeasonsLinesAndBars) {
    uint8_t* h = Manager_Daten[0] + MD::Historie;
    // Season 0: fifth in the first league, cup won, out in the champions' cup's first round.
    h[0] = 5, h[1] = 7, h[2] = 1 << 5 | 3;
    // Season 1: not in the game; season 2: twelfth in the fourth level, UEFA cup round 3.
    h[3] = 255, h[4] = 0, h[5] = 0;
    h[6] = 54 + 12, h[7] = 2, h[8] = 3;
    Saison_Nummer = 5;  // the seasons above are past
    char lines[3][120];
    int32_t colours[3];
    Historie_Texte(0, lines, colours);
    EXPECT_EQ(std::string(lines[0]), std::string("5") + Text(1187) + Text(562));
    EXPECT_EQ(std::string(lines[1]), std::string(Text(164)) + ": " + Text(166));
    EXPECT_EQ(colours[1], 0xFFE0);
    EXPECT_EQ(std::string(lines[2]), std::string(Text(165)) + ": " + Text(175)) << "round text 8";
    Historie_Texte(1, lines, colours);
    for (auto& l : lines) EXPECT_STREQ(l, Text(1191));
    Historie_Texte(2, lines, colours);
    EXPECT_EQ(std::string(lines[0]), std::string("12") + Text(1187) + Text(565));
    EXPECT_EQ(std::string(lines[2]), std::string(Text(165)) + ": " + Text(170) + Text(1192) + Text(580));
    // A season beyond 47 is shown as 47.
    Saison_Nummer = 60;
    Historie_Saison_Setzen(0);
    EXPECT_EQ(Historie_Saison, 47);
    Saison_Nummer = 5;
    Historie_Saison_Setzen(0);
    RastPort* bars = list();
    Historie_Balken(bars);
    EXPECT_EQ(pixel(bars, 106, 9), 0x8410) << "the league bar starts with the lowest level";
    EXPECT_EQ(pixel(bars, 106 + 66, 9), 0xF800) << "fifth in the first league reaches the top level";
    EXPECT_EQ(pixel(bars, 194 + 20, 9), 0xFFE0) << "the cup won";
    EXPECT_EQ(pixel(bars, 106, 17), 0xFFFF) << "no bars for a season out of the game";
    EXPECT_EQ(pixel(bars, 106 + 5, 26), 0x8410);
    EXPECT_EQ(pixel(bars, 106 + 6, 26), 0xFFFF) << "twelfth of 18 in the fourth level";
    keep(bars, "historie_balken");
}

}  // namespace

namespace {

TEST_F(Screens, TableSwitchesRangesAndTheHomeOnlyView) {
    play(6);
    // Points and goals scored on, home matches only, a domestic league.
    const uint8_t home_only[7] = {1, 1, 0, 0, 1, 0, 0};
    Tabelle_Optionen_Lesen(home_only, 0, 2);
    EXPECT_EQ(Tabelle_Sortierung, 14 - 4 - 2);
    EXPECT_EQ(Tabelle_Ansicht, 5);
    EXPECT_EQ(Tabelle_Liga, 0);
    const uint8_t foreign[7] = {1, 0, 0, 1, 0, 0, 1};
    Tabelle_Optionen_Lesen(foreign, 0, 2);
    EXPECT_EQ(Tabelle_Liga, 7);
    EXPECT_EQ(Tabelle_Ansicht, 7);
    Tabelle_Liga = 0;
    Tabelle_Spieltage_Zuruecksetzen();
    EXPECT_EQ(Tabelle_Von, 0);
    EXPECT_EQ(Tabelle_Bis, 6);
    std::snprintf(Tabelle_Bereich_Label, sizeof Tabelle_Bereich_Label, "Sp. 00-00");
    Tabelle_Optionen_Anwenden(home_only, 0, 2);
    EXPECT_STREQ(Tabelle_Bereich_Label, "Sp. 01-06");
    // Over home matches the form shows lowercase letters only.
    for (int r = 0; r < 18; ++r) {
        char form[9];
        Form_Text(form, r, Tabelle_Ansicht);
        for (char c : std::string(form)) EXPECT_TRUE(c == '-' || c == 'n' || c == 'u' || c == 's') << form;
    }
}

TEST_F(Screens, TheStrengthListSortsByStrengthOrAge) {
    // All four parts of the marked eleven, sorted by strength.
    const uint8_t by_strength[11] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0};
    Staerke_Liste(by_strength, 0, 0);
    EXPECT_EQ(Staerke_Maske, 0x1FF);
    ASSERT_EQ(Staerke_Zeilen(), 18);
    uint16_t previous = 0xFFFF;
    for (int i = 0; i < 18; ++i) {
        uint16_t s;
        uint8_t count;
        Mannschaftsstaerke(Staerke_Folge[i], Staerke_Maske, &s, &count);
        EXPECT_LE(s, previous) << i;
        previous = s;
    }
    RastPort* rp = list();
    Staerke_Zeigen(rp, 20);
    EXPECT_EQ(Get_Table_Row_Id(0), Staerke_Folge[0]);
    EXPECT_EQ(Get_Table_Row_Id(17), Staerke_Folge[17]);
    for (int i = 0; i < 18; ++i) EXPECT_GT(drawn(rp, 0, 20 + 14 * i, 440, 14, 0xFFFF), 0) << i;
    keep(rp, "staerke_liste");
    // By average age, youngest first.
    uint8_t by_age[11] = {1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0};
    Staerke_Liste(by_age, 1, 0);
    EXPECT_EQ(Staerke_Liga, 1);
    for (int i = 1; i < 18; ++i)
        EXPECT_LE(Staerke_Werte[Staerke_Folge[i - 1] - 18], Staerke_Werte[Staerke_Folge[i] - 18]) << i;
}

// The pool screen's panels: the two clubs of a match side by side, the odds of the ticket and,
// once settled, its outcomes, ticket and winnings.
TEST_F(Screens, ThePoolPanelsShowTheClubsTheOddsAndTheResult) {
    for (int i = 0; i < 22; ++i) Toto_Paarungen[i] = uint16_t(i + 2);
    for (int i = 0; i < 22; ++i) Toto_Platz[i] = uint8_t(i + 1), Toto_Heimsiege[i] = Toto_Auswaertssiege[i] = 255;
    Toto_Satz = 0;
    const uint8_t ticks[11] = {1, 2, 4, 7, 1, 1, 1, 1, 1, 1, 3};
    std::memcpy(Toto_Schein(0) + TS::Tipps, ticks, 11);
    Toto_Einsatz_Setzen(0, 20000);
    // The pool page is dark; its panels write in white.
    auto page = [this](int h) {
        RastPort* rp = Open_Lock_RP(440, h, 16);
        m_pictures.push_back(rp);
        Bar(rp, 0, 0, 440, h, 0);
        if (Helv08) Set_Font(rp, Helv08, 17, 1);
        return rp;
    };
    RastPort* info = page(320);
    Toto_Spiel_Info(info, 0, 0, 10);
    // Each side within its 160-pixel panel, its lines on the page's bars; the tips' column between
    // the panels stays clear.
    EXPECT_GT(drawn(info, 0, 10, 160, 265, 0), 0) << "the home side";
    EXPECT_GT(drawn(info, 280, 10, 160, 265, 0), 0) << "the away side";
    EXPECT_GT(drawn(info, 400, 10 + 122, 40, 130, 0), 0) << "the away values at the panel's right";
    EXPECT_EQ(drawn(info, 161, 10, 118, 265, 0), 0) << "nothing over the tips";
    EXPECT_EQ(drawn(info, 0, 10 + 255, 440, 20, 0), 0) << "nothing below the last bar";
    Toto_Spiel_Info(info, 11, 0, 10);  // no such match: nothing, no fault
    // The whole page prints the selected match where hovering a row puts it.
    RastPort* hovered = page(400);
    RastPort* whole = page(400);
    Toto_Spiel_Info(hovered, 0, 0, 0);
    Toto_Ergebnis_Zeigen(whole, 0);
    int differ = 0;
    for (int y = 0; y < 265; ++y)
        for (int x = 0; x < 440; ++x) differ += pixel(hovered, x, y) != pixel(whole, x, y);
    EXPECT_EQ(differ, 0) << "the match panels of the page and of the hover";
    RastPort* odds = page(400);
    Toto_Quoten_Zeigen(odds);
    EXPECT_GT(drawn(odds, 0, 326, 440, 70, 0), 0);
    EXPECT_EQ(drawn(odds, 0, 0, 440, 320, 0), 0) << "only the odds' rows";
    // The settled ticket: outcomes, ticks and winnings below the odds.
    std::memset(Toto_Ausgang(), 0, 11);
    Toto_Schein(0)[TS::Richtige] = 9;
    RastPort* result = page(400);
    Toto_Auswertung = 1;
    Toto_Ergebnis_Zeigen(result, -1);
    Toto_Auswertung = 0;
    EXPECT_GT(drawn(result, 0, 266, 440, 60, 0), 0) << "stake and odds";
    EXPECT_GT(drawn(result, 0, 330, 440, 70, 0), 0) << "outcomes, ticket, correct and winnings";
    keep(info, "toto_spiel");
    keep(result, "toto_ergebnis");
}

// The competitions screen's list: the cup's first page of pairs, a round not drawn yet as one
// line, and a group's pairings with its table.
TEST_F(Screens, TheCompetitionsListShowsItsPairsOrOneLine) {
    WB_Art = UI_CUP;
    Wettbewerb_Reiter_Wechseln(POKAL, -1, 0);
    RastPort* pairs = list();
    Wettbewerb_Paarungen_Zeigen(pairs, 4);
    for (int p = 0; p < 8; ++p) EXPECT_GT(drawn(pairs, 0, 4 + 27 * p, 440, 12, 0xFFFF), 0) << "pair " << p;
    EXPECT_EQ(drawn(pairs, 0, 4 + 27 * 8, 440, 60, 0xFFFF), 0) << "eight pairs a page";
    Wettbewerb_Runde_Blaettern(1);
    RastPort* later = list();
    Wettbewerb_Paarungen_Zeigen(later, 4);
    EXPECT_GT(drawn(later, 0, 4, 440, 12, 0xFFFF), 0);
    EXPECT_EQ(drawn(later, 0, 20, 440, 280, 0xFFFF), 0) << "one line for pairs not known";
    keep(pairs, "wettbewerb_paare");
}

// League names: the regional leagues add their group letter, foreign leagues name the country
// (after the league's own name while the match presentation asks for it).
TEST_F(Screens, LeagueNamesCarryTheGroupLetterOrTheCountry) {
    auto name = [](int league) {
        char text[256] = "";
        return std::string(Get_Liga_Name(text, league));
    };
    std::string group = Text(924);
    ASSERT_FALSE(group.empty());
    group.back() = 'A';
    EXPECT_EQ(name(2), std::string(Liga_Name[2]) + group);
    group.back() = 'B';
    EXPECT_EQ(name(3), std::string(Liga_Name[3]) + group);
    EXPECT_EQ(name(0), Liga_Name[0]);
    EXPECT_EQ(name(6), Team_Name_Text(357 + 2));
    Liga_Namen_Zeigen = 1;
    EXPECT_EQ(name(6), std::string(Liga_Name[6]) + " " + Team_Name_Text(357 + 2));
    EXPECT_EQ(name(6 | 0x80), Team_Name_Text(357 + 2)) << "the country alone";
    Liga_Namen_Zeigen = 0;
    char text[256] = "Tabelle ";
    EXPECT_EQ(std::string(Get_Liga_Name(text, 0)), std::string("Tabelle ") + Liga_Name[0]) << "appends";
}

// Away matches only: the form shows uppercase letters only.
TEST_F(Screens, AnAwayTableShowsUppercaseFormLetters) {
    play(6);
    Tabelle_Berechnen(0, 0, 6, 6, 1);
    int letters = 0;
    for (int r = 0; r < 18; ++r) {
        char form[9];
        Form_Text(form, r, 6);
        for (char c : std::string(form)) {
            EXPECT_TRUE(c == '-' || c == 'N' || c == 'U' || c == 'S') << form;
            letters += c != '-';
        }
    }
    EXPECT_GT(letters, 0);
}

// The fixture screen: a matchday's pairs stepping round the season, a club's matches in pages
// with the dates of the unplayed ones, the postponed matches with their new dates, the
// forecast, a pairing picked by two clicks and the first leg beside a second-half match.
class Fixtures : public Screens {
protected:
    static constexpr uint8_t kMatchdays[7] = {1, 0, 0, 0, 0, 1, 0};
    static std::string line(int r, int which) {
        char a[400], b[400];
        Paarungen_Zeile_Texte(r, a, b);
        return which ? b : a;
    }
};

TEST_F(Fixtures, AMatchdaysPairsStepRoundTheSeason) {
    play(3);
    Paarungen_Start(kMatchdays, 0);
    EXPECT_EQ(Paarungen.spieltag, 3) << "the league's coming matchday";
    ASSERT_EQ(Paarungen_Zeilen(), 9);
    Paarungen.spieltag = 2;
    Paarungen_Sammeln();
    for (int r = 0; r < 9; ++r) EXPECT_EQ(Paarungen.zeilen[r].ergebnis, Liga_Ergebnisse[0][20 + r]) << r;
    const uint8_t b = Liga_Ergebnisse[0][20];
    EXPECT_NE(line(0, 0).find(std::to_string(b >> 4) + ":" + std::to_string(b & 15)), std::string::npos) << line(0, 0);
    for (int step : {1, 0, 33}) {
        Paarungen_Blaettern(1);
        EXPECT_EQ(Paarungen.spieltag, step);
    }
    Paarungen_Blaettern(2);
    EXPECT_EQ(Paarungen.spieltag, 0) << "forward from the last comes the first";
    // Another league resets the choice.
    Paarungen.spieltag = 5;
    Paarungen_Optionen(kMatchdays, 1);
    EXPECT_EQ(Paarungen.spieltag, Liga_Spieltag[1]);
    EXPECT_EQ(Paarungen.verein, Kein_Paarungs_Verein);
}

TEST_F(Fixtures, TheScrollBallChoosesTheMatchdayAndFollowsTheArrows) {
    play(3);
    Paarungen_Start(kMatchdays, 0);
    EXPECT_EQ(Paarungen_Rollen_Pruefen(), 0) << "the first call sets the ball up";
    ASSERT_NE(Paarungen_Regler.work, nullptr);
    EXPECT_EQ(Paarungen_Regler.y_value, 3);
    EXPECT_EQ(Paarungen_Regler.y_max, 33) << "one value per matchday";
    EXPECT_EQ(Paarungen_Rollen_Pruefen(), 0) << "nothing moved";
    // The ball moved to matchday 11: its pairs are gathered.
    Paarungen_Regler.y_value = 10;
    EXPECT_EQ(Paarungen_Rollen_Pruefen(), 1);
    EXPECT_EQ(Paarungen.spieltag, 10);
    EXPECT_EQ(Paarungen.zeilen[0].spieltag, 10);
    // The arrows step the matchday; the ball follows and changes nothing itself.
    Paarungen_Blaettern(2);
    EXPECT_EQ(Paarungen_Rollen_Pruefen(), 0);
    EXPECT_EQ(Paarungen.spieltag, 11);
    EXPECT_EQ(Paarungen_Regler.y_value, 11);
    // A club's list has no ball to follow.
    const uint8_t club_mode[7] = {0, 1, 0, 0, 0, 1, 0};
    Paarungen_Start(club_mode, 0);
    EXPECT_EQ(Paarungen_Klick(0), 1);
    Paarungen_Sammeln();
    Paarungen_Regler.y_value = 20;
    EXPECT_EQ(Paarungen_Rollen_Pruefen(), 0);
    Paarungen_Liste_Freigeben();
    EXPECT_EQ(Paarungen_Regler.work, nullptr);
}

TEST_F(Fixtures, AClubsMatchesComeInPagesOfTenWithTheirDates) {
    play(3);
    const uint8_t club_mode[7] = {0, 1, 0, 0, 0, 1, 0};
    Paarungen_Start(club_mode, 0);
    ASSERT_EQ(Paarungen_Zeilen(), 9) << "without a club the matchday";
    const uint16_t club = Paarungen.zeilen[0].heim;
    EXPECT_EQ(Paarungen_Klick(0), 1);
    Paarungen_Sammeln();
    ASSERT_EQ(Paarungen_Zeilen(), 10);
    for (int r = 0; r < 10; ++r) {
        EXPECT_TRUE(Paarungen.zeilen[r].heim == club || Paarungen.zeilen[r].gast == club);
        EXPECT_EQ(Paarungen.zeilen[r].spieltag, r);
    }
    // The fourth match is not played yet: its matchday number and its date.
    char date[80];
    Termin_Text(date, nullptr, 0, 3, 0, 0, 0);
    EXPECT_NE(line(3, 1).find(" 4" + std::string(Text(935))), std::string::npos) << line(3, 1);
    EXPECT_NE(line(3, 0).find(std::string("(") + date + ")"), std::string::npos) << line(3, 0);
    for (int page : {10, 20, 30, 30}) {
        Paarungen_Blaettern(2);
        EXPECT_EQ(Paarungen.erste_zeile, page);
    }
    EXPECT_EQ(Paarungen_Zeilen(), 4) << "34 matches: the last page holds four";
    Paarungen.erste_zeile = 0;
    Paarungen_Blaettern(1);
    EXPECT_EQ(Paarungen.erste_zeile, 30) << "back from the first page to row 50, moved back to the last";
}

TEST_F(Fixtures, PostponedMatchesShowTheirNewDate) {
    play(3);
    Liga_Ergebnisse[0][10 + 2] = 0xCD;
    std::memset(Verschobene_Spiele, 0, sizeof Verschobene_Spiele);
    Verschobene_Spiele[4][0] = 40;
    Verschobene_Spiele[4][2] = 1, Verschobene_Spiele[4][3] = 0, Verschobene_Spiele[4][4] = 2;
    const uint8_t postponed[7] = {0, 0, 0, 0, 1, 1, 0};
    Paarungen_Start(postponed, 0);
    ASSERT_EQ(Paarungen_Zeilen(), 1);
    EXPECT_EQ(Paarungen.zeilen[0].spieltag, 1);
    EXPECT_EQ(Paarungen.zeilen[0].spiel, 2);
    char date[80] = "";
    Date_Text(Saison_Starttag + 40, date, 1);
    EXPECT_NE(line(0, 0).find(date), std::string::npos) << line(0, 0);
}

TEST_F(Fixtures, TheForecastFillsOnlyUnplayedMatches) {
    play(3);
    const uint8_t forecast[7] = {1, 0, 1, 0, 0, 1, 0};
    Paarungen_Start(forecast, 0);
    for (int r = 0; r < 9; ++r) EXPECT_NE(Paarungen.zeilen[r].ergebnis, 0xCC) << r;
    EXPECT_EQ(Liga_Ergebnisse[0][30], 0xCC) << "the league keeps its bytes";
    Paarungen.spieltag = 1;
    Paarungen_Sammeln();
    for (int r = 0; r < 9; ++r) EXPECT_EQ(Paarungen.zeilen[r].ergebnis, Liga_Ergebnisse[0][10 + r]) << r;
}

TEST_F(Fixtures, WeatherModeShowsTheRunningMatchsStadiumWeatherSymbolAndTemperature) {
    play(3);
    std::memset(Spiel_Status[0], 0, sizeof Spiel_Status[0]);
    Spiel_Status_Anzahl = 1;
    Spiel_Status[0][SS::Wettbewerb] = 0;
    for (int i = 0; i < 9; ++i) Spiel_Status[0][SS::Wetter + i] = uint8_t(i % 7);
    Spiel_Status[0][SS::Temperatur + 0] = 12;
    Spiel_Status[0][SS::Temperatur + 1] = 255;
    Spiel_Status[0][SS::Temperatur + 2] = uint8_t(-4);
    const uint8_t weather[7] = {1, 0, 0, 0, 0, 0, 1};
    Paarungen_Start(weather, 0);
    ASSERT_EQ(Paarungen_Zeilen(), 9);
    ASSERT_EQ(Paarungen.live_status, 0) << "the day's state plays the coming matchday";
    EXPECT_NE(line(0, 1).find("12 Grad"), std::string::npos) << line(0, 1);
    EXPECT_NE(line(1, 1).find("6 Grad"), std::string::npos) << "255 shows 6: " << line(1, 1);
    EXPECT_NE(line(2, 1).find("-4 Grad"), std::string::npos) << line(2, 1);
    EXPECT_NE(line(0, 1).find(" ("), std::string::npos) << "stadium and its kind: " << line(0, 1);
    RastPort* symbols = Load_Gfx(23);
    ASSERT_NE(symbols, nullptr);
    RastPort* picture = list();
    Paarungen_Drucken(picture, 4, symbols);
    // Each row's weather kind stands in the crests' place: most of its opaque pixels show.
    for (int r = 0; r < 3; ++r) {
        int opaque = 0, shown = 0;
        for (int j = 0; j < 26; ++j)
            for (int i = 0; i < 64; ++i) {
                const uint16_t c = pixel(symbols, i, 26 * r + j);
                if (c == 0) continue;
                ++opaque;
                shown += pixel(picture, 150 + i, 4 + 27 * r + j) == c;
            }
        EXPECT_GT(opaque, 0) << r;
        EXPECT_GT(shown * 2, opaque) << "row " << r;
    }
    keep(picture, "paarungen_wetter");
    Free_RP(symbols);
    Spiel_Status_Anzahl = 0;
}

TEST_F(Fixtures, TwoClicksPickAPairingAndTheSecondHalfShowsTheFirstLeg) {
    play(20);
    const uint8_t search[7] = {0, 0, 0, 1, 0, 1, 0};
    Paarungen_Start(search, 0);
    Paarungen.spieltag = 0;
    Paarungen_Sammeln();
    const uint16_t host = Paarungen.zeilen[0].heim, guest = Paarungen.zeilen[1].gast;
    EXPECT_EQ(Paarungen_Klick(0), 1);
    EXPECT_EQ(Paarungen_Klick(3), 1);
    EXPECT_EQ(Paarungen.verein, host);
    EXPECT_EQ(Paarungen.zweiter, guest);
    uint16_t pairs[20];
    Paarungen_Holen(pairs, Paarungen.spieltag + 1, 17, Liga_Plan(0), 0);
    bool found = false;
    for (int i = 0; i < 9; ++i) found |= pairs[2 * i] == host && pairs[2 * i + 1] == guest;
    EXPECT_TRUE(found) << "the matchday of " << host << " at home against " << guest;
    // Matchday 18 turns the first one round: its rows show matchday 1's results away first.
    Paarungen_Start(kMatchdays, 0);
    Paarungen.spieltag = 17;
    Paarungen_Sammeln();
    const uint8_t leg = Liga_Ergebnisse[0][Paarungen.zeilen[0].spiel];
    const std::string expected = std::to_string(leg & 15) + ":" + std::to_string(leg >> 4) + Text(936);
    EXPECT_NE(line(0, 1).find(expected), std::string::npos) << line(0, 1);
    RastPort* picture = list();
    Paarungen_Drucken(picture, 4, nullptr);
    for (int r = 0; r < 9; ++r) EXPECT_GT(drawn(picture, 0, 4 + 27 * r, 440, 24, 0xFFFF), 0) << r;
    EXPECT_EQ(Get_Table_Row_Id(1), Paarungen.zeilen[0].gast);
    keep(picture, "paarungen");
}

}  // namespace
