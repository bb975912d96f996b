// The search page of the player menu: the form that describes the wanted player (age and
// strength ranges, skills, traits, price class), the chart of the manager's own squad beside it,
// the value estimate of the described player and the talent scout's order.
#pragma once

#include <cstdint>

struct RastPort;
struct Button;

/// The four position buttons "Tor", "Abwehr", "Mittelfeld", "Angriff" of the page.
extern Button Suchen_Positionen[4];
/// The range being dragged: low and high before the change.
extern uint8_t Suchen_Arbeitsbytes[2];
/// The profile the form shows and edits (null: none).
extern uint8_t* Suchen_Profil;

/// The value of the described player: from the middle values of the ranges, in whole 10,000s.
int32_t Suchwert_Berechnen(const uint8_t* profile);
/// The x offset of value v on a slider of the width (maximum 32 age, 100 strength).
int32_t Bereichsregler_Position(int32_t v, int32_t width, int32_t maximum);

void Get_Tabelle_Suchen(RastPort* picture, RastPort* background);
void Get_Tabelle_Suchen_Profil(RastPort* picture, RastPort* background, uint8_t* profile);
/// The chart of the squad analysis (218 x 290), kept between visits until Free_Suchen_Pics; null
/// when not held. Whoever changes the squad it shows frees it.
extern RastPort* Suche_Ergebnis_Bild;
/// Draws the chart, made from the squad analysis when it is not held.
void Draw_Suchen_Chart(RastPort* picture);
void Free_Suchen_Pics();
void Suchen_Beschriftung(RastPort* picture);
void Spielertyp_Zeigen(RastPort* picture, int32_t x, int32_t y, const uint8_t* flags);
void Raum_Zeigen(RastPort* picture, int32_t x, int32_t y, const uint8_t* flags);
void Preis_Zeigen(RastPort* picture, int32_t x, int32_t y, const uint8_t* flags);

/// Slider 0 the age (maximum 32), 1 the strength (maximum 100).
void Bereichsregler_Zeichnen(RastPort* picture, int32_t x, int32_t y, int32_t width, uint8_t low,
                             uint8_t high, int32_t slider);
/// Moves the low or high end to the pointer's x; equal ends are pushed one apart.
void Bereichsregler_Setzen(int32_t x, int32_t width, uint8_t* low, uint8_t* high, int32_t slider);
/// 1 when the slider was clicked (the range set, redrawn and the callback called), else -1.
int32_t Bereichsregler_Pruefen(void (*callback)(), int32_t x, int32_t y, int32_t width, uint8_t* low,
                               uint8_t* high, int32_t slider);
void Alter_Bereich_Zeigen();
void Staerke_Bereich_Zeigen();
void Spielerwert_Zeigen();

/// The index of the clicked toggle after the button's release, else -1.
int32_t Spielertyp_Waehlen();
int32_t Raum_Waehlen(const uint8_t* flags);
int32_t Preis_Waehlen(const uint8_t* flags);

/// The talent scout's offer; the weeks of the order stay 0 unless one was booked.
void Talentsucher_Dialog();
void Talentsucher_Zeigen(RastPort* picture);
/// The weeks field of the dialog: a click on its left half takes a week off, on its right half adds one.
void Suchdauer_Gewaehlt();
/// The cost of a scout for the weeks, at home or also abroad.
int32_t Talentsucher_Kosten(int32_t weeks, int32_t abroad);
/// Books the order once the manager agreed: false (weeks 0) when the account cannot pay it.
bool Talentsucher_Buchen(int32_t m, int32_t weeks, int32_t home, int32_t abroad);
