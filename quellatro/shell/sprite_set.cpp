#include "shell/sprite_set.h"

#include <algorithm>

#include "shell/game_file.h"
#include "shell/shell_globals.h"

namespace {

int32_t readI32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}
int16_t readI16(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }

void cannotOpen() { ShowShellMessage("Unable to open sprite file", "Sprites"); }

}  // namespace

CSpriteSet::CSpriteSet(const char* name) {
    if (name) fileName = name;
    Load();
}

CSpriteSet::~CSpriteSet() { Free(); }

void CSpriteSet::InitSingle(host::Surface* surface, int32_t width, int32_t height) {
    entries.assign(1, Sprite{});
    Sprite& s = entries[0];
    s.width = static_cast<int16_t>(width);
    s.height = static_cast<int16_t>(height);
    // Not owned: the caller keeps its surface whatever happens to the set.
    s.surface = SurfacePtr(SurfacePtr(), surface);
    count = 1;
}

const CSpriteSet::Sprite* CSpriteSet::At(int32_t n) const {
    if (n < 0 || n >= count || static_cast<size_t>(n) >= entries.size()) return nullptr;
    return &entries[static_cast<size_t>(n)];
}

void CSpriteSet::Load() { LoadSprites(nullptr); }

void CSpriteSet::LoadRemapped(const uint8_t* table) { LoadSprites(table); }

void CSpriteSet::LoadSprites(const uint8_t* table) {
    if (!fileName) return;
    std::vector<uint8_t> file;
    if (count == 0) {
        if (!ReadGameFile(fileName->c_str(), file)) {
            cannotOpen();
            return;
        }
        if (file.size() < 4) return;
        // A count beyond what the file holds is cut to the entries that are there.
        int32_t n = std::max(0, readI32(file, 0));
        n = static_cast<int32_t>(std::min<size_t>(static_cast<size_t>(n), (file.size() - 4) / 16));
        entries.assign(static_cast<size_t>(n), Sprite{});
        for (int32_t i = 0; i < n; ++i) {
            const size_t at = 4 + 16 * static_cast<size_t>(i);
            Sprite& s = entries[static_cast<size_t>(i)];
            s.width = readI16(file, at);
            s.height = readI16(file, at + 2);
            s.xOffset = readI16(file, at + 4);
            s.yOffset = readI16(file, at + 6);
            s.extra1 = readI16(file, at + 8);
            s.extra2 = readI16(file, at + 10);
            s.pixelOffset = static_cast<uint32_t>(readI32(file, at + 12));
        }
        count = n;
    }
    file.clear();
    if (!ReadGameFile(fileName->c_str(), file)) {
        cannotOpen();
        return;
    }
    for (Sprite& s : entries) {
        const bool lost = s.surface && s.surface->isLost() == host::DisplayResult::SurfaceLost;
        if (!lost && (s.surface || s.hasMask)) continue;
        if (s.width <= 0 || s.height <= 0 || !g_pDisplayDevice) continue;
        const size_t size = static_cast<size_t>(s.width) * static_cast<size_t>(s.height);
        // Pixels that lie outside the file are not read: the sprite stays without a surface.
        if (s.pixelOffset > file.size() || size > file.size() - s.pixelOffset) continue;
        if (!g_pDisplayDevice->CreateSurface(s.width, s.height, s.surface)) continue;
        g_pDisplayDevice->SetColourKey(s.surface.get(), 0);
        g_pDisplayDevice->CopyToSurface(s.surface.get(), file.data() + s.pixelOffset, 0, 0, s.width, s.height);
        if (lost && table) RemapSurfaceBytes(s.surface.get(), table);
    }
}

void CSpriteSet::Free() {
    fileName.reset();
    if (entries.empty()) return;
    if (entries[0].pixelOffset != 0) {
        for (Sprite& s : entries) {
            if (s.surface) {
                if (g_pDisplayDevice) g_pDisplayDevice->ReleaseSurface(s.surface);
                s.surface.reset();
            }
            s.hitMask.clear();
            s.hasMask = false;
        }
    }
    entries.clear();
    count = 0;
}

int32_t CSpriteSet::Draw(int32_t x, int32_t y, int32_t n, const host::Rect& clip) {
    const Sprite* s = At(n);
    if (!s || !s->surface || !g_pDisplayDevice) return 0;
    return g_pDisplayDevice->BltFastToBackKeyedClipped(s->surface.get(), x + s->xOffset, y + s->yOffset, 0, 0,
                                                       s->width, s->height, clip);
}

int32_t CSpriteSet::DrawTo(host::Surface* surface, int32_t x, int32_t y, int32_t n, const host::Rect& clip) {
    const Sprite* s = At(n);
    if (!s || !s->surface || !g_pDisplayDevice) return 0;
    return g_pDisplayDevice->BltFastKeyedClipped(surface, s->surface.get(), x + s->xOffset, y + s->yOffset, 0, 0,
                                                 s->width, s->height, clip);
}

