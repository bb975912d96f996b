// The club menu's pictures, drawn as what they stand for at the sizes the pages use.
#include "datakit/qv57/club_menu_art.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/platform_session.h"

namespace datakit::qv57 {

namespace {

constexpr uint16_t kKey = 0, kWhite = rgb565(250, 250, 250), kInk = rgb565(20, 20, 30);
const char* const kFirms[10] = {"HOPFEN", "KRAEMER", "SPARKASSE", "BLITZ", "FELS",
                                "SONNE",  "EICHE",   "QUELLE",    "STEIN", "BYTE"};
const char* const kStations[5] = {"KANAL 1", "SPORT TV", "REGIO 3", "STADION", "TELE W"};
// The shirt colours: red, blue, green, yellow, white, black, orange, violet, sky, wine,
// brown, grey, navy, lime, pink, gold.
const int kShirt[16][3] = {{210, 30, 30},  {30, 60, 200},  {30, 150, 60},  {240, 210, 30},
                           {235, 235, 235}, {40, 40, 40},  {240, 130, 20}, {130, 40, 170},
                           {110, 180, 240}, {130, 20, 50}, {120, 80, 40},  {140, 140, 140},
                           {20, 30, 90},   {150, 220, 40}, {240, 130, 180}, {200, 160, 40}};

void centred(Picture565& p, int x, int y, int w, int h, const std::string& s, uint16_t c, int scale = 1) {
    const int tw = Picture565::textWidth(s, scale);
    p.text(x + (w - tw) / 2, y + (h - 7 * scale) / 2, s, c, scale);
}

// A logo plate: a coloured field with the firm's name.
void logo(Picture565& p, int x, int y, int w, int h, int firm, const char* name) {
    const uint16_t c = hueColour(uint32_t(firm) * 7 + 3, 210);
    p.fill(x, y, w, h, c);
    p.frame(x, y, w, h, kWhite);
    centred(p, x, y, w, h, name, kInk, h >= 40 ? 2 : 1);
}

// A slice of the stadium: sky, a stand of spectators, the board and a strip of grass.
void tribuene(Picture565& p, int x, int y, int w, int h, int seed) {
    p.gradient(x, y, w, 50, rgb565(120, 170, 230), rgb565(190, 215, 240));
    p.fill(x, y + 50, w, 64, rgb565(90, 90, 100));
    for (int r = 0; r < 8; ++r)
        for (int i = 0; i < w; i += 4) {
            const uint32_t v = uint32_t(seed * 131 + r * 17 + i * 7);
            p.fill(x + i + (r & 1) * 2, y + 52 + 8 * r, 2, 5, hueColour(v, 120 + int(v % 90)));
        }
    p.fill(x, y + 130, w, h - 130, rgb565(40, 140, 50));
    for (int i = 0; i < w; i += 8) p.fill(x + i, y + 130, 4, h - 130, rgb565(50, 160, 60));
}

void bande(Picture565& p, int x, int y, int w, int h, int board, int sponsor) {
    tribuene(p, x, y, w, h, board);
    const int by = y + 114;
    if (sponsor < 0) {
        p.fill(x, by, w, 16, rgb565(200, 200, 205));
        centred(p, x, by, w, 16, "FREI", rgb565(120, 120, 130));
    } else {
        p.fill(x, by, w, 16, hueColour(uint32_t(sponsor) * 7 + 3, 210));
        centred(p, x, by, w, 16, kFirms[sponsor], kInk);
    }
    p.frame(x, by, w, 16, kInk);
}

void kategorie(Picture565& p, int x, int y, int k) {
    const uint16_t c = k == 0 ? rgb565(40, 120, 60) : k == 1 ? rgb565(200, 40, 40) : rgb565(60, 90, 180);
    p.gradient(x, y, 131, 89, c, rgb565(20, 20, 30));
    p.frame(x, y, 131, 89, kWhite);
    const char* const names[3] = {"TRAINER", "AERZTE", "PERSONAL"};
    centred(p, x, y + 60, 131, 20, names[k], kWhite, 2);
    // A symbol: a whistle, a cross, a key.
    if (k == 0) p.fill(x + 52, y + 20, 28, 14, kWhite), p.fill(x + 76, y + 16, 10, 6, kWhite);
    if (k == 1) p.fill(x + 58, y + 12, 14, 40, kWhite), p.fill(x + 45, y + 25, 40, 14, kWhite);
    if (k == 2) p.fill(x + 50, y + 24, 16, 16, kWhite), p.fill(x + 66, y + 29, 24, 6, kWhite);
}

void portrait(Picture565& p, int x, int y, int k, int i) {
    p.gradient(x, y, 104, 80, hueColour(uint32_t(k * 8 + i) * 5 + 1, 160), rgb565(30, 30, 40));
    const uint16_t skin = rgb565(230 - 12 * (i % 3), 185 - 10 * (i % 3), 150 - 8 * (i % 3));
    const uint16_t coat = k == 1 ? kWhite : hueColour(uint32_t(i) * 3 + 9 + k, 150);
    p.fill(x + 24, y + 56, 56, 24, coat);
    p.fill(x + 38, y + 14, 28, 34, skin);
    p.fill(x + 36, y + 10, 32, 8, hueColour(uint32_t(i) * 11, 90));
    p.fill(x + 44, y + 26, 4, 3, kInk), p.fill(x + 56, y + 26, 4, 3, kInk);
    p.fill(x + 46, y + 38, 12, 2, rgb565(150, 60, 60));
    p.fill(x + 46, y + 48, 12, 8, skin);
    p.frame(x, y, 104, 80, kWhite);
}

void tv_seite(Picture565& p, int x, int y) {
    p.gradient(x, y, 420, 180, rgb565(10, 20, 60), rgb565(40, 60, 120));
    for (int i = 0; i < 60; ++i) p.set(x + (i * 97) % 420, y + (i * 53) % 120, kWhite);
    // A television set on the right and a dish on the left.
    p.fill(x + 290, y + 10, 120, 100, rgb565(60, 60, 70));
    p.fill(x + 300, y + 14, 100, 76, rgb565(20, 30, 40));
    p.fill(x + 330, y + 110, 40, 10, rgb565(60, 60, 70));
    for (int r = 0; r < 40; ++r) p.fill(x + 40 + r / 2, y + 60 + r, 80 - r, 1, rgb565(200, 200, 210));
    p.fill(x + 70, y + 100, 6, 60, rgb565(150, 150, 160));
    p.fill(x, y + 160, 420, 20, rgb565(40, 140, 50));
}

void tv_bild(Picture565& p, int x, int y, int frame) {
    p.fill(x, y, 160, 148, kKey);
    // A satellite crossing the sky, frame by frame.
    const int sx = x + 10 + 20 * frame, sy = y + 40 - 4 * frame;
    p.fill(sx, sy, 20, 10, rgb565(220, 220, 230));
    p.fill(sx - 14, sy + 2, 12, 6, rgb565(60, 110, 220));
    p.fill(sx + 22, sy + 2, 12, 6, rgb565(60, 110, 220));
    for (int k = 0; k <= frame; ++k) p.set(sx + 10 - 6 * k, sy + 14 + 6 * k, rgb565(250, 230, 80));
}

void investition(Picture565& p, int x, int y, int k) {
    const uint16_t c = k == 0 ? rgb565(200, 40, 40) : k == 1 ? rgb565(40, 90, 200) : rgb565(40, 160, 80);
    p.gradient(x, y, 143, 180, c, rgb565(20, 20, 30));
    p.frame(x, y, 143, 180, kWhite);
    if (k == 0) {
        // A scarf and a cap.
        for (int i = 0; i < 8; ++i) p.fill(x + 20 + 13 * i, y + 60, 13, 24, i % 2 ? kWhite : rgb565(240, 200, 40));
        p.fill(x + 50, y + 100, 44, 20, kWhite), p.fill(x + 44, y + 118, 56, 6, kWhite);
    } else if (k == 1) {
        // A poster.
        p.fill(x + 30, y + 40, 84, 100, kWhite);
        centred(p, x + 30, y + 60, 84, 20, "QV57", c, 2);
    } else {
        // A microphone.
        p.fill(x + 62, y + 50, 20, 40, rgb565(60, 60, 70)), p.fill(x + 70, y + 90, 4, 40, kWhite);
        p.fill(x + 52, y + 130, 40, 6, kWhite);
    }
}

// The shirt: a body with sleeves, shaded from the light at the top left.
bool in_body(int x, int y) {
    return x >= 76 && x < 226 && y >= 30 && y < 191;
}
bool in_sleeve(int x, int y) {
    const bool left = x >= 16 && x < 76 && y >= 30 + (76 - x) / 2 && y < 90 + (76 - x) / 3;
    const bool right = x >= 226 && x < 286 && y >= 30 + (x - 226) / 2 && y < 90 + (x - 226) / 3;
    return left || right;
}
bool in_collar(int x, int y) {
    const int dx = x - 151;
    return y >= 22 && y < 40 && dx * dx / 4 + (y - 22) * (y - 22) < 300 && !(dx * dx / 4 + (y - 16) * (y - 16) < 200);
}
int shade_at(int x, int y) {
    const double d = std::hypot(x - 100.0, y - 40.0) / 260.0;
    return std::clamp(int(31 - 24 * d), 4, 31);
}

}  // namespace

uint16_t shirtShade(int colour, int shade) {
    const int* c = kShirt[std::clamp(colour, 0, 15)];
    const double f = 0.25 + 0.75 * std::clamp(shade, 0, 31) / 31.0;
    const uint16_t v = rgb565(int(c[0] * f), int(c[1] * f), int(c[2] * f));
    return v ? v : 1;
}

std::vector<uint8_t> shirtLayer(int layer) {
    std::vector<uint8_t> px(size_t(302) * 191, 0);
    for (int y = 0; y < 191; ++y)
        for (int x = 0; x < 302; ++x) {
            const bool body = in_body(x, y) && !in_collar(x, y);
            const bool trim = in_sleeve(x, y) || in_collar(x, y) || (in_body(x, y) && (x < 84 || x >= 218));
            if (layer == 0 ? body && !trim : trim || body) px[size_t(y) * 302 + x] = uint8_t(shade_at(x, y));
        }
    return px;
}

bool drawClubMenuPicture(Picture565& p, int n, int x, int y, int w, int h) {
    if (n == 154) {
        p.fill(x, y, w, h, kKey);
        for (int i = 0; i < w; i += 2) p.set(x + i, y + 16, rgb565(120, 120, 140));
        p.fill(x + 4, y + 20, 120, 2, rgb565(40, 160, 60));
        p.fill(x + w - 124, y + 20, 120, 2, rgb565(200, 50, 40));
        return true;
    }
    if (n == 217 || n == 218) {
        tribuene(p, x, y, w, h, n);
        p.fill(x, y + 114, w, 16, rgb565(60, 60, 70));
        return true;
    }
    if (n == 219) {
        for (int c = 0; c < 16; ++c)
            for (int s = 0; s < 32; ++s) p.set(x + 32 * c + s, y, shirtShade(c, s));
        return true;
    }
    if (n == 220) {
        p.fill(x, y, w, h, kKey);
        p.frame(x, y, 60, h, kWhite);
        p.frame(x + 68, y, 36, h, kWhite);
        p.frame(x + 105, y, 36, h, kWhite);
        return true;
    }
    if (n >= 221 && n <= 225) {
        const int cls = n - 220;
        p.fill(x, y, w, h, kKey);
        p.fill(x, y + h - 2 * cls - 2, w - 1, 2 * cls + 2, hueColour(uint32_t(cls) * 9, 220));
        return true;
    }
    if ((n >= 226 && n <= 236) || (n >= 237 && n <= 242)) {
        const bool tv = n >= 237;
        const int m = n - (tv ? 237 : 226);
        p.fill(x, y, w, h, kKey);
        if (m > 0) {
            p.fill(x, y, w, h, hueColour(uint32_t(m - 1) * 7 + 3, 210));
            p.frame(x, y, w, h, kWhite);
            centred(p, x, y, w, h, std::to_string(m), kInk);
        }
        return true;
    }
    if (n >= 243 && n <= 252) {
        logo(p, x, y, w, h, n - 243, kFirms[n - 243]);
        return true;
    }
    if (n >= 253 && n <= 262) {
        logo(p, x, y, w, h, n - 253, kFirms[n - 253]);
        return true;
    }
    if (n >= 263 && n <= 268) {
        if (n == 263) {
            p.fill(x, y, w, h, kKey);
            return true;
        }
        logo(p, x, y, w, h, n - 264, kStations[n - 264]);
        return true;
    }
    if (n >= 269 && n <= 273) {
        logo(p, x, y, w, h, n - 269, kStations[n - 269]);
        return true;
    }
    if (n == 274) return tv_seite(p, x, y), true;
    if (n == 275) {
        for (int f = 0; f < 7; ++f) tv_bild(p, x + 160 * f, y, f);
        return true;
    }
    if (n >= 276 && n <= 278) return investition(p, x, y, n - 276), true;
    if (n >= 281 && n <= 420) {
        const int i = (n - 281) / 10, s = (n - 281) % 10;
        bande(p, x, y, w, h, i, s);
        return true;
    }
    if (n >= 421 && n <= 436) {
        bande(p, x, y, w, h, n - 422, -1);
        return true;
    }
    if (n == 792) {
        p.fill(x, y, w, h, kKey);
        for (int k = 0; k < 3; ++k) kategorie(p, x + 132 * k, y, k);
        return true;
    }
    if (n >= 793 && n <= 795) {
        for (int i = 0; i < 8; ++i) portrait(p, x + 104 * i, y, n - 793, i);
        return true;
    }
    return false;
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, shirt_layers) {
    using namespace datakit::qv57;
    PlatformSession session(dir);
    if (!session.ok()) return false;
    // The layers carry a grey ramp as their palette; the game reads only the indices.
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 256; ++i) palette[3 * i] = palette[3 * i + 1] = palette[3 * i + 2] = uint8_t(i / 4);
    for (int layer = 0; layer < 2; ++layer) {
        const auto px = shirtLayer(layer);
        if (!datakit::writeFile(session.native(2, layer == 0 ? "atrikot.all" : "btrikot.all"),
                                allFile(302, 191, {{8, px, false, true}}, palette)))
            return false;
    }
    return true;
}
