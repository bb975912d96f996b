// The business list window.
#include "ui/list_window.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "city/city.h"
#include "city/economy.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/plot.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "ui/list_box.h"
#include "ui/mouse_pointer.h"
#include "ui/text_field.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"

namespace {

// Records are numbered in one run: the legal ones from 0 to m_nLegalCount - 1, then these. With 40
// legal records, record 42 is entry 2 of the illegal economy.
constexpr int32_t kIllegalCount = 15;
constexpr int32_t kNameColumns = 10;
constexpr const char* kNone = "--------NONE--------";
// One cursor for every list window: a row is formatted again each frame.
int32_t g_RefreshRow = 0;

// Carries a number inside a pointer argument; it is not an address and must not be dereferenced.
void* IndexObject(int32_t index) { return reinterpret_cast<void*>(static_cast<intptr_t>(index)); }

ListBoxStyle RowStyle() {
    ListBoxStyle s;
    s.textColour = 136;
    s.borderWidth = 3;
    s.borderColour = 168;
    s.background = 251;
    // Keeps the scroll column even when all rows fit, so the list doesn't change its width with
    // the number of rows.
    s.fixed = 1;
    s.rows = 6;
    s.spareColour = 102;
    s.thumbColour = 102;
    s.hoverHighlight = 1;
    s.markedText = 255;
    s.markedBackground = 229;
    return s;
}

TextFieldStyle NameStyle() {
    TextFieldStyle s;
    s.textColour = 136;
    s.borderWidth = 3;
    s.borderColour = 168;
    s.background = 251;
    s.width = 26;
    s.text = nullptr;
    s.caret = 0;
    s.filter = 1;
    return s;
}

}  // namespace

CListWindow::CListWindow(int32_t x, int32_t y, int32_t width, int32_t height) : CWindow(x, y, width, height) {
    m_bMovable = 1;
    m_bResizable = 0;
    m_bRightDragEnabled = 0;
    m_bClickable = 1;
    m_nIconStrip = 0;
    m_nTitleStyle = 2;
    m_nBorder = -1;
    Relayout();
}

CListWindow::~CListWindow() = default;

// Never returns null: an unknown record, or no city, gives an empty string, so the sort and the
// search can compare names without a test. The text belongs to the record.
const char* CListWindow::RecordName(int32_t record) const {
    if (!g_pCity || record < 0) return "";
    if (record < m_nLegalCount) {
        const auto& r = g_pCity->m_Economy.m_Records;
        return record < static_cast<int32_t>(r.size()) ? r[record].m_szName.c_str() : "";
    }
    const int32_t k = record - m_nLegalCount;
    return k < kIllegalCount ? g_pCity->m_IllegalEconomy.m_Records[k].m_szName.c_str() : "";
}

// Zero for a gang value above 3, which includes the 255 that stands for no single gang. There is
// no upper check on the record, so callers must stay below m_nTotalCount.
int32_t CListWindow::FigureA(int32_t record) const {
    if (!g_pCity || m_nGang > 3 || record < 0) return 0;
    if (record < m_nLegalCount) return g_pCity->m_Economy.m_Records[record].m_anGangCounts[m_nGang];
    return g_pCity->m_IllegalEconomy.m_Records[record - m_nLegalCount].m_anGangCounts[m_nGang];
}

// Reads the second half of the array FigureA reads: for gang 2, that one takes element 2 and this
// one element 6.
int32_t CListWindow::FigureB(int32_t record) const {
    if (!g_pCity || m_nGang > 3 || record < 0) return 0;
    if (record < m_nLegalCount) return g_pCity->m_Economy.m_Records[record].m_anGangCounts[4 + m_nGang];
    return g_pCity->m_IllegalEconomy.m_Records[record - m_nLegalCount].m_anGangCounts[4 + m_nGang];
}

