// The turn screen's own files in the save slot and the work folder: a design (the window
// table), the window mask, the calendar's cell coordinates and a manager's function keys; each
// read, then used as the screens use it (windows kept on the screen, keys' rectangles).
// seeds: *.hpt hmmask.dat koord.tmp ftast*.dat
// runs: 3700
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "league/slots.h"
#include "menus/fenster.h"
#include "menus/kalender.h"
#include "platform/kit/ftasten.h"
#include "qv57_world_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& world = fuzz::qv57World();
    Aktueller_Slot = 0;
    fuzz::scratch().write("save/spiel0/test.hpt", data, size);
    fuzz::scratch().write("daten/hmmask.dat", data, size);
    fuzz::scratch().write("tmp/koord.tmp", data, size);
    fuzz::scratch().write("save/spiel0/ftast1.dat", data, size);

    Fenster_Grundlayout();
    Design_Laden(world.dos(6, "spiel0\\test.hpt").c_str());
    std::vector<uint8_t> mask(Masken_Bytes, 0);
    Maske_Laden(mask.data());
    Fenster_Maske = mask.data();
    for (int32_t n = 0; n < 20; ++n) {
        Fenster_Eintrag e = Fenster_Lesen(n);
        Fenster_Begrenzen(&e.x, &e.y, e.w < 0 ? 100 : e.w, e.h < 0 ? 14 : e.h);
    }
    Fenster_Maske = nullptr;
    if (Kalender_Zelle* cells = Koord_Laden()) std::free(cells);
    FTaste keys[FTasten_Count];
    Init_FTasten(keys);
    Load_FTasten(1, keys);
    return 0;
}
