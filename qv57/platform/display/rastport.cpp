// RastPort records: a fixed pool set up at start, opening, locking and freeing pictures, and
// the two screen pictures.
#include "platform/display/rastport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/system/memory.h"
#include "platform/system/hooks.h"
#include "platform/system/trace.h"

// Hands out picture records and manages the virtual memory blocks behind them. Open_RP takes a
// record and allocates its blocks by handle; Lock_RP turns those handles into the plane and
// palette pointers, which drawing code needs; Free_RP gives back the blocks and then the record. A
// null rp.bitmap marks a pool record as free, and the search, the count and the release all rely
// on that one pointer. When the pool is full, single records come from M_Alloc and are tracked in
// a list. The screen picture stays outside this scheme, while Back_RP is an ordinary locked
// picture.
RastPort* ScreenRP = nullptr;
RastPort* Back_RP = nullptr;

namespace {

// Points to separately allocated records, so a record's address never moves while the pool exists.
// Non-null also tells Init_RP_Mem that it has already run.
RP_Record** pool = nullptr;
int32_t pool_size = 0;

// Records handed out by the memory manager because no pool record was free (and Back_RP,
// which is opened before the pool exists). They are ours to free: refusing them would leak
// them and raise a program error at every normal end.
std::vector<RP_Record*> extra_records;

RastPort screen_rp;
BitMap screen_bm;

// Compares addresses only and never reads through record, so Free_RP may ask about a pointer it
// knows nothing of.
bool in_pool(const RP_Record* record) {
    for (int32_t i = 0; i < pool_size; ++i)
        if (pool[i] == record) return true;
    return false;
}

bool is_extra(const RP_Record* record) {
    return std::find(extra_records.begin(), extra_records.end(), record) != extra_records.end();
}

RP_Record* record_of(RastPort* rp) {
    // Steps back from the embedded RastPort to the start of its record. The result means something
    // only if rp really lies in an RP_Record, so check it with in_pool or is_extra before use.
    return reinterpret_cast<RP_Record*>(reinterpret_cast<char*>(rp) - offsetof(RP_Record, rp));
}

void show_at_corner(RastPort* rp) {
    if (ScreenRP) Blit(rp, 0, 0, rp->bitmap->width, rp->bitmap->height, ScreenRP, 0, 0);
}

}  // namespace

int32_t RP_Pool_Size() {
    return pool_size;
}

int32_t RP_Open_Count() {
    int32_t n = 0;
    for (int32_t i = 0; i < pool_size; ++i) n += pool[i]->rp.bitmap != nullptr;
    // A record beyond the pool is listed only while in use.
    return n + int32_t(extra_records.size());
}

int Init_RP_Mem(int32_t count) {
    if (pool || count < 1) return 0;
    pool = static_cast<RP_Record**>(M_Alloc(count * static_cast<int32_t>(sizeof(RP_Record*))));
    if (!pool) return 0;
    for (int32_t i = 0; i < count; ++i) {
        pool[i] = static_cast<RP_Record*>(M_Alloc(static_cast<int32_t>(sizeof(RP_Record))));
        if (!pool[i]) {
            // A partly filled pool still counts as success: if the record at index 30 fails, the
            // pool works with the 30 records before it, and later requests fall through to
            // extra_records.
            pool_size = i;
            Debug_RP("Init_RP_Mem: Konnte nicht alle gewünschten RP´s allokieren.");
            return 1;
        }
        std::memset(pool[i], 0, sizeof(RP_Record));
    }
    pool_size = count;
    return 1;
}

// Returns the records but not the pixel and palette blocks they refer to, so pictures from the
// pool have to be freed first. Afterwards Free_RP no longer recognises their pointers.
void Free_RP_Mem() {
    if (!pool) return;
    for (int32_t i = 0; i < pool_size; ++i) M_Free(pool[i]);
    M_Free(pool);
    pool = nullptr;
    pool_size = 0;
}

// Does not reserve a pool record: it stays free until the caller sets rp.bitmap, so two calls in a
// row can return the same one. A record from M_Alloc is listed at once. Null means that memory ran
// out.
RP_Record* Get_RP_Record() {
    for (int32_t i = 0; i < pool_size; ++i)
        if (!pool[i]->rp.bitmap) return pool[i];
    auto* record = static_cast<RP_Record*>(M_Alloc(static_cast<int32_t>(sizeof(RP_Record))));
    if (record) {
        std::memset(record, 0, sizeof(RP_Record));
        extra_records.push_back(record);
    }
    return record;
}

