// A season of the full club game with two human managers whose assistants bid and sign
// advertising, answering from a script: the market keeps every player in exactly one place, its
// refill leaves room, and every change of a balance is a booking.
#include <gtest/gtest.h>

#include <vector>

#include "platform/tests/support/skript_seams.h"
#include "league/saison.h"
#include "league/welt.h"
#include "management/marktwoche.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "management/werbung.h"
#include "management_fixture.h"
#include "platform/kit/dialogs.h"

namespace {

class MarketSeason : public managementtest::ManagementTest {
protected:
    // A whole season on the test's thread: its waits pass on the self-driven clock.
    MarketSeason() { m_self_driven_clock = true; }
    int managers() const override { return 2; }
};

// Per player the number of club squad and pool slots that hold him.
std::vector<int> places() {
    std::vector<int> n(Anzahl_Spieler, 0);
    for (int32_t s = 0; s < Slot_Nationalkader; ++s) {
        if (s >= Marktfenster_Erster_Slot && s < Slot_Poolende) continue;
        const uint16_t pl = Kader_Slots[s] & 0x0FFF;
        if (pl < Anzahl_Spieler) ++n[pl];
    }
    return n;
}

TEST_F(MarketSeason, EveryPlayerStaysInOnePlaceAndEveryAmountIsBooked) {
    ASSERT_EQ(Anzahl_Manager, 2);
    for (int m = 0; m < 2; ++m) {
        uint8_t* r = Manager_Daten[m];
        r[MA::Assistent_Bietet] = 1, r[MA::Assistent_Fragt] = uint8_t(m), r[MA::Assistent_Kredit] = 1;
        r[MW_Werbung::Automatik] = 1, r[MW_Werbung::Fragen] = uint8_t(1 - m);
        Manager_I32_Setzen(m, MW_Werbung::Rang_Regler, 30);
    }
    int64_t start[2];
    for (int m = 0; m < 2; ++m) start[m] = int64_t(Manager_I32(m, MD::Kontostand)) + Konto_Buchungen[m];
    const std::vector<int> before = places();
    int turns = 0, peak = 0, answers = 0;
    Menue_Antworten.Bei_Zug = [&] {
        ++turns;
        // The scripted managers: yes, no, yes and a choice of the first, the second or no bid.
        while (Dialog_Antworten.Antworten.size() < 8) Dialog_Antworten.Antworten.push_back(answers++ % 3 != 1);
        while (Transfer_Entscheidung_Skript.size() < 4) Transfer_Entscheidung_Skript.push_back(answers++ % 3 ? 0 : 255);
        const std::vector<int> now = places();
        for (int32_t pl = 0; pl < Anzahl_Spieler; ++pl) {
            EXPECT_LE(now[pl], 1) << "player " << pl << " in two places on day " << Spieltag_Zaehler;
            if (before[pl]) {
                EXPECT_EQ(now[pl], 1) << "player " << pl << " lost on day " << Spieltag_Zaehler;
            }
        }
        int32_t market = 0;
        for (int k = 0; k < 40; ++k) market += (Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF) != Kein_Spieler;
        EXPECT_LE(market, 37);
        peak = std::max(peak, market);
        for (int m = 0; m < 2; ++m)
            EXPECT_EQ(int64_t(Manager_I32(m, MD::Kontostand)) + Konto_Buchungen[m], start[m])
                << "manager " << m << " day " << Spieltag_Zaehler;
        if (::testing::Test::HasFailure()) Menue_Antworten.Ende_Nach_Zuegen = turns;
    };
    Transfer_Erfolgt = 0;
    Saison_Schleife(0);
    Menue_Antworten.Bei_Zug = nullptr;
    EXPECT_GT(turns, 50);
    EXPECT_GT(peak, 10) << "the market was supplied";
    EXPECT_EQ(Transfer_Erfolgt, 1) << "transfers went through";
}

}  // namespace
