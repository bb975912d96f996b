// Changes to a cell during play: the weekly tile tick and the ruin of buildings, building on
// a plot ordered by a gang member, and the placing of newspaper editors.
#include <vector>

#include "city/city.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "map/people.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "map/warehouse.h"

namespace {

CPlot* AsPlot(CMapTile* t) { return (t && t->GetKind() >= 1 && t->GetKind() <= 10) ? PlotOf(t) : nullptr; }

// A row that was ruined keeps less than one building's count; 32 marks it.
void Ruined(int32_t& count) { count = count < 96 ? 32 : count - 64; }

// The overlay depends on the old damage level, so it is read before the level becomes 4. A tile
// already in the cell list keeps its overlay, so a second call on it, as for a warehouse entrance,
// leaves the picture alone.
void ConstructionMarks(CPlot* p) {
    if (!p) return;
    if (!p->IsInCellList()) p->GetGraphics()->SetOverlayMask(p->GetDamageLevel() == 3);
    p->SetInCellList(1);
    p->SetFlagBit1(1);
    p->SetDamageLevel(4);
}

}  // namespace

// Last step of swapping one tile for another. The caller has already copied the old tile with
// AssignFrom and put the new one in its slot; old must not be used afterwards. Proxies that named
// old end with no target and are not pointed to the new tile.
void CMapCell::TakeOver(CMapTile* old) {
    // The new tile has the old tile's objects now: the old one must not release them.
    old->SetObjectList(nullptr);
    old->m_pOccupants = nullptr;
    DropMain(old);
    delete old;
}

// Goes through the whole cell, since several proxies may name the tile that is about to be
// deleted. A target left in place would point to freed memory.
void CMapCell::DropMain(CMapTile* gone) {
    // Placing on an empty place replaces nothing, and no proxy is left to untie.
    if (!gone) return;
    for (CMapTile* t : m_pTiles)
        if (CMapProxy* p = dynamic_cast<CMapProxy*>(t); p && p->GetTarget() == gone) p->SetTarget(nullptr);
}

// Deletes the tile but does not clear its slot, so the caller must empty or fill the slot before
// the cell is read again.
void CMapCell::DeleteBuilding(CMapTile* t) {
    if (!t) return;
    // A building that goes for another one is still named by the papers and the court; one
    // already taken out of its place had its names kept then.
    if (g_pCity && t->GetKind() >= 2 && t->GetKind() <= 10 && g_pCity->GetTile(t->m_X, t->m_Y) == t)
        g_pCity->RecordBuildingNames(t->m_X, t->m_Y);
    // A building that goes takes its count with it, so that the counts stay 64 for each
    // building that stands.
    if (CBuilding* b = BuildingOf(t); b && !b->GetLinkedBuilding() && g_pCity &&
                                                     (t->GetKind() == kTileBusiness || t->GetKind() == kTileCivilian)) {
        // A tile linked to a main one does not get here, so it takes nothing off. A row under 64,
        // such as one Ruined left at 32, stays as it is.
        CEconomyTables& e = g_pCity->m_Economy;
        int row = t->GetKind() == kTileCivilian ? e.m_nFirst[kCatCivilian] : b->GetBusinessType();
        if (t->GetKind() == kTileBusiness)
            if (CEconomicsRecord* r = e.GetRecord(row); r && r->m_nSupply >= 64) r->m_nSupply -= 64;
    }
    DropMain(t);
    delete t;
}

// Works by slot number and not by tile pointer, because a ruin puts new tiles into the slots while
// the loop runs. For the same reason the slot is read again after the tick.
void CMapCell::TickTiles() {
    for (int i = 0; i < 25; ++i) {
        CMapTile* t = m_pTiles[i];
        if (!t) continue;
        int x = t->m_X, y = t->m_Y;
        // GetEntrancePosition moves x and y to the entrance of the building at that place. If they
        // change, this tile is not the entrance and is passed over, so a building of several tiles
        // is not ticked once for each of them.
        GetEntrancePosition(x, y);
        if (x != t->m_X || y != t->m_Y) continue;
        t->Tick();
        t = m_pTiles[i];
        CPlot* p = AsPlot(t);
        if (p && (p->GetPlotFlags() & kPlotAbandoned)) RuinBuilding(p);
    }
}

