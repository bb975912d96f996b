// The street phrase of a tile position ("On %s between %s & %s", a river, a railroad, a park),
// chosen by the type of its block and the place inside the block. One engine for the message
// log's place names and the map views' location descriptions; the two differ only in which
// block types count as parks.
#pragma once

#include <string>

class city;

/// Which block types name a park: the message log's 25..33, or the map views' 25..33 and the
/// park edge types 62..67.
enum class ParkTypes { Inner, WithEdges };

/// The phrase of the street position (x, y), which must lie on the map; false, with `out`
/// untouched, when the block is missing or a street the phrase names has no name.
bool StreetLocationPhrase(const city& c, int x, int y, ParkTypes parks, std::string& out);
