// A new city's police: the chief runs the station and his reserve stands there, named and
// counted; the city's save of that police reads back to the same bytes.
#include <gtest/gtest.h>

#include <string>

#include "city/tests/new_city_fixture.h"
#include "foundation/buffer.h"
#include "law/officials.h"
#include "map/plot.h"
#include "shell/game_constants.h"

namespace {

class PoliceNewCityTest : public NewCityFixture {};

TEST_F(PoliceNewCityTest, TheChiefAndHisReserveStandAtTheStation) {
    ASSERT_EQ(Build(7), 1);
    city& c = C();
    CPoliceChief* chief = c.m_pPoliceChief;
    ASSERT_NE(chief, nullptr);
    const CMapPos station = c.m_CivicSites[0];
    EXPECT_EQ(chief->m_StationPos, station);
    EXPECT_EQ(chief->m_Pos.m_X, station.m_X);
    EXPECT_EQ(chief->m_Pos.m_Y, station.m_Y);
    auto* plot = dynamic_cast<CPlot*>(c.GetTile(station.m_X, station.m_Y));
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetKind(), 8) << "the station is a municipal building";
    EXPECT_EQ(plot->GetRunner(), static_cast<CEntity*>(chief)) << "he runs the station";
    EXPECT_EQ(CPerson::KindName(chief->m_Kind, 0), std::string("Police chief"));
    EXPECT_STRNE(chief->GetSurname(), "");

    const int force = GameConstant(9);
    EXPECT_GE(force, 30) << "enough for the weekly planning to field squads";
    EXPECT_LE(force, 80);
    // The first week's planning has sent the force out on its duties.
    EXPECT_EQ(chief->CountStaff(), force + 1);
    EXPECT_GT(chief->m_BackupSquads.m_Count, 0);
    int staff = 0;
    chief->ForEachStaff([&](CPerson* person) {
        auto* p = dynamic_cast<CPoliceman*>(person);
        ASSERT_NE(p, nullptr);
        ++staff;
        EXPECT_EQ(p->m_pChief, chief);
        EXPECT_EQ(CPerson::KindName(p->m_Kind, p->GetSex()), std::string("Policeman"));
        EXPECT_STRNE(p->GetFirstName(), "");
        EXPECT_EQ(c.FindObjectById(p->m_Id), static_cast<CMapObject*>(p));
    });
    EXPECT_EQ(staff, force);
    for (CPoliceman* p : chief->m_Reserve) {
        EXPECT_EQ(p->m_Pos.m_X, station.m_X);
        EXPECT_EQ(p->m_Pos.m_Y, station.m_Y);
    }

    // The chief's part of the saved game, read back into a chief of his own, saves the same.
    CBuffer first;
    ASSERT_EQ(chief->Save(first), 1);
    ASSERT_EQ(chief->SaveRefs(first), 1);
    first.Seek(0);
    auto* back = new CPoliceChief;
    ASSERT_EQ(back->Load(first), 1);
    c.m_pPoliceChief = back;
    ASSERT_EQ(back->LoadRefs(first), 1);
    CBuffer again;
    ASSERT_EQ(back->Save(again), 1);
    ASSERT_EQ(back->SaveRefs(again), 1);
    ASSERT_EQ(again.GetSize(), first.GetSize());
    first.Seek(0);
    again.Seek(0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.GetCursor()), again.GetSize()),
              std::string(reinterpret_cast<const char*>(first.GetCursor()), first.GetSize()));
    c.m_pPoliceChief = chief;
    back->ForEachStaff([](CPerson* p) { p->RemoveFromTile(); });
    back->RemoveFromTile();
    delete static_cast<COfficial*>(back);
}

}  // namespace