// Turns a building into vacant plots in stages: mark its places and take its tiles off the gang's
// lists, note the changes, then swap the tiles. Marking comes first because links can no longer be
// followed once tiles are deleted. Other kinds of tile are left untouched.
void CMapCell::RuinBuilding(CMapTile* t) {
    CPlot* tp = AsPlot(t);
    if (!tp || !g_pCity) return;
    uint8_t kind = tp->GetKind();
    if (kind != kTilePremises && kind != kTileBusiness && kind != kTileCivilian && kind != kTileWarehouse &&
        kind != kTileCharity)
        return;
    CEconomyTables& e = g_pCity->m_Economy;
    CEntity* runner = tp->GetRunner();
    CGangLeader* gang = (runner && runner->m_Kind == 28) ? LeaderOf(runner) : nullptr;
    // Worked out before ClearRunner below. A runner of kind 28 or 30 carries over to the new
    // plots; with a runner of another kind they get null.
    CEntity* newRunner = nullptr;
    if (runner && runner->m_Kind == 28) newRunner = LeaderOf(runner);
    else if (runner && runner->m_Kind == 30) newRunner = runner;
    bool marked[25] = {};
    auto mark = [&](CMapTile* u) {
        for (int i = 0; i < 25; ++i)
            if (m_pTiles[i] == u) marked[i] = true;
    };
    CPlot* main = tp;
    if (kind == kTilePremises) {
        if (gang) gang->m_Premises.Remove(tp);
        mark(tp);
        // Ruined lowers 160 to 96 and 96 to 32, and puts anything below 96 at 32, so 64, one
        // building, also becomes 32.
        if (CIllegalBusinessRecord* r = g_pCity->m_IllegalEconomy.GetRecord(tp->RecordKey())) Ruined(r->m_nLevel);
    } else if (kind == kTileBusiness || kind == kTileCivilian) {
        if (tp->LinkedMain()) main = tp->LinkedMain();
        if (gang) {
            gang->m_RunBuildings.Remove(main);
            gang->m_OwnedBuildings.Remove(main);
        }
        mark(main);
        CBuilding* b = BuildingOf(main);
        // A civilian building counts in the first row of its category, a business in the row of
        // its own type.
        int row = kind == kTileBusiness ? (b ? b->GetBusinessType() : -1) : e.m_nFirst[kCatCivilian];
        if (CEconomicsRecord* r = e.GetRecord(row)) Ruined(r->m_nSupply);
        for (CMapTile* u : m_pTiles) {
            CPlot* up = AsPlot(u);
            if (up && up->LinkedMain() == main) {
                if (gang) {
                    gang->m_RunBuildings.Remove(up);
                    gang->m_OwnedBuildings.Remove(up);
                }
                mark(up);
            }
        }
    } else if (kind == kTileWarehouse) {
        if (gang) gang->m_Warehouses.Remove(tp);
        mark(tp);
        if (CEconomicsRecord* r = e.GetRecord(e.m_nFirst[kCatWarehouse])) Ruined(r->m_nSupply);
        // No links are tested here: each warehouse tile in the cell counts as part of the same
        // warehouse, and the supply row has been lowered once for all of them.
        for (CMapTile* u : m_pTiles)
            if (u && u != tp && u->GetKind() == kTileWarehouse) {
                if (gang) gang->m_Warehouses.Remove(u);
                mark(u);
            }
    } else {
        if (gang) gang->m_Charities.Remove(tp);
        mark(tp);
        if (CEconomicsRecord* r = e.GetRecord(e.m_nFirst[kCatCharity] + tp->RecordKey())) Ruined(r->m_nSupply);
    }
    tp->CPlot::ClearRunner();
    for (int i = 0; i < 25; ++i)
        if (marked[i]) g_pCity->NoteTileChange(m_pTiles[i]->m_X, m_pTiles[i]->m_Y);
    uint8_t repair = main->GetRepairTime();
    int mainIndex = -1;
    for (int i = 0; i < 25; ++i)
        if (m_pTiles[i] == main) mainIndex = i;
    auto replace = [&](int i, bool withRepair) {
        CMapTile* old = m_pTiles[i];
        // The papers and the court still name the place after the building has gone.
        g_pCity->RecordBuildingNames(old->m_X, old->m_Y);
        CPlot* p = new CPlot;
        p->m_X = old->m_X;
        p->m_Y = old->m_Y;
        // Reset comes before AssignFrom, and the flags and vacancy after it, so that these
        // settings stand over whatever was copied.
        p->Reset();
        p->AssignFrom(*old);
        p->SetPlotFlags(kPlotOpen);
        p->SetVacant(1);
        m_pTiles[i] = p;
        TakeOver(old);
        // The pointers are nulled directly so that SetRunner starts from no runner, whatever the
        // copy left in them.
        p->m_pRunner = nullptr;
        p->m_pOwner = nullptr;
        p->SetRunner(newRunner);
        if (withRepair) p->SetRepairTime(repair);
        p->SetIdleWeeks(4);
    };
    // Main goes last so that the proxies' link still leads to a live tile while they are named and
    // copied. They get main's repair time; the plot in main's place does not.
    for (int i = 0; i < 25; ++i)
        if (marked[i] && i != mainIndex) replace(i, true);
    if (mainIndex >= 0 && marked[mainIndex]) replace(mainIndex, false);
}

