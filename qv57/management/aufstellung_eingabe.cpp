// The line-up screen's input: hit tests and selection, dragging, the instruction sliders, the
// formation buttons and the Automatik dialog.
#include <algorithm>
#include <cstdio>

#include "league/aufstellung.h"
#include "league/aufrufe.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/aufstellung_intern.h"
#include "match/mannschaftswerte.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

using namespace aufstellung;

namespace {

// Turns pointer and button state into changes of the line-up, one pass at a time through
// Aufstellung_Schritt. Hit tests work on the loaded view, Aufstellung_Team, while changes go into
// the stored line-up and the manager's options; after a drop or a formation change the view is
// loaded again and the picture rebuilt. The selected entry is shared by sliders, frames and
// dragging, and the hovered entries limit redrawing to real changes. Altering a player by slider
// or drag drops the chosen formation back to 0.
int32_t hovered = -1, hovered_opponent = -1;
Scroll_View regler[4];
// The entry the four sliders were last laid out for; -1 makes the next showing build them anew.
int32_t regler_entry = -1;
// Slider k of the panel: its screen position.
// Right of the hand, in two rows of two.
constexpr int32_t kReglerX[4] = {250, 400, 250, 400}, kReglerY[4] = {352, 352, 372, 372};
// Left edges of the eight formation buttons, counted from the strip's left edge, which lies at
// screen x 100.
constexpr int32_t kKnopfX[8] = {0, 54, 109, 164, 219, 273, 328, 383};

int32_t rahmen_farbe() { return int32_t(Colour_Table[27]); }

// Right and lower edges are outside, so neighbouring areas never share a pixel.
bool inside(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
    return px >= x && px < x + w && py >= y && py < y + h;
}

// Finds the n-th match in slot order, counting from 0, or -1 when there are fewer. The masks can
// hold several bits and all must be set, hence the comparison with the mask itself. n is lowered
// only on a match, because the first half of the condition is tested first.
int32_t nth(const Aufstellung_Ansicht& v, int32_t n, bool bench) {
    for (int32_t p = 0; p < 24; ++p) {
        const bool is = bench ? (v.flags[p] & AF::Bankspieler) == AF::Bankspieler && !(v.flags[p] & AF::Feld)
                              : (v.flags[p] & AF::Reservist) == AF::Reservist;
        if (is && n-- == 0) return p;
    }
    return -1;
}

// Coordinates are relative to the pitch. Where figures overlap, the one lower on the picture wins,
// and at equal height the later entry. skip leaves out the figure being dragged.
int32_t pitch_hit(const Aufstellung_Ansicht& v, int32_t px, int32_t py, int32_t skip) {
    int32_t hit = -1;
    for (int32_t p = 0; p < 24; ++p) {
        if (p == skip || (v.flags[p] & AF::Feldspieler) != AF::Feldspieler) continue;
        const int32_t x = v.pos[p][0], y = v.pos[p][1];
        if (x < px && px < x + 26 && y < py && py < y + 52 && (hit < 0 || y >= v.pos[hit][1])) hit = p;
    }
    return hit;
}

// The bench and reserve strips lie inside the pitch rectangle and are therefore tested first.
// Bench places are 32 pixels wide, reserve places 31: at x 170 in the bench strip, 70 / 32 gives
// 2, the third bench player. The result is -1 for an empty place or for skip.
int32_t own_hit(int32_t px, int32_t py, int32_t skip) {
    const Aufstellung_Ansicht& v = Aufstellung_Team;
    int32_t hit = -1;
    if (inside(px, py, 100, 55, 192, 44)) hit = nth(v, (px - 100) / 32, true);
    else if (inside(px, py, 293, 55, 247, 44)) hit = nth(v, (px - 293) / 31, false);
    else if (inside(px, py, 100, 20, 440, 269)) hit = pitch_hit(v, px - 100, py - 60, skip);
    return hit == skip ? -1 : hit;
}

int32_t opponent_hit(int32_t px, int32_t py) {
    if (!Gegner_Zeigen || im_spiel() || Aufstellung_Gegnerverein < 0) return -1;
    return pitch_hit(Aufstellung_Gegner, px - 100, py - 60, -1);
}

void auswahl_zeigen() {
    if (Aufstellung_Auswahl >= 0) rahmen(Aufstellung_Team, Aufstellung_Auswahl, 0xFFFF);
}

// A button held for up to ms milliseconds; true when it is still held.
bool gehalten(uint32_t ms) {
    const uint32_t start = Get_Time_Ms();
    while ((Get_Buttons() & 1) && Fast_Forward_Count == 0) {
        if (Get_Time_Ms() - start >= ms) return true;
        Sleep_Ms(1);
    }
    return false;
}

// Marks the line-up as no longer matching a chosen formation. If none was chosen, the costly
// redraw is left out.
void formation_neu(int32_t m) {
    if (m < 4 && Manager_Optionen[m][0]) {
        Manager_Optionen[m][0] = 0;
        bild_aufbauen(-1, 0, 0, false);
        streifen_zeigen();
    }
}

// The depth is limited to 0-350 before it indexes the table, and the mask keeps the result within
// the four colours.
uint16_t formation_colour(int32_t x) {
    static const uint16_t kFarben[4] = {0xFFE0, 0x07E0, 0x07FF, 0xF800};
    return kFarben[Position_Nach_Tiefe[std::clamp(x, 0, 350)] & 3];
}

}  // namespace

