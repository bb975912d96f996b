// The host's bitmap font files (the format gdi.h describes), rasterised from DejaVu faces
// without anti-aliasing: a pixel is set where the glyph covers at least half of it.
#pragma once

#include <filesystem>
#include <string>

namespace datakit {

/// One face at one character height (the em in pixels) under the face name the programs ask
/// for; false when the DejaVu file is missing or the file cannot be written.
bool writeHostFont(const std::filesystem::path& file, const std::string& faceName, const std::string& dejaVuFile,
                   int charHeight, int weight);

/// The fonts the strategy game's front end draws its controls with ("Arial" at 11 and 13 pixels,
/// normal and bold), into dir/Fonts.
bool writeFrontEndFonts(const std::filesystem::path& installDir);

}  // namespace datakit
