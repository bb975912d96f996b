// The club windows' rules without a screen: the club information window's column, series, results
// and head-to-head hand; the player card's transfer rights, rows, curves and nominations; the team
// information window's row list, row texts, camera button, goal-scene replay and row swap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "management/aufstellung_seite.h"
#include "management/spielerkarte.h"
#include "management/team_info.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "management/vereinsinfo.h"
#include "management_fixture.h"
#include "match/anzeige.h"
#include "match/spieltag.h"
#include "match/torszenen.h"
#include "platform/kit/dialogs.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"

namespace {

// The base of the tests in this file: it points Verein_Rekorde at a zeroed block inside the
// fixture, so a test can write series and results by hand and read back the texts made from them.
// Messages are checked through Dialog_Antworten and window openings through Fenster_Protokoll,
// both emptied before each test. The card and team window fixtures build on it and add a squad's
// row ids.
class ClubWindows : public managementtest::ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Aktueller_Manager = 0;
        Dialog_Antworten.Texte.clear();
        m_records = Verein_Rekorde;
        std::memset(m_block, 0, sizeof m_block);
        Verein_Rekorde = m_block;
        Fenster_Protokoll.clear();
    }
    void TearDown() override {
        // The global pointer must leave m_block before the fixture object is destroyed. The match
        // and national team flags are reset here too, so a test that sets them need not clean up,
        // even when it fails.
        Verein_Rekorde = m_records;
        Spiel_Laeuft = 0;
        Nationalteam_Phase = 0;
        ManagementTest::TearDown();
    }
    static std::string last_message() { return Dialog_Antworten.Texte.empty() ? "" : Dialog_Antworten.Texte.back(); }
    static std::vector<std::string> column(uint16_t c, int view) {
        Vereinsinfo_Inhalt v;
        Vereinsinfo_Text(c, view, &v);
        return v.zeilen;
    }
    // Compares whole lines, so a text that is only part of a line does not count.
    static bool has(const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // One club's part of the block. The tests use bytes 0 to 20 as seven kinds of series with
    // three columns each, at kind * 3 + column, and the bytes from 21 on as results.
    static uint8_t* record(uint16_t c) { return Verein_Rekorde + c * Rekord_Groesse; }
    uint8_t* m_records = nullptr;
    uint8_t m_block[Rekorde_Groesse];
};

// Club information window.

