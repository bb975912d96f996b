// The finance menu the turn screen opens: six pages of the current manager's money business
// (fixed deposits, shares, real estate, credit, savings book, overview) in a 440 x 360 window at
// (100, 60), the page bar and the housekeeping of the pages' pictures.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;
struct Scroll_View;

/// The page last shown (2-7 the bar buttons), kept while the program runs; credit at start.
extern int32_t Finanz_Seite;
/// The quick-call codes of the finance menu are its page numbers plus this.
constexpr int32_t Finanz_Schnellaufruf = 20;

/// The menu loop; returns when the manager leaves.
void Finanzen_Menue(RastPort* screen, Button* buttons);
/// The turn screen's entry to the menu.
int32_t Finanz_Menue(RastPort* screen, int32_t unused, Button* page);
/// Opens page n (2-7) of the bar; 8 only asks to leave.
void Finanz_Seite_Oeffnen(int32_t page, RastPort* screen, Button* buttons);
/// Frees the off-screen pictures of the pages that exist.
void Finanz_Seiten_Freigeben();
/// Whether any page still holds pictures.
bool Finanz_Seiten_Geladen();

/// The frame every page opener draws: the screen from the saved background, the bar with the
/// page's button selected, the page's own buttons, the table title's right text and the club
/// name in white at (520, 3); sets the page number.
void Finanz_Seite_Rahmen(RastPort* screen, Button* buttons, int32_t page, Button* own, int32_t own_count);
/// Prints the table title line under a page's window picture.
void Finanz_Titel_Zeile(RastPort* window);

/// The stadium data page's sliders: entry price, season tickets, top surcharge.
extern Scroll_View Stadion_Regler[3];
/// Frees the three sliders; the club menu calls it.
void Stadion_Regler_Freigeben();

// The pages that other parts of the club's money build; each opener draws its frame and page.
void Festgeld_Seite_Oeffnen(RastPort* screen, Button* buttons);
void Aktien_Seite_Oeffnen(RastPort* screen, Button* buttons);
void Sparbuch_Seite_Oeffnen(RastPort* screen, Button* buttons);
/// One pass of a page's own input.
void Festgeld_Seite_Schritt(RastPort* screen);
void Aktien_Seite_Schritt(RastPort* screen);
void Sparbuch_Seite_Schritt(RastPort* screen);
/// The pages' pictures; the shares page forgets its chosen share when asked.
void Festgeld_Bilder_Freigeben();
void Aktien_Bilder_Freigeben();
void Sparbuch_Bilder_Freigeben();
/// The share the shares page shows, -1 none.
extern int32_t Aktie_Gewaehlt;
