// The transfer decision screen: four seats around a ball that rolls from the centre to the
// best offer; computer clubs raise while it rolls, human bidders raise by button or key, and in
// the seller's variant the selling manager picks an offer that the board may refuse.
#include "management/transfer_entscheidung.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/kader_wechsel.h"
#include "management/marktwoche.h"
#include "management/spielerwert.h"
#include "management/team_info.h"
#include "management/transfer_daten.h"
#include "menus/tabellen_rahmen.h"
#include "menus/zugschirm.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/display/saved_screens.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/kit/tmp_files.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Runs the auction as one loop whose clock is the ball's step counter: Transfer_Entscheidung
// advances an Auktion_Ball, Auktion_Ball_Schritt turns the step into a position, and
// Zeitbalken_Zeichnen shows the same step as a bar. Mensch_Erhoehen and Computer_Bieten change the
// amounts in the market entry itself, after which Bestes_Angebot rates the entry again and a
// changed leader sends the ball back. Offers and ball are redrawn by first copying their area from
// a clean picture of the screen. The bar's last length outlives an auction, so it has to be reset
// before the next one.
const int32_t Auktion_Ziel[5][2] = {{222, 166}, {384, 166}, {222, 274}, {384, 274}, {307, 227}};

namespace {

// Indexed by the table place clamped to 0-19: place 0 adds 23 and place 19 adds nothing to the
// mark that Computer_Bieten compares with the club's strength.
constexpr int32_t kPlaceValue[20] = {23, 22, 21, 19, 18, 17, 16, 14, 13, 12, 11, 10, 9, 7, 6, 5, 4, 3, 2, 0};
constexpr int32_t kSitzX[4] = {200, 376, 200, 376}, kSitzY[4] = {139, 139, 251, 251}, kSitzH[4] = {60, 60, 64, 64};
constexpr int32_t kTextX[4] = {50, 385, 50, 385}, kTextY[4] = {40, 40, 266, 266};
// A human bidder's portrait, on the outer side of his seat, clear of his text block and button.
constexpr int32_t kBildX[4] = {154, 458, 154, 458}, kBildY[4] = {185, 185, 236, 236};

// Stops at the first free seat (-1 or 4095), so bids have to be packed from seat 0: one behind a
// gap would get no seat, text or button on the screen.
int32_t bieter_anzahl(const uint8_t* e) {
    int32_t n = 0;
    while (n < 4) {
        const int16_t c = Markt_Bieter(e, n);
        if (c == -1 || c == 4095) break;
        ++n;
    }
    return n;
}

// The sign is tested before the cast because a free seat's -1 would otherwise become club 65535.
// The result is a manager index 0-3, or -1 for a computer club or a free seat.
int32_t mensch(int16_t club) {
    uint8_t m = Kein_Manager;
    return club >= 0 && Ist_Manager_Verein(uint16_t(club), &m) && m <= 3 ? m : -1;
}

// Recovers the entry's place from its distance to the first market entry, so the pointer must come
// from that same array. The clamp keeps the slot inside the market window.
int32_t slot_von(const uint8_t* e) {
    const uint8_t* base = Marktplatz(0);
    const int32_t k = base ? int32_t((e - base) / Pool_Eintrag_Groesse) : 0;
    return Marktfenster_Erster_Slot + std::clamp(k, 0, Marktfenster_Plaetze - 1);
}

void put32(uint8_t* p, uint32_t v) { Feld_I32_Setzen(p, int32_t(v)); }

// The ball's frame step towards a seat: up for the upper seats, down for the lower.
int32_t frame_schritt(int32_t target) { return target < 2 ? -1 : target < 4 ? 1 : 0; }

}  // namespace

