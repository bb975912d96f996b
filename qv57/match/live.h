// The live match screen's rules: which pairings get boards and live pictures, what the boards
// show (score, chances, momentum, events, referee, venue), the goal list, the set-piece taker,
// and the premiums and shoot-outs after the last period. Drawing is the presentation board's.
#pragma once

#include <cstdint>

struct RastPort;
struct Scene_Description;

constexpr int Tafel_Max = 6;
/// A board's event entry.
struct Tafel_Ereignis {
    uint16_t minute;
    uint8_t seite;
    uint16_t code;
    uint16_t spieler;
    char name[50];
    char name2[50];
};
struct Tafel {
    uint16_t teams[2];
    int32_t state, p;
    char titel[64];
    Tafel_Ereignis ereignisse[50];
    int32_t anzahl;
};
extern Tafel Tafeln[Tafel_Max];
extern int32_t Tafel_Anzahl;
extern int32_t Aktuelle_Tafel;
/// The pairings with live pictures this match day (home, away) and the formation index found.
extern uint16_t Szenen_Paarungen[6][2];
extern int32_t Szenen_Paarungen_Anzahl;
extern int32_t Formation_Index;
/// The board rows on the screen, by board number.
extern const int32_t Tafel_Zeile[Tafel_Max];
/// Set when a champions' cup premium was paid.
extern uint8_t Praemie_Gezahlt;

int32_t Spiel_Interesse(int32_t state);
int32_t Paarung_Merken(uint16_t home, uint16_t away);
void Szenen_Paarung_Suchen(uint16_t home, uint16_t away);
void Spieldruck_Setzen(int32_t state, int32_t p, int32_t side, int32_t kind);
void Torliste_Eintragen(int32_t state, int32_t p, int32_t away, uint16_t scorer, int32_t minute);
int32_t Tafel_Anlegen(int32_t flags, int32_t state, int32_t p);
void Tafel_Update();
void Ereignisse_Sammeln(int32_t state, int32_t p, int32_t board);
void Spielfeld_Aufbau(const uint32_t* ended, int32_t mode, int32_t minute);
void Minute_Anzeigen(int32_t minute);
void Ballmarke_Bewegen(int32_t x, int32_t y, int32_t offset);
void Paarung_Meldung(int32_t flags);
char* Spielort_Text(int32_t state, uint16_t team, char* text);
void Verzweiger_Zeigen(int32_t view, int32_t minute);
int32_t Name_Zufall(int32_t lo, int32_t hi, const char* text, int32_t variant);
/// The stadium of a scene of the pairing: the venue's stands, crowd, boards and both kits, into
/// Stadion_Farbblock (the scene description's 104 bytes, then the weather kind, the crowd fill
/// 0-10 and the four kit colours as R, G, B).
void Stadion_Szene_Aufbauen(uint16_t home, uint16_t away, int32_t state, int32_t pairing);
/// The scene description a colour block holds; false for a block never filled.
bool Szene_Beschreibung_Aus_Block(const uint8_t* block, Scene_Description* description);
/// The set-piece taker window over the club's players on the pitch: the player picked, or -1.
int32_t Schuetzen_Waehlen(const char* title, uint16_t club);
/// The taker row under the pointer when clicked, else -1; window is the screen with the window.
int32_t Schuetzen_Zeile(RastPort* window);
void Spielpraemien_Buchen();
