// The editor's tabs Verein, Zusatzteams, Schiris and Zusatzspieler: builders, scroll
// callbacks, hover polls and input steps.
#include <algorithm>

#include "league/editor_daten.h"
#include "league/spieldaten.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "menus/editor.h"
#include "menus/editor_eingaben.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/sheets.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/text_buttons.h"
#include "platform/archives/portraits.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

namespace {

// Draws four editor tabs and carries out the clicks on them. A tab's builder hands one callback
// for the bars and one for the contents to Editor_Tafel_Bauen, then sets up its slider with a
// scroll callback. That callback clamps the first visible row and rebuilds just the rows. The step
// function polls the hover fields, turns the returned code into a row and an action, changes the
// data block in place and builds the tab again. Drawing and clicking share the first-row
// variables, so both must work out a row's entry in the same way.
Button zusatz_arten[3] = {{"Deutschland", 204, 318, 1, 1, 0}, {"Europa", 282, 318, 1, 0, 0}, {"WM", 360, 318, 1, 0, 0}};

// A hex escape runs on for as long as hex digits follow. Here r and g end it; before a letter from
// a to f the string would have to be split.
constexpr const char* kNichtVerfuegbar = "Diese Funktion f\x81r Zusatzspieler nicht verf\x81gbar.";

// Dereferences Editor_Daten without a test, so the block must be loaded before a drawing or
// editing helper runs.
Editor_Daten_Block& daten() { return *Editor_Daten; }

void schrift(RastPort* layer, Font* font) {
    if (layer && font) Set_Font(layer, font, 17, 1);
}

void kopf_fuss(RastPort* p, int32_t fuss_y) {
    Bar(p, 0, 0, 440, 16, Editor_Farbe(27));
    Bar(p, 0, fuss_y, 440, 16, Editor_Farbe(27));
}

// Verein.

int32_t liga_groesse(int32_t league) { return league >= 0 && league < Anzahl_Ligen ? Liga_Groesse[league] : 0; }

// Adds the league's first club, the scroll position and the row, with no range check. Callers
// first compare Editor_Verein_Erster + r with liga_groesse.
int32_t verein_der_zeile(int32_t r) { return Editor_Liga_Erstes_Team(Editor_Verein_Liga) + Editor_Verein_Erster + r; }

// Separate from verein_balken because scrolling repaints the rows alone. The unused number belongs
// to the callback form; zusatzspieler_spalte_balken takes its side from it.
void verein_zeilen_balken(RastPort* p, int32_t) {
    for (int32_t r = 0; r < 12; ++r) Bar(p, 284, 20 + 24 * r, 136, 22, Editor_Farbe(25));
}

void verein_balken(RastPort* p, int32_t) {
    Bar(p, 0, 0, 236, 16, Editor_Farbe(27));
    Bar(p, 258, 0, 182, 16, Editor_Farbe(27));
    verein_zeilen_balken(p, 0);
    Bar(p, 0, 310, 440, 16, Editor_Farbe(27));
}

void verein_zeilen(RastPort* layer, int32_t) {
    schrift(layer, Helv11);
    // A league number out of range has size 0 and shows no rows, and a league with fewer than 12
    // clubs ends early.
    for (int32_t r = 0; r < 12 && Editor_Verein_Erster + r < liga_groesse(Editor_Verein_Liga); ++r) {
        const int32_t c = verein_der_zeile(r);
        Editor_Wappen_Zeichnen(c, layer, 257, 18 + 24 * r, true);
        Editor_Zeile(layer, 24 + 24 * r, "@TL0290%s", daten().Teamnamen[c]);
        // The high half of the byte colours the upper square and the low half the lower one: 0x2F
        // gives colour 2 above colour 15.
        const uint8_t farben = daten().Trikot[c];
        Bar(layer, 422, 22 + 24 * r, 8, 8, Editor_Farbe(farben >> 4));
        Bar(layer, 422, 32 + 24 * r, 8, 8, Editor_Farbe(farben & 15));
    }
}

void verein_inhalt(RastPort* layer, int32_t) {
    // If the sheet can't be loaded, the league names are left out but the clubs are still drawn.
    // The 23 pixel step of the names must match the league fields in Verein_Klick.
    if (RastPort* sheet = Load_Gfx(157)) {
        for (int32_t l = 0; l < Anzahl_Ligen; ++l) {
            char name[64] = {};
            Get_Liga_Name(name, l);
            Print_Sheet_Text(sheet, -1, 23, 0, Editor_Farbe(27), 1, layer, name, 0, 27 + 23 * l);
        }
        Free_RP(sheet);
    }
    verein_zeilen(layer, 0);
}

// Zusatzteams.

struct Zusatz_Liste {
    // The first name index of the left and right columns, the first strength index of each, and
    // the highest scroll position.
    int32_t links, rechts, staerke_links, staerke_rechts, max;
};
// The right column carries on nine entries after the left, so max is the list's length less 18. In
// the second list the last name is 177 + 171 + 8 = 356, right before the third list's 357. The
// first list has no strengths; its -1 must not be used as an index.
constexpr Zusatz_Liste kListen[3] = {{138, 147, -1, -1, 12}, {168, 177, 0, 9, 171}, {357, 366, 189, 198, 44}};

void zusatz_zeilen_balken(RastPort* p, int32_t) {
    for (int32_t r = 0; r < 9; ++r) {
        Bar(p, 28, 20 + 24 * r, 180, 20, Editor_Farbe(25));
        Bar(p, 260, 20 + 24 * r, 180, 20, Editor_Farbe(25));
    }
}

void zusatz_balken(RastPort* p, int32_t) {
    Bar(p, 0, 0, 440, 16, Editor_Farbe(27));
    zusatz_zeilen_balken(p, 0);
    Bar(p, 0, 300, 440, 16, Editor_Farbe(27));
}

// Splits the byte into the mark in bits 5-7 and four switches in bits 3 to 0. 0x6A prints 3, 1, 0,
// 1, 0.
void staerke_zeile(RastPort* layer, int32_t y, const char* format, uint8_t b) {
    Editor_Zeile(layer, y, format, (b >> 5) & 7, (b >> 3) & 1, (b >> 2) & 1, (b >> 1) & 1, b & 1);
}

void zusatz_zeilen(RastPort* layer, int32_t) {
    schrift(layer, Helv11);
    const Zusatz_Liste& l = kListen[Editor_Zusatz_Art];
    const int32_t f = Editor_Zusatz_Erster;
    for (int32_t r = 0; r < 9; ++r) {
        const int32_t y = 24 + 24 * r, a = l.links + f + r, b = l.rechts + f + r;
        Editor_Zeile(layer, y, "@TL0030%s", daten().Teamnamen[a]);
        Editor_Zeile(layer, y, "@TL0262%s", daten().Teamnamen[b]);
        if (Editor_Zusatz_Art == 0) {
            // The German clubs without squads: their crests and the German flag.
            Editor_Wappen_Zeichnen(a, layer, 3, 18 + 24 * r, true);
            Editor_Wappen_Zeichnen(b, layer, 235, 18 + 24 * r, true);
            Draw_Flagge_Klein(layer, 0, 188, y);
            Draw_Flagge_Klein(layer, 0, 420, y);
        } else {
            staerke_zeile(layer, y, "@TL0173%d%d%d%d%d", daten().Fremdteam_Staerke[l.staerke_links + f + r]);
            staerke_zeile(layer, y, "@TL0405%d%d%d%d%d", daten().Fremdteam_Staerke[l.staerke_rechts + f + r]);
        }
    }
}

void zusatz_inhalt(RastPort* layer, int32_t) {
    zusatz_zeilen(layer, 0);
    // Derived from Editor_Zusatz_Art at every build, so the marked button and the list shown can't
    // drift apart.
    for (int32_t i = 0; i < 3; ++i) zusatz_arten[i].selected = i == Editor_Zusatz_Art;
    Draw_Pulldown_At(layer, zusatz_arten, 3, 100, 60);
}

// Schiris.

void schiri_balken(RastPort* p, int32_t) {
    for (int32_t r = 0; r < 20; ++r) {
        Bar(p, 0, 20 + 14 * r, 124, 12, Editor_Farbe(26));
        Bar(p, 126, 20 + 14 * r, 56, 12, Editor_Farbe(25));
    }
}

void schiri_kopf(RastPort* p, int32_t) {
    Bar(p, 0, 0, 440, 16, Editor_Farbe(27));
    schiri_balken(p, 0);
    Bar(p, 0, 302, 440, 16, Editor_Farbe(27));
}

void schiri_zeilen(RastPort* layer, int32_t) {
    schrift(layer, Helv09);
    RastPort* skalen = Editor_Skalen();
    for (int32_t r = 0; r < 20; ++r) {
        const int32_t s = Editor_Schiri_Erster + r;
        // Schiris_Rollen stops at 30, which makes 49 the last row's entry. The test keeps the
        // reads below 50 if the position is ever larger.
        if (s >= 50) break;
        Editor_Zeile(layer, 22 + 14 * r, "@TL0002%s", daten().Schiedsrichternamen[s]);
        Editor_Zeile(layer, 22 + 14 * r, "@TL0128%s", "Qualit\x84t:");
        if (!skalen) continue;
        // Bits 0-1 hold the first scale and bits 3-4 the second: 0x0A gives 2 and 1. The sheet has
        // two pictures per step, the chosen one 29 pixels after the other, so chosen step 2 is
        // read from x = 58 * 2 + 29 = 145.
        const uint8_t v = daten().Schiedsrichter_Werte[s];
        for (int32_t j = 0; j < 4; ++j) {
            Blit(skalen, 58 * j + (j == (v & 3) ? 29 : 0), 0, 28, 15, layer, 185 + 29 * j, 20 + 14 * r);
            Blit(skalen, 58 * j + (j == ((v >> 3) & 3) ? 29 : 0), 15, 28, 15, layer, 315 + 29 * j, 20 + 14 * r);
        }
    }
}

// Zusatzspieler.

void zusatzspieler_spalte_balken(RastPort* p, int32_t side) {
    const int32_t dx = 232 * side;
    for (int32_t r = 0; r < 5; ++r) {
        const int32_t y = 20 + 56 * r;
        Bar(p, 68 + dx, y, 120, 16, Editor_Farbe(26));
        Bar(p, 68 + dx, y + 18, 120, 16, Editor_Farbe(25));
        Bar(p, 68 + dx, y + 36, 28, 16, Editor_Farbe(25));
        Bar(p, 98 + dx, y + 36, 42, 16, Editor_Farbe(25));
        Bar(p, 142 + dx, y + 36, 46, 16, Editor_Farbe(25));
    }
}

void zusatzspieler_balken(RastPort* p, int32_t) {
    kopf_fuss(p, 300);
    zusatzspieler_spalte_balken(p, 0);
    zusatzspieler_spalte_balken(p, 1);
}

int32_t zusatzspieler(int32_t side, int32_t r) {
    // The left column covers extra players 0-21 and the right one 22-53, counted from slot 3096. A
    // negative result means there is no player to draw or edit.
    return Editor_Spieler_Im_Slot(3096 + Editor_Zusatzspieler_Erster[side] + r);
}

void zusatzspieler_spalte(RastPort* layer, int32_t side) {
    schrift(layer, Helv09);
    // The callback's number is the column here. The text formats carry their own x positions,
    // which must keep the same distance: 72 + 232 = 304.
    const int32_t dx = 232 * side;
    for (int32_t r = 0; r < 5; ++r) {
        const int32_t p = zusatzspieler(side, r), y = 20 + 56 * r;
        if (p < 0) continue;
        Draw_SpieKo(p, layer, 10 + dx, y, 50, 54);
        Editor_Zeile(layer, y + 4, side ? "@TL0304%s" : "@TL0072%s", daten().Spielernamen[p]);
        const int32_t nation = Editor_Nation(p);
        // These are the 62 names from 357 that the third list of Zusatzteams edits, so a nation
        // renamed there shows up here too. The remainder keeps the index within them.
        Editor_Zeile(layer, y + 22, side ? "@TL0304%s" : "@TL0072%s", daten().Teamnamen[357 + nation % 62]);
        Draw_Flagge_Klein(layer, nation, 169 + dx, y + 19);
        const char* position = Text(629 + int32_t(daten().Status[p] & 3));
        Editor_Zeile(layer, y + 40, side ? "@TL0306%s" : "@TL0074%s", position ? position : "");
        const int32_t klasse = daten().Spieler_Basisbyte[p];
        // The star strip is read for classes 0 to 2 only, 54 pixels apart; from 3 on a word takes
        // its place.
        if (klasse >= 3) Editor_Zeile(layer, y + 40, side ? "@TL0385EGAL" : "@TL0153EGAL");
        else if (Editor_Sterne()) Blit_Transp(Editor_Sterne(), 54 * klasse, 0, 54, 24, layer, 138 + dx, y + 32, 0);
    }
}

void zusatzspieler_inhalt(RastPort* layer, int32_t) {
    zusatzspieler_spalte(layer, 0);
    zusatzspieler_spalte(layer, 1);
}

}  // namespace

