// Stand-ins for club management's Parts not built yet; their owners replace them.
#include <algorithm>
#include <string>
#include <vector>

#include "league/spieldaten.h"
#include "league/standins.h"

namespace {

// The national coach's record and the club manager's change places, with their line-ups and
// menus.
void swap_records() {
    std::swap_ranges(Manager_Daten[0], Manager_Daten[0] + Manager_Groesse, Manager_Daten[4]);
    std::swap_ranges(&Aufstellung[0][0][0], &Aufstellung[0][0][0] + sizeof Aufstellung[0], &Aufstellung[4][0][0]);
    std::swap_ranges(Manager_Menue[0], Manager_Menue[0] + Menue_Groesse, Manager_Menue[4]);
}

}  // namespace

int32_t Nationalteam_Beginnen(int32_t value) {
    if (Nationalteam_Phase || !(Spielmodus & 2)) return value;
    Gesicherte_Managerzahl = Anzahl_Manager;
    Nationalteam_Manager = Aktueller_Manager;
    swap_records();
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    Anzahl_Manager = 1;
    Nationalteam_Phase = 1;
    return value;
}

int32_t Nationalteam_Beenden(int32_t value) {
    if (!Nationalteam_Phase) return value;
    swap_records();
    Anzahl_Manager = Gesicherte_Managerzahl;
    Nationalteam_Phase = 0;
    return value;
}

void Team_Stil_Berechnen(uint16_t) {}
void Pool_Monat() {}
bool Nationalkader_Nominieren() { return false; }
void Spieler_Umworben(int32_t) {}
void Konto_Ausgleich_Anbieten(int32_t) {}
void Merker_Spieler_Fragen(int32_t, int32_t) {}
uint8_t* Spieler_In_Kader(int32_t manager, int32_t, int32_t slot, int32_t) {
    if (manager < 0 || manager > 4 || slot < 0 || slot >= 24) return nullptr;
    return Aufstellung[manager][slot];
}
int32_t Sponsor_Angebot_Waehlen(int32_t) { return -1; }
void Sponsor_Angebote(int32_t) {}
void Werbevertraege_Sortieren(int32_t) {}
void Umfeld_Holen() {}
// Until the camp screen exists only the home camps have names.
const char* Trainingslager_Name(int32_t camp) { return camp >= 0 && camp < 8 ? Text(371 + camp) : ""; }
void Vereinswechsel_Daten_Auffrischen() {}

void Pool_Verhandlungen_Woche(int32_t) {}

int32_t Spielerkarte_Basis_Slot = 0;
int16_t Spielerkarte_Verein = -1;
std::vector<std::string> Fenster_Protokoll;
// Until the windows exist, each opening is noted.
void Team_Info(int32_t page, uint16_t club) { Fenster_Protokoll.push_back("Team_Info " + std::to_string(page) + " " + std::to_string(club)); }
int32_t Spielerkarte(int32_t save, int32_t row) {
    Fenster_Protokoll.push_back("Spielerkarte " + std::to_string(save) + " " + std::to_string(row));
    return 0;
}
