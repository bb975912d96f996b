// Writer of graphics\Damage.dat: the effect sequences that tile-effect sources step through
// and the sprite lists (flames, smoke, dust, debris) that the tile effects show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "datakit/quellatro/sprite_image.h"

namespace datakit::quellatro {

/// One step of a sequence: k spawned effects and the refresh flag.
struct DamageStepData {
    std::vector<int32_t> starts;  ///< packed: set low 16 bits, animation third byte, frame fourth
    std::vector<int16_t> xs, ys;  ///< as many as starts
    uint8_t refresh = 0;
};

struct DamageSequenceData {
    std::vector<DamageStepData> steps;
    int16_t closing = 0;
};

using DamageImageData = SpriteImageData;

struct DamageData {
    std::vector<DamageSequenceData> sequences;
    std::vector<std::vector<DamageImageData>> spriteLists;  ///< index = an effect's animation set
};

/// Sprite lists of the default set.
enum DamageSet : int { kDamageFlame = 0, kDamageSmallFlame = 1, kDamageSmoke = 2, kDamageDust = 3, kDamageDebris = 4 };

/// A start word: animation set, animation and first frame packed as the file holds them.
int32_t packEffectStart(int set, int anim, int frame);
/// Sequence 0 burns a building (flames and smoke), sequence 1 shows a destroyed one's dust and
/// debris on its neighbours; five sprite lists drawn by code.
DamageData defaultDamage();
std::vector<uint8_t> damageBytes(const DamageData& data);
/// Writes DIR/graphics/Damage.dat.
bool writeDamage(const std::filesystem::path& installDir, const DamageData& data);

}  // namespace datakit::quellatro
