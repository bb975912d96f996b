// The match report: the report record, the report template language, the choice of sentences
// and headline, the facts column, the television headline, and the report page with the report
// kept as a news file of its own.
#include "match/bericht.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/interviews.h"
#include "match/kommentar.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/archives/all_archive.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/textbox.h"

// Turns the record of a match into a newspaper report. Bericht_Ereignis keeps score, margin and
// their extremes in the record; Spielberichte picks the pairings worth a report, adds clubs and
// attendance and calls Spielbericht for each. There facts() and the steps after it fill
// Bericht_Lage, sentences and headline are chosen by these conditions, and expand() turns the
// templates into text, which is stored as a news file and read back for printing. Record pointer,
// conditions and overflow flags are globals, so that order has to be kept.
int32_t Bericht_Lage[20];
// Set when templates nest too deeply. The outermost expansion clears it, and once set it ends all
// expansions still running.
uint8_t Bericht_Ueberlauf = 0;
// The record behind the %y codes and side(). Spielbericht sets it and puts it back to null before
// it returns; while it is null, the %y codes add nothing.
const uint8_t* Bericht_Satz = nullptr;
// Blocks 0 and 1 are the line-ups, 2 the goals, 3 the chances, 4 to 6 the cards. A longer text is
// cut to 599 characters here, though the page prints it in full.
char Bericht_Fakten[7][600];

