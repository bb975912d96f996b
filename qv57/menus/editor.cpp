// The data editor: its opening, the pass of the options loop, the common table construction,
// the Allgemein tab with the club swap and the crest and portrait replacement, and the name
// search.
#include "menus/editor.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "league/editor_daten.h"
#include "league/spieldaten.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "menus/datei_dialog.h"
#include "menus/editor_eingaben.h"
#include "menus/optionen.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/pcx.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/media/cd_audio.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Runs the data editor on a working copy of the game data. Opening it loads the copy and shows the
// Allgemein tab; after that each call of Editor_Schritt handles the tab row first and then one
// step of the active tab. Tables are composed off screen from two callbacks, one for the bars and
// one for the text, and are then blended onto the screen, while scrolling rebuilds just the rows
// concerned. An edit changes the working copy and the table is drawn again from it, so the display
// holds no data of its own. Portraits are the exception, as they are saved to the picture store at
// once.
Button Editor_Reiter_Zeile[6] = {
    {"Verein", 204, 418, 1, 0, 0},  {"Zusatzteams", 282, 418, 1, 0, 0},   {"Allgemein", 360, 418, 1, 1, 0},
    {"Schiris", 204, 440, 1, 0, 0}, {"Zusatzspieler", 282, 440, 1, 0, 0}, {"Suchen", 360, 440, 1, 0, 0},
};
// The left and right side of the Allgemein tab. erster_slot is filled in when the editor opens.
// letzte_zeile is the highest scroll offset that seite_rollen accepts for erste_zeile, not the
// last visible row.
Editor_Seite Editor_Seiten[2] = {{0, 0, 0, 0, 16}, {1, 24, 0, 0, 16}};
// The tab whose step runs in Editor_Schritt. Editor_Letzter_Reiter is the tab to go back to after
// a search, because "Suchen" has no page of its own.
int32_t Editor_Reiter_Aktiv = Reiter_Allgemein;
int32_t Editor_Letzter_Reiter = Reiter_Allgemein;
// Asks the active tab to rebuild its table in its next step. The search sets it after its window
// has closed.
uint8_t Editor_Neu_Zeichnen = 0;
int32_t Editor_Verein_Liga = 0;
int32_t Editor_Verein_Erster = 0;
int32_t Editor_Zusatz_Art = 0;
int32_t Editor_Zusatz_Erster = 0;
int32_t Editor_Schiri_Erster = 0;
int32_t Editor_Zusatzspieler_Erster[2] = {0, 22};

namespace {

// Size of the table panel and its position on the screen. Drawing callbacks use panel coordinates;
// kX and kY are added when the panel is copied to the screen.
constexpr int32_t kW = 440, kH = 340, kX = 100, kY = 60;

enum Bild { kTextebene, kSterne, kSkalen };

RastPort* offen(int32_t w, int32_t h) { return Open_Lock_RP(w, h, Screen_Depth); }

// Accepts null, so an exit path can release its pictures without checking which of them were
// opened.
void freigeben(RastPort*& rp) {
    if (rp) rp = Free_RP(rp);
}

// Waits for the left button and then for its release, so that one press does not also answer the
// next prompt.
void warte_klick() {
    while (Get_Buttons() != 1) {
    }
    Wait_Release();
}

}  // namespace

// The text layer is opened on first use and then kept and shared by all tables. It is null when it
// cannot be opened, and the next call tries again.
RastPort* Editor_Textebene() {
    RastPort*& layer = Editor_Bilder[kTextebene];
    if (!layer) layer = offen(kW, kH);
    return layer;
}

RastPort* Editor_Sterne() { return Editor_Bilder[kSterne]; }
RastPort* Editor_Skalen() { return Editor_Bilder[kSkalen]; }

int32_t Editor_Farbe(int32_t n) { return int32_t(Colour_Table[n & 31] & 0xFFFF); }

// First club number of a league. A zero in the table counts as not set, and the sizes of the
// leagues before it are added instead: sizes of 18 and 20 would put league 2 at 38. League 0 and
// numbers out of range give 0.
int32_t Editor_Liga_Erstes_Team(int32_t league) {
    if (league <= 0 || league >= Anzahl_Ligen) return 0;
    if (Liga_Erster_Verein[league]) return Liga_Erster_Verein[league];
    int32_t first = 0;
    for (int32_t l = 0; l < league; ++l) first += Liga_Groesse[l];
    return first;
}

