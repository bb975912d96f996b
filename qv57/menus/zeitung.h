// The newspaper of the turn start and the season-end table-place bonus: the manager's items
// of the news ring printed into six boxes of a page, advertisements in the space left, paging,
// and the marking and throwing away of items.
#pragma once

#include <cstdint>

struct RastPort;

/// The manager record's target table place (0 none), settled at the end of a season.
constexpr int MD_Zielplatz = 3438;

/// The page's six boxes: left x, top y, right x, bottom y.
extern const int32_t Zeitung_Boxen[6][4];
/// The advertisement seed.
extern int32_t Zeitung_Anzeige_Saat;

/// What the last page layout placed: each item's click rectangle and each advertisement.
struct Zeitung_Feld {
    int32_t item;  ///< position in the list
    int32_t x0, y0, x1, y1;
};
struct Zeitung_Anzeige {
    int32_t x, y, height;
    bool tall;
};
constexpr int Zeitung_Felder_Max = 6;
extern Zeitung_Feld Zeitung_Felder[Zeitung_Felder_Max];
extern int32_t Zeitung_Feld_Anzahl;
extern Zeitung_Anzeige Zeitung_Anzeigen[Zeitung_Felder_Max];
extern int32_t Zeitung_Anzeigen_Anzahl;

void Platzierungs_Praemie();
void Zeitung_Zeigen();
/// Prints ring item n into the picture between x and right from y, not below bottom: the y
/// below it, 0 when it does not fit or the entry is free, -1 when its file cannot be read.
int32_t Drucke_News(RastPort* picture, int32_t n, int32_t x, int32_t y, int32_t right, int32_t bottom);
void Zeitung_Anzeige_Bild(RastPort* picture, int32_t x, int32_t y, int32_t tall, int32_t height);

/// The manager's items oldest first (ring indices, at most 400); the count, and how many of
/// them he marked.
int32_t Zeitung_Liste(int32_t manager, uint16_t* items, int32_t* marked);
/// Lays out one page from list position first; the number of items printed.
int32_t Zeitung_Seite_Legen(RastPort* page, RastPort* background, const uint16_t* items, int32_t count,
                            int32_t first);
/// The first item after paging back, and forward after `printed` items were on the page.
int32_t Zeitung_Zurueck(int32_t first, int32_t count);
int32_t Zeitung_Vor(int32_t first, int32_t printed, int32_t count);
/// Marks or releases an item (at most five marked); false when refused.
bool Zeitung_Markieren(int32_t manager, int32_t index, int32_t marked);
/// Throws an unmarked item away for the manager; an item nobody keeps frees its entry.
void Zeitung_Wegwerfen(int32_t manager, int32_t index);
