// The line-up screen: the working records of the manager's team and of the next opponent, the
// 440 x 350 picture with the bench strip, the pitch, the formation strip and the player panel,
// the rules of exchanging places (line-up between matches, substitutions during one), dragging,
// the instruction sliders, the stored formations and the Automatik weights.
#pragma once

#include <cstdint>

#include "league/spieldaten.h"

struct Button;
struct RastPort;

/// Entry flags of a working record.
namespace AF {
constexpr int32_t Da = 0x01;         ///< a player stands in the place
constexpr int32_t Bank = 0x02;
constexpr int32_t Torwart = 0x10;
constexpr int32_t Reserve = 0x20;    ///< reserve or absent
constexpr int32_t Feld = 0x40;       ///< on the pitch
constexpr int32_t Gesperrt = 0x100;  ///< a reserve during a match: cannot be clicked
constexpr int32_t Fest = 0x180;      ///< the opponent's, or a club without a human manager
constexpr int32_t Bankspieler = 0x03, Reservist = 0x21, Feldspieler = 0x41;
}  // namespace AF

/// One team on the screen.
struct Aufstellung_Ansicht {
    int32_t farben[3];  ///< the side's shirt colours (high and low row) and the club's colour byte
    int32_t flags[24];
    int32_t platz[24];
    int32_t nummer[24];      ///< shirt number 1-32
    int32_t pos[24][2];      ///< symbol corner in the 440 x 229 area of strip and pitch
    int32_t art[24];         ///< 0-4 the fit hand, 5 knocked
    int32_t regler[24][4];   ///< slider positions in pixels
};
extern Aufstellung_Ansicht Aufstellung_Team;
extern Aufstellung_Ansicht Aufstellung_Gegner;
/// The club on show, the next opponent (-1 none), the substitutions made and the foreigners on
/// the pitch; the strength scale of the last team loaded.
extern int32_t Aufstellung_Verein;
extern int32_t Aufstellung_Gegnerverein;
extern int32_t Aufstellung_Wechsel;
extern int32_t Aufstellung_Auslaender;
extern int32_t Staerke_Kleinste, Staerke_Groesste;
/// The "Gegner" and "Raumdeckung" switches.
extern uint8_t Gegner_Zeigen;
extern uint8_t Raumdeckung_Zeigen;
/// Screen state: the selected entry, the dragged entry's drop target, -1 none.
extern int32_t Aufstellung_Auswahl;
/// The pitch kind 0-2 of a club's ground (pictures 70-72). The stadium record holds no byte for
/// it: it is a property of the ground drawn from the club's name, the same in every game and
/// after every load, so no save file carries it.
uint8_t Verein_Platzart(uint16_t club);
/// The pixel ranges of the four sliders.
extern const int32_t Regler_Bereich[4];
/// The manager record's three Automatik weights (player type, strength, condition).
constexpr int MD_Automatik = 563;

void Aufstellung_Init(RastPort* destination, RastPort* background);
void Aufstellung_Laden();
/// 1 when the places were exchanged, 0 when the rules refused.
int32_t Spieler_Tauschen(int32_t a, int32_t b, int32_t keep);
void Hallen_Partner_Setzen(int32_t entry, int32_t x, int32_t y);
/// Applies a drop of an own entry at screen point (x, y); target is the own entry or -1 and
/// opponent the opponent's entry or -1 under it. False when the symbol goes back.
bool Spieler_Absetzen(int32_t entry, int32_t x, int32_t y, int32_t target, int32_t opponent);
void Spieler_Ziehen(int32_t entry);
int32_t Eigene_Spieler_Pruefen(int32_t* click);
int32_t Gegner_Pruefen();
int32_t Spieler_Auswaehlen(int32_t entry);
void Spieler_Info_Zeigen(const Aufstellung_Ansicht* view, int32_t entry);
void Raumdeckung_Zeichnen(int32_t skip);
void Raumdeckung_Hervorheben(int32_t entry, int32_t colour);
/// Slider n (0-3) of the selected entry moved to position p.
void Regler_Setzen(int32_t n, int32_t p);
void Regler_Pruefen();
int32_t Formation_Knopf();
/// A click on button 0-7: held for a second it stores, else it selects (formations 1-8).
void Formation_Klick(int32_t button);
void Formation_Waehlen(int32_t f);
void Formation_Speichern(int32_t f);
void Formationen_Zeichnen(RastPort* picture, int32_t x, int32_t y);
void Automatik_Einstellen();
void DeInit();
/// One pass of a host's loop over the page: the six buttons ("Daten A", "Daten B", "Gegner",
/// "Aufstellung", "Automatik", "Raumdeckung"), the sliders, the own players, the opponent's and
/// the formation buttons. 1 or 2 when "Daten A" or "Daten B" closed the screen, else 0.
int32_t Aufstellung_Schritt(Button* buttons, RastPort* background);
/// The current formation 0-8 of the manager, and whether formation f (1-8) holds positions.
int32_t Aktuelle_Formation();
bool Formation_Definiert(int32_t f);
