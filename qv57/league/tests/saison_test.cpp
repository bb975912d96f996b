// A new game from a scripted start menu, the news ring and its files, the save slots, and the
// season loop run through its days with stand-in turns.
#include "league/saison.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/draw.h"
#include "datakit/qv57/gfx_art.h"
#include "datakit/qv57/kit2_art.h"
#include "platform/tests/support/skript_seams.h"
#include "full_disk.h"
#include "host/headless.h"
#include "host/window.h"
#include "league/aufrufe.h"
#include "league/basisdaten.h"
#include "league/neues_spiel.h"
#include "league/news.h"
#include "league/slots.h"
#include "league/spieldaten.h"
#include "league/spielstand.h"
#include "league/welt.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/kit/crests.h"
#include "platform/system/common.h"
#include "platform/system/memory.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "world_fixture.h"

namespace {

class Season : public leaguetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        for (int n = 0; n < 3; ++n) std::filesystem::create_directories(slot(n));
        Aktueller_Slot = 0;
        Menue_Antworten = Menue_Skript{};
        Spieltag_Protokoll.clear();
        Spielstand_Kennungen_Anzahl = 0;
        load();
    }
    std::filesystem::path slot(int n) const { return m_root / "save" / ("spiel" + std::to_string(n)); }
    /// A new game of the given managers, seasons and difficulty; clubs from the script.
    void newGame(int managers, int seasons, int difficulty, int mode = 1) {
        Menue_Antworten.Einstellungen[0] = int16_t(mode & 1);
        Menue_Antworten.Einstellungen[1] = int16_t(mode >> 1 & 1);
        Menue_Antworten.Einstellungen[2] = int16_t(managers - 1);
        Menue_Antworten.Einstellungen[3] = int16_t(seasons - 1);
        Menue_Antworten.Einstellungen[4] = int16_t(difficulty);
        ASSERT_FALSE(Neues_Spiel_Fragen());
        // The match days play without the scene view, whose scenes belong to the match engine.
        Einstellungen[40] = 1;
    }
};

// A headless screen with the question box's panel and the fonts, and a player who answers every
// question the game asks with Enter and counts them.
class Questions {
public:
    explicit Questions(const std::filesystem::path& root) {
        m_session = std::make_unique<host::headless::Session>(host::AppConfig{"qv57", host::CodePage::Dos437});
        if (!Open_Main_Window(nullptr, 1, Arg_Table)) return;
        host::Message m;
        while (host::peekMessage(m, host::PeekMode::NoRemove)) Pump_Messages();
        if (!Screen_Open(640, 480, 16) || !Init_Screen_RP() || !Init_RP_Mem(100)) return;
        std::vector<datakit::qv57::Picture565> pictures(Gfx_Picture_Count, datakit::qv57::Picture565(2, 2, 0x1234));
        const auto& e = Gfx_Build_List()[514];
        datakit::qv57::Picture565 panel(e.w, e.h);
        datakit::qv57::drawGfxPicture(panel, 514, 0, 0, e.w, e.h);
        pictures[514] = std::move(panel);
        if (!datakit::writeFile(root / "grafik" / "gfx.bin", datakit::qv57::gfxBinFile(pictures))) return;
        for (const auto& step : datakit::generatorSteps("qv57"))
            if (step.name == "fonts_and_pointers" && !step.run(root)) return;
        Open_Gfx();
        Load_Fonts();
        m_ok = true;
        m_player = std::thread([this] { answer(); });
    }
    ~Questions() {
        m_done = true;
        if (m_player.joinable()) m_player.join();
        if (!m_ok) return;
        Free_Fonts();
        Close_Gfx();
        Free_Screen_RP();
        DD_Release();
        Free_RP_Mem();
        Close_Main_Window();
    }
    bool ok() const { return m_ok; }
    int asked() const { return m_asked; }

private:
    // A point inside the box, black on the empty screen.
    static bool box_shown() { return qv57test_pixel(320, 180) != 0; }
    static uint16_t qv57test_pixel(int x, int y) {
        const uint8_t* p = Back_RP->bitmap->plane + y * Back_RP->bitmap->row_bytes + 2 * x;
        return uint16_t(p[0] | p[1] << 8);
    }
    void answer() {
        for (;;) {
            while (!m_done && !box_shown()) std::this_thread::yield();
            if (m_done) return;
            ++m_asked;
            // Three polls after the box came up: the keys waiting before it are gone.
            for (int i = 0; i < 3 && !m_done; ++i) {
                Pointer.buttons = -7;
                while (!m_done && Pointer.buttons.load() == -7) std::this_thread::yield();
            }
            Pending_Key = 13;
            while (!m_done && Pending_Key.load() == 13) std::this_thread::yield();
            // The answered box goes within a few polls; one still up after many is the next
            // question, come before this thread saw the screen clear.
            Pointer.buttons = -7;
            for (int polls = 0; !m_done && box_shown() && polls < 50; std::this_thread::yield())
                if (Pointer.buttons.load() != -7) ++polls, Pointer.buttons = -7;
        }
    }
    std::unique_ptr<host::headless::Session> m_session;
    std::thread m_player;
    std::atomic<bool> m_done{false};
    std::atomic<int> m_asked{0};
    bool m_ok = false;
};

