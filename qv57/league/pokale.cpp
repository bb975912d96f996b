// The competitions from draw to winner: the season's draws of entrants, the evaluation after
// each match day that books a stage forward, group tables, the national cup's home rule and
// the presentation of a draw.
#include "league/pokale.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "league/auf_abstieg.h"
#include "league/basisdaten.h"
#include "league/hallenturnier.h"
#include "league/saison.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/tabellen_texte.h"
#include "league/tabelle.h"
#include "league/verlegte_spiele.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/minuten.h"
#include "match/spiele_anlegen.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

// Indexed by league 0 to 3; Pokal_Heimrecht adds the values of both clubs to rank a pairing, so
// two clubs of league 0 weigh 6 and a meeting of leagues 0 and 1 weighs 4.
const uint8_t Pokal_Reihenfolge_Wert[4] = {3, 1, 0, 0};
// Next free place in UI_Teilnehmer and at the same time the bound for searching it, so it must be
// reset before a new season's clubs are appended.
uint8_t Intertoto_Merker = 0;
// Nonzero only while Auslosung_Praesentieren runs the match screen for a draw.
uint8_t Auslosung_Aktiv = 0;

namespace {

// Marks an unused slot of Aktive_Wettbewerbe; readers stop at the first one, so the used slots
// must stay contiguous.
constexpr uint8_t kFrei = 20;
// Marks an open place in the participant lists. It differs from the 0xFFFF that reserves place 8
// of the champions' cup.
constexpr uint16_t kLeer = 4095;
// The name-only clubs form 27 blocks of seven; a fill gives up after going round them often.
constexpr int kBloecke = 27 * 20;
constexpr int kHistorie_Pokal = 1, kHistorie_Europa = 2;

// The five countries of the European cups and their UEFA cup places.
constexpr int kLaender[5] = {0, 5, 6, 7, 8};
// Runs parallel to kLaender: the entry at the same index belongs to the same league.
constexpr int kUefa_Plaetze[5] = {3, 4, 4, 4, 3};

// Records of the competitions this Part fills.
constexpr int kPokal = 0, kUefa = 15, kLm_Quali = 16, kLm_Finale = 19, kPs = 20, kPs_Finale = 21;
constexpr int kLigapokal = 23, kLigapokal_Halbfinale = 38, kUi = 36;

uint16_t u16(int record, int offset) { return Wettbewerb_U16(record, offset); }

uint16_t* teilnehmer(int record) { return Wettbewerb_Liste[record].Teilnehmer; }

bool human(uint16_t club, uint8_t* m = nullptr) {
    uint8_t manager;
    const bool is = Ist_Manager_Verein(club, &manager) && manager < 4;
    if (m) *m = manager;
    return is;
}

// Appends to the champions' cup: seeded places 0-7, then the qualifying places 8-23, whose
// first is passed over while it is reserved or held by the home runner-up.
void lm_append(uint16_t club) {
    // A reference, so the shared marker itself moves. With b at 8 and place 8 holding anything but
    // kLeer, the club goes to place 9.
    uint8_t& b = Europapokal_Merker_B;
    while (b == 8 && Landesmeister_Teilnehmer[8] != kLeer) ++b;
    if (b < 24) Landesmeister_Teilnehmer[b++] = club;
}

// The marker is both next index and fill count; once 64 places are taken, further clubs are
// dropped silently. The two appenders below work the same way with 32 places.
void uefa_append(uint16_t club) {
    if (Europapokal_Merker_A < 64) UEFA_Teilnehmer[Europapokal_Merker_A++] = club;
}
void ps_append(uint16_t club) {
    if (Europapokal_Merker_C < 32) Pokalsieger_Teilnehmer[Europapokal_Merker_C++] = club;
}
void ui_append(uint16_t club) {
    if (Intertoto_Merker < 32) UI_Teilnehmer[Intertoto_Merker++] = club;
}

// A club counts as taken as soon as it is appended anywhere, so the order of the append calls
// decides which cup it plays in.
bool free_club(uint16_t club) { return Europapokal_Von_Verein(club) == 0; }

// A club of the name-only blocks of seven (168-356) without a European cup, drawn from the
// block; 0 when none came up within the tries.
uint16_t block_draw(int32_t y, int tries) {
    for (int t = 0; t < tries; ++t) {
        const uint16_t c = uint16_t(Random_Range(y, y + 6));
        if (c < Kein_Verein && free_club(c)) return c;
    }
    return 0;
}
int32_t next_block(int32_t y) { return y + 7 >= Kein_Verein ? Anzahl_Vereine : y + 7; }

// Fills a cup up to its size from the blocks of seven in turn, per clubs from each block.
void fill_from_blocks(const uint8_t& counter, int size, int per_block, int tries, void (*append)(uint16_t)) {
    // The counter is a reference that the append callback advances, so both must belong to the
    // same cup or the size check never takes effect. The limit on blocks ends the fill even if too
    // few free clubs remain.
    for (int32_t y = Anzahl_Vereine, blocks = 0; counter < size && blocks < kBloecke; y = next_block(y), ++blocks)
        for (int k = 0; k < per_block && counter < size; ++k) {
            const uint16_t c = block_draw(y, tries);
            if (c) append(c);
        }
}

// The places of a league's last table, in club order.
void final_places(int league, uint8_t* places) {
    // Leaves this league's table in the shared Tab_Rang, whose top five bits hold the place. The
    // places are copied out because the next calculation overwrites them.
    Tabelle_Berechnen(league, 0, Liga_Spieltage[league], 7, Liga_Siegbonus[league]);
    for (int i = 0; i < Liga_Groesse[league] && i < Tab_Zeilen; ++i) places[i] = uint8_t(Tab_Rang[i] >> 11);
}

// Chooses the national teams of this season's tournament on a four-season cycle: season number
// modulo 4 selects the kind, field size and quotas. Remainder 3 gives kind 4 with 24 teams,
// remainder 0 gives kind 7 with 4 teams.
void national_teams() {
    const int r = Saison_Nummer % 4;
    const int kind = 7 - r;
    const int record = Get_Wettbewerb(kind, 0);
    static constexpr int kFeld[4] = {4, 8, 6, 24};
    // Lowest and highest number of teams per pot. A pair of -1 takes all places still open and
    // ends the drawing, so the pots after it are not used.
    static constexpr int kQuote[4][4][2] = {
        {{0, 2}, {-1, -1}, {0, 0}, {0, 0}},
        {{5, 7}, {-1, -1}, {0, 0}, {0, 0}},
        {{1, 3}, {-1, -1}, {0, 0}, {0, 0}},
        {{8, 10}, {2, 4}, {6, 8}, {-1, -1}},
    };
    static constexpr int kTopf[4][2] = {{357, 371}, {372, 388}, {389, 403}, {404, 418}};
    const int size = kFeld[r];
    uint16_t field[24];
    int n = 0;
    // The qualification group just played: its teams are no candidates of the pots.
    uint16_t group[6] = {};
    int group_n = 0;
    // Even remainders start the field with the fixed entry Kein_Verein; odd ones start it with the
    // winner, and possibly the second, of a qualification group.
    if (r % 2 == 0) {
        field[n++] = Kein_Verein;
    } else {
        const int q = r == 1 ? 14 : 13;
        group_n = std::min<int>(Wettbewerbe[q][WB::Anzahl], 6);
        std::copy(teilnehmer(q), teilnehmer(q) + group_n, group);
        const uint16_t winner = u16(q, WB::Sieger), second = u16(q, WB::Zweiter);
        field[n++] = winner;
        if (Wettbewerbe[q][WB::Weiter] == 2 && second != winner) field[n++] = second;
    }
    // Covers the whole qualification group, so a team that failed to qualify cannot return through
    // a pot.
    auto taken = [&](uint16_t t) {
        return std::find(field, field + n, t) != field + n || std::find(group, group + group_n, t) != group + group_n;
    };
    for (int pot = 0; pot < 4 && n < size; ++pot) {
        const auto& quota = kQuote[r][pot];
        const bool rest = quota[0] < 0;
        int count = rest ? size - n : Random_Range(quota[0], quota[1]);
        count = std::min(count, size - n);
        const int lo = kTopf[pot][0], hi = kTopf[pot][1];
        int free = 0;
        for (int t = lo; t <= hi; ++t) free += !taken(uint16_t(t));
        // The redraw loop below ends only if an untaken team exists for each pass, so the count
        // may not exceed the free teams of the pot.
        count = std::min(count, free);
        for (int k = 0; k < count; ++k) {
            uint16_t t;
            do t = uint16_t(Random_Range(lo, hi));
            while (taken(t));
            field[n++] = t;
        }
        if (rest) break;
    }
    std::copy(field, field + n, Turnier_Teilnehmer);
    Aktive_Wettbewerbe[5] = uint8_t(kind);
    Liste_Mischen(n, Turnier_Teilnehmer);
    Auslosung_Praesentieren(record);
}

// What a played stage hands on: Q holds the teams that go through, L the losers of the same
// pairings in the same order. Group stages leave L empty.
struct Runde {
    std::vector<uint16_t> Q, L;
    std::vector<uint32_t> werte;
};

void draw_into(int32_t target, Runde& q);

// Closes a competition that has no following stage; Q[0] is the overall winner. Honours, videos
// and the effects on other competitions hang on the kind.
void decide(int32_t kind, int32_t record, Runde& q, bool knock_out) {
    if (q.Q.empty()) return;
    const uint16_t winner = q.Q[0];
    // A single survivor is the usual end of a knock-out. With several teams in Q the winner is not
    // stored here; a group stage has already stored one per group in Wettbewerb_Auswerten.
    if (q.Q.size() == 1) {
        Wettbewerb_U16_Setzen(record, WB::Sieger, winner);
        if (knock_out && !q.L.empty()) Wettbewerb_U16_Setzen(record, WB::Zweiter, q.L[0]);
    }
    // Both tables are indexed by competition kind, and -1 means that the kind has no video or no
    // honour.
    static constexpr int8_t kVideo[15] = {4, 16, 8, 10, 18, -1, 5, -1, 0, -1, -1, 6, -1, -1, -1};
    static constexpr int8_t kEhrung[15] = {1, 2, 3, 4, 5, -1, 6, -1, 8, -1, -1, -1, -1, -1, -1};
    if (kind >= 0 && kind < 15) {
        if (kVideo[kind] >= 0 && human(winner) && (kind != HALLENTURNIER || Hallenturnier_Nummer >= 5))
            Video_Abspielen(kVideo[kind]);
        if (kEhrung[kind] >= 0) {
            if (kind == WM) WM_Abschluss();
            Auslosung_Zeigen(0, kEhrung[kind], &winner, 1);
            Titel_Eintragen(winner, kEhrung[kind]);
        }
    }
    // The cup winner takes place 0 of the league cup. Europapokal_Quali_Land relies on this: it
    // fills from place 1 on and skips a club already listed.
    if (kind == POKAL) {
        Ligapokal_Teilnehmer[0] = winner;
        std::fill(std::begin(Ligapokal_Ergebnisse), std::end(Ligapokal_Ergebnisse), NICHT_GESPIELT);
        Wettbewerbe[kLigapokal][WB::Gespielt] = 0;
        Wettbewerbe[kLigapokal_Halbfinale][WB::Gespielt] = 0;
    }
    const uint8_t parallel = Wettbewerbe[record][WB::Parallelgruppe];
    if (parallel && parallel < Anzahl_Wettbewerbe && q.Q.size() > 1) Wettbewerb_U16_Setzen(parallel, WB::Sieger, q.Q[1]);
    if (kind == HALLENTURNIER) Hallenturnier_Abschluss(q.Q.data(), int32_t(q.Q.size()));
    // The winners move into the UEFA cup places left open for them. The draw has shuffled that
    // list, so the places are found by their kLeer mark and not by position.
    if (kind == UI_CUP) {
        size_t next = 0;
        for (int i = 0; i < 64 && next < q.Q.size(); ++i)
            if (UEFA_Teilnehmer[i] == kLeer) UEFA_Teilnehmer[i] = q.Q[next++];
    }
}

// The group records of a stage: the first and its parallel groups.
std::vector<int32_t> groups_of(int32_t first) {
    // Follows the parallel links from record to record. A link of 0 ends the chain, and the guard
    // stops a circular one after eight steps.
    std::vector<int32_t> groups{first};
    for (int guard = 0; guard < 8; ++guard) {
        const uint8_t next = Wettbewerbe[groups.back()][WB::Parallelgruppe];
        if (!next || next >= Anzahl_Wettbewerbe) break;
        groups.push_back(next);
    }
    return groups;
}

// Places the teams of a finished stage into the target, either the next round of the same record
// or a following stage. It consumes or reorders Q, so callers must not need its order afterwards.
void draw_into(int32_t target, Runde& q) {
    uint8_t* t = Wettbewerbe[target];
    const int16_t kind = Wettbewerb_Art_Von(target);
    auto& Q = q.Q;
    const int32_t k = int32_t(Q.size());
    if (t[WB::Flags] & AUSLOSUNG)
        for (int32_t i = 0; i < k; ++i) std::swap(Q[size_t(Random_Range(0, k - 1))], Q[size_t(Random_Range(0, k - 1))]);
    // The mirrored pairing below then yields Q[3] against Q[1] and Q[2] against Q[0], counted in
    // the order before this line.
    if (kind == LIGAPOKAL && t[WB::Gespielt] == 0 && target == kLigapokal_Halbfinale && k == 4) Q = {Q[3], Q[2], Q[0], Q[1]};
    uint16_t* list = teilnehmer(target);
    if (!list) return;
    int32_t start = 0;
    if (t[WB::Flags] & KO) {
        // Each round has its own section of the participant list. Within it the first team meets
        // the last: with eight teams the pairs are 0-7, 1-6, 2-5 and 3-4.
        start = Runden_Beginn(target, Get_Wettbewerb_Zaehler(target));
        for (int32_t i = 0; i < k / 2; ++i) {
            list[start + 2 * i] = Q[size_t(i)];
            list[start + 2 * i + 1] = Q[size_t(k - 1 - i)];
        }
    } else {
        const auto groups = groups_of(target);
        // A group of two is a single match, so the losers are added to fill a parallel match. With
        // Q = A, B and L = C, D the list becomes A, B, C, D.
        if (t[WB::Anzahl] == 2)
            for (size_t i = 0; i < 2 && i < q.L.size(); ++i) Q.push_back(q.L[i]);
        // Teams are dealt from the back of Q, one slot across all groups before the next slot.
        // Teams appended last therefore get the first slots unless the draw has shuffled them.
        for (int slot = 0; slot < t[WB::Anzahl]; ++slot)
            for (int32_t g : groups) {
                if (Q.empty() || !teilnehmer(g)) break;
                teilnehmer(g)[slot] = Q.back();
                Q.pop_back();
            }
        // Dealing A, B, C, D from the back gives D, B here and C, A in the parallel match. This
        // swap makes it A against B and C against D, so winners and losers meet among themselves.
        if (t[WB::Anzahl] == 2 && groups.size() > 1 && teilnehmer(groups[1]))
            std::swap(teilnehmer(target)[0], teilnehmer(groups[1])[1]);
    }
    // These markers bound the search in Europapokal_Von_Verein, so they follow the number of clubs
    // still in the cup.
    if (kind == UEFA_POKAL) Europapokal_Merker_A = uint8_t(k);
    if (kind == LANDESMEISTER) Europapokal_Merker_B = uint8_t(k);
    if (kind == POKALSIEGER) Europapokal_Merker_C = uint8_t(k);
    // The cup final, with k equal to 2, is neither presented nor given the home rule.
    if ((t[WB::Flags] & AUSLOSUNG) && (kind != POKAL || k > 2)) {
        Auslosung_Praesentieren(target);
        // The presentation applies the home rule too, but returns early when draws are switched
        // off. Applying it again to an ordered round changes nothing.
        if (kind == POKAL) Pokal_Heimrecht(k, start);
    }
}

void book_history(int32_t kind, const std::vector<uint16_t>& Q) {
    if (kind < 0 || kind > 3) return;
    for (uint16_t club : Q) {
        uint8_t m;
        if (human(club, &m)) Manager_Historie_Setzen(m, kind == POKAL ? kHistorie_Pokal : kHistorie_Europa, 255);
    }
}

}  // namespace