// Both totals are zero when no single gang is shown. Update compares them with the remembered ones
// to see whether the rows are out of date.
void CListWindow::TotalsOf(int32_t& e, int32_t& d) const {
    e = d = 0;
    if (!g_pCity || m_nGang > 3) return;
    e = g_pCity->m_Economy.m_GangRunTotals[m_nGang];
    d = g_pCity->m_Economy.m_GangOwnedTotals[m_nGang];
}

// The rows are built before the child windows exist, because FillList needs them as soon as the
// list is created. FitToLists comes last, since it measures both children.
void CListWindow::OnCreate(host::Window*) {
    m_nLegalCount = g_pCity ? g_pCity->m_Economy.m_nRecordCount : 0;
    // The smaller of the stored count and the real number of records, so that every legal record
    // number is a valid index.
    m_nLegalCount = g_pCity ? std::min<int32_t>(m_nLegalCount, static_cast<int32_t>(g_pCity->m_Economy.m_Records.size()))
                            : 0;
    m_nTotalCount = m_nLegalCount + kIllegalCount;
    for (int i = 0; i < 8; ++i) m_anCategories[i] = g_pCity ? g_pCity->m_Economy.m_nFirst[i] : 0;
    // Closes the table of category starts, so that the end of category i can be read from entry i
    // + 1, for the last one too.
    m_anCategories[8] = m_nLegalCount;
    m_anCategories[9] = m_nTotalCount;
    // Maps a position in name order to a record number. The records themselves stay where they
    // are, and amounts are still looked up by record number.
    m_Order.resize(m_nTotalCount);
    for (int32_t i = 0; i < m_nTotalCount; ++i) m_Order[i] = i;
    // The exchange sort: every later entry whose name sorts before this position's is swapped in.
    for (int32_t i = 0; i < m_nTotalCount; ++i)
        for (int32_t j = i + 1; j < m_nTotalCount; ++j)
            if (strcasecmp(RecordName(m_Order[j]), RecordName(m_Order[i])) < 0) std::swap(m_Order[i], m_Order[j]);
    m_Shown.assign(m_nTotalCount, -1);
    m_Amounts.assign(m_nTotalCount, 0);
    RebuildRows(0);

    const int self = FindWindowIndex(this);
    int32_t cx, cy;
    GetClientOrigin(&cx, &cy);
    // The child's parent is given by this window's own index. The field is kept only if the window
    // made is really a text field; otherwise the index becomes -1 and OnClose leaves it alone.
    m_nFieldIndex = CreateGameWindow(nullptr, 5, cx, cy, 0, 0, self);
    m_pField = dynamic_cast<CTextField*>(GetWindowAt(m_nFieldIndex));
    if (m_pField) {
        SetWindowListener(m_nFieldIndex, this);
        m_pField->Setup(NameStyle(), nullptr);
    } else {
        m_nFieldIndex = -1;
    }
    // Sits 20 pixels below the field; FitToLists counts the same 20 in its height.
    m_nListIndex = CreateGameWindow(nullptr, 9, cx, cy + 20, 0, 0, self);
    m_pList = dynamic_cast<CScrollList*>(GetWindowAt(m_nListIndex));
    if (m_pList) {
        SetWindowListener(m_nListIndex, this);
        FillList();
    } else {
        m_nListIndex = -1;
    }
    FitToLists();
}

// The children are destroyed by index, and then the pointers are cleared so that no later call
// reaches a destroyed window.
void CListWindow::OnClose() {
    if (m_nFieldIndex >= 0) DestroyWindowAt(m_nFieldIndex);
    if (m_nListIndex >= 0) DestroyWindowAt(m_nListIndex);
    m_nFieldIndex = m_nListIndex = -1;
    m_pField = nullptr;
    m_pList = nullptr;
}

// Decides whether a record gets a row. For gang 255 all do; otherwise the active mode does: any
// figure at all, a nonzero first figure, or a first figure below the second.
bool CListWindow::Admitted(int32_t record) const {
    if (m_nGang == 255) return true;
    const int32_t a = FigureA(record), b = FigureB(record);
    if (m_abModes[0] == 1) return a != 0 || b != 0;
    if (m_abModes[1] == 1) return a != 0;
    if (m_abModes[2] == 1) return a < b;
    return false;
}

