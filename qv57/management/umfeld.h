// The club staff page: three categories of eight persons (specialist coaches, doctors, further
// staff) with fixed salaries, hired and given notice by the human managers.
#pragma once

#include <cstdint>

struct RastPort;

/// Salaries (DM a month) and specialities (index into Umfeld_Spezialitaet, -1 none).
extern const int32_t Umfeld_Gehalt[3][10];
extern const int8_t Umfeld_Fach[3][10];
extern const char* const Umfeld_Spezialitaet[13];
extern const char* const Umfeld_Name[3][10];
/// Page state: the category shown, and the category and person under the pointer (-1 none).
extern int32_t Umfeld_Kategorie;
extern int32_t Umfeld_Kategorie_Zeiger;
extern int32_t Umfeld_Person_Zeiger;

void Get_Tabelle_Umfeld(RastPort* target, RastPort* background);
/// With *flag 0 only tracks (returns -1); else the category under the pointer, *flag 1 on a
/// left click.
int32_t Umfeld_Bereich_Waehlen(int32_t* flag);
/// The person newly under the pointer (or -1); with *flag set: *flag 1 and the person on a
/// left click.
int32_t Umfeld_Person_Waehlen(int32_t* flag);
/// Hires the person or gives notice; 1 when the employer table changed.
int32_t Umfeld_Vertrag(int32_t person);
void Umfeld_Statuszeile(const char* text);
void Umfeld_Freigeben();
