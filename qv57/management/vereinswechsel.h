// The club change: the clubs interested in the current manager, the options screen's page
// about them with its crest row and change button, the change itself with its bookkeeping,
// and the options screen's new-manager page.
#pragma once

#include <cstdint>

struct RastPort;

/// One interested club: its number, balance, share depot and securities (DM).
struct Interessent {
    uint16_t verein;
    int32_t konto;
    int32_t aktien;
    int32_t wertpapiere;
};
constexpr int32_t Interessenten_Max = 7;
extern Interessent Interessenten[Interessenten_Max];
extern int32_t Interessenten_Anzahl;
extern int32_t Interessent_Gewaehlt;

/// Fills the list (never empty) from the display seed, the same each time until it is renewed.
int32_t Interessenten_Bestimmen();
/// The page for the selected club in view 0-3 ("Tabelle", "Mannschaft", "Finanzen", "Stadion").
void Get_Tabelle_VereinsWechsel(int32_t view);
/// Frees the new-manager page's text layer.
void NeuerSpieler_Freigeben();
/// The change to the selected club; false when the manager said no.
bool Vereinswechsel_Durchfuehren(int16_t* opponents, int8_t* kinds);
