// A human manager leaving a game of several.
#pragma once

#include <cstdint>

/// Removes manager a: his club, news bits, agreements and function-key file go, and the later
/// managers' state moves down one index. Nothing with only one manager in the game.
void Manager_Entfernen(int32_t a);
