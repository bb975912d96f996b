// The football world's global tables, the world sizes, the shipped calendar and settings.
#include "league/spieldaten.h"

#include <array>
#include <bit>
#include <cstring>

#include "platform/game_calls.h"

// The tables keep their file images in memory: little-endian words, as the files hold them.
static_assert(std::endian::native == std::endian::little);

// Holds the storage for the game world's global tables, builds the fixed season calendar and
// settings templates, and offers small accessors over packed records and name pools. Tables
// declared as null pointers have no memory until they are assigned, while the arrays exist from
// program start. Names are kept as 16-bit offsets into text pools: the name functions look up an
// offset in a table and pass it to Pool_Text, which turns a bad offset into an empty string.
// Namen_In_Pools checks whole offset tables at once, so that a loaded game can be refused before
// its names are used.
const uint8_t Liga_Groesse[Anzahl_Ligen] = {18, 18, 18, 18, 18, 12, 12, 12, 12};
// The entries add up to 9, the number of leagues; only the third level holds two of them.
const uint8_t Ligen_Pro_Ebene[8] = {1, 1, 2, 1, 1, 1, 1, 1};
const uint8_t Liga_Abstiegsplaetze[Anzahl_Ligen] = {3, 4, 2, 2, 3, 0, 0, 0, 0};
const uint8_t Liga_Gruppe[5] = {0, 65, 66, 0, 1};

// Null until the table's memory is assigned; saving and loading test this pointer among others
// before they touch the world.
uint32_t* Spieler_Skills = nullptr;
uint32_t* Spieler_Status = nullptr;
uint32_t* Spieler_Daten = nullptr;
uint32_t* Spieler_Vertrag = nullptr;
uint16_t* Spieler_Nummer = nullptr;
uint8_t* Spieler_Flags = nullptr;
uint16_t* Spieler_Name = nullptr;
uint16_t* Spieler_Sprachnummer = nullptr;
uint8_t* Spieler_Basisbyte = nullptr;
uint16_t* Kader_Slots = nullptr;

uint16_t* Team_Name = nullptr;
uint16_t* Team_Wappen = nullptr;
uint8_t* Team_Bonus = nullptr;
uint16_t* Team_Taktik = nullptr;
uint16_t* Team_Sprachnummer = nullptr;
uint16_t* Team_Herkunft = nullptr;
uint16_t* Team_Merkmale = nullptr;
uint8_t Team_Trikot[Anzahl_Teams];
uint8_t Fremdteam_Staerke[Anzahl_Fremdteams];
uint8_t Fremdverein_Byte[Anzahl_Namensvereine];

uint8_t Verein_Stadion[Anzahl_Vereine][Stadion_Groesse];
uint16_t* Verein_Kurzname = nullptr;
uint16_t Verein_Dauerkarten[Anzahl_Vereine];
uint16_t Verein_Dauerkartenpreis[Anzahl_Vereine];
// Stays null in a game without records, so check it before use; Verein_Rekorde_Vorhanden is what
// tells the save file whether the table follows.
uint8_t* Verein_Rekorde = nullptr;
uint32_t* Verein_Basiswert = nullptr;
uint8_t* Verein_Basisbyte = nullptr;
uint16_t* Verein_Text = nullptr;
uint16_t* Verein_Ort_X = nullptr;
uint16_t* Verein_Ort_Y = nullptr;
uint16_t* Verein_Nullwerte = nullptr;

uint8_t* Tabellenverlauf = nullptr;
uint8_t Liga_Erster_Verein[Anzahl_Ligen];
uint8_t Liga_Spieltage[Anzahl_Ligen];
uint8_t Liga_Spieltag[Anzahl_Ligen];
// Not among the save file's blocks, so the reset has to set these ones again by itself.
uint8_t Liga_Siegbonus[Anzahl_Ligen] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
const uint8_t Liga_Ansehen[Anzahl_Ligen] = {69, 46, 23, 23, 5, 80, 90, 75, 75};
const char* Liga_Name[Anzahl_Ligen];
uint8_t Liga_Spielplan[Anzahl_Ligen];
uint8_t Liga_Ergebnisse[Anzahl_Ligen][380];
int16_t Liga_Sieger[Anzahl_Ligen][50];

