// Crests, flags and hand pictures (see crests.h).
#include "platform/kit/crests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/archives/all_archive.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/pcx.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/kit_pixels.h"
#include "platform/kit/tmp_files.h"
#include "platform/game_calls.h"
#include "platform/system/files.h"
#include "platform/system/program_main.h"

// Turns club numbers into crests or nation flags, draws them in several sizes, and replaces or
// restores the picture files behind them. Get_Wappen_Nr chooses between crest and flag, and the
// club-based functions go on from its number. Medium crests are read from disk for each draw,
// while small ones come from the shared icon sheet or, in low-memory mode, from a file of single
// icons; small flags need the strip loaded beforehand. Import and restore rewrite a crest's entry,
// rotating strip, large picture and icon, then reload the sheet so that later draws show the
// change.
RastPort* Wappen_Icons = nullptr;
RastPort* Flag_Strip = nullptr;

using kit::Work_Picture;

namespace {

constexpr int32_t kHalf = 6272;  // one 56 x 56 picture of 16-bit pixels
constexpr int32_t kHandBytes = 6480;
constexpr uint16_t kGrey565 = 31503;

// 5-5-5 has one green bit less: the shift moves red and green down and drops green's lowest bit,
// while blue keeps its five bits. The grey 0x7B0F becomes 0x3D80 | 0x0F = 0x3D8F.
uint16_t at_screen_depth(uint16_t c565) {
    return Screen_Depth == 15 ? static_cast<uint16_t>(((c565 >> 1) & 0x7FE0) | (c565 & 0x1F)) : c565;
}

std::string name_of(const char* format, int32_t n) {
    char text[32];
    std::snprintf(text, sizeof text, format, static_cast<int>(n));
    return text;
}
std::string strip_name(int32_t n) { return name_of("w%02d.all", n); }
std::string large_name(int32_t n) { return name_of("%03dt.all", n); }
// Flag numbers count from 0 but the files from 1: flag 0 is flag01.all.
std::string flag_name(int32_t f) { return name_of("flag%02d.all", f + 1); }

// Crest numbers index wappen.img directly, and numbers outside 0-130 fall back to entry 0. The
// icon files differ: there crest n sits in cell n - 1.
int32_t entry_of(int32_t n) {
    return n < 0 || n > 130 ? 0 : n;
}

// Crest n from wappen.img at the depth (15 or 16), or null.
RastPort* read_crest(int32_t n, int32_t depth) {
    File_Handle f = fi_fopen(Make_Path("wappen.img", 11), "rb");
    if (!f) return nullptr;
    RastPort* rp = Open_Lock_RP(56, 56, depth == 15 ? 15 : 16);
    // An entry holds the 15-bit picture first and the 16-bit one kHalf bytes after it. A failed
    // seek or a short read counts as no crest, so a half-filled picture is not returned.
    bool ok = rp && File_Seek(f, entry_of(n) * Wappen_Eintrag + (depth == 15 ? 0 : kHalf), 0) == 0 &&
              fi_fread(rp->bitmap->plane, 1, kHalf, f) == kHalf;
    fi_fclose(f);
    if (!ok && rp) rp = Free_RP(rp);
    return rp;
}

// The source scaled into a new picture of w x h at its depth.
RastPort* scaled(RastPort* source, int32_t w, int32_t h) {
    if (!source) return nullptr;
    RastPort* rp = Open_Lock_RP(w, h, source->bitmap->BitPlanes);
    if (rp) Blit_Scaled(source, rp, w, h);
    return rp;
}

void draw_scaled_transparent(RastPort* source, RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (RastPort* rp = scaled(source, w, h)) {
        Blit_Transp(rp, 0, 0, w, h, picture, x, y, 0);
        Free_RP(rp);
    }
}

void grey_square(RastPort* picture, int32_t x, int32_t y) {
    Bar(picture, x, y, 56, 56, at_screen_depth(kGrey565));
}

void draw_crest_number(int32_t n, RastPort* picture, int32_t x, int32_t y) {
    RastPort* crest = read_crest(n, Screen_Depth);
    if (!crest) return grey_square(picture, x, y);
    Blit_Transp(crest, 0, 0, 56, 56, picture, x, y, 0);
    Free_RP(crest);
}

// The icon of crest n from the low-memory file, made transparent by its first pixel.
RastPort* low_memory_icon(int32_t n) {
    File_Handle f = fi_fopen(Make_Path("lomemwap.img", 9), "rb");
    if (!f) return nullptr;
    RastPort* rp = Open_Lock_RP(24, 24, Screen_Depth);
    // The file stores raw pixels, so an icon is accepted only when 576 pixels at the screen depth
    // take exactly Wappen_Icon_Bytes.
    bool ok = rp && Bytes_Per_Pixel(Screen_Depth) * 576 == Wappen_Icon_Bytes &&
              File_Seek(f, (n - 1) * Wappen_Icon_Bytes, 0) == 0 &&
              fi_fread(rp->bitmap->plane, 1, Wappen_Icon_Bytes, f) == Wappen_Icon_Bytes;
    fi_fclose(f);
    if (!ok && rp) rp = Free_RP(rp);
    if (rp) Make_Transparent(rp);
    return rp;
}

// Writes `size` bytes at `offset` of a file that must exist; false when it cannot be opened.
bool write_at(const char* path, int32_t offset, const void* data, int32_t size) {
    // Mode rb+ neither creates nor truncates the file, so the other entries keep their bytes.
    File_Handle f = fi_fopen(path, "rb+");
    if (!f) return false;
    const bool ok = File_Seek(f, offset, 0) == 0 && fi_fwrite(data, 1, size, f) == size;
    fi_fclose(f);
    return ok;
}

bool copy_file(const char* from, const char* to) {
    File_Handle in = fi_fopen(from, "rb");
    if (!in) return false;
    std::vector<uint8_t> data;
    uint8_t block[4096];
    for (int32_t got; (got = fi_fread(block, 1, sizeof block, in)) > 0;) data.insert(data.end(), block, block + got);
    fi_fclose(in);
    // The target is opened only after the source has been read, since wb empties it at once: a
    // missing source leaves the old target intact.
    File_Handle out = fi_fopen(to, "wb");
    if (!out) return false;
    const bool ok = fi_fwrite(data.data(), 1, int32_t(data.size()), out) == int32_t(data.size());
    fi_fclose(out);
    return ok;
}

// The CD's installation folder: the portrait folder of the CD without its last part.
std::string cd_path(const char* relative) {
    std::string root = Dir_Table[20];
    // Cuts at the last backslash: D:\A\B becomes D:\A. A folder without one is used whole.
    const size_t cut = root.find_last_of('\\');
    if (cut != std::string::npos) root.resize(cut);
    return root + "\\" + relative;
}

// The two variants of the icon sheet; false when either cannot be read.
bool load_sheets(const char* path, RastPort* sheets[2]) {
    // Index 0 holds the 16-bit variant and index 1 the 15-bit one, the order in which
    // Save_All_Image is given them too. On failure both are freed, so the caller owns either two
    // sheets or none.
    sheets[0] = Load_All_Image(path, nullptr, 16);
    sheets[1] = Load_All_Image(path, nullptr, 15);
    if (sheets[0] && sheets[1]) return true;
    for (int i = 0; i < 2; ++i)
        if (sheets[i]) sheets[i] = Free_RP(sheets[i]);
    return false;
}

// Puts the screen-depth icon into cell n - 1 of lomemwap.img when that file exists.
bool put_low_memory_icon(int32_t n, RastPort* icon) {
    const char* path = Make_Path("lomemwap.img", 9);
    // Without the file there is nothing to keep in step, which counts as success.
    if (!File_Exists(path)) return true;
    return write_at(path, (n - 1) * Wappen_Icon_Bytes, icon->bitmap->plane, Wappen_Icon_Bytes);
}

// A row has 26 cells of 24 pixels: crest 1 is at (0, 0), crest 27 at (0, 24) and crest 30 at (72,
// 24).
void icon_cell(int32_t n, int32_t* x, int32_t* y) {
    *x = (n - 1) % 26 * 24;
    *y = (n - 1) / 26 * 24;
}

// The rotating strip of a crest at one depth: frame i the crest squeezed to w(i) x 56 in the
// middle of its cell.
RastPort* rotating_strip(RastPort* crest) {
    RastPort* strip = Open_Lock_RP(3584, 56, crest->bitmap->BitPlanes);
    if (!strip) return nullptr;
    Bar(strip, 0, 0, 3584, 56, 0);
    for (int32_t i = 0; i < 64; ++i) {
        // The width grows over the first half and shrinks over the second: frame 16 gives 1600 /
        // 56 = 28, frame 32 the full 56, frame 40 gives 56 - 14 = 42. Frame 0 would be 0 wide, so
        // the clamp below raises it to 1.
        int32_t w = i < 32 ? i * 100 / 56 : i == 32 ? 56 : 56 - (i - 32) * 100 / 56;
        w = std::clamp(w, 1, 56);
        if (RastPort* frame = scaled(crest, w, 56)) {
            Blit(frame, 0, 0, w, 56, strip, 56 * i + 28 - w / 2, 0);
            Free_RP(frame);
        }
    }
    return strip;
}

}  // namespace

