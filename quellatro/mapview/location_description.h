// A tile position of the city named in words by the streets around it, for the main map's
// caption, the newspaper and the order screens.
#pragma once

#include <cstddef>
#include <string>

/// Writes the phrase of the tile (x, y), clamped to the map, into the buffer; the buffer, or
/// null when the buffer is smaller than 200 bytes, there is no city map, or a street the
/// phrase names has no name. A phrase longer than the buffer is cut to fit.
char* DescribeLocation(int x, int y, char* buffer, size_t size);
/// "Go to " and the tile's phrase, whose leading "On " or "on " goes after those words; "Go to "
/// alone when the tile has no phrase.
std::string GoToPlace(int x, int y);
