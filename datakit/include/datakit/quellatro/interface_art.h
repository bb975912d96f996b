// The management screens' art: the 30 sheets of both art folders drawn from the screens' page
// sources, the desk backgrounds and the strip under the pages at 1024 x 768.
#pragma once

#include <filesystem>

namespace datakit::quellatro {

bool writeInterfaceArt(const std::filesystem::path& installDir);
/// The screens' four fonts of both art folders.
bool writeInterfaceFonts(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
