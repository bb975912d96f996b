// The map art of the default set, drawn by code in the game palette: the location pieces of
// the full-scale map (street and ground diamonds, the ground floors, storeys, upper pieces and
// roofs of the city's building styles, their turned and damaged pictures, overlays, cut pieces
// and the railway's pieces) cut into 32 x 32 location tiles, the overview map's block tiles
// and eco overlays, the border tiles of the overview and small maps, the roof tiles of the
// city view's top-down mode and the small map's sprite files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "datakit/quellatro/locations.h"

namespace datakit::quellatro {

/// Location types of each tile kind 0..13 in the default set (the kind's type base is the sum
/// of the counts before it).
inline constexpr int kMapArtVariants[14] = {96, 4, 4, 160, 4, 4, 2, 8, 16, 8, 4, 40, 2, 2};

/// One record of locations.tyl: 1024 pixels, 32 x 32, row after row.
using LocationTilePixels = std::vector<uint8_t>;

struct MapArtData {
    LocationsData locations;
    std::vector<LocationTilePixels> locationTiles;
    std::vector<std::vector<uint8_t>> mapTiles;        ///< 71 of 32 x 32, one per map cell type
    std::vector<std::vector<uint8_t>> ecoTiles;        ///< 71 of 32 x 32; all 0 where a type has none
    std::vector<std::vector<uint8_t>> lowBorders;      ///< 8 of 32 x 32
    std::vector<std::vector<uint8_t>> medBorders;      ///< 13 of 20 x 20
    std::vector<std::vector<uint8_t>> roofsA, roofsB;  ///< 20 x 20 each, one pair per roof record
};

/// The default map art (built once, then shared).
const MapArtData& defaultMapArt();

/// locations.tyl: each tile with its kind (4 opaque, 1 with transparent pixels) and the true
/// opaque counts of its halves.
std::vector<uint8_t> locationTilesBytes(const std::vector<LocationTilePixels>& tiles);
/// A tile file: `header` zero bytes, then the tiles.
std::vector<uint8_t> tileSetBytes(const std::vector<std::vector<uint8_t>>& tiles, size_t header);
/// mediumroofs.tyl: image A and image B of each record.
std::vector<uint8_t> roofTilesBytes(const std::vector<std::vector<uint8_t>>& a,
                                    const std::vector<std::vector<uint8_t>>& b);

/// Writes locations.dat, locations.tyl, mediumroofs.tyl, maptiles.tyl, EcoOverlay.tyl,
/// lowborders.tyl and medborders.tyl under DIR/graphics/Map Graphics.
bool writeMapArt(const std::filesystem::path& installDir, const MapArtData& art);
/// Writes graphics\dots.spr (frames 0..22) and graphics\MEDMAP_VEHICLES.spr (frames 0..118).
bool writeSmallMapSprites(const std::filesystem::path& installDir);

}  // namespace datakit::quellatro
