// The fair-play, high-score and goal-scorer screens: half-transparent bars kept in the
// statistics cache, so that scrolling redraws only the rows.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "match/torszenen.h"
#include "menus/highscore.h"
#include "menus/statistik.h"
#include "menus/statistik_listen.h"
#include "platform/archives/imag_cache.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"
#include "menus/tabellen_rahmen.h"

// Draws the fair-play, high-score and goal-scorer tables as a panel 440 pixels wide at (100, 60).
// Each Get_ function describes its screen in a Schirm and hands it to bauen, which blends the bars
// with the background, keeps them in Statistik_HintergrundRP and prints fresh rows on top through
// Statistik_TextRP. The marks in Statistik_Cache_Marken say whose bars the shared picture holds,
// so storing one screen invalidates the others. Scroll callbacks move the first row and redraw
// from that cache. Row positions recur in bars, texts and click tests and must change together.
int32_t Fairplay_Hervorgehoben = -1;
int32_t Fairplay_Letzte_Position = -1;
int32_t Torschuetzen_Erster = 0;

namespace {

// kX and kY turn panel into screen coordinates: a bar at panel y 52 appears at screen y 112.
constexpr int32_t kW = 440, kX = 100, kY = 60;
constexpr int32_t kText = 0x0821;
constexpr int32_t kFairplayOben = 34;

uint16_t farbe(int32_t n) { return uint16_t(Colour_Table[n] & 0xFFFF); }

// With area set, the full panel width is registered whatever x and w are, so one bar per row is
// enough to cover the row.
void flaeche(RastPort* p, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour, bool area) {
    Bar(p, x, y, w, h, farbe(colour));
    if (area) Tabelle_Area_Add(0, y, kW, h);
}

void tisch_schrift(RastPort* picture) {
    if (picture && Helv09) Set_Font(picture, Helv09, 16, 1);
}

void text_ebene_leeren(int32_t h) {
    // Colour 0 is what bauen later skips as transparent. The layer is 360 high, hence the limit.
    if (Statistik_TextRP) Bar(Statistik_TextRP, 0, 0, kW, std::min(h, 360), 0);
}

const int32_t* zeilen_farben() {
    // Static because the pointer outlives the call; refilled each time so that a changed
    // Colour_Table takes effect.
    static int32_t colours[20];
    for (int32_t& c : colours) c = int32_t(farbe(25));
    return colours;
}

// The card picture of the screen's depth: 114 x 23 pixels of 16 bits.
RastPort* karten_bild() {
    constexpr int32_t w = 114, h = 23, bytes = w * h * 2;
    std::vector<uint8_t> pixels(bytes, 0);
    // One picture is 114 x 23 x 2 = 5,244 bytes; at depth 15 that size is passed as the fourth
    // argument instead of 0.
    Load_Imag_Block("karten.img", 2, pixels.data(), Screen_Depth == 15 ? bytes : 0, bytes);
    // The buffer starts as zeros, so all zeros is taken as nothing loaded and no picture is
    // returned.
    bool any = false;
    for (uint8_t b : pixels) any |= b != 0;
    if (!any) return nullptr;
    RastPort* rp = Open_Lock_RP(w, h, Screen_Depth);
    if (!rp) return nullptr;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const int32_t i = 2 * (y * w + x);
            Set_Pixel(rp, x, y, pixels[size_t(i)] | pixels[size_t(i) + 1] << 8);
        }
    return rp;
}

// What one screen adds to the common steps.
struct Schirm {
    int32_t hoehe;
    int32_t marke;
    void (*balken)(RastPort* p);
    // May be null. Runs after the blend, so what it draws is not made half-transparent, yet it
    // still goes into the cache.
    void (*nach_blende)(RastPort* p);
    // Runs on every build that has a panel, cached or not; layer may be null, and then the text
    // goes straight to p.
    void (*texte)(RastPort* p, RastPort* layer);
    bool cache_gueltig;
};

