// Stand-ins for club management's Parts not built yet; their owners replace them.
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "league/spieldaten.h"
#include "league/standins.h"
#include "league/aufstellung.h"
#include "league/welt.h"
#include "management/marktwoche.h"
#include "platform/kit/dialogs.h"
#include "platform/system/program_error.h"
#include "platform/system/common.h"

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

void Umfeld_Monat(int32_t) {}
int32_t Freier_Pool_Eintrag() { return 4; }
void Pool_Verhandlung_Starten(int32_t, int32_t, int32_t, int32_t, int32_t) {}
int32_t Versicherungswert(int32_t value, int32_t kind, int32_t) { return value * 100 * (kind + 1); }
bool Nationalkader_Nominieren() { return false; }
void Spieler_Umworben(int32_t) {}
void Konto_Ausgleich_Anbieten(int32_t) {}
void Merker_Spieler_Fragen(int32_t, int32_t) {}
void Umfeld_Holen() {}
// Until the camp screen exists only the home camps have names.
const char* Trainingslager_Name(int32_t camp) { return camp >= 0 && camp < 8 ? Text(371 + camp) : ""; }
void Vereinswechsel_Daten_Auffrischen() {}

std::deque<int32_t> Transfer_Entscheidung_Skript;
int32_t Transfer_Entscheidung(uint8_t*, uint16_t, int32_t leader, int32_t seller_decides, int32_t) {
    if (Transfer_Entscheidung_Skript.empty()) return seller_decides ? 255 : leader;
    const int32_t answer = Transfer_Entscheidung_Skript.front();
    Transfer_Entscheidung_Skript.pop_front();
    return answer;
}
