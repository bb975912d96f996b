// The crest, flag and hand files of the default installation, drawn by code: 131 crests as
// shields in two colours with a pattern and their number, at every size the game reads them
// (wappen.img, the rotating strips, the large crests, the icon sheet), the waving flags and the
// five hands. The CD holds the same crest files for bringing a crest back.
#include <cmath>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/gfx_art.h"
#include "datakit/qv57/kit2_art.h"
#include "datakit/qv57/pcx.h"
#include "datakit/qv57/platform_session.h"

namespace datakit::qv57 {

namespace {

constexpr uint16_t kKey = rgb565(255, 0, 255);

std::string numbered(const char* format, int n) {
    char text[32];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

bool writeBoth(const std::filesystem::path& root, const std::string& folder, const std::string& name,
               const std::vector<uint8_t>& data) {
    return writeFile(root / folder / name, data) && writeFile(root / "CD" / "QV57" / folder / name, data);
}

}  // namespace

Picture565 drawCrest(int n, int size) {
    Picture565 p(size, size, 0);
    const uint16_t a = hueColour(uint32_t(n) * 7 + 1, 210), b = hueColour(uint32_t(n) * 13 + 5, 120);
    const uint16_t rim = rgb565(30, 30, 30);
    const int pattern = n % 4;
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            // The shield: straight sides down to two thirds, then a point.
            const double u = (i + 0.5) / size * 2 - 1, v = (j + 0.5) / size;
            const double half = v < 0.62 ? 0.86 : 0.86 * (1 - (v - 0.62) / 0.36);
            if (v < 0.04 || v > 0.98 || std::abs(u) > half) continue;
            const bool edge = std::abs(u) > half - 0.08 || v < 0.1;
            bool second = false;
            if (pattern == 0) second = u > 0;
            if (pattern == 1) second = int(v * 6) % 2 == 1;
            if (pattern == 2) second = std::abs(u) < 0.25;
            if (pattern == 3) second = v > 0.35 + std::abs(u) * 0.4;
            p.set(i, j, edge ? rim : second ? b : a);
        }
    const std::string label = std::to_string(n);
    const int scale = std::max(1, size / 40);
    const int tw = Picture565::textWidth(label, scale);
    if (size >= 24) p.text((size - tw) / 2, size * 2 / 5, label, 0xFFFF, scale);
    return p;
}

std::vector<uint8_t> wappenImg() {
    std::vector<uint8_t> out;
    for (int e = 0; e < 131; ++e) {
        // Entry 0 holds the crest that numbers above 130 show.
        const Picture565 crest = drawCrest(e == 0 ? 131 : e, 56);
        const auto px = crest.bytes();
        const auto px555 = to555(px);
        out.insert(out.end(), px555.begin(), px555.end());
        out.insert(out.end(), px.begin(), px.end());
    }
    return out;
}

Picture565 rotatingStrip(int n) {
    const Picture565 crest = drawCrest(n, 56);
    Picture565 strip(3584, 56, 0);
    for (int i = 0; i < 64; ++i) {
        int w = i < 32 ? i * 100 / 56 : i == 32 ? 56 : 56 - (i - 32) * 100 / 56;
        w = std::max(1, std::min(w, 56));
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < w; ++x) strip.set(56 * i + 28 - w / 2 + x, y, crest.at(x * 56 / w, y));
    }
    return strip;
}

Picture565 wavingFlag(int f) {
    Picture565 strip(960, 48, 0);
    Picture565 flag(60, 48);
    drawGfxPicture(flag, 822 + f, 0, 0, 60, 48);
    for (int k = 0; k < 16; ++k)
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 60; ++x) {
                const int dy = int(std::lround(3 * std::sin((x + 4 * k) * 2 * M_PI / 30)));
                const int sy = y - dy;
                if (sy >= 0 && sy < 48) strip.set(60 * k + x, y, flag.at(x, sy));
            }
    return strip;
}

Picture565 iconSheet() {
    Picture565 sheet(624, 144, kKey);
    for (int n = 1; n <= 131; ++n) {
        const Picture565 icon = drawCrest(n, 24);
        const int cx = (n - 1) % 26 * 24, cy = (n - 1) / 26 * 24;
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 24; ++x)
                if (icon.at(x, y)) sheet.set(cx + x, cy + y, icon.at(x, y));
    }
    return sheet;
}

// Five hands of 60 x 54: an open palm with n raised fingers (the fit hand shows the kind).
std::vector<uint8_t> handImg() {
    std::vector<uint8_t> out;
    const uint16_t skin = rgb565(230, 180, 140), line = rgb565(120, 70, 40);
    for (int n = 0; n < 5; ++n) {
        Picture565 p(60, 54, 0);
        p.fill(15, 24, 30, 26, skin);
        p.frame(15, 24, 30, 26, line);
        for (int f = 0; f < 4; ++f) {
            const int h = f < n ? 20 : 6;
            p.fill(16 + 7 * f, 24 - h, 6, h, skin);
            p.frame(16 + 7 * f, 24 - h, 6, h, line);
        }
        p.fill(45, 32, 10, 6, skin);
        const auto px = p.bytes();
        out.insert(out.end(), px.begin(), px.end());
    }
    return out;
}

bool writeCrestFiles(const std::filesystem::path& dir, int crests, bool packed) {
    auto write_all = [packed](const std::filesystem::path& path, const Picture565& p) {
        if (packed) return writeAllSource(path, p);
        const auto px = p.bytes();
        return writeFile(path, allFile(p.w, p.h, {{16, px, false, true}, {15, to555(px), false, true}}));
    };
    bool ok = writeBoth(dir, "wappen", "wappen.img", wappenImg());
    for (int n = 1; n <= crests && ok; ++n) {
        const std::string strip = numbered("w%02d.all", n), large = numbered("%03dt.all", n);
        ok = write_all(dir / "wappen" / strip, rotatingStrip(n)) && write_all(dir / "wappen" / large, drawCrest(n, 256));
        for (const std::string& name : {strip, large}) {
            std::error_code ec;
            std::filesystem::create_directories(dir / "CD" / "QV57" / "wappen", ec);
            std::filesystem::copy_file(dir / "wappen" / name, dir / "CD" / "QV57" / "wappen" / name,
                                       std::filesystem::copy_options::overwrite_existing, ec);
            ok = ok && !ec;
        }
    }
    for (int f = 0; f < 62 && ok; ++f) ok = write_all(dir / "wappen" / numbered("flag%02d.all", f + 1), wavingFlag(f));
    // Crests for the editor to import, as a player would bring them.
    for (int n = 1; n <= 3 && ok; ++n) {
        const Picture565 crest = drawCrest(crests + n, 112);
        std::vector<uint8_t> rgb;
        for (uint16_t c : crest.px) {
            rgb.push_back(uint8_t((c >> 11) << 3));
            rgb.push_back(uint8_t(((c >> 5) & 63) << 2));
            rgb.push_back(uint8_t((c & 31) << 3));
        }
        ok = writeFile(dir / "wappen" / numbered("neu%02d.pcx", n), pcx24(crest.w, crest.h, rgb));
    }
    ok = ok && writeAllSource(dir / "grafik" / "wapicons.all", iconSheet());
    std::error_code ec;
    std::filesystem::create_directories(dir / "CD" / "QV57" / "grafik", ec);
    ok = ok && writeAllSource(dir / "CD" / "QV57" / "grafik" / "wapicons.all", iconSheet());
    return ok && writeFile(dir / "grafik" / "hand.img", handImg());
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, wappen_files) {
    return datakit::qv57::writeCrestFiles(dir, 131, true);
}
