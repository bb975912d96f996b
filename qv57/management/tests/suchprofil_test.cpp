// Search profiles, the squad analysis, a player's readiness to move and the purchase ban.
#include "management/suchprofil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/tests/support/skript_seams.h"
#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "management/kader_wechsel.h"
#include "management/transfer_daten.h"
#include "management_fixture.h"
#include "menus/balken.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Profile 2 of manager 0 starts wide open and accepts the shaped forward, so a test tightens one
// thing and a refusal can be traced to it. p points at the profile the check reads, so a write
// through p counts at the next test() call.
class SearchProfile : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        p = Suchprofil(0, 2);
        // Zeroed choice bytes demand nothing and zeroed lower limits exclude nobody. An upper
        // limit of 0 would refuse him, so the ones for age and strength are raised right after.
        std::memset(p, 0, SP::Groesse);
        // Ages are stored counting from 16: the forward of 24 has the value 8, and 31 stands for
        // 47.
        p[SP::Alter + 1] = 31;
        p[SP::Staerke + 1] = 255;
        // The low twelve bits of a slot are the player number; the bits above are flags and must
        // go before the number can index the player tables.
        m_player = Kader_Slots[first_slot(7) + 2] & 0x0FFF;
        // A forward of 24 with skills 60, 40, 80 and traits X 1, Y 6.
        shape(m_player, 8, 60, 40, 3, 80);
        // 63 << 21 covers two fields of three bits, X in bits 21 to 23 and Y in bits 24 to 26.
        // Both are cleared first, because ORing alone would mix the new values with the old ones.
        Spieler_Skills[m_player] = (Spieler_Skills[m_player] & ~(63u << 21)) | 1u << 21 | 6u << 24;
    }
    bool test(int profile = 2, const uint8_t* entry = nullptr) {
        return Suchprofil_Pruefen(0, entry, m_player, 0, profile);
    }
    uint8_t* p = nullptr;
    uint16_t m_player = 0;
};

TEST_F(SearchProfile, EachRuleOfTheProfileCanRefuseThePlayer) {
    // If the open profile already refused him, the refusals below would prove nothing.
    ASSERT_TRUE(test());
    const struct {
        const char* what;
        int byte;
        uint8_t value;
        bool hit;
    } rules[] = {
        {"switched off", 0, 0x40, false},
        {"another position wanted", 1, 1, false},
        {"his position wanted", 3, 1, true},
        {"too old", SP::Alter + 1, 7, false},
        {"young enough", SP::Alter + 1, 8, true},
        {"too young for the range", SP::Alter, 9, false},
        // No skill chosen: the mean of 60 and 40 scaled by the third, 50 x (80 / 8 + 94) / 100 = 52.
        {"strength below the range", SP::Staerke, 53, false},
        {"strength at the range", SP::Staerke, 52, true},
        {"strength above the range", SP::Staerke + 1, 51, false},
        {"trait X low, Y low wanted", SP::Typ + 0, 1, false},
        {"trait X low, Y high wanted", SP::Typ + 1, 1, true},
        {"trait X high, Y high wanted", SP::Typ + 3, 1, false},
    };
    // One byte is changed per row and put back afterwards, so the rows do not depend on each other
    // or on their order.
    for (const auto& r : rules) {
        const uint8_t old = p[r.byte];
        p[r.byte] = r.value;
        EXPECT_EQ(test(), r.hit) << r.what;
        p[r.byte] = old;
    }
}

// One chosen skill counts as it is and two give their mean. The third scales that by third / 8 +
// 94 percent, so 60 with 80 gives 60 x 104 / 100 = 62 in whole numbers. Chosen alone it has its
// own formula, here 45 x 3 + 10 = 145.
TEST_F(SearchProfile, StrengthFromTheChosenSkillsOrTheThirdAlone) {
    const struct {
        uint8_t a, b, c;
        int strength;
    } cases[] = {{1, 0, 0, 60}, {0, 1, 0, 40}, {1, 1, 0, 50}, {1, 0, 1, 60 * 104 / 100}, {0, 0, 1, (80 - 35) * 3 + 10}};
    for (const auto& c : cases) {
        p[SP::Skills] = c.a, p[SP::Skills + 1] = c.b, p[SP::Skills + 2] = c.c;
        // Lower and upper limit are the same, so the range admits exactly one strength and the
        // check pins the computed value.
        p[SP::Staerke] = p[SP::Staerke + 1] = uint8_t(c.strength);
        EXPECT_TRUE(test()) << c.strength;
        p[SP::Staerke] = p[SP::Staerke + 1] = uint8_t(c.strength + 1);
        EXPECT_FALSE(test()) << c.strength;
    }
}

