#include "datakit/qv57/portraits.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/pcx.h"

namespace datakit::qv57 {

namespace {

const uint16_t kSkin[] = {rgb565(240, 200, 170), rgb565(220, 170, 130), rgb565(180, 120, 80), rgb565(120, 80, 50)};
const uint16_t kHair[] = {rgb565(30, 20, 10), rgb565(120, 70, 30), rgb565(230, 200, 110), rgb565(160, 60, 20),
                          rgb565(90, 90, 90)};

}  // namespace

Picture565 portraitFace(int n) {
    DetRandom r(uint32_t(n) * 7919u + 13u);
    Picture565 p(40, 46, hueColour(uint32_t(n) + 1000, 120));
    uint16_t skin = kSkin[r.range(0, 3)], hair = kHair[r.range(0, 4)];
    uint16_t shirt = hueColour(uint32_t(n) * 3 + 7, 180);
    p.fill(4, 38, 32, 8, shirt);
    int faceW = r.range(11, 14), faceH = r.range(15, 18);
    for (int y = 0; y < 46; ++y)
        for (int x = 0; x < 40; ++x) {
            double dx = (x - 19.5) / faceW, dy = (y - 21.0) / faceH;
            if (dx * dx + dy * dy <= 1.0) p.set(x, y, skin);
            double hy = (y - 12.0) / 9.0;
            if (dx * dx + hy * hy <= 1.0 && y < 10 + (n % 3)) p.set(x, y, hair);
        }
    p.fill(13, 19, 4, 2, 0x0841);
    p.fill(23, 19, 4, 2, 0x0841);
    p.fill(16, 30, 8, 2, rgb565(150, 40, 40));
    return p;
}

std::vector<uint8_t> sppicFile(const std::vector<Picture565>& entries) {
    ByteWriter out;
    for (const auto& e : entries) out.bytes(e.bytes());
    return out.data();
}

std::vector<uint8_t> sppicFile(int count) {
    ByteWriter out;
    for (int n = 0; n < count; ++n) out.bytes(portraitFace(n).bytes());
    return out.data();
}

std::vector<uint8_t> managerPcx(int n, int w, int h) {
    // A palette of skin, hair, suit and background shades, index 0 unused.
    std::vector<uint8_t> pal(768, 0);
    auto put = [&](int i, int r, int g, int b) {
        pal[size_t(i) * 3] = uint8_t(r);
        pal[size_t(i) * 3 + 1] = uint8_t(g);
        pal[size_t(i) * 3 + 2] = uint8_t(b);
    };
    for (int i = 1; i < 256; ++i) put(i, (i * 37) & 255, (i * 91) & 255, (i * 53) & 255);
    put(1, 60 + n * 10, 90, 140);   // background
    put(2, 235, 195, 165);          // skin
    put(3, 40 + n * 12, 30, 20);    // hair
    put(4, 30, 30, 60 + n * 8);     // suit
    put(5, 250, 250, 250);          // shirt
    put(6, 20, 20, 20);             // eyes
    std::vector<uint8_t> px(size_t(w) * h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x - w / 2.0) / (w * 0.28), dy = (y - h * 0.4) / (h * 0.3);
            uint8_t c = 1;
            if (y > h * 0.72) c = (std::abs(x - w / 2) < w / 10) ? 5 : 4;
            if (dx * dx + dy * dy <= 1.0) c = (y < h * 0.22) ? 3 : 2;
            px[size_t(y) * w + x] = c;
        }
    for (int k = 0; k < 2; ++k)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) px[size_t(h * 0.38 + y) * w + size_t(w * (0.38 + 0.2 * k)) + x] = 6;
    return pcx8(w, h, px, pal);
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, portraits) {
    using namespace datakit::qv57;
    auto sppic = sppicFile(2600);
    bool ok = datakit::writeFile(dir / "spbilder" / "sppic.bin", sppic) &&
              datakit::writeFile(dir / "CD" / "QV57" / "spbilder" / "sppic.bin", sppic);
    for (int n = 0; n < 10 && ok; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "%04d.pcx", n);
        Picture565 face = portraitFace(n);
        std::vector<uint8_t> rgb(size_t(40) * 46 * 3);
        for (size_t i = 0; i < face.px.size(); ++i) {
            uint16_t c = face.px[i];
            rgb[i * 3] = uint8_t((c >> 11) << 3);
            rgb[i * 3 + 1] = uint8_t(((c >> 5) & 63) << 2);
            rgb[i * 3 + 2] = uint8_t((c & 31) << 3);
        }
        ok = datakit::writeFile(dir / "spbilder" / name, pcx24(40, 46, rgb));
    }
    for (int n = 1; n <= 13 && ok; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "m%02d.pcx", n);
        auto pcx = managerPcx(n - 1);
        ok = datakit::writeFile(dir / "manager" / name, pcx) &&
             datakit::writeFile(dir / "CD" / "QV57" / "manager" / name, pcx);
    }
    return ok;
}
