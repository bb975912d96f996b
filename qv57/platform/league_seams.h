// What the platform uses of the league model, the match, club management and the menus. Each
// is defined where its owner builds it; until then a plain stand-in answers.
#pragma once

#include <cstdint>

// League model.
/// The game's fixed texts by number, filled from textd.blk; null, or a null entry, when not
/// loaded.
constexpr int Text_Anzahl = 1382;
extern const char** Text_Tabelle;
extern int32_t Spielstand_Nummer;
/// The manager whose turn, booking or message is handled (4 for a general box).
extern uint8_t Aktueller_Manager;
extern uint32_t Lcg_State;
extern uint8_t Fast_Forward_Count;
/// One portrait number per player (entry of sppic.bin or number of the single PCX).
extern uint16_t* Spieler_Bild_Nummern;
/// The player tables (null until a game is loaded); Shutdown frees them.
extern void* Spieler_Tabellen;
char* Spielstand_Pfad(char* buffer, const char* file_name);
void Basisdaten_Laden();
uint8_t Neues_Spiel_Fragen();
void Saison_Schleife(uint8_t new_game_answer);
/// Frees the league model's, the match's and the screens' global tables that exist.
void Spieldaten_Freigeben();

// Match.
void Torszenen_Loeschen(const char* folder);

// Club management.
extern uint8_t Program_Error_Flag;
void Training_Bild_Laden();
void Training_Bild_Frei();
void Low_Memory_Settings();

// Manager menus.
extern uint8_t Program_Error_Switch;
/// The interface switches of the settings screen.
extern uint8_t Interface_Switches[30];
extern uint8_t Turn_Time_Limit;
extern uint32_t Turn_Start_Time;
void Hauptmaske_Laden(const char* path);
/// Plays clip n of the event-video list from the movie folder (nothing with NOVIDEO).
void Video_Abspielen(int32_t n);