// The meaning of the result depends on is_flag: a crest number counts from 1, a flag number from
// 0. An id below 0 or far above 357 comes back as a flag number outside 0-61, which the drawing
// functions reject.
int32_t Get_Wappen_Nr(int32_t club, int32_t* is_flag) {
    const bool crest = club != 4095 && ((club >= 0 && club <= 89) || (club >= 138 && club <= 167));
    if (is_flag) *is_flag = crest ? 0 : 1;
    // The low nine bits of the table word count from 0, crest numbers from 1; without the table,
    // every club in the crest ranges gets crest 1.
    if (crest) return (Team_Wappen ? Team_Wappen[club] & 0x1FF : 0) + 1;
    if (club >= 0 && club < 357) return Verein_Nation(static_cast<uint16_t>(club));
    // Ids from 357 on map straight to flags: 360 gives flag 3.
    return club - 357;
}

RastPort* LoadWapp(int32_t club, int32_t depth, int32_t* is_flag) {
    int32_t flag = 0;
    const int32_t n = Get_Wappen_Nr(club, &flag);
    if (is_flag) *is_flag = flag;
    const std::string name = flag ? flag_name(n) : strip_name(n);
    return Load_All_Image(Make_Path(name.c_str(), 11), nullptr, depth);
}

void Draw_Wappen(int32_t club, RastPort* picture, int32_t x, int32_t y) {
    if (!picture) return;
    int32_t flag = 0;
    const int32_t n = Get_Wappen_Nr(club, &flag);
    if (!flag) return draw_crest_number(n, picture, x, y);
    if (n < 0 || n > 61) return;
    RastPort* large = Load_Gfx(822 + n);
    draw_scaled_transparent(large, picture, x, y, 56, 56);
    if (large) Free_RP(large);
}