// Verein.

void Get_Tabelle_Editor_Verein(RastPort*, RastPort*) {
    if (!Editor_Daten) return;
    Editor_Tafel_Bauen("Get_Tabelle_Editor_Verein", verein_balken, verein_inhalt, 0);
    // A range of 6 lets the 12 visible rows reach the 18th club.
    Editor_Regler_Zeigen(Regler_Verein, Editor_Verein_Liga <= 4 ? 6 : 0, Editor_Verein_Erster, Verein_Rollen);
}

void Verein_Rollen() {
    // The inner max matters for leagues with fewer than 12 clubs: a negative upper bound would
    // break std::clamp, which needs low <= high.
    Editor_Verein_Erster = std::clamp<int32_t>(Editor_Scroll_Views[Regler_Verein].y_value, 0,
                                               std::max(0, liga_groesse(Editor_Verein_Liga) - 12));
    if (Editor_Daten) Editor_Zeilen_Bauen(257, 20, 183, 288, verein_zeilen_balken, verein_zeilen, 0);
}

int32_t Verein_Klick() {
    // This tab uses states 120-164, Zusatzteams 170-205 and Schiris 210-229. A new field must stay
    // clear of its neighbours and below 256.
    int32_t* s = Editor_Felder + 120;
    int32_t result = -1;
    // The field ends at x = 519, short of the colour squares at 521, so one press can't mean both.
    for (int32_t r = 0; r < 12; ++r)
        if (Hot_Area_Two_Buttons(&s[r], 384, 80 + 24 * r, 135, 22, 25) == 1) result = 1 + r;
    for (int32_t j = 0; j < 9; ++j)
        if (Hot_Area_Blend(&s[12 + j], 100, 88 + 23 * j, 210, 22, 0, 0, 27) == 1) result = 13 + j;
    for (int32_t r = 0; r < 12; ++r) {
        // The panel's corner is at 100, 60 on screen. The square drawn at 422, 22 thus lies at
        // 522, 82, and the field leaves one pixel around it.
        if (Hot_Area_Blend(&s[21 + r], 521, 81 + 24 * r, 10, 10, 0, 0, 27) == 1) result = 30 + r;
        if (Hot_Area_Blend(&s[33 + r], 521, 91 + 24 * r, 10, 10, 0, 0, 27) == 1) result = 50 + r;
    }
    return result;
}

