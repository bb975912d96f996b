// Approaches of computer clubs for a human manager's players and the national team's
// nomination and hand-over.
#include "management/umwerbung.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/transfer_daten.h"
#include "management_fixture.h"
#include "platform/kit/dialogs.h"

namespace {

using managementtest::ManagementTest;

// Sets up a squad whose players can be courted, with the four approach places empty. An approach k
// uses three things together: the record Umwerbung[k], the slot 2968 + k and the market entry
// Marktplatz(40 + k). Tests that build an approach by hand must fill all three under the same k.
class Approach : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Dialog_Antworten = Dialog_Skript{};
        // -1 marks a free record. Zero would not do, since it reads as player 0 courted from
        // manager 0.
        std::fill(std::begin(Umwerbung), std::end(Umwerbung), -1);
        for (int s = 2968; s < 2972; ++s) Kader_Slots[s] = Kein_Spieler;
        Spielmodus = 1;
        Spiel_Optionen[0] = 3;
        Manager_U16_Setzen(0, MD::Werte, 3500);  // the approach is then certain
        Aktueller_Manager = 0;
        for (int32_t k = 0; k < 24; ++k) {
            const uint16_t p = player(k);
            if (p >= Anzahl_Spieler) continue;
            shape(p, 8, 70, 70, k % 4);
            // Clears the top five bits, which can rule a player out; the test of an ineligible
            // squad sets them to 5.
            Spieler_Skills[p] &= 0x07FFFFFF;
        }
        Manager_I32_Setzen(0, MD::Kontostand, 10000000);
    }
    // Looks through all texts the dialog script has recorded since its last reset, not just the
    // latest.
    bool said(const std::string& part) const {
        for (const auto& t : Dialog_Antworten.Texte)
            if (t.find(part) != std::string::npos) return true;
        return false;
    }
    int32_t courted_index() const {
        // Compares with -1 exactly, because a record with its top bit set is negative too and
        // still in use.
        for (int k = 0; k < 4; ++k)
            if (Umwerbung[k] != -1) return k;
        return -1;
    }
    /// The squad position of the player.
    static int32_t position_of(uint16_t pl) {
        for (int k = 0; k < 24; ++k)
            if (player(k) == pl) return k;
        return -1;
    }
};

TEST_F(Approach, NoApproachWhereTheGameOrTheRecordsForbidIt) {
    struct Case {
        int32_t kind, level;
        bool national, full;
    } cases[] = {{2, 3, false, false}, {1, 1, false, false}, {1, 3, true, false}, {1, 3, false, true}};
    // Read before the loop because the third case overwrites MD::Verein, and the fourth has to put
    // the real club back.
    const uint16_t own = club();
    for (const Case& c : cases) {
        Spielmodus = c.kind;
        Spiel_Optionen[0] = uint8_t(c.level);
        Manager_U16_Setzen(0, MD::Verein, c.national ? Kein_Verein : own);
        // Fills the records with players 100 to 103 of manager 0: the player number starts at bit
        // 10, hence the factor 0x400.
        for (int k = 0; k < 4; ++k) Umwerbung[k] = c.full ? 0x400 * (100 + k) : -1;
        // 0 means that no approach was attempted; a search that finds no bidder returns -1
        // instead.
        EXPECT_EQ(Spieler_Umwerben(0), 0) << c.kind << c.level << c.national << c.full;
        EXPECT_EQ(Kader_Slots[2968], Kein_Spieler);
        EXPECT_TRUE(Dialog_Antworten.Texte.empty());
    }
}

TEST_F(Approach, ASquadWithNobodyEligibleGetsNoApproach) {
    for (int32_t k = 0; k < 24; ++k)
        if (player(k) < Anzahl_Spieler) Spieler_Skills[player(k)] |= 5u << 27;
    EXPECT_EQ(Spieler_Umwerben(0), 0);
    EXPECT_EQ(courted_index(), -1);
    EXPECT_TRUE(Dialog_Antworten.Texte.empty());
}

