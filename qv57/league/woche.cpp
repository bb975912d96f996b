// The weekly events of the clubs and players and the small services beside them.
#include "league/woche.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/aufstellung.h"
#include "league/geld.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "match/entscheidungen.h"
#include "menus/schnellaufruf.h"
#include "platform/kit/dialogs.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

// Runs one week of the game through Wochenereignisse: every top club's stadium ages and may suffer
// an incident, then the managers' offers, the transfer market, injuries, and finally each
// manager's income, marketing, squad and statistics. State lives in shared byte records (stadium,
// manager, line-up) and in packed player words, so the helpers at the top do the bit and byte
// access. Aktueller_Manager is switched for the calls that depend on it and restored afterwards.
// Konto_Buchen takes income as a negative amount and costs as a positive one.
uint8_t Stadion_Zyklus = 0;

namespace {

// The text class of an item and of a cause in the incident news.
constexpr uint8_t Posten_Klasse(int i) { return i < 14 ? 0 : i < 22 ? 1 : 2; }
// Index 5 is the cause of a forced incident; the ordinary draw yields 0 to 4. The class selects
// the word Text(666 + class) placed before the cause's own text.
constexpr uint8_t Ursache_Klasse[6] = {0, 1, 2, 0, 1, 2};
// Season tickets per league: attraction margin, base count, reference price.
constexpr uint8_t Dauerkarten_B[Anzahl_Ligen] = {50, 40, 30, 30, 20, 50, 40, 30, 30};
constexpr uint16_t Dauerkarten_C[Anzahl_Ligen] = {5000, 2000, 1000, 1000, 300, 5000, 2000, 1000, 1000};
constexpr uint16_t Dauerkarten_R[Anzahl_Ligen] = {300, 270, 240, 240, 225, 300, 270, 240, 240};
constexpr int32_t Ja_Nein = 0x0101;

// Gives the manager index 0 to 3, or -1 for a club without one. Callers use the result directly as
// an index into the manager records, so they must test for -1 first.
int human_of(uint16_t club) {
    uint8_t m = Kein_Manager;
    if (!Ist_Manager_Verein(club, &m) || m > 3) return -1;
    return m;
}

void add32(int m, int off, int32_t v) { Manager_I32_Setzen(m, off, Manager_I32(m, off) + v); }
// Assembles the value byte by byte, low byte first, because the fields lie at arbitrary offsets in
// byte records and a direct 32-bit read could be misaligned.
uint32_t get32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
void put32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}

// Builds a news text piece by piece in a fixed buffer. Text beyond the buffer is cut off rather
// than written past the end, and a null string adds nothing. Amounts of money go through geld,
// plain numbers through the integer operator.
struct Nachricht {
    char text[News_Text_Groesse] = {};
    Nachricht& operator<<(const char* s) {
        std::strncat(text, s ? s : "", sizeof text - std::strlen(text) - 1);
        return *this;
    }
    Nachricht& operator<<(int32_t n) {
        char t[16];
        std::snprintf(t, sizeof t, "%d", n);
        return *this << t;
    }
    Nachricht& geld(int32_t amount) {
        char money[48] = {};
        Format_Money(money, amount, 0x101, "");
        return *this << money;
    }
    void senden(int32_t recipient, const char* heading) {
        News_Text_Voranstellen(text, heading);
        News_Hinzufuegen(recipient, text);
    }
};

// Maps an item to its level byte in the stadium record. Bytes 0-29 hold the condition and 44-73
// the building weeks, so items 0-13 have their level at 30-43 and items 14-29 at 74-89: item 13 is
// at 43, item 14 at 74. Blocks, items 22-29, also have places at 90-97 and ordered places at
// 98-105.
uint8_t& level_byte(uint8_t* st, int i) { return st[i < 14 ? 30 + i : i < 22 ? 60 + i : 60 + i]; }

// The weeks still missed and the long-absence value of a player.
uint32_t weeks_of(uint16_t pl) { return Spieler_Status[pl] >> 16 & 31; }
// Weeks occupy bits 16 to 20 of the status word, so 31 is the largest value; the other bits are
// left untouched.
void set_weeks(uint16_t pl, uint32_t n) { Spieler_Status[pl] = (Spieler_Status[pl] & ~(31u << 16)) | (n & 31) << 16; }
uint32_t absence_of(uint16_t pl) { return Spieler_Skills[pl] >> 27; }
void set_absence(uint16_t pl, uint32_t l) { Spieler_Skills[pl] = (Spieler_Skills[pl] & 0x07FFFFFFu) | l << 27; }
uint32_t months_of(uint16_t pl) { return Spieler_Vertrag[pl] >> 9 & 63; }

