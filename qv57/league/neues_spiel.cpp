// The new game's settings, the human managers' set-up and the questions before the first season.
#include "league/neues_spiel.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "league/aufstellung.h"
#include "league/auf_abstieg.h"
#include "league/basisdaten.h"
#include "league/news.h"
#include "league/kader_niveau.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/welt.h"
#include "league/wettbewerb.h"
#include "platform/kit/dialogs.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

int32_t Lokalderby_An = 0;
uint8_t Setup_Laeuft = 0;
const char* const Spezial_Namen[3] = {"Kaiser Franz", "Onkel Dagobert", "Stadionbauer"};

namespace {

// The limits add up to 76, the same as the upper clamp in Stadien_Originalgroesse. The filling
// loop there ends only because the eight counters can take that many units; change both together.
constexpr uint8_t kAbschnitt_Grenze[8] = {8, 12, 8, 10, 8, 12, 8, 10};

bool is_special(int m, int which) { return std::strcmp(Manager_Name(m), Spezial_Namen[which]) == 0; }

// The yes/no box with the general title; non-zero for yes.
bool ask(const char* text) { return Manager_Dialog(4, text, 0x0101) != 0; }

bool in_cup_lists(uint16_t club) {
    auto holds = [club](const uint16_t* list, int n) { return std::find(list, list + n, club) != list + n; };
    return holds(UEFA_Teilnehmer, 64) || holds(Landesmeister_Teilnehmer, 32) || holds(Pokalsieger_Teilnehmer, 32);
}

// League L of a record: its league byte, one lower from the third level on.
int32_t level_of(int m) {
    // Record values 2 and 3 both give 2, and value 4 gives 3, so money formulas built on this
    // treat the third and fourth league alike.
    const int32_t l = Manager_Daten[m][MD::Liga];
    return l > 2 ? l - 1 : l;
}

void set_both_balances(int m, int32_t amount) {
    Manager_I32_Setzen(m, MD::Kontostand, amount);
    Manager_I32_Setzen(m, MD::Saldo_Referenz, amount);
}

}  // namespace

void Stadien_Originalgroesse() {
    for (uint16_t club = 0; club < Anzahl_Topvereine; ++club) {
        uint8_t* r = Verein_Stadion[club];
        r[106] = 0;
        int32_t n = std::clamp<int32_t>(int32_t(Verein_Basiswert[club] / 1000), 1, 76);
        std::memset(r + 90, 0, 8);
        // Deals the units out one at a time in turn, starting with counter 1 and coming to counter
        // 0 last, skipping full ones. A base value of 10000 makes 10 units: one for each counter,
        // then a second for counters 1 and 2. Byte 106 ends up holding the total.
        for (int j = 1; n > 0; j = (j + 1) % 8)
            if (r[90 + j] < kAbschnitt_Grenze[j]) {
                ++r[90 + j];
                --n;
                ++r[106];
            }
        const int t = std::min<int>(Verein_Basisbyte[club], 4);
        for (int k = 0; k < 22; ++k) {
            const uint8_t v = Stadionvorlage[t][k];
            // Entries 16 and 17 would land on bytes 76 and 77, which are set to 1 after the loop.
            // A zero in the template leaves that entry's old bytes standing.
            if (k == 16 || k == 17 || !v) continue;
            r[k] = uint8_t(Random_Range(Stadion_Bereich[k][0], Stadion_Bereich[k][1]) * 4);
            if (k < 14) r[30 + k] = v;
            else r[60 + k] = uint8_t(v + (Spieljahre == 1 ? 1 : 0));
        }
        r[76] = r[77] = 1;
        for (int i = 22; i < 30; ++i) r[i] = uint8_t(Random_Range(100, 140));
    }
}

// Prepares the tables, then lets Welt_Initialisieren run the start menu. The two questions come
// only for a new game with the lowest mode bit set; a loaded game skips them and leaves
// Zufall_Startwert as it is.
bool Neues_Spiel_Fragen() {
    Festgeld_Angebote_Erzeugen();
    Liga_Tabellen_Ableiten();
    std::fill(std::begin(Umwerbung), std::end(Umwerbung), -1);
    const bool loaded = Welt_Initialisieren();
    if (!loaded) {
        if (Spielmodus & 1) {
            if (ask("M\x94" "chten Sie in diesem Spielstand\rLokalderbys ber\x81" "cksichtigen?")) Lokalderby_An = 1;
            if (ask("Sollen die Stadien Originalgr\x94\xE1" "en haben?")) Stadien_Originalgroesse();
        }
        Zufall_Startwert = Lcg_State;
    }
    Menue_Buttons_Freischalten(nullptr, 0);
    // 4 is none of the human managers 0-3, so code such as Nachwuchs_Spieltag returns at once
    // until a manager is chosen.
    Aktueller_Manager = 4;
    return loaded;
}