namespace {

// The nesting of expand(). Each way out after the increment must pass the decrement, or later
// expansions would count as nested and the overflow flags would no longer be cleared.
int32_t depth = 0;

uint16_t get16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

uint32_t get32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// True once in n calls on average. Each call uses up a random number.
bool chance(int32_t n) {
    return Random_Range(0, n - 1) == 0;
}

// Appends to a text of the given size, whatever the names hold.
void add(char* text, size_t size, const char* format, ...) {
    const size_t have = std::strlen(text);
    // A full text stays as it is; otherwise the rest is cut to the room left, the closing zero
    // included.
    if (have + 1 >= size) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(text + have, size - have, format, args);
    va_end(args);
}

// The size is taken for granted here: whatever buffer is handed down as out must hold
// Bericht_Satz_Max bytes.
void append(char* out, const char* text) {
    add(out, Bericht_Satz_Max, "%s", text);
}

void number(char* out, int32_t v) {
    char digits[64];
    Format_Number(digits, v, 0x81);
    append(out, digits);
}

void player(char* out, uint16_t pl) {
    if (pl < Anzahl_Spieler && Spieler_Name) append(out, Spieler_Name_Text(pl));
}

void club(char* out, uint16_t team) {
    if (team < Anzahl_Teams && Team_Name) append(out, Team_Name_Text(team));
}

// The reported club's side, and a club or a byte pair seen from it.
int32_t side() {
    return Bericht_Satz ? Bericht_Satz[SB::Seite] & 1 : 0;
}

// Capitals aside, the codes speak from the reported club's view: a is that club and b its
// opponent, 0 its own goals and 1 those against it.
void y_code(char* out, char which) {
    if (!Bericht_Satz) return;
    const uint8_t* r = Bericht_Satz;
    const int32_t s = side();
    switch (which) {
        case 'a':
            club(out, get16(r + SB::Vereine + 2 * s));
            break;
        case 'b':
            club(out, get16(r + SB::Vereine + 2 * (1 - s)));
            break;
        case 'c':
            player(out, get16(r + SB::Beste + 2 * s));
            break;
        case 'd':
            player(out, get16(r + SB::Schwaechste + 2 * s));
            break;
        case 't': {
            uint8_t m = Kein_Manager;
            if (Ist_Manager_Verein(get16(r + SB::Vereine + 2 * s), &m) && m < 5)
                append(out, Manager_Name(m));
            else
                append(out, "TRAINER");
            break;
        }
        case '0':
            number(out, r[SB::Tore + s]);
            break;
        case '1':
            number(out, r[SB::Tore + 1 - s]);
            break;
        case '2':
            // Codes 2 to 5 read two byte pairs at the start of the record. The second club gets
            // the other pair, turned round: with 0, 2, 3, 1 stored, codes 2 and 3 give 0 and 2 to
            // the first club but 1 and 3 to the second.
            number(out, s ? r[3] : r[0]);
            break;
        case '3':
            number(out, s ? r[2] : r[1]);
            break;
        case '4':
            number(out, s ? r[1] : r[2]);
            break;
        case '5':
            number(out, s ? r[0] : r[3]);
            break;
        case '9':
            number(out, int32_t(get32(r + SB::Zuschauer)));
            break;
        default:
            break;
    }
}

// The commentary's codes name what its last remark named.
void commentary_code(char* out, char which) {
    const uint8_t* e = Kommentar_Ereignis;
    switch (which) {
        case 'a':
            club(out, get16(e + 12));
            break;
        case 'b':
            club(out, get16(e + 14));
            break;
        case 'c':
            player(out, get16(e + 16));
            break;
        case 'd':
            player(out, get16(e + 18));
            break;
        case 'f':
            player(out, get16(e + 20));
            break;
        case 'z':
            player(out, get16(e + 22));
            break;
        case 's': {
            const uint16_t referee = get16(e + 24);
            // Number 0 stands for no referee; it, a number out of range and a missing name pool
            // all lead to text 843 without a name.
            if (referee > 0 && referee < Anzahl_Schiedsrichter && Name_Pool_B) {
                append(out, Text(842));
                append(out, Pool_Text(Name_Pool_B, Name_Pool_B_Groesse, Schiedsrichter_Name[referee]));
            } else {
                append(out, Text(843));
            }
            break;
        }
        case '0': {
            // The stored value times 2.5 with a random shift of -12 to +14 tenths. A value of 4
            // gives 8 to 11; 10 gives 23 to 26, and as anything above 20 is rounded down to a
            // multiple of five, 20 or 25 is printed.
            const int32_t r = Random_Range(0, 26);
            uint8_t d = uint8_t((25 * get16(e + 26) + r - 12) / 10);
            if (d > 20) d = uint8_t(d / 5 * 5);
            char digits[8];
            std::snprintf(digits, sizeof digits, "%d", d);
            append(out, digits);
            break;
        }
        default:
            break;
    }
}

bool cut() {
    return Bericht_Ueberlauf || Alternativen_Ueberlauf;
}

// Copies the template up to its end, a #, %e or %ye and returns the place where it stopped, so
// that a caller can go on from there. A group of alternatives reads %xAB, then texts parted by #,
// and closes with #x. For "%x03eins#zwei#drei#x" and a draw of 2, eins is skipped, a nested call
// writes zwei, drei is skipped, and copying goes on behind the x. A choice beyond the last
// alternative adds nothing.
const char* expand(const char* tpl, char* out) {
    out[0] = 0;
    if (!tpl) return tpl;
    // Bounds the recursion, as each level keeps a whole sentence buffer on the stack. The return
    // comes before the increment, so depth stays balanced.
    if (depth >= 6) {
        Bericht_Ueberlauf = 1;
        return tpl;
    }
    ++depth;
    const char* p = tpl;
    while (*p && *p != '#') {
        if (*p != '%') {
            const char c[2] = {*p++, 0};
            append(out, c);
            continue;
        }
        const char c = p[1];
        if (!c) {
            ++p;
            break;
        }
        p += 2;
        if (c == 'e') break;
        if (c == 'y') {
            const char which = *p ? *p++ : 0;
            if (which == 'e') break;
            y_code(out, which);
            continue;
        }
        if (c != 'x') {
            commentary_code(out, c);
            continue;
        }
        // A z after %x takes the choice from the report's conditions instead of the commentary's.
        const bool by_report = *p == 'z';
        if (by_report) ++p;
        if (!p[0] || !p[1]) break;
        // A is the units digit and B the tens digit of the entry, and the report adds one: %xz30
        // reads Bericht_Lage[4], the result. A = 0 means a random choice among B alternatives,
        // with or without z.
        const int32_t A = p[0] - '0', B = p[1] - '0';
        p += 2;
        int32_t n;
        if (A == 0)
            n = Random_Range(1, std::max(B, 1));
        else if (by_report)
            n = Bericht_Lage[std::clamp(A + 10 * B + 1, 0, 19)] & 0xFF;
        else
            n = Kommentar_Lage[std::clamp(A + 10 * B, 0, 15)];
        // Alternatives count from 1, so a condition that was left at 0 picks the first.
        if (n == 0) n = 1;
        for (int32_t i = 1; *p; ++i) {
            if (i == n) {
                char part[Bericht_Satz_Max];
                p = expand(p, part);
                append(out, part);
                if (cut()) break;
            }
            // An expansion that stopped early (at "%e") leaves the rest of its alternative.
            p = Alternative_Ueberspringen(p);
            if (cut() || !*p) break;
            if (p[1] == 'x') {
                p += 2;
                break;
            }
            ++p;
        }
        if (cut()) break;
    }
    --depth;
    return p;
}

// The reported club's result: 0 draw, 1 won, 2 lost; and its final margin.
int32_t result(const uint8_t* r) {
    // The record holds the result as the first club sees it. For the second club 3 - e swaps 1 and
    // 2, and a draw stays 0.
    const int32_t e = r[SB::Ergebnis];
    return r[SB::Seite] & 1 && e ? 3 - e : e;
}

int32_t margin(const uint8_t* r) {
    const int32_t d = int8_t(r[SB::Differenz]);
    return r[SB::Seite] & 1 ? -d : d;
}

bool named(uint16_t pl) {
    return pl < Anzahl_Spieler;
}

int32_t strength(uint16_t team) {
    if (team >= Anzahl_Teams) return 0;
    uint16_t s = 0;
    uint8_t count = 0;
    Mannschaftsstaerke(team, 511, &s, &count);
    return s;
}

// The sentence groups: first and last sentence, in the order they are tried.
struct Gruppe {
    // Indices into Bericht_Texte, both ends included. Headlines take 0 to 69, the sentences start
    // at 70.
    int16_t first, last;
};
constexpr Gruppe kSatz[20] = {{70, 77},   {78, 82},   {83, 86},   {87, 94},   {95, 99},
                              {100, 106}, {107, 110}, {111, 117}, {118, 125}, {126, 135},
                              {136, 139}, {140, 143}, {144, 150}, {151, 156}, {157, 162},
                              {163, 167}, {168, 168}, {169, 169}, {170, 171}, {172, 178}};
// The order of trying is also the order of the sentences in the printed report.
constexpr int8_t kSatz_Folge[19] = {0, 1, 3, 4, 10, 11, 5, 18, 12, 16, 17, 13, 19, 7, 6, 14, 15, 8, 9};
constexpr Gruppe kZeile[24] = {{0, 3},   {4, 5},   {6, 8},   {9, 12},  {13, 14}, {15, 17},
                               {18, 18}, {19, 20}, {21, 24}, {25, 27}, {28, 29}, {30, 31},
                               {32, 38}, {39, 42}, {43, 47}, {48, 50}, {51, 53}, {54, 56},
                               {57, 59}, {60, 62}, {63, 64}, {65, 66}, {67, 68}, {69, 69}};
// The sides of the die for each headline group: with n sides a fitting group replaces the
// candidate found so far with a chance of (n - 1) / n.
constexpr int8_t kZeile_N[24] = {5, 5, 5, 5, 5, 5, 2, 3, 5, 5, 4, 4, 4, 3, 3, 4, 4, 4, 3, 3, 4, 3, 3, 4};

bool sold_out_home(const uint8_t* r) {
    return r[SB::Ausverkauft] && !(r[SB::Seite] & 1);
}

// Draws a new current candidate unless one is taken and the die shows 1.
void Zufalls_Kandidat(int32_t n, int32_t* current, bool* taken, int32_t first, int32_t last) {
    // Rolled even if there is no candidate yet. With n = 5 a later group wins four times out of
    // five, so groups further down the list are favoured.
    const int32_t e = Random_Range(1, n);
    if (*taken && e == 1) return;
    *current = Random_Range(first, last);
    *taken = true;
}

// Block n of the facts column; printed when there is a page.
void print_block(RastPort* rp, int32_t n, const char* text, int32_t* y, int32_t colour) {
    // The text is kept even without a page. With one, y moves below the printed block and so
    // places the next one.
    std::snprintf(Bericht_Fakten[n], sizeof Bericht_Fakten[n], "%s", text);
    if (!rp) return;
    Text_Wort_Ausgeben(rp, nullptr, 450, 30, *y, 1, 0, colour);
    Text_Umbrechen(rp, text, 450, colour);
    Text_Wort_Ausgeben(rp, nullptr, 450, 0, 0, 2, 0, colour);
    *y = Text_Box.y + 4;
}

constexpr int32_t kFacts_Size = 1200;

// The facts column: line-ups, goals, chance ratio and cards; sets condition entries 0, 1,
// 12-15 and 17, and notes the goals of a human manager's best player for the interviews.
void facts(int32_t s, uint8_t* r, RastPort* rp) {
    // The conditions are global and still hold the last match; these entries are counted up or set
    // below and must start at zero.
    for (int e : {0, 1, 12, 13, 14, 15, 17}) Bericht_Lage[e] = 0;
    const uint16_t teams[2] = {get16(r + SB::Vereine), get16(r + SB::Vereine + 2)};
    const int32_t own = side();
    static char text[kFacts_Size];
    int32_t y = 280;
    const int32_t colour = Bericht_Tinte;
    if (rp) Set_Font(rp, Helv08, 0, 1);
    for (int k = 0; k < 2; ++k) {
        text[0] = 0;
        if (teams[k] < Anzahl_Teams) add(text, sizeof text, "%s: ", Team_Name_Text(teams[k]));
        uint16_t first = 0;
        uint8_t count = 0;
        if (teams[k] < Anzahl_Teams) Get_Kader_Bereich(teams[k], &first, &count);
        bool more = false;
        for (int32_t q = 0; q < count; ++q) {
            // The low twelve bits of a squad slot are the player's number; players without status
            // bit 12 are left out of the line-up.
            const uint16_t pl = Kader_Slots[first + q] & 0x0FFF;
            if (pl >= Anzahl_Spieler || !(Spieler_Status[pl] >> 12 & 1)) continue;
            add(text, sizeof text, "%s%s (%d)", more ? ", " : "", Spieler_Name_Text(pl),
                int(Spieler_Vertrag[pl] >> 6 & 7));
            more = true;
        }
        print_block(rp, k, text, &y, colour);
    }
    // The goals and the cards from the state's event list.
    const uint16_t* list = Spiel_Status_Bezuege[s].Ereignisse;
    const int32_t used = list ? Spiel_Status_U16(s, SS::Ereignisse_Belegt) : 0;
    static char cards[3][400];
    for (auto& c : cards) c[0] = 0;
    std::snprintf(text, sizeof text, "Tore:");
    int32_t score[2] = {0, 0}, best_goals[2] = {0, 0};
    bool first_goal = true;
    const uint16_t best[2] = {get16(r + SB::Beste), get16(r + SB::Beste + 2)};
    // An event takes two words: kind in the top four bits and player below, then club above the
    // low seven bits of the minute. 0x302A and 0x0642 are kind 3, player 42, club 12, minute 66.
    // The list covers the whole state, so events of other clubs are passed over, and a single word
    // left at the end is not read.
    for (int32_t i = 0; i + 1 < used; i += 2) {
        const int32_t kind = list[i] >> 12, minute = list[i + 1] & 127;
        const uint16_t pl = list[i] & 0x0FFF, team = list[i + 1] >> 7;
        const int32_t k = team == teams[0] ? 0 : team == teams[1] ? 1 : -1;
        if (k < 0) continue;
        // Goals count as chances too. Entry 13 is the first club's chances minus the second's,
        // until Spielbericht turns it round.
        if (kind == 0 || kind == 1) {
            ++Bericht_Lage[k];
            Bericht_Lage[13] += k == 0 ? 1 : -1;
        }
        if (kind == 0) {
            ++score[k];
            add(text, sizeof text, " %d:%d %s(%d.Min),", score[0], score[1],
                pl < Anzahl_Spieler ? Spieler_Name_Text(pl) : "", minute);
            // Looks at the first goal of the match alone: before minute 8 it sets entry 12 if the
            // reported club scored and 17 if the other one did.
            if (first_goal && minute < 8) Bericht_Lage[k == own ? 12 : 17] = 1;
            first_goal = false;
            // A goal after minute 80 that levels the score or gives a lead of one is noted with
            // its side, 1 or 2. Going from 1:1 to 2:1 counts, from 2:1 to 3:1 does not. The
            // running score needs the events in order of play.
            if (minute > 80 && (score[k] == score[1 - k] || score[k] == score[1 - k] + 1))
                Bericht_Lage[15] = k + 1;
            if (pl == best[k] && named(pl)) ++best_goals[k];
        } else if (kind >= 3 && kind <= 5) {
            char* c = cards[kind - 3];
            add(c, sizeof cards[0], "%s%s(%d.Min)", c[0] ? ", " : "",
                pl < Anzahl_Spieler ? Spieler_Name_Text(pl) : "", minute);
            ++Bericht_Lage[14];
        }
    }
    if (score[0] + score[1] == 0) add(text, sizeof text, " Fehlanzeige.");
    print_block(rp, 2, text, &y, colour);
    for (int k = 0; k < 2; ++k) {
        uint8_t m = Kein_Manager;
        // The player is stored one higher, which keeps player 0 apart from an entry of zero.
        if (best_goals[k] && Ist_Manager_Verein(teams[k], &m) && m < 5) {
            Interview_Notizen[m][IN::Torjaeger] = best[k] + 1;
            Interview_Notizen[m][IN::Torjaeger_Tore] = best_goals[k];
        }
    }
    Harte_Fouls = Bericht_Lage[14];
    std::snprintf(text, sizeof text, "Chancenverh\x84ltnis: %d:%d", int(Bericht_Lage[0]),
                  int(Bericht_Lage[1]));
    print_block(rp, 3, text, &y, colour);
    static const char* const headings[3] = {"Gelbe Karten:", "Gelb-Rote Karten:", "Rote Karten:"};
    for (int c = 0; c < 3; ++c) {
        std::snprintf(text, sizeof text, "%s %s", headings[c], cards[c][0] ? cards[c] : "Keine.");
        print_block(rp, 4 + c, text, &y, colour);
    }
}

// The report page: the background, the newspaper and the goal-scene snapshot.
RastPort* report_page() {
    const int32_t depth_bits = Screen_Depth ? Screen_Depth : 16;
    RastPort* page = Open_Lock_RP(640, 480, depth_bits);
    if (!page) return nullptr;
    Bar(page, 0, 0, 640, 480, 0);
    if (RastPort* back = Load_Gfx(889)) {
        Blit(back, 0, 0, 640, 480, page, 0, 0);
        Free_RP(back);
    }
    if (RastPort* paper = Load_Gfx(814)) {
        Blit(paper, 0, 0, 630, 411, page, 10, 35);
        Free_RP(paper);
    }
    char name[32];
    // The snapshot is found by the current manager, which is why Spielbericht switches to the
    // reported manager before it opens the page.
    std::snprintf(name, sizeof name, "snap%d.all", int(Aktueller_Manager));
    if (const char* path = Make_Path(name, 7); path && File_Exists(path)) {
        if (RastPort* snap = Load_All_Image(path, nullptr, depth_bits)) {
            Blit_Transp(snap, 0, 0, 200, 180, page, 420, 95, 0);
            Free_RP(snap);
        }
    }
    return page;
}

// Prints the stored report: its headline, then its sentences, into the newspaper's column.
void print_report(RastPort* rp) {
    int32_t length = 0;
    char* text = News_Datei_Lesen(Bericht_News_Index, nullptr, &length, nullptr);
    if (!text) return;
    // Byte 1 is the mark Spielbericht puts between headline and sentences. Overwritten with zero,
    // it splits the text into two strings within the same block.
    char* body = std::strchr(text, 1);
    if (body) *body++ = 0;
    const int32_t colour = Bericht_Tinte;
    Set_Font(rp, Helv13, 0, 1);
    Text_Wort_Ausgeben(rp, nullptr, 380, 30, 95, 1, 1, colour);
    // Keeps the article above the facts column, which begins at y 280. The text box is shared, so
    // the limit is taken back at the end.
    Text_Box.bottom = 277;
    Text_Umbrechen(rp, text, 380, colour);
    Text_Wort_Ausgeben(rp, nullptr, 380, 0, 0, 2, 0, colour);
    if (body) {
        const int32_t y = Text_Box.y + 4;
        Set_Font(rp, Helv09, 0, 1);
        Text_Wort_Ausgeben(rp, nullptr, 380, 30, y, 1, 2, colour);
        Text_Box.bottom = 277;
        Text_Umbrechen(rp, body, 380, colour);
        Text_Wort_Ausgeben(rp, nullptr, 380, 0, 0, 2, 0, colour);
    }
    Text_Box.bottom = 0;
    Text_Box.full = 0;
    Mem_Free(text, length + 1);
}

}  // namespace

