// The save file and the block reader and writer.
#include "league/buchung.h"
#include "league/spielstand.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/files.h"
#include "league/basisdaten.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/saison.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/kit/button_states.h"
#include "platform/kit/dialogs.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"

// Saves and loads a whole game as one stream of blocks in a fixed order. Spielstand_Speichern
// builds the file in memory: a plain head, the encoded blocks, button states, text pools and a
// check byte, then replaces the old file in one step. Spielstand_Laden checks the head, backs up
// the world in a Sicherung, reads the same sequence and either keeps the result or puts the old
// world back. Both go through Save_Block_IO, whose buffer, rolling key, checksum and error flag
// are shared state, so each transfer needs a start call, its blocks and an end call.
uint8_t Ein_Ausgabe_Fehler = 0;
// Set from the seed in the file head before the first block, then moved on by
// Block_Schluessel_Schritt with each encoded byte. Reader and writer must therefore handle the
// same bytes in the same order.
uint8_t Block_Schluessel = 0;
// The sum modulo 256 of the seed and the unencoded bytes; plain blocks are left out.
uint8_t Block_Pruefsumme = 0;
// The check byte read from the file, or -1 when none could be read, which a byte value cannot
// express.
int32_t Block_Pruefbyte = -1;
// Set when a block lay beyond the end of the file; its target then keeps its former content.
uint8_t Block_Ausgelassen = 0;
// The file takes 6 bytes with the closing zero, but the loader compares only the first four,
// "V2.8", so the last digit does not decide whether a file loads.
const char Spielstand_Version[6] = "V2.80";
// The ids of up to 50 games saved or loaded since program start, oldest first; the loader refuses
// a file whose id is in here.
uint32_t Spielstand_Kennungen[50];
int32_t Spielstand_Kennungen_Anzahl = 0;

namespace {

// 1 byte manager count, 11 bytes date and 4 entries of 40 bytes: 1 + 11 + 160 = 172.
constexpr int32_t kKopf_Groesse = 172;

// The state of the one transfer in progress. A writer collects into image and a reader draws from
// file, so only one of the two is set; both belong to the caller.
struct Block_IO {
    uint8_t* buffer = nullptr;
    File_Handle file = nullptr;
    std::vector<uint8_t>* image = nullptr;
    // When writing, the number of bytes waiting in the buffer; when reading, the next byte not yet
    // handed out.
    int32_t position = 0;
    // Used by the reader only: the end of the valid bytes in the buffer.
    int32_t fill = 0;
    bool refill_full = true;  // the last refill filled the whole buffer: the file may go on
    bool writing = false;
} io;

// Appends the waiting bytes to the image and starts the buffer again; an empty buffer adds
// nothing.
void flush() {
    if (io.image && io.position > 0) io.image->insert(io.image->end(), io.buffer, io.buffer + io.position);
    io.position = 0;
}

void finish_read() {
    // The stored check byte is the file's last byte.
    Block_Pruefbyte = -1;
    // Seeks from the end, because a buffer refill may already have read past the check byte.
    if (!io.file) return;
    uint8_t last;
    File_Seek(io.file, -1, 2);
    if (File_Read(io.file, &last, 1) == 1) Block_Pruefbyte = last;
}

}  // namespace

