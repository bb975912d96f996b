// The tactics page: a picture panel of the orientation, the three four-way settings, the two
// card pairs, the four switch cards, the slider and the player bonus, each changed by a click
// on its picture; the highlights of the twelve hit areas and the rules of a click.
#include "management/taktik.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/spieldaten.h"
#include "match/kabine.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/calculator.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Working copy of the settings: Taktik_Laden fills it, Taktik_Klick changes it, and nothing
// reaches the manager's data before Taktik_Speichern. Get_Tabelle_Taktik loads it anew, so unsaved
// clicks are lost when the page is built again. The player bonus is not part of it and is stored
// directly.
int32_t Taktik_Kopie[Taktik_Anzahl];
// Places of lineup entries 1-10, scaled down to the small pitch of the panel; entry 0 is left out.
int32_t Taktik_Spieler[10][2];
// The area now highlighted on the screen, -1 for none. Taktik_Eingabe compares against it so that
// a highlight is drawn once and not on every call.
int32_t Taktik_Hervorgehoben = -1;
// Hit areas as x, y, width and height in screen coordinates. Taktik_Zeichnen sets them while it
// draws, because several move or change size with the settings, so a changed setting needs a
// redraw before the next hit test.
int32_t Taktik_Bereich[12][4];
// Figure picture per card, as an offset from 731: 0-3 for the switch cards, 4 and 5 for the card
// pairs.
int32_t Taktik_Figuren[8];

