// Postponed league matches and their replacement dates.
#include "league/verlegte_spiele.h"

#include <algorithm>
#include <cstdlib>

#include "league/pokale.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"

namespace {

// Moves league matches to other days and brings their results back into the league table's data.
// Spielausfall_Pruefen draws the matches, and Ersatztermin_Suchen finds a day, fills a record of
// Verschobene_Spiele and marks the result byte and the calendar. On that day
// Verschobene_Spiele_Heute lists the pairings, and Verschobene_Spiele_Abschliessen stores the
// results and frees the records. The last two walk the records in the same order, because a result
// is matched to its record only by its position. A record with day 0 is free.
constexpr int kVerlegt_Record = 22;
constexpr int kLetzter_Tag = 287;
constexpr int kPro_Tag = 8;

uint16_t day_of(int i) { return uint16_t(Verschobene_Spiele[i][0] | Verschobene_Spiele[i][1] << 8); }
void set_day(int i, uint16_t day) {
    Verschobene_Spiele[i][0] = uint8_t(day);
    Verschobene_Spiele[i][1] = uint8_t(day >> 8);
}

// Home and away club of pairing p of matchday m (0-based) of a league.
void pairing_clubs(int32_t league, int32_t matchday, int32_t p, uint16_t* clubs) {
    uint16_t pairs[20] = {};
    // The schedule call counts matchdays from 1, the records from 0.
    Paarungen_Holen(pairs, matchday + 1, Liga_Spieltage[league] / 2, Liga_Plan(league), Liga_Erster_Verein[league]);
    const int32_t i = std::clamp(p, 0, 9);
    clubs[0] = pairs[2 * i];
    clubs[1] = pairs[2 * i + 1];
}

void record_clubs(int i, uint16_t* clubs) {
    const uint8_t* r = Verschobene_Spiele[i];
    pairing_clubs(std::min<int>(r[3], Anzahl_Inlandsligen - 1), r[2], r[4], clubs);
}

// Only clubs of human managers can be in a camp; m is read only after the first test has set it.
bool in_camp(uint16_t club, int32_t day) {
    uint8_t m;
    return Ist_Manager_Verein(club, &m) && m < 4 && Trainingslager_Gebucht(m, day);
}

// Ten bytes per matchday; the clamps keep a bad record inside the league's 38 matchdays.
uint8_t& result_byte(int32_t league, int32_t matchday, int32_t p) {
    return Liga_Ergebnisse[league][std::clamp(matchday, 0, 37) * 10 + std::clamp(p, 0, 9)];
}

}  // namespace

void Spielausfall_Pruefen(int32_t day, int32_t league) {
    if (Einstellungen[139] || league < 0 || league >= Anzahl_Inlandsligen || day < 110 || day > 230) return;
    // The most matches are at risk on day 170 with 9; at the window's ends, days 110 and 230, it
    // is 3.
    int32_t d = 9 - std::abs(day - 170) / 10;
    if (d && Random_Range(0, 1) == 1) --d;
    int32_t n = std::min<int32_t>(Random_Range(0, d), Einstellungen[88]);
    const int32_t m = Liga_Spieltag[league];
    while (n > 0) {
        bool postponed = false;
        // Each free record gets one random pairing to try. When none of them finds a date, the
        // outer loop ends instead of drawing forever.
        for (int i = 0; i < Verschoben_Anzahl && !postponed; ++i) {
            if (day_of(i)) continue;
            const int32_t p = Random_Range(0, Liga_Groesse[league] / 2 - 1);
            // The mask ignores bits 4 and 5, so 0xCC and 0xDC both count as unplayed, while a
            // match already marked 0xCD is not postponed twice.
            if ((result_byte(league, m, p) & 0xCF) == 0xCC && Ersatztermin_Suchen(day, league, p, i, 0xCD, m))
                postponed = true;
        }
        if (!postponed) break;
        --n;
    }
}

