// The creation of the day's match states and the paths every later step takes to them.
#include "match/spiele_anlegen.h"

#include <algorithm>
#include <cstring>

#include "league/buchung.h"
#include "league/auf_abstieg.h"
#include "league/basisdaten.h"
#include "league/pokale.h"
#include "league/verlegte_spiele.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

// Runs parallel to Spiel_Status under the same index: the state holds plain bytes, this entry the
// pointers to pairings, results and events. Results written through these pointers land directly
// in the league or competition tables.
Spiel_Status_Bezug Spiel_Status_Bezuege[Spiel_Status_Max];
// The next free slot as well as the count. new_state fills that slot without raising it; the
// creating functions add one only after the managers are bound.
uint8_t Spiel_Status_Anzahl = 0;
// Storage that outlives the creating call, since the states point into it. Clubs lie in pairs,
// home then away, so 20 entries hold ten matches.
uint16_t Liga_Paarungen[9][20];
int8_t Manager_Spielstatus[4] = {-1, -1, -1, -1};
uint8_t Manager_Auswaerts[4];
uint8_t Neutraler_Ort = 0;
uint8_t Pokal_Spieltage = 0;

namespace {

// The manager code of a league match, by league.
constexpr uint8_t kLiga_Code[9] = {0, 1, 2, 2, 3, 2, 0, 8, 12};
// League 3 starts no group here and is reached only if Ligen_Pro_Ebene makes an earlier group span
// it.
constexpr uint8_t kGruppe_Erste_Liga[8] = {0, 1, 2, 4, 5, 6, 7, 8};

// A new state, cleared, with its kind, flags and match count; -1 when all six are in use.
int32_t new_state(uint8_t kind, uint8_t flags, int32_t n) {
    if (Spiel_Status_Anzahl >= Spiel_Status_Max) return -1;
    const int32_t s = Spiel_Status_Anzahl;
    std::memset(Spiel_Status[s], 0, Spiel_Status_Groesse);
    // Old pointers must go, because Spiel_Ergebnis decides by Liga_Ergebnisse whether a state is a
    // league's.
    Spiel_Status_Bezuege[s] = Spiel_Status_Bezug{};
    Spiel_Status[s][SS::Art] = kind;
    Spiel_Status[s][SS::Flags] = flags;
    Spiel_Status[s][SS::Anzahl] = uint8_t(std::clamp(n, 0, 32));
    return s;
}

}  // namespace

// The low byte comes first: the bytes 0x34, 0x12 read as 0x1234. Going byte by byte allows odd
// offsets.
uint16_t Spiel_Status_U16(int state, int offset) {
    return uint16_t(Spiel_Status[state][offset] | Spiel_Status[state][offset + 1] << 8);
}
void Spiel_Status_U16_Setzen(int state, int offset, uint16_t value) {
    Spiel_Status[state][offset] = uint8_t(value);
    Spiel_Status[state][offset + 1] = uint8_t(value >> 8);
}

// The competition byte has two meanings, told apart by the kind: a league index for kind 0,
// otherwise a record number raised by Spiel_Status_Record_Basis. Each of the two readers returns
// -1 for the other's states.
int32_t Spiel_Status_Liga(int state) {
    const uint8_t v = Spiel_Status[state][SS::Wettbewerb];
    return Spiel_Status[state][SS::Art] == 0 && v < Anzahl_Ligen ? v : -1;
}

int32_t Spiel_Status_Record(int state) {
    const int32_t v = Spiel_Status[state][SS::Wettbewerb];
    return Spiel_Status[state][SS::Art] != 0 && v >= Spiel_Status_Record_Basis ? v - Spiel_Status_Record_Basis : -1;
}