// Works in two steps: first an amount for every record, then the list of records to show. Mask 0
// takes all records in name order. The list control isn't touched, so FillList has to follow.
void CListWindow::RebuildRows(int32_t mask) {
    std::fill(m_Amounts.begin(), m_Amounts.end(), 0);
    const int32_t g = m_nGang;
    if (g == 255) {
        if (g_pCity) {
            // The shift divides the supply by 64, rounding down: 1000 shows as 15.
            for (int32_t r = 0; r < m_nLegalCount; ++r) m_Amounts[r] = g_pCity->m_Economy.m_Records[r].m_nSupply >> 6;
            const int player = g_pCity->GetGangCode(g_pCity->m_PlayerSlot);
            const int32_t empty = m_anCategories[kCatEmptyLand];
            // This record's amount is not its supply: it is replaced by a count over the whole
            // map, of plain plots and of premises that don't carry the player's gang flag.
            if (empty >= 0 && empty < m_nLegalCount) {
                int32_t plots = 0;
                for (int y = 0; y < g_pCity->GetBlocksHigh() * 5; ++y)
                    for (int x = 0; x < g_pCity->GetBlocksWide() * 5; ++x) {
                        CMapTile* t = g_pCity->GetTile(x, y);
                        if (!t) continue;
                        const uint8_t kind = t->GetKind();
                        if (kind == kTilePlot) ++plots;
                        else if (kind == kTilePremises)
                            if (auto* p = PlotOf(t); p && !p->HasGangFlag(player)) ++plots;
                    }
                m_Amounts[empty] = plots;
            }
            // Counts the premises of each gang leader that carry the player's flag and adds one to
            // the illegal record they point at. The match is by address, so premises without an
            // illegal record add nothing.
            for (int slot = 0; slot < 4; ++slot) {
                CGangLeader* leader = g_pCity->GetGangLeader(slot);
                if (!leader) continue;
                for (CMapTile* t : leader->m_Premises) {
                    auto* p = PlotOf(t);
                    if (!p || !p->HasGangFlag(player)) continue;
                    const EconomicsRef ref = p->GetEconomicsRecord();
                    for (int k = 0; k < kIllegalCount; ++k)
                        if (ref.illegal == &g_pCity->m_IllegalEconomy.m_Records[k]) ++m_Amounts[m_nLegalCount + k];
                }
            }
        }
    } else {
        // The amount depends on the mode. With first figure 2 and second figure 5, the modes show
        // 5, 2 and 3 in turn.
        for (int32_t r = 0; r < m_nTotalCount; ++r) {
            const int32_t a = FigureA(r), b = FigureB(r);
            if (m_abModes[0] == 1) m_Amounts[r] = b;
            else if (m_abModes[1] == 1) m_Amounts[r] = a;
            else if (m_abModes[2] == 1) m_Amounts[r] = b - a;
        }
    }

    // The vector keeps room for all records; only the first m_nRowCount entries are rows and the
    // rest stay -1.
    std::fill(m_Shown.begin(), m_Shown.end(), -1);
    m_nRowCount = 0;
    if (mask == 0) {
        for (int32_t pos = 0; pos < m_nTotalCount; ++pos)
            if (Admitted(m_Order[pos])) m_Shown[m_nRowCount++] = m_Order[pos];
    } else {
        for (int i = 0; i < 8; ++i) {
            if (!(mask & (1 << i))) continue;
            const int32_t from = std::clamp(m_anCategories[i], 0, m_nTotalCount);
            const int32_t to = std::clamp(m_anCategories[i + 1], from, m_nTotalCount);
            for (int32_t pos = from; pos < to && m_nRowCount < m_nTotalCount; ++pos)
                if (Admitted(m_Order[pos])) m_Shown[m_nRowCount++] = m_Order[pos];
        }
    }
    m_nMask = mask;
    int32_t e, d;
    TotalsOf(e, d);
    // Kept so that Update can tell when the gang's totals have moved since these rows were built.
    m_nRememberedA = e;
    m_nRememberedDiff = d - e;
}

