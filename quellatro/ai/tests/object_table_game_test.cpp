// Weeks of a whole game with the city's id-to-object table in use: after every tick, after the
// end of the week, after the gangs' turns and after a load (persons made, hired, promoted,
// killed and removed all the while), every id answers as the walk of every list does.
#include <gtest/gtest.h>

#include <cstdint>

#include "ai/tests/headless_game.h"
#include "city/tests/new_city_fixture.h"

namespace {

class ObjectTableGame : public NewCityFixture {
protected:
    // A share of the ids handed out so far (one in `stride`, a different share each time) and
    // a few never handed out; each asked twice, so that the table is built and read.
    void ExpectTheWalksAnswers(const char* when, int step, int32_t stride = 13) {
        city& c = C();
        for (int round = 0; round < 2; ++round)
            for (int32_t id = -2 + step % stride; id <= c.m_NextObjectId + 2; id += stride) {
                CMapObject* walked = c.FindObjectByIdWalking(id);
                ASSERT_EQ(c.FindObjectById(id), walked) << when << " " << step << ", id " << id;
            }
    }
};

TEST_F(ObjectTableGame, EveryIdAnswersAsTheWalkOfEveryList) {
    ASSERT_EQ(Build(53), 1);
    city& c = C();
    c.m_pPlayerGang = c.m_Gangs[0];
    int step = 0;
    for (int week = 1; week <= 2; ++week) {
        c.m_TickStep = 10;
        c.m_WeekEnding = 0;
        for (int tick = 0; !c.m_WeekEnding && !c.m_GameOver; ++tick) {
            c.Tick();
            ExpectTheWalksAnswers("tick", ++step, tick % 200 == 0 ? 13 : 401);
            if (HasFatalFailure()) return;
        }
        c.EndOfWeek();
        ExpectTheWalksAnswers("end of week", ++step);
        for (int index = FindWindowOfType(18, 0); index >= 0; index = FindWindowOfType(18, 0)) DestroyWindowAt(index);
        c.m_WeekStartClock = c.m_GameClock;
        c.m_WeekEnding = 0;
        headlessgame::WaitWindowSteps(c);
        ExpectTheWalksAnswers("gangs' turns", ++step);
        if (HasFatalFailure()) return;
        if (week == 1) {
            // A load fills every id in place and every list anew.
            ASSERT_EQ(c.Save("week1.sav"), 1);
            ASSERT_EQ(c.Load("week1.sav"), 1);
            for (int index = FindWindowOfType(14, 0); index >= 0; index = FindWindowOfType(14, 0)) DestroyWindowAt(index);
            ExpectTheWalksAnswers("loaded", ++step);
        }
    }
    EXPECT_GT(c.m_NextObjectId, 0);
}

}  // namespace
