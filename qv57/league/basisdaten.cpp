// The base-data loader, the starting skills and the new game's draws.
#include "league/basisdaten.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "league/aufstellung.h"
#include "league/neues_spiel.h"
#include "league/pokale.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/spielstand.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "match/spiele_anlegen.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"

// Fills the world's tables from the base files, then draws what a new game starts with.
// Basisdaten_Laden drops the old tables, reads the texts, takes new tables, reads presets and
// world and rolls the skills; Welt_Initialisieren works on those filled tables, so it has to run
// later. Both write global state, and their inner order matters because later steps read what
// earlier ones set. A failed read or allocation ends the program through fatal. Tables obtained
// through take are listed in blocks for Spieldaten_Freigeben; the player block, the records and
// the name pools are freed by name.
uint8_t Startparameter = 0;
const char** Text_Tabelle = nullptr;
void* Spieler_Tabellen = nullptr;
uint16_t* Spieler_Bild_Nummern = nullptr;

// Indexed by the league number; league_club_skills gives the first club of a league the upper
// value and lets the others fall towards the lower one.
const uint8_t Liga_Staerke[9][2] = {{69, 92}, {46, 69}, {23, 46}, {23, 46}, {5, 23},
                                    {80, 90}, {90, 95}, {75, 85}, {75, 90}};

