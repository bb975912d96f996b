// The GDI subset: palettes, bitmaps and brushes, device contexts and the text drawn with them.
#include "host/gdi.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "common/gdi_internal.h"
#include "host/controls.h"
#include "ui_internal.h"
#include "window_state.h"

namespace host {

// ---- colours and palettes ----

uint8_t nearestIndex(const PaletteEntries& palette, ColorRef colour) {
    // A temporary palette lets this share the member search, at the price of copying 256 entries
    // on each call. The highest index is 255, so the cast to a byte loses nothing.
    return static_cast<uint8_t>(GdiPalette(0x300, palette.data(), 256).nearestIndex(colour));
}

GdiPalette::GdiPalette(uint16_t version, const PaletteEntry* entries, uint32_t count)
    : m_version(version), m_entries(entries, entries + count) {}

// Linear search by squared distance over the red, green and blue channels. Red sits in the low
// byte of a ColorRef, so 0x0000FF is pure red. Bits above 24 are ignored, and an empty palette
// gives 0.
uint32_t GdiPalette::nearestIndex(ColorRef colour) const {
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    uint32_t best = 0;
    // Above the largest distance of 8-bit channels, 3 * 255 * 255 = 195075, so the first entry is
    // always taken.
    int bestDistance = 1 << 30;
    for (uint32_t i = 0; i < m_entries.size(); ++i) {
        const int dr = m_entries[i].red - r, dg = m_entries[i].green - g, db = m_entries[i].blue - b;
        const int d = dr * dr + dg * dg + db * db;
        // The strict comparison gives ties to the lowest index.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

std::unique_ptr<GdiPalette> createPalette(uint16_t version, const PaletteEntry* entries, uint32_t count) {
    // The limit of 256 is what lets realizePalette copy a whole palette over the system entries
    // without a bounds check.
    if (!entries || count == 0 || count > 256) return nullptr;
    return std::make_unique<GdiPalette>(version, entries, count);
}

std::unique_ptr<GdiBitmap> createBitmap(int32_t width, int32_t height, uint32_t planes, uint32_t bitsPerPixel,
                                        const void* bits) {
    if (width <= 0 || height <= 0 || planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 8)) return nullptr;
    auto b = std::make_unique<GdiBitmap>();
    b->width = width;
    b->height = height;
    b->planes = planes;
    b->bitsPerPixel = bitsPerPixel;
    // Rows are padded to 16-bit words. A 17 pixel wide monochrome row takes (17 + 15) / 16 * 2 = 4
    // bytes, and a 5 pixel wide row of 8 bits takes (40 + 15) / 16 * 2 = 6.
    const size_t stride = (static_cast<size_t>(width) * bitsPerPixel + 15) / 16 * 2;
    b->bits.assign(stride * static_cast<size_t>(height), 0);
    // The caller's rows must have the same word padding and fill the whole buffer, as stride *
    // height bytes are read. Without bits the bitmap stays zeroed.
    if (bits) std::memcpy(b->bits.data(), bits, b->bits.size());
    return b;
}

std::unique_ptr<Brush> createPatternBrush(const GdiBitmap& bitmap) {
    if (bitmap.bitsPerPixel != 8 || bitmap.width < 8 || bitmap.height < 8) return nullptr;
    auto brush = std::unique_ptr<Brush>(new Brush);
    // Must match the row padding of createBitmap: a width of 9 gives 10 bytes per row, so stepping
    // by the width would skew the pattern.
    const size_t stride = (static_cast<size_t>(bitmap.width) * 8 + 15) / 16 * 2;
    // Only the top left 8 x 8 pixels are used. They are copied, so the brush does not depend on
    // the bitmap's lifetime.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) brush->m_pattern[y * 8 + x] = bitmap.bits[stride * y + x];
    return brush;
}

Brush* hollowBrush() {
    // Created on first use and shared by all callers from then on, so nobody may delete the
    // returned pointer.
    static Brush* stock = [] {
        auto* b = new Brush;
        b->m_hollow = true;
        return b;
    }();
    return stock;
}

// ---- device contexts ----

void ReleaseDC::operator()(DeviceContext* dc) const {
    delete dc;
}

// A null window gives a context for the whole screen. Otherwise logical points count from the
// window's corner.
DeviceContextPtr getDC(Window* window) {
    DeviceContextPtr dc(new DeviceContext);
    dc->window = window;
    const Point screen = detail::currentScreenSize();
    if (!window) {
        dc->origin = Point{0, 0};
        dc->state.clip = Rect{0, 0, screen.x, screen.y};
        return dc;
    }
    const Rect r = windowRect(*window);
    dc->origin = Point{r.left, r.top};
    // The origin may lie off the screen, so the clip is cut to both the visible part of the window
    // and the screen. It is computed once here and does not follow a window that moves later.
    dc->state.clip = intersect(visibleRect(*window), Rect{0, 0, screen.x, screen.y});
    return dc;
}

DeviceContextPtr getDC(Surface& surface) {
    // The fills write one palette index per pixel, so a surface that holds direct colours gets no
    // context.
    if (!surface.pixelFormat().palettised()) return nullptr;
    DeviceContextPtr dc(new DeviceContext);
    dc->surface = &surface;
    dc->state.clip =
        Rect{0, 0, static_cast<int32_t>(surface.width()), static_cast<int32_t>(surface.height())};
    return dc;
}

bool drawOnTarget(const DeviceContext& dc, const std::function<void(const detail::ScreenBits&)>& draw) {
    if (!dc.surface) return detail::drawOnScreen(draw);
    Surface& s = *dc.surface;
    LockedRect bits;
    // When the lock fails, draw is never called. On success it must not keep the pixel pointer,
    // which is only good until the unlock below.
    if (s.lock(nullptr, bits) != DisplayResult::Ok) return false;
    draw(detail::ScreenBits{bits.bits, bits.pitch, static_cast<int32_t>(s.width()),
                            static_cast<int32_t>(s.height())});
    s.unlock();
    return true;
}

// The context keeps only the pointer and returns the previous one, so a caller can put it back.
// The font has to outlive its selection.
Font* selectFont(DeviceContext& dc, Font* font) {
    Font* old = dc.state.font;
    dc.state.font = font;
    return old;
}

// The unnamed flag has no effect. Selecting changes only this context; the system colours change
// in realizePalette.
GdiPalette* selectPalette(DeviceContext& dc, GdiPalette* palette, bool) {
    GdiPalette* old = dc.state.palette;
    dc.state.palette = palette;
    return old;
}

uint32_t realizePalette(DeviceContext& dc) {
    if (!dc.state.palette) return 0;
    // Starting from the current system entries keeps the slots the palette does not cover: one of
    // 16 entries replaces 0 to 15 and leaves the colours of 16 to 255.
    PaletteEntries entries = systemPaletteEntries();
    const auto& own = dc.state.palette->entries();
    std::copy(own.begin(), own.end(), entries.begin());
    for (auto& e : entries) e.flags = 0;
    detail::setRealisedPalette(entries);
    return static_cast<uint32_t>(own.size());
}

ColorRef setTextColor(DeviceContext& dc, ColorRef colour) {
    return std::exchange(dc.state.text, colour);
}
ColorRef textColor(const DeviceContext& dc) {
    return dc.state.text;
}
ColorRef setBkColor(DeviceContext& dc, ColorRef colour) {
    return std::exchange(dc.state.background, colour);
}
ColorRef bkColor(const DeviceContext& dc) {
    return dc.state.background;
}
BkMode setBkMode(DeviceContext& dc, BkMode mode) {
    return std::exchange(dc.state.mode, mode);
}
BkMode bkMode(const DeviceContext& dc) {
    return dc.state.mode;
}

// Returns the new depth, counted from 1, which restoreDC accepts as a level.
int32_t saveDC(DeviceContext& dc) {
    dc.saved.push_back(dc.state);
    return static_cast<int32_t>(dc.saved.size());
}

bool restoreDC(DeviceContext& dc, int32_t level) {
    const int32_t n = static_cast<int32_t>(dc.saved.size());
    // Negative levels count back from the newest state. With three saved, -1 becomes 3 and -3
    // becomes 1, while -4 becomes 0 and is refused.
    if (level < 0) level = n + 1 + level;
    if (level < 1 || level > n) return false;
    // The state has to be copied out before the resize destroys it. The restored level goes away
    // together with all newer ones, so each can be restored only once.
    dc.state = dc.saved[static_cast<size_t>(level - 1)];
    dc.saved.resize(static_cast<size_t>(level - 1));
    return true;
}

GraphicsMode setGraphicsMode(DeviceContext& dc, GraphicsMode mode) {
    return std::exchange(dc.state.graphicsMode, mode);
}

bool resetWorldTransform(DeviceContext& dc) {
    // Only the identity exists here: nothing to reset but the advanced mode it needs.
    return dc.state.graphicsMode == GraphicsMode::Advanced;
}

Point setViewportOrg(DeviceContext& dc, int32_t x, int32_t y) {
    return std::exchange(dc.state.viewportOrg, Point{x, y});
}

Point setWindowOrg(DeviceContext& dc, int32_t x, int32_t y) {
    return std::exchange(dc.state.windowOrg, Point{x, y});
}

// Undoes the viewport and window offsets of toScreen but not the context's origin, so p is
// relative to that origin and not to the screen. With a window origin of (10, 0) and no viewport
// offset, (5, 0) becomes (15, 0).
Point deviceToLogical(const DeviceContext& dc, Point p) {
    return Point{p.x - dc.state.viewportOrg.x + dc.state.windowOrg.x,
                 p.y - dc.state.viewportOrg.y + dc.state.windowOrg.y};
}

int32_t getDeviceCaps(const DeviceContext&, int32_t index) {
    const Point screen = detail::currentScreenSize();
    switch (index) {
        case caps::kHorzRes:
            return screen.x;
        case caps::kVertRes:
            return screen.y;
        case caps::kHorzSize:  // a monitor of 96 pixels to the inch
            // Millimetres at 25.4 to the inch, in integers: 1024 pixels give 1024 * 254 / 960 =
            // 270.
            return screen.x * 254 / 960;
        case caps::kVertSize:
            return screen.y * 254 / 960;
        case caps::kLogPixelsX:
        case caps::kLogPixelsY:
            return 96;
        case caps::kBitsPixel:
            return 8;
        case caps::kSizePalette:
            return 256;
        default:
            return 0;
    }
}

// Can only shrink the clip; to widen it again, restore a state saved earlier. The clip is held in
// screen coordinates, so later origin changes do not move it.
void intersectClip(DeviceContext& dc, const Rect& rect) {
    const Point o = dc.toScreen(Point{rect.left, rect.top});
    dc.state.clip = intersect(dc.state.clip, Rect{o.x, o.y, o.x + rect.width(), o.y + rect.height()});
}

uint8_t colourIndex(const DeviceContext& dc, ColorRef colour) {
    // PALETTEINDEX values name the entry itself.
    if ((colour >> 24) == 0x01) return static_cast<uint8_t>(colour & 0xFF);
    // A palette selected into the context wins even when it has not been realised, so the index
    // refers to its entries and not to those on the screen.
    if (dc.state.palette) return static_cast<uint8_t>(dc.state.palette->nearestIndex(colour));
    return nearestIndex(systemPaletteEntries(), colour & 0xFFFFFF);
}

Point DeviceContext::toScreen(Point logical) const {
    return Point{logical.x - state.windowOrg.x + state.viewportOrg.x + origin.x,
                 logical.y - state.windowOrg.y + state.viewportOrg.y + origin.y};
}

bool fillRect(DeviceContext& dc, const Rect& rect, const Brush* brush) {
    // Having nothing to paint counts as success, as does a rectangle that is clipped away
    // entirely.
    if (!brush || brush->hollow()) return true;
    const Point o = dc.toScreen(Point{rect.left, rect.top});
    const Rect r = intersect(Rect{o.x, o.y, o.x + rect.width(), o.y + rect.height()}, dc.state.clip);
    if (r.empty()) return true;
    drawOnTarget(dc, [&](const detail::ScreenBits& s) {
        // The clip dates from when the context was made, so the rectangle is cut again to the size
        // of the pixels actually handed over. This keeps the writes inside the buffer.
        const Rect c = intersect(r, Rect{0, 0, s.width, s.height});
        for (int32_t y = c.top; y < c.bottom; ++y) {
            uint8_t* row = s.bits + static_cast<ptrdiff_t>(y) * s.pitch;
            // The pattern is looked up by target position, not by offset in the rectangle, so
            // neighbouring fills join without a seam.
            for (int32_t x = c.left; x < c.right; ++x) row[x] = brush->indexAt(x, y);
        }
    });
    return true;
}

// Same clipping as fillRect, but with a single index, so each row is one memset.
bool fillIndex(DeviceContext& dc, const Rect& rect, uint8_t index) {
    const Point o = dc.toScreen(Point{rect.left, rect.top});
    const Rect r = intersect(Rect{o.x, o.y, o.x + rect.width(), o.y + rect.height()}, dc.state.clip);
    if (r.empty()) return true;
    drawOnTarget(dc, [&](const detail::ScreenBits& s) {
        const Rect c = intersect(r, Rect{0, 0, s.width, s.height});
        // The width is held at zero or above because a negative one would turn into a huge size_t.
        for (int32_t y = c.top; y < c.bottom; ++y)
            std::memset(s.bits + static_cast<ptrdiff_t>(y) * s.pitch + c.left, index,
                        static_cast<size_t>(std::max(0, c.width())));
    });
    return true;
}

}  // namespace host
