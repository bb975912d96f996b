// The list controls. CListBox (type 4) is the drop-down list: collapsed it shows the chosen
// item in one row; a press expands it to its visible rows, with a scroll column when the items
// do not fit; a click on an item chooses it, tells the listener (event 4, the item index) and
// collapses it. CScrollList (type 9) is the always-open list with a scroll column. Both draw
// their rows from three surfaces (normal, hovered, marked) and their arrows from the shared
// "Graphics\Arrows.spr" (0 up, 1 down, 2 and 3 the same pressed).
#pragma once

#include <cstdint>

#include "ui/window.h"

class CSpriteSet;

/// Eleven words: text colour, border width, border colour, background, fixed (sets the scroll
/// column and the fixed flag), visible rows (sets the configured rows too), spare colour, thumb
/// colour, hover highlight, marked text colour, marked background colour.
struct ListBoxStyle {
    int32_t textColour = 136;
    int32_t borderWidth = 1;
    int32_t borderColour = 0;
    int32_t background = 251;
    int32_t fixed = 0;
    int32_t rows = 0;
    int32_t spareColour = 102;
    int32_t thumbColour = 102;
    int32_t hoverHighlight = 1;
    int32_t markedText = 181;
    int32_t markedBackground = 87;
};

/// Hit codes of the scroll column.
enum : int32_t { kHitArrowUp = 403, kHitArrowDown = 404, kHitPageUp = 405, kHitPageDown = 406, kHitThumb = 407 };

class CListBox : public CWindow {
public:
    CListBox(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CListBox() override;

    virtual void SetItemCount(int32_t n);
    virtual void DrawList();

    void Configure(const ListBoxStyle& style);
    /// The first `count` pieces of the text split at "^"; item `chosen` chosen.
    void SetItemsFromText(const char* text, int32_t count, int32_t chosen);
    /// Null counts as empty; an index outside the items is ignored.
    void SetItemText(int32_t n, const char* text);
    using CWindow::ScrollTo;
    void ScrollTo(int32_t n);
    int32_t GetSelection() const { return m_nChosen; }
    const char* GetItemText(int32_t n) const;
    int32_t GetFullOuterHeight();
    void EnsureTextWidth(int32_t width);
    void RebuildSurfaces();
    void RenderRows();
    void MarkAllDirty() { InvalidateAll(1); }

    void OnCreate(host::Window* mainWindow) override;
    void OnClose() override;
    void ResetSurfaces(host::Window* mainWindow) override;
    void Draw() override { DrawList(); }
    int32_t HitTest() override;
    void MoveBy(int32_t dx, int32_t dy, host::Rect* oldOuter) override;
    void Update() override;
    int32_t GetHelpTopic(int32_t hit) override { return hit == kHitClient || hit == kHitArrowUp ? 504 : 0; }

    int32_t ItemCount() const { return m_nItemCount; }
    int32_t FirstVisible() const { return m_nFirstVisible; }
    int32_t VisibleRows() const { return m_nVisibleRows; }
    int32_t RowHeight() const { return m_nRowHeight; }
    int32_t ListHeight() const { return m_nListHeight; }
    int32_t TextWidth() const { return m_nTextWidth; }
    int32_t FullWidth() const { return m_nFullWidth; }
    int32_t ScrollBar() const { return m_bScrollBar; }
    int32_t TrackLength() const { return m_nTrackLength; }
    int32_t ThumbLength() const { return m_nThumbLength; }
    int32_t ThumbPosition() const { return m_nThumbPos; }
    int32_t HoveredRow() const { return m_nHoveredRow; }
    int32_t ArrowWidth() const { return m_nArrowWidth; }
    int32_t ArrowHeight() const { return m_nArrowHeight; }
    bool Expanded() const;

protected:
    void FreeItems();
    void ReleaseRowSurfaces(bool marked);
    void ComputeThumb();
    int32_t TopBorder() const;
    int32_t ClientHeight() const;
    void SetClientHeight(int32_t height);
    int32_t CappedFirst(int32_t first) const;
    /// The scroll column's press actions and the thumb drag; `remembered` is the class's own
    /// remembered hit. True when this press is new.
    bool ScrollActions(int32_t hit, int32_t& remembered);
    void DrawScrollColumn(int32_t cx, int32_t cy, int32_t height, int32_t hit);
    void MoveByRows(bool keepFirst);

    char** m_ppItems = nullptr;  // owned, each owned
    int32_t m_nItemCount = 0;
    SurfacePtr m_pNormal, m_pHighlight, m_pMarked;
    host::Window* m_pWindow = nullptr;
    int32_t m_nBackground = 251;
    int32_t m_nRowHeight = 0;
    int32_t m_nListHeight = 0;
    int32_t m_nTextColour = 136;
    int32_t m_nMarkedText = 181, m_nMarkedBackground = 87;
    int32_t m_nHoveredRow = 0;
    int32_t m_nRowStep = 0;
    int32_t m_nChosen = 0;
    int32_t m_nFullWidth = 0;
    int32_t m_nTextWidth = 0;
    int32_t m_nArrowWidth = 0, m_nArrowHeight = 0;
    int32_t m_bScrollBar = 0;
    int32_t m_bFixed = 0;
    int32_t m_nVisibleRows = 0;
    int32_t m_nFirstVisible = 0;
    int32_t m_nTrackLength = 0;
    int32_t m_nThumbLength = 0, m_nThumbPos = 0;
    int32_t m_nSpareColour = 102;
    int32_t m_nThumbColour = 102;
    int32_t m_nConfiguredRows = 0;
    int32_t m_bThumbDrag = 0, m_nDragY = 0, m_nDragThumb = 0;
    int32_t m_bHoverHighlight = 1;

private:
    bool m_bArrowsHeld = false;
};

class CScrollList : public CListBox {
public:
    CScrollList(int32_t x, int32_t y, int32_t width, int32_t height) : CListBox(x, y, width, height) {}
    void SetItemCount(int32_t n) override;
    void DrawList() override;
    void Update() override;
    void MoveBy(int32_t dx, int32_t dy, host::Rect* oldOuter) override;
    int32_t GetHelpTopic(int32_t hit) override {
        return hit == kHitClient || (hit >= kHitArrowUp && hit <= kHitThumb) ? 522 : 0;
    }
};

/// The shared arrow sheet (null while no list is open) and its holder count.
CSpriteSet* GetArrowSheet();
int32_t ArrowSheetHolders();