// Returns 1 only when the kind was added; 0 means that it was already listed or that all eleven
// slots are in use.
int32_t Aktiver_Wettbewerb_Hinzu(int32_t kind) {
    uint8_t* end = Aktive_Wettbewerbe + 11;
    if (std::find(Aktive_Wettbewerbe, end, uint8_t(kind)) != end) return 0;
    uint8_t* free = std::find(Aktive_Wettbewerbe, end, kFrei);
    if (free == end) return 0;
    *free = uint8_t(kind);
    return 1;
}

void Aktiver_Wettbewerb_Entfernen(int32_t kind) {
    uint8_t* end = Aktive_Wettbewerbe + 11;
    uint8_t* at = std::find(Aktive_Wettbewerbe, end, uint8_t(kind));
    if (at == end) return;
    // Closes the gap, because Aktive_Wettbewerbe_Liste stops at the first free slot and would miss
    // the kinds behind it.
    std::move(at + 1, end, at);
    Aktive_Wettbewerbe[10] = kFrei;
}

// The buffer needs room for eleven entries; no end mark is written, so the caller must use the
// returned count.
int32_t Aktive_Wettbewerbe_Liste(uint8_t* buffer) {
    int32_t n = 0;
    while (n < 11 && Aktive_Wettbewerbe[n] != kFrei) {
        buffer[n] = Aktive_Wettbewerbe[n];
        ++n;
    }
    return n;
}