// The text is a printf format and carries layout codes as well. The values are inserted first,
// then Print_Layout reads the finished line, which is cut at 159 characters.
void Editor_Zeile(RastPort* layer, int32_t y, const char* format, ...) {
    if (!layer) return;
    char line[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Print_Layout(layer, line, 0, y, Editor_Textfarbe, nullptr);
}

// The crest routines take no table as an argument, so the shared Team_Wappen is pointed at the
// working copy for this one call. It must be put back on every path, or the game itself would go
// on with the editor's table.
void Editor_Wappen_Zeichnen(int32_t club, RastPort* picture, int32_t x, int32_t y, bool klein) {
    if (!Editor_Daten) return;
    uint16_t* const game = Team_Wappen;
    Team_Wappen = Editor_Daten->Wappen;
    if (klein) Draw_Wappen_Klein(club, picture, x, y);
    else Draw_Wappen(club, picture, x, y);
    Team_Wappen = game;
}

bool Editor_Wappen_Ersetzen(const char* path, int32_t club) {
    if (!Editor_Daten || club < 0 || club >= Anzahl_Teams) return false;
    uint16_t* const game = Team_Wappen;
    Team_Wappen = Editor_Daten->Wappen;
    // No return may come between the swap and its reversal, which is why the result is kept in a
    // variable.
    const bool ok = Import_Wappen(path, club);
    Team_Wappen = game;
    return ok;
}

int32_t Editor_Nation(int32_t player) { return Get_Editor_Spieler_Nation(uint16_t(player)); }

// Builds a whole table and fades it in. The bars are blended with the background first and the
// text is laid over them afterwards, so the letters keep their full strength. If one of the
// pictures is missing, nothing is drawn and the opened ones are still released.
void Editor_Tafel_Bauen(const char* name, void (*bars)(RastPort*, int32_t), void (*inhalt)(RastPort*, int32_t),
                        int32_t arg) {
    RastPort* p = offen(kW, kH);
    RastPort* w = offen(kW, kH);
    RastPort* layer = Editor_Textebene();
    // The layer is shared, so the text of the previous table has to go. Colour 0 is the one that
    // Blit_Transp skips below.
    if (layer) Bar(layer, 0, 0, kW, kH, 0);
    Trace_Name(name);
    Editor_Felder_Zuruecksetzen();
    if (p && w && layer && ScreenRP && BackgroundRP && Background2RP) {
        bars(p, arg);
        Blit(BackgroundRP, kX, kY, kW, kH, w, 0, 0);
        Blende(w, p, w, 0, 0, 2, 11);
        Blit(w, 0, 0, kW, kH, p, 0, 0);
        Blit(ScreenRP, kX, kY, kW, kH, w, 0, 0);
        if (Helv09) Set_Font(layer, Helv09, 17, 1);
        inhalt(layer, arg);
        Blit_Transp(layer, 0, 0, kW, kH, p, 0, 0, 0);
        for (int32_t weight = 0; weight <= 16; weight += 4) {
            // Blende writes its result into w, so the starting picture has to be fetched again for
            // each step.
            Blit(Background2RP, kX, kY, kW, kH, w, 0, 0);
            Blende(w, p, w, 0, 0, 0, weight);
            Wait_Vbl(1);
            Blit(w, 0, 0, kW, kH, ScreenRP, kX, kY);
            // A left press cuts the fade short: the weight is set to 12, the loop adds 4, and the
            // next step is the final one at 16. The finished table is therefore always shown in
            // full.
            if (weight < 16 && Get_Buttons() == 1) weight = 12;
        }
        // Background2RP keeps the finished panel, which is the picture the next build fades from.
        Blit(w, 0, 0, kW, kH, Background2RP, kX, kY);
            // A press that shortened the fade must end here, otherwise it would count as a click
            // on the new table.
            while (Get_Buttons() == 1) {
        }
    }
    freigeben(w);
    freigeben(p);
}

// Redraws one rectangle of the panel without a fade, for scrolling. The callbacks may draw outside
// it, since only the rectangle is copied. No font is set here, so the text uses the one the layer
// got from Editor_Tafel_Bauen.
void Editor_Zeilen_Bauen(int32_t x, int32_t y, int32_t w, int32_t h, void (*bars)(RastPort*, int32_t),
                         void (*inhalt)(RastPort*, int32_t), int32_t arg) {
    RastPort* p = offen(kW, kH);
    RastPort* back = offen(kW, kH);
    RastPort* layer = Editor_Textebene();
    if (p && back && layer && ScreenRP && BackgroundRP && Background2RP) {
        bars(p, arg);
        Blit(BackgroundRP, kX, kY, kW, kH, back, 0, 0);
        Blende(back, p, p, 0, 0, 2, 11);
        Bar(layer, x, y, w, h, 0);
        inhalt(layer, arg);
        Blit_Transp(layer, x, y, w, h, p, x, y, 0);
        Blit(p, x, y, w, h, ScreenRP, kX + x, kY + y);
        // The same rows go into Background2RP, so that it keeps matching the screen.
        Blit(p, x, y, w, h, Background2RP, kX + x, kY + y);
        Editor_Felder_Zuruecksetzen();
    }
    freigeben(back);
    freigeben(p);
}

// Scroll views.

void Editor_Regler_Zeigen(int32_t regler, int32_t max, int32_t position, void (*callback)()) {
    // Releases and rebuilds one scroll view. The two left ones stand at x 75 and the others at x
    // 545, on either side of the panel, which runs from 100 to 540. With a max of 0 the view is
    // not initialised, and Editor_Regler_Pruefen then passes over it because it has no work
    // picture.
    Scroll_View& v = Editor_Scroll_Views[regler];
    Scroll_View_Free(&v);
    v = Scroll_View{};
    const bool links = regler == Regler_Allgemein_Links || regler == Regler_Zusatzspieler_Links;
    v.view_x = int16_t(links ? 75 : 545), v.view_y = 155, v.view_width = 20, v.view_height = 176;
    v.ball_x_offset = 2, v.ball_y_offset = 4;
    v.frame_width = 16, v.frame_height = 16, v.frame_count = 16;
    v.track_width = 16, v.track_height = 168;
    v.y_max = int16_t(max);
    v.y_value = int16_t(position);
    v.callback = callback;
    if (ScreenRP && max > 0) Scroll_View_Init(&v, ScreenRP, 0, position);
}

void Editor_Regler_Pruefen(int32_t regler) {
    Scroll_View& v = Editor_Scroll_Views[regler];
    if (v.work && ScreenRP) Scroll_View_Check(&v, ScreenRP, -1, -1);
}

// The working copy's players.

int32_t Editor_Spieler_Im_Slot(int32_t slot) {
    // Player number in a squad slot, or -1. The number is in the low 12 bits and the upper four
    // are masked off, so 0x1005 means player 5. The value 4095 marks an empty slot, and numbers
    // from 2574 on lie outside the player tables.
    if (!Editor_Daten || slot < 0 || slot >= 3150) return -1;
    const int32_t p = Editor_Daten->Kader[slot] & 0x0FFF;
    return p == 4095 || p >= 2574 ? -1 : p;
}

// The nation needs six bits and is stored in two places: bit 5 in the top bit of the flag byte,
// the lower five in a field of the player word. Nation 37 is 32 + 5, so the flag bit is set and
// the field holds 5. Both parts must be written together; the other bits are kept.
void Editor_Nation_Setzen(int32_t player, int32_t nation) {
    if (!Editor_Daten || player < 0 || player >= 2574 || nation < 0 || nation > 61) return;
    uint8_t& high = Editor_Daten->Spieler_Flags[player];
    high = uint8_t((high & 0x7F) | ((nation >> 5) & 1) << 7);
    uint32_t& word = Editor_Daten->Spielerdaten[player];
    word = uint32_t(Set_Bit_Field(int32_t(word), 0, 27, 31, nation & 31));
}

// Steps through 0, 1, 2, 3 and back to 0. A stored value above 3 also goes to 0. The value 3 is
// the one shown as "EGAL".
void Editor_Klasse_Weiter(int32_t player) {
    if (!Editor_Daten || player < 0 || player >= 2574) return;
    uint8_t& c = Editor_Daten->Spieler_Basisbyte[player];
    c = c >= 3 ? 0 : uint8_t(c + 1);
}

// The position is in the low two bits and wraps from 3 to 0; the rest of the status word is
// preserved.
void Editor_Position_Weiter(int32_t player) {
    if (!Editor_Daten || player < 0 || player >= 2574) return;
    uint32_t& s = Editor_Daten->Status[player];
    s = (s & ~3u) | (((s & 3u) + 1) & 3u);
}

// Finds names that begin with the text, with upper and lower case kept apart. The result holds
// slots in ascending order, and a player who stands in several slots is listed once, under the
// first. Null or empty text finds nothing.
std::vector<int32_t> Editor_Namen_Suchen(const char* text) {
    std::vector<int32_t> slots;
    if (!Editor_Daten || !text || !*text) return slots;
    const size_t n = std::strlen(text);
    bool seen[2574] = {};
    for (int32_t slot = 0; slot < 3150; ++slot) {
        const int32_t p = Editor_Spieler_Im_Slot(slot);
        if (p < 0 || seen[p]) continue;
        if (std::strncmp(Editor_Daten->Spielernamen[p], text, n) != 0) continue;
        seen[p] = true;
        slots.push_back(slot);
    }
    return slots;
}

// Portraits.

int32_t Editor_Portrait_Nummer(int32_t player) {
    // Without the number table a player's own number is used. The range is not checked here, so
    // callers have to do it, as the two functions below do.
    return Spieler_Bild_Nummern ? Spieler_Bild_Nummern[player] : player;
}

// Converts the picture to 16 bits, scales it to portrait size and saves it under the player's
// portrait number. This takes effect immediately and not in the working copy, so Allgemein_Aktion
// calls Editor_Portrait_Merken beforehand.
bool Tausch(const char* path, int32_t player) {
    if (!path || player < 0 || player >= 2574) return false;
    const int32_t n = Editor_Portrait_Nummer(player);
    RastPort* pcx = Load_PCX(path, nullptr);
    if (!pcx) return false;
    // The depth is fixed at 16 because the loop below goes through the pixels as 16-bit values.
    RastPort* full = Open_Lock_RP(pcx->bitmap->width, pcx->bitmap->height, 16);
    RastPort* small = Open_Lock_RP(SpieKo_Width, SpieKo_Height, 16);
    bool ok = full && small && Convert_Picture(pcx, full, 0);
    if (ok) {
        // 0 is the transparent colour: a black pixel of the picture stays visible.
        uint16_t* px = reinterpret_cast<uint16_t*>(full->bitmap->plane);
        const int64_t count = int64_t{full->bitmap->width} * full->bitmap->height;
        for (int64_t i = 0; i < count; ++i)
            if (px[i] == 0) px[i] = 1;
        Blit_Scaled(full, small, SpieKo_Width, SpieKo_Height);
        ok = Save_SpieKo(small, n) != 0;
    }
    freigeben(small);
    freigeben(full);
    Free_RP(pcx);
    return ok;
}

void Portrait_Zuruecksetzen(int32_t player) {
    if (player >= 0 && player < 2574) Restore_SpieKo(Editor_Portrait_Nummer(player));
}

// The Allgemein tab.

namespace {

Editor_Seite& seite(int32_t side) { return Editor_Seiten[side & 1]; }

// Row r counts from the scrolled top: first slot 24, scroll offset 3 and row 2 give slot 29. The
// result is -1 for an empty slot.
int32_t zeilen_spieler(int32_t side, int32_t r) {
    const Editor_Seite& s = seite(side);
    return Editor_Spieler_Im_Slot(s.erster_slot + s.erste_zeile + r);
}

// Four player blocks with a step of 56, and the right side moved by 232. spieler_inhalt uses the
// same figures, so a change has to be made in both.
void spieler_balken(RastPort* p, int32_t side) {
    const int32_t dx = 232 * side;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t y = 94 + 56 * i;
        Bar(p, 68 + dx, y, 120, 16, Editor_Farbe(26));
        Bar(p, 68 + dx, y + 18, 120, 16, Editor_Farbe(25));
        Bar(p, 68 + dx, y + 36, 28, 16, Editor_Farbe(25));
        Bar(p, 98 + dx, y + 36, 42, 16, Editor_Farbe(25));
        Bar(p, 142 + dx, y + 36, 46, 16, Editor_Farbe(25));
    }
}

void allgemein_balken(RastPort* p, int32_t) {
    for (int32_t side = 0; side < 2; ++side) {
        const int32_t dx = 232 * side;
        Bar(p, dx, 0, 208, 16, Editor_Farbe(27));
        for (int32_t y : {20, 38}) Bar(p, 62 + dx, y, 146, 16, Editor_Farbe(25));
        Bar(p, 62 + dx, 56, 60, 16, Editor_Farbe(25));
        Bar(p, 124 + dx, 56, 84, 16, Editor_Farbe(25));
        Bar(p, dx, 74, 60, 16, Editor_Farbe(25));
        Bar(p, 62 + dx, 74, 146, 16, Editor_Farbe(25));
        spieler_balken(p, side);
    }
    Bar(p, 0, 318, kW, 16, Editor_Farbe(27));
}

void spieler_inhalt(RastPort* layer, int32_t side) {
    const int32_t dx = 232 * side;
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t p = zeilen_spieler(side, i), y = 94 + 56 * i;
        // An empty slot keeps its bars and shows no text.
        if (p < 0) continue;
        const Editor_Daten_Block& d = *Editor_Daten;
        Draw_SpieKo(p, layer, 10 + dx, y, 50, 54);
        // The four digits are the x position, and the right text stands 232 further than the left
        // one (72 and 304), matching dx. The layout codes are fixed text, so moving a column means
        // changing both strings.
        Editor_Zeile(layer, y + 5, side ? "@TL0304%s" : "@TL0072%s", d.Spielernamen[p]);
        const int32_t nation = Editor_Nation(p);
        // The names of the nations are stored behind the clubs, from index 357: nation 5 is at
        // 362. The remainder keeps the index within 62 names.
        Editor_Zeile(layer, y + 23, side ? "@TL0304%s" : "@TL0072%s", d.Teamnamen[357 + (nation % 62)]);
        Draw_Flagge_Klein(layer, nation, 169 + dx, y + 20);
        const char* position = Text(629 + int32_t(d.Status[p] & 3));
        Editor_Zeile(layer, y + 41, side ? "@TL0306%s" : "@TL0074%s", position ? position : "");
        // Values from 3 on have no stars and print "EGAL". Below that the value picks a 54-pixel
        // cell from the star strip, so 2 starts at x 108.
        const int32_t klasse = d.Spieler_Basisbyte[p];
        if (klasse >= 3) Editor_Zeile(layer, y + 41, side ? "@TL0385EGAL" : "@TL0153EGAL");
        else if (Editor_Sterne()) Blit_Transp(Editor_Sterne(), 54 * klasse, 0, 54, 24, layer, 138 + dx, y + 33, 0);
    }
}

