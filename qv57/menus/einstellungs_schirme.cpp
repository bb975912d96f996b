// The settings panels (see einstellungs_schirme.h).
#include "menus/einstellungs_schirme.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "menus/einstellungen.h"
#include "menus/tabellen_rahmen.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/buttons.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/media/ds_layer.h"
#include "platform/media/sound_fx.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Draws the settings panels and evaluates the mouse over them. The Get_Tabelle_ functions describe
// a panel as a Tafel of drawing steps, which tafel_zeigen runs in a fixed order after applying the
// lists and reading them back. While drawing, option_balken records where each option lies on the
// screen; Option_Klick later needs these areas, and the text layer the panel left behind, for
// highlight and click. Slider callbacks write straight into the value and volume lists.
// Einstellungen_Freigeben releases layer, icons and sliders at the end and stops test sounds still
// running.
RastPort* Einstellungen_TextRP = nullptr;
// Screen position of the bar of list entry i. An x of 0 marks an entry without a bar, which is
// possible because the leftmost bars already lie at x 100.
int32_t Option_Flaechen[Option_Flaechen_Max][2];
// The highest entry to be searched plus one, gaps included, and not the number of bars: the
// functions panel sets 28 for 26 bars.
int32_t Option_Flaechen_Anzahl = 0;
int32_t Option_Markiert = -1;
// -2 means that no help line has been drawn for the present panel, -1 that an empty one stands
// there; from 0 on it is the row named in it.
int32_t Hilfezeile_Index = -2;
// These records hold screen positions and are built anew each time the panel with the values is
// shown.
Scroll_View Werte_Regler[13];
Scroll_View Lautstaerke_Regler[4];

