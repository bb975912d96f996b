/*
 * Drives a palettised 8-bit full-screen display: it sets the mode, builds a primary surface with
 * its back buffer, and draws by fills, blits and direct pixel copies. Init or InitMode must
 * succeed before drawing; drawing then goes mostly to the back buffer, and Flip shows it. The
 * public blits and fills are thin wrappers that pick flags, clip and restore target for a few
 * private workers, which try once, restore a surface and try again. The display, primary, back
 * buffer, palette and clipper are shared state, released together when a set-up step fails. Most
 * methods return 1 for success and 0 for failure, while FadeToPalette and BlackOut return a result
 * code.
 */
#include "shell/display_device.h"

#include <algorithm>
#include <cstring>

#include "host/gdi.h"
#include "host/window.h"
#include "shell/bmp.h"
#include "shell/shell_globals.h"

using host::DisplayResult;

namespace {

bool ok(DisplayResult r) { return r == DisplayResult::Ok; }

// Clipping of the clipped fast blits: trims the source rectangle and moves the target point
// so that the copy lands inside the clip rectangle.
bool clipBlit(const host::Rect& clip, int32_t& x, int32_t& y, int32_t& sl, int32_t& st, int32_t& sr, int32_t& sb) {
    // The left and top edges go first because the right and bottom tests use the moved x and y.
    // With a clip of 0 to 640, x = -10 and source columns 0 to 50 become x = 0 and columns 10 to
    // 50.
    if (x < clip.left) {
        sl += clip.left - x;
        x = clip.left;
    }
    // Only the source edge shrinks here. With clip.right = 640, x = 620 and columns 0 to 50, sr
    // becomes 640 + 0 - 620 = 20, so 20 columns are copied.
    if (x + (sr - sl) > clip.right) sr = clip.right + sl - x;
    if (y < clip.top) {
        st += clip.top - y;
        y = clip.top;
    }
    if (y + (sb - st) > clip.bottom) sb = clip.bottom + st - y;
    // False means nothing is left inside the clip, and the coordinates must then not be used for a
    // copy.
    return sl < sr && st < sb;
}

// A rectangle wholly off the screen comes out inverted: columns 700 to 710 on a 640-wide screen
// give left 700 and right 640. Users must therefore test for an empty result, as FillBack does
// after its own intersection.
host::Rect screenClamp(host::Rect r) {
    r.left = std::max<int32_t>(r.left, 0);
    r.top = std::max<int32_t>(r.top, 0);
    r.right = std::min<int32_t>(r.right, ScreenWidth);
    r.bottom = std::min<int32_t>(r.bottom, ScreenHeight);
    return r;
}

}  // namespace

// Indexed directly by a pixel byte, so it needs all 256 entries for the lookup in RemapSurface to
// stay in bounds.
const uint8_t DisplayRemapTable[256] = {
    0,   1,   1,   3,   248, 238, 254, 250, 174, 102, 102, 102, 34,  34,  34,  34,  65,  65,  34,  34,  34,  65,
    67,  34,  65,  65,  65,  65,  65,  65,  65,  65,  34,  34,  34,  34,  34,  34,  34,  34,  34,  34,  34,  67,
    65,  65,  65,  67,  34,  34,  34,  34,  34,  34,  34,  65,  34,  34,  65,  65,  65,  65,  34,  67,  65,  65,
    34,  67,  70,  67,  67,  70,  70,  70,  67,  70,  70,  70,  70,  70,  65,  67,  67,  67,  70,  70,  70,  84,
    70,  70,  67,  102, 67,  84,  67,  84,  84,  102, 84,  84,  84,  102, 102, 102, 84,  102, 102, 102, 102, 109,
    109, 174, 102, 70,  70,  84,  84,  84,  102, 109, 84,  109, 102, 109, 153, 174, 153, 174, 67,  67,  67,  70,
    102, 102, 102, 109, 102, 102, 109, 153, 145, 145, 145, 145, 109, 109, 145, 145, 145, 145, 153, 153, 153, 153,
    153, 153, 153, 157, 153, 157, 84,  102, 109, 153, 157, 157, 153, 157, 157, 157, 157, 157, 174, 174, 174, 174,
    109, 153, 153, 145, 157, 174, 174, 225, 157, 174, 174, 174, 153, 174, 201, 225, 174, 174, 201, 201, 174, 225,
    201, 231, 174, 201, 201, 225, 225, 225, 225, 231, 225, 231, 225, 238, 238, 238, 250, 254, 225, 225, 231, 231,
    238, 248, 248, 254, 174, 225, 174, 225, 231, 201, 225, 231, 231, 238, 238, 248, 238, 238, 238, 250, 238, 238,
    238, 248, 248, 250, 250, 254, 248, 248, 248, 254, 254, 254, 254, 255};

