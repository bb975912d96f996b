// The stadium page's input: the side lists of the inner facilities, stand blocks and
// surroundings with the information panel and the offer panel, the ordering panels, the view
// switch, and the data tab's curve switches, price sliders and records grid. The panels are drawn to the screen and to the page's
// background picture; a page rebuilt by the club menu brings the clean page back.
#include "management/stadion_seiten.h"

#include <algorithm>
#include <cstdio>

#include "league/spieldaten.h"
#include "management/finanz_menue.h"
#include "management/stadion.h"
#include "management/stadion_auftrag.h"
#include "management/stadion_bild.h"
#include "menus/reihen.h"
#include "menus/verein_menue.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/kit_pixels.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/shapes.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Runs the stadium page's mouse input one step per call. Stadion_Seite_Schritt finds the selected
// tab, resets the panel state when the page was rebuilt or the tab changed, and passes on to that
// tab's step, whose result 1 asks for the page to be built anew. The inner and stand tabs have two
// phases, told apart by *placing: moving and clicking in the side list, then an ordering panel for
// the clicked entry. The tabs share z, whose grounds must be copied before a panel is painted,
// since Tafel paints into the page's background as well.
int32_t Stadion_Seite_Gebaut = 0;

namespace {

constexpr int32_t kListe_X = 472, kListe_Y = 80, kEintrag_W = 68, kEintrag_H = 24, kEintrag_Abstand = 25;
constexpr int32_t kInfo_X = 380, kInfo_Y = 288, kInfo_W = 160, kInfo_H = 80;
constexpr int32_t kAngebot_X = 100, kAngebot_Y = 288, kAngebot_W = 280, kAngebot_H = 80;
constexpr int32_t kDetail_X = 100, kDetail_Y = 162, kDetail_W = 440, kDetail_H = 16;
// This value has bit 0x40 set, so it must be recognised before the inner-facility bit is tested.
constexpr int32_t kKein_Posten = 255;
constexpr int32_t kText = 0x0821;

// The values are indices into Stadion_Knoepfe, so their order must follow those buttons.
enum Tab { kInnen = 0, kTribuenen = 1, kDaten = 2, kPeripherie = 3 };

// The panel state of the open page; a rebuilt page starts again with a closed panel.
struct Zustand {
    // -1 differs from the page counter's starting value, so the first step takes the grounds.
    int32_t gebaut = -1;
    int32_t tab = -1;
    int32_t eintrag = -1;  // the side-list entry the panel belongs to
    int32_t optionen = 0;
    // A wunsch of 0 means no size was entered; dach and ausbau are 0 or 1 and become picture
    // columns.
    int32_t wunsch = 0, dach = 0, ausbau = 0;
    int32_t feld = -1;  // the offer field or option under the pointer
    int32_t zelle = -1;  // the records-grid cell under the pointer, row * 3 + column
    // Clean copies of the three panel areas, owned here and released by Stadion_Eingabe_Freigeben.
    RastPort* info_grund = nullptr;
    RastPort* angebot_grund = nullptr;
    RastPort* detail_grund = nullptr;
} z;

// Room for four options, the most an inner facility at level 0 offers, and the cancel button after
// them.
Button Optionen_Knoepfe[5];
Button Tribuenen_Knoepfe[2] = {{"ausbauen", 110, 376, 1, 0, 0}, {"Abbruch", 190, 376, 1, 0, 0}};

int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : 0;
}
uint8_t* stadion() {
    const uint16_t c = Manager_Verein(manager());
    return c < Anzahl_Topvereine ? Verein_Stadion[c] : nullptr;
}
int32_t tab() {
    for (int32_t i = 0; i < 4; ++i)
        if (Stadion_Knoepfe[i].selected) return i;
    // With no tab button selected the inner facilities are assumed.
    return kInnen;
}

// Replaces a kept ground with a fresh copy from the page's background. Called after a panel was
// painted there, it would keep the panel as if it were the page.
void grund_nehmen(RastPort*& kept, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (kept) kept = Free_RP(kept);
    if (!Background2RP || !(kept = Open_Lock_RP(w, h, Screen_Depth))) return;
    Blit(Background2RP, x, y, w, h, kept, 0, 0);
}

