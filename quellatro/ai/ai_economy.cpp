// The gangs' goods economy: the turn's distribution of goods from producers and warehouses to
// the sites that sell them, in proportion to their free space when there is not enough, the
// surplus stored by lorry; the lorries' trips and their unloading; exports to the nearer export
// point; and the week's settlement of the jobs and the export income.
#include "ai/ai_economy.h"

#include <algorithm>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/map_builder.h"
#include "foundation/random.h"
#include "map/building.h"
#include "map/premises.h"
#include "map/warehouse.h"
#include "movement/ai_delivery.h"
#include "movement/vehicle_kinds.h"

namespace {

// Null for a null tile, for another kind of tile, or for an object of another class, so callers
// need test only the result. Building and Warehouse work the same way for kinds 3 and 6.
CBusinessPremises* Premises(CMapTile* t) {
    return t && t->GetKind() == 2 ? dynamic_cast<CBusinessPremises*>(t) : nullptr;
}
CBuilding* Building(CMapTile* t) {
    return t && t->GetKind() == 3 ? BuildingOf(t) : nullptr;
}
CWarehouse* Warehouse(CMapTile* t) {
    return t && t->GetKind() == 6 ? dynamic_cast<CWarehouse*>(t) : nullptr;
}

/// Premises whose business type sells the second and third goods.
bool SellsGoods(const CBusinessPremises* p) {
    // Types 2 and 8 are the producers that PlanTurn draws goods 2 and 0 from, so a producer is not
    // served as an outlet as well.
    switch (p->m_BusinessType) {
        case 2:
        case 3:
        case 5:
        case 8:
        case 10:
        case 13:
            return false;
        default:
            return true;
    }
}

/// A site and what it has to give or take.
struct Slot {
    CMapTile* tile;
    // Crates, stock units or free space, depending on the list. The sources and outlets handed to
    // one Fill must use the same unit.
    int32_t amount;
};
using Slots = std::vector<Slot>;

int32_t Sum(const Slots& s) {
    int32_t n = 0;
    for (const Slot& x : s) n += x.amount;
    return n;
}

/// The offers to the outlets of a supply S against a demand D.
std::vector<int32_t> Offers(const Slots& outlets, int32_t supply, int32_t demand) {
    std::vector<int32_t> offers;
    int32_t extra = demand > supply && supply > 0 ? demand % supply : 0;
    for (const Slot& o : outlets) {
        int32_t offer = o.amount;
        if (demand > supply) {
            // The product is made in 64 bits so that it cannot overflow before the division. With
            // demand above supply the rounded share is below the outlet's space, so the extra one
            // still fits.
            offer = static_cast<int32_t>(int64_t(supply) * o.amount / demand);
            if (o.amount > 0 && extra > 0) ++offer, --extra;
        }
        offers.push_back(offer);
    }
    return offers;
}

/// Fills the offers from the sources in list order; `move` carries each transfer.
template <class F>
void Fill(Slots& sources, const Slots& outlets, std::vector<int32_t> offers, F move) {
    size_t s = 0, o = 0;
    while (s < sources.size() && o < outlets.size()) {
        if (sources[s].amount <= 0) {
            ++s;
            continue;
        }
        if (offers[o] <= 0) {
            ++o;
            continue;
        }
        const int32_t n = std::min(offers[o], sources[s].amount);
        // `move` gets the list elements themselves, not copies: PlanTurn tells a producer from a
        // warehouse by the element's address.
        move(sources[s], outlets[o], n);
        sources[s].amount -= n;
        offers[o] -= n;
    }
}

template <class F>
Slots Collect(CList<CMapTile>& list, F amount) {
    Slots out;
    for (CMapTile* t : list)
        if (t && CAiEconomy::IsActiveSite(t))
            if (const int32_t n = amount(t); n >= 0) out.push_back({t, n});
    return out;
}

/// Crates added to a site by the good; 0 for a site that holds none of it.
void AddCrates(CMapTile* t, int good, int n) {
    if (CBusinessPremises* p = Premises(t)) {
        good == 0 ? p->AddCrates1(n) : good == 1 ? p->AddCrates2(n) : p->AddCrates3(n);
    } else if (CBuilding* b = Building(t)) {
        good == 0 ? b->AddCrates1(n) : good == 1 ? b->AddCrates2(n) : b->AddCrates3(n);
    } else if (CWarehouse* w = Warehouse(t)) {
        good == 0 ? w->AddCrates1(n) : good == 1 ? w->AddCrates2(n) : w->AddCrates3(n);
    }
}

/// A site's free space for returned crates of the good.
int32_t FreeCrates(CMapTile* t, int good) {
    if (CBusinessPremises* p = Premises(t))
        return good == 0 ? p->GetFreeSpace1() : good == 1 ? p->GetFreeSpace2() : p->GetFreeSpace3();
    // A building's third good is asked for in crates here, while PlanTurn uses GetFreeSpace3
    // beside the premises' free units.
    if (CBuilding* b = Building(t))
        return good == 0 ? b->GetFreeSpace1() : good == 1 ? b->GetFreeSpace2() : b->GetFreeSpace3Crates();
    // Goods 0 and 1 are measured against the same space in a warehouse; good 2 has its own.
    if (CWarehouse* w = Warehouse(t)) return good == 2 ? w->GetFreeSpace3() : w->GetFreeSpace1();
    return 0;
}

/// The city's export points: the docks and the railway station, x = -1 when absent.
CMapPos ExportPoint(int i) {
    if (!g_pCity) return CMapPos(-1, -1, 0, 0);
    return g_pCity->m_LandmarkSites[i == 0 ? kSiteDocks : kSiteStation];
}

int32_t Squared(int x0, int y0, int x1, int y1) {
    return (x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0);
}

}  // namespace

