// The stadium picture, composed of the pieces of "stadion.img".
#include "management/stadion_bild.h"

#include <algorithm>
#include <cstdio>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/stadion.h"
#include "match/match_dienste.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/effects.h"
#include "platform/display/rastport.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/program_main.h"

// Unpacks a club's stadium bytes into two short descriptions and composes pictures from them.
// Stadion_Bild_Daten and Peripherie_Bild_Daten fill the shared arrays for the present or the
// ordered view; the picture functions take such arrays as plain pointers and know nothing of
// clubs. Each picture opens "stadion.img", loads one piece at a time through Bildteil_Laden, draws
// and frees it, and closes the file at the end. Later pieces cover earlier ones, so the order of
// the calls is the depth of the scene. Leiste_Abgedunkelt reads the shared arrays and therefore
// answers for the view filled last.
uint8_t Stadion_Beschreibung[34];
uint8_t Peripherie_Beschreibung[8];

namespace {

// Where facilities 14-21 keep their level in the description.
constexpr uint8_t Innen_Platz[8] = {27, 28, 1, 26, 30, 31, 32, 33};
// A block's place slot among the pieces, and each slot's position per variant group.
constexpr uint8_t Block_Slot[8] = {0, 3, 1, 4, 6, 7, 5, 2};
struct Punkt {
    int16_t x, y;
};
// Rows are slots, not blocks: block 1 has slot 3, so its first column is {160, 48}.
constexpr Punkt Teil_Lage[8][5] = {{{96, 48}, {80, 32}, {80, 32}, {80, 16}, {80, 16}},
                                   {{208, 48}, {208, 32}, {208, 32}, {208, 16}, {208, 16}},
                                   {{80, 64}, {64, 48}, {64, 64}, {64, 48}, {64, 48}},
                                   {{160, 48}, {160, 32}, {160, 32}, {160, 16}, {160, 16}},
                                   {{256, 64}, {272, 48}, {272, 64}, {288, 48}, {272, 48}},
                                   {{80, 112}, {80, 112}, {80, 112}, {64, 112}, {64, 96}},
                                   {{224, 112}, {224, 112}, {224, 112}, {224, 112}, {224, 96}},
                                   {{144, 144}, {144, 144}, {144, 144}, {144, 144}, {144, 128}}};
// Variants 1-7 to the columns of the position table.
constexpr uint8_t Variante_Spalte[8] = {0, 0, 0, 1, 2, 3, 3, 4};
// The inverse of Block_Slot: it visits slots 0 to 7 in turn and ends with slot 7, the lowest on
// the picture, so nearer stands cover those behind them.
constexpr uint8_t Block_Folge[8] = {0, 2, 7, 1, 3, 6, 4, 5};
// The four pieces of facility 14 per level.
constexpr Punkt Platz_Lage[4][4] = {{{112, 64}, {256, 64}, {112, 112}, {256, 112}},
                                    {{112, 48}, {240, 48}, {112, 96}, {256, 96}},
                                    {{112, 48}, {240, 48}, {96, 80}, {240, 80}},
                                    {{112, 32}, {240, 32}, {96, 80}, {240, 80}}};

// Reads little-endian bytes whatever the host's order or alignment: 10 01 00 00 in hex gives 272.
uint32_t u32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// A piece that cannot be loaded is left out and the rest of the picture is still drawn.
void draw(Stadion_Datei& d, int32_t piece, RastPort* target, int32_t x, int32_t y) {
    RastPort* p = Bildteil_Laden(d, piece);
    if (!p) return;
    Blit_Transp(p, 0, 0, p->bitmap->width, p->bitmap->height, target, x, y, 0);
    Free_RP(p);
}

// Skips the piece's first columns and puts the remainder at x, so the visible part is not shifted
// right by the skipped width.
void draw_from(Stadion_Datei& d, int32_t piece, int32_t column, RastPort* target, int32_t x, int32_t y) {
    RastPort* p = Bildteil_Laden(d, piece);
    if (!p) return;
    if (column < p->bitmap->width)
        Blit_Transp(p, column, 0, p->bitmap->width - column, p->bitmap->height, target, x, y, 0);
    Free_RP(p);
}

// Blends a piece half into what lies under it.
void blend(Stadion_Datei& d, int32_t piece, RastPort* target, int32_t x, int32_t y) {
    RastPort* p = Bildteil_Laden(d, piece);
    if (!p) return;
    const int32_t w = p->bitmap->width, h = p->bitmap->height;
    // The blending happens in a copy of the ground, which is then put back whole; if the copy
    // cannot be opened, the target stays as it was.
    if (RastPort* under = Open_Lock_RP(w, h, 16)) {
        Blit(target, x, y, w, h, under, 0, 0);
        Blende(p, under, under, 0, 0, 2, 8);
        Blit(under, 0, 0, w, h, target, x, y);
        Free_RP(under);
    }
    Free_RP(p);
}

}  // namespace