// Nothing happens unless the cell is type 7 and there are fewer than four editors, so this can be
// called after any large business, once m_Type is set.
void CMapCell::PlaceNewspaperEditor(const CMapPos& pos) {
    if (m_Type != 7 || !g_pCity || g_pCity->m_Editors.m_Count >= 4) return;
    CBitGrid taken(40, 32);
    for (CNewspaperEditor* ed : g_pCity->m_Editors) taken.Union(ed->m_Beat);
    CNewspaperEditor* ed = new CNewspaperEditor;
    ed->m_HomeX = static_cast<uint8_t>(pos.m_X);
    ed->m_HomeY = static_cast<uint8_t>(pos.m_Y);
    ed->m_Office = pos;
    static const int kFirstX[4] = {0, 20, 20, 0}, kFirstY[4] = {0, 0, 16, 16};
    // Five tiles make a cell, and the quarters are numbered in the order of kFirstX and kFirstY.
    // Tile (112, 37) lies in cell (22, 7), so its quarter is 1.
    int col = pos.m_X / 5, row = pos.m_Y / 5;
    int q = col < 20 ? (row < 16 ? 0 : 3) : (row < 16 ? 1 : 2);
    // A quarter is judged by its first cell alone, which holds as long as beats cover whole
    // quarters.
    auto isFree = [&](int k) { return !taken.TestBit(kFirstX[k], kFirstY[k]); };
    int chosen = q;
    if (taken.TestBit(col, row)) {
        static const int kHorizontal[4] = {1, 0, 3, 2}, kVertical[4] = {3, 2, 1, 0}, kDiagonal[4] = {2, 3, 0, 1};
        int pick = -1, dist = 0;
        // How far the office is from the lines between the quarters. Cell (22, 7) has dCol 2 and
        // dRow 9, so with its own quarter 1 taken and quarter 0 free, 0 wins at distance 2 and
        // neither of the other two can beat it.
        int dCol = col >= 20 ? col - 20 : 20 - col, dRow = row >= 16 ? row - 16 : 16 - row;
        if (isFree(kHorizontal[q])) {
            pick = kHorizontal[q];
            dist = dCol;
        }
        if (isFree(kVertical[q]) && (pick < 0 || dRow < dist)) {
            pick = kVertical[q];
            dist = dRow;
        }
        // The diagonal quarter is used when the vertical one is taken and the horizontal one is
        // taken too or further away. If all are taken, pick stays -1 and the editor shares the
        // quarter of the office.
        if (isFree(kDiagonal[q]) && (pick < 0 || dRow < dist)) pick = kDiagonal[q];
        if (pick >= 0) chosen = pick;
    }
    ed->CoverQuarter(chosen);
    ed->Initialise();
    g_pCity->m_Editors.AddUnique(ed);
}

