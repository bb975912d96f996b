// Stand-ins for the pages the options screen and the quick calls open, until their owners build
// them: the 3-D, settings and editor pages, the automation, new-manager and club-change pages of
// club management, the match's crest and presentation calls and the season menu's lists. Each
// does the least that keeps the screen consistent: it draws nothing and reports no click.
#include "menus/optionen.h"
#include "menus/schnellaufruf.h"
#include "platform/kit/buttons.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN void Editor_Oeffnen(RastPort*) {}
QV57_STANDIN void Editor_Schritt() {}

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

QV57_STANDIN RastPort* Suche_Ergebnis_Bild = nullptr;
QV57_STANDIN void Spieltag_Anzeige_Beenden() {}
QV57_STANDIN void Spieltag_Anzeige_Neu() {}
QV57_STANDIN void Anzeigetafel_Zeichnen() {}
