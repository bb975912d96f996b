// The offers screen where a human manager bids for a player of the transfer market, with its
// entry points: preparing a direct-purchase place, offering one of his own players, the
// contract estimate lines and the entry of one bonus value.
#pragma once

#include <cstdint>

struct RastPort;

/// 0 the ordinary market, 1 poaching, 2 contract offers for free transfers.
extern uint8_t Transfermodus;
/// Set by the league's monthly events around their use of the screen: leaving it decides.
extern uint8_t Angebot_Sofort_Entscheiden;
/// The open screen's market slot, loan mode and estimate percent (92-108).
extern int32_t Angebot_Slot;
extern int32_t Angebot_Leihe;
extern int32_t Angebot_Schaetzung;
/// The contract-years slider's kept position (years - 1).
extern int32_t Vertragsjahre_Position;

/// Place 0-43; loan 1 for a loan bid; view -1 the current manager bids, -2 he looks at his own
/// player. False.
bool Get_Tabelle_Angebot(int32_t place, int32_t loan, int32_t view, int32_t flag);
/// Draws the screen of the place over the current screen (the open screen's own pictures while it runs).
void Angebot_Zeigen(int32_t place, int32_t view);
/// Place 0-3 prepares market place 40 + place (4: false at once); true when only prepared.
bool Kaufangebot_Starten(int32_t slot, int32_t loan, int32_t price_factor, int32_t min_wage_percent,
                         int32_t prepare_only, int32_t place);
/// Puts the player of the current manager's squad position on the market.
void Spieler_Anbieten(int32_t position, int32_t first_slot);
void Angebot_Vertragszeilen(RastPort* surface, int32_t years, int32_t backgrounds, int32_t x, int32_t y);
/// Kind 0-6; true when a value was entered.
bool Praemie_Eingeben(uint8_t* value, int32_t kind, char* text_a, char* text_b);

/// The outcome of submitting bid q of place k: 0 back to the screen, 1 the screen ends.
int32_t Angebot_Abgeben(int32_t place, int32_t q);
/// The bid slot of the current manager's club at the place: his bid, else the first free, else -1.
int32_t Angebot_Gebot_Suchen(const uint8_t* entry);
/// The wage (fee_button 0) or fee button of bid q at place k: a notice when the club has no bid
/// slot there, or for the fee in contract-offer mode; else the calculator's amount is stored.
/// True when an amount was stored.
bool Angebot_Betrag_Eingeben(int32_t place, int32_t q, int32_t fee_button);
/// Leaving the screen: the decision asked for runs, a fee-less bid loses its bonuses.
void Angebot_Verlassen(int32_t place, int32_t q);

// The screen's frame: buttons, the contract-years slider and the work picture.
void Angebot_Rahmen_Oeffnen();
void Angebot_Rahmen_Schliessen();
/// The contract-years slider's action for position p (years p + 1): the years shown and the
/// estimate lines that follow them.
void Vertragsjahre_Regler(int32_t p);
/// The second slider's action: it only records its position.
void Angebot_Regler_Merken(int32_t p);
/// The two sliders' last positions, -1 after the frame opened.
extern int32_t Angebot_Regler[2];
