// The game's own LZ packer (see packer.h). Tokens, read backwards from the end of the data:
// a raw tail of T bytes; short match c < 0x80, b; literal run 0x80..0xFE and its bytes;
// long match 0xFF, c, b, l, h. A match of length L at distance D copies the L bytes that start
// D + L above the next output byte.
#include "platform/archives/packer.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/archives/arch_bytes.h"
#include "platform/system/console.h"
#include "platform/system/memory.h"
#include "platform/display/rastport.h"

namespace {

constexpr uint32_t kMaxDistance = 1023;
constexpr uint32_t kMaxShort = 33;
constexpr uint32_t kMaxLong = 33 + 0xFFFF;
constexpr uint32_t kMaxRun = 124;
constexpr int kChainSteps = 256;

/// How many bytes, at most `limit`, run downwards from `e` equal to those `off` above them;
/// eight compared at a time while eight are left.
uint32_t matchLength(const uint8_t* input, uint32_t e, uint32_t off, uint32_t limit) {
    uint32_t len = 0;
    while (limit - len >= 8) {
        uint64_t a;
        uint64_t b;
        std::memcpy(&a, input + (e - len - 7), 8);
        std::memcpy(&b, input + (e - len - 7 + off), 8);
        if (const uint64_t diff = a ^ b) {
            // The byte at e - len is the word's highest in memory: where they part, read from the top.
            if constexpr (std::endian::native == std::endian::little)
                return len + uint32_t(std::countl_zero(diff)) / 8;
            else
                return len + uint32_t(std::countr_zero(diff)) / 8;
        }
        len += 8;
    }
    while (len < limit && input[e - len] == input[e - len + off]) ++len;
    return len;
}

}  // namespace

bool Unpack_Bytes(const uint8_t* packed, uint32_t packedSize, uint32_t tail, uint8_t* output,
                  uint32_t outputSize) {
    if (tail > packedSize || tail > outputSize) return false;
    uint32_t ip = packedSize;  // bytes of input not yet read
    uint32_t op = outputSize;  // bytes of output not yet written
    for (uint32_t k = 0; k < tail; ++k) output[--op] = packed[--ip];
    while (ip > 0) {
        uint8_t c = packed[--ip];
        uint32_t length;
        uint32_t distance;
        if (c == 0xFF) {
            if (ip < 4) return false;
            uint8_t cc = packed[--ip];
            uint8_t b = packed[--ip];
            uint8_t l = packed[--ip];
            uint8_t h = packed[--ip];
            length = (cc & 0x1Fu) + 2 + l + 256u * h;
            distance = b * 4u + (cc >> 5);
        } else if (c >= 0x80) {
            uint32_t n = (c & 0x7Fu) + 1;
            if (n > ip || n > op) return false;
            for (uint32_t k = 0; k < n; ++k) output[--op] = packed[--ip];
            continue;
        } else {
            if (ip < 1) return false;
            uint8_t b = packed[--ip];
            length = (c & 0x1Fu) + 2;
            distance = b * 4u + (c >> 5);
        }
        // The copied bytes must already be written: the source starts distance + length above
        // the next output byte (op - 1), and the copy must not run below the output.
        if (length > op) return false;
        uint64_t top = uint64_t(op) - 1 + distance + length;
        if (top >= outputSize) return false;
        for (uint32_t k = 0; k < length; ++k) {
            uint32_t dst = op - 1 - k;
            output[dst] = output[dst + distance + length];
        }
        op -= length;
    }
    return op == 0;
}

uint32_t Unpack(Pack_Record* record, Pack_Record*) {
    if (!record || !record->Output || (!record->Source && record->Packed)) return 0;
    if (!Unpack_Bytes(record->Source, record->Packed, record->Tail, record->Output, record->Unpacked))
        return 0;
    return record->Unpacked;
}

