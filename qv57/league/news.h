// The managers' news: a ring of 400 small entries in the game state (who gets an item, who keeps
// it, its day), one text file per entry in the current save slot's folder, the heading format,
// and the greeting items of a new game.
#pragma once

#include <cstdint>

constexpr int News_Anzahl = 400;
constexpr int News_Eintrag_Groesse = 10;
/// A news text with its heading and separator fits this buffer, the closing zero included.
constexpr int News_Text_Groesse = 221;
/// The match report's file (index News_Anzahl, outside the ring) holds a whole report.
constexpr int News_Bericht_Groesse = 4096;

/// The picture an item shows: set at most one just before News_Hinzufuegen, -1 when none.
extern int32_t News_Bezug_Spieler;
extern int32_t News_Bezug_Verein;
extern int32_t News_Bezug_Manager;
/// Bit n: manager n has news not yet seen.
extern uint32_t News_Ungelesen;
/// Ring indices of the three greeting items.
extern uint16_t Start_News_Eintraege[3];

uint32_t News_Empfaenger(int index);
void News_Empfaenger_Setzen(int index, uint32_t mask);
uint32_t News_Behalten(int index);
void News_Behalten_Setzen(int index, uint32_t kept);
uint16_t News_Tag(int index);

/// Recipient -1: every human manager; another negative value is the recipient mask itself;
/// 0-31 that manager. The ring index; 0 with nothing stored when the first manager has no club.
uint16_t News_Hinzufuegen(int32_t recipient, const char* text);
/// Puts the heading and the separator (byte 1) in front of the text, in its 221-byte buffer.
char* News_Text_Voranstellen(char* text, const char* heading);
/// The part up to the next separator, or a stock heading when none is left.
void News_Teil_Holen(char** text, char** part);
void News_Datei_Schreiben(int32_t index, const char* text, int32_t length, uint8_t kind, int32_t value);
/// The entry's text in a new block (Mem_Free it), null when there is none.
char* News_Datei_Lesen(int32_t index, uint8_t* kind, int32_t* length, int32_t* value);
uint16_t News_Platz_Freimachen(uint16_t* index);
/// The three greeting items; 255 sends them to every manager.
void Start_News_Senden(int32_t recipient);