void Draw_Wappen_Nr(int32_t n, RastPort* picture, int32_t x, int32_t y) {
    if (!picture) return;
    if (n != 357) return draw_crest_number(n, picture, x, y);
    RastPort* strip = Flag_Strip ? Flag_Strip : Load_Gfx(821);
    draw_scaled_transparent(strip, picture, x, y, 56, 56);
    // The shared strip stays loaded for other draws; only one loaded here is freed.
    if (strip && strip != Flag_Strip) Free_RP(strip);
}

void Draw_Wappen_Klein(int32_t club, RastPort* picture, int32_t x, int32_t y) {
    if (!picture) return;
    int32_t flag = 0;
    const int32_t n = Get_Wappen_Nr(club, &flag);
    if (flag) {
        if (!Flag_Strip || n < 0 || n > 61) return;
        // The 18 x 12 flag is centred in a 24 x 24 square, with margins of 3 and 6, so that it
        // takes the same space as a crest icon. The margin is 0 and therefore transparent.
        Work_Picture square(24, 24, Screen_Depth);
        if (!square) return;
        Bar(square.get(), 0, 0, 24, 24, 0);
        Blit(Flag_Strip, 18 * n, 0, 18, 12, square.get(), 3, 6);
        Blit_Transp(square.get(), 0, 0, 24, 24, picture, x, y, 0);
        return;
    }
    if (n < 1 || n > Wappen_Anzahl) return;
    // Low-memory mode keeps no sheet in memory, so each draw reads its single icon from the file.
    if (Low_Memory_Mode) {
        if (RastPort* icon = low_memory_icon(n)) {
            Blit_Transp(icon, 0, 0, 24, 24, picture, x, y, 0);
            Free_RP(icon);
        }
        return;
    }
    if (!Wappen_Icons) return;
    int32_t cx, cy;
    icon_cell(n, &cx, &cy);
    Blit_Transp(Wappen_Icons, cx, cy, 24, 24, picture, x, y, 0);
}

