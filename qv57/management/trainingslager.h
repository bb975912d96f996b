// Training camps: the sixteen places, the camp map page of the dates menu with its markers,
// map buttons and information panel, the booking dialog with the daily programme, and the
// assistant's booking.
#pragma once

#include <cstdint>

struct RastPort;

/// The screen side of a place: its picture and its marker on the map (screen coordinates).
struct Lager_Ort {
    int16_t bild;
    int16_t x, y;
};
extern const Lager_Ort Lager_Orte[16];
/// Record bytes of the daily programme: "Kondition", "Technik", "Spiel", "Erholung".
constexpr int Lager_Programm = 103;

/// 0 the home map, 1 the foreign one (kept for the program run).
extern int32_t Lager_Ausland;
/// The first free booking slot 0-2, 3 none (each page build sets it).
extern int32_t Lager_Freier_Platz;
/// The round-robin cursor of the programme's balancing.
extern int32_t Lager_Cursor;

void Get_Tabelle_TrainingsLager(RastPort* target, RastPort* background);
void Lager_Knoepfe_Zeichnen();
/// >= 0 after a left click on the other map's button, else -1.
int32_t Lager_Knopf_Waehlen();
/// The marker under the pointer (0-7 on the current map) or -1; click set after a left click.
int32_t Lager_Ort_Waehlen(int32_t* click);
void Lager_Info_Zeigen(int32_t abroad, int32_t place);
void Lager_Info_Loeschen();
void Lager_Buchen(int32_t abroad, int32_t place);
void Lager_Bilder_Freigeben();
/// gfx.bin picture 761 + kind (0-7), made transparent; null for other kinds.
RastPort* Lager_Bild_Laden(int32_t kind);
/// The price of a camp of so many days at a place (abroad: two travel days free, the flight once).
int32_t Lager_Tagespreis(uint16_t club, int32_t place, int32_t days, int32_t abroad);
/// The status text of the camp page for a number of free slots.
const char* Lager_Status_Text(int32_t free_slots);
/// The programme's change routines: value -1 changes nothing.
void Lager_Programm_Aendern(int32_t index, int32_t value);
/// The assistant's booking for a human manager.
void Lager_Automatisch_Buchen(int32_t manager);
