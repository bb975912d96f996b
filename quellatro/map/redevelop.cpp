// Weekly redevelopment of a cell: building on idle plots, clearing failing businesses,
// settling premises, and the district value following the number of buildings.
#include <cstdint>
#include <vector>

#include "city/city.h"
#include "foundation/random.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/entity.h"
#include "map/map_cell.h"
#include "map/premises.h"
#include "map/warehouse.h"

namespace {

// Runs one week for a cell of 5 by 5 tiles, whose inner 3 by 3 is a ring of eight lots around a
// centre. WeeklyRedevelop counts down the idle plots, then visits the tiles in order: a free plot
// is measured by MeasureLot, given a row by BusinessRowPicker and built on by BuildBusinessAt,
// while premises and main buildings trade and a building in debt may be cleared. Each step changes
// the tiles and the supply that later steps read, and the draws come from the shared GameRandom,
// so the order of visits and draws is part of the result.
const int kRingX[8] = {1, 2, 3, 3, 3, 2, 1, 1};
const int kRingY[8] = {1, 1, 1, 2, 3, 3, 3, 2};

// Takes null, so the result of At() can be passed straight in; kinds outside 1 to 10 give null as
// well.
CPlot* AsPlot(CMapTile* t) { return (t && t->GetKind() >= 1 && t->GetKind() <= 10) ? PlotOf(t) : nullptr; }
// A building's main tile, of a kind already read (the kind is a virtual call, and a proxy's
// asks its target).
bool IsMainBuildingOfKind(CMapTile* t, uint8_t kind) {
    if (kind != kTileBusiness && kind != kTileCivilian) return false;
    CBuilding* b = BuildingOf(t);
    // The other tiles of a building link to its main one, so a missing link marks the main tile.
    return b && !b->GetLinkedBuilding();
}
bool IsMainBuilding(CMapTile* t) { return t && IsMainBuildingOfKind(t, t->GetKind()); }
// Place of a tile in ring order, from (1, 1) at 0 to (1, 2) at 7. The centre and the outer rim
// give -1.
int RingIndex(int x, int y) {
    for (int i = 0; i < 8; ++i)
        if (kRingX[i] == x && kRingY[i] == y) return i;
    return -1;
}
// A row of three tiles along one side of the ring can only begin at a corner.
bool InnerCorner(int x, int y) { return (x == 1 || x == 3) && (y == 1 || y == 3); }
// The draws an empty plot makes for a business row.
constexpr uint32_t kRowDraws = 100;

}  // namespace

