#include "shell/sprite_bank.h"

#include <cstdint>
#include <string>
#include <utility>

#include "foundation/buffer.h"
#include "foundation/in_order.h"

namespace {

constexpr const char* kShadowFile = "graphics\\shadow.spr";

int ReadU8(CBuffer& s, uint8_t& v) { return s.Read(&v, 1); }
int ReadI16(CBuffer& s, int16_t& v) {
    uint8_t b[2];
    if (!s.Read(b, 2)) return 0;
    v = static_cast<int16_t>(b[0] | (b[1] << 8));
    return 1;
}
int ReadU32(CBuffer& s, uint32_t& v) {
    uint8_t b[4];
    if (!s.Read(b, 4)) return 0;
    v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return 1;
}
int ReadI32(CBuffer& s, int32_t& v) {
    uint32_t u;
    if (!ReadU32(s, u)) return 0;
    v = static_cast<int32_t>(u);
    return 1;
}

// An array is rewritten in place when it already has the count read; any other count gets a
// new array, so that a file whose counts changed never writes past the old one.
template <class T>
void Fit(std::vector<T>& v, size_t n) {
    if (v.size() != n) std::vector<T>(n).swap(v);
}

template <class T>
void Release(std::vector<T>& v) {
    std::vector<T>().swap(v);
}

// Walks a people sprite file's layout over the raw bytes with every count and size checked
// against what is left, so that a damaged file is refused before anything of the bank is
// touched.
class LayoutCheck {
public:
    LayoutCheck(const uint8_t* data, uint32_t size) : m_Data(data), m_Left(size) {}

    bool Sections(bool pictures) {
        return Looks() && LookLists() && Animations() && (!pictures || (Sprites() && Layers()));
    }

private:
    bool Skip(uint64_t n) {
        if (n > m_Left) return false;
        m_Data += n;
        m_Left -= static_cast<uint32_t>(n);
        return true;
    }
    bool U8(uint8_t& v) {
        if (m_Left < 1) return false;
        v = m_Data[0];
        return Skip(1);
    }
    bool I16(int16_t& v) {
        if (m_Left < 2) return false;
        v = static_cast<int16_t>(m_Data[0] | (m_Data[1] << 8));
        return Skip(2);
    }
    bool I32(int32_t& v) {
        if (m_Left < 4) return false;
        v = static_cast<int32_t>(uint32_t(m_Data[0]) | (uint32_t(m_Data[1]) << 8) | (uint32_t(m_Data[2]) << 16) |
                                 (uint32_t(m_Data[3]) << 24));
        return Skip(4);
    }
    bool Looks() {
        int16_t a;
        return I16(a) && a >= 0 && Skip(uint64_t(a) * PERSON_LAYER_COUNT);
    }
    bool LookLists() {
        int16_t b;
        if (!I16(b) || b < 0) return false;
        for (int i = 0; i < b; ++i)
            for (int list = 0; list < 2; ++list) {
                int32_t n;
                if (!I32(n) || n < 0 || !Skip(uint64_t(n) * 2)) return false;
            }
        return true;
    }
    bool Animations() {
        uint8_t animations, facings, frames, parts;
        if (!U8(animations)) return false;
        for (int a = 0; a < animations; ++a) {
            if (!U8(facings)) return false;
            for (int f = 0; f < facings; ++f) {
                if (!U8(frames)) return false;
                for (int k = 0; k < frames; ++k)
                    if (!U8(parts) || !Skip(uint64_t(parts) * 3 + 1)) return false;
            }
        }
        return true;
    }
    bool Sprites() {
        int32_t count;
        if (!I32(count) || count < 0) return false;
        for (int32_t i = 0; i < count; ++i) {
            int16_t width, height;
            if (!I16(width) || !I16(height) || width < 0 || height < 0) return false;
            if (!Skip(4 * 2 + 4) || !Skip(uint64_t(width) * uint64_t(height))) return false;
        }
        return true;
    }
    bool Layers() {
        for (int layer = 0; layer < PERSON_LAYER_COUNT; ++layer) {
            uint8_t c;
            if (!U8(c) || !Skip(uint64_t(c) * 4)) return false;
        }
        return true;
    }

    const uint8_t* m_Data;
    uint32_t m_Left;
};

// Loads a whole file into the stream by its DOS name; 0 when it cannot be read.
int LoadStream(CBuffer& stream, const char* fileName) {
    std::string name(fileName ? fileName : "");
    name.push_back('\0');
    return stream.LoadFile(name.data());
}

}  // namespace

