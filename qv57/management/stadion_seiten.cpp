// The stadium page of the club menu: the inner facilities, stand blocks and surroundings tabs with
// their stadium picture and side list, the data tab with its curves, records and prices, and the
// view switch between the current and the ordered stadium.
#include "management/stadion_seiten.h"

#include <algorithm>
#include <cstdio>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/finanz_menue.h"
#include "management/monatsgeld.h"
#include "management/stadion.h"
#include "management/stadion_auftrag.h"
#include "management/stadion_bild.h"
#include "menus/reihen.h"
#include "menus/statistik_unterseiten.h"
#include "menus/tabellen_rahmen.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/kit_pixels.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Builds the four tabs of the stadium page, each as an off-screen picture of 440 x 360 that is
// shown at screen position 100, 60. A builder paints its bands, blends them with the given
// background, adds pictures and text on top and hands the result to Show_Tabelle. The stadium
// picture is drawn from Stadion_Beschreibung, which has to be filled through Stadion_Ansicht_Holen
// before a picture tab is built. The data tab is completed by Stadion_Daten_Rollen_Setzen, whose
// slider callbacks store a new price and repaint just that price's strip.
Button Stadion_Ansicht_Knoepfe[2] = {{"Zukunft", 110, 376, 1, 0, 0}, {"Aktuell", 190, 376, 1, 1, 0}};
uint8_t Innenanlagen_Frei[8];
RastPort* Tribuenen_Eigenschaften = nullptr;

// The order matters: entries 0 to 5 share their index with Kurven_Tabelle and
// Stadion_Kurven_Farbe, entry 6 is handed to Stadion_Kurven_Daten, and entry 8 is overwritten from
// the manager's record on each build. The positions count from the screen's corner, not the
// page's.
Button Stadion_Kurven_Knoepfe[9] = {
    {"Zuschauer", 148, 266, 1, 1, 0}, {"Eintritt", 228, 266, 1, 1, 0},  {"Wert", 308, 266, 1, 1, 0},
    {"Zus\x84tz. Ein.", 388, 266, 1, 1, 0}, {"Einnahmen", 468, 266, 1, 1, 0}, {"Kosten", 148, 290, 1, 1, 0},
    {"Absolut", 228, 290, 1, 1, 0},   {"Relativ", 308, 290, 1, 0, 0},   {"Aktivieren", 468, 290, 1, 0, 0}};
const uint16_t Stadion_Kurven_Farbe[6] = {0x07E0, 0xFCE0, 0xF800, 0x07FF, 0x630C, 0x001F};

// Doubles as the last position handled: regler_bewegt compares against it, so a callback without
// movement does nothing.
int32_t Stadion_Regler_Stand[3] = {-1, -1, -1};

namespace {

constexpr int32_t kW = 440, kH = 360;
// Page-relative label positions of blocks A-H on the stadium picture.
constexpr int16_t Block_Marke[8][2] = {{120, 78}, {178, 68}, {250, 78}, {278, 114},
                                       {250, 156}, {178, 166}, {120, 156}, {88, 114}};

uint16_t farbe(int32_t n) {
    return uint16_t(Colour_Table[n] & 0xFFFF);
}
// Values of 4 and above fall back to manager 0, which keeps the lookups of this page within the
// first four records.
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : 0;
}
uint16_t verein() {
    return Manager_Verein(manager());
}

