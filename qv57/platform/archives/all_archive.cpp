// .all archives: "ALLF", W, H, a directory of 13 offsets (-1 absent; 1 = 5-6-5, 2 = 5-5-5,
// 3 = 8-bit, 11 = its 768-byte palette), then the variants: kind (0 raw, 1 packed), size n and
// n bytes. A packed variant is a 24-byte pack header, P packed bytes and, when n > P + 24, a
// checksum. Every count and offset comes from the file and is checked before use.
#include "platform/archives/all_archive.h"

#include <cstdio>
#include <cstring>

#include "platform/archives/arch_bytes.h"
#include "platform/display/blit.h"
#include "platform/text/font.h"
#include "platform/archives/imag_cache.h"
#include "platform/system/memory.h"
#include "platform/archives/packer.h"
#include "platform/system/program_error.h"
#include "platform/display/rastport.h"

uint8_t All_Palette[768];
uint8_t Cut_Index[Cut_Index_Records * Cut_Record_Size];

namespace {

// A picture of the game is never larger than this; a bigger header is a damaged file.
constexpr int64_t kMaxPixels = int64_t(1) << 24;
constexpr int32_t kMaxSide = 16384;

struct Header {
    int32_t W = 0, H = 0;
    int32_t dir[13];
};

bool read32(File_Handle f, uint32_t* v) {
    uint8_t b[4];
    if (fi_fread(b, 1, 4, f) != 4) return false;
    *v = Get_LE32(b);
    return true;
}

void text(const char* format, const char* path) {
    std::snprintf(Line_Buffer, sizeof Line_Buffer, format, File_Name_Part(path));
}

bool sane_size(int32_t W, int32_t H) {
    return W >= 1 && H >= 1 && W <= kMaxSide && H <= kMaxSide && int64_t(W) * H <= kMaxPixels;
}

int bytes_of(int depth) { return depth == 8 ? 1 : 2; }

int entry_of(int depth) { return depth == 16 ? 1 : depth == 15 ? 2 : depth == 8 ? 3 : -1; }

// Reads magic, W and H; false when the file is no archive.
bool read_size(File_Handle f, Header* h) {
    uint8_t magic[4];
    uint32_t w, hh;
    if (fi_fread(magic, 1, 4, f) != 4 || std::memcmp(magic, "ALLF", 4) != 0) return false;
    if (!read32(f, &w) || !read32(f, &hh)) return false;
    h->W = int32_t(w);
    h->H = int32_t(hh);
    return true;
}

bool read_directory(File_Handle f, Header* h) {
    for (auto& d : h->dir) {
        uint32_t v;
        if (!read32(f, &v)) return false;
        d = int32_t(v);
    }
    return true;
}

// Seeks to a variant and reads its kind and size; false when the entry lies outside the file.
bool open_variant(File_Handle f, int32_t offset, uint32_t* kind, uint32_t* n) {
    if (offset < 64) return false;
    File_Seek(f, offset, 0);
    return read32(f, kind) && read32(f, n);
}

void read_palette(File_Handle f, const Header& h, RastPort* rp, uint8_t* buffer) {
    if (!buffer || h.dir[11] < 64) return;
    File_Seek(f, h.dir[11], 0);
    if (fi_fread(buffer, 1, 768, f) != 768) return;
    if (rp && rp->bitmap->palette) {
        std::memcpy(rp->bitmap->palette, buffer, 768);
        rp->bitmap->palette_colours = 256;
    }
}

// Reads a raw variant of exactly W x H pixels into the picture's memory.
bool read_raw(File_Handle f, RastPort* rp, uint32_t n) {
    const BitMap& bm = *rp->bitmap;
    uint64_t size = uint64_t(bm.row_bytes) * uint64_t(bm.height);
    if (n != size) return false;
    return fi_fread(bm.plane, 1, int32_t(n), f) == int32_t(n);
}

const char* depth_text(int depth, const char* t16, const char* t15, const char* t8) {
    return depth == 16 ? t16 : depth == 15 ? t15 : t8;
}

char name_buffer[256];
int32_t unused_pair[2];

}  // namespace

