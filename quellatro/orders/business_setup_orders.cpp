/*
 * Keeps the order card in step with the site picked for a new business and settles which
 * neighbouring building a class 2 business stands behind. OnBusinessSiteChanged reads the
 * selection grid and the chosen type; for class 2 it calls FindFrontBuildings, which settles the
 * front itself or fills the chooser for the player. FrontChooserPress and FrontChooserRelease work
 * the open chooser, and both its buttons end in ShowFrontBuilding, which accepts the front or
 * gives the site up. The shared record m_FrontChooser keeps a front as one direction bit (1 to
 * 128), or 255 for none.
 */
#include "orders/business_setup_orders.h"

#include <cstdio>

#include "ai/goals_business.h"
#include "city/city.h"
#include "map/building.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "orders/business_type_list.h"
#include "orders/target_picker.h"
#include "screens/game_screen.h"
#include "shell/shell_globals.h"
#include "shell/text_label.h"

namespace {

// The chooser's state bytes: choose, cancel, the eight directions, the eight name rows.
constexpr int kChoose = 0, kCancel = 1, kDirections = 2, kRows = 10;

CMapTile* TileAt(int x, int y) { return g_pCity ? g_pCity->GetTile(x, y) : nullptr; }

const char* NameOf(CMapTile* t) {
    const char* name = t ? PremisesName(t) : nullptr;
    return name ? name : "";
}

}  // namespace

// m_pPlacement points into the overlay rather than to a copy, so closing drops only the flag and
// the pointer; the direction found stays readable for ShowFrontBuilding.
void CGameScreen::ShowFrontChooser(int32_t on) {
    PlacementRecord& p = m_OrderOverlay.m_FrontChooser;
    p.m_bOpen = on ? 1 : 0;
    m_pPlacement = on ? &p : nullptr;
}

void CGameScreen::OnBusinessSiteChanged() {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (!o.m_bShowsCard) return;
    // 1.
    if (o.m_SelectionGrid.IsEmpty()) {
        o.m_bBusinessSiteMissing = 1;
        SetOrderLine(1, "Set up business");
        SetOrderLine(2, "Select location");
        HideOrderAmount();
        o.m_bOptionBox = 0;
        SetOrderLine(3, "");
        return ApplyOkRule();
    }
    // 2. - 3.
    const char* name = "";
    const CBusinessTypeList& b = m_BusinessTypeList;
    // With no valid row in the type list the title goes blank, but the overlay keeps the type and
    // class of the last choice, and the cost below is worked out from those.
    if (o.m_bFullCard && b.m_pShown && b.m_nSelected >= 0 && b.m_nSelected < b.m_nShownCount) {
        const BusinessTypeEntry& e = (*b.m_pShown)[static_cast<size_t>(b.m_nSelected)];
        o.m_nBusinessType = e.type;
        o.m_bBusinessClass = e.klass;
        if (e.record.legal) name = e.record.legal->m_szName.c_str();
        else if (e.record.illegal) name = e.record.illegal->m_szName.c_str();
        o.m_bCostBox = 1;
    }
    char title[64];
    std::snprintf(title, sizeof title, "%s", name);
    SetOrderLine(1, title);
    SetOrderLine(2, "");
    o.m_bBusinessSiteMissing = 0;
    // 4.
    int x = 0, y = 0;
    // The centroid stands for the whole site: it prices the order and is the centre from which
    // FindFrontBuildings looks at the eight neighbours.
    o.m_SelectionGrid.Centroid(&x, &y);
    ShowOrderAmount(goalmap::SetUpCost(TileAt(x, y), o.m_bBusinessClass, o.m_nBusinessType), "Cost $%i");
    // 5.
    if (o.m_bFullCard && o.m_bBusinessClass == 2) {
        o.m_bFrontMissing = 0;
        // A result of 1 means the player still has to choose, so the front counts as missing until
        // ShowFrontBuilding accepts one.
        if (FindFrontBuildings(x, y)) {
            ShowFrontChooser(1);
            o.m_bFrontMissing = 1;
        } else {
            ShowFrontChooser(0);
            // Direction 255 arrives here as 0, and ShowFrontBuilding then clears the site just
            // placed, since nothing next to it can be its front.
            ShowFrontBuilding(o.m_FrontChooser.m_bDirection != 255);
        }
    }
    // 6.
    ApplyOkRule();
}

