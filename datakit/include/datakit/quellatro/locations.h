// Writer of graphics\Map Graphics\locations.dat: type bases, location pieces (four staggered
// grids each), location types, building styles, neighbour tables, special and cut pieces.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "datakit/bytes.h"

namespace datakit::quellatro {

/// A staggered grid as stored: row count, row length, then the cells row by row (even rows
/// hold one cell fewer). The header is written as given, so a fixture may lie about it.
struct StaggeredGridData {
    int32_t rows = 0;
    int32_t length = 0;
    std::vector<int32_t> cells;
};

/// Cells a grid of these dimensions holds: rows x length - (rows + 1) / 2.
int64_t staggeredCellCount(int32_t rows, int32_t length);
/// A grid of the given dimensions with cells numbered first, first + 1, ...
StaggeredGridData makeStaggeredGrid(int32_t rows, int32_t length, int32_t first);
void writeStaggeredGrid(ByteWriter& w, const StaggeredGridData& grid);

struct LocationPieceData {
    std::array<StaggeredGridData, 4> grids;  ///< normal, turned, damage 1, damage 2
    uint8_t extra = 0;
};

struct LocationTypeData {
    std::vector<uint8_t> styles;
    int16_t groundPiece = 0;
    std::array<uint8_t, 4> doors{255, 255, 255, 255};
    int16_t valueA = 0;
    int16_t valueB = 0;
    uint8_t valueC = 0;
};

struct BuildingStyleData {
    std::vector<int16_t> storeys, uppers, roofs;
};

using NeighbourPieces = std::array<int16_t, 16>;

struct LocationsData {
    std::vector<int32_t> typeBases;
    std::vector<LocationPieceData> pieces;
    std::vector<LocationTypeData> types;
    std::vector<BuildingStyleData> styles;
    std::vector<NeighbourPieces> groundNeighbours, middleNeighbours, topNeighbours;
    std::array<int16_t, 4> specialPieces{0, 0, 0, 0};
    std::vector<int16_t> upperCutPieces, groundCutPieces, objectPieces;
};

/// The default set: the location pieces, types and styles of the default map art.
LocationsData defaultLocations();
/// A set for tests that read back how a tile's stack was asked for: the type base of kind k is
/// k x `variants`, so a stack's location index is kind x `variants` + variant; each type has
/// one style of one storey, one upper and one roof piece.
LocationsData indexedLocations(int kinds, int variants);
std::vector<uint8_t> locationsBytes(const LocationsData& data);
/// Byte offset of the piece count (just after the type bases).
size_t locationsPieceCountOffset(const LocationsData& data);
/// Writes DIR/graphics/Map Graphics/locations.dat.
bool writeLocations(const std::filesystem::path& installDir, const LocationsData& data);

}  // namespace datakit::quellatro