int32_t Block_Groessenklasse(int32_t p, int32_t maximum) {
    if (p <= 0 || maximum <= 0) return 0;
    // One is taken off so that a full block stays in class 3: 20 of 20 gives 19 * 3 / 20 + 1 = 3,
    // where 20 * 3 / 20 + 1 would be 4. Eight of 20 gives 21 / 20 + 1 = 2.
    return (p - (p > 1 ? 1 : 0)) * 3 / maximum + 1;
}

void Stadion_Bild_Daten(int32_t ordered, uint16_t club) {
    std::fill(std::begin(Stadion_Beschreibung), std::end(Stadion_Beschreibung), 0);
    // The array was cleared first, so a club without stadium data gets an empty description and
    // not the previous club's.
    if (club >= Anzahl_Topvereine) return;
    const uint8_t* st = Verein_Stadion[club];
    for (int i = 0; i < 8; ++i) {
        const uint8_t v = st[ST::Stufe_B + i];
        // Bits 4-6 hold the ordered level and bits 0-2 the present one: 0x31 shows 3 in the
        // ordered view and 1 in the present one. Without an order both views show the present
        // level.
        int32_t level = ordered && (v >> 4 & 7) ? v >> 4 & 7 : v & 7;
        if ((i == 2 || i == 3) && level > 1) --level;
        Stadion_Beschreibung[Innen_Platz[i]] = uint8_t(level);
    }
    for (int b = 0; b < 8; ++b) {
        const bool building = st[ST::Wochen + 22 + b] != 0;
        // A block being rebuilt is a gap in the present view; its three entries stay 0 from the
        // clearing above.
        if (building && !ordered) continue;
        const int32_t p = building ? st[ST::Ziel + b] : st[ST::Plaetze + b];
        // Bits 0 and 1 are the standing upgrade and roof, bits 4 and 5 the ordered ones. Flags of
        // 0x21 mean an upgraded block now and a roofed one once the work is done.
        const int32_t props = building ? st[ST::Flags + b] >> 4 & 3 : st[ST::Flags + b] & 3;
        if (p == 0) continue;
        const int32_t s = Block_Groessenklasse(p, Block_Maximum[b]);
        Stadion_Beschreibung[10 + b] = uint8_t(s);
        // The roofed entry repeats the size class, so nonzero means roofed and the drawing code
        // needs no separate flag.
        Stadion_Beschreibung[2 + b] = uint8_t(props & 2 ? s : 0);
        Stadion_Beschreibung[18 + b] = uint8_t(props & 1);
    }
}

void Peripherie_Bild_Daten(int32_t ordered) {
    const uint16_t club = Manager_Verein(Aktueller_Manager < 5 ? Aktueller_Manager : 0);
    Stadion_Bild_Daten(ordered, club);
    for (int r = 0; r < 8; ++r) {
        const uint8_t v =
            club < Anzahl_Topvereine ? Verein_Stadion[club][ST::Stufe_A + Peripherie_Anlage[r]] : 0;
        // Surroundings levels use whole four-bit halves, unlike the three bits of the inner
        // facilities.
        Peripherie_Beschreibung[r] = uint8_t(ordered && (v >> 4) ? v >> 4 : v & 0x0F);
    }
}