namespace {

// The entries point into text_block, except text 590, which has its own buffer, and the numbers
// past the end of the file, which share an empty literal.
const char* text_pointers[Text_Anzahl];
// The text block outlives every memory pool: texts stay readable for the whole run.
std::vector<char> text_block;

// The other sized tables, in the order they were taken; freed together.
std::vector<void*> blocks;

// Prints and flushes before Fatal_Exit, because control does not come back from here. Callers rely
// on that and use their pointers without a further test.
[[noreturn]] void fatal(const char* message) {
    std::fputs(message, stderr);
    std::fflush(stderr);
    Fatal_Exit(message, 1);
}

// Whatever is taken here belongs to blocks and is released by Spieldaten_Freigeben, so callers
// must not free it themselves.
void* take(int32_t bytes, const char* message = "Nicht gen\x81gend Speicher") {
    void* block = Mem_Alloc(bytes, 1);
    if (!block) fatal(message);
    blocks.push_back(block);
    return block;
}

// The count is in elements, not bytes: the element size is multiplied in here.
template <typename T>
T* table(int32_t count, const char* message = "Nicht gen\x81gend Speicher") {
    return static_cast<T*>(take(int32_t(sizeof(T)) * count, message));
}

// The file starts with seven bytes: the version mark, then the size of the text block with its low
// byte first; the other four are read but not used. The zero-terminated texts follow directly.
void read_texts() {
    File_Handle f = File_Open(Make_Path("textd.blk", 10), 0);
    if (!f) fatal("TEXTD.BLK nicht gefunden\n");
    uint8_t head[7];
    const int32_t got = File_Read(f, head, 7);
    // A start option can waive the version mark, but an empty file is still refused, since head
    // would hold nothing that was read.
    if (got < 1 || (head[0] != 0xAA && !Startparameter)) {
        File_Close(f);
        fatal("ALTES DATENFILE: TEXTD.BLK\n");
    }
    // The size is signed: a block of no bytes or a negative size is no text table.
    const int32_t size = got == 7 ? int16_t(uint16_t(head[1] | head[2] << 8)) : 0;
    if (size <= 0) {
        File_Close(f);
        fatal("ALTES DATENFILE: TEXTD.BLK\n");
    }
    // The extra zero byte ends the last text even if the file does not, so the strlen below cannot
    // run out of the block.
    std::vector<char> block(size_t(size) + 1, 0);
    const int32_t read = File_Read(f, block.data(), size);
    File_Close(f);
    if (read != size) fatal("ALTES DATENFILE: TEXTD.BLK\n");
    // The pointers are taken after this move, because assigning the new block releases the one
    // from an earlier load.
    text_block = std::move(block);
    // Texts past the block's last string read as empty texts.
    int32_t at = 0;
    // Walks from zero to zero. A block of 5 bytes holding "AB" and "C" gives the offsets 0 and 3;
    // then at is 5, equal to size, and the remaining numbers get the empty text.
    for (auto& text : text_pointers) {
        text = at < size ? text_block.data() + at : "";
        if (at < size) at += int32_t(std::strlen(text)) + 1;
    }
    // The indoor tournament's title has a buffer of its own, so that writing it never runs
    // into the texts behind text 590.
    std::snprintf(Hallen_Titel, sizeof Hallen_Titel, "%s", text_pointers[590]);
    // From here on text 590 is the writable copy, cut to the buffer's length if the file's title
    // was longer.
    text_pointers[590] = Hallen_Titel;
    Text_Tabelle = text_pointers;
}

// The file must deliver the full size, or the program ends; bytes beyond it are ignored. The
// handle is closed before the length test so that both outcomes leave it closed.
void read_file(const char* name, void* target, int32_t size) {
    File_Handle f = File_Open(Make_Path(name, 9), 0);
    if (!f) {
        char message[64];
        std::snprintf(message, sizeof message, "%s nicht gefunden\n", name);
        fatal(message);
    }
    const int32_t got = File_Read(f, target, size);
    File_Close(f);
    if (got != size) {
        char message[64];
        std::snprintf(message, sizeof message, "%s zu kurz\n", name);
        fatal(message);
    }
}

// Works between the Block_Start and Block_Ende calls in read_world and takes the next bytes of the
// stream. The sequence of the calls is therefore the file's layout: swapping two of them shifts
// all that follows.
void block(void* target, int32_t size) { Save_Block_IO(Block_Klar, target, size); }

char* pool(int32_t size, const char* message) {
    // One byte more than the file holds: the pool always ends with a zero. A loaded game
    // brings pools of its own, so these are freed by their names, not with the tables.
    char* p = static_cast<char*>(Mem_Alloc(size + 1, 1));
    if (!p) fatal(message);
    return p;
}

// Needs the tables of allocate_tables, since the blocks are read straight into them. The pools are
// the exception: their sizes stand in the file, so they are allocated here.
void read_world() {
    File_Handle f = File_Open(Make_Path("K7D.MAN", 9), 0);
    if (!f) fatal("K7D.MAN nicht gefunden\n");
    Save_Block_IO(Block_Start | Block_Klar, f, 0);
    // Zeroed so that a file too short to hold the mark fails the comparison.
    char mark[4] = {};
    block(mark, 4);
    if (std::memcmp(mark, "QVTY", 4) != 0) {
        // The block run is ended and the file closed before fatal, which does not return.
        Save_Block_IO(Block_Ende | Block_Klar, nullptr, 0);
        File_Close(f);
        fatal("Die Datendatei der ersten Liga ist nicht aktuell\n");
    }
    // The five sizes precede the data so that the pools exist before their contents arrive. Sizes
    // that a short file does not deliver stay 0.
    uint16_t sizes[5] = {};
    for (auto& s : sizes) block(&s, 2);
    const char* short_memory = "Nicht gen\x81gend Speicher\n";
    Teamname_Pool = pool(sizes[0], short_memory);
    Spielername_Pool = pool(sizes[1], short_memory);
    Name_Pool_B = pool(sizes[2], "Nicht gen\x81gend Speicher");
    Name_Pool_C = pool(sizes[3], "Nicht gen\x81gend Speicher");
    Kurzname_Pool = pool(sizes[4], "Nicht gen\x81gend Speicher");
    Teamname_Pool_Groesse = sizes[0];
    Spielername_Pool_Groesse = sizes[1];
    Name_Pool_B_Groesse = sizes[2];
    Name_Pool_C_Groesse = sizes[3];
    Kurzname_Pool_Groesse = sizes[4];
    // This table and Kader_Slots are both allocated with Slot_Tabelle_Groesse entries; the file
    // fills the first 3146 of each.
    block(Spieler_Flags, 3146);
    block(Teamname_Pool, sizes[0]);
    block(Spielername_Pool, sizes[1]);
    block(Name_Pool_B, sizes[2]);
    block(Name_Pool_C, sizes[3]);
    block(Kurzname_Pool, sizes[4]);
    block(Team_Name, 2 * Anzahl_Teams);
    block(Spieler_Name, 2 * Anzahl_Spieler_Basis);
    block(Schiedsrichter_Name, 2 * Anzahl_Schiedsrichter);
    block(Verein_Text, 2 * Anzahl_Vereine);
    block(Verein_Kurzname, 2 * Anzahl_Vereine);
    block(Team_Wappen, 2 * Anzahl_Teams);
    block(Fremdteam_Staerke, Anzahl_Fremdteams);
    block(Fremdverein_Byte, Anzahl_Namensvereine);
    block(Schiedsrichter_Werte, Anzahl_Schiedsrichter);
    block(Team_Trikot, Anzahl_Teams);
    block(Kader_Slots, 2 * 3146);

    // Overwrites what the file brought for the slots behind the clubs, but leaves the last 24
    // before Anzahl_Slots as read.
    for (int s = Slot_Ende_Vereine; s < Anzahl_Slots - 24; ++s) Kader_Slots[s] = Kein_Spieler;
    // The extra slots are computed: slot s holds player s - 576. Basisdaten_Laden and
    // Welt_Initialisieren find the extra players through these slots.
    for (int s = Anzahl_Slots; s < Slot_Tabelle_Groesse; ++s) Kader_Slots[s] = uint16_t(s - 576);

    block(Spieler_Skills, 4 * Anzahl_Spieler_Basis);
    block(Spieler_Daten, 4 * Anzahl_Spieler_Basis);
    static const uint8_t nations[8] = {1, 1, 2, 2, 3, 3, 4, 4};
    // Replaces the top five bits and keeps the lower 27. Players 2542 and 2543 get 1, 2544 and
    // 2545 get 2, and 2550 starts again with 1. It has to follow the read of Spieler_Daten, which
    // would overwrite it.
    for (int p = 2542; p < Anzahl_Spieler; ++p)
        Spieler_Daten[p] = (Spieler_Daten[p] & 0x07FFFFFF) | uint32_t(nations[(p - 2542) % 8]) << 27;
    block(Spieler_Status, 4 * Anzahl_Spieler_Basis);

    // The optional blocks: a sentinel that survives the read marks a block the file lacks.
    Team_Sprachnummer[200] = 204;
    block(Team_Sprachnummer, 2 * Anzahl_Teams);
    // Without the block, teams and players are numbered from 1, so entry 200 becomes 201. The
    // players' block is tried only when the teams' block was there.
    if (Team_Sprachnummer[200] == 204) {
        for (int i = 0; i < Anzahl_Teams; ++i) Team_Sprachnummer[i] = uint16_t(i + 1);
        for (int p = 0; p < Anzahl_Spieler; ++p) Spieler_Sprachnummer[p] = uint16_t(p + 1);
    } else {
        block(Spieler_Sprachnummer, 2 * Anzahl_Spieler_Basis);
    }
    Verein_Basiswert[50] = 204;
    block(Verein_Basiswert, 4 * Anzahl_Vereine);
    // The four blocks behind the base values are read only if the base values were there.
    if (Verein_Basiswert[50] != 204) {
        block(Verein_Ort_X, 2 * Anzahl_Vereine);
        block(Verein_Ort_Y, 2 * Anzahl_Vereine);
        block(Verein_Basisbyte, Anzahl_Vereine);
        block(Spieler_Basisbyte, Anzahl_Spieler_Basis);
    }
    // When no player has a value, the first four get 3, which league_club_skills takes as "no
    // adjustment"; the others stay at 0.
    if (std::all_of(Spieler_Basisbyte, Spieler_Basisbyte + Anzahl_Spieler, [](uint8_t b) { return b == 0; }))
        std::fill(Spieler_Basisbyte, Spieler_Basisbyte + 4, uint8_t(3));
    Save_Block_IO(Block_Ende | Block_Klar, nullptr, 0);
    File_Close(f);
    // The single block reads are not tested, so a failed one shows up here through the error flag,
    // together with the check of the name offsets.
    if (!Namen_In_Pools() || Ein_Ausgabe_Fehler) fatal("K7D.MAN ist besch\x84" "digt\n");
}

void allocate_tables() {
    // All per-player tables in one block: the platform's shutdown frees it by this name.
    constexpr int32_t n = Anzahl_Spieler;
    // That is 23 bytes a player. The tables lie in falling order of element size, four, two, then
    // one byte, so each starts on a fitting address; a new table has to keep that order.
    constexpr int32_t bytes = n * (4 + 4 + 4 + 4 + 2 + 2 + 2 + 1);
    uint8_t* players = static_cast<uint8_t*>(Mem_Alloc(bytes, 1));
    if (!players) fatal("Nicht gen\x81gend Speicher");
    // Only this start address may be freed; the pointers set below lie inside the same block.
    Spieler_Tabellen = players;
    Spieler_Skills = reinterpret_cast<uint32_t*>(players);
    Spieler_Daten = Spieler_Skills + n;
    Spieler_Status = Spieler_Daten + n;
    Spieler_Vertrag = Spieler_Status + n;
    Spieler_Nummer = reinterpret_cast<uint16_t*>(Spieler_Vertrag + n);
    Spieler_Name = Spieler_Nummer + n;
    Spieler_Sprachnummer = Spieler_Name + n;
    Spieler_Basisbyte = reinterpret_cast<uint8_t*>(Spieler_Sprachnummer + n);
    Kader_Slots = table<uint16_t>(Slot_Tabelle_Groesse);
    // Every player shows the portrait of his own number until the data says otherwise.
    Spieler_Bild_Nummern = table<uint16_t>(n);
    for (int32_t p = 0; p < n; ++p) Spieler_Bild_Nummern[p] = uint16_t(p);
    Spieler_Flags = table<uint8_t>(Slot_Tabelle_Groesse);
    Verein_Text = table<uint16_t>(Anzahl_Vereine);
    Verein_Kurzname = table<uint16_t>(Anzahl_Vereine);
    Verein_Basiswert = table<uint32_t>(Anzahl_Vereine);
    Verein_Basisbyte = table<uint8_t>(Anzahl_Vereine);
    Verein_Ort_X = table<uint16_t>(Anzahl_Vereine);
    Verein_Ort_Y = table<uint16_t>(Anzahl_Vereine);
    Team_Name = table<uint16_t>(Anzahl_Teams);
    Team_Sprachnummer = table<uint16_t>(Anzahl_Teams);
    Team_Bonus = table<uint8_t>(Anzahl_Teams);
    Team_Wappen = table<uint16_t>(Anzahl_Teams);
    Team_Taktik = table<uint16_t>(Anzahl_Teams);
    Team_Herkunft = table<uint16_t>(Anzahl_Teams);
    Team_Merkmale = table<uint16_t>(Anzahl_Teams);
    Tabellenverlauf = table<uint8_t>(Tabellenverlauf_Groesse * Anzahl_Ligavereine);
    Verein_Nullwerte = table<uint16_t>(Anzahl_Vereine);
    // Slots that nothing fills later thus read as empty.
    std::fill(Kader_Slots, Kader_Slots + Slot_Tabelle_Groesse, Kein_Spieler);
    for (int i = 0; i < Anzahl_Teams; ++i) Team_Herkunft[i] = uint16_t(i);
}

// All four managers start with the same menu and the same line-ups, copied from one reading of
// each file.
void read_presets() {
    uint8_t menu[Menue_Groesse];
    read_file("K7.MEN", menu, Menue_Groesse);
    for (auto& entry : Manager_Menue) std::memcpy(entry, menu, Menue_Groesse);
    uint8_t presets[1408 + 704];
    read_file("K7.DAT", presets, sizeof presets);
    for (int m = 0; m < 4; ++m) {
        // Treats the manager's nested array as 352 numbers in a row, matching 1408 bytes of four
        // each. They are put together low byte first, whatever the machine's own order: 10 01 00
        // 00 in hex gives 272, and four FF bytes give -1.
        int32_t* points = &Aufstellung_Vorlage[m][0][0][0];
        for (int i = 0; i < 352; ++i)
            points[i] = int32_t(presets[4 * i] | presets[4 * i + 1] << 8 | presets[4 * i + 2] << 16 |
                                uint32_t(presets[4 * i + 3]) << 24);
        // The 704 bytes behind the numbers are copied as they are.
        std::memcpy(Aufstellung_Rollen[m], presets + 1408, 704);
    }
}

// The starting skills of a league club's players from the league's strength range.
void league_club_skills(uint16_t club, int32_t rank) {
    // The rank counts from 0, the league's first club.
    const uint8_t league = Get_Liga(club);
    const int32_t lo = Liga_Staerke[league][0], hi = Liga_Staerke[league][1], n = Liga_Groesse[league];
    // Scales the range by the rank in whole numbers. For 69 to 92 and 18 clubs, rank 0 gives 92;
    // rank 9 gives 9 * 23 * 100 / 18 = 1150, then 11, plus 69 makes 80.
    const int32_t target = (n - rank) * (hi - lo) * 100 / n / 100 + lo;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    int32_t s = 0;
    for (int slot = first; slot < first + count; ++slot) {
        // A squad range of 24 slots keeps 20 players and one of 16 keeps 15; the slots behind them
        // are emptied.
        if ((count == 24 && slot >= first + 20) || (count == 16 && slot == first + 15)) {
            Kader_Slots[slot] = Kein_Spieler;
            continue;
        }
        // The low 12 bits are the player number. Numbers outside the tables are skipped, so an
        // unusable slot does no harm to the arrays below.
        const uint16_t p = Kader_Slots[slot] & 0x0FFF;
        if (p >= Anzahl_Spieler) continue;
        // The low five bits take the player's place in the squad, counted from 0; the upper bits
        // stay.
        Spieler_Nummer[p] = uint16_t((Spieler_Nummer[p] & ~0x1F) | ((slot - first) & 0x1F));
        int32_t v = target;
        const uint8_t b = Spieler_Basisbyte[p];
        // A 0 marks a weaker player, 2 a stronger one, 1 neither, and s sums them up. With a
        // target of 80 the first three zeros in a row get 72 while s falls to -3; the fourth
        // brings s to -4 and keeps 80. A 2 moves s back up. This stops one-sided data from
        // dragging a whole squad away from its target.
        if (b < 3) {
            s += b - 1;
            if (s > -4 && b == 0) v = target * 90 / 100;
            if (s < 4 && b == 2) v = target * 110 / 100;
        }
        // The value stays below bit 12, so the age is drawn along with the skills.
        Spieler_Zufallswerte(p, v);
    }
}

}  // namespace

