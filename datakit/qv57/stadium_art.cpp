// The stadium picture file: a ground, stand tiers per block, facilities and the surroundings.
#include "datakit/qv57/stadium_art.h"

#include <filesystem>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"

namespace datakit::qv57 {

namespace {

// Writes the low byte first, so the file is little-endian whatever the byte order of the host.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

Picture565 block(int w, int h, uint16_t c, uint16_t edge) {
    Picture565 p(w, h, c);
    p.frame(0, 0, w, h, edge);
    return p;
}

}  // namespace

// The index becomes the entry number in stadionImg, so moving a piece renumbers it in the file.
// Slots 2-5 and 92 are not assigned and keep a default-constructed picture.
std::vector<Picture565> stadiumPieces() {
    std::vector<Picture565> p(116);
    const uint16_t grass = rgb565(40, 150, 50), line = rgb565(235, 235, 235), roof = rgb565(150, 150, 165);
    Picture565 ground(384, 226, rgb565(90, 110, 70));
    ground.fill(96, 64, 192, 112, grass);
    ground.frame(104, 70, 176, 100, line);
    ground.fill(191, 70, 2, 100, line);
    p[0] = ground;
    p[1] = block(48, 32, rgb565(200, 80, 60), rgb565(90, 30, 20));  // sports hall
    // i / 3 is 0 until the last step: 24, 32 and 40 wide at 32 high, then 48 x 40.
    for (int i = 0; i < 4; ++i)
        p[6 + i] = block(24 + 8 * i, 32 + 8 * (i / 3), rgb565(230, 230, 120), rgb565(80, 80, 40));
    for (int i = 0; i < 16; ++i)
        p[10 + i] = block(24 + 4 * (i / 4), 16 + 2 * (i / 4), rgb565(60, 120, 60), line);
    // Blocks: slots 0-7 per variant, odd variants roofed, variant 7 the upgrade seats.
    for (int v = 1; v <= 7; ++v)
        for (int s = 0; s < 8; ++s) {
            const bool side = s == 2 || s == 4;
            // Variants 1 and 2, 3 and 4, 5 and 6 share a size, so a roofed block covers the same
            // area as its open partner. Sides grow in height, the others in width: 64, 72, 80,
            // then 88 for variant 7.
            const int w = side ? 32 : 64 + 8 * ((v - 1) / 2), h = side ? 48 + 8 * ((v - 1) / 2) : 16;
            // 7 is odd too, so it must be tested before the roof case.
            const uint16_t c = v == 7  ? rgb565(40, 70, 200)
                               : v % 2 ? roof
                                       : hueColour(uint32_t(s * 3 + v), 170);
            // Runs from 26 (v = 1, s = 0) to 81 (v = 7, s = 7), right up to the swimming bath at
            // 82.
            p[size_t(v * 8 + s + 18)] = block(w, h, c, rgb565(40, 40, 40));
        }
    p[82] = block(48, 24, rgb565(120, 60, 160), line);  // swimming bath
    for (int i = 0; i < 4; ++i) p[83 + i] = block(48 + 8 * i, 32, rgb565(110, 110, 110), line);  // car parks
    for (int i = 0; i < 5; ++i) p[87 + i] = block(40, 24, rgb565(180, 150, 90), rgb565(60, 40, 20));
    for (int i = 0; i < 4; ++i) p[93 + i] = block(18, 14, rgb565(220, 180, 40), rgb565(60, 40, 20));
    for (int i = 0; i < 4; ++i) p[97 + i] = block(22, 14, rgb565(200, 60, 120), rgb565(60, 20, 40));
    for (int i = 0; i < 4; ++i)
        p[101 + i] = block(32, 24, hueColour(uint32_t(40 + i), 190), rgb565(30, 30, 30));
    Picture565 land(394, 226, rgb565(100, 140, 80));
    land.fill(0, 200, 394, 26, rgb565(120, 120, 120));
    p[105] = land;
    // Filled downwards: l = 0 gives slot 109 with dull lines, l = 1 to 3 give 108 to 106 with
    // bright ones.
    for (int l = 0; l < 4; ++l) {
        Picture565 pitch(116, 78, grass);
        pitch.frame(2, 2, 112, 74, l ? line : rgb565(60, 90, 40));
        p[size_t(109 - l)] = pitch;
    }
    for (int c = 1; c <= 3; ++c) {
        p[size_t(108 + 2 * c)] = block(176, 12 + 4 * c, rgb565(250, 250, 250), rgb565(200, 200, 200));
        p[size_t(109 + 2 * c)] = block(176, 12 + 4 * c, rgb565(250, 250, 250), rgb565(200, 200, 200));
    }
    return p;
}

std::vector<uint8_t> stadionImg(const std::vector<Picture565>& pieces) {
    constexpr uint32_t entries = 150;
    std::vector<uint8_t> out;
    std::vector<uint8_t> body;
    std::vector<uint32_t> offsets;
    // Entries without a piece point to one empty piece at the end.
    for (const Picture565& p : pieces) {
        // Offsets count from the start of the file, so the table's 600 bytes are added: the first
        // piece lies at 600. The table has room for 150 pieces.
        offsets.push_back(entries * 4 + uint32_t(body.size()));
        put32(body, uint32_t(p.w));
        put32(body, uint32_t(p.h));
        const auto px = p.bytes();
        body.insert(body.end(), px.begin(), px.end());
        // Each piece carries its pixels twice, 565 first and then 555, behind one width and
        // height.
        const auto px555 = to555(px);
        body.insert(body.end(), px555.begin(), px555.end());
    }
    // Taken before the two zeros are appended, so it points at them: a piece of width 0 and height
    // 0.
    const uint32_t empty = entries * 4 + uint32_t(body.size());
    put32(body, 0);
    put32(body, 0);
    for (uint32_t i = 0; i < entries; ++i) put32(out, i < offsets.size() ? offsets[i] : empty);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace datakit::qv57

// Both copies hold the same bytes; if the first write fails, the second is not tried.
DATAKIT_GENERATOR(qv57, stadion_img) {
    const auto bytes = datakit::qv57::stadionImg(datakit::qv57::stadiumPieces());
    return datakit::writeFile(dir / "grafik" / "stadion.img", bytes) &&
           datakit::writeFile(dir / "CD" / "QV57" / "grafik" / "stadion.img", bytes);
}
