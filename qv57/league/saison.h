// The season loop: the calendar stepped one day at a time, the daily jobs, the day handler with
// the managers' turns and the match day, the decoding of calendar day words, the day's match
// preparation (weather, referees, card counters), the autosave and the season turn.
#pragma once

#include <cstdint>

extern uint8_t Stopp_Anfrage;
extern uint8_t Letzter_Monat;
extern uint16_t Monate_Seit_Autosave;
extern uint8_t Abgang_Manager;
/// The competition kind the day's matches belong to.
extern uint8_t Aktueller_Wettbewerb;
/// Set while the calendar stays on a day for another round of the day handler.
extern uint8_t Warte_Marke;
/// Per human manager the opponent (-1 none) and the match code of the day.
extern int16_t Tages_Gegner[8];
extern uint8_t Tages_Codes[4];

extern const int8_t Monatstemperatur[13];
extern const int8_t Nationstemperatur[32];
/// Which card register a match state's kind uses (255 none).
extern const uint8_t Wettbewerbsklasse[16];
extern const uint8_t Gruppe_Erste_Liga[8];

void Saison_Schleife(uint8_t geladen);
void Neuer_Tag();
int32_t Was_Der(int32_t fortsetzen);
int32_t Kalender_Tag_Art(uint16_t word);
void Spieltag_Vorbereiten(int16_t* opponents, uint8_t* codes, int32_t neu);
void Wetter_Und_Schiedsrichter(int32_t state, int32_t p);
int32_t Schiedsrichter_Ziehen(int32_t ziehen);
void Autosave_Pruefen(int32_t manager);
void Saison_Neu();
void Spieler_Alter_Setzen(int32_t player, int32_t value);
void Historie_Schieben();
void Titel_Eintragen(uint16_t team, int32_t kind);
void Saison_Rekorde_Init();
