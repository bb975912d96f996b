// The projected balance of the season: eighteen income and expense items over three views
// ("Bisher" booked so far, "Real" the rest of the season on top, "Zukunft" a whole new
// season), the manager's corrections, the balance page of the club menu and its edits.
#pragma once

#include <cstdint>

struct RastPort;

/// The work record of the projection (one for the program, signed 32-bit fields).
struct Bilanz_Werte_Satz {
    int32_t korrektur[18];  ///< corrections per item, in yearly units
    int32_t posten[18];     ///< items 0-6 income, 7-17 expenses, in DM
    int32_t liga_heimspiele;
    int32_t weitere_heimspiele;
    int32_t zuschauer;
    int32_t eintritt;
    int32_t zuschauer_schnitt;
    int32_t kontostand;
    int32_t eintritt_kopie;
    int32_t ergebnis;  ///< at most 99,999,999
    int32_t ansicht;   ///< 0 "Bisher", 1 "Real", 2 "Zukunft"
    int32_t positiv;
    int32_t monate;
};
extern Bilanz_Werte_Satz Bilanz_Werte;
/// 0 only adds up, 1 recomputes and takes the recent attendance, 2 recomputes and keeps the
/// attendance; every recomputation clears it.
extern uint8_t Bilanz_Modus;

/// Manager-record fields of the balance (byte offsets).
namespace MB {
constexpr int Eintritt = 639;
constexpr int Zuschauer_Anzahl = 660;
constexpr int Heimspiele = 676;  ///< three signed bytes
constexpr int Seite = 708;       ///< items 0-17, then league and further home matches
constexpr int Liga_Heimspiele = 780;
constexpr int Weitere_Heimspiele = 784;
constexpr int Saison_Heimspiele = 788;
constexpr int Saison_Zuschauer = 792;
constexpr int Ergebnis = 796;
constexpr int Abzug = 800;
constexpr int Ansicht = 804;
constexpr int Kontostand = 808;
constexpr int Gehalt_Basis = 840;  ///< three amounts
constexpr int Zuschauer_Liste = 852;
constexpr int Investition = 2148;  ///< three current amounts (areas 0-2)
constexpr int Gebucht = 2172;      ///< the season's booked amounts of the 18 items
constexpr int Werbung = 2676;      ///< the 14 board places of the 16 contract places
constexpr int Monat_A = 3012;
constexpr int Monat_B = 3036;
constexpr int Zuschauer_Plan = 3456;
}  // namespace MB

/// Text number of item i's label.
int32_t Bilanz_Posten_Text(int32_t item);

/// Months the running season still counts from today (0 on 1 July of a running game).
int32_t Bilanz_Monate();
/// Computes the projection (view 1 with from_record 0, else the manager's chosen view; set_up
/// first loads the record from the manager's); stores the signed result at +796 and returns
/// the result-positive flag.
int32_t Bilanz_Berechnen(int32_t from_record, int32_t set_up);
void Bilanz_Vorgabe();
/// A click on row 0-18 (left column) or 20-36 (right column) edits its value.
void Bilanz_Wert_Aendern(int32_t row);
/// The editable row under a left click, else -1; highlights the row under the pointer.
int32_t Bilanz_Zeile_Waehlen(RastPort* screen);
void Bilanz_Zeigen(RastPort* screen, RastPort* background);
/// Moves the stored page out of the manager record into the work record (stored values 0).
void Bilanz_Holen();
/// Puts the work page back into the manager record and frees the table picture.
void Bilanz_Verlassen();
/// Marks the tab of the manager's chosen view.
void Bilanz_Ansicht_Markieren();
