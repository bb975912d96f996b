// The season calendar (see kalender.h).
#include "menus/kalender.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/spieldaten.h"
#include "platform/archives/all_archive.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/tables.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

// Draws a season as twelve month blocks of day cells and follows the pointer over them. Cells are
// counted from 1 July and season days from the season's first day, so day = cell - offset
// throughout. Get_Tabelle_Kalender loads or builds the base picture and the cell table, composes
// the coloured table and shows it; the state stays in Z. After that Kalender_Maus can highlight
// cells and return days, and Kalender_Statuszeile can change the text line.
// Kalender_Bilder_Freigeben ends this and empties Z.
constexpr int32_t kX = 100, kY = 60;
constexpr int32_t kSchwarz = 0x0821, kRot = 0xD000, kWeiss = 0xFFFF;
constexpr int32_t kBytes = Kalender_Zellen * int32_t(sizeof(Kalender_Zelle));
// Entry 0 is blank so that month numbers 1 to 12 index directly. The umlaut is a single byte of
// the DOS character set, not UTF-8.
constexpr const char* kMonate[13] = {"",     "Januar", "Februar", "M\x84rz",    "April",    "Mai",     "Juni",
                                     "Juli", "August", "September", "Oktober", "November", "Dezember"};
constexpr const char* kTage[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};

// What the open calendar holds: the base picture, the cells, the status strip, the arrow
// frames and the pointer state.
struct Zustand {
    RastPort* grundbild = nullptr;
    Kalender_Zelle* zellen = nullptr;
    RastPort* streifen = nullptr;
    bool streifen_gesichert = false;
    RastPort* pfeile = nullptr;
    int32_t markiert = -1;  // highlighted cell, -2 an arrow without one
    int32_t markiert_x = 0, markiert_y = 0;
    int32_t ende = -1;  // the camp range's end cell
    // Last cell seen in mode 3; the camp range is redrawn only when the pointer reaches another
    // one.
    int32_t zeiger_zelle = -1;
    // Target of the arrow now on the screen, -1 when there is none.
    int32_t pfeil_x = -1, pfeil_y = -1;
    int32_t zellen_zahl = 0;  // cells with a day: 365 or 366
};
Zustand Z;

char* tmp_pfad(const char* name) { return Make_Path(name, 7); }

// Colour of a cell: kind-0 before the season's first day, else its day's kind.
uint16_t zellfarbe(int32_t c, int32_t offset, const uint8_t* kinds) {
    if (c < offset || !kinds) return Kalender_Farbe(0);
    return Kalender_Farbe(kinds[c - offset]);
}

// Gives -1 for cells before the season, so they never pass as kind 2. With an offset of 3, cell 3
// reads kinds[0].
int32_t art(int32_t c, int32_t offset, const uint8_t* kinds) {
    if (c < offset || !kinds) return -1;
    return kinds[c - offset];
}

// The cells with a day, as far as the table holds valid ones.
bool zelle_gueltig(int32_t c) {
    return Z.zellen && c >= 0 && c < Z.zellen_zahl && Z.zellen[c].x >= 0;
}

// Does not check the index; callers test zelle_gueltig first.
bool unter_zeiger(int32_t c) {
    return Mouse_In_Rect(Z.zellen[c].x + kX, Z.zellen[c].y + kY, 14, 14);
}

// The copy is read at screen coordinates, so it must hold the calendar where the screen shows it.
void wiederherstellen(RastPort* copy, int32_t c) {
    if (!zelle_gueltig(c) || !copy || !ScreenRP) return;
    const int32_t x = Z.zellen[c].x + kX, y = Z.zellen[c].y + kY;
    Blit(copy, x, y, 14, 14, ScreenRP, x, y);
}

void flaeche_wiederherstellen(RastPort* copy) {
    if (copy && ScreenRP) Blit(copy, kX, kY, Kalender_Breite, Kalender_Hoehe, ScreenRP, kX, kY);
}

// Re-colours a cell on the screen in the full colour, keeping the base picture's digits.
void einfaerben(int32_t c, uint16_t colour) {
    if (!zelle_gueltig(c) || !ScreenRP) return;
    const Kalender_Zelle z = Z.zellen[c];
    RastPort* cell = Open_Lock_RP(14, 14, Screen_Depth);
    if (!cell) return;
    Bar(cell, 0, 0, 14, 14, colour);
    if (Z.grundbild) Blit_Transp(Z.grundbild, z.x, z.y, 14, 14, cell, 0, 0, 0);
    Blit(cell, 0, 0, 14, 14, ScreenRP, z.x + kX, z.y + kY);
    Free_RP(cell);
}