bool Stadion_Datei_Oeffnen(Stadion_Datei& d, int32_t n) {
    d = {};
    File_Handle f = fi_fopen(Make_Path("stadion.img", 2), "rb");
    if (!f) return false;
    File_Seek(f, 0, 2);
    // The size is what the second seek returns, so this depends on File_Seek giving back the
    // position it leaves, here the end of the file.
    d.size = File_Seek(f, 0, 0);
    std::vector<uint8_t> table(size_t(n) * 4);
    if (d.size < n * 4 || fi_fread(table.data(), 1, n * 4, f) != n * 4) {
        fi_fclose(f);
        return false;
    }
    // The handle is stored only once the table is complete; after a failure d.file stays null,
    // Bildteil_Laden refuses every piece and there is nothing to close.
    d.file = f;
    for (int32_t i = 0; i < n; ++i) d.offsets.push_back(u32(&table[size_t(i) * 4]));
    return true;
}

void Stadion_Datei_Schliessen(Stadion_Datei& d) {
    if (d.file) fi_fclose(static_cast<File_Handle>(d.file));
    // Resetting the structure makes a second close do nothing.
    d = {};
}

// The caller owns the returned picture and releases it with Free_RP.
RastPort* Bildteil_Laden(Stadion_Datei& d, int32_t piece) {
    if (!d.file || piece < 0 || piece >= int32_t(d.offsets.size())) return nullptr;
    File_Handle f = static_cast<File_Handle>(d.file);
    // Kept in 64 bits so that adding the header and the pixel sizes to a large offset cannot wrap
    // past the checks against the file size.
    const int64_t at = d.offsets[size_t(piece)];
    uint8_t head[8];
    if (at + 8 > d.size) return nullptr;
    File_Seek(f, int32_t(at), 0);
    if (fi_fread(head, 1, 8, f) != 8) return nullptr;
    const uint32_t w = u32(head), h = u32(head + 4);
    // A piece is read only when both copies lie inside the file and it fits the screen.
    if (w == 0 || h == 0 || w > 640 || h > 480 || at + 8 + int64_t(w) * h * 4 > d.size) return nullptr;
    // Two 16-bit copies of the pixels follow the header, and a 15-bit screen uses the second. For
    // a piece of 100 by 50 that means skipping 10000 bytes.
    if (Screen_Depth == 15) File_Seek(f, int32_t(at + 8 + int64_t(w) * h * 2), 0);
    RastPort* p = Open_Lock_RP(int32_t(w), int32_t(h), 16);
    if (!p) return nullptr;
    std::vector<uint8_t> row(size_t(w) * 2);
    for (uint32_t y = 0; y < h; ++y) {
        if (fi_fread(row.data(), 1, int32_t(row.size()), f) != int32_t(row.size())) break;
        // File rows are packed while the picture's rows are row_bytes apart, so each row is copied
        // on its own.
        std::copy(row.begin(), row.end(), p->bitmap->plane + size_t(y) * p->bitmap->row_bytes);
    }
    return p;
}

void Tribuenen_Teil_Zeichnen(Stadion_Datei& d, int32_t variant, int32_t block, RastPort* target, int32_t x,
                             int32_t y) {
    if (variant < 1 || variant > 7 || block < 0 || block > 7) return;
    const int32_t slot = Block_Slot[block];
    const Punkt at = Teil_Lage[slot][Variante_Spalte[variant]];
    // Variants 1-7 take eight pieces each, 26 to 81. Block 2 has slot 1, so its variant 3 is piece
    // 3 * 8 + 1 + 18 = 43.
    draw(d, variant * 8 + slot + 18, target, x + at.x, y + at.y);
}

