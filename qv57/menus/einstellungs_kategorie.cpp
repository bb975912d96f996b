// The settings category of the options screen: which row entry shows which panel, what a click
// does to which list, loading and saving a settings file, the sound tests and listening to the
// CD's tracks.
#include "league/spieldaten.h"
#include "match/desk.h"
#include "menus/einstellungen.h"
#include "menus/einstellungs_schirme.h"
#include "menus/optionen.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/text_buttons.h"
#include "platform/media/cd_audio.h"
#include "platform/media/ds_layer.h"
#include "platform/media/sound_fx.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"

// Runs the settings category in small steps: Einstellungen_Seite_Zeichnen fills the lists and
// shows the chosen page, and each call of Einstellungen_Seite_Schritt polls the button row, then
// hands over to the page's own step. The selected marks in the button rows are the state; they
// tell the page, the tab and the sound tests that are running. A clicked option flips one byte in
// a list or in the table, and showing its panel again applies the lists. Loading, saving and
// listening to a track hold the step until they are finished.
Button Einstellungen_Reihe[5] = {{"Anzeige", 204, 412, 1, 1, 0},
                                 {"Optionen", 282, 412, 1, 0, 0},
                                 {"Sound", 360, 412, 1, 0, 0},
                                 {"Laden", 230, 448, 1, 0, 0},
                                 {"Speichern", 322, 448, 1, 0, 0}};
Button Anzeige_Reiter[5] = {{"Halbzeit", 126, 350, 1, 1, 0},
                            {"Endergebnis", 204, 350, 1, 0, 0},
                            {"Fernsehbericht", 282, 350, 1, 0, 0},
                            {"Tabelle", 360, 350, 1, 0, 0},
                            {"Auslosung", 438, 350, 1, 0, 0}};
// optionen_zeigen and optionen_schritt pick panel and list by the position in this row, so the
// order must match their cases.
Button Optionen_Reiter[4] = {{"Funktionen", 156, 350, 1, 1, 0},
                             {"Werte", 238, 350, 1, 0, 0},
                             {"Modus", 330, 350, 1, 0, 0},
                             {"Fernsehbericht", 412, 350, 1, 0, 0}};
// selected is set while the test sound of this row runs; Lautstaerke_Geaendert and
// Einstellungen_Freigeben go by it before they use the handles.
Button Test_Knoepfe[4] = {{"Test", 464, 104, 1, 0, 0},
                          {"Test", 464, 128, 1, 0, 0},
                          {"Test", 464, 152, 1, 0, 0},
                          {"Test", 464, 176, 1, 0, 0}};
Button Anhoeren_Knoepfe[5] = {{"anh\x94ren", 464, 224, 1, 0, 0},
                        {"anh\x94ren", 464, 244, 1, 0, 0},
                        {"anh\x94ren", 464, 264, 1, 0, 0},
                        {"anh\x94ren", 464, 284, 1, 0, 0},
                        {"anh\x94ren", 464, 304, 1, 0, 0}};