// Kind 0 is a goal and kind 1 a chance; other kinds leave the record alone. Both raise the rating
// count, and a goal also renews score, margin, result and extremes.
void Bericht_Ereignis(uint8_t* r, int32_t kind, int32_t s, uint16_t, uint16_t, int32_t) {
    if (!r || (kind != 0 && kind != 1)) return;
    r[SB::Wertung] = uint8_t(r[SB::Wertung] + 1);
    if (kind != 0) return;
    const int32_t k = s ? 1 : 0;
    r[SB::Tore + k] = uint8_t(r[SB::Tore + k] + 1);
    // The margin is the first club's. From a zeroed record, the course 0:1, 1:1, 2:1 leaves -1
    // with 0:1 as the lowest and 1 with 2:1 as the highest. An extreme that is merely reached
    // again keeps its first score.
    const int32_t m = r[SB::Tore] - r[SB::Tore + 1];
    r[SB::Differenz] = uint8_t(int8_t(m));
    r[SB::Ergebnis] = uint8_t(m < 0 ? 2 : m > 0 ? 1 : 0);
    if (m < int8_t(r[SB::Tiefst])) {
        r[SB::Tiefst] = uint8_t(int8_t(m));
        r[SB::Tiefst_Stand] = r[SB::Tore];
        r[SB::Tiefst_Stand + 1] = r[SB::Tore + 1];
    }
    if (m > int8_t(r[SB::Hoechst])) {
        r[SB::Hoechst] = uint8_t(int8_t(m));
        r[SB::Hoechst_Stand] = r[SB::Tore];
        r[SB::Hoechst_Stand + 1] = r[SB::Tore + 1];
    }
}