// The cell must be valid, as its corner is read without a test. The old highlight is restored
// before the new one is noted, otherwise it would stay on the screen.
void markieren(RastPort* copy, int32_t c, int32_t offset, const uint8_t* kinds) {
    Wait_Vbl(1);
    if (Z.markiert >= 0) wiederherstellen(copy, Z.markiert);
    einfaerben(c, zellfarbe(c, offset, kinds));
    Z.markiert = c;
    Z.markiert_x = Z.zellen[c].x + kX;
    Z.markiert_y = Z.zellen[c].y + kY;
}

// Stamps a red 4 x 4 block along the line and puts the head at its end. The head frames are loaded
// on first use and kept in Z; they lie 24 pixels apart, so direction 5 starts at x = 120.
void pfeil(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    if (!ScreenRP) return;
    if (RastPort* punkt = Open_Lock_RP(4, 4, Screen_Depth)) {
        Bar(punkt, 0, 0, 4, 4, kRot);
        Walk_Line(ScreenRP, nullptr, nullptr, punkt, x0, y0, x1, y1);
        Free_RP(punkt);
    }
    if (!Z.pfeile && (Z.pfeile = Load_Gfx(212)) != nullptr) Make_Transparent(Z.pfeile);
    if (Z.pfeile) Blit_Transp(Z.pfeile, 24 * Pfeil_Richtung(x0, y0, x1, y1), 0, 24, 24, ScreenRP, x1 - 9, y1 - 11, 0);
}

// Chooses a camp in two steps: without an anchor a single first day is highlighted, with one the
// range from the anchor to the pointer is. Returns a season day or -1.
int32_t maus_modus_3(RastPort* copy, int32_t anchor, int32_t offset, const uint8_t* kinds, int32_t* click) {
    int32_t p = -1;
    for (int32_t c = 0; c < Z.zellen_zahl && p < 0; ++c)
        if (zelle_gueltig(c) && unter_zeiger(c)) p = c;
    if (p < 0) {
        if (Z.markiert >= 0) wiederherstellen(copy, Z.markiert);
        Z.markiert = -1;
        Z.zeiger_zelle = -1;
    } else if (anchor < 0) {
        // Other kinds leave the previous highlight alone, so over such a cell the result is still
        // the last kind-2 day.
        if (art(p, offset, kinds) == 2 && p != Z.markiert) markieren(copy, p, offset, kinds);
    } else if (p != Z.zeiger_zelle) {
        const int32_t a = anchor + offset;
        Wait_Vbl(1);
        if (p >= a) {
            // The range ends at the first day that is not kind 2. With a = 10 and kind 2 up to
            // cell 15, a pointer on 20 gives the end 15; on 12 it colours 10 to 12 and restores 13
            // to 15.
            for (int32_t c = a; zelle_gueltig(c) && art(c, offset, kinds) == 2; ++c) {
                if (c <= p) {
                    einfaerben(c, zellfarbe(c, offset, kinds));
                    Z.ende = c;
                } else {
                    wiederherstellen(copy, c);
                }
            }
        } else {
            // Before the anchor the end is the pointer's own cell, and the range behind the anchor
            // is taken back.
            Z.ende = p;
            for (int32_t c = a + 1; zelle_gueltig(c) && art(c, offset, kinds) == 2; ++c) wiederherstellen(copy, c);
        }
        Z.markiert = Z.ende;
    }
    if (p >= 0) Z.zeiger_zelle = p;
    const bool clicked = Get_Buttons() == 1;
    int32_t result = -1;
    // A click with an anchor returns the range's end, which may lie before the pointer's cell.
    if (clicked && anchor >= 0 && Z.ende >= 0) result = Z.ende - offset;
    else if (p >= 0 && Z.markiert >= 0) result = Z.markiert - offset;
    if (click) *click = clicked ? 1 : 0;
    if (clicked) {
        Z.markiert = -1, Z.zeiger_zelle = -1;
        // One press chooses one day: held on, it would also end the camp on its first day.
        Wait_Release();
    }
    return result;
}