bool Ersatztermin_Suchen(int32_t day, int32_t league, int32_t pairing, int32_t record, uint8_t mark,
                         int32_t matchday) {
    if (league < 0 || league >= Anzahl_Inlandsligen || record < 0 || record >= Verschoben_Anzahl) return false;
    const bool weather = mark == 0xCD;
    uint16_t clubs[2];
    pairing_clubs(league, matchday, pairing, clubs);
    // After bad weather the search starts five days later; with another mark it starts on the
    // requested day itself.
    for (int32_t e = weather ? day + 5 : day; e < kLetzter_Tag; ++e) {
        if (weather && e >= Winterpause_Beginn && e <= Winterpause_Ende) e = Winterpause_Ende + 1;
        bool usable = true;
        // A free day needs free neighbours, though bit 4 is tolerated on the day before. A day
        // used only for postponed matches is welcome as it is.
        if (weather)
            usable = (Kalender[e] == 0 && (Kalender[e - 1] & 0xFFEF) == 0 && Kalender[e + 1] == 0) ||
                     Kalender[e] == 0x4000;
        if (usable && (in_camp(clubs[0], e) || in_camp(clubs[1], e))) usable = false;
        // Passing over suitable days at random spreads the weather dates.
        if (!usable || (!weather ? false : Random_Range(0, 1) != 0)) continue;
        int32_t that_day = 0;
        for (int j = 0; j < Verschoben_Anzahl && usable; ++j) {
            if (day_of(j) != e) continue;
            uint16_t other[2];
            record_clubs(j, other);
            const bool shared = std::find(other, other + 2, clubs[0]) != other + 2 ||
                                std::find(other, other + 2, clubs[1]) != other + 2;
            // A day takes at most eight postponed matches, and no club plays twice on it.
            if (++that_day == kPro_Tag || shared) usable = false;
        }
        if (!usable) {
            // With a requested date a clash ends the search with a message instead of sliding to
            // the next day.
            if (!weather) {
                Meldung(Text(1162));
                return false;
            }
            continue;
        }
        uint8_t* r = Verschobene_Spiele[record];
        set_day(record, uint16_t(e));
        r[2] = uint8_t(matchday);
        r[3] = uint8_t(league);
        r[4] = uint8_t(pairing);
        result_byte(league, matchday, pairing) = mark;
        Kalender[e] |= 0x4000;
        return true;
    }
    return false;
}

int32_t Verschobenes_Spiel_Suchen(int32_t day, uint16_t club, int32_t league) {
    int32_t found = 0;
    for (int i = 0; i < Verschoben_Anzahl; ++i) {
        if (!day_of(i) || day_of(i) != day || Verschobene_Spiele[i][3] != league) continue;
        uint16_t clubs[2];
        record_clubs(i, clubs);
        // The search runs on, so the last matching record wins; the + 1 leaves 0 for none.
        if (clubs[0] == club || clubs[1] == club) found = i + 1;
    }
    return found;
}

void Verschobene_Spiele_Heute() {
    uint8_t* w = Wettbewerbe[kVerlegt_Record];
    w[WB::Anzahl] = 0;
    w[WB::Gespielt] = 0;
    // The cleared results let Verschobene_Spiele_Abschliessen recognise a match that was not
    // played.
    std::fill(Verlegt_Ergebnisse, Verlegt_Ergebnisse + 9, NICHT_GESPIELT);
    for (int i = 0; i < Verschoben_Anzahl; ++i) {
        if (!day_of(i) || day_of(i) != Saison_Tag || w[WB::Anzahl] + 2 > 80) continue;
        record_clubs(i, Verlegt_Teilnehmer + w[WB::Anzahl]);
        w[WB::Anzahl] = uint8_t(w[WB::Anzahl] + 2);
    }
}

// Mode 0 closes the day with its results; any other mode only withdraws the given club's matches
// from that day.
void Verschobene_Spiele_Abschliessen(int32_t day, int32_t mode, uint16_t club) {
    int32_t c = 0;
    for (int i = 0; i < Verschoben_Anzahl; ++i) {
        if (!day_of(i) || day_of(i) != day) continue;
        uint8_t* r = Verschobene_Spiele[i];
        uint8_t& byte = result_byte(std::min<int>(r[3], Anzahl_Inlandsligen - 1), r[2], r[4]);
        if (mode == 0) {
            const uint16_t word = c < 40 ? Verlegt_Ergebnisse[c] : NICHT_GESPIELT;
            // Counts unplayed matches too, or the following results would slip to the wrong
            // records.
            ++c;
            // A match that was not played keeps its record for another day.
            if (word == NICHT_GESPIELT) continue;
            // Packs bits 5-8 into the high half and bits 0-3 into the low half: 3 and 1 arrive as
            // 97 and become 0x31.
            byte = uint8_t(((word >> 5) & 15) << 4 | (word & 15));
            set_day(i, 0);
            continue;
        }
        uint16_t clubs[2];
        record_clubs(i, clubs);
        if (clubs[0] != club && clubs[1] != club) continue;
        // The match is unplayed again and can be given a new date.
        byte = 0xCC;
        set_day(i, 0);
    }
    if (mode == 0) {
        Aktiver_Wettbewerb_Entfernen(VERLEGTE_SPIELE);
        return;
    }
    // The calendar bit may go only when no other postponed match is left on the day.
    for (int i = 0; i < Verschoben_Anzahl; ++i)
        if (day_of(i) == day && day) return;
    Kalender[day] &= uint16_t(~0x4000);
}