void Draw_Wappen_Gross(int32_t club, RastPort* picture, int32_t x, int32_t y) {
    int32_t flag = 0;
    const int32_t n = Get_Wappen_Nr(club, &flag);
    if (!picture || flag) return;
    RastPort* large = Load_All_Image(Make_Path(large_name(n).c_str(), 11), nullptr, Screen_Depth);
    if (!large) return;
    Blit_Transp(large, 0, 0, 256, 256, picture, x, y, 0);
    Free_RP(large);
}

void Draw_Flagge_Klein(RastPort* picture, int32_t flag, int32_t x, int32_t y) {
    if (!picture || !Flag_Strip || flag < 0 || flag > 61) return;
    Blit(Flag_Strip, 18 * flag, 0, 18, 12, picture, x, y);
}

void Draw_Flagge(RastPort* picture, int32_t n, int32_t x, int32_t y, int32_t w, int32_t h) {
    // Here n counts pictures: 0 is the strip and 1-62 are the single flags, one more than the flag
    // numbers of Get_Wappen_Nr.
    if (!picture || n < 0 || n > 62) return;
    RastPort* flag = Load_Gfx(821 + n);
    draw_scaled_transparent(flag, picture, x, y, w, h);
    if (flag) Free_RP(flag);
}

void Draw_Hand(int32_t n, RastPort* picture, int32_t x, int32_t y) {
    if (!picture || n < 0 || n > 4) return;
    File_Handle f = fi_fopen(Make_Path("hand.img", 2), "rb");
    if (!f) return;
    Work_Picture hand(60, 54, 16);
    const bool ok = hand && File_Seek(f, n * kHandBytes, 0) == 0 &&
                    fi_fread(hand.get()->bitmap->plane, 1, kHandBytes, f) == kHandBytes;
    fi_fclose(f);
    if (!ok) return;
    if (Screen_Depth == 15) {
        Work_Picture hand15(60, 54, 15);
        if (hand15 && Convert_Picture(hand.get(), hand15.get(), 0)) Blit_Transp(hand15.get(), 0, 0, 60, 54, picture, x, y, 0);
        return;
    }
    Blit_Transp(hand.get(), 0, 0, 60, 54, picture, x, y, 0);
}

void Load_Wappen_Icons() {
    const char* path = Make_Path("wapicons.all", 2);
    if (!Low_Memory_Mode) {
        // A sheet already loaded is kept, so a repeated call does not pick up a changed file;
        // reload_icons therefore frees it first.
        if (!Wappen_Icons && (Wappen_Icons = Load_All_Image(path, nullptr, Screen_Depth))) Make_Transparent(Wappen_Icons);
        return;
    }
    char low[300];
    std::snprintf(low, sizeof low, "%s", Make_Path("lomemwap.img", 9));
    if (File_Exists(low)) return;
    // Make_Transparent is not applied here, so the cells still carry the key colour;
    // low_memory_icon later takes it from the icon's first pixel.
    RastPort* sheet = Load_All_Image(Make_Path("wapicons.all", 2), nullptr, Screen_Depth);
    if (!sheet) return;
    // The cells are taken from the whole sheet: those of the last crests lie below its first
    // four rows.
    File_Handle f = fi_fopen(low, "wb");
    Work_Picture cell(24, 24, Screen_Depth);
    if (f && cell) {
        for (int32_t i = 0; i < Wappen_Anzahl; ++i) {
            Blit(sheet, i % 26 * 24, i / 26 * 24, 24, 24, cell.get(), 0, 0);
            // Icons are written in crest order without gaps, which makes (n - 1) *
            // Wappen_Icon_Bytes the offset of crest n.
            fi_fwrite(cell.get()->bitmap->plane, 1, Wappen_Icon_Bytes, f);
        }
    }
    if (f) fi_fclose(f);
    Free_RP(sheet);
}

