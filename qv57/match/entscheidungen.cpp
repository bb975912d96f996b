// The computer's decisions during a match: tactics, substitutions, cards, injuries, marking.
#include "match/entscheidungen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "league/aufstellung.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/hooks.h"
#include "match/live.h"
#include "match/mannschaftswerte.h"
#include "match/minuten.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

// Makes the computer's choices in a running match and writes them straight into the shared squad,
// player and team records. Foul_Folgen draws a card or an injury, hands injuries to Verletzung and
// then either substitutes through Auswechslung or leaves a request in Wechsel_Wunsch.
// Computer_Taktik can trigger a substitution too. Team values are refreshed for the match named by
// Aktueller_Spielstatus and Aktuelle_Paarung, so both must point at the right match before a foul
// or substitution is handled.
Wechsel_Anfrage Wechsel_Wunsch;
// Weeks out by severity; Verletzung clamps its index to 0-30, so severity 20 gives 6 weeks and 30
// gives 13.
const uint8_t Verletzung_Wochen[32] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2,  2,  3,  3,  3,  4,
                                       4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 11, 12, 13, 14};

namespace {

// Spieler_Skills packs three 7-bit values in bits 0-20, the role in bits 21-23 and the kind of
// injury in bits 27-31.
uint32_t skill_a(uint16_t pl) { return Spieler_Skills[pl] >> 14 & 0x7F; }
uint32_t skill_b(uint16_t pl) { return Spieler_Skills[pl] >> 7 & 0x7F; }
uint32_t skill_c(uint16_t pl) { return Spieler_Skills[pl] & 0x7F; }
int32_t role_of(uint16_t pl) { return Spieler_Skills[pl] >> 21 & 7; }
int32_t position_of(uint16_t pl) { return Spieler_Status[pl] & 3; }
bool squad_team(uint16_t team) { return team < Anzahl_Ligavereine || team == Kein_Verein; }
// The count sits in bits 5-7, so it can hold at most 7.
int32_t substitutions(uint16_t team) { return Team_Taktik[team] >> 5 & 7; }

// The side of a team in the current match, -1 when it does not play there.
int32_t side_in_current(uint16_t team) {
    uint16_t home, away;
    if (!Paarung_Von(Aktueller_Spielstatus, Aktuelle_Paarung, &home, &away)) return -1;
    return team == home ? 0 : team == away ? 1 : -1;
}

bool shown_match(uint16_t team) {
    for (int b = 0; b < Tafel_Anzahl; ++b)
        if (Tafeln[b].teams[0] == team || Tafeln[b].teams[1] == team) return true;
    return false;
}

// Does nothing when the team is not in the current pairing; otherwise the last argument is its
// opponent.
void recompute(uint16_t team) {
    const int32_t side = side_in_current(team);
    if (side < 0) return;
    uint16_t home, away;
    Paarung_Von(Aktueller_Spielstatus, Aktuelle_Paarung, &home, &away);
    Mannschaftswerte_Setzen(Aktueller_Spielstatus, Aktuelle_Paarung, side, team, side ? home : away);
}

void fairplay(uint16_t team, int byte) {
    if (team >= Anzahl_Ligavereine) return;
    uint32_t v = uint32_t(Fairplay_Konto[team]);
    // Stops at 255 so that a full counter does not carry into the neighbouring byte.
    const uint32_t c = std::min<uint32_t>((v >> (8 * byte) & 0xFF) + 1, 255);
    v = (v & ~(0xFFu << (8 * byte))) | c << (8 * byte);
    Fairplay_Konto[team] = int32_t(v);
}

}  // namespace

