// Writers of the football game's ".fnt" fonts (rasterised from DejaVu, code page 437),
// ".ptr" pointer shapes, and proportional picture-font sheets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit::qv57 {

/// A font as the ".fnt" file holds it.
struct FntFont {
    uint8_t first = 32;
    uint8_t last = 255;
    uint16_t height = 0;
    int16_t value = 0;
    std::vector<uint16_t> positions;  ///< one per character first..last
    std::vector<uint8_t> widths;
    uint16_t sheetWidth = 0;
    std::vector<uint8_t> pixels;   ///< sheetWidth x height, 1 ink
    std::vector<uint8_t> palette;  ///< 768 bytes (zeros when empty)
};

/// The file's bytes, field by field.
std::vector<uint8_t> fntBytes(const FntFont& font);
/// A font of characters first..last rasterised from a DejaVu face at a pixel size.
/// With `sevenBitUmlaut` the font draws "}" as the u umlaut, as the message box's font of the 7-bit
/// German character set does (the save reader's "fortf}hrbar").
FntFont rasteriseFnt(const std::string& face, int pixelSize, uint8_t first = 32, uint8_t last = 255,
                     bool sevenBitUmlaut = false);

/// A pointer shape as the ".ptr" file holds it.
struct PtrShape {
    int32_t w = 0, h = 0, frames = 1, delay = 0, hotX = 0, hotY = 0;
    std::vector<uint8_t> pixels;   ///< strip of frames side by side: rows of w x frames bytes
    std::vector<uint8_t> colours;  ///< 96 bytes: indices 0..31, 0..63 each
};
std::vector<uint8_t> ptrBytes(const PtrShape& shape);
/// The game's pointers: the arrow, the animated clock (also the low-memory one) and the cross.
PtrShape arrowPointer();
PtrShape clockPointer(int frames);
PtrShape crossPointer();

/// A proportional picture-font sheet (16-bit 5-6-5 pixels, marker row 0) of the characters
/// from 32 on, as the picture archives carry it; width x height pixels, row by row. A NUL in
/// `text` is a character left out (no pixels).
struct SheetPicture {
    int32_t width = 0, height = 0;
    std::vector<uint16_t> pixels;
};
SheetPicture proportionalSheet(const std::string& text, int pixelSize, uint16_t ink, uint16_t marker);

/// The Unicode character of a code page 437 byte.
uint32_t cp437ToUnicode(uint8_t byte);

/// Writes the fonts and pointers of an installation under dir (folders "font" and "ptr", the
/// trace font in dir itself, and the same on the CD's "QV57" folder).
bool writeFontsAndPointers(const std::filesystem::path& dir);

}  // namespace datakit::qv57
