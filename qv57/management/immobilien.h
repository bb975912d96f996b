// The real-estate page of the finance menu: the market of six kinds of ten objects, their
// purchase with the land-register wait and the extra costs, and their sale.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;

constexpr int32_t Immobilien_Arten = 6;
constexpr int32_t Immobilien_Je_Art = 10;

// The market the league model keeps: owner (Banden_Besitzer), value (Banden_Wert), asking
// price (Banden_Preis), and two 32-bit tables beside them, the price paid and the months until
// the purchase is in the land register (counted down each month).
int32_t Immobilie_Besitzer(int32_t kind, int32_t object);
int32_t Immobilie_Kaufpreis(int32_t kind, int32_t object);
void Immobilie_Kaufpreis_Setzen(int32_t kind, int32_t object, int32_t price);
int32_t Immobilie_Wartemonate(int32_t kind, int32_t object);
void Immobilie_Wartemonate_Setzen(int32_t kind, int32_t object, int32_t months);
/// The kind's name with its singular (0) or plural (1) ending.
const char* Immobilien_Name(int32_t kind, int32_t plural, char* text);

/// The chosen kind (kept while the program runs) and the object under the pointer (-1 none).
extern int32_t Immobilien_Art;
extern int32_t Immobilien_Objekt;
/// "Kauf" (selected at first) and "Verkauf".
extern Button Immobilien_Knoepfe[2];

/// Buys (0) or sells (1) the object under the pointer of the chosen kind; 1 when done.
int32_t Immobilie_Handeln(int32_t sell);

/// Whether an object is drawn plainly in the page's mode (free in buy mode, own in sell mode).
bool Immobilie_Ungetoent(int32_t kind, int32_t object, int32_t sell);
void Immobilien_Seite_Oeffnen(RastPort* screen, Button* buttons);
/// Draws the page ("Get_Tabelle_Immobilien").
void Immobilien_Zeigen(RastPort* screen, RastPort* background);
/// Draws the kind bar and the ten objects of a kind into the page picture; the kind becomes the
/// chosen one.
void Immobilien_Objekte_Zeigen(RastPort* picture, int32_t y, int32_t kind);
/// The kind tile under the pointer (out: clicked), -1 for none.
int32_t Immobilien_Art_Waehlen(int32_t* clicked);
/// The object under the pointer (out: clicked), -1 for none.
int32_t Immobilie_Waehlen(int32_t* clicked);
/// Draws the 440 x 16 info line.
void Immobilien_Info_Zeile(const char* text);
void Immobilien_Seite_Schritt(RastPort* screen);
void Immobilien_Bilder_Freigeben();
bool Immobilien_Bilder_Geladen();
