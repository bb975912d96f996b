// The main map window (window type 2): the large isometric view of the city in which the
// player spends the working week. It scrolls by right-drag and by keys in block glides, turns
// the view by 180 degrees, names the place under the pointer in its caption, shows an info box
// over a clicked building and name labels over persons, keeps the player's selection of gang
// members with the order panel whose five tools send orders to the gang, and carries the
// title-bar icons, the message buttons and the keyboard commands of the map.
//
// Labels, the info box and the band keep object ids and tile positions, never pointers across
// frames: the simulation thread may delete persons or replace tiles meanwhile, so each is found
// again under the world lock before it is read.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/window.h"

class CGangLeader;
class CGangMember;
class CMapObject;
class CMapTile;
struct CViewFlagMessage;

/// A name label over a person: its rendered text and where it was last drawn.
struct CNameLabel {
    SurfacePtr m_pSurface;
    int16_t m_X = 0, m_Y = 0;  ///< client coordinates of the last drawing
    uint8_t m_Width = 0, m_Height = 0;
    int32_t m_nPersonId = -1;

    /// Renders the person's two name lines (with the order glyph for the player's crew).
    static int Build(CNameLabel* label, CMapObject* person);
    /// Renders again into a lost surface.
    static int Restore(CNameLabel* label);
};

class CMainMapWindow : public CWindow {
public:
    CMainMapWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CMainMapWindow() override;

    // Overrides of the window ---------------------------------------------------------------
    int32_t Notify(int32_t event, void* object, int32_t value) override;
    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    void OnClose() override;
    void Draw() override { DrawFrame(); }
    int32_t GetCursorForHit(int32_t hit) override;
    /// Sets the scroll origin with the view centre kept on the map.
    void ScrollTo(int32_t x, int32_t y) override;
    void Relayout() override;
    int32_t HitTest() override;
    void RightDrag(int32_t mx, int32_t my) override;
    void DrawFrame() override;
    void ResetSurfaces(host::Window* mainWindow) override;
    void GetScrollOffset(int32_t* x, int32_t* y) override;
    void CentreOn(int32_t x, int32_t y, int32_t mode) override;
    int32_t GetHelpTopic(int32_t hit) override;
    void ResetClip() override;
    void ExcludeRegion(const CRegion* region) override;
    const CRegion* GetClipRegion() override { return &m_DrawRegion; }

    /// The view-flag message: the set operation stores the bits, report-everything reads them back.
    void SetViewFlags(CViewFlagMessage* message);

    // View geometry (sub-units, client pixels) -------------------------------------------------
    void MapToClient(int32_t X, int32_t Y, int32_t* cx, int32_t* cy) const;
    void ClientToMap(int32_t cx, int32_t cy, int32_t* X, int32_t* Y) const;
    /// The view centre of the current origin.
    void ViewCentre(int32_t* X, int32_t* Y);
    /// Keeps the view centre on the map: when it had to move, the origin is made again from
    /// the clamped centre; x is rounded down to a multiple of 4.
    void ClampView();

    // The window's own steps ----------------------------------------------------------------
    void KeyboardCommands();
    void NumberKeys();
    void ScrollByKeys();
    void GlideStep();
    /// Starts a glide to the origin that centres the map point.
    void GlideTo(int32_t X, int32_t Y, int32_t shift, int32_t turn);
    void StartTurnGlide();
    void MapClick();
    void LeftClickAction(int32_t hit);
    void RightButton();
    /// Replaces this window by the overview (hit 102) or the small map (103).
    void SwitchMapWindow(int32_t hit, int32_t click);
    /// The building tile under the pointer through the city's hit grid; null when none.
    CMapTile* BuildingUnderPointer();
    void ShowInfoBox(CMapTile* tile);
    /// The info box's tile, found again; null when it has none.
    CMapTile* InfoBoxSubject() const;
    void RenderInfoBox();
    void DrawNameLabels();
    /// Appends a label for the person; the expiry moves 4000 ms on.
    void AddNameLabel(CMapObject* person);
    void FreeNameLabels();
    /// The labelled person, found again; null when he has left the world.
    CMapObject* LabelPerson(const CNameLabel& label) const;
    /// The block-centre tile under the middle of the window.
    void BlockAtPoint(int32_t* tx, int32_t* ty);