int CSpritePartList::Load(CBuffer& s) {
    int ok = ReadU8(s, m_Count);
    Fit(m_Images, m_Count);
    Fit(m_Slots, m_Count);
    for (auto& image : m_Images) ok &= ReadI16(s, image);
    for (auto& slot : m_Slots) ok &= ReadU8(s, slot);
    return ok;
}

int CSpriteFrames::Load(CBuffer& s) {
    int ok = ReadU8(s, m_FrameCount);
    Fit(m_Frames, m_FrameCount);
    Fit(m_FrameBytes, m_FrameCount);
    // Each frame's parts are followed by its byte.
    for (size_t k = 0; k < m_Frames.size(); ++k) ok &= AllInOrder({m_Frames[k].Load(s), ReadU8(s, m_FrameBytes[k])});
    return ok;
}

int CSpriteAnimation::Load(CBuffer& s) {
    int ok = ReadU8(s, m_FacingCount);
    Fit(m_Facings, m_FacingCount);
    for (auto& facing : m_Facings) ok &= facing.Load(s);
    return ok;
}

int CSpriteAnimationSet::Load(CBuffer& s) {
    int ok = ReadU8(s, m_AnimationCount);
    Fit(m_Animations, m_AnimationCount);
    for (auto& animation : m_Animations) ok &= animation.Load(s);
    return ok;
}

void CSpriteAnimationSet::Free() {
    Release(m_Animations);
    m_AnimationCount = 0;
}

const CSpritePartList* CSpriteAnimationSet::GetFrame(int32_t animation, int32_t facing, int32_t frame) const {
    if (animation < 0 || static_cast<size_t>(animation) >= m_Animations.size()) return nullptr;
    const CSpriteAnimation& a = m_Animations[static_cast<size_t>(animation)];
    if (a.m_Facings.empty()) return nullptr;
    if (facing < 0 || static_cast<size_t>(facing) >= a.m_Facings.size()) facing = 0;
    const CSpriteFrames& f = a.m_Facings[static_cast<size_t>(facing)];
    if (f.m_Frames.empty()) return nullptr;
    if (frame < 0 || static_cast<size_t>(frame) >= f.m_Frames.size()) frame = 0;
    return &f.m_Frames[static_cast<size_t>(frame)];
}

CSpriteBank::~CSpriteBank() {
    Free();
    Release(m_Looks);
    m_LookCount = 0;
    Release(m_LookLists);
    m_LookListCount = 0;
    m_Definition.Free();
}

int CSpriteBank::Load(const char* fileName) { return ReadFile(fileName, false); }

int CSpriteBank::LoadWithShadows(const char* fileName) {
    const int shadow = LoadShadow();
    return AllInOrder({ReadFile(fileName, true), shadow});
}

void CSpriteBank::Free() {
    for (Layer& layer : m_Layers) {
        Release(layer.m_Sprites);
        layer.m_Count = 0;
    }
    Release(m_Sprites);
    m_SpriteCount = 0;
    m_pShadow.reset();
}

int CSpriteBank::LoadShadow() {
    CBuffer stream;
    if (!LoadStream(stream, kShadowFile)) return 0;
    int32_t count;
    auto image = std::make_unique<CSpriteImage>();
    int ok = ReadI32(stream, count);
    ok &= AllInOrder({ReadI16(stream, image->m_Width), ReadI16(stream, image->m_Height),
                      ReadI16(stream, image->m_XOffset), ReadI16(stream, image->m_YOffset),
                      ReadI16(stream, image->m_AnchorWidth), ReadI16(stream, image->m_AnchorHeight),
                      ReadU32(stream, image->m_Value)});
    // The entry's pixel offset must lead to a whole picture inside the file.
    const uint64_t bytes = uint64_t(image->m_Width < 0 ? 0 : image->m_Width) * (image->m_Height < 0 ? 0 : image->m_Height);
    if (!ok || image->m_Width < 0 || image->m_Height < 0 || image->m_Value > stream.GetSize() ||
        bytes > stream.GetSize() - image->m_Value)
        return 0;
    image->m_pPixels = std::make_unique<uint8_t[]>(bytes ? bytes : 1);
    stream.Seek(image->m_Value);
    if (!stream.Read(image->m_pPixels.get(), static_cast<uint32_t>(bytes))) return 0;
    m_pShadow = std::move(image);
    return 1;
}

