// The newspaper: the season-end table-place bonus at the turn start, the page of six boxes
// with the manager's news items and advertisements, and its paging, marking and throwing away.
#include "menus/zeitung.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/spieltag.h"
#include "platform/archives/all_archive.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/crests.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tmp_files.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/textbox.h"

// Shows a manager's news as a paper of two columns with three boxes each, boxes 0 to 2 on the
// left. Platzierungs_Praemie settles the table-place bonus and then opens Zeitung_Zeigen if news
// is waiting. That builds the item list, from which Zeitung_Seite_Legen prints with Drucke_News,
// fills gaps with advertisements and records the printed areas. Clicks are matched against these
// areas, so they hold until the next layout, and after marking or discarding the list is read
// again. News functions take an item's ring index, while the page counts by position in the list.
const int32_t Zeitung_Boxen[6][4] = {{12, 89, 207, 163},  {12, 169, 207, 250},  {12, 256, 207, 337},
                                     {216, 89, 411, 163}, {216, 169, 411, 250}, {216, 256, 411, 337}};
// Chooses the advertisement picture. Drucke_News sets it from a heading, and filling the rest of a
// page raises it by 10 each time.
int32_t Zeitung_Anzeige_Saat = 0;
Zeitung_Feld Zeitung_Felder[Zeitung_Felder_Max];
int32_t Zeitung_Feld_Anzahl = 0;
Zeitung_Anzeige Zeitung_Anzeigen[Zeitung_Felder_Max];
int32_t Zeitung_Anzeigen_Anzahl = 0;

namespace {

constexpr int32_t kW = 421, kH = 364, kX = 109, kY = 59, kUnten = 337;
constexpr uint16_t kNationalteam = 357;
constexpr int32_t kDunkel = 0x0821;
// The buttons: sheet y normal and other, page x, y, size.
constexpr int32_t kKnopf[4][6] = {
    {0, 36, 6, 343, 21, 17}, {18, 54, 394, 343, 21, 17}, {72, 90, 28, 343, 38, 17}, {108, 126, 74, 343, 44, 17}};
// Natural heights of the small and the tall advertisements, and how many there are.
constexpr int32_t kKlein = 81, kHoch = 165, kKleinAnzahl = 7, kHochAnzahl = 2;

int32_t seiten_farbe = 0;
// The mark's and the throw-away mode.
bool modus[2] = {false, false};

int32_t manager() { return Aktueller_Manager < 4 ? Aktueller_Manager : 0; }

// The picture of an item's kind and its size; none for kind 0.
void bild_groesse(uint8_t kind, int32_t* w, int32_t* h) {
    static const int32_t kGroesse[6][2] = {{0, 0}, {56, 56}, {64, 64}, {80, 80}, {70, 70}, {80, 100}};
    *w = kind <= 5 ? kGroesse[kind][0] : 0;
    *h = kind <= 5 ? kGroesse[kind][1] : 0;
}

// A picture file drawn with transparency; a missing or damaged one leaves its place empty.
void datei_bild(RastPort* rp, const char* path, int32_t x, int32_t y, int32_t w, int32_t h) {
    RastPort* bild = path ? Load_All_Image(path, nullptr, Screen_Depth) : nullptr;
    if (!bild) return;
    Blit_Transp(bild, 0, 0, std::min(w, bild->bitmap->width), std::min(h, bild->bitmap->height), rp, x, y, 0);
    Free_RP(bild);
}

// Kind 4 names a special picture of the graphics folder; kind 5 is the item's own goal-scene
// still, kept in the save slot's folder under the item's ring index.
void bild_zeichnen(RastPort* rp, uint8_t kind, int32_t value, int32_t n, int32_t x, int32_t y) {
    char name[32], path[300];
    switch (kind) {
    // The value is the club's crest number (a national team's flag number + 357), not the club.
    case 1:
        if (value >= Kein_Verein) Draw_Wappen(value, rp, x, y);
        else Draw_Wappen_Nr(value, rp, x, y);
        break;
    case 2: Draw_SpieKo(value, rp, x, y, 64, 64); break;
    case 3: Draw_Manager_Bild(value, rp, x, y, 80, 80); break;
    case 4:
        std::snprintf(name, sizeof name, "sonder%d.all", int(value));
        datei_bild(rp, Make_Path(name, 2), x, y, 70, 70);
        break;
    case 5:
        std::snprintf(name, sizeof name, "tor%d.all", int(n));
        datei_bild(rp, Spielstand_Pfad(path, name), x, y, 80, 100);
        break;
    default: break;
    }
}

// One advertisement below everything printed from y in the box's column.
void anzeige(RastPort* page, int32_t x, int32_t y, int32_t height) {
    const bool tall = height > 100;
    Zeitung_Anzeige_Bild(page, x, y, tall, height);
    if (Zeitung_Anzeigen_Anzahl < Zeitung_Felder_Max)
        Zeitung_Anzeigen[Zeitung_Anzeigen_Anzahl++] = {x, y, std::min(height, tall ? kHoch : kKlein), tall};
}

void knoepfe(RastPort* background, RastPort* sheet) {
    if (!background || !sheet) return;
    for (int32_t b = 0; b < 4; ++b) {
        const auto& k = kKnopf[b];
        // Buttons 2 and 3 stand for modus[0] and modus[1]. They are painted into the background,
        // so the copy at the start of the layout brings them onto the page.
        const bool active = b >= 2 && modus[b - 2];
        Blit(sheet, 0, active ? k[1] : k[0], k[4], k[5], background, k[2], k[3]);
    }
}

}  // namespace