// Returns 1 only when the player must choose. A 0 covers both a front already settled and no front
// at all, so the caller has to look at m_bDirection to tell them apart.
int32_t CGameScreen::FindFrontBuildings(int32_t x, int32_t y) {
    COrderTargetOverlay& o = m_OrderOverlay;
    PlacementRecord& p = o.m_FrontChooser;
    // 1. - 2.
    int count = 0, free = 0;
    uint32_t mask = 0, freeMask = 0;
    for (int d = 0; d < 8; ++d) {
        // State 2 is unavailable, 0 idle and 1 marked. Each direction starts at 2 and drops to 0
        // only where the player runs the tile.
        p.m_abStates[kDirections + d] = 2;
        p.m_abStates[kRows + d] = 0;
        CMapTile* t = TileAt(x + kFrontDx[d], y + kFrontDy[d]);
        if (!t || !t->IsRunByPlayer()) continue;
        ++count;
        p.m_abStates[kDirections + d] = 0;
        mask |= 1u << d;
        const int kind = t->GetKind();
        auto* building = BuildingOf(t);
        if ((kind == 3 || kind == 9) && building && !building->GetLinkedBuilding()) ++free, freeMask |= 1u << d;
    }
    p.m_anCounts[0] = count;
    // 3.
    p.m_nTileX = x;
    p.m_nTileY = y;
    // 4.
    if (count == 0) {
        p.m_bDirection = 255;
        return 0;
    }
    // 5.
    if (count == 1 || free == 1) {
        uint32_t bit = 1;
        while (!(mask & bit)) bit <<= 1;
        p.m_bDirection = static_cast<uint8_t>(bit);
        GetFrontTile(p.m_bDirection);
        return 0;
    }
    // 6.
    std::fill(&o.m_abFrontLinks[0][0], &o.m_abFrontLinks[0][0] + 64, 0);
    p.m_anCounts[1] = 0;
    // Choose stays unavailable until mark() picks a direction. Otherwise the 0 just put in
    // m_anCounts[1] could be taken as a choice of north.
    p.m_abStates[kChoose] = 2;
    p.m_abStates[kCancel] = 0;
    int row = 0;
    for (int d = 0; d < 8; ++d) {
        if (!(mask & (1u << d))) continue;
        // Rows are packed while directions are not: with bits 1 and 5 set, row 0 holds direction 1
        // and row 1 holds 5. FrontChooserPress uses this to turn a row back into a direction.
        p.m_anSlots[row++] = d;
    }
    for (int r = 0; r < 8; ++r) {
        CTextLabel*& label = p.m_apLabels[r];
        if (label) label->Free();
        delete label;
        char name[32];
        std::snprintf(name, sizeof name, "Placement line %d", r + 1);
        // Only the first count slots were filled above, so the later rows get empty text without
        // reading their slot.
        const char* text = r < count ? NameOf(TileAt(x + kFrontDx[p.m_anSlots[r]], y + kFrontDy[p.m_anSlots[r]])) : "";
        label = CreateTextItem(Layout(kLayoutLieutenantsRight).Text(name), text, 0);
    }
    p.m_bLineCount = static_cast<uint8_t>(count);
    // A three-tile building on one side fronts from its three directions.
    static const int kSides[4][3] = {{7, 0, 1}, {1, 2, 3}, {3, 4, 5}, {5, 6, 7}};
    for (const auto& side : kSides) {
        const int d = side[1];
        CMapTile* t = TileAt(x + kFrontDx[d], y + kFrontDy[d]);
        auto* plot = PlotOf(t);
        // The mask bit is tested before t->GetKind(), as a set bit proves the tile exists. Only
        // the middle direction is examined: for the east side that is 2, and a match links 1, 2
        // and 3 with each other.
        if (!(mask & (1u << d)) || !plot || t->GetKind() != 3 || plot->GetEconomicsValue64() != 3) continue;
        for (int a : side)
            for (int b : side) o.m_abFrontLinks[a][b] = 1;
    }
    return 1;
}

void CGameScreen::GetFrontTile(int32_t direction) {
    COrderTargetOverlay& o = m_OrderOverlay;
    const PlacementRecord& p = o.m_FrontChooser;
    // Only a single direction bit matches: 8 is d = 3, south-east. With 255 the front tile keeps
    // its former value.
    for (int d = 0; d < 8; ++d)
        if (direction == (1 << d)) {
            o.m_nFrontX = p.m_nTileX + kFrontDx[d];
            o.m_nFrontY = p.m_nTileY + kFrontDy[d];
        }
}

