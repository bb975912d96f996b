// Stands in for DirectDraw: the exclusive display mode, surfaces, palettes, clippers, blits,
// flips and the vertical blank.
//
// Modes: 640x480, 800x600 and 1024x768 at 8, 15 and 16 bits per pixel. 8 bpp is palettised
// (one byte per pixel, a 256-entry Palette attached to the primary gives the colours). 16 bpp
// is 5-6-5 (masks 0xF800, 0x07E0, 0x001F) unless the display emulates a 5-5-5 card
// (HOST_DISPLAY_555=1 or headless::setHighColour555), in which case a 16-bit mode reports the
// 5-5-5 masks 0x7C00, 0x03E0, 0x001F, as some cards of the time did; 15 bpp is always 5-5-5.
// A pixel of 15 or 16 bpp is two bytes, little-endian.
//
// Surfaces live in memory on both backends. The primary may have one back buffer; flip()
// exchanges the two buffers' memory, so after a flip the back buffer holds the picture of two
// frames ago. The picture shown is the primary's memory read through its palette (where a
// shadow was drawn, see Surface::setShadow, the shadow's pixels); the sdl
// backend uploads it to a streaming texture (scaled with the aspect kept) whenever the primary
// changed (flip, a blit, fill or unlock on it, a palette change); the headless backend keeps it
// for tests (headless.h). With HOST_SCREENSHOT_DIR set, presented frames are written there as
// frame-NNNNNN.png: every one on the headless backend (a flip, or a vertical-blank wait after
// the primary changed), at most two a second on the sdl backend, where each is what SDL drew
// into the window (read back from its renderer); saveScreenshot writes the picture now shown
// on either.
//
// Rectangles are left, top, right, bottom, right and bottom exclusive (geometry.h). Blits never
// clip unless the destination has a clipper (blt only); a rectangle outside a surface fails
// with InvalidRect, as on the cards of the time. Every call "waits" (the DDBLT_WAIT /
// DDLOCK_WAIT behaviour): nothing here returns WasStillDrawing.
//
// Lost surfaces: a surface becomes lost when the display mode changes after it was made, or
// when a test forces it (headless::loseSurfaces). A lost surface fails lock and every blit
// that reads or writes it with SurfaceLost until restore(); restore clears the memory (the
// owner redraws it). Restoring the primary restores its back buffer. The sdl backend never
// loses surfaces by itself.
//
// Ownership: surfaces, palettes and clippers are shared_ptr; the reference count stands in for
// the COM count (release = reset; use_count() tells what is left). A surface keeps its palette
// and clipper alive. The back buffer belongs to its primary and lives as long as it.
//
// Threads: every call may come from any thread; each surface serialises its own operations
// (a blit takes both surfaces' internal locks, in a fixed order), so the pointer thread and the
// main thread may draw at once. Callers keep their own locks (the programs' device locks).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/geometry.h"

