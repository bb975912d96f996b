// The world map of the nations: six map sections, each with a colour twin in which every
// country is painted in its region's key colour; the region under the pointer is highlighted
// and its nation's panel shown.
#pragma once

#include <cstdint>

struct RastPort;

/// One region of the world map (nation = region + 357 as a club number).
struct World_Region {
    int32_t key;          ///< 5-6-5 colour of the region in its map's twin
    int32_t map;          ///< map section 0-5
    int32_t inhabitants;  ///< in hundred thousands
    int32_t area;         ///< km²
};
constexpr int World_Region_Count = 62;
extern const World_Region World_Regions[World_Region_Count];

/// The shown map (-1 none), the last region drawn and the highlighted region (-1 none).
extern int32_t World_Map_Shown;
extern int32_t World_Map_Last_Region;
extern int32_t World_Map_Highlight;

/// Draws the region's map into the picture at (x, y) and shows the 440 x 300 table area;
/// a region of 0 or more is highlighted, a negative one keeps the last region's map.
void Draw_World_Map(RastPort* picture, int32_t x, int32_t y, int32_t region);
/// With the map at (x, y) on the screen: the region under the pointer, else the map number;
/// -1 without a map.
int32_t Check_World_Map(int32_t x, int32_t y);
void Free_World_Map();
