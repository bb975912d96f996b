// The transfer market's shared records: the market places with their bids, the contract offers for
// players whose contracts run out, the loans, the players human managers lent out, each manager's
// transfer history and the last fee payment. The records are byte images inside the game state
// (they are saved as they stand), so everything here reads and writes them field by field.
#pragma once

#include <cstdint>

// Market window: squad slots 2928-2971; places 0-39 the market, 40-43 one per manager index.
constexpr int32_t Marktfenster_Erster_Slot = 2928;
constexpr int32_t Marktfenster_Plaetze = 44;

/// Field offsets of a `Transfermarkt_Eintrag` (88 bytes).
namespace TE {
constexpr int Bieter = 0;         ///< 4 x signed 16-bit clubs, -1 = no bid, filled from the front
constexpr int Verkaeufer = 8;     ///< bits 0-14 club (4095 pool, 4094 approach), bit 15 human seller
constexpr int Gehalt = 12;        ///< 4 x 32-bit monthly wage offers
constexpr int Abloese = 28;       ///< 4 x 32-bit fee offers
constexpr int Forderung = 44;     ///< 32-bit asking fee
constexpr int Gehaltsforderung = 48;  ///< 32-bit asking wage
constexpr int Laufzeit = 52;      ///< 4 bytes: months in bits 0-6, bit 7 a loan
constexpr int Praemien = 56;      ///< 4 x 7 bonus bytes
constexpr int Preisfaktor = 84;
constexpr int Mindestgehalt = 85;  ///< percent of the asking wage
constexpr int Countdown = 86;
}  // namespace TE

/// Field offsets of a `Vertragsangebot` (24 bytes); active while the wage is not 0.
namespace VA {
constexpr int Spieler = 0;
constexpr int Verein = 2;
constexpr int Werber = 4;
constexpr int Gehalt = 8;
constexpr int Monate = 12;
constexpr int Praemien = 13;
constexpr int Zustand = 20;
}  // namespace VA

/// Fields of a manager record that transfers and the monthly money keep (byte offsets). The
/// transfer history's two arrays of 30 words do not fit one free range of the record, so its
/// words lie in several; `Historie_Wort` finds them.
namespace MV {
constexpr int Suchprofile = 415;       ///< 5 profiles of 26 bytes
constexpr int Sanktion = 561;          ///< bits 5-7: the football association's sanction (1 = purchase ban)
constexpr int Historie_Anzahl = 566;   ///< transfer-history entries shown (0-25)
constexpr int Berater = 567;           ///< agent: bits 0-1 position, 2-4 level, 5-7 rate
constexpr int Sonstige_Ausgaben = 592;  ///< other expenses in thousands of DM
// Card 5 "Vertr\x84ge" of the automation page: its "Mit Nachfrage" byte and its slider.
constexpr int Verlaengerung_Frage = 3117;     ///< ask before an automatic contract extension
constexpr int Verlaengerung_Schwelle = 3168;  ///< 32-bit slider 0-100 added to the player's threshold of 80
constexpr int Transfersaldo = 596;            ///< 32-bit: fees paid minus fees received
constexpr int Eintrittspreis = 639;
constexpr int Praemien_Bezahlt = 840;  ///< 32-bit running sums: bonuses, salaries, insurance
constexpr int Gehaelter = 844;
constexpr int Versicherungen = 848;
constexpr int Werbung_1 = 2152;        ///< the two monthly advertising expenditures
constexpr int Werbung_2 = 2156;
/// The season's booked amounts, 18 words from 2172: income items 0-6, expense items 7-17.
constexpr int Stat_Trikot = 2172;
constexpr int Stat_Banden = 2176;
constexpr int Stat_TV = 2180;
constexpr int Stat_Anlagen = 2188;
constexpr int Stat_Preise = 2196;
constexpr int Stat_Stadion = 2204;
constexpr int Stat_Jugend = 2208;
constexpr int Stat_Personal = 2212;    ///< 3 words
constexpr int Stat_Werbung = 2228;     ///< 2 words
constexpr int Stat_Sonstige = 2240;
}  // namespace MV

/// Fields of a line-up entry that contracts use besides the league model's (byte offsets).
constexpr int AE_Praemien = 18;     ///< 7 bonus bytes: goals, points, appearances, champion, 2-5, 6-10, staying up
constexpr int AE_Praemienwort = 84;  ///< 16-bit: insurance premium in 10 DM (bits 0-13), bit 14 charged as 0
constexpr int AE_Gezahlt = 92;       ///< 32-bit fee paid

int32_t Feld_I32(const uint8_t* p);
void Feld_I32_Setzen(uint8_t* p, int32_t v);
int16_t Feld_I16(const uint8_t* p);
void Feld_I16_Setzen(uint8_t* p, int16_t v);
void Feld_Addieren(int manager, int offset, int32_t amount);

/// A news item with its heading, referring to the player (-1 none), for manager m (-1 all human
/// managers, another negative value a mask).
void Spieler_News(int32_t m, const char* heading, const char* text, int32_t player);

/// The market entry of place k (0-43), null outside.
uint8_t* Marktplatz(int32_t k);
int16_t Markt_Bieter(const uint8_t* entry, int32_t i);
/// The number of bids: the first -1 ends the list.
int32_t Markt_Gebote(const uint8_t* entry);
uint32_t Markt_Gehalt(const uint8_t* entry, int32_t i);
uint32_t Markt_Abloese(const uint8_t* entry, int32_t i);
/// The entry's selling club (bits 0-14 of its seller word).
uint16_t Markt_Verkaeufer(const uint8_t* entry);
/// The contract offer i (0-149), null outside.
uint8_t* Vertragsangebot(int32_t i);

/// Index + 1 of the player's loan entry, 0 when none; the out-parameters only when given.
int32_t Transferliste_Finden(uint16_t player, uint16_t* home, uint16_t* borrower, uint8_t* months);
/// False (program error 54, nothing stored) when all 200 entries are taken.
bool Transferliste_Eintragen(uint16_t player, uint16_t home, uint16_t borrower, uint8_t months);

// Leihspieler_Liste: 12 players human managers lent out, their line-up entries and lenders.
constexpr int32_t Leihspieler_Anzahl = 12;
/// The list entry of the player, -1 when none.
int32_t Leihspieler_Finden(uint16_t player);
/// The first free entry, -1 when all are taken.
int32_t Leihspieler_Frei();
void Leihspieler_Freigeben(int32_t entry);

/// Word i (0-29) of history array A (b = 0) or B (b = 1) of manager m.
uint8_t* Historie_Wort(int32_t m, int32_t b, int32_t i);
uint32_t Historie_A(int32_t m, int32_t i);
uint32_t Historie_B(int32_t m, int32_t i);
/// Adds a history entry for a human manager (0-3; other indexes are ignored).
void Transferhistorie_Eintragen(int32_t m, int32_t direction, uint16_t other_club, uint16_t player, uint32_t fee,
                                int32_t loan);

/// The last fee payment: payer and receiver (-1 none) with their amounts.
struct Abloese_Eintrag {
    int32_t zahler = -1, gezahlt = 0, empfaenger = -1, erhalten = 0;
};
extern Abloese_Eintrag Letzte_Abloese;

/// The index of the player's symbol in the strip of 12-pixel status symbols.
int32_t Spieler_Statussymbol(uint32_t status, uint16_t slot_word, uint32_t injury, int32_t highlight);
