// Ordering construction on the stadium pages: the day's discount, the offers of the inner
// facilities, stand blocks and surroundings, and placing a paid order.
#pragma once

#include <cstdint>

/// Per cent of the list price the current manager pays today; on the surroundings list each row
/// above the one asked for advances the generator once, so each row keeps its own discount.
int32_t Bau_Rabatt(int32_t row);
/// Options offered for inner facility 14 + n: 0 while it is under construction or complete.
int32_t Innenanlagen_Optionen(int32_t n, const uint8_t* stadium);
/// The list price of option k (k + 1 levels) of inner facility 14 + n.
int32_t Innenanlagen_Optionspreis(int32_t n, int32_t k);
/// Orders option k of inner facility 14 + n at discount d: speed-up offer, payment with the
/// sponsor, recording. True when the order was placed.
bool Innenanlage_Bestellen(int32_t n, int32_t k, int32_t d);
/// Orders the stand-block wish at discount d; a wish that costs nothing orders nothing. True when
/// the order was placed.
bool Tribuene_Bestellen(int32_t block, int32_t places, int32_t roof, int32_t upgrade, int32_t d);
/// The wanted places after a number entry's answer (-1 cancelled keeps the current size).
int32_t Tribuenen_Wunsch(int32_t block, int32_t answer);
/// Asks for the places of the stand-block wish through the number entry.
int32_t Tribuenen_Wunsch_Eingeben(int32_t block, int32_t wanted);
/// Surroundings row 0-7 (facility 4, 0, 6, 10, 2, 3, 1, 5) can be ordered one level up.
bool Peripherie_Ausbaubar(int32_t row);
/// The weeks an order of surroundings row 0-7 would take, half the weeks left of one in progress
/// included.
int32_t Peripherie_Wochen(int32_t row);
/// Asks whether to build surroundings row 0-7 and orders it at discount d; true when the manager
/// said yes (the page is rebuilt whether or not the payment went through).
bool Peripherie_Bestellen(int32_t row, int32_t d);

/// The data page's sliders: entry price (positions 0-30 give 5-35 DM), season-ticket price
/// (0-799 give 1-800 DM) and top surcharge (0-14 give 1-15 DM). A negative or unchanged
/// position changes nothing; true when the stored value changed.
bool Eintritt_Regler(int32_t position);
bool Dauerkarten_Regler(int32_t position);
bool Topzuschlag_Regler(int32_t position);
/// The slider positions of the stored values.
int32_t Eintritt_Position();
int32_t Dauerkarten_Position();
int32_t Topzuschlag_Position();
/// "Aktivieren": flips the top-surcharge switch the match day reads; returns the new state.
int32_t Topzuschlag_Schalten();