namespace {

// The options screen's category buttons, for opening the category anew.
Button* kategorie_knoepfe = nullptr;

// Gives 0 when nothing is selected, so callers can use the result as an index. Einstellungen_Reihe
// is asked with 3, which leaves out Laden and Speichern, as they are no pages.
int32_t gewaehlt(const Button* row, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (row[i].selected) return i;
    return 0;
}

// A row drawn again on the screen; the second background keeps it as shown, since a button's
// highlight is taken off from there (by any row's poll, the highlight being the kit's one).
void reihe_zeichnen(Button* row, int32_t n) {
    Draw_Pulldown_Saved(ScreenRP, Background2RP, row, n);
    if (!ScreenRP || !Background2RP) return;
    // Each copy starts 8 pixels left of and above the button, so that the rim around it is kept
    // too.
    for (int32_t i = 0; i < n; ++i) Blit(ScreenRP, row[i].x - 8, row[i].y - 8, 96, 32, Background2RP, row[i].x - 8, row[i].y - 8);
}

// The panel ends at x 100 + 440 = 540, so showing one does not cover this strip at 545; it is
// restored separately.
void leiste_herstellen() {
    if (BackgroundRP && ScreenRP) Blit(BackgroundRP, 545, 155, 20, 176, ScreenRP, 545, 155);
}

// Copies exactly the panel's area, so that the second background holds what the screen shows
// before the next panel is drawn.
void seite_ablegen() {
    if (ScreenRP && Background2RP) Blit(ScreenRP, 100, 60, 440, 340, Background2RP, 100, 60);
}

void anzeige_zeigen(RastPort* target) {
    Get_Tabelle_Einstellungen_Anzeige(target, BackgroundRP, gewaehlt(Anzeige_Reiter, 5));
}

void optionen_zeigen(RastPort* target) {
    switch (gewaehlt(Optionen_Reiter, 4)) {
    case 0: Get_Tabelle_Einstellungen_Optionen_Funktionen(target, BackgroundRP); break;
    case 1: Get_Tabelle_Einstellungen(target, BackgroundRP); break;
    case 2: Get_Tabelle_Einstellungen_Modus(target, BackgroundRP); break;
    default: Get_Tabelle_Einstellungen_Fernsehbericht(target, BackgroundRP); break;
    }
}

void seite_zeigen(RastPort* target, int32_t entry) {
    leiste_herstellen();
    if (entry == 0) anzeige_zeigen(target);
    else if (entry == 1) optionen_zeigen(target);
    else Get_Tabelle_Einstellungen_Sound(target, BackgroundRP);
}

// A tab row: a newly chosen tab becomes the only one selected and its panel is shown.
bool reiter_waehlen(Button* row, int32_t n) {
    const int32_t t = Pulldown_Select(Background2RP, row, n, 0, 0);
    // A click on the open tab counts as none, which spares building the same panel again.
    if (t < 0 || row[t].selected) return false;
    Auswahl_Loeschen(row, n);
    row[t].selected = 1;
    reihe_zeichnen(row, n);
    seite_ablegen();
    return true;
}

// After a tab change the click test follows in the same step, already with the new tab's column.
void anzeige_schritt() {
    if (reiter_waehlen(Anzeige_Reiter, 5)) {
        leiste_herstellen();
        anzeige_zeigen(Background2RP);
    }
    const int32_t tab = gewaehlt(Anzeige_Reiter, 5);
    const int32_t row = Anzeige_Klick(Background2RP, tab);
    if (row < 0) return;
    // The table is changed directly: the columns 0 to 3 used here belong to no list, so the list
    // copy during the redraw does not undo the click.
    uint8_t& v = Einstellungen[Einstellung(row, Anzeige_Spalte(tab))];
    v = v == 0 ? 1 : 0;
    anzeige_zeigen(Background2RP);
}

// The flipped entry reaches the table here, since tafel_zeigen applies the lists before it draws.
void neu_zeichnen() {
    Set_Pointer(UhrPointer);
    optionen_zeigen(Background2RP);
    Set_Pointer(StdPointer);
}

void optionen_schritt() {
    if (reiter_waehlen(Optionen_Reiter, 4)) {
        leiste_herstellen();
        optionen_zeigen(Background2RP);
    }
    switch (gewaehlt(Optionen_Reiter, 4)) {
    case 0: {
        const int32_t k = Option_Klick(Background2RP, Spielfunktionen);
        if (k < 0) return;
        // Fade-in, fly-in and plain copy are one choice: the click leaves only its own on.
        if (k >= 6 && k <= 8) Spielfunktionen[6] = Spielfunktionen[7] = Spielfunktionen[8] = 1;
        // With k = 7 the three entries are 1, 1, 1 by now and become 1, 0, 1. A click on the one
        // already on leaves it on, so their sum stays at the 2 that gesund demands.
        Spielfunktionen[k] ^= 1;
        if (k == 10 && !Low_Memory_Mode) Wappen_Anzeige_Erneuern();
        neu_zeichnen();
        break;
    }
    case 1:
        // The sliders store through their callback Wert_Geaendert, which redraws just the number,
        // so the panel is not built again.
        if (ScreenRP)
            for (Scroll_View& r : Werte_Regler) Scroll_View_Check(&r, ScreenRP, -1, -1);
        break;
    default: {
        uint8_t* list = gewaehlt(Optionen_Reiter, 4) == 2 ? Optionen_Modus : Optionen_Fernsehbericht;
        const int32_t k = Option_Klick(Background2RP, list);
        if (k < 0) return;
        list[k] ^= 1;
        neu_zeichnen();
        break;
    }
    }
}

// In the order of Test_Knoepfe and Sound_Lautstaerken.
const char* const kTest_Dateien[4] = {"poebel.wav", "ball.wav", "torph2.wav", "k63z01z1.wav"};

// Sound 0 is streamed and has no sample handle; the others keep voice and sample for test_beenden.
void test_starten(int32_t k) {
    if (k == 0) {
        Test_Stimmen[0] = Digi_Stream(Make_Path(kTest_Dateien[0], 18), 0, 0, Sound_Lautstaerken[0], nullptr, 0);
        return;
    }
    Test_Samples[k] = Load_Digi_Sample(Make_Path(kTest_Dateien[k], k == 3 ? 17 : 18));
    Test_Stimmen[k] = Play_Digi_Sample(Test_Samples[k], k, 1, -1, Sound_Lautstaerken[k]);
}

void test_beenden(int32_t k) {
    if (k == 0) {
        Stop_Digi_Stream_Sound();
        return;
    }
    // The voice has to stop before the sample it plays is freed.
    Stop_Digi_Sound(Test_Stimmen[k]);
    Free_Digi_Sample(Test_Samples[k]);
}

// Holds the whole screen until the next click; the button stays marked for that time.
void cd_anhoeren(int32_t k) {
    Auswahl_Loeschen(Anhoeren_Knoepfe, 5);
    Anhoeren_Knoepfe[k].selected = 1;
    reihe_zeichnen(Anhoeren_Knoepfe, 5);
    if (Install_Level != 2) {
        CD_Off();
        CD_Current_Track();
    }
    // Tracks count from 1, so button 0 plays track 1.
    CD_Play_Track(k + 1);
    Set_Pointer(UhrPointer);
    // The click that ends the track only ends it.
    Wait_Click();
    Wait_Release();
    CD_Stop();
    if (Install_Level != 2) CD_Stop_Wrap();
    Anhoeren_Knoepfe[k].selected = 0;
    reihe_zeichnen(Anhoeren_Knoepfe, 5);
    Set_Pointer(StdPointer);
}

void sound_schritt() {
    // The stream is served once per step for as long as its test runs.
    if (Test_Knoepfe[0].selected) Serve_Digi_Stream_Sound();
    const int32_t k = Pulldown_Select(Background2RP, Test_Knoepfe, 4, 0, 0);
    if (k >= 0) {
        // Flipped first, so that the new mark decides below between starting and stopping.
        Test_Knoepfe[k].selected ^= 1;
        reihe_zeichnen(Test_Knoepfe, 4);
        if (Test_Knoepfe[k].selected) test_starten(k);
        else test_beenden(k);
    }
    const int32_t t = Pulldown_Select(Background2RP, Anhoeren_Knoepfe, 5, 0, 0);
    if (t >= 0) cd_anhoeren(t);
    const int32_t o = Option_Klick(Background2RP, Optionen_Sound);
    if (o >= 0) {
        Optionen_Sound[o] ^= 1;
        // This also sets up the volume sliders anew from Sound_Lautstaerken; tests that are
        // running go on.
        Get_Tabelle_Einstellungen_Sound(Background2RP, BackgroundRP);
    }
    if (ScreenRP)
        for (Scroll_View& r : Lautstaerke_Regler) Scroll_View_Check(&r, ScreenRP, -1, -1);
}

}  // namespace

