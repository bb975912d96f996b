// The view-flag message and the icon toggles of the small and overview map windows.
#include "mapview/map_windows.h"

#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "gang/gangster.h"
#include "host/clock.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "mapview/main_map_window.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "ui/list_window.h"
#include "ui/member_list.h"
#include "ui/window_manager.h"

namespace {

// The data overlays exclude each other, and so do the two list overlays: what a bit clears
// before it is set.
uint32_t ExcludedBy(uint32_t bit) {
    // Bits 0x10, 0x80, 0x200 and 0x400 form one group, and each answers with the other three: 0x10
    // gives 0x680, which is 0x400 + 0x200 + 0x80. Bits 0x20 and 0x100 form a pair. A new member of
    // a group has to be added to the masks of all the others as well.
    switch (bit) {
        case 0x10:
            return 0x680;
        case 0x20:
            return 0x100;
        case 0x80:
            return 0x610;
        case 0x100:
            return 0x20;
        case 0x200:
            return 0x490;
        case 0x400:
            return 0x290;
        default:
            return 0;
    }
}

// The bit of a selection mode in the report (0 for mode 0).
uint32_t ModeBit(int mode) {
    static const uint32_t kBits[8] = {0,          kViewMode1, kViewMode2, kViewMode3,
                                      kViewMode4, kViewMode5, kViewMode6, kViewMode7};
    return mode >= 0 && mode < 8 ? kBits[mode] : 0;
}

int32_t WindowIndexOf(void* object) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(object));
}

}  // namespace

CMapWindowBase::CMapWindowBase(int32_t x, int32_t y, int32_t width, int32_t height)
    : CWindow(x, y, width, height) {}

bool CMapWindowBase::PlayerHasLieutenant() {
    const CGangLeader* g = PlayerGangLeader();
    return g && g->m_Lieutenants.m_Count > 0;
}

// The sum is taken as int, so 255 becomes 256 and is capped at 7 instead of wrapping round to 0.
// Value 0 selects entry 1.
uint8_t CMapWindowBase::GangByteColour(uint8_t value) {
    // The byte is expected within 0..6; anything larger would read past the table.
    return kMapValueColours[std::min<int>(value + 1, 7)];
}

int32_t CMapWindowBase::Notify(int32_t event, void* object, int32_t) {
    if (event != 1) return 1;
    const int32_t index = WindowIndexOf(object);
    // Empty slots hold -1, so a negative index has to leave here; otherwise it would match a list
    // that is not open.
    if (index < 0) return 1;
    if (index == m_nFullListIndex) {
        // The slot is emptied before the bit is cleared. ClearBits then finds -1 and does not
        // destroy the window whose report is being handled. The other two lists follow the same
        // order.
        m_nFullListIndex = -1;
        m_pFullList = nullptr;
        ClearViewBits(0x100);
    } else if (index == m_nGangListIndex) {
        m_nGangListIndex = -1;
        m_pGangList = nullptr;
        ClearViewBits(0x20);
    } else if (index == m_nMemberListIndex) {
        m_nMemberListIndex = -1;
        m_pMemberList = nullptr;
        ClearViewBits(0x8);
    }
    return 1;
}

void CMapWindowBase::ClearViewBits(uint32_t bits) {
    CViewFlagMessage m;
    m.m_Op = kViewClear;
    m.m_Bits = bits;
    SetViewFlags(&m);
}

CViewFlagMessage CMapWindowBase::ReportAll() {
    CViewFlagMessage m;
    m.m_Op = kViewReportAll;
    SetViewFlags(&m);
    return m;
}

// The message ---------------------------------------------------------------------------------

void CMapWindowBase::SetBits(uint32_t bits) {
    // Bits are set one by one from the lowest, and each clears its rivals first, so the highest of
    // a group wins: 0x90 sets 0x10, then 0x80 clears 0x10 again. A bit that is already set is
    // skipped, which keeps its blink start time unchanged.
    for (int n = 0; n < 32; ++n) {
        const uint32_t bit = 1u << n;
        if (!(bits & bit) || (m_ViewFlags & bit)) continue;
        if (const uint32_t excluded = ExcludedBy(bit); excluded & m_ViewFlags) ClearViewBits(excluded);
        m_ViewFlags |= bit;
        if (bit == 0x800) m_dwBlinkTime = host::tickCount();
    }
}

