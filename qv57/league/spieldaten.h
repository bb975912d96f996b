// The football world of a running game: the fixed global tables every part of the league model
// and of the match reads and writes in place, their counts, element layouts and packed fields.
// Tables sized by the world-size record live in blocks of the memory pool that the base-data
// loader takes once; the others are fixed arrays. Words and records keep their little-endian
// byte images in memory, so the save file and the data files are these bytes unchanged.
#pragma once

#include <cstdint>

// World sizes.
constexpr int Anzahl_Ligen = 9;
extern const uint8_t Liga_Groesse[Anzahl_Ligen];
extern const uint8_t Ligen_Pro_Ebene[8];
constexpr uint8_t Anzahl_Inlandsligen = 5;
extern const uint8_t Liga_Abstiegsplaetze[Anzahl_Ligen];
/// Group letters of leagues 0-4 (the two third-level leagues share a name).
extern const uint8_t Liga_Gruppe[5];
constexpr uint16_t Anzahl_Topvereine = 90;
constexpr uint16_t Anzahl_Ligavereine = 138;
constexpr uint16_t Anzahl_Zusatzvereine = 30;
constexpr uint16_t Anzahl_Namensvereine = 189;
constexpr uint16_t Anzahl_Nationalteams = 62;
constexpr int32_t Anzahl_Teams = 419;
constexpr int32_t Anzahl_Vereine = 168;
constexpr int32_t Anzahl_Spieler = 2574;
constexpr int32_t Anzahl_Spieler_Basis = 2574;
constexpr int32_t Slot_Ende_Vereine = 2928;
constexpr int32_t Slot_Poolende = 2972;
constexpr int32_t Slot_Auslaender = 3052;
constexpr int32_t Slot_Nationalkader = 3072;
constexpr int32_t Anzahl_Slots = 3096;
constexpr int32_t Slot_Tabelle_Groesse = Anzahl_Slots + 54;
constexpr int32_t Anzahl_Fremdteams = Anzahl_Teams - 168;
constexpr int32_t Anzahl_Schiedsrichter = 50;

constexpr uint16_t Kein_Verein = 357;
constexpr uint16_t Kein_Spieler = 4095;
constexpr uint8_t Kein_Manager = 255;

// Players (Anzahl_Spieler entries; Spieler_Flags has one per slot).
extern uint32_t* Spieler_Skills;
extern uint32_t* Spieler_Status;
extern uint32_t* Spieler_Daten;
extern uint32_t* Spieler_Vertrag;
extern uint16_t* Spieler_Nummer;
extern uint8_t* Spieler_Flags;
extern uint16_t* Spieler_Name;
extern uint16_t* Spieler_Sprachnummer;
extern uint8_t* Spieler_Basisbyte;

/// The slot table: player in bits 0-11, match flags 12-13, bench 14, starting eleven 15.
extern uint16_t* Kader_Slots;

// Teams (Anzahl_Teams entries).
extern uint16_t* Team_Name;
extern uint16_t* Team_Wappen;
extern uint8_t* Team_Bonus;
extern uint16_t* Team_Taktik;
extern uint16_t* Team_Sprachnummer;
extern uint16_t* Team_Herkunft;
extern uint16_t* Team_Merkmale;
extern uint8_t Team_Trikot[Anzahl_Teams];
/// Teams 168-418 only.
extern uint8_t Fremdteam_Staerke[Anzahl_Fremdteams];
/// Teams 168-356: kept and saved, read by nothing else.
extern uint8_t Fremdverein_Byte[Anzahl_Namensvereine];

// Clubs with full data (Anzahl_Vereine entries).
constexpr int Stadion_Groesse = 107;
extern uint8_t Verein_Stadion[Anzahl_Vereine][Stadion_Groesse];
extern uint16_t* Verein_Kurzname;
extern uint16_t Verein_Dauerkarten[Anzahl_Vereine];
extern uint16_t Verein_Dauerkartenpreis[Anzahl_Vereine];
constexpr int Rekord_Groesse = 78;
constexpr int32_t Rekorde_Groesse = Anzahl_Vereine * Rekord_Groesse;
/// The record table: null while the game has none.
extern uint8_t* Verein_Rekorde;
extern uint32_t* Verein_Basiswert;
extern uint8_t* Verein_Basisbyte;
extern uint16_t* Verein_Text;
extern uint16_t* Verein_Ort_X;
extern uint16_t* Verein_Ort_Y;
/// Zeroes exchanged with the club numbers.
extern uint16_t* Verein_Nullwerte;

