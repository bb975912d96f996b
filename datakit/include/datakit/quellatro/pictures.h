// Generated pictures of the default installation: the night-time city scene behind the
// loading screens and the start-up, and the prison picture.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "datakit/quellatro/canvas.h"

namespace datakit::quellatro {

/// A skyline at night with lit windows and a moon; `seed` varies the buildings.
void drawCityScene(Canvas& canvas, uint32_t seed);
/// A wall behind bars.
void drawPrisonScene(Canvas& canvas);
/// A caption centred at row y in the given font, with a dark outline so it reads on any scene.
void drawCaption(Canvas& canvas, const std::vector<SprSprite>& font, std::string_view text, int y, uint8_t colour);

}  // namespace datakit::quellatro
