// The clock dial's drawing into a background, which lands with the dial's own routines; until
// then Button_Select's redraw of the dial draws nothing.
#include "platform/system/clock_dial.h"

__attribute__((weak)) void Uhr_Zeichnen(RastPort*) {}
