// The scoreboard's event strip: the minute bar, the scale, each goal, card and missed penalty
// with the player's portrait, name and minute, the labels spread so that they do not overlap,
// and the large score digits. The strip's pictures are loaded once per match day.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "match/anzeige.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

// Draws the event strip, whose minutes 0 to 120 map to x 50 to 602, and the large score digits.
// Ereignis_Balken gathers one board's events by side and lets Beschriftung_Verteilen move the
// label centres apart. It then joins each label by a line to its symbol, which stays at the true
// minute. Pictures come from the cache behind Anzeige_Bild and stay loaded until
// Anzeige_Bilder_Freigeben. The constant here is the right end of the strip, 120 * 552 / 120 + 50.
constexpr int32_t kRechts = 602;

// Owns the loaded pictures by number. Failed loads are not entered, so the next request tries
// again.
std::map<int32_t, RastPort*> bilder;

int32_t farbe_der_art(int32_t kind) {
    switch (kind) {
    case 1:
    case 5: return 0xD000;
    case 2: return 0xFFE0;
    case 3: return 0xFFFF;
    case 4: return int32_t(Colour_Table[16]);
    default: return 0;
    }
}

// Draws h rows of the picture, starting at row sy, centred on cx.
void symbol_at(RastPort* rp, int32_t number, int32_t sy, int32_t h, int32_t cx, int32_t top) {
    RastPort* s = Anzeige_Bild(number);
    if (!s || !rp) return;
    const int32_t w = s->bitmap->width;
    Blit_Transp(s, 0, sy, w, h, rp, cx - w / 2, top, 0);
}

int32_t height_of(int32_t number) {
    RastPort* s = Anzeige_Bild(number);
    return s ? s->bitmap->height : 0;
}

struct Label {
    int32_t index, x;
};

}  // namespace

// The result stays the cache's property. Callers must not free it, nor keep it beyond
// Anzeige_Bilder_Freigeben.
RastPort* Anzeige_Bild(int32_t number) {
    auto it = bilder.find(number);
    if (it != bilder.end()) return it->second;
    RastPort* p = Load_Gfx(number);
    if (p) bilder[number] = p;
    return p;
}

void Anzeige_Bilder_Freigeben() {
    for (auto& [n, p] : bilder) Free_RP(p);
    bilder.clear();
}

void Ereignis_Symbol(RastPort* rp, int32_t kind, int32_t x, int32_t top) {
    switch (kind) {
    case 1: symbol_at(rp, 546, 0, height_of(546), x, top); break;
    case 2: symbol_at(rp, 545, 0, height_of(545), x, top); break;
    // Picture 544 holds two symbols one above the other: the goal in its first 18 rows, the missed
    // penalty in the next 18.
    case 3: symbol_at(rp, 544, 0, 18, x, top); break;
    case 4: symbol_at(rp, 544, 18, 18, x, top); break;
    case 5:
        // The red card is drawn second, four pixels right and down, so it partly covers the yellow
        // one.
        symbol_at(rp, 545, 0, height_of(545), x - 1, top - 1);
        symbol_at(rp, 546, 0, height_of(546), x + 3, top + 3);
        break;
    default: break;
    }
}

void Anzeige_Skala(RastPort* rp, int32_t row, int32_t tick_row) {
    if (!rp) return;
    Set_Font(rp, Helv08, 0, 1);
    for (int32_t m = 0; m <= 120; m += 5) {
        // Five minutes are exactly 23 pixels, so the ticks agree with Ereignis_X: minute 45 gives
        // 9 * 23 + 50 = 257 in both.
        const int32_t x = m / 5 * 23 + 50;
        char text[32];
        std::snprintf(text, sizeof text, "@TZ%04d%d", x, m);
        Print_Layout(rp, text, 0, row, int32_t(Colour_Table[25]), nullptr);
        Bar(rp, x, tick_row, 1, 2, 0);
    }
}

