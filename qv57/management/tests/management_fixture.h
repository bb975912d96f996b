// A new one-manager game on the default data set, from fixed draws, with helpers that give a
// player exactly the values a test needs.
#pragma once

#include <cstdint>

#include "league/spieldaten.h"
#include "league/tests/game_fixture.h"
#include "league/welt.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

namespace managementtest {

class ManagementTest : public leaguetest::GameTest {
protected:
    ManagementTest() { m_self_driven_clock = false; }  // the screens' tests drive their own clocks
    void SetUp() override {
        Runtime_Srand(4711);
        Lcg_State = 4711;
        GameTest::SetUp();
        newGame(managers(), managers() > 1 ? 1 : 2, 4, 5);
    }
    virtual int managers() const { return 1; }
    static uint16_t club() { return Manager_Verein(0); }
    static uint16_t first_slot(uint16_t c) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(c, &first, &count);
        return first;
    }
    /// The player of squad place k of the manager's club.
    static uint16_t player(int k) { return Kader_Slots[first_slot(club()) + k] & 0x0FFF; }
    /// Gives a player age field, skills A/B/C, position, the two valuation values and the bonus.
    static void shape(uint16_t pl, int age_field, int a, int b, int position, int c = 50, int value_c = 0,
                      int value_d = 0, int bonus = 0) {
        Spieler_Status[pl] = uint32_t(position & 3) | uint32_t(value_d & 63) << 10 | uint32_t(age_field & 31) << 21 |
                             uint32_t(bonus & 15) << 28;
        Spieler_Skills[pl] = (Spieler_Skills[pl] & 0x07E00000u) | uint32_t(a) << 14 | uint32_t(b) << 7 | uint32_t(c);
        Spieler_Daten[pl] = (Spieler_Daten[pl] & ~(63u << 7)) | uint32_t(value_c & 63) << 7;
    }
};

}  // namespace managementtest