// items needs room for News_Anzahl entries, and marked may be null. The key is day times 256 plus
// ring index, so day 3, index 7 gives 775 and the day decides first; that holds while indices stay
// below 256.
int32_t Zeitung_Liste(int32_t m, uint16_t* items, int32_t* marked) {
    uint32_t keys[News_Anzahl];
    int32_t n = 0, kept = 0;
    for (int32_t i = 0; i < News_Anzahl; ++i) {
        if (!(News_Empfaenger(i) >> m & 1)) continue;
        items[n] = uint16_t(i);
        keys[n] = uint32_t(News_Tag(i)) * 256 + uint32_t(i);
        ++n;
        kept += News_Behalten(i) >> m & 1;
    }
    // The key holds the ring index too: equal days keep the ring order.
    if (n > 1) Sort_By_Value(items, keys, n, 1);
    if (marked) *marked = kept;
    return n;
}

int32_t Zeitung_Zurueck(int32_t first, int32_t count) {
    const int32_t before = first;
    first -= 4;
    // With 10 items, 6 goes back to 2 and 2 to 0; from 0 the paging wraps to 6, the last four.
    if (first < 0) first = before > 0 ? 0 : std::max(count - 4, 0);
    return first;
}

int32_t Zeitung_Vor(int32_t first, int32_t printed, int32_t count) {
    // At least one item is stepped over even if none was printed. Near the end the start is pulled
    // back to leave four items: 5 plus 3 printed of 10 gives 8, which becomes 6. Reaching 10 wraps
    // to 0.
    first += std::max(printed, 1);
    if (first >= count) return 0;
    if (count - first < 4) first = std::max(count - 4, 0);
    return first;
}

bool Zeitung_Markieren(int32_t m, int32_t index, int32_t marked) {
    const uint32_t kept = News_Behalten(index), bit = 1u << m;
    // The limit of five applies to setting a mark; taking one off is always possible. marked has
    // to come from a fresh Zeitung_Liste.
    if (!(kept & bit) && marked >= 5) return false;
    News_Behalten_Setzen(index, kept ^ bit);
    return true;
}

void Zeitung_Wegwerfen(int32_t m, int32_t index) {
    const uint32_t bit = 1u << m;
    if (News_Behalten(index) & bit) return;
    uint32_t mask = News_Empfaenger(index) & ~bit;
    // Bit 31 marks an item for everyone and names no single manager. 0x80000003 becomes 0x80000002
    // when manager 0 throws it away and 0x80000000 after manager 1; that is then set to 0, which
    // counts as unused.
    if (mask == 0x80000000u) mask = 0;
    News_Empfaenger_Setzen(index, mask);
    // The still is named after the ring index, so it goes with the last recipient; a later item at
    // that index would otherwise find it.
    if (mask == 0) {
        char name[24], path[300];
        std::snprintf(name, sizeof name, "tor%d.all", int(index));
        Delete_File(Spielstand_Pfad(path, name));
    }
}