// Compares the side's nine value bytes with the opponent's and the score, then stores a level 0-3
// in byte 8 and the finer settings in Team_Merkmale. The low bit of e picks the own block of the
// pair.
void Computer_Taktik(uint16_t team, uint16_t opponent, int32_t own, int32_t other, int32_t p, int32_t e,
                     int32_t f, int32_t state) {
    if (team >= Anzahl_Teams || state < 0 || state >= Spiel_Status_Max || p < 0 || p >= 32) return;
    uint8_t* o = Spiel_Arbeit[state].Werte[p] + 9 * (e & 1);
    const uint8_t* x = Spiel_Arbeit[state].Werte[p] + 9 * (1 - (e & 1));
    uint8_t m = Kein_Manager;
    const bool human = Ist_Manager_Verein(team, &m) && m < 4;
    // A manager who keeps tactics to himself gets only his own setting copied as the level;
    // Team_Merkmale stays as it was.
    if (human && !Manager_Optionen[m][2]) {
        o[8] = uint8_t(std::min<int32_t>(Manager_Daten[m][MR::Taktik], 3));
        return;
    }
    if (human) Trace_Printf("Compi \x84ndert Managertaktik");
    const uint16_t kept = Team_Merkmale[team] & 0xFE00;
    const int32_t T = kept >> 9 & 7;
    int32_t flags = 0;
    // T comes from the kept bits 9-11. At T 0 the draw cannot exceed 2, so the flag is never set;
    // a higher T makes it likelier.
    if (Random_Range(0, T + 2) > 2 && o[1] + 5 >= x[1]) flags |= 4;
    int32_t level = 2 - e, A = 1, B = 1, C = 1, kind = -1;
    if (o[2] + 10 < x[2]) {
        --level;
        ++C;
    } else if (o[2] - 10 > x[2]) {
        --C;
        ++B;
        flags |= 2;
        if (p != 0) ++level;
    }
    const int32_t diff = own - other;
    // Trailing by one or two pushes forward, a lead of exactly one holds back, and other scores
    // leave the values alone. Example: e 0, one goal behind, f 81 and equal strength give level 2
    // + 1 + 1 = 4, cut to 3 below, with A 3 and C 2.
    if (diff == -1 || diff == -2) {
        ++A;
        ++level;
        if (Random_Range(0, 1)) flags |= 1;
        if (f > 80) {
            ++C;
            ++A;
            ++level;
            flags |= 1;
        }
        kind = f > 80 ? 8 : 6;
    } else if (diff == 1) {
        --A;
        if (f > 75) --level;
        if (x[2] > o[2] || (p != 0 && f > 80)) {
            --level;
            ++B;
        }
        kind = f > 80 ? 1 : 3;
    }
    level = std::clamp(level, 0, 3);
    // Without a wish from the score, kind 11 now and then asks for a free change. The call below
    // passes kind - 1, so 11 arrives as 10 and 8 as role 7.
    if (kind < 0 && Random_Range(0, 200) == 0) kind = 11;
    if (f > 60 && kind >= 0 && Random_Range(0, 60) == 0 && (!human || Manager_Optionen[m][1]))
        Auswechslung(team, -1, kind - 1);
    // Bit 0 is the flag set above for a trailing side. Against such an opponent B and C are
    // replaced, whatever was worked out before.
    if (opponent < Anzahl_Teams && (Team_Merkmale[opponent] & 1)) {
        C = 3;
        B = 2;
    }
    A = std::clamp(A, 0, 3), B = std::clamp(B, 0, 3), C = std::clamp(C, 0, 3);
    // Bits 9-15 are kept, the rest is rebuilt: A in bits 3-4, B in 5-6, C in 7-8. The clamps keep
    // each in its two bits; flags 1, A 3, B 1, C 2 give 1 + 24 + 32 + 256 = 313.
    Team_Merkmale[team] = uint16_t(kept | flags | A << 3 | B << 5 | C << 7);
    o[8] = uint8_t(level);
}

void Auswechslung_Melden(uint16_t team, uint16_t in, uint16_t out, int32_t side) {
    if (!Praesentation_Aktiv || !shown_match(team)) return;
    char line[160];
    std::snprintf(line, sizeof line, "%s %s %s %s %s %s", Text(1004), Team_Name_Text(team), Text(1005),
                  Spieler_Name_Text(in), Text(1006 + (side & 1)), Spieler_Name_Text(out));
    const char* lines[1] = {line};
    Praesentation_Zeilen(lines, 1, 0);
}