namespace {

// Size of the panel and its place on the screen; adding kX and kY turns a panel point into a
// screen point.
constexpr int32_t kW = 440, kH = 350, kX = 100, kY = 60;
// Slots of pictures 692-751.
RastPort* bild[60] = {};
// The clean screen the highlights are removed from (the table's target), and a copy of our
// own when a host shows the page straight on the screen.
RastPort* sauber = nullptr;
// Owned by this page and freed in Taktik_Bilder_Freigeben, while sauber only points to it or to
// the caller's target.
RastPort* eigene_kopie = nullptr;

// Indexes of the working copy (setting n at n - 1).
enum : int32_t { Ausrichtung = 0, B_Wert = 1, C_Wert = 2, A_Wert = 3, E_Wert = 4, Schalter1 = 5, Schalter2 = 6,
                 Regler = 7, Schalter4 = 8, Schalter3 = 9, D_Wert = 10 };
// The setting each area 0-10 changes.
constexpr int32_t kBereichWert[11] = {A_Wert, B_Wert, C_Wert, Ausrichtung, Schalter1, Schalter3, Schalter2,
                                      Schalter4, D_Wert, E_Wert, Regler};

// Indexes from 4 upwards fall back to manager 0, so the table accesses below stay within four
// managers.
int32_t manager() { return Aktueller_Manager < 4 ? Aktueller_Manager : 0; }

// Loads only the background 692 and the font 693 on demand. The other pictures stay null until
// Taktik_Bilder_Laden has run, and a null picture is simply not drawn.
RastPort* pic(int32_t n) {
    if (n < 692 || n > 751) return nullptr;
    RastPort*& slot = bild[n - 692];
    if (!slot && (n == 692 || n == 693)) {
        slot = Load_Gfx(n);
        if (slot && n == 693) Make_Transparent(slot);
    }
    return slot;
}
// A missing picture measures 0, which also makes its hit area empty, and Taktik_Eingabe skips
// empty areas.
int32_t breite(int32_t n) {
    RastPort* p = pic(n);
    return p && p->bitmap ? p->bitmap->width : 0;
}
int32_t hoehe(int32_t n) {
    RastPort* p = pic(n);
    return p && p->bitmap ? p->bitmap->height : 0;
}
void zeichnen(RastPort* rp, int32_t n, int32_t x, int32_t y) {
    if (RastPort* p = pic(n)) Blit_Transp(p, 0, 0, breite(n), hoehe(n), rp, x, y, 0);
}
void mit_schatten(RastPort* rp, int32_t n, int32_t x, int32_t y) {
    // The shadow goes first, four pixels down and right, so that the picture covers all but its
    // edge.
    if (RastPort* p = pic(n)) Shadow_Mask(p, rp, x + 4, y + 4, 50);
    zeichnen(rp, n, x, y);
}
void bereich(int32_t a, int32_t x, int32_t y, int32_t w, int32_t h) {
    Taktik_Bereich[a][0] = x, Taktik_Bereich[a][1] = y, Taktik_Bereich[a][2] = w, Taktik_Bereich[a][3] = h;
}

// The highlight of an area on the screen, and its removal.
void hervorheben(int32_t a) {
    if (!ScreenRP || a < 0 || a > 11) return;
    const int32_t* r = Taktik_Bereich[a];
    // Areas 0-2 are small marks: picture 751 is laid over 696, and entfernen draws 696 again, so
    // they need no clean screen.
    if (a <= 2) {
        zeichnen(ScreenRP, 751, r[0], r[1]);
    } else if (a == 3 || a == 10) {
        Replace_Dark_Pixels(ScreenRP, r[0], r[1], r[2], r[3], 0x20E3, 0xF800);
    } else if (a == 11) {
        Replace_Red_Pixels(ScreenRP, r[0], r[1], r[2], r[3]);
    } else {
        Brighten_Area(ScreenRP, r[0], r[1], r[2], r[3], 50);
    }
}
// The areas from 3 upwards were changed pixel by pixel and can only be restored from a clean copy
// that is not the screen itself. An index of -1, meaning no highlight, does nothing.
void entfernen(int32_t a) {
    if (!ScreenRP || a < 0 || a > 11) return;
    const int32_t* r = Taktik_Bereich[a];
    if (a <= 2)
        zeichnen(ScreenRP, 696, r[0], r[1]);
    else if (sauber && sauber != ScreenRP)
        Blit_With_Margin(sauber, r[0], r[1], r[2], r[3], ScreenRP, r[0], r[1]);
}

// Runs f on every pixel of the clipped rectangle; a screen is changed through a copy.
template <class F>
void pixel_aendern(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h, F f) {
    // Only the right and bottom edges are clipped; a rectangle starting at a negative coordinate
    // is dropped whole. Depths other than 15 and 16 are left alone because pixels are handled as
    // 16-bit words.
    if (!rp || !rp->bitmap || x < 0 || y < 0 || w <= 0 || h <= 0) return;
    const int32_t depth = rp->bitmap->BitPlanes;
    if (depth != 15 && depth != 16) return;
    w = std::min(w, rp->bitmap->width - x);
    h = std::min(h, rp->bitmap->height - y);
    if (w <= 0 || h <= 0) return;
    RastPort* work = rp;
    int32_t ox = x, oy = y;
    if (rp == ScreenRP) {
        work = Open_Lock_RP(w, h, depth);
        if (!work) return;
        Blit(rp, x, y, w, h, work, 0, 0);
        // The copy holds just the rectangle, so its pixels start at 0, 0 instead of at x, y.
        ox = oy = 0;
    } else if (!Lock_RP(rp)) {
        return;
    }
    uint16_t* p = reinterpret_cast<uint16_t*>(work->bitmap->plane);
    // Counted in pixels: rows follow each other at the bitmap's width.
    const int32_t stride = work->bitmap->width;
    for (int32_t j = 0; j < h; ++j)
        for (int32_t i = 0; i < w; ++i) {
            uint16_t& v = p[(oy + j) * stride + ox + i];
            v = f(v, depth);
        }
    // Each way of getting the pixels has its own ending: the copy is written back and freed, a
    // locked picture only unlocked.
    if (work != rp) {
        Blit(work, 0, 0, w, h, rp, x, y);
        Free_RP(work);
    } else {
        Unlock_RP(rp);
    }
}

}  // namespace

