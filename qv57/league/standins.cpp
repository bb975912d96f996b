// Stand-ins for the league model's Parts not built yet; their owners replace them.
#include "league/standins.h"

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/welt.h"

void Kader_Niveau_Setzen(uint16_t, int32_t) {}
int32_t Dauerkarten_Einnahmen(uint16_t) { return 0; }
void Kalender_Monat_Init() {}
void Freundschaftsspiele_Des_Tages() {}
int32_t Freundschaft_Eintragen(uint16_t, uint16_t, int32_t) { return 0; }
void Nachwuchs_Spieltag() {}
void Auslosung_Zeigen(int32_t, int32_t, uint16_t, int32_t) {}
void Auf_Abstieg_Zeigen(RastPort*, int32_t, const uint16_t*, const uint16_t*, int32_t) {}
void Trainingslager_Tag() {}
bool Trainingslager_Gebucht(int32_t, int32_t) { return false; }
// Until the weekly events exist, injured players heal one week at a time so that the match
// days' injuries do not empty the squads.
void Wochenereignisse() {
    for (int32_t slot = 0; slot < Slot_Ende_Vereine; ++slot) {
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        const uint32_t L = Spieler_Skills[pl] >> 27;
        if (L == 0 || L == 31) continue;
        const uint32_t n = Spieler_Status[pl] >> 16 & 15;
        if (n > 1) {
            Spieler_Status[pl] = (Spieler_Status[pl] & ~(31u << 16)) | (n - 1) << 16;
            continue;
        }
        Spieler_Status[pl] &= ~(31u << 16);
        Spieler_Skills[pl] &= 0x07FFFFFFu;
        const int16_t club = Get_Verein_Von_Slot(int16_t(slot));
        if (club >= 0) Auto_Aufstellung(uint16_t(club), 100);
    }
}
void Training_Woche() {}
void Monatsereignisse() {}
void Toto_Start() {}
void Manager_Entfernen(int32_t) {}
void Saisonpraemien() {}
void Saisonabschluss_Finanzen() {}

