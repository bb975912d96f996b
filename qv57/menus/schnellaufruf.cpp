// Quick calls (see schnellaufruf.h).
#include "menus/schnellaufruf.h"

#include "host/log.h"
#include "league/hallenturnier.h"
#include "league/neues_spiel.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/wettbewerb.h"
#include "management/spieler_menue.h"
#include "management/suchen_seite.h"
#include "match/hooks.h"
#include "match/minuten.h"
#include "match/spieltag_anzeige.h"
#include "match/szene3d.h"
#include "menus/optionen.h"
#include "menus/setup_menue.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/saved_screens.h"
#include "platform/kit/buttons.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tmp_files.h"
#include "platform/system/program_main.h"

// Opens single pages of the season, dates, players, options and set-up menus from elsewhere in the
// game and returns when the page is left. A typical call builds a Rahmen to save the caller's
// screen, checks that both background pictures exist, fills Schnell_Seite with its entries beside
// "Weiter" and hands it to the menu through laufen. Rahmen has no destructor, so a call that saved
// or fetched something must itself end with zurueck, or with ohne_zurueck when no menu ran. The
// loading and new-manager calls pass their result on through Spiel_Gesichert.
Button Schnell_Seite[9];
int32_t Aufruf_Wettbewerb_Art = -1;
int32_t Schnellaufruf_Aktiv = 0;
// Setup_Reiter_Bestimmen reads this at the start of a quick run: when set, the pool page marks the
// results from Toto_Ausgang, otherwise it marks none.
uint8_t Toto_Auswertung = 0;

namespace {

// The quick page's places: the menu bar's.
constexpr int32_t kPos[9][2] = {{73, 1}, {41, 39}, {16, 82}, {0, 129}, {0, 303},
                                {16, 350}, {41, 393}, {73, 431}, {576, 416}};
constexpr int32_t kHauptmenueBild = 887, kSetupBild = 910;
constexpr int32_t kHalle_Minuten = 40;
// A Spielminute of this much or more carries an offset that bypasses the display settings: 245
// becomes 45 again in anzeigen and the call is shown.
constexpr int32_t kImmer = 200;

// Rewrites all nine records, so no label or mark of an earlier quick call survives. Setup_Menue
// ends its loop on index 8, which is why that button is enabled here for each page.
void seite_leeren() {
    Clear_Buttons(Schnell_Seite, 9);
    for (int i = 0; i < 9; ++i) Schnell_Seite[i] = Button{"", kPos[i][0], kPos[i][1], 0, 0, 0};
    Schnell_Seite[8].label = "Weiter";
    Schnell_Seite[8].enabled = 1;
}
void eintrag(int32_t i, const char* label, uint8_t marked) {
    Schnell_Seite[i].label = label;
    Schnell_Seite[i].enabled = 1;
    Schnell_Seite[i].selected = marked;
}

// Writes the bare pixel block of row_bytes times height, without its dimensions, so bild_laden
// must be given a picture of the same size.
void bild_sichern(RastPort* picture, const char* name) {
    Save_Tmp(name, picture->bitmap->plane, picture->bitmap->row_bytes * picture->bitmap->height);
}
void bild_laden(RastPort* picture, const char* name) {
    Load_Tmp(name, picture->bitmap->plane, picture->bitmap->row_bytes * picture->bitmap->height);
}

// What a call saved of the caller's screen, and gives back.
struct Rahmen {
    bool sichern;
    bool referenz;
    // True once this object has written rasen.tmp; zurueck then never loads a file that a missing
    // Background2RP kept from being written.
    bool rasen = false;
    Rahmen(bool backup, bool frame_pics) : sichern(backup), referenz(frame_pics) {
        if (referenz) Get_Frame_Pics();
        if (!sichern) return;
        if (Background2RP) {
            bild_sichern(Background2RP, "rasen.tmp");
            rasen = true;
        }
        Save_Screen("call.tmp");
    }
    static bool bilder() { return BackgroundRP && Background2RP; }
    // Puts back Background2RP and, if wanted, the screen before the frame pictures are released.
    // Clearing referenz keeps a second call from releasing them twice.
    void zurueck(bool bildschirm = true) {
        if (sichern) {
            if (rasen && Background2RP) bild_laden(Background2RP, "rasen.tmp");
            if (bildschirm) Restore_Screen("call.tmp");
        }
        if (referenz) Free_Frame_Pics();
        referenz = false;
    }
    // For the early exits: no menu has drawn anything, so only the frame pictures are released and
    // the saved copies stay unread.
    void ohne_zurueck() {
        if (referenz) Free_Frame_Pics();
        referenz = false;
    }
};

// Runs a menu on the quick page with its page's remembered entry set for the call.
template <typename Menu>
void laufen(int32_t& remembered, int32_t entry, Menu run) {
    // The menu may change the remembered page while it runs, as the set-up tabs do with
    // Setup_Reiter. If that was 6 before a TOTO call, it is 4 during the call and 6 again
    // afterwards.
    const int32_t before = remembered;
    remembered = entry;
    Schnellaufruf_Aktiv = 1;
    run();
    Schnellaufruf_Aktiv = 0;
    remembered = before;
}

void suche_freigeben() {
    if (Suche_Ergebnis_Bild) Suche_Ergebnis_Bild = Free_RP(Suche_Ergebnis_Bild);
}

// The display settings decide whether a call during a match is shown (the minute
// adjustments and the row check come first).
bool anzeigen(int32_t record) {
    if (Spielminute == 0) return true;
    // Turns the hall's minute 40 into 90, so the settings are read from column 2 instead of column
    // 1. Spielminute keeps the new value.
    if (record >= 0 && Hallenturnier_Aktiv && Spielminute == kHalle_Minuten) Spielminute = 90;
    if (Spielminute >= kImmer) {
        Spielminute -= kImmer;
        return true;
    }
    if (record >= 0) {
        // Column 1 holds the settings up to minute 45, column 2 those for later minutes.
        const int32_t column = Spielminute <= 45 ? 1 : 2;
        const int32_t kind = Wettbewerb_Art_Von(record);
        // Kind 13 depends on two rows of settings, 2 and 3, and is hidden only when both entries
        // of the column are set.
        if (kind == 13) {
            if (Einstellungen[9 * 2 + column] && Einstellungen[9 * 3 + column]) return false;
        } else if (kind >= 0 && kind + 5 < 20 && Einstellungen[9 * (kind + 5) + column]) {
            // Other kinds use row kind + 5 of nine entries each: kind 3 in minute 30 reads entry 9
            // * 8 + 1 = 73, and a nonzero value hides the call.
            return false;
        }
    }
    Spielfeld_Neu = 1;
    return true;
}

// The stage of the record along its kind's chain; 0 when the chain does not reach it.
int32_t stufe(int32_t record) {
    for (int32_t n = 0; n < Anzahl_Wettbewerbe; ++n) {
        const int32_t r = Get_Wettbewerb(Aufruf_Wettbewerb_Art, n);
        if (r == record) return n;
    }
    return 0;
}

}  // namespace

