// The police chief's weekly planning: guards, posts and patrols at the buildings that draw the
// police by their type, investigators on pending crime events, backup squads with cars, and
// patrol units spread over the city's districts by weight.
#include <cstdlib>
#include <vector>

#include "city/city.h"
#include "foundation/random.h"
#include "host/log.h"
#include "law/officials.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "people/city_officials.h"

namespace {

// The guard, patrol and posted bytes of a building tile's economics row.
struct WatchBytes {
    // BytesOf fills these by position, so their order must match its braces. A base is the
    // strength a watch record starts with and falls back to, a max is its limit after trouble, and
    // posted is a plain head count with no record behind it.
    int guardBase, guardMax, patrolBase, patrolMax, posted;
};

// The economics row of a business or municipal building tile; null for any other tile.
const CEconomicsRecord* RowOf(CMapTile* tile) {
    // The kind first: the cast is dear, and most tiles of the map are streets.
    const uint8_t kind = tile->GetKind();
    if (kind != kTileBusiness && kind != kTileMunicipal) return nullptr;
    auto* plot = PlotOf(tile);
    if (!plot || !g_pCity) return nullptr;
    CEconomyTables& e = g_pCity->m_Economy;
    if (kind == kTileBusiness) return e.GetRecord(plot->RecordKey());
    // Municipal keys count from the first row of their category: if that row is 100, key 7 reads
    // row 107. Business keys are used as they are.
    return e.GetRecord(e.m_nFirst[kCatMunicipal] + plot->RecordKey());
}

WatchBytes BytesOf(const CEconomicsRecord& r) {
    return {r.m_bWatchBase, r.m_bWatchMax, r.m_bWatch2Base, r.m_bWatch2Max, r.m_bGuards};
}

// GetEntrancePosition changes the coordinates in place, so a tile that comes back unmoved is the
// entrance itself. This makes a building of several tiles count once.
bool IsEntrance(int x, int y) {
    int ex = x, ey = y;
    GetEntrancePosition(ex, ey);
    return ex == x && ey == y;
}

CMapPos TileCentre(int x, int y) { return CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48); }

// The tile is a borrowed pointer into the city's map, while the bytes are a copy.
struct WatchedTile {
    int x, y;
    CMapTile* tile;
    WatchBytes bytes;
};

// Every building entrance tile with an economics row, x outer and y inner.
std::vector<WatchedTile> SurveyWatchedTiles() {
    std::vector<WatchedTile> found;
    if (!g_pCity) return found;
    // A block is five tiles wide and high, so a city 20 blocks wide is scanned over x 0..99.
    // PlanBuildingPatrols divides by five to get back to the block.
    const int w = 5 * g_pCity->GetBlocksWide(), h = 5 * g_pCity->GetBlocksHigh();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            CMapTile* tile = g_pCity->GetTile(x, y);
            const CEconomicsRecord* row = tile ? RowOf(tile) : nullptr;
            if (row && IsEntrance(x, y)) found.push_back({x, y, tile, BytesOf(*row)});
        }
    return found;
}

// The survey the week's planning shares: guards, posts and patrols build nothing and clear
// nothing, so the entrances stay the same from the first of them to the last.
const std::vector<WatchedTile>* s_pWeekSurvey = nullptr;

// Visits the watched entrance tiles in their order.
template <class F>
void ForEachWatchedTile(F f) {
    // Outside PlanWatchedBuildings the pointer is null and a survey is made for this one visit, so
    // a planner can also be called by itself.
    if (s_pWeekSurvey) {
        for (const WatchedTile& t : *s_pWeekSurvey) f(t.x, t.y, t.tile, t.bytes);
        return;
    }
    for (const WatchedTile& t : SurveyWatchedTiles()) f(t.x, t.y, t.tile, t.bytes);
}

CPoliceman* FirstOf(CList<CPoliceman>& list) { return list.m_Head ? list.m_Head->m_Element : nullptr; }

