// The 3-D configuration page (see szenen_optionen.h).
#include "menus/szenen_optionen.h"

#include "match/szene3d.h"
#include "match/szene_wiedergabe.h"
#include "menus/einstellungen.h"
#include "menus/optionen.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tmp_files.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"

// Runs the page of thirteen option pictures over a scene preview. Szenen_Seite_Oeffnen sets up the
// scene, Szenen_Seite_Schritt is then called repeatedly to advance the preview, poll the pointer
// and apply a click, and Szenen_Seite_Verlassen tears it down. Szenen_Optionen holds 0 or 1 per
// option with one choice in a group; a change goes to the preview and the pictures are redrawn
// from it. In low-memory mode drawing goes straight to the screen.
int32_t Szenen_Optionen[13] = {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0};

const int16_t Szenen_Option_Flaechen[13][4] = {
    {175, 385, 43, 27}, {175, 415, 43, 27}, {175, 444, 42, 27}, {255, 385, 43, 27}, {255, 415, 43, 27},
    {255, 444, 42, 27}, {337, 385, 43, 27}, {337, 415, 43, 27}, {421, 385, 43, 27}, {425, 416, 33, 21},
    {430, 442, 22, 14}, {434, 463, 12, 8},  {473, 385, 43, 27},
};
int32_t Szenen_Option_Markiert = -1;

namespace {

constexpr int32_t kMarke = 0xFFE0;

// Loaded on first drawing and kept until the page is left.
RastPort* bilder[13] = {};
// Both background pictures were parked in their work files on opening (low-memory mode).
bool geparkt = false;

// The first and one past the last option of option n's group.
void gruppe(int32_t n, int32_t* von, int32_t* bis) {
    // Group g runs from grenzen[g] up to but not including grenzen[g + 1]: option 4 gives 3 to 6,
    // option 12 gives 8 to 13.
    static const int32_t grenzen[5] = {0, 3, 6, 8, 13};
    for (int g = 0; g < 4; ++g)
        if (n < grenzen[g + 1]) {
            *von = grenzen[g], *bis = grenzen[g + 1];
            return;
        }
    *von = *bis = 0;
}

bool gesperrt(int32_t n) {
    return Low_Memory_Mode && ((n >= 3 && n <= 6) || n == 12);
}

// Option n's picture on the target, darkened when it is not chosen.
void bild_zeichnen(RastPort* target, int32_t n) {
    if (!bilder[n]) bilder[n] = Load_Gfx(24 + n);
    const int16_t* f = Szenen_Option_Flaechen[n];
    // Works on a copy, so darkening does not touch the loaded picture and the option can be shown
    // bright again later.
    RastPort* teil = bilder[n] ? Open_Lock_RP(f[2], f[3], Screen_Depth) : nullptr;
    if (!teil || !target) {
        if (teil) Free_RP(teil);
        return;
    }
    Blit(bilder[n], 0, 0, f[2], f[3], teil, 0, 0);
    if (!Szenen_Optionen[n]) Darken_Area(teil, 0, 0, f[2], f[3], 40);
    Blit(teil, 0, 0, f[2], f[3], target, f[0], f[1]);
    Free_RP(teil);
}

void marke_entfernen() {
    // Nothing beneath the outline was saved; the option's picture is drawn again instead.
    if (Szenen_Option_Markiert >= 0 && ScreenRP) bild_zeichnen(ScreenRP, Szenen_Option_Markiert);
    Szenen_Option_Markiert = -1;
}

void neu_zeichnen() {
    Set_Pointer(UhrPointer);
    Szenen_Optionen_Zeichnen(Background2RP, BackgroundRP);
    Set_Pointer(StdPointer);
}

}  // namespace

void Szenen_Optionen_Vorgabe() {
    for (int32_t n = 0; n < 13; ++n) Szenen_Optionen[n] = n == 0 || n == 5 || n == 7 || n == 8;
}

