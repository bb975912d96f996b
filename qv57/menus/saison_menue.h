// The season menu: seven pages of the season's tables (other competitions, friendlies, league
// fixtures, indoor tournament, national-team test matches, strengths, league table), their
// option lists, the corner panel and page controls, and arranging friendlies.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;

/// The option lists: table (pages 2 and 7), fixtures (page 3), strengths (page 6).
extern Button Tabellen_Schalter[9];
extern Button Paarungen_Schalter[7];
extern Button Staerken_Schalter[12];
/// The competitions of the season (pages 1 and 2): their list, kinds (ended by 20), the
/// selection and the stage shown.
extern Button Saison_Wettbewerb_Liste[11];
extern uint8_t Saison_Wettbewerb_Arten[12];
extern uint8_t Saison_Wettbewerb_Auswahl;
extern uint8_t Saison_Wettbewerb_Stufe;

int32_t Wettbewerbe_Zaehlen(uint8_t* kinds);
void Saison_Optionen_Abwaehlen(Button* list, int32_t count);
/// 1 when all eight component options of the strengths are selected.
int32_t Staerken_Werte_Alle();
void Saison_WM_Liste_Freigeben();

/// The option rules: a click on entry i; true when the page's table is to be rebuilt.
bool Tabellen_Option_Waehlen(int32_t i);
bool Paarungen_Option_Waehlen(int32_t i);
bool Staerken_Option_Waehlen(int32_t i);
/// The table options' switches as the league model reads them.
void Tabellen_Schalter_Lesen(uint8_t switches[7]);

void Tabellen_Seite_Wettbewerbe(RastPort* screen, Button* page);
void Tabellen_Seite_Liga(RastPort* screen, Button* page);
void Tabellen_Seite_Paarungen(RastPort* screen, Button* page);
void Tabellen_Seite_Hallenturnier(RastPort* screen, Button* page);
void Tabellen_Seite_WM_Gegner(RastPort* screen, Button* page);
void Tabellen_Seite_Staerken(RastPort* screen, Button* page);
void Tabellen_Seite_Tabelle(RastPort* screen, Button* page);

void WM_Gegner_Freigeben();
/// The corner-panel and page-control pictures with the backgrounds under them.
void Eckfeld_Bilder_Laden();
void Eckfeld_Bilder_Freigeben();
void Seitenmarken_Bilder_Laden();
void Seitenmarken_Bilder_Freigeben();
void Wettbewerb_Seiten_Setzen();
void Seitenmarken_Zeigen();
void Seitenpfeile_Einschalten();
/// Copies the screen border around the table window from source to target.
void Tabellen_Rahmen_Kopieren(RastPort* target, RastPort* source);
