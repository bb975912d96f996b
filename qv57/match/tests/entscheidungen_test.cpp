// The computer's decisions in a match: tactics, substitutions, cards, injuries, man-marking.
#include <gtest/gtest.h>

#include <cstring>

#include "league/aufstellung.h"
#include "match/entscheidungen.h"
#include "match/live.h"
#include "match/mannschaftswerte.h"
#include "match/minuten.h"
#include "match_fixture.h"
#include "platform/system/common.h"

namespace {

using matchtest::MatchTest;

// Drives the computer's match decisions one call at a time on the first pairing of a league day
// and reads the results back from the packed squad, player and team words. The fixture resets the
// match day, gives match 0 an event buffer, makes it the current match and lines up both clubs.
// Decisions that depend on chance are repeated over seeds, either until the wanted outcome appears
// or to count how often it does. Because these calls change global state, the loops put the
// affected bits back before the next try.
class Decisions : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        leagueDay();
        Spieltag_Zuruecksetzen();
        Spiel_Arbeit[0].Ereignisse.assign(2000, 0);
        Spiel_Status_Bezuege[0].Ereignisse = Spiel_Arbeit[0].Ereignisse.data();
        Aktueller_Spielstatus = 0;
        Aktuelle_Paarung = 0;
        Paarung_Von(0, 0, &m_home, &m_away);
        for (uint16_t t : {m_home, m_away}) Auto_Aufstellung(t, 100);
        // The strictest referee.
        Spiel_Status[0][SS::Schiedsrichter] = 1;
        Schiedsrichter_Werte[1] = 3 << 3;
    }
    uint16_t m_home = 0, m_away = 0;
};

TEST_F(Decisions, AManagerWhoKeepsHisTacticKeepsIt) {
    Manager_U16_Setzen(0, MD::Verein, m_home);
    // Option 2 at 0 keeps the manager's own tactic: the stored 3 is passed on to the match values
    // and the team's traits stay untouched, although the side is behind. With the option at 1 the
    // second call rewrites bits 3 and 4 of the traits and leaves bits 9 to 15 alone.
    Manager_Optionen[0][2] = 0;
    Manager_Daten[0][MR::Taktik] = 3;
    const uint16_t traits = Team_Merkmale[m_home];
    Computer_Taktik(m_home, m_away, 0, 2, 0, 0, 85, 0);
    EXPECT_EQ(Spiel_Arbeit[0].Werte[0][8], 3);
    EXPECT_EQ(Team_Merkmale[m_home], traits);
    Manager_Optionen[0][2] = 1;
    Computer_Taktik(m_home, m_away, 0, 1, 0, 0, 85, 0);
    EXPECT_EQ(Team_Merkmale[m_home] & 0xFE00, traits & 0xFE00) << "the temperament is kept";
    EXPECT_EQ(Team_Merkmale[m_home] >> 3 & 3, 3) << "behind late: attack";
}

TEST_F(Decisions, SubstitutionsStopAtTheLimit) {
    Einstellungen[79] = 3;
    // Bits 5 to 7 count the substitutions made, so they are cleared first. Of the six attempts
    // below three succeed, and the counter then stands at the limit of 3.
    Team_Taktik[m_away] = uint16_t(Team_Taktik[m_away] & ~0xE0);
    int made = 0;
    for (int i = 0; i < 6; ++i) made += Auswechslung(m_away, 5, 21 + i % 3);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(Team_Taktik[m_away] >> 5 & 7, 3);
    int on = 0;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(m_away, &first, &count);
    for (int k = 0; k < 11; ++k) on += (Kader_Slots[first + k] & 0x8000) != 0;
    EXPECT_EQ(on, 11) << "the eleven stays complete";
}

TEST_F(Decisions, ASecondCautionSendsOffForOneLaterMatch) {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(m_home, &first, &count);
    const int at = first + 4;
    const uint16_t pl = Kader_Slots[at] & 0x0FFF;
    int code = 0;
    for (uint32_t seed = 1; seed < 400 && (code & 0x7F) != 2; ++seed) {
        // A booked player on the pitch carries 0x8000 and 0x1000, together 0x9000. The flags, the
        // suspension bits and both counters are reset for each seed, so the checks after the loop
        // see the effects of the last foul only.
        Kader_Slots[at] = uint16_t((Kader_Slots[at] & 0x0FFF) | 0x9000);
        Spieler_Status[pl] &= ~(31u << 16);
        Fairplay_Konto[m_home] = 0;
        Spiel_Status_U32_Setzen(0, SZ::Platzverweise, 0);
        Runtime_Srand(seed);
        code = Foul_Folgen(at, 1, 0);
    }
    ASSERT_EQ(code & 0x7F, 2) << "a caution of a booked player is his second";
    // The five suspension bits hold 17, which is 16 + 1: a count of one match with the top bit set
    // as well.
    EXPECT_EQ(Spieler_Status[pl] >> 16 & 31, 17u) << "one match, not served by this one";
    EXPECT_EQ(Kader_Slots[at] & 0x8000, 0) << "off the pitch";
    EXPECT_EQ(Fairplay_Konto[m_home] >> 8 & 0xFF, 1);
    EXPECT_EQ(Spiel_Status_U32(0, SZ::Platzverweise), 1u);
}

