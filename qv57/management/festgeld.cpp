// The fixed-deposit page: the offers and depot lists, the purchase of an offer into a free
// depot place and the early sale of a paper for its bare amount.
#include "management/festgeld.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/geld.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/finanz_menue.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

constexpr int32_t kWeiss = 0xFFFF, kGrund = 0x18C3, kTitel = 0x2124, kHell = 0x4A69;
// The size of the page's own picture, which is shown on the screen at (100, 60).
constexpr int32_t kW = 440, kH = 340;

// Records store only the index into this table, so reordering it would rename existing papers.
const char* const kAusgeber[10] = {"Hansa Option",        "Bundesobligation", "Nordlicht AG",
                                   "Elbtal Pfandbrief",   "Schuldverschreibung", "Rheinfonds",
                                   "Kontor Anleihe",      "Alpen Energie",    "Weser Rentenfonds",
                                   "Lindwurm AG"};

// The selected flags decide which list is shown, and exactly one of them is set. They outlive the
// page, so it reopens on the list last chosen.
Button knoepfe[2] = {{"Angebot", 130, 430, 1, 1, 0}, {"Depot", 208, 430, 1, 0, 0}};

RastPort* fenster = nullptr;
int32_t liste_y = -1;     // the first line of the list on show
int32_t liste_n = 0;      // its lines
int32_t markiert = -1;    // the highlighted line
bool depot_gezeigt = false;  // the list on show is the depot
// Translates a line of the depot list into its place in the record, because empty places are not
// listed.
int32_t depot_platz[10];  // the depot list's places

// Assembles the value byte by byte, low byte first, so the record field needs no alignment.
int32_t get32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
void put32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}
// Here an invalid manager gives -1 instead of a substitute, and callers must check for it before
// touching a record.
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : -1;
}
bool depot_modus() {
    return knoepfe[1].selected != 0;
}
// Copies only a horizontal strip of the picture, which is enough when a single line changes.
void zeigen(int32_t y, int32_t h) {
    if (fenster && ScreenRP) Blit(fenster, 0, y, kW, h, ScreenRP, 100, 60 + y);
}
char* geld(char* text, int32_t v) {
    return Format_Money(text, v, 0x180, "");
}

bool fenster_beginnen() {
    // The picture is opened once and reused until Festgeld_Bilder_Freigeben.
    if (!fenster) fenster = Open_Lock_RP(kW, kH, Screen_Depth);
    if (!fenster) return false;
    Bar(fenster, 0, 0, kW, kH, kGrund);
    Set_Font(fenster, Helv09, 16, 1);
    // A fresh list has no highlighted line; an old index could point at a line that no longer
    // exists.
    markiert = -1;
    return true;
}

void zeile_zeichnen(int32_t line, bool lit) {
    if (!fenster || line < 0 || line >= liste_n) return;
    char text[240];
    if (depot_gezeigt)
        Festgeld_Depot_Zeile(depot_platz[line], text, sizeof text);
    else
        Festgeld_Angebot_Zeile(line, text, sizeof text);
    const int32_t y = liste_y + 14 * line;
    Bar(fenster, 0, y - 1, kW, 14, lit ? kHell : kGrund);
    Print_Layout(fenster, text, 0, y, kWeiss, nullptr);
}

// Expects liste_y, liste_n and depot_gezeigt to be set already, since the lines are drawn from
// them. A separate target picture receives a copy as well as the screen.
void fenster_abschliessen(RastPort* screen) {
    for (int32_t i = 0; i < liste_n; ++i) zeile_zeichnen(i, false);
    Finanz_Titel_Zeile(fenster);
    if (screen && screen != ScreenRP) Blit(fenster, 0, 0, kW, kH, screen, 100, 60);
    zeigen(0, kH);
}

}  // namespace

const char* Festgeld_Ausgeber(int32_t issuer) {
    return kAusgeber[std::clamp(issuer, 0, 9)];
}
// Returns a pointer into the offer table itself, in steps of 12 bytes, or null for a number out of
// range.
uint8_t* Festgeld_Angebot(int32_t offer) {
    if (offer < 0 || offer >= Festgeld_Plaetze) return nullptr;
    return reinterpret_cast<uint8_t*>(Festgeld_Angebote) + 12 * offer;
}
uint8_t* Festgeld_Papier(int32_t m, int32_t place) {
    if (m < 0 || m > 3 || place < 0 || place >= Festgeld_Plaetze) return nullptr;
    return Manager_Daten[m] + MG::Wertpapiere + MG::Wertpapier_Groesse * place;
}
int32_t Festgeld_Zinsen(const uint8_t* p) {
    // The compounded final value minus the amount invested, so only the gain is shown.
    return p ? Zinseszins(get32(p), p[FG::Jahre], p[FG::Zinssatz]) - get32(p) : 0;
}