namespace {

// The choice of a business row for one plot. A plot draws up to 100 times while nothing in
// the city changes, so the tests of the rows are made once, and a search from a start already
// tried gives its row again; every draw of GameRandom stays where it was.
class BusinessRowPicker {
public:
    BusinessRowPicker(CMapCell& cell, int maxFootprint) {
        CEconomyTables& e = g_pCity->m_Economy;
        // The answer for "no row", cut to a byte like the rows that Search returns.
        // WeeklyRedevelop works out the same value for its own test, so the two must stay alike.
        m_None = (e.m_nCount[kCatCommercial] + e.m_nCount[kCatIndustrial]) & 0xFF;
        m_Direct = m_None;
        int first = 0, maxFp = maxFootprint;
        switch (cell.m_Type) {
            // These cells have one possible row, so they leave here with no market test and no
            // draw.
            case 1: case 2: case 3: case 39: m_Direct = e.m_nFirst[kCatCivilian] & 0xFF; return;
            case 10: m_Direct = e.m_nFirst[kCatWarehouse] & 0xFF; return;
            case 4: case 7: case 9: case 11: case 12: case 13: case 14:
                first = e.m_nFirst[kCatIndustrial];
                m_Count = e.m_nCount[kCatIndustrial];
                // Replaces the measured lot. MeasureLot gives 8 at most, so a row of size class 9
                // would otherwise never pass the size test below.
                maxFp = 9;
                // Types 4, 7 and 9 begin at one fixed row, kept as an offset into the class; -1
                // stands for a random start. BuildBusinessAt maps the same rows back to the same
                // types, so both places must change together.
                m_Start = cell.m_Type == 4 ? 142 - first : (cell.m_Type == 7 ? 139 - first : (cell.m_Type == 9 ? 124 - first : -1));
                break;
            case 15: case 16: case 17: case 18: case 49: case 50: case 55:
                first = e.m_nFirst[kCatCommercial];
                m_Count = e.m_nCount[kCatCommercial];
                m_Start = cell.m_Type == 49 ? 31 - first : (cell.m_Type == 50 ? 67 - first : (cell.m_Type == 55 ? 68 - first : -1));
                break;
            default: return;
        }
        // Leaves m_Direct at m_None, and keeps Pick from taking a remainder by zero.
        if (m_Count <= 0) return;
        m_Search = true;
        m_First = first;
        // The probe wraps at the size of both classes together, not at m_Count, so it can run past
        // the class being searched.
        m_Wrap = e.m_nCount[kCatCommercial] + e.m_nCount[kCatIndustrial];
        m_RowOk.assign(static_cast<size_t>(m_Count), 0);
        const int rows = static_cast<int>(e.m_Records.size());
        for (int i = 0; i < m_Count; ++i) {
            const int row = first + i;
            // A row beyond the table keeps its 0 and is never chosen.
            if (row < 0 || row >= rows) continue;
            const CEconomicsRecord& r = e.m_Records[static_cast<size_t>(row)];
            // The row's fixed bounds first, then its market: demand * 32768 / (supply + 32)
            // above 32768, which for a positive divisor is demand * 32768 >= 32769 * divisor.
            // A row whose count fell below -32 counts as full rather than dividing by zero.
            if (r.m_bSizeClass > maxFp || cell.m_District < r.m_bDistrictMin || cell.m_District > r.m_bDistrictMax)
                continue;
            const int64_t weight = static_cast<int64_t>(r.m_nSupply) + 32;
            // With a supply of 68 the weight is 100: a demand of 100 fails (3276800 against
            // 3276900) and 101 passes (3309568). The products are 64 bits wide so that they can't
            // overflow.
            if (weight <= 0 || static_cast<int64_t>(r.m_nDemand) * 32768 < 32769 * weight) continue;
            m_RowOk[static_cast<size_t>(i)] = 1;
            m_AnyRowOk = true;
        }
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y) {
                CMapTile* t = cell.At(x, y);
                if (!t || t->GetKind() != kTileBusiness) continue;
                CBuilding* b = BuildingOf(t);
                // Notes the types already at work in the inner tiles; a building with idle weeks
                // left doesn't block its type.
                if (b && b->GetIdleWeeks() == 0) m_InnerType[b->GetBusinessType() & 0xFF] = 1;
            }
        // One slot for each start, with -1 for not yet tried. Search returns 0 to 255, so -1 can't
        // be mistaken for a result.
        m_Found.assign(static_cast<size_t>(m_Count), -1);
    }

    /// Whether every pick gives no row (the whole market full, or a cell of no business).
    bool AlwaysNone() const { return m_Search ? !m_AnyRowOk : m_Direct == m_None; }
    /// The GameRandom draws each pick makes.
    uint32_t DrawsPerPick() const { return m_Search && m_Start < 0 ? 1 : 0; }

