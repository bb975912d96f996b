// The savings book: paying in and taking out with the list of the last twelve movements, the
// page, and the daily finance assistant.
#include "management/sparbuch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/aktien.h"
#include "management/finanz_menue.h"
#include "management/monatsgeld.h"
#include "management/ueberblick.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

// Keeps a manager's savings book and runs his daily finance assistant. Page and assistant both
// move money through Sparbuch_Buchen, which works on the current manager, limits the amount, books
// the account and appends the movement to a list of twelve. Only the present balance is stored;
// Sparbuch_Zeile works out the earlier ones from the list. The page is drawn into a window picture
// that is kept, like the loaded pictures, until Sparbuch_Bilder_Freigeben.
constexpr int32_t kWeiss = 0xFFFF, kGrund = 0x18C3, kTitel = 0x2124, kSchrift = 0x0841;
constexpr int32_t kW = 440, kH = 320;

Button knoepfe[2] = {{"einzahlen", 130, 430, 1, 0, 0}, {"abheben", 208, 430, 1, 0, 0}};

RastPort* fenster = nullptr;
RastPort* bilder[5] = {};

// Gives -1 when no manager record belongs to the current index; the callers treat that as nothing
// to book or list.
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : -1;
}
bool gueltig(int32_t m) {
    return m >= 0 && m < 4;
}
// Limits a 64-bit result to the 32-bit range, so a sum that grows too large stops at the limit
// instead of wrapping round.
int32_t eng(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
uint8_t* feld(int32_t m, int32_t offset) {
    return Manager_Daten[m] + offset;
}
void betrag_setzen(int32_t m, int32_t i, int32_t v) {
    Manager_I32_Setzen(m, SB::Betraege + 4 * i, v);
}
void tag_setzen(int32_t m, int32_t i, int32_t day) {
    Manager_U16_Setzen(m, SB::Tage + 2 * i, uint16_t(std::clamp(day, 0, 0xFFFF)));
}
// Four icons share a byte, two bits each, and the other three must survive the write. Movement 5
// lies in byte 1 at shift 2, so only the bits of mask 0x0C change.
void symbol_setzen(int32_t m, int32_t i, int32_t icon) {
    uint8_t& byte = feld(m, SB::Bilder)[i / 4];
    const int shift = 2 * (i % 4);
    byte = uint8_t((byte & ~(3 << shift)) | (icon & 3) << shift);
}

// With the ask-first byte at 0 the answer is yes without a dialog; otherwise only a dialog result
// of 1 counts as yes.
bool fragen(int32_t m, const char* text) {
    if (!Manager_Daten[m][FA::Fragen]) return true;
    return Manager_Dialog(m, text, 0x0101) == 1;
}

void zeigen(int32_t y, int32_t h) {
    if (fenster && ScreenRP) Blit(fenster, 0, y, kW, h, ScreenRP, 100, 60 + y);
}

}  // namespace

// The stored count is capped at twelve, so a larger byte cannot lead the loops past the list.
int32_t Sparbuch_Anzahl(int32_t m) {
    return gueltig(m) ? std::min<int32_t>(Manager_Daten[m][SB::Anzahl], Sparbuch_Zeilen) : 0;
}
int32_t Sparbuch_Saldo(int32_t m) {
    return gueltig(m) ? Manager_I32(m, SB::Saldo) : 0;
}
int32_t Sparbuch_Betrag(int32_t m, int32_t i) {
    return gueltig(m) && i >= 0 && i < Sparbuch_Zeilen ? Manager_I32(m, SB::Betraege + 4 * i) : 0;
}
int32_t Sparbuch_Tag(int32_t m, int32_t i) {
    return gueltig(m) && i >= 0 && i < Sparbuch_Zeilen ? Manager_U16(m, SB::Tage + 2 * i) : 0;
}
int32_t Sparbuch_Symbol(int32_t m, int32_t i) {
    if (!gueltig(m) || i < 0 || i >= Sparbuch_Zeilen) return 0;
    return feld(m, SB::Bilder)[i / 4] >> (2 * (i % 4)) & 3;
}

