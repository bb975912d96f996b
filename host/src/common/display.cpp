// The DirectDraw stand-in: modes, memory surfaces with a flipping pair, palettes, clippers,
// blits and fills, lost surfaces, the vertical blank, and the picture shown.
#include "host/display.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "common/clock_internal.h"
#include "host/clock.h"
#include "host/headless.h"
#include "png_writer.h"
#include "ui_internal.h"
#include "window_state.h"

namespace host {

namespace {

// Emulates a display adapter in plain memory: surfaces are byte buffers, and the registered
// primary one is the screen. Drawing calls validate their arguments, change the bytes and, when
// the shown surface is the target, set a dirty flag and tell the UI backend. A flip, or a vertical
// blank call on the headless backend, turns finished drawing into a counted, presented frame.
// Screenshots and snapshots read the primary, or an 8-bit desktop buffer while there is no
// primary. Shared state sits in one global struct under a recursive mutex, and backend notices go
// out after the calling method's own lock scope has closed.
class SurfaceImpl;
class PaletteImpl;
class DisplayImpl;

// Both the limit for createSurface, which answers OutOfMemory above it, and the largest desktop
// side accepted from the environment.
constexpr uint32_t kMaxSurfaceSide = 8192;

// Builds the channel masks for a depth. 15 gives 5-5-5 by itself, 16 gives it only with high555
// set and 5-6-5 otherwise; other depths keep the default masks. Later code tells the two 16-bit
// layouts apart by the green mask 0x03E0 alone, so that value must stay unique to 5-5-5.
PixelFormat formatFor(uint32_t bpp, bool high555) {
    PixelFormat f;
    f.bitsPerPixel = bpp;
    if (bpp == 15 || (bpp == 16 && high555)) {
        f.bitsPerPixel = bpp;
        f.redMask = 0x7C00;
        f.greenMask = 0x03E0;
        f.blueMask = 0x001F;
    } else if (bpp == 16) {
        f.redMask = 0xF800;
        f.greenMask = 0x07E0;
        f.blueMask = 0x001F;
    }
    return f;
}

// Unset, empty and exactly "0" count as off. Anything else is on, even a word such as "false".
bool envFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

// Everything here is guarded by g().m: surfaces, palettes, clippers and the display share it,
// so a blit between two surfaces needs no lock ordering.
struct Globals {
    // Recursive because methods call one another while holding it: blt asks the clipper for its
    // list, a back buffer's restore calls its owner's, and writeFrame calls encodeScreen.
    std::recursive_mutex m;
    // Not owned. createDisplay refuses a second display while this is set, and the destructor of
    // DisplayImpl clears it.
    DisplayImpl* display = nullptr;
    // Not owned: each surface adds itself when constructed and removes itself when destroyed. Back
    // buffers are listed too, so losing display memory reaches them as well.
    std::vector<SurfaceImpl*> surfaces;
    // The shown surface, never its back buffer. Its destructor clears the pointer, after which a
    // new primary may be created.
    SurfaceImpl* primary = nullptr;
    bool high555 = envFlag("HOST_DISPLAY_555");
    // Replaces the built-in mode list whenever it is not empty.
    std::vector<DisplayMode> modeOverride;
    // One pending failure per operation name. std::less<> lets takeFailure look up a string_view
    // without building a string.
    std::map<std::string, DisplayResult, std::less<>> failNext;
    DisplayMode mode;  // current mode
    // While false, the mode is worked out afresh from the desktop size and `mode` is not
    // consulted.
    bool modeSet = false;
    uint32_t modeSerial = 0;
    // Atomic because presentFrame raises it after the lock is released and presentedFrames reads
    // it without the lock.
    std::atomic<uint32_t> presented{0};
    std::atomic<uint32_t> paletteUpdates{0};
    // Set when the shown primary or the desktop buffer changes, and cleared when that change is
    // presented. It keeps an unchanged screen from being presented again at every blank.
    bool dirtySincePresent = false;
    // The starting value matches no real period, so the first look at the blank finds one.
    uint64_t lastBlankPeriod = UINT64_MAX;  ///< the 60 Hz period whose blank was last seen
    uint64_t lastBlankFrame = UINT64_MAX;
    bool realised = false;  // a logical palette was realised: it is the system palette
    PaletteEntries realisedEntries{};
    // The desktop's picture while there is no primary surface: windows and dialogs shown
    // before the program sets a mode paint into it, in the system palette's indices.
    std::vector<uint8_t> desktop;
    int32_t desktopWidth = 0, desktopHeight = 0;
};

// A function-local static is built on first use, so other static initialisers can call this
// whatever their order.
Globals& g() {
    static Globals s;
    return s;
}

using Lock = std::lock_guard<std::recursive_mutex>;

// Injected failures work once: the entry is erased as it is returned, so the next call of that
// operation runs normally. Needs g().m held. Methods ask before they change anything, so a forced
// failure leaves the surface as it was.
DisplayResult takeFailure(std::string_view op) {
    auto it = g().failNext.find(op);
    if (it == g().failNext.end()) return DisplayResult::Ok;
    const DisplayResult r = it->second;
    g().failNext.erase(it);
    return r;
}

// The desktop is described as 16-bit whatever the program did before, and its layout follows the
// high555 switch at the time of the call.
DisplayMode desktopMode() {
    const Point d = detail::desktopSize();
    DisplayMode m;
    m.width = static_cast<uint32_t>(d.x);
    m.height = static_cast<uint32_t>(d.y);
    m.bitsPerPixel = 16;
    m.format = formatFor(16, g().high555);
    return m;
}

DisplayMode currentModeLocked() {
    return g().modeSet ? g().mode : desktopMode();
}

// Without an override this gives six modes, three sizes at two depths each. The override's formats
// were already filled in by setAvailableModes.
std::vector<DisplayMode> availableModesLocked() {
    if (!g().modeOverride.empty()) return g().modeOverride;
    std::vector<DisplayMode> modes;
    const uint32_t sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}};
    for (const auto& s : sizes) {
        for (uint32_t bpp : {8u, 16u}) {
            DisplayMode m;
            m.width = s[0];
            m.height = s[1];
            m.bitsPerPixel = bpp;
            m.format = formatFor(bpp, g().high555);
            modes.push_back(m);
        }
    }
    return modes;
}

// Callers do this after closing their own lock scope, so that the backend does not run inside
// their hold on g().m.
void notifyScreenChanged() {
    detail::uiBackend().screenChanged();
}

// A table of 256 colours that surfaces share. Changing it alters the picture without touching a
// pixel, so it keeps count of its primary attachments to know whether the screen must be shown
// again.
class PaletteImpl final : public Palette {
public:
    explicit PaletteImpl(const PaletteEntry* entries) {
        // The pointer must cover 256 entries; with null the table stays all zero.
        if (entries) std::copy(entries, entries + 256, m_entries.begin());
    }
    DisplayResult setEntries(uint32_t first, uint32_t count, const PaletteEntry* entries) override {
        // Testing first before the subtraction keeps 256 - first from wrapping below zero. With
        // first 250, a count of 6 passes and 7 is refused.
        if (!entries || first > 256 || count > 256 - first) return DisplayResult::InvalidParams;
        bool shown = false;
        {
            Lock lk(g().m);
            const DisplayResult f = takeFailure("setEntries");
            if (f != DisplayResult::Ok) return f;
            std::copy(entries, entries + count, m_entries.begin() + first);
            shown = m_onPrimary > 0;
            if (shown) {
                ++g().paletteUpdates;
                g().dirtySincePresent = true;
            }
        }
        if (shown) notifyScreenChanged();
        return DisplayResult::Ok;
    }
    DisplayResult getEntries(uint32_t first, uint32_t count, PaletteEntry* out) const override {
        if (!out || first > 256 || count > 256 - first) return DisplayResult::InvalidParams;
        Lock lk(g().m);
        std::copy(m_entries.begin() + first, m_entries.begin() + first + count, out);
        return DisplayResult::Ok;
    }

    PaletteEntries m_entries{};
    // A back buffer is also built with m_primary set, so its attachments count here too.
    int m_onPrimary = 0;  // attachments to a primary surface
};

