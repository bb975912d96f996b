// The match engine: one chance of a watched match played out as a scene on a grid of cells
// that stands for the pitch, step by step, recorded frame by frame for the live screen and the
// goal scenes. Everything lives in fixed globals; nothing is allocated per step.
#pragma once

#include <cstdint>

/// The grid: columns 0-42 (home goal line at 0), rows 0-24 (12 the middle row).
constexpr int32_t Feld_Spalten = 43;
constexpr int32_t Feld_Reihen = 25;
/// Places: 0-10 home players (0 keeper), 11-21 away players (11 keeper), 22 the ball.
constexpr int32_t Ball_Slot = 22;
constexpr int32_t Niemand = 4095;
/// The recording: header, frames and end mark in one buffer.
constexpr int32_t Szenenpuffer_Groesse = 20000;
constexpr int32_t Szenen_Kopf = 708;
constexpr int32_t Szenen_Farbblock = 544;
constexpr int32_t Szenen_Bildgroesse = 245;

/// The scene state; the minute loop sets shot range, referee, weather, temperature, chance side,
/// pairing and minute before a scene.
struct Szenen_Zustand {
    int32_t Schussweite, Schiedsrichter, Temperatur, Wetter, Seite, Paarung, Minute;
    uint8_t Versetzt, Kontrolliert, Endcode, Druck, Schuss_Geblockt, Schwerer_Ball, Zweikampf_Verloren,
        Partner_Kopie, Fehlschuss, Aktion, Standard_Art, Gegner, Distanz, Linienlaenge, Torreihe, Tor_X,
        Angreifer, Ball_X, Ball_Y, Ball_Y_Vorher, Ball_X_Vorher, Abseitsfalle, Ereignisse;
};
extern Szenen_Zustand Szene;

/// One place of a scene: its cell, the display copy (x + 1, 0 off the pitch), the player.
struct Szenen_Slot_Daten {
    uint8_t x, y;
    uint16_t anzeige_x;
    uint8_t anzeige_y;
    uint16_t spieler;
    uint16_t kader_slot;
    uint8_t nummer;
};
extern Szenen_Slot_Daten Szenen_Slot[23];
struct Szenen_Zone {
    int16_t min_x, max_x, min_y, max_y;
};
extern Szenen_Zone Zone[22];
extern uint8_t Benommen[22];
/// Per side: 0 only the slot + 1 of its player on a cell.
extern uint8_t Feldbelegung[2][44][26];
extern uint8_t Taktik_Werte[2][7];
/// The line from the ball to the attacked goal cell (its length is Szene.Linienlaenge).
extern uint8_t Angriffslinie_X[51], Angriffslinie_Y[51];
/// The step's events: (slot, kind) with kinds 18-21.
extern uint8_t Ereignis_Slot[5], Ereignis_Art[5];
/// The clubs of the scene (side 0 home).
extern uint16_t Szenen_Vereine[2];
/// Last two ball holders (slots, 4095 none): the one before and the current one.
extern uint16_t Letzter_Halter[2];
/// The idle counter, result code, goal flag and stop flag of the running scene.
extern int32_t Szene_Leerlauf;
extern uint8_t Szene_Ergebnis_Code;
extern uint8_t Szene_Tor;
extern uint8_t Szene_Stopp;
/// A card stopped play: the scene ends after this step.
extern uint8_t Karten_Stopp;
/// The pass of the step went to this slot (4095 none), and the distance of the ball's new cell.
extern uint16_t Pass_Empfaenger;
extern int32_t Ziel_Distanz;
/// Per human manager: the player fouled without a whistle + 1, for the post-match talk.
extern uint16_t Foul_Ohne_Pfiff[4];
/// The kit colours of the display per side: (H, L).
extern uint8_t Trikot_Anzeige[2][2];
/// The stadium and kit colour block of the live picture, copied into kept scenes.
extern uint8_t Stadion_Farbblock[164];

/// The recording buffer (null when none) and its write position.
extern uint8_t* Szenenpuffer;
extern int32_t Szenenpuffer_Pos;

/// Puts the engine and the commentary back as at program start (a new or loaded game).
void Szene_Zuruecksetzen();
int32_t Szene_Spielen(const uint16_t* clubs, int32_t side);
int32_t Szene_Aufstellen(const uint16_t* clubs, int32_t a);
/// The side in possession: the one alone on the ball's cell, else side a keeps it.
int32_t Ballbesitz(int32_t a);
/// After a possession change or four idle steps: 1 when the scene stops (a turnover), else the
/// other side attacks on (bit 7 of the result flips, the zones move toward its goal).
int32_t Ballverlust_Pruefen(int32_t a, bool changed, int32_t* result);
int32_t Aktion_Schritt(int32_t a, int32_t first);
int32_t Ballfuehrer_Aktion(int32_t slot, int32_t side);
int32_t Foul_Pruefen(int32_t slot, int32_t referee, int32_t in_possession, int32_t other);
/// A player's value for an action mask, scaled; x and y 255 when not on the grid.
int32_t Spieler_Aktionswert(uint16_t player, int32_t mask, int32_t scale, uint16_t club, int32_t x, int32_t y);
/// A player's quickness, and his speed for one step (1 or 2 cells).
int32_t Schnelligkeit(uint16_t player);
int32_t Tempo(int32_t slot);
void Trikotfarben_Waehlen(int32_t club, int32_t side);

int32_t Feld_Setzen(int32_t slot, int32_t x, int32_t y, int32_t side);
/// With attack set the line is the Angriffslinie: its end row becomes the goal row.
int32_t Linie_Berechnen(uint8_t* xs, uint8_t* ys, int32_t x0, int32_t y0, int32_t x1, int32_t y1, bool attack = false);
void Angriffslinie_Berechnen();
int32_t Linie_Belegt_Zaehlen(const uint8_t* xs, const uint8_t* ys, int32_t count, int32_t side, int32_t record);
/// The player remembered per side by the last recording count (4095 none).
extern uint16_t Linie_Gefunden[2];
int32_t Feld_Auf_Linie(const uint8_t* xs, const uint8_t* ys, int32_t count, int32_t x, int32_t y);
int32_t Spieler_Im_Umkreis(int32_t x, int32_t y, int32_t side, int32_t range, int32_t goal_side);
int32_t Strafraum_Zaehlen(int32_t side, int32_t x, int32_t y);
int32_t Abseits_Pruefen(int32_t x, int32_t y);
int32_t Ball_Im_Tor();
/// Whether a slot holds a player on the pitch.
bool Szenen_Slot_Belegt(int32_t slot);

int32_t Szenenpuffer_Anlegen();
void Szenenpuffer_Bild();
void Szenenpuffer_Code(uint8_t code);
void Szenenpuffer_Ende();
void Szenenpuffer_Freigeben();

// Off-ball movement.
/// Counts taken by a step before the movers run.
struct Umfeld_Zahlen {
    int32_t A4, A2, box, D3, D2;
};
extern Umfeld_Zahlen Umfeld;
/// The destination each mover chose last.
extern uint8_t Ziel_X[22], Ziel_Y[22];
void Angreifer_Bewegen(int32_t slot, int32_t side);
void Verteidiger_Bewegen(int32_t slot, int32_t side);
void Freies_Feld_Suchen(int32_t slot, int32_t side, int32_t flags, int32_t extra);
int32_t Deckung_Suchen(int32_t x0, int32_t y0, int32_t side, int32_t best, int32_t pressing, int32_t* score);
int32_t Manndeckung_Ziel(int32_t slot, int32_t* x, int32_t* y);
void Zurueck_In_Zone(int32_t slot, int32_t speed, int32_t side);
