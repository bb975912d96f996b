// The slot list's description file grafinfo.sav: its three pieces and the four text lines
// the list prints.
// seeds: grafinfo.sav
// runs: 14000
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "league/slots.h"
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
    char lines[4][96];
    Slot_Zeilen(0, lines);
    size_t sum = 0;
    for (const auto& line : lines) sum += std::strlen(line);
    (void)sum;
    return 0;
}
