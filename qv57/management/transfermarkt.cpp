// Buyer search, market placement and squad placement.
#include "management/transfermarkt.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/aufstellung.h"
#include "league/news.h"
#include "league/spieldaten.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "management/kader_wechsel.h"
#include "management/spielerwert.h"
#include "management/suchprofil.h"
#include "management/transfer_daten.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"
#include "platform/text/font.h"

namespace {

// Finds buyers for players, puts players on the transfer market and enters them in a squad.
// Kaeufer_Suchen scores the league clubs with score_club, sorts them and takes the first that
// qualifies; with a market entry that club makes a bid through enter_bid, without one the player
// goes straight into its squad. Transfermarkt_Anbieten fills such an entry, and Spieler_In_Kader
// starts a fresh line-up record. All of them work on the shared table Kader_Slots, where the low
// 12 bits of a word are the player and Kein_Spieler there means a free slot.
constexpr int32_t kStrengthBound[10] = {69, 46, 23, 23, 5, 80, 90, 75, 75, 90};
constexpr int32_t kPlaceBonus[20] = {23, 22, 21, 19, 18, 17, 16, 14, 13, 12, 11, 10, 9, 7, 6, 5, 4, 3, 2, 0};

// Gives the manager number 0 to 3 or -1, so the result can index Manager_Daten once it is known
// not to be negative.
int human(uint16_t club) {
    uint8_t m = Kein_Manager;
    return Ist_Manager_Verein(club, &m) && m <= 3 ? m : -1;
}

uint16_t nation_of(uint16_t club) { return club < Anzahl_Topvereine ? 0 : Get_Verein_Nation(club); }

// Bidders are stored as signed 16-bit numbers with -1 for an unused bid, hence the cast of the
// club before comparing.
bool bids_for(const uint8_t* entry, uint16_t club) {
    for (int i = 0; i < 4; ++i)
        if (Markt_Bieter(entry, i) == int16_t(club)) return true;
    return false;
}

int32_t market_bids(uint16_t club) {
    int32_t n = 0;
    for (int k = 0; k < 40; ++k) n += bids_for(Marktplatz(k), club);
    return n;
}

// S is the buying score, which may be negative. G is how far the club's strength lies below what
// its league place calls for; it also raises the fee in enter_bid.
struct Score {
    int32_t S = 0, G = 0;
};

// One club's score as a buyer; false when it is out.
bool score_club(uint16_t c, int32_t pn, int32_t position, int32_t a, bool pass1, int32_t* foreign_seen,
                Score* out) {
    const int32_t cn = nation_of(c);
    // In the first pass every tenth foreign club that reaches this test is left out, starting with
    // the first, for players of nations 0 to 4. The counter belongs to the caller because it runs
    // on from club to club.
    if (pass1 && pn < 5 && pn != cn && (*foreign_seen)++ % 10 == 0) return false;
    const int32_t n = Kader_Anzahl(c, 3);
    // A club of nation 0 is out from 22 players, any other from 16.
    if (n > (cn == 0 ? 21 : 15)) return false;
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(c, &first, &count);
    if (pn != cn) {
        // Counted only when the player would be a foreigner. The first pass allows 4 in nation 0
        // and 3 elsewhere, the second 6 and 5, so a player nobody could take gets another chance.
        const int32_t k = Auslaender_Zaehlen(c, first, count, cn);
        if (k > 5 + (cn == 0 ? 1 : 0) - (pass1 ? 2 : 0)) return false;
    }
    int32_t sum = 0;
    uint8_t players[4] = {};
    for (int q = 0; q < 4; ++q) {
        uint16_t strength = 0;
        Mannschaftsstaerke(c, uint16_t(0x03 | 0x10 << q), &strength, &players[q]);
        if (players[q]) sum += strength;
    }
    int32_t S = cn == pn || pn > 4 ? 70 : 0;
    // The divisor stays 4 even if a position has no players, so a gap lowers the average: 80, 80,
    // 80 and none give 60.
    const int32_t t = sum / 4;
    int32_t G = 0;
    const uint8_t league = Get_Liga(c);
    if (league < Anzahl_Ligen && Liga_Spieltag[league] > 10) {
        const int32_t place = std::clamp(Get_Tabellenplatz(c), 0, 19);
        // Applies after match day 10. League 0 in place index 3 gives 69 + 19 = 88; a team of 80
        // looking at a player of 85 then has G = 8.
        const int32_t limit = kStrengthBound[league] + kPlaceBonus[place];
        if (t < limit && a > t) G = limit - t;
    }
    const int32_t d = std::abs(a - t);
    // A player close to the team's strength earns points, and a larger G widens the tolerance.
    // With G = 8 and d = 5 the draw starts at 11, so S grows by (8 + 14 - 5) * 16 + 100 = 372.
    // Outside the tolerance each point of difference costs 8.
    if (d < Random_Range(G + 3, G + 13)) S += (G + 14 - d) * 16 + 100;
    else S -= d * 8;
    const int32_t need = Positionsbedarf(c)[position] - players[position];
    const int32_t buying = Team_Taktik[c] >> 14 & 3;
    // Each player above the need costs 256, which normally outweighs the other points. Otherwise
    // each missing one adds 64, with one step granted even when the need is just met.
    if (need < 0) {
        S += need * 256;
    } else {
        int32_t add = need + 1;
        // Position 0 counts extra below two players: with none there and a need of 2, add is 3 + 8
        // = 11, worth 704 points.
        if (position == 0 && players[0] < 2) add += (2 - players[0]) * 4;
        S += add * 64;
        if (S > 1) {
            if (t > Random_Range(90, 98) && d < Random_Range(0, 20)) S += Random_Range(10, 40);
            S += 16 * buying;
        }
    }
    const int32_t L = cn == 0 ? 17 : 14;
    if (n < L) {
        // Open bids count as half a player each, rounded down, so a club does not overfill itself.
        // With 14 players and 3 bids in nation 0, free is 17 - (14 + 1) = 2, worth 256 points if d
        // is below 20.
        const int32_t free = L - (n + market_bids(c) / 2);
        if (free > 0 && d < free * 5 + 10) S += free * 128;
    }
    out->S = S;
    out->G = G;
    return true;
}

// The bid of club c with score S and gap G into bid i of the entry; a human manager's
// assistant bid may be withdrawn.
void enter_bid(uint8_t* entry, int32_t i, uint16_t c, uint16_t pl, const Score& sc, int32_t high_fee, int32_t years) {
    const uint16_t seller = Markt_Verkaeufer(entry);
    uint8_t terms;
    if (seller == 4094) {
        // Only for seller 4094 does the caller's years set the term; in the other branch it is
        // drawn here.
        terms = uint8_t(years * 12);
    } else {
        const bool loan = Random_Range(0, 6) == 4 && seller != Kein_Spieler;
        const int32_t y = loan ? 1 : Random_Range(1, 4);
        // The byte holds months, with bit 7 marking a loan: three years are 36, a one-year loan is
        // 12 + 128 = 140, and 152 is a loan of 24 months. Months must therefore stay below 128.
        terms = uint8_t(y * 12 + (loan ? 128 : 0));
        if (loan && Random_Range(0, 10) > 7) terms = 152;
    }
    // Club and term are stored before the price is worked out, because Marktpreis_Berechnen is
    // handed only the entry and the number of the bid.
    Feld_I16_Setzen(entry + TE::Bieter + 2 * i, int16_t(c));
    entry[TE::Laufzeit + i] = terms;
    uint32_t F = 0, W = 0;
    Marktpreis_Berechnen(entry, &F, &W, i);
    // r runs from 0 to 7. A score of 442 gives 5, cut to 4, and a buying tactic of 2 makes it 6,
    // so w is drawn from 90 up to 125 percent.
    const int32_t r = std::clamp(sc.S / 80, 0, 4) + (Team_Taktik[c] >> 14 & 3);
    const int32_t w = Random_Range(90, 95 + 5 * r);
    const int32_t f = high_fee ? Random_Range(120, 150) : w * (100 + sc.G) / 100;
    // Takes f percent of F, rounded down to 10000: 2345678 at 118 percent gives 276 * 10000 =
    // 2760000. The product is formed in 64 bits, as it would pass 32 bits from about 36 million
    // on. The wage is rounded down to 100 in the same way.
    const uint32_t fee = uint32_t(uint64_t(F) * uint32_t(f) / 1000000 * 10000);
    const uint32_t wage = uint32_t(uint64_t(W) * uint32_t(w) / 10000 * 100);
    Feld_I32_Setzen(entry + TE::Abloese + 4 * i, int32_t(fee));
    Feld_I32_Setzen(entry + TE::Gehalt + 4 * i, int32_t(wage));
    std::memset(entry + TE::Praemien + 7 * i, 0, 7);
    const int m = human(c);
    if (m < 0) return;
    const uint8_t* r_m = Manager_Daten[m];
    // Only the fee is held against the balance, plus the credit line if the manager lets the
    // assistant use it. 64 bits keep the sum from overflowing.
    int64_t means = Manager_I32(m, MD::Kontostand);
    if (r_m[MA::Assistent_Kredit]) means += Manager_I32(m, MD::Kreditrahmen);
    bool withdraw = int64_t(fee) > means;
    char a[32] = {}, b[32] = {}, text[300];
    // The question appears only for a bid the manager can pay; any answer other than 1 withdraws
    // it.
    if (!withdraw && r_m[MA::Assistent_Fragt]) {
        std::snprintf(text, sizeof text,
                      "Soll dem Transfermarktspieler\r%s ein Angebot gemacht werden\rAbl\x94se: %s   Gehalt: %s?",
                      Spieler_Name_Text(pl), Format_Money(a, int32_t(fee), 0x180, ""),
                      Format_Money(b, int32_t(wage), 0x180, ""));
        withdraw = Manager_Dialog(m, text, 0x0101) != 1;
    }
    if (withdraw) {
        // Clearing the bidder is enough to cancel the bid. Kaeufer_Suchen looks for this -1 to
        // report that none was made.
        Feld_I16_Setzen(entry + TE::Bieter + 2 * i, -1);
        return;
    }
    std::snprintf(text, sizeof text,
                  "Ihr Assistent hat Spieler %s ein Angebot unterbreitet. Sie k\x94nnen es im Transfermarkt \x84ndern.",
                  Spieler_Name_Text(pl));
    Spieler_News(m, "Kauf vorbereitet!", text, pl);
}

}  // namespace

