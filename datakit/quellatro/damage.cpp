// Writer of graphics\Damage.dat with flames, smoke, dust and debris drawn by code.
#include "datakit/quellatro/damage.h"

#include <cmath>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/palette.h"

namespace datakit::quellatro {

namespace {

// Ramps of the game palette used here: red, yellow, orange, brown.
constexpr int kRed = 0, kYellow = 3, kOrange = 10, kBrown = 14;
// Ordered from rim to centre: puff() picks index 0 for the outer ring and 2 for the middle, so a
// new grey needs its thresholds changed too.
constexpr uint8_t kSmokeGreys[] = {pal::kDarkGrey, pal::kMidGrey, pal::kLightGrey};

// The buffer holds exactly w * h bytes, row by row, which put() relies on for its index. Pixels
// left at 0 are the ones no drawing touched.
DamageImageData blank(int w, int h) {
    DamageImageData im;
    im.width = static_cast<int16_t>(w);
    im.height = static_cast<int16_t>(h);
    // The reference point is the bottom centre of the picture.
    im.anchorWidth = static_cast<int16_t>(w);
    im.anchorHeight = static_cast<int16_t>(h);
    im.pixels.assign(static_cast<size_t>(w * h), 0);
    return im;
}

// Clips to the picture, so the drawing functions may run over an edge without writing outside the
// buffer.
void put(DamageImageData& im, int x, int y, uint8_t c) {
    if (x >= 0 && y >= 0 && x < im.width && y < im.height) im.pixels[static_cast<size_t>(y * im.width + x)] = c;
}

/// A flame: a tongue narrowing upwards, its tip swaying with the frame, hot yellow inside.
DamageImageData flame(int w, int h, int frame, int frames, DetRandom& rnd) {
    DamageImageData im = blank(w, h);
    // One full turn over the whole list, so the last frame leads back into the first. With 8
    // frames each step is an eighth of a turn.
    double phase = 6.2831853 * frame / frames;
    for (int y = 0; y < h; ++y) {
        // Divides by h - 1, so a flame needs at least two rows.
        double up = 1.0 - static_cast<double>(y) / (h - 1);  // 1 at the top row
        // The square root makes the half width 0 at the top row and full at the bottom. The sine
        // varies it between 70 and 100 percent, at most 9 pixels for a width of 20.
        double half = (w / 2.0 - 1) * std::sqrt(1.0 - up) * (0.85 + 0.15 * std::sin(phase + y * 0.4));
        // Squaring the height keeps the foot still while the tip moves up to 3 pixels to either
        // side.
        double centre = w / 2.0 + up * up * 3.0 * std::sin(phase + up * 3.0);
        for (int x = 0; x < w; ++x) {
            double d = std::fabs(x + 0.5 - centre);
            if (d > half) continue;
            // The added 0.01 keeps the division defined in the top row, where half is 0.
            double heat = 1.0 - d / (half + 0.01);
            int ramp = heat > 0.6 ? kYellow : (heat > 0.25 ? kOrange : kRed);
            // Brighter towards the core, darker towards the tip. Heat 0.7 halfway up gives 8 + 4 -
            // 1 = 11 before the random step, in the yellow ramp.
            int level = 8 + static_cast<int>(heat * 6) + rnd.range(0, 1) - static_cast<int>(up * 3);
            put(im, x, y, pal::ramp(ramp, level < 0 ? 0 : (level > 15 ? 15 : level)));
        }
    }
    return im;
}

/// A round puff that grows and thins out over its frames.
DamageImageData puff(int w, int h, int frame, int frames, bool dust, DetRandom& rnd) {
    DamageImageData im = blank(w, h);
    // The last frame reaches the full size. With 10 frames the first is at 0.35 + 0.065 = 0.415 of
    // it.
    double grow = 0.35 + 0.65 * (frame + 1) / frames;
    double rx = (w / 2.0 - 1) * grow, ry = (h / 2.0 - 1) * grow;
    // The centre rises as ry grows, so the lower edge stays one pixel above the bottom of the
    // picture.
    double cx = w / 2.0, cy = h - ry - 1;
    // Percentage of pixels kept, in whole numbers: 100 for the first frame, 100 - 54 = 46 for the
    // last of ten.
    int density = 100 - 60 * frame / frames;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
            double r = dx * dx + dy * dy;
            // The random number is drawn just for pixels inside the ellipse, so a change of size
            // also shifts what later pictures get from the shared generator.
            if (r > 1.0 || rnd.range(0, 99) >= density) continue;
            // Since r is a squared distance, the dust level falls from 13 at the centre to 5 at
            // the rim.
            uint8_t c = dust ? pal::ramp(kBrown, 5 + static_cast<int>((1.0 - r) * 8))
                             : kSmokeGreys[r < 0.3 ? 2 : (r < 0.7 ? 1 : 0)];
            put(im, x, y, c);
        }
    return im;
}

/// Bits of rubble scattered and falling with the frame.
DamageImageData debris(int w, int h, int frame, int frames, DetRandom& rnd) {
    DamageImageData im = blank(w, h);
    for (int i = 0; i < 7; ++i) {
        // Leaves room for the 2 by 2 block inside the right edge.
        int x = rnd.range(1, w - 3);
        int y0 = rnd.range(0, h / 2);
        // Goes in a straight line from y0 in the first frame to h - 3 in the last, and needs at
        // least two frames. With h 12, y0 4 and frame 3 of 6 it gives 4 + 5 * 3 / 5 = 7.
        int y = y0 + (h - 3 - y0) * frame / (frames - 1);
        uint8_t c = i % 2 ? pal::kDarkGrey : pal::ramp(kBrown, 4);
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx) put(im, x + dx, y + dy, c);
    }
    return im;
}