// Interpolates linearly from the centre to the target in whole pixels. For target 0 at step 1000,
// x is 307 - 85 * 1000 / 2000 = 265 and y is 227 - 61 * 1000 / 2000 = 197.
bool Auktion_Ball_Schritt(Auktion_Ball& b) {
    const int32_t t = std::clamp(b.ziel, 0, 4);
    const int32_t x = Auktion_Ziel[4][0] - (Auktion_Ziel[4][0] - Auktion_Ziel[t][0]) * b.schritt / Auktion_Schritte;
    const int32_t y = Auktion_Ziel[4][1] - (Auktion_Ziel[4][1] - Auktion_Ziel[t][1]) * b.schritt / Auktion_Schritte;
    // Many steps fall on the same pixel, as 2000 steps cover at most 85 pixels on an axis; these
    // neither turn the frame nor cause a redraw. Step 1 is exempt, so the start of a trip is drawn
    // although the ball has not yet left the centre.
    if (x == b.x && y == b.y && b.schritt != 1) return false;
    b.x = x, b.y = y;
    // The second modulo is needed because % keeps the sign: frame 0 with step -1 gives -1, then
    // 63. Multiplying by the direction makes the ball spin the other way on its way back.
    b.frame = ((b.frame + frame_schritt(t) * b.richtung) % 64 + 64) % 64;
    return true;
}

// Integer division drops the remainder, so 50000 becomes 52500 while an amount below 20 stays as
// it is. Repeated raises compound, since each starts from the amount already stored.
void Angebot_Erhoehen(uint8_t* e, int32_t i) {
    if (!e || i < 0 || i > 3) return;
    const uint32_t wage = Markt_Gehalt(e, i), fee = Markt_Abloese(e, i);
    put32(e + TE::Gehalt + 4 * i, wage + wage / 20);
    put32(e + TE::Abloese + 4 * i, fee + fee / 20);
}

int32_t Bestes_Angebot(uint8_t* e) {
    if (!e) return 4;
    // The rating runs under manager 0 whoever is at the turn; the real number is put back before
    // either of the later returns.
    const uint8_t saved = Aktueller_Manager;
    Aktueller_Manager = 0;
    uint16_t ids[4];
    uint32_t scores[4];
    int32_t n = 0;
    for (int32_t i = 0; i < 4; ++i) {
        const int16_t club = Markt_Bieter(e, i);
        if (club == -1 || club == 4095) continue;
        uint32_t f = 0, s = 0;
        Gebot_Bewerten(slot_von(e), e, i, &f, &s);
        int32_t score = 0;
        // An offer with a zero in either part scores 0 but still stays in the list, so a bidder is
        // not dropped for it. The random share on the fee part means equal offers can score
        // differently from one call to the next.
        if (f && s) {
            // The table place is worth up to ten points: place 0 adds 10, place 9 adds 5 and place
            // 19 adds 0 after the integer division.
            int32_t S = int32_t(s) + (20 - Get_Tabellenplatz(uint16_t(club))) / 2 + Verein_Anziehung(uint16_t(club));
            int32_t F = int32_t(f) + Random_Lcg(0, 10);
            if (F > 5) F -= 5;
            if (S > 5) S -= 5;
            score = F + S;
        }
        // Stores the seat and not the club, because callers use the result as an index into the
        // entry. Free seats were skipped, so n may be smaller than i.
        ids[n] = uint16_t(i), scores[n] = uint32_t(score), ++n;
    }
    Aktueller_Manager = saved;
    if (n == 0) return 4;
    // Highest first; among equal scores the earlier bidder.
    std::stable_sort(ids, ids + n, [&](uint16_t a, uint16_t b) {
        uint32_t sa = 0, sb = 0;
        for (int32_t k = 0; k < n; ++k) {
            if (ids[k] == a) sa = scores[k];
            if (ids[k] == b) sb = scores[k];
        }
        return sa > sb;
    });
    return ids[0];
}

// The league level alone: the steps by the table places the club can still reach are not given
// exactly enough to build.
int32_t Verein_Anziehung(uint16_t club) {
    // Ten points are lost per league level, so level 2 gives 30 and level 5 or deeper gives 0. A
    // club number outside the league clubs counts as level 0 and gets 50.
    return std::max(50 - 10 * int32_t(club < Anzahl_Ligavereine ? Get_Liga_Ebene(club) : 0), 0);
}