// Local derbies and the stadiums' original sizes are the club game's questions: answered yes,
// a 76,000-place stadium fills its sections to their limits.
TEST_F(Season, TheDerbyAndStadiumQuestionsComeOnlyInTheClubGame) {
    constexpr uint16_t big = 3;
    for (auto [mode, questions] : {std::pair{1, 2}, {2, 0}, {3, 2}}) {
        SCOPED_TRACE(mode);
        load();
        // The new game's draw announcements are no questions.
        Einstellungen[78] = Einstellungen[87] = 1;
        // The draws are presented without their pauses: the questions are what is watched here.
        for (int row = 0; row < 20; ++row) Einstellungen[9 * row + 8] = 0;
        Verein_Basiswert[big] = 76000;
        Lokalderby_An = 0;
        std::memset(Verein_Stadion[big] + 90, 0, 8);
        int asked = 0;
        {
            Questions box(m_root);
            ASSERT_TRUE(box.ok());
            newGame(1, 2, 4, mode);
            asked = box.asked();
        }
        EXPECT_EQ(asked, questions);
        EXPECT_EQ(Lokalderby_An, questions ? 1 : 0);
        const std::vector<uint8_t> sections(Verein_Stadion[big] + 90, Verein_Stadion[big] + 98);
        if (questions)
            EXPECT_EQ(sections, (std::vector<uint8_t>{8, 12, 8, 10, 8, 12, 8, 10}));
        else
            EXPECT_NE(sections, (std::vector<uint8_t>{8, 12, 8, 10, 8, 12, 8, 10}));
    }
}

// A taken offer: boards fill places 13, 12, ... under one group number, the shirt and TV their
// own place; the offer is spent.
TEST_F(Season, ATakenSponsorOfferBecomesTheContract) {
    struct Case {
        int kind, offer, boards;
        std::vector<int> places;
    };
    const Case cases[] = {{0, 4, 3, {13, 12, 11}}, {0, 9, 1, {13}}, {1, 2, 1, {14}}, {2, 0, 1, {15}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind * 10 + c.offer);
        std::memset(Manager_Daten[1] + 2316, 0, 360 + 16 * 24);
        uint8_t* o = Manager_Daten[1] + 2316 + 120 * c.kind + 12 * c.offer;
        const int32_t value = 45000;
        std::memcpy(o, &value, 4);
        o[4] = uint8_t(c.boards), o[5] = 24, o[6] = 12, o[7] = uint8_t(c.offer), o[8] = 61;
        Werbe_Zaehler = 7;
        Sponsor_Angebot_Annehmen(1, c.kind, c.offer, 19);
        for (int p = 0; p < 16; ++p) {
            const uint8_t* place = Manager_Daten[1] + MD::Vertraege + 24 * p;
            int32_t got;
            std::memcpy(&got, place, 4);
            const bool taken = std::find(c.places.begin(), c.places.end(), p) != c.places.end();
            EXPECT_EQ(got, taken ? value : 0) << "place " << p;
            if (!taken) continue;
            EXPECT_EQ(place[4], c.kind == 0 ? 7 : 1) << "the board group";
            EXPECT_EQ(place[5], 19) << "the duration";
            EXPECT_EQ(place[7], c.offer);
            EXPECT_EQ(place[8], 61);
        }
        EXPECT_EQ(Werbe_Zaehler, c.kind == 0 ? 8 : 7);
        EXPECT_EQ(o[0] | o[1] | o[2] | o[3], 0) << "the offer is spent";
    }
}