// Holds either a window or a fixed list of rectangles. Setting one drops the other, so clipList
// has a single source at any time.
class ClipperImpl final : public Clipper {
public:
    DisplayResult setWindow(Window* window) override {
        Lock lk(g().m);
        m_window = window;
        m_rects.clear();
        return DisplayResult::Ok;
    }
    Window* window() const override {
        Lock lk(g().m);
        return m_window;
    }
    DisplayResult setClipList(const std::vector<Rect>& rects) override {
        Lock lk(g().m);
        m_window = nullptr;
        m_rects = rects;
        return DisplayResult::Ok;
    }
    std::vector<Rect> clipList() const override {
        Lock lk(g().m);
        if (m_window) {
            // The UI lock is taken inside g().m here. Code that needs both has to take them in
            // this order, or two threads can each wait for the other.
            std::lock_guard wl(detail::ui().m);
            // The visible rectangle is asked for on each call, so clipping follows the window as
            // it moves. A window that is gone gives an empty list, and a blt through it then draws
            // nothing but can still return Ok.
            if (detail::aliveLocked(detail::ui(), m_window)) return {detail::visibleRectLocked(*m_window)};
            return {};
        }
        return m_rects;
    }

private:
    Window* m_window = nullptr;
    std::vector<Rect> m_rects;
};

// A surface whose pixels live in m_bytes, in rows m_pitch bytes apart. Before its memory is read
// or drawn on, any rectangles waiting in the shadow are copied in, and a change to the shown
// surface ends with markShownLocked.
class SurfaceImpl final : public Surface {
public:
    // Adds itself to the global list without taking the lock, so the creating method must already
    // hold g().m.
    SurfaceImpl(uint32_t w, uint32_t h, PixelFormat f, bool primary, bool systemMemory)
        : m_width(w), m_height(h), m_format(f), m_primary(primary), m_system(systemMemory) {
        // Rows are padded to a multiple of 16 bytes: 100 pixels of 2 bytes make 200, and 215 with
        // the low four bits cleared is 208. Code that walks rows must step by the pitch and not by
        // the width.
        m_pitch = static_cast<int32_t>((w * f.bytesPerPixel() + 15) & ~15u);
        m_bytes.assign(static_cast<size_t>(m_pitch) * h, 0);
        m_modeSerial = g().modeSerial;
        g().surfaces.push_back(this);
    }
    ~SurfaceImpl() override {
        Lock lk(g().m);
        std::erase(g().surfaces, this);
        if (g().primary == this) g().primary = nullptr;
        // Without this the palette would go on reporting screen changes for a surface that no
        // longer exists.
        if (m_palette && m_primary) static_cast<PaletteImpl*>(m_palette.get())->m_onPrimary--;
    }

    uint32_t width() const override { return m_width; }
    uint32_t height() const override { return m_height; }
    PixelFormat pixelFormat() const override { return m_format; }
    // Back buffers are created with m_primary set as well, so the second test is what singles out
    // the shown one.
    bool isPrimary() const override { return m_primary && !m_isBack; }
    bool inSystemMemory() const override { return m_system; }

    // Hands out a pointer straight into m_bytes. Only one lock can be held on a surface, and while
    // it is held blits, flips and a second lock answer SurfaceBusy.
    DisplayResult lock(const Rect* rect, LockedRect& out) override {
        Lock lk(g().m);
        // Cleared before the checks, so a failed lock leaves the caller with an empty result and
        // not an old pointer.
        out = LockedRect{};
        if (const DisplayResult f = takeFailure("lock"); f != DisplayResult::Ok) return f;
        if (m_lost) return DisplayResult::SurfaceLost;
        if (m_locked) return DisplayResult::SurfaceBusy;
        const Rect r = rect ? *rect : bounds();
        if (!inside(r)) return DisplayResult::InvalidRect;
        // The caller may read through the pointer, so what was drawn into the shadow has to be in
        // the memory first.
        syncShadowLocked();
        m_locked = true;
        // Points at the corner of the requested rectangle, while the pitch remains that of the
        // whole surface.
        out.bits = pixel(r.left, r.top);
        out.pitch = m_pitch;
        return DisplayResult::Ok;
    }
    DisplayResult unlock() override {
        bool shown = false;
        {
            Lock lk(g().m);
            if (!m_locked) return DisplayResult::NotLocked;
            m_locked = false;
            // The lock came from lockShadow. Its rectangle is recorded only now because the
            // program draws into the shadow between the two calls, and a copy made earlier would
            // miss those pixels.
            if (m_shadowLocked) {
                m_shadowLocked = false;
                addShadowRectLocked(m_shadowRect);
            }
            // Nothing records whether the holder wrote or just read, so each successful unlock of
            // the shown primary counts as a change.
            shown = markShownLocked();
        }
        if (shown) notifyScreenChanged();
        return DisplayResult::Ok;
    }
    bool isLocked() const override {
        Lock lk(g().m);
        return m_locked;
    }

    // Lets the program keep the screen's pixels in its own memory and have them copied here only
    // when something needs them. The pointer is kept and not owned: the memory must stay valid
    // until another shadow or null is set.
    DisplayResult setShadow(const uint8_t* pixels, int32_t pitch) override {
        Lock lk(g().m);
        // Limited to a high-colour primary without a back buffer. Palettised drawing and flips can
        // therefore use m_bytes without looking at a shadow.
        if (!m_primary || m_isBack || m_back || m_format.palettised()) return DisplayResult::Unsupported;
        if (m_locked) return DisplayResult::SurfaceBusy;
        if (pixels && pitch < static_cast<int32_t>(m_width * m_format.bytesPerPixel()))
            return DisplayResult::InvalidParams;
        // Rectangles still waiting belong to the old shadow. They must be copied before the
        // pointer changes, or their pixels would come from the new memory.
        syncShadowLocked();
        m_shadow = pixels;
        m_shadowPitch = pixels ? pitch : 0;
        return DisplayResult::Ok;
    }
    // Gives no pointer back, since the program draws into the shadow it supplied. The surface
    // still counts as locked, and unlock ends it. Failures injected under "lock" apply here too.
    DisplayResult lockShadow(const Rect& rect) override {
        Lock lk(g().m);
        if (const DisplayResult f = takeFailure("lock"); f != DisplayResult::Ok) return f;
        if (!m_shadow) return DisplayResult::Unsupported;
        if (m_lost) return DisplayResult::SurfaceLost;
        if (m_locked) return DisplayResult::SurfaceBusy;
        if (!inside(rect)) return DisplayResult::InvalidRect;
        m_locked = true;
        m_shadowLocked = true;
        m_shadowRect = rect;
        return DisplayResult::Ok;
    }

    DisplayResult isLost() const override {
        Lock lk(g().m);
        return m_lost ? DisplayResult::SurfaceLost : DisplayResult::Ok;
    }
    DisplayResult restore() override {
        Lock lk(g().m);
        // A back buffer cannot be restored alone; the request goes to the primary, which clears
        // both.
        if (m_isBack) return m_owner ? m_owner->restore() : DisplayResult::Generic;
        // A surface that is not lost keeps its pixels: restoring it is a no-op.
        if (!m_lost) return DisplayResult::Ok;
        const DisplayMode mode = currentModeLocked();
        // The buffer is reused as it is, so its pixel size must fit the current mode, and a
        // primary must also match the mode's width and height. Otherwise the program has to create
        // the surface anew.
        if (m_format.bytesPerPixel() != mode.format.bytesPerPixel() ||
            (m_primary && (m_width != mode.width || m_height != mode.height)))
            return DisplayResult::WrongMode;
        // The memory came back empty: the owner redraws it, in the shadow too.
        m_shadowRects.clear();
        clearLocked();
        if (m_back) m_back->clearLocked();
        return DisplayResult::Ok;
    }

    // The key is a range with both ends included, in the surface's own pixel format. A single
    // colour has low equal to high.
    DisplayResult setColourKey(uint32_t low, uint32_t high) override {
        Lock lk(g().m);
        if (m_lost) return DisplayResult::SurfaceLost;
        m_hasKey = true;
        m_keyLow = low;
        m_keyHigh = high;
        return DisplayResult::Ok;
    }
    DisplayResult clearColourKey() override {
        Lock lk(g().m);
        m_hasKey = false;
        return DisplayResult::Ok;
    }
    // The two values are written even when no key is set; the return value says whether they
    // apply.
    bool colourKey(uint32_t& low, uint32_t& high) const override {
        Lock lk(g().m);
        low = m_keyLow;
        high = m_keyHigh;
        return m_hasKey;
    }

