// The winter's indoor ranking as the tables menu shows it: those on their way into the MASTERS
// in the qualifying colour, and the table's title.
#include <algorithm>
#include <cstdio>

#include "league/hallenturnier.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "platform/kit/tables.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"

namespace {

constexpr int32_t kFeld = 8;

}  // namespace

int32_t Hallen_Zeilen_Farben(uint32_t* colours, int32_t rows) {
    // The title holders take their MASTERS places first; each ranked club that is none of them
    // takes one of the rest.
    uint16_t holders[3];
    int32_t n = 0;
    for (int k = 0; k < 3; ++k)
        if (std::find(holders, holders + n, Titeltraeger[k]) == holders + n) holders[n++] = Titeltraeger[k];
    int32_t free = kFeld - n;
    for (int32_t r = 0; r < rows && r < 40; ++r) {
        const uint16_t club = Hallen_Rangfolge[r];
        const bool holder = std::find(holders, holders + n, club) != holders + n;
        const bool in = holder || free > 0;
        if (!holder && free > 0) --free;
        colours[r] = Colour_Table[in ? 26 : 24];
    }
    return rows;
}

void Hallen_Rangliste_Titel() {
    char title[80];
    if (Hallenturnier_Nummer > 0)
        std::snprintf(title, sizeof title, "%s%d%s", Text(1193), int(Hallenturnier_Nummer), Text(1194));
    else
        std::snprintf(title, sizeof title, "%s", Text(1195));
    char date[80] = "";
    Date_Text(Spieltag_Zaehler, date, 1);
    Tabelle_Titel_Setzen(title, date);
}