TEST_F(Season, ANewGameSetsUpEveryManager) {
    Menue_Antworten.Verein[0] = 5;
    Menue_Antworten.Verein[1] = 40;
    Menue_Antworten.Liga[1] = 3;  // the chosen league: 2, the club's own
    newGame(2, 3, 4);
    EXPECT_EQ(Anzahl_Manager, 2);
    EXPECT_EQ(Spieljahre_Rest, 3);
    EXPECT_EQ(Einstellungs_Kennung, 3 * 4 + 3 + 4 * 64);
    EXPECT_EQ(Aktueller_Manager, 4);
    for (int m = 0; m < 2; ++m) {
        // The start money and the season tickets sold for the first season.
        const uint16_t club = Manager_Verein(m);
        const int32_t tickets = Verein_Dauerkarten[club] * Verein_Dauerkartenpreis[club];
        EXPECT_GT(tickets, 0);
        EXPECT_EQ(Manager_I32(m, MD::Kontostand), 3000000 - 200000 * 4 + tickets);
        EXPECT_EQ(Manager_I32(m, 824), 3000000 - 200000 * 4);
        for (const auto& club : Manager_Verein_Info[m])
            for (uint8_t b : club) ASSERT_EQ(b, 0xFF);
        // The new-game set-up makes sponsor offers, which bring their own news.
        int greetings = 0;
        for (int i = 0; i < News_Anzahl; ++i) {
            if (!((News_Empfaenger(i) >> m) & 1)) continue;
            uint8_t kind;
            int32_t length, value;
            char* text = News_Datei_Lesen(i, &kind, &length, &value);
            const bool offers = text && std::string(text, size_t(length)).find("Neue Angebote!") != std::string::npos;
            if (text) Mem_Free(text, length);
            greetings += !offers;
        }
        EXPECT_EQ(greetings, 3 + 1) << "manager " << m << ": the greetings and the season tickets";
        EXPECT_EQ(Manager_Daten[m][553], 15);
    }
    EXPECT_EQ(Manager_I32(0, MD::Kreditrahmen), 400000);
    EXPECT_EQ(Manager_I32(1, MD::Kreditrahmen), 400000 - 100000 * 2);
    EXPECT_EQ(News_Empfaenger(Start_News_Eintraege[0]), 0x80000003u);
    EXPECT_EQ(Manager_Verein(0), 11) << "a first-league club takes number m + 11 for a long game";
    EXPECT_EQ(Manager_Verein(1), 40);
    EXPECT_EQ(Neuzugaenge[3], 0x0FFF);
    EXPECT_EQ(Zufall_Startwert, Lcg_State);
    // The greeting texts lie in the slot's news files with their headings.
    uint8_t kind = 9;
    int32_t length = 0, value = 0;
    char* text = News_Datei_Lesen(Start_News_Eintraege[1], &kind, &length, &value);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(text).substr(0, 14), "Er war dabei!\x01");
    EXPECT_EQ(kind, 0);
    Mem_Free(text, 0);
}

TEST_F(Season, DifficultyZeroAndAddingAManager) {
    newGame(1, 2, 0);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 50000000);
    Manager_I32_Setzen(0, MD::Kontostand, 1234567);
    Schwierigkeit = 3;
    Menue_Antworten.Einstellungen[4] = 3;
    Menue_Antworten.Einstellungen[2] = 1;
    Menue_Antworten.Verein[1] = 30;
    ASSERT_FALSE(Neues_Spiel_Einstellungen(1));
    EXPECT_EQ(Anzahl_Manager, 2);
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 1234567) << "the first manager keeps his record";
    EXPECT_EQ(Manager_I32(1, MD::Kontostand), 3000000 - 600000);
    EXPECT_EQ(Spielauswahl[19], 1);
    EXPECT_EQ(Spielauswahl[18], 1);
}

TEST_F(Season, OriginalStadiumsFillTheirSections) {
    Verein_Basiswert[3] = 80000;
    Verein_Basiswert[4] = 9000;
    Stadien_Originalgroesse();
    const uint8_t full[8] = {8, 12, 8, 10, 8, 12, 8, 10};
    EXPECT_EQ(std::memcmp(Verein_Stadion[3] + 90, full, 8), 0);
    EXPECT_EQ(Verein_Stadion[3][106], 76);
    EXPECT_EQ(Verein_Stadion[4][106], 9);
    EXPECT_EQ(Verein_Stadion[4][90], 1) << "section 0 comes last in the cycle";
    EXPECT_EQ(Verein_Stadion[4][91], 2);
}

TEST_F(Season, TheNewsRingReplacesTheOldestUnkeptItem) {
    newGame(2, 2, 4);
    std::memset(News_Ring, 0, 4000);
    for (int i = 0; i < News_Anzahl; ++i) {
        Spieltag_Zaehler = uint32_t(100 + i);
        News_Hinzufuegen(i % 2, "Titel\x01Text");
    }
    News_Behalten_Setzen(0, 1);
    Spieltag_Zaehler = 900;
    const uint16_t index = News_Hinzufuegen(0, "x");
    EXPECT_EQ(index, 1) << "entry 0 is kept; entry 1 holds the oldest day";
    for (int i = 0; i < News_Anzahl; ++i) News_Behalten_Setzen(i, 1);
    EXPECT_EQ(News_Hinzufuegen(-1, "y"), 0) << "all kept: the oldest kept";
    EXPECT_EQ(News_Empfaenger(0), 0x80000003u);
    EXPECT_EQ(News_Tag(0), 900);
    EXPECT_GT(index, 0);
    // Indexes above 255 come back whole.
    std::memset(News_Ring, 0, 4000);
    for (int i = 0; i < 300; ++i) News_Hinzufuegen(0, "z");
    EXPECT_EQ(News_Hinzufuegen(0, "z"), 300);
}

