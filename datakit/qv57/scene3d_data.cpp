// The goal scenes' 3-D data set: a stadium of eight stand sections round a 105 x 70 m pitch,
// figures drawn per pose, phase and direction, and textures painted by code, all written
// through the 3-D kit's writers.
#include "datakit/qv57/scene3d_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/draw.h"
#include "host/files.h"
#include "host/scene3d.h"
#include "host/scene3d_files.h"
#include "match/figuren.h"

namespace datakit::qv57 {
namespace {

namespace k = host::scene3d;

// Mixes the bits with a fixed xor-shift and multiply chain and keeps no state, so the same input
// gives the same picture in each run. An input of 0 stays 0.
uint32_t hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}
/// 0-255 noise of a pixel and a seed.
int noise(int x, int y, uint32_t seed) {
    // The casts let negative or large coordinates wrap harmlessly in unsigned arithmetic. Callers
    // divide the coordinates first when they want patches instead of grain: x / 4 and y / 4 give
    // one value to a block of 4 x 4 texels.
    return int(hash(uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u ^ seed) & 255);
}

int clamp255(int v) {
    return std::clamp(v, 0, 255);
}
/// A 5-5-5 texel, never 0 (the transparent key).
uint16_t rgb555(int r, int g, int b) {
    // Each channel loses its low three bits and bit 15 stays clear. A near black such as (7, 7, 7)
    // would come out as 0 and be seen through, so it becomes 1, the darkest blue.
    const uint16_t c = uint16_t((clamp255(r) >> 3) << 10 | (clamp255(g) >> 3) << 5 | (clamp255(b) >> 3));
    return c ? c : 1;
}

/// A 5-5-5 picture being painted.
struct Texture {
    int w, h;
    std::vector<uint16_t> px;
    // Texels start as 1 and not 0, so a place that is never painted shows as near black instead of
    // a hole.
    Texture(int width, int height) : w(width), h(height), px(size_t(width) * height, 1) {}
    void set(int x, int y, uint16_t c) {
        if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
    }
    // Calls f(x, y) for each texel, row by row from the top, and stores what it returns. Painters
    // get their 0 guard from rgb555; a raw 0 returned here would be stored as transparent.
    template <class F>
    void paint(F f) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = f(x, y);
    }
};

// Packs the texels into the kit's pixel map and writes it. The name stored inside the map is
// separate from the path; write_textures and the backgrounds pass the bare file name for it.
bool save15(const std::string& dosPath, const Texture& t, const std::string& name) {
    k::PixelMap map;
    map.name = name;
    map.type = k::PixelType::Rgb555;
    map.width = t.w;
    map.height = t.h;
    // The stride counts bytes, two to a texel, with no padding at the row's end; the loop below
    // relies on that when it runs through the texels as one sequence, low byte first.
    map.stride = 2 * t.w;
    map.m_own.resize(size_t(t.w) * t.h * 2);
    for (size_t i = 0; i < t.px.size(); ++i) {
        map.m_own[2 * i] = uint8_t(t.px[i]);
        map.m_own[2 * i + 1] = uint8_t(t.px[i] >> 8);
    }
    // Taken only after the buffer has its final size, since a resize could move the bytes and
    // leave this pointer behind.
    map.pixels = map.m_own.data();
    return k::savePixelMap15(dosPath, map);
}

/// A 5-6-5 picture of the block-font painter as 5-5-5 texels.
Texture from565(const Picture565& p) {
    Texture t(p.w, p.h);
    // Each channel is widened to 8 bits and cut again by rgb555, so green loses its sixth bit: 63
    // becomes 252 and then 31. Black print turns into texel 1 and stays opaque.
    t.paint([&](int x, int y) {
        const uint16_t c = p.at(x, y);
        return rgb555((c >> 11) << 3, ((c >> 5) & 63) << 2, (c & 31) << 3);
    });
    return t;
}

// ---- textures ----

struct Rgb {
    int r, g, b;
};

// Picture numbers count from 1 and index the table directly, so n must lie in 1 to 9.
Texture grass(int n, int H) {
    // The pictures 1-9 in the colours the pitch conditions give them; 9 is snow.
    static constexpr Rgb base[9] = {{20, 135, 20},  {30, 125, 25}, {95, 130, 20},
                                    {100, 125, 25}, {85, 110, 15}, {90, 115, 20},
                                    {135, 95, 55},  {85, 88, 82},  {235, 240, 245}};
    const Rgb c = base[n - 1];
    Texture t(H, H);
    t.paint([&](int x, int y) {
        // The left half of the texture is darkened by 6 and the right half lightened by 10, so
        // each repeat of the texture on the pitch shows one pair of mowing stripes.
        const int stripe = (x * 2 / H) % 2 ? 10 : -6;
        const int nz = noise(x, y, uint32_t(n)) / 16 - 8;
        int mud = 0;
        // Pictures 5 and 7 get blotches of 4 x 4 texels. Noise above 230 is met by 25 of 256
        // values, about one block in ten; there red rises by 24 and green falls by 12, which turns
        // the spot brown.
        if (n == 5 || n == 7) mud = noise(x / 4, y / 4, 77u + uint32_t(n)) > 230 ? 24 : 0;
        // Snow leaves before the stripes are added, so picture 9 has grain only.
        if (n == 9) return rgb555(c.r + nz, c.g + nz, c.b + nz);
        return rgb555(c.r + stripe + nz + mud, c.g + stripe + nz - mud / 2, c.b + nz);
    });
    return t;
}