uint8_t* Unpack_Block(const uint8_t* block) {
    if (!block) return nullptr;
    Pack_Record record;
    record.Tail = Get_LE32(block);
    record.Unpacked = Get_LE32(block + 4);
    record.Packed = Get_LE32(block + 8);
    if (record.Unpacked == 0) return nullptr;
    auto* output = static_cast<uint8_t*>(M_Alloc(int32_t(record.Unpacked)));
    if (!output) return nullptr;
    record.Source = const_cast<uint8_t*>(block + Pack_Block_Header);
    record.Output = output;
    if (Unpack(&record) != record.Unpacked) {
        M_Free(output);
        return nullptr;
    }
    return output;
}

void (*Pack_Progress_Hook)(int percent) = nullptr;

uint32_t Pack(const uint8_t* input, uint8_t* output, uint32_t n, uint32_t* tail) {
    // Hash chains over two-byte keys of already processed positions; a position j stands for
    // the sequence that ends at j and runs downwards.
    std::vector<int32_t> head(65536, -1);
    std::vector<int32_t> next(n, -1);
    auto key = [&](uint32_t j) { return uint32_t(input[j]) | uint32_t(input[j - 1]) << 8; };
    auto insert = [&](uint32_t j) {
        if (j < 1) return;
        uint32_t k = key(j);
        next[j] = head[k];
        head[k] = int32_t(j);
    };

    uint32_t i = n;  // input[0 .. i-1] not yet processed
    uint32_t o = n;  // output[o .. n-1] written
    uint32_t rawTail = 0;
    bool matched = false;
    bool afterMatch = false;
    int64_t runPos = -1;
    uint32_t runLen = 0;
    int lastPercent = -1;
    uint32_t lastStep = 0;

    while (i > 0) {
        uint32_t processed = n - i;
        if (processed / 500 != lastStep) {
            lastStep = processed / 500;
            int percent = int(uint64_t(processed) * 100 / n);
            if (percent != lastPercent) {
                lastPercent = percent;
                if (Pack_Progress_Hook)
                    Pack_Progress_Hook(percent);
                else
                    Std_Printf("Packe daten: %d%%\r", percent);
            }
        }
        uint32_t e = i - 1;
        uint32_t bestLen = 0;
        uint32_t bestOff = 0;
        uint32_t minLen = afterMatch ? 2 : 3;
        if (i >= 2) {
            int steps = 0;
            for (int32_t j = head[key(e)]; j >= 0 && steps < kChainSteps; j = next[j], ++steps) {
                uint32_t off = uint32_t(j) - e;
                if (off > kMaxDistance + kMaxLong) break;
                uint32_t limit = off < i ? off : i;
                if (limit > kMaxLong) limit = kMaxLong;
                // Only a longer match than the best, and one near enough, is taken: a candidate
                // that cannot be both is passed over before it is measured.
                uint32_t need = std::max(bestLen + 1, minLen);
                if (off > kMaxDistance) need = std::max(need, off - kMaxDistance);
                if (need > limit || input[e - (need - 1)] != input[e - (need - 1) + off]) continue;
                const uint32_t len = matchLength(input, e, off, limit);
                if (len < need) continue;
                if (len > bestLen) {
                    bestLen = len;
                    bestOff = off;
                    if (len == limit && limit == kMaxLong) break;
                }
            }
        }
        if (bestLen >= minLen) {
            uint32_t distance = bestOff - bestLen;
            if (bestLen <= kMaxShort) {
                if (o < 2) return Pack_Overflow;
                output[--o] = uint8_t(((distance & 3) << 5) | (bestLen - 2));
                output[--o] = uint8_t(distance >> 2);
            } else {
                if (o < 5) return Pack_Overflow;
                uint32_t extra = bestLen - kMaxShort;
                output[--o] = 0xFF;
                output[--o] = uint8_t(((distance & 3) << 5) | 0x1F);
                output[--o] = uint8_t(distance >> 2);
                output[--o] = uint8_t(extra & 0xFF);
                output[--o] = uint8_t(extra >> 8);
            }
            for (uint32_t k = 0; k < bestLen; ++k) insert(e - k);
            i -= bestLen;
            matched = true;
            afterMatch = true;
            runPos = -1;
            continue;
        }
        if (!matched) {
            if (o < 1) return Pack_Overflow;
            output[--o] = input[e];
            ++rawTail;
        } else {
            if (runPos < 0 || runLen == kMaxRun) {
                if (o < 1) return Pack_Overflow;
                output[--o] = 0x7F;
                runPos = o;
                runLen = 0;
            }
            if (o < 1) return Pack_Overflow;
            output[--o] = input[e];
            ++output[runPos];
            ++runLen;
        }
        insert(e);
        --i;
        afterMatch = false;
    }
    if (tail) *tail = rawTail;
    return n - o;
}