// Joins two bytes, low one first, because the record is a plain byte array; the value 258 lies
// there as 2, 1. The offset is not tested, so offset + 1 must still be inside the record.
uint16_t Wettbewerb_U16(int record, int offset) {
    return uint16_t(Wettbewerbe[record][offset] | Wettbewerbe[record][offset + 1] << 8);
}
void Wettbewerb_U16_Setzen(int record, int offset, uint16_t value) {
    Wettbewerbe[record][offset] = uint8_t(value);
    Wettbewerbe[record][offset + 1] = uint8_t(value >> 8);
}

// A second call finds an empty list and null pointers and frees nothing twice. The texts stay, as
// they do not belong to these tables.
void Spieldaten_Freigeben() {
    for (void* b : blocks) Mem_Free(b, 0);
    blocks.clear();
    // One call releases all the per-player tables; their pointers are merely cleared below.
    if (Spieler_Tabellen) Mem_Free(Spieler_Tabellen, 0);
    Spieler_Tabellen = nullptr;
    if (Verein_Rekorde) Mem_Free(Verein_Rekorde, 0);
    Verein_Rekorde = nullptr;
    Verein_Rekorde_Vorhanden = 0;
    // These pointers are cleared, not freed: their memory went with blocks or with the player
    // block.
    for (uint32_t** t : {&Spieler_Skills, &Spieler_Daten, &Spieler_Status, &Spieler_Vertrag, &Verein_Basiswert})
        *t = nullptr;
    for (uint16_t** t : {&Spieler_Bild_Nummern, &Spieler_Nummer, &Spieler_Name, &Spieler_Sprachnummer, &Kader_Slots, &Team_Name,
                         &Team_Wappen, &Team_Taktik, &Team_Sprachnummer, &Team_Herkunft, &Team_Merkmale,
                         &Verein_Kurzname, &Verein_Text, &Verein_Ort_X, &Verein_Ort_Y, &Verein_Nullwerte})
        *t = nullptr;
    for (uint8_t** t : {&Spieler_Flags, &Spieler_Basisbyte, &Team_Bonus, &Verein_Basisbyte, &Tabellenverlauf,
                        &News_Ring})
        *t = nullptr;
    for (char** t : {&Teamname_Pool, &Spielername_Pool, &Name_Pool_B, &Name_Pool_C, &Kurzname_Pool}) {
        if (*t) Mem_Free(*t, 0);
        *t = nullptr;
    }
    Teamname_Pool_Groesse = Spielername_Pool_Groesse = Name_Pool_B_Groesse = Name_Pool_C_Groesse =
        Kurzname_Pool_Groesse = 0;
}