TEST_F(Approach, AnApproachPreparesItsPlaceAnnouncesItAndKeepsARecord) {
    int32_t k = -1;
    // A single call may end without a bidder, so up to 20 calls are made. The loop stops at the
    // first success, which is why exactly one news item is expected below.
    for (int tries = 0; tries < 20 && k < 0; ++tries) k = Spieler_Umwerben(0) >= 0 ? courted_index() : -1;
    ASSERT_GE(k, 0);
    // The player number sits in bits 10 to 21 of the record and the manager index in the low five
    // bits.
    const uint16_t pl = uint16_t(Umwerbung[k] >> 10 & 0x0FFF);
    EXPECT_EQ(Umwerbung[k] & 31, 0);
    EXPECT_EQ(Kader_Slots[2968 + k] & 0x0FFF, pl);
    const uint8_t* e = Marktplatz(40 + k);
    // Bit 15 on top of the club number marks the seller of a courted player's entry.
    EXPECT_EQ(uint16_t(Feld_I16(e + TE::Verkaeufer)), club() | 0x8000);
    EXPECT_NE(Markt_Bieter(e, 0), -1);
    EXPECT_TRUE(said(Spieler_Name_Text(pl)));
    EXPECT_EQ(news_with("Spieler umworben!"), 1);
    // The result is the record number plus one, leaving 0 for "not courted". Manager -1 matches a
    // record of whichever manager, while manager 1 does not match one of manager 0.
    EXPECT_EQ(Umworben_Finden(0, pl), k + 1);
    EXPECT_EQ(Umworben_Finden(-1, pl), k + 1);
    EXPECT_EQ(Umworben_Finden(1, pl), 0);
}

TEST_F(Approach, NoBidderMeansNoApproachAndNoNews) {
    // Every other club's squad is full, so no club bids.
    const uint16_t own = club();
    // Puts player 1 into each empty slot of the other clubs, so none has room for a newcomer.
    for (int32_t s = 0; s < Slot_Ende_Vereine; ++s)
        if (Get_Verein_Von_Slot(int16_t(s)) != own && (Kader_Slots[s] & 0x0FFF) == Kein_Spieler)
            Kader_Slots[s] = 1;
    // The failed approach must leave nothing behind: record, slot, dialog and news all stay as
    // they were.
    EXPECT_EQ(Spieler_Umwerben(0), -1);
    EXPECT_EQ(courted_index(), -1);
    EXPECT_EQ(Kader_Slots[2968], Kein_Spieler);
    EXPECT_TRUE(Dialog_Antworten.Texte.empty());
    EXPECT_EQ(news_with("Spieler umworben!"), 0);
}

