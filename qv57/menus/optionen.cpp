// The options screen (see optionen.h).
#include "menus/optionen.h"
#include "league/saison.h"

#include "host/log.h"
#include "league/slots.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "match/desk.h"
#include "menus/einstellungen.h"
#include "menus/schnellaufruf.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/buttons.h"
#include "platform/kit/calculator.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/clock_dial.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

// Runs the options screen as a polling loop over nine categories. Optionen_Menue opens the
// category kept in Menue_Eintrag[Menue_Optionen], then in each pass reads the page's buttons, runs
// the open category's step and acts on the Weiter value that step returns. The pages open through
// oeffnen, which composes them in the given picture, copies that to the screen and marks the
// category in offen. Optionen_Seite_Verlassen frees by those marks, so it has to run before
// another category opens and once more at the end.
uint8_t Schnell_Laden_Modus = 0;
Button Laden_Sichern_Zeile[2] = {{"Speichern", 220, 426, 1, 1, 0}, {"Laden", 348, 426, 1, 0, 0}};
Button Vereinswechsel_Zeile[4] = {{"Tabelle", 156, 350, 1, 1, 0},
                                  {"Mannschaft", 238, 350, 1, 0, 0},
                                  {"Finanzen", 330, 350, 1, 0, 0},
                                  {"Stadion", 412, 350, 1, 0, 0}};
// oeffnen raises this to 1 just around a page's first drawing; a redraw from the loop, after a
// toggle for instance, runs with 0.
uint8_t Tabelle_Einflug_Erlaubt = 0;