// Returns 1 for the UEFA or UI cup, 2 for the champions' cup, 3 for the cup winners' cup and 0 for
// none. Lists are searched only up to their markers, so leftovers behind them do not count.
int32_t Europapokal_Von_Verein(uint16_t club) {
    auto in = [club](const uint16_t* list, int n) { return std::find(list, list + n, club) != list + n; };
    if (in(UI_Teilnehmer, std::min<int>(Intertoto_Merker, 32)) || in(UEFA_Teilnehmer, std::min<int>(Europapokal_Merker_A, 64)))
        return 1;
    // Places 8 to 23 are searched whatever the marker says, because place 8 can be filled
    // directly. They must therefore be cleared before a new season's entrants are chosen.
    if (in(Landesmeister_Teilnehmer, std::min<int>(Europapokal_Merker_B, 8)) || in(Landesmeister_Teilnehmer + 8, 16))
        return 2;
    if (in(Pokalsieger_Teilnehmer, std::min<int>(Europapokal_Merker_C, 32))) return 3;
    return 0;
}

// Hands out one country's European places from its final table. The order matters: champions' cup
// first, then cup winners, UEFA cup and UI cup, each skipping clubs that an earlier step has
// placed.
void Europapokal_Quali_Land(int32_t league, uint8_t cup_winner, uint8_t cup_runner_up, int32_t uefa_places) {
    uint8_t places[Tab_Zeilen];
    final_places(league, places);
    const int n = Liga_Groesse[league];
    uint16_t order[Tab_Zeilen] = {};
    for (int p = 0; p < n; ++p) order[p] = Club_An_Platz(league, p, places);
    const bool home = league == 0;
    lm_append(order[0]);
    if (home) {
        // Place 0 already holds the cup winner W. If the table reads A to F without W, the list
        // becomes W, A, B, C, D, E, F, and the two swaps turn it into W, A, D, E, B, C, F.
        int filled = 1;
        for (int p = 0; p < n && filled < 7; ++p)
            if (std::find(Ligapokal_Teilnehmer, Ligapokal_Teilnehmer + filled, order[p]) == Ligapokal_Teilnehmer + filled)
                Ligapokal_Teilnehmer[filled++] = order[p];
        std::swap(Ligapokal_Teilnehmer[2], Ligapokal_Teilnehmer[4]);
        std::swap(Ligapokal_Teilnehmer[3], Ligapokal_Teilnehmer[5]);
    }
    bool extra = false;
    const uint16_t lm_holder = u16(kLm_Finale, WB::Sieger);
    if (lm_holder && lm_holder < Anzahl_Ligavereine && Get_Liga(lm_holder) == league) {
        // A holder who is also champion is already entered, so the runner-up inherits the extra
        // place.
        lm_append(free_club(lm_holder) ? lm_holder : order[1]);
        extra = true;
    }
    // Written directly, without moving the marker; lm_append later passes over the place. The
    // runner-up also stops being free and gets no UEFA cup place.
    if (home && !extra && free_club(order[1])) Landesmeister_Teilnehmer[8] = order[1];
    // If the cup winner already plays in another European cup, the beaten finalist moves up; if
    // neither is free, nobody is entered here.
    if (free_club(cup_winner)) ps_append(cup_winner);
    else if (free_club(cup_runner_up)) ps_append(cup_runner_up);
    const uint16_t ps_holder = u16(kPs_Finale, WB::Sieger);
    if (ps_holder && ps_holder < Anzahl_Ligavereine && Get_Liga(ps_holder) == league) {
        if (free_club(ps_holder)) ps_append(ps_holder);
        else if (free_club(cup_runner_up)) ps_append(cup_runner_up);
    }
    // Entered before the counted places, so a title holder does not use up one of the country's
    // own.
    const uint16_t uefa_holder = u16(kUefa, WB::Sieger);
    if (uefa_holder && uefa_holder < Anzahl_Ligavereine && Get_Liga(uefa_holder) == league && free_club(uefa_holder))
        uefa_append(uefa_holder);
    // Both loops share p, so the UI cup continues below the last UEFA cup club. With three places
    // and the top two in the champions' cup, indices 2 to 4 enter the UEFA cup and 5 to 7 the UI
    // cup, if all are free.
    int p = 1;
    for (int taken = 0; p < n && taken < uefa_places; ++p)
        if (free_club(order[p])) uefa_append(order[p]), ++taken;
    for (int taken = 0; p < n && taken < (home ? 3 : 4); ++p)
        if (free_club(order[p])) ui_append(order[p]), ++taken;
    static constexpr uint8_t kEintrag[4] = {0, 1, 32 + 3, 64 + 2};
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        const int32_t cup = Europapokal_Von_Verein(Manager_Verein(m));
        if (cup) Manager_Historie_Setzen(m, kHistorie_Europa, kEintrag[cup]);
    }
}