Texture stand(int seating, char spectators, int H) {
    static constexpr Rgb seats[8] = {{200, 30, 30},   {30, 60, 180},  {230, 200, 40},  {40, 140, 60},
                                     {120, 120, 130}, {220, 120, 30}, {240, 240, 240}, {90, 40, 120}};
    const Rgb s = seats[seating - 1];
    // The noise runs from 0 to 255, so about 16, 47 and 82 percent of the seats are taken for A, B
    // and the remaining letter.
    const int density = spectators == 'A' ? 40 : spectators == 'B' ? 120 : 210;  // of 255
    Texture t(H, H);
    // Eight rows fill the height: 32 texels each at H = 256, 16 at H = 128. H must be at least 8,
    // or the remainder by row below divides by zero.
    const int row = H / 8;
    t.paint([&](int x, int y) {
        if (y % row == 0) return rgb555(60, 60, 60);  // the step of each row
        // A seat is a little wider than half a row, 17 texels at H = 256. All texels of a seat
        // share these two numbers, so they agree on whether it is taken and by whom.
        const int seat_x = x / (row / 2 + 1), seat_y = y / row;
        // The seed holds both the seating and the letter, so a fuller stand is a fresh draw and
        // not the emptier one with people added.
        if (noise(seat_x, seat_y, uint32_t(seating * 7 + spectators)) < density) {
            // A spectator: a head above a coloured coat.
            static constexpr Rgb coats[8] = {{150, 40, 40},  {40, 60, 120}, {200, 200, 190}, {60, 60, 60},
                                             {120, 100, 60}, {40, 100, 60}, {180, 150, 40},  {90, 70, 110}};
            // Drawn from the seat alone, without the seed: a seat that is taken in several of the
            // textures has the same coat in each.
            const uint32_t h = hash(uint32_t(seat_x * 131 + seat_y));
            if (y % row < row / 3) return rgb555(200, 150, 120);
            const Rgb coat = coats[h & 7];
            // Uses bits 8 to 12, apart from the three low bits that chose the coat, and gives -16
            // to 15, so people in equal coats still differ.
            const int shade = int(h >> 8 & 31) - 16;
            return rgb555(coat.r + shade, coat.g + shade, coat.b + shade);
        }
        // An empty seat gets lighter towards the bottom of its row, by up to 62 at H = 256 and 30
        // at H = 128; rgb555 caps what goes past 255.
        return rgb555(s.r + (y % row) * 2, s.g + (y % row) * 2, s.b + (y % row) * 2);
    });
    return t;
}

Texture panels(int w, int h, Rgb c, int panel, int seed) {
    Texture t(w, h);
    t.paint([&](int x, int y) {
        // Seams lie on the multiples of panel, 0 included, so a repeated texture has a seam where
        // two copies meet. panel must not be 0; callers pass H / 8 or H / 4.
        const bool seam = x % panel == 0 || y % panel == 0;
        const int nz = noise(x, y, uint32_t(seed)) / 32;
        return seam ? rgb555(c.r / 2, c.g / 2, c.b / 2) : rgb555(c.r + nz, c.g + nz, c.b + nz);
    });
    return t;
}

Texture stripes(int w, int h, Rgb a, Rgb b, int width) {
    Texture t(w, h);
    t.paint([&](int x, int y) {
        // Texels with the same x + y share a band, which makes the stripes run diagonally. Even
        // bands take b and odd ones a, so the top left corner is always b.
        const Rgb c = ((x + y) / width) % 2 ? a : b;
        return rgb555(c.r, c.g, c.b);
    });
    return t;
}

Texture wall(int n) {
    static constexpr Rgb colours[6] = {{150, 150, 150}, {170, 80, 60}, {200, 190, 170},
                                       {60, 90, 150},   {90, 130, 90}, {120, 110, 100}};
    const Rgb c = colours[n - 1];
    Texture t(128, 64);
    t.paint([&](int x, int y) {
        const int course = y / 8;
        // Bricks are 16 x 8 texels and every second course is shifted by half a brick. The pattern
        // repeats after 16 texels both ways, and 128 x 64 is a multiple of that, so the wall tiles
        // without a break.
        const bool joint = y % 8 == 0 || (x + (course % 2) * 8) % 16 == 0;
        const int nz = noise(x, y, uint32_t(n) + 40u) / 24;
        return joint ? rgb555(c.r / 2, c.g / 2, c.b / 2) : rgb555(c.r + nz, c.g + nz, c.b + nz);
    });
    return t;
}

Texture railing(int n) {
    static constexpr Rgb colours[4] = {{200, 200, 210}, {40, 40, 40}, {30, 90, 40}, {160, 40, 40}};
    const Rgb c = colours[n - 1];
    Texture t(128, 64);
    t.paint([&](int x, int y) {
        // A top rail of six rows, a thin rail in rows 29 to 31 and bars three texels wide. The
        // bars' spacing grows with n: 12 texels for railing 1, 24 for railing 4.
        if (y < 6 || (y > 28 && y < 32) || x % (8 + 4 * n) < 3) return rgb555(c.r, c.g, c.b);
        return rgb555(90 + y, 100 + y, 110 + y);  // the wall behind the bars
    });
    return t;
}

Texture board(int n, int w, int h) {
    static const char* const words[11] = {"QV 57", "AQUA", "NIX",    "FIT",  "SPORT", "KASSE",
                                          "PILS",  "GELD", "HIRSCH", "BANK", "MARKT"};
    static constexpr Rgb grounds[11] = {{20, 60, 160}, {0, 140, 200}, {200, 200, 200}, {30, 160, 60},
                                        {220, 40, 40}, {240, 200, 0}, {120, 60, 20},   {0, 100, 60},
                                        {90, 60, 40},  {0, 50, 120},  {230, 120, 0}};
    // Boards count from 0, unlike the other numbered textures, so n is the index itself and must
    // lie in 0 to 10.
    const Rgb g = grounds[n];
    Picture565 p(w, h, rgb565(g.r, g.g, g.b));
    p.frame(0, 0, w, h, rgb565(255, 255, 255));
    // The largest whole scale that leaves 4 pixels at each side and 3 above and below a font 7
    // pixels high. On a 128 x 48 board the height allows (48 - 6) / 7 = 6, on 96 x 32 it allows 3;
    // a long word lowers this through its width. The floor of 1 keeps the scale from reaching 0.
    const int scale = std::max(1, std::min((w - 8) / Picture565::textWidth(words[n]), (h - 6) / 7));
    const int tw = Picture565::textWidth(words[n], scale);
    p.text((w - tw) / 2, (h - 7 * scale) / 2, words[n], rgb565(255 - g.r, 255 - g.g / 2, 255), scale);
    return from565(p);
}

