// Goal and shot scenes in the save slot: storing a recording with its header, the text index
// with its searches and deletions, loading with checks, the top scorers' list and the replay.
#include "match/torszenen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <host/files.h>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/hooks.h"
#include "match/minuten.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "match/szene.h"
#include "platform/display/saved_screens.h"
#include "platform/kit/dialogs.h"
#include "platform/game_calls.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"

// Stores goal and shot recordings as numbered files in the save slot and finds them again through
// a text index. Saving runs from the header written into the engine's buffer, over an index line
// that yields the number, to the scene file of that number. Loading checks the whole recording
// before a buffer is handed out, and the replay lends that buffer to the engine for one call. The
// scorers' list is shared state: it must be built before an entry can be paged through or looked
// up.
Torszene_Label Torszene_Labels[25];
// Sorted by tore, highest first; just the first Torschuetzen_Anzahl entries are valid.
Torschuetzen_Eintrag Torschuetzen_Liste[20];
int32_t Torschuetzen_Anzahl = 0;

namespace {

// Stands at the front of each scene file, before the 32-bit length; Torszene_Laden refuses a file
// that starts otherwise.
constexpr uint8_t kMark[4] = {'Q', 'V', 'T', 'Z'};
// The index is a short text; anything longer than this is not one of ours.
constexpr uint64_t kIndex_Max = 4u << 20;

// Low byte first, whatever the machine's own order, so that get16 and get32 read back what put16
// and put32 wrote. Bits above the width are dropped.
void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> 8 * i);
}
uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t get32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

std::string path_of(const char* folder, const char* name) {
    char path[256];
    std::string f = std::string(folder) + "\\" + name;
    Spielstand_Pfad(path, f.c_str());
    return path;
}
std::string scene_path(const char* folder, int32_t number) { return path_of(folder, std::to_string(number).c_str()); }

// The slot folder and the scene folder exist afterwards (when they can be made).
void make_folders(const char* folder) {
    char path[256];
    Spielstand_Pfad(path, "");
    std::string slot = path;
    if (!slot.empty() && slot.back() == '\\') slot.pop_back();
    // The slot folder comes first because the scene folder lies inside it.
    if (!host::isDirectory(slot)) Make_Dir(slot.c_str());
    const std::string scenes = slot + "\\" + folder;
    if (!host::isDirectory(scenes)) Make_Dir(scenes.c_str());
}

// Nine fields of an index line; false when the line does not hold them. Numbers are read
// with bounds: a field out of range counts as a bad line.
bool parse_line(const std::string& line, int32_t* fields) {
    // strtol skips leading blanks and leaves end at the first unread character, so each pass goes
    // on where the last one stopped. When no digit follows, end stays at p and the line is
    // refused. Text behind the ninth number is ignored.
    const char* p = line.c_str();
    for (int i = 0; i < 9; ++i) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        if (end == p || v < -2147483647L || v > 2147483647L) return false;
        fields[i] = int32_t(v);
        p = end;
    }
    return true;
}
std::string format_line(const int32_t* f) {
    // Nine numbers of at most 11 characters, eight blanks and the line end make 109 characters, so
    // 160 is enough. A longer format needs a larger buffer, or snprintf cuts the line end off.
    char line[160];
    std::snprintf(line, sizeof line, "%ld %ld %ld %ld %ld %d %d %d %ld\r\n", long(f[0]), long(f[1]), long(f[2]),
                  long(f[3]), long(f[4]), int(f[5]), int(f[6]), int(f[7]), long(f[8]));
    return line;
}

// Compares an index line with a search key. A negative key field 0, 2 or 3 fits every line, but in
// field 4 only -1 does. Key field 2 accepts the club on either side, key field 3 only the second
// club. The remaining fields are not compared, so a key with just field 0 set finds every line of
// that scorer.
bool matches(const int32_t* key, const int32_t* f) {
    return (key[0] < 0 || f[0] == key[0]) && (key[2] < 0 || f[2] == key[2] || f[3] == key[2]) &&
           (key[3] < 0 || f[3] == key[3]) && (key[4] == -1 || f[4] == key[4]);
}

}  // namespace