// A panel picture on its kept ground, shown on the screen and left in the page's background.
struct Tafel {
    Tafel(RastPort* ground, int32_t x, int32_t y, int32_t w, int32_t h)
        : bild(w, h, Screen_Depth), x(x), y(y), w(w), h(h) {
        if (!bild) return;
        if (ground) Blit(ground, 0, 0, w, h, bild.get(), 0, 0);
        if (Helv09) Set_Font(bild.get(), Helv09, 16, 1);
    }
    ~Tafel() {
        if (!bild) return;
        // Written to both surfaces, so that later restoring a part of the screen from the
        // background brings the panel back and not the bare page.
        for (RastPort* t : {ScreenRP, Background2RP})
            if (t) Blit(bild.get(), 0, 0, w, h, t, x, y);
    }
    void zeile(const char* text, int32_t row) const {
        if (bild) Print_Layout(bild.get(), text, 0, row, kText, nullptr);
    }
    kit::Work_Picture bild;
    int32_t x, y, w, h;
};

void wochen_text(char* out, size_t size, int32_t weeks) {
    // The plural is the singular text with an n added, so one week goes without it.
    std::snprintf(out, size, "%d%s%s", int(weeks), Text(1092), weeks == 1 ? "" : "n");
}

// The item of an information-panel code: bit 0x40 an inner facility, 30 + b block b, else the
// facility; -1 for none.
int32_t posten(int32_t code) {
    // Tested first: 255 & 0x40 is nonzero, and the next line would turn it into item 14 + 63 = 77.
    if (code == kKein_Posten) return -1;
    // The code 0x43 gives item 17; block 2 arrives as code 32 and gives item 24.
    if (code & 0x40) return 14 + (code & 0x3F);
    if (code >= 30) return 22 + (code - 30);
    return code;
}

// Redraws the information panel from its clean ground. A code without an item prints nothing and
// so clears the panel; d is the percentage to pay, not the reduction.
void Stadion_Info_Zeigen(int32_t show_time, int32_t code, const char* price, int32_t d) {
    Tafel t(z.info_grund, kInfo_X, kInfo_Y, kInfo_W, kInfo_H);
    char line[128], value[48];
    const uint8_t* st = stadion();
    const int32_t item = posten(code);
    if (item >= 0 && item < 30 && st) {
        std::snprintf(line, sizeof line, "@TZ0080%s", Text(720 + item));
        t.zeile(line, 24);
        const int32_t left = st[ST::Wochen + item];
        const char* label = left ? "Im Bau:" : "Bauzeit:";
        // A price is shown only while nothing is being built on the item; during work just the
        // remaining time counts.
        if (!left && price) {
            std::snprintf(line, sizeof line, "@TL0004Kosten:@TR0154%s", price);
            t.zeile(line, 42);
        }
        if (show_time) {
            // Weeks left when work is running, otherwise the item's listed building time.
            wochen_text(value, sizeof value, left ? left : Stadion_Posten[item].wochen);
            std::snprintf(line, sizeof line, "@TL0004%s@TR0154%s", label, value);
            t.zeile(line, 56);
            if (!left) {
                // Turned back into the reduction: d = 96 prints 4.
                std::snprintf(value, sizeof value, "%d%s", int(100 - d), Text(1094));
                std::snprintf(line, sizeof line, "@TL0004%s@TR0154%s", Text(1093), value);
                t.zeile(line, 70);
            }
        }
    }
    // The balance line at the panel's top is the page's own, printed when the page was built;
    // every order rebuilds the page, so it is never stale.
}

void angebot_leeren() {
    // Creating and dropping the panel is enough: the constructor lays the ground and the
    // destructor shows it.
    Tafel t(z.angebot_grund, kAngebot_X, kAngebot_Y, kAngebot_W, kAngebot_H);
}

const char* stufen_name(int32_t n, int32_t level) {
    return Text((n < 2 ? 756 : 750) + level);
}

