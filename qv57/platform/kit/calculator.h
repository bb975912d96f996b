// The pocket calculator that asks for an amount: a 204 x 184 panel with a title, six
// suggested values, the minimum and the maximum, an input field and fifteen keys; it can be
// dragged by its top edge and keeps its place for the next use.
#pragma once

#include <cstdint>

struct RastPort;

/// The panel's place, kept between uses.
extern int32_t Rechner_X;
extern int32_t Rechner_Y;

/// The fields' values: suggestions 1-6, minimum and maximum (-2: not selectable).
extern int32_t Rechner_Felder[8];

/// The entered value, or -1 when cancelled. Bit 30 of max is removed; first -1 or -2 asks for
/// automatic suggestions.
int32_t Rechner_Eingabe(const char* title, int32_t min, int32_t max, int32_t first, int32_t factor, int32_t step,
                        int32_t start);
/// Drags the panel over the saved screen while a mouse button is held; the new place out.
void Move_Panel(RastPort* saved_screen, RastPort* panel, int32_t x, int32_t y, int32_t* new_x, int32_t* new_y);
/// The suggestions for the arguments (the eight field values), as Rechner_Eingabe computes them.
void Rechner_Vorschlaege(int32_t min, int32_t max, int32_t first, int32_t factor, int32_t step, int32_t start,
                         int32_t fields[8]);
