// The map graphics set through its files: the generated art loads field by field, damaged and
// missing files keep what was there, the tile sets make and refill their surfaces, and the
// sprite files are chosen by language and memory and follow the layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "city/city.h"
#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/damage.h"
#include "datakit/quellatro/map_art.h"
#include "datakit/quellatro/people_sprites.h"
#include "datakit/quellatro/vehicle_sprites.h"
#include "host/headless.h"
#include "host/sysinfo.h"
#include "shell/sprite_set.h"
#include "shell/tests/shell_fixture.h"

namespace dq = datakit::quellatro;
namespace fs = std::filesystem;

namespace {

// Both uses append a file name to this, so it must end in a separator. The loaders are handed the
// backslash form as it is, while MapFile passes it through installPath to get the path under the
// test folder.
const char* const kMapDir = "graphics\\Map Graphics\\";

// The expected cells lie in one flat list, taken row by row with as many cells as RowCells gives
// for that row, since rows may differ in length. A failed ASSERT here leaves this helper but not
// the test that called it.
void ExpectGrid(const CStaggeredGrid& g, const dq::StaggeredGridData& want) {
    ASSERT_EQ(g.m_RowCount, want.rows);
    ASSERT_EQ(g.m_RowLength, want.length);
    size_t i = 0;
    for (int r = 0; r < g.m_RowCount; ++r)
        for (int c = 0; c < g.RowCells(r); ++c) ASSERT_EQ(g.m_Rows[r][c], want.cells[i++]);
    // Catches expected cells left over after the last row, which the comparisons in the loop would
    // not notice.
    EXPECT_EQ(i, want.cells.size());
}

// A surface's pixels, row after row.
std::vector<uint8_t> Pixels(host::Surface* s) {
    std::vector<uint8_t> out;
    host::LockedRect r;
    // A null surface or a failed lock gives an empty vector, so a comparison with a tile's bytes
    // fails instead of crashing.
    if (!s || s->lock(nullptr, r) != host::DisplayResult::Ok) return out;
    // The rows are a pitch apart, which may be more than the width, so the width's bytes are
    // copied from each and the padding is left out. The cast to ptrdiff_t keeps the offset right
    // for a negative pitch too.
    for (uint32_t y = 0; y < s->height(); ++y)
        out.insert(out.end(), r.bits + ptrdiff_t(y) * r.pitch, r.bits + ptrdiff_t(y) * r.pitch + s->width());
    s->unlock();
    return out;
}

bool KeyedOnZero(host::Surface* s) {
    // Starting at 1 means that a colourKey call which reports success but writes nothing cannot
    // pass for a key of zero.
    uint32_t low = 1, high = 1;
    return s && s->colourKey(low, high) && low == 0 && high == 0;
}

class MapGraphicsFiles : public ShellScreen {
protected:
    // The base comes first, since the files go into its folder, and they are written before any
    // test loads them. A failed ASSERT here makes the framework skip the test body.
    void SetUp() override {
        ShellScreen::SetUp();
        ASSERT_TRUE(dq::writeMapArt(m_folder.path(), m_Art));
        ASSERT_TRUE(dq::writeSmallMapSprites(m_folder.path()));
        ASSERT_TRUE(dq::writeDamage(m_folder.path(), dq::defaultDamage()));
        m_City = std::make_unique<city>();
        // Code that reaches the city through the global must see the same object that the tests
        // hold in m_City.
        g_pCity = m_City.get();
    }
    void TearDown() override {
        // The city is destroyed while the global still names it and before the base fixture is
        // torn down.
        m_City.reset();
        g_pCity = nullptr;
        // SpriteFilesFollowTheLanguageAndTheMemory leaves its last override set, so it is put back
        // to zeros here.
        host::setMemoryOverride(0, 0, 0);
        ShellScreen::TearDown();
    }
    fs::path MapFile(const char* name) const {
        return datakit::installPath(m_folder.path(), std::string(kMapDir) + name);
    }
    void WriteMapFile(const char* name, const std::vector<uint8_t>& bytes) {
        ASSERT_TRUE(datakit::writeFile(MapFile(name), bytes));
    }

