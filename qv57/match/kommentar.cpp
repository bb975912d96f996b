// The match commentary: the situation step that decides what a scene step deserves, the
// generator that picks a text, and the template expander that writes the line and the script.
#include "match/kommentar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/spieldaten.h"
#include "match/szene.h"
#include "match/szene_kommentar.h"
#include "platform/system/common.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

// Two stages work through this record. Kommentar_Situation judges a scene step and writes the
// remark's kind in byte 0 (127 for none), situation values in 1-11 and 16-bit clubs, players,
// referee and distance from 12 on. Kommentar_Erzeugen then picks a template and Text_Expandieren
// turns it into a text line and a matching script of speech codes. Remarks requested through
// Kommentar_Anfrage bring their own row and players but still take clubs, referee and distance
// from here. Situation values, memory and script context are shared, so only one remark can be
// built at a time.
uint8_t Kommentar_Ereignis[30] = {127};
// Each entry is the number of the alternative a template should take, mostly starting at 1. The
// "%x" code in Text_Expandieren reads it directly.
uint8_t Kommentar_Lage[16];
uint8_t Kommentar_Farbe = 1;
// Memory between steps: the last action, the player it is credited to, the player expected to act
// next, and the side. -1 means nothing is remembered.
int16_t Kommentar_Merker[4] = {-1, -1, -1, -1};
char Kommentar_Skriptpuffer[256];
Pass_Merkmale Pass_Info{};
Skript_Kontext_Daten Skript_Kontext{};
uint8_t Alternativen_Ueberlauf = 0;