uint8_t Manager_Daten[5][Manager_Groesse];
uint8_t Aufstellung[5][24][Eintrag_Groesse];
uint8_t Manager_Menue[5][Menue_Groesse];
int32_t Aufstellung_Vorlage[4][2][8][22];
uint8_t Aufstellung_Rollen[4][704];
uint8_t Manager_Optionen[4][5];
uint8_t Manager_Verein_Info[5][Anzahl_Vereine][10];
uint16_t Zugfolge[4];
uint8_t Nachwuchs[4][1264];

uint32_t Spieltag_Zaehler = 0;
uint16_t Saison_Starttag = 0;
uint16_t Saison_Tag = 0;
uint16_t Kalender[366];
uint16_t Saison_Nummer = 0;
uint8_t Wartetage = 0;
uint8_t Saisonende_Flag = 0;
int32_t Spieljahre_Rest = 0;
uint8_t Spieljahre = 0;

uint8_t Anzahl_Manager = 0;
uint8_t Aktueller_Manager = 0;
int32_t Spielmodus = 0;
uint8_t Schwierigkeit = 0;
// Only byte 0 goes into the save file; the others live as long as the program runs.
uint8_t Spiel_Optionen[8];
uint8_t Einstellungen[180];
int32_t Spieltag_Art = 0;
uint8_t Auflagen_Neu[4];
uint16_t Einstellungs_Kennung = 0;
uint32_t Zufall_Startwert = 0;
// The game's own generator (Random_Lcg), part of the world state.
uint32_t Lcg_State = 0;
uint8_t Hallenturnier_Aktiv = 0;
uint8_t Spielauswahl[31];

uint32_t Transferliste[200];
uint8_t Transferliste_Info[200];
uint8_t Angebote[150][Angebot_Groesse];
uint8_t Spielerpool[44][Pool_Eintrag_Groesse];
// An entry starts at -1, not 0, so zeroing this table is not enough to reset it.
int32_t Umwerbung[4] = {-1, -1, -1, -1};
uint16_t Neuzugaenge_Verein[12];
uint8_t Neuzugaenge_Aufstellung[12][Eintrag_Groesse];
uint16_t Neuzugaenge[12];
uint8_t Neuzugaenge_Manager[12];

