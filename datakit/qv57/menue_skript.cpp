// The data generator's scripted games (see menue_skript.h). The program's own routines are
// replaced at link time: every binary that links these writers wraps them (-Wl,--wrap, set in
// datakit/CMakeLists.txt), and each wrapper calls the real routine whenever the script is off.
#include "datakit/qv57/menue_skript.h"

#include <cstdio>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/spiele_anlegen.h"
#include "menus/kalender.h"

Menue_Skript Menue_Antworten;
Skript_Schalter Zug_Skript_Aktiv;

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

// Scripted turns point at the days their script names.
int32_t kalender_maus(int32_t* click) {
    auto& tage = Menue_Antworten.Kalender_Tage;
    if (tage.empty()) return -1;
    const auto [tag, klick] = tage.front();
    tage.erase(tage.begin());
    if (click) *click = klick;
    return tag;
}

}  // namespace

extern "C" {
uint16_t __real__Z11Manager_ZugiPsPa(int32_t, int16_t*, int8_t*);
int32_t __real__Z16Spielstart_MenuePh(uint8_t*);
int32_t __real__Z17Startwahl_ManagerPh(uint8_t*);
int32_t __real__Z13Kalender_MausP8RastPortiiPKhiS2_Pi(RastPort*, int32_t, int32_t, const uint8_t*, int32_t,
                                                      const uint8_t*, int32_t*);

uint16_t __wrap__Z11Manager_ZugiPsPa(int32_t manager, int16_t* opponents, int8_t* kinds) {
    if (Menue_Antworten.Zug_Statt) return Menue_Antworten.Zug_Statt(manager, opponents, kinds);
    if (Zug_Skript_Aktiv) return zug(manager, opponents, kinds);
    return __real__Z11Manager_ZugiPsPa(manager, opponents, kinds);
}

int32_t __wrap__Z16Spielstart_MenuePh(uint8_t* record) {
    return Zug_Skript_Aktiv ? spielstart(record) : __real__Z16Spielstart_MenuePh(record);
}

int32_t __wrap__Z17Startwahl_ManagerPh(uint8_t* record) {
    return Zug_Skript_Aktiv ? startwahl(record) : __real__Z17Startwahl_ManagerPh(record);
}

// The script points at days only while the calendar has no cells on a screen.
int32_t __wrap__Z13Kalender_MausP8RastPortiiPKhiS2_Pi(RastPort* screen, int32_t mode, int32_t anchor,
                                                      const uint8_t* months, int32_t weekday,
                                                      const uint8_t* kinds, int32_t* click) {
    if (Zug_Skript_Aktiv && !Kalender_Zellentabelle()) {
        if (click) *click = 0;
        return kalender_maus(click);
    }
    return __real__Z13Kalender_MausP8RastPortiiPKhiS2_Pi(screen, mode, anchor, months, weekday, kinds, click);
}
}

Skript_Schalter& Skript_Schalter::operator=(bool on) {
    an = on;
    return *this;
}
