// The competition records as shipped, their chains and ties, and the round-robin schedules.
#include "league/wettbewerb.h"

#include <cstring>

#include "league/basisdaten.h"
#include "league/spieldaten.h"

// Rebuilds the live competition records from a fixed table, follows their links from stage to
// stage, and turns result words and schedules into winners, names and pairings. A competition is a
// chain: a record names the next group of its own stage and the stage that follows, with 0 as the
// end. The records must be filled, as by Wettbewerbe_Zuruecksetzen, before Get_Wettbewerb or
// Aktive_Stufe can find a kind. Progress is read from the Gespielt byte, which
// Get_Wettbewerb_Zaehler turns into finished rounds. Result words pack home goals in bits 5-9,
// away goals in bits 0-4 and the decision in bits 10-11.
Wettbewerb_Listen Wettbewerb_Liste[Anzahl_Wettbewerbe];
uint16_t Verlegt_Teilnehmer[80];
uint16_t Verlegt_Ergebnisse[40];
uint16_t Freundschaft_Heute_Teilnehmer[60];
uint16_t Freundschaft_Heute_Ergebnisse[30];

namespace {

constexpr uint8_t kEuropa = HIN_UND_RUECK | HEIMRECHT | KO | ENTSCHEIDUNG | AUSWAERTSTORE | AUSLOSUNG | DREI_PUNKTE;
constexpr uint8_t kEuropaGruppe = HIN_UND_RUECK | HEIMRECHT | AUSLOSUNG | DREI_PUNKTE;
constexpr uint8_t kQuali = HIN_UND_RUECK | HEIMRECHT | DREI_PUNKTE;
constexpr uint8_t kFinale = KO | ENTSCHEIDUNG | DREI_PUNKTE;
constexpr uint8_t kTag = HEIMRECHT | KO;
constexpr uint8_t N = 255;  // no previous stage

struct Vorlage {
    int16_t art;
    // The end marks differ: vorstufe uses N for none, while folgestufe and parallel use 0, which
    // works because record 0 is neither a follower nor a later group.
    uint8_t flags, vorstufe, folgestufe, parallel, anzahl, runden, name, gruppen, weiter, gesetzt;
};

// The groups byte: this record's group index in the high nibble, the stage's groups in the low.
constexpr uint8_t G(int index, int count) { return uint8_t(index << 4 | count); }

// A row's position is its record number and the link columns hold such numbers, so inserting a row
// in the middle would break the links. WM rows 1 to 6 chain through parallel and all lead to 7,
// whose vorstufe names only the first group, 1.
constexpr Vorlage kVorlage[Anzahl_Wettbewerbe] = {
    {POKAL, HEIMRECHT | KO | ENTSCHEIDUNG | AUSLOSUNG, N, 0, 0, 64, 6, 0, G(0, 1), 1, 0},
    {WM, DREI_PUNKTE, N, 7, 2, 4, 3, 6, G(0, 6), 16, 0},
    {WM, DREI_PUNKTE, N, 7, 3, 4, 3, 6, G(1, 6), 16, 0},
    {WM, DREI_PUNKTE, N, 7, 4, 4, 3, 6, G(2, 6), 16, 0},
    {WM, DREI_PUNKTE, N, 7, 5, 4, 3, 6, G(3, 6), 16, 0},
    {WM, DREI_PUNKTE, N, 7, 6, 4, 3, 6, G(4, 6), 16, 0},
    {WM, DREI_PUNKTE, N, 7, 0, 4, 3, 6, G(5, 6), 16, 0},
    {WM, kFinale, 1, 8, 0, 16, 3, 2, G(0, 1), 4, 0},
    {WM, ENTSCHEIDUNG | DREI_PUNKTE, 7, 0, 9, 2, 1, 5, G(0, 2), 4, 0},
    {WM, ENTSCHEIDUNG | DREI_PUNKTE, 7, 0, 0, 2, 1, 7, G(1, 2), 4, 0},
    {EM, DREI_PUNKTE, N, 12, 11, 4, 3, 6, G(0, 2), 4, 0},
    {EM, DREI_PUNKTE, N, 12, 0, 4, 3, 6, G(1, 2), 4, 0},
    {EM, kFinale, 10, 0, 0, 4, 2, 4, G(0, 1), 3, 0},
    {WM_QUALI, kQuali, N, 0, 0, 6, 10, 8, G(0, 1), 2, 0},
    {EM_QUALI, kQuali, N, 0, 0, 4, 6, 8, G(0, 1), 1, 0},
    {UEFA_POKAL, kEuropa, N, 0, 0, 64, 6, 0, G(0, 1), 1, 0},
    {LANDESMEISTER, kEuropa, N, 31, 0, 16, 1, 10, G(0, 1), 8, 8},
    {LANDESMEISTER, kEuropaGruppe, N, 0, 0, 4, 6, 9, G(0, 4), 8, 0},
    {LANDESMEISTER, kEuropa, 31, 19, 0, 8, 2, 3, G(0, 1), 2, 0},
    {LANDESMEISTER, kFinale, 18, 0, 0, 2, 1, 5, G(0, 1), 1, 0},
    {POKALSIEGER, kEuropa, N, 21, 0, 32, 4, 1, G(0, 1), 2, 0},
    {POKALSIEGER, kFinale, 20, 0, 0, 2, 1, 5, G(0, 1), 1, 0},
    {VERLEGTE_SPIELE, kTag, N, 0, 0, 0, 1, 8, G(0, 1), 0, 0},
    {LIGAPOKAL, HEIMRECHT | KO | ENTSCHEIDUNG, N, 38, 0, 4, 1, 10, G(0, 1), 2, 2},
    {FREUNDSCHAFT_TAG, kTag, N, 0, 0, 0, 1, 8, G(0, 1), 0, 0},
    {HALLENTURNIER, 0, N, 27, 26, 4, 3, 6, G(0, 2), 4, 0},
    {HALLENTURNIER, 0, N, 27, 0, 4, 3, 6, G(1, 2), 4, 0},
    {HALLENTURNIER, KO | ENTSCHEIDUNG, 25, 28, 0, 4, 1, 4, G(0, 1), 4, 0},
    {HALLENTURNIER, ENTSCHEIDUNG, 27, 0, 29, 2, 1, 5, G(0, 2), 4, 0},
    {HALLENTURNIER, ENTSCHEIDUNG, 27, 0, 0, 2, 1, 7, G(1, 2), 4, 0},
    {FREUNDSCHAFT_LISTE, kTag, N, 0, 0, 0, 1, 8, G(0, 1), 0, 0},
    {LANDESMEISTER, kEuropaGruppe, 16, 18, 32, 4, 6, 9, G(0, 4), 8, 0},
    {LANDESMEISTER, kEuropaGruppe, 16, 18, 33, 4, 6, 9, G(1, 4), 8, 0},
    {LANDESMEISTER, kEuropaGruppe, 16, 18, 34, 4, 6, 9, G(2, 4), 8, 0},
    {LANDESMEISTER, kEuropaGruppe, 16, 18, 0, 4, 6, 9, G(3, 4), 8, 0},
    {AUFSTIEGSRUNDE, kQuali, N, 0, 0, 4, 6, 8, G(0, 1), 2, 0},
    {UI_CUP, kEuropa, N, 37, 0, 32, 3, 1, G(0, 1), 4, 0},
    {UI_CUP, kQuali, 36, 0, 0, 4, 6, 8, G(0, 1), 2, 0},
    {LIGAPOKAL, HEIMRECHT | KO | ENTSCHEIDUNG, 23, 0, 0, 4, 2, 4, G(0, 1), 1, 0},
};

constexpr uint8_t kAktive_Vorlage[11] = {14, 0, 1, 2, 3, 4, 8, 20, 0, 0, 0};

// A missing list reads as 0, so a tie without results evaluates as 0:0.
uint16_t word(const uint16_t* list, int32_t i) { return list ? list[i] : 0; }

}  // namespace