bool Kaeufer_Suchen(int32_t slot, uint8_t* entry, int32_t high_fee, int32_t years) {
    if (slot < 0 || slot >= Slot_Tabelle_Groesse) return false;
    int32_t bid = -1;
    if (entry) {
        // The number of bids is used as the index of the new one, so existing bids have to fill
        // the entry from 0 without gaps. Four is the limit.
        bid = Markt_Gebote(entry);
        if (bid >= 4) return false;
    }
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    if (pl >= Anzahl_Spieler) return false;
    // Slots from Slot_Ende_Vereine on belong to no club and give -1, which excludes nobody in the
    // loop below.
    const int16_t h = slot < Slot_Ende_Vereine ? Get_Verein_Von_Slot(int16_t(slot)) : -1;
    const int32_t pn = Get_Spieler_Nation(pl);
    const int32_t position = int32_t(Spieler_Status[pl] & 3);
    const int32_t injury = int32_t(Spieler_Skills[pl] >> 27);
    const int32_t a = int32_t((Spieler_Skills[pl] >> 14 & 0x7F) + (Spieler_Skills[pl] >> 7 & 0x7F)) / 2;
    const bool injured_human_player = entry && h >= 0 && human(uint16_t(h)) >= 0 && injury != 0;
    const uint16_t seller = entry ? Markt_Verkaeufer(entry) : Kein_Spieler;
    int32_t foreign_seen = 0;
    // A market entry gets one pass with the strict limits. Direct placement tries again with the
    // looser ones when the first pass finds no club.
    for (int pass = 1; pass <= (entry ? 1 : 2); ++pass) {
        uint16_t ids[Anzahl_Ligavereine];
        uint32_t keys[Anzahl_Ligavereine];
        Score scores[Anzahl_Ligavereine];
        int32_t n = 0;
        for (uint16_t c = 0; c < Anzahl_Ligavereine; ++c) {
            if (int16_t(c) == h) continue;
            const int m = human(c);
            // A club led by a human manager is never given a player directly; it bids only if its
            // assistant is allowed to.
            if (m >= 0 && (!entry || !Manager_Daten[m][MA::Assistent_Bietet])) continue;
            // For an injured player of a human manager a value above 6 rules out every buyer; at
            // lower values each club needs a draw of 0 to stay in.
            if (injured_human_player && (injury > 6 || Random_Lcg(0, 15) != 0)) continue;
            Score sc;
            if (!score_club(c, pn, position, a, pass == 1, &foreign_seen, &sc)) continue;
            ids[n] = c;
            // The sort keys are unsigned, so the offset keeps negative scores in order: -500
            // becomes 99500 instead of a huge number. The scores are stored by club number and
            // stay valid after ids is sorted.
            keys[n] = uint32_t(sc.S + 100000);
            scores[c] = sc;
            ++n;
        }
        Sort_By_Value(ids, keys, n, 0);
        for (int32_t k = 0; k < n; ++k) {
            const uint16_t c = ids[k];
            uint16_t first = 0;
            uint8_t count = 0;
            Get_Kader_Bereich(c, &first, &count);
            // The seller is tested again because a player standing in the market window has no
            // club by slot, only in the entry.
            if (!count || (entry && (c == seller || bids_for(entry, c)))) continue;
            if (entry) {
                enter_bid(entry, bid, c, pl, scores[c], high_fee, years);
                // Just one club is tried for a bid. If the manager's assistant withdraws it, the
                // result is false and no other club takes its place.
                return Markt_Bieter(entry, bid) != -1;
            }
            const int32_t target = Freien_Kaderplatz_Suchen(first, count);
            if (target < 0) {
                Program_Error(44);
                return false;
            }
            // The player is written without flag bits, then the line-up is redone. The slot he
            // came from is not cleared here.
            Kader_Slots[target] = pl;
            Auto_Aufstellung(c, 100);
            return true;
        }
    }
    if (!entry) Program_Error(42);
    return false;
}

