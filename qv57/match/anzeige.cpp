// The scoreboard's entry points and its drawing passes: the single view, the conference view of
// up to four boards, the intermediate score page and the 3-D scene toggle. Everything is drawn
// into the back buffer and copied to the screen in one blit.
#include "match/anzeige.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/spieldaten.h"
#include "management/aufstellung_symbole.h"
#include "match/hooks.h"
#include "match/szene.h"
#include "match/szenen_panel.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Keeps the scoreboard record Anzeige_Tafel and draws it. The match code enters results, lines and
// minutes, and these calls mark the record by setting bits in its refresh word. Anzeige_Zeichnen
// then hands the record to Out_Anziege_Tafel_Neu1, which does nothing while refresh is 0 or no
// board is in use. Otherwise it composes the view from BackgroundRP into Background2RP, adds the
// event strip, copies the result to ScreenRP and clears refresh. The surfaces have to exist first,
// which Anzeige_Flaechen_Anlegen sees to; Anzeige_Freigeben gives the cached pictures back.
RastPort* Anzeige_Bildtabelle[100];
uint8_t Anzeige_Reserve_Tabelle[400];
Anzeige_Tafel_Daten Anzeige_Tafel;

namespace {

// The function switches the toggle reads and writes: "Normale 3D Szenen zeigen" and
// "3D Standardszenen zeigen" (0 = active).
constexpr int kNormaleSzenen = 24;
constexpr int kStandardSzenen = 25;

// The x positions of one conference board. The y positions are the same for the four boards and
// stand in konferenz.
struct Spalte {
    int32_t brett_x, heim_x, gast_x, links_x, rechts_x, wappen_x, wappen_x2, rahmen_x;
};
// Boards lie about 157 pixels apart (brett_x 22, 179, 336, 493), but several columns deviate by a
// pixel or more, so the positions are listed instead of computed.
constexpr Spalte kSpalten[Anzeige_Bretter] = {
    {22, 38, 130, 29, 138, 23, 145, 0},
    {179, 195, 287, 186, 295, 180, 302, 152},
    {336, 352, 444, 343, 452, 337, 459, 308},
    {493, 509, 601, 499, 610, 493, 615, 464},
};

Button kSpielKnoepfe[4] = {
    {"Taktik", 150, 430, 1, 0, 0},
    {"Tabelle", 240, 430, 1, 0, 0},
    {"Aufstellung", 328, 430, 1, 0, 0},
    {"Optionen", 418, 430, 1, 0, 0},
};

// The single view's kit symbols with the colours they were made for.
struct Trikot_Symbol {
    RastPort* bild = nullptr;
    int32_t a = -1, b = -1;
};
// Index 0 is home, 1 away. The cache owns these pictures until the colours change or
// Anzeige_Freigeben runs.
Trikot_Symbol einzel_trikot[2];
// The background check value of the single view (-1: forgotten).
int32_t hintergrund_pixel = -1;
// The toggle's hover picture is on the screen.
bool schalter_hover = false;

// Print_Layout gets x = 0 because the position travels inside the text, as the four digits after
// the @T code. Text beyond 255 characters is cut off.
void layout(RastPort* rp, int32_t colour, int32_t row, const char* format, ...) {
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Print_Layout(rp, text, 0, row, colour, nullptr);
}

int32_t farbe(int32_t n) { return int32_t(Colour_Table[n]); }

// Takes the shirt first, while Spieler_Symbol_Erzeugen wants the shorts first. The caller has to
// release the result with Free_RP.
RastPort* trikot_bild(int32_t shirt, int32_t shorts) { return Spieler_Symbol_Erzeugen(shorts, shirt); }

// Makes a new symbol when the slot is empty or either colour differs, and releases the old one
// first. The result still belongs to the cache, so callers must not free it.
RastPort* einzel_trikot_bild(int side, int32_t shirt, int32_t shorts) {
    Trikot_Symbol& t = einzel_trikot[side];
    if (!t.bild || t.a != shirt || t.b != shorts) {
        if (t.bild) Free_RP(t.bild);
        t.bild = trikot_bild(shirt, shorts);
        t.a = shirt, t.b = shorts;
    }
    return t.bild;
}

void copy_all(RastPort* from, RastPort* to) {
    if (from && to) Blit(from, 0, 0, 640, 480, to, 0, 0);
}

void draw_transparent(RastPort* picture, RastPort* to, int32_t x, int32_t y) {
    if (picture && to) Blit_Transp(picture, 0, 0, picture->bitmap->width, picture->bitmap->height, to, x, y, 0);
}

// Loads the picture anew on every call and releases it again, even if the target is null. Pictures
// needed repeatedly are better fetched through Anzeige_Bild, which caches them.
void draw_loaded(int32_t number, RastPort* to, int32_t x, int32_t y, bool transparent) {
    RastPort* p = Load_Gfx(number);
    if (!p) return;
    if (transparent) draw_transparent(p, to, x, y);
    else if (to) Blit(p, 0, 0, p->bitmap->width, p->bitmap->height, to, x, y);
    Free_RP(p);
}

// The x must be padded to four digits, because the value follows it directly: x 43 and value 2
// give "@TZ00432".
void zaehler(RastPort* rp, int32_t x, int32_t row, int32_t value) { layout(rp, 1, row, "@TZ%04d%d", x, value); }

// The board's text lines (the venue and referee, a result, a card): up to two, in one colour,
// in the band under the single view's score; and the ball marker on its track below them.
constexpr int32_t kZeilen_Y[2] = {118, 136}, kMarke_Y = 160, kMarke_Mitte = 320, kMarke_Schritt = 5;
char tafel_zeilen[2][96] = {};
int32_t tafel_zeilen_farbe = 0xFFFF;
// Remembered from the last Ballmarke_Zeigen, so that a full redraw puts the marker back in its
// place.
int32_t marke_offset = 0;

// Two crossed bars, 5x9 and 9x5, form a 9x9 marker with cut corners. Offset 10 centres it on 320 +
// 10 * 5 = 370, covering x 366 to 374.
void marke_zeichnen(RastPort* rp, int32_t offset, int32_t colour) {
    const int32_t x = kMarke_Mitte + offset * kMarke_Schritt;
    Bar(rp, x - 2, kMarke_Y - 4, 5, 9, colour);
    Bar(rp, x - 4, kMarke_Y - 2, 9, 5, colour);
}

void zeilen_und_marke(RastPort* back) {
    Set_Font(back, Helv11, 16, 1);
    for (int i = 0; i < 2; ++i)
        if (tafel_zeilen[i][0]) layout(back, tafel_zeilen_farbe, kZeilen_Y[i], "@TZ0320%s", tafel_zeilen[i]);
    Set_Font(back, Helv09, 16, 1);
    // The track runs from 320 - 260 = 60 to 580. The extra pixel in the width makes both end
    // positions part of it.
    Bar(back, kMarke_Mitte - 52 * kMarke_Schritt, kMarke_Y, 104 * kMarke_Schritt + 1, 1, farbe(25));
    marke_zeichnen(back, marke_offset, 0xFFFF);
}

void einzelansicht(Anzeige_Tafel_Daten* r, bool minute_only) {
    RastPort* back = Background2RP;
    RastPort* bg = BackgroundRP;
    if (!minute_only && bg) {
        // One pixel serves as a cheap test of whether the surface still holds the picture loaded
        // here. If it differs from the remembered value, picture 958 is loaded again and its pixel
        // noted.
        const int32_t check = Get_Pixel(bg, 21, 286);
        if (check != hintergrund_pixel) {
            Load_Gfx_Into(bg, 958);
            hintergrund_pixel = Get_Pixel(bg, 21, 286);
        }
    }
    // This copy also runs for a minute-only redraw, so the bar is drawn over a fresh background.
    // The early return below must therefore stay behind it.
    copy_all(bg, back);
    if (minute_only || !back) return;
    layout(back, farbe(27), 452, "@TZ0570%s", r->ort[0]);
    layout(back, farbe(27), 426, "@TZ0570%s Zuschauer", r->zuschauer[0]);
    zaehler(back, 43, 74, r->gelb[0][0]);
    zaehler(back, 43, 44, r->rot[0][0]);
    zaehler(back, 586, 74, r->gelb[0][1]);
    zaehler(back, 586, 44, r->rot[0][1]);
    draw_transparent(einzel_trikot_bild(0, r->trikot[0][0], r->hose[0][0]), back, 68, 36);
    draw_transparent(einzel_trikot_bild(1, r->trikot[0][1], r->hose[0][1]), back, 540, 36);
    Draw_Wappen(r->vereine[0][0], back, 100, 20);
    Draw_Wappen(r->vereine[0][1], back, 484, 20);
    RastPort* digits = Anzeige_Bild(960);
    // Bit 7 makes Ziffern_Zeichnen take cell 10 of the digit picture directly, instead of reading
    // the value as a number. It stands between the two goal counts.
    Ziffern_Zeichnen(back, digits, 320, 16, 0x80 + 10);
    Ziffern_Zeichnen(back, digits, 270, 16, r->tore[0][0]);
    Ziffern_Zeichnen(back, digits, 370, 16, r->tore[0][1]);
    Set_Font(back, Helv13, 32, 1);
    layout(back, farbe(27), 85, "@TZ0128%s", r->namen[0][0]);
    layout(back, farbe(27), 85, "@TZ0512%s", r->namen[0][1]);
    Set_Font(back, Helv09, 16, 1);
    zeilen_und_marke(back);
}

void konferenz(Anzeige_Tafel_Daten* r, bool minute_only) {
    RastPort* back = Background2RP;
    // For a minute-only redraw the back buffer keeps the boards composed earlier, and just the bar
    // is drawn over them.
    if (minute_only || !back) return;
    if (BackgroundRP) Load_Gfx_Into(BackgroundRP, 945);
    copy_all(BackgroundRP, back);
    // Used as an index without a check, because Out_Anziege_Tafel_Neu1 has already rejected values
    // outside 0 to 3.
    const int32_t s = r->auswahl;
    layout(back, farbe(27), 452, "@TZ0570%s", r->ort[s]);
    layout(back, farbe(27), 426, "@TZ0570%s Zuschauer", r->zuschauer[s]);
    for (int b = 0; b < r->anzahl && b < Anzeige_Bretter; ++b) {
        const Spalte& c = kSpalten[b];
        // The boards have consecutive pictures, and so have their selection frames from 950 on:
        // board 2 uses 948 and frame 952.
        draw_loaded(946 + b, back, c.brett_x, 19, false);
        Set_Font(back, Helv11, 16, 1);
        zaehler(back, c.heim_x, 94, r->gelb[b][0]);
        zaehler(back, c.heim_x, 64, r->rot[b][0]);
        zaehler(back, c.gast_x, 94, r->gelb[b][1]);
        zaehler(back, c.gast_x, 64, r->rot[b][1]);
        layout(back, farbe(27), 120, "@TL%04d%s", c.links_x, r->zuschauer[b]);
        layout(back, farbe(27), 120, "@TR%04d%s", c.rechts_x, r->temperatur[b]);
        Draw_Wappen_Klein(r->vereine[b][0], back, c.wappen_x + 6, 20);
        Draw_Wappen_Klein(r->vereine[b][1], back, c.wappen_x2 - 30, 20);
        for (int side = 0; side < 2; ++side) {
            // Unlike in the single view, the kits are made for this one drawing and freed at the
            // end of the pass.
            RastPort* kit = trikot_bild(r->trikot[b][side], r->hose[b][side]);
            if (!kit) continue;
            // The home kit is aligned by its left edge, the away kit by its right, hence the
            // subtracted width. On board 0 an away kit 20 pixels wide starts at 145 - 28 - 20 =
            // 97.
            const int32_t x = side == 0 ? c.wappen_x + 28 : c.wappen_x2 - 28 - kit->bitmap->width;
            draw_transparent(kit, back, x, 58);
            Free_RP(kit);
        }
        Set_Font(back, Helv11, 32, 1);
        // The first pass prints the score two pixels further right and down in colour 1, the
        // second prints it again on top in colour 27. This order produces the drop shadow.
        for (int pass = 0; pass < 2; ++pass) {
            const int32_t colour = pass == 0 ? 1 : farbe(27), row = pass == 0 ? 28 : 26, dx = pass == 0 ? 52 : 50;
            layout(back, colour, row, "@TZ%04d%d", c.wappen_x + dx, r->tore[b][0]);
            layout(back, colour, row, "@TZ%04d:", c.wappen_x + dx + 10);
            layout(back, colour, row, "@TZ%04d%d", c.wappen_x + dx + 20, r->tore[b][1]);
        }
        Set_Font(back, Helv09, 16, 1);
    }
    // Comes after the boards so that the frame lies on top of them. The picture belongs to the
    // Anzeige_Bild cache and is not freed here.
    if (RastPort* frame = Anzeige_Bild(950 + s)) draw_transparent(frame, back, kSpalten[s].rahmen_x, 0);
}

// The toggle goes onto the three surfaces alike, so a later copy from one to another does not
// bring back its old state.
void schalter_bild(int32_t number) {
    for (RastPort* rp : {BackgroundRP, Background2RP, ScreenRP}) draw_loaded(number, rp, 0, 400, false);
}

}  // namespace