    /// One draw: as CMapCell::PickBusinessRow.
    int Pick() {
        if (!m_Search) return m_Direct;
        const int start = m_Start < 0 ? GameRandom() % m_Count : m_Start;
        // A fixed start can lie past the end of the class, where m_Found has no slot. Search
        // brings it back into range with the remainder.
        if (start >= m_Count) return Search(start);
        int16_t& found = m_Found[static_cast<size_t>(start)];
        if (found < 0) found = static_cast<int16_t>(Search(start));
        return found;
    }

private:
    // The probe p and the try t both rise on a rejection, so the rows are visited two apart;
    // the inner-building test looks at the probe, not at the row.
    int Search(int start) const {
        // Often the whole market is full: then every search comes back empty.
        if (!m_AnyRowOk) return m_None;
        int p = start;
        for (int t = 0; t < m_Count; ++t) {
            // With 10 rows and a start of 3, the rows tried are 3, 5, 7, 9, 1 and then 3 again, as
            // long as the probe stays below m_Wrap. A search can thus end empty even though some
            // row passed its tests.
            const int i = (p + t) % m_Count;
            if (m_RowOk[static_cast<size_t>(i)] && !m_InnerType[p & 0xFF]) return (m_First + i) & 0xFF;
            if (++p >= m_Wrap) p = 0;
        }
        return m_None;
    }

    int m_None = 0, m_Direct = 0;
    bool m_Search = false;
    int m_First = 0, m_Count = 0, m_Start = -1, m_Wrap = 0;
    std::vector<uint8_t> m_RowOk;
    bool m_AnyRowOk = false;
    uint8_t m_InnerType[256] = {};
    std::vector<int16_t> m_Found;
};

}  // namespace

// Builds the whole picker for a single draw; a caller that draws repeatedly for one plot should
// keep a picker, as WeeklyRedevelop does. Without a city the answer is row 0.
int CMapCell::PickBusinessRow(int maxFootprint) {
    if (!g_pCity) return 0;
    return BusinessRowPicker(*this, maxFootprint).Pick();
}

// Follows the ring from (x, y) in one direction and counts the tiles that could join its lot,
// giving 1 to 8. The centre has no place in the ring and counts as 8.
int CMapCell::MeasureLot(int x, int y) {
    if (x == 2 && y == 2) return 8;
    int n = 1;
    CMapTile* ref = At(x, y);
    if (!ref) return n;
    bool fixed = false;
    int refType = -1;
    int refIdle = 0;
    if (CPlot* p = AsPlot(ref)) refIdle = p->GetIdleWeeks();
    if (IsMainBuilding(ref)) {
        fixed = true;
        refType = BuildingOf(ref)->GetBusinessType();
    }
    int i = RingIndex(x, y);
    if (i < 0) return n;
    for (int step = 1; step < 8 && n < 8; ++step) {
        CMapTile* t = At(kRingX[(i + step) % 8], kRingY[(i + step) % 8]);
        if (!t) return n;
        uint8_t k = t->GetKind();
        CPlot* p = AsPlot(t);
        int idle = p ? p->GetIdleWeeks() : 0;
        if (k == kTileBusiness || k == kTileCivilian) {
            CBuilding* b = BuildingOf(t);
            int type = b ? b->GetBusinessType() : -1;
            // The first building met sets the type and idle weeks that the rest of the run must
            // share. One that is still at work ends the run at once and isn't counted.
            if (!fixed) {
                fixed = true;
                refType = type;
                refIdle = idle;
                if (idle == 0) return n;
            }
            if (type != refType || idle != refIdle) return n;
            ++n;
        } else {
            if (k == kTilePlot) ++n;
            // Another kind from 1 to 10 with the same idle weeks adds nothing to the lot but lets
            // the run go on past it.
            if (!(k >= 1 && k <= 10 && idle == refIdle)) return n;
        }
    }
    return n;
}