// One entry point for start, end and data, chosen by flags. On a start call data is the image
// vector or the file handle, on an end call it is ignored, otherwise it is the memory of the
// block. The direction given at the start holds for the whole transfer, so later calls need not
// repeat it.
void Save_Block_IO(int32_t flags, void* data, int32_t count) {
    // After a failure the later calls do nothing, and that includes Block_Ende, so the loader
    // clears the flag before its end call.
    if (Ein_Ausgabe_Fehler) return;
    if (flags & Block_Start) {
        io = Block_IO{};
        Block_Ausgelassen = 0;
        io.writing = (flags & Block_Schreiben) != 0;
        io.buffer = static_cast<uint8_t*>(Mem_Alloc(Block_Puffer_Groesse, 0));
        if (!io.buffer) {
            Ein_Ausgabe_Fehler = 1;
            return;
        }
        if (io.writing) io.image = static_cast<std::vector<uint8_t>*>(data);
        else io.file = static_cast<File_Handle>(data);
        return;
    }
    if (flags & Block_Ende) {
        if (io.writing) flush();
        else finish_read();
        if (io.buffer) Mem_Free(io.buffer, Block_Puffer_Groesse);
        io = Block_IO{};
        return;
    }
    // Empty blocks, such as a pool of size 0, pass without effect. A block larger than the buffer
    // is also passed over without an error, so a new table must fit into Block_Puffer_Groesse.
    if (!io.buffer || count <= 0 || count > Block_Puffer_Groesse || !data) return;
    uint8_t* bytes = static_cast<uint8_t*>(data);
    const bool plain = (flags & Block_Klar) != 0;
    if (io.writing) {
        // Blocks are not split: if this one would run past the buffer's end, the waiting bytes go
        // out first.
        if (io.position + count > Block_Puffer_Groesse) flush();
        uint8_t* out = io.buffer + io.position;
        for (int32_t i = 0; i < count; ++i) {
            const uint8_t b = bytes[i];
            if (plain) {
                out[i] = b;
                continue;
            }
            Block_Pruefsumme = uint8_t(Block_Pruefsumme + b);
            // With key 0x10 the byte 0x41 becomes 0x51 by the exclusive or and 0x61 by the
            // addition. The reader subtracts first and then applies the exclusive or, giving 0x41
            // again.
            out[i] = uint8_t((b ^ Block_Schluessel) + Block_Schluessel);
            Block_Schluessel = uint8_t(Block_Schluessel + Block_Schluessel_Schritt);
        }
        io.position += count;
        return;
    }
    if (io.position + count > io.fill) {
        // The last refill came up short, so the file has no more to give. The position does not
        // move and the target is not touched; the caller has to look at Block_Ausgelassen.
        if (!io.refill_full) {
            Block_Ausgelassen = 1;
            return;
        }
        // Moves the unread rest to the front and fills up behind it. With fill 100, position 90
        // and a block of 20, the last 10 bytes are kept and become the block's first half.
        const int32_t rest = io.fill - io.position;
        std::memmove(io.buffer, io.buffer + io.position, size_t(rest));
        const int32_t want = Block_Puffer_Groesse - rest;
        const int32_t got = io.file ? File_Read(io.file, io.buffer + rest, want) : 0;
        io.fill = rest + std::max(got, 0);
        io.refill_full = got == want;
        io.position = 0;
        // A block the end of the file cuts in two counts as lying beyond it.
        if (count > io.fill) {
            Block_Ausgelassen = 1;
            return;
        }
    }
    const uint8_t* in = io.buffer + io.position;
    for (int32_t i = 0; i < count; ++i) {
        if (plain) {
            bytes[i] = in[i];
            continue;
        }
        // The inner cast wraps the difference to 8 bits before the exclusive or, as a byte smaller
        // than the key would otherwise give a negative int.
        const uint8_t b = uint8_t(uint8_t(in[i] - Block_Schluessel) ^ Block_Schluessel);
        Block_Schluessel = uint8_t(Block_Schluessel + Block_Schluessel_Schritt);
        // Summed after decoding, so that an undamaged file gives the same sum the writer had.
        Block_Pruefsumme = uint8_t(Block_Pruefsumme + b);
        bytes[i] = b;
    }
    io.position += count;
}