char* File_Name_Part(const char* path) {
    const char* name = path ? path : "";
    for (const char* p = name; *p; ++p)
        if (*p == '\\' || *p == ':' || *p == '/') name = p + 1;
    std::snprintf(name_buffer, sizeof name_buffer, "%s", name);
    return name_buffer;
}

RastPort* Unpack_All_Variant(RastPort* picture, File_Handle file, int32_t W, int32_t H, int depth, int32_t n) {
    uint8_t head[Pack_Block_Header];
    if (!file || !sane_size(W, H) || n < int32_t(Pack_Block_Header) ||
        fi_fread(head, 1, int32_t(Pack_Block_Header), file) != int32_t(Pack_Block_Header))
        return nullptr;
    uint32_t w0 = Get_LE32(head), u = Get_LE32(head + 4), p = Get_LE32(head + 8), w3 = Get_LE32(head + 12);
    if (p > uint32_t(n) - Pack_Block_Header) return nullptr;
    bool checksum = uint32_t(n) > p + Pack_Block_Header;
    bool opened = false;
    if (!picture) {
        picture = Open_Lock_RP(W, H, depth | 0x80);
        if (!picture) return nullptr;
        opened = true;
    }
    BitMap& bm = *picture->bitmap;
    // The unpacked data must be exactly the picture's pixels.
    if (u != uint32_t(bm.row_bytes) * uint32_t(bm.height)) {
        if (opened) Free_RP(picture);
        return nullptr;
    }
    auto* packed = static_cast<uint8_t*>(M_Alloc(int32_t(p ? p : 1)));
    bool ok = packed && fi_fread(packed, 1, int32_t(p), file) == int32_t(p);
    if (ok && checksum) {
        uint32_t sum = uint32_t(n) + w0 + u + p + w3;
        for (uint32_t i = 0; i < p; ++i) sum += packed[i];
        uint32_t stored = 0;
        if (!read32(file, &stored) || stored != sum) {
            Program_Error(9500 + (H % 65536));
            ok = false;
        }
    }
    if (ok) ok = Unpack_Bytes(packed, p, w0, bm.plane, u);
    if (packed) M_Free(packed);
    if (!ok) {
        if (opened) Free_RP(picture);
        return nullptr;
    }
    return picture;
}

RastPort* Load_All_Image(const char* path, uint8_t* palette_buffer, int depth) {
    if (!path) return nullptr;
    if (auto* hit = static_cast<RastPort*>(Cache_Lookup(nullptr, path, 1, 1))) return hit;
    File_Handle f = fi_fopen(path, "rb");
    if (!f) return nullptr;
    Header h;
    RastPort* rp = nullptr;
    int entry = entry_of(depth);
    uint32_t kind = 0, n = 0;
    if (!read_size(f, &h)) {
        text("KN:%s", path);
    } else if (h.W == 0 && h.H == 0) {
        text("XY:%s", path);
    } else if (!read_directory(f, &h)) {
        text("KN:%s", path);
    } else if (entry < 0) {
        text("nix:%s", path);
    } else if (h.dir[entry] == -1) {
        if (depth != 8) text(depth == 16 ? "no16:%s" : "no15:%s", path);
    } else if (!sane_size(h.W, h.H) || !open_variant(f, h.dir[entry], &kind, &n)) {
        text(depth_text(depth, "??:%s", "15??:%s", "8??:%s"), path);
    } else if (kind == 0) {
        rp = Open_Lock_RP(h.W, h.H, depth | 0x80);
        if (!rp) {
            text(depth_text(depth, "mem:%s", "15mem:%s", "8BIT:%s"), path);
        } else if (!read_raw(f, rp, n)) {
            rp = Free_RP(rp);
            text(depth_text(depth, "??:%s", "15??:%s", "8??:%s"), path);
        }
    } else if (kind == 1) {
        rp = Unpack_All_Variant(nullptr, f, h.W, h.H, depth, int32_t(n));
        if (!rp) text(depth_text(depth, "pack:%s", "15pack:%s", "8BIT:%s"), path);
    } else {
        text(depth_text(depth, "??:%s", "15??:%s", "8??:%s"), path);
    }
    if (rp && depth == 8) read_palette(f, h, rp, palette_buffer);
    fi_fclose(f);
    if (rp) Cache_Insert_Copy(rp, path, Cache_Kind_Picture);
    return rp;
}

