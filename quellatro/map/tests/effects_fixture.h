// A map for the effect tests: plain tiles everywhere, the economics tables (attacks read them),
// the generated damage animations, and persons the test owns.
#pragma once

#include "datakit/quellatro/damage.h"
#include "datakit/quellatro/economy.h"
#include "economy_fixture.h"
#include "map_fixture.h"
#include "mapview/tests/sprite_defs.h"

class EffectMapTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        FillEconomy(*m_City, datakit::quellatro::defaultEconomy());
        MakeMap();
        m_Damage = datakit::quellatro::defaultDamage();
        std::vector<uint8_t> bytes = datakit::quellatro::damageBytes(m_Damage);
        CBuffer b;
        b.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ASSERT_EQ(m_City->m_MapGraphics.ReadDamage(b), 1);
        LoadUniformSpriteDefs(*m_City, 4);
    }

    /// A walking person standing at a position.
    CPerson* PersonAt(const CMapPos& p) {
        CPerson* person = Make<CPerson>();
        person->SetPosition(p);
        return person;
    }

    /// The objects on a tile's chain.
    std::vector<CMapObject*> ObjectsOn(int x, int y) const {
        std::vector<CMapObject*> out;
        CMapTile* t = m_City->GetTile(x, y);
        CMapObject* o = nullptr;
        if (t)
            for (int more = t->FirstObject(&o); more; more = t->NextObject(&o)) out.push_back(o);
        return out;
    }

    bool IsOn(const CMapObject* o, int x, int y) const {
        for (CMapObject* p : ObjectsOn(x, y))
            if (p == o) return true;
        return false;
    }

    datakit::quellatro::DamageData m_Damage;
};
