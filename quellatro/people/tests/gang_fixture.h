// Gang members on the walk city: four gangs based on one street spot, a last-week report to
// record leavers, and members of gang 1 made with no skills or intelligence.
#pragma once

#include "ai/gang_leader.h"
#include "ai/tests/gang_release.h"
#include "gang/gangster.h"
#include "known_objects.h"
#include "map/list_walk.h"
#include "people/accountant.h"
#include "people/target_tracker.h"
#include "person_fixture.h"
#include "weekly/weekly_cycle.h"

class GangTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        m_Home = StreetOfPiece(1);
        ASSERT_NE(m_Home.m_X, -1);
        for (int g = 0; g < 4; ++g) {
            auto* l = new CGangLeader;
            l->m_GangNumber = static_cast<uint8_t>(g);
            l->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
            l->m_Id = 900 + g;
            l->m_BasePos = m_Home;
            m_City->m_Gangs[g] = l;
        }
        g_pLastWeekReport = &m_Report;
    }
    void TearDown() override {
        g_pLastWeekReport = nullptr;
        for (CGangLeader* l : m_City->m_Gangs)
            if (l) {
                ReleaseGangMembers(l);
                l->m_Trackers.DeleteAll();
                // The city's reference pass on its way out must not meet the test's persons.
                l->m_pCustodian = nullptr;
            }
        m_City->m_HirePool.Clear();
        PeopleTest::TearDown();
    }
    CGangLeader* Gang(int g) { return m_City->m_Gangs[g]; }
    /// A hood of gang 1 with no skills or intelligence, so that F(29) = 50 plus a quarter of
    /// its hostility towards the gang.
    template <class T = CHood>
    T* Member(int32_t id = 100) {
        T* m = Make<T>(m_Home);
        m->m_Id = id;
        RegisterObject(*m_City, m);
        Gang(1)->AttachMember(m);
        m->m_pTask = new CTask;  // joining drops the task; the tests walk the member with one
        Gang(1)->m_Members.AddUnique(m);
        m->m_bLoyalty = 200;
        return m;
    }

    CMapPos m_Home;
    CLastWeekReport m_Report;
};