const char* Bericht_Expandieren(int32_t, const char* tpl, char* out) {
    // A call made from within a running expansion must not wipe the flags that are to stop it.
    if (depth == 0) Bericht_Ueberlauf = Alternativen_Ueberlauf = 0;
    return expand(tpl, out);
}

void TV_Schlagzeile(int32_t manager, int32_t headline) {
    Kommentar_Skriptpuffer[0] = 0;
    if (headline < 0 || headline >= 70) return;
    char line[Bericht_Satz_Max];
    const char* rest = Bericht_Expandieren(manager, Bericht_Texte[headline], line);
    add(Kommentar_Skriptpuffer, sizeof Kommentar_Skriptpuffer, "%s ", line);
    // A headline may have a second part behind the place where the first expansion stopped; it is
    // expanded on its own and joined after a blank.
    if (rest && *rest) {
        Bericht_Expandieren(manager, rest, line);
        add(Kommentar_Skriptpuffer, sizeof Kommentar_Skriptpuffer, "%s", line);
    }
}

// Bit g of the mask says that headline group g fits. It reads entries 0, 1, 6, 13 and 15 of
// Bericht_Lage, so these must be set beforehand.
uint32_t Bericht_Schlagzeilen_Gruppen(const uint8_t* r) {
    const int32_t M = margin(r), res = result(r), s = r[SB::Seite] & 1;
    const bool won = res == 1, lost = res == 2, draw = res == 0;
    const int32_t low = int8_t(r[SB::Tiefst + s]), high = int8_t(r[SB::Hoechst - s]);
    const int32_t chances = Bericht_Lage[0] + Bericht_Lage[1], diff = std::abs(Bericht_Lage[13]),
                  luck = Bericht_Lage[6];
    // The limits for draws: normally low must be under -1 or high above 1, but with a late goal in
    // entry 15 under 0 or above 0 is enough.
    const int32_t t = Bericht_Lage[15] ? 0 : -1, u = Bericht_Lage[15] ? 0 : 1;
    // The position in this list is the group number in kZeile and the bit in the mask. The
    // sentence choice also reads bits 7, 18 and 19, so a condition added in between would shift
    // all of them.
    const bool cond[24] = {
        M > 3,
        M == 1,
        M >= 1 && M <= 3,
        M < -3,
        M == -1,
        M >= -3 && M <= -1,
        M == 0,
        sold_out_home(r),
        low != 0 && won,
        high != 0 && lost,
        low < t && draw,
        high > u && draw,
        named(get16(r + SB::Beste + 2 * s)) && won,
        chances > 8 && diff < 3,
        chances < 5 && diff < 3,
        named(get16(r + SB::Schwaechste + 2 * s)) && lost,
        luck == 2 && lost,
        luck == 2 && won,
        luck == 1 && won,
        luck == 1 && lost,
        diff < 2 && draw,
        luck == 1 && draw,
        luck == 2 && draw,
        r[SB::Tore] + r[SB::Tore + 1] > 5,
    };
    uint32_t mask = 0;
    for (int g = 0; g < 24; ++g)
        if (cond[g]) mask |= 1u << g;
    return mask;
}

