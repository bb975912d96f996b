// Stand-ins for the league model's Parts not built yet; their owners replace them.
#include "league/standins.h"

#include "league/spieldaten.h"
#include "league/welt.h"

void Kader_Niveau_Setzen(uint16_t, int32_t) {}
void Aktienkurse_Tag() {}
int32_t Dauerkarten_Einnahmen(uint16_t) { return 0; }
void Kalender_Monat_Init() {}
void Freundschaftsspiele_Des_Tages() {}
int32_t Freundschaft_Eintragen(uint16_t, uint16_t, int32_t) { return 0; }
void Festgeld_Angebote_Erzeugen() {}
void Nachwuchs_Spieltag() {}
void Wertpapiere_Faellig() {}
void Tagesereignis_Pruefen() {}
void Trainingslager_Tag() {}
bool Trainingslager_Gebucht(int32_t, int32_t) { return false; }
void Wochenereignisse() {}
void Training_Woche() {}
void Monatsereignisse() {}
void Toto_Start() {}
void Saisonpraemien() {}
void Saisonabschluss_Finanzen() {}
// Until the holdings are counted, a manager holds his balance.
int32_t Vermoegen_Berechnen(int32_t, int32_t, int32_t) {
    return Aktueller_Manager < 5 ? Manager_I32(Aktueller_Manager, MD::Kontostand) : 0;
}