// Eight frames of 64 x 64 side by side in one strip. The snow variant swaps the white for a red
// ball, which stands out on white ground.
Texture ball(bool snow) {
    Texture t(512, 64);
    for (int f = 0; f < 8; ++f)
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The centre lies between texels 31 and 32 and the radius is 30, so a thin
                // transparent margin is left round the ball and neighbouring frames do not touch.
                const float dx = (x - 31.5f) / 30.0f, dy = (y - 31.5f) / 30.0f;
                const float rr = dx * dx + dy * dy;
                // Written as a plain 0 because rgb555 never returns the transparent key.
                uint16_t c = 0;  // outside the ball: transparent
                if (rr <= 1.0f) {
                    // Patches turning with the frame: a rolling ball.
                    const float dz = std::sqrt(1.0f - rr);
                    // The angle about the upright axis through the ball. Each frame adds an eighth
                    // of a turn, 0.785398, so the patches wander sideways from frame to frame
                    // while the lighting, taken from dz, stays in place.
                    const float a = std::atan2(dz, dx) + float(f) * 0.785398f;
                    const bool patch = std::fmod(std::fabs(a * 2.5f + dy * 3.0f), 2.0f) < 0.6f;
                    const int light = int(150 + 100 * dz);
                    c = patch  ? rgb555(30, 30, 30)
                        : snow ? rgb555(light, light / 3, light / 4)
                               : rgb555(light, light, light);
                }
                // A row of the strip runs through all eight frames, so the row step is 512 and the
                // frame only shifts the column by 64.
                t.px[size_t(y) * 512 + size_t(f) * 64 + size_t(x)] = c;
            }
    return t;
}

Texture background(int w, int h) {
    Texture t(w, h);
    t.paint([&](int x, int y) {
        // Sky above a line of roofs and trees on the horizon, the lower rows.
        const float fy = float(y) / float(h);
        // The sine makes two full waves over the width and the noise adds one of four small steps
        // for roofs and treetops. Together the skyline stays between 0.70 and 0.91 of the height:
        // from about row 168 to row 218 in a picture 240 high.
        const int skyline = int(h * (0.78f + 0.08f * std::sin(float(x) * 12.566f / float(w)) +
                                     0.05f * float(noise(x * 16 / std::max(1, w / 40), 0, 9u) % 4) / 3.0f));
        if (y >= skyline) return rgb555(40 + noise(x, y, 3u) / 16, 60, 50);
        // Clouds are blocks of 12 x 6 texels, present where the noise passes 220, about one block
        // in seven.
        const int cloud = noise(x / 12, y / 6, 5u) > 220 ? 40 : 0;
        return rgb555(int(90 + 100 * fy) + cloud, int(140 + 80 * fy) + cloud, 230 + cloud / 2);
    });
    return t;
}

// ---- the palette and the figures ----

/// Fixed entries of the player palette: outline, boots, hair, skin, greys and the number's
/// whites; the three kit ramps between them are made by the program from the team colours.
host::scene3d::Palette player_palette() {
    // Entries are red, green, blue from the high byte down. The zeroed entry 0 is the index
    // draw_figure leaves wherever no part of the body is.
    k::Palette p{};
    p[1] = 0x101010;
    p[2] = 0x282828;
    for (int i = 3; i < 8; ++i)
        p[size_t(i)] = uint32_t(60 + 25 * (i - 3)) << 16 | uint32_t(40 + 18 * (i - 3)) << 8 | 20;
    for (int i = 8; i < 16; ++i)
        p[size_t(i)] = uint32_t(180 + 8 * (i - 8)) << 16 | uint32_t(130 + 8 * (i - 8)) << 8 |
                       uint32_t(100 + 6 * (i - 8));
    for (int i = 16; i < 32; ++i) p[size_t(i)] = uint32_t(i * 8) * 0x010101u;
    // Three ramps of 64 steps from dark to full: red at 32 to 95, grey at 96 to 159 and blue at
    // 192 to 255. The figures' shirt, shorts and socks take their indices from these ranges, so
    // the starts must match the constants below.
    for (int k = 0; k < 64; ++k) {
        p[size_t(32 + k)] = uint32_t(k * 255 / 63) << 16;
        p[size_t(96 + k)] = uint32_t(k * 255 / 63) * 0x010101u;
        p[size_t(192 + k)] = uint32_t(k * 255 / 63);
    }
    // Fills the gap between the second and third ramp with light greys from 160 to 253; the shirt
    // number's entry 190 comes out as 250.
    for (int i = 160; i < 192; ++i) p[size_t(i)] = uint32_t(160 + (i - 160) * 3) * 0x010101u;
    return p;
}

constexpr int kFigureH = 64;
constexpr uint8_t kSkin = 12, kHair = 4, kBoot = 2, kOutline = 1, kNumber = 190;
// Each is a ramp's first entry plus a step within its 64. The sleeves use step 40 of the shirt's
// ramp and the body step 56, so the arms stay visible against the body in whatever colour the ramp
// holds.
constexpr uint8_t kShirt = 32 + 56, kShirtDark = 32 + 40, kShorts = 96 + 56, kSocks = 192 + 56;

/// A point of the figure: x to its left and right, y up from the feet, z forwards (metres / 2).
struct P {
    float x, y, z;
};

struct Figure {
    int w;
    // The buffer is sized from w, so w has to stay declared before it: members are initialised in
    // order of declaration.
    std::vector<uint8_t> px = std::vector<uint8_t>(size_t(w) * kFigureH, 0);
    float angle = 0;  ///< the direction it is seen from
    float tilt = 0;   ///< a dive: the body turned towards the horizontal
    float lift = 0;   ///< a jump