// Called once per ball step. A club that passes the draw turns its need for the player into a
// score, the score into a percentage, and the percentage of the player's value into two ceilings;
// it raises when both its fee and its wage lie below them. Several clubs can raise in one call,
// but the result names the last.
int32_t Computer_Bieten(uint8_t* e, uint16_t player, int32_t leader) {
    if (!e || player >= Anzahl_Spieler) return 0;
    int32_t raised = 0;
    const uint32_t skills = Spieler_Skills[player];
    const int32_t level = int32_t((skills >> 14 & 0x7F) + (skills >> 7 & 0x7F)) / 2;
    const int32_t position = int32_t(Spieler_Status[player] & 3);
    for (int32_t i = 0; i < 4; ++i) {
        const int16_t c = Markt_Bieter(e, i);
        if (c == -1 || c == 4095 || i == leader) continue;
        // A seat goes on when the draw is exactly 0, which keeps raises rare although this runs up
        // to 2000 times on one trip of the ball. The draw also comes before the costly squad
        // checks.
        if (Random_Range(0, 640) != 0) continue;
        const uint16_t club = uint16_t(c);
        if (mensch(c) >= 0 || club >= Anzahl_Teams) continue;
        const uint8_t nation = Get_Spieler_Nation(player);
        int64_t score = (Verein_Nation(club) == nation || nation > 4) ? 70 : 0;
        int32_t sum = 0, there[4] = {};
        for (int32_t p = 0; p < 4; ++p) {
            uint16_t s = 0;
            uint8_t count = 0;
            // Asks for one position at a time: the shift binds before the OR, giving the masks
            // 0x13, 0x23, 0x43 and 0x83. The strengths are averaged below, and the counts are kept
            // for the need at the player's position.
            Mannschaftsstaerke(club, uint16_t(0x3 | 0x10 << p), &s, &count);
            sum += s, there[p] = count;
        }
        const int32_t strength = sum / 4;
        int32_t b0 = 0;
        const uint8_t league = Get_Liga(club);
        // After matchday 10 a club below its mark gets a bonus if the player would lift it. With
        // Liga_Ansehen 50 at place 0 the mark is 73; a strength of 65 and a player of level 70
        // give b0 = 8, which widens the accepted distance and later the fee.
        if (league < Anzahl_Ligen && Liga_Spieltag[league] > 10) {
            const int32_t place = std::clamp(Get_Tabellenplatz(club), 0, 19);
            const int32_t mark = Liga_Ansehen[league] + kPlaceValue[place];
            if (strength < mark && level > strength) b0 = mark - strength;
        }
        // The distance is absolute, so a player far too good counts against the bid just like one
        // far too weak. With b0 = 0, a distance of 2 below the drawn limit adds 16 * 12 + 100 =
        // 292; a distance of 20 costs 160.
        const int32_t d = std::abs(level - strength);
        const int32_t r = Random_Range(b0 + 3, b0 + 13);
        if (d >= r) score -= 8 * d;
        else score += 16 * (b0 + 14 - d) + 100;
        // Each player beyond the wanted number costs 256 points, while a gap earns 64 per player,
        // counting this one as well. For position 0 with 2 wanted and none there, need becomes 2 +
        // 1 + 8 = 11 and adds 704.
        int32_t need = int32_t(Positionsbedarf(club)[position]) - there[position];
        if (need < 0) {
            score += 256 * need;
        } else {
            need += 1;
            if (position == 0 && there[0] < 2) need += 4 * (2 - there[0]);
            score += 64 * need;
            if (score >= 2) {
                if (Random_Range(90, 98) < strength && Random_Range(0, 20) > d) score += Random_Range(10, 40);
                score += 16 * (Team_Taktik[club] >> 14 & 3);
            }
        }
        const int32_t limit = Verein_Nation(club) == 0 ? 17 : 14;
        int32_t squad = Kader_Anzahl(club, 3);
        if (squad < limit) {
            // Half of the club's bids on the whole market, this one included, count as players
            // already won, so a club does not fill the same gap many times over. With 12 players,
            // 4 bids and a limit of 17, room is 3 and adds 384 if d is below 25.
            int32_t bids = 0;
            for (int32_t k = 0; k < Marktfenster_Plaetze; ++k)
                if (const uint8_t* other = Marktplatz(k))
                    for (int32_t j = 0; j < 4; ++j) bids += Markt_Bieter(other, j) == c;
            squad += bids / 2;
            const int32_t room = limit - squad;
            if (room >= 1 && room * 5 + 10 > d) score += 128 * room;
        }
        const int32_t klasse = Team_Taktik[club] >> 14 & 3;
        // The score is cut to 0-4 and the two top bits of Team_Taktik add 0-3, so L lies in 0-7. A
        // score of 362 with class 0 gives L = 4 and a percentage drawn between 90 and 115.
        const int32_t L = std::clamp(int32_t(score / 80), 0, 4) + klasse;
        int32_t P = Random_Range(90, 5 * L + 95) + Random_Range(0, 2);
        if (score / 80 > 4) P += Random_Range(2, 8);
        else if (klasse > 2) P += Random_Range(1, 6);
        // The bonus b0 stretches the fee percentage alone: P = 110 with b0 = 10 gives Q = 121,
        // while the wage ceiling below stays at P.
        const int64_t Q = int64_t(P) * (b0 + 100) / 100;
        uint32_t value = 0, wage = 0;
        // Bit 7 is the offer's mark and the low seven bits are months, rounded to the nearest year
        // for the valuation: 17 months count as 1 year, 18 as 2.
        const uint8_t months = e[TE::Laufzeit + i];
        Spielerwert_Berechnen(0xC000 | player, months >> 7 & 1, 100, &value, &wage, ((months & 0x7F) + 6) / 12, 0);
        // Unsigned and in 64 bits: a large value times the percentage would wrap 32 bits.
        const uint64_t fee_cap = uint64_t(value) * uint64_t(Q) / 1000000 * 10000;
        // Dividing before the last multiplication rounds the ceilings down, the fee to 10000 and
        // the wage to 100. A value of 1234567 at 110 percent gives 1350000, and a wage of 12345
        // gives 13500.
        const uint64_t wage_cap = uint64_t(wage) * uint64_t(P) / 10000 * 100;
        // The ceilings are compared with the offer as it stands, not with the raised one, so a
        // last raise can end slightly above them.
        if (fee_cap > Markt_Abloese(e, i) && wage_cap > Markt_Gehalt(e, i)) {
            Angebot_Erhoehen(e, i);
            raised = i + 1;
        }
    }
    return raised;
}