// A courted player with a richer offer: "yes" keeps him at the offered wage, "no" lets him go
// without a negotiation; either way the place and the record are freed.
TEST_F(Approach, TheAnswerToARicherOffer) {
    // "Yes" has to come first because it leaves the player at position 5. After "no" he is gone,
    // and the second pass would no longer start from the same squad.
    for (const int answer : {1, 0}) {
        const int32_t pos = 5;
        const uint16_t pl = player(pos);
        const uint16_t buyer = uint16_t(club() == 1 ? 2 : 1);
        // Entry 41, slot 2969 and Umwerbung[1] all belong to approach 1.
        uint8_t* e = Marktplatz(41);
        std::memset(e, 0, Pool_Eintrag_Groesse);
        // The entry was zeroed, but an empty bidder place is -1, so all four are reset before the
        // one buyer is entered.
        for (int i = 0; i < 4; ++i) Feld_I16_Setzen(e + TE::Bieter + 2 * i, -1);
        Feld_I16_Setzen(e + TE::Verkaeufer, int16_t(club() | 0x8000));
        Feld_I16_Setzen(e + TE::Bieter, int16_t(buyer));
        Feld_I32_Setzen(e + TE::Gehalt, 90000);
        Feld_I32_Setzen(e + TE::Abloese, 10000);
        e[TE::Laufzeit] = 24;
        Kader_Slots[2969] = pl;
        // Multiplying by 1024 shifts the player to bit 10, the added 0 is the manager, and the top
        // bit is set on top. The arithmetic is unsigned so that setting this bit cannot overflow.
        Umwerbung[1] = int32_t((uint32_t(pl) * 1024 + 0) | 0x80000000u);
        Dialog_Antworten.Antworten = {answer};
        Umwerbung_Entscheiden(first_slot(club()) + pos, pos);
        EXPECT_EQ(Umwerbung[1], -1);
        EXPECT_EQ(Kader_Slots[2969], Kein_Spieler);
        if (answer) {
            EXPECT_EQ(player(pos), pl);
            EXPECT_EQ(Feld_I32(Aufstellung[0][pos] + AE::Wert), 90000);
            EXPECT_GE(Aufstellung[0][pos][AE::Laune], 80);
        } else {
            EXPECT_EQ(position_of(pl), -1) << "he left without a negotiation";
        }
    }
    // A "no" whose transfer then fails (the manager refuses the compensation for a poorer
    // contract) keeps the player, and still frees the place and the record.
    const int32_t pos = 6;
    const uint16_t pl = player(pos);
    uint8_t* e = Marktplatz(41);
    std::memset(e, 0, Pool_Eintrag_Groesse);
    for (int i = 0; i < 4; ++i) Feld_I16_Setzen(e + TE::Bieter + 2 * i, -1);
    Feld_I16_Setzen(e + TE::Verkaeufer, int16_t(club() | 0x8000));
    Feld_I16_Setzen(e + TE::Bieter, int16_t(club() == 1 ? 2 : 1));
    Feld_I32_Setzen(e + TE::Gehalt, 1000);
    Feld_I32_Setzen(e + TE::Abloese, 10000);
    e[TE::Laufzeit] = 24;
    // A wage of 50,000 against the 1,000 offered makes the new contract the poorer one, which
    // brings up the question of compensation.
    Feld_I32_Setzen(Aufstellung[0][pos] + AE::Wert, 50000);
    // Replaces the six-bit field at bits 9 to 14 with 12 and leaves the other contract bits alone.
    Spieler_Vertrag[pl] = (Spieler_Vertrag[pl] & ~(63u << 9)) | 12u << 9;
    Kader_Slots[2969] = pl;
    Umwerbung[1] = int32_t((uint32_t(pl) * 1024 + 0) | 0x80000000u);
    // A full reset, unlike in the loop above, also drops the recorded texts. The first 0 declines
    // to keep him, the second refuses the compensation.
    Dialog_Antworten = Dialog_Skript{};
    Dialog_Antworten.Antworten = {0, 0};
    Umwerbung_Entscheiden(first_slot(club()) + pos, pos);
    EXPECT_EQ(player(pos), pl) << "the transfer failed";
    EXPECT_EQ(Umwerbung[1], -1);
    EXPECT_EQ(Kader_Slots[2969], Kein_Spieler);
    EXPECT_EQ(Dialog_Antworten.Texte.back(), Text(869));
}

// Runs in game mode 3, in which the manager can also coach the national team. His club records
// then wait at index 4 while index 0 holds the national side.
class National : public ManagementTest {
protected:
    void SetUp() override {
        ManagementTest::SetUp();
        Dialog_Antworten = Dialog_Skript{};
        Spielmodus = 3;
        Aktueller_Manager = 0;
    }
};

TEST_F(National, ManagerTauschenSwapsRecordsLineUpsAndMenus) {
    // One byte in each of the three tables is enough to show that the swap covers them all and
    // goes in both directions.
    Manager_Daten[0][10] = 1, Manager_Daten[4][10] = 2;
    Aufstellung[0][3][7] = 3, Aufstellung[4][3][7] = 4;
    Manager_Menue[0][863] = 5, Manager_Menue[4][863] = 6;
    Manager_Tauschen(4, 0);
    EXPECT_EQ(Manager_Daten[0][10], 2);
    EXPECT_EQ(Aufstellung[0][3][7], 4);
    EXPECT_EQ(Manager_Menue[0][863], 6);
    EXPECT_EQ(Manager_Daten[4][10], 1);
    EXPECT_EQ(Aufstellung[4][3][7], 3);
    EXPECT_EQ(Manager_Menue[4][863], 5);
}