// May be called again for a fresh start, because it first frees and resets what an earlier run
// left.
void Basisdaten_Laden() {
    Spieldaten_Freigeben();
    Spieldaten_Zuruecksetzen();
    // The interest level is not saved: every start has the program's first one, and the new
    // game's securities offers, made before the world is drawn, read it.
    Zinsniveau = 60;
    // The loop's defaults lie outside the tables taken below, so they can be set before any file
    // is read.
    for (int m = 0; m < 4; ++m) {
        Zugfolge[m] = uint16_t(m);
        Manager_Optionen[m][0] = 1;
        for (int e = 0; e < 5; ++e) {
            // Five entries of 26 bytes, starting at 415, 441, 467, 493 and 519.
            uint8_t* entry = &Manager_Daten[m][415 + 26 * e];
            entry[0] = 64;
            entry[5] = 31;
            entry[7] = 99;
        }
        // These three bytes lie inside the fifth entry, as its bytes 15 to 17.
        Manager_Daten[m][534] = Manager_Daten[m][535] = Manager_Daten[m][536] = 1;
        Manager_Daten[m][120] = 3;
    }
    // Settings and calendar are working copies. Bookings set bits in the calendar, so a new run
    // has to start from the template again.
    std::memcpy(Einstellungen, Einstellungen_Vorlage, sizeof Einstellungen);
    std::memcpy(Kalender, Kalender_Vorlage, sizeof Kalender);
    read_texts();
    allocate_tables();
    News_Ring = table<uint8_t>(News_Ring_Groesse);
    read_presets();
    // Taken directly instead of through take, because Spieldaten_Freigeben frees it by its own
    // name; listing it in blocks too would free it twice.
    Verein_Rekorde = static_cast<uint8_t*>(Mem_Alloc(Rekorde_Groesse, 1));
    if (!Verein_Rekorde) fatal("Nicht gen\x81gend Speicher");
    Verein_Rekorde_Vorhanden = 1;
    read_world();
    // The 54 extra players have no league to take a strength from: the first 22 draw from 20 to
    // 90, the other 32 from 70 to 90. Their slots were computed in read_world.
    for (int i = 0; i < 54; ++i) {
        const int32_t target = i < 22 ? Random_Range(20, 90) : Random_Range(70, 90);
        Spieler_Zufallswerte(Kader_Slots[Anzahl_Slots + i] & 0x0FFF, target);
    }
    // Must come before the loop, which gets a club's rank by subtracting the first club number of
    // its league.
    Liga_Tabellen_Ableiten();
    for (uint16_t club = 0; club < Anzahl_Ligavereine; ++club)
        league_club_skills(club, club - Liga_Erster_Verein[Get_Liga(club)]);
    Einstellungen[175] = Einstellungen[176] = Einstellungen[177] = 2;
}

