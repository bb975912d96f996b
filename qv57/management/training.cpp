// The training pages: the "Team" page with the four training types and the nine kinds, the
// "Spieler" page with each player's intensity and special training, the pointer polls that
// highlight and pick their elements, and the rules by which a pick changes a value.
#include "management/training.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/training.h"
#include "league/welt.h"
#include "management/trainingsmarken.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/clock_symbols.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/game_calls.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Draws the two training pages of the current manager and turns clicks on them into stored values.
// A page builder loads the work tables from the manager's data, composes backdrop, bars, icons and
// dots in a temporary picture, lays the text over it and shows it through the target, which is
// remembered as the clean copy. The polls compare the pointer with fixed screen rectangles and
// take highlights off with that copy. The caller passes a click to a setter, which writes work
// table and game state, and then to a redraw that reads the work table. A page must be built
// before its redraws have anything to draw into.
uint8_t Training_Arbeit[24][12];
uint8_t Training_Typen[4];
uint8_t Training_Arten[9];
int32_t Training_Erste_Zeile = 0;
int32_t Training_Zeilen = 0;
int32_t Training_Sichtbar = 0;
Scroll_View Training_Scrollview;

const char* const Trainingsart_Namen[9] = {"Kondition", "Technik",    "Eckball", "Kopfball",      "Zweikampf",
                                           "Pa\xE1",    "Schu\xE1", "Schnelligkeit", "Spiel"};

