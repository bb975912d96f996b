// The turn screen's desk (see desk.h): the elements of the window table drawn level by level,
// rendered for dragging, dragged to the top, the money bar's slider and the icon row.
#include "match/desk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/geld.h"
#include "league/kader_niveau.h"
#include "league/spieldaten.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/interviews.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "menus/fenster.h"
#include "menus/tabellenverlauf.h"
#include "menus/zugschirm.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/game_calls.h"
#include "platform/kit/shapes.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

// Composes the turn screen's desk from a table of movable windows and handles the mouse on it.
// BackgroundRP holds the bare desk; Desk_Zeichnen copies it to Background2RP, measures each
// element and draws the shown ones there by level, and a separate copy brings the result to
// ScreenRP. Dragging and the slider write back to the window table or the manager's data and then
// redraw through the same path. The drawing helpers read the current manager and opponent from
// globals. The crest is animated apart from this; its strip lives in Hauptwappen and is stopped
// before it is freed.
constexpr int32_t kElemente = Fenster_Anzahl;
// Indexed by element number: 0, 2 and 7 to 12 get a frame. A new element needs its own entry here,
// since a missing one counts as false.
constexpr bool kGerahmt[kElemente] = {true, false, true,  false, false, false, false,
                                      true, true,  true,  true,  true,  true,  false};
constexpr int32_t kIcons = 16, kIcon_X = 32, kIcon_Y = 428, kIcon_Groesse = 36;
// Maps an icon's position to its element number, so icon 0 stands for element 4 and icon 1 for
// element 11. The two zeros at the end only fill the array; the dimming test stops before them.
constexpr int32_t kLeiste[kIcons] = {4, 11, 13, 10, 9, 8, 12, 7, 0, 6, 5, 2, 3, 14, 0, 0};
constexpr int32_t kBand_Breite = 340, kBand_Hoehe = 34;
constexpr uint16_t kGeld_Farbe = 0xFFE0;

Font* font(int32_t n) {
    switch (n) {
    case 2: return Helv09;
    case 3: return Helv11;
    case 4: return Helv13;
    default: return Helv08;
    }
}

int32_t farbe(int32_t entry) { return int32_t(Colour_Table[entry] & 0xFFFF); }

// Caps the index at 4. The slider, the away flag and the venue setting are read only for 0 to 3,
// so code that uses them tests for less than 4 first.
int32_t manager() { return std::min<int32_t>(Aktueller_Manager, 4); }
uint16_t eigener_verein() { return Manager_Verein(manager()); }
int32_t gegner() { return Gegner_Heute >= 0 && Gegner_Heute < Anzahl_Teams ? Gegner_Heute : -1; }
bool auswaerts() { return manager() < 4 && Manager_Auswaerts[manager()]; }

void text_setzen(RastPort* rp, int32_t n) {
    if (rp && font(n)) Set_Font(rp, font(n), 17, 1);
}
int32_t breite(int32_t n, const char* text) { return font(n) ? int32_t(Text_Width(font(n), text)) : 0; }
int32_t hoehe(int32_t n) { return font(n) ? font(n)->height : 0; }

void zentriert(RastPort* rp, int32_t n, const char* text, int32_t cx, int32_t y, int32_t colour) {
    text_setzen(rp, n);
    Print_Text(rp, text, cx - breite(n, text) / 2, y, colour);
}

// Elements 5 and 6: the place after the latest matchday and the line-up's strength, or the
// strength summary for a club outside the leagues.
std::string platz_und_staerke(uint16_t club) {
    char text[160] = "";
    if (club < Anzahl_Ligavereine || club == Manager_Verein(0)) {
        const int32_t place = club < Anzahl_Ligavereine ? Get_Tabellenplatz(club) : -1;
        if (place >= 0) std::snprintf(text, sizeof text, "%d%s", int(place + 1), Text(1213));
        uint16_t strength = 0;
        uint8_t count = 0;
        Mannschaftsstaerke(club, 0x1FF, &strength, &count);
        // The strength goes behind the place: a zero-based place of 2 gives 3 and Text 1213, then
        // Text 1214 and the strength.
        const size_t used = std::strlen(text);
        std::snprintf(text + used, sizeof text - used, "%s%d", Text(1214), int(strength));
    } else {
        Verein_Staerke_Text(text, club, 0x1FF, 0);
    }
    return text;
}

