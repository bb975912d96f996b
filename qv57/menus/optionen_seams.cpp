// Stand-ins for the pages the options screen and the quick calls open, until their owners build
// them: the 3-D, settings and editor pages, the match's crest and presentation calls and the
// season menu's lists. Each
// does the least that keeps the screen consistent: it draws nothing and reports no click.
#include "menus/optionen.h"
#include "menus/schnellaufruf.h"
#include "platform/kit/buttons.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN void Editor_Oeffnen(RastPort*) {}
QV57_STANDIN void Editor_Schritt() {}

QV57_STANDIN RastPort* Suche_Ergebnis_Bild = nullptr;
QV57_STANDIN void Spieltag_Anzeige_Beenden() {}
QV57_STANDIN void Spieltag_Anzeige_Neu() {}
QV57_STANDIN void Anzeigetafel_Zeichnen() {}