// With a value of 1000000, an unmarked fee of 600000 counts as 900000 and is refused, while 700000
// counts as 1050000 and passes. A marked offer passes from 222223 on. The offered wage and the
// contract length play no part.
bool Angebot_Zu_Gering(const uint8_t* e, int32_t i, uint16_t player) {
    uint32_t value = 0, wage = 0;
    Spielerwert_Berechnen(0xC000 | player, 1, 100, &value, &wage, 1, 0);
    const uint64_t fee = uint64_t(Markt_Abloese(e, i)) * 150 / 100 * ((e[TE::Laufzeit + i] & 0x80) ? 3 : 1);
    return fee < value;
}

// A computer club's seat yields no manager, so pressing its button changes nothing. The account is
// compared with the fee before the increase, and the sum is taken in 64 bits so that balance and
// credit line cannot overflow.
bool Mensch_Erhoehen(uint8_t* e, int32_t i) {
    const int32_t m = mensch(Markt_Bieter(e, i));
    if (m < 0) return false;
    const int64_t cover = int64_t(Manager_I32(m, MD::Kontostand)) + Manager_I32(m, MD::Kreditrahmen);
    if (cover < int64_t(Markt_Abloese(e, i))) {
        const uint8_t saved = Aktueller_Manager;
        // The message is shown under the bidder's own number, since the bidder need not be the
        // current manager.
        Aktueller_Manager = uint8_t(m);
        Meldung("Konto nicht gedeckt!");
        Aktueller_Manager = saved;
        return false;
    }
    Angebot_Erhoehen(e, i);
    return true;
}

// Works on a scratch copy of the seat, which goes back into the picture only if the shape could be
// drawn. On failure the picture stays as it was, and the scratch copy is freed either way.
void Bieter_Platz_Zeichnen(int32_t bidder, RastPort* picture, int32_t dx, int32_t dy) {
    if (bidder < 0 || bidder > 3 || !picture) return;
    const int32_t x = kSitzX[bidder] + dx, y = kSitzY[bidder] + dy, h = kSitzH[bidder];
    RastPort* seat = Open_Lock_RP(64, h, Screen_Depth);
    if (!seat) return;
    Blit(picture, x, y, 64, h, seat, 0, 0);
    if (Draw_Alpha(23 + bidder, seat, seat)) Blit(seat, 0, 0, 64, h, picture, x, y);
    Free_RP(seat);
}

