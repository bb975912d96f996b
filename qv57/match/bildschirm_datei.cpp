// The screenshot file and the release of the file picker's pictures.
#include "match/bildschirm_datei.h"

#include "platform/display/rastport.h"
#include "platform/kit/scroll_ball.h"
#include "platform/system/files.h"

// Writes a 640 x 480 picture to a Targa file and frees the pictures and the list view that the two
// globals here hold.
RastPort* Picker_Bilder[Picker_Slot_Anzahl] = {};
Scroll_View Picker_Liste;

int32_t Write_Tga(const uint16_t* pixels, const char* file_name) {
    if (!pixels || !file_name) return 0;
    File_Handle f = fi_fopen(file_name, "wb");
    if (!f) return 0;
    uint8_t head[18] = {0, 0, 2};
    // Width and height go in low byte first: 640 becomes 0x80, 0x02 and 480 becomes 0xE0, 0x01.
    head[12] = 640 & 0xFF, head[13] = 640 >> 8, head[14] = 480 & 0xFF, head[15] = 480 >> 8, head[16] = 24;
    bool ok = fi_fwrite(head, 1, 18, f) == 18;
    uint8_t row[640 * 3];
    // The zero descriptor byte puts the origin at the bottom left, so the last row goes first.
    for (int y = 479; ok && y >= 0; --y) {
        const uint16_t* p = pixels + y * 640;
        for (int x = 0; x < 640; ++x) {
            // Targa stores blue, green, red; white 0xFFFF gives 248, 252, 248.
            row[3 * x] = uint8_t((p[x] & 0x001F) << 3);
            row[3 * x + 1] = uint8_t((p[x] & 0x07E0) >> 3);
            row[3 * x + 2] = uint8_t((p[x] & 0xF800) >> 8);
        }
        ok = fi_fwrite(row, 1, int32_t(sizeof row), f) == int32_t(sizeof row);
    }
    // A short file on a full disk would pass for a screenshot; it goes.
    if (fi_fclose(f) != 0) ok = false;
    if (!ok) Delete_File(file_name);
    return ok ? 1 : 0;
}

void Picker_Pictures_Release() {
    for (int slot : {20, 23, 24, 21, 22})
        if (Picker_Bilder[slot]) Picker_Bilder[slot] = Free_RP(Picker_Bilder[slot]);
    Scroll_View_Free(&Picker_Liste);
}
