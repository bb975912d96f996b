// The open-window list's bookkeeping.
#include "mapview/open_window_list.h"

#include <cstdint>

#include "ui/window_manager.h"

namespace {

// Removes the first record of the index; true when one was there.
bool Remove(COpenWindowList::Record* records, int32_t& count, int32_t index) {
    for (int32_t i = 0; i < count; ++i) {
        if (records[i].index != index) continue;
        for (int32_t j = i; j + 1 < count; ++j) records[j] = records[j + 1];
        records[--count] = COpenWindowList::Record{};
        return true;
    }
    return false;
}

}  // namespace

int32_t COpenWindowList::Notify(int32_t event, void* object, int32_t) {
    if (event == 1) RemoveWindow(static_cast<int32_t>(reinterpret_cast<intptr_t>(object)));
    return 1;
}

void COpenWindowList::RemoveWindow(int32_t index) {
    if (!Remove(m_Views, m_nViews, index)) Remove(m_Buildings, m_nBuildings, index);
}

void COpenWindowList::CloseBuildingWindows(int32_t layer) {
    for (int32_t n = m_nBuildings; n > 0; --n) {
        const int index = FindWindowOfType(10, layer);
        if (index < 0) continue;
        DestroyWindowAt(index);
        RemoveWindow(index);
    }
}

void COpenWindowList::CloseViewsOf(int32_t layer) {
    if (m_nViews == 0) return;
    const int32_t records = m_nViews;
    for (int type : {6, 7})
        for (int32_t n = records; n > 0; --n) {
            const int index = FindWindowOfType(type, layer);
            if (index < 0) continue;
            DestroyWindowAt(index);
            RemoveWindow(index);
        }
}