namespace {

int32_t balken_laenge = -1;  // the time bar's length on the screen; -1 before the first

}  // namespace

void Zeitbalken_Zeichnen(int32_t step) {
    constexpr int32_t X = 167, Y = 430, W = 309, H = 10;
    // Step 1000 gives 1000 * 309 / 2000 = 154 pixels. The length changes about every sixth or
    // seventh step, and the steps between return without drawing.
    const int32_t length = std::clamp(step, 0, Auktion_Schritte) * W / Auktion_Schritte;
    if (length == balken_laenge || !ScreenRP) return;
    // The bar also shrinks while the ball rolls back: its old length goes under the background
    // saved on the top level, when that level holds the bar's place.
    if (Saved_Area_Depth >= 1 && Saved_Area_Depth <= 4) {
        const Saved_Area& area = Saved_Area_Stack[Saved_Area_Depth];
        // The saved level may belong to another area of the screen, so the bar must lie wholly
        // inside it; its place is then converted to coordinates within the saved picture.
        if (area.picture && area.picture->bitmap && area.x <= X && area.y <= Y &&
            area.picture->bitmap->width >= X - area.x + W && area.picture->bitmap->height >= Y - area.y + H)
            Blit(area.picture, X - area.x, Y - area.y, W, H, ScreenRP, X, Y);
    }
    Bar(ScreenRP, X, Y, length, H, 0xD000);
    balken_laenge = length;
}

