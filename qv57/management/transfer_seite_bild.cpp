// The transfer page on the screen: its table of the squad and the market, the name bars under
// the pointer, the money line, the buttons and one pass of the page in the player menu.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "management/spielerkarte.h"
#include "management/suchprofil.h"
#include "management/team_info.h"
#include "management/transfer_daten.h"
#include "management/transfer_seite.h"
#include "management/vereinsinfo.h"
#include "management/vertraege.h"
#include "menus/schnellaufruf.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/clock_symbols.h"
#include "platform/kit/crests.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Draws the player menu's transfer page and runs its input, one call of Transfer_Seite_Schritt per
// pass. Transfer_Seite_Zeigen has to come first: it fills the lists, sets the scroll ranges from
// their lengths and draws the whole table. Rows are painted into the held picture tabelle and
// copied to the screen from there, which lets a name bar under the pointer be undone by copying
// its old pixels back. Lists, marks and hovered rows live in the shared Transfer_Seite; the
// pictures and scroll views here are private and last until Transfer_Seite_Freigeben.
Button Transfer_Knoepfe[6] = {{"Abwerben", 182, 415, 1, 0, 0},  {"Verkaufen", 260, 415, 1, 1, 0},
                              {"Verleihen", 260, 439, 1, 0, 0}, {"Markieren", 338, 415, 1, 0, 0},
                              {"Transfer", 416, 415, 1, 0, 0},  {"Filter", 338, 439, 1, 0, 0}};

