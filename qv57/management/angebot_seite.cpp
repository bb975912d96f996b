// The offers screen: the bids for one market player beside the manager's own, with the value
// rows, the contract estimate and the seven buttons, and its input loop.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "management/angebot.h"
#include "management/marktwoche.h"
#include "management/spielerkarte.h"
#include "management/spielerwert.h"
#include "management/team_info.h"
#include "management/transfer.h"
#include "management/transfer_daten.h"
#include "management/vereinsinfo.h"
#include "management/vertraege.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/calculator.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

// Dark text on a light panel; a loan bid in grey.
constexpr int32_t kText = 2081, kGebot = 2081, kLeihe = 31503, kPanel = 0xC618, kKante = 0x4208;
// Screen position of the 440 x 340 window. The window is drawn in its own coordinates from 0, 0,
// so mouse tests have to add these two values, while the buttons below already carry screen
// coordinates.
constexpr int32_t kFensterX = 100, kFensterY = 60;

Button knoepfe[7] = {{"Abbruch", 182, 415, 1, 0, 0},  {"Spielerinfo", 260, 415, 1, 0, 0},
                     {"Teaminfo", 260, 439, 1, 0, 0}, {"Pr\x84mien", 338, 415, 1, 0, 0},
                     {"Angebot", 416, 415, 1, 0, 0},  {"Angebot", 460, 277, 1, 0, 0},
                     {"Angebot", 460, 351, 1, 0, 0}};
// These are indexes into knoepfe, and the input loop compares them with the result of
// Pulldown_Select, so both lists must keep the same order.
enum { kAbbruch, kSpielerinfo, kTeaminfo, kPraemien, kAbgeben, kGehalt, kAbloese };

RastPort* bild = nullptr;   // the screen as the window shows it
RastPort* unter = nullptr;  // what lay under the window

// The text is written into the caller's buffer, so a line that shows two amounts needs two
// buffers.
const char* money(char* buffer, uint32_t amount) {
    return Format_Money(buffer, int32_t(amount), 0x180, "");
}

// The result lies in one static buffer that the next call overwrites; format it into a line before
// asking again.
const char* year_unit(int32_t years) {
    static char unit[32];
    std::snprintf(unit, sizeof unit, "%s%s", Text(957), years == 1 ? "" : "e");
    return unit;
}

void layout(RastPort* rp, const char* text, int32_t y, int32_t colour) {
    Print_Layout(rp, text, 0, y, colour, nullptr);
}