    // The same data that SetUp writes to disk, so the tests compare what was loaded with its
    // source.
    const dq::MapArtData& m_Art = dq::defaultMapArt();
    std::unique_ptr<city> m_City;
};

TEST_F(MapGraphicsFiles, TheGeneratedSetReadsFieldByField) {
    ASSERT_EQ(m_City->LoadMapGraphics(), 1);
    // A reference into the city, not a copy: it also shows the location tiles that are loaded
    // further down.
    const CMapGraphics& g = m_City->m_MapGraphics;
    const dq::LocationsData& d = m_Art.locations;

    EXPECT_EQ(g.m_TypeBases, d.typeBases);
    ASSERT_EQ(g.m_PieceCount, int(d.pieces.size()));
    for (size_t p = 0; p < d.pieces.size(); ++p) {
        SCOPED_TRACE(p);
        for (int k = 0; k < 4; ++k) ExpectGrid(g.GetPiece(int(p))->m_Grids[k], d.pieces[p].grids[size_t(k)]);
        EXPECT_EQ(g.GetPiece(int(p))->m_Extra, d.pieces[p].extra);
    }
    ASSERT_EQ(g.m_LocationTypeCount, int(d.types.size()));
    for (size_t t = 0; t < d.types.size(); ++t) {
        const CLocationType& lt = g.m_LocationTypes[t];
        EXPECT_EQ(lt.m_Styles, d.types[t].styles);
        EXPECT_EQ(lt.m_GroundPiece, d.types[t].groundPiece);
        // The length comes from the expected doors, so just that many entries of the loaded array
        // are compared.
        EXPECT_TRUE(std::equal(d.types[t].doors.begin(), d.types[t].doors.end(), lt.m_Doors));
        EXPECT_EQ(lt.m_ValueA, d.types[t].valueA);
        EXPECT_EQ(lt.m_ValueB, d.types[t].valueB);
        EXPECT_EQ(lt.m_ValueC, d.types[t].valueC);
    }
    ASSERT_EQ(g.m_StyleCount, d.styles.size());
    for (size_t s = 0; s < d.styles.size(); ++s) {
        EXPECT_EQ(g.m_Styles[s].m_Storeys.m_Pieces, d.styles[s].storeys);
        EXPECT_EQ(g.m_Styles[s].m_Uppers.m_Pieces, d.styles[s].uppers);
        EXPECT_EQ(g.m_Styles[s].m_Roofs.m_Pieces, d.styles[s].roofs);
    }
    // The loaded and the expected tables are paired by position, so both arrays must keep the
    // order ground, middle, top.
    const std::vector<CNeighbourPieces>* tables[3] = {&g.m_GroundNeighbours, &g.m_MiddleNeighbours,
                                                      &g.m_TopNeighbours};
    const std::vector<dq::NeighbourPieces>* want[3] = {&d.groundNeighbours, &d.middleNeighbours,
                                                       &d.topNeighbours};
    for (int t = 0; t < 3; ++t) {
        ASSERT_EQ(tables[t]->size(), want[t]->size());
        for (size_t r = 0; r < want[t]->size(); ++r)
            EXPECT_TRUE(std::equal((*want[t])[r].begin(), (*want[t])[r].end(), (*tables[t])[r].m_Pieces));
    }
    EXPECT_TRUE(std::equal(d.specialPieces.begin(), d.specialPieces.end(), g.m_SpecialPieces));
    EXPECT_EQ(g.m_UpperCutPieces, d.upperCutPieces);
    EXPECT_EQ(g.m_GroundCutPieces, d.groundCutPieces);
    EXPECT_EQ(g.m_ObjectPieces, d.objectPieces);
    EXPECT_EQ(g.m_DamageAnimCount, int(dq::defaultDamage().sequences.size()))
        << "Damage.dat is the third file";
    EXPECT_EQ(g.m_RoofCount, m_Art.roofsA.size());
    // The door table the map positions read comes with the location types.
    ASSERT_EQ(m_City->m_BuildingLayouts.size(), d.types.size());
    // So do the ruin tables of the building damage.
    EXPECT_EQ(m_City->m_RuinTables[1].size(), 16 * d.middleNeighbours.size());
    // The ruin tables are flat, with 16 entries for each neighbour row, so index 5 is entry 5 of
    // row 0.
    EXPECT_EQ(m_City->m_RuinTables[2][5], d.topNeighbours[0][5]);

    // The location tiles, with their kinds and opaque counts, in one aligned block.
    EXPECT_EQ(g.GetLocationTile(0), nullptr) << "not before the map layer shows";
    // LoadMapGraphics leaves the location tiles out, so they need this call of their own.
    ASSERT_EQ(m_City->m_MapGraphics.LoadLocationTiles("graphics\\Map Graphics\\locations.tyl"), 1);
    ASSERT_EQ(g.m_LocationTileCount, int(m_Art.locationTiles.size()));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(g.m_pLocationTileBlock) % 16, 0u);
    for (size_t i = 0; i < m_Art.locationTiles.size(); ++i) {
        const CLocationTile* t = g.GetLocationTile(int(i));
        const uint8_t* px = m_Art.locationTiles[i].data();
        // The tiles point into one shared block, 1024 bytes apart: tile 3 starts at byte 3072.
        // They are gone once the block is freed.
        ASSERT_EQ(t->m_pPixels, g.m_pLocationTileBlock + i * 1024);
        ASSERT_EQ(std::memcmp(t->m_pPixels, px, 1024), 0);
        // A non-zero byte counts as opaque. The first 512 bytes are the top half and the other 512
        // the bottom half, counted apart.
        const auto top = std::count_if(px, px + 512, [](uint8_t p) { return p; });
        const auto bottom = std::count_if(px + 512, px + 1024, [](uint8_t p) { return p; });
        EXPECT_EQ(t->m_TopCount, top);
        EXPECT_EQ(t->m_BottomCount, bottom);
        // Kind 4 needs all 1024 bytes opaque; in this set a single zero byte, a sum of 1023,
        // already gives kind 1.
        EXPECT_EQ(t->m_Kind, top + bottom == 1024 ? 4 : 1);
    }
}

