// World queries, the booking of money, the new stadium record and the bonus file.
#include "league/welt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/geld.h"
#include "league/kader_niveau.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "menus/warnlampen.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/tables.h"
#include "platform/system/common.h"
#include "platform/text/font.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"

// Turns the game's packed numbers into answers: team, slot and league numbers are converted by
// arithmetic, and player facts are cut out of bit fields in shared global tables.
// Get_Kader_Bereich fixes which slots belong to a team, and the squad counts and averages walk the
// range it returns. Money goes through Konto_Buchen, which checks the credit line, limits the
// balance and refreshes the warning lamps. Several functions act for Aktueller_Manager, so it must
// be set before they are called. The work picture is counted, so each successful Arbeitsbild_Holen
// needs one Arbeitsbild_Freigeben.
void Get_Kader_Bereich(uint16_t team, uint16_t* first, uint8_t* count) {
    // A team that fits no case below keeps a count of 0, so loops over its range run no times.
    uint16_t f = 0;
    uint8_t n = 0;
    if (team == Kein_Verein && Spielmodus != 1) {
        f = uint16_t(Slot_Nationalkader);
        n = 24;
    } else if (team >= Anzahl_Ligavereine) {
    } else if (team < Anzahl_Topvereine) {
        f = uint16_t(24 * team);
        n = 24;
    } else {
        // The top clubs hold 24 slots each and the clubs after them 16, so the 8 extra slots of
        // each top club are added once. With 90 top clubs, club 91 starts at 16 * 91 + 720 = 2176.
        f = uint16_t(16 * team + 8 * Anzahl_Topvereine);
        n = 16;
    }
    if (first) *first = f;
    if (count) *count = n;
}

// The inverse of Get_Kader_Bereich for club slots; slots below 0 or from Slot_Ende_Vereine on give
// -1.
int16_t Get_Verein_Von_Slot(int16_t slot) {
    if (slot < 0) return -1;
    if (slot < Anzahl_Topvereine * 24) return int16_t(slot / 24);
    // 2160 is 24 * 90, so this line agrees with Get_Kader_Bereich only while there are 90 top
    // clubs: slot 2176 gives 16 / 16 + 90 = 91. A change to Anzahl_Topvereine has to change this
    // number too.
    if (slot < Slot_Ende_Vereine) return int16_t((slot - 2160) / 16 + Anzahl_Topvereine);
    return -1;
}

// Adds up the league sizes until the sum passes the team number. Kein_Verein and above give 0,
// which is also the number of the first league, so callers that must tell them apart have to check
// the team first.
uint8_t Get_Liga(uint16_t team) {
    if (team >= Kein_Verein) return 0;
    int32_t total = 0;
    for (uint8_t league = 0; league < Anzahl_Ligen; ++league) {
        total += Liga_Groesse[league];
        if (total > team) return league;
    }
    // Reached by team numbers behind the last league's clubs.
    return 9;
}

// Takes league after league off the team number and counts in left how many leagues the current
// level still has. With one league on level 0 and two on level 1, leagues 1 and 2 both give level
// 1.
uint8_t Get_Liga_Ebene(uint16_t team) {
    if (team >= Kein_Verein) return 0;
    int32_t rest = team;
    uint8_t level = 0;
    int league = 0;
    uint8_t left = Ligen_Pro_Ebene[0];
    while (league < Anzahl_Ligen && rest >= Liga_Groesse[league]) {
        rest -= Liga_Groesse[league];
        ++league;
        if (left == 1) {
            ++level;
            // The level table is read for levels below 8 only; past that one league per level is
            // assumed.
            left = level < 8 ? Ligen_Pro_Ebene[level] : 1;
        } else {
            --left;
        }
    }
    return level;
}

uint8_t Verein_Nation(uint16_t team) {
    if (team == Kein_Verein) return 0;
    if (team < Anzahl_Ligavereine) {
        const uint8_t league = Get_Liga(team);
        // All domestic leagues share nation 0; each league after them is a nation of its own,
        // counted from 1.
        return league < Anzahl_Inlandsligen ? 0 : uint8_t(league - Anzahl_Inlandsligen + 1);
    }
    if (team < 168) return 0;
    // From team 168 on, seven teams in a row share a nation: 168 to 174 give 5, 175 gives 6.
    if (team < Kein_Verein) return uint8_t(5 + (team - 168) / 7);
    // National teams: team 357 + n stands for nation n.
    return uint8_t(team - Kein_Verein);
}

