// The turn screen's "Setup" menu: the football pool, training, tactics and the line-up on one
// screen of four tabs, also run for the pool and line-up quick calls; the pool page and its
// tip panel; and the corner-panel picture loader of the season pages.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;

/// The current tab, 4-8 (4 TOTO, 5 Training, 6 Taktik, 7 Aufstellung, 8 leave); kept between
/// visits and managers.
extern int32_t Setup_Reiter;
/// Set while a quick call runs the menu; it also lets the pool's page draw without the pool test.
extern int32_t Setup_Schnell;
/// The line-up pull-down ("Daten A", "Daten B", "Gegner", "Aufstellung", "Automatik",
/// "Raumdeckung") and the training pull-down ("Team", "Spieler", "Auto Typ", "Auto Art",
/// "Auto Inten", "Auto Sonder").
extern Button Setup_Aufstellung_Zeile[6];
extern Button Setup_Training_Zeile[6];

/// The pool page's state: the selected row (-1 none), the outcomes to mark (null none) and
/// the cross variant of each index.
extern int32_t Toto_Zeile;
extern const uint8_t* Toto_Ergebnisliste;
extern int32_t Toto_Kreuze[33];

// The tab builders.
void Setup_Toto_Zeigen(RastPort* picture, Button* page);
void Setup_Training_Zeigen(RastPort* picture, Button* page);
void Setup_Taktik_Zeigen(RastPort* picture, Button* page);
void Setup_Aufstellung_Zeigen(RastPort* picture, Button* page);
/// Restores the clock strip and frees the pictures of all four tabs.
void Setup_Seite_Verlassen();

/// The menu's start: the tab from a pending request, the TOTO button enabled only with a pool
/// (outside the quick calls), tab 4 without a pool becomes 5. Returns the tab to build.
int32_t Setup_Reiter_Bestimmen(Button* page, int32_t quick);
/// 1 when the pool lists its 22 clubs and is open.
int32_t Toto_Verfuegbar();

void Training_Auto_Speichern(Button* pulldown);
void Training_Auto_Holen(Button* pulldown, int32_t redraw);

// The pool page.
void Toto_Seite_Zeichnen(RastPort* picture, RastPort* background, uint8_t* tips, int32_t row);
void Toto_Tipps_Zeichnen(RastPort* target, int32_t x, int32_t y, const uint8_t* tips, int32_t row,
                         const uint8_t* results);
void Toto_Bilder_Freigeben();
/// The 33 cross variants from the stored seed; the generator's state is put back.
void Toto_Kreuze_Berechnen();
/// The tip column's poll: the row under the pointer (mode 0 hover), or on a left click in the
/// selected row its column 0-2 (mode 1); -1 outside.
int32_t Toto_Tipp_Waehlen(int32_t* mode);
/// Toggles a tip of a pool match: an emptied match keeps the home win, a first tip on no stake
/// stakes 20.000 DM.
void Toto_Tipp_Setzen(int32_t match, int32_t column);
/// One pass of the TOTO tab.
void Toto_Schritt();

/// The gfx.bin picture of a corner-panel element (kind, state), made transparent; null for an
/// unknown kind.
RastPort* Get_Panel_Pic(int32_t kind, int32_t state);
/// Its number in gfx.bin, -1 for none.
int32_t Panel_Pic_Nummer(int32_t kind, int32_t state);
