// A built city's police after the chief's first week: guards, patrols and backup squads on
// duty, then a crime made by the test gets an investigator who sets out for the site in his car.
// The city view following him goes to a PNG file (into MAP_VIEW_PNG_DIR when it is set).
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "datakit/quellatro/constants.h"
#include "gang/gangster.h"
#include "host/display.h"
#include "known_objects.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "mapview/tests/city_view_fixture.h"
#include "movement/vehicle.h"
#include "shell/game_constants.h"
#include "shell/shell_globals.h"
#include "ui/status_overlay.h"

namespace {

class PoliceOnDutyPicture : public CityViewScreen {
protected:
    void TearDown() override {
        if (CPoliceChief* chief = City().m_pPoliceChief) {
            for (int i = 0; i < CPoliceChief::kDutyLists; ++i)
                for (CPoliceLieutenant* l : chief->DutyList(i)) l->m_pCrimeEvent = nullptr;
            for (CCrimeEvent* e : chief->m_CrimeEvents) e->Destroy();
            chief->m_CrimeEvents.DeleteAll();
        }
        if (m_Suspect) {
            m_Suspect->RemoveFromTile();
            delete m_Suspect;
        }
        CityViewScreen::TearDown();
    }
    void Shoot(CPerson* follow, const char* name) {
        CCityViewWindow* v = View(0);
        if (v) {
            v->SetPerson(follow);
        } else {
            ASSERT_EQ(List().OpenViewFor(follow), 1);
            v = View(0);
        }
        ASSERT_NE(v, nullptr);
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
        ASSERT_TRUE(host::saveScreenshot((to / name).string()));
    }
    CGangster* m_Suspect = nullptr;
};

TEST_F(PoliceOnDutyPicture, AfterTheFirstWeekThePoliceAreOnDutyAndACrimeGetsAnInvestigator) {
    const std::vector<int32_t> values = datakit::quellatro::defaultConstants();
    for (size_t i = 0; i < values.size(); ++i) SetGameConstant(static_cast<int>(i + 1), values[i]);
    City().m_Names.Load();
    auto* chief = new CPoliceChief;
    City().m_pPoliceChief = chief;
    chief->m_Id = 5000;
    chief->Initialise();
    chief->NewWeek();
    EXPECT_GT(chief->m_GuardSquads.m_Count, 0) << "the guarded buildings of the generated economy";
    EXPECT_GT(chief->m_PatrolUnits.m_Count + chief->m_BackupSquads.m_Count, 0);
    EXPECT_EQ(chief->CountStaff(), GameConstant(9) + 1);
    ASSERT_NE(chief->m_GuardSquads.m_Head, nullptr);
    Shoot(chief->m_GuardSquads.m_Head->m_Element, "police_guard.png");

    // A crime a good drive from the station, by a gangster the police know of.
    const CMapPos station = chief->m_StationPos;
    CMapPos site;
    for (int d = 25; d < 80 && site.m_X == -1; ++d)
        for (int dx : {d, -d}) {
            CMapPos p(static_cast<int16_t>(station.m_X + dx), station.m_Y, 48, 48);
            CMapTile* t = City().GetTile(p.m_X, p.m_Y);
            if (t && t->GetKind() == kTileBusiness && p.HasStreetDoor()) {
                site = p;
                break;
            }
        }
    ASSERT_NE(site.m_X, -1);
    m_Suspect = new CGangster;
    m_Suspect->m_Id = 7700;
    m_Suspect->m_dwMemberFlags.m_nMemberGang = 1;
    m_Suspect->SetPosition(site);
    RegisterObject(City(), m_Suspect);
    CCrimeEvent* e = chief->CreateCrimeEvent(12);
    e->AddPerpetrator(m_Suspect);
    e->m_Pos = site;
    chief->NewWeek();
    auto* investigator = dynamic_cast<CPoliceLieutenant*>(e->m_pInvestigator);
    ASSERT_NE(investigator, nullptr) << "status " << e->GetStatus() << " reserve " << chief->m_Reserve.m_Count
                                     << " investigators " << chief->m_Investigators.m_Count << " perps "
                                     << int(e->m_PerpCount);
    EXPECT_EQ(e->GetStatus(), BeingInvestigated);
    ASSERT_NE(investigator->m_pCar, nullptr);

    // The investigator takes up his order and, sent to the site, drives there.
    bool toSite = false, drove = false;
    const CMapPos start = investigator->m_pCar->m_Pos;
    for (int tick = 0; tick < 3000 && !(toSite && drove); ++tick) {
        chief->TickVehicles();
        chief->Tick();
        if (!investigator->m_pTask || investigator->m_pTask->m_Order.m_Type != 33) continue;
        const COrder& o = investigator->m_pTask->m_Order;
        toSite = toSite || (o.m_TargetPos.m_X == site.m_X && o.m_TargetPos.m_Y == site.m_Y);
        if (investigator->m_pCar && !(investigator->m_pCar->m_Pos == start)) drove = true;
        // His draw may send him elsewhere first: he is sent to the site, as the draw can.
        if (o.GetStage() == 0 && !toSite && tick > 50) {
            investigator->m_pTask->m_Order.m_TargetPos = site;
            investigator->m_pTask->m_Order.SetStage(1);
            investigator->GoToTarget();
        }
    }
    EXPECT_TRUE(toSite);
    EXPECT_TRUE(drove) << "the car left the station";
    Shoot(investigator, "police_investigator.png");

    // The status overlay's police page counts the duties.
    const int index = CreateGameWindow(m_World->window(), 19, 20, 20, 210, 320, -1);
    auto* overlay = dynamic_cast<CTooltipWindow*>(GetWindowAt(index));
    ASSERT_NE(overlay, nullptr);
    KeyStateTable[4] = 1;  // key 3: the police page
    overlay->m_bHover = 1;
    overlay->Update();
    KeyStateTable[4] = 0;
    EXPECT_EQ(overlay->Page(), 2);
    m_World->device().FillRect(0, 0, ScreenWidth, ScreenHeight, 0);
    overlay->Draw();
    ASSERT_EQ(m_World->device().Flip(), 1);
    const char* dir = std::getenv("MAP_VIEW_PNG_DIR");
    const std::filesystem::path to = dir ? std::filesystem::path(dir) : m_World->dir();
    ASSERT_TRUE(host::saveScreenshot((to / "police_page.png").string()));
    DestroyWindowAt(index);
}

}  // namespace