// Bands blended into the screen behind the page, then the balance line and the table title.
void rahmen(RastPort* p, RastPort* background) {
    // The area list is shared by the tabs, so it is emptied before this one enters its three
    // bands. They cover y 0 to 16, 18 to 336 and 338 to 354, with gaps of two pixels between them.
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, kW, 16), Tabelle_Area_Add(0, 18, kW, 318), Tabelle_Area_Add(0, 338, kW, 16);
    Bar(p, 0, 0, kW, kH, 0);
    Bar(p, 0, 0, kW, 16, farbe(27));
    Bar(p, 0, 338, kW, 16, farbe(27));
    // Three grounds stacked without a gap: 228 + 17 = 245 and 245 + 17 = 262. The first one lies
    // under the balance line, which is printed at y 232.
    Bar(p, 280, 228, 160, 17, farbe(25));
    Bar(p, 280, 245, 160, 17, farbe(26));
    Bar(p, 280, 262, 160, 36, farbe(25));
    // Blending has to come before any picture or text, or those would be mixed with the screen as
    // well. If the work picture can't be opened, the page keeps its plain bars.
    kit::Work_Picture blend(kW, kH, Screen_Depth);
    if (blend) {
        if (background) Blit(background, 100, 60, kW, kH, blend.get(), 0, 0);
        Blende(blend.get(), p, p, 0, 0, 2, 11);
    }
    if (Helv09) Set_Font(p, Helv09, 16, 1);
}

// The balance line, the table title and the view buttons; printed over the picture, so that
// none of them is hidden by its ground.
void beschriften(RastPort* p) {
    char money[32], line[96];
    Format_Money(money, Manager_I32(manager(), MD::Kontostand), 0x80, " DM");
    std::snprintf(line, sizeof line, "@TL0284%s@TR0434%s", Text(1090), money);
    Print_Layout(p, line, 0, 232, 0x0821, nullptr);
    Tabelle_Titel_Zeigen(p, 0, 342);
    Draw_Pulldown_At(p, Stadion_Ansicht_Knoepfe, 2, 100, 60);
    if (Helv09) Set_Font(p, Helv09, 16, 1);
}

// Eight 68 x 24 entries from gfx base + 5 n + level; those at their maximum darkened.
void leiste(RastPort* p, int32_t page, const int32_t* bases, const uint8_t* levels) {
    for (int32_t n = 0; n < 8; ++n) {
        // The base numbers used by the callers lie 5 apart, so a level has to be 0 to 4; a 5 would
        // already fetch the first picture of the next facility.
        RastPort* e = Load_Gfx(bases[n] + levels[n]);
        // A picture that can't be loaded only leaves its own slot empty; the other rows keep their
        // places because y depends on n alone.
        if (!e) continue;
        Blit(e, 0, 0, 68, 24, p, 372, 20 + 25 * n);
        Free_RP(e);
        // Darkening works on the page, not on the loaded entry, and so must follow the blit.
        if (Leiste_Abgedunkelt(page, n)) Darken_Area(p, 372, 20 + 25 * n, 68, 24, 45);
    }
}

// Last step of the three picture tabs. The build counter is raised before the page appears, which
// tells the input step that the page under it is new.
void zeigen(RastPort* p, RastPort* target) {
    ++Stadion_Seite_Gebaut;
    beschriften(p);
    Show_Tabelle(p, target, 0, 100, 60);
}

// Curve points and records come from the statistics; the records' cells lie in three columns.
void daten_rahmen(RastPort* p) {
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, kW, 16);
    // Six rows of 14 from y 18 end at 18 + 14 * 6 = 102, exactly where the next band starts. The
    // areas entered here and the bars painted below use the same offsets and have to be changed
    // together.
    for (int32_t r = 0; r < 6; ++r) Tabelle_Area_Add(0, 18 + 14 * r, kW, 14);
    Tabelle_Area_Add(0, 102, kW, 16), Tabelle_Area_Add(0, 120, kW, 80), Tabelle_Area_Add(0, 200, kW, 56);
    for (int32_t q = 0; q < 3; ++q) Tabelle_Area_Add(0, 260 + 20 * q, kW, 20);
    Tabelle_Area_Add(0, 320, kW, 16);
    Bar(p, 0, 0, kW, kH, 0);
    Bar(p, 0, 0, kW, 16, farbe(27));
    // The bars are 13 high in steps of 14, which leaves a one-pixel line between the rows. The
    // three value columns start 116 apart at 94, 210 and 326, and the last ends at 326 + 114 =
    // 440, the page's edge.
    for (int32_t r = 0; r < 6; ++r) {
        const uint16_t c = farbe(r == 0 ? 26 : 25);
        Bar(p, 0, 18 + 14 * r, 92, 13, c);
        Bar(p, 94, 18 + 14 * r, 114, 13, c);
        Bar(p, 210, 18 + 14 * r, 114, 13, c);
        Bar(p, 326, 18 + 14 * r, 114, 13, c);
    }
    Bar(p, 0, 102, kW, 16, farbe(26));
    Bar(p, 0, 120, kW, 80, farbe(25));
    for (int32_t q = 0; q < 3; ++q) Bar(p, 0, 260 + 20 * q, kW, 19, farbe(25));
    Bar(p, 0, 320, kW, 16, farbe(27));
    const uint16_t axis = farbe(26);
    Draw_Line(p, 4, 124, 4, 196, axis);
    Draw_Line(p, 4, 196, 436, 196, axis);
    // The grid divides the axis from 4 to 436 into 16 parts of 27 pixels; the last line falls at
    // 31 + 27 * 15 = 436, the axis's end.
    for (int32_t i = 0; i < 16; ++i) Draw_Line(p, 31 + 27 * i, 124, 31 + 27 * i, 195, axis);
}