// Kind selects the search: below 10 a wanted role, 10-19 a random bench player, from 20 on the
// position kind - 20. Only from 20 on does protect count, as the line-up place that goes off.
// Returns 1 after a change and 0 when nothing was touched.
int32_t Auswechslung(uint16_t team, int32_t protect, int32_t kind) {
    if (!squad_team(team)) return 0;
    uint8_t m = Kein_Manager;
    const bool human = Ist_Manager_Verein(team, &m) && m < 4;
    const int32_t most = Einstellungen[79];
    // A free change leaves the last substitution unused, for an injury for example.
    if (kind == 10 && ((human && !Manager_Optionen[m][1]) || substitutions(team) >= most - 1)) return 0;
    if (kind < 10) kind = std::clamp(kind, 0, 7);
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(team, &first, &count);
    const int32_t bench_end = std::min<int32_t>(team >= Anzahl_Topvereine && team != Kein_Verein ? 16 : 17, count);
    int32_t best = -1, best_key = -1;
    for (int32_t k = 11; k < bench_end; ++k) {
        const uint16_t word = Kader_Slots[first + k];
        const uint16_t pl = word & 0x0FFF;
        // The first empty place ends the bench; players behind it are not considered.
        if (pl == Kein_Spieler) break;
        // Needs the bench bit 14, no weeks left in status bits 16-20 and bit 12 clear, which is
        // set below for everyone who comes on.
        if (pl >= Anzahl_Spieler || !(word & 0x4000) || (Spieler_Status[pl] >> 16 & 31) || (Spieler_Status[pl] >> 12 & 1))
            continue;
        const int32_t pos = position_of(pl);
        if (pos == 0 && kind != 20) continue;
        int32_t score;
        if (kind < 10) score = 112 - 16 * std::abs(role_of(pl) - kind);
        else if (kind < 20) score = Random_Range(0, 99);
        else if (kind == 20) score = pos == 0 ? 4096 : 0;
        else score = 768 - 256 * std::abs(kind - 20 - pos);
        score += Spieler_Staerke(Spieler_Skills[pl], 1);
        // The position in the low two bits settles equal scores; if that is equal too, the earlier
        // bench place wins.
        const int32_t key = score * 4 + pos;
        if (key > best_key) best_key = key, best = k;
    }
    if (best < 0) return 0;
    const uint16_t incoming = Kader_Slots[first + best] & 0x0FFF;
    const int32_t in_pos = position_of(incoming);
    int32_t off = -1;
    if (kind >= 20) {
        off = protect;
    } else {
        int32_t off_score = -1;
        for (int32_t k = 0; k < 11 && k < count; ++k) {
            const uint16_t word = Kader_Slots[first + k];
            const uint16_t pl = word & 0x0FFF;
            if (!(word & 0x8000) || pl >= Anzahl_Spieler) continue;
            const int32_t pos = position_of(pl);
            // Players of position 0 are exchanged only for each other. An outfield substitute
            // therefore never takes the goalkeeper's place.
            if ((in_pos == 0) != (pos == 0)) continue;
            if (in_pos == 0 && Random_Range(0, 3) != 0) continue;
            // The highest score goes off. Distance from the wanted role counts 32 a step, or 64 a
            // step of position for a free change, so the worst fit tends to leave.
            const int32_t score = (kind > 9 ? 64 * std::abs(pos - in_pos) : 32 * std::abs(role_of(pl) - kind)) + 330 +
                                  int32_t(skill_a(pl) + skill_b(pl) - skill_c(pl) / 3);
            if (score > off_score) off_score = score, off = k;
        }
    }
    // Last refusal before the first write; anything that can fail belongs above this line.
    if (off < 0 || off >= 11 || substitutions(team) >= most) return 0;
    Team_Taktik[team] = uint16_t((Team_Taktik[team] & ~0xE0) | (substitutions(team) + 1) << 5);
    const uint16_t outgoing = Kader_Slots[first + off] & 0x0FFF;
    const int32_t side = side_in_current(team);
    Auswechslung_Melden(team, incoming, outgoing, side < 0 ? 0 : side);
    Kader_Slots_Tauschen(human ? m : Kein_Manager, off, best, first + off, first + best);
    uint16_t& on = Kader_Slots[first + off];
    uint16_t& gone = Kader_Slots[first + best];
    // 0x1FFF keeps the player number and bit 12, the yellow card mark; the bits above are set anew
    // for pitch and bench.
    on = uint16_t((on & 0x1FFF) | 0x8000);
    gone = uint16_t((gone & 0x1FFF) | 0x4000);
    Spieler_Status[incoming] |= 1u << 12;
    uint8_t saved = 0;
    // The manager's option 0 is replaced only around the automatic line-up and restored
    // afterwards. For kind 7 it is 4 - 3 = 1, for kind 2 it is 3.
    if (human) {
        saved = Manager_Optionen[m][0];
        const int32_t v = kind > 8 ? 4 - Manager_Daten[m][MR::Taktik] : 4 - kind / 2;
        Manager_Optionen[m][0] = uint8_t(std::clamp(v, 1, 4));
    }
    Auto_Aufstellung(team, 101);
    if (human) Manager_Optionen[m][0] = saved;
    recompute(team);
    return 1;
}

