// The base of every in-game window and control: a rectangle the window manager updates and
// draws each frame onto the back buffer. It owns the geometry (outer position, client size,
// move bounds, client rectangle, region), the frame (32-pixel tiles of the frame sheet or a
// plain border), the caption, the title-bar icon strip, the fixed hit codes, the moving,
// resizing and right-button dragging every window shares, the dirty rectangle of the
// background restore and the cursor frame of each hit code.
#pragma once

#include <cstdint>
#include <vector>

#include "host/geometry.h"
#include "map/map_object.h"
#include "shell/display_device.h"

namespace host {
class Window;
}
class CSpriteSet;

/// A window's area as a list of rectangles (in place of a GDI region): a window's own region is
/// its outer rectangle; the map windows cut the windows above them out of their clip region.
class CRegion {
public:
    void Set(const host::Rect& rect);
    void Subtract(const host::Rect& rect);
    void Subtract(const CRegion& other);
    host::Rect Bounds() const;
    const std::vector<host::Rect>& Rects() const { return m_Rects; }

private:
    std::vector<host::Rect> m_Rects;
};

/// Hit codes of every window.
enum : int32_t {
    kHitNone = 0,
    kHitLeftTop = 1,
    kHitLeftBottom = 2,
    kHitRightTop = 3,
    kHitRightBottom = 4,
    kHitLeft = 5,
    kHitRight = 6,
    kHitTop = 7,
    kHitBottom = 8,
    kHitClient = 9,
    kHitStripBand = 11,
    kHitIcon = 100,  ///< + slot 0..31
    kHitCloseBox = 400,
    kHitSecondBox = 401,
    kHitTitleBar = 402,
};

class CWindow : public CListener {
public:
    CWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    CWindow();
    ~CWindow() override;
    CWindow(const CWindow&) = delete;
    CWindow& operator=(const CWindow&) = delete;

    // Operations the classes replace, in the order of the window's table ----------------------
    virtual void OnCreate(host::Window* mainWindow) { (void)mainWindow; }
    /// The per-frame input step.
    virtual void Update();
    virtual void OnClose() {}
    virtual void Draw() {}
    virtual int32_t GetCursorForHit(int32_t hit);
    virtual int32_t GetPick(int32_t* x, int32_t* y);
    virtual void ScrollTo(int32_t x, int32_t y) { (void)x, (void)y; }
    /// Client rectangle, move bounds and region from the position and size.
    virtual void Relayout();
    virtual int32_t HitTest();
    virtual int32_t CheckActivate(int32_t mx, int32_t my);
    virtual void BeginMove(int32_t mx, int32_t my);
    virtual void DragMove(int32_t mx, int32_t my);
    virtual void EndMove(int32_t mx, int32_t my);
    virtual void BeginResize(int32_t mx, int32_t my);
    virtual void DragResize(int32_t mx, int32_t my);
    virtual void EndResize(int32_t mx, int32_t my);
    virtual void BeginRightDrag(int32_t mx, int32_t my);
    virtual void RightDrag(int32_t mx, int32_t my);
    virtual void EndRightDrag(int32_t mx, int32_t my);
    virtual void Spare() {}
    /// Frame, caption and icon strip.
    virtual void DrawFrame();
    virtual void ResetSurfaces(host::Window* mainWindow);
    virtual void GetScrollOffset(int32_t* x, int32_t* y);
    virtual void RaiseChildren() {}
    virtual void MoveBy(int32_t dx, int32_t dy, host::Rect* oldOuter);
    virtual void GetClientSize(int32_t* width, int32_t* height);
    virtual void GetOuterRect(host::Rect* rect);
    virtual void CentreOn(int32_t x, int32_t y, int32_t flag) { (void)x, (void)y, (void)flag; }
    virtual int32_t GetHelpTopic(int32_t hit) { (void)hit; return 0; }
    virtual void Resize(int32_t width, int32_t height);
    virtual void MoveTo(int32_t x, int32_t y);
    virtual void OnShow() {}
    virtual void ResetClip() {}
    virtual const CRegion* GetRegion() { return &m_hRegion; }
    virtual void ExcludeRegion(const CRegion* region) { (void)region; }
    virtual const CRegion* GetClipRegion() { return nullptr; }

    // Geometry and dirty areas -------------------------------------------------------------
    void AddDirtyRect(const host::Rect& rect);
    /// Marks the outer rectangle (clipped to the screen) dirty; restore asks for the background.
    void InvalidateAll(int32_t restore);
    int32_t InvalidateSprite(CSpriteSet* sheet, int32_t x, int32_t y, int32_t frame);
    void GetOuterSize(int32_t* width, int32_t* height);
    void SetClientSize(int32_t width, int32_t height);
    void GetClientOrigin(int32_t* x, int32_t* y);
    void ClientToScreen(int32_t cx, int32_t cy, int32_t* x, int32_t* y);
    void GetMouseInClient(int32_t* x, int32_t* y);
    void CentreOnScreen();