void Replace_Dark_Pixels(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h, int32_t threshold,
                         int32_t colour) {
    // Compares the raw pixel word, not its brightness. The red bits weigh most, so even full blue,
    // 0x001F, counts as dark against 0x20E3.
    pixel_aendern(picture, x, y, w, h, [=](uint16_t v, int32_t) {
        return v <= threshold ? uint16_t(colour) : v;
    });
}

void Replace_Red_Pixels(RastPort* picture, int32_t x, int32_t y, int32_t w, int32_t h) {
    pixel_aendern(picture, x, y, w, h, [](uint16_t v, int32_t depth) {
        const uint16_t red = depth == 16 ? 0xF800 : 0x7C00;
        // Takes pixels that have red and no other colour: at depth 16, 0x4000 becomes 0xF800 while
        // 0x4001 stays. The unused top bit is ignored at depth 15.
        return (v & red) && !(v & ~red & (depth == 16 ? 0xFFFF : 0x7FFF)) ? red : v;
    });
}

// Pictures already held are kept, so calling it again loads only what is missing. 692 and 693 are
// left to pic().
void Taktik_Bilder_Laden() {
    for (int32_t n = 694; n <= 751; ++n) {
        RastPort*& slot = bild[n - 692];
        if (!slot) {
            slot = Load_Gfx(n);
            if (slot) Make_Transparent(slot);
        }
    }
}

void Taktik_Bilder_Freigeben() {
    for (RastPort*& slot : bild)
        if (slot) slot = Free_RP(slot);
    if (eigene_kopie) eigene_kopie = Free_RP(eigene_kopie);
    // The pointer may refer to the copy just freed, so it must be dropped with it.
    sauber = nullptr;
}

void Taktik_Laden() {
    const int32_t m = manager();
    // The stored bytes are signed: 255 is read as -1. Saving cuts the value back to the same byte.
    for (int32_t i = 0; i < Taktik_Anzahl; ++i) Taktik_Kopie[i] = int8_t(Manager_Daten[m][Taktik_Basis + i]);
    for (int32_t e = 1; e <= 10; ++e) {
        const uint8_t* entry = Aufstellung[m][e];
        // Coordinates are stored in two bytes, low byte first. An x of 175 becomes 175 * 146 / 350
        // = 73 on the panel.
        const int32_t x = entry[AE::X] | entry[AE::X + 1] << 8, y = entry[AE::Y] | entry[AE::Y + 1] << 8;
        Taktik_Spieler[e - 1][0] = x * 146 / 350;
        Taktik_Spieler[e - 1][1] = y * 86 / 177;
    }
}

void Taktik_Speichern() {
    const int32_t m = manager();
    for (int32_t i = 0; i < Taktik_Anzahl; ++i) Manager_Daten[m][Taktik_Basis + i] = uint8_t(Taktik_Kopie[i]);
}

// Lays the number out from the right edge at 329 towards the left. For 1000 the three zeros land
// at 322, 315 and 308, the separator at 304 and the 1 at 297, five glyphs in all. Negative amounts
// show as 0, and when max is reached the leading digits are dropped.
int32_t Taktik_Praemie_Glyphen(int32_t amount, int32_t* x, int32_t* source_x, int32_t max) {
    char digits[16];
    const int32_t n = std::snprintf(digits, sizeof digits, "%d", std::max(amount, 0));
    int32_t count = 0, cx = 329;
    for (int32_t k = 0; k < n && count < max; ++k) {
        const int32_t i = n - 1 - k;
        cx -= 7;
        // Digits stand 12 pixels apart in the font picture, with the separator behind them at 120.
        x[count] = cx, source_x[count] = 12 * (digits[i] - '0'), ++count;
        // After every third digit from the right, unless it is the first one.
        if (k % 3 == 2 && i > 0 && count < max) {
            cx -= 4;
            x[count] = cx, source_x[count] = 120, ++count;
        }
    }
    return count;
}

