// Pool allocator of the football game: 8000 records, best fit, guard bytes, and virtual
// handles swapped to "%d.swp" in the current folder when the pool runs short.
#include "platform/system/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "host/files.h"
#include "host/sysinfo.h"
#include "platform/system/hooks.h"
#include "platform/system/trace.h"

// Hands out memory from one malloc'd pool whose blocks are described by this table, not by headers
// in the pool. An unused record with a size is a free block, and one with size 0 is an empty slot.
// M_Alloc splits the best fitting free block and M_Free joins a block with the free one behind it.
// A virtual handle takes two records: its own, and the normal block that holds its bytes while
// loaded. Unlocked handles can be swapped to disk when space runs out, so their data may be used
// only between M_Lock_Virtuell and M_UnLock_Virtuell. M_Init must come first.
M_Record M_Table[M_Table_Size];

namespace {

uint8_t* pool_start = nullptr;
int32_t pool_size = 0;
bool initialised = false;
int32_t virtual_limit = 0;

int32_t marker_saved[2];
int32_t marker_depth = 0;

char mem_text[160];

void report(const char* text) {
    Debug_Mem(text);
}

// The block length of the old 32-bit program is n - (n mod 4) + 12. Records here hold
// pointers and 64-bit values, so every block is kept on an 8-byte boundary: the length is
// rounded up to a multiple of 8 and the pool begins 4 bytes past an 8-byte boundary, which
// puts every caller's address (block + 4) on one.
int64_t block_length(int32_t n) {
    // For n = 10 this is 10 - 2 + 12 + 7 = 27, cut to 24: 4 guard bytes, 16 usable bytes and 4
    // guard bytes. The 64-bit sum keeps a huge n from overflowing before M_Alloc refuses it.
    return (int64_t{n} - (n % 4) + 12 + 7) & ~int64_t{7};
}
// A virtual handle's own rounded size, a plain number.
int64_t virtual_length(int32_t n) {
    return int64_t{n} - (n % 4) + 12;
}

// The address malloc gave; pool_start lies 4 bytes past it, so only this one may go to free.
uint8_t* pool_memory = nullptr;

void clear_record(M_Record& r) {
    std::memset(&r, 0, sizeof r);
}

// A handle is its own record number, stored again in the record; a cleared record fails the virt
// test, so a freed handle is refused until its slot is used again.
bool valid_handle(int32_t handle) {
    return handle >= 0 && handle < M_Table_Size && M_Table[handle].virt && M_Table[handle].handle == handle;
}

void swap_name(char* out, size_t size, int32_t handle) {
    std::snprintf(out, size, "%d.swp", handle);
}

// Writes a swap candidate's bytes to its file and frees its memory. False when the file
// cannot be created; a short write ends the program.
bool swap_out(int32_t handle) {
    M_Record& r = M_Table[handle];
    char name[32];
    swap_name(name, sizeof name, handle);
    std::unique_ptr<host::File> f = host::openFile(name, host::OpenMode::CreateWrite);
    if (!f) return false;
    size_t written = f->write(r.data, static_cast<size_t>(r.size));
    // A close that fails to flush the rest is a short write as well.
    if (!f->close()) written = 0;
    if (written < static_cast<size_t>(r.size)) {
        report("M_Alloc: Schreibfehler auf Platte?");
        // A lost swap file loses a picture: this ends the program as a failure, not a success.
        Exit_Process(3);
    }
    // Frees the normal block behind the handle. The handle's record keeps its size, which
    // M_Lock_Virtuell needs to read the file back.
    M_Free(r.data);
    r.data = nullptr;
    r.swapped = 1;
    return true;
}

}  // namespace

M_Cache_Release_Fn M_Cache_Release = nullptr;

uint8_t* M_Pool_Start() {
    return pool_start;
}
int32_t M_Pool_Size() {
    return pool_size;
}

