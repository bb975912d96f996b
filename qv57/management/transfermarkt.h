// Moving players into squads and onto the transfer market: the club scoring that finds a buyer
// (the assistant's bid for a human manager), placing a player on a market place with his asking
// price, a new player's line-up entry and contract, and the small lookups around them.
#pragma once

#include <cstdint>

struct Font;

/// Settings bytes of a manager record for the transfer assistant.
namespace MA {
constexpr int Assistent_Bietet = 3108;  ///< the assistant may bid on the market
constexpr int Assistent_Fragt = 3109;   ///< ask before the assistant bids
constexpr int Assistent_Kredit = 3110;  ///< the assistant may use the credit line
}  // namespace MA

/// Fields of a line-up entry a new player's contract sets besides the shared ones (byte offsets).
namespace AEK {
constexpr int Saison_Angebote = 6;
constexpr int Liga_Spiele = 7;     ///< "Li.S."
constexpr int Zwischen = 8;
constexpr int Europa_Spiele = 9;   ///< "Eu.S."
constexpr int Nach_Europa = 10;    ///< set to 2 when a player joins
constexpr int Rekord_Symbol = 61;
constexpr int Er_Wert = 62;
constexpr int Rolle = 64;          ///< 0 eleven, 1 substitute, 2 reserve
constexpr int Position_A = 66;     ///< first pair of pitch position words
constexpr int Manndeckung = 74;    ///< man-marking target, then a further 16-bit field
constexpr int Vertrag_Frei = 86;   ///< the byte a new contract clears
}  // namespace AEK

/// Scores every club as a buyer for the slot's player. With a market entry the best club bids
/// once (years set the contract when the seller is 4094); without one the player joins the best
/// club's squad. True when a bid was entered or the player joined a squad.
bool Kaeufer_Suchen(int32_t slot, uint8_t* entry, int32_t high_fee, int32_t years);
/// Puts the slot's player onto a free market place 0-39 with his asking price.
bool Transfermarkt_Anbieten(int32_t slot);
/// Source: a squad slot, or 0xF000 + a player number; position -1 takes the first free slot of
/// the 24 from first_slot. The new line-up entry, or null.
uint8_t* Spieler_In_Kader(int32_t manager, int32_t source, int32_t position, int32_t first_slot);
/// The first slot of the range holding no player, -1 when none.
int32_t Freien_Kaderplatz_Suchen(int32_t first, int32_t count);
/// Place + 1 (1-44) of the slot's player in the market window, 0 when he is not there.
int32_t Marktplatz_Finden(int32_t slot);
/// Writes the club's name into text, shortened to width pixels in the font.
char* Vereinsname_Einpassen(char* text, uint16_t club, int32_t width, const Font* font);