// Draws the whole page from Taktik_Kopie and records the hit areas on the way. An origin of 15, 0
// means no shift, which is how the page draws into its own panel.
void Taktik_Zeichnen(RastPort* rp, int32_t ox, int32_t oy) {
    if (!rp) return;
    const int32_t dx = ox - 15, dy = oy;
    // The screen position of a point of the panel.
    const int32_t sx = kX + dx, sy = kY + dy;
    // The figures are drawn from a fixed seed so that a redraw does not reshuffle them, and the
    // generator's state is put back so that drawing does not disturb other random numbers.
    const uint32_t saved = Lcg_State;
    Lcg_State = Zufall_Startwert;
    for (int32_t& f : Taktik_Figuren) f = Random_Lcg(0, 16);
    Lcg_State = saved;
    const int32_t* v = Taktik_Kopie;
    zeichnen(rp, 692, 15 + dx, dy);
    // The orientation symbols and the marks at the field players.
    for (const auto& p : Taktik_Spieler) {
        const int32_t x = p[0] + dx, y = p[1] + dy;
        switch (v[Ausrichtung] & 3) {
        case 0: zeichnen(rp, 717, x + 5, y + 87); break;
        case 1: zeichnen(rp, 717, x + 5, y + 87), zeichnen(rp, 720, x + 36, y + 88); break;
        case 2: zeichnen(rp, 719, x + 22, y + 87), zeichnen(rp, 718, x + 36, y + 88); break;
        default: zeichnen(rp, 718, x + 36, y + 88); break;
        }
    }
    // A second pass, so that no player's orientation symbol covers the mark of another.
    for (const auto& p : Taktik_Spieler) zeichnen(rp, 696, p[0] + 29 + dx, p[1] + 89 + dy);
    // Setting A.
    const int32_t a = 705 + (v[A_Wert] & 3);
    zeichnen(rp, 696, 46 + dx, 251 + dy);
    // The picture stands on row 258 and grows upwards with its height, and 749 sits at its upper
    // right corner.
    zeichnen(rp, a, 60 + dx, 258 - hoehe(a) + dy);
    zeichnen(rp, 749, 60 + breite(a) + dx, 258 - hoehe(a) + dy);
    bereich(0, 46 + sx, 251 + sy, 14, 14);
    // Setting B.
    static const int32_t kMarkeB[4] = {11, 22, 21, 34};
    const int32_t b = 709 + (v[B_Wert] & 3);
    zeichnen(rp, b, 123 + dx, 269 + dy);
    zeichnen(rp, 696, 116 + dx, 262 + dy);
    zeichnen(rp, 749, 123 + breite(b) + dx, 263 + kMarkeB[v[B_Wert] & 3] + dy);
    bereich(1, 116 + sx, 262 + sy, 14, 14);
    // Setting C.
    const int32_t c = 713 + (v[C_Wert] & 3), cw = breite(c), ch = hoehe(c);
    // This picture keeps its lower right corner at 186, 262 and grows to the left and upwards, so
    // its mark and hit area move with every value.
    zeichnen(rp, c, 186 - cw + dx, 262 - ch + dy);
    zeichnen(rp, 749, 186 + dx, 256 + dy);
    zeichnen(rp, 696, 172 - cw + dx, 256 - ch + dy);
    bereich(2, 172 - cw + sx, 256 - ch + sy, 14, 14);
    bereich(3, 130, 147, 160, 100);
    // The slider.
    for (int32_t i = 0; i < std::clamp(v[Regler], 0, 10); ++i)
        zeichnen(rp, 721 + i, 303 - breite(721 + i) / 2 + dx, 290 + 6 * i + dy);
    // A value of 5 shows pictures 721-725, each six pixels below the last; Taktik_Eingabe divides
    // by the same six pixels.
    bereich(10, 332, 318, 154, 90);
    // The orientation badge.
    if (v[Ausrichtung] == 3) zeichnen(rp, 694, 37 + dx, 58 + dy);
    if (v[Ausrichtung] == 0) zeichnen(rp, 695, 37 + dx, 58 + dy);
    // The switch cards: on the panel when on, on the strip below it when off.
    struct Karte {
        int32_t wert, bild, ax, ay, sx, sy, fx, fy, area;
    };
    // Columns: setting, picture, place on the panel, place on the strip, place of the figure on
    // the strip, hit area. Panel places are relative to the panel, strip places are screen
    // coordinates already.
    static const Karte kKarten[4] = {{Schalter1, 697, 205, 160, 136, 426, 181, 436, 4},
                                     {Schalter2, 698, 313, 160, 234, 424, 279, 434, 6},
                                     {Schalter3, 699, 313, 110, 330, 419, 375, 429, 5},
                                     {Schalter4, 700, 213, 110, 427, 429, 472, 439, 7}};
    for (int32_t k = 0; k < 4; ++k) {
        const Karte& K = kKarten[k];
        const int32_t figur = 731 + Taktik_Figuren[k];
        if (v[K.wert]) {
            mit_schatten(rp, K.bild, K.ax + dx, K.ay + dy);
            zeichnen(rp, figur, K.ax + 45 + dx, K.ay + dy);
            bereich(K.area, K.ax + sx, K.ay + sy, breite(K.bild), hoehe(K.bild));
        } else {
            for (RastPort* t : {ScreenRP, sauber}) {
                if (!t || (t == sauber && t == ScreenRP)) continue;
                mit_schatten(t, K.bild, K.sx, K.sy);
                zeichnen(t, figur, K.fx, K.fy);
            }
            bereich(K.area, K.sx, K.sy, breite(K.bild), hoehe(K.bild));
        }
    }
    // The card pairs: setting 11 (701/702) and setting 5 (703/704), the upper card on row 60.
    const int32_t d_oben = v[D_Wert] ? 702 : 701, d_unten = v[D_Wert] ? 701 : 702;
    // The lower card goes first and four pixels deeper, so its edge shows under the upper one. The
    // setting decides which of the two lies on top.
    mit_schatten(rp, d_unten, 203 + dx, 64 + dy);
    mit_schatten(rp, d_oben, 203 + dx, 60 + dy);
    zeichnen(rp, 731 + Taktik_Figuren[4], (v[D_Wert] ? 255 : 248) + dx, 62 + dy);
    // Already in screen coordinates: 203, 60 on the panel plus the panel's origin of 100, 60.
    bereich(8, 303, 120, breite(d_oben), hoehe(d_oben));
    const int32_t e_oben = v[E_Wert] ? 704 : 703, e_unten = v[E_Wert] ? 703 : 704;
    mit_schatten(rp, e_unten, 313 + dx, 64 + dy);
    mit_schatten(rp, e_oben, 313 + dx, 60 + dy);
    zeichnen(rp, 731 + Taktik_Figuren[5], 358 + dx, 62 + dy);
    bereich(9, 413, 120, breite(e_oben), hoehe(e_oben));
    // The bonus.
    if (RastPort* font = pic(693)) {
        Blit_Transp(font, 126, 0, 47, 16, rp, 231 + dx, 223 + dy, 0);
        int32_t xs[16], src[16];
        // Sixteen places are enough for any amount: ten digits and three separators at most.
        const int32_t n = Taktik_Praemie_Glyphen(Manager_I32(manager(), MH::Spielerpraemie), xs, src, 16);
        for (int32_t i = 0; i < n; ++i) Blit_Transp(font, src[i], 0, src[i] == 120 ? 4 : 11, 16, rp, xs[i] + dx, 223 + dy, 0);
        Blit_Transp(font, 174, 0, 27, 16, rp, 329 + dx, 223 + dy, 0);
    }
    bereich(11, 306, 251, 200, 69);
}