// The text of a text element and its font and colour entry; empty when it shows nothing.
std::string element_text(int32_t n, int32_t* fnt, int32_t* colour) {
    *fnt = 2;
    const int32_t opponent = gegner();
    switch (n) {
    case 1:
        *colour = 27;
        return manager() < 5 ? Manager_Name(manager()) : "";
    case 3:
        *colour = 26;
        return opponent >= 0 ? Team_Name_Text(opponent) : "";
    case 5:
        *colour = 26;
        return opponent >= 0 ? platz_und_staerke(uint16_t(opponent)) : "";
    case 6:
        *colour = 27;
        return platz_und_staerke(eigener_verein());
    default: *colour = 25; return "";
    }
}

bool text_element(int32_t n) { return n == 1 || n == 3 || n == 5 || n == 6; }

// Text elements take their text's size; the last results grow with their count.
int32_t letzte_anzahl();
// Stores the size back in the window table, which drawing and the mouse both read, so it has to
// run again when the opponent, the results or a text may have changed. A text element without text
// gets size 0 and is then neither drawn nor draggable.
void groesse_setzen(int32_t n) {
    Fenster_Eintrag e = Fenster_Lesen(n);
    if (text_element(n)) {
        int32_t f, c;
        const std::string text = element_text(n, &f, &c);
        e.w = text.empty() ? 0 : breite(f, text.c_str()) + 2;
        e.h = text.empty() ? 0 : hoehe(f);
    } else if (n == 8) {
        // 8 pixels of edge above and below, an 18 pixel heading, 14 pixels of padding and 14 per
        // result: three results make 90.
        e.h = 16 + 32 + 14 * letzte_anzahl();
    } else if (n == 13) {
        e.w = 72, e.h = 25;
    }
    Fenster_Schreiben(n, e);
}

// A band of two lines in font 4 over colours 27 and 25, blended with what lies under it.
void band(RastPort* rp, int32_t x, int32_t y, const std::string& first, const std::string& second) {
    // Blends off screen: area takes what lies under the band, colours the plain bars, and weight 8
    // is half the 16 at which the icon row's fade ends. If either surface cannot be opened, the
    // band is left out and the two lines are still printed.
    RastPort* area = Open_Lock_RP(kBand_Breite, kBand_Hoehe, Screen_Depth);
    RastPort* colours = Open_Lock_RP(kBand_Breite, kBand_Hoehe, Screen_Depth);
    if (area && colours) {
        Blit(rp, x, y, kBand_Breite, kBand_Hoehe, area, 0, 0);
        Bar(colours, 0, 0, kBand_Breite, kBand_Hoehe / 2, farbe(27));
        Bar(colours, 0, kBand_Hoehe / 2, kBand_Breite, kBand_Hoehe - kBand_Hoehe / 2, farbe(25));
        Blende(area, colours, area, 0, 0, 2, 8);
        Blit(area, 0, 0, kBand_Breite, kBand_Hoehe, rp, x, y);
    }
    if (area) Free_RP(area);
    if (colours) Free_RP(colours);
    zentriert(rp, 4, first.c_str(), x + 170, y + 4, 0x0821);
    zentriert(rp, 4, second.c_str(), x + 170, y + 22, 0x0821);
}

// The competition names 605-609 are the program-error notice's lines: the full name instead.
std::string kurzname(int32_t kind) {
    // Kind 9 would give 605 and takes text 583 instead; kind 13 takes 587, and kind 14 is back to
    // the plain rule with 610.
    const int32_t n = 596 + kind;
    if (n >= 605 && n <= 609) return Text(579 + kind - 5);
    return Text(n);
}

