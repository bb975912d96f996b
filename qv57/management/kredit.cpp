// The credit page: a loan from the bank or another human manager as an annuity at 1 % a month,
// shown as a form of eight values that the keypad changes and "Aufnehmen" books.
#include "management/kredit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/geld.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/finanz_menue.h"
#include "match/interviews.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/calculator.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// The form shared by the whole page. F[0] is the principal, F[1] the sum of all instalments, F[2]
// the instalment, F[3] the term, F[4] the months paid, F[6] an extra repayment and F[7] the
// balance at loading. Edits stay here until Kredit_Abschliessen writes them to the contract.
Kredit_Formular Kredit;
// A lender is 0 for the bank or manager index + 1. Five places hold the bank and four managers,
// which happens when the current manager is none of 0-3.
int32_t Kreditgeber[5] = {};
int32_t Kreditgeber_Anzahl = 0;
// Kredit_Seite_Schritt goes by the position: 0 books the loan, 1 only discards the edits.
Button Kredit_Knoepfe[2] = {{"Aufnehmen", 130, 430, 1, 0, 0}, {"Abbruch", 208, 430, 1, 0, 0}};

namespace {

constexpr int32_t kWeiss = 0xFFFF, kGrund = 0x18C3, kRand = 0x8410, kZeile = 0x2945, kSumme = 0x3A0A,
                  kHell = 0x6B4D, kTitel = 0x2124;
// The window lies at 100, 60 on the screen. Drawing uses window coordinates, while the mouse tests
// add this offset.
constexpr int32_t kFensterW = 440, kFensterH = 350, kBildY = 194;
constexpr const char* kBank = "@TZ0220Kapital Bank AG";

RastPort* fenster = nullptr;  // the page's window while it is shown
RastPort* bank_bild = nullptr;
char titel[120] = "@TZ0220Kapital Bank AG";
int32_t zeile_hover = -1, geber_hover = -1;

// Only indices 0-3 can hold a loan; -1 stands for the rest and makes vertrag give the zero record.
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : -1;
}

// The stored loan of the current manager from the chosen lender; a zero record for none.
int32_t* vertrag() {
    // Callers may write through the returned pointer, so the substitute record is zeroed again on
    // each use and cannot pass values on.
    static int32_t leer[6];
    const int32_t m = manager();
    int32_t* a = m >= 0 ? Zahlungsvertrag(m, Kredit.geber) : nullptr;
    if (a) return a;
    std::fill(std::begin(leer), std::end(leer), 0);
    return leer;
}

int32_t mittel(int32_t m) {
    // Balance and credit line are added in 64 bits and clamped, so that large sums do not wrap
    // around.
    return int32_t(std::clamp<int64_t>(
        int64_t(Manager_I32(m, MD::Kontostand)) + Manager_I32(m, MD::Kreditrahmen), INT32_MIN, INT32_MAX));
}

// D of the row limits: what is still owed of the form's loan.
int32_t rest_schuld() {
    const int32_t* F = Kredit.F;
    if (F[0] == 0) return 0;
    // Without paid months one instalment of one month is assumed, the principal plus a month's
    // interest; 0 would be no valid term.
    const int32_t n = F[4] ? F[4] : 1;
    return int32_t(std::clamp<int64_t>(int64_t(Raten_Betrag(n, F[0])) * n - F[5], INT32_MIN, INT32_MAX));
}

char* geld(char* text, int32_t amount) {
    Format_Money(text, amount, 0x80, "");
    // Format_Money can leave the text empty; the row would then show only the unit appended next.
    if (!*text) std::strcpy(text, "0");
    std::strcat(text, Text(1281));
    return text;
}