// Makes one state per league of the group for its current matchday. The matchday is read only
// after the postponement check, which runs when neu is set.
void Liga_Spiele_Anlegen(int32_t group, uint8_t* codes, int16_t* opponents, int32_t neu) {
    if (group < 0 || group > 7) return;
    const int first = kGruppe_Erste_Liga[group];
    for (int league = first; league < first + Ligen_Pro_Ebene[group]; ++league) {
        if (neu) Spielausfall_Pruefen(Saison_Tag, league);
        const int32_t md = Liga_Spieltag[league];
        // A league that has played its season has no matchday left to make.
        if (md >= Liga_Spieltage[league] || md >= 38) continue;
        // Liga_Spieltag counts from zero, whereas Paarungen_Holen is given the matchday counted
        // from one.
        Paarungen_Holen(Liga_Paarungen[league], md + 1, Liga_Spieltage[league] / 2, Liga_Plan(league),
                        Liga_Erster_Verein[league]);
        const int32_t n = Liga_Groesse[league] / 2;
        // Ten result bytes are kept per matchday, so matchday index 3 starts at byte 30.
        uint8_t* results = &Liga_Ergebnisse[league][md * 10];
        // The mask ignores bits 4 and 5, so 0xCE, 0xDE, 0xEE and 0xFE all become 0xCD. That value
        // still matches the 0xCC test in Spiel_Ergebnis, which therefore refuses to write a score
        // over it.
        for (int p = 0; p < n; ++p)
            if ((results[p] & 0xCF) == 0xCE) results[p] = 0xCD;
        const int32_t s = new_state(0, HEIMRECHT, n);
        if (s < 0) return;
        Spiel_Status[s][SS::Wettbewerb] = uint8_t(league);
        Spiel_Status_Bezuege[s].Paarungen = Liga_Paarungen[league];
        Spiel_Status_Bezuege[s].Liga_Ergebnisse = results;
        Manager_Spiele_Binden(s, codes, opponents);
        ++Spiel_Status_Anzahl;
    }
}

// Finds the stage of the competition that is due, then makes one state for each of its parallel
// groups. Knockout rounds take their pairs straight from the entrant list, group matchdays work
// them out from the fixture plan.
void Spiele_Anlegen(int32_t kind, uint8_t* codes, int16_t* opponents) {
    int32_t w = Get_Wettbewerb(kind, 0);
    if (Wettbewerb_Art_Von(w) != kind) return;
    // The day's postponed matches and friendlies are prepared before the record's entrant count is
    // read below.
    if (kind == VERLEGTE_SPIELE) Verschobene_Spiele_Heute();
    if (kind == FREUNDSCHAFT_TAG) Freundschaftsspiele_Des_Tages();
    if (kind > 9 && Wettbewerbe[w][WB::Anzahl] > 0) Aktiver_Wettbewerb_Hinzu(kind);
    if (kind == POKAL) ++Pokal_Spieltage;
    // A finished competition has no stage left to play (its last stage follows to nothing).
    for (int guard = 0; Get_Wettbewerb_Zaehler(w) >= Wettbewerbe[w][WB::Runden]; ++guard) {
        const uint8_t next = Wettbewerbe[w][WB::Folgestufe];
        if (!next || next >= Anzahl_Wettbewerbe || guard == Anzahl_Wettbewerbe) return;
        w = next;
    }
    if (!Wettbewerb_Liste[w].Teilnehmer) return;
    // The low four bits give the number of groups, which lie in consecutive records; 0 counts as
    // one.
    const int32_t groups = std::max(1, Wettbewerbe[w][WB::Gruppen] & 15);
    for (int32_t r = w; r < w + groups && r < Anzahl_Wettbewerbe; ++r) {
        const uint8_t* rec = Wettbewerbe[r];
        const Wettbewerb_Listen& lists = Wettbewerb_Liste[r];
        const int32_t entrants = rec[WB::Anzahl];
        if (entrants <= 0 || !lists.Teilnehmer) continue;
        uint8_t flags = rec[WB::Flags];
        const int16_t art = Wettbewerb_Art_Von(r);
        // In a two-legged knockout an even number of rounds played means a first leg, which must
        // not be forced to a decision. With one round played the flag stays for the return leg.
        if ((flags & HIN_UND_RUECK) && (flags & KO) && rec[WB::Gespielt] % 2 == 0) flags &= uint8_t(~ENTSCHEIDUNG);
        int32_t n, f;
        const uint16_t* pairs;
        uint16_t own[6] = {};
        if (flags & KO) {
            const int32_t stage = Get_Wettbewerb_Zaehler(r);
            // From 32 entrants stage 0 makes 16 matches and stage 1 makes 8. The limit keeps the
            // shift below the width of the integer.
            n = stage + 1 < 31 ? entrants >> (stage + 1) : 0;
            f = Runden_Beginn(r, stage);
            pairs = lists.Teilnehmer + f;
        } else {
            n = std::min(entrants / 2, 3);
            // The offset counts clubs, two per match. With four entrants and three matchdays
            // played it is 2 * 3 * 2 = 12, which puts the results at 12 / 2 = 6.
            f = (entrants / 2) * rec[WB::Gespielt] * 2;
            uint16_t positions[6] = {};
            const int32_t half = (flags & HIN_UND_RUECK) ? rec[WB::Runden] / 2 : rec[WB::Runden];
            Paarungen_Holen(positions, rec[WB::Gespielt] + 1, half, lists.Spielplan, 0);
            for (int i = 0; i < 2 * n; ++i) own[i] = positions[i] < entrants ? lists.Teilnehmer[positions[i]] : Kein_Spieler;
            pairs = nullptr;
        }
        // A single remaining cup match is the final and is played on neutral ground, without home
        // advantage.
        if (art == POKAL && n == 1) {
            flags &= uint8_t(~HEIMRECHT);
            Neutraler_Ort = 1;
        }
        if (n <= 0) continue;
        // The kind is raised by one because 0 stands for a league match.
        const int32_t s = new_state(uint8_t(art + 1), flags, n);
        if (s < 0) return;
        if (art == LIGAPOKAL) Neutraler_Ort = 1;
        if (art == HALLENTURNIER && Manager_Verein(0) != Kein_Verein) Hallenturnier_Aktiv = 1;
        Spiel_Status[s][SS::Wettbewerb] = uint8_t(Spiel_Status_Record_Basis + r);
        Spiel_Status_Bezug& ref = Spiel_Status_Bezuege[s];
        if (pairs) {
            ref.Paarungen = const_cast<uint16_t*>(pairs);
        } else {
            // The local array ends with this pass, so its pairs are copied into the reference
            // entry and also into the state's own bytes.
            std::memcpy(ref.Eigene, own, sizeof own);
            for (int i = 0; i < 6; ++i) Spiel_Status_U16_Setzen(s, SS::Eigene_Paarungen + 2 * i, own[i]);
            ref.Paarungen = ref.Eigene;
        }
        if (lists.Ergebnisse) ref.Ergebnisse[0] = lists.Ergebnisse + f / 2;
        if ((flags & HIN_UND_RUECK) && lists.Rueckspiele) ref.Ergebnisse[1] = lists.Rueckspiele + f / 2;
        Trace_Printf("A:%d Sp:%d %d", int(art), int(rec[WB::Gespielt]), int(n));
        Manager_Spiele_Binden(s, codes, opponents);
        ++Spiel_Status_Anzahl;
    }
}