    // Copies without scaling or clipping: a destination that does not fit is refused and not
    // trimmed, and a surface with a clipper cannot be the target.
    DisplayResult bltFast(int32_t x, int32_t y, Surface& source, const Rect* sourceRect,
                          uint32_t flags) override {
        bool shown = false;
        {
            Lock lk(g().m);
            auto& src = static_cast<SurfaceImpl&>(source);
            if (const DisplayResult f = takeFailure("bltFast"); f != DisplayResult::Ok) return f;
            if (m_clipper) return DisplayResult::BltFastCantClip;
            if (const DisplayResult r = checkPair(src); r != DisplayResult::Ok) return r;
            const Rect sr = sourceRect ? *sourceRect : src.bounds();
            if (sr.empty() || !src.inside(sr)) return DisplayResult::InvalidRect;
            // The size comes from the source. A 32 by 16 source placed at 10, 20 covers 10, 20 to
            // 42, 36.
            const Rect dr{x, y, x + sr.width(), y + sr.height()};
            if (!inside(dr)) return DisplayResult::InvalidRect;
            const bool keyed = flags & bltfast::kSrcColourKey;
            if (keyed && !src.m_hasKey) return DisplayResult::NoColourKey;
            // The destination needs this as well as the source: a shadow rectangle still waiting
            // here would be copied later, over the pixels this blit is about to write.
            syncShadowLocked();
            src.syncShadowLocked();
            copyLocked(dr, src, sr, keyed);
            shown = markShownLocked();
        }
        if (shown) notifyScreenChanged();
        return DisplayResult::Ok;
    }

    // Fills or copies with optional scaling, clipped when a clipper is set. The checks on the
    // target itself come first, because a fill has no source for checkPair to look at.
    DisplayResult blt(const Rect* destRect, Surface* source, const Rect* sourceRect, uint32_t flags,
                      uint32_t fillColour) override {
        bool shown = false;
        {
            Lock lk(g().m);
            if (const DisplayResult f = takeFailure("blt"); f != DisplayResult::Ok) return f;
            if (m_lost) return DisplayResult::SurfaceLost;
            if (m_locked) return DisplayResult::SurfaceBusy;
            const Rect dr = destRect ? *destRect : bounds();
            // Also keeps the scaling in stretchLocked from dividing by a zero width or height.
            if (dr.empty()) return DisplayResult::InvalidRect;
            syncShadowLocked();
            if (source) static_cast<SurfaceImpl*>(source)->syncShadowLocked();
            // The destination pieces: the clip list, or the rectangle itself when it fits.
            std::vector<Rect> pieces;
            if (m_clipper) {
                for (const Rect& c : m_clipper->clipList()) {
                    // With a clipper the destination may hang over the surface's edge, as each
                    // piece is cut to the bounds. Without one, the whole rectangle must fit.
                    const Rect piece = intersect(intersect(dr, c), bounds());
                    if (!piece.empty()) pieces.push_back(piece);
                }
            } else {
                if (!inside(dr)) return DisplayResult::InvalidRect;
                pieces.push_back(dr);
            }
            // A fill wins over a copy: the source and its rectangle are not used even if they were
            // passed.
            if (flags & blt::kColourFill) {
                for (const Rect& p : pieces) fillLocked(p, fillColour);
            } else {
                if (!source) return DisplayResult::InvalidParams;
                auto& src = static_cast<SurfaceImpl&>(*source);
                if (const DisplayResult r = checkPair(src); r != DisplayResult::Ok) return r;
                const Rect sr = sourceRect ? *sourceRect : src.bounds();
                if (sr.empty() || !src.inside(sr)) return DisplayResult::InvalidRect;
                const bool keyed = flags & blt::kKeySrc;
                if (keyed && !src.m_hasKey) return DisplayResult::NoColourKey;
                // Each piece is given the full rectangle too, so that the scaled picture lines up
                // across clip rectangles and is not scaled into each of them.
                for (const Rect& p : pieces) stretchLocked(p, dr, src, sr, keyed);
            }
            shown = markShownLocked();
        }
        if (shown) notifyScreenChanged();
        return DisplayResult::Ok;
    }

    DisplayResult flip() override;

    // Owned by this primary and valid as long as it lives; null when it was created without one.
    Surface* backBuffer() override { return m_back.get(); }

    DisplayResult setPalette(std::shared_ptr<Palette> palette) override {
        bool shown = false;
        {
            Lock lk(g().m);
            if (const DisplayResult f = takeFailure("setPalette"); f != DisplayResult::Ok) return f;
            if (!m_format.palettised()) return DisplayResult::InvalidPixelFormat;
            // The old palette is counted down before the new one is counted up, so setting the
            // same palette again leaves its count unchanged. A null palette just detaches.
            if (m_primary && m_palette) static_cast<PaletteImpl*>(m_palette.get())->m_onPrimary--;
            m_palette = std::move(palette);
            if (m_primary && m_palette) static_cast<PaletteImpl*>(m_palette.get())->m_onPrimary++;
            shown = markShownLocked();
        }
        if (shown) notifyScreenChanged();
        return DisplayResult::Ok;
    }
    std::shared_ptr<Palette> palette() const override {
        Lock lk(g().m);
        return m_palette;
    }
    DisplayResult setClipper(std::shared_ptr<Clipper> clipper) override {
        Lock lk(g().m);
        m_clipper = std::move(clipper);
        return DisplayResult::Ok;
    }
    std::shared_ptr<Clipper> clipper() const override {
        Lock lk(g().m);
        return m_clipper;
    }

    // ---- internals (g().m held) ----

    Rect bounds() const { return Rect{0, 0, static_cast<int32_t>(m_width), static_cast<int32_t>(m_height)}; }
    // Right and bottom are exclusive, so they may equal the width and height. Empty rectangles
    // pass, which is why the blits test for those separately.
    bool inside(const Rect& r) const {
        return r.left >= 0 && r.top >= 0 && r.right <= static_cast<int32_t>(m_width) &&
               r.bottom <= static_cast<int32_t>(m_height) && r.left <= r.right && r.top <= r.bottom;
    }
    // Does no range check: callers validate rectangles first. In a 640 wide 16-bit surface with
    // pitch 1280, pixel 3, 2 is at byte 2 * 1280 + 3 * 2 = 2566.
    uint8_t* pixel(int32_t x, int32_t y) {
        return m_bytes.data() + static_cast<size_t>(y) * m_pitch +
               static_cast<size_t>(x) * m_format.bytesPerPixel();
    }
    // Assembles the low byte first, whatever the host's byte order, to match writePixel.
    uint32_t readPixel(int32_t x, int32_t y) {
        const uint8_t* p = pixel(x, y);
        return m_format.bytesPerPixel() == 1 ? p[0] : static_cast<uint32_t>(p[0] | (p[1] << 8));
    }
    void writePixel(int32_t x, int32_t y, uint32_t v) {
        uint8_t* p = pixel(x, y);
        p[0] = static_cast<uint8_t>(v);
        if (m_format.bytesPerPixel() == 2) p[1] = static_cast<uint8_t>(v >> 8);
    }
    bool keyedOut(uint32_t v) const { return v >= m_keyLow && v <= m_keyHigh; }

    // Compares the size of a pixel and not the channel masks. Pixel values are copied raw, with no
    // conversion between layouts.
    DisplayResult checkPair(const SurfaceImpl& src) const {
        if (m_lost || src.m_lost) return DisplayResult::SurfaceLost;
        if (m_locked || src.m_locked) return DisplayResult::SurfaceBusy;
        if (src.m_format.bytesPerPixel() != m_format.bytesPerPixel())
            return DisplayResult::InvalidPixelFormat;
        return DisplayResult::Ok;
    }

    // The colour is a raw pixel value: its low byte on an 8-bit surface, its low 16 bits on a
    // 16-bit one. The rectangle must already be clipped.
    void fillLocked(const Rect& r, uint32_t colour) {
        for (int32_t y = r.top; y < r.bottom; ++y) {
            if (m_format.bytesPerPixel() == 1) {
                std::memset(pixel(r.left, y), static_cast<uint8_t>(colour), static_cast<size_t>(r.width()));
            } else {
                for (int32_t x = r.left; x < r.right; ++x) writePixel(x, y, colour);
            }
        }
    }