void zeile_zeichnen(RastPort* rp, int32_t row) {
    const int32_t* F = Kredit.F;
    const int32_t y = 18 + 14 * row;
    const int32_t colour = row == zeile_hover ? kHell : row == 0 || row == 7 ? kSumme : kZeile;
    Bar(rp, 90, y, 260, 12, colour);
    char value[64];
    int32_t v = F[row];
    // Three rows show something other than their F value. Row 0 is the principal less the extra
    // repayment, row 7 the balance worked out anew, and row 4 the remaining months while the form
    // is fresh: 24 with 6 paid show as 18.
    if (row == 0) v = F[0] - F[6];
    if (row == 7) v = Kredit_Saldo_Danach();
    if (row == 4) v = Kredit.frisch ? F[3] - F[4] : F[3];
    if (row == 3 || row == 4) {
        std::snprintf(value, sizeof value, "%d%s%s", v, Text(1255), v == 1 ? "" : "e");
    } else {
        geld(value, v);
    }
    char line[200];
    std::snprintf(line, sizeof line, "@TL0098%s@TR0342%s", Text(352 + row), value);
    Print_Layout(rp, line, 0, y, kWeiss, nullptr);
}

void titel_zeichnen(RastPort* rp) {
    Bar(rp, 0, 0, kFensterW, 16, kTitel);
    Print_Layout(rp, titel, 0, 2, kWeiss, nullptr);
}

// The pictures of the lender list: the bank, then the managers' portraits.
void geber_zeichnen(RastPort* rp, const int32_t* lenders, int32_t count) {
    // Loaded at first use and kept until Kredit_Bilder_Freigeben.
    if (!bank_bild) bank_bild = Load_Gfx(213);
    for (int32_t i = 0; i < count && i < 5; ++i) {
        const int32_t x = 42 + 96 * i;
        if (lenders[i] == 0) {
            if (bank_bild) Blit(bank_bild, 0, 0, 78, 100, rp, x, kBildY);
        } else {
            Draw_Manager_Bild(Manager_Daten[lenders[i] - 1][MD::Bild], rp, x, kBildY, 78, 100);
        }
        // The chosen lender and the one under the mouse get a frame; white for the chosen one
        // takes precedence over the hover colour.
        if (i == geber_hover || lenders[i] == Kredit.geber) {
            const int32_t c = lenders[i] == Kredit.geber ? kWeiss : kHell;
            Bar(rp, x - 2, kBildY - 2, 82, 2, c), Bar(rp, x - 2, kBildY + 100, 82, 2, c);
            Bar(rp, x - 2, kBildY, 2, 100, c), Bar(rp, x + 78, kBildY, 2, 100, c);
        }
    }
    if (Kredit.geber == 0) {
        if (bank_bild) Blit(bank_bild, 0, 0, 78, 100, rp, 0, 22);
    } else {
        Draw_Manager_Bild(Manager_Daten[Kredit.geber - 1][MD::Bild], rp, 0, 22, 78, 100);
    }
}

// The principal counted as repaid, while no rescheduling charge has been worked out.
void getilgt_zaehlen() {
    if (Kredit.umschuldung != 0) return;
    const int32_t* a = vertrag();
    const int64_t paid = a[KV::Bezahlt];
    // The principal is spread evenly over the term: 120000 over 24 months with 6 paid count as
    // 5000 * 6 = 30000.
    Kredit.getilgt =
        int32_t(a[KV::Monate] ? a[KV::Betrag] / a[KV::Monate] * paid : int64_t(a[KV::Betrag]) * paid);
}

void zeigen() {
    if (!fenster || !ScreenRP) return;
    Blit(fenster, 0, 0, kFensterW, kFensterH, ScreenRP, 100, 60);
}

}  // namespace

int32_t Kreditgeber_Liste() {
    Kreditgeber_Anzahl = 0;
    Kreditgeber[Kreditgeber_Anzahl++] = 0;
    for (int32_t j = 0; j < Anzahl_Manager && j < 4; ++j)
        if (j != Aktueller_Manager) Kreditgeber[Kreditgeber_Anzahl++] = j + 1;
    return Kreditgeber_Anzahl;
}

void Kredit_Laden(int32_t lender) {
    // The lender must be set first, because vertrag looks up the contract by Kredit.geber.
    Kredit.geber = std::clamp(lender, 0, 4);
    const int32_t* a = vertrag();
    for (int32_t i = 0; i < 6; ++i) Kredit.F[i] = a[i];
    Kredit.F[6] = 0;
    Kredit.F[7] = manager() >= 0 ? Manager_I32(manager(), MD::Kontostand) : 0;
    Kredit.gebuehr = Kredit.umschuldung = Kredit.erstattung = Kredit.getilgt = 0;
    Kredit.frisch = 1;
    Kredit.geaendert = 0;
}

