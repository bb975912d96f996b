// The set-up menu's, the newspaper's and the transfer decision's pictures, drawn as what they
// stand for: pitch, gauges, cards, crosses, dots, advertisements, the ball's frames.
#include "datakit/qv57/setup_art.h"

#include <cstdio>
#include <string>

namespace datakit::qv57 {

namespace {

// The colour every transparent picture has at its first pixel.
constexpr uint16_t kKey = 0xF81F;
const uint16_t kDark = rgb565(24, 28, 40), kWhite = rgb565(250, 250, 250), kYellow = rgb565(250, 220, 40),
               kRed = rgb565(220, 30, 30), kGreen = rgb565(40, 190, 60), kGrass = rgb565(30, 120, 40),
               kPaper = rgb565(236, 230, 212), kInk = rgb565(40, 36, 32);

void disc(Picture565& p, int cx, int cy, int r, uint16_t c) {
    for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i)
            if (i * i + j * j <= r * r) p.set(cx + i, cy + j, c);
}

void ring(Picture565& p, int cx, int cy, int r, uint16_t c) {
    for (int j = -r; j <= r; ++j)
        for (int i = -r; i <= r; ++i) {
            const int d = i * i + j * j;
            if (d <= r * r && d >= (r - 2) * (r - 2)) p.set(cx + i, cy + j, c);
        }
}

void centred(Picture565& p, int x, int y, int w, const std::string& s, uint16_t c, int scale = 1) {
    p.text(x + (w - Picture565::textWidth(s, scale)) / 2, y, s, c, scale);
}

// A ball of frame f: a white disc whose dark patch turns with the frame.
void ball(Picture565& p, int x, int y, int f) {
    disc(p, x + 10, y + 10, 8, kWhite);
    static const int kDx[8] = {0, 3, 4, 3, 0, -3, -4, -3}, kDy[8] = {-4, -3, 0, 3, 4, 3, 0, -3};
    disc(p, x + 10 + kDx[f % 8], y + 10 + kDy[f % 8], 2, kInk);
    ring(p, x + 10, y + 10, 8, kInk);
}

// The tactics panel's pictures 694-751.
void tactics(Picture565& p, int n, int x, int y, int w, int h) {
    p.fill(x, y, w, h, kKey);
    if (n == 694 || n == 695) {
        p.fill(x + 2, y + 2, w - 4, h - 4, n == 694 ? kRed : rgb565(40, 80, 200));
        centred(p, x, y + h / 2 - 3, w, n == 694 ? "ANGRIFF" : "ABWEHR", kWhite);
    } else if (n == 696 || n == 751) {
        disc(p, x + w / 2, y + h / 2, w / 2 - 1, n == 696 ? kYellow : kRed);
    } else if (n >= 697 && n <= 704) {
        p.fill(x, y, w, h, hueColour(uint32_t(n), 180));
        p.frame(x, y, w, h, kWhite);
        char t[8];
        std::snprintf(t, sizeof t, "%d", n >= 701 ? (n - 701) % 2 : n - 696);
        centred(p, x, y + h / 2 - 7, w, t, kWhite, 2);
    } else if (n >= 705 && n <= 716) {
        // A gauge: one more bar for each step of the setting.
        const int v = (n - 705) % 4;
        for (int k = 0; k <= v; ++k) p.fill(x + 2 + 9 * k, y + h - 4 - 5 * k, 7, 4 + 5 * k, hueColour(uint32_t(n / 4), 200));
    } else if (n >= 717 && n <= 720) {
        // Arrows: back, forward, two of each.
        const bool forward = n == 718 || n == 720;
        for (int i = 0; i < w; ++i) {
            const int d = forward ? i : w - 1 - i;
            p.fill(x + i, y + h / 2 - d * (h / 2) / w, 1, 1 + 2 * (d * (h / 2) / w), forward ? kRed : rgb565(40, 80, 200));
        }
    } else if (n >= 721 && n <= 730) {
        const int i = n - 721;
        p.fill(x, y, w, h, rgb565(40 + 20 * i, 220 - 18 * i, 40));
    } else if (n >= 731 && n <= 747) {
        // A small figure: head and body in the figure's colour.
        const uint16_t c = hueColour(uint32_t(n * 7), 200);
        disc(p, x + w / 2, y + 6, 5, c);
        p.fill(x + w / 2 - 4, y + 12, 9, h - 20, c);
        p.fill(x + w / 2 - 4, y + h - 8, 3, 8, c);
        p.fill(x + w / 2 + 2, y + h - 8, 3, 8, c);
    } else if (n == 749) {
        for (int j = 0; j < h; ++j) p.fill(x, y + j, 1 + j * (w - 1) / (h - 1), 1, kYellow);
    } else {
        ring(p, x + w / 2, y + h / 2, w / 2 - 1, kWhite);
    }
}

}  // namespace

