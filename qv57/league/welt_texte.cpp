// The text, number and drawing helpers the league and match screens share: club colours and
// strength summaries, averages, digit pictures, the pointer wait, allowed input characters, the
// busy display, short picture scripts and the presentation of draws, winners and moving clubs.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/kit/tables.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Prepares texts and pictures for the screens from the shared team, table and colour data, and
// shows some of them in short blocking displays. The text helpers write into the caller's buffer,
// which has to be large enough. The announcements share one pattern: save the screen below, build
// the panel in a picture of its own, copy it to the screen after each entry, and put the old
// screen back at the end. A key or button cuts these displays short, and without a screen they
// return at once.
uint16_t Markierter_Verein = 0xFFFF;

int32_t Verein_Farbe(uint16_t team, int32_t colour) {
    uint8_t m;
    // Ist_Manager_Verein has to come first, as it fills in m. A manager without a name does not
    // colour his club.
    if (Ist_Manager_Verein(team, &m) && m < 5 && Manager_Name(m)[0]) {
        const bool own = team == Manager_Verein(Aktueller_Manager < 5 ? Aktueller_Manager : 0);
        // Entry 16 is used only for the current manager's club while turns remain; every other
        // managed club gets entry 22. This goes before the marked club's colour.
        return int32_t(Colour_Table[own && Zug_Position < Zug_Anzahl ? 16 : 22] & 0xFFFF);
    }
    if (team == Markierter_Verein) return int32_t(Colour_Table[17] & 0xFFFF);
    return colour;
}

char* Schnitt_Text(char* text, int32_t row, int32_t mode) {
    text[0] = 0;
    if (row < 0 || row >= Tab_Zeilen) return text;
    // The low six bits of the rank word are the matches played.
    const int32_t matches = Tab_Rang[row] & 63;
    auto average = [&](int32_t goals, char* out, size_t size) {
        // Works in whole tenths and cuts the rest off: 25 goals in 9 matches give 27, shown as
        // 2.7. Without matches the average is 0.0.
        const int32_t tenths = matches ? goals * 10 / matches : 0;
        std::snprintf(out, size, "%d.%d", int(tenths / 10), int(tenths % 10));
    };
    char a[16], b[16];
    average(Tab_Tore[row], a, sizeof a);
    average(Tab_Gegentore[row], b, sizeof b);
    if (mode == 0) std::snprintf(text, 40, "%s", a);
    else if (mode == 3) std::snprintf(text, 40, "%s/%s", a, b);
    else std::snprintf(text, 40, "%s", b);
    return text;
}

int32_t Verein_Staerke_Text(char* text, uint16_t club, uint16_t mask, int32_t) {
    // The summary goes behind the text already there, so the buffer needs up to 64 more bytes.
    char* end = text + std::strlen(text);
    const size_t room = 64;
    uint16_t all;
    uint8_t count;
    // Measured first with the full mask, because this is the value returned on both paths.
    Mannschaftsstaerke(club, mask, &all, &count);
    if (club >= Anzahl_Vereine && club < Anzahl_Teams && !Ist_Manager_Verein(club)) {
        // The top three bits choose the class text and three lower bits the signs. The byte 0xAA
        // gives text 505 and the signs + - +.
        const uint8_t k = Fremdteam_Staerke[club - Anzahl_Vereine];
        // Bits 3, 2 and 1 mark the strong parts of a team known only by its class.
        std::snprintf(end, room, "%s %c%c%c", Text(500 + (k >> 5)), k & 8 ? '+' : '-', k & 4 ? '+' : '-',
                      k & 2 ? '+' : '-');
        return all;
    }
    // The keeper, then defence, midfield and attack, each over the mask's skills and markers.
    uint16_t part[4];
    // Bits 4 to 7 of the mask select the parts of the team. They are replaced by one bit at a
    // time, so mask 0xF3 is measured as 0x13, 0x23, 0x43 and 0x83.
    for (int p = 0; p < 4; ++p) Mannschaftsstaerke(club, uint16_t((mask & ~0xF0) | (0x10 << p)), &part[p], &count);
    std::snprintf(end, room, "K %d%s%d%s%d%s%d", part[0], Text(834), part[1], Text(835), part[2], Text(836),
                  part[3]);
    return all;
}

