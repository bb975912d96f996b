// The settings panels: the display panel of the five display tabs with its icons and hot
// spots, the option panels (game functions, modes, television report), the values panel with
// its sliders and the sound panel; their hover and click tests, and the rows of the settings
// category whose buttons they draw.
#pragma once

#include <cstdint>

#include "platform/kit/scroll_ball.h"

struct Button;
struct RastPort;

/// The settings category's rows: "Anzeige", "Optionen", "Sound", "Laden", "Speichern"; the five
/// display tabs, the four option tabs, the four sound tests (selected while a test plays) and
/// the five CD tracks.
extern Button Einstellungen_Reihe[5];
extern Button Anzeige_Reiter[5];
extern Button Optionen_Reiter[4];
extern Button Test_Knoepfe[4];
extern Button Anhoeren_Knoepfe[5];

/// The column of the settings table that display tab t edits (1, 2, 3, 0, 0).
int32_t Anzeige_Spalte(int32_t tab);

/// The panels' text layer (440 x 340), kept from the first panel until Einstellungen_Freigeben.
extern RastPort* Einstellungen_TextRP;
/// The option bars of the panel shown last: screen x, y of each 218 x 12 bar (x 0 none), their
/// count and the one under the pointer (-1 none).
constexpr int Option_Flaechen_Max = 28;
extern int32_t Option_Flaechen[Option_Flaechen_Max][2];
extern int32_t Option_Flaechen_Anzahl;
extern int32_t Option_Markiert;
/// The row whose help text the help line shows (-1 empty, -2 not drawn yet).
extern int32_t Hilfezeile_Index;
/// The 13 value sliders and the 4 volume sliders.
extern Scroll_View Werte_Regler[13];
extern Scroll_View Lautstaerke_Regler[4];

/// Each panel builder applies and reads the lists, builds the panel over the background,
/// shows it at 100,60 and leaves it in the target.
void Get_Tabelle_Einstellungen_Anzeige(RastPort* target, RastPort* background, int32_t tab);
void Get_Tabelle_Einstellungen_Optionen_Funktionen(RastPort* target, RastPort* background);
void Get_Tabelle_Einstellungen(RastPort* target, RastPort* background);
void Get_Tabelle_Einstellungen_Modus(RastPort* target, RastPort* background);
void Get_Tabelle_Einstellungen_Fernsehbericht(RastPort* target, RastPort* background);
void Get_Tabelle_Einstellungen_Sound(RastPort* target, RastPort* background);

/// With the left button pressed the row (0-19) of the tab's icon under the pointer, after the
/// release; else -1, and the help line follows the pointer. The picture takes the help line too.
int32_t Anzeige_Klick(RastPort* picture, int32_t tab);
/// The help line with the name of a row, empty for -1.
void Einstellungen_Hilfezeile(int32_t index);
/// Hover over the shown panel's option bars (the picture holds the panel); with the left button
/// pressed the option under the pointer, after the release, unless it is disabled; else -1.
int32_t Option_Klick(RastPort* picture, const uint8_t* list);
/// 31503 for a disabled entry, 42068 for a set one, else interface colour 25.
int32_t Option_Farbe(uint8_t value);
/// The number of value i in its box, on the screen and in the second background picture.
void Wert_Zeigen(int32_t i);
/// The value sliders' callback: stores the moved slider's value.
void Wert_Geaendert();
/// A volume slider's callback (row 0-3): the volume, and the playing test sound's at once.
void Lautstaerke_Geaendert(int32_t row);
/// Frees the panels' pictures and sliders and stops the test sounds.
void Einstellungen_Freigeben();