// Looks for each manager's club among the pairings and records state, side and opponent. If a club
// appears in several states, the one bound last wins.
void Manager_Spiele_Binden(int32_t state, uint8_t* codes, int16_t* opponents) {
    const Spiel_Status_Bezug& ref = Spiel_Status_Bezuege[state];
    if (!ref.Paarungen) return;
    const int32_t n = Spiel_Status[state][SS::Anzahl];
    const int32_t league = Spiel_Status_Liga(state);
    const int32_t record = Spiel_Status_Record(state);
    for (int32_t i = 0; i < 2 * n; ++i)
        for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
            if (Manager_Verein(m) != ref.Paarungen[i]) continue;
            const int side = i % 2;
            Manager_Auswaerts[m] = uint8_t(side);
            // The partner is the other half of the pair: entry 4 gives 5, entry 5 gives 4.
            if (opponents) opponents[m] = int16_t(ref.Paarungen[i + 1 - 2 * side]);
            Manager_Spielstatus[m] = int8_t(state);
            if (league >= 0) {
                if (codes) codes[m] = kLiga_Code[league];
                if (opponents && ref.Liga_Ergebnisse && ref.Liga_Ergebnisse[i / 2] != 0xCC) opponents[m] = -1;
            } else if (codes) {
                codes[m] = uint8_t(Wettbewerb_Art_Von(record) + 5);
            }
        }
}

