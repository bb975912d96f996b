// The season calendar: twelve month blocks of day cells (July to June), its base picture of
// names and numbers and its cell table kept in the work files kalender.tmp and koord.tmp, the
// day-coloured table, its status line and the pointer tracking over the cells with the move
// arrow.
#pragma once

#include <cstdint>

struct RastPort;

constexpr int32_t Kalender_Zellen = 374;
constexpr int32_t Kalender_Breite = 440, Kalender_Hoehe = 360;
/// One record of koord.tmp: the cell's top-left corner in the calendar picture.
struct Kalender_Zelle {
    int32_t x, y;
};
static_assert(sizeof(Kalender_Zelle) == 8);

/// The current season's shape: month lengths (entries 1-12), the weekday of 1 July (0 Monday)
/// and the offset of the season's first day from 1 July.
struct Kalender_Saison {
    uint8_t monate[13];
    int32_t wochentag;
    int32_t versatz;
    int32_t tage() const { return monate[2] == 29 ? 366 : 365; }
};
Kalender_Saison Kalender_Saison_Holen();
/// The days from 1 July to the first Saturday, by the weekday of 1 July.
int32_t Kalender_Versatz(int32_t weekday);
/// The colour of a day kind 0-5 (interface colours 25, 24, 26, 27, 16, 17).
uint16_t Kalender_Farbe(int32_t kind);
/// The cell of grid position j (0-41) of month block m (0 July ... 11 June).
Kalender_Zelle Kalender_Gitter(int32_t m, int32_t j);

/// Draws the base picture and writes kalender.tmp and koord.tmp; the first `unnumbered`
/// July days get no number.
void Kalender_Grundbild_Erstellen(const uint8_t* months, int32_t weekday, int32_t unnumbered);
/// koord.tmp as a new block of 374 cells, or null when it cannot be read or holds a cell
/// outside the picture.
Kalender_Zelle* Koord_Laden();
void Koord_Speichern(const Kalender_Zelle* cells);
/// Draws the calendar table (kinds: one byte per season day) and shows it at (100, 60).
void Get_Tabelle_Kalender(RastPort* screen, RastPort* background, const uint8_t* months, int32_t weekday,
                          const uint8_t* kinds, const char* status, int32_t offset);
/// Prints a layout-coded text into the saved status strip at the screen's (100, 406).
void Kalender_Statuszeile(const char* text);
/// One pointer step over the cells in a calendar mode 0-3 with the anchor day (-1 none): the
/// season day under the pointer or chosen, else -1; click set to 1 after a left click.
int32_t Kalender_Maus(RastPort* screen, int32_t mode, int32_t anchor, const uint8_t* months, int32_t weekday,
                      const uint8_t* kinds, int32_t* click);
/// The arrow-head frame 0-15 for an arrow from (x0, y0) towards (x1, y1).
int32_t Pfeil_Richtung(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void Kalender_Bilder_Freigeben();
/// The cell table while the calendar holds it (null otherwise).
const Kalender_Zelle* Kalender_Zellentabelle();
