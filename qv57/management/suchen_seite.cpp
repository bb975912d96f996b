// The search page: its layout, the form of the active profile with its range sliders and
// toggles, the value estimate, the squad chart and the talent scout's dialog.
#include "management/suchen_seite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/jugend.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/suchprofil.h"
#include "menus/balken.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Draws the player search page and handles its controls. Get_Tabelle_Suchen paints the frame, the
// squad chart and the headings; Get_Tabelle_Suchen_Profil adds the form of a profile and remembers
// that profile in Suchen_Profil, from which the slider callbacks reprint ranges and estimate.
// Building uses page coordinates, while the click checks and reprints use screen coordinates, 100
// and 60 further on. Pictures are made at first use and kept until Free_Suchen_Pics. The scout's
// dialog runs its own input loop and keeps the chosen weeks directly in the manager's record.
Button Suchen_Positionen[4] = {{"Tor", 346, 98, 1, 0, 0},
                               {"Abwehr", 440, 98, 1, 0, 0},
                               {"Mittelfeld", 346, 116, 1, 0, 0},
                               {"Angriff", 440, 116, 1, 0, 0}};
// The low and high value of a range as they were before the latest slider change;
// Bereichsregler_Pruefen writes them ahead of the move.
uint8_t Suchen_Arbeitsbytes[2] = {};
// Points into the caller's profile and is not owned here, so that profile has to outlive the page.
uint8_t* Suchen_Profil = nullptr;

// Drawn once and reused while it is not null; changed squad figures appear only after it has been
// freed.
RastPort* Suche_Ergebnis_Bild = nullptr;