void naechstes_spiel(RastPort* rp, int32_t x, int32_t y) {
    int32_t kind = Spielart_Heute;
    if (kind < 0 || kind > 38) kind = 34;
    std::string first, second;
    const uint16_t own = eigener_verein();
    if (kind <= 4) {
        first = Text(562 + kind);
        // The matchday comes from the club's own league; the kind stands in only for a club
        // outside the leagues. The counter is zero-based, so 11 is shown as 12.
        const int32_t league = own < Anzahl_Ligavereine ? Get_Liga(own) : kind;
        char day[48];
        std::snprintf(day, sizeof day, "%d%s", int(Liga_Spieltag[std::clamp(league, 0, 8)] + 1), Text(935));
        second = day;
    } else if (kind <= 29) {
        first = kurzname(kind);
    } else {
        first = Text(593 + kind);
    }
    const uint16_t word = Saison_Tag < 366 ? Kalender[Saison_Tag] : 0;
    if (word == 0x4005) first = "UI-Cup";
    else if (word == 0x4006) first = Text(628);
    if (kind == 34 && Spiel_Status_Anzahl > 0) {
        const int32_t league = Spiel_Status_Liga(0), record = Spiel_Status_Record(0);
        // 0 means a league, higher values a competition type plus one, and 99 neither; from 15 on
        // no second line is built.
        const int32_t c = league >= 0 ? 0 : record >= 0 ? Wettbewerb_Art_Von(record) + 1 : 99;
        if (c < 15) {
            char name[160] = "";
            if (c == 0) {
                Get_Liga_Name(name, league);
            } else {
                const char* t = Text(578 + c);
                // A name that begins with "In" has its first letter replaced by Text 1215, so
                // "Inter" becomes that text followed by "nter".
                if (t[0] == 'I' && t[1] == 'n') std::snprintf(name, sizeof name, "%s%s", Text(1215), t + 1);
                else std::snprintf(name, sizeof name, "%s", t);
            }
            second = std::string("(") + name + ")";
        }
    }
    // Bit 9 of the manager's display word switches the venue on. The index is tested first, so
    // that the word is read only for indexes below 4.
    const bool venue_shown = manager() < 4 && (Manager_U16(manager(), DK::Anzeige) & (1 << 9));
    if (gegner() >= 0 && kind < 30 && own != Kein_Verein && venue_shown)
        first += std::string("  (") + (auswaerts() ? "Ausw\x84rts" : "Heim") + ")";
    band(rp, x, y, first, second);
}

void vergangene_spiele(RastPort* rp, int32_t x, int32_t y) {
    const int32_t opponent = gegner();
    if (opponent < 0) return;
    if (opponent >= Anzahl_Vereine) {
        band(rp, x, y, "Keine Infos verf\x81gbar.", "");
        return;
    }
    char name[40] = "";
    Get_Verein_Kurzname(uint16_t(opponent), name);
    const std::string first = std::string(Text(1209)) + Text(auswaerts() ? 1211 : 1210) + " " + name;
    std::string second;
    // Ten bytes per opponent: the first five are for home games, the next five for away games, and
    // 0xFF ends a run early.
    const uint8_t* results = Manager_Verein_Info[manager()][opponent] + (auswaerts() ? 5 : 0);
    for (int i = 0; i < 5 && results[i] != 0xFF; ++i) {
        char r[16];
        // One byte holds both scores, the low half first: 0x12 reads 2:1.
        std::snprintf(r, sizeof r, "%s%d:%d", i ? ", " : "", results[i] & 15, results[i] >> 4);
        second += r;
    }
    band(rp, x, y, first, second.empty() ? Text(1212) : second);
}

// Counts the stored pairings up to the first whose home and away club are equal, which marks the
// end of the list, six at most. groesse_setzen and letzte_ergebnisse both use this count, so the
// window's height fits the rows drawn.
int32_t letzte_anzahl() {
    const int32_t m = manager();
    int32_t n = 0;
    while (n < 6) {
        const uint16_t home = Manager_U16(m, MR::Letzte_Paarungen + 4 * n);
        const uint16_t away = Manager_U16(m, MR::Letzte_Paarungen + 4 * n + 2);
        if (home == away) break;
        ++n;
    }
    return n;
}