void allgemein_inhalt(RastPort* layer, int32_t) {
    const Editor_Daten_Block& d = *Editor_Daten;
    for (int32_t side = 0; side < 2; ++side) {
        const Editor_Seite& s = seite(side);
        const int32_t club = s.verein, dx = 232 * side;
        Editor_Wappen_Zeichnen(club, layer, 1 + dx, 17, false);
        Editor_Zeile(layer, 24, side ? "@TL0298%s" : "@TL0066%s", d.Teamnamen[club]);
        char league[64] = {};
        Get_Liga_Name(league, s.liga);
        Editor_Zeile(layer, 42, side ? "@TL0298%s" : "@TL0066%s", league);
        // The place is the club's position within its league, counted from 1: club 24 in a league
        // that starts at 18 is number 7.
        Editor_Zeile(layer, 60, side ? "@TL0298%d. Platz" : "@TL0066%d. Platz", club - Editor_Liga_Erstes_Team(s.liga) + 1);
        // Short names and stadium names are read only for club numbers below 168.
        if (club < 168) Editor_Zeile(layer, 60, side ? "@TL0360%s" : "@TL0128%s", d.Kurznamen[club]);
        Editor_Zeile(layer, 78, side ? "@TL0244Tausch" : "@TL0012Tausch");
        if (club < 168) Editor_Zeile(layer, 78, side ? "@TL0298%s" : "@TL0066%s", d.Stadionnamen[club]);
        spieler_inhalt(layer, side);
    }
}

