// The set-piece taker window: a human manager picks who takes his club's free kick, penalty
// or corner from the players on the pitch.
#include <algorithm>
#include <cstdio>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/vereinsinfo.h"
#include "match/live.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

constexpr int32_t kX = 179, kY = 114, kW = 282, kH = 252;
// Twelve rows of 14 pixels starting at 162 end at 330, just above the buttons at 340, so a larger
// row or page would run into them.
constexpr int32_t kListeX = 197, kListeR = 444, kListeY = 162, kZeile = 14;
constexpr int32_t kSeitenZeilen = 12;
// The row colours by position: keeper, defender, midfielder, forward.
constexpr int32_t kPositionFarbe[4] = {22, 25, 16, 17};
constexpr int32_t kSchrift = 0x0821;

// The order matters: Pulldown_Select's result is compared with these positions, 0 for the page
// back, 1 for the page forward and 2 for cancel.
Button knoepfe[3] = {
    {"<<", 197, 340, 1, 0, 0},
    {">>", 279, 340, 1, 0, 0},
    {"Abbruch", 372, 340, 1, 0, 0},
};

struct Liste {
    uint16_t spieler[24];
    uint8_t nummer[24];
    int32_t anzahl = 0;
};

// Each squad word holds the player's index in its low twelve bits and the mark for being on the
// pitch in bit 15. The first empty slot ends the search, while unmarked players are merely passed
// over.
void sammeln(uint16_t club, Liste& l) {
    l.anzahl = 0;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    for (int k = 0; k < count && l.anzahl < 24; ++k) {
        const uint16_t word = Kader_Slots[first + k];
        if ((word & 0x0FFF) == Kein_Spieler) break;
        if (!(word & 0x8000) || (word & 0x0FFF) >= Anzahl_Spieler) continue;
        Trace_Printf("SCH\x81:%d", k);
        l.spieler[l.anzahl] = word & 0x0FFF;
        // The low five bits hold the shirt number counted from zero, so a stored 9 is shown as 10.
        // Without the number table the list shows 0.
        l.nummer[l.anzahl] = uint8_t(Spieler_Nummer ? (Spieler_Nummer[word & 0x0FFF] & 0x1F) + 1 : 0);
        ++l.anzahl;
    }
}

int32_t farbe(int32_t n) { return int32_t(Colour_Table[n]); }

// The window onto the picture (a copy of the whole screen) for page `seite`.
void zeichnen(RastPort* picture, const char* title, uint16_t club, const Liste& l, int32_t seite) {
    Blit(ScreenRP, 0, 0, 640, 480, picture, 0, 0);
    Bar(picture, kX, kY, kW, kH, farbe(27));
    Bar(picture, kX + 2, kY + 2, kW - 4, kH - 4, farbe(24));
    uint16_t home = club, away = club;
    // If the current pairing cannot be found or does not include this club, both crests fall back
    // to the club's own.
    if (!Paarung_Von(Aktueller_Spielstatus, Aktuelle_Paarung, &home, &away) || (home != club && away != club))
        home = away = club;
    Draw_Wappen_Klein(home, picture, kX + 8, kY + 8);
    Draw_Wappen_Klein(away, picture, kX + kW - 32, kY + 8);
    if (Helv11) Set_Font(picture, Helv11, 16, 1);
    char line[160];
    std::snprintf(line, sizeof line, "@TZ%04d%s", kX + kW / 2, title ? title : "");
    Print_Layout(picture, line, 0, kY + 16, 0xFFFF, nullptr);
    if (Helv09) Set_Font(picture, Helv09, 16, 1);
    for (int32_t r = 0; r < kSeitenZeilen; ++r) {
        const int32_t i = seite * kSeitenZeilen + r;
        if (i >= l.anzahl) break;
        const uint16_t pl = l.spieler[i];
        const int32_t y = kListeY + r * kZeile;
        Bar(picture, kListeX, y, kListeR - kListeX, kZeile - 1, farbe(kPositionFarbe[Spieler_Status[pl] & 3]));
        std::snprintf(line, sizeof line, "@TR%04d%d@TL%04d%s", kListeX + 16, int(l.nummer[i]), kListeX + 20,
                      Spieler_Name_Text(pl));
        Print_Layout(picture, line, 0, y + 2, kSchrift, nullptr);
        const int32_t strength = Spieler_Staerke(Spieler_Skills[pl], 1);
        std::snprintf(line, sizeof line, "@TR%04d%d", kListeR - 4, strength);
        Print_Layout(picture, line, 0, y + 2, Wert_Farbe(strength, 0, 99, 1), nullptr);
    }
    // With 13 players, page 0 enables the forward button (12 < 13) and page 1 does not (24 < 13
    // fails).
    knoepfe[0].enabled = seite > 0;
    knoepfe[1].enabled = (seite + 1) * kSeitenZeilen < l.anzahl;
    Draw_Pulldown(picture, knoepfe, 3);
    // The window is composed off screen and shown in one copy. The picture stays without a row
    // frame, which lets Schuetzen_Zeile restore a row from it later.
    Blit(picture, 0, 0, 640, 480, ScreenRP, 0, 0);
}

// The row now framed on screen, or -1. It must go back to -1 whenever the window is redrawn,
// because the redraw wipes the frame.
int32_t zeile_hervor = -1;
int32_t zeilen_sichtbar = 0;

