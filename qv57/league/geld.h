// The managers' money between their turns: securities falling due, the day's interest, the share
// prices, the market interest level and the securities offers, the monthly settlement of the
// perimeter boards and payment agreements, and the figures the finance screens read (wealth,
// board balance, instalments, the first free securities entry).
#pragma once

#include <cstdint>

/// Fields of a manager record that the money keeps (byte offsets).
namespace MG {
constexpr int Ersparnisse = 1908;       ///< 32-bit savings
constexpr int Wertpapiere = 1912;       ///< 10 entries of 12 bytes
constexpr int Wertpapier_Groesse = 12;  ///< amount (0 = free), due day, rate per mille, years, 2 bytes
// Three of the season's 18 booked amounts from 2172: item 5 the interest, rents and other
// income, item 16 the interest and the instalments paid.
constexpr int Zinsen_Statistik = 2236;    ///< 32-bit interest paid
constexpr int Sonstige_Einnahmen = 2192;  ///< 32-bit interest and board income
constexpr int Vertrags_Ausgaben = 2236;   ///< 32-bit payments of agreements
constexpr int Bild_Variante = 562;
}  // namespace MG

/// The fields of a share in Aktien (byte offsets): price, 44 quote words (newest last, the value
/// index times 3), the holdings of managers 0-3, the trend (0 falling, 2 rising) and its days.
namespace AK {
constexpr int Kurs = 0;
constexpr int Verlauf = 20;
constexpr int Notiz = 106;
constexpr int Bestand = 108;
constexpr int Trend = 116;
constexpr int Trend_Tage = 117;
}  // namespace AK

/// The fields of a payment agreement in Zahlungsvertraege (32-bit words).
namespace ZV {
constexpr int Gesamt = 1;
constexpr int Rate = 2;
constexpr int Monate = 3;
constexpr int Gezahlt_Monate = 4;
constexpr int Gezahlt = 5;
}  // namespace ZV
/// A sum of amounts taken in 64 bits, held to the 32-bit range of the game's money fields.
inline int32_t Betrag_Begrenzen(int64_t v) {
    return v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : int32_t(v);
}

/// The agreement of a paying manager with payee 0 (the bank) or j + 1 (manager j).
int32_t* Zahlungsvertrag(int32_t payer, int32_t payee);

/// The market interest level in per mille (40-90).
extern int32_t Zinsniveau;
/// The boards' monthly income per row, in ten-thousandths of their value.
extern const uint8_t Banden_Faktor[6];

void Wertpapiere_Faellig();
int32_t Zinseszins(int32_t amount, int32_t years, int32_t rate);
/// 0-9, or 255 when all ten entries hold an amount.
int32_t Wertpapier_Freier_Platz(int32_t manager);
void Zinsniveau_Aendern();
void Festgeld_Angebote_Erzeugen();
/// Book 1 books every manager's interest; book 0 returns the current manager's (positive a cost).
int32_t Tagesereignis_Pruefen(int32_t book);
void Aktienkurse_Tag();
/// Flag 1 income, 2 payments, 4 over a number of months instead of one.
int32_t Werbe_Saldo(int32_t manager, int32_t flags, int32_t months);
void Werbung_Monatsabrechnung();
/// The current manager's holdings by mask bits; 32 stands for every part but the credit line.
int32_t Vermoegen_Berechnen(int32_t mask, int32_t prices_off, int32_t payees);
/// The instalment of a credit of amount over months 0-48 at 1 % a month.
int32_t Raten_Betrag(int32_t months, int32_t amount);
