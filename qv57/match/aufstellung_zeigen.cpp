// The pre-match line-up screen and the presentation's surfaces.
#include "match/aufstellung_zeigen.h"

#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "match/match_dienste.h"
#include "match/mannschaftswerte.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "match/szenen_panel.h"
#include "platform/archives/portraits.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Builds the screen shown before a match from the two squads and looks after the presentation's
// drawing surfaces. Aufstellung_Zeigen composes everything on Background2RP and copies it to the
// screen in one step: each side's squad is spread over four rows, each row is sorted, and every
// portrait's place then depends on how many share its row. Hauptbild_Herstellen replaces both
// background surfaces, so no pointer to the old ones may be kept across a call.
// TV_Bericht_Freigeben resets the report's globals as it releases them, so a second call finds
// nothing left to do.
int32_t TV_Bericht_Animation = -1;
RastPort* TV_Bericht_Animiert = nullptr;
RastPort* TV_Bericht_Bilder[TV_Bericht_Bildzahl];
void* TV_Bericht_Listen[32];
int32_t TV_Bericht_Listen_Anzahl = 0;

namespace {

// Indexed by side, then row: the home rows run from the left edge towards the middle, the away
// rows from the right.
constexpr int32_t kReiheX[2][4] = {{94, 144, 204, 262}, {508, 452, 392, 342}};
// Indexed by the number of players in the row less one, then by player; the range test in
// Portrait_Position keeps the unfilled zeros from being used.
constexpr int32_t kPortraitY[4][4] = {{238}, {292, 231}, {314, 253, 193}, {354, 292, 231, 175}};
// Where a player goes when his row holds four already, by row.
constexpr int32_t kAusweich[4][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {2, 1, 3, 0}, {3, 2, 1, 0}};

void print(RastPort* rp, const char* text, int32_t row, int32_t colour) { Print_Layout(rp, text, 0, row, colour, nullptr); }

}  // namespace

// The lower a portrait stands, the further it moves out from the middle at x 320. Home row 94 with
// one player gives y 238 and x 94 + 20 - 113 * 238 / 320 = 30; away row 508 gives 508 + 69 - 10 =
// 567.
void Portrait_Position(int32_t row_x, int32_t n, int32_t i, bool away, int32_t* x, int32_t* y) {
    const int32_t py = n >= 1 && n <= 4 && i >= 0 && i < n ? kPortraitY[n - 1][i] : 238;
    *y = py;
    *x = away ? row_x + ((row_x - 320) / 2) * py / 320 - 10 : row_x + 20 - ((320 - row_x) / 2) * py / 320;
}

void Aufstellung_Reihen_Fuellen(uint16_t club, bool away, Aufstellung_Reihen* rows) {
    std::memset(rows, 0, sizeof *rows);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    uint8_t manager = Kein_Manager;
    // -1 stands for a club that no manager runs.
    const int32_t m = Ist_Manager_Verein(club, &manager) ? manager : -1;
    for (int32_t k = 0; k < count; ++k) {
        const uint16_t word = Kader_Slots[first + k];
        const uint16_t pl = word & 0x0FFF;
        // Only squad words with bit 15 set are taken; the low twelve bits are the player.
        if (!(word & 0x8000) || pl == Kein_Spieler) continue;
        int32_t x, y;
        Spieler_Position(m, club, k, &x, &y);
        // The depth is clamped to 0..350 before it indexes the table, and the mask keeps the
        // result a valid row.
        const int32_t row = Position_Nach_Tiefe[x < 0 ? 0 : x > 350 ? 350 : x] & 3;
        // The player's own row is tried first. A fifth man of row 2 goes to row 1, then 3, then 0;
        // with all sixteen places taken he is left out.
        for (int32_t r : kAusweich[row]) {
            if (rows->anzahl[r] >= 4) continue;
            rows->spieler[r][rows->anzahl[r]] = pl;
            // Away keys are mirrored, 60 becoming 140, and Aufstellung_Zeigen passes the opposite
            // sort flag for that side; the two belong together.
            rows->schluessel[r][rows->anzahl[r]] = uint32_t(away ? 200 - y : y);
            ++rows->anzahl[r];
            break;
        }
    }
}

void Wettbewerb_Titel(int32_t s, char* text, int32_t size) {
    // Emptied first, so each early return leaves a valid empty title.
    text[0] = 0;
    if (s < 0 || s >= Spiel_Status_Anzahl) return;
    const int32_t kind = Spiel_Status[s][SS::Art];
    if (kind) {
        std::snprintf(text, size_t(size), "%s", Text(kind == 12 ? 612 : 578 + kind));
        return;
    }
    const int32_t league = Spiel_Status_Liga(s);
    if (league < 0) return;
    // Regional leagues are named too on this screen.
    const uint8_t saved = Liga_Namen_Zeigen;
    // The switch is global and shared with other screens, so it is set just for this one call and
    // put back afterwards.
    Liga_Namen_Zeigen = 1;
    char name[256] = "";
    Get_Liga_Name(name, league);
    Liga_Namen_Zeigen = saved;
    std::snprintf(text, size_t(size), "%s", name);
}

