// The evaluation of a played match, the eleven of the day and the TV report.
#include "match/auswertung.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "match/hooks.h"
#include "match/live.h"
#include "match/mannschaftswerte.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/system/common.h"

// Turns a match's event list into a running score, television scenes and a grade for each player.
// Spiel_Auswerten first reads the events into one tally per side, then rates the squads from these
// tallies, so the two passes cannot change places. While rating it keeps the best performers of
// all matches of the same status entry, and Elf_Des_Tages presents them once every place is
// filled. TV_Szenen holds the scenes of the match evaluated last, as each evaluation starts the
// list again.
const uint8_t Note_Grenzen[5] = {4, 10, 14, 18, 26};
TV_Szene TV_Szenen[50];
int32_t TV_Szenen_Anzahl = 0;
uint8_t Auswertung_Fertig = 0;

namespace {

// Keeper, defence, midfield, attack.
constexpr int32_t kKlasse_Grenze[4] = {1, 7, 12, 22};
// Weights by class, keeper to attack: kC1 is for the opponents' misses less their goals, which
// counts most for the keeper.
constexpr int32_t kC1[4] = {3, 1, 1, 0};
// For the player's own goals and assists, and against him for his misses.
constexpr int32_t kC2[4] = {1, 2, 1, 1};
// For all shots of his team, which only midfield is credited with.
constexpr int32_t kC3[4] = {0, 0, 1, 0};
// An extra for each goal scored, largest for attackers.
constexpr int32_t kC4[4] = {0, 1, 1, 4};
// First and last place of each class in the eleven: one keeper, three defenders, four midfielders,
// three attackers.
constexpr int32_t kElf_Von[4] = {0, 1, 4, 8};
constexpr int32_t kElf_Bis[4] = {0, 3, 7, 10};

struct Seite {
    int32_t tore = 0, fehlschuesse = 0;
    std::vector<uint16_t> schuetzen, vorlagen, fehler;
};

void note(std::vector<uint16_t>& list, uint16_t player) {
    // Names beyond twelve are dropped, while the side's goal and miss counters keep counting.
    if (list.size() < 12) list.push_back(player);
}

int32_t times_in(const std::vector<uint16_t>& list, uint16_t player) {
    return int32_t(std::count(list.begin(), list.end(), player));
}

// Eleven 16-bit squad slot numbers, one for each rating at SS::Elf_Noten.
uint16_t slot_ref(int32_t s, int32_t i) { return Spiel_Status_U16(s, 252 + 2 * i); }

// Low byte first, written singly so that the target needs no alignment.
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

}  // namespace

// Each limit exceeded improves the grade by one: 12 points pass 4 and 10 and give 4, 27 points
// give 1, and 4 points or fewer give 6.
int32_t Note_Von_Punkten(int32_t points) {
    int32_t exceeded = 0;
    for (uint8_t limit : Note_Grenzen) exceeded += points > limit;
    return 6 - exceeded;
}

int32_t Gleich_Wert(int32_t a, int32_t) { return a; }

// With base 5, a competition of kind 3 gives 8, league 4 stays 4, league 6 becomes 18 and league 9
// is held at 19.
int32_t Spiel_Art_Index(int32_t s, int32_t base) {
    const int32_t r = Spiel_Status_Record(s);
    if (r >= 0) return base + Wettbewerb_Art_Von(r);
    const int32_t league = Spiel_Status[s][SS::Wettbewerb];
    return league < base ? league : std::min(league + 12, 19);
}

const char* Spiel_Art_Name(int32_t s, char* text) {
    const int32_t i = Spiel_Art_Index(s, 9);
    // Indices below the base of 9 are leagues, the rest are competition texts from 579 on.
    if (i < 9) std::snprintf(text, 64, "%s", Liga_Name[i] ? Liga_Name[i] : "");
    else std::snprintf(text, 64, "%s", Text(579 + (i - 9)));
    return text;
}

void TV_Szene_Merken(int32_t minute, int32_t side, int32_t goal, int32_t booked, int32_t sent_off, int32_t code,
                     int32_t detail, uint32_t player1, uint32_t player2) {
    // Once 49 scenes are kept each further one takes the 50th place.
    const int32_t i = std::min(TV_Szenen_Anzahl, 49);
    TV_Szenen[i] = TV_Szene{uint8_t(minute), uint8_t(side), uint8_t(goal), uint8_t(booked), uint8_t(sent_off),
                            uint8_t(code), uint8_t(detail), player1, player2};
    TV_Szenen_Anzahl = std::min(TV_Szenen_Anzahl + 1, 50);
}

