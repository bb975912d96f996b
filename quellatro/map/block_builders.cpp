// Block builders: city and outskirts blocks, business, mixed and small-lot blocks, large
// businesses, three-place buildings, municipal, landmark and charity blocks.
#include <algorithm>
#include <vector>

#include "city/city.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "map/street_tile.h"
#include "map/warehouse.h"

namespace {

const int kRingX[8] = {1, 2, 3, 3, 3, 2, 1, 1};
const int kRingY[8] = {1, 1, 1, 2, 3, 3, 3, 2};
int Ring(int i) { return ((i % 8) + 8) % 8; }
int Dir() { return (GameRandom() & 1) ? 1 : -1; }

void Gfx(CMapTile* t, int group, int variant, int span, int look, CMapTile* parent) {
    if (t && g_pCity)
        g_pCity->m_MapGraphics.AssignTileGraphic(*t->GetGraphics(), group, variant, span, look,
                                                 parent ? parent->GetGraphics() : nullptr);
}

CEconomyTables* Eco() { return g_pCity ? &g_pCity->m_Economy : nullptr; }

void Count(int row, int delta) {
    if (CEconomyTables* e = Eco())
        if (CEconomicsRecord* r = e->GetRecord(row)) r->m_nSupply += delta;
}

bool Room(const CEconomicsRecord& r) { return r.m_nDemand >= r.m_nSupply + 64; }
bool Reserve(const CEconomicsRecord& r) { return r.m_nDemand == 0 && r.m_nDemandMax >= r.m_nSupply + 64; }

struct Pick {
    int row;
    int pass;
};

int Footprint(int row) {
    CEconomyTables* e = Eco();
    CEconomicsRecord* r = e ? e->GetRecord(row) : nullptr;
    return r ? r->m_bSizeClass : 0;
}

}  // namespace

void CMapCell::BuildCityBlock() {
    BuildStreetRing(15);
    CEconomyTables* e = Eco();
    if (m_District > 66) {
        m_Type = 0;
        struct Cell {
            int kind;  // 0 street, 1 city-limit tile
            int value;
            bool star;
        };
        // Layouts by column x = 1..3, rows y = 1..3; -1 as a value is the shared style.
        static const Cell kLayouts[8][3][3] = {
            {{{0, 60, 0}, {0, 59, 0}, {0, 63, 0}}, {{0, 56, 0}, {0, 59, 1}, {0, 59, 1}}, {{1, 2, 0}, {1, 1, 0}, {1, 1, 0}}},
            {{{0, 60, 0}, {0, 59, 1}, {0, 63, 0}}, {{0, 56, 0}, {0, 59, 1}, {0, 58, 0}}, {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}},
            {{{0, 60, 0}, {0, 59, 1}, {0, 63, 0}}, {{0, 56, 0}, {0, 59, 1}, {0, 58, 0}}, {{1, 1, 0}, {1, 1, 0}, {1, 1, 0}}},
            {{{0, 60, 0}, {0, 59, 0}, {0, 63, 0}}, {{0, 59, 1}, {0, 59, 1}, {0, 58, 0}}, {{1, 2, 0}, {1, 2, 0}, {1, 2, 0}}},
            {{{1, 1, 0}, {1, 1, 0}, {0, 63, 0}}, {{0, 56, 0}, {0, 59, 1}, {0, 58, 0}}, {{0, 61, 0}, {0, 59, 1}, {0, 62, 0}}},
            {{{0, 60, 0}, {0, 59, 0}, {0, 63, 0}}, {{0, 56, 0}, {0, 59, 1}, {0, 59, 1}}, {{0, 61, 0}, {1, 0, 0}, {1, 0, 0}}},
            {{{0, 60, 0}, {0, 59, 1}, {0, 63, 0}}, {{1, -1, 0}, {1, -1, 0}, {1, -1, 0}}, {{0, 61, 0}, {0, 59, 1}, {0, 62, 0}}},
            {{{0, 60, 0}, {1, 2, 0}, {1, 2, 0}}, {{0, 56, 0}, {0, 59, 1}, {0, 59, 1}}, {{0, 61, 0}, {0, 57, 0}, {0, 62, 0}}},
        };
        int layout = GameRandom() & 7;
        int shared = layout == 6 ? GameRandom() % 3 : 0;
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y) {
                const Cell& c = kLayouts[layout][x - 1][y - 1];
                if (c.kind == 0) {
                    CStreetTile* s = NewStreet(x, y, c.value);
                    if (c.star) Gfx(s, 0, 41, 2, 2, nullptr);
                } else {
                    CCityLimitTile* k = Place(x, y, new CCityLimitTile);
                    k->SetUp(c.value < 0 ? shared : c.value);
                }
            }
        if (e) Count(e->m_nFirst[kCatHousing], 64);
        return;
    }
    static const int kTypes[3] = {2, 1, 3};
    m_Type = kTypes[GameRandom() % 3];
    if (!At(2, 2)) Place(2, 2, new CPlot)->Reset();
    int cx = (GameRandom() & 1) ? 3 : 1;
    CCivilianBusiness* main = Place(cx, 2, new CCivilianBusiness);
    main->SetStyle(GameRandom() & 3, 2, 2);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (!At(x, y)) {
                CMapProxy* p = Place(x, y, new CMapProxy(main));
                Gfx(p, 9, GameRandom() % 4, 2, 2, nullptr);
            }
    if (e) Count(e->m_nFirst[kCatCivilian], 64);
}