// The place must hold a plain plot of this cell, or null is returned and nothing changes. What row
// means depends on kind: a row of the illegal economy for premises, of the economy tables for a
// business, an offset within the charity rows for a charity; a warehouse ignores it. The tile
// returned can be the main or entrance tile instead of the one at pos.
CMapTile* CMapCell::ReplaceTileAt(const CMapPos& pos, int kind, int row) {
    if (!g_pCity) return nullptr;
    CMapTile* at = g_pCity->GetTile(pos.m_X, pos.m_Y);
    if (!at || at->GetKind() != kTilePlot || g_pCity->GetCell(pos.m_X / 5, pos.m_Y / 5) != this) return nullptr;
    CPlot* plot = PlotOf(at);
    if (!plot) return nullptr;
    CEconomyTables& e = g_pCity->m_Economy;
    int x = pos.m_X % 5, y = pos.m_Y % 5;
    CEconomicsRecord* rec = e.GetRecord(row);
    // Keeps a type already between lo and hi, otherwise draws base plus 0 to 3: with 15, 18 and
    // 15, type 16 stays and type 58 becomes 15 to 18.
    auto newType = [&](int lo, int hi, int base) {
        if (m_Type < lo || m_Type > hi) m_Type = base + (GameRandom() & 3);
    };
    switch (kind) {
        case kTilePremises: {
            plot->SetRunner(nullptr);
            CBusinessPremises* p = new CBusinessPremises;
            p->SetUp(row);
            p->AssignFrom(*plot);
            At(x, y) = p;
            TakeOver(plot);
            p->SetKind(kTilePremises);
            if (CIllegalBusinessRecord* r = g_pCity->m_IllegalEconomy.GetRecord(row)) p->SetRepairTime(r->m_bValueA);
            ConstructionMarks(p);
            return p;
        }
        case kTileBusiness: {
            if (!rec) return nullptr;
            int fp = rec->m_bSizeClass;
            auto finish = [&](CBuilding* main) {
                if (!main) return;
                for (CMapTile* u : m_pTiles) {
                    CBuilding* b = BuildingOf(u);
                    if (!b || (b != main && b->GetLinkedBuilding() != main)) continue;
                    b->CPlot::SetRepairTime(rec->m_bValueB);
                    b->SetRepairCost(0);
                    ConstructionMarks(b);
                }
            };
            // Rows before the industrial ones are built to their size class; the rest take the
            // whole inner block further down.
            if (row < e.m_nFirst[kCatIndustrial]) {
                CMapTile* result = at;
                if (fp == 1) {
                    CBuilding* b = new CBuilding;
                    b->m_X = plot->m_X;
                    b->m_Y = plot->m_Y;
                    b->SetUpBusiness(row, 2, 2);
                    b->AssignFrom(*plot);
                    b->SetKind(kTileBusiness);
                    b->GetGraphics()->SetVariant(3, row);
                    At(x, y) = b;
                    TakeOver(plot);
                    b->SetRepairTime(rec->m_bValueB);
                    b->SetRepairCost(0);
                    ConstructionMarks(b);
                    result = b;
                } else if (fp == 3) {
                    // Each line is three places of the ring around the centre. A corner belongs to
                    // two lines and the first found is used: (1, 1) is ring place 0 and gives {6,
                    // 7, 0}, the side at x = 1. The centre is on no line, so nothing is built for
                    // it.
                    static const int kLines[4][3] = {{6, 7, 0}, {2, 3, 4}, {0, 1, 2}, {4, 5, 6}};
                    static const int kRingX[8] = {1, 2, 3, 3, 3, 2, 1, 1}, kRingY[8] = {1, 1, 1, 2, 3, 3, 3, 2};
                    int line = -1;
                    for (int l = 0; l < 4 && line < 0; ++l)
                        for (int k = 0; k < 3; ++k)
                            if (kRingX[kLines[l][k]] == x && kRingY[kLines[l][k]] == y) line = l;
                    if (line >= 0) {
                        for (int k = 0; k < 3; ++k) {
                            // DeleteBuilding leaves the slot as it was, so it is cleared by hand
                            // for the builder. The loop also deletes the ordered plot, so plot and
                            // at must not be used from here on.
                            CMapTile*& slot = At(kRingX[kLines[line][k]], kRingY[kLines[line][k]]);
                            if (CPlot* p = AsPlot(slot)) p->SetRunner(nullptr);
                            DeleteBuilding(slot);
                            slot = nullptr;
                        }
                        BuildThreeTileBuilding(kLines[line][0], 1, row);
                        for (int k = 0; k < 3; ++k) SetPositionOf(At(kRingX[kLines[line][k]], kRingY[kLines[line][k]]), kRingX[kLines[line][k]], kRingY[kLines[line][k]]);
                        CBuilding* main = nullptr;
                        for (int k = 0; k < 3; ++k) {
                            CBuilding* b = BuildingOf(At(kRingX[kLines[line][k]], kRingY[kLines[line][k]]));
                            if (b && !b->GetLinkedBuilding()) main = b;
                        }
                        if (main && main->GetRunner()) {
                            main->GetRunner()->m_Pos.m_X = main->m_X;
                            main->GetRunner()->m_Pos.m_Y = main->m_Y;
                        }
                        finish(main);
                        result = g_pCity->GetTile(pos.m_X, pos.m_Y);
                    }
                } else if (fp == 8 || fp == 9) {
                    // 58 marks a cell as unbuilt. The eight ring places are emptied but the centre
                    // is left alone, unlike for the large businesses below.
                    m_Type = 58;
                    static const int kRingX[8] = {1, 2, 3, 3, 3, 2, 1, 1}, kRingY[8] = {1, 1, 1, 2, 3, 3, 3, 2};
                    for (int i = 0; i < 8; ++i) {
                        CMapTile*& slot = At(kRingX[i], kRingY[i]);
                        if (CPlot* p = AsPlot(slot)) p->SetRunner(nullptr);
                        DeleteBuilding(slot);
                        slot = nullptr;
                    }
                    if (row == 31 || row == 67 || row == 68) BuildLandmarkBusiness(row);
                    else BuildMixedBlock();
                    for (int ix = 1; ix <= 3; ++ix)
                        for (int iy = 1; iy <= 3; ++iy)
                            if (At(ix, iy)) SetPositionOf(At(ix, iy), ix, iy);
                    for (CMapTile* u : m_pTiles)
                        if (CBuilding* b = BuildingOf(u); b && !b->GetLinkedBuilding()) finish(b);
                    result = (fp == 8 && x == 2 && y == 2) ? At(2, 3) : g_pCity->GetTile(pos.m_X, pos.m_Y);
                }
                // Set after building, so it replaces the 58 from above. Rows 31, 67 and 68 give
                // the same types that SetType builds from them.
                if (row == 31) m_Type = 49;
                else if (row == 67) m_Type = 50;
                else if (row == 68) m_Type = 55;
                else newType(15, 18, 15);
                return result;
            }
            m_Type = 58;
            for (int ix = 1; ix <= 3; ++ix)
                for (int iy = 1; iy <= 3; ++iy) {
                    CMapTile*& slot = At(ix, iy);
                    if (CPlot* p = AsPlot(slot)) p->SetRunner(nullptr);
                    DeleteBuilding(slot);
                    slot = nullptr;
                }
            if (row == 142) {
                BuildLargeBusiness142();
                m_Type = 4;
            } else {
                BuildLargeBusiness(row);
                if (row == 124) m_Type = 9;
                else if (row == 139) m_Type = 7;
                else newType(11, 14, 11);
            }
            CBuilding* main = nullptr;
            for (CMapTile* u : m_pTiles)
                if (CBuilding* b = BuildingOf(u); b && !b->GetLinkedBuilding()) main = b;
            if (main) {
                CEntity* r = main->GetRunner();
                if (r && r->m_Kind != 30) {
                    r->m_Pos.m_X = main->m_X;
                    r->m_Pos.m_Y = main->m_Y;
                }
                // Done after m_Type is set, because PlaceNewspaperEditor tests it: of the rows
                // here, 139 alone gives type 7.
                CMapPos at;
                at.m_X = main->m_X;
                at.m_Y = main->m_Y;
                PlaceNewspaperEditor(at);
                finish(main);
            }
            return main;
        }
        case kTileWarehouse: {
            m_Type = 10;
            CEconomicsRecord* w = e.GetRecord(e.m_nFirst[kCatWarehouse]);
            for (int ix = 1; ix <= 3; ++ix)
                for (int iy = 1; iy <= 3; ++iy) {
                    CMapTile* old = At(ix, iy);
                    if (!old) continue;
                    if (CPlot* p = AsPlot(old)) p->SetRunner(nullptr);
                    CWarehouse* h = new CWarehouse;
                    h->AssignFrom(*old);
                    At(ix, iy) = h;
                    TakeOver(old);
                    h->m_pRunner = nullptr;
                    h->m_pOwner = nullptr;
                    h->Reset();
                    // Nine tiles take off 9 x 64 = 576 and 64 comes back after the loop: 512 in
                    // all, the same as SetType takes off for type 10. An empty place is passed
                    // over and takes nothing.
                    if (w) w->m_nSupply -= 64;
                    h->SetKind(kTileWarehouse);
                    if (w) h->SetRepairTime(w->m_bValueB);
                    h->SetRepairCost(0);
                    ConstructionMarks(h);
                }
            if (w) w->m_nSupply += 64;
            CMapTile* first = At(1, 1);
            if (!first) return nullptr;
            int ex = first->m_X, ey = first->m_Y;
            GetEntrancePosition(ex, ey);
            CWarehouse* entrance = dynamic_cast<CWarehouse*>(g_pCity->GetTile(ex, ey));
            if (entrance) {
                if (w) entrance->SetRepairTime(w->m_bValueB);
                entrance->SetRepairCost(0);
                ConstructionMarks(entrance);
            }
            return entrance;
        }
        case kTileCharity: {
            newType(15, 18, 15);
            plot->SetRunner(nullptr);
            CCharityBuilding* c = new CCharityBuilding;
            c->m_X = plot->m_X;
            c->m_Y = plot->m_Y;
            c->SetUp(row);
            c->AssignFrom(*plot);
            At(x, y) = c;
            TakeOver(plot);
            c->GetGraphics()->SetVariant(7, row);
            c->SetKind(kTileCharity);
            if (CEconomicsRecord* r = e.GetRecord(e.m_nFirst[kCatCharity] + row)) c->SetRepairTime(r->m_bValueB);
            c->SetRepairCost(0);
            ConstructionMarks(c);
            return c;
        }
        default:
            return nullptr;
    }
}
