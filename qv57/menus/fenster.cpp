// The information windows' table, design files, mask, window bar and ticker (see fenster.h).
#include "menus/fenster.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "match/desk.h"
#include "menus/datei_dialog.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/game_calls.h"
#include "platform/system/files.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

namespace {

// Records 0-14 in the field order of Fenster_Eintrag: x, y, w, h, shown, level, spare, sized. Text
// labels have -1 for both sizes and 0 in the last field. Window 12, window 13 and the ticker share
// one start position.
const Fenster_Eintrag kGrundlayout[15] = {
    {440, 40, 100, 100, 1, 0, 0, 1},  {446, 140, -1, -1, 1, 1, 0, 0},  {216, 278, 72, 72, 1, 2, 0, 1},
    {296, 294, -1, -1, 1, 3, 0, 0},   {140, 42, 108, 76, 1, 4, 0, 1},  {296, 320, -1, -1, 1, 5, 0, 0},
    {408, 156, -1, -1, 1, 6, 0, 0},   {220, 172, 356, 50, 1, 7, 0, 1}, {150, 368, 356, 118, 1, 8, 0, 1},
    {64, 246, 152, 124, 1, 9, 0, 1},  {276, 40, 152, 124, 1, 10, 0, 1}, {68, 120, 164, 126, 1, 11, 0, 1},
    {218, 226, 356, 50, 1, 12, 0, 1}, {218, 226, 72, 25, 1, 12, 0, 1}, {218, 226, 356, 50, 1, 12, 0, 1},
};
// Indexed by bar icon, giving the window number: icon 0 switches window 4, icon 13 the ticker.
// Window 1 has no icon because it is switched together with window 0.
constexpr int32_t kIconFenster[14] = {4, 11, 13, 10, 9, 8, 12, 7, 0, 6, 5, 2, 3, 14};

// The table starts with the built-in layout; a saved game or a design replaces it.
struct Grundlayout_Setzen {
    // Runs during static initialisation. Fenster_Tabelle has no initialiser of its own, so nothing
    // overwrites the layout afterwards.
    Grundlayout_Setzen() { Fenster_Grundlayout(); }
} grundlayout_beim_start;

// Changed only by the three Ticker functions below; the window bar reads it to choose between
// starting and stopping.
bool ticker_laeuft = false;

// Reads a little-endian value byte by byte, so p needs no alignment: 80 02 00 00 (hex) gives 640.
int32_t get32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

// A window of a loaded design comes back onto the screen: no larger than the rows it may use,
// a text label keeping its -1 sizes, shown either 0 or 1.
void auf_den_schirm(Fenster_Eintrag& e) {
    constexpr int32_t kHoehe = Masken_Letzte_Zeile - Masken_Erste_Zeile;
    // Only a pair of -1 sizes counts as a label; a single -1 is clamped to 1.
    const bool label = e.w == -1 && e.h == -1;
    if (!label) {
        e.w = std::clamp(e.w, 1, 640);
        e.h = std::clamp(e.h, 1, kHoehe);
    }
    // A label is placed as if it were 1 x 1. A 356 x 50 window at 600, 430 moves to 284, 390.
    const int32_t w = std::max(e.w, 1), h = std::max(e.h, 1);
    e.x = std::clamp(e.x, 0, std::max(0, 640 - w));
    e.y = std::clamp(e.y, Masken_Erste_Zeile, std::max(Masken_Erste_Zeile, Masken_Letzte_Zeile - h));
    e.shown = e.shown ? 1 : 0;
}

// Levels 0-13 once each, in the order the file gave them, so that stacking and dragging find
// every window.
void ebenen_ordnen() {
    int32_t order[Fenster_Anzahl];
    for (int32_t i = 0; i < Fenster_Anzahl; ++i) order[i] = i;
    // Stable, so equal levels keep window order: if windows 12 and 13 both carry the top level 12,
    // they end up at 12 and 13. The table is rewritten only after sorting, as the comparison reads
    // it.
    std::stable_sort(order, order + Fenster_Anzahl,
                     [](int32_t a, int32_t b) { return Fenster_Lesen(a).level < Fenster_Lesen(b).level; });
    for (int32_t level = 0; level < Fenster_Anzahl; ++level) {
        Fenster_Eintrag e = Fenster_Lesen(order[level]);
        e.level = uint8_t(level);
        Fenster_Schreiben(order[level], e);
    }
}

}  // namespace