void Kredit_Neu_Laden() {
    Kredit_Laden(Kredit.geber);
}

bool Kredit_Zeile_Waehlbar(int32_t row) {
    if (row == 0 || row == 3) return true;
    // The bank's instalment follows from principal and term; only with a manager as lender can it
    // be negotiated.
    if (row == 2) return Kredit.geber != 0;
    // An extra repayment needs a loan that is already stored.
    if (row == 6) return vertrag()[KV::Betrag] != 0;
    return false;
}

// Gives the range the calculator may accept for a row. False means that the row has no range, or
// none with at least two values. The output pointers may be null.
bool Kredit_Grenzen(int32_t row, int32_t* lo, int32_t* hi, int32_t* step) {
    const int32_t* F = Kredit.F;
    const int32_t* a = vertrag();
    int32_t l = 0, h = 0, s = 1;
    getilgt_zaehlen();
    const int32_t D = rest_schuld();
    const int32_t m = manager();
    // The regular instalment for the principal after the extra repayment, 0 when nothing is left
    // to finance.
    const int32_t g = F[0] - F[6] ? Raten_Betrag(F[3], F[0] - F[6]) : 0;
    switch (row) {
        case 0: {
            l = Kredit_Minimum;
            h = Kredit_Maximum - D;
            int32_t bound = h;
            // A manager can lend no more than balance and credit line give him, less what is still
            // owed.
            if (Kredit.geber > 0) {
                const int32_t money = mittel(Kredit.geber - 1);
                if (money < Kredit_Maximum - D) bound = h = money - D;
            }
            // A running loan above the minimum can only be enlarged here, so its principal becomes
            // the lower limit; reducing it goes through row 6.
            if (a[KV::Betrag] > l) {
                l = a[KV::Betrag];
                h = Kredit_Maximum;
                // A manager lender pays the enlargement himself: his money still bounds it.
                if (Kredit.geber > 0) h = std::min(h, bound);
            }
            break;
        }
        case 2:
            // The instalment may be set between 80 and 120 percent of the regular one: 5000 allows
            // 4000 to 6000. From a lower limit of 100000 on, the step is 1000.
            l = g / 5 * 4;
            h = g / 5 * 6;
            s = l >= 100000 ? 1000 : 1;
            break;
        case 3:
            if (g == 0) return false;
            l = 1, h = Kredit_Laufzeit;
            break;
        case 6:
            l = 0, h = F[0];
            // When the manager's means do not cover the debt, they limit the extra repayment
            // instead of the principal.
            if (m >= 0 && mittel(m) < D) h = mittel(m);
            break;
        default:
            return false;
    }
    if (lo) *lo = l;
    if (hi) *hi = h;
    if (step) *step = s;
    return l < h;
}