    // Same-size copy; a copy within one surface goes through a temporary.
    void copyLocked(const Rect& dr, SurfaceImpl& src, const Rect& sr, bool keyed) {
        const size_t bpp = m_format.bytesPerPixel();
        const size_t rowBytes = static_cast<size_t>(sr.width()) * bpp;
        std::vector<uint8_t> temp;
        // All source rows are saved before the first write. Otherwise, scrolling a picture down by
        // one row would read rows the copy had already replaced.
        if (&src == this) {
            temp.resize(rowBytes * static_cast<size_t>(sr.height()));
            for (int32_t row = 0; row < sr.height(); ++row)
                std::memcpy(temp.data() + rowBytes * row, src.pixel(sr.left, sr.top + row), rowBytes);
        }
        for (int32_t row = 0; row < sr.height(); ++row) {
            // An empty temporary means the source is another surface, whose rows can be read in
            // place.
            const uint8_t* s = temp.empty() ? src.pixel(sr.left, sr.top + row) : temp.data() + rowBytes * row;
            uint8_t* d = pixel(dr.left, dr.top + row);
            if (!keyed) {
                std::memcpy(d, s, rowBytes);
                continue;
            }
            // The key and width in locals: the byte stores below may alias any member.
            const uint32_t low = src.m_keyLow, high = src.m_keyHigh;
            const int32_t width = sr.width();
            if (bpp == 1) {
                for (int32_t x = 0; x < width; ++x) {
                    const uint32_t v = s[x];
                    // Pixels inside the key range are left out, so the destination shows through
                    // there.
                    if (v < low || v > high) d[x] = static_cast<uint8_t>(v);
                }
                continue;
            }
            for (int32_t x = 0; x < width; ++x) {
                const uint32_t v = static_cast<uint32_t>(s[2 * x] | (s[2 * x + 1] << 8));
                if (v >= low && v <= high) continue;
                d[2 * x] = static_cast<uint8_t>(v);
                d[2 * x + 1] = static_cast<uint8_t>(v >> 8);
            }
        }
    }

    // Copies the part `piece` of the destination rectangle dr, which shows sr scaled.
    void stretchLocked(const Rect& piece, const Rect& dr, SurfaceImpl& src, const Rect& sr, bool keyed) {
        // Nothing is scaled and the piece has the full width, so whole rows can be copied.
        // Narrower pieces take the general path below, which picks the same pixels when the sizes
        // are equal.
        if (piece.width() == sr.width() && dr.width() == sr.width() && dr.height() == sr.height()) {
            // Moves the source by as much as the piece is inside dr: a piece starting at row 110
            // of a dr starting at 100 begins 10 rows down in sr.
            const Rect s{sr.left + piece.left - dr.left, sr.top + piece.top - dr.top, 0, 0};
            copyLocked(piece, src, Rect{s.left, s.top, s.left + piece.width(), s.top + piece.height()},
                       keyed);
            return;
        }
        const int64_t dw = dr.width(), dh = dr.height(), sw = sr.width(), sh = sr.height();
        std::vector<uint32_t> temp;
        const bool same = &src == this;
        for (int32_t y = piece.top; y < piece.bottom; ++y) {
            // Picks the nearest source row at or above the exact position: two rows shown on four
            // give 0, 0, 1, 1. The distance is counted from dr and not from the piece, and the
            // product is 64-bit.
            const int32_t sy = sr.top + static_cast<int32_t>((y - dr.top) * sh / dh);
            if (same) {
                temp.clear();
                for (int32_t x = piece.left; x < piece.right; ++x)
                    temp.push_back(
                        src.readPixel(sr.left + static_cast<int32_t>((x - dr.left) * sw / dw), sy));
            }
            for (int32_t x = piece.left; x < piece.right; ++x) {
                const uint32_t v =
                    same ? temp[static_cast<size_t>(x - piece.left)]
                         : src.readPixel(sr.left + static_cast<int32_t>((x - dr.left) * sw / dw), sy);
                if (keyed && src.keyedOut(v)) continue;
                writePixel(x, y, v);
            }
        }
    }

    // The rectangles drawn into the shadow since the memory was last brought up to date. They
    // are all copied from the shadow as it is then, so a rectangle inside another adds nothing;
    // a long list is copied at once.
    void addShadowRectLocked(const Rect& r) {
        if (r.empty()) return;
        // An older rectangle that covers the new one already brings in its pixels. In the other
        // direction, older ones that the new one covers are dropped below.
        for (const Rect& old : m_shadowRects)
            if (old.left <= r.left && old.top <= r.top && old.right >= r.right && old.bottom >= r.bottom) {
                return;
            }
        std::erase_if(m_shadowRects, [&](const Rect& old) {
            return r.left <= old.left && r.top <= old.top && r.right >= old.right && r.bottom >= old.bottom;
        });
        m_shadowRects.push_back(r);
        // The 65th rectangle triggers the copy, which empties the list, so the list and the search
        // through it stay short.
        if (m_shadowRects.size() > kMaxShadowRects) syncShadowLocked();
    }
    // The surface's memory made what the screen shows: the shadow's rectangles copied in.
    void syncShadowLocked() {
        // Without a shadow, m_bytes already is the picture.
        if (!m_shadow) return;
        // Only the listed rectangles are copied, so pixels blitted straight into the memory
        // elsewhere are kept. The two buffers have their own pitches, so this goes row by row.
        const size_t bpp = m_format.bytesPerPixel();
        for (const Rect& r : m_shadowRects)
            for (int32_t y = r.top; y < r.bottom; ++y)
                std::memcpy(pixel(r.left, y),
                            m_shadow + static_cast<size_t>(y) * static_cast<size_t>(m_shadowPitch) +
                                static_cast<size_t>(r.left) * bpp,
                            static_cast<size_t>(r.width()) * bpp);
        m_shadowRects.clear();
    }

    // Makes a lost surface usable again: besides zeroing the pixels it drops the lost mark and any
    // lock held when the memory went.
    void clearLocked() {
        std::fill(m_bytes.begin(), m_bytes.end(), 0);
        m_lost = false;
        m_locked = false;
    }

    // True when this is the shown primary (the screen must be presented again).
    bool markShownLocked() {
        // A change to a back buffer is not visible until it is flipped, so it leaves the dirty
        // flag alone.
        if (m_primary && !m_isBack) {
            g().dirtySincePresent = true;
            return true;
        }
        return false;
    }

    uint32_t m_width, m_height;
    PixelFormat m_format;
    int32_t m_pitch = 0;
    std::vector<uint8_t> m_bytes;
    // True for the primary and for its back buffer; m_isBack tells them apart.
    bool m_primary;
    bool m_system;
    bool m_isBack = false;
    // A plain pointer is enough because the primary owns the back buffer and so outlives it.
    SurfaceImpl* m_owner = nullptr;  // the primary of a back buffer
    std::unique_ptr<SurfaceImpl> m_back;
    bool m_flipped = false;  // the GDI's buffer is behind the back buffer
    // Set by a mode change or loseSurfaces. Locks, blits and flips are refused until restore
    // clears it.
    bool m_lost = false;
    bool m_locked = false;
    bool m_hasKey = false;
    uint32_t m_keyLow = 0, m_keyHigh = 0;
    uint32_t m_modeSerial = 0;
    std::shared_ptr<Palette> m_palette;
    std::shared_ptr<Clipper> m_clipper;
    static constexpr size_t kMaxShadowRects = 64;
    // Memory of the program, read by syncShadowLocked; null when there is no shadow.
    const uint8_t* m_shadow = nullptr;
    int32_t m_shadowPitch = 0;
    // Says that the current lock came from lockShadow, so unlock has a rectangle to record.
    bool m_shadowLocked = false;
    Rect m_shadowRect{};
    std::vector<Rect> m_shadowRects;
};

// Counts a finished frame and reports it to the backend. Call it after releasing g().m.
void presentFrame() {
    ++g().presented;
    detail::uiBackend().framePresented();
}

