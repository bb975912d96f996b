// Saved games of a running season, for program runs that need a state the first turn of a new
// game does not give. The game is the game's own: a new game of the default installation played
// by the season loop with scripted turns, each save written by the game's own save routine.
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <filesystem>

#include "datakit/generator.h"
#include "datakit/qv57/menue_skript.h"
#include "datakit/qv57/platform_session.h"
#include "league/auf_abstieg.h"
#include "league/basisdaten.h"
#include "league/neues_spiel.h"
#include "league/saison.h"
#include "league/slots.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/toto.h"
#include "league/welt.h"
#include "management/transfer_daten.h"
#include "menus/warnlampen.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"

namespace {

constexpr int32_t kMarketSlot = 0;  // the first turn with a contested transfer
constexpr int32_t kPoolSlot = 1;   // the first league match day's turn

// The settings a scripted season changes while it runs: no scene view and no TV report (both
// play in real time), no autosave. Each save holds the game's own settings.
struct RunSettings {
    static constexpr int kFields[3] = {24, 40, 97};
    uint8_t own[3] = {};
    void take() {
        for (int i = 0; i < 3; ++i) own[i] = Einstellungen[kFields[i]];
        Einstellungen[24] = 1, Einstellungen[40] = 1, Einstellungen[97] = 0;
    }
    bool save(int32_t slot) {
        uint8_t running[3];
        for (int i = 0; i < 3; ++i) running[i] = Einstellungen[kFields[i]], Einstellungen[kFields[i]] = own[i];
        const bool ok = Spielstand_Sichern(slot, 0);
        for (int i = 0; i < 3; ++i) Einstellungen[kFields[i]] = running[i];
        return ok;
    }
};

bool room_for_one_more(uint16_t club) {
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    return Kader_Anzahl(club, 3) < count - 1;
}

void bid(uint8_t* e, int i, uint16_t club, int32_t percent) {
    Feld_I16_Setzen(e + TE::Bieter + 2 * i, int16_t(club));
    Feld_I32_Setzen(e + TE::Gehalt + 4 * i, int32_t(int64_t(Feld_I32(e + TE::Gehaltsforderung)) * percent / 100));
    Feld_I32_Setzen(e + TE::Abloese + 4 * i, int32_t(int64_t(Feld_I32(e + TE::Forderung)) * percent / 100));
    e[TE::Laufzeit + i] = 12;  // a year: the asking wage as it stands
}

// A market entry without bids whose seller is a computer club, its fee well within manager 0's
// means, and a computer club of the first league with room in its squad, other than the seller.
bool contest_place(int32_t* place, uint16_t* rival) {
    const uint16_t mine = Manager_Verein(0);
    const int64_t means = int64_t(Manager_I32(0, MD::Kontostand)) + Manager_I32(0, MD::Kreditrahmen);
    if (!room_for_one_more(mine)) return false;
    for (int32_t k = 0; k < 40; ++k) {
        const uint8_t* e = Marktplatz(k);
        const uint16_t seller = Markt_Verkaeufer(e);
        if ((Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF) >= Anzahl_Spieler || Markt_Gebote(e) != 0 ||
            seller >= Anzahl_Vereine || Ist_Manager_Verein(seller))
            continue;
        if (Feld_I32(e + TE::Forderung) <= 0 || int64_t(Feld_I32(e + TE::Forderung)) * 2 > means ||
            e[TE::Mindestgehalt] > 110)
            continue;
        for (uint16_t c = 0; c < Anzahl_Ligavereine; ++c)
            if (c != mine && c != seller && Get_Liga(c) == 0 && !Ist_Manager_Verein(c) && room_for_one_more(c)) {
                *place = k;
                *rival = c;
                return true;
            }
    }
    return false;
}

// A market entry without bids whose seller is a computer club and whose asking fee lies between
// `least` and manager 0's means; -1 when none does or the squad is full.
int32_t buyable(int64_t least) {
    const uint16_t mine = Manager_Verein(0);
    const int64_t means = int64_t(Manager_I32(0, MD::Kontostand)) + Manager_I32(0, MD::Kreditrahmen);
    if (!room_for_one_more(mine)) return -1;
    for (int32_t k = 0; k < 40; ++k) {
        const uint8_t* e = Marktplatz(k);
        const uint16_t seller = Markt_Verkaeufer(e);
        if ((Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF) >= Anzahl_Spieler || Markt_Gebote(e) != 0 ||
            seller >= Anzahl_Vereine || Ist_Manager_Verein(seller) || e[TE::Mindestgehalt] > 110)
            continue;
        const int64_t fee = Feld_I32(e + TE::Forderung);
        if (fee >= least && fee * 5 / 4 <= means) return k;
    }
    return -1;
}

// Manager 0's club bids a quarter over the asking terms, the rival 15 percent; the countdown of 1
// has the entry decided at the week's end.
void contest(uint8_t* e, uint16_t rival) {
    bid(e, 0, Manager_Verein(0), 125);
    bid(e, 1, rival, 115);
    e[TE::Countdown] = 1;
}

// A scripted game's start: the seeds, the turns answered from the script, the new game's slot.
void scripted_start(uint32_t seed) {
    Runtime_Srand(seed);
    Lcg_State = seed;
    Zug_Skript_Aktiv = true;
    Aktueller_Slot = 20;
    Basisdaten_Laden();
    Menue_Antworten = Menue_Skript{};
}

// Its end: the script off, the game freed and the new game's slot left empty, as the installer
// makes it.
void scripted_end(datakit::qv57::PlatformSession& session) {
    Menue_Antworten = Menue_Skript{};
    Zug_Skript_Aktiv = false;
    Spieldaten_Freigeben();
    std::error_code ec;
    for (const auto& f : std::filesystem::directory_iterator(session.native(6, "spiel20"), ec))
        std::filesystem::remove(f.path(), ec);
}

}  // namespace