CDisplayDevice::CDisplayDevice() : lock(host::LockRank::Display, "display device") {}

CDisplayDevice::~CDisplayDevice() {
    // After a failed set-up directDraw is already empty and the surfaces are gone, so there is
    // nothing left to undo.
    if (directDraw) ReleaseAll();
}

// Set-up -----------------------------------------------------------------------------------

int32_t CDisplayDevice::FailSetUp() {
    // Undoes a set-up that stopped at an arbitrary step, so each member may or may not be filled.
    // What the display created goes before the display itself, and backBuffer is cleared with the
    // primary that owns it. The constant 0 lets callers return this call directly.
    clipper.reset();
    palette.reset();
    backBuffer = nullptr;
    primary.reset();
    if (directDraw) directDraw->restoreDisplayMode();
    directDraw.reset();
    return 0;
}

// Leaves cleaning up to the caller: on failure a primary may already exist, and the callers run
// FailSetUp. The back buffer is borrowed from the primary, so it must be fetched again whenever
// the primary is remade.
int32_t CDisplayDevice::CreatePrimaryAndBackBuffer() {
    if (!ok(directDraw->createPrimarySurface(1, primary)) || !primary) return 0;
    backBuffer = primary->backBuffer();
    return backBuffer ? 1 : 0;
}

int32_t CDisplayDevice::Init(host::Window* window) {
    directDraw = host::createDisplay(emulationOnly != 0);
    if (!directDraw) return FailSetUp();
    if (!ok(directDraw->setCooperativeLevel(window, host::coop::kExclusive | host::coop::kFullscreen)))
        return FailSetUp();
    // The size is read before the mode is set and kept, because RestoreStartupMode goes back to it
    // later.
    const host::Point desktop = host::screenSize();
    startupWidth = desktop.x;
    startupHeight = desktop.y;
    if (!ok(directDraw->setDisplayMode(static_cast<uint32_t>(startupWidth), static_cast<uint32_t>(startupHeight), 8)))
        return FailSetUp();
    if (!CreatePrimaryAndBackBuffer()) return FailSetUp();
    // Starting from the system's current colours means that attaching the new palette keeps the
    // colours already in use.
    paletteEntries = host::systemPaletteEntries();
    if (!ok(directDraw->createPalette(paletteEntries.data(), palette)) || !ok(primary->setPalette(palette)))
        return FailSetUp();
    if (!ok(directDraw->createClipper(clipper)) || !ok(clipper->setWindow(window)) ||
        !ok(primary->setClipper(clipper)))
        return FailSetUp();
    return 1;
}

int32_t CDisplayDevice::InitMode(host::Window* window, int32_t width, int32_t height) {
    // An existing display object is reused, so this can follow Init or ReleaseSurfaces without
    // asking for exclusive access again.
    if (!directDraw) {
        directDraw = host::createDisplay(emulationOnly != 0);
        if (!directDraw) return FailSetUp();
        if (!ok(directDraw->setCooperativeLevel(window, host::coop::kExclusive | host::coop::kFullscreen)))
            return FailSetUp();
    }
    if (!ok(directDraw->setDisplayMode(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8)))
        return FailSetUp();
    if (!CreatePrimaryAndBackBuffer()) return FailSetUp();
    // A palette from an earlier set-up survives with its colours and is only attached to the new
    // primary. Otherwise a black one is made, and the screen stays dark until entries are loaded.
    if (!palette) {
        paletteEntries = {};
        if (!ok(directDraw->createPalette(paletteEntries.data(), palette))) return FailSetUp();
    }
    if (!ok(primary->setPalette(palette))) return FailSetUp();
    // The clipper is tied to the window but left off the primary; AttachClipper connects it when
    // wanted.
    if (!ok(directDraw->createClipper(clipper)) || !ok(clipper->setWindow(window))) return FailSetUp();
    // Both buffers are cleared, so neither the current picture nor the first flip shows old memory
    // contents.
    primary->colourFill(nullptr, 0);
    backBuffer->colourFill(nullptr, 0);
    return 1;
}

