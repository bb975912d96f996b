// The real-estate page: the kind tiles, the ten objects of the chosen kind tinted by owner, the
// info line, and the purchase and sale of an object.
#include "management/immobilien.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/saisonende.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/finanz_menue.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/shapes.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Shows the property market in an off-screen window picture and trades its objects for the current
// manager. A pass of Immobilien_Seite_Schritt looks at the mode buttons, then the kind tiles, then
// the objects, and ends early once one of the first two has caused a redraw. Drawing goes into the
// window picture first and zeigen copies the changed rows to the screen. Immobilie_Handeln takes
// no object as argument: it works on Immobilien_Art and Immobilien_Objekt, which the step must
// have set before. The pictures are loaded when first needed and kept until the page is released.
int32_t Immobilien_Art = 0;
int32_t Immobilien_Objekt = -1;
// The selected flags are the page's mode: verkaufsmodus reads the second one, and exactly one of
// the two is set.
Button Immobilien_Knoepfe[2] = {{"Kauf", 130, 430, 1, 1, 0}, {"Verkauf", 208, 430, 1, 0, 0}};

namespace {

constexpr int32_t kWeiss = 0xFFFF, kGrund = 0x18C3, kTitel = 0x2124, kFeld = 0x2945;
constexpr int32_t kW = 440, kH = 350, kKachelY = 38, kInfoY = 300;
// The second row lies 95 pixels of picture and a gap of 4 below the first: 104 + 95 + 4 = 203. It
// ends at 298, just above the info line at 300.
constexpr int32_t kReiheY[2] = {104, 203};

// Endings by kind, singular then plural, put behind the stem from the text table: kind 1 takes
// "aus" or "\x84user". A hex escape swallows any hex digits that follow it, so an ending going on
// with a letter from a to f would need a split string.
const char* const kEndung[6][2] = {{"", "en"},  {"aus", "\x84user"}, {"aus", "\x84user"},
                                   {"a", "en"}, {"aus", "\x84user"}, {"", ""}};

RastPort* fenster = nullptr;
RastPort* kacheln = nullptr;
RastPort* objekte = nullptr;
// The kind whose pictures objekte holds, -1 for none; a difference from Immobilien_Art makes the
// next drawing load anew.
int32_t objekte_art = -1;
int32_t art_hover = -1;

// Ten entries of four bytes per kind: kind 2, object 3 lies at byte 4 * 23 = 92. The indices are
// not checked here, so callers ask gueltig first.
uint8_t* feld(uint8_t* table, int32_t kind, int32_t object) {
    return table + 4 * (kind * 10 + object);
}
// Puts the value together from single bytes, lowest first, so the table needs no alignment. The
// bytes are widened to unsigned before the shift, as a high byte moved up by 24 would not fit a
// signed int.
int32_t lesen(uint8_t* p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}
void schreiben(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(uint32_t(v) >> (8 * i));
}
bool gueltig(int32_t kind, int32_t object) {
    return kind >= 0 && kind < Immobilien_Arten && object >= 0 && object < Immobilien_Je_Art;
}
// Only managers below 4 can trade or own objects; -1 makes Immobilie_Handeln return at once.
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : -1;
}
// Adds in 64 bits and stops at the 32-bit limits instead of wrapping round.
void add32(int32_t m, int32_t offset, int64_t v) {
    Manager_I32_Setzen(m, offset,
                       int32_t(std::clamp<int64_t>(Manager_I32(m, offset) + v, INT32_MIN, INT32_MAX)));
}
bool verkaufsmodus() {
    return Immobilien_Knoepfe[1].selected != 0;
}

void zeigen(int32_t y, int32_t h) {
    if (fenster && ScreenRP) Blit(fenster, 0, y, kW, h, ScreenRP, 100, 60 + y);
}

void kacheln_zeichnen(RastPort* rp) {
    if (!kacheln) kacheln = Load_Gfx(175);
    for (int32_t k = 0; k < Immobilien_Arten; ++k) {
        if (kacheln)
            Blit(kacheln, 72 * k, 0, 72, 42, rp, 74 * k, kKachelY);
        else
            Bar(rp, 74 * k, kKachelY, 72, 42, kFeld);
        // The tiles were repainted just before, so the darkening does not add up from one drawing
        // to the next.
        if (k != Immobilien_Art && k != art_hover) Darken_Area(rp, 74 * k, kKachelY, 72, 42, 50);
    }
}

}  // namespace

