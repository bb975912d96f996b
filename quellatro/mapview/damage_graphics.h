// The damage animations of the map graphics, read from graphics\Damage.dat: the scripted
// sequences that a tile-effect source steps through, and the sprite lists whose pictures the
// tile effects show (an effect's animation set is the index of its sprite list, its frame the
// image in that list, so a list's count is the effect's frame count).
#pragma once

#include <cstdint>
#include <vector>

#include "shell/sprite_bank.h"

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

/// The pictures of one damage animation set, in the people sprite bank's image form.
struct CSpriteImageList {
    std::vector<CSpriteImage> m_Images;

    int GetCount() const { return static_cast<int>(m_Images.size()); }
};

/// Reads the whole damage file from a stream into the two arrays; 0 when a count does not fit
/// the bytes that follow or a read fails (the arrays are then left as they are).
int ReadDamageFile(CBuffer& b, std::vector<CDamageAnimation>& anims, std::vector<CSpriteImageList>& lists);