void letzte_ergebnisse(RastPort* rp, int32_t x, int32_t y) {
    const int32_t m = manager(), n = letzte_anzahl();
    Bar(rp, x, y, kBand_Breite, 18, farbe(27));
    if (n > 0) Bar(rp, x, y + 18, kBand_Breite, 14 * n + 14, farbe(25));
    char heading[64], line[200];
    if (n > 0) std::snprintf(heading, sizeof heading, "die Ergebnisse der letzten %d Spiele:", int(n));
    else std::snprintf(heading, sizeof heading, "noch keine Ergebnisse...");
    text_setzen(rp, 2);
    // Layout tabs count from the picture's edge.
    std::snprintf(line, sizeof line, "@TZ%04d%s", int(x + 170), heading);
    Print_Layout(rp, line, 0, y + 3, 0x0821, nullptr);
    for (int32_t i = 0; i < n; ++i) {
        const uint16_t home = Manager_U16(m, MR::Letzte_Paarungen + 4 * i);
        const uint16_t away = Manager_U16(m, MR::Letzte_Paarungen + 4 * i + 2);
        const uint8_t result = Manager_Daten[m][MR::Letzte_Ergebnisse + i];
        char a[64] = "", b[64] = "";
        Get_Verein_Name(a, uint16_t(home | Neuer_Text));
        Get_Verein_Name(b, uint16_t(away | Neuer_Text));
        // The lines' band is white: the score in the text colour, or it could not be read.
        std::snprintf(line, sizeof line, "@TL%04d@C0%s@TL%04d@C1-@TL%04d@C2%s@TL%04d@C3%d:%d", int(x), a,
                      int(x + 116), int(x + 123), b, int(x + 304), result & 15, result >> 4);
        const int32_t colours[4] = {Verein_Farbe(home, 0x0821), 0xFFFF, Verein_Farbe(away, 0x0821), 0x0821};
        Print_Layout(rp, line, 0, y + 24 + 14 * i, 0x0821, colours);
        HOST_LOG("turn", Debug, "last result %d: %s - %s %d:%d", int(i), a, b, result & 15, result >> 4);
    }
}

void karte(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h, int32_t club, bool curve) {
    if (club < 0) {
        zentriert(rp, 3, "Noch kein Gegner", x + w / 2, y + h / 2 - 6, farbe(26));
        return;
    }
    if (curve && club < Anzahl_Ligavereine) Tabellenverlauf_Zeichnen(rp, x + 16, y + 88, uint16_t(club));
    zentriert(rp, 3, Team_Name_Text(club), x + w / 2, y + h - 8 - hoehe(3), farbe(25));
}

// The slider's value, held to 5 to 35 whatever the stored byte says; manager index 4 has no slider
// and reads as 5.
int32_t schieber() {
    const int32_t m = manager();
    return m < 4 ? std::clamp<int32_t>(Manager_Daten[m][DK::Schieber], 5, 35) : 5;
}

void geldbalken(RastPort* rp, int32_t x, int32_t y) {
    const int32_t m = manager();
    // Four pixels per step: value 20 fills 60 pixels and the top value 35 fills 120.
    const int32_t length = (schieber() - 5) * 4;
    RastPort* empty = Load_Gfx(442);
    RastPort* full = Load_Gfx(443);
    if (empty) Blit_Transp(empty, 0, 0, empty->bitmap->width, empty->bitmap->height, rp, x + 14, y + 52, 0);
    if (full && length > 0) Blit_Transp(full, 0, 0, std::min(length, full->bitmap->width), full->bitmap->height, rp, x + 14, y + 52, 0);
    if (empty) Free_RP(empty);
    if (full) Free_RP(full);
    char amount[40];
    text_setzen(rp, 2);
    Print_Text(rp, "Konto", x + 4, y + 6, kGeld_Farbe);
    Print_Text(rp, "Sparbuch", x + 4, y + 20, kGeld_Farbe);
    Print_Right(rp, Format_Money(amount, Manager_I32(m, MD::Kontostand), 0x180, ""), x + 140, y + 6, kGeld_Farbe);
    Print_Right(rp, Format_Money(amount, Manager_I32(m, MG::Ersparnisse), 0x180, ""), x + 140, y + 20, kGeld_Farbe);
}

void kalenderblatt(RastPort* rp, int32_t x, int32_t y) {
    // Called for its side effect: the year, month, weekday and day globals read below belong to
    // the day passed here, so it has to come first.
    Date_Text(Spieltag_Zaehler, nullptr, 0);
    for (int32_t n : {439, 440}) {
        RastPort* sheet = Load_Gfx(n);
        if (!sheet) continue;
        Blit_Transp(sheet, 0, 0, sheet->bitmap->width, sheet->bitmap->height, rp, x, y, 0);
        Free_RP(sheet);
    }
    char year[8];
    std::snprintf(year, sizeof year, "%d", int(Date_Year));
    zentriert(rp, 1, Text(402 + Date_Month), x + 54, y + 3, 0xFFFF);
    char line[48];
    std::snprintf(line, sizeof line, "%s %s", Text(539 + Date_Weekday), year);
    zentriert(rp, 1, line, x + 54, y + 52, 0x0821);
    if (RastPort* digits = Load_Gfx(441)) {
        const int32_t tens = Date_Day / 10, ones = Date_Day % 10;
        // The strip holds the digits side by side, 18 pixels apart; day 27 copies from 36 and 126,
        // and day 5 shows as 05.
        Blit_Transp(digits, 18 * tens, 0, 18, 27, rp, x + 36, y + 18, 0);
        Blit_Transp(digits, 18 * ones, 0, 18, 27, rp, x + 54, y + 18, 0);
        Free_RP(digits);
    }
}

