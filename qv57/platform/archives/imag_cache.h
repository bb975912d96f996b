// The memory cache of pictures and data blocks: keeps pictures loaded from .all files and
// whole .img data blocks while memory allows, hands out copies, and gives memory back when
// the memory manager runs short. Also the .img ("IMAG") data block readers.
#pragma once

#include <cstdint>

struct RastPort;

enum : uint8_t { Cache_Kind_Free = 0, Cache_Kind_Block = 1, Cache_Kind_Picture = 2 };

struct Cache_Entry {
    void* Object = nullptr;  ///< a data block or a RastPort; null once evicted
    uint32_t Key[2] = {0, 0};
    int32_t Hits = 0;
    int32_t Size = 0;
    Cache_Entry* Next = nullptr;
    uint8_t Kind = Cache_Kind_Free;
    uint8_t Busy = 0;
};

constexpr int Cache_Table_Size = 1000;

extern Cache_Entry Cache_Table[Cache_Table_Size];
extern Cache_Entry* Cache_List;
extern int32_t Cache_Count;
extern int32_t Cache_Reserve;
extern int32_t Cache_Reserve_Low;
extern int32_t Cache_Reserve_High;

/// The key of a file name: its characters before the '.', at most 8, zero-padded.
void Cache_Key(const char* name, uint32_t key[2]);
/// The cached data, a copy of a cached picture, or null on a miss.
void* Cache_Lookup(RastPort* target, const char* path, int unpack_flag, int copy_flag);
/// Caches a data block (taken over) or a copy of a picture (the caller keeps its own).
Cache_Entry* Cache_Insert_Copy(void* object, const char* path, int kind);
/// Links the object under the base name; a null object runs the preload list instead.
Cache_Entry* Cache_Insert(void* object, const char* base_name, int kind);
int Cache_Contains(const void* block);
/// Frees one cached object for a request of n bytes; 1 when one was freed.
int Cache_Evict(int32_t n);
/// Empties the cache; with the flag set it stops after one entry.
void Cache_Free_All(int flag);
/// Forgets every entry and restores the start values (start of a run, tests).
void Cache_Reset();

/// A new block holding the flag byte and the S data bytes of an .img file, or null.
uint8_t* Load_Imag(const char* name, int folder);
/// Copies `length` bytes from `offset` of the file's data into `buffer`.
void Load_Imag_Block(const char* name, int folder, void* buffer, int32_t offset, int32_t length);
