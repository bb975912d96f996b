// A whole season of the full club game with a savings movement every month: the savings history
// reads back exactly what was booked, and the automation switches beside it stay as they were.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "platform/tests/support/skript_seams.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/automatik.h"
#include "management/sparbuch.h"
#include "management_fixture.h"
#include "platform/system/common.h"

namespace {

using managementtest::ManagementTest;

struct Bewegung {
    int32_t betrag, tag;
};

TEST_F(ManagementTest, TheSavingsHistorySurvivesASeason) {
    Manager_Daten[0][FA::An] = 0;
    // Switches and slider values of the automation block, set apart from their defaults.
    Manager_Daten[0][MA::Werbung] = 1;
    Manager_I32_Setzen(0, MA::Regler_1, 7);
    Manager_I32_Setzen(0, MA::Regler_2, 9);
    Manager_Daten[0][MA::Stadion] = 1;
    uint8_t block[64];
    std::memcpy(block, Manager_Daten[0] + MA::Block, sizeof block);
    std::deque<Bewegung> erwartet;
    int32_t letzter_monat = -1, buchungen = 0, geprueft = 0;
    const uint32_t start = Spieltag_Zaehler;
    Menue_Antworten.Ende_Nach_Zuegen = 100000;
    Menue_Antworten.Bei_Zug = [&] {
        ASSERT_EQ(Sparbuch_Anzahl(0), int32_t(erwartet.size()));
        for (int i = 0; i < Sparbuch_Anzahl(0); ++i) {
            EXPECT_EQ(Sparbuch_Betrag(0, i), erwartet[size_t(i)].betrag)
                << "movement " << i << " day " << Spieltag_Zaehler;
            EXPECT_EQ(Sparbuch_Tag(0, i), erwartet[size_t(i)].tag)
                << "movement " << i << " day " << Spieltag_Zaehler;
        }
        // The block's unused bytes that hold the savings count and icons change with each movement.
        for (int b = 0; b < int(sizeof block); ++b) {
            const int offset = MA::Block + b;
            if (offset == SB::Anzahl || (offset >= SB::Bilder && offset < SB::Bilder + 3)) continue;
            EXPECT_EQ(block[b], Manager_Daten[0][offset]) << "byte " << offset << " day " << Spieltag_Zaehler;
        }
        ++geprueft;
        if (Date_Month != letzter_monat && Manager_I32(0, MD::Kontostand) > 10000) {
            letzter_monat = Date_Month;
            const int32_t betrag = 1000 + 100 * buchungen++;
            Aktueller_Manager = 0;
            ASSERT_EQ(Sparbuch_Buchen(0, betrag), 1);
            erwartet.push_back({betrag, int32_t(Spieltag_Zaehler)});
            if (erwartet.size() > size_t(Sparbuch_Zeilen)) erwartet.pop_front();
        }
        // Past the season turn, and on until the history has wrapped: a month without a match
        // day (the winter break, the summer) has no turn and no movement.
        if (Spieltag_Zaehler >= start + 372 && buchungen > Sparbuch_Zeilen)
            Menue_Antworten.Ende_Nach_Zuegen = Menue_Antworten.Zuege;
    };
    Saison_Schleife(0);
    Menue_Antworten.Bei_Zug = nullptr;
    EXPECT_GT(buchungen, Sparbuch_Zeilen) << "a movement every month with a turn";
    EXPECT_GT(geprueft, 40) << "every turn of the season";
    EXPECT_GT(Spieltag_Zaehler, start + 365) << "the season turn was passed";
}

}  // namespace
