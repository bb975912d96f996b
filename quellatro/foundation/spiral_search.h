// The square spiral of tiles around a point that the program's searches use everywhere.
#pragma once

#include <cstdint>

/// Called for each tile; return 0 to stop the search. The four context values pass through.
using SpiralCallback = int (*)(int x, int y, void* context1, void* context2, void* context3,
                               void* context4);

/// Calls callback on the centre, then on rings of growing size around (x, y): per ring the
/// four axis points, then the edges from the axis outwards, then the corners. Stops with 0
/// when the callback returns 0, with 1 at the first ring that lies outside the width x height
/// area on all four sides. Tiles outside the area inside a ring that still overlaps it are
/// visited too: callbacks test their own bounds.
int SpiralSearch(int x, int y, int width, int height, SpiralCallback callback, void* context1,
                 void* context2, void* context3, void* context4);
