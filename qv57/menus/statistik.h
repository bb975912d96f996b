// The statistics menu (entry 4 of the menu bar): the high-score, goal-scorer, fair-play,
// successes and further-statistics pages, their shared text layer and bar cache.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;

/// The page shown (button 3-8), kept while the program runs: the menu bar's remembered entry.
int32_t& Statistik_Seite();
/// The text layer of the statistics screens and the cache of the last built screen's bars.
extern RastPort* Statistik_TextRP;
extern RastPort* Statistik_HintergrundRP;
/// Whose bars the cache holds.
enum Statistik_Marke : int32_t {
    Marke_Fairplay,
    Marke_Ewige,
    Marke_Highscore,
    Marke_Transfers,
    Marke_Sieger,
    Marke_Torschuetzen,
    Marke_WM,
    Marken_Anzahl
};
extern uint8_t Statistik_Cache_Marken[Marken_Anzahl];
/// Sets one mark and clears the others; -1 clears all.
void Statistik_Marke_Setzen(int32_t mark);
/// The goal-scorer options and the sub-screens of the further-statistics page.
extern Button Torschuetzen_Optionen[5];
extern Button Statistik_Unterseiten[9];
/// The four "mehr" and four "anschauen" buttons beside the visible scorer rows.
extern Button Torschuetzen_Zeilen_Knoepfe[8];
/// The scene of each visible scorer row, -1 none.
extern int32_t Torschuetzen_Szene[4];
/// Per manager: the possibilities screen's mode word, 1 << the sub-screen last chosen.
extern uint16_t Moeglichkeiten_Modus[4];
/// Set while the goal-scorer page may replay scenes.
extern uint8_t Torszene_Wiedergabe;
/// The mode of the goal-scorer options: 2 goals, 4 assists, 6 both, plus 1 for the own club.
int32_t Torschuetzen_Modus();

/// Frees what the pages hold and puts back the default scroll callback a screen replaced.
void Statistik_Aufraeumen();
/// Installs a screen's own default scroll callback; the one it replaces is kept (only the
/// first time until Statistik_Aufraeumen) to be put back.
void Statistik_Rollen_Vorgabe(void (*callback)());
int32_t Statistik_Menue(RastPort* screen, int32_t unused, Button* page);

// The three screens of pages 3-5 and their scroll callbacks.
int32_t Get_Tabelle_Fairplay(RastPort* screen, RastPort* background, int32_t unused);
void Fairplay_Rollen();
int32_t Fairplay_Zeile_Waehlen(RastPort* screen);
/// The fair-play row highlighted, -1 none; the position the callback last handled.
extern int32_t Fairplay_Hervorgehoben;
extern int32_t Fairplay_Letzte_Position;
int32_t Get_Tabelle_Highscore(RastPort* screen, RastPort* background, int32_t unused);
void Highscore_Rollen();
int32_t Get_Tabelle_Torschuetzen(RastPort* screen, RastPort* background, int32_t unused);
void Torschuetzen_Rollen();
/// The rows of the goal-scorer list (at most 4) and its first entry shown.
int32_t Torschuetzen_Zeilen_Anzahl();
extern int32_t Torschuetzen_Erster;

/// The successes page and the nine sub-screens (their own screens' builders).
int32_t Get_Tabelle_Erfolge(RastPort* screen, RastPort* background, int32_t unused);
int32_t Statistik_Unterseite_Zeigen(int32_t h, RastPort* screen, RastPort* background);
void Statistik_Unterseite_Pruefen(int32_t h);
