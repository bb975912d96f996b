// The generated map art put together the way the renderer places location pieces (columns of
// staggered cells, odd columns 16 pixels higher, layers raised by their raise), front to back
// where the picture is still empty. The ground pieces must close into whole diamonds at either
// column parity; the sheets go to PNG files (into MAP_ART_PNG_DIR when it is set) to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "city/city.h"
#include "datakit/quellatro/economy.h"
#include "datakit/quellatro/map_art.h"
#include "datakit/quellatro/palette.h"
#include "datakit/quellatro/vehicle_sprites.h"
#include "foundation/buffer.h"
#include "host/display.h"
#include "map/map_tile.h"
#include "map/tests/city_layout.h"
#include "map/tests/economy_fixture.h"
#include "shell/tests/session_pools.h"
#include "shell/tests/shell_fixture.h"

namespace dq = datakit::quellatro;

namespace {

constexpr int kW = 640, kH = 480;

class ArtSheet : public ShellScreen {
protected:
    void SetUp() override {
        ShellScreen::SetUp();
        m_Screen.assign(size_t(kW * kH), 0);
    }

    void Put(int x, int y, uint8_t c) {
        if (c && x >= 0 && y >= 0 && x < kW && y < kH && !m_Screen[size_t(y * kW + x)])
            m_Screen[size_t(y * kW + x)] = c;
    }

    // One piece's grid at column c0 and row r0 (units of 32 pixels) with a raise.
    void Place(const dq::StaggeredGridData& g, int c0, int r0, int raise) {
        size_t cell = 0;
        for (int j = 0; j < g.rows; ++j) {
            const int X = c0 + j, cells = (j & 1) ? g.length : g.length - 1;
            const int first = r0 - g.length + 1 - raise - ((c0 & 1) && (j & 1) ? 1 : 0);
            for (int k = 0; k < cells; ++k, ++cell) {
                const dq::LocationTilePixels& t = m_Art.locationTiles[size_t(g.cells[cell])];
                const int x = X * 32, y = (first + k) * 32 - ((X & 1) ? 16 : 0);
                for (int py = 0; py < 32; ++py)
                    for (int px = 0; px < 32; ++px) Put(x + px, y + py, t[size_t(py * 32 + px)]);
            }
        }
    }

    // A stack as the building blitter draws it: from the top layer down.
    void Stack(const std::vector<int16_t>& pieces, const std::vector<int>& raises, int c0, int r0,
               int grid = 0) {
        for (int i = int(pieces.size()) - 1; i >= 0; --i)
            Place(m_Art.locations.pieces[size_t(pieces[size_t(i)])]
                      .grids[size_t(i == 0 ? grid : (grid == 1 ? 1 : 0))],
                  c0, r0, raises[size_t(i)]);
    }

    void Save(const std::string& name) {
        host::PaletteEntries pal{};
        const dq::Palette256& game = dq::gamePalette();
        for (int i = 0; i < 256; ++i)
            pal[size_t(i)] = {game[size_t(i)].r, game[size_t(i)].g, game[size_t(i)].b, 0};
        ASSERT_EQ(m_device->SetPaletteEntries(pal.data()), 1);
        ASSERT_EQ(m_device->CopyToSurface(m_device->GetBackBuffer(), m_Screen.data(), 0, 0, kW, kH), 1);
        ASSERT_EQ(m_device->Flip(), 1);
        const char* dir = std::getenv("MAP_ART_PNG_DIR");
        const std::filesystem::path to = dir ? std::filesystem::path(dir) : m_folder.path();
        ASSERT_TRUE(host::saveScreenshot((to / (name + ".png")).string()));
        m_Screen.assign(size_t(kW * kH), 0);
    }