namespace {

// The page's size and its place on the screen. The polls and partial copies further down carry
// this offset inside plain numbers (250 is 100 + 150), so moving the page means changing those as
// well.
constexpr int32_t kW = 440, kH = 340, kX = 100, kY = 60;
constexpr int32_t kSchrift = 0xFFFF, kArtFarbe = 0x0821;
// The rows of the four type pictures.
constexpr int32_t kTypY[4] = {20, 50, 30, 70};

// Pictures shared by both pages. They are loaded on first use and stay until
// Training_Bilder_Freigeben; the numbers are those given to Load_Gfx.
struct Bilder {
    RastPort* icons = nullptr;    // 786
    RastPort* punkte = nullptr;   // 787
    RastPort* zeiger = nullptr;   // 788
    RastPort* typen = nullptr;    // 789
    RastPort* knoepfe = nullptr;  // 790
    RastPort* arbeit = nullptr;   // 24 x 12 with the two dots
    RastPort* arbeit64 = nullptr;
    RastPort* portraets = nullptr;
    RastPort* text = nullptr;
    RastPort* leer = nullptr;  // the "Spieler" panel without its rows, for the scrolling
};
Bilder B;
// The clean screen the highlights are removed from (the table's target picture).
RastPort* sauber = nullptr;
// The highlighted element's screen rectangle, w 0 for none.
int32_t hl[4] = {0, 0, 0, 0};
// The first row the scroll callback last handled; it keeps Training_Scroll from redrawing for an
// unchanged position.
int32_t letzte_erste = -1;

// Falls back to manager 0 when the current number is 4 or more, so the per-manager tables are not
// indexed past their four entries.
int32_t manager() { return Aktueller_Manager < 4 ? Aktueller_Manager : 0; }
uint8_t& optionen() { return Manager_Optionen[manager()][4]; }

// Helper pictures take the depth of the picture they are copied from, and the screen's depth when
// that has no bitmap.
int32_t tiefe(RastPort* rp) { return rp && rp->bitmap ? rp->bitmap->BitPlanes : Screen_Depth; }

// Loads into an empty slot and otherwise returns what is there. Transparency is therefore settled
// by the first successful call, and a failed load is tried again next time.
RastPort* laden(RastPort*& slot, int32_t n, bool transparent) {
    if (!slot) {
        slot = Load_Gfx(n);
        if (slot && transparent) Make_Transparent(slot);
    }
    return slot;
}

// A piece of a picture laid over the table, blended into its background (the dimmed look).
void abgeblendet(RastPort* dst, RastPort* pic, int32_t sx, int32_t sy, int32_t w, int32_t h, int32_t x, int32_t y) {
    if (!dst || !pic) return;
    RastPort* unter = Open_Lock_RP(w, h, tiefe(dst));
    RastPort* ueber = Open_Lock_RP(w, h, tiefe(dst));
    if (unter && ueber) {
        // The background is copied twice: one copy gets the piece laid on top, the other stays
        // bare, and mixing the two gives the faint look. The result depends on what dst already
        // shows at this place.
        Blit(dst, x, y, w, h, unter, 0, 0);
        Blit(unter, 0, 0, w, h, ueber, 0, 0);
        Blit_Transp(pic, sx, sy, w, h, ueber, 0, 0, 0);
        Blende(unter, ueber, unter, 0, 0, 2, 6);
        Blit(unter, 0, 0, w, h, dst, x, y);
    }
    if (unter) Free_RP(unter);
    if (ueber) Free_RP(ueber);
}

// Opens the table picture and its backdrop; the bars go on the second before the blend.
struct Tafel {
    RastPort* bild = Open_Lock_RP(kW, kH, Screen_Depth);
    RastPort* grund = Open_Lock_RP(kW, kH, Screen_Depth);
    ~Tafel() {
        if (bild) Free_RP(bild);
        if (grund) Free_RP(grund);
    }
    bool ok() const { return bild && grund; }
};

// The text layer outlives a page, so it has to be wiped before each build or the words of the page
// before would show through.
void text_bild_leeren() {
    if (!B.text) B.text = Open_Lock_RP(kW, kH, Screen_Depth);
    if (B.text) Bar(B.text, 0, 0, kW, kH, 0);
}

// The backdrop with the bars blended in, and the title.
void hintergrund(Tafel& t, RastPort* background, const int32_t (*bars)[4], int32_t n) {
    if (!t.ok()) return;
    // grund keeps the bare cut-out of the background while bild gets the bars. Blende then mixes
    // the two, which leaves the bars translucent instead of solid.
    if (background) Blit(background, kX, kY, kW, kH, t.grund, 0, 0);
    Blit(t.grund, 0, 0, kW, kH, t.bild, 0, 0);
    // A bar as wide as the page takes colour 27, a narrower one colour 25. On the "Team" page the
    // three 440 wide strips get 27 and the nine 116 wide name bars get 25.
    for (int32_t i = 0; i < n; ++i)
        Bar(t.bild, bars[i][0], bars[i][1], bars[i][2], bars[i][3], int32_t(Colour_Table[bars[i][2] == kW ? 27 : 25]));
    Blende(t.grund, t.bild, t.bild, 0, 0, 2, 11);
    if (B.text) {
        Set_Font(B.text, Helv09, 16, 1);
        Print_Layout(B.text, "@TZ0220Training", 0, 4, kSchrift, nullptr);
    }
}

void zeigen(Tafel& t, RastPort* target) {
    if (!t.bild) return;
    // The text goes on after the blending and the icons, so it stays at full strength and on top.
    if (B.text) Blit_Transp(B.text, 0, 0, kW, kH, t.bild, 0, 0, 0);
    sauber = target;
    Show_Tabelle(t.bild, target, 1, kX, kY);
    // A highlight left from the page before must be forgotten here, or the next poll would copy
    // its old rectangle out of the new page.
    hl[2] = 0;
}

// One kind row's icon, dots and name (display row r) into a picture lying at (ox, oy).
void art_punkte(RastPort* rp, int32_t r, int32_t ox, int32_t oy) {
    const int32_t storage = 8 - r, col = 230 * (r / 5), y = 236 + 18 * (r % 5) - oy;
    // The heavy look belongs to the group as a whole: once the nine values add up to more than two
    // each on average, the lit dots of every row come from the second dot in the picture.
    const int32_t heavy = Training_Ueberlast(Training_Arten, 9) > 0 ? 12 : 0;
    for (int32_t s = 0; s < 3; ++s) {
        const int32_t x = 150 + 20 * s + col - ox;
        if (s < Training_Arten[storage])
            Blit_Transp(B.punkte, heavy, 0, 12, 12, rp, x, y, 0);
        else
            abgeblendet(rp, B.punkte, 0, 0, 12, 12, x, y);
    }
}

// Level buttons of type k, 30 apart: those below the stored level are drawn fully, the others
// dimmed. In the overloaded state the full ones come from the picture's second row, 32 lines down.
void typ_knoepfe(RastPort* rp, int32_t k, int32_t ox, int32_t oy) {
    const int32_t heavy = Training_Ueberlast(Training_Typen, 4) > 0 ? 32 : 0;
    for (int32_t c = 0; c < 3; ++c) {
        const int32_t x = 110 * k + 30 * c + 8 - ox, y = kTypY[k] + 110 - oy;
        if (c < Training_Typen[k])
            Blit(B.knoepfe, 32 * c, heavy, 32, 32, rp, x, y);
        else
            abgeblendet(rp, B.knoepfe, 32 * c, 0, 32, 32, x, y);
    }
}

// The dots of a player row: the special grid and the intensity (row top y in the picture).
void zeile_punkte(RastPort* rp, int32_t work, int32_t y, int32_t ox) {
    // Special training 0 means none, and 1 to 9 name a grid cell counted down the columns. Value 5
    // is cell 4, the middle of the second column, at x 346 and 23 below the row top. Only x is
    // shifted by ox, so y must already fit the target picture.
    const uint8_t sonder = Training_Arbeit[work][11], inten = Training_Arbeit[work][10];
    for (int32_t j = 0; j < 9; ++j) {
        const int32_t x = 298 + 48 * (j / 3) - ox, yy = y + 4 + 19 * (j % 3);
        if (sonder == j + 1)
            Blit_Transp(B.punkte, 0, 0, 12, 12, rp, x, yy, 0);
        else
            abgeblendet(rp, B.punkte, 0, 0, 12, 12, x, yy);
    }
    for (int32_t k = 0; k < 3; ++k) {
        const int32_t x = 188 + 20 * k - ox;
        if (k < inten)
            Blit_Transp(B.punkte, 0, 0, 12, 12, rp, x, y + 23, 0);
        else
            abgeblendet(rp, B.punkte, 0, 0, 12, 12, x, y + 23);
    }
}

// Index of the first squad slot of the manager's club; count receives the size of that range.
uint16_t erster_slot(uint8_t* count) {
    uint16_t first = 0;
    Get_Kader_Bereich(Manager_Verein(manager()), &first, count);
    return first;
}

void zeile_text(RastPort* rp, int32_t work, int32_t y) {
    uint8_t count = 0;
    const uint16_t first = erster_slot(&count);
    // The low twelve bits of a squad slot are the player's number. Line-up entries, work rows and
    // squad slots run in step, so one index serves all three.
    const uint16_t word = Kader_Slots[first + work], pl = word & 0x0FFF;
    // A slot without a valid player prints nothing and also adds no table row id.
    if (pl >= Anzahl_Spieler || !rp) return;
    char line[200];
    // A minus sign goes before the name when both top bits of the slot are clear.
    std::snprintf(line, sizeof line, "@TR0068%d%s%s", (Spieler_Nummer[pl] & 31) + 1,
                  (word & 0xC000) ? "@TL0072" : "-@TL0072", Spieler_Name_Text(pl));
    Print_Layout(rp, line, 0, y + 4, kSchrift, nullptr);
    const uint32_t skills = Spieler_Skills[pl];
    // The skill word packs three values of seven bits each, from bits 14, 7 and 0. The last one is
    // shown as 65 at most.
    std::snprintf(line, sizeof line, "@TL0072%s@TR0167%2d  %2d  %2d  } %d", Text(629 + int32_t(Spieler_Status[pl] & 3)),
                  int(skills >> 14 & 0x7F), int(skills >> 7 & 0x7F), std::min(int(skills & 0x7F), 65),
                  int(Spieler_Staerke(skills, 1)));
    Print_Layout(rp, line, 0, y + 20, kSchrift, nullptr);
    const uint8_t* entry = Aufstellung[manager()][work];
    Draw_Record_Icon(rp, entry, 56, y + 17);
    Print_Layout(rp, "@TZ0067E.@TZ0084K.@TZ0100Z.@TZ0116P.@TZ0132S.@TZ0147S.@TZ0163M.", 0, y + 33, kSchrift, nullptr);
    Trainingsmarken_Zeichnen(rp, 58, y + 41, 1, 16, 0, 0, 7, pl, 0);
    char n[8];
    std::snprintf(n, sizeof n, "%d", int(entry[AE::Belastung]));
    Print_Right(rp, n, 167, y + 3, Farbskala(entry[AE::Belastung], 0, 80, 0));
    // Turns the row's y back into its index: y 140 is visible row 2, which with first row 4 gives
    // id 6.
    Push_Table_Row_Id(Training_Erste_Zeile + (y - 20) / 60);
}

// The rows of the "Spieler" page into a fresh 440 x 340 panel.
void spieler_zeilen(RastPort* rp, RastPort* text) {
    // zeile_text adds an id for each row it prints, so the list has to be emptied first or
    // scrolling would pile up old ids.
    Clear_Table_Row_Ids();
    for (int32_t i = 0; i < Training_Sichtbar; ++i) {
        const int32_t work = Training_Erste_Zeile + i, y = 20 + 60 * i;
        // The portraits lie side by side in one strip, 52 pixels for each work row, so scrolling
        // only changes the place that is copied from.
        if (B.portraets) Blit(B.portraets, 52 * work, 0, 52, 56, rp, 0, y);
        // Cell j shows the same icon as display row j of the "Team" page, so the special kinds
        // count in display order and not in storage order.
        for (int32_t j = 0; j < 9; ++j)
            Blit_Transp(B.icons, 0, 16 * (8 - j), 24, 16, rp, 270 + 48 * (j / 3), y + 2 + 19 * (j % 3), 0);
        zeile_punkte(rp, work, y, 0);
        zeile_text(text ? text : rp, work, y);
    }
}

void spieler_balken(Tafel& t, RastPort* background) {
    // Five visible rows need 17 entries: the title strip, three bars for each row and the closing
    // strip.
    int32_t bars[32][4];
    int32_t n = 0;
    auto add = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        bars[n][0] = x, bars[n][1] = y, bars[n][2] = w, bars[n][3] = h;
        ++n;
    };
    add(0, 0, kW, 16);
    for (int32_t i = 0; i < Training_Sichtbar; ++i) {
        add(54, 20 + 60 * i, 118, 14);
        add(54, 36 + 60 * i, 118, 14);
        add(54, 52 + 60 * i, 118, 24);
    }
    add(0, 20 + 60 * Training_Sichtbar, kW, 16);
    hintergrund(t, background, bars, n);
}

