// The marketing pages: offers and places of boards, shirt and TV in the running and the
// following period, the board panorama, the shirt built from its two layers, the TV picture
// with its animation, the balance and entry boxes, accepting offers, the extension check and
// the investments.
#include "management/marketing.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/monatsgeld.h"
#include "management/werbung.h"
#include "menus/tabellen_rahmen.h"
#include "menus/verein_menue.h"
#include "platform/archives/all_archive.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/buttons.h"
#include "platform/kit/calculator.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_pixels.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// These variables carry the page state between building a page and its input passes.
// Marketing_Kategorie is 0 for boards, 1 for shirt and 2 for TV; Marketing_Periode is 0 for the
// running period and 1 for the following one. Both decide which part of the manager's record the
// helpers below address, so after a change of either, the derived lists have to be fetched again.
int32_t Marketing_Kategorie = 0;
int32_t Marketing_Periode = 0;
// Holds the indices of the offers that have an amount, without gaps. Slider positions, logos and
// Marketing_Angebot_Bestes count in this list and not in the record's offer table.
int32_t Marketing_Angebot_Liste[10] = {};
int32_t Marketing_Angebot_Anzahl = 0;
int32_t Marketing_Angebot_Bestes = 0;
// Both arrays are filled for the chosen category and period. Boards use entries 0 to 13, while
// shirt and TV use entry 0 alone; 255 in Marketing_Sponsor means no sponsor.
uint8_t Marketing_Frei[14] = {};
uint8_t Marketing_Sponsor[14] = {};
int32_t Marketing_Freie_Plaetze = 0;
// Points straight into the manager's record, so a write through it changes the stored offer or
// contract. Marketing_Ansicht tells how to read it: 0 for an offer, 1 for a place with its
// contract.
uint8_t* Marketing_Eintrag = nullptr;
int32_t Marketing_Ansicht = 0;
int32_t Banden_Scroll = 0;

namespace {

// The page measures 440 x 340 and is shown at (100, 60), so a screen coordinate is the page
// coordinate plus that offset. Code that redraws single parts later uses the screen values
// directly.
constexpr int32_t kW = 440, kH = 340, kText = 0x0821;
constexpr const char* kVoll = "Es sind leider nicht gen\x81gend Werbepl\x84tze frei!";

Button annehmen_knopf[1] = {{"annehmen", 394, 336, 1, 0, 0}};
Button folge_knopf[1] = {{"Folgevertr\x84ge", 284, 336, 1, 0, 0}};
Button invest_knoepfe[3] = {
    {"investieren", 166, 336, 1, 0, 0}, {"investieren", 316, 336, 1, 0, 0}, {"investieren", 466, 336, 1, 0, 0}};

RastPort* panorama = nullptr;
RastPort* text_ebene = nullptr;
RastPort* logos[10] = {};
RastPort* trikot = nullptr;
RastPort* tv_animation = nullptr;
Scroll_View angebot_regler, panorama_regler;
// Left edges of the 14 boards in panorama pixels; the fifteenth entry is the right edge of the
// last board, so board i covers banden_x[i] up to but excluding banden_x[i + 1].
int32_t banden_x[15] = {};
// Both serve the small overview strip and describe the running period, even while the page shows
// the following one.
uint8_t uebersicht_sponsor[14] = {}, dauer_klasse[14] = {};
// Marks are the sponsor number plus 1 for the chosen period, which leaves 0 for a place without a
// contract.
uint8_t trikot_marke = 0, tv_marke = 0;
// The board the pointer lay on in the previous input pass, or -1. Comparing against it limits
// redrawing to the moment the pointer moves to another board.
int32_t banden_zeiger = -1;
bool im_vertrag = false;  // the pointer lies on a place (contract view)

// Falls back to manager 0 when the current number is not one of the four record slots, so that the
// record access below stays within the table.
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : 0;
}
uint8_t* record() {
    return Manager_Daten[manager()];
}
uint16_t farbe(int32_t n) {
    return uint16_t(Colour_Table[n] & 0xFFFF);
}
// The amount is the first four bytes of an entry, and 0 marks the entry as empty. It is copied
// bytewise because entries lie in a byte record with no promise of alignment.
int32_t betrag(const uint8_t* e) {
    int32_t v;
    std::memcpy(&v, e, 4);
    return v;
}
void betrag_setzen(uint8_t* e, int32_t v) {
    std::memcpy(e, &v, 4);
}
// Each place takes 24 bytes: 12 for the running period, then 12 for the following one. Places 0 to
// 13 are the boards, 14 is the shirt and 15 is TV. Within an entry, bytes 0-3 are the amount, 4
// the contract number, 5 the months, the low seven bits of 6 the extension months and 7 the
// sponsor. Place 2 in period 1 starts at 2 * 24 + 12 = 60.
uint8_t* platz(int32_t i, int32_t period) {
    return record() + MK::Plaetze + 24 * i + 12 * period;
}
int32_t angebot_basis() {
    return Marketing_Kategorie == 0 ? MK::Angebote_Banden : Marketing_Kategorie == 1 ? MK::Angebote_Trikot
                                                                                     : MK::Angebote_TV;
}
int32_t angebot_zahl() {
    return Marketing_Kategorie == 2 ? 5 : 10;
}
// Offers have the same 12-byte layout as places, so accepting one is a plain copy. Only byte 4
// differs in meaning: in a board offer it is the number of boards, in a placed contract the
// contract number.
uint8_t* angebot(int32_t i) {
    return record() + angebot_basis() + 12 * i;
}
int32_t sponsor_text(int32_t sponsor) {
    return (Marketing_Kategorie == 2 ? 308 : 298) + std::clamp(sponsor, 0, 9);
}
// An entry with an amount occupies its place unless bit 0x80 of byte 6 is set. In the following
// period a place also counts as occupied while its running entry is empty, so a follow-up contract
// can only be put behind an existing one.
bool belegt(int32_t i, int32_t period) {
    const uint8_t* e = platz(i, period);
    if (betrag(e) && !(e[6] & 0x80)) return true;
    return period == 1 && !betrag(platz(i, 0));
}
int32_t i32(int32_t offset) {
    return Manager_I32(manager(), offset);
}

