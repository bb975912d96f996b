// Stand-ins for the pages the options screen and the quick calls open, until their owners build
// them: the 3-D, settings and editor pages, the match's crest and presentation calls and the
// season menu's lists. Each
// does the least that keeps the screen consistent: it draws nothing and reports no click.
#include "menus/optionen.h"
#include "menus/schnellaufruf.h"
#include "platform/kit/buttons.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN void Szenen_Optionen_Zeichnen(RastPort*, RastPort*) {}
QV57_STANDIN void Szenen_Seite_Schritt() {}
QV57_STANDIN void Szenen_Seite_Verlassen() {}
QV57_STANDIN void Einstellungen_Seite_Zeichnen(RastPort*) {}
QV57_STANDIN void Einstellungen_Seite_Schritt() {}
QV57_STANDIN void Einstellungen_Freigeben() {}
QV57_STANDIN void Editor_Oeffnen(RastPort*) {}
QV57_STANDIN void Editor_Schritt() {}

QV57_STANDIN Button Paarungen_Schalter[7] = {
    {"Paarungen", 0, 0, 1, 1, 0},     {"Spiele von...", 0, 0, 1, 0, 0}, {"Computertip", 0, 0, 1, 0, 0},
    {"Spiel suchen", 0, 0, 1, 0, 0},  {"Nachholspiele", 0, 0, 1, 0, 0}, {"Daten A", 0, 0, 1, 0, 0},
    {"Daten B", 0, 0, 1, 0, 0},
};
QV57_STANDIN Button Saison_Wettbewerb_Liste[11];
QV57_STANDIN uint8_t Saison_Wettbewerb_Arten[12] = {20};
QV57_STANDIN uint8_t Saison_Wettbewerb_Auswahl = 0;
QV57_STANDIN uint8_t Saison_Wettbewerb_Stufe = 0;
QV57_STANDIN int32_t Wettbewerbe_Zaehlen(uint8_t* kinds) {
    int32_t n = 0;
    while (n < 11 && Saison_Wettbewerb_Arten[n] != 20) {
        if (kinds) kinds[n] = Saison_Wettbewerb_Arten[n];
        ++n;
    }
    return n;
}
QV57_STANDIN RastPort* Suche_Ergebnis_Bild = nullptr;
QV57_STANDIN void Spieltag_Anzeige_Beenden() {}
QV57_STANDIN void Spieltag_Anzeige_Neu() {}
QV57_STANDIN void Anzeigetafel_Zeichnen() {}