// The player has X low and Y high, so he fits neither of the two chosen combinations, yet he
// passes once both are set. The four bytes are therefore not a plain list of accepted types:
// opposite wishes on a trait lift the demand on it.
TEST_F(SearchProfile, LowAndHighOnOneTraitCancel) {
    p[SP::Typ + 0] = 1;  // X low, Y low: Y is 6
    EXPECT_FALSE(test());
    p[SP::Typ + 3] = 1;  // and X high, Y high: both traits free
    EXPECT_TRUE(test());
}

TEST_F(SearchProfile, PriceClassesComeFromTheEntrysPriceFactor) {
    uint8_t entry[88] = {};
    Feld_I16_Setzen(entry + TE::Verkaeufer, 7);
    entry[TE::Preisfaktor] = 115;  // class 2
    // The range is now class 0 to 1. Factor 115 falls outside it, factor 100 and the missing entry
    // fall inside.
    p[SP::Preis + 1] = 1;
    EXPECT_FALSE(test(2, entry));
    EXPECT_TRUE(test()) << "without an entry the class is 0";
    entry[TE::Preisfaktor] = 100;  // class 1
    EXPECT_TRUE(test(2, entry));
}

TEST_F(SearchProfile, OnlyTheMarketFilterTestsOwnPlayersAndTheAutomaticSearchAnnounces) {
    uint8_t entry[88] = {};
    Feld_I16_Setzen(entry + TE::Verkaeufer, int16_t(club()));
    std::memcpy(Suchprofil(0, 1), p, SP::Groesse);
    // The market filter's profile is switched off on purpose: the own entry still passes, so that
    // answer comes before the switch is looked at. Profile 2 refuses the same entry although it is
    // on.
    Suchprofil(0, 1)[0] = 0x40;
    EXPECT_TRUE(Suchprofil_Pruefen(0, entry, m_player, 1, 1)) << "own entry, market filter: at once";
    EXPECT_FALSE(Suchprofil_Pruefen(0, entry, m_player, 1, 2));
    // With a foreign seller the ordinary rules apply again, and profile 0, the automatic search,
    // can report its hit.
    Feld_I16_Setzen(entry + TE::Verkaeufer, 7);
    std::memcpy(Suchprofil(0, 0), p, SP::Groesse);
    ASSERT_TRUE(Suchprofil_Pruefen(0, entry, m_player, 1, 0));
    EXPECT_EQ(news_with("Erfolgreich!"), 1);
    const std::string hit = std::string("Ihr Suchprofil hat einen Spieler gefunden: ") + Spieler_Name_Text(m_player);
    EXPECT_EQ(news_with((hit + " steht auf dem Transfermarkt.").c_str()), 1);
    // Emptied so that the count below holds just the box of the next call.
    Dialog_Antworten.Texte.clear();
    ASSERT_TRUE(Suchprofil_Pruefen(0, entry, m_player, 0, 0));
    EXPECT_EQ(news_with("Erfolgreich!"), 1) << "without announce a box, no news";
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    EXPECT_EQ(Dialog_Antworten.Texte[0], hit + " steht auf dem Transfermarkt. Sehen Sie sich ihn doch einmal an!");
    ASSERT_TRUE(Suchprofil_Pruefen(0, nullptr, m_player, 1, 0));
    EXPECT_EQ(news_with("Erfolgreich!"), 1) << "without an entry nothing is announced";
}

class SquadAnalysis : public ManagementTest {};