// Scroll callback of one side. The offset is limited to 0 through letzte_zeile before any slot is
// computed from it.
void seite_rollen(int32_t side) {
    Editor_Seite& s = seite(side);
    const Scroll_View& v = Editor_Scroll_Views[side ? Regler_Allgemein_Rechts : Regler_Allgemein_Links];
    s.erste_zeile = std::min<int32_t>(std::max<int32_t>(v.y_value, 0), s.letzte_zeile);
    if (!Editor_Daten) return;
    // The rectangle covers exactly the four player blocks: the last one starts at 94 + 168 = 262
    // and its portrait ends at 316, which is 92 + 224. The club data above it stays as it is.
    Editor_Zeilen_Bauen(232 * side, 92, 208, 224, spieler_balken, spieler_inhalt, side);
}

void allgemein_regler() {
    Editor_Regler_Zeigen(Regler_Allgemein_Rechts, seite(1).letzte_zeile, seite(1).erste_zeile, Allgemein_Rechts_Rollen);
    Editor_Regler_Zeigen(Regler_Allgemein_Links, seite(0).letzte_zeile, seite(0).erste_zeile, Allgemein_Links_Rollen);
}

// The file dialog's choice, empty when it was left.
bool datei_waehlen(const char* folder, char* path, int32_t size) {
    // Cleared first, so that a dialog left without a choice cannot leave an old path behind. The
    // "*.pcx" pattern also switches on the dialog's preview.
    path[0] = 0;
    return Datei_Laden_Dialog(150, 150, folder, "*.pcx", path, size) == 1 && path[0];
}

}  // namespace

