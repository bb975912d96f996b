// The list of the open city-view and building windows, which the city creates with itself
// and deletes at its end: at most ten of each, placed on free screen space by a cascade search,
// the oldest reused when the list is full or the screen has no room, never two for the same
// person or building. It listens to the windows it records, so that a window closed by its
// close box leaves the list.
#pragma once

#include <cstdint>

#include "map/map_object.h"

class CWindow;
class CMapTile;
class CPerson;
namespace host {
struct Rect;
}

class COpenWindowList : public CListener {
public:
    struct Record {
        CWindow* window = nullptr;
        int32_t index = -1;
        void* object = nullptr;  ///< the followed person or the building's entrance tile
    };

    COpenWindowList() = default;

    /// A city view following the person: 1 when a new window was made; 0 when his view is
    /// already open, the oldest view was given to him, or nothing could be done.
    int32_t OpenViewFor(CPerson* person);
    /// The building window of the tile's building (keyed by its entrance tile), showing it with
    /// the opener's x and y; 1 when a new window was made, else 0.
    int32_t OpenBuildingWindow(CMapTile* tile, int32_t x, int32_t y);
    /// A free place on the screen for a window whose inner part is width x height (its outer
    /// rectangle in `place`); 0 when there is none.
    int32_t FindPlace(int32_t width, int32_t height, host::Rect* place) const;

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
