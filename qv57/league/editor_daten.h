// The data editor's working copy of the football world file K7D.MAN: every table the file
// holds, with the names unpacked into fixed fields so they can be edited in place; read from
// the file, written back with the names packed into pools again.
#pragma once

#include <cstdint>
#include <vector>

struct Editor_Daten_Block {
    char Teamnamen[419][20];
    char Spielernamen[2574][20];
    char Schiedsrichternamen[50][20];
    char Stadionnamen[168][30];
    char Kurznamen[168][20];
    uint16_t Team_Offsets[419];
    uint16_t Spieler_Offsets[2574];
    uint16_t Schiedsrichter_Offsets[50];
    uint16_t Stadion_Offsets[168];
    uint16_t Kurzname_Offsets[168];
    uint16_t Wappen[419];
    uint16_t Kader[3150];
    uint8_t Spieler_Flags[3150];
    uint8_t Fremdteam_Staerke[251];
    uint8_t Fremdverein_Byte[189];
    uint8_t Schiedsrichter_Werte[50];
    uint8_t Trikot[419];
    uint32_t Skills[2574];
    uint32_t Spielerdaten[2574];
    uint32_t Status[2574];
    uint16_t Team_Sprachnummer[419];
    uint16_t Spieler_Sprachnummer[2574];
    uint32_t Basiswert[168];
    uint16_t Ort_X[168];
    uint16_t Ort_Y[168];
    uint8_t Basisbyte[168];
    uint8_t Spieler_Basisbyte[2574];
    /// Team, player, referee, stadium and short-name pool sizes, in the file's order.
    uint16_t Poolgroessen[5];
};

/// The working copy; null while the editor has none.
extern Editor_Daten_Block* Editor_Daten;

bool Editor_Speicher_Anlegen();
void Editor_Speicher_Freigeben();
bool Editor_Daten_Laden();
bool Editor_Daten_Schreiben();
/// The file image Editor_Daten_Schreiben writes.
bool Editor_Daten_Packen(std::vector<uint8_t>& image);
void Editor_Vereine_Tauschen(uint16_t a, uint16_t b);

struct Scroll_View;
struct RastPort;
/// The editor screens' seven scroll views and three work pictures, freed when it is left.
extern Scroll_View Editor_Scroll_Views[7];
extern RastPort* Editor_Bilder[3];
/// Set once the player was asked whether to keep the changes; the editor's start clears it.
extern uint8_t Editor_Gefragt;
/// The portraits and the teams whose crests were changed since the editor was entered.
extern std::vector<int32_t> Editor_Portraets_Geaendert;
extern std::vector<int32_t> Editor_Wappen_Geaendert;
/// Leaving the editor: keeps the changes in K7D.MAN or undoes the picture changes, then frees
/// the working copy.
void Restore();
uint8_t Get_Editor_Spieler_Nation(uint16_t player);
