// The tactics page of the club management, as its hosts (the set-up menu and the match-day
// menu) use it: build and show, one poll of the pointer, the rules of a click, the storing of
// the working copy and the release of its pictures.
#pragma once

#include <cstdint>

struct RastPort;

/// The eleven tactics settings in the manager record (setting n at byte Taktik_Basis + n - 1).
constexpr int Taktik_Basis = 120;
constexpr int Taktik_Anzahl = 11;

/// The working copy of the eleven settings while the page is open (index = setting - 1).
extern int32_t Taktik_Kopie[Taktik_Anzahl];
/// The miniature-pitch places of the ten field players.
extern int32_t Taktik_Spieler[10][2];
/// The highlighted hit area, -1 for none.
extern int32_t Taktik_Hervorgehoben;
/// The twelve hit areas in screen coordinates: x, y, width, height.
extern int32_t Taktik_Bereich[12][4];
/// The eight decorative figures of the last drawing (0-16 each).
extern int32_t Taktik_Figuren[8];

void Get_Tabelle_Taktik(RastPort* target, RastPort* background);
void Taktik_Laden();
void Taktik_Speichern();
/// Draws the panel into a picture lying at (100 + x - 15, 60 + y) and sets the hit areas.
void Taktik_Zeichnen(RastPort* picture, int32_t x, int32_t y);
/// The area 0-11 clicked with the left button, else -1; for area 10 the slider value out.
int32_t Taktik_Eingabe(int32_t* slider);
void Taktik_Bilder_Laden();
void Taktik_Bilder_Freigeben();
/// Applies a click on an area to the working copy (area 11 asks for the bonus, whose lowest
/// amount the host gives); true when something changed.
bool Taktik_Klick(int32_t area, int32_t slider, int32_t lowest_bonus);
/// The bonus glyphs: per glyph its place x (row 223) and its x in picture 693; the count.
int32_t Taktik_Praemie_Glyphen(int32_t amount, int32_t* x, int32_t* source_x, int32_t max);

void Replace_Dark_Pixels(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t threshold,
                         int32_t colour);
void Replace_Red_Pixels(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h);