// An order of the type for one squad, given and then let go.
void GiveOrder(CPoliceLieutenant* l, int type, const CMapPos* target, const CBitGrid* area, uint32_t flags = 0) {
    COrder order(0, 1);
    order.m_Type = static_cast<uint8_t>(type);
    if (target) order.m_TargetPos = *target;
    if (area) order.m_Area = *area;
    // The flags are added to those the order already carries and do not replace them.
    order.m_Flags |= flags;
    l->AddOrder(&order);
}

CBitGrid CityGrid() {
    CBitGrid grid;
    if (g_pCity) grid.Resize(g_pCity->GetBlocksWide(), g_pCity->GetBlocksHigh());
    return grid;
}

template <class T>
int32_t ByNetHostility(T* const* pivot, T* const* other, void* context) {
    const int g = *static_cast<int*>(context);
    return (*pivot)->GetNetHostility(g) - (*other)->GetNetHostility(g);
}

template <class T>
void SortByNetHostility(CList<T>& list, int g) {
    // The gang number travels as the sort's context pointer, which is how the comparison, a plain
    // function, learns which gang to compare by.
    list.Sort(&ByNetHostility<T>, &g);
}

}  // namespace

// ---- watched buildings ----

namespace {

// The watch record's weekly strength: raised by trouble nearby, back to base after quiet.
// A record made this week starts its quiet weeks from the next one.
void WeighTrouble(CList<CWatchRecord>& list, CWatchRecord& record, bool fresh, int x, int y, CMapTile* tile, int base,
                  int most) {
    const bool trouble = g_pCity && g_pCity->IsNearMarkedBlock(x, y);
    if (!trouble) {
        // The counter starts at 8, so the eighth quiet week in a row brings it to 0 and the
        // strength back to base. For a fresh record the test stops before the decrement, which
        // keeps its first week from counting.
        if (!fresh && --record.m_Quiet <= 0) record.m_Wanted = base;
        return;
    }
    // Trouble restarts the eight quiet weeks and adds two, up to the limit: with a limit of 5 a
    // strength of 2 becomes 4 and then 5.
    auto raise = [most](CWatchRecord& r) {
        r.m_Quiet = 8;
        r.m_Wanted += 2;
        if (r.m_Wanted > most) r.m_Wanted = most;
    };
    auto* plot = PlotOf(tile);
    // With this plot flag the trouble raises the whole list and not just one building. The list
    // holds guard and patrol records alike, and all of them are held to the limit passed in for
    // this tile.
    if (plot && (plot->GetPlotFlags() & 32)) {
        for (CWatchRecord* r : list) raise(*r);
    } else {
        raise(record);
    }
}

// A record is identified by its duty and tile, so a building can have one for guards and another
// for patrols in the same list. A new one starts at base strength, and the list owns it from then
// on.
CWatchRecord& RecordFor(CList<CWatchRecord>& list, int duty, int x, int y, int base, bool& fresh) {
    fresh = false;
    for (CWatchRecord* r : list)
        if (r->m_Duty == duty && r->m_Pos.m_X == x && r->m_Pos.m_Y == y) return *r;
    fresh = true;
    auto* r = new CWatchRecord;
    r->m_Duty = static_cast<uint8_t>(duty);
    r->m_Pos = TileCentre(x, y);
    r->m_Wanted = base;
    r->m_Quiet = 8;
    list.AddUnique(r);
    return *r;
}

}  // namespace

// For squad members only. A lieutenant goes back through DemoteToReserve instead.
void CPoliceChief::SendBack(CPoliceLieutenant* leader, CPoliceman* m) {
    leader->m_Squad.Remove(m);
    m->m_pLeader = nullptr;
    m_Reserve.AddUnique(m);
    m->SetPosition(m_StationPos);
}

void CPoliceChief::PlanWatchedBuildings() {
    const std::vector<WatchedTile> survey = SurveyWatchedTiles();
    // The pointer refers to a local survey, so it has to be cleared before this function returns.
    s_pWeekSurvey = &survey;
    // The three planners draw on the same reserve, so when men are short the guards are served
    // first, then the posts, then the patrols.
    PlanBuildingGuards();
    PostGuards();
    PlanBuildingPatrols();
    s_pWeekSurvey = nullptr;
}