namespace {

// Size of a panel and its place on the screen. Drawing inside a panel counts from its own corner,
// while mouse tests, sliders and strips count from the screen's, so kX and kY lie between the two.
constexpr int32_t kW = 440, kH = 340, kX = 100, kY = 60;
constexpr int32_t kText = 2081;
constexpr int32_t kGesetzt = 42068, kGesperrt = 31503;
// Two bars side by side fill the panel: the second starts at 222, and 222 + 218 = 440.
constexpr int32_t kBalkenW = 218, kBalkenH = 12;

uint16_t farbe(int32_t n) {
    return uint16_t(Colour_Table[n] & 0xFFFF);
}

// The display panel's icons: 158 the league icons, 159 the foreign tables (second, third,
// first icon once loaded), 160 the icons of rows 16, 15 and 14, 161 the cup strip.
RastPort* ikonen[4] = {};

// Where each cup icon lies in the cup strip (rows 5-13); the last one is the league cup's.
constexpr int32_t kPokal_Grenzen[10] = {0, 43, 80, 119, 162, 201, 229, 283, 322, 376};
// Bounds in the rearranged picture: icon i reaches from entry i up to entry i + 1, so the last is
// 142 - 96 = 46 wide.
constexpr int32_t kAusland_Grenzen[4] = {0, 48, 96, 142};

// Only empty places are filled, so the pictures are loaded with the first display panel, and one
// that failed is tried again with the next.
void ikonen_laden() {
    for (int i = 0; i < 4; ++i) {
        if (ikonen[i]) continue;
        RastPort* rp = Load_Gfx(158 + i);
        // Puts the pieces into the order of rows 17 to 19: the piece at 48 goes to 0, the one at
        // 96 to 48 and the one at 0 to 96. The width test keeps the copy from 96 to 143 inside the
        // picture.
        if (rp && i == 1 && rp->bitmap->width >= 144) {
            RastPort* neu = Open_Lock_RP(142, rp->bitmap->height, Screen_Depth);
            if (neu) {
                const int32_t h = rp->bitmap->height;
                Blit(rp, 48, 0, 48, h, neu, 0, 0);
                Blit(rp, 96, 0, 48, h, neu, 48, 0);
                Blit(rp, 0, 0, 46, h, neu, 96, 0);
            }
            // The loaded picture is given up even if the new one could not be opened; the place
            // then stays empty and ikone draws nothing from it.
            Free_RP(rp);
            rp = neu;
        }
        if (rp) Make_Transparent(rp);
        ikonen[i] = rp;
    }
}

// One icon (a part of an icon picture) laid transparently into the panel, darkened to 40 %
// when its row is not shown.
void ikone(RastPort* panel, RastPort* bild, int32_t sx, int32_t w, int32_t x, int32_t y, bool dunkel) {
    // A width of 0 is a regular case: tab 4 cuts the league cup's icon down to nothing.
    if (!bild || w <= 0) return;
    const int32_t h = bild->bitmap->height;
    // Works on a copy, since darkening the kept picture itself would show in later panels too.
    RastPort* teil = Open_Lock_RP(w, h, Screen_Depth);
    if (!teil) return;
    Blit(bild, sx, 0, w, h, teil, 0, 0);
    if (dunkel) Darken_Area(teil, 0, 0, w, h, 40);
    Blit_Transp(teil, 0, 0, w, h, panel, x, y, 0);
    Free_RP(teil);
}

// An icon's area in screen pixels. row is the row in the settings table, not the place in
// kFlecken.
struct Heisser_Fleck {
    int16_t x, y, w, h;
    int8_t row;
    const char* text;
};
const Heisser_Fleck kFlecken[20] = {
    {215, 90, 15, 20, 0, "1. Liga"},
    {256, 90, 30, 20, 1, "2. Liga"},
    {300, 90, 40, 20, 2, "Regionalliga A"},
    {348, 90, 40, 20, 3, "Regionalliga B"},
    {400, 90, 30, 20, 4, "Oberliga"},
    {135, 150, 36, 54, 5, "DFB-Pokal"},
    {178, 150, 30, 54, 6, "UEFA-Pokal"},
    {215, 150, 33, 54, 7, "Champion's League Cup"},
    {254, 150, 37, 54, 8, "Europapokal der Pokalsieger"},
    {297, 150, 34, 54, 9, "Weltmeisterschaft"},
    {335, 150, 25, 54, 10, "WM-Qualifikation"},
    {361, 150, 53, 54, 11, "Europameisterschaft"},
    {415, 150, 29, 54, 12, "EM Qualifikation"},
    {452, 150, 39, 54, 13, "Liga-Pokal"},
    {232, 224, 40, 30, 16, "Hallenturnier"},
    {295, 224, 40, 30, 15, "Freundschaftsspiele"},
    {367, 224, 40, 30, 14, "Verlegte Spiele"},
    {252, 271, 40, 30, 17, "Tabelle England"},
    {303, 271, 40, 30, 18, "Tabelle Italien"},
    {351, 271, 40, 30, 19, "Tabelle Spanien und Frankreich"},
};

// The leagues and foreign tables are on tabs 0-3, the cups and the rest on tabs 0, 1, 2 and 4.
bool auf_reiter(int32_t row, int32_t tab) {
    // Has to agree with what Get_Tabelle_Einstellungen_Anzeige draws. Tabs 3 and 4 share table
    // column 0 without getting in each other's way, because tab 3 has only rows 0-4 and 17-19 and
    // tab 4 only rows 5-16.
    const bool tabellen = row <= 4 || row >= 17;
    return tabellen ? tab <= 3 : tab != 3;
}

// Searches by row because kFlecken is not in row order: its fifteenth entry belongs to row 16. A
// row that is not found gives an empty text.
const char* reihen_text(int32_t row) {
    for (const Heisser_Fleck& f : kFlecken)
        if (f.row == row) return f.text;
    return "";
}

void text_ebene_leeren() {
    // One layer serves all panels and stays open after drawing, because Option_Klick uses it as
    // the mask of the texts on show.
    if (!Einstellungen_TextRP) Einstellungen_TextRP = Open_Lock_RP(kW, kH, Screen_Depth);
    RastPort* rp = Einstellungen_TextRP;
    if (rp && Lock_RP(rp)) {
        // row_bytes rather than the width is used, so that padding at the end of the lines is
        // cleared as well.
        std::memset(rp->bitmap->plane, 0, size_t(rp->bitmap->row_bytes) * size_t(rp->bitmap->height));
        Unlock_RP(rp);
    }
    if (rp && Helv09) Set_Font(rp, Helv09, 16, 1);
}

void drucken(const char* text, int32_t y, int32_t x = 0) {
    if (Einstellungen_TextRP) Print_Layout(Einstellungen_TextRP, text, x, y, kText, nullptr);
}

// Drops the highlighted entry too, whose number would otherwise point into the areas of the
// earlier panel.
void flaechen_leeren() {
    std::memset(Option_Flaechen, 0, sizeof Option_Flaechen);
    Option_Flaechen_Anzahl = 0;
    Option_Markiert = -1;
}

// An option bar in the panel; its area on the screen is numbered as its list entry.
void option_balken(RastPort* p, const uint8_t* list, int32_t entry, int32_t x, int32_t y) {
    Bar(p, x, y, kBalkenW, kBalkenH, Option_Farbe(list[entry]));
    if (entry < Option_Flaechen_Max) {
        // Kept in screen positions, like the mouse: the bar at panel position (0, 38) is stored as
        // (100, 98).
        Option_Flaechen[entry][0] = x + kX;
        Option_Flaechen[entry][1] = y + kY;
    }
}

// The steps every panel shares: bars over the background, texts, buttons, then shown.
struct Tafel {
    const char* name;
    std::function<void(RastPort*)> balken;
    // Prints into Einstellungen_TextRP and not into the panel; tafel_zeigen lays that layer over
    // the panel afterwards.
    std::function<void()> texte;
    // Runs after danach, in spite of its place here, so the buttons are drawn last.
    std::function<void(RastPort*)> knoepfe;
    std::function<void(RastPort*)> danach;  ///< after the texts are laid, before it is shown
};

// If one of the two work pictures cannot be opened, nothing is shown, although the lists have been
// applied by then.
void tafel_zeigen(RastPort* target, RastPort* background, const Tafel& t) {
    // Applying writes the lists into the table and renews its locks; reading back carries the
    // locks into the lists, from which the bars take their colours.
    Einstellungen_Uebernehmen();
    Einstellungen_Lesen();
    Trace_Name(t.name);
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, kW, kH);
    RastPort* p = Open_Lock_RP(kW, kH, Screen_Depth);
    RastPort* w = Open_Lock_RP(kW, kH, Screen_Depth);
    if (p && w) {
        Bar(p, 0, 0, kW, kH, 0);
        if (t.balken) t.balken(p);
        if (background) Blit(background, kX, kY, kW, kH, w, 0, 0);
        // Background and bars are mixed in w, which then replaces p. Texts, icons, sliders and
        // buttons come later and so stay unmixed.
        Blende(w, p, w, 0, 0, 2, 11);
        Blit(w, 0, 0, kW, kH, p, 0, 0);
        text_ebene_leeren();
        if (t.texte) t.texte();
        if (Einstellungen_TextRP) Blit_Transp(Einstellungen_TextRP, 0, 0, kW, kH, p, 0, 0, 0);
        if (t.danach) t.danach(p);
        if (t.knoepfe) t.knoepfe(p);
        Show_Tabelle(p, target, 0, kX, kY);
    }
    // Each is released on its own, since one may have been opened without the other.
    if (w) Free_RP(w);
    if (p) Free_RP(p);
}

