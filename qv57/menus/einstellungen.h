// The game-wide settings: the table the game code reads (the game state's Einstellungen, 20 rows
// of 9 bytes), the working lists the settings screens edit, the two steps between them with their
// rules, the locks that mark entries disabled (bit 7) for the game mode, and the settings files.
#pragma once

#include <cstdint>

#include "platform/game_calls.h"

struct RastPort;

/// The entry (row, column) of the settings table.
constexpr int32_t Einstellung(int32_t row, int32_t column) { return 9 * row + column; }
/// Bit 7 of a table or list entry: disabled in this game.
constexpr uint8_t Einstellung_Gesperrt = 0x80;

/// The match's limit on substitutions: 3 at program start, then Optionen_Werte entry 3.
extern uint8_t Auswechslungen_Max;
/// The 3-D scene options (thirteen flags, 1 chosen), as the settings files carry them.
extern int32_t Szenen_Optionen[13];

/// The slider maximum of a value (entry 2, the turn time, is 0 with fewer than two managers).
int32_t Optionen_Werte_Maximum(int32_t entry);

/// Re-derives the locks, then fills the lists from the table (bit 7 included).
void Einstellungen_Lesen();
/// Applies the lists: the one-manager, national-team and indoor-season rules, then every mapped
/// entry into the table, then the locks and the substitution limit.
void Einstellungen_Uebernehmen();
/// Asks for a name (preset "einstell") and writes "<name>.est" into the save folder.
void Einstellungen_Speichern();
/// Lets the player pick a settings file of the save folder and reads it; applies the lists.
void Einstellungen_Laden();

constexpr int32_t Einstellungen_Datei_Groesse = 778;
/// Writes the eleven blocks of a settings file; false when the file cannot be created.
bool Einstellungen_Datei_Schreiben(const char* path);
/// Reads a settings file of exactly 778 bytes whose every block is sound (the sound handles
/// are skipped); otherwise nothing changes and the result is false.
bool Einstellungen_Datei_Lesen(const char* path);

/// Marks the table entries disabled in this game; with redraw, the changed cells of columns 0-6
/// are drawn again in the match's settings grid on the picture.
void Menue_Buttons_Freischalten(RastPort* picture, int32_t redraw);
