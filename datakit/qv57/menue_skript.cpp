// Scripted games for the tests and the data generator (see menue_skript.h).
#include "datakit/qv57/menue_skript.h"

#include <cstdio>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/marktwoche.h"
#include "menus/zug_ersatz.h"

Menue_Skript Menue_Antworten;
Skript_Schalter Zug_Skript_Aktiv;
std::deque<int32_t> Transfer_Entscheidung_Skript;

namespace {

void note(const char* format, int a = 0, int b = 0, int c = 0) {
    char line[96];
    std::snprintf(line, sizeof line, format, a, b, c);
    Menue_Antworten.Protokoll.emplace_back(line);
}

int32_t spielstart(uint8_t* record) {
    for (int i = 0; i < 6; ++i)
        if (Menue_Antworten.Einstellungen[i] >= 0) record[i] = uint8_t(Menue_Antworten.Einstellungen[i]);
    record[9] = Menue_Antworten.Laden;
    note("Spielstart_Menue %d", record[18]);
    return 0;
}

int32_t startwahl(uint8_t* record) {
    const int m = Aktueller_Manager < 4 ? Aktueller_Manager : 0;
    if (Menue_Antworten.Verein[m] >= 0) record[6] = uint8_t(Menue_Antworten.Verein[m]);
    record[7] = Menue_Antworten.Staerke[m];
    const uint16_t club = uint16_t(int8_t(record[6]) & 0xFF);
    record[8] = Menue_Antworten.Liga[m] ? Menue_Antworten.Liga[m] : uint8_t(Get_Liga(club) + 1);
    note("Startwahl_Manager %d club %d league %d", m, record[6], record[8]);
    return 0;
}

uint16_t zug(int32_t manager, int16_t* opponents, int8_t* kinds) {
    const int m = manager & 3;
    char line[96];
    std::snprintf(line, sizeof line, "Manager_Zug %d %d %d day %u", int(manager),
                  opponents ? opponents[m] : -1, kinds ? kinds[m] : -1, unsigned(Spieltag_Zaehler));
    Menue_Antworten.Protokoll.emplace_back(line);
    ++Menue_Antworten.Zuege;
    if (Menue_Antworten.Bei_Zug) Menue_Antworten.Bei_Zug();
    if (Menue_Antworten.Ende_Nach_Zuegen && Menue_Antworten.Zuege >= Menue_Antworten.Ende_Nach_Zuegen)
        return 1;
    return 0;
}

// The turns of the season's tests point at the days their script names.
int32_t kalender_maus(int32_t* click) {
    auto& tage = Menue_Antworten.Kalender_Tage;
    if (tage.empty()) return -1;
    const auto [tag, klick] = tage.front();
    tage.erase(tage.begin());
    if (click) *click = klick;
    return tag;
}

void kalender_zeile(const char* text) {
    Menue_Antworten.Kalender_Zeile = text ? text : "";
}

bool transfer_entscheidung(int32_t* answer) {
    if (Transfer_Entscheidung_Skript.empty()) return false;
    *answer = Transfer_Entscheidung_Skript.front();
    Transfer_Entscheidung_Skript.pop_front();
    return true;
}

// The observers answer in every scripted binary; the turn hooks only while the script is on.
[[maybe_unused]] const bool installed = [] {
    Kalender_Zeile_Beobachter = kalender_zeile;
    Transfer_Entscheidung_Ersatz = transfer_entscheidung;
    return true;
}();

}  // namespace

Skript_Schalter& Skript_Schalter::operator=(bool on) {
    an = on;
    Manager_Zug_Ersatz = on ? zug : nullptr;
    Spielstart_Ersatz = on ? spielstart : nullptr;
    Startwahl_Ersatz = on ? startwahl : nullptr;
    Kalender_Maus_Ersatz = on ? kalender_maus : nullptr;
    return *this;
}
