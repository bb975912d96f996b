// The hood orders window (window type 8): over the city map it lists the player's gang members
// who carry an order, in a names view (each lieutenant's followers and gangsters indented under
// him) or an orders view (a status line under each order). A row click opens that person's city
// view; the rows are checked every frame and rebuilt when they no longer hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/window.h"

class CMapObject;
class CScrollList;
class CSpriteSet;

/// The person's one-line order status ("Dead", "\tKill J.Smith", "\tGo to road", ...).
std::string FormatOrderStatus(CMapObject* person);
/// The same, cut to the buffer (always terminated); the buffer.
char* FormatOrderStatus(CMapObject* person, char* buffer, size_t size);
/// The name that heads the economics record a Set up order names; "" for any other kind.
std::string GetOrderSiteName(int kind, int index);

class COrdersWindow : public CWindow {
public:
    COrdersWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~COrdersWindow() override;

    /// The text-font glyph of the person's weapon kind; 32 (a blank) for none.
    static int GetOrderIcon(CMapObject* person);
    /// 141 for a member flagged for arrest and not in custody, else 32.
    static int GetWantedGlyph(CMapObject* person);
    static int IsDead(CMapObject* person);

    int32_t Notify(int32_t event, void* object, int32_t value) override;
    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    void OnClose() override;
    void Draw() override;
    int32_t HitTest() override;
    void DragMove(int32_t mx, int32_t my) override;
    void DragResize(int32_t mx, int32_t my) override { CWindow::DragResize(mx, my); }
    void ResetSurfaces(host::Window* mainWindow) override;
    void RaiseChildren() override;
    int32_t GetHelpTopic(int32_t hit) override;

    void BuildMemberList();
    void BuildOrderList();
    void LayoutButtons();
    void FitToList();
    int32_t CheckCloseButton();
    int32_t GetListSelection() const;

    int32_t RowCount() const { return m_nRowCount; }
    int32_t IdleCount() const { return static_cast<int32_t>(m_Idle.size()); }
    int32_t NamesView() const { return m_bNamesView; }
    CMapObject* RowPerson(int32_t row) const { return row >= 0 && row < m_nRowCount ? m_RowPersons[row] : nullptr; }
    CScrollList* List() const { return m_pList; }
    int32_t ListIndex() const { return m_nListIndex; }
    const host::Rect& Button(int n) const { return n == 0 ? m_rcButton1 : m_rcButton2; }

private:
    struct Row {
        std::string text;
        CMapObject* person;
    };
    void Build(bool names);
    void ShowRows(const std::vector<Row>& rows);
    bool RowsStale() const;
    void SwitchView(bool names);

    int32_t m_nListIndex = -1;
    CScrollList* m_pList = nullptr;
    int32_t m_nRowCount = 0;
    int32_t m_bNamesView = 1;
    CSpriteSet* m_pButtons = nullptr;
    host::Rect m_rcButton1{}, m_rcButton2{};
    std::vector<int32_t> m_RowOrderIds;
    std::vector<CMapObject*> m_RowPersons;
    std::vector<CMapObject*> m_Idle;
    host::Window* m_pMainWindow = nullptr;
};