// Turns severity k into weeks out and stores both with the player. With m 0-3 that manager's
// insurance and medical level count; any other m skips them.
void Verletzung(int32_t slot, int32_t k, int32_t flag, int32_t m) {
    if (slot < 0 || slot >= Slot_Tabelle_Groesse) return;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    if (pl >= Anzahl_Spieler) return;
    // Severities above 22 are always redrawn from 10-30, those up to 18 never, which thins out the
    // long injuries.
    if (Random_Range(18, 22) < k) k = Random_Range(10, 30);
    k = std::clamp(k, 0, 30);
    int32_t w = Verletzung_Wochen[k];
    const uint32_t old_kind = Spieler_Skills[pl] >> 27;
    // With flag set, an existing injury keeps its kind and the weeks grow by half, 6 becoming 9.
    const bool keep = flag && old_kind;
    if (keep) w += w / 2;
    if (m >= 0 && m < 4) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(Manager_Verein(m), &first, &count);
        const int32_t e = slot - first;
        if (e >= 0 && e < 24 && Aufstellung[m][e][AE::Versicherung]) {
            const uint8_t* x = Aufstellung[m][e] + AE::Versicherungswert;
            // The amount is stored low byte first. The top byte is widened unsigned, since
            // shifting it as an int could overflow the sign bit.
            const int32_t amount = int32_t(x[0] | x[1] << 8 | x[2] << 16 | uint32_t(x[3]) << 24);
            char money[48] = "", text[News_Text_Groesse];
            Format_Money(money, amount, 0, "");
            std::snprintf(text, sizeof text, "%s %s %s %s", Text(820), Spieler_Name_Text(pl), Text(821), money);
            News_Text_Voranstellen(text, "Versicherung zahlt!");
            News_Hinzufuegen(m, text);
        }
        const int32_t L = Manager_U16(m, MR::Medizin) / 100;
        // Level 5 is neutral: 8 weeks become 4 at level 9 and 12 at level 1.
        w -= w * (L - 5) / 8;
        if (w > 3 && Random_Range(0, 4) == 0) {
            Ereignis_Subjekt = {};
            Ereignis_Subjekt.spieler = pl;
            Vereinsereignis_Eintragen(m, 46);
        }
    }
    // The field below has five bits, so a longer absence would spill into the next one.
    w = std::clamp(w, 0, 30);
    Spieler_Status[pl] = (Spieler_Status[pl] & ~(31u << 16)) | uint32_t(w) << 16;
    // Stored as k + 1 because 0 means no injury; k 30 gives 31, the most the five bits hold.
    if (!keep) Spieler_Skills[pl] = (Spieler_Skills[pl] & 0x07FFFFFFu) | uint32_t(k + 1) << 27;
}

