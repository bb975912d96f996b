// The management screens' art: the 30 sheets of both art folders drawn from the screens' page
// sources, the desk backgrounds and the strip under the pages at 1024 x 768.
#pragma once

#include <cstddef>
#include <filesystem>

namespace datakit::quellatro {

/// Raised whenever the screens' art changes: the screens' golden looks carry it in their names,
/// so new art asks for its pictures to be looked at again.
inline constexpr int kInterfaceArtVersion = 4;

bool writeInterfaceArt(const std::filesystem::path& installDir);
/// Only the lieutenants' right-page sheet of one art folder (800 when big), of spare frames at
/// exactly `size` bytes: the size the main menu checks, or another one for its error case.
bool writeLieutenantsRightSheet(const std::filesystem::path& installDir, bool big, size_t size);
/// The screens' four fonts of both art folders.
bool writeInterfaceFonts(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