// Highlights the cell under the pointer. In mode 2 with an anchor it also draws an arrow from the
// anchor day to the target, and only kind-2 days can be targets.
int32_t maus_modus_0_2(RastPort* copy, int32_t mode, int32_t anchor, int32_t offset, const uint8_t* kinds,
                       int32_t* click) {
    const bool verlegen = mode == 2 && anchor >= 0;
    const int32_t mx = Get_Mouse_X(), my = Get_Mouse_Y();
    int32_t p = -1;
    if (mx >= 100 && mx <= 534 && my >= 76 && my <= 400)
        for (int32_t c = 0; c < Z.zellen_zahl && p < 0; ++c) {
            if (!zelle_gueltig(c) || (verlegen && art(c, offset, kinds) != 2)) continue;
            if (unter_zeiger(c)) p = c;
        }
    if (p >= 0) {
        if (p != Z.markiert) {
            markieren(copy, p, offset, kinds);
            if (verlegen) {
                // The old arrow may cross many cells, so the whole area is restored. That also
                // wipes the highlight just drawn, which is why anchor and target are filled again
                // here, before the new arrow.
                flaeche_wiederherstellen(copy);
                const int32_t a = anchor + offset;
                if (zelle_gueltig(a))
                    Bar(ScreenRP, Z.zellen[a].x + kX, Z.zellen[a].y + kY, 14, 14, Kalender_Farbe(2));
                Bar(ScreenRP, Z.markiert_x, Z.markiert_y, 14, 14, Kalender_Farbe(3));
            }
        }
        if (verlegen && zelle_gueltig(anchor + offset)) {
            const int32_t tx = Z.markiert_x + 5, ty = Z.markiert_y + 5;
            // Draws only for a new target; the arrow stays on the screen between calls.
            if (tx != Z.pfeil_x || ty != Z.pfeil_y) {
                const Kalender_Zelle a = Z.zellen[anchor + offset];
                pfeil(a.x + 105, a.y + 65, tx, ty);
                Z.pfeil_x = tx, Z.pfeil_y = ty;
            }
        }
    } else {
        if (Z.markiert >= 0) wiederherstellen(copy, Z.markiert);
        // Runs once as the pointer leaves the cells, not on each call while it stays outside.
        if (Z.markiert != -1 || Z.pfeil_x >= 0) {
            if (mode == 2) flaeche_wiederherstellen(copy);
            Z.markiert = -1;
            Z.pfeil_x = Z.pfeil_y = -1;
        }
    }
    const bool clicked = Get_Buttons() == 1 && Z.markiert >= 0;
    if (click) *click = clicked ? 1 : 0;
    // One press is one click: held on, it would undo a chosen match straight away.
    if (clicked) Wait_Release();
    return p >= 0 ? p - offset : -1;
}

}  // namespace

