// The team information window.
#include "management/team_info.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "management/aufstellung_seite.h"
#include "management/spielerkarte.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "management/vereinsinfo.h"
#include "match/anzeige.h"
#include "match/spieltag.h"
#include "match/torszenen.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/display/saved_screens.h"
#include "platform/kit/buttons.h"
#include "platform/kit/clock_symbols.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/kit/tmp_files.h"
#include "platform/game_calls.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Shows a club's squad as a table in two page layouts and runs the window's input loop until the
// player leaves. Kader_Tabelle_Zeilen gathers the rows into Team_Zeilen, seite_bauen paints them
// into an off-screen picture, and zeigen copies that picture to the screen at (100, 60). Hover,
// dragging and the player card then work from the same Team_Zeilen and F.oben, so the rows must be
// rebuilt before the picture whenever the squad order changes. Team_Info saves the screen,
// backgrounds, table titles and row ids of its caller and puts them back at the end.
std::vector<std::string> Fenster_Protokoll;
uint8_t Team_Info_Offen = 0;
// When set, Team_Info loads picture 958 into the background and the screen before building the
// table; the caller's pictures come back from the temporary files on leaving.
uint8_t Team_Info_Spielbild = 0;
// When set, holding a row of the manager's own club no longer starts a drag and counts as a plain
// click instead.
uint8_t Team_Info_Tausch_Gesperrt = 0;
// Squad rows come first, at indexes below kader, and loan rows follow up to anzahl. Code that
// turns a row into a squad slot relies on this order.
Kader_Tabelle Team_Zeilen;

