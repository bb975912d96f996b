// Training marks and the colour scale.
#include "management/trainingsmarken.h"

#include <algorithm>

#include "league/spieldaten.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/system/program_main.h"

// Draws rows of small marks for a player's 2-bit fields and turns a number's place between two
// limits into a colour. Drawing fetches the shared marks picture on demand, and it then stays
// loaded until released. The colour scale is plain arithmetic and needs no picture.
RastPort* Trainingsmarken_Bild = nullptr;

namespace {

constexpr int32_t kZellenBreite[2] = {15, 14};
constexpr int32_t kZellenHoehe[2] = {14, 12};

// The channel value of step k: rising to 31, then held.
int32_t kanal(int32_t k) {
    return std::min(k, 31);
}

}  // namespace

void Trainingsmarken_Laden() {
    if (!Trainingsmarken_Bild) Trainingsmarken_Bild = Load_Gfx(791);
}

void Trainingsmarken_Freigeben() {
    if (Trainingsmarken_Bild) Trainingsmarken_Bild = Free_RP(Trainingsmarken_Bild);
}

int32_t Trainingsmarken_Zeichnen(RastPort* picture, int32_t x, int32_t y, int32_t size, int32_t dx,
                                 int32_t dy, int32_t first, int32_t count, int32_t player, int32_t inset) {
    const int32_t s = size >= 1 ? 1 : 0;
    Trainingsmarken_Laden();
    const uint32_t word = Spieler_Daten && player >= 0 && player < Anzahl_Spieler ? Spieler_Daten[player] : 0;
    const int32_t w = kZellenBreite[s], h = kZellenHoehe[s] - 2 * inset;
    for (int32_t i = first; i < first + count; ++i) {
        // Fields outside 0-15 are skipped, which keeps the shift below 32, but x and y still
        // advance so that later marks keep their places.
        if (picture && Trainingsmarken_Bild && i >= 0 && i < 16 && h > 0) {
            const int32_t v = int32_t(word >> (2 * i) & 3);
            Blit(Trainingsmarken_Bild, (i + 2) * w, v * kZellenHoehe[s] + 56 * s, w, h, picture, x,
                 y + inset);
        }
        x += dx;
        y += dy;
    }
    return first + count;
}

uint16_t Farbskala_Tiefe(int32_t value, int32_t low, int32_t high, int32_t reverse, int32_t depth) {
    // Equal limits would divide by zero; with low one less, a value at the limit gives 61, the
    // high end.
    if (low == high) --low;
    int32_t d = int32_t(int64_t{value - low} * 61 / (high - low));
    d = std::clamp(d, 0, 61);
    if (reverse) d = 61 - d;
    // 75 between 50 and 100 gives d = 25 * 61 / 50 = 30, so red 30 and green 31, a yellow middle.
    const int32_t r = kanal(d), g = kanal(61 - d);
    if (depth == 16) return uint16_t(r << 11 | g << 6);
    if (depth == 15) return uint16_t(r << 10 | g << 5);
    return 0xFFFF;
}

uint16_t Farbskala(int32_t value, int32_t low, int32_t high, int32_t reverse) {
    return Farbskala_Tiefe(value, low, high, reverse, Screen_Depth);
}