void Call_UebrigeSpiele(int32_t record, int32_t, int32_t backup) {
    if (!anzeigen(record)) return;
    if (record >= 0) Saison_Wettbewerb_Stufe = uint8_t(stufe(record));
    bool praesentation = false;
    // The presentation has to end before Rahmen saves the screen; the flag lets the menu's lambda
    // start it again afterwards.
    if (Praesentation_Aktiv) {
        Spieltag_Anzeige_Beenden();
        Praesentation_Aktiv = 0;
        praesentation = true;
    }
    if (Szene_Aktiv) {
        Szene_Aktiv = 0;
        End_Scene();
    }
    Rahmen rahmen(backup != 0, false);
    if (!Rahmen::bilder()) return;
    seite_leeren();
    eintrag(1, "\x9A" "brige@Spiele", 1);
    HOST_LOG("league", Debug, "other matches of record %d shown", int(record));
    const int32_t n = Wettbewerbe_Zaehlen(nullptr);
    // The limit of 11 is the size of Saison_Wettbewerb_Liste, whatever count comes back.
    for (int32_t i = 0; i < n && i < 11; ++i)
        Saison_Wettbewerb_Liste[i].selected = Saison_Wettbewerb_Arten[i] == Aufruf_Wettbewerb_Art ? 1 : 0;
    if (record >= 0 && Wettbewerb_Art_Von(record) == 9) Saison_Wettbewerb_Auswahl = 9;
    laufen(Menue_Eintrag[Menue_Saison], 1, [&] {
        Saison_Menue(Background2RP, 0, Schnell_Seite);
        Spielfeld_Neu = 1;
        if (praesentation) {
            Spieltag_Anzeige_Neu();
            Anzeigetafel_Zeichnen();
            Praesentation_Aktiv = 1;
        }
    });
    rahmen.zurueck();
}

void Call_Ligaspiele(int32_t, int32_t backup, int32_t mode) {
    Rahmen rahmen(backup != 0, true);
    if (!Rahmen::bilder()) return rahmen.ohne_zurueck();
    seite_leeren();
    eintrag(3, "Liga@spiele", 0), eintrag(6, "St\x84rken", 0), eintrag(7, "Tabelle", 0);
    // The same number serves as place on the quick page and as remembered entry of the season
    // menu.
    const int32_t page = mode == 0 ? 3 : mode == 1 ? 6 : 7;
    Schnell_Seite[page].selected = 1;
    if (mode == 0) {
        // The fixtures open on "Paarungen" with "Daten A", whatever options were chosen before.
        Auswahl_Loeschen(Paarungen_Schalter, 7);
        Paarungen_Schalter[0].selected = Paarungen_Schalter[5].selected = 1;
    }
    laufen(Menue_Eintrag[Menue_Saison], page, [] { Saison_Menue(Background2RP, 0, Schnell_Seite); });
    rahmen.zurueck();
}