// Needs a plot with the 0x100 flag, at level 0, whose runner exists and is not of kind 30.
// Planning leaves out a site that fails this, and DeliverJob turns back a lorry that reaches one.
int CAiEconomy::IsActiveSite(CMapTile* tile) {
    auto* plot = PlotOf(tile);
    if (!plot || !(plot->GetPlotFlags() & 0x100) || plot->GetLevel() != 0) return 0;
    const CEntity* runner = plot->GetRunner();
    return runner && runner->m_Kind != 30 ? 1 : 0;
}

// v counts 100 for each crate, as DeliverJob tallies it. The rate of the band reached applies to
// the whole amount, not just to the part above the limit: for good 0, 700 gives 7 * 90 = 630 and
// 800 gives 8 * 85 = 680. Above 5500 the rate is 50.
int32_t CAiEconomy::ExportIncome(int good, int32_t v) {
    static constexpr int32_t kBands[7] = {700, 1500, 2300, 3100, 3900, 4700, 5500};
    int32_t rate = 50;
    for (int i = 0; i < 7; ++i)
        if (v <= kBands[i]) {
            rate = 90 - 5 * i;
            break;
        }
    const int32_t per = good == 0 ? 100 : good == 1 ? 50 : 10;
    return v / per * rate;
}

// Makes the jobs and nothing more: the caller takes the crates from the source, and RouteLorries
// sends the lorries off.
void CAiEconomy::StartJobs(const CMapTile* source, const CMapTile* destination, int good, int amount,
                           bool exportJob) {
    if (amount < 1 || !source || !destination) return;
    // Rounded up so that no lorry carries more than 32. 70 crates need 3 loads: 23 each and 1
    // over, so 24, 23 and 23.
    const int loads = (amount + 31) / 32;
    const int each = amount / loads, more = amount % loads;
    for (int i = 0; i < loads; ++i) {
        CVehicle* lorry = nullptr;
        if (g_pCity && g_pCity->m_Trucks.m_Head) {
            CTruck* t = g_pCity->m_Trucks.m_Head->m_Element;
            // Taken out of the city's pool of idle trucks so that the next load cannot get the
            // same one. CompleteJob puts it back.
            g_pCity->m_Trucks.Remove(t);
            lorry = t;
        }
        if (!lorry) lorry = new CTruck;
        auto* job = new CAiDelivery;
        job->m_pVehicle = lorry;
        // The low two bits hold the good; DeliverJob reads them back with the same mask.
        job->m_Flags = (static_cast<uint32_t>(good) & 3u) | (exportJob ? kJobExport : 0u);
        job->m_Load = static_cast<uint8_t>(each + (i < more ? 1 : 0));
        job->m_FromX = source->m_X;
        job->m_FromY = source->m_Y;
        job->m_ToX = destination->m_X;
        job->m_ToY = destination->m_Y;
        m_Deliveries.AddUnique(job);
    }
}

