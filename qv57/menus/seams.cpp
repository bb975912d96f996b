// Stand-ins for the menus the turn screen opens and the services it calls, until their owners
// build them: each menu shows its page and returns on "Haupt@Menu", the right button, a
// request for another menu or the end of the turn time.
#include <cstring>

#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/ftasten.h"
#include "platform/system/clock_dial.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"

#define QV57_STANDIN __attribute__((weak))

namespace {

int32_t seite_zeigen(int32_t menu, Button* page) {
    // A request for one of the page's entries is taken.
    if (Menue_Anforderung >= 0 && Menue_Anforderung / 10 == menu) Menue_Anforderung = -1;
    if (BackgroundRP && Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    if (Background2RP) Draw_Buttons(Background2RP, page, 9);
    if (Background2RP && ScreenRP) Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    Set_Pointer(StdPointer);
    for (;;) {
        if (Zugzeit_Abgelaufen) return 0;
        if (Get_Buttons() == 2) {
            Wait_Release();
            return 0;
        }
        const int32_t id = Button_Select(Background2RP, page, 9);
        if (id == 8) return 0;
        if (Menue_Anforderung < 0 && Check_Quickbar() < 0) Check_FTasten(FTasten, menu, page);
        if (Menue_Anforderung >= 0) {
            if (Menue_Anforderung / 10 != menu || Menue_Anforderung == Anforderung_Hauptmenue) return 0;
            Menue_Anforderung = -1;
        }
    }
}

}  // namespace

QV57_STANDIN int32_t Verein_Menue(RastPort*, int32_t, Button* page) {
    return seite_zeigen(Menue_Verein, page);
}
QV57_STANDIN int32_t Saison_Menue(RastPort*, int32_t, Button* page) {
    return seite_zeigen(Menue_Saison, page);
}
QV57_STANDIN void Liga_Browser(int32_t, int32_t, int32_t) {}