void Wettbewerbe_Zuruecksetzen() {
    // Clearing first also puts Gespielt, Sieger, Zweiter and the reference bytes at 0; the table
    // has no columns for them.
    std::memset(Wettbewerbe, 0, sizeof Wettbewerbe);
    for (int r = 0; r < Anzahl_Wettbewerbe; ++r) {
        const Vorlage& v = kVorlage[r];
        uint8_t* w = Wettbewerbe[r];
        w[WB::Flags] = v.flags;
        w[WB::Vorstufe] = v.vorstufe;
        w[WB::Folgestufe] = v.folgestufe;
        w[WB::Parallelgruppe] = v.parallel;
        Wettbewerb_U16_Setzen(r, WB::Art, uint16_t(v.art));
        w[WB::Anzahl] = v.anzahl;
        w[WB::Runden] = v.runden;
        w[WB::Rundenname] = v.name;
        w[WB::Gruppen] = v.gruppen;
        w[WB::Weiter] = v.weiter;
        w[WB::Gesetzt] = v.gesetzt;
    }
    // The length comes from the destination, so kAktive_Vorlage must not be shorter than
    // Aktive_Wettbewerbe.
    std::memcpy(Aktive_Wettbewerbe, kAktive_Vorlage, sizeof Aktive_Wettbewerbe);
}

