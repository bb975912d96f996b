// Reading the definitions of the vehicle and street-furniture sprite set.
#include "mapview/vehicle_sprite_set.h"

#include <string>

#include "foundation/buffer.h"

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

/// A count byte, then that many image numbers.
int ReadImageList(CBuffer& s, std::vector<int16_t>& list) {
    uint8_t n = 0;
    if (!ReadLE(s, n)) return 0;
    list.assign(n, 0);
    int ok = 1;
    for (int16_t& v : list) ok &= ReadLE(s, v);
    return ok;
}

}  // namespace

int CSeatFacing::Load(CBuffer& s) {
    uint8_t x = 0, y = 0;
    int ok = ReadLE(s, x) & ReadLE(s, y) & ReadLE(s, m_FrameCount);
    m_XOffset = int8_t(x);
    m_YOffset = int8_t(y);
    if (!ok) return 0;
    m_Frames.resize(m_FrameCount);
    for (auto& f : m_Frames) ok &= ReadImageList(s, f);
    return ok;
}

int CVehicleSeat::Load(CBuffer& s) {
    if (!(ReadLE(s, m_Code) & ReadLE(s, m_FacingCount))) return 0;
    m_Facings.resize(m_FacingCount);
    int ok = 1;
    for (CSeatFacing& f : m_Facings) ok &= f.Load(s);
    return ok;
}

int CVehicleGraphic::Load(CBuffer& s) {
    if (!ReadLE(s, m_VariantCount)) return 0;
    int ok = 1;
    m_Variants.resize(m_VariantCount);
    for (auto& variant : m_Variants) {
        uint8_t facings = 0;
        if (!ReadLE(s, facings)) return 0;
        variant.resize(facings);
        for (CPictureFacing& f : variant) {
            uint8_t frames = 0;
            if (!ReadLE(s, frames)) return 0;
            f.m_Frames.resize(frames);
            f.m_FrameBytes.assign(frames, 0);
            for (uint8_t k = 0; k < frames; ++k) ok &= ReadImageList(s, f.m_Frames[k]) & ReadLE(s, f.m_FrameBytes[k]);
        }
    }
    if (!ReadLE(s, m_SeatCount)) return 0;
    m_Seats.resize(m_SeatCount);
    for (CVehicleSeat& seat : m_Seats) ok &= seat.Load(s);
    return ok;
}

int CVehicleSpriteSet::ReadDefinitions(CBuffer& s) {
    int ok = ReadLE(s, m_ImageCount) & ReadLE(s, m_GraphicCount);
    if (!ok) return 0;
    m_Graphics.resize(m_GraphicCount);
    for (CVehicleGraphic& g : m_Graphics) ok &= g.Load(s);
    return ok;
}

int CVehicleSpriteSet::LoadDefinitions(const char* fileName) {
    CBuffer file;
    std::string name = fileName ? fileName : "";
    // A file that cannot be loaded leaves the set as it was.
    if (!file.LoadFile(name.data())) return 0;
    file.Seek(0);
    return ReadDefinitions(file);
}

void CVehicleSpriteSet::Free() {
    m_ImageCount = 0;
    m_GraphicCount = 0;
    m_Graphics.clear();
}

const CVehicleGraphic* CVehicleSpriteSet::GetGraphic(int graphic) const {
    return graphic >= 0 && graphic < int(m_Graphics.size()) ? &m_Graphics[size_t(graphic)] : nullptr;
}

int CVehicleSpriteSet::GetVariantCount(int graphic) const {
    const CVehicleGraphic* g = GetGraphic(graphic);
    return g ? g->m_VariantCount : 0;
}

int CVehicleSpriteSet::GetFrameCount(int graphic, int variant, int facing) const {
    const CVehicleGraphic* g = GetGraphic(graphic);
    if (!g || variant < 0 || variant >= int(g->m_Variants.size())) return 0;
    const auto& facings = g->m_Variants[size_t(variant)];
    if (facing < 0 || facing >= int(facings.size())) return 0;
    return int(facings[size_t(facing)].m_Frames.size());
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