void CMapCell::ClearBuildingAt(int x, int y) {
    CMapTile* t = At(x, y);
    if (!t || !g_pCity) return;
    CEconomyTables& e = g_pCity->m_Economy;
    auto fall = [&](int row) {
        // Each building stands for 64 of supply in its row. A supply below 64 is left as it is, so
        // it can't fall under zero here.
        if (CEconomicsRecord* r = e.GetRecord(row); r && r->m_nSupply >= 64) r->m_nSupply -= 64;
    };
    auto mask = [](CMapTile* u) {
        if (CPlot* p = AsPlot(u)) p->GetGraphics()->SetOverlayMask(p->GetDamageLevel() == 3);
    };
    switch (t->GetKind()) {
        case kTileBusiness: case kTileGarage: case kTileCivilian: {
            CBuilding* b = BuildingOf(t);
            if (!b) return;
            // Any tile of a building may be named, so the main one is found first; the supply then
            // falls once, however many tiles it covers.
            CBuilding* main = b->GetLinkedBuilding() ? b->GetLinkedBuilding() : b;
            fall(main->GetKind() == kTileCivilian ? e.m_nFirst[kCatCivilian] : main->GetBusinessType());
            // Read before the tiles are replaced, because every new plot takes over this number
            // and the old building is given up on the way.
            uint8_t idle = b->GetIdleWeeks();
            auto replace = [&](int i) {
                CMapTile* old = m_pTiles[i];
                // The papers and the court still name the place after the building has gone.
                g_pCity->RecordBuildingNames(old->m_X, old->m_Y);
                CPlot* op = AsPlot(old);
                if (op) op->Clear();
                CPlot* p = new CPlot;
                p->m_X = old->m_X;
                p->m_Y = old->m_Y;
                p->SetVacant(1);
                p->AssignFrom(*old);
                m_pTiles[i] = p;
                TakeOver(old);
                // Set after AssignFrom, so the new plot starts with no runner and no owner
                // whatever the old tile carried.
                p->m_pRunner = nullptr;
                p->m_pOwner = nullptr;
                mask(p);
                p->SetIdleWeeks(idle);
            };
            int mainIndex = -1;
            for (int i = 0; i < 25; ++i) {
                // Proxies go first and the main tile last: they are recognised by their target,
                // which must still exist while they are replaced.
                CMapProxy* px = dynamic_cast<CMapProxy*>(m_pTiles[i]);
                if (px && px->GetTarget() == main) replace(i);
                else if (m_pTiles[i] == main) mainIndex = i;
            }
            if (mainIndex >= 0) replace(mainIndex);
            return;
        }
        // Warehouses, charities and municipal buildings keep their tiles. Only the overlay is set
        // again from the damage level, and the supply of their row falls.
        case kTileWarehouse:
            for (CMapTile* u : m_pTiles)
                if (u && u->GetKind() == kTileWarehouse) mask(u);
            fall(e.m_nFirst[kCatWarehouse]);
            return;
        case kTileCharity: {
            CCharityBuilding* c = dynamic_cast<CCharityBuilding*>(t);
            int sub = c ? c->GetSubType() : 0;
            if (sub == 0) mask(t);
            else
                for (CMapTile* u : m_pTiles)
                    if (u && u->GetKind() == kTileCharity) mask(u);
            fall(e.m_nFirst[kCatCharity] + sub);
            return;
        }
        case kTileMunicipal: {
            CMunicipalBuilding* m = dynamic_cast<CMunicipalBuilding*>(t);
            for (CMapTile* u : m_pTiles)
                if (u && u->GetKind() == kTileMunicipal) mask(u);
            fall(e.m_nFirst[kCatMunicipal] + (m ? m->GetSubType() : 0));
            return;
        }
        default: return;
    }
}

