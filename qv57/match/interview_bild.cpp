// The press interview screen: the interviewer's header over a darkened panel, the question
// box, the answer panels, the five public figures with the manager's standing and the status
// line.
#include <algorithm>
#include <cstdio>

#include "league/spieldaten.h"
#include "match/interviews.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"
#include "platform/text/textbox.h"

namespace {

// Paints the interview screen and reports which portrait or answer the mouse is over.
// Background2RP holds the composed picture without highlights: the text, panels and status line
// are drawn there and copied to ScreenRP, while the hover handlers highlight on the screen and
// erase by copying the same area back. Interview_Bild_Aufbauen has to run first, because it fills
// that buffer and keeps the empty question box which Interview_Frage_Zeigen restores before each
// question. Interview_Bild_Freigeben gives that copy back.
constexpr int32_t kText = 0x0821;
RastPort* frage_grund = nullptr;  // the question box as built, for redraws
int32_t berater = -1;             // the highlighted portrait
int32_t antwort = -1;             // the highlighted answer

// The answers' choice areas, the size of their highlight shapes 33-35.
constexpr int32_t kWahl[3][4] = {{309, 71, 256, 100}, {303, 153, 259, 119}, {302, 251, 260, 100}};

// Prints wrapped text into the back buffer's box; a line past the bottom limit is left out.
void umbrechen(const char* text, int32_t x, int32_t y, int32_t width, int32_t bottom) {
    if (!Background2RP || !text) return;
    Text_Wort_Ausgeben(Background2RP, nullptr, width, x, y, 1, 0, kText);
    Text_Box.bottom = bottom;
    Text_Umbrechen(Background2RP, text, width, kText);
    Text_Wort_Ausgeben(Background2RP, nullptr, width, 0, 0, 2, 0, kText);
    // Text_Box is shared, so the limit must not stay set for other text. Its y is left alone,
    // because Interview_Frage_Zeigen reads it to place the next paragraph.
    Text_Box.bottom = 0;
}

}  // namespace

// Draws the gauges 90 pixels apart, the spacing of the portraits, and picks each by a tenth of its
// value: 0 gives picture 185, 100 gives 195, and 209 or more gives 205. A picture that fails to
// load leaves a gap without stopping the rest.
void Tacho_Zeichnen(RastPort* picture, int32_t x, int32_t y, const uint8_t* values, int32_t count) {
    if (!picture || !values) return;
    for (int32_t i = 0; i < count; ++i) {
        // Bytes above 209 would leave the gauge's 21 steps.
        RastPort* icon = Load_Gfx(185 + std::min<int32_t>(values[i], 209) / 10);
        if (!icon) continue;
        Blit_Transp(icon, 0, 0, 72, 25, picture, x + 90 * i, y, 0);
        Free_RP(icon);
    }
}