namespace {

// One table of the world: its address, its length in bytes and its element size. The length alone
// decides how many bytes move; the element size only becomes a flag through width_flag.
struct Block {
    void* data;
    int32_t size;
    int32_t width;
};

// The world's tables in file order (blocks 1-152).
std::vector<Block> state_blocks() {
    // Order and sizes are the file format: inserting, moving or resizing an entry shifts
    // everything behind it, and older files no longer fit. Verein_Rekorde_Vorhanden has to stay
    // last, because the record table follows it directly if it is set. The list is built anew at
    // each call, so it picks up the current pointers of tables held in allocated memory.
    return {
        {&Hallen_Stufe, 1, 1},
        {Hallen_Gastgeber, 6, 1},
        {Manager_Daten, 17300, 1},
        {Zahlungsvertraege, 480, 4},
        {Verein_Stadion, 17976, 1},
        {Verein_Dauerkarten, 336, 1},
        {Verein_Dauerkartenpreis, 336, 1},
        {Manager_Verein_Info, 8400, 1},
        {Spiel_Status, 1872, 1},
        {Manager_Optionen, 20, 1},
        {Manager_Menue, 4320, 1},
        {&Toto_Anzahl, 1, 1},
        {&Hallenturnier_Nummer, 1, 1},
        {&Saison_Starttag, 2, 2},
        {&Aktueller_Manager, 1, 1},
        {&Saisonende_Flag, 1, 1},
        {Einstellungen, 180, 1},
        {Freundschaft_Paare, 120, 2},
        {Freundschaft_Termine, 60, 2},
        {Hallen_Punkte, 80, 2},
        {Hallen_Teilnahmen, 80, 2},
        {WM_Daten, 80, 1},
        {Aktive_Wettbewerbe, 11, 1},
        {Nachwuchs, 5056, 1},
        {Toto_Paarungen, 44, 2},
        {Zugfolge, 8, 2},
        {Reserviert_A, 10, 1},
        {&Zug_Position, 1, 1},
        {Festgeld_Angebote, 120, 4},
        {Fairplay_Konto, 552, 2},
        {&Einstellungs_Kennung, 2, 2},
        {Titeltraeger, 6, 2},
        {&Prognose_Startwert, 4, 4},
        {&Nationalteam_Manager, 1, 1},
        {&Nationalteam_Phase, 1, 1},
        {&Gesicherte_Managerzahl, 1, 1},
        {&Zufall_Startwert, 4, 4},
        {&Spieljahre, 1, 1},
        {&Spieljahre_Rest, 1, 1},
        {Spiel_Optionen, 1, 1},
        {&Spielmodus, 4, 4},
        {&Anzahl_Manager, 1, 1},
        {&Zug_Anzahl, 1, 1},
        {&Spieltag_Art, 4, 4},
        {&Schwierigkeit, 1, 1},
        {Aktien, 1440, 1},
        {Reserviert_B, 168, 1},
        {Toto_Scheine, 100, 1},
        {Datum_Reserve, 3, 1},
        {&Ereignis_Merker, 1, 1},
        {&Werbe_Zaehler, 1, 1},
        {Umwerbung, 16, 4},
        {Fremdteam_Staerke, 251, 1},
        {Fremdverein_Byte, 189, 1},
        {Reserviert_C, 168, 1},
        {Team_Trikot, 419, 1},
        {Neuzugaenge_Verein, 24, 2},
        {Neuzugaenge_Aufstellung, 1152, 1},
        {Neuzugaenge, 24, 2},
        {Neuzugaenge_Manager, 12, 1},
        {Transferliste, 800, 4},
        {Transferliste_Info, 200, 1},
        {Manager_Werte, 240, 1},
        {&Saison_Tag, 2, 2},
        {Pokal_Ergebnisse, 126, 2},
        {UI_Ergebnisse, 80, 2},
        {UI_Rueckspiele, 56, 2},
        {UI_Teilnehmer, 120, 2},
        {Pokal_Teilnehmer, 256, 2},
        {&Spieltag_Zaehler, 4, 4},
        {&Saison_Nummer, 2, 2},
        {&Tages_Merker, 2, 2},
        {Kalender, 732, 2},
        {Verschobene_Spiele, 240, 1},
        {Banden_Daten_A, 240, 1},
        {Banden_Wert, 240, 1},
        {Banden_Preis, 240, 1},
        {Banden_Besitzer, 60, 1},
        {Banden_Daten_B, 240, 1},
        {Personal_Besitzer, 30, 1},
        {Personal_Merker, 30, 1},
        {Saisonrekord_A, 8, 2},
        {Saisonrekord_B, 8, 2},
        {Saisonrekord_C, 8, 2},
        {Saisonrekord_D, 4, 1},
        {Saisonrekord_E, 8, 2},
        {Manager_Bit, 4, 1},
        {News_Ring, 4000, 1},
        {Saisonrekord_F, 4, 1},
        {Saisonrekord_G, 8, 2},
        {Saisonrekord_H, 12, 1},
        {Aufstellung_Vorlage, 5632, 1},
        {Aufstellung_Rollen, 2816, 1},
        {&Form_Saldo, 4, 4},
        {Spieler_Flags, Slot_Tabelle_Groesse, 1},
        {Spielerpool, 3872, 1},
        {Personen_Ansehen, 50, 1},
        {Interview_Gefragt, 70, 1},
        {Turnier_Teilnehmer, 112, 2},
        {Turnier_Ergebnisse, 104, 2},
        {UEFA_Teilnehmer, 256, 2},
        {UEFA_Ergebnisse, 128, 2},
        {UEFA_Rueckspiele, 128, 2},
        {Pokalsieger_Teilnehmer, 128, 2},
        {Pokalsieger_Ergebnisse, 64, 2},
        {Pokalsieger_Rueckspiele, 64, 2},
        {Landesmeister_Teilnehmer, 108, 2},
        {Landesmeister_Ergebnisse, 154, 2},
        {Auslosung_Daten, 98, 2},
        {Ligapokal_Teilnehmer, 24, 2},
        {Ligapokal_Ergebnisse, 10, 2},
        {Hallen_Teilnehmer, 32, 2},
        {Hallen_Ergebnisse, 32, 2},
        {&Datum, 1, 1},
        {&Wartetage, 1, 1},
        {Liga_Ergebnisse, 3420, 1},
        {Liga_Spieltag, 9, 1},
        {Team_Bonus, Anzahl_Teams, 1},
        {Team_Wappen, 2 * Anzahl_Teams, 2},
        {Team_Taktik, 2 * Anzahl_Teams, 2},
        {Team_Herkunft, 2 * Anzahl_Teams, 2},
        {Team_Merkmale, 2 * Anzahl_Teams, 2},
        {Team_Name, 2 * Anzahl_Teams, 2},
        {Team_Sprachnummer, 2 * Anzahl_Teams, 2},
        {Spieler_Name, 2 * Anzahl_Spieler, 2},
        {Spieler_Sprachnummer, 2 * Anzahl_Spieler, 2},
        {Schiedsrichter_Name, 100, 2},
        {Verein_Text, 2 * Anzahl_Vereine, 2},
        {Verein_Kurzname, 2 * Anzahl_Vereine, 2},
        {Verein_Ort_X, 2 * Anzahl_Vereine, 2},
        {Verein_Ort_Y, 2 * Anzahl_Vereine, 2},
        {Tabellenverlauf, Tabellenverlauf_Groesse * Anzahl_Ligavereine, 2},
        {Liga_Sieger, 900, 2},
        {Titeltraeger, 6, 2},
        {Verein_Nullwerte, Anzahl_Zusatzvereine + Anzahl_Ligavereine, 2},
        {Wettbewerbe, 1560, 1},
        {Kader_Slots, 2 * Anzahl_Slots + 108, 2},
        {Spieler_Skills, 4 * Anzahl_Spieler, 4},
        {Spieler_Nummer, 2 * Anzahl_Spieler, 2},
        {Spieler_Daten, 4 * Anzahl_Spieler, 4},
        {Spieler_Vertrag, 4 * Anzahl_Spieler, 4},
        {Spieler_Status, 4 * Anzahl_Spieler, 4},
        {Aufstellung, 11520, 1},
        {Hallen_Titel, 36, 1},
        {&Europapokal_Merker_A, 1, 1},
        {&Europapokal_Merker_B, 1, 1},
        {&Europapokal_Merker_C, 1, 1},
        {Anzeige_Optionen, 60, 4},
        {&Reserviert_D, 1, 1},
        {&Reserviert_E, 1, 1},
        {Angebote, 3600, 1},
        {&Verein_Rekorde_Vorhanden, 4, 1},
    };
}

// Holds the addresses of the pointer and of the size, so that a load can replace both.
struct Pool_Ref {
    char** pool;
    uint16_t* size;
};
// In file order. The short-name pool is not here, and Sicherung keeps arrays of four to match.
const Pool_Ref kSaved_Pools[4] = {{&Teamname_Pool, &Teamname_Pool_Groesse},
                                  {&Spielername_Pool, &Spielername_Pool_Groesse},
                                  {&Name_Pool_B, &Name_Pool_B_Groesse},
                                  {&Name_Pool_C, &Name_Pool_C_Groesse}};

int32_t width_flag(int32_t width) { return width == 2 ? Block_Wort : width == 4 ? Block_Langwort : 0; }

// Set by a read of the blocks: false when a field of the file is out of its range.
bool werte_gueltig = true;

// Checks five of the allocated tables as a sign that the world's memory has been set up; the
// others are not tested.
bool world_loaded() { return Spieler_Skills && Kader_Slots && Team_Name && News_Ring && Tabellenverlauf; }

}  // namespace

