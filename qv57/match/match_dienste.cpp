// The club name of match/match_dienste.h.
#include "match/match_dienste.h"

#include <cstdio>

#include "league/spieldaten.h"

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
