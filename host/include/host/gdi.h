// Stands in for the GDI subset the strategy game's front end draws with: device contexts of the
// program's windows, logical palettes, pattern and hollow brushes, bitmap fonts and text.
//
// Target. Everything a device context draws lands on the display's primary surface (the GDI
// surface: the primary's own buffer, shown after flipToGdiSurface) when it is an 8-bit
// palettised surface, as palette indices only: nothing is blended or anti-aliased. With no such
// surface the calls draw nothing and report success, as GDI does on a hidden screen. A
// window's device context has its origin at the window's client corner (screen coordinates:
// the main window covers the screen from 0, 0) and is clipped to the window's visible part;
// during a paint also to the rectangle being painted.
//
// Colours are COLORREF values (0x00BBGGRR). A colour becomes the nearest entry of the system
// palette (systemPaletteEntries in display.h, which realizePalette changes) by the Windows rule:
// the smallest sum of squared differences, the lowest index among equals.
//
// Fonts come from bitmap font files (format below) in the font folder: HOST_FONT_DIR, else
// `Fonts` in the installation folder (files.h). A logical font takes the file of its face
// (any file when none has that face) and weight class (bold from 600) whose character height
// is nearest to the one asked (|height| for a negative height, the cell height for a positive
// one; 0 asks for 13); underline and strike-out are drawn as lines. Text is in the program's
// code page, one glyph per byte.
//
// Font file (little-endian): "HFNT", version (u16 = 1), character height (u16: the em in pixels),
// weight (u16), italic (u8), ascent (u8), descent (u8), average character width (u8), face name
// (32 bytes, zero-padded), then 256 glyphs, each: advance (u8), left (i8: first column from the
// pen position), columns (u8), then ascent + descent rows of ceil(columns / 8) bytes, the most
// significant bit the leftmost pixel.
//
// Ownership: objects come back as unique_ptr and are freed by resetting them (DeleteObject,
// ReleaseDC); a context never owns what is selected into it, so whoever selects an object keeps
// it alive while it is selected. The hollow brush is a stock object that lives for ever.
//
// Threads: the program's thread (the one that paints).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/display.h"
#include "host/geometry.h"

namespace host {

class Window;

/// COLORREF: red in the low byte, then green, then blue.
using ColorRef = uint32_t;
constexpr ColorRef rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<ColorRef>(red) | (static_cast<ColorRef>(green) << 8) | (static_cast<ColorRef>(blue) << 16);
}
/// PALETTEINDEX: a colour that names a palette entry itself.
constexpr ColorRef paletteIndex(uint8_t index) {
    return 0x01000000u | index;
}
/// The nearest palette index to a colour by the Windows rule.
uint8_t nearestIndex(const PaletteEntries& palette, ColorRef colour);

/// Stands in for a GDI logical palette (HPALETTE).
class GdiPalette {
public:
    GdiPalette(uint16_t version, const PaletteEntry* entries, uint32_t count);
    uint16_t version() const { return m_version; }
    const std::vector<PaletteEntry>& entries() const { return m_entries; }
    /// GetNearestPaletteIndex.
    uint32_t nearestIndex(ColorRef colour) const;

private:
    uint16_t m_version;
    std::vector<PaletteEntry> m_entries;
};
/// CreatePalette from a LOGPALETTE (version 0x300, 1..256 entries); null for a bad count.
std::unique_ptr<GdiPalette> createPalette(uint16_t version, const PaletteEntry* entries, uint32_t count);

/// Stands in for a device-dependent bitmap made by CreateBitmap.
struct GdiBitmap {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t planes = 1;
    uint32_t bitsPerPixel = 8;
    std::vector<uint8_t> bits;  ///< rows top down, (width x bits + 15) / 16 x 2 bytes each
};
/// CreateBitmap; null unless 1 plane of 1 or 8 bits and a positive size.
std::unique_ptr<GdiBitmap> createBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bitsPerPixel,
                                        const void* bits);

/// Stands in for an HBRUSH: a pattern of 8 x 8 palette indices, or the hollow brush.
class Brush {
public:
    bool hollow() const { return m_hollow; }
    /// The index at (x, y) of the screen (the pattern repeats from the screen's corner).
    uint8_t indexAt(int32_t x, int32_t y) const { return m_pattern[(y & 7) * 8 + (x & 7)]; }

private:
    friend std::unique_ptr<Brush> createPatternBrush(const GdiBitmap& bitmap);
    friend Brush* hollowBrush();
    bool m_hollow = false;
    uint8_t m_pattern[64] = {};
};
/// CreatePatternBrush from an 8-bit bitmap of at least 8 x 8 (its top-left 8 x 8 pixels; the
/// bitmap may be deleted afterwards); null for any other bitmap.
std::unique_ptr<Brush> createPatternBrush(const GdiBitmap& bitmap);
/// GetStockObject(HOLLOW_BRUSH): paints nothing.
Brush* hollowBrush();

/// LOGFONT.
struct LogFont {
    int32_t height = 0;
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;  ///< 0 default (400), 700 bold
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    std::string faceName;
};

/// TEXTMETRIC, the fields used here.
struct TextMetrics {
    int32_t height = 0;  ///< ascent + descent
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t aveCharWidth = 0;
    int32_t maxCharWidth = 0;
    int32_t weight = 0;
};