// Paints everything off screen in three layers: the saved background goes into bild, the window is
// built in w and copied onto it, then the buttons follow, and only the finished picture reaches
// the screen. It needs both bild and unter and does nothing without them. q is the manager's bid
// slot, or -1 when he has none.
void draw(int32_t k, int32_t q, int32_t view) {
    if (!bild || !unter) return;
    const uint8_t* e = Marktplatz(k);
    const int32_t s = Marktfenster_Erster_Slot + k;
    const uint16_t pl = Kader_Slots[s] & 0x0FFF, seller = Markt_Verkaeufer(e);
    Blit(unter, 0, 0, 640, 480, bild, 0, 0);
    RastPort* w = Open_Lock_RP(440, 340, Screen_Depth);
    if (!w) return;
    Bar(w, 0, 0, 440, 340, kPanel);
    Bar(w, 0, 0, 440, 1, kKante), Bar(w, 0, 339, 440, 1, kKante);
    Bar(w, 0, 0, 1, 340, kKante), Bar(w, 439, 0, 1, 340, kKante);
    Set_Font(w, Helv09, 16, 1);
    layout(w, "@TZ0110Vorliegende Angebote@TZ0326Neues Angebot", 30, kText);
    char line[400], a[32];
    int32_t y = 52;
    for (int32_t i = 0; i < 4; ++i) {
        const int16_t bidder = Markt_Bieter(e, i);
        // Bids fill the slots from the front, so the first free one ends the list.
        if (bidder == -1) break;
        if (i == q && view == -1 && bidder != int16_t(Manager_Verein(Aktueller_Manager))) continue;
        Draw_Wappen(bidder, w, 8, y);
        uint8_t bm = 255;
        // Clubs run by one of the four managers show his own portrait; other bidders get picture
        // 13.
        const bool human = Ist_Manager_Verein(uint16_t(bidder), &bm) && bm < 4;
        Draw_Manager_Bild(human ? Manager_Daten[bm][MD::Bild] : 13, w, 74, y + 4, 42, 57);
        // The low seven bits hold the length in months and the top bit marks a loan. 152 is 128 +
        // 24: a loan over two years, drawn in grey.
        const uint8_t terms = e[TE::Laufzeit + i];
        const int32_t years = (terms & 0x7F) / 12, colour = terms & 0x80 ? kLeihe : kGebot;
        std::snprintf(line, sizeof line, "@TZ0153Gehalt auf %d %s", years, year_unit(years));
        layout(w, line, y + 6, colour);
        std::snprintf(line, sizeof line, "@TZ0153%s", money(a, Markt_Gehalt(e, i)));
        layout(w, line, y + 18, colour);
        layout(w, "@TZ0153Abl\x94sesumme", y + 32, colour);
        std::snprintf(line, sizeof line, "@TZ0153%s", money(a, Markt_Abloese(e, i)));
        layout(w, line, y + 44, colour);
        // Row ids are added in drawing order, one for each 68-pixel row, and the input loop turns
        // a click height back into that row number.
        Push_Table_Row_Id(bidder);
        y += 68;
    }
    Draw_SpieKo(pl, w, 223, 50, 41, 46);
    Print_Text(w, Spieler_Name_Text(pl), 273, 53, kText);
    Draw_Flagge_Klein(w, Get_Spieler_Nation(pl), 415, 51);
    if (seller != Kein_Spieler) {
        Print_Text(w, Team_Name_Text(seller), 273, 69, kText);
        Draw_Wappen_Klein(seller, w, 410, 71);
    }
    const uint32_t skills = Spieler_Skills[pl];
    char position[64];
    // Five status bits from bit 21 hold the years less 16, so a stored 9 is shown as 25. The three
    // percentages are seven-bit fields of the skills word, starting at bits 14, 7 and 0.
    std::snprintf(position, sizeof position, "@TR0323%d J.@TL0330%2d%%%2d%%%2d%%} %d",
                  int(Spieler_Status[pl] >> 21 & 31) + 16, int(skills >> 14 & 0x7F), int(skills >> 7 & 0x7F),
                  int(skills & 0x7F), Spieler_Staerke(skills, 1));
    char name[32];
    std::snprintf(line, sizeof line, "@TL0272%s%s",
                  Positionsname(name, int32_t(Spieler_Status[pl] & 3), w, 26), position);
    layout(w, line, 85, kText);
    uint32_t fee = 0, wage = 0;
    Marktpreis_Berechnen(e, &fee, &wage, q);
    // Without a bid slot there is nothing to read, so the manager's own amounts show as zero.
    const uint32_t own_wage = q >= 0 ? Markt_Gehalt(e, q) : 0, own_fee = q >= 0 ? Markt_Abloese(e, q) : 0;
    char asked[2][32], own[2][32];
    money(asked[0], wage), money(asked[1], fee), money(own[0], own_wage), money(own[1], own_fee);
    // The wage rows stand above the wage button, the fee rows above the fee button.
    const char* const rows[6][2] = {{"Spielergehalt:", ""},       {Text(1334), asked[0]},
                                    {"Eigenes Angebot:", own[0]}, {"Abl\x94sesumme:", ""},
                                    {Text(1333), asked[1]},       {"Eigenes Angebot:", own[1]}};
    static const int32_t row_y[6] = {191, 199, 207, 261, 269, 277};
    for (int32_t r = 0; r < 6; ++r) {
        std::snprintf(line, sizeof line, "@TL0227%s@TR0430%s", rows[r][0], rows[r][1]);
        layout(w, line, row_y[r], kText);
    }
    Print_Text(w, "Vertrag", 227, 146, kText);
    // A length under twelve months, or no slot at all, is shown as two years; 36 months give 3.
    const int32_t years =
        q >= 0 && (e[TE::Laufzeit + q] & 0x7F) >= 12 ? (e[TE::Laufzeit + q] & 0x7F) / 12 : 2;
    std::snprintf(line, sizeof line, "<  %d %s  >", years, year_unit(years));
    Print_Text(w, line, 325, 146, kText);
    Angebot_Vertragszeilen(w, years, 0, 0, 0);
    Blit(w, 0, 0, 440, 340, bild, kFensterX, kFensterY);
    Free_RP(w);
    // Set on each drawing, so the bonus button follows the game option.
    knoepfe[kPraemien].enabled = uint8_t(Spiel_Optionen[0] == 3);
    Draw_Pulldown(bild, knoepfe, 7);
    Blit(bild, 0, 0, 640, 480, ScreenRP, 0, 0);
}

