// The winter's indoor ranking screen: the ranked clubs, those on their way into the MASTERS
// in the qualifying colour, and the current tournament beside them.
#include <algorithm>
#include <cstdio>

#include "league/hallenturnier.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/kit/tables.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

constexpr int32_t kW = 440, kH = 320, kX = 100, kY = 60;
constexpr int32_t kZeilen = 20;
constexpr int32_t kFeld = 8;
RastPort* rangliste_bild = nullptr;
int32_t rangliste_zeilen = 0;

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

void Turnier_Tabelle_Zeigen(RastPort* picture, int32_t y) {
    if (!picture) return;
    char line[120];
    char level[48];
    std::snprintf(level, sizeof level, "%s", Hallen_Titel);
    if (Hallenturnier_Aktiv) std::snprintf(level, sizeof level, "Stufe %d", int(Hallen_Stufe));
    std::snprintf(line, sizeof line, "@TL0282aktuelles Turnier:@TR0432%s", level);
    Print_Layout(picture, line, 0, y, 0x0821, nullptr);
    std::snprintf(line, sizeof line, "@TL0282%s", Hallen_Titel);
    Print_Layout(picture, line, 0, y + 14, 0x0821, nullptr);
    // The field with its small crests, then the points of the four places.
    for (int i = 0; i < kFeld; ++i) {
        const uint16_t club = Hallen_Teilnehmer[i];
        if (club >= Anzahl_Teams) continue;
        Draw_Wappen_Klein(club, picture, 282, y + 32 + 24 * i);
        std::snprintf(line, sizeof line, "@TL0310%s", Team_Name_Text(club));
        const int32_t table[1] = {Verein_Farbe(club, 0x0821)};
        Print_Layout(picture, line, 0, y + 38 + 24 * i, table[0], table);
    }
    for (int p = 0; p < 4; ++p) {
        char points[16] = "";
        if (Hallenturnier_Aktiv) std::snprintf(points, sizeof points, "%d", Hallen_Platzpunkte[p] * Hallen_Stufe);
        std::snprintf(line, sizeof line, "@TL0282%d.Platz@TR0432%s", p + 1, points);
        Print_Layout(picture, line, 0, y + 232 + 14 * p, 0x0821, nullptr);
    }
}

RastPort* Hallen_Rangliste_Zeigen(int32_t mode) {
    const int32_t with = Hallen_Rangliste() - 20;
    rangliste_zeilen = std::clamp(std::max<int32_t>(with, kFeld), 0, kZeilen);
    char title[80];
    if (Hallenturnier_Nummer > 0)
        std::snprintf(title, sizeof title, "%s%d%s", Text(1193), int(Hallenturnier_Nummer), Text(1194));
    else
        std::snprintf(title, sizeof title, "%s", Text(1195));
    char date[80] = "";
    Date_Text(Spieltag_Zaehler, date, 1);
    Tabelle_Titel_Setzen(title, date);
    if (!ScreenRP) return nullptr;
    if (!rangliste_bild) rangliste_bild = Open_Lock_RP(kW, kH, ScreenRP->bitmap->BitPlanes);
    RastPort* picture = rangliste_bild;
    if (!picture) return nullptr;
    Bar(picture, 0, 0, kW, kH, int32_t(Colour_Table[25] & 0xFFFF));
    uint32_t colours[40];
    Hallen_Zeilen_Farben(colours, rangliste_zeilen);
    if (Helv08) Set_Font(picture, Helv08, 17, 1);
    std::snprintf(title, sizeof title, "@TL0012%s", Text(1195));
    Print_Layout(picture, title, 0, 2, 0x0821, nullptr);
    Clear_Table_Row_Ids();
    for (int32_t r = 0; r < rangliste_zeilen; ++r) {
        const uint16_t club = Hallen_Rangfolge[r];
        const int32_t y = 20 + 14 * r;
        Bar(picture, 0, y, 270, 14, int32_t(colours[r] & 0xFFFF));
        char line[120];
        std::snprintf(line, sizeof line, "@TZ0012%d.@TL0060@C0%s@TZ0240%d", int(r + 1), Team_Name_Text(club),
                      int(Hallen_Punkte[club]));
        const int32_t table[1] = {Verein_Farbe(club, 0x0821)};
        Print_Layout(picture, line, 0, y + 1, 0x0821, table);
        Push_Table_Row_Id(club);
    }
    Turnier_Tabelle_Zeigen(picture, 20);
    Show_Tabelle(picture, BackgroundRP, mode, kX, kY);
    return picture;
}

void Hallen_Rangliste_Schliessen() {
    if (rangliste_bild) rangliste_bild = Free_RP(rangliste_bild);
    rangliste_zeilen = 0;
}
