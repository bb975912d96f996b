// Stand-ins for the league model's Parts not built yet; their owners replace them.
#include "league/standins.h"

#include "league/spieldaten.h"
#include "league/welt.h"

void Kader_Niveau_Setzen(uint16_t, int32_t) {}
void Aktienkurse_Tag() {}
int32_t Get_Tabellenplatz(uint16_t) { return 0; }
void Auto_Aufstellung(uint16_t, int32_t) {}
void Saison_Auslosung(int32_t) {}
void Pokal_Heimrecht(int32_t) {}
int32_t Dauerkarten_Einnahmen(uint16_t) { return 0; }
void Kalender_Monat_Init() {}
void Spielausfall_Pruefen(int32_t, int32_t) {}
void Verschobene_Spiele_Heute() {}
void Freundschaftsspiele_Des_Tages() {}
void Aktiver_Wettbewerb_Hinzu(int32_t) {}
void Aktiver_Wettbewerb_Entfernen(int32_t) {}
void Vereine_Tauschen(uint16_t, uint16_t) {}
void Festgeld_Angebote_Erzeugen() {}
void Nachwuchs_Spieltag() {}
void Tabelle_Berechnen(int32_t, int32_t, int32_t, int32_t, int32_t) {}
uint8_t Spieltag_Laeuft = 0;
void Aufstiegsrunde_Anlegen() {}
uint16_t Club_An_Platz(int32_t league, int32_t place) {
    return uint16_t(Liga_Erster_Verein[league % Anzahl_Ligen] + place);
}
void Auslosung_Zeigen(int32_t, int32_t, uint16_t, int32_t) {}
void Wertpapiere_Faellig() {}
void Tagesereignis_Pruefen() {}
void Trainingslager_Tag() {}
void Wochenereignisse() {}
void Training_Woche() {}
void Monatsereignisse() {}
void Hallenturnier_Vorbereiten() {}
void Toto_Start() {}
void Platz_Moeglichkeiten(int32_t) {}
void Manager_Entfernen(int32_t) {}
void Wettbewerb_Auswerten(int32_t) {}
void Saisonpraemien() {}
void Saisonabschluss_Finanzen() {}
void Auf_Abstieg() {}
// Until the holdings are counted, a manager holds his balance.
int32_t Vermoegen_Berechnen(int32_t, int32_t, int32_t) {
    return Aktueller_Manager < 5 ? Manager_I32(Aktueller_Manager, MD::Kontostand) : 0;
}