TEST_F(National, TheOnlyManagerOfTheMixedGameTakesTheTeamAndGivesItBack) {
    const uint16_t own = club();
    // The name must stay at index 0 although the records around it are swapped.
    const std::string name = Manager_Name(0);
    // Both hand-over calls return their argument unchanged, here 7 and later 3.
    EXPECT_EQ(Nationalteam_Beginnen(7), 7);
    EXPECT_EQ(Nationalteam_Phase, 1);
    EXPECT_EQ(Manager_Verein(0), Kein_Verein);
    EXPECT_EQ(std::string(Manager_Name(0)), name);
    EXPECT_EQ(Manager_Verein(4), own);
    EXPECT_EQ(Anzahl_Manager, 1);
    // A second hand-over while it runs keeps it running.
    Nationalteam_Beginnen(0);
    // Swapping a second time would bring the club back to index 0, so the call must do nothing
    // while the phase is 1.
    EXPECT_EQ(Nationalteam_Phase, 1);
    EXPECT_EQ(Manager_Verein(0), Kein_Verein);
    EXPECT_EQ(Nationalteam_Beenden(3), 3);
    EXPECT_EQ(Nationalteam_Phase, 0);
    EXPECT_EQ(Manager_Verein(0), own);
    EXPECT_EQ(Anzahl_Manager, 1);
    Spielmodus = 1;
    Nationalteam_Beginnen(0);
    EXPECT_EQ(Nationalteam_Phase, 0) << "the club game has no national side to coach";
}

TEST_F(National, TheNominationTakesTheBestGermansByPositionAndTiesKeepTheLowerSlot) {
    Spielmodus = 1;  // nobody coaches: the nomination still fills the squad
    // Collected in ascending slot order, so the first three are the ones a tie must favour.
    std::vector<int32_t> keepers;
    for (int32_t s = 0; s < Slot_Ende_Vereine; ++s) {
        const uint16_t pl = Kader_Slots[s] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        Spieler_Skills[pl] &= 0x07FFFFFF;
        if ((Spieler_Status[pl] & 3) != 0) continue;
        // Every German keeper of the first clubs is equally good, the others are weak.
        const bool strong = s < 2160;
        // The low 21 bits are three seven-bit values: 50 at bit 0, and 90 or 10 at bits 7 and 14.
        // Making them equal for all strong keepers forces the tie.
        Spieler_Skills[pl] = (Spieler_Skills[pl] & ~0x1FFFFFu) | uint32_t(strong ? 90 : 10) << 14 |
                             uint32_t(strong ? 90 : 10) << 7 | 50u;
        if (strong && Get_Spieler_Nation(pl) == 0) keepers.push_back(s);
    }
    // Three keepers are nominated, so a fourth, equally good one is needed to show who is left
    // out.
    ASSERT_GE(keepers.size(), 4u);
    // False because no manager coaches in mode 1, yet the squad is still filled.
    EXPECT_FALSE(Nationalkader_Nominieren());
    int counts[4] = {};
    std::vector<uint16_t> nominated;
    for (int32_t s = Slot_Nationalkader; s < Anzahl_Slots; ++s) {
        const uint16_t pl = Kader_Slots[s] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        ++counts[Spieler_Status[pl] & 3];
        EXPECT_EQ(Get_Spieler_Nation(pl), 0);
        nominated.push_back(pl);
    }
    // The squad is 20 players: 3, 5, 7 and 5 for the position codes 0 to 3.
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], 5);
    EXPECT_EQ(counts[2], 7);
    EXPECT_EQ(counts[3], 5);
    for (int i = 0; i < 3; ++i) {
        const uint16_t pl = Kader_Slots[keepers[size_t(i)]] & 0x0FFF;
        EXPECT_NE(std::find(nominated.begin(), nominated.end(), pl), nominated.end()) << keepers[size_t(i)];
    }
    EXPECT_TRUE(Ist_Nationalspieler(keepers[0]));
    // As good as the other three, but in a higher slot, so he misses out.
    EXPECT_FALSE(Ist_Nationalspieler(keepers[3]));
    EXPECT_EQ(Manager_Verein(0), club()) << "the records are swapped back";
}

}  // namespace