// The element highlight on the screen: picture 788, or the alpha shape over a button.
void hervorheben(int32_t x, int32_t y, int32_t w, int32_t h, bool button) {
    // Polls come again and again while the pointer rests. Without this return the alpha shape
    // would be laid over its own result each time.
    if (hl[2] && hl[0] == x && hl[1] == y) return;
    if (hl[2] && sauber && ScreenRP) Blit(sauber, hl[0], hl[1], hl[2], hl[3], ScreenRP, hl[0], hl[1]);
    hl[0] = x, hl[1] = y, hl[2] = w, hl[3] = h;
    if (!ScreenRP) return;
    if (button) {
        RastPort* kopie = Open_Lock_RP(w, h, Screen_Depth);
        if (kopie) {
            Blit(ScreenRP, x, y, w, h, kopie, 0, 0);
            Draw_Alpha(32, kopie, kopie);
            Blit(kopie, 0, 0, w, h, ScreenRP, x, y);
            Free_RP(kopie);
        }
    } else if (B.zeiger) {
        Blit_Transp(B.zeiger, 0, 0, 16, 16, ScreenRP, x + w / 2 - 8, y + h / 2 - 8, 0);
    }
}

void aus() {
    if (hl[2] && sauber && ScreenRP) Blit(sauber, hl[0], hl[1], hl[2], hl[3], ScreenRP, hl[0], hl[1]);
    hl[2] = 0;
}