// Zeroes what the block list covers, allocated tables included if they exist, but frees nothing.
// Values that start at something other than 0, or lie outside the list, are set afterwards.
void Spieldaten_Zuruecksetzen() {
    for (const Block& b : state_blocks())
        if (b.data) std::memset(b.data, 0, size_t(b.size));
    Wettbewerbe_Zuruecksetzen();
    // Has to follow the zeroing, since Umwerbung is one of the blocks and would end at 0 instead
    // of -1.
    std::fill(std::begin(Umwerbung), std::end(Umwerbung), -1);
    std::fill(std::begin(Liga_Siegbonus), std::end(Liga_Siegbonus), uint8_t(1));
    // The block of this 32-bit value covers only its lowest byte, so the zeroing leaves the other
    // three.
    Spieljahre_Rest = 0;
    // The block covers only byte 0 of the options, so these two are cleared by hand.
    Spiel_Optionen[5] = Spiel_Optionen[7] = 0;
    Spieltag_Zuruecksetzen();
}

// Appends the world unencoded: the blocks, the record table if there is one, and each saved pool
// behind its size. Head, button states and check byte are left out, and a missing table is skipped
// without a gap.
void Spieldaten_Abbild(std::vector<uint8_t>& out) {
    for (const Block& b : state_blocks()) {
        const uint8_t* d = static_cast<const uint8_t*>(b.data);
        if (d) out.insert(out.end(), d, d + b.size);
    }
    if (Verein_Rekorde_Vorhanden && Verein_Rekorde) out.insert(out.end(), Verein_Rekorde, Verein_Rekorde + Rekorde_Groesse);
    for (const Pool_Ref& p : kSaved_Pools) {
        // Low byte first: a size of 300 is written as 0x2C, 0x01.
        out.push_back(uint8_t(*p.size));
        out.push_back(uint8_t(*p.size >> 8));
        if (*p.pool) out.insert(out.end(), *p.pool, *p.pool + *p.size);
    }
}

