// A lieutenant of gang 1 with a team of hoods on the walk city, the order types' efforts and
// team sizes set by each test, and the people the code under test makes adopted for deletion.
#pragma once

#include <algorithm>
#include <set>

#include "hood_fixture.h"
#include "people/task.h"

class LieutenantTest : public HoodTest {
protected:
    void SetUp() override {
        HoodTest::SetUp();
        m_City->m_DayLength = 12000;
        m_City->m_WeekLength = 720000;
        for (CCrimeKind& k : m_City->m_CrimeKinds) k.m_nBaseEffort = 100, k.m_nMinTeam = 1;
        // The gang's base: block (2, 2); no base premises among its sites.
        Gang(1)->m_BasePos = CMapPos(10, 10, 48, 48);
        Gang(1)->m_Cash = 100000;
        m_City->m_pPlayerGang = Gang(0);
    }
    void TearDown() override {
        // What the code made (promoted and demoted members) goes with the fixture.
        std::set<const void*> known;
        for (CMapObject* o : m_Extra) known.insert(o);
        auto adopt = [&](CGangMember* m) {
            if (m && !IsMade(m) && !known.count(m) && !ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(m))) {
                known.insert(m);
                m_Extra.push_back(m);
            }
        };
        auto party = [&](CGangster* g) {
            adopt(g);
            for (CGangMember* f : g->m_Followers) adopt(f);
        };
        for (CGangLeader* g : m_City->m_Gangs) {
            if (!g) continue;
            for (CList<CLieutenant>* list : {&g->m_Lieutenants, &g->m_Lieutenants2})
                for (CLieutenant* l : *list) {
                    party(l);
                    for (CGangMember* m : l->m_Hoods) adopt(m);
                    for (CGangMember* m : l->m_Captured) adopt(m);
                    for (CGangster* s : l->m_SubLeaders) party(s);
                }
            for (CGangster* s : g->m_Gangsters) party(s);
            for (CGangMember* m : g->m_Members) adopt(m);
            for (CGangMember* m : g->m_Members2) adopt(m);
        }
        HoodTest::TearDown();
    }
    bool IsMade(const CMapObject* o) const {
        return std::any_of(m_Made.begin(), m_Made.end(), [o](const auto& p) { return p.get() == o; });
    }
    /// A lieutenant of gang 1 with n hoods in his team, ids from `id` on.
    CLieutenant* Team(int32_t id, int n) {
        CLieutenant* l = Lieutenant(1, id);
        for (int i = 0; i < n; ++i) {
            CHood* h = Hood(1, id + 1 + i, East(1 + i % 8));
            Gang(1)->m_Members.Remove(h);
            l->AddTeamMember(h);
        }
        return l;
    }
    CHood* TeamHood(CLieutenant* l, int i) {
        auto* n = l->m_Hoods.GetAt(static_cast<uint32_t>(i));
        return n ? AsHood(n->m_Element) : nullptr;
    }
    /// An order of the type for that many people, at a place when given.
    static COrder Order(int type, int people, CMapPos at = CMapPos()) {
        COrder o(0, 1);
        o.m_Type = static_cast<uint8_t>(type);
        o.m_ParamB = static_cast<uint8_t>(people);
        o.m_TargetPos = at;
        return o;
    }
    /// An order over blocks (x, y) of a 40 x 32 grid.
    static COrder AreaOrder(int type, int people, std::initializer_list<std::pair<int, int>> blocks) {
        COrder o = Order(type, people);
        o.m_Area.Resize(40, 32);
        for (auto [x, y] : blocks) o.m_Area.SetBit(x, y);
        return o;
    }
};