namespace {

// The values double as indices into the page's nine buttons and into offen, so their order must
// match the labels of the options page: kAutomatik is 5, the sixth button, and kHauptmenue is 8,
// the shared return button.
enum Kategorie : int32_t {
    kBeenden = 0,
    kLadenSichern,
    k3D,
    kEinstellungen,
    kEditor,
    kAutomatik,
    kNeuerSpieler,
    kVereinswechsel,
    kHauptmenue,
};

// A reference into the shared menu entries: what is written here outlives the screen and decides
// where it reopens. That is why the ways out of category 0 put another category back first.
int32_t& kategorie() { return Menue_Eintrag[Menue_Optionen]; }
// The category to return to when a quit question is declined or a save is done. The loop sets it
// just before it enters kBeenden or kLadenSichern.
int32_t vorherige = kLadenSichern;
// Stays set after the settings page has closed, so that the settings are taken over when the
// screen ends even if another category was opened in between.
bool einstellungen_geoeffnet = false;
Scroll_View slot_regler;
RastPort* slot_tafel = nullptr;
constexpr int32_t kSlots = 20;
// Which category's pictures are held, so that closing frees only what is there.
bool offen[9] = {};

// The list lies in Background2RP as on the screen, so that a row's highlight is removed from it.
void slot_liste_ablegen() {
    if (slot_tafel && Background2RP) Blit(slot_tafel, 0, 0, 440, 340, Background2RP, 100, 60);
}
// Serves both as the slider's callback and as the step after a slider hit. The copy comes second
// so that Background2RP receives the panel as the table call leaves it.
void slot_rollen() {
    Get_Tabelle_SaveLoad(slot_regler.y_value);
    slot_liste_ablegen();
}

// Index of the selected row button, 0 when none is selected.
int32_t vereinswechsel_seite() {
    for (int32_t i = 0; i < 4; ++i)
        if (Vereinswechsel_Zeile[i].selected) return i;
    return 0;
}

// The steps every opener shares, with the category's page drawn between them.
template <typename Page>
void oeffnen(RastPort* picture, Button* buttons, int32_t k, Page page) {
    Set_Pointer(UhrPointer);
    // Starts from the clean background, which wipes the former category's page from the picture.
    if (picture && BackgroundRP) Blit(BackgroundRP, 0, 0, 640, 480, picture, 0, 0);
    Auswahl_Loeschen(buttons, 9);
    // Set before page() runs, so the page's drawing already finds the new category as the current
    // one.
    kategorie() = k;
    if (buttons) buttons[k].selected = 1;
    if (picture && buttons) Draw_Buttons(picture, buttons, 9);
    if (picture && k == kLadenSichern) Draw_Pulldown(picture, Laden_Sichern_Zeile, 2);
    if (picture && k == kVereinswechsel) Draw_Pulldown(picture, Vereinswechsel_Zeile, 4);
    if (picture && Helv11) Set_Font(picture, Helv11, 17, 2);
    Verein_Kopfzeile();
    // Everything so far went into the picture; after the wait it reaches the screen in one copy.
    Wait_Vbl(1);
    if (picture && ScreenRP) Blit(picture, 0, 0, 640, 480, ScreenRP, 0, 0);
    // Marked before page() acquires anything, so that Optionen_Seite_Verlassen releases whatever
    // the page opens.
    offen[k] = true;
    Tabelle_Einflug_Erlaubt = 1;
    page();
    Tabelle_Einflug_Erlaubt = 0;
    Set_Pointer(StdPointer);
}

// Opens a category on Background2RP. kBeenden and kHauptmenue have no page and fall to the
// default: the loop handles the first through beenden and leaves on the second.
void kategorie_oeffnen(int32_t k, Button* buttons) {
    RastPort* picture = Background2RP;
    switch (k) {
    case kLadenSichern: Optionen_Laden_Sichern_Zeigen(picture, buttons); break;
    case k3D: Optionen_3D_Zeigen(picture, buttons); break;
    case kEinstellungen:
        einstellungen_geoeffnet = true;
        Optionen_Einstellungen_Zeigen(picture, buttons);
        break;
    case kEditor: Optionen_Editor_Zeigen(picture, buttons); break;
    case kAutomatik: Optionen_Automatik_Zeigen(picture, buttons); break;
    case kNeuerSpieler: Optionen_Neuer_Spieler_Zeigen(picture, buttons); break;
    case kVereinswechsel: Optionen_Vereinswechsel_Zeigen(picture, buttons); break;
    default: break;
    }
}

// What a pass asks of the loop.
enum class Weiter { Bleiben, Nach_Durchgang, Sofort, Abschied };

// Only the answer 1 counts as yes; every other result of the dialog is taken as no.
bool frage(int32_t manager, const char* text, int32_t kind) { return Manager_Dialog(manager, text, kind) == 1; }

// Category 0: the removal and quit questions.
Weiter beenden(Button* buttons) {
    const int32_t m = Aktueller_Manager;
    bool ende_bestaetigt = false;
    // 0xFF means that no manager has been removed yet. Once one has been, a further removal is not
    // offered and the only question left is whether to quit.
    if (Anzahl_Manager >= 2 && Abgang_Manager != 0xFF) {
        if (!frage(m, "Sie k\x94nnen pro Spieltag nur einen Manager entfernen! Wollen Sie das Programm beenden?", 773)) {
            kategorie_oeffnen(vorherige, buttons);
            return Weiter::Bleiben;
        }
        // The quit question has just been answered with yes, so the general one further down is
        // skipped.
        ende_bestaetigt = true;
    } else if (Anzahl_Manager >= 2) {
        // A no here does not end the method: it goes on to the quit question below. A no to the
        // second confirmation returns to the previous page without asking about quitting.
        if (frage(m, "Soll der aktuelle Manager aus dem Spielstand entfernt werden ?", 2)) {
            if (frage(m, "Diese Aktion ist nicht R\x81" "ckg\x84ngig zu machen!", 2)) {
                Abgang_Manager = uint8_t(m);
                // Without this the entry would stay on kBeenden and the screen would reopen with
                // the quit questions.
                kategorie() = vorherige;
                return Weiter::Abschied;
            }
            kategorie_oeffnen(vorherige, buttons);
            return Weiter::Bleiben;
        }
    }
    if (!ende_bestaetigt && !frage(m, "Wollen Sie dieses unbeschreiblich tolle Programm wirklich schon beenden?", 773)) {
        kategorie_oeffnen(vorherige, buttons);
        return Weiter::Bleiben;
    }
    // Set before the offer to save, because laden_sichern looks at it after a successful save and
    // then ends the screen at once. Optionen_Menue clears it again when the loop ends in any way
    // other than Abschied or Sofort.
    Abschied_Gewaehlt = 1;
    if (!Spiel_Gesichert &&
        frage(4, "Das aktuelle Spiel ist noch nicht gespeichert.\rWollen Sie nun speichern?", 2)) {
        kategorie_oeffnen(kLadenSichern, buttons);
        return Weiter::Bleiben;
    }
    kategorie() = vorherige;
    return Weiter::Abschied;
}

// Category 1: the row, the slot list and its slider.
Weiter laden_sichern(int16_t* opponents, int8_t* kinds) {
    Weiter w = Weiter::Bleiben;
    const int32_t row = Pulldown_Select(Background2RP, Laden_Sichern_Zeile, 2, 0, 0);
    // A click on the button already selected changes nothing and needs no redraw.
    if (row >= 0 && !Laden_Sichern_Zeile[row].selected) {
        Auswahl_Loeschen(Laden_Sichern_Zeile, 2);
        Laden_Sichern_Zeile[row].selected = 1;
        Draw_Pulldown_Saved(ScreenRP, Background2RP, Laden_Sichern_Zeile, 2);
    }
    const int32_t zeile = Spielstand_Zeile_Waehlen(Background2RP);
    if (zeile >= 0) {
        // The hit test counts rows from the top of the visible part: row 2 with slot 6 at the top
        // is slot 8.
        const int32_t slot = zeile + Erster_Slot_Sichtbar;
        if (Laden_Sichern_Zeile[0].selected) {
            // In this mode saving is refused: the click only switches the row over to loading.
            // Waiting for the release keeps the same press from loading the slot in the next pass.
            if (Schnell_Laden_Modus) {
                Laden_Sichern_Zeile[0].selected = 0, Laden_Sichern_Zeile[1].selected = 1;
                Draw_Pulldown_Saved(ScreenRP, Background2RP, Laden_Sichern_Zeile, 2);
                Wait_Release();
                return w;
            }
            // An empty slot and the slot of the running game are written without a question.
            const bool fragen = Spielstand_Belegt(slot) && slot != Aktueller_Slot;
            if (!fragen || frage(4, "M\x94" "chten Sie den Spielstand wirklich \x81" "berschreiben?", 0)) {
                // Cleared first, so that a mark left by an earlier attempt cannot suppress the
                // failure notice below.
                Slot_Abgebrochen = 0;
                if (Spielstand_Sichern(slot, 1)) {
                    Spiel_Gesichert = 1;
                    Manager_Hinweis(4, "Ihr Spiel wurde korrekt gespeichert.");
                    // When quitting is under way the save was the last step: the method returns
                    // here, before the list is drawn again.
                    if (Abschied_Gewaehlt) return Weiter::Sofort;
                    kategorie() = vorherige;
                    w = Weiter::Nach_Durchgang;
                } else if (!Slot_Abgebrochen) {
                    Manager_Hinweis(4, "Ihr Spiel konnte nicht gespeichert werden.");
                }
                // Done after a failed or cancelled save as well, and before the list is drawn, so
                // that the list is built anew.
                Cache_Gueltig = 0;
                Slot_Liste_Zeichnen(ScreenRP, slot_tafel);
                slot_liste_ablegen();
                Set_Pointer(StdPointer);
            }
        } else if (Spielstand_Belegt(slot)) {
            // The question over an unsaved game comes once the row's press is let go, so that
            // the press does not answer it.
            const bool fragen = !Schnell_Laden_Modus && !Spiel_Gesichert;
            if (fragen) Wait_Release();
            if (!fragen ||
                frage(4, "Das aktuelle Spiel ist noch nicht gespeichert.\rWollen Sie wirklich laden?", 2)) {
                Set_Pointer(UhrPointer);
                const int32_t geladen = Spielstand_Slot_Laden(slot, opponents, reinterpret_cast<uint8_t*>(kinds));
                if (geladen == 1) {
                    Manager_Hinweis(4, "Ihr Spiel wurde korrekt geladen.");
                    // Has to follow the load, since the loaded game may have another current
                    // manager.
                    Load_FTasten(Aktueller_Manager, FTasten);
                    if (!Schnell_Laden_Modus) Wappen_Anzeige_Erneuern();
                    // A game just loaded has no unsaved changes, so quitting or loading again asks
                    // nothing.
                    Spiel_Gesichert = 1;
                    w = Weiter::Nach_Durchgang;
                } else if (geladen != 2) {
                    // A game already loaded in this run was refused with its own notice, and
                    // the running game was left untouched: no word of damage then.
                    Manager_Hinweis(4, "W\x84hrend des Ladens trat ein Fehler auf. Der aktuelle Spielstand k\x94nnte "
                                       "besch\x84" "digt sein.");
                }
                Set_Pointer(StdPointer);
            }
        }
        // Without this wait a button still held would pick the same row again in the next pass.
        Wait_Release();
    }
    if (ScreenRP && Scroll_View_Check(&slot_regler, ScreenRP, -1, -1)) slot_rollen();
    return w;
}

// Category 5: the automation page's sliders, cards, expenses and formation.
void automatik() {
    if (Automatik_Regler_Pruefen()) Get_Tabelle_Automatik();
    const int32_t frage_karte = Automatik_Nachfrage_Waehlen();
    // The result counts from 1: a hit of 3 flips the second byte of card 2, and values below 1 are
    // no hit.
    if (frage_karte >= 1) {
        Automatik_Karte(frage_karte - 1)[1] ^= 1;
        Get_Tabelle_Automatik();
    }
    const int32_t ausgaben = Automatik_Ausgaben_Waehlen();
    if (ausgaben == 1) {
        const int32_t n = Rechner_Eingabe("zus Geplant:", 0, 90000000, 1000000, 1, 1000000, 1500000);
        // -1 from the calculator leaves the planned amount as it was; the page is drawn again
        // either way.
        if (n != -1) *Automatik_Ausgaben() = n;
        Get_Tabelle_Automatik();
    }
    // The card switches are tested only when the expenses reported no hit, so one click cannot do
    // both.
    if (ausgaben == -1) {
        const int32_t karte = Automatik_Schalter_Waehlen();
        if (karte >= 0) {
            Automatik_Karte(karte)[0] ^= 1;
            HOST_LOG("options", Debug, "automation card %d set to %d", int(karte), int(Automatik_Karte(karte)[0]));
            Get_Tabelle_Automatik();
        }
    }
    // The formations react only while card 12 is switched on.
    if (Automatik_Karte(12)[0]) {
        const int32_t f = Automatik_Formation_Waehlen();
        if (f >= 13 && f < 21) {
            uint8_t* formationen = Automatik_Formationen();
            // Hits 13 to 20 stand for formations 0 to 7, and at most one is set. The old value is
            // kept before all are cleared: hit 15 sets formation 2, or, if it was already set,
            // leaves none chosen.
            const uint8_t was = formationen[f - 13];
            for (int i = 0; i < 8; ++i) formationen[i] = 0;
            formationen[f - 13] = uint8_t(was ^ 1);
            Get_Tabelle_Automatik();
        }
    }
}

// Category 6 on its first pass: a manager more, unless the day or the count forbids it.
void neuer_spieler() {
    Anim_Clear(0);
    // Kept because the call for a new manager may change the current one; it is put back below on
    // every path.
    const uint8_t m = Aktueller_Manager;
    if (Abgang_Manager != 0xFF) {
        Meldung("In dieser Runde kann kein Manager hinzu kommen.");
    } else if (Anzahl_Manager >= 4) {
        Meldung("Sie spielen schon mit vier Spielern");
    } else {
        // The clock's former state is written back afterwards, so a clock that was already stopped
        // does not start running.
        const int32_t lief = Uhr_Anhalten();
        Call_Manager_Neu(0, 1);
        Uhr.active = lief;
    }
    Aktueller_Manager = m;
    Anim_Start(0);
    // Moves the entry off this category, otherwise the next opening of the screen would try to add
    // a manager again.
    kategorie() = kLadenSichern;
}

// Category 7: the change button, the list of interested clubs and the row.
Weiter vereinswechsel(int16_t* opponents, int8_t* kinds) {
    // A change of club returns before the list and the row are tested, as both belong to the
    // former state; the screen then ends after this pass.
    if (Vereinswechsel_Knopf_Pruefen() >= 0) {
        Vereinswechsel_Ausfuehren(opponents, kinds);
        Wappen_Anzeige_Erneuern();
        return Weiter::Nach_Durchgang;
    }
    const int32_t eintrag = Vereinswechsel_Liste_Pruefen();
    if (eintrag >= 0) {
        Vereinswechsel_Eintrag_Setzen(eintrag);
        Get_Tabelle_VereinsWechsel(vereinswechsel_seite());
    }
    const int32_t i = Pulldown_Select(Background2RP, Vereinswechsel_Zeile, 4, 0, 0);
    if (i >= 0) {
        Auswahl_Loeschen(Vereinswechsel_Zeile, 4);
        Vereinswechsel_Zeile[i].selected = 1;
        Get_Tabelle_VereinsWechsel(i);
        Draw_Pulldown_Saved(ScreenRP, Background2RP, Vereinswechsel_Zeile, 4);
    }
    return Weiter::Bleiben;
}

}  // namespace