// Slot 0: the first turn of the game, whose market holds the contested transfer. Slot 1: the
// turn of the first league match day (the pool open), the market as the game left it.
namespace {

bool season_saves(const std::filesystem::path& dir) {
    datakit::qv57::PlatformSession session(dir);
    if (!session.ok()) return false;
    scripted_start(4711);
    bool ok = !Neues_Spiel_Fragen();
    RunSettings settings;
    settings.take();
    bool market = false, pool = false;
    Menue_Antworten.Ende_Nach_Zuegen = 40;  // a bound: the pool comes on the first league day
    Menue_Antworten.Bei_Zug = [&] {
        if (!market) {
            market = true;
            int32_t k = -1;
            uint16_t rival = 0;
            if (!contest_place(&k, &rival)) {
                ok = false;
                return;
            }
            uint8_t* e = Marktplatz(k);
            uint8_t before[Pool_Eintrag_Groesse];
            std::memcpy(before, e, sizeof before);
            contest(e, rival);
            ok = ok && settings.save(kMarketSlot);
            // The season goes on with the market as it was, in the new game's slot, so that
            // slot 0's files stay as saved.
            std::memcpy(e, before, sizeof before);
            Aktueller_Slot = 20;
        } else if (!pool && Toto_Offen && Toto_Anzahl == Toto_Spiele) {
            pool = true;
            ok = ok && settings.save(kPoolSlot);
            Menue_Antworten.Ende_Nach_Zuegen = Menue_Antworten.Zuege;
        }
    };
    if (ok) Saison_Schleife(0);
    scripted_end(session);
    return ok && market && pool;
}

}  // namespace

DATAKIT_VARIANT(qv57, season_saves) { return season_saves(dir); }

// The season's saves with slot 1's game cut off halfway, as a disk that failed while it was
// written leaves it: its description still shows the slot as taken.
DATAKIT_VARIANT(qv57, truncated_save) {
    if (!season_saves(dir)) return false;
    const std::filesystem::path game = datakit::qv57::PlatformSession(dir).native(6, "spiel1") / "game.97";
    std::error_code ec;
    const auto size = std::filesystem::file_size(game, ec);
    if (ec || size < 2) return false;
    std::filesystem::resize_file(game, size / 2, ec);
    return !ec;
}

