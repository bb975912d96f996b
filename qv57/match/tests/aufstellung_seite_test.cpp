// The line-up screen as the player sees it: the coloured symbols kept in "tr%d.tmp" and reused
// for an unchanged colour pair, the pitch of the venue, the screen with the opponent shown, and
// the opponent's panel without an "Er" value.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "host/clock.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "management/aufstellung_intern.h"
#include "management/aufstellung_seite.h"
#include "match/live.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "match/tests/screen_fixture.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/system/files.h"

namespace {

using matchtest::pixel;

class Aufstellungsseite : public matchtest::ScreenTest {
protected:
    std::vector<int> pictures() const override {
        std::vector<int> drawn = ScreenTest::pictures();
        for (int n = 70; n <= 79; ++n) drawn.push_back(n);
        drawn.push_back(689);
        drawn.push_back(820);
        drawn.push_back(887);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        std::filesystem::create_directories(m_root / "tmp");
        Aktueller_Manager = 0;
        Manager_Optionen[0][0] = 1;
        Spiel_Laeuft = 0;
        Hallenturnier_Aktiv = 0;
        Manager_Auswaerts[0] = 0;
        Gegner_Zeigen = 0;
        Tages_Gegner[0] = -1;
        back = Open_Lock_RP(640, 480, 16);
        ASSERT_NE(back, nullptr);
        Load_Gfx_Into(back, 887);
    }
    void TearDown() override {
        DeInit();
        if (back) Free_RP(back);
        Tages_Gegner[0] = -1;
        ScreenTest::TearDown();
    }
    std::filesystem::path tmp(int n) const {
        char name[16];
        std::snprintf(name, sizeof name, "tr%d.tmp", n);
        return m_root / "tmp" / name;
    }
    // Whether two pictures hold the same pixels.
    static bool same(RastPort* a, RastPort* b) {
        if (!a || !b || a->bitmap->width != b->bitmap->width || a->bitmap->height != b->bitmap->height) return false;
        for (int j = 0; j < a->bitmap->height; ++j)
            for (int i = 0; i < a->bitmap->width; ++i)
                if (pixel(a, i, j) != pixel(b, i, j)) return false;
        return true;
    }
    // Runs the screen's step on this thread while the virtual clock moves on by a millisecond
    // whenever it waits; each event runs once the clock has gone its milliseconds. Gives the
    // milliseconds gone.
    struct At {
        uint32_t ms;
        std::function<void()> what;
    };
    static uint32_t on_the_clock(const std::vector<At>& events, const std::function<void()>& step) {
        host::VirtualClock clock(1000);
        std::atomic<bool> done{false};
        std::thread ticker([&] {
            size_t next = 0;
            while (!done) {
                while (next < events.size() && clock.now() - 1000 >= events[next].ms) events[next++].what();
                if (clock.waitForTimedWaiters(1, 20)) clock.advance(1);
            }
        });
        step();
        done = true;
        ticker.join();
        return clock.now() - 1000;
    }
    RastPort* back = nullptr;
};

TEST_F(Aufstellungsseite, TheSymbolsAreKeptInWorkFilesAndReadBackForTheSamePair) {
    Aufstellung_Init(ScreenRP, back);
    ASSERT_NE(aufstellung::B.eigene[0], nullptr);
    for (int n = 0; n < 8; ++n) {
        ASSERT_TRUE(std::filesystem::exists(tmp(n))) << n;
        EXPECT_EQ(std::filesystem::file_size(tmp(n)), n < 6 ? 2704u : 2816u) << n;
    }
    DeInit();
    // A marked cache file shows that the symbols come from the files and not from colouring.
    std::vector<uint8_t> marked(2704, 0x21);
    FILE* f = std::fopen(tmp(0).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(marked.data(), 1, marked.size(), f);
    std::fclose(f);
    Aufstellung_Init(ScreenRP, back);
    EXPECT_EQ(pixel(aufstellung::B.eigene[0], 5, 5), 0x2121);
    DeInit();
    std::filesystem::remove(tmp(3));
    Aufstellung_Init(ScreenRP, back);
    EXPECT_NE(pixel(aufstellung::B.eigene[0], 5, 5), 0x2121) << "one file missing: coloured anew";
    EXPECT_TRUE(std::filesystem::exists(tmp(3)));
}

TEST_F(Aufstellungsseite, ThePitchFollowsTheVenueAndIndoorMode) {
    // The kind is the ground's own, drawn from the club's name: an opponent on another pitch.
    const uint16_t own = Manager_Verein(0);
    uint16_t other = uint16_t(own + 1);
    while (other < Anzahl_Vereine && Verein_Platzart(other) == Verein_Platzart(own)) ++other;
    ASSERT_LT(other, Anzahl_Vereine);
    EXPECT_LE(Verein_Platzart(own), 2);
    EXPECT_EQ(Verein_Platzart(own), Name_Zufall(0, 2, Team_Name_Text(own), 70)) << "the same after every load";
    Tages_Gegner[0] = int16_t(other);
    const struct {
        const char* what;
        uint8_t away, indoor;
        int picture;
    } cases[] = {{"home", 0, 0, 70 + Verein_Platzart(own)},
                 {"away: the opponent's ground", 1, 0, 70 + Verein_Platzart(other)},
                 {"indoor", 0, 1, 74}};
    for (const auto& c : cases) {
        Manager_Auswaerts[0] = c.away;
        Hallenturnier_Aktiv = c.indoor;
        Aufstellung_Init(ScreenRP, back);
        RastPort* expected = Load_Gfx(c.picture);
        EXPECT_TRUE(same(aufstellung::B.feld, expected)) << c.what;
        Free_RP(expected);
        DeInit();
    }
    Hallenturnier_Aktiv = 0;
    // The national team plays on pitch 3.
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    Tages_Gegner[0] = -1;
    Aufstellung_Init(ScreenRP, back);
    RastPort* national = Load_Gfx(73);
    EXPECT_TRUE(same(aufstellung::B.feld, national));
    Free_RP(national);
    DeInit();
    Manager_U16_Setzen(0, MD::Verein, own);
}

TEST_F(Aufstellungsseite, TheScreenWithTheOpponentAndHisPanelWithoutAnErValue) {
    const uint16_t other = uint16_t(Manager_Verein(0) + 1);
    Tages_Gegner[0] = int16_t(other);
    Gegner_Zeigen = 1;
    Raumdeckung_Zeigen = 1;
    Aufstellung_Init(ScreenRP, back);
    ASSERT_EQ(Aufstellung_Gegnerverein, other);
    // The "Er" column of the panel's value line: block x 260, y 13, the block at (134, 4).
    Spieler_Info_Zeigen(&Aufstellung_Team, 3);
    RastPort* own_panel = Open_Lock_RP(440, 74, 16);
    Blit(ScreenRP, 100, 316, 440, 74, own_panel, 0, 0);
    Spieler_Info_Zeigen(&Aufstellung_Gegner, 3);
    int own_changed = 0, opponent_changed = 0;
    for (int j = 17; j < 27; ++j)
        for (int i = 394; i < 410; ++i) {
            const uint16_t ground = pixel(aufstellung::B.tabelle, i, 256 + j);
            own_changed += pixel(own_panel, i, j) != ground;
            opponent_changed += pixel(ScreenRP, 100 + i, 316 + j) != ground;
        }
    Free_RP(own_panel);
    EXPECT_GT(own_changed, 0) << "the own player's value";
    EXPECT_EQ(opponent_changed, 0) << "no value for an opponent";
    Aufstellung_Auswahl = 3;
    Spieler_Info_Zeigen(&Aufstellung_Team, 3);
    keep("aufstellung_gegner");
    Raumdeckung_Zeigen = 0;
    Tages_Gegner[0] = -1;
}

TEST_F(Aufstellungsseite, TheHitTestFindsBenchReservesAndPitchSymbolsAndKeepsAClickOnlyWhereItCounts) {
    Aufstellung_Init(ScreenRP, back);
    const Aufstellung_Ansicht& v = Aufstellung_Team;
    int bench = -1, reserve = -1, second_reserve = -1;
    for (int p = 0; p < 24; ++p) {
        if ((v.flags[p] & AF::Bankspieler) == AF::Bankspieler && bench < 0) bench = p;
        if ((v.flags[p] & AF::Reservist) != AF::Reservist) continue;
        if (reserve < 0) reserve = p;
        else if (second_reserve < 0) second_reserve = p;
    }
    ASSERT_GE(bench, 0);
    ASSERT_GE(second_reserve, 0);
    move(110, 70);
    EXPECT_EQ(Eigene_Spieler_Pruefen(nullptr), bench);
    move(293 + 31 + 5, 70);
    EXPECT_EQ(Eigene_Spieler_Pruefen(nullptr), second_reserve) << "the second reserve frame";
    move(100 + v.pos[4][0] + 10, 60 + v.pos[4][1] + 20);
    int32_t pressed = 1;
    ScreenTest::click(100 + v.pos[4][0] + 10, 60 + v.pos[4][1] + 20);
    EXPECT_EQ(Eigene_Spieler_Pruefen(&pressed), 4);
    EXPECT_EQ(pressed, 1);
    release();
    pressed = 1;
    EXPECT_EQ(Eigene_Spieler_Pruefen(&pressed), 4);
    EXPECT_EQ(pressed, 0) << "no button pressed";
    move(630, 470);
    pressed = 1;
    EXPECT_EQ(Eigene_Spieler_Pruefen(&pressed), -1);
    EXPECT_EQ(pressed, 0);
    // A drag whose button is already up moves nothing.
    const int32_t x = v.pos[4][0];
    Spieler_Ziehen(4);
    EXPECT_EQ(Aufstellung_Team.pos[4][0], x);
    EXPECT_EQ(Spieler_Auswaehlen(4), 1);
    EXPECT_EQ(Aufstellung_Auswahl, 4);
    EXPECT_EQ(Spieler_Auswaehlen(23), 0) << "an empty place";
}

TEST_F(Aufstellungsseite, AShortClickOnAFormationButtonSelectsAndAPassOverNothingChangesNothing) {
    Manager_Optionen[0][0] = 1;
    Aufstellung_Init(ScreenRP, back);
    release();
    Formation_Klick(2);
    EXPECT_EQ(Aktuelle_Formation(), 3);
    Manager_Daten[0][MD::Vorlagen] &= uint8_t(~(1 << 6));
    Formation_Klick(6);
    EXPECT_EQ(Aktuelle_Formation(), 3) << "formation 7 holds nothing";
    // Held for a second, button 6 stores the line-up as formation 6.
    Manager_Daten[0][MD::Vorlagen] &= uint8_t(~(1 << 5));
    click(100 + 273 + 10, 300);
    Formation_Klick(5);
    release();
    EXPECT_TRUE(Manager_Daten[0][MD::Vorlagen] >> 5 & 1);
    EXPECT_EQ(Aktuelle_Formation(), 6);
    move(630, 470);
    uint16_t before[24];
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(Manager_Verein(0), &first, &count);
    for (int p = 0; p < 24; ++p) before[p] = Kader_Slots[first + p];
    EXPECT_EQ(Aufstellung_Schritt(nullptr, back), 0);
    for (int p = 0; p < 24; ++p) EXPECT_EQ(Kader_Slots[first + p], before[p]) << p;
}

// Outside a match the fixed formations 1-4 are taken at the press; during one the press is
// timed as for the others (and selects nothing).
TEST_F(Aufstellungsseite, OutsideAMatchTheFixedFormationsAreTakenAtOnce) {
    Manager_Optionen[0][0] = 1;
    Aufstellung_Init(ScreenRP, back);
    click(100 + 54 + 10, 300);
    uint32_t ms = on_the_clock({}, [] { Formation_Klick(1); });
    release();
    EXPECT_EQ(Aktuelle_Formation(), 2);
    EXPECT_LT(ms, 1000u);
    Spiel_Laeuft = 1;
    click(100 + 10, 300);
    ms = on_the_clock({}, [] { Formation_Klick(0); });
    release();
    Spiel_Laeuft = 0;
    EXPECT_GE(ms, 1000u);
    EXPECT_EQ(Aktuelle_Formation(), 2);
}

// A formation button held a full second stores the line-up there; let go sooner, it selects.
TEST_F(Aufstellungsseite, AFormationIsStoredOnlyAfterASecondsHold) {
    struct {
        uint32_t release;  // ms after the press; 0 held until the step returns
        bool stored;
    } const cases[] = {{900, false}, {0, true}};
    for (const auto& c : cases) {
        Manager_Optionen[0][0] = 1;
        Aufstellung_Init(ScreenRP, back);
        Manager_Daten[0][MD::Vorlagen] &= uint8_t(~(1 << 5));
        click(100 + 273 + 10, 300);
        std::vector<At> events;
        if (c.release) events.push_back({c.release, [] { release(); }});
        const uint32_t gone = on_the_clock(events, [] { Formation_Klick(5); });
        release();
        EXPECT_EQ((Manager_Daten[0][MD::Vorlagen] >> 5 & 1) != 0, c.stored) << "released at " << c.release;
        if (c.stored) {
            EXPECT_GE(gone, 1000u);
            EXPECT_LT(gone, 1100u) << "stored as the second is up";
            EXPECT_EQ(Aktuelle_Formation(), 6);
        }
    }
}

// A press on a player drags him only once it has been held 200 ms: a pointer moved and let go
// sooner leaves the line-up and its formation as they were.
TEST_F(Aufstellungsseite, APlayerIsDraggedOnlyAfterTwoHundredMilliseconds) {
    struct {
        uint32_t moved, released;
        bool dragged;
    } const cases[] = {{120, 170, false}, {300, 400, true}};
    for (const auto& c : cases) {
        Manager_Optionen[0][0] = 1;
        Aufstellung_Init(ScreenRP, back);
        Aufstellung_Auswahl = -1;
        const Aufstellung_Ansicht& v = Aufstellung_Team;
        const int x = 100 + v.pos[4][0] + 10, y = 60 + v.pos[4][1] + 20;
        click(x, y);
        const std::vector<At> events = {{c.moved, [x, y] { move(x + 40, y + 30); }}, {c.released, [] { release(); }}};
        on_the_clock(events, [this] { Aufstellung_Schritt(nullptr, back); });
        release();
        EXPECT_EQ(Manager_Optionen[0][0] == 0, c.dragged) << "a drag ends the formation (moved at " << c.moved << ")";
        move(630, 470);
    }
}

}  // namespace
