// The match day: every match of the day prepared (line-up rule, attendance, the computer's
// set-up), played in minute slices, then evaluated and booked; the day's working arrays, the
// human managers' result histories and the interest ranking of the day's pairings.
#pragma once

#include <cstdint>
#include <vector>

/// Fields of a human manager's record that the match reads and writes (byte offsets).
namespace MR {
constexpr int Serien = 0;               ///< 21 personal bests of the club's series counters
constexpr int Taktik = 120;             ///< the manager's own tactic byte (0-3)
constexpr int Ansehen_Wort = 124;       ///< 32-bit; its top byte scales the side's summary value
constexpr int Letzte_Ergebnisse = 276;  ///< 6 result bytes, newest first
constexpr int Letzte_Paarungen = 282;   ///< 6 x (home, away) words, newest first
constexpr int Siegpraemie = 306;        ///< league win premium in thousands of DM
constexpr int Schwierigkeit = 307;      ///< the manager's difficulty 0-3
constexpr int Sonderaktionen = 308;     ///< stadium special events held
constexpr int Sonderaktion_Betrag = 309;  ///< tens of thousands of DM, for the next home league match
constexpr int Elf_Nominierungen = 310;
constexpr int Abseits = 311;            ///< two offside marks (128 or 1)
constexpr int Uebersehen = 313;         ///< referee oversights
constexpr int Elfmeter_Schuetze = 314;  ///< 16-bit: the last penalty's taker + 1
constexpr int Spiel_Einnahmen = 324;    ///< 32-bit: the second income statistic
constexpr int Tor_Minuten = 343;        ///< 18 five-minute buckets of goals, the minutes screen's first chart
constexpr int Schuesse = 361;           ///< 18 five-minute buckets of shots
constexpr int Karten_Gelb = 379;        ///< 18 five-minute buckets of cautions
constexpr int Karten_Rot = 397;         ///< 18 five-minute buckets of sendings-off
constexpr int Tribuene = 673;           ///< stand flag of the crowd-damage check
constexpr int Medizin = 2266;  ///< 16-bit weighted medical-care measure, 550 neutral (kept over the seasons)
}  // namespace MR

/// A match state's working arrays, alive from the day's preparation to its end.
struct Spiel_Arbeitsdaten {
    uint8_t Minute[32] = {};           ///< minute reached by each match
    uint8_t Werte[32][18] = {};        ///< the engine record per match, home half first
    uint16_t Chancen[32][2] = {};      ///< chance counters per side
    uint32_t Zuschauer[32] = {};
    uint8_t Bericht[32][80] = {};      ///< report record per match
    uint32_t Beendet = 0;              ///< matches whose end-of-match processing has run
    std::vector<uint16_t> Ereignisse;  ///< the event list
};
extern Spiel_Arbeitsdaten Spiel_Arbeit[6];

/// 32-bit counters of a state: cautions, sendings-off, total attendance, goals.
namespace SZ {
constexpr int Verwarnungen = 288;
constexpr int Platzverweise = 292;
constexpr int Zuschauer = 296;
constexpr int Tore = 300;
}  // namespace SZ
uint32_t Spiel_Status_U32(int state, int offset);
void Spiel_Status_U32_Setzen(int state, int offset, uint32_t value);
void Spiel_Status_U32_Erhoehen(int state, int offset, uint32_t by = 1);

extern uint8_t Manager_Spielt_Heute[4];
extern uint8_t Manager_Ohne_Spiel[5];
extern uint32_t Spiel_Gewertet[6];
extern uint8_t Optionen_Sicherung[20];
extern uint8_t Spiele_Rangliste_Wert[6][12];
extern uint16_t Spiele_Rangliste_Verein[6][12];
/// The match state and match being handled.
extern int32_t Aktueller_Spielstatus;
extern int32_t Aktuelle_Paarung;
/// Set once the day's play has started (read by the shoot-out and the live screen).
extern uint8_t Spieltag_Gestartet;
/// The engine's running flags, set while the day's matches are played.
extern uint8_t Spiel_Laeuft;

void Spieltag();
void Manager_Ergebnis_Buchen(int32_t state, int32_t p, const uint8_t* goals);
int32_t Spiele_Rangliste(const uint16_t* pairing, int32_t mode, int32_t state);
/// One step of a team's club bonus after a match (side 0 home, 1 away).
void Team_Bonus_Schritt(uint16_t team, int32_t own, int32_t other, int32_t side);
void Uebrige_Ergebnisse_Zeigen();
void Uebrige_Ergebnisse_Schliessen();
void Praesentation_Hinweis(int32_t cue);
/// The pairing (home, away) of match p of a state; false without a pairing list.
bool Paarung_Von(int32_t state, int32_t p, uint16_t* home, uint16_t* away);
/// Frees the working arrays of every state.
void Spiel_Arbeit_Freigeben();
/// Puts the match day's unsaved state back as at program start.
void Spieltag_Zuruecksetzen();