int M_Init(int32_t size, int32_t limit, int32_t) {
    if (size <= 5119) {
        report("Für so wenig Speicher bitte DOS-Funktionen verwenden!");
        return 0;
    }
    if (initialised) {
        report("M_Init bereits einmal aufgerufen");
        return 0;
    }
    // Rounded down to a multiple of 8, so splitting off block lengths leaves remainders that are
    // multiples of 8 too.
    size &= ~7;
    pool_memory = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size) + 16));
    if (!pool_memory) {
        report("Nicht genügend Speicher");
        return 0;
    }
    pool_start = pool_memory + 4;
    pool_size = size;
    virtual_limit = limit;
    std::memset(M_Table, 0, sizeof M_Table);
    // The whole pool starts as a single free block in record 0.
    M_Table[0].data = pool_start;
    M_Table[0].size = size;
    marker_depth = 0;
    initialised = true;
    return 1;
}

int M_Exit() {
    if (!initialised) {
        report("M_Init noch nicht aufgerufen");
        return 0;
    }
    for (auto& r : M_Table) {
        // Blocks still in use are reported but do not stop the exit. A loaded handle gives two
        // lines, one for itself and one for its memory block.
        if (!r.used) continue;
        std::snprintf(mem_text, sizeof mem_text, "Block nicht befreit: size=%d typ: %s", r.size,
                      r.virt ? "virtuell" : "normal");
        report(mem_text);
    }
    std::free(pool_memory);
    pool_memory = nullptr;
    pool_start = nullptr;
    pool_size = 0;
    std::memset(M_Table, 0, sizeof M_Table);
    initialised = false;
    return 1;
}

// Each round scans the table once for the smallest free block that fits and notes an unlocked,
// loaded handle that could be swapped out. Failure gives null after a report, or null alone before
// M_Init.
void* M_Alloc(int32_t n) {
    if (!initialised) return nullptr;
    if (n < 1 || block_length(n) > pool_size - 4) {
        std::snprintf(mem_text, sizeof mem_text, "M_Alloc: Illegaler Wert %d", n);
        report(mem_text);
        return nullptr;
    }
    const auto length = static_cast<int32_t>(block_length(n));
    for (;;) {
        int candidate = -1;
        int unused = 0;
        int best = -1;
        int32_t best_rest = pool_size;
        for (int i = 0; i < M_Table_Size; ++i) {
            const M_Record& r = M_Table[i];
            if (r.virt && r.used && r.locks == 0 && r.data) candidate = i;
            if (r.used) continue;
            ++unused;
            // Empty slots have size 0, so their rest is negative and they are never chosen, though
            // they do count as unused.
            const int32_t rest = r.size - length;
            if (rest >= 0 && rest < best_rest) {
                best_rest = rest;
                best = i;
                if (rest == 0) break;
            }
        }
        if (unused == 0) {
            report("M_Alloc: Keine freien Blöcke mehr");
            return nullptr;
        }
        if (best < 0) {
            if (M_Cache_Release) M_Cache_Release(length);
            // Swapping sets the handle's data to null, so the next round cannot pick it again, and
            // the search ends once no handle is left to swap.
            if (candidate >= 0 && swap_out(candidate)) continue;
            std::snprintf(mem_text, sizeof mem_text, "M_Alloc: first konnte nicht belegt werden: %d", length);
            report(mem_text);
            std::snprintf(mem_text, sizeof mem_text, "M_Alloc: Größter Block: %d MemMax: %d ",
                          M_Largest_Free(), M_Free_Total());
            report(mem_text);
            return nullptr;
        }
        M_Record& block = M_Table[best];
        // A free block of 104 bytes asked for 24 leaves 80, which go to an empty slot as a new
        // free block starting 24 bytes further on. Without an empty slot the request fails and the
        // block stays untouched.
        if (block.size > length) {
            int empty = -1;
            for (int i = 0; i < M_Table_Size; ++i) {
                if (!M_Table[i].used && M_Table[i].size == 0) {
                    empty = i;
                    break;
                }
            }
            if (empty < 0) {
                report("M_Alloc: second konnte nicht belegt werden");
                return nullptr;
            }
            M_Table[empty].data = block.data + length;
            M_Table[empty].size = block.size - length;
            M_Table[empty].used = 0;
        }
        block.used = 1;
        // Must follow the split, which still needs the old size.
        block.size = length;
        std::memset(block.data, 0xEE, 4);
        std::memset(block.data + length - 4, 0xEE, 4);
        // The caller's address lies 4 bytes into the block, just behind the front guard; M_Free
        // relies on that distance.
        return block.data + 4;
    }
}