// An owner is stored as manager number plus one, so 0 means free; an invalid place also reads as
// 0.
int32_t Immobilie_Besitzer(int32_t kind, int32_t object) {
    return gueltig(kind, object) ? Banden_Besitzer[kind * 10 + object] : 0;
}
int32_t Immobilie_Kaufpreis(int32_t kind, int32_t object) {
    return gueltig(kind, object) ? lesen(feld(Banden_Daten_A, kind, object)) : 0;
}
void Immobilie_Kaufpreis_Setzen(int32_t kind, int32_t object, int32_t price) {
    if (gueltig(kind, object)) schreiben(feld(Banden_Daten_A, kind, object), price);
}
int32_t Immobilie_Wartemonate(int32_t kind, int32_t object) {
    return gueltig(kind, object) ? lesen(feld(Banden_Daten_B, kind, object)) : 0;
}
void Immobilie_Wartemonate_Setzen(int32_t kind, int32_t object, int32_t months) {
    if (gueltig(kind, object)) schreiben(feld(Banden_Daten_B, kind, object), months);
}

// The buffer must hold 64 bytes. A kind out of range is clamped to the first or last one.
const char* Immobilien_Name(int32_t kind, int32_t plural, char* text) {
    kind = std::clamp(kind, 0, Immobilien_Arten - 1);
    std::snprintf(text, 64, "%s%s", Text(346 + kind), kEndung[kind][plural ? 1 : 0]);
    return text;
}

int32_t Immobilie_Handeln(int32_t sell) {
    const int32_t m = manager(), k = Immobilien_Art, i = Immobilien_Objekt;
    if (m < 0 || !gueltig(k, i)) return 0;
    uint8_t& owner = Banden_Besitzer[k * 10 + i];
    if (!sell) {
        if (owner) {
            Meldung(owner == m + 1 ? "Wollen Sie sich Ihre Immobilien selbst abkaufen?"
                                   : "Leider steht dieses Objekt nicht zum Verkauf an.");
            return 0;
        }
        const int32_t c = Banden_Preis[k][i];
        if (Manager_Dialog(m, "Wollen Sie das Objekt\rwirklich kaufen?", 0x0101) != 1) return 0;
        // Positive amounts are charges. The booking comes before any change to the object, so a
        // refused payment leaves the market as it was.
        if (!Konto_Buchen(uint8_t(m), c, false)) return 0;
        owner = uint8_t(m + 1);
        // While this wait is above 0, the sale branch below refuses the object.
        Immobilie_Wartemonate_Setzen(k, i, Random_Range(0, 2) + 2);
        Immobilie_Kaufpreis_Setzen(k, i, c);
        // For a price of 900000 Vortrag rises by 45000 + 100000 = 145000 and Saldo_Referenz falls
        // by 945000. Each division drops its fraction by itself.
        add32(m, MS::Vortrag, int64_t(c / 20) + c / 9);
        add32(m, MD::Saldo_Referenz, -(int64_t(c) + c / 20));
        // Objects of kind 0 are bought without the extra costs that follow.
        if (k == 0) {
            Manager_Hinweis(m, "Sie haben das Objekt\rgekauft.");
            return 1;
        }
        // Drawn with c / 40 and c / 10 as arguments and cut to whole hundreds: 45678 becomes
        // 45600.
        const int32_t x = Random_Lcg(c / 40, c / 10) / 100 * 100;
        Konto_Buchen(uint8_t(m), x, true);
        add32(m, MS::Vortrag, x);
        char money[48], text[200];
        Format_Money(money, x, 0x180, "");
        std::snprintf(text, sizeof text, "%s%s%s", Text(1287), money, Text(1151));
        Manager_Hinweis(m, text);
        return 1;
    }
    if (owner != m + 1) {
        Meldung("Dieses Objekt geh\x94rt Ihnen gar nicht!\r Sie Schlingel!");
        return 0;
    }
    if (Immobilie_Wartemonate(k, i) > 0) {
        Meldung("Sie m\x81ssen sich schon gedulden, bis das Objekt\rim Grundbuch eingetragen ist.!");
        return 0;
    }
    if (Manager_Dialog(m, "Wollen Sie das Objekt\rwirklich verkaufen?", 0x0101) != 1) return 0;
    owner = 0;
    const int32_t v = Banden_Wert[k][i];
    // The sale pays the current value, not the price once paid, and the minus sign turns the
    // charge into a credit. For 900000 Saldo_Referenz gets 900000 back and Vortrag falls by
    // 100000.
    Konto_Buchen(uint8_t(m), -v, true);
    add32(m, MD::Saldo_Referenz, v);
    add32(m, MS::Vortrag, -(v / 9));
    Manager_Hinweis(m, "Sie haben das Objekt\rverkauft.");
    return 1;
}