// Fills one board and requests a full redraw through Ein_Spiel. Returns 0 for a board outside 0 to
// 3, otherwise 1.
int32_t Anzeige_Eintragen(int32_t home, int32_t away, int32_t home_goals, int32_t away_goals,
                          const int32_t* counters, int32_t attendance, int32_t board, int32_t temperature) {
    Szenen_Letztes_Ergebnis = -1;
    Trace_Printf("!!! Eintrag: POS.%d", board);
    Trace_Printf("Teams: %d vs %d", home, away);
    Trace_Printf("Tore: %d:%d", home_goals, away_goals);
    // The record has room for four boards; a board beyond them would write past it.
    if (board < 0 || board >= Anzeige_Bretter) return 0;
    Anzeige_Tafel_Daten& r = Anzeige_Tafel;
    // A value above 128 is taken as a negative number stored in a byte: 250 becomes -6. The
    // conversion must precede the limit of 50, which would otherwise catch these values first.
    if (temperature > 128) temperature -= 256;
    if (temperature > 50) temperature = 50;
    std::snprintf(r.zuschauer[board], sizeof r.zuschauer[board], "%d", attendance);
    std::snprintf(r.temperatur[board], sizeof r.temperatur[board], "%d", temperature);
    std::snprintf(r.namen[board][0], sizeof r.namen[board][0], "%s", Team_Name_Text(home));
    std::snprintf(r.namen[board][1], sizeof r.namen[board][1], "%s", Team_Name_Text(away));
    r.vereine[board][0] = home, r.vereine[board][1] = away;
    r.tore[board][0] = home_goals, r.tore[board][1] = away_goals;
    r.gelb[board][0] = r.gelb[board][1] = r.rot[board][0] = r.rot[board][1] = 0;
    // The count only grows here: entering board 2 first already makes it 3. A call without
    // counters fills the board but leaves the count alone; Anzeige_Anzahl_Loeschen sets it back to
    // 0.
    if (counters && r.anzahl < board + 1) r.anzahl = board + 1;
    if (!Torszenen_Fenster) {
        if (counters) {
            // The away side's figures lie five places after the home side's, so the array needs at
            // least ten entries.
            r.gelb[board][0] = counters[3], r.gelb[board][1] = counters[8];
            r.rot[board][0] = counters[4], r.rot[board][1] = counters[9];
        }
        Trikotfarben_Waehlen(4094, 0);
        Trikotfarben_Waehlen(home, 0);
        Trikotfarben_Waehlen(away, 1);
        // Trikot_Anzeige is indexed by side and not by board, so the colours are copied into this
        // board's record right after they are chosen.
        r.trikot[board][0] = Trikot_Anzeige[0][0], r.hose[board][0] = Trikot_Anzeige[0][1];
        r.trikot[board][1] = Trikot_Anzeige[1][0], r.hose[board][1] = Trikot_Anzeige[1][1];
    } else if (BackgroundRP) {
        Load_Gfx_Into(BackgroundRP, 961);
        copy_all(BackgroundRP, Background2RP);
        copy_all(BackgroundRP, ScreenRP);
    }
    return Ein_Spiel(board);
}

