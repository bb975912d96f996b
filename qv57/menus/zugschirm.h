// The turn screen: the main menu a human manager spends his turn of a game day in, its menu
// pages and their enabling by game mode, the turn clock, the club header line and the event
// videos.
#pragma once

#include <atomic>
#include <cstdint>

struct Button;
struct RastPort;

/// The menu bar: entries 0-7 open the menus, 8 "Weiter" ends the turn.
extern Button Hauptmenue_Buttons[9];
/// Menu ids of the bar and of the request codes (code / 10).
enum Menue_Id : int32_t {
    Menue_Optionen = 0,
    Menue_Verein,
    Menue_Finanzen,
    Menue_Spieler,
    Menue_Statistik,
    Menue_Saison,
    Menue_Termine,
    Menue_Setup,
};
/// Each menu's page: nine records at the bar positions (8 is "Haupt@Menu"), then its own
/// further buttons (the players page has seven, 9-15).
extern Button* const Menue_Seite[8];
constexpr int32_t Spieler_Seite_Groesse = 16;
/// Each page's remembered entry, kept for the whole program.
extern int32_t Menue_Eintrag[8];
/// Menue_Anforderung (platform/kit/ftasten.h) holds the pending request; 90 is the main screen.
constexpr int32_t Anforderung_Hauptmenue = 90;

/// The match of the day the information windows read (-1: no opponent yet).
extern int32_t Gegner_Heute;
extern int32_t Spielart_Heute;
/// Set by the options screen: the manager chose to end the program.
extern uint8_t Abschied_Gewaehlt;
/// 1 while the game state equals the last save or load.
extern uint8_t Spiel_Gesichert;
/// Set while a manager's turn runs; the warning lamps are computed only then.
extern uint8_t Zugphase_Aktiv;
/// Set by the clock's timer step when the turn time is up.
extern std::atomic<int32_t>& Zugzeit_Abgelaufen;

/// One human manager's turn: 0 when it ended (kick-off, time up, removal), 1 when the
/// program is to end.
uint16_t Manager_Zug(int32_t manager, int16_t* opponents, int8_t* kinds);
/// The game-mode enabling of the menu pages and the quick-call bar (mode 1-3).
void Menue_Buttons_Setzen(int32_t mode);
/// Keeps the remembered entry when its button is enabled, else takes the first enabled one.
void Menue_Eintrag_Pruefen(Button* page, int32_t* entry);
void Draw_Hauptmenue_Hintergrund();
void Verein_Kopfzeile();
/// The clock's pictures load with the kit's Uhr_Laden and go with Uhr_Freigeben.
/// The turn time setting (marks lit per turn of the small hand; 1-199 switch the clock on).
int32_t Zugzeit_Einstellung();
void Zugzeit_Starten(int32_t marks_per_turn);
/// The foreigner rule: how many of the club's first eleven are not of an equal nation.
int32_t Auslaender_Anzahl(uint16_t club);

// The menus the turn screen opens, each run on Background2RP with its page. They return on
// "Haupt@Menu", on a request for another menu and when the turn time is up.
int32_t Optionen_Menue(int32_t request, Button* page, int16_t* opponents, int8_t* kinds);
int32_t Verein_Menue(RastPort* screen, int32_t unused, Button* page);
int32_t Finanz_Menue(RastPort* screen, int32_t unused, Button* page);
int32_t Spieler_Menue(RastPort* screen, int32_t unused, Button* page, int32_t quick);
int32_t Statistik_Menue(RastPort* screen, int32_t unused, Button* page);
int32_t Saison_Menue(RastPort* screen, int32_t unused, Button* page);
int32_t Termine_Menue(RastPort* screen, int32_t unused, Button* page, int32_t a, int32_t b, int32_t c);
int32_t Setup_Menue(RastPort* screen, int32_t unused, Button* page, int32_t quick);
/// The turn start's table-place bonus, which may open the newspaper.
void Platzierungs_Praemie();
void Zeitung_Zeigen();
/// Lets the manager edit a text at (x, y) of at most `length` characters; false when cancelled.
bool Text_Feld_Eingabe(int32_t x, int32_t y, char* text, int32_t length);
