// The assistant's automation switches: the working copy the options menu's "Automatik" page
// shows and changes, its loading from and storing into the current manager's record and
// option entry, and the page's pointer routines.
#pragma once

#include <cstdint>

#include "platform/kit/scroll_ball.h"

struct RastPort;

/// Where the switches live in a manager record: item k of the block at 3108 + 8k.
namespace MA {
constexpr int Block = 3108;
constexpr int Transfers = 3108;
constexpr int Vertraege = 3116;
constexpr int Eintritt = 3124;
constexpr int Werbung = 3132;
constexpr int Regler_1 = 3136;
constexpr int Anlagen = 3140;
constexpr int Regler_2 = 3144;
constexpr int Stadion = 3148;
constexpr int Bilanz = 3156;
constexpr int Bilanz_Warnung = 3157;  ///< kept per manager, in an unused byte of the item
constexpr int Ausgaben = 3160;
constexpr int Lager = 3164;
constexpr int Lager_Fragen = 3165;
constexpr int Regler_3 = 3168;  ///< kept per manager, in an unused word after the block
}  // namespace MA

/// The working copy: per card its switch and second byte, the formation flags, the three
/// slider values and the planned additional expenses.
struct Automatik_Daten {
    uint8_t karten[13][2];
    uint8_t formationen[8];
    int32_t regler[3];
    int32_t ausgaben;
};
extern Automatik_Daten Automatik_Kopie;

/// Fills the working copy from the current manager.
void Umfeld_Holen();
/// Writes the working copy back to the current manager and reruns his line-up.
void Automatik_Speichern();
void Automatik_Verlassen();
/// A card label centred at x: the part before '@' at y, the rest at y + 16, shadowed.
void Automatik_Beschriftung(RastPort* picture, const char* label, int32_t x, int32_t y, int32_t on);
/// The card clicked (-1 none).
int32_t Automatik_Schalter_Waehlen();
/// Card + 1 of a clicked second-byte field, 0 while over one, -1 over none.
int32_t Automatik_Nachfrage_Waehlen();
/// 1 clicked, 0 hovered, -1 otherwise.
int32_t Automatik_Ausgaben_Waehlen();
/// 13 + n for a click on formation n, -1 otherwise.
int32_t Automatik_Formation_Waehlen();
void Automatik_Regler_1(int32_t value);
void Automatik_Regler_2(int32_t value);
void Automatik_Regler_3(int32_t value);
/// The three sliders, at the foot of cards 8 ("Werbung"), 9 ("Anlagen") and 5 ("Vertr\x84ge").
extern Scroll_View Automatik_Schieber[3];
constexpr int32_t Automatik_Regler_Max = 100;
/// Sets the sliders up at their values and draws them into the page's table picture, whose
/// top left is at (x, y) on the screen.
void Automatik_Regler_Zeichnen(RastPort* table, int32_t x, int32_t y);
/// The page's slider poll: 1 when a slider changed.
int32_t Automatik_Regler_Pruefen();
void Automatik_Regler_Freigeben();
uint8_t* Automatik_Karte(int32_t k);
int32_t* Automatik_Ausgaben();
uint8_t* Automatik_Formationen();
