// The crest files: wappen.img (56 x 56 crests at two depths), the crest icons (wapicons.all and
// the low-memory lomemwap.img), the large crest pictures and the hand pictures (hand.img), each
// read and drawn into a picture as the screens draw them.
// seeds: wappen.img wapicons.all lomemwap.img hand.img
// runs: 1500
#include <cstddef>
#include <cstdint>

#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/system/program_main.h"
#include "qv57_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::qv57Setup();
    for (const char* name : {"wappen.img", "wapicons.all", "lomemwap.img", "hand.img", "005t.all"})
        fuzz::scratch().write(name, data, size);
    RastPort* picture = Open_Lock_RP(320, 320, 16);
    if (!picture) return 0;
    const int32_t n = size ? data[size - 1] % 140 : 1;
    Draw_Wappen_Nr(n, picture, 10, 10);
    Draw_Wappen_Nr(n, picture, 300, 300);
    Draw_Hand(n % 6, picture, 200, 100);
    Draw_Wappen_Gross(5, picture, 0, 0);
    for (uint8_t low : {uint8_t(0), uint8_t(1)}) {
        Low_Memory_Mode = low;
        Load_Wappen_Icons();
        Draw_Wappen_Klein(n, picture, 100, 100);
        Free_Wappen_Icons();
    }
    Low_Memory_Mode = 0;
    Free_RP(picture);
    return 0;
}
