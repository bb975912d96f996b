// A manager's career by season (see historie.h).
#include "league/historie.h"

#include <algorithm>
#include <cstdio>

#include "league/spieldaten.h"
#include "platform/display/blit.h"

int32_t Historie_Saison = 0;
int32_t Historie_Manager = 0;

namespace {

constexpr uint16_t kHervor = 0xFFE0, kRunde = 0x51CA;
// The chart's colours: the four levels from the lowest up, then the three European cups.
constexpr uint16_t kEbene[4] = {0x8410, 0x07E0, 0x041F, 0xF800};
constexpr uint16_t kEuropa[3] = {0x07FF, 0xFD20, 0xF81F};

const uint8_t* entry(int32_t season) {
    const int m = std::clamp(Historie_Manager, 0, 4);
    return Manager_Daten[m] + MD::Historie + 3 * std::clamp(season, 0, 47);
}

// The league byte of the running season before its first matchday: the middle of the league.
int32_t league_value(int32_t season) {
    const uint8_t v = entry(season)[0];
    const int m = std::clamp(Historie_Manager, 0, 4);
    if (std::min<int32_t>(Saison_Nummer, 47) != season || v >= 254) return v;
    const uint16_t club = Manager_Verein(m);
    if (club >= Anzahl_Ligavereine) return v;
    int league = 0;
    for (int32_t total = 0; league < 5; ++league) {
        total += Liga_Groesse[league];
        if (club < total) break;
    }
    if (league >= 5 || Liga_Spieltag[league]) return v;
    int32_t base = Liga_Erster_Verein[league];
    if (base >= 54) base -= 18;
    return base + Liga_Groesse[league] / 2;
}

// The round text of a cup byte (r = its low three bits); the champions' cup entry value 3
// means out in its first round.
const char* round_text(uint8_t value, int cup, uint16_t* colour) {
    if ((value & 7) == 7) {
        *colour = kHervor;
        return Text(166);
    }
    int r = value & 7;
    if (cup == 1 && (value & 0x1F) == 3) r = 8;
    *colour = kRunde;
    return Text(167 + r);
}

}  // namespace

void Historie_Saison_Setzen(int32_t season) {
    (void)season;
    Historie_Saison = std::min<int32_t>(Saison_Nummer, 47);
}

int32_t Historie_Liga_Text(int32_t season, char* text) {
    text[0] = 0;
    const int32_t v = league_value(season);
    if (v > 253) return 0x69;
    if (v == 0) {
        std::snprintf(text, 96, "%s", Text(1188));
        return 0xE0;
    }
    // Eighteen values a level: first league, second league, the regional leagues as one, the
    // fourth level; each level has its name.
    const int level = std::min((v - 1) / 18, 3);
    std::snprintf(text, 96, "%d%s%s", int(v - 18 * level), Text(1187), Text(562 + level));
    return 0x69;
}

void Historie_Texte(int32_t season, char lines[3][120], int32_t colours[3]) {
    season = std::clamp(season, 0, 47);
    const uint8_t* e = entry(season);
    colours[0] = colours[1] = colours[2] = 0x0821;
    if (e[0] == 255) {
        for (int k = 0; k < 3; ++k) std::snprintf(lines[k], 120, "%s", Text(1191));
    } else {
        colours[0] = Historie_Liga_Text(season, lines[0]);
        uint16_t colour;
        const char* cup = round_text(e[1], 0, &colour);
        colours[1] = colour;
        std::snprintf(lines[1], 120, "%s: %s", Text(164), cup);
        const int which = std::min(e[2] >> 5, 2);
        const char* euro = round_text(e[2], which, &colour);
        colours[2] = colour;
        int r = e[2] & 7;
        if (which == 1 && (e[2] & 0x1F) == 3) r = 8;
        if (r != 0 && r != 8 && r != 7)
            std::snprintf(lines[2], 120, "%s: %s%s%s", Text(165), euro, Text(1192), Text(580 + which));
        else
            std::snprintf(lines[2], 120, "%s: %s", Text(165), euro);
    }
}

void Historie_Balken(RastPort* picture) {
    if (!picture) return;
    for (int32_t s = 0; s <= Historie_Saison && s <= 47; ++s) {
        const uint8_t* e = entry(s);
        const int32_t y = 8 + 9 * s;
        const int32_t v = league_value(s);
        if (v < 254 && v > 0) {
            int32_t length = std::max(0, 72 - v), x = 106;
            for (int level = 0; level < 4 && length > 0; ++level) {
                const int32_t piece = std::min(length, 18);
                Bar(picture, x, y, piece, 7, kEbene[level]);
                x += piece;
                length -= piece;
            }
        }
        if (e[0] == 255) continue;
        const int32_t cup = e[1] & 7;
        if (cup) Bar(picture, 194, y, 3 * cup, 7, cup == 7 ? kHervor : kRunde);
        const int32_t euro = e[2] & 7, which = std::min(e[2] >> 5, 2);
        if (euro) Bar(picture, 282, y, 3 * euro, 7, euro == 7 ? kHervor : kEuropa[which]);
    }
}