// Walks through the index once, line by line, and collects in out what is to remain. A search
// returns before anything is written back; the other modes replace the index with out. A missing
// index is created empty first.
bool Torszenen_Liste(const char* folder, int32_t mode, Torszenen_Anfrage* requests, int32_t n) {
    make_folders(folder);
    const std::string index = path_of(folder, "list.dat"), temp = path_of(folder, "list.da0");
    std::vector<uint8_t> text;
    if (!host::fileExists(index)) {
        if (File_Handle f = fi_fopen(index.c_str(), "wb")) fi_fclose(f);
    } else {
        host::readWholeFile(index, text, kIndex_Max);
    }
    std::string out;
    // A hit overwrites the request's fields, so the search keys are copied beforehand. Otherwise a
    // request that takes several hits would compare later lines with its previous hit instead of
    // its key.
    std::vector<int32_t> keys;
    for (int32_t k = 0; k < n; ++k) keys.insert(keys.end(), requests[k].feld, requests[k].feld + 9);
    int32_t highest = -1;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = pos;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
        // The whole run of line-end characters belongs to the line before it, so blank lines are
        // carried along unchanged.
        size_t next = end;
        while (next < text.size() && (text[next] == '\r' || text[next] == '\n')) ++next;
        const std::string line(text.begin() + long(pos), text.begin() + long(end));
        const std::string terminators(text.begin() + long(end), text.begin() + long(next));
        pos = next;
        int32_t f[9];
        // A line that cannot be read is neither matched nor counted for the highest number, but it
        // stays in the index as it was.
        const bool parsed = !line.empty() && line.size() < 256 && parse_line(line, f);
        bool taken = false;
        if (parsed) {
            highest = std::max(highest, f[8]);
            // Mode 0 skips the comparison. A line deleted for one request is not offered to the
            // next, while a plain search may give the same line to several requests.
            for (int32_t k = 0; mode != 0 && k < n && !taken; ++k) {
                Torszenen_Anfrage& r = requests[k];
                if (!matches(&keys[size_t(9 * k)], f)) continue;
                // With skip 2 the first two hits only lower the count to 0, the third is copied
                // and sets skip to -1, and later ones are merely counted. Starting at -1 therefore
                // counts without copying. Starting at -2 copies every hit, so the last one
                // remains, and in mode 2 it deletes them all.
                if (r.skip == 0 || r.skip == -2) {
                    std::copy(f, f + 9, r.feld);
                    if (r.skip != -2) r.skip = -1;
                    if (mode == 2) {
                        taken = true;
                        Delete_File(scene_path(folder, f[8]).c_str());
                    } else {
                        // A search counts the copied hit too; in mode 2 only the hits passed over
                        // are counted.
                        ++r.treffer;
                    }
                } else {
                    ++r.treffer;
                    if (r.skip > 0) --r.skip;
                }
            }
        }
        if (!taken) out += line + terminators;
    }
    if (mode == 0) {
        for (int32_t k = 0; k < n; ++k) {
            // New numbers follow the highest one still in the index: after 0, 3 and 5 comes 6, and
            // an empty index starts at 0 because highest began at -1.
            requests[k].feld[8] = ++highest;
            out += format_line(requests[k].feld);
        }
    }
    // True here does not mean that something was found; the caller has to look at treffer.
    if (mode == 1) return true;
    // The new index is written to a second file first, so a failed or short write leaves the old
    // list.dat in place. The old one goes only when the new one is complete.
    File_Handle f = fi_fopen(temp.c_str(), "wb");
    if (!f) return false;
    // An index that has become empty is valid and is written as an empty file.
    const bool whole = out.empty() || fi_fwrite(out.data(), 1, int32_t(out.size()), f) == int32_t(out.size());
    fi_fclose(f);
    if (!whole) return false;
    Delete_File(index.c_str());
    return host::moveFile(temp, index);
}