// Opens P and W, takes the bars from the cache or draws and blends them, prints the texts and
// shows P; returns whether the bars came from the cache.
bool bauen(const Schirm& s, RastPort* screen, RastPort* background) {
    RastPort* p = Open_Lock_RP(kW, s.hoehe, Screen_Depth);
    RastPort* w = Open_Lock_RP(kW, s.hoehe, Screen_Depth);
    // Cached and fresh builds print into the same layer, so the previous text must go first.
    text_ebene_leeren(s.hoehe);
    Tabelle_Areas_Clear();
    const bool cached = s.cache_gueltig && Statistik_HintergrundRP;
    if (p && cached) {
        Blit(Statistik_HintergrundRP, 0, 0, kW, s.hoehe, p, 0, 0);
    } else if (p && w) {
        Bar(p, 0, 0, kW, s.hoehe, 0);
        s.balken(p);
        if (background) Blit(background, kX, kY, kW, s.hoehe, w, 0, 0);
        // w holds the background under the panel and p the bars; the result replaces p.
        Blende(w, p, p, 0, 0, 2, 11);
        if (s.nach_blende) s.nach_blende(p);
        // Stored before any text is printed; otherwise old rows would show through after
        // scrolling.
        if (Statistik_HintergrundRP) Blit(p, 0, 0, kW, s.hoehe, Statistik_HintergrundRP, 0, 0);
        Statistik_Marke_Setzen(s.marke);
    } else if (!p && Statistik_HintergrundRP && screen) {
        Blit(Statistik_HintergrundRP, 0, 0, kW, s.hoehe, screen, kX, kY);
    }
    if (p) {
        tisch_schrift(p);
        tisch_schrift(Statistik_TextRP);
        s.texte(p, Statistik_TextRP);
        if (Statistik_TextRP) Blit_Transp(Statistik_TextRP, 0, 0, kW, s.hoehe, p, 0, 0, 0);
    }
    if (w) Free_RP(w);
    if (p) {
        Show_Tabelle(p, ScreenRP ? ScreenRP : screen, cached ? -1 : 0, kX, kY);
        // Keeps screen equal to the visible panel, because parts of it are copied back later, for
        // instance to remove the row highlight.
        if (screen && screen != ScreenRP) Blit(p, 0, 0, kW, s.hoehe, screen, kX, kY);
        Free_RP(p);
    }
    return cached;
}

void slider_entfernen() {
    if (BackgroundRP && ScreenRP) Blit(BackgroundRP, 545, 155, 20, 176, ScreenRP, 545, 155);
}

// Fair play.
void fairplay_balken(RastPort* p) {
    // Rows are 24 high with a gap of 2: the tenth starts at 52 + 234 = 286 and ends before 310,
    // and the lower bar follows at 34 + 18 + 260 = 312.
    const int32_t n = Fairplay_Seite, top = kFairplayOben;
    flaeche(p, 0, top, kW, 16, 27, true);
    flaeche(p, 0, top + 18 + 26 * n, kW, 16, 27, true);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t y = 52 + 26 * i;
        flaeche(p, 0, y, 24, 24, 25, true);
        flaeche(p, 50, y, 218, 24, 25, false);
        for (int32_t x : {270, 308, 346}) flaeche(p, x, y, 36, 24, 25, false);
        flaeche(p, 384, y, 56, 24, 25, false);
    }
}

void fairplay_karten(RastPort* p) {
    RastPort* cards = karten_bild();
    if (!cards) return;
    // One picture spans the three card columns: from 270 it reaches 384, where the points column
    // begins.
    for (int32_t i = 0; i < Fairplay_Seite; ++i) Blit_Transp(cards, 0, 0, 114, 23, p, 270, 52 + 26 * i, 0);
    Free_RP(cards);
}

void fairplay_zeilen(RastPort* layer, int32_t y) {
    int32_t first = 0;
    Fairplay_Zeilen_Anzahl(&first);
    // Ids are pushed in display order, so a row number from Fairplay_Zeile_Waehlen matches its
    // place in this list.
    Clear_Table_Row_Ids();
    for (int32_t i = first; i < first + Fairplay_Seite && i < Fairplay_Anzahl; ++i) {
        const int32_t r = i - first;
        const uint16_t club = Fairplay_Reihen[i];
        const uint32_t w = club < Anzahl_Ligavereine ? uint32_t(Fairplay_Konto[club]) : 0;
        Push_Table_Row_Id(club);
        char line[200];
        std::snprintf(line, sizeof line, "@TR0020%d.@TL0054@C0%s@TZ0288%d@TZ0326%d@TZ0364%d@TR0430%d", int(i + 1),
                      Team_Name_Text(club), int(w & 0xFF), int(w >> 8 & 0xFF), int(w >> 16 & 0xFF),
                      int(Fairplay_Punkte(club)));
        const int32_t colours[1] = {Verein_Farbe(club, kText)};
        if (layer) Print_Layout(layer, line, 4, y + 26 + 26 * r, kText, colours);
        if (layer) Draw_Wappen_Klein(club, layer, 25, y + 18 + 26 * r);
    }
}