// Chooses the European entrants country by country. Lists behind the markers are not cleared here,
// so Saison_Auslosung empties them beforehand.
void Europapokal_Teilnehmer() {
    Europapokal_Merker_A = Europapokal_Merker_B = Europapokal_Merker_C = Intertoto_Merker = 0;
    // Not kLeer, so lm_append skips the place until a home runner-up or, failing that, a foreign
    // club takes it.
    Landesmeister_Teilnehmer[8] = 0xFFFF;
    // Two places stay open for the UI cup winners; starting the marker at 2 keeps every append
    // behind them.
    UEFA_Teilnehmer[0] = UEFA_Teilnehmer[1] = kLeer;
    Europapokal_Merker_A = 2;
    for (int c = 0; c < 5; ++c) {
        const int league = kLaender[c];
        uint16_t winner, runner_up;
        if (league == 0) {
            winner = u16(kPokal, WB::Sieger);
            runner_up = u16(kPokal, WB::Zweiter);
            Titeltraeger[1] = winner;
        } else {
            // Leagues other than 0 get a random cup winner and a different random finalist, so
            // such a league needs at least two clubs or the redraw would not end.
            const int first = Liga_Erster_Verein[league], size = Liga_Groesse[league];
            winner = uint16_t(Random_Range(first, first + size - 1));
            do runner_up = uint16_t(Random_Range(first, first + size - 1));
            while (runner_up == winner);
        }
        Europapokal_Quali_Land(league, uint8_t(winner), uint8_t(runner_up), kUefa_Plaetze[c]);
    }
    // Catches title holders whom no country's pass has entered, such as clubs outside the five
    // leagues; the check for a free club prevents a second entry.
    const uint16_t uefa = u16(kUefa, WB::Sieger), lm = u16(kLm_Finale, WB::Sieger), ps = u16(kPs_Finale, WB::Sieger);
    if (uefa && free_club(uefa)) uefa_append(uefa);
    if (lm && free_club(lm)) lm_append(lm);
    if (ps && free_club(ps)) ps_append(ps);
    if (Spielmodus != 2) {
        Auslosung_Zeigen(1, 2, UEFA_Teilnehmer, Europapokal_Merker_A);
        Auslosung_Zeigen(1, 3, Landesmeister_Teilnehmer, 24);
        Auslosung_Zeigen(1, 4, Pokalsieger_Teilnehmer, Europapokal_Merker_C);
    }
}