namespace {

constexpr int32_t kX = 100, kY = 60;
constexpr int32_t kPanel = 0xC618, kFeld = 0xB596, kText = 2081, kKante = 0x4208, kVoll = 0x2A7F,
                  kLicht = 0xFE60;
// Ends of the two scales, ages first, then strengths. A slider stores at most one less, so 31 and
// 99; the age byte 31 is shown as 47.
constexpr int32_t kMaximum[2] = {32, 100};
const char* const kSkills[3] = {"Kondition", "Technik", "Form"};

RastPort* balance = nullptr;  // gfx.bin 18: ten 18 x 18 trait-balance symbols
RastPort* mark = nullptr;     // gfx.bin 19: the 12 x 36 value-development mark
RastPort* strips[3] = {};     // the form's symbols: skills bars, traits, price classes

void text(RastPort* rp, const char* s, int32_t x, int32_t y, int32_t colour = kText) {
    if (!rp || !Helv09) return;
    Set_Font(rp, Helv09, 16, 1);
    Print_Text(rp, s, x, y, colour);
}

void centred(RastPort* rp, const char* s, int32_t cx, int32_t y, int32_t colour = kText) {
    if (!Helv09) return;
    text(rp, s, cx - int32_t(Text_Width(Helv09, s)) / 2, y, colour);
}

void rahmen(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour) {
    Bar(rp, x, y, w, 1, colour), Bar(rp, x, y + h - 1, w, 1, colour);
    Bar(rp, x, y, 1, h, colour), Bar(rp, x + w - 1, y, 1, h, colour);
}

// The form's symbol strips, drawn once: row 0 clear, 1 set, 2 highlighted.
RastPort* strip(int32_t n) {
    // Returns the kept strip. If opening one fails, nothing is stored and the next call tries
    // again.
    if (strips[n]) return strips[n];
    // Width, height and number of symbols per strip. The first two are repeated in symbol(), which
    // cuts the strip by them, so both tables have to agree.
    static const int32_t size[3][3] = {{72, 30, 3}, {18, 18, 4}, {44, 16, 3}};
    const int32_t w = size[n][0], h = size[n][1], count = size[n][2];
    RastPort* s = Open_Lock_RP(w * count, h * 3, Screen_Depth);
    if (!s) return nullptr;
    Bar(s, 0, 0, w * count, h * 3, kPanel);
    for (int32_t i = 0; i < count; ++i)
        for (int32_t form = 0; form < 3; ++form) {
            const int32_t x = w * i, y = h * form;
            Bar(s, x + 1, y + 1, w - 2, h - 2, form == 1 ? kVoll : form == 2 ? kLicht : kFeld);
            rahmen(s, x, y, w, h, kKante);
            if (n == 1) {
                // Left, right, defence, offence: an arrow's direction.
                const int32_t cx = x + 9, cy = y + 9;
                // Six overlapping 3 x 3 squares run from the middle of the field to five pixels
                // away. As y grows downwards, defence (i = 2) points down and offence (i = 3) up.
                for (int32_t k = 0; k < 6; ++k) {
                    const int32_t dx = i == 0 ? -k : i == 1 ? k : 0, dy = i == 2 ? k : i == 3 ? -k : 0;
                    Bar(s, cx + dx - 1, cy + dy - 1, 3, 3, kText);
                }
            } else if (n == 2) {
                // The price class is shown by its number of bars: i = 0 draws one, i = 2 draws
                // three at x 8, 19 and 30.
                for (int32_t k = 0; k <= i; ++k) Bar(s, x + 8 + 11 * k, y + 4, 6, 8, kText);
            }
        }
    strips[n] = s;
    return s;
}

void symbol(RastPort* rp, int32_t n, int32_t i, int32_t form, int32_t x, int32_t y) {
    static const int32_t size[3][2] = {{72, 30}, {18, 18}, {44, 16}};
    RastPort* s = strip(n);
    if (!s || !rp) return;
    Blit(s, size[n][0] * i, size[n][1] * form, size[n][0], size[n][1], rp, x, y);
}

// The clicked toggle of a row of fields on the screen, the one under the pointer highlighted.
int32_t waehlen(int32_t n, int32_t count, int32_t x, int32_t y, int32_t w, int32_t h, int32_t step,
                const uint8_t* flags) {
    for (int32_t i = 0; i < count; ++i) {
        if (!Mouse_In_Rect(x + step * i, y, w, h)) continue;
        // Strip 0 gets no highlight, because its set fields carry a printed name that the bare
        // symbol would wipe out.
        if (n > 0 && ScreenRP) symbol(ScreenRP, n, i, 2, x + step * i, y);
        if (!(Get_Buttons() & 1)) return -1;
        // Waiting for the release makes one press count as one choice; otherwise the next pass
        // would report the same field again.
        Wait_Release();
        // Removes the highlight. The flags are not changed here: the caller receives the index and
        // flips the toggle itself, and without flags the field is drawn clear.
        if (n > 0 && ScreenRP) symbol(ScreenRP, n, i, flags && flags[i] ? 1 : 0, x + step * i, y);
        return i;
    }
    return -1;
}

void feld_zeigen(const char* s, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!ScreenRP) return;
    // The field is wiped first, as a shorter text would leave the end of the old one standing.
    Bar(ScreenRP, x, y, w, h, kPanel);
    text(ScreenRP, s, x + 2, y + 2);
}

// Ages are stored 16 lower than shown: the bytes 4 and 14 print as "20 bis 30 J.". Strengths are
// printed as stored.
void bereich_text(char* out, size_t n, int32_t slider, const uint8_t* p) {
    if (slider == 0)
        std::snprintf(out, n, "%d bis %d J.", int(p[SP::Alter]) + 16, int(p[SP::Alter + 1]) + 16);
    else
        std::snprintf(out, n, "%d bis %d", int(p[SP::Staerke]), int(p[SP::Staerke + 1]));
}

const char* wert_text(char* out, const uint8_t* p) {
    return Format_Money(out, Suchwert_Berechnen(p), 0x180, "");
}

}  // namespace

// Estimates a value from the middle of both ranges; strength raises it and age lowers it. Age
// bytes 4 and 14 give a = 9, strengths 40 and 60 give s = 50, so v = 400 + 110 = 510. Then 127 *
// 510 * 163 / 8 = 1319688, cut to 1310000. The limits 12 and 620 keep the product well inside 32
// bits, and the lowest one ends as 0. A missing profile also gives 0.
int32_t Suchwert_Berechnen(const uint8_t* p) {
    if (!p) return 0;
    const int32_t a = (p[SP::Alter] + p[SP::Alter + 1]) / 2, s = (p[SP::Staerke] + p[SP::Staerke + 1]) / 2;
    const int32_t v = std::clamp(8 * s + 5 * (31 - a), 12, 620);
    const int32_t value = (v / 4) * v * (v / 8 + 100) / 8;
    return value / 10000 * 10000;
}

