// The club name of match/match_dienste.h.
#include "match/match_dienste.h"

#include <cstdio>

#include "league/spieldaten.h"

// Builds club names for display and answers whether a club is one of a manager's favourites. The
// name is copied character by character, with text 1154 put in for each colon; both loops stop at
// size - 1, so the closing zero fits.
char* Vereinsname_Text(int32_t club, char* text, int32_t size) {
    if (!text || size <= 0) return text;
    int32_t j = 0;
    const char* name = Team_Name_Text(club);
    for (int32_t i = 0; name && name[i] && j < size - 1; ++i) {
        if (name[i] == ':') {
            for (const char* c = Text(1154); c && *c && j < size - 1; ++c) text[j++] = *c;
        } else {
            text[j++] = name[i];
        }
    }
    text[j] = 0;
    return text;
}

// Filled with Kein_Verein by hand, because a default of 0 would match club number 0.
uint16_t Manager_Favoriten[5][Favoriten_Anzahl] = {
    {Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein,
     Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein},
    {Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein,
     Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein},
    {Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein,
     Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein},
    {Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein,
     Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein},
    {Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein,
     Kein_Verein, Kein_Verein, Kein_Verein, Kein_Verein}};

// Kein_Verein is turned away first, as it would otherwise match the table's empty places. Modes
// other than 1 give false.
bool Favorit_Pruefen(uint16_t club, uint16_t, int32_t mode, int32_t manager) {
    if (mode != 1 || manager < 0 || manager > 4 || club == Kein_Verein) return false;
    for (uint16_t f : Manager_Favoriten[manager])
        if (f == club) return true;
    return false;
}
