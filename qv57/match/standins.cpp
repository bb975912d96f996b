// Stand-ins for the match's Parts not built yet; their owners replace them.
#include "league/standins.h"

#include "league/spieldaten.h"
#include "match/spiele_anlegen.h"

uint8_t Manndeckung_Erlaubt = 1;
std::vector<Spieltag_Eintrag> Spieltag_Protokoll;
// Until the match day exists its matches stay unplayed; the day is noted.
void Spieltag() {
    Spieltag_Eintrag e{Spieltag_Zaehler, {}, {}, Spiel_Status_Anzahl};
    for (int s = 0; s < Spiel_Status_Anzahl && s < 6; ++s) {
        e.arten[s] = Spiel_Status[s][0];
        e.ligen[s] = Spiel_Status[s][304];
    }
    Spieltag_Protokoll.push_back(e);
}
void Erholung_Woche() {}
void Wappen_Auffrischen() {}
void Vorlage_Waehlen(int32_t) {}
void Tagesform_Wuerfeln(int32_t) {}
void Vorstandswahl(int32_t) {}