// Books one transfer between account and savings. Nothing is changed until the amount is settled;
// each refusal before that returns 0, and 1 tells the caller to redraw or to count the money as
// moved.
int32_t Sparbuch_Buchen(int32_t direction, int32_t amount) {
    const int32_t m = manager();
    if (m < 0) return 0;
    const int32_t balance = Manager_I32(m, MD::Kontostand), saved = Sparbuch_Saldo(m);
    if (direction == 0 && balance < 1) {
        Meldung("Was wollen Sie denn einzahlen?\r Sie sind mittellos!");
        return 0;
    }
    const int32_t limit = direction == 0 ? balance : saved;
    if (limit <= 0) return 0;
    // Amount 0 opens the calculator. Without one the amount becomes -1, which the next test turns
    // away just like an entry of 0.
    if (amount == 0) {
        char title[80] = "";
        Kontostand_Text(title);
        amount = Finanz_Rechner ? Finanz_Rechner(title, 0, limit, -2, 1, 1, 0) : -1;
    }
    if (amount <= 0) return 0;
    // Never more than the account holds or the book has.
    amount = std::min(amount, limit);
    int32_t n = Sparbuch_Anzahl(m);
    // A full list moves down by one place: the oldest movement drops out and the new one takes
    // index 11. Amount, day and icon have to move together.
    if (n == Sparbuch_Zeilen) {
        for (int32_t i = 1; i < Sparbuch_Zeilen; ++i) {
            betrag_setzen(m, i - 1, Sparbuch_Betrag(m, i));
            tag_setzen(m, i - 1, Sparbuch_Tag(m, i));
            symbol_setzen(m, i - 1, Sparbuch_Symbol(m, i));
        }
        n = Sparbuch_Zeilen - 1;
    }
    // The sign is the book's view: paying in is positive, taking out negative.
    const int32_t s = direction == 0 ? amount : -amount;
    betrag_setzen(m, n, s);
    tag_setzen(m, n, int32_t(Spieltag_Zaehler));
    symbol_setzen(m, n, Random_Range(0, 3));
    Konto_Buchen(uint8_t(m), s, true);
    // The reference moves against the book: paying in 5000 lowers it by 5000, taking out 5000
    // raises it by as much.
    Manager_I32_Setzen(m, MD::Saldo_Referenz, eng(int64_t(Manager_I32(m, MD::Saldo_Referenz)) - s));
    // Uses the savings read at the start; the shifting of the list does not touch them.
    Manager_I32_Setzen(m, SB::Saldo, eng(int64_t(saved) + s));
    Manager_Daten[m][SB::Anzahl] = uint8_t(n + 1);
    return 1;
}

// Writes an empty line for an index outside the list, so text must have room for at least one
// character.
const char* Sparbuch_Zeile(int32_t m, int32_t i, char* text, int32_t size) {
    text[0] = 0;
    const int32_t n = Sparbuch_Anzahl(m);
    if (i < 0 || i >= n) return text;
    // The balance after each movement, worked back from today's.
    int64_t after = Sparbuch_Saldo(m);
    // Takes off the later movements. With a balance of 900 after +500, -200 and +600, row 1 shows
    // 900 - 600 = 300 and row 0 shows 300 + 200 = 500.
    for (int32_t j = n - 1; j > i; --j) after -= Sparbuch_Betrag(m, j);
    char date[48] = "", amount[48], balance[48];
    Date_Text(uint32_t(Sparbuch_Tag(m, i)), date, 0);
    const int32_t s = Sparbuch_Betrag(m, i);
    Format_Money(amount, s, 0x180, "");
    Format_Money(balance, eng(after), 0x180, "");
    // The amount fills either the paying-in or the taking-out column; the other stays empty.
    std::snprintf(text, size_t(size), "@TR0110%s@TR0197%s@TR0308%s@TR0408%s", date, s >= 0 ? amount : "",
                  s < 0 ? amount : "", balance);
    return text;
}

RastPort* Sparbuch_Bild(int32_t n) {
    if (n < 0 || n > 4) return nullptr;
    // Loaded on first use and then kept; a load that gave nothing is tried again at the next
    // request.
    if (!bilder[n]) bilder[n] = Load_Gfx(517 + n);
    return bilder[n];
}

