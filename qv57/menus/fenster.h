// The information windows of the turn screen: the window table that places them, the design
// files that keep an arrangement, the window mask that confines dragging, the window bar that
// switches them and the stock-ticker strip.
#pragma once

#include <cstdint>

/// One record of the window table (Fenster_Tabelle, 20 records of 20 bytes).
struct Fenster_Eintrag {
    int32_t x, y, w, h;  ///< -1 sizes: a text label sized by its text
    uint8_t shown;
    uint8_t level;  ///< stacking, 0 bottom
    uint8_t spare;
    uint8_t sized;  ///< 1 for windows with a real size
};
static_assert(sizeof(Fenster_Eintrag) == 20);
constexpr int32_t Fenster_Anzahl = 14;  ///< windows that stack and drag; 14 is the ticker
constexpr int32_t Fenster_Ticker = 14;
constexpr int32_t Design_Bytes = 400;
constexpr int32_t Masken_Bytes = 6520;
constexpr int32_t Masken_Erste_Zeile = 36;
constexpr int32_t Masken_Letzte_Zeile = 440;

/// Record n of the window table (Fenster_Tabelle is its byte image).
Fenster_Eintrag Fenster_Lesen(int32_t n);
void Fenster_Schreiben(int32_t n, const Fenster_Eintrag& e);
/// Puts the built-in layout into the window table.
void Fenster_Grundlayout();
/// The window of window-bar icon i (0-13).
int32_t Leisten_Fenster(int32_t icon);

/// A design name may be used as a file name: 1-8 of A-Z, a-z, 0-9, '_' and '-'.
bool Design_Name_Gueltig(const char* name);
/// Write or read the window table; a file that cannot be opened is ignored, a file of any size but
/// 400 bytes leaves the table as it was. Window 13 is 72 x 25 after every load.
void Design_Speichern(const char* path);
void Design_Laden(const char* path);

/// The window mask of the turn (null outside a turn or when it could not be had).
extern uint8_t* Fenster_Maske;
/// Fills a 6,520-byte mask block from hmmask.dat (nothing when the file is missing).
void Maske_Laden(uint8_t* block);
/// Moves a window so that it lies on the screen, between rows 36 and 440 and, while the mask
/// is in force, within the limits of its top and bottom rows.
void Fenster_Begrenzen(int32_t* x, int32_t* y, int32_t w, int32_t h);

/// Serves the window bar once the pointer has entered its strip.
void Fenster_Leiste_Bedienen();

/// The stock ticker strip (animation slot 1) while window 14 is shown on the main screen.
extern struct RastPort* Ticker_Streifen;
void Ticker_Starten();
void Ticker_Anhalten();
void Ticker_Freigeben();