bool any_contract(int m) {
    for (int k = 0; k < MD::Anzahl_Vertraege; ++k)
        if (get32(Manager_Daten[m] + MD::Vertraege + MD::Vertrag_Groesse * k)) return true;
    return false;
}

// Each squad slot passes one of three stages: a fit player may get a new injury, a long absence
// may end the career, or an existing one heals by a week. Weeks and absence are separate: the
// weeks can reach zero while the absence value still keeps the player out. An absence of 31 marks
// an ended career and is skipped from then on.
void injuries() {
    for (int32_t slot = 0; slot < Slot_Ende_Vereine; ++slot) {
        const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        const int16_t club = Get_Verein_Von_Slot(int16_t(slot));
        const int m = club >= 0 ? human_of(uint16_t(club)) : -1;
        uint32_t n = weeks_of(pl);
        const uint32_t L = absence_of(pl);
        // With Schwierigkeit 10 the chance is 1 in 161. Slots from 2160 on need a second draw and
        // so are hurt half as often.
        if (Spiel_Optionen[0] != 1 && Random_Lcg(0, 180 - 2 * Schwierigkeit) == 0 && n == 0 && L == 0 &&
            (slot < 2160 || Random_Range(0, 1) == 1)) {
            const int32_t w = Random_Range(0, 30);
            if (Aufstellung_Sperre) continue;
            Verletzung(slot, w, 0, m);
            if (m >= 0) {
                const int32_t weeks = int32_t(weeks_of(pl));
                News_Bezug_Spieler = pl;
                (Nachricht{} << Text(1047) << Spieler_Name_Text(pl) << Text(weeks < 6 ? 1048 : 1049) << Text(1050)
                             << Text(689) << weeks << ".")
                    .senden(m, weeks < 6 ? "Weichei!" : "Leider Verletzt!");
            }
            continue;
        }
        if (L == 0 || L == 31) continue;
        if (n > 20 && Random_Range(0, 20) == 0) {
            set_absence(pl, 31);
            set_weeks(pl, 31);
            if (m >= 0) {
                News_Bezug_Spieler = pl;
                (Nachricht{} << Text(1047) << Spieler_Name_Text(pl) << Text(1051)).senden(m, "Schicksalsschlag!");
            }
            continue;
        }
        // The divisor fits the weighted measure's neutral value: ten entries of 100 give 550, 550
        // / 275 is 2, and k becomes 4, the same as for clubs without a manager. A better measure
        // lowers k and speeds up recovery.
        const int32_t k = m >= 0 ? 6 - Manager_U16(m, MW::Werte + 4) / 275 : 4;
        // The weeks before this week's healing decide below whether the absence ends, since n may
        // be shortened on the way.
        const uint32_t start = n;
        if (n != 0 && n != 31) {
            if (n < 4 && Random_Range(0, std::max(k, 0)) == 0) n = 1;
            if (m >= 0 && n > 1 && Personal_Behandelt(m, Spieler_Skills[pl])) --n;
            set_weeks(pl, n - 1);
        }
        // A player who began the week with one week left returns at once. One whose weeks were
        // cut, say from 3 straight to 0, keeps the absence and from next week has a 1 in k + 1
        // chance each week. The line-up is rebuilt after the absence is cleared, so it sees the
        // player as available.
        if (start == 1 || (start == 0 && Random_Range(0, std::max(k, 0)) == 0)) {
            set_absence(pl, 0);
            if (club >= 0) Auto_Aufstellung(uint16_t(club), 100);
        }
    }
}

