// Weak stand-ins for services of other platform modules that land separately; the real
// definitions replace them as they arrive.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/arch_pending.h"
#include "platform/blit.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/program_main.h"
#include "platform/rastport.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN char Line_Buffer[256];
QV57_STANDIN uint8_t Interface_Switches[30];
QV57_STANDIN Display_State Display = {640, 480, 16, false, nullptr, 0};

namespace host {
// Only this file's stand-in file record; the host's own replaces all of this.
class File {
public:
    std::FILE* f;
};
}  // namespace host

std::string Stub_Drive_Root;
QV57_STANDIN char Dir_Table[Dir_Table_Count][256];

namespace {
char path_buffer[256];

std::string native(const char* dos) {
    std::string p = dos;
    if (p.size() >= 2 && p[1] == ':') p = Stub_Drive_Root + p.substr(2);
    for (auto& c : p)
        if (c == '\\') c = '/';
    return p;
}

File_Handle open(const char* path, const char* mode) {
    if (!path) return nullptr;
    std::FILE* f = std::fopen(native(path).c_str(), mode);
    return f ? new host::File{f} : nullptr;
}
}  // namespace

QV57_STANDIN File_Handle File_Open(const char* path, int32_t mode) {
    if (!path) return nullptr;
    if (mode == 1) {
        File_Handle c = open(path, "wb");
        if (!c) return nullptr;
        std::fclose(c->f);
        delete c;
    }
    return open(path, "r+b");
}
QV57_STANDIN int32_t File_Read(File_Handle file, void* buffer, int32_t n) {
    return file && n > 0 ? int32_t(std::fread(buffer, 1, size_t(n), file->f)) : 0;
}
QV57_STANDIN int32_t File_Write(File_Handle file, const void* data, int32_t n) {
    if (file && n > 0) std::fwrite(data, 1, size_t(n), file->f);
    return n;
}
QV57_STANDIN int32_t File_Seek(File_Handle file, int32_t offset, int32_t origin) {
    if (!file) return -1;
    auto before = int32_t(std::ftell(file->f));
    std::fseek(file->f, offset, origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET);
    return before;
}
QV57_STANDIN void File_Close(File_Handle file) {
    if (!file) return;
    std::fclose(file->f);
    delete file;
}
QV57_STANDIN File_Handle fi_fopen(const char* path, const char* mode) { return open(path, mode); }
QV57_STANDIN int32_t fi_fread(void* buffer, int32_t size, int32_t count, File_Handle file) {
    if (!file || size <= 0 || count <= 0) return 0;
    return int32_t(std::fread(buffer, 1, size_t(size) * size_t(count), file->f));
}
QV57_STANDIN int fi_fclose(File_Handle file) {
    if (!file) return -1;
    std::fclose(file->f);
    delete file;
    return 0;
}
QV57_STANDIN char* Make_Path(const char* name, int32_t folder) {
    if (!name || folder < 0 || folder >= Dir_Table_Count) return nullptr;
    std::snprintf(path_buffer, sizeof path_buffer, "%s\\%s", Dir_Table[folder], name);
    return path_buffer;
}
QV57_STANDIN int File_Exists(const char* path) {
    File_Handle f = open(path, "rb");
    if (!f) return 0;
    fi_fclose(f);
    return 1;
}

QV57_STANDIN void Blit(RastPort* s, int32_t sx, int32_t sy, int32_t w, int32_t h, RastPort* d, int32_t dx,
                       int32_t dy) {
    if (!s || !d || !s->bitmap || !d->bitmap || !s->bitmap->plane || !d->bitmap->plane) return;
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
QV57_STANDIN void Blit_Scaled(RastPort* s, RastPort* d, int32_t w, int32_t h) {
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
QV57_STANDIN void Line_565_To_555(uint16_t* destination, const uint16_t* source, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        destination[i] = uint16_t(((source[i] >> 1) & 0x7FE0) | (source[i] & 0x1F));
}
QV57_STANDIN void Bar(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    if (!rp || !rp->bitmap || !rp->bitmap->plane) return;
    BitMap& b = *rp->bitmap;
    uint16_t c = uint16_t(colour);
    if (b.BitPlanes == 15) c = uint16_t(((c >> 1) & 0x7FE0) | (c & 0x1F));
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x; i < x + w; ++i)
            if (i >= 0 && j >= 0 && i < b.width && j < b.height) {
                b.plane[j * b.row_bytes + i * 2] = uint8_t(c);
                b.plane[j * b.row_bytes + i * 2 + 1] = uint8_t(c >> 8);
            }
}
QV57_STANDIN void Wait_Input() {}
QV57_STANDIN void Pump_Messages() {}
QV57_STANDIN int32_t Get_Buttons() { return 0; }
QV57_STANDIN std::atomic<int32_t> Pending_Key{0};
QV57_STANDIN std::atomic<Video_Pump_Fn> Video_Pump{nullptr};
QV57_STANDIN std::atomic<int32_t> Video_Playing{0};
QV57_STANDIN uint8_t* Screen_Lock(const char*, int32_t*, int32_t, int32_t, int32_t, int32_t) { return nullptr; }
QV57_STANDIN void Screen_Unlock(const char*) {}
QV57_STANDIN Font* Open_Font(const char*, int32_t, int32_t) { return nullptr; }
QV57_STANDIN Font* Free_Font(Font*) { return nullptr; }
QV57_STANDIN int Open_Text_Buffers() { return 1; }
QV57_STANDIN void Free_Text_Buffers() {}
QV57_STANDIN int Pointer_Init() { return 1; }
QV57_STANDIN void Pointer_Exit() {}
QV57_STANDIN Pointer_Shape* Load_Pointer_Shape(const char*, int32_t) { return nullptr; }
QV57_STANDIN int Free_Pointer_Shape(Pointer_Shape*) { return 0; }
QV57_STANDIN Pointer_Shape* Set_Pointer(Pointer_Shape* shape) { return shape; }
QV57_STANDIN void Message_Box(const char* text) {
    std::printf("%s", text);
    std::fflush(stdout);
}
QV57_STANDIN void Stop_Program() {}
QV57_STANDIN int Screen_Open(int32_t width, int32_t height, int32_t depth) {
    if (depth != 15 && depth != 16) return 0;
    Display.width = width;
    Display.height = height;
    Display.depth = depth;
    return 1;
}
QV57_STANDIN void DD_Release() {}