int32_t CDisplayDevice::SetResolution(int32_t width, int32_t height) {
    // The globals are stored before any check, so they change even when there is no display and 0
    // is returned. They hold 16 bits, which limits the usable size to 65535.
    ScreenWidth = static_cast<uint16_t>(width);
    ScreenHeight = static_cast<uint16_t>(height);
    if (!directDraw) return 0;
    host::DisplayMode mode;
    // When the mode already has this size, the surfaces and the palette with its colours are kept.
    if (ok(directDraw->getDisplayMode(mode)) && static_cast<int32_t>(mode.width) == width &&
        static_cast<int32_t>(mode.height) == height)
        return 1;
    if (!ok(directDraw->setDisplayMode(static_cast<uint32_t>(width), static_cast<uint32_t>(height), 8)))
        return FailSetUp();
    // The old primary is dropped before a new one is requested, and the back buffer pointer is
    // cleared because it would otherwise dangle.
    palette.reset();
    backBuffer = nullptr;
    primary.reset();
    if (!CreatePrimaryAndBackBuffer()) return FailSetUp();
    // The new palette is black, so nothing is visible after a mode change until a caller loads or
    // fades in colours. The stored paletteEntries are not changed.
    const host::PaletteEntries black{};
    if (!ok(directDraw->createPalette(black.data(), palette)) || !ok(primary->setPalette(palette)))
        return FailSetUp();
    return 1;
}

int32_t CDisplayDevice::AttachClipper() {
    if (!clipper || !primary) return 0;
    return ok(primary->setClipper(clipper)) ? 1 : 0;
}

int32_t CDisplayDevice::DetachClipper() {
    if (!primary) return 0;
    // Passing null only unhooks the clipper; the object stays in the member, so AttachClipper can
    // put it back.
    return ok(primary->setClipper(nullptr)) ? 1 : 0;
}

int32_t CDisplayDevice::RestoreStartupMode() {
    if (!directDraw) return 0;
    // Relies on the size that Init recorded; InitMode does not store one.
    return ok(directDraw->setDisplayMode(static_cast<uint32_t>(startupWidth), static_cast<uint32_t>(startupHeight),
                                         8))
               ? 1
               : 0;
}

// The emulation choice is read only when a display object is created, so changing it later has no
// effect on an existing one. The vertical sync switch is read at each wait and takes effect at
// once.
void CDisplayDevice::SetOptions(int32_t emulation, int32_t verticalSync) {
    emulationOnly = emulation;
    vsync = verticalSync;
}

// Keeps the display object and the current mode, so that InitMode can build new surfaces on it.
void CDisplayDevice::ReleaseSurfaces() {
    clipper.reset();
    palette.reset();
    backBuffer = nullptr;
    primary.reset();
}

void CDisplayDevice::ReleaseAll() {
    ReleaseSurfaces();
    // The mode is restored after the surfaces are gone but while the display still exists to do
    // it. The null test makes a repeated call harmless.
    if (directDraw) directDraw->restoreDisplayMode();
    directDraw.reset();
}

int32_t CDisplayDevice::FlipToGDISurface() {
    host::CriticalSectionLock hold(lock);
    if (!directDraw) return 0;
    return ok(directDraw->flipToGdiSurface()) ? 1 : 0;
}

// Surfaces ---------------------------------------------------------------------------------

int32_t CDisplayDevice::MakeSurface(int32_t width, int32_t height, SurfacePtr& slot, bool videoFirst) {
    // An occupied slot is reused without comparing sizes: if the surface can be restored, width
    // and height are ignored. A caller wanting another size must release the slot first.
    if (slot) {
        if (ok(slot->restore())) return 1;
        // The count is taken before the reset, while the slot is still one of the owners. If
        // others still hold the unrestorable surface, the call fails instead of giving this slot a
        // different surface from theirs; a second call finds the slot empty and creates one.
        const bool shared = slot.use_count() > 1;
        slot.reset();
        if (shared) return 0;
    }
    if (!directDraw || width <= 0 || height <= 0) return 0;
    host::CriticalSectionLock hold(lock);
    const auto w = static_cast<uint32_t>(width), h = static_cast<uint32_t>(height);
    // A failed video memory request falls through to system memory, so the caller gets a surface
    // either way if one can be had. CreateSystemSurface skips this first try.
    if (videoFirst && ok(directDraw->createSurface(w, h, false, slot)) && slot) return 1;
    if (ok(directDraw->createSurface(w, h, true, slot)) && slot) return 1;
    // Guarantees an empty slot after failure, whatever the failed calls left in it.
    slot.reset();
    return 0;
}

int32_t CDisplayDevice::CreateSurface(int32_t width, int32_t height, SurfacePtr& slot) {
    return MakeSurface(width, height, slot, true);
}

int32_t CDisplayDevice::CreateSurfaceAlt(int32_t width, int32_t height, SurfacePtr& slot) {
    return MakeSurface(width, height, slot, true);
}

int32_t CDisplayDevice::CreateSystemSurface(int32_t width, int32_t height, SurfacePtr& slot) {
    return MakeSurface(width, height, slot, false);
}

