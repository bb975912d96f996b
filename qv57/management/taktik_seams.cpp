// The tactics page until club management builds it: nothing drawn, no click.
#include "management/taktik.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN void Get_Tabelle_Taktik(RastPort*, RastPort*) {}
QV57_STANDIN int32_t Taktik_Eingabe(int32_t*) { return -1; }
QV57_STANDIN void Taktik_Bilder_Freigeben() {}