// Slot 0: the turn of the second season's last league match day, in a game whose manager's club
// is at licence risk and stands seventh or worse. The default game (the full variant, in which
// the club reports a projected balance at the first league's 17th match day) is played with the
// manager buying in the first season's second half, so that the true result falls more than a
// million below the reported one: the audit finds the report embellished and imposes a
// condition, by the game's draw with this seed an expense limit. In the second season the manager
// buys until the season's fees paid reach that limit, which puts the licence at risk. The club
// stands between seventh place and the relegation places: only the licence sends it down.
DATAKIT_VARIANT(qv57, licence_save) {
    constexpr int16_t kClub = 12;
    constexpr uint32_t kSeed = 86;
    datakit::qv57::PlatformSession session(dir);
    if (!session.ok()) return false;
    scripted_start(kSeed);
    Menue_Antworten.Verein[0] = kClub;
    Menue_Antworten.Einstellungen[4] = 1;  // the easiest difficulty but one: the club starts with more money
    bool ok = !Neues_Spiel_Fragen();
    RunSettings settings;
    settings.take();
    // This manager follows his matches without the 3-D scenes: which set pieces come up, and so
    // how often the taker's window asks, hangs on every draw the scenes' commentary makes.
    settings.own[1] = 1;
    const uint16_t first_season = Saison_Nummer;
    bool saved = false;
    int32_t bids = 0;
    Menue_Antworten.Ende_Nach_Zuegen = 2000;  // a bound: two seasons' turns
    Menue_Antworten.Bei_Zug = [&] {
        const uint16_t club = Manager_Verein(0);
        const int L = Get_Liga(club);
        if (L >= Anzahl_Inlandsligen) return;
        const uint8_t goal = Manager_Daten[0][MD::Auflage];
        const int32_t result = Manager_I32(0, MD::Kontostand) - Manager_I32(0, MD::Saldo_Referenz);
        if (Saison_Nummer == first_season) {
            // After the report, a purchase that takes the season's result well below it.
            const int64_t short_of = int64_t(result) + 1500000 - Manager_I32(0, MD::Saldo_Saisonwende);
            if (Liga_Spieltag[0] > 17 && Liga_Spieltag[0] < Liga_Spieltage[0] - 4 && short_of > 0 &&
                Manager_I32(0, MD::Transferausgaben) == 0 && bids < 2) {
                const int32_t k = buyable(short_of * 4 / 5);
                if (k >= 0) bid(Marktplatz(k), 0, club, 125), ++bids;
            }
            return;
        }
        if (Saison_Nummer != first_season + 1) return;
        if (goal >> 5 != 2) {
            std::fprintf(stderr, "licence_save: condition %02x after the first season\n", goal);
            ok = false;
            Menue_Antworten.Ende_Nach_Zuegen = Menue_Antworten.Zuege;
            return;
        }
        const int64_t limit = int64_t(goal & 31) * 100000, paid = Manager_I32(0, MD::Transferausgaben);
        if (paid < limit && Liga_Spieltag[0] < Liga_Spieltage[0] - 6 && bids < 8) {
            const int32_t k = buyable(std::min<int64_t>(limit - paid, 300000));
            if (k >= 0) bid(Marktplatz(k), 0, club, 125), ++bids;
        }
        if ((Spieltag_Art >> L & 1) && Liga_Spieltag[L] == Liga_Spieltage[L] - 1 && !saved) {
            saved = true;
            Tabelle_Berechnen(L, 0, Liga_Spieltage[L], 7, Liga_Siegbonus[L]);
            int32_t place = -1;
            for (int p = 0; p < Liga_Groesse[L]; ++p)
                if (Club_An_Platz(L, p) == club) place = p;
            std::fprintf(stderr, "licence_save: league %d place %d, fees %lld of %lld, at risk %d\n", L,
                         place + 1, (long long)paid, (long long)limit, Finanz_Pruefung(Manager_Daten[0]));
            ok = ok && paid >= limit && Finanz_Pruefung(Manager_Daten[0]) != 0 && place >= 6 &&
                 place < Liga_Groesse[L] - Liga_Abstiegsplaetze[L] && settings.save(0);
            Menue_Antworten.Ende_Nach_Zuegen = Menue_Antworten.Zuege;
        }
    };
    if (ok) Saison_Schleife(0);
    scripted_end(session);
    return ok && saved;
}
