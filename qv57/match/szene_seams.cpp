// Stand-ins for what the goal scenes take from the match's scene set-up and commentary composer
// and from the playback until they are built; their owners' definitions replace them.
#include <cstdio>

#include "match/szene_kommentar.h"
#include "match/szene_spur.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN Scene_Player_Entry Scene_Player_Table[22] = {};
QV57_STANDIN uint16_t Involved_Player_Codes[3] = {4095, 4095, 4095};

// A line of its own per request, spoken from one sample: the openings (code 24) from the CD's
// scene samples, the endings from the commentary folder.
QV57_STANDIN void Kommentar_Anfrage(const Kommentar_Anfrage_Daten* request, char* text, char* codes) {
    text[0] = codes[0] = 0;
    if (!request) return;
    const int32_t v = request->variant;
    if (request->code == 24) std::snprintf(codes, 256, "K S04%02d", v % 100);
    else std::snprintf(codes, 256, "K Z  %02d", (request->code == 22 ? 20 + v : v) % 100);
    std::snprintf(text, 256, "Kommentar %d/%d", request->code, v);
}
