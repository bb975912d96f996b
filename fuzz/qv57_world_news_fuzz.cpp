// A news item's text file in the save slot ("news%d.nws"), read and split into its parts as
// the news screen shows them.
// seeds: news*.nws
// runs: 12000
#include <cstddef>
#include <cstdint>

#include "league/news.h"
#include "league/slots.h"
#include "platform/system/memory.h"
#include "qv57_world_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::qv57World();
    Aktueller_Slot = 0;
    fuzz::scratch().write("save/spiel0/news7.nws", data, size);
    uint8_t kind = 0;
    int32_t length = 0, value = 0;
    if (char* text = News_Datei_Lesen(7, &kind, &length, &value)) {
        char* rest = text;
        for (int i = 0; i < 8; ++i) {
            char* part = nullptr;
            News_Teil_Holen(&rest, &part);
        }
        Mem_Free(text, 0);
    }
    return 0;
}
