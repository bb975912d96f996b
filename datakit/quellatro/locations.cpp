/*
 * Builds location tables and serialises them field by field into locations.dat. The default tables
 * come from the map art, while a small indexed set can be built from two counts. Both have the
 * same shape, so either can go through the one serialiser, whose write order is the file layout.
 */
#include "datakit/quellatro/locations.h"

#include "datakit/install_path.h"
#include "datakit/quellatro/map_art.h"

namespace datakit::quellatro {

// Even-numbered rows, counting from 0, hold one cell fewer than length, and (rows + 1) / 2 counts
// them. With 6 rows of length 4 that is 24 - 3 = 21 cells.
int64_t staggeredCellCount(int32_t rows, int32_t length) {
    return static_cast<int64_t>(rows) * length - (static_cast<int64_t>(rows) + 1) / 2;
}

StaggeredGridData makeStaggeredGrid(int32_t rows, int32_t length, int32_t first) {
    StaggeredGridData g;
    g.rows = rows;
    g.length = length;
    int64_t n = staggeredCellCount(rows, length);
    for (int64_t i = 0; i < n; ++i) g.cells.push_back(first + static_cast<int32_t>(i));
    return g;
}

// No cell count is written, so the cells must number exactly what rows and length imply.
void writeStaggeredGrid(ByteWriter& w, const StaggeredGridData& grid) {
    w.i32(grid.rows);
    w.i32(grid.length);
    for (int32_t c : grid.cells) w.i32(c);
}

// The count is a single byte, so a list must stay within 255 entries.
static void writeShortList8(ByteWriter& w, const std::vector<int16_t>& list) {
    w.u8(static_cast<uint8_t>(list.size()));
    for (int16_t v : list) w.i16(v);
}

static void writeShortList32(ByteWriter& w, const std::vector<int16_t>& list) {
    w.i32(static_cast<int32_t>(list.size()));
    for (int16_t v : list) w.i16(v);
}

static void writeNeighbours(ByteWriter& w, const std::vector<NeighbourPieces>& table) {
    w.i32(static_cast<int32_t>(table.size()));
    for (const NeighbourPieces& r : table)
        for (int16_t v : r) w.i16(v);
}

LocationsData defaultLocations() {
    return defaultMapArt().locations;
}

LocationsData indexedLocations(int kinds, int variants) {
    LocationsData d;
    for (int k = 0; k < kinds; ++k) d.typeBases.push_back(k * variants);
    for (int p = 0; p < 4; ++p) {
        LocationPieceData piece;
        // One row of length 2 gives 2 - 1 = 1 cell, holding tile 0.
        for (StaggeredGridData& g : piece.grids) g = makeStaggeredGrid(1, 2, 0);
        d.pieces.push_back(piece);
    }
    // Refers to pieces 1, 2 and 3, which is why the loop above makes four.
    d.styles.push_back({{1}, {2}, {3}});
    LocationTypeData type;
    type.styles = {0};
    // With 3 kinds and 4 variants the bases are 0, 4 and 8, over 12 types.
    d.types.assign(size_t(kinds * variants), type);
    d.upperCutPieces = {0, 1};
    d.groundCutPieces = {0, 2};
    return d;
}

// Skips the base count and the 4-byte bases; 14 bases give offset 60. Must follow any change to
// the start of locationsBytes.
size_t locationsPieceCountOffset(const LocationsData& data) { return 4 + 4 * data.typeBases.size(); }

std::vector<uint8_t> locationsBytes(const LocationsData& d) {
    ByteWriter w;
    w.i32(static_cast<int32_t>(d.typeBases.size()));
    for (int32_t b : d.typeBases) w.i32(b);
    w.i16(static_cast<int16_t>(d.pieces.size()));
    for (const LocationPieceData& p : d.pieces) {
        for (const StaggeredGridData& g : p.grids) writeStaggeredGrid(w, g);
        w.u8(p.extra);
    }
    w.i16(static_cast<int16_t>(d.types.size()));
    for (const LocationTypeData& t : d.types) {
        w.u8(static_cast<uint8_t>(t.styles.size()));
        for (uint8_t s : t.styles) w.u8(s);
        w.i16(t.groundPiece);
        for (uint8_t door : t.doors) w.u8(door);
        w.i16(t.valueA);
        w.i16(t.valueB);
        w.u8(t.valueC);
    }
    w.u8(static_cast<uint8_t>(d.styles.size()));
    for (const BuildingStyleData& s : d.styles) {
        writeShortList8(w, s.storeys);
        writeShortList8(w, s.uppers);
        writeShortList8(w, s.roofs);
    }
    writeNeighbours(w, d.groundNeighbours);
    writeNeighbours(w, d.middleNeighbours);
    writeNeighbours(w, d.topNeighbours);
    // Written without a count, unlike the lists after it.
    for (int16_t s : d.specialPieces) w.i16(s);
    writeShortList32(w, d.upperCutPieces);
    writeShortList32(w, d.groundCutPieces);
    writeShortList32(w, d.objectPieces);
    return w.data();
}

bool writeLocations(const std::filesystem::path& installDir, const LocationsData& data) {
    return writeFile(installPath(installDir, "graphics\\Map Graphics\\locations.dat"), locationsBytes(data));
}

}  // namespace datakit::quellatro
