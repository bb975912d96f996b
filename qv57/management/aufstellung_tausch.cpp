// The rules of the line-up screen: exchanging two places, indoor partners and a dropped symbol.
#include <algorithm>
#include <cstdlib>

#include "league/aufstellung.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/aufstellung_intern.h"
#include "match/mannschaftswerte.h"
#include "platform/kit/dialogs.h"
#include "platform/system/program_error.h"

using namespace aufstellung;

namespace {

constexpr int32_t kAuslaender_Max = 3;

// An absent player whose top five skill bits are zero. One with a nonzero value there passes this
// test and is caught by the separate abwesend checks.
bool gesperrt(uint16_t pl) { return abwesend(pl) && (Spieler_Skills[pl] >> 27) == 0; }

// Partner links are stored at both ends, so links pointing to the place are cleared along with its
// own. 255 means no partner.
void partner_loesen(int32_t m, int32_t place) {
    for (auto& e : Aufstellung[m])
        if (e[AE::Partner] == place) e[AE::Partner] = 255;
    Aufstellung[m][place][AE::Partner] = 255;
}

// Three are still allowed and the fourth is refused, and only while the rule is switched on.
bool zu_viele_auslaender(int32_t count) { return Auslaenderregel && count > kAuslaender_Max; }

}  // namespace

