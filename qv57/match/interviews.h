// The press: events noted for a human manager's club, the interviews about them on match days,
// the manager's standing with ten people of the football world, the factor that standing
// gives other decisions, and the daily training grades.
#pragma once

#include <cstdint>

/// The class of an event kind: 1 before a match (1-13), 2 about the match (14-40), 4 the rest
/// (41-70); 0 above 70.
int32_t Interview_Klasse(int32_t kind);

/// One noted event: kind, speaker, subject player, extra value, second subject, a club.
constexpr int32_t Ereignis_Groesse = 10;
extern uint8_t Vereinsereignisse[5][10][Ereignis_Groesse];
extern uint8_t Vereinsereignis_Anzahl[5];
/// What the noting code sets before it notes an event: subject player, extra value, second
/// subject, a club.
struct Ereignis_Subjekt_Werte {
    uint16_t spieler = 4095;
    uint8_t wert = 0;
    uint16_t zweiter = 4095;
    uint16_t verein = 357;
};
extern Ereignis_Subjekt_Werte Ereignis_Subjekt;
/// Notes the match sets for the assessment: red-carded player + 1, penalty scorer + 1, sold
/// player + 1, player fouled without a whistle + 1, the referee's decisive wrong decisions,
/// scorer of several goals + 1 and his goals, a conceded offside goal, an own irregular goal.
namespace IN {
constexpr int Rot = 0, Elfmeter = 1, Verkauft = 2, Gefoult = 3, Schiedsrichter = 4, Torjaeger = 5,
              Torjaeger_Tore = 6, Abseits_Gegentor = 7, Irregulaer = 8;
}
extern int32_t Interview_Notizen[5][9];
/// Hard fouls of the match, counted by the match report.
extern int32_t Harte_Fouls;

/// Notes an event; nonzero when it was entered.
int32_t Vereinsereignis_Eintragen(int32_t manager, int32_t kind);
int32_t Interviews_Fuehren(int32_t manager, int32_t class_mask);
void Ereignisse_Loeschen(int32_t manager, int32_t class_mask);
/// One interview about one entry; the answer chosen (1-3).
int32_t Interview_Fuehren(int32_t manager, int32_t entry);
void Antwort_Auswerten(int32_t manager, int32_t question, int32_t answer);
/// Flags 1 before the manager's match, 2 after it with the report record, 4 at the day's end.
void Spiel_Bewertung(int32_t manager, uint16_t opponent, const uint8_t* record, int32_t flags);
/// Adjusts a value 0-200 in place by the manager's standing, weighted by row 0-3.
void Faktoren_Anwenden(int32_t manager, int32_t row, int32_t* value);
void Tagesform_Wuerfeln(int32_t manager);

// The tables of the press (interview_texte.cpp).
extern const char* const Interview_Texte[70][7];
extern const char* const Interview_Sprecher[10];
extern const uint16_t Sprecher_Profil[10];
extern const uint16_t Antwort_Profil[70][6];
extern const int8_t Antwort_Spieler[70][6];
extern const int8_t Antwort_Team[70][6];
extern const int8_t Ansehen_Gewichte[4][10];

/// The reporter asking (0-3) while the interview screen is up.
extern uint8_t Interview_Reporter;
/// The interview-speech switch (on as shipped).
extern uint8_t Interview_Sprache;

// The interview screen and the speech player; without a screen nothing is drawn, and the
// answer is the one under the pointer while the left button is down.
void Interview_Bild_Aufbauen();
void Interview_Bild_Freigeben();
void Interview_Frage_Zeigen(int32_t speaker, const char* text);
void Interview_Antworten_Zeigen(const char* a, const char* b, const char* c);
/// The answer 0-2 under the pointer, highlighted, when the left button is down; else -1.
int32_t Interview_Antwort_Waehlen();
void Interview_Statuszeile(const char* text);
int32_t Interview_Symbol_Zeigen();
/// For each of count standing bytes the gauge step 185 + value / 10 (72 x 25, transparent)
/// at (x + 90 i, y) of the picture.
void Tacho_Zeichnen(struct RastPort* picture, int32_t x, int32_t y, const uint8_t* values, int32_t count);
void Skript_Abspielen(const char* script);