uint8_t Fenster_Tabelle[400];
uint8_t* Fenster_Maske = nullptr;
RastPort* Ticker_Streifen = nullptr;

// A number outside 0-19 yields an all-zero record, and Fenster_Schreiben ignores such a number.
Fenster_Eintrag Fenster_Lesen(int32_t n) {
    Fenster_Eintrag e{};
    if (n >= 0 && n < 20) std::memcpy(&e, Fenster_Tabelle + 20 * n, sizeof e);
    return e;
}

void Fenster_Schreiben(int32_t n, const Fenster_Eintrag& e) {
    if (n >= 0 && n < 20) std::memcpy(Fenster_Tabelle + 20 * n, &e, sizeof e);
}

void Fenster_Grundlayout() {
    // Clears records 15-19 as well, which the layout does not fill.
    std::memset(Fenster_Tabelle, 0, sizeof Fenster_Tabelle);
    for (int32_t n = 0; n < 15; ++n) Fenster_Schreiben(n, kGrundlayout[n]);
}

// Gives -1 for an icon without a window.
int32_t Leisten_Fenster(int32_t icon) {
    return icon >= 0 && icon < 14 ? kIconFenster[icon] : -1;
}

// Dots and path separators are refused, so the name cannot lead out of the design folder or bring
// its own extension.
bool Design_Name_Gueltig(const char* name) {
    if (!name) return false;
    const size_t n = std::strlen(name);
    if (n < 1 || n > 8) return false;
    for (size_t i = 0; i < n; ++i) {
        const char c = name[i];
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-';
        if (!ok) return false;
    }
    return true;
}

void Design_Speichern(const char* path) {
    File_Handle f = path ? fi_fopen(path, "wb") : nullptr;
    if (!f) return;
    fi_fwrite(Fenster_Tabelle, 1, Design_Bytes, f);
    fi_fclose(f);
}

void Design_Laden(const char* path) {
    File_Handle f = path ? fi_fopen(path, "rb") : nullptr;
    if (f) {
        // One byte more than a design holds, so that a longer file shows up as 401 bytes read
        // instead of passing for a whole one.
        uint8_t bytes[Design_Bytes + 1];
        const int32_t got = fi_fread(bytes, 1, sizeof bytes, f);
        fi_fclose(f);
        // Only a whole table is taken: a short or long file is some other file.
        if (got == Design_Bytes) {
            std::memcpy(Fenster_Tabelle, bytes, Design_Bytes);
            // Includes the ticker, whereas ebenen_ordnen below handles only windows 0-13.
            for (int32_t n = 0; n <= Fenster_Ticker; ++n) {
                Fenster_Eintrag e = Fenster_Lesen(n);
                auf_den_schirm(e);
                Fenster_Schreiben(n, e);
            }
            ebenen_ordnen();
        }
    }
    // Reached even if the file was missing or rejected; only the size is set, the position stays.
    Fenster_Eintrag gauge = Fenster_Lesen(13);
    gauge.w = 72, gauge.h = 25;
    Fenster_Schreiben(13, gauge);
}

void Maske_Laden(uint8_t* block) {
    if (!block) return;
    File_Handle f = fi_fopen(Make_Path("hmmask.dat", 9), "rb");
    if (!f) return;
    uint8_t bytes[Masken_Bytes];
    // Starting from the block's present contents means that a short file leaves its remaining rows
    // as they were, and the check below sees the mixture that would result.
    std::memcpy(bytes, block, sizeof bytes);
    const int32_t got = fi_fread(bytes, 1, Masken_Bytes, f);
    fi_fclose(f);
    // The rows' limits move windows: a mask whose limits leave the screen is some other file,
    // and the block stays as it was.
    for (int32_t r = 0; r <= Masken_Letzte_Zeile - Masken_Erste_Zeile; ++r) {
        // Each row has a 16-byte record with its left limit at offset 0 and its right limit at
        // offset 8. Rows 36-440 make 405 records, or 6,480 bytes; the rest of the block is not
        // checked.
        const int32_t left = get32(bytes + 16 * r), right = get32(bytes + 16 * r + 8);
        if (left < 0 || left > 640 || right < 0 || right > 640) return;
    }
    if (got > 0) std::memcpy(block, bytes, size_t(got));
}

