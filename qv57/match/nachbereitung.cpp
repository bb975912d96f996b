// Club records and series, form drift, card registers, appearances, goals and assists.
#include "match/nachbereitung.h"

#include <algorithm>
#include <cstdint>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/hooks.h"
#include "match/kabine.h"
#include "match/mannschaftswerte.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "match/zuschauer.h"
#include "platform/system/common.h"

// Keeps the books after a match: club records and series, skill drift, bans and cautions, and the
// appearance, goal and assist counters. Vereinsrekorde_Buchen works on the result of a pairing,
// while Spieler_Nachbereitung walks both squads and calls Einsatz_Buchen for each player who took
// part; the minute loop calls Einsatz_Buchen directly for goals and assists. The type of match
// picks a register from the table, and -1 there means that nothing is kept. Much of the state is
// packed into bit fields shared by several counters, so each write masks out its own field and
// stops at its maximum.
const int8_t Karten_Register[16] = {0, 1, 2, 2, 2, 3, 3, 3, 3, -1, 0, -1, 4, -1, -1, -1};
// Cycles through 0, 1 and 2. A team stores it in bits 1-2 of Team_Taktik, where it is read as a
// drift of -1, 0 or +1.
uint8_t Form_Phase = 0;

namespace {

// Layout of a club's block as used below: 21 series bytes, eight score bytes from 21, 16-bit
// totals from 30 (points, goals for and against, wins, draws, defeats), record opponents from 42
// and match days from 58.
uint8_t* rec(uint16_t club) { return Verein_Rekorde + Rekord_Groesse * club; }
uint16_t u16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void set16(uint8_t* p, uint32_t v) {
    v = std::min<uint32_t>(v, 65535);
    p[0] = uint8_t(v), p[1] = uint8_t(v >> 8);
}
// The floor at 0 must come before the conversion to unsigned, or a negative sum would be stored as
// 65535.
void add16(uint8_t* p, int32_t by) { set16(p, uint32_t(std::max<int32_t>(u16(p) + by, 0))); }

// Series counter n of a club: overall, and home or away.
void series(uint16_t club, int n, bool home, int op) {
    uint8_t* r = rec(club) + 3 * n;
    for (uint8_t* c : {r, r + (home ? 1 : 2)}) {
        // An op of 0 breaks the series. A running one stops at 255, because wrapping to 0 would
        // look like a break.
        if (op > 0) *c = uint8_t(std::min(*c + 1, 255));
        else *c = 0;
    }
}

int32_t register_of(int32_t kind, uint16_t team) {
    if (kind == 11 && team == Kein_Verein) return 3;
    return Karten_Register[kind & 15];
}

// Stores the low two caution bits into register r's place (registers 1-4).
void store_cautions(int r, uint16_t p, uint32_t v) {
    // The mask protects the neighbouring fields, as the registers lie side by side in two words
    // shared with other data.
    v &= 3;
    switch (r) {
    case 1: Spieler_Status[p] = (Spieler_Status[p] & ~(3u << 8)) | v << 8; break;
    case 2: Spieler_Status[p] = (Spieler_Status[p] & ~(3u << 10)) | v << 10; break;
    case 3: Spieler_Nummer[p] = uint16_t((Spieler_Nummer[p] & ~(3u << 14)) | v << 14); break;
    case 4: Spieler_Nummer[p] = uint16_t((Spieler_Nummer[p] & ~(3u << 12)) | v << 12); break;
    default: break;
    }
}

// Moves one of the two 7-bit skills at bit b by d; returns the carry it leaves.
int32_t move_skill(uint16_t pl, int b, int32_t d, int32_t lo, int32_t hi, bool saldo) {
    const int32_t old = Spieler_Skills[pl] >> b & 0x7F;
    // Only an overshoot at the top leaves a carry. From 98 a step of 2 stores 99, returns 1 and
    // adds 1 to Form_Saldo, which counts the real change and not the requested one.
    int32_t v = old + d, carry = 0;
    if (v > hi) {
        carry = v - hi;
        v = hi;
    }
    v = std::clamp(v, lo, hi);
    Spieler_Skills[pl] = (Spieler_Skills[pl] & ~(0x7Fu << b)) | uint32_t(v) << b;
    if (saldo) Form_Saldo += v - old;
    return carry;
}

void drift(uint16_t pl, int32_t t, bool human) {
    if (!t || Random_Range(0, 3) != 0) return;
    // One time in five the player moves against the trend of his team.
    int32_t d = Random_Range(0, 4) == 0 ? -t : t;
    int32_t carry = 0;
    static constexpr int kBits[3] = {0, 7, 14};
    for (int i = 0; i < 3; ++i) {
        const int b = kBits[i];
        const bool moves = b == 0 || carry || Random_Range(0, human ? 6 : 3) == 0;
        if (!moves) continue;
        // A pending carry both forces the skill to move and doubles its step. The skill at bit 0
        // is kept within 35-65 and stays out of the carry and of Form_Saldo.
        const int32_t step = (carry || Random_Range(0, 1)) ? 2 * d : d;
        if (b == 0) {
            move_skill(pl, 0, step, 35, 65, false);
            continue;
        }
        const bool pending = carry > 0;
        const int32_t c = move_skill(pl, b, step, 0, 99, true);
        if (c) {
            carry += c;
            if (!pending && b == 7) --i;  // the walk goes on with the skill at bits 7-13 again
        } else if (pending) {
            --carry;
        }
        if (i < 0) break;
    }
    for (int a = 0; a < 7; ++a) {
        if (Random_Range(0, 8) != 0) continue;
        // These seven two-bit fields follow t and not d, so they move with the team's trend even
        // when the skills went the other way.
        const int32_t v = std::clamp(int32_t(Spieler_Daten[pl] >> (2 * a) & 3) + t, 0, 3);
        Spieler_Daten[pl] = (Spieler_Daten[pl] & ~(3u << (2 * a))) | uint32_t(v) << (2 * a);
    }
}

}  // namespace

