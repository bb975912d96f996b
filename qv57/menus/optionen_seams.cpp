// Stand-ins for the match-day screen's calls the options screen and the quick calls make, until
// their owners build them: each does the least that keeps the screen consistent.
#include "menus/optionen.h"
#include "menus/schnellaufruf.h"
#include "platform/kit/buttons.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN RastPort* Suche_Ergebnis_Bild = nullptr;
QV57_STANDIN void Spieltag_Anzeige_Beenden() {}
QV57_STANDIN void Spieltag_Anzeige_Neu() {}
QV57_STANDIN void Anzeigetafel_Zeichnen() {}
