// What the top-down pictures of the city share (the city view's plan mode and the small map):
// the 20 x 20 small images of the tiles, sprites centred on a point, the icons of municipal
// buildings and the dots of persons.
#pragma once

#include <cstdint>

#include "host/geometry.h"

class CEntity;
class CGangLeader;
class CMapGraphics;
class CMapObject;
class CMapTile;
class CSpriteSet;
namespace host {
class Surface;
}

namespace topdown {

/// Floor division: a view origin may lie left of or above the map.
inline int32_t FloorDiv(int32_t a, int32_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
/// The small image of a location piece (its byte picks the roof record): opaque, or the
/// colour-keyed one; null when it has none.
host::Surface* RoofOfPiece(const CMapGraphics& g, int32_t piece, bool keyed = false);
/// The small image of a tile's current graphics (its top piece); null when none.
host::Surface* SmallImageOf(const CMapGraphics& g, CMapTile* tile, bool keyed);
/// Draws a frame centred on (x, y).
void DrawCentred(CSpriteSet* set, int32_t frame, int32_t x, int32_t y, const host::Rect& clip);
/// The icon of a municipal building by its sub-type; -1 for none.
int32_t MunicipalIcon(int32_t subType);
/// The gang leader behind a runner: the leader himself, or a gangster's leader.
CGangLeader* LeaderOfRunner(CEntity* runner);
/// The dot of a person; -1 when he is not drawn.
int32_t PersonDot(CMapObject* o);

}  // namespace topdown