// The offered levels of inner facility 14 + n with their pictures, names and prices.
int32_t Innenanlagen_Angebot_Zeigen(int32_t n, const uint8_t* st) {
    Tafel t(z.angebot_grund, kAngebot_X, kAngebot_Y, kAngebot_W, kAngebot_H);
    if (n < 0 || !st) return 0;
    const int32_t options = Innenanlagen_Optionen(n, st);
    const int32_t v = st[ST::Stufe_B + n] & 7;
    char line[96], money[32];
    for (int32_t k = 0; k < options && t.bild; ++k) {
        // Five pictures per facility, one for each level from 0. For n = 1 at level 1 the first
        // option is picture 549 + 5 + 1 + 0 + 1 = 556.
        if (RastPort* pic = Load_Gfx(549 + 5 * n + v + k + 1)) {
            Blit(pic, 0, 0, 68, 46, t.bild.get(), 70 * k, 0);
            Free_RP(pic);
        }
        // This is the undiscounted list price; the reduced one appears once an option of the
        // ordering panel is under the pointer.
        Format_Money(money, Innenanlagen_Optionspreis(n, k), 0x80, " DM");
        // Facilities 16 and 17 have a single option, so they show a price without a level name.
        if (n == 2 || n == 3) {
            std::snprintf(line, sizeof line, "@TR%04d%s", 66, money);
        } else {
            std::snprintf(line, sizeof line, "@TZ%04d%s", int(70 * k + 35), stufen_name(n, v + k + 1));
            t.zeile(line, 56);
            std::snprintf(line, sizeof line, "@TR%04d%s", int(70 * k + 66), money);
        }
        t.zeile(line, 70);
    }
    return options;
}

void Innenanlagen_Bau_Zeigen(int32_t n, const uint8_t* st) {
    Tafel t(z.angebot_grund, kAngebot_X, kAngebot_Y, kAngebot_W, kAngebot_H);
    if (n < 0 || !st || !t.bild) return;
    // The upper half of the byte is the ordered level: 0x31 shows the picture and name of level 3.
    const int32_t ordered = st[ST::Stufe_B + n] >> 4;
    if (RastPort* pic = Load_Gfx(549 + 5 * n + ordered)) {
        Blit(pic, 0, 0, 68, 46, t.bild.get(), 0, 0);
        Free_RP(pic);
    }
    char line[96];
    if (n != 2 && n != 3) {
        std::snprintf(line, sizeof line, "@TZ0035%s", stufen_name(n, ordered));
        t.zeile(line, 56);
    }
    std::snprintf(line, sizeof line, "@TR0066%d%s", int(st[ST::Wochen + 14 + n]), Text(1101));
    t.zeile(line, 70);
}

// The stand block's current or ordered size with the roof and upgrade pictures.
void Tribuenen_Zeigen(int32_t block, const uint8_t* st, bool offer) {
    Tafel t(z.angebot_grund, kAngebot_X, kAngebot_Y, kAngebot_W, kAngebot_H);
    if (block < 0 || !st || !t.bild) return;
    const int32_t current = st[ST::Plaetze + block] * 1000;
    const int32_t left = st[ST::Wochen + 22 + block];
    const int32_t flags = st[ST::Flags + block];
    int32_t places = current, roof = flags >> 1 & 1, upgrade = flags & 1;
    // During an offer the top figure stays the present size; the wanted size gets its own line
    // below.
    if (offer) {
        roof = z.dach, upgrade = z.ausbau;
    } else if (left) {
        places = st[ST::Ziel + block] * 1000, roof = flags >> 5 & 1, upgrade = flags >> 4 & 1;
    }
    char line[96], figure[24];
    Format_Number(figure, places, 0x80);
    std::snprintf(line, sizeof line, "@TL0004%s", figure);
    t.zeile(line, 4);
    t.zeile("@TL0004Pl\x84tze", 14);
    Format_Number(figure, Block_Maximum[block] * 1000, 0x80);
    std::snprintf(line, sizeof line, "@TL0004(max %s)", figure);
    t.zeile(line, 24);
    if (offer) {
        t.zeile("@TL0004Ausbau auf", 40);
        // An unset wish of 0 shows as the present size.
        Format_Number(figure, std::max(z.wunsch, current), 0x80);
        std::snprintf(line, sizeof line, "@TL0004%s Pl\x84tze", figure);
        t.zeile(line, 50);
    } else if (left) {
        std::snprintf(line, sizeof line, "@TL0004%d Woche%s", int(left), left == 1 ? "" : "n");
        t.zeile(line, 50);
    }
    if (Tribuenen_Eigenschaften) {
        // The sheet has a column for no and one for yes, each 90 wide, with roofs in the upper 80
        // rows and upgrades below. roof = 1 reads from x = 90.
        Blit(Tribuenen_Eigenschaften, roof * 90, 0, 90, 80, t.bild.get(), 93, 0);
        Blit(Tribuenen_Eigenschaften, upgrade * 90, 80, 90, 80, t.bild.get(), 186, 0);
    }
}