// Maps a value to the left edge of its handle. 16 pixels of the width are kept free for the
// handles: 16 of 32 on a width of 144 gives 16 * 128 / 32 = 64. A maximum of 0 gives 0 instead of
// a division by zero.
int32_t Bereichsregler_Position(int32_t v, int32_t width, int32_t maximum) {
    return maximum > 0 ? v * (width - 16) / maximum : 0;
}

void Bereichsregler_Zeichnen(RastPort* rp, int32_t x, int32_t y, int32_t width, uint8_t low, uint8_t high,
                             int32_t slider) {
    if (!rp) return;
    const int32_t maximum = kMaximum[slider ? 1 : 0];
    Bar(rp, x, y, width, 20, kFeld);
    rahmen(rp, x, y, width, 20, kKante);
    for (int32_t t = 0; t < width; t += 4) Bar(rp, x + t, y + 16, 1, 3, kKante);
    const int32_t a = Bereichsregler_Position(low, width, maximum),
                  b = Bereichsregler_Position(high, width, maximum);
    // The filled part starts behind the low handle, which is 8 wide; with a smaller distance the
    // handles touch and no width would be left.
    if (b - a > 8) Bar(rp, x + a + 8, y + 6, b - a - 8, 8, kVoll);
    for (const int32_t h : {a, b}) {
        Bar(rp, x + h, y, 8, 20, kText);
        Bar(rp, x + h + 2, y + 2, 4, 16, kLicht);
    }
}

void Bereichsregler_Setzen(int32_t x, int32_t width, uint8_t* low, uint8_t* high, int32_t slider) {
    const int32_t maximum = kMaximum[slider ? 1 : 0];
    // A pointer beyond the track's ends counts as its ends.
    const int32_t c = std::clamp((Get_Mouse_X() - x) * maximum / std::max(width - 16, 1), 0, maximum);
    // The middle of the range decides which end follows the pointer: with 4 and 14 the middle is
    // 9, so 12 moves the high end and 7 the low one. The high end stops one short of the maximum.
    if (c > (*low + *high) / 2 && c != 0)
        *high = uint8_t(std::min(c, maximum - 1));
    else
        *low = uint8_t(c);
    // The two ends must differ. Equal values move the low end down, so 5 and 5 become 4 and 5; at
    // 0 there is no room below, so the high end becomes 1.
    if (*low == *high) {
        if (*low == 0)
            ++*high;
        else
            --*low;
    }
}

// Returns 1 after handling a held button over the track and -1 otherwise. It does not wait for the
// release, so calling it repeatedly lets the handle follow the pointer while the button is down.
int32_t Bereichsregler_Pruefen(void (*callback)(), int32_t x, int32_t y, int32_t width, uint8_t* low,
                               uint8_t* high, int32_t slider) {
    if (!Mouse_In_Rect(x, y, width, 20) || !(Get_Buttons() & 3)) return -1;
    Suchen_Arbeitsbytes[0] = *low, Suchen_Arbeitsbytes[1] = *high;
    Bereichsregler_Setzen(x, width, low, high, slider);
    // Drawn on the screen and on Background2RP so that both show the same range; a missing one is
    // skipped by the drawing routine.
    for (RastPort* rp : {ScreenRP, Background2RP})
        Bereichsregler_Zeichnen(rp, x, y, width, *low, *high, slider);
    // Called last, when low and high already hold the new values that the callback prints.
    if (callback) callback();
    return 1;
}