int32_t Ein_Spiel(int32_t board) {
    Trace_Printf("Ein_Spiel ->Pos:%d", board);
    Ereignisse_Uebernehmen();
    // Adding the bit keeps requests that are already waiting. Together with Anzeige_Neu, a waiting
    // Anzeige_Balken ends in a full redraw.
    Anzeige_Tafel.refresh |= Anzeige_Neu;
    return 1;
}

int32_t Balken_Tore() {
    Trace_Printf("Balken_Tore");
    Ereignisse_Uebernehmen();
    Anzeige_Tafel.refresh |= Anzeige_Neu;
    return 1;
}
int32_t Balken_Tore_Ereignis() { return Balken_Tore(); }
// Copies the texts, so the caller's buffers may go afterwards. Missing lines become empty and are
// then not drawn, which makes a null array the way to clear both. The lines reach the screen with
// the next full redraw of the single view.
void Praesentation_Zeilen(const char* const* lines, int32_t count, int32_t colour) {
    for (int i = 0; i < 2; ++i)
        std::snprintf(tafel_zeilen[i], sizeof tafel_zeilen[i], "%s",
                      lines && i < count && lines[i] ? lines[i] : "");
    tafel_zeilen_farbe = colour ? colour : 0xFFFF;
    HOST_LOG("match", Debug, "board lines: %s | %s", tafel_zeilen[0], tafel_zeilen[1]);
    Balken_Tore();
}