// Sends every job that still has a vehicle, including those left from earlier calls. A finished
// job has none.
void CAiEconomy::RouteLorries() {
    for (CAiDelivery* j : m_Deliveries)
        if (j && j->m_pVehicle)
            j->m_pVehicle->SendTo(j->m_FromX, j->m_FromY, j->m_ToX, j->m_ToY, (j->m_Flags & kJobExport) != 0);
}

// The order matters: outlets are served first, and the surplus is then read afresh from what the
// producers still hold. Lorries are routed last, when all the jobs exist. Without a gang the turn
// is counted and nothing else happens.
void CAiEconomy::PlanTurn() {
    ++m_Turns;
    CGangLeader* g = m_pGang;
    if (!g) return;
    int32_t* t = m_Tallies;
    for (CMapTile* s : g->m_Premises)
        if (CBusinessPremises* p = Premises(s)) p->m_Dispatched = 0;

    // `amount` is asked of premises of the given type; -1 makes Collect drop the others.
    auto producers = [&](int type, auto amount) {
        return Collect(g->m_Premises, [&](CMapTile* s) -> int32_t {
            CBusinessPremises* p = Premises(s);
            return p && p->m_BusinessType == type ? amount(p) : -1;
        });
    };
    auto outletPremises = [&](auto amount) {
        return Collect(g->m_Premises, [&](CMapTile* s) -> int32_t {
            CBusinessPremises* p = Premises(s);
            return p && SellsGoods(p) ? amount(p) : -1;
        });
    };
    auto warehouses = [&](auto amount) {
        return Collect(g->m_Warehouses, [&](CMapTile* s) -> int32_t {
            CWarehouse* w = Warehouse(s);
            return w ? amount(w) : -1;
        });
    };
    auto buildings = [&](auto amount) {
        return Collect(g->m_RunBuildings, [&](CMapTile* s) -> int32_t {
            CBuilding* b = Building(s);
            return b ? amount(b) : -1;
        });
    };

    // Good 0 to its outlets, by lorry.
    Slots prod0 = producers(8, [](CBusinessPremises* p) { return p->GetWholeCrates1(); });
    Slots ware0 = warehouses([](CWarehouse* w) { return w->GetWholeCrates1(); });
    Slots out0 = Collect(g->m_Premises, [&](CMapTile* s) -> int32_t {
        CBusinessPremises* p = Premises(s);
        return p && p->m_BusinessType == 12 ? p->GetFreeSpace1() : -1;
    });
    // The tallies start as totals and are counted down with each transfer, so after the
    // distribution they show what was left over and what stayed unserved.
    t[kProducerCrates0] = Sum(prod0);
    t[kWarehouseCrates0] = Sum(ware0);
    t[kOutletSpace0] = Sum(out0);
    // Good 2 is handed over at once without a lorry, so it is counted in stock units and not in
    // whole crates.
    Slots prod2 = producers(2, [](CBusinessPremises* p) { return p->GetStock3(); });
    Slots ware2 = warehouses([](CWarehouse* w) { return w->GetStock3(); });
    Slots out2 = outletPremises([](CBusinessPremises* p) { return p->GetFreeUnits3(); });
    // Premises come first in out2 and buildings after them. This index is the border that later
    // decides which class the goods are added to.
    const size_t premisesOut2 = out2.size();
    for (const Slot& b : buildings([](CBuilding* b) { return b->GetFreeSpace3(); })) out2.push_back(b);
    t[kProducerStock2] = Sum(prod2);
    t[kWarehouseStock2] = Sum(ware2);
    t[kOutletRoom2] = Sum(out2);

    {
        const int32_t supply = t[kProducerCrates0] + t[kWarehouseCrates0], demand = t[kOutletSpace0];
        if (supply > 0 && demand > 0) {
            Slots sources = prod0;
            const size_t producersEnd = prod0.size();
            sources.insert(sources.end(), ware0.begin(), ware0.end());
            Fill(sources, out0, Offers(out0, supply, demand), [&](Slot& from, const Slot& to, int32_t n) {
                StartJobs(from.tile, to.tile, 0, n, false);
                // `from` is an element of `sources`, where the producers stand before the
                // warehouses, so its address tells which it is. This holds as long as the list is
                // not copied or resized during Fill.
                const bool producer = &from < sources.data() + producersEnd;
                if (producer)
                    Premises(from.tile)->TakeCrates1(n);
                else
                    Warehouse(from.tile)->TakeCrates1(n);
                t[producer ? kProducerCrates0 : kWarehouseCrates0] -= n;
                t[kOutletSpace0] -= n;
            });
        }
    }
    {
        // Good 2 to its outlets, at once.
        const int32_t supply = t[kProducerStock2] + t[kWarehouseStock2], demand = t[kOutletRoom2];
        if (supply > 0 && demand > 0) {
            Slots sources = prod2;
            const size_t producersEnd = prod2.size();
            sources.insert(sources.end(), ware2.begin(), ware2.end());
            Fill(sources, out2, Offers(out2, supply, demand), [&](Slot& from, const Slot& to, int32_t n) {
                const bool producer = &from < sources.data() + producersEnd;
                if (producer)
                    Premises(from.tile)->TakeStock3(n);
                else
                    Warehouse(from.tile)->TakeStock3(n);
                if (&to < out2.data() + premisesOut2)
                    Premises(to.tile)->AddStock3(n);
                else
                    Building(to.tile)->AddStock3(n);
                t[producer ? kProducerStock2 : kWarehouseStock2] -= n;
                t[kOutletRoom2] -= n;
            });
        }
    }
    {
        // Good 1 from the warehouses to the buildings, at once.
        Slots ware1 = warehouses([](CWarehouse* w) { return w->GetStock2(); });
        Slots out1 = buildings([](CBuilding* b) { return b->GetSharedFreeSpace(); });
        t[kWarehouseStock1] = Sum(ware1);
        // The premises' room counts in the demand although this step serves buildings alone, so it
        // lowers their share. With 50 in stock, 60 of room in premises and 40 in a building, the
        // building is offered 50 * 40 / 100 = 20 and 30 stay in the warehouse.
        t[kOutletSpace1] =
            Sum(outletPremises([](CBusinessPremises* p) { return p->GetSharedFreeRoom(); })) + Sum(out1);
        const int32_t supply = t[kWarehouseStock1], demand = t[kOutletSpace1];
        if (supply > 0 && demand > 0)
            Fill(ware1, out1, Offers(out1, supply, demand), [&](Slot& from, const Slot& to, int32_t n) {
                Warehouse(from.tile)->TakeStock2(n);
                Building(to.tile)->AddStock2(n);
                t[kWarehouseStock1] -= n;
                t[kOutletSpace1] -= n;
            });
    }
    // The surplus of goods 0 and 2 into the warehouses, by lorry.
    for (int good : {0, 2}) {
        // Read again after the transfers above, so this is what the outlets did not take. Good 2
        // is now counted in whole crates because it travels by lorry.
        Slots rest = good == 0 ? producers(8, [](CBusinessPremises* p) { return p->GetWholeCrates1(); })
                               : producers(2, [](CBusinessPremises* p) { return p->GetWholeCrates3(); });
        Slots room =
            warehouses([good](CWarehouse* w) { return good == 0 ? w->GetFreeSpace1() : w->GetFreeSpace3(); });
        std::vector<int32_t> offers;
        // No shares here: each warehouse is offered its full space and they fill up in list order.
        // What finds no room stays with the producer.
        for (const Slot& r : room) offers.push_back(r.amount);
        Fill(rest, room, offers, [&](Slot& from, const Slot& to, int32_t n) {
            StartJobs(from.tile, to.tile, good, n, false);
            if (good == 0)
                Premises(from.tile)->TakeCrates1(n);
            else
                Premises(from.tile)->TakeCrates3(n);
        });
    }
    RouteLorries();
}

