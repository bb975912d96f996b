#include "datakit/quellatro/bmp_file.h"

#include "datakit/bytes.h"

namespace datakit::quellatro {

std::vector<uint8_t> buildBmpFile(const BmpPicture& p) {
    const uint32_t pixelBytes = static_cast<uint32_t>(p.width) * static_cast<uint32_t>(p.height);
    const uint32_t offset = 14 + 40 + 1024;
    ByteWriter w;
    w.u16(p.signature);
    w.u32(offset + pixelBytes);
    w.u16(0);
    w.u16(0);
    w.u32(offset);
    w.u32(40);
    w.i32(p.width);
    w.i32(p.height);
    w.u16(1);
    w.u16(p.bitCount);
    w.u32(0);  // no compression
    w.u32(pixelBytes);
    w.i32(2835);  // 72 dpi
    w.i32(2835);
    w.u32(256);
    w.u32(0);
    for (const Rgb& c : p.palette) {
        w.u8(c.b);
        w.u8(c.g);
        w.u8(c.r);
        w.u8(0);
    }
    for (int y = p.height - 1; y >= 0; --y)
        w.bytes(p.pixels.data() + static_cast<size_t>(y) * p.width, static_cast<size_t>(p.width));
    return w.data();
}

bool writeBmpFile(const std::filesystem::path& path, const BmpPicture& picture) {
    return writeFile(path, buildBmpFile(picture));
}

}  // namespace datakit::quellatro