void Spiel_Auswerten(int32_t s, int32_t p) {
    uint16_t teams[2];
    if (!Paarung_Von(s, p, &teams[0], &teams[1])) return;
    const int32_t row = Spiel_Art_Index(s, 5);
    // Settings are kept in rows of nine bytes per kind of match; a nonzero byte 3 in the row, or
    // byte 51, turns the scenes and the report line off.
    const bool report = !(Einstellungen[9 * row + 3]) && !Einstellungen[51];
    TV_Szenen_Anzahl = 0;
    Auswertung_Fertig = 0;
    Seite side[2];
    const std::vector<uint16_t>& list = Spiel_Arbeit[s].Ereignisse;
    // The stored length is limited to what the list really holds.
    const int32_t used = std::min<int32_t>(Spiel_Status_U16(s, SS::Ereignisse_Belegt), int32_t(list.size()));
    bool first = true;
    int32_t goals[2] = {0, 0};
    // An event is two words: kind in the top four bits and player below, then team above seven
    // bits of minute. 0x30A5 is kind 3 of player 165, and 0x0622 is team 12 in minute 34.
    for (int32_t i = 0; i + 1 < used; i += 2) {
        const int32_t kind = list[i] >> 12;
        const uint16_t player = list[i] & 0x0FFF;
        const uint16_t team = list[i + 1] >> 7;
        const int32_t minute = list[i + 1] & 127;
        const bool shot_kind = kind == 0 || kind == 1;
        const bool ours = team == teams[0] || team == teams[1];
        if (!ours) {
            // A shot is followed by a second pair of words that belongs to it, so both are skipped
            // for a match of other teams.
            if (shot_kind) i += 2;
            continue;
        }
        const int32_t k = team == teams[0] ? 0 : 1;
        // The first event of this match sets the result to 0:0, and each goal then enters the new
        // score. Without events the result stays as it was.
        if (first) {
            first = false;
            int32_t zero_h = 0, zero_a = 0;
            Spiel_Ergebnis(s, 1, p, &zero_h, &zero_a, 0, 255, 0);
        }
        const bool has_next = i + 3 < used;
        const int32_t next_kind = has_next ? list[i + 2] >> 12 : -1;
        const uint16_t next_player = has_next ? list[i + 2] & 0x0FFF : Kein_Spieler;
        // Follow-up kinds from 7 on describe the shot, kind 7 being detail 1; lower ones leave the
        // detail at 0.
        const int32_t detail = has_next && next_kind >= 7 ? next_kind - 6 : 0;
        uint32_t second = Kein_Spieler;
        if (kind == 0) {
            ++side[k].tore;
            note(side[k].schuetzen, player);
        } else if (kind == 1) {
            ++side[k].fehlschuesse;
            note(side[k].fehler, player);
        }
        if (shot_kind && has_next) {
            if (next_kind < 3 || next_kind > 6) {
                if (next_player != Kein_Spieler || (detail && detail != 3)) second = next_player;
                // Only a shot with detail 0 or 3 credits the other player with an assist.
                if ((detail == 0 || detail == 3) && next_player != Kein_Spieler) note(side[k].vorlagen, next_player);
            }
            i += 2;
        }
        if (report && (shot_kind || kind == 3 || kind == 4 || kind == 5)) {
            // 0 is no shot, 1 a plain shot, and a detail is moved up by two, so detail 1 becomes
            // 3.
            const int32_t code = shot_kind ? (detail ? detail + 2 : 1) : 0;
            TV_Szene_Merken(minute, k, kind == 0, kind == 3 || kind == 4, kind == 4 || kind == 5, code,
                            detail && !Einstellungen[42], player, second);
        }
        if (kind == 0) {
            goals[k] = side[k].tore;
            int32_t h = side[0].tore, a = side[1].tore;
            Spiel_Ergebnis(s, 1, p, &h, &a, 0, 255, 0);
        }
    }
    if (report) {
        char venue[100];
        Spielort_Text(s, teams[0], venue);
        TV_Zeile_Anzeigen(venue, int32_t(Spiel_Arbeit[s].Zuschauer[p]), teams[0], teams[1], Spiel_Arbeit[s].Minute[p]);
    }
    uint8_t* record = Spiel_Arbeit[s].Bericht[p];
    for (int k = 0; k < 2; ++k) {
        const uint16_t club = teams[k];
        if (club >= Anzahl_Ligavereine) continue;
        const Seite& own = side[k];
        const Seite& other = side[1 - k];
        uint8_t manager = Kein_Manager;
        Ist_Manager_Verein(club, &manager);
        uint16_t best_player = Kein_Spieler, weak_player = Kein_Spieler;
        // These starting values are thresholds: only a player above 24 can be the best and only
        // one below 4 the weakest. Otherwise Kein_Spieler is recorded.
        int32_t best = 24, weakest = 4;
        uint16_t first_slot;
        uint8_t count;
        Get_Kader_Bereich(club, &first_slot, &count);
        for (int32_t q = 0; q < count; ++q) {
            const uint16_t pl = Kader_Slots[first_slot + q] & 0x0FFF;
            if (pl >= Anzahl_Spieler) continue;
            // Only players with status bit 12 set and bits 16 to 20 clear are rated.
            if (!(Spieler_Status[pl] >> 12 & 1) || (Spieler_Status[pl] >> 16 & 31)) continue;
            int32_t points = Random_Range(0, 7) + 5;
            int32_t x, y;
            Spieler_Position(manager, club, q, &x, &y);
            // Scales the depth to 0..19 for the class limits: 120 gives 6, defence, and 130 gives
            // 7, midfield.
            const int32_t sx = x * 19 / 350;
            int32_t c = 0;
            while (c < 3 && sx >= kKlasse_Grenze[c]) ++c;
            points += kC1[c] * (other.fehlschuesse - other.tore);
            if (c == 1) points += Random_Range(0, 4);
            int32_t scored = 0;
            if (kC2[c]) {
                scored = times_in(own.schuetzen, pl);
                points += kC2[c] * scored;
                points += kC2[c] * times_in(own.vorlagen, pl);
                points -= kC2[c] * times_in(own.fehler, pl);
            }
            points += kC3[c] * (own.tore + own.fehlschuesse);
            // An attacker starting at 8 with two goals and one miss gets 2 - 1 from kC2 and 8
            // here, 17 in all, which is grade 3.
            points += kC4[c] * scored;
            if (points > best) best = points, best_player = pl;
            if (points < weakest) weakest = points, weak_player = pl;
            int32_t target = -1;
            // Picks the lowest-rated place of the player's class; on a tie the first one is kept.
            for (int32_t e = kElf_Von[c]; e <= kElf_Bis[c]; ++e)
                if (target < 0 || Spiel_Status[s][SS::Elf_Noten + e] < Spiel_Status[s][SS::Elf_Noten + target]) target = e;
            // An equal rating replaces the earlier holder. The stored value is at least 1, because
            // 0 marks an unfilled place.
            if (points >= Spiel_Status[s][SS::Elf_Noten + target]) {
                Spiel_Status[s][SS::Elf_Noten + target] = uint8_t(std::clamp(points, 1, 255));
                // The squad slot is stored, not the player, so the slots must stay as they are
                // until Elf_Des_Tages looks them up.
                Spiel_Status_U16_Setzen(s, 252 + 2 * target, uint16_t(first_slot + q));
            }
            const uint32_t grade = uint32_t(Note_Von_Punkten(points));
            // The grade, 1 to 6, fits the three bits from bit 6; the other contract bits are kept.
            Spieler_Vertrag[pl] = (Spieler_Vertrag[pl] & ~(7u << 6)) | grade << 6;
        }
        put16(record + SB::Beste + 2 * k, best_player);
        put16(record + SB::Schwaechste + 2 * k, weak_player);
    }
    (void)goals;
    Auswertung_Fertig = 1;
}