namespace {

// These values index Transfer_Knoepfe and are also the cases of Transfer_Knopf, so the order here
// and in the array must change together.
enum { kAbwerben, kVerkaufen, kVerleihen, kMarkieren, kTransfer, kFilter };
// Screen position of the table picture. Drawing code works relative to it, the mouse checks use
// screen values: the first row bar at table y 33 is screen y 60 + 33 = 93.
constexpr int32_t kX = 100, kY = 60;
constexpr int32_t kPanel = 0xC618, kZeile = 0xB596, kText = 2081, kKante = 0x4208;
// Name-bar colours: normal, the frame highlight of a marked row, and under the pointer.
constexpr int32_t kBalken[2] = {0x9CD3, 0xFE60};
constexpr int32_t kZeiger = 0xDEFB;

RastPort* tabelle = nullptr;       // the page's 440 x 340 work picture as last drawn
RastPort* geldzeile = nullptr;     // 202 x 10
RastPort* kader_bilder = nullptr;  // 24 portraits of 41 x 46
RastPort* markt_bilder = nullptr;  // 40 portraits of 41 x 46
Scroll_View kader_rolle, markt_rolle;

// Looked up anew on each call, so the result follows a change of Aktueller_Manager. Adding a squad
// place (0-23) gives the index into Kader_Slots.
uint16_t kader_erster() {
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(Manager_Verein(Aktueller_Manager), &first, &count);
    return first;
}

void layout(RastPort* rp, const char* text, int32_t y, int32_t colour = kText) {
    Print_Layout(rp, text, 0, y, colour, nullptr);
}

// Unpacks three 7-bit values from bits 14-20, 7-13 and 0-6. The last one is capped for display
// only: a stored 80 prints as 65.
const char* skill_text(char* out, size_t n, uint16_t pl) {
    const uint32_t s = Spieler_Skills[pl];
    std::snprintf(out, n, "%d,%d,%d", int(s >> 14 & 0x7F), int(s >> 7 & 0x7F), std::min(int(s & 0x7F), 65));
    return out;
}

// A portrait from the cache, or from the portraits when the cache is not held.
void portrait(RastPort* cache, int32_t index, uint16_t pl, RastPort* rp, int32_t x, int32_t y) {
    // The cache is one strip of 41-pixel pictures, so index 3 starts at x 123. The index is a
    // squad or market place, not a visible row, and scrolling therefore needs no refill.
    if (cache)
        Blit(cache, 41 * index, 0, 41, 46, rp, x, y);
    else
        Draw_SpieKo(pl, rp, x, y, 41, 46);
}

// Returns null in low-memory mode or when the picture can't be made. Callers then skip the
// filling, and portrait() draws each picture directly.
RastPort* bilder_holen(RastPort*& cache, int32_t count) {
    if (!cache && !Low_Memory_Mode) cache = Open_Lock_RP(41 * count, 46, Screen_Depth);
    return cache;
}

// Age and skills, then position and strength, of a row whose column starts at x.
void alter_position(RastPort* w, uint16_t pl, uint16_t word, int32_t x, int32_t y) {
    char line[300], skills[32], name[32];
    // x is 0 for the squad column and 224 for the market. The age is 5 bits plus 16, so 16 to 47.
    // The tab positions are printed with four digits, as in @TR0099 for the squad and @TR0323 for
    // the market; the skills start at 136 or at 136 + 224 - 30 = 330.
    std::snprintf(line, sizeof line, "@TR%04d%d J.@TL%04d%s", int(99 + x),
                  int(Spieler_Status[pl] >> 21 & 31) + 16, int(136 + x - (x ? 30 : 0)),
                  skill_text(skills, sizeof skills, pl));
    layout(w, line, y + 24);
    std::snprintf(line, sizeof line, "@TL%04d%s", int(x ? 272 : 48),
                  Positionsname(name, int32_t(Spieler_Status[pl] & 3), w, 50));
    layout(w, line, y + 36);
    Spieler_Staerke_Zeigen(w, x ? 387 : 193, y + 36, word);
}

// Paints one of the five squad rows. Rows are 55 pixels apart and 54 high, which leaves one pixel
// of panel between them. The bars come first, so a row without a player still wipes what stood
// there before.
void kader_zeile(RastPort* w, int32_t row) {
    const Transfer_Seite_Zustand& t = Transfer_Seite;
    const int32_t place = t.kader_oben + row, y = 36 + 55 * row;
    Bar(w, 0, y - 3, 213, 54, kZeile);
    Bar(w, 65, y - 3, 110, 14, kBalken[t.kader_farbe[place] ? 1 : 0]);
    if (place >= 24) return;
    const int32_t slot = kader_erster() + place;
    const uint16_t word = Kader_Slots[slot], pl = word & 0x0FFF;
    if (pl >= Anzahl_Spieler) return;
    portrait(kader_bilder, place, pl, w, 2, y - 2);
    char line[300];
    // The low 12 bits of a slot word are the player number, the top two bits decide whether a
    // shirt number is shown. It is stored from 0, so 0 prints as 1; without either bit a dash
    // takes its place.
    if (word & 0xC000)
        std::snprintf(line, sizeof line, "@TR0058%d@TL0070%s", (Spieler_Nummer[pl] & 31) + 1,
                      Spieler_Name_Text(pl));
    else
        std::snprintf(line, sizeof line, "-@TL0070%s", Spieler_Name_Text(pl));
    layout(w, line, y);
    Draw_Spieler_Icon3(w, word, 180, y, 0);
    // The low 5 bits hold the height above 168 cm, giving 168 to 199.
    std::snprintf(line, sizeof line, "@TR0102%d cm", int(Spieler_Vertrag[pl] & 31) + 168);
    layout(w, line, y + 12);
    Faehigkeiten_Zeichnen(w, 107, y + 12, 1, 15, 0, 0, 7, pl, 0);
    alter_position(w, pl, word, 0, y);
    // The line-up record shares its index with the squad slot: place 0 belongs to the first slot
    // of the club's range.
    Draw_Record_Icon(w, Aufstellung[Aktueller_Manager][place], 48, y + 24);
    Draw_Spieler_Icon1(w, pl, 103, y + 36);
    Draw_Spieler_Icon2(w, pl, 119, y + 36);
}

void markt_zeile(RastPort* w, int32_t row) {
    const Transfer_Seite_Zustand& t = Transfer_Seite;
    const int32_t i = t.markt_oben + row, y = 36 + 55 * row;
    Bar(w, 223, y - 3, 213, 54, kZeile);
    if (i >= t.markt_laenge) return;
    // The list holds market places in sorted order. Colours, portraits and slots are all indexed
    // by that place k, so sorting or filtering changes only t.markt and leaves them matched to
    // their player.
    const int32_t k = t.markt[i];
    Bar(w, 268, y - 3, 140, 14, kBalken[t.markt_farbe[k] ? 1 : 0]);
    const uint16_t word = Kader_Slots[Marktfenster_Erster_Slot + k], pl = word & 0x0FFF;
    if (pl >= Anzahl_Spieler) return;
    portrait(markt_bilder, k, pl, w, 225, y - 2);
    Set_Font(w, Helv09, 16, 1);
    Print_Text(w, Spieler_Name_Text(pl), 273, y, kText);
    // A seller number outside the club range means the player has no club, and neither a club name
    // nor a crest may be looked up with it.
    const uint16_t seller = Markt_Verkaeufer(Marktplatz(k));
    if (seller < Anzahl_Vereine) {
        Print_Text(w, Team_Name_Text(seller), 273, y + 12, Verein_Farbe(seller, kText));
        Draw_Wappen_Klein(seller, w, 410, y + 12);
    } else {
        Print_Text(w, "Vereinslos", 273, y + 12, kText);
    }
    Draw_Flagge_Klein(w, Get_Spieler_Nation(pl), 415, y);
    alter_position(w, pl, word, 224, y);
}

// The portrait caches: the market's always, the squad's unless only the market's are asked for
// (a cache made anew is filled either way).
void bilder_fuellen(bool market_only) {
    const uint16_t first = kader_erster();
    // Must be read before bilder_holen, which may create the cache. A squad cache made just now
    // has no pictures yet and is filled even when only the market was asked for.
    const bool fresh = !kader_bilder;
    if (RastPort* c = bilder_holen(kader_bilder, 24); c && (fresh || !market_only))
        for (int32_t i = 0; i < 24; ++i) {
            const uint16_t pl = Kader_Slots[first + i] & 0x0FFF;
            // An empty slot keeps whatever picture was there. That does not show, because the row
            // functions return before drawing a portrait when the slot has no player.
            if (pl < Anzahl_Spieler) Draw_SpieKo(pl, c, 41 * i, 0, 41, 46);
        }
    if (RastPort* c = bilder_holen(markt_bilder, 40))
        for (int32_t k = 0; k < 40; ++k) {
            const uint16_t pl = Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF;
            if (pl < Anzahl_Spieler) Draw_SpieKo(pl, c, 41 * k, 0, 41, 46);
        }
}

// most is the highest first row. A list shorter than its window gives a negative value, which is
// raised to 0 so that it can't scroll: 2 market players give 2 - 4 = -2, hence 0.
void rollen_einrichten(Scroll_View& s, int32_t x, int32_t height, int32_t most) {
    // The old view is released before it is overwritten, since the page can be shown again without
    // Transfer_Seite_Freigeben in between.
    Scroll_View_Free(&s);
    s = Scroll_View{};
    s.view_x = int16_t(x), s.view_y = 93, s.view_width = 24, s.view_height = int16_t(height);
    s.ball_x_offset = 4, s.ball_y_offset = 4;
    s.frame_width = 16, s.frame_height = 16, s.frame_count = 16;
    s.track_width = 16, s.track_height = int16_t(height - 8);
    s.y_max = int16_t(std::max(most, 0));
}

// The name bar of a visible row on the screen: under the pointer, or as the table has it.
void balken(RastPort* screen, int32_t list, int32_t row, bool lit) {
    if (!screen || row < 0) return;
    const int32_t bx = list ? 168 : 65, bw = list ? 140 : 110, by = 33 + 55 * row;
    // The table picture still has the bar in its normal or marked colour, so leaving a row only
    // needs a copy from it.
    if (!lit) {
        if (tabelle) Blit(tabelle, bx, by, bw, 14, screen, kX + bx, kY + by);
        return;
    }
    Wait_Vbl(1);
    // The lit bar is put together in its own small picture and copied in one go, so the screen
    // does not show a bar without its name. The table picture stays untouched.
    RastPort* bar = Open_Lock_RP(bw, 14, Screen_Depth);
    if (!bar) return;
    if (tabelle) Blit(tabelle, bx, by, bw, 14, bar, 0, 0);
    Bar(bar, 0, 0, bw, 14, kZeiger);
    const int32_t place = Transfer_Zeile_Platz(row, list);
    const uint16_t pl = place < 0 ? Kein_Spieler
                        : list    ? Kader_Slots[Marktfenster_Erster_Slot + place] & 0x0FFF
                                  : Kader_Slots[kader_erster() + place] & 0x0FFF;
    if (pl < Anzahl_Spieler) {
        Set_Font(bar, Helv09, 16, 1);
        Print_Text(bar, Spieler_Name_Text(pl), list ? 105 - bw : 5, 3, kText);
    }
    Blit(bar, 0, 0, bw, 14, screen, kX + bx, kY + by);
    Free_RP(bar);
}

}  // namespace

