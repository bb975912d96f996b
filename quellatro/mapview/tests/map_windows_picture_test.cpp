// The small and overview maps over the laid and populated city as the player sees them, with
// every data overlay, the territory borders and the grids, written to PNG files (into
// MAP_VIEW_PNG_DIR when it is set) to be looked at; and golden hashes of the overlay passes
// (the colour each tile or block gets), which change only when the overlay rules change.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/display.h"
#include "map_picker_fixture.h"

namespace {

struct OverlayCase {
    const char* name;
    uint32_t flags;
};

// Every overlay the title-bar icons show, and the grids.
const OverlayCase kOverlays[] = {
    {"plain", 0},     {"land_value", 0x10}, {"guards", 0x80},     {"attitude", 0x200},
    {"marks", 0x400}, {"borders", 0x800},   {"tile_marks", 0x40}, {"grids", 0x1 | 0x2 | 0x4 | 0x1000},
};

class MapPictures : public MapPicker {
protected:
    void SetUp() override {
        MapPicker::SetUp();
        m_World->Populate();
        // Some of the gang's territory, marks and a week's mark levels, so that every overlay
        // has something to show.
        for (int by = 10; by < 16; ++by)
            for (int bx = 14; bx < 22; ++bx) {
                CMapCell* cell = City().GetCell(bx, by);
                m_Leader->m_Territory.SetBit(bx, by);
                cell->m_MarkCount = static_cast<uint16_t>(bx + by);
                cell->m_MarkLevel = static_cast<uint8_t>((bx * 37 + by * 11) & 0xFF);
                cell->m_OwnedTiles[0] = 1;
            }
        City().UpdateTerritoryBorders();
        // Two gangs' areas overlapping, so that the borders alternate where they meet.
        const auto area = [&](int g, int x0, int y0, int x1, int y1) {
            for (int by = y0; by <= y1; ++by)
                for (int bx = x0; bx <= x1; ++bx) {
                    uint8_t code = 0;
                    if (by == y0) code |= 0x1;
                    if (by == y1) code |= 0x2;
                    if (bx == x0) code |= 0x4;
                    if (bx == x1) code |= 0x8;
                    City().m_Render.m_TerritoryBorders[g][by * 40 + bx] = code;
                }
        };
        area(0, 14, 10, 19, 13);
        area(1, 18, 12, 23, 16);
        m_A.SetRect(60, 40, 119, 89);
        m_B.SetRect(80, 50, 89, 59);
        m_C.SetRect(95, 60, 104, 69);
        m_D.SetRect(70, 70, 74, 74);
    }
    void Give(CMapWindowBase* w, uint32_t flags) {
        Send(w, kViewClear, 0xFFFFFFFF);
        Send(w, kViewSet | kViewGridA | kViewGridB | kViewGridC | kViewGridD, flags, &m_A, &m_B, &m_C, &m_D);
    }
    std::filesystem::path Dir() const {
        const char* dir = std::getenv("MAP_VIEW_PNG_DIR");
        return dir ? std::filesystem::path(dir) : m_World->dir();
    }
    // FNV-1a over the overlay colours of every tile (small map) or block (overview).
    static uint32_t Hash(uint32_t h, int32_t v) {
        for (int i = 0; i < 4; ++i) h = (h ^ static_cast<uint8_t>(v >> (8 * i))) * 16777619u;
        return h;
    }

    CBitGrid m_A{200, 160}, m_B{200, 160}, m_C{200, 160}, m_D{200, 160};
};

TEST_F(MapPictures, TheSmallMapWithEveryOverlay) {
    auto* map = Open<CSmallMapWindow>(1);
    map->CentreOn(90 * 96, 60 * 96, 3);
    for (const OverlayCase& c : kOverlays) {
        Give(map, c.flags);
        m_World->device().FillRect(0, 0, ScreenWidth, ScreenHeight, 0);
        map->Draw();
        ASSERT_EQ(m_World->device().Flip(), 1);
        ASSERT_TRUE(host::saveScreenshot((Dir() / (std::string("small_map_") + c.name + ".png")).string()));
    }
}

TEST_F(MapPictures, TheOverviewWithEveryOverlay) {
    auto* map = Open<COverviewMapWindow>(0);
    map->CentreOn(20 * 480, 16 * 480, 4);
    for (const OverlayCase& c : kOverlays) {
        Give(map, c.flags);
        m_World->device().FillRect(0, 0, ScreenWidth, ScreenHeight, 0);
        map->Draw();
        ASSERT_EQ(m_World->device().Flip(), 1);
        ASSERT_TRUE(host::saveScreenshot((Dir() / (std::string("overview_") + c.name + ".png")).string()));
    }
}

TEST_F(MapPictures, GoldenHashesOfTheOverlayPasses) {
    auto* small = Open<CSmallMapWindow>(1);
    auto* overview = Open<COverviewMapWindow>(0);
    std::string got;
    for (const OverlayCase& c : kOverlays) {
        Give(small, c.flags);
        Give(overview, c.flags);
        uint32_t hs = 2166136261u, ho = 2166136261u;
        for (int ty = 0; ty < 160; ++ty)
            for (int tx = 0; tx < 200; ++tx)
                hs = Hash(hs, small->OverlayColour(City().GetTile(tx, ty), tx, ty));
        for (int row = 0; row < 32; ++row)
            for (int column = 0; column < 40; ++column)
                ho = Hash(ho, overview->OverlayColour(City().GetCell(column, row), column, row));
        char line[96];
        std::snprintf(line, sizeof line, "%s %08x %08x\n", c.name, hs, ho);
        got += line;
    }
    EXPECT_EQ(got,
              "plain 46be81c5 6afa21c5\n"
              "land_value 40a4ebe5 362a3e9d\n"
              "guards 56ffb57d 6afa21c5\n"
              "attitude 46be81c5 bb3b66ed\n"
              "marks 22ba4db1 0261f312\n"
              "borders 46be81c5 6afa21c5\n"
              "tile_marks 46be81c5 6afa21c5\n"
              "grids 0ac72ed0 dcb0c370\n");
}

}  // namespace
