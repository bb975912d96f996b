// Squad removal, fee payment with the agent, contract offers, extensions and attractiveness.
#include "management/kader_wechsel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "league/aufstellung.h"
#include "management/spielerwert.h"
#include "management/transfer_daten.h"
#include "management_fixture.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Tests of Abloese_Zahlen with manager 0 paying. The balance is 5,000,000 and Kreditrahmen is 0,
// so a fee above the balance has nothing else to draw on.
class FeePayment : public ManagementTest {
protected:
    // The base SetUp starts the new game, so the money values have to be written after it.
    // Letzte_Abloese is a global and is reset so that an entry from an earlier test cannot pass
    // for this one's; its reset value has zahler at -1.
    void SetUp() override {
        ManagementTest::SetUp();
        Manager_I32_Setzen(0, MD::Kontostand, 5000000);
        Manager_I32_Setzen(0, MD::Kreditrahmen, 0);
        Manager_Daten[0][MD::Liga] = 0;
        Letzte_Abloese = Abloese_Eintrag{};
    }
    // Packs an agent into one byte: position in bits 0-1, level in bits 2-4, rate in bits 5-7.
    // agent(1, 1, 2) is 1 + 4 + 64 = 69. Arguments are not masked, so a position above 3 would
    // spill into the level.
    static uint8_t agent(int position, int level, int rate) { return uint8_t(position | level << 2 | rate << 5); }
};

// In these rows rate 2 takes five tenths off and rate 0 three tenths: 800,000 becomes 400,000, and
// 4,000,000 becomes 2,800,000. Level 7 ignores both the position and the limit.
TEST_F(FeePayment, TheAgentsDiscountByPositionLevelAndLimit) {
    const struct {
        const char* what;
        uint8_t agent;
        int position;
        uint32_t fee, paid;
    } cases[] = {
        {"no agent", 0, 1, 1000000, 1000000},
        {"his position, below the first league's limit of 840,000", agent(1, 1, 2), 1, 800000, 800000 - 5 * 800000 / 10},
        {"his position, above the limit", agent(1, 1, 2), 1, 900000, 900000},
        {"another position", agent(2, 1, 2), 1, 500000, 500000},
        {"level 7: any position, any fee", agent(2, 7, 0), 1, 4000000, 4000000 - 3 * 4000000 / 10},
    };
    for (const auto& c : cases) {
        // The agent is written anew for each row, because a payment can use up the previous one.
        Manager_Daten[0][MV::Berater] = c.agent;
        const int32_t balance = Manager_I32(0, MD::Kontostand);
        // The season's fees keep growing from row to row, so only the difference made by this
        // payment can be compared.
        const int32_t season_fees = Manager_I32(0, MD::Transferausgaben);
        ASSERT_TRUE(Abloese_Zahlen(0, -1, c.fee, c.position)) << c.what;
        EXPECT_EQ(balance - Manager_I32(0, MD::Kontostand), int32_t(c.paid)) << c.what;
        EXPECT_EQ(Manager_I32(0, MD::Transferausgaben) - season_fees, int32_t(c.paid))
            << "the season's fees, which an expense limit is measured on";
        EXPECT_EQ(Letzte_Abloese.zahler, 0);
        EXPECT_EQ(Letzte_Abloese.gezahlt, int32_t(c.paid));
        // An agent is used up as soon as his position matches or his level is 7, even when the fee
        // is above his limit and he gains nothing. Only the agent for another position keeps his
        // byte.
        EXPECT_EQ(Manager_Daten[0][MV::Berater], (c.agent & 3) == c.position || (c.agent >> 2 & 7) == 7 ? 0 : c.agent)
            << "an agent serves one transfer";
        // Without this refill the first four payments would use 2,800,000 and leave 2,200,000, too
        // little for the 2,800,000 of the last row.
        Manager_I32_Setzen(0, MD::Kontostand, 5000000);
    }
}