// Counts the listed blocks only, not the record table, button states or pools, whose presence or
// size can vary.
int32_t Spielstand_Blockgroesse() {
    int32_t total = 0;
    for (const Block& b : state_blocks()) total += b.size;
    return total;
}

// The table's byte offset within the block sequence, not within the file, or -1 if it is not
// listed. Titeltraeger is listed twice, and the first place is returned.
int32_t Spielstand_Block_Stelle(const void* table) {
    int32_t at = 0;
    for (const Block& b : state_blocks()) {
        if (b.data == table) return at;
        at += b.size;
    }
    return -1;
}

// Carries the blocks and the record table in either direction: 0 reads, Block_Schreiben writes.
// Using one loop for both keeps the two orders identical.
void Spieldaten_Uebertragen(int32_t direction) {
    if (Nationalteam_Phase) {
        // The clubs' own records, line-ups and menus go into the file, not the national coach's.
        Nationalteam_Beenden(0);
        // Set again so that a save records the phase as running and the last step below resumes
        // it.
        Nationalteam_Phase = 1;
    }
    for (const Block& b : state_blocks()) Save_Block_IO(direction | width_flag(b.width), b.data, b.size);
    if (Verein_Rekorde_Vorhanden) {
        // The file keeps 0 or 1 for the table; the reader takes a table of its own.
        Verein_Rekorde_Vorhanden = 1;
        // The flag has just come from the file here. The loader sets the pointer to null
        // beforehand, so the read gets new memory and the old table survives for a failed load.
        if (direction == 0 && !Verein_Rekorde) Verein_Rekorde = static_cast<uint8_t*>(Mem_Alloc(Rekorde_Groesse, 1));
        if (Verein_Rekorde) Save_Block_IO(direction, Verein_Rekorde, Rekorde_Groesse);
        else Ein_Ausgabe_Fehler = 1;
    }
    // The phase starts again from the file's records: only from records in range.
    if (direction == 0) werte_gueltig = Spielstand_Werte_Pruefen();
    // A writer resumes the phase in any case, as its own world is intact. A reader does so only
    // after a complete read with valid values.
    if (Nationalteam_Phase && (direction != 0 || (werte_gueltig && !Ein_Ausgabe_Fehler && !Block_Ausgelassen))) {
        Nationalteam_Phase = 0;
        Nationalteam_Beginnen(0);
    }
}

// Writes the 172-byte head, unencoded, which can be read without decoding the world. Four entries
// are written whatever the number of managers; the spare ones are zeros.
void Spielstand_Kopf_Schreiben(std::vector<uint8_t>& image) {
    image.push_back(Anzahl_Manager);
    char date[32] = {};
    Date_Text(Spieltag_Zaehler, date, 0);
    date[10] = 0;
    image.insert(image.end(), date, date + 11);
    for (int m = 0; m < 4; ++m) {
        uint8_t entry[40] = {};
        if (m < Anzahl_Manager) {
            const uint16_t club = Manager_Verein(m);
            entry[1] = club == Kein_Verein ? 1 : 0;
            // League 0 is a real league, so a reader must look at the no-club mark in byte 1
            // before using byte 0.
            entry[0] = entry[1] ? 0 : Get_Liga(club);
            const char* name = Manager_Name(m);
            const char* club_name = Team_Name_Text(club);
            // The name takes bytes 2-20 and the club bytes 21-39. A text of 19 characters or more
            // fills its field without a closing zero, so a reader has to go by the field width.
            std::memcpy(entry + 2, name, std::min<size_t>(std::strlen(name), 19));
            std::memcpy(entry + 21, club_name, std::min<size_t>(std::strlen(club_name), 19));
        }
        image.insert(image.end(), entry, entry + 40);
    }
}

namespace {

// "SAVE\1\game.97" gives "SAVE\1"; a path without a backslash gives ".", the current folder.
std::string folder_of(const char* path) {
    const char* cut = std::strrchr(path, '\\');
    return cut ? std::string(path, size_t(cut - path)) : std::string(".");
}

void remember_id(uint32_t id) {
    // When the list is full, the oldest id drops out: the other 49 move down and the new one takes
    // index 49.
    if (Spielstand_Kennungen_Anzahl == 50) {
        std::memmove(Spielstand_Kennungen, Spielstand_Kennungen + 1, 49 * sizeof(uint32_t));
        --Spielstand_Kennungen_Anzahl;
    }
    Spielstand_Kennungen[Spielstand_Kennungen_Anzahl++] = id;
}

void put32(std::vector<uint8_t>& image, uint32_t v) {
    // Low byte first, which is how the loader puts the id together again.
    for (int i = 0; i < 4; ++i) image.push_back(uint8_t(v >> 8 * i));
}


}  // namespace

