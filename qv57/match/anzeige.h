// The live match's scoreboard: the record the match code fills (up to four boards with their
// events), the single and the conference view with the event strip, the intermediate score
// page, the 3-D scene toggle and the small entry points through which the live match, the
// goal-scene replay and the television report ask for a redraw.
#pragma once

#include <cstdint>

struct RastPort;

constexpr int Anzeige_Bretter = 4;
constexpr int Anzeige_Ereignisse_Max = 50;

/// Bits of the refresh word.
constexpr int32_t Anzeige_Neu = 1;       ///< data changed: full redraw
constexpr int32_t Anzeige_Balken = 2;    ///< the minute bar only
constexpr int32_t Anzeige_Flaechen = 4;  ///< the drawing surfaces were newly created

/// The event block of one board: 50 entries, minute 0 marks a free one.
struct Anzeige_Ereignisblock {
    uint16_t minute[Anzeige_Ereignisse_Max];
    uint16_t art[Anzeige_Ereignisse_Max];  ///< 1 red, 2 yellow, 3 goal, 4 missed penalty, 5 yellow-red
    uint16_t spieler[Anzeige_Ereignisse_Max];
    uint8_t seite[Anzeige_Ereignisse_Max];  ///< 0 home, 1 away
    char name1[Anzeige_Ereignisse_Max][50];
    char name2[Anzeige_Ereignisse_Max][50];
};

/// The scoreboard record, its fields in the order the match code knows them.
struct Anzeige_Tafel_Daten {
    int32_t refresh;
    int32_t anzahl;   ///< boards in use: 0 none, 1 single view, 2-4 conference
    int32_t auswahl;  ///< the board whose venue, attendance and events are shown
    int32_t minute;
    char zuschauer[Anzeige_Bretter][10];
    char ort[Anzeige_Bretter][50];
    char namen[Anzeige_Bretter][2][50];
    char temperatur[Anzeige_Bretter][10];
    int32_t vereine[Anzeige_Bretter][2];
    int32_t gelb[Anzeige_Bretter][2];
    int32_t rot[Anzeige_Bretter][2];
    int32_t trikot[Anzeige_Bretter][2];
    int32_t hose[Anzeige_Bretter][2];
    int32_t tore[Anzeige_Bretter][2];
    int32_t spannung[Anzeige_Bretter];
    int32_t szenen;  ///< 1 while the 3-D scenes are on
    Anzeige_Ereignisblock ereignisse[Anzeige_Bretter];
};

/// The 100 picture references and the 400-byte table in front of the record.
extern RastPort* Anzeige_Bildtabelle[100];
extern uint8_t Anzeige_Reserve_Tabelle[400];
extern Anzeige_Tafel_Daten Anzeige_Tafel;

int32_t Anzeige_Eintragen(int32_t home, int32_t away, int32_t home_goals, int32_t away_goals,
                          const int32_t* counters, int32_t attendance, int32_t board, int32_t temperature);
int32_t Ein_Spiel(int32_t board);
int32_t Balken_Tore();
/// The match code's two further requests that do what Balken_Tore does.
int32_t Balken_Tore_Ereignis();
int32_t Balken_Tore_Karte();
/// The ball marker of the single view at `offset` (-52..52, toward the away goal when positive)
/// in the colour of animation step `step` (-1: its final form), drawn on the screen.
void Ballmarke_Zeigen(int32_t offset, int32_t step);
void Anzeige_Zeichnen();
void Out_Anziege_Tafel_Neu1(Anzeige_Tafel_Daten* record);
void Anzeige_Minute(int32_t minute);
void Anzeige_Anfordern();
void Zwischenstand_Zeigen(int32_t board);
/// The 3-D scene toggle: true when the state changed.
bool Szenen_Schalter(Anzeige_Tafel_Daten* record);
void Anzeige_Zuruecksetzen();
void Anzeige_Freigeben();
void Anzeige_Anzahl_Loeschen();
void Anzeige_Flaechen_Anlegen();
void Spannung_Protokollieren(int32_t board);
/// Returns its first argument (the board value 1 of its callers).
int32_t Anzeige_Wert(int32_t value);

/// The event strip of board n, and the large digits.
void Ereignis_Balken(Anzeige_Tafel_Daten* record, int32_t board, bool minute_only);
void Ziffern_Zeichnen(RastPort* target, RastPort* digits, int32_t x, int32_t y, int32_t value);
/// Spreads the label centres p of one side with half-widths w within 0-602.
void Beschriftung_Verteilen(int32_t* p, const int32_t* w, int32_t n);
int32_t Beschriftung_Links_Schieben(int32_t* p, const int32_t* w, int32_t n, int32_t j, int32_t d);
int32_t Beschriftung_Rechts_Schieben(int32_t* p, const int32_t* w, int32_t n, int32_t j, int32_t d);
/// The x of an event's minute on the strip.
inline int32_t Ereignis_X(int32_t minute) {
    return minute * 552 / 120 + 50;
}
/// The cached pictures of the strip (loaded on first use, released by Anzeige_Freigeben).
RastPort* Anzeige_Bild(int32_t number);
void Anzeige_Bilder_Freigeben();
void Anzeige_Skala(RastPort* rp, int32_t row, int32_t tick_row);
void Ereignis_Symbol(RastPort* rp, int32_t kind, int32_t x, int32_t top);

// What the match code keeps for the scoreboard.
/// Set by the match day before its live display and after a goal-scene replay; no redraw is
/// requested while it is set.
extern int32_t Anzeige_Halten;
/// Set once the scoreboard has been drawn.
extern int32_t Anzeige_Gezeichnet;
/// 1 while the goal-scene replay or the television report runs.
extern int32_t Praesentation_Laeuft;
/// 1 while the statistics or the team-information window replays a goal scene.
extern int32_t Torszenen_Fenster;
/// The events of the running matches copied into the boards' event blocks.
void Ereignisse_Uebernehmen();