// Settles a campaign in the week its counter falls to zero; before that it only counts down. The
// rate s starts from the average of the manager's first ten measure values. An average of 120 with
// equal random draws gives 20 + 70 = 90 percent, and each of the stadium items 10 to 13 adds 5 to
// 12 after the clamp, so s can exceed 180.
void marketing(int m) {
    uint8_t* r = Manager_Daten[m];
    if (!r[MW::Marketing_Wochen] || --r[MW::Marketing_Wochen]) return;
    const uint8_t* values = Manager_Werte + 60 * m;
    int32_t s = 0;
    for (int i = 0; i < 10; ++i) s += values[i] - 100;
    s = s / 10 + 70 + Random_Range(0, 8) - Random_Range(0, 8);
    s = std::clamp(s, 20, 180);
    const uint16_t club = Manager_Verein(m);
    if (club < Anzahl_Vereine)
        for (int f = 10; f <= 13; ++f)
            if (Verein_Stadion[club][f]) s += Random_Range(5, 12);
    const uint32_t invested = uint32_t(Manager_I32(m, MW::Marketing_Betrag));
    uint32_t back = uint32_t(s) * invested / 100;
    Nachricht n;
    if (s > 100) {
        n << Text(1052);
    } else {
        // A failed campaign loses a further fifth: 100000 at 90 percent gives 90000, then 72000,
        // and the news reports a loss of 28000.
        back = back * 80 / 100;
        n << Text(1053);
    }
    n.geld(int32_t(invested > back ? invested - back : back - invested)) << Text(1054);
    n.geld(int32_t(invested)) << ").";
    n.senden(m, s > 100 ? "Voller Erfolg!" : "Gro\xE1" "er Reinfall!");
    Spiel_Optionen[5] = 1;
    Konto_Buchen(uint8_t(m), -int32_t(back), true);
    Manager_I32_Setzen(m, MW::Marketing_Betrag, 0);
}

// Goes through at most 24 players of the manager's squad, because the line-up record is indexed by
// the same position as the squad slot. It runs after injuries, so a player who recovered this week
// no longer draws insurance money.
void squad_week(int m) {
    uint16_t first;
    uint8_t count;
    const uint16_t club = Manager_Verein(m);
    if (club >= Anzahl_Vereine) return;
    Get_Kader_Bereich(club, &first, &count);
    for (int e = 0; e < 24 && e < count; ++e) {
        const uint16_t pl = Kader_Slots[first + e] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        uint8_t* entry = Aufstellung[m][e];
        // Bit 7 of this byte blocks the contract talk below; it lapses with a chance of 1 in 7
        // each week.
        if (Random_Range(0, 6) == 0) entry[85] &= 0x7F;
        const uint32_t h = months_of(pl);
        if (h == 2) entry[AE::Merker] &= 0x3F;
        Versicherung_Auszahlung(m, e, pl);
        // Talks come up only with 1 to 7 months left in the current contract year and at most 35
        // in total: 30 months qualifies (30 % 12 is 6), 33 does not (9).
        if (h % 12 >= 1 && h % 12 <= 7 && h <= 35 && !(entry[AE::Merker] & 0x20) && !(entry[85] & 0x80) &&
            (Spielmodus & 1) && Spiel_Optionen[0] != 1) {
            // With all measure values at 100 this is 550 + 137 = 687, giving a chance of 1 in 498
            // per player and week; higher measures make talks more frequent.
            const int32_t v = Manager_U16(m, MW::Werte) + Manager_U16(m, MW::Werte + 2) / 4;
            if (Random_Range(0, std::max(0, 500 - (v - 680) / 2)) == 0 && Angebot_Status(pl) != 2) {
                Aktueller_Manager = uint8_t(m);
                Call_Aufstellung(e, 1, 1);
            }
        }
    }
}

// Copies the lowest Width bytes of the value into entry n. That relies on a little-endian machine;
// with Width 2 the upper half is dropped.
template <int Width>
void push_series(uint8_t* r, int offset, int n, int32_t value) {
    std::memcpy(r + offset + Width * n, &value, Width);
}

}  // namespace

// The level sits in bits 9 to 11 and stops at 0 and 7 instead of running into the neighbouring
// bits: level 6 plus 3 gives 7.
void Team_Stufe_Aendern(uint16_t team, int32_t delta) {
    if (team >= Anzahl_Teams) return;
    const int32_t v = std::clamp(int32_t(Team_Merkmale[team] >> 9 & 7) + delta, 0, 7);
    Team_Merkmale[team] = uint16_t((Team_Merkmale[team] & ~(7u << 9)) | uint32_t(v) << 9);
}

// Shifts the ten values of the measure back by one, dropping the oldest, and weights them 100, 90,
// down to 10 percent from newest to oldest. Ten values of 100 therefore give 550. With
// Spiel_Optionen[0] at 1 a neutral 100 is stored whatever was passed in.
int32_t Manager_Wert_Eintragen(int32_t manager, int32_t value, int32_t kind) {
    if (manager < 0 || manager > 3 || kind < 0 || kind > 5) return 0;
    uint8_t* values = Manager_Werte + 60 * manager + 10 * kind;
    std::memmove(values + 1, values, 9);
    values[0] = uint8_t(Spiel_Optionen[0] == 1 ? 100 : std::clamp(value, 0, 255));
    int32_t weighted = 0;
    for (int i = 0; i < 10; ++i) weighted += (100 - 10 * i) * values[i] / 100;
    Manager_U16_Setzen(manager, MW::Werte + 2 * kind, uint16_t(weighted));
    return weighted;
}

