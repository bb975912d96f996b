// The save file game.97 and the block reader and writer it shares with the base data: a
// readable preamble, magic, version and game id, then every table of the world as a fixed
// sequence of blocks, scrambled with a rolling key and summed into a closing check byte.
#pragma once

#include <cstdint>
#include <vector>

namespace host {
class File;
}

/// Set when a block transfer failed; every later transfer does nothing until it is cleared.
extern uint8_t Ein_Ausgabe_Fehler;
/// The rolling key and the check sum of the running transfer.
extern uint8_t Block_Schluessel;
extern uint8_t Block_Pruefsumme;
/// The stored check byte the end of a read found; -1 when the file had none.
extern int32_t Block_Pruefbyte;
/// Set when a read found a block beyond the file's end (its target kept its contents).
extern uint8_t Block_Ausgelassen;

constexpr int32_t Block_Start = 1;
constexpr int32_t Block_Schreiben = 2;
constexpr int32_t Block_Ende = 4;
constexpr int32_t Block_Wort = 8;
constexpr int32_t Block_Langwort = 16;
constexpr int32_t Block_Klar = 32;
constexpr int32_t Block_Puffer_Groesse = 230000;
/// The rolling key's step: files are exchangeable between builds with the same step.
constexpr uint8_t Block_Schluessel_Schritt = 0x4D;

/// One block of count bytes. The start call takes the source file (reading) or the growing
/// file image (writing, a std::vector<uint8_t>*) as data. A block the file's end reaches
/// into is not transferred and its target keeps what it held.
void Save_Block_IO(int32_t flags, void* data, int32_t count);

/// Direction 0 reads, 2 writes blocks 1-153 of the world.
void Spieldaten_Uebertragen(int32_t direction);
/// The 172-byte preamble of the slot list.
void Spielstand_Kopf_Schreiben(std::vector<uint8_t>& image);
/// True when the path's folder can be listed and, for a save, the drive has room.
bool Speicher_Pruefen(int for_writing, const char* path);
bool Spielstand_Speichern(const char* path);
/// 0 not loaded, 1 loaded, 2 refused: this game was saved or loaded already in this run.
int32_t Spielstand_Laden(const char* path, int32_t keep_day, int16_t* day_words, uint8_t* day_bytes);

/// True when every field of the loaded game lies in the range the game gives it: manager
/// counts and indexes, clubs, players and teams, day and league counters, list counts, amounts.
bool Spielstand_Werte_Pruefen();

/// The program's version text; a file whose first four characters match is accepted.
extern const char Spielstand_Version[6];
/// The ids of the games saved or loaded in this run, oldest first.
extern uint32_t Spielstand_Kennungen[50];
extern int32_t Spielstand_Kennungen_Anzahl;

/// The plain bytes a save holds of the world: blocks 1-153 and the four pools.
void Spieldaten_Abbild(std::vector<uint8_t>& out);
/// Size in bytes of blocks 1-152 as the file holds them.
int32_t Spielstand_Blockgroesse();
/// Where the block of the table (its first byte) begins in the plain stream; -1 for none.
int32_t Spielstand_Block_Stelle(const void* table);