void Free_Wappen_Icons() {
    if (Wappen_Icons) Wappen_Icons = Free_RP(Wappen_Icons);
}

void Load_Flag_Strip() {
    if (Flag_Strip || !(Flag_Strip = Load_Gfx(821))) return;
    // Pixels of value 0 become 1, so that the strip copies opaquely.
    uint16_t* p = kit::px16(Flag_Strip);
    for (int64_t i = 0; i < int64_t{Flag_Strip->bitmap->width} * Flag_Strip->bitmap->height; ++i)
        if (p[i] == 0) p[i] = 1;
}

void Free_Flag_Strip() {
    if (Flag_Strip) Flag_Strip = Free_RP(Flag_Strip);
}

namespace {

// The crest's icon (16- and 15-bit) into both sheets; its transparent pixels take the sheets'
// key, in the icons too.
bool put_icons(int32_t n, RastPort* const icons[2]) {
    char path[300];
    std::snprintf(path, sizeof path, "%s", Make_Path("wapicons.all", 2));
    RastPort* sheets[2];
    if (!load_sheets(path, sheets)) return false;
    int32_t cx, cy;
    icon_cell(n, &cx, &cy);
    for (int i = 0; i < 2; ++i) {
        // The sheet's top left pixel defines its key colour. The icons are changed in place, so
        // whoever stores them afterwards stores the key as well.
        const uint16_t key = kit::px16(sheets[i])[0];
        uint16_t* p = kit::px16(icons[i]);
        for (int k = 0; k < 576; ++k)
            if (p[k] == 0) p[k] = key;
        Blit(icons[i], 0, 0, 24, 24, sheets[i], cx, cy);
    }
    Save_All_Image(path, sheets[0], sheets[1], nullptr);
    for (RastPort* s : sheets) Free_RP(s);
    return true;
}

void reload_icons() {
    Free_Wappen_Icons();
    Load_Wappen_Icons();
}

}  // namespace

bool Import_Wappen(const char* pcx_path, int32_t club) {
    int32_t flag = 0;
    const int32_t n = Get_Wappen_Nr(club, &flag);
    if (flag || !pcx_path || n < 1 || n > Wappen_Anzahl) return false;
    // From here on there is no early return, so that the reload and Load_Offscreens at the end run
    // even after a failure.
    Save_Offscreens(2);
    bool ok = false;
    RastPort* pcx = Load_PCX(pcx_path, nullptr);
    RastPort* full = pcx ? Open_Lock_RP(pcx->bitmap->width, pcx->bitmap->height, 16) : nullptr;
    if (full && Convert_Picture(pcx, full, 0)) {
        RastPort* crest[2] = {scaled(full, 56, 56), Open_Lock_RP(56, 56, 15)};  // 5-6-5, 5-5-5
        if (crest[0] && crest[1] && Convert_Picture(crest[0], crest[1], 0)) {
            for (RastPort* c : crest) Make_Transparent(c);
            uint8_t entry[Wappen_Eintrag];
            // The file has the 15-bit half first, the reverse of the crest array.
            std::memcpy(entry, crest[1]->bitmap->plane, kHalf);
            std::memcpy(entry + kHalf, crest[0]->bitmap->plane, kHalf);
            ok = write_at(Make_Path("wappen.img", 11), entry_of(n) * Wappen_Eintrag, entry, Wappen_Eintrag);
            RastPort* strips[2] = {rotating_strip(crest[0]), rotating_strip(crest[1])};
            ok = ok && strips[0] && strips[1];
            if (ok) Save_All_Image(Make_Path(strip_name(n).c_str(), 11), strips[0], strips[1], nullptr);
            RastPort* icons[2] = {scaled(crest[0], 24, 24), scaled(crest[1], 24, 24)};
            // put_icons must come first: it swaps the transparent zeros for the sheet's key, which
            // the low-memory file needs too.
            ok = ok && icons[0] && icons[1] && put_icons(n, icons) &&
                 put_low_memory_icon(n, icons[Screen_Depth == 15 ? 1 : 0]);
            RastPort* large[2] = {scaled(full, 256, 256), nullptr};
            if (large[0] && (large[1] = Open_Lock_RP(256, 256, 15)) && Convert_Picture(large[0], large[1], 0)) {
                for (RastPort* l : large) Make_Transparent(l);
                Save_All_Image(Make_Path(large_name(n).c_str(), 11), large[0], large[1], nullptr);
            } else {
                ok = false;
            }
            for (RastPort** group : {strips, icons, large})
                for (int i = 0; i < 2; ++i)
                    if (group[i]) Free_RP(group[i]);
        }
        for (RastPort* c : crest)
            if (c) Free_RP(c);
    }
    if (full) Free_RP(full);
    if (pcx) Free_RP(pcx);
    reload_icons();
    Load_Offscreens(2);
    return ok;
}