// Decides whether an entry reacts to the pointer and the click. An inner facility needs both no
// running work and its Innenanlagen_Frei flag; the other tabs ask the ordering code.
bool waehlbar(int32_t page, int32_t n, const uint8_t* st) {
    if (!st) return false;
    if (page == kInnen) return !st[ST::Wochen + 14 + n] && Innenanlagen_Frei[n];
    if (page == kTribuenen) return Block_Ausbaubar(n);
    return Peripherie_Ausbaubar(n);
}

// The side-list entry under the pointer (-1 none), framed while it is selectable; *click is set
// for a left click on a selectable entry, which is then tinted toward the table colour.
int32_t liste(int32_t page, int32_t* last, bool* click) {
    const uint8_t* st = stadion();
    int32_t unter = -1;
    for (int32_t n = 0; n < 8; ++n)
        if (Mouse_In_Rect(kListe_X, kListe_Y + kEintrag_Abstand * n, kEintrag_W, kEintrag_H)) unter = n;
    // Drawing happens only when the pointer changes entry: first the old frame is replaced from
    // the background, then the new one is drawn on the screen.
    if (unter != *last) {
        if (*last >= 0 && Background2RP && ScreenRP)
            Blit_With_Margin(Background2RP, kListe_X, kListe_Y + kEintrag_Abstand * *last, kEintrag_W, kEintrag_H,
                             ScreenRP, kListe_X, kListe_Y + kEintrag_Abstand * *last);
        if (unter >= 0 && waehlbar(page, unter, st))
            Draw_Bevel_Box(Background2RP, kListe_X, kListe_Y + kEintrag_Abstand * unter, kEintrag_W, kEintrag_H,
                           ScreenRP, kListe_X, kListe_Y + kEintrag_Abstand * unter);
        *last = unter;
    }
    *click = false;
    if (unter >= 0 && Get_Buttons() == 1 && waehlbar(page, unter, st)) {
        // Waits until the button is up, so that one press cannot also trigger the panel opened by
        // it.
        Wait_Release();
        // The tint goes on the screen alone; the background keeps the entry as it was.
        if (ScreenRP)
            Blend_Colour(ScreenRP, kListe_X, kListe_Y + kEintrag_Abstand * unter, kEintrag_W, kEintrag_H,
                         int32_t(Colour_Table[25]), 50);
        *click = true;
    }
    return unter;
}

void panel_zeigen(Button* buttons, int32_t n) {
    for (RastPort* t : {ScreenRP, Background2RP})
        if (t) Draw_Pulldown(t, buttons, n);
}

// The view switch: a press on the view that is off flips both and rebuilds the page.
bool ansicht_schritt() {
    const int32_t v = Pulldown_Select(Background2RP, Stadion_Ansicht_Knoepfe, 2, 0, 0);
    // Besides no press, this ignores a press on the view already showing, which would otherwise
    // rebuild the page for nothing.
    if (v < 0 || v > 1 || Stadion_Ansicht_Knoepfe[v].selected) return false;
    Stadion_Ansicht_Knoepfe[v].selected = 1;
    Stadion_Ansicht_Knoepfe[1 - v].selected = 0;
    Stadion_Ansicht_Holen(1, Manager_Verein(manager()));
    return true;
}