    const dq::MapArtData& m_Art = dq::defaultMapArt();
    std::vector<uint8_t> m_Screen;
};

TEST_F(ArtSheet, GroundPiecesCloseIntoWholeDiamondsAtEitherColumnParity) {
    const dq::LocationsData& d = m_Art.locations;
    for (int v = 0; v < dq::kMapArtVariants[0]; ++v) {
        SCOPED_TRACE(v);
        const int16_t piece = d.types[size_t(v)].groundPiece;
        for (int c0 : {6, 9}) {
            for (int grid : {0, 1}) {
                m_Screen.assign(size_t(kW * kH), 0);
                Place(d.pieces[size_t(piece)].grids[size_t(grid)], c0, 8, 0);
                // The diamond's corners: left (c0 x 32, r0 x 32 - 48), bottom (c0 x 32 + 96, r0 x 32);
                // a staggered column start lies 16 pixels higher.
                const int left = c0 * 32, bottom = 8 * 32 - ((c0 & 1) ? 16 : 0);
                int holes = 0, outside = 0;
                for (int y = bottom - 120; y < bottom + 24; ++y)
                    for (int x = left - 8; x < left + 200; ++x) {
                        const double dx = std::abs(x + 0.5 - (left + 96)),
                                     dy = std::abs(y + 0.5 - (bottom - 48));
                        const bool in = dx / 96 + dy / 48 <= 1.0;
                        const bool set = m_Screen[size_t(y * kW + x)] != 0;
                        holes += in && dx / 96 + dy / 48 < 0.97 && !set;
                        outside += !in && dx / 96 + dy / 48 > 1.03 && set;
                    }
                EXPECT_EQ(holes, 0) << "column " << c0 << " grid " << grid;
                EXPECT_EQ(outside, 0) << "column " << c0 << " grid " << grid;
            }
        }
    }
}

TEST_F(ArtSheet, SheetsOfTheStreetsBuildingsTilesAndVehicles) {
    const dq::LocationsData& d = m_Art.locations;
    // Streets: every variant of kind 0, eight to a row of staggered diamonds.
    for (int v = 0; v < dq::kMapArtVariants[0]; ++v) {
        const int col = v % 8, row = v / 8;
        Place(d.pieces[size_t(d.types[size_t(v)].groundPiece)].grids[0], col * 3 - 2, 3 + row + (col & 1), 0);
    }
    Save("map_art_streets");

    // Buildings: each style with 0 to 3 storeys, with its upper piece where it has one; the
    // damaged and turned ground floors on the last row.
    int n = 0;
    for (size_t s = 0; s < d.styles.size(); ++s) {
        const dq::BuildingStyleData& st = d.styles[s];
        int16_t ground = -1;
        for (const dq::LocationTypeData& t : d.types)
            if (!t.styles.empty() && t.styles[0] == s) ground = t.groundPiece;
        if (ground < 0) continue;
        const int storeys = int(s % 4);
        std::vector<int16_t> pieces{ground};
        std::vector<int> raises{0};
        for (int i = 1; i <= storeys; ++i)
            pieces.push_back(st.storeys[size_t(i) % st.storeys.size()]), raises.push_back(2 * i);
        if (!st.uppers.empty()) {
            pieces.push_back(st.uppers[0]), raises.push_back(2 * (storeys + 3) - 4);
            pieces.push_back(st.roofs[s % st.roofs.size()]), raises.push_back(2 * (storeys + 3) - 3);
        } else {
            pieces.push_back(st.roofs[s % st.roofs.size()]), raises.push_back(2 * (storeys + 2) - 2);
        }
        const int col = n % 4, row = n / 4;
        Stack(pieces, raises, 1 + col * 6 + (row & 1) * 3, 8 + row * 6);
        ++n;
    }
    for (int grid = 1; grid < 4; ++grid)
        Place(d.pieces[size_t(d.types[100].groundPiece)].grids[size_t(grid)], grid * 6 - 5, 14, 0);
    Save("map_art_buildings");

    // Tiles: the 71 block tiles with their eco overlays, the borders and the roof pictures.
    for (int i = 0; i < 71; ++i) {
        const int x0 = (i % 16) * 36 + 8, y0 = (i / 16) * 36 + 8;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                Put(x0 + x, y0 + y, m_Art.ecoTiles[size_t(i)][size_t(y * 32 + x)]);
                Put(x0 + x, y0 + y, m_Art.mapTiles[size_t(i)][size_t(y * 32 + x)]);
            }
    }
    for (size_t i = 0; i < m_Art.lowBorders.size(); ++i)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                Put(8 + int(i) * 36 + x, 200 + y, m_Art.lowBorders[i][size_t(y * 32 + x)]);
    for (size_t i = 0; i < m_Art.medBorders.size(); ++i)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                Put(8 + int(i) * 24 + x, 240 + y, m_Art.medBorders[i][size_t(y * 20 + x)]);
    for (size_t i = 0; i < m_Art.roofsA.size(); ++i)
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x) {
                Put(8 + int(i) * 24 + x, 270 + y, m_Art.roofsA[i][size_t(y * 20 + x)]);
                Put(8 + int(i) * 24 + x, 294 + y, m_Art.roofsB[i][size_t(y * 20 + x)]);
            }
    Save("map_art_tiles");

    // Vehicles and street furniture: per graphic and variant the first frame of each facing
    // (of the first facing only for the plain pictures), left to right.
    const dq::VehicleSpritesData vehicles = dq::defaultVehicleSprites();
    int x = 4, y = 4, rowHeight = 0;
    for (const dq::VehicleGraphicData& g : vehicles.graphics)
        for (const auto& variant : g.variants)
            for (size_t f = 0; f < variant.size() && (f == 0 || g.variants.size() <= 4); ++f) {
                if (variant[f].empty() || variant[f][0].images.empty()) continue;
                const dq::SpriteImageData& im = vehicles.images[size_t(variant[f][0].images[0])];
                if (x + im.width > kW - 4) x = 4, y += rowHeight + 4, rowHeight = 0;
                if (y + im.height > kH) break;
                for (int j = 0; j < im.height; ++j)
                    for (int i = 0; i < im.width; ++i) Put(x + i, y + j, im.pixels[size_t(j * im.width + i)]);
                x += im.width + 4;
                rowHeight = std::max(rowHeight, int(im.height));
            }
    Save("vehicle_sprites");
    EXPECT_GT(n, 4);
}