// Demand comes from the league's base count plus 300 for each drawn point of attraction above the
// league margin, reduced by 5 percent per step of Schwierigkeit. Clubs without a manager always
// get the reference price, and a manager's price of 0 is replaced by it. Only managers have the
// money booked and reported.
int32_t Dauerkarten_Einnahmen(uint16_t club) {
    if (club >= Anzahl_Vereine) return 0;
    const int l = Get_Liga(club) % Anzahl_Ligen;
    const int32_t a = Vereins_Ansehen(club, 1);
    const int32_t v = std::max(0, a - Dauerkarten_B[l]);
    int32_t count = (100 - 5 * Schwierigkeit) * (Dauerkarten_C[l] + Random_Range(v, v + 10) * 300) / 100;
    const int m = human_of(club);
    int32_t price = Verein_Dauerkartenpreis[club];
    if (m < 0 || price == 0) price = Verein_Dauerkartenpreis[club] = Dauerkarten_R[l];
    if (m >= 0) {
        const int32_t d = price - Dauerkarten_R[l];
        // A price above the reference costs buyers, one at or below it wins some. At 320 against
        // 300 the count falls by 3 to 20 percent; at exactly 300 it rises by 3 percent.
        const int32_t p = d > 0 ? Random_Range(3, std::min(80, std::max(3, d))) : -Random_Range(3, std::min(80, std::max(3, -d)));
        count = (100 - p) * count / 100;
    }
    count = std::clamp(count, 0, Verein_Stadion[club][106] * 900);
    Verein_Dauerkarten[club] = uint16_t(std::min(count, 65535));
    const int32_t amount = price * count;
    if (m >= 0) {
        Konto_Buchen(uint8_t(m), -amount, true);
        add32(m, MD::Einnahmen, amount);
        add32(m, MG::Sonstige_Einnahmen, amount);
        News_Bezug_Verein = club;
        Nachricht n;
        n << Text(1147) << count << Text(1148);
        n.geld(amount) << Text(1149);
        n.senden(m, "Finanzspritze!");
    }
    return amount;
}

// Appends place and strength as a pair under one shared counter. Once 38 entries exist both series
// move down by one, so the newest is always last. Without a place the middle of the table is
// entered, for 18 teams (18 - 1) / 2 = 8.
void Tabellenplatz_Verlauf(int32_t manager) {
    if (manager < 0 || manager > 3) return;
    uint8_t* r = Manager_Daten[manager];
    const uint16_t club = Manager_Verein(manager);
    uint16_t strength = 0;
    uint8_t count = 0;
    Mannschaftsstaerke(club, 0xFF, &strength, &count);
    int32_t place = Get_Tabellenplatz(club);
    if (place < 0) place = (Liga_Groesse[Get_Liga(club) % Anzahl_Ligen] - 1) / 2;
    int n = r[MW::Verlauf_Anzahl];
    if (n >= 38) {
        std::memmove(r + MW::Platz_Verlauf, r + MW::Platz_Verlauf + 1, 37);
        std::memmove(r + MW::Staerke_Verlauf, r + MW::Staerke_Verlauf + 1, 37);
        n = 37;
    } else {
        ++r[MW::Verlauf_Anzahl];
    }
    r[MW::Platz_Verlauf + n] = uint8_t(place);
    r[MW::Staerke_Verlauf + n] = uint8_t(std::min<int>(strength, 255));
}

// Adds one entry to each of five parallel series that share a counter, so they must all be written
// in the same call. After 52 weeks the oldest entry of each is dropped.
void Wochenstatistik(int32_t manager) {
    if (manager < 0 || manager > 3) return;
    uint8_t* r = Manager_Daten[manager];
    int n = r[MW::Wochen_Anzahl];
    if (n >= 52) {
        std::memmove(r + MW::Wochen_Reiz, r + MW::Wochen_Reiz + 2, 51 * 2);
        for (int off : {MW::Wochen_Vermoegen, MW::Wochen_Kosten, MW::Wochen_Vertraege, MW::Wochen_Kontostand})
            std::memmove(r + off, r + off + 4, 51 * 4);
        n = 51;
    } else {
        ++r[MW::Wochen_Anzahl];
    }
    // Vermoegen_Berechnen receives no manager argument, so the current manager is set around the
    // call and then put back.
    const uint8_t saved = Aktueller_Manager;
    Aktueller_Manager = uint8_t(manager);
    const int32_t assets = Vermoegen_Berechnen(158, 0, 255);
    Aktueller_Manager = saved;
    const uint16_t club = Manager_Verein(manager);
    const int32_t attraction = club < Anzahl_Vereine ? 2 * Stadion_Attraktivitaet(club, 0, nullptr) : 0;
    int32_t contracts = 0;
    for (int k = 0; k < MD::Anzahl_Vertraege; ++k) contracts += int32_t(get32(r + MD::Vertraege + MD::Vertrag_Groesse * k));
    push_series<2>(r, MW::Wochen_Reiz, n, attraction);
    push_series<4>(r, MW::Wochen_Vermoegen, n, assets);
    push_series<4>(r, MW::Wochen_Kosten, n, Stadion_Kosten(manager));
    push_series<4>(r, MW::Wochen_Vertraege, n, contracts);
    push_series<4>(r, MW::Wochen_Kontostand, n, Manager_I32(manager, MD::Kontostand));
}