void CMapWindowBase::ClearBits(uint32_t bits) {
    const uint32_t clear = bits & m_ViewFlags;
    if (!clear) return;
    // The flags go first, so that a list window's close report finds nothing left to clear.
    m_ViewFlags &= ~clear;
    if (clear & 0x1) m_pGridA = nullptr;
    if (clear & 0x2) m_pGridB = nullptr;
    if (clear & 0x4) m_pGridC = nullptr;
    if (clear & 0x1000) m_pGridD = nullptr;
    if (clear & 0x8) {
        // The index is saved and the slot reset before the window is destroyed, so a close report
        // carrying this index matches no slot in Notify.
        const int32_t index = m_nMemberListIndex;
        m_nMemberListIndex = -1;
        m_pMemberList = nullptr;
        m_pSelectedMember = nullptr;
        m_bBlockDrag = 0;
        if (index >= 0 && GetWindowAt(index)) DestroyWindowAt(index);
    }
    if (clear & 0x20) {
        const int32_t index = m_nGangListIndex;
        m_nGangListIndex = -1;
        m_pGangList = nullptr;
        if (index >= 0 && GetWindowAt(index)) DestroyWindowAt(index);
    }
    if (clear & 0x100) {
        const int32_t index = m_nFullListIndex;
        m_nFullListIndex = -1;
        m_pFullList = nullptr;
        if (index >= 0 && GetWindowAt(index)) DestroyWindowAt(index);
    }
}

// Puts a list window into slot 0 (members), 1 (gang) or 2 (full). An index without a window leaves
// the slot at -1 and the pointer null. This window becomes the listener, so that Notify learns
// when the list closes.
void CMapWindowBase::AdoptListWindow(int which, int32_t index) {
    int32_t* slots[3] = {&m_nMemberListIndex, &m_nGangListIndex, &m_nFullListIndex};
    *slots[which] = index;
    CWindow* w = index >= 0 ? GetWindowAt(index) : nullptr;
    if (!w) *slots[which] = -1;
    if (which == 0)
        m_pMemberList = dynamic_cast<CMemberListWindow*>(w);
    else if (which == 1)
        m_pGangList = dynamic_cast<CListWindow*>(w);
    else
        m_pFullList = dynamic_cast<CListWindow*>(w);
    if (w) w->SetListener(this);
}

