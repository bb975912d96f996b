// The stadium of a club: its items, prices, attractiveness, construction orders, their payment
// with a construction sponsor, the speed-up offer and the season-ticket compensation.
#pragma once

#include <cstdint>

/// Byte offsets of a 107-byte stadium record (`Verein_Stadion`).
namespace ST {
constexpr int Zustand = 0;   ///< 30 condition bytes, items 0-29; 0 = absent
constexpr int Stufe_A = 30;  ///< levels of facilities 0-13: low nibble current, high nibble ordered
constexpr int Wochen = 44;   ///< 30 bytes: weeks of construction left per item
constexpr int Stufe_B = 74;  ///< levels of facilities 14-21: bits 0-2 current, high nibble ordered
constexpr int Flags = 82;    ///< per block: bit 0 upgraded, bit 1 roofed; bits 4-5 as ordered
constexpr int Plaetze = 90;  ///< per block: places in thousands
constexpr int Ziel = 98;     ///< per block: ordered places in thousands
constexpr int Gesamt = 106;  ///< places of the blocks not under construction, in thousands
}  // namespace ST

/// Manager-record bytes of the stadium (byte offsets).
namespace MS {
constexpr int Bau_Sponsor = 595;   ///< bits 2-4 size class, bits 5-7 share class; 0 = none
constexpr int Eintritt = 639;      ///< entry price in DM
constexpr int Topzuschlag = 665;   ///< top-match surcharge in DM
constexpr int Topschalter = 666;   ///< the surcharge is added while this is set
constexpr int Beliebtheit = 2262;  ///< 16-bit popularity, 550 at a new game
}  // namespace MS

/// One of the 30 stadium items: facilities 0-21, then blocks A-H.
struct Stadion_Posten_Zeile {
    int32_t preis;  ///< DM: one level of a facility, 1,000 places of a block
    uint8_t gewicht, wochen, leben_min, leben_max;
};
extern const Stadion_Posten_Zeile Stadion_Posten[30];
/// Block maxima in thousands of places.
extern const uint8_t Block_Maximum[8];
/// Maximum levels of the inner facilities 14-21.
extern const uint8_t Innen_Maximum[8];
/// The surroundings facilities in list order and their maximum levels.
extern const uint8_t Peripherie_Anlage[8];
extern const uint8_t Peripherie_Maximum[8];

/// The attractiveness of a club's stadium; roofed (may be null) receives the roofed share 0-100.
int32_t Stadion_Attraktivitaet(uint16_t club, int32_t building_penalty, int32_t* roofed);
/// The current manager's block 0-7 can take an order.
bool Block_Ausbaubar(int32_t block);
/// flags[i] = 1 when facility 14 + i of the club is below its maximum level.
void Innenanlagen_Ausbaubar(uint16_t club, uint8_t* flags);
/// The price in DM of bringing a block to the wanted places with the wanted roof and upgrade.
int32_t Tribuenen_Ausbau_Kosten(const uint8_t* stadium, int32_t block, int32_t places, int32_t roof,
                                int32_t upgrade);
char* Tribuenen_Ausbau_Kosten_Text(char* text, const uint8_t* stadium, int32_t block, int32_t places,
                                   int32_t roof, int32_t upgrade);
/// Pays for an order of the current manager, with his construction sponsor when allowed.
bool Stadion_Bau_Bezahlen(int32_t price, int32_t sponsor_allowed);
/// Offers the current manager to speed an order up; on yes both values change.
void Bau_Eilangebot(int32_t* weeks, int32_t* price);
/// Recounts the total places and settles the season tickets of the club.
void Dauerkarten_Entschaedigung(uint16_t club, uint8_t* stadium);

/// Records a paid order: facility 14 + i rising by k levels in the given weeks.
void Innenanlage_Auftrag(uint8_t* stadium, int32_t i, int32_t k, int32_t weeks);
/// Records a paid order of facility 0-13 one level up (extending one in progress).
void Anlage_Auftrag(uint8_t* stadium, int32_t facility);
/// Records a paid block order and settles the season tickets of the current manager's club.
void Block_Auftrag(uint8_t* stadium, int32_t block, int32_t places, int32_t roof, int32_t upgrade,
                   int32_t weeks);