// Writes one sentence per fitting group and returns their number. The caller's array needs room
// for every group in kSatz_Folge. Groups 0 and 5 are taken without a condition, so there are at
// least two sentences.
int32_t Bericht_Saetze_Waehlen(const uint8_t* r, int32_t* sentences) {
    const int32_t M = margin(r), res = result(r), s = r[SB::Seite] & 1;
    const bool won = res == 1, lost = res == 2;
    const int32_t own_chances = Bericht_Lage[s], own_goals = r[SB::Tore + s];
    const uint32_t headlines = Bericht_Schlagzeilen_Gruppen(r);
    int32_t n = 0;
    for (int g : kSatz_Folge) {
        bool take = false;
        switch (g) {
            case 0:
            case 5:
                take = true;
                break;
            case 1:
                take = s == 0;
                break;
            case 2:
                take = s == 1;
                break;
            case 3:
                // The die comes first in the test, so a random number is used up whatever the
                // number of cards. The group below rolls its own.
                take = chance(2) && Bericht_Lage[14] > 2;
                break;
            case 4:
                take = chance(2) && Bericht_Lage[14] == 0;
                break;
            case 10:
                take = named(get16(r + SB::Beste + 2 * s)) && won;
                break;
            case 11:
                take = named(get16(r + SB::Schwaechste + 2 * s)) && lost;
                break;
            case 18:
                take = Bericht_Lage[15] != 0;
                break;
            case 12:
                // Many chances wasted without a clear win: 7 chances and 2 goals at 2:1 fit, at
                // 2:0 they do not.
                take = own_chances - own_goals > 4 && M < 2;
                break;
            case 16:
                take = Bericht_Lage[17] != 0;
                break;
            case 17:
                take = Bericht_Lage[12] != 0;
                break;
            case 13:
                take = own_chances < 2 && won;
                break;
            case 19:
                take = lost;
                break;
            case 7:
                take = won;
                break;
            case 6:
                take = headlines >> 7 & 1;
                break;
            case 14:
                take = int8_t(r[SB::Tiefst + s]) < -1 && !lost;
                break;
            case 15:
                take = int8_t(r[SB::Hoechst - s]) > 1 && !won && M > -2;
                break;
            case 8:
                take = headlines >> 18 & 1;
                break;
            case 9:
                take = headlines >> 19 & 1;
                break;
            default:
                break;
        }
        if (take) sentences[n++] = Random_Range(kSatz[g].first, kSatz[g].last);
    }
    return n;
}