bool Immobilie_Ungetoent(int32_t kind, int32_t object, int32_t sell) {
    const int32_t owner = Immobilie_Besitzer(kind, object);
    // The test for 0 is needed because manager() + 1 is 0 when there is no valid manager, which
    // would make free objects look like his own.
    return sell ? owner != 0 && owner == manager() + 1 : owner == 0;
}

// Only the ground behind the objects follows y; the rows themselves stand at kReiheY. Callers
// therefore pass kReiheY[0], and the ground of 196 rows then ends exactly at the info line.
void Immobilien_Objekte_Zeigen(RastPort* picture, int32_t y, int32_t kind) {
    if (!picture) return;
    Immobilien_Art = std::clamp(kind, 0, Immobilien_Arten - 1);
    kacheln_zeichnen(picture);
    if (objekte_art != Immobilien_Art && objekte) objekte = Free_RP(objekte);
    // After a failed load objekte stays null, so plain fields are drawn and the next drawing tries
    // again.
    if (!objekte) {
        objekte = Load_Gfx(176 + Immobilien_Art);
        objekte_art = Immobilien_Art;
    }
    Bar(picture, 0, y, kW, 196, kGrund);
    const int32_t m = manager();
    for (int32_t i = 0; i < Immobilien_Je_Art; ++i) {
        // Five objects to a row: object 7 gets x = 5 + 86 * 2 = 177 and the second row.
        const int32_t x = 5 + 86 * (i % 5), oy = kReiheY[i / 5];
        if (!objekte) {
            Bar(picture, x, oy, 82, 95, kFeld);
            continue;
        }
        if (Immobilie_Ungetoent(Immobilien_Art, i, verkaufsmodus())) {
            Blit(objekte, 82 * i, 0, 82, 95, picture, x, oy);
            continue;
        }
        // Tinted: green for free, blue for his own, red for another manager's.
        const int32_t owner = Immobilie_Besitzer(Immobilien_Art, i);
        // Green appears only in sell mode and blue only in buy mode, since the other mode draws
        // those objects plainly above.
        if (owner == 0)
            Blit_Col(objekte, 82 * i, 0, 82, 95, picture, x, oy, 2, 40, 100, 40, 0);
        else if (owner == m + 1)
            Blit_Col(objekte, 82 * i, 0, 82, 95, picture, x, oy, 2, 50, 60, 100, 0);
        else
            Blit_Col(objekte, 82 * i, 0, 82, 95, picture, x, oy, 2, 100, 40, 40, 0);
    }
}

// Clears the three fields before printing, so an empty or null text just wipes the line.
void Immobilien_Info_Zeile(const char* text) {
    if (!fenster) return;
    Bar(fenster, 0, kInfoY, 28, 16, kFeld);
    Bar(fenster, 30, kInfoY, 238, 16, kFeld);
    Bar(fenster, 270, kInfoY, 170, 16, kFeld);
    Set_Font(fenster, Helv09, 16, 1);
    if (text && *text) Print_Layout(fenster, text, 0, kInfoY + 2, kWeiss, nullptr);
    zeigen(kInfoY, 16);
}

void Immobilien_Zeigen(RastPort* screen, RastPort*) {
    Trace_Name("Get_Tabelle_Immobilien");
    if (!fenster) fenster = Open_Lock_RP(kW, kH, Screen_Depth);
    if (!fenster) return;
    Bar(fenster, 0, 0, kW, kH, kGrund);
    Bar(fenster, 0, 0, kW, 16, kTitel);
    Set_Font(fenster, Helv09, 16, 1);
    Print_Layout(fenster, "@TZ0220Immobilien-Angebot", 0, 22, kWeiss, nullptr);
    Immobilien_Objekte_Zeigen(fenster, kReiheY[0], Immobilien_Art);
    Immobilien_Info_Zeile("");
    Finanz_Titel_Zeile(fenster);
    if (screen && screen != ScreenRP) Blit(fenster, 0, 0, kW, kH, screen, 100, 60);
    zeigen(0, kH);
}

// The frame comes first because it restores the whole screen and would paint over the window.
void Immobilien_Seite_Oeffnen(RastPort* screen, Button* buttons) {
    Finanz_Seite_Rahmen(screen, buttons, 4, Immobilien_Knoepfe, 2);
    Immobilien_Objekt = -1;
    art_hover = -1;
    Immobilien_Zeigen(screen, BackgroundRP);
}

