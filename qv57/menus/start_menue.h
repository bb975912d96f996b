// The start menus of a new game: the screen of the game as a whole, the start screen of each
// human manager and its club and manager choices. They report through the set-up record
// (Spielauswahl) and the manager records.
#pragma once

#include <cstdint>

struct RastPort;

/// The first start screen on the set-up record: bytes 0-5 and the load request (byte 9).
int32_t Spielstart_Menue(uint8_t* record);
/// The start screen of the current manager: bytes 6-8, his portrait byte, name and portrait.
int32_t Startwahl_Manager(uint8_t* record);
/// The club choice: the chosen club, or the given club when left with the right button.
int32_t Verein_Waehlen(int32_t club, uint8_t* record);
/// Draws the five league headings of the club choice in the inactive colour.
void Ligen_Knoepfe_Zeigen(RastPort* sheet, RastPort* strip, RastPort* background);
/// Draws the crest grid of league 1-5 from the club choice background.
void Liga_Wappen_Zeigen(int32_t league, RastPort* background);
/// The manager choice of the current manager.
void Manager_Waehlen(uint8_t* record);
/// Lights or dims one portrait cell as the pointer enters or leaves it; 1 on a left press over it.
int32_t Portrait_Hover(RastPort* dimmed, RastPort* lit, int32_t* state, int32_t x, int32_t y, int32_t w, int32_t h);

/// The inactive colour of the club choice's headings (5-6-5).
constexpr int32_t Liga_Knopf_Inaktiv = 31503;
/// Where the set-up record keeps the portraits and clubs of the four manager slots.
constexpr int Startmenue_Bilder = 10;
constexpr int Startmenue_Vereine = 14;