namespace {

constexpr int32_t kBreite = 440, kHoehe = 370;
constexpr int32_t kSchrift = 0x0821;
constexpr const char* kKeineInfo = "F\x81r dieses Team sind keine Informationen verf\x81gbar.";
constexpr const char* kKopfA =
    "@TL0007Nr.@TL0035Name@TZ0110Art@TZ0132L,R@TZ0156D,O@TZ0196Ko,Te,Fo,(})@TZ0243TD@TZ0271Status@TZ0309Land"
    "@TZ0335Ers@TZ0353SP@TZ0371To@TZ0388Vo@TZ0408GK@TZ0426RK";
constexpr const char* kKopfB =
    "@TL0007Nr.@TL0035Name@TL0089Alter@TL0127E.@TL0145K.@TL0163Z.@TL0181P.@TL0199S.@TL0217S.@TL0235M.@TL0248L\x84.S."
    "@TL0276Li.S.@TL0304Re.S.";

// The window's buttons: the two pages, back, camera (its colour the state), goal scene, statistics.
Button knoepfe[6] = {{"Daten A", 178, 420, 1, 0, 0}, {"Daten B", 276, 420, 1, 0, 0},  {"Zur\x81" "ck", 374, 420, 1, 0, 0},
                     {"Kamera", 178, 440, 1, 0, 7},  {"Torszene", 276, 440, 1, 0, 0}, {"Statistik", 374, 440, 1, 0, 0}};
Button ende[1] = {{"Zur\x81" "ck", 576, 416, 1, 0, 0}};

// Team_Info_Anlegen resets this state by plain assignment, which drops the picture pointers
// without freeing them, so Team_Info_Freigeben has to run between two openings.
struct Fenster {
    RastPort* tabelle = nullptr;  // the page as built
    RastPort* grund = nullptr;    // the screen's area under the table
    RastPort* arbeit = nullptr;   // work copy for blending
    RastPort* zeile = nullptr;    // a dragged row
    void* zeilen_ids = nullptr;
    int32_t seite = 1;            // 1 "Daten A", 0 "Daten B"
    // Top of the header bar inside the table picture, set by seite_bauen. Screen positions add
    // another 60.
    int32_t oben = 0;
    // Squad row now highlighted under the pointer, -1 for none. It must go back to -1 whenever the
    // rows are repainted by other code, or the next hover change works from a highlight that is
    // gone.
    int32_t schwebe = -1;
} F;

char titel_links[80], titel_rechts[80];

// The low two bits of the status word pick the row colour; Kader_Zeile_Text uses the same two bits
// for the position word.
int32_t position_colour(uint16_t pl) {
    switch (Spieler_Status[pl] & 3) {
        case 0: return int32_t(Colour_Table[25]);
        case 1: return 0xA454;
        case 2: return int32_t(Colour_Table[27]);
        default: return int32_t(Colour_Table[20]);
    }
}

// The low 12 bits are the player index and the bits above carry flags, so an id such as 0x8123
// means player 0x123. Callers still compare the result with Anzahl_Spieler before using it as an
// index.
uint16_t row_player(const Kader_Zeile& z) { return z.id & 0x0FFF; }

// Rows start 18 below the table top, after a 16 high bar and a gap of 2, and repeat every 14
// pixels, of which 12 are coloured. With 24 rows and F.oben 0 the closing bar starts at 354 and
// ends at 370, exactly kHoehe.
int32_t row_y(int32_t r) { return F.oben + 18 + 14 * r; }

bool im_spiel() { return Spiel_Laeuft != 0; }

// Writes a fixed 614400 bytes, so the picture must be 640 by 480 with two bytes a pixel. A missing
// picture is skipped here and in load_picture alike.
void save_picture(const char* name, RastPort* rp) {
    if (rp && rp->bitmap && rp->bitmap->plane) Save_Tmp(name, rp->bitmap->plane, 640 * 480 * 2);
}
void load_picture(const char* name, RastPort* rp) {
    if (rp && rp->bitmap && rp->bitmap->plane) Load_Tmp(name, rp->bitmap->plane, 640 * 480 * 2);
}

void print_titel(RastPort* pic, int32_t y) {
    char line[200];
    std::snprintf(line, sizeof line, "@TL0008%s@TR0432%s", Tabelle_Titel_Links, Tabelle_Titel_Rechts);
    Print_Layout(pic, line, 0, y, kSchrift, nullptr);
}

// Shows the built table at (100, 60), faded in over nine steps unless the settings say plain.
void zeigen(RastPort* screen) {
    if (!screen || !F.tabelle) return;
    // Without both helper pictures there is nothing to blend with, and the table appears at once.
    if (Tabelle_Transition(1) == 1 && F.grund && F.arbeit) {
        for (int32_t level = 0; level <= 16; level += 2) {
            Blende(F.grund, F.tabelle, F.arbeit, 0, 0, 0, level);
            Blit(F.arbeit, 0, 0, kBreite, kHoehe, screen, 100, 60);
            // A left press cuts the fade short; the copy after the loop still puts up the finished
            // table.
            if (Get_Buttons() & 1) break;
            Wait_Vbl(1);
        }
    }
    Blit(F.tabelle, 0, 0, kBreite, kHoehe, screen, 100, 60);
}

// Rebuilds the rows, paints translucent bands first and solid text and icons on top, then shows
// the result. The text has to follow the blend, or it would be mixed with the background too.
void seite_bauen(RastPort* screen, RastPort* background, uint16_t club, int32_t layout) {
    Trace_Name(layout == 0 ? "Get_Tabelle_Daten_A" : "Get_Tabelle_Daten_B");
    Kader_Tabelle_Zeilen(club);
    const Kader_Tabelle& t = Team_Zeilen;
    if (!F.tabelle || !F.grund) return;
    RastPort* source = background ? background : screen;
    // The clean background is preferred as source; taking the screen would let the table already
    // shown there shine through the new one.
    if (source) Blit(source, 100, 60, kBreite, kHoehe, F.grund, 0, 0);
    // An empty squad still gets one band, which holds the message that no information is
    // available.
    const int32_t rows = std::max(t.anzahl, 1);
    F.oben = Team_Info_Oben(rows);
    RastPort* bands = F.arbeit ? F.arbeit : F.tabelle;
    Blit(F.grund, 0, 0, kBreite, kHoehe, bands, 0, 0);
    Bar(bands, 0, F.oben, kBreite, 16, int32_t(Colour_Table[27]));
    for (int32_t r = 0; r < rows; ++r)
        Bar(bands, 0, row_y(r), kBreite, 12, t.anzahl ? t.zeilen[r].grund : int32_t(Colour_Table[25]));
    Bar(bands, 0, row_y(rows), kBreite, 16, int32_t(Colour_Table[27]));
    // Mixes the bands with the untouched background copy. Where no band was drawn both sources are
    // equal.
    Blende(F.grund, bands, F.tabelle, 0, 0, 2, 12);
    Set_Font(F.tabelle, Helv09, 16, 1);
    Print_Layout(F.tabelle, layout == 0 ? kKopfA : kKopfB, 0, F.oben + 4, kSchrift, nullptr);
    print_titel(F.tabelle, F.oben + 22 + 14 * rows);
    if (!t.anzahl) {
        Print_Text(F.tabelle, kKeineInfo, 21, F.oben + 20, kSchrift);
    }
    Get_Frame_Pics();
    for (int32_t r = 0; r < t.anzahl; ++r) {
        const Kader_Zeile& z = t.zeilen[r];
        const uint16_t pl = row_player(z);
        // An index outside the player table leaves the coloured band without text, so that the
        // other rows keep their places.
        if (pl >= Anzahl_Spieler) continue;
        char text[400];
        Kader_Zeile_Text(text, sizeof text, r, layout);
        // The row text puts @C1 before the name, and the second entry supplies the name's own
        // colour.
        const int32_t colours[2] = {kSchrift, z.name};
        Set_Font(F.tabelle, Helv09, 16, 1);
        Print_Layout(F.tabelle, text, 0, F.oben + 20 + 14 * r, kSchrift, colours);
        const int32_t y = row_y(r);
        if (layout == 0) {
            Set_Font(F.tabelle, Helv08, 16, 1);
            // The entry is null for a club without a human manager, so this column stays blank
            // there.
            if (z.eintrag) {
                const int32_t er = z.eintrag[AEK::Er_Wert];
                std::snprintf(text, sizeof text, "%d", er);
                Print_Text(F.tabelle, text, 328, y + 2, Wert_Farbe(er, 0, 80, 0));
            }
            const int32_t s = Spieler_Staerke(Spieler_Skills[pl], 1);
            std::snprintf(text, sizeof text, "(%d)", s);
            // The colour is scaled between the weakest and strongest player of this table, so the
            // same strength can look different at another club.
            Print_Text(F.tabelle, text, 210, y + 2, Wert_Farbe(s, t.staerke_min, t.staerke_max, 1));
            Draw_Flagge_Klein(F.tabelle, Get_Spieler_Nation(pl), 299, y);
            Draw_Spieler_Icon1(F.tabelle, pl, 148, y);
            Draw_Spieler_Icon2(F.tabelle, pl, 128, y);
            Draw_Spieler_Icon3(F.tabelle, z.id, 259, y, z.verliehen);
            if (z.eintrag) Draw_Record_Icon(F.tabelle, z.eintrag, 240, y);
        } else {
            Draw_Training_Marks(F.tabelle, 124, y, pl, 18, 0, 7);
        }
    }
    Free_Frame_Pics();
    zeigen(screen);
}

void knoepfe_zeigen(RastPort* screen, uint16_t club) {
    knoepfe[0].selected = uint8_t(F.seite == 1);
    knoepfe[1].selected = uint8_t(F.seite == 0);
    // The colour doubles as the camera state: Team_Info hands it to Team_Info_Kamera as the
    // current step, so it is refreshed from the stored mode at each drawing.
    knoepfe[3].colour = uint8_t(Kamera_Knopf_Zustand(Kamera_Modus(club)));
    Draw_Pulldown(screen, knoepfe, 6);
    Draw_Pulldown(screen, ende, 1);
}

// Repaints the whole window from the background. ScreenRP must exist, which Team_Info checks
// before it starts.
void rahmen(uint16_t club) {
    Show_Busy_Pointer();
    if (BackgroundRP) Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
    knoepfe_zeigen(ScreenRP, club);
    if (Aktueller_Manager <= 4) {
        Set_Font(ScreenRP, Helv09, 16, 1);
        Print_Text(ScreenRP, Team_Name_Text(Manager_Verein(Aktueller_Manager)), 520, 3, 0xFFFF);
    }
    if (F.seite == 1) Get_Tabelle_Daten_A(ScreenRP, BackgroundRP, club);
    else Get_Tabelle_Daten_B(ScreenRP, BackgroundRP, club);
    // The table reaches down to y 430, over the top of the first button row.
    knoepfe_zeigen(ScreenRP, club);
    Set_Pointer(StdPointer);
}


// Takes the full pitch of 14, so there is no dead strip between rows. With F.oben 0, row 0 covers
// screen y 78 to 91. Loan rows are found too; callers filter them with kader.
int32_t row_under(int32_t x, int32_t y) {
    if (x < 100 || x >= 100 + kBreite) return -1;
    for (int32_t r = 0; r < Team_Zeilen.anzahl; ++r) {
        const int32_t top = 60 + row_y(r);
        if (y >= top && y < top + 14) return r;
    }
    return -1;
}

// Copies the row back from the finished table picture, which hover and dragging leave untouched,
// so it removes a highlight without redrawing text.
void row_restore(RastPort* screen, int32_t r) {
    if (r >= 0 && F.tabelle) Blit(F.tabelle, 0, row_y(r), kBreite, 14, screen, 100, 60 + row_y(r));
}
void row_highlight(RastPort* screen, int32_t r) {
    if (r >= 0 && F.tabelle)
        Fill_Mask_Colour(screen, F.tabelle, 100, 60 + row_y(r), kBreite, 12, Team_Zeilen.zeilen[r].grund);
}

// Carries squad row a under the pointer until the button is released; the row dropped on, -1.
int32_t ziehen(RastPort* screen, int32_t a) {
    if (!F.zeile || !F.tabelle) return -1;
    // Colour 0 is the one Blit_Transp leaves out below, so just the text and its dark outline
    // travel over the table.
    Bar(F.zeile, 0, 0, kBreite, 14, 0);
    char text[400];
    Kader_Zeile_Text(text, sizeof text, a, F.seite == 1 ? 0 : 1);
    const int32_t white[2] = {0xFFFF, 0xFFFF};
    Set_Font(F.zeile, Helv09, 16, 1);
    Print_Layout(F.zeile, text, 0, 2, 0xFFFF, white);
    Outline_Picture(F.zeile, kSchrift);
    RastPort* under = Open_Lock_RP(kBreite, 14, Screen_Depth);
    int32_t target = -1, shown_y = -1;
    while ((Get_Buttons() & 1) && Fast_Forward_Count == 0) {
        Poll_Input();
        // Centres the strip on the pointer and keeps it on the screen: at pointer y 475 the wanted
        // 468 becomes 466.
        const int32_t y = std::clamp(Get_Mouse_Y() - 7, 0, 480 - 14);
        if (y != shown_y) {
            // The order matters: the old strip is put back first, then the highlight moves, and
            // then the new place is saved. Saving earlier would store the dragged text or an old
            // highlight as background.
            if (shown_y >= 0 && under) Blit(under, 0, 0, kBreite, 14, screen, 100, shown_y);
            const int32_t r = row_under(Get_Mouse_X(), Get_Mouse_Y());
            if (r != target) {
                row_restore(screen, target);
                if (r >= 0 && r < Team_Zeilen.kader) row_highlight(screen, r);
                // Loan rows have no squad slot to swap with, so they count as no target.
                target = r < Team_Zeilen.kader ? r : -1;
            }
            if (under) Blit(screen, 100, y, kBreite, 14, under, 0, 0);
            Blit_Transp(F.zeile, 0, 0, kBreite, 14, screen, 100, y, 0);
            shown_y = y;
        }
        Sleep_Ms(1);
    }
    if (shown_y >= 0 && under) Blit(under, 0, 0, kBreite, 14, screen, 100, shown_y);
    if (under) Free_RP(under);
    row_restore(screen, target);
    // Dropping a row on itself means no swap.
    return target == a ? -1 : target;
}

}  // namespace