void tacho(RastPort* rp, int32_t x, int32_t y) {
    const uint8_t value = uint8_t(std::clamp<int32_t>(2 * Manager_Ansehen(manager()), 0, 200));
    Tacho_Zeichnen(rp, x, y, &value, 1);
}

// Draws element n into rp with its top left corner at (x, y).
void element(int32_t n, RastPort* rp, int32_t x, int32_t y, bool drag_text) {
    const Fenster_Eintrag e = Fenster_Lesen(n);
    const int32_t w = e.w, h = e.h;
    if (!rp || w <= 0 || h <= 0) return;
    const int32_t opponent = gegner();
    const uint16_t own = eigener_verein();
    switch (n) {
    case 0: Draw_Manager_Bild(Manager_Daten[manager()][MD::Bild], rp, x + 8, y + 8, w - 16, h - 16); break;
    case 1:
    case 3:
    case 5:
    case 6: {
        int32_t f, c;
        std::string text = element_text(n, &f, &c);
        if (drag_text && n == 6) text = "Hmm.. jaaah... verschieb mich..";
        text_setzen(rp, f);
        Print_Text(rp, text.c_str(), x + 1, y, farbe(c));
        break;
    }
    case 2:
        if (opponent >= 0) {
            Draw_Wappen(opponent, rp, x + 8, y + 8);
        } else {
            const char* const words[3] = {"Noch", "Kein", "Gegner"};
            for (int i = 0; i < 3; ++i) zentriert(rp, 1, words[i], x + 36, y + 22 + 10 * i, farbe(26));
        }
        break;
    case 4: kalenderblatt(rp, x, y); break;
    case 7: naechstes_spiel(rp, x + 8, y + 8); break;
    case 8: letzte_ergebnisse(rp, x + 8, y + 8); break;
    case 9: karte(rp, x, y, w, h, opponent, opponent >= 0 && own != Kein_Verein); break;
    case 10: karte(rp, x, y, w, h, own, own != Kein_Verein); break;
    case 11: geldbalken(rp, x + 8, y + 8); break;
    case 12: vergangene_spiele(rp, x + 8, y + 8); break;
    case 13: tacho(rp, x, y); break;
    default: break;
    }
    // The past meetings are nothing at all without an opponent, not even their frame.
    if (n == 12 && opponent < 0) return;
    if (n < kElemente && kGerahmt[n]) Make_Frame(rp, x, y, w, h, 0);
}

void auf_den_schirm() {
    if (Background2RP && ScreenRP) Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
}

}  // namespace

// Rebuilds Background2RP from the bare desk, so nothing from an earlier drawing stays behind. To
// make the result visible it must be copied to the screen afterwards, as auf_den_schirm does.
void Desk_Zeichnen() {
    if (!BackgroundRP || !Background2RP) return;
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    if (RastPort* corner = Load_Gfx(446)) {
        Blit(corner, 0, 0, 39, 32, Background2RP, 10, 4);
        Free_RP(corner);
    }
    Draw_Buttons(Background2RP, Hauptmenue_Buttons, 9);
    if (Manager_Verein(0) == Kein_Verein) Draw_Wappen(Kein_Verein, Background2RP, 565, 25);
    Verein_Kopfzeile();
    for (int32_t n = 0; n < kElemente; ++n) groesse_setzen(n);
    // Level by level from the bottom; of equal levels the later element lies on top.
    for (int32_t level = 0; level < 256; ++level)
        for (int32_t n = 0; n < kElemente; ++n) {
            const Fenster_Eintrag e = Fenster_Lesen(n);
            if (e.shown && e.level == level) element(n, Background2RP, e.x, e.y, false);
        }
}

// Renders one element on its own surface, which the caller must free. Returns null for a number
// out of range, an element without size or a failed surface. It also refreshes the element's size
// in the table, so an entry read earlier may be stale.
RastPort* Desk_Element_Bild(int32_t n) {
    if (n < 0 || n >= kElemente) return nullptr;
    groesse_setzen(n);
    const Fenster_Eintrag e = Fenster_Lesen(n);
    if (e.w <= 0 || e.h <= 0) return nullptr;
    RastPort* picture = Open_Lock_RP(e.w, e.h, Screen_Depth);
    if (!picture) return nullptr;
    // The desk lies under the element, so that frames and bands blend with it.
    if (BackgroundRP) Blit(BackgroundRP, e.x, e.y, e.w, e.h, picture, 0, 0);
    element(n, picture, 0, 0, true);
    return picture;
}

