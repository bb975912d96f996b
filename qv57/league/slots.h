// The save slots: numbered folders under the save folder, each with its game.97, the small
// description grafinfo.sav the slot list shows, and the side files of the game kept there
// (news, goal scenes). Saving into another slot takes the side files along.
#pragma once

#include <cstdint>

/// The current slot: every path of the running game's slot files is built from it.
extern int32_t Aktueller_Slot;
extern int32_t Erster_Slot_Sichtbar;
/// The comment last typed, offered again for the next save.
extern char Letzter_Kommentar[81];

constexpr int32_t Slot_Info_Groesse = 340;
constexpr int32_t Slot_Text_Groesse = 320;

/// The path of a file in the current slot's folder (the buffer holds 256 bytes).
char* Spielstand_Pfad(char* buffer, const char* file_name);
/// The same for slot n.
char* Slot_Pfad(char* buffer, int32_t n, const char* file_name);

/// grafinfo.sav: the saving manager's picture, four 80-byte text lines, four crest numbers.
bool Slot_Info_Schreiben(const char* file, int32_t picture, const char* texts, const int32_t* crests);
bool Slot_Info_Lesen(const char* file, int32_t* picture, char* texts, int32_t* crests);
bool Spielstand_Belegt(int32_t n);
/// The four lines slot n shows in the list (a free slot: one line with its one-based number).
void Slot_Zeilen(int32_t n, char lines[4][96]);

/// Saves the game into slot n (asking for its comment when told to); on success the slot is the
/// current one and Spiel_Gesichert is set, else the previous slot stays current.
bool Spielstand_Sichern(int32_t n, int32_t ask_comment);
/// Set when the last Spielstand_Sichern ended because the comment entry was cancelled.
extern uint8_t Slot_Abgebrochen;
/// 0, 1 or 2 as the loader; a slot that does not load leaves the old slot current.
int32_t Spielstand_Slot_Laden(int32_t n, int16_t* day_words, uint8_t* day_bytes);
/// Flags 0: the file source to the path destination; 12: every entry of the pattern source
/// (a folder with "*.*") into the folder destination, into subfolders too. 1 when a file was
/// copied.
uint8_t Dateien_Kopieren(const char* source, const char* destination, int32_t flags, int32_t limit);

struct RastPort;
/// The slot list's cache: per visible slot its picture, four text lines, crests and whether it
/// is free; valid while Cache_Gueltig is set.
extern uint8_t Cache_Gueltig;
void Slot_Bilder_Laden();
/// Draws the list panel (440 x 340) as the dialog opens and fades it in at (100, 60) of the
/// screen.
void Slot_Liste_Oeffnen(RastPort* screen, RastPort* panel);
/// Draws the list panel again (after a save) and shows it at once.
void Slot_Liste_Zeichnen(RastPort* screen, RastPort* panel);
/// The table widget's scroll callback: redraws the rows when the first row changes.
void Get_Tabelle_SaveLoad(int32_t position);
/// The row under the mouse (0-4) while the left button is pressed over it, else -1.
int32_t Spielstand_Zeile_Waehlen(RastPort* backup);
void Spielstand_Liste_Freigeben();