int32_t Get_Tabelle_Transfermarkt(RastPort* screen, RastPort* background, int32_t parts) {
    Transfer_Seite_Zustand& t = Transfer_Seite;
    const uint16_t club = Manager_Verein(Aktueller_Manager);
    Trace_Name("Get_Tabelle_Transfermarkt");
    Kader_Staerke_Spanne(club);
    // Only a full draw paints the frame, headings, squad analysis and money line. A partial draw
    // relies on an earlier full one having left them in the picture.
    const bool full = (parts & 3) == 3;
    if (!tabelle) tabelle = Open_Lock_RP(440, 340, Screen_Depth);
    RastPort* w = tabelle;
    if (!w) return 0;
    // Bit 2 refreshes the market portraits alone, as after a filter change. A full draw without it
    // refreshes both caches, which is needed when the squad itself has changed. Scrolling passes 1
    // or 2 and reuses the caches.
    if (parts & 4) bilder_fuellen(true);
    if (full && !(parts & 4)) bilder_fuellen(false);
    if (full) {
        Bar(w, 0, 0, 440, 340, kPanel);
        Bar(w, 0, 0, 440, 1, kKante), Bar(w, 0, 339, 440, 1, kKante);
        Bar(w, 0, 0, 1, 340, kKante), Bar(w, 439, 0, 1, 340, kKante);
        Set_Font(w, Helv09, 16, 1);
        layout(w, "@TZ0110Aufstellung@TZ0326Transfermarkt", 19);
        Bar(w, 0, 303, 440, 2, kKante);
    }
    Set_Font(w, Helv09, 16, 1);
    // The ids are rebuilt for both columns even when one is drawn, because clearing drops them
    // all.
    Clear_Table_Row_Ids();
    for (int32_t r = 0; r < 5; ++r) {
        if (parts & 1) kader_zeile(w, r);
        const int32_t place = t.kader_oben + r;
        // A squad row past place 23 still pushes an id, so the five squad rows take the first five
        // entries and the market rows follow from the sixth.
        Push_Table_Row_Id(place < 24 ? Kader_Slots[kader_erster() + place] : Kein_Spieler);
    }
    for (int32_t r = 0; r < 4; ++r) {
        if (parts & 2) markt_zeile(w, r);
        const int32_t i = t.markt_oben + r;
        if (i < t.markt_laenge) Push_Table_Row_Id(Kader_Slots[Marktfenster_Erster_Slot + t.markt[i]]);
    }
    if (full) {
        Kader_Analyse(w, 248, 285, club, 1, nullptr, 1, 12);
        char n[8];
        for (int32_t q = 0; q < 4; ++q) {
            // The value is divided by 10 and padded to two digits: 60 prints as 06.
            std::snprintf(n, sizeof n, "%02d", int(Kader_Analyse_Werte[q].anzahl / 10));
            Print_Text(w, n, 263 + 44 * q, 289, kText);
        }
        Print_Text(w, Tabelle_Titel_Links, 4, 306, kText);
        Geldzeile_Zeigen(0, -1);
    }
    if (screen) {
        // The transition is asked for on a full draw only; a scroll step passes -1.
        Show_Tabelle(w, screen, full && Tabelle_Transition(1) == 1 ? 1 : -1, kX, kY);
        // When the page is drawn into another picture than the visible screen, the finished table
        // is copied on to the screen as well.
        if (screen != ScreenRP && ScreenRP) Blit(screen, kX, kY, 440, 340, ScreenRP, kX, kY);
    }
    (void)background;
    return parts;
}