int32_t CDisplayDevice::ReleaseSurface(SurfacePtr& slot) {
    host::CriticalSectionLock hold(lock);
    if (!slot) return 1;
    // Must be read before the reset, as the slot itself counts as one owner. An already empty slot
    // counts as success above.
    const bool last = slot.use_count() == 1;
    slot.reset();
    return last ? 1 : 0;
}

int32_t CDisplayDevice::CreateSurfaceFromBMP(const CBMP& picture, SurfacePtr& slot) {
    if (!picture.GetPixels()) return 0;
    if (!CreateSurface(picture.GetWidth(), picture.GetHeight(), slot)) return 0;
    // BMP rows are stored bottom-up, and the negated height makes CopyToSurface reverse them. Rows
    // are taken to lie exactly GetWidth() bytes apart.
    return CopyToSurface(slot.get(), picture.GetPixels(), 0, 0, picture.GetWidth(), -picture.GetHeight());
}

int32_t CDisplayDevice::SetColourKey(host::Surface* surface, int32_t index) {
    if (!surface) return 0;
    // The same value serves as the low and high end of the key range, so exactly one palette index
    // becomes transparent.
    const uint32_t key = static_cast<uint16_t>(index);
    if (ok(surface->setColourKey(key, key))) return 1;
    surface->restore();
    return ok(surface->setColourKey(key, key)) ? 1 : 0;
}

// Locked access ----------------------------------------------------------------------------

int32_t CDisplayDevice::LockSurface(host::Surface* surface, LockedBits& out, bool retry) {
    if (!surface) return 0;
    // On success the device lock stays held after the return, which keeps other threads' drawing
    // out while the caller uses the pixels. Each success therefore needs exactly one
    // UnlockSurface, on every path out.
    lock.enter();
    host::LockedRect rect;
    DisplayResult r = surface->lock(nullptr, rect);
    if (!ok(r) && retry) {
        surface->restore();
        r = surface->lock(nullptr, rect);
    }
    if (!ok(r)) {
        lock.leave();
        return 0;
    }
    out.bits = rect.bits;
    out.pitch = rect.pitch;
    out.width = static_cast<int32_t>(surface->width());
    out.height = static_cast<int32_t>(surface->height());
    return 1;
}

// Undoes LockSurface in reverse order, so the surface is unlocked before another thread can enter.
// Call it only after a LockSurface that returned 1.
void CDisplayDevice::UnlockSurface(host::Surface* surface) {
    surface->unlock();
    lock.leave();
}

// Block copies -----------------------------------------------------------------------------
// Rows are clipped to the surface: a caller's wrong size never writes outside its pixels.

int32_t CDisplayDevice::CopyToSurface(host::Surface* surface, const uint8_t* source, int32_t x, int32_t y,
                                      int32_t rowLength, int32_t rowCount) {
    LockedBits b;
    if (!source || !LockSurface(surface, b, false)) return 0;
    // The sign of rowCount gives the row order. With -3, target rows y, y + 1 and y + 2 take
    // source rows 2, 1 and 0.
    const int32_t rows = rowCount < 0 ? -rowCount : rowCount;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t from = rowCount < 0 ? rows - 1 - r : r;
        const int32_t ty = y + r;
        if (ty < 0 || ty >= b.height) continue;
        const uint8_t* src = source + static_cast<ptrdiff_t>(from) * rowLength;
        // The source start moves by as much as the left edge was cut. With x = -4 and rowLength =
        // 10, left is 0 and right is 6, so 6 bytes are copied from src + 4.
        int32_t left = std::max(0, x), right = std::min(b.width, x + rowLength);
        if (left < right) std::memcpy(b.bits + static_cast<ptrdiff_t>(ty) * b.pitch + left, src + (left - x), right - left);
    }
    UnlockSurface(surface);
    return 1;
}

int32_t CDisplayDevice::CopyToSurfaceTransparent(host::Surface* surface, const uint8_t* source, int32_t x, int32_t y,
                                                 int32_t width, int32_t height) {
    LockedBits b;
    if (!source || !LockSurface(surface, b, false)) return 0;
    // Negative heights flip the rows as in CopyToSurface. The width doubles as the source stride,
    // so the rows must be packed without gaps.
    const int32_t rows = height < 0 ? -height : height;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t from = height < 0 ? rows - 1 - r : r;
        const int32_t ty = y + r;
        if (ty < 0 || ty >= b.height) continue;
        const uint8_t* src = source + static_cast<ptrdiff_t>(from) * width;
        uint8_t* dst = b.bits + static_cast<ptrdiff_t>(ty) * b.pitch;
        for (int32_t i = 0; i < width; ++i) {
            const int32_t tx = x + i;
            // Source bytes of 0 leave the target pixel as it was, which is why this copy goes
            // pixel by pixel instead of by memcpy.
            if (src[i] && tx >= 0 && tx < b.width) dst[tx] = src[i];
        }
    }
    UnlockSurface(surface);
    return 1;
}