void Regler_Freigeben() {
    for (Scroll_View& r : regler) Scroll_View_Free(&r);
    regler_entry = -1;
}

// Lays the sliders out again for a new entry or after they were freed, then passes each its stored
// position. For the same entry only the positions are renewed.
void Regler_Zeigen(int32_t e) {
    if (!ScreenRP || e < 0 || e >= 24) return;
    for (int k = 0; k < 4; ++k) {
        Scroll_View& r = regler[k];
        if (regler_entry != e || !r.work) {
            Scroll_View_Free(&r);
            r = Scroll_View{};
            r.view_x = int16_t(kReglerX[k]), r.view_y = int16_t(kReglerY[k]);
            // The ball is 16 pixels wide, so the track is that much longer than the range; a range
            // of 99 needs 115 pixels.
            r.track_width = int16_t(Regler_Bereich[k] + 16), r.track_height = 14;
            r.view_width = r.track_width, r.view_height = 14;
            r.frame_width = 16, r.frame_height = 14, r.ball_width = 16, r.ball_height = 14;
            r.x_min = 0, r.x_max = int16_t(Regler_Bereich[k]);
            r.no_default = 1;
        }
        Scroll_View_Check(&r, ScreenRP, Aufstellung_Team.regler[e][k], -1);
    }
    regler_entry = e;
}

// Takes a position of slider n for the selected player. Zero and negative positions are ignored
// and larger ones are cut to the slider's range. The view keeps the exact position, the stored
// line-up a coarser value.
void Regler_Setzen(int32_t n, int32_t p) {
    const int32_t e = Aufstellung_Auswahl;
    if (n < 0 || n > 3 || e < 0 || e >= 24 || p <= 0 || !Aufstellung_Team.flags[e]) return;
    const int32_t m = manager();
    p = std::min(p, Regler_Bereich[n]);
    if (p == Aufstellung_Team.regler[e][n]) return;
    Aufstellung_Team.regler[e][n] = p;
    uint8_t& byte = Aufstellung[m][e][AE::Ordnung + n];
    // Scales the position to 0-39: with a range of 99, position 50 gives 1950 / 99 = 19.
    // Neighbouring positions can share a value, so the formation is dropped only when the stored
    // byte really changes.
    const uint8_t value = uint8_t(p * 39 / Regler_Bereich[n]);
    if (byte != value) {
        byte = value;
        formation_neu(m);
    }
    if (n < 3 && (Aufstellung_Team.flags[e] & AF::Feldspieler) == AF::Feldspieler) Raumdeckung_Hervorheben(e, -1);
}

