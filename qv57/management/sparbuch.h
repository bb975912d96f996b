// The savings book of the finance menu with its last twelve movements, and the daily finance
// assistant that covers an overdraft from savings and shares, sells shares that lost value and
// offers to save a large surplus.
#pragma once

#include <cstdint>

struct RastPort;

/// Where the savings book lies in a manager record: the balance is the league model's savings
/// word; the movements lie in ranges no other field uses (the amounts behind the 16 contract
/// places, the days below the ticket price, count and icons in unused bytes of the automation
/// block's first two items). The icons take two bits each.
namespace SB {
constexpr int Saldo = 1908;     ///< signed 32-bit DM
constexpr int Anzahl = 3114;    ///< movements held, 0-12
constexpr int Betraege = 3060;  ///< 12 x signed 32-bit, oldest first: + paid in, - taken out
constexpr int Tage = 600;       ///< 12 x 16-bit game day numbers
constexpr int Bilder = 3119;    ///< 3 bytes: icons 0-3, two bits each
}  // namespace SB
/// The finance assistant's settings bytes; the contracts card owns byte 3117.
/// The daily finance assistant's settings: the automation page's card 9 "Anlagen" switches it
/// on and its "Mit Nachfrage" byte lets it ask first.
namespace FA {
constexpr int An = 3140;
constexpr int Fragen = 3141;
constexpr int Aktien_Kaufen = 3118;  ///< the purchase it would enable never happens
}  // namespace FA
constexpr int32_t Sparbuch_Zeilen = 12;

int32_t Sparbuch_Anzahl(int32_t manager);
int32_t Sparbuch_Saldo(int32_t manager);
int32_t Sparbuch_Betrag(int32_t manager, int32_t i);
int32_t Sparbuch_Tag(int32_t manager, int32_t i);
int32_t Sparbuch_Symbol(int32_t manager, int32_t i);

/// Direction 0 pays in, 1 takes out, for the current manager; amount 0 asks. 1 when booked.
int32_t Sparbuch_Buchen(int32_t direction, int32_t amount);
/// The page's line of movement i ("@TR0110...").
const char* Sparbuch_Zeile(int32_t manager, int32_t i, char* text, int32_t size);
/// Draws the savings page ("Get_Tabelle_Sparbuch").
void Sparbuch_Zeigen(RastPort* screen, RastPort* background);
/// Picture n of the page: 0 the book (517), 1-4 the row icons (518-521); null otherwise.
RastPort* Sparbuch_Bild(int32_t n);

/// The daily finance assistant of a human manager.
void Finanzen_Taeglich(int32_t manager);
