// Stand-ins for the pages the options screen and the quick calls open, until their owners build
// them: the 3-D and settings pages, the automation, new-manager and club-change pages of
// club management, the match's crest and presentation calls and the season menu's lists. Each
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

namespace {
uint8_t automatik_karten[13][2];
int32_t automatik_ausgaben = 0;
uint8_t automatik_formationen[8];
}  // namespace
QV57_STANDIN int32_t Automatik_Regler_Pruefen() { return 0; }
QV57_STANDIN int32_t Automatik_Nachfrage_Waehlen() { return 0; }
QV57_STANDIN int32_t Automatik_Ausgaben_Waehlen() { return -1; }
QV57_STANDIN int32_t Automatik_Schalter_Waehlen() { return -1; }
QV57_STANDIN int32_t Automatik_Formation_Waehlen() { return -1; }
QV57_STANDIN uint8_t* Automatik_Karte(int32_t k) { return automatik_karten[k >= 0 && k < 13 ? k : 0]; }
QV57_STANDIN int32_t* Automatik_Ausgaben() { return &automatik_ausgaben; }
QV57_STANDIN uint8_t* Automatik_Formationen() { return automatik_formationen; }
QV57_STANDIN void Automatik_Verlassen() {}

QV57_STANDIN void Get_Tabelle_NeuerSpieler() {}
QV57_STANDIN void Vereinswechsel_Vorbereiten() {}
QV57_STANDIN void Get_Tabelle_VereinsWechsel(int32_t) {}
QV57_STANDIN int32_t Vereinswechsel_Knopf_Pruefen() { return -1; }
QV57_STANDIN int32_t Vereinswechsel_Liste_Pruefen() { return -1; }
QV57_STANDIN void Vereinswechsel_Eintrag_Setzen(int32_t) {}
QV57_STANDIN void Vereinswechsel_Ausfuehren(int16_t*, int8_t*) {}
QV57_STANDIN void Vereinswechsel_Freigeben() {}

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