void Regler_Pruefen() {
    const int32_t e = Aufstellung_Auswahl;
    // While the pointer is over another player, the panel shows that player's details, so the
    // sliders of the selected one rest.
    if (e < 0 || (hovered >= 0 && hovered != e) || !ScreenRP) return;
    if (regler_entry != e) Regler_Zeigen(e);
    for (int k = 0; k < 4; ++k)
        if (Scroll_View_Check(&regler[k], ScreenRP, -1, -1)) Regler_Setzen(k, regler[k].x_value);
}

// Redraws only when the pointer reaches another player or leaves one; with nobody under it the
// panel falls back to the selected player. click is both input and output: it stays 1 only if it
// came in as 1, the left button is down over a player and that player is not barred.
int32_t Eigene_Spieler_Pruefen(int32_t* click) {
    const int32_t px = Pointer.hot_x, py = Pointer.hot_y;
    const int32_t hit = own_hit(px, py, -1);
    if (hit != hovered) {
        feld_zeigen();
        auswahl_zeigen();
        if (hit >= 0) {
            rahmen(Aufstellung_Team, hit, rahmen_farbe());
            Spieler_Info_Zeigen(&Aufstellung_Team, hit);
        } else if (Aufstellung_Auswahl >= 0) {
            Spieler_Info_Zeigen(&Aufstellung_Team, Aufstellung_Auswahl);
        } else {
            panel_loeschen();
        }
        hovered = hit;
    }
    if (click)
        *click = *click && hit >= 0 && (Get_Buttons() & 1) && !(Aufstellung_Team.flags[hit] & AF::Gesperrt) ? 1 : 0;
    return hit;
}

// Follows the same pattern for opponents, but clears the panel when the pointer leaves them.
int32_t Gegner_Pruefen() {
    const int32_t hit = opponent_hit(Pointer.hot_x, Pointer.hot_y);
    if (hit != hovered_opponent) {
        feld_zeigen();
        auswahl_zeigen();
        if (hit >= 0) {
            rahmen(Aufstellung_Gegner, hit, rahmen_farbe());
            Spieler_Info_Zeigen(&Aufstellung_Gegner, hit);
        } else {
            panel_loeschen();
        }
        hovered_opponent = hit;
    }
    return hit;
}

int32_t Spieler_Auswaehlen(int32_t e) {
    if (e < 0 || e >= 24 || !Aufstellung_Team.flags[e]) return 0;
    // Showing the pitch again wipes the previous frame before the new one is drawn.
    feld_zeigen();
    Aufstellung_Auswahl = e;
    auswahl_zeigen();
    return 1;
}

