// Youth players, talents, squad level and standing.
#include "league/jugend.h"

#include <algorithm>
#include <cstdio>

#include "league/aufstellung.h"
#include "league/basisdaten.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "match/hooks.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"

namespace {

// Brings young players into a manager's squad in two ways and sets the skill level of a club's
// squad. The youth request checks its conditions in Jugendspieler_Ergaenzen, and
// Jugendspieler_Holen then takes a player from a computer-run club and gives him new values and a
// young age. The scout's step searches with Talent_Suchen, asks with Talent_Angebot and moves the
// player with Talent_Uebernehmen, in that order. Both ways work for the manager in
// Aktueller_Manager, which must be set beforehand, and both searches pass over players with a
// transfer or an offer pending.
constexpr int32_t Ja_Nein = 0x0101;
// The level range of each league: low and high.
constexpr uint8_t Niveau[Anzahl_Ligen][2] = {{69, 92}, {46, 69}, {23, 46}, {23, 46}, {5, 23},
                                              {80, 90}, {90, 95}, {75, 85}, {75, 90}};

// An index of 4 or more falls back to manager 0, which keeps the lookups in the per-manager tables
// within their four blocks.
int current() { return Aktueller_Manager < 4 ? Aktueller_Manager : 0; }

int32_t strength(uint16_t club, uint16_t mask) {
    uint16_t s = 0;
    uint8_t n = 0;
    Mannschaftsstaerke(club, mask, &s, &n);
    return s;
}

// A slot whose lookup gives a negative club number counts as not human, so the searches may still
// consider it.
bool human_block(int32_t slot) {
    const int16_t club = Get_Verein_Von_Slot(int16_t(slot));
    return club >= 0 && Ist_Manager_Verein(uint16_t(club));
}

bool bound(uint16_t pl) { return Transferliste_Finden(pl, nullptr, nullptr, nullptr) || Angebot_Status(pl) != -1; }

// The age is a five-bit field from bit 21, counted from 16: the draws of 0 to 4 below make a
// player 16 to 20 years old.
void set_age(uint16_t pl, uint32_t age) { Spieler_Status[pl] = (Spieler_Status[pl] & ~(31u << 21)) | (age & 31) << 21; }

}  // namespace

int32_t Jugendspieler_Holen(int32_t level, int32_t keep_level) {
    const int m = current();
    const uint16_t club = Manager_Verein(m);
    if (club >= Anzahl_Vereine) return 0;
    uint8_t wanted = 0;
    for (int p = 0; p < 4; ++p)
        if (Manager_Daten[m][MJ::Jugend_Wunsch + p]) wanted |= uint8_t(1 << p);
    // No wish at all means that the four positions are equally welcome.
    if (!wanted) wanted = 15;
    // The newcomer is held to 95 percent of the club's own strength: at strength 60 a level of 80
    // becomes 57.
    level = std::min(level, strength(club, 0x1FF) * 95 / 100);
    // The first walk wants a stored age above a draw from 15 to 18, and each fruitless walk lowers
    // that range by one, so older players tend to be recycled first. At T = -4 the range lies
    // below zero and even a stored age of 0 passes.
    for (int32_t T = 15;; --T) {
        // Once every candidate qualifies, a fruitless walk means there is none.
        const bool all_qualify = T + 3 < 0;
        for (int32_t slot = 2159; slot >= 0; --slot) {
            if (human_block(slot)) {
                // Jumps to the first slot of the 24-slot block, and the loop's own step then
                // enters the block below: 2159 becomes 2136, and the walk goes on at 2135.
                slot -= slot % 24;
                continue;
            }
            const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
            if (pl >= Anzahl_Spieler || !(wanted >> (Spieler_Status[pl] & 3) & 1) || bound(pl)) continue;
            if (int32_t(Spieler_Status[pl] >> 21 & 31) <= Random_Lcg(T, T + 3)) continue;
            // He leaves the old club before he joins the new one, so he does not stand in two
            // squads.
            Spieler_Aus_Kader(uint16_t(slot / 24), pl);
            Spieler_Zufallswerte(pl, level | 0x1000);
            uint16_t first;
            uint8_t count;
            Get_Kader_Bereich(club, &first, &count);
            uint8_t* e = Spieler_In_Kader(m, 0xF000 | pl, -1, first);
            Rueckennummer_Vergeben(pl, first);
            if (e) e[AE::Laune] = 105;
            set_age(pl, uint32_t(Random_Range(0, 4)));
            // A success halves the stored youth level unless the caller keeps it. A level of 50
            // drops to 25, and the next manual request that relies on it is refused for being
            // below 30.
            if (!keep_level) Nachwuchs[m][2] = uint8_t(Nachwuchs[m][2] * 50 / 100);
            return 1;
        }
        if (all_qualify) return 0;
    }
}

