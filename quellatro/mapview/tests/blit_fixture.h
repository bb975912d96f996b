// A city whose pictures tell where they were drawn: location piece p has, in grid g, the one
// location tile p x 4 + g, an opaque tile of the colour p x 4 + g + 1, so that a pixel of the
// composition buffer names the piece and grid that filled it. The special pieces are two
// columns wide. The vehicle set and the people bank hold 1 x 1 images, each of its own colour,
// drawn exactly at their reference point; markers sit above it, one column per variant.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

#include "city/city.h"
#include "datakit/quellatro/locations.h"
#include "foundation/buffer.h"
#include "map/ref_list.h"
#include "mapview/map_renderer.h"
#include "shell/shell_globals.h"
#include "shell/sprite_bank.h"
#include "shell/tests/session_pools.h"

namespace blit {

inline constexpr int kPieces = 11;  // layers 0..4, upper cut 5, ground cut 6, special 7..10
inline constexpr int kUpperCut = 5, kGroundCut = 6, kSpecial0 = 7;
/// What a fresh rectangle's buffer holds: stale pixels no picture uses.
inline constexpr uint8_t kStale = 0xFE;

/// The colour piece p leaves in grid g.
inline uint8_t Colour(int piece, int grid) { return static_cast<uint8_t>(piece * 4 + grid + 1); }

/// The marker image of a variant and frame of graphic 33: its colour and its column.
inline uint8_t MarkerColour(int variant, int frame) { return static_cast<uint8_t>(150 + variant * 6 + frame); }

/// A frame's image numbers as a definition file holds them.
inline CCountedShorts Shorts(std::initializer_list<int16_t> values) {
    CCountedShorts s;
    s.m_Count = static_cast<uint8_t>(values.size());
    s.m_pValues = new int16_t[values.size() ? values.size() : 1]();
    std::copy(values.begin(), values.end(), s.m_pValues);
    return s;
}

/// A variant's tables: `facings` facings of `frames` frames each, frame k of facing f holding
/// what image(f, k) gives.
template <class Image>
CCountedTableList Variant(int facings, int frames, Image image) {
    CCountedTableList list;
    list.m_Count = static_cast<uint8_t>(facings);
    list.m_pTables = new CCountedTable[facings ? facings : 1];
    for (int f = 0; f < facings; ++f) {
        CCountedTable& t = list.m_pTables[f];
        t.m_Count = static_cast<uint8_t>(frames);
        t.m_pEntries = new CCountedShorts[frames ? frames : 1];
        t.m_pExtras = new uint8_t[frames ? frames : 1]();
        for (int k = 0; k < frames; ++k) t.m_pEntries[k] = Shorts({image(f, k)});
    }
    return list;
}

class BlitCity : public ::testing::Test {
protected:
    void SetUp() override {
        ScreenWidth = 640;
        ScreenHeight = 480;
        m_City = std::make_unique<city>();
        g_pCity = m_City.get();
        LoadPieces();
        Clip(640, 480);
    }
    void TearDown() override {
        m_City.reset();
        g_pCity = nullptr;
    }

    void LoadPieces() {
        namespace dq = datakit::quellatro;
        dq::LocationsData d;
        for (int p = 0; p < kPieces; ++p) {
            dq::LocationPieceData piece;
            for (int g = 0; g < 4; ++g) {
                const int t = p * 4 + g;
                piece.grids[size_t(g)] = p >= kSpecial0 ? dq::StaggeredGridData{2, 2, {t, t, t}} : dq::StaggeredGridData{1, 2, {t}};
            }
            d.pieces.push_back(piece);
        }
        d.specialPieces = {kSpecial0, kSpecial0 + 1, kSpecial0 + 2, kSpecial0 + 3};
        const std::vector<uint8_t> bytes = dq::locationsBytes(d);
        CBuffer b;
        b.SetData(bytes.data(), uint32_t(bytes.size()));
        ASSERT_EQ(m_City->m_MapGraphics.ReadLocations(b), 1);
        const int tiles = kPieces * 4;
        m_Pixels.assign(size_t(tiles) * 1024, 0);
        CMapGraphics& g = m_City->m_MapGraphics;
        g.m_pLocationTiles = std::make_unique<CLocationTile[]>(size_t(tiles));
        g.m_LocationTileCount = tiles;
        for (int t = 0; t < tiles; ++t) {
            std::fill(m_Pixels.begin() + t * 1024, m_Pixels.begin() + (t + 1) * 1024, uint8_t(t + 1));
            g.m_pLocationTiles[size_t(t)].m_pPixels = m_Pixels.data() + t * 1024;
            g.m_pLocationTiles[size_t(t)].SetHeader(4 << 13);
        }
    }

    /// A fresh rectangle of w x h: untouched cells, no owners, phase (0, 0), an empty buffer.
    void Clip(int w, int h) {
        CMapRenderState& rs = m_City->m_Render;
        rs.m_ClipWidth = w;
        rs.m_ClipHeight = h;
        rs.m_ClipOffsetX = rs.m_ClipOffsetY = 0;
        rs.m_MainMap = 1;
        rs.m_CellPhaseX = rs.m_CellPhaseY = 0;
        const int cells = m_City->CellCount();
        std::fill(m_City->CellStates(), m_City->CellStates() + cells, kCellUntouched);
        std::fill(m_City->CellOwners(), m_City->CellOwners() + cells, nullptr);
        std::fill(m_City->CompositionBuffer(), m_City->CompositionBuffer() + 640 * 480, kStale);
        rs.m_HitRects.clear();
    }

    uint8_t Pixel(int x, int y) const { return m_City->CompositionBuffer()[y * 640 + x]; }
    int32_t& State(int cx, int cy) { return m_City->CellStates()[cy * m_City->CellStride() + cx]; }
    void*& Owner(int cx, int cy) { return m_City->CellOwners()[cy * m_City->CellStride() + cx]; }

    /// A 1 x 1 image of a colour with offsets.
    static CSpriteImage Dot(uint8_t colour, int16_t xOffset = 0, int16_t yOffset = 0) {
        CSpriteImage im;
        im.m_Width = im.m_Height = 1;
        im.m_XOffset = xOffset;
        im.m_YOffset = yOffset;
        im.m_pPixels = std::make_unique<uint8_t[]>(1);
        im.m_pPixels[0] = colour;
        return im;
    }

    /// Vehicle-set graphics whose every frame is one dot: graphic g, variant v, facing f, frame
    /// k shows image (g x 16 + v) (colour 10 + g); graphic 33 the markers above the point.
    void LoadVehicleSet(int facings = 16) {
        CVehicleSpriteSet& set = m_City->m_GraphicDefs;
        set.Free();
        set.m_Graphics.resize(40);
        set.m_GraphicCount = 40;
        for (int g = 0; g < 40; ++g) {
            CVehicleGraphic& gr = set.m_Graphics[size_t(g)];
            const int variants = g == 33 ? 16 : 4;
            gr.m_VariantCount = uint8_t(variants);
            gr.m_Variants.clear();
            for (int v = 0; v < variants; ++v)
                gr.m_Variants.push_back(Variant(facings, g == 33 ? 6 : 2, [&](int, int k) {
                    set.m_Images.push_back(g == 33 ? Dot(MarkerColour(v, k), int16_t(v * 2), -20)
                                                   : Dot(uint8_t(10 + g)));
                    return int16_t(set.m_Images.size() - 1);
                }));
        }
        set.m_ImageCount = int32_t(set.m_Images.size());
    }

    SessionPools m_Pools;
    std::unique_ptr<city> m_City;
    std::vector<uint8_t> m_Pixels;
};

}  // namespace blit
