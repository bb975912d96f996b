// The data editor's working copy of K7D.MAN.
#include "league/editor_daten.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/files.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "match/desk.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/scroll_ball.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"

// Keeps one heap block holding K7D.MAN in a form that can be edited in place. Loading spreads the
// file's packed name pools into fixed-width fields and reads the other tables in file order.
// Packing goes the other way in the same order and rebuilds the name offsets and pool sizes from
// the fields. The block must be allocated before loading, packing or swapping clubs; without it
// those functions change nothing. Restore ends the session by saving or undoing the picture
// changes, and then frees the block.
Editor_Daten_Block* Editor_Daten = nullptr;

bool Editor_Speicher_Anlegen() {
    Editor_Speicher_Freigeben();
    Editor_Daten = static_cast<Editor_Daten_Block*>(Mem_Alloc(int32_t(sizeof(Editor_Daten_Block)), 1));
    if (!Editor_Daten) return false;
    // Until a file is loaded, each squad slot holds its own index.
    for (int i = 0; i < 3150; ++i) Editor_Daten->Kader[i] = uint16_t(i);
    return true;
}

// Clearing the pointer makes a second call harmless, so Editor_Speicher_Anlegen can call this
// first and never leaks an earlier block.
void Editor_Speicher_Freigeben() {
    if (Editor_Daten) Mem_Free(Editor_Daten, int32_t(sizeof(Editor_Daten_Block)));
    Editor_Daten = nullptr;
}

namespace {

// A pool into consecutive fields, one name after each zero byte; a name longer than its field
// is cut and names beyond the last field are dropped.
void unpack(const std::vector<char>& pool, char* fields, int32_t width, int32_t count) {
    int32_t field = 0, at = 0;
    for (char c : pool) {
        if (field >= count) return;
        char* f = fields + field * width;
        if (c == 0) {
            // The position keeps counting past the field's end, so the terminator is clamped: with
            // width 20, a 25-letter name keeps 19 letters and gets its zero at index 19.
            f[std::min(at, width - 1)] = 0;
            ++field;
            at = 0;
            continue;
        }
        if (at < width - 1) f[at] = c;
        ++at;
    }
}

bool read(File_Handle f, void* target, int32_t n) { return File_Read(f, target, n) == n; }

std::vector<char> read_pool(File_Handle f, uint16_t size) {
    std::vector<char> pool(size);
    const int32_t got = size ? File_Read(f, pool.data(), size) : 0;
    // A short read shrinks the pool to the bytes that arrived, and a failed one leaves it empty,
    // so unpack never sees filler zeros as empty names.
    pool.resize(size_t(std::max(got, 0)));
    return pool;
}

void put(std::vector<uint8_t>& out, const void* data, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(data);
    out.insert(out.end(), b, b + n);
}

// The names of a table packed into a pool, the offsets stored as they are written.
uint16_t pack(std::vector<uint8_t>& out, char* fields, int32_t width, int32_t count, uint16_t* offsets) {
    uint32_t size = 0;
    for (int32_t i = 0; i < count; ++i) {
        char* name = fields + i * width;
        // Forces an end inside the field, so strlen cannot run on into the next name.
        name[width - 1] = 0;
        const size_t length = std::strlen(name) + 1;
        put(out, name, length);
        offsets[i] = uint16_t(size);
        size += uint32_t(length);
    }
    return uint16_t(size);
}

}  // namespace

