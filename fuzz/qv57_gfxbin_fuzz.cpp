// gfx.bin, the picture collection: its offset table and the pictures the input's last bytes
// name, read whole and into a picture of their size.
// seeds: gfx.bin
// runs: 19000
#include <cstddef>
#include <cstdint>

#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "qv57_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::qv57Setup();
    Close_Gfx();
    fuzz::scratch().write("gfx.bin", data, size);
    for (int32_t k = 1; k <= 4; ++k) {
        const int32_t n =
            size >= size_t(2 * k) ? int32_t(data[size - 2 * k] | data[size - 2 * k + 1] << 8) % 4000 : k;
        if (RastPort* rp = Load_Gfx(n)) {
            Load_Gfx_Into(rp, n);
            Free_RP(rp);
        }
    }
    Close_Gfx();
    return 0;
}
