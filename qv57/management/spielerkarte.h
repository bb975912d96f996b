// The player card: the full-screen portrait of one player of a table row, with his data page
// (transfer rights, condition, contract, insurance, value, abilities) and, for human managers'
// players, the statistics page with the curves of his value, strength and form; the national
// coach nominates and drops players from it.
#pragma once

#include <cstdint>
#include <string>

struct RastPort;

/// The calling table's first squad slot and the club of the card's row.
extern int32_t Spielerkarte_Basis_Slot;
extern int16_t Spielerkarte_Verein;
/// The player on the card last drawn: number and slot (the poaching reads them).
extern int32_t Spielerkarte_Spieler;
extern int32_t Spielerkarte_Slot;

/// Opens the card of row n of the calling table when the row exists (1), else 0.
int32_t Spielerkarte_Oeffnen(int32_t first_slot, int32_t row);
/// The card of row `row` (slot = base slot + row); with save_screen the screen is kept in
/// "rasen.tmp" meanwhile. 1 when a nomination changed the national squad.
int32_t Spielerkarte(int32_t save_screen, int32_t row);

/// True when one of the 24 national slots holds the slot's player.
bool Ist_Nationalspieler(int32_t slot);

/// What the data page of a row shows.
struct Spielerkarte_Inhalt {
    bool gezeigt = false;   ///< false: a player lent out by another manager, nothing drawn
    uint16_t spieler = 4095;
    int32_t slot = -1;
    int32_t verein = -1;         ///< the shown club (small crests, first big crest)
    int32_t zweiter_verein = -1; ///< the borrowing club or the national team
    int32_t manager = -1;        ///< the club's human manager, -1 none
    bool national = false;       ///< in the national squad
    bool verliehen = false;      ///< lent out by the current manager
    bool ausgeliehen = false;    ///< on loan at another club
    const uint8_t* eintrag = nullptr;  ///< the line-up entry, null none
    std::string rechte[2];       ///< transfer-rights lines
    int32_t rechte_y[2] = {68, 82};
    std::string werte[6];        ///< nation, condition, contract, insurance, amount, value
    std::string umworben;        ///< the courting club's offer line, empty none
    std::string gehalt;          ///< the wage line under the contract
};
void Spielerkarte_Daten(int32_t row, Spielerkarte_Inhalt* out);

/// The statistics curves: 0 value, 1 strength, 2 form, 3 total; point heights 0-170.
struct Statistik_Kurve {
    int32_t anzahl = 0;
    int32_t hoehe[12] = {};
};
extern Statistik_Kurve Statistik_Kurven[4];
/// The curve switches ("Wert", "Stärke", "Form", "Gesamt") and "Absolut"; kept between cards.
extern uint8_t Kurve_An[4];
extern uint8_t Kurven_Absolut;
/// Computes the curves from a line-up entry's histories with the manager's point counts.
void Statistik_Kurven_Aus(const uint8_t* entry, int32_t value_points, int32_t other_points, int32_t absolute);
/// The same for the line-up entry of a row's place (false when the row has none).
bool Statistik_Kurven_Berechnen(int32_t row, int32_t absolute);
/// The line-up entry whose histories the statistics page of a row draws, null none.
const uint8_t* Spielerkarte_Statistik_Eintrag(int32_t row);

/// Whether the row's player has a statistics page (his club has a human manager); the
/// message "Keine Statistik verfügbar" otherwise.
bool Statistik_Verfuegbar(int32_t row);
/// The nomination button of the national coach for the player of a row: drops a member,
/// refuses a 24th, nominates a German player and redoes the national line-up. True when the
/// national squad was changed or the line-up redone (the card then closes with 1).
bool Spielerkarte_Nominieren(int32_t row);

void Spielerkarte_Daten_Zeigen(int32_t row);
void Spielerkarte_Statistik_Zeigen(int32_t row);
/// Draws count of the player's seven abilities from `first`, big (size 0) or small (1), from
/// (x, y) on by the steps.
void Faehigkeiten_Zeichnen(RastPort* picture, int32_t x, int32_t y, int32_t size, int32_t step_x, int32_t step_y,
                           int32_t first, int32_t count, uint16_t player, int32_t offset);
