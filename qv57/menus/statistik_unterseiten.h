// The further-statistics screens: eternal table, winners, transfers, successes, minutes,
// possibilities, curves, finances, World Cup with the country panel, series and records; and
// the rows of the winners, eternal-table and transfer lists they print.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;
struct Scroll_View;

// Rows of the lists.
extern Scroll_View Sieger_Regler;
extern Scroll_View Ewige_Regler;
extern Scroll_View Transfer_Regler;
void Sieger_Liste_Vorbereiten(int32_t kind);
void Sieger_Zeilen_Drucken(RastPort* picture, int32_t y);
int32_t Sieger_Liste_Pruefen();
void Sieger_Liste_Freigeben();
/// "Relativ" chosen in the options: the relative mode; a kind other than -1 becomes the table's.
int32_t Ewige_Tabelle_Berechnen(const Button* options, int32_t kind);
void Ewige_Zeilen_Drucken(RastPort* picture, int32_t y);
int32_t Ewige_Liste_Pruefen(const Button* options, int32_t kind);
void Ewige_Rollen_Setzen(void (*callback)());
void Ewige_Liste_Freigeben();
/// The manager's transfers of the season split into the two columns; the rows, at most 4.
int32_t Transfer_Zeilen_Anzahl();
/// Transfer number k of column c (0 sold, 1 bought), -1 none.
int32_t Transfer_Eintrag(int32_t column, int32_t k);
int32_t Transfer_Spalte_Laenge(int32_t column);
extern int32_t Transfer_Erster;
void Transfer_Liste_Vorbereiten();
void Transfer_Zeilen_Drucken(RastPort* picture, int32_t y);
int32_t Transfer_Liste_Pruefen();
void Transfer_Liste_Freigeben();

// Eternal table, winners and transfers.
struct Knopf_Feld {
    int32_t x, y, w, h;
};
extern Knopf_Feld Ewige_Knoepfe[5];
extern uint8_t Ewige_Knopf_Aktiv_Flags[5];
extern Knopf_Feld Sieger_Knoepfe[9];
extern uint8_t Sieger_Knopf_Aktiv_Flags[9];
/// "Absolut" and "Relativ".
extern Button Ewige_Optionen[2];
int32_t Get_Tabelle_Ewige(RastPort* screen, RastPort* background, int32_t unused);
void Ewige_Rollen();
void Ewige_Knoepfe_Zeichnen(RastPort* picture, int32_t x, int32_t y, int32_t bx, int32_t by);
int32_t Ewige_Knopf_Waehlen();
int32_t Ewige_Knopf_Aktiv();
int32_t Get_Tabelle_Sieger(RastPort* screen, RastPort* background, int32_t unused);
void Sieger_Rollen();
void Sieger_Knoepfe_Zeichnen(RastPort* picture, int32_t x, int32_t y, int32_t bx, int32_t by);
int32_t Sieger_Knopf_Waehlen();
int32_t Sieger_Knopf_Aktiv();
int32_t Get_Tabelle_Transfer(RastPort* screen, RastPort* background, int32_t unused);
void Transfer_Rollen();
void Ewige_Steuern(RastPort* screen);
void Sieger_Steuern(RastPort* screen);

// Successes and minutes.
/// The last season of the successes charts (0-47).
extern int32_t Erfolge_Letzte_Saison;
extern RastPort* Erfolge_Zeilen[3];
/// The bar whose lines are shown, -1 none.
extern int32_t Erfolge_Gezeigt;
void Erfolge_Saison_Setzen();
void Erfolge_Balken_Zeichnen(RastPort* picture);
void Erfolge_Details_Zeigen(int32_t season);
int32_t Erfolge_Balken_Finden();
void Erfolge_Zeile_Zeigen(const char* text, int32_t line);
void Erfolge_Zeilen_Freigeben();
/// The page's loop step: the lines of the bar under the pointer, emptied when it leaves.
void Erfolge_Pruefen();
int32_t Get_Tabelle_Minuten(RastPort* screen, RastPort* background);
RastPort* Minuten_Bild_Laden(int32_t chart);

// Possibilities, curves and finances.
extern Button Moeglichkeiten_Knoepfe[4];
extern Button Kurven_Knoepfe[8];
/// Six point counts, then six curves of 38 heights.
struct Kurven_Daten_Tabelle {
    int32_t anzahl[6];
    int32_t y[6][38];
};
extern Kurven_Daten_Tabelle Kurven_Tabelle;
/// One series of values turned into heights of a curve (scale 230 limited, or 70 unlimited).
struct Kurven_Reihe {
    const int64_t* werte;
    int32_t anzahl;
    int64_t maximum, minimum;
};
void Kurve_Skalieren(const Kurven_Reihe& reihe, int32_t absolute, int32_t scale, bool limited, int32_t* out);
/// The series the curves read: per matchday, per home match and per period, newest last.
struct Manager_Verlauf {
    int32_t spieltage, heimspiele, perioden;
    uint8_t platz[38], staerke[38];
    uint8_t wert[38];
    int32_t zuschauer[38], eintritt[38];
    int32_t werbung[38], kontostand[38], vermoegen[38];
    uint8_t zusatz[38];
    int32_t kosten[38];
};
/// A manager's histories from his record: per league match, per league home match and per week
/// (the newest 38), oldest first.
void Manager_Verlauf_Holen(int32_t manager, Manager_Verlauf* out);
void Kurven_Daten(int32_t absolute);
void Stadion_Kurven_Daten(int32_t absolute);
int32_t Get_Tabelle_Moeglichkeiten(RastPort* screen, RastPort* background, int32_t transition);
int32_t Get_Tabelle_Kurven(RastPort* screen, RastPort* background);
int32_t Get_Tabelle_Finanzen(RastPort* screen, RastPort* background);
/// The columns' categories of the last possibilities screen (index 18 - place), -1 beyond the league.
extern int32_t Moeglichkeiten_Spalten[18];
extern int32_t Moeglichkeiten_Wappen_Spalte;
void Moeglichkeiten_Steuern(RastPort* screen);
void Kurven_Steuern(RastPort* screen);

// World Cup, country panel, series and records.
struct Flaggen_Punkt {
    int32_t x, y, nation;
};
constexpr int32_t Flaggen_Gitter_Max = 72;
extern Flaggen_Punkt Flaggen_Gitter[Flaggen_Gitter_Max];
extern int32_t Flaggen_Gitter_Anzahl;
extern Flaggen_Punkt Flaggen_Rangliste[4];
extern int32_t Flaggen_Rangliste_Anzahl;
extern uint32_t WM_Punkte[62];
extern uint16_t WM_Rangliste[62];
extern uint8_t WM_Erster;
extern Scroll_View WM_Regler;
extern int32_t WM_Karten_Versatz;
extern int32_t WM_Letztes_Land;
void WM_Statistik_Vorbereiten();
/// The scores and ranking from the World-Cup results.
void WM_Rangliste_Berechnen();
int32_t Get_Tabelle_WM(RastPort* screen, RastPort* background);
int32_t WM_Zeilen_Zeigen(RastPort* picture, int32_t first);
void Flagge_Merken(int32_t x, int32_t y, int32_t nation);
int32_t Flagge_Finden();
void Land_Info_Zeigen(RastPort* target, int32_t club);
void WM_Rollen();
int32_t WM_Liste_Pruefen();
void WM_Liste_Freigeben();
void WM_Steuern();
int32_t Get_Tabelle_SerienRekorde(RastPort* screen, RastPort* background);
const char* Rekord_Text(int32_t row, int32_t column);

/// Frees what the sub-screens hold.
void Statistik_Unterseiten_Aufraeumen();