namespace {

// Removes the candidates whose row stands in a kind-3 building of this cell or a neighbour;
// stops once `until` or fewer are left.
void ExcludeNeighbours(const CMapCell& cell, std::vector<Pick>& list, size_t until) {
    if (!g_pCity) return;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            CMapCell* c = g_pCity->GetCell(cell.m_Column + dx, cell.m_Row + dy);
            if (!c) continue;
            for (int x = 1; x <= 3; ++x)
                for (int y = 1; y <= 3; ++y) {
                    if (list.size() <= until) return;
                    CMapTile* t = c->At(x, y);
                    if (!t || t->GetKind() != kTileBusiness) continue;
                    CBuilding* b = BuildingOf(t);
                    if (!b) continue;
                    int type = b->GetBusinessType();
                    for (auto it = list.begin(); it != list.end(); ++it)
                        if (it->row == type) {
                            list.erase(it);
                            break;
                        }
                }
        }
}

}  // namespace

void CMapCell::BuildBusinessBlock() {
    if (m_Type != 58) return;
    GameRandom();
    GameRandom();
    BuildStreetRing(15);
    CEconomyTables* e = Eco();
    if (!e) return;
    std::vector<Pick> list;
    for (int pass = 0; pass < 2 && list.empty(); ++pass)
        for (int r = e->m_nFirst[kCatIndustrial]; r < (e->m_nFirst[kCatIndustrial] + e->m_nCount[kCatIndustrial]); ++r) {
            const CEconomicsRecord& rec = e->m_Records[static_cast<size_t>(r)];
            bool inRange = m_District >= rec.m_bDistrictMin && m_District <= rec.m_bDistrictMax;
            if (inRange && (pass == 0 ? Room(rec) : Reserve(rec))) list.push_back({r, 0});
        }
    auto warehouses = [&] {
        for (int x = 1; x <= 3; ++x)
            for (int y = 1; y <= 3; ++y) Place(x, y, new CWarehouse)->Reset();
        Count(e->m_nFirst[kCatWarehouse], -512);
    };
    if (list.empty()) {
        warehouses();
        m_Type = 10;
        return;
    }
    ExcludeNeighbours(*this, list, 0);
    if (list.empty()) {
        warehouses();
        return;
    }
    int row = list[static_cast<size_t>(GameRandom()) % list.size()].row;
    BuildLargeBusiness(row);
}