void bild_frei(RastPort*& p) {
    if (p) p = Free_RP(p);
}

// Pictures are stored by position in Marketing_Angebot_Liste, so that list must be fetched first.
// The old pictures are freed beforehand because each page build loads the set again.
void logos_laden() {
    for (auto& l : logos) bild_frei(l);
    for (int32_t k = 0; k < Marketing_Angebot_Anzahl && k < 10; ++k) {
        const int32_t s = std::clamp<int32_t>(angebot(Marketing_Angebot_Liste[k])[7], 0, 9);
        const int32_t n = Marketing_Kategorie == 2 ? 269 + std::min(s, 4) : 253 + s;
        if ((logos[k] = Load_Gfx(n))) Make_Transparent(logos[k]);
    }
}

// Bars shared by the boards, shirt and TV pages, blended onto the background.
void grund(RastPort* p, RastPort* background) {
    kit::Work_Picture blend(kW, kH, Screen_Depth);
    // The page's areas are registered anew with each build, so those of the previous page have to
    // go first.
    Tabelle_Areas_Clear();
    Bar(p, 0, 0, kW, kH, 0);
    Bar(p, 0, 0, kW, 16, farbe(27));
    Tabelle_Area_Add(0, 0, kW, 16), Tabelle_Area_Add(0, 18, kW, 190);
    Bar(p, 0, 210, 146, 12, farbe(27)), Bar(p, 294, 210, 146, 12, farbe(27));
    Tabelle_Area_Add(0, 210, kW, 94);
    for (int32_t y : {226, 240, 254}) Bar(p, 0, y, 146, 12, farbe(25)), Bar(p, 294, y, 146, 12, farbe(25));
    Bar(p, 0, 270, 146, 30, farbe(25));
    Bar(p, 0, 304, kW, 16, farbe(27)), Tabelle_Area_Add(0, 304, kW, 16);
    if (blend) {
        // Takes the piece of background that the page will cover, so the bars are blended with
        // what lies behind them on the screen.
        if (background) Blit(background, 100, 60, kW, kH, blend.get(), 0, 0);
        Blende(blend.get(), p, p, 0, 0, 2, 11);
    }
    if (Helv09) Set_Font(p, Helv09, 16, 1);
    Print_Layout(p, "@TZ0220Marketing", 0, 4, kText, nullptr);
    Tabelle_Titel_Zeigen(p, 4, 308);
}

void zeilen_bilanz(RastPort* p, int32_t y) {
    char a[48], line[120];
    const int32_t in = Einnahmen_Berechnen(0), out = Ausgaben_Berechnen(0);
    // The literal is split after \x9a because the following b and e are hex digits and would
    // otherwise be read as part of the escape.
    Print_Layout(p, "@TL0004\x9a" "berschu\xe1", 0, y + 2, kText, nullptr);
    Format_Money(a, in, 0x181, "");
    std::snprintf(line, sizeof line, "@TL0004Einnahmen@TR0142%s", a);
    Print_Layout(p, line, 0, y + 18, kText, nullptr);
    Format_Money(a, out, 0x181, "");
    std::snprintf(line, sizeof line, "@TL0004Ausgaben@TR0142%s", a);
    Print_Layout(p, line, 0, y + 32, kText, nullptr);
    Format_Money(a, in - out, 0x181, "");
    std::snprintf(line, sizeof line, "@TL0004Saldo@TR0142%s", a);
    Print_Layout(p, line, 0, y + 46, kText, nullptr);
}

void zeilen_eintrag(RastPort* p, int32_t x, int32_t y) {
    // With no entry, or one without an amount, nothing is printed and the box keeps its empty
    // bars.
    const uint8_t* e = Marketing_Eintrag;
    if (!e || !betrag(e)) return;
    char line[160], dauer[48], a[48];
    std::snprintf(line, sizeof line, "@TL%04d%s", x + 4, Text(sponsor_text(e[7])));
    Print_Layout(p, line, 0, y + 2, kText, nullptr);
    std::snprintf(dauer, sizeof dauer, "%d Monat%s", e[5], e[5] > 1 ? "e" : "");
    // The extension is shown as the total in brackets: 5 months with an extension of 3 gives "5
    // Monate (8)". The text goes through a second buffer because snprintf must not read from the
    // buffer it writes to.
    if (const int32_t n = e[6] & 0x7F) {
        char with[48];
        std::snprintf(with, sizeof with, "%s (%d)", dauer, e[5] + n);
        std::snprintf(dauer, sizeof dauer, "%s", with);
    }
    std::snprintf(line, sizeof line, "@TL%04dDauer@TR%04d%s", x + 4, x + 142, dauer);
    Print_Layout(p, line, 0, y + 18, kText, nullptr);
    if (Marketing_Kategorie == 0) {
        // Byte 4 of an offer already is the board count. For a placed contract it is the contract
        // number, so the count comes from the places that carry the same number.
        const int32_t boards = Marketing_Ansicht == 0 ? e[4] : Zaehle_Banden(Marketing_Periode, e[4]);
        std::snprintf(line, sizeof line, "@TL%04dBanden@TR%04d%d", x + 4, x + 142, boards);
        Print_Layout(p, line, 0, y + 32, kText, nullptr);
    }
    Format_Money(a, betrag(e), 0x181, "");
    std::snprintf(line, sizeof line, "@TL%04d%s@TR%04d%s", x + 4, Marketing_Ansicht == 0 ? "Angebot" : "Einnahme",
                  x + 142, a);
    Print_Layout(p, line, 0, y + 46, kText, nullptr);
}