// Drags the topmost element under the pointer while button state 1 lasts, then stores its new
// place and level. It blocks until the release and returns -1 on each path, whether or not
// anything moved.
int32_t Desk_Ziehen() {
    if (Get_Buttons() != 1 || !ScreenRP || !Background2RP) return -1;
    const int32_t mx = Get_Mouse_X(), my = Get_Mouse_Y();
    int32_t n = -1, top = -1;
    for (int32_t i = 0; i < kElemente; ++i) {
        const Fenster_Eintrag e = Fenster_Lesen(i);
        // Skipping only lower levels lets the later of two equal ones win, which matches the
        // drawing order.
        if (!e.shown || e.w <= 0 || e.h <= 0 || e.level < top) continue;
        if (mx >= e.x && mx < e.x + e.w && my >= e.y && my < e.y + e.h) n = i, top = e.level;
    }
    if (n < 0) return -1;
    Fenster_Eintrag e = Fenster_Lesen(n);
    RastPort* picture = Desk_Element_Bild(n);
    // Desk_Element_Bild may have changed the size, and the surface below must fit the picture.
    e = Fenster_Lesen(n);
    const int32_t dx = mx - e.x, dy = my - e.y;
    int32_t x = e.x, y = e.y;
    RastPort* area = picture ? Open_Lock_RP(e.w, e.h, Screen_Depth) : nullptr;
    for (bool held = true; held;) {
        // Read once per pass: on release the pass still runs to its end, so the place at release
        // is the one stored.
        held = Get_Buttons() == 1;
        int32_t nx = Get_Mouse_X() - dx, ny = Get_Mouse_Y() - dy;
        Fenster_Begrenzen(&nx, &ny, e.w, e.h);
        nx = std::max(nx, 0);
        if (nx == x && ny == y && held) {
            Poll_Input();
            continue;
        }
        // Background2RP is not touched during the drag, so it restores what the picture covered.
        // The element also stays visible at its old place until the redraw at the end.
        Blit(Background2RP, x, y, e.w, e.h, ScreenRP, x, y);
        x = nx, y = ny;
        if (picture && area) {
            Blit(Background2RP, x, y, e.w, e.h, area, 0, 0);
            Blende(area, picture, area, 0, 0, 2, 12);
            Blit(area, 0, 0, e.w, e.h, ScreenRP, x, y);
        }
        Poll_Input();
    }
    if (area) Free_RP(area);
    if (picture) Free_RP(picture);
    // The dragged element goes to the top; those above its old level move down one.
    const uint8_t old = e.level;
    uint8_t highest = 0;
    for (int32_t i = 0; i < kElemente; ++i) {
        Fenster_Eintrag o = Fenster_Lesen(i);
        if (i == n) continue;
        // With levels 0 to 13, dragging level 5 moves 6 to 13 down to 5 to 12; highest is then 12
        // and the element gets 13. Hidden elements are shifted too, so their order is kept for
        // when they are shown again.
        if (o.level > old) {
            --o.level;
            Fenster_Schreiben(i, o);
        }
        highest = std::max(highest, o.level);
    }
    e.x = x, e.y = y;
    e.level = uint8_t(std::max<int32_t>(highest + 1, old));
    Fenster_Schreiben(n, e);
    Desk_Zeichnen();
    auf_den_schirm();
    return -1;
}

