// The record texts, the staff queries, the knock-out round starts and the stored line-up presets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "league/kader_niveau.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "world_fixture.h"

namespace {

// Checks text, staff, line-up, standing and squad functions on the loaded world by writing packed
// values into its global tables and reading the results back. The fixture loads the world before
// each test body runs. Most tests then set a few bytes, make their calls and compare a return
// value or the changed tables. The last one goes furthest: squad slots, player words, transfer
// list and outside slots have to agree after a player has left.
class WorldHelpers : public leaguetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        load();
    }
};

TEST_F(WorldHelpers, RecordTextsByKind) {
    // For club 12, each kind has a result byte from offset 21, its score split into two nibbles,
    // and a two-byte opponent number from offset 42, low byte first. Kind 0 prints 0x31 as 3:1,
    // kind 4 turns it round to 1:3.
    uint8_t* record = Verein_Rekorde + 12 * Rekord_Groesse;
    struct Case {
        int kind;
        uint8_t result;
        const char* score;
    };
    const Case cases[] = {{0, 0x31, "3:1"}, {1, 0x07, "0:7"}, {4, 0x31, "1:3"}, {5, 0x20, "0:2"},
                          {2, 0x40, "4"},   {3, 0x09, "9"},   {6, 0x1F, "1"}};
    for (const auto& c : cases) {
        record[21 + c.kind] = c.result;
        record[42 + 2 * c.kind] = 100;
        record[43 + 2 * c.kind] = 0;
        char text[80];
        Ergebnis_Text(12, c.kind, text);
        EXPECT_EQ(std::string(text), std::string(c.score) + Text(871) + Team_Name_Text(100)) << "kind " << c.kind;
    }
    record[21 + 7] = 0;
    char text[80];
    EXPECT_STREQ(Ergebnis_Text(12, 7, text), Text(482));
}

TEST_F(WorldHelpers, StaffCostsLevelsAndTreatment) {
    std::memset(Personal_Besitzer, 0, sizeof Personal_Besitzer);
    std::memset(Nachwuchs, 0, sizeof Nachwuchs);
    Aktueller_Manager = 1;
    // The last argument books a cost with 1 and takes it back with 0, so the first and third calls
    // cancel out and item 1 leaves its 4000 in the sum.
    Personal_Kosten_Buchen(2, 4, 1);
    Personal_Kosten_Buchen(2, 1, 1);
    Personal_Kosten_Buchen(2, 4, 0);
    int32_t cost;
    std::memcpy(&cost, &Nachwuchs[1][28 + 8], 4);
    EXPECT_EQ(cost, 4000) << "category 2, item 1";
    // Manager 1 holds category-0 item 3 (level 3) and medical item 2 (treatment value 8).
    Personal_Besitzer[3] = 2;
    // An owner is stored as manager number plus one, so 2 is manager 1 and the cleared 0 is
    // nobody. Ten items make a category: 10 + 2 is item 2 of category 1.
    Personal_Besitzer[10 + 2] = 2;
    for (auto [m, b, hired] : {std::tuple{1, 5, true}, {1, 4, false}, {0, 5, false}, {1, 1, false}, {1, 0, false}})
        EXPECT_EQ(Personal_Stufe_Pruefen(m, b), hired) << m << " " << b;
    // Value 8 treats kinds 2, 15, 16, 20 and 21.
    for (auto [kind, treated] : {std::pair{2u, true}, {21u, true}, {0u, false}, {27u, false}})
        EXPECT_EQ(Personal_Behandelt(1, kind << 27 | 0x1234), treated) << kind;
    EXPECT_FALSE(Personal_Behandelt(0, 2u << 27)) << "another manager's staff";
    Personal_Besitzer[10 + 7] = 2;  // value 12 adds kinds 22, 24-27
    EXPECT_TRUE(Personal_Behandelt(1, 27u << 27));
}

TEST_F(WorldHelpers, KnockOutRoundsFollowEachOther) {
    Wettbewerbe[4][26] = 32;
    // A round begins behind the teams of all earlier rounds, and their number halves: 32, then 32
    // + 16 = 48, then 48 + 8 = 56.
    const int32_t starts[] = {0, 32, 48, 56, 60, 62};
    for (int r = 0; r < 6; ++r) EXPECT_EQ(Runden_Beginn(4, r), starts[r]) << "round " << r;
}

