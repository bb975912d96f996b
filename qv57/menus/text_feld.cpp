// The one-line text field over the current screen: the turn screen's design name, the save
// slots' comment and the settings files' names.
#include <cstring>

#include "league/text_eingabe.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"

namespace {

constexpr int32_t kBreite = 155, kHoehe = 16;
constexpr int32_t kWork = 500;

}  // namespace

bool Text_Feld_Eingabe(int32_t x, int32_t y, char* text, int32_t length) {
    if (!text || !ScreenRP) return false;
    RastPort* screen = Open_Lock_RP(kBreite, kHoehe, Screen_Depth);
    RastPort* back = Background2RP ? Open_Lock_RP(kBreite, kHoehe, Screen_Depth) : nullptr;
    if (screen) Blit(ScreenRP, x, y, kBreite, kHoehe, screen, 0, 0);
    if (back) Blit(Background2RP, x, y, kBreite, kHoehe, back, 0, 0);
    Bar(ScreenRP, x, y, kBreite, kHoehe, int32_t(Colour_Table[26] & 0xFFFF));
    Draw_Rect(ScreenRP, x, y, x + kBreite, y + kHoehe, 0xFFFF);
    bool confirmed = false;
    // The entry works on a copy, so that a cancelled one leaves the text as it was.
    auto* work = static_cast<char*>(M_Alloc(kWork));
    if (work) {
        const int32_t limit = length < 0 ? 0 : (length > kWork - 1 ? kWork - 1 : length);
        std::strncpy(work, text, size_t(kWork - 1));
        work[kWork - 1] = 0;
        work[limit] = 0;
        if (Text_Eingabe(work, limit, x + 1, y + 2, kBreite, 13, 0xFFFF, 0xFFE0)) {
            std::memcpy(text, work, size_t(limit) + 1);
            confirmed = true;
        }
        M_Free(work);
    }
    if (screen) Blit(screen, 0, 0, kBreite, kHoehe, ScreenRP, x, y), Free_RP(screen);
    if (back) Blit(back, 0, 0, kBreite, kHoehe, Background2RP, x, y), Free_RP(back);
    return confirmed;
}