// Finds the block by comparing addresses across the table, so only the exact address M_Alloc
// returned is accepted. Null and unknown addresses are reported and change nothing.
void M_Free(void* address) {
    auto* p = static_cast<uint8_t*>(address);
    if (!p) {
        report("M_Free von NULL-Pointer");
        return;
    }
    if (!pool_start || p < pool_start || p > pool_start + pool_size + 4) {
        report("M_Free von Illegalem Pointer");
        return;
    }
    for (auto& r : M_Table) {
        if (r.size == 0 || r.data + 4 != p) continue;
        // A free block keeps its start address in the table, so a second release is noticed here
        // as long as no earlier block has absorbed it.
        if (!r.used || r.virt) {
            report("Pointer bereits freigegeben");
            return;
        }
        r.used = 0;
        uint8_t* end = r.data + r.size;
        for (auto& next : M_Table) {
            // Only the free block directly behind is joined: 24 freed bytes in front of 80 free
            // ones become one block of 104, and the freed record turns into an empty slot. Joining
            // with a block in front is left to M_Merge.
            if (&next != &r && !next.used && next.size > 0 && next.data == end) {
                next.data = r.data;
                next.size += r.size;
                clear_record(r);
                break;
            }
        }
        return;
    }
    report("Pointer nicht in Liste");
}

// Joins all neighbouring free blocks. A block that grows may now touch one already passed in the
// table, so the scan repeats until a full pass joins nothing.
int M_Merge() {
    bool merged = true;
    while (merged) {
        merged = false;
        for (auto& r : M_Table) {
            if (r.used || r.size <= 0) continue;
            for (auto& other : M_Table) {
                if (&other == &r || other.used || other.size <= 0) continue;
                if (other.data == r.data + r.size) {
                    r.size += other.size;
                    clear_record(other);
                    merged = true;
                }
            }
        }
    }
    return 1;
}

int32_t M_Alloc_Virtuell(int32_t n) {
    if (n < 1 || virtual_length(n) > pool_size - 4) {
        std::snprintf(mem_text, sizeof mem_text, "M_Alloc_Virtuell: Illegaler Wert %d", n);
        report(mem_text);
        return -1;
    }
    const auto length = static_cast<int32_t>(virtual_length(n));
    // Swapped-out handles count against the limit as well, so it bounds memory and disk together.
    if (virtual_limit - M_Used_Virtual() - length < 0) {
        report("M_Alloc_Virtuell: Kein Virtueller Speicher mehr!");
        return -1;
    }
    for (int i = 0; i < M_Table_Size; ++i) {
        M_Record& r = M_Table[i];
        if (r.used || r.size != 0) continue;
        // Claimed before its memory is asked for, so the allocation cannot hand this
        // record out as a split remainder.
        r.size = length;
        r.used = 1;
        r.virt = 1;
        r.handle = i;
        r.locks = 0;
        r.swapped = 0;
        // This may swap out other handles. The new one cannot be chosen, since its data is still
        // null.
        r.data = static_cast<uint8_t*>(M_Alloc(length));
        if (!r.data) {
            clear_record(r);
            return -1;
        }
        return i;
    }
    std::snprintf(mem_text, sizeof mem_text, "M_Alloc_Virtuell: first konnte nicht belegt werden: %d",
                  length);
    report(mem_text);
    return -1;
}

