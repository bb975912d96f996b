// A whole city laid from a generated layout: full cells, built counts, and the same saved
// cells for the same seed.
#include <gtest/gtest.h>

#include <map>

#include "city_layout.h"
#include "datakit/quellatro/economy.h"
#include "economy_fixture.h"
#include "map/building.h"
#include "map_fixture.h"
#include "mapview/tests/sprite_defs.h"

namespace {

uint64_t Fnv(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

std::vector<uint8_t> BuildAndSave(uint32_t seed) {
    GameRandomSeed(seed);
    city c;
    g_pCity = &c;
    FillEconomy(c, datakit::quellatro::defaultEconomy());
    // Four variants to every graphic, as the street furniture and decorations were drawn from
    // when this hash was pinned.
    LoadUniformSpriteDefs(c, 4, 4, 4);
    c.CreateCells();
    LayCity(c);
    CBuffer s;
    int ok = 1;
    for (int i = 0; i < 40 * 32; ++i) ok &= c.m_ppCells[i]->Save(s);
    EXPECT_EQ(ok, 1);
    std::vector<uint8_t> bytes = BytesOf(s);
    g_pCity = nullptr;
    return bytes;
}

TEST(CityBuild, AWholeCityHasNoEmptyPlaceAndCountsItsBuildings) {
    GameRandomSeed(7);
    city c;
    g_pCity = &c;
    FillEconomy(c, datakit::quellatro::defaultEconomy());
    c.CreateCells();
    LayCity(c);
    std::map<int, int> mains;
    int types[71] = {};
    for (int i = 0; i < 40 * 32; ++i) {
        CMapCell* cell = c.m_ppCells[i];
        if (cell->m_Type >= 0 && cell->m_Type <= 70) ++types[cell->m_Type];
        for (CMapTile* t : cell->m_pTiles) {
            ASSERT_NE(t, nullptr) << "cell " << i << " type " << cell->m_Type;
            if (t->GetKind() == kTileBusiness)
                if (auto* b = dynamic_cast<CBuilding*>(t); b && !b->GetLinkedBuilding()) ++mains[b->GetBusinessType()];
        }
    }
    CEconomyTables& e = c.m_Economy;
    int built = 0;
    for (int r = 0; r < (e.m_nFirst[kCatIndustrial] + e.m_nCount[kCatIndustrial]); ++r) {
        EXPECT_EQ(e.GetRecord(r)->m_nSupply, 64 * mains[r]) << "row " << r;
        built += mains[r];
    }
    EXPECT_GT(built, 100);
    EXPECT_GT(types[10] + types[11] + types[12] + types[13] + types[14], 0);
    g_pCity = nullptr;
}

TEST(CityBuild, TheSameSeedSavesTheSameCells) {
    std::vector<uint8_t> a = BuildAndSave(12345);
    std::vector<uint8_t> b = BuildAndSave(12345);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
    // Pins the order of the random draws of the whole build.
    EXPECT_EQ(Fnv(a), 15060741536305181432ull);
    std::vector<uint8_t> other = BuildAndSave(54321);
    EXPECT_FALSE(other == a);
}

TEST(CityBuild, ASavedCityLoadsIntoAnotherAndComesBackByteForByte) {
    const std::vector<uint8_t> first = BuildAndSave(12345);
    // Loaded over a city of another seed, so that whatever a tile's Load drops shows.
    GameRandomSeed(999);
    city c;
    g_pCity = &c;
    FillEconomy(c, datakit::quellatro::defaultEconomy());
    c.CreateCells();
    LayCity(c);
    auto roundTrip = [&](const std::vector<uint8_t>& bytes) {
        CBuffer in;
        in.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        in.Seek(0);
        int ok = 1;
        for (int i = 0; i < 40 * 32; ++i) ok &= c.m_ppCells[i]->Load(in);
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(in.GetPosition(), in.GetSize());
        CBuffer out;
        for (int i = 0; i < 40 * 32; ++i) ok &= c.m_ppCells[i]->Save(out);
        EXPECT_EQ(ok, 1);
        return BytesOf(out);
    };
    // A load puts each tile's objects back at the head of its chain, so one round trip turns
    // their order round and the second restores it.
    const std::vector<uint8_t> second = roundTrip(roundTrip(first));
    ASSERT_EQ(second.size(), first.size());
    size_t at = 0;
    while (at < first.size() && first[at] == second[at]) ++at;
    EXPECT_EQ(at, first.size()) << "the first difference";
    g_pCity = nullptr;
}

}  // namespace