// Bit 0 of flags draws the national teams' tournament and the European cups, bit 1 the national
// cup. Both can be set in one call.
void Saison_Auslosung(int32_t flags) {
    uint8_t places[4][Tab_Zeilen] = {};
    for (int l = 0; l < 4; ++l) final_places(l, places[l]);
    if (flags & 1) {
        std::fill(UEFA_Teilnehmer, UEFA_Teilnehmer + 64, kLeer);
        std::fill(Landesmeister_Teilnehmer + 8, Landesmeister_Teilnehmer + 24, kLeer);
        // Only the counters are reset. The stored winners and seconds must survive, since
        // national_teams and Europapokal_Teilnehmer read them below.
        for (auto& w : Wettbewerbe) w[WB::Gespielt] = 0;
        for (auto* list : {&UEFA_Ergebnisse[0], &UEFA_Rueckspiele[0]}) std::fill(list, list + 64, NICHT_GESPIELT);
        std::fill(std::begin(Landesmeister_Ergebnisse), std::end(Landesmeister_Ergebnisse), NICHT_GESPIELT);
        std::fill(std::begin(Pokalsieger_Ergebnisse), std::end(Pokalsieger_Ergebnisse), NICHT_GESPIELT);
        std::fill(std::begin(Pokalsieger_Rueckspiele), std::end(Pokalsieger_Rueckspiele), NICHT_GESPIELT);
        std::fill(std::begin(UI_Ergebnisse), std::end(UI_Ergebnisse), NICHT_GESPIELT);
        std::fill(std::begin(UI_Rueckspiele), std::end(UI_Rueckspiele), NICHT_GESPIELT);
        std::fill(std::begin(Ligapokal_Ergebnisse), std::end(Ligapokal_Ergebnisse), NICHT_GESPIELT);
        std::fill(std::begin(Turnier_Ergebnisse), std::end(Turnier_Ergebnisse), NICHT_GESPIELT);
        // Must come before the entrants are chosen, because Europapokal_Quali_Land writes the new
        // European entries.
        for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
            Manager_Historie_Setzen(m, kHistorie_Pokal, 0);
            Manager_Historie_Setzen(m, kHistorie_Europa, 0);
        }
        national_teams();
        Europapokal_Teilnehmer();
        // The cups are filled one after another, and each fill avoids clubs that are already in
        // any of them.
        fill_from_blocks(Europapokal_Merker_C, 32, 1, 1000, ps_append);
        Liste_Mischen(32, Pokalsieger_Teilnehmer);
        Auslosung_Praesentieren(kPs);
        fill_from_blocks(Europapokal_Merker_B, 24, 1, 1000, lm_append);
        if (Landesmeister_Teilnehmer[8] == 0xFFFF) {
            // The reserved place found no home runner-up: a foreign club takes it.
            uint16_t c = 0;
            for (int32_t y = Anzahl_Vereine, blocks = 0; !c && blocks < kBloecke; y = next_block(y), ++blocks)
                c = block_draw(y, 1000);
            Landesmeister_Teilnehmer[8] = c;
        }
        // Only the qualifying places are shuffled; the seeded places 0 to 7 keep their order. The
        // reserved place had to be settled first, as it can end up anywhere among the sixteen.
        Liste_Mischen(16, Landesmeister_Teilnehmer + 8);
        Auslosung_Praesentieren(kLm_Quali);
        fill_from_blocks(Europapokal_Merker_A, 64, 2, 300, uefa_append);
        Liste_Mischen(64, UEFA_Teilnehmer);
        Auslosung_Praesentieren(kUefa);
        fill_from_blocks(Intertoto_Merker, 32, 1, 50, ui_append);
        Liste_Mischen(32, UI_Teilnehmer);
        Auslosung_Praesentieren(kUi);
        // The lists now count at full length, even if a fill ran out of tries, so later searches
        // cover every place.
        Europapokal_Merker_A = 64;
        Europapokal_Merker_B = 24;
        Europapokal_Merker_C = 32;
    }
    if (flags & 2) {
        int n = 0;
        // Eighteen clubs from each of the first two leagues and fourteen from each of the next two
        // make exactly 64.
        for (int l = 0; l < 4; ++l)
            for (int p = 0; p < (l < 2 ? 18 : 14); ++p) Pokal_Teilnehmer[n++] = Club_An_Platz(l, p, places[l]);
        std::fill(std::begin(Pokal_Ergebnisse), std::end(Pokal_Ergebnisse), NICHT_GESPIELT);
        for (int m = 0; m < Anzahl_Manager && m < 4; ++m)
            if (std::find(Pokal_Teilnehmer, Pokal_Teilnehmer + 64, Manager_Verein(m)) != Pokal_Teilnehmer + 64)
                Manager_Historie_Setzen(m, kHistorie_Pokal, 1);
        Liste_Mischen(64, Pokal_Teilnehmer);
        Auslosung_Praesentieren(kPokal);
    }
}

