// The player menu: one screen with the pages "Transfer", "Suchen" and "Verträge", the search
// modes of the search page (youth intake, talent scout, expiring contracts, automatic search),
// the contracts of the squad and the team bonuses.
#pragma once

#include <cstdint>

struct RastPort;
struct Button;

/// The search modes, in the order of their buttons' group.
enum Suchmodus : int32_t { Modus_Jugend = 0, Modus_Talentsucher, Modus_Auslaufend, Modus_Auto_Suche };
/// The search page's buttons: "Jugend", "Talentsucher", "Vorschlag", "Suchen", "Auslaufend",
/// "Auto Suche"; the pressed mode stays for the next call.
extern Button Suchen_Knoepfe[6];
/// The page last shown: 5 "Transfer", 6 "Suchen", 7 "Verträge".
extern int32_t Spieler_Seite;
/// A contracts row another screen hands over (-1 none); the page opens it.
extern int32_t Vertraege_Uebergabe;

int32_t Spieler_Menue(RastPort* screen, int32_t unused, Button* bar, int32_t quick);
/// A pending request of a function key or the quick bar on page `page`: -1 go on (a request
/// for the page itself is dropped), 0 leave the menu (another menu's request stays pending),
/// else the page to open.
int32_t Spieler_Anforderung(int32_t page);
void Suchen_Seite_Zeigen(RastPort* picture, Button* bar, int32_t profile, int32_t quick);
void Vertraege_Seite_Zeigen(RastPort* picture, Button* bar);
/// The active profile (0 "Auto Suche", 2 "Jugend", 3 "Auslaufend", 4 "Talentsucher"; -1 none),
/// with its positions copied into the position buttons and the squad analysed.
int32_t Suchprofil_Waehlen();
void Seiten_Freigeben();
/// The search for players of other clubs whose contracts run out.
void Auslaufende_Vertraege();

/// The pressed search mode, -1 none.
int32_t Suchmodus_Aktiv();
/// A click on mode button `mode` (its group index) when it is not pressed: false when the
/// manager keeps a running talent search.
bool Suchmodus_Waehlen(int32_t mode);
/// The button "Suchen" in the current mode on the active profile.
void Suche_Starten(int32_t profile, int32_t quick);
/// "Vorschlag": profile k becomes the profile of what the manager's club needs.
void Suchprofil_Vorschlag(int32_t k);
/// The level of the price classes: bytes 15 to 15 + level set, the others clear.
void Preisstufe_Setzen(uint8_t* profile, int32_t level);

/// The team bonuses: per category the squad's highest value, the squad's monthly wage.
void Mannschaftspraemien_Start(uint8_t* values, uint32_t* wage);
/// Sets category c; a value below its start is refused with text 972 and all seven return to
/// their starts. True when taken.
bool Mannschaftspraemie_Setzen(uint8_t* values, const uint8_t* start, int32_t c, uint8_t value);
/// "Angebot": the seven values into every squad player's line-up entry, with text 973.
void Mannschaftspraemien_Anbieten(const uint8_t* values);
void Mannschaftspraemien_Dialog();
/// A chosen contracts row: the answer to a club courting its player, else the contract dialog.
void Vertraege_Zeile_Oeffnen(int32_t row);
/// The first row the contracts table shows for a handed-over row: no further than six rows
/// before the table's end.
int32_t Vertraege_Erste_Zeile(int32_t row, int32_t rows);
