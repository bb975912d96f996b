// Stand-ins for the desk until it is built: the foreground shows the menu bar, the crest, the
// club header and a plain plate for each shown element; the icon row switches them.
#include "match/desk.h"

#include "menus/fenster.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/shapes.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"

// Draws the turn screen in two layers: the desk is composed off screen into Background2RP, while
// the icon row and the parting picture go straight to ScreenRP. Each function is a weak symbol, so
// an ordinary definition of the same name takes its place at link time. The icon row's drawing and
// its click test share one geometry and must change together.
#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN void Desk_Zeichnen() {
    if (!BackgroundRP || !Background2RP) return;
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    Draw_Buttons(Background2RP, Hauptmenue_Buttons, 9);
    // One pass per level lets higher levels cover lower ones; within a level the higher n lies on
    // top.
    for (int32_t level = 0; level < Fenster_Anzahl; ++level)
        for (int32_t n = 0; n < Fenster_Anzahl; ++n) {
            const Fenster_Eintrag e = Fenster_Lesen(n);
            if (!e.shown || e.level != level || e.w <= 0 || e.h <= 0) continue;
            Bar(Background2RP, e.x, e.y, e.w, e.h, 0x0821);
            Bar(Background2RP, e.x + 2, e.y + 2, e.w - 4, e.h - 4, 0x4A69 + 0x0841 * (n % 4));
        }
    Verein_Kopfzeile();
}

QV57_STANDIN int32_t Desk_Ziehen() {
    return -1;
}

QV57_STANDIN int32_t Desk_Schieber() {
    return -1;
}

QV57_STANDIN void Desk_Icons_Zeigen() {
    if (!ScreenRP) return;
    for (int32_t i = 0; i < 16; ++i) {
        RastPort* icon = Load_Gfx(929 + i);
        if (!icon) continue;
        Blit(icon, 0, 0, 36, 36, ScreenRP, 32 + 36 * i, 428);
        Free_RP(icon);
        const int32_t n = Leisten_Fenster(i);
        // A negative n means the icon has no element, so it stays bright.
        if (n >= 0 && !Fenster_Lesen(n).shown) Darken_Area(ScreenRP, 32 + 36 * i, 428, 36, 36, 30);
    }
}

QV57_STANDIN int32_t Desk_Icon_Waehlen() {
    for (;;) {
        const int32_t b = Get_Buttons();
        if (b == 2) {
            Wait_Release();
            return -1;
        }
        if (b == 1) {
            int32_t icon = -1;
            // Tested before the release, so the position of the press counts. Icon 3 starts at x
            // 140. A left click beside the row also gives -1.
            for (int32_t i = 0; i < 16 && icon < 0; ++i)
                if (Mouse_In_Rect(32 + 36 * i, 428, 36, 36)) icon = i;
            Wait_Release();
            return icon;
        }
    }
}

QV57_STANDIN void Desk_Hintergrund() {
    RastPort* picture = Load_Gfx(437);
    if (!picture || !ScreenRP) return;
    Blit(picture, 0, 0, 640, 480, ScreenRP, 0, 0);
    Free_RP(picture);
}