void Spieler_Zufallswerte(int32_t player, int32_t target) {
    // Slot entries can carry further bits above the number, so they are cut off before the range
    // test.
    const int32_t p = player & 0x0FFF;
    if (p >= Anzahl_Spieler) return;
    const int32_t t = target & 0x0FFF;
    uint32_t skills;
    // With both low status bits 0 the position is fixed, 3 in the upper field and 0 in the lower,
    // and no random numbers are used up for it.
    if ((Spieler_Status[p] & 3) == 0) {
        skills = 0x3000000;
    } else {
        const uint32_t lateral = uint32_t(Random_Lcg(0, 7));
        const uint32_t depth = uint32_t(Random_Lcg(0, 7));
        skills = lateral << 24 | depth << 21;
    }
    // Spreads the value by a tenth either way: 69 gives 63 to 75, and 95 gives 86 to 104, cut to
    // 99. The clamp also keeps it within the seven bits it has in the skill word.
    const uint32_t a = uint32_t(std::clamp(Random_Lcg(t - t / 10, t + t / 10), 10, 99));
    const uint32_t b = uint32_t(std::clamp(Random_Lcg(t - t / 10, t + t / 10), 10, 99));
    const uint32_t c = uint32_t(Random_Lcg(35, 65));
    Spieler_Skills[p] = skills | a << 14 | b << 7 | c;
    // The mask clears bits 0-13 and 18-23. A value of up to 16383 fills just the low 14 bits, so
    // the addition cannot carry into those that are kept.
    Spieler_Daten[p] = (Spieler_Daten[p] & 0xFF03C000u) + uint32_t(Random_Range(0, 16383));
    Spieler_Vertrag[p] = uint32_t(Random_Range(0, 31));
    // Bit 12 of the target keeps the age: the youth and transfer callers bring their own.
    if (!(target & 0x1000)) {
        // The five age bits have to be cleared before the new value is OR-ed in, or old and new
        // bits would mix.
        Spieler_Status[p] &= ~(0x1Fu << 21);
        Spieler_Status[p] |= uint32_t(Random_Lcg(2, 5)) << 21;
    }
}