void Allgemein_Links_Rollen() { seite_rollen(0); }
// Builds the table and then the scroll views, which take over the current offsets. After a single
// edit only the table is rebuilt, since the offsets have not changed.
void Editor_Allgemein_Zeigen() {
    Get_Tabelle_Editor_Allgemein(Background2RP, BackgroundRP);
    allgemein_regler();
}
void Allgemein_Rechts_Rollen() { seite_rollen(1); }

// Both pictures are loaded once and kept in their slots. Without the stars the table is still
// drawn; a failure to load the second picture is reported as a program error.
void Get_Tabelle_Editor_Allgemein(RastPort*, RastPort*) {
    if (!Editor_Daten) return;
    if (!Editor_Bilder[kSterne] && (Editor_Bilder[kSterne] = Load_Gfx(156))) Make_Transparent(Editor_Bilder[kSterne]);
    if (!Editor_Bilder[kSkalen] && !(Editor_Bilder[kSkalen] = Load_Gfx(155))) Program_Error(9999);
    Editor_Tafel_Bauen("Get_Tabelle_Editor_Allgemein", allgemein_balken, allgemein_inhalt, 0);
}

// Carries out a click code and redraws the table. A negative code means no click and returns
// before the redraw. Codes 0 to 9 concern the two clubs, 12 to 51 the player rows.
void Allgemein_Aktion(int32_t code) {
    if (!Editor_Daten || code < 0) return;
    Editor_Daten_Block& d = *Editor_Daten;
    if (code <= 1) {
        Editor_Namensfeld(code ? 394 : 162, 80, d.Teamnamen[seite(code).verein]);
    } else if (code <= 3) {
        // Here the even code is the right side, the reverse of the other pairs.
        const int32_t club = seite(code == 2 ? 1 : 0).verein;
        if (club < 168) Editor_Stadion_Eingabe(d.Stadionnamen[club], club);
    } else if (code <= 5) {
        if (seite(0).liga <= 4 && seite(1).liga <= 4)
            Editor_Vereine_Tauschen(uint16_t(seite(0).verein), uint16_t(seite(1).verein));
    } else if (code <= 7) {
        const int32_t club = seite(code - 6).verein;
        if (seite(code - 6).liga <= 4 && club < 168) Editor_Heimatregion_Waehlen(d.Kurznamen[club], club);
    } else if (code <= 9) {
        const int32_t club = seite(code - 8).verein;
        // Recorded before Editor_Wappen_Ersetzen can change the crest.
        Editor_Wappen_Merken(club);
        char path[512];
        if (datei_waehlen(Make_Path("", 11), path, sizeof path)) Editor_Wappen_Ersetzen(path, club);
    } else if (code >= 12 && code <= 51) {
        // Each kind of field has eight codes, four rows on the left and then four on the right.
        // Code 33 gives (33 - 20) % 8 = 5, so side 1 and row 1, and as it is below 36 it selects
        // the nation.
        const int32_t field = code < 20 ? code - 12 : (code - 20) % 8;
        const int32_t side = field / 4, r = field % 4;
        const int32_t p = zeilen_spieler(side, r);
        if (p < 0) {
        } else if (code < 20) {
            char path[512];
            if (datei_waehlen("c:\\qv57\\spbilder", path, sizeof path)) {
                Editor_Portrait_Merken(p);
                Tausch(path, p);
            }
        } else if (code < 28) {
            Editor_Namensfeld(side ? 392 : 160, 150 + 56 * r, d.Spielernamen[p]);
        } else if (code < 36) {
            const int32_t nation = Editor_Nation_Waehlen(side ? 332 : 100, 100 + 56 * r);
            if (nation >= 0) Editor_Nation_Setzen(p, nation);
        } else if (code < 44) {
            Editor_Klasse_Weiter(p);
        } else {
            Editor_Position_Weiter(p);
        }
    }
    Get_Tabelle_Editor_Allgemein(Background2RP, BackgroundRP);
}