TEST_F(FeePayment, TheAgentsBoxNamesTheDiscountOrItsAbsence) {
    // The recorded texts are global; clearing them makes the sizes checked below count this test's
    // boxes alone.
    Dialog_Antworten.Texte.clear();
    Manager_Daten[0][MV::Berater] = agent(1, 1, 2);
    ASSERT_TRUE(Abloese_Zahlen(0, -1, 800000, 1));
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 1u);
    // rfind with start 0 can only match at the beginning, so this is a prefix test. The amounts in
    // the text are left unchecked.
    EXPECT_EQ(Dialog_Antworten.Texte[0].rfind("Ihr Spielerberater hat einen Nachlass von ", 0), 0u)
        << Dialog_Antworten.Texte[0];
    EXPECT_NE(Dialog_Antworten.Texte[0].find(" ausgehandelt (Abl\x94se: "), std::string::npos);
    EXPECT_EQ(Dialog_Antworten.Texte[0].back(), '.');
    // The first payment used the agent up, so the second needs him again. His position matches,
    // but 900,000 is above his limit, which brings the other text.
    Manager_Daten[0][MV::Berater] = agent(1, 1, 2);
    ASSERT_TRUE(Abloese_Zahlen(0, -1, 900000, 1));
    ASSERT_EQ(Dialog_Antworten.Texte.size(), 2u);
    EXPECT_EQ(Dialog_Antworten.Texte[1], "Ihr Spielerberater konnte bei dieser Abl\x94se keinen Nachlass erreichen.");
}

// A fee of 2,000,000 against a balance of 100,000 must fail as a whole: balance, agent, transfer
// saldo, season's fees and last-fee record all stay as they were. The -1 expected in zahler is the
// value SetUp left there.
TEST_F(FeePayment, ARefusedChargeKeepsTheAgentAndRecordsNothing) {
    Manager_Daten[0][MV::Berater] = agent(1, 7, 7);
    Manager_I32_Setzen(0, MD::Kontostand, 100000);
    const int32_t saldo = Feld_I32(Manager_Daten[0] + MV::Transfersaldo);
    EXPECT_FALSE(Abloese_Zahlen(0, -1, 2000000, 1));
    EXPECT_EQ(Manager_I32(0, MD::Kontostand), 100000);
    EXPECT_EQ(Manager_Daten[0][MV::Berater], agent(1, 7, 7));
    EXPECT_EQ(Feld_I32(Manager_Daten[0] + MV::Transfersaldo), saldo);
    EXPECT_EQ(Manager_I32(0, MD::Transferausgaben), 0);
    EXPECT_EQ(Letzte_Abloese.zahler, -1);
}

class SquadRemoval : public ManagementTest {};

// Removing squad place 3 must shift Kader_Slots and Aufstellung together, since place k and
// line-up entry k describe the same player. The mark 177 on entry 4 shows that the line-up data
// moved along.
TEST_F(SquadRemoval, TheLaterSlotsAndLineUpEntriesMoveUp) {
    const uint16_t first = first_slot(club()), leaving = player(3), next = player(4);
    Aufstellung[0][4][AE::Laune] = 177;
    // The same player also stands in the market window, so the removal has to clear that slot as
    // well.
    Kader_Slots[Marktfenster_Erster_Slot + 5] = leaving;
    Spieler_Aus_Kader(club(), leaving);
    // The low 12 bits of a slot hold the player number; the mask ignores whatever the upper bits
    // carry.
    EXPECT_EQ(Kader_Slots[first + 3] & 0x0FFF, next);
    EXPECT_EQ(Aufstellung[0][3][AE::Laune], 177);
    // After the shift the last of the 24 places is free and must hold Kein_Spieler, not a second
    // copy of the last player.
    EXPECT_EQ(Kader_Slots[first + 23], Kein_Spieler);
    EXPECT_EQ(Kader_Slots[Marktfenster_Erster_Slot + 5], Kein_Spieler);
}

TEST_F(SquadRemoval, NothingMovesUnderTheSquadLock) {
    const uint16_t first = first_slot(club()), leaving = player(3);
    std::vector<uint16_t> before(Kader_Slots + first, Kader_Slots + first + 24);
    Aufstellung_Sperre = 1;
    Spieler_Aus_Kader(club(), leaving);
    Spieler_Aus_Kader(Kein_Spieler, leaving);
    // The lock is a global, so it is released again before the comparison and does not stay set
    // for later code.
    Aufstellung_Sperre = 0;
    EXPECT_EQ(std::vector<uint16_t>(Kader_Slots + first, Kader_Slots + first + 24), before);
}

