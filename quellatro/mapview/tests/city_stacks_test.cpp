// A whole city laid by the map code on the generated map art: every tile gets a stack whose
// pieces, type and cut pieces exist, and the same seed gives the same stacks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "city/city.h"
#include "datakit/quellatro/economy.h"
#include "datakit/quellatro/map_art.h"
#include "foundation/buffer.h"
#include "map/building.h"
#include "map/map_tile.h"
#include "map/tests/city_layout.h"
#include "map/tests/economy_fixture.h"
#include "shell/tests/session_pools.h"

namespace dq = datakit::quellatro;

namespace {

// Lays the city from a seed and returns every tile's saved stack, tile by tile.
std::vector<uint8_t> LayAndSaveStacks(uint32_t seed, int* emptyNonProxies) {
    SessionPools pools;
    GameRandomSeed(seed);
    auto c = std::make_unique<city>();
    g_pCity = c.get();
    FillEconomy(*c, dq::defaultEconomy());
    const std::vector<uint8_t> bytes = dq::locationsBytes(dq::defaultMapArt().locations);
    CBuffer in;
    in.SetData(bytes.data(), uint32_t(bytes.size()));
    EXPECT_EQ(c->m_MapGraphics.ReadLocations(in), 1);
    c->CreateCells();
    LayCity(*c);

    const CMapGraphics& g = c->m_MapGraphics;
    CBuffer out;
    *emptyNonProxies = 0;
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x) {
            CMapTile* t = c->GetTile(x, y);
            const CTileGraphic& s = *t->GetGraphics();
            EXPECT_EQ(s.Save(out), 1);
            // The parts of a large business around its main building are drawn by nothing of
            // their own when the business has no pictures for them.
            if (s.GetLayerCount() == 0) {
                if (!dynamic_cast<CMapProxy*>(t)) ++*emptyNonProxies;
                continue;
            }
            SCOPED_TRACE(testing::Message() << "tile " << x << "," << y << " kind " << int(t->GetKind()));
            EXPECT_NE(g.GetLocationType(s.m_Location), nullptr);
            for (int16_t p : s.m_Pieces) EXPECT_NE(g.GetPiece(p), nullptr) << p;
            for (int16_t cut : {s.m_UpperCut, s.m_GroundCut}) {
                if (cut != -1) {
                    EXPECT_NE(g.GetPiece(cut), nullptr) << cut;
                }
            }
            // The top piece names a roof picture of the top-down view.
            EXPECT_LT(g.GetPiece(s.m_Pieces.back())->m_Extra, dq::defaultMapArt().roofsA.size());
        }
    c.reset();
    g_pCity = nullptr;
    uint8_t* data = nullptr;
    uint32_t size = 0;
    out.GetData(&data, &size);
    return std::vector<uint8_t>(data, data + size);
}

TEST(CityStacks, EveryTileOfALaidCityHasAStackOfExistingPieces) {
    int empty = -1;
    const std::vector<uint8_t> first = LayAndSaveStacks(11, &empty);
    EXPECT_EQ(empty, 0);
    int again = -1;
    EXPECT_EQ(LayAndSaveStacks(11, &again), first) << "the same seed gives the same stacks";
    EXPECT_NE(LayAndSaveStacks(12, &again), first);
}

}  // namespace
