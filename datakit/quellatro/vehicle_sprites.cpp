// Writer of the vehicle and street-furniture sprite file.
#include "datakit/quellatro/vehicle_sprites.h"

#include <algorithm>
#include <cmath>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/palette.h"

namespace datakit::quellatro {

namespace {

constexpr double kPi = 3.14159265358979;

/// Heading f of n as a unit vector on the map (0 north, clockwise; y grows southwards).
void HeadingVector(int f, int n, double& hx, double& hy) {
    const double a = 2 * kPi * f / n;
    hx = std::sin(a);
    hy = -std::cos(a);
}

/// A body seen from above and half turned to the isometric view: a box of the given length and
/// width along the heading, with a lighter cab at the front, its roof `lift` pixels over its
/// dark sides (a shadow lies flat: lift 0).
SpriteImageData Body(double length, double width, int f, int n, uint8_t colour, uint8_t cab, int lift = 5) {
    double hx, hy;
    HeadingVector(f, n, hx, hy);
    const int w = 2 * int(length) + 4, h = int(length) + 4;
    SpriteImageData im;
    im.width = int16_t(w);
    im.height = int16_t(h + lift);
    im.anchorWidth = int16_t(w);
    im.anchorHeight = int16_t(h / 2 + 2 + lift);
    im.pixels.assign(size_t(w * (h + lift)), 0);
    std::vector<uint8_t> roof(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Screen to map: the isometric view halves the height.
            const double sx = (x + 0.5 - w / 2.0) / 2.0, sy = (y + 0.5 - h / 2.0);
            const double mx = sx + sy, my = sy - sx;
            const double along = mx * hx + my * hy, across = -mx * hy + my * hx;
            if (std::fabs(along) > length / 2 || std::fabs(across) > width / 2) continue;
            roof[size_t(y * w + x)] = along > length / 6 ? cab : colour;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!roof[size_t(y * w + x)]) continue;
            for (int k = 1; k <= lift; ++k) im.pixels[size_t((y + k) * w + x)] = pal::kDarkGrey;
        }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (roof[size_t(y * w + x)]) im.pixels[size_t(y * w + x)] = roof[size_t(y * w + x)];
    return im;
}

struct Look {
    int graphic;
    int facings;
    int variants;
    double length, width;
    int doors;  // 0, 2 (one each side) or the tram's 2 on its right
    bool tram;
};

}  // namespace

VehicleGraphicData plainGraphic(int variants, int facings, int frames) {
    VehicleGraphicData g;
    g.variants.assign(size_t(variants), std::vector<std::vector<PictureFrameData>>(
                                            size_t(facings), std::vector<PictureFrameData>(size_t(frames))));
    return g;
}

SeatData turningSeat(int facings, int side, int along, int frames) {
    SeatData s;
    s.code = side >= 0 ? 1 : 0;
    for (int f = 0; f < facings; ++f) {
        double hx, hy;
        HeadingVector(f, facings, hx, hy);
        SeatFacingData sf;
        // Right of the heading is (-hy, hx) on the map.
        sf.dx = int8_t(std::lround(-hy * side + hx * along));
        sf.dy = int8_t(std::lround(hx * side + hy * along));
        sf.frames.assign(size_t(frames), std::vector<int16_t>{});
        s.facings.push_back(sf);
    }
    return s;
}