void Fenster_Begrenzen(int32_t* x, int32_t* y, int32_t w, int32_t h) {
    if (!x || !y) return;
    *x = std::clamp(*x, 0, std::max(0, 640 - w));
    *y = std::clamp(*y, Masken_Erste_Zeile, std::max(Masken_Erste_Zeile, Masken_Letzte_Zeile - h));
    // A zero in the first four bytes, the left limit of row 36, means that the mask is not in
    // force.
    if (!Fenster_Maske || get32(Fenster_Maske) == 0) return;
    // The right limit is applied after the left and wins if the window is wider than the gap. With
    // limits 100 and 500 and a width of 356, x 50 becomes 100 and x 300 becomes 144. The bottom
    // row starts from the x the top row left.
    for (const int32_t row : {*y, *y + h}) {
        const int32_t r = std::clamp(row, Masken_Erste_Zeile, Masken_Letzte_Zeile) - Masken_Erste_Zeile;
        const uint8_t* rec = Fenster_Maske + 16 * r;
        const int32_t left = get32(rec), right = get32(rec + 8);
        if (*x < left) *x = left;
        if (*x + w > right) *x = right - w;
    }
}

// Icons 0-13 toggle a window, 14 loads a design and 15 saves one. Each of these ends by copying
// the second background picture to the screen, even after a cancelled dialog; any other result
// returns without the copy.
void Fenster_Leiste_Bedienen() {
    Desk_Icons_Zeigen();
    const int32_t icon = Desk_Icon_Waehlen();
    if (icon >= 0 && icon < 14) {
        const int32_t n = Leisten_Fenster(icon);
        Fenster_Eintrag e = Fenster_Lesen(n);
        e.shown = e.shown ? 0 : 1;
        Fenster_Schreiben(n, e);
        if (n == 0) {
            Fenster_Eintrag name = Fenster_Lesen(1);
            // Window 1 flips its own flag rather than copying that of window 0, so two that differ
            // stay opposite.
            name.shown = name.shown ? 0 : 1;
            Fenster_Schreiben(1, name);
        }
        Desk_Zeichnen();
        if (n == Fenster_Ticker) {
            // The running flag decides here, not the shown flag just toggled.
            if (ticker_laeuft) Ticker_Anhalten();
            else Ticker_Starten();
        }
    } else if (icon == 15) {
        if (ScreenRP) Set_Font(ScreenRP, Helv09, 17, 1);
        if (Background2RP) Set_Font(Background2RP, Helv09, 17, 1);
        char name[16] = "design";
        // A cancelled entry, or a name that is no plain file name, saves under the preset.
        if (!Text_Feld_Eingabe(270, 410, name, 8) || !Design_Name_Gueltig(name)) std::snprintf(name, sizeof name, "design");
        char file[32];
        std::snprintf(file, sizeof file, "%s.hpt", name);
        Design_Speichern(Make_Path(file, 7));
    } else if (icon == 14) {
        char chosen[300] = "";
        if (Datei_Laden_Dialog(148, 240, Make_Path("", 7), "*.hpt", chosen, sizeof chosen)) {
            Design_Laden(chosen);
            Desk_Zeichnen();
        }
    } else {
        return;
    }
    if (Background2RP && ScreenRP) Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
}

// Without a strip nothing starts and the flag stays false.
void Ticker_Starten() {
    if (!Ticker_Streifen) return;
    Anim_Start(1);
    ticker_laeuft = true;
}

// The strip is kept, so Ticker_Starten can run it again.
void Ticker_Anhalten() {
    if (!Ticker_Streifen) return;
    Anim_Clear(1);
    ticker_laeuft = false;
}

void Ticker_Freigeben() {
    // Cleared before the test, so the flag is reset even without a strip.
    ticker_laeuft = false;
    if (!Ticker_Streifen) return;
    // The animation must stop before the strip it shows is freed.
    Anim_Stop(1);
    Ticker_Streifen = Free_RP(Ticker_Streifen);
}