bool Restore_Wappen(int32_t club) {
    int32_t flag = 0;
    const int32_t n = Get_Wappen_Nr(club, &flag);
    if (flag || n < 1 || n > Wappen_Anzahl) return false;
    Save_Offscreens(2);
    bool ok = false;
    uint8_t entry[Wappen_Eintrag];
    File_Handle cd = fi_fopen(cd_path("wappen\\wappen.img").c_str(), "rb");
    if (cd) {
        ok = File_Seek(cd, entry_of(n) * Wappen_Eintrag, 0) == 0 && fi_fread(entry, 1, Wappen_Eintrag, cd) == Wappen_Eintrag;
        fi_fclose(cd);
    }
    // Written only when the whole entry was read, so a short read leaves the local one as it was.
    ok = ok && write_at(Make_Path("wappen.img", 11), entry_of(n) * Wappen_Eintrag, entry, Wappen_Eintrag);
    for (const std::string& name : {strip_name(n), large_name(n)}) {
        char local[300];
        std::snprintf(local, sizeof local, "%s", Make_Path(name.c_str(), 11));
        // The copy stands before && ok so that it is tried even after an earlier failure, which ok
        // still remembers.
        ok = copy_file(cd_path(("wappen\\" + name).c_str()).c_str(), local) && ok;
    }
    RastPort* cd_sheets[2];
    if (load_sheets(cd_path("grafik\\wapicons.all").c_str(), cd_sheets)) {
        int32_t cx, cy;
        icon_cell(n, &cx, &cy);
        RastPort* icons[2] = {Open_Lock_RP(24, 24, 16), Open_Lock_RP(24, 24, 15)};
        if (icons[0] && icons[1]) {
            for (int i = 0; i < 2; ++i) {
                Blit(cd_sheets[i], cx, cy, 24, 24, icons[i], 0, 0);
                // The CD's key colour marks the transparent pixels; the local sheet's key takes them.
                const uint16_t key = kit::px16(cd_sheets[i])[0];
                uint16_t* p = kit::px16(icons[i]);
                for (int k = 0; k < 576; ++k)
                    if (p[k] == key) p[k] = 0;
            }
            // Runs even when an earlier part failed, and before the low-memory write, which relies
            // on the key colour that put_icons fills in.
            ok = put_icons(n, icons) && ok;
            ok = put_low_memory_icon(n, icons[Screen_Depth == 15 ? 1 : 0]) && ok;
        } else {
            ok = false;
        }
        for (RastPort* i : icons)
            if (i) Free_RP(i);
        for (RastPort* s : cd_sheets) Free_RP(s);
    } else {
        ok = false;
    }
    reload_icons();
    Load_Offscreens(2);
    return ok;
}