int32_t innen_schritt(int32_t* placing, int32_t* last) {
    uint8_t* st = stadion();
    // The first phase: nothing is chosen yet, and the side list and view switch are live. Once
    // *placing is set, neither is polled until the panel closes.
    if (!*placing) {
        if (ansicht_schritt()) return 1;
        bool click = false;
        const int32_t before = *last;
        const int32_t n = liste(kInnen, last, &click);
        // The panels are redrawn only when another entry comes under the pointer, not on every
        // step.
        if (n != before) {
            if (n < 0) {
                angebot_leeren();
                Stadion_Info_Zeigen(0, kKein_Posten, nullptr, 100);
            } else if (Stadion_Zukunft() || (st && st[ST::Wochen + 14 + n])) {
                Innenanlagen_Bau_Zeigen(n, st);
                Stadion_Info_Zeigen(0, 0x40 | n, nullptr, 100);
            } else {
                const int32_t options = Innenanlagen_Angebot_Zeigen(n, st);
                // A facility with no options left shows just its name, as building time and
                // discount would mean nothing.
                Stadion_Info_Zeigen(options > 0, 0x40 | n, nullptr, Bau_Rabatt(0));
            }
        }
        // Nothing is ordered in the ordered view.
        if (!click || Stadion_Zukunft() || !st || Innenanlagen_Optionen(n, st) < 1) return 0;
        // Fixes the clicked entry for the next phase; z.feld = -1 makes the first option under the
        // pointer count as a change and show its price.
        z.eintrag = n, z.optionen = Innenanlagen_Optionen(n, st), z.feld = -1;
        for (int32_t k = 0; k < z.optionen; ++k) Optionen_Knoepfe[k] = {"ausbauen", 100 + 70 * k, 376, 1, 0, 0};
        // The cancel button takes the index after the last option, so an index below z.optionen is
        // itself the option to order.
        Optionen_Knoepfe[z.optionen] = {"Abbruch", 390, 376, 1, 0, 0};
        Innenanlagen_Angebot_Zeigen(n, st);
        panel_zeigen(Optionen_Knoepfe, z.optionen + 1);
        *placing = 1;
        return 0;
    }
    // From here on the entry is the one clicked, wherever the pointer is now.
    const int32_t n = z.eintrag;
    int32_t option = -1;
    // The area is 100 high, 20 more than the panel, so the price also stays up while the pointer
    // is on the button below.
    for (int32_t k = 0; k < z.optionen; ++k)
        if (Mouse_In_Rect(kAngebot_X + 70 * k, kAngebot_Y, 70, 100)) option = k;
    // Bau_Rabatt repeats its value, so the price shown in one step and the order placed in a later
    // one use the same percentage.
    const int32_t d = Bau_Rabatt(0);
    if (option != z.feld) {
        z.feld = option;
        char price[32];
        if (option >= 0)
            Format_Money(price, int32_t(int64_t(Innenanlagen_Optionspreis(n, option)) * d / 100), 0x80, " DM");
        Stadion_Info_Zeigen(1, 0x40 | n, option >= 0 ? price : nullptr, d);
    }
    const int32_t b = Pulldown_Select(Background2RP, Optionen_Knoepfe, z.optionen + 1, 0, 0);
    if (b < 0) return 0;
    *placing = 0;
    if (b < z.optionen) Innenanlage_Bestellen(n, b, d);
    // Either way the panel closes and the page comes back with the view buttons.
    return 1;
}

int32_t tribuenen_feld() {
    // This strip lies inside the area tested last, so it has to come first; the rest of that area
    // answers 0, which shows the price but takes no click.
    if (Mouse_In_Rect(100, 326, 91, 20)) return 1;
    if (Mouse_In_Rect(193, 288, 90, 80)) return 2;
    if (Mouse_In_Rect(286, 288, 90, 80)) return 3;
    if (Mouse_In_Rect(100, 288, 90, 80)) return 0;
    return -1;
}

void tribuenen_preis(int32_t block, int32_t d) {
    char price[48];
    const uint8_t* st = stadion();
    // The cost covers size, roof and upgrade together, scaled the same way as in
    // Tribuene_Bestellen, so the panel shows the amount before any speed-up offer.
    const int32_t list = st ? Tribuenen_Ausbau_Kosten(st, block, z.wunsch, z.dach, z.ausbau) : 0;
    Format_Money(price, int32_t(int64_t(list) * d / 100), 0x80, " DM");
    Stadion_Info_Zeigen(1, 30 + block, price, d);
}