// Saves the row ids and titles before trying the pictures, so the caller must run
// Team_Info_Freigeben even when this returns false.
bool Team_Info_Anlegen() {
    F = Fenster{};
    F.zeilen_ids = Save_Table_Row_Ids();
    Tabellen_Titel_Sichern();
    F.tabelle = Open_Lock_RP(kBreite, kHoehe, Screen_Depth);
    F.grund = Open_Lock_RP(kBreite, kHoehe, Screen_Depth);
    F.arbeit = Open_Lock_RP(kBreite, kHoehe, Screen_Depth);
    F.zeile = Open_Lock_RP(kBreite, 14, Screen_Depth);
    return F.tabelle && F.grund && F.arbeit && F.zeile;
}

// Copes with a partly failed Team_Info_Anlegen by skipping null pictures. It restores the saved
// titles and row ids, so it needs that call before it.
void Team_Info_Freigeben() {
    for (RastPort** rp : {&F.tabelle, &F.grund, &F.arbeit, &F.zeile})
        if (*rp) *rp = Free_RP(*rp);
    Tabellen_Titel_Zurueck();
    Restore_Table_Row_Ids(F.zeilen_ids);
    F.zeilen_ids = nullptr;
}

// There is one buffer pair, so a second save before the restore replaces the first. A full 80
// bytes are copied from each title, whatever its length.
void Tabellen_Titel_Sichern() {
    std::memcpy(titel_links, Tabelle_Titel_Links, sizeof titel_links);
    std::memcpy(titel_rechts, Tabelle_Titel_Rechts, sizeof titel_rechts);
}