// An amount of 0, or one above the stock, means every whole crate held; a negative one does
// nothing. The load goes to the nearer export point.
void CAiEconomy::ExportCrates(CMapTile* warehouse, int good, int amount) {
    CWarehouse* w = Warehouse(warehouse);
    if (!w || !g_pCity || good < 0 || good > 2) return;
    const CMapPos a = ExportPoint(0), b = ExportPoint(1);
    CMapPos to;
    if (a.m_X == -1 && b.m_X == -1) return;  // no export point: the crates stay
    if (a.m_X == -1)
        to = b;
    else if (b.m_X == -1)
        to = a;
    else {
        // Squared distances are enough to compare. The random number is drawn only on a tie, so
        // other exports do not advance the game's random sequence.
        const int32_t da = Squared(w->m_X, w->m_Y, a.m_X, a.m_Y), db = Squared(w->m_X, w->m_Y, b.m_X, b.m_Y);
        if (da != db)
            to = da < db ? a : b;
        else
            to = (GameRandom() & 1) == 0 ? b : a;
    }
    CMapTile* point = g_pCity->GetTile(to.m_X, to.m_Y);
    const int held = good == 0   ? w->GetWholeCrates1()
                     : good == 1 ? w->GetWholeCrates2()
                                 : w->GetWholeCrates3();
    if (amount == 0 || amount > held) amount = held;
    // Checked before anything is taken, so an order that cannot be carried out leaves the stock as
    // it was.
    if (!point || amount < 1) return;
    good == 0 ? w->TakeCrates1(amount) : good == 1 ? w->TakeCrates2(amount) : w->TakeCrates3(amount);
    StartJobs(w, point, good, amount, true);
}