// The amount is looked up by record number, not by row. A row outside the list becomes a single
// blank.
void CListWindow::FormatRow(char* buffer, size_t size, int32_t row) {
    const int32_t record = GetRowRecord(row);
    if (record < 0) {
        std::snprintf(buffer, size, " ");
        return;
    }
    char columns[kNameColumns + 1];
    // Ten bytes of value 1 separate the name from the amount, followed by the terminator.
    std::memset(columns, 1, kNameColumns);
    columns[kNameColumns] = 0;
    std::snprintf(buffer, size, "%s%s%i", RecordName(record), columns, m_Amounts[record]);
}

// Configure runs each time because SetItemCount lowers the configured rows for a short list, and a
// longer one would then stay short. The closing ScrollTo also makes the row surfaces, which the
// new count had released.
void CListWindow::FillList() {
    if (!m_pList) return;
    m_pList->Configure(RowStyle());
    char text[160];
    if (m_nRowCount > 0) {
        m_pList->SetItemCount(m_nRowCount);
        for (int32_t row = 0; row < m_nRowCount; ++row) {
            FormatRow(text, sizeof text, row);
            m_pList->SetItemText(row, text);
        }
    } else {
        // The placeholder is an item of the control but not a row: m_nRowCount stays 0, so
        // GetChosenRecord gives -1 for it.
        m_pList->SetItemCount(1);
        m_pList->SetItemText(0, kNone);
    }
    m_pList->ScrollTo(0);
}

// Sizes this window around its children: as wide as the wider one plus 3, and as high as the open
// list plus the 20 above it and 3 more.
void CListWindow::FitToLists() {
    int32_t w = 0, h = 0;
    if (m_pList) {
        int32_t lw, lh;
        m_pList->GetOuterSize(&lw, &lh);
        w = lw + 3;
        h = m_pList->GetFullOuterHeight() + 23;
    }
    if (m_pField) {
        int32_t fw, fh;
        m_pField->GetOuterSize(&fw, &fh);
        w = std::max(w, fw + 3);
    }
    InvalidateAll(1);
    SetClientSize(w, h);
}

void CListWindow::Rebuild() {
    RebuildRows(m_nMask);
    FillList();
    FitToLists();
}

// The argument becomes the gang filter, 255 meaning no single gang, and the category mask goes
// back to all. The rows are rebuilt before the list is filled from them.
void CListWindow::ShowCategory(int32_t gang) {
    m_nGang = gang;
    RebuildRows(0);
    Draw();
    FillList();
    FitToLists();
    Update();
}

int32_t CListWindow::GetRowRecord(int32_t row) const {
    if (row < 0 || row >= m_nRowCount) return -1;
    return m_Shown[row];
}

// The list control knows only row numbers, so the selection is translated through m_Shown.
int32_t CListWindow::GetChosenRecord() {
    if (!m_pList || m_nRowCount == 0) return -1;
    return GetRowRecord(m_pList->GetSelection());
}

int32_t CListWindow::GetRowAmount(int32_t row) const {
    const int32_t record = GetRowRecord(row);
    return record < 0 ? -1 : m_Amounts[record];
}

int32_t CListWindow::GetMode() const {
    if (m_abModes[0] == 1) return 0;
    if (m_abModes[1] == 1) return 1;
    if (m_abModes[2] == 1) return 2;
    return 0;
}

// Rewrites the texts in place and doesn't change the number of items, so the list must already
// hold m_nRowCount of them. A record that isn't shown selects row 0.
void CListWindow::RefillAndSelect(int32_t record) {
    if (!m_pList) return;
    char text[160];
    int32_t found = 0;
    for (int32_t row = 0; row < m_nRowCount; ++row) {
        FormatRow(text, sizeof text, row);
        m_pList->SetItemText(row, text);
        if (m_Shown[row] == record) found = row;
    }
    m_pList->ScrollTo(found);
}