// The buttons hold screen positions, so the panel's corner is passed along to place them inside
// it.
void option_reiter(RastPort* p) {
    Draw_Pulldown_At(p, Optionen_Reiter, 4, kX, kY);
}

// A strip of the second background picture's look: its place in the first background mixed
// with a bar of an interface colour, a text printed into it, drawn to the screen and into the
// second background picture.
void streifen(int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour, const char* text, int32_t tx, int32_t ty) {
    RastPort* s = Open_Lock_RP(w, h, Screen_Depth);
    RastPort* b = Open_Lock_RP(w, h, Screen_Depth);
    if (s && b) {
        if (BackgroundRP) Blit(BackgroundRP, x, y, w, h, s, 0, 0);
        Bar(b, 0, 0, w, h, farbe(colour));
        // The same mix as in tafel_zeigen, so that a strip drawn later matches the panel around
        // it.
        Blende(s, b, s, 0, 0, 2, 11);
        if (Helv09) Set_Font(s, Helv09, 16, 1);
        if (text && *text) Print_Layout(s, text, tx, ty, kText, nullptr);
        if (ScreenRP) Blit(s, 0, 0, w, h, ScreenRP, x, y);
        // Without this, a later copy from the second background would bring the old text back.
        if (Background2RP) Blit(s, 0, 0, w, h, Background2RP, x, y);
    }
    if (s) Free_RP(s);
    if (b) Free_RP(b);
}

// A slider drawn into the panel: its clean copy is taken from the panel, so that the ball rolls
// over the panel's look once it is shown.
void regler_in_tafel(Scroll_View& r, RastPort* panel, int32_t value) {
    // The slider is drawn into the panel and needs panel positions for that: x 300 becomes 200.
    // Afterwards the record returns to its screen position, where Scroll_View_Check polls it.
    r.view_x = int16_t(r.view_x - kX), r.view_y = int16_t(r.view_y - kY);
    Scroll_View_Init(&r, panel, value, 0);
    r.view_x = int16_t(r.view_x + kX), r.view_y = int16_t(r.view_y + kY);
}

void regler_anlegen(Scroll_View& r, int32_t x, int32_t y, int32_t w, int32_t max, void (*callback)()) {
    // Comes by on each showing of the panel, so what the record held from the last one is released
    // before it is reset.
    Scroll_View_Free(&r);
    r = Scroll_View{};
    r.view_x = int16_t(x), r.view_y = int16_t(y), r.view_width = int16_t(w), r.view_height = 20;
    r.track_width = int16_t(w), r.track_height = 16;
    r.ball_y_offset = 2;
    r.frame_width = 16, r.frame_height = 16, r.frame_count = 16;
    r.ball_width = 16, r.ball_height = 16;
    // A slider position is the value itself, except for entry 3 of the values, which the callers
    // shift by 2.
    r.x_min = 0, r.x_max = int16_t(max);
    r.callback = callback;
}

