// Stand-ins for the offers screen's frame until the transfer market page builds it: no
// buttons of its own, and the slider only keeps its position.
#include "management/angebot.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN void Angebot_Rahmen_Oeffnen() {}
QV57_STANDIN void Angebot_Rahmen_Schliessen() {}
QV57_STANDIN void Vertragsjahre_Regler(int32_t years) {
    if (years >= 1 && years <= 5) Vertragsjahre_Position = years - 1;
}