// Null is accepted because oeffnen passes its buttons on before testing them.
void Auswahl_Loeschen(Button* records, int32_t n) {
    if (!records) return;
    for (int32_t i = 0; i < n; ++i) records[i].selected = 0;
}

void Optionen_Seite_Verlassen() {
    if (BackgroundRP && ScreenRP) {
        // The strip at x 545 is the place of the slot slider; it and its counterpart at x 75 are
        // restored whichever category was open.
        Blit(BackgroundRP, 545, 155, 20, 176, ScreenRP, 545, 155);
        Blit(BackgroundRP, 75, 155, 20, 176, ScreenRP, 75, 155);
    }
    if (offen[kEditor]) Restore();
    if (offen[kLadenSichern]) {
        Scroll_View_Free(&slot_regler);
        slot_regler = Scroll_View{};
        Spielstand_Liste_Freigeben();
        // Takes over the result of the release, so that the next opening can tell by null whether
        // to allocate a panel.
        if (slot_tafel) slot_tafel = Free_RP(slot_tafel);
    }
    if (offen[kEinstellungen]) Einstellungen_Freigeben();
    if (offen[k3D]) Szenen_Seite_Verlassen();
    if (offen[kAutomatik]) Automatik_Verlassen();
    if (offen[kVereinswechsel]) Vereinswechsel_Freigeben();
    // With the marks cleared, a second call releases nothing twice: the loop calls this on a
    // button hit and again on leaving.
    for (bool& o : offen) o = false;
}