void Release_RP_Record(RP_Record* record) {
    if (!record) return;
    if (in_pool(record)) {
        std::memset(record, 0, sizeof(RP_Record));
        return;
    }
    // Unlisted before it is freed, so the list never holds a dead address that is_extra could
    // match.
    extra_records.erase(std::remove(extra_records.begin(), extra_records.end(), record), extra_records.end());
    M_Free(record);
}

RastPort* Open_RP(int32_t width, int32_t height, int32_t depth) {
    RP_Record* record = Get_RP_Record();
    // Bit 7 of depth asks for the pixels to be left uncleared, and the low seven bits are the real
    // depth: 0x90 opens a 16-bit picture without wiping it.
    const bool keep = (depth & 0x80) != 0;
    const int32_t d = keep ? (depth & 0x7F) : depth;
    const int32_t b = Bytes_Per_Pixel(d);
    // Multiplied in 64 bits so that large sides cannot wrap to a small size. The limit below keeps
    // the result within int32_t and leaves room for rounding up to an even size, as when 9 bytes
    // become 10.
    const int64_t size64 = int64_t{width} * b * height;
    int32_t plane = -1;
    if (record && width >= 0 && height >= 0 && size64 < 0x7FFFFFF0) {
        const auto size = static_cast<int32_t>(size64);
        plane = M_Alloc_Virtuell(size + (size & 1));
    }
    if (!record || plane < 0) {
        if (record) Release_RP_Record(record);
        if (plane >= 0) M_Free_Virtuell(plane);
        Debug_RP("Open_RP: Konnte RastPort nicht öffnen (Plane)|(RastPort)");
        return nullptr;
    }
    const auto size = static_cast<int32_t>(size64);
    std::memset(record, 0, sizeof(RP_Record));
    record->marker[0] = 'R';
    record->marker[1] = 'P';
    RastPort* rp = &record->rp;
    BitMap* bm = &record->bm;
    rp->bitmap = bm;
    bm->row_bytes = width * b;
    bm->height = height;
    bm->width = width;
    bm->BitPlanes = static_cast<uint8_t>(d);
    bm->plane_handle = plane;
    bm->palette_handle = -1;
    // One byte per pixel means palette colours, so only these pictures get a block of 256 triples,
    // zeroed to black. Depths 15, 16 and 24 give 2, 2 and 3 bytes and keep the handle at -1.
    if (b == 1) {
        bm->palette_handle = M_Alloc_Virtuell(768);
        void* palette = bm->palette_handle >= 0 ? M_Lock_Virtuell(bm->palette_handle) : nullptr;
        if (!palette) {
            if (bm->palette_handle >= 0) M_Free_Virtuell(bm->palette_handle);
            M_Free_Virtuell(plane);
            Release_RP_Record(record);
            Debug_RP("Open_RP: Konnte RastPort nicht öffnen (Palette)");
            return nullptr;
        }
        std::memset(palette, 0, 768);
        M_UnLock_Virtuell(bm->palette_handle);
    }
    if (!keep && size > 0) {
        if (void* pixels = M_Lock_Virtuell(plane)) {
            std::memset(pixels, 0, static_cast<size_t>(size));
            M_UnLock_Virtuell(plane);
        }
    }
    return rp;
}

int Lock_RP(RastPort* rp) {
    if (!rp) return 0;
    // The screen has no blocks to lock, so this succeeds without setting a plane pointer.
    if (rp == ScreenRP) return 1;
    BitMap* bm = rp->bitmap;
    if (!bm) return 0;
    bm->plane = static_cast<uint8_t*>(M_Lock_Virtuell(bm->plane_handle));
    if (!bm->plane) return 0;
    if (bm->palette_handle < 0) return 1;
    bm->palette = static_cast<uint8_t*>(M_Lock_Virtuell(bm->palette_handle));
    if (!bm->palette) {
        // Either both blocks end up locked or neither, so a caller that gets 0 must not call
        // Unlock_RP.
        M_UnLock_Virtuell(bm->plane_handle);
        return 0;
    }
    return 1;
}

void Unlock_RP(RastPort* rp) {
    if (!rp || rp == ScreenRP || !rp->bitmap) return;
    M_UnLock_Virtuell(rp->bitmap->plane_handle);
    if (rp->bitmap->palette_handle >= 0) M_UnLock_Virtuell(rp->bitmap->palette_handle);
}