namespace {

uint16_t current_player = Niemand;  // the acting player of the last situation step

// A slot outside 0-21 gives Niemand, so callers can pass "slot + 1" fields less one without a
// check of their own.
uint16_t player_of(int32_t slot) { return slot >= 0 && slot < 22 ? Szenen_Slot[slot].spieler : uint16_t(Niemand); }
// Stores the low 16 bits, low byte first; get16 reads the same order.
void put16(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
uint16_t get16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

}  // namespace

// Decides which remark, if any, a scene step gets, and leaves it in the event record. Slot 100
// only clears the memory. Candidates are queued in order of weight and only the first one is used,
// which is why most later tests ask whether the queue is still empty.
void Kommentar_Situation(int32_t slot, int32_t side, int32_t forced) {
    if (slot == 100) {
        for (int16_t& m : Kommentar_Merker) m = -1;
        return;
    }
    int32_t queue[8];
    int32_t n = 0;
    auto push = [&](int32_t kind) {
        if (n < 8) queue[n++] = kind;
    };
    const uint16_t acting = player_of(slot);
    current_player = acting;
    int32_t action = Szene.Aktion;
    uint16_t second = Niemand, other = Niemand;
    // Scene fields such as this one hold slot + 1, with 0 for nobody.
    uint16_t duel = Szene.Gegner ? player_of(Szene.Gegner - 1) : uint16_t(Niemand);
    const int32_t o = 1 - side;
    const int32_t D0 = Szene.Distanz, D1 = Ziel_Distanz;
    // For a pass the second player is the receiver, otherwise the first slot of the other side, if
    // it is taken.
    if (action == 1 && Pass_Empfaenger != Niemand) second = player_of(Pass_Empfaenger);
    else if (Szenen_Slot_Belegt(11 * o)) second = player_of(11 * o);
    if (action == 1 && Pass_Info.beruehrer != Niemand) other = player_of(Pass_Info.beruehrer);
    else if (Szene.Schuss_Geblockt) other = player_of(Szene.Schuss_Geblockt - 1);
    else other = duel;
    // A forced kind skips the whole judgement, so the situation values of the step before stay in
    // force.
    if (forced) {
        push(forced);
    } else {
        // The move's shape: its length, its direction, where it ended.
        const int32_t dx = std::abs(Szene.Ball_X - Szene.Ball_X_Vorher), dy = std::abs(Szene.Ball_Y - Szene.Ball_Y_Vorher);
        const int32_t m = std::max(dx, dy);
        Kommentar_Lage[2] = uint8_t(2 - Pass_Info.stil);
        // Length class by the longer axis: up to 2 fields is 1, up to 9 is 2, beyond that 4. Class
        // 3 is not given.
        Kommentar_Lage[3] = m <= 2 ? 1 : m <= 9 ? 2 : 4;
        // A move of 12 by 3 gives 1. One of 12 by 10 starts at 3 and becomes 2 because dx is above
        // 7; 3 by 20 becomes 4; 3 by 10 stays 3.
        int32_t dir = dx > 9 && dy < 5 ? 1 : 3;
        if (dy > 16) ++dir;
        if (dir == 3 && dx > 7) dir = 2;
        Kommentar_Lage[4] = uint8_t(dir);
        Kommentar_Lage[5] = Strafraum_Zaehlen(side, Szene.Ball_X, Szene.Ball_Y) ? 1 : 2;
        // 1 only if the target is farther away than the ball is now and the same side also had the
        // step before.
        Kommentar_Lage[6] = D0 < D1 && side == Kommentar_Merker[3] ? 1 : 2;
        Kommentar_Lage[7] = D1 > 6 ? 2 : 1;
        Kommentar_Lage[8] = uint8_t(1 + (Szene.Ball_X > 42) + (Szene.Ball_Y < 11 || Szene.Ball_Y > 13));
        Kommentar_Lage[9] = Szene.Endcode;
        Kommentar_Lage[11] = uint8_t(2 - Pass_Info.hoch);
        bool skip = false;
        // A duel takes the queue's first place, so everything tested for an empty queue below is
        // passed over.
        if (action == 2 && Szene.Gegner) {
            action = Szene.Zweikampf_Verloren ? 9 : 10;
            push(action);
            Kommentar_Farbe = 2;
        }
        if (action == 0 && Pass_Info.hoch && D0 < 6 && Random_Range(0, 1) == 0) action = 16;
        // The same action by the same player is not remarked on twice in a row, except for action
        // 0. A duel queued above still goes out.
        if (action != 0 && action == Kommentar_Merker[0] && acting == uint16_t(Kommentar_Merker[1])) skip = true;
        if (!skip) {
            // Someone other than the expected player has the ball; one time in three this is said.
            // Marking him as credited makes the next choice of wording treat him as already named.
            if (Kommentar_Merker[2] != -1 && acting != uint16_t(Kommentar_Merker[2]) && Random_Range(0, 2) == 0) {
                push(7);
                Kommentar_Lage[1] = 2;
                Kommentar_Merker[1] = int16_t(acting);
            }
            if (!n && Szene.Endcode) push(Szene.Endcode == 3 ? 12 : 11);
            // A player not named last gets 2; for the same player the value alternates between 1
            // and 2. After the change of player above, the two assignments there lead to 1.
            Kommentar_Lage[1] = acting != uint16_t(Kommentar_Merker[1]) || Kommentar_Lage[1] == 1 ? 2 : 1;
            if (action == 0 && D0 > 34) action = 8;
            if (!n) {
                Kommentar_Farbe = 2;
                // Four times in five the plain action is reported. In the fifth case the queue
                // stays empty, which gives the more special remarks below their chance.
                if (Random_Range(0, 4) != 0 && (action == 0 || action == 1 || action == 3 || action == 8 || action == 12)) {
                    Kommentar_Farbe = 3;
                    push(action);
                }
            }
            Kommentar_Merker[2] = int16_t(acting);
            if (!n && action == 0 && Szene.Schuss_Geblockt) push(13);
            if (!n && action == 1) {
                // The receiver is now the expected player, so his next action does not count as a
                // surprise.
                Kommentar_Merker[2] = int16_t(second);
                // A touched pass gets kind 4 one time in three if it was inaccurate. If it was
                // accurate and the other player is known, it gets kind 6.
                if (Pass_Info.beruehrt) {
                    if (Pass_Info.ungenau) {
                        if (Random_Range(0, 2) == 0) push(4);
                    } else if (other != Niemand) {
                        push(6);
                        Kommentar_Farbe = 3;
                    }
                }
            }
            if (!n && action == 1 && Pass_Empfaenger != Niemand) {
                const Szenen_Slot_Daten& r = Szenen_Slot[Pass_Empfaenger];
                // The pass must bring the ball more than 5 nearer: from 20 to 14 counts, since 15
                // is above 14, while from 20 to 15 does not.
                if (!Pass_Info.ungenau && other == Niemand && Pass_Info.raum && D0 - 5 > D1) {
                    push(5);
                } else if (Spieler_Im_Umkreis(r.x, r.y, o, 2, 0) == 0 && D0 < 10) {
                    push(15);
                } else if (Feldbelegung[o][r.x][r.y] && D0 < 12) {
                    push(14);
                    // The opponent on the receiver's field replaces the duel player, so that the
                    // template's "%z" names him.
                    duel = player_of(Feldbelegung[o][r.x][r.y] - 1);
                }
            }
        }
    }
    // A forced remark directly after a lost duel is dropped: record and memory stay as the duel
    // left them.
    if (forced && Kommentar_Merker[0] == 9) return;
    Kommentar_Ereignis[0] = uint8_t(n ? queue[0] : 127);
    for (int i = 1; i <= 11; ++i) Kommentar_Ereignis[i] = Kommentar_Lage[i];
    put16(Kommentar_Ereignis + 12, Szenen_Vereine[0]);
    put16(Kommentar_Ereignis + 14, Szenen_Vereine[1]);
    put16(Kommentar_Ereignis + 16, acting);
    put16(Kommentar_Ereignis + 18, second);
    put16(Kommentar_Ereignis + 20, other);
    put16(Kommentar_Ereignis + 22, duel);
    put16(Kommentar_Ereignis + 24, uint32_t(Szene.Schiedsrichter));
    put16(Kommentar_Ereignis + 26, Szene.Distanz);
    Kommentar_Merker[0] = int16_t(action);
    // After a lost duel the winner is credited and also expected next, so his following action is
    // not taken for a change of player.
    Kommentar_Merker[1] = int16_t(action == 9 ? duel : acting);
    if (action == 9) Kommentar_Merker[2] = int16_t(duel);
    Kommentar_Merker[3] = int16_t(side);
}

namespace {

// Who and what the codes of the template being expanded name.
struct Namen {
    uint16_t club[2], c, d, f, z;
    int32_t referee, distance;
};
Namen names{};
int32_t skip_depth = 0;

// Unpacks the record with the offsets used at the end of Kommentar_Situation. The letters c, d, f
// and z are the acting, second, other and duel player.
void from_event() {
    names = Namen{{get16(Kommentar_Ereignis + 12), get16(Kommentar_Ereignis + 14)}, get16(Kommentar_Ereignis + 16),
                  get16(Kommentar_Ereignis + 18), get16(Kommentar_Ereignis + 20), get16(Kommentar_Ereignis + 22),
                  get16(Kommentar_Ereignis + 24), get16(Kommentar_Ereignis + 26)};
}

// Appends to a 200-byte buffer, keeping its terminator.
void append(char* buffer, const char* text) {
    const size_t have = std::strlen(buffer);
    // Text beyond 199 characters is cut off without notice; the last byte is kept for the
    // terminator.
    if (have >= 199) return;
    std::strncat(buffer, text, 199 - have);
}
// Adds one code to the script, a letter with exactly four digits and a blank, such as "S0123 ".
// The limit of 9999 keeps the width fixed.
void code(char letter, int32_t number) {
    char c[16];
    std::snprintf(c, sizeof c, "%c%04d ", letter, std::clamp(number, 0, 9999));
    append(Skript_Kontext.puffer[std::clamp(Skript_Kontext.aktuell, 0, 4)], c);
}
// Adds the code for the next run of plain text in a template, counted by stueck. In mode 3, text 5
// with variant 2 gives "T0005X0001X0003 " for its first piece, as the variant is counted from 1
// there.
void phrase() {
    Skript_Kontext_Daten& k = Skript_Kontext;
    ++k.stueck;
    char c[40];
    if (k.modus == 2) std::snprintf(c, sizeof c, "T%04dX%04d ", k.text + 1, k.stueck + 1);
    else if (k.modus == 3) std::snprintf(c, sizeof c, "T%04dX%04dX%04d ", k.text, k.stueck, k.variante + 1);
    else if (k.modus == 1) std::snprintf(c, sizeof c, "T%04dX%04dX%04d ", k.text, k.stueck, k.variante);
    else std::snprintf(c, sizeof c, "T%04dX%04d ", k.text, k.stueck);
    append(k.puffer[std::clamp(k.aktuell, 0, 4)], c);
}
// Writes the name into the line and its speech number into the script together, so both stay in
// step. An invalid player adds to neither, and without a number table the code is 0.
void player_name(char* out, uint16_t player, char letter) {
    if (player >= Anzahl_Spieler) return;
    append(out, Spieler_Name_Text(player));
    code(letter, Spieler_Sprachnummer ? Spieler_Sprachnummer[player] : 0);
}
void club_name(char* out, uint16_t club) {
    if (club >= Anzahl_Teams) return;
    append(out, Team_Name_Text(club));
    code('E', Team_Sprachnummer ? Team_Sprachnummer[club] : 0);
}

// Skips one alternative: returns the "#" that ends it or the terminator. Nested blocks are
// passed whole; a scan gives up at depth 6 or after 200 characters of a block.
const char* skip_alternative(const char* p);
// Passes over a whole "%xAB" block and returns the position after its closing "#x". In
// "Tor#Aus#x!" that is the "!". Because "#x" always ends a block, no alternative may begin with
// the letter x.
const char* skip_block(const char* p) {
    // p is just after the four characters "%xAB".
    if (++skip_depth >= 6) {
        Alternativen_Ueberlauf = 1;
        --skip_depth;
        // Returning the terminator makes all outer scans stop as well, instead of going on in the
        // middle of a block.
        return p + std::strlen(p);
    }
    const char* start = p;
    while (*p && p - start < 200) {
        p = skip_alternative(p);
        if (!*p) break;
        if (p[1] == 'x') {
            p += 2;
            --skip_depth;
            return p;
        }
        ++p;
    }
    if (*p) Alternativen_Ueberlauf = 1;
    --skip_depth;
    return p;
}
const char* skip_alternative(const char* p) {
    const char* start = p;
    while (*p && *p != '#' && p - start < 200) {
        // A nested block is skipped as a unit, since its "#" signs do not belong to this
        // alternative. Other codes are passed as two characters, so the letter after "%" is not
        // tested for "#".
        if (p[0] == '%' && p[1] == 'x' && p[2] && p[3]) p = skip_block(p + 4);
        else if (p[0] == '%' && p[1]) p += 2;
        else ++p;
    }
    return p;
}

}  // namespace

const char* Alternative_Ueberspringen(const char* p) {
    return skip_alternative(p);
}

// Expands a template up to its end, a "#" or "%e", and returns where it stopped. The line goes to
// out, which must hold 200 bytes, and the speech codes go to the shared script context on the way.
// A null template gives an empty line.
const char* Text_Expandieren(const char* tpl, char* out, const uint8_t* record) {
    out[0] = 0;
    if (!tpl) return tpl;
    bool word_start = true;
    const char* p = tpl;
    while (*p && *p != '#') {
        if (*p != '%') {
            // The first character other than a blank, at the start or after a code, opens a new
            // spoken piece. "Tor von %c!" thus gives a piece, the player's code and a second piece
            // for the "!".
            if (word_start && *p != ' ') {
                phrase();
                word_start = false;
            }
            const char c[2] = {*p, 0};
            append(out, c);
            ++p;
            continue;
        }
        const char c = p[1];
        if (!c) {
            ++p;
            break;
        }
        p += 2;
        word_start = true;
        switch (c) {
        case 'a': club_name(out, names.club[0]); break;
        case 'b': club_name(out, names.club[1]); break;
        case 'c': player_name(out, names.c, 'S'); break;
        case 'd': player_name(out, names.d, 'S'); break;
        case 'f': player_name(out, names.f, 'S'); break;
        case 'z': player_name(out, names.z, 'S'); break;
        case '0': {
            // The roll spreads the distance by a little over a metre each way. A distance of 10
            // gives 23 to 26.
            const int32_t r = Random_Range(0, 26);
            // A shot from the goal line itself would come out as -1, which as a byte read
            // "255 Metern": the distance never goes below 0.
            uint8_t d = uint8_t(std::clamp((25 * names.distance + r - 12) / 10, 0, 255));
            // Above 20 the number is rounded down to a multiple of five, so 23 is written as 20
            // and 26 as 25. The speech code counts in fives, here 4 and 5.
            if (d > 20) d = uint8_t(d / 5 * 5);
            char digits[8];
            std::snprintf(digits, sizeof digits, "%d", d);
            append(out, digits);
            code('Z', d / 5);
            break;
        }
        case 's':
            // A referee number of 0 or outside the table gets the general wording without a name.
            if (names.referee > 0 && names.referee < Anzahl_Schiedsrichter) {
                append(out, Text(842));
                append(out, Pool_Text(Name_Pool_B, Name_Pool_B_Groesse, Schiedsrichter_Name[names.referee]));
            } else {
                append(out, Text(843));
            }
            break;
        case 'e': return p;
        case 'x': {
            if (!p[0] || !p[1]) return p;
            // With a first digit of 0 the second is the number of alternatives to roll from:
            // "%x03" takes one of three. Otherwise the digits name a situation value, units first:
            // "%x40" reads entry 4, "%x11" entry 11.
            const int32_t A = p[0] - '0', B = p[1] - '0';
            p += 2;
            int32_t n = A == 0 ? Random_Range(1, std::max(B, 1)) : Kommentar_Lage[std::clamp(A + 10 * B, 0, 15)];
            // An unset situation value takes the first alternative. If the number exceeds the
            // alternatives present, the block adds no text.
            if (n == 0) n = 1;
            for (int32_t i = 1; *p; ++i) {
                if (i == n) {
                    char part[200];
                    // The nested call empties the buffer it is given, so it needs one of its own.
                    // Only the text has to be appended afterwards, as its speech codes are already
                    // in the shared script.
                    p = Text_Expandieren(p, part, nullptr);
                    append(out, part);
                    // An expansion that stopped early (at "%e") leaves the rest of its alternative.
                    p = skip_alternative(p);
                } else {
                    p = skip_alternative(p);
                }
                if (!*p) break;
                if (p[1] == 'x') {
                    p += 2;
                    break;
                }
                ++p;
            }
            break;
        }
        case 'i': {
            // The second letter is consumed even without a record, so it cannot end up in the line
            // as text.
            const char which = *p ? *p++ : 0;
            if (!record) break;
            switch (which) {
            case 's': player_name(out, get16(record + 2), 'S'); break;
            case 'c':
            // The same two bytes are read as a player here and as a club under "t"; the template
            // has to match the kind of record.
            case 'z': player_name(out, get16(record + 6), 'N'); break;
            case 't': club_name(out, get16(record + 6)); break;
            case 'g': club_name(out, get16(record + 8)); break;
            case '0':
            case '1':
            case '2': {
                const int32_t v = record[3 + which - '0'];
                char digits[8];
                std::snprintf(digits, sizeof digits, "%d", v);
                append(out, digits);
                code('Z', v);
                break;
            }
            default: break;  // the speakers' names belong to the interviews
            }
            break;
        }
        default: break;
        }
    }
    return p;
}

// Builds one remark, from the given record or else from the last situation step, and leaves the
// text in Line_Buffer and the codes in Kommentar_Skriptpuffer.
void Kommentar_Erzeugen(const uint8_t* record) {
    // Comes first in both cases: a record replaces the players but has no clubs, referee or
    // distance.
    from_event();
    int32_t row, slot;
    char digit = 0;
    if (record) {
        row = record[0];
        slot = record[1];
        names.c = get16(record + 2);
        // The record's order is c, f, d, not the order of the event record.
        names.f = get16(record + 4);
        names.d = get16(record + 6);
        names.z = Niemand;
        Skript_Kontext.text = row;
    } else {
        const int32_t kind = Kommentar_Ereignis[0];
        digit = char('0' + Kommentar_Farbe);
        // Without a wording value the remark uses a second set of templates. Text rows and speech
        // numbers are shifted differently: kind 2 becomes row 27 but speech text 42.
        row = Kommentar_Lage[1] == 0 ? kind + 25 : kind;
        Skript_Kontext.text = Kommentar_Lage[1] == 0 ? kind + 40 : kind;
        switch (kind) {
        case 0: slot = Random_Range(0, 4); break;
        case 1: slot = Random_Range(33, 39); break;
        case 2:
        case 3:
        case 12: slot = Random_Range(0, 1); break;
        case 4: slot = Random_Range(0, 17); break;
        case 5:
        case 13:
        case 17: slot = Random_Range(0, 7); break;
        case 6:
        case 16: slot = Random_Range(0, 2); break;
        case 7:
        case 9:
        case 10: slot = Random_Range(0, 8); break;
        case 8:
        case 18: slot = Random_Range(0, 5); break;
        case 14: slot = Random_Range(0, 4); break;
        case 15: slot = Random_Range(0, 13); break;
        case 19: slot = Random_Range(0, 3); break;
        // The situation step here does not set this entry. If it is still 0 the slot is -1, which
        // the bounds check below turns into no template.
        case 21: slot = Kommentar_Lage[12] - 1; break;
        case 24: {
            // Set pieces share one row, and the type decides which of its columns may be rolled.
            static const int32_t kFree[3] = {0, 1, 3}, kPenalty[4] = {0, 3, 4, 5};
            if (Szene.Standard_Art == 1) slot = kFree[Random_Range(0, 2)];
            else if (Szene.Standard_Art == 2) slot = kPenalty[Random_Range(0, 3)];
            else if (Szene.Standard_Art == 3) slot = Random_Range(6, 14);
            else slot = 0;
            break;
        }
        default: slot = 0; break;
        }
    }
    Skript_Kontext.variante = slot;
    if (Hallenturnier_Aktiv && row == 24 && slot == 2) slot = 0;
    char* line = static_cast<char*>(M_Alloc(200));
    char* script = static_cast<char*>(M_Alloc(200));
    if (!line || !script) {
        // If either buffer is lacking, both results are emptied, so the previous remark is not
        // shown again.
        if (line) M_Free(line);
        if (script) M_Free(script);
        Line_Buffer[0] = 0;
        Kommentar_Skriptpuffer[0] = 0;
        return;
    }
    Skript_Kontext.modus = 3;
    // The count of pieces starts anew with each remark, since the speech codes number the pieces
    // within one text.
    Skript_Kontext.stueck = 0;
    Skript_Kontext.aktuell = 0;
    std::memset(Skript_Kontext.puffer[0], 0, sizeof Skript_Kontext.puffer[0]);
    std::strcpy(Skript_Kontext.puffer[0], "K ");
    line[0] = digit;
    line[1] = 0;
    // Kinds without a row of their own, or a slot outside the table, end here with no template
    // instead of a read past it.
    const char* tpl = row >= 0 && row < Kommentar_Zeilen && slot >= 0 && slot < Kommentar_Spalten
                          ? Kommentar_Texte[row][slot]
                          : nullptr;
    if (tpl && *tpl) Text_Expandieren(tpl, line, nullptr);
    std::snprintf(script, 200, "%s", Skript_Kontext.puffer[0]);
    std::snprintf(Line_Buffer, sizeof Line_Buffer, "%s", line);
    // In low-memory mode the text line still appears, but there are no speech codes.
    if (Low_Memory_Mode) Kommentar_Skriptpuffer[0] = 0;
    else std::snprintf(Kommentar_Skriptpuffer, sizeof Kommentar_Skriptpuffer, "%s", script);
    M_Free(line);
    M_Free(script);
}

// Builds a remark for a caller who names row, slot and players himself. Both buffers must hold 256
// bytes and are emptied first, so a null request leaves empty strings. The shared line and script
// buffers are overwritten as well.
void Kommentar_Anfrage(const Kommentar_Anfrage_Daten* request, char* text, char* codes) {
    text[0] = codes[0] = 0;
    if (!request) return;
    // The request becomes a remark record: row, slot and the three named players.
    uint8_t record[8] = {uint8_t(request->code), uint8_t(request->variant)};
    for (int i = 0; i < 3; ++i) {
        // Low byte first, as get16 expects. The three players become c, f and d in that order.
        record[2 + 2 * i] = uint8_t(request->players[i]);
        record[3 + 2 * i] = uint8_t(request->players[i] >> 8);
    }
    Kommentar_Erzeugen(record);
    std::snprintf(text, 256, "%s", Line_Buffer);
    std::snprintf(codes, 256, "%s", Kommentar_Skriptpuffer);
}