// League clubs and leagues.
constexpr int Tabellenverlauf_Groesse = 26;
extern uint8_t* Tabellenverlauf;
extern uint8_t Liga_Erster_Verein[Anzahl_Ligen];
extern uint8_t Liga_Spieltage[Anzahl_Ligen];
extern uint8_t Liga_Spieltag[Anzahl_Ligen];
extern uint8_t Liga_Siegbonus[Anzahl_Ligen];
/// The standing of each league: the board vote adds it to a manager's club standing, a club
/// change starts the vote's remembered value from it, and the transfer decision weighs a
/// club's strength against it. Fixed data, so the save holds none of it.
extern const uint8_t Liga_Ansehen[Anzahl_Ligen];
extern const char* Liga_Name[Anzahl_Ligen];
/// The round-robin plan of each league: 18 or 12 clubs.
extern uint8_t Liga_Spielplan[Anzahl_Ligen];
extern uint8_t Liga_Ergebnisse[Anzahl_Ligen][380];
extern int16_t Liga_Sieger[Anzahl_Ligen][50];

// Managers.
constexpr int Manager_Groesse = 3460;
extern uint8_t Manager_Daten[5][Manager_Groesse];
/// Field offsets of a manager record.
namespace MD {
constexpr int Name = 78;
constexpr int Historie = 131;
constexpr int Liga = 545;
constexpr int Ansehen = 546;
constexpr int Vorlagen = 553;
constexpr int Wartet = 560;
constexpr int Auflage = 561;
constexpr int Bild = 562;
constexpr int Kandidat = 557;
constexpr int Verein = 680;
constexpr int Vereinsliste = 682;
constexpr int Volle_Saisons = 706;
constexpr int Kontostand = 808;
constexpr int Bonitaet = 640;
constexpr int Kreditrahmen = 816;
constexpr int Saldo_Saisonwende = 820;
constexpr int Saldo_Referenz = 824;
constexpr int Einnahmen = 2196;
constexpr int Ausgaben = 2240;
constexpr int Titel = 2244;
/// Three training-camp bookings: first days, last days and camp numbers (16 bits each).
constexpr int Lager_Beginn = 2274;
constexpr int Lager_Ende = 2280;
constexpr int Lager_Nummer = 2286;
constexpr int Werte = 2262;  ///< the weighted measures, one word per kind
/// The contract places: 14 boards, the shirt and television, two 12-byte halves each.
constexpr int Vertraege = 2676;
constexpr int Anzahl_Vertraege = 16;
constexpr int Vertrag_Groesse = 24;
/// The season's transfer fees paid, measured against an expense-limit licence condition.
constexpr int Transferausgaben = 836;
}  // namespace MD
int32_t Manager_I32(int m, int offset);
void Manager_I32_Setzen(int m, int offset, int32_t value);
uint16_t Manager_U16(int m, int offset);
void Manager_U16_Setzen(int m, int offset, uint16_t value);
/// The manager's name (record byte 78); empty marks a record not in use.
char* Manager_Name(int m);
/// The managed club (record word 680).
inline uint16_t Manager_Verein(int m) { return Manager_U16(m, MD::Verein); }

constexpr int Eintrag_Groesse = 96;
/// Fields of an Aufstellung_Eintrag, the line-up entry of one squad position (byte offsets).
namespace AE {
constexpr int Ordnung = 2;  ///< four order bytes, kinds 0-3
constexpr int Training = 10;
constexpr int Merker = 11;
constexpr int Vertragsmonate = 12;
constexpr int Laune = 13;
constexpr int Lager = 14;
constexpr int Belastung = 15;
constexpr int Monate = 17;
constexpr int Verlauf_Wert = 25;
constexpr int Verlauf_AB = 37;
constexpr int Verlauf_C = 49;
constexpr int Partner = 63;
constexpr int Versicherung = 65;
constexpr int X = 70;  ///< pitch point, 16 bits each
constexpr int Y = 72;
constexpr int Versicherungswert = 84;
constexpr int Wert = 88;
}  // namespace AE
extern uint8_t Aufstellung[5][24][Eintrag_Groesse];
constexpr int Menue_Groesse = 864;
extern uint8_t Manager_Menue[5][Menue_Groesse];
extern int32_t Aufstellung_Vorlage[4][2][8][22];
extern uint8_t Aufstellung_Rollen[4][704];
extern uint8_t Manager_Optionen[4][5];
extern uint8_t Manager_Verein_Info[5][Anzahl_Vereine][10];
extern uint16_t Zugfolge[4];
extern uint8_t Nachwuchs[4][1264];

