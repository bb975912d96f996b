// The stadium page of the club menu: its four tabs, its input step and the pictures it holds.
#pragma once

#include <cstdint>

struct RastPort;

void Get_Tabelle_Stadion_Innenanlagen(RastPort* screen, RastPort* background);
void Get_Tabelle_Stadion_Tribuenen(RastPort* screen, RastPort* background);
void Get_Tabelle_Stadion_Daten(RastPort* screen, RastPort* background);
void Get_Tabelle_Stadion_Peripherie(RastPort* screen, RastPort* background);
/// The data tab's scroll callbacks, installed right after it is built.
void Stadion_Daten_Rollen_Setzen();
/// Fills the stadium view record of a club (planned: levels under extension where set).
void Stadion_Ansicht_Holen(int32_t planned, uint16_t club);
void Stadion_Titel_Setzen();
/// One pass of the page's input; not 0 when the stadium changed.
int32_t Stadion_Ausbau_Schritt(int32_t* placing, int32_t* last_part);
void Stadion_Bild_Freigeben();
void Stadion_Daten_Freigeben();