void Verein_Schritt() {
    // Must come before the poll: opening a club in Verein_Aktion sets the flag back to 0, and
    // setting it afterwards would undo that.
    Editor_Neu_Zeichnen = 1;
    Editor_Regler_Pruefen(Regler_Verein);
    const int32_t code = Verein_Klick();
    if (code >= 0) Verein_Aktion(code, Editor_Feld_Knopf);
}

void Verein_Aktion(int32_t code, int32_t buttons) {
    if (code < 1 || !Editor_Daten) return;
    if (code <= 12) {
        const int32_t r = code - 1;
        // Rows below a short league's last club still react to the pointer. Without this test they
        // would select a club outside the league.
        if (Editor_Verein_Erster + r >= liga_groesse(Editor_Verein_Liga)) return;
        // The right button loads the club into the second side, any other value into the first.
        Editor_Seite& side = Editor_Seiten[buttons == 2 ? 1 : 0];
        side.verein = verein_der_zeile(r);
        uint16_t first = 0;
        uint8_t count = 0;
        Get_Kader_Bereich(uint16_t(side.verein), &first, &count);
        side.erster_slot = first;
        side.liga = Editor_Verein_Liga;
        side.letzte_zeile = Editor_Verein_Liga <= 4 ? 16 : 11;
        // Both sides return to the top row, even though only one has a new club.
        Editor_Seiten[0].erste_zeile = Editor_Seiten[1].erste_zeile = 0;
        // Without the wait, the press that chose the club could count again as a click on a field
        // of the Allgemein tab.
        Wait_Release();
        for (int32_t t = 0; t < 6; ++t) Editor_Reiter_Zeile[t].selected = t == Reiter_Allgemein;
        Draw_Pulldown_Saved(Background2RP, BackgroundRP, Editor_Reiter_Zeile, 6);
        if (ScreenRP && BackgroundRP) Blit(BackgroundRP, 545, 155, 20, 176, ScreenRP, 545, 155);
        Editor_Reiter_Aktiv = Editor_Letzter_Reiter = Reiter_Allgemein;
        Editor_Allgemein_Zeigen();
        Editor_Neu_Zeichnen = 0;
        return;
    }
    if (code <= 21) {
        Editor_Verein_Liga = code - 13;
        // The old position may lie beyond the end of the new league.
        Editor_Verein_Erster = 0;
    } else {
        // Code 53 is row 3 and the low half, the lower square; 33 is the same row's high half.
        const int32_t r = code >= 50 ? code - 50 : code - 30;
        if (Editor_Verein_Erster + r >= liga_groesse(Editor_Verein_Liga)) return;
        Editor_Farbe_Waehlen(350, 10 + 23 * r, &daten().Trikot[verein_der_zeile(r)], code >= 50 ? 1 : 0);
    }
    Get_Tabelle_Editor_Verein(Background2RP, BackgroundRP);
}

