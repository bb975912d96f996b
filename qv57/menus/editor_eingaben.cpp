// The data editor's input pop-ups over the current screen.
#include "menus/editor_eingaben.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/editor_daten.h"
#include "league/spieldaten.h"
#include "league/text_eingabe.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

// Fixed 5-6-5 colours; kDunkel has the same value as Editor_Textfarbe in editor.h.
constexpr int32_t kWeiss = 0xFFFF, kGelb = 0xFFE0, kDunkel = 0x0821;
constexpr int32_t kFeld_W = 155, kFeld_H = 16;
// Upper bound for the club indexes checked before Basisbyte, Basiswert, Ort_X and Ort_Y are
// touched.
constexpr int32_t kVereine = 168;

int32_t farbe(int n) { return int32_t(Colour_Table[n] & 0xFFFF); }

// What a pop-up covers on a picture, put back when it goes.
class Gerettet {
public:
    // If the source is null or Open_Lock_RP fails, m_copy stays null and the destructor restores
    // nothing. The pop-up still works, but its pixels stay behind.
    Gerettet(RastPort* from, int32_t x, int32_t y, int32_t w, int32_t h) : m_from(from), m_x(x), m_y(y), m_w(w), m_h(h) {
        if (m_from && (m_copy = Open_Lock_RP(w, h, Screen_Depth))) Blit(m_from, x, y, w, h, m_copy, 0, 0);
    }
    ~Gerettet() {
        if (!m_copy) return;
        Blit(m_copy, 0, 0, m_w, m_h, m_from, m_x, m_y);
        Free_RP(m_copy);
    }
    // A copied object would blit back and free the same m_copy a second time.
    Gerettet(const Gerettet&) = delete;
    Gerettet& operator=(const Gerettet&) = delete;

private:
    RastPort* m_from;
    RastPort* m_copy = nullptr;
    int32_t m_x, m_y, m_w, m_h;
};

// A picture of gfx.bin, freed when the pop-up goes.
struct Bild {
    // Null when Load_Gfx delivers nothing, so users test it and fall back to a plain bar or skip
    // the picture.
    RastPort* rp;
    explicit Bild(int32_t n) : rp(Load_Gfx(n)) {}
    ~Bild() {
        if (rp) Free_RP(rp);
    }
    Bild(const Bild&) = delete;
    Bild& operator=(const Bild&) = delete;
};

void schrift(RastPort* rp, Font* font, const char* text, int32_t x, int32_t y, int32_t colour) {
    if (!rp || !font || !text) return;
    Set_Font(rp, font, 17, 1);
    Print_Text(rp, text, x, y, colour);
}

// Spins only while the state is exactly 1, so that one left press is not taken for two clicks. Any
// other state, a held right button included, ends the wait at once.
void loslassen_links() {
    while (Get_Buttons() == 1) {
    }
}

// Waits until no button is held, then polls until one is pressed, calling `zeigen` with the
// pointer between; the buttons pressed.
template <typename F>
int32_t bis_klick(F zeigen) {
    // Without this, a left press still held on entry would end the poll loop before `zeigen` ran
    // once.
    loslassen_links();
    int32_t b;
    while ((b = Get_Buttons()) == 0) zeigen(Get_Mouse_X(), Get_Mouse_Y());
    return b;
}

// The index i (0..n-1) with `v` strictly between start + step i and start + step (i + 1).
int32_t zwischen(int32_t v, int32_t start, int32_t step, int32_t n) {
    // The borders between cells belong to no cell: with start 10 and step 20, v = 30 gives -1 and
    // v = 31 gives 1.
    for (int32_t i = 0; i < n; ++i)
        if (v > start + step * i && v < start + step * (i + 1)) return i;
    return -1;
}

// All four edges count as inside, so the area is w + 1 by h + 1 pixels, matching outlines drawn
// from x, y to x + w, y + h.
bool im(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
    return x <= px && px <= x + w && y <= py && py <= y + h;
}

// Returns a reference so that the push_back calls below change the shared list itself.
std::vector<int32_t>& gemerkt(bool wappen) { return wappen ? Editor_Wappen_Geaendert : Editor_Portraets_Geaendert; }

}  // namespace

