// Input shared by the three map windows (main, small and overview): the icon strip's common
// commands and the message-log buttons 408..412 with their right-button centring.
#pragma once

#include <cstdint>

class CMessageLog;
class CWindow;

/// The message log of the player's gang; null before the city or the gang exists.
CMessageLog* PlayerMessageLog();

/// Runs the icon-strip command every map window shares (pause, help pointer, centre on the
/// base, the orders window, closing the views, quit, the log's sound switch and panels 408..411).
/// False when the hit is none of them.
bool MapWindowCommonCommand(CWindow& window, int32_t hit);

/// The right button over the log buttons: on the press (latched per window class in `latch`)
/// centres the window on the log's latest position and marks that button pressed in `states`.
void MapWindowLogRightButton(CWindow& window, int32_t hit, int32_t& latch, uint8_t (&states)[5]);
