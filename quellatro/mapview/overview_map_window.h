// The overview map (window type 0): the whole city at one 32 x 32 pixel cell a block, each
// block the picture of its kind, with the overlays of the view flags. Full screen on the map
// layer (icon strip 3), where frame-placing mode replaces it by a main or small map on the
// clicked point; a panel of the management screens, where the click reports the map point;
// and an area picker, where clicks and dragged rectangles choose tiles of grid A into grid C,
// each step reported to the listener (events 12, 13, 14, 18 and 22).
#pragma once

#include <cstdint>

#include "mapview/map_windows.h"

class CMapCell;

class COverviewMapWindow : public CMapWindowBase {
public:
    COverviewMapWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~COverviewMapWindow() override;

    // Overrides of the window ---------------------------------------------------------------
    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    void OnClose() override;
    void Draw() override;
    int32_t GetCursorForHit(int32_t hit) override;
    void ScrollTo(int32_t x, int32_t y) override;
    void Relayout() override;
    int32_t HitTest() override;
    void DragResize(int32_t mx, int32_t my) override;
    void RightDrag(int32_t mx, int32_t my) override;
    void ResetSurfaces(host::Window* mainWindow) override;
    void GetScrollOffset(int32_t* x, int32_t* y) override;
    void CentreOn(int32_t x, int32_t y, int32_t mode) override;
    int32_t GetHelpTopic(int32_t hit) override;
    void Resize(int32_t width, int32_t height) override;

    /// The view-flag message, with frame-placing mode on (0x2000000), off (0x4000000) and its
    /// report (0x8000000).
    void SetViewFlags(CViewFlagMessage* message) override;
    /// Opens the member list (type 3 at 400, 70, 96 x 96) for a listener; its index or -1.
    int32_t OpenMemberList(CListener* listener);

    // The window's own steps ----------------------------------------------------------------
    void ClampScroll();
    void ComputeHalfExtents();
    /// The extent in overview pixels that a main map (modes 1 and 2) or a small map (other
    /// modes) of this client size shows.
    void ViewRectSize(int32_t mode, int32_t* width, int32_t* height);
    void KeyboardCommands();
    void LeftClickAction(int32_t hit);
    void RightButton();
    /// The block under the client point (y taken `down` pixels lower); 0 when off the map.
    int32_t BlockAt(int32_t cx, int32_t cy, int32_t down, int32_t* column, int32_t* row) const;
    /// The label of the block under the pointer, for 4000 ms.
    void ShowBlockLabel();
    void RenderBlockLabel();
    void SelectionClick();
    /// Mode 6: the shape of the shape size in the block; 0 when none was placed.
    int32_t PlaceShape(int32_t column, int32_t row);
    void DragBlocks();
    void ApplyDrag();
    /// The frame-placing click: a main or small map in place of this window, or event 22.
    void PlaceFrame();
    /// The overlay colour of a block; -1 for none.
    int32_t OverlayColour(const CMapCell* cell, int32_t column, int32_t row) const;
    void DrawCells(const host::Rect& clip);
    void DrawIconStates();

    /// The name of a cell type; null for a type without one.
    static const char* BlockName(int32_t type);

    // Fields, in the window's own order -----------------------------------------------------
    int32_t m_nBlocksWide = 40, m_nBlocksHigh = 32;
    int32_t m_nScrollX = 0, m_nScrollY = 0;
    int32_t m_bFramePlacing = 0;
    int32_t m_nFrameLeft = -1, m_nFrameTop = 0, m_nFrameRight = 0, m_nFrameBottom = 0;
    /// The map whose view the frame shows: 1 the small map, 0 the main map.
    int32_t m_nFrameKind = 0;
    int32_t m_bCentreShown = 0;
    uint32_t m_dwCentreExpiry = 0;
    int32_t m_nCentreLeft = 0, m_nCentreTop = 0, m_nCentreRight = 0, m_nCentreBottom = 0;
    int32_t m_nDragCellX = -1, m_nDragCellY = 0;
    int32_t m_bDragActive = 0;
    int32_t m_nDragLeft = 0, m_nDragTop = 0, m_nDragRight = 0, m_nDragBottom = 0;
    SurfacePtr m_pLabelSurface;
    int32_t m_nLabelX = 0, m_nLabelY = 0, m_nLabelWidth = 0, m_nLabelHeight = 0;
    /// The labelled block (-1: none).
    int32_t m_nLabelColumn = -1, m_nLabelRow = 0;
    uint32_t m_dwLabelExpiry = 0;
    int32_t m_nHalfAcross = 0, m_nHalfDown = 0;
    int32_t m_bEmbedded = 0;
    int32_t m_nOwnIndex = -1;
    int32_t m_bBlocked = 0;
    int32_t m_nStripX = 0;
    /// The block row whose averages the next frame recomputes.
    int32_t m_nAverageRow = 0;
    uint8_t m_abButtonStates[5] = {};

    /// The latches every overview shares.
    struct Shared {
        int32_t keyLatch = 0;
        int32_t leftLatch = 0, rightLatch = 0;
    };
    static Shared s_Shared;
};