namespace {

// Listed in seat order, so the index of a pressed button is the bidder's index. Drawing and
// selection both receive n, which leaves the buttons of empty seats out.
Button plus_knoepfe[4] = {{"+ 5 Prozent", 125, 165, 1, 0, 0},
                          {"+ 5 Prozent", 446, 165, 1, 0, 0},
                          {"+ 5 Prozent", 125, 295, 1, 0, 0},
                          {"+ 5 Prozent", 446, 295, 1, 0, 0}};

struct Schirm {
    RastPort* sauber = nullptr;
    RastPort* ball = nullptr;
    RastPort* leiste = nullptr;
    // Tells whether the clean picture was opened here and must be freed; otherwise it is the
    // shared Background2RP, which has to survive the auction.
    bool eigenes_sauber = false;
    bool ok() const { return sauber && ball && leiste; }
};

void angebote_zeigen(const Schirm& s, const uint8_t* e, int32_t n, int32_t highlighted) {
    if (!ScreenRP) return;
    Set_Font(ScreenRP, Helv09, 16, 1);
    for (int32_t i = 0; i < n; ++i) {
        // The highlight takes precedence over the colour for the mark in bit 7, so a marked offer
        // loses its own colour while it is highlighted.
        const int32_t colour = i == highlighted ? 0xD000 : (e[TE::Laufzeit + i] & 0x80) ? 0x7B0F : 0x0821;
        const int32_t x = 100 + kTextX[i], y = 60 + kTextY[i];
        Blit(s.sauber, x - 50, y, 100, 60, ScreenRP, x - 50, y);
        char line[64], unit[32] = "", money[48] = "";
        // Started years count in full: 12 months print as 1 year and 13 as 2, unlike the rounding
        // to the nearest year in Computer_Bieten.
        const int32_t years = ((e[TE::Laufzeit + i] & 0x7F) - 1) / 12 + 1;
        Zahl_Mit_Einheit(unit, years, Text(957), years == 1 ? "" : "e");
        std::snprintf(line, sizeof line, "Gehalt auf %s", unit);
        Print_Centered_At(ScreenRP, line, x, y, colour);
        Print_Centered_At(ScreenRP, Format_Money(money, int32_t(Markt_Gehalt(e, i)), 0x180, ""), x, y + 14, colour);
        Print_Centered_At(ScreenRP, "Abl\x94sesumme", x, y + 28, colour);
        Print_Centered_At(ScreenRP, Format_Money(money, int32_t(Markt_Abloese(e, i)), 0x180, ""), x, y + 42, colour);
    }
}

void ball_zeigen(const Schirm& s, const Auktion_Ball& b) {
    if (!ScreenRP) return;
    // Restores the whole field between the seats, which contains every ball position, so the
    // previous position need not be remembered.
    Blit(s.sauber, 204, 126, 232, 280, ScreenRP, 204, 126);
    // The sheet holds 32 frames per row and two rows per diagonal; seats 1 and 2 lie on the same
    // diagonal and use the lower pair. Frame 35 towards seat 1 is read at x = 60, y = 60.
    const int32_t row = (b.ziel == 1 || b.ziel == 2) ? 40 : 0;
    Blit_Transp(s.ball, 20 * (b.frame % 32), row + 20 * (b.frame / 32), 20, 20, ScreenRP, b.x, b.y, 0);
}

// The panel under the seats: bars, the bidders' stripes and crests, the human bidders' keys,
// the table's centre and the player's block.
void panel_zeichnen(RastPort* rp, const uint8_t* e, int32_t n, uint16_t player) {
    constexpr int32_t X = 100, Y = 60;
    Bar(rp, X, Y, 440, 340, 0);
    Bar(rp, X + 2, Y + 16, 436, 14, int32_t(Colour_Table[27]));
    Bar(rp, X + 2, Y + 325, 436, 14, int32_t(Colour_Table[27]));
    if (RastPort* centre = Open_Lock_RP(200, 144, Screen_Depth)) {
        Blit(rp, 220, 163, 200, 144, centre, 0, 0);
        Draw_Alpha(27, centre, centre);
        Blit(centre, 0, 0, 200, 144, rp, 220, 163);
        Free_RP(centre);
    }
    // The seats are laid once into the clean screen, which every redraw of the ball copies.
    for (int32_t i = 0; i < n; ++i) Bieter_Platz_Zeichnen(i, rp, 0, 0);
    static const int32_t kWappen[4][2] = {{154, 38}, {230, 38}, {154, 264}, {230, 264}};
    Set_Font(rp, Helv09, 16, 1);
    for (int32_t i = 0; i < n; ++i) {
        // The stripes are 14 pixels apart, like the four text lines of angebote_zeigen, and belong
        // to the clean picture, so reprinting an offer brings them back underneath.
        for (int32_t k = 0; k < 4; ++k)
            Bar(rp, X + kTextX[i] - 50, Y + kTextY[i] + 14 * k - 1, 100, 12, int32_t(Colour_Table[k % 2 ? 26 : 25]));
        const int16_t club = Markt_Bieter(e, i);
        Draw_Wappen(club, rp, X + kWappen[i][0], Y + kWappen[i][1]);
        if (const int32_t m = mensch(club); m >= 0) {
            Draw_Manager_Bild(Manager_Daten[m][Manager_Bild_Offset], rp, kBildX[i], kBildY[i], 42, 57);
            char key[4];
            // Shows the key that raises this bid: seat 0 answers to key 1. It is printed twice,
            // shifted by one pixel, to give the digit a shadow.
            std::snprintf(key, sizeof key, "%d", int(i + 1));
            Print_Text(rp, key, kSitzX[i] + 67, kSitzY[i] + 3, 0x0821);
            Print_Text(rp, key, kSitzX[i] + 66, kSitzY[i] + 2, 0xFFE0);
        }
    }
    // The player above the table, in screen coordinates, clear of the bidders' crests below.
    Draw_SpieKo(player, rp, 223, 50, 41, 46);
    Print_Text(rp, Spieler_Name_Text(player), 273, 53, 0xFFFF);
    const uint16_t seller = Markt_Verkaeufer(e);
    Print_Text(rp, seller < Anzahl_Teams ? Team_Name_Text(seller) : "vereinslos", 273, 69, 0xFFFF);
    if (seller < Anzahl_Teams) Draw_Wappen_Klein(seller, rp, 410, 71);
    Draw_Flagge_Klein(rp, Get_Spieler_Nation(player), 415, 51);
    const uint32_t skills = Spieler_Skills[player], status = Spieler_Status[player];
    char line[160];
    // Unpacks the packed words for display: the age field is stored less 16, so 9 prints as 25,
    // and the third skill is capped at 65 on the screen.
    std::snprintf(line, sizeof line, "@TL0272%s@TR0323%d J.@TL0330%2d%% %2d%% %2d%%} %d", Text(629 + int32_t(status & 3)),
                  int(status >> 21 & 31) + 16, int(skills >> 14 & 0x7F), int(skills >> 7 & 0x7F),
                  std::min(int(skills & 0x7F), 65), int(Spieler_Staerke(skills, 1)));
    Print_Layout(rp, line, 0, 85, 0xFFFF, nullptr);
}

}  // namespace

