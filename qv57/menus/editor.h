// The data editor of the options screen: six tabs over the working copy of K7D.MAN (clubs,
// extra teams, two clubs side by side, referees, extra players and a name search), their hover
// fields, the replacement of crests and portraits, and the state kept from one opening to the
// next. Editor_Oeffnen, Editor_Schritt and Restore (optionen.h) open, run and close it.
#pragma once

#include <cstdint>
#include <vector>

struct Button;
struct RastPort;

/// The six tabs: Verein, Zusatzteams, Allgemein, Schiris, Zusatzspieler, Suchen.
enum Editor_Reiter : int32_t { Reiter_Verein, Reiter_Zusatzteams, Reiter_Allgemein, Reiter_Schiris, Reiter_Zusatzspieler, Reiter_Suchen };
extern Button Editor_Reiter_Zeile[6];

/// The two sides of the Allgemein tab (0 left, 1 right): club, its first squad slot, the league
/// it was picked from, the first squad row shown and the highest one.
struct Editor_Seite {
    int32_t verein;
    int32_t erster_slot;
    int32_t liga;
    int32_t erste_zeile;
    int32_t letzte_zeile;
};
extern Editor_Seite Editor_Seiten[2];
/// The tab shown and the last lasting tab (0-4); the Allgemein redraw request.
extern int32_t Editor_Reiter_Aktiv;
extern int32_t Editor_Letzter_Reiter;
extern uint8_t Editor_Neu_Zeichnen;
/// The Verein tab's league and first club, the Zusatzteams list kind and first entry, the first
/// referee and the first extra player of each Zusatzspieler column.
extern int32_t Editor_Verein_Liga;
extern int32_t Editor_Verein_Erster;
extern int32_t Editor_Zusatz_Art;
extern int32_t Editor_Zusatz_Erster;
extern int32_t Editor_Schiri_Erster;
extern int32_t Editor_Zusatzspieler_Erster[2];

/// The scroll views of the editor's lists, as Editor_Scroll_Views holds them.
enum Editor_Regler : int32_t {
    Regler_Allgemein_Rechts, Regler_Allgemein_Links, Regler_Verein, Regler_Zusatzteams, Regler_Schiris,
    Regler_Zusatzspieler_Rechts, Regler_Zusatzspieler_Links
};

