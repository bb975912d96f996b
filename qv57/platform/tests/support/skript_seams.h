// Seams of the football tests: answers and records in place of the program's own routines,
// which every test and benchmark binary wraps at link time (-Wl,--wrap, set in
// qv57/CMakeLists.txt); each wrapper calls the real routine when no answer is set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "datakit/qv57/menue_skript.h"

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
/// The last title line the calendar widget printed.
extern std::string Kalender_Zeile;