// Edits `text` in place. The buffer must hold at least 20 bytes, because byte 19 is written here
// and all 20 may be copied back.
void Editor_Namensfeld(int32_t x, int32_t y, char* text) {
    if (!text || !ScreenRP) return;
    char kept[20];
    // strncpy fills the rest with zeros, so all 20 bytes of `kept` are defined when they are
    // copied back.
    std::strncpy(kept, text, 19);
    kept[19] = 0;
    // One more pixel each way than the bar, because the outline's far corner lies at x + kFeld_W,
    // y + kFeld_H.
    Gerettet screen(ScreenRP, x, y, kFeld_W + 1, kFeld_H + 1);
    Gerettet back(Background2RP, x, y, kFeld_W + 1, kFeld_H + 1);
    Bar(ScreenRP, x, y, kFeld_W, kFeld_H, farbe(26));
    Draw_Rect(ScreenRP, x, y, x + kFeld_W, y + kFeld_H, kWeiss);
    text[19] = 0;
    Text_Eingabe(text, 19, x + 1, y + 2, kFeld_W, 13, kWeiss, kGelb);
    // An emptied field counts as no change: the old name, cut to 19 characters, returns.
    if (!text[0]) std::memcpy(text, kept, sizeof kept);
}

// The choice follows the pointer and a press of any button ends it. The result is the last nation
// touched, even if the pointer has since left the flags, or -1 if none was.
int32_t Editor_Nation_Waehlen(int32_t x, int32_t y) {
    if (!ScreenRP) return -1;
    Gerettet screen(ScreenRP, x, y, 300, 200);
    Bar(ScreenRP, x, y, 210, 173, kWeiss);
    Bar(ScreenRP, x, y, 210, 72, 0x100F);
    Bar(ScreenRP, x + 5, y + 140, 200, 30, farbe(26));
    Draw_Rect(ScreenRP, x, y, x + 210, y + 173, farbe(26));
    // Eight flags a row: nation 10 is column 2 of row 1, drawn at x + 60, y + 26. All 64 are
    // drawn, but the poll below accepts only 0-61.
    for (int32_t n = 0; n < 64; ++n) Draw_Flagge_Klein(ScreenRP, n, x + 10 + 25 * (n % 8), y + 10 + 16 * (n / 8));
    RastPort* strip = Open_Lock_RP(200, 14, Screen_Depth);
    int32_t last = -1, shown = -1;
    bis_klick([&](int32_t px, int32_t py) {
        // Taking 10 off the pointer removes the grid's margin: at x + 65, y + 30 the column is 2
        // and the row 1, hence nation 10.
        const int32_t r = zwischen(py - 10, y, 16, 8), c = zwischen(px - 10, x, 25, 8);
        if (r < 0 || c < 0 || 8 * r + c > 61) return;
        last = 8 * r + c;
        // `last` is already set here, so choosing works even without a strip; only the name line
        // is lost. An unchanged nation is not drawn again.
        if (last == shown || !strip) return;
        shown = last;
        Bar(strip, 0, 0, 200, 14, farbe(26));
        if (Helv09) {
            Set_Font(strip, Helv09, 17, 1);
            // The nation names follow one another in the team name texts from number 357.
            Print_Centered_At(strip, Team_Name_Text(357 + last), 100, 1, kWeiss);
        }
        Blit(strip, 0, 0, 200, 14, ScreenRP, x + 5, y + 150);
    });
    if (strip) Free_RP(strip);
    loslassen_links();
    return last;
}

// A mark 0-7 replaces the whole byte, going into bits 5-7 and clearing bits 0-4; a mark of -1
// keeps the old byte. Each choice of 2 then sets its bit: mark 5 with choices 2, 1, 0, 2 gives 160
// + 8 + 1 = 169.
uint8_t Editor_Staerke_Byte(uint8_t byte, int32_t mark, const int32_t choices[4]) {
    if (mark >= 0 && mark <= 7) byte = uint8_t(mark << 5);
    static const uint8_t bits[4] = {8, 4, 2, 1};
    for (int i = 0; i < 4; ++i)
        if (choices[i] == 2) byte |= bits[i];
    return byte;
}