// Follows the pointer while the left button is held and hands the drop to Spieler_Absetzen. Empty
// entries and those marked Fest cannot be dragged. The view is altered during the drag and loaded
// afresh afterwards, so the stored line-up decides what remains.
void Spieler_Ziehen(int32_t e) {
    if (e < 0 || e >= slot_anzahl() || !Aufstellung_Team.flags[e] || (Aufstellung_Team.flags[e] & AF::Fest)) return;
    const int32_t m = manager();
    const uint16_t first = erster_slot();
    // The marking is cleared as soon as the drag starts, even if the player is then not moved. The
    // opponent under the pointer at the end is passed on with the drop.
    eintrag_u16_setzen(Aufstellung[m][e], AM::Deckung, Kein_Spieler);
    const bool on_pitch = (Aufstellung_Team.flags[e] & AF::Feldspieler) == AF::Feldspieler;
    int32_t cx = -1, cy = -1, target = -1, opponent = -1;
    bool moved = false;
    while ((Get_Buttons() & 1) && Fast_Forward_Count == 0) {
        Poll_Input();
        // The limits keep the figure on the pitch: less the pitch origin of 100, 60 they allow
        // 4-341 across and 4-173 down.
        const int32_t x = std::clamp<int32_t>(Pointer.hot_x - 16, 104, 441);
        const int32_t y = std::clamp<int32_t>(Pointer.hot_y - 16, 64, 233);
        if (x == cx && y == cy) {
            Sleep_Ms(1);
            continue;
        }
        // The first pass only records the starting point; any later change of position counts as
        // movement.
        if (cx >= 0) moved = true;
        cx = x, cy = y;
        // The distance from the player's own area is scaled by 4/9: 5 gives 2, 9 gives 4, and a
        // negative distance counts as 0. The value 5 is kept as it is and draws hand 0 below.
        if (Aufstellung_Team.art[e] != 5)
            Aufstellung_Team.art[e] = std::max(Spieler_Platz_Abstand(first + e, x - 100, y - 60), 0) * 4 / 9;
        bild_aufbauen(e, x - 100, y - 60, false);
        feld_zeigen();
        if (ScreenRP) Draw_Hand(Aufstellung_Team.art[e] % 5, ScreenRP, 176, 316);
        // The dragged player is left out, otherwise he would always be found under the pointer
        // himself.
        target = own_hit(Pointer.hot_x, Pointer.hot_y, e);
        if (target >= 0) rahmen(Aufstellung_Team, target, rahmen_farbe());
        // An opponent can be picked only by a player who stood on the pitch when the drag began.
        opponent = on_pitch ? opponent_hit(Pointer.hot_x, Pointer.hot_y) : -1;
        if (opponent >= 0) rahmen(Aufstellung_Gegner, opponent, 0xF800);
    }
    if (moved) {
        formation_neu(m);
        Spieler_Absetzen(e, cx, cy, target, opponent);
    }
    Aufstellung_Laden();
    // Forgetting the hovered entries makes the next check draw frame and panel again, even if the
    // pointer has not moved.
    hovered = hovered_opponent = -1;
    Raumdeckung_Zeichnen(-1);
    bild_aufbauen(-1, 0, 0, true);
    panel_loeschen();
}

// Returns the button only while the left mouse button is down; merely passing over it moves the
// frame. The frame is redrawn when the button under the pointer changes, and repainting the strip
// removes the old one.
int32_t Formation_Knopf() {
    static int32_t framed = -1;
    const int32_t px = Pointer.hot_x - 100, py = Pointer.hot_y - 292;
    int32_t hit = -1;
    for (int32_t b = 0; b < 8; ++b)
        if (inside(px, py, kKnopfX[b], 0, 50, 22)) hit = b;
    if (hit != framed && ScreenRP) {
        streifen_zeigen();
        if (hit >= 0) Draw_Rect(ScreenRP, 100 + kKnopfX[hit], 292, 100 + kKnopfX[hit] + 49, 313, rahmen_farbe());
        framed = hit;
    }
    return hit >= 0 && (Get_Buttons() & 1) ? hit : -1;
}

// Buttons 0-7 stand for formations 1-8. Holding one for a second saves the present line-up there,
// a shorter press chooses it if it is defined. An undefined one leaves the screen untouched.
void Formation_Klick(int32_t button) {
    if (button < 0 || button > 7) return;
    // Outside a match the fixed formations 1-4, which store nothing, are taken at once.
    if (button < 4 && !im_spiel()) Formation_Waehlen(button + 1);
    else if (gehalten(1000)) Formation_Speichern(button + 1);
    else if (Formation_Definiert(button + 1)) Formation_Waehlen(button + 1);
    else return;
    Aufstellung_Init(ScreenRP, Background2RP);
}

int32_t Aktuelle_Formation() {
    const int32_t m = manager();
    return m < 4 ? Manager_Optionen[m][0] : 0;
}

bool Formation_Definiert(int32_t f) {
    const int32_t m = manager();
    if (f < 1 || f > 8 || m > 3) return false;
    // The first four always exist. The others have one bit each, formation 6 being bit 5, with a
    // separate byte for indoor tournaments.
    return f <= 4 || (Manager_Daten[m][MD::Vorlagen + (Hallenturnier_Aktiv ? 1 : 0)] >> (f - 1) & 1);
}