void Interview_Bild_Aufbauen() {
    // The new picture carries no highlight, so the hover handlers must not try to erase one from
    // an earlier interview.
    berater = -1;
    antwort = -1;
    if (!ScreenRP || !BackgroundRP || !Background2RP) return;
    std::snprintf(Hintergrund_Name, sizeof Hintergrund_Name, "hghauptm.all");
    Load_Gfx_Into(BackgroundRP, 887);
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    if (RastPort* faces = Load_Gfx(207)) {
        for (int32_t i = 0; i < 5; ++i) Blit(faces, 80 * i, 0, 80, 80, Background2RP, 100 + 90 * i, 376);
        Free_RP(faces);
    }
    // A manager has ten standings in a row, and the first five belong to the portraits. Numbers
    // from 4 up fall back to manager 0.
    const int32_t m = Aktueller_Manager < 4 ? Aktueller_Manager : 0;
    Tacho_Zeichnen(Background2RP, 104, 350, &Personen_Ansehen[m * 10], 5);
    Bar(Background2RP, 100, 461, 440, 12, 0);
    Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    RastPort* panel = Open_Lock_RP(440, 340, Screen_Depth);
    RastPort* ground = Open_Lock_RP(440, 340, Screen_Depth);
    RastPort* empty = Open_Lock_RP(440, 340, Screen_Depth);
    RastPort* was = Open_Lock_RP(440, 340, Screen_Depth);
    RastPort* step = Open_Lock_RP(440, 340, Screen_Depth);
    if (panel && ground && empty && was && step) {
        Bar(empty, 0, 0, 440, 340, 0);
        Blit(BackgroundRP, 100, 20, 440, 340, ground, 0, 0);
        Blende(ground, empty, panel, 0, 0, 2, 11);
        if (RastPort* area = Open_Lock_RP(436, 311, Screen_Depth)) {
            Blit(Background2RP, 102, 20, 436, 311, area, 0, 0);
            Draw_Alpha(31, area, area);
            Blit(area, 0, 0, 436, 311, panel, 2, 0);
            Free_RP(area);
        }
        if (RastPort* head = Load_Gfx(208 + std::min<int32_t>(Interview_Reporter, 3))) {
            Blit(head, 0, 0, 416, 51, panel, 11, 5);
            Free_RP(head);
        }
        // The fade needs its starting picture kept apart, since ScreenRP itself changes with each
        // step.
        Blit(ScreenRP, 100, 20, 440, 340, was, 0, 0);
        // Five cross-fade steps a vertical blank apart; a click or the fast tables show it whole.
        if (Tabelle_Transition(1) != -1) {
            for (int32_t level = 0; level <= 16; level += 4) {
                if (Get_Buttons() & 1) break;
                Blende(was, panel, step, 0, 0, 0, level);
                Blit(step, 0, 0, 440, 340, ScreenRP, 100, 20);
                Wait_Vbl(1);
            }
        }
        Blit(panel, 0, 0, 440, 340, Background2RP, 100, 20);
        // Also completes the picture when the fade was skipped or broken off before level 16.
        Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    }
    for (RastPort* rp : {panel, ground, empty, was, step})
        if (rp) Free_RP(rp);
    if (frage_grund) frage_grund = Free_RP(frage_grund);
    // Taken after the panel is in place and before any text is printed, so the copy shows the box
    // empty.
    frage_grund = Open_Lock_RP(180, 80, Screen_Depth);
    if (frage_grund) Blit(Background2RP, 120, 170, 180, 80, frage_grund, 0, 0);
    Set_Pointer(StdPointer);
    // Keeps the click that cut the fade short from also choosing an answer, as
    // Interview_Antwort_Waehlen reads the same button.
    Wait_Release();
}

void Interview_Bild_Freigeben() {
    if (frage_grund) frage_grund = Free_RP(frage_grund);
    berater = -1;
    antwort = -1;
}

void Interview_Frage_Zeigen(int32_t speaker, const char* text) {
    if (!Background2RP || !ScreenRP) return;
    if (frage_grund) Blit(frage_grund, 0, 0, 180, 80, Background2RP, 120, 170);
    if (Helv11) Set_Font(Background2RP, Helv11, 1, 1);
    char line[240];
    const char* who = speaker >= 0 && speaker < 10 ? Interview_Sprecher[speaker] : "";
    std::snprintf(line, sizeof line, "%s: ", who ? who : "");
    umbrechen(line, 120, 170, 180, 250);
    // Text_Box.y is where the previous part stopped, so this one starts 11 pixels below it however
    // many lines that part took. The manager's name follows the same way and leads over to the
    // answers.
    umbrechen(text, 120, Text_Box.y + 11, 180, 250);
    std::snprintf(line, sizeof line, "%s: ", Manager_Name(Aktueller_Manager < 4 ? Aktueller_Manager : 0));
    umbrechen(line, 120, Text_Box.y + 11, 180, 250);
    // The clamp keeps the copied height between 0 and the 80 rows of the box. Text stopping at y
    // 205 gives 216, so 46 rows go to the screen.
    const int32_t last = std::clamp<int32_t>(Text_Box.y + 11, 170, 250);
    Blit(Background2RP, 120, 170, 180, last - 170, ScreenRP, 120, 170);
}