// Indexed by the entry in Spielfunktionen, so the order must stay. Entries 4 and 5 are empty
// because no row of the panel shows them.
const char* const kFunktionen[28] = {
    "Elemente verschiebbar",
    "Nur Titelbild",
    "Keine Button Schatten",
    "nicht belegt",
    "",
    "",
    "Tabellen einblenden",
    "Tabellen animieren",
    "schnelle Tabellen",
    "Scrollball h\x81pft hinein",
    "Vereinswappen animiert",
    "Teamkabine",
    "Spielerbilder zeigen",
    "nicht belegt",
    "Wettbewerbssieger zeigen",
    "dt. Wettbewerbsteilnehmer zeigen",
    "Transferinfos in die Zeitung",
    "Transferinfo nur zu Tabellennachbarn",
    "Spielausf\x84lle m\x94glich",
    "Hallenturniere m\x94glich",
    "Europ\x84ische Ligen m\x94glich",
    "Pokalanimationen",
    "Nur bei Managerspielen ins Men\x81",
    "Sch\x81tzen ausw\x84hlbar",
    "Normale 3D Szenen zeigen",
    "3D Standardszenen zeigen",
    "Zeitung anzeigen",
    "Programmwarnugen ausgeben",
};
const char* const kModus[8] = {
    "Spielanzeige zeigen",
    "Gelbe Karte zeigen",
    "Mit aktiver Kamera Gelbe Karte zeigen",
    "Mit aktivem Kopfh\x94rer Gelbe Karte zeigen",
    "Mit aktivem Kopfh\x94rer Rote Karte",
    "Mit aktivem Kopfh\x94rer Chance zeigen",
    "Auf Mausklick warten nach 3D-Chance",
    "Auf Mausklick warten nach Spielende",
};
// The octal escape is needed here: a hexadecimal one takes in all hex digits that follow, so the b
// of the next word would become part of the number.
const char* const kFernsehbericht[8] = {
    "Fernsehbericht zeigen", "Intro zeigen",    "Chancen zeigen",       "Fernsehbericht mit Animationen",
    "Ergebnistafeln",        "Elf des Tages",   "Spieltag\201bersicht", "nicht belegt",
};
const char* const kWerte[13] = {
    "Alle X Monate Autosave ausf\x81hren",
    "\232bertragungen im Fernsehbericht",
    "Zeit f\x81r Aktion pro Spieltag",
    "Maximale Spielerauswechslungen",
    "Maximale Anzahl Spielausf\x84lle",
    "Verz\x94gerung im Spiel",
    "Verz\x94gerung Toranzeige",
    "Verz\x94gerung Vergebene",
    "Verz\x94gerung Gelb anzeigen",
    "Verz\x94gerung Rot und Verletzte",
    "Verz\x94gerung Fernsehbericht",
    "Verz\x94gerung Spannung",
    "Verz\x94gerung Auswechselanzeige",
};
// Covers the first 16 of the 35 entries of Optionen_Sound; the others get no bar.
const char* const kSound[16] = {
    "Hintergrundmusik aktiviert",
    "nicht belegt",
    "nicht belegt",
    "Musik w\x84hrend des Fernsehberichts",
    "Klickger\x84usche f\x81r Buttons",
    "Klickger\x84usche f\x81r Men\x81wechsel",
    "Klicks bei Taschenrechner",
    "Ger\x84usche bei Requester",
    "nicht belegt",
    "nicht belegt",
    "nicht belegt",
    "nicht belegt",
    "nicht belegt",
    "Durchgehende Publikumsatmosp\x84hre",
    "Publikumsreaktionen",
    "Zusatzeffekte",
};
const char* const kLautstaerken[4] = {"Publikum", "Ball", "Reaktion", "Sprache"};
// Seven labels, but Anhoeren_Knoepfe has buttons only for the first five.
const char* const kTracks[7] = {"Track 1", "Track 2", "Track 3", "Track 4", "Track 5", "nicht belegt", "nicht belegt"};

// Modes and television report: five rows of two bars, the fifth without text or areas.
void zweispaltig(RastPort* target, RastPort* background, const char* name, const uint8_t* list,
                 const char* const labels[8], const char* title, const char* header) {
    flaechen_leeren();
    // Has to follow flaechen_leeren, which sets the number to 0.
    Option_Flaechen_Anzahl = 8;
    tafel_zeigen(target, background,
                 {name,
                  [list](RastPort* p) {
                      Bar(p, 0, 0, kW, 16, farbe(27));
                      Bar(p, 0, 20, kW, 16, farbe(26));
                      Bar(p, 0, 320, kW, 16, farbe(27));
                      for (int32_t i = 0; i < 5; ++i) {
                          const int32_t y = 38 + 14 * i;
                          if (i < 4) {
                              option_balken(p, list, 2 * i, 0, y);
                              option_balken(p, list, 2 * i + 1, 222, y);
                          } else {
                              // Entries 8 and 9 are drawn with Bar alone, so they get no area and
                              // cannot be clicked.
                              Bar(p, 0, y, kBalkenW, kBalkenH, Option_Farbe(list[8]));
                              Bar(p, 222, y, kBalkenW, kBalkenH, Option_Farbe(list[9]));
                          }
                      }
                  },
                  [labels, title, header] {
                      drucken(title, 4);
                      drucken(header, 24);
                      char line[200];
                      // Row i names entries 2 * i and 2 * i + 1, as the bars do: row 2 stands for
                      // entries 4 and 5.
                      for (int32_t i = 0; i < 4; ++i) {
                          std::snprintf(line, sizeof line, "@TZ0110%s@TZ0330%s", labels[2 * i], labels[2 * i + 1]);
                          drucken(line, 40 + 14 * i);
                      }
                  },
                  option_reiter, nullptr});
}

}  // namespace