// Finds the first element under the pointer and highlights it. The result is its index while
// button state 1 is reported, -1 when it is only pointed at and -2 when nothing is hit, which
// tells the caller to remove the highlight. It does not wait for release, so a held button keeps
// reporting the index.
template <class Hit>
int32_t abfragen(int32_t count, Hit hit, bool button) {
    for (int32_t i = 0; i < count; ++i) {
        int32_t r[4];
        if (!hit(i, r)) continue;
        if (!Mouse_In_Rect(r[0], r[1], r[2], r[3])) continue;
        hervorheben(r[0], r[1], r[2], r[3], button);
        return Get_Buttons() == 1 ? i : -1;
    }
    return -2;
}

// A partial redraw: drawn into the clean screen and copied to the screen.
void bereich_zeigen(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (sauber && ScreenRP && sauber != ScreenRP) Blit(sauber, x, y, w, h, ScreenRP, x, y);
}

// Setting a value by hand ends the automatic for that group; the other switches in the byte keep
// their state.
uint8_t schalter_aus(uint8_t bit) {
    optionen() = uint8_t(optionen() & ~bit);
    return bit;
}

}  // namespace

void Training_Tabelle_Laden() {
    const int32_t m = manager();
    std::memset(Training_Arbeit, 0, sizeof Training_Arbeit);
    for (int32_t i = 0; i < 24; ++i) {
        // One line-up byte holds both values: bits 0 and 1 the intensity, the rest the special
        // training. 22 splits into intensity 2 and special training 5.
        const uint8_t b = Aufstellung[m][i][AE::Training];
        Training_Arbeit[i][10] = b & 3;
        Training_Arbeit[i][11] = b >> 2;
    }
    // The manager's settings hold the four types first and the nine kinds right after them, in
    // storage order.
    for (int32_t k = 0; k < 4; ++k) Training_Typen[k] = Manager_Daten[m][MT::Einstellungen + k];
    for (int32_t k = 0; k < 9; ++k) Training_Arten[k] = Manager_Daten[m][MT::Einstellungen + 4 + k];
}