// Matches the callback type of Bereichsregler_Pruefen and therefore reads the profile from
// Suchen_Profil; the slider's bytes have to belong to that same profile. The estimate is reprinted
// too, since it depends on the range.
void Alter_Bereich_Zeigen() {
    if (!Suchen_Profil) return;
    char s[40];
    bereich_text(s, sizeof s, 0, Suchen_Profil);
    feld_zeigen(s, 322, 160, 70, 14);
    Spielerwert_Zeigen();
}

void Staerke_Bereich_Zeigen() {
    if (!Suchen_Profil) return;
    char s[40];
    bereich_text(s, sizeof s, 1, Suchen_Profil);
    feld_zeigen(s, 322, 208, 70, 14);
    Spielerwert_Zeigen();
}

void Spielerwert_Zeigen() {
    if (!ScreenRP || !Suchen_Profil) return;
    char line[80], money[32];
    std::snprintf(line, sizeof line, "Spielerwert:@TR0214%s", wert_text(money, Suchen_Profil));
    Bar(ScreenRP, 322, 370, 218, 12, kPanel);
    Print_Layout_Screen(line, 324, 370, 216, 12, Helv09, kText);
}

// The positions of this and the next two click checks are those of Get_Tabelle_Suchen_Profil plus
// 100 and 60: 222, 190 on the page is 322, 250 here. If a row moves on one side, the other has to
// follow.
int32_t Spielertyp_Waehlen() {
    return waehlen(0, 3, 322, 250, 72, 30, 74, nullptr);
}
int32_t Raum_Waehlen(const uint8_t* flags) {
    return waehlen(1, 4, 446, 302, 18, 18, 24, flags);
}
int32_t Preis_Waehlen(const uint8_t* flags) {
    return waehlen(2, 3, 396, 350, 44, 16, 46, flags);
}

void Spielertyp_Zeigen(RastPort* rp, int32_t x, int32_t y, const uint8_t* flags) {
    for (int32_t i = 0; i < 3; ++i) {
        symbol(rp, 0, i, flags[i] ? 1 : 0, x + 74 * i, y);
        // Only a set field gets its name, in a light colour on the dark fill; a clear field stays
        // without text.
        if (flags[i]) centred(rp, kSkills[i], x + 74 * i + 36, y + 10, 0xFFFF);
    }
}

void Raum_Zeigen(RastPort* rp, int32_t x, int32_t y, const uint8_t* flags) {
    for (int32_t i = 0; i < 4; ++i) symbol(rp, 1, i, flags[i] ? 1 : 0, x + 24 * i, y);
}

void Preis_Zeigen(RastPort* rp, int32_t x, int32_t y, const uint8_t* flags) {
    for (int32_t i = 0; i < 3; ++i) symbol(rp, 2, i, flags[i] ? 1 : 0, x + 46 * i, y);
}

void Suchen_Beschriftung(RastPort* rp) {
    if (!rp) return;
    Set_Font(rp, Helv09, 16, 1);
    static const struct {
        const char* line;
        int32_t y;
    } lines[] = {{"@TZ0109Mannschaft@TZ0331Anforderungen", 4},
                 {"@TZ0022Tor@TZ0066Abwehr@TZ0110Mitte@TZ0152Sturm@TZ0196}", 20},
                 {"@TZ0331Spielerart", 20},
                 {"@TZ0331Alter", 82},
                 {"@TZ0331St\x84rke", 130},
                 {"@TZ0331Spielertyp", 178},
                 {"@TZ0331Raum", 226},
                 {"@TZ0331Preisvorstellung", 274}};
    for (const auto& l : lines) Print_Layout(rp, l.line, 0, l.y, kText, nullptr);
}

