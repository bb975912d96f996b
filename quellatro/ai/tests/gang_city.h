// Gangs on the walk city: four gang objects drawn with the city's 24 character records, based on
// one street spot, a last-week report, and members made in code that the gangs own. A site
// block gives each test headquarters premises, businesses of chosen types, a warehouse and a
// charity.
#pragma once

#include "ai/gang_leader.h"
#include "gang/gangster.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/list_walk.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "map/warehouse.h"
#include "people/accountant.h"
#include "people/tests/person_fixture.h"
#include "weekly/weekly_cycle.h"

class GangCityTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        m_City->SetFixedTables();
        m_Home = StreetOfPiece(1);
        ASSERT_NE(m_Home.m_X, -1);
        for (int g = 0; g < 4; ++g) m_City->m_Gangs[g] = NewGang(g);
        g_pLastWeekReport = &m_Report;
    }
    void TearDown() override {
        g_pLastWeekReport = nullptr;
        // The fixture frees the groups before the city's last reference pass: the members
        // let go of them first.
        for (CGangLeader* g : m_City->m_Gangs) {
            if (!g) continue;
            CList<CGangMember> all;
            g->CollectMembers(&all);
            for (CGangster* c : g->m_Gangsters)
                for (CGangMember* m : c->m_Followers) all.AddUnique(m);
            for (CGangMember* m : all) m->m_pGroup = nullptr;
        }
        PeopleTest::TearDown();
    }
    CGangLeader* NewGang(int g) {
        auto* l = new CGangLeader;
        l->m_GangNumber = static_cast<uint8_t>(g);
        l->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
        l->m_Id = 900 + g;
        l->m_BasePos = m_Home;
        return l;
    }
    CGangLeader* Gang(int g) { return m_City->m_Gangs[g]; }

    /// A member of the class, attached to the gang (which owns him once listed).
    template <class T = CHood>
    T* Join(int g, int32_t id, int wage = 0) {
        auto* m = new T;
        m->m_Id = id;
        Gang(g)->AttachMember(m);
        m->SetWage(wage);
        return m;
    }
    CHood* Hood(int g, int32_t id, int wage = 0) {
        CHood* h = Join<CHood>(g, id, wage);
        Gang(g)->m_Members.AddUnique(h);
        return h;
    }
    CLieutenant* Lieutenant(int g, int32_t id, int wage = 0, bool promoted = false) {
        auto* l = Join<CLieutenant>(g, id, wage);
        l->m_pTeamLeader = l;
        (promoted ? Gang(g)->m_Lieutenants2 : Gang(g)->m_Lieutenants).AddUnique(l);
        return l;
    }
    /// A crew leader with a crew of hoods, under the lieutenant or in the gang's own list.
    CGangster* Crew(int g, int32_t id, std::initializer_list<int32_t> hoods, CLieutenant* under = nullptr) {
        auto* c = Join<CGangster>(g, id);
        c->m_pTeamLeader = under;
        if (under) under->m_SubLeaders.AddUnique(c);
        else Gang(g)->m_Gangsters.AddUnique(c);
        for (int32_t hid : hoods) {
            CHood* h = Join<CHood>(g, hid);
            h->m_pCrewLeader = c;
            h->m_pTeamLeader = under;
            c->m_Followers.AddUnique(h);
        }
        return c;
    }

    /// A tile of a site block: the tile the test puts in, deleting what stood there.
    template <class T>
    T* Put(int x, int y, T* t) {
        CMapTile*& slot = m_City->GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        delete slot;
        slot = t;
        t->m_X = static_cast<uint8_t>(x);
        t->m_Y = static_cast<uint8_t>(y);
        return t;
    }

    CMapPos m_Home;
    CLastWeekReport m_Report;
};