// Enters one value and derives the others in a fixed order: charges for changing a stored loan,
// then term, instalment and total. Values of 0 or less leave the form unchanged.
void Kredit_Wert_Eintragen(int32_t row, int32_t value) {
    if (value <= 0 || row < 0 || row > 7) return;
    int32_t* F = Kredit.F;
    const int32_t* a = vertrag();
    getilgt_zaehlen();
    F[row] = value;
    Kredit.geaendert = 1;
    Kredit.frisch = 0;
    Kredit.gebuehr = 0;
    // The bank takes its fixed fee only for changing a stored loan by an extra repayment or
    // another term. It is reset and judged anew on each entry, so it does not add up.
    if (Kredit.geber == 0 && a[KV::Betrag] != 0 && (F[6] != 0 || F[3] != a[KV::Monate]))
        Kredit.gebuehr = Kredit_Gebuehr;
    // The charge is worked out from the stored contract; once it is not 0, further edits keep it
    // instead of adding to it.
    if ((row == 0 || row == 3 || row == 6) && Kredit.umschuldung == 0) {
        const int32_t t = a[KV::Monate] ? a[KV::Monate] : 1;
        const int64_t P = a[KV::Betrag], R = Kredit.getilgt;
        const int64_t zins_alt = int64_t(Raten_Betrag(1, int32_t(P))) - P;
        const int64_t zins_neu = int64_t(Raten_Betrag(1, int32_t(P - R))) - (P - R);
        // A month's interest saved on the part already repaid, scaled by the remaining share of
        // the term. For 120000 over 24 months with 6 paid this is (1200 - 900) * 18 / 24 = 225.
        Kredit.umschuldung = int32_t((zins_alt - zins_neu) * (a[KV::Monate] - a[KV::Bezahlt]) / t);
        // The principal repaid so far is refunded, here 5000 * 6 = 30000, because the changed loan
        // starts over with no months paid.
        Kredit.erstattung = int32_t(P / t * a[KV::Bezahlt]);
        F[4] = F[5] = 0;
        Kredit.getilgt = 0;
    }
    // A new principal puts the term back to Kredit_Laufzeit; a term chosen before must be entered
    // again.
    if (row != 2 && row != 3 && row != 6) F[3] = Kredit_Laufzeit;
    // An instalment typed in by hand is kept, any other change recalculates it. A complete
    // repayment makes it 0, and with it the total, which ends the contract on booking.
    if (row != 2) F[2] = F[0] - F[6] ? Raten_Betrag(F[3], F[0] - F[6]) : 0;
    // A month's interest on the extra repayment comes on top of the fee: 1000 for 100000.
    if (Kredit.gebuehr) Kredit.gebuehr += Raten_Betrag(1, F[6]) - F[6];
    F[1] = int32_t(std::clamp<int64_t>(int64_t(F[2]) * F[3], INT32_MIN, INT32_MAX));
    if (F[0] < 0 || F[1] < 0 || F[2] < 0 || F[3] < 0) std::fill(F, F + 6, 0);
}

void Kredit_Eingabe(int32_t row) {
    if (!Kredit_Zeile_Waehlbar(row)) return;
    int32_t lo = 0, hi = 0, step = 1;
    if (!Kredit_Grenzen(row, &lo, &hi, &step)) return;
    char title[80];
    Kontostand_Text(title);
    // The current value can lie outside the limits, such as the 0 of an empty form. Kredit_Grenzen
    // returning true guarantees lo < hi, which std::clamp relies on.
    const int32_t start = std::clamp(row == 0 ? Kredit.F[0] : Kredit.F[row], lo, hi);
    Kredit_Wert_Eintragen(row, Rechner_Eingabe(title, lo, hi, -2, 1, step, start));
}

