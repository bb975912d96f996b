// Cars and trucks on the street map with the generated vehicle script and sprite set: the
// vehicles a test makes are taken off the map before the city goes.
#pragma once

#include <memory>
#include <vector>

#include "datakit/quellatro/vehicle_script.h"
#include "datakit/quellatro/vehicle_sprites.h"
#include "foundation/buffer.h"
#include "movement/vehicle_kinds.h"
#include "movement/vehicle_script.h"
#include "street_map.h"

class TrafficTest : public StreetMapTest {
protected:
    std::vector<std::unique_ptr<CVehicle>> m_Vehicles;

    void SetUp() override {
        StreetMapTest::SetUp();
        namespace dq = datakit::quellatro;
        const std::vector<uint8_t> sprites = dq::vehicleSpritesBytes(dq::defaultVehicleSprites());
        CBuffer b;
        b.SetData(sprites.data(), uint32_t(sprites.size()));
        ASSERT_EQ(m_City->m_GraphicDefs.ReadDefinitions(b), 1);
        const std::vector<uint8_t> script = dq::vehicleScriptBytes(dq::defaultVehicleScript());
        CBuffer s;
        s.SetData(script.data(), uint32_t(script.size()));
        m_City->m_pVehicleScript = new CVehicleScript;
        ASSERT_EQ(m_City->m_pVehicleScript->Read(s), 1);
    }
    void TearDown() override {
        for (auto& v : m_Vehicles) {
            v->ClearOccupancy();
            v->ReleaseReservations();
            v->RemoveFromTile();
        }
        m_Vehicles.clear();
        StreetMapTest::TearDown();
    }
    template <class T>
    T* Add() {
        m_Vehicles.push_back(std::make_unique<T>());
        return static_cast<T*>(m_Vehicles.back().get());
    }
    /// A civilian car parked near pos, to drive (not parked for good).
    CCar* ParkedCar(const CMapPos& pos) {
        CCar* c = Add<CCar>();
        c->PlaceParked(0, pos);
        c->m_Flags2 &= ~0x80u;
        return c;
    }
    CStreetTile* Street(int x, int y) const {
        CMapTile* t = m_City->GetTile(x, y);
        return t && t->GetKind() == kTileStreet ? static_cast<CStreetTile*>(t) : nullptr;
    }
};

inline CMapPos P(int x, int y, int sx = 48, int sy = 48) {
    return CMapPos(int16_t(x), int16_t(y), int8_t(sx), int8_t(sy));
}