void Zahl_Zeichnen(RastPort* target, RastPort* digits, int32_t x, int32_t y, uint32_t number, int32_t base,
                   int32_t width, int32_t height, int32_t centre) {
    if (!target || !digits || base < 2 || width <= 0) return;
    // The digits are counted before drawing because the centred position depends on them; starting
    // at 1 makes the number 0 draw one digit.
    int32_t n = 1;
    for (uint32_t v = number / uint32_t(base); v; v /= uint32_t(base)) ++n;
    // x is the right end of the number, or its middle when centred.
    int32_t right = centre ? x + n * (width + 1) / 2 : x;
    uint32_t v = number;
    for (int32_t i = 0; i < n; ++i) {
        // With x = 200 and width 8, the number 407 puts its 7 at 191, the 0 at 182 and the 4 at
        // 173.
        right -= width + 1;
        Blit_Transp(digits, int32_t(v % uint32_t(base)) * width, 0, width, height, target, right, y, 0);
        v /= uint32_t(base);
    }
}

// Blocks while the pointer stays inside the rectangle. An empty rectangle or a missing screen
// counts as left at once.
bool Warte_Pointer_Verlassen(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!ScreenRP || w <= 0 || h <= 0) return true;
    RastPort* under = Open_Lock_RP(w, h, ScreenRP->bitmap->BitPlanes);
    // The piece has to be saved before the frame is drawn, since it is what removes the frame
    // afterwards.
    if (under) Blit(ScreenRP, x, y, w, h, under, 0, 0);
    Draw_Rect(ScreenRP, x, y, x + w - 1, y + h - 1, int32_t(Colour_Table[25] & 0xFFFF));
    Repaint_Screen(x, y, w, h);
    bool moved = true;
    while (Mouse_In_Rect(x, y, w, h)) {
        if (Poll_Input() || Get_Buttons()) {
            moved = false;
            break;
        }
    }
    if (under) {
        Blit(under, 0, 0, w, h, ScreenRP, x, y);
        Free_RP(under);
        Repaint_Screen(x, y, w, h);
    }
    return moved;
}

namespace {

// Beside letters and digits, what each input field takes: names, club names, comments and
// file-like names.
const char* const kErlaubt[] = {" -.'", " -.'&/", " -.,:;!?'()/&+%\"", "-_"};

bool letter(uint8_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // The code page's German letters and accented vowels.
    return (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5) || c == 0xE1;
}

}  // namespace

bool Zeichen_Erlaubt(uint8_t c, int32_t field) {
    if (letter(c)) return true;
    // A zero has to be refused here, because strchr would find the string's closing zero. An
    // unknown field takes letters and digits only.
    if (field < 0 || field >= int32_t(std::size(kErlaubt)) || !c) return false;
    return std::strchr(kErlaubt[field], c) != nullptr;
}

void Titel_Aufstellung() {
    // Tabelle_Titel_Verein counts managers from 1, hence the added 1.
    Tabelle_Titel_Verein("Aufstellung", intptr_t(Aktueller_Manager < 4 ? Aktueller_Manager : 0) + 1);
}

namespace {

// Kept between calls, so each call uncovers the next row.
int32_t fortschritt_schritt = 0;

}  // namespace

void Fortschritt_Zeigen(int32_t restart, int32_t explicit_request) {
    // Comes before the restart, so a hidden call does not reset the step either.
    if (Einstellungen[141] && !explicit_request) return;
    if (restart) fortschritt_schritt = 0;
    if (!ScreenRP) return;
    // The progress picture: a framed bar at the foot of the screen, uncovered row by row.
    constexpr int32_t kX = 220, kY = 440, kW = 200, kH = 31;
    const int32_t row = fortschritt_schritt % kH;
    // Step 31 is row 0 again: the bar is painted over and starts afresh.
    if (row == 0) Bar(ScreenRP, kX, kY, kW, kH, int32_t(Colour_Table[24] & 0xFFFF));
    const bool edge = row == 0 || row == kH - 1;
    Bar(ScreenRP, kX, kY + row, kW, 1, edge ? 0x0821 : int32_t(Colour_Table[26] & 0xFFFF));
    Bar(ScreenRP, kX, kY + row, 1, 1, 0x0821);
    Bar(ScreenRP, kX + kW - 1, kY + row, 1, 1, 0x0821);
    Repaint_Screen(kX, kY, kW, kH);
    ++fortschritt_schritt;
}

RastPort** Bildfolge_Bilder[2] = {nullptr, nullptr};
int32_t Bildfolge_Anzahl[2] = {0, 0};

