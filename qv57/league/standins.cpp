// Stand-ins for the league model's Parts not built yet; their owners replace them.
#include "league/standins.h"

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/welt.h"

void Kalender_Monat_Init() {}
void Freundschaftsspiele_Des_Tages() {}
int32_t Freundschaft_Eintragen(uint16_t, uint16_t, int32_t) { return 0; }
void Nachwuchs_Spieltag() {}
void Auslosung_Zeigen(int32_t, int32_t, uint16_t, int32_t) {}
void Auf_Abstieg_Zeigen(RastPort*, int32_t, const uint16_t*, const uint16_t*, int32_t) {}
void Toto_Start() {}
void Nachwuchs_Saison(int32_t) {}
void Manager_Entfernen(int32_t) {}