// Builds the group's standings in the shared table from its schedule and result words, and draws
// them only if a list is given. An invalid record leaves the table empty.
void Gruppe_Tabelle_Berechnen(int32_t record, RastPort* list, int32_t y) {
    Tabelle_Leeren();
    if (record < 0 || record >= Anzahl_Wettbewerbe) return;
    const uint8_t* w = Wettbewerbe[record];
    const Wettbewerb_Listen& lists = Wettbewerb_Liste[record];
    if (!lists.Spielplan || !lists.Ergebnisse) return;
    const int32_t entrants = w[WB::Anzahl], rounds = w[WB::Runden], played = w[WB::Gespielt];
    const int32_t half = (w[WB::Flags] & HIN_UND_RUECK) ? rounds / 2 : rounds;
    // The cap of three matches keeps the pairings within the six entries of positions.
    const int32_t per_day = std::min(entrants / 2, 3);
    const int32_t bonus = (w[WB::Flags] & DREI_PUNKTE) ? 1 : 0;
    // Gives the table an order even when no match has been played and no day below sorts it.
    Tabelle_Sortieren(w, 0);
    for (int32_t d = 1; d <= rounds; ++d) {
        uint16_t positions[6] = {};
        Paarungen_Holen(positions, d, half, lists.Spielplan, 0);
        bool results = false;
        for (int32_t m = 0; m < per_day; ++m) {
            const uint16_t word = lists.Ergebnisse[(d - 1) * (entrants / 2) + m];
            if (word == NICHT_GESPIELT) continue;
            const uint16_t rows[2] = {positions[2 * m], positions[2 * m + 1]};
            // A result word holds the first team's goals in bits 5 to 9 and the second's in bits 0
            // to 4: 65 is 2:1.
            const int32_t goals[2] = {(word >> 5) & 31, word & 31};
            Tabelle_Ergebnis_Buchen(rows, goals, 3, bonus);
            results = true;
        }
        // After four played days the table is sorted following days 3 and 4, then only after later
        // days that already have a result.
        if ((played >= 3 && d == played - 1) || d == played || (d > played && results)) Tabelle_Sortieren(w, 0);
    }
    if (list) Gruppe_Tabelle_Zeigen(record, list, y);
}