void Rekord_Pruefen(uint16_t club, int32_t k, int32_t g, int32_t h, int32_t lower, int32_t wa, int32_t wb,
                    uint16_t opponent) {
    if (!Verein_Rekorde || club >= Anzahl_Vereine || k < 0 || k > 7) return;
    uint8_t* r = rec(club);
    // The stored byte keeps both scores as nibbles and is weighed as the new result is.
    const uint8_t stored = r[21 + k];
    // The weights choose what counts: 1 and 1 compare the goal difference, 1 and 0 the first
    // score, 0 and -1 the second. A stored 4:1 is worth 3, so a 5:1 replaces it, while an equal
    // value leaves the older record standing.
    const int32_t value = g * wa - h * wb, old = (stored >> 4) * wa - (stored & 15) * wb;
    if (lower ? value >= old : value <= old) return;
    r[21 + k] = uint8_t(std::clamp(g, 0, 15) << 4 | std::clamp(h, 0, 15));
    set16(r + 42 + 2 * k, opponent < Anzahl_Teams ? Team_Name[opponent] : 0);
    set16(r + 58 + 2 * k, std::min<uint32_t>(Spieltag_Zaehler, 65535));
}

void Vereinsrekorde_Buchen(const uint16_t* pairing, const int32_t* goals) {
    if (Hallenturnier_Aktiv || !Verein_Rekorde) return;
    const uint16_t home = pairing[0], away = pairing[1];
    if (home >= Anzahl_Vereine || away >= Anzahl_Vereine) return;
    const int32_t g = goals[0], h = goals[1];
    // The home club's number decides for both clubs whether points, goals and win counts are kept.
    // The series and record scores are booked either way.
    const bool first = home < 18 || (home >= 90 && home < Anzahl_Ligavereine);
    const int32_t win_points = 3;
    if (first) {
        add16(rec(home) + 32, g), add16(rec(home) + 34, h);
        add16(rec(away) + 32, h), add16(rec(away) + 34, g);
    }
    // Scores stay in home:away order for both clubs. Numbers 2 and 6 hold the most goals scored at
    // home and away, 3 and 7 the most conceded.
    Rekord_Pruefen(home, 2, g, 0, 0, 1, 0, away);
    Rekord_Pruefen(away, 7, g, 0, 0, 1, 0, home);
    Rekord_Pruefen(home, 3, 0, h, 0, 0, -1, away);
    Rekord_Pruefen(away, 6, 0, h, 0, 0, -1, home);
    // Series 5 counts matches without conceding and 6 matches without scoring, so one side's 5 and
    // the other's 6 hang on the same score.
    series(home, 5, true, h == 0 ? 1 : 0);
    series(away, 6, false, h == 0 ? 1 : 0);
    series(home, 6, true, g == 0 ? 1 : 0);
    series(away, 5, false, g == 0 ? 1 : 0);
    if (g != h) {
        const bool home_won = g > h;
        const uint16_t W = home_won ? home : away, L = home_won ? away : home;
        if (first) {
            add16(rec(W) + 30, win_points);
            add16(rec(W) + 36, 1);
            add16(rec(L) + 40, 1);
        }
        // Series 0 to 4 count wins, defeats, draws, matches without a win and matches without a
        // defeat. Every result has to touch all five, or a broken series would run on.
        series(W, 0, home_won, 1), series(W, 1, home_won, 0), series(W, 2, home_won, 0), series(W, 3, home_won, 0);
        series(W, 4, home_won, 1);
        series(L, 0, !home_won, 0), series(L, 1, !home_won, 1), series(L, 2, !home_won, 0), series(L, 3, !home_won, 1);
        series(L, 4, !home_won, 0);
        if (home_won) {
            Rekord_Pruefen(home, 0, g, h, 0, 1, 1, away);
            Rekord_Pruefen(away, 5, g, h, 0, 1, 1, home);
        } else {
            Rekord_Pruefen(home, 1, g, h, 1, 1, 1, away);
            Rekord_Pruefen(away, 4, g, h, 1, 1, 1, home);
        }
    } else {
        for (uint16_t c : {home, away}) {
            const bool at_home = c == home;
            if (first) {
                add16(rec(c) + 30, 1);
                add16(rec(c) + 38, 1);
            }
            series(c, 0, at_home, 0), series(c, 1, at_home, 0);
            series(c, 2, at_home, 1), series(c, 3, at_home, 1), series(c, 4, at_home, 1);
        }
    }
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        const uint16_t club = Manager_Verein(m);
        if (club != home && club != away) continue;
        // Keeps the highest value each counter has reached. It must run after the series above are
        // updated, and it preserves a best mark when the club's own counter falls back to 0.
        for (int i = 0; i < 21; ++i) Manager_Daten[m][MR::Serien + i] = std::max(Manager_Daten[m][MR::Serien + i], rec(club)[i]);
    }
}