TEST_F(SquadAnalysis, RowsPerPositionAndTheWholeSquad) {
    const uint16_t c = 7, first = first_slot(c);
    // The fixture's own squad must go first, or its players would count in the rows.
    for (int i = 0; i < 24; ++i) Kader_Slots[first + i] = Kein_Spieler;
    const int positions[4] = {0, 1, 1, 3};
    for (int i = 0; i < 4; ++i) {
        const uint16_t pl = uint16_t(100 + i);
        Kader_Slots[first + i] = pl;
        shape(pl, 4 + 2 * i, 40 + 10 * i, 40, positions[i], 56);
    }
    int32_t out[5] = {};
    Kader_Analyse(nullptr, 0, 0, c, 1, out, 0, 0);
    // Counts are in tenths, so two defenders give 20. The last row is the mean over the four
    // positions: 4 players x 10 / 4 = 10.
    EXPECT_EQ(Kader_Analyse_Werte[1].anzahl, 20);
    EXPECT_EQ(Kader_Analyse_Werte[4].anzahl, 10);
    EXPECT_EQ(Kader_Analyse_Werte[2].anzahl, 0);
    // Ages are tenfold as well: the defenders have the age values 6 and 8, and 60 and 80 average
    // to 70.
    EXPECT_EQ(Kader_Analyse_Werte[1].alter, (60 + 80) / 2);
    EXPECT_EQ(Kader_Analyse_Werte[1].skill[0], 55);
    EXPECT_EQ(Kader_Analyse_Werte[4].skill[1], 40);
    EXPECT_EQ(out[1], (Spieler_Staerke(Spieler_Skills[101], 1) + Spieler_Staerke(Spieler_Skills[102], 1)) / 2);
    EXPECT_EQ(out[2], 0);
    // A position without players still gets a value of 1 and a type of 2, while its strength and
    // count are 0.
    EXPECT_EQ(Kader_Analyse_Werte[2].wert, 1);
    EXPECT_EQ(Kader_Analyse_Werte[2].typ[0], 2);
}

TEST_F(SquadAnalysis, AnEmptySquadGivesZerosAndDrawsTheBars) {
    const uint16_t c = 7, first = first_slot(c);
    for (int i = 0; i < 24; ++i) Kader_Slots[first + i] = Kein_Spieler;
    // Filled with ones, so that a zero afterwards shows the entry was really written. No row has a
    // player here to divide by.
    int32_t out[5] = {1, 1, 1, 1, 1};
    Kader_Analyse(nullptr, 10, 20, c, 1, out, 1, 19);
    for (int q = 0; q < 5; ++q) {
        EXPECT_EQ(out[q], 0);
        EXPECT_EQ(Kader_Analyse_Werte[q].anzahl, 0);
        EXPECT_EQ(Kader_Analyse_Werte[q].staerke, 0);
    }
    // The chart's bar pieces are freed again.
    for (auto& row : Balken_Teile)
        for (RastPort* slot : row) EXPECT_EQ(slot, nullptr);
}

TEST_F(SquadAnalysis, HumanValueDevelopmentFollowsTheFeePaid) {
    const uint16_t first = first_slot(club());
    uint32_t value = 0, wage = 0;
    Spielerwert_Berechnen(first, 0, 100, &value, &wage, 2, 0);
    // The fee is set to half of what the player is worth now, in the line-up entry that belongs to
    // the club's first slot.
    Feld_I32_Setzen(Aufstellung[0][0] + AE_Gezahlt, int32_t(value / 2));
    // The low two bits of the status are the position, which picks the analysis row he counts in.
    const int q = int(Spieler_Status[player(0)] & 3);
    int32_t out[5];
    Kader_Analyse(nullptr, 0, 0, club(), 0, out, 0, 0);
    EXPECT_LE(Kader_Analyse_Werte[q].wert, 1);
}

class Readiness : public ManagementTest {
protected:
    // Players 300 and 301 are goalkeepers, 302 to 307 defenders, 308 to 314 midfielders and the
    // rest forwards. A third skill of 48 gives the factor 48 / 8 + 94 = 100, so each has strength
    // 50. Numbers from n on are shaped too but get no slot.
    static void squad(uint16_t c, int n) {
        const uint16_t first = first_slot(c);
        for (int i = 0; i < 24; ++i) {
            const uint16_t pl = uint16_t(300 + i);
            Kader_Slots[first + i] = i < n ? pl : Kein_Spieler;
            shape(pl, 6, 50, 50, i < 2 ? 0 : i < 8 ? 1 : i < 15 ? 2 : 3, 48);
        }
    }
};