void Call_Kalender(int32_t mode, int32_t club_a, int32_t club_b) {
    Rahmen rahmen(true, false);
    seite_leeren();
    eintrag(7, "Kalender", 1);
    laufen(Menue_Eintrag[Menue_Termine], 7,
           [&] { Termine_Menue(Background2RP, 0, Schnell_Seite, mode, club_a, club_b); });
    rahmen.zurueck();
}

void Call_Aufstellung(int32_t row, int32_t, int32_t backup) {
    Rahmen rahmen(backup != 0, true);
    if (!Rahmen::bilder()) return rahmen.ohne_zurueck();
    seite_leeren();
    eintrag(2, "Vertr\x84ge", 1);
    HOST_LOG("players", Debug, "contracts page called for row %d", int(row));
    laufen(Spieler_Seite, 7, [row] {
        Vertraege_Uebergabe = row;
        Spieler_Menue(Background2RP, 0, Schnell_Seite, 1);
        // Back to -1, so that the row is handed over for this one run only.
        Vertraege_Uebergabe = -1;
    });
    // The squad the search chart shows may have changed.
    suche_freigeben();
    rahmen.zurueck();
}

void Call_Suchen() {
    Rahmen rahmen(true, false);
    seite_leeren();
    eintrag(1, "Suchen", 1);
    laufen(Spieler_Seite, 6, [] { Spieler_Menue(Background2RP, 0, Schnell_Seite, 1); });
    rahmen.zurueck();
}

int32_t Call_Laden(int32_t, int32_t backup) {
    // Rahmen does not save BackgroundRP, so zurueck does not bring its former content back.
    if (BackgroundRP) Load_Gfx_Into(BackgroundRP, kHauptmenueBild);
    Rahmen rahmen(backup != 0, true);
    if (!Rahmen::bilder()) {
        rahmen.ohne_zurueck();
        return 0;
    }
    seite_leeren();
    eintrag(1, "Laden@Sichern", 0);
    Schnell_Laden_Modus = 1;
    // Cleared first, so that a nonzero value after the menu can only come from this run.
    Spiel_Gesichert = 0;
    Laden_Sichern_Zeile[0].selected = 0, Laden_Sichern_Zeile[1].selected = 1;
    // Scratch day tables as large as the loader's rebuild of them writes (eight opponents).
    int16_t opponents[8] = {};
    int8_t kinds[4] = {};
    laufen(Menue_Eintrag[Menue_Optionen], 1, [&] { Optionen_Menue(0, Schnell_Seite, opponents, kinds); });
    Schnell_Laden_Modus = 0;
    Toto_Auswertung = 0;
    // The caller goes on with a loaded game, not with the screen it had: putting that back would
    // show it for a frame before the game's own screen.
    rahmen.zurueck(Spiel_Gesichert == 0);
    return Spiel_Gesichert;
}

int32_t Call_Manager_Neu(int32_t, int32_t backup) {
    Rahmen rahmen(backup != 0, true);
    suche_freigeben();
    if (!Rahmen::bilder()) {
        rahmen.ohne_zurueck();
        return 0;
    }
    Neues_Spiel_Einstellungen(Anzahl_Manager);
    rahmen.zurueck();
    return Spiel_Gesichert;
}

int32_t Call_TOTO(int32_t, int32_t backup) {
    Rahmen rahmen(backup != 0, true);
    if (!Rahmen::bilder()) {
        rahmen.ohne_zurueck();
        return 0;
    }
    seite_leeren();
    eintrag(4, "TOTO", 0);
    // The set-up menu remembers its tab in Setup_Reiter.
    laufen(Setup_Reiter, 4, [] {
        // Must be set before Setup_Menue, which evaluates it once at its start.
        Toto_Auswertung = 1;
        Setup_Menue(Background2RP, 0, Schnell_Seite, 1);
        Toto_Auswertung = 0;
    });
    rahmen.zurueck();
    return 0;
}

void Call_Setup_Aufstellung(int32_t, int32_t backup) {
    Rahmen rahmen(backup != 0, true);
    suche_freigeben();
    if (!Rahmen::bilder()) return rahmen.ohne_zurueck();
    seite_leeren();
    eintrag(7, "Aufstel@lung", 0);
    laufen(Setup_Reiter, 7, [] {
        // The set-up picture is about to overwrite both backgrounds. They go to files of their
        // own, because rasen.tmp may still hold the copy Rahmen made.
        bild_sichern(BackgroundRP, "gr11.tmp");
        bild_sichern(Background2RP, "gr22.tmp");
        Load_Gfx_Into(BackgroundRP, kSetupBild);
        Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
        Setup_Menue(Background2RP, 0, Schnell_Seite, 1);
        bild_laden(BackgroundRP, "gr11.tmp");
        bild_laden(Background2RP, "gr22.tmp");
    });
    rahmen.zurueck();
}
