// The club information window: one club over the whole screen with its crest, strength, the
// curve of its table places, its squad by positions, its league record, series and best and
// worst results, and the manager's past results against it summed up by a hand. Also the strength
// scale of a squad that the market and contract tables colour their strengths on, and the colour
// ramp of such values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RastPort;

/// The pressed view button: 1 "Heim", 2 "Auswärts", 3 "Gesamt"; it stays for the next call.
extern int32_t Vereinsinfo_Ansicht;
/// The block a full-screen dimmed background needs; the windows ask for it and free it at once.
constexpr int32_t Dunkel_Speicher = 2048000;
bool Dunkel_Speicher_Frei();
/// The standings view flags and the series column of a view (1-3).
int32_t Vereinsinfo_Tabellenansicht(int32_t view);
int32_t Vereinsinfo_Serienspalte(int32_t view);

/// A value's colour from green (low) to red (high), reversed from red to green.
int32_t Wert_Farbe(int32_t value, int32_t low, int32_t high, int32_t reversed);
/// Sets the strength scale (Staerke_Kleinste, Staerke_Groesste) to the smallest and largest
/// displayed strength of the club's squad; start values 99 and 0, empty slots skipped.
void Kader_Staerke_Spanne(uint16_t club);
/// Prints the displayed strength of the slot's player at (x - 1, y - 1), coloured on the scale.
void Spieler_Staerke_Zeigen(RastPort* picture, int32_t x, int32_t y, uint16_t slot_word);

/// What the text column of the window holds for a club and view: its lines (an empty line ends
/// a group), the head-to-head balance and the hand drawn for it; no_data for clubs without kept
/// data, which show only their two lines.
struct Vereinsinfo_Inhalt {
    std::vector<std::string> zeilen;
    int32_t bilanz = 0;
    int32_t hand = 2;
    bool keine_daten = false;
    bool gegenueber = false;  ///< the head-to-head block is shown
};
/// Computes the view's standings of the club's league and fills the column.
void Vereinsinfo_Text(uint16_t club, int32_t view, Vereinsinfo_Inhalt* out);
/// Draws the window for a view onto the screen.
void Vereinsinfo_Zeigen(uint16_t club, int32_t view);
/// The window: the screen is kept in "verein.tmp" meanwhile.
void Vereinsinfo(int32_t ignored, uint16_t club);
