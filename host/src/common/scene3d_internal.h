// What the 3-D kit's rasteriser reads of the kit's state.
#pragma once

#include <vector>

#include "host/scene3d.h"

namespace host::scene3d {

/// The lights enableLight() switched on, in that order.
const std::vector<Actor*>& enabledLights();

}  // namespace host::scene3d
