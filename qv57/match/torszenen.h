// Goal and shot scenes kept in the save slot: the folders "torsch" (goals, kept) and "spschau"
// (shots of the day), each with a text index list.dat and numbered "QVTZ" scene files, the
// top scorers' scene list of the statistics screens and the replay of a stored scene.
#pragma once

#include <cstdint>

/// One request of an index search: the nine line fields (in and out), a skip count and hits.
struct Torszenen_Anfrage {
    int32_t feld[9];
    int32_t skip;
    int32_t treffer;
};
/// A stored scene may be at most this long, header, frames and end mark included.
constexpr int32_t Torszene_Max = 20000;

/// The header of a scene record (before its frames at 708): clubs, players, score, kind, seed,
/// the two elevens and the stadium's colour block.
void Szenen_Kopf_Schreiben(uint8_t* header, uint16_t first_club, uint16_t second_club, uint16_t scorer, uint16_t assist,
                           int32_t home_goals, int32_t away_goals, int32_t kind, int32_t goal, int32_t away_scored,
                           int32_t distance, uint16_t third_player);
/// Stores the engine's current recording; the scene number + 1, or 0 without a recording or
/// when the file cannot be created.
int32_t Torszene_Speichern(const char* folder, uint16_t first_club, uint16_t second_club, uint16_t scorer,
                           uint16_t assist, int32_t goal, int32_t away_scored, int32_t distance,
                           uint16_t third_player);
/// Mode 0 appends n lines (each request gets its scene number), 1 searches, 2 searches and
/// deletes the lines taken with their scene files. False when the index cannot be written.
bool Torszenen_Liste(const char* folder, int32_t mode, Torszenen_Anfrage* requests, int32_t n);
/// A stored scene in a new buffer (M_Alloc) and its length; null when missing, of another
/// mark, short, too long or not a sound recording.
uint8_t* Torszene_Laden(const char* folder, int32_t number, int32_t* length);
/// The replay's labels: the 22 players of the header and the three highlighted ones.
struct Torszene_Label {
    char name[32];
    int32_t nummer;
};
extern Torszene_Label Torszene_Labels[25];
void Torszene_Namen(const uint8_t* scene);
/// A top scorer of the statistics screen with his stored goal scenes.
struct Torschuetzen_Eintrag {
    uint16_t spieler;
    int32_t tore, szenen, position;
    uint16_t verein = 0xFFFF;  ///< the club he scored for; 0xFFFF none
};
extern Torschuetzen_Eintrag Torschuetzen_Liste[20];
extern int32_t Torschuetzen_Anzahl;
/// Flags: bit 0 human managers' clubs only, bit 1 league goals, bit 2 league assists (both
/// counted when both are set).
int32_t Torschuetzen_Szenen(int32_t league, int32_t flags);
void Torszene_Weiter(int32_t entry);
/// The index line of the scene an entry's position points at (clubs, day, minute, score); its
/// scene number, or -1 when the entry has no recorded goal there.
int32_t Torschuetzen_Szene_Zeile(int32_t entry, Torszenen_Anfrage* line);
/// Replays a stored goal scene; a scene that cannot be loaded gives a notice.
void Torszene_Abspielen(int32_t number);