// A high value can be offset by a low one: 3, 2, 2, 2 gives 1, while 3, 1, 2, 2 gives 0.
int32_t Training_Ueberlast(const uint8_t* values, int32_t count) {
    int32_t sum = 0;
    for (int32_t i = 0; i < count; ++i) sum += int32_t(values[i]) - 2;
    return std::max(sum, 0);
}

void Get_Tabelle_Training_Team(RastPort* target, RastPort* background) {
    Tafel t;
    text_bild_leeren();
    Trace_Name("Get_Tabelle_Training_Team");
    laden(B.icons, 786, true), laden(B.punkte, 787, true), laden(B.zeiger, 788, true);
    if (!B.arbeit) B.arbeit = Open_Lock_RP(24, 12, Screen_Depth);
    if (B.arbeit && B.punkte) Blit(B.punkte, 0, 0, 24, 12, B.arbeit, 0, 0);
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, kW, kH);
    // Must come before any dots are drawn, since those read the work tables and not the manager's
    // data.
    Training_Tabelle_Laden();
    int32_t bars[12][4] = {{0, 0, kW, 16}, {0, 212, kW, 16}, {0, 324, kW, 16}};
    for (int32_t r = 0; r < 9; ++r) {
        bars[3 + r][0] = 24 + 230 * (r / 5), bars[3 + r][1] = 232 + 18 * (r % 5);
        bars[3 + r][2] = 116, bars[3 + r][3] = 16;
    }
    hintergrund(t, background, bars, 12);
    if (t.bild) {
        for (int32_t r = 0; r < 9; ++r) {
            Blit_Transp(B.icons, 0, 16 * (8 - r), 24, 16, t.bild, 230 * (r / 5), 232 + 18 * (r % 5), 0);
            art_punkte(t.bild, r, 0, 0);
            if (B.text) {
                Set_Font(B.text, Helv09, 16, 1);
                Print_Text(B.text, Trainingsart_Namen[8 - r], 28 + 230 * (r / 5), 236 + 18 * (r % 5), kArtFarbe);
            }
        }
        laden(B.typen, 789, false), laden(B.knoepfe, 790, false);
        for (int32_t k = 0; k < 4; ++k) {
            // The four type pictures sit 119 apart in the source but are 118 wide, so one column
            // between them is left out.
            if (B.typen) Blit(B.typen, 119 * k, 0, 118, 140, t.bild, 110 * k, kTypY[k]);
            typ_knoepfe(t.bild, k, 0, 0);
        }
    }
    zeigen(t, target);
}

