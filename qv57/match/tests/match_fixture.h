// A new one-manager game on the default data set with the scene view off, and the day's match
// states made from the league schedule or by hand.
#pragma once

#include <cstring>
#include <vector>

#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/tests/game_fixture.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

namespace matchtest {

class MatchTest : public leaguetest::GameTest {
protected:
    MatchTest() { m_self_driven_clock = false; }  // the scenes' tests drive their own clocks
    void SetUp() override {
        // Every test starts from the same draws, whichever tests ran before it.
        Runtime_Srand(4711);
        Lcg_State = 4711;
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        Einstellungen[40] = 1;
        Abschnitte_Protokoll.clear();
    }
    /// The human manager's club.
    static uint16_t human() { return Manager_Verein(0); }
    /// Today's state of the first league's next matchday, made as the day preparation makes it.
    static void leagueDay(int group = 0) {
        Spiel_Status_Anzahl = 0;
        uint8_t codes[4] = {};
        int16_t opponents[8] = {};
        Liga_Spiele_Anlegen(group, codes, opponents, 0);
        for (int s = 0; s < Spiel_Status_Anzahl; ++s)
            for (int p = 0; p < Spiel_Status[s][SS::Anzahl]; ++p) Wetter_Und_Schiedsrichter(s, p);
    }
    /// A state of one kind over the given pairs, its results in m_words.
    void handState(uint8_t kind, uint8_t flags, const std::vector<uint16_t>& pairs) {
        Spiel_Status_Anzahl = 1;
        std::memset(Spiel_Status[0], 0, Spiel_Status_Groesse);
        Spiel_Status[0][SS::Art] = kind;
        Spiel_Status[0][SS::Flags] = flags;
        Spiel_Status[0][SS::Anzahl] = uint8_t(pairs.size() / 2);
        Spiel_Status[0][SS::Wettbewerb] = uint8_t(Spiel_Status_Record_Basis + 24);
        m_pairs = pairs;
        std::fill(std::begin(m_words), std::end(m_words), 0);
        Spiel_Status_Bezuege[0] = Spiel_Status_Bezug{};
        Spiel_Status_Bezuege[0].Paarungen = m_pairs.data();
        Spiel_Status_Bezuege[0].Ergebnisse[0] = m_words;
        for (int p = 0; p < int(pairs.size() / 2); ++p) Wetter_Und_Schiedsrichter(0, p);
    }
    /// The slot of squad position k of a club.
    static uint16_t& slot(uint16_t club, int k) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club, &first, &count);
        return Kader_Slots[first + k];
    }
    /// Leaves only n players of a club's eleven in the line-up.
    static void field(uint16_t club, int n) {
        for (int k = n; k < 11; ++k) slot(club, k) &= 0x3FFF;
    }
    std::vector<uint16_t> m_pairs;
    uint16_t m_words[32] = {};
};

}  // namespace matchtest