void Zeitung_Anzeige_Bild(RastPort* picture, int32_t x, int32_t y, int32_t tall, int32_t height) {
    // Seed 20 gives 60 / 49 = 1, picture 488, when tall and 160 / 49 = 3, picture 483, when small.
    // The seed can be negative; a negative quotient becomes a large number as a byte, and std::min
    // holds it at the last picture.
    const int32_t n = tall ? 487 + std::min<int32_t>(uint8_t(3 * Zeitung_Anzeige_Saat / 49), kHochAnzahl - 1)
                           : 480 + std::min<int32_t>(uint8_t(8 * Zeitung_Anzeige_Saat / 49), kKleinAnzahl - 1);
    const int32_t natural = tall ? kHoch : kKlein;
    if (!picture) return;
    RastPort* ad = Load_Gfx(n);
    if (!ad) return;
    // Too little room shrinks the picture to the given height; if no buffer for that can be
    // opened, just the upper part of the original is copied. Spare room stays unfilled, as the
    // height drops to the natural one.
    if (height < natural) {
        if (RastPort* scaled = Open_Lock_RP(199, std::max(height, 1), Screen_Depth)) {
            Blit_Scaled(ad, scaled, 199, std::max(height, 1));
            Free_RP(ad);
            ad = scaled;
        }
    } else {
        height = natural;
    }
    if (height > 2) Blit_Col(ad, 1, 1, 195, height - 2, picture, x, y - 1, 3, 0, 0, 0, 0);
    Free_RP(ad);
}

// Returns the y below the item, 0 if it does not fit or the entry is unusable, and -1 if its text
// cannot be read. Printing starts before the fit is known, so after a 0 the caller has to wipe
// what was already drawn.
int32_t Drucke_News(RastPort* rp, int32_t n, int32_t x, int32_t y, int32_t right, int32_t bottom) {
    if (n < 0 || n >= News_Anzahl || News_Empfaenger(n) == 0 || !rp) return 0;
    uint8_t kind = 0;
    int32_t length = 0, value = 0;
    char* text = News_Datei_Lesen(n, &kind, &length, &value);
    if (!text) return -1;
    char* rest = text;
    char* heading = nullptr;
    News_Teil_Holen(&rest, &heading);
    Set_Font(rp, Helv13, 2, 1);
    const int32_t line = (rp->font ? rp->font->height : 12) + 1;
    // The heading's colour from its characters; the advertisement seed follows it.
    const int32_t hl = heading ? int32_t(std::strlen(heading)) : 0;
    int32_t colour = kDunkel;
    if (heading && hl < 25) {
        int32_t s = 0;
        // The signed byte makes characters from 0x80 up count as negative. A sum of 733 gives seed
        // 33 and c = 3, a dark bar with white letters; a heading of 25 characters or more leaves
        // the seed as it was.
        for (int32_t i = 0; i < hl; ++i) s += int8_t(heading[i]);
        Zeitung_Anzeige_Saat = s % 50;
        const int32_t c = s % 5;
        // A bar in the page colour keeps the dark letters: white would not show on the paper.
        if (c >= 2) {
            Bar(rp, x + 1, y - 1, right - x - 2, line + 2, c == 4 ? seiten_farbe : kDunkel);
            if (c != 4) colour = 0xFFFF;
        }
    }
    // Text_Box is shared state, so its limit and obstacle are cleared here, or the next text would
    // wrap around this picture. Each return after the text was read goes through this, which also
    // frees the buffer.
    auto end = [&](int32_t result) {
        Text_Box.bottom = 0;
        Text_Box.full = 0;
        Text_Box.obstacle_left = -1;
        Mem_Free(text, length + 1);
        return result;
    };
    Text_Box.obstacle_left = -1;
    Text_Wort_Ausgeben(rp, nullptr, right - x - 4, x + 2, y, 1, 0, colour);
    Text_Box.bottom = bottom;
    Text_Umbrechen(rp, heading ? heading : "", right - x - 4, colour);
    Text_Wort_Ausgeben(rp, nullptr, right - x - 4, 0, 0, 2, 0, colour);
    if (Text_Box.full) return end(0);
    y = Text_Box.y;
    // The sender line.
    const bool all = (News_Empfaenger(n) & 0x80000000u) != 0;
    const int32_t sender_colour = all ? 0x51CA : kDunkel;
    if (y + 17 > bottom) return end(0);
    Set_Font(rp, Helv09, 0, 1);
    Print_Text(rp, all ? Text(999) : Manager_Name(manager()), x, y + 4, sender_colour);
    char date[64] = "";
    Date_Text(News_Tag(n), date, 0);
    const bool kept = (News_Behalten(n) >> manager() & 1) != 0;
    Print_Right(rp, date, right, y + 4, kept ? 0xD000 : sender_colour);
    y += 17;
    int32_t w = 0, h = 0;
    bild_groesse(kind, &w, &h);
    if (h && y + h >= bottom) return end(0);
    if (h) {
        bild_zeichnen(rp, kind, value, n, x, y);
        Text_Box.obstacle_left = x, Text_Box.obstacle_right = x + w + 2;
        Text_Box.obstacle_top = y, Text_Box.obstacle_bottom = y + h + 2;
    }
    Text_Wort_Ausgeben(rp, nullptr, right - x, x, y, 1, 0, kDunkel);
    Text_Box.bottom = bottom;
    Text_Umbrechen(rp, rest, right - x, kDunkel);
    Text_Wort_Ausgeben(rp, nullptr, right - x, 0, 0, 2, 0, kDunkel);
    if (Text_Box.full) return end(0);
    const int32_t e = Text_Box.y;
    // The item ends where the longer of text and picture ends: with y 100 and a height of 56 the
    // picture reaches 158, so text ending at 130 returns 158 and at 170 returns 171.
    if (!h || e >= y + h + 2) return end(e + 1);
    return end(y + h + 2);
}

