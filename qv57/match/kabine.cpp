// The half-time break and the team talk in the dressing room: the start value of the
// motivation from the score, the drift that carries it over 199 steps, the threats and
// promises that push the drift, the curve and the options panel, and the match-day menu that
// follows each talk.
#include "match/kabine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/spieldaten.h"
#include "league/training.h"
#include "match/anzeige.h"
#include "match/hooks.h"
#include "match/minuten.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "match/spieltag_menue.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/game_calls.h"
#include "platform/media/cd_audio.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Each manager's talk passes through one shared record, Kabine, in a fixed order. Halbzeit_Pause
// sets neutral values, gespraech decides whether there is a talk, Kabine_Vorbereiten seeds the
// start value and option states, and gespraech_fuehren runs the steps. In each step Kabine_Drift
// moves the motivation and stores a curve point; while the display is on, Motivation_Kurve draws
// it, and an option picked through Kabine_Wahl changes the drift in Kabine_Option. The final value
// goes into the manager's record. The three kept pictures are built by Kabine_Zeigen and must live
// until the last curve drawing.
Kabine_Daten Kabine;
// Indexed by an option's state and added to the drift, not to the motivation itself. A choice at
// state 3 adds 4 to d, so every following step gains 4 more until the drift is rolled anew. State
// 4 pays best, 7 does nothing and 8 to 10 do harm.
const int8_t Kabine_Wirkung[11] = {1, 2, 3, 4, 5, 3, 2, 0, -3, -8, -10};
int32_t Kabine_Schritt = -1;

