// The "Transfer" page of the player menu: the manager's squad beside the players of the transfer
// market, with marks for selling, lending and bidding, the poaching of another club's player,
// the market filter and the player card of any row; and the frame of the offers screen.
#pragma once

#include <cstdint>

struct RastPort;
struct Button;

/// The page's state, reset when the page is built.
struct Transfer_Seite_Zustand {
    int32_t kader_laenge = 5;  ///< squad count with injured and suspended players, at least 5
    int32_t kader_oben = 0;    ///< first visible own row (0 to length - 5)
    uint8_t kader_marke[24] = {};
    int32_t kader_farbe[24] = {};
    uint16_t markt[40] = {};  ///< market places 0-39 passing the filter, sorted
    int32_t markt_laenge = 0;
    int32_t markt_oben = 0;  ///< first visible market row (0 to length - 4)
    uint8_t markt_marke[40] = {};
    int32_t markt_farbe[40] = {};
    uint8_t leihen = 0;                          ///< "Verleihen" pressed instead of "Verkaufen"
    uint8_t markieren = 0;                       ///< "Markieren" pressed
    int32_t kader_zeile = -1, markt_zeile = -1;  ///< hovered rows, -1 none
};
extern Transfer_Seite_Zustand Transfer_Seite;

/// The player menu's 440 x 340 work picture (made on its first use; the offers screen's frame
/// makes one when none is held).
extern RastPort* Spieler_Arbeitsbild;

/// The page's buttons: "Abwerben", "Verkaufen", "Verleihen", "Markieren", "Transfer", "Filter".
extern Button Transfer_Knoepfe[6];
/// The free-heap probe the player card asks before it opens (tests replace it).
extern int32_t (*Transfer_Speicher_Abfrage)(int32_t);
/// Below this many free heap bytes the page's pictures go before a player card opens.
constexpr int32_t Transfer_Speicher_Grenze = 70000000;

/// Sort key of a market player: position x 1024 - displayed strength + 512.
uint32_t Markt_Sortierwert(uint16_t player);
/// Recomputes both lists and clears all marks and colours.
void Transfer_Listen_Fuellen();
/// Moves the first visible row of a list (0 own, 1 market) within its bounds; true on a change.
bool Transfer_Liste_Rollen(int32_t list, int32_t top);
/// The squad place (own list) or market place of visible row `row`, -1 none.
int32_t Transfer_Zeile_Platz(int32_t row, int32_t list);
void Transfer_Zeile_Markieren(int32_t row, int32_t list);
void Transfer_Zeile_Oeffnen(int32_t row, int32_t list);
/// The button "Transfer": offers the marked own players, then bids for the marked market ones.
void Transfer_Ausfuehren();
/// The button "Abwerben": the poaching of a player picked in the league browser.
void Spieler_Abwerben();
/// The poaching of the picked player of squad slot `slot` (after the browser); true when the
/// offers screen opened.
bool Spieler_Abwerben_Waehlen(int32_t slot);

void Transfer_Seite_Zeigen(RastPort* screen, Button* bar);
/// Parts: bit 0 the own column, bit 1 the market column (3 both, faded in), bit 2 fresh market
/// portraits. The parts drawn.
int32_t Get_Tabelle_Transfermarkt(RastPort* screen, RastPort* background, int32_t parts);
/// Hover and click over the lists: the clicked visible row, else -1.
int32_t Kader_Zeile_Pruefen(RastPort* screen);
int32_t Markt_Zeile_Pruefen(RastPort* screen);
/// The money line: kind 0 the balance ("Kontostand:"), 1 the asking fee of a market place.
void Geldzeile_Zeigen(int32_t kind, int32_t place);
/// What button b (0-5 of Transfer_Knoepfe) does.
void Transfer_Knopf(RastPort* screen, int32_t b);
/// One pass of the page in the player menu's loop.
void Transfer_Seite_Schritt(RastPort* screen);
void Transfer_Seite_Freigeben(RastPort* screen);