TEST_F(MapGraphicsFiles, ADamagedOrMissingLocationsFileKeepsTheSetThatWasRead) {
    ASSERT_EQ(m_City->m_MapGraphics.Load(), 1);
    const CMapGraphics& g = m_City->m_MapGraphics;
    // Taken as plain numbers, because g refers to the live set and would change along with a load
    // that went wrong.
    const int types = g.m_LocationTypeCount, pieces = g.m_PieceCount;
    const std::vector<uint8_t> whole = dq::locationsBytes(m_Art.locations);
    // Cut in the type bases, in a grid, in the types and in the last list.
    for (size_t cut : {size_t(2), size_t(200), whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        // Keeps the first cut bytes: 2 ends the file inside its first four bytes, and size - 1
        // loses just the final byte.
        WriteMapFile("locations.dat", std::vector<uint8_t>(whole.begin(), whole.begin() + long(cut)));
        // Each failed load must leave the first good set in place, which is why the rounds can
        // share it without loading it again.
        EXPECT_EQ(g_pCity->m_MapGraphics.Load(), 0);
        EXPECT_EQ(g.m_LocationTypeCount, types);
        EXPECT_EQ(g.m_PieceCount, pieces);
    }
    // Counts beyond the file.
    std::vector<uint8_t> bad = whole;
    // Four 0xFF bytes read as 4294967295 unsigned or -1 signed; either way the load has to refuse
    // them and keep the old type bases.
    for (int i = 0; i < 4; ++i) bad[size_t(i)] = 0xFF;
    WriteMapFile("locations.dat", bad);
    EXPECT_EQ(m_City->m_MapGraphics.Load(), 0);
    EXPECT_EQ(g.m_TypeBases.size(), m_Art.locations.typeBases.size());
    fs::remove(MapFile("locations.dat"));
    EXPECT_EQ(m_City->m_MapGraphics.Load(), 0);
    EXPECT_EQ(g.m_LocationTypeCount, types);
    EXPECT_EQ(g.m_RoofCount, m_Art.roofsA.size()) << "the files that did load are read";
}

TEST_F(MapGraphicsFiles, TheLocationTilesAreReadOnceUntilFreed) {
    CMapGraphics& g = m_City->m_MapGraphics;
    const std::string name = std::string(kMapDir) + "locations.tyl";
    ASSERT_EQ(g.LoadLocationTiles(name.c_str()), 1);
    const uint8_t* block = g.m_pLocationTileBlock;
    // With the file gone, the next load can succeed only by keeping the tiles already in memory;
    // the unchanged block address confirms it.
    fs::remove(MapFile("locations.tyl"));
    EXPECT_EQ(g.LoadLocationTiles(name.c_str()), 1) << "a second load reads nothing";
    EXPECT_EQ(g.m_pLocationTileBlock, block);
    g.FreeLocationTiles();
    EXPECT_EQ(g.GetLocationTile(0), nullptr);
    EXPECT_EQ(g.m_LocationTileCount, 0);
    // Freeing ends that shortcut: the load goes to the disk again, finds no file and returns 0.
    EXPECT_EQ(g.LoadLocationTiles(name.c_str()), 0);
}

TEST_F(MapGraphicsFiles, RoofRecordsAreWholeEightHundredBytes) {
    std::vector<uint8_t> bytes = dq::roofTilesBytes({m_Art.roofsA[9]}, {m_Art.roofsB[9]});
    // One roof, its A and B pictures together, takes 800 bytes. With one byte more, 801 / 800
    // still gives one record, and the remainder must be ignored rather than fail the load.
    bytes.push_back(7);
    ASSERT_EQ(bytes.size(), 801u);
    WriteMapFile("mediumroofs.tyl", bytes);
    CMapGraphics& g = m_City->m_MapGraphics;
    ASSERT_EQ(g.LoadRoofTiles(), 1);
    ASSERT_EQ(g.m_RoofCount, 1);
    // Roof 9 of the art is the first record of this file, so it lands in slot 0.
    EXPECT_EQ(Pixels(g.m_RoofSurfacesA[0].get()), m_Art.roofsA[9]);
    EXPECT_EQ(Pixels(g.m_RoofSurfacesB[0].get()), m_Art.roofsB[9]);
    EXPECT_TRUE(KeyedOnZero(g.m_RoofSurfacesA[0].get()));
    EXPECT_TRUE(KeyedOnZero(g.m_RoofSurfacesB[0].get()));
}

TEST_F(MapGraphicsFiles, TileSetsFillTheirSurfacesAndRefillOnlyTheLostOnes) {
    ASSERT_EQ(m_City->LoadTileSets("graphics\\Map Graphics\\maptiles.tyl", nullptr), 1);
    city& c = *m_City;
    // The same call also makes these two sprite sets, beside the tile surfaces.
    ASSERT_NE(c.m_pDotSprites, nullptr);
    EXPECT_EQ(c.m_pDotSprites->GetCount(), 23);
    ASSERT_NE(c.m_pMedMapVehicleSprites, nullptr);
    EXPECT_EQ(c.m_pMedMapVehicleSprites->GetCount(), 119);
    for (int i = 0; i < 71; ++i) {
        EXPECT_EQ(Pixels(c.m_OverviewCellImages[i].get()), m_Art.mapTiles[size_t(i)]) << i;
        // Worked out from the source art, so the expectation follows whichever overlays happen to
        // be blank.
        const bool empty = std::all_of(m_Art.ecoTiles[size_t(i)].begin(), m_Art.ecoTiles[size_t(i)].end(),
                                       [](uint8_t p) { return !p; });
        if (empty) {
            // Zero is the transparent colour of the overlays, so a tile of zeros would draw
            // nothing and its slot stays null.
            EXPECT_EQ(c.m_OverviewCellImagesAlt[i], nullptr) << i;
        } else {
            EXPECT_EQ(Pixels(c.m_OverviewCellImagesAlt[i].get()), m_Art.ecoTiles[size_t(i)]) << i;
            EXPECT_TRUE(KeyedOnZero(c.m_OverviewCellImagesAlt[i].get())) << i;
        }
    }
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Pixels(c.m_OverviewImages[i].get()), m_Art.lowBorders[size_t(i)]) << i;
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(Pixels(c.m_SmallMapImages[i].get()), m_Art.medBorders[size_t(i)]) << i;

    // A display change loses every surface; the even tiles are restored (blank) before the
    // tile sets are read again: only the lost ones are refilled, each with its own tile.
    host::Surface* before[71];
    // Plain addresses without ownership, kept to show later that the reload fills the surfaces in
    // place instead of making new ones.
    for (int i = 0; i < 71; ++i) before[i] = c.m_OverviewCellImages[i].get();
    host::headless::loseSurfaces();
    // Restores tiles 0, 2 and so on up to 70, which are 36 of the 71; the 35 odd ones are still
    // lost when the reload runs.
    for (int i = 0; i < 71; i += 2) ASSERT_EQ(c.m_OverviewCellImages[i]->restore(), host::DisplayResult::Ok);
    ASSERT_EQ(c.ReloadMapGraphics(), 1);
    for (int i = 0; i < 71; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(c.m_OverviewCellImages[i].get(), before[i]) << "the slot keeps its surface";
        // Tile 3 was lost and must show its own art again. Tile 4 was no longer lost, so it must
        // still hold 1024 zeros, which proves that the reload passed it over.
        const std::vector<uint8_t> want = i % 2 ? m_Art.mapTiles[size_t(i)] : std::vector<uint8_t>(1024, 0);
        EXPECT_EQ(Pixels(c.m_OverviewCellImages[i].get()), want);
    }
    EXPECT_EQ(Pixels(c.m_SmallMapImages[12].get()), m_Art.medBorders[12]);
}