TEST_F(Season, NewsTextsHeadingsAndFiles) {
    newGame(1, 2, 4);
    char text[News_Text_Groesse] = "Ein Text";
    News_Text_Voranstellen(text, "Kopf");
    EXPECT_STREQ(text, "Kopf\x01" "Ein Text");
    char* cursor = text;
    char* part = nullptr;
    News_Teil_Holen(&cursor, &part);
    EXPECT_STREQ(part, "Kopf");
    News_Teil_Holen(&cursor, &part);
    EXPECT_STREQ(part, "WAHNSINN!") << "8 characters left: stock heading 2";
    EXPECT_STREQ(cursor, "Ein Text");
    char longer[News_Text_Groesse];
    std::memset(longer, 'a', 210);
    longer[210] = 0;
    News_Text_Voranstellen(longer, "Eine zu lange Zeile");
    EXPECT_EQ(std::strlen(longer), 210u) << "the text stays in its buffer";
    EXPECT_EQ(longer[1], 1);
    // A file whose stored length is larger than the file gives nothing.
    News_Datei_Schreiben(7, "abc", 4, 2, 77);
    int32_t value = 0;
    char* t = News_Datei_Lesen(7, nullptr, nullptr, &value);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "abc");
    EXPECT_EQ(value, 77);
    Mem_Free(t, 0);
    auto bytes = datakit::readFile(slot(0) / "news7.nws");
    bytes[5] = 200;
    ASSERT_TRUE(datakit::writeFile(slot(0) / "news7.nws", bytes));
    EXPECT_EQ(News_Datei_Lesen(7, nullptr, nullptr, nullptr), nullptr);
    // A text without its closing zero is closed.
    bytes[5] = 3;
    ASSERT_TRUE(datakit::writeFile(slot(0) / "news7.nws", bytes));
    t = News_Datei_Lesen(7, nullptr, nullptr, nullptr);
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t, "abc");
    Mem_Free(t, 0);
}

TEST_F(Season, TheNationalTeamOnlyGameWritesNoNews) {
    newGame(1, 2, 4, 2);
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    const auto before = std::distance(std::filesystem::directory_iterator(slot(0)), {});
    EXPECT_EQ(News_Hinzufuegen(0, "nichts"), 0);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(slot(0)), {}), before);
}

TEST_F(Season, SlotsKeepTheirGamesAndSideFiles) {
    newGame(1, 2, 4);
    char path[300];
    EXPECT_STREQ(Spielstand_Pfad(path, "game.97"), (dos(6, "spiel0") + "\\game.97").c_str());
    char lines[4][96];
    Slot_Zeilen(1, lines);
    EXPECT_STREQ(lines[0], "@TZ0137Freier Speicherplatz Nr: 2");
    ASSERT_TRUE(Spielstand_Sichern(0, 0));
    EXPECT_EQ(std::filesystem::file_size(slot(0) / "grafinfo.sav"), 340u);
    char texts[Slot_Text_Groesse];
    int32_t picture = -1, crests[4];
    ASSERT_TRUE(Slot_Info_Lesen(Spielstand_Pfad(path, "grafinfo.sav"), &picture, texts, crests));
    EXPECT_STREQ(texts, "Leeres Kommentarfeld");
    EXPECT_EQ(crests[1], -4000);
    // Into slot 1: the side files follow, slot 1's own game stays until the save is written.
    ASSERT_TRUE(datakit::writeFile(slot(1) / "news399.nws", {1, 2, 3}));
    ASSERT_TRUE(Spielstand_Sichern(1, 0));
    EXPECT_EQ(Aktueller_Slot, 1);
    EXPECT_TRUE(std::filesystem::exists(slot(1) / "news0.nws"));
    EXPECT_TRUE(Spielstand_Belegt(1));
    EXPECT_FALSE(Spielstand_Belegt(2));
    // A slot whose folder is missing is refused and the current slot stays.
    EXPECT_FALSE(Spielstand_Sichern(7, 0));
    EXPECT_EQ(Aktueller_Slot, 1);
}

// A side file that does not fit on the disk fails the save into a new slot: the game stays in
// play with its old slot, and the new one is left empty, not holding half a game.
TEST_F(Season, ASaveWhoseSideFilesFindTheDiskFullFailsAndLeavesTheSlotEmpty) {
    newGame(1, 2, 4);
    ASSERT_TRUE(Spielstand_Sichern(0, 0));
    ASSERT_TRUE(std::filesystem::exists(slot(0) / "news0.nws"));
    fulldisk::Fill((slot(2) / "news0.nws").string());
    EXPECT_FALSE(Spielstand_Sichern(2, 0));
    fulldisk::Clear();
    EXPECT_EQ(Aktueller_Slot, 0);
    EXPECT_FALSE(Spielstand_Belegt(2));
    EXPECT_TRUE(std::filesystem::is_empty(slot(2))) << "no game.97 and no cut news files";
    EXPECT_TRUE(Spielstand_Belegt(0));
    ASSERT_TRUE(Spielstand_Sichern(2, 0)) << "with room again the save goes through";
    EXPECT_TRUE(Spielstand_Belegt(2));
}

TEST_F(Season, FolderCopiesRecurseAndSkipTheDots) {
    std::filesystem::create_directories(slot(0) / "torsch" / "a");
    ASSERT_TRUE(datakit::writeFile(slot(0) / "torsch" / "a" / "t1.all", {9, 9}));
    ASSERT_TRUE(datakit::writeFile(slot(0) / "x.dat", {1}));
    char from[300], to[300];
    Slot_Pfad(from, 0, "*.*");
    Slot_Pfad(to, 2, "");
    to[std::strlen(to) - 1] = 0;
    EXPECT_EQ(Dateien_Kopieren(from, to, 12, 0), 1);
    EXPECT_EQ(datakit::readFile(slot(2) / "torsch" / "a" / "t1.all"), (std::vector<uint8_t>{9, 9}));
    EXPECT_TRUE(std::filesystem::exists(slot(2) / "x.dat"));
}