void CPoliceChief::PlanBuildingGuards() {
    ForEachWatchedTile([this](int x, int y, CMapTile* tile, const WatchBytes& b) {
        CList<CWatchRecord>* list = GetWatchList(tile->GetKind(), PlotOf(tile)->RecordKey());
        if (!list) return;
        bool fresh = false;
        CWatchRecord& r = RecordFor(*list, 1, x, y, b.guardBase, fresh);
        CPoliceLieutenant* leader = r.m_Members.m_Head ? r.m_Members.m_Head->m_Element : nullptr;
        // A guard record has at most one member, the squad's leader, so its strength is that
        // leader plus his squad, or 0 without him.
        int s = leader ? leader->m_Squad.m_Count + 1 : 0;
        WeighTrouble(*list, r, fresh, x, y, tile, b.guardBase, b.guardMax);
        if (r.m_Wanted == 0) {
            if (leader) {
                while (CPoliceman* m = FirstOf(leader->m_Squad)) SendBack(leader, m);
                // The squad has been sent back by now, so nobody still refers to the leader when
                // he is demoted. The station position is set on the man DemoteToReserve returns,
                // not on the old pointer.
                r.m_Members.Remove(leader);
                DemoteToReserve(leader)->SetPosition(m_StationPos);
            }
            return;
        }
        // Moves one man at a time towards the wanted number. From 0 to 3, the first man becomes
        // leader and gets the order, and the next two join his squad.
        while (s != r.m_Wanted) {
            if (s < r.m_Wanted) {
                CPoliceman* p = FirstOf(m_Reserve);
                // An empty reserve leaves the building short. The record keeps its wanted
                // strength, so the next planning tries again from the men really there.
                if (!p) return;
                ++s;
                if (leader) {
                    m_Reserve.Remove(p);
                    leader->m_Squad.AddUnique(p);
                    p->m_pLeader = leader;
                    p->SetPosition(leader->m_Pos);
                } else {
                    leader = MakeLeader(p, m_GuardSquads);
                    r.m_Members.AddUnique(leader);
                    const CMapPos at = TileCentre(x, y);
                    leader->SetPosition(at);
                    GiveOrder(leader, 1, &at, nullptr);
                }
            } else {
                --s;
                // Only squad members are sent back here. A wanted strength of 0 was dealt with
                // above, so at least the leader stays.
                if (CPoliceman* m = leader ? FirstOf(leader->m_Squad) : nullptr) SendBack(leader, m);
            }
        }
    });
}

// Keeps no watch record: each call draws the tile's posted number afresh from the reserve,
// whatever trouble there has been. If the reserve runs out, the squad stands with the men it has,
// and with none no post is made.
void CPoliceChief::PostGuards() {
    ForEachWatchedTile([this](int x, int y, CMapTile*, const WatchBytes& b) {
        CMapPos post = TileCentre(x, y);
        post.MoveOutsideBuilding();
        CPoliceLieutenant* leader = nullptr;
        for (int i = 0; i < b.posted; ++i) {
            CPoliceman* p = FirstOf(m_Reserve);
            if (!p) break;
            if (!leader) {
                leader = MakeLeader(p, m_PostedSquads);
                GiveOrder(leader, 30, &post, nullptr, 1);
            } else {
                m_Reserve.Remove(p);
                leader->m_Squad.AddUnique(p);
                p->m_pLeader = leader;
            }
        }
        if (!leader) return;
        leader->SetPosition(post);
        // The men stand outside the building, so they are turned towards the entrance tile and not
        // towards their own post.
        const CMapPos door = TileCentre(x, y);
        leader->FaceTile(door);
        for (CPoliceman* m : leader->m_Squad) m->FaceTile(door);
    });
}

