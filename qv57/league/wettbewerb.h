// The competition records: one 40-byte record per stage (or group) of every competition that is
// not a league, as the game ships them, the way from a kind to its active stage, knock-out tie
// evaluation, round names, and the round-robin schedules that groups and leagues share.
#pragma once

#include <cstdint>

// Fields of a record (byte offsets).
namespace WB {
constexpr int Flags = 20;
constexpr int Vorstufe = 21;
constexpr int Folgestufe = 22;
constexpr int Parallelgruppe = 23;
constexpr int Art = 24;
constexpr int Anzahl = 26;
constexpr int Runden = 27;
constexpr int Rundenname = 28;
constexpr int Gespielt = 29;
constexpr int Gruppen = 30;
constexpr int Weiter = 31;
constexpr int Gesetzt = 32;
constexpr int Sieger = 34;
constexpr int Zweiter = 36;
}  // namespace WB

constexpr uint8_t HIN_UND_RUECK = 0x01;
constexpr uint8_t HEIMRECHT = 0x02;
constexpr uint8_t KO = 0x04;
constexpr uint8_t ENTSCHEIDUNG = 0x08;
constexpr uint8_t AUSWAERTSTORE = 0x10;
constexpr uint8_t AUSLOSUNG = 0x20;
constexpr uint8_t DREI_PUNKTE = 0x80;

constexpr uint16_t NICHT_GESPIELT = 0xCCCC;
constexpr int Anzahl_Wettbewerbe = 39;

enum Wettbewerb_Art : int16_t {
    POKAL = 0,
    UEFA_POKAL = 1,
    LANDESMEISTER = 2,
    POKALSIEGER = 3,
    WM = 4,
    WM_QUALI = 5,
    EM = 6,
    EM_QUALI = 7,
    LIGAPOKAL = 8,
    VERLEGTE_SPIELE = 9,
    FREUNDSCHAFT_TAG = 10,
    HALLENTURNIER = 11,
    FREUNDSCHAFT_LISTE = 12,
    AUFSTIEGSRUNDE = 13,
    UI_CUP = 14,
};

/// Where a record's lists lie. The record's own reference fields (bytes 0-19) stay 0 in memory
/// and in the save file; the lists are found here, set by Wettbewerb_Listen_Binden.
struct Wettbewerb_Listen {
    uint16_t* Teilnehmer = nullptr;
    const char* const* Spielplan = nullptr;
    uint16_t* Ergebnisse = nullptr;
    uint16_t* Rueckspiele = nullptr;
};
extern Wettbewerb_Listen Wettbewerb_Liste[Anzahl_Wettbewerbe];

/// The postponed league matches and the friendlies of the day (filled on their days).
extern uint16_t Verlegt_Teilnehmer[80];
extern uint16_t Verlegt_Ergebnisse[40];
extern uint16_t Freundschaft_Heute_Teilnehmer[60];
extern uint16_t Freundschaft_Heute_Ergebnisse[30];

/// Puts the 39 records and the competitions screen's list back as the game ships them.
void Wettbewerbe_Zuruecksetzen();

int16_t Wettbewerb_Art_Von(int record);
int32_t Get_Wettbewerb(int32_t kind, int32_t n);
int32_t Get_Wettbewerb_Zaehler(int32_t record);
/// The stage of a kind that plays next: the first record, then its followers while finished.
int32_t Aktive_Stufe(int32_t kind);
/// 0: the first-listed team goes through, 1: the second, 2: still level.
int32_t KO_Duell_Auswerten(const uint16_t* first, const uint16_t* second, int32_t tie, uint8_t flags);
/// Text number of the round name a record shows for knock-out round r.
int32_t Runden_Name(int32_t record, int32_t round);
/// The short note of a decided result word ("n.V." or "i.E."), "" in regular time.
const char* Ergebnis_Zusatz(uint16_t result);

/// The round-robin schedules by matchday: element 0 is empty, each line two letters a match.
extern const char* const Spielplan_18[18];
extern const char* const Spielplan_12[12];
extern const char* const Pairing_Tabelle_4[4];
extern const char* const Pairing_Tabelle_6[6];
/// The schedule of a league (18 or 12 clubs).
const char* const* Liga_Plan(int league);
/// Pairs of matchday (1-based) as team numbers from base; the second half repeats the first
/// with home and away exchanged. Result 1 when they were exchanged.
int32_t Paarungen_Holen(uint16_t* out, int32_t matchday, int32_t half, const char* const* schedule, int32_t base);
