// The options screen: nine categories (quit or remove the manager, load and save, 3-D, settings,
// editor, automation, new manager, club change, back), each opened on Background2RP and run in
// the screen's polling loop until the manager leaves; and the routines of the categories it uses.
#pragma once

#include <cstdint>

struct Button;
struct RastPort;

/// Set only while Call_Laden runs the screen: saving is refused, loading asks nothing.
extern uint8_t Schnell_Laden_Modus;
/// The load/save row ("Speichern" selected at program start) and the club-change row.
extern Button Laden_Sichern_Zeile[2];
extern Button Vereinswechsel_Zeile[4];
/// The category the screen reopens on is Menue_Eintrag[Menue_Optionen] (3 at program start).

/// Sets the selected byte of n records to 0.
void Auswahl_Loeschen(Button* records, int32_t n);
/// Closes whatever category is open (each closing does nothing when its category holds nothing).
void Optionen_Seite_Verlassen();

void Optionen_Laden_Sichern_Zeigen(RastPort* picture, Button* buttons);
void Optionen_3D_Zeigen(RastPort* picture, Button* buttons);
void Optionen_Einstellungen_Zeigen(RastPort* picture, Button* buttons);
void Optionen_Editor_Zeigen(RastPort* picture, Button* buttons);
void Optionen_Automatik_Zeigen(RastPort* picture, Button* buttons);
void Optionen_Neuer_Spieler_Zeigen(RastPort* picture, Button* buttons);
void Optionen_Vereinswechsel_Zeigen(RastPort* picture, Button* buttons);

// Of the pages the screen opens, defined beside the pages themselves.
/// The 3-D configuration page: its pictures, what follows once they are shown (the preview
/// starts), its input step and closing.
void Szenen_Optionen_Zeichnen(RastPort* picture, RastPort* background);
void Szenen_Seite_Oeffnen();
void Szenen_Seite_Schritt();
void Szenen_Seite_Verlassen();
/// The settings category: its row and page (the buttons reopen it), input step and closing.
void Einstellungen_Seite_Zeichnen(RastPort* picture, Button* buttons);
void Einstellungen_Seite_Schritt();
void Einstellungen_Freigeben();
/// The data editor: its opening, input step and closing (which asks whether to keep changes).
void Editor_Oeffnen(RastPort* picture);
void Editor_Schritt();
void Restore();
/// The automation page (club management): the working copy's page and hit tests.
void Get_Tabelle_Automatik();
int32_t Automatik_Regler_Pruefen();
int32_t Automatik_Nachfrage_Waehlen();
int32_t Automatik_Ausgaben_Waehlen();
int32_t Automatik_Schalter_Waehlen();
int32_t Automatik_Formation_Waehlen();
/// Card k of the working copy: switch, ask-or-warn byte; the planned extra expenses; the formations.
uint8_t* Automatik_Karte(int32_t k);
int32_t* Automatik_Ausgaben();
uint8_t* Automatik_Formationen();
void Automatik_Verlassen();
/// The new-manager and club-change pages (club management).
void Get_Tabelle_NeuerSpieler();
void Vereinswechsel_Vorbereiten();
void Get_Tabelle_VereinsWechsel(int32_t page);
int32_t Vereinswechsel_Knopf_Pruefen();
int32_t Vereinswechsel_Liste_Pruefen();
void Vereinswechsel_Eintrag_Setzen(int32_t entry);
void Vereinswechsel_Ausfuehren(int16_t* opponents, int8_t* kinds);
void Vereinswechsel_Freigeben();