// Works in three stages: checks that may still refuse, the exchange itself, then the repair of
// flags, positions and partners. Returns 1 after an exchange and 0 otherwise. With keep set, a
// move that does not cross the boundary at place 11 leaves the positions as Kader_Slots_Tauschen
// left them.
int32_t Spieler_Tauschen(int32_t a, int32_t b, int32_t keep) {
    const int32_t m = manager();
    const uint16_t first = erster_slot();
    const int32_t n = slot_anzahl();
    if (a < 0 || b < 0 || a >= n || b >= n || a == b) return 0;
    // These are references to the places, not to the players, so reading them after the exchange
    // shows the new occupants.
    uint16_t& sa = Kader_Slots[first + a];
    uint16_t& sb = Kader_Slots[first + b];
    // The low 12 bits of a slot hold the player number; the bits above are flags, with 0x8000
    // marking a player on the pitch.
    const uint16_t A = sa & 0x0FFF, B = sb & 0x0FFF;
    Trace_Printf("mark:%d yy:%d", int(a), int(b));
    if (A >= Anzahl_Spieler || B >= Anzahl_Spieler) return 0;
    if (gesperrt(A) || gesperrt(B)) return Meldung(Text(1231)), 0;
    const uint16_t saved_a = sa, saved_b = sb;
    // Undoes the 0x8000 that the injury branches below may set before a later check refuses. A
    // null text refuses silently.
    auto refuse = [&](const char* text) {
        sa = saved_a, sb = saved_b;
        if (text) Meldung(text);
        return 0;
    };
    // Places 0 to 10 are the eleven. Exchanging 3 with 14 crosses the boundary, 3 with 7 does not.
    const bool crossing = (a < 11) != (b < 11);
    const bool match = im_spiel();
    int32_t out = -1, in = -1, injured = -1;
    if (crossing) {
        if (sa & 0x8000) out = a, in = b;
        else if (sb & 0x8000) out = b, in = a;
        else if (b < 11 && verletzt(B) && (sa & 0x4000)) sb |= 0x8000, out = b, in = a, injured = B;
        else if (a < 11 && verletzt(A) && (sb & 0x4000)) sa |= 0x8000, out = a, in = b, injured = A;
        else {
            Trace_Printf("not aktiv!");
            return refuse(match ? "Diesen Spieler d\x81rfen Sie nicht einwechseln" : nullptr);
        }
        if (abwesend(Kader_Slots[first + in] & 0x0FFF)) return refuse(Text(1233));
    }
    // During a match both places must carry 0x8000 or 0x4000, so a player without either flag
    // cannot take part.
    if (match && (!(sa & 0xC000) || !(sb & 0xC000))) return refuse(nullptr);
    uint16_t incoming = Kein_Spieler;
    if (crossing) {
        incoming = Kader_Slots[first + in] & 0x0FFF;
        const uint16_t outgoing = Kader_Slots[first + out] & 0x0FFF;
        Trace_Printf("%d -> %d", int(out), int(in));
        // Checked before the counter rises: with a limit of 3, the third change passes and the
        // fourth is refused.
        if (match && Aufstellung_Wechsel >= Einstellungen[79]) return refuse(Text(1236));
        int32_t count = Aufstellung_Auslaender;
        Trace_Printf("Ausl-Test %d", int(count));
        // The trace arguments do the counting, so they must survive any change to the tracing.
        // From a count of 3, a foreign player replacing a home player gives 4 and is refused;
        // replacing another foreign player gives 3 again and passes.
        if (auslaender(incoming)) Trace_Printf("2Ausl-Test %d", int(++count));
        if (auslaender(outgoing)) Trace_Printf("3Ausl-Test %d", int(--count));
        if (zu_viele_auslaender(count)) return refuse(Text(1234));
        // Bit 12 is set just below when a player comes on, so a player who already carries it is
        // refused.
        if (match && (Spieler_Status[incoming] >> 12 & 1)) return refuse(Text(1235));
        if (match) {
            // The last refusal lies above this point. Nothing from here on is rolled back.
            Aufstellung[m][in][AM::Platzierung] = 0;
            Spieler_Status[incoming] |= 1u << 12;
        }
    }
    // The two top bits belong to the places, so they are saved before the exchange and put back
    // afterwards.
    const uint16_t bits_a = sa & 0xC000, bits_b = sb & 0xC000;
    Kader_Slots_Tauschen(uint8_t(m), a, b, first + a, first + b);
    // Positions stay with the places unless a move inside one part of the squad keeps them.
    if (!(keep && !crossing)) {
        // The first position must be saved, because the next line overwrites it with the second
        // one.
        const int32_t xa = eintrag_x(Aufstellung[m][a]), ya = eintrag_y(Aufstellung[m][a]);
        eintrag_punkt(Aufstellung[m][a], eintrag_x(Aufstellung[m][b]), eintrag_y(Aufstellung[m][b]));
        eintrag_punkt(Aufstellung[m][b], xa, ya);
    }
    // The mask keeps bits 0 to 12 of the new occupant, clears bit 13 and restores the place's own
    // two flags.
    sa = uint16_t((sa & 0x1FFF) | bits_a);
    sb = uint16_t((sb & 0x1FFF) | bits_b);
    if (injured != Kein_Spieler && injured >= 0) {
        // Finds the injured player at whichever place he now stands and strips his flags, so he is
        // neither on the pitch nor marked with 0x4000.
        uint16_t& now = (sa & 0x0FFF) == injured ? sa : sb;
        now &= 0x0FFF;
    }
    if (crossing) {
        if (match) {
            ++Aufstellung_Wechsel;
            // The number of changes is mirrored in bits 5 to 7 of the team's tactics word: 3 is
            // stored as 0x60, and the other bits stay.
            if (Aufstellung_Verein < Anzahl_Teams)
                Team_Taktik[Aufstellung_Verein] =
                    uint16_t((Team_Taktik[Aufstellung_Verein] & ~0xE0) | (Aufstellung_Wechsel & 7) << 5);
        }
        // The outgoing player has left the pitch: his entry now stands at the incoming place.
        partner_loesen(m, out);
        Aufstellung[m][in][AE::Partner] = 255;
        if (Hallenturnier_Aktiv)
            Hallen_Partner_Setzen(out, eintrag_x(Aufstellung[m][a]), eintrag_y(Aufstellung[m][a]));
    }
    Aufstellung_Laden();
    return 1;
}