// Redraws one of the two info boxes without rebuilding the page. The offsets match the full page:
// y 270 is 60 + 210, and the right box at x 394 is 100 + 294. The text helpers therefore run with
// origin 0 here and with 210 or 294 during a page build.
void kasten(int32_t x, bool bilanz) {
    kit::Work_Picture box(146, 58, Screen_Depth), bars(146, 58, Screen_Depth);
    if (!box || !bars || !ScreenRP) return;
    if (BackgroundRP) Blit(BackgroundRP, x, 270, 146, 58, box.get(), 0, 0);
    Bar(bars.get(), 0, 0, 146, 58, 0);
    Bar(bars.get(), 0, 0, 146, 12, farbe(27));
    for (int32_t y : {16, 30, 44}) Bar(bars.get(), 0, y, 146, 12, farbe(25));
    Blende(box.get(), bars.get(), bars.get(), 0, 0, 2, 11);
    if (Helv09) Set_Font(bars.get(), Helv09, 16, 1);
    if (bilanz) zeilen_bilanz(bars.get(), 0);
    else zeilen_eintrag(bars.get(), 0, 0);
    Blit(bars.get(), 0, 0, 146, 58, ScreenRP, x, 270);
    // The box also goes into the second background, because other redraws restore parts of the
    // screen from there and would bring back the old text.
    if (Background2RP) Blit(bars.get(), 0, 0, 146, 58, Background2RP, x, 270);
}
void kaesten() {
    kasten(100, true);
    kasten(394, false);
}

void uebersicht(RastPort* p, int32_t x, int32_t y) {
    auto bild = [&](int32_t n, int32_t px, int32_t py) {
        if (RastPort* b = Load_Gfx(n)) {
            Make_Transparent(b);
            Blit_Transp(b, 0, 0, b->bitmap->width, b->bitmap->height, p, px, py, 0);
            Free_RP(b);
        }
    };
    bild(220, x + 2, y + 10);
    // The mark's picture follows the duration class, with class 0 raised to 1. A contract of 7
    // months has class 7 / 3 = 2 and uses picture 222; from 15 months on it is class 5 and picture
    // 225.
    for (int32_t i = 0; i < 14; ++i)
        if (uebersicht_sponsor[i] != 255) bild(220 + std::max(dauer_klasse[i] % 6, 1), x + 4 + 4 * i, y + 10);
    const uint8_t* s = platz(14, 0);
    const uint8_t* t = platz(15, 0);
    // The first picture of each series stands for an empty place: 226 for the shirt and 237 for
    // TV. Sponsor 0 then gives 227 and 238, and the upper limits keep the number inside its own
    // series.
    bild(226 + (betrag(s) ? std::min(s[7] + 1, 10) : 0), x + 72, y + 12);
    bild(237 + (betrag(t) ? std::min(t[7] + 1, 5) : 0), x + 109, y + 12);
}

// The position counts in the offer list. An invalid position or a picture that could not be loaded
// draws nothing.
void offer_logo(RastPort* p, int32_t x, int32_t y, int32_t position) {
    if (position < 0 || position >= Marketing_Angebot_Anzahl || !logos[position]) return;
    RastPort* l = logos[position];
    Blit_Transp(l, 0, 0, l->bitmap->width, l->bitmap->height, p, x, y, 0);
}

// Callback of the offer slider. It makes the offer at the slider's position the current entry and
// redraws just the logo field and the right box. The field's background is restored first because
// the logo is drawn with transparency over the previous one.
void angebot_geaendert() {
    const int32_t k = angebot_regler.x_value;
    if (k < 0 || k >= Marketing_Angebot_Anzahl) return;
    Marketing_Eintrag = angebot(Marketing_Angebot_Liste[k]);
    Marketing_Ansicht = 0;
    if (ScreenRP && BackgroundRP) Blit(Background2RP ? Background2RP : BackgroundRP, 256, 280, 132, 24, ScreenRP,
                                       256, 280);
    if (ScreenRP) offer_logo(ScreenRP, 256, 280, k);
    kasten(394, false);
}

void panorama_fenster() {
    if (!panorama) return;
    // The visible 440 pixels go to the second background as well, so a later restore from it shows
    // the current scroll position.
    for (RastPort* to : {ScreenRP, Background2RP})
        if (to) Blit(panorama, Banden_Scroll, 0, kW, 158, to, 100, 80);
}
void panorama_geaendert() {
    const int32_t v = panorama_regler.x_value;
    if (v < 0) return;
    // The panorama is 1280 wide and the window 440, so the left edge can be at most 840.
    Banden_Scroll = std::clamp(v, 0, 1280 - kW);
    panorama_fenster();
}

// Sets a slider up from an empty state after freeing its old data. Nothing is drawn here; the
// callers follow with Scroll_View_Check, passing the starting position.
void regler(Scroll_View& r, int32_t x, int32_t y, int32_t w, int32_t max, void (*cb)()) {
    Scroll_View_Free(&r);
    r = Scroll_View{};
    r.view_x = int16_t(x), r.view_y = int16_t(y), r.view_width = int16_t(w), r.view_height = 20;
    r.track_width = int16_t(w), r.track_height = 20;
    r.frame_width = 16, r.frame_height = 20, r.ball_width = 16, r.ball_height = 20;
    r.x_min = 0, r.x_max = int16_t(max);
    r.no_default = 1;
    r.callback = cb;
}

void knoepfe_zeichnen(RastPort* screen) {
    // The follow-up button stays pressed as long as the following period is shown, so its state is
    // taken from Marketing_Periode at each drawing.
    folge_knopf[0].selected = uint8_t(Marketing_Periode);
    for (RastPort* to : {screen, ScreenRP})
        if (to) Draw_Pulldown(to, annehmen_knopf, 1), Draw_Pulldown(to, folge_knopf, 1);
}

// The part all three advertising pages share after the category's picture.
void abschluss(RastPort* p, RastPort* target) {
    zeilen_bilanz(p, 210);
    zeilen_eintrag(p, 294, 210);
    offer_logo(p, 156, 220, Marketing_Angebot_Bestes);
    uebersicht(p, 0, 260);
    if (text_ebene) Blit_Transp(text_ebene, 0, 0, kW, kH, p, 0, 0, 0);
    // Everything before this is drawn into the page picture. Buttons and slider come afterwards
    // because they are drawn on the screen itself and the page would cover them.
    Show_Tabelle(p, target, 0, 100, 60);
    knoepfe_zeichnen(target);
    Scroll_View_Free(&angebot_regler);
    // A single offer needs no slider. angebot_ansicht then takes the best offer's position in
    // place of the slider's.
    if (Marketing_Angebot_Anzahl > 1) {
        regler(angebot_regler, 248, 308, 144, Marketing_Angebot_Anzahl - 1, angebot_geaendert);
        if (ScreenRP) Scroll_View_Check(&angebot_regler, ScreenRP, Marketing_Angebot_Bestes, -1);
    }
}