// Decides whether a foul has consequences and carries them out. A slot of 0 or more names the
// player, a negative one has him drawn. Returns 0 for nothing, 1 yellow, 2 second yellow, 3 red, 4
// injury, with 0x80 added when a manager has to react himself.
int32_t Foul_Folgen(int32_t slot, int32_t forced, int32_t side) {
    const int32_t s = Aktueller_Spielstatus, p = Aktuelle_Paarung;
    uint16_t teams[2];
    if (!Paarung_Von(s, p, &teams[0], &teams[1])) return 0;
    const uint16_t team = teams[side & 1];
    if (Random_Range(0, 3) == 0) return 0;
    // The card decisions read the referee's strictness from bits 3-4.
    const int32_t strict = Schiedsrichter_Werte[Spiel_Status[s][SS::Schiedsrichter + p] % Anzahl_Schiedsrichter] >> 3 & 3;
    // Only a 0 goes on: strictness 0 draws from 0-4, strictness 3 from 0-1.
    if (Random_Range(0, 4 - strict) != 0) return 0;
    if (team >= Anzahl_Topvereine && Random_Range(0, 1)) return 0;
    if (!squad_team(team) || (team == Kein_Verein && Manager_Verein(0) != Kein_Verein)) return 0;
    enum { Gelb = 3, Gelbrot = 4, Rot = 5, Verletzt = 6 };
    int32_t kind, injury = 0, suspension = 0;
    // Forced only rules out the injury; the chances above and below still apply.
    if (!forced && Random_Range(0, 38) == 0) {
        kind = Verletzt;
        injury = Random_Range(10, 30);
    } else {
        if (Random_Range(0, 2) == 0) return 0;
        if (Random_Range(0, 27) == 0) {
            kind = Rot;
            suspension = Random_Range(3, 7);
        } else {
            kind = Gelb;
        }
    }
    const int32_t state_kind = Spiel_Status[s][SS::Art];
    const bool league = state_kind == 0 || state_kind == 10;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(team, &first, &count);
    int32_t at = slot;
    uint16_t pl = Kein_Spieler;
    for (int32_t tries = 0;; ++tries) {
        if (slot < 0) at = first + Random_Range(0, 11);
        if (at < first || at >= first + count) return 0;
        const uint16_t word = Kader_Slots[at];
        pl = word & 0x0FFF;
        // A drawn place without bit 15 ends the call instead of being drawn again, so gaps in the
        // line-up make consequences rarer.
        if (pl >= Anzahl_Spieler || !(word & 0x8000)) return 0;
        if (slot >= 0) break;
        // A high first skill against the second makes a player likelier to be picked: 60 and 70
        // give 5 on the first try, which passes on draws 0-5. Each retry lowers the value by one,
        // and after 200 the search gives up.
        if (int32_t(skill_a(pl)) - int32_t(skill_b(pl)) + 15 - tries < Random_Range(0, 20)) {
            if (tries > 200) return 0;
            continue;
        }
        if (position_of(pl) == 0 && Random_Range(0, kind == Verletzt ? 1 : 4) != 0) {
            if (tries > 200) return 0;
            continue;
        }
        break;
    }
    uint8_t m = Kein_Manager;
    const bool human = Ist_Manager_Verein(team, &m) && m < 4;
    const int32_t k = at - first;
    if (kind == Verletzt) {
        // Two times in three a manager's player can escape the injury, the more easily the lower
        // his Belastung; from 60 on he cannot. The index is capped at the 24 rows of the line-up
        // table.
        if (human && Random_Range(0, 2) != 0 && Aufstellung[m][std::min(k, 23)][AE::Belastung] < Random_Range(0, 60))
            return 0;
        Verletzung(at, injury, 0, human ? m : -1);
    } else if (kind == Gelb) {
        // Bit 12 of the slot marks a yellow card, so a second one turns into a dismissal with a
        // ban of 1.
        if (Kader_Slots[at] & 0x1000) {
            kind = Gelbrot;
            suspension = 1;
            if (league) fairplay(team, 1);
        } else {
            const uint32_t c = std::min<uint32_t>((Spieler_Daten[pl] >> 14 & 15) + 1, 15);
            Spieler_Daten[pl] = (Spieler_Daten[pl] & ~(15u << 14)) | c << 14;
            Kader_Slots[at] |= 0x1000;
            if (league) fairplay(team, 0);
        }
    }
    if (kind == Gelbrot || kind == Rot) {
        Spiel_Status_U32_Erhoehen(s, SZ::Platzverweise);
        // The ban shares the field of the injury weeks, with 16 added: a ban of 3 is stored as 19.
        Spieler_Status[pl] = (Spieler_Status[pl] & ~(31u << 16)) | uint32_t((suspension & 15) | 16) << 16;
        Team_Taktik[team] |= 1;
        Spieler_Daten[pl] = (Spieler_Daten[pl] & ~(7u << 24)) | 1u << 24;
    } else if (kind == Gelb) {
        Spiel_Status_U32_Erhoehen(s, SZ::Verwarnungen);
    }
    if (kind != Gelb) {
        // Clearing the top bits takes the player off the pitch, since the line-up searches need
        // bit 15. The replacement below names his place directly and so still works for an injured
        // player.
        Kader_Slots[at] &= 0x0FFF;
        Trace_Printf("SPIELERSPERRE:%d", pl);
    }
    Spielereignis_Anhaengen(s, team, kind, pl, std::min(Spielminute, 127));
    const bool shown = shown_match(team);
    if (shown && Praesentation_Aktiv) {
        char line[128];
        std::snprintf(line, sizeof line, "%s %s", Text(234 + kind - 3), Spieler_Name_Text(pl));
        const char* lines[1] = {line};
        Praesentation_Zeilen(lines, 1, 0);
    }
    int32_t result = kind - 2;
    // A booked player is taken off in one case of 13 as a precaution; dismissed players are not
    // replaced here.
    const bool replace = kind == Verletzt || (kind == Gelb && Random_Range(0, 12) == 0);
    const bool manual = human && !Manager_Optionen[m][1] && shown;
    if (replace && !manual) {
        // With a drawn player the change happens at once. With a given slot it is only noted in
        // Wechsel_Wunsch, so the squad does not change under the caller.
        if (slot < 0) {
            Auswechslung(team, k, 20 + position_of(pl));
            if (shown) Spielfeld_Neu = 1;
        } else {
            Wechsel_Wunsch = Wechsel_Anfrage{team, k, 20 + position_of(pl), -1};
        }
    }
    if ((kind == Rot || kind == Gelbrot || kind == Verletzt) && manual) {
        // His line-up page makes him the current manager while it is open, no longer.
        if (slot < 0) Aufstellung_Im_Spiel(m);
        else Wechsel_Wunsch = Wechsel_Anfrage{team, k, 255, m};
        result |= 0x80;
    }
    if (human && league) {
        // Five-minute steps: minute 47 counts in 9, everything from 85 on in 17. A second yellow
        // counts as red.
        const int32_t bucket = std::min(Spielminute, 89) / 5;
        if (kind == Gelb) ++Manager_Daten[m][MR::Karten_Gelb + bucket];
        else if (kind != Verletzt) ++Manager_Daten[m][MR::Karten_Rot + bucket];
    }
    recompute(team);
    return result;
}