// The window fades in over nine blend levels unless the interface draws tables straight; a
// pressed mouse button jumps to the last level.
void einblenden() {
    if (!bild || !unter || Tabelle_Transition(1) != 1) return;
    RastPort* mix = Open_Lock_RP(640, 480, Screen_Depth);
    if (!mix) return;
    // Nine passes, 0 to 16 in steps of two, lead from the background to the finished picture.
    for (int32_t level = 0; level <= 16; level += 2) {
        Poll_Input();
        // Raising the level here still blends this pass at 16 and then ends the loop.
        if (Get_Buttons()) level = 16;
        Blende(unter, bild, mix, 0, 0, 0, level);
        Blit(mix, 0, 0, 640, 480, ScreenRP, 0, 0);
        Wait_Vbl(1);
    }
    Free_RP(mix);
    Blit(bild, 0, 0, 640, 480, ScreenRP, 0, 0);
}

// The player bonus panel over the screen until the right button closes it.
void praemien(int32_t k, int32_t q) {
    uint8_t* e = Marktplatz(k);
    // Each bid slot owns seven bonus bytes, so slot 2 starts 14 bytes into the block. The pointer
    // leads into the market entry itself, so an entered value is stored at once.
    uint8_t* values = e + TE::Praemien + 7 * q;
    // A bid without a wage yet passes 1, so the panel is never given a zero wage.
    const uint32_t wage = Markt_Gehalt(e, q) ? Markt_Gehalt(e, q) : 1;
    Spielerpraemien_Zeigen(ScreenRP, values, wage, 100, 80, "Spielerpr\x84mien");
    while (Fast_Forward_Count == 0) {
        Poll_Input();
        if (Get_Buttons() & 2) break;
        const int32_t row = Praemie_Waehlen(100, 80);
        if (row >= 0) {
            Wait_Release();
            if (Praemie_Eingeben(values + row, row, nullptr, nullptr))
                Spielerpraemien_Zeigen(ScreenRP, values, wage, 100, 80, "Spielerpr\x84mien");
        }
        Sleep_Ms(1);
    }
    // The right button also closes the offers screen; without this wait the same press would end
    // both.
    Wait_Release();
}

}  // namespace

// While the input loop runs, bild is set and its pictures are reused. Otherwise a temporary pair
// is opened from the present screen and freed after drawing. A place without a market entry draws
// nothing.
void Angebot_Zeigen(int32_t k, int32_t view) {
    const uint8_t* e = Marktplatz(k);
    if (!ScreenRP || !e) return;
    const bool open = bild != nullptr;
    if (!open) {
        bild = Open_Lock_RP(640, 480, Screen_Depth);
        unter = Open_Lock_RP(640, 480, Screen_Depth);
        if (unter) Blit(ScreenRP, 0, 0, 640, 480, unter, 0, 0);
    }
    draw(k, Angebot_Gebot_Suchen(e), view);
    if (!open) {
        // bild must go back to null, because a non-null bild is the sign that the offers screen is
        // open.
        if (bild) bild = Free_RP(bild);
        if (unter) unter = Free_RP(unter);
    }
}

// x and y are the origin of the surface and are subtracted from fixed positions: with 323 and 164
// the first line lands at 4, 2 of a small panel, with 0 and 0 at 327, 166. The estimate reads
// Angebot_Slot, Angebot_Leihe and Angebot_Schaetzung, so these must be set for the player
// beforehand. Backgrounds are wanted when old text may lie beneath.
void Angebot_Vertragszeilen(RastPort* surface, int32_t years, int32_t backgrounds, int32_t x, int32_t y) {
    if (!surface) return;
    char line[200], a[32], b[32];
    if (backgrounds) Bar(surface, 323 - x, 164 - y, 213, 12, kPanel);
    std::snprintf(line, sizeof line, "%s%d %s", Text(1335), years, year_unit(years));
    Set_Font(surface, Helv09, 16, 1);
    Print_Text(surface, line, 327 - x, 166 - y, kGebot);
    uint32_t fee = 0, wage = 0;
    Spielerwert_Gerundet(Angebot_Slot, &fee, &wage, Angebot_Leihe, uint8_t(years * 12), Angebot_Schaetzung);
    if (backgrounds) Bar(surface, 323 - x, 179 - y, 213, 12, kPanel);
    std::snprintf(line, sizeof line, "%s%s%s%s%s", money(a, fee), Text(1336), money(b, wage), Text(1337),
                  Text(1282));
    Print_Text(surface, line, 327 - x, 182 - y, kGebot);
}

