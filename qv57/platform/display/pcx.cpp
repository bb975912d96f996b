// The PCX reader. The header fields used: manufacturer (10), encoding, bits per pixel, the
// window xmin..ymax, the plane count and the bytes per line and plane; then the image data,
// a marker byte and the 768-byte palette.
#include "platform/display/pcx.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/archives/arch_bytes.h"
#include "platform/system/files.h"
#include "platform/display/rastport.h"
#include "platform/system/trace.h"

namespace {

// Larger windows than this are not pictures of the game; refusing them keeps a damaged header
// from asking for gigabytes.
constexpr int32_t kMaxSide = 8192;

struct Reader {
    std::vector<uint8_t> data;
    size_t pos = 0;
    bool byte(uint8_t* out) {
        if (pos >= data.size()) return false;
        *out = data[pos++];
        return true;
    }
};

void fail(const char* reason, char* message_buffer) {
    Debug_Pcx(reason);
    if (message_buffer) std::strcpy(message_buffer, reason);
}

// Decodes one row of `count` bytes to `row`, of which only the first `room` bytes still lie
// inside the picture's memory. Returns false when the data ran out.
bool decodeRow(Reader& in, bool rle, uint8_t* row, uint32_t count, uint32_t room) {
    uint32_t produced = 0;
    if (!rle) {
        uint32_t n = count <= room ? count : room;
        uint32_t have = uint32_t(in.data.size() - in.pos);
        if (n > have) n = have;
        std::memcpy(row, in.data.data() + in.pos, n);
        in.pos += count <= have ? count : have;
        return have >= count;
    }
    while (produced < count) {
        uint8_t b;
        if (!in.byte(&b)) return false;
        uint32_t run = 1;
        uint8_t value = b;
        bool isRun = (b & 0xC0) == 0xC0;
        if (isRun) {
            run = b & 0x3Fu;
            if (!in.byte(&value)) return false;
        }
        for (uint32_t k = 0; k < run; ++k) {
            if (produced >= room) {
                Debug_Pcx(isRun ? "PCX \x9A" "berlauf 1" : "PCX \x9A" "berlauf 2");
                produced += run - k;
                break;
            }
            row[produced++] = value;
        }
    }
    return true;
}

}  // namespace

RastPort* Load_PCX(const char* path, char* message_buffer) {
    Debug_Pcx("In Lade PCX");
    File_Handle f = path ? fi_fopen(path, "rb") : nullptr;
    uint8_t header[128];
    if (!f || fi_fread(header, 1, 128, f) != 128) {
        if (f) fi_fclose(f);
        Debug_Pcx("Kann pcx-Header nicht lesen");
        return nullptr;
    }
    if (header[0] != 10) {
        fi_fclose(f);
        fail("Kein PCX-File", message_buffer);
        return nullptr;
    }
    bool rle = header[2] != 0;
    int bits = header[3];
    int32_t width = int32_t(Get_LE16(header + 8)) - Get_LE16(header + 4) + 1;
    int32_t height = int32_t(Get_LE16(header + 10)) - Get_LE16(header + 6) + 1;
    int planes = header[65];
    uint32_t bytesPerLine = Get_LE16(header + 66);
    int depth = bits * planes;
    // Only the program's own kinds make usable pictures: 8 bits in one plane or three.
    if (bits != 8 || (planes != 1 && planes != 3)) {
        fi_fclose(f);
        fail("Kein PCX-File", message_buffer);
        return nullptr;
    }
    RastPort* rp = nullptr;
    if (width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide) rp = Open_Lock_RP(width, height, depth);
    if (!rp) {
        fi_fclose(f);
        fail("Nicht gen\x81gend Speicher", message_buffer);
        return nullptr;
    }

    Reader in;
    uint8_t chunk[10000];
    for (;;) {
        size_t got = size_t(fi_fread(chunk, 1, int32_t(sizeof chunk), f));
        in.data.insert(in.data.end(), chunk, chunk + got);
        if (got < sizeof chunk) break;
    }
    BitMap& bm = *rp->bitmap;
    uint8_t* mem = bm.plane;
    uint64_t memSize = uint64_t(bm.row_bytes) * uint64_t(bm.height);
    uint32_t rowCount = bytesPerLine * uint32_t(planes);
    std::vector<uint8_t> line(planes == 3 ? rowCount : 0);
    for (int32_t r = 0; r < height; ++r) {
        uint64_t start = uint64_t(r) * uint64_t(bm.row_bytes);
        uint64_t left = memSize - start;
        uint32_t room = left < rowCount ? uint32_t(left) : rowCount;
        if (planes == 1) {
            if (!decodeRow(in, rle, mem + start, rowCount, room)) break;
            continue;
        }
        // Three planes decode into a line of their own and are then laid out as triples, so
        // the padding of the last row never reaches past the picture.
        bool more = decodeRow(in, rle, line.data(), rowCount, rowCount);
        uint8_t* row = mem + start;
        for (int32_t x = 0; x < width && uint32_t(x) < bytesPerLine; ++x) {
            row[x * 3] = line[size_t(x)];
            row[x * 3 + 1] = line[bytesPerLine + size_t(x)];
            row[x * 3 + 2] = line[2 * size_t(bytesPerLine) + size_t(x)];
        }
        if (!more) break;
    }
    Debug_Pcx("BodyMem gelesen");
    uint8_t marker;
    in.byte(&marker);
    if (planes == 1 && bm.palette) {
        for (int i = 0; i < 768; ++i) {
            uint8_t v = 0;
            if (!in.byte(&v)) break;
            bm.palette[i] = uint8_t(v / 4);
        }
        bm.palette_colours = 256;
    }
    fi_fclose(f);
    return rp;
}