bool drawSetupPicture(Picture565& p, int n, int x, int y, int w, int h) {
    if (n == 162) {
        // The auction's lower panel with the time bar's track.
        p.gradient(x, y, w, h, rgb565(60, 60, 80), rgb565(20, 20, 30));
        p.frame(x + 26, y + 29, 311, 12, kWhite);
        p.text(x + 28, y + 10, "ZEIT", kWhite, 2);
        return true;
    }
    if (n == 163) {
        p.fill(x, y, w, h, kKey);
        for (int f = 0; f < 32 * (h / 20); ++f) ball(p, x + 20 * (f % 32), y + 20 * (f / 32), f);
        return true;
    }
    if (n >= 480 && n <= 488) {
        const bool tall = n >= 487;
        p.gradient(x, y, w, h, hueColour(uint32_t(n * 13), 230), hueColour(uint32_t(n * 13 + 5), 150));
        p.frame(x, y, w, h, kInk);
        static const char* const kAds[9] = {"BIER", "AUTOS", "REISEN", "UHREN", "BANK", "LOTTO", "RADIO", "SPORT", "BRAUSE"};
        centred(p, x, y + (tall ? 60 : 25), w, kAds[n - 480], kWhite, tall ? 4 : 3);
        centred(p, x, y + h - 14, w, "ANZEIGE", kInk);
        return true;
    }
    if (n == 489) {
        p.fill(x, y, w, h, kPaper);
        p.text(x + 12, y + 16, "SPORT-ECHO", kInk, 5);
        p.fill(x + 8, y + 62, w - 16, 2, kInk);
        p.fill(x + 8, y + 67, w - 16, 1, kInk);
        p.text(x + 12, y + 73, "DIE ZEITUNG DES MANAGERS", kInk);
        p.fill(x + 211, y + 89, 1, 248, rgb565(200, 192, 176));
        return true;
    }
    if (n == 490) {
        // Back and forward (normal, pressed), the mark and throw-away modes (normal, active).
        static const char* const kLabels[8] = {"ZUR", "VOR", "ZUR", "VOR", "MARK", "MARK", "WEG", "WEG"};
        for (int row = 0; row < 8; ++row) {
            const bool lit = row == 2 || row == 3 || row == 5 || row == 7;
            p.fill(x, y + 18 * row, w, 17, lit ? kRed : kInk);
            p.text(x + 3, y + 18 * row + 5, kLabels[row], kWhite);
        }
        return true;
    }
    if (n == 491) {
        p.fill(x, y, w, h, kInk);
        return true;
    }
    if (n == 692) {
        // The page is drawn without a key colour of its own, so black is see-through: the top
        // rows leave the page's title on the table below visible.
        p.fill(x, y, w, 18, 0);
        p.gradient(x, y + 18, w, h - 18, rgb565(30, 40, 70), rgb565(10, 14, 30));
        // The miniature pitch the orientation is clicked on.
        p.fill(x + 15, y + 87, 160, 100, kGrass);
        p.frame(x + 17, y + 89, 156, 96, kWhite);
        p.fill(x + 95, y + 89, 1, 96, kWhite);
        ring(p, x + 95, y + 137, 14, kWhite);
        p.text(x + 200, y + 290, "PRAEMIE UND EINSATZ", kWhite);
        return true;
    }
    if (n == 693) {
        p.fill(x, y, w, h, kKey);
        // The page sets the digits 7 pixels apart: each is drawn 5 wide and twice as tall.
        for (int d = 0; d < 10; ++d) {
            Picture565 digit(5, 7, kKey);
            digit.text(0, 0, std::string(1, char('0' + d)), kYellow);
            for (int row = 0; row < 7; ++row)
                for (int col = 0; col < 5; ++col)
                    if (digit.at(col, row) == kYellow) p.fill(x + 12 * d + col, y + 1 + 2 * row, 1, 2, kYellow);
        }
        p.fill(x + 121, y + 12, 2, 2, kYellow);
        p.text(x + 126, y + 4, "BONUS", kWhite);
        p.text(x + 176, y + 4, "DM", kYellow);
        return true;
    }
    if (n >= 694 && n <= 751) {
        tactics(p, n, x, y, w, h);
        return true;
    }
    if (n == 757) {
        p.fill(x, y, w, h, rgb565(250, 240, 150));
        return true;
    }
    if (n == 758) {
        // Six hand-drawn crosses of 18 x 18, 20 apart.
        p.fill(x, y, w, h, kKey);
        for (int v = 0; v < 6; ++v)
            for (int i = 2; i < 16; ++i) {
                const int s = (i * v) % 3 - 1;
                p.fill(x + 20 * v + i, y + i + s, 2, 2, kInk);
                p.fill(x + 20 * v + 17 - i, y + i - s, 2, 2, kInk);
            }
        return true;
    }
    if (n == 759) {
        p.fill(x, y, w, h, kKey);
        for (int o = 0; o < 3; ++o) ring(p, x + 20 * o + 9, y + 9, 9, kRed);
        return true;
    }
    if (n == 760) {
        p.fill(x, y, w, h, rgb565(200, 200, 210));
        for (int c = 1; c < 3; ++c) p.fill(x + 20 * c - 1, y, 1, h, rgb565(120, 120, 130));
        return true;
    }
    if (n == 786) {
        // The nine kinds' icons, storage order, one 24 x 16 cell each.
        static const char* const kKinds[9] = {"KO", "TE", "EC", "KB", "ZK", "PA", "SC", "SN", "SP"};
        p.fill(x, y, w, h, kKey);
        for (int k = 0; k < 9; ++k) {
            p.fill(x + 1, y + 16 * k + 1, 22, 14, hueColour(uint32_t(k * 3 + 1), 170));
            p.text(x + 6, y + 16 * k + 5, kKinds[k], kWhite);
        }
        return true;
    }
    if (n == 787) {
        p.fill(x, y, w, h, kKey);
        disc(p, x + 6, y + 6, 5, kGreen);
        disc(p, x + 18, y + 6, 5, kRed);
        return true;
    }
    if (n == 788) {
        p.fill(x, y, w, h, kKey);
        ring(p, x + 8, y + 8, 8, kYellow);
        return true;
    }
    if (n == 789) {
        static const char* const kTypes[4] = {"LAUFEN", "KRAFT", "BALL", "TAKTIK"};
        p.fill(x, y, w, h, kDark);
        for (int t = 0; t < 4; ++t) {
            p.gradient(x + 119 * t, y, 118, 140, hueColour(uint32_t(t * 5 + 2), 200), kDark);
            centred(p, x + 119 * t, y + 40, 118, kTypes[t], kWhite, 2);
        }
        return true;
    }
    if (n == 790) {
        for (int row = 0; row < 2; ++row)
            for (int c = 0; c < 3; ++c) {
                p.fill(x + 32 * c, y + 32 * row, 32, 32, row ? kRed : kGreen);
                p.frame(x + 32 * c, y + 32 * row, 32, 32, kWhite);
                p.text(x + 32 * c + 13, y + 32 * row + 12, std::string(1, char('1' + c)), kWhite);
            }
        return true;
    }
    return false;
}

}  // namespace datakit::qv57