int32_t Festgeld_Depot_Liste(int32_t places[10]) {
    int32_t n = 0;
    const int32_t m = manager();
    for (int32_t i = 0; i < Festgeld_Plaetze && m >= 0; ++i)
        if (get32(Festgeld_Papier(m, i))) places[n++] = i;
    return n;
}

// Asks, looks for a free place and takes the money before anything is written to the depot, so a
// refusal at any of these steps leaves it unchanged. Returns 1 only after a purchase.
int32_t Festgeld_Kaufen(int32_t offer) {
    const int32_t m = manager();
    const uint8_t* o = Festgeld_Angebot(offer);
    if (m < 0 || !o) return 0;
    if (Manager_Dialog(m, "Wollen Sie Ihr Geld wirklich in Form\r dieser Festgeldanlage anlegen?", 0x0101) != 1)
        return 0;
    const int32_t place = Wertpapier_Freier_Platz(m);
    if (place < 0 || place >= Festgeld_Plaetze) {
        Meldung("Ihr Depot l\x84uft schon \x81" "ber.\r Es ist kein Platz mehr f\x81r weitere Festgelder");
        return 0;
    }
    const int32_t amount = get32(o);
    // A positive amount is a payment out. If the booking fails, the purchase ends here without a
    // paper.
    if (amount <= 0 || !Konto_Buchen(uint8_t(m), amount, false)) return 0;
    // The statistic takes in the issue surcharge too, although that is booked only further down.
    Manager_I32_Setzen(m, Stat_Investitionen, Manager_I32(m, Stat_Investitionen) + amount + Festgeld_Aufschlag);
    uint8_t* p = Festgeld_Papier(m, place);
    std::memcpy(p, o, 12);
    Manager_Hinweis(m, "Es fallen Ausgabeaufschl\x84ge\r in H\x94he von 5.000 DM an.");
    Konto_Buchen(uint8_t(m), Festgeld_Aufschlag, true);
    // Must follow the copy, which supplies the term. A year counts as 365 days: three years bought
    // on day 100 fall due on day 1195.
    put32(p + FG::Faellig, int32_t(p[FG::Jahre]) * 365 + int32_t(Spieltag_Zaehler));
    return 1;
}

int32_t Festgeld_Verkaufen(int32_t row) {
    const int32_t m = manager();
    int32_t places[10];
    const int32_t n = Festgeld_Depot_Liste(places);
    // The line is checked against the list as it stands now, not as it was drawn.
    if (m < 0 || row < 0 || row >= n) return 0;
    if (Manager_Dialog(m,
                       "Wollen Sie das Papier wirklich verkaufen?\r Ihnen gehen dann s\x84mtliche Zinsen verloren!",
                       0x0101) != 1)
        return 0;
    uint8_t* p = Festgeld_Papier(m, places[row]);
    // The negative sign turns the payment into a credit. Only the amount invested comes back,
    // without interest.
    Konto_Buchen(uint8_t(m), -get32(p), true);
    // Zeroing the record also frees the place, since an amount of 0 counts as empty.
    std::memset(p, 0, 12);
    return 1;
}

const char* Festgeld_Angebot_Zeile(int32_t offer, char* text, int32_t size) {
    text[0] = 0;
    const uint8_t* o = Festgeld_Angebot(offer);
    if (!o) return text;
    char money[48], middle[96];
    // The rate is stored in tenths: 65 is printed as 6.5.
    std::snprintf(middle, sizeof middle, "%s@TZ0352%d.%d #@TR0436", geld(money, get32(o)), o[FG::Zinssatz] / 10,
                  o[FG::Zinssatz] % 10);
    std::snprintf(text, size_t(size), "@TL0004%s@TR0315%s%d%s", Festgeld_Ausgeber(o[FG::Ausgeber]), middle,
                  o[FG::Jahre], " Jahre");
    return text;
}

const char* Festgeld_Depot_Zeile(int32_t place, char* text, int32_t size) {
    // Set first, so that an invalid place yields an empty line instead of old buffer contents.
    text[0] = 0;
    const uint8_t* p = Festgeld_Papier(manager(), place);
    if (!p) return text;
    char amount[48], interest[48], date[48] = "", rest[200];
    Date_Text(uint32_t(get32(p + FG::Faellig)), date, 0);
    // Amount and interest need separate buffers, because both texts are used in the same call.
    std::snprintf(rest, sizeof rest, "@TR0239%s@TR0322%s@TZ0352%d.%d#@TR0436%s", geld(amount, get32(p)),
                  geld(interest, Festgeld_Zinsen(p)), p[FG::Zinssatz] / 10, p[FG::Zinssatz] % 10, date);
    std::snprintf(text, size_t(size), "@TL0004%s%s", Festgeld_Ausgeber(p[FG::Ausgeber]), rest);
    return text;
}