TEST_F(MapGraphicsFiles, EcoOverlaysOfNothingHaveNoSurface) {
    std::vector<std::vector<uint8_t>> eco(71, std::vector<uint8_t>(1024, 0));
    // The pixel is the last byte of the tile, so a blank check that stopped early would miss it.
    eco[5][1023] = 9;  // one pixel is enough for a surface
    WriteMapFile("EcoOverlay.tyl", dq::tileSetBytes(eco, 0));
    ASSERT_EQ(m_City->LoadTileSets("graphics\\Map Graphics\\maptiles.tyl", nullptr), 1);
    for (int i = 0; i < 71; ++i) {
        if (i == 5) continue;
        EXPECT_EQ(m_City->m_OverviewCellImagesAlt[i], nullptr) << i;
    }
    ASSERT_NE(m_City->m_OverviewCellImagesAlt[5], nullptr);
    EXPECT_TRUE(KeyedOnZero(m_City->m_OverviewCellImagesAlt[5].get()));
    EXPECT_EQ(Pixels(m_City->m_OverviewCellImagesAlt[5].get())[1023], 9);
}

TEST_F(MapGraphicsFiles, ATileSetThatDoesNotOpenStopsTheLoadThere) {
    fs::remove(MapFile("medborders.tyl"));
    EXPECT_EQ(m_City->LoadTileSets("graphics\\Map Graphics\\maptiles.tyl", nullptr), 0);
    // The last slots, 70 of the map tiles and 7 of the low borders, show that both sets were
    // filled completely before the missing file stopped the load.
    EXPECT_NE(m_City->m_OverviewCellImages[70], nullptr);
    EXPECT_NE(m_City->m_OverviewImages[7], nullptr);
    EXPECT_EQ(m_City->m_SmallMapImages[0], nullptr);
    EXPECT_EQ(
        std::count_if(std::begin(m_City->m_OverviewCellImagesAlt), std::end(m_City->m_OverviewCellImagesAlt),
                      [](const MapSurfacePtr& s) { return s != nullptr; }),
        0)
        << "the eco overlays come after it";
    // A short tile set fills the tiles it holds.
    WriteMapFile("medborders.tyl", dq::tileSetBytes({m_Art.medBorders[0], m_Art.medBorders[1]}, 4));
    // The same city loads again after the failure. Two tiles for thirteen slots still count as
    // success, and slot 2 stays null.
    EXPECT_EQ(m_City->LoadTileSets("graphics\\Map Graphics\\maptiles.tyl", nullptr), 1);
    EXPECT_EQ(Pixels(m_City->m_SmallMapImages[1].get()), m_Art.medBorders[1]);
    EXPECT_EQ(m_City->m_SmallMapImages[2], nullptr);
}

