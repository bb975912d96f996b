// Writer of graphics\VehicleAndStreetFurnitureSprites.dat (and its lower-memory twin ...2.dat):
// per graphic its picture tables by variant, facing and frame, its seats (a vehicle's doors)
// with their offsets and frames per facing, then the images.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace datakit::quellatro {

struct SpriteImageData {
    int16_t width = 0, height = 0, xOffset = 0, yOffset = 0, anchorWidth = 0, anchorHeight = 0;
    uint32_t value = 0;
    std::vector<uint8_t> pixels;  ///< width x height, 0 transparent
};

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

/// Graphics of the sprite sets the game names: street furniture and effects with their frame
/// counts, cars (9, 13, 14), trucks (8, 16..18), the tram (7), the train (15) and its carriage
/// (6), their detail graphics (34..36); every vehicle drawn by code for each of its facings,
/// cars and trucks with a door on either side, the tram with two on its right.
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