// Zusatzteams.

void Get_Tabelle_Editor(RastPort*, RastPort*) {
    if (!Editor_Daten) return;
    // The kind indexes kListen here and in the callbacks, so it is brought into range first.
    Editor_Zusatz_Art = std::clamp<int32_t>(Editor_Zusatz_Art, 0, 2);
    Editor_Tafel_Bauen("Get_Tabelle_Editor", zusatz_balken, zusatz_inhalt, 0);
    Editor_Regler_Zeigen(Regler_Zusatzteams, kListen[Editor_Zusatz_Art].max, Editor_Zusatz_Erster, Zusatzteams_Rollen);
}

void Zusatzteams_Rollen() {
    Editor_Zusatz_Erster = std::clamp<int32_t>(Editor_Scroll_Views[Regler_Zusatzteams].y_value, 0,
                                               kListen[Editor_Zusatz_Art].max);
    if (Editor_Daten) Editor_Zeilen_Bauen(0, 20, 440, 212, zusatz_zeilen_balken, zusatz_zeilen, 0);
}

int32_t Zusatzteams_Klick(int32_t kind) {
    int32_t* s = Editor_Felder + 170;
    int32_t result = -1;
    for (int32_t r = 0; r < 9; ++r) {
        if (Hot_Area(&s[r], 128, 80 + 24 * r, 120, 20, 26) == 1) result = 1 + r;
        if (Hot_Area(&s[9 + r], 360, 80 + 24 * r, 120, 20, 26) == 1) result = 10 + r;
        // kind is the list's number plus one. For 1, the list without strengths, codes 20 and up
        // are thus not returned, and the -1 entries stay unused.
        if (kind < 2) continue;
        if (Hot_Area(&s[18 + r], 270, 80 + 24 * r, 38, 20, 25) == 1) result = 20 + r;
        if (Hot_Area(&s[27 + r], 502, 80 + 24 * r, 38, 20, 25) == 1) result = 30 + r;
    }
    return result;
}