void Stadion_Bild_Zeichnen(RastPort* target, int32_t x, int32_t y, const uint8_t* s) {
    Stadion_Datei d;
    if (!target || !s || !Stadion_Datei_Oeffnen(d, 150)) return;
    draw(d, 0, target, x, y);
    // The pieces run backwards: level 0 takes piece 109, level 3 piece 106.
    draw(d, 109 - s[30], target, x + 134, y + 74);
    if (s[1]) draw(d, 1, target, x + 64, y);
    constexpr Punkt lights[4] = {{176, 0}, {176, 0}, {160, 0}, {160, -16}};
    if (s[28] >= 1 && s[28] <= 4)
        draw(d, 5 + s[28], target, x + lights[s[28] - 1].x, y + lights[s[28] - 1].y);
    // A stand grows by tiers, each drawn over the one before. Class 2 draws variants 2 and 4 when
    // open, or 1 and 3 when roofed.
    for (int b : Block_Folge)
        for (int t = 1; t <= s[10 + b] && t <= 3; ++t)
            Tribuenen_Teil_Zeichnen(d, s[2 + b] ? 2 * t - 1 : 2 * t, b, target, x, y);
    if (s[26]) draw(d, 82, target, x + 160, y + 16);
    const int32_t c = s[33];
    // Facility 21 is blended in two parts, with the four pieces of facility 14 drawn between them.
    // Level 1 uses piece 110 here and 111 further down, so moving either call changes what covers
    // what.
    if (c >= 1 && c <= 3) blend(d, 108 + 2 * c, target, x + 104, y + 62);
    if (s[27] >= 1 && s[27] <= 4)
        for (int k = 0; k < 4; ++k) {
            const Punkt at = Platz_Lage[s[27] - 1][k];
            // Four pieces per level from 10 on: level 2 with k = 3 is piece 10 + 4 + 3 = 17.
            draw(d, 10 + 4 * (s[27] - 1) + k, target, x + at.x, y + at.y);
        }
    if (c >= 1 && c <= 3) blend(d, 109 + 2 * c, target, x + 104, y + 108);
    // The upgrade marks come last so that no stand drawn later hides them.
    for (int b = 0; b < 8; ++b)
        if (s[18 + b]) Tribuenen_Teil_Zeichnen(d, 7, b, target, x, y);
    Stadion_Datei_Schliessen(d);
}

void Peripherie_Bild_Zeichnen(RastPort* target, int32_t x, int32_t y, const uint8_t* s, const uint8_t* p) {
    Stadion_Datei d;
    if (!target || !s || !p || !Stadion_Datei_Oeffnen(d, 107)) return;
    draw_from(d, 105, 10, target, x, y);
    if (RastPort* full = Open_Lock_RP(384, 226, 16)) {
        Bar(full, 0, 0, 384, 226, 0);
        // Drawn 18 rows down because the level 4 piece of facility 15 starts 16 rows above the
        // picture's origin. This call opens the image file a second time while d stays open.
        Stadion_Bild_Zeichnen(full, 0, 18, s);
        if (RastPort* small = Open_Lock_RP(144, 96, 16)) {
            Blit_Scaled(full, small, 144, 96);
            Blit_Transp(small, 0, 0, 144, 96, target, x + 120, y, 0);
            Free_RP(small);
        }
        Free_RP(full);
    }
    // Levels 1 and 2 sit 16 rows lower than levels 3 and 4; just one of the four pieces is drawn.
    if (p[0] == 1 || p[0] == 2) draw(d, 82 + p[0], target, x + 32, y + 16);
    if (p[0] == 3 || p[0] == 4) draw(d, 82 + p[0], target, x + 32, y);
    constexpr Punkt kiosks[4] = {{152, 80}, {176, 80}, {196, 70}, {216, 80}};
    // These pieces add up: level 3 draws pieces 93, 94 and 95.
    for (int k = 1; k <= p[2] && k <= 4; ++k)
        draw(d, 92 + k, target, x + kiosks[k - 1].x, y + kiosks[k - 1].y);
    constexpr Punkt shops[4] = {{320, 112}, {320, 128}, {336, 144}, {336, 160}};
    for (int k = 1; k <= p[3] && k <= 4; ++k) draw(d, 96 + k, target, x + shops[k - 1].x, y + shops[k - 1].y);
    // Higher levels add to lower ones: level 2 draws pieces 87 to 90, and level 3 puts 91 on top.
    if (p[1] >= 1) draw(d, 87, target, x + 272, y + 112), draw(d, 88, target, x, y + 160);
    if (p[1] >= 2) draw(d, 89, target, x + 256, y + 80), draw(d, 90, target, x, y + 160);
    if (p[1] >= 3) draw(d, 91, target, x + 208, y + 80);
    if (p[4]) draw(d, 101, target, x + 240, y);
    if (p[5]) draw(d, 102, target, x + 16, y + 96);
    if (p[6]) draw(d, 103, target, x + 96, y + 96);
    if (p[7]) draw(d, 104, target, x + 160, y + 96);
    Stadion_Datei_Schliessen(d);
}