void Formation_Speichern(int32_t f) {
    // Formations 1-4 are the fixed ones.
    if (f <= 4 || f > 8 || manager() > 3) return;
    const uint16_t first = erster_slot();
    // All eleven leading squad slots must carry the top bit; otherwise a notice appears and
    // nothing is saved.
    for (int32_t p = 0; p < 11; ++p)
        if (p >= slot_anzahl() || !(Kader_Slots[first + p] & 0x8000)) {
            Meldung(Text(1237));
            return;
        }
    // Saving the template takes no manager argument, so the current manager is switched for this
    // call and put back at once.
    const uint8_t saved = Aktueller_Manager;
    Aktueller_Manager = uint8_t(manager());
    Aufstellung_Vorlage_Speichern(first, f - 1);
    Aktueller_Manager = saved;
    Auto_Aufstellung(uint16_t(Aufstellung_Verein), im_spiel() ? 229 : 228);
    Aufstellung_Laden();
    bild_aufbauen(-1, 0, 0, false);
    streifen_zeigen();
}

void Formation_Waehlen(int32_t f) {
    const int32_t m = manager();
    // The definition check also refuses managers above 3, which keeps the option index below in
    // range. Choosing the formation already in use changes nothing.
    if (!Formation_Definiert(f) || im_spiel() || f == Aktuelle_Formation()) return;
    Manager_Optionen[m][0] = uint8_t(f);
    Auto_Aufstellung(uint16_t(Aufstellung_Verein), 228);
    Aufstellung_Laden();
    bild_aufbauen(-1, 0, 0, false);
    streifen_zeigen();
}

void Formationen_Zeichnen(RastPort* picture, int32_t x, int32_t y) {
    if (!picture) return;
    const int32_t mode = Hallenturnier_Aktiv ? 1 : 0;
    if (RastPort* strip = Load_Gfx(75 + mode)) {
        Blit(strip, 0, 0, 440, 23, picture, x, y);
        Free_RP(strip);
    }
    const int32_t m = manager();
    // Only keeps the index in range: for managers above 3 no formation counts as defined, so no
    // points are drawn.
    const int32_t table = m < 4 ? m : 0;
    for (int32_t b = 0; b < 8; ++b) {
        if (!Formation_Definiert(b + 1)) continue;
        const int32_t* points = Aufstellung_Vorlage[table][mode][b];
        // Eleven x values come first, then eleven y values. Pitch size 350 x 177 shrinks to 45 x
        // 19 with a margin of 2, so a player at 175, 88 gets his dot at 24, 11.
        for (int32_t i = 0; i < 11; ++i)
            Bar(picture, x + kKnopfX[b] + points[i] * 45 / 350 + 2, y + points[11 + i] * 19 / 177 + 2, 2, 2,
                formation_colour(points[i]));
        if (b + 1 == Aktuelle_Formation())
            Draw_Rect(picture, x + kKnopfX[b], y, x + kKnopfX[b] + 49, y + 21, 0xFFFF);
    }
}