int32_t CDisplayDevice::CopyRectToSurface(host::Surface* surface, const uint8_t* image, int32_t sourceX,
                                          int32_t sourceY, int32_t rowLength, int32_t rowCount, int32_t sourceStride) {
    LockedBits b;
    if (!image || !LockSurface(surface, b, false)) return 0;
    // The rectangle lands at the surface's top left corner; sourceX and sourceY only choose where
    // reading starts. The limits come from the surface alone, so the caller must make sure the
    // requested part lies inside the image.
    const int32_t rows = std::min(rowCount, b.height);
    const int32_t length = std::min(rowLength, b.width);
    for (int32_t r = 0; r < rows; ++r) {
        // A negative length would turn into a huge size_t in memcpy.
        if (length <= 0) break;
        const uint8_t* src = image + static_cast<ptrdiff_t>(sourceY + r) * sourceStride + sourceX;
        std::memcpy(b.bits + static_cast<ptrdiff_t>(r) * b.pitch, src, static_cast<size_t>(length));
    }
    UnlockSurface(surface);
    return 1;
}

int32_t CDisplayDevice::RemapSurface(host::Surface* surface) {
    LockedBits b;
    if (!LockSurface(surface, b, false)) return 0;
    // Works in place, so a second call maps the already mapped values again. Bytes between the
    // width and the pitch are left alone.
    for (int32_t r = 0; r < b.height; ++r) {
        uint8_t* row = b.bits + static_cast<ptrdiff_t>(r) * b.pitch;
        for (int32_t i = 0; i < b.width; ++i) row[i] = DisplayRemapTable[row[i]];
    }
    UnlockSurface(surface);
    return 1;
}

int32_t CDisplayDevice::BlitRotated(host::Surface* destination, host::Surface* source, int32_t x, int32_t y) {
    if (!destination) destination = backBuffer;
    // Both surfaces are locked at once below, so they must be different ones.
    if (!destination || !source || destination == source || x < 0 || y < 0) return 0;
    const int32_t sw = static_cast<int32_t>(source->width()), sh = static_cast<int32_t>(source->height());
    // Width and height swap in the quarter turn, and there is no clipping: the whole result must
    // fit. A source 4 wide and 2 high covers 2 columns and 4 rows, and its top right pixel lands
    // at (x, y).
    if (x + sh > static_cast<int32_t>(destination->width()) || y + sw > static_cast<int32_t>(destination->height()))
        return 0;
    host::CriticalSectionLock hold(lock);
    host::LockedRect d, s;
    if (!ok(destination->lock(nullptr, d))) return 0;
    if (!ok(source->lock(nullptr, s))) {
        // The first surface must not stay locked when the second lock fails.
        destination->unlock();
        return 0;
    }
    // Destination row y + r, column x + i takes source row i, column width - 1 - r.
    for (int32_t r = 0; r < sw; ++r) {
        uint8_t* dst = d.bits + static_cast<ptrdiff_t>(y + r) * d.pitch + x;
        for (int32_t i = 0; i < sh; ++i) {
            const uint8_t v = s.bits[static_cast<ptrdiff_t>(i) * s.pitch + (sw - 1 - r)];
            if (v) dst[i] = v;
        }
    }
    source->unlock();
    destination->unlock();
    return 1;
}

// Blits ------------------------------------------------------------------------------------

int32_t CDisplayDevice::BltFastRetry(host::Surface* destination, host::Surface* source, int32_t x, int32_t y,
                                     const host::Rect& sourceRect, uint32_t flags, host::Surface* restoreTarget) {
    if (!destination || !source) return 0;
    host::CriticalSectionLock hold(lock);
    if (ok(destination->bltFast(x, y, *source, &sourceRect, flags))) return 1;
    // Only the target side is restored before the single second try. For the back buffer callers
    // pass the primary, because the back buffer belongs to it.
    if (restoreTarget) restoreTarget->restore();
    return ok(destination->bltFast(x, y, *source, &sourceRect, flags)) ? 1 : 0;
}

int32_t CDisplayDevice::BltFastClip(host::Surface* destination, host::Surface* source, int32_t x, int32_t y,
                                    int32_t sl, int32_t st, int32_t sr, int32_t sb, const host::Rect& clip,
                                    uint32_t flags, host::Surface* restoreTarget) {
    // Returns 0 when the clip leaves nothing, so callers cannot tell an invisible blit from a
    // failed one. The fills differ and report 1 for an empty area.
    if (!clipBlit(clip, x, y, sl, st, sr, sb)) return 0;
    return BltFastRetry(destination, source, x, y, host::Rect{sl, st, sr, sb}, flags, restoreTarget);
}