void CMapWindowBase::ApplyViewMessage(CViewFlagMessage& m) {
    // The operation bits are copied because the report branches rewrite m_Op. Testing the
    // rewritten value further down would take a reported mode for a request to enter it. Changes
    // run before the flag, grid and list reports, so one message can set something and read back
    // the result.
    const uint32_t op = m.m_Op;
    if (op & kViewSet) SetBits(m.m_Bits);
    if (op & kViewClear) ClearBits(m.m_Bits);
    if (op & kViewGridA) m_pGridA = m.m_pGridA;
    if (op & kViewGridB) m_pGridB = m.m_pGridB;
    if (op & kViewGridC) m_pGridC = m.m_pGridC;
    if (op & kViewMember) {
        m_pSelectedMember = m.m_pMember;
        if (m_pMemberList) m_pMemberList->SelectMember(m.m_pMember);
    }
    if (op & kViewGridD) m_pGridD = m.m_pGridD;
    if (op & kViewMemberList) AdoptListWindow(0, m.m_nMemberList);
    if (op & kViewGangList) AdoptListWindow(1, m.m_nGangList);
    if (op & kViewFullList) AdoptListWindow(2, m.m_nFullList);
    if (op & kViewReportFlags) m.m_Bits = m_ViewFlags;
    if (op & kViewReportGridA) m.m_pGridA = m_pGridA;
    if (op & kViewReportGridB) m.m_pGridB = m_pGridB;
    if (op & kViewReportGridC) m.m_pGridC = m_pGridC;
    if (op & kViewReportMember) m.m_pMember = m_pSelectedMember;
    if (op & kViewReportMemberList) m.m_nMemberList = m_nMemberListIndex;
    if (op & kViewReportGangList) m.m_nGangList = m_nGangListIndex;
    if (op & kViewReportFullList) m.m_nFullList = m_nFullListIndex;
    // Turns the message into one that can be applied in turn: the operation becomes kViewSet plus
    // a bit for each item present. An absent list still writes -1 into its field, but without its
    // bit the receiver does not adopt it.
    if (op & kViewReportAll) {
        m.m_Op = kViewSet;
        m.m_Bits = m_ViewFlags;
        const auto item = [&](bool present, uint32_t bit) {
            if (present) m.m_Op |= bit;
        };
        item(m_pGridA, kViewGridA), m.m_pGridA = m_pGridA;
        item(m_pGridB, kViewGridB), m.m_pGridB = m_pGridB;
        item(m_pGridC, kViewGridC), m.m_pGridC = m_pGridC;
        item(m_pGridD, kViewGridD), m.m_pGridD = m_pGridD;
        item(m_nMemberListIndex >= 0, kViewMemberList), m.m_nMemberList = m_nMemberListIndex;
        item(m_nGangListIndex >= 0, kViewGangList), m.m_nGangList = m_nGangListIndex;
        item(m_nFullListIndex >= 0, kViewFullList), m.m_nFullList = m_nFullListIndex;
        item(m_pSelectedMember, kViewMember), m.m_pMember = m_pSelectedMember;
        m.m_Op |= ModeBit(m_nSelectionMode);
        if (m_nSelectionMode == 6) m.m_nSubType = m_nSubType;
    }
    const auto enterMode = [&](int mode) {
        // This comes first because ClearBits also zeroes m_bBlockDrag when it drops the member
        // list; done later, it would undo the value set for modes 3, 4 and 7.
        ClearViewBits(0x8);
        m_nSelectionMode = static_cast<uint8_t>(mode);
        m_bBlockDrag = mode == 3 || mode == 4 || mode == 7;
        m_bModeSix = mode == 6;
    };
    // If a message carries several mode bits, the highest mode is entered last and stays. Mode 6
    // is handled apart because it also brings a sub-type.
    for (int mode = 1; mode <= 5; ++mode)
        if (op & ModeBit(mode)) enterMode(mode);
    if (op & kViewMode6) {
        enterMode(6);
        m_nSubType = m.m_nSubType;
    }
    if (op & kViewMode7) enterMode(7);
    if (op & kViewModeNone) {
        m_nSelectionMode = 0;
        m_bBlockDrag = 0;
        m_bModeSix = 0;
    }
    if (op & kViewReportMode) {
        m.m_Op |= ModeBit(m_nSelectionMode);
        if (m_nSelectionMode == 6) m.m_nSubType = m_nSubType;
    }
}

// The icons' toggles ----------------------------------------------------------------------------