bool Speicher_Pruefen(int for_writing, const char* path) {
    if (!host::isDirectory(folder_of(path))) {
        Meldung(Text(1240));
        return false;
    }
    if (!for_writing) return true;
    // Takes the drive from a path such as "D:\..." and falls back on C when there is no drive
    // letter. Testing path[0] first keeps an empty path from being read past its end.
    uint64_t room = Disk_Free(path[0] && path[1] == ':' ? path[0] : 'C');
    // A file that is to be replaced counts as the full million bytes required, so overwriting
    // passes the room test.
    if (host::fileExists(path)) room += 1000000;
    if (room < 1000000) {
        Meldung(Text(1241));
        return false;
    }
    return true;
}

namespace {

/// The temporary files that killed writers left in the save's folder.
void Tote_Zwischendateien_Entfernen(const char* path) {
    const std::string_view p(path);
    const size_t cut = p.find_last_of("\\/");
    host::removeStaleTemporaries(cut == std::string_view::npos ? std::string_view(".") : p.substr(0, cut));
}

}  // namespace

// Returns false without a message if the path is empty or the world is not set up. The file on
// disk is not touched until the whole image is ready.
bool Spielstand_Speichern(const char* path) {
    Ein_Ausgabe_Fehler = 0;
    if (!path || !*path || !world_loaded()) return false;
    if (!Speicher_Pruefen(1, path)) return false;
    // A save the program was killed in left its temporary file beside the old save, which stayed
    // whole: it goes now.
    Tote_Zwischendateien_Entfernen(path);
    std::vector<uint8_t> image;
    image.reserve(260000);
    Spielstand_Kopf_Schreiben(image);
    const char magic[10] = {'Q', 'V', '5', '7', '_', 'W', 'Z', 'T', 0, 0};
    image.insert(image.end(), magic, magic + 10);
    // Four zero bytes that the loader steps over: it finds the version 14 bytes after the start of
    // the magic.
    put32(image, 0);
    image.insert(image.end(), Spielstand_Version, Spielstand_Version + 6);
    // The added 1 keeps the id from being 0: two draws of 0 give 1.
    const uint32_t id = (uint32_t(Random_Range(0, 0x8FFF)) << 16) + uint32_t(Random_Range(0, 0x8FFF)) + 1;
    put32(image, id);
    const uint8_t seed = uint8_t(Random_Range(0, 255));
    // The loader skips this random byte; the seed behind it is the last byte of the head and
    // starts both key and checksum.
    image.push_back(uint8_t(Random_Range(0, 255)));
    image.push_back(seed);
    Block_Schluessel = Block_Pruefsumme = seed;
    // The day's friendlies left the booked list when the day began; a game loaded from this
    // file begins the day again and finds them there.
    const uint16_t* friendlies = Freundschaft_Heute_Teilnehmer;
    // The participants stand in pairs: a count of 4 books (0, 1) and (2, 3). This must come before
    // the transfer, because the booked friendlies are among the blocks.
    for (int i = 0; i + 1 < Wettbewerbe[24][WB::Anzahl] && i + 1 < 60; i += 2)
        Freundschaft_Eintragen(friendlies[i], friendlies[i + 1], Saison_Tag);
    Save_Block_IO(Block_Start | Block_Schreiben, &image, 0);
    Spieldaten_Uebertragen(Block_Schreiben);
    Set_S_Buttons(Aktueller_Manager);
    int32_t length = Button_State_Size();
    std::vector<uint8_t> buttons(static_cast<size_t>(length));
    Get_Button_States(buttons.data());
    // The length goes first, so that the loader can refuse button states of another size before
    // reading them.
    Save_Block_IO(Block_Schreiben | Block_Langwort, &length, 4);
    Save_Block_IO(Block_Schreiben, buttons.data(), length);
    for (const Pool_Ref& p : kSaved_Pools) {
        uint16_t size = *p.size;
        Save_Block_IO(Block_Schreiben | Block_Wort, &size, 2);
        Save_Block_IO(Block_Schreiben, *p.pool, size);
    }
    // The end call moves the last buffered bytes into the image, so it has to come before the
    // check byte is added; otherwise that byte would not be the last.
    Save_Block_IO(Block_Ende | Block_Schreiben, nullptr, 0);
    image.push_back(Block_Pruefsumme);
    // The new file replaces the old one whole, or the old one stays.
    if (Ein_Ausgabe_Fehler || !host::writeFileAtomic(path, image.data(), image.size())) {
        Ein_Ausgabe_Fehler = 0;
        return false;
    }
    // Only a file really written is remembered. From then on, loading this same file is refused
    // while its id is in the list.
    remember_id(id);
    Ein_Ausgabe_Fehler = 0;
    return true;
}