TEST_F(SquadRemoval, ALeavingPlayerEndsHisOfferAndLoanAndComesBackYoung) {
    const uint16_t c = 7, first = first_slot(c), pl = Kader_Slots[first + 2] & 0x0FFF;
    Spieler_Flags[pl] &= 0x7F;
    // The nation sits in the top five bits of Spieler_Daten; clearing them gives nation 0, which
    // the next line confirms.
    Spieler_Daten[pl] &= 0x07FFFFFF;
    ASSERT_EQ(Get_Spieler_Nation(pl), 0);
    // The offer has to come before the loan entry, because Angebot_Eintragen answers -3 for a
    // player who is already on loan.
    ASSERT_GE(Angebot_Eintragen(-1, pl, c, club(), 30000, nullptr, 24, 0), 0);
    Transferliste_Eintragen(pl, c, 40, 3);
    const uint32_t skills = Spieler_Skills[pl] & 0x07FFFFFF;
    Spieler_Ersetzen(first + 2);
    EXPECT_EQ(Angebot_Status(pl), -1);
    EXPECT_EQ(news_with("Angebot abgelehnt"), 1);
    EXPECT_EQ(Transferliste_Finden(pl, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(Spieler_Skills[pl], skills) << "the skills stay";
    // Bits 21-25 hold the age field, the same place the fixture's shape() writes it. The new value
    // is drawn, so only its range of 1 to 8 is checked.
    const uint32_t age = Spieler_Status[pl] >> 21 & 31;
    EXPECT_GE(age, 1u);
    EXPECT_LE(age, 8u);
    bool pooled = false;
    for (int s = Slot_Poolende; s < Slot_Auslaender; ++s) pooled |= (Kader_Slots[s] & 0x0FFF) == pl;
    EXPECT_TRUE(pooled);
    for (int i = 0; i < 24; ++i) EXPECT_NE(Kader_Slots[first + i] & 0x0FFF, pl);
}

// Spieler_Ersetzen has two fallbacks when the pool has no free slot: another club with room takes
// the player, and if no club has room he keeps his place.
TEST_F(SquadRemoval, WithThePoolFullABuyerTakesHimAndNoPlayerIsLost) {
    const uint16_t c = 7, first = first_slot(c), pl = Kader_Slots[first + 2] & 0x0FFF;
    Spieler_Flags[pl] &= 0x7F;
    Spieler_Daten[pl] &= 0x07FFFFFF;
    for (int s = Slot_Poolende; s < Slot_Auslaender; ++s) Kader_Slots[s] = 2000;
    // The copy is taken with the pool already filled, so restoring it later brings back the squads
    // but not a free pool slot.
    const std::vector<uint16_t> slots(Kader_Slots, Kader_Slots + Slot_Tabelle_Groesse);
    // Lists the club of every slot in the whole table that holds the player. A lost player gives
    // an empty list and a duplicated one gives two entries, so a size of 1 proves both wrong cases
    // absent.
    const auto where = [pl] {
        std::vector<int16_t> clubs;
        for (int32_t s = 0; s < Slot_Tabelle_Groesse; ++s)
            if ((Kader_Slots[s] & 0x0FFF) == pl) clubs.push_back(Get_Verein_Von_Slot(int16_t(s)));
        return clubs;
    };
    Spieler_Ersetzen(first + 2);
    const auto now = where();
    ASSERT_EQ(now.size(), 1u);
    EXPECT_NE(now[0], int16_t(c));
    EXPECT_GE(now[0], 0) << "a club took him";

    // With every squad full he stays where he was.
    std::copy(slots.begin(), slots.end(), Kader_Slots);
    // Fills the remaining empty club places with player 2001, which takes away the second fallback
    // too.
    for (int32_t s = 0; s < Slot_Ende_Vereine; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == Kein_Spieler) Kader_Slots[s] = 2001;
    Spieler_Ersetzen(first + 2);
    EXPECT_EQ(where(), std::vector<int16_t>{int16_t(c)});
}

TEST_F(SquadRemoval, ForeignersAndTargetCounts) {
    const uint16_t c = 7, first = first_slot(c);
    int32_t foreign = 0;
    for (int i = 0; i < 24; ++i) {
        const uint16_t pl = Kader_Slots[first + i] & 0x0FFF;
        // The range check comes first so that an empty place is not used as a player number.
        if (pl < Anzahl_Spieler && Get_Spieler_Nation(pl) != 0) ++foreign;
    }
    EXPECT_EQ(Auslaender_Zaehlen(c, first, 24, 0), foreign);
    const uint16_t lent = Kader_Slots[first_slot(8)] & 0x0FFF;
    // Sets nation 3 for a player standing in club 8's squad. Lending him to club 7 must raise club
    // 7's count by one although its 24 slots are unchanged, so the count also has to look at the
    // transfer list.
    Spieler_Daten[lent] = (Spieler_Daten[lent] & 0x07FFFFFF) | 3u << 27;
    Transferliste_Eintragen(lent, c, 8, 4);
    EXPECT_EQ(Auslaender_Zaehlen(c, first, 24, 0), foreign + 1);
    EXPECT_EQ(Positionsbedarf(3)[2], 7);
    EXPECT_EQ(Positionsbedarf(100)[1], 4);
}

// Starts with an empty offer list, so the first offer lands at index 0, which the tests then read
// directly. The player used is the one in place 5 of club 7's squad.
class ContractOffers : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        std::memset(Angebote, 0, sizeof Angebote);
        m_player = Kader_Slots[first_slot(7) + 5] & 0x0FFF;
    }
    uint16_t m_player = 0;
};