namespace {

/// A picture drawn by a function of (x, y), its reference point at the bottom centre.
template <class F>
SpriteImageData Picture(int w, int h, F colour) {
    SpriteImageData im;
    im.width = int16_t(w);
    im.height = int16_t(h);
    im.anchorWidth = int16_t(w);
    im.anchorHeight = int16_t(h);
    im.pixels.assign(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) im.pixels[size_t(y * w + x)] = colour(x, y);
    return im;
}

/// An upright thing of the street: a pole with a head, a box, a bench.
SpriteImageData Furniture(int kind) {
    switch (kind) {
        case 0:  // lamp post
            return Picture(7, 34, [](int x, int y) -> uint8_t {
                if (y < 5) return (x >= 1 && x <= 5) ? pal::ramp(3, 14) : 0;
                return x == 3 ? pal::kDarkGrey : (y > 30 && x >= 2 && x <= 4 ? pal::kDarkGrey : 0);
            });
        case 1:  // fire hydrant
            return Picture(6, 9, [](int x, int y) -> uint8_t {
                return (y == 0 && (x == 0 || x == 5)) ? 0 : pal::ramp(0, x < 3 ? 7 : 9);
            });
        case 2:  // mail box
            return Picture(8, 14, [](int x, int y) -> uint8_t {
                return y > 10 && x > 1 && x < 6 ? 0 : pal::ramp(1, x < 4 ? 5 : 7);
            });
        case 3:  // bench
            return Picture(16, 9, [](int x, int y) -> uint8_t {
                if (y < 4) return pal::ramp(14, 8 + (y % 2));
                return (x == 1 || x == 14) ? pal::kDarkGrey : 0;
            });
        case 4:  // trash can
            return Picture(7, 10,
                           [](int x, int) -> uint8_t { return x % 2 ? pal::kMidGrey : pal::kLightGrey; });
        default:  // street sign
            return Picture(9, 26, [](int x, int y) -> uint8_t {
                if (y < 6) return pal::ramp(2, 5 + (x % 2));
                return x == 4 ? pal::kDarkGrey : 0;
            });
    }
}

SpriteImageData Disc(int r, uint8_t inner, uint8_t outer) {
    return Picture(2 * r + 1, 2 * r + 1, [&](int x, int y) -> uint8_t {
        const int d = (x - r) * (x - r) + (y - r) * (y - r);
        return d > r * r ? 0 : d > (r - 2) * (r - 2) ? outer : inner;
    });
}

SpriteImageData Tree(int size, int shade) {
    const int w = size * 2 + 1, h = size * 3;
    return Picture(w, h, [&](int x, int y) -> uint8_t {
        if (y >= size * 2) return (x >= size - 1 && x <= size + 1) ? pal::ramp(14, 5) : 0;
        const int dx = x - size, dy = y - size;
        return dx * dx + dy * dy <= size * size
                   ? pal::ramp(2, std::clamp(4 + shade + (dx < 0) * 2 - (dy > 0), 0, 15))
                   : 0;
    });
}

/// A marker over a person: a small flag in one colour, with `bars` bars of a counter.
SpriteImageData Marker(uint8_t colour, int bars) {
    return Picture(9, 9, [&](int x, int y) -> uint8_t {
        if (bars >= 0) return (y >= 8 - (x / 2) * 2 && x / 2 < bars + 1 && x % 2 == 0) ? colour : 0;
        const int dx = std::abs(x - 4);
        return y < 6 && dx <= 3 - y / 2 ? colour : (y >= 6 && dx == 0 ? pal::kDarkGrey : 0);
    });
}

}  // namespace

