// The match's settings grid, until the match builds it: the cells asked for are noted.
#include "menus/einstellungen.h"

__attribute__((weak)) std::vector<int32_t> Einstellung_Zellen_Protokoll;
__attribute__((weak)) void Einstellung_Zelle_Zeichnen(RastPort*, int32_t column, int32_t row) {
    if (Einstellung_Zellen_Protokoll.size() < 1000) Einstellung_Zellen_Protokoll.push_back(Einstellung(row, column));
}