// Gathers the data for one page build. The places are fetched twice: first with the period forced
// to 0 to keep a copy of the running sponsors for the overview strip, then for the chosen period,
// which overwrites Marketing_Sponsor. The logos come last because they are loaded along the offer
// list.
void vorbereiten(int32_t category) {
    Marketing_Kategorie = category;
    const int32_t period = Marketing_Periode;
    Marketing_Periode = 0;
    Marketing_Plaetze_Holen();
    std::memcpy(uebersicht_sponsor, Marketing_Sponsor, 14);
    Marketing_Periode = period;
    Marketing_Plaetze_Holen();
    Marketing_Angebote_Holen();
    logos_laden();
    if (!text_ebene) text_ebene = Open_Lock_RP(kW, kH, Screen_Depth);
    if (text_ebene) Bar(text_ebene, 0, 0, kW, kH, 0);
    // Resetting the pointer state makes the next input pass treat whatever lies under the pointer
    // as newly entered.
    banden_zeiger = -1;
    im_vertrag = false;
}

// Returns the right box from a contract to the offer chosen on the slider, or to the best offer
// where no slider exists. With no offers the entry becomes null and the box stays empty.
void angebot_ansicht() {
    const int32_t k = angebot_regler.work ? angebot_regler.x_value : Marketing_Angebot_Bestes;
    Marketing_Eintrag = Marketing_Angebot_Anzahl && k >= 0 && k < Marketing_Angebot_Anzahl
                            ? angebot(Marketing_Angebot_Liste[k])
                            : nullptr;
    Marketing_Ansicht = 0;
}

// Rebuilds the whole page after a change to offers or contracts. Callers return straight
// afterwards, since entry pointer, offer list and sliders may all have changed.
void neu_bauen(RastPort* screen) {
    Verein_Seiten_Freigeben();
    Marketing_Seite(screen, Verein_Seite_Knoepfe);
}

}  // namespace

void Marketing_Angebote_Holen() {
    Marketing_Angebot_Anzahl = 0;
    Marketing_Angebot_Bestes = 0;
    Marketing_Eintrag = nullptr;
    int32_t best = 0;
    for (int32_t i = 0; i < angebot_zahl(); ++i) {
        const int32_t a = betrag(angebot(i));
        if (!a) continue;
        // The best offer is noted by the position it is about to take in the list, so this has to
        // happen before the append. With amounts 0, 5000, 8000, 0 the list becomes {1, 2} and the
        // best position is 1. Among equal amounts the first one wins.
        if (a > best) {
            best = a;
            Marketing_Angebot_Bestes = Marketing_Angebot_Anzahl;
            Marketing_Eintrag = angebot(i);
        }
        Marketing_Angebot_Liste[Marketing_Angebot_Anzahl++] = i;
    }
    Marketing_Ansicht = 0;
}

// Fills the free flags, sponsors and marks for the chosen category and period. It has to run again
// after a change of period or an accepted offer, because Banden_Annehmen checks against the count
// of free places computed here.
void Marketing_Plaetze_Holen() {
    const int32_t first = Marketing_Kategorie == 0 ? 0 : Marketing_Kategorie == 1 ? 14 : 15;
    const int32_t n = Marketing_Kategorie == 0 ? 14 : 1;
    const int32_t p = Marketing_Periode;
    Marketing_Freie_Plaetze = 0;
    std::fill(std::begin(Marketing_Frei), std::end(Marketing_Frei), 0);
    std::fill(std::begin(Marketing_Sponsor), std::end(Marketing_Sponsor), 255);
    for (int32_t k = 0; k < n; ++k) {
        const uint8_t* e = platz(first + k, p);
        Marketing_Frei[k] = belegt(first + k, p) ? 0 : 1;
        Marketing_Sponsor[k] = betrag(e) ? e[7] : 255;
        Marketing_Freie_Plaetze += Marketing_Frei[k];
    }
    for (int32_t i = 0; i < 14; ++i) {
        const uint8_t* e = platz(i, 0);
        // The duration class is the number of full quarters left, at most 5, and is taken from the
        // running period whatever period is chosen.
        dauer_klasse[i] = betrag(e) ? uint8_t(std::min(e[5] / 3, 5)) : 0;
    }
    const uint8_t* s = platz(14, p);
    const uint8_t* t = platz(15, p);
    trikot_marke = betrag(s) ? uint8_t(s[7] + 1) : 0;
    tv_marke = betrag(t) ? uint8_t(t[7] + 1) : 0;
}

// All boards of one accepted offer share a contract number, so counting that number gives the size
// of the contract.
int32_t Zaehle_Banden(int32_t period, int32_t contract) {
    int32_t n = 0;
    for (int32_t i = 0; i < 14; ++i)
        if (platz(i, period)[4] == contract) ++n;
    return n;
}

void Banden_Panorama(const uint8_t* sponsors, const uint8_t* free) {
    if (!panorama) panorama = Open_Lock_RP(1280, 158, Screen_Depth);
    if (!panorama) return;
    Bar(panorama, 0, 0, 1280, 158, 0);
    int32_t x = 0;
    // Appends one picture at the current right end and moves that end by the picture's own width.
    // If loading fails, the end stays where it is and the board gets a width of zero, which the
    // pointer can't hit.
    auto setzen = [&](int32_t n, bool hell) {
        RastPort* b = Load_Gfx(n);
        if (!b) return;
        const int32_t w = b->bitmap->width;
        Blit(b, 0, 0, w, std::min(b->bitmap->height, 158), panorama, x, 0);
        if (hell) Brighten_Area(panorama, x, 0, w, 158, 50);
        x += w;
        Free_RP(b);
    };
    setzen(217, false);
    for (int32_t i = 0; i < 14; ++i) {
        banden_x[i] = x;
        const int32_t s = sponsors[i];
        // Each board has ten pictures, one per sponsor, from 281 on: board 2 with sponsor 3 uses
        // 281 + 20 + 3 = 304. An empty board uses 422 plus its number. Free places are brightened,
        // which can include one that still shows a sponsor.
        setzen(s == 255 ? 422 + i : 281 + 10 * i + std::min(s, 9), free[i] != 0);
    }
    banden_x[14] = x;
    setzen(218, false);
}

