// The booking calendar: which season days a manager may choose for a friendly, a new date of a
// league match or a training camp, what a click on a day means, the list of booked friendlies
// and the day's friendlies, and a friendly's request and fee.
#pragma once

#include <cstdint>

struct RastPort;

/// The open calendar's kind: 0 view only, 1 friendly, 2 new date for a league match, 3 camp.
extern uint8_t Buchung_Art;
extern uint16_t Buchung_Verein;
extern uint16_t Buchung_Gegner;
/// The open calendar's working copy of Kalender (bit 15: the day can be chosen) and the day
/// statuses: 0 free, 1 a match day or not selectable, 2 selectable, 3 selectable with European
/// matches, 4 today, 5 a training camp of the manager.
extern uint16_t Kalender_Kopie[366];
extern uint8_t Kalender_Status[366];
/// The training camp being booked (its number from the camp screen) and the days chosen for
/// it (-1 none); Lager_Gebucht is set once both stand.
extern int32_t Lager_Nummer;
extern int32_t Lager_Erster_Tag;
extern int32_t Lager_Letzter_Tag;
extern uint8_t Lager_Gebucht;
/// The league match chosen for a new date: day, matchday and pairing (-1 none).
extern int32_t Verlegung_Tag;

/// A friendly asked for and not yet given a date.
struct Freundschaft_Anfrage {
    uint16_t heim = 4095, gast = 4095;
    int32_t gebuehr = 0;
    int32_t staerke = 0;
    uint8_t anderer = 255;  ///< the other human manager involved; 254 when he declined
    uint8_t zahler = 255;   ///< the manager who paid the fee, 255 none
};
extern Freundschaft_Anfrage Anfrage;

void Buchung_Setzen(int32_t kind, uint16_t a, uint16_t b);
/// 1 when the day (with its calendar word) cannot take a friendly or camp of these clubs.
int32_t Termin_Belegt(uint16_t a, uint16_t b, uint16_t word, int32_t day);
void Kalender_Aufbauen(RastPort* picture, int32_t frame, int32_t show);
/// The calendar's title line for a day: the text, or the day's date when it is empty.
void Kalender_Titel(const char* text, int32_t day);
void Kalender_Freigeben();
void Kalender_Monat_Init();
/// One click of the calendar; for a friendly the day chosen, else -1.
int32_t Kalender_Klick(RastPort* picture, int32_t frame);
/// Books a friendly on a season day; 1 when booked.
int32_t Freundschaft_Eintragen(uint16_t home, uint16_t away, int32_t day);
/// Moves the friendlies booked for today into the day's friendlies (record 24).
void Freundschaftsspiele_Des_Tages();
/// The current manager asks for a friendly; 1 when the request stands.
int32_t Freundschaft_Anfragen(uint16_t opponent);
/// Gives the request its day (-1: none chosen); the fee goes back when nothing was booked.
void Freundschaft_Termin_Buchen(int32_t day);
/// The fee of a friendly between clubs of these squad strengths.
int32_t Freundschaft_Gebuehr(int32_t own, int32_t other);
