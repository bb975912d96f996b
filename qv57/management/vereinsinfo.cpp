// The club information window and the strength scale of a squad.
#include "management/vereinsinfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "management/aufstellung_seite.h"
#include "management/suchprofil.h"
#include "menus/tabellenverlauf.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/shapes.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/display/saved_screens.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Shows a full-screen window about one club and colours strength values for other tables.
// Vereinsinfo saves the screen, opens its pictures and polls the buttons; each change of view goes
// through Vereinsinfo_Zeigen, which has Vereinsinfo_Text build the lines and then paints them. The
// text step recomputes the league table for the view, so the shared Tab_ arrays hold that view
// afterwards. The pictures bild and unter are shared by the window loop and the drawing, which
// opens temporary ones when they are missing. Kader_Staerke_Spanne has to set the scale before
// Spieler_Staerke_Zeigen colours by it.
int32_t Vereinsinfo_Ansicht = 1;

namespace {

// Texts of the window whose numbers the transfer decisions use for their own.
constexpr int kKeineDaten1 = 1326, kKeineDaten2 = 1327, kPlatz = 1328;

// The order is fixed by the window loop: indices 0-2 stand for views 1-3 and index 3 closes the
// window.
Button knoepfe[4] = {{"Heim", 178, 380, 1, 1, 0},
                     {"Ausw\x84rts", 276, 380, 1, 0, 0},
                     {"Gesamt", 374, 380, 1, 0, 0},
                     {"Zur\x81" "ck", 276, 425, 1, 0, 0}};

// The window's picture and what lay under it when it opened.
RastPort* bild = nullptr;
// Each redraw dims this untouched copy; dimming the live screen would include the window drawn
// before.
RastPort* unter = nullptr;

void print_centred(RastPort* rp, const char* text, int32_t x, int32_t y, int32_t colour) {
    if (!rp || !rp->font) return;
    Print_Text(rp, text, x - int32_t(Text_Width(rp->font, text)) / 2, y, colour);
}

// "a:b" of a head-to-head byte: the club's goals first.
void ergebnis(char* line, uint8_t b, bool first) {
    char part[16];
    std::snprintf(part, sizeof part, "%s%d:%d", first ? "" : ",", b >> 4, b & 15);
    std::strcat(line, part);
}

// The goal difference of a packed result, high four bits minus low four: 0x31 gives 2.
int32_t differenz(uint16_t club, int32_t kind) {
    const uint8_t b = Verein_Rekorde[club * Rekord_Groesse + 21 + kind];
    return (b >> 4) - (b & 15);
}

}  // namespace

// Tells whether the block could be had at this moment; nothing stays reserved, so ask right before
// the memory is needed.
bool Dunkel_Speicher_Frei() {
    void* probe = M_Alloc(Dunkel_Speicher);
    if (!probe) return false;
    M_Free(probe);
    return true;
}

// Views 1, 2 and 3 become 5, 6 and 7; other values are pulled to the nearest view first.
int32_t Vereinsinfo_Tabellenansicht(int32_t view) { return std::clamp(view, 1, 3) + 4; }
int32_t Vereinsinfo_Serienspalte(int32_t view) {
    static const int32_t columns[3] = {1, 2, 0};
    return columns[std::clamp(view, 1, 3) - 1];
}

// Maps the value to a step d of 0-61, then raises red and lowers green. With value 50 on a scale
// of 40-60, d is 30 and both colours reach their cap of 31; at the low end red is 4 and green 31,
// at the high end the reverse.
int32_t Wert_Farbe(int32_t value, int32_t low, int32_t high, int32_t reversed) {
    // Equal bounds would divide by zero. Lowering low by one puts a value equal to both at the top
    // step.
    if (low == high) --low;
    int32_t d = std::clamp((value - low) * 61 / (high - low), 0, 61);
    if (reversed) d = 61 - d;
    const int32_t red = std::min(d + 4, 31), green = std::min(65 - d, 31);
    if (Screen_Depth == 16) return red * 2048 + green * 64;
    if (Screen_Depth == 15) return red * 1024 + green * 64;
    return 0xFFFF;
}

