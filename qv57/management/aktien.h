// The shares page of the finance menu: twelve listed companies with their price table and
// chart, buying and selling for the current manager, the paid adviser, and the share ticker
// that the desk shows too.
#pragma once

#include <cstdint>

struct RastPort;

constexpr int32_t Aktien_Arten = 12;
constexpr int32_t Aktien_Tage = 44;
constexpr int32_t Aktien_Hoechstbestand = 9999;
/// The names of the shares and the adviser's five verdicts in the text table; the numbers
/// beside them belong to the message box's button labels.
constexpr int32_t Aktien_Urteil_Text = 322;  ///< 322-326
constexpr int32_t Aktien_Meldung_Voll = 1283;

/// A share's name (the text table's).
const char* Aktie_Name(int32_t share);
/// Today's price, the price of day i (0 oldest, 43 today) and the company's value in hundredths.
int32_t Aktie_Tageskurs(int32_t share, int32_t day);
uint32_t Aktie_Basiswert(int32_t share);
void Aktie_Bestand_Setzen(int32_t share, int32_t manager, int32_t held);
void Aktie_Kaufkosten_Setzen(int32_t share, int32_t manager, int32_t cost);

/// The calculator the money pages ask amounts with (replaceable for runs without a screen).
extern int32_t (*Finanz_Rechner)(const char* title, int32_t min, int32_t max, int32_t first, int32_t factor,
                                 int32_t step, int32_t start);

/// The most shares of the chosen kind the current manager may buy now.
int32_t Aktien_Kauflimit();
/// Buys n shares of the chosen kind (0 asks); the cost paid, 0 when nothing was bought.
int32_t Aktien_Kaufen(int32_t n);
/// Sells n shares of the chosen kind (0 asks); the proceeds, 0 when nothing was sold.
int32_t Aktien_Verkaufen(int32_t n);
/// The adviser's verdict 0-4 on the chosen share; charges his fee.
int32_t Aktien_Urteil();
/// The verdict as the info line's text.
const char* Aktien_Berater();
/// The adviser's fee for the chosen share.
int32_t Aktien_Beraterhonorar(int32_t share);

/// Draws a price line into a 178 x 200 chart picture.
void Kurs_Grafik(RastPort* picture, const uint16_t* prices, int32_t count);
/// The span Kurs_Grafik draws the prices in (out: low and high).
void Kurs_Spanne(const uint16_t* prices, int32_t count, int32_t* lo, int32_t* hi);
/// The ticker line of the twelve shares.
const char* Aktien_Ticker_Text();
/// The ticker strip of a text: 424 + 6 x length by 12 pixels, its first 424 pixels repeated at
/// its end so that it scrolls in an endless loop.
RastPort* Aktien_Ticker_Bild(const char* text);

/// Draws the page ("Get_Tabelle_Aktien"); with ticker the strip scrolls under the table.
void Aktien_Zeigen(RastPort* screen, RastPort* background, int32_t ticker);
/// The share row under the pointer (out: clicked), -1 for none.
int32_t Aktien_Zeile_Waehlen(int32_t* clicked);
/// The info line under the hovered row: the adviser's fee and the shares held.
const char* Aktien_Hover_Zeile(int32_t share, char* text, int32_t size);