TEST_F(ContractOffers, EnteringFindingAndRefusing) {
    Kader_Slots[Marktfenster_Erster_Slot + 3] = m_player;
    Feld_I16_Setzen(Marktplatz(3) + TE::Bieter, 12);
    const uint8_t bonuses[7] = {1, 2, 3, 4, 5, 6, 7};
    // Index -1 asks for a new entry, while an existing index changes that entry. Entering the
    // offer also takes the player off the market window and clears the bids on his place.
    const int32_t i = Angebot_Eintragen(-1, m_player, 7, club(), 40000, bonuses, 24, 0);
    ASSERT_EQ(i, 0);
    EXPECT_EQ(Kader_Slots[Marktfenster_Erster_Slot + 3], Kein_Spieler) << "off the market";
    EXPECT_EQ(Markt_Gebote(Marktplatz(3)), 0);
    EXPECT_EQ(Angebot_Finden(m_player), 0);
    EXPECT_EQ(Angebot_Status(m_player), 0);
    EXPECT_EQ(Vertragsangebot(0)[VA::Praemien + 6], 7);
    // -1 leaves a field alone.
    EXPECT_EQ(Angebot_Eintragen(0, -1, -1, -1, -1, nullptr, -1, 2), 0);
    EXPECT_EQ(Angebot_Status(m_player), 2);
    // The update passed -1 as the wage, so the 40,000 of the first call must still be there.
    EXPECT_EQ(Feld_I32(Vertragsangebot(0) + VA::Gehalt), 40000);
    Angebot_Ablehnen(0, 1);
    EXPECT_EQ(Angebot_Status(m_player), -1);
    EXPECT_EQ(news_with("Angebot abgelehnt"), 1);
}

TEST_F(ContractOffers, ALoanedPlayerAndAFullList) {
    Transferliste_Eintragen(m_player, 7, 9, 5);
    EXPECT_EQ(Angebot_Eintragen(-1, m_player, 7, club(), 40000, nullptr, 24, 0), -3);
    // A wage other than 0 marks an entry as taken. With all 150 taken, a new offer answers -1; a
    // different player is used so that the loan above cannot cause the refusal.
    for (int i = 0; i < 150; ++i) Feld_I32_Setzen(Vertragsangebot(i) + VA::Gehalt, 1);
    EXPECT_EQ(Angebot_Eintragen(-1, 1234, 7, club(), 40000, nullptr, 24, 0), -1);
}

TEST_F(ContractOffers, AHumanClubsPlayerCourtedBringsNews) {
    const uint16_t own = player(5);
    ASSERT_GE(Angebot_Eintragen(-1, own, club(), 7, 40000, nullptr, 24, 0), 0);
    EXPECT_EQ(news_with("Spieler umworben"), 1);
}

TEST_F(ContractOffers, TheMonthlyCheckNeedsMoreThanNinetyFivePercent) {
    uint32_t fee = 0, demand = 0;
    Spielerwert_Berechnen(0xC000 | m_player, 0, 100, &fee, &demand, 2, 0);
    ASSERT_GT(demand, 0u);
    // The division rounds down, so the wage is at most 95 percent: a demand of 30,001 gives
    // 28,500. The check wants more than that, so the offer must stay open at status 0.
    ASSERT_EQ(Angebot_Eintragen(-1, m_player, 7, 8, int32_t(demand * 95 / 100), nullptr, 24, 0), 0);
    // The wage demand repeats as long as the wage floor draws nothing.
    for (int month = 0; month < 12; ++month) Angebote_Pruefen();
    EXPECT_EQ(Angebot_Status(m_player), 0);
    // Three times the demand is far above the threshold; within two checks the offer has to reach
    // status 2, the agreement.
    Feld_I32_Setzen(Vertragsangebot(0) + VA::Gehalt, int32_t(demand * 3));
    Angebote_Pruefen();
    Angebote_Pruefen();
    EXPECT_EQ(Angebot_Status(m_player), 2);
    Angebote_Pruefen();
    EXPECT_EQ(Angebot_Status(m_player), 2) << "an agreement stays";
}