uint8_t Hallen_Stufe = 0;
uint8_t Hallen_Gastgeber[6];
int32_t Zahlungsvertraege[120];
uint8_t Spiel_Status[6][312];
uint8_t Toto_Anzahl = 0;
uint8_t Hallenturnier_Nummer = 0;
uint16_t Freundschaft_Paare[60];
uint16_t Freundschaft_Termine[30];
uint16_t Hallen_Punkte[40];
uint16_t Hallen_Teilnahmen[40];
uint8_t WM_Daten[80];
uint8_t Aktive_Wettbewerbe[11];
uint16_t Toto_Paarungen[22];
uint8_t Reserviert_A[10];
uint8_t Zug_Position = 0;
int32_t Festgeld_Angebote[30];
int32_t Fairplay_Konto[Anzahl_Ligavereine];
uint16_t Titeltraeger[3];
uint32_t Prognose_Startwert = 0;
uint8_t Nationalteam_Manager = 0;
uint8_t Nationalteam_Phase = 0;
uint8_t Gesicherte_Managerzahl = 0;
uint8_t Zug_Anzahl = 0;
uint8_t Aktien[12][120];
uint8_t Reserviert_B[168];
uint8_t Toto_Scheine[100];
uint8_t Datum_Reserve[3];
uint8_t Ereignis_Merker = 0;
uint8_t Werbe_Zaehler = 0;
uint8_t Reserviert_C[168];
uint8_t Manager_Werte[240];
uint16_t Pokal_Ergebnisse[63];
uint16_t UI_Ergebnisse[40];
uint16_t UI_Rueckspiele[28];
uint16_t UI_Teilnehmer[60];
uint16_t Pokal_Teilnehmer[128];
uint16_t Tages_Merker = 0;
uint8_t Verschobene_Spiele[40][6];
uint8_t Banden_Daten_A[240];
int32_t Banden_Wert[6][10];
int32_t Banden_Preis[6][10];
uint8_t Banden_Besitzer[60];
uint8_t Banden_Daten_B[240];
uint8_t Personal_Besitzer[30];
uint8_t Personal_Merker[30];
uint16_t Saisonrekord_A[4];
uint16_t Saisonrekord_B[4];
uint16_t Saisonrekord_C[4];
uint8_t Saisonrekord_D[4];
uint16_t Saisonrekord_E[4];
uint8_t Manager_Bit[4];
// The save file carries the first 4000 of the News_Ring_Groesse (4010) bytes.
uint8_t* News_Ring = nullptr;
uint8_t Saisonrekord_F[4];
uint16_t Saisonrekord_G[4];
uint8_t Saisonrekord_H[12];
int32_t Form_Saldo = 0;
uint8_t Personen_Ansehen[50];
uint8_t Interview_Gefragt[70];
uint16_t Turnier_Teilnehmer[56];
uint16_t Turnier_Ergebnisse[52];
uint16_t UEFA_Teilnehmer[128];
uint16_t UEFA_Ergebnisse[64];
uint16_t UEFA_Rueckspiele[64];
uint16_t Pokalsieger_Teilnehmer[64];
uint16_t Pokalsieger_Ergebnisse[32];
uint16_t Pokalsieger_Rueckspiele[32];
uint16_t Landesmeister_Teilnehmer[54];
uint16_t Landesmeister_Ergebnisse[77];
uint16_t Auslosung_Daten[49];
uint16_t Ligapokal_Teilnehmer[12];
uint16_t Ligapokal_Ergebnisse[5];
uint16_t Hallen_Teilnehmer[16];
uint16_t Hallen_Ergebnisse[16];
uint8_t Datum = 0;
uint8_t Wettbewerbe[39][Wettbewerb_Groesse];
char Hallen_Titel[36];
uint8_t Europapokal_Merker_A = 0;
uint8_t Europapokal_Merker_B = 0;
uint8_t Europapokal_Merker_C = 0;
int32_t Anzeige_Optionen[15];
uint8_t Reserviert_D = 0;
uint8_t Reserviert_E = 0;
uint32_t Verein_Rekorde_Vorhanden = 0;

char* Teamname_Pool = nullptr;
char* Spielername_Pool = nullptr;
char* Name_Pool_B = nullptr;
char* Name_Pool_C = nullptr;
char* Kurzname_Pool = nullptr;
// Sizes and offsets are both 16 bits wide, so a pool can hold at most 65535 bytes.
uint16_t Teamname_Pool_Groesse = 0;
uint16_t Spielername_Pool_Groesse = 0;
uint16_t Name_Pool_B_Groesse = 0;
uint16_t Name_Pool_C_Groesse = 0;
uint16_t Kurzname_Pool_Groesse = 0;
uint16_t Schiedsrichter_Name[Anzahl_Schiedsrichter];
uint8_t Schiedsrichter_Werte[Anzahl_Schiedsrichter];

