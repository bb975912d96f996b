// The squad level of a league club and a manager's standing.
#include <algorithm>

#include "league/basisdaten.h"
#include "league/kader_niveau.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "platform/system/common.h"

void Kader_Niveau_Setzen(uint16_t club, int32_t variant) {
    if (club >= Anzahl_Ligavereine) return;
    const uint8_t league = Get_Liga(club);
    const int32_t low = Liga_Staerke[league][0], high = Liga_Staerke[league][1];
    int32_t level = variant;
    switch (variant) {
        case 0: level = Random_Range(low, high); break;
        case 1: level = low + 3; break;
        case 2: level = (low + high) / 2 + 1; break;
        case 3: level = high - 3; break;
        default: break;
    }
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    for (int32_t s = first; s < first + count; ++s) {
        const uint16_t player = Kader_Slots[s] & 0x0FFF;
        if (player == Kein_Spieler || player >= Anzahl_Spieler) continue;
        const uint32_t a = uint32_t(std::clamp(Random_Range(level - 6, level + 6), 0, 99));
        const uint32_t b = uint32_t(std::clamp(Random_Range(level - 6, level + 6), 0, 99));
        uint32_t& skills = Spieler_Skills[player];
        skills = (skills & ~((0x7Fu << 14) | (0x7Fu << 7))) | a << 14 | b << 7;
    }
}

int32_t Manager_Ansehen(int32_t manager) {
    if (manager < 0 || manager > 4) return 0;
    const int32_t balance = std::clamp(Manager_I32(manager, MD::Kontostand) / 50000 + 50, 0, 100);
    const int32_t values[4] = {Manager_U16(manager, MD::Werte + 2 * 4) * 100 / 1100,
                               Manager_U16(manager, MD::Werte) * 100 / 1100, balance,
                               Manager_Daten[manager][MD::Bonitaet]};
    int32_t standing = 0;
    for (int i = 0; i < 4; ++i) standing += Ansehen_Gewichte[i] * values[i] / 100;
    standing = std::min(standing, 100);
    Manager_Daten[manager][MD::Ansehen] = uint8_t(std::max(standing, 0));
    return standing;
}
