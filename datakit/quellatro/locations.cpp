#include "datakit/quellatro/locations.h"

#include "datakit/generator.h"
#include "datakit/install_path.h"

namespace datakit::quellatro {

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

void writeStaggeredGrid(ByteWriter& w, const StaggeredGridData& grid) {
    w.i32(grid.rows);
    w.i32(grid.length);
    for (int32_t c : grid.cells) w.i32(c);
}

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
    LocationsData d;
    DetRandom rnd(109);
    d.typeBases = {0, 4, 8, 12, 16, 20};
    // Grid sizes: single cells, the classic 3 x 4, tall and wide ones, and an empty grid.
    static const int32_t kSizes[][2] = {{1, 1}, {3, 4}, {2, 2}, {5, 3}, {4, 6}, {0, 0}, {7, 2}, {3, 9}};
    int32_t tile = 1;
    for (int p = 0; p < 24; ++p) {
        LocationPieceData piece;
        for (int g = 0; g < 4; ++g) {
            const int32_t* s = kSizes[(p + g) % 8];
            piece.grids[g] = makeStaggeredGrid(s[0], s[1], tile);
            tile += static_cast<int32_t>(piece.grids[g].cells.size());
        }
        piece.extra = static_cast<uint8_t>(rnd.range(0, 255));
        d.pieces.push_back(piece);
    }
    for (int s = 0; s < 6; ++s) {
        BuildingStyleData st;
        for (int i = 0, n = rnd.range(1, 4); i < n; ++i) st.storeys.push_back(static_cast<int16_t>(rnd.range(0, 23)));
        for (int i = 0, n = rnd.range(0, 2); i < n; ++i) st.uppers.push_back(static_cast<int16_t>(rnd.range(0, 23)));
        for (int i = 0, n = rnd.range(1, 3); i < n; ++i) st.roofs.push_back(static_cast<int16_t>(rnd.range(0, 23)));
        d.styles.push_back(st);
    }
    for (int t = 0; t < 24; ++t) {
        LocationTypeData lt;
        for (int i = 0, n = t % 4; i < n; ++i) lt.styles.push_back(static_cast<uint8_t>(rnd.range(0, 5)));
        lt.groundPiece = static_cast<int16_t>(t);
        for (int i = 0; i < 4; ++i) lt.doors[i] = rnd.range(0, 3) == 0 ? static_cast<uint8_t>(rnd.range(0, 4)) : 255;
        lt.valueA = static_cast<int16_t>(rnd.range(0, 100));
        lt.valueB = static_cast<int16_t>(rnd.range(0, 100));
        lt.valueC = static_cast<uint8_t>(rnd.range(0, 255));
        d.types.push_back(lt);
    }
    for (auto* table : {&d.groundNeighbours, &d.middleNeighbours, &d.topNeighbours}) {
        for (int r = 0; r < 2; ++r) {
            NeighbourPieces np{};
            for (int16_t& v : np) v = static_cast<int16_t>(rnd.range(0, 23));
            table->push_back(np);
        }
    }
    d.specialPieces = {20, 21, 22, 23};
    d.upperCutPieces = {0, 5, 6, 7};
    d.groundCutPieces = {0, 8, 9};
    d.objectPieces = {10, 11, 12, 13, 14};
    return d;
}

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

DATAKIT_GENERATOR(quellatro, locations) {
    return datakit::quellatro::writeLocations(dir, datakit::quellatro::defaultLocations());
}
