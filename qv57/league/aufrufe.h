// The league model's, the match's, club management's and the menus' routines that the world's
// set-up, queries and save file call, declared under their owners' names; each has its one
// definition in its owner's folder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "league/geld.h"
#include "league/jugend.h"
#include "league/monat.h"
#include "league/nachwuchs.h"
#include "league/saisonende.h"
#include "league/stadion_angebot.h"
#include "league/training.h"
#include "management/stadion.h"
#include "league/woche.h"
#include "management/angebot.h"
#include "management/kader_wechsel.h"
#include "management/marktwoche.h"
#include "management/monatsgeld.h"
#include "management/spielerkarte.h"
#include "management/spielerwert.h"
#include "management/suchprofil.h"
#include "management/team_info.h"
#include "management/transfer.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "management/umwerbung.h"
#include "management/vertraege.h"
#include "management/werbung.h"
#include "menus/einstellungen.h"
#include "menus/schnellaufruf.h"

// Match.
/// The match day: plays the day's match states.
void Spieltag();
void Erholung_Woche();
/// Enters the world championship's four final places and pays the national coach.
void WM_Abschluss();
/// Presents the pairs of a competition record's draw, the announcer speaking.
void TV_Ergebnisse_Sprechen(int32_t record);
/// Repairs a manual line-up: unavailable players among the first 17 slots are exchanged, the
/// eleven and bench are marked again.
void Aufstellung_Bereinigen(int32_t manager, int32_t first_slot, int32_t count);
/// The strength estimate of one team part from four line weights (percent), at most 110.
int32_t Mannschaftsteil_Staerke(uint16_t team, const uint16_t* weights, int32_t mask = 0x0367);
void Vorlage_Waehlen(int32_t manager);
void Tagesform_Wuerfeln(int32_t manager);
void Vorstandswahl(int32_t manager);
/// Man-marking may be ordered (the settings' byte 13 forbids it).
extern uint8_t Manndeckung_Erlaubt;
/// The press's factor on a monthly measure of the manager (x in and out).
void Faktoren_Anwenden(int32_t manager, int32_t kind, int32_t* x);

// Club management.
/// The daily finance assistant of a human manager.
void Finanzen_Taeglich(int32_t manager);
void Umfeld_Holen();
/// The name of training camp n (0-15).
const char* Trainingslager_Name(int32_t camp);
void Vereinswechsel_Daten_Auffrischen();

// Manager menus.
/// Puts the player's portrait back as the CD has it (the editor's undo).
void Portrait_Zuruecksetzen(int32_t player);
struct RastPort;
int32_t Spielstart_Menue(uint8_t* record);
int32_t Startwahl_Manager(uint8_t* record);
void Highscore_Aktualisieren(int32_t flag);
uint16_t Manager_Zug(int32_t manager, int16_t* opponents, int8_t* kinds);
/// The league club with the best fair-play record.
int32_t Fairplay_Sieger(int32_t league, int32_t show);
/// The pool screen of the current manager; the settlement shows its results with 1, 1.
int32_t Call_TOTO(int32_t pause, int32_t backup);
/// 1 while the pool screen shows the settled results.
extern uint8_t Toto_Auswertung;