// Swaps the two pixel buffers and presents the result at once, without waiting for a blank. Either
// buffer being lost or locked stops it: the pointer a lock handed out would otherwise end up in
// the other surface.
DisplayResult SurfaceImpl::flip() {
    {
        Lock lk(g().m);
        if (const DisplayResult f = takeFailure("flip"); f != DisplayResult::Ok) return f;
        if (!m_primary || m_isBack || !m_back) return DisplayResult::NotFlippable;
        if (m_lost || m_back->m_lost) return DisplayResult::SurfaceLost;
        if (m_locked || m_back->m_locked) return DisplayResult::SurfaceBusy;
        // The two buffers change places: the back buffer now holds the frame shown until now.
        std::swap(m_bytes, m_back->m_bytes);
        // Two flips bring the first buffer back to the front, so one bit tells flipToGdiSurface
        // whether another flip is needed.
        m_flipped = !m_flipped;
        // This flip presents the picture itself; with the flag left set, the next blank would
        // present it a second time.
        g().dirtySincePresent = false;
    }
    notifyScreenChanged();
    presentFrame();
    return DisplayResult::Ok;
}

// The program's entry point: it holds the exclusive state, changes modes, creates the other
// objects and answers vertical blank questions. Mode and primary live in the globals, as surfaces
// need them too.
class DisplayImpl final : public Display {
public:
    DisplayImpl() = default;
    ~DisplayImpl() override {
        Lock lk(g().m);
        // A display destroyed in exclusive mode puts the desktop mode back, which also marks
        // surfaces in display memory as lost.
        if (m_exclusive) restoreLocked();
        g().display = nullptr;
    }

    DisplayResult setCooperativeLevel(Window* window, uint32_t flags) override {
        Lock lk(g().m);
        if (const DisplayResult f = takeFailure("setCooperativeLevel"); f != DisplayResult::Ok) return f;
        const bool exclusive = flags & coop::kExclusive;
        const bool fullscreen = flags & coop::kFullscreen;
        // The exclusive and fullscreen flags are accepted only together, and then with a window.
        // Without them the normal flag is required.
        if (exclusive != fullscreen) return DisplayResult::InvalidParams;
        if (exclusive && !window) return DisplayResult::InvalidParams;
        if (!exclusive && !(flags & coop::kNormal)) return DisplayResult::InvalidParams;
        // Changes only the right to set modes. A mode already set stays until restoreDisplayMode
        // or the destructor.
        m_exclusive = exclusive;
        m_window = window;
        return DisplayResult::Ok;
    }

    DisplayResult setDisplayMode(uint32_t width, uint32_t height, uint32_t bpp) override {
        {
            Lock lk(g().m);
            if (const DisplayResult f = takeFailure("setDisplayMode"); f != DisplayResult::Ok) return f;
            if (!m_exclusive) return DisplayResult::NoExclusiveMode;
            // A request for 15 bits is looked up among the 16-bit modes and reported as 16, but
            // its format is built from the 15 and so is 5-5-5 even with high555 off.
            const uint32_t listed = bpp == 15 ? 16 : bpp;
            bool found = false;
            for (const DisplayMode& m : availableModesLocked())
                found = found || (m.width == width && m.height == height && m.bitsPerPixel == listed);
            if (!found) return DisplayResult::UnsupportedMode;
            DisplayMode m;
            m.width = width;
            m.height = height;
            m.bitsPerPixel = listed;
            m.format = formatFor(bpp, g().high555);
            // Happens even when the requested mode equals the current one, so surfaces in display
            // memory are lost then too.
            changeModeLocked(m, true);
        }
        notifyScreenChanged();
        return DisplayResult::Ok;
    }

    DisplayResult getDisplayMode(DisplayMode& out) const override {
        Lock lk(g().m);
        out = currentModeLocked();
        return DisplayResult::Ok;
    }

    DisplayResult restoreDisplayMode() override {
        {
            Lock lk(g().m);
            // Gives up exclusive mode as well: the program needs a new cooperative level before it
            // can set another mode.
            restoreLocked();
        }
        notifyScreenChanged();
        return DisplayResult::Ok;
    }

    std::vector<DisplayMode> displayModes() const override {
        Lock lk(g().m);
        return availableModesLocked();
    }

    DisplayCaps caps() const override { return DisplayCaps{}; }

    DisplayResult createPrimarySurface(uint32_t backBufferCount, std::shared_ptr<Surface>& out) override {
        Lock lk(g().m);
        out.reset();
        if (const DisplayResult f = takeFailure("createPrimarySurface"); f != DisplayResult::Ok) return f;
        // At most one back buffer, which is why a flip can be a simple swap.
        if (backBufferCount > 1) return DisplayResult::InvalidParams;
        if (backBufferCount == 1 && !m_exclusive) return DisplayResult::NoExclusiveMode;
        if (g().primary) return DisplayResult::PrimarySurfaceAlreadyExists;
        const DisplayMode mode = currentModeLocked();
        auto primary = std::make_shared<SurfaceImpl>(mode.width, mode.height, mode.format, true, false);
        if (backBufferCount == 1) {
            // Built as a primary so that palette attachments are counted, then marked as the back
            // one so that drawing on it does not count as shown.
            primary->m_back =
                std::make_unique<SurfaceImpl>(mode.width, mode.height, mode.format, true, false);
            primary->m_back->m_isBack = true;
            primary->m_back->m_owner = primary.get();
        }
        g().primary = primary.get();
        g().desktop.clear();  // the program's own screen from now on
        out = primary;
        return DisplayResult::Ok;
    }

    DisplayResult createSurface(uint32_t width, uint32_t height, bool systemMemory,
                                std::shared_ptr<Surface>& out) override {
        Lock lk(g().m);
        out.reset();
        if (const DisplayResult f = takeFailure("createSurface"); f != DisplayResult::Ok) return f;
        if (width == 0 || height == 0) return DisplayResult::InvalidParams;
        // Very large requests are answered as a lack of memory, before anything is allocated.
        if (width > kMaxSurfaceSide || height > kMaxSurfaceSide) return DisplayResult::OutOfMemory;
        // Takes the pixel format of the current mode. After a change to a mode with another pixel
        // size, restore answers WrongMode and the surface must be created again.
        out = std::make_shared<SurfaceImpl>(width, height, currentModeLocked().format, false, systemMemory);
        return DisplayResult::Ok;
    }

    DisplayResult createPalette(const PaletteEntry* entries256, std::shared_ptr<Palette>& out) override {
        Lock lk(g().m);
        out.reset();
        if (const DisplayResult f = takeFailure("createPalette"); f != DisplayResult::Ok) return f;
        out = std::make_shared<PaletteImpl>(entries256);
        return DisplayResult::Ok;
    }

    DisplayResult createClipper(std::shared_ptr<Clipper>& out) override {
        // A new clipper touches no shared state, so no lock is needed.
        out = std::make_shared<ClipperImpl>();
        return DisplayResult::Ok;
    }

    DisplayResult flipToGdiSurface() override {
        SurfaceImpl* p = nullptr;
        {
            Lock lk(g().m);
            p = g().primary;
            // Nothing to do without a flipping pair or when the original buffer is already in
            // front.
            if (!p || !p->m_back || !p->m_flipped) return DisplayResult::Ok;
        }
        // Called after the lock scope, because flip takes the lock itself and then notifies the
        // backend. It counts as a presented frame and can fail as any other flip can.
        return p->flip();
    }

    // Answers whether the blank is on. On the headless backend it is also where drawing done
    // without a flip becomes a presented frame.
    DisplayResult verticalBlankStatus(bool& inBlank) override {
        bool present = false;
        {
            Lock lk(g().m);
            if (detail::uiBackend().kind() == BackendKind::Headless && clockPacedByPolls()) {
                // A program paced by its own polls sees a 60 Hz monitor: one look at each
                // blank, and a look between two is a poll that lets time pass.
                const uint64_t period = tickCount64() * 60 / 1000;
                // Time is cut into periods of a sixtieth of a second: tick 116 is still in period
                // 6, tick 117 in period 7. The first look in a new period sees the blank, later
                // looks in the same one do not.
                inBlank = period != g().lastBlankPeriod;
                if (inBlank) {
                    g().lastBlankPeriod = period;
                    present = g().dirtySincePresent;
                    g().dirtySincePresent = false;
                }
            } else if (detail::uiBackend().kind() == BackendKind::Headless) {
                // Without poll pacing the blank is reported on every call, so a loop waiting for
                // it ends at once.
                inBlank = true;
                present = g().dirtySincePresent;
                g().dirtySincePresent = false;
            } else {
                // The first two milliseconds of each 60 Hz frame count as the blank.
                inBlank = (tickCount64() * 60) % 1000 < 120;
            }
        }
        if (present) presentFrame();
        if (!inBlank) detail::notePollWithoutWork();
        return DisplayResult::Ok;
    }