// The price line of slider q with its centre, label and right tab.
const char* preis_zeile(int32_t q, int32_t centre, int32_t label, int32_t right) {
    // One buffer serves all calls, so a returned line is valid only until the next call. Both
    // callers print it at once.
    static char line[128];
    char money[32], figure[24] = {};
    const uint16_t c = verein();
    const uint8_t* m = Manager_Daten[manager()];
    if (q == 0) {
        Format_Money(money, m[MS::Eintritt], 0x80, " DM");
        Format_Number(figure, Benoetigte_Zuschauer(), 0x80);
        std::snprintf(line, sizeof line, "@TZ%04d%s@TL%04dBen\x94t. Zuschauer@TR%04d%s", int(centre), money,
                      int(label), int(right), figure);
    } else if (q == 1) {
        // Without a valid club index the price and the ticket count are shown as 0 instead of
        // reading past the club tables.
        Format_Money(money, c < Anzahl_Vereine ? Verein_Dauerkartenpreis[c] : 0, 0x80, " DM");
        Format_Number(figure, c < Anzahl_Vereine ? Verein_Dauerkarten[c] : 0, 0x80);
        std::snprintf(line, sizeof line, "@TZ%04d%s@TL%04dDauerkarten@TR%04d%s", int(centre), money, int(label),
                      int(right), figure);
    } else {
        // This slider has no second figure, so label and right are not used here; its strip is
        // narrower for the same reason.
        Format_Money(money, m[MS::Topzuschlag], 0x80, " DM");
        std::snprintf(line, sizeof line, "@TZ%04d%s", int(centre), money);
    }
    return line;
}

// Slider q's price strip at screen (348, 320 + 20 q) in the look of the page's price rows, drawn
// to the screen and to the page's background.
void preis_streifen(int32_t q) {
    // The strip's origin is page position 248, 260 + 20 q. Centre 20 and label 46 inside the strip
    // therefore meet the columns 268 and 294 that Get_Tabelle_Stadion_Daten prints with.
    const int32_t w = q == 2 ? 40 : 192, x = 348, y = 320 + 20 * q;
    kit::Work_Picture s(w, 16, Screen_Depth), b(w, 16, Screen_Depth);
    if (!s || !b) return;
    // The ground is taken from BackgroundRP rather than from the screen, as the screen still
    // carries the old price, which would shine through the blend.
    if (BackgroundRP) Blit(BackgroundRP, x, y, w, 16, s.get(), 0, 0);
    Bar(b.get(), 0, 0, w, 16, farbe(25));
    Blende(s.get(), b.get(), s.get(), 0, 0, 2, 11);
    if (Helv09) Set_Font(s.get(), Helv09, 16, 1);
    Print_Layout(s.get(), preis_zeile(q, 20, 46, 188), 0, 4, 0x0821, nullptr);
    // Both copies are needed: with the screen alone, anything later restored from Background2RP
    // would bring the old price back.
    if (ScreenRP) Blit(s.get(), 0, 0, w, 16, ScreenRP, x, y);
    if (Background2RP) Blit(s.get(), 0, 0, w, 16, Background2RP, x, y);
}