// Reads the script byte by byte. The bytes 0, 44, 1, 100, 0, 20, 10, 3 set x = 300, y = 100, width
// 80 and height 40, then draw picture 3 of the first set there.
int32_t Bildfolge_Abspielen(const uint8_t* script, int32_t count, int32_t abort_delay) {
    if (!script || !ScreenRP) return 0;
    int32_t x = 0, y = 0, w = 0, h = 0, shown = 0;
    for (int32_t i = 0; i < count && script[i] != 255;) {
        const uint8_t op = script[i++];
        if (op == 0) {
            // A rectangle cut off by the end of the script stops the playback, so nothing is read
            // beyond count.
            if (i + 6 > count) break;
            x = script[i] | script[i + 1] << 8, y = script[i + 2] | script[i + 3] << 8;
            w = script[i + 4] * 4, h = script[i + 5] * 4;
            i += 6;
            continue;
        }
        const int set = op > 100 ? 1 : 0;
        // Code 100 is picture 100 of the first set, 101 picture 1 of the second.
        const int32_t n = op > 100 ? op - 100 : op;
        // A picture that is not loaded is passed over, and the script goes on with the next byte.
        if (!Bildfolge_Bilder[set] || n >= Bildfolge_Anzahl[set] || !Bildfolge_Bilder[set][n]) continue;
        RastPort* picture = Bildfolge_Bilder[set][n];
        // A width or height of 0 means the picture's own.
        const int32_t pw = w ? w : picture->bitmap->width, ph = h ? h : picture->bitmap->height;
        Blit_Transp(picture, 0, 0, pw, ph, ScreenRP, x, y, 0);
        Repaint_Screen(x, y, pw, ph);
        ++shown;
        if (abort_delay) {
            // The abort delay is the number of a settings row, not a time.
            Tempo_Delay(abort_delay);
            break;
        }
        if (NDelay(2)) break;
    }
    return shown;
}

namespace {

// The announcement's panel: a framed band across the screen with its title line. It is drawn
// off the screen (layout text is never printed onto the screen itself) and shown as it grows.
constexpr int32_t kPanel_X = 120, kPanel_Y = 120, kPanel_W = 400, kPanel_H = 240;

// Works in the panel's own coordinates, from 0, 0. The background has to come first, since it
// covers whatever the picture held.
void panel(RastPort* p, const char* title, const char* second) {
    Bar(p, 0, 0, kPanel_W, kPanel_H, int32_t(Colour_Table[24] & 0xFFFF));
    Draw_Rect(p, 0, 0, kPanel_W - 1, kPanel_H - 1, 0x0821);
    Bar(p, 1, 1, kPanel_W - 2, 36, int32_t(Colour_Table[27] & 0xFFFF));
    if (Helv13) Set_Font(p, Helv13, 17, 1);
    char line[120];
    std::snprintf(line, sizeof line, "@TZ0200%s", title);
    Print_Layout(p, line, 0, 4, 0x0821, nullptr);
    if (Helv09) Set_Font(p, Helv09, 17, 1);
    std::snprintf(line, sizeof line, "@TZ0200%s", second);
    Print_Layout(p, line, 0, 22, 0x0821, nullptr);
}

void panel_zeigen(RastPort* p) {
    Blit(p, 0, 0, kPanel_W, kPanel_H, ScreenRP, kPanel_X, kPanel_Y);
    Repaint_Screen(kPanel_X, kPanel_Y, kPanel_W, kPanel_H);
}

// The honours' names: league champion, national cup, the three European cups, world and
// European championship, the MASTERS and the league cup.
const char* category_name(int32_t category) {
    static constexpr int16_t kText[9] = {562, 579, 580, 581, 582, 583, 585, -1, 587};
    // Answered ahead of the table, whose entry 7 is -1 and no text number.
    if (category == 7) return "MASTERS";
    return category >= 0 && category < 9 ? Text(kText[category]) : "";
}

int32_t pressed() {
    const int32_t key = Read_Key();
    const int32_t buttons = Get_Buttons();
    // Both sources are read on each call; a key goes before a button.
    return key ? key : buttons;
}

}  // namespace

