// The small map (window type 1): the plan view of the city, every tile a 20 x 20 pixel cell
// seen from above, with the overlays of the view flags, dots for persons and vehicles, and the
// selection modes in which clicks and drags choose tiles, street segments or blocks into the
// caller's grids. Full screen on the map layer (icon strip 2) in place of the main map, or
// embedded in a management screen, which drives it through the view-flag message and listens
// for the choices (events 12, 13, 14 and 18).
#pragma once

#include <cstdint>

#include "mapview/map_windows.h"

class CMapTile;

class CSmallMapWindow : public CMapWindowBase {
public:
    CSmallMapWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CSmallMapWindow() override;

    // Overrides of the window ---------------------------------------------------------------
    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    void OnClose() override;
    void Draw() override;
    int32_t GetCursorForHit(int32_t hit) override;
    /// Scroll = (x, y), clamped.
    void ScrollTo(int32_t x, int32_t y) override;
    void Relayout() override;
    int32_t HitTest() override;
    void DragResize(int32_t mx, int32_t my) override;
    void RightDrag(int32_t mx, int32_t my) override;
    void ResetSurfaces(host::Window* mainWindow) override;
    /// The map point at the view's centre in sub-units.
    void GetScrollOffset(int32_t* x, int32_t* y) override;
    void CentreOn(int32_t x, int32_t y, int32_t mode) override;
    int32_t GetHelpTopic(int32_t hit) override;
    void Resize(int32_t width, int32_t height) override;

    void SetViewFlags(CViewFlagMessage* message) override;
    /// Creates the member list (type 3) at (400, 70), 96 x 96, listened to by this window.
    void AttachMemberList();

    // The window's own steps ----------------------------------------------------------------
    void ClampScroll();
    void ComputeMargins();
    void ComputeFrameSize();
    void KeyboardCommands();
    void NumberKeys();
    void MapClick();
    void SelectAt();
    void HoverModeSix();
    void ClickModeSix();
    void DragBlocks();
    void ApplyDrag();
    void LeftClickAction(int32_t hit);
    void RightButton();
    /// Hit 104 toggles frame-placing mode; hit 102 replaces this window by the overview.
    void SwitchMapWindow(int32_t hit);
    /// Replaces this window by a main map centred on the frame.
    void PlaceMainView();
    /// Replaces this window by the main map on this view's centre (the space bar).
    void ReplaceByMainMap();
    void ShowInfoBox(CMapTile* tile);
    /// The info box's building tile, found again; null when it has none.
    CMapTile* InfoBoxSubject() const;
    void RenderInfoBox();
    void DrawIconStates();
    /// The tile under the client point (y taken `down` pixels lower).
    void TileAt(int32_t cx, int32_t cy, int32_t down, int32_t* tx, int32_t* ty) const;
    /// The candidate of mode 6 at a tile: its tiles as a rectangle (inclusive); 0 when none.
    int32_t ModeSixCandidate(int32_t tx, int32_t ty, bool hover, int32_t* x0, int32_t* y0, int32_t* x1,
                             int32_t* y1) const;
    /// The overlay colour of a tile; -1 for none.
    int32_t OverlayColour(CMapTile* tile, int32_t tx, int32_t ty) const;
    void DrawTiles(const host::Rect& clip);
    void DrawObjects(const host::Rect& clip);
    void DrawTerritory(const host::Rect& clip);

    // Fields, in the window's own order -----------------------------------------------------
    int32_t m_nMapWidth = 200, m_nMapHeight = 160;
    int32_t m_nScrollX = 0, m_nScrollY = 0;
    int32_t m_bFramePlacing = 0;
    int32_t m_nFrameLeft = -1, m_nFrameTop = 0, m_nFrameRight = 0, m_nFrameBottom = 0;
    int32_t m_nFlashLeft = 0, m_nFlashTop = 0, m_nFlashRight = 0, m_nFlashBottom = 0;
    int32_t m_bFlash = 0;
    uint32_t m_dwFlashEnd = 0;
    int32_t m_nFrameWidth = 0, m_nFrameHeight = 0;
    int32_t m_nInfoX = 0, m_nInfoY = 0, m_nInfoWidth = 0, m_nInfoHeight = 0;
    int32_t m_nInfoLeft = 9999, m_nInfoTop = 0, m_nInfoRight = 0, m_nInfoBottom = 0;
    SurfacePtr m_pInfoSurface;
    /// The info box's subject as a tile position (-1: none).
    int32_t m_nInfoTileX = -1, m_nInfoTileY = -1;
    char m_szInfoText[32] = {};
    uint32_t m_dwInfoExpiry = 0;
    int32_t m_bClickArmed = 0;
    int32_t m_nDragLeft = 0, m_nDragTop = 0, m_nDragRight = 0, m_nDragBottom = 0;
    int32_t m_nDragCellX = -1, m_nDragCellY = 0;
    int32_t m_bDragActive = 0;
    int32_t m_bEmbedded = 0;
    int32_t m_nOwnIndex = -1;
    int32_t m_nMarginX = 0, m_nMarginY = 0;
    int32_t m_bBusy = 0;
    uint8_t m_bSpaceArmed = 1;
    int32_t m_nStripOffset = 0;
    int32_t m_anCycle[8] = {};
    /// Press states of the five message buttons this frame.
    uint8_t m_abButtonStates[5] = {};

    /// The latches every small map shares.
    struct Shared {
        int32_t keyLatch = 0;
        int32_t numberLatch = 0;
        int32_t leftLatch = -1, rightLatch = 0;
    };
    static Shared s_Shared;
};