void CMapCell::BuildMixedBlock() {
    if (m_Type != 58) return;
    int s = GameRandom() & 6;
    int d = Dir();
    BuildStreetRing(15);
    CEconomyTables* e = Eco();
    if (!e) return;
    std::vector<Pick> list;
    for (int pass = 0; pass < 3; ++pass) {
        if (pass > 0 && list.size() >= 8) break;
        for (int r = e->m_nFirst[kCatCommercial]; r < e->m_nFirst[kCatCommercial] + e->m_nCount[kCatCommercial]; ++r) {
            if (r == 31 || r == 67 || r == 102) continue;
            const CEconomicsRecord& rec = e->m_Records[static_cast<size_t>(r)];
            if (!Room(rec) && !Reserve(rec)) continue;
            bool ok = pass == 0 ? (m_District >= rec.m_bDistrictMin && m_District <= rec.m_bDistrictMax)
                                : (pass == 1 ? m_District <= rec.m_bDistrictMax : m_District >= rec.m_bDistrictMin);
            if (ok) list.push_back({r, pass});
        }
    }
    auto plots = [&] {
        for (int i = 0; i < 8; ++i) Place(kRingX[i], kRingY[i], new CPlot)->Reset();
    };
    if (list.empty()) {
        plots();
        return;
    }
    if (list.size() > 8) ExcludeNeighbours(*this, list, 8);
    if (list.empty()) {
        plots();
        return;
    }
    std::vector<Pick> chosen;
    while (chosen.size() < 8 && !list.empty()) {
        size_t i = static_cast<size_t>(GameRandom()) % list.size();
        chosen.push_back(list[i]);
        list.erase(list.begin() + static_cast<long>(i));
    }
    for (size_t j = 0; j + 1 < chosen.size(); ++j)
        for (size_t k = j + 1; k < chosen.size(); ++k)
            if (Footprint(chosen[j].row) < Footprint(chosen[k].row) && chosen[k].pass < chosen[j].pass)
                std::swap(chosen[j], chosen[k]);
    int used = 0, i = s;
    for (size_t n = 0; n < chosen.size() && used < 8;) {
        int row = chosen[n].row, fp = Footprint(row);
        if (fp == 1) {
            CBuilding* b = Place(kRingX[Ring(i)], kRingY[Ring(i)], new CBuilding);
            b->SetUpBusiness(row, 2, 2);
            i += d;
            ++used;
            ++n;
        } else if (fp == 3) {
            if (Ring(i) % 2) {
                if (used > 4) {
                    ++n;
                    continue;
                }
                i += d;
                ++used;  // the side middle stays for the filling; the same pair again
            } else {
                if (used > 5) {
                    ++n;
                    continue;
                }
                BuildThreeTileBuilding(Ring(i), d, row);
                used += 3;
                i += 3 * d;
                ++n;
            }
        } else if (fp == 8 && used == 0) {
            if (row == 31 || row == 67 || row == 68) {
                BuildLandmarkBusiness(row);
                m_Type = row == 31 ? 49 : (row == 67 ? 50 : 55);
            } else {
                int L = GameRandom() & 1;
                int second = Ring(i + d);
                CBuilding* b = Place(kRingX[second], kRingY[second], new CBuilding);
                b->SetUpBusiness(row, 2, L);
                for (int k = 0; k < 8; ++k) {
                    if (k == 1) continue;
                    int r = Ring(i + k * d);
                    CMapProxy* p = Place(kRingX[r], kRingY[r], new CMapProxy(b));
                    Gfx(p, 3, row, 2, L, b);
                }
            }
            used = 8;
        } else {
            ++n;
        }
    }
    bool alley = false, church = false;
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x) {
            if (At(x, y)) continue;
            bool onLine = x == 2 || y == 2;
            if (!alley && onLine) {
                CMapTile* a = Place(x, y, new CMapTile);
                a->Reset();
                a->SetKind(kTileAlley);
                Gfx(a, 12, 0, 2, 2, nullptr);
                alley = true;
            } else if (!church) {
                Place(x, y, new CCharityBuilding)->SetUp(0);
                Count(e->m_nFirst[kCatCharity], 64);
                church = true;
            } else {
                Place(x, y, new CMapTile)->Reset();
            }
        }
}