int32_t Jugendspieler_Ergaenzen(int32_t automatic, int32_t level, int32_t keep_level) {
    const int m = current();
    const uint16_t club = Manager_Verein(m);
    if (club >= Anzahl_Vereine) {
        Program_Error(11);
        return 0;
    }
    if (Kader_Anzahl(club, 3) > 22) {
        Meldung("Sie haben keinen Platz in Ihrem Kader!");
        return 1;
    }
    // Level 0 asks for the manager's stored youth level.
    if (level == 0) level = Nachwuchs[m][2];
    const int32_t s = strength(club, 0xF3);
    if (Spiel_Optionen[0] == 1) return 0;
    if (!automatic && level < 30) {
        Meldung("Keine tauglichen Spieler vorhanden.");
        return 1;
    }
    // An automatic fill-up gives up without a message if the level is more than 25 below the
    // club's strength: at strength 70 it needs at least 45.
    if (automatic && level < s - 25) return 0;
    bool joined = false;
    for (int t = 0; t < (automatic ? 2 : 1); ++t) {
        if (automatic && Random_Lcg(0, 4) != 0) continue;
        // The call stands before the "or", so a second automatic try still runs after a first
        // success. Both tries use the same local level, even though the first may have halved the
        // stored one.
        joined = Jugendspieler_Holen(level, keep_level) || joined;
    }
    Manager_Hinweis(m, joined ? "Ihr Team wurde durch einen Jugendspieler erg\x84nzt."
                              : "Leider fand sich kein passender Jugendspieler.");
    return joined ? 1 : 0;
}

// Walks down from the last slot before the national squads and returns the first player who passes
// every test.
int32_t Talent_Suchen() {
    const int m = current();
    const uint16_t club = Manager_Verein(m);
    if (club >= Anzahl_Vereine || Kader_Anzahl(club, 3) >= 23) return 0;
    const uint8_t* r = Manager_Daten[m];
    for (int32_t slot = Slot_Nationalkader - 1; slot >= 0; --slot) {
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        if (pl >= Anzahl_Spieler || Marktplatz_Finden(slot) || bound(pl)) continue;
        const int16_t owner = slot < Slot_Ende_Vereine ? Get_Verein_Von_Slot(int16_t(slot)) : -1;
        // Without option bit 1 the owner must be one of the top clubs, which also rules out
        // players without a club.
        if (!(r[MJ::Talent_Optionen] & 2) && (owner < 0 || owner >= Anzahl_Topvereine)) continue;
        if (owner >= 0 && Ist_Manager_Verein(uint16_t(owner))) {
            if (slot < 2160) slot -= slot % 24;
            continue;
        }
        if (!Suchprofil_Pruefen(m, nullptr, pl, 0, 4)) continue;
        // The stored age must exceed a draw from 13 to 15, so the scout picks an older player, who
        // gets his young age in Talent_Uebernehmen.
        if (int32_t(Spieler_Status[pl] >> 21 & 31) <= Random_Lcg(13, 15)) continue;
        const uint32_t position = Spieler_Status[pl] & 3;
        // Position 0 is accepted solely from slots beyond the clubs, and as those have no owner,
        // such a talent also needs option bit 1.
        if (slot < Slot_Ende_Vereine && position == 0) continue;
        if (!(r[MJ::Talent_Wunsch] >> position & 1)) continue;
        return pl;
    }
    return 0;
}