int Load_All_Into(RastPort* picture, const char* path) {
    if (!picture || !path) return 0;
    if (Cache_Lookup(picture, path, 1, 1)) return 1;
    File_Handle f = fi_fopen(path, "rb");
    if (!f) return 0;
    Header h;
    int result = 0;
    const BitMap& bm = *picture->bitmap;
    int depth = bm.BitPlanes;
    uint32_t kind = 0, n = 0;
    if (!read_size(f, &h)) {
        text("KN:%s", path);
    } else if (h.W != bm.width || h.H != bm.height) {
        text("dxdy:%s", path);
    } else if (depth != 15 && depth != 16) {
        text("nix:%s", path);
    } else if (!read_directory(f, &h) || h.dir[entry_of(depth)] == -1) {
        text(depth == 16 ? "no16:%s" : "no15:%s", path);
    } else if (open_variant(f, h.dir[entry_of(depth)], &kind, &n)) {
        if (kind == 0) result = read_raw(f, picture, n) ? 1 : 0;
        else if (kind == 1) result = Unpack_All_Variant(picture, f, h.W, h.H, depth, int32_t(n)) ? 1 : 0;
        if (!result) text(depth == 16 ? "??:%s" : "15??:%s", path);
    }
    fi_fclose(f);
    return result;
}

RastPort* Load_All_Part(const char* path, uint8_t* palette_buffer, int depth, int32_t x, int32_t y, int32_t w,
                        int32_t h) {
    if (RastPort* cut = Cut_Cache_Get(path, x, y, w, h, depth)) return cut;
    return Load_All_Part_Direct(path, palette_buffer, depth, x, y, w, h);
}

RastPort* Load_All_Part_Direct(const char* path, uint8_t* palette_buffer, int depth, int32_t x, int32_t y,
                               int32_t w, int32_t h) {
    if (!path) return nullptr;
    File_Handle f = fi_fopen(path, "rb");
    if (!f) {
        text("Cfp:%s", path);
        return nullptr;
    }
    Header hd;
    RastPort* rp = nullptr;
    if (!read_size(f, &hd)) {
        text("CKn:%s", path);
        fi_fclose(f);
        return nullptr;
    }
    const int32_t W = hd.W, H = hd.H;
    if ((W == 0 && H == 0) || (w == 0 && h == 0) || !sane_size(W, H)) {
        fi_fclose(f);
        return nullptr;
    }
    if (w > W) w = W;
    if (h > H) h = H;
    if (x + w > W) w = W - x;
    if (y + h > H) h = H - y;
    // A rectangle outside the picture gives no picture.
    if (x < 0 || y < 0 || w < 1 || h < 1) {
        fi_fclose(f);
        return nullptr;
    }
    rp = Open_Lock_RP(w, h, depth);
    int entry = entry_of(depth);
    uint32_t kind = 0, n = 0;
    if (!rp) {
        text("Crp:%s", path);
    } else if (!read_directory(f, &hd) || entry < 0) {
        rp = Free_RP(rp);
        text("Cnix:%s", path);
    } else if (hd.dir[entry] == -1) {
        rp = Free_RP(rp);
        text(depth_text(depth, "Cn16:%s", "Cn15:%s", "Cno8:%s"), path);
    } else if (!open_variant(f, hd.dir[entry], &kind, &n) || (kind != 0 && kind != 1)) {
        rp = Free_RP(rp);
        text(depth_text(depth, "C16?:%s", "C15?:%s", "C8??:%s"), path);
    } else if (kind == 0) {
        int bpp = bytes_of(depth);
        if (n != uint32_t(W) * uint32_t(H) * uint32_t(bpp)) {
            rp = Free_RP(rp);
            text(depth_text(depth, "C16?:%s", "C15?:%s", "C8??:%s"), path);
        } else {
            int32_t start = File_Seek(f, 0, 1);
            uint8_t* dst = rp->bitmap->plane;
            for (int32_t row = 0; row < h; ++row) {
                File_Seek(f, start + ((y + row) * W + x) * bpp, 0);
                fi_fread(dst + row * rp->bitmap->row_bytes, 1, w * bpp, f);
            }
        }
    } else {
        RastPort* whole = Unpack_All_Variant(nullptr, f, W, H, depth, int32_t(n));
        if (whole) {
            Blit(whole, x, y, w, h, rp, 0, 0);
            Free_RP(whole);
        } else {
            text(depth_text(depth, "C16m:%s", "C15m:%s", "C8m:%s"), path);
        }
    }
    if (rp && depth == 8) read_palette(f, hd, rp, palette_buffer);
    fi_fclose(f);
    return rp;
}