void Ereignis_Balken(Anzeige_Tafel_Daten* r, int32_t board, bool minute_only) {
    RastPort* rp = Background2RP;
    if (!r || !rp || board < 0 || board >= Anzeige_Bretter) return;
    Trace_Printf("EB Nr.%d", board);
    if (RastPort* bar = Anzeige_Bild(959)) Blit(bar, 0, 0, r->minute * 552 / 120, 12, rp, 50, 279);
    if (minute_only) return;
    Draw_Wappen_Klein(r->vereine[board][0], rp, 22, 259);
    Draw_Wappen_Klein(r->vereine[board][1], rp, 22, 292);
    Anzeige_Skala(rp, 299, 296);
    Set_Font(rp, Helv08, 16, 1);
    const Anzeige_Ereignisblock& e = r->ereignisse[board];
    std::vector<Label> seiten[2];
    std::vector<int32_t> breiten[2];
    int32_t count = 0;
    for (int i = 0; i < Anzeige_Ereignisse_Max; ++i) {
        if (!e.minute[i] || e.minute[i] > r->minute || !e.name1[i][0]) continue;
        Trace_Printf("!! Daten[%d]= Min:%d", i, e.minute[i]);
        const int s = e.seite[i] ? 1 : 0;
        // Half the label's width. The minimum of 21 leaves room for the portrait, which is 40
        // wide; a name 60 wide needs 30 + 3 = 33.
        const int32_t w = std::max({21, int32_t(Text_Width(Helv08, e.name1[i])) / 2 + 3,
                                    int32_t(Text_Width(Helv08, e.name2[i])) / 2 + 3});
        seiten[s].push_back({i, Ereignis_X(e.minute[i])});
        breiten[s].push_back(w);
        ++count;
    }
    Trace_Printf("EB 9a -> Num=%d", count);
    Trace_Printf("Count:%d", count);
    for (int s = 0; s < 2; ++s) {
        const int32_t n = int32_t(seiten[s].size());
        // The spread centres are kept apart from the true x, which the line and the symbol still
        // need below.
        std::vector<int32_t> mitte(static_cast<size_t>(n));
        for (int32_t k = 0; k < n; ++k) mitte[size_t(k)] = seiten[s][size_t(k)].x;
        if (n > 1) Beschriftung_Verteilen(mitte.data(), breiten[s].data(), n);
        for (int32_t k = 0; k < n; ++k) {
            const int32_t i = seiten[s][size_t(k)].index, x = seiten[s][size_t(k)].x, L = mitte[size_t(k)];
            const int32_t colour = farbe_der_art(e.art[i]);
            if (s == 0) Draw_Line(rp, L, 238, x, 268, int32_t(Colour_Table[16]));
            else Draw_Line(rp, x, 300, L, 330, int32_t(Colour_Table[16]));
            Draw_SpieKo(e.spieler[i], rp, L - 20, s == 0 ? 192 : 330, 40, 46);
            // The away label has the same layout 138 rows lower: the portrait at 192 moves to 330.
            const int32_t base = s == 0 ? 0 : 138;
            char text[96];
            std::snprintf(text, sizeof text, "@TZ%04d%d.  Min", L, e.minute[i]);
            Print_Layout(rp, text, 0, base + 182, colour, nullptr);
            std::snprintf(text, sizeof text, "@TZ%04d%s", L, e.name1[i]);
            Print_Layout(rp, text, 0, base + 240, colour, nullptr);
            if (e.name2[i][0]) {
                std::snprintf(text, sizeof text, "@TZ%04d(%s)", L, e.name2[i]);
                Print_Layout(rp, text, 0, base + 250, colour, nullptr);
            }
            Ereignis_Symbol(rp, e.art[i], x, s == 0 ? 258 : 296);
        }
    }
    Trace_Printf("EB 14");
    Set_Font(rp, Helv09, 16, 1);
    Trace_Printf("EB 15");
}

// Moves label j - 1 left by d, first pushing its predecessors if it would touch them. Returns the
// moved index, or -1 if there is no room. Positions change only after the deeper call has
// succeeded, so a refusal leaves the row untouched.
int32_t Beschriftung_Links_Schieben(int32_t* p, const int32_t* w, int32_t n, int32_t j, int32_t d) {
    if (j < 1 || j >= n) return -1;
    if (j == 1) {
        if (p[0] - d < 0) return -1;
    } else {
        const int32_t moved = p[j - 1] - d;
        if (moved - w[j - 1] - w[j - 2] <= p[j - 2] || moved < 0)
            if (Beschriftung_Links_Schieben(p, w, n, j - 1, d) < 0) return -1;
    }
    p[j - 1] -= d;
    return j - 1;
}

// The mirror image: moves label j + 1 right by d, with 602 as the limit.
int32_t Beschriftung_Rechts_Schieben(int32_t* p, const int32_t* w, int32_t n, int32_t j, int32_t d) {
    if (j < 0 || j + 1 >= n) return -1;
    const int32_t moved = p[j + 1] + d;
    if (j + 2 >= n) {
        if (moved > kRechts) return -1;
    } else if (moved + w[j + 1] + w[j + 2] >= p[j + 2] || moved > kRechts) {
        if (Beschriftung_Rechts_Schieben(p, w, n, j + 1, d) < 0) return -1;
    }
    p[j + 1] += d;
    return j + 1;
}