struct FontFace;
/// Stands in for an HFONT.
class Font {
public:
    Font(const LogFont& logFont, std::shared_ptr<const FontFace> face);
    ~Font();
    const LogFont& logFont() const { return m_logFont; }
    /// The face file chosen ("" when no font file was found: text then draws nothing).
    const std::string& fileName() const;
    const FontFace* face() const { return m_face.get(); }

private:
    LogFont m_logFont;
    std::shared_ptr<const FontFace> m_face;
};
/// CreateFontIndirect. Never null: without font files the font measures and draws nothing.
std::unique_ptr<Font> createFont(const LogFont& logFont);
/// Forgets the font files read (after the font folder changed).
void reloadFonts();

class DeviceContext;
/// ReleaseDC.
struct ReleaseDC {
    void operator()(DeviceContext* dc) const;
};
using DeviceContextPtr = std::unique_ptr<DeviceContext, ReleaseDC>;
/// GetDC of a window (null: the whole screen); released by resetting it.
DeviceContextPtr getDC(Window* window);
/// GetDC of an 8-bit surface (IDirectDrawSurface::GetDC): the context draws into the surface's
/// own pixels, origin at its top-left corner, clipped to it; null for a surface of another
/// format. A drawing call draws nothing while the surface is lost or locked.
DeviceContextPtr getDC(Surface& surface);

enum class BkMode : int32_t { Transparent = 1, Opaque = 2 };
enum class GraphicsMode : int32_t { Compatible = 1, Advanced = 2 };

/// GetDeviceCaps indexes.
namespace caps {
inline constexpr int32_t kHorzSize = 4;  ///< millimetres
inline constexpr int32_t kVertSize = 6;
inline constexpr int32_t kHorzRes = 8;  ///< pixels
inline constexpr int32_t kVertRes = 10;
inline constexpr int32_t kBitsPixel = 12;
inline constexpr int32_t kLogPixelsX = 88;
inline constexpr int32_t kLogPixelsY = 90;
inline constexpr int32_t kSizePalette = 104;
}  // namespace caps

/// DrawText formats.
namespace dt {
inline constexpr uint32_t kLeft = 0x0000;
inline constexpr uint32_t kCenter = 0x0001;
inline constexpr uint32_t kRight = 0x0002;
inline constexpr uint32_t kVCenter = 0x0004;
inline constexpr uint32_t kWordBreak = 0x0010;
inline constexpr uint32_t kSingleLine = 0x0020;
inline constexpr uint32_t kExpandTabs = 0x0040;
inline constexpr uint32_t kNoClip = 0x0100;
inline constexpr uint32_t kCalcRect = 0x0400;
}  // namespace dt

/// SelectObject for each kind; each returns what was selected before (null: the stock one).
Font* selectFont(DeviceContext& dc, Font* font);
/// SelectPalette / RealizePalette: realising makes the palette's entries the system palette
/// (the number of entries is returned).
GdiPalette* selectPalette(DeviceContext& dc, GdiPalette* palette, bool forceBackground);
uint32_t realizePalette(DeviceContext& dc);

ColorRef setTextColor(DeviceContext& dc, ColorRef colour);
ColorRef textColor(const DeviceContext& dc);
ColorRef setBkColor(DeviceContext& dc, ColorRef colour);
ColorRef bkColor(const DeviceContext& dc);
BkMode setBkMode(DeviceContext& dc, BkMode mode);
BkMode bkMode(const DeviceContext& dc);

/// SaveDC (returns the level, from 1) / RestoreDC(level or -1 for the last).
int32_t saveDC(DeviceContext& dc);
bool restoreDC(DeviceContext& dc, int32_t level);
GraphicsMode setGraphicsMode(DeviceContext& dc, GraphicsMode mode);
/// ModifyWorldTransform(MWT_IDENTITY).
bool resetWorldTransform(DeviceContext& dc);
/// SetViewportOrgEx / SetWindowOrgEx: logical (0, 0) maps to the device point given by both.
Point setViewportOrg(DeviceContext& dc, int32_t x, int32_t y);
Point setWindowOrg(DeviceContext& dc, int32_t x, int32_t y);
/// DPtoLP of one point.
Point deviceToLogical(const DeviceContext& dc, Point p);
int32_t getDeviceCaps(const DeviceContext& dc, int32_t index);

/// GetTextMetrics of the selected font.
TextMetrics getTextMetrics(const DeviceContext& dc);
/// GetTextExtentPoint32: width and height of one line (tabs count as blanks).
Point getTextExtent(const DeviceContext& dc, std::string_view text);
/// TextOut: one line at (x, y), the cell's top-left corner; the background of each cell in the
/// background colour when the mode is opaque.
bool textOut(DeviceContext& dc, int32_t x, int32_t y, std::string_view text);
/// FillRect with a brush (the hollow brush paints nothing).
bool fillRect(DeviceContext& dc, const Rect& rect, const Brush* brush);
/// Fills with one palette index (what the controls draw their frames and thumbs with).
bool fillIndex(DeviceContext& dc, const Rect& rect, uint8_t index);
/// The palette index the context's colours become.
uint8_t colourIndex(const DeviceContext& dc, ColorRef colour);
/// DrawText: lines broken at "\n" (and "\r\n"), words wrapped at the rectangle's width with
/// kWordBreak, tabs every 8 average character widths with kExpandTabs; returns the height of
/// the text. With kCalcRect nothing is drawn and rect's bottom (and right for one line) is set.
int32_t drawText(DeviceContext& dc, std::string_view text, Rect& rect, uint32_t format);

/// Narrows the context's clip to a rectangle in its own coordinates.
void intersectClip(DeviceContext& dc, const Rect& rect);

}  // namespace host