uint16_t Get_Verein_Nation(uint16_t team) { return Verein_Nation(team); }

uint8_t Get_Spieler_Nation(uint16_t player) {
    // The mask drops the flag bits above the player number, so a whole word from Kader_Slots can
    // be passed in.
    player &= 0x0FFF;
    if (player >= Anzahl_Spieler || !Spieler_Daten || !Spieler_Flags) return 0;
    // The nation has six bits: the low five are the top bits of the player's data word, the sixth
    // is bit 7 of his flags. A set flag over a stored 3 gives 35.
    return uint8_t((Spieler_Flags[player] >> 7) * 32 + (Spieler_Daten[player] >> 27));
}

bool Nation_Gleichgestellt(uint8_t nation) {
    // Every nation below 31 counts as equal in the shipped defaults.
    static const uint8_t equal[31] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    return nation < 31 && equal[nation] != 0;
}

bool Ist_Manager_Verein(uint16_t team, uint8_t* manager) {
    // The first manager with the club wins, so the index is unambiguous only while no two managers
    // share a club.
    for (uint8_t m = 0; m < Anzahl_Manager && m < 4; ++m)
        if (Manager_Verein(m) == team) {
            if (manager) *manager = m;
            return true;
        }
    // Record 4 is consulted only while manager 0 has no club.
    if (Manager_Verein(0) == Kein_Verein && Manager_Verein(4) == team) {
        if (manager) *manager = 4;
        return true;
    }
    if (manager) *manager = Kein_Manager;
    return false;
}

// Counts the filled slots of the team's range. An empty slot is skipped and does not end the
// count, so gaps in the squad do no harm.
uint8_t Kader_Anzahl(uint16_t team, uint8_t flags) {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(team, &first, &count);
    uint8_t n = 0;
    for (int s = first; s < first + count; ++s) {
        const uint16_t player = Kader_Slots[s] & 0x0FFF;
        if (player == Kein_Spieler || player >= Anzahl_Spieler) continue;
        // Status bits 16 to 20 are non-zero while a player is absent; without flag 2 he is left
        // out.
        if (!(flags & 2) && (Spieler_Status[player] >> 16 & 0x1F)) continue;
        ++n;
    }
    if (flags & 1)
        for (uint32_t entry : Transferliste)
            if (entry && (entry >> 12 & 0x3FF) == team) ++n;
    return n;
}

int32_t Spieler_Staerke(uint32_t skills, int flag) {
    const int32_t a = skills >> 14 & 0x7F, b = skills >> 7 & 0x7F, c = skills & 0x7F;
    const int32_t sum = int16_t(a + b);
    // The third value shifts the sum of the first two between 94 and 109 per cent. Values 60, 70
    // and 80 give 130 * (100 + 10 - 6) / 100 = 135; with the flag this is halved to 67.
    int32_t s = sum * (100 + c / 8 - 6) / 100;
    // Only the flagged result is held to 0-99; the plain one can pass 99.
    if (flag) s = std::clamp(s / 2, 0, 99);
    return s;
}

// The buffer must hold at least 21 bytes, since the word taken from a full name can be 20
// characters long plus the closing zero.
void Get_Verein_Kurzname(uint16_t team, char* text) {
    if (team < Anzahl_Vereine) {
        const char* name = Verein_Kurzname ? Pool_Text(Kurzname_Pool, Kurzname_Pool_Groesse, Verein_Kurzname[team]) : "";
        std::snprintf(text, 20, "%s", name);
        return;
    }
    // The longest word of the first 20 characters of the full name (the first of equal length).
    const char* name = Team_Name_Text(team);
    const int32_t length = int32_t(std::min<size_t>(std::strlen(name), 20));
    int32_t best = 0, best_length = 0, start = 0;
    for (int32_t i = 0; i <= length; ++i) {
        const bool end = i == length || std::strchr(" %.1-", name[i]) != nullptr;
        if (!end) continue;
        // Only a strictly longer word replaces the best one, which keeps the first of equal
        // length; two separators in a row give an empty word that never wins.
        if (i - start > best_length) {
            best = start;
            best_length = i - start;
        }
        start = i + 1;
    }
    std::memcpy(text, name + best, size_t(best_length));
    text[best_length] = 0;
    // Cuts the ending of an adjective made from a town: BREMER becomes BREM, but after an H only
    // the R goes, so KARLSRUHER becomes KARLSRUHE. Only capitals match.
    if (best_length >= 2 && text[best_length - 2] == 'E' && text[best_length - 1] == 'R') {
        const bool after_h = best_length >= 3 && text[best_length - 3] == 'H';
        text[best_length - (after_h ? 1 : 2)] = 0;
    }
}

