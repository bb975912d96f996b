#include "datakit/qv57/pcx.h"

#include "datakit/bytes.h"

namespace datakit::qv57 {

namespace {

void header(ByteWriter& w, int width, int height, int planes, int bpl, bool rle) {
    w.u8(10);
    w.u8(5);
    w.u8(rle ? 1 : 0);
    w.u8(8);
    w.u16(0);
    w.u16(0);
    w.u16(uint16_t(width - 1));
    w.u16(uint16_t(height - 1));
    w.u16(72);
    w.u16(72);
    w.zeros(48);
    w.u8(0);
    w.u8(uint8_t(planes));
    w.u16(uint16_t(bpl));
    w.u16(1);
    w.zeros(128 - 70);
}

// PCX run-length code: runs of up to 63 equal bytes; a single byte below 0xC0 stands alone.
void encodeLine(ByteWriter& w, const std::vector<uint8_t>& line, bool rle) {
    if (!rle) {
        w.bytes(line);
        return;
    }
    size_t i = 0;
    while (i < line.size()) {
        size_t n = 1;
        while (i + n < line.size() && line[i + n] == line[i] && n < 63) ++n;
        if (n == 1 && line[i] < 0xC0) {
            w.u8(line[i]);
        } else {
            w.u8(uint8_t(0xC0 | n));
            w.u8(line[i]);
        }
        i += n;
    }
}

int lineBytes(int width, const PcxOptions& o) { return o.bytesPerLine > 0 ? o.bytesPerLine : (width + 1) & ~1; }

}  // namespace

std::vector<uint8_t> pcx8(int w, int h, const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& palette768,
                          const PcxOptions& o) {
    ByteWriter out;
    int bpl = lineBytes(w, o);
    header(out, w, h, 1, bpl, o.rle);
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t> line(size_t(bpl), o.pad);
        for (int x = 0; x < w && x < bpl; ++x) line[size_t(x)] = pixels[size_t(y) * w + x];
        encodeLine(out, line, o.rle);
    }
    out.u8(12);
    for (int i = 0; i < 768; ++i) out.u8(i < int(palette768.size()) ? palette768[size_t(i)] : 0);
    return out.data();
}

std::vector<uint8_t> pcx24(int w, int h, const std::vector<uint8_t>& rgb, const PcxOptions& o) {
    ByteWriter out;
    int bpl = lineBytes(w, o);
    header(out, w, h, 3, bpl, o.rle);
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t> line(size_t(bpl) * 3, o.pad);
        for (int c = 0; c < 3; ++c)
            for (int x = 0; x < w && x < bpl; ++x) line[size_t(c) * bpl + x] = rgb[(size_t(y) * w + x) * 3 + c];
        encodeLine(out, line, o.rle);
    }
    out.u8(12);
    out.zeros(768);
    return out.data();
}

}  // namespace datakit::qv57