VehicleSpritesData defaultVehicleSprites() {
    VehicleSpritesData d;
    // Street furniture, decorations and effects: plain pictures with a few frames each.
    d.graphics.assign(41, plainGraphic(4, 8, 4));
    d.graphics[0] = plainGraphic(6, 1, 1);   // street furniture: six kinds
    d.graphics[5] = plainGraphic(4, 1, 1);   // park paths
    d.graphics[24] = plainGraphic(2, 2, 1);  // kerb stones
    d.graphics[32] = plainGraphic(3, 8, 5);  // shot impacts
    d.graphics[33] = plainGraphic(16, 1, 6);                                   // markers over people
    for (int g : {38, 39, 40}) d.graphics[size_t(g)] = plainGraphic(2, 1, 1);  // park decorations
    // Every frame of the plain graphics gets a picture of its own kind.
    auto add = [&d](const SpriteImageData& im) {
        d.images.push_back(im);
        return int16_t(d.images.size() - 1);
    };
    for (size_t g = 0; g < d.graphics.size(); ++g) {
        if ((g >= 6 && g <= 9) || (g >= 13 && g <= 18)) continue;  // the vehicles, below
        auto& variants = d.graphics[g].variants;
        for (size_t v = 0; v < variants.size(); ++v)
            for (size_t f = 0; f < variants[v].size(); ++f)
                for (size_t k = 0; k < variants[v][f].size(); ++k) {
                    const int frame = int(k), var = int(v);
                    SpriteImageData im;
                    if (g == 0)
                        im = Furniture(var);
                    else if (g == 5)
                        im = Picture(14, 7, [&](int x, int y) -> uint8_t {
                            return ((x + 2 * y + var) % 5) ? pal::ramp(7, 9) : 0;
                        });
                    else if (g == 24)
                        im = Picture(12, 4, [](int x, int) -> uint8_t {
                            return x % 4 ? pal::kLightGrey : pal::kMidGrey;
                        });
                    else if (g == 32)
                        im = Disc(1 + frame, frame < 3 ? pal::ramp(3, 14) : pal::kMidGrey, pal::ramp(10, 9));
                    else if (g == 33) {
                        static const uint8_t kNoGang = pal::kMidGrey;
                        const uint8_t colour = var < 4     ? pal::kGang[var]
                                               : var == 4  ? pal::kDarkGrey
                                               : var == 5  ? kNoGang
                                               : var < 10  ? pal::kGang[var - 6]
                                               : var == 10 ? pal::ramp(2, 12)
                                               : var == 11 ? pal::ramp(3, 13)
                                                           : pal::kGang[(var - 12) % 4];
                        im = Marker(colour, var >= 6 && var <= 9 ? frame : -1);
                    } else if (g == 3 || g == 37)
                        im = Tree(4 + var, var);
                    else if (g == 4 || g == 30)
                        im = Picture(16, 6, [&](int x, int y) -> uint8_t {
                            return (x % 4 == 0 || y == 1) ? pal::ramp(g == 4 ? 14 : 2, 7) : 0;
                        });
                    else if (g == 20)
                        im = Picture(7, 4, [&](int x, int y) -> uint8_t {
                            return (y == 1 && x > 1 && x < 5) ||
                                           (y == (frame % 2 ? 0 : 2) && (x < 2 || x > 4))
                                       ? pal::kDarkGrey
                                       : 0;
                        });
                    else if (g == 31)
                        im = Picture(10, 5, [&](int x, int y) -> uint8_t {
                            return (x * 3 + y * 5 + var) % 4 ? pal::ramp(14, 5 + (x % 3)) : 0;
                        });
                    else if (g == 38)
                        im = var ? Disc(6, pal::ramp(6, 12), pal::kLightGrey)
                                 : Disc(5, pal::ramp(1, 10), pal::kMidGrey);
                    else if (g == 39)
                        im = Picture(6, 18, [](int x, int y) -> uint8_t {
                            return y < 12 ? (x > 0 && x < 5 ? pal::ramp(15, 11) : 0) : pal::kMidGrey;
                        });
                    else if (g == 40)
                        im = Picture(12, 5, [&](int x, int y) -> uint8_t {
                            return (x + y) % 3 ? pal::ramp(var ? 11 : 5, 11) : pal::ramp(2, 7);
                        });
                    else if (g >= 34 && g <= 36)
                        im = Disc(2, pal::ramp(int(g) - 30, 8 + var % 6), pal::kDarkGrey);
                    else
                        im = Disc(2 + frame % 3, pal::ramp(int(g) % 16, 9),
                                  pal::ramp(int(g) % 16, 6));  // sparks and puffs of the effects
                    variants[v][f][k].images = {add(im)};
                }
    }
    static const Look kLooks[] = {
        {6, 2, 1, 22, 8, 0, false},  {7, 4, 1, 26, 9, 2, true},  {8, 16, 4, 18, 8, 2, false},
        {9, 16, 4, 13, 7, 2, false}, {13, 16, 4, 14, 7, 2, false}, {14, 16, 4, 12, 6, 2, false},
        {15, 2, 1, 24, 9, 0, false}, {16, 16, 4, 18, 8, 2, false}, {17, 16, 4, 19, 8, 2, false},
        {18, 16, 4, 17, 8, 2, false},
    };
    // Variant 1 of a graphic of several variants is its shadow.
    static const uint8_t kColours[4] = {pal::ramp(0, 9), 1, pal::ramp(12, 9), pal::kDarkGrey};
    for (const Look& look : kLooks) {
        VehicleGraphicData g;
        for (int v = 0; v < look.variants; ++v) {
            std::vector<std::vector<PictureFrameData>> facings;
            for (int f = 0; f < look.facings; ++f) {
                const bool shadow = v == 1;
                // The looks' sizes are half the vehicles' lengths and widths in sub-units, so that
                // a car stands about a quarter of a tile long beside the people.
                d.images.push_back(Body(2 * look.length, 2 * look.width, f, look.facings, kColours[v % 4],
                                        shadow ? 1 : pal::kLightGrey, shadow ? 0 : 8));
                facings.push_back({PictureFrameData{{int16_t(d.images.size() - 1)}, 0}});
            }
            g.variants.push_back(std::move(facings));
        }
        if (look.tram) {
            g.seats.push_back(turningSeat(look.facings, 7, 8, 3));
            g.seats.push_back(turningSeat(look.facings, 7, -8, 3));
        } else if (look.doors) {
            g.seats.push_back(turningSeat(look.facings, 6, 0, 3));
            g.seats.push_back(turningSeat(look.facings, -6, 0, 3));
        }
        d.graphics[size_t(look.graphic)] = std::move(g);
    }
    return d;
}