void Optionen_Laden_Sichern_Zeigen(RastPort* picture, Button* buttons) {
    oeffnen(picture, buttons, kLadenSichern, [] {
        if (!slot_tafel) slot_tafel = Open_Lock_RP(440, 340, Screen_Depth);
        Slot_Liste_Oeffnen(ScreenRP, slot_tafel);
        slot_liste_ablegen();
        slot_regler = Scroll_View{};
        // The track is the view less its offset on both sides: 20 - 2 * 2 = 16 wide and 176 - 2 *
        // 4 = 168 high.
        slot_regler.view_x = 545, slot_regler.view_y = 155, slot_regler.view_width = 20, slot_regler.view_height = 176;
        slot_regler.ball_x_offset = 2, slot_regler.ball_y_offset = 4;
        slot_regler.frame_width = 16, slot_regler.frame_height = 16, slot_regler.frame_count = 16;
        slot_regler.track_width = 16, slot_regler.track_height = 168;
        // The highest first row is 20 - 5 = 15, which puts the last five slots, 15 to 19, at the
        // end of the track.
        slot_regler.y_max = int16_t(kSlots - 5);
        slot_regler.y_value = int16_t(Erster_Slot_Sichtbar);
        slot_regler.callback = slot_rollen;
        if (ScreenRP) Scroll_View_Init(&slot_regler, ScreenRP, 545, 155);
    });
}