void Ballmarke_Zeigen(int32_t offset, int32_t step) {
    static const int32_t kFarben[3] = {0xFFE0, 0xFD20, 0xFFFF};
    RastPort* back = Background2RP;
    if (!ScreenRP || !back || Anzeige_Tafel.anzahl != 1 || Praesentation_Laeuft) return;
    // The track's rows come back from the composed board, then the marker goes on the screen.
    const int32_t left = kMarke_Mitte - 52 * kMarke_Schritt - 5, width = 104 * kMarke_Schritt + 11;
    // The copied area spans x 55 to 585 and 11 rows, one pixel more than the marker can reach at
    // either end of its track.
    Blit(back, left, kMarke_Y - 5, width, 11, ScreenRP, left, kMarke_Y - 5);
    marke_offset = std::clamp<int32_t>(offset, -52, 52);
    // The colour index is the step modulo 3: step 4 gives 64 % 48 = 16, and 16 / 16 = 1. A
    // negative step takes the final white.
    marke_zeichnen(ScreenRP, marke_offset, step < 0 ? 0xFFFF : kFarben[(step * 16 % 48) / 16]);
}
int32_t Balken_Tore_Karte() { return Balken_Tore(); }

void Anzeige_Zeichnen() { Out_Anziege_Tafel_Neu1(&Anzeige_Tafel); }