// The name search.

void Editor_Suchen() {
    // Shows the matches in a window of its own and returns when the last page has been clicked
    // away. The screen below is saved first and put back at the end.
    RastPort* window = Load_Gfx(447);
    RastPort* under = window ? offen(200, 187) : nullptr;
    if (!window || !under || !ScreenRP) {
        freigeben(under);
        freigeben(window);
        return;
    }
    Blit(ScreenRP, 220, 148, 200, 187, under, 0, 0);
    Blit(window, 0, 0, 200, 187, ScreenRP, 220, 148);
    char text[20] = "Suchtext";
    Editor_Suchtext_Eingabe(text);
    // Empty text skips the search and goes straight to restoring the screen.
    if (text[0]) {
        Font* const before = ScreenRP->font;
        if (Helv11) Set_Font(ScreenRP, Helv11, 17, 1);
        int32_t y = 152, count = 0;
        for (const int32_t slot : Editor_Namen_Suchen(text)) {
            // The slots come from Editor_Namen_Suchen, which returns occupied ones only, so the
            // player index is not negative.
            Print_Text(ScreenRP, Editor_Daten->Spielernamen[Editor_Spieler_Im_Slot(slot)], 225, y, 0xFFFF);
            const int32_t club = Get_Verein_Von_Slot(int16_t(slot));
            Print_Text(ScreenRP, club >= 0 ? Editor_Daten->Teamnamen[club] : "Zusatzspieler", 240, y + 12, 0xFFFF);
            // Six names fill a page: at a step of 26 the sixth stands at 282 and the prompt at
            // 311. After the click the window is wiped and the next page begins at 152 again.
            if (++count % 6 == 0) {
                // The literal is split because "c" is a hexadecimal digit and would otherwise
                // become part of the \x81 escape.
                Print_Text(ScreenRP, "Bitte Maustaste dr\x81" "cken!", 225, y + 29, 0xFFFF);
                warte_klick();
                Blit(window, 0, 0, 200, 187, ScreenRP, 220, 148);
                y = 152;
            } else {
                y += 26;
            }
        }
        char line[40];
        std::snprintf(line, sizeof line, "%d Namen gefunden!", count);
        Print_Text(ScreenRP, line, 225, y, 0xFFFF);
        warte_klick();
        // The screen's font is shared, so the one in use before the search is put back.
        if (before) ScreenRP->font = before;
    }
    Blit(under, 0, 0, 200, 187, ScreenRP, 220, 148);
    freigeben(under);
    freigeben(window);
}

