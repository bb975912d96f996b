// The club menu: youth teams, staff, stadium, marketing and the projected balance, each a page
// of the menu's button arc with its tab row, built into the table window at (100, 60).
#pragma once

#include <cstdint>

struct Button;
struct RastPort;

/// Tab rows of the youth, stadium, marketing and balance pages ("Vorgabe", the balance's
/// fourth, is an action).
extern Button Nachwuchs_Knoepfe[3];
extern Button Stadion_Knoepfe[4];
extern Button Marketing_Knoepfe[4];
extern Button Bilanz_Knoepfe[4];

/// The page of buttons the running club menu was opened with.
extern Button* Verein_Seite_Knoepfe;

void Nachwuchs_Seite(RastPort* screen, Button* page);
void Umfeld_Seite(RastPort* screen, Button* page);
void Stadion_Seite(RastPort* screen, Button* page);
void Marketing_Seite(RastPort* screen, Button* page);
void Bilanz_Seite(RastPort* screen, Button* page);
/// Builds the page of entry 0-7 (0-3 the youth page).
void Verein_Seite_Bauen(int32_t entry, RastPort* screen, Button* page);
/// Releases what any page holds; the balance page goes back into the manager record.
void Verein_Seiten_Freigeben();
/// The marketing page's tip when there are not enough free places.
void Werbung_Tipp();
/// The stand-out text of the staff page's status line for a person of the current category.
void Umfeld_Status(int32_t person);
