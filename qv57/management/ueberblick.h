// The finance overview: the current manager's account, savings, credit line, debts and assets,
// and his real estate, shares and fixed deposits, each of which opens into a list.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;

/// The overview sums, worked out anew for each drawing.
struct Ueberblick_Summen {
    int32_t papiere = 0;            ///< depot places with an amount
    int32_t papier_platz[10] = {};  ///< their places, in place order
    int64_t papier_summe = 0;
    int32_t immo_arten = 0;  ///< kinds in which he owns an object
    int32_t immo_liste[6] = {};
    int32_t immo_anzahl[6] = {};     ///< per kind: objects owned
    int64_t immo_kaufpreis[6] = {};  ///< per kind: price paid
    int64_t immo_wert[6] = {};       ///< per kind: value
    int64_t immo_zahl = 0;           ///< price paid minus value, over the kinds held
    int32_t aktien_arten = 0;        ///< share kinds with holdings
    int32_t aktien_liste[12] = {};
    int64_t aktien_kaufsumme = 0;  ///< purchase costs of the shares held
    int64_t aktien_zahl = 0;       ///< holdings x today's price minus purchase cost
};
extern Ueberblick_Summen Ueberblick;

/// The open section (0 real estate, 1 shares, 2 deposits, -1 none) and the line under the pointer.
extern int32_t Uebersicht_Abschnitt;
extern int32_t Uebersicht_Zeile;

/// Works out the overview sums of the current manager.
void Ueberblick_Berechnen();
/// A share's purchase cost of a manager (the share record's four 32-bit words from byte 4).
int32_t Aktie_Kaufkosten(int32_t share, int32_t manager);
int32_t Aktie_Bestand(int32_t share, int32_t manager);
int32_t Aktie_Kurs(int32_t share);
/// The seven summary amounts by Vermoegen_Berechnen's kind bits 0-6.
int32_t Uebersicht_Betrag(int32_t kind);
/// The list lines of an opened section.
int32_t Uebersicht_Zeilen(int32_t section);
/// The text of an item: the list's short form, or with long the detail line.
const char* Uebersicht_Detail(int32_t section, int32_t item, int32_t long_form, char* text, int32_t size);
/// The top of the centred block for the open section.
int32_t Uebersicht_Oben(int32_t section);
/// Draws the page ("Get_Tabelle_Finanzuebersicht") with one section opened.
void Finanzuebersicht_Zeigen(RastPort* screen, RastPort* background, int32_t section);
/// The section header clicked (highlighting the one under the pointer), -1 for none.
int32_t Uebersicht_Abschnitt_Waehlen(RastPort* screen);
/// The list item under the pointer (-1 none) and its column (0 or 1, -1 for deposits).
int32_t Uebersicht_Zeile_Waehlen(int32_t* item, int32_t* column);
/// Draws the 440 x 16 detail line under the lists.
void Uebersicht_Info_Zeile(const char* text);
void Finanzuebersicht_Seite_Oeffnen(RastPort* screen, Button* buttons);
void Finanzuebersicht_Seite_Schritt(RastPort* screen);
void Finanzuebersicht_Bilder_Freigeben();
bool Finanzuebersicht_Bilder_Geladen();