// Handles a slider's movement: a negative or unchanged position is ignored, and a new one is noted
// before it is stored. A value that store turns down is therefore not offered again until the
// slider moves on, and the strip is repainted only after store has returned true.
void regler_bewegt(int32_t q, bool (*store)(int32_t)) {
    const int32_t v = Stadion_Regler[q].x_value;
    if (v < 0 || v == Stadion_Regler_Stand[q]) return;
    Stadion_Regler_Stand[q] = v;
    if (store(v)) preis_streifen(q);
}
// A slider's callback takes no arguments, so each slider needs a function of its own that binds
// its index to its store function.
void eintritt_bewegt() {
    regler_bewegt(0, Eintritt_Regler);
}
void dauerkarten_bewegt() {
    regler_bewegt(1, Dauerkarten_Regler);
}
void topzuschlag_bewegt() {
    regler_bewegt(2, Topzuschlag_Regler);
}

}  // namespace

void Stadion_Daten_Rollen_Setzen() {
    // Highest position of each slider; together with x_min 0 they give the ranges 0 to 30, 0 to
    // 799 and 0 to 14.
    constexpr int32_t top[3] = {30, 799, 14};
    void (*const action[3])() = {eintritt_bewegt, dauerkarten_bewegt, topzuschlag_bewegt};
    const int32_t stored[3] = {Eintritt_Position(), Dauerkarten_Position(), Topzuschlag_Position()};
    for (int32_t q = 0; q < 3; ++q) {
        Scroll_View& r = Stadion_Regler[q];
        // The old view has to be freed before the fresh one is assigned over it, because the
        // assignment would lose whatever it still holds.
        Scroll_View_Free(&r);
        r = Scroll_View{};
        // On the page the view spans x 96 to 244, between the row's name at 4 and the price strip
        // that starts at 248.
        r.view_x = 196, r.view_y = int16_t(320 + 20 * q), r.view_width = 148, r.view_height = 20;
        r.track_width = 148, r.track_height = 16, r.ball_y_offset = 2;
        r.frame_width = 16, r.frame_height = 16, r.frame_count = 16;
        r.ball_width = 16, r.ball_height = 16;
        r.x_min = 0, r.x_max = int16_t(top[q]);
        r.callback = action[q];
        // The stored price sets the position only the first time. Setting it before
        // Scroll_View_Init also means that a callback at the starting position counts as no
        // movement.
        if (Stadion_Regler_Stand[q] < 0) Stadion_Regler_Stand[q] = stored[q];
        if (ScreenRP) Scroll_View_Init(&r, ScreenRP, Stadion_Regler_Stand[q], 0);
    }
}

void Stadion_Daten_Freigeben() {
    Stadion_Regler_Freigeben();
}

bool Stadion_Zukunft() {
    return Stadion_Ansicht_Knoepfe[0].selected != 0;
}

// With planned 0 the current stadium is described whatever the view switch says.
void Stadion_Ansicht_Holen(int32_t planned, uint16_t club) {
    Stadion_Bild_Daten(planned && Stadion_Zukunft() ? 1 : 0, club);
}

void Stadion_Titel_Setzen() {
    Stadion_Titel();
}

void Get_Tabelle_Stadion_Innenanlagen(RastPort* screen, RastPort* background) {
    Trace_Name("Get_Tabelle_Stadion_Innenanlagen");
    // Done before the page is opened, so the list of facilities that can be extended is up to date
    // even when no picture can be made.
    Innenanlagen_Ausbaubar(verein(), Innenanlagen_Frei);
    kit::Work_Picture page(kW, kH, Screen_Depth);
    RastPort* p = page.get();
    // Without a page nothing is shown and the build counter stays as it is, so the input step does
    // not take the old page for a new one.
    if (!p) return;
    rahmen(p, background);
    Stadion_Bild_Zeichnen(p, 0, 18, Stadion_Beschreibung);
    constexpr int32_t bases[8] = {589, 594, 599, 604, 609, 614, 619, 624};
    const uint8_t* d = Stadion_Beschreibung;
    // The bytes are picked in the order of the side list, not of the description: rows 0 to 3 come
    // from 27, 28, 1 and 26, and byte 29 is left out. With d[1] = 3 the third row loads picture
    // 599 + 3 = 602.
    const uint8_t levels[8] = {d[27], d[28], d[1], d[26], d[30], d[31], d[32], d[33]};
    leiste(p, 0, bases, levels);
    zeigen(p, screen);
}

