// The strategy game's bitmap fonts (a sprite file of glyphs): read, measured, laid out between
// margins and drawn in each of the three fill modes.
// seeds: *font*.spr
// runs: 6000
#include <cstddef>
#include <cstdint>

#include "quellatro_setup.h"
#include "shell/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quellatroSetup();
    fuzz::scratch().write("input.spr", data, size);
    CText font("input.spr");
    const char* line = "Capone's \x01men\t$1,200 \x02\x03 \xe9\xff";
    font.GetStringWidth(line);
    int32_t end = 0;
    font.FindLineBreak("The mayor takes the envelope and the police look away", 120, 0, &end);
    host::Surface* back = g_pDisplayDevice ? g_pDisplayDevice->GetBackBuffer() : nullptr;
    if (back) {
        for (int32_t fill : {255, 0, 7}) font.DrawString(back, line, 630, 470, fill, fill == 255 ? 255 : 12, 2);
        font.DrawString(back, line, -5, -3, 0, 12, 0);
        font.SetSurface(back);
        font.SetMargins(600, 640);
        font.SetCursor(600, 460);
        font.WriteWrapped("Wards and streets change hands every week in this town", 0, 12);
    }
    font.SetMargins(10, 90);
    font.SetCursor(10, 0);
    font.MeasureWrapped("A word too wide for the margins: Prohibitionenforcementbureau");
    return 0;
}
