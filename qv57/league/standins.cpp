// Stand-ins for the league model's Parts not built yet; their owners replace them.
#include "league/standins.h"

void Kader_Niveau_Setzen(uint16_t, int32_t) {}
void Aktienkurse_Tag() {}
// Until the set-up dialog exists a new game starts with the shipped settings.
bool Neues_Spiel_Einstellungen(uint8_t) { return false; }
int32_t Get_Tabellenplatz(uint16_t) { return 0; }
void Auto_Aufstellung(uint16_t, int32_t) {}
void Saison_Auslosung(int32_t) {}
void Pokal_Heimrecht(int32_t) {}
int32_t Dauerkarten_Einnahmen(uint16_t) { return 0; }
void Saison_Neu() {}
void Spieltag_Vorbereiten(int16_t*, uint8_t*, int32_t) {}
void Kalender_Monat_Init() {}