// Links place e with a player on the pitch close to (x, y). Old links of both sides are dissolved
// first, so a place never appears in two pairs.
void Hallen_Partner_Setzen(int32_t e, int32_t x, int32_t y) {
    if (!Hallenturnier_Aktiv || e < 0 || e >= 24) return;
    const int32_t m = manager();
    const uint16_t first = erster_slot();
    int32_t partner = -1;
    for (int32_t p = 0; p < 11 && p < slot_anzahl(); ++p) {
        if (p == e || !(Kader_Slots[first + p] & 0x8000)) continue;
        const int32_t dx = std::abs(eintrag_x(Aufstellung[m][p]) - x), dy = std::abs(eintrag_y(Aufstellung[m][p]) - y);
        // Within 30 by 40 pixels the last match wins, unless a nearly exact one ends the search. A
        // distance of 20 by 30 counts, 30 by 0 does not.
        if (dx < 30 && dy < 40) partner = p;
        if (dy < 5 && dx < 6) break;
    }
    // Done even when no partner was found: a player moved away from his partner loses the link.
    partner_loesen(m, e);
    if (partner < 0) return;
    partner_loesen(m, partner);
    Aufstellung[m][e][AE::Partner] = uint8_t(partner);
    Aufstellung[m][partner][AE::Partner] = uint8_t(e);
}

// Decides by what lies under the dropped symbol: another own player means an exchange, an opponent
// means a marking order, and open pitch means a new position.
bool Spieler_Absetzen(int32_t e, int32_t x, int32_t y, int32_t target, int32_t opponent) {
    const int32_t m = manager();
    const uint16_t first = erster_slot();
    if (e < 0 || e >= slot_anzahl()) return false;
    if (target >= 0 && target != e) return Spieler_Tauschen(e, target, 0) != 0;
    if (opponent >= 0 && Aufstellung_Gegnerverein >= 0) {
        uint16_t ofirst;
        uint8_t ocount;
        Get_Kader_Bereich(uint16_t(Aufstellung_Gegnerverein), &ofirst, &ocount);
        if (opponent >= ocount) return false;
        const int32_t marked = Kader_Slots[ofirst + opponent] & 0x0FFF;
        // An opponent is marked by one place at most, so earlier orders for him are deleted before
        // the new one is stored.
        for (int32_t p = 0; p < 11; ++p)
            if (eintrag_u16(Aufstellung[m][p], AM::Deckung) == marked)
                eintrag_u16_setzen(Aufstellung[m][p], AM::Deckung, Kein_Spieler);
        eintrag_u16_setzen(Aufstellung[m][e], AM::Deckung, marked);
        // The answer is false although the marking was stored, so callers cannot read it as a
        // failure.
        return false;
    }
    // Screen coordinates become pitch coordinates: a drop at (250, 200) is stored as (150, 140).
    const int32_t px = x - 100, py = y - 60;
    if (Hallenturnier_Aktiv) Hallen_Partner_Setzen(e, px, py);
    int32_t free_place = -1;
    for (int32_t p = 0; p < 11 && p < slot_anzahl(); ++p) {
        const uint16_t word = Kader_Slots[first + p];
        // Free means without the pitch flag and not occupied by a player for whom angeschlagen
        // holds. If several qualify, the highest place is used.
        if (!(word & 0x8000) && !angeschlagen(word & 0x0FFF)) free_place = p;
    }
    int32_t place = e;
    const int32_t flags = Aufstellung_Team.flags[e];
    uint16_t& slot = Kader_Slots[first + e];
    const uint16_t pl = slot & 0x0FFF;
    if (free_place >= 0 && flags == AF::Reservist && !im_spiel()) {
        // A suspended or injured player stays off the pitch, as an exchange would keep him.
        if (gesperrt(pl)) return Meldung(Text(1231)), false;
        if (abwesend(pl)) return Meldung(Text(1233)), false;
        // Nobody leaves the pitch here, so the player simply counts on top: three foreigners
        // already on it and a foreign newcomer make 4, which is refused.
        if (zu_viele_auslaender(Aufstellung_Auslaender + (auslaender(pl) ? 1 : 0))) return Meldung(Text(1234)), false;
        slot = uint16_t((slot & 0x0FFF) | 0x8000);
    } else if (free_place >= 0 && (flags & AF::Bankspieler) == AF::Bankspieler) {
        if (!Spieler_Tauschen(e, free_place, 1)) return false;
        // An exchange leaves the flags with the places, so the place just filled is marked as on
        // the pitch explicitly.
        Kader_Slots[first + free_place] = uint16_t((Kader_Slots[first + free_place] & 0x0FFF) | 0x8000);
        place = free_place;
    }
    // After an exchange the position belongs to the free place that was filled, not to the place
    // the symbol came from.
    eintrag_punkt(Aufstellung[m][place], px, py);
    return true;
}