// Writes the two shared scale values. Starting the minimum high and the maximum low lets the first
// player found set both.
void Kader_Staerke_Spanne(uint16_t club) {
    Staerke_Kleinste = 99;
    Staerke_Groesste = 0;
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    for (int32_t i = 0; i < count; ++i) {
        const uint16_t pl = Kader_Slots[first + i] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        const int32_t s = Spieler_Staerke(Spieler_Skills[pl], 1);
        Staerke_Kleinste = std::min(Staerke_Kleinste, s);
        Staerke_Groesste = std::max(Staerke_Groesste, s);
    }
}

// The low twelve bits of the slot word are the player; an empty slot fails the range test and
// prints nothing.
void Spieler_Staerke_Zeigen(RastPort* picture, int32_t x, int32_t y, uint16_t slot_word) {
    const uint16_t pl = slot_word & 0x0FFF;
    if (!picture || pl >= Anzahl_Spieler) return;
    const int32_t s = Spieler_Staerke(Spieler_Skills[pl], 1);
    char text[16];
    std::snprintf(text, sizeof text, "%d", s);
    Set_Font(picture, Helv08, 16, 1);
    Print_Text(picture, text, x - 1, y - 1, Wert_Farbe(s, Staerke_Kleinste, Staerke_Groesste, 0));
}