void Out_Anziege_Tafel_Neu1(Anzeige_Tafel_Daten* r) {
    if (!r || r->anzahl < 1 || !r->refresh) return;
    Trace_Printf("Out_Anziege_Tafel_Neu1");
    // The later full copy overwrites this screen pixel, so it is saved here and put back at the
    // end.
    const int32_t pixel = ScreenRP ? Get_Pixel(ScreenRP, 0, 0) : 0;
    RastPort* back = Background2RP;
    if (back) Set_Font(back, Helv09, 16, 1);
    // Returns with refresh still set, so the request is served once auswahl is valid again.
    if (r->auswahl < 0 || r->auswahl >= Anzeige_Bretter) return;
    Anzeige_Gezeichnet = 1;
    Trace_Printf("Out_Anziege_Tafel_Neu2");
    // While a presentation runs, only the two off-screen surfaces are prepared and the screen is
    // left alone. Forgetting the check pixel makes the single view load its background again
    // afterwards.
    if (Praesentation_Laeuft) {
        if (BackgroundRP) Load_Gfx_Into(BackgroundRP, 958);
        hintergrund_pixel = -1;
        copy_all(BackgroundRP, back);
        r->refresh = 0;
        return;
    }
    // Compares the whole word instead of testing the bit: 2 alone means the bar, while 3 (new data
    // and bar) has to be a full redraw.
    const bool minute_only = r->refresh == Anzeige_Balken;
    Trace_Printf("Out_Anziege_Tafel_Neu3");
    const bool single = r->anzahl == 1;
    if (single) einzelansicht(r, minute_only);
    else konferenz(r, minute_only);
    Trace_Printf("Out_Anziege_Tafel_Neu4");
    // Must follow the view, whose background copy would wipe the strip out.
    Ereignis_Balken(r, single ? 0 : r->auswahl, minute_only);
    Trace_Printf("Out_Anziege_Tafel_Neu5");
    if (minute_only) {
        // Only the bar's twelve rows are copied to the screen.
        if (back && ScreenRP) Blit(back, 50, 279, 590, 12, ScreenRP, 50, 279);
    } else {
        Trace_Printf("Out_Anziege_Tafel_Neu6");
        if (back) Draw_Pulldown(back, kSpielKnoepfe, 4);
        // The buttons also go into the background surface, from which the single view copies
        // during minute-only redraws.
        if (BackgroundRP) Draw_Pulldown(BackgroundRP, kSpielKnoepfe, 4);
        r->szenen = Spielfunktionen[kNormaleSzenen] == 0 ? 1 : 0;
        const int32_t toggle = r->szenen ? 954 : 955;
        draw_loaded(toggle, BackgroundRP, 0, 400, false);
        draw_loaded(toggle, back, 0, 400, false);
        Trace_Printf("Out_Anziege_Tafel_Neu7");
        copy_all(back, ScreenRP);
    }
    r->refresh = 0;
    if (ScreenRP) Set_Pixel(ScreenRP, 0, 0, pixel);
    Trace_Printf("Out_Anziege_Tafel_Neu8");
}