int32_t Banden_Waehlen() {
    // A press of button 1 with the pointer in the top left corner of the screen calls
    // Werbeangebote_Erzeugen for the current manager.
    if (Get_Mouse_X() == 0 && Get_Mouse_Y() == 0 && Get_Buttons() == 1) Werbeangebote_Erzeugen(manager());
    int32_t unter = -1;
    if (Mouse_In_Rect(100, 80, kW, 158)) {
        // Turns the screen position into a panorama position: pointer 250 with a scroll of 300
        // gives 250 - 100 + 300 = 450.
        const int32_t x = Get_Mouse_X() - 100 + Banden_Scroll;
        for (int32_t i = 0; i < 14; ++i)
            if (x >= banden_x[i] && x < banden_x[i + 1]) unter = i;
    }
    if (unter != banden_zeiger) {
        // The highlight was drawn on the screen alone, so copying the window from the panorama
        // again removes it.
        if (banden_zeiger >= 0) panorama_fenster();
        if (unter >= 0 && ScreenRP) {
            // A board may be partly scrolled out of view; the highlight is cut to the 440-pixel
            // window so that it does not reach into the rest of the page.
            const int32_t x0 = std::max(banden_x[unter] - Banden_Scroll, 0) + 100;
            const int32_t x1 = std::min(banden_x[unter + 1] - Banden_Scroll, kW) + 100;
            if (x1 > x0) Brighten_Area(ScreenRP, x0, 80, x1 - x0, 158, 50);
        }
        banden_zeiger = unter;
    }
    return unter;
}

// Colours two 8-bit shade layers into one 16-bit shirt picture. colour_a applies to the btrikot
// layer and colour_b to the atrikot layer. The caller owns the result, which is null if it could
// not be opened and blank if one of the sources did not load.
RastPort* Trikot_Bild(int32_t colour_a, int32_t colour_b) {
    colour_a = std::clamp(colour_a, 0, 15), colour_b = std::clamp(colour_b, 0, 15);
    RastPort* a = Load_All_Image(Make_Path("atrikot.all", 2), nullptr, 8);
    RastPort* b = Load_All_Image(Make_Path("btrikot.all", 2), nullptr, 8);
    RastPort* shades = Load_Gfx(219);
    RastPort* out = Open_Lock_RP(302, 191, Screen_Depth);
    if (out) Bar(out, 0, 0, 302, 191, 0);
    if (a && b && shades && out && Lock_RP(a) && Lock_RP(b) && Lock_RP(shades) && Lock_RP(out)) {
        const uint16_t* pal = reinterpret_cast<const uint16_t*>(shades->bitmap->plane);
        const int32_t pal_n = shades->bitmap->width * shades->bitmap->height;
        auto shade = [&](int32_t c, int32_t s) -> uint16_t {
            // The shade table has 32 entries per colour: colour 3 at shade 10 is entry 106. A
            // result of 0 is raised to 1 because 0 marks an unset pixel, both for the second layer
            // below and for the transparent drawing of the shirt.
            const int32_t i = 32 * c + s;
            const uint16_t v = i < pal_n ? pal[i] : 0;
            return v ? v : 1;
        };
        uint16_t* o = reinterpret_cast<uint16_t*>(out->bitmap->plane);
        const int32_t w = std::min({302, a->bitmap->width, b->bitmap->width});
        const int32_t h = std::min({191, a->bitmap->height, b->bitmap->height});
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const uint8_t pa = a->bitmap->plane[x + ptrdiff_t(y) * a->bitmap->width];
                const uint8_t pb = b->bitmap->plane[x + ptrdiff_t(y) * b->bitmap->width];
                uint16_t& t = o[x + ptrdiff_t(y) * out->bitmap->width];
                // The atrikot layer goes first and the btrikot layer fills only pixels still at 0,
                // so atrikot wins where both have a shade. Values of 0 or above 31 leave the pixel
                // unset.
                if (pa >= 1 && pa <= 31) t = shade(colour_b, pa);
                if (!t && pb >= 1 && pb <= 31) t = shade(colour_a, pb);
            }
    }
    for (RastPort* p : {a, b, shades})
        if (p) Free_RP(p);
    return out;
}

void Trikot_Logo(RastPort* picture, int32_t x, int32_t y, int32_t mark) {
    if (mark <= 0 || !picture) return;
    // Marks 1 to 10 map to pictures 243 to 252, and mark 0 draws nothing. The logo is centred on
    // the given point, so logos of different sizes sit in the same spot.
    if (RastPort* l = Load_Gfx(242 + std::min(mark, 10))) {
        Make_Transparent(l);
        Blit_Transp(l, 0, 0, l->bitmap->width, l->bitmap->height, picture, x - l->bitmap->width / 2,
                    y - l->bitmap->height / 2, 0);
        Free_RP(l);
    }
}

// Replaces the shirt after a change of period. Shirt, logo and crest are put together off screen
// and land where the page build places them: the logo's 152 + 168 = 320 equals 100 + 220, and its
// 100 + 80 = 180 equals 60 + 120.
void Trikot_Zeigen(int32_t mark) {
    kit::Work_Picture p(304, 192, Screen_Depth);
    if (!p || !ScreenRP) return;
    Bar(p.get(), 0, 0, 304, 192, 0);
    if (trikot) Blit(trikot, 0, 0, 302, 191, p.get(), 1, 0);
    Trikot_Logo(p.get(), 152, 100, mark);
    Draw_Wappen_Klein(Manager_Verein(manager()), p.get(), 178, 46);
    if (Background2RP) Blit(Background2RP, 168, 80, 304, 192, ScreenRP, 168, 80);
    Blit_Transp(p.get(), 0, 0, 304, 192, ScreenRP, 168, 80, 0);
}

