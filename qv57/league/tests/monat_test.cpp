// The monthly events: sponsor contracts, contract warnings and endings, the retiring player's
// severance, a due transfer to a human manager, the line-up histories and the market.
#include <gtest/gtest.h>

#include <cstring>

#include "game_fixture.h"
#include "league/geld.h"
#include "league/monat.h"
#include "league/welt.h"
#include "league/woche.h"
#include "management/monatsgeld.h"
#include "match/vereinswahl.h"

namespace {

using leaguetest::GameTest;

class MonthTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame(1, 2, 4, 5);
        Aktueller_Manager = 0;
        Manager_Daten[0][MM::Vertragsautomatik] = 0;
        // Every other contract of the squad open-ended: only the player under test changes.
        for (int k = 0; k < count(); ++k)
            if (player(k) < Anzahl_Spieler) months(player(k), 63);
    }
    static uint16_t club() { return Manager_Verein(0); }
    static int count() {
        uint16_t first;
        uint8_t n;
        Get_Kader_Bereich(club(), &first, &n);
        return n;
    }
    static int first() {
        uint16_t f;
        uint8_t n;
        Get_Kader_Bereich(club(), &f, &n);
        return f;
    }
    static uint16_t player(int k) { return Kader_Slots[first() + k] & 0x0FFF; }
    static void months(uint16_t pl, uint32_t h) { Spieler_Vertrag[pl] = (Spieler_Vertrag[pl] & ~(63u << 9)) | h << 9; }
    static uint32_t months(uint16_t pl) { return Spieler_Vertrag[pl] >> 9 & 63; }
};

// The board vote's club-standing byte follows the club's standing month by month.
TEST_F(MonthTest, TheClubStandingIsRecordedEveryMonth) {
    Manager_Daten[0][MH_Vereins_Ansehen] = 0;
    Monatsereignisse();
    const int32_t standing = Vereins_Ansehen(club(), 0);
    EXPECT_GT(standing, 0);
    EXPECT_EQ(Manager_Daten[0][MH_Vereins_Ansehen], standing);
}

TEST_F(MonthTest, NoSponsorContractRunsOutInTheSimpleOrTheOneSeasonGame) {
    uint8_t* c = Manager_Daten[0] + MD::Vertraege + 24 * 3;
    for (int simple = 0; simple < 2; ++simple) {
        Spiel_Optionen[0] = simple ? 1 : 3;
        Spieljahre = simple ? 2 : 1;
        const int32_t amount = 50000;
        std::memcpy(c, &amount, 4);
        c[5] = 1, c[6] = 0;
        Monatsereignisse();
        EXPECT_EQ(c[5], 1);
        EXPECT_EQ(c[0] | c[1] << 8, 50000 & 0xFFFF);
    }
    Spiel_Optionen[0] = 3;
    Spieljahre = 2;
    Monatsereignisse();
    EXPECT_EQ(c[5], 0);
    EXPECT_EQ(c[0] | c[1] | c[2] | c[3], 0) << "no decision pending: the contract ends";
}

TEST_F(MonthTest, OneMonthLeftWarnsAndAtTheEndTheLineUpOpensAndAnUnchangedPlayerGoes) {
    const uint16_t pl = player(2);
    months(pl, 2);
    Monatsereignisse();
    EXPECT_EQ(months(pl), 1u);
    EXPECT_EQ(Aufstellung[0][2][AE::Vertragsmonate], 1);
    EXPECT_EQ(news_with("Vertrag l\x84uft aus!"), 1);
    // The contracts page opens on him (unseen without a screen) and he goes unchanged.
    Monatsereignisse();
    EXPECT_EQ(news_with("Team verlassen!"), 1);
}

TEST_F(MonthTest, AutomaticContractsAreExtendedWithoutAsking) {
    Manager_Daten[0][MM::Vertragsautomatik] = 1;
    const uint16_t pl = player(4);
    months(pl, 10);
    Monatsereignisse();
    EXPECT_GE(months(pl), 12u);
}