void CMapCell::BuildSmallLotBlock() {
    if (m_Type != 58) return;
    int s = GameRandom() & 6;
    int d = Dir();
    BuildStreetRing(15);
    CEconomyTables* e = Eco();
    if (!e) return;
    std::vector<Pick> list;
    for (int r = e->m_nFirst[kCatCommercial]; r < e->m_nFirst[kCatCommercial] + e->m_nCount[kCatCommercial]; ++r) {
        if (r == 31 || r == 67 || r == 102) continue;
        const CEconomicsRecord& rec = e->m_Records[static_cast<size_t>(r)];
        if ((Room(rec) || Reserve(rec)) && rec.m_bSizeClass <= 3 && m_District >= rec.m_bDistrictMin &&
            m_District <= rec.m_bDistrictMax)
            list.push_back({r, 0});
    }
    auto plots = [&] {
        for (int i = 0; i < 8; ++i) Place(kRingX[i], kRingY[i], new CPlot)->Reset();
    };
    if (!list.empty()) ExcludeNeighbours(*this, list, 0);
    if (list.empty()) {
        plots();
        return;
    }
    std::vector<Pick> chosen{{102, 0}};
    while (chosen.size() < 8 && !list.empty()) {
        size_t i = static_cast<size_t>(GameRandom()) % list.size();
        chosen.push_back(list[i]);
        list.erase(list.begin() + static_cast<long>(i));
    }
    std::stable_sort(chosen.begin() + 1, chosen.end(),
                     [](const Pick& a, const Pick& b) { return Footprint(a.row) > Footprint(b.row); });
    int used = 0, i = s;
    for (size_t n = 0; n < chosen.size() && used < 8;) {
        int row = chosen[n].row, fp = Footprint(row);
        if (fp == 1) {
            Place(kRingX[Ring(i)], kRingY[Ring(i)], new CBuilding)->SetUpBusiness(row, 2, 2);
            i += d;
            ++used;
            ++n;
        } else if (fp == 3) {
            if (Ring(i) % 2) {
                if (used > 4) {
                    ++n;
                    continue;
                }
                i += d;
                ++used;
            } else {
                if (used > 5) {
                    ++n;
                    continue;
                }
                BuildThreeTileBuilding(Ring(i), d, row);
                used += 3;
                i += 3 * d;
                ++n;
            }
        } else {
            ++n;
        }
    }
    bool alley = false, church = false;
    for (int y = 1; y <= 3; ++y)
        for (int x = 1; x <= 3; ++x) {
            if (At(x, y)) continue;
            bool onLine = x == 2 || y == 2;
            bool makeAlley = false, makeChurch = false;
            if (!alley) {
                if (onLine) {
                    if (church) makeAlley = true;
                    else if (GameRandom() & 1) makeChurch = true;
                    else makeAlley = true;
                } else if (!church) {
                    makeChurch = true;
                }
            } else if (!church) {
                makeChurch = true;
            }
            if (makeAlley) {
                CMapTile* a = Place(x, y, new CMapTile);
                a->Reset();
                a->SetKind(kTileAlley);
                Gfx(a, 12, 0, 2, 2, nullptr);
                alley = true;
            } else if (makeChurch) {
                Place(x, y, new CCharityBuilding)->SetUp(0);
                Count(e->m_nFirst[kCatCharity], 64);
                church = true;
            } else {
                Place(x, y, new CPlot)->Reset();
            }
        }
}

