// The open-window list: opening, cascade placement, reuse and bookkeeping.
#include "mapview/open_window_list.h"

#include <cstdint>

#include "city/city.h"
#include "map/entity.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "mapview/city_view_window.h"
#include "people/person.h"
#include "screens/building_window.h"
#include "shell/shell_globals.h"
#include "shell/sprite_set.h"
#include "ui/window.h"
#include "ui/window_manager.h"

namespace {

// Removes the first record of the index; true when one was there.
bool Remove(COpenWindowList::Record* records, int32_t& count, int32_t index) {
    // The records behind the gap move up one by one, which keeps the list ordered from oldest to
    // newest as RotateOldest expects.
    for (int32_t i = 0; i < count; ++i) {
        if (records[i].index != index) continue;
        for (int32_t j = i; j + 1 < count; ++j) records[j] = records[j + 1];
        records[--count] = COpenWindowList::Record{};
        return true;
    }
    return false;
}

// Moves the oldest record to the end of the list and returns it there.
COpenWindowList::Record& RotateOldest(COpenWindowList::Record* records, int32_t count) {
    // Needs at least one record. A, B, C becomes B, C, A, so the next reuse takes B.
    const COpenWindowList::Record oldest = records[0];
    for (int32_t i = 0; i + 1 < count; ++i) records[i] = records[i + 1];
    records[count - 1] = oldest;
    return records[count - 1];
}

// A record whose window is still the one in its table slot; nothing else may be cast.
bool Alive(const COpenWindowList::Record& r) { return r.window && GetWindowAt(r.index) == r.window; }

// Drops the records of windows destroyed behind the list's back, so that neither a cast nor
// the duplicate test ever sees a freed window.
void DropDead(COpenWindowList::Record* records, int32_t& count) {
    // Living records are packed to the front in their old order, and the slots left over are
    // emptied.
    int32_t kept = 0;
    for (int32_t i = 0; i < count; ++i)
        if (Alive(records[i])) records[kept++] = records[i];
    for (int32_t i = kept; i < count; ++i) records[i] = COpenWindowList::Record{};
    count = kept;
}

// Edges count as part of both rectangles, so windows that merely touch overlap; a neighbour has to
// start one pixel further on.
bool Overlaps(const host::Rect& a, const host::Rect& b) {
    return a.left <= b.right && a.right >= b.left && a.top <= b.bottom && a.bottom >= b.top;
}

}  // namespace

// Looks for a free spot from left to right, then 10 pixels lower, and returns 1 with the place or
// 0 when none fits. It only computes; the caller creates the window.
int32_t COpenWindowList::FindPlace(int32_t width, int32_t height, host::Rect* place) const {
    CSpriteSet* frames = GetFrameSheet();
    CSpriteSet* icons = GetIconSheet();
    const int32_t fw = frames ? frames->GetWidth(3) : 0;
    const int32_t th = (frames ? frames->GetHeight(2) : 0) + 26;
    const int32_t ih = icons ? icons->GetHeight(4) : 0;
    // Without sprite sheets fw is 0 and th is 26, so a 120 x 76 request starts as {0, 26, 120,
    // 128}.
    host::Rect row{fw, th, 2 * fw + width, ih + 2 * th + height};
    host::Rect candidate = row;
    // Every move restarts the test over both lists, since the new spot may hit a window already
    // passed. The limit of 1000 guarantees an end.
    for (int pass = 0; pass < 1000; ++pass) {
        bool moved = false;
        for (const auto* list : {&m_Views, &m_Buildings}) {
            const int32_t count = list == &m_Views ? m_nViews : m_nBuildings;
            for (int32_t i = 0; i < count && !moved; ++i) {
                const Record& r = (*list)[i];
                // Callers drop dead records from their own list only, so the other list may still
                // hold some.
                if (!Alive(r)) continue;
                host::Rect outer{};
                r.window->GetOuterRect(&outer);
                if (!Overlaps(outer, candidate)) continue;
                // A window ending at 130 moves a candidate of width 120 to 131 through 251.
                candidate.left = outer.right + 1;
                candidate.right = candidate.left + width;
                if (candidate.right > ScreenWidth) {
                    row.top += 10;
                    row.bottom += 10;
                    candidate = row;
                }
                moved = true;
            }
            if (moved) break;
        }
        if (!moved) {
            // Rows only move down, so once the bottom is off the screen no later row could fit
            // either.
            if (candidate.bottom > ScreenHeight) return 0;
            *place = candidate;
            return 1;
        }
    }
    return 0;
}