void Vereinsinfo_Text(uint16_t club, int32_t view, Vereinsinfo_Inhalt* out) {
    *out = Vereinsinfo_Inhalt{};
    view = std::clamp(view, 1, 3);
    auto& z = out->zeilen;
    if (club >= Anzahl_Vereine) {
        out->keine_daten = true;
        z = {Text(kKeineDaten1), Text(kKeineDaten2)};
        return;
    }
    char line[320];
    const int32_t league = Get_Liga(club);
    int32_t played = 0, wins = 0, losses = 0, place = 0, row = -1;
    if (league < Anzahl_Ligen) {
        // Must run before the Tab_ arrays are read, since they hold whichever league and view was
        // computed last.
        Tabelle_Berechnen(league, 0, Liga_Spieltag[league], Vereinsinfo_Tabellenansicht(view), 0);
        row = club - Liga_Erster_Verein[league];
        if (row >= 0 && row < Tab_Zeilen) {
            // The word packs the matches played in its low six bits and the zero-based place from
            // bit 11: 2 * 2048 + 17 means 17 matches and place 3.
            played = Tab_Rang[row] & 63;
            place = (Tab_Rang[row] >> 11) + 1;
            wins = Tab_Siege[row];
            losses = Tab_Niederlagen[row];
        } else {
            // A row outside the table is reset to -1 so that the averages below stay blank instead
            // of indexing past the arrays.
            row = -1;
        }
    }
    if (played) {
        std::snprintf(line, sizeof line, "%d%s", place, Text(kPlatz));
        Get_Liga_Name(line, league);
        z.push_back(line);
        z.emplace_back();
    }
    static const int headings[3] = {463, 468, 465};
    z.push_back(Text(headings[view - 1]));
    std::snprintf(line, sizeof line, "%d%s", wins, Text(464));
    z.push_back(line);
    // Draws are what remains: 17 matches with 9 wins and 5 losses leave 3.
    std::snprintf(line, sizeof line, "%d%s", played - wins - losses, Text(466));
    z.push_back(line);
    std::snprintf(line, sizeof line, "%d%s", losses, Text(467));
    z.push_back(line);
    z.emplace_back();
    std::snprintf(line, sizeof line, "%s%s", Text(470), Text(459 + view));
    z.push_back(line);
    line[0] = 0;
    if (row >= 0) Schnitt_Text(line, row, 3);
    z.push_back(line);
    z.emplace_back();

    const uint8_t* record = Verein_Rekorde ? Verein_Rekorde + club * Rekord_Groesse : nullptr;
    if (record) {
        std::snprintf(line, sizeof line, "%s%s", Text(471), Text(459 + view));
        z.push_back(line);
        const int32_t column = Vereinsinfo_Serienspalte(view);
        bool listed[7] = {};
        int32_t lines = 0;
        for (int32_t kind = 0; kind < 7 && lines < 3; ++kind) {
            const int32_t count = record[kind * 3 + column];
            // Series of one match or none are not worth a line. Kind 4 is dropped once kind 0 is
            // listed, and kind 3 once kind 1 is; this works because the lower kinds are visited
            // first. At most three lines appear.
            if (count <= 1 || (kind == 4 && listed[0]) || (kind == 3 && listed[1])) continue;
            std::snprintf(line, sizeof line, "%d%s%s%s", count, Text(472), Text(450 + column), Text(453 + kind));
            z.push_back(line);
            listed[kind] = true;
            ++lines;
        }
        if (!lines) z.push_back(Text(473));
        z.emplace_back();
    }

    const int32_t m = Aktueller_Manager;
    // The comparison needs a current manager in range whose club is a different one.
    if (m < Anzahl_Manager && m < 4 && club != Manager_Verein(m) && club != Kein_Verein) {
        out->gegenueber = true;
        std::snprintf(line, sizeof line, "%s%s", Text(476), Team_Name_Text(Manager_Verein(m)));
        z.push_back(line);
        const uint8_t* h = Manager_Verein_Info[m][club];
        std::snprintf(line, sizeof line, "%s", Text(477));
        // Bytes 5-9 are the matches at the club's ground, 0-4 those at the manager's.
        for (int32_t group = 0; group < 2; ++group) {
            const int32_t from = group == 0 ? 5 : 0;
            // Both groups are printed in each view, but the balance takes group 0 in view 1, group
            // 1 in view 2 and both in view 3.
            const bool counts = view == 3 || (view == 1) == (group == 0);
            bool any = false;
            for (int32_t i = from; i < from + 5; ++i) {
                // 255 marks an unused entry; a goalless draw is 0 and is kept.
                if (h[i] == 255) continue;
                ergebnis(line, h[i], !any);
                any = true;
                const int32_t a = h[i] >> 4, b = h[i] & 15;
                if (counts) out->bilanz += a > b ? 1 : a < b ? -1 : 0;
            }
            if (!any) std::strcat(line, Text(478));
            if (group == 0) std::strcat(line, Text(479));
        }
        z.push_back(line);
        z.emplace_back();
    }
    // Halving rounds towards zero, so a balance of 1 or -1 still gives the middle hand 2. A
    // balance of 3 gives 3, and -5 gives 0.
    out->hand = std::clamp(out->bilanz / 2, -2, 2) + 2;

    if (record) {
        for (int32_t i = 0; i < 4; ++i) {
            char result[160] = "";
            if (view == 1 || view == 2) {
                const int32_t kind = view == 1 ? i : i + 4;
                z.push_back(Text((view == 1 ? 426 : 430) + i));
                Ergebnis_Text(club, kind, result);
            } else {
                const int32_t k = i + 4;
                z.push_back(Text(446 + i));
                // With both bytes zero there is nothing to compare, so kind k is printed without
                // the suffix that names the side.
                if (!record[21 + k] && !record[21 + k - 4]) {
                    Ergebnis_Text(club, k, result);
                } else {
                    int32_t dk = differenz(club, k), dj = differenz(club, k - 4);
                    // One side of each pair is negated so that the larger number marks the more
                    // extreme result. For k = 4, bytes 0x50 at k - 4 and 0x04 at k give 5 and 4,
                    // so k - 4 is shown; a tie goes to k.
                    if (k == 4 || k == 6) dk = -dk;
                    if (k == 5 || k == 7) dj = -dj;
                    Ergebnis_Text(club, dj > dk ? k - 4 : k, result);
                    std::strcat(result, Text(dj > dk ? 474 : 475));
                }
            }
            z.push_back(result);
        }
    }
}