namespace {

// The step-by-step spreading of the labels, each against its neighbours in turn.
void spreizen(int32_t* p, const int32_t* w, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        // The overlap with the next label. Centres 100 and 120 with half-widths of 21 give 42 - 20
        // = 22, so the neighbour would move to 142. Zero or less means there is no overlap.
        const int32_t a = i + 1 < n ? w[i] + w[i + 1] - std::abs(p[i] - p[i + 1]) : 0;
        if (a > 0) {
            const int32_t moved = p[i + 1] + a;
            const bool room = moved <= kRechts && (i + 2 >= n || moved + w[i + 1] + w[i + 2] < p[i + 2]);
            if (room) {
                p[i + 1] = moved;
                continue;
            }
        }
        const int32_t b = i > 0 ? w[i] + w[i - 1] - std::abs(p[i] - p[i - 1]) : 0;
        if (b > 0) {
            const int32_t moved = p[i - 1] - b;
            const bool room = moved >= 0 && (i < 2 || p[i - 2] < moved - w[i - 1] - w[i - 2]);
            if (room) {
                p[i - 1] = moved;
                continue;
            }
        }
        // A negative b is free space on the left. If it exceeds the overlap a, this label itself
        // can move: with a = 5 and b = -20 it goes 5 to the left.
        if (a > 0 && a + b < 0) {
            p[i] -= a;
        } else if (b > 0 && a + b < 0) {
            p[i] += b;
        } else if (a <= 0 && b > 0) {
            // The call clears the space beyond the neighbour, which is then moved here. If the
            // push is refused, the overlap is left for ueberlappung_aufloesen.
            if (Beschriftung_Links_Schieben(p, w, n, i - 1, b) >= 0) p[i - 1] -= b;
        } else if (a > 0) {
            if (Beschriftung_Rechts_Schieben(p, w, n, i + 1, a) >= 0) p[i + 1] += a;
        }
    }
}

// The step-by-step spreading can leave labels of crowded minutes on top of each other (a push
// that would pass the right end is given up). Then lay them side by side: each as far right as
// its predecessor needs, and from the right end back as far left as its successor needs.
void ueberlappung_aufloesen(int32_t* p, const int32_t* w, int32_t n) {
    bool overlap = false;
    for (int32_t i = 0; i + 1 < n; ++i) overlap = overlap || p[i + 1] - p[i] < w[i] + w[i + 1];
    if (!overlap) return;
    // With half-widths of 21, centres 590, 595, 600 first become 590, 632, 674. The last is then
    // cut to 602, and the way back gives 518, 560, 602.
    for (int32_t i = 1; i < n; ++i) p[i] = std::max(p[i], p[i - 1] + w[i - 1] + w[i]);
    p[n - 1] = std::min(p[n - 1], kRechts);
    for (int32_t i = n - 2; i >= 0; --i) p[i] = std::min(p[i], p[i + 1] - w[i] - w[i + 1]);
    // More labels than the strip holds: they stay in range, overlapping at the right end.
    if (p[0] >= 0) return;
    // With half-widths of 21, fifteen labels fit from 0 to 588; a sixteenth would need 630 and is
    // held at 602.
    p[0] = 0;
    for (int32_t i = 1; i < n; ++i) p[i] = std::min(kRechts, std::max(p[i], p[i - 1] + w[i - 1] + w[i]));
}

}  // namespace

void Beschriftung_Verteilen(int32_t* p, const int32_t* w, int32_t n) {
    spreizen(p, w, n);
    ueberlappung_aufloesen(p, w, n);
}

void Ziffern_Zeichnen(RastPort* target, RastPort* digits, int32_t x, int32_t y, int32_t value) {
    if (!target || !digits) return;
    auto cell = [&](int32_t c, int32_t left) { Blit_Transp(digits, 46 * c, 0, 46, 102, target, left, y, 0); };
    // With bit 7 set, the rest of the value is a cell number, which reaches the sign behind the
    // ten digits.
    if (value & 0x80) return cell(value - 128, x - 23);
    // Negative values are shown as 0.
    if (value < 10) return cell(std::max(value, 0), x - 23);
    // Two cells of 46 meet at x, so the number stays centred. Only the last two digits appear: 112
    // shows as 12.
    cell(value / 10 % 10, x - 46);
    cell(value % 10, x);
}
