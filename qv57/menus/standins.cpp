// Stand-ins for the manager menus' Parts not built yet; their owners replace them. The screens
// answer from the script and record their calls.
#include <cstdio>
#include <string>

#include "league/spieldaten.h"
#include "league/standins.h"
#include "league/welt.h"
#include "menus/menue_skript.h"

// Fills the start menus' records and answers a manager's turn from one scripted object instead of
// from a player. Each screen copies its answers from Menue_Antworten into the record it is given
// and adds a formatted line to Protokoll, where the order of the calls can be read afterwards.
Menue_Skript Menue_Antworten;

namespace {

void note(const char* format, int a = 0, int b = 0, int c = 0) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b, c);
    Menue_Antworten.Protokoll.emplace_back(line);
}

}  // namespace

void Hinweise_Aktualisieren(int32_t) {}
bool Lizenz_Gefaehrdet(const uint8_t* record) {
    for (int m = 0; m < 4; ++m)
        if (record == Manager_Daten[m]) return Menue_Antworten.Lizenz_Risiko[m] != 0;
    return false;
}

int32_t Spielstart_Skript(uint8_t* record) {
    // A negative setting leaves the caller's byte alone, so 0 can be a scripted answer.
    for (int i = 0; i < 6; ++i)
        if (Menue_Antworten.Einstellungen[i] >= 0) record[i] = uint8_t(Menue_Antworten.Einstellungen[i]);
    record[9] = Menue_Antworten.Laden;
    note("Spielstart_Menue %d", record[18]);
    return 0;
}

int32_t Startwahl_Skript(uint8_t* record) {
    const int m = Aktueller_Manager < 4 ? Aktueller_Manager : 0;
    if (Menue_Antworten.Verein[m] >= 0) record[6] = uint8_t(Menue_Antworten.Verein[m]);
    record[7] = Menue_Antworten.Staerke[m];
    const uint16_t club = uint16_t(int8_t(record[6]) & 0xFF);
    // League 0 means nothing was scripted: the league then follows from the club, so byte 6 has to
    // be written first. Get_Liga counts from 0, the record from 1.
    record[8] = Menue_Antworten.Liga[m] ? Menue_Antworten.Liga[m] : uint8_t(Get_Liga(club) + 1);
    note("Startwahl_Manager %d club %d league %d", m, record[6], record[8]);
    return 0;
}

bool Zug_Skript_Aktiv = false;

uint16_t Manager_Zug_Skript(int32_t manager, int16_t* opponents, int8_t* kinds) {
    const int m = manager & 3;
    char line[96];
    std::snprintf(line, sizeof line, "Manager_Zug %d %d %d day %u", int(manager), opponents ? opponents[m] : -1,
                  kinds ? kinds[m] : -1, unsigned(Spieltag_Zaehler));
    Menue_Antworten.Protokoll.emplace_back(line);
    ++Menue_Antworten.Zuege;
    if (Menue_Antworten.Bei_Zug) Menue_Antworten.Bei_Zug();
    // A limit of 0 never ends the game; with 3, the third call returns 1.
    if (Menue_Antworten.Ende_Nach_Zuegen && Menue_Antworten.Zuege >= Menue_Antworten.Ende_Nach_Zuegen) return 1;
    return 0;
}
