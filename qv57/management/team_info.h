// The team information window: the squad of a club or national team as a table of two pages
// ("Daten A", "Daten B"), leading to the player card and the club information window; on the
// own club a row dragged onto another swaps the two places; the camera mode of the team and the
// replay of its stored goal scenes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RastPort;

/// The windows opened so far, in order, with their arguments.
extern std::vector<std::string> Fenster_Protokoll;
/// Set while the window is open (the scoreboard leaves the shirt colours alone).
extern uint8_t Team_Info_Offen;
/// Set by the match: screen and background take the single-view picture when the window opens,
/// and rows cannot be swapped.
extern uint8_t Team_Info_Spielbild;
extern uint8_t Team_Info_Tausch_Gesperrt;

/// One row of the squad table.
struct Kader_Zeile {
    uint16_t id = 0;                   ///< the squad slot word, or a lent-out player's number
    const uint8_t* eintrag = nullptr;  ///< the row's line-up entry, null none
    int32_t grund = 0;                 ///< background colour
    int32_t name = 0;                  ///< name colour
    bool verliehen = false;
};
/// The row list: at most 24 rows, the squad rows first, then the lent-out ones.
struct Kader_Tabelle {
    Kader_Zeile zeilen[24];
    int32_t anzahl = 0, kader = 0, verliehene = 0;
    uint16_t erster_slot = 0;
    int32_t staerke_min = 99, staerke_max = 0;
};
extern Kader_Tabelle Team_Zeilen;
void Kader_Tabelle_Zeilen(uint16_t club);
/// The layout line of a row: layout 0 "Daten A", 1 "Daten B".
void Kader_Zeile_Text(char* text, int32_t size, int32_t row, int32_t layout);
/// The top of the table for a number of rows.
int32_t Team_Info_Oben(int32_t rows);
void Get_Tabelle_Daten_A(RastPort* screen, RastPort* background, uint16_t club);
void Get_Tabelle_Daten_B(RastPort* screen, RastPort* background, uint16_t club);
/// A chosen row for the player card, or -1.
int32_t Team_Info_Zeilenwahl(RastPort* screen, uint16_t club);
/// Drops squad row a onto row b of the own club: the two places are exchanged.
bool Team_Info_Tauschen(uint16_t club, int32_t a, int32_t b);
void Tabellen_Titel_Sichern();
void Tabellen_Titel_Zurueck();

/// Bits 6-7 of the team's camera byte: 0, 1 or 2.
int32_t Kamera_Modus(uint16_t team);
/// The camera button pressed on a team whose button shows state 7, 8 or 9: the next state.
int32_t Team_Info_Kamera(uint16_t team, int32_t state);
/// The button state that shows a camera mode.
int32_t Kamera_Knopf_Zustand(int32_t mode);
/// The n-th stored goal scene of the club in "torsch" (index in and out), its number or -1.
int32_t Torszenen_Suchen(const char* folder, int32_t mode, uint16_t club, int32_t* index);
/// The goal-scene button: replays the club's scene of the replay index and moves it on.
void Team_Info_Torszene(uint16_t club, int32_t* index);

/// Keeps the table row ids and title texts and takes the window's pictures; false when one
/// cannot be had. Team_Info_Freigeben gives everything back.
bool Team_Info_Anlegen();
void Team_Info_Freigeben();
/// The window of a club or national team: page 1 "Daten A", 0 "Daten B".
void Team_Info(int32_t page, uint16_t club);
