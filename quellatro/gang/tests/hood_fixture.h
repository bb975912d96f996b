// Hoods on the walk city: the four gangs of the gang fixture, the generated game constants,
// combat tables and character profiles, and hoods of any gang placed on one long street.
#pragma once

#include <utility>
#include <vector>

#include "city/city.h"
#include "datakit/quellatro/constants.h"
#include "datakit/quellatro/world_tables.h"
#include "foundation/angles.h"
#include "gang/gangster.h"
#include "known_objects.h"
#include "people/tests/gang_fixture.h"
#include "shell/game_constants.h"
#include "weekly/last_week_report.h"
#include "weekly/message_log.h"

class HoodTest : public GangTest {
protected:
    void SetUp() override {
        GangTest::SetUp();
        BuildTrigTables();
        const std::vector<int32_t> values = datakit::quellatro::defaultConstants();
        for (size_t i = 0; i < values.size(); ++i) SetGameConstant(static_cast<int>(i + 1), values[i]);
        m_City->m_Combat.m_HitRows = datakit::quellatro::defaultHitRows();
        m_City->m_Combat.m_DamageRows = datakit::quellatro::defaultDamageRows();
        m_City->m_Combat.m_nHitRowCount = static_cast<int32_t>(m_City->m_Combat.m_HitRows.size());
        m_City->m_Combat.m_nDamageRowCount = static_cast<int32_t>(m_City->m_Combat.m_DamageRows.size());
        CCharGenTable& table = m_City->m_CharGen;
        for (const datakit::quellatro::CharGenRow& r : datakit::quellatro::defaultCharGen()) {
            CCharGenProfile p;
            p.m_nWeight = r.weight;
            p.m_nIntelligenceBase = r.intelligenceBase;
            p.m_nIntelligenceRange = r.intelligenceRange;
            for (int i = 0; i < 10; ++i) {
                p.m_anSkillBase[i] = r.skillBase[i];
                p.m_anSkillRange[i] = r.skillRange[i];
            }
            table.m_Profiles.push_back(p);
            table.m_nTotalWeight += r.weight;
        }
        table.m_nCount = static_cast<int32_t>(table.m_Profiles.size());
        m_Street = LongStreet();
        ASSERT_NE(m_Street.m_X, -1);
    }
    /// The generated close-combat moves, without which a brawl's blows cost no stamina and the
    /// brawl never ends.
    void LoadCloseCombatMoves() {
        CCartTable& t = m_City->m_CartTable;
        t.m_Moves.clear();
        for (const datakit::quellatro::CartMoveRow& row : datakit::quellatro::defaultCartMoves()) {
            CCartMove m;
            for (int l = 0; l < 4; ++l) {
                m.m_abCounts[l] = static_cast<uint8_t>(row.lists[l].size());
                for (const datakit::quellatro::CartVariantRow& v : row.lists[l])
                    m.m_Lists[l].push_back(CCartVariant{v.reaction, v.length, v.pushFlags, v.maxLoss});
            }
            t.m_Moves.push_back(m);
        }
        t.m_nCount = static_cast<int32_t>(t.m_Moves.size());
    }
    void TearDown() override {
        for (auto& [slot, old] : m_Swapped) *slot = old;
        for (CGangLeader* l : m_City->m_Gangs) ReleaseGangMembers(l);
        // Shots post events to the citizens around; the test's persons go before the city.
        for (CEntity* e : m_City->m_Owners) e->m_pPendingSource = nullptr;
        for (CPerson* p : m_City->m_Civilians) p->m_pPendingSource = nullptr;
        m_City->m_ExtraTickPersons.Clear();
        for (CMapObject* o : m_Extra) {
            m_City->m_DeleteQueue.Remove(o);
            o->RemoveFromTile();
            delete o;
        }
        GangTest::TearDown();
    }
    /// A walkable place whose tile row runs on as street for 12 tiles east.
    CMapPos LongStreet() const {
        for (int y = 5; y < 155; ++y)
            for (int x = 5; x < 180; ++x) {
                bool open = true;
                for (int k = 0; k < 12 && open; ++k) open = At(x + k, y).IsWalkable() != 0;
                if (open) return At(x, y);
            }
        return CMapPos();
    }
    /// The street place k tiles east of the start.
    CMapPos East(int k, int sub = 48) const { return At(m_Street.m_X + k, m_Street.m_Y, sub, 48); }
    /// A hood of the gang (15: of none) standing at pos, armed with weapon kind 1.
    template <class T = CHood>
    T* Hood(int gang, int32_t id, const CMapPos& pos) {
        T* h = Make<T>(pos);
        h->m_Id = id;
        RegisterObject(*m_City, h);
        if (gang != 15) {
            Gang(gang)->AttachMember(h);
            Gang(gang)->m_Members.AddUnique(h);
            if (!h->m_pTask) h->m_pTask = new CTask;
            h->SetPosition(pos);  // joining puts him at the base
        }
        h->m_bLoyalty = 200;
        h->m_WeaponKind = 1;
        return h;
    }
    /// A lieutenant of the gang, on its list.
    CLieutenant* Lieutenant(int gang, int32_t id) {
        auto* l = Hood<CLieutenant>(gang, id, m_Street);
        Gang(gang)->m_Members.Remove(l);
        Gang(gang)->m_Lieutenants.AddUnique(l);
        l->m_pTeamLeader = l;
        return l;
    }
    /// The tile of class T in place of the map's tile at (x, y) for the test; put back at its end.
    template <class T>
    T* Swap(int x, int y, T* tile) {
        CMapTile*& slot = m_City->GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        m_Swapped.push_back({&slot, slot});
        tile->m_X = static_cast<uint8_t>(x);
        tile->m_Y = static_cast<uint8_t>(y);
        slot = tile;
        return tile;
    }
    /// Objects the code under test made, deleted with the fixture.
    template <class T>
    T* Keep(T* o) {
        m_Extra.push_back(o);
        return o;
    }
    /// The messages of a kind in a gang's log, oldest first.
    std::vector<const CLogMessage*> Posts(int gang, int kind) const {
        std::vector<const CLogMessage*> out;
        const int category = CMessageLog::CategoryOf(kind);
        if (category < 0) return out;
        for (const CListNode<CLogMessage>* n = m_City->m_MessageLogs[gang]->m_Categories[category].m_Head; n;
             n = n->m_Next)
            if (n->m_Element && n->m_Element->m_Kind == kind) out.push_back(n->m_Element);
        return out;
    }
    /// The report's entries of a type (1 departed, 2 and 21 sightings, 6 casualties).
    size_t Entries(int type) const {
        size_t n = 0;
        for (const CReportEntry* e = m_Report.m_pHead; e; e = e->m_pNext) n += e->m_Type == type;
        return n;
    }
    size_t Sightings() const { return Entries(2) + Entries(21); }
    /// The outcome the week's report holds for the order; -1 when none.
    int Outcome(const COrder& o) const {
        for (const CReportEntry* e = m_Report.m_pHead; e; e = e->m_pNext)
            if ((e->m_Type == 0 || e->m_Type == 7) && e->m_pOrder && e->m_pOrder->m_nId == o.m_nId) return e->m_Outcome;
        return -1;
    }

    CMapPos m_Street;
    std::vector<CMapObject*> m_Extra;
    std::vector<std::pair<CMapTile**, CMapTile*>> m_Swapped;
};