// A binary search, so the shown rows must be in name order. It may land anywhere within a group of
// matches and then walks back to the first: for "Ba" among Bakery, Bank, Bar and Casino it hits
// Bank and ends at Bakery.
void CListWindow::FindByPrefix(const char* text) {
    if (!text || !m_pList) return;
    // The field's padded buffer stays as it is: the search trims a copy.
    std::string key(text);
    while (!key.empty() && key.back() == ' ') key.pop_back();
    // An empty key would match every name, so a blank field leaves the list where it is.
    if (key.empty()) return;
    const size_t n = key.size();
    int32_t low = 0, high = m_nRowCount - 1, match = -1;
    while (low <= high) {
        const int32_t mid = (low + high) / 2;
        const int c = std::strncmp(key.c_str(), RecordName(m_Shown[mid]), n);
        if (c == 0) {
            match = mid;
            break;
        }
        if (c < 0)
            high = mid - 1;
        else
            low = mid + 1;
    }
    if (match < 0) return;
    while (match > 0 && std::strncmp(key.c_str(), RecordName(m_Shown[match - 1]), n) == 0) --match;
    m_pList->ScrollTo(match);
}

// Row numbers change when the rows are rebuilt, so the earlier choice is found again by its name.
// The -1 for no choice is ignored.
void CListWindow::FindChosenAgain(int32_t record) {
    if (record >= 0) FindByPrefix(RecordName(record));
}

int32_t CListWindow::Notify(int32_t event, void*, int32_t) {
    // Both children report here, but only event 9 is acted on. A choice in the list needs no
    // action, since GetChosenRecord reads it from the control when asked.
    if (event == 9 && m_pField) FindByPrefix(m_pField->Buffer());
    return 1;
}

// The tooltip is set before an unavailable icon is turned into plain strip, so the icon still
// explains itself while a press on it does nothing.
int32_t CListWindow::HitTest() {
    int32_t hit = CWindow::HitTest();
    if (hit < kHitIcon || hit > kHitIcon + 2) return hit;
    if (!MouseCaptured)
        if (CTooltips* tips = GetTooltips()) tips->SetTextId(81 + hit - kHitIcon, host::Point{MouseX, MouseY});
    if ((hit == kHitIcon + 1 && m_abModes[1] == 2) || (hit == kHitIcon + 2 && m_abModes[2] == 2)) hit = kHitStripBand;
    return hit;
}

int32_t CListWindow::GetHelpTopic(int32_t hit) {
    switch (hit) {
        case kHitStripBand:
            return 523;
        case kHitIcon:
            return 508;
        case kHitIcon + 1:
            return 509;
        case kHitIcon + 2:
            return 510;
        default:
            return 0;
    }
}

// The children move by the distance this window really travelled, not by the mouse movement. The
// area each one leaves is marked for redrawing.
void CListWindow::DragMove(int32_t mx, int32_t my) {
    if (!m_bMoving) return;
    const int32_t x0 = m_nX, y0 = m_nY;
    CWindow::DragMove(mx, my);
    if (m_nX == x0 && m_nY == y0) return;
    host::Rect old{};
    if (m_pField) {
        m_pField->MoveBy(m_nX - x0, m_nY - y0, &old);
        AddDirtyRect(old);
    }
    if (m_pList) {
        m_pList->MoveBy(m_nX - x0, m_nY - y0, &old);
        AddDirtyRect(old);
    }
}

// Only a mode that is active (1) is switched off. The value 2, for one that is unavailable, is
// left for Update to manage.
void CListWindow::SwitchMode(int n) {
    for (int i = 0; i < 3; ++i)
        if (i != n && m_abModes[i] == 1) m_abModes[i] = 0;
    m_abModes[n] = 1;
    Rebuild();
}

