// The settings locks: which entries of the settings table make no sense in this game (bit 7).
#include <cstring>

#include "league/spieldaten.h"
#include "match/einstellung_raster.h"
#include "menus/einstellungen.h"

namespace {

struct Eintrag {
    uint8_t row, column;
};

// Rules that disable entries while their controlling entry is off (exactly 1, not locked).
struct Regel {
    Eintrag control;
    Eintrag first;  ///< the dependent entries: a run of rows in one column or columns of one row
    uint8_t count;
    bool rows;  ///< the run goes down the column
};
// In the order they apply; a rule of several runs is written as one line per run (the
// television report, the European leagues' three rows, the match display around itself and (9, 4)).
const Regel kRegeln[] = {
    {{1, 6}, {0, 3}, 20, true},  {{1, 6}, {2, 6}, 6, true},   {{1, 4}, {2, 4}, 1, true},
    {{1, 4}, {6, 4}, 1, true},   {{16, 4}, {16, 1}, 3, false}, {{17, 4}, {17, 0}, 4, false},
    {{17, 4}, {18, 0}, 4, false}, {{17, 4}, {19, 0}, 4, false}, {{2, 5}, {3, 5}, 1, true},
    {{4, 4}, {1, 4}, 3, true},   {{4, 4}, {5, 4}, 4, true},   {{4, 4}, {10, 4}, 4, true},
    {{5, 6}, {3, 6}, 2, true},
};

uint8_t& entry(int32_t row, int32_t column) { return Einstellungen[Einstellung(row, column)]; }
void sperren(int32_t row, int32_t column) { entry(row, column) |= Einstellung_Gesperrt; }
void sperren_spalten(int32_t row, int32_t first, int32_t last) {
    for (int32_t c = first; c <= last; ++c) sperren(row, c);
}

}  // namespace

void Menue_Buttons_Freischalten(RastPort* picture, int32_t redraw) {
    uint8_t before[20][7];
    for (int row = 0; row < 20; ++row)
        for (int c = 0; c < 7; ++c) {
            before[row][c] = entry(row, c);
            entry(row, c) &= uint8_t(~Einstellung_Gesperrt);
        }

    bool report_parts_off = true;
    for (int row = 3; row <= 7; ++row) report_parts_off = report_parts_off && entry(row, 6);
    if (report_parts_off) sperren(2, 6);
    bool no_report = true;
    for (int row = 0; row < 20; ++row) no_report = no_report && entry(row, 3);
    if (no_report)
        for (int row = 2; row <= 7; ++row) sperren(row, 6);

    const int32_t modus = Spiel_Optionen[0];
    if (modus != 3) sperren(1, 4);
    if (!(Spielmodus & 1)) {
        for (int row = 0; row < 20; ++row)
            if ((row < 9 || row > 12) && row != 15) sperren_spalten(row, 0, 3);
        sperren(6, 6);
    }
    if (!(Spielmodus & 2))
        for (int row = 9; row <= 12; ++row) sperren_spalten(row, 0, 3);
    if (modus < 3) {
        sperren(1, 4);
        sperren(16, 4);
        sperren(17, 4);
    }
    if (modus == 1) sperren(15, 4);

    // A rule sees the marks of the steps and rules before it.
    for (const Regel& r : kRegeln) {
        if (entry(r.control.row, r.control.column) != 1) continue;
        for (int i = 0; i < r.count; ++i)
            r.rows ? sperren(r.first.row + i, r.first.column) : sperren(r.first.row, r.first.column + i);
    }

    if (!redraw) return;
    for (int c = 0; c < 7; ++c)
        for (int row = 0; row < 20; ++row)
            if (entry(row, c) != before[row][c]) Einstellung_Zelle_Zeichnen(picture, c, row);
}