// Lets the mouse move the money bar's slider and returns its value, 5 to 35, touched or not. A
// press on the bar blocks here until the button is released.
int32_t Desk_Schieber() {
    const Fenster_Eintrag e = Fenster_Lesen(11);
    const int32_t m = manager();
    if (!e.shown || m >= 4) return schieber();
    // The bar's place inside the window: 8 for the edge plus the 14 and 52 that geldbalken adds.
    // The width of 124 pixels is 31 values of 4 pixels each.
    const int32_t ax = e.x + 22, ay = e.y + 60;
    if (Get_Buttons() != 1 || !Mouse_In_Rect(ax, ay, 124, 50)) return schieber();
    const int32_t before = schieber();
    while (Get_Buttons() == 1) {
        // 60 pixels right of the bar's start give 15 + 5 = 20; the pointer may leave the bar while
        // held, hence the clamp.
        const int32_t value = std::clamp<int32_t>((Get_Mouse_X() - e.x - 22) / 4 + 5, 5, 35);
        if (value != Manager_Daten[m][DK::Schieber]) {
            Manager_Daten[m][DK::Schieber] = uint8_t(value);
            if (Background2RP && BackgroundRP) {
                Blit(BackgroundRP, e.x, e.y, e.w, e.h, Background2RP, e.x, e.y);
                element(11, Background2RP, e.x, e.y, false);
                if (ScreenRP) Blit(Background2RP, e.x, e.y, e.w, e.h, ScreenRP, e.x, e.y);
            }
        }
        Poll_Input();
    }
    if (schieber() != before) {
        // The quick redraw above ignores levels; this one puts overlapping windows back in their
        // order.
        Desk_Zeichnen();
        auf_den_schirm();
    }
    return schieber();
}

void Desk_Icons_Zeigen() {
    if (!ScreenRP) return;
    RastPort* row = Open_Lock_RP(kIcons * kIcon_Groesse, kIcon_Groesse, Screen_Depth);
    if (!row) return;
    for (int32_t i = 0; i < kIcons; ++i) {
        RastPort* icon = Load_Gfx(929 + i);
        if (!icon) continue;
        Blit(icon, 0, 0, kIcon_Groesse, kIcon_Groesse, row, kIcon_Groesse * i, 0);
        Free_RP(icon);
        // An element hidden on the desk gets a darkened icon; positions 14 and 15 belong to no
        // element and stay bright.
        if (i < 14 && !Fenster_Lesen(kLeiste[i]).shown)
            Darken_Area(row, kIcon_Groesse * i, 0, kIcon_Groesse, kIcon_Groesse, 30);
    }
    // The row fades in over what the screen shows.
    RastPort* under = Open_Lock_RP(kIcons * kIcon_Groesse, kIcon_Groesse, Screen_Depth);
    RastPort* step = Open_Lock_RP(kIcons * kIcon_Groesse, kIcon_Groesse, Screen_Depth);
    if (under && step) {
        Blit(ScreenRP, kIcon_X, kIcon_Y, kIcons * kIcon_Groesse, kIcon_Groesse, under, 0, 0);
        for (int32_t s = 1; s <= 36; ++s) {
            // Each step starts again from the untouched copy, since blending onto the last step
            // would add up. The weight runs from 0 at step 1 over 8 at step 18 to 16 at step 36.
            Blit(under, 0, 0, kIcons * kIcon_Groesse, kIcon_Groesse, step, 0, 0);
            Blende(step, row, step, 0, 0, 2, std::min<int32_t>(16, s * 16 / 36));
            Blit(step, 0, 0, kIcons * kIcon_Groesse, kIcon_Groesse, ScreenRP, kIcon_X, kIcon_Y);
            Poll_Input();
        }
    }
    Blit(row, 0, 0, kIcons * kIcon_Groesse, kIcon_Groesse, ScreenRP, kIcon_X, kIcon_Y);
    for (RastPort* rp : {row, under, step})
        if (rp) Free_RP(rp);
}

// Waits until an icon is chosen and returns its position, 0 to 15, not the element number, or -1
// on button state 2. The icon row should be on the screen already, as only its place is tested
// here.
int32_t Desk_Icon_Waehlen() {
    auto unter_zeiger = [] {
        for (int32_t i = 0; i < kIcons; ++i)
            if (Mouse_In_Rect(kIcon_X + kIcon_Groesse * i, kIcon_Y, kIcon_Groesse, kIcon_Groesse)) return i;
        return int32_t(-1);
    };
    for (;;) {
        const int32_t b = Get_Buttons();
        if (b == 2) {
            Wait_Release();
            return -1;
        }
        if (b != 1) {
            Poll_Input();
            continue;
        }
        const int32_t pressed = unter_zeiger();
        if (pressed < 0) {
            Wait_Release();
            continue;
        }
        // Lit while held; only a release over the same icon chooses it.
        const int32_t px = kIcon_X + kIcon_Groesse * pressed;
        RastPort* kept = Open_Lock_RP(kIcon_Groesse, kIcon_Groesse, Screen_Depth);
        if (kept && ScreenRP) {
            // Brightening changes the screen itself, so the icon is kept first and put back after
            // the release.
            Blit(ScreenRP, px, kIcon_Y, kIcon_Groesse, kIcon_Groesse, kept, 0, 0);
            Brighten_Area(ScreenRP, px, kIcon_Y, kIcon_Groesse, kIcon_Groesse, 40);
        }
        while (Get_Buttons() == 1) Poll_Input();
        if (kept && ScreenRP) Blit(kept, 0, 0, kIcon_Groesse, kIcon_Groesse, ScreenRP, px, kIcon_Y);
        if (kept) Free_RP(kept);
        if (unter_zeiger() == pressed) return pressed;
    }
}

