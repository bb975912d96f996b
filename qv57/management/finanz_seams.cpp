// The fixed-deposit, shares and savings-book pages of the finance menu until they are built:
// each opens the menu's frame with its own buttons and an empty window, takes no input and
// holds no pictures.
#include "management/finanz_menue.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"

#define QV57_STANDIN __attribute__((weak))

namespace {

Button festgeld_knoepfe[2] = {{"Angebot", 130, 430, 1, 1, 0}, {"Depot", 208, 430, 1, 0, 0}};
Button aktien_knoepfe[2] = {{"verkaufen", 130, 430, 1, 0, 0}, {"kaufen", 208, 430, 1, 0, 0}};
Button sparbuch_knoepfe[2] = {{"einzahlen", 130, 430, 1, 0, 0}, {"abheben", 208, 430, 1, 0, 0}};

void leer(RastPort* screen, Button* buttons, int32_t page, Button* own) {
    Finanz_Seite_Rahmen(screen, buttons, page, own, 2);
    if (ScreenRP) Bar(ScreenRP, 100, 60, 440, 16, 0x2124);
}

}  // namespace

QV57_STANDIN int32_t Aktie_Gewaehlt = -1;
QV57_STANDIN void Festgeld_Seite_Oeffnen(RastPort* screen, Button* buttons) {
    leer(screen, buttons, 2, festgeld_knoepfe);
}
QV57_STANDIN void Aktien_Seite_Oeffnen(RastPort* screen, Button* buttons) {
    leer(screen, buttons, 3, aktien_knoepfe);
}
QV57_STANDIN void Sparbuch_Seite_Oeffnen(RastPort* screen, Button* buttons) {
    leer(screen, buttons, 6, sparbuch_knoepfe);
}
QV57_STANDIN void Festgeld_Seite_Schritt(RastPort*) {}
QV57_STANDIN void Aktien_Seite_Schritt(RastPort*) {}
QV57_STANDIN void Sparbuch_Seite_Schritt(RastPort*) {}
QV57_STANDIN void Festgeld_Bilder_Freigeben() {}
QV57_STANDIN void Aktien_Bilder_Freigeben() {}
QV57_STANDIN void Sparbuch_Bilder_Freigeben() {}