TEST(DayWords, KindsDecodeByTheSettingsAndTheCycle) {
    const uint8_t saved157 = Einstellungen[157], saved148 = Einstellungen[148];
    const int32_t mode = Spielmodus;
    const uint16_t season = Saison_Nummer;
    Einstellungen[157] = Einstellungen[148] = 0;
    Spielmodus = 1;
    Saison_Nummer = 0;
    EXPECT_EQ(Kalender_Tag_Art(0x000F), 0x0F);
    EXPECT_EQ(Kalender_Tag_Art(0x0010), 0x10);
    EXPECT_EQ(Kalender_Tag_Art(0x4002), 0x10000);
    EXPECT_EQ(Kalender_Tag_Art(0x4004), 0x40000);
    EXPECT_EQ(Kalender_Tag_Art(0x4005), 0x80000);
    EXPECT_EQ(Kalender_Tag_Art(0x4006), 0) << "no national-team job";
    EXPECT_EQ(Kalender_Tag_Art(0x4041), 0x8040) << "friendlies with their kinds";
    EXPECT_EQ(Kalender_Tag_Art(0x1E00), 0x1000) << "season 0: the european qualification";
    Saison_Nummer = 3;
    EXPECT_EQ(Kalender_Tag_Art(0x1E00), 0x0200) << "season 3: the world championship";
    Spielmodus = 3;
    EXPECT_EQ(Kalender_Tag_Art(0x4006), 0x800000);
    Einstellungen[157] = 1;
    EXPECT_EQ(Kalender_Tag_Art(0x0010), 0) << "the foreign leagues are off";
    Einstellungen[148] = 1;
    EXPECT_EQ(Kalender_Tag_Art(0x4002), 0) << "the indoor tournaments are off";
    Einstellungen[157] = saved157, Einstellungen[148] = saved148;
    Spielmodus = mode;
    Saison_Nummer = season;
}

TEST_F(Season, RefereesWeatherAndCards) {
    newGame(1, 2, 4);
    Schiedsrichter_Ziehen(0);
    bool seen[50] = {};
    for (int i = 0; i < 49; ++i) {
        const int32_t r = Schiedsrichter_Ziehen(1);
        ASSERT_GE(r, 1);
        ASSERT_LE(r, 49);
        EXPECT_FALSE(seen[r]) << "referee " << r << " twice";
        seen[r] = true;
    }
    Spieltag_Art = 0x1;
    std::memset(Liga_Ergebnisse, 0xCC, sizeof Liga_Ergebnisse);
    // A player with a yellow card in the national cup's register: barred there, not in the league.
    const uint16_t player = Kader_Slots[Liga_Erster_Verein[0]] & 0x0FFF;
    Spieler_Status[player] |= 3u << 8;
    Spieler_Skills[player] &= 0x07FFFFFF;
    int16_t opponents[8];
    uint8_t codes[4];
    Spieltag_Vorbereiten(opponents, codes, 1);
    ASSERT_EQ(Spiel_Status_Anzahl, 1);
    for (int p = 0; p < 9; ++p) {
        EXPECT_GE(Spiel_Status[0][SS::Schiedsrichter + p], 1);
        EXPECT_LE(Spiel_Status[0][SS::Wetter + p], 7);
        const int t = int8_t(Spiel_Status[0][SS::Temperatur + p]);
        EXPECT_GE(t, 26 - 6 - 3);
        EXPECT_LE(t, 26 + 7 + 3) << "July";
        for (int q = 0; q < p; ++q) EXPECT_NE(Spiel_Status[0][SS::Schiedsrichter + p], Spiel_Status[0][SS::Schiedsrichter + q]);
    }
    EXPECT_EQ(Spieler_Status[player] >> 16 & 0x1F, 0u) << "the league register";
    EXPECT_EQ(codes[0], 0);
    // A loaded game's rebuild of the day keeps the weather and the referees it was saved with.
    uint8_t drawn[Spiel_Status_Groesse];
    std::memcpy(drawn, Spiel_Status[0], sizeof drawn);
    Spieltag_Vorbereiten(opponents, codes, 0);
    ASSERT_EQ(Spiel_Status_Anzahl, 1);
    for (const int field : {SS::Schiedsrichter, SS::Temperatur, SS::Wetter})
        for (int p = 0; p < 9; ++p)
            EXPECT_EQ(Spiel_Status[0][field + p], drawn[field + p]) << field << " " << p;
}