// A sending-off of a player whose manager substitutes himself leaves the choice to that manager
// and leaves the current manager as it was.
TEST_F(Decisions, ASendingOffInAManagersShownMatchKeepsTheCurrentManager) {
    const uint16_t club = Manager_Verein(1);
    const Tafel board = Tafeln[0];
    const int32_t boards = Tafel_Anzahl, managers = Anzahl_Manager;
    // Manager 1 must exist and own the home club while manager 0 stays the current one; otherwise
    // a switch that was not undone could not be noticed.
    Anzahl_Manager = 2;
    Manager_U16_Setzen(1, MD::Verein, m_home);
    Manager_Optionen[1][1] = 0;
    Tafel_Anzahl = 1;
    Tafeln[0].teams[0] = m_home, Tafeln[0].teams[1] = m_away;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(m_home, &first, &count);
    // The foul is tried both with no particular player, slot -1, and with a named squad slot.
    for (const int32_t slot : {-1, int32_t(first) + 4}) {
        int code = 0;
        for (uint32_t seed = 1; seed < 4000 && !(code & 0x80); ++seed) {
            // Earlier seeds may have sent someone off, which clears 0x8000, so the whole eleven is
            // put back on the pitch before each try.
            for (int k = 0; k < 11; ++k)
                Kader_Slots[first + k] = uint16_t((Kader_Slots[first + k] & 0x0FFF) | 0x8000);
            Aktueller_Manager = 0;
            Runtime_Srand(seed);
            code = Foul_Folgen(slot, 0, 0);
        }
        ASSERT_TRUE(code & 0x80) << "the manager chooses the substitute";
        EXPECT_EQ(Aktueller_Manager, 0) << slot;
    }
    EXPECT_EQ(Wechsel_Wunsch.manager, 1) << "noted for the end of the scene";
    // The board, the counts and the club of manager 1 are globals and go back to the values saved
    // at the start.
    Tafeln[0] = board;
    Tafel_Anzahl = boards;
    Manager_U16_Setzen(1, MD::Verein, club);
    Anzahl_Manager = managers;
}

TEST_F(Decisions, KeepersAreBookedFarLessAndForeignClubsNever) {
    int keeper = 0, outfield = 0;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(m_home, &first, &count);
    for (uint32_t seed = 1; seed < 4000; ++seed) {
        Runtime_Srand(seed);
        for (int k = 0; k < 11; ++k) Kader_Slots[first + k] = uint16_t((Kader_Slots[first + k] & 0x0FFF) | 0x8000);
        // The event count before the call is the index of the word the booking will write; its low
        // 12 bits name the player. A result of 0 means no card, and that seed is passed over.
        const int before = Spiel_Status_U16(0, SS::Ereignisse_Belegt);
        if (!Foul_Folgen(-1, 1, 0)) continue;
        const uint16_t player = Spiel_Arbeit[0].Ereignisse[size_t(before)] & 0x0FFF;
        ((Spieler_Status[player] & 3) == 0 ? keeper : outfield) += 1;
        Spieler_Status[player] &= ~(31u << 16);
        Spiel_Status_U16_Setzen(0, SS::Ereignisse_Belegt, 0);
    }
    ASSERT_GT(outfield, 100);
    // With 300 outfield bookings at most nine keepers pass, since 9 * 30 = 270 is below 300 and 10
    // * 30 is not.
    EXPECT_LT(keeper * 10 * 3, outfield) << "far fewer than a tenth's share";
    // handState sets up a different match with club 200 at home, so the current state and pairing
    // are selected again before the fouls.
    handState(11, HEIMRECHT, {200, m_home});
    Aktueller_Spielstatus = 0;
    Aktuelle_Paarung = 0;
    for (uint32_t seed = 1; seed < 300; ++seed) {
        Runtime_Srand(seed);
        EXPECT_EQ(Foul_Folgen(-1, 0, 0), 0);
    }
}

