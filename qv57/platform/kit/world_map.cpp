// The world map (see world_map.h).
#include "platform/kit/world_map.h"

#include <algorithm>

#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/kit_pixels.h"
#include "platform/game_calls.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"

// Draws one map section, brightens a region in it and finds the region under the mouse by reading
// the same pixel in the section's twin. Draw_World_Map has to come first, since it loads the
// picture pair that Check_World_Map reads. The pair stays loaded until another section is wanted
// or Free_World_Map is called, and World_Map_Shown tells which section it holds.
int32_t World_Map_Shown = -1;
int32_t World_Map_Last_Region = -1;
int32_t World_Map_Highlight = -1;

namespace {

RastPort* map_rp = nullptr;
RastPort* twin_rp = nullptr;

bool load_map(int32_t m) {
    if (m == World_Map_Shown && map_rp && twin_rp) return true;
    Free_World_Map();
    map_rp = Load_Gfx(802 + m);
    twin_rp = Load_Gfx(808 + m);
    // One pixel index serves both pictures, so a pair of unequal size is refused as a whole.
    if (!map_rp || !twin_rp || map_rp->bitmap->width != twin_rp->bitmap->width ||
        map_rp->bitmap->height != twin_rp->bitmap->height) {
        Free_World_Map();
        return false;
    }
    World_Map_Shown = m;
    return true;
}

// Whether the twin's pixel is the region's key (the twin is 5-5-5 on a 15-bit screen, so the
// key is compared at that depth).
bool is_key(int32_t x, int32_t y, int32_t key) {
    const uint16_t p = kit::px16(twin_rp)[int64_t{y} * twin_rp->bitmap->width + x];
    if (twin_rp->bitmap->BitPlanes == 16) return p == key;
    // Shifting right drops the lowest green bit and moves red and green into their 5-5-5 places,
    // while blue stays: key 0xF800 becomes 0x7C00.
    return p == (((key >> 1) & 0x7FE0) | (key & 0x1F));
}

// Brightens the region's pixels to 220 % per channel, saturating.
void highlight(RastPort* area, int32_t region) {
    const bool is565 = area->bitmap->BitPlanes == 16;
    const int32_t w = area->bitmap->width, h = area->bitmap->height;
    uint16_t* p = kit::px16(area);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            if (!is_key(x, y, World_Regions[region].key)) continue;
            kit::Channels ch = kit::split(p[y * w + x], is565);
            // A channel of 10 becomes 22; one of 20 would become 44 and is cut to the channel's
            // maximum.
            for (int i = 0; i < 3; ++i) ch.c[i] = std::min(ch.c[i] * 220 / 100, kit::channel_max(i, is565));
            p[y * w + x] = kit::join(ch, is565);
        }
}

}  // namespace

void Draw_World_Map(RastPort* picture, int32_t x, int32_t y, int32_t region) {
    if (!picture) return;
    if (region < 0 && World_Map_Shown >= 0) region = World_Map_Last_Region;
    // Taken after the last region was put in, so a negative call with a map loaded brightens that
    // region again. It stays negative only when no map is loaded, and the map is then drawn plain.
    const int32_t shown = region;
    if (region < 0) region = 0;  // a plain map without a region shows the first region's map
    if (region >= World_Region_Count || !load_map(World_Regions[region].map)) return;
    World_Map_Last_Region = region;
    const int32_t w = map_rp->bitmap->width, h = map_rp->bitmap->height;
    // The brightening works on a copy, which keeps map_rp plain for later draws and for wiping the
    // highlight.
    kit::Work_Picture area(w, h, map_rp->bitmap->BitPlanes);
    RastPort* drawn = map_rp;
    if (shown >= 0 && area) {
        Blit(map_rp, 0, 0, w, h, area.get(), 0, 0);
        highlight(area.get(), shown);
        drawn = area.get();
    }
    Blit(drawn, 0, 0, w, h, picture, x, y);
    if (ScreenRP && picture != ScreenRP) Blit(picture, 0, 0, 440, 300, ScreenRP, 100, 60);
}

int32_t Check_World_Map(int32_t x, int32_t y) {
    if (World_Map_Shown < 0 || !map_rp || !twin_rp) return -1;
    const int32_t w = map_rp->bitmap->width, h = map_rp->bitmap->height;
    if (!Mouse_In_Rect(x, y, w, h)) return World_Map_Shown;
    const int32_t px = Get_Mouse_X() - x, py = Get_Mouse_Y() - y;
    for (int32_t r = 0; r < World_Region_Count; ++r) {
        // Keys are compared only within the shown section, so a key may occur again in another
        // one.
        if (World_Regions[r].map != World_Map_Shown || !is_key(px, py, World_Regions[r].key)) continue;
        // The panel is drawn only when the region changes, not on every poll.
        if (r != World_Map_Highlight) Land_Info_Zeigen(Background2RP, r + 357);
        World_Map_Highlight = r;
        return r;
    }
    if (World_Map_Highlight >= 0) {
        World_Map_Highlight = -1;
        if (ScreenRP) Blit(map_rp, 0, 0, w, h, ScreenRP, x, y);
    }
    return World_Map_Shown;
}

void Free_World_Map() {
    if (map_rp) map_rp = Free_RP(map_rp);
    if (twin_rp) twin_rp = Free_RP(twin_rp);
    World_Map_Shown = -1;
}
