// The assistant's automation page of the options menu: twelve area tiles, the line-up bar with
// the eight stored formations, the ask-or-warn labels and the planned additional expenses,
// built from the options menu's working copy and shown at (100, 60).
#include <cstdio>
#include <cstring>

#include "management/aufstellung_seite.h"
#include "management/automatik.h"
#include "menus/optionen.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Draws the page into the loaded picture 80 and hands it to Show_Tabelle once complete. Positions
// in the tables are screen positions, so drawing into the picture takes off the page's origin of
// 100 and 60. The order of the layers counts: the formation strip comes first, then the darkening
// of whatever is switched off, then captions, switches and the expenses, which so keep their full
// brightness. Byte 0 of a tile's card says whether the area is on, byte 1 holds its switch.
int32_t Automatik_Ausgaben_X = 0, Automatik_Ausgaben_Y = 0;

namespace {

struct Kachel {
    int32_t x, y, w, h;
    const char* titel;
};
// The index is also the number given to Automatik_Karte, so the order must not change. Entry 12 is
// the wide line-up bar below the twelve tiles.
constexpr Kachel kKacheln[13] = {
    {100, 60, 106, 100, "Taktik"},           {212, 60, 106, 100, "Aus-@wechslung"},
    {323, 60, 106, 100, "Training"},         {434, 60, 106, 100, "Mann-@deckung"},
    {100, 165, 106, 100, "Transfers"},       {212, 165, 106, 100, "Vertr\x84ge"},
    {323, 165, 106, 100, "Stadion-@ausbau"}, {434, 165, 106, 100, "Eintritts-@preis"},
    {100, 270, 106, 100, "Werbung"},         {212, 270, 106, 100, "Anlagen"},
    {323, 270, 106, 100, "Bilanz"},          {434, 270, 106, 100, "Trainigs-@lager"},
    {100, 377, 440, 24, "Aufstellung"},
};
// Button i on the screen takes its picture from strip column kStreifen_X[i]; the two tables are
// read as pairs, for example column 109 goes to screen x 212.
constexpr int32_t kKnopf_X[8] = {101, 156, 212, 268, 324, 379, 434, 489};
constexpr int32_t kStreifen_X[8] = {0, 54, 109, 164, 219, 273, 328, 383};
constexpr int32_t kSchwarz = 0x0821;

// Leaves Helv08 set on the surface, which the expenses amount printed later relies on. A text
// wider than w starts left of x.
void mittig(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t w, int32_t colour) {
    Set_Font(rp, Helv08, 0, 1);
    Print_Text(rp, text, x + (w - int32_t(Text_Width(Helv08, text))) / 2, y, colour);
}

// The switch label of a tile: the button face when it asks, a box when it does not.
void schalter(RastPort* t, RastPort* face, int32_t x, int32_t y, int32_t value, const char* ja, const char* nein) {
    if (value > 0) {
        if (face) Blit(face, 0, 0, 96, 20, t, x, y);
        mittig(t, ja, x, y + 4, 96, kSchwarz);
    } else {
        Bar(t, x + 1, y + 1, 94, 18, kSchwarz);
        mittig(t, nein, x, y + 4, 96, int32_t(Colour_Table[25]));
    }
}

}  // namespace

void Get_Tabelle_Automatik() {
    Trace_Name("Get_Tabelle_Automatik");
    RastPort* t = Load_Gfx(80);
    if (!t || !ScreenRP) {
        if (t) Free_RP(t);
        return;
    }
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, 440, 370);
    // The formations are drawn side by side on a strip of their own and cut into pieces of 50
    // pixels, because the buttons stand at other distances than the strip's columns.
    if (RastPort* strip = Open_Lock_RP(440, 22, Screen_Depth)) {
        Bar(strip, 0, 0, 440, 22, 0);
        Formationen_Zeichnen(strip, 0, 0);
        for (int i = 0; i < 8; ++i) Blit(strip, kStreifen_X[i], 0, 50, 22, t, kKnopf_X[i] - 100, 344);
        Free_RP(strip);
    }
    const uint8_t* formationen = Automatik_Formationen();
    const bool leiste = Automatik_Karte(12)[0] != 0;
    for (int k = 0; k < 13; ++k) {
        const Kachel& c = kKacheln[k];
        if (!Automatik_Karte(k)[0]) Darken_Area(t, c.x - 100, c.y - 60, c.w, c.h, 40);
    }
    for (int i = 0; i < 8; ++i)
        if (!leiste || !formationen[i]) Darken_Area(t, kKnopf_X[i] - 100, 344, 50, 22, 40);
    for (int k = 0; k < 13; ++k) {
        const Kachel& c = kKacheln[k];
        Automatik_Beschriftung(t, c.titel, c.x - 100 + c.w / 2, c.y - 60 + 6, Automatik_Karte(k)[0]);
    }
    RastPort* face = Load_Gfx(81);
    for (int k : {4, 5, 6, 8, 9, 10, 11}) {
        const Kachel& c = kKacheln[k];
        // Centres the 96 pixel switch in the tile: tile 4 gives x = 0 + 53 - 48 = 5 and y = 105 +
        // 42 = 147.
        const int32_t x = c.x - 100 + c.w / 2 - 48, y = c.y - 60 + 42;
        // Read as signed, so a byte with bit 7 set counts as negative and takes the second label;
        // on tile 10 that bit also chooses the look of the expenses label.
        const int32_t value = int8_t(Automatik_Karte(k)[1]);
        if (k == 10) schalter(t, face, x, y, value, "Mit Warnung", "Ohne Warnung");
        else schalter(t, face, x, y, value, "Mit Nachfrage", "Ohne Nachfrage");
    }
    {
        const Kachel& c = kKacheln[10];
        const int32_t x = c.x - 100 + c.w / 2 - 48, y = c.y - 60 + 65;
        const bool invers = (Automatik_Karte(10)[1] & 0x80) != 0;
        if (invers) {
            Bar(t, x, y, 96, 20, int32_t(Colour_Table[25]));
            mittig(t, "gpl.zus.Ausgaben:", x, y + 1, 96, kSchwarz);
        } else {
            if (face) Blit(face, 0, 0, 96, 20, t, x, y);
            mittig(t, "gpl.zus.Ausgaben:", x, y + 1, 96, kSchwarz);
        }
        char money[48] = "";
        Format_Money(money, *Automatik_Ausgaben(), 0, "");
        const int32_t right = c.x - 100 + 94;
        // Set flush right: for tile 10 the amount ends at picture x 206, twelve pixels inside the
        // tile's edge.
        Print_Text(t, money, right - int32_t(Text_Width(Helv08, money)), c.y - 60 + (invers ? 73 : 74), kSchwarz);
        // Kept in screen coordinates, without taking off the page's origin, unlike the positions
        // used for drawing above.
        Automatik_Ausgaben_X = c.x + c.w / 2 - 48;
        Automatik_Ausgaben_Y = c.y + 64;
    }
    if (face) Free_RP(face);
    Automatik_Regler_Zeichnen(t, 100, 60);
    // The page's frames are taken off from the second background: the table is kept there too.
    Show_Tabelle(t, Background2RP ? Background2RP : ScreenRP, 0, 100, 60);
    Free_RP(t);
}
