// Stand-ins for club management's Parts not built yet; their owners replace them.
#include <algorithm>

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
void Umfeld_Holen() {}
void Vereinswechsel_Daten_Auffrischen() {}