// Adds the bar request and draws at once. If a full redraw is already waiting, this call carries
// it out.
void Anzeige_Minute(int32_t minute) {
    Anzeige_Tafel.minute = minute;
    Anzeige_Tafel.refresh |= Anzeige_Balken;
    Anzeige_Zeichnen();
}

void Anzeige_Anfordern() {
    Szenen_Panel_Zuruecksetzen();
    // Assigns instead of adding, so other waiting bits are dropped; the full redraw covers them.
    // The panel above is reset even while Anzeige_Halten blocks the request.
    if (!Anzeige_Halten) Anzeige_Tafel.refresh = Anzeige_Neu;
}

// Draws at once without consulting or clearing the refresh word, so a waiting scoreboard redraw
// remains waiting. During a presentation just the background and the scene buttons appear.
void Zwischenstand_Zeigen(int32_t board) {
    if (board < 0 || board >= Anzeige_Bretter) return;
    Anzeige_Tafel_Daten& r = Anzeige_Tafel;
    RastPort* back = Background2RP;
    if (BackgroundRP) Load_Gfx_Into(BackgroundRP, 961);
    copy_all(BackgroundRP, back);
    if (!back) return;
    Set_Font(back, Helv09, 16, 1);
    Szenen_Knoepfe_Zeichnen(back, -1);
    if (!Praesentation_Laeuft) {
        draw_loaded(962, back, 0, 418, false);
        Draw_Wappen(r.vereine[board][0], back, 480, 8);
        Draw_Wappen(r.vereine[board][1], back, 570, 8);
        RastPort* digits = Anzeige_Bild(960);
        Ziffern_Zeichnen(back, digits, 554, 65, 0x80 + 10);
        Ziffern_Zeichnen(back, digits, 504, 65, r.tore[board][0]);
        Ziffern_Zeichnen(back, digits, 604, 65, r.tore[board][1]);
        for (int side = 0; side < 2; ++side) {
            RastPort* kit = trikot_bild(r.trikot[board][side], r.hose[board][side]);
            if (!kit) continue;
            draw_transparent(kit, back, (side == 0 ? 528 : 584) - kit->bitmap->width / 2, 168);
            Free_RP(kit);
        }
        zaehler(back, 498, 206, r.gelb[board][0]);
        zaehler(back, 498, 177, r.rot[board][0]);
        zaehler(back, 615, 206, r.gelb[board][1]);
        zaehler(back, 615, 177, r.rot[board][1]);
        Draw_Wappen_Klein(r.vereine[board][0], back, 22, 356);
        Draw_Wappen_Klein(r.vereine[board][1], back, 22, 389);
        Set_Font(back, Helv13, 16, 1);
        layout(back, 0xFD40, 242, "@TZ0554%d. Minute", r.minute);
        Set_Font(back, Helv11, 16, 1);
        layout(back, 0xFD40, 290, "@TZ0554%s", r.ort[board]);
        layout(back, 0xFD40, 304, "@TZ0554%s Zuschauer", r.zuschauer[board]);
        layout(back, 0xFD40, 320, "@TZ0554%s Grad Celsius", r.temperatur[board]);
        // Uses the scale of Ereignis_X without its offset of 50: at minute 60 the bar is 276 wide
        // and ends at x 326, exactly where an event of that minute sits.
        if (RastPort* bar = Anzeige_Bild(959)) Blit(bar, 0, 0, r.minute * 552 / 120, 12, back, 50, 376);
        Anzeige_Skala(back, 396, 393);
        const Anzeige_Ereignisblock& e = r.ereignisse[board];
        for (int i = 0; i < Anzeige_Ereignisse_Max; ++i) {
            // Minute 0 marks a free entry, and events later than the current minute are held back.
            // Unlike the strip, this page also shows events without a player name.
            if (!e.minute[i] || e.minute[i] > r.minute) continue;
            Ereignis_Symbol(back, e.art[i], Ereignis_X(e.minute[i]), e.seite[i] ? 393 : 355);
        }
        Set_Font(back, Helv09, 16, 1);
    }
    copy_all(back, ScreenRP);
}