namespace {

// Kept at file level because Stadion_Titel_Text hands out its address; the next Stadion_Titel call
// overwrites the text.
char title_text[96];

}  // namespace

const char* Stadion_Titel_Text() {
    return title_text;
}

void Stadion_Titel() {
    const uint16_t club = Manager_Verein(Aktueller_Manager < 5 ? Aktueller_Manager : 0);
    char name[64] = {}, places[16] = {}, short_name[32] = {};
    Vereinsname_Text(club, name, sizeof name);
    Get_Verein_Kurzname(club, short_name);
    const int32_t total = club < Anzahl_Topvereine ? Verein_Stadion[club][ST::Gesamt] * 1000 : 0;
    Format_Number(places, total, 0x80);
    std::snprintf(title_text, sizeof title_text, "%s - %s%s", name, places, Text(1095));
    Tabelle_Titel_Verein(short_name, intptr_t(title_text));
}

bool Leiste_Abgedunkelt(int32_t page, int32_t n) {
    if (n < 0 || n > 7) return false;
    if (page == 0) {
        const int32_t level = Stadion_Beschreibung[Innen_Platz[n]];
        // The limits match Innenanlagen_Optionen: facilities 14 and 15 end at level 4, 16 and 17
        // at 1, the others at 3.
        return n < 2 ? level > 3 : n < 4 ? level != 0 : level > 2;
    }
    constexpr int8_t limit[8] = {3, 2, 3, 3, 0, 0, 0, 0};
    return Peripherie_Beschreibung[n] > limit[n];
}

int32_t Tribuenen_Leiste_Plaetze(int32_t block, int32_t ordered) {
    const uint16_t club = Manager_Verein(Aktueller_Manager < 5 ? Aktueller_Manager : 0);
    if (club >= Anzahl_Topvereine || block < 0 || block > 7) return 0;
    const uint8_t* st = Verein_Stadion[club];
    // A block under construction counts 0 places in the present view, in step with the gap the
    // picture shows.
    if (st[ST::Wochen + 22 + block]) return ordered ? st[ST::Ziel + block] * 1000 : 0;
    return st[ST::Plaetze + block] * 1000;
}

int32_t Kurve_Y(int32_t height) {
    return 190 - std::clamp(height, 0, 70);
}

void Stadion_Kurve_Zeichnen(RastPort* target, const uint8_t* h, int32_t count, int32_t colour) {
    // Fewer than two points are refused, which also keeps the division by count - 1 away from
    // zero.
    if (!target || !h || count < 2) return;
    count = std::min(count, 38);
    // Whole pixels only: 38 points give 432 / 37 = 11, so the last segment ends at x = 407.
    const int32_t step = 432 / (count - 1);
    for (int32_t i = 0; i + 1 < count; ++i)
        Draw_Line(target, i * step + 3, Kurve_Y(h[i]), (i + 1) * step, Kurve_Y(h[i + 1]), colour);
}