void Zusatzteams_Schritt() {
    const int32_t k = Pulldown_Select(Background2RP, zusatz_arten, 3, 0, 0);
    if (k >= 0 && k != Editor_Zusatz_Art) {
        Editor_Zusatz_Art = k;
        // The lists differ in length: position 171 of the second would read far past the end of
        // the first.
        Editor_Zusatz_Erster = 0;
        Get_Tabelle_Editor(Background2RP, BackgroundRP);
    }
    const int32_t code = Zusatzteams_Klick(Editor_Zusatz_Art + 1);
    if (code >= 0) {
        const Zusatz_Liste& l = kListen[Editor_Zusatz_Art];
        // With the third list at scroll 10, code 25 is row 5 on the left: strength 189 + 10 + 5 =
        // 204, which belongs to name 357 + 15 = 372.
        const int32_t f = Editor_Zusatz_Erster;
        if (code <= 9) Editor_Namensfeld(128, 80 + 24 * (code - 1), daten().Teamnamen[l.links + f + code - 1]);
        else if (code <= 18) Editor_Namensfeld(360, 80 + 24 * (code - 10), daten().Teamnamen[l.rechts + f + code - 10]);
        else if (code <= 28) Editor_Staerke_Setzen(270, 95 + 24 * (code - 20), &daten().Fremdteam_Staerke[l.staerke_links + f + code - 20]);
        else Editor_Staerke_Setzen(400, 95 + 24 * (code - 30), &daten().Fremdteam_Staerke[l.staerke_rechts + f + code - 30]);
        Get_Tabelle_Editor(Background2RP, BackgroundRP);
    }
    Editor_Regler_Pruefen(Regler_Zusatzteams);
}