// Fills the front of a recording at fixed byte offsets that Torszene_Laden, Torszene_Namen and
// Torszene_Abspielen read again; moving a field means changing them too. Memory must reach to the
// end of the colour block.
void Szenen_Kopf_Schreiben(uint8_t* h, uint16_t first_club, uint16_t second_club, uint16_t scorer, uint16_t assist,
                           int32_t home_goals, int32_t away_goals, int32_t kind, int32_t goal, int32_t away_scored,
                           int32_t distance, uint16_t third_player) {
    std::memset(h, 0, Szenen_Farbblock);
    // These two sizes also serve as a check: Torszene_Laden rejects a recording whose first four
    // bytes do not hold them.
    put16(h + 0, Szenen_Farbblock);
    put16(h + 2, Szenen_Kopf);
    put16(h + 4, first_club);
    put16(h + 6, second_club);
    put16(h + 8, scorer);
    put16(h + 10, assist);
    put16(h + 12, Saison_Tag);
    // The replay puts this random state back before it shows the scene.
    put32(h + 14, Lcg_State);
    h[18] = uint8_t(Szene.Minute);
    h[19] = uint8_t(home_goals);
    h[20] = uint8_t(away_goals);
    h[21] = uint8_t(kind);
    h[22] = goal ? 1 : 0;
    h[23] = away_scored ? 1 : 0;
    h[24] = uint8_t(distance);
    const uint16_t three[3] = {scorer, assist, third_player};
    for (int i = 0; i < 3; ++i) {
        // Three player indices fill bytes 25 to 30 and their numbers bytes 31 to 36. An index
        // outside the player table gets 0xFFFF as its number.
        put16(h + 25 + 2 * i, three[i]);
        put16(h + 31 + 2 * i, three[i] < Anzahl_Spieler ? Spieler_Nummer[three[i]] & 31 : 0xFFFF);
    }
    const uint16_t clubs[2] = {first_club, second_club};
    for (int side = 0; side < 2; ++side) {
        uint16_t first = 0;
        uint8_t count = 0;
        // For a club outside the team table count stays 0, so its eleven places are all written as
        // Kein_Spieler.
        if (clubs[side] < Anzahl_Teams) Get_Kader_Bereich(clubs[side], &first, &count);
        for (int k = 0; k < 11; ++k) {
            const int i = 11 * side + k;
            uint16_t pl = Kein_Spieler;
            // Bit 15 of a squad slot must be set for the player to be entered; the low 12 bits are
            // his index. Just the first eleven slots are looked at.
            if (k < count && (Kader_Slots[first + k] & 0x8000)) pl = Kader_Slots[first + k] & 0x0FFF;
            put16(h + 37 + 2 * i, pl);
            // The 22 indices take bytes 37 to 80, so their numbers start at 81.
            h[81 + i] = pl < Anzahl_Spieler ? uint8_t(Spieler_Nummer[pl] & 31) : 0xFF;
        }
    }
    std::memcpy(h + Szenen_Farbblock, Stadion_Farbblock, sizeof Stadion_Farbblock);
}

