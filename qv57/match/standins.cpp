// Stand-ins for the match's Parts not built yet and for what the match day calls of the other
// subsystems; their owners replace them. The presentation board draws plain scoreboards.
#include <algorithm>
#include <cstdio>
#include <string>

#include "league/spieldaten.h"
#include "league/standins.h"
#include "league/welt.h"
#include "match/elfmeter.h"
#include "match/hooks.h"
#include "match/interviews.h"
#include "match/live.h"
#include "match/minuten.h"
#include "match/spieltag.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

void Wappen_Auffrischen() {}
void Praesentation_Hintergrund(int32_t) {}
std::vector<int32_t> TV_Ergebnisse_Protokoll;
void TV_Ergebnisse_Sprechen(int32_t record) { TV_Ergebnisse_Protokoll.push_back(record); }
void Vorstandswahl(int32_t) {}



void Bericht_Ereignis(int32_t, int32_t, int32_t, int32_t, uint16_t, uint16_t, int32_t, int32_t) {}
void Spielberichte_Schreiben() {}
void Aufstellung_Im_Spiel(int32_t) {}

// The interview screen: nothing drawn; the scripted answer, else the first box.
std::vector<int32_t> Interview_Antworten_Skript;
void Interview_Bild_Aufbauen() {}
void Interview_Bild_Freigeben() {}
void Interview_Frage_Zeigen(int32_t, const char*) {}
void Interview_Antworten_Zeigen(const char*, const char*, const char*) {}
int32_t Interview_Antwort_Waehlen() {
    if (Interview_Antworten_Skript.empty()) return 0;
    const int32_t a = Interview_Antworten_Skript.front();
    Interview_Antworten_Skript.erase(Interview_Antworten_Skript.begin());
    return a;
}
void Interview_Statuszeile(const char*) {}
int32_t Interview_Symbol_Zeigen() {
    return -1;
}
void Tacho_Zeichnen(int32_t, int32_t, int32_t) {}
void Skript_Abspielen(const char*) {}
void Auswechsel_Dialog(uint16_t, int32_t, int32_t) {}
void Liga_Tabelle_Zeigen(int32_t, uint16_t, int32_t) {}

// The presentation board: one plain scoreboard per entered board, the minute and the lines.
uint8_t Praesentation_Aktiv = 0;
uint8_t Praesentation_Pause = 0;
std::vector<std::string> Praesentation_Protokoll;

namespace {

struct Board {
    uint16_t home = 0, away = 0;
    int32_t goals[2] = {}, attendance = 0, weather = 0, temperature = 0, momentum = 100, used = 0;
    uint16_t chances[2] = {};
};
Board boards[Tafel_Max];
int32_t minute_shown = 0;
std::string lines[2];

void note(const std::string& s) {
    if (Praesentation_Protokoll.size() < 4000) Praesentation_Protokoll.push_back(s);
}

void print(const std::string& text, int32_t x, int32_t y, int32_t colour) {
    if (!Helv11) return;
    Set_Font(ScreenRP, Helv11, 16, 1);
    Print_Text(ScreenRP, text.c_str(), x, y, colour);
}

void draw() {
    if (!ScreenRP) return;
    Bar(ScreenRP, 0, 0, 640, 480, 0x0200);
    Bar(ScreenRP, 0, 0, 640, 36, 0x18C3);
    char text[64];
    std::snprintf(text, sizeof text, "%d.", minute_shown);
    print(text, 300, 10, 0xFFE0);
    for (int b = 0; b < Tafel_Max; ++b) {
        const Board& d = boards[b];
        if (!d.used) continue;
        const int32_t y = 50 + 68 * b;
        Bar(ScreenRP, 20, y, 600, 60, b == Aktuelle_Tafel ? 0x2945 : 0x18C3);
        print(Team_Name_Text(d.home), 30, y + 8, 0xFFFF);
        print(Team_Name_Text(d.away), 360, y + 8, 0xFFFF);
        std::snprintf(text, sizeof text, "%d : %d", d.goals[0], d.goals[1]);
        print(text, 290, y + 8, 0xFFE0);
        std::snprintf(text, sizeof text, "%d Zuschauer  %d Grad  Chancen %d:%d", d.attendance, std::min(d.temperature, 50),
                      d.chances[0], d.chances[1]);
        print(text, 30, y + 28, 0xC618);
        // The momentum bar: the middle is balanced, towards the home side to the left.
        Bar(ScreenRP, 420, y + 40, 180, 8, 0x4208);
        const int32_t w = std::clamp(d.momentum, 0, 200) * 180 / 200;
        Bar(ScreenRP, 420 + 180 - w, y + 40, w, 8, 0xF800);
    }
    for (int i = 0; i < 2; ++i) print(lines[i], 20, 460 - 16 * (1 - i), 0xFFFF);
    Wait_Vbl(1);
}

}  // namespace

