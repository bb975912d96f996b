// A stored goal scene ("torsch" folder of the save slot): read as the replay reads it, with the
// players' labels; and the scene folder's text index, searched.
// seeds: list.dat
// runs: 6500
#include <cstddef>
#include <cstdint>
#include <filesystem>

#include "league/slots.h"
#include "match/torszenen.h"
#include "platform/system/memory.h"
#include "qv57_world_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::qv57World();
    Aktueller_Slot = 0;
    static const bool folder =
        std::filesystem::create_directories(fuzz::scratch().dir() / "save" / "spiel0" / "torsch");
    (void)folder;
    fuzz::scratch().write("save/spiel0/torsch/5", data, size);
    fuzz::scratch().write("save/spiel0/torsch/list.dat", data, size);
    int32_t length = 0;
    if (uint8_t* scene = Torszene_Laden("torsch", 5, &length)) {
        Torszene_Namen(scene);
        M_Free(scene);
    }
    Torszenen_Anfrage request{};
    for (int32_t& f : request.feld) f = -1;
    Torszenen_Liste("torsch", 1, &request, 1);
    return 0;
}
