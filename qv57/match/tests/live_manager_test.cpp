// A human manager in the live match: the line-up opened by a sending-off of his player, where
// he makes and counts a substitution; the interrupted-match menu and the info viewer behind it;
// the league table of the conference view; the set-piece taker window.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "management/aufstellung_seite.h"
#include "management/stadion.h"
#include "management/team_info.h"
#include "match/entscheidungen.h"
#include "match/hooks.h"
#include "match/live.h"
#include "match/match_dienste.h"
#include "match/minuten.h"
#include "match/spieltag.h"
#include "match/szene.h"
#include "match/szene3d.h"
#include "match/tests/screen_fixture.h"
#include "match/tests/watchdog.h"
#include "match/text_dienste.h"
#include "menus/setup_menue.h"
#include "menus/zugschirm.h"
#include "platform/archives/all_archive.h"
#include "platform/kit/button_states.h"
#include "platform/kit/buttons.h"
#include "platform/kit/ftasten.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/tests/log_lines.h"

namespace {

using namespace matchtest;
using std::chrono::milliseconds;

template <class T>
T seen(T& value) {
    return std::atomic_ref<T>(value).load();
}

// Waits until `ready` holds (at most 30 s); false when it never did.
bool wait_for(const std::function<bool()>& ready) {
    for (int i = 0; i < 3000; ++i) {
        if (ready()) return true;
        std::this_thread::sleep_for(milliseconds(10));
    }
    return false;
}

class LiveManager : public ScreenTest {
protected:
    std::vector<int> pictures() const override {
        auto drawn = ScreenTest::pictures();
        for (int n = 70; n <= 79; ++n) drawn.push_back(n);
        for (int n : {80, 81, 167, 168, 169, 689, 820, 887, 904, 909, 910}) drawn.push_back(n);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        std::filesystem::create_directories(m_root / "tmp");
        for (RastPort** rp : {&BackgroundRP, &Background2RP})
            if (!*rp) *rp = Open_Lock_RP(640, 480, 16);
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "alpha0.img", datakit::qv57::alpha0Img()));
        Load_Button_Pics();
        leagueDay();
        Spieltag_Zuruecksetzen();
        Spiel_Arbeit[0].Ereignisse.assign(2000, 0);
        Spiel_Status_Bezuege[0].Ereignisse = Spiel_Arbeit[0].Ereignisse.data();
        Aktueller_Spielstatus = 0;
        Aktuelle_Paarung = 0;
        Paarung_Von(0, 0, &m_home, &m_away);
        Manager_U16_Setzen(0, MD::Verein, m_home);
        for (uint16_t t : {m_home, m_away}) Auto_Aufstellung(t, 100);
        Spiel_Status[0][SS::Schiedsrichter] = 1;
        Schiedsrichter_Werte[1] = 3 << 3;
        Tafel_Anzahl = 1;
        Tafeln[0].teams[0] = m_home, Tafeln[0].teams[1] = m_away;
        Tafeln[0].state = 0, Tafeln[0].p = 0;
        Manager_Spielt_Heute[0] = 1;
        Aktueller_Manager = 0;
        Spiel_Laeuft = 1;
    }
    void TearDown() override {
        release();
        Spiel_Laeuft = 0;
        Tafel_Anzahl = 0;
        Praesentation_Pause = 0;
        Free_Button_Pics();
        ScreenTest::TearDown();
    }
    // A press and release at (x, y), slow enough for the loops polling the buttons.
    static void click_at(int x, int y, int button = 0) {
        move(x, y);
        std::this_thread::sleep_for(milliseconds(80));
        host::headless::injectMouseButton(button, true);
        std::this_thread::sleep_for(milliseconds(120));
        host::headless::injectMouseButton(button, false);
        std::this_thread::sleep_for(milliseconds(150));
    }
    uint16_t m_home = 0, m_away = 0;
};

