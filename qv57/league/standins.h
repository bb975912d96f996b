// Parts of the league model, the match, club management and the menus that the world's set-up,
// queries and save file call, declared under their owners' names. Until an owner builds its
// Part, the stand-in in its folder does the least that keeps a game consistent.
#pragma once

#include <cstdint>

// League model.
void Kader_Niveau_Setzen(uint16_t club, int32_t variant);
void Aktienkurse_Tag();
bool Neues_Spiel_Einstellungen(uint8_t already);
int32_t Get_Tabellenplatz(uint16_t team);
void Auto_Aufstellung(uint16_t club, int32_t mode);
void Saison_Auslosung(int32_t flags);
void Pokal_Heimrecht(int32_t value);
int32_t Dauerkarten_Einnahmen(uint16_t club);
void Saison_Neu();
void Spieltag_Vorbereiten(int16_t* opponents, uint8_t* codes, int32_t neu);
void Kalender_Monat_Init();

// Match.
void Wettbewerb_Listen_Binden();
/// Man-marking may be ordered (the settings' byte 13 forbids it).
extern uint8_t Manndeckung_Erlaubt;

// Club management.
int32_t Nationalteam_Beginnen(int32_t value);
int32_t Nationalteam_Beenden(int32_t value);
void Team_Stil_Berechnen(uint16_t team);
void Umfeld_Holen();
void Vereinswechsel_Daten_Auffrischen();

// Manager menus.
void Hinweise_Aktualisieren(int32_t manager);
void Einstellungen_Uebernehmen();