void CMapCell::BuildBusinessAt(int x, int y, int row) {
    CMapTile* t = At(x, y);
    if (!t || !g_pCity || t->GetKind() < 1 || t->GetKind() > 10) return;
    // The map position of the cell's corner, taken from the tile before it is deleted: a tile at
    // (52, 37) with x and y of 2 gives (50, 35).
    int ox = t->m_X - x, oy = t->m_Y - y;
    CEconomyTables& e = g_pCity->m_Economy;
    CEconomicsRecord* rec = e.GetRecord(row);
    int fp = rec ? rec->m_bSizeClass : 0;
    auto mixedType = [&] {
        // A cell already of type 15 to 18 keeps it and spends no draw; otherwise one draw picks
        // among the four.
        if (m_Type < 15 || m_Type > 18) m_Type = 15 + (GameRandom() & 3);
    };
    // The runner's position and home are stored as map coordinates, so they must be set again once
    // the new tile stands.
    auto moveRunner = [&](CMapTile* u, int px, int py) {
        CPlot* p = AsPlot(u);
        if (!p || !p->GetRunner()) return;
        CEntity* r = p->GetRunner();
        r->m_Pos.m_X = static_cast<int16_t>(ox + px);
        r->m_Pos.m_Y = static_cast<int16_t>(oy + py);
        r->m_HomeX = static_cast<uint8_t>(ox + px);
        r->m_HomeY = static_cast<uint8_t>(oy + py);
    };
    // Main buildings go last, once no tile of theirs is left to point at them; a lot may
    // hold several.
    auto empty = [&](int px, int py, std::vector<CBuilding*>* keptMains) {
        CMapTile*& slot = At(px, py);
        if (!slot) return;
        if (IsMainBuilding(slot) && keptMains) {
            // It leaves its place now and goes later: its names are kept while it stands here.
            g_pCity->RecordBuildingNames(slot->m_X, slot->m_Y);
            keptMains->push_back(BuildingOf(slot));
        } else {
            DeleteBuilding(slot);
        }
        slot = nullptr;
    };
    auto deleteMain = [&](std::vector<CBuilding*>& mains) {
        for (CBuilding* m : mains) DeleteBuilding(m);
        mains.clear();
    };
    if (fp == 1) {
        // The centre never takes a one-tile building.
        if (x == 2 && y == 2) return;
        CMapTile*& slot = At(x, y);
        DeleteBuilding(slot);
        slot = nullptr;
        CPlot* n;
        if (row == e.m_nFirst[kCatCharity]) {
            CCharityBuilding* c = new CCharityBuilding;
            slot = c;
            SetPositionOf(c, x, y);
            c->SetUp(0);
            n = c;
        } else {
            CBuilding* b = new CBuilding;
            slot = b;
            SetPositionOf(b, x, y);
            b->SetUpBusiness(row, 2, 2);
            n = b;
        }
        mixedType();
        moveRunner(n, x, y);
    } else if (fp == 3) {
        if (!InnerCorner(x, y)) return;
        CPlot* here = AsPlot(t);
        int idle = here ? here->GetIdleWeeks() : 0;
        // Both further tiles and the corner itself must be plain plots with equal idle weeks, or
        // that side can't be used.
        auto plotsWithIdle = [&](int ax, int ay, int bx, int by) {
            for (auto [px, py] : {std::pair{ax, ay}, std::pair{bx, by}}) {
                CMapTile* u = At(px, py);
                CPlot* p = AsPlot(u);
                if (!p || p->GetKind() != kTilePlot || p->GetIdleWeeks() != idle) return false;
            }
            return here && here->GetKind() == kTilePlot;
        };
        struct Choice {
            int ax, ay, bx, by, step;
        };
        Choice c1, c2;
        // The first choice follows the ring forward and the second backward. From corner (1, 3),
        // step 1 takes (1, 2) and (1, 1), and step -1 takes (2, 3) and (3, 3). The forward side
        // wins when both are free.
        if (x == 1 && y == 1) c1 = {2, 1, 3, 1, 1}, c2 = {1, 2, 1, 3, -1};
        else if (x == 1 && y == 3) c1 = {1, 2, 1, 1, 1}, c2 = {2, 3, 3, 3, -1};
        else if (x == 3 && y == 1) c1 = {3, 2, 3, 3, 1}, c2 = {2, 1, 1, 1, -1};
        else c1 = {2, 3, 1, 3, 1}, c2 = {3, 2, 3, 1, -1};
        const Choice* c = plotsWithIdle(c1.ax, c1.ay, c1.bx, c1.by) ? &c1
                          : (plotsWithIdle(c2.ax, c2.ay, c2.bx, c2.by) ? &c2 : nullptr);
        if (!c) return;
        std::vector<CBuilding*> kept;
        empty(x, y, &kept);
        empty(c->ax, c->ay, &kept);
        empty(c->bx, c->by, &kept);
        deleteMain(kept);
        BuildThreeTileBuilding(RingIndex(x, y), c->step, row);
        mixedType();
        moveRunner(At(x, y), x, y);
        moveRunner(At(c->ax, c->ay), c->ax, c->ay);
        moveRunner(At(c->bx, c->by), c->bx, c->by);
    } else if (fp == 8 || fp == 9) {
        std::vector<CBuilding*> kept;
        for (int i = 0; i < 8; ++i) empty(kRingX[i], kRingY[i], &kept);
        // m_Type is overwritten during the rebuild, so the old type is kept for the branches that
        // don't bring a new one.
        int remembered = m_Type;
        m_Type = 58;
        if (row < e.m_nFirst[kCatIndustrial]) {
            deleteMain(kept);
            // Only these three rows of the class are built on this path. Any other leaves the ring
            // empty, and the loop further down fills it with open plots.
            if (row == 31 || row == 67 || row == 68) {
                BuildLandmarkBusiness(row);
                m_Type = row == 31 ? 49 : (row == 67 ? 50 : 55);
            } else {
                m_Type = remembered;
            }
        } else if (row < (e.m_nFirst[kCatIndustrial] + e.m_nCount[kCatIndustrial])) {
            // An industrial business or a warehouse takes the centre too, unlike the commercial
            // and civilian branches, which leave it standing.
            empty(2, 2, nullptr);
            deleteMain(kept);
            BuildLargeBusiness(row);
            // Rows 142, 124 and 139 restore the types whose searches start at them; the others
            // draw a type from 11 to 14.
            m_Type = row == 142 ? 4 : (row == 124 ? 9 : (row == 139 ? 7 : 11 + (GameRandom() & 3)));
        } else if (row == e.m_nFirst[kCatWarehouse]) {
            empty(2, 2, nullptr);
            deleteMain(kept);
            SetType(10);
        } else if (row == e.m_nFirst[kCatCivilian]) {
            deleteMain(kept);
            uint8_t district = m_District;
            // SetType runs with the district at 60, and the cell's own value is put back
            // afterwards, so the rebuild doesn't change it.
            m_District = 60;
            SetType(remembered);
            m_District = district;
        } else {
            deleteMain(kept);
            m_Type = remembered;
        }
        // Whatever could not be built stays open land, never an empty place.
        for (int i = 0; i < 8; ++i)
            if (!At(kRingX[i], kRingY[i])) {
                CPlot* p = new CPlot;
                At(kRingX[i], kRingY[i]) = p;
                SetPositionOf(p, kRingX[i], kRingY[i]);
                p->Reset();
            }
        for (int ix = 1; ix <= 3; ++ix)
            for (int iy = 1; iy <= 3; ++iy) {
                CMapTile* u = At(ix, iy);
                if (IsMainBuilding(u) && AsPlot(u)->GetRunner()) {
                    moveRunner(u, ix, iy);
                    CMapPos at;
                    at.m_X = static_cast<int16_t>(ox + ix);
                    at.m_Y = static_cast<int16_t>(oy + iy);
                    PlaceNewspaperEditor(at);
                }
            }
    }
    // Writes the map position of every tile again from the corner, so that new tiles agree with
    // their place in the cell.
    for (int ix = 0; ix < 5; ++ix)
        for (int iy = 0; iy < 5; ++iy)
            if (CMapTile* u = At(ix, iy)) {
                u->m_X = static_cast<uint8_t>(ox + ix);
                u->m_Y = static_cast<uint8_t>(oy + iy);
            }
}