// Shows one of two amounts in the same strip. A market place without an entry leaves the old line
// standing.
void Geldzeile_Zeigen(int32_t kind, int32_t place) {
    if (!geldzeile) geldzeile = Open_Lock_RP(202, 10, Screen_Depth);
    if (!geldzeile) return;
    char line[200], amount[40];
    const uint8_t* e = kind ? Marktplatz(place) : nullptr;
    if (kind && !e) return;
    if (kind)
        Format_Money(amount, Feld_I32(e + TE::Forderung), 0x180, "");
    else
        Format_Money(amount, Manager_I32(Aktueller_Manager, MD::Kontostand), 0x180, "");
    // The byte 0x94 is the letter ö in the DOS code pages. The escape ends there only because the
    // next letter is no hex digit; keep that in mind when changing the text.
    std::snprintf(line, sizeof line, "@TL0000%s@TR0201%s", kind ? "Abl\x94sesumme:" : "Kontostand:", amount);
    Bar(geldzeile, 0, 0, 202, 10, kPanel);
    Set_Font(geldzeile, Helv09, 16, 1);
    Print_Layout(geldzeile, line, 0, 0, kText, nullptr);
    // The line goes into the table picture as well as onto the screen, so a later copy of the
    // whole table, for example after scrolling, does not bring back an old amount.
    if (tabelle) Blit(geldzeile, 0, 0, 202, 10, tabelle, 230, 256);
    if (ScreenRP) Blit(geldzeile, 0, 0, 202, 10, ScreenRP, kX + 230, kY + 256);
}