// Groups 0, 2, 3, 5 and 6 cover each possible margin between them, and the first fitting group is
// taken whatever the die shows, so the starting value does not survive the loop.
int32_t Bericht_Schlagzeile_Waehlen(const uint8_t* r) {
    const uint32_t groups = Bericht_Schlagzeilen_Gruppen(r);
    int32_t current = kZeile[6].first;
    bool taken = false;
    for (int g = 0; g < 24; ++g)
        if (groups >> g & 1) Zufalls_Kandidat(kZeile_N[g], &current, &taken, kZeile[g].first, kZeile[g].last);
    return current;
}

// The caller must have put clubs, attendance and the sold-out mark into the record and the kind of
// state into Bericht_Lage[19].
void Spielbericht(int32_t state, int32_t p) {
    if (state < 0 || state >= Spiel_Status_Max || p < 0 || p >= 32) return;
    uint8_t* r = Spiel_Arbeit[state].Bericht[p];
    const uint16_t home = get16(r + SB::Vereine), away = get16(r + SB::Vereine + 2);
    // Set before anything else, because facts() asks side() and the templates read the record
    // through it.
    Bericht_Satz = r;
    // 1. The side, and the page of a league state.
    r[SB::Seite] = Ist_Manager_Verein(away) ? 1 : 0;
    // The second club goes first: if both clubs have human managers, the report is written for the
    // away side.
    const int32_t s = r[SB::Seite];
    const uint16_t own_club = s ? away : home;
    uint8_t reported = Kein_Manager;
    Ist_Manager_Verein(own_club, &reported);
    // The report, its snapshot and its bookings are the reported manager's.
    const uint8_t saved_manager = Aktueller_Manager;
    if (reported < 5) Aktueller_Manager = reported;
    // Entry 19 is zero for a state of kind 0. Other matches get no page, but their facts,
    // assessments and news file are still made.
    const bool league = Bericht_Lage[19] == 0;
    RastPort* page = league ? report_page() : nullptr;
    // 2.
    facts(state, r, page);
    // 3. The assessments of the human managers, each from his own side.
    const int32_t res = result(r);
    // With the turn for the away side below, entry 13 becomes the winner's chances minus the
    // loser's, or in a draw the reported club's minus its opponent's. A 1:0 with chances of 3:7
    // gives -4, whichever club is reported.
    if (res == 2) Bericht_Lage[13] = -Bericht_Lage[13];
    // The chances count from the first club's view; an away club's report reads them from its own.
    if (s == 1) Bericht_Lage[13] = -Bericht_Lage[13];
    uint8_t m = Kein_Manager;
    if (Ist_Manager_Verein(home, &m) && m < 5) {
        r[SB::Seite] = 0;
        Spiel_Bewertung(m, away, r, 2);
        r[SB::Seite] = uint8_t(s);
    }
    if (Ist_Manager_Verein(away, &m) && m < 5) {
        // The away manager is assessed on a record turned to his view: a 1:2 changes from margin
        // -1 and result 2 to 1 and 1. The old bytes must come back afterwards, as the steps below
        // turn the values themselves.
        const uint8_t kept[3] = {r[SB::Seite], r[SB::Differenz], r[SB::Ergebnis]};
        r[SB::Seite] = 1;
        r[SB::Differenz] = uint8_t(-int8_t(r[SB::Differenz]));
        if (r[SB::Ergebnis]) r[SB::Ergebnis] = uint8_t(3 - r[SB::Ergebnis]);
        Spiel_Bewertung(m, home, r, 2);
        r[SB::Seite] = kept[0], r[SB::Differenz] = kept[1], r[SB::Ergebnis] = kept[2];
    }
    // 4. The conditions of the texts.
    Bericht_Lage[13] = std::min(Bericht_Lage[13], 2);
    const int32_t rating = std::clamp(int32_t(r[SB::Wertung]), 3, 10);
    r[SB::Wertung] = uint8_t(rating);
    Bericht_Lage[2] = s + 1;
    // One to four by the rating, with one more for a win: rating 5 without a win gives 2, rating 7
    // with a win gives 3 + 1 = 4.
    Bericht_Lage[3] = std::min((rating - 3) / 2 + 1 + (res == 1), 4);
    Bericht_Lage[4] = res == 0 ? 1 : res == 1 ? 2 : 3;
    const int32_t S0 = strength(home), S1 = strength(away);
    const bool favourable = res == 1 || (res == 0 && S0 < S1) || (res == 0 && s == 1 && S0 + 10 < S1);
    Bericht_Lage[5] = Ist_Manager_Verein(own_club) && favourable ? 2 : 1;
    // 2 means that the match was decided against the run of chances, 1 that it was not. With equal
    // chances a coin decides, and a draw stays at 1.
    Bericht_Lage[6] = res != 0 && (Bericht_Lage[13] < 0 || (Bericht_Lage[13] == 0 && chance(2))) ? 2 : 1;
    // 5.-6.
    int32_t sentences[20];
    // Both choices read the conditions set above, among them entry 6, so they cannot move further
    // up.
    const int32_t count = Bericht_Saetze_Waehlen(r, sentences);
    const int32_t headline = Bericht_Schlagzeile_Waehlen(r);
    // 7. The text: the headline, the line mark, the sentences; kept as the report's news file.
    const int32_t size = Bericht_Satz_Max * (count + 2);
    char* text = static_cast<char*>(M_Alloc(size));
    // Leaves early, but still has to free the page and put the record pointer and the current
    // manager back.
    if (!text) {
        if (page) Free_RP(page);
        Bericht_Satz = nullptr;
        Aktueller_Manager = saved_manager;
        return;
    }
    TV_Schlagzeile(reported, headline);
    std::snprintf(text, size_t(size), "%s\x01", Kommentar_Skriptpuffer);
    bool first = true;
    for (int32_t i = 0; i < count; ++i) {
        char sentence[Bericht_Satz_Max];
        Bericht_Expandieren(reported, Bericht_Texte[sentences[i]], sentence);
        // The report's file is its own, outside the ring: it holds every sentence.
        const size_t have = std::strlen(text), more = std::strlen(sentence) + (first ? 0 : 1);
        // Stops before a sentence that would not fit, so the stored report ends with a whole one.
        if (have + more >= size_t(News_Bericht_Groesse)) break;
        add(text, size_t(size), "%s%s", first ? "" : " ", sentence);
        first = false;
    }
    // The length includes the closing zero. The file has to be written before print_report, which
    // reads its text from there.
    News_Datei_Schreiben(Bericht_News_Index, text, int32_t(std::strlen(text)) + 1, 0, 0);
    M_Free(text);
    RastPort* surface = page ? page : ScreenRP;
    if (page) print_report(page);
    HOST_LOG("match", Debug, "report of club %d shown", int(own_club));
    if (surface && ScreenRP && surface != ScreenRP) Blit(surface, 0, 0, 640, 480, ScreenRP, 0, 0);
    Wait_Key_Taken();
    Wait_Input();
    if (page) Free_RP(page);
    Bericht_Satz = nullptr;
    Aktueller_Manager = saved_manager;
}