TEST_F(MapGraphicsFiles, SpriteFilesFollowTheLanguageAndTheMemory) {
    // 25165824 bytes is exactly 24 MiB and gets the larger-memory files; one byte less gets the
    // others, so the limit itself is included. The language changes the people file alone, which
    // therefore has four names against two for the vehicles.
    struct Case {
        uint64_t memory;
        int german;
        const char* people;
        const char* vehicles;
    } cases[] = {
        {25165824, 0, "graphics\\PeopleSprites.dat", "graphics\\VehicleAndStreetFurnitureSprites.dat"},
        {25165823, 0, "graphics\\PeopleSprites3.dat", "graphics\\VehicleAndStreetFurnitureSprites2.dat"},
        {64u << 20, 1, "graphics\\PeopleSprites2.dat", "graphics\\VehicleAndStreetFurnitureSprites.dat"},
        {25165823, 1, "graphics\\PeopleSprites4.dat", "graphics\\VehicleAndStreetFurnitureSprites2.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.people);
        // Must come before the two name calls, which take no memory size as an argument and so
        // depend on this setting.
        host::setMemoryOverride(c.memory, c.memory / 2, c.memory);
        EXPECT_STREQ(city::PeopleSpriteFile(c.german), c.people);
        EXPECT_STREQ(city::VehicleSpriteFile(), c.vehicles);
    }
}

TEST_F(MapGraphicsFiles, DefinitionsAtTheStartPixelsWhileTheMapShows) {
    // SetUp does not write the people and vehicle sprite files, so this test adds them before
    // loading.
    ASSERT_TRUE(dq::writePeopleSprites(m_folder.path()));
    ASSERT_TRUE(dq::writeVehicleSprites(m_folder.path(), dq::defaultVehicleSprites()));
    city& c = *m_City;
    ASSERT_EQ(c.LoadMapGraphics(), 1);
    ASSERT_EQ(c.LoadSpriteDefinitions(1), 1);
    EXPECT_EQ(c.m_GermanLanguage, 1);
    EXPECT_GT(c.m_SpriteBank.m_LookCount, 0);
    EXPECT_GT(c.m_GraphicDefs.m_GraphicCount, 0);
    // Loading the definitions fills the look and graphic counts but brings in no pixels yet.
    EXPECT_TRUE(c.m_SpriteBank.m_Sprites.empty());
    EXPECT_TRUE(c.m_GraphicDefs.m_Images.empty());

    // The second round shows that the layer can be loaded again after a free, from the definitions
    // that were kept.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(c.LoadMapLayerGraphics(), 1);
        EXPECT_FALSE(c.m_SpriteBank.m_Sprites.empty());
        EXPECT_NE(c.m_SpriteBank.GetShadow(), nullptr);
        EXPECT_FALSE(c.m_GraphicDefs.m_Images.empty());
        EXPECT_NE(c.m_MapGraphics.GetLocationTile(0), nullptr);
        // One call drops the sprites, the images and the location tiles together, undoing the
        // layer load above.
        EXPECT_EQ(c.FreeMapLayerGraphics(), 1);
        EXPECT_TRUE(c.m_SpriteBank.m_Sprites.empty());
        EXPECT_TRUE(c.m_GraphicDefs.m_Images.empty());
        EXPECT_EQ(c.m_MapGraphics.GetLocationTile(0), nullptr);
        // The definitions stay for the next time the map shows.
        EXPECT_GT(c.m_SpriteBank.m_LookCount, 0);
        EXPECT_GT(c.m_GraphicDefs.m_GraphicCount, 0);
        EXPECT_GT(c.m_MapGraphics.m_LocationTypeCount, 0);
    }
}

}  // namespace
