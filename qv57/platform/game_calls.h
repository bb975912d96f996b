// What the platform uses of the league model, the match, club management and the menus. Each
// is defined once, in its owner's folder (the input polls' flags in game_calls.cpp).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// League model.
/// The game's fixed texts by number, filled from textd.blk; null, or a null entry, when not
/// loaded.
constexpr int Text_Anzahl = 1382;
extern const char** Text_Tabelle;
/// The current save slot.
extern int32_t Aktueller_Slot;
/// The manager whose turn, booking or message is handled (4 for a general box).
extern uint8_t Aktueller_Manager;
extern uint32_t Lcg_State;
/// A byte of the game state, 0 in normal play; the input polls stop waiting while it is not 0.
extern uint8_t Fast_Forward_Count;
/// One portrait number per player (entry of sppic.bin or number of the single PCX); null until
/// the player tables exist.
extern uint16_t* Spieler_Bild_Nummern;
/// The player tables (null until a game is loaded); Shutdown frees them.
extern void* Spieler_Tabellen;
char* Spielstand_Pfad(char* buffer, const char* file_name);
void Basisdaten_Laden();
/// The date text of match date n of a competition record (null: of a league); with next the
/// following date in brackets, with rounds the date of n + offset and the round count.
void Termin_Text(char* out, const void* record, int32_t league, int32_t n, int32_t next, int32_t rounds,
                 int32_t offset);
bool Neues_Spiel_Fragen();
void Saison_Schleife(uint8_t geladen);
/// Frees the league model's, the match's and the screens' global tables that exist.
void Spieldaten_Freigeben();

// Match.
/// Deletes "TORSZENE.IDX" and then "TORSZENE.DAT" of a scene folder: 0 when both went, else -1.
int32_t Delete_Scene_Store(const char* folder);
/// While not 0, Read_Key returns the key byte and Poll_Input runs the turn time check (1 at start).
extern uint8_t Live_Match_Flag;
/// Set by NDelay when the right button is down after its wait; the match scenes skip ahead.
extern int32_t Match_Skip_Flag;

// Club management.
extern uint8_t Program_Error_Flag;

// Manager menus.
/// The game functions of the settings screens (0 on, 1 off; entry 27 the program warnings).
extern uint8_t Spielfunktionen[30];
extern uint8_t Turn_Time_Limit;
/// Seconds of the host clock at which the current turn started, 0 when none.
extern uint32_t Turn_Start_Time;
/// Key code x 256 + modifier of the last key Read_Key took during a live match, 0 when free.
extern uint16_t Old_Turn_Key;
/// Reads a design file of the turn screen's information windows.
void Design_Laden(const char* path);
/// Plays clip n of the event-video list from the movie folder (nothing with NOVIDEO).
void Video_Abspielen(int32_t n);
// The bar charts (menus/balken.h).
#include "menus/balken.h"

// What the interface kit reads of the league model, the match and the menus.
struct Button;
struct RastPort;
/// The five manager records of 3,460 bytes: the name at 78, the picture number at 562.
constexpr int32_t Manager_Record_Size = 3460;
constexpr int32_t Manager_Name_Offset = 78;
constexpr int32_t Manager_Bild_Offset = 562;
extern uint8_t Manager_Daten[5][Manager_Record_Size];
/// Set while no match is being simulated.
extern uint8_t Match_Finished;
/// The settings lists kept in the button-state block: sound switches (a sound plays while its
/// byte is 0), the option lists, volumes, test-sound handles and the reserved table
/// (menus/einstellungen.h).
extern uint8_t Optionen_Sound[35];
extern uint8_t Optionen_Modus[12];
extern uint8_t Optionen_Werte[13];
extern uint8_t Optionen_Fernsehbericht[12];
extern uint8_t Sound_Lautstaerken[4];
extern int32_t Test_Stimmen[4];
extern int32_t Test_Samples[4];
extern uint8_t Einstellungen_Reserve[400];
/// The current manager's layout of the turn screen's movable panels.
extern uint8_t Fenster_Tabelle[400];
/// The menus' button arrays in the order the button-state block stores them (63 arrays; the
/// 34th is the ninth again).
constexpr int Registered_Menu_Count = 63;
extern Button* Registered_Menu_Buttons[Registered_Menu_Count];
/// The nine-entry bars of menus 0-7 of the turn screen.
extern Button* Menu_Bars[8];
/// The quick-call bar's enabled byte per icon, and the flag that allows icon 2.
extern uint8_t Quick_Call_Icons[10];
extern uint8_t Quick_Call_Icon2_Allowed;

// What the interface kit's clock, symbols, tables and crests read of the league model, club
// management and the menus.
/// Entries of the player tables (Spieler_Skills, Spieler_Status).
constexpr int32_t Spieler_Tabelle_Groesse = 2574;
/// Per player: bits 21-23 and 24-26 choose the skill symbols, bits 27-31 the long absence.
extern uint32_t* Spieler_Skills;
/// Per player: bits 16-20 the injury or suspension count.
extern uint32_t* Spieler_Status;
/// Per team 0-418: the low 9 bits hold the crest number - 1 (clubs with crests).
extern uint16_t* Team_Wappen;
/// The nation of a club below 357.
uint8_t Verein_Nation(uint16_t team);
/// The row (0-8) of the 32 x 12 status symbols of a player (club management's transfer records).
int32_t Spieler_Statussymbol(uint32_t status, uint16_t slot_word, uint32_t injury, int32_t highlight);
/// Loads the clock dial (gfx.bin 444) and its marks (445) when missing, both transparent.
void Uhr_Laden();
/// Set by the table screens while a screen is built for the first time: tables may fly in.
extern uint8_t Tabelle_Einflug_Erlaubt;
/// The statistics screens' selector grid: 4 rows of 6 (0 empty, 1 entry, 2 current entry).
extern uint8_t Selector_Grid_Data[4][6];
/// Rebuilds the World-Cup screen with the country panel of a national team (club number
/// 357 + nation, -1 none) and shows it, also into the picture.
void Land_Info_Zeigen(RastPort* picture, int32_t club);
