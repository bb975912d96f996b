// A season of the full club game with two human managers: each month's money goes through the
// account's bookings, and the month's stadium costs are counted once in the statistics.
#include <gtest/gtest.h>

#include "platform/tests/support/skript_seams.h"
#include "league/saison.h"
#include "league/welt.h"
#include "management/monatsgeld.h"
#include "management/transfer_daten.h"
#include "management_fixture.h"

namespace {

class TwoManagers : public managementtest::ManagementTest {
protected:
    // A whole season on the test's thread: its waits pass on the self-driven clock.
    TwoManagers() { m_self_driven_clock = true; }
    int managers() const override { return 2; }
};

// The stadium costs statistic: only the monthly expenses fill it.
int32_t own_statistics(int m) { return Feld_I32(Manager_Daten[m] + MV::Stat_Stadion); }

TEST_F(TwoManagers, EveryMonthsMoneyIsBookedAndCountedOnce) {
    ASSERT_EQ(Anzahl_Manager, 2);
    int64_t start[2];
    for (int m = 0; m < 2; ++m) start[m] = int64_t(Manager_I32(m, MD::Kontostand)) + Konto_Buchungen[m];
    int turns = 0, months = 0;
    int32_t last_stats[2] = {own_statistics(0), own_statistics(1)};
    uint32_t last_day = Spieltag_Zaehler;
    Menue_Antworten.Bei_Zug = [&] {
        ++turns;
        for (int m = 0; m < 2; ++m)
            EXPECT_EQ(int64_t(Manager_I32(m, MD::Kontostand)) + Konto_Buchungen[m], start[m])
                << "manager " << m << " day " << Spieltag_Zaehler;
        if (Spieltag_Zaehler == last_day) return;
        last_day = Spieltag_Zaehler;
        for (int m = 0; m < 2; ++m) {
            const int32_t now = own_statistics(m);
            // Each month adds its stadium costs once (a stretch without turns may hold two months);
            // the season turn clears the statistics.
            if (now > last_stats[m]) {
                const int32_t month = Stadion_Kosten(m), added = now - last_stats[m];
                if (m == 0) months += added / month;
                EXPECT_EQ(added % month, 0) << "manager " << m;
                EXPECT_LE(added / month, 2) << "manager " << m;
            }
            last_stats[m] = now;
        }
    };
    Saison_Schleife(0);
    Menue_Antworten.Bei_Zug = nullptr;
    EXPECT_GT(turns, 50);
    EXPECT_GE(months, 10);
    for (int m = 0; m < 2; ++m) EXPECT_EQ(int64_t(Manager_I32(m, MD::Kontostand)) + Konto_Buchungen[m], start[m]);
}

}  // namespace