// A sending-off of the manager's player with option byte 1 clear opens his line-up during the
// match; there he brings a substitute on for another player, and the substitution counts.
TEST_F(LiveManager, ASendingOffOpensTheLineUpWhereTheManagersSubstitutionIsMadeAndCounted) {
    Manager_Optionen[0][1] = 0;
    Team_Taktik[m_home] = uint16_t(Team_Taktik[m_home] & ~0xE0);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(m_home, &first, &count);
    // The draw that sends one of his players off, found with the line-up's pictures taken away
    // (the call then opens nothing) and the squad put back after each try.
    std::vector<uint16_t> slots(Kader_Slots + first, Kader_Slots + first + count);
    std::vector<uint32_t> status, data;
    for (uint16_t w : slots) {
        const uint16_t pl = w & 0x0FFF;
        status.push_back(pl < Anzahl_Spieler ? Spieler_Status[pl] : 0);
        data.push_back(pl < Anzahl_Spieler ? Spieler_Daten[pl] : 0);
    }
    const auto restore = [&] {
        for (size_t k = 0; k < slots.size(); ++k) {
            Kader_Slots[first + k] = slots[k];
            const uint16_t pl = slots[k] & 0x0FFF;
            if (pl < Anzahl_Spieler) Spieler_Status[pl] = status[k], Spieler_Daten[pl] = data[k];
        }
        Team_Taktik[m_home] = uint16_t(Team_Taktik[m_home] & ~0xE0);
        Spiel_Status_U16_Setzen(0, SS::Ereignisse_Belegt, 0);
    };
    RastPort* pictures[2] = {BackgroundRP, Background2RP};
    BackgroundRP = Background2RP = nullptr;
    uint32_t found = 0;
    for (uint32_t seed = 1; seed < 5000 && !found; ++seed) {
        restore();
        Runtime_Srand(seed);
        const int32_t code = Foul_Folgen(-1, 1, 0);
        if ((code & 0x80) && ((code & 0x7F) == 2 || (code & 0x7F) == 3)) found = seed;
    }
    BackgroundRP = pictures[0], Background2RP = pictures[1];
    ASSERT_NE(found, 0u) << "a sending-off of the manager's player";
    restore();

    std::atomic<bool> opened{false}, flags_set{false};
    uint16_t incoming = Kein_Spieler;
    std::thread player([&] {
        if (!wait_for([] { return seen(Schnellaufruf_Aktiv) == 1 && seen(Setup_Reiter) == 7; })) return;
        std::this_thread::sleep_for(milliseconds(600));
        opened = true;
        keep("live_aufstellung");
        flags_set = seen(Team_Info_Spielbild) == 1 && seen(Team_Info_Tausch_Gesperrt) == 1;
        // The first substitute on the bench and an outfield player on the pitch.
        int bench = -1, bench_n = 0, target = -1;
        for (int e = 0, n = 0; e < 24; ++e) {
            const int32_t f = seen(Aufstellung_Team.flags[e]);
            if ((f & AF::Bankspieler) == AF::Bankspieler && !(f & AF::Feld)) {
                if (bench < 0) bench = e, bench_n = n;
                ++n;
            }
            if ((f & AF::Feldspieler) == AF::Feldspieler && !(f & AF::Torwart) && target < 0) target = e;
        }
        if (bench < 0 || target < 0) return;
        incoming = Kader_Slots[first + bench] & 0x0FFF;
        const int bx = 100 + 32 * bench_n + 16, by = 55 + 22;
        const int tx = 100 + seen(Aufstellung_Team.pos[target][0]) + 13;
        const int ty = 60 + seen(Aufstellung_Team.pos[target][1]) + 26;
        move(bx, by);
        std::this_thread::sleep_for(milliseconds(150));
        host::headless::injectMouseButton(0, true);
        std::this_thread::sleep_for(milliseconds(600));
        for (int i = 1; i <= 10; ++i) {
            move(bx + (tx - bx) * i / 10, by + (ty - by) * i / 10);
            std::this_thread::sleep_for(milliseconds(40));
        }
        std::this_thread::sleep_for(milliseconds(200));
        host::headless::injectMouseButton(0, false);
        std::this_thread::sleep_for(milliseconds(600));
        click_at(600, 440);  // "Weiter"
    });
    Bar(ScreenRP, 0, 0, 640, 480, 0x1234);
    Bar(BackgroundRP, 0, 0, 640, 480, 0x2345);
    Spielfeld_Neu = 0;
    int32_t code;
    {
        Watchdog dog("the line-up in the match");
        Runtime_Srand(found);
        code = Foul_Folgen(-1, 1, 0);
    }
    player.join();
    EXPECT_TRUE(code & 0x80);
    EXPECT_TRUE(opened) << "the line-up page was opened";
    EXPECT_TRUE(flags_set) << "the team window's match flags while it is open";
    EXPECT_EQ(Team_Info_Spielbild, 0);
    EXPECT_EQ(Team_Info_Tausch_Gesperrt, 0);
    EXPECT_EQ(Aktueller_Manager, 0);
    ASSERT_NE(incoming, Kein_Spieler);
    EXPECT_EQ(Team_Taktik[m_home] >> 5 & 7, 1) << "one substitution made";
    bool on = false;
    for (int k = 0; k < 11; ++k) on |= (Kader_Slots[first + k] & 0x0FFF) == incoming && (Kader_Slots[first + k] & 0x8000);
    EXPECT_TRUE(on) << "the substitute plays";
    EXPECT_TRUE(Spieler_Status[incoming] & 0x1000) << "he has taken part";
    EXPECT_EQ(Spielfeld_Neu, 1) << "the pitch view is rebuilt";
    EXPECT_EQ(pixel(ScreenRP, 320, 240), 0x1234) << "the live view is back on the screen";
    EXPECT_EQ(pixel(BackgroundRP, 320, 240), 0x2345) << "and behind it";
}