TEST_F(Season, ASeasonRunsThroughItsCalendarAndTurns) {
    // The club must stay in the first league: the first league's first club, the strongest,
    // whatever the draws of the tests that ran before.
    Runtime_Srand(4711);
    Lcg_State = 4711;
    newGame(1, 2, 4, 0);
    Saison_Schleife(0);
    // Day 0 is a calendar day: the first turn comes on it.
    ASSERT_FALSE(Menue_Antworten.Protokoll.empty());
    EXPECT_EQ(Saison_Nummer, 2) << "the game ends at the second season turn";
    EXPECT_EQ(Spieltag_Zaehler, 728u) << "1 July 2000";
    int league_days[9] = {};
    for (const auto& day : Spieltag_Protokoll) {
        if (day.tag >= 362) continue;
        for (int s = 0; s < day.anzahl; ++s)
            if (day.arten[s] == 0) ++league_days[day.ligen[s]];
    }
    for (int l = 0; l < 9; ++l) EXPECT_EQ(league_days[l], l < 5 ? 34 : 22) << "league " << l;
    int turns = 0, playing = 0;
    for (const auto& line : Menue_Antworten.Protokoll)
        if (line.rfind("Manager_Zug 0", 0) == 0) {
            ++turns;
            playing += line.find(" 0 day") != std::string::npos;
        }
    EXPECT_GE(playing, 34 * 2) << "a turn on every league-0 day of both seasons";
    EXPECT_GT(turns, playing);
    EXPECT_GE(Spielstand_Kennungen_Anzahl, 6) << "byte 97 = 3: a save every third month";
    EXPECT_TRUE(Spielstand_Belegt(0));
    Date_Text(Spieltag_Zaehler, nullptr, 0);
    EXPECT_EQ(Liga_Spieltag[0], 0) << "the season turn reset the leagues";
}

TEST_F(Season, TheGameEndsFromTheTurnScreenAndTheSameSeedsGiveTheSameDays) {
    auto run = [this] {
        // Loading the base data draws from the run-time generator too: the seeds come first.
        Runtime_Srand(7);
        Lcg_State = 99;
        Basisdaten_Laden();
        Menue_Antworten = Menue_Skript{};
        Menue_Antworten.Verein[0] = 5;
        Menue_Antworten.Ende_Nach_Zuegen = 40;
        Spieltag_Protokoll.clear();
        Spielstand_Kennungen_Anzahl = 0;
        newGame(1, 5, 4);
        Saison_Schleife(0);
        std::string dump;
        for (const auto& d : Spieltag_Protokoll) {
            dump += std::to_string(d.tag) + ":";
            for (int s = 0; s < d.anzahl; ++s) dump += std::to_string(d.arten[s]) + "/" + std::to_string(d.ligen[s]) + " ";
            dump += "\n";
        }
        return dump + std::to_string(Spieltag_Zaehler) + " " + std::to_string(Lcg_State);
    };
    const std::string first = run();
    EXPECT_EQ(Menue_Antworten.Zuege, 40);
    EXPECT_EQ(first, run());
}

// A program start followed by a new game from the same seeds gives the same world, whatever a
// game played before it in the same process left behind (its market interest level).
TEST_F(Season, ANewGameFromTheSameSeedsAfterAPlayedGameSavesTheSameBytes) {
    const auto start = [this](const char* folder) {
        Runtime_Srand(7);
        Lcg_State = 99;
        Basisdaten_Laden();
        Menue_Antworten = Menue_Skript{};
        Menue_Antworten.Verein[0] = 5;
        Spielstand_Kennungen_Anzahl = 0;
        newGame(1, 2, 4);
        std::filesystem::create_directories(m_root / "save" / folder);
        EXPECT_TRUE(Spielstand_Speichern((dos(6, folder) + "\\game.97").c_str()));
        return datakit::readFile(m_root / "save" / folder / "game.97");
    };
    const std::vector<uint8_t> first = start("erstes");
    // The first game played through both its seasons; its months moved the interest level.
    Saison_Schleife(0);
    ASSERT_EQ(Saison_Nummer, 2);
    const std::vector<uint8_t> second = start("zweites");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == second) << "the saves differ";
}

TEST_F(Season, TheSeasonTurnAgesAndShiftsTheHistory) {
    newGame(1, 2, 4);
    const uint16_t p = Kader_Slots[3000] & 0x0FFF;
    Kader_Slots[3000] = 2000;
    Spieler_Status[2000] = (5u << 21) | (0x7FFu << 2) | 3u | (0x1Fu << 26);
    Spieltag_Zaehler = 400;
    Saison_Neu();
    EXPECT_EQ(Spieler_Status[2000] >> 21 & 0x1F, 6u) << "a pool player ages by one";
    EXPECT_EQ(Spieler_Status[2000] & 0x1FFC, 0x1FFCu & (0xFFu << 13)) << "the season's counters are gone";
    EXPECT_EQ(Spieler_Status[2000] & 3, 3u);
    EXPECT_EQ(Liga_Ergebnisse[4][100], 0xCC);
    Kader_Slots[3000] = p;
    Saison_Nummer = 48;
    for (int i = 0; i < 21; ++i) Manager_Daten[0][MR::Serien + i] = uint8_t(i + 1);
    Liga_Sieger[2][1] = 77;
    for (int i = 0; i < 21; ++i) EXPECT_EQ(Manager_Daten[0][MR::Serien + i], i + 1) << "personal best " << i;
    Manager_Daten[0][MD::Historie + 3] = 9;
    Historie_Schieben();
    EXPECT_EQ(Liga_Sieger[2][0], 77);
    EXPECT_EQ(Liga_Sieger[2][47], -1);
    EXPECT_EQ(Manager_Daten[0][MD::Historie], 9);
    EXPECT_EQ(Manager_U16(0, MD::Volle_Saisons), 1);
    Titel_Eintragen(Manager_Verein(0), 1);
    EXPECT_EQ(Liga_Sieger[1][46], Manager_Verein(0));
    EXPECT_EQ(Manager_U16(0, MD::Titel + 2), 1);
}