int32_t Torszene_Speichern(const char* folder, uint16_t first_club, uint16_t second_club, uint16_t scorer,
                           uint16_t assist, int32_t goal, int32_t away_scored, int32_t distance,
                           uint16_t third_player) {
    // A recording must hold more than its header, and the upper limit is the same one
    // Torszene_Laden applies.
    if (!Szenenpuffer || Szenenpuffer_Pos <= Szenen_Kopf || Szenenpuffer_Pos > Torszene_Max) return 0;
    int32_t g[2] = {0, 0};
    if (Aktueller_Spielstatus >= 0 && Aktueller_Spielstatus < Spiel_Status_Anzahl)
        Spiel_Ergebnis(Aktueller_Spielstatus, 0, Aktuelle_Paarung, &g[0], &g[1], 0, 255, 0);
    // The goal being stored is added to the score just read: 1:0 with away_scored set is stored as
    // 1:1.
    if (goal) ++g[away_scored ? 1 : 0];
    // The header goes straight into the engine's buffer, in front of the frames already recorded
    // there.
    Szenen_Kopf_Schreiben(Szenenpuffer, first_club, second_club, scorer, assist, g[0], g[1], Standard, goal,
                          away_scored, distance, third_player);
    Torszenen_Anfrage line{};
    const int32_t fields[9] = {scorer, assist, first_club, second_club, Saison_Tag, Szene.Minute, g[0], g[1], 0};
    std::copy(fields, fields + 9, line.feld);
    // The index line has to come before the file, because appending it is what assigns the scene
    // number.
    if (!Torszenen_Liste(folder, 0, &line, 1)) return 0;
    const int32_t number = line.feld[8];
    File_Handle f = fi_fopen(scene_path(folder, number).c_str(), "wb");
    if (!f) return 0;
    uint8_t head[8];
    std::memcpy(head, kMark, 4);
    put32(head + 4, uint32_t(Szenenpuffer_Pos));
    const bool whole = fi_fwrite(head, 1, 8, f) == 8 && fi_fwrite(Szenenpuffer, 1, Szenenpuffer_Pos, f) == Szenenpuffer_Pos;
    fi_fclose(f);
    // Number 0 is a valid scene, so the result is shifted by one to keep 0 free for failure.
    // Subtract 1 before passing it on to Torszene_Laden or Torszene_Abspielen.
    return whole ? number + 1 : 0;
}

// Nothing is allocated until every check has passed, so the early returns have nothing to free.
// The caller owns the buffer and returns it with M_Free; on failure the length is 0.
uint8_t* Torszene_Laden(const char* folder, int32_t number, int32_t* length) {
    if (length) *length = 0;
    std::vector<uint8_t> file;
    // The 8 extra bytes are the mark and the length in front of the recording.
    if (!host::readWholeFile(scene_path(folder, number), file, Torszene_Max + 8)) return nullptr;
    if (file.size() < 8 || std::memcmp(file.data(), kMark, 4) != 0) return nullptr;
    const uint32_t n = get32(file.data() + 4);
    // A replay trusts the offsets and the frames: only a whole recording of ours is loaded.
    if (n > uint32_t(Torszene_Max) || n < uint32_t(Szenen_Kopf + 4) || file.size() < n + 8) return nullptr;
    const uint8_t* s = file.data() + 8;
    if (get16(s) != Szenen_Farbblock || get16(s + 2) != Szenen_Kopf) return nullptr;
    // Between header and the four closing bytes there must be whole frames. The minimum length
    // tested above keeps this unsigned subtraction from wrapping.
    if ((n - Szenen_Kopf - 4) % Szenen_Bildgroesse != 0) return nullptr;
    if (s[n - 4] != 255 || s[n - 3] != 254 || s[n - 2] != 255) return nullptr;
    // In each frame the first 23 bytes may be at most 43 and the next 23 at most 24; a single
    // value beyond that rejects the scene.
    for (uint32_t fr = Szenen_Kopf; fr + Szenen_Bildgroesse <= n - 4; fr += Szenen_Bildgroesse)
        for (int i = 0; i < 23; ++i)
            if (s[fr + i] > 43 || s[fr + 23 + i] > 24) return nullptr;
    uint8_t* buffer = static_cast<uint8_t*>(M_Alloc(int32_t(n)));
    if (!buffer) return nullptr;
    std::memcpy(buffer, s, n);
    if (length) *length = int32_t(n);
    return buffer;
}

