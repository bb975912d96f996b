// Stand-ins for the match's Parts not built yet; their owners replace them.
#include "league/standins.h"

uint8_t Manndeckung_Erlaubt = 1;
void Wettbewerb_Listen_Binden() {}