int32_t Versicherung_Betrag(const uint8_t* entry) {
    const int32_t value = (entry[AE::Versicherungswert] | entry[AE::Versicherungswert + 1] << 8) & 0x3FFF;
    return Versicherung_Leistung(value, entry[AE::Versicherung] >> 6, 0);
}

// Pays for a single week, and squad_week calls it weekly, so an insured player keeps bringing
// money as long as the absence value is not zero.
void Versicherung_Auszahlung(int32_t manager, int32_t entry, uint16_t player) {
    if (player >= Anzahl_Spieler || absence_of(player) == 0) return;
    const uint8_t* e = Aufstellung[manager][entry];
    if (!e[AE::Versicherung]) return;
    Spiel_Optionen[5] = 1;
    Konto_Buchen(uint8_t(manager), -Versicherung_Betrag(e), true);
}

// Works on the unpaid part only. With 120000 over 12 months, 3 paid and 50 percent off, 90000
// remain and become 45000 over 9 new months. The total is then rebuilt as instalment times months,
// so the two always agree.
void Kredit_Nachlass(int32_t percent) {
    const int m = Aktueller_Manager;
    int32_t* a = Zahlungsvertrag(m, 0);
    if (!a) return;
    int64_t t = a[ZV::Gesamt];
    const int32_t months = uint8_t(a[ZV::Monate]), paid = uint8_t(a[ZV::Gezahlt_Monate]);
    // A credit without a term has nothing left to spread.
    if (months == 0) return;
    t = (t - t / months * paid) / 100 * (100 - percent);
    const int32_t left = std::max(months - paid, 0);
    a[ZV::Monate] = left;
    a[ZV::Gezahlt_Monate] = 0;
    a[ZV::Rate] = left ? Raten_Betrag(left, int32_t(t)) : 0;
    a[ZV::Gesamt] = a[ZV::Rate] * left;
}

// Club 0 advances the cycle shared by all stadiums, so a week must handle club 0 first and exactly
// once.
void Stadion_Alterung(uint16_t club) {
    if (club >= Anzahl_Topvereine) return;
    if (club == 0) {
        Stadion_Zyklus = uint8_t((Stadion_Zyklus + 1) % 12);
        if (Stadion_Zyklus % (3 + Random_Range(0, 1)) == 0) Zufall_Startwert = Lcg_State;
    }
    uint8_t* st = Verein_Stadion[club];
    const int m = human_of(club);
    for (int i = 0; i < 30; ++i) {
        uint8_t& cond = st[i];
        uint8_t& weeks = st[44 + i];
        // Condition drops only once every 12 weeks and not while the item is being built. A
        // condition of 20 therefore lasts 240 weeks. Reaching zero removes a level, or two thirds
        // of a block's places.
        if (Stadion_Zyklus == 0 && cond && !weeks && --cond == 0) {
            bool lost = false;
            if (i < 14) {
                lost = st[30 + i] != 0;
                st[30 + i] = 0;
            } else if (i < 22) {
                if (level_byte(st, i) > 1) {
                    --level_byte(st, i);
                    cond = uint8_t(Stadion_Posten[i].leben_min * 4);
                    lost = true;
                }
            } else if (st[106] && st[90 + i - 22]) {
                st[90 + i - 22] = uint8_t(st[90 + i - 22] / 3);
                if (st[90 + i - 22]) cond = uint8_t(Stadion_Posten[i].leben_min * 4);
                lost = true;
            }
            if (lost && m >= 0) (Nachricht{} << Text(1086) << Text(720 + i)).senden(m, "Altersschwach!");
        }
        if (weeks && --weeks == 0) {
            cond = uint8_t(Random_Range(Stadion_Posten[i].leben_min, Stadion_Posten[i].leben_max) * 4);
            uint8_t& lv = level_byte(st, i);
            if (i < 22) {
                // The ordered level waits in bits 4 to 6 and replaces the old one on completion:
                // 0x32 becomes 3.
                lv = uint8_t(lv >> 4 & 7);
            } else {
                // A block keeps its roof and seats; the order adds what it asked for.
                lv = uint8_t((lv & 0x0F) | (lv >> 4 & 7));
                st[90 + i - 22] = st[98 + i - 22];
                st[98 + i - 22] = 0;
            }
            if (m >= 0) (Nachricht{} << Text(1087) << Text(720 + i) << Text(1088)).senden(m, "Ausbau abgeschlossen!");
        }
    }
    Dauerkarten_Entschaedigung(club, st);
}