void Kader_Slots_Tauschen(uint8_t manager, int32_t b, int32_t c, int32_t d, int32_t e) {
    // The slot words are swapped for every team, so d and e must be valid slot numbers; the
    // line-up entries b and c follow only when a manager record is given.
    std::swap(Kader_Slots[d], Kader_Slots[e]);
    if (manager == Kein_Manager || manager > 4 || b < 0 || b >= 24 || c < 0 || c >= 24) return;
    std::swap_ranges(Aufstellung[manager][b], Aufstellung[manager][b] + Eintrag_Groesse, Aufstellung[manager][c]);
}

// Looks only at the records before n, so a manager can be compared with those ahead of him without
// meeting himself.
bool Manager_Verein_Belegt(uint16_t club, int32_t n) {
    for (int32_t m = 0; m < n && m < 5; ++m)
        if (Manager_Verein(m) == club) return true;
    return false;
}

bool Manager_Bild_Belegt(uint8_t picture, int32_t n) {
    for (int32_t m = 0; m < n && m < 5; ++m)
        if (Manager_Daten[m][MD::Bild] == picture) return true;
    return false;
}

// Moves manager m on to the next free club and picture. Only records below m are compared, so the
// managers have to be handled in rising order. With clubs 5 and 6 taken, a third choice of 5 ends
// at 7.
void Manager_Eindeutig_Machen(int32_t m) {
    // The club word counts as its low byte, as the old code compared it.
    uint8_t club = uint8_t(Manager_Verein(m));
    // The byte wraps from 255 to 0, and the guard ends the search after one full round.
    for (int guard = 0; guard < 256 && Manager_Verein_Belegt(club, m); ++guard) ++club;
    Manager_U16_Setzen(m, MD::Verein, club);
    uint8_t& picture = Manager_Daten[m][MD::Bild];
    for (int guard = 0; guard < 256 && Manager_Bild_Belegt(picture, m); ++guard) ++picture;
}

// Rates how far a pitch point lies from the player's preferred place: 0 is the best fit, 9 the
// worst, -1 a bad slot or an empty one.
int32_t Spieler_Platz_Abstand(int32_t slot, int32_t x, int32_t y) {
    if (slot < 0 || slot >= Slot_Tabelle_Groesse) return -1;
    const uint16_t word = Kader_Slots[slot];
    const uint16_t player = word & 0x0FFF;
    if (player >= Anzahl_Spieler) return -1;
    // Neither on the pitch nor on the bench, or absent: the worst fit.
    if (!(word & 0xC000) || (Spieler_Status[player] >> 16 & 0x1F)) return 9;
    static const int32_t column_of[4] = {0, 3, 9, 16};
    // Pitch points are reduced to a grid of columns 350 / 19 and rows 177 / 8 wide.
    const int32_t column = x * 19 / 350, row = y * 8 / 177;
    const uint32_t skills = Spieler_Skills[player];
    // Position group 2 with side bits of 4 wants column 9 - 2 + 2 = 9. A point at x = 100 lies in
    // column 5, which costs 400.
    const int32_t wanted_column = column_of[Spieler_Status[player] & 3] - 2 + int32_t(skills >> 21 & 7) / 2;
    const int32_t wanted_row = int32_t(skills >> 24 & 7) * 800 / 7;
    // Rows are compared in hundredths because the wanted row is rarely whole, and a column step
    // weighs 100 to match. A total of 442 gives 442 / 150 = 2.
    const int32_t d = std::abs(wanted_column - column) * 100 + std::abs(wanted_row - row * 100);
    return std::min(d / 150, 9);
}

namespace {

// Club numbers are stored low byte first; the signed result makes 0xFFFF read as -1.
int16_t pool_club(const uint8_t* entry, int k) { return int16_t(entry[2 * k] | entry[2 * k + 1] << 8); }

}  // namespace