RastPort* Open_Lock_RP(int32_t width, int32_t height, int32_t depth) {
    RastPort* rp = Open_RP(width, height, depth);
    if (!rp) return nullptr;
    if (!Lock_RP(rp)) return Free_RP(rp);
    return rp;
}

// Returns null on every path, so a caller can free a picture and clear its pointer in one
// assignment.
RastPort* Free_RP(RastPort* rp) {
    if (!rp) {
        Debug_Line("Free von NULL-Rastport", 1, 3696);
        return nullptr;
    }
    RP_Record* record = record_of(rp);
    // Membership is tested before rp->bitmap is read. A pool picture freed twice is caught by its
    // null bitmap, an extra one by its absence from the list.
    if (rp == ScreenRP || (!in_pool(record) && !is_extra(record)) || !rp->bitmap) {
        Platform_Program_Error(64000);
        return nullptr;
    }
    BitMap* bm = rp->bitmap;
    // The handle range is checked before M_Table is indexed. An unlocked picture is reported and
    // shown, but it is still freed below.
    if (bm->plane_handle < 0 || bm->plane_handle >= M_Table_Size || M_Table[bm->plane_handle].locks == 0) {
        Debug_RP("Free_RP: RastPort nicht gelockt");
        show_at_corner(rp);
    }
    M_Free_Virtuell(bm->plane_handle);
    if (bm->palette_handle >= 0) M_Free_Virtuell(bm->palette_handle);
    // Comes last because it wipes or frees the record that holds both handles.
    Release_RP_Record(record);
    return nullptr;
}

int Is_Locked(RastPort* rp) {
    if (!rp || !rp->bitmap) return 0;
    const int32_t handle = rp->bitmap->plane_handle;
    const int locks = (handle >= 0 && handle < M_Table_Size) ? M_Table[handle].locks : 0;
    char text[64];
    std::snprintf(text, sizeof text, "Is_Locked: %d", locks);
    Debug_RP(text);
    if (locks > 0) return 1;
    Debug_RP("Is Locked: RastPort nicht gelockt");
    show_at_corner(rp);
    return 0;
}

int Init_Screen_RP() {
    const Display_State& display = Display;
    std::memset(&screen_rp, 0, sizeof screen_rp);
    std::memset(&screen_bm, 0, sizeof screen_bm);
    screen_bm.width = display.width;
    screen_bm.height = display.height;
    screen_bm.BitPlanes = static_cast<uint8_t>(display.depth);
    screen_bm.row_bytes = display.width * Bytes_Per_Pixel(display.depth);
    screen_bm.plane_handle = -1;
    screen_bm.palette_handle = -1;
    screen_rp.bitmap = &screen_bm;
    ScreenRP = &screen_rp;
    Back_RP = Open_Lock_RP(display.width, display.height, display.depth);
    // In high colour the display shows Back_RP where the screen kernels wrote: one copy each.
    if (Back_RP && display.depth != 8)
        Screen_Show_Copy(Back_RP->bitmap->plane, Back_RP->bitmap->width * Bytes_Per_Pixel(display.depth));
    return Back_RP ? 1 : 0;
}

void Free_Screen_RP() {
    // The display must stop reading Back_RP's plane before that memory is freed.
    if (Screen_Shows_Copy()) Screen_Show_Copy(nullptr, 0);
    if (Back_RP) Back_RP = Free_RP(Back_RP);
    ScreenRP = nullptr;
}

void Dump_RP_Pool(int32_t minimum) {
    char text[64];
    for (int32_t i = 0; i < pool_size; ++i) {
        std::snprintf(text, sizeof text, "Nr: %d", i);
        Debug_RP(text);
        RastPort* rp = &pool[i]->rp;
        if (!rp->bitmap) continue;
        Debug_RP("BitMap OK");
        // Counts two bytes per pixel whatever the depth, so a 640 x 480 picture is weighed as
        // 614400 against minimum.
        const int64_t bytes = int64_t{rp->bitmap->width} * rp->bitmap->height * 2;
        if (bytes >= minimum) {
            show_at_corner(rp);
            std::snprintf(text, sizeof text, "%d %d", rp->bitmap->width, rp->bitmap->height);
            Debug_RP(text);
            std::snprintf(text, sizeof text, "%lld", static_cast<long long>(bytes));
            Debug_RP(text);
        }
    }
}