TEST_F(Readiness, HumanClubsAndThinSquads) {
    EXPECT_EQ(Wechselbereitschaft(player(3), club(), 0), 100);
    squad(7, 16);
    // 255 stands for a refusal. Sixteen players are one too few, as the squad of 17 below shows;
    // -1 means that no manager is asking.
    EXPECT_EQ(Wechselbereitschaft(305, 7, -1), 255);
    Dialog_Antworten.Texte.clear();
    EXPECT_EQ(Wechselbereitschaft(305, 7, 0), 255);
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u) << "only an asking manager is told";
    EXPECT_EQ(Dialog_Antworten.Texte[0], std::string("Der Kader von ") + Team_Name_Text(7) +
                                             " ist zu klein. Der Verein gibt keinen Spieler ab.");
    squad(7, 17);
    EXPECT_NE(Wechselbereitschaft(305, 7, -1), 255);
}

TEST_F(Readiness, AStarAddsFourHundredBeforeTheCap) {
    squad(7, 20);
    // An average midfielder: the squad has its target count, so d = 0 and v = 130.
    for (int i = 0; i < 20; ++i) {
        // The result has a random part, hence the repeated calls, each of which must land between
        // 140 and 150.
        const int32_t v = Wechselbereitschaft(310, 7, -1);
        EXPECT_GE(v, 130 - 2 + 12);
        EXPECT_LE(v, 130 + 20);
    }
    // Ratio 140: ((140 - 100) / 2)^2 = 400, capped at 190.
    shape(310, 6, 70, 70, 2, 48);
    // Player 300 was shaped like the others and serves as the ordinary team mate: 70 x 100 / 50 =
    // 140.
    const int32_t t = Spieler_Staerke(Spieler_Skills[300], 1);
    ASSERT_EQ(Spieler_Staerke(Spieler_Skills[310], 1) * 100 / t, 140);
    const int32_t v = Wechselbereitschaft(310, 7, -1);
    // The random 12 to 20 come on top of the cap, so the result is 202 to 210 and stays below the
    // refusal value 255.
    EXPECT_GE(v, 190 + 12);
    EXPECT_LE(v, 190 + 20);
}

TEST_F(Readiness, AGoalkeeperWithoutSpareAndASquadWithoutStrength) {
    squad(7, 20);
    EXPECT_EQ(Wechselbereitschaft(300, 7, -1), 255) << "the club keeps its two goalkeepers";
    // Players without skills give no team mean: the player counts as average (ratio 100).
    for (int i = 0; i < 20; ++i) shape(uint16_t(300 + i), 6, 0, 0, i < 2 ? 0 : i < 8 ? 1 : i < 15 ? 2 : 3, 0);
    // A team mean of 0 cannot be divided by. With the ratio taken as 100 nothing is added for
    // strength, which leaves 130 plus the random part.
    const int32_t v = Wechselbereitschaft(310, 7, -1);
    EXPECT_GE(v, 130 + 12);
    EXPECT_LE(v, 130 + 20);
    // Three defenders short: too many missing to let one go.
    for (int i = 2; i < 5; ++i) Spieler_Status[300 + i] |= 2u << 16;
    // Defender 306 himself is unchanged; it is the loss of 302 to 304, half of the six defenders,
    // that blocks him.
    EXPECT_EQ(Wechselbereitschaft(306, 7, -1), 255);
}

TEST_F(Readiness, APurchaseBanStopsBuying) {
    // The low bits hold the same 5 in both cases, so the bit above them alone decides: 0x20 bans
    // buying, 0x40 does not.
    Manager_Daten[0][MV::Sanktion] = 0x20 | 5;
    EXPECT_TRUE(Kaufverbot_Pruefen(Manager_Daten[0]));
    Manager_Daten[0][MV::Sanktion] = 0x40 | 5;
    EXPECT_FALSE(Kaufverbot_Pruefen(Manager_Daten[0]));
}

}  // namespace
