// The live match on the scoreboard: only the human managers' matches are entered, with the
// bookings counted from the event list, the venue and the events copied over; a redraw of the
// live display then draws the single view on the screen.
#include <gtest/gtest.h>

#include <cstring>

#include "league/spieldaten.h"
#include "match/anzeige.h"
#include "match/hooks.h"
#include "match/live.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "match/tests/screen_fixture.h"

namespace {

using matchtest::differing;

class LiveAnzeige : public matchtest::ScreenTest {
protected:
    // The pairing of the day's first state in which a club plays, or -1.
    static int32_t pairing_of(uint16_t club) {
        for (int p = 0; p < Spiel_Status[0][SS::Anzahl]; ++p) {
            uint16_t h, a;
            if (Paarung_Von(0, p, &h, &a) && (h == club || a == club)) return p;
        }
        return -1;
    }
    // Appends an event: kind 0 goal (three words after it), 3 yellow, 5 red.
    static void add_event(int kind, uint16_t player, uint16_t team, int minute) {
        std::vector<uint16_t>& list = Spiel_Arbeit[0].Ereignisse;
        int32_t used = Spiel_Status_U16(0, SS::Ereignisse_Belegt);
        list[size_t(used)] = uint16_t(kind << 12 | player);
        list[size_t(used + 1)] = uint16_t(team << 7 | minute);
        used += 2;
        if (kind == 0 || kind == 1) {
            list[size_t(used)] = uint16_t(15 << 12 | 0x0FFF);
            list[size_t(used + 1)] = 0;
            used += 2;
        }
        Spiel_Status_U16_Setzen(0, SS::Ereignisse_Belegt, uint16_t(used));
    }
};

TEST_F(LiveAnzeige, OnlyTheHumanManagersMatchIsEnteredAndDrawn) {
    leagueDay();
    Spieltag_Zuruecksetzen();
    const uint16_t own = human();
    const int32_t p = pairing_of(own);
    ASSERT_GE(p, 0);
    Spiel_Arbeit[0].Ereignisse.assign(400, 0);
    // The day's result byte as the day's preparation leaves it: 0:0, the match not yet played.
    if (Spiel_Status_Bezuege[0].Liga_Ergebnisse) Spiel_Status_Bezuege[0].Liga_Ergebnisse[p] = 0;
    uint16_t home, away;
    ASSERT_TRUE(Paarung_Von(0, p, &home, &away));
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(home, &first, &count);
    const uint16_t scorer = Kader_Slots[first + 9] & 0x0FFF;
    add_event(0, scorer, home, 23);
    add_event(3, Kader_Slots[first + 3] & 0x0FFF, home, 30);
    add_event(3, 7, away, 31);
    add_event(5, 8, away, 40);
    Anzeige_Anzahl_Loeschen();
    Praesentation_Start(1);
    // A computer pairing first: it gets a board of the live match but none of the scoreboard.
    const int32_t other = p == 0 ? 1 : 0;
    EXPECT_EQ(Tafel_Anlegen(2, 0, other), 1);
    EXPECT_EQ(Anzeige_Tafel.anzahl, 0);
    EXPECT_EQ(Tafel_Anlegen(2, 0, p), 1);
    EXPECT_EQ(Anzeige_Tafel.anzahl, 1);
    EXPECT_EQ(Anzeige_Tafel.vereine[0][0], home);
    EXPECT_EQ(Anzeige_Tafel.tore[0][0] + Anzeige_Tafel.tore[0][1], 0);
    EXPECT_EQ(Anzeige_Tafel.gelb[0][0], 1);
    EXPECT_EQ(Anzeige_Tafel.gelb[0][1], 1);
    EXPECT_EQ(Anzeige_Tafel.rot[0][1], 1);
    EXPECT_NE(Anzeige_Tafel.ort[0][0], 0);
    // The update copies the events; the redraw draws the single view.
    Tafel_Update();
    EXPECT_EQ(Anzeige_Tafel.ereignisse[0].minute[0], 23);
    EXPECT_EQ(Anzeige_Tafel.ereignisse[0].art[0], 3);
    EXPECT_EQ(Anzeige_Tafel.ereignisse[0].spieler[0], scorer);
    EXPECT_STREQ(Anzeige_Tafel.ereignisse[0].name1[0], Spieler_Name_Text(scorer));
    EXPECT_EQ(Anzeige_Tafel.ereignisse[0].art[3], 1);
    EXPECT_EQ(Anzeige_Tafel.ereignisse[0].seite[3], 1);
    Bar(ScreenRP, 0, 0, 640, 480, 0x1234);
    Anzeige_Tafel.minute = 45;
    Anzeige_Zeichnen();
    EXPECT_EQ(Anzeige_Gezeichnet, 1);
    EXPECT_GT(differing(ScreenRP, 0, 0, 640, 480, 0x1234), 200000);
    keep("anzeige_live");
    Praesentation_Schliessen();
}

}  // namespace