// Translates a display tab into its table column; a tab outside 0 to 4 falls back to column 0.
int32_t Anzeige_Spalte(int32_t tab) {
    static const int32_t spalten[5] = {1, 2, 3, 0, 0};
    return tab >= 0 && tab < 5 ? spalten[tab] : 0;
}

int32_t Option_Farbe(uint8_t value) {
    // Tested first, because a locked entry such as 0x81 is also nonzero and would otherwise look
    // like a set one.
    if (value & Einstellung_Gesperrt) return kGesperrt;
    if (value) return kGesetzt;
    return farbe(25);
}

void Get_Tabelle_Einstellungen_Anzeige(RastPort* target, RastPort* background, int32_t tab) {
    const int32_t c = Anzeige_Spalte(tab);
    ikonen_laden();
    flaechen_leeren();
    // Makes the next Anzeige_Klick see a change and draw the help line, even with the mouse over
    // no icon.
    Hilfezeile_Index = -2;
    // Nonzero means not shown and darkens the icon. The table is read only when the icons are
    // drawn, thus after tafel_zeigen has applied the lists.
    auto aus = [c](int32_t row) { return Einstellungen[Einstellung(row, c)] != 0; };
    tafel_zeigen(target, background,
                 {"Get_Tabelle_Einstellungen_Anzeige",
                  [](RastPort* p) {
                      Bar(p, 0, 0, kW, 16, farbe(27));
                      Bar(p, 0, 320, kW, 16, farbe(27));
                  },
                  [] { drucken("@TZ0220Einstellungen", 4); },
                  [](RastPort* p) { Draw_Pulldown_At(p, Anzeige_Reiter, 5, kX, kY); },
                  [tab, aus](RastPort* p) {
                      if (tab != 4)
                          for (int32_t i = 0; i < 5; ++i) ikone(p, ikonen[0], 48 * i, 48, 100 + 48 * i, 30, aus(i));
                      if (tab != 3) {
                          // Tab 4 ends the strip at 322, where the league cup's icon begins; its
                          // width becomes 322 - 322 = 0 and ikone skips it.
                          const int32_t breite = tab == 4 ? 322 : 376;
                          for (int32_t i = 0; i < 9; ++i) {
                              const int32_t x0 = kPokal_Grenzen[i], x1 = std::min(kPokal_Grenzen[i + 1], breite);
                              ikone(p, ikonen[3], x0, x1 - x0, 32 + x0, 90, aus(5 + i));
                          }
                          // The picture holds these icons in falling row order, hence 16 - i.
                          for (int32_t i = 0; i < 3; ++i) ikone(p, ikonen[2], 70 * i, 70, 115 + 70 * i, 150, aus(16 - i));
                      }
                      if (tab != 4)
                          for (int32_t i = 0; i < 3; ++i) {
                              const int32_t x0 = kAusland_Grenzen[i], w = kAusland_Grenzen[i + 1] - x0;
                              ikone(p, ikonen[1], x0, w, 149 + x0, 210, aus(17 + i));
                          }
                  }});
}

// An index of -1 prints no text and so wipes the previous name.
void Einstellungen_Hilfezeile(int32_t index) {
    char text[80] = "";
    if (index >= 0) std::snprintf(text, sizeof text, "%s", reihen_text(index));
    // Lies on the panel's bottom bar: 380 is 60 + 320, and the colour is the same 27.
    streifen(100, 380, kW, 16, 27, text, 4, 4);
    Hilfezeile_Index = index;
}

// Without a press it only keeps the help line up to date. A returned row is a finished click, and
// the caller flips the entry.
int32_t Anzeige_Klick(RastPort*, int32_t tab) {
    const int32_t mx = Get_Mouse_X(), my = Get_Mouse_Y();
    int32_t row = -1;
    for (const Heisser_Fleck& f : kFlecken)
        if (auf_reiter(f.row, tab) && mx >= f.x && mx < f.x + f.w && my >= f.y && my < f.y + f.h) {
            row = f.row;
            break;
        }
    if (Get_Buttons() == 1) {
        if (row < 0) return -1;
        // One click flips the entry once, however long the button is held.
        Wait_Release();
        return row;
    }
    // Compared with the row drawn last, so that the strip is not built again on each poll.
    if (row != Hilfezeile_Index) Einstellungen_Hilfezeile(row);
    return -1;
}

