// Writer of the people sprite files (graphics\PeopleSprites.dat .. PeopleSprites4.dat) and of
// the people's shadow (graphics\shadow.spr), with the default sets drawn by code: shaded
// figures put together from leg, body, head, hat and weapon parts in every facing and frame.
//
// File layout, little-endian, no padding: looks (int16 count, 25 bytes each); look lists
// (int16 count; each an int32 count and that many int16 values, twice); animation table
// (uint8 animations; per animation uint8 facings; per facing uint8 frames; per frame uint8
// part count n, n int16 image numbers, n uint8 slots, one frame byte); images (int32 count;
// each width, height, x offset, y offset, anchor width, anchor height as int16, a 32-bit
// value, then width x height pixels); 25 layer tables (uint8 count, that many int32 image
// numbers).
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "datakit/quellatro/sprite_file.h"

namespace datakit::quellatro {

inline constexpr int kPeopleLayers = 25;

/// Slots (layers) the default sets use; the others have empty tables.
enum PeopleSlot : uint8_t { kSlotLegs = 0, kSlotBody = 1, kSlotHead = 2, kSlotHat = 3, kSlotWeapon = 4 };

struct PeoplePartList {
    std::vector<int16_t> images;
    std::vector<uint8_t> slots;  ///< same length as images
};

struct PeopleFrame {
    PeoplePartList parts;
    uint8_t frameByte = 0;  ///< the walk's step length in sub-units
};

struct PeopleAnimation {
    std::vector<std::vector<PeopleFrame>> facings;  ///< facing, then frame
};

struct PeopleImage {
    int16_t width = 0;
    int16_t height = 0;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t anchorWidth = 0;
    int16_t anchorHeight = 0;
    uint32_t value = 0;
    std::vector<uint8_t> pixels;  ///< width x height, 0 transparent
};

struct PeopleLookList {
    std::vector<int16_t> first;
    std::vector<int16_t> second;  ///< the police's looks
};

struct PeopleSpriteFile {
    std::vector<std::array<uint8_t, kPeopleLayers>> looks;  ///< variant per layer, 0xFF none
    std::vector<PeopleLookList> lookLists;
    std::vector<PeopleAnimation> animations;
    std::vector<PeopleImage> images;
    std::array<std::vector<int32_t>, kPeopleLayers> layers;  ///< variant -> first image
};

/// Where the sections start in the built file (for fixtures that damage one).
struct PeopleSpriteOffsets {
    size_t looks = 0, lookLists = 0, animations = 0, images = 0, layers = 0;
};

std::vector<uint8_t> buildPeopleSpriteFile(const PeopleSpriteFile& file, PeopleSpriteOffsets* offsets = nullptr);
bool writePeopleSpriteFile(const std::filesystem::path& path, const PeopleSpriteFile& file);

/// The four default sets: full or reduced (for machines of 24 MB or less), and the German
/// versions (no blood under the fallen).
enum class PeopleSet { Full, FullGerman, Small, SmallGerman };

/// Animations 0..39 (every number graphics\actions.txt can name): family = number % 4:
/// 0 standing (8 facings, 1 frame), 1 walking (8 facings; running when number % 8 == 5),
/// 2 shooting (16 facings, 2 frames), 3 falling (8 facings, 3 frames).
inline constexpr int kPeopleAnimations = 40;

PeopleSpriteFile defaultPeopleSprites(PeopleSet set);
/// The shadow, entry 0 of graphics\shadow.spr: a dark ellipse centred on the feet.
SprSprite peopleShadowSprite();
/// Writes the four people sprite files and the shadow under installDir.
bool writePeopleSprites(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