// Schiris.

void Get_Tabelle_Editor_Schiris(RastPort*, RastPort*) {
    if (!Editor_Daten) return;
    Editor_Tafel_Bauen("Get_Tabelle_Editor", schiri_kopf, schiri_zeilen, 0);
    Editor_Regler_Zeigen(Regler_Schiris, 30, Editor_Schiri_Erster, Schiris_Rollen);
}

void Schiris_Rollen() {
    Editor_Schiri_Erster = std::clamp<int32_t>(Editor_Scroll_Views[Regler_Schiris].y_value, 0, 30);
    if (Editor_Daten) Editor_Zeilen_Bauen(0, 20, 440, 280, schiri_balken, schiri_zeilen, 0);
}

int32_t Schiri_Klick() {
    int32_t* s = Editor_Felder + 210;
    int32_t result = -1;
    for (int32_t r = 0; r < 20; ++r)
        if (Hot_Area(&s[r], 100, 80 + 14 * r, 123, 12, 26) == 1) result = r;
    if (Get_Buttons() != 1 || !Editor_Daten) return result;
    // Mouse position relative to the first scale, drawn at 185, 20 in the panel and so at 285, 80
    // on screen.
    const int32_t a = Get_Mouse_X() - 285, b = Get_Mouse_Y() - 80;
    int32_t row = -1, column = -1;
    for (int32_t r = 0; r < 20; ++r)
        if (14 * r < b && b < 14 * r + 14) row = r;
    // Columns 4-7 are the second scale, 15 pixels further right. Both comparisons are strict, so a
    // pixel on a dividing line hits nothing.
    for (int32_t j = 0; j < 8; ++j)
        if (j < 4 ? (29 * j < a && a < 29 * j + 29) : (29 * j + 15 < a && a < 29 * j + 44)) column = j;
    if (row < 0 || column < 0 || Editor_Schiri_Erster + row >= 50) return result;
    uint8_t& v = daten().Schiedsrichter_Werte[Editor_Schiri_Erster + row];
    // Replaces one scale and keeps the other. With 0x0A, column 7 gives 3 << 3 | 2 = 0x1A. Bits
    // outside the two scales are cleared.
    v = column < 4 ? uint8_t((v & 0x18) | column) : uint8_t(((column - 4) << 3) | (v & 3));
    // Lies above the row codes 0-19: Schiris_Schritt then redraws without opening a name field.
    return 255;
}