    // Pixels outside the picture are dropped. Outstretched arms can pass the edge of the narrowest
    // pictures and are simply cut off there.
    void put(int x, int y, uint8_t c) {
        if (x >= 0 && y >= 0 && x < w && y < kFigureH) px[size_t(y) * w + size_t(x)] = c;
    }
    /// Where a point lands in the picture.
    void project(P p, float& sx, float& sy) const {
        // Turns the point about the upright axis and keeps only the sideways part; depth is
        // dropped. At angle 0 a swing along z is therefore invisible, and at a quarter turn it
        // shows in full.
        const float lateral = p.x * std::cos(angle) + p.z * std::sin(angle);
        // The tilt turns the body about the height 0.5, roughly the hips, and the half is added
        // back afterwards. lift comes after the turn, so a jump goes straight up even in a tilted
        // pose.
        const float yy = p.y - 0.5f, xx = lateral;
        const float rx = xx * std::cos(tilt) - yy * std::sin(tilt),
                    ry = xx * std::sin(tilt) + yy * std::cos(tilt) + 0.5f;
        sx = w / 2.0f + rx * 28.0f;
        // Feet at height 0 land in row 62 and height 1 in row 12, which leaves a row under the
        // feet for the outline. A lift of 0.12 raises the figure by 6 pixels.
        sy = float(kFigureH - 2) - (ry + lift) * 50.0f;
    }
    void limb(P a, P b, float thick, uint8_t c) {
        float ax, ay, bx, by;
        project(a, ax, ay);
        project(b, bx, by);
        // One step for each pixel along the longer axis, so the discs leave no gap. The added 1
        // keeps steps from being 0 when both ends project to the same point, which would divide by
        // zero below.
        const int steps = int(std::max(std::fabs(bx - ax), std::fabs(by - ay))) + 1;
        for (int s = 0; s <= steps; ++s) {
            const float t = float(s) / float(steps);
            const float cx = ax + (bx - ax) * t, cy = ay + (by - ay) * t;
            // thick is a radius in pixels: 2.2 covers offsets from -2 to 2, and the test trims
            // that square to a disc.
            for (int dy = int(-thick); dy <= int(thick); ++dy)
                for (int dx = int(-thick); dx <= int(thick); ++dx)
                    if (float(dx * dx + dy * dy) <= thick * thick + 0.5f) put(int(cx) + dx, int(cy) + dy, c);
        }
    }
    void outline() {
        // Results go into a copy while the neighbours are read from the untouched picture, so the
        // line grows one pixel outwards and does not spread with the scan. Only empty pixels
        // change; the body keeps its shape.
        std::vector<uint8_t> out = px;
        for (int y = 0; y < kFigureH; ++y)
            for (int x = 0; x < w; ++x) {
                if (px[size_t(y) * w + size_t(x)]) continue;
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < w && ny < kFigureH && px[size_t(ny) * w + size_t(nx)] &&
                        px[size_t(ny) * w + size_t(nx)] != kOutline)
                        out[size_t(y) * w + size_t(x)] = kOutline;
                }
            }
        px = out;
    }
};

/// Draws one picture of a pose: arms and legs as angles (radians) swung forwards.
std::vector<uint8_t> draw_figure(int pose, int phase, int direction, int width) {
    Figure f{width};
    const int dirs = Pose_Directions(pose);
    // Directions are eighths of a full turn, whatever number of directions the pose has.
    f.angle = float(direction) * 6.2831853f / 8.0f;
    const int phases = Pose_Phases[pose];
    // t stops one step short of 1: with four phases it takes 0, 0.25, 0.5 and 0.75. A looping pose
    // then runs on from its last picture to its first without showing the same one twice.
    const float t = phases > 1 ? float(phase) / float(phases) : 0.0f;
    const float swing = std::sin(t * 6.2831853f);
    float leg_l = 0, leg_r = 0, arm_l = 0, arm_r = 0, arm_up_l = 0, arm_up_r = 0;
    switch (pose) {
        case 1:
            // Legs swing against each other, and each arm swings against the leg on its own side.
            leg_l = 0.6f * swing, leg_r = -leg_l, arm_l = -0.5f * swing, arm_r = -arm_l;
            break;  // running
        case 8:
            leg_l = 0.3f * swing, leg_r = -leg_l, arm_l = -0.2f * swing, arm_r = -arm_l;
            break;  // walking
        case 2:
            // Phase 0 is the backswing; every later phase shows the leg swung through.
            leg_r = phase ? 1.2f : -0.6f, arm_l = 0.4f, arm_up_r = 0.6f;
            break;  // kicking
        case 3:
            arm_up_r = 2.2f + 0.4f * swing;
            break;  // gesture
        case 4:
            // Half a sine wave: on the ground in phase 0 and highest at t = 0.5.
            f.lift = 0.12f * std::sin(t * 3.14159f), arm_up_l = arm_up_r = 0.5f;
            break;  // header
        case 5:
            leg_l = 0.8f, leg_r = -0.4f, arm_up_l = 0.8f * (1 + swing) / 2;
            break;  // action
        case 6:
            arm_up_l = arm_up_r = 2.5f + 0.3f * swing, f.lift = 0.03f * (1 + swing);
            break;  // cheering
        case 7:
            arm_up_l = arm_up_r = 1.4f;
            break;  // single
        case 9:
            arm_l = arm_r = 1.2f - 0.3f * t;
            break;  // catch
        case 10:
            arm_up_l = arm_up_r = 2.0f + 0.5f * t, f.lift = 0.06f * t;
            break;  // parry
        case 11:
            // Counts from phase + 1, so the first picture already leans and the last one reaches
            // 1.3 radians, about 74 degrees.
            f.tilt = 1.3f * (float(phase) + 1) / float(phases), arm_up_l = arm_up_r = 2.8f;
            break;  // dive
        default:
            break;
    }
    (void)dirs;
    // True for directions 3, 4 and 5. The limit lies below 0 so that the pure side views 2 and 6,
    // whose cosine is 0 but for rounding, do not count as seen from behind.
    const bool back = std::cos(f.angle) < -0.2f;
    auto leg = [&](float side, float a) {
        const P hip{0.12f * side, 0.45f, 0}, knee{0.12f * side, 0.25f, 0.2f * std::sin(a)},
            foot{0.12f * side, 0.02f, 0.4f * std::sin(a)};
        f.limb(hip, knee, 2.2f, kSkin);
        f.limb(knee, foot, 2.0f, kSocks);
        f.limb(foot, P{foot.x, foot.y, foot.z + 0.06f}, 1.6f, kBoot);
    };
    // up swings the arm out sideways: 0 lets it hang with the hand at height 0.5, and 2.8 puts the
    // hand near 1.08, above the head. forward moves the hand along z only. The elbow is the
    // midpoint, so the arm stays straight.
    auto arm = [&](float side, float forward, float up) {
        const P shoulder{0.26f * side, 0.80f, 0};
        const float a = up;
        const P hand{shoulder.x + 0.25f * side * std::sin(a), shoulder.y - 0.3f * std::cos(a) + 0.0f,
                     0.3f * std::sin(forward)};
        const P elbow{(shoulder.x + hand.x) / 2, (shoulder.y + hand.y) / 2, hand.z / 2};
        f.limb(shoulder, elbow, 1.8f, kShirtDark);
        f.limb(elbow, hand, 1.5f, kSkin);
    };
    // The far limbs first, so the near ones cover them.
    leg(-1, leg_l);
    // put has no depth test: what is drawn later covers what is there. From here on the order of
    // the calls decides what is visible, and it is the same for every direction.
    leg(1, leg_r);
    arm(-1, arm_l, arm_up_l);
    f.limb(P{0, 0.48f, 0}, P{0, 0.52f, 0}, 4.5f, kShorts);
    f.limb(P{0, 0.56f, 0}, P{0, 0.80f, 0}, 4.8f, kShirt);
    // Has to follow the shirt, which would otherwise paint over it. It is a plain light mark, not
    // a digit.
    if (back) f.limb(P{0, 0.66f, 0}, P{0, 0.72f, 0}, 1.8f, kNumber);
    arm(1, arm_r, arm_up_r);
    f.limb(P{0, 0.88f, 0}, P{0, 0.90f, 0}, 3.6f, kSkin);
    // Drawn over the head. From behind, the larger disc hides nearly all of the skin; from the
    // other directions only a cap of hair is left.
    f.limb(P{0, 0.93f, back ? 0.0f : -0.02f}, P{0, 0.94f, 0}, back ? 3.4f : 2.4f, kHair);
    f.outline();
    return f.px;
}