// Removes a key from the 44 pool entries. The key is compared with the entry's player first and
// with its four clubs only when that fails; with flag 0 nothing happens.
void Spielerpool_Entfernen(int32_t flag, int32_t key) {
    if (!flag) return;
    for (int e = 0; e < 44; ++e) {
        uint8_t* entry = Spielerpool[e];
        const int32_t player = (entry[8] | entry[9] << 8) & 0x7FFF;
        if (player == key) {
            Kader_Slots[Slot_Ende_Vereine + e] = Kein_Spieler;
        } else {
            for (int k = 0; k < 4; ++k) {
                if (pool_club(entry, k) != key) continue;
                // The later clubs and their figures move down one place.
                for (int j = k; j < 3; ++j) {
                    std::memcpy(entry + 2 * j, entry + 2 * j + 2, 2);
                    std::memcpy(entry + 12 + 4 * j, entry + 16 + 4 * j, 4);
                    std::memcpy(entry + 28 + 4 * j, entry + 32 + 4 * j, 4);
                    entry[52 + j] = entry[53 + j];
                    std::memcpy(entry + 56 + 7 * j, entry + 63 + 7 * j, 7);
                }
                // Only the club number of the last place is emptied; its figures keep their old
                // bytes.
                entry[6] = entry[7] = 0xFF;
                break;
            }
        }
        // Entries 40 to 43 are cleared on every call, whether or not the key matched them.
        if (e >= 40) {
            Kader_Slots[Slot_Ende_Vereine + e] = Kein_Spieler;
            Umwerbung[e - 40] = -1;
        }
    }
}

// Drops every transfer in which the manager's club buys or sells. Entries are set to 0 in place,
// so the list keeps its gaps.
void Transferliste_Bereinigen(int32_t manager) {
    const uint16_t club = Manager_Verein(manager);
    for (uint32_t& entry : Transferliste) {
        if (!entry) continue;
        const uint32_t buyer = entry >> 12 & 0x3FF, seller = entry >> 22;
        if (buyer == club) {
            entry = 0;
        } else if (seller == club) {
            // The player has to be read before the entry is cleared, because the new-arrivals list
            // is searched for him afterwards.
            const uint16_t player = entry & 0x0FFF;
            entry = 0;
            if (Ist_Manager_Verein(uint16_t(buyer)))
                for (uint16_t& p : Neuzugaenge)
                    if (p == player) p = Kein_Spieler;
        }
    }
}

// Facility presence by stadium level (the five stadium templates).
const uint8_t Stadionvorlage[5][22] = {
    {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 2, 1, 1, 2, 2, 2, 2},
    {2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2},
    {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2},
    {3, 1, 1, 1, 1, 1, 4, 1, 1, 1, 4, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 3},
};
// Low and high bounds for Random_Range. Stadion_Erzeugen stores the draw times four, so the bounds
// 15 and 30 stand for 60 and 120, and the result fits a byte.
const uint8_t Stadion_Bereich[22][2] = {{15, 30}, {15, 22}, {15, 22}, {22, 30}, {13, 19}, {15, 22}, {7, 12}, {7, 12},
                               {7, 12},  {7, 12},  {7, 12},  {7, 12},  {7, 12},  {7, 12},  {12, 16}, {12, 16},
                               {18, 22}, {18, 22}, {3, 6},   {4, 7},   {4, 7},   {5, 7}};
namespace {

// Stand blocks per level; the largest template counts as many as the smallest level.
const uint8_t kUnits[5] = {4, 2, 1, 1, 4};

}  // namespace

void Stadion_Erzeugen(uint8_t* record, int32_t level, int32_t flag) {
    // Levels 2 and 3 share template 2, level 4 takes template 3 and level 5 template 4.
    if (level > 2) --level;
    // The old table stopped at level 3; a level above the largest template takes the largest.
    level = std::clamp(level, 0, 4);
    record[106] = 0;
    for (int i = 0; i < 8; ++i) {
        record[90 + i] = uint8_t(kUnits[level] + (flag == 1 ? 1 : 0));
        // Byte 106 is the sum of the eight blocks in bytes 90 to 97 and has to be kept in step
        // with them: level 0 with the flag gives 8 * 5 = 40.
        record[106] = uint8_t(record[106] + record[90 + i]);
    }
    for (int i = 0; i < 22; ++i) {
        // Facilities 16 and 17 have their values in bytes 76 and 77, which are set from the flag
        // after the loop.
        if (i == 16 || i == 17) continue;
        const uint8_t v = Stadionvorlage[level][i];
        // A template value of 0 leaves the record's bytes for this facility as they were; nothing
        // is cleared here.
        if (!v) continue;
        record[i] = uint8_t(Random_Range(Stadion_Bereich[i][0], Stadion_Bereich[i][1]) * 4);
        // The values lie in two separate runs: facilities 0 to 13 in bytes 30 to 43, the later
        // ones from byte 74 on.
        if (i < 14) record[30 + i] = v;
        else record[60 + i] = v;
    }
    record[76] = record[77] = flag == 1 ? 2 : 1;
    for (int i = 22; i < 30; ++i) record[i] = uint8_t(Random_Range(100, 140));
}

