// Writer of the vehicle and street-furniture sprite file.
#include "datakit/quellatro/vehicle_sprites.h"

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
/// width along the heading, darker at the back, with a lighter cab at the front.
SpriteImageData Body(double length, double width, int f, int n, uint8_t colour, uint8_t cab) {
    double hx, hy;
    HeadingVector(f, n, hx, hy);
    const int w = 2 * int(length) + 4, h = int(length) + 4;
    SpriteImageData im;
    im.width = int16_t(w);
    im.height = int16_t(h);
    im.anchorWidth = int16_t(w);
    im.anchorHeight = int16_t(h / 2 + 2);
    im.pixels.assign(size_t(w * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Screen to map: the isometric view halves the height.
            const double sx = (x + 0.5 - w / 2.0) / 2.0, sy = (y + 0.5 - h / 2.0);
            const double mx = sx + sy, my = sy - sx;
            const double along = mx * hx + my * hy, across = -mx * hy + my * hx;
            if (std::fabs(along) > length / 2 || std::fabs(across) > width / 2) continue;
            im.pixels[size_t(y * w + x)] = along > length / 6 ? cab : colour;
        }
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

VehicleSpritesData defaultVehicleSprites() {
    VehicleSpritesData d;
    // Street furniture, decorations and effects: plain pictures with a few frames each.
    d.graphics.assign(37, plainGraphic(4, 8, 4));
    d.graphics[0] = plainGraphic(6, 1, 1);   // street furniture: six kinds
    d.graphics[5] = plainGraphic(4, 1, 1);   // park paths
    d.graphics[24] = plainGraphic(2, 2, 1);  // kerb stones
    d.graphics[32] = plainGraphic(3, 8, 5);  // shot impacts
    static const Look kLooks[] = {
        {6, 2, 1, 22, 8, 0, false},  {7, 4, 1, 26, 9, 2, true},  {8, 16, 4, 18, 8, 2, false},
        {9, 16, 4, 13, 7, 2, false}, {13, 16, 4, 14, 7, 2, false}, {14, 16, 4, 12, 6, 2, false},
        {15, 2, 1, 24, 9, 0, false}, {16, 16, 4, 18, 8, 2, false}, {17, 16, 4, 19, 8, 2, false},
        {18, 16, 4, 17, 8, 2, false},
    };
    static const uint8_t kColours[4] = {pal::ramp(0, 9), pal::ramp(6, 9), pal::ramp(12, 9), pal::kDarkGrey};
    for (const Look& look : kLooks) {
        VehicleGraphicData g;
        for (int v = 0; v < look.variants; ++v) {
            std::vector<std::vector<PictureFrameData>> facings;
            for (int f = 0; f < look.facings; ++f) {
                d.images.push_back(Body(look.length, look.width, f, look.facings, kColours[v % 4], pal::kLightGrey));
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
    for (const SpriteImageData& im : d.images) {
        w.i16(im.width);
        w.i16(im.height);
        w.i16(im.xOffset);
        w.i16(im.yOffset);
        w.i16(im.anchorWidth);
        w.i16(im.anchorHeight);
        w.u32(im.value);
        w.bytes(im.pixels);
    }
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