// Works like the guards, except that each unit of strength is a lieutenant of his own without a
// squad, so the record's member count is the strength.
void CPoliceChief::PlanBuildingPatrols() {
    ForEachWatchedTile([this](int x, int y, CMapTile* tile, const WatchBytes& b) {
        CList<CWatchRecord>* list = GetWatchList(tile->GetKind(), PlotOf(tile)->RecordKey());
        if (!list) return;
        bool fresh = false;
        CWatchRecord& r = RecordFor(*list, 14, x, y, b.patrolBase, fresh);
        int s = r.m_Members.m_Count;
        WeighTrouble(*list, r, fresh, x, y, tile, b.patrolBase, b.patrolMax);
        // Takes the first unit without a test, so its callers check that the record still has one.
        auto shrink = [this, &r] {
            CPoliceLieutenant* u = r.m_Members.m_Head->m_Element;
            r.m_Members.Remove(u);
            DemoteToReserve(u)->SetPosition(m_StationPos);
        };
        if (r.m_Wanted == 0) {
            while (r.m_Members.m_Head) shrink();
            return;
        }
        while (s != r.m_Wanted) {
            if (s < r.m_Wanted) {
                CPoliceman* p = FirstOf(m_Reserve);
                if (!p) return;
                ++s;
                CPoliceLieutenant* unit = MakeLeader(p, m_PatrolUnits);
                r.m_Members.AddUnique(unit);
                unit->SetPosition(TileCentre(x, y));
                CBitGrid area = CityGrid();
                // The area is the single block that holds the building: tile (37, 12) lies in
                // block (7, 2).
                area.SetBit(x / 5, y / 5);
                GiveOrder(unit, 14, nullptr, &area);
            } else {
                --s;
                if (r.m_Members.m_Head) shrink();
            }
        }
    });
}

// ---- investigators and backup squads ----

namespace {

// Lower is more urgent; every kind from 32 on is as urgent as kind 3.
int Urgency(int kind) {
    static constexpr uint8_t kUrgency[32] = {30, 10, 30, 0,  30, 7,  30, 8,  30, 30, 30, 30, 12, 30, 11, 30,
                                             30, 10, 9,  11, 6,  5,  30, 1,  7,  3,  2,  8,  4,  30, 30, 12};
    return kind >= 0 && kind < 32 ? kUrgency[kind] : 0;
}

int32_t ByUrgency(CCrimeEvent* const* pivot, CCrimeEvent* const* other, void*) {
    return Urgency((*pivot)->m_Kind) - Urgency((*other)->m_Kind);
}

}  // namespace

void CPoliceChief::AssignInvestigators() {
    // Holds the investigators to 40 in all, counting those already at work.
    int budget = 40 - m_Investigators.m_Count;
    // Sorting by urgency first lets the pressing cases have the limited places and the best choice
    // of men.
    m_CrimeEvents.Sort(&ByUrgency, nullptr);
    for (CCrimeEvent* e : m_CrimeEvents) {
        if (budget <= 0) break;
        // The reserve is tested here as well, so the search below has at least one man and best
        // cannot stay null.
        if (e->GetStatus() != Pending || e->m_pInvestigator || e->m_PerpCount == 0 || !m_Reserve.m_Head) continue;
        m_FocusGang = e->m_Gang;
        const int chief = GetNetHostility(m_FocusGang);
        CPoliceman* best = nullptr;
        int bestScore = 0;
        for (CPoliceman* p : m_Reserve) {
            // The best man has both net hostility and skill closest to the chief's own net
            // hostility towards this gang. With the chief at 120, a man of hostility 100 and skill
            // 150 scores 20 + 30 = 50. The lowest score wins, and a tie keeps the earlier man.
            const int score = std::abs(chief - p->GetNetHostility(m_FocusGang)) + std::abs(chief - p->m_Skill);
            if (!best || score < bestScore) {
                best = p;
                bestScore = score;
            }
        }
        CPoliceLieutenant* l = MakeLeader(best, m_Investigators);
        l->SetInvestigating(e->m_Gang);
        // Event and investigator are linked both ways, and the new status takes the event out of
        // the pending ones, so the next planning does not assign it again.
        e->m_pInvestigator = l;
        l->m_pCrimeEvent = e;
        e->SetStatus(BeingInvestigated);
        HOST_LOG("law", Debug, "police investigator %d takes crime %d of kind %d", static_cast<int>(l->m_Id),
                 static_cast<int>(e->m_Id), e->m_Kind);
        GiveOrder(l, 33, nullptr, nullptr);
        l->m_pCar = NewPoliceCar();
        --budget;
    }
    // Cases from Solved to Verdict that have lost their investigator get one of the serving ones
    // at random. Only the event's link is set; the investigator's own case is not changed. The
    // count is tested first because it is the divisor of the draw.
    for (CCrimeEvent* e : m_CrimeEvents) {
        const int st = e->GetStatus();
        if (e->m_pInvestigator || st < Solved || st > Verdict || !m_Investigators.m_Count) continue;
        CList<CPoliceLieutenant>::Node* node = m_Investigators.GetAt(static_cast<uint32_t>(GameRandom() % m_Investigators.m_Count));
        if (node) e->m_pInvestigator = node->m_Element;
    }
}