void Get_Tabelle_Training_Spieler(RastPort* target, RastPort* background) {
    Tafel t;
    text_bild_leeren();
    Trace_Name("Get_Tabelle_Training_Spieler");
    laden(B.zeiger, 788, true), laden(B.icons, 786, true), laden(B.punkte, 787, true);
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, kW, kH);
    Training_Tabelle_Laden();
    uint8_t count = 0;
    const uint16_t first = erster_slot(&count);
    // The work table has 24 rows; a larger squad is cut to that.
    const int32_t n = std::min<int32_t>(Kader_Anzahl(Manager_Verein(manager()), 2), 24);
    // Built once and then kept, so other players appear only after Training_Bilder_Freigeben has
    // dropped the strip.
    if (!B.portraets && n > 0) {
        B.portraets = Open_Lock_RP(n * 52, 56, Screen_Depth);
        for (int32_t i = 0; B.portraets && i < n; ++i)
            Draw_SpieKo(Kader_Slots[first + i] & 0x0FFF, B.portraets, 52 * i, 0, 52, 56);
    }
    Training_Zeilen = n;
    // The bars, the polls and the row loop all depend on this count, so it is set before
    // spieler_balken runs.
    Training_Sichtbar = std::min<int32_t>(n, 5);
    Training_Erste_Zeile = 0;
    letzte_erste = 0;
    spieler_balken(t, background);
    if (t.bild) {
        // Taken after the bars but before the rows; Training_Scroll starts from this copy instead
        // of blending the backdrop again.
        if (!B.leer) B.leer = Open_Lock_RP(kW, kH, Screen_Depth);
        if (B.leer) Blit(t.bild, 0, 0, kW, kH, B.leer, 0, 0);
        spieler_zeilen(t.bild, B.text);
    }
    zeigen(t, target);
}

void Training_Scroll() {
    const int32_t v = Training_Scrollview.y_value;
    // With 24 rows the first one may be 0 to 19, with five or fewer only 0. Anything outside, and
    // an unchanged value, is ignored.
    if (v < 0 || v > std::max(Training_Zeilen - 5, 0) || v == letzte_erste) return;
    letzte_erste = v;
    Training_Erste_Zeile = v;
    if (!B.leer || !sauber) return;
    RastPort* panel = Open_Lock_RP(kW, kH, Screen_Depth);
    if (!panel) return;
    Blit(B.leer, 0, 0, kW, kH, panel, 0, 0);
    // This wipes the title from the text layer too. That does no harm to the shown page, because
    // only the strip from y 20 to 320, five rows of 60, is copied out below.
    if (B.text) Bar(B.text, 0, 0, kW, kH, 0);
    spieler_zeilen(panel, B.text);
    if (B.text) Blit_Transp(B.text, 0, 20, kW, 300, panel, 0, 20, 0);
    Blit(panel, 0, 20, kW, 300, sauber, kX, kY + 20);
    Free_RP(panel);
    bereich_zeigen(kX, kY + 20, kW, 300);
}