// Hover fields: a state word per field (0 never drawn, 1 highlighted, -1 plain), a screen
// rectangle and a colour entry; 1 while the button is down inside, else -1.
int32_t Hot_Area(int32_t* state, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
/// As Hot_Area, the right button counting too.
int32_t Hot_Area_Two_Buttons(int32_t* state, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour);
/// As Hot_Area, the highlight blending the rectangle grown by the margins half toward entry 27.
int32_t Hot_Area_Blend(int32_t* state, int32_t x, int32_t y, int32_t w, int32_t h, int32_t mx, int32_t my,
                       int32_t colour);
/// The state words: Allgemein 0-49, Zusatzspieler 51-110, Verein 120-169, Zusatzteams
/// 170-209, Schiris 210-229.
extern int32_t Editor_Felder[256];
/// The button (1 left, 2 right) of the last press a field reported.
extern int32_t Editor_Feld_Knopf;
/// Sets the state words of every field of the tabs back to "never drawn".
void Editor_Felder_Zuruecksetzen();

/// The table picture and the text layer a builder draws into, and the colour of its texts.
constexpr int32_t Editor_Textfarbe = 0x0821;
RastPort* Editor_Textebene();
/// The 5-6-5 colour of interface entry n.
int32_t Editor_Farbe(int32_t n);
/// The first team number of league 0-8.
int32_t Editor_Liga_Erstes_Team(int32_t league);

// The tabs: builders, scroll callbacks and the hover polls.
void Get_Tabelle_Editor_Allgemein(RastPort* clean, RastPort* background);
void Allgemein_Links_Rollen();
void Allgemein_Rechts_Rollen();
int32_t Allgemein_Klick();
void Get_Tabelle_Editor_Verein(RastPort* clean, RastPort* background);
void Verein_Rollen();
int32_t Verein_Klick();
void Get_Tabelle_Editor(RastPort* clean, RastPort* background);
void Zusatzteams_Rollen();
int32_t Zusatzteams_Klick(int32_t kind);
void Get_Tabelle_Editor_Schiris(RastPort* clean, RastPort* background);
void Schiris_Rollen();
int32_t Schiri_Klick();
void Get_Tabelle_Editor_Zusatzspieler(RastPort* clean, RastPort* background);
void Zusatzspieler_Links_Rollen();
void Zusatzspieler_Rechts_Rollen();
int32_t Zusatzspieler_Klick();

/// Builds the Allgemein tab and shows its two squad scroll views.
void Editor_Allgemein_Zeigen();
/// The actions of the codes of Allgemein_Klick, each ending with the tab built again.
void Allgemein_Aktion(int32_t code);
/// The action of a Verein field (the buttons held: 2 picks the right side) and of a
/// Zusatzspieler field.
void Verein_Aktion(int32_t code, int32_t buttons);
void Zusatzspieler_Aktion(int32_t code);
/// The Verein, Zusatzteams, Schiris and Zusatzspieler input steps of one editor pass.
void Verein_Schritt();
void Zusatzteams_Schritt();
void Schiris_Schritt();
void Zusatzspieler_Schritt();
/// Installs (first use) or redraws the scroll view of a list over the positions 0-max.
void Editor_Regler_Zeigen(int32_t regler, int32_t max, int32_t position, void (*callback)());
/// Polls a list's scroll view.
void Editor_Regler_Pruefen(int32_t regler);

/// Stores a nation 0-61 into a player of the working copy: bit 5 into bit 7 of his nation byte,
/// bits 0-4 into bits 27-31 of his player word; nothing else changes.
void Editor_Nation_Setzen(int32_t player, int32_t nation);
/// Cycles a player's strength class or position (bits 0-1 of his status word) 0, 1, 2, 3, 0.
void Editor_Klasse_Weiter(int32_t player);
void Editor_Position_Weiter(int32_t player);
/// The player in a squad slot of the working copy, -1 for an empty one.
int32_t Editor_Spieler_Im_Slot(int32_t slot);
/// The slots of the working copy whose player's name begins with the text (byte for byte).
std::vector<int32_t> Editor_Namen_Suchen(const char* text);
/// The name search pop-up (the Suchen tab).
void Editor_Suchen();

/// The portrait number of a player: his own, stable under renaming.
int32_t Editor_Portrait_Nummer(int32_t player);
/// Replaces the player's portrait by a PCX picture (16 bits, no pixel 0, 40 x 46) in the
/// local portrait file; false, the portrait as it was, when anything fails.
bool Tausch(const char* path, int32_t player);
/// Copies the player's portrait back from the CD's portrait file.
void Portrait_Zuruecksetzen(int32_t player);
/// The crest of a club replaced by a PCX picture under its working-copy crest number.
bool Editor_Wappen_Ersetzen(const char* path, int32_t club);

/// Builds a tab's table and fades it in: the bars into the table picture, laid half over the
/// options background, the texts and pictures through the cleared text layer, the fade in five
/// steps a left click ends, and the table into the clean copy.
void Editor_Tafel_Bauen(const char* name, void (*bars)(RastPort* table, int32_t arg),
                        void (*inhalt)(RastPort* layer, int32_t arg), int32_t arg);
/// A change callback's redraw of the table area (x, y, w, h): the same layers without the fade,
/// straight to the screen and the clean copy.
void Editor_Zeilen_Bauen(int32_t x, int32_t y, int32_t w, int32_t h, void (*bars)(RastPort* table, int32_t arg),
                         void (*inhalt)(RastPort* layer, int32_t arg), int32_t arg);
/// Prints a formatted layout line into a picture in the editor's text colour.
void Editor_Zeile(RastPort* layer, int32_t y, const char* format, ...);
/// A club's crest or small crest drawn by its working-copy crest number.
void Editor_Wappen_Zeichnen(int32_t club, RastPort* picture, int32_t x, int32_t y, bool klein);
/// The star picture (three 54 x 24 cells) and the referee scales, loaded by the Allgemein tab.
RastPort* Editor_Sterne();
RastPort* Editor_Skalen();
/// The nation of a player of the working copy.
int32_t Editor_Nation(int32_t player);
