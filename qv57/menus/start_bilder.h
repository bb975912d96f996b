// What the start menus share: their click sound, the label sheet's texts and the wait for a
// click that is taken once.
#pragma once

#include <cstdint>

struct RastPort;

namespace start_menue {

/// The sound of an accepted click.
void Klick();
/// Waits until no button is held, then until one is pressed; the buttons pressed.
int32_t Naechster_Klick();
/// A text of the label sheet, printed through the strip in a colour (-1: the sheet's own) and
/// laid onto the target with its left edge at x; the width it took.
int32_t Etikett(RastPort* target, RastPort* sheet, RastPort* strip, const char* text, int32_t x, int32_t y,
                int32_t colour = -1);
/// The same, centred in a box of w pixels from x.
void Etikett_Mitte(RastPort* target, RastPort* sheet, RastPort* strip, const char* text, int32_t x, int32_t y,
                   int32_t w, int32_t colour = -1);
/// The width of a text in the label sheet (0 without a sheet).
int32_t Etikett_Breite(RastPort* sheet, const char* text);
/// A plain text in a font and colour.
void Schrift(RastPort* target, const char* text, int32_t x, int32_t y, int32_t colour, bool centred = false);
/// Frees a picture and clears the pointer.
void Frei(RastPort*& rp);

}  // namespace start_menue
