// The stadium picture: its descriptions in the current and the ordered view, and the pieces of
// "stadion.img" it is composed of.
#pragma once

#include <cstdint>
#include <vector>

struct RastPort;

/// The stadium description (34 bytes): facility levels, per block its roofed size class,
/// size class and upgrade mark.
extern uint8_t Stadion_Beschreibung[34];
/// The surroundings description: levels of facilities 4, 0, 6, 10, 2, 3, 1, 5.
extern uint8_t Peripherie_Beschreibung[8];

/// The size class 1-3 of p thousand places in a block of the given maximum.
int32_t Block_Groessenklasse(int32_t places, int32_t maximum);
/// Fills the stadium description of a club for the current or the ordered view.
void Stadion_Bild_Daten(int32_t ordered, uint16_t club);
/// Fills the surroundings description (and the stadium description) of the current manager's club.
void Peripherie_Bild_Daten(int32_t ordered);

/// An open "stadion.img": the file and its offset table.
struct Stadion_Datei {
    void* file = nullptr;
    int32_t size = 0;
    std::vector<uint32_t> offsets;
};
/// Opens "stadion.img" of the graphics folder and reads n offsets; false when it cannot.
bool Stadion_Datei_Oeffnen(Stadion_Datei& d, int32_t n);
void Stadion_Datei_Schliessen(Stadion_Datei& d);
/// A new picture with the piece, or null when the piece lies outside the file or is too large.
RastPort* Bildteil_Laden(Stadion_Datei& d, int32_t piece);
/// Draws variant 1-7 of block 0-7 at (x, y) of the target.
void Tribuenen_Teil_Zeichnen(Stadion_Datei& d, int32_t variant, int32_t block, RastPort* target, int32_t x,
                             int32_t y);
/// Composes the stadium picture at (x, y); nothing without "stadion.img".
void Stadion_Bild_Zeichnen(RastPort* target, int32_t x, int32_t y, const uint8_t* description);
/// The surroundings with the stadium reduced into them; nothing without "stadion.img".
void Peripherie_Bild_Zeichnen(RastPort* target, int32_t x, int32_t y, const uint8_t* description,
                              const uint8_t* surroundings);

/// Sets the title of the stadium screens: the club's short name, then its full name and places.
void Stadion_Titel();
/// The text the title line shows beside the short name.
const char* Stadion_Titel_Text();
/// Side-list entry n (0-7) of the inner facilities (page 0) or surroundings (page 1) is at its
/// maximum and shown darkened.
bool Leiste_Abgedunkelt(int32_t page, int32_t n);
/// The places a stand-block entry of the side list shows for the described view.
int32_t Tribuenen_Leiste_Plaetze(int32_t block, int32_t ordered);

/// The y of a prepared curve height 0-70 in the data page's curve area; higher values stay at
/// the top of the area.
int32_t Kurve_Y(int32_t height);
/// Draws one curve of the data page as a polyline; a curve of one point is not drawn.
void Stadion_Kurve_Zeichnen(RastPort* target, const uint8_t* heights, int32_t count, int32_t colour);
