// What the line-up screen's files share: its pictures, the squad range on show and the small
// readers of the line-up entry.
#pragma once

#include <cstdint>

#include "management/aufstellung_seite.h"

struct RastPort;

namespace aufstellung {

/// The screen's pictures while it is open.
struct Bilder {
    RastPort* tabelle = nullptr;   ///< the 440 x 350 picture as last built
    RastPort* grund = nullptr;     ///< the area's background, the bar and the title
    RastPort* feld = nullptr;      ///< the pitch picture
    RastPort* raum = nullptr;      ///< the zone overlay, 440 x 229
    RastPort* ellipse = nullptr;   ///< the zone ellipse
    RastPort* eigene[8] = {};      ///< the manager's pitch symbols 0-5, bench 6 and reserve 7
    RastPort* fremde[6] = {};      ///< the opponent's pitch symbols
    int32_t fremde_farbe = -1;     ///< the colour byte the opponent's symbols were made from
};
extern Bilder B;
extern uint8_t Geoeffnet;

/// The manager on the screen, his club's first squad slot and its slot count.
int32_t manager();
uint16_t erster_slot();
int32_t slot_anzahl();
bool im_spiel();

int32_t eintrag_x(const uint8_t* e);
int32_t eintrag_y(const uint8_t* e);
void eintrag_punkt(uint8_t* e, int32_t x, int32_t y);
int32_t eintrag_u16(const uint8_t* e, int offset);
void eintrag_u16_setzen(uint8_t* e, int offset, int32_t v);

bool abwesend(uint16_t player);
bool verletzt(uint16_t player);
bool angeschlagen(uint16_t player);
bool auslaender(uint16_t player);

/// Rebuilds the 440 x 350 picture: pitch, strip, symbols (the dragged entry at its own point),
/// formation strip; shown at (100, 60) when show is set.
void bild_aufbauen(int32_t drag_entry, int32_t drag_x, int32_t drag_y, bool show);
/// Puts the panel area back from the last built picture.
void panel_loeschen();
/// Draws a frame around an entry of a record on the screen.
void rahmen(const Aufstellung_Ansicht& v, int32_t entry, int32_t colour);
/// Copies the area of strip and pitch of the last built picture to the screen.
void feld_zeigen();
void streifen_zeigen();

}  // namespace aufstellung

/// The panel's four sliders for an entry, and their release.
void Regler_Zeigen(int32_t entry);
void Regler_Freigeben();

namespace aufstellung {

}  // namespace aufstellung