void fairplay_texte(RastPort* p, RastPort* layer) {
    RastPort* t = layer ? layer : p;
    Tabelle_Titel_Zeigen(t, 4, kFairplayOben + 26 * Fairplay_Seite + 22);
    Print_Layout(t, "@TL0054Verein@TZ0288Gelb@TZ0326G/R@TZ0364Rot@TR0434Punkte", 0, 39, kText, zeilen_farben());
    fairplay_zeilen(t, kFairplayOben);
}

// High scores.
void highscore_balken(RastPort* p) {
    const int32_t n = Highscore_Zeilen_Anzahl();
    Tabelle_Area_Add(0, 0, kW, 64);
    flaeche(p, 0, 66 + 64 * n, kW, 16, 27, true);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t c = 66 + 64 * i;
        flaeche(p, 0, c, 16, 58, 25, false);
        flaeche(p, 128, c, 128, 18, 27, false);
        flaeche(p, 128, c + 20, 128, 18, 25, false);
        flaeche(p, 128, c + 40, 76, 18, 25, false);
        flaeche(p, 206, c + 40, 50, 18, 25, false);
        const int32_t xs[7] = {260, 292, 317, 342, 367, 392, 417};
        for (int32_t k = 0; k < 7; ++k) {
            const int32_t w = k ? 23 : 30;
            flaeche(p, xs[k], c, w, 38, 25, false);
            flaeche(p, xs[k], c + 40, w, 18, 25, false);
        }
        // One area covers the whole row, which is why its bars pass false above.
        Tabelle_Area_Add(0, c, kW, 58);
    }
}

void kopfbild(RastPort* p, int32_t n) {
    if (RastPort* head = Load_Gfx(n)) {
        Blit(head, 0, 0, kW, 64, p, 0, 0);
        Free_RP(head);
    }
}

void highscore_texte(RastPort* p, RastPort* layer) {
    RastPort* t = layer ? layer : p;
    Tabelle_Titel_Zeigen(t, 4, 70 + 64 * Highscore_Zeilen_Anzahl());
    Highscore_Zeilen_Drucken(t, 48);
    kopfbild(p, 460);
}

// Goal scorers.
int32_t torschuetzen_cache_zeilen = -1;

void torschuetzen_balken(RastPort* p) {
    // Four rows fill the panel exactly: the lower bar then starts at 78 + 256 = 334 and ends at
    // 350, the panel height.
    const int32_t n = Torschuetzen_Zeilen_Anzahl();
    Tabelle_Area_Add(0, 0, kW, 64);
    flaeche(p, 0, 78 + 64 * n, kW, 16, 27, true);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t l = 78 + 64 * i;
        flaeche(p, 0, l, 16, 58, 25, false);
        flaeche(p, 78, l, 128, 18, 26, false);
        flaeche(p, 78, l + 20, 128, 18, 25, false);
        flaeche(p, 78, l + 40, 76, 18, 25, false);
        flaeche(p, 156, l + 40, 50, 18, 25, false);
        flaeche(p, 266, l, 80, 18, 26, false);
        flaeche(p, 348, l, 10, 18, 26, false);
        flaeche(p, 360, l, 80, 18, 26, false);
        flaeche(p, 266, l + 20, 58, 18, 25, false);
        flaeche(p, 326, l + 20, 56, 18, 25, false);
        flaeche(p, 384, l + 20, 56, 18, 25, false);
        Tabelle_Area_Add(0, l, kW, 58);
    }
    // Remembered because the cached bars fit only this number of rows; Get_Tabelle_Torschuetzen
    // compares it before using them.
    torschuetzen_cache_zeilen = n;
}

