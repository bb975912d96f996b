// Gangster parties on the walk city with the law in place: a police chief, an FBI head and a
// mayor owned by the city, crime kinds whose evidence a test may set, citizens and policemen.
#pragma once

#include "hood_fixture.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/premises.h"
#include "people/city_officials.h"

class CrimeTest : public HoodTest {
protected:
    void SetUp() override {
        HoodTest::SetUp();
        m_City->m_pPoliceChief = new CPoliceChief;
        m_City->m_pFbiHead = new CFbiHead;
        m_City->m_pMayor = new CMayor;
    }
    void TearDown() override {
        // The events name the tests' own persons, whom the city's last pass must not meet.
        CPoliceChief* chief = m_City->m_pPoliceChief;
        chief->m_CrimeEvents.DeleteAll();
        m_City->m_pFbiHead->m_CrimeEvents.DeleteAll();
        // Nor the events the tests' persons posted to the police.
        for (int i = 0; i < CPoliceChief::kDutyLists; ++i)
            for (CPoliceLieutenant* l : chief->DutyList(i)) {
                l->m_PendingEvents.RemoveAll();
                l->m_pPendingSource = nullptr;
                for (CPoliceman* p : l->m_Squad) p->m_pPendingSource = nullptr;
            }
        for (CPoliceman* p : chief->m_Reserve) p->m_pPendingSource = nullptr;
        HoodTest::TearDown();
    }
    /// A gangster of the gang with `n` hoods following him on the street.
    CGangster* Party(int gang, int32_t id, int n, const CMapPos& at) {
        auto* g = Hood<CGangster>(gang, id, at);
        for (int i = 0; i < n; ++i) {
            auto* h = Hood(gang, id + 1 + i, at);
            Gang(gang)->m_Members.Remove(h);
            h->m_pCrewLeader = g;
            g->m_Followers.AddUnique(h);
        }
        return g;
    }
    /// A citizen walker (kind 16) at the place with the bytes towards gang g.
    CPerson* Walker(const CMapPos& at, int g, int hostility, int favour) {
        auto* p = Make<CPerson>(at);
        p->m_Kind = 16;
        p->SetHostility(g, hostility);
        p->SetFavour(g, favour);
        return p;
    }
    /// A policeman on the chief's reserve (the chief owns him) at the place.
    CPoliceman* Policeman(const CMapPos& at) {
        auto* p = new CPoliceman;
        p->m_pTask = new CTask;
        p->SetPosition(at);
        m_City->m_pPoliceChief->m_Reserve.AddUnique(p);
        return p;
    }
    /// The first business (kind 3) of the map with a street door, runner and all.
    CBuilding* Business() const {
        for (int y = 5; y < 155; ++y)
            for (int x = 5; x < 195; ++x) {
                auto* b = dynamic_cast<CBuilding*>(m_City->GetTile(x, y));
                if (b && b->GetKind() == kTileBusiness && At(x, y).HasStreetDoor() && !b->GetLinkedBuilding()) return b;
            }
        return nullptr;
    }
    /// A crime of the order type by the gangster against the victim.
    CCrimeEvent* Crime(CGangster* g, int type, CEntity* victim) {
        COrder o;
        o.m_Type = static_cast<uint8_t>(type);
        o.m_TargetPos = g->m_Pos;
        return g->ReportCrime(&o, victim);
    }
    void Evidence(int kind, int value) { m_City->m_CrimeKinds[kind].m_bEventWeight = static_cast<uint8_t>(value); }
};