namespace host {

class Window;

/// Result codes, named after the DirectDraw errors they stand for.
enum class DisplayResult : int32_t {
    Ok = 0,
    Generic,                      ///< DDERR_GENERIC (E_FAIL)
    Unsupported,                  ///< DDERR_UNSUPPORTED (E_NOTIMPL)
    OutOfMemory,                  ///< DDERR_OUTOFMEMORY
    InvalidParams,                ///< DDERR_INVALIDPARAMS (E_INVALIDARG)
    InvalidMode,                  ///< DDERR_INVALIDMODE
    InvalidObject,                ///< DDERR_INVALIDOBJECT
    InvalidRect,                  ///< DDERR_INVALIDRECT
    LockedSurfaces,               ///< DDERR_LOCKEDSURFACES
    NoExclusiveMode,              ///< DDERR_NOEXCLUSIVEMODE
    SurfaceBusy,                  ///< DDERR_SURFACEBUSY: the surface is locked
    SurfaceLost,                  ///< DDERR_SURFACELOST
    WasStillDrawing,              ///< DDERR_WASSTILLDRAWING (never returned; for the programs' tables)
    NotLocked,                    ///< DDERR_NOTLOCKED
    NotFlippable,                 ///< DDERR_NOTFLIPPABLE: flip on a surface without a back buffer
    NoPalette,                    ///< DDERR_NOPALETTEATTACHED
    BltFastCantClip,              ///< DDERR_BLTFASTCANTCLIP: bltFast to a surface with a clipper
    HwndAlreadySet,               ///< DDERR_HWNDALREADYSET
    HwndSubclassed,               ///< DDERR_HWNDSUBCLASSED (never returned)
    ExclusiveModeAlreadySet,      ///< DDERR_EXCLUSIVEMODEALREADYSET
    UnsupportedMode,              ///< DDERR_UNSUPPORTEDMODE
    WrongMode,                    ///< DDERR_WRONGMODE: restore of a surface made in another mode
    PrimarySurfaceAlreadyExists,  ///< DDERR_PRIMARYSURFACEALREADYEXISTS
    NoColourKey,                  ///< DDERR_NOCOLORKEY: keyed blit from a surface without a key
    InvalidPixelFormat,           ///< DDERR_INVALIDPIXELFORMAT: pixel formats of a blit differ
};
/// The DirectDraw name of a result ("DD_OK", "DDERR_SURFACELOST", ...), for logs.
const char* displayResultName(DisplayResult result);

/// Pixel layout of a surface (DDPIXELFORMAT).
struct PixelFormat {
    uint32_t bitsPerPixel = 8;  ///< 8, 15 or 16
    uint32_t redMask = 0;       ///< 0 at 8 bpp
    uint32_t greenMask = 0;
    uint32_t blueMask = 0;
    bool palettised() const { return bitsPerPixel == 8; }
    uint32_t bytesPerPixel() const { return bitsPerPixel == 8 ? 1 : 2; }
    friend bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

/// A display mode (width, height, bits per pixel) with its pixel format.
struct DisplayMode {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitsPerPixel = 0;
    PixelFormat format;
};

/// One palette entry (PALETTEENTRY): red, green, blue, flags.
struct PaletteEntry {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
    friend bool operator==(const PaletteEntry&, const PaletteEntry&) = default;
};
using PaletteEntries = std::array<PaletteEntry, 256>;

/// Stands in for an IDirectDrawPalette of 256 entries.
class Palette {
public:
    virtual ~Palette() = default;
    /// SetEntries(first, count): first + count must not exceed 256.
    virtual DisplayResult setEntries(uint32_t first, uint32_t count, const PaletteEntry* entries) = 0;
    /// GetEntries(first, count).
    virtual DisplayResult getEntries(uint32_t first, uint32_t count, PaletteEntry* out) const = 0;
};

/// Stands in for an IDirectDrawClipper: a clip list, or the client area of a window.
class Clipper {
public:
    virtual ~Clipper() = default;
    /// SetHWnd: clip to the window's client area (in screen coordinates); null clears it.
    virtual DisplayResult setWindow(Window* window) = 0;
    virtual Window* window() const = 0;
    /// SetClipList: clip to the union of these rectangles (replaces the window).
    virtual DisplayResult setClipList(const std::vector<Rect>& rects) = 0;
    /// The rectangles now in force (the window's area when bound to a window).
    virtual std::vector<Rect> clipList() const = 0;
};

/// Result of a lock: the address of the locked rectangle's first pixel and the row distance.
struct LockedRect {
    uint8_t* bits = nullptr;
    int32_t pitch = 0;  ///< bytes from one row to the next (at least width x bytes per pixel)
};

/// Flags of bltFast (DDBLTFAST_*); Wait is accepted and always in effect.
namespace bltfast {
inline constexpr uint32_t kNoColourKey = 0x00;
inline constexpr uint32_t kSrcColourKey = 0x01;
inline constexpr uint32_t kWait = 0x10;
}  // namespace bltfast

/// Flags of blt (DDBLT_*); Wait is accepted and always in effect.
namespace blt {
inline constexpr uint32_t kColourFill = 0x00000400;
inline constexpr uint32_t kKeySrc = 0x00008000;
inline constexpr uint32_t kWait = 0x01000000;
}  // namespace blt

/// Stands in for an IDirectDrawSurface.
class Surface {
public:
    virtual ~Surface() = default;