void CMapCell::BuildThreeTileBuilding(int a, int b, int row) {
    struct V {
        int row, v, v2;
    };
    static const V kRows[] = {{4, 17, 17}, {5, 18, 18}, {15, 26, 27}, {19, 19, 19}, {26, 20, 20}, {48, 4, 4}, {71, 30, 30},
                              {73, 21, 21}, {79, 6, 6},  {95, 28, 29}, {96, 7, 7},   {102, 0, 0}, {103, 5, 5},  {110, 9, 9}};
    const V* found = nullptr;
    for (const V& v : kRows)
        if (v.row == row) found = &v;
    if (!found) return;
    int p[3] = {Ring(a), Ring(a + b), Ring(a + 2 * b)};
    int L = GameRandom() & 1;
    if (row == 15 || row == 95) {
        CBuilding* m = Place(kRingX[p[0]], kRingY[p[0]], new CBuilding);
        m->SetUpBusiness(row, 2, L);
        CMapProxy* second = Place(kRingX[p[1]], kRingY[p[1]], new CMapProxy(m));
        Gfx(second, 11, found->v2, 2, L, nullptr);
        CMapProxy* third = Place(kRingX[p[2]], kRingY[p[2]], new CMapProxy(m));
        Gfx(third, 11, found->v, 2, L, nullptr);
        return;
    }
    CBuilding* m = Place(kRingX[p[1]], kRingY[p[1]], new CBuilding);
    m->SetUpBusiness(row, 2, L);
    for (int k : {0, 2}) {
        CMapProxy* px = Place(kRingX[p[k]], kRingY[p[k]], new CMapProxy(m));
        Gfx(px, 11, found->v, 2, L, m);
    }
}

void CMapCell::BuildLargeBusiness(int row) {
    if (m_Type != 58) return;
    if (row == 142) {
        BuildLargeBusiness142();
        return;
    }
    BuildStreetRing(15);
    GameRandom();
    GameRandom();
    int c = GameRandom();
    int L = GameRandom() & 1;
    int e;
    do e = GameRandom() % 6;
    while (e == 1);
    int n = (e == 2 || e == 4 || e == 5) ? 3 : 2;
    int f = (c & 4) + ((e == 2 || e == 3 || row == 139) ? 2 : 0);
    CBuilding* m = Place(kRingX[f], kRingY[f], new CBuilding);
    m->SetUpBusiness(row, n, L);
    struct G {
        int group, variant;
        bool parent;
        bool randomLook;
        int span;  // 0: 2, -1: n
    };
    // Rows by style 0, 2, 3, 4, 5 and row 139; steps i = 1..7. Variant -1 is the row.
    static const G kTable[6][7] = {
        {{11, 24, false, true, 0}, {3, -1, true, false, 0}, {11, 25, true, false, 0}, {11, 23, false, false, 0},
         {11, 24, false, true, 0}, {11, 23, false, false, 0}, {11, 25, true, false, 0}},
        {{11, 25, true, false, 3}, {11, 23, false, false, 3}, {11, 25, true, false, 3}, {11, 23, false, false, 3},
         {11, 24, false, true, 0}, {6, 0, false, true, 0}, {11, 24, false, true, 0}},
        {{11, 25, true, false, 0}, {11, 23, false, false, 0}, {11, 23, false, false, 0}, {6, 0, false, true, 0},
         {6, 0, false, true, 0}, {6, 0, false, true, 0}, {11, 25, true, false, 0}},
        {{11, 25, true, false, 3}, {11, 23, false, false, 3}, {11, 24, false, true, 0}, {11, 23, false, false, 3},
         {11, 25, true, false, 3}, {3, -1, true, false, 3}, {11, 24, false, true, 0}},
        {{11, 25, true, false, 3}, {11, 25, true, false, 3}, {11, 25, true, false, 3}, {11, 25, true, false, 3},
         {11, 25, true, false, 3}, {3, -1, true, false, 3}, {11, 24, false, true, 0}},
        {{11, 25, true, false, -1}, {11, 25, true, false, -1}, {11, 25, true, false, -1}, {6, 0, false, true, 0},
         {6, 0, false, true, 0}, {6, 0, false, true, 0}, {11, 25, true, false, -1}},
    };
    int styleRow = row == 139 ? 5 : (e == 0 ? 0 : e - 1);
    bool graphics = row >= 117 && row <= 149;
    for (int i = 1; i <= 7; ++i) {
        int r = Ring(f + i);
        CMapProxy* p = Place(kRingX[r], kRingY[r], new CMapProxy(m));
        if (!graphics) continue;
        const G& g = kTable[styleRow][i - 1];
        int span = g.span == 0 ? 2 : (g.span < 0 ? n : g.span);
        Gfx(p, g.group, g.variant < 0 ? row : g.variant, span, g.randomLook ? 2 : L, g.parent ? m : nullptr);
    }
    CMapProxy* centre = Place(2, 2, new CMapProxy(m));
    if (row == 139 || e == 3) Gfx(centre, 11, 25, n, L, m);
    else Gfx(centre, 13, 0, 2, 2, nullptr);
}