// Twelve buttons in one run, three to a type: index 7 is type 2, level 1. The outputs are written
// only on a press, so they keep their old contents when -1 comes back.
int32_t Training_Typ_Eingabe(int32_t* type, int32_t* level) {
    const int32_t r = abfragen(12, [](int32_t i, int32_t* rc) {
        const int32_t k = i / 3, c = i % 3;
        rc[0] = 108 + 110 * k + 30 * c, rc[1] = kTypY[k] + 170, rc[2] = 31, rc[3] = 32;
        return true;
    }, true);
    if (r == -2) aus();
    if (r < 0) return -1;
    *type = r / 3, *level = r % 3;
    return r;
}

int32_t Training_Art_Eingabe(int32_t* row, int32_t* level) {
    const int32_t r = abfragen(27, [](int32_t i, int32_t* rc) {
        const int32_t k = i / 3, s = i % 3;
        // The same places as in art_punkte, moved by the page's 100 and 60. The two must stay in
        // step, or clicks would miss the dots.
        rc[0] = 250 + 230 * (k / 5) + 20 * s, rc[1] = 296 + 18 * (k % 5), rc[2] = 12, rc[3] = 12;
        return true;
    }, false);
    if (r == -2) aus();
    if (r < 0) return -1;
    *row = r / 3, *level = r % 3;
    return r;
}

// The result counts visible rows; add Training_Erste_Zeile to get the work row.
int32_t Training_Name_Eingabe(RastPort*) {
    const int32_t r = abfragen(Training_Sichtbar, [](int32_t i, int32_t* rc) {
        rc[0] = 154, rc[1] = 80 + 60 * i, rc[2] = 118, rc[3] = 14;
        return true;
    }, false);
    if (r == -2) aus();
    return r < 0 ? -1 : r;
}

int32_t Training_Sonder_Eingabe(int32_t* row, int32_t* kind, int32_t* zero) {
    const int32_t r = abfragen(9 * Training_Sichtbar, [](int32_t i, int32_t* rc) {
        const int32_t row = i / 9, j = i % 9;
        // Two pixels larger than the dot on every side: the first dot is at 398, 84 on the screen
        // and its field starts at 396, 82.
        rc[0] = 396 + 48 * (j / 3), rc[1] = 82 + 60 * row + 19 * (j % 3), rc[2] = 16, rc[3] = 16;
        return true;
    }, false);
    if (r == -2) aus();
    if (r < 0) return -1;
    *row = r / 9, *kind = r % 9;
    if (zero) *zero = 0;
    return r;
}

int32_t Training_Intensitaet_Eingabe(int32_t* row, int32_t* level) {
    const int32_t r = abfragen(3 * Training_Sichtbar, [](int32_t i, int32_t* rc) {
        const int32_t row = i / 3, l = i % 3;
        rc[0] = 286 + 20 * l, rc[1] = 101 + 60 * row, rc[2] = 16, rc[3] = 16;
        return true;
    }, false);
    if (r == -2) aus();
    if (r < 0) return -1;
    *row = r / 3, *level = r % 3;
    return r;
}

void Training_Typen_Zeichnen() {
    if (!sauber) return;
    // The highlight goes first. Its record must be cleared as well, or hervorheben would take the
    // freshly drawn element for one already marked.
    aus();
    for (int32_t k = 0; k < 4; ++k) {
        // Each button's place first gets the backdrop back from the type picture's strip.
        for (int32_t c = 0; c < 3; ++c) {
            const int32_t x = kX + 110 * k + 30 * c + 8, y = kY + kTypY[k] + 110;
            if (B.typen) Blit(B.typen, 119 * k + 30 * c + 8, 110, 32, 30, sauber, x, y);
        }
        typ_knoepfe(sauber, k, -kX, -kY);
    }
    bereich_zeigen(100, 80, 440, 190);
}