// Grows the three arrays together. damageBytes() writes one count for all of them, so entries
// should be added through here.
void addEntry(DamageStepData& s, int set, int frame, int x, int y) {
    s.starts.push_back(packEffectStart(set, 0, frame));
    s.xs.push_back(static_cast<int16_t>(x));
    s.ys.push_back(static_cast<int16_t>(y));
}

}  // namespace

// Set in the low 16 bits, anim in the next 8, frame in the top 8; higher bits of each are cut off.
// Set 2, frame 3 packs to 0x03000002. The work is done unsigned because a frame of 128 or more
// reaches the sign bit.
int32_t packEffectStart(int set, int anim, int frame) {
    uint32_t v = (static_cast<uint32_t>(set) & 0xFFFF) | ((static_cast<uint32_t>(anim) & 0xFF) << 16) |
                 ((static_cast<uint32_t>(frame) & 0xFF) << 24);
    return static_cast<int32_t>(v);
}

DamageData defaultDamage() {
    DamageData d;
    // One generator with a fixed seed feeds the pictures and then both sequences, so an added or
    // dropped draw changes everything drawn after it.
    DetRandom rnd(3106);
    struct ListShape {
        int w, h, frames;
    };
    // Indexed by set number, the same number addEntry() packs into a step, so rows can't be
    // reordered without the kDamage constants.
    static const ListShape kShapes[] = {{20, 28, 8}, {12, 18, 6}, {24, 24, 10}, {28, 20, 8}, {16, 12, 6}};
    for (int set = 0; set < 5; ++set) {
        const ListShape& s = kShapes[set];
        std::vector<DamageImageData> list;
        for (int f = 0; f < s.frames; ++f) {
            if (set <= kDamageSmallFlame) list.push_back(flame(s.w, s.h, f, s.frames, rnd));
            else if (set == kDamageDebris) list.push_back(debris(s.w, s.h, f, s.frames, rnd));
            else list.push_back(puff(s.w, s.h, f, s.frames, set == kDamageDust, rnd));
        }
        d.spriteLists.push_back(std::move(list));
    }
    // Sequence 0: a burning building, flames breaking out over the roof and smoke rising.
    DamageSequenceData burn;
    // Steps 7 and 11 match none of the three conditions and stay empty, but are still stored and
    // keep their place in the sequence.
    for (int step = 0; step < 16; ++step) {
        DamageStepData s;
        s.refresh = step == 0 ? 1 : 0;
        if (step % 2 == 0) addEntry(s, kDamageFlame, rnd.range(0, 7), rnd.range(-14, 14), rnd.range(0, 16));
        if (step % 3 == 0) addEntry(s, kDamageSmallFlame, 0, rnd.range(-18, 18), rnd.range(4, 20));
        if (step % 4 == 1) addEntry(s, kDamageSmoke, 0, rnd.range(-10, 10), rnd.range(-8, 4));
        burn.steps.push_back(s);
    }
    d.sequences.push_back(burn);
    // Sequence 1: a destroyed building, dust and rubble thrown onto its neighbours.
    DamageSequenceData blast;
    // Dust comes at steps 0, 2 and 4, rubble at 0, 3, 6 and 9; the empty steps between them are
    // kept.
    for (int step = 0; step < 10; ++step) {
        DamageStepData s;
        s.refresh = step == 0 ? 1 : 0;
        if (step < 6 && step % 2 == 0) addEntry(s, kDamageDust, 0, rnd.range(-12, 12), rnd.range(8, 24));
        if (step % 3 == 0) addEntry(s, kDamageDebris, 0, rnd.range(-16, 16), rnd.range(8, 20));
        blast.steps.push_back(s);
    }
    d.sequences.push_back(blast);
    return d;
}

std::vector<uint8_t> damageBytes(const DamageData& d) {
    ByteWriter w;
    w.i32(static_cast<int32_t>(d.sequences.size()));
    for (const DamageSequenceData& seq : d.sequences) {
        w.i16(static_cast<int16_t>(seq.steps.size()));
        for (const DamageStepData& s : seq.steps) {
            // One byte for the count, so a step can hold up to 255 entries; 256 would be written
            // as 0. The starts, xs and ys then follow as three separate runs, not entry by entry.
            w.u8(static_cast<uint8_t>(s.starts.size()));
            for (int32_t v : s.starts) w.i32(v);
            for (int16_t v : s.xs) w.i16(v);
            for (int16_t v : s.ys) w.i16(v);
            w.u8(s.refresh);
        }
        w.i16(seq.closing);
    }
    w.u8(static_cast<uint8_t>(d.spriteLists.size()));
    for (const auto& list : d.spriteLists) {
        w.u8(static_cast<uint8_t>(list.size()));
        for (const DamageImageData& im : list) writeSpriteImage(w, im);
    }
    return w.data();
}

bool writeDamage(const std::filesystem::path& installDir, const DamageData& data) {
    return writeFile(installPath(installDir, "graphics\\Damage.dat"), damageBytes(data));
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, damage) {
    return datakit::quellatro::writeDamage(dir, datakit::quellatro::defaultDamage());
}