void Tabellen_Titel_Zurueck() { Tabelle_Titel_Setzen(titel_links, titel_rechts); }

// Refills Team_Zeilen from scratch: squad slots first, then the manager's loan players, then one
// pass over both for strengths and colours. An invalid club leaves the table empty, while
// Kein_Verein is let through.
void Kader_Tabelle_Zeilen(uint16_t club) {
    Kader_Tabelle& t = Team_Zeilen;
    t = Kader_Tabelle{};
    if (club >= Anzahl_Vereine && club != Kein_Verein) return;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &t.erster_slot, &count);
    // Takes the smallest of the squad count, the slot range and 24, the most rows the table
    // picture can hold.
    t.kader = std::min<int32_t>(Kader_Anzahl(club, 3), std::min<int32_t>(count, 24));
    uint8_t m = Kein_Manager;
    const bool human = Ist_Manager_Verein(club, &m) && m <= 4;
    for (int32_t r = 0; r < t.kader; ++r) {
        Kader_Zeile& z = t.zeilen[r];
        z.id = Kader_Slots[t.erster_slot + r];
        // Row r of the squad belongs to entry r of the manager's line-up. The row keeps a pointer
        // into that array, not a copy.
        if (human) z.eintrag = Aufstellung[m][r];
    }
    t.anzahl = t.kader;
    // Loan players fill what room is left: with 22 squad players and 3 loans, the first 2 loans
    // are shown and anzahl ends at 24.
    if (human && club != Kein_Verein)
        for (int32_t e = 0; e < Leihspieler_Anzahl && t.anzahl < 24; ++e) {
            if (Neuzugaenge[e] == Kein_Spieler || Neuzugaenge_Manager[e] != m) continue;
            Kader_Zeile& z = t.zeilen[t.anzahl++];
            z.id = Neuzugaenge[e];
            z.eintrag = Neuzugaenge_Aufstellung[e];
            z.verliehen = true;
            ++t.verliehene;
        }
    for (int32_t r = 0; r < t.anzahl; ++r) {
        Kader_Zeile& z = t.zeilen[r];
        const uint16_t pl = row_player(z);
        if (pl >= Anzahl_Spieler) continue;
        const int32_t s = Spieler_Staerke(Spieler_Skills[pl], 1);
        t.staerke_min = std::min(t.staerke_min, s);
        t.staerke_max = std::max(t.staerke_max, s);
        const bool listed = !z.verliehen && club != Kein_Verein && Transferliste_Finden(pl, nullptr, nullptr, nullptr) > 0;
        z.grund = z.verliehen ? 0x00FF : position_colour(pl);
        // A reserve without marks of its own is printed grey, so that the marked ones stand out.
        z.name = listed ? 0x0821 : z.verliehen ? 0x51CA : (z.id & 0x8000) ? 0x51CA : (z.id & 0x4000) ? 0x7B0F : 0x8410;
    }
}