TEST_F(Season, TheSlotListDrawsItsRowsAndScrolls) {
    ASSERT_TRUE(datakit::writeFile(file("wappen", "wappen.img"), datakit::qv57::wappenImg()));
    newGame(1, 2, 4);
    ASSERT_TRUE(Spielstand_Sichern(0, 0));
    Colour_Table[25] = 0x1111, Colour_Table[26] = 0x2222, Colour_Table[27] = 0x3333;
    RastPort* panel = Open_Lock_RP(440, 340, 16);
    ASSERT_NE(panel, nullptr);
    Slot_Liste_Oeffnen(nullptr, panel);
    EXPECT_EQ(Cache_Gueltig, 1);
    auto pixel = [panel](int x, int y) {
        const uint8_t* p = panel->bitmap->plane + y * panel->bitmap->row_bytes + 2 * x;
        return uint16_t(p[0] | p[1] << 8);
    };
    EXPECT_EQ(pixel(300, 2), 0x3333) << "the title band";
    EXPECT_EQ(pixel(100, 21), 0x2222) << "the first text band";
    // Manager 0's crest at (216, 20), 56 x 56; the other three crest places stay empty.
    int32_t flag = 0;
    const int32_t crest = Get_Wappen_Nr(Manager_Verein(0), &flag);
    ASSERT_EQ(flag, 0);
    RastPort* alone = Open_Lock_RP(56, 56, 16);
    Bar(alone, 0, 0, 56, 56, 0x1111);
    Draw_Wappen_Nr(crest, alone, 0, 0);
    int differing = 0;
    for (int y = 0; y < 56; ++y)
        for (int x = 0; x < 56; ++x) {
            const uint8_t* a = alone->bitmap->plane + y * alone->bitmap->row_bytes + 2 * x;
            EXPECT_EQ(pixel(216 + x, 20 + y), uint16_t(a[0] | a[1] << 8)) << x << "," << y;
            differing += pixel(216 + x, 20 + y) != 0x1111;
            if (HasFailure()) break;
        }
    EXPECT_GT(differing, 500) << "a crest, not the empty field";
    EXPECT_EQ(pixel(300, 30), 0x1111) << "the second crest place";
    Free_RP(alone);
    // Faded in over a screen, the panel ends there whole.
    RastPort* screen = Open_Lock_RP(640, 480, 16);
    Bar(screen, 0, 0, 640, 480, 0x7BEF);
    Slot_Liste_Oeffnen(screen, panel);
    for (int y : {0, 21, 200, 339})
        for (int x : {0, 100, 300, 439}) EXPECT_EQ(Get_Pixel(screen, 100 + x, 60 + y), pixel(x, y)) << x << "," << y;
    EXPECT_EQ(Get_Pixel(screen, 99, 60), 0x7BEF);
    Free_RP(screen);
    Get_Tabelle_SaveLoad(3);
    EXPECT_EQ(Erster_Slot_Sichtbar, 3);
    Get_Tabelle_SaveLoad(-1);
    EXPECT_EQ(Erster_Slot_Sichtbar, 3);
    Spielstand_Liste_Freigeben();
    EXPECT_EQ(Erster_Slot_Sichtbar, 0);
    EXPECT_EQ(Cache_Gueltig, 0);
    Free_RP(panel);
}

TEST_F(Season, IndoorDaysHoldTheCalendarAndNationalDaysSwapTheRecords) {
    Menue_Antworten.Verein[0] = 5;
    newGame(1, 1, 4, 3);
    Einstellungen[50] = 1;  // every calendar day stops for the turns
    Menue_Antworten.Ende_Nach_Zuegen = 0;
    Saison_Schleife(0);
    std::map<uint32_t, int> turns_on;
    for (const auto& line : Menue_Antworten.Protokoll)
        if (line.rfind("Manager_Zug", 0) == 0) ++turns_on[uint32_t(std::stoul(line.substr(line.rfind(' ') + 1)))];
    // Season days 154 and 155 are indoor days one after the other, 161 and 162 too.
    EXPECT_EQ(turns_on[0], 1) << "day 0 is a calendar day";
    EXPECT_EQ(turns_on[154], 3);
    EXPECT_EQ(turns_on[155], 2);
    EXPECT_EQ(turns_on[21], 1) << "a league day";
    EXPECT_EQ(turns_on.count(361), 0u) << "30 June is an ordinary day";
    EXPECT_EQ(turns_on[362], 1) << "the season-end turn on 1 July";
}