int32_t CDisplayDevice::BltFastToBackUnclipped(host::Surface* source, int32_t x, int32_t y, int32_t sl, int32_t st,
                                               int32_t sr, int32_t sb) {
    // No trimming takes place, so the caller must keep the target inside the back buffer;
    // BltFastToBack is the choice when it may cross an edge.
    return BltFastRetry(backBuffer, source, x, y, host::Rect{sl, st, sr, sb}, host::bltfast::kWait, primary.get());
}

int32_t CDisplayDevice::BltFastToBackKeyed(host::Surface* source, int32_t x, int32_t y, int32_t sl, int32_t st,
                                           int32_t sr, int32_t sb) {
    // The transparent index comes from the source surface, which must have been given one through
    // SetColourKey.
    return BltFastRetry(backBuffer, source, x, y, host::Rect{sl, st, sr, sb},
                        host::bltfast::kSrcColourKey | host::bltfast::kWait, primary.get());
}

int32_t CDisplayDevice::BltFastToBack(host::Surface* source, int32_t x, int32_t y, int32_t sl, int32_t st, int32_t sr,
                                      int32_t sb, const host::Rect& clip) {
    return BltFastClip(backBuffer, source, x, y, sl, st, sr, sb, clip, host::bltfast::kWait, primary.get());
}

int32_t CDisplayDevice::BltFastToBackKeyedClipped(host::Surface* source, int32_t x, int32_t y, int32_t sl, int32_t st,
                                                  int32_t sr, int32_t sb, const host::Rect& clip) {
    return BltFastClip(backBuffer, source, x, y, sl, st, sr, sb, clip,
                       host::bltfast::kSrcColourKey | host::bltfast::kWait, primary.get());
}

int32_t CDisplayDevice::BltFastClipped(host::Surface* destination, host::Surface* source, int32_t x, int32_t y,
                                       int32_t sl, int32_t st, int32_t sr, int32_t sb, const host::Rect& clip) {
    // The destination is an arbitrary surface here, so it is its own restore target instead of the
    // primary.
    return BltFastClip(destination, source, x, y, sl, st, sr, sb, clip, host::bltfast::kWait, destination);
}

int32_t CDisplayDevice::BltFastKeyedClipped(host::Surface* destination, host::Surface* source, int32_t x, int32_t y,
                                            int32_t sl, int32_t st, int32_t sr, int32_t sb, const host::Rect& clip) {
    return BltFastClip(destination, source, x, y, sl, st, sr, sb, clip,
                       host::bltfast::kSrcColourKey | host::bltfast::kWait, destination);
}

int32_t CDisplayDevice::BltRect(host::Surface* source, int32_t x, int32_t y, int32_t sl, int32_t st, int32_t sr,
                                int32_t sb) {
    if (!primary || !source) return 0;
    const host::Rect from{sl, st, sr, sb};
    // The target has the source's size, so nothing is scaled: x = 100 with columns 20 to 70 ends
    // at 100 + 50 = 150. The result goes to the visible surface and needs no Flip.
    const host::Rect to{x, y, x + (sr - sl), y + (sb - st)};
    host::CriticalSectionLock hold(lock);
    if (ok(primary->blt(&to, source, &from, host::blt::kWait))) return 1;
    primary->restore();
    return ok(primary->blt(&to, source, &from, host::blt::kWait)) ? 1 : 0;
}

// Fills ------------------------------------------------------------------------------------

int32_t CDisplayDevice::FillBack(const host::Rect& rect, int32_t colour, bool retry) {
    if (!backBuffer) return 0;
    // Nothing to fill is not a failure; the back buffer's own size bounds every fill.
    const host::Rect r = host::intersect(
        rect, host::Rect{0, 0, static_cast<int32_t>(backBuffer->width()), static_cast<int32_t>(backBuffer->height())});
    if (r.empty()) return 1;
    host::CriticalSectionLock hold(lock);
    if (ok(backBuffer->colourFill(&r, static_cast<uint32_t>(colour)))) return 1;
    if (!retry) return 0;
    // The back buffer is restored through its owner, the primary. Callers pass retry as false for
    // follow-up fills, whose first fill has already had this chance.
    primary->restore();
    return ok(backBuffer->colourFill(&r, static_cast<uint32_t>(colour))) ? 1 : 0;
}

int32_t CDisplayDevice::FillRect(int32_t x, int32_t y, int32_t width, int32_t height, int32_t colour) {
    return FillBack(screenClamp(host::Rect{x, y, x + width, y + height}), colour, true);
}

