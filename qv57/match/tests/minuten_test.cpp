// The minute loop: chance frequency and quality, strength 0, a missing keeper, set pieces and
// penalties, the event list and the knock-out ties at the period ends.
#include <gtest/gtest.h>

#include "league/aufstellung.h"
#include "league/wettbewerb.h"
#include "match/mannschaftswerte.h"
#include "match/hooks.h"
#include "match/minuten.h"
#include "platform/system/input.h"
#include "platform/system/shell.h"
#include "match_fixture.h"
#include "platform/system/common.h"

namespace {

using matchtest::MatchTest;

TEST(Chances, FrequencyAndQuality) {
    EXPECT_EQ(Chancen_Schwelle(2, 1, 0, 0, 0), 6);
    EXPECT_EQ(Chancen_Schwelle(3, 3, 0, 0, 0), 3 + 3 + 2) << "bytes adding up to 6 count as own + 2";
    EXPECT_EQ(Chancen_Schwelle(4, 2, 0, 0, 0), 4 + 3 + 2);
    EXPECT_EQ(Chancen_Schwelle(2, 2, 1, 1, 1), 2 + 3 + 2 + 14 + 2);
    EXPECT_EQ(Chancen_Schwelle(2, 2, 0, 4, 0), 2 + 3 + 2 - 1);
    EXPECT_EQ(Chancen_Qualitaet(-4), 13);
    EXPECT_EQ(Chancen_Qualitaet(2), 13);
    EXPECT_EQ(Chancen_Qualitaet(12), 26);
    EXPECT_EQ(Chancen_Qualitaet(40), 33);
}

class Loop : public MatchTest {
protected:
    // Today's league matches with their team values, ready for the minute loop.
    void prepare() {
        leagueDay();
        Spieltag_Zuruecksetzen();
        for (int s = 0; s < Spiel_Status_Anzahl; ++s) {
            Spiel_Arbeit[s].Ereignisse.assign(size_t(Spiel_Status[s][SS::Anzahl] * 160 + 100), 0);
            Spiel_Status_Bezuege[s].Ereignisse = Spiel_Arbeit[s].Ereignisse.data();
            uint8_t* results = Spiel_Status_Bezuege[s].Liga_Ergebnisse;
            std::fill(results, results + Spiel_Status[s][SS::Anzahl], uint8_t(0));
            for (int p = 0; p < Spiel_Status[s][SS::Anzahl]; ++p) {
                uint16_t h, a;
                Paarung_Von(s, p, &h, &a);
                Auto_Aufstellung(h, 100);
                Auto_Aufstellung(a, 100);
                Mannschaftswerte_Setzen(s, p, 0, h, a);
                Mannschaftswerte_Setzen(s, p, 1, a, h);
            }
        }
    }
    void play() {
        Spielminuten_Schleife(1, 45, 0, 0);
        Spielminuten_Schleife(46, 90, 4, 0);
    }
    struct Event {
        int kind, player, team, minute;
    };
    std::vector<Event> events(int s = 0) const {
        std::vector<Event> out;
        const auto& e = Spiel_Arbeit[s].Ereignisse;
        for (int i = 0; i + 1 < Spiel_Status_U16(s, SS::Ereignisse_Belegt); i += 2)
            out.push_back({e[i] >> 12, e[i] & 0x0FFF, e[i + 1] >> 7, e[i + 1] & 127});
        return out;
    }
};

TEST_F(Loop, ShotsAreEventsWithDetailsAndGoalsMakeTheResult) {
    int set_pieces = 0, penalties = 0;
    for (int day = 0; day < 4; ++day) {
        prepare();
        play();
        const auto ev = events();
        int goals[40] = {};
        for (size_t i = 0; i < ev.size(); ++i) {
            if (ev[i].kind > 1) continue;
            ASSERT_LT(i + 1, ev.size());
            const Event& d = ev[i + 1];
            EXPECT_TRUE(d.kind == 2 || (d.kind >= 7 && d.kind <= 9)) << "a shot's detail follows it";
            if (d.kind == 8) {
                ++penalties;
                EXPECT_GE(d.minute, 9) << "a penalty is a free kick from 9-16 m";
                EXPECT_LE(d.minute, 16);
            }
            if (d.kind == 7) {
                ++set_pieces;
                EXPECT_GE(d.minute, 17) << "a free kick's distance";
            }
            if (ev[i].kind == 0) {
                for (int p = 0; p < 9; ++p) {
                    uint16_t h, a;
                    Paarung_Von(0, p, &h, &a);
                    if (ev[i].team == h) ++goals[2 * p];
                    if (ev[i].team == a) ++goals[2 * p + 1];
                }
            }
            ++i;
        }
        for (int p = 0; p < 9; ++p) {
            int h, a;
            Spiel_Ergebnis(0, 0, p, &h, &a, 0, 255, 0);
            EXPECT_EQ(h, goals[2 * p]);
            EXPECT_EQ(a, goals[2 * p + 1]);
        }
    }
    EXPECT_GT(set_pieces, 0);
    EXPECT_GT(penalties, 0);
}

TEST_F(Loop, StrengthZeroGetsNoChanceAndWithoutAKeeperEveryShotScores) {
    prepare();
    // No fouls and no substitutions, which would work the values out again.
    Einstellungen[79] = 0;
    for (int p = 0; p < 9; ++p) {
        uint8_t* w = Spiel_Arbeit[0].Werte[p];
        w[2] = w[9 + 2] = 0;
        w[7] = w[9 + 7] = 0;
    }
    uint16_t h, a;
    Paarung_Von(0, 0, &h, &a);
    // The away side's keeper leaves the pitch: nobody stands in goal.
    for (int k = 0; k < 11; ++k) {
        int32_t x, y;
        uint8_t m = Kein_Manager;
        Ist_Manager_Verein(a, &m);
        Spieler_Position(m, a, k, &x, &y);
        if (x < 18) slot(a, k) &= 0x3FFF;
    }
    Spiel_Arbeit[0].Werte[0][2] = 60;
    play();
    int shots = 0;
    for (const Event& e : events()) {
        if (e.kind > 1) continue;
        EXPECT_EQ(e.team, h) << "only the side with strength scores chances";
        EXPECT_EQ(e.kind, 0) << "without a keeper every shot scores";
        ++shots;
    }
    EXPECT_GT(shots, 0);
}

TEST_F(Loop, LevelKnockOutTiesGoToExtraTimeAndThePenalties) {
    std::vector<uint16_t> pairs;
    for (uint16_t c = 0; c < 32; ++c) pairs.push_back(c);
    handState(1, KO | ENTSCHEIDUNG | HEIMRECHT, pairs);
    Spieltag();
    int extra = 0, shootouts = 0;
    for (int p = 0; p < 16; ++p) {
        const int d = m_words[p] >> 10, h = m_words[p] >> 5 & 31, a = m_words[p] & 31;
        EXPECT_NE(h, a) << "every tie is decided";
        EXPECT_LE(d, 2);
        extra += d == 1;
        shootouts += d == 2;
    }
    EXPECT_GT(extra + shootouts, 0);
    // A first leg decides nothing: level results stay level.
    handState(2, KO | HEIMRECHT | HIN_UND_RUECK, pairs);
    Spieltag();
    for (int p = 0; p < 16; ++p) EXPECT_EQ(m_words[p] >> 10, 0);
}

// A key pressed during the live match acts once: the space bar, and the key s of the third
// button, switch the pause on and leave it on, however many minutes of the second half are
// played after it (the key state keeps the key once read). A key tapped and released between two minutes'
// polls, which only the shell's kept key event still holds, acts as a held one does.
TEST_F(Loop, AKeyOfTheLiveMatchActsOnce) {
    struct Case {
        int32_t key;
        bool held;
    };
    for (const Case c : {Case{' ', true}, Case{' ', false}, Case{'s', false}, Case{'s', true}}) {
        prepare();
        Praesentation_Aktiv = 1;
        Praesentation_Pause = 0;
        Clear_Key_State();
        Pending_Key = c.held ? c.key : -1;
        Key_Event = c.key;
        Spielminuten_Schleife(46, 56, 0, 0);
        EXPECT_EQ(Praesentation_Pause, 1)
            << char(c.key) << (c.held ? " held" : " tapped") << ": switched on once, not at every minute";
        EXPECT_EQ(Key_Event.load(), 0) << "taken";
    }
    Praesentation_Aktiv = 0;
    Praesentation_Pause = 0;
    Clear_Key_State();
}

}  // namespace