// The interrupted match: "Info" shows the info viewer and its prompt, "Weiter" ends the pause
// with a redraw asked for; the right button leaves at once with nothing to redraw.
TEST_F(LiveManager, ThePauseMenuReachesTheInfoViewerAndGoesOn) {
    Praesentation_Pause = 1;
    const qv57test::Log_Lines log("match:debug");
    ScreenRP->font = nullptr;  // whatever font the screen had last
    std::vector<uint16_t> menu, prompt;
    const auto prompt_area = [](std::vector<uint16_t>& area) {
        for (int y = 238; y < 254; ++y)
            for (int x = 275; x < 400; ++x) area.push_back(pixel(ScreenRP, x, y));
    };
    std::thread player([&] {
        std::this_thread::sleep_for(milliseconds(500));
        keep("live_pause_menue");
        prompt_area(menu);
        click_at(406 + 36, 248);  // "Info"
        std::this_thread::sleep_for(milliseconds(400));
        // The page prompt (text 841) stands on the screen at (275, 238) while the viewer waits.
        prompt_area(prompt);
        keep("live_info_prompt");
        click_at(320, 420);  // past the viewer's prompt
        std::this_thread::sleep_for(milliseconds(400));
        click_at(160 + 36, 248);  // "Weiter"
    });
    int32_t result;
    {
        Watchdog dog("the pause menu");
        result = Pause_Menue("Spiel ist unterbrochen");
    }
    player.join();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(log.with("info page prompt").size(), 1u);
    EXPECT_NE(prompt, menu) << "the page prompt is drawn";
    EXPECT_EQ(Praesentation_Pause, 0);

    Praesentation_Pause = 1;
    std::thread right([] {
        std::this_thread::sleep_for(milliseconds(500));
        click_at(320, 300, 1);
    });
    {
        Watchdog dog("the pause menu");
        result = Pause_Menue("Spiel ist unterbrochen");
    }
    right.join();
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Praesentation_Pause, 0);
}

// The conference view's table is the season menu's table page of the manager's league, as a
// quick call; the menu's own choice of league is put back afterwards.
TEST_F(LiveManager, TheLeagueTableIsTheSeasonMenusTablePageOfTheLeague) {
    const int32_t league = Get_Liga(m_home);
    Stat_View_State[0] = 1, Stat_View_State[1] = 3;
    std::atomic<int32_t> page{-1}, shown{-1}, foreign{-1};
    std::thread player([&] {
        if (!wait_for([] { return seen(Schnellaufruf_Aktiv) == 1; })) return;
        std::this_thread::sleep_for(milliseconds(500));
        page = seen(Menue_Eintrag[Menue_Saison]);
        shown = seen(Stat_View_State[1]);
        foreign = seen(Stat_View_State[0]);
        keep("live_tabelle");
        click_at(600, 440);  // "Weiter"
    });
    {
        Watchdog dog("the league table");
        Liga_Tabelle_Zeigen(league, m_home, 2);
    }
    player.join();
    EXPECT_EQ(page, 7);
    EXPECT_EQ(shown, league);
    EXPECT_EQ(foreign, 0);
    EXPECT_EQ(Stat_View_State[0], 1);
    EXPECT_EQ(Stat_View_State[1], 3);
}

