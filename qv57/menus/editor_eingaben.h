// The data editor's input pop-ups: name field, nation grid, strength marks, colour grid,
// stadium, search text, home region on the map and the lists of replaced pictures. Each saves
// what it covers and puts it back before it returns.
#pragma once

#include <cstdint>
#include <vector>

/// Edits at most 19 characters in a 155 x 16 box; an emptied text keeps the old one.
void Editor_Namensfeld(int32_t x, int32_t y, char* text);
/// The 8 x 8 flag grid: the nation 0-61 last under the pointer, -1 when none was (the caller
/// then keeps the old nation).
int32_t Editor_Nation_Waehlen(int32_t x, int32_t y);
/// Sets the strength byte from the marks and the four switches hovered; the mouse state.
int32_t Editor_Staerke_Setzen(int32_t x, int32_t y, uint8_t* byte);
/// Writes the colour 0-15 hovered into one half of the byte (1 low, 0 high); the mouse state.
int32_t Editor_Farbe_Waehlen(int32_t x, int32_t y, uint8_t* byte, int32_t half);
/// The stadium of a club: its kind, capacity and name.
void Editor_Stadion_Eingabe(char* name, int32_t club);
/// Edits the search text, at most 19 characters.
void Editor_Suchtext_Eingabe(char* text);
/// The club's home region: its place on the map and the region's name.
void Editor_Heimatregion_Waehlen(char* region, int32_t club);
/// Notes a club whose crest or a player whose portrait was replaced.
void Editor_Wappen_Merken(int32_t club);
void Editor_Portrait_Merken(int32_t player);

/// The strength byte the marks and switches give: a mark k puts k into bits 5-7 and clears
/// bits 0-4; each switch's right choice ORs its bit (Tor und Abwehr 3, Mittelfeld 2, Sturm 1,
/// Technik 0).
uint8_t Editor_Staerke_Byte(uint8_t byte, int32_t mark, const int32_t choices[4]);
/// A capacity the stadium pop-up shows: 0 for 0 and for 76,000 or more.
uint32_t Editor_Kapazitaet_Anzeige(uint32_t capacity);
