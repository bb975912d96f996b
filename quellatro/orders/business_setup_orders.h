// The set-up business order: the site placed on the map with its cost, the front chooser of a
// premises business (the neighbouring building run by the player that fronts it), and the
// set-up grids that lose and regain a site when such an order is issued or cancelled.
#pragma once

#include <cstdint>

/// The direction bits north, north-east .. north-west (1 .. 128) in visiting order.
inline constexpr int kFrontDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int kFrontDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