int32_t Immobilien_Art_Waehlen(int32_t* clicked) {
    if (clicked) *clicked = 0;
    int32_t under = -1;
    for (int32_t k = 0; k < Immobilien_Arten; ++k)
        if (Mouse_In_Rect(100 + 74 * k, 60 + kKachelY, 71, 41)) under = k;
    // All tiles are redrawn when the pointer moves to another tile or off them, as the one it left
    // must turn dark again.
    if (under != art_hover && fenster) {
        art_hover = under;
        Wait_Vbl(1);
        kacheln_zeichnen(fenster);
        zeigen(kKachelY, 42);
    }
    // Waiting for the release makes one press count once; without a press the tile is still
    // returned, with clicked at 0.
    if (under >= 0 && Get_Buttons() == 1) {
        Wait_Release();
        if (clicked) *clicked = 1;
    }
    return under;
}

int32_t Immobilie_Waehlen(int32_t* clicked) {
    if (clicked) *clicked = 0;
    int32_t under = -1;
    for (int32_t i = 0; i < Immobilien_Je_Art; ++i)
        if (Mouse_In_Rect(100 + 5 + 86 * (i % 5), 60 + kReiheY[i / 5], 81, 94)) under = i;
    if (under >= 0 && Get_Buttons() == 1) {
        Wait_Release();
        if (clicked) *clicked = 1;
    }
    return under;
}

void Immobilien_Seite_Schritt(RastPort* screen) {
    const int32_t b = Pulldown_Select(screen, Immobilien_Knoepfe, 2, 0, 0);
    if (b == 0 || b == 1) {
        // The two modes are exclusive: pressing either flips both.
        const uint8_t sell = Immobilien_Knoepfe[0].selected;
        Immobilien_Knoepfe[0].selected = uint8_t(!sell);
        Immobilien_Knoepfe[1].selected = sell;
        // Each button's look comes from the clean background first, so that the old one goes.
        if (ScreenRP) Draw_Pulldown_Saved(ScreenRP, BackgroundRP, Immobilien_Knoepfe, 2);
        if (screen && screen != ScreenRP) Draw_Pulldown_Saved(screen, BackgroundRP, Immobilien_Knoepfe, 2);
        Immobilien_Objekte_Zeigen(fenster, kReiheY[0], Immobilien_Art);
        zeigen(0, kH);
        return;
    }
    int32_t clicked = 0;
    const int32_t k = Immobilien_Art_Waehlen(&clicked);
    if (k >= 0 && clicked) {
        // This call also stores k as the chosen kind.
        Immobilien_Objekte_Zeigen(fenster, kReiheY[0], k);
        zeigen(0, kH);
        return;
    }
    const int32_t i = Immobilie_Waehlen(&clicked);
    // The line is rebuilt only when the object changes; leaving the objects gives -1 and an empty
    // text that clears it.
    if (i != Immobilien_Objekt) {
        Immobilien_Objekt = i;
        char text[200] = "";
        if (i >= 0) {
            char name[64], money[48];
            Immobilien_Name(Immobilien_Art, 0, name);
            const bool owned = Immobilie_Besitzer(Immobilien_Art, i) != 0;
            // Shows the amount a trade would book: the value for an owned object, the asking price
            // for a free one.
            Format_Money(money, owned ? Banden_Wert[Immobilien_Art][i] : Banden_Preis[Immobilien_Art][i],
                         0x180, "");
            std::snprintf(text, sizeof text,
                          owned ? "@TL0004%d@TL0034%s@TL0273Wert:@TR0436%s"
                                : "@TL0004%d@TL0034%s@TL0273Preis:@TR0436%s",
                          1, name, money);
        }
        Wait_Vbl(1);
        Immobilien_Info_Zeile(text);
    }
    if (i >= 0 && clicked && Immobilie_Handeln(verkaufsmodus() ? 1 : 0)) {
        Immobilien_Objekte_Zeigen(fenster, kReiheY[0], Immobilien_Art);
        // Forgetting the object makes the next pass see a change and rebuild the info line, which
        // now has to show the value instead of the price or the reverse.
        Immobilien_Objekt = -1;
        zeigen(0, kH);
    }
}

// The chosen kind and the mode are kept, so the page opens again as it was left.
void Immobilien_Bilder_Freigeben() {
    if (fenster) fenster = Free_RP(fenster);
    if (kacheln) kacheln = Free_RP(kacheln);
    if (objekte) objekte = Free_RP(objekte);
    objekte_art = -1;
    art_hover = -1;
}

bool Immobilien_Bilder_Geladen() {
    return fenster || kacheln || objekte;
}