// Redraws the whole page from the stored movements. Without a valid manager the list counts as
// empty and only the frame and headings appear.
void Sparbuch_Zeigen(RastPort* screen, RastPort*) {
    Trace_Name("Get_Tabelle_Sparbuch");
    const int32_t m = manager();
    if (!fenster) fenster = Open_Lock_RP(kW, kH, Screen_Depth);
    if (!fenster) return;
    Bar(fenster, 0, 0, kW, kH, kGrund);
    Bar(fenster, 0, 0, kW, 16, kTitel);
    Set_Font(fenster, Helv09, 16, 1);
    Print_Layout(fenster, "@TZ0220Sparbuch", 0, 2, kWeiss, nullptr);
    if (RastPort* book = Sparbuch_Bild(0))
        Blit(book, 0, 0, std::min(kW - 4, book->bitmap->width), std::min(kH - 18, book->bitmap->height), fenster, 4, 18);
    else
        Bar(fenster, 4, 18, kW - 8, 288, 0xEF5B);
    Print_Layout(fenster, "@TZ0082Datum@TZ0160Einzahlung@TZ0270Auszahlung@TZ0372Saldo", 0, 54, kSchrift, nullptr);
    for (int32_t i = 0; i < Sparbuch_Anzahl(m); ++i) {
        if (RastPort* icon = Sparbuch_Bild(1 + Sparbuch_Symbol(m, i)))
            Blit_Transp(icon, 0, 0, icon->bitmap->width, icon->bitmap->height, fenster, 4, 70 + 16 * i, 0);
        char text[200];
        Print_Layout(fenster, Sparbuch_Zeile(m, i, text, sizeof text), 0, 74 + 16 * i, kSchrift, nullptr);
    }
    Finanz_Titel_Zeile(fenster);
    // zeigen reaches only ScreenRP, so a separate target needs its own copy.
    if (screen && screen != ScreenRP) Blit(fenster, 0, 0, kW, kH, screen, 100, 60);
    zeigen(0, kH);
}

void Sparbuch_Seite_Oeffnen(RastPort* screen, Button* buttons) {
    Finanz_Seite_Rahmen(screen, buttons, 6, knoepfe, 2);
    Sparbuch_Zeigen(screen, BackgroundRP);
}

void Sparbuch_Seite_Schritt(RastPort* screen) {
    const int32_t b = Pulldown_Select(screen, knoepfe, 2, 0, 0);
    // The button index doubles as the booking direction: 0 pays in, 1 takes out.
    if (b != 0 && b != 1) return;
    // The button is released and redrawn before the booking, which may open the calculator.
    knoepfe[b].selected = 0;
    if (ScreenRP) Draw_Pulldown_Saved(ScreenRP, BackgroundRP, knoepfe, 2);
    if (screen && screen != ScreenRP) Draw_Pulldown_Saved(screen, BackgroundRP, knoepfe, 2);
    if (Sparbuch_Buchen(b, 0)) Sparbuch_Zeigen(screen, BackgroundRP);
}

void Sparbuch_Bilder_Freigeben() {
    if (fenster) fenster = Free_RP(fenster);
    for (RastPort*& p : bilder)
        if (p) p = Free_RP(p);
}