// All 25 labels are cleared first, so a null scene or an invalid player leaves an empty name and
// -1. Names and numbers come from the current player tables, not from the numbers kept in the
// header.
void Torszene_Namen(const uint8_t* scene) {
    for (Torszene_Label& l : Torszene_Labels) l = Torszene_Label{{0}, -1};
    if (!scene) return;
    auto label = [](Torszene_Label& l, uint16_t player) {
        if (player >= Anzahl_Spieler) return;
        std::snprintf(l.name, sizeof l.name, "%s", Spieler_Name_Text(player));
        l.nummer = Spieler_Nummer[player] & 31;
    };
    // Labels 0 to 21 are the two elevens from byte 37, labels 22 to 24 the three players from byte
    // 25.
    for (int i = 0; i < 22; ++i) label(Torszene_Labels[i], get16(scene + 37 + 2 * i));
    for (int i = 0; i < 3; ++i) label(Torszene_Labels[22 + i], get16(scene + 25 + 2 * i));
}

// Rebuilds the shared list by inserting each player at his rank, then counts the stored scenes of
// those who remain.
int32_t Torschuetzen_Szenen(int32_t league, int32_t flags) {
    Torschuetzen_Anzahl = 0;
    if (league < 0 || league >= Anzahl_Ligen) return 0;
    const int32_t first_club = Liga_Erster_Verein[league];
    for (int32_t c = first_club; c < first_club + Liga_Groesse[league] && c < Anzahl_Vereine; ++c) {
        if ((flags & 1) && !Ist_Manager_Verein(uint16_t(c))) continue;
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(uint16_t(c), &first, &count);
        for (int32_t k = 0; k < count; ++k) {
            const uint16_t pl = Kader_Slots[first + k] & 0x0FFF;
            if (pl >= Anzahl_Spieler || !Kader_Slots[first + k]) continue;
            // Each counter has six bits, so it ends at 63. With both flags set, 12 and 5 give 17;
            // with neither, everyone has 0 and the list stays empty.
            const int32_t goals = ((flags & 2) ? int32_t(Spieler_Status[pl] >> 2 & 63) : 0) +
                                  ((flags & 4) ? int32_t(Spieler_Daten[pl] >> 18 & 63) : 0);
            if (!goals) continue;
            // Equal values go behind those already listed: a new 7 in 9, 7, 7, 4 lands at index 3.
            int32_t at = 0;
            while (at < Torschuetzen_Anzahl && Torschuetzen_Liste[at].tore >= goals) ++at;
            if (at >= 20) continue;
            // With a full list the shift starts at index 19 and the last entry drops out;
            // otherwise the list grows by one.
            const int32_t last = std::min(Torschuetzen_Anzahl, 19);
            for (int32_t i = last; i > at; --i) Torschuetzen_Liste[i] = Torschuetzen_Liste[i - 1];
            Torschuetzen_Liste[at] = Torschuetzen_Eintrag{pl, goals, 0, 0, uint16_t(c)};
            Torschuetzen_Anzahl = std::min(Torschuetzen_Anzahl + 1, 20);
        }
    }
    for (int32_t i = 0; i < Torschuetzen_Anzahl; ++i) {
        // Skip -1 makes this a pure count of the scorer's index lines.
        Torszenen_Anfrage r{{Torschuetzen_Liste[i].spieler, -1, -1, -1, -1, -1, -1, -1, -1}, -1, 0};
        Torszenen_Liste("torsch", 1, &r, 1);
        Torschuetzen_Liste[i].szenen = r.treffer;
        Torschuetzen_Liste[i].position = 0;
    }
    return Torschuetzen_Anzahl;
}

