// The competitions' presentation screens: participants listed one by one, a draw pair by pair
// with the announcer, one club's presentation and a league's relegated and promoted clubs.
#pragma once

#include <cstdint>
#include <string>

/// How long a presentation screen stays (`NDelay` units); a right click makes it 10.
extern int16_t Praesentation_Verzoegerung;
/// The background number of each competition (picture 889 + n, "teiln_%d.all").
extern const uint8_t Teilnehmer_Hintergruende[15];
/// The announcer sample of each competition's name (39 + offset), -1 none.
extern const int8_t Teilnehmer_Name_Sample[15];
/// Set when a right click ends a draw.
extern uint8_t Auslosung_Abbruch;

/// The announcer script of draw template 1-33: "D" the template's phrase, %a home, %b away;
/// "" for another number.
std::string Auslosung_Skript(int32_t tpl, uint16_t home, uint16_t away);
/// The announcer samples of the opening: random draw d 0-6, the competition's name offset and
/// the round (0 none), mode 1 or 2; file names with their folders, "komment" unless noted.
struct Ansage_Sample {
    std::string name;
    int32_t folder;
};
int32_t Ansage_Samples(int32_t d, int32_t competition, int32_t round, int32_t mode, Ansage_Sample out[5]);

void Teilnehmer_Liste(int32_t record, const char* title, int32_t row_step, const uint16_t* clubs,
                      int32_t mode, int32_t first, int32_t last);
/// Mode 1 lists the participants one by one, mode 2 shows the draw pair by pair (4095 an open
/// place); in a national cup a lower-division club drawn away changes places to play at home.
void Teilnehmer_Zeigen(int32_t record, const char* title, int32_t competition, int32_t mode, int32_t round,
                       uint16_t* clubs, int32_t count);
void Verein_Praesentieren(const char* title, const char* text, uint16_t club);
void Auf_Absteiger_Zeigen(const char* league, uint16_t relegated, uint16_t promoted);
void Teilnehmer_Hintergrund(int32_t index);