// Settles a load at its destination. kNotYet means that it was refused and must go home; the job
// is then marked kJobBack, and the next call counts it as returned. A job without a vehicle was
// settled earlier and counts nothing.
int CAiEconomy::DeliverJob(CAiDelivery& job) {
    if (!job.m_pVehicle) return kDone;
    // The remainder turns a stored 3 into 0, which keeps the tally index within the three goods.
    const int good = static_cast<int>(job.m_Flags & 3u) % 3;
    const bool exportJob = (job.m_Flags & kJobExport) != 0;
    if (job.m_Flags & kJobBack) {
        // Returned loads are tallied in crates, because EndOfWeek puts them back into sites;
        // delivered and exported ones count 100 a crate.
        m_Tallies[(exportJob ? kExportReturned : kReturned) + good] += job.m_Load;
        return kDone;
    }
    CMapTile* at = g_pCity ? g_pCity->GetTile(job.m_ToX, job.m_ToY) : nullptr;
    int result = kDone;
    switch (at ? at->GetKind() : 0) {
        case 2:
        case 3:
        case 6:
            if (!IsActiveSite(at)) {
                result = kNotYet;
            } else if (exportJob) {
                m_Tallies[kExported + good] += job.m_Load * 100;
            } else {
                AddCrates(at, good, job.m_Load);
                m_Tallies[kDelivered + good] += job.m_Load * 100;
            }
            break;
        case 1:
            result = kNotYet;
            break;
        case 8:
            // On this kind of tile an export is credited without asking for an active site. A load
            // that is not an export ends here uncounted.
            if (exportJob) m_Tallies[kExported + good] += job.m_Load * 100;
            break;
        default:
            break;
    }
    if (result == kNotYet) job.m_Flags |= kJobBack;
    return result;
}