void CPoliceChief::FormBackupSquads() {
    // Squads from earlier weeks that have no car get a new one before any more squads are formed.
    for (CPoliceLieutenant* l : m_BackupSquads)
        if (!l->m_pCar) l->m_pCar = NewPoliceCar();
    CBitGrid area = CityGrid();
    // The corners are inclusive, hence the minus one on both sides.
    area.SetRect(0, 0, area.GetWidth() - 1, area.GetHeight() - 1);
    // Forms up to 16 new squads of four while men last. A reserve of 10 gives squads of 4, 4 and
    // 2.
    for (int squad = 0; squad < 16; ++squad) {
        CPoliceman* p = FirstOf(m_Reserve);
        if (!p) break;
        CPoliceLieutenant* l = MakeLeader(p, m_BackupSquads);
        l->m_pCar = NewPoliceCar();
        for (int i = 0; i < 3; ++i) {
            CPoliceman* m = FirstOf(m_Reserve);
            if (!m) break;
            m_Reserve.Remove(m);
            l->m_Squad.AddUnique(m);
            m->m_pLeader = l;
        }
        GiveOrder(l, 14, nullptr, &area);
    }
}

// ---- district patrols ----

void CPoliceChief::PlanDistrictPatrols() {
    if (!g_pCity) return;
    // The totals are built up by adding below, so last week's must be cleared first.
    for (int32_t& n : m_GangAreaPatrols) n = 0;
    // Units already on patrol count along with the reserve, since the plan can keep them or call
    // them back. The sum is cut to 100 before the mayor's factor is applied.
    int strength = m_Reserve.m_Count + m_PatrolUnits.m_Count;
    if (strength > 100) strength = 100;
    if (g_pCity->m_pMayor) strength = g_pCity->m_pMayor->GetPoliceFactor(strength);
    const int w = g_pCity->GetBlocksWide(), h = g_pCity->GetBlocksHigh();
    // A district is 4 by 4 blocks, and blocks left over at the far edges belong to none: a width
    // of 22 gives 5 districts over blocks 0..19.
    const int dw = std::min(w / 4, kDistrictsX), dh = std::min(h / 4, kDistrictsY);
    if (dw <= 0 || dh <= 0) return;
    struct District {
        int32_t weight = 0;
        uint8_t present[4] = {};
        bool staffed = false;
    };
    std::vector<District> districts(static_cast<size_t>(dw * dh));
    auto at = [&](int dx, int dy) -> District& { return districts[static_cast<size_t>(dx * dh + dy)]; };
    int64_t total = 0;
    for (int dx = 0; dx < dw; ++dx)
        for (int dy = 0; dy < dh; ++dy) {
            District& d = at(dx, dy);
            int s1 = 0, s2 = 0, s3 = 0;
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l) {
                    const CMapCell* cell = g_pCity->GetCell(4 * dx + k, 4 * dy + l);
                    if (!cell) continue;
                    s1 += cell->m_District;
                    s2 += cell->m_DistrictFloor;
                    int sum = 0, gangs = 0;
                    for (int g = 0; g < 4; ++g)
                        if (cell->m_OwnedTiles[g]) {
                            sum += GetNetHostility(g);
                            ++gangs;
                            d.present[g] = 1;
                        }
                    // A block counts the average net hostility towards the gangs owning tiles in
                    // it, or 128 if there are none.
                    s3 += gangs ? sum / gangs : 128;
                }
            // Each sum is averaged over the 16 blocks by itself and truncated: 40, 2048 and 20
            // give 2 + 128 + 1 = 131.
            d.weight = s1 / 16 + s3 / 16 + s2 / 16;
            total += d.weight;
        }
    int handed = 0;
    for (District& d : districts) {
        // The weight now turns into a number of units, the district's share of the strength. A
        // weight of 30 out of 120 with a strength of 50 gives 12, the half being dropped. The
        // product is taken in 64 bits to avoid overflow.
        d.weight = total ? static_cast<int32_t>(int64_t(d.weight) * strength / total) : 0;
        handed += d.weight;
    }
    // Units lost to that rounding are dealt out one by one to random districts. If all weights
    // were 0, the whole strength is spread this way.
    for (int r = strength - handed; r > 0; --r) {
        const int dx = static_cast<int>(GameRandom() % static_cast<uint32_t>(dw));
        const int dy = static_cast<int>(GameRandom() % static_cast<uint32_t>(dh));
        ++at(dx, dy).weight;
    }
    // The first four passes take the districts where that gang owns tiles, and the fifth takes
    // those where no gang does.
    for (int pass = 0; pass < 5; ++pass) {
        m_FocusGang = static_cast<uint8_t>(pass < 4 ? pass : 15);
        for (int dx = 0; dx < dw; ++dx)
            for (int dy = 0; dy < dh; ++dy) {
                District& d = at(dx, dy);
                const bool anyGang = d.present[0] || d.present[1] || d.present[2] || d.present[3];
                if (pass < 4 ? !d.present[pass] : anyGang) continue;
                CList<CPoliceLieutenant>& units = m_DistrictPatrols[dx][dy];
                const int quota = d.weight;
                if (pass < 4) {
                    m_GangAreaPatrols[pass] += quota;
                    // Men are later taken from the head of the reserve and units released from the
                    // tail of the district, so these sorts decide who goes and who stays.
                    if (m_Reserve.m_Count > 1) SortByNetHostility(m_Reserve, pass);
                    if (units.m_Count > 1) SortByNetHostility(units, pass);
                }
                // A district of several gangs is staffed in the first of their passes; the later
                // ones leave its units as they are.
                if (d.staffed) continue;
                d.staffed = true;
                // A surplus unit goes back to the reserve as a plain policeman: a copy takes over
                // his data, and the lieutenant leaves the district, the patrol units and the
                // world. His position is read before that happens so the copy can stand in the
                // same place.
                while (units.m_Count > quota) {
                    CPoliceLieutenant* u = units.m_Tail->m_Element;
                    units.Remove(u);
                    auto* copy = new CPoliceman;
                    copy->Assign(*u, 5);
                    copy->m_pLeader = nullptr;
                    copy->m_pChief = this;
                    const CMapPos pos = u->m_Pos;
                    m_PatrolUnits.Remove(u);
                    TakeOffDuty(u);
                    u->RemoveFromWorld();
                    copy->SetPosition(pos);
                    m_Reserve.AddUnique(copy);
                }
                for (int missing = quota - units.m_Count; missing > 0; --missing) {
                    CPoliceman* p = FirstOf(m_Reserve);
                    // With the reserve empty the district stays below its quota, and districts
                    // handled later get nobody new either.
                    if (!p) break;
                    CPoliceLieutenant* unit = MakeLeader(p, m_PatrolUnits);
                    units.AddUnique(unit);
                    CBitGrid area = CityGrid();
                    for (int k = 0; k < 4; ++k)
                        for (int l = 0; l < 4; ++l)
                            if (4 * dx + k < w && 4 * dy + l < h) area.SetBit(4 * dx + k, 4 * dy + l);
                    GiveOrder(unit, 14, nullptr, &area);
                    unit->MoveToRandomBlock(area);
                }
                // Later passes of other gangs then add 0 to their totals, so a shared district is
                // credited only to the first gang found there.
                d.weight = 0;
            }
    }
}
