// Saved screens (see saved_screens.h): the pixel data of a 640 x 480 picture at the screen
// depth, row after row.
#include "platform/display/saved_screens.h"

#include "platform/display/blit.h"
#include "platform/system/files.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"

namespace {
constexpr int32_t kWidth = 640, kHeight = 480;
}

void Save_Screen(const char* name) {
    if (!ScreenRP || !name) return;
    RastPort* copy = Open_Lock_RP(kWidth, kHeight, Screen_Depth);
    if (!copy) return;
    Blit(ScreenRP, 0, 0, kWidth, kHeight, copy, 0, 0);
    if (File_Handle f = fi_fopen(Make_Path(name, 7), "wb+")) {
        const BitMap& bm = *copy->bitmap;
        const int32_t row = kWidth * Bytes_Per_Pixel(bm.BitPlanes);
        for (int32_t y = 0; y < kHeight; ++y) fi_fwrite(bm.plane + int64_t(y) * bm.row_bytes, 1, row, f);
        fi_fclose(f);
    }
    Free_RP(copy);
}

void Restore_Screen(const char* name) {
    if (!ScreenRP || !name) return;
    File_Handle f = fi_fopen(Make_Path(name, 7), "rb");
    if (!f) return;
    RastPort* copy = Open_Lock_RP(kWidth, kHeight, Screen_Depth);
    bool whole = copy != nullptr;
    if (copy) {
        const BitMap& bm = *copy->bitmap;
        const int32_t row = kWidth * Bytes_Per_Pixel(bm.BitPlanes);
        for (int32_t y = 0; y < kHeight && whole; ++y)
            whole = fi_fread(bm.plane + int64_t(y) * bm.row_bytes, 1, row, f) == row;
    }
    fi_fclose(f);
    // A short file would paint part of an old screen over the current one.
    if (whole) Blit(copy, 0, 0, kWidth, kHeight, ScreenRP, 0, 0);
    if (copy) Free_RP(copy);
}