void Save_All_Image(const char* path, RastPort* picture_16, RastPort* picture_15, RastPort* picture_8) {
    RastPort* size_from = picture_8 ? picture_8 : picture_15 ? picture_15 : picture_16;
    if (!path || !size_from) return;
    const int32_t W = size_from->bitmap->width, H = size_from->bitmap->height;
    File_Handle f = File_Open(path, 1);
    if (!f) return;
    int32_t dir[13];
    for (auto& d : dir) d = -1;
    uint8_t head[64];
    std::memcpy(head, "ALLF", 4);
    Put_LE32(head + 4, uint32_t(W));
    Put_LE32(head + 8, uint32_t(H));
    for (int i = 0; i < 13; ++i) Put_LE32(head + 12 + 4 * i, uint32_t(dir[i]));
    File_Write(f, head, 64);
    int32_t offset = 64;
    RastPort* pictures[3] = {picture_16, picture_15, picture_8};
    for (int v = 0; v < 3; ++v) {
        RastPort* rp = pictures[v];
        // A picture of another size than the archive's would not match its directory.
        if (!rp || rp->bitmap->width != W || rp->bitmap->height != H) continue;
        int32_t size = W * H * (v == 2 ? 1 : 2);
        uint8_t words[8];
        Put_LE32(words, 0);
        Put_LE32(words + 4, uint32_t(size));
        File_Write(f, words, 8);
        File_Write(f, rp->bitmap->plane, size);
        dir[v + 1] = offset;
        offset += size + 8;
        if (v == 2 && rp->bitmap->palette) {
            File_Write(f, rp->bitmap->palette, 768);
            dir[11] = offset;
            offset += 768;
        }
    }
    uint8_t table[52];
    for (int i = 0; i < 13; ++i) Put_LE32(table + 4 * i, uint32_t(dir[i]));
    File_Seek(f, 12, 0);
    File_Write(f, table, 52);
    File_Close(f);
}

namespace {

uint8_t* record(int i) { return Cut_Index + i * Cut_Record_Size; }

}  // namespace