bool Angebot_Betrag_Eingeben(int32_t k, int32_t q, int32_t fee_button) {
    if (q < 0) {
        Meldung("Leider keine Angebotsabgabe\rm\x94glich!");
        return false;
    }
    if (fee_button && Transfermodus == 2) {
        Meldung("Der Spieler w\x81rde Abl\x94sefrei zu Ihnen kommen.");
        return false;
    }
    uint8_t* e = Marktplatz(k);
    uint32_t fee = 0, wage = 0;
    Marktpreis_Berechnen(e, &fee, &wage, q);
    // The calculated price is passed along as the last argument, and twice that price goes into
    // the third. For wages the third has a floor: 60000 doubled is only 120000, so 200000 is used,
    // while 150000 gives 300000. The shift binds before the bitwise or, so bit 30 is set on top of
    // the amount.
    const int32_t r =
        fee_button ? Rechner_Eingabe(Text(1351), 0, int32_t(2 * fee) | 1 << 30, -1, 10000, 0, int32_t(fee))
                   : Rechner_Eingabe(Text(1352), 0, std::max<int32_t>(200000, int32_t(2 * wage)) | 1 << 30, -1,
                                     500, 0, int32_t(wage));
    // A negative result leaves the stored amount as it was.
    if (r < 0) return false;
    Feld_I32_Setzen(e + (fee_button ? TE::Abloese : TE::Gehalt) + 4 * q, r);
    return true;
}