// A null lorry means all of them. A lorry whose route begins with ROUTE_HOLD has arrived and its
// job is settled; the others are moved on.
void CAiEconomy::TickLorry(CVehicle* lorry) {
    for (CAiDelivery* j : m_Deliveries) {
        if (!j || !j->m_pVehicle || (lorry && j->m_pVehicle != lorry)) continue;
        CVehicle* v = j->m_pVehicle;
        const CRouteStep* first = v->m_Route.GetAt(0);
        if (!first || first->m_Kind != ROUTE_HOLD) {
            // A lorry not yet on the map waits for its trip.
            if (v->m_Pos.m_X != -1) v->Tick();
            continue;
        }
        v->m_DriveState = 0;
        if (!CompleteJob(*j)) {
            v->m_Route.Clear();
            // The load was refused, so the trip is turned round: the old source becomes the
            // destination. DeliverJob has marked the job, so the arrival there finishes it.
            std::swap(j->m_FromX, j->m_ToX);
            std::swap(j->m_FromY, j->m_ToY);
            v->SendTo(j->m_FromX, j->m_FromY, j->m_ToX, j->m_ToY, false);
        }
    }
}

// Returns 1 when the job is finished. After a refusal the lorry keeps its route and stays with the
// job, and TickLorry sends it home.
int CAiEconomy::CompleteJob(CAiDelivery& job) {
    CVehicle* v = job.m_pVehicle;
    if (!v || DeliverJob(job) != kDone) return 0;
    v->m_Route.Clear();
    v->NotifyPassengersArrived();
    if (g_pCity) {
        // Kind 12 trucks and kind 13 cars go back to the city's pools for reuse; another vehicle
        // is taken off the map.
        if (auto* truck = dynamic_cast<CTruck*>(v); truck && v->m_Kind == 12)
            g_pCity->m_Trucks.AddUnique(truck);
        else if (auto* car = dynamic_cast<CCar*>(v); car && v->m_Kind == 13)
            g_pCity->m_Cars.AddUnique(car);
        else
            v->RemoveFromWorld();
    }
    // A null vehicle marks the job as finished. It stays in the list until the week ends, and this
    // is what keeps its load from being counted again.
    job.m_pVehicle = nullptr;
    return 1;
}

void CAiEconomy::Tick() {
    ++m_Ticks;
    TickLorry(nullptr);
}

// Not a plain lookup: the first job that starts at the tile is returned with its destination, and
// the other lorries starting there lose their routes. dx and dy are left untouched when nothing is
// found.
CVehicle* CAiEconomy::FindJobAt(const CMapTile* tile, int& dx, int& dy) {
    CVehicle* found = nullptr;
    if (!tile) return nullptr;
    for (CAiDelivery* j : m_Deliveries) {
        if (!j || !j->m_pVehicle || j->m_FromX != tile->m_X || j->m_FromY != tile->m_Y) continue;
        if (!found) {
            found = j->m_pVehicle;
            dx = j->m_ToX;
            dy = j->m_ToY;
        } else {
            j->m_pVehicle->m_Route.Clear();
        }
    }
    return found;
}