// A letter's place in this string selects the case in Bonusdatei_Anwenden, so the order matters;
// strchr needs the closing zero.
const char Bonus_Codes[4] = "QVB";

// Skips the first four bytes, then reads code letters to the end of the file. Each letter acts on
// all four manager records, a repeated letter acts again, and other bytes are ignored. A missing
// file changes nothing.
void Bonusdatei_Anwenden() {
    File_Handle f = File_Open(Text(886), 0);
    if (!f) return;
    uint8_t skip[4];
    if (File_Read(f, skip, 4) == 4) {
        uint8_t c;
        while (File_Read(f, &c, 1) == 1) {
            // A zero byte has to be sorted out first: strchr would find the string's closing zero
            // and the byte would count as a code.
            const char* at = c ? std::strchr(Bonus_Codes, c) : nullptr;
            if (!at) continue;
            for (int m = 0; m < 4; ++m) {
                const uint16_t club = Manager_Verein(m);
                switch (at - Bonus_Codes) {
                case 0:
                    Manager_I32_Setzen(m, MD::Kontostand, Manager_I32(m, MD::Kontostand) + 3000000);
                    break;
                case 1:
                    if (club < Anzahl_Ligavereine) Kader_Niveau_Setzen(club, 105);
                    break;
                default:
                    // Level 4 means template 3, and the flag raises each of the eight blocks from
                    // 1 to 2, 16 in all.
                    if (club < Anzahl_Vereine) Stadion_Erzeugen(Verein_Stadion[club], 4, 1);
                    break;
                }
            }
        }
    }
    File_Close(f);
}

// Fills out with one value for each club of the league, so it must have room for
// Liga_Groesse[league] entries; an unknown league leaves it untouched.
void Kader_Durchschnittsalter(uint8_t league, int32_t* out, int flag) {
    if (league >= Anzahl_Ligen) return;
    for (int i = 0; i < Liga_Groesse[league]; ++i) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(uint16_t(Liga_Erster_Verein[league] + i), &first, &count);
        int32_t sum = 0, n = 0;
        for (int s = first; s < first + count; ++s) {
            const uint16_t word = Kader_Slots[s];
            const uint16_t player = word & 0x0FFF;
            // Unlike Kader_Anzahl this stops at the first empty slot, so players behind a gap do
            // not count.
            if (player == Kein_Spieler || player >= Anzahl_Spieler) break;
            // With the flag set only players with bit 15 of the slot word count, the bit
            // Aufstellung_Vorlage_Speichern also tests.
            if (flag && !(word & 0x8000)) continue;
            sum += int32_t(Spieler_Status[player] >> 21 & 0x1F);
            ++n;
        }
        // The average is kept in tenths: 20, 25 and 26 give 71 * 10 / 3 = 236, that is 23.6.
        out[i] = n ? sum * 10 / n : 34;
    }
}

// Column n + 1 is the salary of item n. The zero columns at both ends let Personal_Kosten_Buchen
// take 0 and 9 without any effect.
const int32_t Personal_Gehaelter[3][10] = {
    {0, 3500, 5000, 10000, 13000, 17000, 20000, 25000, 32000, 0},
    {0, 6000, 9000, 11000, 15000, 18000, 22000, 28000, 38000, 0},
    {0, 4000, 5500, 7000, 12000, 14000, 18000, 23000, 29000, 0},
};

int32_t Personal_Gehalt(int32_t category) {
    if (category < 0 || category > 2) return 0;
    // Searched from the top, so the highest item the manager holds decides. Owners are stored as
    // manager + 1, so a 0 matches nobody.
    for (int item = 7; item >= 0; --item)
        if (Personal_Besitzer[category * 10 + item] == Aktueller_Manager + 1)
            return std::min(Personal_Gehaelter[category][item + 1], 30000);
    return 0;
}