// Works in a fixed order: overdraft from savings, then shares, then the surplus into the book.
// Each step builds on d, the balance still to be dealt with.
void Finanzen_Taeglich(int32_t m) {
    if (!gueltig(m)) return;
    // The booking and share calls act on the current manager, so he is switched here; he stays
    // switched on return, even with the assistant off.
    Aktueller_Manager = uint8_t(m);
    if (!Manager_Daten[m][FA::An]) return;
    int64_t d = Manager_I32(m, MD::Kontostand);
    const int32_t saved = Sparbuch_Saldo(m);
    if (d < 0 && saved > 0) {
        // Takes no more than the debt or the savings: 3000 overdrawn with 2000 saved moves 2000
        // and leaves d at -1000.
        const int32_t f = eng(std::min<int64_t>(-d, saved));
        if (fragen(m, "Wollen Sie Ihr Konto mit Ihren Spareinlagen ausgleichen?") && Sparbuch_Buchen(1, f)) {
            d += f;
            HOST_LOG("finance", Debug, "assistant of manager %d took %d DM from the savings book", int(m),
                     int(f));
        }
    }
    for (int32_t i = 0; i < Aktien_Arten; ++i) {
        const int32_t h = Aktie_Bestand(i, m), p = Aktie_Kurs(i);
        if (h <= 0 || p <= 0) continue;
        const int64_t c = uint32_t(Aktie_Kaufkosten(i, m));
        // In debt every held kind with a price qualifies. Otherwise the average cost must exceed
        // 125 percent of the price: 13000 paid for 100 shares is 130 each; at a price of 100 that
        // gives 130 and sells, at 104 it gives 125 and keeps them.
        if (!(d < 0 || (c / h) * 100 / p > 125)) continue;
        // Debt sells just whole shares that fit into it: 1000 at a price of 300 sells 3. Without
        // debt the whole holding goes.
        const int32_t n = d < 0 ? eng(std::min<int64_t>(-d / p, h)) : h;
        // An overdraft smaller than one share's price sells none of this kind.
        if (n <= 0) continue;
        char money[48], text[200];
        Format_Money(money, p, 0x180, "");
        std::snprintf(text, sizeof text, "Wollen Sie %d %s Aktien verkaufen?\r Kurswert: %s", n, Aktie_Name(i), money);
        if (!fragen(m, text)) continue;
        Aktie_Gewaehlt = i;
        Aktien_Verkaufen(n);
        // Read again so that the next kind is judged by what the sale left of the overdraft.
        d = Manager_I32(m, MD::Kontostand);
    }
    const int32_t expenses = Ausgaben_Berechnen(0), income = Einnahmen_Berechnen(0);
    // Holds back three months of shortfall: expenses of 500000 against an income of 400000 lower d
    // by 300000. The account itself is not touched.
    if (expenses > income) d -= 3 * (int64_t(expenses) - income);
    if (d <= 1000000) return;
    if (Manager_Daten[m][FA::Aktien_Kaufen] && Schwierigkeit > 0) {
        // The purchase this prepares waits for a price test that never holds: a price above
        // itself plus ten.
        for (int32_t i = Aktien_Arten - 1; i >= 0; --i) {
            const int64_t p = Aktie_Kurs(i);
            if (p <= 0 || !(p > p + 10)) continue;
            Ueberblick_Berechnen();
            const int64_t money = int64_t(Manager_I32(m, MD::Kontostand)) + Manager_I32(m, MD::Kreditrahmen);
            const int32_t n = eng((money / 20 - Ueberblick.aktien_kaufsumme) / p);
            char price[48], text[200];
            Format_Money(price, int32_t(p), 0x180, "");
            std::snprintf(text, sizeof text, "Wollen Sie %d %s Aktien kaufen?\r Kurswert: %s", n, Aktie_Name(i), price);
            if (n > 0 && fragen(m, text)) {
                Aktie_Gewaehlt = i;
                Aktien_Kaufen(n);
            }
            break;
        }
    }
    char money[48], text[200];
    // Leaves 500000 on the account on top of the shortfall held back; with d at 1800000 the offer
    // is 1300000.
    const int32_t surplus = eng(d - 500000);
    Format_Money(money, surplus, 0x180, "");
    std::snprintf(text, sizeof text, "Ihr Konto weist gro\xE1" "es Plus aus.\rWollen Sie %s auf Ihr Sparbuch einzahlen?",
                  money);
    if (d <= 1500000) return;
    // At difficulty 0 the question comes even when the ask-first byte is off.
    const bool ask = Schwierigkeit == 0 || Manager_Daten[m][FA::Fragen];
    if (ask && Manager_Dialog(m, text, 0x0101) != 1) return;
    if (Sparbuch_Buchen(0, surplus))
        HOST_LOG("finance", Debug, "assistant of manager %d paid %d DM into the savings book", int(m),
                 int(surplus));
}