Pack_Record* Pack_Data(Pack_Record* record, const uint8_t* input, uint32_t n) {
    bool ownRecord = false;
    if (!record) {
        record = new Pack_Record();
        ownRecord = true;
    }
    record->Unpacked = n;
    auto* out = static_cast<uint8_t*>(M_Alloc(int32_t(n ? n : 1)));
    if (!out) {
        if (ownRecord) delete record;
        return nullptr;
    }
    uint32_t tail = 0;
    uint32_t size = Pack(input, out, n, &tail);
    if (size > n) {
        std::memcpy(out, input, n);
        record->Tail = n;
        record->Packed = n;
    } else {
        std::memmove(out, out + (n - size), size);
        record->Tail = tail;
        record->Packed = size;
    }
    record->Source = out;
    return record;
}

Pack_Record* Read_Pack_Block(File_Handle file, Pack_Record* record) {
    if (!file || !record) return nullptr;
    uint8_t header[12];
    if (File_Read(file, header, 12) != 12) return nullptr;
    uint32_t t = Get_LE32(header), u = Get_LE32(header + 4), p = Get_LE32(header + 8);
    // A packed block is never larger than its unpacked data; the data area holds U bytes.
    if (p > u || t > p) return nullptr;
    if (!record->Source) {
        record->Source = static_cast<uint8_t*>(M_Alloc(int32_t(u ? u : 1)));
        if (!record->Source) return nullptr;
    }
    record->Tail = t;
    record->Unpacked = u;
    record->Packed = p;
    if (p && File_Read(file, record->Source, int32_t(p)) != int32_t(p)) return nullptr;
    return record;
}

Pack_Record* Write_Pack_Block(File_Handle file, Pack_Record* record) {
    if (!file || !record) return nullptr;
    uint8_t header[12];
    Put_LE32(header, record->Tail);
    Put_LE32(header + 4, record->Unpacked);
    Put_LE32(header + 8, record->Packed);
    if (File_Write(file, header, 12) != 12) return nullptr;
    if (record->Packed && File_Write(file, record->Source, int32_t(record->Packed)) != int32_t(record->Packed))
        return nullptr;
    return record;
}

Pack_Record* Set_Pack_Pointers(Pack_Record* record, uint8_t* source, uint8_t* output) {
    if (!record) record = new Pack_Record();
    record->Source = source;
    record->Output = output;
    return record;
}

RastPort* Unpack_Picture(RastPort* packed, RastPort* picture) {
    if (!packed || !packed->bitmap || !packed->bitmap->plane) return nullptr;
    const BitMap& src = *packed->bitmap;
    bool opened = false;
    if (!picture) {
        picture = Open_Lock_RP(src.width, src.height, src.BitPlanes | 0x80);
        if (!picture) return nullptr;
        picture->font = packed->font;
        picture->text_mode = packed->text_mode;
        opened = true;
    }
    BitMap& dst = *picture->bitmap;
    dst.Packed = 0;
    const uint8_t* header = src.plane;
    Pack_Record record;
    record.Tail = Get_LE32(header);
    record.Unpacked = Get_LE32(header + 4);
    record.Packed = Get_LE32(header + 8);
    record.Source = const_cast<uint8_t*>(header + Pack_Block_Header);
    record.Output = dst.plane;
    // The unpacked data must be exactly the picture's pixel memory.
    uint64_t size = uint64_t(dst.row_bytes) * uint64_t(dst.height);
    if (record.Unpacked != size || Unpack(&record) != record.Unpacked) {
        if (opened) Free_RP(picture);
        return nullptr;
    }
    return picture;
}
