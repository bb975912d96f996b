// The data generator's scripted games: while the script is on, the start menu, the club choice,
// the turn screen and the calendar's pointer answer from it, and every turn is written to the
// transcript. Whatever links these writers takes those routines through the wrappers at link
// time; the program has none of it.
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
    int32_t Zuege = 0;
    /// The calendar widget's answers, first come first: the day under the pointer and whether
    /// it was clicked; none left answers -1.
    std::vector<std::pair<int32_t, int32_t>> Kalender_Tage;
    /// Runs at every turn before it ends, to look at the world there.
    std::function<void()> Bei_Zug;
    /// Set, it plays every turn in place of the turn screen and of the script, on or off.
    std::function<uint16_t(int32_t manager, int16_t* opponents, int8_t* kinds)> Zug_Statt;
    std::vector<std::string> Protokoll;
};
extern Menue_Skript Menue_Antworten;
/// While on, a turn answers from the script (the turns run without a screen):
/// it records the call, runs Bei_Zug and ends the game at Ende_Nach_Zuegen; the start menus
/// take the preset bytes, the club, third and league from it.
struct Skript_Schalter {
    Skript_Schalter& operator=(bool on);
    operator bool() const { return an; }
    bool an = false;
};
extern Skript_Schalter Zug_Skript_Aktiv;