// A managed club can have an incident forced; otherwise the draw depends on Schwierigkeit and
// league. At 4 it passes 4 times in 176, and leagues with index 3 or higher never pass it. An
// incident then damages an item, halving its condition, or destroys it.
void Stadion_Zwischenfall(uint16_t club) {
    if (club >= Anzahl_Topvereine) return;
    uint8_t* st = Verein_Stadion[club];
    const int m = human_of(club);
    bool forced = false;
    if (m >= 0 && Manager_Daten[m][MW::Zwischenfall_Zwang]) forced = Random_Range(0, 52) == 0;
    if (m < 0 || Manager_Daten[m][MW::Stadionangebot]) Stadion_Ausbau_Angebot(club);
    if (!forced && !(Random_Range(0, 175) < Schwierigkeit && Get_Liga(club) < Random_Range(1, 3))) {
        Dauerkarten_Entschaedigung(club, st);
        return;
    }
    int i;
    do i = forced ? Random_Lcg(1, 29) : Random_Lcg(0, 29);
    while (i >= 7 && i <= 13 && i != 10);
    Nachricht n;
    const char* title = "Bauliche M\x84ngel!";
    bool made = false;
    if (i == 0) {
        for (int t = 0; t < 6; ++t) {
            const int g = Random_Range(8, 15);
            if (!(st[74 + g] & 2)) continue;
            st[74 + g] &= uint8_t(~2);
            n << Text(1076) << Text(734 + g) << Text(1077);
            title = "Stadionkatastrophe!";
            made = true;
            break;
        }
    } else if (st[i] && !st[44 + i]) {
        int d = i < 14 ? Random_Range(0, 2) : Random_Range(0, 1);
        // Halving a condition of 1 would give 0, so such an item goes the way of destruction
        // instead.
        if (st[i] < 2) d = 0;
        // The flag is cleared only once an existing item not under construction is hit; otherwise
        // it stays set for a later week.
        if (forced) Manager_Daten[m][MW::Zwischenfall_Zwang] = 0;
        const int c = forced ? 5 : Random_Range(0, 4);
        const int k = Posten_Klasse(i), k2 = Ursache_Klasse[c];
        if (d) {
            st[i] = uint8_t(st[i] / 2);
            n << Text(666 + k) << Text(720 + i) << Text(1083) << Text(666 + k2) << Text(660 + c)
              << Text(i >= 18 && i <= 21 ? 1084 : 1085);
            title = "Unglaublich!";
            made = true;
        } else {
            st[i] = 0;
            if (i < 14) {
                n << Text(666 + k) << Text(720 + i) << Text(1078) << Text(666 + k2) << Text(660 + c) << Text(1079);
                made = true;
            } else if (i < 22) {
                if (level_byte(st, i) > 1) {
                    if (Random_Range(0, 2) == 0) level_byte(st, i) = 1;
                    else --level_byte(st, i);
                    n << Text(666 + k) << Text(720 + i) << Text(1080);
                    made = true;
                }
            } else if (st[106] && st[80] < Random_Range(1, 3)) {
                // The capacity sum can be stale; only a block with places can fall.
                bool any = false;
                // The draw below repeats until it finds a block with places and would never end if
                // all eight were zero.
                for (int k = 0; k < 8; ++k) any = any || st[90 + k];
                int b = 0;
                if (any) {
                    do b = Random_Range(0, 7);
                    while (!st[90 + b]);
                }
                st[90 + b] = 0;
                n << Text(1081) << Text(720 + i) << Text(1082);
                made = true;
            }
        }
    }
    if (made && m >= 0) n.senden(m, title);
    Dauerkarten_Entschaedigung(club, st);
}

