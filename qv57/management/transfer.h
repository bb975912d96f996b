// Carrying out a transfer: the player leaves the selling (or lending) club for the club whose
// bid was accepted, with his new contract, the loan records, the histories and both line-ups.
#pragma once

#include <cstdint>

/// The newest outright signing from another human manager's club per manager: player + 1, 0 none.
/// The post-match club events read and clear it.
extern int32_t Neuzugang[4];

/// The player's place in the club's squad, -1 when he is not there.
int32_t Kader_Position(uint16_t club, uint16_t player);
/// Moves the slot's player from seller (4095 a free pool) to buyer on bid `bid` of the entry;
/// the fee has been paid already. Every condition is checked before anything moves: a refused
/// transfer gives the fee back and changes nothing else.
bool Transfer_Durchfuehren(uint16_t seller, int32_t slot, uint16_t buyer, const uint8_t* entry, int32_t bid);
