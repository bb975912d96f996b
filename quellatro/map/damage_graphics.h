// The damage animations of the map graphics, read from graphics\Damage.dat: the scripted
// sequences that a tile-effect source steps through, and the sprite lists whose pictures the
// tile effects show (an effect's animation set is the index of its sprite list, its frame the
// image in that list, so a list's count is the effect's frame count).
#pragma once

#include <cstdint>
#include <vector>

class CBuffer;

/// One step of an effect sequence: the effects it spawns and whether the building's damage
/// look is refreshed first.
struct CDamageFrame {
    /// Packed start words: animation set in the low 16 bits, animation in the third byte,
    /// frame in the fourth.
    std::vector<int32_t> m_Starts;
    std::vector<int16_t> m_XOffsets;
    std::vector<int16_t> m_YOffsets;
    uint8_t m_Refresh = 0;

    int GetCount() const { return static_cast<int>(m_Starts.size()); }
};

/// An effect sequence: its steps in order and the closing value (kept, not read).
struct CDamageAnimation {
    std::vector<CDamageFrame> m_Frames;
    int16_t m_Closing = 0;

    int GetFrameCount() const { return static_cast<int>(m_Frames.size()); }
};

/// The pictures of one damage animation set.
struct CSpriteImageList {
    /// One picture: drawn for a reference point (x, y) with its top-left corner at
    /// (x + x offset - anchor width / 2, y + y offset - anchor height); pixels row after row,
    /// 0 transparent.
    struct Image {
        int16_t m_Width = 0;
        int16_t m_Height = 0;
        int16_t m_XOffset = 0;
        int16_t m_YOffset = 0;
        int16_t m_AnchorWidth = 0;  ///< 0: use the width
        int16_t m_AnchorHeight = 0;
        uint32_t m_Value = 0;       ///< kept, not read
        std::vector<uint8_t> m_Pixels;
    };
    std::vector<Image> m_Images;

    int GetCount() const { return static_cast<int>(m_Images.size()); }
};

/// Reads the whole damage file from a stream into the two arrays; 0 when a count does not fit
/// the bytes that follow or a read fails (the arrays are then left as they are).
int ReadDamageFile(CBuffer& b, std::vector<CDamageAnimation>& anims, std::vector<CSpriteImageList>& lists);