// Reads or writes the score of match p. League results have no room for a decision, so theirs is
// passed back unchanged; cup results return the stored one. With add set, the goals given are
// added to the score.
int32_t Spiel_Ergebnis(int32_t state, int32_t write, int32_t p, int32_t* home, int32_t* away, int32_t add,
                       int32_t decision, int32_t leg) {
    if (state < 0 || state >= Spiel_Status_Max || p < 0 || p >= Spiel_Status[state][SS::Anzahl]) return decision;
    const Spiel_Status_Bezug& ref = Spiel_Status_Bezuege[state];
    int32_t h = home ? *home : 0, a = away ? *away : 0;
    if (ref.Liga_Ergebnisse) {
        // Home goals sit in the high four bits and away goals in the low four, so 0x31 is 3:1.
        uint8_t& b = ref.Liga_Ergebnisse[p];
        const int32_t old_h = b >> 4, old_a = b & 15;
        if (!write) {
            if (home) *home = old_h;
            if (away) *away = old_a;
            return decision;
        }
        // If both halves are 12 or more, the byte is treated as a marker and not overwritten.
        if ((b & 0xCC) == 0xCC) return decision;
        if (add) {
            h += old_h;
            a += old_a;
        }
        b = uint8_t(std::clamp(h, 0, 15) << 4 | std::clamp(a, 0, 15));
        return decision;
    }
    uint16_t* words = ref.Ergebnisse[leg ? 1 : 0];
    if (!words) return decision;
    uint16_t& w = words[p];
    // Six bits of decision, five of home goals, five of away goals: 2:1 with decision 1 is 1024 +
    // 64 + 1 = 1089.
    const int32_t old_h = (w >> 5) & 31, old_a = w & 31, old_d = w >> 10;
    if (!write) {
        if (home) *home = old_h;
        if (away) *away = old_a;
        return old_d;
    }
    if (w == NICHT_GESPIELT) return old_d;
    if (add) {
        h += old_h;
        a += old_a;
    }
    // A decision of 255 keeps the stored one, so goals can be added without disturbing it.
    const int32_t d = decision == 255 ? old_d : decision & 63;
    w = uint16_t(d << 10 | std::clamp(h, 0, 31) << 5 | std::clamp(a, 0, 31));
    return d;
}

void Spielereignis_Anhaengen(int32_t state, int32_t team, int32_t kind, int32_t player, int32_t minute) {
    if (state < 0 || state >= Spiel_Status_Max) return;
    uint16_t* list = Spiel_Status_Bezuege[state].Ereignisse;
    if (!list) return;
    const int32_t used = Spiel_Status_U16(state, SS::Ereignisse_Belegt);
    // The fill level counts words, two per event. Two matches allow 2 * 160 + 100 = 420 words, or
    // 210 events; beyond that the event is dropped with an error.
    if (used + 2 > Spiel_Status[state][SS::Anzahl] * 160 + 100) {
        Program_Error(102);
        return;
    }
    if (kind == 7 || kind == 8) player = Kein_Spieler;
    list[used] = uint16_t((kind & 15) << 12 | (player & 0x0FFF));
    // The minute takes the low seven bits and the team the rest: team 5 in minute 90 gives 640 +
    // 90 = 730.
    list[used + 1] = uint16_t(team << 7 | (minute & 127));
    Spiel_Status_U16_Setzen(state, SS::Ereignisse_Belegt, uint16_t(used + 2));
}

