// The credit page of the finance menu: the loan form of one lender (the bank or another human
// manager), its entry limits, the rescheduling charge and refund, and the booking of a loan.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;

/// The fields of a Kreditvertrag (32-bit words); the table is Zahlungsvertrag(borrower, lender).
namespace KV {
constexpr int Betrag = 0;          ///< principal in DM; 0 = no loan
constexpr int Gesamt = 1;          ///< total repayment (instalment x months)
constexpr int Rate = 2;            ///< monthly instalment
constexpr int Monate = 3;          ///< duration 1-48
constexpr int Bezahlt = 4;         ///< instalments paid
constexpr int Zurueckgezahlt = 5;  ///< amount repaid so far
}  // namespace KV

constexpr int32_t Kredit_Maximum = 8000000;
constexpr int32_t Kredit_Minimum = 1000;
constexpr int32_t Kredit_Laufzeit = 48;
constexpr int32_t Kredit_Gebuehr = 5000;

/// The page's working form F0-F7 and its working amounts.
struct Kredit_Formular {
    int32_t F[8] = {};
    int32_t geber = 0;        ///< 0 the bank, k manager k - 1
    int32_t gebuehr = 0;      ///< processing fee
    int32_t umschuldung = 0;  ///< rescheduling charge
    int32_t erstattung = 0;   ///< refund of repaid principal
    int32_t getilgt = 0;      ///< principal counted as repaid
    uint8_t frisch = 0;       ///< loaded and not drawn since
    uint8_t geaendert = 0;    ///< a row was entered since loading
};
extern Kredit_Formular Kredit;
/// The lender list: 0 the bank, then the other human managers (their number + 1).
extern int32_t Kreditgeber[5];
extern int32_t Kreditgeber_Anzahl;

/// Fills the lender list; returns the count.
int32_t Kreditgeber_Liste();
/// Loads the current manager's loan from a lender (0 bank, k manager k - 1) into the form.
void Kredit_Laden(int32_t lender);
void Kredit_Neu_Laden();
/// Whether a form row can be chosen at all.
bool Kredit_Zeile_Waehlbar(int32_t row);
/// The entry limits of a row (and the step of the keypad); false when it cannot be entered.
bool Kredit_Grenzen(int32_t row, int32_t* lo, int32_t* hi, int32_t* step);
/// Stores an entered value in its row and recomputes the form (a value of 0 or less is a
/// cancel and changes nothing).
void Kredit_Wert_Eintragen(int32_t row, int32_t value);
/// Lets the manager enter a row on the keypad and recomputes the form.
void Kredit_Eingabe(int32_t row);
/// F7: the balance after the form would be booked.
int32_t Kredit_Saldo_Danach();
/// Books the form and stores the loan.
void Kredit_Abschliessen();

/// The page's buttons "Aufnehmen" and "Abbruch".
extern Button Kredit_Knoepfe[2];
void Kredit_Seite_Oeffnen(RastPort* screen, Button* buttons);
void Kredit_Titel_Zeigen(const char* title);
/// Draws the form, the lender portraits and the page frame.
void Kredit_Formular_Zeigen(RastPort* screen, RastPort* background, int32_t count, const int32_t* lenders,
                            int32_t first);
/// The lender entry clicked (highlighting the one under the pointer), -1 for none.
int32_t Kreditgeber_Waehlen(RastPort* screen);
/// The form row clicked (highlighting the one under the pointer), -1 for none.
int32_t Kredit_Zeile_Waehlen(RastPort* screen);
/// One pass of the page's input.
void Kredit_Seite_Schritt(RastPort* screen);
void Kredit_Bilder_Freigeben();
/// Set while the page holds pictures (its window).
bool Kredit_Bilder_Geladen();