bool Transfermarkt_Anbieten(int32_t slot) {
    if (slot < 0 || slot >= Slot_Tabelle_Groesse) return false;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    if (pl >= Anzahl_Spieler) return false;
    if (Transferliste_Finden(pl, nullptr, nullptr, nullptr)) {
        Program_Error(56);
        return false;
    }
    if (Angebot_Finden(pl) >= 0) return false;
    // Has to run before the player is copied into the window, or it would find the copy made here.
    if (Marktplatz_Finden(slot)) {
        Meldung(Text(1354));
        return false;
    }
    int32_t place = -1;
    for (int k = 0; k < 40 && place < 0; ++k)
        if ((Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF) == Kein_Spieler) place = k;
    if (place < 0) {
        Meldung(Text(1355));
        return false;
    }
    // The player is copied, so he also keeps his old slot while on the market.
    Kader_Slots[Marktfenster_Erster_Slot + place] = pl;
    uint8_t* e = Marktplatz(place);
    int32_t percent;
    if (slot >= Marktfenster_Erster_Slot) {
        Feld_I16_Setzen(e + TE::Verkaeufer, int16_t(Kein_Spieler));
        percent = Random_Range(70, 105);
        e[TE::Mindestgehalt] = uint8_t(Random_Range(60, 96));
    } else {
        const uint16_t club = uint16_t(Get_Verein_Von_Slot(int16_t(slot)));
        // Bit 15 marks a seller led by a human manager.
        Feld_I16_Setzen(e + TE::Verkaeufer, int16_t(club | (human(club) >= 0 ? 0x8000 : 0)));
        percent = Random_Range(75, 122);
        if (club >= Anzahl_Topvereine) percent += Random_Range(5, 15);
        e[TE::Mindestgehalt] = uint8_t(Random_Range(92, 100));
    }
    e[TE::Preisfaktor] = uint8_t(percent);
    e[TE::Countdown] = uint8_t(Random_Range(5, 8));
    uint32_t fee = 0, wage = 0;
    Spielerwert_Berechnen(slot, 0, percent, &fee, &wage, 1, 0);
    // The asking fee is rounded down to full thousands: 1234567 becomes 1234000.
    Feld_I32_Setzen(e + TE::Forderung, int32_t(fee / 1000 * 1000));
    Feld_I32_Setzen(e + TE::Gehaltsforderung, int32_t(wage));
    // The place may hold bids from an earlier player. They are cleared to -1, as 0 is a valid club
    // number.
    for (int i = 0; i < 4; ++i) Feld_I16_Setzen(e + TE::Bieter + 2 * i, -1);
    // Comes last, since the search profiles are checked against the finished entry.
    for (int k = 0; k < Anzahl_Manager && k < 4; ++k) Suchprofil_Pruefen(k, e, pl, 1, 0);
    return true;
}

