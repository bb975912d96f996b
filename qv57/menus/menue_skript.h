// What the stand-ins of the manager menus answer until the menus exist: the start menu, the
// club choice, the load dialog and the turn screen answer from this script, and every call is
// written to the transcript.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Menue_Skript {
    /// Bytes 0-5 the start menu leaves in the set-up record; -1 keeps the preset.
    int16_t Einstellungen[6] = {-1, -1, -1, -1, -1, -1};
    /// 1: the start menu asks to load (the load screen then runs).
    uint8_t Laden = 0;
    /// Per manager the club chosen (-1 keeps the record's), the strength choice and the league
    /// chosen + 1 (0: the club's own league).
    int16_t Verein[4] = {-1, -1, -1, -1};
    uint8_t Staerke[4] = {1, 1, 1, 1};
    uint8_t Liga[4] = {0, 0, 0, 0};
    /// The turn screen ends the game at this turn (counted from 1); 0 never.
    int32_t Ende_Nach_Zuegen = 0;
    /// Per manager: the licence test reports the club at risk.
    uint8_t Lizenz_Risiko[4] = {0, 0, 0, 0};
    int32_t Zuege = 0;
    /// The calendar widget's answers, first come first: the day under the pointer and whether
    /// it was clicked; none left answers -1. The last title line it printed.
    std::vector<std::pair<int32_t, int32_t>> Kalender_Tage;
    std::string Kalender_Zeile;
    /// Runs at every turn before it ends (a test looks at the world there).
    std::function<void()> Bei_Zug;
    std::vector<std::string> Protokoll;
};
extern Menue_Skript Menue_Antworten;
/// While set, a turn answers from the script (the season's tests run turns without a screen):
/// it records the call, runs Bei_Zug and ends the game at Ende_Nach_Zuegen.
extern bool Zug_Skript_Aktiv;
uint16_t Manager_Zug_Skript(int32_t manager, int16_t* opponents, int8_t* kinds);
/// The start menus' answers while the script is active: the preset bytes, the club, third and league.
int32_t Spielstart_Skript(uint8_t* record);
int32_t Startwahl_Skript(uint8_t* record);