// Moves the highlight and reports the clicked entry in one poll. list has to be the one the shown
// panel was built from, since the areas are numbered by its entries.
int32_t Option_Klick(RastPort* picture, const uint8_t* list) {
    if (!list || !ScreenRP) return -1;
    const int32_t mx = Get_Mouse_X(), my = Get_Mouse_Y();
    int32_t unter = -1;
    for (int32_t i = 0; i < Option_Flaechen_Anzahl && i < Option_Flaechen_Max; ++i) {
        const int32_t x = Option_Flaechen[i][0], y = Option_Flaechen[i][1];
        // An x of 0 skips entries without a bar, such as 4 and 5 in the functions panel. The right
        // and lower edges are excluded: a bar at 100 reaches to 317.
        if (x && mx >= x && mx < x + kBalkenW && my >= y && my < y + kBalkenH) {
            unter = i;
            break;
        }
    }
    if (unter != Option_Markiert) {
        if (unter >= 0) Wait_Vbl(1);
        // The old highlight goes by copying its bar back, so picture has to hold the panel without
        // a highlight.
        if (Option_Markiert >= 0 && picture) {
            const int32_t x = Option_Flaechen[Option_Markiert][0], y = Option_Flaechen[Option_Markiert][1];
            Blit(picture, x, y, kBalkenW, kBalkenH, ScreenRP, x, y);
        }
        // The text layer is the mask, so the letters take the option's colour. A locked entry gets
        // no highlight, yet is remembered below like the others.
        if (unter >= 0 && !(list[unter] & Einstellung_Gesperrt) && Einstellungen_TextRP)
            Fill_Mask_Colour(ScreenRP, Einstellungen_TextRP, Option_Flaechen[unter][0], Option_Flaechen[unter][1], kBalkenW,
                             kBalkenH, Option_Farbe(list[unter]));
        Option_Markiert = unter;
    }
    // A locked entry is never returned, so callers can flip bit 0 without looking at bit 7.
    if (unter < 0 || (list[unter] & Einstellung_Gesperrt) || Get_Buttons() != 1) return -1;
    // Without this wait a held button would flip the entry again at the next poll.
    Wait_Release();
    return unter;
}

void Get_Tabelle_Einstellungen_Optionen_Funktionen(RastPort* target, RastPort* background) {
    flaechen_leeren();
    // One more than the last entry, 27. Entries 4 and 5 lie below it but keep their x of 0.
    Option_Flaechen_Anzahl = 28;
    // The rows of each group: its first entry and the bars' y.
    struct Zeile {
        int32_t entry, y;
    };
    // Rows within a group lie 14 apart; the wider jumps, such as from 52 to 86, leave room for the
    // heading bars at 68, 144 and 234.
    static const Zeile zeilen[] = {{0, 38},   {2, 52},   {6, 86},   {8, 100},  {10, 114}, {12, 128}, {14, 162},
                                   {16, 176}, {18, 190}, {20, 204}, {22, 218}, {24, 252}, {26, 266}};
    tafel_zeigen(target, background,
                 {"Get_Tabelle_Einstellungen_Optionen_Funktionen",
                  [](RastPort* p) {
                      Bar(p, 0, 0, kW, 16, farbe(27));
                      Bar(p, 0, 20, kW, 16, farbe(26));
                      for (int32_t y : {68, 144, 234}) Bar(p, 0, y, kW, 14, farbe(26));
                      for (const Zeile& z : zeilen) {
                          option_balken(p, Spielfunktionen, z.entry, 0, z.y);
                          option_balken(p, Spielfunktionen, z.entry + 1, 222, z.y);
                      }
                      Bar(p, 0, 320, kW, 16, farbe(27));
                  },
                  [] {
                      drucken("@TZ0220Spielfunktionen aktivieren oder deaktivieren", 4);
                      drucken("@TZ0220Hauptmen\x81", 24);
                      drucken("@TZ0220Spieloberfl\204che", 72);
                      drucken("@TZ0220Spielkomplexit\x84t", 148);
                      drucken("@TZ02203D Spielszenen", 238);
                      char line[200];
                      for (const Zeile& z : zeilen) {
                          std::snprintf(line, sizeof line, "@TZ0110%s@TZ0330%s", kFunktionen[z.entry], kFunktionen[z.entry + 1]);
                          drucken(line, z.y + 2);
                      }
                  },
                  option_reiter, nullptr});
}

