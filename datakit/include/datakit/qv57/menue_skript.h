// Scripted games for the tests and the data generator: while the script is on, the start menu,
// the club choice, the turn screen and the calendar's pointer answer from it, and every turn is
// written to the transcript. Linked only into the tests and the generator, which wrap the
// program's routines at link time; the program has none of it.
#pragma once

#include <cstdint>
#include <deque>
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
    /// it was clicked; none left answers -1. The last title line it printed.
    std::vector<std::pair<int32_t, int32_t>> Kalender_Tage;
    std::string Kalender_Zeile;
    /// Runs at every turn before it ends (a test looks at the world there).
    std::function<void()> Bei_Zug;
    /// Set, it plays every turn in place of the turn screen and of the script, on or off.
    std::function<uint16_t(int32_t manager, int16_t* opponents, int8_t* kinds)> Zug_Statt;
    std::vector<std::string> Protokoll;
};
extern Menue_Skript Menue_Antworten;
/// While on, a turn answers from the script (the season's tests run turns without a screen):
/// it records the call, runs Bei_Zug and ends the game at Ende_Nach_Zuegen; the start menus
/// take the preset bytes, the club, third and league from it.
struct Skript_Schalter {
    Skript_Schalter& operator=(bool on);
    operator bool() const { return an; }
    bool an = false;
};
extern Skript_Schalter Zug_Skript_Aktiv;
/// The transfer decisions' answers, first come first; none left: the screen decides.
extern std::deque<int32_t> Transfer_Entscheidung_Skript;
/// A dialog box without a screen notes its text, and a question takes the next answer, "no" (0)
/// when none is left (a long run keeps its latest 4096 texts).
struct Dialog_Skript {
    std::deque<int32_t> Antworten;
    std::vector<std::string> Texte;
};
extern Dialog_Skript Dialog_Antworten;
/// The match days the games played, noted on their way into the program's own routines: per
/// day its state kinds and leagues, and per call of the minute loop its (first, last, stoppage,
/// extra time). Each keeps its first Protokoll_Max entries; whoever reads them clears them.
constexpr size_t Protokoll_Max = 4096;
struct Spieltag_Eintrag {
    uint32_t tag;
    uint8_t arten[6];
    uint8_t ligen[6];
    uint8_t anzahl;
};
extern std::vector<Spieltag_Eintrag> Spieltag_Protokoll;
struct Minuten_Abschnitt {
    int32_t erste, letzte, nachspiel, verlaengerung;
};
extern std::vector<Minuten_Abschnitt> Abschnitte_Protokoll;
/// Set, it answers every number entry in place of the calculator.
extern int32_t (*Rechner_Statt)(const char* title, int32_t min, int32_t max, int32_t first, int32_t factor,
                                int32_t step, int32_t start);
