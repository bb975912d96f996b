// The questions every part of the game asks of the world's numbering (squad slots, leagues,
// levels, nations, managed clubs, strengths, short names), the one path money takes, the new
// stadium record, the bonus file, staff salaries and the small helpers the league screens share.
#pragma once

#include <cstdint>

struct RastPort;

void Get_Kader_Bereich(uint16_t team, uint16_t* first, uint8_t* count);
int16_t Get_Verein_Von_Slot(int16_t slot);
uint8_t Get_Liga(uint16_t team);
uint8_t Get_Liga_Ebene(uint16_t team);
uint8_t Verein_Nation(uint16_t team);
uint16_t Get_Verein_Nation(uint16_t team);
uint8_t Get_Spieler_Nation(uint16_t player);
bool Nation_Gleichgestellt(uint8_t nation);
/// Out index: the managing manager, 255 when none.
bool Ist_Manager_Verein(uint16_t team, uint8_t* manager = nullptr);
/// Flag 1 counts incoming transfers, flag 2 counts injured and suspended players too.
uint8_t Kader_Anzahl(uint16_t team, uint8_t flags);
int32_t Spieler_Staerke(uint32_t skills, int flag);
void Get_Verein_Kurzname(uint16_t team, char* text);
void Kader_Slots_Tauschen(uint8_t manager, int32_t b, int32_t c, int32_t d, int32_t e);
bool Manager_Verein_Belegt(uint16_t club, int32_t n);
bool Manager_Bild_Belegt(uint8_t picture, int32_t n);
void Manager_Eindeutig_Machen(int32_t m);
int32_t Spieler_Platz_Abstand(int32_t slot, int32_t x, int32_t y);
void Spielerpool_Entfernen(int32_t flag, int32_t key);
void Transferliste_Bereinigen(int32_t manager);
/// Level 0-5 (above 2 one lower, at most template 4); flag 1 the larger stands.
void Stadion_Erzeugen(uint8_t* record, int32_t level, int32_t flag);
/// The facility values of the five stadium templates and the facilities' random ranges.
extern const uint8_t Stadionvorlage[5][22];
extern const uint8_t Stadion_Bereich[22][2];
/// The three code letters of the bonus file.
extern const char Bonus_Codes[4];
void Bonusdatei_Anwenden();
void Kader_Durchschnittsalter(uint8_t league, int32_t* out, int flag);
int32_t Personal_Gehalt(int32_t category);
extern const int32_t Personal_Gehaelter[3][10];
/// Adds (add set) or takes back the salary of staff item b of category a in the current
/// manager's running staff cost of youth team a.
void Personal_Kosten_Buchen(int32_t a, int32_t b, int32_t add);
/// Whether manager m has hired the category-0 item of level b - 2 (never for b below 2).
bool Personal_Stufe_Pruefen(int32_t m, int32_t b);
/// Whether manager m's hired medical staff (category 1) treat the injury kind of a skills word.
bool Personal_Behandelt(int32_t m, uint32_t skills);

bool Konto_Buchen(uint8_t manager, int32_t amount, bool forced);
/// Every amount booked per manager record since the program started (costs positive): the log
/// that accounts for each change of a balance.
extern int64_t Konto_Buchungen[5];
char* Kontostand_Text(char* text);

/// Sets the next table screen's title (the table widget's left and right texts). A second text of 1-4 names the club of manager n - 1; a text over 70 characters keeps the
/// title as it was; no text empties it.
void Tabelle_Titel_Verein(const char* text, intptr_t second);

char* Zahl_Mit_Einheit(char* text, int32_t value, const char* unit, const char* suffix);
char* Vorzeichen_Text(char* text, int32_t* value);
int32_t Wert_Min(const int32_t* values, int32_t n);
int32_t Wert_Max(const int32_t* values, int32_t n);
uint8_t Add_Clamped_Byte(uint8_t* byte, int32_t add, int32_t lo, int32_t hi);
void Tempo_Delay(int32_t row);

