// The engine of the transfer market: the weekly decision over the market entries and their bids,
// completing a transfer (the seller's choice, the player's consent, the fee, a wage compensation
// and the news), the managers an important transfer concerns, refilling the market from the free
// pools and the computer clubs, and the clubs' profiles at a new game.
#pragma once

#include <cstdint>
#include <deque>

/// 0 in the weekly run; k asks to decide market place k - 1 at once.
extern int32_t Sofortentscheidung;
/// Set when a transfer went through.
extern uint8_t Transfer_Erfolgt;
/// Alternates the first club of the seller search (0 or 1).
extern uint8_t Verkauf_Start;
/// The settings: transfer news only to the managers concerned (on as shipped), and no further
/// recipients for an important transfer (off as shipped).
extern uint8_t Transfernews_Betroffene;
extern uint8_t Transfernews_Keine_Interessenten;

/// Decides the market entries whose time has come; force (the season turn) decides every one.
void Transfermarkt_Entscheiden(int32_t force);
/// Completes or refuses the transfer of market place `place` to bid `bid`; true when he moved.
bool Transfer_Abschliessen(int32_t place, uint16_t player, uint8_t* entry, int32_t bid, uint16_t bidder,
                           int32_t accepted, int32_t any_human, int32_t seller_manager, int32_t bids,
                           int32_t skip_negotiation);
/// The human managers (bit per manager) an important transfer between the clubs concerns.
uint32_t Transfer_Interessenten(uint16_t seller, uint16_t buyer);
/// Puts players of the free pools and of computer clubs on the market.
void Transfermarkt_Auffuellen();
/// A random slot of [first, end) whose player may go on the market, -1 when none.
int32_t Pool_Spieler_Waehlen(int32_t first, int32_t end);
/// Puts a player of the computer club that can spare one best on the market.
void Verkaufskandidat_Waehlen(int32_t first, int32_t end);
/// The club's two profile values (club word bits 8-11) from its squad.
void Vereinsprofil_Setzen(uint16_t club);

/// The full-screen transfer decision: the winning bid 0-3, 255 when there is none.
int32_t Transfer_Entscheidung(uint8_t* entry, uint16_t player, int32_t leader, int32_t seller_decides,
                              int32_t save_screen);
