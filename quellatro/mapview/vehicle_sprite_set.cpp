// Reading the definitions of the vehicle and street-furniture sprite set.
#include "mapview/vehicle_sprite_set.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "foundation/buffer.h"
#include "foundation/in_order.h"

namespace {

template <class T>
int ReadLE(CBuffer& s, T& v) {
    uint8_t b[sizeof(T)];
    if (!s.Read(b, sizeof(T))) return 0;
    uint64_t u = 0;
    for (size_t i = 0; i < sizeof(T); ++i) u |= uint64_t(b[i]) << (8 * i);
    v = static_cast<T>(u);
    return 1;
}

/// A graphic read afresh takes the place of the one there was only when it was read whole: a
/// damaged file keeps what the set held.
int ReadGraphic(CBuffer& s, CVehicleGraphic& g) {
    CVehicleGraphic read;
    if (!read.Load(s)) return 0;
    g = std::move(read);
    return 1;
}

}  // namespace

int CSeatFacing::Load(CBuffer& s) {
    uint8_t x = 0, y = 0, frames = 0;
    int ok = ReadLE(s, x) && ReadLE(s, y) && ReadLE(s, frames);
    if (!ok) return 0;
    m_XOffset = int8_t(x);
    m_YOffset = int8_t(y);
    m_FrameCount = frames;
    m_Frames = std::vector<CCountedShorts>(m_FrameCount);
    for (CCountedShorts& f : m_Frames)
        if (!f.Load(s)) return 0;
    return ok;
}

int CVehicleSeat::Load(CBuffer& s) {
    if (!AllInOrder({ReadLE(s, m_Code), ReadLE(s, m_FacingCount)})) return 0;
    m_Facings.resize(m_FacingCount);
    int ok = 1;
    for (CSeatFacing& f : m_Facings)
        if (!f.Load(s)) return 0;
    return ok;
}

int CVehicleGraphic::Load(CBuffer& s) {
    if (!ReadLE(s, m_VariantCount)) return 0;
    // Past a short table the stream is spent.
    m_Variants = std::vector<CCountedTableList>(m_VariantCount);
    for (CCountedTableList& variant : m_Variants)
        if (!variant.Load(s)) return 0;
    if (!ReadLE(s, m_SeatCount)) return 0;
    m_Seats.resize(m_SeatCount);
    for (CVehicleSeat& seat : m_Seats)
        if (!seat.Load(s)) return 0;
    return 1;
}

int CVehicleSpriteSet::ReadDefinitions(CBuffer& s) {
    int ok = AllInOrder({ReadLE(s, m_ImageCount), ReadLE(s, m_GraphicCount)});
    if (!ok) return 0;
    m_Graphics.resize(m_GraphicCount);
    // Past a record that failed the stream is spent: what follows would be read out of step.
    for (CVehicleGraphic& g : m_Graphics)
        if (!ReadGraphic(s, g)) return 0;
    return ok;
}

int CVehicleSpriteSet::LoadDefinitions(const char* fileName) {
    CBuffer file;
    // A file that cannot be loaded leaves the set as it was.
    if (!LoadFileNamed(file, fileName)) return 0;
    return ReadDefinitions(file);
}

int CVehicleSpriteSet::Load(const char* fileName) {
    CBuffer file;
    if (!LoadFileNamed(file, fileName)) return 0;
    uint8_t graphics = 0;
    int ok = AllInOrder({ReadLE(file, m_ImageCount), ReadLE(file, graphics)});
    if (!ok) return 0;
    // The graphics of the first load are read again in place; a set loaded here for the first
    // time takes the file's count.
    if (m_Graphics.empty()) {
        m_GraphicCount = graphics;
        m_Graphics.resize(m_GraphicCount);
    }
    for (CVehicleGraphic& g : m_Graphics)
        if (!ReadGraphic(file, g)) return 0;
    return AllInOrder({ok, LoadImages(file)});
}

