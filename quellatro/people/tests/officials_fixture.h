// The city officials on the walk city with the small gangs: the generated constants (every
// divisor positive), a police chief and an FBI head owned by the city, a local session whose
// computer-gang flags the tests set, and persons of the official classes owned by the test.
#pragma once

#include <memory>
#include <vector>

#include "datakit/quellatro/constants.h"
#include "gang_fixture.h"
#include "law/officials.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "net/net_session.h"
#include "people/city_officials.h"
#include "shell/game_constants.h"

class OfficialsTest : public GangTest {
protected:
    void SetUp() override {
        GangTest::SetUp();
        const std::vector<int32_t> values = datakit::quellatro::defaultConstants();
        for (size_t i = 0; i < values.size(); ++i) SetGameConstant(static_cast<int>(i + 1), values[i]);
        m_City->m_pPoliceChief = new CPoliceChief;
        m_City->m_pFbiHead = new CFbiHead;
        g_pNetSession = &m_Net;
    }
    void TearDown() override {
        g_pNetSession = nullptr;
        // The events name the tests' own persons, whom the city's last reference pass must not meet.
        if (CPoliceChief* chief = m_City->m_pPoliceChief) {
            for (int i = 0; i < CPoliceChief::kDutyLists; ++i)
                for (CPoliceLieutenant* l : chief->DutyList(i)) l->m_pCrimeEvent = nullptr;
            chief->m_CrimeEvents.DeleteAll();
        }
        if (m_City->m_pFbiHead) m_City->m_pFbiHead->m_CrimeEvents.DeleteAll();
        m_City->m_Judges.RemoveAll();
        GangTest::TearDown();
    }
    /// Frees the judges the city made itself (an election's new candidates): the fixture's
    /// judge list holds the tests' own.
    void DeleteCityJudges() {
        while (CJudge* j = m_City->m_Judges.m_Head ? m_City->m_Judges.m_Head->m_Element : nullptr) {
            m_City->m_Judges.Remove(j);
            delete j;
        }
    }
    /// Sets the person's bytes towards gang g.
    static void Bytes(CPerson& p, int g, int hostility, int favour) {
        p.SetHostility(g, hostility);
        p.SetFavour(g, favour);
    }
    /// The first building tile of the map that is its own entrance, from (x0, y0) on.
    CMapPos EntranceTile(int x0 = 5, int y0 = 5) const {
        for (int y = y0; y < 155; ++y)
            for (int x = x0; x < 195; ++x) {
                CMapTile* t = m_City->GetTile(x, y);
                if (!t || t->GetKind() < 1 || t->GetKind() > 10) continue;
                int ex = x, ey = y;
                GetEntrancePosition(ex, ey);
                if (ex == x && ey == y) return At(x, y);
            }
        return CMapPos();
    }

    /// A tile of class T in place of the map's tile at (x, y).
    template <class T>
    T* ReplaceTile(int x, int y) {
        CMapTile*& slot = m_City->GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        delete slot;
        auto* t = new T;
        slot = t;
        t->m_X = static_cast<uint8_t>(x);
        t->m_Y = static_cast<uint8_t>(y);
        return t;
    }

    CNetSession m_Net{nullptr};
};