void Spielberichte() {
    if (Manager_Verein(0) == Kein_Verein || Spielfunktionen[26]) return;
    for (int32_t s = 0; s < Spiel_Status_Anzahl; ++s) {
        for (int32_t p = 0; p < Spiel_Status[s][SS::Anzahl] && p < 32; ++p) {
            // A set bit p marks a pairing that is passed over here.
            if (Spiel_Gewertet[s] >> p & 1) continue;
            Bericht_Lage[19] = Spiel_Status[s][SS::Art] != 0;
            uint16_t home, away;
            if (!Paarung_Von(s, p, &home, &away) || home >= Anzahl_Teams || away >= Anzahl_Teams) continue;
            if (!(Team_Merkmale[home] >> 12 & 1) && !(Team_Merkmale[away] >> 12 & 1)) continue;
            if (!Ist_Manager_Verein(home) && !Ist_Manager_Verein(away)) continue;
            uint8_t* r = Spiel_Arbeit[s].Bericht[p];
            // Spielbericht takes the clubs from the record and not from the pairing, so they are
            // stored first.
            put16(r + SB::Vereine, home);
            put16(r + SB::Vereine + 2, away);
            const uint32_t attendance = Spiel_Arbeit[s].Zuschauer[p];
            put32(r + SB::Zuschauer, attendance);
            // The stadium figure counts thousands: 45 is sold out from 45000 spectators on. An
            // attendance of zero does not count as sold out, nor does a home club numbered 90 or
            // higher.
            r[SB::Ausverkauft] =
                home < 90 && attendance && uint32_t(Verein_Stadion[home][106]) * 1000 <= attendance ? 1 : 0;
            Spielbericht(s, p);
        }
    }
}