void Einsatz_Buchen(int32_t kind, int32_t player, int32_t manager, int32_t position, int32_t mode, int32_t minute) {
    // With manager 100 the arguments mean something else: player is an index into Kader_Slots and
    // position is the club. They are turned into the normal form here, with manager -1 for a club
    // that none of the four managers runs, so that just the player's own counters are booked.
    if (manager == 100) {
        const int32_t slot = player;
        const uint16_t club = uint16_t(position);
        if (slot < 0 || slot >= Slot_Tabelle_Groesse) return;
        player = Kader_Slots[slot] & 0x0FFF;
        uint8_t m = Kein_Manager;
        manager = Ist_Manager_Verein(club, &m) && m < 4 ? m : -1;
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club, &first, &count);
        position = slot - first;
    }
    if (player < 0 || player >= Anzahl_Spieler) return;
    const uint16_t pl = uint16_t(player);
    int32_t r = Karten_Register[kind & 15];
    if (kind == 11 && manager >= 0 && Manager_Verein(0) == Kein_Verein) r = 3;
    if (r < 0 || r > 3) return;
    uint8_t* e = manager >= 0 && manager < 4 && position >= 0 && position < 24 ? Aufstellung[manager][position] : nullptr;
    auto add_entry16 = [&](int offset) {
        if (e) set16(e + offset, uint32_t(u16(e + offset)) + 1);
    };
    if (mode == 0) {
        if (r == 3) Spieler_Flags[pl] = uint8_t((Spieler_Flags[pl] & 0x80) | std::min((Spieler_Flags[pl] & 0x7F) + 1, 127));
        if (e) {
            Praemie_Zahlen(manager, position, 2, 1);
            // The per-match player bonus of the half-time talk and the tactics page.
            const int32_t charge = Manager_I32(manager, MH::Spielerpraemie);
            if (charge) {
                Konto_Buchen(uint8_t(manager), charge, true);
                Manager_I32_Setzen(manager, MZ::Praemien_Summe,
                                   Manager_I32(manager, MZ::Praemien_Summe) + charge);
            }
            if (r <= 2) e[AM::Einsaetze_Register + r] = uint8_t(std::min(e[AM::Einsaetze_Register + r] + 1, 255));
            add_entry16(AM::Einsaetze);
        }
        if (r == 0) {
            // Appearances sit in the top six bits and stop at 63; one more would overflow the word
            // and restart the count at 0.
            const uint32_t apps = std::min<uint32_t>((Spieler_Status[pl] >> 26) + 1, 63);
            Spieler_Status[pl] = (Spieler_Status[pl] & 0x03FFFFFFu) | apps << 26;
        }
        Spieler_Vertrag[pl] |= 0x20;
    } else if (mode == 1) {
        if (e) {
            Praemie_Zahlen(manager, position, 0, 1);
            add_entry16(AM::Tore);
            if (r == 0) ++Manager_Daten[manager][MR::Tor_Minuten + std::min(minute, 89) / 5];
        }
        if (r == 0) {
            const uint32_t goals = std::min<uint32_t>((Spieler_Status[pl] >> 2 & 63) + 1, 63);
            Spieler_Status[pl] = (Spieler_Status[pl] & ~(63u << 2)) | goals << 2;
        }
    } else if (mode == 2) {
        add_entry16(AM::Vorlagen);
        if (r == 0) {
            const uint32_t third = std::min<uint32_t>((Spieler_Daten[pl] >> 18 & 63) + 1, 63);
            Spieler_Daten[pl] = (Spieler_Daten[pl] & ~(63u << 18)) | third << 18;
        }
    }
}