void Get_Tabelle_Stadion_Tribuenen(RastPort* screen, RastPort* background) {
    Trace_Name("Get_Tabelle_Stadion_Tribuenen");
    // Loaded once and kept over later builds; Stadion_Bild_Freigeben releases it. It is not drawn
    // here.
    if (!Tribuenen_Eigenschaften) Tribuenen_Eigenschaften = Load_Gfx(672);
    kit::Work_Picture page(kW, kH, Screen_Depth);
    RastPort* p = page.get();
    if (!p) return;
    rahmen(p, background);
    Stadion_Bild_Zeichnen(p, 0, 18, Stadion_Beschreibung);
    // The eight letters lie side by side in one picture, 20 pixels each, so block C is cut out at
    // x 40. They go on after the stadium picture, which would otherwise cover them.
    if (RastPort* letters = Load_Gfx(673)) {
        for (int32_t b = 0; b < 8; ++b)
            Blit_Transp(letters, 20 * b, 0, 20, 24, p, Block_Marke[b][0], Block_Marke[b][1], 0);
        Free_RP(letters);
    }
    // Opened once for all eight rows and freed after the loop. Each may be missing: the rows then
    // lack that picture but keep their text.
    RastPort* entry = Load_Gfx(671);
    RastPort* roof = Load_Gfx(669);
    RastPort* upgrade = Load_Gfx(670);
    const int32_t ordered = Stadion_Zukunft() ? 1 : 0;
    if (Helv08) Set_Font(p, Helv08, 16, 1);
    for (int32_t b = 0; b < 8; ++b) {
        const int32_t y = 20 + 25 * b;
        if (entry) Blit(entry, 0, 0, 68, 24, p, 372, y);
        char text[32];
        std::snprintf(text, sizeof text, "@TL0374Blk. %c", 'A' + b);
        Print_Layout(p, text, 0, y + 2, 0x0821, nullptr);
        std::snprintf(text, sizeof text, "@TL0374%d Pl.", int(Tribuenen_Leiste_Plaetze(b, ordered)));
        Print_Layout(p, text, 0, y + 13, 0x0821, nullptr);
        // The description holds one byte per block: 2 to 9 decide the roof mark and 18 to 25 the
        // upgrade mark. For block C (b = 2) these are bytes 4 and 20.
        if (roof && Stadion_Beschreibung[2 + b])
            Blit_Transp(roof, 0, 0, roof->bitmap->width, roof->bitmap->height, p, 372 + 43, y + 1, 0);
        if (upgrade && Stadion_Beschreibung[18 + b])
            Blit_Transp(upgrade, 0, 0, upgrade->bitmap->width, upgrade->bitmap->height, p, 372 + 55, y + 1, 0);
    }
    for (RastPort* r : {entry, roof, upgrade})
        if (r) Free_RP(r);
    zeigen(p, screen);
}