/// The saved screen pieces (at most four): a fifth push reports program error 402.
void Bild_Stapel_Push(int32_t x, int32_t y, int32_t w, int32_t h);
void Bild_Stapel_Push_Versetzt(int32_t x, int32_t y, int32_t w, int32_t h, RastPort* picture, int32_t ox,
                               int32_t oy);
void Bild_Stapel_Blit(int32_t x, int32_t y, int32_t w, int32_t h);
/// The club's record of a kind with its opponent ("3:1 gegen ..."); text 482 when none.
char* Ergebnis_Text(uint16_t club, int32_t kind, char* text);
/// First participant of knock-out round r in a competition record's list.
int32_t Runden_Beginn(int32_t record, int32_t round);
/// Stores the starting eleven's pitch points and formation bytes as preset b of the match mode.
void Aufstellung_Vorlage_Speichern(int32_t first_slot, int32_t preset);
RastPort* Draw_Frame_Old(RastPort* context, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
/// Width of the first n characters in the picture's font (the text is cut and restored).
uint32_t Text_Width_Prefix(RastPort* picture, char* text, int32_t n);
/// The next table screen's title: a name (the current manager's by default) and the date.
void Tabelle_Titel_Manager(const char* name);
/// The shared work picture, counted in Spiel_Optionen byte 7.
extern RastPort* Arbeitsbild;
RastPort* Arbeitsbild_Holen();
void Arbeitsbild_Freigeben();

/// The club a screen marks (0xFFFF none); its name stands out in lists.
extern uint16_t Markierter_Verein;
/// A club's list colour: a human manager's club (the current one's while his turn is on), the
/// marked club, else the default.
int32_t Verein_Farbe(uint16_t team, int32_t colour);
/// The average per match of a table row's goals: mode 0 scored, 1 or 2 conceded, 3 both.
char* Schnitt_Text(char* text, int32_t row, int32_t mode);
/// Appends a club's strength summary (keeper, defence, midfield, attack; a class for teams
/// known only by it) and returns its strength for the mask.
int32_t Verein_Staerke_Text(char* text, uint16_t club, uint16_t mask, int32_t mode);
/// Draws a number's digits right to left, digit d the d-th width x height cell of the digits
/// picture, cells width + 1 apart; x is the number's right end, or its middle when centred.
void Zahl_Zeichnen(RastPort* target, RastPort* digits, int32_t x, int32_t y, uint32_t number, int32_t base,
                   int32_t width, int32_t height, int32_t centre);
/// Highlights a rectangle until the pointer leaves it; false when a button or key ended it.
bool Warte_Pointer_Verlassen(int32_t x, int32_t y, int32_t w, int32_t h);
/// Letters and digits, and the other characters input field n takes.
bool Zeichen_Erlaubt(uint8_t c, int32_t field);
/// The line-up screen's title with the current manager's club.
void Titel_Aufstellung();
/// The next of the 31 steps of the busy display; settings byte 141 hides it unless asked.
void Fortschritt_Zeigen(int32_t restart, int32_t explicit_request);
/// The two picture sets a picture script draws from (values above 100 the second).
extern RastPort** Bildfolge_Bilder[2];
extern int32_t Bildfolge_Anzahl[2];
/// Plays a picture script (255 ends it; 0 and six bytes set the rectangle x, y, w / 4, h / 4);
/// with an abort delay it stops after the first picture. Returns the pictures drawn.
int32_t Bildfolge_Abspielen(const uint8_t* script, int32_t count, int32_t abort_delay);
/// Announces the winner of an honour (mode 0, one club) or a cup's home entrants (mode 1, the
/// clubs below 90 one by one) unless settings byte 78 + 9 x mode hides it; a key or button
/// that ends it is returned.
int32_t Auslosung_Zeigen(int32_t mode, int32_t category, const uint16_t* clubs, int32_t count);
/// Shows the clubs moving between a level and the next, pair by pair.
void Auf_Abstieg_Zeigen(RastPort* picture, int32_t level, const uint16_t* down, const uint16_t* up, int32_t count);
