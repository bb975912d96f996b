// The week of the clubs: stadiums ageing and damaged, injuries healing and new ones, careers
// ending, the weekly incidents and offers, marketing and insurance, the weekly talks and
// histories; beside them the season-ticket income, the place history, a team's 3-bit level and
// the ten-value measures of the managers.
#pragma once

#include <cstdint>

/// Fields of a manager record that the week keeps (byte offsets).
namespace MW {
constexpr int Wocheneinkommen = 928;     ///< fixed weekly income in thousands of DM
constexpr int Marketing_Wochen = 929;    ///< weeks left of a marketing campaign
constexpr int Zwischenfall_Zwang = 930;  ///< forces the next stadium incident
constexpr int Stadionangebot = 3148;     ///< the stadium-offer switch: the automation page's card 6
constexpr int Marketing_Betrag = 932;    ///< 32-bit amount invested
constexpr int Zwischenfaelle = 936;      ///< 16 incident bytes, one per kind
constexpr int Wochen_Anzahl = 952;       ///< weeks in the weekly series (0-52)
constexpr int Verlauf_Anzahl = 953;      ///< entries in the place and strength series (0-38)
constexpr int Platz_Verlauf = 954;       ///< 38 places
constexpr int Staerke_Verlauf = 992;     ///< 38 strengths
constexpr int Wochen_Reiz = 1032;        ///< 52 x 16-bit: twice the stadium's attractiveness
constexpr int Wochen_Vermoegen = 1136;   ///< 52 x 32-bit assets
constexpr int Wochen_Kosten = 1344;      ///< 52 x 32-bit stadium costs
constexpr int Wochen_Vertraege = 1552;   ///< 52 x 32-bit sum of the contract places
constexpr int Wochen_Kontostand = 3200;  ///< 52 x 32-bit balances
constexpr int Werte = 2262;              ///< 6 x 16-bit weighted measures
}  // namespace MW

/// The 12-week cycle of the stadiums.
extern uint8_t Stadion_Zyklus;

void Wochenereignisse();
void Stadion_Alterung(uint16_t club);
void Stadion_Zwischenfall(uint16_t club);
void Angebote_Woche();
/// Lowers the current manager's bank credit by a percentage and recomputes its instalments.
void Kredit_Nachlass(int32_t percent);
int32_t Versicherung_Betrag(const uint8_t* entry);
void Versicherung_Auszahlung(int32_t manager, int32_t entry, uint16_t player);
void Wochenstatistik(int32_t manager);
void Tabellenplatz_Verlauf(int32_t manager);
int32_t Dauerkarten_Einnahmen(uint16_t club);
/// Puts a new value first into measure kind; returns the new weighted value.
int32_t Manager_Wert_Eintragen(int32_t manager, int32_t value, int32_t kind);
void Team_Stufe_Aendern(uint16_t team, int32_t delta);