void Get_Tabelle_Stadion_Peripherie(RastPort* screen, RastPort* background) {
    Trace_Name("Get_Tabelle_Stadion_Peripherie");
    // Only the surroundings are prepared here; the stadium part of the picture still relies on the
    // description filled beforehand.
    Peripherie_Bild_Daten(Stadion_Zukunft() ? 1 : 0);
    kit::Work_Picture page(kW, kH, Screen_Depth);
    RastPort* p = page.get();
    if (!p) return;
    rahmen(p, background);
    Peripherie_Bild_Zeichnen(p, 0, 18, Stadion_Beschreibung, Peripherie_Beschreibung);
    constexpr int32_t bases[8] = {629, 634, 639, 644, 649, 654, 659, 664};
    leiste(p, 1, bases, Peripherie_Beschreibung);
    if (RastPort* halves = Load_Gfx(674)) {
        // The picture holds two halves of 136 pixels. Placed at 1 and 139 they leave a gap of two
        // and end at 275, clear of the bands that start at 280.
        Blit(halves, 0, 0, 136, 66, p, 1, 228);
        Blit(halves, 136, 0, 136, 66, p, 139, 228);
        Free_RP(halves);
    }
    char money[32], line[96];
    Format_Money(money, Stadion_Einnahmen(), 0x80, " DM");
    std::snprintf(line, sizeof line, "@TL0004Einnahmen:@TR0134%s", money);
    Print_Layout(p, line, 0, 298, 0x0821, nullptr);
    Format_Money(money, Stadion_Kosten(manager()), 0x80, " DM");
    std::snprintf(line, sizeof line, "@TL0143Ausgaben:@TR0276%s", money);
    Print_Layout(p, line, 0, 298, 0x0821, nullptr);
    zeigen(p, screen);
}

void Get_Tabelle_Stadion_Daten(RastPort* screen, RastPort* background) {
    Trace_Name("Get_Tabelle_Stadion_Daten");
    kit::Work_Picture page(kW, kH, Screen_Depth);
    RastPort* p = page.get();
    if (!p) return;
    daten_rahmen(p);
    // Grid and bars are down by now and get blended; curves and text follow afterwards and so keep
    // their full colours.
    kit::Work_Picture blend(kW, kH, Screen_Depth);
    if (blend) {
        if (background) Blit(background, 100, 60, kW, kH, blend.get(), 0, 0);
        Blende(blend.get(), p, p, 0, 0, 2, 11);
    }
    if (Helv09) Set_Font(p, Helv09, 16, 1);
    // The curves are computed anew on each build, because the state of the button "Absolut"
    // changes their values.
    Stadion_Kurven_Daten(Stadion_Kurven_Knoepfe[6].selected);
    for (int32_t s = 0; s < 6; ++s) {
        if (!Stadion_Kurven_Knoepfe[s].selected) continue;
        uint8_t h[38];
        // At most 38 points fit into h, and each height has to fit into a byte: 300 becomes 255
        // and -5 becomes 0 instead of wrapping round.
        const int32_t n = std::clamp(Kurven_Tabelle.anzahl[s], 0, 38);
        for (int32_t i = 0; i < n; ++i) h[i] = uint8_t(std::clamp(Kurven_Tabelle.y[s][i], 0, 255));
        Stadion_Kurve_Zeichnen(p, h, n, Stadion_Kurven_Farbe[s]);
    }
    // The button follows the manager's record, so a change of manager is reflected on the next
    // build.
    Stadion_Kurven_Knoepfe[8].selected = Manager_Daten[manager()][MS::Topschalter] ? 1 : 0;
    Zuschauer_Rekorde(p, 1, 0, 0);
    Print_Layout(p, "@TZ0220Stadion-Daten", 0, 4, 0x0821, nullptr);
    Tabelle_Titel_Zeigen(p, 0, 324);
    Print_Layout(p, "@TL0004Eintritt", 0, 264, 0x0821, nullptr);
    Print_Layout(p, "@TL0004Dauerkarten", 0, 284, 0x0821, nullptr);
    Print_Layout(p, "@TL0004Topzuschlag", 0, 304, 0x0821, nullptr);
    for (int32_t q = 0; q < 3; ++q) Print_Layout(p, preis_zeile(q, 268, 294, 434), 0, 264 + 20 * q, 0x0821, nullptr);
    Draw_Pulldown_At(p, Stadion_Kurven_Knoepfe, 9, 100, 60);
    ++Stadion_Seite_Gebaut;
    Show_Tabelle(p, screen, 0, 100, 60);
}

void Stadion_Bild_Freigeben() {
    if (Tribuenen_Eigenschaften) Free_RP(Tribuenen_Eigenschaften);
    // The null pointer makes the next build of the stand-block tab load the picture again.
    Tribuenen_Eigenschaften = nullptr;
    Stadion_Eingabe_Freigeben();
}
