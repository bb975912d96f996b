// What the small map (window type 1) and the overview map (type 0) share: the view-flag
// message that sets, clears and reports their overlays, grids, list windows and selection
// mode, the toggles of the title-bar icons, and the list windows they keep open.
//
// The message is also the form in which a map window's whole state is saved by the game
// screens and handed to the next map window: a report-everything message of one window, sent
// to another, gives it the same state.
#pragma once

#include <cstdint>

#include "ui/window.h"

class CBitGrid;
class CGangster;
class CListWindow;
class CMemberListWindow;

/// Operation bits of the view-flag message (field 0), in the order they are applied.
enum : uint32_t {
    kViewSet = 0x1,
    kViewClear = 0x800000,
    kViewGridA = 0x2,
    kViewGridB = 0x4,
    kViewGridC = 0x8,
    kViewMember = 0x10,
    kViewGridD = 0x20000000,
    kViewMemberList = 0x20,
    kViewGangList = 0x40,
    kViewFullList = 0x80,
    kViewReportFlags = 0x4000,
    kViewReportGridA = 0x8000,
    kViewReportGridB = 0x10000,
    kViewReportGridC = 0x20000,
    kViewReportMember = 0x40000,
    kViewReportMemberList = 0x80000,
    kViewReportGangList = 0x100000,
    kViewReportFullList = 0x200000,
    kViewReportAll = 0x400000,
    kViewMode1 = 0x100,
    kViewMode2 = 0x200,
    kViewMode3 = 0x400,
    kViewMode4 = 0x800,
    kViewMode5 = 0x1000,
    kViewMode6 = 0x2000,
    kViewMode7 = 0x40000000,
    kViewModeNone = 0x1000000,
    kViewReportMode = 0x10000000,
    // The overview map's own: frame-placing mode on and off, and its report (answered by
    // setting the "on" bit).
    kOverviewFramePlacingOn = 0x2000000,
    kOverviewFramePlacingOff = 0x4000000,
    kOverviewReportFramePlacing = 0x8000000,
};

/// The view-flag message: eleven fields. The grids and the member are the caller's and stay
/// so; fields 7..9 name window-table entries (-1 none).
struct CViewFlagMessage {
    uint32_t m_Op = 0;               ///< 0: operation bits
    uint32_t m_Bits = 0;             ///< 1: view bits to set, clear or report
    CBitGrid* m_pGridA = nullptr;    ///< 2
    CBitGrid* m_pGridB = nullptr;    ///< 3
    CBitGrid* m_pGridC = nullptr;    ///< 4
    CBitGrid* m_pGridD = nullptr;    ///< 5
    CGangster* m_pMember = nullptr;  ///< 6: member to select in the member list
    int32_t m_nMemberList = -1;      ///< 7
    int32_t m_nGangList = -1;        ///< 8
    int32_t m_nFullList = -1;        ///< 9
    int32_t m_nSubType = 0;          ///< 10: the mode-6 sub-type
};

/// The value table of the data overlays (index = byte value >> 5).
inline constexpr uint8_t kMapValueColours[8] = {124, 124, 8, 4, 7, 247, 3, 3};
/// Gang colours by the gang's code.
inline constexpr uint8_t kMapGangColours[4] = {188, 8, 123, 209};

class CMapTile;

/// A tile's business code as the list windows number their records (legal rows, then the
/// illegal rows); premises not flagged for the player's gang count as a plain plot when
/// `premisesAsPlot`; -1 for a tile without one.
int32_t BusinessCode(CMapTile* tile, bool premisesAsPlot);
/// 1 when the tile belongs to the player's gang as a gang list's mode chooses (0 run or
/// owned, 1 run by the player, 2 owned but not run by him).
bool PassesGangFilter(CMapTile* tile, int32_t mode);
/// The territory borders of block (bx, by) drawn in a square of `size` pixels at (x, y): the
/// first gang, from `phase` on, whose border code has a bit fills that edge or corner.
void DrawTerritoryBlock(int32_t x, int32_t y, int32_t size, int32_t bx, int32_t by, int32_t phase,
                        const host::Rect& clip);

class CMapWindowBase : public CWindow {
public:
    CMapWindowBase(int32_t x, int32_t y, int32_t width, int32_t height);

    /// Event 1 from one of the three list windows: it is forgotten and its view flag cleared.
    int32_t Notify(int32_t event, void* object, int32_t value) override;
    /// The view-flag message of this window.
    virtual void SetViewFlags(CViewFlagMessage* message) = 0;
    /// The switch of one icon-driven view flag (0: clears 0x8..0x800).
    void ToggleViewFlag(uint32_t bit);

    /// Sends {clear, bits}.
    void ClearViewBits(uint32_t bits);
    /// The report-everything record of this window.
    CViewFlagMessage ReportAll();
    /// The player's gang has at least one lieutenant.
    static bool PlayerHasLieutenant();
    /// The member list's current choice, read into the selected member while it is open.
    void RefreshSelectedMember();
    /// The selected member's area grid (40 x 32 blocks); null when none.
    CBitGrid* SelectedArea() const;
    /// The value-table entry of a cell's per-gang byte of the player's gang + 1; the index is
    /// kept inside the table's eight entries whatever the byte holds.
    static uint8_t GangByteColour(uint8_t value);
    /// The territory phase (0..3), one step every 500 ms from the moment flag 0x800 was set.
    int32_t TerritoryPhase();
    /// Toggles, in the selected member's area, the blocks of the rectangle (blocks, inclusive)
    /// held by no other lieutenant of the player's gang and holding a tile the gang owns;
    /// under the world lock.
    void ToggleMemberArea(int32_t bx0, int32_t by0, int32_t bx1, int32_t by1);

    // The view state, in the window's own order ----------------------------------------------
    CBitGrid* m_pGridC = nullptr;
    CBitGrid* m_pGridB = nullptr;
    CBitGrid* m_pGridA = nullptr;
    CBitGrid* m_pGridD = nullptr;
    uint32_t m_ViewFlags = 0;
    int32_t m_nMemberListIndex = -1, m_nGangListIndex = -1, m_nFullListIndex = -1;
    CMemberListWindow* m_pMemberList = nullptr;
    CListWindow* m_pGangList = nullptr;
    CListWindow* m_pFullList = nullptr;
    uint8_t m_nSelectionMode = 0;
    int32_t m_nSubType = 0;
    int32_t m_bModeSix = 0;
    int32_t m_bBlockDrag = 0;
    CGangster* m_pSelectedMember = nullptr;
    uint32_t m_dwBlinkTime = 0;
    int32_t m_nBlinkPhase = 0;

protected:
    /// The operations of the message every map window shares, in their order.
    void ApplyViewMessage(CViewFlagMessage& m);

private:
    void SetBits(uint32_t bits);
    void ClearBits(uint32_t bits);
    void AdoptListWindow(int which, int32_t index);
};