// Gives the dangerous opponents a personal marker, separately for each side that has a manager.
// Earlier assignments are wiped first, so a target left out stays unmarked.
void Manndeckung_Zuweisen(int32_t ma, uint16_t ta, int32_t mb, uint16_t tb, int32_t strength, int32_t r) {
    if (Hallenturnier_Aktiv || ta >= Anzahl_Ligavereine || tb >= Anzahl_Ligavereine) return;
    const bool a_managed = ma >= 0 && ma < 4, b_managed = mb >= 0 && mb < 4;
    if (!a_managed && !b_managed) return;
    auto assign = [&](int32_t m, uint16_t own, int32_t om, uint16_t opponent) {
        for (auto& e : Aufstellung[m]) {
            e[AM::Deckung] = e[AM::Deckung + 2] = 0xFF;
            e[AM::Deckung + 1] = e[AM::Deckung + 3] = 0x0F;
        }
        uint16_t ofirst, mfirst;
        uint8_t ocount, mcount;
        Get_Kader_Bereich(opponent, &ofirst, &ocount);
        Get_Kader_Bereich(own, &mfirst, &mcount);
        struct Ziel {
            int32_t weight, k, x, y;
        };
        std::vector<Ziel> targets;
        for (int32_t k = 0; k < 11 && k < ocount; ++k) {
            const uint16_t word = Kader_Slots[ofirst + k];
            const uint16_t pl = word & 0x0FFF;
            if (!(word & 0x8000) || pl >= Anzahl_Spieler || position_of(pl) == 0) continue;
            int32_t x, y;
            Spieler_Position(om, opponent, k, &x, &y);
            // Advanced, skilful players with a high role number weigh most and choose their
            // markers first.
            targets.push_back({x + int32_t(skill_a(pl) + skill_b(pl)) / 2 + 8 * role_of(pl), k, x, y});
        }
        std::stable_sort(targets.begin(), targets.end(), [](const Ziel& a, const Ziel& b) { return a.weight > b.weight; });
        std::vector<bool> taken(11, false);
        const int32_t weight = m < 4 ? r : Manager_Optionen[0][3] + 40;
        (void)weight;
        for (size_t rank = 0; rank < targets.size(); ++rank) {
            const int32_t bonus = rank < 3 ? 10 * (3 - int32_t(rank)) : 0;
            // The first three targets get a bonus of 30, 20 and 10. At strength 60 the first is
            // marked from a draw of 11 on, the fourth only from 41.
            if (!(100 - strength < bonus + Random_Range(0, 100))) continue;
            int32_t best = -1, best_d = 1 << 30;
            for (int32_t k = 1; k < 11 && k < mcount; ++k) {
                const uint16_t word = Kader_Slots[mfirst + k];
                const uint16_t pl = word & 0x0FFF;
                if (taken[size_t(k)] || !(word & 0x8000) || pl >= Anzahl_Spieler) continue;
                const int32_t pos = position_of(pl);
                if (pos != 1 && pos != 2) continue;
                int32_t x, y;
                Spieler_Position(m, own, k, &x, &y);
                // Each team's x runs from its own end, so 350 - x mirrors the marker: one at x 50
                // stands level with a target at x 300. The constant 527 does not change who is
                // nearest.
                const int32_t d = std::abs((350 - x) - targets[rank].x) + std::abs(y - targets[rank].y) + 527;
                if (d < best_d) best_d = d, best = k;
            }
            if (best < 0) continue;
            // Each marker takes one target; when none is left, the remaining targets go free.
            taken[size_t(best)] = true;
            const uint16_t marked = Kader_Slots[ofirst + targets[rank].k] & 0x0FFF;
            Aufstellung[m][best][AM::Deckung] = uint8_t(marked);
            Aufstellung[m][best][AM::Deckung + 1] = uint8_t(marked >> 8);
        }
    };
    if (a_managed) assign(ma, ta, mb, tb);
    if (b_managed) assign(mb, tb, ma, ta);
}

void Spiel_Ende_Verarbeiten(int32_t state, int32_t p) {
    uint16_t home, away;
    if (!Paarung_Von(state, p, &home, &away)) return;
    // Only matches with a manager's club get the aftermath.
    if (Ist_Manager_Verein(home) || Ist_Manager_Verein(away)) Spiel_Nachwirkung(state, p, 100, state);
}
