// Reader of graphics\Damage.dat: the damage animations and sprite lists of the map graphics.
#include "mapview/damage_graphics.h"

#include <utility>

#include "foundation/in_order.h"
#include "map/stream_io.h"

using namespace mapio;

namespace {

// Bytes left in the stream: every count is checked against it before anything is sized by it,
// so a corrupt count fails the load instead of allocating without bound.
uint32_t Remaining(CBuffer& b) {
    uint32_t size = b.GetSize(), pos = b.GetPosition();
    return pos < size ? size - pos : 0;
}

int ReadFrame(CBuffer& b, CDamageFrame& f) {
    uint8_t k = 0;
    if (!GetU8(b, k)) return 0;
    // k start words, k x offsets, k y offsets and the flag byte.
    if (Remaining(b) < static_cast<uint32_t>(k) * 8u + 1u) return 0;
    f.m_Starts.assign(k, 0);
    f.m_XOffsets.assign(k, 0);
    f.m_YOffsets.assign(k, 0);
    int ok = 1;
    for (int32_t& v : f.m_Starts) ok &= GetI32(b, v);
    for (int16_t& v : f.m_XOffsets) ok &= GetI16(b, v);
    for (int16_t& v : f.m_YOffsets) ok &= GetI16(b, v);
    return AllInOrder({ok, GetU8(b, f.m_Refresh)});
}

int ReadAnimation(CBuffer& b, CDamageAnimation& a) {
    int16_t n = 0;
    if (!GetI16(b, n) || n < 0) return 0;
    // Each step takes at least its count and flag bytes; the closing value follows.
    if (Remaining(b) < static_cast<uint32_t>(n) * 2u + 2u) return 0;
    a.m_Frames.assign(static_cast<size_t>(n), CDamageFrame{});
    for (CDamageFrame& f : a.m_Frames)
        if (!ReadFrame(b, f)) return 0;
    return GetI16(b, a.m_Closing);
}

int ReadImage(CBuffer& b, CSpriteImage& im) {
    int ok = GetI16(b, im.m_Width);
    ok &= GetI16(b, im.m_Height);
    ok &= GetI16(b, im.m_XOffset);
    ok &= GetI16(b, im.m_YOffset);
    ok &= GetI16(b, im.m_AnchorWidth);
    ok &= GetI16(b, im.m_AnchorHeight);
    ok &= GetU32(b, im.m_Value);
    if (!ok || im.m_Width < 0 || im.m_Height < 0) return 0;
    uint32_t n = static_cast<uint32_t>(im.m_Width) * static_cast<uint32_t>(im.m_Height);
    if (Remaining(b) < n) return 0;
    im.m_pPixels.reset(new uint8_t[n ? n : 1]());
    return n == 0 || b.Read(im.m_pPixels.get(), n);
}

}  // namespace

int ReadDamageFile(CBuffer& b, std::vector<CDamageAnimation>& anims, std::vector<CSpriteImageList>& lists) {
    int32_t count = 0;
    if (!GetI32(b, count) || count < 0) return 0;
    // An animation takes at least its step count and closing value.
    if (Remaining(b) / 4u < static_cast<uint32_t>(count)) return 0;
    std::vector<CDamageAnimation> newAnims(static_cast<size_t>(count));
    for (CDamageAnimation& a : newAnims)
        if (!ReadAnimation(b, a)) return 0;
    uint8_t listCount = 0;
    if (!GetU8(b, listCount)) return 0;
    std::vector<CSpriteImageList> newLists(listCount);
    for (CSpriteImageList& l : newLists) {
        uint8_t m = 0;
        if (!GetU8(b, m)) return 0;
        // An image header is 16 bytes.
        if (Remaining(b) / 16u < m) return 0;
        l.m_Images.resize(m);
        for (CSpriteImage& im : l.m_Images)
            if (!ReadImage(b, im)) return 0;
    }
    anims = std::move(newAnims);
    lists = std::move(newLists);
    return 1;
}