int32_t Auslosung_Zeigen(int32_t mode, int32_t kind, const uint16_t* clubs, int32_t count) {
    // The switch is settings byte 78 for mode 0 and 87 for mode 1.
    if (mode < 0 || mode > 1 || Einstellungen[78 + 9 * mode] || !ScreenRP || !clubs || count <= 0) return 0;
    RastPort* p = Open_Lock_RP(kPanel_W, kPanel_H, ScreenRP->bitmap->BitPlanes);
    if (!p) return 0;
    RastPort* under = Open_Lock_RP(kPanel_W, kPanel_H, ScreenRP->bitmap->BitPlanes);
    if (under) Blit(ScreenRP, kPanel_X, kPanel_Y, kPanel_W, kPanel_H, under, 0, 0);
    panel(p, mode == 0 ? "Der Sieger" : "Die Teilnehmer", category_name(kind));
    panel_zeigen(p);
    int32_t answer = 0;
    int32_t shown = 0;
    for (int32_t i = 0; i < count && !answer; ++i) {
        const uint16_t club = clubs[i];
        // The entrants' list shows the home clubs only; the winner is shown whoever he is.
        if (mode == 1 && club >= Anzahl_Topvereine) continue;
        if (club >= Anzahl_Teams) continue;
        // Nine clubs fill a column. Only clubs that were shown are counted, so skipped ones leave
        // no gap: number 12 stands in column 1, row 3, at x = 210, y = 107.
        const int32_t column = mode == 0 ? 0 : shown / 9, row = mode == 0 ? 3 : shown % 9;
        const int32_t x = column ? 210 : 20, y = 44 + 21 * row;
        char line[96];
        if (mode == 0) {
            Draw_Wappen(club, p, 168, 60);
            std::snprintf(line, sizeof line, "@TZ0200%s", Team_Name_Text(club));
            Print_Layout(p, line, 0, 200, 0x0821, nullptr);
        } else if (column < 2) {
            Draw_Wappen_Klein(club, p, x, y);
            std::snprintf(line, sizeof line, "@TL%04d%s", int(x + 24), Team_Name_Text(club));
            Print_Layout(p, line, 0, y + 3, int32_t(Verein_Farbe(club, 0x0821)), nullptr);
        }
        ++shown;
        panel_zeigen(p);
        if (mode == 1) answer = NDelay(1);
        if (!answer) answer = pressed();
    }
    // Without the saved piece the panel stays on the screen until something else paints over it.
    if (under) {
        Blit(under, 0, 0, kPanel_W, kPanel_H, ScreenRP, kPanel_X, kPanel_Y);
        Free_RP(under);
        Repaint_Screen(kPanel_X, kPanel_Y, kPanel_W, kPanel_H);
    }
    Free_RP(p);
    return answer;
}

// down and up are read in pairs, so both need an entry for every pair shown.
void Auf_Abstieg_Zeigen(RastPort*, int32_t level, const uint16_t* down, const uint16_t* up, int32_t count) {
    if (!ScreenRP || !down || !up || count <= 0) return;
    RastPort* p = Open_Lock_RP(kPanel_W, kPanel_H, ScreenRP->bitmap->BitPlanes);
    if (!p) return;
    RastPort* under = Open_Lock_RP(kPanel_W, kPanel_H, ScreenRP->bitmap->BitPlanes);
    if (under) Blit(ScreenRP, kPanel_X, kPanel_Y, kPanel_W, kPanel_H, under, 0, 0);
    char second[80];
    const int32_t upper = Gruppe_Erste_Liga[std::clamp(level, 0, 7)];
    // The clamp makes level 7 show the same league twice instead of reading past the table.
    const int32_t lower = Gruppe_Erste_Liga[std::clamp(level + 1, 0, 7)];
    std::snprintf(second, sizeof second, "%s / %s", Liga_Name[upper % Anzahl_Ligen], Liga_Name[lower % Anzahl_Ligen]);
    panel(p, "Auf- und Abstieg", second);
    panel_zeigen(p);
    int32_t answer = 0;
    // Nine rows are what the panel holds: the ninth starts at 212 of 240, a tenth would start at
    // 233 and run over the edge.
    for (int32_t i = 0; i < count && i < 9; ++i) {
        const int32_t y = 44 + 21 * i;
        char line[120];
        std::snprintf(line, sizeof line, "@TL0020%s@TZ0200<>@TL0220%s", Team_Name_Text(down[i]), Team_Name_Text(up[i]));
        Print_Layout(p, line, 0, y + 3, 0x0821, nullptr);
        panel_zeigen(p);
        // The wait after each pair is cut into 20 short sleeps so that a key or button is noticed
        // quickly; it then ends the whole display.
        for (int t = 0; t < 20 && !answer; ++t) {
            Sleep_Ms(1);
            answer = pressed();
        }
        if (answer) break;
    }
    HOST_LOG("league", Debug, "promotion and relegation of level %d shown (%d pairs)", int(level), int(count));
    if (under) {
        Blit(under, 0, 0, kPanel_W, kPanel_H, ScreenRP, kPanel_X, kPanel_Y);
        Free_RP(under);
        Repaint_Screen(kPanel_X, kPanel_Y, kPanel_W, kPanel_H);
    }
    Free_RP(p);
}