int CSpriteBank::ReadFile(const char* fileName, bool pictures) {
    CBuffer stream;
    if (!LoadStream(stream, fileName)) return 0;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    stream.GetData(&data, &size);
    // A damaged file is refused whole: the bank keeps what it had.
    if (!LayoutCheck(data, size).Sections(pictures)) return 0;
    stream.Seek(0);
    int ok = AllInOrder({ReadLooks(stream), ReadLookLists(stream), m_Definition.Load(stream)});
    if (pictures) ok &= AllInOrder({ReadSprites(stream), ReadLayers(stream)});
    return ok;
}

int CSpriteBank::ReadLooks(CBuffer& s) {
    int16_t count;
    if (!ReadI16(s, count) || count < 0) return 0;
    m_LookCount = count;
    Fit(m_Looks, static_cast<size_t>(count));
    int ok = 1;
    for (CPersonLook& look : m_Looks)
        for (uint8_t& layer : look.m_Layers) ok &= ReadU8(s, layer);
    return ok;
}

int CSpriteBank::ReadLookLists(CBuffer& s) {
    int16_t count;
    if (!ReadI16(s, count) || count < 0) return 0;
    m_LookListCount = count;
    Fit(m_LookLists, static_cast<size_t>(count));
    int ok = 1;
    for (CLookList& list : m_LookLists) {
        for (auto [n, values] : {std::pair{&list.m_FirstCount, &list.m_First}, {&list.m_SecondCount, &list.m_Second}}) {
            if (!ReadI32(s, *n) || *n < 0) return 0;
            Fit(*values, static_cast<size_t>(*n));
            for (int16_t& v : *values) ok &= ReadI16(s, v);
        }
    }
    return ok;
}

int CSpriteBank::ReadSprites(CBuffer& s) {
    int32_t count;
    if (!ReadI32(s, count) || count < 0) return 0;
    m_SpriteCount = count;
    Fit(m_Sprites, static_cast<size_t>(count));
    int ok = 1;
    for (CSpriteImage& image : m_Sprites) {
        const int64_t before = int64_t(image.m_Width) * image.m_Height;
        ok &= AllInOrder({ReadI16(s, image.m_Width), ReadI16(s, image.m_Height), ReadI16(s, image.m_XOffset),
                          ReadI16(s, image.m_YOffset), ReadI16(s, image.m_AnchorWidth),
                          ReadI16(s, image.m_AnchorHeight), ReadU32(s, image.m_Value)});
        if (image.m_Width < 0 || image.m_Height < 0) return 0;
        const int64_t bytes = int64_t(image.m_Width) * image.m_Height;
        // A block of another size is made anew rather than written past.
        if (!image.m_pPixels || before != bytes) image.m_pPixels = std::make_unique<uint8_t[]>(bytes ? bytes : 1);
        ok &= s.Read(image.m_pPixels.get(), static_cast<uint32_t>(bytes));
    }
    return ok;
}

int CSpriteBank::ReadLayers(CBuffer& s) {
    int ok = 1;
    for (Layer& layer : m_Layers) {
        ok &= ReadU8(s, layer.m_Count);
        Fit(layer.m_Sprites, layer.m_Count);
        for (int32_t& n : layer.m_Sprites) ok &= ReadI32(s, n);
    }
    return ok;
}

const CSpriteImage* CSpriteBank::GetSprite(int32_t n) const {
    if (n < 0 || static_cast<size_t>(n) >= m_Sprites.size()) return nullptr;
    return &m_Sprites[static_cast<size_t>(n)];
}

int32_t CSpriteBank::GetLayerSprite(int32_t layer, int32_t variant) const {
    if (layer < 0 || layer >= PERSON_LAYER_COUNT) return -1;
    const Layer& l = m_Layers[layer];
    if (variant < 0 || static_cast<size_t>(variant) >= l.m_Sprites.size()) return -1;
    return l.m_Sprites[static_cast<size_t>(variant)];
}

const CPersonLook* CSpriteBank::GetLook(int32_t n) const {
    if (n < 0 || static_cast<size_t>(n) >= m_Looks.size()) return nullptr;
    return &m_Looks[static_cast<size_t>(n)];
}

const CSpriteImage* CSpriteBank::GetPartImage(int32_t look, uint8_t slot, int16_t image) const {
    const CPersonLook* l = GetLook(look);
    if (!l || slot >= PERSON_LAYER_COUNT || l->m_Layers[slot] == 0xFF) return nullptr;
    const int32_t base = GetLayerSprite(slot, l->m_Layers[slot]);
    const int64_t n = int64_t(base) + image;
    if (base < 0 || n < 0 || n > INT32_MAX) return nullptr;
    return GetSprite(static_cast<int32_t>(n));
}