// Needs the league sizes and the loaded texts. The names are pointers into the text table, so they
// must be derived again whenever the texts are read anew.
void Liga_Tabellen_Ableiten() {
    Liga_Erster_Verein[0] = 0;
    // Running sum of the sizes: leagues of 18, 18 and 20 clubs would start at clubs 0, 18 and 36.
    for (int l = 1; l < Anzahl_Ligen; ++l) Liga_Erster_Verein[l] = uint8_t(Liga_Erster_Verein[l - 1] + Liga_Groesse[l - 1]);
    // Everyone meets everyone twice, so 18 clubs play 34 matchdays.
    for (int l = 0; l < Anzahl_Ligen; ++l) Liga_Spieltage[l] = uint8_t(2 * Liga_Groesse[l] - 2);
    int32_t text = 562;
    for (int l = 0; l < Anzahl_Inlandsligen; ++l) {
        Liga_Name[l] = Text(text);
        // Only a league with a group of at most 65 moves on to the next text. Groups 65, 65, 66,
        // 67 would get the texts 562, 563, 564 and 564.
        if (Liga_Gruppe[l] <= 65) ++text;
    }
    for (int l = Anzahl_Inlandsligen; l < Anzahl_Ligen; ++l) Liga_Name[l] = Text(566);
    for (int l = 0; l < Anzahl_Ligen; ++l) Liga_Spielplan[l] = l < Anzahl_Inlandsligen ? 18 : 12;
}

