#include "datakit/quellatro/palette.h"

#include <algorithm>
#include <cstdio>

#include "datakit/bytes.h"

namespace datakit::quellatro {
namespace {

// Target indices of the grey remap, in rising brightness.
constexpr uint8_t kGreys[] = {1, 3, 34, 65, 67, 70, 84, 102, 109, 145, 153, 157, 174, 201, 225, 231, 238, 248, 250, 254, 255};

// Hue ramps: dark and light end colours per ramp.
struct RampEnds {
    Rgb dark, light;
};
constexpr RampEnds kRamps[16] = {
    {{40, 8, 8}, {250, 120, 110}},   {{8, 16, 48}, {130, 170, 255}},   {{8, 36, 12}, {140, 230, 130}},
    {{44, 36, 8}, {255, 235, 130}},  {{36, 20, 8}, {230, 170, 110}},   {{30, 8, 40}, {210, 140, 240}},
    {{8, 36, 40}, {130, 230, 235}},  {{40, 28, 20}, {240, 210, 180}},  {{20, 28, 20}, {170, 200, 150}},
    {{28, 20, 36}, {200, 180, 220}}, {{48, 16, 4}, {255, 170, 60}},    {{48, 4, 16}, {255, 100, 140}},
    {{12, 24, 36}, {160, 190, 220}}, {{36, 40, 8}, {220, 235, 110}},   {{20, 12, 4}, {180, 140, 90}},
    {{16, 16, 24}, {190, 190, 215}}};

bool reserved(int i) {
    for (uint8_t g : kGreys)
        if (g == i) return true;
    if (i == 0) return true;
    if (i == pal::kInk || i == pal::kParchment || i == pal::kPaper || i == pal::kFrame || i == pal::kGold ||
        i == pal::kWarning || i == pal::kTipInk || i == pal::kBoxInk || i == pal::kBoxFill || i == pal::kListInk)
        return true;
    for (uint8_t g : pal::kGang)
        if (g == i) return true;
    return false;
}

Palette256 makePalette() {
    Palette256 p{};
    for (int i = 1; i < 256; ++i) {
        const RampEnds& e = kRamps[i / 16];
        int l = i % 16;
        auto mix = [l](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * l / 15); };
        p[i] = {mix(e.dark.r, e.light.r), mix(e.dark.g, e.light.g), mix(e.dark.b, e.light.b)};
    }
    constexpr int n = sizeof kGreys / sizeof kGreys[0];
    for (int k = 0; k < n; ++k) {
        auto v = static_cast<uint8_t>(12 + (255 - 12) * k / (n - 1));
        p[kGreys[k]] = {v, v, v};
    }
    p[0] = {0, 0, 0};
    p[pal::kInk] = {24, 20, 40};
    p[pal::kParchment] = {236, 222, 180};
    p[pal::kPaper] = {214, 200, 160};
    p[pal::kFrame] = {84, 52, 24};
    p[pal::kGold] = {232, 188, 60};
    p[pal::kWarning] = {220, 40, 30};
    p[pal::kTipInk] = {246, 232, 190};
    p[pal::kBoxInk] = {240, 226, 186};
    p[pal::kBoxFill] = {62, 44, 28};
    p[pal::kListInk] = {36, 28, 44};
    p[pal::kGang[0]] = {210, 30, 30};
    p[pal::kGang[1]] = {30, 170, 60};
    p[pal::kGang[2]] = {40, 80, 220};
    p[pal::kGang[3]] = {240, 140, 20};
    return p;
}

}  // namespace

const Palette256& gamePalette() {
    static const Palette256 p = makePalette();
    return p;
}

uint8_t pal::ramp(int r, int l) {
    r = std::clamp(r, 0, 15);
    l = std::clamp(l, 0, 15);
    // Step to the nearest level of the same ramp that is not reserved.
    for (int d = 0; d < 16; ++d) {
        for (int s : {l + d, l - d}) {
            if (s < 0 || s > 15) continue;
            int i = r * 16 + s;
            if (!reserved(i)) return static_cast<uint8_t>(i);
        }
    }
    return static_cast<uint8_t>(r * 16 + l);
}

std::string gamePalText() {
    std::string out = "JASC-PAL\r\n0100\r\n256\r\n";
    char line[32];
    for (const Rgb& c : gamePalette()) {
        std::snprintf(line, sizeof line, "%u %u %u\r\n", c.r, c.g, c.b);
        out += line;
    }
    return out;
}

bool writeGamePal(const std::filesystem::path& path) { return writeFile(path, gamePalText()); }

}  // namespace datakit::quellatro