void Festgeld_Angebote_Zeigen(RastPort* screen, RastPort*) {
    Trace_Name("Get_Tabelle_Festgeld");
    if (!fenster_beginnen()) return;
    Bar(fenster, 0, 82, kW, 16, kTitel);
    Print_Layout(fenster, "@TZ0220Festgeld", 0, 84, kWeiss, nullptr);
    Print_Layout(fenster, "@TL0004Ausgabe durch@TZ0274Wert@TZ0352Zinssatz@TZ0408Laufzeit", 0, 106, kWeiss, nullptr);
    // The position and number of lines must be known before the list is finished, and
    // Festgeld_Zeile_Waehlen later uses them for the mouse.
    liste_y = 122;
    liste_n = Festgeld_Plaetze;
    depot_gezeigt = false;
    fenster_abschliessen(screen);
}

void Festgeld_Depot_Zeigen(RastPort* screen, RastPort*) {
    Trace_Name("Get_Tabelle_Festgeld");
    if (!fenster_beginnen()) return;
    liste_n = Festgeld_Depot_Liste(depot_platz);
    depot_gezeigt = true;
    // Centres the block of headings and lines around y = 180: three papers give 180 - 51 = 129,
    // ten give 80. The first line follows 38 pixels below.
    const int32_t top = 180 - (liste_n * 14 + 60) / 2;
    Bar(fenster, 0, top - 2, kW, 16, kTitel);
    Print_Layout(fenster, "@TZ0220Festgeld", 0, top, kWeiss, nullptr);
    Print_Layout(fenster, "@TL0004Ausgabe durch@TZ0202Wert@TZ0285Zinsen@TZ0352Zinssatz@TZ0408Auszahlung", 0,
                 top + 22, kWeiss, nullptr);
    liste_y = top + 38;
    fenster_abschliessen(screen);
}

// Moves the highlight along with the mouse and reports a line only when it is clicked; mere
// hovering returns -1.
int32_t Festgeld_Zeile_Waehlen(RastPort*) {
    if (!fenster || liste_y < 0) return -1;
    const int32_t px = Get_Mouse_X(), py = Get_Mouse_Y() - 60 - liste_y + 1;
    int32_t under = -1;
    if (px >= 100 && px < 100 + kW && py >= 0 && py < 14 * liste_n) under = py / 14;
    if (under != markiert) {
        Wait_Vbl(1);
        const int32_t old = markiert;
        markiert = under;
        // Only the line left and the line entered are redrawn; -1 stands for no line and is
        // skipped.
        for (int32_t line : {old, under})
            if (line >= 0) {
                zeile_zeichnen(line, line == under);
                zeigen(liste_y + 14 * line - 1, 14);
            }
    }
    if (under < 0 || Get_Buttons() != 1) return -1;
    Wait_Release();
    return under;
}

void Festgeld_Seite_Oeffnen(RastPort* screen, Button* buttons) {
    Finanz_Seite_Rahmen(screen, buttons, 2, knoepfe, 2);
    if (depot_modus())
        Festgeld_Depot_Zeigen(screen, BackgroundRP);
    else
        Festgeld_Angebote_Zeigen(screen, BackgroundRP);
}

void Festgeld_Seite_Schritt(RastPort* screen) {
    const int32_t b = Pulldown_Select(screen, knoepfe, 2, 0, 0);
    if (b == 0 || b == 1) {
        // The two lists are exclusive: pressing either flips both.
        const uint8_t depot = knoepfe[0].selected;
        knoepfe[0].selected = uint8_t(!depot);
        knoepfe[1].selected = depot;
        if (ScreenRP) Draw_Pulldown_Saved(ScreenRP, BackgroundRP, knoepfe, 2);
        if (screen && screen != ScreenRP) Draw_Pulldown_Saved(screen, BackgroundRP, knoepfe, 2);
        if (depot_modus())
            Festgeld_Depot_Zeigen(screen, BackgroundRP);
        else
            Festgeld_Angebote_Zeigen(screen, BackgroundRP);
        return;
    }
    const int32_t line = Festgeld_Zeile_Waehlen(screen);
    if (line < 0) return;
    // Remembers which list the line belongs to, so the same list is redrawn afterwards.
    const bool depot = depot_gezeigt;
    // Redrawn only after a completed deal; a sale shortens the depot list and shifts the lines
    // below it.
    if (depot ? Festgeld_Verkaufen(line) : Festgeld_Kaufen(line)) {
        if (depot)
            Festgeld_Depot_Zeigen(screen, BackgroundRP);
        else
            Festgeld_Angebote_Zeigen(screen, BackgroundRP);
    }
}

void Festgeld_Bilder_Freigeben() {
    if (fenster) fenster = Free_RP(fenster);
    // With liste_y at -1, Festgeld_Zeile_Waehlen reports nothing until a list has been drawn
    // again.
    liste_y = -1;
    liste_n = 0;
    markiert = -1;
}