// In a new game all teams get the same middle values; otherwise last season's titles and table
// places decide.
void Team_Zufallswerte(int new_game) {
    for (int i = 0; i < Anzahl_Teams; ++i) {
        // Keeps the top two bits, which Welt_Initialisieren reads as the mark for the shown
        // matches.
        Team_Bonus[i] = uint8_t((Team_Bonus[i] & 0xC0) | Random_Range(20, 30));
        Team_Taktik[i] = uint16_t(Random_Lcg(0, 2) * 2);
        int32_t b = 1, c = 1;
        if (!new_game) {
            // Field 34 of these records names a team; one named there gets the best values without
            // a look at the table.
            const bool winner = Wettbewerb_U16(15, 34) == i || Wettbewerb_U16(0, 34) == i ||
                                Wettbewerb_U16(21, 34) == i || Wettbewerb_U16(19, 34) == i;
            if (winner) {
                b = 3;
                c = 0;
            } else {
                const int32_t h = Get_Tabellenplatz(uint16_t(i));
                // Better places give a higher b and a lower c: place 1 gives 3 and 0, place 12
                // gives 1 and 2, place 18 gives 0 and 3. Now and then a random value replaces
                // either, so the table does not settle everything.
                b = std::max(0, 3 - h / 6);
                if (Random_Range(0, 4) == 0) b = Random_Range(0, 3);
                c = std::min(3, h / 5);
                if (Random_Range(0, 6) == 0) c = Random_Range(0, 3);
            }
        }
        // Both values lie between 0 and 3, so each fits its two bits: b in 14-15, c in 12-13. The
        // drawn 0, 2 or 4 stays below them.
        Team_Taktik[i] = uint16_t(Team_Taktik[i] | b << 14 | c << 12);
        Vereinsprofil_Setzen(uint16_t(i));
    }
}