void CMapCell::BuildLargeBusiness142() {
    if (m_Type != 58) return;
    BuildStreetRing(15);
    int s = GameRandom() & 6;
    int d = Dir();
    int L = GameRandom() & 1;
    CBuilding* m = Place(kRingX[s], kRingY[s], new CBuilding);
    m->SetUpBusiness(142, 2, L);
    for (int k = 1; k <= 7; ++k) {
        int r = Ring(s + k * d);
        CMapProxy* p = Place(kRingX[r], kRingY[r], new CMapProxy(m));
        if (k == 3) Gfx(p, 11, 22, 3, L, m);
        else if (k == 7) Gfx(p, 11, 24, 2, 2, nullptr);
        else Gfx(p, 11, 25, 2, L, m);
    }
    Gfx(Place(2, 2, new CMapProxy(m)), 13, 0, 2, 2, nullptr);
}

void CMapCell::BuildLandmarkBusiness(int row) {
    if (m_Type != 58) return;
    BuildStreetRing(15);
    static const int kX[4] = {2, 1, 2, 3}, kY[4] = {1, 2, 3, 2};
    int w = GameRandom() & 3;
    int L = GameRandom() & 1;
    CBuilding* m = Place(kX[w], kY[w], new CBuilding);
    m->SetUpBusiness(row, 2, L);
    int C = row == 31 ? 2 : (row == 67 ? 0 : 5);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            if (At(x, y)) continue;
            CMapProxy* p = Place(x, y, new CMapProxy(m));
            if (x == 2 || y == 2) Gfx(p, 3, row, 2, L, m);
            else Gfx(p, 11, C, 2, L, m);
        }
}

namespace {
CMunicipalBuilding* Municipal(CMapCell& c, int x, int y, int sub) {
    CMunicipalBuilding* m = new CMunicipalBuilding;
    m->SetSubType(sub);
    CMapTile*& slot = c.At(x, y);
    delete slot;
    slot = m;
    m->m_X = static_cast<uint8_t>(c.m_Column * 5 + x);
    m->m_Y = static_cast<uint8_t>(c.m_Row * 5 + y);
    return m;
}
}  // namespace

void CMapCell::BuildMunicipalBlock(int t) {
    if (m_Type != 58) return;
    if (t == 4) return BuildMunicipal4Block();
    if (t == 5) return BuildMunicipal5Block();
    if (t == 8) return BuildMunicipal8Block();
    if (t == 10) return;
    CEconomyTables* e = Eco();
    CEconomicsRecord* rec = e ? e->GetRecord(e->m_nFirst[kCatMunicipal] + t) : nullptr;
    if (!rec || rec->m_nSupply >= rec->m_nDemand) return;
    rec->m_nSupply += 64;
    static const int kC[14] = {10, 16, 31, 15, 0, 0, 32, 11, 0, 33, 0, 8, 34, 35};
    int C = t >= 0 && t < 14 ? kC[t] : 0;
    BuildStreetRing(15);
    int s = GameRandom() & 6;
    int d = Dir();
    int L = GameRandom() & 1;
    int first = Ring(s + 1);
    CMunicipalBuilding* m = Municipal(*this, kRingX[first], kRingY[first], t);
    m->SetUp(t, 2, L);
    Gfx(Municipal(*this, 2, 2, t), 8, t, 2, L, m);
    for (int k = 1; k <= 7; ++k) {
        int r = Ring(s + 1 + k * d);
        CMunicipalBuilding* u = Municipal(*this, kRingX[r], kRingY[r], t);
        if (r % 2) Gfx(u, 8, t, 2, L, m);
        else Gfx(u, 11, C, 2, L, m);
    }
}