// Walks boxes and items side by side. A printed item moves both on, while one that does not fit
// yields its place to an advertisement and is tried again in a later box; box grows either way, so
// the loop ends. Returns the number of items passed, which Zeitung_Vor needs to turn the page.
int32_t Zeitung_Seite_Legen(RastPort* page, RastPort* background, const uint16_t* items, int32_t count,
                            int32_t first) {
    Zeitung_Feld_Anzahl = 0;
    Zeitung_Anzeigen_Anzahl = 0;
    Zeitung_Anzeige_Saat = 0;
    if (page && background) Blit(background, 0, 0, kW, kH, page, 0, 0);
    int32_t box = 0, offset = 0, printed = 0, i = first;
    // The last printed line of the current column.
    int32_t last = Zeitung_Boxen[0][1];
    while (box < 6 && i < count) {
        const int32_t* b = Zeitung_Boxen[box];
        const int32_t y = b[1] + offset + 1;
        const int32_t r = Drucke_News(page, items[i], b[0], y, b[2], kUnten);
        if (r != 0) {
            const int32_t next_top = box + 1 < 6 ? Zeitung_Boxen[box + 1][1] : kUnten;
            const int32_t end = r < 0 ? next_top : r;
            if (Zeitung_Feld_Anzahl < Zeitung_Felder_Max) Zeitung_Felder[Zeitung_Feld_Anzahl++] = {i, b[0], y, b[2], end};
            ++i, ++printed;
            last = end;
            const int32_t next = box + 1;
            if (next == 3 || next >= 6) {
                offset = 0;
                last = Zeitung_Boxen[std::min(next, 5)][1];
            } else {
                // An item running past its box pushes the next one down: ending at 200 with the
                // next top at 169 gives offset 35, so printing goes on at 205.
                offset = end > Zeitung_Boxen[next][1] ? end - Zeitung_Boxen[next][1] + 4 : 0;
                // The separator between two items of a column.
                if (page) {
                    if (RastPort* line = Load_Gfx(491)) {
                        Blit(line, 0, 0, 194, 2, page, b[0] + 2, b[3] + offset - 1);
                        Free_RP(line);
                    }
                }
            }
            box = next;
            continue;
        }
        // The item does not fit: what was printed goes, an advertisement fills the column's rest.
        if (page && background) Blit(background, b[0], b[1] + offset, b[2] - b[0] + 1, kUnten - b[1] - offset, page, b[0], b[1] + offset);
        const int32_t prev = box % 3 == 0 ? 89 : Zeitung_Boxen[box - 1][3] + offset + 2;
        // From box 1 with offset 0 the room is 337 - 165 = 172, a tall advertisement that also
        // takes box 2; from box 2 it is 337 - 252 = 85, a small one.
        const int32_t height = kUnten - prev;
        anzeige(page, b[0], b[1] + offset + 1, height);
        // A tall advertisement takes this box and the next of its column.
        box += height > 100 && box % 3 != 2 ? 2 : 1;
        offset = 0;
        last = box < 6 ? Zeitung_Boxen[box][1] : kUnten;
    }
    // The rest of the page gets advertisements.
    while (box < 6) {
        const int32_t* b = Zeitung_Boxen[box];
        const int32_t start = box % 3 == 0 ? b[1] : std::max(last, b[1]);
        // On an empty page box 0 has a gap of 248 and takes a tall one, so last becomes 254; box 2
        // then starts at 256 with 81 left for a small one, and the right column repeats this.
        const int32_t gap = kUnten - start;
        // Less than 40 pixels get no advertisement: the left column hands over to the right, and
        // in the right one the page is done.
        if (gap < 40) {
            if (box >= 3) break;
            box = 3;
            last = Zeitung_Boxen[3][1];
            continue;
        }
        anzeige(page, b[0], start + 1, gap);
        Zeitung_Anzeige_Saat += 10;
        const int32_t used = gap > 100 ? kHoch : kKlein;
        last = start + used;
        box += gap > 100 && box % 3 != 2 ? 2 : 1;
        if (box == 3) last = Zeitung_Boxen[3][1];
    }
    return printed;
}