void Personal_Kosten_Buchen(int32_t a, int32_t b, int32_t add) {
    if (a < 0 || a > 2 || b < 0 || b > 9 || Aktueller_Manager > 3) return;
    uint8_t* cost = &Nachwuchs[Aktueller_Manager][28 + 4 * a];
    int32_t v;
    // The sum lies inside a byte array, so it is copied out and back instead of being read through
    // an int pointer.
    std::memcpy(&v, cost, 4);
    // Books the uncapped table value, so it can differ from Personal_Gehalt. Taking a salary back
    // needs the same a and b as adding it.
    v += add ? Personal_Gehaelter[a][b] : -Personal_Gehaelter[a][b];
    std::memcpy(cost, &v, 4);
}

// An item's level is its place among the eight items of its category.
bool Personal_Stufe_Pruefen(int32_t m, int32_t b) {
    // Levels 2 to 9 stand for items 0 to 7; the other levels are never held.
    if (b <= 1 || b - 2 > 7 || m < 0 || m > 3) return false;
    return Personal_Besitzer[b - 2] == m + 1;
}

// Each medical item has a treatment value (7-12); a value treats the injury kinds of its list.
bool Personal_Behandelt(int32_t m, uint32_t skills) {
    static constexpr uint8_t kValue[8] = {7, 9, 8, 11, 10, 8, 10, 12};
    static constexpr uint32_t kKinds[6] = {
        1u << 0 | 1u << 1,                                  // 7
        1u << 2 | 1u << 15 | 1u << 16 | 1u << 20 | 1u << 21,  // 8
        1u << 4 | 1u << 10 | 1u << 11 | 1u << 14,           // 9
        1u << 12 | 1u << 23 | 1u << 27 | 1u << 29,          // 10
        1u << 13 | 1u << 17 | 1u << 18 | 1u << 19,          // 11
        1u << 22 | 1u << 24 | 1u << 25 | 1u << 26 | 1u << 27,  // 12
    };
    // A manager of -1 would look for owner 0 below, so he has to be turned away here.
    if (m < 0 || m > 3) return false;
    const uint32_t kind = skills >> 27 & 0x1F;
    for (int j = 0; j < 8; ++j)
        if (Personal_Besitzer[10 + j] == m + 1 && (kKinds[kValue[j] - 7] >> kind & 1)) return true;
    return false;
}

int64_t Konto_Buchungen[5];

// Positive amounts are costs, negative ones income. False means refused, with the balance
// unchanged; only an unforced cost can be refused. At difficulty 0 nothing is booked and every
// amount passes.
bool Konto_Buchen(uint8_t manager, int32_t amount, bool forced) {
    if (Schwierigkeit == 0) return true;
    // The current manager is switched for the message and the warning lamps, and both later exits
    // have to put him back.
    const uint8_t saved = Aktueller_Manager;
    Aktueller_Manager = manager;
    const int32_t m = manager < 5 ? manager : 0;
    const int64_t available = int64_t(Manager_I32(m, MD::Kontostand)) + Manager_I32(m, MD::Kreditrahmen);
    // With a balance of 100000 and a credit line of 50000, a cost of 150000 still passes and
    // 150001 does not. The sum is 64 bits wide so that it cannot overflow.
    if (!forced && amount >= 0 && available < amount) {
        Meldung(Text(837));
        // The request to count this booking in the season's sums is dropped as well, or it would
        // stick to the next booking.
        Spiel_Optionen[5] = 0;
        Aktueller_Manager = saved;
        return false;
    }
    // The balance and the season's sums hold at the ends of their range rather than wrap round.
    Manager_I32_Setzen(m, MD::Kontostand, Betrag_Begrenzen(Manager_I32(m, MD::Kontostand) - int64_t(amount)));
    Konto_Buchungen[m] += amount;
    Warnlampen_Berechnen(m);
    if (Spiel_Optionen[5]) {
        // Option 5 works for one booking only and is used up here.
        Spiel_Optionen[5] = 0;
        // Income arrives negative, so subtracting it raises the sum.
        if (amount < 0) Manager_I32_Setzen(m, MD::Einnahmen, Betrag_Begrenzen(Manager_I32(m, MD::Einnahmen) - int64_t(amount)));
        else Manager_I32_Setzen(m, MD::Ausgaben, Betrag_Begrenzen(Manager_I32(m, MD::Ausgaben) + int64_t(amount)));
    }
    Aktueller_Manager = saved;
    return true;
}

