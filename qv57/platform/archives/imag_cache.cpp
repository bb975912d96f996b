// The memory cache of pictures and data blocks, and the .img data block files:
// "IMAG", S (32-bit), a flag byte (0 raw), then S bytes; packed data is a 24-byte pack header
// and P packed bytes. A data block in memory is the flag byte and the S bytes.
#include "platform/archives/imag_cache.h"

#include <cstring>
#include <new>

#include "platform/archives/all_archive.h"
#include "platform/archives/arch_bytes.h"
#include "platform/display/blit.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "platform/archives/packer.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"

Cache_Entry Cache_Table[Cache_Table_Size];
Cache_Entry* Cache_List = nullptr;
int32_t Cache_Count = 0;
int32_t Cache_Reserve = 1500000;
int32_t Cache_Reserve_Low = 1300000;
int32_t Cache_Reserve_High = 3000000;

namespace {

bool inserted_since_evict = false;
// Size of the block Load_Imag made last: the size the cache records for it.
int32_t last_block_size = 0;

const char* const preload_list[] = {"A hghauptm.all", ""};

// Registered with the memory manager, which asks before it swaps.
const bool registered = (M_Cache_Release = Cache_Evict, true);

// What "free memory" the cache weighs against its reserve: the pool's free bytes, since every
// cached object lives in the pool.
int32_t free_memory() { return M_Free_Total(); }

const char* name_part(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == ':' || *p == '/') name = p + 1;
    return name;
}

bool same_key(const uint32_t a[2], const uint32_t b[2]) { return a[0] == b[0] && a[1] == b[1]; }

bool is_img_name(const char* name) {
    size_t n = std::strlen(name);
    if (n < 3) return false;
    const char* e = name + n - 3;
    return (e[0] | 0x20) == 'i' && (e[1] | 0x20) == 'm' && (e[2] | 0x20) == 'g';
}

void free_object(Cache_Entry& e) {
    if (!e.Object) return;
    if (e.Kind == Cache_Kind_Block) Free_Block(e.Object);
    else if (e.Kind == Cache_Kind_Picture) Free_RP(static_cast<RastPort*>(e.Object));
    e.Object = nullptr;
}

RastPort* copy_picture(RastPort* source, RastPort* target) {
    const BitMap& s = *source->bitmap;
    if (!target) {
        target = Open_Lock_RP(s.width, s.height, s.BitPlanes | 0x80);
        if (!target) return nullptr;
    }
    Blit(source, 0, 0, s.width, s.height, target, 0, 0);
    return target;
}

// A cached block's data with its size: raw data stays the cache's, packed data is unpacked
// into a new block for the caller.
uint8_t* block_data(const Cache_Entry& e, int32_t* size) {
    auto* block = static_cast<uint8_t*>(e.Object);
    int32_t s = e.Size - 1;
    if (block[0] == 0) {
        *size = s;
        return block + 1;
    }
    if (s < int32_t(Pack_Block_Header)) return nullptr;
    uint32_t u = Get_LE32(block + 1 + 4), p = Get_LE32(block + 1 + 8);
    if (p > uint32_t(s) - Pack_Block_Header || u > 0x7FFFFFF0u) return nullptr;
    uint8_t* out = Unpack_Block(block + 1);
    if (out) *size = int32_t(u);
    return out;
}

Cache_Entry* find(const char* path) {
    uint32_t key[2];
    Cache_Key(name_part(path), key);
    for (Cache_Entry* e = Cache_List; e; e = e->Next)
        if (same_key(e->Key, key)) return e;
    return nullptr;
}

// The lookup behind Cache_Lookup, also reporting the size of returned block data.
void* lookup(RastPort* target, const char* path, int copy_flag, int32_t* block_size) {
    if (!path || std::strlen(path) < 4 || Cache_Off) return nullptr;
    int kind = is_img_name(path) ? Cache_Kind_Block : Cache_Kind_Picture;
    Cache_Entry* e = find(path);
    if (!e || !e->Object || e->Kind != kind) return nullptr;
    e->Busy = 1;
    ++e->Hits;
    void* result = nullptr;
    if (kind == Cache_Kind_Block) {
        int32_t size = 0;
        result = block_data(*e, &size);
        if (block_size) *block_size = size;
    } else {
        auto* cached = static_cast<RastPort*>(e->Object);
        result = copy_flag ? copy_picture(cached, target) : cached;
    }
    e->Busy = 0;
    return result;
}