void Sponsorvertraege_Fest(int32_t m) {
    // Does nothing unless the first option is 1, or a one-year game has not yet played a matchday.
    // Callers can therefore call it without checking.
    if (!(Spiel_Optionen[0] == 1 || (Spieljahre == 1 && Spieltag_Zaehler == 0))) return;
    // In the top league at difficulty 0, x is 80 and y first 483333, then 604166 after the 125
    // percent. A third of that, cut to full 10000s, gives 200000 for each of the three places.
    const int32_t x = 80 - 20 * level_of(m);
    int32_t y = (x * 60000 + 1000000) / 12;
    y = (125 - 5 * Schwierigkeit) * y / 100;
    const int32_t amount = (y / 30000) * 10000;
    for (int slot : {0, 14, 15}) {
        uint8_t* c = &Manager_Daten[m][MD::Vertraege + 24 * slot];
        std::memcpy(c, &amount, 4);
        // Byte 5 is where Sponsor_Angebot_Annehmen stores the duration, so these contracts start
        // with a duration of 1.
        c[5] = 1;
    }
}

// Derives everything from the club and league byte already in the record, so both must be set
// first. It serves new games, added managers and takeovers; new_game also redraws the players'
// status field, and adding takes the real squad size instead of 20.
void Manager_Verein_Einrichten(int32_t m, int32_t new_game, int32_t adding) {
    uint8_t* r = Manager_Daten[m];
    Sponsorvertraege_Fest(m);
    r[639] = uint8_t(std::max(14, 20 - 2 * int(r[MD::Liga])));
    const uint16_t club = Manager_Verein(m);
    Manager_I32_Setzen(m, 3444, Liga_Erster_Verein[Get_Liga(club) % Anzahl_Ligen] + 10);
    // Youth teams start in the class matching the league, at most 2, all at place 6. The levels
    // 82, 67 and 52 lie just above the targets for that place, which are 79, 64 and 51.
    const int d = std::min<int>(r[MD::Liga], 2);
    if (m < 4) {
        uint8_t* y = Nachwuchs[m];
        for (int i = 0; i < 3; ++i) {
            y[i] = uint8_t(82 - 15 * d);
            y[3 + i] = 6;
            y[6 + i] = uint8_t(d);
            const int32_t v = 10000;
            std::memcpy(y + 28 + 4 * i, &v, 4);
        }
    }
    r[670] = 60, r[671] = 30, r[672] = 30;
    if (new_game) std::memset(r + 107, 2, 13);
    for (int i = 0; i < 6; ++i) Manager_U16_Setzen(m, 2262 + 2 * i, 550);
    if (m < 4) std::memset(Manager_Werte + 60 * m, 100, 60);
    const int32_t n = new_game && !adding ? 20 : Kader_Anzahl(club, 2);
    Bonusdatei_Anwenden();
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    for (int32_t k = 0; k < n && k < count && k < 24; ++k) {
        const uint16_t p = Kader_Slots[first + k] & 0x0FFF;
        // A slot without a valid player is skipped but still uses up its k, so line-up index and
        // squad slot keep matching.
        if (p >= Anzahl_Spieler) continue;
        if (new_game) {
            // The five bits from 21 are cleared before the new value is put in; without that, old
            // bits would mix with the drawn 4 to 9.
            Spieler_Status[p] &= ~(0x1Fu << 21);
            Spieler_Status[p] |= uint32_t(Random_Range(4, 9)) << 21;
        }
        Spieler_In_Kader(m, first + k, k, first);
        const int32_t e = Random_Range(5, 35);
        Aufstellung[m][k][13] = 100;
        Aufstellung[m][k][12] = uint8_t(e);
        // The same drawn number goes into line-up byte 12 and the six-bit contract field at bit 9,
        // so the two agree. At most 35, it fits below 64.
        Spieler_Vertrag[p] = (Spieler_Vertrag[p] & ~(0x3Fu << 9)) | uint32_t(e) << 9;
    }
    std::memset(Manager_Verein_Info[m], 0xFF, sizeof Manager_Verein_Info[m]);
}

