// Scenes of the match engine: a watched pairing of two league clubs with its formation points,
// seeded scenes, and hand-made positions on an empty grid.
#pragma once

#include <cstring>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/kommentar.h"
#include "match/live.h"
#include "match/szene.h"
#include "match_fixture.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

namespace matchtest {

class SceneTest : public MatchTest {
protected:
    void SetUp() override {
        // The new game draws too: seeded, every test starts from the same squads.
        seed(1);
        MatchTest::SetUp();
        Einstellungen[40] = 0;
        Szenen_Paarungen_Anzahl = 0;
        m_clubs[0] = human();
        m_clubs[1] = uint16_t(human() == 6 ? 7 : 6);
        Team_Bonus[m_clubs[0]] |= 0x80;  // the human's match is watched
        ASSERT_EQ(Paarung_Merken(m_clubs[0], m_clubs[1]), 1);
        Szenen_Paarung_Suchen(m_clubs[0], m_clubs[1]);
        ASSERT_EQ(Formation_Index, 0);
        // What the engine and the commentary keep between scenes starts afresh.
        Szene = Szenen_Zustand{};
        std::memset(Kommentar_Ereignis, 0, sizeof Kommentar_Ereignis);
        Kommentar_Ereignis[0] = 127;
        std::memset(Kommentar_Lage, 0, sizeof Kommentar_Lage);
        Kommentar_Farbe = 1;
        Trikotfarben_Waehlen(4094, 0);
        Szene.Schussweite = 50;
        Szene.Schiedsrichter = 0;
        Szene.Wetter = 0;
        Szene.Temperatur = 15;
        Szene.Seite = 0;
        Szene.Paarung = 0;
        Szene.Minute = 30;
    }
    void seed(uint32_t s) {
        Runtime_Srand(s);
        Lcg_State = s % 4000000u;
    }
    int32_t play(uint32_t s, int32_t side = 0) {
        seed(s);
        return Szene_Spielen(m_clubs, side);
    }
    /// The player of squad position k of scene side s.
    uint16_t player(int side, int k) { return slot(m_clubs[side], k) & 0x0FFF; }
    /// An empty grid with both clubs and the given tactic values; side a attacks.
    void emptyScene(int a, uint8_t tactic = 1) {
        std::memset(Feldbelegung, 0, sizeof Feldbelegung);
        for (Szenen_Slot_Daten& s : Szenen_Slot) s = Szenen_Slot_Daten{}, s.spieler = Niemand;
        std::memset(Benommen, 0, sizeof Benommen);
        std::memset(Taktik_Werte, tactic, sizeof Taktik_Werte);
        for (int v = 4; v < 7; ++v) Taktik_Werte[0][v] = Taktik_Werte[1][v] = 0;
        for (Szenen_Zone& z : Zone) z = Szenen_Zone{0, 42, 0, 24};
        Szenen_Vereine[0] = m_clubs[0];
        Szenen_Vereine[1] = m_clubs[1];
        Szene.Angreifer = uint8_t(a);
        Szene.Tor_X = uint8_t(a == 0 ? 42 : 0);
        Szene.Endcode = 0;
        Szene.Standard_Art = 0;
        Szene.Schwerer_Ball = 0;
        Szene.Abseitsfalle = 0;
        Szene.Gegner = 0;
        Szene.Ereignisse = 0;
        Letzter_Halter[0] = Letzter_Halter[1] = Niemand;
        Umfeld = Umfeld_Zahlen{};
        Szene_Leerlauf = 0;
        for (auto& manager : Aufstellung)
            for (auto& e : manager) e[74] = 0xFF, e[75] = 0x0F;
    }
    /// Puts squad position k of its side on a cell (slot = k + 11 x side).
    void put(int slot, int x, int y) {
        const int side = slot >= 11, k = slot - 11 * side;
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(m_clubs[side], &first, &count);
        Szenen_Slot[slot].spieler = player(side, k);
        Szenen_Slot[slot].kader_slot = uint16_t(first + k);
        ASSERT_EQ(Feld_Setzen(slot, x, y, side), 1);
    }
    void ball(int x, int y) {
        Feld_Setzen(Ball_Slot, x, y, 2);
        Angriffslinie_Berechnen();
    }
    uint16_t m_clubs[2] = {};
};

}  // namespace matchtest
