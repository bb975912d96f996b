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

void Umfeld_Monat(int32_t) {}
// The capacity counts the blocks not under construction; the season-ticket compensation waits
// for the stadium model.
void Stadion_Kapazitaet_Pruefen(uint16_t club, uint8_t* stadium) {
    if (club >= Anzahl_Topvereine || !stadium) return;
    int32_t sum = 0;
    for (int k = 0; k < 8; ++k)
        if (!stadium[66 + k]) sum += stadium[90 + k];
    stadium[106] = uint8_t(std::min(sum, 255));
}
// Until the stadium model exists a thousand places cost 100,000 DM, the roof and the seats a
// share of the whole section.
int32_t Tribuenen_Kosten(const uint8_t* stadium, int32_t section, int32_t places, int32_t roof, int32_t seats) {
    if (!stadium || section < 0 || section > 7) return 0;
    const int32_t now = stadium[90 + section], wanted = std::max(places / 1000, now);
    return (wanted - now) * 100000 + roof * wanted * 30000 + seats * wanted * 45000;
}
bool Stadion_Bezahlen(int32_t cost, int32_t) { return Konto_Buchen(Aktueller_Manager, cost, false); }
// Until the stadium model exists every facility weighs the same.
int32_t Stadion_Attraktivitaet(uint16_t club, int32_t building, int32_t* covered) {
    if (covered) *covered = 0;
    if (club >= Anzahl_Topvereine) return 0;
    if (Spiel_Optionen[0] == 1) return 80 - 20 * Get_Liga_Ebene(club);
    const uint8_t* st = Verein_Stadion[club];
    int32_t b = 20, penalty = 0, upgraded = 0, roofed = 0, total = 0;
    for (int i = 0; i < 22; ++i)
        if (st[i]) b += i < 14 ? st[30 + i] & 0x0F : 1;
    for (int k = 0; k < 8; ++k) {
        if (st[66 + k]) {
            if (building) penalty += Random_Range(10, 12);
            continue;
        }
        total += st[90 + k];
        if (st[82 + k] & 1) upgraded += st[90 + k];
        if (st[82 + k] & 2) roofed += st[90 + k];
    }
    b = (100 - penalty) * b / 100;
    const int32_t u = total ? upgraded * 100 / total : 0, r = total ? roofed * 100 / total : 0;
    if (covered) *covered = r;
    return (b + u / 4 + r / 16) * 90 / 114 + 24;
}
void Konto_Ausgleich_Anbieten(int32_t) {}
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
