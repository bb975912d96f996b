// The turn screen's desk of information elements: drawn over the main background, dragged,
// switched by the icon row, and the money bar's slider.
#pragma once

#include <cstdint>

/// Composes the turn screen's foreground into Background2RP.
void Desk_Zeichnen();
/// Drags the topmost element under a pressed pointer; always -1.
int32_t Desk_Ziehen();
/// The money bar's slider while the pointer holds it; the value 5-35.
int32_t Desk_Schieber();
void Desk_Icons_Zeigen();
/// Waits for a click on the icon row: the icon 0-15, -1 for a click elsewhere or the right button.
int32_t Desk_Icon_Waehlen();
/// The full-screen parting picture (gfx.bin 437).
void Desk_Hintergrund();
/// A value 0-200 from the manager's ten factor bytes weighted by one row of the weight table.
void Faktoren_Anwenden(int32_t manager, int32_t kind, int32_t* x);
