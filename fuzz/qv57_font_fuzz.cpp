// The football game's ".fnt" fonts, opened and used to measure and print a line.
// seeds: *.fnt
// runs: 2000
#include <cstddef>
#include <cstdint>

#include "platform/text/font.h"
#include "platform/display/rastport.h"
#include "qv57_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::qv57Setup();
    fuzz::scratch().write("input.fnt", data, size);
    static const bool buffers = Open_Text_Buffers() != 0;
    (void)buffers;
    for (int depth : {16, 8}) {
        Font* font = Open_Font("C:\\input.fnt", 0, depth);
        if (!font) continue;
        Text_Width(font, "Bayern \x81 Schalke 04");
        if (RastPort* rp = Open_Lock_RP(200, 40, depth)) {
            Print_Trace_Text(rp, font, "Tor! 1:0 \x84\x94", 2, 2, 1);
            Free_RP(rp);
        }
        Free_Font(font);
    }
    return 0;
}