// Checks the place, handles the manager's own player by a dialog, and otherwise prepares a bid
// slot and runs the input loop. The result is false on every path; what happened is found in the
// market entry and in the global state. Once the checks are passed, each path except withdrawing
// the player ends in Angebot_Verlassen, with or without a screen.
bool Get_Tabelle_Angebot(int32_t k, int32_t loan, int32_t view, int32_t) {
    uint8_t* e = Marktplatz(k);
    if (!e) return false;
    const int32_t s = Marktfenster_Erster_Slot + k;
    const uint16_t pl = Kader_Slots[s] & 0x0FFF;
    if (pl == Kein_Spieler) return false;
    const uint16_t seller = Markt_Verkaeufer(e);
    // A loan needs a lending club, so a player without a seller is turned away.
    if (seller == Kein_Spieler && loan) {
        Meldung(Text(1320));
        return false;
    }
    const int32_t m = Aktueller_Manager;
    const uint16_t club = Manager_Verein(m);
    // The seller's view is kept only if the player really is offered by the current manager's
    // club; otherwise it becomes a normal bid.
    if (view == -2 && seller != club) view = -1;
    Sofortentscheidung = 0;
    uint8_t sm = 255;
    if (seller < Anzahl_Vereine && Ist_Manager_Verein(seller, &sm) && Kader_Position(seller, pl) < 0)
        Program_Error(10);
    if (view == -2) {
        char text[300];
        std::snprintf(text, sizeof text, "%s%s%s", Text(1321), Spieler_Name_Text(pl), Text(1322));
        // Answer 1 takes the player off the market by emptying the slot. Any other answer asks for
        // a decision on this place at once.
        if (Manager_Dialog(m, text, 0x0101) == 1) {
            Kader_Slots[s] = Kein_Spieler;
            return false;
        }
        // Stored as place + 1, since 0 means that no decision is wanted; place 0 becomes 1.
        Sofortentscheidung = k + 1;
        Angebot_Verlassen(k, -1);
        return false;
    }
    Angebot_Slot = s;
    Angebot_Leihe = loan;
    // Restarting the generator from a kept value gives the same estimate percent when the screen
    // is opened again, as long as that start value is unchanged.
    Lcg_State = Prognose_Startwert;
    Angebot_Schaetzung = Random_Lcg(92, 108);
    const int32_t q = Angebot_Gebot_Suchen(e);
    // A free slot may still hold amounts of an earlier bid, so they are cleared. Its length comes
    // from the kept slider position: position 1 with a loan gives 24 + 128 = 152.
    if (q >= 0 && Markt_Bieter(e, q) == -1) {
        Feld_I32_Setzen(e + TE::Gehalt + 4 * q, 0);
        Feld_I32_Setzen(e + TE::Abloese + 4 * q, 0);
        e[TE::Laufzeit + q] = uint8_t((Vertragsjahre_Position + 1) * 12 + (loan ? 128 : 0));
    }
    // A bid that already exists becomes a loan bid too; its length bits stay.
    if (q >= 0 && loan) e[TE::Laufzeit + q] |= 0x80;
    Fenster_Protokoll.push_back("Get_Tabelle_Angebot " + std::to_string(k));
    Trace_Name("Get_Tabelle_Angebot");
    // Without a screen there is no input to wait for, but the leaving step still has to run.
    if (!ScreenRP) {
        Angebot_Verlassen(k, q);
        return false;
    }
    Angebot_Rahmen_Oeffnen();
    char title[160];
    std::snprintf(title, sizeof title, "%s%s",
                  Text(view == -2 ? 229
                       : loan     ? 228
                                  : 227),
                  Spieler_Name_Text(pl));
    Tabelle_Titel_Verein(title, 0);
    bild = Open_Lock_RP(640, 480, Screen_Depth);
    unter = Open_Lock_RP(640, 480, Screen_Depth);
    // Taken after the frame was opened, so the background under the window already contains the
    // frame and title.
    if (unter) Blit(ScreenRP, 0, 0, 640, 480, unter, 0, 0);
    Clear_Table_Row_Ids();
    draw(k, q, view);
    einblenden();
    // The click that opened the screen must not count as its first input.
    Wait_Release();
    while (Fast_Forward_Count == 0) {
        Poll_Input();
        if (Get_Buttons() & 2) break;
        // The years text is the control: a click left of window x 280 takes one year off, further
        // right adds one, and the range ends at 1 and 5.
        if ((Get_Buttons() & 1) && Mouse_In_Rect(kFensterX + 325, kFensterY + 144, 110, 14) && q >= 0) {
            const int32_t years = std::max((e[TE::Laufzeit + q] & 0x7F) / 12, 1);
            const int32_t next = std::clamp(years + (Get_Mouse_X() < kFensterX + 380 ? -1 : 1), 1, 5);
            Vertragsjahre_Regler(next - 1);
            // The loan bit is carried over: 152 raised by one year becomes 36 + 128 = 164.
            e[TE::Laufzeit + q] = uint8_t(next * 12 + (e[TE::Laufzeit + q] & 0x80));
            Wait_Release();
            draw(k, q, view);
            continue;
        }
        int32_t row = -1;
        // The test for a negative height comes before the division, which rounds towards zero and
        // would turn a click just above the list into row 0. At screen height 185 the result is 73
        // / 68, row 1.
        if ((Get_Buttons() & 1) && Get_Mouse_X() < kFensterX + 72)
            row = (Get_Mouse_Y() - kFensterY - 52) >= 0 ? (Get_Mouse_Y() - kFensterY - 52) / 68 : -1;
        if (row >= 0 && Get_Table_Row_Id(row) >= 0) {
            Wait_Release();
            Show_Row_Team_Info(row);
            draw(k, q, view);
            continue;
        }
        const int32_t b = Pulldown_Select(bild, knoepfe, 7, 0, 0);
        if (b < 0) {
            Sleep_Ms(1);
            continue;
        }
        Wait_Release();
        if (b == kAbbruch) break;
        if (b == kSpielerinfo) {
            // The card is given the place as an index, so the base slot must point at the market
            // window first.
            Spielerkarte_Basis_Slot = Marktfenster_Erster_Slot;
            Spielerkarte_Verein = int16_t(club);
            Spielerkarte(1, k);
        } else if (b == kTeaminfo) {
            Vereinsinfo(0, club);
        } else if (b == kGehalt || b == kAbloese) {
            // Called even without a bid slot, because it tells the manager so; the bonus and
            // submit buttons are simply ignored in that case.
            Angebot_Betrag_Eingeben(k, q, b == kAbloese);
        } else if (b == kPraemien && q >= 0) {
            praemien(k, q);
        } else if (b == kAbgeben && q >= 0) {
            if (Angebot_Abgeben(k, q)) break;
        }
        // The dialogs and cards above paint over the screen, so the window is drawn again after
        // each action.
        draw(k, q, view);
    }
    Wait_Release();
    // The order matters: the background goes back first, then closing the frame restores the
    // screen from before it. The bid is settled last, when bild is already null and the screen
    // counts as closed.
    if (unter) Blit(unter, 0, 0, 640, 480, ScreenRP, 0, 0);
    if (bild) bild = Free_RP(bild);
    if (unter) unter = Free_RP(unter);
    Angebot_Rahmen_Schliessen();
    Angebot_Verlassen(k, q);
    return false;
}