void Aufstellung_Zeigen(uint16_t home, uint16_t away, int32_t state) {
    // Loaded only to learn whether the picture exists; it is released at once and never drawn.
    RastPort* probe = Load_Gfx(538);
    if (!probe) return;
    Free_RP(probe);
    const int32_t depth = Screen_Depth ? Screen_Depth : 16;
    // Remembers whether the surface was opened here, because only then may it be released at the
    // end.
    const bool own_back = !Background2RP;
    if (own_back) Background2RP = Open_Lock_RP(640, 480, depth);
    RastPort* back = Background2RP;
    if (!back) return;
    if (ScreenRP) Blit(ScreenRP, 0, 0, 640, 480, back, 0, 0);
    if (RastPort* overlay = Load_Gfx(927)) {
        Make_Transparent(overlay);
        Blit_Transp(overlay, 0, 0, 640, 480, back, 0, 0, 0);
        Free_RP(overlay);
    }
    const int32_t gold = int32_t(Colour_Table[27]);
    char text[256];
    Set_Font(back, Helv08, 16, 1);
    Draw_Wappen(home, back, 80, 40);
    std::snprintf(text, sizeof text, "@TL0080%s", Team_Name_Text(home));
    print(back, text, 28, gold);
    Draw_Wappen(away, back, 504, 40);
    std::snprintf(text, sizeof text, "@TR0560%s", Team_Name_Text(away));
    print(back, text, 28, gold);
    char title[200];
    Wettbewerb_Titel(state, title, sizeof title);
    char path[300];
    std::snprintf(path, sizeof path, "%s", Make_Path("ar20.fnt", 0));
    if (Font* big = Open_Font(path, 0, depth)) {
        Set_Font(back, big, 16, 2);
        std::snprintf(text, sizeof text, "@TZ0320%s", title);
        print(back, text, 24, 0xFD40);
        // The surface must let go of the font before it is freed, or it would keep a pointer to
        // released memory.
        back->font = nullptr;
        Free_Font(big);
    }
    char venue[128];
    Vereinsname_Text(home, venue, sizeof venue);
    Set_Font(back, Helv13, 16, 2);
    std::snprintf(text, sizeof text, "@TZ0320%s", venue);
    print(back, text, 64, 0xFD40);
    Set_Font(back, Helv08, 16, 1);
    for (int side = 0; side < 2; ++side) {
        Aufstellung_Reihen rows;
        Aufstellung_Reihen_Fuellen(side ? away : home, side == 1, &rows);
        for (int r = 0; r < 4; ++r) {
            const int32_t n = rows.anzahl[r];
            // Keys and players are sorted together, since the position below depends on the index
            // within the row.
            Sort_By_Value(rows.spieler[r], rows.schluessel[r], n, side == 0 ? 1 : 0);
            for (int32_t i = 0; i < n; ++i) {
                int32_t x, y;
                Portrait_Position(kReiheX[side][r], n, i, side == 1, &x, &y);
                const uint16_t pl = rows.spieler[r][i];
                Draw_SpieKo(pl, back, x, y, 40, 46);
                const char* name = Spieler_Name_Text(pl);
                const int32_t w = Helv08 ? int32_t(Text_Width(Helv08, name)) : 0;
                // Centres the name under the 40-pixel portrait: at x 30 a name 60 wide starts at
                // 30 + 20 - 30 = 20.
                std::snprintf(text, sizeof text, "@TL%04d%s", x + 20 - w / 2, name);
                print(back, text, y + 47, gold);
            }
        }
    }
    Set_Pointer(StdPointer);
    if (ScreenRP) Blit(back, 0, 0, 640, 480, ScreenRP, 0, 0);
    HOST_LOG("match", Debug, "line-ups of clubs %d and %d shown", int(home), int(away));
    // Waits for a button still held from the previous screen, which would otherwise end this one
    // immediately.
    Wait_Release();
    while (Fast_Forward_Count == 0 && Get_Buttons() == 0) {
    }
    Show_Busy_Pointer();
    if (own_back) Background2RP = Free_RP(Background2RP);
}

void Hauptbild_Herstellen() {
    // The old surfaces go before new ones are opened. If opening fails the global stays null, and
    // Aufstellung_Zeigen then opens a surface of its own.
    Szenen_Panel_Freigeben();
    if (BackgroundRP) BackgroundRP = Free_RP(BackgroundRP);
    if (Background2RP) Background2RP = Free_RP(Background2RP);
    const int32_t depth = Screen_Depth ? Screen_Depth : 16;
    BackgroundRP = Open_Lock_RP(640, 480, depth);
    Background2RP = Open_Lock_RP(640, 480, depth);
    if (BackgroundRP) Load_Gfx_Into(BackgroundRP, 887);
    if (BackgroundRP && Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
}

void TV_Bericht_Freigeben() {
    // The animation is stopped before the surface belonging to it is released.
    if (TV_Bericht_Animation >= 0) Anim_Stop(TV_Bericht_Animation);
    TV_Bericht_Animation = -1;
    if (TV_Bericht_Animiert) TV_Bericht_Animiert = Free_RP(TV_Bericht_Animiert);
    for (RastPort*& p : TV_Bericht_Bilder)
        if (p) p = Free_RP(p);
    // The count is checked against the array size as well, so a larger value cannot lead past the
    // 32 entries.
    for (int32_t i = 0; i < TV_Bericht_Listen_Anzahl && i < 32; ++i) {
        if (TV_Bericht_Listen[i]) M_Free(TV_Bericht_Listen[i]);
        TV_Bericht_Listen[i] = nullptr;
    }
    TV_Bericht_Listen_Anzahl = 0;
}
