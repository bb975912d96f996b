// A new game as the session starts it: the management screens it opens on work out the gangs'
// territory borders, and the small map shows them in the gangs' colours (written to
// HOST_SCREENSHOT_DIR as small-map-borders.png when it is set).
#include <cstdlib>
#include <string>

#include "ai/gang_leader.h"
#include "datakit/quellatro/palette.h"
#include "host/display.h"
#include "mapview/map_windows.h"
#include "mapview/small_map_window.h"
#include "session_fixture.h"

namespace {

class SessionTerritoryTest : public SessionTest {};

TEST_F(SessionTerritoryTest, TheFirstScreensWorkOutTheBordersTheSmallMapDraws) {
    ASSERT_EQ(RunStartSession(), 1);
    StopThread();
    city& c = *g_pCity;
    CGangLeader* player = c.m_pPlayerGang;
    ASSERT_NE(player, nullptr);
    // The player's own headquarters block is territory that counts: a lone block or the edge of
    // a larger one.
    const int g = player->m_GangNumber;
    int counting = 0;
    for (int block = 0; block < 40 * 32; ++block) counting += c.m_Render.m_TerritoryBorders[g][block] != 0;
    EXPECT_GT(counting, 0);
    const int hx = player->m_BasePos.m_X / 5, hy = player->m_BasePos.m_Y / 5;
    EXPECT_NE(c.m_Render.m_TerritoryBorders[g][hy * 40 + hx] & 0xF, 0)
        << "headquarters block " << hx << "," << hy;

    // The small map over the headquarters with the borders shown.
    c.LoadMapLayerGraphics();
    const int index = CreateGameWindow(nullptr, 1, 0, 0, 632, 455, -1);
    auto* map = dynamic_cast<CSmallMapWindow*>(GetWindowAt(index));
    ASSERT_NE(map, nullptr);
    CViewFlagMessage show;
    show.m_Op = kViewSet;
    show.m_Bits = 0x800;
    map->SetViewFlags(&show);
    map->CentreOn(player->m_BasePos.m_X * 96, player->m_BasePos.m_Y * 96, 3);
    m_device->FillRect(0, 0, ScreenWidth, ScreenHeight, 0);
    map->Draw();
    // The start leaves the screen faded out: the game's palette for the picture.
    host::PaletteEntries pal{};
    const datakit::quellatro::Palette256& game = datakit::quellatro::gamePalette();
    for (size_t i = 0; i < 256; ++i) pal[i] = {game[i].r, game[i].g, game[i].b, 0};
    m_device->SetPaletteEntries(pal.data());
    ASSERT_EQ(m_device->Flip(), 1);
    if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR")) {
        EXPECT_TRUE(host::saveScreenshot(std::string(dir) + "/small-map-borders.png"));
    }
    DestroyWindowAt(index);
}

}  // namespace