uint8_t* Spieler_In_Kader(int32_t manager, int32_t source, int32_t position, int32_t first_slot) {
    if (Aufstellung_Sperre || manager < 0 || manager > 4 || position < -1 || position >= 24) return nullptr;
    if (first_slot < 0 || first_slot + 24 > Slot_Tabelle_Groesse) return nullptr;
    // A position of -1 takes the first free slot; a given position is overwritten whatever it
    // holds.
    int32_t slot = position < 0 ? Freien_Kaderplatz_Suchen(first_slot, 24) : first_slot + position;
    if (slot < 0) {
        Meldung(Text(975));
        return nullptr;
    }
    // source has two forms: with the top four bits set it carries a player number, so 0xF123 is
    // player 291; otherwise it is a slot whose whole word is copied, flag bits included.
    if ((source & 0xF000) == 0xF000) Kader_Slots[slot] = uint16_t(source & 0x0FFF);
    else if (source >= 0 && source < Slot_Tabelle_Groesse) Kader_Slots[slot] = Kader_Slots[source];
    // Recomputed because position may have been -1. It is the index of the line-up record, which
    // must match the slot.
    position = slot - first_slot;
    uint8_t* e = Aufstellung[manager][position];
    e[AEK::Liga_Spiele] = e[AEK::Zwischen] = e[AEK::Europa_Spiele] = 0;
    std::memset(e + AE::Verlauf_Wert, 0, 36);
    e[AEK::Nach_Europa] = 2;
    for (int k = 0; k < 4; ++k) e[AE::Ordnung + k] = uint8_t(position < 2 ? 1 : Random_Range(2, 39));
    e[AE::Partner] = 255;
    Feld_I16_Setzen(e + AEK::Manndeckung, int16_t(Kein_Spieler));
    Feld_I16_Setzen(e + AEK::Manndeckung + 2, int16_t(Kein_Spieler));
    Feld_I16_Setzen(e + AEK::Position_A, 184);
    Feld_I16_Setzen(e + AEK::Position_A + 2, 88);
    e[AEK::Rekord_Symbol] = 89;
    e[AEK::Er_Wert] = uint8_t(Random_Range(40, 60));
    e[AE::Belastung] = 0;
    e[AE::Versicherung] = 0;
    e[AE::Merker] = 0;
    Feld_I16_Setzen(e + AE_Praemienwort, 0);
    // Places 0-10 get role 0, 11-16 role 1 and 17-23 role 2.
    e[AEK::Rolle] = uint8_t(position <= 10 ? 0 : position <= 16 ? 1 : 2);
    e[AE::Vertragsmonate] = 24;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    // The contract length is kept twice, in the record and in bits 9-14 of Spieler_Vertrag. Both
    // are set to 24 months and must be changed together.
    if (pl < Anzahl_Spieler) Spieler_Vertrag[pl] = (Spieler_Vertrag[pl] & ~(63u << 9)) | 24u << 9;
    uint32_t fee = 0, wage = 0;
    // Needs the slot to be filled already, as the player is found through it. Only the wage is
    // kept; the fee is dropped.
    Spielerwert_Berechnen(slot, 0, Random_Range(95, 105), &fee, &wage, 2, 0);
    Feld_I32_Setzen(e + AE::Wert, int32_t(wage));
    std::memset(e + AE_Praemien, 0, 7);
    return e;
}

