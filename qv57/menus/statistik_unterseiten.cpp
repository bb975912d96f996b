// The further-statistics page's sub-screens: their preparation, builders and controls.
#include "menus/statistik_unterseiten.h"

#include <algorithm>

#include "league/spieldaten.h"
#include "menus/statistik.h"
#include "menus/statistik_bau.h"
#include "menus/statistik_listen.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/kit/world_map.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

namespace statistik {

// Shared drawing helpers for the statistics tables, and the dispatch that opens, updates and
// cleans up the sub-screens. A builder gets a cleared picture, draws and blends its bars, prints
// on the text layer if there is one, and hands both to the closing helper, which merges, shows and
// frees. Opening a list screen prepares its data before the builder runs, because the layout
// depends on the rows. The loop step then passes control to the screen with the same number.
uint16_t farbe(int32_t n) { return uint16_t(Colour_Table[n] & 0xFFFF); }

// Draws a bar in a colour given by table index. With area set, the same rectangle is also
// registered as a table area; callers pass false when they register a wider one themselves.
void flaeche(RastPort* p, int32_t x, int32_t y, int32_t w, int32_t h, int32_t colour, bool area) {
    Bar(p, x, y, w, h, farbe(colour));
    if (area) Tabelle_Area_Add(x, y, w, h);
}

// Blends p in place with the part of the background it will cover. If the work picture cannot be
// opened, p keeps its plain bars.
void blenden(RastPort* p, int32_t h, RastPort* background) {
    RastPort* w = Open_Lock_RP(kW, h, Screen_Depth);
    if (!w) return;
    if (background) Blit(background, kX, kY, kW, h, w, 0, 0);
    Blende(w, p, p, 0, 0, 2, 11);
    Free_RP(w);
}

void tisch_schrift(RastPort* picture) {
    if (picture && Helv09) Set_Font(picture, Helv09, 16, 1);
}

// Fills with 0, the value later given to Blit_Transp when the layer is merged; the height is
// capped at 360.
void text_ebene_leeren(int32_t h) {
    if (Statistik_TextRP) Bar(Statistik_TextRP, 0, 0, kW, std::min(h, 360), 0);
}

// Puts the background back over the slider's rectangle on ScreenRP, so a slider from the previous
// list does not remain.
void slider_entfernen() {
    if (BackgroundRP && ScreenRP) Blit(BackgroundRP, 545, 155, 20, 176, ScreenRP, 545, 155);
}

// Shows p on ScreenRP, or on screen if there is none, and then copies it to a differing screen so
// that both buffers match.
void zeigen(RastPort* p, RastPort* screen, int32_t h, int32_t mode) {
    if (!p) return;
    Show_Tabelle(p, ScreenRP ? ScreenRP : screen, mode, kX, kY);
    if (screen && screen != ScreenRP) Blit(p, 0, 0, kW, h, screen, kX, kY);
}

// Returns a picture filled with 0, or null if it could not be opened. The caller owns it and must
// free it.
RastPort* bild(int32_t w, int32_t h) {
    RastPort* rp = Open_Lock_RP(w, h, Screen_Depth);
    if (rp) Bar(rp, 0, 0, w, h, 0);
    return rp;
}

RastPort* anfangen(const char* name, bool whole_area) {
    Trace_Name(name);
    slider_entfernen();
    Tabelle_Areas_Clear();
    if (whole_area) Tabelle_Area_Add(0, 0, kW, 340);
    return bild(kW, 340);
}

// Takes over p and frees it, so p must not be used afterwards. The text layer t is not freed
// unless it is p itself.
void abschliessen(RastPort* p, RastPort* t, RastPort* screen, int32_t mode) {
    if (t && t != p) Blit_Transp(t, 0, 0, kW, 340, p, 0, 0, 0);
    zeigen(p, screen, 340, mode);
    Free_RP(p);
}

int manager() { return Aktueller_Manager < 4 ? Aktueller_Manager : 0; }

}  // namespace statistik

namespace {

// The order gives the numbers 0 to 8 that callers pass as h, so reordering changes which screen
// opens.
enum Unterseite { Moeglichkeiten, Transfers, Kurven, Ewige, WM, Finanzen, Rekorde, Sieger, Minuten };

}  // namespace

int32_t Statistik_Unterseite_Zeigen(int32_t h, RastPort* screen, RastPort* background) {
    switch (h) {
    case Moeglichkeiten: return Get_Tabelle_Moeglichkeiten(screen, background, 1);
    case Transfers: {
        Transfer_Liste_Vorbereiten();
        const int32_t r = Get_Tabelle_Transfer(screen, background, 0);
        Transfer_Liste_Pruefen();
        return r;
    }
    case Kurven: return Get_Tabelle_Kurven(screen, background);
    case Ewige: {
        statistik::slider_entfernen();
        Ewige_Liste_Vorbereiten(Ewige_Knopf_Aktiv(), Ewige_Optionen[1].selected != 0);
        // Nine rows fit on the screen, so 20 entries give a range of 11, and nine or fewer give 0.
        Statistik_Regler_Einrichten(Ewige_Regler, std::max(Ewige_Anzahl - 9, 0), Ewige_Rollen);
        const int32_t r = Get_Tabelle_Ewige(screen, background, 0);
        Ewige_Rollen_Setzen(Ewige_Rollen);
        return r;
    }
    case WM:
        WM_Statistik_Vorbereiten();
        WM_Letztes_Land = -1;
        return Get_Tabelle_WM(screen, background);
    case Finanzen: return Get_Tabelle_Finanzen(screen, background);
    case Rekorde: return Get_Tabelle_SerienRekorde(screen, background);
    case Sieger:
        statistik::slider_entfernen();
        // The previous list is released before the active competition's list is loaded.
        Sieger_Liste_Freigeben();
        Sieger_Liste_Vorbereiten(Sieger_Knopf_Aktiv());
        return Get_Tabelle_Sieger(screen, background, 0);
    case Minuten: return Get_Tabelle_Minuten(screen, background);
    default: return 0;
    }
}

void Statistik_Unterseite_Pruefen(int32_t h) {
    RastPort* screen = Background2RP;
    switch (h) {
    case Moeglichkeiten: Moeglichkeiten_Steuern(screen); break;
    case Transfers:
        // A slider with no range has nothing to scroll and is not checked.
        if (Transfer_Regler.y_max > 0 && ScreenRP) Scroll_View_Check(&Transfer_Regler, ScreenRP, -1, -1);
        break;
    case Kurven: Kurven_Steuern(screen); break;
    case Ewige: Ewige_Steuern(screen); break;
    case WM: WM_Steuern(); break;
    case Sieger: Sieger_Steuern(screen); break;
    // Finances, records and minutes have no step here and fall through to this.
    default: break;
    }
}

// Releases the lists whichever sub-screen was open last.
void Statistik_Unterseiten_Aufraeumen() {
    WM_Liste_Freigeben();
    Sieger_Liste_Freigeben();
    Transfer_Liste_Freigeben();
    Ewige_Liste_Freigeben();
    Erfolge_Zeilen_Freigeben();
}