// The taker window lists the club's players on the pitch under their shirt numbers; a click on
// a row picks that player (with the arrow, whatever pointer the match runs under, which comes
// back afterwards), the right button picks none, and in the national-team phase or with the
// scene view off a club gets no window.
TEST_F(LiveManager, TheTakerWindowPicksTheClickedPlayer) {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(m_home, &first, &count);
    std::vector<uint16_t> playing;
    for (int k = 0; k < count; ++k)
        if (Kader_Slots[first + k] & 0x8000) playing.push_back(Kader_Slots[first + k] & 0x0FFF);
    ASSERT_GE(playing.size(), 5u);
    const uint8_t view = Einstellungen[40];
    Einstellungen[40] = 0;  // the scene view on
    Pointer_Shape arrow{}, busy{};
    Pointer_Shape *const keep_std = StdPointer, *const keep_current = Current_Pointer,
                         *const keep_shape = Pointer.shape;
    StdPointer = &arrow;
    // The 2nd, 4th and 5th rows; the first row's number is read for two shirt numbers.
    std::vector<uint16_t> numbers[2];
    for (int row : {1, 3, 4}) {
        Current_Pointer = &busy;
        Pointer_Shape* during = nullptr;
        const uint16_t shirt = Spieler_Nummer[playing[0]];
        if (row == 3) Spieler_Nummer[playing[0]] = uint16_t((shirt & ~0x1F) | ((shirt & 0x1F) + 7) % 31);
        std::thread player([&] {
            std::this_thread::sleep_for(milliseconds(500));
            during = Current_Pointer;
            if (row != 4)
                for (int x = 199; x < 213; ++x)
                    for (int y = 163; y < 175; ++y)
                        numbers[row == 1 ? 0 : 1].push_back(pixel(ScreenRP, x, y));
            if (row == 1) keep("live_schuetzen");
            click_at(300, 162 + row * 14 + 7);
        });
        int32_t pick;
        {
            Watchdog dog("the taker window");
            pick = Schuetzen_Waehlen("Elfmetersch\x81tze", m_home);
        }
        player.join();
        Spieler_Nummer[playing[0]] = shirt;
        EXPECT_EQ(pick, playing[size_t(row)]) << "row " << row;
        EXPECT_EQ(during, &arrow);
        EXPECT_EQ(Current_Pointer, &busy);
    }
    StdPointer = keep_std, Current_Pointer = keep_current, Pointer.shape = keep_shape;
    EXPECT_NE(numbers[0], numbers[1]) << "the rows show the shirt numbers";
    int32_t pick;

    std::thread right([] {
        std::this_thread::sleep_for(milliseconds(500));
        click_at(300, 200, 1);
    });
    {
        Watchdog dog("the taker window");
        pick = Schuetzen_Waehlen("Eckballsch\x81tze:", m_home);
    }
    right.join();
    EXPECT_EQ(pick, -1);
    Nationalteam_Phase = 1;
    EXPECT_EQ(Schuetzen_Waehlen("Freistosssch\x81tze:", m_home), -1);
    Nationalteam_Phase = 0;
    // With the scene view switched off no window opens and nothing is picked.
    Einstellungen[40] = 1;
    {
        Watchdog dog("the switched-off taker window", 5);
        pick = Schuetzen_Waehlen("Eckballsch\x81tze:", m_home);
    }
    Einstellungen[40] = view;
    EXPECT_EQ(pick, -1);
}

// A click on his own team's board opens the manager's line-up, which gives the current manager
// back afterwards (as it does when a sending-off opens it at the end of its scene); another
// club's team opens nothing.
TEST_F(LiveManager, TheSubstitutionDialogOpensOnlyForAHumanManagersTeam) {
    std::atomic<int> openings{0};
    std::atomic<bool> done{false};
    std::thread player([&] {
        while (!done) {
            if (seen(Schnellaufruf_Aktiv) == 1 && seen(Setup_Reiter) == 7) {
                ++openings;
                std::this_thread::sleep_for(milliseconds(400));
                click_at(600, 440);
                while (!done && seen(Schnellaufruf_Aktiv) == 1) std::this_thread::sleep_for(milliseconds(10));
            }
            std::this_thread::sleep_for(milliseconds(10));
        }
    });
    {
        Watchdog dog("the substitution dialog");
        Auswechsel_Dialog(m_away, 0, 0);
        Aktueller_Manager = 3;
        Anzahl_Manager = 1;
        Auswechsel_Dialog(m_home, 0, 0);
    }
    done = true;
    player.join();
    EXPECT_EQ(openings, 1);
    EXPECT_EQ(Aktueller_Manager, 3) << "the current manager is given back";
    Aktueller_Manager = 0;
}