int32_t Kredit_Saldo_Danach() {
    const int32_t m = manager();
    const int64_t balance = m >= 0 ? Manager_I32(m, MD::Kontostand) : 0;
    const int32_t* F = Kredit.F;
    // The old loan is paid off and the new one paid out: balance 500000, old 120000, new 200000,
    // refund 30000 and charge 225 leave 609775.
    const int64_t v = balance + F[0] + Kredit.erstattung - vertrag()[KV::Betrag] - F[6] - Kredit.gebuehr -
                      Kredit.umschuldung;
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Asks about the bank's charges first, then books charge, refund and difference, and stores the
// contract last, because the bookings still need its old principal.
void Kredit_Abschliessen() {
    const int32_t m = manager();
    if (m < 0) return;
    int32_t* F = Kredit.F;
    int32_t* a = vertrag();
    const int32_t lender = Kredit.geber;
    const int32_t refund = Kredit.erstattung;
    if (refund) F[4] = 0;
    int32_t fee = Kredit.gebuehr + Kredit.umschuldung;
    if (lender == 0 && fee) {
        char money[48], text[240];
        Format_Money(money, fee, 0x180, "");
        std::snprintf(text, sizeof text, "%s%s%s", Text(1288), money, Text(1289));
        // Anything but a yes reloads the form before a single booking is made.
        if (Manager_Dialog(m, text, 0x0101) != 1) {
            Kredit_Neu_Laden();
            return;
        }
        Spiel_Optionen[5] = 1;
        Konto_Buchen(uint8_t(m), fee, true);
    }
    if (refund) {
        // A manager who lent the money pays the refund from his own account; with the bank only
        // the borrower's side is booked.
        if (lender > 0) Konto_Buchen(uint8_t(lender - 1), refund, true);
        Konto_Buchen(uint8_t(m), -refund, true);
        char money[48], text[240];
        Format_Money(money, refund, 0x180, "");
        std::snprintf(text, sizeof text, "%s%s%s%s", lender > 0 ? Manager_Name(lender - 1) : Text(1290),
                      Text(1291), money, Text(1292));
        Manager_Hinweis(m, text);
    }
    // Positive when the borrower has to pay, negative when he receives money: from 120000 to
    // 200000 is -80000. The lower bound is INT32_MIN + 1 because the lender is booked with -h,
    // which INT32_MIN would overflow.
    const int64_t h64 = int64_t(a[KV::Betrag]) + F[6] - F[0];
    const int32_t h = int32_t(std::clamp<int64_t>(h64, INT32_MIN + 1, INT32_MAX));
    if (h < 0 && a[KV::Betrag] > 4000000 && Random_Range(0, 3) == 0) Vereinsereignis_Eintragen(m, 42);
    Spiel_Optionen[5] = 1;
    Konto_Buchen(uint8_t(m), h, true);
    if (lender > 0) {
        Spiel_Optionen[5] = 1;
        Konto_Buchen(uint8_t(lender - 1), -h, true);
    }
    if (h < 0) Manager_Hinweis(m, "Die Kreditsumme steht Ihnen\rnun zur Verf\x81gung.");
    if (F[1] > 0) {
        F[0] -= F[6];
        if (F[1] < F[0]) F[1] += F[0];
        // The sixth value is left out: drawing the form has already zeroed F[5], and copying it
        // would wipe the stored one even when nothing was changed. It is reset below only after a
        // refund.
        for (int32_t i = 0; i < 5; ++i) a[i] = F[i];
        F[5] = F[6] = 0;
        if (refund) a[KV::Zurueckgezahlt] = 0;
        // A principal of 0 is read as no loan by the rest of the page, so a running contract keeps
        // at least 1.
        if (a[KV::Betrag] <= 0) a[KV::Betrag] = 1;
    } else {
        // A total of 0 means that nothing remains to be paid, and the contract is cleared.
        std::fill(a, a + 6, 0);
    }
    Kredit.gebuehr = Kredit.umschuldung = Kredit.erstattung = 0;
}

// The page.

void Kredit_Titel_Zeigen(const char* title) {
    std::snprintf(titel, sizeof titel, "%s", title ? title : kBank);
    if (!fenster) return;
    titel_zeichnen(fenster);
    if (ScreenRP) Blit(fenster, 0, 0, kFensterW, 16, ScreenRP, 100, 60);
}

void Kredit_Formular_Zeigen(RastPort* screen, RastPort* background, int32_t count, const int32_t* lenders,
                            int32_t) {
    // The window is opened once and reused until Kredit_Bilder_Freigeben; when it cannot be
    // opened, nothing is drawn.
    if (!fenster) fenster = Open_Lock_RP(kFensterW, kFensterH, Screen_Depth);
    if (!fenster) return;
    if (background) Blit(background, 100, 60, kFensterW, kFensterH, fenster, 0, 0);
    Bar(fenster, 0, 0, kFensterW, kFensterH, kGrund);
    Bar(fenster, 0, kFensterH - 1, kFensterW, 1, kRand);
    Set_Font(fenster, Helv09, 16, 1);
    titel_zeichnen(fenster);
    for (int32_t row = 0; row < 8; ++row) zeile_zeichnen(fenster, row);
    geber_zeichnen(fenster, lenders, count);
    Finanz_Titel_Zeile(fenster);
    if (Kredit.frisch) {
        // The paid months show as remaining only on the form's first drawing.
        Kredit.frisch = 0;
        Kredit.F[5] = 0;
    }
    // zeigen copies to ScreenRP only, so another target gets its own copy.
    if (screen && screen != ScreenRP) Blit(fenster, 0, 0, kFensterW, kFensterH, screen, 100, 60);
    zeigen();
}

void Kredit_Seite_Oeffnen(RastPort* screen, Button* buttons) {
    Finanz_Seite_Rahmen(screen, buttons, 5, Kredit_Knoepfe, 2);
    Kreditgeber_Liste();
    Kredit_Laden(0);
    zeile_hover = geber_hover = -1;
    std::snprintf(titel, sizeof titel, "%s", kBank);
    Kredit_Formular_Zeigen(screen, BackgroundRP, Kreditgeber_Anzahl, Kreditgeber, 0);
    Kredit_Titel_Zeigen(kBank);
}

// Returns the position in Kreditgeber, not the lender number, and -1 as long as nothing is
// clicked. Pictures are redrawn only when the mouse moves to another one.
int32_t Kreditgeber_Waehlen(RastPort*) {
    int32_t under = -1;
    for (int32_t i = 0; i < Kreditgeber_Anzahl; ++i)
        if (Mouse_In_Rect(100 + 42 + 96 * i, 60 + kBildY, 78, 100)) under = i;
    if (under != geber_hover) {
        geber_hover = under;
        if (fenster) {
            Wait_Vbl(1);
            geber_zeichnen(fenster, Kreditgeber, Kreditgeber_Anzahl);
            zeigen();
        }
    }
    if (under < 0 || Get_Buttons() != 1) return -1;
    // Waiting for the release keeps one click from being taken again in the next step.
    Wait_Release();
    return under;
}

int32_t Kredit_Zeile_Waehlen(RastPort*) {
    int32_t under = -1;
    // Only rows that can be edited at the moment react to the mouse; on a change just the old and
    // the new row are redrawn.
    for (int32_t row = 0; row < 8; ++row)
        if (Kredit_Zeile_Waehlbar(row) && Mouse_In_Rect(100 + 90, 60 + 18 + 14 * row, 260, 12)) under = row;
    if (under != zeile_hover) {
        const int32_t old = zeile_hover;
        zeile_hover = under;
        if (fenster) {
            Wait_Vbl(1);
            if (old >= 0) zeile_zeichnen(fenster, old);
            if (under >= 0) zeile_zeichnen(fenster, under);
            zeigen();
        }
    }
    if (under < 0 || Get_Buttons() != 1) return -1;
    Wait_Release();
    return under;
}

// Handles one action per call, in the order buttons, lender, row.
void Kredit_Seite_Schritt(RastPort* screen) {
    const int32_t b = Pulldown_Select(screen, Kredit_Knoepfe, 2, 0, 0);
    if (b == 0 || b == 1) {
        Kredit_Knoepfe[b].selected = 0;
        if (b == 0) Kredit_Abschliessen();
        // Both buttons reload: after booking the form shows the stored contract, after a cancel
        // the edits are gone.
        Kredit_Neu_Laden();
        Kredit_Formular_Zeigen(screen, BackgroundRP, Kreditgeber_Anzahl, Kreditgeber, 0);
        return;
    }
    const int32_t g = Kreditgeber_Waehlen(screen);
    if (g >= 0) {
        // Changing the lender loads his contract and drops unsaved edits. The title is set before
        // the form is drawn, since the drawing includes it.
        Kredit_Laden(Kreditgeber[g]);
        char title[120];
        if (Kreditgeber[g] == 0)
            std::snprintf(title, sizeof title, "%s", kBank);
        else
            std::snprintf(title, sizeof title, "@TZ0220%s", Manager_Name(Kreditgeber[g] - 1));
        std::snprintf(titel, sizeof titel, "%s", title);
        Kredit_Formular_Zeigen(screen, BackgroundRP, Kreditgeber_Anzahl, Kreditgeber, 0);
        return;
    }
    const int32_t row = Kredit_Zeile_Waehlen(screen);
    if (row >= 0) {
        Kredit_Eingabe(row);
        Kredit_Formular_Zeigen(screen, BackgroundRP, Kreditgeber_Anzahl, Kreditgeber, 0);
    }
}

void Kredit_Bilder_Freigeben() {
    // Taking over the result of Free_RP clears the pointers, which the drawing functions test
    // before use and which let the next opening load everything again.
    if (fenster) fenster = Free_RP(fenster);
    if (bank_bild) bank_bild = Free_RP(bank_bild);
    zeile_hover = geber_hover = -1;
}

bool Kredit_Bilder_Geladen() {
    return fenster || bank_bild;
}