int32_t Talent_Uebernehmen(uint16_t player) {
    const int m = current();
    const uint16_t club = Manager_Verein(m);
    if (club >= Anzahl_Vereine) return 0;
    for (int32_t slot = 0; slot < Slot_Nationalkader; ++slot) {
        if ((Kader_Slots[slot] & 0x0FFF) != player) continue;
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club, &first, &count);
        // He is entered in the new squad before the old place is given up, so a failed entry
        // leaves him where he was.
        uint8_t* e = Spieler_In_Kader(m, 0xF000 | player, -1, first);
        if (!e) continue;
        e[AE::Laune] = 120;
        set_age(player, uint32_t(Random_Range(0, 4)));
        if (slot < Slot_Ende_Vereine) {
            const int16_t owner = Get_Verein_Von_Slot(int16_t(slot));
            if (owner >= 0) Spieler_Aus_Kader(uint16_t(owner), player);
        } else {
            // Slots beyond the clubs have no squad to remove him from, so the slot itself is
            // emptied.
            Kader_Slots[slot] = Kein_Spieler;
        }
        return 1;
    }
    return 0;
}

void Kader_Niveau_Setzen(uint16_t club, int32_t variant) {
    if (club >= Anzahl_Ligavereine) return;
    const uint8_t* range = Niveau[Get_Liga(club) % Anzahl_Ligen];
    int32_t level = variant;
    switch (variant) {
    case 0: level = Random_Range(range[0], range[1]); break;
    // With a range of 69 to 92, variant 1 gives 72, variant 2 gives 81 and variant 3 gives 89.
    case 1: level = range[0] + 3; break;
    case 2: level = (range[0] + range[1]) / 2 + 1; break;
    case 3: level = range[1] - 3; break;
    default: break;
    }
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    for (int k = 0; k < count; ++k) {
        const uint16_t pl = Kader_Slots[first + k] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        // Both skills scatter by up to 6 around the level, and the limits 0 and 99 keep them
        // inside their seven-bit fields.
        const uint32_t a = uint32_t(std::clamp(Random_Range(level - 6, level + 6), 0, 99));
        const uint32_t b = uint32_t(std::clamp(Random_Range(level - 6, level + 6), 0, 99));
        // Replaces the two fields at bits 14 and 7 together and leaves the lowest seven bits as
        // they were.
        Spieler_Skills[pl] = (Spieler_Skills[pl] & ~(0x3FFFu << 7)) | a << 14 | b << 7;
    }
}

bool Talent_Angebot(uint16_t player) {
    const int m = current();
    char text[160];
    std::snprintf(text, sizeof text,
                  "Ihr Talentsucher entdeckte einen hoffnungsvollen Spieler, Staerke %d. Wollen Sie Ihn nehmen?",
                  Spieler_Aktionswert(player, 3, 100, Manager_Verein(m), 255, 255));
    return Manager_Dialog(m, text, Ja_Nein) == 1;
}

void Talentsucher_Schritt() {
    const int m = current();
    uint8_t& periods = Manager_Daten[m][MJ::Talent_Perioden];
    // Zero means no scout, and leaving here also keeps the unsigned counter from wrapping at the
    // decrement below.
    if (!periods) return;
    if (Random_Lcg(0, 4) == 0) {
        const int32_t talent = Talent_Suchen();
        if (talent) {
            if (Talent_Angebot(uint16_t(talent)) && Talent_Uebernehmen(uint16_t(talent))) {
                char text[News_Text_Groesse] = "Ein hoffnungsvolles Talent bereichert Ihren Kader.";
                News_Text_Voranstellen(text, "Neues Talent!");
                News_Hinzufuegen(m, text);
            }
            // A found talent ends the scout's job even if the manager declines him, and the
            // message of failure is then skipped.
            periods = 0;
            return;
        }
    }
    // A period without a draw and a period with a fruitless search both cost one. The last one
    // brings the message of failure.
    if (--periods == 0) {
        char text[News_Text_Groesse] = "Ihr angeheuerter Talentsucher hat leider keinen passenden Spieler entdeckt.";
        News_Text_Voranstellen(text, "Talentsucher versagt!");
        News_Hinzufuegen(m, text);
    }
}
