// The marketing pages of the club menu: perimeter boards, shirt and TV advertising with the
// sponsors' offers and the following period's contracts, and the marketing investments.
#pragma once

#include <cstdint>

struct RastPort;

/// Manager-record fields of marketing (byte offsets).
namespace MK {
constexpr int Angebote_Banden = 2316;  ///< 10 entries of 12 bytes
constexpr int Angebote_Trikot = 2436;  ///< 10 entries
constexpr int Angebote_TV = 2556;      ///< 5 entries
constexpr int Plaetze = 2676;          ///< 16 places of two 12-byte halves
constexpr int Investition = 2148;      ///< current amounts of areas 0-2
constexpr int Investition_Saison = 2160;
constexpr int Fanartikel_Wartezeit = 664;
}  // namespace MK

/// Page state: category (0 boards, 1 shirt, 2 TV), period (0 running, 1 following).
extern int32_t Marketing_Kategorie;
extern int32_t Marketing_Periode;
/// The offers of the category (indices, at most 10), their count and the best one's position.
extern int32_t Marketing_Angebot_Liste[10];
extern int32_t Marketing_Angebot_Anzahl;
extern int32_t Marketing_Angebot_Bestes;
/// Free flags and sponsor numbers (255 none) of the category's places in the period; the
/// number of free places.
extern uint8_t Marketing_Frei[14];
extern uint8_t Marketing_Sponsor[14];
extern int32_t Marketing_Freie_Plaetze;
/// The selected entry: a pointer into the manager record (null none) and its view (0 offer,
/// 1 contract).
extern uint8_t* Marketing_Eintrag;
extern int32_t Marketing_Ansicht;
/// The panorama's scroll offset (0-840).
extern int32_t Banden_Scroll;

void Get_Tabelle_Marketing_Banden(RastPort* target, RastPort* background);
void Get_Tabelle_Marketing_Trikot(RastPort* target, RastPort* background);
void Get_Tabelle_Marketing_TV(RastPort* target, RastPort* background);
void Get_Tabelle_Marketing_Investitionen(RastPort* target, RastPort* background);
void Marketing_Angebote_Holen();
void Marketing_Plaetze_Holen();
void Marketing_Loeschen();
/// Board places (0-13) of the period whose byte 4 equals the contract number.
int32_t Zaehle_Banden(int32_t period, int32_t contract);
/// The extension check of the selected contract half; 1 when the contract ended.
int32_t Vertrag_Verlaengern();
/// Accepts the selected board offer into places 13, 12, ...; false when too few are free.
bool Banden_Annehmen();
/// Accepts the selected shirt or TV offer into its place; false when it is taken.
bool Platz_Annehmen();
/// An investment of area k (0-2) with the entered amount; false when refused.
bool Investition_Buchen(int32_t area, int32_t amount);
/// Builds the 302 x 191 shirt of two colours (0-15) from atrikot.all and btrikot.all.
RastPort* Trikot_Bild(int32_t colour_a, int32_t colour_b);
/// One pass of the page's input for the current tab.
void Marketing_Eingabe(RastPort* screen);