bool Editor_Daten_Laden() {
    if (!Editor_Daten) return false;
    Editor_Daten_Block& d = *Editor_Daten;
    File_Handle f = File_Open(Make_Path("K7D.MAN", 9), 0);
    if (!f) return false;
    char mark[4] = {};
    if (!read(f, mark, 4) || std::memcmp(mark, "QVTY", 4) != 0) {
        File_Close(f);
        std::fputs("FALSCHES QV57-DATENFILE!!", stderr);
        Fatal_Exit("FALSCHES QV57-DATENFILE!!", 1);
    }
    // The five pool sizes must be in place before the read_pool calls below, which take their
    // lengths from them.
    read(f, d.Poolgroessen, 10);
    read(f, d.Spieler_Flags, 3146);
    unpack(read_pool(f, d.Poolgroessen[0]), &d.Teamnamen[0][0], 20, 419);
    unpack(read_pool(f, d.Poolgroessen[1]), &d.Spielernamen[0][0], 20, 2574);
    unpack(read_pool(f, d.Poolgroessen[2]), &d.Schiedsrichternamen[0][0], 20, 50);
    unpack(read_pool(f, d.Poolgroessen[3]), &d.Stadionnamen[0][0], 30, 168);
    unpack(read_pool(f, d.Poolgroessen[4]), &d.Kurznamen[0][0], 20, 168);
    read(f, d.Team_Offsets, 838);
    read(f, d.Spieler_Offsets, 5148);
    read(f, d.Schiedsrichter_Offsets, 100);
    read(f, d.Stadion_Offsets, 336);
    read(f, d.Kurzname_Offsets, 336);
    read(f, d.Wappen, 838);
    read(f, d.Fremdteam_Staerke, 251);
    read(f, d.Fremdverein_Byte, 189);
    read(f, d.Schiedsrichter_Werte, 50);
    read(f, d.Trikot, 419);
    read(f, d.Kader, 6292);
    // Only the low 12 bits are kept, the part that holds the player number.
    for (int s = 0; s < 3146; ++s) d.Kader[s] &= 0x0FFF;
    // Teams 90 to 137 get fixed squads whatever the file says: 15 consecutive players from 1800
    // on, then 4095, which is no valid player index. For i = 1, slots 2176 to 2190 hold players
    // 1815 to 1829 and slot 2191 holds 4095.
    for (int i = 0; i < 48; ++i) {
        for (int j = 0; j < 15; ++j) d.Kader[2160 + 16 * i + j] = uint16_t(1800 + 15 * i + j);
        d.Kader[2160 + 16 * i + 15] = 4095;
    }
    read(f, d.Skills, 4 * 2574);
    read(f, d.Spielerdaten, 4 * 2574);
    static const uint8_t nations[8] = {1, 1, 2, 2, 3, 3, 4, 4};
    // Replaces the top five bits and keeps the lower 27, so it has to follow the read of
    // Spielerdaten. Player 2544 takes nations[2], which is 2.
    for (int p = 2542; p < 2574; ++p)
        d.Spielerdaten[p] = (d.Spielerdaten[p] & 0x07FFFFFF) | uint32_t(nations[(p - 2542) % 8]) << 27;
    read(f, d.Status, 4 * 2574);
    // When the file has no more data here, teams and players are numbered from 1 in index order
    // instead.
    if (File_Read(f, d.Team_Sprachnummer, 838) > 0) {
        read(f, d.Spieler_Sprachnummer, 5148);
    } else {
        for (int i = 0; i < 419; ++i) d.Team_Sprachnummer[i] = uint16_t(i + 1);
        for (int p = 0; p < 2574; ++p) d.Spieler_Sprachnummer[p] = uint16_t(p + 1);
    }
    read(f, d.Basiswert, 672);
    read(f, d.Ort_X, 336);
    read(f, d.Ort_Y, 336);
    read(f, d.Basisbyte, 168);
    read(f, d.Spieler_Basisbyte, 2574);
    File_Close(f);
    // The last 54 slots are derived, not taken from the file: slot 3096 holds player 2520 and slot
    // 3149 holds 2573, the last one.
    for (int s = 3096; s < 3150; ++s) d.Kader[s] = uint16_t(s - 576);
    return true;
}

bool Editor_Daten_Schreiben() {
    std::vector<uint8_t> out;
    if (!Editor_Daten_Packen(out)) return false;
    return host::writeFileAtomic(Make_Path("K7D.MAN", 9), out.data(), out.size());
}

// The order of the blocks must match Editor_Daten_Laden exactly, since the file carries no markers
// between them. Packing also updates the offsets and pool sizes in the working copy, so the pools
// have to be packed before the offset tables are appended.
bool Editor_Daten_Packen(std::vector<uint8_t>& out) {
    if (!Editor_Daten) return false;
    Editor_Daten_Block& d = *Editor_Daten;
    // Room for the 4-byte mark and five 16-bit pool sizes, filled in at the end because the sizes
    // are known only after packing.
    out.assign(14, 0);
    out.reserve(130000);
    put(out, d.Spieler_Flags, 3146);
    d.Poolgroessen[0] = pack(out, &d.Teamnamen[0][0], 20, 419, d.Team_Offsets);
    d.Poolgroessen[1] = pack(out, &d.Spielernamen[0][0], 20, 2574, d.Spieler_Offsets);
    d.Poolgroessen[2] = pack(out, &d.Schiedsrichternamen[0][0], 20, 50, d.Schiedsrichter_Offsets);
    d.Poolgroessen[3] = pack(out, &d.Stadionnamen[0][0], 30, 168, d.Stadion_Offsets);
    d.Poolgroessen[4] = pack(out, &d.Kurznamen[0][0], 20, 168, d.Kurzname_Offsets);
    put(out, d.Team_Offsets, 838);
    put(out, d.Spieler_Offsets, 5148);
    put(out, d.Schiedsrichter_Offsets, 100);
    put(out, d.Stadion_Offsets, 336);
    put(out, d.Kurzname_Offsets, 336);
    put(out, d.Wappen, 838);
    put(out, d.Fremdteam_Staerke, 251);
    put(out, d.Fremdverein_Byte, 189);
    put(out, d.Schiedsrichter_Werte, 50);
    put(out, d.Trikot, 419);
    // Writes 3146 of the 3150 slots; loading recomputes the remaining four.
    put(out, d.Kader, 6292);
    put(out, d.Skills, 4 * 2574);
    put(out, d.Spielerdaten, 4 * 2574);
    put(out, d.Status, 4 * 2574);
    put(out, d.Team_Sprachnummer, 838);
    put(out, d.Spieler_Sprachnummer, 5148);
    put(out, d.Basiswert, 672);
    put(out, d.Ort_X, 336);
    put(out, d.Ort_Y, 336);
    put(out, d.Basisbyte, 168);
    put(out, d.Spieler_Basisbyte, 2574);
    std::memcpy(out.data(), "QVTY", 4);
    for (int i = 0; i < 5; ++i) {
        // Low byte first.
        out[size_t(4 + 2 * i)] = uint8_t(d.Poolgroessen[i]);
        out[size_t(5 + 2 * i)] = uint8_t(d.Poolgroessen[i] >> 8);
    }
    return true;
}

