// gfx.bin: a table of 4000 file offsets (entry n is picture n; after the last picture its entry
// is the file's length; the rest are 0), then the pictures: W, H and W x H 5-6-5 pixels.
#include "platform/display/gfxbin.h"

#include <cstring>

#include "platform/archives/all_archive.h"
#include "platform/archives/arch_bytes.h"
#include "platform/display/kernels.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"

namespace {

// Reads numbered pictures out of one archive file and builds that file from a list of sources.
// Loading goes through seek_picture, which opens the archive on first use, checks the table entry
// and size, and leaves the file at the first pixel for read_pixels. The handle, length and table
// are shared by the loaders, so the file position matters between those two steps. Building closes
// the archive first, and the next load opens the new file and reads its table.
File_Handle gfx_file = nullptr;
int32_t gfx_size = 0;
uint32_t gfx_table[Gfx_Table_Entries];

// The widest picture is the station logo's strip of 63 frames of 80 pixels.
constexpr int32_t kMaxSide = 8192;

// Seeks to picture n and reads its size; false for a number that names no picture.
bool seek_picture(int32_t n, int32_t* w, int32_t* h) {
    Open_Gfx();
    if (!gfx_file || n < 0 || n >= Gfx_Table_Entries) return false;
    uint32_t offset = gfx_table[n];
    // Unused entries are 0 and fall below the table's 16000 bytes. The closing entry equals the
    // file length, which leaves 0 bytes for a head and is refused too.
    if (offset < uint32_t(Gfx_Table_Bytes) || offset > uint32_t(gfx_size) || gfx_size - int32_t(offset) < 8)
        return false;
    File_Seek(gfx_file, int32_t(offset), 0);
    uint8_t head[8];
    if (fi_fread(head, 1, 8, gfx_file) != 8) return false;
    *w = int32_t(Get_LE32(head));
    *h = int32_t(Get_LE32(head + 4));
    // An empty record, written as 0 x 0, ends here. The upper limit also keeps w * h * 2 at
    // 134217728 or less, within int32_t for read_pixels.
    if (*w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide) return false;
    return int64_t(*w) * *h * 2 <= int64_t(gfx_size) - offset - 8;
}

void read_pixels(RastPort* rp, int32_t w, int32_t h) {
    BitMap& bm = *rp->bitmap;
    fi_fread(bm.plane, 1, w * h * 2, gfx_file);
    // Converted in place, then relabelled so that the picture's depth matches its pixels.
    if (Screen_Depth == 15) {
        auto* px = reinterpret_cast<uint16_t*>(bm.plane);
        Line_565_To_555(px, px, w * h);
        bm.BitPlanes = 15;
    }
}

}  // namespace

void Open_Gfx() {
    if (gfx_file) return;
    std::memset(gfx_table, 0, sizeof gfx_table);
    gfx_file = fi_fopen(Make_Path("gfx.bin", 2), "rb");
    if (!gfx_file) return;
    int32_t here = File_Seek(gfx_file, 0, 2);
    // Counts on File_Seek returning the position it left: here is then 0, and going back to it
    // yields the file's length with the table next to read.
    gfx_size = File_Seek(gfx_file, here, 0);
    uint8_t raw[Gfx_Table_Bytes];
    if (fi_fread(raw, 1, Gfx_Table_Bytes, gfx_file) != Gfx_Table_Bytes) {
        // Closing resets the handle, so a file too short for its table counts as not open and the
        // next load tries again.
        Close_Gfx();
        return;
    }
    for (int i = 0; i < Gfx_Table_Entries; ++i) gfx_table[i] = Get_LE32(raw + 4 * i);
}

bool Gfx_Offen() {
    return gfx_file != nullptr;
}

void Close_Gfx() {
    if (gfx_file) fi_fclose(gfx_file);
    gfx_file = nullptr;
    gfx_size = 0;
}

RastPort* Load_Gfx(int32_t n) {
    int32_t w, h;
    if (!seek_picture(n, &w, &h)) return nullptr;
    RastPort* rp = Open_Lock_RP(w, h, 16);
    if (!rp) return nullptr;
    read_pixels(rp, w, h);
    return rp;
}

void Load_Gfx_Into(RastPort* picture, int32_t n) {
    if (!picture) return;
    int32_t w, h;
    if (!seek_picture(n, &w, &h)) return;
    const BitMap& bm = *picture->bitmap;
    if (bm.width != w || bm.height != h || Bytes_Per_Pixel(bm.BitPlanes) != 2) return;
    read_pixels(picture, w, h);
}

int32_t Write_Gfx_Picture(RastPort* picture, File_Handle file) {
    uint8_t head[8] = {0};
    // A picture that could not be loaded still takes its number, as an empty record, so that
    // the numbers after it stay where the game expects them.
    if (!picture) {
        File_Write(file, head, 8);
        return 8;
    }
    const BitMap& bm = *picture->bitmap;
    Put_LE32(head, uint32_t(bm.width));
    Put_LE32(head + 4, uint32_t(bm.height));
    File_Write(file, head, 8);
    File_Write(file, bm.plane, bm.width * bm.height * 2);
    return bm.width * bm.height * 2 + 8;
}

void Build_Gfx() {
    Close_Gfx();
    char path[256];
    std::strncpy(path, Make_Path("gfx.bin", 2), sizeof path - 1);
    path[sizeof path - 1] = 0;
    File_Handle out = File_Open(path, 1);
    if (!out) return;
    static uint8_t table[Gfx_Table_Bytes];
    std::memset(table, 0, sizeof table);
    // Reserves the table's space with zeros, since the offsets are known only once the pictures
    // are written.
    File_Write(out, table, Gfx_Table_Bytes);
    uint32_t offset = Gfx_Table_Bytes;
    Put_LE32(table, offset);
    RastPort* background = nullptr;
    const auto& list = Gfx_Build_List();
    // Picture n also fills entry n + 1 with its end, so the last table entry must stay free for
    // that.
    for (size_t n = 0; n < list.size() && n + 1 < size_t(Gfx_Table_Entries); ++n) {
        const Gfx_Build_Entry& e = list[n];
        char source[256];
        std::strncpy(source, Make_Path(e.name.c_str(), 2), sizeof source - 1);
        source[sizeof source - 1] = 0;
        RastPort* rp = nullptr;
        switch (e.take) {
            case Gfx_Whole: rp = Load_All_Image(source, All_Palette, 16); break;
            case Gfx_Part: rp = Load_All_Part(source, All_Palette, 16, e.x, e.y, e.w, e.h); break;
            case Gfx_Part_Screen: rp = Load_All_Part(source, All_Palette, Screen_Depth, e.x, e.y, e.w, e.h); break;
            case Gfx_Into:
                if (!background) background = Open_Lock_RP(640, 480, 16);
                Load_All_Into(background, source);
                break;
        }
        offset += uint32_t(Write_Gfx_Picture(e.take == Gfx_Into ? background : rp, out));
        // If picture 0 is 640 x 480, its record takes 614408 bytes and entry 1 becomes 16000 +
        // 614408 = 630408.
        Put_LE32(table + 4 * (n + 1), offset);
        if (rp) Free_RP(rp);
    }
    if (background) Free_RP(background);
    File_Close(out);
    out = File_Open(path, 0);
    // Without this second pass the file keeps its zero table, and seek_picture refuses every
    // number.
    if (!out) return;
    File_Write(out, table, Gfx_Table_Bytes);
    File_Close(out);
}