    // The headless backend presents waiting changes and returns without sleeping. The others sleep
    // until the next 60 Hz period begins.
    DisplayResult waitForVerticalBlank() override {
        if (detail::uiBackend().kind() == BackendKind::Headless) {
            bool present = false;
            {
                Lock lk(g().m);
                present = g().dirtySincePresent;
                g().dirtySincePresent = false;
            }
            if (present) presentFrame();
            return DisplayResult::Ok;
        }
        const uint64_t now = tickCount64();
        // At tick 100 the next period is 7, which gives 7000 / 60 = 116 after rounding down. The
        // added 1 makes it 117, the first tick really in period 7, and also keeps the sleep from
        // being zero.
        const uint64_t next = ((now * 60) / 1000 + 1) * 1000 / 60 + 1;
        sleepMs(static_cast<uint32_t>(next - now));
        return DisplayResult::Ok;
    }

private:
    // Surfaces in system memory keep their pixels and stay usable; the rest, back buffers
    // included, must be restored.
    void changeModeLocked(const DisplayMode& m, bool set) {
        g().mode = m;
        g().modeSet = set;
        ++g().modeSerial;
        // What was in display memory is gone after a mode change.
        for (SurfaceImpl* s : g().surfaces)
            if (!s->m_system) s->m_lost = true;
    }
    void restoreLocked() {
        // If no mode was set, the mode is left alone and so no surface is lost. Exclusive mode
        // ends either way.
        if (g().modeSet) changeModeLocked(desktopMode(), false);
        m_exclusive = false;
    }

    bool m_exclusive = false;
    Window* m_window = nullptr;
};

// Turns one raw pixel into opaque ARGB. A palettised pixel without a palette comes out black.
void toArgb(const PixelFormat& f, uint32_t v, const PaletteEntries* pal, uint32_t& out) {
    uint32_t r, gr, b;
    if (f.palettised()) {
        if (!pal) {
            out = 0xFF000000u;
            return;
        }
        const PaletteEntry& e = (*pal)[v & 0xFF];
        r = e.red;
        gr = e.green;
        b = e.blue;
    } else if (f.greenMask == 0x03E0) {
        r = (v >> 10) & 31;
        gr = (v >> 5) & 31;
        b = v & 31;
        // Repeating the top bits in the low ones spreads five bits over the full range: 31 becomes
        // 255 and 16 becomes 128 + 4 = 132. A plain shift would stop at 248.
        r = (r << 3) | (r >> 2);
        gr = (gr << 3) | (gr >> 2);
        b = (b << 3) | (b >> 2);
    } else {
        r = (v >> 11) & 31;
        gr = (v >> 5) & 63;
        b = v & 31;
        r = (r << 3) | (r >> 2);
        // Green has six bits here, so it moves by two and fills two: 63 becomes 252 + 3 = 255.
        gr = (gr << 2) | (gr >> 4);
        b = (b << 3) | (b >> 2);
    }
    out = 0xFF000000u | (r << 16) | (gr << 8) | b;
}

// Fills the first ten and last ten entries, 0 to 9 and 246 to 255, with the fixed Windows system
// colours. The entries between stay zero.
constexpr PaletteEntries defaultSystemPalette() {
    PaletteEntries p{};
    const uint8_t low[10][3] = {{0, 0, 0},       {128, 0, 0},    {0, 128, 0},   {128, 128, 0},
                                {0, 0, 128},     {128, 0, 128},  {0, 128, 128}, {192, 192, 192},
                                {192, 220, 192}, {166, 202, 240}};
    const uint8_t high[10][3] = {{255, 251, 240}, {160, 160, 164}, {128, 128, 128}, {255, 0, 0},
                                 {0, 255, 0},     {255, 255, 0},   {0, 0, 255},     {255, 0, 255},
                                 {0, 255, 255},   {255, 255, 255}};
    for (int i = 0; i < 10; ++i) {
        p[static_cast<size_t>(i)] = PaletteEntry{low[i][0], low[i][1], low[i][2], 0};
        p[static_cast<size_t>(246 + i)] = PaletteEntry{high[i][0], high[i][1], high[i][2], 0};
    }
    return p;
}

}  // namespace

const char* displayResultName(DisplayResult result) {
    // No default case, so a compiler can warn when a new result is missing here. A value outside
    // the enumeration falls through to the generic name at the end.
    switch (result) {
        case DisplayResult::Ok:
            return "DD_OK";
        case DisplayResult::Generic:
            return "DDERR_GENERIC";
        case DisplayResult::Unsupported:
            return "DDERR_UNSUPPORTED";
        case DisplayResult::OutOfMemory:
            return "DDERR_OUTOFMEMORY";
        case DisplayResult::InvalidParams:
            return "DDERR_INVALIDPARAMS";
        case DisplayResult::InvalidMode:
            return "DDERR_INVALIDMODE";
        case DisplayResult::InvalidObject:
            return "DDERR_INVALIDOBJECT";
        case DisplayResult::InvalidRect:
            return "DDERR_INVALIDRECT";
        case DisplayResult::LockedSurfaces:
            return "DDERR_LOCKEDSURFACES";
        case DisplayResult::NoExclusiveMode:
            return "DDERR_NOEXCLUSIVEMODE";
        case DisplayResult::SurfaceBusy:
            return "DDERR_SURFACEBUSY";
        case DisplayResult::SurfaceLost:
            return "DDERR_SURFACELOST";
        case DisplayResult::WasStillDrawing:
            return "DDERR_WASSTILLDRAWING";
        case DisplayResult::NotLocked:
            return "DDERR_NOTLOCKED";
        case DisplayResult::NotFlippable:
            return "DDERR_NOTFLIPPABLE";
        case DisplayResult::NoPalette:
            return "DDERR_NOPALETTEATTACHED";
        case DisplayResult::BltFastCantClip:
            return "DDERR_BLTFASTCANTCLIP";
        case DisplayResult::HwndAlreadySet:
            return "DDERR_HWNDALREADYSET";
        case DisplayResult::HwndSubclassed:
            return "DDERR_HWNDSUBCLASSED";
        case DisplayResult::ExclusiveModeAlreadySet:
            return "DDERR_EXCLUSIVEMODEALREADYSET";
        case DisplayResult::UnsupportedMode:
            return "DDERR_UNSUPPORTEDMODE";
        case DisplayResult::WrongMode:
            return "DDERR_WRONGMODE";
        case DisplayResult::PrimarySurfaceAlreadyExists:
            return "DDERR_PRIMARYSURFACEALREADYEXISTS";
        case DisplayResult::NoColourKey:
            return "DDERR_NOCOLORKEY";
        case DisplayResult::InvalidPixelFormat:
            return "DDERR_INVALIDPIXELFORMAT";
    }
    return "DDERR_GENERIC";
}

// One display can exist at a time, and the caller owns it; null means the earlier one is still
// alive. The argument has no effect.
std::unique_ptr<Display> createDisplay(bool) {
    Lock lk(g().m);
    if (g().display) return nullptr;
    auto d = std::make_unique<DisplayImpl>();
    g().display = d.get();
    return d;
}

// A realised palette comes first, then that of a palettised primary, then the fixed system
// colours.
PaletteEntries systemPaletteEntries() {
    Lock lk(g().m);
    if (g().realised) return g().realisedEntries;
    SurfaceImpl* p = g().primary;
    if (p && p->m_format.palettised() && p->m_palette)
        return static_cast<PaletteImpl*>(p->m_palette.get())->m_entries;
    return defaultSystemPalette();
}

ScreenImage captureScreen() {
    ScreenImage img;
    detail::snapshotScreen(img);
    return img;
}