void Get_Tabelle_Einstellungen_Modus(RastPort* target, RastPort* background) {
    zweispaltig(target, background, "Get_Tabelle_Einstellungen_Modus", Optionen_Modus, kModus,
                "@TZ0220Einstellungen zu verschiedenen Spielmodi", "@TZ0220Modus");
}

void Get_Tabelle_Einstellungen_Fernsehbericht(RastPort* target, RastPort* background) {
    zweispaltig(target, background, "Get_Tabelle_Einstellungen_Fernsehbericht", Optionen_Fernsehbericht, kFernsehbericht,
                "@TZ0220Einstellungen f\x81rden Fernsehbericht", "@TZ0220Umfang der Informationen im Fernsehbericht");
}

// Has no option areas, so their number stays 0; changes come in through the sliders.
void Get_Tabelle_Einstellungen(RastPort* target, RastPort* background) {
    flaechen_leeren();
    tafel_zeigen(target, background,
                 {"Get_Tabelle_Einstellungen",
                  [](RastPort* p) {
                      Bar(p, 0, 0, kW, 16, farbe(27));
                      for (int32_t i = 0; i < 13; ++i) {
                          Bar(p, 0, 22 + 20 * i, 200, 16, farbe(25));
                          Bar(p, 400, 22 + 20 * i, 40, 16, farbe(25));
                      }
                      Bar(p, 0, 320, kW, 16, farbe(27));
                  },
                  [] {
                      drucken("@TZ0220Einstellungen Werte", 4);
                      char line[80];
                      for (int32_t i = 0; i < 13; ++i) {
                          drucken(kWerte[i], 26 + 20 * i, 4);
                          std::snprintf(line, sizeof line, "@TR0436%d", Optionen_Werte[i]);
                          drucken(line, 26 + 20 * i);
                      }
                  },
                  option_reiter,
                  [](RastPort* p) {
                      for (int32_t i = 0; i < 13; ++i) {
                          // Screen y 80 is panel y 20, which sets the slider level with the bars
                          // at 22. Entry 2 gets a maximum of 0 with fewer than two managers and
                          // cannot be moved then.
                          regler_anlegen(Werte_Regler[i], 300, 80 + 20 * i, 200, Optionen_Werte_Maximum(i), Wert_Geaendert);
                          // Sliders come after mix and texts because their clean copy has to show
                          // the finished panel. Five substitutions go in as position 3.
                          regler_in_tafel(Werte_Regler[i], p, Optionen_Werte[i] - (i == 3 ? 2 : 0));
                      }
                  }});
}

void Wert_Zeigen(int32_t i) {
    if (i < 0 || i >= 13) return;
    char line[24];
    std::snprintf(line, sizeof line, "@TR0036%d", Optionen_Werte[i]);
    // Covers just the value's field: x 500 is 100 + 400 and y 82 is 60 + 22. As the strip starts
    // at panel x 400, text position 0436 becomes 0036 here.
    streifen(500, 82 + 20 * i, 40, 16, 25, line, 0, 4);
}

// Serves all thirteen sliders. A callback gets no argument, so the slider is found by comparing
// addresses.
void Wert_Geaendert() {
    for (int32_t i = 0; i < 13; ++i)
        if (Scroll_View_Shown_Record == &Werte_Regler[i]) {
            // Keeps the value within the range that gesund accepts from a file. For entry 3,
            // position 1 is stored as 3; the table follows at the next Einstellungen_Uebernehmen.
            const int32_t v = std::clamp<int32_t>(Werte_Regler[i].x_value, 0, Optionen_Werte_Maximum(i));
            Optionen_Werte[i] = uint8_t(v + (i == 3 ? 2 : 0));
            Wert_Zeigen(i);
            return;
        }
}

void Lautstaerke_Geaendert(int32_t row) {
    if (row < 0 || row >= 4) return;
    Sound_Lautstaerken[row] = uint8_t(std::clamp<int32_t>(Lautstaerke_Regler[row].x_value, 0, 99));
    // The voice handle belongs to a running sound only while the button is marked, so the mark is
    // asked first.
    if (Test_Knoepfe[row].selected) Set_Digi_Volume(Test_Stimmen[row], Sound_Lautstaerken[row]);
}

namespace {
// Makes one plain function for each volume slider, since the callback has no argument that could
// carry the row.
template <int k>
void lautstaerke_regler() {
    Lautstaerke_Geaendert(k);
}
void (*const kLautstaerke_Rueckrufe[4])() = {lautstaerke_regler<0>, lautstaerke_regler<1>, lautstaerke_regler<2>,
                                              lautstaerke_regler<3>};
}  // namespace

