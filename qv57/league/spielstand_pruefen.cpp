// The ranges of a loaded game's fields. A save whose check byte is right can still hold values
// the game never makes (edited by hand, or written by a damaged program): every count, index
// and amount that later code uses to index a table or to do sums is checked before the game
// takes the file.
#include <cstdint>

#include "host/log.h"
#include "league/geld.h"
#include "league/spieldaten.h"
#include "league/spielstand.h"
#include "league/wettbewerb.h"
#include "management/transfer_daten.h"
#include "management/werbung.h"

namespace {

// The game takes money away above a balance of 100,000,000 DM; no amount of a real game comes
// near ten times that.
constexpr int64_t kGeld_Grenze = 1000000000;
// Contract places of the manager record: boards 0-13, shirt, TV, each of two halves.
constexpr int kVertragsplaetze = 16;
constexpr int kVertragsplatz_Groesse = 2 * WA::Groesse;

// The first field found out of range, for the log.
const char* fehler = nullptr;
bool falsch(const char* feld) {
    fehler = feld;
    return false;
}

bool geld(int32_t v) {
    return v >= -kGeld_Grenze && v <= kGeld_Grenze;
}
bool geld_feld(const uint8_t* p) {
    return geld(Feld_I32(p));
}
bool verein_oder_keiner(uint16_t c) {
    return c < Anzahl_Vereine || c == Kein_Verein;
}
bool spieler_oder_keiner(uint16_t p) {
    return (p & 0x0FFF) < Anzahl_Spieler || (p & 0x0FFF) == Kein_Spieler;
}
bool team_oder_keins(int16_t t) {
    return t == -1 || (t >= 0 && t < Anzahl_Teams);
}

bool manager_pruefen() {
    if (Anzahl_Manager < 1 || Anzahl_Manager > 4) return falsch("Anzahl_Manager");
    // Between turns the current manager may stand past the count (4 after a new game's set-up,
    // a manager who left): it must name one of the five records.
    if (Aktueller_Manager > 4) return falsch("Aktueller_Manager");
    if (Nationalteam_Phase > 1 || Nationalteam_Manager > 4) return falsch("Nationalteam_Phase");
    // The phase ends by putting the saved count back.
    if (Gesicherte_Managerzahl > 4 || (Nationalteam_Phase && Gesicherte_Managerzahl < 1))
        return falsch("Gesicherte_Managerzahl");
    if (Zug_Anzahl > 4 || Zug_Position > 4) return falsch("Zug_Anzahl");
    for (uint16_t m : Zugfolge)
        if (m > 3) return falsch("Zugfolge");
    for (int m = 0; m < 5; ++m)
        if (!verein_oder_keiner(Manager_Verein(m))) return falsch("Manager_Daten Verein");
    return true;
}

bool geld_pruefen() {
    for (int m = 0; m < 5; ++m) {
        const uint8_t* r = Manager_Daten[m];
        for (int f : {MD::Kontostand, MD::Kreditrahmen, MD::Saldo_Saisonwende, MD::Saldo_Referenz,
                      MV::Werbung_1, MV::Werbung_2, MV::Transfersaldo})
            if (!geld_feld(r + f)) return falsch("Manager_Daten Geld");
        for (int k = 0; k < kVertragsplaetze; ++k)
            for (int h = 0; h < 2; ++h)
                if (!geld_feld(r + MD::Vertraege + kVertragsplatz_Groesse * k + WA::Groesse * h + WA::Wert))
                    return falsch("Manager_Daten Vertraege");
        for (int i = 0; i < 10; ++i)
            if (!geld_feld(r + MG::Wertpapiere + MG::Wertpapier_Groesse * i))
                return falsch("Manager_Daten Wertpapiere");
        for (int i = 0; i < 24; ++i)
            if (!geld_feld(Aufstellung[m][i] + AE::Wert) || !geld_feld(Aufstellung[m][i] + AE_Gezahlt))
                return falsch("Aufstellung Gehalt");
    }
    for (int m = 0; m < 4; ++m)
        for (int k = 0; k < 6; ++k)
            if (!geld_feld(Nachwuchs[m] + 16 + 4 * k)) return falsch("Nachwuchs");
    for (int32_t v : Zahlungsvertraege)
        if (!geld(v)) return falsch("Zahlungsvertraege");
    for (int32_t v : Festgeld_Angebote)
        if (!geld(v)) return falsch("Festgeld_Angebote");
    for (const auto& e : Spielerpool)
        for (int k = 0; k < 4; ++k)
            if (!geld_feld(e + 12 + 4 * k) || !geld_feld(e + 28 + 4 * k)) return falsch("Spielerpool Geld");
    return true;
}

// The formations' points lie on the line-up board of 350 x 177.
bool aufstellungen_pruefen() {
    for (const auto& manager : Aufstellung_Vorlage)
        for (const auto& mode : manager)
            for (const auto& formation : mode)
                for (int i = 0; i < 22; ++i)
                    if (formation[i] < 0 || formation[i] > (i < 11 ? 350 : 177)) return falsch("Aufstellung_Vorlage");
    return true;
}

bool kalender_pruefen() {
    if (Saison_Tag > 364 || Saison_Starttag > 365) return falsch("Saison_Tag");
    if (Saison_Nummer > 255) return falsch("Saison_Nummer");
    // A league's results row has room for 38 match days.
    for (uint8_t played : Liga_Spieltag)
        if (played > 38) return falsch("Liga_Spieltag");
    return Toto_Anzahl <= 11 || falsch("Toto_Anzahl");
}

bool spieler_pruefen() {
    for (int32_t s = 0; s < Slot_Tabelle_Groesse; ++s)
        if (!spieler_oder_keiner(Kader_Slots[s])) return falsch("Kader_Slots");
    for (const auto& e : Spielerpool) {
        if (!spieler_oder_keiner(uint16_t(Feld_I16(e + 8)))) return falsch("Spielerpool Spieler");
        for (int k = 0; k < 4; ++k)
            if (!team_oder_keins(Feld_I16(e + 2 * k))) return falsch("Spielerpool Verein");
    }
    for (uint32_t t : Transferliste)
        if (t && !spieler_oder_keiner(uint16_t(t & 0x0FFF))) return falsch("Transferliste");
    for (int32_t mark : Umwerbung)
        if (mark != -1 && ((mark & 31) > 4 || !spieler_oder_keiner(uint16_t(mark >> 10 & 0x0FFF))))
            return falsch("Manager_Merker");
    for (const auto& a : Angebote)
        if (Feld_I32(a + 8) && (!team_oder_keins(Feld_I16(a + 2)) || !team_oder_keins(Feld_I16(a + 4))))
            return falsch("Angebote");
    return true;
}

// The lists a competition record counts into (teams), by record: the fixed draws hold their
// template's count, the lists of the day's and the postponed matches their whole length.
bool wettbewerbe_pruefen() {
    for (int r = 0; r < Anzahl_Wettbewerbe; ++r) {
        const uint8_t n = Wettbewerbe[r][WB::Anzahl];
        const int limit = r == 22 ? 80 : r == 24 || r == 30 ? 60 : 64;
        if (n > limit) return falsch("Wettbewerbe Anzahl");
        if (Wettbewerbe[r][WB::Folgestufe] >= Anzahl_Wettbewerbe ||
            Wettbewerbe[r][WB::Parallelgruppe] >= Anzahl_Wettbewerbe)
            return falsch("Wettbewerbe Stufen");
    }
    for (uint8_t a : Aktive_Wettbewerbe)
        if (a >= Anzahl_Wettbewerbe) return falsch("Aktive_Wettbewerbe");
    return true;
}

}  // namespace

bool Spielstand_Werte_Pruefen() {
    fehler = nullptr;
    if (manager_pruefen() && geld_pruefen() && kalender_pruefen() && spieler_pruefen() &&
        wettbewerbe_pruefen() && aufstellungen_pruefen())
        return true;
    HOST_LOG("save", Info, "a field out of range: %s", fehler);
    return false;
}
