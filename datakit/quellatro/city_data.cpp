#include "datakit/quellatro/city_data.h"

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/palette.h"
#include "datakit/quellatro/sprite_file.h"

namespace datakit::quellatro {

std::vector<uint8_t> defaultBusinessSuspicion() {
    std::vector<uint8_t> v(150 * 15);
    for (size_t r = 0; r < 150; ++r)
        for (size_t c = 0; c < 15; ++c) v[r * 15 + c] = static_cast<uint8_t>((r * 7 + c * 3) % 3);
    return v;
}

std::string businessSuspicionText(const std::vector<uint8_t>& values) {
    std::string out = "# Business suspicion: 150 rows of 15 values 0..2\r\n";
    for (size_t i = 0; i < values.size(); ++i) {
        out += std::to_string(values[i]);
        out += (i % 15 == 14) ? "\r\n" : " ";
    }
    return out;
}

std::vector<HoodLine> defaultHoods() {
    // Name indexes stay below the name table's smallest list, body fields inside the
    // portrait set's smallest counts.
    // Seventeen records: a new gang's free hoods are set up from templates up to number 16.
    std::vector<HoodLine> hoods;
    for (uint8_t i = 0; i < 17; ++i) {
        HoodLine h{};
        h[0] = i % 2;                                        // sex
        h[1] = static_cast<uint8_t>(120 + (i % 8) * 10);     // Intelligence
        for (int s = 0; s < 10; ++s) h[2 + s] = static_cast<uint8_t>(40 + (i * 13 + s * 17) % 180);
        h[12] = static_cast<uint8_t>(i % 4);                 // ethnic group
        h[13] = static_cast<uint8_t>(h[0] ? i % 7 : i % 8);  // first name: 7 women's, 8 men's
        h[14] = static_cast<uint8_t>(i % 8 + 1);             // surname
        h[15] = static_cast<uint8_t>(i % 5);                 // nickname
        h[16] = static_cast<uint8_t>(i % 2);                 // body
        h[17] = static_cast<uint8_t>(i % 4);
        h[18] = static_cast<uint8_t>(i % 8);
        h[19] = static_cast<uint8_t>(i % 2);
        h[20] = static_cast<uint8_t>(i % 8);
        hoods.push_back(h);
    }
    return hoods;
}

std::string hoodsText(const std::vector<HoodLine>& hoods, int count) {
    std::string out = "# Named hoods: count, then sex, Intelligence, ten skills, group, names, looks\r\n";
    out += std::to_string(count < 0 ? static_cast<int>(hoods.size()) : count) + "\r\n";
    for (const HoodLine& h : hoods) {
        for (size_t i = 0; i < h.size(); ++i) out += std::to_string(h[i]) + (i + 1 < h.size() ? " " : "\r\n");
    }
    return out;
}

std::vector<SprSprite> headquartersSprites() {
    constexpr int kSize = 12;
    std::vector<SprSprite> frames;
    for (int f = 0; f < kHeadquartersFrameCount; ++f) {
        uint8_t fill = pal::kMidGrey;
        if (f >= 9 && f <= 20) fill = pal::kGang[(f - 9) % 4];
        if (f >= 21 && f <= 33) fill = pal::ramp(f - 21, 10);
        if (f >= 34 && f <= 37) fill = pal::kGang[f - 34];
        if (f == 38) fill = pal::kGold;
        SprSprite s = SprSprite::filled(kSize, kSize, fill);
        for (int i = 0; i < kSize; ++i) {
            s.at(i, 0) = s.at(i, kSize - 1) = pal::kFrame;
            s.at(0, i) = s.at(kSize - 1, i) = pal::kFrame;
        }
        // Flags (the gang frames) carry a pole; the player's mark a white centre.
        if (f >= 9 && f <= 20)
            for (int y = 2; y < kSize - 2; ++y) s.at(3, y) = pal::kWhite;
        if (f == 38)
            for (int y = 4; y < 8; ++y)
                for (int x = 4; x < 8; ++x) s.at(x, y) = pal::kWhite;
        s.yOffset = -kSize;
        frames.push_back(std::move(s));
    }
    return frames;
}

DATAKIT_GENERATOR(quellatro, city_data) {
    return writeFile(dir / "Data" / "Business Suspicion.txt", businessSuspicionText(defaultBusinessSuspicion())) &&
           writeFile(dir / "Data" / "Hoods.txt", hoodsText(defaultHoods())) &&
           writeSpriteFile(installPath(dir, "Graphics\\Headquarters.spr"), headquartersSprites());
}

}  // namespace datakit::quellatro
