// The transfer decision: an auction of up to four bidding clubs around a ball that rolls to
// the best offer, the computer clubs' raises, the human bidders' raises and the seller's
// choice with the board's refusal.
#pragma once

#include <cstdint>

struct RastPort;

/// The auction's length in ball steps (5 ms each).
constexpr int32_t Auktion_Schritte = 2000;
/// The ball's target per seat, and the centre (index 4) it starts from.
extern const int32_t Auktion_Ziel[5][2];

/// The ball on its way: step 0..T, direction +1 out or -1 back, the seat it heads for (4 the
/// centre), its position and its animation frame 0-63.
struct Auktion_Ball {
    int32_t schritt = 0, richtung = 1, ziel = 4;
    int32_t x = 307, y = 227, frame = 0;
};
/// One step of the ball; true when its position changed.
bool Auktion_Ball_Schritt(Auktion_Ball& ball);

/// Salary and fee of the bidder each grow by a twentieth.
void Angebot_Erhoehen(uint8_t* entry, int32_t bidder);
/// The bidder with the best score (rated with the current manager 0).
int32_t Bestes_Angebot(uint8_t* entry);
/// One chance for each computer bidder but the leader to raise: 1 + the last one that raised, 0.
int32_t Computer_Bieten(uint8_t* entry, uint16_t player, int32_t leader);
/// The board's refusal in the seller's variant: fee x 1.5 (x 3 for a marked offer) below the
/// player's market value.
bool Angebot_Zu_Gering(const uint8_t* entry, int32_t bidder, uint16_t player);
/// Lays interface shape 23 + bidder over the bidder's seat of the picture, moved by dx, dy.
void Bieter_Platz_Zeichnen(int32_t bidder, RastPort* picture, int32_t dx, int32_t dy);
/// The time bar at 167,430 for a ball step; redrawn over its saved background only when its
/// length changed.
void Zeitbalken_Zeichnen(int32_t step);
/// A human bidder's raise: refused with "Konto nicht gedeckt!" when the manager's balance and
/// credit line do not cover the fee; true when raised.
bool Mensch_Erhoehen(uint8_t* entry, int32_t bidder);

// What the auction asks of the club management that another issue builds.
/// How attractive the club is for a player (at least 0).
int32_t Verein_Anziehung(uint16_t club);