// Fills the selection bytes, shows the menu, copies the answers into the game's settings and then
// sets up each manager from number `already` on. With managers already playing, the menu is shown
// once and their records serve as its starting values.
bool Neues_Spiel_Einstellungen(uint8_t already) {
    uint8_t* a = Spielauswahl;
    if (already) {
        a[0] = uint8_t(Spielmodus & 1), a[1] = uint8_t(Spielmodus >> 1 & 1);
        a[2] = uint8_t(Anzahl_Manager - 1), a[3] = uint8_t(Spieljahre - 1), a[4] = Schwierigkeit;
        a[5] = Spiel_Optionen[0];
        a[19] = a[20] = a[22] = a[24] = 1;
        a[23] = Schwierigkeit == 0 ? 1 : 0;
        a[21] = 0;
        std::memset(a + 10, 0xFF, 8);
        for (int m = 0; m < already && m < 4; ++m) {
            a[10 + m] = Manager_Daten[m][MD::Bild];
            a[14 + m] = uint8_t(Manager_Verein(m));
        }
        a[18] = already;
    } else {
        // Left unchanged, these mean mode 1, one manager, five years, difficulty 4 and option 3,
        // since the manager and year bytes count from zero.
        const uint8_t preset[6] = {1, 0, 0, 4, 4, 3};
        std::memcpy(a, preset, 6);
    }
    for (;;) {
        // Byte 9 is the menu's request to load and must be cleared for each pass. If loading
        // fails, the menu simply comes up again.
        a[9] = 0;
        Spielstart_Menue(a);
        Anzahl_Manager = uint8_t(std::clamp(a[2] + 1, 1, 4));
        Spieljahre = uint8_t(std::clamp(a[3] + 1, 1, 10));
        if (!already) Spieljahre_Rest = Spieljahre;
        Schwierigkeit = uint8_t(std::min<int>(a[4], 9));
        Spielmodus = a[0] + 2 * a[1];
        Spiel_Optionen[0] = std::min<uint8_t>(a[5], 3);
        if (already || !a[9]) break;
        if (Call_Laden(1, 1)) return true;
    }
    if (!already) Start_News_Senden(255);
    // Packs the three settings into one number: five years, option 3 and difficulty 4 give 20 + 3
    // + 256 = 279. Years and option reach at most 43, so they stay below the difficulty's 64.
    const uint16_t kennung = uint16_t(Spieljahre * 4 + Spiel_Optionen[0] + Schwierigkeit * 64);
    // Changing the settings of a running game turns the number into 0. It then stays 0, because a
    // computed number is at least 4 and so differs from it.
    Einstellungs_Kennung = already && kennung != Einstellungs_Kennung ? 0 : kennung;
    // Set only after the menu loop, so the early return for a loaded game does not leave the flag
    // standing.
    Setup_Laeuft = 1;
    if (!already) {
        Manager_I32_Setzen(4, MD::Kontostand, 1000000);
        Manager_I32_Setzen(4, MD::Saldo_Referenz, 1000000);
    }
    const uint8_t only_national = Spielmodus == 2 ? 1 : 0;
    a[25] = a[26] = a[27] = a[30] = only_national;
    if (already && Schwierigkeit == 0)
        for (int m = 0; m < already && m < 4; ++m) set_both_balances(m, 50000000);
    for (int m = already; m < Anzahl_Manager && m < 4; ++m) {
        Aktueller_Manager = uint8_t(m);
        uint8_t* r = Manager_Daten[m];
        std::memset(r + 107, 2, 13);
        for (int i = 0; i < 5; ++i) Manager_U16_Setzen(m, 2292 + 2 * i, 0xFFFF);
        for (int e = 0; e < 4; ++e) r[415 + 26 * e] = 64;
        Manager_Eindeutig_Machen(m);
        a[6] = uint8_t(Manager_Verein(m));
        Startwahl_Manager(a);
        r[MD::Liga] = uint8_t(std::clamp(a[8] - 1, 0, Anzahl_Ligen - 1));
        const int32_t s = a[7];
        Manager_U16_Setzen(m, MD::Verein, uint16_t(int8_t(a[6]) & 0xFF));
        Manager_Eindeutig_Machen(m);
        a[10 + m] = r[MD::Bild];
        a[14 + m] = uint8_t(Manager_Verein(m));
        uint16_t club = Manager_Verein(m);
        // Looks for the club number a first-league manager will take over in the exchange below.
        // It passes over managed clubs, clubs in the three cup lists and the winners of
        // competitions 19 and 15.
        uint16_t c = uint16_t(Spieljahre > 1 ? m + 11 : m + 1);
        if (Spieljahre <= 1) Einstellungen[54] = 0;
        while (c < Anzahl_Ligavereine &&
               (Ist_Manager_Verein(c) || in_cup_lists(c) || Wettbewerb_U16(19, WB::Sieger) == c ||
                Wettbewerb_U16(15, WB::Sieger) == c))
            ++c;
        Team_Merkmale[club] |= 0x1000;
        if (already) Spielerpool_Entfernen(1, club);
        const int l0 = r[MD::Liga];
        // The chosen league differs from the club's own, so the club changes places with one
        // there: c in the top league, elsewhere a random club no manager holds. Setting c to 0
        // then stops the second exchange below.
        if (Get_Liga(club) != l0) {
            uint16_t d = c;
            if (l0 != 0)
                do d = uint16_t(Random_Lcg(Liga_Erster_Verein[l0], Liga_Erster_Verein[l0] + 12));
                while (Ist_Manager_Verein(d));
            if (already) Spielerpool_Entfernen(1, d);
            Vereine_Tauschen(club, d);
            Kader_Niveau_Setzen(club, 0);
            c = 0;
        }
        if (l0 == 0 && c != 0 && !already) Vereine_Tauschen(Manager_Verein(m), c);
        // The exchanges carry the manager's club to its new number.
        club = Manager_Verein(m);
        Kader_Niveau_Setzen(club, is_special(m, 0) ? 99 : s + 1);
        if (already) Transferliste_Bereinigen(m);
        // The shown-match flag: at most four teams of the manager's group keep it.
        const bool national = club >= Kein_Verein;
        const int from = national ? Kein_Verein : 0, to = national ? Anzahl_Teams : Kein_Verein;
        // Returns the number of flagged teams and the highest flagged one, so the loop below takes
        // flags away from the end of the group.
        auto flagged = [&] {
            int n = 0, last = -1;
            for (int t = from; t < to; ++t)
                if (Team_Bonus[t] & 0x80) ++n, last = t;
            return std::make_pair(n, last);
        };
        if (Spielmodus == 2) {
            for (auto f = flagged(); f.first >= 5; f = flagged()) Team_Bonus[f.second] &= 0x3F;
            Team_Bonus[Kein_Verein] |= 0x80;
        } else if (flagged().first < 4) {
            Team_Bonus[club] = uint8_t((Team_Bonus[club] & 0x3F) | 0x80);
        }
        r[640] = 50;
        Manager_Verein_Einrichten(m, 1, already);
        // Difficulty 4 starts with 2200000 and difficulty 9 with 1200000. The special name checked
        // below comes later and overrides this amount.
        const int32_t start = Schwierigkeit == 0 ? 50000000 : 3000000 - 200000 * Schwierigkeit;
        set_both_balances(m, start);
        Manager_I32_Setzen(m, 3440, Vermoegen_Berechnen(0x9E, 0, 0) + 1000000);
        if (is_special(m, 1)) set_both_balances(m, 50000000);
        if (is_special(m, 2) && club < Anzahl_Vereine) Stadion_Erzeugen(Verein_Stadion[club], 5, 1);
        r[553] = r[554] = 15;
        Manager_I32_Setzen(m, MD::Kreditrahmen, 400000 - 100000 * level_of(m));
        Manager_I32_Setzen(m, 804, 1);
        Auto_Aufstellung(club, 100);
    }
    Bonusdatei_Anwenden();
    if (!already) std::fill(std::begin(Neuzugaenge), std::end(Neuzugaenge), uint16_t(0x0FFF));
    Setup_Laeuft = 0;
    return false;
}