int32_t Kader_Zeile_Pruefen(RastPort* screen) {
    Transfer_Seite_Zustand& t = Transfer_Seite;
    // The area is 5 x 55 = 275 pixels high. Screen y 200 gives (200 - 93) / 55 = 1, the second
    // row; the limit of 4 keeps the lowest edge in the last row.
    const int32_t row = Mouse_In_Rect(100, 93, 213, 275) ? std::min((Get_Mouse_Y() - 93) / 55, 4) : -1;
    // Bars are redrawn only when the pointer changes rows: first the old one is restored, then the
    // new one lit. A row of -1 is ignored by balken.
    if (row != t.kader_zeile) {
        balken(screen ? screen : ScreenRP, 0, t.kader_zeile, false);
        balken(screen ? screen : ScreenRP, 0, row, true);
        t.kader_zeile = row;
    }
    return row >= 0 && (Get_Buttons() & 1) ? row : -1;
}

int32_t Markt_Zeile_Pruefen(RastPort* screen) {
    Transfer_Seite_Zustand& t = Transfer_Seite;
    // Fewer than four rows are in use when the filtered list is short. Positions below the last
    // player count as no row, and with an empty list that is the whole area.
    const int32_t rows = std::min(4, t.markt_laenge - t.markt_oben);
    int32_t row = Mouse_In_Rect(323, 93, 213, 220) ? (Get_Mouse_Y() - 93) / 55 : -1;
    if (row >= rows) row = -1;
    if (row != t.markt_zeile) {
        balken(screen ? screen : ScreenRP, 1, t.markt_zeile, false);
        balken(screen ? screen : ScreenRP, 1, row, true);
        // The money line follows the pointer: the asking fee over a player, the manager's balance
        // otherwise.
        if (row >= 0)
            Geldzeile_Zeigen(1, Transfer_Zeile_Platz(row, 1));
        else
            Geldzeile_Zeigen(0, -1);
        t.markt_zeile = row;
    }
    return row >= 0 && (Get_Buttons() & 1) ? row : -1;
}

void Transfer_Seite_Zeigen(RastPort* screen, Button* bar) {
    Transfer_Seite_Zustand& t = Transfer_Seite;
    if (bar) {
        for (int32_t i = 0; i < 9; ++i) bar[i].selected = i == 5;
        if (screen) Draw_Buttons(screen, bar, 9);
    }
    Transfer_Knoepfe[kVerkaufen].selected = uint8_t(!t.leihen);
    Transfer_Knoepfe[kVerleihen].selected = t.leihen;
    Transfer_Knoepfe[kMarkieren].selected = t.markieren;
    if (screen) {
        Draw_Pulldown(screen, Transfer_Knoepfe, 6);
        Set_Font(screen, Helv09, 16, 1);
        Print_Text(screen, Team_Name_Text(Manager_Verein(Aktueller_Manager)), 520, 3, kText);
    }
    Tabelle_Titel_Manager(nullptr);
    // Hover is forgotten because the table is drawn afresh without lit bars. The lists must be
    // filled before the scroll ranges are taken from their lengths.
    t.kader_zeile = t.markt_zeile = -1;
    Transfer_Listen_Fuellen();
    rollen_einrichten(kader_rolle, 72, 275, t.kader_laenge - 5);
    rollen_einrichten(markt_rolle, 540, 220, t.markt_laenge - 4);
    Get_Tabelle_Transfermarkt(screen, nullptr, 3);
}