int CVehicleSpriteSet::LoadImages(CBuffer& s) {
    // An image takes at least its 16-byte header: a count the rest of the file cannot hold is
    // refused before anything is sized by it.
    const uint32_t left = s.GetSize() - s.GetPosition();
    if (m_ImageCount < 0 || uint32_t(m_ImageCount) > left / 16) return 0;
    if (m_Images.size() != size_t(m_ImageCount))
        std::vector<CSpriteImage>(size_t(m_ImageCount)).swap(m_Images);
    int ok = 1;
    std::vector<uint8_t> pixels;
    for (CSpriteImage& im : m_Images) {
        int16_t v[6];
        uint32_t value = 0;
        for (int16_t& f : v) ok &= ReadLE(s, f);
        ok &= ReadLE(s, value);
        if (!ok) return 0;
        const size_t before =
            size_t(im.m_Width < 0 ? 0 : im.m_Width) * size_t(im.m_Height < 0 ? 0 : im.m_Height);
        im.m_Width = v[0], im.m_Height = v[1], im.m_XOffset = v[2], im.m_YOffset = v[3];
        im.m_AnchorWidth = v[4], im.m_AnchorHeight = v[5];
        im.m_Value = value;
        if (im.m_Width < 0 || im.m_Height < 0) return 0;
        const size_t n = size_t(im.m_Width) * size_t(im.m_Height);
        if (n == 0) {
            im.m_pPixels.reset();
            continue;
        }
        pixels.resize(n);
        if (!s.Read(pixels.data(), uint32_t(n))) {
            // The size read no longer fits the old block: the image keeps no pixels.
            if (before != n) im.m_pPixels.reset();
            return 0;
        }
        // A block of another size is made anew rather than written past.
        if (!im.m_pPixels || before != n) im.m_pPixels = std::make_unique<uint8_t[]>(n);
        std::copy(pixels.begin(), pixels.end(), im.m_pPixels.get());
    }
    return ok;
}

int CVehicleSpriteSet::FreeImages() {
    std::vector<CSpriteImage>().swap(m_Images);
    m_ImageCount = 0;
    return 1;
}

void CVehicleSpriteSet::Free() {
    FreeImages();
    m_GraphicCount = 0;
    m_Graphics.clear();
}

const CSpriteImage* CVehicleSpriteSet::GetImage(int n) const {
    return n >= 0 && n < int(m_Images.size()) ? &m_Images[size_t(n)] : nullptr;
}

const CVehicleGraphic* CVehicleSpriteSet::GetGraphic(int graphic) const {
    return graphic >= 0 && graphic < int(m_Graphics.size()) ? &m_Graphics[size_t(graphic)] : nullptr;
}

int CVehicleSpriteSet::GetVariantCount(int graphic) const {
    const CVehicleGraphic* g = GetGraphic(graphic);
    return g ? g->m_VariantCount : 0;
}

namespace {

const CCountedTable* Facing(const CVehicleGraphic* g, int variant, int facing) {
    if (!g || variant < 0 || variant >= int(g->m_Variants.size())) return nullptr;
    const CCountedTableList& facings = g->m_Variants[size_t(variant)];
    return facing >= 0 && facing < facings.m_Count ? &facings.m_pTables[facing] : nullptr;
}

}  // namespace

int CVehicleSpriteSet::GetFrameCount(int graphic, int variant, int facing) const {
    const CCountedTable* f = Facing(GetGraphic(graphic), variant, facing);
    return f ? f->m_Count : 0;
}

const CCountedShorts* CVehicleSpriteSet::GetFrame(int graphic, int variant, int facing, int frame) const {
    const CCountedTable* f = Facing(GetGraphic(graphic), variant, facing);
    return f && frame >= 0 && frame < f->m_Count ? &f->m_pEntries[frame] : nullptr;
}

int CVehicleSpriteSet::GetSeatCount(int graphic) const {
    const CVehicleGraphic* g = GetGraphic(graphic);
    return g ? g->m_SeatCount : 0;
}

const CSeatFacing* CVehicleSpriteSet::GetSeatFacing(int graphic, int seat, int facing) const {
    const CVehicleGraphic* g = GetGraphic(graphic);
    if (!g || seat < 0 || seat >= int(g->m_Seats.size())) return nullptr;
    const CVehicleSeat& s = g->m_Seats[size_t(seat)];
    if (s.m_Facings.empty()) return nullptr;
    if (facing < 0 || facing >= int(s.m_Facings.size())) facing = 0;
    return &s.m_Facings[size_t(facing)];
}
