// The portraits: the players' sppic.bin (one 16-bit picture per player, read by number) and the
// managers' pictures ("m%02d.pcx"), each read and drawn scaled as the screens draw them.
// seeds: sppic.bin m*.pcx
// runs: 2200
#include <cstddef>
#include <cstdint>

#include "platform/archives/portraits.h"
#include "platform/display/rastport.h"
#include "qv57_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::qv57Setup();
    fuzz::scratch().write("sppic.bin", data, size);
    fuzz::scratch().write("m03.pcx", data, size);
    RastPort* picture = Open_Lock_RP(200, 200, 16);
    if (!picture) return 0;
    const int32_t n = size ? data[size - 1] * 13 : 0;
    Close_SpieKo_File();  // the file is opened again for each input
    Draw_SpieKo(-1, picture, 5, 5, 48, 52);
    Draw_SpieKo(n, picture, 150, 150, 80, 90);
    Draw_Manager_Bild(2, picture, 10, 60, 56, 52);
    Free_RP(picture);
    return 0;
}