// The row under the pointer is framed in the window's border colour, which stands out on every
// position's row colour (white on a defender's white row would not show).
void rahmen(int32_t row) {
    const int32_t y = kListeY + row * kZeile, colour = farbe(27);
    Bar(ScreenRP, kListeX, y, kListeR - kListeX, 1, colour);
    Bar(ScreenRP, kListeX, y + kZeile - 2, kListeR - kListeX, 1, colour);
    Bar(ScreenRP, kListeX, y, 1, kZeile - 1, colour);
    Bar(ScreenRP, kListeR - 1, y, 1, kZeile - 1, colour);
}

}  // namespace

// Moves the frame to the row under the pointer and returns that row once it is clicked, otherwise
// -1. The row counts within the page, so the caller adds the page's offset.
int32_t Schuetzen_Zeile(RastPort* window) {
    int16_t x, y;
    Get_Mouse_Pos(&x, &y);
    int32_t row = -1;
    if (x >= kListeX && x <= kListeR && y >= kListeY) {
        row = (y - kListeY) / kZeile;
        // Rows below the last player shown count as no row, which keeps the caller's index inside
        // the filled part of the list.
        if (row >= zeilen_sichtbar) row = -1;
    }
    if (row != zeile_hervor) {
        if (zeile_hervor >= 0 && window)
            Blit(window, kListeX, kListeY + zeile_hervor * kZeile, kListeR - kListeX, kZeile, ScreenRP, kListeX,
                 kListeY + zeile_hervor * kZeile);
        if (row >= 0) rahmen(row);
        zeile_hervor = row;
    }
    if (row < 0 || !(Get_Buttons() & 1)) return -1;
    // Waiting for the release keeps one press from also being taken as a click by whatever polls
    // the mouse next.
    Wait_Release();
    return row;
}

// Runs its own input loop until a player is clicked and returns his index. It returns -1 if the
// manager is not asked, cancels, or a fast forward begins.
int32_t Schuetzen_Waehlen(const char* title, uint16_t club) {
    if (Nationalteam_Phase && club != Kein_Verein) return -1;
    // With the scene view off the manager is not asked: the match draws its own taker.
    if (Einstellungen[40] != 0) return -1;
    if (!ScreenRP || club >= Anzahl_Teams) return -1;
    Liste l;
    sammeln(club, l);
    // A club with nobody marked as on the pitch gets an automatic line-up first, and the list is
    // then collected again.
    if (!l.anzahl) {
        Auto_Aufstellung(club, 101);
        sammeln(club, l);
    }
    // Two full-screen copies are needed: vorher keeps the screen as it was for the way out, grund
    // holds the window picture.
    RastPort* vorher = Open_Lock_RP(640, 480, Screen_Depth ? Screen_Depth : 16);
    RastPort* grund = Open_Lock_RP(640, 480, Screen_Depth ? Screen_Depth : 16);
    if (!vorher || !grund) {
        if (vorher) Free_RP(vorher);
        if (grund) Free_RP(grund);
        return -1;
    }
    Blit(ScreenRP, 0, 0, 640, 480, vorher, 0, 0);
    // The match runs under the busy pointer, whose hot spot is its centre: the rows are picked
    // with the arrow, as in every window that waits for the manager.
    Pointer_Shape* zeiger = Current_Pointer;
    Set_Pointer(StdPointer);
    int32_t seite = 0, result = -1;
    const auto neu = [&] {
        // The old screen goes back first because zeichnen takes its background from ScreenRP.
        Blit(vorher, 0, 0, 640, 480, ScreenRP, 0, 0);
        zeichnen(grund, title, club, l, seite);
        // With 17 players, page 1 has 17 - 12 = 5 rows that can be picked.
        zeilen_sichtbar = std::clamp(l.anzahl - seite * kSeitenZeilen, 0, kSeitenZeilen);
        zeile_hervor = -1;
    };
    neu();
    // A button still held from before the window opened must not pick a row at once.
    Wait_Release();
    HOST_LOG("match", Debug, "taker window of club %d opened", int(club));
    while (Fast_Forward_Count == 0) {
        Poll_Input();
        if (Get_Buttons() == 2) {
            Wait_Release();
            break;
        }
        const int32_t row = Schuetzen_Zeile(grund);
        if (row >= 0) {
            result = l.spieler[seite * kSeitenZeilen + row];
            break;
        }
        const int32_t b = Pulldown_Select(grund, knoepfe, 3, 0, 0);
        if (b < 0) continue;
        Wait_Release();
        if (b == 2) break;
        // The limits are checked again here, so the page stays in range whatever the button's
        // enabled state.
        if (b == 0 && seite > 0) --seite;
        if (b == 1 && (seite + 1) * kSeitenZeilen < l.anzahl) ++seite;
        neu();
    }
    Blit(vorher, 0, 0, 640, 480, ScreenRP, 0, 0);
    Set_Pointer(zeiger);
    Free_RP(grund);
    Free_RP(vorher);
    HOST_LOG("match", Debug, "taker window closed (%d%s%s)", int(result), result >= 0 ? ": " : "",
             result >= 0 ? Spieler_Name_Text(result) : "");
    return result;
}