void TV_Logo(RastPort* picture, int32_t x, int32_t y, int32_t mark) {
    if (mark < 0 || !picture) return;
    // Unlike the shirt, mark 0 has a picture of its own here, 263, shown when there is no
    // contract. Sponsors follow from 264 to 268, and only a negative mark draws nothing.
    if (RastPort* l = Load_Gfx(263 + std::min(mark, 5))) {
        Make_Transparent(l);
        Blit_Transp(l, 0, 0, 86, 64, picture, x, y, 0);
        Free_RP(l);
    }
}

void TV_Logo_Zeigen(int32_t mark) {
    if (!ScreenRP) return;
    if (Background2RP) Blit(Background2RP, 413, 96, 86, 64, ScreenRP, 413, 96);
    TV_Logo(ScreenRP, 413, 96, mark);
}

void Get_Tabelle_Marketing_Banden(RastPort* target, RastPort* background) {
    Trace_Name("Get_Tabelle_Marketing_Banden");
    vorbereiten(0);
    kit::Work_Picture page(kW, kH, Screen_Depth);
    if (!page) return;
    RastPort* p = page.get();
    grund(p, background);
    Banden_Panorama(Marketing_Sponsor, Marketing_Frei);
    if (panorama) Blit(panorama, Banden_Scroll, 0, kW, 158, p, 0, 20);
    abschluss(p, target);
    regler(panorama_regler, 220, 242, 200, 1280 - kW, panorama_geaendert);
    // Starts the slider at the kept scroll position, so a rebuild after accepting an offer shows
    // the same stretch of boards.
    if (ScreenRP) Scroll_View_Check(&panorama_regler, ScreenRP, Banden_Scroll, -1);
}

void Get_Tabelle_Marketing_Trikot(RastPort* target, RastPort* background) {
    Trace_Name("Get_Tabelle_Marketing_Trikot");
    vorbereiten(1);
    kit::Work_Picture page(kW, kH, Screen_Depth);
    if (!page) return;
    RastPort* p = page.get();
    grund(p, background);
    const uint16_t club = Manager_Verein(manager());
    // The club's two shirt colours are packed into one byte: 0x52 gives colour_a 2 and colour_b 5.
    // The finished picture is kept until Marketing_Loeschen, so rebuilding the colours is not
    // needed for each redraw.
    const uint8_t c = club < Anzahl_Teams ? Team_Trikot[club] : 0;
    if (!trikot) trikot = Trikot_Bild(c & 15, c >> 4);
    if (trikot) Blit_Transp(trikot, 0, 0, 302, 191, p, 220 - 151, 20, 0);
    Trikot_Logo(p, 220, 120, trikot_marke);
    Draw_Wappen_Klein(club, p, 246, 66);
    abschluss(p, target);
}

void Get_Tabelle_Marketing_TV(RastPort* target, RastPort* background) {
    Trace_Name("Get_Tabelle_Marketing_TV");
    vorbereiten(2);
    kit::Work_Picture page(kW, kH, Screen_Depth);
    if (!page) return;
    RastPort* p = page.get();
    grund(p, background);
    if (RastPort* tv = Load_Gfx(274)) {
        Blit(tv, 0, 0, 420, 180, p, 10, 20);
        Free_RP(tv);
    }
    TV_Logo(p, 313, 36, tv_marke);
    abschluss(p, target);
    if (Low_Memory_Mode) return;
    // From here on, a non-null tv_animation also tells the dialogs and messages below that
    // animation 1 is running and has to be paused around them.
    if (!tv_animation && (tv_animation = Load_Gfx(275))) Make_Transparent(tv_animation);
    if (tv_animation) {
        Anim_Set(tv_animation, 246, 112, 160, 148, 7, 1, 160, 1);
        Anim_Start(1);
    }
}

void Get_Tabelle_Marketing_Investitionen(RastPort* target, RastPort* background) {
    Trace_Name("Get_Tabelle_Marketing_Investitionen");
    if (!text_ebene) text_ebene = Open_Lock_RP(kW, kH, Screen_Depth);
    kit::Work_Picture page(kW, kH, Screen_Depth), blend(kW, kH, Screen_Depth);
    if (!page) return;
    RastPort* p = page.get();
    Tabelle_Areas_Clear();
    Bar(p, 0, 0, kW, kH, 0);
    Bar(p, 0, 0, kW, 16, farbe(27)), Tabelle_Area_Add(0, 0, kW, 16), Tabelle_Area_Add(0, 18, kW, 188);
    Bar(p, 0, 208, 143, 16, farbe(26)), Bar(p, 147, 208, 143, 16, farbe(26)), Bar(p, 294, 208, 146, 16, farbe(26));
    Tabelle_Area_Add(0, 208, kW, 16);
    for (int32_t y : {226, 240, 256}) Bar(p, 0, y, kW, 12, farbe(25)), Tabelle_Area_Add(0, y, kW, 14);
    Bar(p, 0, 304, kW, 16, farbe(27)), Tabelle_Area_Add(0, 304, kW, 16);
    if (blend) {
        if (background) Blit(background, 100, 60, kW, kH, blend.get(), 0, 0);
        Blende(blend.get(), p, p, 0, 0, 2, 11);
    }
    if (Helv09) Set_Font(p, Helv09, 16, 1);
    Print_Layout(p, "@TZ0220Marketing", 0, 4, kText, nullptr);
    Tabelle_Titel_Zeigen(p, 4, 308);
    char line[160], a[48];
    for (int32_t k = 0; k < 3; ++k) {
        if (RastPort* pic = Load_Gfx(276 + k)) {
            Blit(pic, 0, 0, 143, 180, p, 147 * k, 20);
            Free_RP(pic);
        }
        // The three columns are 147 pixels apart, which puts their centres at 71, 218 and 365.
        const int32_t cx = 71 + 147 * k;
        std::snprintf(line, sizeof line, "@TZ%04d%s", cx, k == 0 ? "Fanartikel" : Text(k == 1 ? 1262 : 800));
        Print_Layout(p, line, 0, 212, kText, nullptr);
        std::snprintf(line, sizeof line, "@TZ%04dAusgaben dieser Saison", cx);
        Print_Layout(p, line, 0, 228, kText, nullptr);
        Format_Money(a, i32(MK::Investition_Saison + 4 * k), 0x181, "");
        std::snprintf(line, sizeof line, "@TZ%04d%s", cx, a);
        Print_Layout(p, line, 0, 242, kText, nullptr);
        Format_Money(a, i32(MK::Investition + 4 * k), 0x181, "");
        std::snprintf(line, sizeof line, "@TZ%04dAktuell: %s", cx, a);
        Print_Layout(p, line, 0, 258, kText, nullptr);
    }
    Show_Tabelle(p, target, 0, 100, 60);
    for (RastPort* to : {target, ScreenRP})
        if (to) Draw_Pulldown(to, invest_knoepfe, 3);
}