// Calendar and date.
extern uint32_t Spieltag_Zaehler;
extern uint16_t Saison_Starttag;
extern uint16_t Saison_Tag;
extern uint16_t Kalender[366];
/// The season calendar as shipped: the same pattern every season.
extern const uint16_t* const Kalender_Vorlage;
extern uint16_t Saison_Nummer;
extern uint8_t Wartetage;
extern uint8_t Saisonende_Flag;
extern int32_t Spieljahre_Rest;
extern uint8_t Spieljahre;

// Game-wide settings and state.
extern uint8_t Anzahl_Manager;
extern uint8_t Aktueller_Manager;
extern int32_t Spielmodus;
extern uint8_t Schwierigkeit;
/// Byte 5 is the statistics flag of Konto_Buchen, byte 7 the work picture's reference count.
extern uint8_t Spiel_Optionen[8];
extern uint8_t Einstellungen[180];
/// The settings as shipped.
extern const uint8_t* const Einstellungen_Vorlage;
extern int32_t Spieltag_Art;
extern uint8_t Auflagen_Neu[4];
extern uint16_t Einstellungs_Kennung;
extern uint32_t Zufall_Startwert;
extern uint8_t Hallenturnier_Aktiv;
extern uint8_t Spielauswahl[31];

// Transfers and pools.
extern uint32_t Transferliste[200];
extern uint8_t Transferliste_Info[200];
constexpr int Angebot_Groesse = 24;
extern uint8_t Angebote[150][Angebot_Groesse];
constexpr int Pool_Eintrag_Groesse = 88;
extern uint8_t Spielerpool[44][Pool_Eintrag_Groesse];
extern int32_t Umwerbung[4];
extern uint16_t Neuzugaenge_Verein[12];
extern uint8_t Neuzugaenge_Aufstellung[12][Eintrag_Groesse];
extern uint16_t Neuzugaenge[12];
extern uint8_t Neuzugaenge_Manager[12];