// Sets pointers only and copies no data. It has to run before Spiele_Anlegen, which gives up on a
// record without an entrant list. Several records share storage: 1, 10, 13 and 14 all begin at the
// start of Turnier_Teilnehmer, so writing through one changes the others.
void Wettbewerb_Listen_Binden() {
    for (auto& l : Wettbewerb_Liste) l = Wettbewerb_Listen{};
    auto bind = [](int r, uint16_t* teilnehmer, const char* const* plan, uint16_t* ergebnisse, uint16_t* rueck) {
        Wettbewerb_Liste[r] = {teilnehmer, plan, ergebnisse, rueck};
    };
    bind(0, Pokal_Teilnehmer, nullptr, Pokal_Ergebnisse, nullptr);
    // Six groups of four entrants and six results use 24 and 36 places, exactly where record 7
    // begins.
    for (int g = 0; g < 6; ++g) bind(1 + g, Turnier_Teilnehmer + 4 * g, Pairing_Tabelle_4, Turnier_Ergebnisse + 6 * g, nullptr);
    bind(7, Turnier_Teilnehmer + 24, nullptr, Turnier_Ergebnisse + 36, nullptr);
    bind(8, Turnier_Teilnehmer + 52, Pairing_Tabelle_4, Turnier_Ergebnisse + 50, nullptr);
    bind(9, Turnier_Teilnehmer + 54, Pairing_Tabelle_4, Turnier_Ergebnisse + 51, nullptr);
    bind(10, Turnier_Teilnehmer, Pairing_Tabelle_4, Turnier_Ergebnisse, nullptr);
    bind(11, Turnier_Teilnehmer + 4, Pairing_Tabelle_4, Turnier_Ergebnisse + 6, nullptr);
    bind(12, Turnier_Teilnehmer + 8, Pairing_Tabelle_4, Turnier_Ergebnisse + 12, nullptr);
    bind(13, Turnier_Teilnehmer, Pairing_Tabelle_6, Turnier_Ergebnisse, nullptr);
    bind(14, Turnier_Teilnehmer, Pairing_Tabelle_4, Turnier_Ergebnisse, nullptr);
    bind(15, UEFA_Teilnehmer, nullptr, UEFA_Ergebnisse, UEFA_Rueckspiele);
    bind(16, Landesmeister_Teilnehmer + 8, nullptr, Landesmeister_Ergebnisse, Landesmeister_Ergebnisse + 8);
    // Twelve results per group from 16 on end before 64, where record 18 starts.
    for (int g = 0; g < 4; ++g)
        bind(31 + g, Landesmeister_Teilnehmer + 24 + 4 * g, Pairing_Tabelle_4, Landesmeister_Ergebnisse + 16 + 12 * g,
             nullptr);
    bind(18, Landesmeister_Teilnehmer + 40, nullptr, Landesmeister_Ergebnisse + 64, Landesmeister_Ergebnisse + 70);
    bind(19, Landesmeister_Teilnehmer + 52, nullptr, Landesmeister_Ergebnisse + 76, nullptr);
    bind(20, Pokalsieger_Teilnehmer, nullptr, Pokalsieger_Ergebnisse, Pokalsieger_Rueckspiele);
    bind(21, Pokalsieger_Teilnehmer + 60, nullptr, Pokalsieger_Ergebnisse + 30, nullptr);
    bind(22, Verlegt_Teilnehmer, nullptr, Verlegt_Ergebnisse, nullptr);
    bind(23, Ligapokal_Teilnehmer + 2, nullptr, Ligapokal_Ergebnisse, nullptr);
    bind(38, Ligapokal_Teilnehmer + 6, nullptr, Ligapokal_Ergebnisse + 2, nullptr);
    bind(24, Freundschaft_Heute_Teilnehmer, nullptr, Freundschaft_Heute_Ergebnisse, nullptr);
    bind(25, Hallen_Teilnehmer, Pairing_Tabelle_4, Hallen_Ergebnisse, nullptr);
    bind(26, Hallen_Teilnehmer + 4, Pairing_Tabelle_4, Hallen_Ergebnisse + 6, nullptr);
    bind(27, Hallen_Teilnehmer + 8, Pairing_Tabelle_4, Hallen_Ergebnisse + 12, nullptr);
    bind(28, Hallen_Teilnehmer + 12, Pairing_Tabelle_4, Hallen_Ergebnisse + 14, nullptr);
    bind(29, Hallen_Teilnehmer + 14, Pairing_Tabelle_4, Hallen_Ergebnisse + 15, nullptr);
    bind(30, Freundschaft_Paare, nullptr, Freundschaft_Termine, nullptr);
    bind(35, Hallen_Teilnehmer, Pairing_Tabelle_4, Hallen_Ergebnisse, nullptr);
    bind(36, UI_Teilnehmer, nullptr, UI_Ergebnisse, UI_Rueckspiele);
    bind(37, UI_Teilnehmer + 56, Pairing_Tabelle_4, UI_Ergebnisse + 28, nullptr);
}

void Liste_Mischen(int32_t n, uint16_t* list) {
    // Each place is swapped with a random one from the whole list, possibly itself.
    for (int32_t i = 0; i < n; ++i) std::swap(list[i], list[Random_Lcg(0, n - 1)]);
}

void Ligen_Mischen() {
    for (int league = 0; league < Anzahl_Ligen; ++league) {
        const int32_t first = Liga_Erster_Verein[league], last = first + Liga_Groesse[league] - 1;
        for (int32_t j = first; j <= last; ++j) {
            int32_t r;
            // Drawing within the league keeps clubs in their division. The draw repeats until it
            // hits another club, so a league needs at least two.
            do r = Random_Range(first, last);
            while (r == j);
            Vereine_Tauschen(uint16_t(j), uint16_t(r));
        }
    }
}

void Manager_Historie_Setzen(int32_t manager, int32_t b, int32_t v) {
    if (manager < 0 || manager > 4 || b < 0 || b > 2) return;
    // Three bytes per season: season 2 with b = 1 is offset 7. Seasons after 47 share the last
    // entry.
    uint8_t& entry = Manager_Daten[manager][MD::Historie + 3 * std::min<int32_t>(Saison_Nummer, 47) + b];
    // A value of 255 means "add one" and so cannot be stored directly.
    entry = v == 255 ? uint8_t(entry + 1) : uint8_t(v);
}
