// A new city's police station in a city view: the chief set up at the station with his reserve
// of policemen, the view following the chief. The picture goes to a PNG file (into
// MAP_VIEW_PNG_DIR when it is set) to be looked at.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "city_view_fixture.h"
#include "datakit/quellatro/constants.h"
#include "host/display.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "shell/game_constants.h"

namespace {

class PoliceStationPicture : public CityViewScreen {};

TEST_F(PoliceStationPicture, TheChiefAndHisReserveAtTheStation) {
    const std::vector<int32_t> values = datakit::quellatro::defaultConstants();
    for (size_t i = 0; i < values.size(); ++i) SetGameConstant(static_cast<int>(i + 1), values[i]);
    City().m_Names.Load();
    auto* chief = new CPoliceChief;
    City().m_pPoliceChief = chief;
    chief->m_Id = 5000;
    chief->Initialise();
    const CMapPos station = City().m_CivicSites[0];
    ASSERT_NE(station.m_X, -1);
    ASSERT_EQ(City().GetTile(station.m_X, station.m_Y)->GetKind(), 8) << "the station is a municipal building";
    EXPECT_EQ(CPerson::KindName(chief->m_Kind, 0), std::string("Police chief"));
    ASSERT_EQ(chief->m_Reserve.m_Count, GameConstant(9));
    for (CPoliceman* p : chief->m_Reserve) {
        EXPECT_EQ(p->m_Pos.m_X, station.m_X);
        EXPECT_EQ(p->m_Pos.m_Y, station.m_Y);
        EXPECT_EQ(CPerson::KindName(p->m_Kind, p->GetSex()), std::string("Policeman"));
    }
    ASSERT_EQ(List().OpenViewFor(chief), 1);
    CCityViewWindow* v = View(0);
    v->MoveTo(100, 60);
    v->SetClientSize(420, 320);
    {
        host::CriticalSectionLock hold(WorldLock);
        v->FollowStep();
    }
    m_World->device().FillRect(0, 0, ScreenWidth, ScreenHeight, 0);
    v->Draw();
    ASSERT_EQ(m_World->device().Flip(), 1);
    const char* dir = std::getenv("MAP_VIEW_PNG_DIR");
    const std::filesystem::path to = dir ? std::filesystem::path(dir) : m_World->dir();
    ASSERT_TRUE(host::saveScreenshot((to / "police_station.png").string()));
}

}  // namespace
