// Before a human manager's match is played live: both teams side by side with their crests,
// the competition and the venue, and the eleven of each team as portraits in four rows. Also
// the match-day presentation's fresh drawing surfaces and the release of the television
// report's pictures.
#pragma once

#include <cstdint>

struct RastPort;

/// The pre-match screen; returns after a click. Nothing without picture 538.
void Aufstellung_Zeigen(uint16_t home, uint16_t away, int32_t state);
/// Restores the main background (gfx.bin 887) into new drawing surfaces.
void Hauptbild_Herstellen();
/// The television report's pictures and player lists, released by TV_Bericht_Freigeben.
constexpr int TV_Bericht_Bildzahl = 6;
extern int32_t TV_Bericht_Animation;  ///< its animation slot, -1 none
extern RastPort* TV_Bericht_Animiert;
extern RastPort* TV_Bericht_Bilder[TV_Bericht_Bildzahl];
extern void* TV_Bericht_Listen[32];
extern int32_t TV_Bericht_Listen_Anzahl;
void TV_Bericht_Freigeben();

/// The rows of one team as the screen lays them out: per row (0 goalkeeper .. 3 attack) up to
/// four players, with their sort keys.
struct Aufstellung_Reihen {
    uint16_t spieler[4][4];
    uint32_t schluessel[4][4];
    int32_t anzahl[4];
};
void Aufstellung_Reihen_Fuellen(uint16_t club, bool away, Aufstellung_Reihen* rows);
/// The portrait position of player i of n in a row at row x (perspective shift included).
void Portrait_Position(int32_t row_x, int32_t n, int32_t i, bool away, int32_t* x, int32_t* y);
/// The title text of a match state's competition.
void Wettbewerb_Titel(int32_t state, char* text, int32_t size);
