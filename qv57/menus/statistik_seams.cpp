// Stand-ins for the successes page and the nine further-statistics screens until their
// owners build them: each shows an empty table frame.
#include "menus/statistik.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN int32_t Get_Tabelle_Erfolge(RastPort*, RastPort*, int32_t) {
    Statistik_Marke_Setzen(-1);
    return 0;
}
QV57_STANDIN int32_t Statistik_Unterseite_Zeigen(int32_t, RastPort*, RastPort*) { return 0; }
QV57_STANDIN void Statistik_Unterseite_Pruefen(int32_t) {}