void Draw_Suchen_Chart(RastPort* rp) {
    if (!rp) return;
    // The picture is filled only in the call that opens it. If that fails, the chart is left out
    // and the next call tries again.
    if (!Suche_Ergebnis_Bild && (Suche_Ergebnis_Bild = Open_Lock_RP(218, 290, Screen_Depth))) {
        RastPort* c = Suche_Ergebnis_Bild;
        Bar(c, 0, 0, 218, 290, kPanel);
        if (!balance) balance = Load_Gfx(18);
        if (!mark) mark = Load_Gfx(19);
        Balken_Laden(0);
        char label[16];
        // Five columns: 0 to 3 are the positions, 4 is the whole squad.
        const Kader_Analyse_Zeile* w = Kader_Analyse_Werte;
        for (int32_t i = 0; i < 3; ++i) {
            int32_t v[5];
            for (int32_t j = 0; j < 5; ++j) v[j] = i == 0 ? w[j].anzahl : i == 1 ? w[j].alter : w[j].staerke;
            // The scale comes from the four positions alone; v + 4 leaves the squad's column out.
            const int32_t lo = *std::min_element(v, v + 4), hi = *std::max_element(v, v + 4);
            // With four equal values the range would be 0, so 1 is used and their bars get height
            // 0. With 80 as the lowest and 110 as the highest, a 95 gives 15 * 30 / 30 = 15
            // pixels.
            const int32_t range = hi > lo ? hi - lo : 1;
            for (int32_t j = 0; j < 5; ++j) {
                // The squad's column may lie outside the positions' range: its bar is kept in the chart.
                const int32_t h = std::clamp((v[j] - lo) * 30 / range, 0, 30);
                // The picture is placed at y 18 of the page, hence the - 18 on heights that are
                // given as page positions.
                Balken_Zeichnen(c, 44 * j + 1, 48 * i + 62 - 18, h, j == 4 ? 2 : 0);
                // The figures are in tenths. Counts drop the fraction; ages add 160 tenths for the
                // 16 years missing in the stored value, so 95 is printed as 25.5.
                if (i == 0)
                    std::snprintf(label, sizeof label, "%d", int(v[j] / 10));
                else
                    std::snprintf(label, sizeof label, "%d.%d", int((v[j] + (i == 1 ? 160 : 0)) / 10),
                                  int((v[j] + (i == 1 ? 160 : 0)) % 10));
                centred(c, label, 44 * j + 21, 48 * i + 64 - 18);
            }
        }
        Balken_Freigeben();
        for (int32_t j = 0; j < 5; ++j) {
            for (int32_t k = 0; k < 3; ++k) {
                // Skills from 0 to 99 are scaled to 42 pixels, so 50 gives 21. The bar grows
                // upwards from its base line, as the height is taken off its y.
                const int32_t h = std::clamp(w[j].skill[k], 0, 99) * 42 / 99;
                Bar(c, 44 * j + 10 * k + 7, 216 - 18 - h, 8, h, k == 0 ? 0xF800 : k == 1 ? 0x07E0 : 0x001F);
            }
            for (int32_t t = 0; t < 2; ++t) {
                // The squad's column uses the second half of the ten symbols: type 4 is symbol 4
                // for a position and 9 for the squad.
                const int32_t n = std::clamp(w[j].typ[t], 0, 4) + (j == 4 ? 5 : 0);
                if (balance) Blit_Transp(balance, 18 * n, 0, 18, 18, c, 44 * j + 12, 232 + 20 * t - 18, 0);
            }
            // The value 0 still draws one mark and 2 draws three; without the picture the loop
            // doesn't start.
            for (int32_t k = 0; k <= std::clamp(w[j].wert, 0, 2) && mark; ++k)
                Blit_Transp(mark, 0, 0, 12, 36, c, 44 * j + 13 * k + 1, 272 - 18, 0);
        }
    }
    if (Suche_Ergebnis_Bild) Blit(Suche_Ergebnis_Bild, 0, 0, 218, 290, rp, 0, 18);
}

// Releases the pictures that are kept between builds, the chart included. Whatever is null
// afterwards is made or loaded again at its next use.
void Free_Suchen_Pics() {
    for (RastPort** p : {&Suche_Ergebnis_Bild, &balance, &mark, &strips[0], &strips[1], &strips[2]})
        if (*p) *p = Free_RP(*p);
}