void Manager_Neu_Einrichten(int32_t m, uint16_t club, int16_t* week_words, uint8_t* week_bytes, int32_t balance) {
    if (m < 0 || m > 3) return;
    uint8_t* r = Manager_Daten[m];
    // The name takes up the bytes from MD::Name to MD::Historie. It and the picture are the only
    // things carried over the clearing of the record.
    char name[MD::Historie - MD::Name];
    std::memcpy(name, r + MD::Name, sizeof name);
    const uint8_t picture = r[MD::Bild];
    std::memset(r, 0, Manager_Groesse);
    std::memcpy(r + MD::Name, name, sizeof name);
    r[MD::Bild] = picture;
    Manager_U16_Setzen(m, MD::Verein, club);
    Transferliste_Bereinigen(m);
    r[MD::Liga] = Get_Liga(club);
    // Both week arrays may be null; their entries are then left alone.
    if (week_words) week_words[m] = -1;
    if (week_bytes) week_bytes[m] = uint8_t(33 - Saisonende_Flag);
    r[553] = r[554] = 15;
    Manager_Optionen[m][4] = 0xFF;
    for (int e = 0; e < 5; ++e) {
        uint8_t* entry = r + 415 + 26 * e;
        entry[0] = 64, entry[5] = 31, entry[7] = 99;
    }
    for (int e = 0; e < 48; ++e) r[MD::Historie + 3 * e] = 0xFF;
    set_both_balances(m, balance);
    Manager_I32_Setzen(m, 3440, Vermoegen_Berechnen(0x9E, 0, 0) + 1000000);
    std::memcpy(r + MD::Saldo_Saisonwende, r + 796, 4);
    for (int i = 0; i < 5; ++i) Manager_U16_Setzen(m, 2292 + 2 * i, 0xFFFF);
    Manager_Verein_Einrichten(m, 0, 0);
    if (Spieljahre == 1) return;
    // A draw of 1 or 2 leaves out the shirt or television contract; higher draws leave out none.
    // Boards, kind 0, are tried every time.
    const int32_t u = Random_Range(1, 6);
    for (int kind = 0; kind < 3; ++kind) {
        if (kind == u) continue;
        int32_t offer = -1;
        const uint8_t saved = Aktueller_Manager;
        // Bestes_Werbeangebot takes no manager, so the current one is switched for the search and
        // restored afterwards. Each miss, including the answer 255, makes new offers; after 20
        // misses the kind stays without a contract.
        Aktueller_Manager = uint8_t(m);
        for (int guard = 0; guard < 20 && offer < 0; ++guard) {
            if (Random_Range(0, 2) < 2) offer = Bestes_Werbeangebot(kind);
            if (offer == 255) offer = -1;
            if (offer < 0) Werbeangebote_Erzeugen(m);
        }
        Aktueller_Manager = saved;
        if (offer >= 0) Sponsor_Angebot_Annehmen(m, kind, offer, Random_Range(1, 26));
    }
}