void CMapWindowBase::ToggleViewFlag(uint32_t bit) {
    // Bit 0 stands for switching everything off: 0xFF8 covers bits 0x8 to 0x800 and leaves the
    // grid flags 0x1, 0x2, 0x4 and 0x1000 alone.
    if (bit == 0) {
        ClearViewBits(0xFF8);
        return;
    }
    if (m_ViewFlags & bit) {
        ClearViewBits(bit);
        return;
    }
    CViewFlagMessage m;
    m.m_Bits = bit;
    switch (bit) {
        case 0x10:
        case 0x40:
        case 0x80:
        case 0x200:
        case 0x400:
        case 0x800:
            m.m_Op = kViewSet;
            break;
        case 0x8: {
            if (!PlayerHasLieutenant()) return;
            // The window is created before the flag is set, so a failed creation returns with the
            // view unchanged.
            const int index = CreateGameWindow(GetMainWindowHandle(), 3, 400, 70, 96, 96, -1);
            if (index < 0) return;
            SetWindowListener(index, this);
            auto* list = dynamic_cast<CMemberListWindow*>(GetWindowAt(index));
            m.m_Op = kViewSet | kViewMember | kViewMemberList;
            m.m_pMember = list ? list->GetSelectedMember() : nullptr;
            m.m_nMemberList = index;
            break;
        }
        case 0x20:
        case 0x100: {
            const int index =
                CreateGameWindow(GetMainWindowHandle(), bit == 0x20 ? 23 : 12, 400, 70, 128, 128, -1);
            if (index < 0) return;
            SetWindowListener(index, this);
            if (auto* list = dynamic_cast<CListWindow*>(GetWindowAt(index))) {
                const CGangLeader* g = PlayerGangLeader();
                list->ShowCategory(bit == 0x20 ? (g ? g->m_GangNumber : 0) : 255);
            }
            // SetBits runs before the list is adopted. Switching on 0x20 while 0x100 is set
            // therefore closes the full list first, and then the new index goes into the gang
            // list's own slot.
            m.m_Op = kViewSet | (bit == 0x20 ? kViewGangList : kViewFullList);
            (bit == 0x20 ? m.m_nGangList : m.m_nFullList) = index;
            break;
        }
        default:
            return;
    }
    SetViewFlags(&m);
}

// The member list and the lieutenants' areas ---------------------------------------------------

void CMapWindowBase::RefreshSelectedMember() {
    if ((m_ViewFlags & 0x8) && m_pMemberList && m_nMemberListIndex >= 0 && GetWindowAt(m_nMemberListIndex))
        m_pSelectedMember = m_pMemberList->GetSelectedMember();
}

// Null when nothing is selected or the selected member is not a lieutenant. The grid belongs to
// the lieutenant, so the caller edits it in place and must not free it.
CBitGrid* CMapWindowBase::SelectedArea() const {
    auto* lieutenant = dynamic_cast<CLieutenant*>(m_pSelectedMember);
    return lieutenant ? &lieutenant->m_TerritoryGrid : nullptr;
}

void CMapWindowBase::ToggleMemberArea(int32_t bx0, int32_t by0, int32_t bx1, int32_t by1) {
    CBitGrid* area = SelectedArea();
    CGangLeader* g = PlayerGangLeader();
    if (!area || !g || !g_pCity) return;
    host::CriticalSectionLock hold(WorldLock);
    // Collects the areas of the player's other lieutenants. Their blocks are skipped below, so
    // this call does not give one block to two lieutenants.
    CBitGrid others(40, 32);
    for (CLieutenant* l : g->m_Lieutenants)
        if (l && l != m_pSelectedMember) others.Union(l->m_TerritoryGrid);
    const int gang = g->m_GangNumber & 3;
    // Both corners are inclusive and are cut to the city. A rectangle wholly outside ends up with
    // its start past its end, such as 45 to 39 in a city 40 blocks wide, and the loops do nothing.
    bx0 = std::max(bx0, 0), by0 = std::max(by0, 0);
    bx1 = std::min(bx1, g_pCity->m_BlocksWide - 1), by1 = std::min(by1, g_pCity->m_BlocksHigh - 1);
    for (int32_t by = by0; by <= by1; ++by)
        for (int32_t bx = bx0; bx <= bx1; ++bx) {
            if (others.TestBit(bx, by)) continue;
            const CMapCell* cell = g_pCity->GetCell(bx, by);
            // Each block is flipped on its own, so dragging over a partly chosen area inverts it
            // instead of filling it.
            if (cell && cell->m_OwnedTiles[gang] != 0) area->ToggleBit(bx, by);
        }
}

// Business codes and territory ----------------------------------------------------------------

