// Writer of graphics\VehicleAndStreetFurnitureSprites.dat (and its lower-memory twin ...2.dat):
// per graphic its picture tables by variant, facing and frame, its seats (a vehicle's doors)
// with their offsets and frames per facing, then the images.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "datakit/quellatro/sprite_image.h"

namespace datakit::quellatro {

struct PictureFrameData {
    std::vector<int16_t> images;  ///< drawn from the last to the first
    uint8_t frameByte = 0;
};

struct SeatFacingData {
    int8_t dx = 0, dy = 0;  ///< offset from the vehicle's position in sub-units
    std::vector<std::vector<int16_t>> frames;
};

struct SeatData {
    uint8_t code = 0;
    std::vector<SeatFacingData> facings;
};

struct VehicleGraphicData {
    std::vector<std::vector<std::vector<PictureFrameData>>> variants;  ///< variant, facing, frame
    std::vector<SeatData> seats;
};

struct VehicleSpritesData {
    std::vector<VehicleGraphicData> graphics;
    std::vector<SpriteImageData> images;
};

/// Graphics 0..40 of the sprite sets the game names, each frame with a picture drawn by code:
/// street furniture, trees, fences, debris, effects and shot impacts with their frame counts,
/// the markers over people (33: gangs 0..3, F.B.I. 4, no gang 5, counters 6..9 of six frames,
/// assigned 10, waiting 11, passengers 12..15), park decorations (38..40), cars (9, 13, 14),
/// trucks (8, 16..18), the tram (7), the train (15) and its carriage (6), their detail graphics
/// (34..36); every vehicle for each of its facings, variant 1 its shadow, cars and trucks with
/// a door on either side, the tram with two on its right.
VehicleSpritesData defaultVehicleSprites();
/// A graphic of `variants` x `facings` pictures of `frames` frames each, without images.
VehicleGraphicData plainGraphic(int variants, int facings, int frames);
/// A seat whose offset turns with the vehicle: `side` sub-units to the right (negative: left) and
/// `along` ahead of its position, at each of `facings` headings.
SeatData turningSeat(int facings, int side, int along, int frames);
std::vector<uint8_t> vehicleSpritesBytes(const VehicleSpritesData& data);
/// Writes both file names under DIR/graphics.
bool writeVehicleSprites(const std::filesystem::path& installDir, const VehicleSpritesData& data);

}  // namespace datakit::quellatro