void Zeitung_Zeigen() {
    const int32_t m = manager();
    RastPort* page = Open_Lock_RP(kW, kH, Screen_Depth);
    RastPort* grund = Load_Gfx(489);
    RastPort* sheet = Load_Gfx(490);
    RastPort* line = Load_Gfx(491);
    // The paper costs its 3 DM even when its pictures are missing; the waiting bit goes on every
    // way out, so that the turn start does not open it (and charge it) again and again.
    Konto_Buchen(uint8_t(m), 3, true);
    if (page && grund && sheet && line) {
        Spiel_Optionen[5] = 1;
        HOST_LOG("newspaper", Debug, "paper of manager %d shown", int(m));
        if (Low_Memory_Mode) Save_Offscreens(2);
        seiten_farbe = Get_Pixel(grund, 40, 10);
        modus[0] = modus[1] = false;
        uint16_t items[News_Anzahl];
        int32_t marked = 0;
        int32_t count = Zeitung_Liste(m, items, &marked);
        bool filler = false;
        // An empty paper is filled with the start news for this showing. filler then blocks
        // marking and discarding, and these entries lose their recipients again on closing.
        if (count == 0) {
            Start_News_Senden(m);
            filler = true;
            count = Zeitung_Liste(m, items, &marked);
        }
        int32_t first = std::max(count - 4, 0), printed = 0;
        auto legen = [&] {
            knoepfe(grund, sheet);
            printed = Zeitung_Seite_Legen(page, grund, items, count, first);
            if (ScreenRP) Bevel_Frame(ScreenRP, page, kX, kY);
        };
        legen();
        Wait_Release();
        while (Fast_Forward_Count == 0) {
            Poll_Input();
            const int32_t buttons = Get_Buttons();
            if (buttons == 2) break;
            if (buttons != 1) continue;
            const int32_t mx = Get_Mouse_X() - kX, my = Get_Mouse_Y() - kY;
            if (mx < 0 || my < 0 || mx >= kW || my >= kH) break;
            int32_t b = -1;
            for (int32_t k = 0; k < 4; ++k)
                if (mx >= kKnopf[k][2] && mx < kKnopf[k][2] + kKnopf[k][4] && my >= kKnopf[k][3] &&
                    my < kKnopf[k][3] + kKnopf[k][5])
                    b = k;
            if (b >= 0) {
                if (b <= 1 && ScreenRP)
                    Blit(sheet, 0, kKnopf[b][1], kKnopf[b][4], kKnopf[b][5], ScreenRP, kX + kKnopf[b][2], kY + kKnopf[b][3]);
                if (b == 0) first = Zeitung_Zurueck(first, count);
                if (b == 1) first = Zeitung_Vor(first, printed, count);
                if (b >= 2 && !filler) {
                    modus[b - 2] = !modus[b - 2];
                    // 3 - b is the other mode's index, so switching one on switches the other off;
                    // both can be off.
                    if (modus[b - 2]) modus[3 - b] = false;
                }
                Wait_Release();
                legen();
                continue;
            }
            if (filler || (!modus[0] && !modus[1])) continue;
            for (int32_t f = 0; f < Zeitung_Feld_Anzahl; ++f) {
                const Zeitung_Feld& z = Zeitung_Felder[f];
                if (mx < z.x0 || mx > z.x1 || my < z.y0 || my > z.y1) continue;
                const int32_t index = items[z.item];
                if (modus[0]) Zeitung_Markieren(m, index, marked);
                else Zeitung_Wegwerfen(m, index);
                // Read again because the item may be gone and the number of marks may differ; the
                // page then jumps to the last four items.
                count = Zeitung_Liste(m, items, &marked);
                first = std::max(count - 4, 0);
                break;
            }
            Wait_Release();
            legen();
        }
        Wait_Release();
        if (filler)
            for (uint16_t e : Start_News_Eintraege) News_Empfaenger_Setzen(e, 0);
    }
    News_Ungelesen &= ~(1u << m);
    for (RastPort* rp : {page, grund, sheet, line})
        if (rp) Free_RP(rp);
    // Undoes Save_Offscreens(2) under the same condition, after the paper's own pictures have been
    // freed.
    if (page && grund && sheet && line && Low_Memory_Mode) Load_Offscreens(2);
    if (Background2RP && ScreenRP) Blit(Background2RP, kX, kY, kW, kH, ScreenRP, kX, kY);
}