void CAiEconomy::EndOfWeek() {
    ++m_Weeks;
    // Loads still on the road are settled as if they had arrived. A refused one is marked by the
    // first call, and the second call counts it as returned, so that it can be placed below.
    for (CAiDelivery* j : m_Deliveries)
        if (j && DeliverJob(*j) == kNotYet) DeliverJob(*j);
    CGangLeader* g = m_pGang;
    if (g) {
        for (int good = 0; good < 3; ++good) {
            int32_t& sales = m_Tallies[kReturned + good];
            int32_t& exports = m_Tallies[kExportReturned + good];
            // Returned sales are used up before returned exports. Placing 5 of 3 sales and 4
            // exports leaves 0 and 2. n must not exceed their sum, or exports would go negative.
            auto take = [&](int32_t n) {
                const int32_t s = std::min(n, sales);
                sales -= s;
                exports -= n - s;
            };
            // The outlets first, in proportion to their free space; the warehouses take the rest.
            Slots outlets;
            if (good == 0) {
                for (CMapTile* s : g->m_Premises)
                    if (CBusinessPremises* p = Premises(s); p && p->m_BusinessType == 12 && IsActiveSite(s))
                        outlets.push_back({s, p->GetFreeSpace1()});
            } else {
                // Good 1 goes back to buildings alone, good 2 to the selling premises and the
                // buildings.
                if (good == 2)
                    for (CMapTile* s : g->m_Premises)
                        if (CBusinessPremises* p = Premises(s); p && SellsGoods(p) && IsActiveSite(s))
                            outlets.push_back({s, p->GetFreeSpace3()});
                for (CMapTile* s : g->m_RunBuildings)
                    if (Building(s) && IsActiveSite(s)) outlets.push_back({s, FreeCrates(s, good)});
            }
            const int32_t returned = sales + exports, free = Sum(outlets);
            if (returned > 0 && free > 0) {
                // The shares, then the remainder of what came back spread one by one: no more
                // is placed than returned.
                std::vector<int32_t> give;
                int32_t given = 0;
                for (const Slot& o : outlets) {
                    // 10 returned crates against spaces 10 and 5 give 6 and 3. One crate is left
                    // over and the next loop adds it to the first outlet, so 7 and 3 are placed.
                    const int32_t n = returned >= free
                                          ? o.amount
                                          : static_cast<int32_t>(int64_t(returned) * o.amount / free);
                    give.push_back(n);
                    given += n;
                }
                for (size_t i = 0; i < outlets.size() && given < returned; ++i)
                    if (give[i] < outlets[i].amount) ++give[i], ++given;
                int32_t left = returned;
                for (size_t i = 0; i < outlets.size(); ++i) {
                    const int32_t n = std::min(give[i], left);
                    if (n <= 0) continue;
                    AddCrates(outlets[i].tile, good, n);
                    take(n);
                    left -= n;
                }
            }
            for (CMapTile* s : g->m_Warehouses) {
                // Worked out anew for each warehouse, since take() has lowered both counts.
                const int32_t left = sales + exports;
                if (left <= 0) break;
                if (!Warehouse(s) || !IsActiveSite(s)) continue;
                const int32_t n = std::min(left, FreeCrates(s, good));
                if (n <= 0) continue;
                AddCrates(s, good, n);
                take(n);
            }
        }
    }
    // Must follow the settling above, which reads the loads from the jobs. It also runs when there
    // is no gang, so the list is emptied in any case.
    m_Deliveries.DeleteAll();
    for (int good = 0; good < 3; ++good) {
        m_Tallies[kUnplaced + good] += m_Tallies[kReturned + good];
        m_Tallies[kExportUnplaced + good] += m_Tallies[kExportReturned + good];
    }
    if (!g) return;
    for (int good = 0; good < 3; ++good) {
        const int32_t income = ExportIncome(good, m_Tallies[kExported + good]);
        // The same sum is entered in the books as illegal income and paid into the gang's cash, so
        // the two must change together.
        g->m_anIncome[kIllegalIncome] += income;
        g->m_Cash += income;
    }
}