// Reads the shared table, so Gruppe_Tabelle_Berechnen must have run last for this same record.
// Places count from 0; 0 is also returned when nothing is found.
uint16_t Gruppe_Team_An_Platz(int32_t record, int32_t place) {
    const uint16_t* list = teilnehmer(record);
    if (!list) return 0;
    for (int r = 0; r < Wettbewerbe[record][WB::Anzahl] && r < Tab_Zeilen; ++r)
        if ((Tab_Rang[r] >> 11) == place) return list[r];
    return 0;
}

// Books one played match day of a competition. It returns early after a first leg or an unfinished
// group stage; otherwise it collects the teams that go through and passes them to draw_into or
// decide.
void Wettbewerb_Auswerten(int32_t kind) {
    if (kind == VERLEGTE_SPIELE) {
        Verschobene_Spiele_Abschliessen(Saison_Tag, 0, 0);
        return;
    }
    // The indoor kind stays listed all winter: the day handler would take its absence for the
    // start of a new indoor season. Its last event takes it off.
    if (kind == FREUNDSCHAFT_TAG || kind == FREUNDSCHAFT_LISTE || kind > 14) Aktiver_Wettbewerb_Entfernen(kind);
    if (kind == FREUNDSCHAFT_TAG) {
        // Clears bit 0 and the top four bits of the day's calendar word and leaves the other bits
        // as they are.
        Kalender[Saison_Tag % 366] &= uint16_t(~(0x0001 | 0xF000));
        Wettbewerbe[24][WB::Anzahl] = 0;
        return;
    }
    if (kind < 0 || kind > 14) return;
    const int32_t r = Aktive_Stufe(kind);
    if (Wettbewerb_Art_Von(r) != kind) return;
    uint8_t* w = Wettbewerbe[r];
    const uint8_t flags = w[WB::Flags];
    const Wettbewerb_Listen& lists = Wettbewerb_Liste[r];
    // A competition that has played its last stage is not booked again.
    if (Get_Wettbewerb_Zaehler(r) >= w[WB::Runden]) return;
    Runde q;
    bool finished;
    if (flags & KO) {
        if (!lists.Teilnehmer) return;
        const int32_t round = Get_Wettbewerb_Zaehler(r);
        // The field halves each round: 64 entrants leave 16 teams in round 2. The round is read
        // before the counter goes up, since the results belong to the round just played.
        const int32_t teams = round < 31 ? w[WB::Anzahl] >> round : 0;
        const int32_t first = Runden_Beginn(r, round);
        ++w[WB::Gespielt];
        // One result word serves two participants, hence half the participant offset.
        uint16_t* results = lists.Ergebnisse ? lists.Ergebnisse + first / 2 : nullptr;
        uint16_t* returns = lists.Rueckspiele ? lists.Rueckspiele + first / 2 : nullptr;
        // An odd count means that the first leg was just played. Home and away are swapped for the
        // return, the first result moves to the return list, and nobody goes through yet.
        if ((flags & HIN_UND_RUECK) && (w[WB::Gespielt] & 1)) {
            for (int32_t i = 0; i < teams / 2; ++i) {
                std::swap(lists.Teilnehmer[first + 2 * i], lists.Teilnehmer[first + 2 * i + 1]);
                if (results && returns) std::swap(results[i], returns[i]);
            }
            return;
        }
        for (int32_t i = 0; i < teams / 2; ++i) {
            const uint16_t a = lists.Teilnehmer[first + 2 * i], b = lists.Teilnehmer[first + 2 * i + 1];
            const int32_t through = KO_Duell_Auswerten(results, (flags & HIN_UND_RUECK) ? returns : nullptr, i, flags);
            q.Q.push_back(through == 0 ? a : b);
            q.L.push_back(through == 0 ? b : a);
        }
        finished = Get_Wettbewerb_Zaehler(r) >= w[WB::Runden];
    } else {
        const auto groups = groups_of(r);
        // One call books all parallel groups, so their counters must advance together.
        for (int32_t g : groups) ++Wettbewerbe[g][WB::Gespielt];
        if (w[WB::Gespielt] < w[WB::Runden]) return;
        // Teams are collected place by place across all groups, which may overshoot. With four
        // groups and six slots, the winners take four and the four seconds compete for two.
        int32_t left = w[WB::Weiter];
        std::vector<uint32_t> keys;
        size_t last_place_start = 0;
        for (int p = 0; left > 0 && p < w[WB::Anzahl]; ++p) {
            last_place_start = q.Q.size();
            for (int32_t g : groups) {
                // The shared table holds one group at a time, so it is rebuilt for each group, and
                // the sort key is taken before the next group overwrites it.
                Gruppe_Tabelle_Berechnen(g);
                if (p == 0) {
                    Wettbewerb_U16_Setzen(g, WB::Sieger, Gruppe_Team_An_Platz(g, 0));
                    Wettbewerb_U16_Setzen(g, WB::Zweiter, Gruppe_Team_An_Platz(g, 1));
                }
                const uint16_t team = Gruppe_Team_An_Platz(g, p);
                int32_t row = 0;
                while (row < Tab_Zeilen && (Tab_Rang[row] >> 11) != p) ++row;
                q.Q.push_back(team);
                keys.push_back(Tabelle_Sortierschluessel(row, 0));
                --left;
            }
        }
        // More teams of the last place than slots: the strongest of them keep the slots.
        const size_t slots = w[WB::Weiter];
        // The last candidate replaces the weakest holder of a slot if it is stronger, then the end
        // is cut off. Seconds with keys 10, 30, 20, 40 and two slots leave 40 and 30; on equal
        // keys the earlier group stays.
        while (q.Q.size() > slots && slots > last_place_start) {
            size_t weakest = last_place_start;
            for (size_t i = last_place_start; i < slots; ++i)
                if (keys[i] < keys[weakest]) weakest = i;
            if (keys.back() > keys[weakest]) {
                std::swap(q.Q[weakest], q.Q.back());
                std::swap(keys[weakest], keys.back());
            }
            q.Q.pop_back();
            keys.pop_back();
        }
        finished = true;
    }
    // Runs before the seeded teams are added, so only teams that came through this stage are
    // booked.
    book_history(kind, q.Q);
    if (!finished) {
        draw_into(r, q);
        return;
    }
    if (w[WB::Gesetzt] > 0) {
        // The seeded teams stand in front of the participant list, the nearest first.
        int taken = 0;
        // Reads backwards from the start of the list, so it must point into a larger array with at
        // least that many entries in front. The first group with a list supplies them all.
        for (int32_t g : groups_of(r)) {
            const uint16_t* list = teilnehmer(g);
            for (int i = 1; list && taken < w[WB::Gesetzt]; ++i, ++taken) q.Q.push_back(list[-i]);
        }
    }
    // 0 means that no stage follows, and the competition is decided.
    const uint8_t next = w[WB::Folgestufe];
    if (next && next < Anzahl_Wettbewerbe) draw_into(next, q);
    else decide(kind, r, q, (flags & KO) != 0);
}

