// The turn screen's desk of information elements: drawn over the main background, dragged,
// switched by the icon row, and the money bar's slider.
#pragma once

#include <cstdint>

struct RastPort;

/// Fields of a manager record the desk keeps (byte offsets).
namespace DK {
constexpr int Schieber = 3424;  ///< the money bar's slider, 5-35
constexpr int Anzeige = 3426;   ///< 16-bit display settings of the turn screen; bit 9 the venue of the next match
}  // namespace DK

/// Composes the turn screen's foreground into Background2RP.
void Desk_Zeichnen();
/// Renders element n into a new picture of its size (null for an element without size).
RastPort* Desk_Element_Bild(int32_t n);
/// Drags the topmost element under a pressed pointer; always -1.
int32_t Desk_Ziehen();
/// The money bar's slider while the pointer holds it; the value 5-35.
int32_t Desk_Schieber();
void Desk_Icons_Zeigen();
/// Waits for a click on the icon row: the icon 0-15, -1 for the right button.
int32_t Desk_Icon_Waehlen();
/// The full-screen parting picture (gfx.bin 437).
void Desk_Hintergrund();
/// The crest of the main screens at 565, 25: the animated strip in slot 0 (null while the crest
/// is still or missing) and its frame size and count.
struct Hauptwappen_Zustand {
    RastPort* streifen;
    int32_t frame_w, frame_h, frames;
    bool animiert;
};
extern Hauptwappen_Zustand Hauptwappen;
/// Shows the club's crest: animated in slot 0 unless the low-memory mode or the game function
/// says still, else drawn still on the screen.
void Wappen_Starten(uint16_t club);
/// Composes the animated crest's frames on a new background, or draws the still crest into it.
void Wappen_In_Hintergrund(uint16_t club);
/// Stops the animation and frees its strip.
void Wappen_Anhalten();
/// Redraws the current manager's crest after a load, a club change or the options: stops the
/// animation, covers the area with the clean background and starts the crest again.
void Wappen_Anzeige_Erneuern();
/// A value 0-200 from the manager's ten factor bytes weighted by one row of the weight table.
void Faktoren_Anwenden(int32_t manager, int32_t kind, int32_t* x);