namespace {

/// What a frame file is made from: the screen's kind, size, layout, palette and pixels.
void appendBytes(std::vector<uint8_t>& key, const void* data, size_t size) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    key.insert(key.end(), bytes, bytes + size);
}

// Collects everything that decides the picture, so equal keys mean equal files. The first byte is
// 0 for the desktop, 1 for a palettised and 2 for a high-colour screen, so different kinds cannot
// match. It holds the bytes themselves and not a hash. Needs g().m held.
void frameKey(SurfaceImpl* p, std::vector<uint8_t>& key) {
    key.clear();
    if (!p) {
        const PaletteEntries pal = systemPaletteEntries();
        const int32_t size[2] = {g().desktopWidth, g().desktopHeight};
        key.push_back(0);
        appendBytes(key, size, sizeof size);
        appendBytes(key, pal.data(), sizeof pal);
        appendBytes(key, g().desktop.data(), g().desktop.size());
        return;
    }
    // The pitch belongs here because the rows are added with their padding; the green mask
    // separates 5-5-5 from 5-6-5.
    const uint32_t layout[4] = {p->m_width, p->m_height, static_cast<uint32_t>(p->m_pitch), p->m_format.greenMask};
    key.push_back(p->m_format.palettised() ? 1 : 2);
    appendBytes(key, layout, sizeof layout);
    if (p->m_format.palettised()) {
        key.push_back(p->m_palette ? 1 : 0);
        if (p->m_palette) appendBytes(key, &static_cast<PaletteImpl*>(p->m_palette.get())->m_entries, sizeof(PaletteEntries));
    }
    // Drawing that is still in the shadow must be part of the key, or a changed screen would pass
    // for a repeat.
    p->syncShadowLocked();
    appendBytes(key, p->m_bytes.data(), p->m_bytes.size());
}

/// The last frame file written and what it was made from (under g().m). A run writes thousands
/// of frames: the buffers are kept from one to the next rather than made anew for each.
struct LastFrame {
    // Empty when there is no good file to link to, which forces the next frame to be encoded.
    std::string path;
    std::vector<uint8_t> key;
    std::vector<uint8_t> nextKey;
    ScreenImage image;
    uint32_t repeats = 0;  ///< frames in a row that showed the picture of `path` again
};

LastFrame& lastFrame() {
    static LastFrame last;
    return last;
}

bool encodeScreen(const std::string& path, detail::PngSpeed speed, ScreenImage& img);

// Returns Written for a newly encoded file, Repeat for a link or copy of the last one, Skipped
// when enough repeats were kept, and Failed without a picture or when encoding fails.
detail::FrameShot writeFrame(const std::string& path, uint32_t keptRepeats) {
    using detail::FrameShot;
    // A run keeps every presented frame, and a screen that waits presents the same picture
    // again and again: such a frame is the same file as the one before, a second name for it
    // (a copy where the folder cannot link), not encoded.
    Lock lk(g().m);
    if (!g().primary && g().desktop.empty()) return FrameShot::Failed;
    LastFrame& last = lastFrame();
    frameKey(g().primary, last.nextKey);
    // The path must differ: the file at the new path is removed first, which would otherwise
    // delete the very file to be linked.
    if (!last.path.empty() && last.path != path && last.nextKey == last.key) {
        // With keptRepeats 2, the first two repeats get a file and later ones get none until the
        // picture changes.
        if (last.repeats >= keptRepeats) return FrameShot::Skipped;
        std::error_code ec;
        // A hard link cannot be made over an existing name, so a leftover file from before has to
        // go first.
        std::filesystem::remove(path, ec);
        std::filesystem::create_hard_link(last.path, path, ec);
        if (!ec) {
            ++last.repeats;
            return FrameShot::Repeat;
        }
        // A file takes only so many names (65,000 on ext4): the copy is the one later repeats
        // name, or each of them would be another whole copy.
        std::filesystem::copy_file(last.path, path, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec) {
            last.path = path;
            ++last.repeats;
            return FrameShot::Repeat;
        }
    }
    // Forgotten before encoding, so that after a failure later frames do not link to a file that
    // does not match. This point is also reached when neither the link nor the copy worked.
    last.path.clear();
    last.repeats = 0;
    if (!encodeScreen(path, detail::PngSpeed::Fast, last.image)) return FrameShot::Failed;
    last.path = path;
    // The new key becomes the current one, and the old buffer is kept for the next frame's key.
    last.key.swap(last.nextKey);
    return FrameShot::Written;
}

/// `img` is the buffer a high-colour screen is converted in.
bool encodeScreen(const std::string& path, detail::PngSpeed speed, ScreenImage& img) {
    Lock lk(g().m);
    SurfaceImpl* p = g().primary;
    if (!p) {
        if (g().desktop.empty()) return false;
        const PaletteEntries pal = systemPaletteEntries();
        return detail::writePngIndexed(path, static_cast<uint32_t>(g().desktopWidth),
                                       static_cast<uint32_t>(g().desktopHeight), g().desktop.data(),
                                       g().desktopWidth, pal, speed);
    }
    if (p->m_format.palettised()) {
        PaletteEntries pal{};
        if (p->m_palette) pal = static_cast<PaletteImpl*>(p->m_palette.get())->m_entries;
        // The memory is used directly, since setShadow refuses palettised surfaces and nothing can
        // be waiting.
        return detail::writePngIndexed(path, p->m_width, p->m_height, p->m_bytes.data(), p->m_pitch, pal, speed);
    }
    detail::snapshotScreen(img);
    return detail::writePngArgb(path, img.width, img.height, img.pixels.data(), speed);
}

}  // namespace

bool saveScreenshot(const std::string& path) {
    // Uses a buffer of its own and leaves the last-frame record alone, so a screenshot does not
    // disturb the run of repeated frames.
    ScreenImage img;
    return encodeScreen(path, detail::PngSpeed::Small, img);
}

detail::FrameShot detail::saveFrameShot(const std::string& path, uint32_t keptRepeats) {
    return writeFrame(path, keptRepeats);
}

