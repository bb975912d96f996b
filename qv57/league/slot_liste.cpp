// The slot list of the load and save dialog: five rows of 60 pixels under a title band, each
// with the saving manager's picture, four text lines and the crests of the managers' clubs.
#include <cstdio>
#include <cstring>

#include "league/slots.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Shows the saved games five rows at a time out of a cache of twenty, so that scrolling reads the
// disk only when the view leaves the cached range. Opening and redrawing remember the screen and
// panel they are given; scrolling and row picking draw through those pointers, so one of the two
// has to come first, and releasing the list comes last. Writing a slot clears Cache_Gueltig, which
// makes the next redraw read the descriptions again.
uint8_t Cache_Gueltig = 0;

namespace {

constexpr int kSlots = 20, kX = 100, kY = 60, kW = 440, kH = 340;

struct Zeile {
    int32_t bild = -1;
    char texte[4][96] = {};
    int32_t wappen[4] = {-4000, -4000, -4000, -4000};
    bool frei = true;
};
Zeile cache[kSlots];
int32_t cache_erster = -1;
RastPort* list_screen = nullptr;
RastPort* list_panel = nullptr;
int32_t lit_row = -1;

void read_slot(int32_t n, Zeile& z) {
    // The reset comes first because Slot_Info_Lesen leaves its outputs untouched when the file is
    // missing or too short.
    z = Zeile{};
    char path[300];
    char texts[Slot_Text_Groesse];
    z.frei = !Slot_Info_Lesen(Slot_Pfad(path, n, "grafinfo.sav"), &z.bild, texts, z.wappen);
    Slot_Zeilen(n, z.texte);
}

// The result may refer to scratch, so it is valid only as long as the caller's scratch is.
const Zeile& row_data(int32_t n, Zeile& scratch) {
    const int32_t i = n - cache_erster;
    if (Cache_Gueltig && i >= 0 && i < kSlots) return cache[i];
    read_slot(n, scratch);
    return scratch;
}

void draw_row(RastPort* panel, int r) {
    const int32_t y = 20 + 60 * r;
    Bar(panel, 0, y, 60, 56, int32_t(Colour_Table[25]));
    Bar(panel, 62, y, 150, 12, int32_t(Colour_Table[26]));
    Bar(panel, 62, y + 14, 150, 12, int32_t(Colour_Table[25]));
    Bar(panel, 62, y + 28, 150, 12, int32_t(Colour_Table[25]));
    Bar(panel, 62, y + 42, 150, 14, int32_t(Colour_Table[25]));
    Bar(panel, 214, y, 226, 56, int32_t(Colour_Table[25]));
    Zeile scratch;
    const Zeile& z = row_data(Erster_Slot_Sichtbar + r, scratch);
    if (!z.frei && z.bild >= 0) Draw_Manager_Bild(z.bild, panel, 2, y + 2, 56, 52);
    if (Helv09) Set_Font(panel, Helv09, 17, 1);
    for (int k = 0; k < 4; ++k)
        if (z.texte[k][0]) Print_Layout(panel, z.texte[k], 64, y + 2 + 14 * k + (r == 4 ? 2 : 0), 0, nullptr);
    if (z.frei) return;
    // The managers' clubs: a crest, or with bit 24 the national team's flag (club 357 + flag).
    for (int k = 0; k < 4; ++k) {
        const int32_t w = z.wappen[k];
        // This test must come before the one for bit 24, which is also set in small negative
        // numbers such as the -4000 of an empty place.
        if (w < 0) continue;
        if (w & 0x1000000)
            Draw_Wappen(357 + (w & 0xFFFFFF), panel, 216 + 56 * k, y);
        else
            Draw_Wappen_Nr(w, panel, 216 + 56 * k, y);
    }
}

// The opening shows its own title, with a blank before the question mark.
void draw_panel(RastPort* panel, bool opening) {
    Bar(panel, 0, 0, kW, 16, int32_t(Colour_Table[27]));
    Bar(panel, 0, kH - 16, kW, 16, int32_t(Colour_Table[27]));
    if (Helv13) Set_Font(panel, Helv13, 17, 1);
    Print_Layout(panel, opening ? "@TZ0220Laden oder Speichern ?" : "@TZ0220Laden oder Speichern?", 0, 1, 2081,
                 nullptr);
    for (int r = 0; r < 5; ++r) draw_row(panel, r);
}

// Blends the panel in over the screen in five frames; a left click shows it whole at once.
void fade_in(RastPort* screen, RastPort* panel) {
    RastPort* work = Open_Lock_RP(kW, kH, panel->bitmap->BitPlanes);
    RastPort* under = Open_Lock_RP(kW, kH, panel->bitmap->BitPlanes);
    if (work && under && !Param_486) {
        Blit(screen, kX, kY, kW, kH, under, 0, 0);
        for (int32_t level = 0; level <= 16; level += 4) {
            // Raising the level to 16 makes this frame the last one.
            if (Get_Buttons() == 1) level = 16;
            // Each frame starts from the untouched background, since the blend writes into work
            // and would otherwise build on the frame before.
            Blit(under, 0, 0, kW, kH, work, 0, 0);
            Blende(work, panel, work, 0, 0, 0, level);
            Blit(work, 0, 0, kW, kH, screen, kX, kY);
            Wait_Vbl(1);
        }
    }
    if (work) Free_RP(work);
    if (under) Free_RP(under);
    // Also the only drawing step when Param_486 or a missing buffer rules out the fade.
    Blit(panel, 0, 0, kW, kH, screen, kX, kY);
}

}  // namespace