bool write_figures(const std::string& dosPath) {
    std::vector<k::PixelMap> maps(Player_Picture_Count);
    std::vector<const k::PixelMap*> refs;
    for (int pose = 0; pose < 12; ++pose) {
        const int dirs = Pose_Directions(pose);
        for (int ph = 0; ph < Pose_Phases[pose]; ++ph)
            for (int d = 0; d < dirs; ++d) {
                // Pictures of a pose lie together, phase by phase, with the directions of one
                // phase side by side: with 8 directions, phase 2 and direction 3 give the pose's
                // first picture plus 19.
                const int n = Pose_First_Picture[pose] + ph * dirs + d;
                k::PixelMap& m = maps[size_t(n)];
                char name[16];
                std::snprintf(name, sizeof name, "PL%03d", n);
                m.name = name;
                m.type = k::PixelType::Index8;
                // Square pixels on the figure's quad (1.25 x 2 m scaled by the table).
                const auto& size = Player_Picture_Table[size_t(n)];
                // 64 * 0.625 is 40, the width when both scale factors are equal. The table's ratio
                // widens or narrows it, and the clamp keeps the result within 20 to 48.
                m.width = std::clamp(int(std::lround(kFigureH * 0.625f * size[0] / size[1])), 20, 48);
                m.height = kFigureH;
                m.stride = m.width;
                m.m_own = draw_figure(pose, ph, d, m.width);
                m.pixels = m.m_own.data();
            }
    }
    // Pointers into maps are collected in order of picture number, once every map is filled; maps
    // must not grow after this.
    for (const k::PixelMap& m : maps) refs.push_back(&m);
    return k::savePixelMaps8(dosPath, refs);
}

// ---- materials ----

struct Library {
    // Held through pointers so that a material keeps its address while the list grows and when the
    // library is returned by value. Actors and the list for saving keep these addresses.
    std::vector<std::unique_ptr<k::Material>> all;
    k::Material* add(const std::string& name, uint32_t colour, float diffuse = 0.7f) {
        auto m = std::make_unique<k::Material>();
        m->name = name;
        // The program decides which materials are lit; the file marks all of them.
        m->flags = k::kMaterialLit;
        m->ambient = 0.5f;
        m->diffuse = diffuse;
        m->specular = 0.0f;
        m->power = 20.0f;
        m->colour = colour;
        m->indexBase = 0;
        m->indexRange = 63;
        all.push_back(std::move(m));
        return all.back().get();
    }
    // An exact match that tells upper from lower case, or null. Stadium::part takes the result as
    // it is, so each name used there has to be added in material_library first.
    k::Material* find(const std::string& name) const {
        for (const auto& m : all)
            if (m->name == name) return m.get();
        return nullptr;
    }
};

Library material_library() {
    Library lib;
    lib.add("SPIELER", 0xFFFFFF);
    lib.add("BALL", 0xF0F0F0);
    lib.add("BALL_SHADOW", 0x203020);
    lib.add("WHITE", 0xF0DCD2);
    lib.add("RASEN", 0x2A8A2A);
    lib.add("UMFELD", 0x307030);
    lib.add("NETZ", 0xC8C8C8);
    lib.add("DACH1", 0x8C8C96);
    lib.add("DACH2", 0x505A64);
    lib.add("DACH3", 0x6E7882);
    for (int s = 1; s <= 8; ++s) {
        char name[16];
        std::snprintf(name, sizeof name, "TRIBA%02d", s);
        lib.add(name, 0x964646);
        std::snprintf(name, sizeof name, "TRIBB%02d", s);
        lib.add(name, 0x465A96);
    }
    lib.add("WAND1", 0x969696);
    lib.add("WAND2", 0xB4B4BE);
    // Board numbers have no leading zero, unlike the stands' two digits; write_stadium builds its
    // names in the same way.
    for (int b = 1; b <= 14; ++b) lib.add("WERBUNG" + std::to_string(b), 0x2050A0);
    return lib;
}

// ---- the stadium ----