void Optionen_3D_Zeigen(RastPort* picture, Button* buttons) {
    oeffnen(picture, buttons, k3D, [picture] {
        Szenen_Optionen_Zeichnen(picture, BackgroundRP);
        Szenen_Seite_Oeffnen();
    });
}

void Optionen_Einstellungen_Zeigen(RastPort* picture, Button* buttons) {
    oeffnen(picture, buttons, kEinstellungen, [picture, buttons] { Einstellungen_Seite_Zeichnen(picture, buttons); });
}

void Optionen_Editor_Zeigen(RastPort* picture, Button* buttons) {
    oeffnen(picture, buttons, kEditor, [picture] { Editor_Oeffnen(picture); });
}

void Optionen_Automatik_Zeigen(RastPort* picture, Button* buttons) {
    oeffnen(picture, buttons, kAutomatik, [] {
        Umfeld_Holen();
        Get_Tabelle_Automatik();
    });
}

void Optionen_Neuer_Spieler_Zeigen(RastPort* picture, Button* buttons) {
    oeffnen(picture, buttons, kNeuerSpieler, [] { Get_Tabelle_NeuerSpieler(); });
}

void Optionen_Vereinswechsel_Zeigen(RastPort* picture, Button* buttons) {
    // Prepared ahead of the shared steps, because the page drawn within them already needs the
    // data.
    Vereinswechsel_Vorbereiten();
    oeffnen(picture, buttons, kVereinswechsel, [] { Get_Tabelle_VereinsWechsel(vereinswechsel_seite()); });
}