void Get_Tabelle_Suchen(RastPort* rp, RastPort*) {
    Trace_Name("Get_Tabelle_Suchen");
    if (!rp) return;
    Bar(rp, 0, 0, 440, 340, kPanel);
    rahmen(rp, 0, 0, 440, 340, kKante);
    Bar(rp, 0, 16, 218, 2, kKante);
    Bar(rp, 222, 16, 218, 2, kKante);
    // The chart's picture covers these lines; they stay visible only when it could not be opened.
    for (int32_t j = 0; j < 5; ++j)
        for (int32_t r = 0; r < 6; ++r) Bar(rp, 44 * j, 18 + 46 * r + 44, 42, 1, kFeld);
    Bar(rp, 0, 316, 440, 2, kKante);
    // The chart's picture covers the column headings' row: the headings go over it.
    Draw_Suchen_Chart(rp);
    Suchen_Beschriftung(rp);
    Draw_Pulldown_At(rp, Suchen_Positionen, 4, kX, kY);
}

void Get_Tabelle_Suchen_Profil(RastPort* rp, RastPort* background, uint8_t* p) {
    Get_Tabelle_Suchen(rp, background);
    // Set before the check, so that a null profile also replaces the previous one; the reprint
    // functions then do nothing.
    Suchen_Profil = p;
    if (!rp || !p) return;
    char s[80], money[32];
    Bereichsregler_Zeichnen(rp, 296, 100, 144, p[SP::Alter], p[SP::Alter + 1], 0);
    Bereichsregler_Zeichnen(rp, 296, 148, 144, p[SP::Staerke], p[SP::Staerke + 1], 1);
    bereich_text(s, sizeof s, 0, p);
    text(rp, s, 222, 102);
    bereich_text(s, sizeof s, 1, p);
    text(rp, s, 222, 150);
    // The profile stores its toggles as consecutive bytes, one per field: three from Skills, four
    // from Typ and three from Preis.
    Spielertyp_Zeigen(rp, 222, 190, p + SP::Skills);
    Raum_Zeigen(rp, 346, 242, p + SP::Typ);
    text(rp, "Links,Rechts,Def,Off", 224, 246);
    Preis_Zeigen(rp, 296, 290, p + SP::Preis);
    text(rp, "Min Med Max", 224, 293);
    std::snprintf(s, sizeof s, "@TL0224Spielerwert:@TR0436%s", wert_text(money, p));
    Set_Font(rp, Helv09, 16, 1);
    Print_Layout(rp, s, 0, 312, kText, nullptr);
}

namespace {

// The dialog relies on this order: 0 and 1 are toggles that keep it open, 2 and 3 end it.
Button scout_buttons[4] = {{"Im Inland", 346, 272, 1, 1, 0},
                           {"Im Ausland", 444, 272, 1, 0, 0},
                           {"Abbruch", 346, 342, 1, 0, 0},
                           {"Suchen", 444, 342, 1, 0, 0}};

// Gives a reference into the manager's record, so each change of the duration is stored at once,
// even before anything is booked.
uint8_t& scout_weeks() {
    return Manager_Daten[Aktueller_Manager < 5 ? Aktueller_Manager : 0][MJ::Talent_Perioden];
}

}  // namespace

// Three weeks abroad cost 3 * 75000 + 450000 = 675000; the surcharge is added once, not per week.
int32_t Talentsucher_Kosten(int32_t weeks, int32_t abroad) {
    return weeks * 75000 + (abroad ? 450000 : 0);
}