/// A model under construction and its actor.
struct Mesh {
    // On the heap, so that the actor's pointer to the model survives when the list of meshes grows
    // and moves its elements.
    std::unique_ptr<k::Model> model = std::make_unique<k::Model>();
    /// Corners lower left, lower right, upper left, upper right, the texture repeated (u, v) times.
    void quad(P ll, P lr, P ul, P ur, float u = 1, float v = 1) {
        // Indices are 16 bits wide, so one model can hold at most 65536 vertices, four to a quad.
        const auto base = uint16_t(model->vertices.size());
        model->vertices.push_back({ll.x, ll.y, ll.z, 0, v});
        model->vertices.push_back({lr.x, lr.y, lr.z, u, v});
        model->vertices.push_back({ul.x, ul.y, ul.z, 0, 0});
        model->vertices.push_back({ur.x, ur.y, ur.z, u, 0});
        // Both triangles run round in the same sense. Swapping left and right corners turns the
        // surface to face the other way as well as mirroring its texture.
        model->faces.push_back({{base, uint16_t(base + 1), uint16_t(base + 2)}, nullptr});
        model->faces.push_back({{uint16_t(base + 1), uint16_t(base + 3), uint16_t(base + 2)}, nullptr});
    }
    /// A flat piece of ground at height y.
    void ground(float x0, float z0, float x1, float z1, float y, float u = 1, float v = 1) {
        // The z1 edge serves as the lower one, which makes the piece face up as long as x0 < x1
        // and z0 < z1.
        quad({x0, y, z1}, {x1, y, z1}, {x0, y, z0}, {x1, y, z0}, u, v);
    }
};

struct Stadium {
    std::vector<Mesh> meshes;
    std::vector<std::unique_ptr<k::Actor>> actors;
    // Only a reference: the library must outlive the stadium, and its materials are what the
    // actors point to.
    const Library& lib;
    explicit Stadium(const Library& l) : lib(l) {}

    k::Actor* actor(const std::string& name, k::ActorKind kind, k::Actor* parent) {
        actors.push_back(std::make_unique<k::Actor>());
        k::Actor* a = actors.back().get();
        a->name = name;
        a->kind = kind;
        if (parent) k::addChild(*parent, *a);
        return a;
    }
    /// A model actor of one material.
    Mesh& part(const std::string& name, const std::string& material, k::Actor* parent) {
        // The returned reference holds only until the next call of part, since meshes may then
        // move. Finish one mesh before starting the next, as the goals do with posts and net.
        meshes.emplace_back();
        Mesh& m = meshes.back();
        m.model->name = name;
        k::Actor* a = actor(name, k::ActorKind::Model, parent);
        a->model = m.model.get();
        a->material = lib.find(material);
        return m;
    }
};

/// One stand section: a stretch of the pitch's edge from (x0, z0) to (x1, z1), facing out along
/// (nx, nz); each of its parts lies at a distance d from the edge.
void section(Stadium& st, k::Actor* root, int s, P a, P b, float nx, float nz) {
    auto at = [&](P e, float d, float y) { return P{e.x + nx * d, y, e.z + nz * d}; };
    // Texture repeats follow the length, so seats keep their size: a side section of 40.7 m
    // repeats its stand about 3.4 times, an end of 90 m 7.5 times.
    const float len = std::hypot(b.x - a.x, b.z - a.z);
    char name[16];
    auto named = [&](const char* f) {
        // The buffer is shared by all calls, but each returns its own string, so two calls can
        // stand in one argument list.
        std::snprintf(name, sizeof name, f, s);
        return std::string(name);
    };
    // Seen from the pitch, a's end is on the right when the section faces out.
    st.part(named("tribA%02d"), named("TRIBA%02d"), root)
        .quad(at(a, 6, 0.5f), at(b, 6, 0.5f), at(a, 18, 8), at(b, 18, 8), len / 12, 2);
    st.part(named("wand%02d"), "WAND1", root)
        .quad(at(a, 18, 8), at(b, 18, 8), at(a, 18, 9.5f), at(b, 18, 9.5f), len / 8, 1);
    st.part(named("reling%02d"), "WAND2", root)
        .quad(at(a, 18.2f, 9.5f), at(b, 18.2f, 9.5f), at(a, 18.2f, 10.5f), at(b, 18.2f, 10.5f), len / 8, 1);
    st.part(named("tribB%02d"), named("TRIBB%02d"), root)
        .quad(at(a, 18.5f, 9.5f), at(b, 18.5f, 9.5f), at(a, 28, 17), at(b, 28, 17), len / 12, 2);
    st.part(named("wandA%02d"), "WAND1", root)
        .quad(at(a, 28, 17), at(b, 28, 17), at(a, 28, 21), at(b, 28, 21), len / 8, 1);
    // The roof starts at distance 5, a metre in front of the lowest seats at 6, and ends behind
    // the back wall at 28, so it covers both tiers.
    st.part(named("dachA%02d"), "DACH1", root)
        .quad(at(a, 5, 21), at(b, 5, 21), at(a, 29, 21.5f), at(b, 29, 21.5f), len / 12, 2);
    st.part(named("dachB%02d"), "DACH2", root)
        .quad(at(a, 5, 19.8f), at(b, 5, 19.8f), at(a, 5, 21), at(b, 5, 21), len / 6, 1);
}

