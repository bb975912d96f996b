// Series extremes, attendance records and minutes charts.
#include "menus/reihen.h"

#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "match/zuschauer.h"
#include "menus/balken.h"
#include "platform/system/common.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Finds the extremes of number series and uses them for the current manager's minutes charts;
// beside these it builds the table of attendance records. Minuten_Balken_Zeichnen scales each
// series between its extremes and lets Minuten_Balken_Farbe pick the colour. Zuschauer_Rekorde
// draws its table on request and returns a sentence on one chosen cell in a buffer that the next
// call overwrites. The extremes accept null for either series; with no values the maximum stays at
// -99999999.
int32_t Reihe_Maximum(const int32_t* words, const uint8_t* bytes, int32_t length) {
    int32_t result = -99999999;
    for (int32_t i = 0; i < length; ++i) {
        if (bytes && bytes[i] > result)
            result = bytes[i];
        else if (words && words[i] > result)
            result = words[i];
    }
    return result;
}

// The mirror of Reihe_Maximum: an empty series leaves 99999999.
int32_t Reihe_Minimum(const int32_t* words, const uint8_t* bytes, int32_t length) {
    int32_t result = 99999999;
    for (int32_t i = 0; i < length; ++i) {
        if (bytes && bytes[i] < result)
            result = bytes[i];
        else if (words && words[i] < result)
            result = words[i];
    }
    return result;
}

namespace {

constexpr int32_t kSpalte[3] = {151, 265, 379};
// Offsets to text 41, so the five rows are labelled with texts 41, 43, 45, 46 and 47.
constexpr int32_t kZeilenText[5] = {0, 2, 4, 5, 6};
char zeile[200];

// An index of 5 or more falls back to record 0 instead of reading past the table.
const uint8_t* manager_record() {
    return Manager_Daten[Aktueller_Manager < 5 ? Aktueller_Manager : 0];
}

}  // namespace

// With draw 0 nothing is printed and only the sentence is built. It stays empty unless column and
// row name a filled cell of the first two rows.
const char* Zuschauer_Rekorde(RastPort* picture, int32_t draw, int32_t column, int32_t row) {
    const int m = Aktueller_Manager < 5 ? Aktueller_Manager : 0;
    const uint8_t* r = manager_record();
    char line[200];
    if (draw) {
        std::snprintf(line, sizeof line, "@TZ0151%s@TZ0265%s@TZ0379%s", Text(38), Text(39), Text(40));
        Print_Layout(picture, line, 0, 20, 0x0821, nullptr);
    }
    zeile[0] = 0;
    const int32_t chosen_y = 34 + 14 * row;
    for (int32_t z = 0; z < 5; ++z) {
        const int32_t y = 34 + 14 * z;
        if (draw && picture) Print_Text_Direct(picture, Text(41 + kZeilenText[z]), 4, y, 0x0821);
        for (int32_t c = 0; c < 3; ++c) {
            char cell[40];
            // An empty cell reads as an empty result does; 913 is a promotion goal's wording.
            std::snprintf(cell, sizeof cell, "%s", Text(482));
            if (z < 2) {
                // Each row takes 24 bytes and each column 8, the amount first and its date 4 bytes
                // on: row 1, column 2 has its amount at 40 and its date at 44.
                const int32_t value = Manager_I32(m, MZ::Zuschauer_Rekord + 24 * z + 8 * c);
                if (c == column && y == chosen_y && value != 0) {
                    char date[40] = "";
                    Date_Text(uint32_t(Manager_I32(m, MZ::Zuschauer_Rekord + 24 * z + 8 * c + 4)), date, 0);
                    // "dd.mm.yyyy" becomes "dd.mm.yy".
                    const size_t n = std::strlen(date);
                    // Moves the last two digits and the end mark over the century: "12.05.1996"
                    // becomes "12.05.96".
                    if (n >= 4) std::memmove(date + n - 4, date + n - 2, 3);
                    const uint16_t name = Manager_U16(m, MZ::Zuschauer_Gegner + 6 * z + 2 * c);
                    std::snprintf(zeile, sizeof zeile, "@TL0004Im Spiel gegen %s am %s",
                                  Pool_Text(Teamname_Pool, Teamname_Pool_Groesse, name), date);
                }
                if (value != 0) Format_Money(cell, value, 0x80 | 7, "");
            } else if (const int32_t n = r[MZ::Heimspiele + c]; n != 0) {
                // Rows 2, 3 and 4 show the count, the total divided by it, and a sum. The test for
                // a count of 0 also guards the division.
                const int32_t value = z == 2   ? n
                                      : z == 3 ? Manager_I32(m, MZ::Zuschauer_Summe + 4 * c) / n
                                               : Manager_I32(m, MZ::Einnahmen_Summe + 4 * c);
                if (value != 0) Format_Money(cell, value, 0x80 | 8, "");
            }
            if (draw) {
                std::snprintf(line, sizeof line, "@TZ0%3d%s", int(kSpalte[c]), cell);
                Print_Layout(picture, line, 0, y, 0x0821, nullptr);
            }
        }
    }
    return zeile;
}

// The high test comes first, so a flat series counts as high. With hi 20 and lo 5, 16 is high (19
// >= 19), 7 is low and 15 gets 2. Charts 0 and 1 use the two colours the other way round from 2
// and 3.
int32_t Minuten_Balken_Farbe(int32_t chart, int32_t v, int32_t hi, int32_t lo) {
    if (hi <= 1) return 2;
    if (v * 12 / 10 >= hi - 1) return chart < 2 ? 1 : 0;
    if (v <= lo * 12 / 10 + 1) return chart < 2 ? 0 : 1;
    return 2;
}

void Minuten_Balken_Zeichnen(RastPort* picture) {
    const uint8_t* r = manager_record();
    for (int32_t c = 0; c < 4; ++c) {
        // Four series of 18 bytes lie back to back, starting at 343, 361, 379 and 397.
        const uint8_t* series = r + 343 + 18 * c;
        const int32_t hi = Reihe_Maximum(nullptr, series, 18), lo = Reihe_Minimum(nullptr, series, 18);
        for (int32_t i = 0; i < 18; ++i) {
            const int32_t v = series[i];
            char line[40];
            char number[16] = "";
            Format_Money(number, v, 2, "");
            std::snprintf(line, sizeof line, "@TZ%4d%s", int(22 * i + 56), number);
            Print_Layout(picture, line, 0, 80 * c + 68, 0x0821, nullptr);
            // Heights run from 0 to 40: with lo 5 and hi 20, 11 gives 6 * 40 / 15 = 16. Equal
            // extremes would divide by zero, so a flat series gets 21 throughout.
            const int32_t h = hi == lo ? 21 : (v - lo) * 40 / (hi - lo);
            Balken_Zeichnen(picture, 22 * i + 46, 80 * c + 56, h, Minuten_Balken_Farbe(c, v, hi, lo));
        }
    }
}
