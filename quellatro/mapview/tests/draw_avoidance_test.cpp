// In a game alone the map drawing runs the walkers' avoidance: of two walkers meeting head-on on
// a pavement of the drawn screen one side-steps the other, while the same two off the screen
// walk on into each other until the screen shows them.
#include <gtest/gtest.h>

#include <memory>

#include "mapview/tests/render_world.h"
#include "people/action.h"
#include "people/task.h"

namespace {

class DrawnWalkers : public ::testing::Test {
protected:
    void SetUp() override {
        m_World = std::make_unique<RenderWorld>(640, 480, 21);
        ASSERT_TRUE(m_World->ok());
        g_pCity = &m_World->world();
    }
    void TearDown() override { m_World.reset(); }

    /// A walker at pos heading along y by dy to end.
    CPerson* Walker(const CMapPos& pos, int dy, const CMapPos& end) {
        auto* p = new CPerson;
        p->m_pTask = new CTask;
        p->SetPosition(pos);
        p->SetAction(ACTION_STAND);
        auto* leg = new CAction(GOAL_WALK);
        leg->m_Data.m_Walk.m_dx = 0;
        leg->m_Data.m_Walk.m_dy = static_cast<int8_t>(dy);
        leg->m_Data.m_Walk.m_EndPos = end;
        p->m_pTask->m_Steps.PushFront(leg);
        m_World->world().m_Civilians.AddUnique(p);
        return p;
    }
    /// A pavement place of a north-south street piece near the centre, with room along y.
    bool Pavement(CMapPos& at) const {
        city& c = m_World->world();
        const CMapPos centre = m_World->Centre();
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const int x = centre.m_X + dx, y = centre.m_Y + dy;
                CMapTile* t = c.GetTile(x, y);
                if (!t || t->GetKind() != kTileStreet || static_cast<CStreetTile*>(t)->m_Piece != 0) continue;
                for (int sx : {48, 36, 60, 24, 72}) {
                    // Room on both sides of the two lines for the side-steps.
                    bool room = true;
                    for (int ox = -12; ox <= 15 && room; ox += 3)
                        for (int sy = 8; sy <= 52 && room; sy += 4)
                            room = CMapPos(int16_t(x), int16_t(y), int8_t(sx + ox), int8_t(sy)).IsWalkable();
                    if (room) {
                        at = CMapPos(int16_t(x), int16_t(y), int8_t(sx), 20);
                        return true;
                    }
                }
            }
        return false;
    }
    std::unique_ptr<RenderWorld> m_World;
};

TEST_F(DrawnWalkers, TwoWalkersMeetingHeadOnPassWhenTheScreenDrawsThem) {
    CMapPos at;
    ASSERT_TRUE(Pavement(at)) << "no pavement near the centre";
    CPerson* south = Walker(at, 1, CMapPos(at.m_X, int16_t(at.m_Y + 2), at.m_SubX, 20));
    CPerson* north = Walker(CMapPos(at.m_X, at.m_Y, int8_t(at.m_SubX + 3), 40), -1,
                            CMapPos(at.m_X, int16_t(at.m_Y - 2), int8_t(at.m_SubX + 3), 40));
    // A screen elsewhere leaves them on their legs.
    m_World->DrawScreen(CMapPos(20, 20, 48, 48), 0);
    EXPECT_EQ(south->m_pTask->m_Steps.GetCount(), 1);
    EXPECT_EQ(north->m_pTask->m_Steps.GetCount(), 1);
    // The screen that shows them: the first drawn steps out of the line, walks past and back
    // onto its way; the other, seeing him step aside, walks on.
    m_World->DrawScreen(at, 0);
    const int southSteps = south->m_pTask->m_Steps.GetCount(),
              northSteps = north->m_pTask->m_Steps.GetCount();
    ASSERT_TRUE((southSteps == 3) != (northSteps == 3)) << southSteps << " and " << northSteps;
    CPerson* stepper = southSteps == 3 ? south : north;
    const int d = stepper == south ? 1 : -1;
    const CMapPos end = stepper == south ? CMapPos(at.m_X, int16_t(at.m_Y + 2), at.m_SubX, 20)
                                         : CMapPos(at.m_X, int16_t(at.m_Y - 2), int8_t(at.m_SubX + 3), 40);
    CAction* out = stepper->FrontStep();
    EXPECT_EQ(out->m_Data.m_Walk.m_dy, d);
    EXPECT_NE(out->m_Data.m_Walk.m_dx, 0) << "the first leg leaves the line";
    EXPECT_EQ(out->m_pNext->m_Data.m_Walk.m_dx, 0) << "then along it";
    EXPECT_EQ(out->m_pNext->m_pNext->m_Data.m_Walk.m_dx, -out->m_Data.m_Walk.m_dx) << "and back";
    EXPECT_EQ(out->m_pNext->m_pNext->m_Data.m_Walk.m_EndPos, end);
    EXPECT_EQ((stepper == south ? north : south)->m_pTask->m_Steps.GetCount(), 1);
    // With the avoidance switched off the drawing leaves the legs alone.
    south->m_pTask->m_Steps.Clear();
    north->m_pTask->m_Steps.Clear();
    m_World->world().m_AvoidanceOn = 0;
    auto* leg = new CAction(GOAL_WALK);
    leg->m_Data.m_Walk.m_dy = 1;
    leg->m_Data.m_Walk.m_EndPos = CMapPos(at.m_X, int16_t(at.m_Y + 2), at.m_SubX, 20);
    south->m_pTask->m_Steps.PushFront(leg);
    m_World->DrawScreen(at, 0);
    EXPECT_EQ(south->m_pTask->m_Steps.GetCount(), 1);
}

}  // namespace