bool write_stadium(const std::string& modPath, const std::string& actPath, const Library& lib) {
    Stadium st(lib);
    k::Actor* root = st.actor("QV57", k::ActorKind::Empty, nullptr);
    // Heights are staggered: surroundings at -0.05, pitch at 0, markings at 0.02. At equal heights
    // the surfaces would compete for the same pixels.
    st.part("umfeld", "UMFELD", root).ground(-95, -80, 95, 80, -0.05f, 12, 10);
    // The pitch in 6 x 3 pieces, each with its own name.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 6; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "rasen%02d", j * 6 + i + 1);
            // Pieces measure 105 / 6 = 17.5 by 70 / 3. The outer ones are stretched by 4 beyond
            // the goal lines and 3 beyond the touch lines, so grass carries on past the markings.
            const float x0 = -52.5f + 17.5f * float(i), z0 = -35.0f + 70.0f / 3.0f * float(j);
            st.part(name, "RASEN", root)
                .ground(x0 - (i == 0 ? 4 : 0), z0 - (j == 0 ? 3 : 0), x0 + 17.5f + (i == 5 ? 4 : 0),
                        z0 + 70.0f / 3.0f + (j == 2 ? 3 : 0), 0, 2, 2);
        }
    // The markings: touch and goal lines, halfway line, the boxes and the centre circle.
    Mesh& lines = st.part("linien", "WHITE", root);
    // w is half the width of a line, so lines are 0.24 wide. The same margin is added at their
    // ends, which closes the corners where two lines meet.
    constexpr float w = 0.12f, y = 0.02f;
    auto line = [&](float x0, float z0, float x1, float z1) {
        // Sorting the ends lets callers give them in either order. The mirrored half with s = -1
        // needs this, or its lines would face down.
        lines.ground(std::min(x0, x1) - w, std::min(z0, z1) - w, std::max(x0, x1) + w, std::max(z0, z1) + w,
                     y);
    };
    line(-52.5f, -35, 52.5f, -35);
    line(-52.5f, 35, 52.5f, 35);
    line(0, -35, 0, 35);
    for (float s : {-1.0f, 1.0f}) {
        line(52.5f * s, -35, 52.5f * s, 35);
        line(36.0f * s, -20.16f, 36.0f * s, 20.16f);
        line(52.5f * s, -20.16f, 36.0f * s, -20.16f);
        line(52.5f * s, 20.16f, 36.0f * s, 20.16f);
        line(47.0f * s, -9.16f, 47.0f * s, 9.16f);
        line(52.5f * s, -9.16f, 47.0f * s, -9.16f);
        line(52.5f * s, 9.16f, 47.0f * s, 9.16f);
    }
    for (int i = 0; i < 32; ++i) {
        const float a0 = float(i) * 6.2831853f / 32, a1 = float(i + 1) * 6.2831853f / 32;
        const P p0{9.15f * std::cos(a0), y, 9.15f * std::sin(a0)},
            p1{9.15f * std::cos(a1), y, 9.15f * std::sin(a1)};
        const P q0{9.0f * std::cos(a0), y, 9.0f * std::sin(a0)},
            q1{9.0f * std::cos(a1), y, 9.0f * std::sin(a1)};
        // The inner points form the lower edge, which makes the ring face up like the other
        // markings.
        lines.quad(q0, q1, p0, p1);
    }
    // The goals: posts and bar facing the pitch, the net behind.
    for (int g = 0; g < 2; ++g) {
        const float s = g ? 1.0f : -1.0f, x = 52.5f * s, back = 54.5f * s;
        Mesh& posts = st.part(g ? "tor02" : "tor01", "WHITE", root);
        for (float z : {-3.66f, 3.66f}) {
            // Each post is two flat strips crossed at right angles, so it keeps its width from the
            // front and from the side.
            posts.quad({x, 0, z - 0.06f}, {x, 0, z + 0.06f}, {x, 2.44f, z - 0.06f}, {x, 2.44f, z + 0.06f});
            posts.quad({x - 0.06f, 0, z}, {x + 0.06f, 0, z}, {x - 0.06f, 2.44f, z}, {x + 0.06f, 2.44f, z});
        }
        // Runs to 3.72, the outer edge of the posts at 3.66 + 0.06, so the corners are closed.
        posts.quad({x, 2.38f, -3.72f}, {x, 2.38f, 3.72f}, {x, 2.5f, -3.72f}, {x, 2.5f, 3.72f});
        Mesh& net = st.part(g ? "netz02" : "netz01", "NETZ", root);
        net.quad({back, 0, -3.66f}, {back, 0, 3.66f}, {back, 2.0f, -3.66f}, {back, 2.0f, 3.66f});
        // The roof of the net falls from the bar at 2.44 to 2.0 at the back, two metres behind the
        // line; the sides follow the same slope.
        net.quad({x, 2.44f, -3.66f}, {x, 2.44f, 3.66f}, {back, 2.0f, -3.66f}, {back, 2.0f, 3.66f});
        for (float z : {-3.66f, 3.66f}) net.quad({x, 0, z}, {back, 0, z}, {x, 2.44f, z}, {back, 2.0f, z});
    }
    // Fourteen boards: five along each side, two behind each goal, read from the pitch.
    int n = 1;
    for (float side : {1.0f, -1.0f})
        for (int i = 0; i < 5; ++i, ++n) {
            // Boards stand at z = 39 and -39, one metre outside the grass. Multiplying the 3 by
            // side swaps the left and right corners on the far side, so that the print is not
            // mirrored there.
            const float x = -40.0f + 20.0f * float(i), z = 39.0f * side;
            st.part("bande" + std::to_string(n), "WERBUNG" + std::to_string(n), root)
                .quad({x + 3 * side, 0, z}, {x - 3 * side, 0, z}, {x + 3 * side, 0.9f, z},
                      {x - 3 * side, 0.9f, z});
        }
    for (float side : {1.0f, -1.0f})
        for (float z : {-15.0f, 15.0f}) {
            // n runs on from the sides, giving numbers 11 to 14. Centred at z = -15 and 15 and 6
            // wide, these boards leave the space behind the goal open.
            const float x = 57.0f * side;
            st.part("bande" + std::to_string(n), "WERBUNG" + std::to_string(n), root)
                .quad({x, 0, z - 3 * side}, {x, 0, z + 3 * side}, {x, 0.9f, z - 3 * side},
                      {x, 0.9f, z + 3 * side});
            ++n;
        }
    // Eight sections: three along each side, one behind each goal. They stand back from the
    // lines (sides from |z| 45, ends from |x| 61) so that every camera place of the scenes is
    // in front of their seats and under their roofs.
    constexpr float kSide = 45, kEnd = 61;
    for (int i = 0; i < 3; ++i) {
        const float x0 = -kEnd + 2 * kEnd / 3 * float(i), x1 = x0 + 2 * kEnd / 3;
        // Sections 1 to 3 run from x1 to x0 and 4 to 6 from x0 to x1. With the two ends, all eight
        // go round the pitch in the same sense, which keeps their surfaces facing the same way
        // relative to it.
        section(st, root, i + 1, {x1, 0, kSide}, {x0, 0, kSide}, 0, 1);
        section(st, root, i + 4, {x0, 0, -kSide}, {x1, 0, -kSide}, 0, -1);
    }
    section(st, root, 7, {kEnd, 0, -kSide}, {kEnd, 0, kSide}, 1, 0);
    section(st, root, 8, {-kEnd, 0, kSide}, {-kEnd, 0, -kSide}, -1, 0);
    st.part("hallendach", "DACH3", root).ground(-90, -75, 90, 75, 24, 6, 5);
    // The light from above one corner; the camera dummy high behind the near touch line,
    // looking across the pitch.
    k::Actor* light = st.actor("Light01", k::ActorKind::Light, root);
    light->light.attenuation = 0.5f;
    // Angles are 16-bit fractions of a full turn, so 65536 - 9102 stands for -9102, about 50
    // degrees backwards.
    light->transform.rotateX(uint16_t(65536 - 9102));
    light->transform.rotateY(6000);
    k::Actor* dummy = st.actor("CamDum_01", k::ActorKind::Empty, root);
    dummy->transform.rotateX(uint16_t(65536 - 2185));
    dummy->transform.rotateY(32768);
    dummy->transform.translate(0, 14, -40);
    // Hangs under the dummy, not the root, and so takes its position and direction from it.
    st.actor("Camera01", k::ActorKind::Camera, dummy);

    std::vector<const k::Model*> models;
    for (const Mesh& m : st.meshes) models.push_back(m.model.get());
    const k::Actor* trees[1] = {root};
    // The actors are written only when the models were. Both calls read through pointers into st,
    // which is still alive here.
    return k::saveModels(modPath, models) && k::saveActors(actPath, trees);
}