File_Handle open_in(const char* name, int folder) {
    char* path = Make_Path(name, folder);
    return path ? fi_fopen(path, "rb") : nullptr;
}

int32_t file_size(File_Handle f) {
    int32_t here = File_Seek(f, 0, 2);
    int32_t end = File_Seek(f, here, 0);
    return end;
}

}  // namespace

void Cache_Key(const char* name, uint32_t key[2]) {
    uint8_t bytes[8] = {0};
    for (int i = 0; i < 8 && name[i] && name[i] != '.'; ++i) bytes[i] = uint8_t(name[i]);
    key[0] = Get_LE32(bytes);
    key[1] = Get_LE32(bytes + 4);
}

void Cache_Reset() {
    for (auto& e : Cache_Table) e = Cache_Entry();
    Cache_List = nullptr;
    Cache_Count = 0;
    Cache_Reserve = 1500000;
    Cache_Reserve_Low = 1300000;
    Cache_Reserve_High = 3000000;
    inserted_since_evict = false;
}

void* Cache_Lookup(RastPort* target, const char* path, int, int copy_flag) {
    return lookup(target, path, copy_flag, nullptr);
}

Cache_Entry* Cache_Insert(void* object, const char* base_name, int kind) {
    if (!object) {
        for (int i = 0; preload_list[i][0]; ++i) {
            if (free_memory() <= Cache_Reserve) break;
            if (preload_list[i][0] != 'A') continue;
            RastPort* rp = Load_All_Image(Make_Path(preload_list[i] + 2, 2), All_Palette, Screen_Depth);
            if (rp) Free_RP(rp);
        }
        return nullptr;
    }
    if (free_memory() <= Cache_Reserve) return nullptr;
    Cache_Entry* e = nullptr;
    for (int i = Cache_Table_Size - 1; i >= 0; --i)
        if (Cache_Table[i].Kind == Cache_Kind_Free) {
            e = &Cache_Table[i];
            break;
        }
    if (!e) return nullptr;
    Cache_Key(base_name, e->Key);
    e->Busy = 0;
    e->Next = Cache_List;
    Cache_List = e;
    e->Kind = uint8_t(kind);
    e->Hits = 0;
    if (kind == Cache_Kind_Picture) {
        const BitMap& bm = *static_cast<RastPort*>(object)->bitmap;
        e->Size = bm.row_bytes * bm.height;
    } else {
        e->Size = last_block_size;
    }
    e->Object = object;
    ++Cache_Count;
    return e;
}

Cache_Entry* Cache_Insert_Copy(void* object, const char* path, int kind) {
    if (!object || !path || std::strlen(path) < 4 || Cache_Off) return nullptr;
    const char* name = name_part(path);
    if (Param_486) Cache_Reserve_Low = Cache_Reserve = 3000000;
    Cache_Entry* e = Cache_Insert(object, name, kind);
    if (!e) return nullptr;
    if (kind == Cache_Kind_Picture) {
        auto* source = static_cast<RastPort*>(object);
        const BitMap& s = *source->bitmap;
        RastPort* copy = Open_Lock_RP(s.width, s.height, s.BitPlanes | 0x80);
        if (!copy) {
            // Release the entry again: it is the head of the list.
            Cache_List = e->Next;
            --Cache_Count;
            *e = Cache_Entry();
            return nullptr;
        }
        std::memcpy(copy->bitmap->plane, s.plane, size_t(s.row_bytes) * size_t(s.height));
        copy->bitmap->Packed = s.Packed;
        e->Object = copy;
    }
    inserted_since_evict = true;
    if (Cache_Reserve > Cache_Reserve_Low) Cache_Reserve -= 50000;
    return e;
}

int Cache_Contains(const void* block) {
    for (Cache_Entry* e = Cache_List; e; e = e->Next)
        if (e->Object && e->Object == block) return 1;
    return 0;
}