int16_t Wettbewerb_Art_Von(int record) {
    if (record < 0 || record >= Anzahl_Wettbewerbe) return -1;
    return int16_t(Wettbewerb_U16(record, WB::Art));
}

// Position n counts along the chain, groups before the next stage: for WM, 0 to 5 are the groups
// in records 1 to 6, 6 is record 7 and 8 is record 9. An unknown kind or a position past the end
// gives 0, which is also POKAL's record.
int32_t Get_Wettbewerb(int32_t kind, int32_t n) {
    int32_t r = 0;
    while (r < Anzahl_Wettbewerbe && Wettbewerb_Art_Von(r) != kind) ++r;
    if (r == Anzahl_Wettbewerbe) return 0;
    for (; n > 0; --n) {
        const uint8_t* w = Wettbewerbe[r];
        // Record 0 has neither link, so once the walk falls off the chain it stays at 0 for the
        // remaining steps.
        r = w[WB::Parallelgruppe] ? w[WB::Parallelgruppe] : w[WB::Folgestufe];
        if (r >= Anzahl_Wettbewerbe) r = 0;
    }
    return r;
}

int32_t Get_Wettbewerb_Zaehler(int32_t record) {
    const uint8_t* w = Wettbewerbe[record];
    // With two legs Gespielt counts legs, so 3 played means 1 finished round. Groups count
    // matchdays singly even when HIN_UND_RUECK is set.
    if (w[WB::Flags] & KO) return w[WB::Gespielt] / ((w[WB::Flags] & HIN_UND_RUECK) ? 2 : 1);
    return w[WB::Gespielt];
}

int32_t Aktive_Stufe(int32_t kind) {
    int32_t r = Get_Wettbewerb(kind, 0);
    // A chain never loops back (record 0 is nobody's follower), but a damaged save might.
    for (int guard = 0; guard < Anzahl_Wettbewerbe; ++guard) {
        const uint8_t next = Wettbewerbe[r][WB::Folgestufe];
        // The last stage has no follower and is returned even when finished. Only the record
        // reached is tested, not its parallel groups.
        if (Get_Wettbewerb_Zaehler(r) < Wettbewerbe[r][WB::Runden] || !next || next >= Anzahl_Wettbewerbe) break;
        r = next;
    }
    return r;
}

int32_t KO_Duell_Auswerten(const uint16_t* first, const uint16_t* second, int32_t tie, uint8_t flags) {
    const uint16_t a = word(first, tie);
    const uint16_t b = word(second, tie);
    // The second word is read with the sides exchanged: its away goals belong to the first-listed
    // team.
    const int32_t a_home = (a >> 5) & 31, a_away = a & 31;
    const int32_t b_home = second ? (b >> 5) & 31 : 0, b_away = second ? b & 31 : 0;
    int32_t x = a_home + b_away, y = a_away + b_home;
    // Away goals count only on a level total. 2:1 and 1:0 give 2 against 2, then 2 against 3, so
    // the result is 1. Decision 2 in the first word sets bit 11 (2048) and switches the rule off.
    if ((flags & AUSWAERTSTORE) && x == y && a < 2048) {
        x += b_away;
        y += a_away;
    }
    if (x == y) return 2;
    return x < y ? 1 : 0;
}