void Einstellungen_Seite_Zeichnen(RastPort* picture, Button* buttons) {
    kategorie_knoepfe = buttons;
    if (picture) Draw_Pulldown(picture, Einstellungen_Reihe, 5);
    if (ScreenRP) Draw_Pulldown(ScreenRP, Einstellungen_Reihe, 5);
    // Must come before the panel: tafel_zeigen starts with Einstellungen_Uebernehmen, and lists
    // not yet filled would overwrite the table.
    Einstellungen_Lesen();
    seite_zeigen(picture, gewaehlt(Einstellungen_Reihe, 3));
    Einstellungen_Lesen();
}

void Einstellungen_Seite_Schritt() {
    const int32_t e = Pulldown_Select(Background2RP, Einstellungen_Reihe, 5, 0, 0);
    if (e >= 0 && !Einstellungen_Reihe[e].selected) {
        // Laden and Speichern leave the page's mark alone, so the same page is shown again after
        // them.
        if (e < 3) Auswahl_Loeschen(Einstellungen_Reihe, 3);
        Einstellungen_Reihe[e].selected = 1;
        reihe_zeichnen(Einstellungen_Reihe, 5);
        seite_ablegen();
        if (e < 3) {
            seite_zeigen(Background2RP, e);
            return;
        }
        if (e == 3) {
            Einstellungen_Laden();
            Einstellungen_Uebernehmen();
        } else {
            Einstellungen_Speichern();
        }
        // The mark stands only while the action runs; left set, it would make the test above
        // ignore the next click.
        Einstellungen_Reihe[e].selected = 0;
        reihe_zeichnen(Einstellungen_Reihe, 5);
        Optionen_Einstellungen_Zeigen(Background2RP, kategorie_knoepfe);
        return;
    }
    switch (gewaehlt(Einstellungen_Reihe, 3)) {
    case 0: anzeige_schritt(); break;
    case 1: optionen_schritt(); break;
    default: sound_schritt(); break;
    }
}