void Get_Tabelle_Taktik(RastPort* target, RastPort* background) {
    RastPort* erstes = Open_Lock_RP(kW, kH, Screen_Depth);
    RastPort* zweites = Open_Lock_RP(kW, kH, Screen_Depth);
    Trace_Name("Get_Tabelle_Taktik");
    Taktik_Hervorgehoben = -1;
    Taktik_Bilder_Laden();
    Taktik_Laden();
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, kW, kH);
    // Must be set before Taktik_Zeichnen, which also uses it as a target for cards lying on the
    // strip.
    sauber = target;
    if (erstes && zweites) {
        if (background) Blit(background, kX, kY, kW, kH, zweites, 0, 0);
        Blit(zweites, 0, 0, kW, kH, erstes, 0, 0);
        Blende(zweites, erstes, erstes, 0, 0, 2, 11);
        Set_Font(erstes, Helv09, 1, 1);
        Print_Layout(erstes, "@TZ0220Taktik Einstellungen", 0, 4, 0xFFFF, nullptr);
    }
    // Does nothing when the panel could not be allocated; the hit areas then keep their former
    // values.
    Taktik_Zeichnen(erstes, 15, 0);
    if (zweites) Free_RP(zweites);
    if (erstes) {
        Show_Tabelle(erstes, target, 1, kX, kY);
        Free_RP(erstes);
    }
    // Shown straight on the screen, the page keeps a clean copy to lift its highlights from.
    if (target == ScreenRP && ScreenRP) {
        if (!eigene_kopie) eigene_kopie = Open_Lock_RP(640, 480, Screen_Depth);
        // Taken after the page is shown and before any highlight, since entfernen restores the
        // screen from it. The buffer is reused on later visits.
        if (eigene_kopie) Blit(ScreenRP, 0, 0, 640, 480, eigene_kopie, 0, 0);
        sauber = eigene_kopie;
    }
}