int32_t tribuenen_schritt(int32_t* placing, int32_t* last) {
    uint8_t* st = stadion();
    if (!*placing) {
        if (ansicht_schritt()) return 1;
        bool click = false;
        const int32_t before = *last;
        const int32_t b = liste(kTribuenen, last, &click);
        if (b != before) {
            if (b < 0) {
                angebot_leeren();
                Stadion_Info_Zeigen(0, kKein_Posten, nullptr, 100);
            } else {
                Tribuenen_Zeigen(b, st, false);
                Stadion_Info_Zeigen(!Stadion_Zukunft(), 30 + b, nullptr, Bau_Rabatt(0));
            }
        }
        // liste reports a click only with an entry under the pointer, so past this line b is 0-7
        // and can index the flags.
        if (!click || Stadion_Zukunft() || !st) return 0;
        const int32_t flags = st[ST::Flags + b];
        // The choice starts from the roof and upgrade that stand now, and from no size wish.
        z.eintrag = b, z.wunsch = 0, z.dach = flags >> 1 & 1, z.ausbau = flags & 1, z.feld = -1;
        Tribuenen_Zeigen(b, st, true);
        panel_zeigen(Tribuenen_Knoepfe, 2);
        *placing = 1;
        return 0;
    }
    const int32_t b = z.eintrag;
    const int32_t d = Bau_Rabatt(0);
    const int32_t feld = tribuenen_feld();
    if (feld != z.feld) {
        z.feld = feld;
        if (feld >= 0) tribuenen_preis(b, d);
    }
    // Field 0 is left out: it has nothing to change.
    if (feld >= 1 && Get_Buttons() == 1) {
        Wait_Release();
        // The entry gets the earlier wish back as its proposal; cancelling it returns the block's
        // present size.
        if (feld == 1) z.wunsch = Tribuenen_Wunsch_Eingeben(b, z.wunsch);
        if (feld == 2) z.dach ^= 1;
        if (feld == 3) z.ausbau ^= 1;
        Tribuenen_Zeigen(b, st, true);
        // The changed choice is priced at once, because the pointer has not left the field and the
        // test above would not notice.
        tribuenen_preis(b, d);
    }
    const int32_t k = Pulldown_Select(Background2RP, Tribuenen_Knoepfe, 2, 0, 0);
    if (k < 0) return 0;
    *placing = 0;
    if (k == 0) Tribuene_Bestellen(b, std::max(z.wunsch, st ? st[ST::Plaetze + b] * 1000 : 0), z.dach, z.ausbau, d);
    // Fetched after an order and after a cancel alike, before the page is rebuilt.
    Stadion_Ansicht_Holen(1, Manager_Verein(manager()));
    return 1;
}

// This tab has no ordering panel and so no second phase: a click leads straight to the question in
// Peripherie_Bestellen.
int32_t peripherie_schritt(int32_t* last) {
    if (ansicht_schritt()) return 1;
    bool click = false;
    const int32_t before = *last;
    const int32_t row = liste(kPeripherie, last, &click);
    if (row != before) {
        if (row < 0) {
            Stadion_Info_Zeigen(0, kKein_Posten, nullptr, 100);
        } else {
            const int32_t f = Peripherie_Anlage[row];
            char price[32];
            Format_Money(price, Stadion_Posten[f].preis, 0x80, " DM");
            // Each row has its own discount, so the same row number must be used here and for the
            // order below.
            Stadion_Info_Zeigen(1, f, price, Bau_Rabatt(row));
        }
    }
    if (!click || Stadion_Zukunft()) return 0;
    // A refusal returns 0 and leaves the page standing.
    return Peripherie_Bestellen(row, Bau_Rabatt(row)) ? 1 : 0;
}

