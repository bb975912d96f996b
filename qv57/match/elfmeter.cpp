// The penalty shoot-out, the taker of a set piece and a penalty's outcome.
#include "match/elfmeter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/hooks.h"
#include "match/live.h"
#include "match/mannschaftswerte.h"
#include "match/match_dienste.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

// Picks a set piece's taker by weighted chance, decides a penalty and runs the whole shoot-out.
// Ausfuehrenden_Waehlen leaves the taker's value in Schuetzen_Wert, and Elfmeter_Ausgang reads it
// from there, so the choice has to come before the outcome. The shoot-out keeps its own score and
// its own lists of used takers, and adds the kicks to the caller's goals only at the end.
uint16_t Schuetze = Kein_Spieler;
int32_t Schuetzen_Wert = 0;
uint8_t Elfmeter_Verfuegbar[11];

namespace {

constexpr int32_t kMasken[4] = {0x1297, 0x0127, 0x0080, 0x0802};
// Squad range of the last lookup, for calls with bit 7 set. Until a first lookup the count is 0
// and such a call finds nobody.
uint16_t last_first = 0;
uint8_t last_count = 0;

// The line-up place (0-10) of a player among the slots with bit 15, -1 when not there.
int32_t lineup_place(uint16_t team, uint16_t player) {
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(team, &first, &count);
    int32_t place = 0;
    for (int k = 0; k < count && place < 11; ++k) {
        const uint16_t word = Kader_Slots[first + k];
        if (!(word & 0x8000)) continue;
        if ((word & 0x0FFF) == player) return place;
        ++place;
    }
    return -1;
}

// Redraws until the taker is not in the used list. After 100 repeats the list is cleared and a new
// round of takers begins. A failed draw gives Kein_Spieler, which is accepted like a player, so a
// kick can go without a taker.
uint16_t draw_taker(uint16_t team, std::vector<uint16_t>& used) {
    for (int tries = 0;;) {
        const uint16_t t = Ausfuehrenden_Waehlen(team, 2, 4094);
        if (std::find(used.begin(), used.end(), t) == used.end()) return t;
        if (++tries < 100) continue;
        if (used.empty()) return Kein_Spieler;
        used.clear();
        tries = 0;
    }
}

}  // namespace

// Draws random line-up places up to 199 times and accepts a candidate with a chance that grows
// with his weight w, so better takers come up more often without being certain.
uint16_t Ausfuehrenden_Waehlen(uint16_t team, int32_t kind, uint16_t exclude) {
    Schuetze = Kein_Spieler;
    if (team >= Anzahl_Ligavereine && team != Kein_Verein) return Kein_Spieler;
    uint16_t first = last_first;
    uint8_t count = last_count;
    if (!(kind & 0x80)) {
        Get_Kader_Bereich(team, &first, &count);
        last_first = first;
        last_count = count;
    }
    if (!count) return Kein_Spieler;
    const int32_t k = kind & 3;
    uint8_t manager = Kein_Manager;
    Ist_Manager_Verein(team, &manager);
    for (int draw = 0; draw < 199; ++draw) {
        const int32_t l = Random_Range(0, 10);
        if (l >= count) continue;
        const uint16_t word = Kader_Slots[first + l];
        const uint16_t pl = word & 0x0FFF;
        if (!(word & 0x8000) || pl >= Anzahl_Spieler || pl == exclude) continue;
        int32_t x, y;
        Spieler_Position(manager, team, l, &x, &y);
        // Scales the position to a coarse grid: x 350 becomes 19 and y 177 becomes 8, so y 4 is
        // the middle.
        x = x * 19 / 350;
        y = y * 8 / 177;
        const int32_t v = Spieler_Aktionswert(pl, kMasken[k], 100, team, x, y);
        int32_t w;
        if (k == 0) w = v + x * x / 4 - std::abs(4 - y) * 15;
        else if (k == 1) w = v + 81 - 8 * std::abs(10 - x);
        else w = v + 81;
        Schuetzen_Wert = w - 81;
        // A weight of 0 or less is always refused, one above 180 always passes this test.
        if (Random_Range(0, 180) >= w) continue;
        if (x == 0 && Random_Range(0, 100) != 0) continue;
        Schuetze = pl;
        return pl;
    }
    return Kein_Spieler;
}

int32_t Elfmeter_Ausgang(uint16_t taker, int32_t, int32_t forced) {
    int32_t d = Random_Lcg(2, 4);
    // Values 0-14 above d score: 12 of 15 for d 2, 10 of 15 for d 4. A higher Schuetzen_Wert makes
    // d 2 likelier; 66 / 33 = 2 gives it on 0 or 1 out of 0-4.
    if (taker == Kein_Spieler || Random_Range(0, 4) < Schuetzen_Wert / 33) d = 2;
    const int32_t scored = Random_Range(0, 14) > d ? 1 : 0;
    if (forced & 0x80) return forced & 0x7F;
    return scored;
}