// Tries each kind of incident or offer once for the current manager, provided a contract is
// running. Kinds 0-4, 6 and 9 take effect and are reported as news; the others ask the manager
// first.
void Angebote_Woche() {
    const int m = Aktueller_Manager;
    if (m >= Anzahl_Manager || m > 3 || Spielmodus == 2) return;
    uint8_t* r = Manager_Daten[m];
    uint8_t* incident = r + MW::Zwischenfaelle;
    const uint16_t club = Manager_Verein(m);
    const int32_t* credit = Zahlungsvertrag(m, 0);
    int32_t L = r[MD::Liga];
    if (L > 2) --L;
    for (int kind = 0; kind < 16; ++kind) {
        if (!any_contract(m) || kind == 7) continue;
        if ((kind == 11 || kind == 12) && Spieljahre == 1) continue;
        if (kind == 9 && (Random_Range(0, 1) == 0 || !credit[ZV::Rate])) continue;
        if ((kind == 13 || kind == 15) && Random_Range(0, 1) == 0) continue;
        int32_t boards = 0;
        if (kind == 14) {
            for (int b = 0; b < 60; ++b)
                if (Banden_Besitzer[b] == m + 1)
                    boards += Banden_Wert[b / 10][b % 10] * Banden_Faktor[b / 10] / 10000 * Random_Range(10, 20);
            if (!boards) continue;
        }
        // A byte that is still set means the earlier incident of this kind is pending, so no
        // second one is drawn over it.
        if (kind <= 7 && incident[kind]) continue;
        const bool w = kind == 3 || kind == 4 || kind == 5 || kind == 6 || kind == 9 || kind == 10;
        if (w && club < Anzahl_Ligavereine && Liga_Spieltag[Get_Liga(club) % Anzahl_Ligen] > 19) continue;
        // At Schwierigkeit 4 the chance is 1 in 690, and 1 in 326 for the kinds marked by w, which
        // are not drawn after matchday 19.
        if (Random_Range(0, 741 - 13 * Schwierigkeit - 364 * w) != 0) continue;
        Nachricht n;
        n << (kind == 15 ? "Mach's gut- und Danke f\x81r den Fisch!" : Text(1366 + kind));
        if (kind == 14) n.geld(boards) << Text(1123);
        int32_t value = 0;
        switch (kind) {
        case 0: {
            const int r0 = Random_Range(0, 3);
            n << Text(1124) << Text(633 + r0) << Text(1125);
            // Packs three numbers into one byte: the choice in bits 0-1, the second in bits 2-4,
            // the third in bits 5-7. Choice 2 with 5 and 3 gives 2 + 20 + 96 = 118.
            value = r0 + Random_Range(3, 6) * 4 + Random_Range(1, 7) * 32;
            break;
        }
        case 1:
        case 2: value = Random_Range(1, 7) * 4 + Random_Range(1, 7) * 32; break;
        case 3: {
            const int32_t o = Random_Range(10, 20);
            n << " ";
            n.geld((4 - L) * o * 1000) << Text(1126);
            value = o;
            break;
        }
        case 4: {
            const int32_t o = Random_Range(4, 20);
            n << " ";
            n.geld(o * 1000) << Text(1127);
            value = o;
            break;
        }
        case 5: {
            const int32_t cap = club < Anzahl_Vereine ? Verein_Stadion[club][106] : 0;
            // Rounded down to full 10000 so that the byte can hold it in that unit: capacity 40, L
            // 0 and 80 percent give 640000, stored as 64.
            const int32_t price = (20 - 2 * L) * (cap * 1000 * Random_Range(70, 100) / 100) / 10000 * 10000;
            n << " ";
            n.geld(price) << Text(1128);
            value = price / 10000;
            break;
        }
        case 6:
            value = Random_Range(5, 10);
            n << " ";
            n.geld(200000 - 50000 * L) << Text(1129) << value << Text(1130);
            break;
        case 8:
            value = Random_Range(5, 30 - 5 * L);
            // Stored before the question is asked; accepting clears it again and charges the
            // amount, refusing leaves it standing.
            incident[kind] = uint8_t(value);
            n << " ";
            n.geld(value * 10000) << " !";
            break;
        case 9: {
            const int32_t o = Random_Range(3, 7);
            n << " " << o * 10 << " %" << Text(1131);
            Kredit_Nachlass(o * 10);
            value = o;
            break;
        }
        default: break;
        }
        if (kind <= 4 || kind == 6 || kind == 9) {
            incident[kind] = uint8_t(value);
            n.senden(m, "Auch das gibt's!");
            continue;
        }
        const bool yes = Manager_Dialog(m, n.text, Ja_Nein) == 1;
        if (!yes) {
            if (kind == 14) {
                if (Random_Range(0, 1) == 0) {
                    Manager_Hinweis(m, Text(1132));
                } else {
                    Manager_Hinweis(m, Text(1133));
                    // Refusing carries a risk: in half the cases twice the amount is charged.
                    Konto_Buchen(uint8_t(m), 2 * boards, true);
                }
            }
            continue;
        }
        switch (kind) {
        case 5: incident[kind] = uint8_t(value); break;
        case 8:
            incident[kind] = 0;
            Spiel_Optionen[5] = 1;
            Konto_Buchen(uint8_t(m), value * 10000, true);
            break;
        case 10: {
            uint16_t first;
            uint8_t count;
            Get_Kader_Bereich(club, &first, &count);
            for (int e = 0; e < 24 && e < count; ++e) {
                uint8_t* a = Aufstellung[m][e];
                if ((Kader_Slots[first + e] & 0x0FFF) >= Anzahl_Spieler || a[AE::Versicherung]) continue;
                a[AE::Versicherung] = 76;
                // The insured value takes the low 14 bits, which Versicherung_Betrag masks out
                // again: a player worth 500000 gives 10000.
                const uint32_t v = (get32(a + AE::Wert) * 20 / 1000 & 0x3FFF) | 0x4000;
                a[AE::Versicherungswert] = uint8_t(v), a[AE::Versicherungswert + 1] = uint8_t(v >> 8);
            }
            break;
        }
        case 11:
            for (int k = 0; k < MD::Anzahl_Vertraege; ++k) {
                uint8_t* c = r + MD::Vertraege + MD::Vertrag_Groesse * k;
                if (get32(c) && c[5] < 36) c[5] = uint8_t(c[5] + 12);
            }
            break;
        case 12:
            for (int k = 0; k < MD::Anzahl_Vertraege; ++k) {
                uint8_t* c = r + MD::Vertraege + MD::Vertrag_Groesse * k;
                // The product is formed in 64 bits, since a large contract value times 150 would
                // not fit in 32.
                put32(c, uint32_t(int64_t(get32(c)) * Random_Range(50, 150) / 100));
            }
            break;
        case 13: Konto_Buchen(uint8_t(m), 4, true); break;
        case 14: Konto_Buchen(uint8_t(m), boards, true); break;
        default: break;
        }
    }
}