// Meant to be called repeatedly while the scoreboard is shown. schalter_hover remembers what is on
// the screen, so the picture is drawn only when the mouse enters or leaves the area.
bool Szenen_Schalter(Anzeige_Tafel_Daten* r) {
    if (!r) return false;
    if (!Mouse_In_Rect(0, 400, 142, 80)) {
        if (schalter_hover) {
            schalter_bild(r->szenen ? 954 : 955);
            schalter_hover = false;
        }
        return false;
    }
    if (!schalter_hover) {
        // The hover picture goes to the screen alone; the off-screen surfaces keep the normal one.
        draw_loaded(r->szenen ? 956 : 957, ScreenRP, 0, 400, false);
        schalter_hover = true;
    }
    if (!Get_Buttons()) return false;
    r->szenen = r->szenen ? 0 : 1;
    HOST_LOG("match", Debug, "3-D scenes %s", r->szenen ? "on" : "off");
    // The switches count the other way round from szenen: 0 means active.
    const uint8_t value = r->szenen ? 0 : 1;
    Spielfunktionen[kNormaleSzenen] = value;
    Spielfunktionen[kStandardSzenen] = value;
    schalter_bild(r->szenen ? 954 : 955);
    schalter_hover = false;
    // Without this wait, a button still held down would switch the scenes back on the next call.
    Wait_Release();
    return true;
}

// Drops the table's references without freeing them. Pictures still held there must go through
// Anzeige_Freigeben beforehand.
void Anzeige_Zuruecksetzen() {
    Anzeige_Tafel.auswahl = 0;
    hintergrund_pixel = -1;
    for (RastPort*& p : Anzeige_Bildtabelle) p = nullptr;
    std::memset(Anzeige_Reserve_Tabelle, 0xFF, sizeof Anzeige_Reserve_Tabelle);
}

// Slots and references are cleared along with the pictures, so a second call finds nothing to
// free. A picture must not be in both the strip's cache and the table, or it would be freed twice.
void Anzeige_Freigeben() {
    for (Trikot_Symbol& t : einzel_trikot) {
        if (t.bild) Free_RP(t.bild);
        t = Trikot_Symbol{};
    }
    Anzeige_Bilder_Freigeben();
    for (RastPort*& p : Anzeige_Bildtabelle) {
        if (p) Free_RP(p);
        p = nullptr;
    }
    hintergrund_pixel = -1;
}

// With a count of 0 Out_Anziege_Tafel_Neu1 returns at once, until a board is entered with counters
// again.
void Anzeige_Anzahl_Loeschen() {
    Anzeige_Tafel.anzahl = 0;
    Anzeige_Gezeichnet = 0;
}

// Creates just the surfaces that do not exist yet, so repeated calls are harmless to existing
// ones. A new surface sets its own refresh bit, which forces a full redraw.
void Anzeige_Flaechen_Anlegen() {
    M_Merge();
    const int32_t depth = Screen_Depth ? Screen_Depth : 16;
    if (!BackgroundRP) {
        BackgroundRP = Open_Lock_RP(640, 480, depth);
        Anzeige_Tafel.refresh |= Anzeige_Flaechen;
    }
    if (!Background2RP) {
        Background2RP = Open_Lock_RP(640, 480, depth);
        Anzeige_Tafel.refresh |= Anzeige_Flaechen;
    }
    copy_all(BackgroundRP, Background2RP);
}

void Spannung_Protokollieren(int32_t board) {
    if (board < 0 || board >= Anzeige_Bretter) return;
    Trace_Printf("Spannung:%d", Anzeige_Tafel.spannung[board]);
}

int32_t Anzeige_Wert(int32_t value) { return value; }