void torschuetzen_zeilen(RastPort* p, RastPort* layer, int32_t y) {
    // All eight are disabled and moved out of reach first, so rows without a scorer keep no button
    // from the previous list.
    for (Button& b : Torschuetzen_Zeilen_Knoepfe) b.enabled = 0, b.selected = 0, b.x = -1000;
    for (int32_t& s : Torschuetzen_Szene) s = -1;
    const int32_t n = Torschuetzen_Zeilen_Anzahl();
    for (int32_t r = 0; r < n; ++r) {
        const int32_t e = Torschuetzen_Erster + r;
        if (e >= Torschuetzen_Anzahl) break;
        const Torschuetzen_Eintrag& s = Torschuetzen_Liste[e];
        // With y = 60, row 0 starts at 78, the top of its bars in torschuetzen_balken.
        const int32_t t = y + 18 + 64 * r;
        Draw_SpieKo(s.spieler, p, 18, t, 58, 58);
        if (s.verein < Anzahl_Vereine) Draw_Wappen(s.verein, p, 208, t);
        // "mehr" needs a second scene to move on to, "anschauen" just one.
        Torschuetzen_Zeilen_Knoepfe[r] = Button{"mehr", 272, t + 44, uint8_t(s.szenen > 1), 0, 0};
        Torschuetzen_Zeilen_Knoepfe[r + 4] = Button{"anschauen", 358, t + 44, uint8_t(s.szenen >= 1), 0, 0};
        char line[160];
        std::snprintf(line, sizeof line, "@TR0015%d.", int(e + 1));
        Print_Layout(layer, line, 0, t + 6, kText, nullptr);
        std::snprintf(line, sizeof line, "@TL0082%s", Spieler_Name_Text(s.spieler));
        Print_Layout(layer, line, 0, t + 6, kText, nullptr);
        if (s.verein < Anzahl_Vereine) {
            std::snprintf(line, sizeof line, "@TL0082%s", Team_Name_Text(s.verein));
            Print_Layout(layer, line, 0, t + 26, kText, nullptr);
        }
        std::snprintf(line, sizeof line, "@TL0082Punkte@TR0200%d", int(s.tore));
        Print_Layout(layer, line, 0, t + 46, kText, nullptr);
        // The recorded goal the row points at: its match, day, minute and score. "anschauen"
        // plays that scene by its own number.
        Torszenen_Anfrage goal{};
        // The number is kept for torschuetzen_steuern, while goal receives the details for the
        // text.
        Torschuetzen_Szene[r] = Torschuetzen_Szene_Zeile(e, &goal);
        // Without a scene the name, club and points stay, and only the match details are left out.
        if (Torschuetzen_Szene[r] < 0) continue;
        char home[24] = "", away[24] = "", date[40] = "", minute[24], score[24];
        if (goal.feld[2] >= 0) Get_Verein_Kurzname(uint16_t(goal.feld[2]), home);
        if (goal.feld[3] >= 0) Get_Verein_Kurzname(uint16_t(goal.feld[3]), away);
        Date_Text(uint32_t(Saison_Starttag + std::max(goal.feld[4], 0)), date, 0);
        std::snprintf(minute, sizeof minute, "%d. Min.", int(goal.feld[5]));
        std::snprintf(score, sizeof score, "%d:%d", int(goal.feld[6]), int(goal.feld[7]));
        std::snprintf(line, sizeof line, "@TL0270%s@TZ0352-@TL0364%s", home, away);
        Print_Layout(layer, line, 0, t + 6, kText, nullptr);
        std::snprintf(line, sizeof line, "@TL0270%s@TZ0352%s@TZ0409%s", date, minute, score);
        Print_Layout(layer, line, 0, t + 26, kText, nullptr);
    }
}

void torschuetzen_texte(RastPort* p, RastPort* layer) {
    RastPort* t = layer ? layer : p;
    const int32_t n = Torschuetzen_Zeilen_Anzahl();
    Tabelle_Titel_Zeigen(t, 4, 82 + 64 * n);
    torschuetzen_zeilen(p, t, 60);
    Draw_Pulldown_At(p, Torschuetzen_Zeilen_Knoepfe, 8, 0, 0);
    // Drawing used panel coordinates, but clicks need screen ones: "mehr" in row 0 moves from
    // (272, 122) to (372, 182). This must come after the drawing.
    for (Button& b : Torschuetzen_Zeilen_Knoepfe) b.x += kX, b.y += kY;
    kopfbild(p, 461);
}

}  // namespace

int32_t Torschuetzen_Zeilen_Anzahl() { return std::min(Torschuetzen_Anzahl, 4); }

int32_t Get_Tabelle_Fairplay(RastPort* screen, RastPort* background, int32_t) {
    Trace_Name("Get_Tabelle_Fairplay");
    const Schirm s{kFairplayOben + 320, Marke_Fairplay, fairplay_balken, fairplay_karten, fairplay_texte,
                   Statistik_Cache_Marken[Marke_Fairplay] != 0};
    // Installed only for a fresh build; redraws during scrolling find the mark set and skip it.
    if (!s.cache_gueltig) Statistik_Rollen_Vorgabe(Fairplay_Rollen);
    bauen(s, screen, background);
    Tabelle_Titel_Manager(nullptr);
    return 0;
}