// Locks nest: each further call adds one and returns the same address. The first lock may load the
// data to a new place, so an address from before the last unlock must not be used again.
void* M_Lock_Virtuell(int32_t handle) {
    if (!valid_handle(handle)) {
        report("M_Lock_Virtuell: ungültiger handle?");
        return nullptr;
    }
    M_Record& r = M_Table[handle];
    if (r.locks > 0) {
        ++r.locks;
        return r.data;
    }
    if (!r.data) {
        auto* data = static_cast<uint8_t*>(M_Alloc(r.size));
        if (!data) return nullptr;
        char name[32];
        swap_name(name, sizeof name, handle);
        std::unique_ptr<host::File> f = host::openFile(name, host::OpenMode::Read);
        if (!f) {
            report("M_Lock_Virtuell 2: Fehler beim Lesen des .swp Files");
            M_Free(data);
            // The handle stays swapped out, so a later lock can try again.
            return nullptr;
        }
        const size_t got = f->read(data, static_cast<size_t>(r.size));
        f.reset();
        if (got < static_cast<size_t>(r.size)) {
            // The picture's bytes are gone: report the failure and keep the handle swapped
            // out rather than hand back memory that was never filled.
            report("M_Lock_Virtuell 1: Fehler beim Lesen des .swp Files");
            M_Free(data);
            return nullptr;
        }
        // The swapped mark stays set after loading, which tells M_Free_Virtuell that a swap file
        // exists.
        r.data = data;
    }
    r.locks = 1;
    return r.data;
}

void M_UnLock_Virtuell(int32_t handle) {
    if (!valid_handle(handle)) {
        report("M_UnLock_Virtuell: ungültiger handle?");
        return;
    }
    M_Record& r = M_Table[handle];
    // One unlock too many gives 255, whose top bit is set, and the count is held at 0. The data
    // stays in the pool until M_Alloc needs the space.
    uint8_t locks = static_cast<uint8_t>(r.locks - 1);
    r.locks = (locks & 0x80) ? 0 : locks;
}

// Returns -1 on each path, a value the lock calls refuse. The lock count is not looked at, so the
// caller must be done with the data.
int32_t M_Free_Virtuell(int32_t handle) {
    if (handle < 0) {
        report("M_Free_Virtuell: Ungültiger Handle");
        return -1;
    }
    if (handle >= M_Table_Size || M_Table[handle].handle != handle || !M_Table[handle].virt) {
        report("M_Free_Virtuell: Ungültiger Handle?");
        return -1;
    }
    M_Record& r = M_Table[handle];
    if (r.data) M_Free(r.data);
    if (r.swapped) {
        char name[32];
        swap_name(name, sizeof name, handle);
        // The swap file is not deleted but opened for writing and closed with nothing written.
        if (std::unique_ptr<host::File> f = host::openFile(name, host::OpenMode::CreateWrite)) f->close();
    }
    clear_record(r);
    return -1;
}

int M_Block_Used(int32_t record) {
    if (record < 0 || record >= M_Table_Size) return 0;
    return M_Table[record].used;
}

// A sum over scattered blocks: free blocks of 104 and 24 give 128, yet one request can get at most
// the 104 that M_Largest_Free reports, guards included.
int32_t M_Free_Total() {
    int32_t sum = 0;
    for (const auto& r : M_Table)
        if (!r.used) sum += r.size;
    return sum;
}

int32_t M_Largest_Free() {
    int32_t largest = 0;
    for (const auto& r : M_Table)
        if (!r.used && r.size > largest) largest = r.size;
    return largest;
}

// The block behind a loaded handle is a normal record and counts here, so swapping a handle out
// lowers the sum.
int32_t M_Used_Normal() {
    int32_t sum = 0;
    for (const auto& r : M_Table)
        if (r.used && !r.virt && r.size > 0) sum += r.size;
    return sum;
}

