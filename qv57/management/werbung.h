// Sponsor offers and advertising contracts of a human manager: the firms' offers every third
// week with the automatic signing, the best open offer of a kind, the order of the board places,
// and the follow-up contracts that move in when current ones end.
#pragma once

#include <cstdint>

/// Manager-record fields of advertising (byte offsets); the 16 contract places of two 12-byte
/// halves (boards 0-13, shirt, TV) start at MD::Vertraege.
namespace MW_Werbung {
constexpr int Angebote = 2316;  ///< 3 kinds x 10 offers of 12 bytes: boards, shirt, TV
// The automation page's card 8 "Werbung": its switch, its "Mit Nachfrage" byte and its slider.
constexpr int Automatik = 3132;    ///< sign qualifying offers automatically
constexpr int Fragen = 3133;       ///< ask before signing
constexpr int Rang_Regler = 3136;  ///< 32-bit slider 0-100; the lowest offer rank signed is a tenth of it
constexpr int Ruf = 2272;          ///< reputation, signed 16-bit, 550 neutral (the one the board weighs)
}  // namespace MW_Werbung

/// Fields of a `Werbeangebot` (12 bytes): one offer or one half of a contract place.
namespace WA {
constexpr int Wert = 0;       ///< signed 32-bit DM per month; 0 no offer / a free half
constexpr int Plaetze = 4;    ///< offer: board places wanted; board contract: its group number
constexpr int Monate = 5;     ///< offer: 12 or 24; contract: months to run, 0 free
constexpr int Option = 6;     ///< months of the extension option in bits 0-6; bit 7 a mark
constexpr int Firma = 7;
constexpr int Ansehen = 8;    ///< signed 16-bit club standing the offer came from
constexpr int Groesse = 12;
}  // namespace WA

/// Makes new offers for the manager and signs those that qualify (the caller made him current).
void Werbeangebote_Erzeugen(int32_t manager);
/// The current manager's most valuable open offer of kind 0-2 (0-4 for TV), 255 when none.
int32_t Bestes_Werbeangebot(int32_t kind);
/// Puts half 0 (current) or 1 (follow-up) of the current manager's 14 board places in order.
void Werbevertraege_Sortieren(int32_t half);
/// Takes the contract out of place 0-15 of the record: a board's place is closed up behind the
/// signed boards, the shirt's or TV's follow-up contract moves in; the place's follow-up half is
/// cleared.
void Vertrag_Entfernen(uint8_t* record, int32_t place);
/// After a current contract of the record ended, follow-up contracts move into free places.
void Nachfolgevertraege_Aktivieren(uint8_t* record, int32_t place);
/// The approval of a follow-up contract: always given.
int32_t Vertrag_Genehmigt(const uint8_t* offer, int32_t kind, int32_t count);
