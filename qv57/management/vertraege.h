// The contracts screen of a human manager's squad and the contract dialog: the demands for one
// to five years, the bonuses, the insurance and the negotiation with the player.
#pragma once

#include <cstdint>

struct RastPort;

/// Line-up entry bytes the contracts use besides the shared ones.
namespace AEV {
constexpr int Merker = 11;         ///< bit 5 the career ends, bit 6 a request was turned down
constexpr int Monate = 12;         ///< contract months, 255 not renegotiable, 63 and above lent
constexpr int Zufriedenheit = 13;  ///< 100-255: how the last contract compared with his demand
constexpr int Belastung = 15;
constexpr int Versicherung = 65;  ///< bits 6-7 level, bits 0-5 months of cover
constexpr int Praemienwort = 84;  ///< bits 0-13 premium in units of 10 DM, bit 15 kept
constexpr int Ablehnung = 85;     ///< bit 7 refused this month, bit 6 premium shown as 0
constexpr int Gehalt = 88;
}  // namespace AEV

/// 128 no request; else bit 6 and the squad index of a player who asked for a new contract.
extern uint16_t Vertragswunsch;
/// Percent added to every demand by the new game's price setting.
extern int8_t Preiseinstellung;

/// The contract dialog's working data.
struct Vertragsdialog_Daten {
    int32_t jahre = 2;
    int32_t gehalt = 0;
    int32_t forderung[5] = {-1, -1, -1, -1, -1};
    uint8_t* praemien = nullptr;
    uint8_t kopie[7] = {};
    int32_t wunsch_jahre = -1;
    int32_t erster_slot = 0;
    int32_t anzahl = 0;
    int32_t erste_zeile = 0;
    char titel[160] = {};
};
extern Vertragsdialog_Daten Vertragsdialog;

/// Wage x byte x (1 for bonuses 0-2, else 5) / 100.
uint32_t Praemie_Betrag(uint32_t wage, uint8_t value, int32_t kind);
/// Kind 0 the weekly injury payment, else the invalidity compensation, for premium base b.
int32_t Versicherung_Leistung(int32_t base, int32_t level, int32_t kind);
/// The monthly premium in units of 10 DM of level l for the wage.
int32_t Versicherung_Praemie(int32_t wage, int32_t level);
/// 0 when the player may be insured, else the refusal text (808-811).
int32_t Versicherung_Verweigert(const uint8_t* entry, uint16_t player);
/// Writes the insurance of level l for the months (0 leaves him uninsured).
void Versicherung_Abschliessen(uint8_t* entry, int32_t level, int32_t months);

/// The handling of a pending request when the table opens.
void Vertraege_Init();
void Vertrag_Vorbereiten(int32_t index, int32_t title_kind);
/// 1 accepted or bonuses taken over, 0 nothing to negotiate, 255 refused, -1 signed elsewhere.
int32_t Vertrag_Verhandeln(int32_t index);
/// True when the row's player cannot be chosen (refused this month, career ends, request refused).
bool Vertrag_Gesperrt(const uint8_t* entry);

void Get_Tabelle_Vertrage(RastPort* picture, RastPort* background);
int32_t Vertraege_Zeile_Waehlen(RastPort* picture);
void Vertrag_Dialog(int32_t row);
/// Draws the dialog's two panels for the squad index as prepared by Vertrag_Vorbereiten.
void Vertrag_Dialog_Zeigen(int32_t index);
void Vertraege_Neu_Zeichnen();
void Vertraege_Freigeben();

/// The name of a position (0-3) in at most width pixels of the picture's font.
const char* Positionsname(char* out, int32_t position, RastPort* picture, int32_t width);
/// The player bonus panel "Spielerprämien" with its values and their amounts for the wage.
void Spielerpraemien_Zeigen(RastPort* picture, const uint8_t* values, uint32_t wage, int32_t x, int32_t y,
                            const char* title);
/// The bonus row 0-6 under a left click of the panel at x, y, else -1.
int32_t Praemie_Waehlen(int32_t x, int32_t y);
/// The seven values and their amounts of a bonus panel at x, y (value and amount columns).
void Praemien_Werte_Zeigen(RastPort* picture, const uint8_t* values, uint32_t wage, int32_t x, int32_t y,
                           int32_t value_x, int32_t amount_x);
/// The squad-wide bonus panel "Mannschaftsprämien" of the player menu.
void Mannschaftspraemien_Zeigen(RastPort* picture, const uint8_t* values, uint32_t wage);
void Mannschaftspraemien_Werte_Zeigen(RastPort* picture, const uint8_t* values, uint32_t wage);
/// The value field 0-6 of the squad-wide panel under a left click, else -1.
int32_t Mannschaftspraemie_Waehlen();
void Praemien_Freigeben();

/// The row's background and the row of squad index `index` at y of the table picture.
void Vertraege_Zeile_Hintergrund(RastPort* picture, int32_t row);
void Vertraege_Zeile_Zeigen(RastPort* picture, int32_t index, int32_t y);
/// The insurance level 0-3 under the pointer, -1 none; pointing shows its figures.
int32_t Versicherung_Waehlen();
void Versicherung_Markieren(int32_t level);
void Versicherung_Feld_Zeigen(const char* text);
/// 1 when the wage field was clicked, else -1.
int32_t Gehalt_Feld_Pruefen();
void Gehalt_Feld_Zeigen(const char* text);
/// The years list's choice: stores the years and shows them with their demand.
void Dauer_Gewaehlt();