// Puts lower-league clubs at home and the weightiest pairings first in one round. The offset is
// the start of that round in the participant list.
void Pokal_Heimrecht(int32_t count, int32_t offset) {
    const int32_t pairs = count / 2;
    if (offset < 0 || offset + 2 * pairs > 128) return;
    uint16_t* list = Pokal_Teilnehmer + offset;
    auto league_value = [](uint16_t club) {
        const uint8_t l = Get_Liga(club);
        return l < 4 ? Pokal_Reihenfolge_Wert[l] : 0;
    };
    const uint16_t amateurs = Liga_Erster_Verein[2];
    std::vector<int32_t> value(static_cast<size_t>(pairs), 0);
    for (int32_t i = 0; i < pairs; ++i) {
        uint16_t& a = list[2 * i];
        uint16_t& b = list[2 * i + 1];
        // Swaps only when exactly the second club comes from league 2 or below; two amateurs or
        // two professionals keep the drawn home side.
        if (b >= amateurs && a < amateurs) std::swap(a, b);
        value[size_t(i)] = league_value(a) + league_value(b);
    }
    // Sorts the pairs by falling value and moves both clubs together, so no pairing is torn apart.
    // A strict comparison leaves an already ordered round untouched.
    for (int32_t i = 0; i < pairs; ++i)
        for (int32_t j = i + 1; j < pairs; ++j)
            if (value[size_t(j)] > value[size_t(i)]) {
                std::swap(value[size_t(i)], value[size_t(j)]);
                std::swap(list[2 * i], list[2 * j]);
                std::swap(list[2 * i + 1], list[2 * j + 1]);
            }
}

// Shows a draw through the match screen unless the game mode or the setting for this kind
// suppresses it. Callers must not depend on its side effects, as it may return before doing
// anything.
void Auslosung_Praesentieren(int32_t record) {
    const int16_t kind = Wettbewerb_Art_Von(record);
    if (kind < 0 || kind == UI_CUP) return;
    if (Spielmodus == 2 && (kind < WM || kind > EM_QUALI)) return;
    if (Einstellungen[9 * (5 + kind)]) return;
    TV_Ergebnisse_Sprechen(record);
    // The order must be settled before the pairings are shown. The count covers only the current
    // round: 64 entrants in round 1 give 32 teams.
    if (kind == POKAL) Pokal_Heimrecht(Wettbewerbe[record][WB::Anzahl] >> Get_Wettbewerb_Zaehler(record),
                                       Runden_Beginn(record, Get_Wettbewerb_Zaehler(record)));
    // These globals are set for the duration of the call and reset afterwards, so that later match
    // screens are not taken for a draw.
    Aufruf_Wettbewerb_Art = kind;
    Spielminute = 0;
    Auslosung_Aktiv = 1;
    Call_UebrigeSpiele(record, 1, 1);
    Auslosung_Aktiv = 0;
    Aufruf_Wettbewerb_Art = -1;
}