// Centres the table on y 180 of the picture; 34 is the 18 above the rows plus the closing bar of
// 16. For 11 rows 188 / 2 gives a top of 86; for 24 rows the result would be -5 and becomes 0.
int32_t Team_Info_Oben(int32_t rows) { return std::max(0, 180 - (rows * 14 + 34) / 2); }

// Leaves an empty string for a row or player out of range, so size must be at least 1. The @ codes
// place the columns, and the values are bit fields cut from the packed player words.
void Kader_Zeile_Text(char* text, int32_t size, int32_t row, int32_t layout) {
    text[0] = 0;
    if (row < 0 || row >= Team_Zeilen.anzahl) return;
    const Kader_Zeile& z = Team_Zeilen.zeilen[row];
    const uint16_t pl = row_player(z);
    if (pl >= Anzahl_Spieler) return;
    char number[8] = "";
    // Squad players with neither of the two top bits set, and loan players, get no number. The low
    // five bits plus one give 1 to 32.
    if (!z.verliehen && (z.id & 0xC000)) std::snprintf(number, sizeof number, "%d", (Spieler_Nummer[pl] & 31) + 1);
    const char* name = Spieler_Name_Text(pl);
    const uint32_t status = Spieler_Status[pl], skills = Spieler_Skills[pl], data = Spieler_Daten[pl];
    if (layout == 0) {
        std::snprintf(text, size_t(size),
                      "@TR0014%s@TL0021@C1%s@TZ0110%s@TL0165%d@TL0180%d@TL0195%d@TR0358%d@TR0376%d@TR0394%d@TR0412%d@TR0430%d",
                      number, name, Text(629 + int32_t(status & 3)), int(skills >> 14 & 0x7F), int(skills >> 7 & 0x7F),
                      std::min(int(skills & 0x7F), 65), int(status >> 26 & 63), int(status >> 2 & 63), int(data >> 18 & 63),
                      int(data >> 14 & 15), int(data >> 24 & 7));
        return;
    }
    char counts[160] = "";
    // Without a line-up entry the columns behind the goals stay blank. The last three counts are
    // two bytes each, low byte first: bytes 44 and 1 give 44 + 256 = 300.
    if (const uint8_t* e = z.eintrag)
        std::snprintf(counts, sizeof counts, "%d@TR0322%d@TR0354%d@TR0394%d@TR0428%d", e[AEK::Liga_Spiele],
                      e[AEK::Europa_Spiele], int(uint16_t(e[78] | e[79] << 8)), int(uint16_t(e[80] | e[81] << 8)),
                      int(uint16_t(e[82] | e[83] << 8)));
    // The age is stored as years above 16 in five bits, so 16 to 47 can be shown.
    std::snprintf(text, size_t(size), "@TR0014%s@TL0021@C1%s@TR0113%d@TR0262%d@TR0290%s", number, name,
                  int(status >> 21 & 31) + 16, Spieler_Flags[pl] & 0x7F, counts);
}