void Elfmeterschiessen(int32_t state, int32_t* goals, const uint16_t* teams, int32_t shown) {
    int32_t R = 5;
    const int32_t first = Random_Range(0, 1);
    uint8_t forced = uint8_t(Random_Range(0, 1));
    // Read before the start call, so that only a presentation opened here is closed at the end.
    const bool started = !Praesentation_Aktiv;
    Praesentation_Start(0);
    std::fill(std::begin(Elfmeter_Verfuegbar), std::end(Elfmeter_Verfuegbar), uint8_t(1));
    // The stop rules count the shoot-out's own kicks from 0:0; a level tie over two legs
    // must not carry the leg's margin into them. The kicks join the goals at the end.
    int32_t so[2] = {0, 0};
    std::vector<uint16_t> used[2];
    int32_t kick = 0;
    for (bool over = false; !over;) {
        if (R == 0 && so[0] != so[1]) break;
        for (int k = 0; k < 2 && !over; ++k) {
            const int side = k == 0 ? first : 1 - first;
            const uint16_t team = teams[side];
            // From 11 goals each the outcome is forced. Bit 0 flips before every kick, so one side
            // scores and the other misses, which ends the shoot-out after this round.
            if (k == 0 && so[0] >= 11 && so[1] >= 11) forced |= 0x80;
            forced ^= 1;
            uint8_t manager = Kein_Manager;
            const bool human = Ist_Manager_Verein(team, &manager) && !Hallenturnier_Aktiv;
            int32_t taker = -1;
            if (human && shown && Einstellungen[40] == 0) taker = Schuetzen_Waehlen("Elfmetersch\x81tze", team);
            if (taker < 0) taker = draw_taker(team, used[side]);
            if (human) {
                const int32_t place = lineup_place(team, uint16_t(taker));
                if (place >= 0) Elfmeter_Verfuegbar[place] = 0;
                if (std::find(std::begin(Elfmeter_Verfuegbar), std::end(Elfmeter_Verfuegbar), 1) == std::end(Elfmeter_Verfuegbar))
                    std::fill(std::begin(Elfmeter_Verfuegbar), std::end(Elfmeter_Verfuegbar), uint8_t(1));
            }
            if (used[side].size() < 12) used[side].push_back(uint16_t(taker));
            ++kick;
            if (shown) {
                char line[96];
                std::snprintf(line, sizeof line, "%s %d %s %d %s", Text(844), kick, Text(845), R,
                              taker != Kein_Spieler ? Spieler_Name_Text(taker) : "");
                const char* lines[1] = {line};
                Praesentation_Zeilen(lines, 1, 0);
            }
            const int32_t scored = Elfmeter_Ausgang(uint16_t(taker), shown, (forced & 0x80) ? forced : 0);
            // The kick in three dimensions, its outcome already decided.
            if (shown && Praesentation_Aktiv && Spielfunktionen[25] == 0 && taker != Kein_Spieler) {
                Stadion_Szene_Aufbauen(teams[0], teams[1], state, Aktuelle_Paarung);
                Szene_Spieler_Vorbereiten(teams[0], teams[1], side, uint16_t(taker), Kein_Spieler);
                Szene_3D_Zeigen(teams[0], teams[1], 121, 2, scored ? 0 : 1);
            }
            if (scored) ++so[side];
            if (shown) {
                int32_t h = goals[0] + so[0], a = goals[1] + so[1];
                Spiel_Ergebnis(state, 1, Aktuelle_Paarung, &h, &a, 0, 2, 0);
            }
            Spielereignis_Anhaengen(state, team, scored ? 0 : 1, taker, 121);
            Spielereignis_Anhaengen(state, team, 2, Kein_Spieler, 1);
            if (R > 0) {
                const int32_t own = so[side], other = so[1 - side];
                // R still counts the current round. First kicker with R 2, 1 against 3: 1 + 1 < 3,
                // he cannot catch up. Second kicker with R 1, 4 against 3: 4 > 3 + 0, he has won.
                if (own + R - 1 < other || own > other + R - k) over = true;
            }
        }
        // At R 0 the check at the loop's head takes over, so both sides kick before a lead counts.
        if (R > 0) --R;
    }
    goals[0] += so[0];
    goals[1] += so[1];
    if (started) Praesentation_Schliessen();
}