void Marketing_Loeschen() {
    bild_frei(panorama);
    bild_frei(text_ebene);
    Scroll_View_Free(&angebot_regler);
    Scroll_View_Free(&panorama_regler);
    // Emptied sliders have no work data, which is what Marketing_Eingabe and angebot_ansicht test
    // before using them. Scroll position and period are kept on purpose for the next build.
    angebot_regler = Scroll_View{}, panorama_regler = Scroll_View{};
    for (auto& l : logos) bild_frei(l);
    bild_frei(trikot);
    if (tv_animation) {
        // The animation was given this picture in Anim_Set, so it is stopped and cleared before
        // the picture is freed.
        Anim_Stop(1);
        Anim_Clear(1);
        bild_frei(tv_animation);
    }
    banden_zeiger = -1;
}

// Decides on a contract whose months have run out but which carries extension months. It returns 1
// only if the contract was removed, telling the caller to rebuild the page; 0 means there was
// nothing to decide or the contract was extended.
int32_t Vertrag_Verlaengern() {
    uint8_t* e = Marketing_Eintrag;
    if (!e || Marketing_Ansicht != 1 || !(e[6] & 0x7F) || e[5] != 0) return 0;
    const int32_t place = int32_t((e - (record() + MK::Plaetze)) / 24);
    int16_t demand;
    std::memcpy(&demand, e + 8, 2);
    // The sponsor's demand varies by up to 5 percent, and the club's standing must exceed it
    // strictly: a demand of 60 with a roll of 105 becomes 63, so a standing of 63 is still too low
    // and 64 is enough.
    const int32_t want = demand * Random_Range(95, 105) / 100;
    const int32_t worth = int8_t(Vereins_Ansehen(Manager_Verein(manager()), 0) & 0xFF);
    const bool tv = tv_animation != nullptr;
    if (tv) Anim_Stop(1);
    char text[400];
    const char* name = Text(sponsor_text(e[7]));
    int32_t result = 1;
    if (want < worth) {
        std::snprintf(text, sizeof text, "%s%s%s", Text(271), name, Text(272));
        if (Manager_Dialog(manager(), text, 1) == 1) {
            // The extension months become the new duration and are then cleared, so the same
            // extension can't be used twice. Bit 0x80 is kept.
            e[5] = uint8_t(e[6] & 0x7F);
            e[6] &= 0x80;
            result = 0;
        }
    }
    // Reached both when the standing is too low and when the manager declines.
    if (result) {
        std::snprintf(text, sizeof text, "%s%s%s%s", Text(273), name, Text(274), Text(275));
        Manager_Hinweis(manager(), text);
        // Contract number and period are read before the entry is emptied, since the loop below
        // needs them to find the other boards. An entry at byte 84 of the table is place 84 / 24 =
        // 3 and, with remainder 12, belongs to the following period.
        const uint8_t contract = e[4];
        const int32_t period = (e - (record() + MK::Plaetze)) % 24 >= 12 ? 1 : 0;
        betrag_setzen(e, 0);
        e[6] = 0;
        Vertrag_Entfernen(record(), place);
        if (place < 14)
            for (int32_t i = 0; i < 14; ++i) {
                uint8_t* other = platz(i, period);
                if (i != place && betrag(other) && other[4] == contract) betrag_setzen(other, 0), other[6] = 0;
            }
    }
    if (tv) Anim_Start(1);
    return result;
}

bool Banden_Annehmen() {
    uint8_t* o = Marketing_Eintrag;
    if (!o || Marketing_Ansicht != 0 || !betrag(o)) return false;
    // All boards of an offer must fit, as there is no partial acceptance. The free count is the
    // one Marketing_Plaetze_Holen computed for the chosen period.
    if (o[4] > Marketing_Freie_Plaetze) return false;
    const int32_t p = Marketing_Periode;
    // Fills from place 13 downwards, so an offer of 3 boards takes 13, 12 and 11; the free places
    // therefore have to lie at the back. In each copy, byte 4 changes from the board count to the
    // shared contract number, which is why the counter moves on only after the loop.
    for (int32_t k = 0, i = 13; k < o[4] && i >= 0; ++k, --i) {
        uint8_t* e = platz(i, p);
        std::memcpy(e, o, 12);
        e[4] = Werbe_Zaehler;
    }
    ++Werbe_Zaehler;
    // An amount of 0 takes the offer off the list. This must follow the copying, because the
    // places are copied from this same entry.
    betrag_setzen(o, 0);
    Werbevertraege_Sortieren(p);
    return true;
}

bool Platz_Annehmen() {
    uint8_t* o = Marketing_Eintrag;
    if (!o || Marketing_Ansicht != 0 || !betrag(o)) return false;
    const int32_t place = Marketing_Kategorie == 1 ? 14 : 15;
    // Shirt and TV have a single place each, so one occupied check replaces the count used for
    // boards.
    if (belegt(place, Marketing_Periode)) return false;
    std::memcpy(platz(place, Marketing_Periode), o, 12);
    betrag_setzen(o, 0);
    Werbevertraege_Sortieren(Marketing_Periode);
    return true;
}