void Transfer_Knopf(RastPort* screen, int32_t b) {
    Transfer_Seite_Zustand& t = Transfer_Seite;
    switch (b) {
        case kAbwerben:
            Spieler_Abwerben();
            // The squad may have changed, so both lists are recomputed, which also clears the
            // marks, and a full draw renews both portrait caches.
            Transfer_Listen_Fuellen();
            Get_Tabelle_Transfermarkt(screen, nullptr, 3);
            break;
        case kVerkaufen:
        case kVerleihen:
            // Either button flips the same flag, and both are then set from it, so exactly one of
            // them appears pressed.
            t.leihen ^= 1;
            Transfer_Knoepfe[kVerkaufen].selected = uint8_t(!t.leihen);
            Transfer_Knoepfe[kVerleihen].selected = t.leihen;
            break;
        case kMarkieren:
            t.markieren ^= 1;
            Transfer_Knoepfe[kMarkieren].selected = t.markieren;
            break;
        case kTransfer:
            Transfer_Ausfuehren();
            break;
        case kFilter:
            Call_Suchen();
            Transfer_Listen_Fuellen();
            // 7 is both columns plus fresh market portraits; an existing squad cache is kept.
            Get_Tabelle_Transfermarkt(screen, nullptr, 7);
            break;
        default:
            break;
    }
}

void Transfer_Seite_Schritt(RastPort* screen) {
    Transfer_Seite_Zustand& t = Transfer_Seite;
    const int32_t b = Pulldown_Select(screen, Transfer_Knoepfe, 6, 0, 0);
    if (b >= 0) {
        // Waits until the mouse button is up, so that the same press is not also taken by whatever
        // the action opens or by a row on the next pass.
        Wait_Release();
        Transfer_Knopf(screen, b);
        if (screen) Draw_Pulldown(screen, Transfer_Knoepfe, 6);
        // The strip from y 400 to 479 holds the six page buttons at y 415 and 439.
        if (screen && ScreenRP && screen != ScreenRP) Blit(screen, 0, 400, 640, 80, ScreenRP, 0, 400);
        return;
    }
    // The column is redrawn only if the scroll ball really changed the first visible row.
    if (Scroll_View_Check(&kader_rolle, ScreenRP, -1, -1) && Transfer_Liste_Rollen(0, kader_rolle.y_value))
        Get_Tabelle_Transfermarkt(screen, nullptr, 1);
    if (Scroll_View_Check(&markt_rolle, ScreenRP, -1, -1) && Transfer_Liste_Rollen(1, markt_rolle.y_value))
        Get_Tabelle_Transfermarkt(screen, nullptr, 2);
    int32_t row = Kader_Zeile_Pruefen(screen), list = 0;
    // The market is checked only when no squad row was clicked, so one pass handles at most one
    // click.
    if (row < 0) row = Markt_Zeile_Pruefen(screen), list = 1;
    if (row < 0) return;
    // With "Markieren" pressed a click marks the row, otherwise it opens it.
    if (t.markieren)
        Transfer_Zeile_Markieren(row, list);
    else
        Transfer_Zeile_Oeffnen(row, list);
}

void Transfer_Seite_Freigeben(RastPort*) {
    Scroll_View_Free(&kader_rolle);
    Scroll_View_Free(&markt_rolle);
    // The pointers are reset from Free_RP because the drawing code tests them for null to decide
    // whether to make a picture. Transfer_Seite is left as it is.
    for (RastPort** p : {&tabelle, &geldzeile, &kader_bilder, &markt_bilder})
        if (*p) *p = Free_RP(*p);
}
