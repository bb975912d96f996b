// The football pool: eleven matches of a league day, the human managers' tickets and stakes,
// the odds and payouts of a ticket, the reading of the results after ninety minutes and the
// settlement after the day's matches, and the pool screen's panels.
#pragma once

#include <cstdint>

struct RastPort;

// A ticket record of Toto_Scheine: records 0-3 the human managers', record 4 holds the day's
// outcomes in its tick bytes.
namespace TS {
constexpr int Einsatz = 0;  ///< 32 bits: the stake in DM (bits 0-30); bit 31 drops it
constexpr int Gewinn = 4;   ///< 32 bits: the winnings of the last settlement
constexpr int Tipps = 8;    ///< 11 bytes: bit 0 home win, bit 1 draw, bit 2 away win
constexpr int Richtige = 19;
constexpr int Groesse = 20;
}  // namespace TS
constexpr int32_t Toto_Spiele = 11;
constexpr uint32_t Toto_Einsatz_Verfallen = 0x80000000u;

/// 1 when all eleven pool matches were found today: the pool is open.
extern int32_t Toto_Offen;
/// Home and away goals of each pool match; the first byte 0xCC while the results are unread.
extern uint8_t Toto_Resultate[22];
/// Odds and payouts of the classes 9, 10 and 11 correct for the ticket of Toto_Satz.
extern int32_t Toto_Quoten[3];
extern int32_t Toto_Gewinne[3];
extern int32_t Toto_Satz;

uint8_t* Toto_Schein(int32_t record);
/// Per pool match the outcome: 0 home win, 1 draw, 2 away win.
uint8_t* Toto_Ausgang();
uint32_t Toto_Einsatz(int32_t record);
void Toto_Einsatz_Setzen(int32_t record, uint32_t stake);

/// Chooses the day's pool matches among the unplayed matches of the day's states; the count.
int32_t Toto_Spiele_Waehlen();
/// settle 0 reads the pool matches' results; otherwise the tickets are evaluated and paid.
void Toto_Auswerten(int32_t settle);
/// Sets Toto_Quoten for the ticks and returns the payouts' divisor; 0 for a ticket with a match
/// without any tick, which cannot be played.
int32_t Toto_Kombinationen(const uint8_t* ticks);
/// Fills Toto_Gewinne for Toto_Satz; with show also the three amounts as money texts of 15
/// bytes each.
void Toto_Gewinne_Berechnen(int32_t show, char* texts);
/// Asks the stake of Toto_Satz with the calculator.
void Toto_Einsatz_Eingeben();
/// The calculator's answer as the stake: -1 (cancelled) keeps it, 1-9,999 are refused with the
/// minimum-stake message and leave none.
void Toto_Einsatz_Uebernehmen(int32_t entered);
/// Prepares the pool screen for the current manager; 0 when there is no pool today.
int32_t Toto_Start();
/// The pool screen's panels: one match's two clubs, the odds, the ticket's result.
void Toto_Spiel_Info(RastPort* picture, int32_t match, int32_t x, int32_t y);
void Toto_Quoten_Zeigen(RastPort* picture);
void Toto_Ergebnis_Zeigen(RastPort* picture, int32_t match);
/// Per pool club (22): its table place + 1 and its home and away wins, 255 when none.
extern uint8_t Toto_Platz[22];
extern uint8_t Toto_Heimsiege[22];
extern uint8_t Toto_Auswaertssiege[22];