void Desk_Hintergrund() {
    RastPort* picture = Load_Gfx(437);
    if (!picture || !ScreenRP) return;
    Blit(picture, 0, 0, 640, 480, ScreenRP, 0, 0);
    Free_RP(picture);
}

Hauptwappen_Zustand Hauptwappen = {nullptr, 56, 56, 64, false};

// Shows the crest at its fixed place, animated or still. A running strip is stopped first, so the
// call can be repeated. The still crest goes to the screen only; the caller has to put it in the
// backgrounds.
void Wappen_Starten(uint16_t club) {
    Hauptwappen_Zustand& w = Hauptwappen;
    Wappen_Anhalten();
    // Only the turn screen frees the strip again, so only a turn animates it.
    w.animiert = !Low_Memory_Mode && !Spielfunktionen[10] && Zugphase_Aktiv;
    if (!w.animiert) {
        if (ScreenRP) Draw_Wappen(club, ScreenRP, 565, 25);
        return;
    }
    int32_t flag = 0;
    w.streifen = LoadWapp(club, Screen_Depth, &flag);
    // A national flag waves in 16 frames of 60 x 48, a club crest turns in 64 of 56 x 56.
    if (flag) w.frame_w = 60, w.frame_h = 48, w.frames = 16;
    else w.frame_w = 56, w.frame_h = 56, w.frames = 64;
    // animiert stays true here without a strip, which is why Wappen_In_Hintergrund tests both.
    if (!w.streifen) return;
    Compose_Frames(BackgroundRP, w.streifen, 565, 25, w.frame_w, w.frame_h, w.frames);
    if (flag) Anim_Set(w.streifen, 565, 25, 60, 48, 16, 1, 60, 0);
    else Anim_Set(w.streifen, 565, 25, 56, 56, 64, -1, 56, 0);
}

void Wappen_In_Hintergrund(uint16_t club) {
    const Hauptwappen_Zustand& w = Hauptwappen;
    if (!BackgroundRP) return;
    if (w.animiert) {
        if (w.streifen) Compose_Frames(BackgroundRP, w.streifen, 565, 25, w.frame_w, w.frame_h, w.frames);
    } else {
        Draw_Wappen(club, BackgroundRP, 565, 25);
    }
}

// Does nothing without a strip, so it can be called again freely. The animation must stop before
// the strip is freed, because it plays from that strip.
void Wappen_Anhalten() {
    if (!Hauptwappen.streifen) return;
    Anim_Stop(0);
    Hauptwappen.streifen = Free_RP(Hauptwappen.streifen);
}

void Wappen_Anzeige_Erneuern() {
    const uint16_t club = Aktueller_Manager < 4 ? Manager_Verein(Aktueller_Manager) : Kein_Verein;
    // The old club's frames must not run on over the new crest.
    Wappen_Anhalten();
    if (Manager_Verein(0) == Kein_Verein) {
        if (ScreenRP) Draw_Wappen(club, ScreenRP, 565, 25);
        return;
    }
    RastPort* cover = Load_Gfx(887);
    // 60 x 56 covers both shapes, the 60 wide flag and the 56 high crest. It has to happen before
    // Wappen_Starten, which composes with BackgroundRP.
    for (RastPort* rp : {ScreenRP, BackgroundRP, Background2RP})
        if (rp && cover) Blit(cover, 565, 25, 60, 56, rp, 565, 25);
    if (cover) Free_RP(cover);
    Wappen_Starten(club);
    // Wappen_Starten put the still crest on the screen only; the backgrounds need it too, or the
    // next copy from them would erase it.
    if (!Hauptwappen.animiert)
        for (RastPort* rp : {BackgroundRP, Background2RP})
            if (rp) Draw_Wappen(club, rp, 565, 25);
}
