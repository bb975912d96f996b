// The main map over the laid and populated city, as the player sees it: the isometric city
// under the title-bar icons, a name label over a member of the player's gang, the info box
// over a building, the order panel and a rubber band, in the normal and the turned view. The
// pictures go to PNG files (into MAP_VIEW_PNG_DIR when it is set) to be looked at.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/display.h"
#include "main_map_fixture.h"
#include "map/map_tile.h"

namespace {

TEST_F(MainMap, ThePictureOfTheMainMapInBothTurns) {
    m_World->Populate();
    City().m_Names.Load();
    CGangster* g = Member<CGangster>(28, 7777);
    g->m_FirstName = 3;
    g->m_Surname = 5;
    g->m_WeaponKind = 1;
    const char* dir = std::getenv("MAP_VIEW_PNG_DIR");
    const std::filesystem::path to = dir ? std::filesystem::path(dir) : m_World->dir();
    for (int turned = 0; turned < 2; ++turned) {
        m_Map->m_bTurned = turned;
        m_Map->CentreOn(m_At.m_X * 96 + 48, m_At.m_Y * 96 + 48, 1);
        PointAt(400, 150);
        m_World->device().FillRect(0, 0, ScreenWidth, ScreenHeight, 0);
        m_Map->DrawFrame();  // fills the hit grid and the hit list
        m_Map->AddNameLabel(g);
        CMapTile* building = m_Map->BuildingUnderPointer();
        for (int dx = 0; !building && dx < 200; dx += 16) {
            PointAt(400 - dx, 150 + dx / 2);
            building = m_Map->BuildingUnderPointer();
        }
        if (building) m_Map->ShowInfoBox(building);
        MouseX = 60, MouseY = 80;
        m_Map->ShowOrderPanel(1);
        m_Map->m_nTool = 1;
        m_Map->m_abPanelItems[1] = 1;
        m_Map->m_nBandStartX = 300, m_Map->m_nBandStartY = 300;
        m_Map->m_nBandEndX = 420, m_Map->m_nBandEndY = 380;
        m_Map->m_bBandActive = 1;
        m_World->device().FillRect(0, 0, ScreenWidth, ScreenHeight, 0);
        m_Map->DrawFrame();
        ASSERT_EQ(m_World->device().Flip(), 1);
        EXPECT_FALSE(m_Map->m_Labels.empty());
        const std::string name = std::string("main_map_") + (turned ? "turned" : "normal") + ".png";
        ASSERT_TRUE(host::saveScreenshot((to / name).string()));
        m_Map->FreeNameLabels();
        m_Map->m_bBandActive = 0;
        m_Map->m_nBandStartX = -1;
        m_Map->ShowOrderPanel(0);
    }
}

}  // namespace