int32_t BusinessCode(CMapTile* tile, bool premisesAsPlot) {
    // Numbers legal and illegal businesses in one sequence: legal records keep their index and
    // illegal ones follow. With 30 legal records, illegal record 4 gives 34. The result is -1 when
    // the tile has no usable plot or record.
    if (!tile || !g_pCity) return -1;
    const int kind = tile->GetKind();
    if (kind < 1 || kind > 10 || kind == 4 || kind == 5) return -1;
    auto* plot = PlotOf(tile);
    if (!plot) return -1;
    const CEconomyTables& e = g_pCity->m_Economy;
    // On request, a kind 2 tile without the player gang's flag reports the first empty-land
    // record, whatever its plot's own record is.
    if (kind == 2 && premisesAsPlot && !plot->HasGangFlag(PlayerGangNumber()))
        return e.m_nFirst[kCatEmptyLand];
    const EconomicsRef r = plot->GetEconomicsRecord();
    // The smaller of the stated count and the table's real size limits the legal index and is also
    // the offset of the illegal codes.
    const int32_t legal = std::min<int32_t>(e.m_nRecordCount, static_cast<int32_t>(e.m_Records.size()));
    if (r.legal && !e.m_Records.empty()) {
        const auto n = r.legal - e.m_Records.data();
        return n >= 0 && n < legal ? static_cast<int32_t>(n) : -1;
    }
    if (r.illegal) {
        const auto n = r.illegal - g_pCity->m_IllegalEconomy.m_Records;
        return n >= 0 && n < 15 ? legal + static_cast<int32_t>(n) : -1;
    }
    return -1;
}

bool PassesGangFilter(CMapTile* tile, int32_t mode) {
    if (!tile) return false;
    const bool run = tile->IsRunByPlayer() != 0, owned = tile->IsOwnedByPlayer() != 0;
    // Modes 1 and 2 do not overlap: a tile both run and owned by the player passes in mode 1 only.
    // Other modes accept what either of them accepts.
    switch (mode) {
        case 1:
            return run;
        case 2:
            return owned && !run;
        default:
            return run || owned;
    }
}

void DrawTerritoryBlock(int32_t x, int32_t y, int32_t size, int32_t bx, int32_t by, int32_t phase,
                        const host::Rect& clip) {
    if (!g_pCity || !g_pDisplayDevice || bx < 0 || by < 0 || bx >= g_pCity->m_BlocksWide ||
        by >= g_pCity->m_BlocksHigh)
        return;
    const int32_t far = size - 2;
    // The strips are in the bit order of the border codes from UpdateTerritoryBorders: top,
    // bottom, left, right, then the corners top left, bottom left, top right and bottom right.
    // Reordering either side would draw the wrong edges.
    const host::Rect strips[8] = {
        {x, y, x + size, y + 2},       {x, y + far, x + size, y + size},
        {x, y, x + 2, y + size},       {x + far, y, x + size, y + size},
        {x, y, x + 2, y + 2},          {x, y + far, x + 2, y + size},
        {x + far, y, x + size, y + 2}, {x + far, y + far, x + size, y + size},
    };
    const size_t block = static_cast<size_t>(by) * g_pCity->m_BlocksWide + bx;
    for (int b = 0; b < 8; ++b)
        for (int k = 0; k < 4; ++k) {
            // The search starts at the phase, and the first gang with this bit gets the strip, so
            // gangs sharing an edge take turns. With gangs 1 and 3, phases 0 and 1 show gang 1,
            // phases 2 and 3 show gang 3.
            const int g = (phase + k) & 3;
            if (block >= 40 * 32 || !(g_pCity->m_Render.m_TerritoryBorders[g][block] & (1u << b))) continue;
            const host::Rect r = host::intersect(strips[b], clip);
            if (!r.empty())
                g_pDisplayDevice->FillRect(r.left, r.top, r.width(), r.height(),
                                           kMapGangColours[g_pCity->GetGangCode(g) & 3]);
            break;
        }
}

int32_t CMapWindowBase::TerritoryPhase() {
    // The phase steps every 500 ms and repeats after four steps, counted from the moment SetBits
    // switched on 0x800: 1700 ms gives 3, 2000 ms gives 0 again.
    m_nBlinkPhase = static_cast<int32_t>(((host::tickCount() - m_dwBlinkTime) / 500) & 3);
    return m_nBlinkPhase;
}