int32_t M_Used_Virtual() {
    int32_t sum = 0;
    for (const auto& r : M_Table)
        if (r.used && r.virt && r.size > 0) sum += r.size;
    return sum;
}

// Free blocks are counted too, since used is not tested.
int32_t M_Count_Normal() {
    int32_t count = 0;
    for (const auto& r : M_Table)
        if (r.size != 0 && !r.virt) ++count;
    return count;
}

int M_Check() {
    int found = 0;
    for (int i = 0; i < M_Table_Size; ++i) {
        const M_Record& r = M_Table[i];
        if (r.size >= 0) continue;
        std::snprintf(mem_text, sizeof mem_text, "Fehler in Block Nr: %5d Size %10d Used: %d", i, r.size,
                      r.used);
        report(mem_text);
        Status_Line(mem_text, 1, 0xFFFF);
        found = 1;
    }
    return found;
}

// A push notes the normal memory in use, and the matching pop answers 1 only if the amount is the
// same again. With 4096 noted and 4120 now, the pop reports an error, as 24 bytes are still held.
int M_Marker(int push, const char* name) {
    if (!name) name = "";
    if (push) {
        int result = 0;
        if (marker_depth < 2) {
            marker_saved[marker_depth] = M_Used_Normal();
            result = 1;
        } else {
            std::snprintf(mem_text, sizeof mem_text, "Put on MarkerStack: %s Marker nicht berücksichtigt",
                          name);
            report(mem_text);
        }
        // Counted even when nothing was saved, so the pop belonging to a third push is also
        // reported as ignored and the first two still pair up.
        ++marker_depth;
        return result;
    }
    int result = 0;
    if (marker_depth == 1 || marker_depth == 2) {
        const int32_t saved = marker_saved[marker_depth - 1];
        const int32_t now = M_Used_Normal();
        if (saved == now) {
            std::snprintf(mem_text, sizeof mem_text, "Get from MarkerStack OK: %d %s", now, name);
            result = 1;
        } else {
            std::snprintf(mem_text, sizeof mem_text, "ERROR Get from MarkerStack: %d : %d %s", saved, now,
                          name);
        }
    } else {
        std::snprintf(mem_text, sizeof mem_text, "Get from MarkerStack: %s Marker nicht berücksichtigt",
                      name);
    }
    report(mem_text);
    --marker_depth;
    return result;
}

int M_Unused_1() {
    return 0;
}
int M_Unused_2() {
    return 0;
}
int M_Unused_3() {
    return 0;
}
void M_Walk() {
    for (const auto& r : M_Table) (void)r;
}

void* Mem_Alloc(int32_t n, int32_t flags) {
    // A request for 0 bytes gives null without the report M_Alloc would make.
    if (n == 0) return nullptr;
    return Mem_Alloc_Raw(n, flags);
}

void* Mem_Alloc_Raw(int32_t n, int32_t flags) {
    void* p = M_Alloc(n);
    // Without bit 0 the block keeps whatever bytes it held before.
    if (p && (flags & 1)) std::memset(p, 0, static_cast<size_t>(n));
    return p;
}

void Mem_Free(void* address, int32_t) {
    // Null is skipped here because M_Free would report it.
    if (address) Free_Block(address);
}
void Mem_Free_Raw(void* address, int32_t) {
    if (address) Free_Block(address);
}
void Free_Block(void* address) {
    M_Free(address);
}

int32_t Heap_Avail(int32_t) {
    // The run-time heap outside the pool is the machine's free memory as a 32-bit program
    // sees it.
    const host::MemoryStatus status = host::memoryStatus();
    // Held at the largest int32_t, so 4 GB free is answered as 2147483647 and not as a wrapped
    // number.
    return status.availPhys > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int32_t>(status.availPhys);
}