int Cache_Evict(int32_t n) {
    int32_t t = n / 4;
    int32_t best = (1 << 28) - 1;
    Cache_Entry* candidate = nullptr;
    do {
        for (Cache_Entry* e = Cache_List; e; e = e->Next)
            if (e->Object && !e->Busy && e->Hits <= best && e->Size > t) {
                candidate = e;
                best = e->Hits;
            }
        t /= 10;
    } while (t != 0);
    if (!candidate) return 0;
    free_object(*candidate);
    if (inserted_since_evict) {
        if (Cache_Reserve < Cache_Reserve_High) Cache_Reserve += 100000;
        inserted_since_evict = false;
    }
    return 1;
}

void Cache_Free_All(int flag) {
    while (Cache_List) {
        Cache_Entry* e = Cache_List;
        Cache_List = e->Next;
        --Cache_Count;
        free_object(*e);
        e->Kind = Cache_Kind_Free;
        e->Next = nullptr;
        if (flag) break;
    }
}

uint8_t* Load_Imag(const char* name, int folder) {
    File_Handle f = open_in(name, folder);
    if (!f) return nullptr;
    uint8_t head[8];
    uint8_t* block = nullptr;
    int32_t size = file_size(f);
    if (fi_fread(head, 1, 8, f) == 8 && std::memcmp(head, "IMAG", 4) == 0) {
        uint32_t s = Get_LE32(head + 4);
        // The flag byte and S bytes must all be in the file.
        if (size >= 9 && s <= uint32_t(size - 9)) {
            block = static_cast<uint8_t*>(M_Alloc(int32_t(s + 1)));
            if (block && fi_fread(block, 1, int32_t(s + 1), f) != int32_t(s + 1)) {
                M_Free(block);
                block = nullptr;
            }
            if (block) last_block_size = int32_t(s + 1);
        }
    }
    fi_fclose(f);
    return block;
}

void Load_Imag_Block(const char* name, int folder, void* buffer, int32_t offset, int32_t length) {
    if (!name || offset < 0 || length < 0) return;
    int32_t size = 0;
    auto* data = static_cast<uint8_t*>(lookup(nullptr, name, 1, &size));
    if (data) {
        if (buffer && int64_t(offset) + length <= size) std::memcpy(buffer, data + offset, size_t(length));
        if (!Cache_Contains(data - 1)) M_Free(data);
        return;
    }
    File_Handle f = open_in(name, folder);
    if (!f) return;
    int32_t fsize = file_size(f);
    uint8_t head[9];
    bool cache_it = false;
    int32_t got = fi_fread(head, 1, 9, f);
    if (got >= 4 && std::memcmp(head, "IMAG", 4) == 0) {
        if (got == 9 && head[8] == 0) {
            File_Seek(f, 9 + offset, 0);
            if (buffer) fi_fread(buffer, 1, length, f);
        } else if (got == 9 && buffer) {
            uint8_t ph[Pack_Block_Header];
            if (fi_fread(ph, 1, int32_t(Pack_Block_Header), f) == int32_t(Pack_Block_Header)) {
                uint32_t t = Get_LE32(ph), u = Get_LE32(ph + 4), p = Get_LE32(ph + 8);
                // The packed bytes must be in the file, and the wanted range in the data.
                bool fits = fsize >= 33 && p <= uint32_t(fsize - 33) && int64_t(offset) + length <= int64_t(u) &&
                            u <= 0x7FFFFFF0u;
                auto* packed = fits ? static_cast<uint8_t*>(M_Alloc(int32_t(p ? p : 1))) : nullptr;
                auto* out = packed ? static_cast<uint8_t*>(M_Alloc(int32_t(u ? u : 1))) : nullptr;
                if (out && fi_fread(packed, 1, int32_t(p), f) == int32_t(p) && Unpack_Bytes(packed, p, t, out, u))
                    std::memcpy(buffer, out + offset, size_t(length));
                if (out) M_Free(out);
                if (packed) M_Free(packed);
            }
            cache_it = true;
        }
    } else {
        File_Seek(f, offset, 0);
        if (buffer) fi_fread(buffer, 1, length, f);
        cache_it = true;
    }
    fi_fclose(f);
    if (cache_it) {
        uint8_t* block = Load_Imag(name, folder);
        if (block && !Cache_Insert_Copy(block, name, Cache_Kind_Block)) M_Free(block);
    }
}
