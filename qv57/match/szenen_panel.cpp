// The goal-scene control panel: its three groups polled one after another, each redrawn on the
// screen as it changes. The pictures are loaded for each drawing and released afterwards.
#include "match/szenen_panel.h"

#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/input.h"

// Polls the mouse over three groups of controls, repaints what changed on ScreenRP and reports it
// as one result code. Szenen_Panel_Pruefen drives this: it tests the right button, then a pending
// repaint, then cameras, rows and text buttons, and returns at the first hit, so one call reports
// at most one event. The groups' state lives in variables shared by the polls, and
// Szenen_Panel_Zuruecksetzen clears part of it to make the next poll repaint.
int32_t Szenen_Loop = 0;
int32_t Szenen_Pause = 0;
int32_t Szenen_Letztes_Ergebnis = -1;

namespace {

constexpr int32_t kKameraX[4] = {90, 180, 260, 334};
// These hit positions must equal the panel's screen origin (446, 418) plus the offsets in knoepfe:
// "Loop" at (100, 8) gives (546, 426).
constexpr int32_t kKnopfX[4] = {454, 454, 546, 546};
constexpr int32_t kKnopfY[4] = {426, 451, 426, 451};

// aktuell is the entry last drawn and reported, wahl the latest request. A reset clears wahl
// alone, so the current entry survives it.
struct Gruppe {
    int32_t wahl = -1, aktuell = -1;
};
Gruppe kamera, zeile;
// Group C: the hovered and the last chosen button, and the hover drawn last.
int32_t knopf_hover = -1, knopf_wahl = -1, knopf_gezeichnet = -1;

Button knoepfe[4] = {
    {"Replay", 8, 8, 1, 0, 0},
    {"Zur\x81" "ck", 8, 33, 1, 0, 0},
    {"Loop", 100, 8, 1, 0, 0},
    {"Pause", 100, 33, 1, 0, 0},
};

int32_t kamera_unter_zeiger() {
    for (int32_t i = 0; i < 4; ++i)
        if (Mouse_In_Rect(kKameraX[i], 415, 54, 60)) return i;
    return -1;
}

int32_t zeile_unter_zeiger() {
    for (int32_t i = 0; i < 4; ++i)
        if (Mouse_In_Rect(0, 418 + 15 * i, 82, 14)) return i;
    return -1;
}

int32_t knopf_unter_zeiger() {
    for (int32_t i = 0; i < 4; ++i)
        if (Mouse_In_Rect(kKnopfX[i], kKnopfY[i], 72, 16)) return i;
    return -1;
}

}  // namespace

void Szenen_Ansicht_Zeichnen(RastPort* picture, int32_t button) {
    if (!picture || button < 0 || button > 3) return;
    RastPort* strip = Load_Gfx(964);
    RastPort* pressed = Load_Gfx(965);
    if (strip && pressed) {
        // The strip lands at x 90, so button 2 sits at 260 - 90 = 170 inside both pictures.
        // Copying the whole strip also wipes the previous highlight.
        const int32_t x = kKameraX[button] - 90;
        Blit(pressed, x, 0, 80, 64, strip, x, 0);
        Blit(strip, 0, 0, strip->bitmap->width, strip->bitmap->height, picture, 90, 415);
    }
    if (strip) Free_RP(strip);
    if (pressed) Free_RP(pressed);
}

void Szenen_Zeile_Zeichnen(RastPort* picture, int32_t row) {
    if (!picture || row < 0 || row > 3) return;
    RastPort* rows = Load_Gfx(962);
    RastPort* pressed = Load_Gfx(963);
    if (rows && pressed) {
        Blit(pressed, 0, 15 * row, 82, 12, rows, 0, 15 * row);
        Blit(rows, 0, 0, rows->bitmap->width, rows->bitmap->height, picture, 0, 418);
    }
    if (rows) Free_RP(rows);
    if (pressed) Free_RP(pressed);
}

void Szenen_Knoepfe_Zeichnen(RastPort* picture, int32_t highlighted) {
    if (!picture) return;
    for (Button& b : knoepfe) b.selected = 0;
    if (highlighted >= 0 && highlighted < 4) knoepfe[highlighted].selected = 1;
    // Loop and Pause stay lit while their variables are nonzero, even when highlighted is -1.
    if (Szenen_Loop) knoepfe[2].selected = 1;
    if (Szenen_Pause) knoepfe[3].selected = 1;
    RastPort* panel = Load_Gfx(967);
    if (!panel) return;
    Draw_Pulldown(panel, knoepfe, 4);
    Blit(panel, 0, 0, panel->bitmap->width, panel->bitmap->height, picture, 446, 418);
    Free_RP(panel);
}

