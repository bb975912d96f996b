// A city view over the laid and populated city, following a gangster of the player's gang with
// his skill panel open: isometric and top-down, normal and turned. The pictures go to PNG files
// (into MAP_VIEW_PNG_DIR when it is set) to be looked at; the top-down view keeps golden hashes.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "city_view_fixture.h"
#include "host/display.h"
#include "map/map_tile.h"

namespace {

uint64_t ViewFnv(const std::vector<uint8_t>& bytes) {
    uint64_t h = 1469598103934665603ull;
    for (uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    return h;
}

class CityViewPicture : public CityViewScreen {
protected:
    /// A street tile near the centre whose neighbours turn the view as asked.
    CMapPos PlaceFor(int turned) {
        const CMapPos c = m_World->Centre();
        for (int r = 0; r < 30; ++r)
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx) {
                    const int x = c.m_X + dx, y = c.m_Y + dy;
                    CMapTile* t = City().GetTile(x, y);
                    CMapTile* w = City().GetTile(x - 1, y);
                    CMapTile* e = City().GetTile(x + 1, y);
                    if (!t || !w || !e || t->GetKind() != 0) continue;
                    if (turned ? (w->GetKind() != 0 && e->GetKind() == 0) : (e->GetKind() != 0))
                        return CMapPos(int16_t(x), int16_t(y), 40, 60);
                }
        return c;
    }
    /// The back buffer's pixels inside a rectangle.
    std::vector<uint8_t> Pixels(const host::Rect& r) {
        const std::vector<uint8_t> all = m_World->Screen();
        std::vector<uint8_t> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(all[size_t(y) * ScreenWidth + size_t(x)]);
        return out;
    }
};

TEST_F(CityViewPicture, BothViewsAndBothTurnsOverTheLaidCity) {
    m_World->Populate();
    City().m_Names.Load();
    auto* g = AddPerson<CGangster>(28, 7777, m_World->Centre());
    g->m_FirstName = 3;
    g->m_Surname = 5;
    g->m_dwMemberFlags.Unpack(0x40);
    g->m_bIntelligence = 200;
    for (int i = 0; i < 10; ++i) g->m_Skills[i] = static_cast<uint8_t>(6 * i + 3);
    ASSERT_EQ(List().OpenViewFor(g), 1);
    CCityViewWindow* v = View(0);
    v->MoveTo(200, 100);
    v->SetClientSize(260, 200);
    v->m_bSkillsShown = 1;
    v->RenderSkillPanel();
    const char* dir = std::getenv("MAP_VIEW_PNG_DIR");
    const std::filesystem::path to = dir ? std::filesystem::path(dir) : m_World->dir();
    const uint64_t golden[2] = {0x794baa9a4623ec32, 0x4a79c92859181900};
    for (int mode = 0; mode < 2; ++mode)
        for (int turned = 0; turned < 2; ++turned) {
            g->SetPosition(PlaceFor(turned));
            v->m_nViewMode = mode;
            v->m_bTurned = 1 - turned;
            {
                host::CriticalSectionLock hold(WorldLock);
                v->FollowStep();
            }
            if (mode == 0) {
                EXPECT_EQ(v->m_bTurned, turned);
            }
            m_World->device().FillRect(0, 0, ScreenWidth, ScreenHeight, 0);
            v->Draw();
            const std::vector<uint8_t> client = Pixels(v->m_rcClient);
            size_t empty = 0;
            for (uint8_t p : client) empty += p == 0;
            EXPECT_LT(empty, client.size() / 10) << "the map fills the client area";
            ASSERT_EQ(m_World->device().Flip(), 1);
            const std::string name = std::string("city_view_") + (mode ? "topdown" : "isometric") +
                                     (turned ? "_turned" : "_normal") + ".png";
            ASSERT_TRUE(host::saveScreenshot((to / name).string()));
            if (mode == 1) {
                const uint64_t h = ViewFnv(client);
                // A change of the map builder, the roof art or the drawing changes the picture:
                // look at the new PNG and, when it is right, keep its hash here.
                EXPECT_EQ(h, golden[turned]) << std::hex << "new hash 0x" << h;
            }
        }
}

}  // namespace
