// Temporary-folder files (see tmp_files.h).
#include "platform/kit/tmp_files.h"

#include "platform/system/files.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"

namespace {

// 614,400 bytes at 15 or 16 bits per pixel.
int32_t picture_bytes(const RastPort* picture) {
    return picture->bitmap->row_bytes * picture->bitmap->height;
}

// The plane goes out raw, with no size or depth stored beside it, so fetch has to create the same
// layout again. The write comes before Free_RP because the bytes belong to the picture.
void park(RastPort*& picture, const char* name) {
    if (!picture) return;
    Save_Tmp(name, picture->bitmap->plane, picture_bytes(picture));
    picture = Free_RP(picture);
}

// An existing picture is left alone and the file not read. Screen_Depth must be the same as when
// the picture was parked, or the byte count no longer fits the file.
void fetch(RastPort*& picture, const char* name) {
    if (picture) return;
    picture = Open_Lock_RP(640, 480, Screen_Depth);
    if (!picture) Fatal_Exit("Nicht Genug Speicher!", 1);
    Load_Tmp(name, picture->bitmap->plane, picture_bytes(picture));
}

}  // namespace

void Save_Tmp(const char* name, const void* data, int32_t size) {
    if (!data || !name || size < 0) return;
    File_Handle f = fi_fopen(Make_Path(name, 7), "wb+");
    if (!f) return;
    fi_fwrite(data, 1, size, f);
    fi_fclose(f);
}

int Load_Tmp(const char* name, void* data, int32_t size) {
    if (!data || !name || size < 0) return 0;
    File_Handle f = fi_fopen(Make_Path(name, 7), "rb");
    if (!f) return 0;
    fi_fread(data, 1, size, f);
    fi_fclose(f);
    return 1;
}

void Save_Offscreens(int32_t mode) {
    if (mode != 1 && mode != 2) return;
    park(Background2RP, "offscr1.tmp");
    if (mode == 2) park(BackgroundRP, "offscr2.tmp");
}

// Pass the mode given to Save_Offscreens: after a save in mode 2, mode 1 would leave BackgroundRP
// out.
void Load_Offscreens(int32_t mode) {
    if (mode != 1 && mode != 2) return;
    fetch(Background2RP, "offscr1.tmp");
    if (mode == 2) fetch(BackgroundRP, "offscr2.tmp");
}
