// The stadium page of the club menu: its four tabs, its input step and the pictures it holds.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;

/// The view switch: "Zukunft" (the ordered stadium) and "Aktuell" (on at start).
extern Button Stadion_Ansicht_Knoepfe[2];
/// True while the ordered view is on.
bool Stadion_Zukunft();
/// Facility 14 + n is below its maximum (refreshed by the inner-facilities page).
extern uint8_t Innenanlagen_Frei[8];
/// The stand blocks' roof and upgrade pictures, kept from the stand-block page's first build.
extern RastPort* Tribuenen_Eigenschaften;
/// The data page's toggles: six curves, "Absolut", "Relativ" and "Aktivieren"; and the curves'
/// colours.
extern Button Stadion_Kurven_Knoepfe[9];
extern const uint16_t Stadion_Kurven_Farbe[6];
/// Where the three price sliders were left; -1 not shown yet.
extern int32_t Stadion_Regler_Stand[3];

void Get_Tabelle_Stadion_Innenanlagen(RastPort* screen, RastPort* background);
void Get_Tabelle_Stadion_Tribuenen(RastPort* screen, RastPort* background);
void Get_Tabelle_Stadion_Daten(RastPort* screen, RastPort* background);
void Get_Tabelle_Stadion_Peripherie(RastPort* screen, RastPort* background);
/// The data tab's three price sliders, installed right after it is built: first at the stored
/// values, later where they were left.
void Stadion_Daten_Rollen_Setzen();
/// Fills the stadium description of a club; planned shows the ordered stadium while "Zukunft" is on.
void Stadion_Ansicht_Holen(int32_t planned, uint16_t club);
void Stadion_Titel_Setzen();
/// Counts the builds of a tab, so that the input step knows the page under it is new.
extern int32_t Stadion_Seite_Gebaut;
/// One pass of the page's input (placing: the ordering panel is open; last part: the side-list
/// entry under the pointer); not 0 when the page is to be built anew.
int32_t Stadion_Seite_Schritt(int32_t* placing, int32_t* last_part);
/// The records-grid cell under the pointer (rows 0-5, columns 0-2); false when none.
bool Rekorde_Auswahl(int32_t* row, int32_t* column);
/// Prints the records table's detail line of a cell into the band under the grid; row -1
/// leaves the band empty.
void Rekorde_Detail_Zeigen(int32_t row, int32_t column);
/// Frees the panel grounds the input step keeps.
void Stadion_Eingabe_Freigeben();
void Stadion_Bild_Freigeben();
void Stadion_Daten_Freigeben();