// The layout number runs opposite to F.seite: "Daten A" is layout 0 but page 1. Neither wrapper
// changes F.seite, so the caller sets it to match.
void Get_Tabelle_Daten_A(RastPort* screen, RastPort* background, uint16_t club) { seite_bauen(screen, background, club, 0); }
void Get_Tabelle_Daten_B(RastPort* screen, RastPort* background, uint16_t club) { seite_bauen(screen, background, club, 1); }

// Swaps two squad rows of the current manager's own club. The indexes are checked against
// Team_Zeilen, which must have been built for this club; afterwards the caller rebuilds the page,
// since the table still holds the old order.
bool Team_Info_Tauschen(uint16_t club, int32_t a, int32_t b) {
    const int32_t m = Aktueller_Manager;
    if (m > 4 || club != Manager_Verein(m) || a == b || a < 0 || b < 0 || a >= Team_Zeilen.kader || b >= Team_Zeilen.kader)
        return false;
    Aufstellung_Laden();
    if (m < 4) Manager_Optionen[m][0] = 0;
    const bool swapped = Spieler_Tauschen(a, b, 0) != 0;
    // During a match, bit 12 of the status is set for those of the first eleven slots that carry
    // one of the two top bits. It is done after the swap so that the new order counts.
    if (im_spiel()) {
        uint16_t first = 0;
        uint8_t count = 0;
        Get_Kader_Bereich(club, &first, &count);
        for (int32_t p = 0; p < 11 && p < count; ++p) {
            const uint16_t w = Kader_Slots[first + p], pl = w & 0x0FFF;
            if (pl < Anzahl_Spieler && (w & 0xC000)) Spieler_Status[pl] |= 1u << 12;
        }
    }
    return swapped;
}

