// The day's match states: one 312-byte record per league or competition stage that plays today
// (at most six), made from the league schedules and the competition records, each human
// manager's match of the day, the one path to a match's result, the event list, the shuffles,
// the binding of the competition records' lists and the managers' season history.
#pragma once

#include <cstdint>

constexpr int Spiel_Status_Max = 6;
constexpr int Spiel_Status_Groesse = 312;

// Fields of a match state (byte offsets).
namespace SS {
constexpr int Art = 0;
constexpr int Flags = 1;
constexpr int Anzahl = 2;
constexpr int Schiedsrichter = 16;
constexpr int Temperatur = 48;
constexpr int Druck_Ziel = 80;
constexpr int Druck = 112;
constexpr int Wetter = 144;
constexpr int Elf_Noten = 176;
constexpr int Live = 187;
constexpr int Eigene_Paarungen = 232;
constexpr int Ereignisse_Belegt = 244;
constexpr int Entschieden = 284;
constexpr int Wettbewerb = 304;
}  // namespace SS

/// Byte 304 holds a league 0-8 or, from this value on, a competition record + this value.
constexpr int32_t Spiel_Status_Record_Basis = 32;

/// The lists a match state refers to. The state's own reference fields keep 0 (as in the save
/// file, where they meant nothing); the lists are found here and rebuilt every match day.
struct Spiel_Status_Bezug {
    uint16_t* Paarungen = nullptr;       ///< n pairs of team numbers (home, away)
    uint8_t* Liga_Ergebnisse = nullptr;  ///< league: the matchday's result bytes
    uint16_t* Ergebnisse[2] = {};        ///< competition: first and second leg result words
    uint16_t Eigene[6] = {};             ///< a group stage's own pairing list
    uint16_t* Ereignisse = nullptr;      ///< the event list (n x 160 + 100 words), while a match day runs
};
extern Spiel_Status_Bezug Spiel_Status_Bezuege[Spiel_Status_Max];
/// Number of states in use (0-6).
extern uint8_t Spiel_Status_Anzahl;
/// Per league the pairing list of its matchday today.
extern uint16_t Liga_Paarungen[9][20];
/// Per human manager: his state of the day (-1 none) and whether he plays away.
extern int8_t Manager_Spielstatus[4];
extern uint8_t Manager_Auswaerts[4];
/// 1 when the day's match is played at a neutral venue.
extern uint8_t Neutraler_Ort;
/// Match days of the national cup this season.
extern uint8_t Pokal_Spieltage;

uint16_t Spiel_Status_U16(int state, int offset);
void Spiel_Status_U16_Setzen(int state, int offset, uint16_t value);
/// The league a state plays, -1 for a competition.
int32_t Spiel_Status_Liga(int state);
/// The competition record of a state, -1 for a league.
int32_t Spiel_Status_Record(int state);

void Liga_Spiele_Anlegen(int32_t group, uint8_t* codes, int16_t* opponents, int32_t neu = 1);
void Spiele_Anlegen(int32_t kind, uint8_t* codes, int16_t* opponents);
void Manager_Spiele_Binden(int32_t state, uint8_t* codes, int16_t* opponents);
/// Reads (write 0) or sets the goals of match p of a state; add adds them to what is stored;
/// decision 255 keeps the stored one. Returns the decision (stored for competitions).
int32_t Spiel_Ergebnis(int32_t state, int32_t write, int32_t p, int32_t* home, int32_t* away, int32_t add,
                       int32_t decision, int32_t leg);
void Spielereignis_Anhaengen(int32_t state, int32_t team, int32_t kind, int32_t player, int32_t minute);

void Wettbewerb_Listen_Binden();
void Liste_Mischen(int32_t n, uint16_t* list);
void Ligen_Mischen();
/// Byte b of the manager's history entry of this season; 255 adds 1.
void Manager_Historie_Setzen(int32_t manager, int32_t b, int32_t v);