// Areas 1 and 2 merely store the amount, and 0 is allowed there. Area 0 is paid at once: it needs
// a positive amount, adds to the season's total and starts a waiting time of 6 to 9 during which
// Marketing_Eingabe refuses another investment.
bool Investition_Buchen(int32_t area, int32_t amount) {
    if (area < 0 || area > 2 || amount < 0) return false;
    const int32_t m = manager();
    if (area != 0) {
        Manager_I32_Setzen(m, MK::Investition + 4 * area, amount);
        return true;
    }
    if (amount == 0) return false;
    // The option is raised only around this booking and must be set back on both outcomes, hence
    // before the result is tested.
    Spiel_Optionen[5] = 1;
    const bool ok = Konto_Buchen(uint8_t(m), amount, false);
    Spiel_Optionen[5] = 0;
    if (!ok) {
        // A failed booking sets the current amount to 0, so the page does not show an investment
        // that was not paid.
        Manager_I32_Setzen(m, MK::Investition, 0);
        return false;
    }
    Manager_I32_Setzen(m, MK::Investition, amount);
    Manager_I32_Setzen(m, MK::Investition_Saison, i32(MK::Investition_Saison) + amount);
    Manager_Daten[m][MK::Fanartikel_Wartezeit] = uint8_t(Random_Range(6, 9));
    Manager_Hinweis(m, Text(1075));
    return true;
}

void Marketing_Eingabe(RastPort* screen) {
    const int32_t t = Pulldown_Select(screen, Marketing_Knoepfe, 4, 0, 0);
    // A click on the tab already open is no change and falls through to the normal input of that
    // page.
    if (t >= 0 && t < 4 && !Marketing_Knoepfe[t].selected) {
        for (int32_t i = 0; i < 4; ++i) Marketing_Knoepfe[i].selected = i == t ? 1 : 0;
        if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Marketing_Knoepfe, 4);
        neu_bauen(screen);
        return;
    }
    const int32_t tab = t >= 0 ? t : [] {
        for (int32_t i = 0; i < 4; ++i)
            if (Marketing_Knoepfe[i].selected) return i;
        return 0;
    }();
    if (tab == 3) {
        const int32_t k = Pulldown_Select(screen, invest_knoepfe, 3, 0, 0);
        if (k < 0 || k > 2) return;
        invest_knoepfe[k].selected = 0;
        if (k == 0 && Manager_Daten[manager()][MK::Fanartikel_Wartezeit]) {
            Meldung(Text(1074));
            return;
        }
        // The step is 50000 for area 0 and 5000 for the others, and the upper limit is seven
        // steps: 350000 or 35000.
        const int32_t M = k == 0 ? 50000 : 5000;
        const int32_t v = Rechner_Eingabe(Text(k == 0 ? 148 : 149), 0, 7 * M, M, 1, M, i32(MK::Investition + 4 * k));
        if (v < 0) return;
        Investition_Buchen(k, v);
        neu_bauen(screen);
        return;
    }
    if (Pulldown_Select(screen, annehmen_knopf, 1, 0, 0) == 0) {
        annehmen_knopf[0].selected = 0;
        if (Marketing_Angebot_Anzahl) {
            // Both functions demand that the current entry is an offer. That holds here because
            // the button lies outside the picture area, and leaving that area has already switched
            // the entry back through angebot_ansicht.
            const bool ok = tab == 0 ? Banden_Annehmen() : Platz_Annehmen();
            if (ok) {
                neu_bauen(screen);
                return;
            }
            if (tv_animation) Anim_Stop(1);
            Meldung(kVoll);
            Werbung_Tipp();
            if (tv_animation) Anim_Start(1);
        }
        knoepfe_zeichnen(screen);
    }
    if (Pulldown_Select(screen, folge_knopf, 1, 0, 0) == 0) {
        // Switches between the two periods. Offers don't depend on the period, so only the places
        // are fetched again and only the picture of the open page is redrawn.
        Marketing_Periode ^= 1;
        Marketing_Plaetze_Holen();
        knoepfe_zeichnen(screen);
        if (tab == 0) {
            Banden_Panorama(Marketing_Sponsor, Marketing_Frei);
            panorama_fenster();
        } else if (tab == 1) {
            Trikot_Zeigen(trikot_marke);
        } else {
            TV_Logo_Zeigen(tv_marke);
        }
    }
    if (angebot_regler.work && ScreenRP) Scroll_View_Check(&angebot_regler, ScreenRP, -1, -1);
    if (tab == 0) {
        if (panorama_regler.work && ScreenRP) Scroll_View_Check(&panorama_regler, ScreenRP, -1, -1);
        // Banden_Waehlen updates banden_zeiger, so the old value has to be saved first to tell
        // entering a board from staying on it.
        const int32_t before = banden_zeiger;
        const int32_t b = Banden_Waehlen();
        if (b >= 0 && b != before) {
            Marketing_Eintrag = platz(b, Marketing_Periode);
            Marketing_Ansicht = 1;
            kaesten();
            // Pointing at a board is enough to trigger the extension question, without a click. If
            // the contract was removed, the page is rebuilt with the places as they now are.
            if (Vertrag_Verlaengern()) neu_bauen(screen);
        } else if (b < 0 && before >= 0) {
            angebot_ansicht();
            kaesten();
        }
        return;
    }
    // Shirt and TV have one place, so the whole area above the info boxes counts as pointing at
    // it. im_vertrag remembers the side, so the boxes are redrawn and an extension is asked for
    // only on crossing the border.
    const bool oben = Get_Mouse_Y() < 270;
    if (oben && !im_vertrag) {
        im_vertrag = true;
        Marketing_Eintrag = platz(tab == 1 ? 14 : 15, Marketing_Periode);
        Marketing_Ansicht = 1;
        if (Vertrag_Verlaengern()) {
            neu_bauen(screen);
            return;
        }
        kaesten();
    } else if (!oben && im_vertrag) {
        im_vertrag = false;
        angebot_ansicht();
        kaesten();
    }
}