void Fairplay_Rollen() {
    const int32_t position = Scroll_View_Shown_Value;
    // Ignoring the position already drawn avoids a full redraw for each callback while the slider
    // rests.
    if (position < 0 || position == Fairplay_Letzte_Position) return;
    Fairplay_Erster = position;
    Get_Tabelle_Fairplay(Background2RP, BackgroundRP, 0);
    Fairplay_Letzte_Position = position;
}

int32_t Fairplay_Zeile_Waehlen(RastPort* screen) {
    const int32_t mx = Get_Mouse_X(), my = Get_Mouse_Y();
    int32_t row = -1;
    // The hit area is the name bar in screen coordinates, x 150 to 367. A pointer at y 140 lies in
    // 138 to 161, so row 1; the 2 lines between rows hit nothing.
    for (int32_t i = 0; i < Fairplay_Seite && i < Fairplay_Anzahl; ++i)
        if (mx >= 150 && mx < 368 && my >= 112 + 26 * i && my < 112 + 26 * i + 24) row = i;
    // The highlight is painted on ScreenRP alone, so copying the row from screen removes it.
    auto restore = [&](int32_t r) {
        if (r >= 0 && screen && ScreenRP) Blit(screen, 150, 112 + 26 * r, 218, 24, ScreenRP, 150, 112 + 26 * r);
    };
    if (row >= 0 && row != Fairplay_Hervorgehoben) {
        Wait_Vbl(1);
        restore(Fairplay_Hervorgehoben);
        if (ScreenRP && Statistik_TextRP)
            Fill_Mask_Colour(ScreenRP, Statistik_TextRP, 150, 112 + 26 * row, 218, 24, farbe(24));
        Fairplay_Hervorgehoben = row;
    } else if (row < 0 && Fairplay_Hervorgehoben >= 0) {
        restore(Fairplay_Hervorgehoben);
        Fairplay_Hervorgehoben = -1;
    }
    return Get_Buttons() == 1 ? Fairplay_Hervorgehoben : -1;
}

int32_t Get_Tabelle_Highscore(RastPort* screen, RastPort* background, int32_t) {
    Trace_Name("Get_Tabelle_Highscore");
    // The strip lies to the right of the panel, which ends at x 539, so bauen would not cover a
    // slider left from another page.
    slider_entfernen();
    const Schirm s{350, Marke_Highscore, highscore_balken, nullptr, highscore_texte,
                   Statistik_Cache_Marken[Marke_Highscore] != 0};
    bauen(s, screen, background);
    return 0;
}

void Highscore_Rollen() {
    const int32_t position = Scroll_View_Shown_Value;
    // Needs the stored bars, since this path never draws them itself; without them nothing
    // changes, not even the first row.
    if (position < 0 || position == Highscore_Erster || !Statistik_Cache_Marken[Marke_Highscore] ||
        !Statistik_HintergrundRP)
        return;
    Highscore_Erster = position;
    RastPort* p = Open_Lock_RP(kW, 350, Screen_Depth);
    if (!p) return;
    Blit(Statistik_HintergrundRP, 0, 0, kW, 350, p, 0, 0);
    text_ebene_leeren(350);
    tisch_schrift(Statistik_TextRP);
    if (Statistik_TextRP) {
        Highscore_Zeilen_Drucken(Statistik_TextRP, 48);
        Blit_Transp(Statistik_TextRP, 0, 64, kW, 270, p, 0, 64, 0);
    }
    if (ScreenRP) Blit(p, 0, 64, kW, 270, ScreenRP, kX, 124);
    if (Background2RP) Blit(p, 0, 64, kW, 270, Background2RP, kX, 124);
    Free_RP(p);
}

int32_t Get_Tabelle_Torschuetzen(RastPort* screen, RastPort* background, int32_t) {
    Trace_Name("Get_Tabelle_Torschuetzen");
    // The mark alone is not enough: going from 4 scorers to 2 would reuse bars with two empty
    // rows.
    const bool valid =
        Statistik_Cache_Marken[Marke_Torschuetzen] != 0 && torschuetzen_cache_zeilen == Torschuetzen_Zeilen_Anzahl();
    const Schirm s{350, Marke_Torschuetzen, torschuetzen_balken, nullptr, torschuetzen_texte, valid};
    bauen(s, screen, background);
    return 0;
}

void Torschuetzen_Rollen() {
    const int32_t position = Scroll_View_Shown_Value;
    if (position < 0) return;
    // Keeps Torschuetzen_Erster equal to the slider, which stops torschuetzen_steuern from drawing
    // the same position again.
    Torschuetzen_Erster = position;
    Get_Tabelle_Torschuetzen(Background2RP, BackgroundRP, 0);
}