TEST_F(ClubWindows, TheViewsGiveTheirStandingsAndSeriesColumns) {
    const struct {
        // The series column is not the view number throughout: view 3 reads column 0, the overall
        // one.
        int view, standings, column;
    } cases[] = {{1, 5, 1}, {2, 6, 2}, {3, 7, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(Vereinsinfo_Tabellenansicht(c.view), c.standings) << c.view;
        EXPECT_EQ(Vereinsinfo_Serienspalte(c.view), c.column) << c.view;
    }
}

TEST_F(ClubWindows, AClubWithoutKeptDataShowsOnlyItsTwoLines) {
    Vereinsinfo_Inhalt v;
    // 168 is the first club number without kept data, 167 the last one with it.
    Vereinsinfo_Text(168, 1, &v);
    EXPECT_TRUE(v.keine_daten);
    ASSERT_EQ(v.zeilen.size(), 2u);
    EXPECT_EQ(v.zeilen[0], Text(1326));
    EXPECT_EQ(v.zeilen[1], Text(1327));
    Vereinsinfo_Text(167, 1, &v);
    EXPECT_FALSE(v.keine_daten);
}

TEST_F(ClubWindows, BeforeAnyStatisticsTheSeriesAndResultsAreMissing) {
    const uint16_t other = uint16_t(club() + 1);
    // A null pointer stands for no statistics at all. The zeroed block further down is something
    // else: statistics exist, but no series is long enough, so a different text appears.
    Verein_Rekorde = nullptr;
    const auto lines = column(other, 1);
    EXPECT_TRUE(has(lines, Text(463)));
    EXPECT_TRUE(has(lines, std::string(Text(470)) + Text(460)));
    EXPECT_FALSE(has(lines, std::string(Text(471)) + Text(460)));
    EXPECT_FALSE(has(lines, Text(426)));
    Verein_Rekorde = m_block;
    const auto with = column(other, 1);
    EXPECT_TRUE(has(with, std::string(Text(471)) + Text(460)));
    EXPECT_TRUE(has(with, Text(473))) << "no series long enough";
    EXPECT_TRUE(has(with, Text(426)));
}

TEST_F(ClubWindows, AtMostThreeSeriesLinesAndTheOverlappingKindsLeftOut) {
    const uint16_t other = uint16_t(club() + 1);
    auto line = [](int count, int column, int kind) {
        return std::to_string(count) + Text(472) + Text(450 + column) + Text(453 + kind);
    };
    const struct {
        uint8_t counts[7];
        std::vector<int> kinds;
    } cases[] = {
        {{3, 0, 0, 0, 4, 0, 0}, {0}},        // unbeaten left out after wins
        {{0, 2, 0, 5, 0, 0, 0}, {1}},        // without a win left out after defeats
        {{0, 0, 0, 5, 4, 0, 0}, {3, 4}},     // both when the first is missing
        {{2, 2, 2, 0, 0, 3, 9}, {0, 1, 2}},  // three at most
        {{1, 1, 1, 1, 1, 1, 1}, {}},         // a count of 1 is no series
    };
    for (const auto& c : cases) {
        // Column 1 is the one view 1 reads.
        for (int k = 0; k < 7; ++k) record(other)[k * 3 + 1] = c.counts[k];
        const auto lines = column(other, 1);
        int found = 0;
        // Looks for the line of each kind, so a line too many is noticed as well as a missing one.
        for (int k = 0; k < 7; ++k) found += has(lines, line(c.counts[k], 1, k));
        EXPECT_EQ(found, int(c.kinds.size()));
        for (int k : c.kinds) EXPECT_TRUE(has(lines, line(c.counts[k], 1, k))) << k;
        EXPECT_EQ(has(lines, Text(473)), c.kinds.empty());
    }
    // Column 1 still holds the ones of the last case; view 3 must ignore them and show the 6 from
    // column 0.
    record(other)[0 * 3 + 0] = 6;  // the overall column serves "Gesamt"
    EXPECT_TRUE(has(column(other, 3), line(6, 0, 0)));
}

TEST_F(ClubWindows, TheOwnClubAndTheNationalTeamShowNoHeadToHead) {
    Vereinsinfo_Inhalt v;
    Vereinsinfo_Text(club(), 3, &v);
    // There is no opponent to compare with when the club is the manager's own or no club at all.
    EXPECT_FALSE(v.gegenueber);
    Vereinsinfo_Text(Kein_Verein, 3, &v);
    EXPECT_FALSE(v.gegenueber);
    Vereinsinfo_Text(uint16_t(club() + 1), 3, &v);
    EXPECT_TRUE(v.gegenueber);
}

TEST_F(ClubWindows, AClubWithoutResultsShowsTheEmptyTextsAndANeutralHand) {
    const uint16_t other = uint16_t(club() + 1);
    // With 255 in each slot both halves of the line show the empty text, the balance is 0 and the
    // hand rests at 2, the middle of its range from 0 to 4.
    std::memset(Manager_Verein_Info[0][other], 255, 10);
    Vereinsinfo_Inhalt v;
    Vereinsinfo_Text(other, 3, &v);
    EXPECT_TRUE(has(v.zeilen, std::string(Text(477)) + Text(478) + Text(479) + Text(478)));
    EXPECT_EQ(v.bilanz, 0);
    EXPECT_EQ(v.hand, 2);
}

TEST_F(ClubWindows, TheHandSumsTheViewsResults) {
    const uint16_t other = uint16_t(club() + 1);
    uint8_t* h = Manager_Verein_Info[0][other];
    std::memset(h, 255, 10);
    // At the club's ground (bytes 5-9): two club wins, one defeat; at the manager's: three club wins.
    const uint8_t home[3] = {0x21, 0x30, 0x01}, away[3] = {0x10, 0x20, 0x42};
    std::memcpy(h + 5, home, 3);
    std::memcpy(h, away, 3);
    const struct {
        int view, balance, hand;
    } cases[] = {{1, 1, 2}, {2, 3, 3}, {3, 4, 4}};
    for (const auto& c : cases) {
        Vereinsinfo_Inhalt v;
        Vereinsinfo_Text(other, c.view, &v);
        EXPECT_EQ(v.bilanz, c.balance) << c.view;
        EXPECT_EQ(v.hand, c.hand) << c.view;
    }
    Vereinsinfo_Inhalt v;
    Vereinsinfo_Text(other, 3, &v);
    EXPECT_TRUE(has(v.zeilen, std::string(Text(477)) + "2:1,3:0,0:1" + Text(479) + "1:0,2:0,4:2"));
    // Each byte reads 0:5, so the balance falls far below the hand's range and the hand must be
    // held at 0.
    std::memset(h, 0x05, 10);  // ten defeats of the club: the hand stays at its end
    Vereinsinfo_Text(other, 3, &v);
    EXPECT_EQ(v.hand, 0);
}

TEST_F(ClubWindows, GesamtShowsTheBetterResultOfEachPair) {
    const uint16_t other = uint16_t(club() + 1);
    uint8_t* r = record(other);
    // A home result and its away partner lie four bytes apart. The wins compare by goal
    // difference, 3 at home against 4 away, so the away one is shown; the defeats are 4 at home
    // against 1 away, so the home one is shown.
    r[21 + 0] = 0x41;  // home win 4:1
    r[21 + 4] = 0x15;  // away win 1:5 (the home side first): the larger win
    r[21 + 1] = 0x04;  // home defeat 0:4: the heavier
    r[21 + 5] = 0x21;  // away defeat 2:1
    char away[160], home[160], empty[160];
    Ergebnis_Text(other, 4, away);
    Ergebnis_Text(other, 1, home);
    Ergebnis_Text(other, 6, empty);
    const auto lines = column(other, 3);
    EXPECT_TRUE(has(lines, std::string(away) + Text(475)));
    EXPECT_TRUE(has(lines, std::string(home) + Text(474)));
    EXPECT_TRUE(has(lines, empty)) << "both results empty";
    EXPECT_TRUE(has(lines, Text(446)));
    // View 1 does not compare the pair: it shows the home win although the away win is larger.
    const auto heim = column(other, 1);
    char first[160];
    Ergebnis_Text(other, 0, first);
    EXPECT_TRUE(has(heim, first));
    EXPECT_TRUE(has(heim, Text(429)));
}

TEST_F(ClubWindows, TheStrengthScaleSkipsEmptySlots) {
    const uint16_t first = first_slot(club());
    // With no player the limits keep their starting values, smallest 99 and largest 0, so the
    // smallest lies above the largest. A slot read as a player by mistake would change them.
    for (int k = 0; k < 24; ++k) Kader_Slots[first + k] = Kein_Spieler;
    EXPECT_NO_FATAL_FAILURE(Kader_Staerke_Spanne(club()));
    EXPECT_EQ(Staerke_Kleinste, 99);
    EXPECT_EQ(Staerke_Groesste, 0);
    const uint16_t a = 100, b = 101;
    shape(a, 5, 40, 40, 1);
    shape(b, 5, 80, 80, 1);
    Kader_Slots[first + 3] = a;
    Kader_Slots[first + 9] = b;
    Kader_Staerke_Spanne(club());
    EXPECT_EQ(Staerke_Kleinste, Spieler_Staerke(Spieler_Skills[a], 1));
    EXPECT_EQ(Staerke_Groesste, Spieler_Staerke(Spieler_Skills[b], 1));
}

TEST_F(ClubWindows, TheMemoryProbeAnswersBothWays) {
    EXPECT_TRUE(Dunkel_Speicher_Frei());
    std::vector<void*> hogs;
    // Takes a little over half of the largest block per round, which keeps the leftover of that
    // block below half, until no block is big enough for the dimmed background.
    while (M_Largest_Free() >= Dunkel_Speicher)
        if (void* p = M_Alloc(M_Largest_Free() / 2 + 16)) hogs.push_back(p);
        else break;
    EXPECT_FALSE(Dunkel_Speicher_Frei());
    // Once freed, the pieces must again form a block of the full size, or the last probe fails.
    for (void* p : hogs) M_Free(p);
    EXPECT_TRUE(Dunkel_Speicher_Frei());
}

TEST_F(ClubWindows, TheValueColourRunsFromGreenToRed) {
    Screen_Depth = 16;
    // The colour is a 16-bit word with red from bit 11 up and green below it: the low end has red
    // 4 and green 31, the high end the reverse. The last argument turns the scale round.
    EXPECT_EQ(Wert_Farbe(0, 0, 80, 0), 4 * 2048 + 31 * 64);
    EXPECT_EQ(Wert_Farbe(80, 0, 80, 0), 31 * 2048 + 4 * 64);
    EXPECT_EQ(Wert_Farbe(80, 0, 80, 1), Wert_Farbe(0, 0, 80, 0));
    // With equal ends there is no range to divide by; the result is the colour of the high end.
    EXPECT_EQ(Wert_Farbe(50, 50, 50, 0), Wert_Farbe(61, 0, 61, 0)) << "a flat scale";
}

// Player card.

class PlayerCard : public ClubWindows {
protected:
    void SetUp() override {
        ClubWindows::SetUp();
        // Lent-out players and transfer entries left over from the session's setup would change
        // the rights lines, so both lists start empty.
        std::fill(std::begin(Neuzugaenge), std::end(Neuzugaenge), Kein_Spieler);
        std::fill(std::begin(Transferliste), std::end(Transferliste), 0u);
        Spielerkarte_Basis_Slot = first_slot(club());
        Clear_Table_Row_Ids();
        // The ids are stored as values. Emptying a slot later leaves its row id in place, which
        // the lent-out case relies on.
        for (int k = 0; k < 24; ++k) Push_Table_Row_Id(Kader_Slots[Spielerkarte_Basis_Slot + k]);
    }
    static Spielerkarte_Inhalt card(int row) {
        Spielerkarte_Inhalt k;
        Spielerkarte_Daten(row, &k);
        return k;
    }
};

TEST_F(PlayerCard, AComputerClubsPlayerHasNoStatistics) {
    Spielerkarte_Basis_Slot = first_slot(uint16_t(club() + 1));
    EXPECT_FALSE(Statistik_Verfuegbar(2));
    EXPECT_EQ(last_message(), "Keine Statistik verf\x81gbar");
    Spielerkarte_Basis_Slot = first_slot(club());
    // Emptied between the two calls, so that the silence of the second one can be proved.
    Dialog_Antworten.Texte.clear();
    EXPECT_TRUE(Statistik_Verfuegbar(2));
    EXPECT_TRUE(Dialog_Antworten.Texte.empty());
}

TEST_F(PlayerCard, TheTransferRightsLines) {
    const uint16_t own = club(), other = uint16_t(club() + 1);
    // A player with a club.
    Spielerkarte_Inhalt k = card(3);
    EXPECT_EQ(k.rechte[0], "Alle Transferrechte liegen beim aktuellen Verein.");
    EXPECT_EQ(k.rechte_y[0], 73);
    EXPECT_EQ(k.spieler, player(3));
    EXPECT_EQ(Spielerkarte_Spieler, player(3)) << "published as the picked player";
    // On loan: both clubs and the months.
    ASSERT_TRUE(Transferliste_Eintragen(player(4), other, own, 7));
    k = card(4);
    EXPECT_TRUE(k.ausgeliehen);
    EXPECT_EQ(k.rechte[0], std::string(Text(986)) + Team_Name_Text(other) + Text(987) + Team_Name_Text(own));
    EXPECT_EQ(k.rechte[1], std::string(Text(988)) + "7" + Text(977) + Text(978));
    EXPECT_EQ(k.zweiter_verein, own);
    // A national squad member: his club and the national team.
    Kader_Slots[Slot_Nationalkader + 2] = player(5);
    k = card(5);
    EXPECT_TRUE(k.national);
    EXPECT_EQ(k.rechte[0], Text(983));
    EXPECT_EQ(k.rechte[1], std::string(Text(984)) + Team_Name_Text(own));
    EXPECT_EQ(k.zweiter_verein, Kein_Verein);
    // Lent out by the manager: the slot is empty, the row id names him.
    const uint16_t lent = player(6);
    // The slot no longer leads to the player, so the card has to match the row id against
    // Neuzugaenge, and only an entry of the current manager counts.
    Kader_Slots[Spielerkarte_Basis_Slot + 6] = Kein_Spieler;
    Neuzugaenge[0] = lent;
    Neuzugaenge_Manager[0] = 0;
    ASSERT_TRUE(Transferliste_Eintragen(lent, own, other, 5));
    k = card(6);
    EXPECT_TRUE(k.gezeigt && k.verliehen);
    EXPECT_EQ(k.rechte[1], std::string(Text(985)) + Team_Name_Text(other));
    EXPECT_EQ(k.werte[2], Text(992));
    EXPECT_EQ(k.werte[5], Text(992));
    Neuzugaenge_Manager[0] = 1;
    EXPECT_FALSE(card(6).gezeigt) << "another manager's lent-out player";
    // Without a club.
    Spielerkarte_Basis_Slot = Slot_Poolende;
    Clear_Table_Row_Ids();
    Push_Table_Row_Id(Kader_Slots[Slot_Poolende]);
    Kader_Slots[Slot_Poolende] = 200;
    k = card(0);
    EXPECT_EQ(k.rechte[0], Text(989));
    EXPECT_EQ(k.rechte_y[0], 70);
}

TEST_F(PlayerCard, ConditionContractInsuranceAndValueRows) {
    const uint16_t pl = player(2);
    uint8_t* e = Aufstellung[0][2];
    e[AE::Vertragsmonate] = 14;
    Feld_I32_Setzen(e + AE::Wert, 12000);
    // Two values in one byte: the kind 2 in the upper two bits and 9 months below them, 128 + 9 =
    // 137.
    e[AE::Versicherung] = uint8_t(2 << 6 | 9);
    Feld_I16_Setzen(e + AE_Praemienwort, 50);
    Feld_I32_Setzen(e + AE_Gezahlt, 0);
    // Clears the two five-bit counters, absence in bits 16 to 20 of the status and injury in bits
    // 27 to 31 of the skills, so the player starts fit.
    Spieler_Status[pl] &= ~(31u << 16);
    Spieler_Skills[pl] &= ~(31u << 27);
    Spielerkarte_Inhalt k = card(2);
    EXPECT_EQ(k.werte[1], "Alles in Ordnung");
    EXPECT_EQ(k.werte[2], std::string(Text(993)) + "14" + Text(996));
    EXPECT_NE(k.gehalt.find(Text(949)), std::string::npos);
    EXPECT_NE(k.werte[3].find(Text(678)), std::string::npos);
    EXPECT_NE(k.werte[3].find(std::string(Text(993)) + "9" + Text(996)), std::string::npos);
    EXPECT_EQ(k.werte[4], Text(998));
    EXPECT_TRUE(k.umworben.empty());
    uint32_t fee = 0, wage = 0;
    // The expected price comes from the same calculation the card must use, so the test holds for
    // whatever player the squad has in this row.
    Spielerwert_Gerundet(first_slot(club()) + 2, &fee, &wage, 0, 24, 100);
    char money[64];
    Format_Money(money, int32_t(fee), 0x80, "");
    EXPECT_EQ(k.werte[5], money);
    // 255 is a marker with a text of its own, not a contract of 255 months.
    e[AE::Vertragsmonate] = 255;
    ASSERT_GE(Angebot_Eintragen(-1, pl, club() + 1, club() + 1, 30000, nullptr, 24, 0), 0);
    k = card(2);
    EXPECT_EQ(k.werte[2], Text(995));
    // Finding the text at position 0 means that the line starts with it.
    EXPECT_EQ(k.umworben.rfind(Text(997), 0), 0u);
    EXPECT_NE(k.umworben.find(") !"), std::string::npos);
    const struct {
        uint32_t absence, injury;
        std::string shown;
    } conditions[] = {{0, 31, "INVALIDE"}, {2, 0, std::string(Text(993)) + "2" + Text(994)}, {0, 5, Text(693)}};
    // Only the two counters are replaced and the other bits of the words stay. An injury of 31,
    // the highest value five bits can hold, shows the player as an invalid; 5 gives the ordinary
    // injury text.
    for (const auto& c : conditions) {
        Spieler_Status[pl] = (Spieler_Status[pl] & ~(31u << 16)) | c.absence << 16;
        Spieler_Skills[pl] = (Spieler_Skills[pl] & ~(31u << 27)) | c.injury << 27;
        EXPECT_EQ(card(2).werte[1], c.shown) << c.injury;
    }
    Spielerkarte_Basis_Slot = first_slot(uint16_t(club() + 1));
    k = card(2);
    // For a computer club's player the contract, insurance and bonus rows show the same substitute
    // text.
    for (int i = 2; i < 5; ++i) EXPECT_EQ(k.werte[i], Text(130)) << i;
}

TEST_F(PlayerCard, TheNationalCoachNominatesAndDrops) {
    const uint16_t german = player(1), foreign = player(2);
    // Spielmodus is put back at the end of the test, since TearDown resets only the phase.
    const int32_t kind = Spielmodus;
    Spielmodus = 2;  // the national team can be coached
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    Nationalteam_Phase = 1;
    for (int s = Slot_Nationalkader; s < Anzahl_Slots; ++s) Kader_Slots[s] = Kein_Spieler;
    Spieler_Flags[foreign] |= 0x80;  // nation 32 and above
    ASSERT_EQ(Get_Spieler_Nation(german), 0);
    ASSERT_NE(Get_Spieler_Nation(foreign), 0);
    // The return value says whether the card closes, not whether the player was taken: the foreign
    // player is refused and it is still true. A second call for a member drops him again.
    EXPECT_TRUE(Spielerkarte_Nominieren(1));
    EXPECT_TRUE(Ist_Nationalspieler(Spielerkarte_Basis_Slot + 1));
    EXPECT_TRUE(Spielerkarte_Nominieren(2)) << "the card still closes";
    EXPECT_FALSE(Ist_Nationalspieler(Spielerkarte_Basis_Slot + 2));
    EXPECT_TRUE(Dialog_Antworten.Texte.empty()) << "a foreign player is left out silently";
    EXPECT_TRUE(Spielerkarte_Nominieren(1));
    EXPECT_FALSE(Ist_Nationalspieler(Spielerkarte_Basis_Slot + 1)) << "a member is dropped";
    // 23 players fill the squad. The next nomination is refused with a message, and false keeps
    // the card open.
    for (int s = 0; s < 23; ++s) Kader_Slots[Slot_Nationalkader + s] = uint16_t(1000 + s);
    EXPECT_FALSE(Spielerkarte_Nominieren(1));
    EXPECT_EQ(last_message(), "Mehr Spieler d\x81rfen Sie nicht nominieren.");
    EXPECT_FALSE(Ist_Nationalspieler(Spielerkarte_Basis_Slot + 1));
    Nationalteam_Phase = 0;
    EXPECT_FALSE(Spielerkarte_Nominieren(3)) << "outside the phase the button does nothing";
    Spielmodus = kind;
}

TEST_F(PlayerCard, CurvesOnAbsoluteAndRelativeScales) {
    uint8_t entry[Eintrag_Groesse] = {};
    const uint8_t values[4] = {0, 100, 200, 255};
    for (int i = 0; i < 4; ++i) {
        entry[AE::Verlauf_Wert + i] = values[i];
        entry[AE::Verlauf_AB + i] = 60;
        entry[AE::Verlauf_C + i] = uint8_t(10 * i);
    }
    // The second argument is the number of points of the first curve, the third that of the second
    // curve, and the last chooses the absolute scale.
    Statistik_Kurven_Aus(entry, 4, 4, 1);
    EXPECT_EQ(Statistik_Kurven[0].anzahl, 4);
    EXPECT_EQ(Statistik_Kurven[0].hoehe[3], 170);
    // Whole-number division: 100 * 170 / 255 gives 66. The fourth curve is the sum of the other
    // three on a scale up to 765, so 255 + 60 + 30 = 345 gives 76.
    EXPECT_EQ(Statistik_Kurven[0].hoehe[1], 100 * 170 / 255);
    EXPECT_EQ(Statistik_Kurven[1].hoehe[0], 60 * 170 / 255);
    EXPECT_EQ(Statistik_Kurven[3].hoehe[3], (255 + 60 + 30) * 170 / 765);
    Statistik_Kurven_Aus(entry, 4, 4, 0);
    // On the relative scale each series runs from its own smallest value at 0 to its largest at
    // 170, so the third curve reaches the top with a value of only 30. A series without any spread
    // lies in the middle, at 85.
    EXPECT_EQ(Statistik_Kurven[0].hoehe[3], 170);
    EXPECT_EQ(Statistik_Kurven[0].hoehe[0], 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Statistik_Kurven[1].hoehe[i], 85) << "a flat series at 50";
    EXPECT_EQ(Statistik_Kurven[2].hoehe[3], 170);
    Statistik_Kurven_Aus(entry, 1, 0, 1);
    EXPECT_EQ(Statistik_Kurven[0].anzahl, 1) << "one point: not drawn";
    EXPECT_EQ(Statistik_Kurven[1].anzahl, 0);
}

TEST_F(PlayerCard, TheSwitchesStayBetweenCards) {
    // Building a card must not reset the switches; they are set back to 1 afterwards because they
    // are globals that other tests share.
    Kurve_An[1] = 0;
    Kurven_Absolut = 0;
    Spielerkarte_Inhalt k = card(1);
    EXPECT_EQ(Kurve_An[1], 0);
    EXPECT_EQ(Kurven_Absolut, 0);
    Kurve_An[1] = 1;
    Kurven_Absolut = 1;
}

TEST_F(PlayerCard, OpeningARowBeyondTheTableDoesNothing) {
    // The table has 24 rows, so row 30 must be refused before a window is noted.
    EXPECT_EQ(Spielerkarte_Oeffnen(first_slot(club()), 30), 0);
    EXPECT_TRUE(Fenster_Protokoll.empty());
    EXPECT_EQ(Spielerkarte_Oeffnen(first_slot(club()), 2), 1);
    // The card's club is worked out from the base slot passed in.
    EXPECT_EQ(Spielerkarte_Verein, int16_t(club()));
    ASSERT_EQ(Fenster_Protokoll.size(), 1u);
    EXPECT_EQ(Fenster_Protokoll[0], "Spielerkarte 1 2");
}

class TwoManagersCard : public PlayerCard {
protected:
    // Gives the session a second human manager, so that there are two line-ups to tell apart.
    int managers() const override { return 2; }
};

TEST_F(TwoManagersCard, AnotherManagersPlayerShowsHisOwnEntry) {
    const uint16_t second = Manager_Verein(1);
    ASSERT_NE(second, club());
    Spielerkarte_Basis_Slot = first_slot(second);
    // The club that owns the base slot decides whose line-up is read, not the current manager.
    EXPECT_EQ(Spielerkarte_Statistik_Eintrag(4), Aufstellung[1][4]);
    Spielerkarte_Basis_Slot = first_slot(club());
    EXPECT_EQ(Spielerkarte_Statistik_Eintrag(4), Aufstellung[0][4]);
    // Picks a club that neither manager has: two further on, or three if that is the second
    // manager's.
    Spielerkarte_Basis_Slot = first_slot(uint16_t(club() + 2 == second ? club() + 3 : club() + 2));
    EXPECT_EQ(Spielerkarte_Statistik_Eintrag(4), nullptr);
}

// Team information window.

class TeamInfo : public PlayerCard {};

TEST_F(TeamInfo, TheTopOfTheTable) {
    const struct {
        int rows, top;
    } cases[] = {{8, 107}, {24, 0}, {1, 156}, {23, 2}, {21, 16}};
    for (const auto& c : cases) EXPECT_EQ(Team_Info_Oben(c.rows), c.top) << c.rows;
}

TEST_F(TeamInfo, SquadRowsComeFirstThenTheLentOutOnes) {
    const uint16_t first = first_slot(club());
    // The upper bits of a slot word mark the player's part in the line-up and the lower twelve
    // hold his number. The marks choose the colour of his name, and row 15 has its marks removed
    // so that the transfer list colour can show.
    Kader_Slots[first + 0] = uint16_t(player(0) | 0x8000);
    Kader_Slots[first + 12] = uint16_t(player(12) | 0x4000);
    Kader_Slots[first + 15] = player(15) & 0x0FFF;
    ASSERT_TRUE(Transferliste_Eintragen(player(15), club(), uint16_t(club() + 1), 3));
    Neuzugaenge[3] = 2000;
    Neuzugaenge_Manager[3] = 0;
    Neuzugaenge[5] = 2001;
    Neuzugaenge_Manager[5] = 1;  // another manager's
    Kader_Tabelle_Zeilen(club());
    const Kader_Tabelle& t = Team_Zeilen;
    const int squad = Kader_Anzahl(club(), 3);
    EXPECT_EQ(t.kader, std::min(squad, 24));
    // A lent-out row is added only while the squad leaves room below 24, so the checks depend on
    // the size of this squad.
    EXPECT_EQ(t.verliehene, t.kader < 24 ? 1 : 0);
    if (t.kader < 24) {
        EXPECT_EQ(t.zeilen[t.kader].id, 2000);
        EXPECT_EQ(t.zeilen[t.kader].grund, 0x00FF);
        EXPECT_EQ(t.zeilen[t.kader].name, 0x51CA);
        // A lent-out player's entry has the same index as his place in Neuzugaenge, here 3, not
        // the number of his table row.
        EXPECT_EQ(t.zeilen[t.kader].eintrag, Neuzugaenge_Aufstellung[3]);
    }
    EXPECT_EQ(t.zeilen[0].name, 0x51CA);
    EXPECT_EQ(t.zeilen[12].name, 0x7B0F);
    ASSERT_GT(t.kader, 15);
    EXPECT_EQ(t.zeilen[15].name, 0x0821) << "on the transfer list";
    EXPECT_EQ(t.zeilen[3].eintrag, Aufstellung[0][3]);
    const int32_t colours[4] = {int32_t(Colour_Table[25]), 0xA454, int32_t(Colour_Table[27]), int32_t(Colour_Table[20])};
    // The listed player counts twice, so the squad's rows may end in an empty slot: it has no
    // player whose position could colour it.
    for (int r = 0; r < t.kader; ++r) {
        const uint16_t pl = t.zeilen[r].id & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        EXPECT_EQ(t.zeilen[r].grund, colours[Spieler_Status[pl] & 3]) << r << ": " << pl;
    }
    // A computer club has no entries and no lent-out rows.
    Kader_Tabelle_Zeilen(uint16_t(club() + 1));
    EXPECT_EQ(t.verliehene, 0);
    EXPECT_EQ(t.zeilen[0].eintrag, nullptr);
}

TEST_F(TeamInfo, TheRowListHoldsAtMost24Rows) {
    const uint16_t first = first_slot(club());
    for (int k = 0; k < 24; ++k)
        if ((Kader_Slots[first + k] & 0x0FFF) >= Anzahl_Spieler) Kader_Slots[first + k] = uint16_t(1500 + k);
    for (int e = 0; e < 12; ++e) Neuzugaenge[e] = uint16_t(2000 + e), Neuzugaenge_Manager[e] = 0;
    Kader_Tabelle_Zeilen(club());
    EXPECT_EQ(Team_Zeilen.anzahl, 24);
    EXPECT_EQ(Team_Zeilen.verliehene, 0);
    // One slot becomes free, so exactly one of the twelve gets a row and the total stays 24.
    Kader_Slots[first + 23] = Kein_Spieler;
    Kader_Tabelle_Zeilen(club());
    EXPECT_EQ(Team_Zeilen.anzahl, 24);
    EXPECT_EQ(Team_Zeilen.verliehene, 1);
}

TEST_F(TeamInfo, RowTextsOfBothPages) {
    const uint16_t pl = player(1);
    shape(pl, 7, 61, 52, 2, 70);
    Kader_Slots[first_slot(club()) + 1] = uint16_t(pl | 0x8000);
    Aufstellung[0][1][AEK::Liga_Spiele] = 12;
    Aufstellung[0][1][AEK::Europa_Spiele] = 3;
    Kader_Tabelle_Zeilen(club());
    char text[400];
    Kader_Zeile_Text(text, sizeof text, 1, 0);
    const std::string a = text;
    EXPECT_NE(a.find(std::string("@TZ0110") + Text(631)), std::string::npos);
    // Each tag carries a four-digit column with the value right behind it: 61 at 165, 52 at 180
    // and 65 at 195.
    EXPECT_NE(a.find("@TL016561@TL018052@TL019565"), std::string::npos) << "a third skill of 70 shows 65";
    // The line must begin with the shirt number, which is kept in the low five bits counting from
    // 0 and is therefore shown one higher.
    EXPECT_EQ(a.rfind("@TR0014" + std::to_string((Spieler_Nummer[pl] & 31) + 1), 0), 0u);
    Kader_Zeile_Text(text, sizeof text, 1, 1);
    const std::string b = text;
    EXPECT_NE(b.find("@TR011323"), std::string::npos) << "age 7 + 16";
    EXPECT_NE(b.find("@TR029012@TR03223"), std::string::npos);
    Kader_Slots[first_slot(club()) + 1] = pl;
    Kader_Tabelle_Zeilen(club());
    Kader_Zeile_Text(text, sizeof text, 1, 0);
    // Without the mark in the slot word the name's tag follows the empty number column at once.
    EXPECT_EQ(std::string(text).rfind("@TR0014@TL0021", 0), 0u) << "no number without line-up marks";
}

TEST_F(TeamInfo, ATeamWithoutRows) {
    Kader_Tabelle_Zeilen(200);
    EXPECT_EQ(Team_Zeilen.anzahl, 0);
    Kader_Tabelle_Zeilen(Kein_Verein);
    EXPECT_EQ(Team_Zeilen.anzahl, Kader_Anzahl(Kein_Verein, 3));
}

TEST_F(TeamInfo, TheCameraButtonStepsThroughTheModes) {
    const uint16_t c = uint16_t(club() + 1);
    // The mode sits in the top two bits of Team_Bonus. Clearing them for each team makes sure that
    // cameras from the loaded data do not count towards the limit.
    for (int t = 0; t < Anzahl_Teams; ++t) Team_Bonus[t] &= 0x3F;
    const struct {
        int state, next, mode;
    } steps[] = {{8, 9, 1}, {9, 7, 2}, {7, 8, 0}};
    for (const auto& s : steps) {
        // Puts the club into the mode that belongs to the button state: 8 is mode 0, 9 is mode 1
        // and 7 is mode 2. One press leads from 8 to 9 to 7 and back to 8.
        Team_Bonus[c] = uint8_t((Team_Bonus[c] & 0x3F) | (s.state == 7 ? 2 : s.state == 8 ? 0 : 1) << 6);
        EXPECT_EQ(Team_Info_Kamera(c, s.state), s.next) << s.state;
        EXPECT_EQ(Kamera_Modus(c), s.mode) << s.state;
    }
    EXPECT_EQ(Kamera_Knopf_Zustand(0), 8);
    EXPECT_EQ(Kamera_Knopf_Zustand(1), 9);
    EXPECT_EQ(Kamera_Knopf_Zustand(2), 7);
    // Four clubs already in mode 2: mode 1 goes to 0 with the message, mode 0 to 1 uncounted.
    for (int t = 20; t < 24; ++t) Team_Bonus[t] |= 0x80;
    Team_Bonus[c] = uint8_t((Team_Bonus[c] & 0x3F) | 1 << 6);
    EXPECT_EQ(Team_Info_Kamera(c, 9), 8);
    EXPECT_EQ(Kamera_Modus(c), 0);
    EXPECT_EQ(last_message(), "So viele Kameras sind nicht erlaubt!");
    Dialog_Antworten.Texte.clear();
    EXPECT_EQ(Team_Info_Kamera(c, 8), 9);
    EXPECT_EQ(Kamera_Modus(c), 1);
    EXPECT_TRUE(Dialog_Antworten.Texte.empty());
    // National teams count among themselves.
    const uint16_t nation = uint16_t(Kein_Verein + 3);
    Team_Bonus[nation] = uint8_t((Team_Bonus[nation] & 0x3F) | 1 << 6);
    EXPECT_EQ(Team_Info_Kamera(nation, 9), 7);
    EXPECT_EQ(Kamera_Modus(nation), 2);
}

TEST_F(TeamInfo, DuringAMatchBothButtonsGiveTheirMessages) {
    Spiel_Laeuft = 1;
    const uint16_t c = uint16_t(club() + 1);
    const uint8_t before = Team_Bonus[c];
    // The button keeps its state and the club's byte is untouched: the refusal comes before any
    // change.
    EXPECT_EQ(Team_Info_Kamera(c, 8), 8);
    EXPECT_EQ(Team_Bonus[c], before);
    EXPECT_EQ(last_message(), "Leider w\x84hrend des Spieles nicht m\x94glich");
    int32_t index = 0;
    Team_Info_Torszene(c, &index);
    EXPECT_EQ(last_message(), "Diese Funktion ist leider w\x84hrend des Spiels nicht anw\x84hlbar");
}

TEST_F(TeamInfo, TheGoalSceneButtonReplaysTheClubsScenesInTurn) {
    const uint16_t c = uint16_t(club() + 1);
    int32_t index = 0;
    Team_Info_Torszene(c, &index);
    EXPECT_EQ(last_message(), "F\x81r dieses Team ist leider keine Torszene gespeichert!");
    EXPECT_EQ(index, 0);
    Torszenen_Anfrage lines[3] = {};
    // The club appears as the first team of one scene and as the second team of another; the scene
    // between them belongs to others and must be skipped.
    const uint16_t pairs[3][2] = {{c, 40}, {41, 42}, {43, c}};
    for (int i = 0; i < 3; ++i) {
        std::fill(std::begin(lines[i].feld), std::end(lines[i].feld), 0);
        lines[i].feld[2] = pairs[i][0];
        lines[i].feld[3] = pairs[i][1];
    }
    ASSERT_TRUE(Torszenen_Liste("torsch", 0, lines, 3));
    // Counts from 0, so 1 asks for the second scene of the club. Each match lowers the counter,
    // which ends at -1 when the scene is found; with two matches a request for 2 finds nothing.
    int32_t wanted = 1;
    EXPECT_EQ(Torszenen_Suchen("torsch", 1, c, &wanted), lines[2].feld[8]);
    EXPECT_EQ(wanted, -1);
    wanted = 2;
    EXPECT_EQ(Torszenen_Suchen("torsch", 1, c, &wanted), -1);
    // The scene files are missing: the replay reports it, the index still moves on and wraps.
    Dialog_Antworten.Texte.clear();
    Team_Info_Torszene(c, &index);
    EXPECT_EQ(index, 1);
    Team_Info_Torszene(c, &index);
    EXPECT_EQ(index, 2);
    // Index 2 is past the club's two scenes, so the search starts again at the first one and
    // leaves the index at 1.
    Team_Info_Torszene(c, &index);
    EXPECT_EQ(index, 1) << "wrapped to the first";
    EXPECT_EQ(last_message(), "Torszene konnte nicht geladen werden");
    EXPECT_EQ(Torszenen_Fenster, 0);
}

TEST_F(TeamInfo, ADropSwapsTheTwoPlaces) {
    const uint16_t first = first_slot(club());
    for (int p = 0; p < 24; ++p) {
        const uint16_t pl = player(p);
        // Absence, injury and bit 12 are cleared so that no player's condition can influence the
        // swap; then the first eleven places get one mark, the next six the other and the rest
        // none.
        Spieler_Status[pl] &= ~(31u << 16 | 1u << 12);
        Spieler_Skills[pl] &= ~(31u << 27);
        Kader_Slots[first + p] = uint16_t(pl | (p < 11 ? 0x8000 : p < 17 ? 0x4000 : 0));
    }
    Kader_Tabelle_Zeilen(club());
    Manager_Optionen[0][0] = 3;
    const uint16_t a = player(2), b = player(3);
    EXPECT_TRUE(Team_Info_Tauschen(club(), 2, 3));
    EXPECT_EQ(Kader_Slots[first + 2] & 0x0FFF, b);
    EXPECT_EQ(Kader_Slots[first + 3] & 0x0FFF, a);
    EXPECT_EQ(Manager_Optionen[0][0], 0) << "the line-up mark cleared";
    EXPECT_FALSE(Spieler_Status[a] & 1u << 12);
    EXPECT_FALSE(Team_Info_Tauschen(uint16_t(club() + 1), 2, 3)) << "another club's rows";
    // During a match the swap also sets bit 12 for the players in the first eleven places and
    // leaves it clear for the twelfth. Outside a match, as above, the bit was not set.
    Spiel_Laeuft = 1;
    Team_Info_Tauschen(club(), 4, 5);
    for (int p = 0; p < 11; ++p) EXPECT_TRUE(Spieler_Status[Kader_Slots[first + p] & 0x0FFF] & 1u << 12) << p;
    EXPECT_FALSE(Spieler_Status[Kader_Slots[first + 11] & 0x0FFF] & 1u << 12);
}

TEST_F(TeamInfo, WithoutAScreenTheWindowsOnlyNoteTheirOpening) {
    Team_Info(1, club());
    Vereinsinfo(0, club());
    // The line for the club window holds just the club, while the one for the team window also has
    // the first argument.
    EXPECT_EQ(Fenster_Protokoll, (std::vector<std::string>{"Team_Info 1 " + std::to_string(club()),
                                                           "Vereinsinfo " + std::to_string(club())}));
}

}  // namespace