// The scene's stadium is the venue's: its blocks, roofs and boards from the club, both kits, in
// the colour block that a recording carries and a replay reads back.
TEST_F(LiveManager, TheSceneStadiumIsTheVenuesAndTravelsWithTheRecording) {
    uint8_t* st = Verein_Stadion[m_home];
    for (int b = 0; b < 8; ++b) st[ST::Plaetze + b] = 5, st[ST::Flags + b] = 2;
    st[ST::Plaetze + 3] = 0;
    st[ST::Flags + 5] = 3;
    st[ST::Gesamt] = 35;
    Spiel_Arbeit[0].Zuschauer[0] = 35000;
    Stadion_Szene_Aufbauen(m_home, m_away, 0, 0);
    Scene_Description d;
    ASSERT_TRUE(Szene_Beschreibung_Aus_Block(Stadion_Farbblock, &d));
    for (int b = 0; b < 8; ++b) {
        EXPECT_EQ(d.Rang1[b], b != 3) << b;
        EXPECT_EQ(d.DachA[b], b != 3) << b;
        EXPECT_EQ(d.Rang2[b], b == 5) << b;
    }
    EXPECT_EQ(d.Zuschauer_Var1, 3) << "a full ground";
    EXPECT_EQ(Stadion_Farbblock[105], 10);
    Set_Scene_Description(&d);
    EXPECT_STREQ(d.Ergebnis, "AOK");
    const std::vector<uint8_t> block(Stadion_Farbblock, Stadion_Farbblock + sizeof Stadion_Farbblock);
    Stadion_Szene_Aufbauen(m_home, m_away, 0, 0);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), Stadion_Farbblock)) << "the same ground each time";
    Stadion_Szene_Aufbauen(m_away, m_home, 0, 0);
    Scene_Description other;
    ASSERT_TRUE(Szene_Beschreibung_Aus_Block(Stadion_Farbblock, &other));
    EXPECT_FALSE(std::equal(std::begin(d.Bandenwerbung), std::end(d.Bandenwerbung), other.Bandenwerbung) &&
                 std::equal(std::begin(d.Rang1), std::end(d.Rang1), other.Rang1))
        << "another club, another ground";
    std::copy(block.begin(), block.end(), Stadion_Farbblock);
    ASSERT_TRUE(Szenenpuffer_Anlegen());
    Szene_Eintragen(m_home, m_away, 1, 0);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), Szenenpuffer + Szenen_Farbblock)) << "the recording carries it";
    Szenenpuffer_Freigeben();
    const uint8_t empty[164] = {};
    EXPECT_FALSE(Szene_Beschreibung_Aus_Block(empty, &d)) << "a block never filled";
}

// A scene of a human manager's match drops his earlier snapshot, so that the match report shows
// this match's own.
TEST_F(LiveManager, EachSceneOfAManagersMatchDropsTheEarlierSnapshot) {
    const std::string path = Make_Path("snap0.all", 7);
    RastPort* picture = Open_Lock_RP(200, 180, 16);
    Save_All_Image(path.c_str(), picture, nullptr, nullptr);
    Free_RP(picture);
    ASSERT_TRUE(File_Exists(path.c_str()));
    Scene.no_3d = false;
    Szene_3D_Zeigen(m_home, m_away, 0, 2, 0);
    EXPECT_FALSE(File_Exists(path.c_str()));
    Scene.no_3d = false;
}

// A right click during a wait of the match (Match_Skip_Flag) cuts the ball marker's run short.
TEST_F(LiveManager, ARightClickCutsTheBallMarkersRunShort) {
    const auto run = [](uint8_t skip) {
        Match_Skip_Flag = skip;
        const uint32_t start = Get_Time_Ms();
        Ballmarke_Bewegen(0, 0, 8);
        return Get_Time_Ms() - start;
    };
    Praesentation_Aktiv = 1;
    Einstellungen[31] = 0;
    const uint32_t whole = run(0), cut = run(1);
    EXPECT_GE(whole, 4u * 150u + 180u) << "four steps of 150 ms and the last wait";
    EXPECT_GE(whole, cut + 4u * 150u - 100u) << "the steps are left out";
    Match_Skip_Flag = 0;
    Praesentation_Aktiv = 0;
}


// The presentation's lines (a substitution, a card, a kick of the shoot-out) take the events onto
// the scoreboard, ask for its redraw and raise the pause request of the minute loop.
TEST_F(LiveManager, PresentationLinesRedrawTheBoardAndRequestThePause) {
    Pause_Anfrage = 0;
    Anzeige_Tafel.refresh = 0;
    const char* lines[1] = {"Wechsel"};
    Praesentation_Zeilen(lines, 1, 0);
    EXPECT_EQ(Pause_Anfrage, 1);
    EXPECT_TRUE(Anzeige_Tafel.refresh & Anzeige_Neu);
}

}  // namespace
