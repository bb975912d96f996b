// The business list window: the city's business types, legal and illegal, sorted by name, each
// with a number, under a name field whose text scrolls the list to the first type it begins.
// Type 12 shows city-wide figures; type 23 (filed as 12) carries three mode icons in its title
// bar and shows the player's gang's figures in one of three modes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/window.h"

class CScrollList;
class CTextField;

class CListWindow : public CWindow {
public:
    CListWindow(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CListWindow() override;

    void OnCreate(host::Window* mainWindow) override;
    void OnClose() override;
    void Update() override;
    void Draw() override;
    int32_t HitTest() override;
    void DragMove(int32_t mx, int32_t my) override;
    int32_t Notify(int32_t event, void* object, int32_t value) override;
    int32_t GetHelpTopic(int32_t hit) override;

    /// Gang 0..3, or 255 for the city-wide figures.
    void ShowCategory(int32_t gang);
    /// The record of the chosen row; -1 when no row is shown.
    int32_t GetChosenRecord();
    int32_t GetRowRecord(int32_t row) const;
    /// 0 for mode 1 (also with none on), 1 for mode 2, 2 for mode 3.
    int32_t GetMode() const;
    int32_t GetRowAmount(int32_t row) const;
    void FormatRow(char* buffer, size_t size, int32_t row);
    void RefillAndSelect(int32_t record);
    void FitToLists();
    void CheckCloseBox();
    void RebuildRows(int32_t mask);
    void FillList();
    /// Scrolls to the first row whose name begins with the text (trailing blanks ignored).
    void FindByPrefix(const char* text);

    const char* RecordName(int32_t record) const;
    int32_t RowCount() const { return m_nRowCount; }
    int32_t TotalCount() const { return m_nTotalCount; }
    const std::vector<int32_t>& Order() const { return m_Order; }
    uint8_t Mode(int n) const { return m_abModes[n]; }
    CScrollList* List() const { return m_pList; }
    CTextField* Field() const { return m_pField; }
    int32_t ListIndex() const { return m_nListIndex; }
    int32_t FieldIndex() const { return m_nFieldIndex; }

private:
    int32_t FigureA(int32_t record) const;
    int32_t FigureB(int32_t record) const;
    bool Admitted(int32_t record) const;
    void TotalsOf(int32_t& e, int32_t& d) const;
    void Rebuild();
    void FindChosenAgain(int32_t record);
    void SwitchMode(int n);
    void CloseByBox();

    CScrollList* m_pList = nullptr;
    CTextField* m_pField = nullptr;
    int32_t m_nRowCount = 0;
    int32_t m_nListIndex = -1, m_nFieldIndex = -1;
    int32_t m_nMask = 0;
    std::vector<int32_t> m_Order;
    int32_t m_anCategories[10] = {};
    std::vector<int32_t> m_Shown;
    std::vector<int32_t> m_Amounts;
    int32_t m_nGang = 255;
    int32_t m_nTotalCount = 0;
    int32_t m_nLegalCount = 0;
    uint8_t m_abModes[3] = {1, 0, 0};
    int32_t m_nRememberedA = 0, m_nRememberedDiff = 0;
};
