// The goal scenes' 3-D data set under the installation's "3d" folder: the player palette and
// pictures, the material library, the stadium's models and actor tree, the backgrounds and the
// textures in both resolutions, and the scene sounds. Every file goes through the 3-D kit's
// writers.
#pragma once

#include <filesystem>

namespace datakit::qv57 {

struct Scene3dOptions {
    bool hires = true;
    bool lores = true;
    bool models = true;  ///< the stadium's models and actor tree
};

/// Writes the set into installDir (drive C: while it writes); false when a file could not be
/// written.
bool writeScene3dData(const std::filesystem::path& installDir, const Scene3dOptions& options = {});

}  // namespace datakit::qv57