namespace {

// One day word with the season days it applies to. Unused places stay 0 by aggregate
// initialisation; the list of 0x000F fills all 30, so a longer one needs a larger array.
struct Kalender_Eintrag {
    uint16_t wort;
    int tage[30];
};

// The season's day words by season day; every season repeats them (day 0 is never a day word,
// so a 0 ends each list).
constexpr Kalender_Eintrag kKalender[] = {
    {0x4006, {1}},
    {0x4005, {2, 4, 5, 10, 15, 17, 19, 20, 23, 26, 30, 34}},
    {0x2000, {8, 12, 14}},
    {0x000F, {21,  28,  42,  49,  56,  60,  70,  77,  84,  91,  98,  105, 112, 119, 133,
              140, 210, 217, 224, 231, 238, 245, 259, 266, 273, 277, 280, 294, 301, 308}},
    {0x0007, {32, 88, 221, 249}},
    {0x0008, {46, 109, 235, 263}},
    {0x0010, {36, 43, 50, 57, 64, 71, 78, 85, 99, 113, 127, 218, 225, 239, 246, 253, 267, 274, 288, 295, 302, 309}},
    {0x0020, {35, 63, 126, 252, 287, 315}},
    {0x01C0, {39, 53, 81, 95, 116, 130, 242, 256, 298}},
    {0x00C0, {214, 228}},
    {0x0080, {123, 144}},
    {0x0040, {284}},
    {0x1400, {25, 67, 102, 270, 291, 326}},
    {0x0400, {74, 137, 312, 333}},
    {0x4002, {154, 155, 161, 162, 168, 169, 175, 176, 182, 183, 189, 190}},
    {0x4004, {318, 322, 325, 329, 332, 336}},
    {0x0A00, {337, 339, 341, 346, 351}},
    {0x0200, {344, 349}},
};

// Turns the lists into a table indexed by season day: day 21 gets 0x000F, while day 22 is in no
// list and stays 0. If a day stood in two lists, the later list would win.
constexpr std::array<uint16_t, 366> kalender() {
    std::array<uint16_t, 366> k{};
    for (const auto& e : kKalender)
        for (int t : e.tage)
            if (t) k[size_t(t)] = e.wort;
    return k;
}

// The settings before any game or settings file: per competition row what is shown (0) at the
// draw or table, half-time, final result and television report, then the settings stored there.
constexpr std::array<uint8_t, 180> kEinstellungenVorlage = {
    0, 1, 0, 0, 0, 0, 0, 0,   0,    //
    1, 1, 1, 1, 1, 0, 0, 2,   30,   //
    1, 1, 1, 1, 1, 0, 0, 2,   20,   //
    1, 1, 1, 1, 1, 1, 0, 1,   16,   //
    1, 1, 1, 1, 0, 1, 1, 1,   26,   //
    0, 1, 0, 1, 1, 0, 0, 0,   2,    //
    1, 1, 1, 1, 1, 0, 0, 0,   20,   //
    1, 1, 1, 1, 1, 1, 0, 0,   2,    //
    1, 1, 1, 1, 1, 0, 0, 3,   5,    //
    1, 1, 1, 1, 2, 2, 0, 3,   44,   //
    1, 1, 1, 1, 0, 2, 0, 3,   0,    //
    1, 1, 1, 1, 1, 2, 0, 200, 50,   //
    1, 1, 1, 1, 0, 2, 0, 200, 20,   //
    2, 1, 1, 1, 0, 2, 0, 200, 100,  //
    2, 1, 1, 1, 2, 2, 1, 200, 100,  //
    2, 1, 1, 1, 0, 2, 1, 200, 50,   //
    0, 1, 1, 1, 0, 2, 0, 200, 200,  //
    1, 1, 1, 1, 0, 2, 2, 200, 200,  //
    1, 1, 1, 1, 0, 2, 0, 200, 200,  //
    1, 1, 1, 1, 1, 0, 0, 200, 200,  //
};

// Evaluated at compile time, so a day number of 366 or more in a list stops the build instead of
// writing past the table.
constexpr auto kKalenderVorlage = kalender();

}  // namespace

// Points at the constant table, which outlives every user; the running game's own Kalender is a
// separate, writable array that the save file holds.
const uint16_t* const Kalender_Vorlage = kKalenderVorlage.data();
// 20 rows of 9 bytes, so an index is row * 9 + column: Einstellungen[13] is row 1, column 4, which
// is 1 in this template.
const uint8_t* const Einstellungen_Vorlage = kEinstellungenVorlage.data();