void Praesentation_Zuruecksetzen() {
    for (Board& b : boards) b = Board{};
    minute_shown = 0;
    note("Praesentation_Zuruecksetzen");
}
int32_t Praesentation_Start(int32_t value) {
    Praesentation_Aktiv = 1;
    note("Praesentation_Start");
    draw();
    return value;
}
void Praesentation_Ende() { note("Praesentation_Ende"); }
void Praesentation_Schliessen() { Praesentation_Aktiv = 0; }
void Praesentation_Refresh() {
    if (Praesentation_Aktiv) draw();
}
void Praesentation_Minute(int32_t minute) {
    minute_shown = minute;
    if (Praesentation_Aktiv) draw();
}
int32_t Praesentation_Knoepfe(int32_t) { return 0; }
void Praesentation_Zeilen(const char* const* text, int32_t count, int32_t) {
    for (int i = 0; i < count && i < 2; ++i) {
        lines[i] = text[i] ? text[i] : "";
        note("Zeile " + lines[i]);
    }
}
void Paarung_Praesentieren(uint16_t home, uint16_t away, int32_t) {
    note("Paarung " + std::string(Team_Name_Text(home)) + " - " + Team_Name_Text(away));
}
void Tafel_Eintragen(uint16_t home, uint16_t away, int32_t hg, int32_t ag, const uint16_t* values, int32_t attendance,
                     int32_t, int32_t, int32_t board, int32_t weather, int32_t temperature) {
    if (board < 0 || board >= Tafel_Max) return;
    Board& b = boards[board];
    b.used = 1;
    b.home = home, b.away = away;
    b.goals[0] = hg, b.goals[1] = ag;
    b.attendance = attendance, b.weather = weather, b.temperature = temperature;
    if (values) b.chances[0] = values[0], b.chances[1] = values[1];
}
void Spannung_Melden(int32_t board, int32_t value) {
    if (board >= 0 && board < Tafel_Max) boards[board].momentum = value;
    char t[32];
    std::snprintf(t, sizeof t, "Spannung:%d", value);
    note(t);
}
void End_Scene() {}
// Without the 3-D scene a replay is noted and over at once.
void Szene_3D_Zeigen(uint16_t home, uint16_t away, int32_t, int32_t kind, int32_t) {
    note("Szene_3D " + std::string(Team_Name_Text(home)) + " - " + Team_Name_Text(away) + " " + std::to_string(kind));
}
void Ergebnistafel_Oeffnen(int32_t) {}
void Ergebnistafel_Schliessen() {}
int32_t Halbzeit_Ablauf() { return 0; }
int32_t Pause_Menue(const char*) { return 0; }
void Elf_Anzeigen(const uint16_t*) { note("Elf_Anzeigen"); }
void TV_Bericht_Anzeigen(const char* kind, int32_t, int32_t, int32_t, int32_t) {
    note(std::string("TV_Bericht ") + (kind ? kind : ""));
}
void TV_Zeile_Anzeigen(const char*, int32_t, uint16_t, uint16_t, int32_t) {}