// Negative left and top values are corrected in the caller's own rectangle, so the change is
// visible after the call. The right and bottom edges are limited later in FillBack without being
// written back.
int32_t CDisplayDevice::FillRectRaw(host::Rect& rect) {
    if (rect.left < 0) rect.left = 0;
    if (rect.top < 0) rect.top = 0;
    return FillBack(rect, 0, true);
}

int32_t CDisplayDevice::DrawFrame(const host::Rect& rect, int32_t colour, int32_t thickness) {
    // The strips lie inside the rectangle and overlap at the corners, which does no harm with one
    // colour. For {10, 10, 110, 60} and thickness 2 the top strip is {10, 10, 110, 12} and the
    // right one {108, 10, 110, 60}.
    const host::Rect strips[4] = {
        {rect.left, rect.top, rect.right, rect.top + thickness},
        {rect.left, rect.bottom - thickness, rect.right, rect.bottom},
        {rect.left, rect.top, rect.left + thickness, rect.bottom},
        {rect.right - thickness, rect.top, rect.right, rect.bottom},
    };
    // The first strip alone may restore the surface and decides the result; failures of the other
    // three are ignored.
    if (!FillBack(screenClamp(strips[0]), colour, true)) return 0;
    for (int i = 1; i < 4; ++i) FillBack(screenClamp(strips[i]), colour, false);
    return 1;
}

int32_t CDisplayDevice::DrawFrameClipped(const host::Rect& rect, int32_t colour, int32_t thickness,
                                         const host::Rect& clip) {
    const host::Rect strips[4] = {
        {rect.left, rect.top, rect.right, rect.top + thickness},
        {rect.left, rect.bottom - thickness, rect.right, rect.bottom},
        {rect.left, rect.top, rect.left + thickness, rect.bottom},
        {rect.right - thickness, rect.top, rect.right, rect.bottom},
    };
    for (int i = 0; i < 4; ++i) {
        // The caller's clip replaces the screen limits used by DrawFrame, and FillBack still
        // bounds the strip by the back buffer.
        const host::Rect r = host::intersect(strips[i], clip);
        if (r.empty()) continue;
        if (!FillBack(r, colour, i == 0) && i == 0) return 0;
    }
    return 1;
}

int32_t CDisplayDevice::ClearScreen() {
    if (!primary) return 0;
    const host::Rect all{0, 0, ScreenWidth, ScreenHeight};
    if (backBuffer) {
        // A flip swaps the two buffers, so the fill is done twice: the second one reaches the
        // buffer that was on screen before. Results are ignored, and 1 only says that a primary
        // exists.
        FillBack(all, 0, true);
        Flip();
        FillBack(all, 0, true);
        Flip();
    } else {
        host::CriticalSectionLock hold(lock);
        if (!ok(primary->colourFill(nullptr, 0))) {
            primary->restore();
            primary->colourFill(nullptr, 0);
        }
    }
    return 1;
}

int32_t CDisplayDevice::DrawText(int32_t x, int32_t y, const char* text) {
    if (!backBuffer || !text) return 0;
    host::DeviceContextPtr dc = host::getDC(*backBuffer);
    if (!dc) return 0;
    // GDI maps the red background and the black text to the nearest entries of the palette.
    host::PaletteEntries now = paletteEntries;
    // The live palette is asked because fades and SetPaletteEntries change it without updating
    // paletteEntries, which serves only as the fallback.
    if (palette) palette->getEntries(0, 256, now.data());
    // The system font: one glyph per byte of the text's code page, accented letters included.
    const std::unique_ptr<host::Font> font = host::createFont(host::LogFont{});
    host::selectFont(*dc, font.get());
    host::setBkMode(*dc, host::BkMode::Opaque);
    host::setBkColor(*dc, host::paletteIndex(host::nearestIndex(now, host::rgb(255, 0, 0))));
    host::setTextColor(*dc, host::paletteIndex(host::nearestIndex(now, host::rgb(0, 0, 0))));
    host::textOut(*dc, x, y, text);
    // The font is destroyed before the device context, being declared later, so it must be
    // deselected first.
    host::selectFont(*dc, nullptr);
    return 1;
}

// Vertical blank and flip ------------------------------------------------------------------

void CDisplayDevice::PollVerticalBlank() {
    while (vsync && directDraw) {
        bool inBlank = false;
        {
            // The inner scope frees the lock between polls, so other threads can draw while this
            // one waits.
            host::CriticalSectionLock hold(lock);
            directDraw->verticalBlankStatus(inBlank);
        }
        if (inBlank) break;
        // Gives up the rest of the time slice instead of spinning at full load.
        host::sleepMs(0);
    }
}