// The data tab: curves 0-5 toggle, "Absolut" and "Relativ" flip together, "Aktivieren" is the
// top-surcharge switch; the tab is built anew after each. The price sliders store their values
// themselves, and the records cell under the pointer shows its detail line.
int32_t daten_schritt() {
    // A slider without a work picture is passed over.
    for (Scroll_View& r : Stadion_Regler)
        if (r.work && ScreenRP) Scroll_View_Check(&r, ScreenRP, -1, -1);
    int32_t row = -1, column = -1;
    // Row and column become one number, row 2 and column 1 giving 7, so a single comparison
    // detects a move; -1 stands for outside the grid.
    const int32_t cell = Rekorde_Auswahl(&row, &column) ? row * 3 + column : -1;
    if (cell != z.zelle) {
        z.zelle = cell;
        // Outside the grid row is still -1, which clears the detail line.
        Rekorde_Detail_Zeigen(row, column);
    }
    const int32_t k = Pulldown_Select(Background2RP, Stadion_Kurven_Knoepfe, 9, 0, 0);
    if (k < 0 || k > 8) return 0;
    if (k < 6) {
        Stadion_Kurven_Knoepfe[k].selected ^= 1;
    } else if (k < 8) {
        // Flipping both keeps one of the two on, provided they start out opposite.
        Stadion_Kurven_Knoepfe[6].selected ^= 1;
        Stadion_Kurven_Knoepfe[7].selected ^= 1;
    } else {
        // The state lives in the manager's data, not in the button.
        Topzuschlag_Schalten();
    }
    return 1;
}

}  // namespace

// The cells are 114 by 13 on a grid of 116 by 14, so the gaps between them hit nothing. Row 2,
// column 1 starts at x = 310, y = 120. Without a hit the outputs stay untouched, so callers preset
// them.
bool Rekorde_Auswahl(int32_t* row, int32_t* column) {
    for (int32_t r = 0; r < 6; ++r)
        for (int32_t c = 0; c < 3; ++c)
            if (Mouse_In_Rect(194 + 116 * c, 92 + 14 * r, 114, 13)) {
                if (row) *row = r;
                if (column) *column = c;
                return true;
            }
    return false;
}

// The band is drawn on the screen only: its kept ground is the clean band, so an empty line
// brings the page's band back.
void Rekorde_Detail_Zeigen(int32_t row, int32_t column) {
    if (!ScreenRP) return;
    // Covers a call that comes before the first page step has taken the ground.
    if (!z.detail_grund) grund_nehmen(z.detail_grund, kDetail_X, kDetail_Y, kDetail_W, kDetail_H);
    kit::Work_Picture band(kDetail_W, kDetail_H, Screen_Depth);
    if (!band) return;
    if (z.detail_grund) Blit(z.detail_grund, 0, 0, kDetail_W, kDetail_H, band.get(), 0, 0);
    if (row >= 0) {
        if (Helv09) Set_Font(band.get(), Helv09, 16, 1);
        // Column comes before row in this call, the reverse of this function's own parameters.
        Print_Layout(band.get(), Zuschauer_Rekorde(band.get(), 0, column, row), 0, 4, kText, nullptr);
    }
    Blit(band.get(), 0, 0, kDetail_W, kDetail_H, ScreenRP, kDetail_X, kDetail_Y);
}

int32_t Stadion_Seite_Schritt(int32_t* placing, int32_t* last_part) {
    if (!placing || !last_part) return 0;
    const int32_t page = tab();
    // Either change means the open panel and the kept grounds belong to a page no longer there.
    if (z.gebaut != Stadion_Seite_Gebaut || z.tab != page) {
        z.gebaut = Stadion_Seite_Gebaut, z.tab = page;
        *placing = 0, *last_part = -1;
        // Taken before the tab's step runs, while the rebuilt background has no panel painted into
        // it.
        grund_nehmen(z.info_grund, kInfo_X, kInfo_Y, kInfo_W, kInfo_H);
        grund_nehmen(z.angebot_grund, kAngebot_X, kAngebot_Y, kAngebot_W, kAngebot_H);
        grund_nehmen(z.detail_grund, kDetail_X, kDetail_Y, kDetail_W, kDetail_H);
        z.zelle = -1;
    }
    switch (page) {
        case kInnen: return innen_schritt(placing, last_part);
        case kTribuenen: return tribuenen_schritt(placing, last_part);
        case kDaten: return daten_schritt();
        default: return peripherie_schritt(last_part);
    }
}

void Stadion_Eingabe_Freigeben() {
    for (RastPort** p : {&z.info_grund, &z.angebot_grund, &z.detail_grund})
        if (*p) *p = Free_RP(*p);
    // Makes the next step take new grounds even if the page counter has not moved.
    z.gebaut = -1;
}
