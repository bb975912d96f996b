// The small operations of the transfer market many screens and monthly jobs share: taking a
// player out of a squad and recycling one who leaves the game world, foreigners and a squad's
// target counts, paying a fee with the buyer's agent, the contract offers for free transfers at a
// contract's end, extending expiring contracts, and a club's attractiveness for players.
#pragma once

#include <cstdint>

/// True when paid; the agent of a human buyer gives his discount.
bool Abloese_Zahlen(int32_t buyer, int32_t seller, uint32_t fee, int32_t position);
/// Nothing under the squad lock; club 4095 or -1 takes the player out of the market and pools.
void Spieler_Aus_Kader(uint16_t club, uint16_t player);
/// The player of the slot leaves for good and comes back young in a free pool.
void Spieler_Ersetzen(int32_t slot);
void Spieler_Neu_Erzeugen(uint16_t player);
/// Occupied slots of the range whose player is not of the nation, with the club's loaned-out ones.
int32_t Auslaender_Zaehlen(uint16_t club, int32_t first, int32_t count, int32_t nation);
/// The squad's target count per position 0-3.
const uint8_t* Positionsbedarf(uint16_t club);

/// Index of the entry; -1 when the list is full, -3 when the player is out on loan. Arguments of
/// -1 (a null bonus pointer) leave their fields as they are.
int32_t Angebot_Eintragen(int32_t index, int32_t player, int32_t club, int32_t courting, int32_t wage,
                          const uint8_t* bonuses, int32_t months, int32_t state);
void Angebot_Ablehnen(int32_t index, int32_t tell);
/// The state byte of the player's active offer, -1 when none.
int32_t Angebot_Status(uint16_t player);
int32_t Angebot_Finden(uint16_t player);
/// The monthly check that moves offers towards an agreement.
void Angebote_Pruefen();
/// New contract months, or 255 when the contract is not extended.
int32_t Vertrag_Verlaengern(uint16_t club, int32_t slot, int32_t bonus, int32_t manager);
/// The club's attractiveness for players, 0-127.
int32_t Verein_Attraktivitaet(uint16_t club);