void CDisplayDevice::WaitVerticalBlank() {
    if (!vsync || !directDraw) return;
    // Unlike PollVerticalBlank, this holds the device lock during the whole wait, so other users
    // of the lock stand still until the blank comes.
    host::CriticalSectionLock hold(lock);
    directDraw->waitForVerticalBlank();
}

int32_t CDisplayDevice::Flip() {
    if (!primary) return 0;
    while (vsync && directDraw) {
        bool inBlank = false;
        {
            host::CriticalSectionLock hold(lock);
            // A failing status query ends the wait and the flip goes ahead, so an error cannot
            // hang the loop.
            if (!ok(directDraw->verticalBlankStatus(inBlank))) break;
        }
        if (inBlank) break;
    }
    // Both locks are taken only after the wait, so others are not held up by it. Code needing both
    // must take them in this same order, or two threads could block each other.
    host::CriticalSectionLock world(WorldLock);
    host::CriticalSectionLock device(lock);
    if (ok(primary->flip())) return 1;
    primary->restore();
    return ok(primary->flip()) ? 1 : 0;
}

// Palette ----------------------------------------------------------------------------------

void CDisplayDevice::WaitForBlankStatus() {
    // The fades wait for the blank whatever the vertical-sync switch says.
    while (directDraw) {
        bool inBlank = false;
        {
            host::CriticalSectionLock hold(lock);
            // A failed query counts as done, so a fade goes on without pacing. If the blank is
            // already running, the return is immediate.
            if (!ok(directDraw->verticalBlankStatus(inBlank))) return;
        }
        if (inBlank) return;
    }
}

host::DisplayResult CDisplayDevice::SetPaletteRetry(const host::PaletteEntry* entries) {
    if (!palette) return DisplayResult::NoPalette;
    DisplayResult r = palette->setEntries(0, 256, entries);
    if (ok(r)) return r;
    // The palette write is repeated once after restoring the primary, and the second result is
    // final. The paletteEntries member is not updated here.
    if (primary) primary->restore();
    return palette->setEntries(0, 256, entries);
}

int32_t CDisplayDevice::SetPaletteEntries(const host::PaletteEntry* entries) {
    if (!entries) return 0;
    return ok(SetPaletteRetry(entries)) ? 1 : 0;
}

void CDisplayDevice::FadeOut(int32_t step) {
    if (!palette) return;
    host::PaletteEntries now{};
    // Starts from the colours now in the palette. Each pass takes step from every component, so
    // 200 with step 60 goes 140, 80, 20, 0, and one more pass finds nothing left and ends the
    // loop. The step must be above zero, or the loop would not finish.
    palette->getEntries(0, 256, now.data());
    bool anyLeft = true;
    while (anyLeft) {
        anyLeft = false;
        for (host::PaletteEntry& e : now) {
            for (uint8_t* c : {&e.red, &e.green, &e.blue}) {
                if (*c == 0) continue;
                anyLeft = true;
                *c = static_cast<uint8_t>(std::max(0, *c - step));
            }
        }
        WaitForBlankStatus();
        SetPaletteRetry(now.data());
    }
}

int32_t CDisplayDevice::FadeToPalette(const host::PaletteEntry* target, int32_t step) {
    if (!palette || !target) return -1;
    // The fade starts at black whatever the palette now shows, so it belongs after FadeOut or
    // BlackOut if a jump is to be avoided.
    host::PaletteEntries now{};
    DisplayResult last = DisplayResult::Ok;
    bool differed = true;
    while (differed) {
        differed = false;
        for (int i = 0; i < 256; ++i) {
            const uint8_t goal[3] = {target[i].red, target[i].green, target[i].blue};
            uint8_t* c[3] = {&now[i].red, &now[i].green, &now[i].blue};
            for (int k = 0; k < 3; ++k) {
                // Widened to int so that adding the step cannot wrap at 255. With a target of 100
                // and step 30 the values run 30, 60, 90, 100; the step must be positive for the
                // loop to end.
                const int v = *c[k], t = goal[k];
                if (v < t) {
                    differed = true;
                    *c[k] = static_cast<uint8_t>(std::min({v + step, t, 255}));
                } else if (v > t) {
                    differed = true;
                    *c[k] = static_cast<uint8_t>(std::max({v - step, t, 0}));
                }
            }
        }
        WaitForBlankStatus();
        last = SetPaletteRetry(now.data());
    }
    return static_cast<int32_t>(last);
}

int32_t CDisplayDevice::BlackOut() {
    // A lost primary is restored before the palette is written, and the change to black then
    // happens in one update instead of in steps.
    if (primary && primary->isLost() == DisplayResult::SurfaceLost) primary->restore();
    WaitForBlankStatus();
    const host::PaletteEntries black{};
    return static_cast<int32_t>(SetPaletteRetry(black.data()));
}