RastPort* Cut_Cache_Get(const char* path, int32_t x, int32_t y, int32_t w, int32_t h, int depth) {
    if (!path || std::strlen(path) <= 4) return nullptr;
    const char* base = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/') base = p + 1;
    uint8_t name[8] = {0};
    for (int i = 0; i < 8 && base[i] && base[i] != '.'; ++i) name[i] = uint8_t(base[i]);
    const uint32_t k1 = Get_LE32(name), k2 = Get_LE32(name + 4);
    int free_record = -1;
    for (int i = 0; i < Cut_Index_Records; ++i) {
        uint8_t* r = record(i);
        if (r[0] == 0) {
            if (free_record < 0) free_record = i;
            continue;
        }
        if (Get_LE32(r + 16) == k1 && Get_LE32(r + 20) == k2 && int32_t(Get_LE32(r + 24)) == x &&
            int32_t(Get_LE32(r + 28)) == y && int32_t(Get_LE32(r + 32)) == w && int32_t(Get_LE32(r + 36)) == h) {
            char cut[8];
            std::memcpy(cut, r + 8, 8);
            cut[7] = 0;
            char cut_path[300];
            std::snprintf(cut_path, sizeof cut_path, "%s\\%s.all", Dir_Table[13], cut);
            return Load_All_Image(cut_path, All_Palette, depth);
        }
    }
    if (free_record < 0) return nullptr;
    uint8_t* r = record(free_record);
    std::memset(r, 0, Cut_Record_Size);
    std::memcpy(r, name, 8);
    char cut[16];
    std::snprintf(cut, sizeof cut, "%c%c%d", name[0], name[1] ? name[1] : '_', free_record);
    std::memcpy(r + 8, cut, std::strlen(cut));
    Put_LE32(r + 16, k1);
    Put_LE32(r + 20, k2);
    Put_LE32(r + 24, uint32_t(x));
    Put_LE32(r + 28, uint32_t(y));
    Put_LE32(r + 32, uint32_t(w));
    Put_LE32(r + 36, uint32_t(h));
    // The record's source is the whole path; copy it, since the loads below reuse buffers.
    char source[300];
    std::snprintf(source, sizeof source, "%s", path);
    RastPort* p16 = Load_All_Part_Direct(source, All_Palette, 16, x, y, w, h);
    RastPort* p15 = Load_All_Part_Direct(source, All_Palette, 15, x, y, w, h);
    if (p16 && p15) {
        char cut_path[300];
        std::snprintf(cut_path, sizeof cut_path, "%s\\%s.all", Dir_Table[13], cut);
        Save_All_Image(cut_path, p16, p15, nullptr);
    }
    if (p16) Free_RP(p16);
    if (p15) Free_RP(p15);
    return nullptr;
}

int Load_Cut_Index() {
    File_Handle f = fi_fopen(Make_Path("allfcut.lst", 13), "rb");
    if (!f) return 0;
    // Only a whole index is taken; a shorter file leaves the table empty.
    static uint8_t buffer[sizeof Cut_Index];
    int32_t got = fi_fread(buffer, 1, int32_t(sizeof buffer), f);
    fi_fclose(f);
    if (got != int32_t(sizeof buffer)) return 0;
    std::memcpy(Cut_Index, buffer, sizeof Cut_Index);
    return 1;
}

int Save_Cut_Index() {
    File_Handle f = File_Open(Make_Path("allfcut.lst", 13), 1);
    if (!f) return 0;
    File_Write(f, Cut_Index, int32_t(sizeof Cut_Index));
    File_Close(f);
    return 1;
}

int Load_RP_Raw(RastPort* picture, const char* path) {
    if (!picture || !path) return 0;
    File_Handle f = fi_fopen(path, "rb");
    if (!f) return 0;
    const BitMap& bm = *picture->bitmap;
    int32_t size = bm.width * bm.height * Bytes_Per_Pixel(bm.BitPlanes);
    int32_t got = fi_fread(bm.plane, 1, size, f);
    fi_fclose(f);
    return got == size ? 1 : 0;
}

int Save_RP_Raw(RastPort* picture, const char* path) {
    if (!picture || !path) return 0;
    File_Handle f = File_Open(path, 1);
    if (!f) return 0;
    const BitMap& bm = *picture->bitmap;
    int32_t size = bm.width * bm.height * Bytes_Per_Pixel(bm.BitPlanes);
    File_Write(f, bm.plane, size);
    File_Close(f);
    return 1;
}

int All_Unused_Zero() { return 0; }

int32_t* All_Unused_Pair(int32_t a, int32_t b) {
    unused_pair[0] = a;
    unused_pair[1] = b;
    return unused_pair;
}