    // Caption and title icons --------------------------------------------------------------
    /// 0 for a null text; an unchanged text returns 1 without rendering again.
    int32_t SetCaption(const char* text, int32_t colour, int32_t align);
    void RenderCaption(host::Window* window);
    void DrawTitleIcon(int32_t hit);
    void DrawIconMarker(int32_t hit);
    /// How many times the caption was rendered (its surface made and drawn).
    int32_t CaptionRenders() const { return m_nCaptionRenders; }

    // Surface helpers ----------------------------------------------------------------------
    static void FillSurfaceColour(host::Surface* surface, int32_t width, int32_t height, int32_t colour);
    static int32_t FillSurfaceBorder(host::Surface* surface, int32_t width, int32_t height, int32_t thickness,
                                     int32_t colour);
    /// The interface click, once per press.
    static void PlayClickSound();

    // View projection of the map windows (map units; reversed: the turned view) ------------
    void MapToView(int32_t a, int32_t b, int32_t* vx, int32_t* vy, int32_t reversed);
    void ViewToMap(int32_t vx, int32_t vy, int32_t* a, int32_t* b, int32_t reversed);
    void MouseToMap(int32_t vx, int32_t vy, int32_t* a, int32_t* b, int32_t reversed);
    void AddViewExtent(int32_t* p, int32_t* q, int32_t reversed);
    static void MapToViewSized(int32_t w2, int32_t h2, int32_t a, int32_t b, int32_t* vx, int32_t* vy,
                               int32_t reversed);
    static void ViewToMapSized(int32_t vx, int32_t vy, int32_t w2, int32_t h2, int32_t* a, int32_t* b,
                               int32_t reversed);

    // Frame metrics: the sprite frame's widths, or the plain border on all four sides ------
    int32_t FrameLeft() const;
    int32_t FrameRight() const;
    int32_t FrameTop() const;
    int32_t FrameBottom() const;
    /// Height of the icon strip, 0 without one.
    int32_t StripHeight() const;
    host::Rect OuterRect() const;
    /// The blink colour of this frame.
    int32_t BlinkColour() const { return m_anBlink[m_nBlinkIndex]; }

    // Fields, in the window's own order ----------------------------------------------------
    int32_t m_bActivate = 0;
    int32_t m_bHover = 0;
    int32_t m_bRedraw = 0;
    int32_t m_bRestoreBack = 0;
    host::Rect m_rcDirty{};
    int32_t m_bRightDragEnabled = 0;
    int32_t m_bMovable = 0;
    int32_t m_bResizable = 0;
    int32_t m_bCloseRequest = 0;
    int32_t m_bClickable = 0;
    int32_t m_bModalRequest = 0;
    int32_t m_nIconStrip = 0;
    int32_t m_nTitleStyle = 0;
    int32_t m_nBorder = 0;
    int32_t m_nBorderColour = 0;
    int32_t m_nSpare[2] = {0, 0};
    int32_t m_nWidth = 0;
    int32_t m_nHeight = 0;
    int32_t m_nX = 0;
    int32_t m_nY = 0;
    int32_t m_nMinY = 0, m_nMaxY = 0, m_nMinX = 0, m_nMaxX = 0;
    int32_t m_bEdgeLeft = 0, m_bEdgeRight = 0, m_bEdgeTop = 0, m_bEdgeBottom = 0;
    int32_t m_bMoving = 0, m_bRightDragging = 0, m_bResizing = 0;
    int32_t m_nHit = -1;
    int32_t m_nLastX = 0, m_nLastY = 0;
    int32_t m_nDragStartX = 0, m_nDragStartY = 0;
    host::Rect m_rcClient{};
    int32_t m_nClientX = 0, m_nClientY = 0, m_nClientHeight = 0;
    int32_t m_nPick = 0, m_nPickSpare = 0, m_nPickX = 0, m_nPickY = 0;
    int32_t m_nSavedHit = 0;
    int32_t m_nBlinkIndex = 0;
    int32_t m_anBlink[3] = {177, 182, -1};
    uint32_t m_dwNextBlink = 0;
    SurfacePtr m_pCaptionSurface;
    char* m_pszCaption = nullptr;
    int32_t m_nCaptionAlign = 0;
    int32_t m_nCaptionWidth = 0, m_nCaptionHeight = 0;
    int32_t m_nCaptionColour = 0;
    int32_t m_nIconX = 0, m_nIconY = 0;
    CRegion m_hRegion;

private:
    void ClearState();
    void HelpPointerClick();
    int32_t m_nCaptionRenders = 0;
};

/// The top-left frame piece of a title-box style.
int32_t TopLeftFrameForStyle(int32_t style);
/// The pressed image of icon slot n of a strip in DrawFrame; -1 for none.
int32_t PressedIconFrame(int32_t strip, int32_t n);
/// The "on" image of a title icon (n = hit code - 100): frame and slot; frame -1 for none.
struct TitleIconImage {
    int32_t frame;
    int32_t slot;
};
TitleIconImage TitleIconFrame(int32_t strip, int32_t n);