bool Talentsucher_Buchen(int32_t m, int32_t weeks, int32_t home, int32_t abroad) {
    if (m < 0 || m > 3) return false;
    uint8_t* record = Manager_Daten[m];
    char question[200], money[32];
    std::snprintf(question, sizeof question,
                  "Wollen Sie einen Talentsucher nach Ihrem Wunschspieler suchen lassen? Gehalt und Spesen "
                  "belaufen sich bei %s.",
                  Format_Money(money, Talentsucher_Kosten(weeks, abroad), 0x180, ""));
    // The account is charged only after the answer 1, because the second test isn't reached
    // otherwise. If either step fails, the weeks the dialog has already stored are set back to 0.
    if (Manager_Dialog(m, question, 0x0101) != 1 ||
        !Konto_Buchen(uint8_t(m), Talentsucher_Kosten(weeks, abroad), false)) {
        record[MJ::Talent_Perioden] = 0;
        return false;
    }
    record[MJ::Talent_Perioden] = uint8_t(weeks);
    // Clears the upper two bits of the first byte of profile 4 and keeps the lower six.
    if (uint8_t* scout = Suchprofil(m, 4)) scout[0] &= 0x3F;
    // Bit 0 stands for the home country and bit 1 for abroad, so both together give 3.
    record[MJ::Talent_Optionen] = uint8_t(2 * (abroad ? 1 : 0) + (home ? 1 : 0));
    uint8_t mask = 0;
    for (int32_t i = 0; i < 4; ++i)
        if (Suchen_Positionen[i].selected) mask |= uint8_t(1 << i);
    // The wanted positions come from the toggles of the search page, one bit each: "Tor" and
    // "Angriff" give 1 + 8 = 9. With none chosen all four are wanted.
    record[MJ::Talent_Wunsch] = mask ? mask : 0x0F;
    return true;
}

// Paints the whole panel anew, including the weeks read from the record, so it serves both for
// opening the dialog and for showing a change.
void Talentsucher_Zeigen(RastPort* rp) {
    if (!rp) return;
    Bar(rp, 322, 252, 218, 132, kPanel);
    rahmen(rp, 322, 252, 218, 132, kKante);
    Draw_Pulldown(rp, scout_buttons, 4);
    text(rp, "Suchdauer", 346, 310);
    Bar(rp, 406, 306, 82, 20, kFeld);
    rahmen(rp, 406, 306, 82, 20, kKante);
    char s[16];
    std::snprintf(s, sizeof s, "%d W.", int(scout_weeks()));
    centred(rp, "<", 412, 310), centred(rp, ">", 482, 310), centred(rp, s, 447, 310);
}

void Suchdauer_Gewaehlt() {
    uint8_t& weeks = scout_weeks();
    // 447 is the middle of the field: a click left of it takes a week off, any other adds one. The
    // sum is formed as an int, so 1 - 1 is caught by the limit before it is stored in the byte.
    weeks = uint8_t(std::clamp(weeks + (Get_Mouse_X() < 447 ? -1 : 1), 1, 19));
    Talentsucher_Zeigen(ScreenRP);
}

void Talentsucher_Dialog() {
    const int32_t m = Aktueller_Manager;
    if (m > 3) return;
    scout_weeks() = 1;
    scout_buttons[0].selected = 1, scout_buttons[1].selected = 0;
    if (!ScreenRP) return;
    // Keeps the screen under the panel. Without this picture the dialog still works, but the panel
    // is not wiped at the end.
    RastPort* under = Open_Lock_RP(218, 132, Screen_Depth);
    if (under) Blit(ScreenRP, 322, 252, 218, 132, under, 0, 0);
    Talentsucher_Zeigen(ScreenRP);
    // The click that opened the dialog may still be held and would otherwise count as a choice in
    // it.
    Wait_Release();
    // The loop also ends, without booking, as soon as Fast_Forward_Count is no longer 0.
    while (Fast_Forward_Count == 0) {
        Poll_Input();
        if (Mouse_In_Rect(406, 306, 82, 20) && (Get_Buttons() & 1)) {
            Suchdauer_Gewaehlt();
            Wait_Release();
            continue;
        }
        const int32_t b = Pulldown_Select(ScreenRP, scout_buttons, 4, 0, 0);
        if (b < 0) {
            Sleep_Ms(1);
            continue;
        }
        Wait_Release();
        // Home and abroad are switched independently, so both or neither may be on. The panel is
        // redrawn to show the new state.
        if (b <= 1) {
            scout_buttons[b].selected ^= 1;
            Talentsucher_Zeigen(ScreenRP);
            continue;
        }
        if (b == 2)
            scout_weeks() = 0;
        else
            Talentsucher_Buchen(m, scout_weeks(), scout_buttons[0].selected, scout_buttons[1].selected);
        break;
    }
    if (under) {
        Blit(under, 0, 0, 218, 132, ScreenRP, 322, 252);
        Free_RP(under);
    }
}