char* Kontostand_Text(char* text) {
    std::strcpy(text, Text(838));
    const int32_t m = Aktueller_Manager < 5 ? Aktueller_Manager : 0;
    return Format_Digits(text, Manager_I32(m, MD::Kontostand), 1);
}

void Tabelle_Titel_Verein(const char* text, intptr_t second) {
    if (!text) {
        Tabelle_Titel_Setzen("", "");
        return;
    }
    char club[31] = {};
    const char* line = nullptr;
    // One parameter carries two kinds of value: 1 to 4 name a manager, anything larger is the
    // address of a text, and 0 means no second text.
    if (second >= 1 && second <= 4) {
        std::snprintf(club, sizeof club, "%s", Team_Name_Text(Manager_Verein(int(second - 1))));
        line = club;
    } else if (second > 4) {
        line = reinterpret_cast<const char*>(second);
    }
    if (std::strlen(text) > 70 || (line && std::strlen(line) > 70)) return;
    Tabelle_Titel_Setzen(text, line);
}

char* Zahl_Mit_Einheit(char* text, int32_t value, const char* unit, const char* suffix) {
    Format_Digits(text, value, 1);
    // The unit is left out for the value 1 alone, so 0 takes it too; the suffix follows in each
    // case.
    if (value != 1 && unit) std::strcat(text, unit);
    if (suffix) std::strcat(text, suffix);
    return text;
}

// Appends the sign and makes the value positive, so the caller can print bare digits behind it.
// Zero gets character 127 in place of a sign.
char* Vorzeichen_Text(char* text, int32_t* value) {
    const char sign[2] = {*value > 0 ? '+' : *value == 0 ? char(127) : '-', 0};
    std::strcat(text, sign);
    if (*value < 0) *value = -*value;
    return text;
}

int32_t Wert_Min(const int32_t* values, int32_t n) {
    return n > 0 ? *std::min_element(values, values + n) : 0;
}
int32_t Wert_Max(const int32_t* values, int32_t n) {
    return n > 0 ? *std::max_element(values, values + n) : 0;
}

// The sum is formed in 32 bits before it is limited, so 250 + 20 with an upper limit of 255 gives
// 255 and does not wrap. The limits must lie within 0 to 255, lo not above hi.
uint8_t Add_Clamped_Byte(uint8_t* byte, int32_t add, int32_t lo, int32_t hi) {
    *byte = uint8_t(std::clamp(int32_t(*byte) + add, lo, hi));
    return *byte;
}

void Tempo_Delay(int32_t row) {
    if (row < 0 || row >= 20) return;
    // Settings rows are nine bytes long and the last byte is the delay. Delays up to 5 are halved,
    // so 5 waits 2 while 6 waits the full 6.
    const int32_t delay = Einstellungen[9 * row + 8];
    if (delay > 5) NDelay(delay);
    else if (delay > 0) NDelay(delay / 2);
}

void Bild_Stapel_Push_Versetzt(int32_t x, int32_t y, int32_t w, int32_t h, RastPort* picture, int32_t ox,
                               int32_t oy) {
    if (Saved_Area_Depth > 3) {
        Program_Error(402);
        return;
    }
    // The depth is raised before use, and it stays raised when no picture could be opened; the
    // entry then holds a null picture.
    ++Saved_Area_Depth;
    Saved_Area& area = Saved_Area_Stack[Saved_Area_Depth];
    area.picture = Open_Lock_RP(w, h, Screen_Depth);
    if (area.picture && picture) Blit(picture, x, y, w, h, area.picture, 0, 0);
    // The pixels come from x, y, but the place remembered is shifted by ox, oy.
    area.x = int16_t(x + ox);
    area.y = int16_t(y + oy);
}

void Bild_Stapel_Push(int32_t x, int32_t y, int32_t w, int32_t h) { Bild_Stapel_Push_Versetzt(x, y, w, h, ScreenRP, 0, 0); }

void Bild_Stapel_Blit(int32_t x, int32_t y, int32_t w, int32_t h) { Draw_Stack_Image(x, y, w, h); }