namespace {

// What a load may replace, kept so that a file that turns out bad changes nothing.
struct Sicherung {
    // Full copies in the order of state_blocks, which give_back relies on when it walks both lists
    // together.
    std::vector<std::vector<uint8_t>> blocks;
    // Only the pointers of the record table and the pools are kept, not copies; the old memory
    // must stay allocated until give_back or drop_old has run.
    uint8_t* rekorde = nullptr;
    uint32_t vorhanden = 0;
    char* pools[4] = {};
    uint16_t sizes[4] = {};
    char titel[36] = {};

    // Copies from every block without a null test, so it may run only once the world's tables
    // exist.
    void take() {
        for (const Block& b : state_blocks()) {
            const uint8_t* d = static_cast<const uint8_t*>(b.data);
            blocks.emplace_back(d, d + b.size);
        }
        rekorde = Verein_Rekorde;
        vorhanden = Verein_Rekorde_Vorhanden;
        for (int i = 0; i < 4; ++i) {
            pools[i] = *kSaved_Pools[i].pool;
            sizes[i] = *kSaved_Pools[i].size;
        }
    }
    // Puts the old world back after a failed load. Memory the load allocated is freed, recognised
    // by a pointer that differs from the remembered one.
    void give_back() {
        const auto list = state_blocks();
        for (size_t i = 0; i < list.size(); ++i) std::memcpy(list[i].data, blocks[i].data(), blocks[i].size());
        if (Verein_Rekorde && Verein_Rekorde != rekorde) Mem_Free(Verein_Rekorde, Rekorde_Groesse);
        Verein_Rekorde = rekorde;
        Verein_Rekorde_Vorhanden = vorhanden;
        for (int i = 0; i < 4; ++i) {
            if (*kSaved_Pools[i].pool && *kSaved_Pools[i].pool != pools[i]) Mem_Free(*kSaved_Pools[i].pool, 0);
            *kSaved_Pools[i].pool = pools[i];
            *kSaved_Pools[i].size = sizes[i];
        }
    }
    // The counterpart for a successful load: frees the old record table and pools unless they are
    // still in use. A load calls either this or give_back, not both.
    void drop_old() {
        if (rekorde && rekorde != Verein_Rekorde) Mem_Free(rekorde, Rekorde_Groesse);
        for (int i = 0; i < 4; ++i)
            if (pools[i] && pools[i] != *kSaved_Pools[i].pool) Mem_Free(pools[i], 0);
    }
};

// Brings state outside the file into line with the loaded tables. With keep_day set, the day is
// not prepared anew and the two day buffers are not used.
void after_load(int32_t keep_day, int16_t* day_words, uint8_t* day_bytes) {
    // The title comes from the file as raw bytes, so its end is forced here before anything reads
    // it as text.
    Hallen_Titel[35] = 0;
    Liga_Tabellen_Ableiten();
    Einstellungen_Lesen();
    Umfeld_Holen();
    Wettbewerb_Listen_Binden();
    if (!keep_day) Spieltag_Vorbereiten(day_words, day_bytes, 0);
    Date_Text(Spieltag_Zaehler, nullptr, 0);
    Delete_File(Make_Path("kalender.tmp", 7));
    Delete_File(Make_Path("koord.tmp", 7));
    Kalender_Monat_Init();
    Vereinswechsel_Daten_Auffrischen();
    // The setting is stored the other way round: 0 gives 1 and 1 gives 0.
    Manndeckung_Erlaubt = uint8_t(1 - Einstellungen[13]);
}

}  // namespace