void Elf_Des_Tages(int32_t s) {
    // A single unfilled place means there is no eleven yet, and nothing is counted or shown.
    for (int i = 0; i < 11; ++i)
        if (!Spiel_Status[s][SS::Elf_Noten + i]) return;
    uint16_t eleven[22];
    for (int i = 0; i < 11; ++i) {
        const uint16_t slot = slot_ref(s, i);
        const int16_t club = Get_Verein_Von_Slot(int16_t(slot));
        // Nominations are counted before the display settings are tested, so they count even when
        // the screen is turned off.
        for (int m = 0; m < Anzahl_Manager && m < 4; ++m)
            if (club >= 0 && Manager_Verein(m) == uint16_t(club)) ++Manager_Daten[m][MR::Elf_Nominierungen];
        // Attack first, keeper last.
        eleven[2 * (10 - i)] = slot < Slot_Tabelle_Groesse ? Kader_Slots[slot] & 0x0FFF : Kein_Spieler;
        // Player and club alternate, and the order is reversed: place 10 comes first, the keeper
        // fills the last pair.
        eleven[2 * (10 - i) + 1] = uint16_t(club);
    }
    if (Einstellungen[60] || Einstellungen[9 * Spiel_Art_Index(s, 5) + 3]) return;
    Elf_Anzeigen(eleven);
}

void TV_Bericht_Zeigen(int32_t s) {
    // The settings row uses base 5, whereas the name below is looked up with base 9, so the two
    // indices are not interchangeable.
    if (Einstellungen[69] || Einstellungen[9 * Spiel_Art_Index(s, 5) + 3]) return;
    char name[64];
    Spiel_Art_Name(s, name);
    TV_Bericht_Anzeigen(name, int32_t(Spiel_Status_U32(s, SZ::Verwarnungen)), int32_t(Spiel_Status_U32(s, SZ::Platzverweise)),
                        int32_t(Spiel_Status_U32(s, SZ::Zuschauer)), int32_t(Spiel_Status_U32(s, SZ::Tore)));
}