void Editor_Vereine_Tauschen(uint16_t a, uint16_t b) {
    if (!Editor_Daten || a >= 419 || b >= 419) return;
    Editor_Daten_Block& d = *Editor_Daten;
    // Maps a team to its slots in Kader: 24 each for teams 0 to 89, 16 each for 90 to 137, and 24
    // for team 357. Team 95 starts at 2160 + 16 * 5 = 2240. Other teams get a count of 0.
    auto range = [](uint16_t team, int32_t& first, int32_t& count) {
        first = 0;
        count = 0;
        if (team < 90) {
            first = 24 * team;
            count = 24;
        } else if (team < 138) {
            first = 2160 + 16 * (team - 90);
            count = 16;
        } else if (team == 357) {
            first = 3072;
            count = 24;
        }
    };
    int32_t fa, na, fb, nb;
    range(a, fa, na);
    range(b, fb, nb);
    // Squads change places only when both have the same size; between teams 0 and 100 the players
    // stay while the names still swap.
    if (na == nb && na > 0) std::swap_ranges(d.Kader + fa, d.Kader + fa + na, d.Kader + fb);
    std::swap(d.Teamnamen[a], d.Teamnamen[b]);
    // These tables have entries for the first 168 teams only.
    if (a < 168 && b < 168) {
        std::swap(d.Stadionnamen[a], d.Stadionnamen[b]);
        std::swap(d.Kurznamen[a], d.Kurznamen[b]);
        std::swap(d.Basiswert[a], d.Basiswert[b]);
        std::swap(d.Basisbyte[a], d.Basisbyte[b]);
        std::swap(d.Ort_X[a], d.Ort_X[b]);
        std::swap(d.Ort_Y[a], d.Ort_Y[b]);
    }
    std::swap(d.Team_Sprachnummer[a], d.Team_Sprachnummer[b]);
    std::swap(d.Wappen[a], d.Wappen[b]);
    std::swap(d.Trikot[a], d.Trikot[b]);
}

// Combines the top five bits of the player's data with flag bit 7, worth 32: a set flag and a
// stored 3 give 35. An unknown player or a missing block gives 0.
uint8_t Get_Editor_Spieler_Nation(uint16_t player) {
    player &= 0x0FFF;
    if (!Editor_Daten || player >= 2574) return 0;
    return uint8_t((Editor_Daten->Spieler_Flags[player] >> 7) * 32 + (Editor_Daten->Spielerdaten[player] >> 27));
}

Scroll_View Editor_Scroll_Views[7];
RastPort* Editor_Bilder[3] = {};
// Set once the save question has been put, so a further call of Restore goes straight to the
// cleanup.
uint8_t Editor_Gefragt = 0;
std::vector<int32_t> Editor_Portraets_Geaendert;
std::vector<int32_t> Editor_Wappen_Geaendert;

void Restore() {
    for (Scroll_View& view : Editor_Scroll_Views) Scroll_View_Free(&view);
    if (!Editor_Gefragt) {
        Editor_Gefragt = 1;
        if (Manager_Dialog(Aktueller_Manager, "\x8E" "nderungen speichern?", 0) != 0) {
            Editor_Daten_Schreiben();
        } else {
            for (const int32_t n : Editor_Portraets_Geaendert) {
                if (n < 0) continue;
                Portrait_Zuruecksetzen(n);
                char name[16];
                // Portrait 7 has the file 0007.sav.
                std::snprintf(name, sizeof name, "%04d.sav", n);
                Delete_File(Make_Path(name, 16));
            }
            // The crest under the working copy's number comes back from the CD.
            uint16_t* const game = Team_Wappen;
            // The global table points at the working copy only for this loop. It must be set back
            // before the block is freed below, or it would be left pointing at released memory.
            if (Editor_Daten) Team_Wappen = Editor_Daten->Wappen;
            for (const int32_t team : Editor_Wappen_Geaendert)
                if (Editor_Daten && team >= 0 && team < Anzahl_Teams) Restore_Wappen(team);
            Team_Wappen = game;
        }
    }
    Editor_Speicher_Freigeben();
    for (RastPort*& picture : Editor_Bilder)
        if (picture) picture = Free_RP(picture);
    Wappen_Anzeige_Erneuern();
}