TEST_F(ArtSheet, ALaidCitySeenFromTheStreet) {
    SessionPools pools;
    GameRandomSeed(11);
    auto c = std::make_unique<city>();
    g_pCity = c.get();
    FillEconomy(*c, dq::defaultEconomy());
    const std::vector<uint8_t> bytes = dq::locationsBytes(m_Art.locations);
    CBuffer in;
    in.SetData(bytes.data(), uint32_t(bytes.size()));
    ASSERT_EQ(c->m_MapGraphics.ReadLocations(in), 1);
    c->CreateCells();
    LayCity(*c);

    // The tiles around a block of the centre, nearest first (the smaller mx - my), each at the
    // column and row where the tile walk meets it.
    int cx = 100, cy = 80, best = -1;
    for (int y = 40; y < 120; y += 5)
        for (int x = 40; x < 160; x += 5) {
            int buildings = 0;
            for (int j = -4; j <= 4; ++j)
                for (int i = -4; i <= 4; ++i)
                    buildings += c->GetTile(x + i, y + j)->GetGraphics()->GetLayerCount() > 1;
            if (buildings > best) best = buildings, cx = x, cy = y;
        }
    std::vector<std::pair<int, int>> tiles;
    for (int ty = cy - 12; ty <= cy + 12; ++ty)
        for (int tx = cx - 12; tx <= cx + 12; ++tx) tiles.emplace_back(tx, ty);
    std::stable_sort(tiles.begin(), tiles.end(),
                     [](auto a, auto b) { return a.first - a.second < b.first - b.second; });
    int drawn = 0;
    for (auto [tx, ty] : tiles) {
        const int c0 = 3 * (tx + ty) - 3 * (cx + cy) + 9;
        const int r0 = (48 * (ty - tx) - 48 * (cy - cx) + 48 + ((c0 & 1) ? 16 : 0)) / 32 + 8;
        if (c0 < -6 || c0 > kW / 32 || r0 < 0 || r0 > kH / 32 + 12) continue;
        const CTileGraphic& g = *c->GetTile(tx, ty)->GetGraphics();
        if (g.GetLayerCount() == 0) continue;
        std::vector<int> raises(g.m_Raises.begin(), g.m_Raises.end());
        Stack(g.m_Pieces, raises, c0, r0);
        ++drawn;
    }
    EXPECT_GT(drawn, 60);
    const auto filled = std::count_if(m_Screen.begin(), m_Screen.end(), [](uint8_t p) { return p != 0; });
    EXPECT_GT(filled, kW * kH * 9 / 10) << "the view is covered by the city";
    Save("map_art_city");
    c.reset();
    g_pCity = nullptr;
}

}  // namespace