TEST_F(Season, ANationalTeamDayStartsThePhase) {
    Menue_Antworten.Verein[0] = 5;
    newGame(1, 2, 4, 3);
    const uint16_t club = Manager_Verein(0);
    Saison_Tag = 25;  // european qualification and world qualification bits: season 0 keeps the first
    Saison_Nummer = 0;
    EXPECT_EQ(Was_Der(0), 0);
    EXPECT_EQ(Nationalteam_Phase, 1);
    EXPECT_EQ(Manager_Verein(0), Kein_Verein);
    EXPECT_EQ(Manager_Verein(4), club);
    Saison_Tag = 21;  // a league day ends it
    EXPECT_EQ(Was_Der(0), 0);
    EXPECT_EQ(Nationalteam_Phase, 0);
    EXPECT_EQ(Manager_Verein(0), club);
}

// The kinds each turn of a day is given; the first turn loads a game whose day has other
// matches for the other manager (as the options screen's loading writes them into the table).
struct Tagesarten {
    int manager, kind, other_before;
};
std::vector<Tagesarten> Gesehene_Arten;
uint16_t laden_im_ersten_zug(int32_t manager, int16_t*, int8_t* kinds) {
    const int other = 1 - (manager & 1);
    Gesehene_Arten.push_back({manager, kinds[manager], kinds[other]});
    if (Gesehene_Arten.size() == 1) kinds[other] = 33;
    return 0;
}

TEST_F(Season, MatchKindsRebuiltByALoadInOneTurnHoldForTheLaterTurns) {
    newGame(2, 2, 4);
    Saison_Tag = 21;  // a league day
    Saison_Nummer = 0;
    Gesehene_Arten.clear();
    Menue_Antworten.Zug_Statt = laden_im_ersten_zug;
    EXPECT_EQ(Was_Der(0), 0);
    Menue_Antworten.Zug_Statt = nullptr;
    ASSERT_EQ(Gesehene_Arten.size(), 2u);
    EXPECT_NE(Gesehene_Arten[0].other_before, 33) << "the other manager had a match today";
    EXPECT_EQ(Gesehene_Arten[1].manager, 1 - Gesehene_Arten[0].manager);
    EXPECT_EQ(Gesehene_Arten[1].kind, 33) << "the second turn goes by the loaded day";
}

TEST_F(Season, TheAutosaveComesEveryThirdNewMonth) {
    newGame(1, 2, 4);
    Einstellungen[97] = 3;
    Letzter_Monat = 7;
    Monate_Seit_Autosave = 0;
    int saves = 0;
    for (uint32_t day = 0; day < 365; ++day) {
        Spieltag_Zaehler = day;
        const int32_t before = Spielstand_Kennungen_Anzahl;
        Autosave_Pruefen(0);
        Autosave_Pruefen(1);  // the other managers' turns count no months
        if (Spielstand_Kennungen_Anzahl != before) {
            ++saves;
            Date_Text(day, nullptr, 0);
            EXPECT_EQ(Date_Day, 1) << "the first turn of the month";
            EXPECT_TRUE(Date_Month == 10 || Date_Month == 1 || Date_Month == 4 || Date_Month == 7) << int(Date_Month);
        }
    }
    EXPECT_EQ(saves, 4);
}

}  // namespace

namespace {

// The first league's 17th match day of a one-manager game with the balance report adjusted by
// `adjustment` (or not adjusted): the reported balance and the projected result after the day.
struct Bilanzmeldung {
    int32_t gemeldet, prognose;
};

}  // namespace

class SeasonBalance : public Season {
protected:
    Bilanzmeldung matchday17(bool adjusted, int32_t adjustment) {
        Runtime_Srand(99);
        Lcg_State = 99;
        newGame(1, 2, 4);
        uint32_t day = 1;
        while (day < 366 && !(Kalender_Tag_Art(Kalender[day]) & 1)) ++day;
        EXPECT_LT(day, 366u) << "a first-league day";
        Saison_Tag = day;
        Saison_Nummer = 0;
        Liga_Spieltag[0] = 16;
        Manager_Daten[0][3156] = adjusted ? 1 : 0;
        Manager_I32_Setzen(0, 3160, adjustment);
        Manager_I32_Setzen(0, 796, 123456);
        Manager_I32_Setzen(0, MD::Saldo_Saisonwende, 0);
        EXPECT_EQ(Was_Der(0), 0);
        EXPECT_EQ(Liga_Spieltag[0], 17);
        return {Manager_I32(0, MD::Saldo_Saisonwende), Manager_I32(0, 796)};
    }
};

// Without the adjustment the projection stays as it stood and is reported; with it the
// club's balance is projected anew by the balance page's computation (no screen is shown on a
// match day) and reported.
TEST_F(SeasonBalance, TheSeventeenthMatchDayReportsTheProjectedBalance) {
    const Bilanzmeldung plain = matchday17(false, 5000000);
    EXPECT_EQ(plain.prognose, 123456);
    EXPECT_EQ(plain.gemeldet, 123456);
    const Bilanzmeldung adjusted = matchday17(true, 1000000);
    EXPECT_NE(adjusted.prognose, 123456) << "projected anew";
    EXPECT_EQ(adjusted.gemeldet, adjusted.prognose);
}