TEST_F(Decisions, AnInsuredInjuryTellsTheManagerTheInsurancePays) {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(human(), &first, &count);
    // The line-up row has the same index as the player's offset in the squad, so row 3 insures the
    // man at first + 3.
    Aufstellung[0][3][AE::Versicherung] = 1;
    const uint16_t pl = Kader_Slots[first + 3] & 0x0FFF;
    Verletzung(first + 3, 12, 0, 0);
    EXPECT_EQ(news_with("Versicherung zahlt!"), 1);
    EXPECT_NE(Spieler_Skills[pl] >> 27, 0u) << "the injury kind is set";
    EXPECT_LE(Spieler_Status[pl] >> 16 & 31, 30u);
    // The second injury hits an uninsured man, and the count of news must stay at 1.
    Aufstellung[0][4][AE::Versicherung] = 0;
    Verletzung(first + 4, 12, 0, 0);
    EXPECT_EQ(news_with("Versicherung zahlt!"), 1) << "no news without the insurance";
}

// The medical care is the weighted measure a new game starts at 550, kept over the season turn's
// clearing of the match statistics: at 550 an injury lasts the table's weeks, better care less.
TEST_F(Decisions, TheMedicalCareSetsTheInjuryLength) {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(human(), &first, &count);
    const int k = 18, weeks = Verletzung_Wochen[k];
    ASSERT_GE(weeks, 4);
    std::memset(Manager_Daten[0] + MR::Tor_Minuten, 0, 4 * 18);  // as the season turn clears them
    struct Case {
        uint16_t care;
        // The fractions are cut to whole weeks. If the table said 4 weeks, care of 1100 would give
        // 4 - 24 / 8 = 1 and care of 0 would give 4 + 20 / 8 = 6. With a table value of 1 the
        // shortening would round to nothing, hence the lower limit of 4 asserted above.
        int weeks;
    } const cases[] = {{550, weeks}, {1100, weeks - weeks * 6 / 8}, {0, weeks + weeks * 5 / 8}};
    for (const Case& c : cases) {
        Manager_U16_Setzen(0, MR::Medizin, c.care);
        Aufstellung[0][5][AE::Versicherung] = 0;
        const uint16_t pl = Kader_Slots[first + 5] & 0x0FFF;
        // The top five bits hold the injury kind; clearing them lets the same player be injured
        // afresh in each case.
        Spieler_Skills[pl] &= 0x07FFFFFFu;
        Verletzung(first + 5, k, 0, 0);
        EXPECT_EQ(int(Spieler_Status[pl] >> 16 & 31), c.weeks) << c.care;
    }
    Manager_U16_Setzen(0, MR::Medizin, 550);
}

TEST_F(Decisions, ManMarkingGivesDefendersAnOpponentToMark) {
    Manager_U16_Setzen(0, MD::Verein, m_home);
    Auto_Aufstellung(m_home, 100);
    Manndeckung_Zuweisen(0, m_home, 255, m_away, 100, 75);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(m_away, &first, &count);
    int marks = 0;
    for (int k = 0; k < 11; ++k) {
        // The marked opponent is stored as two bytes, low byte first, with Kein_Spieler for
        // nobody. It is looked up in the whole away squad, not just its eleven.
        const uint16_t target = uint16_t(Aufstellung[0][k][AM::Deckung] | Aufstellung[0][k][AM::Deckung + 1] << 8);
        if (target == Kein_Spieler) continue;
        ++marks;
        bool opponent = false;
        for (int j = 0; j < count; ++j) opponent |= (Kader_Slots[first + j] & 0x0FFF) == target;
        EXPECT_TRUE(opponent);
    }
    EXPECT_GT(marks, 0);
    // With the indoor flag set the same call must leave the earlier marks standing, so the count
    // is compared with the first one. The flag is cleared at once because it is global.
    Hallenturnier_Aktiv = 1;
    Manndeckung_Zuweisen(0, m_home, 255, m_away, 100, 75);
    Hallenturnier_Aktiv = 0;
    int still = 0;
    for (int k = 0; k < 11; ++k) still += (Aufstellung[0][k][AM::Deckung] | Aufstellung[0][k][AM::Deckung + 1] << 8) != Kein_Spieler;
    EXPECT_EQ(still, marks) << "nothing indoors";
}

}  // namespace