void Platzierungs_Praemie() {
    const int32_t m = manager();
    uint8_t& target = Manager_Daten[m][MD_Zielplatz];
    if (Saisonende_Flag && target != 0) {
        const int32_t t = target;
        const int32_t p = Get_Tabellenplatz(Manager_Verein(m)) + 1;
        char text[News_Text_Groesse];
        if (p <= t) {
            int32_t level = Manager_Daten[m][MR::Schwierigkeit];
            if (level > 2) --level;
            // Reaching the target exactly pays one share and each place better one more: level 1,
            // target 5, place 3 gives 3 * 50000 * 3 = 450000. It is booked negative because a
            // positive amount is a charge.
            const int32_t bonus = (4 - level) * 50000 * (t - p + 1);
            Spiel_Optionen[5] = 1;
            Konto_Buchen(uint8_t(m), -bonus, true);
            char money[32];
            Format_Money(money, bonus, 0x180, "");
            std::snprintf(text, sizeof text, "%s%s%s%d%s%d%s", Text(1217), money, Text(1129), int(p), Text(1218),
                          int(t), Text(1219));
        } else {
            std::snprintf(text, sizeof text, "%s%d%s", Text(1220), int(t), Text(1221));
        }
        News_Text_Voranstellen(text, "Wahnsinn!");
        News_Hinzufuegen(m, text);
        // target refers to the record's own byte, so this zero keeps the bonus from being settled
        // again at the next turn start.
        target = 0;
    }
    // Once per turn start: the paper clears the waiting bit on every way out.
    if (Manager_Verein(m) != kNationalteam && (News_Ungelesen >> m & 1)) Zeitung_Zeigen();
}