// Builds the whole page off screen and copies it over in one go. Called while no window is open,
// it works on temporary pictures and frees them itself.
void Vereinsinfo_Zeigen(uint16_t club, int32_t view) {
    if (!ScreenRP) return;
    const bool own = bild != nullptr;
    RastPort* pic = own ? bild : Open_Lock_RP(640, 480, Screen_Depth);
    if (!pic) return;
    Vereinsinfo_Inhalt inhalt;
    Vereinsinfo_Text(club, view, &inhalt);
    // The screen's own picture is read through a copy.
    RastPort* source = unter ? unter : Open_Lock_RP(640, 480, Screen_Depth);
    if (!source) {
        if (!own) Free_RP(pic);
        return;
    }
    if (source != unter) Blit(ScreenRP, 0, 0, 640, 480, source, 0, 0);
    bool drawn = false;
    // The dimmed background is tried if its memory can be had; otherwise picture 797 is laid over
    // the copy, and if that can't be loaded, picture 911 fills the page.
    if (Dunkel_Speicher_Frei()) drawn = Draw_Alpha(41, source, pic);
    if (!drawn) {
        if (RastPort* over = Load_Gfx(797)) {
            Blit(source, 0, 0, 640, 480, pic, 0, 0);
            if (Make_Transparent(over)) Blit_Transp(over, 0, 0, 640, 480, pic, 0, 0, 0);
            else Blit(over, 0, 0, 640, 480, pic, 0, 0);
            Free_RP(over);
        } else {
            Load_Gfx_Into(pic, 911);
        }
    }
    // The copy in unter belongs to the open window and is needed for the next redraw, so just a
    // temporary one is freed.
    if (source != unter) Free_RP(source);
    Set_Font(pic, Helv09, 16, 1);
    const int32_t colour = 0xFFFF;
    if (inhalt.keine_daten) {
        Print_Text(pic, inhalt.zeilen[0].c_str(), 332, 130, colour);
        Print_Text(pic, inhalt.zeilen[1].c_str(), 332, 150, colour);
    } else {
        Draw_Wappen_Klein(club, pic, 192, 30);
        Draw_Wappen_Klein(club, pic, 424, 30);
        Set_Font(pic, Helv13, 16, 1);
        print_centred(pic, Team_Name_Text(club), 320, 34, colour);
        Set_Font(pic, Helv09, 16, 1);
        Draw_Wappen(club, pic, 148, 80);
        char text[320] = "@TL0108K:", line[400];
        const int32_t strength = Verein_Staerke_Text(text, club, 511, 3);
        std::snprintf(line, sizeof line, "%s@TL0268}:%d", text, strength);
        Print_Layout(pic, line, 0, 228, colour, nullptr);
        Tabellenverlauf_Zeichnen(pic, 155, 338, club);
        Kader_Analyse(pic, 100, 200, club, 1, nullptr, 1, 66);
        int32_t y = 89;
        for (const std::string& z : inhalt.zeilen) {
            if (z.empty()) {
                y += 10;
                continue;
            }
            Print_Text(pic, z.c_str(), 332, y, colour);
            y += 10;
        }
        Draw_Hand(inhalt.hand, pic, 214, 80);
    }
    // The flags also steer the window loop, which ignores a click on the view already selected.
    for (int32_t b = 0; b < 3; ++b) knoepfe[b].selected = uint8_t(b + 1 == view);
    Draw_Pulldown(pic, knoepfe, 4);
    Blit(pic, 0, 0, 640, 480, ScreenRP, 0, 0);
    if (!own) Free_RP(pic);
}

void Vereinsinfo(int32_t, uint16_t club) {
    Fenster_Protokoll.push_back("Vereinsinfo " + std::to_string(club));
    if (!ScreenRP) return;
    Save_Screen("verein.tmp");
    bild = Open_Lock_RP(640, 480, Screen_Depth);
    unter = Open_Lock_RP(640, 480, Screen_Depth);
    // The copy has to be taken before the first draw, while the screen still shows what lies below
    // the window.
    if (unter) Blit(ScreenRP, 0, 0, 640, 480, unter, 0, 0);
    Vereinsinfo_Ansicht = std::clamp(Vereinsinfo_Ansicht, 1, 3);
    Vereinsinfo_Zeigen(club, Vereinsinfo_Ansicht);
    Text_Button_Highlight = -1;
    // Three things end the loop: a non-zero Fast_Forward_Count, button bit 2, or the last of the
    // four buttons.
    while (Fast_Forward_Count == 0) {
        Poll_Input();
        if (Get_Buttons() & 2) break;
        const int32_t b = Pulldown_Select(bild, knoepfe, 4, 0, 0);
        if (b == 3) break;
        if (b >= 0 && b < 3 && !knoepfe[b].selected) {
            Vereinsinfo_Ansicht = b + 1;
            Vereinsinfo_Zeigen(club, Vereinsinfo_Ansicht);
        }
        Sleep_Ms(1);
    }
    // Waiting for the release keeps the closing click from acting on the screen that returns.
    Wait_Release();
    // Vereinsinfo_Zeigen tests these pointers to decide which pictures to use, so they are updated
    // together with the release.
    if (bild) bild = Free_RP(bild);
    if (unter) unter = Free_RP(unter);
    Restore_Screen("verein.tmp");
}