    virtual uint32_t width() const = 0;
    virtual uint32_t height() const = 0;
    virtual PixelFormat pixelFormat() const = 0;
    virtual bool isPrimary() const = 0;
    /// DDSCAPS_SYSTEMMEMORY or video memory (both are memory here; kept for the programs).
    virtual bool inSystemMemory() const = 0;

    /// Lock(rect or whole surface): SurfaceBusy when already locked, SurfaceLost when lost,
    /// InvalidRect when rect is not inside the surface.
    virtual DisplayResult lock(const Rect* rect, LockedRect& out) = 0;
    virtual DisplayResult unlock() = 0;
    virtual bool isLocked() const = 0;

    /// IsLost: Ok or SurfaceLost.
    virtual DisplayResult isLost() const = 0;
    /// Restore: Ok (memory cleared) or WrongMode when the mode changed since the surface was
    /// made (the programs then make a new one).
    virtual DisplayResult restore() = 0;

    /// SetColorKey(DDCKEY_SRCBLT, low..high): source pixels in the range are not copied by keyed
    /// blits. clearColourKey removes it; keyed blits from a surface without a key fail with
    /// NoColourKey.
    virtual DisplayResult setColourKey(uint32_t low, uint32_t high) = 0;
    virtual DisplayResult clearColourKey() = 0;
    /// False when no key is set.
    virtual bool colourKey(uint32_t& low, uint32_t& high) const = 0;

    /// BltFast(x, y, source, sourceRect or all of it, flags): copies without stretching and
    /// without clipping; source and destination must have the same pixel format.
    virtual DisplayResult bltFast(int32_t x, int32_t y, Surface& source, const Rect* sourceRect,
                                  uint32_t flags) = 0;
    /// Blt(destRect or all, source or null, sourceRect or all, flags, fill colour): with
    /// blt::kColourFill fills destRect with fillColour (a palette index or a pixel value);
    /// otherwise copies, stretching by nearest pixel when the sizes differ, keyed with
    /// blt::kKeySrc. Through the destination's clipper when it has one.
    virtual DisplayResult blt(const Rect* destRect, Surface* source, const Rect* sourceRect, uint32_t flags,
                              uint32_t fillColour = 0) = 0;
    /// Shorthand for blt(rect, null, null, kColourFill | kWait, colour).
    DisplayResult colourFill(const Rect* rect, uint32_t colour) {
        return blt(rect, nullptr, nullptr, blt::kColourFill | blt::kWait, colour);
    }

    /// A shadow: memory of the caller's, the primary's size and pixel format, `pitch` bytes a
    /// row, that a rectangle of the screen may be drawn into instead of the surface, so the
    /// pixels are written once. lockShadow(rect) checks and locks like lock(); the caller then
    /// writes the rectangle into the shadow, and from unlock() on the screen shows the
    /// shadow's pixels there, until the surface's own memory is written there again. Whatever
    /// reads or writes the surface's memory (a lock, a blit, a presented frame) first brings
    /// it up to date from the shadow, so the pictures are those of writing the surface itself.
    /// High-colour primaries without a back buffer only (else Unsupported); null detaches,
    /// after bringing the memory up to date. The shadow must outlive its attachment.
    virtual DisplayResult setShadow(const uint8_t* pixels, int32_t pitch) = 0;
    /// lock(rect) for a rectangle drawn into the shadow: the same checks and results, no
    /// address; Unsupported without a shadow. unlock() ends it.
    virtual DisplayResult lockShadow(const Rect& rect) = 0;

    /// Flip: primary with a back buffer only (else NotFlippable).
    virtual DisplayResult flip() = 0;
    /// GetAttachedSurface(DDSCAPS_BACKBUFFER): the back buffer, or null.
    virtual Surface* backBuffer() = 0;