// One poll of the table: moves the highlight, then tells a click from a drag. A release within 300
// ms returns the row for the player card; holding longer drags it, and the result is then -1 even
// after a swap.
int32_t Team_Info_Zeilenwahl(RastPort* screen, uint16_t club) {
    const int32_t r = row_under(Get_Mouse_X(), Get_Mouse_Y());
    // Loan rows are treated like empty space, so they get neither highlight nor card.
    const int32_t hover = r < Team_Zeilen.kader ? r : -1;
    if (hover != F.schwebe) {
        row_restore(screen, F.schwebe);
        row_highlight(screen, hover);
        F.schwebe = hover;
    }
    if (hover < 0 || !(Get_Buttons() & 1)) return -1;
    const uint32_t start = Get_Time_Ms();
    while ((Get_Buttons() & 1) && Get_Time_Ms() - start < 300 && Fast_Forward_Count == 0) {
        Poll_Input();
        Sleep_Ms(1);
    }
    const bool own = Aktueller_Manager <= 4 && club == Manager_Verein(Aktueller_Manager);
    if (!(Get_Buttons() & 1) || !own || Team_Info_Tausch_Gesperrt) {
        // Waits for the release so that the next poll does not take the same press for a second
        // click.
        Wait_Release();
        return hover;
    }
    // Takes the highlight off before dragging, because ziehen keeps track of its own target row.
    row_restore(screen, hover);
    F.schwebe = -1;
    const int32_t target = ziehen(screen, hover);
    if (target >= 0 && Team_Info_Tauschen(club, hover, target)) {
        if (F.seite == 1) Get_Tabelle_Daten_A(screen, BackgroundRP, club);
        else Get_Tabelle_Daten_B(screen, BackgroundRP, club);
    }
    return -1;
}

// The mode sits in the top two bits of the byte: 0x85 gives 2. An unknown team reads as mode 0.
int32_t Kamera_Modus(uint16_t team) { return team < Anzahl_Teams ? Team_Bonus[team] >> 6 & 3 : 0; }

int32_t Kamera_Knopf_Zustand(int32_t mode) { return mode == 0 ? 8 : mode == 1 ? 9 : 7; }

// Steps the button 7, 8, 9 and round again, which are modes 2, 0 and 1, and stores the new mode.
// During a match, or for an unknown team, the state comes back unchanged.
int32_t Team_Info_Kamera(uint16_t team, int32_t state) {
    if (im_spiel()) {
        Meldung("Leider w\x84hrend des Spieles nicht m\x94glich");
        return state;
    }
    if (team >= Anzahl_Teams) return state;
    auto next = [](int32_t s) { return s == 7 ? 8 : s == 8 ? 9 : 7; };
    // Mode 1 is the one whose next step is mode 2, so the limit is tested here. Teams below
    // Kein_Verein and those from it upwards are counted apart, with four allowed in each group.
    if (Kamera_Modus(team) == 1) {
        const bool national = team >= Kein_Verein;
        const int32_t from = national ? Kein_Verein : 0, to = national ? Anzahl_Teams : Kein_Verein;
        int32_t shown = 0;
        for (int32_t t = from; t < to; ++t) shown += Kamera_Modus(uint16_t(t)) == 2;
        if (shown >= 4) {
            // The extra step jumps over mode 2: from state 9 it goes to 7 here and to 8 below, so
            // the camera ends in mode 0.
            state = next(state);
            Meldung("So viele Kameras sind nicht erlaubt!");
        }
    }
    state = next(state);
    const int32_t mode = state == 7 ? 2 : state == 8 ? 0 : 1;
    // Keeps the other six bits of the byte: 0x45 with mode 2 becomes 0x85.
    Team_Bonus[team] = uint8_t((Team_Bonus[team] & 0x3F) | mode << 6);
    return state;
}

// Passes *index as the number of scenes to skip. A hit needs both a non-zero result and skip at -1
// after the call; then *index becomes -1 too and the scene number is returned. Otherwise *index
// stays as it was.
int32_t Torszenen_Suchen(const char* folder, int32_t mode, uint16_t club, int32_t* index) {
    Torszenen_Anfrage r{};
    std::fill(std::begin(r.feld), std::end(r.feld), -1);
    r.feld[2] = club;
    r.skip = *index;
    if (!Torszenen_Liste(folder, mode, &r, 1) || r.skip != -1) return -1;
    *index = -1;
    return r.feld[8];
}

