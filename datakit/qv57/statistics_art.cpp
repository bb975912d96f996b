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

// A strip of raised cells with centred labels; the active look is the same strip pressed and lit.
void knopf_streifen(Picture565& p, int x, int y, const int* borders, int n, int h, const char* const* labels,
                    bool active) {
    const uint16_t face = active ? rgb565(240, 200, 60) : rgb565(70, 90, 150);
    const uint16_t light = active ? rgb565(120, 90, 10) : rgb565(170, 190, 240);
    const uint16_t dark = active ? rgb565(255, 240, 160) : rgb565(20, 30, 60);
    const uint16_t ink = active ? rgb565(30, 20, 0) : rgb565(250, 250, 250);
    for (int i = 0; i < n; ++i) {
        const int cx = x + borders[i], cw = borders[i + 1] - borders[i];
        p.fill(cx, y, cw, h, face);
        p.fill(cx, y, cw, 1, light);
        p.fill(cx, y, 1, h, light);
        p.fill(cx, y + h - 1, cw, 1, dark);
        p.fill(cx + cw - 1, y, 1, h, dark);
        const int tw = Picture565::textWidth(labels[i]);
        // A tall cell carries the competition's cup over its label.
        p.text(cx + (cw - tw) / 2, h >= 40 ? y + h - 12 : y + (h - 7) / 2, labels[i], ink);
        if (h >= 40) cup(p, cx + cw / 2 - 10, y + 6, 20, active ? kDark : kGold);
    }
}

// The minutes symbols: a ball, a net, a clock and a whistle, one per chart.
void minuten_symbol(Picture565& p, int x, int y, int k) {
    p.fill(x, y, 40, 60, kKey);
    const uint16_t white = rgb565(250, 250, 250), black = rgb565(20, 20, 20), ring = rgb565(200, 40, 40);
    auto disc = [&](int cx, int cy, int r, uint16_t c) {
        for (int j = -r; j <= r; ++j)
            for (int i = -r; i <= r; ++i)
                if (i * i + j * j <= r * r) p.set(x + cx + i, y + cy + j, c);
    };
    switch (k) {
    case 0:  // goals scored: a ball
        disc(20, 30, 14, white);
        disc(20, 30, 5, black);
        for (int a : {-9, 9}) disc(20 + a, 22, 3, black), disc(20 + a, 38, 3, black);
        break;
    case 1:  // goals conceded: a goal with its net
        p.frame(x + 2, y + 14, 36, 30, white);
        for (int i = 6; i < 38; i += 5) p.fill(x + i, y + 15, 1, 28, rgb565(160, 160, 160));
        for (int j = 19; j < 44; j += 5) p.fill(x + 3, y + j, 34, 1, rgb565(160, 160, 160));
        break;
    case 2:  // cards: a yellow and a red card
        p.fill(x + 6, y + 14, 14, 22, rgb565(250, 220, 30));
        p.fill(x + 20, y + 22, 14, 22, rgb565(220, 30, 30));
        p.frame(x + 20, y + 22, 14, 22, black);
        break;
    default:  // substitutions: two arrows
        p.fill(x + 8, y + 16, 24, 4, rgb565(40, 200, 60));
        for (int i = 0; i < 6; ++i) p.fill(x + 28 + i, y + 12 + i, 1, 12 - 2 * i, rgb565(40, 200, 60));
        p.fill(x + 8, y + 40, 24, 4, ring);
        for (int i = 0; i < 6; ++i) p.fill(x + 12 - i, y + 36 + i, 1, 12 - 2 * i, ring);
        break;
    }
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
    case 458:
    case 459: {
        // The eternal table's kinds: the home leagues and the four foreign ones.
        static const int borders[6] = {0, 28, 56, 84, 112, 140};
        static const char* const labels[5] = {"D", "GB", "I", "F", "E"};
        knopf_streifen(p, x, y, borders, 5, 21, labels, n == 458);
        return true;
    }
    case 462:
    case 463: {
        // The winners' competitions: the five home leagues and the four foreign ones.
        static const int borders[10] = {0, 58, 96, 134, 176, 218, 256, 294, 336, 374};
        static const char* const labels[9] = {"1.LIGA", "2.L", "RL", "OL A", "OL B", "GB", "I", "F", "E"};
        knopf_streifen(p, x, y, borders, 9, 54, labels, n == 462);
        return true;
    }
    case 464:
    case 465:
    case 466:
    case 467: minuten_symbol(p, x, y, n - 464); return true;
    case 468:
        // The step on top of a possibilities column.
        p.fill(x, y, w, h, kKey);
        p.fill(x, y + 2, 22, 8, rgb565(200, 200, 210));
        p.fill(x, y, 22, 2, rgb565(250, 250, 255));
        p.fill(x, y + 9, 22, 1, rgb565(90, 90, 100));
        return true;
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