// Returns 1 when the game was taken over, 2 when its id is already in the list, and 0 for other
// failures. Until sicherung.take the world is untouched; after it, each failing way out goes
// through give_back.
int32_t Spielstand_Laden(const char* path, int32_t keep_day, int16_t* day_words, uint8_t* day_bytes) {
    Ein_Ausgabe_Fehler = 0;
    if (!path || !*path || !world_loaded()) return 0;
    if (!Speicher_Pruefen(0, path)) return 0;
    Tote_Zwischendateien_Entfernen(path);
    File_Handle f = File_Open(path, 0);
    if (!f) return 0;
    // 198 bytes in all: the magic starts at 172, the version at 186, the id at 192, and the seed
    // is byte 197.
    uint8_t head[kKopf_Groesse + 10 + 4 + 6 + 4 + 2];
    if (File_Read(f, head, int32_t(sizeof head)) != int32_t(sizeof head)) {
        File_Close(f);
        Manager_Hinweis(4, Text(1243));
        return 0;
    }
    const uint8_t* magic = head + kKopf_Groesse;
    if (std::memcmp(magic, "QV57_WZT", 9) != 0) {
        File_Close(f);
        Manager_Hinweis(4, Text(1243));
        return 0;
    }
    if (std::memcmp(magic + 14, Spielstand_Version, 4) != 0) {
        File_Close(f);
        Meldung(Text(1244));
        return 0;
    }
    const uint8_t* rest = magic + 20;
    // The top byte is widened to unsigned before the shift, since shifting it as an int could
    // reach the sign bit.
    const uint32_t id = uint32_t(rest[0] | rest[1] << 8 | rest[2] << 16) | uint32_t(rest[3]) << 24;
    if (std::find(Spielstand_Kennungen, Spielstand_Kennungen + Spielstand_Kennungen_Anzahl, id) !=
        Spielstand_Kennungen + Spielstand_Kennungen_Anzahl) {
        Meldung(Text(1242));
        File_Close(f);
        Wait_Release();
        return 2;
    }
    Block_Schluessel = Block_Pruefsumme = rest[5];

    Sicherung sicherung;
    sicherung.take();
    // Set to null only after the backup holds the old pointer, so that the transfer allocates a
    // new table instead of writing over the old one.
    Verein_Rekorde = nullptr;
    Verein_Rekorde_Vorhanden = 0;
    Save_Block_IO(Block_Start, f, 0);
    Spieldaten_Uebertragen(0);
    int32_t length = 0;
    Save_Block_IO(Block_Langwort, &length, 4);
    std::vector<uint8_t> buttons(static_cast<size_t>(Button_State_Size()));
    // The error flag turns the next read into nothing, so a wrong length from the file cannot run
    // past the buffer.
    if (length != Button_State_Size()) Ein_Ausgabe_Fehler = 1;
    Save_Block_IO(0, buttons.data(), length);
    // The old pools live on in sicherung. If the second loop breaks off, the pools not reached
    // stay null, which give_back can handle.
    for (const Pool_Ref& p : kSaved_Pools) {
        *p.pool = nullptr;
        *p.size = 0;
    }
    for (const Pool_Ref& p : kSaved_Pools) {
        if (Ein_Ausgabe_Fehler) break;
        // A read that fails or is left out does not change its target, so 0xFFFF still standing
        // here means that no size arrived. A real size of 0xFFFF is refused as well.
        uint16_t size = 0xFFFF;
        Save_Block_IO(Block_Wort, &size, 2);
        if (size == 0xFFFF) Ein_Ausgabe_Fehler = 1;
        char* pool = static_cast<char*>(Mem_Alloc(int32_t(size) + 1, 1));
        if (!pool) Ein_Ausgabe_Fehler = 1;
        *p.pool = pool;
        *p.size = size;
        if (pool && size) Save_Block_IO(0, pool, size);
    }
    const uint8_t computed = Block_Pruefsumme;
    // A save file has every block: one the file's end cut off is a read that came up short.
    const bool failed = Ein_Ausgabe_Fehler != 0 || Block_Ausgelassen;
    // The result is already kept in failed; the flag has to be down for the end call to read the
    // check byte and free the buffer.
    Ein_Ausgabe_Fehler = 0;
    Save_Block_IO(Block_Ende, nullptr, 0);
    File_Close(f);
    if (failed || Block_Pruefbyte < 0) {
        sicherung.give_back();
        if (Aktueller_Manager > 3) Aktueller_Manager = 0;
        Manager_Hinweis(Aktueller_Manager,
                        "!\xA7Lesefehler auf Kelmatorix Diskette! Programm ist nicht mehr fortf}hrbar. "
                        "Bitte starten Sie den Computer neu.");
        return 0;
    }
    // The checksum has only 8 bits and can match by chance, so value ranges and name offsets are
    // tested as well.
    if (computed != uint8_t(Block_Pruefbyte) || !werte_gueltig || !Namen_In_Pools()) {
        // A damaged file is reported and nothing of it is taken.
        sicherung.give_back();
        std::string text = std::string(Text(537)) + "\r" + Text(538);
        Manager_Hinweis(4, text.c_str());
        return 0;
    }
    // From here the load is final: the old tables are freed and can no longer be put back.
    sicherung.drop_old();
    remember_id(id);
    // The button states waited in a local buffer until now, so a refused file leaves the current
    // ones alone.
    Set_Button_States(buttons.data());
    Get_S_Buttons(Aktueller_Manager);
    Tabelle_Titel_Verein(nullptr, 0);
    after_load(keep_day, day_words, day_bytes);
    return 1;
}