// Expects the tables that Basisdaten_Laden filled. The part before the settings dialog prepares
// what is the same for any game; the part behind it depends on the clubs the managers chose.
bool Welt_Initialisieren() {
    Wettbewerb_Listen_Binden();
    // The market and the stadiums' cycle start afresh with every new game.
    Stadion_Zyklus = 0;
    Verkauf_Start = 0;
    Sofortentscheidung = 0;
    std::fill(std::begin(Neuzugang), std::end(Neuzugang), 0);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 10; ++j) {
            // Each row doubles the one before: row 0 lies between 95000 and 105000, row 5 between
            // 3040000 and 3360000. The price then strays from the value by about five percent.
            Banden_Wert[i][j] = (Random_Range(0, 10) * 1000 + 95000) << i;
            Banden_Preis[i][j] = Banden_Wert[i][j] * 100 / Random_Range(95, 105);
        }
    // Prices run from 10000 to 32000 and values from 100 to 320. From share 8 on the value is 260
    // or more, so it takes two bytes.
    for (int i = 0; i < 12; ++i) {
        const int32_t price = 10000 + 2000 * i;
        std::memcpy(Aktien[i], &price, 4);
        const uint16_t value = uint16_t(100 + 20 * i);
        Aktien[i][106] = uint8_t(value);
        Aktien[i][107] = uint8_t(value >> 8);
    }
    Random_Stir();
    for (int m = 0; m < 4; ++m) std::snprintf(Manager_Name(m), 40, "%s", Text(830 + m));
    // Runs 44 days of trading in advance, so the shares have a past when the game begins. The
    // starting prices must be set by then.
    for (int d = 0; d < 44; ++d) Aktienkurse_Tag();
    std::memset(Liga_Sieger, 0xFF, sizeof Liga_Sieger);
    for (int m = 0; m < 4; ++m) {
        std::memset(&Toto_Scheine[8 + 20 * m], 1, 11);
        Manager_Bit[m] = uint8_t(1 << m);
    }
    for (auto& entry : Spielerpool) {
        // Together the two bytes make 0x0FFF, low byte first: all 12 bits of a player number set.
        entry[8] = 0xFF;
        entry[9] = 0x0F;
    }
    Liga_Tabellen_Ableiten();
    Team_Zufallswerte(1);
    for (int slot = 0; slot < Slot_Ende_Vereine; ++slot) {
        const uint16_t p = Kader_Slots[slot] & 0x0FFF;
        if (p >= Anzahl_Spieler) continue;
        // The drawn age is OR-ed onto the age bits already there, as the game always did: with
        // the base data's 2-5 that stays at most 21, a player of 37.
        Spieler_Status[p] |= (uint32_t(Random_Range(4, 16)) & 0x1F) << 21;
        // Bits 9 and up take 10 to 48, the low five bits 0 to 31; whatever stood there before is
        // replaced.
        Spieler_Vertrag[p] = uint32_t(Random_Range(10, 48) * 512 + Random_Range(0, 31));
        Spieler_Daten[p] = (Spieler_Daten[p] & ~0x3FFFu) | uint32_t(Random_Range(0, 16383));
    }
    // The extra players leave every offer and the transfer list.
    for (int slot = Anzahl_Slots; slot < Slot_Tabelle_Groesse; ++slot) {
        const uint32_t p = Kader_Slots[slot] & 0x0FFF;
        for (uint32_t& entry : Transferliste)
            if (entry && (entry & 0x0FFF) == p) entry = 0;
    }
    Wettbewerb_U16_Setzen(19, 34, Anzahl_Topvereine + 26);
    Wettbewerb_U16_Setzen(15, 34, Anzahl_Topvereine + 12);
    const uint8_t preset[19] = {1, 0, 1, 5, 3, 3, 0, 1, 1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
    std::memcpy(Spielauswahl, preset, sizeof preset);
    // When a saved game was loaded, the function ends here; going on would overwrite it with the
    // new game's draws.
    if (Neues_Spiel_Einstellungen(0)) return true;
    std::memset(Personen_Ansehen, 100, sizeof Personen_Ansehen);
    for (int i = 0; i < 120; ++i) {
        // Covers the clubs 0 to 89 and 138 to 167; the second group has no league lookup and uses
        // level 4.
        const uint16_t club = uint16_t(i < 90 ? i : i + 48);
        const int32_t level = i < 90 ? Get_Liga(club) : 4;
        // A manager's club whose byte 106 is already set keeps its stadium; all the others get a
        // generated one.
        if (!Ist_Manager_Verein(club) || Verein_Stadion[club][106] == 0)
            Stadion_Erzeugen(Verein_Stadion[club], level, Spieljahre == 1 ? 1 : 0);
    }
    // At most four teams of each kind are marked for the shown matches.
    auto limit = [](int from, int to) {
        // Each pass takes the mark from the last marked team, so with six marked, two passes leave
        // the first four. The mask clears both upper bits and keeps the bonus below them.
        for (;;) {
            int marked = 0, last = -1;
            for (int t = from; t < to; ++t)
                if (Team_Bonus[t] & 0x80) {
                    ++marked;
                    last = t;
                }
            if (marked <= 4) return;
            Team_Bonus[last] &= 0x3F;
        }
    };
    limit(0, Kein_Verein);
    limit(Kein_Verein, Anzahl_Teams);
    // Set after the limit, so this entry is marked whatever the limit did; the second group can
    // therefore end with five.
    Team_Bonus[Kein_Verein] = uint8_t((Team_Bonus[Kein_Verein] & 0x3F) | 0x80);
    for (uint16_t club = 0; club < Anzahl_Ligavereine; ++club) {
        Vereinsprofil_Setzen(club);
        // The managers' clubs pass 228 instead of 100, which is the same value with bit 7 set.
        Auto_Aufstellung(club, 100 + (Ist_Manager_Verein(club) ? 128 : 0));
    }
    Wettbewerb_U16_Setzen(13, 34, Anzahl_Ligavereine + Anzahl_Zusatzvereine + Anzahl_Namensvereine);
    Wettbewerb_U16_Setzen(13, 36, Anzahl_Ligavereine + Anzahl_Zusatzvereine + Anzahl_Namensvereine + 1);
    Wettbewerb_U16_Setzen(21, 34, Anzahl_Topvereine + 7);
    // The number 7 set here is repeated in Titeltraeger and Ligapokal_Teilnehmer below; change
    // them together.
    Wettbewerb_U16_Setzen(0, 34, 7);
    Titeltraeger[0] = 0;
    Titeltraeger[1] = 7;
    Ligapokal_Teilnehmer[0] = 0;
    Ligapokal_Teilnehmer[1] = 7;
    Saison_Auslosung(3);
    for (uint16_t club = 0; club < Anzahl_Topvereine; ++club) Dauerkarten_Einnahmen(club);
    Pokal_Heimrecht(64, 0);
    Fortschritt_Zeigen(0, 0);
    Saison_Neu();
    return false;
}
