// The 3-D configuration page of the options screen: thirteen option pictures in four groups
// (render mode, detail pair, detail switch, view size), each group with one choice, over a
// running preview of a goal scene. The choices themselves are Szenen_Optionen (einstellungen.h).
#pragma once

#include <cstdint>

/// Where option n's picture (gfx.bin 24 + n) lies on the screen: x, y, w, h.
extern const int16_t Szenen_Option_Flaechen[13][4];
/// The option whose outline is on the screen (-1 none).
extern int32_t Szenen_Option_Markiert;

/// The choices of the low-memory mode: render mode 0, both details off, the detail switch off,
/// view size 1.
void Szenen_Optionen_Vorgabe();
/// One poll over the option pictures: outlines the one under the pointer; a left click gives
/// the option after the release (in the low-memory mode never 3, 4, 5, 6 or 12), else -1.
int32_t Szenen_Option_Waehlen();
/// What a click on option n does: its group's choice, the preview's mode, size or set-up, and
/// the pictures drawn again.
void Szenen_Option_Anwenden(int32_t option);
