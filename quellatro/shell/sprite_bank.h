// The people sprite bank: people on the city map are put together at drawing time from up to
// 25 layered parts, each in several variants. The bank holds one people sprite file
// (graphics\PeopleSprites*.dat): the person looks, the look lists new people draw from, the
// animation table (per animation, facing and frame the parts of the picture), the part
// images with their pixels, the per-layer tables from variant to image, and the shadow image
// of graphics\shadow.spr. The pictures are freed while the management screens are up and read
// again when the map returns; looks, look lists and animations stay.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

class CBuffer;

/// Number of part layers of a person's picture.
inline constexpr int PERSON_LAYER_COUNT = 25;

/// One image: its size, its offsets from the reference point and its pixels (0 transparent).
/// Drawn for a reference point (x, y) its top-left corner is
/// (x + x offset - anchor width / 2, y + y offset - anchor height).
struct CSpriteImage {
    int16_t m_Width = 0;
    int16_t m_Height = 0;
    int16_t m_XOffset = 0;
    int16_t m_YOffset = 0;
    int16_t m_AnchorWidth = 0;   ///< 0: the width
    int16_t m_AnchorHeight = 0;
    std::unique_ptr<uint8_t[]> m_pPixels;  ///< width x height, rows top to bottom
    uint32_t m_Value = 0;                  ///< read and kept

    /// The anchor width the placement uses (the width when 0).
    int32_t GetAnchorWidth() const { return m_AnchorWidth ? m_AnchorWidth : m_Width; }
};

/// The parts of one frame: image numbers and the layer slot each stands in.
class CSpritePartList {
public:
    /// The count byte, the image numbers, the slots; arrays made only when the count changed.
    int Load(CBuffer& s);
    uint8_t GetCount() const { return m_Count; }

    uint8_t m_Count = 0;
    std::vector<int16_t> m_Images;
    std::vector<uint8_t> m_Slots;
};

/// The frames of one facing of an animation.
class CSpriteFrames {
public:
    virtual ~CSpriteFrames() = default;
    int Load(CBuffer& s);

    uint8_t m_FrameCount = 0;
    std::vector<CSpritePartList> m_Frames;
    std::vector<uint8_t> m_FrameBytes;  ///< one per frame (the walk's step length), kept
};

/// One animation: its facings (8 or 16).
class CSpriteAnimation {
public:
    virtual ~CSpriteAnimation() = default;
    int Load(CBuffer& s);

    uint8_t m_FacingCount = 0;
    std::vector<CSpriteFrames> m_Facings;
};

/// The animation table of a people sprite file, indexed by a person's animation number.
class CSpriteAnimationSet {
public:
    virtual ~CSpriteAnimationSet() = default;
    /// Reads exactly its own bytes (the part images follow it in the file); the AND of the reads.
    int Load(CBuffer& s);
    void Free();
    /// The parts of a person's picture; a facing or frame beyond its count counts as 0. Null
    /// when the animation does not exist or has no facing or frame at all.
    const CSpritePartList* GetFrame(int32_t animation, int32_t facing, int32_t frame) const;

    uint8_t m_AnimationCount = 0;
    std::vector<CSpriteAnimation> m_Animations;
};

/// A person's look: for each layer the variant of that layer's part, 0xFF for none.
class CPersonLook {
public:
    CPersonLook() = default;
    virtual ~CPersonLook() = default;

    uint8_t m_Layers[PERSON_LAYER_COUNT] = {};
};

/// The two lists of look numbers of one animation set from which new people draw their look
/// (the second for the police).
struct CLookList {
    int32_t m_FirstCount = 0;
    std::vector<int16_t> m_First;
    int32_t m_SecondCount = 0;
    std::vector<int16_t> m_Second;
};

class CSpriteBank {
public:
    CSpriteBank() = default;
    virtual ~CSpriteBank();
    CSpriteBank(const CSpriteBank&) = delete;
    CSpriteBank& operator=(const CSpriteBank&) = delete;

    /// Reads the looks, the look lists and the animation table; 1 when every read succeeded.
    int Load(const char* fileName);
    /// Reads the shadow image, then the whole file with the part images and layer tables.
    int LoadWithShadows(const char* fileName);
    /// Frees the part images, the layer tables and the shadow; looks, look lists and
    /// animations stay for the next LoadWithShadows.
    void Free();

    /// Image n of the parts, null when out of range or not loaded.
    const CSpriteImage* GetSprite(int32_t n) const;
    /// The image number of a layer's variant, -1 when the layer has no such variant.
    int32_t GetLayerSprite(int32_t layer, int32_t variant) const;
    /// The image of one part of a look: the layer table's entry for the look's variant of the
    /// part's slot, plus the part's image number. Null when the look leaves the slot out or
    /// any index is out of range.
    const CSpriteImage* GetPartImage(int32_t look, uint8_t slot, int16_t image) const;
    const CPersonLook* GetLook(int32_t n) const;
    const CSpriteImage* GetShadow() const { return m_pShadow.get(); }

    int32_t m_SpriteCount = 0;
    std::vector<CSpriteImage> m_Sprites;
    std::unique_ptr<CSpriteImage> m_pShadow;
    int16_t m_LookCount = 0;
    std::vector<CPersonLook> m_Looks;
    CSpriteAnimationSet m_Definition;
    struct Layer {
        std::vector<int32_t> m_Sprites;
        uint8_t m_Count = 0;
    };
    Layer m_Layers[PERSON_LAYER_COUNT];
    int16_t m_LookListCount = 0;
    std::vector<CLookList> m_LookLists;

private:
    int LoadShadow();
    // The five sections; `pictures` adds the part images and the layer tables.
    int ReadFile(const char* fileName, bool pictures);
    int ReadLooks(CBuffer& s);
    int ReadLookLists(CBuffer& s);
    int ReadSprites(CBuffer& s);
    int ReadLayers(CBuffer& s);
};