void Spieler_Nachbereitung(int32_t s, int32_t p) {
    uint16_t teams[2];
    if (!Paarung_Von(s, p, &teams[0], &teams[1])) return;
    const int32_t kind = Spiel_Status[s][SS::Art];
    for (uint16_t team : teams) {
        if (team >= Anzahl_Ligavereine && team != Kein_Verein) continue;
        const int32_t r = register_of(kind, team);
        if (Random_Range(0, 10) == 0) {
            // Pulls the overall balance back: after large losses the next team gets phase 2, an
            // upward drift, and after large gains phase 0, a downward one.
            if (Form_Saldo < -50) Form_Phase = 2;
            if (Form_Saldo > 50) Form_Phase = 0;
            Team_Taktik[team] = uint16_t((Team_Taktik[team] & ~6u) | uint32_t(Form_Phase) << 1);
            Form_Phase = uint8_t((Form_Phase + 1) % 3);
        }
        const int32_t t = int32_t(Team_Taktik[team] >> 1 & 3) - 1;
        uint8_t m = Kein_Manager;
        const bool human = Ist_Manager_Verein(team, &m) && m < 4;
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(team, &first, &count);
        for (int32_t k = 0; k < count; ++k) {
            // Held by reference, because the match marks in the slot word are cleared further
            // down.
            uint16_t& slot = Kader_Slots[first + k];
            const uint16_t pl = slot & 0x0FFF;
            if (pl == Kein_Spieler) break;
            if (pl >= Anzahl_Spieler) continue;
            drift(pl, t, human);
            if (Spieler_Status[pl] >> 12 & 1) Einsatz_Buchen(kind, first + k, 100, team, 0, 90);
            const bool fit = (Spieler_Skills[pl] >> 27) == 0;
            if (fit && r >= 0) {
                // The low four bits count the matches to sit out, and 16 marks a ban from this
                // very match. An 18 becomes 2 now, 1 after the next match and 0 after the one
                // following.
                uint32_t out = Spieler_Status[pl] >> 16 & 31;
                if (out && !(out & 16)) {
                    --out;
                    Spieler_Status[pl] = (Spieler_Status[pl] & ~(31u << 16)) | out << 16;
                    if (r != 0) {
                        if (Spieler_Daten[pl] >> 24 & 1) Spieler_Daten[pl] &= ~(7u << 24);
                        else Spieler_Daten[pl] = (Spieler_Daten[pl] & ~(15u << 14 | 7u << 24)) | 1u << 14;
                    }
                } else if (!out && r == 0 && (slot & 0x1000)) {
                    const uint32_t cautions = Spieler_Daten[pl] >> 14 & 15;
                    // Every fifth caution, at 5, 10 or 15, brings one match. The slot mark tested
                    // above shows that a caution came in this match; without it a player standing
                    // at 5 would be banned again and again. Being on the other branch from the
                    // countdown, the new ban is first served next time.
                    if (cautions > 4 && cautions % 5 == 0) Spieler_Status[pl] = (Spieler_Status[pl] & ~(31u << 16)) | 1u << 16;
                }
                // A count given in this match is served from the next one on.
                if (out & 16) Spieler_Status[pl] &= ~(16u << 16);
                slot &= uint16_t(~0x3000);
            }
            // Outside register 0 the working fields hold the counts of the other competition. They
            // have to be saved to its register first and then reloaded with the league values,
            // because both use the same bits.
            if (r != 0) {
                if (Spieler_Daten[pl] >> 24 & 1) Spieler_Daten[pl] |= 3u << 14;
                const uint32_t low = Spieler_Daten[pl] >> 14 & 3;
                if (r >= 1 && r <= 4) store_cautions(r, pl, low);
                if (r == 3) store_cautions(4, pl, low);
                const uint32_t league_c = Spieler_Nummer[pl] >> 5 & 15, league_2 = Spieler_Nummer[pl] >> 9 & 7;
                Spieler_Daten[pl] = (Spieler_Daten[pl] & ~(15u << 14 | 7u << 24)) | league_c << 14 | league_2 << 24;
                if (fit) {
                    const uint32_t league_s = Spieler_Status[pl] >> 13 & 7;
                    Spieler_Status[pl] = (Spieler_Status[pl] & ~(31u << 16)) | league_s << 16;
                }
            }
        }
    }
}

int32_t Ereignisse_Zaehlen(int32_t s, uint16_t team, int32_t a, int32_t b) {
    if (s < 0 || s >= 6) return 0;
    const std::vector<uint16_t>& list = Spiel_Arbeit[s].Ereignisse;
    const int32_t used = std::min<int32_t>(Spiel_Status_U16(s, SS::Ereignisse_Belegt), int32_t(list.size()));
    int32_t n = 0;
    // Entries are pairs of words: the kind in the top four bits of the first, the team from bit 7
    // of the second. The limit i + 1 keeps an incomplete pair from being read.
    for (int32_t i = 0; i + 1 < used; i += 2) {
        const int32_t kind = list[i] >> 12;
        if ((list[i + 1] >> 7) == team && (kind == a || kind == b)) ++n;
    }
    return n;
}

int32_t Aufgestellte_Zaehlen(uint16_t club) {
    // Teams without a squad of their own count as complete.
    if (club >= Anzahl_Ligavereine && club != Kein_Verein) return 11;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    int32_t n = 0;
    for (int k = 0; k < count; ++k) n += (Kader_Slots[first + k] & 0x8000) != 0;
    return n;
}
