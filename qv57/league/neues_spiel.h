// The new game: the start menu's settings, each human manager placed at his club with his
// record, squad, money and contracts, the two questions before the first season, and the same
// steps for managers added to a running game or taking over another club.
#pragma once

#include <cstdint>

/// The answer to the local-derby question (not saved).
extern int32_t Lokalderby_An;
/// 1 while the settings are taken.
extern uint8_t Setup_Laeuft;

/// The manager names compared exactly with a record's name: squad level 99, 50,000,000 DM,
/// the largest stadium.
extern const char* const Spezial_Namen[3];

/// True when a saved game was loaded from the start menu, false after a new game.
bool Neues_Spiel_Fragen();
/// `already` managers play already (0 for a new game). True only when a game was loaded.
bool Neues_Spiel_Einstellungen(uint8_t already);
void Manager_Verein_Einrichten(int32_t manager, int32_t new_game, int32_t adding);
void Manager_Neu_Einrichten(int32_t manager, uint16_t club, int16_t* week_words, uint8_t* week_bytes,
                            int32_t balance);
void Sponsorvertraege_Fest(int32_t manager);
/// The manager's open sponsor offer of a kind becomes his contract for `duration`: boards take
/// places 13, 12, ... under the next board group number, the shirt place 14, television 15.
void Sponsor_Angebot_Annehmen(int32_t manager, int32_t kind, int32_t offer, int32_t duration);
/// The stands of clubs 0-89 rebuilt from their base-data capacity.
void Stadien_Originalgroesse();
