// The fixed-deposit page of the finance menu: the market's ten offers and the manager's depot
// of ten papers, their purchase with the issue surcharge and their early sale.
#pragma once

#include <cstdint>

struct RastPort;

/// The fields of a Festgeld record of 12 bytes, an offer or a paper held.
namespace FG {
constexpr int Betrag = 0;    ///< signed 32-bit DM; 0 = an empty depot place
constexpr int Faellig = 4;   ///< signed 32-bit: the day a held paper is paid out
constexpr int Zinssatz = 8;  ///< yearly rate in tenths of a percent
constexpr int Jahre = 9;
constexpr int Ausgeber = 10;  ///< 0-9
}  // namespace FG
constexpr int32_t Festgeld_Plaetze = 10;
constexpr int32_t Festgeld_Aufschlag = 5000;
/// The manager's investments statistic (an expense item of the season's booked amounts).
constexpr int Stat_Investitionen = 2200;

/// The name of issuer 0-9 as the lists print it.
const char* Festgeld_Ausgeber(int32_t issuer);
/// Offer i of the market and depot place i of a manager (null when out of range).
uint8_t* Festgeld_Angebot(int32_t offer);
uint8_t* Festgeld_Papier(int32_t manager, int32_t place);
/// The interest a paper earns by its due day.
int32_t Festgeld_Zinsen(const uint8_t* paper);

/// Buys offer i for the current manager; 1 when bought.
int32_t Festgeld_Kaufen(int32_t offer);
/// Sells the paper of a depot list line; 1 when sold.
int32_t Festgeld_Verkaufen(int32_t row);
/// The depot places with a paper, in place order; their count.
int32_t Festgeld_Depot_Liste(int32_t places[10]);

/// The lines of the lists as printed.
const char* Festgeld_Angebot_Zeile(int32_t offer, char* text, int32_t size);
const char* Festgeld_Depot_Zeile(int32_t place, char* text, int32_t size);
/// Draw the offers or the depot list ("Get_Tabelle_Festgeld" both).
void Festgeld_Angebote_Zeigen(RastPort* screen, RastPort* background);
void Festgeld_Depot_Zeigen(RastPort* screen, RastPort* background);
/// The list line clicked, -1 for none; the line under the pointer is highlighted.
int32_t Festgeld_Zeile_Waehlen(RastPort* screen);
