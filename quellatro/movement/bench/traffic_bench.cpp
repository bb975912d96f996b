// One city step of every vehicle of a full city on the whole street map (with its junctions and
// warehouse blocks): the train, the 64 trams of the eight lines and 150 cars and trucks on trips
// across the map (a new trip as soon as one ends). "percent_of_step" is the time of one step in percent of the 30 ms simulation step.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "../tests/street_map_layout.h"
#include "datakit/quellatro/vehicle_script.h"
#include "datakit/quellatro/vehicle_sprites.h"
#include "foundation/buffer.h"
#include "foundation/random.h"
#include "movement/route.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "movement/vehicle_script.h"

namespace {

constexpr int kRoadVehicles = 150;

struct FullCity {
    std::unique_ptr<city> owner = std::make_unique<city>();
    city& c = *owner;
    std::vector<CVehicle*> road;

    FullCity() {
        GameRandomSeed(5);
        g_pCity = &c;
        streetmap::Lay(c);
        streetmap::AddWarehouses(c);
        c.FinishStreets();
        namespace dq = datakit::quellatro;
        const std::vector<uint8_t> sprites = dq::vehicleSpritesBytes(dq::defaultVehicleSprites());
        CBuffer b;
        b.SetData(sprites.data(), uint32_t(sprites.size()));
        c.m_GraphicDefs.ReadDefinitions(b);
        const std::vector<uint8_t> script = dq::vehicleScriptBytes(dq::defaultVehicleScript());
        CBuffer s;
        s.SetData(script.data(), uint32_t(script.size()));
        c.m_pVehicleScript = new CVehicleScript;
        c.m_pVehicleScript->Read(s);

        // The railway runs along block column 20; the station stands at the river's row.
        c.m_RailBlock = 20;
        c.m_pTrain = new CTrain;
        c.m_pTrain->SetStopBlock(streetmap::kRiverRow);
        c.m_pTrain->StartRun(true);
        // A new city's trams: four each way on every line.
        for (int line = 0; line < 4; ++line)
            for (int dir : {1, -1})
                for (int k = 0; k < 4; ++k) {
                    (new CTram)->StartOnLine(line, dir, 0, 20 + 40 * k);
                    (new CTram)->StartOnLine(line, 0, dir, 16 + 32 * k);
                }
        for (int i = 0; i < kRoadVehicles; ++i) {
            CVehicle* v;
            if (i % 2) {
                CTruck* t = new CTruck;
                c.m_Trucks.AddUnique(t);
                v = t;
            } else {
                CCar* car = new CCar;
                car->SetModel(uint8_t(i % 10 == 0 ? 1 : 0));
                c.m_Cars.AddUnique(car);
                v = car;
            }
            road.push_back(v);
            SendOff(v);
        }
    }
    ~FullCity() {
        for (CListNode<CTram>* n = c.m_Trams.m_Head; n; n = n->m_Next) Off(n->m_Element);
        for (CVehicle* v : road) Off(v);
        owner.reset();
        g_pCity = nullptr;
    }
    static void Off(CVehicle* v) {
        v->ClearOccupancy();
        v->ReleaseReservations();
        v->RemoveFromTile();
    }
    static CMapPos RandomStreet() {
        CMapPos p;
        p.PickRandomStreet();
        return p;
    }
    static void SendOff(CVehicle* v) {
        const CMapPos from = v->m_Pos.m_X >= 0 ? v->m_Pos : RandomStreet(), to = RandomStreet();
        v->SendTo(uint8_t(from.m_X), uint8_t(from.m_Y), uint8_t(to.m_X), uint8_t(to.m_Y), false);
    }
    /// The vehicles' part of the city tick, in its order: train, trams, trucks, cars.
    void Step() {
        c.m_pTrain->Tick();
        for (CListNode<CTram>* n = c.m_Trams.m_Head; n; n = n->m_Next) n->m_Element->Tick();
        for (CListNode<CTruck>* n = c.m_Trucks.m_Head; n; n = n->m_Next) n->m_Element->Tick();
        for (CListNode<CCar>* n = c.m_Cars.m_Head; n; n = n->m_Next) n->m_Element->Tick();
        for (CVehicle* v : road) {
            const CRouteStep* first = v->m_Route.m_pHead;
            if (first && first->m_Kind == ROUTE_HOLD) SendOff(v);
        }
    }
};

void TickEveryVehicleOfAFullCity(benchmark::State& state) {
    auto full = std::make_unique<FullCity>();
    // Spread the traffic over the map before measuring.
    for (int i = 0; i < 2000; ++i) full->Step();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) full->Step();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["vehicles"] = double(1 + full->c.m_Trams.m_Count + kRoadVehicles);
    state.counters["percent_of_step"] = seconds / double(state.iterations()) / 0.030 * 100.0;
}

}  // namespace

BENCHMARK(TickEveryVehicleOfAFullCity)->Unit(benchmark::kMicrosecond);
