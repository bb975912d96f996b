// The management screens coming up (after the week's end, after a load) work out the gangs'
// territory borders that the small and overview maps draw, and what the player knows of the
// rivals' territory.
#include <gtest/gtest.h>

#include "../../ui/tests/ui_fixture.h"
#include "city/city.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "mini_world.h"
#include "screens/game_screen.h"
#include "ui/window_manager.h"

namespace {

class TerritoryScreen : public UiScreen {
protected:
    void SetUp() override {}
    void TearDown() override {
        if (m_index >= 0) DestroyWindowAt(m_index);
        Close();
    }
    int m_index = -1;
};

TEST_F(TerritoryScreen, TheScreensComingUpDrawTheRivalsBordersAndTheirKnownTerritory) {
    MiniWorld w;
    city& c = w.world;
    c.CreateCells();
    CGangLeader rival;
    rival.m_GangNumber = 2;
    // A rival's building in block (12, 7), which the player's gang has found out.
    CMapCell* cell = c.GetCell(12, 7);
    auto* plot = new CPlot;
    plot->m_X = 12 * 5 + 2, plot->m_Y = 7 * 5 + 2;
    plot->m_Kind = kTilePlot;
    cell->At(2, 2) = plot;
    plot->SetOwner(&rival);
    plot->SetGangFlag(0);
    cell->m_OwnedTiles[2] = 1;
    // What the last week left: stale codes, and nothing known.
    c.m_Render.m_TerritoryBorders[1][0] = 15;
    w.leader.m_KnownTerritory.ClearAll();

    Open(640, 480);
    SetWindowLayer(1);
    m_index = CreateGameWindow(m_window, 13, 0, 0, 640, 480, -1);
    ASSERT_GE(m_index, 0);
    EXPECT_EQ(c.m_Render.m_TerritoryBorders[2][7 * 40 + 12], 15)
        << "a lone block is closed on all four sides";
    EXPECT_EQ(c.m_Render.m_TerritoryBorders[1][0], 0);
    EXPECT_TRUE(w.leader.m_KnownTerritory.TestBit(12, 7));
    EXPECT_EQ(w.leader.m_KnownTerritory.CountSet(), 1);
    DestroyWindowAt(m_index);
    m_index = -1;
    plot->SetOwner(nullptr);
}

}  // namespace