// Boxes are chosen by moving the pointer over them; a button only closes the pop-up and is
// returned, so the caller can tell left from right. The byte is written back whichever button it
// was.
int32_t Editor_Staerke_Setzen(int32_t x, int32_t y, uint8_t* byte) {
    if (!ScreenRP || !byte) return Get_Buttons();
    Gerettet screen(ScreenRP, x, y, 300, 200);
    RastPort* panel = Open_Lock_RP(212, 72, Screen_Depth);
    if (panel) {
        Bar(panel, 0, 0, 212, 72, farbe(25));
        if (Helv09) {
            Set_Font(panel, Helv09, 17, 1);
            // \x84 is the a-umlaut of the DOS code page. The escape ends only because the next
            // letter is no hex digit; a digit or a-f there would be read into it.
            static const char* const lines[][2] = {
                {"@TR0100Allgemeine St\x84rke:", "@TZ01500    1     2     3     4     5     6     7"},
                {"@TR0100Tor und Abwehr:", "@TZ01500    1"},
                {"@TR0100Mittelfeld:", "@TZ01500    1"},
                {"@TR0100Sturm:", "@TZ01500    1"}};
            for (int i = 0; i < 4; ++i) {
                Print_Layout(panel, lines[i][0], 0, 11 * i, kDunkel, nullptr);
                Print_Layout(panel, lines[i][1], 0, 11 * i, kDunkel, nullptr);
            }
            Print_Layout(panel, "@TZ0100Kondition                    Technik", 0, 49, kDunkel, nullptr);
        }
        // Cross-faded over what it covers, then shown whole.
        RastPort* under = Open_Lock_RP(212, 72, Screen_Depth);
        RastPort* mix = Open_Lock_RP(212, 72, Screen_Depth);
        if (under && mix) {
            Blit(ScreenRP, x, y, 212, 72, under, 0, 0);
            // Three in-between pictures, at levels 4, 8 and 12, one per vertical blank; the plain
            // blit of the panel below is the last step.
            for (int32_t level = 4; level < 16; level += 4) {
                Blende(under, panel, mix, 0, 0, 0, level);
                Blit(mix, 0, 0, 200, 63, ScreenRP, x, y);
                Wait_Vbl(1);
            }
        }
        // Either picture may have failed to open while the other did not, so each is tested alone.
        for (RastPort* rp : {under, mix})
            if (rp) Free_RP(rp);
        Blit(panel, 0, 0, 200, 63, ScreenRP, x, y);
    }
    // Nothing is marked at first, whatever the byte holds. In `choices` 0 means untouched, 1 the
    // left box and 2 the right one.
    int32_t mark = -1;
    int32_t choices[4] = {};
    struct Kasten {
        int32_t x, y, w, h;
    };
    auto mark_box = [&](int k) { return Kasten{x + 106 + 11 * k, y + 3, 7, 9}; };
    // Rows 0-2 stand under the mark row at the 11-pixel pitch of the text lines; row 3 holds the
    // two wide boxes around Kondition (left) and Technik (right).
    auto switch_box = [&](int s, int side) -> Kasten {
        if (s < 3) return {x + (side ? 147 : 136), y + 14 + 11 * s, 7, 9};
        return side ? Kasten{x + 112, y + 47, 50, 9} : Kasten{x + 36, y + 47, 50, 9};
    };
    auto box = [&](const Kasten& k, bool set) {
        Bar(ScreenRP, k.x, k.y, k.w, k.h, set ? kGelb : farbe(25));
        Draw_Rect(ScreenRP, k.x, k.y, k.x + k.w, k.y + k.h, kDunkel);
    };
    auto draw = [&] {
        for (int k = 0; k < 8; ++k) box(mark_box(k), mark == k);
        for (int s = 0; s < 4; ++s)
            for (int side = 0; side < 2; ++side) box(switch_box(s, side), choices[s] == side + 1);
    };
    draw();
    loslassen_links();
    int32_t state;
    while ((state = Get_Buttons()) == 0) {
        const int32_t px = Get_Mouse_X(), py = Get_Mouse_Y();
        bool changed = false;
        for (int k = 0; k < 8; ++k) {
            const Kasten b = mark_box(k);
            if (im(px, py, b.x, b.y, b.w, b.h) && mark != k) mark = k, changed = true;
        }
        for (int s = 0; s < 4; ++s)
            for (int side = 0; side < 2; ++side) {
                const Kasten b = switch_box(s, side);
                if (im(px, py, b.x, b.y, b.w, b.h) && choices[s] != side + 1) choices[s] = side + 1, changed = true;
            }
        // Redrawing only after a change keeps the boxes from being repainted on every poll.
        if (changed) draw();
    }
    *byte = Editor_Staerke_Byte(*byte, mark, choices);
    if (panel) Free_RP(panel);
    loslassen_links();
    return state;
}