int32_t CSpriteSet::DrawClipped(int32_t x, int32_t y, int32_t n, const host::Rect& clip) {
    const Sprite* s = At(n);
    if (!s || !s->surface || !g_pDisplayDevice) return 0;
    int32_t left = x + s->xOffset, top = y + s->yOffset;
    int32_t sl = 0, st = 0, sr = s->width, sb = s->height;
    if (left < clip.left) {
        sl += clip.left - left;
        left = clip.left;
    }
    if (left + (sr - sl) > clip.right) sr = clip.right - left + sl;
    if (top < clip.top) {
        st += clip.top - top;
        top = clip.top;
    }
    if (top + (sb - st) > clip.bottom) sb = clip.bottom - top + st;
    if (sl >= sr || st >= sb) return 0;
    return g_pDisplayDevice->BltRect(s->surface.get(), left, top, sl, st, sr, sb);
}

int32_t CSpriteSet::GetWidth(int32_t n) const { return At(n) ? At(n)->width : 0; }
int32_t CSpriteSet::GetHeight(int32_t n) const { return At(n) ? At(n)->height : 0; }
int32_t CSpriteSet::GetOffsetX(int32_t n) const { return At(n) ? At(n)->xOffset : 0; }
int32_t CSpriteSet::GetOffsetY(int32_t n) const { return At(n) ? At(n)->yOffset : 0; }
host::Surface* CSpriteSet::GetSurface(int32_t n) const { return At(n) ? At(n)->surface.get() : nullptr; }

int32_t CSpriteSet::GetBounds(int32_t n, host::Rect& rect) const {
    const Sprite* s = At(n);
    if (!s) {
        rect = host::Rect{};
        return 0;
    }
    rect = host::Rect{s->xOffset, s->yOffset, s->xOffset + s->width, s->yOffset + s->height};
    return rect.bottom;
}

void CSpriteSet::UnionBounds(int32_t n, host::Rect& rect) const {
    host::Rect r;
    if (!At(n)) return;
    GetBounds(n, r);
    rect.left = std::min(rect.left, r.left);
    rect.top = std::min(rect.top, r.top);
    rect.right = std::max(rect.right, r.right);
    rect.bottom = std::max(rect.bottom, r.bottom);
}

int32_t CSpriteSet::BuildHitMasks() {
    if (!g_pDisplayDevice) return 0;
    for (Sprite& s : entries) {
        // A sprite whose pixels were not in the file has no surface to lock: its size comes
        // from a damaged table (up to 32767 x 32767) and no mask is made for it.
        s.hitMask.clear();
        s.hasMask = true;
        if (!s.surface) return 0;
        const int32_t w = std::max<int32_t>(0, s.width), h = std::max<int32_t>(0, s.height);
        const int32_t rowBytes = (w - 1) / 8 + 1;
        s.hitMask.assign(static_cast<size_t>(rowBytes) * static_cast<size_t>(h), 0);
        CDisplayDevice::LockedBits b;
        if (!g_pDisplayDevice->LockSurface(s.surface.get(), b, false)) return 0;
        const int32_t cols = std::min(w, b.width), rows = std::min(h, b.height);
        for (int32_t y = 0; y < rows; ++y) {
            const uint8_t* row = b.bits + static_cast<ptrdiff_t>(y) * b.pitch;
            uint8_t* out = s.hitMask.data() + static_cast<size_t>(y) * rowBytes;
            for (int32_t x = 0; x < cols; ++x)
                if (row[x]) out[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        g_pDisplayDevice->UnlockSurface(s.surface.get());
    }
    return 1;
}

int32_t CSpriteSet::HitTest(int32_t x, int32_t y, int32_t n, int32_t px, int32_t py) const {
    const Sprite* s = At(n);
    if (!s || !s->hasMask) return 0;
    const int32_t left = x + s->xOffset, top = y + s->yOffset;
    if (px < left || px >= left + s->width || py < top || py >= top + s->height) return 0;
    const int32_t rowBytes = (s->width - 1) / 8 + 1;
    const int32_t row = py - top, column = px - left;
    const size_t at = static_cast<size_t>(row) * rowBytes + column / 8;
    if (at >= s->hitMask.size()) return 0;
    return (s->hitMask[at] >> (7 - column % 8)) & 1;
}

void CSpriteSet::RemapAll(const uint8_t* table) {
    for (Sprite& s : entries)
        if (s.surface) RemapSurfaceBytes(s.surface.get(), table);
}

int32_t RemapSurfaceBytes(host::Surface* surface, const uint8_t* table) {
    if (!surface || !table) return static_cast<int32_t>(host::DisplayResult::InvalidParams);
    host::LockedRect rect;
    const host::DisplayResult r = surface->lock(nullptr, rect);
    if (r != host::DisplayResult::Ok) return static_cast<int32_t>(r);
    const uint32_t w = surface->width(), h = surface->height();
    for (uint32_t y = 0; y < h; ++y) {
        uint8_t* row = rect.bits + static_cast<ptrdiff_t>(y) * rect.pitch;
        for (uint32_t x = 0; x < w; ++x) row[x] = table[row[x]];
    }
    return static_cast<int32_t>(surface->unlock());
}