void CMapCell::BuildMunicipal4Block() {
    if (m_Type != 58) return;
    BuildStreetRing(15);
    int x0 = (GameRandom() & 1) ? 3 : 1;
    int L = GameRandom() & 1;
    CMunicipalBuilding* m = Municipal(*this, x0, 2, 4);
    m->SetUp(4, 2, L);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            if (At(x, y)) continue;
            CMunicipalBuilding* u = Municipal(*this, x, y, 4);
            if (y == 2) Gfx(u, 8, 4, 2, L, m);
            else Gfx(u, 11, 3, 2, L, m);
        }
    if (CEconomyTables* e = Eco()) Count(e->m_nFirst[kCatMunicipal] + 4, 64);
}

void CMapCell::BuildMunicipal5Block() {
    if (m_Type != 58) return;
    BuildStreetRing(15);
    static const int kX[4] = {2, 1, 2, 3}, kY[4] = {1, 2, 3, 2};
    int w = GameRandom() & 3;
    int L = GameRandom() & 1;
    CMunicipalBuilding* m = Municipal(*this, kX[w], kY[w], 5);
    m->SetUp(5, 2, L);
    Gfx(Municipal(*this, 2, 2, 5), 8, 5, 2, L, m);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y) {
            if (At(x, y)) continue;
            CMunicipalBuilding* u = Municipal(*this, x, y, 5);
            bool corner = x != 2 && y != 2;
            if (corner) Gfx(u, 11, 14, 2, L, m);
            else Gfx(u, 8, 5, 2, L, m);
        }
    if (CEconomyTables* e = Eco()) Count(e->m_nFirst[kCatMunicipal] + 5, 64);
}

void CMapCell::BuildMunicipal8Block() {
    if (m_Type != 58) return;
    BuildStreetRing(15);
    int s = GameRandom() & 6;
    int d = Dir();
    int L = GameRandom() & 1;
    CMunicipalBuilding* m = Municipal(*this, kRingX[s], kRingY[s], 8);
    m->SetUp(8, 2, L);
    for (int k = 1; k <= 7; ++k) {
        int r = Ring(s + k * d);
        CMunicipalBuilding* u = Municipal(*this, kRingX[r], kRingY[r], 8);
        if (k == 1 || k == 7) Gfx(u, 11, 25, 2, L, m);
        else if (k == 5 || k == 6) Gfx(u, 11, 23, 2, L, nullptr);
        else Gfx(u, 6, 0, 2, 2, nullptr);
    }
    Gfx(Municipal(*this, 2, 2, 8), 11, 25, 2, L, m);
    if (CEconomyTables* e = Eco()) Count(e->m_nFirst[kCatMunicipal] + 8, 64);
}

void CMapCell::BuildMunicipal13Block() {
    if (m_Type != 58) return;
    BuildStreetRing(15);
    int s = GameRandom() & 6;
    int d = Dir();
    int L = GameRandom() & 1;
    int first = Ring(s + 2 * d);
    CMunicipalBuilding* m = Municipal(*this, kRingX[first], kRingY[first], 13);
    m->SetUp(13, 1, L);
    static const int kPieces[4][3] = {{76, 77, 78}, {79, 76, 77}, {78, 79, 76}, {77, 78, 79}};
    static const int kCentre[4] = {79, 78, 77, 76};
    int q = first / 2;
    int pieces[3] = {kPieces[q][0], kPieces[q][1], kPieces[q][2]};
    if (d == 1) std::swap(pieces[0], pieces[2]);
    for (int k : {0, 1, 3, 4}) {
        int r = Ring(s + k * d);
        Gfx(Municipal(*this, kRingX[r], kRingY[r], 13), 11, 25, 1, L, m);
    }
    for (int k = 5; k <= 7; ++k) {
        int r = Ring(s + k * d);
        Gfx(Municipal(*this, kRingX[r], kRingY[r], 13), 0, pieces[k - 5], 1, L, nullptr);
    }
    Gfx(Municipal(*this, 2, 2, 13), 0, kCentre[q], 1, L, nullptr);
    if (CEconomyTables* e = Eco()) Count(e->m_nFirst[kCatMunicipal] + 13, 64);
}