void Szenen_Optionen_Zeichnen(RastPort* picture, RastPort*) {
    // In low-memory mode the off-screen pictures are parked in files, so the screen itself is the
    // target.
    RastPort* target = Low_Memory_Mode || !picture ? ScreenRP : picture;
    for (int32_t n = 0; n < 13; ++n) bild_zeichnen(target, n);
    if (target != ScreenRP && ScreenRP) {
        // Two copies cover the preview area down to y 385 and the strip with the option pictures
        // below it.
        Blit(target, 100, 60, 440, 325, ScreenRP, 100, 60);
        Blit(target, 175, 385, 355, 110, ScreenRP, 175, 385);
    }
    // The pictures were drawn over any outline.
    Szenen_Option_Markiert = -1;
}

void Szenen_Seite_Oeffnen() {
    // Remembered so that leaving the page restores exactly when opening has saved, whatever the
    // mode is by then.
    geparkt = Low_Memory_Mode != 0;
    if (geparkt) Save_Offscreens(2);
    Set_Pointer(UhrPointer);
    if (Low_Memory_Mode) {
        Szenen_Optionen_Vorgabe();
        // The pictures show the choices the page works with.
        Szenen_Optionen_Zeichnen(Background2RP, BackgroundRP);
    }
    // Comes after the low-memory defaults, so the scene is set up with the choices already in
    // place.
    RO_Init();
    Set_Pointer(StdPointer);
}

int32_t Szenen_Option_Waehlen() {
    if (!ScreenRP) return -1;
    const int32_t mx = Get_Mouse_X(), my = Get_Mouse_Y();
    int32_t unter = -1;
    for (int32_t n = 0; n < 13; ++n) {
        const int16_t* f = Szenen_Option_Flaechen[n];
        // Right and bottom edges do not belong to the area: option 0 covers x 175 to 217.
        if (mx >= f[0] && mx < f[0] + f[2] && my >= f[1] && my < f[1] + f[3]) {
            unter = n;
            break;
        }
    }
    if (unter < 0) {
        marke_entfernen();
        return -1;
    }
    if (unter != Szenen_Option_Markiert) {
        marke_entfernen();
        const int16_t* f = Szenen_Option_Flaechen[unter];
        Draw_Rect(ScreenRP, f[0], f[1], f[0] + f[2], f[1] + f[3], kMarke);
        Szenen_Option_Markiert = unter;
    }
    if (Get_Buttons() != 1) return -1;
    Wait_Release();
    marke_entfernen();
    // A locked option still gets its outline and uses up the click, but reports nothing.
    return gesperrt(unter) ? -1 : unter;
}

void Szenen_Option_Anwenden(int32_t n) {
    if (n < 0 || n >= 13) return;
    int32_t von = 0, bis = 0;
    gruppe(n, &von, &bis);
    // Read before the group is cleared; it decides below whether the preview has to be rebuilt.
    const int32_t vorher = Szenen_Optionen[n];
    for (int32_t i = von; i < bis; ++i) Szenen_Optionen[i] = 0;
    if (n <= 2) Scene_Resolution = uint8_t(n);
    // Options 8 to 11 become window sizes 1 to 4.
    if (n >= 8 && n <= 11) Set_Scene_Window(n - 7);
    // The group was just cleared, so this sets the option to 1. Clicking the current choice
    // therefore keeps it.
    Szenen_Optionen[n] ^= 1;
    if (!vorher) {
        if (n <= 2 || n >= 8) {
            Set_Scene_Resolution(Scene_Resolution);
        } else {
            Set_Pointer(UhrPointer);
            // Options 3 to 7 need the scene taken down and set up again; this happens after the
            // new choice is stored.
            RO_DeInit();
            RO_Init();
            Set_Pointer(StdPointer);
        }
    }
    neu_zeichnen();
}

void Szenen_Seite_Schritt() {
    if (Scene_Preview && Scene.set_up) Preview_Frame();
    const int32_t n = Szenen_Option_Waehlen();
    if (n >= 0) Szenen_Option_Anwenden(n);
}

void Szenen_Seite_Verlassen() {
    Set_Pointer(UhrPointer);
    RO_DeInit();
    for (RastPort*& rp : bilder)
        if (rp) rp = Free_RP(rp);
    Szenen_Option_Markiert = -1;
    if (geparkt) Load_Offscreens(2);
    geparkt = false;
    Set_Pointer(StdPointer);
}