int CMapCell::WeeklyRedevelop() {
    if (!g_pCity) return m_District;
    bool skip[25];
    // Marks the tiles to pass over, at index 5 * x + y, so (2, 3) is 13. Main buildings, premises
    // and plots are visited; a missing tile is always skipped, which lets the loop below use
    // m_pTiles[i] unchecked.
    auto computeMarks = [&](bool centreException) {
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y) {
                CMapTile* t = At(x, y);
                const uint8_t k = t ? t->GetKind() : 0;
                bool keep = t && (IsMainBuildingOfKind(t, k) || k == kTilePremises || k == kTilePlot);
                // An open centre is left out at first. Once something has been built the marks are
                // made again without this exception, so a centre plot reached later in the same
                // pass can be built on.
                if (centreException && x == 2 && y == 2 && t && k == kTilePlot) keep = false;
                skip[5 * x + y] = !keep;
            }
    };
    computeMarks(true);
    // Runs before the main pass, so a plot whose count reaches 0 now can be built on this same
    // week.
    for (int i = 0; i < 25; ++i)
        if (!skip[i] && m_pTiles[i]->GetKind() == kTilePlot) {
            CPlot* p = AsPlot(m_pTiles[i]);
            if (p && p->GetIdleWeeks() > 0) p->SetIdleWeeks(static_cast<uint8_t>(p->GetIdleWeeks() - 1));
        }
    CEconomyTables& e = g_pCity->m_Economy;
    int none = (e.m_nCount[kCatCommercial] + e.m_nCount[kCatIndustrial]) & 0xFF;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            if (skip[5 * x + y]) continue;
            CMapTile* t = At(x, y);
            if (!t) continue;
            uint8_t k = t->GetKind();
            if (k == kTilePlot) {
                CPlot* p = AsPlot(t);
                if (!p || p->GetIdleWeeks() != 0 || p->GetRunner()) continue;
                int size = MeasureLot(x, y);
                int row = none;
                // Made afresh for each plot, because earlier building and clearing in this pass
                // change the supply and the inner types it has stored.
                BusinessRowPicker picker(*this, size);
                // Where no draw can find a row, the generator only moves on past the draws.
                if (picker.AlwaysNone()) {
                    // A random start moves the generator on by 100, as 100 empty picks would; a
                    // fixed start or a direct row moves it by 0.
                    GameRandomSkip(kRowDraws * picker.DrawsPerPick());
                    continue;
                }
                for (int n = 0; n < int(kRowDraws); ++n) {
                    int r = picker.Pick();
                    if (r == none) continue;
                    CEconomicsRecord* rec = e.GetRecord(r);
                    // A three-tile row away from a corner couldn't be built, so it uses up one of
                    // the 100 tries and the next is made.
                    if (rec && rec->m_bSizeClass == 3 && !InnerCorner(x, y)) continue;
                    row = r;
                    break;
                }
                if (row == none) continue;
                ClearBuildingAt(x, y);
                BuildBusinessAt(x, y, row);
                // The build may have replaced several tiles, so the tiles still to come are judged
                // by the new layout.
                computeMarks(false);
            } else if (k == kTilePremises) {
                if (CBusinessPremises* bp = dynamic_cast<CBusinessPremises*>(t)) bp->TradeWeek(m_District);
            } else if (IsMainBuildingOfKind(t, k)) {
                CBuilding* b = BuildingOf(t);
                int row = k == kTileBusiness ? e.m_nFirst[kCatCommercial] + b->GetBusinessType() : e.m_nFirst[kCatCivilian];
                CEconomicsRecord* rec = e.GetRecord(row);
                // Debt alone isn't enough: TradeWeek must return nonzero and the row must still
                // have supply.
                if (b->TradeWeek(m_District) && b->GetCash() < 0 && rec && rec->m_nSupply != 0) ClearBuildingAt(x, y);
            }
        }
    int count = 0;
    for (CMapTile* t : m_pTiles)
        if (IsMainBuilding(t)) ++count;
    if (count != m_BuildingCount && m_BuildingCount != 0) {
        // The district follows the change in main buildings: 60 with 8 of them falls to 45 when 6
        // are left (60 * 6 / 8). A stored count of 0 skips this, which also avoids the division by
        // zero.
        int d = static_cast<uint8_t>(m_District * count / m_BuildingCount);
        if (d < m_DistrictFloor) d = m_DistrictFloor;
        m_District = static_cast<uint8_t>(d);
        m_BuildingCount = static_cast<uint8_t>(count);
    }
    return m_District;
}