// Stores a colour 0-15 in one half of the byte and leaves the other half alone. With byte 0x52 and
// colour 9, half 1 gives 0x59 and any other value 0x92. If no swatch is touched, colour 0 is
// stored.
int32_t Editor_Farbe_Waehlen(int32_t x, int32_t y, uint8_t* byte, int32_t half) {
    if (!ScreenRP || !byte) return Get_Buttons();
    Gerettet screen(ScreenRP, x, y, 300, 200);
    Bar(ScreenRP, x, y, 100, 100, kWeiss);
    Draw_Rect(ScreenRP, x, y, x + 100, y + 100, kDunkel);
    for (int n = 0; n < 16; ++n) Bar(ScreenRP, x + 10 + 20 * (n % 4), y + 10 + 20 * (n / 4), 15, 15, farbe(n));
    int32_t colour = 0;
    const int32_t state = bis_klick([&](int32_t px, int32_t py) {
        // Cells are 20 wide but swatches 15, so the gap to the right of and below a swatch still
        // counts as that swatch. The pointer at x + 47, y + 33 gives row 1, column 1, colour 5.
        const int32_t row = zwischen(py, y + 10, 20, 4), column = zwischen(px, x + 10, 20, 4);
        if (row >= 0 && column >= 0) colour = 4 * row + column;
    });
    if (half == 1)
        *byte = uint8_t((*byte & 0xF0) | colour);
    else
        *byte = uint8_t((*byte & 0x0F) | colour << 4);
    loslassen_links();
    return state;
}

// 75999 passes unchanged; 76000 and above become 0.
uint32_t Editor_Kapazitaet_Anzeige(uint32_t capacity) {
    return capacity >= 76000 ? 0 : capacity;
}

// Hovering picks the stadium picture, a left click opens the capacity or name field, and the right
// button closes. Changes take effect at once and there is no way to cancel. `name` needs the 20
// bytes Editor_Namensfeld asks for.
void Editor_Stadion_Eingabe(char* name, int32_t club) {
    if (!name || !ScreenRP || !Editor_Daten || club < 0 || club >= kVereine) return;
    Gerettet screen(ScreenRP, 172, 76, 295, 328);
    Bild panel(452);
    Bild kinds[4] = {Bild(448), Bild(449), Bild(450), Bild(451)};
    // References into the working copy: the corrections below are stored even if the user edits
    // nothing.
    uint8_t& kind = Editor_Daten->Basisbyte[club];
    uint32_t& capacity = Editor_Daten->Basiswert[club];
    if (kind > 3) kind = 0;
    capacity = Editor_Kapazitaet_Anzeige(capacity);
    // Repaints only the left 150 columns, up to x = 322, so the old texts vanish while the
    // pictures from x = 324 on stay untouched.
    auto texts = [&] {
        if (panel.rp) Blit(panel.rp, 0, 0, 150, 328, ScreenRP, 172, 76);
        else Bar(ScreenRP, 172, 76, 150, 328, farbe(25));
        schrift(ScreenRP, Helv11, "Vereinsstadion", 186, 89, kDunkel);
        char number[16];
        std::snprintf(number, sizeof number, "%u", unsigned(capacity));
        schrift(ScreenRP, Helv09, number, 188, 117, kDunkel);
        schrift(ScreenRP, Helv09, name, 188, 170, kDunkel);
    };
    // Only the chosen kind is copied plainly; the other three go through Blit_Col, which sets them
    // apart from it.
    auto pictures = [&] {
        for (int k = 0; k < 4; ++k) {
            if (!kinds[k].rp) continue;
            if (k == kind)
                Blit(kinds[k].rp, 0, 0, 128, 72, ScreenRP, 324, 90 + 76 * k);
            else
                Blit_Col(kinds[k].rp, 0, 0, 128, 72, ScreenRP, 324, 90 + 76 * k, 2, 50, 50, 50, 0);
        }
    };
    if (panel.rp) Blit(panel.rp, 0, 0, 295, 328, ScreenRP, 172, 76);
    texts();
    pictures();
    loslassen_links();
    for (;;) {
        const int32_t b = Get_Buttons(), px = Get_Mouse_X(), py = Get_Mouse_Y();
        // The areas are 76 apart and 72 high, so the pointer is never in two of them: picture 2
        // takes y 242-314, picture 3 starts at 318.
        for (int k = 0; k < 4; ++k)
            if (k != kind && im(px, py, 324, 90 + 76 * k, 128, 72)) {
                kind = uint8_t(k);
                pictures();
            }
        if (b == 2) break;
        if (b != 1) continue;
        if (im(px, py, 186, 115, 140, 15)) {
            char text[20];
            std::snprintf(text, sizeof text, "%u", unsigned(capacity));
            loslassen_links();
            Editor_Namensfeld(186, 115, text);
            // Text without a leading number gives 0. An emptied field keeps the old capacity,
            // since Editor_Namensfeld puts the old digits back.
            capacity = uint32_t(std::strtoul(text, nullptr, 10));
            texts();
        } else if (im(px, py, 186, 168, 140, 15)) {
            loslassen_links();
            Editor_Namensfeld(186, 168, name);
            texts();
        }
        loslassen_links();
    }
    // The closing right press must be over before returning, or the caller could read it as its
    // own.
    while (Get_Buttons() != 0) {
    }
}

