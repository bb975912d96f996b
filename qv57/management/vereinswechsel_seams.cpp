// Stand-in for the match subsystem's team analysis until its owner builds it: the strength of
// each position group from the squad's skills and the club's bonus, over all slots.
#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "management/vereinswechsel.h"

__attribute__((weak)) void Team_Analyse(uint16_t club, int32_t* strengths) {
    for (int32_t k = 0; k < 4; ++k) {
        uint16_t s = 0;
        uint8_t n = 0;
        if (club < Anzahl_Vereine) Mannschaftsstaerke(club, uint16_t(0x0F | (0x10 << k)), &s, &n);
        strengths[k] = s;
    }
}