// Opening and the pass.

void Editor_Oeffnen(RastPort* picture) {
    // Zero means open: Editor_Schritt returns at once while the flag is set. The failure branch
    // below sets it again for that reason.
    Editor_Gefragt = 0;  // the closed flag
    CD_Stop();
    Editor_Wappen_Geaendert.clear();
    Editor_Portraets_Geaendert.clear();
    for (Editor_Seite& s : Editor_Seiten) {
        uint16_t first = 0;
        uint8_t count = 0;
        Get_Kader_Bereich(uint16_t(s.verein), &first, &count);
        s.erster_slot = first;
    }
    if (!Editor_Speicher_Anlegen() || !Editor_Daten_Laden()) {
        // Nothing to show and nothing that may be written over the base data.
        Editor_Speicher_Freigeben();
        Editor_Gefragt = 1;
        Meldung("Die Editordaten (K7D.MAN) k\x94nnen nicht gelesen werden.");
        return;
    }
    Set_Pointer(UhrPointer);
    for (int32_t t = 0; t < 6; ++t) Editor_Reiter_Zeile[t].selected = t == Reiter_Allgemein;
    Editor_Reiter_Aktiv = Editor_Letzter_Reiter = Reiter_Allgemein;
    if (picture) Draw_Pulldown(picture, Editor_Reiter_Zeile, 6);
    Wait_Vbl(1);
    if (picture && ScreenRP) Blit(picture, 0, 0, 640, 480, ScreenRP, 0, 0);
    // A new session starts both player lists at the top, before the scroll views take over the
    // offsets.
    Editor_Seiten[0].erste_zeile = Editor_Seiten[1].erste_zeile = 0;
    Editor_Allgemein_Zeigen();
    Set_Pointer(StdPointer);
}