void Slot_Bilder_Laden() {
    cache_erster = Erster_Slot_Sichtbar;
    for (int i = 0; i < kSlots; ++i) read_slot(cache_erster + i, cache[i]);
    Cache_Gueltig = 1;
}

void Slot_Liste_Oeffnen(RastPort* screen, RastPort* panel) {
    list_screen = screen;
    list_panel = panel;
    lit_row = -1;
    Slot_Bilder_Laden();
    if (!panel) return;
    draw_panel(panel, true);
    if (screen) fade_in(screen, panel);
    // Waits until the button is up, so that the click that opened the list or cut the fade short
    // doesn't pick a row as well.
    Wait_Release();
}

void Slot_Liste_Zeichnen(RastPort* screen, RastPort* panel) {
    list_screen = screen;
    list_panel = panel;
    lit_row = -1;
    if (!Cache_Gueltig) Slot_Bilder_Laden();
    if (!panel) return;
    draw_panel(panel, false);
    if (screen) Blit(panel, 0, 0, kW, kH, screen, kX, kY);
}

void Get_Tabelle_SaveLoad(int32_t position) {
    if (position < 0 || position == Erster_Slot_Sichtbar) return;
    Erster_Slot_Sichtbar = position;
    // All five visible rows must lie in the cache: with a cache from slot 0, position 15 still
    // fits and 16 loads again.
    if (position < cache_erster || position + 5 > cache_erster + kSlots) Slot_Bilder_Laden();
    if (!list_panel) return;
    for (int r = 0; r < 5; ++r) draw_row(list_panel, r);
    if (list_screen) Blit(list_panel, 0, 20, kW, 300, list_screen, kX, kY + 20);
}

// Returns the visible row 0 to 4 under a left click, not the slot number, and -1 otherwise. The
// highlight is redrawn only when the mouse changes rows.
int32_t Spielstand_Zeile_Waehlen(RastPort* backup) {
    int32_t over = -1;
    for (int r = 0; r < 5; ++r)
        if (Mouse_In_Rect(kX, kY + 20 + 60 * r, kW, 58)) over = r;
    if (over != lit_row && list_screen) {
        // The backup is read at screen coordinates, so it has to be laid out like the whole
        // screen, not like the panel.
        if (lit_row >= 0 && backup) Blit(backup, kX, kY + 20 + 60 * lit_row, kW, 58, list_screen, kX, kY + 20 + 60 * lit_row);
        if (over >= 0 && list_panel) {
            Swap_Color(list_screen, kX, kY + 20 + 60 * over, kW, 56, int32_t(Colour_Table[25]), int32_t(Colour_Table[26]));
        }
        lit_row = over;
    }
    return over >= 0 && Get_Buttons() == 1 ? over : -1;
}

// Only forgets the screen and panel; freeing them is left to the caller. The next opening starts
// at slot 0 again.
void Spielstand_Liste_Freigeben() {
    Cache_Gueltig = 0;
    Erster_Slot_Sichtbar = 0;
    cache_erster = -1;
    list_screen = list_panel = nullptr;
    lit_row = -1;
}
