// The list of the open city-view and building windows, which the city creates with itself
// and deletes at its end. It listens to the windows it records, so that a window closed by its
// close box leaves the list. The openers come with the map views.
#pragma once

#include <cstdint>

#include "map/map_object.h"

class CWindow;

class COpenWindowList : public CListener {
public:
    struct Record {
        CWindow* window = nullptr;
        int32_t index = -1;
        void* object = nullptr;  ///< the viewed object or the building
    };

    /// Event 1 (a window closed, its table index as the object) removes the index; 1.
    int32_t Notify(int32_t event, void* object, int32_t value) override;
    /// Removes the first record of the table index: from the views, else from the buildings.
    void RemoveWindow(int32_t index);
    /// Destroys the building windows (type 10) of the layer, one a record.
    void CloseBuildingWindows(int32_t layer);
    /// Destroys the city views (type 6) of the layer, one a record, then as many type 7.
    void CloseViewsOf(int32_t layer);

    Record m_Views[10];
    Record m_Buildings[10];
    int32_t m_nViews = 0;
    int32_t m_nBuildings = 0;
};
