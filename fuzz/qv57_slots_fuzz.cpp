// The slot list's description file grafinfo.sav: its three pieces, the row's pictures and the
// four text lines the list prints.
// seeds: grafinfo.sav
// runs: 14000
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "league/slots.h"
#include "platform/archives/portraits.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "qv57_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::qv57Setup();
    static const bool folder = std::filesystem::create_directories(fuzz::scratch().dir() / "spiel0");
    (void)folder;
    fuzz::scratch().write("spiel0/grafinfo.sav", data, size);
    int32_t picture = 0, crests[4] = {};
    char texts[Slot_Text_Groesse];
    char path[300];
    Slot_Info_Lesen(Slot_Pfad(path, 0, "grafinfo.sav"), &picture, texts, crests);
    // The row of the slot list: the manager's picture and the crests or flags.
    if (RastPort* row = Open_Lock_RP(440, 60, 16)) {
        if (picture >= 0) Draw_Manager_Bild(picture, row, 2, 2, 56, 52);
        for (int k = 0; k < 4; ++k) {
            if (crests[k] < 0) continue;
            if (crests[k] & 0x1000000) Draw_Wappen(357 + (crests[k] & 0xFFFFFF), row, 216 + 56 * k, 0);
            else Draw_Wappen_Nr(crests[k], row, 216 + 56 * k, 0);
        }
        Free_RP(row);
    }
    char lines[4][96];
    Slot_Zeilen(0, lines);
    size_t sum = 0;
    for (const auto& line : lines) sum += std::strlen(line);
    (void)sum;
    return 0;
}