Kalender_Saison Kalender_Saison_Holen() {
    Kalender_Saison s{};
    // The season's first day is the first Saturday of July.
    Date_Text(Saison_Starttag, nullptr, 0);
    // Date_Text leaves its result in Date_Day and Date_Weekday, so both are read after it. For
    // Saturday (5) 4 July the offset is 3 and (5 + 35 - 3) % 7 = 2, so 1 July is a Wednesday; the
    // 35 keeps the sum positive.
    s.versatz = Date_Day - 1;
    s.wochentag = (Date_Weekday + 35 - s.versatz) % 7;
    static constexpr uint8_t kLaenge[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::memcpy(s.monate, kLaenge, sizeof s.monate);
    s.monate[2] = Feb_Days == 29 ? 29 : 28;
    return s;
}

int32_t Kalender_Versatz(int32_t weekday) {
    static constexpr int32_t kVersatz[8] = {5, 4, 3, 2, 1, 0, 6, 7};
    // The double modulo also brings negative weekdays into 0 to 6: -1 becomes 6, a Sunday, six
    // days before the first Saturday.
    return kVersatz[((weekday % 7) + 7) % 7];
}

uint16_t Kalender_Farbe(int32_t kind) {
    static constexpr int32_t kEintrag[6] = {25, 24, 26, 27, 16, 17};
    static constexpr uint16_t kErsatz[6] = {0xFEFF, 0xFCB9, 0xAEFF, 0xFEE0, 0xD000, 0x0673};
    if (kind < 0 || kind > 5) kind = 0;
    // A table entry of 0 counts as unset and takes the fixed replacement colour.
    const uint32_t c = Colour_Table[kEintrag[kind]];
    return c ? uint16_t(c) : kErsatz[kind];
}

// Four blocks per row, seven days per line, with 15 pixels from cell to cell for a 14-pixel
// square. Block 5, position 9 gives x = 111 + 30 = 141 and y = 110 + 35 + 15 = 160.
Kalender_Zelle Kalender_Gitter(int32_t m, int32_t j) {
    const int32_t c = m % 4, r = m / 4;
    return {111 * c + 15 * (j % 7), 110 * r + 35 + 15 * (j / 7)};
}

// Walks the days from 1 July on and notes one cell per day, so the index in the table is the day
// count. Days without a number still get a cell. If the picture or font is missing, the cell table
// is still written.
void Kalender_Grundbild_Erstellen(const uint8_t* months, int32_t weekday, int32_t unnumbered) {
    RastPort* bild16 = Open_Lock_RP(Kalender_Breite, Kalender_Hoehe, 16);
    RastPort* bild15 = Open_Lock_RP(Kalender_Breite, Kalender_Hoehe, 15);
    auto* zellen = static_cast<Kalender_Zelle*>(std::calloc(Kalender_Zellen, sizeof(Kalender_Zelle)));
    const bool text = bild16 && Helv09;
    if (bild16) Bar(bild16, 0, 0, Kalender_Breite, Kalender_Hoehe, 0);
    if (text) Set_Font(bild16, Helv09, 1, 1);
    char zeile[32];
    int32_t n = 0, w = ((weekday % 7) + 7) % 7, monat = 7;
    for (int32_t m = 0; m < 12; ++m) {
        const int32_t laenge = months ? months[monat] : 30;
        for (int32_t k = 1; k <= laenge; ++k) {
            const int32_t j = w + k - 1;
            const Kalender_Zelle z = Kalender_Gitter(m, j);
            if (text && !(m == 0 && k <= unnumbered)) {
                std::snprintf(zeile, sizeof zeile, "@TZ%04d%d", int(z.x + 7), int(k));
                Print_Layout(bild16, zeile, 0, z.y + 4, j % 7 == 6 ? kRot : kSchwarz, nullptr);
            }
            if (zellen && n < Kalender_Zellen) zellen[n++] = z;
        }
        // The next month starts on the weekday after this one's last day: July from Wednesday (2)
        // gives (2 + 31) % 7 = 5, so 1 August is a Saturday.
        w = (w + laenge) % 7;
        monat = monat == 12 ? 1 : monat + 1;
    }
    if (text) {
        for (int32_t c = 0; c < 4; ++c)
            for (int32_t d = 0; d < 7; ++d) {
                std::snprintf(zeile, sizeof zeile, "@TZ%04d%s", int(111 * c + 15 * d + 7), kTage[d]);
                Print_Layout(bild16, zeile, 0, 4, d == 6 ? kRot : kSchwarz, nullptr);
            }
        monat = 7;
        for (int32_t m = 0; m < 12; ++m) {
            std::snprintf(zeile, sizeof zeile, "@TZ%04d%s", int(111 * (m % 4) + 52), kMonate[monat]);
            Print_Layout(bild16, zeile, 0, 110 * (m / 4) + 22, kWeiss, nullptr);
            monat = monat == 12 ? 1 : monat + 1;
        }
    }
    if (bild16 && bild15) {
        // Both depths go into the file, which is later loaded with Screen_Depth.
        Convert_Picture(bild16, bild15, 0);
        Save_All_Image(tmp_pfad("kalender.tmp"), bild16, bild15, nullptr);
    }
    if (zellen) {
        // Records after the last day of June are no cells.
        for (int32_t i = n; i < Kalender_Zellen; ++i) zellen[i] = {-1, -1};
        Koord_Speichern(zellen);
        std::free(zellen);
    }
    if (bild16) Free_RP(bild16);
    if (bild15) Free_RP(bild15);
}

// The caller owns the block and releases it with std::free.
Kalender_Zelle* Koord_Laden() {
    File_Handle f = fi_fopen(tmp_pfad("koord.tmp"), "rb");
    if (!f) return nullptr;
    auto* zellen = static_cast<Kalender_Zelle*>(std::malloc(kBytes));
    const bool gelesen = zellen && fi_fread(zellen, 1, kBytes, f) == kBytes;
    fi_fclose(f);
    if (!gelesen) {
        std::free(zellen);
        return nullptr;
    }
    // A damaged file must not make the cells draw outside the picture.
    for (int32_t i = 0; i < Kalender_Zellen; ++i) {
        const Kalender_Zelle z = zellen[i];
        // Two negative values mark the unused records at the end; a single negative one rejects
        // the file.
        if (z.x < 0 && z.y < 0) continue;
        if (z.x < 0 || z.y < 0 || z.x > Kalender_Breite - 14 || z.y > Kalender_Hoehe - 14) {
            std::free(zellen);
            return nullptr;
        }
    }
    return zellen;
}

// Write errors are not reported. A file left too short makes Koord_Laden return null, and the next
// table then builds it again.
void Koord_Speichern(const Kalender_Zelle* cells) {
    if (!cells) return;
    File_Handle f = fi_fopen(tmp_pfad("koord.tmp"), "wb+");
    if (!f) return;
    fi_fwrite(cells, 1, kBytes, f);
    fi_fclose(f);
}

const Kalender_Zelle* Kalender_Zellentabelle() { return Z.zellen; }

// Composes in layers: bars and day colours, base picture, blend with the background, status text,
// then the base picture once more. Needs both work pictures, else it returns with nothing drawn.
void Get_Tabelle_Kalender(RastPort* screen, RastPort* background, const uint8_t* months, int32_t weekday,
                          const uint8_t* kinds, const char* status, int32_t offset) {
    Trace_Name("Get_Tabelle_Kalender");
    Tabelle_Areas_Clear();
    RastPort* tabelle = Open_Lock_RP(Kalender_Breite, Kalender_Hoehe, Screen_Depth);
    RastPort* hilfe = Open_Lock_RP(Kalender_Breite, Kalender_Hoehe, Screen_Depth);
    if (!tabelle || !hilfe) {
        if (tabelle) Free_RP(tabelle);
        if (hilfe) Free_RP(hilfe);
        return;
    }
    const int32_t tage = months && months[2] == 29 ? 366 : 365;
    // Two passes at most: load, and if a part is missing build both files and load again. Files
    // that load are used as they are, so other months or weekdays show only once the files are
    // rewritten.
    for (int versuch = 0; versuch < 2; ++versuch) {
        if (Z.grundbild) Z.grundbild = Free_RP(Z.grundbild);
        Z.grundbild = Load_All_Image(tmp_pfad("kalender.tmp"), nullptr, Screen_Depth);
        if (!Z.zellen) Z.zellen = Koord_Laden();
        // A missing picture, or a damaged cell table, builds both files again.
        if ((Z.grundbild && Z.zellen) || versuch == 1) break;
        std::free(Z.zellen);
        Z.zellen = nullptr;
        Kalender_Grundbild_Erstellen(months, weekday, offset);
    }
    Z.zellen_zahl = tage;
    const uint16_t art3 = Kalender_Farbe(3);
    for (int32_t c = 0; c < 4; ++c) Bar(tabelle, 111 * c, 0, 105, 16, art3);
    Bar(tabelle, 0, 346, 437, 14, art3);
    Tabelle_Area_Add(0, 0, 440, 16);
    for (int32_t m = 0; m < 12; ++m) {
        Bar(tabelle, 111 * (m % 4), 110 * (m / 4) + 18, 105, 16, kSchwarz);
        // Colours all 42 positions as kind 0, so those without a day keep that colour when the
        // days are painted over.
        for (int32_t j = 0; j < 42; ++j) {
            const Kalender_Zelle z = Kalender_Gitter(m, j);
            Bar(tabelle, z.x, z.y, 14, 14, Kalender_Farbe(0));
        }
    }
    if (Z.zellen && kinds)
        for (int32_t s = 0; s < tage - offset; ++s) {
            const int32_t c = s + offset;
            if (c < 0 || c >= Kalender_Zellen || Z.zellen[c].x < 0) continue;
            Bar(tabelle, Z.zellen[c].x, Z.zellen[c].y, 14, 14, Kalender_Farbe(kinds[s]));
        }
    Tabelle_Area_Add(0, 18, 440, 106);
    Tabelle_Area_Add(0, 128, 440, 106);
    Tabelle_Area_Add(0, 238, 440, 106);
    Tabelle_Area_Add(0, 346, 440, 14);
    if (Z.grundbild) Blit_Transp(Z.grundbild, 0, 0, Kalender_Breite, Kalender_Hoehe, tabelle, 0, 0, 0);
    if (background) {
        Blit(background, kX, kY, Kalender_Breite, Kalender_Hoehe, hilfe, 0, 0);
        Blende(hilfe, tabelle, tabelle, 0, 0, 2, 11);
    }
    if (!Z.streifen) Z.streifen = Open_Lock_RP(437, 14, Screen_Depth);
    if (Z.streifen) {
        // Saved before the status text is printed, so that Kalender_Statuszeile can start from an
        // empty strip.
        Blit(tabelle, 0, 346, 437, 14, Z.streifen, 0, 0);
        Z.streifen_gesichert = true;
    }
    if (Helv09 && status) {
        Set_Font(tabelle, Helv09, 1, 1);
        Print_Layout(tabelle, status, 0, 348, kSchwarz, nullptr);
    }
    // The blend also mixed the names and digits with the background; this second pass puts them
    // back in full colour.
    if (Z.grundbild) Blit_Transp(Z.grundbild, 0, 0, Kalender_Breite, Kalender_Hoehe, tabelle, 0, 0, 0);
    Show_Tabelle(tabelle, screen, 1, kX, kY);
    // The fresh table carries no highlight or arrow: the cell under the pointer gets it again.
    Z.markiert = -1, Z.pfeil_x = Z.pfeil_y = -1;
    Free_RP(tabelle);
    Free_RP(hilfe);
}

// Does nothing until a table has saved the strip. A null text clears the line. Row 406 is kY +
// 346, the strip's place in the table.
void Kalender_Statuszeile(const char* text) {
    if (!Z.streifen || !Z.streifen_gesichert || !ScreenRP) return;
    RastPort* zeile = Open_Lock_RP(437, 14, Screen_Depth);
    if (!zeile) return;
    Blit(Z.streifen, 0, 0, 437, 14, zeile, 0, 0);
    if (Helv09 && text) {
        Set_Font(zeile, Helv09, 1, 1);
        Print_Layout(zeile, text, 0, 2, kSchwarz, nullptr);
    }
    Blit(zeile, 0, 0, 437, 14, ScreenRP, kX, 406);
    Free_RP(zeile);
}

int32_t Kalender_Maus(RastPort* screen, int32_t mode, int32_t anchor, const uint8_t* months, int32_t weekday,
                      const uint8_t* kinds, int32_t* click) {
    if (click) *click = 0;
    if (!Z.zellen) return -1;
    Z.zellen_zahl = months && months[2] == 29 ? 366 : 365;
    // Must equal the offset given to Get_Tabelle_Kalender, or the days returned would not match
    // the colours shown.
    const int32_t offset = Kalender_Versatz(weekday);
    if (mode == 3) return maus_modus_3(screen, anchor, offset, kinds, click);
    return maus_modus_0_2(screen, mode, anchor, offset, kinds, click);
}

// Counts clockwise from 0 = up: 4 is right, 8 down, 12 left. The scaled arc tangent gives 0 to 4
// steps per quarter, and the tests turn it into the right one. Straight down meets two of them: 0
// + 4 = 4, then 12 - 4 = 8. Steep arrows up and to the left reach 16, which wraps to 0.
int32_t Pfeil_Richtung(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t dx = x0 - x1, dy = y0 - y1;
    int32_t h = dx == 0 ? 0 : std::abs(int32_t(std::trunc(M_PI * std::atan(double(dy) / double(dx)))));
    if (dy >= 0 && dx < 0) h = 4 - h;
    if (dy < 0 && dx <= 0) h = h + 4;
    if (dy < 0 && dx >= 0) h = 12 - h;
    if (dy >= 0 && dx > 0) h = h + 12;
    return h >= 16 ? 0 : h;
}

void Kalender_Bilder_Freigeben() {
    if (Z.grundbild) Free_RP(Z.grundbild);
    if (Z.streifen) Free_RP(Z.streifen);
    if (Z.pfeile) Free_RP(Z.pfeile);
    std::free(Z.zellen);
    // The reset clears the freed pointers, so a second call does no harm and the next table loads
    // everything again.
    Z = Zustand{};
}
