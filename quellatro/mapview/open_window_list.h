// The list of the open city-view and building windows, which the city creates with itself
// and deletes at its end. The windows come with the map views.
#pragma once

#include <cstdint>

class COpenWindowList {
public:
    int32_t m_Count = 0;
};
