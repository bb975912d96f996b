// Stand-ins for the picture records, files and picture operations until those land.
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/arch_pending.h"
#include "platform/memory.h"
#include "platform/rastport.h"

RastPort* ScreenRP = nullptr;
RastPort* Back_RP = nullptr;
char Line_Buffer[256];
uint8_t Interface_Switches[30];

namespace {
int stub_depth = 16;
char path_buffer[256];
}  // namespace

int Stub_Set_Screen_Depth(int depth) { return stub_depth = depth; }
int Screen_Depth() { return stub_depth; }

RastPort* Open_RP(int32_t width, int32_t height, int32_t depth) {
    bool clear = !(depth & 0x80);
    depth &= 0x7F;
    if (width < 1 || height < 1) return nullptr;
    auto* rec = static_cast<RP_Record*>(std::calloc(1, sizeof(RP_Record)));
    int32_t bpp = Bytes_Per_Pixel(depth);
    int32_t size = width * bpp * height;
    auto* plane = static_cast<uint8_t*>(M_Alloc(size + (size & 1)));
    if (!plane) {
        std::free(rec);
        return nullptr;
    }
    if (clear) std::memset(plane, 0, size_t(size));
    rec->marker[0] = 'R';
    rec->marker[1] = 'P';
    rec->rp.bitmap = &rec->bm;
    rec->bm.row_bytes = width * bpp;
    rec->bm.height = height;
    rec->bm.width = width;
    rec->bm.plane = plane;
    rec->bm.palette_handle = -1;
    rec->bm.BitPlanes = uint8_t(depth);
    if (bpp == 1) {
        rec->bm.palette = static_cast<uint8_t*>(M_Alloc(768));
        if (!rec->bm.palette) {
            M_Free(plane);
            std::free(rec);
            return nullptr;
        }
        std::memset(rec->bm.palette, 0, 768);
        rec->bm.palette_handle = 0;
    }
    return &rec->rp;
}
int Lock_RP(RastPort* rp) { return rp ? 1 : 0; }
void Unlock_RP(RastPort*) {}
RastPort* Open_Lock_RP(int32_t width, int32_t height, int32_t depth) { return Open_RP(width, height, depth); }
RastPort* Free_RP(RastPort* rp) {
    if (!rp) return nullptr;
    M_Free(rp->bitmap->plane);
    if (rp->bitmap->palette) M_Free(rp->bitmap->palette);
    std::free(reinterpret_cast<char*>(rp) - offsetof(RP_Record, rp));
    return nullptr;
}

std::FILE* fi_fopen(const char* path, const char* mode) {
    std::string p = path;
    for (auto& c : p)
        if (c == '\\') c = '/';
    return std::fopen(p.c_str(), mode);
}
size_t fi_fread(void* buffer, size_t size, size_t count, std::FILE* handle) {
    return std::fread(buffer, 1, size * count, handle);
}
int fi_fclose(std::FILE* handle) { return std::fclose(handle); }

std::string Stub_Dirs[21];
char* Make_Path(const char* name, int folder) {
    if (!name) return nullptr;
    std::snprintf(path_buffer, sizeof path_buffer, "%s\\%s", Stub_Dirs[folder].c_str(), name);
    return path_buffer;
}

void Blit(RastPort* s, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* d, int32_t dx, int32_t dy) {
    if (!s || !d) return;
    BitMap& a = *s->bitmap;
    BitMap& b = *d->bitmap;
    int32_t bpp = Bytes_Per_Pixel(a.BitPlanes);
    for (int32_t y = 0; y < h; ++y) {
        if (sy + y < 0 || sy + y >= a.height || dy + y < 0 || dy + y >= b.height) continue;
        for (int32_t x = 0; x < w; ++x) {
            if (sx + x < 0 || sx + x >= a.width || dx + x < 0 || dx + x >= b.width) continue;
            std::memcpy(b.plane + (dy + y) * b.row_bytes + (dx + x) * bpp,
                        a.plane + (sy + y) * a.row_bytes + (sx + x) * bpp, size_t(bpp));
        }
    }
}
void Blit_Scaled(RastPort* s, RastPort* d, int32_t w, int32_t h) {
    if (!s || !d || w < 1 || h < 1 || w > 1024 || h > 768) return;
    BitMap& a = *s->bitmap;
    BitMap& b = *d->bitmap;
    int32_t bpp = Bytes_Per_Pixel(a.BitPlanes);
    int32_t stepx = a.width * 128 / w, stepy = a.height * 128 / h;
    for (int32_t i = 0; i < h && i < b.height; ++i)
        for (int32_t j = 0; j < w && j < b.width; ++j)
            std::memcpy(b.plane + i * b.row_bytes + j * bpp,
                        a.plane + (stepy * i / 128) * a.row_bytes + (stepx * j / 128) * bpp, size_t(bpp));
}
void Line_565_To_555(uint16_t* destination, const uint16_t* source, int32_t count) {
    for (int32_t i = 0; i < count; ++i) destination[i] = uint16_t(((source[i] >> 1) & 0x7FE0) | (source[i] & 0x1F));
}