void Automatik_Einstellen() {
    const int32_t m = manager();
    // Points at the manager's three stored weights. The sliders write to them as they move, so
    // leaving with the right button keeps the changes just as Ok does.
    uint8_t* weights = &Manager_Daten[m][MD_Automatik];
    RastPort* panel = ScreenRP ? Load_Gfx(79) : nullptr;
    Scroll_View views[3];
    Button ok[1] = {{"Ok", 470, 366, 1, 0, 0}};
    if (panel) {
        Set_Font(panel, Helv09, 16, 1);
        char line[160];
        std::snprintf(line, sizeof line, "@TZ0067%s@TZ0179%s@TZ0285%s", "Spielerart", "Spielerst\x84rken", "Spielerzustand");
        Print_Layout(panel, line, 0, 4, 0xFFFF, nullptr);
        Blit(panel, 0, 0, 440, 74, ScreenRP, 100, 316);
        Draw_Pulldown(ScreenRP, ok, 1);
        for (int k = 0; k < 3; ++k) {
            Scroll_View& r = views[k];
            r.view_x = int16_t(117 + 112 * k), r.view_y = 346;
            r.track_width = 99 + 16, r.track_height = 14, r.view_width = r.track_width, r.view_height = 14;
            r.frame_width = 16, r.frame_height = 14, r.ball_width = 16, r.ball_height = 14;
            r.x_min = 0, r.x_max = 99;
            r.no_default = 1;
            Scroll_View_Check(&r, ScreenRP, weights[k], -1);
        }
        while (Fast_Forward_Count == 0) {
            Poll_Input();
            for (int k = 0; k < 3; ++k)
                if (Scroll_View_Check(&views[k], ScreenRP, -1, -1)) weights[k] = uint8_t(std::clamp<int>(views[k].x_value, 0, 99));
            if (Pulldown_Select(nullptr, ok, 1, 0, 0) >= 0) break;
            if (Get_Buttons() & 2) {
                Wait_Release();
                break;
            }
            Sleep_Ms(1);
        }
        for (Scroll_View& r : views) Scroll_View_Free(&r);
        Free_RP(panel);
    }
    // A line-up without a formation is given the first one before the automatic choice. This and
    // the choice itself also run without a screen.
    if (m < 4 && Manager_Optionen[m][0] == 0) Manager_Optionen[m][0] = 1;
    Auto_Aufstellung(uint16_t(Manager_Verein(m)), im_spiel() ? 229 : 228);
}

// One pass of the screen's input. 1 or 2 means the screen was shut down and the team information
// shown, so the caller must not go on with the old screen; 0 means carry on. Button 3 has no
// action here, and the other switches rebuild the whole screen.
int32_t Aufstellung_Schritt(Button* buttons, RastPort* background) {
    const int32_t b = buttons ? Pulldown_Select(background, buttons, 6, 0, 0) : -1;
    if (b == 0 || b == 1) {
        DeInit();
        Team_Info(b == 0 ? 1 : 0, uint16_t(Manager_Verein(manager())));
        return b + 1;
    }
    if (b >= 2 && b != 3) {
        if (b == 2) Gegner_Zeigen ^= 1;
        if (b == 4) Automatik_Einstellen();
        if (b == 5) Raumdeckung_Zeigen ^= 1;
        Aufstellung_Init(ScreenRP, background);
    }
    Regler_Pruefen();
    int32_t click = 1, e = Eigene_Spieler_Pruefen(&click);
    // Stays here while the pointer rests on a player, so the other controls wait until it leaves.
    // click is set to 1 again each round because the check can only lower it.
    while (e >= 0 && !click && Fast_Forward_Count == 0) {
        Poll_Input();
        click = 1;
        e = Eigene_Spieler_Pruefen(&click);
    }
    if (e >= 0 && click) {
        // Pressing the selected player drags him at once. Another player is selected first and
        // dragged only if the button stays down for 200 milliseconds.
        if (e == Aufstellung_Auswahl) {
            Spieler_Ziehen(e);
        } else {
            Spieler_Auswaehlen(e);
            if (Raumdeckung_Zeigen) {
                Raumdeckung_Zeichnen(e);
                bild_aufbauen(-1, 0, 0, false);
                feld_zeigen();
                // The rebuilt pitch has covered the selection frame, so it is drawn once more.
                Spieler_Auswaehlen(e);
            }
            Raumdeckung_Hervorheben(e, -1);
            Spieler_Info_Zeigen(&Aufstellung_Team, e);
            if (gehalten(200)) Spieler_Ziehen(e);
        }
    }
    if (Gegner_Zeigen)
        while (Gegner_Pruefen() >= 0 && Fast_Forward_Count == 0) Poll_Input();
    const int32_t f = Formation_Knopf();
    if (f >= 0) Formation_Klick(f);
    return 0;
}