int32_t Szenen_Zeile_Pruefen() {
    if (zeile.wahl != zeile.aktuell && zeile.wahl >= 0) {
        Szenen_Zeile_Zeichnen(ScreenRP, zeile.wahl);
        zeile.aktuell = zeile.wahl;
        return zeile.aktuell;
    }
    const int32_t row = zeile_unter_zeiger();
    if (row < 0 || !(Get_Buttons() & 1)) return -1;
    zeile.wahl = row;
    if (zeile.wahl == zeile.aktuell) return -1;
    Szenen_Zeile_Zeichnen(ScreenRP, row);
    zeile.aktuell = row;
    return row;
}

int32_t Szenen_Knopf_Pruefen() {
    const int32_t k = knopf_unter_zeiger();
    if (k < 0) {
        if (knopf_hover >= 0 || knopf_gezeichnet >= 0) {
            Szenen_Knoepfe_Zeichnen(ScreenRP, -1);
            knopf_hover = knopf_wahl = knopf_gezeichnet = -1;
        }
        return -1;
    }
    knopf_hover = k;
    if (knopf_gezeichnet != k) {
        Szenen_Knoepfe_Zeichnen(ScreenRP, k);
        knopf_gezeichnet = k;
    }
    // A held or repeated press counts once; the same button fires again only after the pointer has
    // left all four, another button was chosen or the panel was reset.
    if (!(Get_Buttons() & 1) || k == knopf_wahl) return -1;
    knopf_wahl = k;
    return k;
}

int32_t Szenen_Panel_Pruefen() {
    const int32_t buttons = Get_Buttons();
    if (buttons & 2) return 9;
    // True after a reset once a camera has been chosen. With camera 1 current, this poll repaints
    // the panel and returns 1 without a click, and the next one no longer matches.
    if (kamera.wahl != kamera.aktuell && kamera.aktuell >= 0) {
        Szenen_Ansicht_Zeichnen(ScreenRP, kamera.aktuell);
        Szenen_Knoepfe_Zeichnen(ScreenRP, -1);
        // With no row chosen yet this passes -1, which the drawing ignores.
        Szenen_Zeile_Zeichnen(ScreenRP, zeile.aktuell);
        knopf_hover = -1;
        knopf_gezeichnet = -1;
        kamera.wahl = kamera.aktuell;
        zeile.wahl = zeile.aktuell;
        return kamera.aktuell;
    }
    if (buttons & 1) {
        const int32_t c = kamera_unter_zeiger();
        if (c >= 0) kamera.wahl = c;
        if (c >= 0 && kamera.wahl != kamera.aktuell) {
            Szenen_Ansicht_Zeichnen(ScreenRP, c);
            kamera.aktuell = c;
            return c;
        }
    }
    const int32_t r = Szenen_Zeile_Pruefen();
    if (r >= 0) return 4 + r;
    const int32_t k = Szenen_Knopf_Pruefen();
    if (k < 0) return -1;
    Szenen_Letztes_Ergebnis = Szenen_Letztes_Ergebnis == k ? -1 : k;
    if (k == 2) Szenen_Loop = !Szenen_Loop;
    // Pause is a count that only grows here, unlike the loop flag, which flips.
    if (k == 3) ++Szenen_Pause;
    Szenen_Knoepfe_Zeichnen(ScreenRP, -1);
    // The hover highlight was just drawn away, so forgetting it makes the next poll draw it again.
    knopf_gezeichnet = -1;
    // "Zurück" is index 1 and gives 9, the same code as the right button.
    return 8 + k;
}

void Szenen_Panel_Zuruecksetzen() {
    kamera.wahl = -1;
    zeile.wahl = -1;
    // A non-negative hover forces the text buttons to be repainted even if the pointer is off them
    // and no camera is current.
    knopf_hover = 1;
    knopf_wahl = -1;
    knopf_gezeichnet = -1;
}

void Szenen_Panel_Freigeben() {}

int32_t Szenen_Kamera() { return kamera.aktuell; }
int32_t Szenen_Zeile() { return zeile.aktuell; }