TEST_F(MonthTest, ARetiringPlayerBringsASeveranceInWholeTenThousands) {
    const uint16_t pl = player(1);
    // No other contract of the squad ends this month, and he stays in the squad's costs: the
    // pools and every other squad are full, so no club takes him.
    for (int k = 0; k < 24; ++k)
        if (player(k) < Anzahl_Spieler) months(player(k), 40);
    for (int32_t s = 0; s < Slot_Nationalkader; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == Kein_Spieler && (s < first() || s >= first() + 24)) Kader_Slots[s] = 2000;
    months(pl, 1);
    Aufstellung[0][1][AE::Merker] |= 0x20;
    uint32_t value = 0, wage = 0;
    Spielerwert_Berechnen(first() + 1, 0, 100, &value, &wage, 1, 0);
    const int32_t full = int32_t(value);
    // Contracts open-ended: the month brings the club's own money and the severance.
    for (int k = 0; k < 18; ++k) Manager_Daten[0][MD::Vertraege + 24 * k + 5] = 0;
    const int32_t net = Einnahmen_Berechnen(1) - Ausgaben_Berechnen(1);
    const int32_t before = Manager_I32(0, MD::Kontostand);
    Monatsereignisse();
    const int32_t severance = Manager_I32(0, MD::Kontostand) - before - net;
    EXPECT_EQ(severance % 10000, 0);
    EXPECT_GE(severance, full * 15 / 100 / 10000 * 10000);
    EXPECT_LE(severance, full * 30 / 100);
    EXPECT_EQ(news_with("Karriere beendet!"), 1);
    EXPECT_EQ(news_with("Abfindung erhalten"), 1);
}

TEST_F(MonthTest, ADueTransferJoinsTheBuyersFirstFreeSlotInGoodMood) {
    // A player of another club whose pending move to the manager's club falls due.
    const uint16_t seller = club() == 6 ? 7 : 6;
    uint16_t sf;
    uint8_t sc;
    Get_Kader_Bereich(seller, &sf, &sc);
    const uint16_t pl = Kader_Slots[sf + 3] & 0x0FFF;
    months(pl, 63);
    Transferliste[7] = pl | uint32_t(club()) << 12 | uint32_t(seller) << 22;
    Transferliste_Info[7] = 1;
    Neuzugaenge[2] = pl;
    std::memset(Neuzugaenge_Aufstellung[2], 0, Eintrag_Groesse);
    Neuzugaenge_Aufstellung[2][AE::Versicherung] = 70;
    Neuzugaenge_Aufstellung[2][AE::Laune] = 20;
    Kader_Slots[first() + count() - 1] = Kein_Spieler;
    Monatsereignisse();
    EXPECT_EQ(Transferliste[7], 0u);
    // The line-up afterwards may have moved him within the squad, with his entry.
    int free_k = 0;
    while (free_k < count() && (Kader_Slots[first() + free_k] & 0x0FFF) != pl) ++free_k;
    ASSERT_LT(free_k, count());
    EXPECT_EQ(Neuzugaenge[2], Kein_Spieler);
    const uint8_t* e = Aufstellung[0][free_k];
    EXPECT_EQ(e[AE::Laune] >= 90 && e[AE::Laune] <= 100, true) << "100, then the month's mood step";
    EXPECT_EQ(e[AE::Versicherung], 0);
    EXPECT_GE(months(pl), 11u) << "an open-ended contract becomes a year (and may count down in the same pass)";
    EXPECT_LE(months(pl), 12u);
    int held = 0;
    for (int s = 0; s < Slot_Ende_Vereine; ++s) held += (Kader_Slots[s] & 0x0FFF) == pl;
    EXPECT_EQ(held, 1) << "no player in two slots";
    EXPECT_EQ(news_with("Abgelaufen!"), 1);
}

TEST_F(MonthTest, FullHistoriesDropTheirOldestMonth) {
    Manager_Daten[0][MM::Monatszaehler] = 12;
    uint8_t* e = Aufstellung[0][0];
    for (int i = 0; i < 12; ++i) e[AE::Verlauf_C + i] = uint8_t(i + 1);
    Monatsereignisse();
    EXPECT_EQ(e[AE::Verlauf_C], 2);
    EXPECT_EQ(e[AE::Verlauf_C + 10], 12);
    const uint32_t c = Spieler_Skills[player(0)] & 0x7F;
    EXPECT_EQ(e[AE::Verlauf_C + 11], std::min<uint32_t>(255, c * 140 / 90));
    EXPECT_EQ(Manager_Daten[0][MM::Monatszaehler], 12);
}

}  // namespace