int32_t Taktik_Eingabe(int32_t* slider) {
    int32_t unter = -1;
    // The first match wins. Areas 10 and 11 share rows 318 and 319, and there the slider gets the
    // click.
    for (int32_t a = 0; a < 12; ++a) {
        const int32_t* r = Taktik_Bereich[a];
        if (r[2] <= 0 || r[3] <= 0 || !Mouse_In_Rect(r[0], r[1], r[2], r[3])) continue;
        unter = a;
        break;
    }
    if (unter != Taktik_Hervorgehoben) {
        // The old highlight has to go first; restoring its rectangle afterwards could wipe part of
        // the new one where two areas overlap.
        entfernen(Taktik_Hervorgehoben);
        hervorheben(unter);
        Taktik_Hervorgehoben = unter;
    }
    if (unter < 0 || Get_Buttons() != 1) return -1;
    // Six rows make one step: y 381 gives 5, and everything above row 351 gives 0.
    if (unter == 10 && slider) *slider = std::clamp((Get_Mouse_Y() - 351) / 6, 0, 10);
    return unter;
}

// Returns true when something changed. A setting changes only in the working copy, so the caller
// still has to redraw and save.
bool Taktik_Klick(int32_t area, int32_t slider, int32_t lowest_bonus) {
    const int32_t m = manager();
    if (area == 11) {
        const int32_t bonus = Rechner_Eingabe("Spielerpr\x84mie", lowest_bonus, 500000, 500, 5, 0, 1000);
        // A negative result leaves the bonus as it was and reports no change.
        if (bonus < 0) return false;
        Manager_I32_Setzen(m, MH::Spielerpraemie, bonus);
        HOST_LOG("setup", Debug, "player bonus of manager %d set to %d DM", int(m), int(bonus));
        return true;
    }
    if (area < 0 || area > 10) return false;
    int32_t& v = Taktik_Kopie[kBereichWert[area]];
    // Areas 0-3 step through four values and return from 3 to 0, areas 4-9 flip between 0 and 1,
    // and the slider takes the value found by Taktik_Eingabe.
    if (area <= 3) v = (v + 1) % 4;
    else if (area <= 9) v = v ? 0 : 1;
    else v = std::clamp(slider, 0, 10);
    // A new orientation also clears this option byte, directly in the manager's options and
    // without waiting for Taktik_Speichern.
    if (area == 3) Manager_Optionen[m][2] = 0;
    return true;
}