namespace {

constexpr uint16_t kNationalteam = 357;
constexpr int kTeamkabine = 11;  // the function switch (0 = active)
constexpr int32_t kSchwarz = 0x0821;
// The initial-state range of a threat by the training level of its area.
constexpr int8_t kDrohung_Start[4][2] = {{1, 3}, {1, 3}, {3, 5}, {4, 7}};

// The options' click rectangles: nine 24 x 16 icons, then the four button pictures.
struct Feld {
    int32_t x, y, w, h;
};
// Icons stand five to a row, and the second row of four starts one column further right. Option 6
// has column 1 and row 1, so x = 176 + 28 + 28 = 232 and y = 377 + 50 = 427.
Feld feld(int32_t o) {
    if (o < 9) return {176 + 28 * (o % 5) + 28 * (o / 5), 377 + 50 * (o / 5), 24, 16};
    static const Feld kKnoepfe[4] = {{329, 377, 82, 40}, {426, 377, 92, 40}, {329, 424, 82, 20}, {426, 424, 92, 20}};
    return kKnoepfe[o - 9];
}

RastPort* kurve_bild = nullptr;  // 440 x 280, kept between the steps
RastPort* tabelle_grund = nullptr;  // the table area of the background, 440 x 280
RastPort* panel_grund = nullptr;    // the options panel's rows with the menu's buttons, 440 x 130
// The option whose bevel is on the screen, -1 for none. Kabine_Wahl compares against it to redraw
// only on a change, and Kabine_Optionen_Zeichnen uses it to put the bevel back.
int32_t hervorgehoben = -1;

int32_t farbe(int n) { return int32_t(Colour_Table[n]); }

void layout(RastPort* rp, int32_t row, int32_t colour, const char* text) { Print_Layout(rp, text, 0, row, colour, nullptr); }

// The picture starts in colour 0, which the transparent blits here treat as see-through. It can
// return null, and the caller has to free what it gets.
RastPort* neues_bild(int32_t w, int32_t h) {
    RastPort* rp = Open_Lock_RP(w, h, Screen_Depth);
    if (rp) Bar(rp, 0, 0, w, h, 0);
    return rp;
}

// The pairing of the manager's club among the day's matches: state, match and side.
bool paarung_finden(int32_t manager, int32_t* state, int32_t* p, bool* away, uint16_t* home, uint16_t* guest) {
    const int32_t s = manager < 4 ? Manager_Spielstatus[manager] : -1;
    if (s < 0 || s >= Spiel_Status_Anzahl) return false;
    const uint16_t club = Manager_Verein(manager);
    for (int32_t k = 0; k < Spiel_Status[s][SS::Anzahl]; ++k) {
        if (!Paarung_Von(s, k, home, guest)) continue;
        if (*home != club && *guest != club) continue;
        *state = s, *p = k, *away = *guest == club;
        return true;
    }
    return false;
}

// Whether the manager gets a talk; on a talk the half-time line and the score from his side.
bool gespraech(int32_t manager, char* text, size_t size, int32_t* own, int32_t* other) {
    if (Manager_Verein(manager) == kNationalteam || Spielfunktionen[kTeamkabine] != 0) return false;
    if (manager >= 4 || Manager_Ohne_Spiel[manager] || !Manager_Spielt_Heute[manager]) return false;
    int32_t s, p;
    bool away;
    uint16_t home, guest;
    if (!paarung_finden(manager, &s, &p, &away, &home, &guest)) return false;
    int32_t hg = 0, ag = 0;
    Spiel_Ergebnis(s, 0, p, &hg, &ag, 0, 255, 0);
    // Only a score with both sides at 12 or more refuses the talk; 12:3 still gets one.
    if (hg >= 12 && ag >= 12) return false;
    std::snprintf(text, size, "@TL0004%s gegen %s@TR0435Halbzeitstand %d:%d", Team_Name_Text(home),
                  Team_Name_Text(guest), hg, ag);
    *own = away ? ag : hg;
    *other = away ? hg : ag;
    return true;
}

// Keeps a state inside the table of 11 effects. The bonus and day-off options raise their state by
// one per choice without a limit of their own, so this cap is what stops them at 10.
void zustand_begrenzen(int32_t o) { Kabine.zustand[o] = std::min(Kabine.zustand[o], 10); }

// Shows one talk, runs all its steps, stores the result and then opens the match-day menu.
// Kabine_Vorbereiten must have run before, since the steps start from its m and option states.
void gespraech_fuehren(int32_t manager, const char* text) {
    Spielfeld_Neu = 1;
    Kabine_Zeigen(text);
    Manager_Wappen_Zeichnen();
    Manager_Wappen_Animieren(-1, manager);
    Kabine_Optionen_Zeichnen();
    // Curve drawing resumes from this step. Without the reset the previous manager's progress
    // would leave the new, empty curve picture undrawn at the start.
    Kabine.gezeichnet = 1;
    uint8_t* r = Manager_Daten[manager];
    // Old threats are forgotten by three per talk, stopping at 0, and appeals by one.
    // Kabine_Vorbereiten has already read the appeals, so its choice of start state still uses the
    // count before this reduction.
    r[MH::Drohungen] = uint8_t(std::max(r[MH::Drohungen] - 3, 0));
    if (r[MH::Appelle] > 0) --r[MH::Appelle];
    Kabine.anzeige = true;
    for (int32_t k = 0; k < Kabine_Schritte; ++k) {
        Kabine_Schritt = k;
        Kabine_Drift(k);
        // Ending the display does not end the talk. The remaining steps still drift, only without
        // drawing, input or waiting, so the motivation always goes through the full 199 steps.
        if (!Kabine.anzeige) continue;
        // Motivation_Kurve needs at least two steps. The drift has to come first, because the
        // newest segment ends at the curve value just stored for step k.
        if (k > 1) Motivation_Kurve(k, 0);
        const int32_t o = Kabine_Wahl();
        const int32_t buttons = Get_Buttons();
        if (o >= 0) {
            Kabine_Option(manager, o);
            Kabine_Optionen_Zeichnen();
        }
        if (buttons & 2) Kabine.anzeige = false;
        // Waits until the button is up; otherwise one held click would apply the same option again
        // in each following step.
        if (o >= 0 || buttons) Wait_Release();
        // One step a frame: the curve runs across the break as the player watches.
        if (Kabine.anzeige && ScreenRP) Wait_Vbl(1);
    }
    Kabine_Schritt = -1;
    // m is kept within 1 to 399 by Kabine_Drift, so the 16-bit field holds it without loss.
    Manager_U16_Setzen(manager, MH::Motivation, uint16_t(Kabine.m));
    // Redraws from an emptied picture, which also brings in the steps that ran after the display
    // was ended.
    Motivation_Kurve(Kabine_Schritte, 1);
    Manager_Wappen_Stoppen();
    // The finished screen becomes the content of both background pictures, so that what restores
    // from them during the menu brings back the talk's last view.
    if (ScreenRP && BackgroundRP) Blit(ScreenRP, 0, 0, 640, 480, BackgroundRP, 0, 0);
    if (BackgroundRP && Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    Kabine_Bilder_Freigeben();
    Manager_Wappen_Markieren(manager);
    Spieltag_Menue(manager == Anzahl_Manager - 1 ? 1 : 0, text);
    Spielfeld_Neu = 1;
}

}  // namespace

// Turns the score into a start value between 30 and 170 and rolls the options' first states. It
// adds to the m left by the previous talk instead of replacing it.
void Kabine_Vorbereiten(int32_t manager, int32_t own, int32_t other) {
    Kabine_Daten& k = Kabine;
    // The roll gives -15 to +15 and each goal of difference 20. From 200, a 0:2 with a roll of 10
    // gives 200 - 5 - 40 = 155, which stands. A 3:0 with a roll of 20 gives 265, which is then
    // lowered in steps of 3 to 6 until it is at most 170.
    k.m += Random_Lcg(0, 30) - 15 + (own - other) * 20;
    while (k.m < 30) k.m += Random_Range(3, 6);
    while (k.m > 170) k.m -= Random_Range(3, 6);
    const uint8_t* r = Manager_Daten[manager];
    for (int i = 0; i < 9; ++i) {
        // The areas are read backwards: threat 0 uses the level of area 8, threat 8 that of area
        // 0. The mask keeps the level a valid row of the start table.
        const int level = r[MH::Trainingsstufen + 8 - i] & 3;
        // A higher training level starts the threat later in the effect table. Level 0 begins at
        // states 1-3 with effects 2 to 4, level 3 at 4-7 with effects 5 down to 0.
        k.zustand[i] = Random_Lcg(kDrohung_Start[level][0], kDrohung_Start[level][1]);
    }
    k.zustand[9] = Random_Range(5, 7);
    // More than four remembered appeals start this option at 7 or 8, where the first use brings 0
    // or -3 instead of 3, 2 or 0.
    k.zustand[10] = r[MH::Appelle] > 4 ? Random_Range(7, 8) : Random_Range(5, 7);
    k.zustand[11] = 0;
    k.zustand[12] = Random_Lcg(0, 4);
    std::fill(std::begin(k.zaehler), std::end(k.zaehler), 0);
    std::fill(std::begin(k.kurve), std::end(k.kurve), 0);
}

// Moves the motivation by the current drift and records the point for the curve. The drift itself
// has a small random pull downwards, one chance in 21 per step.
void Kabine_Drift(int32_t step) {
    Kabine_Daten& k = Kabine;
    if (Random_Range(0, 20) == 0) --k.d;
    // When the countdown ends, the drift is replaced by -3 to 3, not adjusted. Whatever the
    // options have added to it is lost then, so a push lasts 20 steps at most.
    if (--k.t == 0) {
        k.t = Random_Lcg(10, 20);
        k.d = Random_Lcg(0, 6) - 3;
    }
    k.m = std::clamp(k.m + k.d, 1, 399);
    // Maps the value to a picture row with high motivation at the top: 399 gives row 1, 200 gives
    // 239 - 119 = 120, and 1 gives 239.
    if (step >= 0 && step < 200) k.kurve[step] = std::max(1, 239 - k.m * 239 / 400);
}

// Applies one choice: the effect comes from the state the option had before, and only then is the
// state moved on for the next use. An option number out of range is ignored.
void Kabine_Option(int32_t manager, int32_t o) {
    if (o < 0 || o >= Kabine_Optionen_Anzahl) return;
    Kabine_Daten& k = Kabine;
    uint8_t* r = Manager_Daten[manager];
    int32_t& z = k.zustand[o];
    k.d += Kabine_Wirkung[std::clamp(z, 0, 10)];
    if (o < 9) {
        ++k.zaehler[o];
        r[MH::Drohungen] = uint8_t(std::min(r[MH::Drohungen] + 1, 255));
        // From the sixth remembered threat on, a fresh threat jumps to 7 and then rises to 8 or 9.
        // One at state 2 still gives its 3 now, but its next use costs 3 or 8.
        if (z < 7 && r[MH::Drohungen] > 5) z = 7;
        z = std::min(z + Random_Lcg(1, 2), 9);
    } else if (o == 9) {
        // The cap of 7 lets this appeal wear out to no effect, but never turn harmful.
        z = std::min(z + Random_Lcg(1, 2), 7);
        ++k.zaehler[o];
    } else if (o == 10) {
        // With few appeals the state settles at 4, the best entry, whatever it started from. Once
        // the count passes 4 it is fixed at 7 instead, and further uses change nothing.
        z = std::min(z + Random_Lcg(1, 2), 4);
        r[MH::Appelle] = uint8_t(std::min(r[MH::Appelle] + 1, 255));
        if (r[MH::Appelle] > 4) z = 7;
        ++k.zaehler[o];
    } else if (o == 11) {
        k.zaehler[o] += 500;
        const int32_t bonus = Manager_I32(manager, MH::Spielerpraemie) + 500;
        Manager_I32_Setzen(manager, MH::Spielerpraemie, bonus);
        // Ten choices of 500 DM take the state from 0 to 10 and add exactly 5000, so the reset to
        // 6 can come with the eleventh at the earliest. State 6 makes the next raise worth +2
        // again.
        if (bonus - k.praemie_start > 5000 && Random_Lcg(0, 2) == 0) z = 6;
        else ++z;
        // After more than seven remembered appeals a raise stays at state 7, so money no longer
        // moves the drift. The day off below follows the same rule.
        if (r[MH::Appelle] > 7) z = 7;
    } else {
        ++k.zaehler[o];
        Manager_I32_Setzen(manager, MT::Freie_Tage, Manager_I32(manager, MT::Freie_Tage) + 1);
        ++z;
        if (r[MH::Appelle] > 7) z = 7;
    }
    zustand_begrenzen(o);
}

void Halbzeit_Pause() {
    if (Spielmodus == 2) return;
    char text[250] = "";
    // Set once for the whole break, not per manager: a second manager's talk begins from the m, d
    // and t that the first one ended with.
    Kabine.m = 200;
    Kabine.t = Random_Lcg(10, 20);
    Kabine.d = Random_Lcg(0, 6) - 3;
    // The loop makes each manager the current one while his talk runs; the value is put back at
    // the end.
    const uint8_t before = Aktueller_Manager;
    bool any = false;
    for (int32_t manager = 0; manager < Anzahl_Manager && manager < 4; ++manager) {
        Aktueller_Manager = uint8_t(manager);
        // Stored before the check for a talk, so a manager without one goes on with the neutral
        // value.
        Manager_U16_Setzen(manager, MH::Motivation, 200);
        // The bonus before this talk, against which Kabine_Option measures the 5000 DM of raises.
        Kabine.praemie_start = Manager_I32(manager, MH::Spielerpraemie);
        int32_t own = 0, other = 0;
        if (!gespraech(manager, text, sizeof text, &own, &other)) continue;
        any = true;
        Kabine_Vorbereiten(manager, own, other);
        gespraech_fuehren(manager, text);
    }
    if (Praesentation_Aktiv) {
        // The talks have painted over the screen. A running presentation redraws its own display;
        // otherwise the picture is loaded again into all three surfaces, but only if there was a
        // talk.
        Anzeige_Anfordern();
        Anzeige_Zeichnen();
    } else if (any && BackgroundRP) {
        Load_Gfx_Into(BackgroundRP, 887);
        if (Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
        if (ScreenRP) Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
    }
    Kabine_Bilder_Freigeben();
    Aktueller_Manager = before;
    CD_Stop();
}

// The live match keeps the result of its own period; the break adds none.
int32_t Halbzeit_Ablauf() {
    HOST_LOG("match", Debug, "half-time break");
    Halbzeit_Pause();
    return 0;
}

void Kabine_Bilder_Freigeben() {
    if (kurve_bild) kurve_bild = Free_RP(kurve_bild);
    if (tabelle_grund) tabelle_grund = Free_RP(tabelle_grund);
    if (panel_grund) panel_grund = Free_RP(panel_grund);
    hervorgehoben = -1;
}

// Builds the talk's view. The menu buttons and the header go only into the second background, so
// the first keeps the plain picture from which the table is blended.
void Kabine_Zeigen(const char* text) {
    if (!BackgroundRP || !Background2RP || !ScreenRP) return;
    Load_Gfx_Into(BackgroundRP, 912);
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    Spieltag_Menue_Knoepfe_Zeichnen(Background2RP, 1);
    Kopfzeile_Zeichnen(Background2RP);
    Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    Get_Tabelle_Teamkabine(text);
    // Has to follow the table, because Get_Tabelle_Teamkabine starts by freeing all kept pictures,
    // this one included. It is taken from the second background so that the menu buttons are part
    // of it.
    panel_grund = Open_Lock_RP(440, 130, Screen_Depth);
    if (panel_grund) Blit(Background2RP, 100, 350, 440, 130, panel_grund, 0, 0);
}

// Builds the frame around the curve: title, score line, side columns and an open window of 400 x
// 240 at (20, 20).
void Get_Tabelle_Teamkabine(const char* text) {
    Trace_Name("Get_Tabelle_Teamkabine");
    if (!BackgroundRP || !ScreenRP) return;
    Kabine_Bilder_Freigeben();
    kurve_bild = neues_bild(440, 280);
    tabelle_grund = neues_bild(440, 280);
    RastPort* bars = neues_bild(440, 280);
    RastPort* table = neues_bild(440, 280);
    // If a picture is lacking, only the two local ones are freed here; the kept ones stay for
    // Kabine_Bilder_Freigeben. Motivation_Kurve tests for them itself.
    if (!kurve_bild || !tabelle_grund || !bars || !table) {
        if (bars) Free_RP(bars);
        if (table) Free_RP(table);
        return;
    }
    Blit(BackgroundRP, 100, 60, 440, 280, tabelle_grund, 0, 0);
    Blit(tabelle_grund, 0, 0, 440, 280, bars, 0, 0);
    Bar(bars, 0, 0, 440, 16, farbe(27));
    Bar(bars, 0, 20, 18, 240, farbe(25));
    Bar(bars, 422, 20, 18, 240, farbe(25));
    Bar(bars, 0, 264, 440, 16, farbe(27));
    Blende(tabelle_grund, bars, table, 0, 0, 2, 11);
    Set_Font(table, Helv09, 16, 1);
    layout(table, 4, kSchwarz, "@TZ0220Mannschafts-Motivation");
    layout(table, 268, kSchwarz, text ? text : "");
    // The two side labels, each in a 100 x 16 strip turned by 90 degrees.
    const char* const kSeiten[2] = {"Pausenanfang", "Pausenende"};
    for (int i = 0; i < 2; ++i) {
        RastPort* strip = Open_Lock_RP(100, 16, Screen_Depth);
        if (!strip) continue;
        Blit(table, i ? 424 : 0, 70, 16, 100, strip, 0, 0);  // ground for the turned strip
        Bar(strip, 0, 0, 100, 16, farbe(25));
        Set_Font(strip, Helv09, 16, 1);
        Print_Centered_At(strip, kSeiten[i], 50, 3, kSchwarz);
        Rotate_Picture(strip, 2);
        // After the turn the strip is 16 wide and 100 high, hence the swapped sizes.
        Blit(strip, 0, 0, 16, 100, table, i ? 424 : 0, 70);
        Free_RP(strip);
    }
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, 440, 16);
    // The three areas match the colour bands of the curve, whose dividing lines lie at rows 100
    // and 180.
    for (int b = 0; b < 3; ++b) Tabelle_Area_Add(0, 20 + 80 * b, 440, 80);
    Tabelle_Area_Add(0, 264, 440, 16);
    // The table stays in the background, so that the curve and the highlights restore from it.
    Blit(table, 0, 0, 440, 280, BackgroundRP, 100, 60);
    if (Background2RP) Blit(table, 0, 0, 440, 280, Background2RP, 100, 60);
    // From here on this picture holds the finished table instead of the bare ground, and the curve
    // is laid over it.
    Blit(table, 0, 0, 440, 280, tabelle_grund, 0, 0);
    Show_Tabelle(table, ScreenRP, 0, 100, 60);
    Free_RP(bars);
    Free_RP(table);
}

// Adds the segments not yet drawn to the kept curve picture, fills the area below, and copies the
// blended window to the screen. With whole set it starts from an empty picture.
void Motivation_Kurve(int32_t steps, int32_t whole) {
    if (!kurve_bild || !tabelle_grund || !ScreenRP) return;
    steps = std::clamp(steps, 2, 199);
    int32_t from = Kabine.gezeichnet;
    if (whole) {
        Bar(kurve_bild, 0, 0, 440, 280, 0);
        from = 2;
    }
    auto y = [](int32_t k) { return Kabine.kurve[k] % 240 + 20; };
    for (int32_t k = std::max(from, 0); k < steps; ++k) {
        const int32_t x0 = 2 * k + 20, y0 = y(k), y1 = y(k + 1 < 200 ? k + 1 : k);
        // Enough points are set that a steep segment has no vertical gaps. From row 100 to 110
        // there are 11 points, the middle one at row 105 and one pixel to the right. The minimum
        // of 2 also avoids a division by zero.
        const int32_t n = std::max(2, std::abs(y1 - y0));
        for (int32_t i = 0; i <= n; ++i) Set_Pixel(kurve_bild, x0 + 2 * i / n, y0 + (y1 - y0) * i / n, 2);
    }
    Kabine.gezeichnet = std::max(Kabine.gezeichnet, steps);
    if (whole) Kabine.gezeichnet = steps;
    for (int32_t x = 22; x <= 2 * steps + 19 && x < 440; ++x)
        for (int32_t row = 0; row < 240; ++row) {
            const int32_t py = 260 - row;
            // Fills each column upwards from the bottom until it meets a set pixel. A column
            // filled in an earlier step stops at its first pixel, so repeating the whole range
            // costs little.
            if (Get_Pixel(kurve_bild, x, py) != 0) break;
            Set_Pixel(kurve_bild, x, py, farbe(row < 80 ? 16 : row < 160 ? 25 : 17));
        }
    RastPort* copy = neues_bild(440, 280);
    RastPort* shown = neues_bild(440, 280);
    if (copy && shown) {
        Blit(tabelle_grund, 0, 0, 440, 280, copy, 0, 0);
        // Colour 0 lets the table show above the curve. The dividing lines are therefore drawn
        // into this copy and not into the kept picture, where they would count as empty.
        Blit_Transp(kurve_bild, 0, 0, 440, 280, copy, 0, 0, 0);
        Bar(copy, 20, 100, 400, 1, 0);
        Bar(copy, 20, 180, 400, 1, 0);
        Blende(tabelle_grund, copy, shown, 0, 0, 2, 11);
        // The cursor band, strongest at its left edge.
        const int32_t cx = 2 * steps + 8;
        // The band starts 12 pixels left of the curve's head and fades from 87 to 6 percent. At 2
        // steps it begins at column 12, so the bounds cut off what lies outside the window.
        for (int32_t i = 0; i < 14; ++i)
            if (cx + i >= 20 && cx + i < 420) Blend_Colour(shown, cx + i, 20, 1, 240, farbe(27), (14 - i) * 100 / 16);
        Blit(shown, 20, 20, 400, 240, ScreenRP, 120, 80);
    }
    if (copy) Free_RP(copy);
    if (shown) Free_RP(shown);
}

// Composes the panel in the second background and shows it with a single blit, so no half-drawn
// state appears.
void Kabine_Optionen_Zeichnen() {
    RastPort* back = Background2RP;
    if (!back || !BackgroundRP || !ScreenRP) return;
    // Starting from the saved rows wipes the old counters, which would otherwise show through the
    // blended fields.
    if (panel_grund) Blit(panel_grund, 0, 0, 440, 130, back, 100, 350);
    else Blit(BackgroundRP, 100, 350, 440, 130, back, 100, 350);
    Set_Font(back, Helv13, 32, 1);
    layout(back, 350, kSchwarz, "@TZ0220Androhungen@TZ0440Versprechungen");
    RastPort* icons = Load_Gfx(756);
    char text[64];
    for (int i = 0; i < 9; ++i) {
        const Feld f = feld(i);
        if (icons) Blit_Transp(icons, 0, 16 * i, 24, 16, back, f.x, f.y, 0);
        Blend_Colour(back, f.x, f.y + 18, 24, 16, farbe(25), 70);
        Set_Font(back, Helv09, 16, 1);
        std::snprintf(text, sizeof text, "%d", Kabine.zaehler[i]);
        Print_Centered_At(back, text, f.x + 12, f.y + 20, kSchwarz);
    }
    if (icons) Free_RP(icons);
    for (int b = 0; b < 4; ++b) {
        const Feld f = feld(9 + b);
        RastPort* pic = Load_Gfx(752 + b);
        if (pic) {
            Blit_Transp(pic, 0, 0, f.w, f.h, back, f.x, f.y, 0);
            Free_RP(pic);
        }
    }
    Set_Font(back, Helv09, 16, 1);
    const int32_t gelb = farbe(27);
    layout(back, 383, gelb, "@TZ0370Wir werden@TZ0472Wichtiges");
    layout(back, 395, gelb, "@TZ0370siegen!@TZ0472Spiel!");
    layout(back, 428, gelb, "@TZ0370Pr\x84mie@TZ0472Trainingsfrei");
    Blend_Colour(back, 329, 446, 82, 16, farbe(25), 70);
    Blend_Colour(back, 426, 446, 58, 16, farbe(25), 70);
    // The column needs its four digits because the amount follows without a gap: 1500 DM gives
    // "@TR04071500 DM", read as column 407 and then the text.
    std::snprintf(text, sizeof text, "@TR%04d%d DM", 329 + 78, Kabine.zaehler[11]);
    layout(back, 449, kSchwarz, text);
    std::snprintf(text, sizeof text, "@TR%04d%d Tage", 426 + 54, Kabine.zaehler[12]);
    layout(back, 449, kSchwarz, text);
    Blit(back, 100, 350, 440, 130, ScreenRP, 100, 350);
    // The blit has just removed the bevel from the screen. It is drawn there only, which leaves
    // the background clean for Kabine_Wahl to restore from.
    if (hervorgehoben >= 0) {
        const Feld f = feld(hervorgehoben);
        Draw_Bevel_Box(back, f.x, f.y, f.w, f.h, ScreenRP, f.x - 4, f.y - 4);
    }
}

// Follows the pointer with the bevel and reports a choice. Any mouse button counts, so a press
// that ends the display also applies the option under the pointer.
int32_t Kabine_Wahl() {
    int32_t unter = -1;
    for (int32_t o = 0; o < Kabine_Optionen_Anzahl && unter < 0; ++o) {
        const Feld f = feld(o);
        if (Mouse_In_Rect(f.x, f.y, f.w, f.h)) unter = o;
    }
    if (unter != hervorgehoben && ScreenRP && Background2RP) {
        if (hervorgehoben >= 0) {
            const Feld f = feld(hervorgehoben);
            // The bevel reaches four pixels beyond the option on each side, so that margin is
            // restored too.
            Blit(Background2RP, f.x - 4, f.y - 4, f.w + 8, f.h + 8, ScreenRP, f.x - 4, f.y - 4);
        }
        if (unter >= 0) {
            const Feld f = feld(unter);
            Draw_Bevel_Box(Background2RP, f.x, f.y, f.w, f.h, ScreenRP, f.x - 4, f.y - 4);
        }
        hervorgehoben = unter;
    }
    return unter >= 0 && Get_Buttons() ? unter : -1;
}