void CGameScreen::ShowFrontBuilding(int32_t found) {
    COrderTargetOverlay& o = m_OrderOverlay;
    if (found) {
        if (o.m_bBusinessClass != 2) return;
        char text[64];
        std::snprintf(text, sizeof text, "Behind %s", NameOf(TileAt(o.m_nFrontX, o.m_nFrontY)));
        SetOrderLine(2, text);
        o.m_bFrontMissing = 0;
        return ApplyOkRule();
    }
    SetOrderLine(2, "");
    SetOrderLine(3, "");
    HideOrderAmount();
    o.m_bOptionBox = 0;
    o.m_SelectionGrid.ClearAll();
    ShowOrderSelection(0);
    SetOrderLine(2, "Select location");
    // The site is given up: OK waits for a new one.
    o.m_bBusinessSiteMissing = 1;
    ApplyOkRule();
}

void CGameScreen::FrontChooserPress() {
    COrderTargetOverlay& o = m_OrderOverlay;
    PlacementRecord& p = o.m_FrontChooser;
    if (!p.m_bOpen) return;
    const int32_t c = m_nCommand;
    // Takes the mark off the old direction and its linked ones, then marks the new set. Only state
    // 1 is reset, so unavailable directions keep their 2.
    auto mark = [&](int d) {
        for (int i = 0; i < 8; ++i)
            if (p.m_abStates[kDirections + i] == 1) p.m_abStates[kDirections + i] = 0;
        p.m_anCounts[1] = d;
        p.m_abStates[kDirections + d] = 1;
        for (int i = 0; i < 8; ++i)
            if (o.m_abFrontLinks[d][i]) p.m_abStates[kDirections + i] = 1;
        p.m_abStates[kChoose] = 0;
    };
    if (c == 199 || c == 200) {
        uint8_t& s = p.m_abStates[c - 199];
        // A press only arms the button; FrontChooserRelease carries the action out.
        if (s != 2) s = 1;
    } else if (c >= 201 && c <= 208) {
        PlayClickSample();
        mark(c - 201);
    } else if (c >= 210 && c <= 217 && c - 210 < p.m_bLineCount) {
        PlayClickSample();
        for (int r = 0; r < 8; ++r) p.m_abStates[kRows + r] = r == c - 210 ? 1 : 0;
        mark(p.m_anSlots[c - 210]);
    }
}

void CGameScreen::FrontChooserRelease() {
    COrderTargetOverlay& o = m_OrderOverlay;
    PlacementRecord& p = o.m_FrontChooser;
    if (!p.m_bOpen) return;
    for (int button = 0; button < 2; ++button) {
        uint8_t& s = p.m_abStates[button];
        if (s != 1) continue;
        // While the mouse button is still down, moving off the armed button disarms it, so letting
        // go elsewhere does nothing.
        if (g_LeftButtonState) {
            if (HitPlacementChooser() != 199 + button) s = 0;
            continue;
        }
        s = 0;
        if (button == kChoose) {
            // The chooser works with direction numbers and the record with bits: direction 3
            // becomes 8.
            p.m_bDirection = static_cast<uint8_t>(1u << p.m_anCounts[1]);
            GetFrontTile(p.m_bDirection);
            ShowFrontChooser(0);
            ShowFrontBuilding(1);
        } else {
            ShowFrontChooser(0);
            ShowFrontBuilding(0);
            o.m_bFrontMissing = 1;
        }
        return;
    }
}

void CGameScreen::UpdateSetUpGrids(int32_t x, int32_t y, bool giveBack) {
    COrderTargetOverlay& o = m_OrderOverlay;
    // A copy, because a bit may be cleared below and the order's own selection must stay whole.
    CBitGrid copy = o.m_SelectionGrid;
    CBitGrid& kind0 = o.m_aSetUpGrids[kSetUpKind0];
    CBitGrid& kind1 = o.m_aSetUpGrids[kSetUpKind1];
    // Tile (7, 12) leaves remainder 2 both ways, so it belongs to the first grid; (8, 12) does
    // not. Clearing it in the copy keeps the second grid from losing or regaining the same tile.
    if (x % 5 == 2 && y % 5 == 2 && copy.TestBit(x, y)) {
        if (giveBack) kind0.SetBit(x, y);
        else kind0.ClearBit(x, y);
        copy.ClearBit(x, y);
    }
    // The two grids are combined only when their dimensions agree; otherwise the second grid is
    // left as it was.
    if (copy.GetWidth() == kind1.GetWidth() && copy.GetHeight() == kind1.GetHeight()) {
        if (giveBack) kind1.Union(copy);
        else kind1.Subtract(copy);
    }
    o.BuildSetUpGrids();
}