void Torszene_Weiter(int32_t entry) {
    if (entry < 0 || entry >= Torschuetzen_Anzahl) return;
    Torschuetzen_Eintrag& e = Torschuetzen_Liste[entry];
    if (e.szenen <= 0) return;
    for (;;) {
        // The step comes before the display: with three scenes a fresh entry shows position 1,
        // then 2, then 0. The position stays in the list, so Torschuetzen_Szene_Zeile finds the
        // scene shown last.
        e.position = e.position + 1 >= e.szenen ? 0 : e.position + 1;
        // The position serves as the skip count, so position 2 takes the scorer's third line.
        Torszenen_Anfrage r{{e.spieler, -1, -1, -1, -1, -1, -1, -1, -1}, e.position, 0};
        Torszenen_Liste("torsch", 1, &r, 1);
        char text[200];
        std::snprintf(text, sizeof text, "Spiel:\r%s-%s\r%d.Minute\r%d  :  %d", Team_Name_Text(r.feld[2]),
                      Team_Name_Text(r.feld[3]), r.feld[5], r.feld[6], r.feld[7]);
        // The first button asks for the next scene.
        if (Manager_Dialog(4, text, 0) != 1) break;
    }
}

int32_t Torschuetzen_Szene_Zeile(int32_t entry, Torszenen_Anfrage* line) {
    if (entry < 0 || entry >= Torschuetzen_Anzahl || !line) return -1;
    const Torschuetzen_Eintrag& e = Torschuetzen_Liste[entry];
    if (e.szenen <= 0) return -1;
    *line = Torszenen_Anfrage{{e.spieler, -1, -1, -1, -1, -1, -1, -1, -1}, e.position, 0};
    // Hits are counted while skipping, so position 2 needs at least three. Fewer mean that nothing
    // was copied into the line.
    if (!Torszenen_Liste("torsch", 1, line, 1) || line->treffer <= e.position) return -1;
    return line->feld[8];
}

void Torszene_Abspielen(int32_t number) {
    int32_t length = 0;
    uint8_t* scene = Torszene_Laden("torsch", number, &length);
    if (!scene) {
        Meldung("Torszene konnte nicht geladen werden");
        return;
    }
    Save_Screen("tmp0567.tmp");
    Save_Screen("tmp0568.tmp");
    // The game's random sequence is set aside, so that watching a replay does not change what
    // follows.
    const uint32_t kept_random = Lcg_State;
    Lcg_State = get32(scene + 14);
    Torszene_Namen(scene);
    // The 3-D scene plays the recording in place of the engine's own, with the stored scene's
    // players, side and distance.
    uint8_t* const own = Szenenpuffer;
    // Everything replaced from here on is kept and put back after the scene. The buffer pointer
    // matters most: it must be the engine's own again before M_Free releases the scene.
    const int32_t own_pos = Szenenpuffer_Pos;
    uint16_t slots[23];
    for (int i = 0; i < 23; ++i) slots[i] = Szenen_Slot[i].spieler;
    const uint16_t involved[3] = {Torschuetze, Vorlagengeber, Torwart};
    const uint8_t seite = uint8_t(Szene.Seite), distanz = Szene.Distanz;
    for (int i = 0; i < 22; ++i) Szenen_Slot[i].spieler = get16(scene + 37 + 2 * i);
    Torschuetze = get16(scene + 25), Vorlagengeber = get16(scene + 27), Torwart = get16(scene + 29);
    Szene.Seite = scene[23], Szene.Distanz = scene[24];
    Szenenpuffer = scene;
    Szenenpuffer_Pos = length;
    // The last argument turns the stored goal flag round: 0 for a goal, 1 for a shot without one.
    Szene_3D_Zeigen(get16(scene + 4), get16(scene + 6), 0, scene[21], scene[22] ? 0 : 1);
    Szenenpuffer = own;
    Szenenpuffer_Pos = own_pos;
    for (int i = 0; i < 23; ++i) Szenen_Slot[i].spieler = slots[i];
    Torschuetze = involved[0], Vorlagengeber = involved[1], Torwart = involved[2];
    Szene.Seite = seite, Szene.Distanz = distanz;
    Lcg_State = kept_random;
    // The screens come back in the reverse order of saving.
    Restore_Screen("tmp0568.tmp");
    Restore_Screen("tmp0567.tmp");
    M_Free(scene);
}