// The stadium loop comes first because it advances the cycle that decides, every third week,
// whether new advertising offers are made. Injuries precede squad_week so that payments follow the
// new state of the players.
void Wochenereignisse() {
    const uint8_t saved = Aktueller_Manager;
    for (uint16_t club = 0; club < Anzahl_Topvereine; ++club) {
        Stadion_Alterung(club);
        Stadion_Zwischenfall(club);
    }
    Aktueller_Manager = saved;
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        Aktueller_Manager = uint8_t(m);
        Talentsucher_Schritt();
        Angebote_Woche();
        if (Stadion_Zyklus % 3 == 0) Werbeangebote_Erzeugen(m);
    }
    Aktueller_Manager = saved;
    Transfermarkt_Entscheiden(0);
    Transfermarkt_Auffuellen();
    for (int e = 0; e < 40; ++e) {
        const int32_t slot = Slot_Ende_Vereine + e;
        // Two even draws let about one occupied market slot in four look for a buyer; each search
        // is followed by another with a chance of 1 in 3.
        if (Random_Range(0, 1) != 0 || (Kader_Slots[slot] & 0x0FFF) >= Anzahl_Spieler || Random_Range(0, 1) != 1)
            continue;
        do Kaeufer_Suchen(slot, Marktplatz(e), 0, -1);
        while (Random_Range(0, 2) == 0);
    }
    injuries();
    // Without a club for the first manager, the income, marketing, squad and statistics steps are
    // skipped for all managers.
    if (Manager_Verein(0) == Kein_Verein) return;
    for (int m = 0; m < Anzahl_Manager && m < 4; ++m) {
        Aktueller_Manager = uint8_t(m);
        uint8_t* r = Manager_Daten[m];
        if (r[MW::Wocheneinkommen]) {
            Spiel_Optionen[5] = 1;
            Konto_Buchen(uint8_t(m), -int32_t(r[MW::Wocheneinkommen]) * 1000, true);
        }
        marketing(m);
        squad_week(m);
        Wochenstatistik(m);
    }
    Aktueller_Manager = saved;
}