// Returns an index into the whole slot table, not a place within the squad, or -1 when the range
// is full.
int32_t Freien_Kaderplatz_Suchen(int32_t first, int32_t count) {
    for (int32_t s = std::max(first, 0); s < first + count && s < Slot_Tabelle_Groesse; ++s)
        if ((Kader_Slots[s] & 0x0FFF) == Kein_Spieler) return s;
    return -1;
}

int32_t Marktplatz_Finden(int32_t slot) {
    if (slot < 0 || slot >= Slot_Tabelle_Groesse) return 0;
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    if (pl == Kein_Spieler) {
        // An empty slot is refused because its number would match the first free place of the
        // window.
        Program_Error(55);
        return 0;
    }
    for (int32_t k = 0; k < Marktfenster_Plaetze; ++k)
        if ((Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF) == pl) return k + 1;
    return 0;
}

// text must have room for 64 bytes. Without a font the name is returned at full length.
char* Vereinsname_Einpassen(char* text, uint16_t club, int32_t width, const Font* font) {
    if (club < Anzahl_Ligavereine) std::snprintf(text, 64, "%s", Team_Name_Text(club));
    else Get_Verein_Name(text, uint16_t(club | 0x4000));
    if (!font) return text;
    const auto too_wide = [&] { return int32_t(Text_Width(font, text)) > width; };
    if (too_wide()) {
        const char* best = nullptr;
        size_t best_len = 0;
        for (const char* p = text; *p;) {
            while (*p == ' ') ++p;
            const char* end = p;
            while (*end && *end != ' ') ++end;
            // The longest word stands for the name, the first one if two are equally long: "FC
            // Beispielstadt 09" becomes "Beispielstadt".
            if (size_t(end - p) > best_len) best = p, best_len = size_t(end - p);
            p = end;
        }
        if (best) {
            // Source and target lie in the same buffer and can overlap, which memmove allows.
            std::memmove(text, best, best_len);
            text[best_len] = 0;
        }
    }
    while (text[0] && too_wide()) text[std::strlen(text) >= 2 ? std::strlen(text) - 2 : 0] = 0;
    return text;
}