std::vector<uint8_t> vehicleSpritesBytes(const VehicleSpritesData& d) {
    ByteWriter w;
    w.i32(int32_t(d.images.size()));
    w.u8(uint8_t(d.graphics.size()));
    for (const VehicleGraphicData& g : d.graphics) {
        w.u8(uint8_t(g.variants.size()));
        for (const auto& variant : g.variants) {
            w.u8(uint8_t(variant.size()));
            for (const auto& facing : variant) {
                w.u8(uint8_t(facing.size()));
                for (const PictureFrameData& frame : facing) {
                    w.u8(uint8_t(frame.images.size()));
                    for (int16_t i : frame.images) w.i16(i);
                    w.u8(frame.frameByte);
                }
            }
        }
        w.u8(uint8_t(g.seats.size()));
        for (const SeatData& seat : g.seats) {
            w.u8(seat.code);
            w.u8(uint8_t(seat.facings.size()));
            for (const SeatFacingData& f : seat.facings) {
                w.u8(uint8_t(f.dx));
                w.u8(uint8_t(f.dy));
                w.u8(uint8_t(f.frames.size()));
                for (const auto& frame : f.frames) {
                    w.u8(uint8_t(frame.size()));
                    for (int16_t i : frame) w.i16(i);
                }
            }
        }
    }
    for (const SpriteImageData& im : d.images) writeSpriteImage(w, im);
    return w.data();
}

bool writeVehicleSprites(const std::filesystem::path& installDir, const VehicleSpritesData& data) {
    const std::vector<uint8_t> bytes = vehicleSpritesBytes(data);
    return writeFile(installPath(installDir, "graphics\\VehicleAndStreetFurnitureSprites.dat"), bytes) &&
           writeFile(installPath(installDir, "graphics\\VehicleAndStreetFurnitureSprites2.dat"), bytes);
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, vehicle_sprites) {
    return datakit::quellatro::writeVehicleSprites(dir, datakit::quellatro::defaultVehicleSprites());
}
