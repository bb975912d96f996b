// The managers' high-score list: 15 best scores per kind of game, kept in the file
// high.<class> of the data folder, updated at every season turn and when the page opens.
#pragma once

#include <cstdint>

/// One entry, the same 84 bytes in memory and in the file (little-endian).
struct Highscore_Eintrag {
    int32_t punkte;     ///< 0: an empty entry
    char verein[30];
    char manager[29];
    uint8_t bild;
    int16_t wappen;
    int16_t titel[9];
};
static_assert(sizeof(Highscore_Eintrag) == 84);

constexpr int Highscore_Plaetze = 15;
constexpr int Highscore_Datei_Groesse = Highscore_Plaetze * int(sizeof(Highscore_Eintrag));

extern Highscore_Eintrag Highscore_Liste[Highscore_Plaetze];
extern Highscore_Eintrag Highscore_Kandidat_Eintrag;
/// The entries shown by the page and the first one shown.
extern int32_t Highscore_Anzahl;
extern int32_t Highscore_Erster;

/// 64 x level + 4 x seasons + game mode; 0 keeps no list (the game's set-up word).
int32_t Highscore_Klasse();
int32_t Manager_Punkte(int32_t manager);
void Highscore_Kandidat(int32_t manager);
/// Mode 0 reads the list (a missing file is created empty), mode 1 writes it.
void Highscore_Datei(int32_t mode);
/// Enters the candidate; returns the number of filled entries.
int32_t Highscore_Eintragen();
/// The season-end update (flag 0).
void Highscore_Aktualisieren(int32_t flag);
/// The update for the page; returns the entry count.
int32_t Highscore_Liste_Laden();
/// The page's glue: prepare (title, first entry 0, count), rows shown (at most 4), scroll check.
void Highscore_Liste_Vorbereiten();
int32_t Highscore_Zeilen_Anzahl();
int32_t Highscore_Liste_Pruefen();
void Highscore_Liste_Freigeben();
/// The page's scroll view; its callback is the page's (set by the statistics menu).
struct Scroll_View;
extern Scroll_View Highscore_Regler;
/// The visible entries into the picture from row top y + 18, 64 pixels each.
struct RastPort;
void Highscore_Zeilen_Drucken(RastPort* picture, int32_t y);