    // Selection and orders (main_map_orders.cpp) -----------------------------------------------
    void ToggleSelection(CMapObject* person, CMapObject* other);
    void SelectInBand();
    void OrderOnTarget(CMapObject* person);
    void ShowOrderPanel(int32_t flag);
    void ClearSelection();
    void IssueTargetOrderA();
    void IssueTargetOrderB();
    void IssueTargetOrderC();
    void IssuePositionOrder();
    void IssueUntargetedOrder();
    /// The shared body of the five order paths.
    void IssueOrder(int32_t command, int32_t type, uint32_t flags, int32_t targeted);

    // Fields, in the window's own order -----------------------------------------------------
    int32_t m_nScrollX = 0, m_nScrollY = 0;
    int32_t m_nGlideX = 0, m_nGlideY = 0;
    int32_t m_nGlideShift = 1;
    int32_t m_nCentreMinX = 0, m_nCentreMinY = 0, m_nCentreMaxX = 19200, m_nCentreMaxY = 15360;
    int32_t m_bTurned = 0;
    int32_t m_bTurnPending = 0;
    int32_t m_bGliding = 0;
    int32_t m_bTurnMode = 0;
    SurfacePtr m_pInfoSurface;
    int32_t m_nInfoAnchorX = 0, m_nInfoAnchorY = 0;
    int32_t m_nInfoWidth = 0, m_nInfoHeight = 0;
    int32_t m_nInfoLeft = 9999, m_nInfoTop = 0, m_nInfoRight = 0, m_nInfoBottom = 0;
    /// The info box's tile as a tile position (-1: none).
    int32_t m_nInfoTileX = -1, m_nInfoTileY = -1;
    char m_szInfoText[32] = {};
    uint32_t m_dwExpiry = 0;
    int32_t m_bClickArmed = 0;
    int32_t m_nPanelX = -1, m_nPanelY = 0;
    int32_t m_nPanelWidth = 0, m_nPanelHeight = 0;
    uint8_t m_abPanelItems[6] = {};
    int32_t m_nBandStartX = -1, m_nBandStartY = 0, m_nBandEndX = 0, m_nBandEndY = 0;
    uint8_t m_bBandActive = 0;
    uint8_t m_bSpaceArmed = 1;
    int32_t m_nStripOffset = 0;
    CRegion m_DrawRegion;
    std::vector<CNameLabel*> m_Labels;
    int32_t m_nTool = -1;
    /// The ids of the objects the last band held.
    std::vector<int32_t> m_BandObjects;
    int32_t m_anCycle[8] = {};
    uint32_t m_dwViewFlags = 0;
    /// The tile the caption last described.
    int32_t m_nCaptionTileX = -1, m_nCaptionTileY = -1;
    /// Press states of the five message buttons this frame.
    uint8_t m_abButtonStates[5] = {};

    /// The process-wide state every main map window shares.
    struct Shared {
        int32_t panelX = -1, panelY = 0, tool = -1;
        int32_t keyLatch = 0;
        int32_t numberLatch = 0;
        int32_t leftLatch = 0, rightLatch = 0;
        uint32_t keyScrollTime = 0;
    };
    static Shared s_Shared;
};

/// The name the info box shows for a tile ("Unknown" for what the player's gang does not know).
const char* InfoBoxText(CMapTile* tile);
/// The player's gang, or null.
CGangLeader* PlayerGangLeader();
/// A vehicle's first passenger, the object itself for a person; null for a vehicle without one.
CMapObject* PersonFor(CMapObject* object);