    /// SetPalette / GetPalette (8 bpp surfaces).
    virtual DisplayResult setPalette(std::shared_ptr<Palette> palette) = 0;
    virtual std::shared_ptr<Palette> palette() const = 0;
    /// SetClipper (null detaches) / GetClipper.
    virtual DisplayResult setClipper(std::shared_ptr<Clipper> clipper) = 0;
    virtual std::shared_ptr<Clipper> clipper() const = 0;
};

/// DDSCL_* flags of setCooperativeLevel.
namespace coop {
inline constexpr uint32_t kFullscreen = 0x01;
inline constexpr uint32_t kAllowReboot = 0x02;
inline constexpr uint32_t kNoWindowChanges = 0x04;
inline constexpr uint32_t kNormal = 0x08;
inline constexpr uint32_t kExclusive = 0x10;
inline constexpr uint32_t kAllowModeX = 0x40;
}  // namespace coop

/// Capabilities (DDCAPS) the programs ask about.
struct DisplayCaps {
    bool bankSwitched = false;  ///< DDCAPS_BANKSWITCHED: never on this host
};

/// Stands in for the IDirectDraw object. Only one exists at a time.
class Display {
public:
    virtual ~Display() = default;

    /// SetCooperativeLevel(window, coop flags): exclusive mode needs kExclusive | kFullscreen;
    /// modes can only be set in exclusive mode.
    virtual DisplayResult setCooperativeLevel(Window* window, uint32_t flags) = 0;
    /// SetDisplayMode: one of the modes of displayModes(), else UnsupportedMode
    /// (NoExclusiveMode without exclusive mode). Surfaces made before become lost.
    virtual DisplayResult setDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel) = 0;
    /// GetDisplayMode: the current mode (the desktop mode when none was set).
    virtual DisplayResult getDisplayMode(DisplayMode& out) const = 0;
    /// RestoreDisplayMode: back to the desktop mode.
    virtual DisplayResult restoreDisplayMode() = 0;
    /// EnumDisplayModes: every available mode, smallest first, 8 bpp before 16 (no 15 entry:
    /// a 5-5-5 card reports its 16-bit modes with 5-5-5 masks).
    virtual std::vector<DisplayMode> displayModes() const = 0;
    virtual DisplayCaps caps() const = 0;

    /// CreateSurface of the primary with 0 or 1 back buffers (needs exclusive mode and a set
    /// mode for a back buffer; one primary at a time: PrimarySurfaceAlreadyExists).
    virtual DisplayResult createPrimarySurface(uint32_t backBufferCount, std::shared_ptr<Surface>& out) = 0;
    /// CreateSurface of an off-screen plain surface in the current mode's pixel format.
    virtual DisplayResult createSurface(uint32_t width, uint32_t height, bool systemMemory,
                                        std::shared_ptr<Surface>& out) = 0;
    /// CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256, entries).
    virtual DisplayResult createPalette(const PaletteEntry* entries256, std::shared_ptr<Palette>& out) = 0;
    /// CreateClipper.
    virtual DisplayResult createClipper(std::shared_ptr<Clipper>& out) = 0;

    /// FlipToGDISurface: shows the buffer that was the primary's own (flips once when needed).
    virtual DisplayResult flipToGdiSurface() = 0;
    /// GetVerticalBlankStatus: true once per frame of 60 Hz on the host clock (always true on
    /// the headless backend, whose frames are presented on request).
    virtual DisplayResult verticalBlankStatus(bool& inBlank) = 0;
    /// WaitForVerticalBlank (begin or end of the blank: the same here): waits for the next
    /// 60 Hz frame boundary of the host clock; returns at once on the headless backend.
    virtual DisplayResult waitForVerticalBlank() = 0;
};

/// DirectDrawCreate. Fails (null) when a Display exists already. emulationOnly is accepted.
std::unique_ptr<Display> createDisplay(bool emulationOnly = false);

/// GetSystemPaletteEntries: the primary's palette while an 8-bit mode with a palette is shown,
/// else the 20 static colours of the Windows default palette (entries 0-9 and 246-255) with
/// black between.
PaletteEntries systemPaletteEntries();

/// The last presented screen as 32-bit pixels (0xAARRGGBB, alpha 255), row by row.
struct ScreenImage {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint32_t> pixels;
};
/// A copy of the picture now shown (both backends); empty before a primary exists.
ScreenImage captureScreen();
/// Writes the picture now shown as a PNG (both backends): the 8-bit screen as a palettised PNG
/// with its palette, the high-colour screen as RGB. False when there is no screen or the file
/// cannot be written.
bool saveScreenshot(const std::string& path);

}  // namespace host