namespace detail {

// Converts the screen to ARGB, one entry per pixel with no row padding. Returns false, with an
// empty image, when there is neither a primary nor a desktop buffer.
bool snapshotScreen(ScreenImage& out) {
    Lock lk(g().m);
    SurfaceImpl* p = g().primary;
    // Every pixel is written below: a buffer of the right size is kept as it is, not cleared.
    if (!p && g().desktop.empty()) {
        out = ScreenImage{};
        return false;
    }
    if (!p) {
        const PaletteEntries pal = systemPaletteEntries();
        const PixelFormat f = formatFor(8, false);
        std::array<uint32_t, 256> colours{};
        // The desktop buffer holds palette indices, so 256 conversions serve the whole picture.
        for (uint32_t i = 0; i < 256; ++i) toArgb(f, i, &pal, colours[i]);
        out.width = static_cast<uint32_t>(g().desktopWidth);
        out.height = static_cast<uint32_t>(g().desktopHeight);
        out.pixels.resize(g().desktop.size());
        for (size_t i = 0; i < g().desktop.size(); ++i) out.pixels[i] = colours[g().desktop[i]];
        return true;
    }
    p->syncShadowLocked();
    out.width = p->m_width;
    out.height = p->m_height;
    out.pixels.resize(static_cast<size_t>(p->m_width) * p->m_height);
    if (p->m_format.palettised()) {
        // One conversion per palette entry, then a table look-up per pixel.
        std::array<uint32_t, 256> colours{};
        const PaletteEntries* pal =
            p->m_palette ? &static_cast<PaletteImpl*>(p->m_palette.get())->m_entries : nullptr;
        for (uint32_t i = 0; i < 256; ++i) toArgb(p->m_format, i, pal, colours[i]);
        for (uint32_t y = 0; y < p->m_height; ++y) {
            const uint8_t* row = p->pixel(0, static_cast<int32_t>(y));
            uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * p->m_width;
            for (uint32_t x = 0; x < p->m_width; ++x) dst[x] = colours[row[x]];
        }
        return true;
    }
    if (p->m_format.bytesPerPixel() == 2) {
        // Every frame kept is converted: a table of all 16-bit values, made once per layout.
        static std::vector<uint32_t> tables[2];  // under g().m
        // The two layouts give the same raw value different colours, so each has its own table.
        std::vector<uint32_t>& colours = tables[p->m_format.greenMask == 0x03E0 ? 1 : 0];
        if (colours.empty()) {
            colours.resize(65536);
            for (uint32_t v = 0; v < 65536; ++v) toArgb(p->m_format, v, nullptr, colours[v]);
        }
        for (uint32_t y = 0; y < p->m_height; ++y) {
            const uint8_t* row = p->pixel(0, static_cast<int32_t>(y));
            uint32_t* dst = out.pixels.data() + static_cast<size_t>(y) * p->m_width;
            for (uint32_t x = 0; x < p->m_width; ++x) dst[x] = colours[row[2 * x] | (row[2 * x + 1] << 8)];
        }
        return true;
    }
    // Any other pixel size is converted one pixel at a time.
    for (uint32_t y = 0; y < p->m_height; ++y)
        for (uint32_t x = 0; x < p->m_width; ++x)
            toArgb(p->m_format, p->readPixel(static_cast<int32_t>(x), static_cast<int32_t>(y)), nullptr,
                   out.pixels[static_cast<size_t>(y) * p->m_width + x]);
    return true;
}

Point currentScreenSize() {
    Lock lk(g().m);
    const DisplayMode m = currentModeLocked();
    return Point{static_cast<int32_t>(m.width), static_cast<int32_t>(m.height)};
}

Point desktopSize() {
    // Read once and then kept: changing the variable later has no effect, even after
    // resetDisplayState.
    static const Point size = [] {
        Point p{640, 480};
        if (const char* v = std::getenv("HOST_DESKTOP_SIZE")) {
            unsigned w = 0, h = 0;
            // Expects a form such as 1024x768. If it does not parse, or a side is out of range as
            // in 200x100, the size stays 640 by 480.
            if (std::sscanf(v, "%ux%u", &w, &h) == 2 && w >= 320 && h >= 200 && w <= kMaxSurfaceSide &&
                h <= kMaxSurfaceSide)
                p = Point{static_cast<int32_t>(w), static_cast<int32_t>(h)};
        }
        return p;
    }();
    return size;
}

void presentChangedScreen() {
    bool present = false;
    {
        Lock lk(g().m);
        present = (g().primary || !g().desktop.empty()) && g().dirtySincePresent;
        // The flag is cleared even when there is no picture to present.
        g().dirtySincePresent = false;
    }
    if (present) presentFrame();
}

void presentChangedDesktop() {
    bool present = false;
    {
        Lock lk(g().m);
        // Does nothing while a primary exists and leaves the flag set, so the program's own
        // drawing still waits for its blank or flip.
        present = !g().primary && !g().desktop.empty() && g().dirtySincePresent;
        if (present) g().dirtySincePresent = false;
    }
    if (present) presentFrame();
}

// Returns settings, counters and the desktop buffer to their starting state. The display, the
// primary and the surface list are left alone, as those objects belong to their holders.
void resetDisplayState() {
    Lock lk(g().m);
    // Without this, the first frame of the next run could become a link to a file of the last one.
    lastFrame() = LastFrame{};
    g().modeOverride.clear();
    g().failNext.clear();
    g().high555 = envFlag("HOST_DISPLAY_555");
    g().modeSet = false;
    g().presented = 0;
    g().paletteUpdates = 0;
    g().dirtySincePresent = false;
    g().lastBlankPeriod = UINT64_MAX;
    g().realised = false;
    g().desktop.clear();
    g().desktopWidth = g().desktopHeight = 0;
}

void setRealisedPalette(const PaletteEntries& entries) {
    Lock lk(g().m);
    // From here on these entries take precedence over the primary's palette in
    // systemPaletteEntries, until resetDisplayState.
    g().realised = true;
    g().realisedEntries = entries;
}

bool drawOnScreen(const std::function<void(const ScreenBits&)>& draw) {
    {
        Lock lk(g().m);
        Globals& s = g();
        if (SurfaceImpl* p = s.primary) {
            // Indices mean nothing on a high-colour screen, and a lost or locked surface may not
            // be drawn on; the caller learns of it by false.
            if (!p->m_format.palettised() || p->m_lost || p->m_locked) return false;
            draw(ScreenBits{p->m_bytes.data(), p->m_pitch, static_cast<int32_t>(p->m_width),
                            static_cast<int32_t>(p->m_height)});
            p->markShownLocked();
        } else {
            // Created at the first paint and filled with index 0. Creating a primary empties it
            // again, so a later paint without one starts afresh.
            if (s.desktop.empty()) {
                const Point size = desktopSize();
                s.desktopWidth = size.x;
                s.desktopHeight = size.y;
                s.desktop.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y), 0);
            }
            // One byte per pixel without padding, so the width is also the pitch.
            draw(ScreenBits{s.desktop.data(), s.desktopWidth, s.desktopWidth, s.desktopHeight});
            s.dirtySincePresent = true;
        }
    }
    notifyScreenChanged();
    return true;
}

}  // namespace detail

// ---- headless test hooks ----

namespace headless {

uint32_t Frame::rgb(uint32_t x, uint32_t y) const {
    // Points outside the frame read as 0, the same value as black.
    if (x >= width || y >= height) return 0;
    const size_t i = static_cast<size_t>(y) * width + x;
    uint32_t argb = 0;
    if (bitsPerPixel == 8) {
        toArgb(formatFor(8, false), indices[i], &palette, argb);
    } else {
        PixelFormat f = formatFor(bitsPerPixel, false);
        // A depth of 16 does not say which layout was used, so the flag recorded by currentFrame
        // decides; 15 is 5-5-5 by itself.
        if (bitsPerPixel == 16 && is555) f = formatFor(16, true);
        toArgb(f, pixels[i], nullptr, argb);
    }
    return argb & 0xFFFFFF;
}

Frame currentFrame() {
    Lock lk(g().m);
    Frame f;
    SurfaceImpl* p = g().primary;
    // The desktop buffer is not reported here: without a primary the frame stays empty.
    if (!p) return f;
    p->syncShadowLocked();
    f.width = p->m_width;
    f.height = p->m_height;
    f.bitsPerPixel = p->m_format.bitsPerPixel;
    f.is555 = p->m_format.greenMask == 0x03E0;
    // Pixels are stored without row padding, which is what the y * width + x index in Frame::rgb
    // relies on.
    for (uint32_t y = 0; y < p->m_height; ++y) {
        for (uint32_t x = 0; x < p->m_width; ++x) {
            const uint32_t v = p->readPixel(static_cast<int32_t>(x), static_cast<int32_t>(y));
            if (p->m_format.palettised())
                f.indices.push_back(static_cast<uint8_t>(v));
            else
                f.pixels.push_back(static_cast<uint16_t>(v));
        }
    }
    if (p->m_palette) f.palette = static_cast<PaletteImpl*>(p->m_palette.get())->m_entries;
    return f;
}

uint32_t presentedFrames() {
    return g().presented.load();
}

uint32_t paletteUpdates() {
    return g().paletteUpdates.load();
}

// Loses the same surfaces as a mode change but leaves the mode as it is, so restore can succeed
// straight away if the surface still fits it.
void loseSurfaces() {
    Lock lk(g().m);
    for (SurfaceImpl* s : g().surfaces)
        if (!s->m_system) s->m_lost = true;
}

void setHighColour555(bool on) {
    Lock lk(g().m);
    // Affects formats made from now on. Existing surfaces and a mode already set keep their
    // layout, while the desktop mode follows at once.
    g().high555 = on;
}

void setAvailableModes(const std::vector<DisplayMode>& modes) {
    Lock lk(g().m);
    g().modeOverride = modes;
    // The formats passed in are overwritten by ones derived from the depth. An empty list brings
    // the built-in modes back.
    for (DisplayMode& m : g().modeOverride) m.format = formatFor(m.bitsPerPixel, g().high555);
}

void failNextDisplayCall(std::string_view operation, DisplayResult result) {
    Lock lk(g().m);
    // The name must match what the method passes to takeFailure, such as "blt" or "flip". A second
    // call for the same name replaces the first, and an entry waits until it is used or the state
    // is reset.
    g().failNext[std::string(operation)] = result;
}

}  // namespace headless

}  // namespace host