// Tables the other parts of the league model and of the match own; the save file holds them.
extern uint8_t Hallen_Stufe;
extern uint8_t Hallen_Gastgeber[6];
extern int32_t Zahlungsvertraege[120];
extern uint8_t Spiel_Status[6][312];
extern uint8_t Toto_Anzahl;
extern uint8_t Hallenturnier_Nummer;
extern uint16_t Freundschaft_Paare[60];
extern uint16_t Freundschaft_Termine[30];
extern uint16_t Hallen_Punkte[40];
extern uint16_t Hallen_Teilnahmen[40];
extern uint8_t WM_Daten[80];
extern uint8_t Aktive_Wettbewerbe[11];
extern uint16_t Toto_Paarungen[22];
extern uint8_t Reserviert_A[10];
extern uint8_t Zug_Position;
extern int32_t Festgeld_Angebote[30];
extern int32_t Fairplay_Konto[Anzahl_Ligavereine];
extern uint16_t Titeltraeger[3];
extern uint32_t Prognose_Startwert;
extern uint8_t Nationalteam_Manager;
extern uint8_t Nationalteam_Phase;
extern uint8_t Gesicherte_Managerzahl;
extern uint8_t Zug_Anzahl;
extern uint8_t Aktien[12][120];
extern uint8_t Reserviert_B[168];
extern uint8_t Toto_Scheine[100];
extern uint8_t Datum_Reserve[3];
extern uint8_t Ereignis_Merker;
extern uint8_t Werbe_Zaehler;
extern uint8_t Reserviert_C[168];
extern uint8_t Manager_Werte[240];
extern uint16_t Pokal_Ergebnisse[63];
extern uint16_t UI_Ergebnisse[40];
extern uint16_t UI_Rueckspiele[28];
extern uint16_t UI_Teilnehmer[60];
extern uint16_t Pokal_Teilnehmer[128];
extern uint16_t Tages_Merker;
extern uint8_t Verschobene_Spiele[40][6];
extern uint8_t Banden_Daten_A[240];
extern int32_t Banden_Wert[6][10];
extern int32_t Banden_Preis[6][10];
extern uint8_t Banden_Besitzer[60];
extern uint8_t Banden_Daten_B[240];
extern uint8_t Personal_Besitzer[30];
extern uint8_t Personal_Merker[30];
extern uint16_t Saisonrekord_A[4];
extern uint16_t Saisonrekord_B[4];
extern uint16_t Saisonrekord_C[4];
extern uint8_t Saisonrekord_D[4];
extern uint16_t Saisonrekord_E[4];
extern uint8_t Manager_Bit[4];
constexpr int32_t News_Ring_Groesse = 4010;
extern uint8_t* News_Ring;
extern uint8_t Saisonrekord_F[4];
extern uint16_t Saisonrekord_G[4];
extern uint8_t Saisonrekord_H[12];
extern int32_t Form_Saldo;
extern uint8_t Personen_Ansehen[50];
extern uint8_t Interview_Gefragt[70];
extern uint16_t Turnier_Teilnehmer[56];
extern uint16_t Turnier_Ergebnisse[52];
extern uint16_t UEFA_Teilnehmer[128];
extern uint16_t UEFA_Ergebnisse[64];
extern uint16_t UEFA_Rueckspiele[64];
extern uint16_t Pokalsieger_Teilnehmer[64];
extern uint16_t Pokalsieger_Ergebnisse[32];
extern uint16_t Pokalsieger_Rueckspiele[32];
extern uint16_t Landesmeister_Teilnehmer[54];
extern uint16_t Landesmeister_Ergebnisse[77];
extern uint16_t Auslosung_Daten[49];
extern uint16_t Ligapokal_Teilnehmer[12];
extern uint16_t Ligapokal_Ergebnisse[5];
extern uint16_t Hallen_Teilnehmer[16];
extern uint16_t Hallen_Ergebnisse[16];
extern uint8_t Datum;
constexpr int Wettbewerb_Groesse = 40;
extern uint8_t Wettbewerbe[39][Wettbewerb_Groesse];
/// The indoor tournament's title: its own buffer, which text 590 names.
extern char Hallen_Titel[36];
extern uint8_t Europapokal_Merker_A;
extern uint8_t Europapokal_Merker_B;
extern uint8_t Europapokal_Merker_C;
extern int32_t Anzeige_Optionen[15];
extern uint8_t Reserviert_D;
extern uint8_t Reserviert_E;
/// 1 while a record table exists (the file keeps 0 or 1, never an address).
extern uint32_t Verein_Rekorde_Vorhanden;

// Text pools and fixed texts.
extern char* Teamname_Pool;
extern char* Spielername_Pool;
extern char* Name_Pool_B;
extern char* Name_Pool_C;
extern char* Kurzname_Pool;
/// Pool sizes in bytes, the terminating zero included.
extern uint16_t Teamname_Pool_Groesse;
extern uint16_t Spielername_Pool_Groesse;
extern uint16_t Name_Pool_B_Groesse;
extern uint16_t Name_Pool_C_Groesse;
extern uint16_t Kurzname_Pool_Groesse;
extern uint16_t Schiedsrichter_Name[Anzahl_Schiedsrichter];
extern uint8_t Schiedsrichter_Werte[Anzahl_Schiedsrichter];

/// The name at an offset of a pool; an offset outside the pool reads as an empty name.
const char* Pool_Text(const char* pool, uint16_t size, uint16_t offset);
/// Every name offset lies inside its pool (the file that brought them is otherwise refused).
bool Namen_In_Pools();
const char* Team_Name_Text(int32_t team);
const char* Spieler_Name_Text(int32_t player);
/// Text n of the fixed texts, "" when it is not there.
const char* Text(int32_t n);

/// Resets every fixed table to its state at program start (the sized tables stay).
void Spieldaten_Zuruecksetzen();