TEST_F(WorldHelpers, TheStartingElevenBecomesAPreset) {
    Aktueller_Manager = 1;
    Hallenturnier_Aktiv = 1;
    for (int i = 0; i < 11; ++i) {
        // The low twelve bits keep the player number; 0x8000 marks a starter and 0x4000 the bench
        // player at place 4.
        Kader_Slots[240 + i] = uint16_t((Kader_Slots[240 + i] & 0x0FFF) | (i == 4 ? 0x4000 : 0x8000));
        uint8_t* e = Aufstellung[1][i];
        e[AE::X] = uint8_t(10 + i);
        e[AE::X + 1] = 0;
        e[AE::Y] = uint8_t(20 + i);
        e[AE::Y + 1] = 0;
        for (int k = 0; k < 4; ++k) e[2 + k] = uint8_t(k + i);
    }
    Aufstellung_Vorlage[1][1][6][4] = -7;
    Aufstellung_Vorlage_Speichern(240, 6);
    EXPECT_EQ(Aufstellung_Vorlage[1][1][6][0], 10);
    EXPECT_EQ(Aufstellung_Vorlage[1][1][6][11 + 10], 30);
    EXPECT_EQ(Aufstellung_Vorlage[1][1][6][4], -7) << "a bench player is no part of the preset";
    // 352 is 8 * 44, the start of the second set of eight presets with four rows of eleven bytes
    // each. Row 3 of player 2 was written as 3 + 2 = 5.
    EXPECT_EQ(Aufstellung_Rollen[1][352 + 6 * 44 + 3 * 11 + 2], 5);
    EXPECT_EQ(Manager_Optionen[1][0], 7);
    EXPECT_EQ(Manager_Daten[1][MD::Vorlagen + 1] & 0x40, 0x40);
    // The flag is global and would otherwise stay set for whatever runs later.
    Hallenturnier_Aktiv = 0;
}

}  // namespace

namespace {

TEST_F(WorldHelpers, TheStandingWeighsFourMeasures) {
    Manager_U16_Setzen(0, MD::Werte, 1100);
    Manager_U16_Setzen(0, MD::Werte + 8, 1100);
    Manager_I32_Setzen(0, MD::Kontostand, 5000000);
    Manager_Daten[0][MD::Bonitaet] = 100;
    EXPECT_EQ(Manager_Ansehen(0), 100);
    EXPECT_EQ(Manager_Daten[0][MD::Ansehen], 100);
    // Half the sporting measure, no financial one, an overdrawn balance and rating 50.
    Manager_U16_Setzen(0, MD::Werte, 550);
    Manager_U16_Setzen(0, MD::Werte + 8, 0);
    Manager_I32_Setzen(0, MD::Kontostand, -5000000);
    Manager_Daten[0][MD::Bonitaet] = 50;
    // 550 of 1100 is half of a share of 50 and rating 50 is half of a share of 10, so 25 + 5 = 30;
    // the other two measures add nothing.
    EXPECT_EQ(Manager_Ansehen(0), 50 * 50 / 100 + 10 * 50 / 100);
}

}  // namespace

namespace {

// A departing player goes into the first free outside slot of his nation's range, young again,
// and the club's squad closes up.
TEST_F(WorldHelpers, ADepartingPlayerLeavesTheSquadForTheOutsideSlots) {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(3, &first, &count);
    const uint16_t leaving = Kader_Slots[first + 2] & 0x0FFF;
    const uint8_t before = Kader_Anzahl(3, 2);
    Spieler_Flags[leaving] &= 0x7F;
    Spieler_Daten[leaving] &= 0x07FFFFFF;  // a home player
    for (int s = Slot_Poolende; s < Slot_Poolende + 5; ++s) Kader_Slots[s] = uint16_t(2000 + s - Slot_Poolende);
    Kader_Slots[Slot_Poolende + 5] = Kein_Spieler;
    Spieler_Skills[leaving] |= 31u << 27;
    // A pending transfer: the player in the low twelve bits, 40 from bit 12 and his club 3 from
    // bit 22. It has to vanish with him, or the list would still name a player who has left that
    // squad.
    Transferliste[7] = leaving | 40u << 12 | 3u << 22;
    Spieler_Ersetzen(first + 2);
    EXPECT_EQ(Kader_Slots[Slot_Poolende + 5] & 0x0FFF, leaving);
    // The squad closes up (and gets its line-up anew).
    EXPECT_EQ(Kader_Anzahl(3, 2), before - 1);
    for (int s = first; s < first + count; ++s) EXPECT_NE(Kader_Slots[s] & 0x0FFF, leaving);
    EXPECT_EQ(Kader_Slots[first + count - 1], Kein_Spieler);
    EXPECT_EQ(Spieler_Skills[leaving] >> 27, 0u);
    // Just the two lowest bits and the five-bit age field from bit 21 may survive; injury weeks,
    // for one, must be gone.
    EXPECT_EQ(Spieler_Status[leaving] & ~(3u | 0x1Fu << 21), 0u);
    const uint32_t age = Spieler_Status[leaving] >> 21 & 31;
    EXPECT_GE(age, 1u);
    EXPECT_LE(age, 8u);
    EXPECT_EQ(Transferliste[7], 0u);
    // With the outside slots full the best-suited club takes him: he stands in one squad.
    for (int s = Slot_Poolende; s < Slot_Auslaender; ++s) Kader_Slots[s] = 2000;
    const uint16_t moves = Kader_Slots[first] & 0x0FFF;
    Spieler_Daten[moves] &= 0x07FFFFFF;
    Spieler_Flags[moves] &= 0x7F;
    Spieler_Ersetzen(first);
    // Counts him over all club slots: 0 would mean he was lost, 2 that he was duplicated.
    int32_t held = 0;
    for (int32_t s = 0; s < Slot_Ende_Vereine; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == moves) {
            ++held;
            EXPECT_NE(Get_Verein_Von_Slot(int16_t(s)), 3);
        }
    EXPECT_EQ(held, 1);
}

}  // namespace