void Sponsor_Angebot_Annehmen(int32_t m, int32_t kind, int32_t offer, int32_t duration) {
    // The open offers: ten of 12 bytes per kind (boards, shirt, TV) from record byte 2316.
    if (m < 0 || m > 4 || kind < 0 || kind > 2 || offer < 0 || offer > 9) return;
    uint8_t* r = Manager_Daten[m];
    // Offer 3 of kind 1 starts at byte 2316 + 120 + 36 = 2472.
    uint8_t* o = r + 2316 + 120 * kind + 12 * offer;
    auto place = [r](int p) { return r + MD::Vertraege + 24 * p; };
    if (kind == 0) {
        const int boards = std::min<int>(o[4], 14);
        for (int i = 0; i < boards; ++i) {
            std::memcpy(place(13 - i), o, 12);
            // In the offer, byte 4 is the number of boards; in the contract it becomes the group
            // number shared by the boards of one deal. The counter moves on only after all have
            // been placed.
            place(13 - i)[4] = Werbe_Zaehler;
            place(13 - i)[5] = uint8_t(duration);
        }
        ++Werbe_Zaehler;
    } else {
        std::memcpy(place(13 + kind), o, 12);
        place(13 + kind)[5] = uint8_t(duration);
    }
    // Zeroes only the offer's amount, after it has been copied, so the same offer no longer
    // carries money.
    std::memset(o, 0, 4);
    Werbevertraege_Sortieren(0);
}