// Copies the bytes instead of casting the address, so a field may lie at an offset that is not
// aligned for 32 bits. Nothing is range-checked: m must be 0-4 and offset at most Manager_Groesse
// - 4.
int32_t Manager_I32(int m, int offset) {
    int32_t v;
    std::memcpy(&v, &Manager_Daten[m][offset], 4);
    return v;
}
void Manager_I32_Setzen(int m, int offset, int32_t value) { std::memcpy(&Manager_Daten[m][offset], &value, 4); }
// Puts the word together low byte first: the bytes 0x65 and 0x01 give 0x0165, which is 357 or
// Kein_Verein.
uint16_t Manager_U16(int m, int offset) {
    return uint16_t(Manager_Daten[m][offset] | Manager_Daten[m][offset + 1] << 8);
}
// The counterpart of Manager_U16: 357 is stored as 0x65 followed by 0x01.
void Manager_U16_Setzen(int m, int offset, uint16_t value) {
    Manager_Daten[m][offset] = uint8_t(value);
    Manager_Daten[m][offset + 1] = uint8_t(value >> 8);
}
// Returns a pointer into the record itself, so writing through it changes the manager. The next
// named field, Historie, begins 53 bytes further on, which bounds a name with its closing zero.
char* Manager_Name(int m) { return reinterpret_cast<char*>(&Manager_Daten[m][MD::Name]); }

// The offset size - 1 is still accepted and gives the pool's closing zero, an empty name. Only the
// start is checked, so the pool must end in a zero for the text to stop inside it.
const char* Pool_Text(const char* pool, uint16_t size, uint16_t offset) {
    if (!pool || offset >= size) return "";
    return pool + offset;
}
namespace {

// A missing table counts as a failure, and so does an offset equal to the size, since the last
// valid one is size - 1.
bool offsets_fit(const uint16_t* offsets, int32_t count, uint16_t size) {
    if (!offsets) return false;
    for (int32_t i = 0; i < count; ++i)
        if (offsets[i] >= size) return false;
    return true;
}

}  // namespace

// Only two pools have their size tested here, because a size of 0 already makes offsets_fit fail
// for the other three. The short-name pool is not part of the save file, so after a load its
// offsets are checked against the pool already in memory.
bool Namen_In_Pools() {
    return Teamname_Pool_Groesse && Spielername_Pool_Groesse &&
           offsets_fit(Team_Name, Anzahl_Teams, Teamname_Pool_Groesse) &&
           offsets_fit(Spieler_Name, Anzahl_Spieler, Spielername_Pool_Groesse) &&
           offsets_fit(Schiedsrichter_Name, Anzahl_Schiedsrichter, Name_Pool_B_Groesse) &&
           offsets_fit(Verein_Text, Anzahl_Vereine, Name_Pool_C_Groesse) &&
           offsets_fit(Verein_Kurzname, Anzahl_Vereine, Kurzname_Pool_Groesse);
}

// Kein_Verein (357) lies inside the 419 teams, so it is looked up like any other number; only
// numbers outside 0-418 or a missing table give "".
const char* Team_Name_Text(int32_t team) {
    if (!Team_Name || team < 0 || team >= Anzahl_Teams) return "";
    return Pool_Text(Teamname_Pool, Teamname_Pool_Groesse, Team_Name[team]);
}
// The mask drops the flag bits of a slot word, so 0x8005 names player 5. It also makes a negative
// number positive, which is why only the upper bound is tested; Kein_Spieler (4095) lies above it
// and gives "".
const char* Spieler_Name_Text(int32_t player) {
    player &= 0x0FFF;
    if (!Spieler_Name || player >= Anzahl_Spieler) return "";
    return Pool_Text(Spielername_Pool, Spielername_Pool_Groesse, Spieler_Name[player]);
}
const char* Text(int32_t n) {
    if (!Text_Tabelle || n < 0 || n >= Text_Anzahl || !Text_Tabelle[n]) return "";
    return Text_Tabelle[n];
}