namespace {

// Draws the table of the chosen tab and makes it the active one. The additional teams, the
// additional players and the Allgemein tab go back to the top of their lists.
void reiter_oeffnen(int32_t t) {
    switch (t) {
    case Reiter_Verein:
        Editor_Letzter_Reiter = t;
        Get_Tabelle_Editor_Verein(Background2RP, BackgroundRP);
        break;
    case Reiter_Zusatzteams:
        Editor_Letzter_Reiter = t;
        Editor_Zusatz_Erster = 0;
        Get_Tabelle_Editor(Background2RP, BackgroundRP);
        break;
    case Reiter_Allgemein:
        Editor_Letzter_Reiter = t;
        Editor_Seiten[0].erste_zeile = Editor_Seiten[1].erste_zeile = 0;
        Editor_Allgemein_Zeigen();
        // The table has just been built, so a pending request would only draw it a second time.
        Editor_Neu_Zeichnen = 0;
        break;
    case Reiter_Schiris:
        Editor_Letzter_Reiter = t;
        Get_Tabelle_Editor_Schiris(Background2RP, BackgroundRP);
        break;
    case Reiter_Zusatzspieler:
        Editor_Letzter_Reiter = t;
        Editor_Zusatzspieler_Erster[0] = 0;
        Editor_Zusatzspieler_Erster[1] = 22;
        Get_Tabelle_Editor_Zusatzspieler(Background2RP, BackgroundRP);
        break;
    // The search leaves Editor_Letzter_Reiter alone. Afterwards the mark goes back to that tab,
    // which is asked to redraw itself and becomes active again.
    default:
        Editor_Suchen();
        for (int32_t i = 0; i < 6; ++i) Editor_Reiter_Zeile[i].selected = i == Editor_Letzter_Reiter;
        Draw_Pulldown_Saved(Background2RP, BackgroundRP, Editor_Reiter_Zeile, 6);
        Editor_Neu_Zeichnen = 1;
        t = Editor_Letzter_Reiter;
        break;
    }
    Editor_Reiter_Aktiv = t;
}

}  // namespace

void Editor_Schritt() {
    if (!Editor_Daten || Editor_Gefragt) return;
    // The tab row would wait out a held right button: that press picks the right side in the
    // Verein tab.
    const int32_t t = Get_Buttons() == 2 ? -1 : Pulldown_Select(Background2RP, Editor_Reiter_Zeile, 6, 0, 0);
    // A click on the tab already selected changes nothing.
    if (t >= 0 && !Editor_Reiter_Zeile[t].selected) {
        Auswahl_Loeschen(Editor_Reiter_Zeile, 6);
        Editor_Reiter_Zeile[t].selected = 1;
        Draw_Pulldown_Saved(Background2RP, BackgroundRP, Editor_Reiter_Zeile, 6);
        if (ScreenRP && Background2RP && BackgroundRP) {
            // The fade starts from Background2RP, so it first receives what is visible in the
            // panel now.
            Blit(ScreenRP, kX, kY, kW, kH, Background2RP, kX, kY);
            // The scroll strips lie outside the panel and are not covered by the new table; they
            // are wiped with the clean background in case the new tab has none.
            Blit(BackgroundRP, 545, 155, 20, 176, ScreenRP, 545, 155);
            Blit(BackgroundRP, 75, 155, 20, 176, ScreenRP, 75, 155);
        }
        // The wait pointer while the tab is built, as at the opening.
        Set_Pointer(UhrPointer);
        reiter_oeffnen(t);
        Set_Pointer(StdPointer);
    }
    // Runs in the same pass as a tab change, so the new tab already gets its first step here.
    switch (Editor_Reiter_Aktiv) {
    case Reiter_Verein: Verein_Schritt(); break;
    case Reiter_Zusatzteams: Zusatzteams_Schritt(); break;
    case Reiter_Schiris: Schiris_Schritt(); break;
    case Reiter_Zusatzspieler: Zusatzspieler_Schritt(); break;
    default:
        Editor_Regler_Pruefen(Regler_Allgemein_Rechts);
        Editor_Regler_Pruefen(Regler_Allgemein_Links);
        Allgemein_Aktion(Allgemein_Klick());
        if (Editor_Neu_Zeichnen) {
            Editor_Allgemein_Zeigen();
            Draw_Pulldown_Saved(Background2RP, BackgroundRP, Editor_Reiter_Zeile, 6);
            Editor_Neu_Zeichnen = 0;
        }
        break;
    }
}