int32_t Optionen_Menue(int32_t, Button* buttons, int16_t* opponents, int8_t* kinds) {
    // The last digit of a request is the category: 5 and 15 both open category 5. A negative value
    // means no request and keeps the stored entry.
    if (Menue_Anforderung >= 0) kategorie() = Menue_Anforderung % 10;
    Menue_Anforderung = -1;
    einstellungen_geoeffnet = false;
    vorherige = kLadenSichern;
    Umfeld_Holen();
    // An entry on the return button opens no page; the loop makes one pass and ends.
    bool verlassen = kategorie() == kHauptmenue;
    kategorie_oeffnen(kategorie(), buttons);
    Set_Pointer(StdPointer);
    bool neuer_spieler_erledigt = false;
    bool abschied = false;
    for (;;) {
        Weiter w = Weiter::Bleiben;
        // The editor is exempt, so button state 2 does not leave the screen while it is open. The
        // wait keeps the press from reaching whatever follows.
        if (Get_Buttons() == 2 && kategorie() != kEditor) {
            Wait_Release();
            break;
        }
        const int32_t id = Button_Select(Background2RP, buttons, 9);
        if (id >= 0 && id <= 8) {
            Optionen_Seite_Verlassen();
            if (id == kHauptmenue) break;
            if (id == kBeenden || id == kLadenSichern) vorherige = kategorie();
            // Only the entry changes here; the questions come from the switch below, in the same
            // pass.
            if (id == kBeenden) kategorie() = kBeenden;
            else kategorie_oeffnen(id, buttons);
            // A new click on a button allows the new-manager step to run once more.
            neuer_spieler_erledigt = false;
        }
        switch (kategorie()) {
        case kBeenden: w = beenden(buttons); break;
        case kLadenSichern: w = laden_sichern(opponents, kinds); break;
        case k3D: Szenen_Seite_Schritt(); break;
        case kEinstellungen: Einstellungen_Seite_Schritt(); break;
        case kEditor: Editor_Schritt(); break;
        case kAutomatik: automatik(); break;
        case kNeuerSpieler:
            if (!neuer_spieler_erledigt) {
                neuer_spieler();
                neuer_spieler_erledigt = true;
                w = Weiter::Nach_Durchgang;
            }
            break;
        case kVereinswechsel: w = vereinswechsel(opponents, kinds); break;
        default: break;
        }
        // Leaves at once, without looking at function keys, quick calls or the clock;
        // Nach_Durchgang still lets the pass finish.
        if (w == Weiter::Abschied || w == Weiter::Sofort) {
            abschied = true;
            break;
        }
        if (w == Weiter::Nach_Durchgang) verlassen = true;
        if (Menue_Anforderung < 0) Check_FTasten(FTasten, Menue_Optionen, buttons);
        if (Menue_Anforderung < 0) Check_Quickbar();
        if (Menue_Anforderung >= 0) {
            // A request for the category already open is dropped. Any other stays set and ends the
            // loop, so that the caller still finds it: with category 5 open, 5 is dropped and 15
            // leaves.
            if (Menue_Anforderung == kategorie()) Menue_Anforderung = -1;
            else verlassen = true;
        }
        // Drawn into both pictures, since pages are rebuilt from BackgroundRP and restored from
        // Background2RP.
        Uhr_Zeichnen(Background2RP);
        Uhr_Zeichnen(BackgroundRP);
        if (Zugzeit_Abgelaufen) verlassen = true;
        if (verlassen) break;
    }
    if (!abschied) Abschied_Gewaehlt = 0;
    // Comes before the closing below, which frees the settings page if it is still open.
    if (einstellungen_geoeffnet) Einstellungen_Uebernehmen();
    Optionen_Seite_Verlassen();
    return 0;
}