// Returns 1 only when a new window was opened. Null, a person already shown and the reuse of an
// old view all give 0.
int32_t COpenWindowList::OpenViewFor(CPerson* person) {
    if (!person) return 0;
    DropDead(m_Views, m_nViews);
    // Compared by the id each view keeps: a listed person may be gone from the world.
    for (int32_t i = 0; i < m_nViews; ++i) {
        const auto* view = dynamic_cast<const CCityViewWindow*>(m_Views[i].window);
        if (view && view->m_nPersonId == person->m_Id) return 0;
    }
    host::Rect place{};
    if (m_nViews < 10 && FindPlace(120, 76, &place)) {
        const int index = CreateGameWindow(GetMainWindowHandle(), 6, place.left, place.top, place.right - place.left,
                                           place.bottom - place.top, -1);
        auto* view = dynamic_cast<CCityViewWindow*>(GetWindowAt(index));
        // A window that was not created as expected is never recorded.
        if (!view) return 0;
        SetWindowMovable(index, 1);
        SetWindowClickable(index, 1);
        SetWindowResizable(index, 1);
        SetWindowIconStrip(index, 4);
        // The list listens to its own windows, so that Notify can drop the record when one reports
        // event 1.
        SetWindowListener(index, this);
        view->SetPerson(person);
        m_Views[m_nViews++] = Record{view, index, person};
        return 1;
    }
    // RotateOldest would write before the array with an empty list.
    if (m_nViews == 0) return 0;
    Record& reused = RotateOldest(m_Views, m_nViews);
    if (auto* view = dynamic_cast<CCityViewWindow*>(reused.window)) view->SetPerson(person);
    reused.object = person;
    BringWindowToFront(reused.index);
    return 0;
}

int32_t COpenWindowList::OpenBuildingWindow(CMapTile* tile, int32_t x, int32_t y) {
    if (!tile || !g_pCity) return 0;
    int ex = tile->m_X, ey = tile->m_Y;
    // The entrance tile stands for the whole building, so different tiles of one building lead to
    // the same window.
    GetEntrancePosition(ex, ey);
    CMapTile* building = g_pCity->GetTile(ex, ey);
    if (!building) return 0;
    DropDead(m_Buildings, m_nBuildings);
    for (int32_t i = 0; i < m_nBuildings; ++i)
        if (m_Buildings[i].object == building) return 0;
    host::Rect place{};
    if (m_nBuildings < 10 && FindPlace(220, 180, &place)) {
        const int index = CreateGameWindow(GetMainWindowHandle(), 10, place.left, place.top, place.right - place.left,
                                           place.bottom - place.top, -1);
        auto* window = dynamic_cast<CBuildingWindow*>(GetWindowAt(index));
        if (!window) return 0;
        SetWindowMovable(index, 1);
        SetWindowClickable(index, 1);
        SetWindowResizable(index, 0);
        SetWindowIconStrip(index, 0);
        SetWindowListener(index, this);
        window->SetBuilding(building, x, y);
        m_Buildings[m_nBuildings++] = Record{window, index, building};
        return 1;
    }
    if (m_nBuildings == 0) return 0;
    Record& reused = RotateOldest(m_Buildings, m_nBuildings);
    // The oldest window is kept and given the new building, so listener and window settings need
    // no repeat.
    if (auto* window = dynamic_cast<CBuildingWindow*>(reused.window)) {
        window->InvalidateAll(1);
        window->SetBuilding(building, x, y);
    }
    reused.object = building;
    BringWindowToFront(reused.index);
    return 0;
}

int32_t COpenWindowList::Notify(int32_t event, void* object, int32_t) {
    // The object argument carries the window-table index, not a pointer to anything.
    if (event == 1) RemoveWindow(static_cast<int32_t>(reinterpret_cast<intptr_t>(object)));
    return 1;
}

void COpenWindowList::RemoveWindow(int32_t index) {
    // An index found in neither list is ignored, so a second call for the same window does no
    // harm.
    if (!Remove(m_Views, m_nViews, index)) Remove(m_Buildings, m_nBuildings, index);
}

void COpenWindowList::CloseBuildingWindows(int32_t layer) {
    // The number of tries is fixed at the start, because RemoveWindow lowers m_nBuildings inside
    // the loop.
    for (int32_t n = m_nBuildings; n > 0; --n) {
        const int index = FindWindowOfType(10, layer);
        if (index < 0) continue;
        DestroyWindowAt(index);
        RemoveWindow(index);
    }
}

void COpenWindowList::CloseViewsOf(int32_t layer) {
    if (m_nViews == 0) return;
    // Taken before the first type is closed, so that type 7 gets as many tries as type 6 although
    // the list has shrunk by then.
    const int32_t records = m_nViews;
    for (int type : {6, 7})
        for (int32_t n = records; n > 0; --n) {
            const int index = FindWindowOfType(type, layer);
            if (index < 0) continue;
            DestroyWindowAt(index);
            RemoveWindow(index);
        }
}
