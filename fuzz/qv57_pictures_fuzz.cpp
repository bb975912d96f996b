// The football game's picture files: PCX, the ".all" archives (every depth, a part of one) and
// the ".img" data blocks.
// seeds: *.pcx *.all *.img
// runs: 2500
#include <cstddef>
#include <cstdint>

#include "platform/archives/all_archive.h"
#include "platform/archives/imag_cache.h"
#include "platform/system/memory.h"
#include "platform/display/pcx.h"
#include "platform/display/rastport.h"
#include "qv57_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::qv57Setup();
    fuzz::scratch().write("input.pcx", data, size);
    fuzz::scratch().write("input.all", data, size);
    fuzz::scratch().write("input.img", data, size);

    char message[256] = {};
    if (RastPort* rp = Load_PCX("C:\\input.pcx", message)) Free_RP(rp);
    uint8_t palette[768];
    for (int depth : {16, 15, 8})
        if (RastPort* rp = Load_All_Image("C:\\input.all", palette, depth)) Free_RP(rp);
    if (RastPort* rp = Load_All_Part("C:\\input.all", palette, 16, 3, 5, 40, 30)) Free_RP(rp);
    if (uint8_t* block = Load_Imag("input.img", 0)) M_Free(block);
    return 0;
}