void CListWindow::CloseByBox() {
    PlayClickSound();
    // Update stops reading presses once this is set, so holding the button doesn't close the
    // window a second time.
    m_bCloseRequest = 1;
    NotifyListener(1, IndexObject(FindWindowIndex(this)), 0);
}

void CListWindow::CheckCloseBox() {
    if (HitTest() == kHitCloseBox) CloseByBox();
}

void CListWindow::Update() {
    CWindow::Update();
    if (m_pList && m_nRowCount > 0) {
        // The cursor is shared between windows and may come from a longer list, or the rows may
        // have become fewer since.
        if (g_RefreshRow >= m_nRowCount) g_RefreshRow = 0;
        char text[160];
        FormatRow(text, sizeof text, g_RefreshRow);
        m_pList->SetItemText(g_RefreshRow, text);
        ++g_RefreshRow;
    }
    if (m_nIconStrip == 8) {
        int32_t e, d;
        TotalsOf(e, d);
        // With a zero first total the second mode has nothing to show. If it is active, the window
        // falls back to the first mode, and only then is it marked unavailable, because the mark
        // would overwrite the 1 being tested.
        if (e == 0) {
            if (m_abModes[1] == 1) {
                m_abModes[1] = 0;
                m_abModes[0] = 1;
                Rebuild();
            }
            m_abModes[1] = 2;
        } else if (m_abModes[1] == 2) {
            m_abModes[1] = 0;
        }
        if (m_abModes[1] == 1 && e != m_nRememberedA) Rebuild();
        // The same rule for the third mode: equal totals leave no difference to list, and it
        // becomes available again as soon as they differ.
        if (e == d) {
            if (m_abModes[2] == 1) {
                m_abModes[2] = 0;
                m_abModes[0] = 1;
                Rebuild();
            }
            m_abModes[2] = 2;
        } else if (m_abModes[2] == 2) {
            m_abModes[2] = 0;
        }
        if (m_abModes[2] == 1 && d - e != m_nRememberedDiff) {
            // Taken before Rebuild, which refills the list and selects row 0.
            const int32_t chosen = GetChosenRecord();
            Rebuild();
            FindChosenAgain(chosen);
        }
        // A rebuild earlier in this call has already stored the present totals, so falling back to
        // this mode doesn't rebuild the rows twice.
        if (m_abModes[0] == 1 && (e != m_nRememberedA || d - e != m_nRememberedDiff)) {
            const int32_t chosen = GetChosenRecord();
            Rebuild();
            FindChosenAgain(chosen);
        }
    }
    if (!g_LeftButtonState || !m_bHover || m_bCloseRequest) return;
    const int32_t hit = HitTest();
    // Each test asks that the mode isn't active yet, so a button held on an icon switches once
    // rather than rebuilding every frame.
    if (hit == kHitIcon && m_abModes[0] != 1) SwitchMode(0);
    else if (hit == kHitIcon + 1 && m_abModes[1] == 0) SwitchMode(1);
    else if (hit == kHitIcon + 2 && m_abModes[2] == 0) SwitchMode(2);
    else if (hit == kHitCloseBox) CloseByBox();
}

void CListWindow::Draw() {
    DrawFrame();
    if (g_pDisplayDevice && !m_rcClient.empty())
        g_pDisplayDevice->FillRect(m_rcClient.left, m_rcClient.top, m_rcClient.width(), m_rcClient.height(), 240);
    // Only strip 8 has the mode icons. One is drawn for the active mode, and icons 4 and 5 places
    // after the first mark the second and third modes as unavailable.
    if (m_nIconStrip != 8) return;
    if (m_abModes[0] == 1) DrawTitleIcon(kHitIcon);
    else if (m_abModes[1] == 1) DrawTitleIcon(kHitIcon + 1);
    else if (m_abModes[2] == 1) DrawTitleIcon(kHitIcon + 2);
    if (m_abModes[1] == 2) DrawTitleIcon(kHitIcon + 4);
    if (m_abModes[2] == 2) DrawTitleIcon(kHitIcon + 5);
}