bool write_textures(const std::string& folder, int H, bool hires) {
    bool ok = true;
    // The folder must end in a separator, as the name is simply appended. After a first failure
    // nothing more is written, and the result stays false.
    auto put = [&](const std::string& name, const Texture& t) { ok = ok && save15(folder + name, t, name); };
    char name[32];
    for (int n = 1; n <= 9; ++n) {
        std::snprintf(name, sizeof name, "RASEN%02d.15", n);
        put(name, grass(n, H));
    }
    for (int s = 1; s <= 8; ++s)
        for (char c : {'A', 'B', 'C'}) {
            std::snprintf(name, sizeof name, "TRIB%02d%c.15", s, c);
            put(name, stand(s, c, H));
        }
    // Roof underside to roof A (H x H), edge to roof B (128 x 48), top to the hall roof (H x H).
    static constexpr Rgb roofs[4] = {{150, 150, 160}, {120, 100, 90}, {180, 180, 170}, {90, 110, 130}};
    for (int n = 1; n <= 4; ++n) {
        std::snprintf(name, sizeof name, "DACH%02d.15", n);
        put(name, panels(H, H, roofs[n - 1], H / 8, n));
    }
    static constexpr Rgb edges[3][2] = {
        {{230, 230, 230}, {40, 60, 140}}, {{200, 40, 40}, {240, 240, 240}}, {{30, 30, 30}, {230, 200, 0}}};
    for (int n = 1; n <= 3; ++n) {
        std::snprintf(name, sizeof name, "RELING%02d.15", n);
        put(name, stripes(128, 48, edges[n - 1][0], edges[n - 1][1], 12));
    }
    for (int n = 1; n <= 2; ++n) {
        std::snprintf(name, sizeof name, "TOP%02d.15", n);
        put(name, panels(H, H, n == 1 ? Rgb{110, 120, 130} : Rgb{160, 80, 60}, H / 4, 20 + n));
    }
    for (int n = 1; n <= 6; ++n) {
        std::snprintf(name, sizeof name, "WAND%02d.15", n);
        put(name, wall(n));
    }
    for (int n = 1; n <= 4; ++n) {
        std::snprintf(name, sizeof name, "MAUER%02d.15", n);
        put(name, railing(n));
    }
    for (int n = 0; n <= 10; ++n) {
        std::snprintf(name, sizeof name, "WERB%02d.15", n);
        // Only the boards and the textures painted with H differ between the two sets; roof edges,
        // walls, railings and balls have one size in both.
        put(name, hires ? board(n, 128, 48) : board(n, 96, 32));
    }
    put("BALL.15", ball(false));
    put("SNOWBALL.15", ball(true));
    return ok;
}

}  // namespace

bool writeScene3dData(const std::filesystem::path& installDir, const Scene3dOptions& options) {
    // Errors here are not looked at; a folder that could not be made shows when a file inside it
    // fails to be written.
    std::error_code ec;
    for (const char* f : {"3d/player", "3d/QV57", "3d/BACKGRND", "3d/HIRES", "3d/LORES", "sounds"})
        std::filesystem::create_directories(installDir / f, ec);
    // The install folder is shared by the whole program, and the C: paths below are resolved
    // against it. It is put back before the sound is written, so no early return may come in
    // between; that is why each step is chained through ok.
    const std::string previous = host::installDir();
    host::setInstallDir(installDir.string());
    bool ok = k::savePalette("C:\\3d\\player\\player.pal", player_palette());
    ok = ok && write_figures("C:\\3D\\PLAYER\\PL_ANIM.8");
    // Must live until the stadium is written: both the materials list and the actors point into
    // it.
    const Library lib = material_library();
    std::vector<const k::Material*> materials;
    for (const auto& m : lib.all) materials.push_back(m.get());
    ok = ok && k::saveMaterials("C:\\3d\\matlib.C8", materials);
    if (options.models) ok = ok && write_stadium("C:\\3d\\QV57\\QV57.MOD", "C:\\3d\\QV57\\QV57.ACT", lib);
    const struct {
        const char* name;
        int w, h;
    } backgrounds[6] = {{"BG640240.15", 640, 240}, {"BG408152.15", 408, 152}, {"BG320240.15", 320, 240},
                        {"BG204152.15", 204, 152}, {"BG320120.15", 320, 120}, {"BG204076.15", 204, 76}};
    for (const auto& b : backgrounds)
        ok = ok && save15(std::string("C:\\3D\\BACKGRND\\") + b.name, background(b.w, b.h), b.name);
    if (options.hires) ok = ok && write_textures("C:\\3D\\HIRES\\", 256, true);
    if (options.lores) ok = ok && write_textures("C:\\3D\\LORES\\", 128, false);
    host::setInstallDir(previous);
    // The miss; the ball kick and the goal are the settings' test sounds of the same folder.
    const PcmSpec spec{22050, 8, 1};
    std::vector<uint8_t> miss = toneBytes(spec, 240, 4410, 0.3);
    const std::vector<uint8_t> sigh = toneBytes(spec, 180, 6615, 0.25);
    // The two tones are joined as raw samples of one format and get a single header afterwards, so
    // they play one straight after the other.
    miss.insert(miss.end(), sigh.begin(), sigh.end());
    ok = ok && writeFile(installDir / "sounds" / "daneben.wav", wavBytes(spec, miss));
    return ok;
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, scene3d_data) {
    return datakit::qv57::writeScene3dData(dir);
}