// Returns the winning seat 0-3, or 255 for none. With seller set, the passed leader is discarded
// and 4, the centre, stands for no choice yet. If a picture cannot be loaded, the auction is
// skipped and the starting leader is returned.
int32_t Transfer_Entscheidung(uint8_t* e, uint16_t player, int32_t leader, int32_t seller, int32_t save) {
    if (seller) leader = 4;
    const int32_t n = e ? bieter_anzahl(e) : 0;
    Schirm s;
    if (!e || n == 0 || !ScreenRP || !BackgroundRP) return leader >= 0 && leader < 4 ? leader : 255;
    static const int32_t kTmpGroesse = 640 * 480 * 2;
    if (save) {
        Save_Screen("scall.tmp");
        // Both background pictures are used as working space below, so their 614400 bytes go to
        // disk along with the screen. Without save, the caller finds them overwritten.
        if (Background2RP && Background2RP->bitmap) Save_Tmp("rasen.tmp", Background2RP->bitmap->plane, kTmpGroesse);
        if (BackgroundRP->bitmap) Save_Tmp("rasen2.tmp", BackgroundRP->bitmap->plane, kTmpGroesse);
    }
    Keypad_Digits = 1;
    Load_Gfx_Into(BackgroundRP, 884);
    s.sauber = Background2RP;
    if (!s.sauber) s.sauber = Open_Lock_RP(640, 480, Screen_Depth), s.eigenes_sauber = true;
    s.ball = Load_Gfx(163);
    s.leiste = Load_Gfx(162);
    if (s.ball) Make_Transparent(s.ball);
    int32_t highlighted = -1;
    if (s.ok()) {
        Blit(BackgroundRP, 0, 0, 640, 480, s.sauber, 0, 0);
        const int32_t depth = Saved_Area_Depth;
        Bild_Stapel_Push_Versetzt(167, 430, 309, 10, s.sauber, 0, 0);
        const bool balken_gesichert = Saved_Area_Depth == depth + 1;  // a full stack saves nothing
        // The value from an earlier auction would otherwise suppress the first drawing if the
        // lengths happened to match.
        balken_laenge = -1;
        Blit(s.leiste, 0, 0, 375, 70, s.sauber, 140, 400);
        // The menu frame's buttons stand, but nothing is chosen from them here.
        Button rahmen[9];
        // A copy is changed, so the main menu's own buttons keep their state.
        std::memcpy(rahmen, Hauptmenue_Buttons, sizeof rahmen);
        for (Button& b : rahmen) b.enabled = 0, b.selected = 0;
        Draw_Buttons(s.sauber, rahmen, 9);
        Tabellen_Titel_Sichern();
        char date[64] = "";
        Date_Text(Spieltag_Zaehler, date, 1);
        Tabelle_Titel_Setzen("Transferentscheidung", date);
        panel_zeichnen(s.sauber, e, n, player);
        Blit(s.sauber, 0, 0, 640, 480, ScreenRP, 0, 0);
        Draw_Pulldown(ScreenRP, plus_knoepfe, n);
        Auktion_Ball ball;
        ball.ziel = leader;
        angebote_zeigen(s, e, n, highlighted);
        ball_zeigen(s, ball);
        HOST_LOG("transfer", Debug, "auction of player %d shown with %d bids, bid %d leading", int(player), int(n),
                 int(leader));
        bool neu = false;
        for (;;) {
            Zeitbalken_Zeichnen(ball.schritt);
            // Ends when an outward trip is complete. With 5 ms per step that takes at least ten
            // seconds, and each roll back adds more. A ball without a target counts as well, so a
            // seller who picks nothing also runs out of time.
            if (ball.schritt >= Auktion_Schritte && ball.richtung > 0) break;
            const int32_t buttons = Get_Buttons();
            if (seller && buttons == 1) {
                for (int32_t i = 0; i < n; ++i) {
                    // The 60-pixel square leaves 20 pixels around the 20-pixel ball at its target.
                    // The first seat hit ends the search, so one click leads to at most one
                    // refusal.
                    if (!Mouse_In_Rect(Auktion_Ziel[i][0] - 20, Auktion_Ziel[i][1] - 20, 60, 60)) continue;
                    if (Angebot_Zu_Gering(e, i, player)) {
                        Meldung("Diesem geringen Angebot stimmt der Vorstand leider nicht zu.");
                    } else {
                        leader = i;
                        neu = true;
                    }
                    break;
                }
            }
            // Button 2 closes the auction without a deal, but only until an offer has been picked.
            if (seller && buttons == 2 && leader == 4) {
                Wait_Release();
                break;
            }
            // Ball.
            ball.schritt += ball.richtung;
            // While rolling back the ball keeps its old target and so retraces its line; the new
            // leader is taken up only at the centre, which also covers further changes made on the
            // way.
            if (ball.schritt <= 0) ball.schritt = 0, ball.richtung = 1, ball.ziel = leader, ball.frame = 0;
            if (ball.schritt >= Auktion_Schritte && ball.richtung > 0) highlighted = ball.ziel;
            Sleep_Ms(5);
            if (ball.ziel < 4 ? Auktion_Ball_Schritt(ball) : false) ball_zeigen(s, ball);
            // Human raises by button or key 1-4.
            int32_t pick = Pulldown_Select(nullptr, plus_knoepfe, n, 0, 0);
            // Codes 49-52 are the digits 1-4. The key is cleared afterwards so that one press does
            // not raise again on the next pass.
            if (pick < 0 && Input.key >= 49 && Input.key <= 52) pick = Input.key - 49;
            Input.key = 0;
            if (pick >= 0 && pick < n && Mensch_Erhoehen(e, pick)) {
                highlighted = pick, neu = true;
                HOST_LOG("transfer", Debug, "bid %d raised to %u DM", int(pick), unsigned(Markt_Abloese(e, pick)));
            }
            // Computer clubs raise in the seller's variant too; the seller still picks.
            if (ball.schritt < Auktion_Schritte) {
                const int32_t r = Computer_Bieten(e, player, leader);
                if (r) highlighted = r - 1, neu = true;
            }
            if (neu) {
                if (!seller) leader = Bestes_Angebot(e);
                // Another leader: the ball rolls back to the centre first.
                if (leader != ball.ziel) ball.richtung = -1;
                angebote_zeigen(s, e, n, highlighted);
                neu = false;
            }
        }
        angebote_zeigen(s, e, n, leader);
        HOST_LOG("transfer", Debug, "auction ended with bid %d leading", int(leader));
        Tabellen_Titel_Zurueck();
        // Popping without a successful push would remove a level that belongs to someone else.
        if (balken_gesichert) Pop_Image_Set();
    }
    if (s.ball) Free_RP(s.ball);
    if (s.leiste) Free_RP(s.leiste);
    if (s.eigenes_sauber && s.sauber) Free_RP(s.sauber);
    Keypad_Digits = 0;
    // The result stays on the screen until a button is pressed.
    Wait_Release();
    while (s.ok() && Get_Buttons() == 0 && Fast_Forward_Count == 0) Poll_Input();
    Wait_Release();
    // Undoes the saving above; the backgrounds are read back before the screen is restored.
    if (save) {
        if (Background2RP && Background2RP->bitmap) Load_Tmp("rasen.tmp", Background2RP->bitmap->plane, kTmpGroesse);
        if (BackgroundRP->bitmap) Load_Tmp("rasen2.tmp", BackgroundRP->bitmap->plane, kTmpGroesse);
        Restore_Screen("scall.tmp");
    }
    return leader >= 0 && leader < 4 ? leader : 255;
}