// `text` must hold at least 20 bytes. Unlike in Editor_Namensfeld, an emptied text stays empty.
void Editor_Suchtext_Eingabe(char* text) {
    if (!text || !ScreenRP) return;
    Bild window(453);
    // The picture's own size decides how much is saved and restored; 200 x 64 stands in when it
    // did not load.
    const int32_t w = window.rp ? window.rp->bitmap->width : 200, h = window.rp ? window.rp->bitmap->height : 64;
    Gerettet screen(ScreenRP, 220, 203, w, h);
    Gerettet back(Background2RP, 220, 203, w, h);
    if (window.rp)
        Blit(window.rp, 0, 0, w, h, ScreenRP, 220, 203);
    else
        Bar(ScreenRP, 220, 203, w, h, farbe(25));
    schrift(ScreenRP, Helv09, "Suche Spielername", 255, 246, kWeiss);
    text[19] = 0;
    Text_Eingabe(text, 19, 245, 216, 155, 11, kWeiss, kGelb);
}

// A left click on the map moves the pin, one on the text field edits `region`, and the right
// button closes. The pin's place goes straight into the working copy as screen coordinates, not
// panel ones.
void Editor_Heimatregion_Waehlen(char* region, int32_t club) {
    if (!region || !ScreenRP || !Editor_Daten || club < 0 || club >= kVereine) return;
    constexpr int32_t kX = 136, kY = 76, kW = 368, kH = 328;
    Bild panel(455), pin(454), mask(456);
    Gerettet screen(ScreenRP, kX, kY, kW, kH);
    uint16_t& ox = Editor_Daten->Ort_X[club];
    uint16_t& oy = Editor_Daten->Ort_Y[club];
    // A zero or off-screen coordinate is replaced by 100 in the working copy itself, each axis on
    // its own.
    if (ox == 0 || ox >= 640) ox = 100;
    if (oy == 0 || oy >= 480) oy = 100;
    const int32_t pin_w = pin.rp ? pin.rp->bitmap->width : 0, pin_h = pin.rp ? pin.rp->bitmap->height : 0;
    auto draw = [&] {
        if (panel.rp)
            Blit(panel.rp, 0, 0, kW, kH, ScreenRP, kX, kY);
        else
            Bar(ScreenRP, kX, kY, kW, kH, farbe(25));
        schrift(ScreenRP, Helv11, "Heimatregion", kX + 25, kY + 14, kWeiss);
        schrift(ScreenRP, Helv11, "ausw\x84hlen", kX + 30, kY + 29, kWeiss);
        // Raised by its full height and shifted 6 pixels left, so the pin's foot stands at the
        // stored point.
        if (pin.rp) Blit_Transp(pin.rp, 0, 0, pin_w, pin_h, ScreenRP, ox - 6, oy - pin_h, 0);
        schrift(ScreenRP, Helv09, region, 150, 166, kWeiss);
    };
    draw();
    loslassen_links();
    for (;;) {
        const int32_t b = Get_Buttons(), px = Get_Mouse_X(), py = Get_Mouse_Y();
        if (b == 2) break;
        if (b != 1) continue;
        // The mask shares the panel's origin: a click at 300, 200 reads its pixel 164, 124. A
        // non-zero pixel takes the click before the text field is tested, and without a mask the
        // pin cannot be moved.
        const bool land = mask.rp && im(px, py, 196, 76, 308, 328) && Get_Pixel(mask.rp, px - kX, py - kY) != 0;
        if (land) {
            if (px != ox && py != oy) {
                ox = uint16_t(px), oy = uint16_t(py);
                // The full redraw puts the panel over the old pin before the new one is drawn.
                draw();
            }
        } else if (im(px, py, 150, 162, 120, 30)) {
            loslassen_links();
            Editor_Namensfeld(150, 162, region);
            draw();
        }
        loslassen_links();
    }
    while (Get_Buttons() != 0) {
    }
}

// The lists grow as they must: every replaced picture is undone when the changes are dropped.
void Editor_Wappen_Merken(int32_t club) {
    // No check for duplicates: a club whose crest is replaced twice is listed twice, in the order
    // of the calls.
    gemerkt(true).push_back(club);
}
void Editor_Portrait_Merken(int32_t player) {
    gemerkt(false).push_back(player);
}