void Training_Arten_Zeichnen() {
    if (!sauber) return;
    aus();
    // All nine rows are redrawn even for one change, because a single value can switch the whole
    // group to or from the heavy look.
    for (int32_t r = 0; r < 9; ++r) art_punkte(sauber, r, -kX, -kY);
    bereich_zeigen(250, 292, 60, 90);
    bereich_zeigen(480, 292, 60, 90);
}

// Takes both indexes because the list scrolls: with first row 7, visible row 2 shows work row 9.
// Values outside the table or the five visible rows are ignored.
void Training_Spielerzeile_Zeichnen(int32_t work_row, int32_t visible_row) {
    if (!sauber || work_row < 0 || work_row >= 24 || visible_row < 0 || visible_row >= 5) return;
    aus();
    zeile_punkte(sauber, work_row, kY + 20 + 60 * visible_row, -kX);
    bereich_zeigen(398, 80 + 60 * visible_row, 130, 60);
    // Just the three intensity dots: 288 is 100 + 188, and 56 is two steps of 20 plus a dot of 12.
    bereich_zeigen(288, 103 + 60 * visible_row, 56, 12);
}

void Training_Bilder_Freigeben() {
    for (RastPort** rp : {&B.portraets, &B.text, &B.icons, &B.punkte, &B.zeiger, &B.typen, &B.knoepfe, &B.arbeit,
                          &B.arbeit64, &B.leer})
        if (*rp) *rp = Free_RP(*rp);
    Scroll_View_Free(&Training_Scrollview);
    Training_Scrollview = Scroll_View{};
    // The clean picture belongs to the caller and is not freed here. Clearing the pointer makes
    // later redraws and scrolls return without touching it.
    sauber = nullptr;
    hl[2] = 0;
    Trace_Name("Training De Init!");
}

// Level 0 to 2 is stored as 1 to 3. Bad arguments change nothing and return 0, which is none of
// the switch bits.
uint8_t Training_Typ_Setzen(int32_t type, int32_t level) {
    if (type < 0 || type > 3 || level < 0 || level > 2) return 0;
    Training_Typen[type] = uint8_t(level + 1);
    Manager_Daten[manager()][MT::Einstellungen + type] = uint8_t(level + 1);
    return schalter_aus(TA::Typ);
}

uint8_t Training_Art_Setzen(int32_t row, int32_t level) {
    if (row < 0 || row > 8 || level < 0 || level > 2) return 0;
    Training_Arten[8 - row] = uint8_t(level + 1);
    // The same place as Training_Arten[8 - row] behind the four types: row 0 goes to offset 12 and
    // row 8 to offset 4.
    Manager_Daten[manager()][MT::Einstellungen + 12 - row] = uint8_t(level + 1);
    return schalter_aus(TA::Art);
}

uint8_t Training_Intensitaet_Setzen(int32_t work_row, int32_t level) {
    if (work_row < 0 || work_row >= 24 || level < 0 || level > 2) return 0;
    Training_Arbeit[work_row][10] = uint8_t(level + 1);
    uint8_t& b = Aufstellung[manager()][work_row][AE::Training];
    // Replaces the two low bits and keeps the special training: 22 with level 2 becomes 23.
    b = uint8_t((b & ~3) | (level + 1));
    return schalter_aus(TA::Inten);
}

uint8_t Training_Sonder_Setzen(int32_t work_row, int32_t kind) {
    if (work_row < 0 || work_row >= 24 || kind < 0 || kind > 8) return 0;
    // Choosing the kind already set stores 0. With intensity 2, kind 4 gives 5 << 2 | 2 = 22, and
    // the same choice again leaves 2.
    const uint8_t v = Training_Arbeit[work_row][11] == kind + 1 ? 0 : uint8_t(kind + 1);
    Training_Arbeit[work_row][11] = v;
    uint8_t& b = Aufstellung[manager()][work_row][AE::Training];
    b = uint8_t((b & 3) | v << 2);
    return schalter_aus(TA::Sonder);
}