// Bytes 21 to 41 of a club's record hold one packed result for each kind, bytes 42 to 83 the
// opponents as 16-bit numbers. A result byte of 0 means no entry.
char* Ergebnis_Text(uint16_t club, int32_t kind, char* text) {
    text[0] = 0;
    if (!Verein_Rekorde || club >= Anzahl_Vereine || kind < 0 || kind > 20) {
        std::strcpy(text, Text(482));
        return text;
    }
    const uint8_t* record = Verein_Rekorde + club * Rekord_Groesse;
    const uint8_t result = record[21 + kind];
    if (!result) {
        std::strcpy(text, Text(482));
        return text;
    }
    const int hi = result >> 4, lo = result & 15;
    // The byte 0x31 reads 3:1 for kinds 0 and 1 and 1:3 for kinds 4 and 5. The other kinds show
    // one number: 3 here, or 5 for 0x05.
    if (kind <= 1) std::sprintf(text, "%d:%d", hi, lo);
    else if (kind == 4 || kind == 5) std::sprintf(text, "%d:%d", lo, hi);
    else std::sprintf(text, "%d", result > 15 ? hi : lo);
    const uint16_t opponent = uint16_t(record[42 + 2 * kind] | record[43 + 2 * kind] << 8);
    std::strcat(text, Text(871));
    std::strcat(text, Team_Name_Text(opponent));
    return text;
}

int32_t Runden_Beginn(int32_t record, int32_t round) {
    if (round <= 0 || record < 0 || record >= 39) return 0;
    const int32_t n = Wettbewerbe[record][26];
    // Each round is stored behind the one before and is half as long. With 16 participants round 0
    // starts at 0, round 1 at 16, round 2 at 24 and round 3 at 28. The test keeps the shift below
    // the width of the type.
    return 2 * n - (round - 1 < 31 ? n >> (round - 1) : 0);
}

void Aufstellung_Vorlage_Speichern(int32_t first_slot, int32_t preset) {
    const int m = Aktueller_Manager;
    if (m > 3 || preset < 0 || preset > 7 || first_slot < 0 || first_slot + 11 > Slot_Tabelle_Groesse) return;
    const int mode = Hallenturnier_Aktiv ? 1 : 0;
    for (int i = 0; i < 11; ++i) {
        // Places without a starting player keep what the preset held before.
        if (!(Kader_Slots[first_slot + i] & 0x8000)) continue;
        const uint8_t* entry = Aufstellung[m][i];
        Aufstellung_Vorlage[m][mode][preset][i] = int16_t(entry[AE::X] | entry[AE::X + 1] << 8);
        Aufstellung_Vorlage[m][mode][preset][11 + i] = int16_t(entry[AE::Y] | entry[AE::Y + 1] << 8);
        for (int kind = 0; kind < 4; ++kind)
            Aufstellung_Rollen[m][mode * 352 + preset * 44 + kind * 11 + i] = entry[2 + kind];
    }
    Manager_Optionen[m][0] = uint8_t(preset + 1);
    // One bit for each preset records that it has been stored, in a separate byte for each match
    // mode.
    Manager_Daten[m][MD::Vorlagen + mode] |= uint8_t(1 << preset);
}

RastPort* Draw_Frame_Old(RastPort* context, int32_t, int32_t, int32_t, int32_t) {
    // The frame went to the old text interface's line routine, which draws nothing.
    return context;
}

uint32_t Text_Width_Prefix(RastPort* picture, char* text, int32_t n) {
    if (!picture || !text) return 0;
    const size_t length = std::strlen(text);
    if (n < 0 || size_t(n) >= length) return Text_Width(picture->font, text);
    const char kept = text[n];
    // The text is cut in place for the measurement, so it must be writable; a string literal must
    // not be passed.
    text[n] = 0;
    const uint32_t width = Text_Width(picture->font, text);
    text[n] = kept;
    return width;
}

void Tabelle_Titel_Manager(const char* name) {
    const int m = Aktueller_Manager < 5 ? Aktueller_Manager : 0;
    char date[80] = "";
    Date_Text(Spieltag_Zaehler, date, 1);
    Tabelle_Titel_Setzen(name ? name : Manager_Name(m), date);
}

RastPort* Arbeitsbild = nullptr;

RastPort* Arbeitsbild_Holen() {
    if (!Arbeitsbild) Arbeitsbild = Open_Lock_RP(640, 480, Screen_Depth);
    // Only a successful call is counted, so a caller that got null must not release.
    if (Arbeitsbild) ++Spiel_Optionen[7];
    return Arbeitsbild;
}

void Arbeitsbild_Freigeben() {
    if (Spiel_Optionen[7] > 0) --Spiel_Optionen[7];
    // The picture goes with its last user; earlier releases only lower the count.
    if (Spiel_Optionen[7] == 0 && Arbeitsbild) Arbeitsbild = Free_RP(Arbeitsbild);
}