void Schiris_Schritt() {
    Editor_Regler_Pruefen(Regler_Schiris);
    const int32_t code = Schiri_Klick();
    // Unlike on the other tabs, 0 is a real code here, the first row.
    if (code < 0) return;
    if (code < 20) Editor_Namensfeld(100, 80 + 14 * code, daten().Schiedsrichternamen[Editor_Schiri_Erster + code]);
    Get_Tabelle_Editor_Schiris(Background2RP, BackgroundRP);
}

// Zusatzspieler.

void Get_Tabelle_Editor_Zusatzspieler(RastPort*, RastPort*) {
    if (!Editor_Daten) return;
    Editor_Tafel_Bauen("Get_Tabelle_Editor_Zusatzspieler", zusatzspieler_balken, zusatzspieler_inhalt, 0);
    // The slider counts from 0 while the first row counts from 22, so 22 comes off here and
    // Zusatzspieler_Rechts_Rollen adds it again.
    Editor_Regler_Zeigen(Regler_Zusatzspieler_Rechts, 27, Editor_Zusatzspieler_Erster[1] - 22, Zusatzspieler_Rechts_Rollen);
    Editor_Regler_Zeigen(Regler_Zusatzspieler_Links, 17, Editor_Zusatzspieler_Erster[0], Zusatzspieler_Links_Rollen);
}

void Zusatzspieler_Links_Rollen() {
    // 17 plus five visible rows ends at player 21, right before the right column's first.
    Editor_Zusatzspieler_Erster[0] = std::clamp<int32_t>(Editor_Scroll_Views[Regler_Zusatzspieler_Links].y_value, 0, 17);
    if (Editor_Daten) Editor_Zeilen_Bauen(0, 20, 188, 280, zusatzspieler_spalte_balken, zusatzspieler_spalte, 0);
}

void Zusatzspieler_Rechts_Rollen() {
    Editor_Zusatzspieler_Erster[1] = 22 + std::clamp<int32_t>(Editor_Scroll_Views[Regler_Zusatzspieler_Rechts].y_value, 0, 27);
    if (Editor_Daten) Editor_Zeilen_Bauen(232, 20, 188, 280, zusatzspieler_spalte_balken, zusatzspieler_spalte, 1);
}

void Zusatzspieler_Schritt() {
    Editor_Regler_Pruefen(Regler_Zusatzspieler_Rechts);
    Editor_Regler_Pruefen(Regler_Zusatzspieler_Links);
    Zusatzspieler_Aktion(Zusatzspieler_Klick());
}

void Zusatzspieler_Aktion(int32_t code) {
    if (code < 1 || !Editor_Daten) return;
    if (code >= 51) {
        Meldung(kNichtVerfuegbar);
        return;
    }
    // Undoes the numbering of Zusatzspieler_Klick: 33 gives side 1, k = 7, row 1, field 2.
    const int32_t side = code > 25 ? 1 : 0, k = code - 1 - 25 * side, r = k / 5, field = k % 5;
    const int32_t p = zusatzspieler(side, r);
    if (p < 0) return;
    // The steps are 56 pixels except the last: row 4's grid opens at 294, ten pixels above its
    // name line at 304.
    static const int32_t kNationY[5] = {80, 136, 192, 248, 294};
    if (field == 0) {
        Editor_Namensfeld(side ? 392 : 160, 80 + 56 * r, daten().Spielernamen[p]);
    } else if (field == 1) {
        // Reading the file sets the nations of extra players 22-53 again: a choice would be lost.
        if (p - 2520 >= 22) {
            Meldung(kNichtVerfuegbar);
            return;
        }
        const int32_t nation = Editor_Nation_Waehlen(side ? 332 : 100, kNationY[r]);
        if (nation >= 0) Editor_Nation_Setzen(p, nation);
    } else if (field == 4) {
        Editor_Klasse_Weiter(p);
    } else {
        // Nothing was changed, so the rebuild below is skipped.
        return;
    }
    Get_Tabelle_Editor_Zusatzspieler(Background2RP, BackgroundRP);
}