void Team_Info_Torszene(uint16_t club, int32_t* index) {
    if (im_spiel()) {
        Meldung("Diese Funktion ist leider w\x84hrend des Spiels nicht anw\x84hlbar");
        return;
    }
    // Plays the scenes in turn and wraps round. With two stored scenes the third click searches at
    // index 2, finds nothing, resets to 0 and plays the first again.
    for (int32_t attempt = 0; attempt < 2; ++attempt) {
        // A copy is passed because a successful search overwrites it with -1, while *index must go
        // on counting.
        int32_t wanted = *index;
        const int32_t scene = Torszenen_Suchen("torsch", 1, club, &wanted);
        if (scene >= 0) {
            Torszenen_Fenster = 1;
            Torszene_Abspielen(scene);
            Torszenen_Fenster = 0;
            ++*index;
            return;
        }
        // A miss at index 0 means there is no scene at all, so a second try would be pointless.
        if (*index == 0) break;
        *index = 0;
    }
    Meldung("F\x81r dieses Team ist leider keine Torszene gespeichert!");
}

// Saves the caller's pictures, runs the loop and restores them. The temporary files have fixed
// names, so one window inside another would overwrite the saved state.
void Team_Info(int32_t page, uint16_t club) {
    Fenster_Protokoll.push_back("Team_Info " + std::to_string(page) + " " + std::to_string(club));
    if (!ScreenRP) return;
    Save_Screen("daten.tmp");
    save_picture("dxxx2.tmp", BackgroundRP);
    save_picture("dxxx2a.tmp", Background2RP);
    Team_Info_Offen = 1;
    if (Team_Info_Spielbild) {
        if (BackgroundRP) Load_Gfx_Into(BackgroundRP, 958);
        Load_Gfx_Into(ScreenRP, 958);
    }
    // If a picture cannot be opened the loop is skipped, but the release and restore below still
    // run.
    if (Team_Info_Anlegen()) {
        char name[64] = "";
        Get_Verein_Kurzname(club, name);
        Tabelle_Titel_Setzen("Team-Information", name);
        F.seite = page ? 1 : 0;
        int32_t replay = 0;
        rahmen(club);
        Text_Button_Highlight = -1;
        while (Fast_Forward_Count == 0) {
            Poll_Input();
            if (Get_Buttons() & 2) break;
            if (Pulldown_Select(nullptr, ende, 1, 0, 0) == 0) break;
            // Rows are polled before the page buttons, and a clicked row ends this pass with
            // continue.
            const int32_t row = Team_Info_Zeilenwahl(ScreenRP, club);
            if (row >= 0) {
                Spielerkarte_Basis_Slot = Team_Zeilen.erster_slot;
                Spielerkarte_Verein = int16_t(club);
                // The row ids are pushed in table order, so the row number given to the card fits
                // this list.
                Clear_Table_Row_Ids();
                for (int32_t r = 0; r < Team_Zeilen.anzahl; ++r) Push_Table_Row_Id(Team_Zeilen.zeilen[r].id);
                // A non-zero result repaints the whole window with fresh rows; otherwise redrawing
                // the buttons is enough.
                if (Spielerkarte(1, row)) {
                    rahmen(club);
                } else {
                    knoepfe_zeigen(ScreenRP, club);
                }
                F.schwebe = -1;
                continue;
            }
            const int32_t b = Pulldown_Select(nullptr, knoepfe, 6, 0, 0);
            if (b == 2) break;
            // A click on the page already shown is ignored, which spares a rebuild and its fade.
            if ((b == 0 || b == 1) && F.seite != (b == 0 ? 1 : 0)) {
                F.seite = b == 0 ? 1 : 0;
                if (F.seite == 1) Get_Tabelle_Daten_A(ScreenRP, BackgroundRP, club);
                else Get_Tabelle_Daten_B(ScreenRP, BackgroundRP, club);
                // The table reaches over the first button row, so the buttons have to be drawn
                // again after it.
                knoepfe_zeigen(ScreenRP, club);
            }
            if (b == 3) {
                knoepfe[3].colour = uint8_t(Team_Info_Kamera(club, knoepfe[3].colour));
                knoepfe_zeigen(ScreenRP, club);
            }
            if (b == 4) Team_Info_Torszene(club, &replay);
            if (b == 5 && Team_Zeilen.anzahl) {
                Vereinsinfo(0, club);
                knoepfe_zeigen(ScreenRP, club);
            }
            Sleep_Ms(1);
        }
    }
    Team_Info_Freigeben();
    // Keeps the closing click from reaching the screen that is shown next.
    Wait_Release();
    Restore_Screen("daten.tmp");
    load_picture("dxxx2.tmp", BackgroundRP);
    load_picture("dxxx2a.tmp", Background2RP);
    Team_Info_Offen = 0;
}