int32_t Runden_Name(int32_t record, int32_t round) {
    const uint8_t* w = Wettbewerbe[record];
    // Knock-out names advance with the round, group names stay fixed. With Rundenname 1, round 0
    // gives 568 and round 1 gives 570, skipping 569.
    int32_t f = 1 + w[WB::Rundenname];
    if (w[WB::Flags] & KO) {
        f += round;
        if (w[WB::Rundenname] == 1 && round == 0) --f;
    }
    return 567 + f;
}

const char* Ergebnis_Zusatz(uint16_t result) {
    static char note[16];
    const int decision = (result >> 10) & 3;
    // NICHT_GESPIELT carries 3 in these bits and so gets no note.
    if (decision != 1 && decision != 2) return "";
    std::strncpy(note, Text(160), sizeof note - 1);
    note[sizeof note - 1] = 0;
    // Decision 1 gives character 86, 'V', and 2 gives 69, 'E'. The buffer is static, so the next
    // decided result overwrites it.
    if (std::strlen(note) > 2) note[2] = char(103 - 17 * decision);
    return note;
}

const char* const Spielplan_18[18] = {
    "",
    "abcdefghijklmnopqr", "ronklijghefcdabqpm", "afchejglinkpmrbdqo", "rknglejchafbdqompi", "ajclengpirkodfbhqm",
    "rgnclajbhdfqmkoipe", "fhancpergoimdjblqk", "rcnbldjfhqkimgoepa", "arcoemgkhjfldnbpqi", "rbnflhjqigkemcoapd",
    "amckeijlhnfpdrboqg", "rfnjlqgeickambodph", "aicglnjphrfodmbkqe", "rjnqecgaibkdmfohpl", "aecqlrjohmfkdibgpn",
    "rncaebgdifkhmjolqp", "aqnolmjkhifgdebcpr",
};
const char* const Spielplan_12[12] = {
    "",
    "abcdefghijkl", "fadebclgjkhi", "adcfebgjilkh", "bgdifkhajcle", "alejchgfkdib", "dgfibkjalche",
    "fdbjhlgiakce", "lfjhdbiceakg", "fbjlhdkicage", "fjbhdlaiekcg", "hflbjdiekcga",
};
const char* const Pairing_Tabelle_4[4] = {"", "abcd", "cadb", "adbc"};
const char* const Pairing_Tabelle_6[6] = {"", "abcdef", "dafcbe", "afbdce", "eafdcb", "acbfde"};

const char* const* Liga_Plan(int league) {
    // The range test must come before the array access; an unknown league falls back to the
    // 18-club schedule.
    return league >= 0 && league < Anzahl_Ligen && Liga_Spielplan[league] == 12 ? Spielplan_12 : Spielplan_18;
}

namespace {

// The lines of a schedule, so that a matchday beyond them reads as an empty line.
int32_t plan_lines(const char* const* schedule) {
    if (schedule == Spielplan_18) return 18;
    if (schedule == Spielplan_12) return 12;
    if (schedule == Pairing_Tabelle_6) return 6;
    return 4;
}

}  // namespace

int32_t Paarungen_Holen(uint16_t* out, int32_t matchday, int32_t half, const char* const* schedule, int32_t base) {
    int32_t swapped = 0;
    // A half below 1 would keep the loop below from ending; out stays untouched here.
    if (half < 1 || !schedule) return 0;
    while (matchday > half) {
        matchday -= half;
        swapped ^= 1;
    }
    const char* line = matchday >= 0 && matchday < plan_lines(schedule) ? schedule[matchday] : "";
    const size_t letters = std::strlen(line);
    for (int32_t i = 0; i < (half + 1) / 2; ++i) {
        // Places beyond the line become letter 0, so both teams of such a match equal base.
        const bool there = size_t(2 * i + 1) < letters;
        const int32_t x = there ? line[2 * i] - 'a' : 0, y = there ? line[2 * i + 1] - 'a' : 0;
        out[2 * i] = uint16_t((swapped ? y : x) + base);
        out[2 * i + 1] = uint16_t((swapped ? x : y) + base);
    }
    return swapped;
}