void Interview_Antworten_Zeigen(const char* a, const char* b, const char* c) {
    if (!Background2RP || !ScreenRP) return;
    // Each row holds the picture number, x, y, width and height.
    static const int32_t kPanel[3][5] = {
        {182, 322, 85, 230, 82}, {183, 317, 169, 232, 93}, {184, 317, 266, 234, 75}};
    static const int32_t kBox[3][4] = {{348, 107, 184, 40}, {348, 184, 184, 60}, {348, 280, 184, 40}};
    for (const auto& p : kPanel)
        if (RastPort* pic = Load_Gfx(p[0])) {
            // The shadow goes in first, 10 pixels right and down, so that the panel covers its
            // inner part.
            Shadow_Mask(pic, Background2RP, p[1] + 10, p[2] + 10, 80);
            Blit_Transp(pic, 0, 0, p[3], p[4], Background2RP, p[1], p[2], 0);
            Free_RP(pic);
        }
    if (Helv11) Set_Font(Background2RP, Helv11, 1, 1);
    const char* texts[3] = {a, b, c};
    for (int i = 0; i < 3; ++i)
        umbrechen(texts[i], kBox[i][0], kBox[i][1], kBox[i][2], kBox[i][1] + kBox[i][3]);
    Blit(Background2RP, 320, 64, 232, 271, ScreenRP, 320, 64);
}

// Returns the portrait under the mouse, or -1, and draws only when that changes, so it can be
// called in a tight loop.
int32_t Interview_Symbol_Zeigen() {
    if (!Background2RP || !ScreenRP) return -1;
    int32_t over = -1;
    for (int32_t i = 0; i < 5; ++i)
        if (Mouse_In_Rect(100 + 90 * i, 376, 80, 80)) over = i;
    if (over != berater) {
        // The area copied back reaches 4 pixels beyond the portrait on each side, which leaves
        // room for the bevel's edge.
        if (berater >= 0)
            Blit(Background2RP, 96 + 90 * berater, 372, 88, 88, ScreenRP, 96 + 90 * berater, 372);
        if (over >= 0)
            Draw_Bevel_Box(Background2RP, 100 + 90 * over, 376, 80, 80, ScreenRP, 100 + 90 * over, 376);
        berater = over;
    }
    return berater;
}

int32_t Interview_Antwort_Waehlen() {
    int32_t over = -1;
    // The areas overlap, at y 153-170 between the first two and 251-271 between the last two.
    // Stopping at the first hit gives those rows to the upper answer.
    for (int32_t i = 0; i < 3 && over < 0; ++i)
        if (Mouse_In_Rect(kWahl[i][0], kWahl[i][1], kWahl[i][2], kWahl[i][3])) over = i;
    if (over != antwort) {
        if (Background2RP && ScreenRP) {
            // The old highlight has to go before the new one is drawn: the areas overlap, and the
            // other order would wipe part of the new one.
            if (antwort >= 0) {
                const int32_t* r = kWahl[antwort];
                Blit(Background2RP, r[0], r[1], r[2], r[3], ScreenRP, r[0], r[1]);
            }
            if (over >= 0) {
                const int32_t* r = kWahl[over];
                if (RastPort* area = Open_Lock_RP(r[2], r[3], Screen_Depth)) {
                    Blit(Background2RP, r[0], r[1], r[2], r[3], area, 0, 0);
                    Draw_Alpha(33 + over, area, area);
                    Blit(area, 0, 0, r[2], r[3], ScreenRP, r[0], r[1]);
                    Free_RP(area);
                }
            }
        }
        // Updated without a screen too, so that a headless call can still return the answer under
        // the mouse.
        antwort = over;
    }
    return antwort >= 0 && (Get_Buttons() & 1) ? antwort : -1;
}

void Interview_Statuszeile(const char* text) {
    if (!BackgroundRP || !Background2RP) return;
    RastPort* line = Open_Lock_RP(440, 12, Screen_Depth);
    RastPort* bar = Open_Lock_RP(440, 12, Screen_Depth);
    if (line && bar) {
        // Built from the plain background, so the previous text disappears; a null or empty text
        // leaves just the tinted bar.
        Blit(BackgroundRP, 100, 461, 440, 12, line, 0, 0);
        Bar(bar, 0, 0, 440, 12, int32_t(Colour_Table[27] & 0xFFFF));
        Blende(line, bar, line, 0, 0, 2, 11);
        if (Helv09) Set_Font(line, Helv09, 1, 0);
        if (text) Print_Layout(line, text, 0, 2, kText, nullptr);
        Blit(line, 0, 0, 440, 12, Background2RP, 100, 461);
        if (ScreenRP) Blit(line, 0, 0, 440, 12, ScreenRP, 100, 461);
    }
    for (RastPort* rp : {line, bar})
        if (rp) Free_RP(rp);
}