void Get_Tabelle_Einstellungen_Sound(RastPort* target, RastPort* background) {
    flaechen_leeren();
    Option_Flaechen_Anzahl = 16;
    // Entries 0-3 start at 38, 4-12 at 114 and 13-15 at 260, with heading bars between them; entry
    // 5 gives 114 + 14 = 128. Bars and texts both ask here and so stay aligned.
    auto zeile_y = [](int32_t e) { return e < 4 ? 38 + 14 * e : e < 13 ? 114 + 14 * (e - 4) : 260 + 14 * (e - 13); };
    tafel_zeigen(target, background,
                 {"Get_Tabelle_Einstellungen_Sound",
                  [zeile_y](RastPort* p) {
                      for (int32_t x : {0, 222}) {
                          Bar(p, x, 0, kBalkenW, 16, farbe(27));
                          Bar(p, x, 20, kBalkenW, 16, farbe(26));
                      }
                      Bar(p, 0, 96, kBalkenW, 16, farbe(26));
                      Bar(p, 0, 242, kBalkenW, 16, farbe(26));
                      for (int32_t e = 0; e < 16; ++e) option_balken(p, Optionen_Sound, e, 0, zeile_y(e));
                      for (int32_t k = 0; k < 4; ++k) Bar(p, 222, 42 + 24 * k, 60, 16, farbe(25));
                      Bar(p, 222, 140, kBalkenW, 16, farbe(26));
                      for (int32_t k = 0; k < 7; ++k) Bar(p, 222, 164 + 20 * k, 132, 16, farbe(25));
                      Bar(p, 0, 308, kW, 16, farbe(27));
                  },
                  [zeile_y] {
                      drucken("@TZ0110Grundeinstellungen@TZ0330Feintuning", 4);
                      drucken("@TZ0110Musik", 24);
                      char line[120];
                      for (int32_t e = 0; e < 16; ++e) {
                          std::snprintf(line, sizeof line, "@TZ0110%s", kSound[e]);
                          drucken(line, zeile_y(e) + 2);
                      }
                      drucken("@TZ0110Ger\x84usche", 100);
                      drucken("@TZ0110Stadionatmosph\x84re", 246);
                      drucken("@TZ0330Digisound", 24);
                      for (int32_t k = 0; k < 4; ++k) {
                          std::snprintf(line, sizeof line, "@TL0228%s", kLautstaerken[k]);
                          drucken(line, 46 + 24 * k);
                      }
                      drucken("@TZ0330CD-Audio", 146);
                      for (int32_t k = 0; k < 7; ++k) {
                          std::snprintf(line, sizeof line, "@TL0228%s", kTracks[k]);
                          drucken(line, 168 + 20 * k);
                      }
                      // The title line is the manager's, not what an earlier table left in it.
                      Tabelle_Titel_Manager(nullptr);
                      if (Einstellungen_TextRP) Tabelle_Titel_Zeigen(Einstellungen_TextRP, 0, 312);
                  },
                  [](RastPort* p) {
                      Draw_Pulldown_At(p, Test_Knoepfe, 4, kX, kY);
                      Draw_Pulldown_At(p, Anhoeren_Knoepfe, 5, kX, kY);
                  },
                  [](RastPort* p) {
                      for (int32_t k = 0; k < 4; ++k) {
                          // Panel x 284 lies between the label, which ends at 282, and the Test
                          // button at 364. The maximum 99 is the limit Lautstaerke_Geaendert
                          // clamps to.
                          regler_anlegen(Lautstaerke_Regler[k], 384, 100 + 24 * k, 72, 99, kLautstaerke_Rueckrufe[k]);
                          regler_in_tafel(Lautstaerke_Regler[k], p, Sound_Lautstaerken[k]);
                      }
                  }});
}

// Each release is guarded or leaves an empty record behind, so a repeated call finds nothing more
// to release.
void Einstellungen_Freigeben() {
    if (Einstellungen_TextRP) Einstellungen_TextRP = Free_RP(Einstellungen_TextRP);
    for (Scroll_View& r : Lautstaerke_Regler) Scroll_View_Free(&r), r = Scroll_View{};
    for (Scroll_View& r : Werte_Regler) Scroll_View_Free(&r), r = Scroll_View{};
    // Sound 0 is a stream without a sample and is ended separately, as in test_beenden.
    if (Test_Knoepfe[0].selected) Stop_Digi_Stream_Sound();
    for (int32_t k = 1; k < 4; ++k)
        if (Test_Knoepfe[k].selected) {
            Stop_Digi_Sound(Test_Stimmen[k]);
            Free_Digi_Sample(Test_Samples[k]);
        }
    // Only now, because the marks told the lines above which sounds were still running.
    for (Button& b : Test_Knoepfe) b.selected = 0;
    // The emptied places let ikonen_laden load the pictures again with the next display panel.
    for (RastPort*& rp : ikonen)
        if (rp) rp = Free_RP(rp);
    // With no areas left, Option_Klick finds nothing until a panel is shown again.
    flaechen_leeren();
    Hilfezeile_Index = -2;
}
