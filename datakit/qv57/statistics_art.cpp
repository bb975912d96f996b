// The statistics screens' pictures, drawn as what they stand for.
#include "datakit/qv57/statistics_art.h"

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/platform_session.h"

namespace datakit::qv57 {

namespace {

constexpr uint16_t kGold = rgb565(235, 190, 40), kDark = rgb565(120, 90, 10), kKey = 0;

// A cup of w x 30: bowl, two handles, stem and base.
void cup(Picture565& p, int x, int y, int w, uint16_t c) {
    const int bowl = w - 8;
    p.fill(x + 4, y + 2, bowl, 12, c);
    p.fill(x + 6, y + 14, bowl - 4, 4, c);
    p.frame(x + 1, y + 4, 4, 7, c);
    p.frame(x + w - 5, y + 4, 4, 7, c);
    p.fill(x + w / 2 - 2, y + 18, 4, 6, c);
    p.fill(x + w / 2 - 6, y + 24, 12, 4, c);
    p.fill(x + 5, y + 3, 2, 9, kDark);
}

// A 440 x 64 header: a dark band, a gold rule and the heading in large block letters.
void kopf(Picture565& p, int x, int y, int w, int h, const char* heading) {
    p.gradient(x, y, w, h, rgb565(30, 40, 90), rgb565(10, 15, 40));
    p.fill(x, y + h - 4, w, 2, kGold);
    const int tw = Picture565::textWidth(heading, 3);
    p.text(x + (w - tw) / 2, y + (h - 21) / 2, heading, kGold, 3);
}

Picture565 karten() {
    Picture565 p(114, 23, kKey);
    // Yellow, yellow-red (two overlapping cards), red: one column each of the table's 38 pixels.
    const uint16_t yellow = rgb565(250, 220, 30), red = rgb565(220, 30, 30), edge = rgb565(40, 40, 40);
    auto card = [&](int x, uint16_t c) {
        p.fill(x, 3, 11, 16, c);
        p.frame(x, 3, 11, 16, edge);
    };
    card(13, yellow);
    card(48, yellow);
    card(53, red);
    card(89, red);
    return p;
}

}  // namespace

bool drawStatisticsPicture(Picture565& p, int n, int x, int y, int w, int h) {
    switch (n) {
    case 215:
        p.fill(x, y, w, h, kKey);
        cup(p, x, y, 25, kGold);
        for (int k = 0; k < 6; ++k) cup(p, x + 28 + 24 * k, y, 22, hueColour(uint32_t(k + 3)));
        return true;
    case 460: kopf(p, x, y, w, h, "HIGHSCORE"); return true;
    case 461: kopf(p, x, y, w, h, "TORSCHUETZEN"); return true;
    default: return false;
    }
}

std::vector<uint8_t> kartenImg() {
    const auto px = karten().bytes();
    std::vector<uint8_t> out = px;
    const auto px555 = to555(px);
    out.insert(out.end(), px555.begin(), px555.end());
    return out;
}

}  // namespace datakit::qv57

DATAKIT_GENERATOR(qv57, statistics_files) {
    datakit::qv57::PlatformSession session(dir);
    return session.ok() && datakit::writeFile(session.native(2, "karten.img"), datakit::qv57::kartenImg());
}