TEST_F(ContractOffers, ExtensionsAgainstThresholdsAndAnAgreementElsewhere) {
    const int32_t slot = first_slot(7) + 5;
    Team_Taktik[7] = uint16_t(Team_Taktik[7] & ~0x3000);  // readiness 0: +30
    // Contentment 142-150 + 20 with readiness 0 and a bonus of 2: (20 + 162..170 + 30) / 2 > 90.
    const int32_t months = Vertrag_Verlaengern(7, slot, 2, -1);
    // 255 is the answer for no extension; any other result is the new duration in months, here in
    // whole years, and it is also written to bits 9-14 of the contract.
    ASSERT_NE(months, 255);
    EXPECT_EQ(months % 12, 0);
    EXPECT_EQ(int32_t(Spieler_Vertrag[m_player] >> 9 & 63), months);
    // Without bonus and with readiness 3 the score stays below 90.
    Team_Taktik[7] = uint16_t(Team_Taktik[7] | 0x3000);
    EXPECT_EQ(Vertrag_Verlaengern(7, slot, 0, -1), 255);
    // A negative score never extends.
    Team_Taktik[7] = uint16_t(Team_Taktik[7] & ~0x3000);
    EXPECT_EQ(Vertrag_Verlaengern(7, slot, -30, -1), 255);
    // A better offer elsewhere costs up to 50 points and is ended by the extension.
    ASSERT_EQ(Angebot_Eintragen(-1, m_player, 7, 8, 10000000, nullptr, 24, 0), 0);
    // Readiness is back at 0, and a bonus of 20 outweighs the deduction for the better offer. The
    // result is the 24 months entered with that offer.
    ASSERT_EQ(Vertrag_Verlaengern(7, slot, 20, -1), 24) << "the offer's months";
    EXPECT_EQ(Angebot_Status(m_player), -1);
    // An agreement elsewhere is never overruled.
    ASSERT_EQ(Angebot_Eintragen(-1, m_player, 7, 8, 10000000, nullptr, 24, 2), 0);
    // Status 2 decides before the score does: even a bonus of 100 gets 255.
    EXPECT_EQ(Vertrag_Verlaengern(7, slot, 100, -1), 255);
}

TEST_F(ContractOffers, AHumanManagersExtensionAsksAndSetsTheWage) {
    const int32_t slot = first_slot(club()) + 5;
    Team_Taktik[club()] = uint16_t(Team_Taktik[club()] & ~0x3000);
    // With a threshold of 0 and the question switched off, the extension goes through without a
    // dialog.
    Manager_I32_Setzen(0, MV::Verlaengerung_Schwelle, 0);
    Manager_Daten[0][MV::Verlaengerung_Frage] = 0;
    // The human club answers 100 for its own player when asked with a manager; here -1 is asked.
    const int32_t months = Vertrag_Verlaengern(club(), slot, 10, 0);
    ASSERT_NE(months, 255);
    // Squad place 5 belongs to line-up entry 5, where the agreed wage is stored.
    EXPECT_GT(Feld_I32(Aufstellung[0][5] + AE::Wert), 0);
    // Asked, the answer without a screen is no.
    Manager_Daten[0][MV::Verlaengerung_Frage] = 1;
    EXPECT_EQ(Vertrag_Verlaengern(club(), slot, 10, 0), 255);
}

TEST_F(ContractOffers, AttractivenessByLevelNeverBelowZero) {
    // Before the second matchday the outlook marks every place 1: the staying-up place costs 10.
    EXPECT_EQ(Verein_Attraktivitaet(3), 40);
    EXPECT_EQ(Verein_Attraktivitaet(80), 10) << "the fourth level";
    // The deduction for the expected place could push a weak club's value under 0, so every league
    // club is checked against both bounds.
    for (uint16_t c = 0; c < Anzahl_Ligavereine; ++c) {
        const int32_t a = Verein_Attraktivitaet(c);
        EXPECT_GE(a, 0);
        EXPECT_LE(a, 127);
    }
}

}  // namespace
