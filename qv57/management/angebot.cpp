// The offers screen's rules: the direct-purchase places, offering a player, the bid's
// submission with its thresholds, counter-offers and contract offers, and one bonus entry.
#include "management/angebot.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/kader_wechsel.h"
#include "management/marktwoche.h"
#include "management/monatsgeld.h"
#include "management/spielerwert.h"
#include "management/transfer.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "platform/kit/calculator.h"
#include "platform/kit/dialogs.h"
#include "platform/system/common.h"

uint8_t Transfermodus = 0;
uint8_t Angebot_Sofort_Entscheiden = 0;
int32_t Angebot_Slot = 0;
int32_t Angebot_Leihe = 0;
int32_t Angebot_Schaetzung = 100;
int32_t Vertragsjahre_Position = 1;

namespace {

const char* money(char* buffer, uint32_t amount) {
    return Format_Money(buffer, int32_t(amount), 0x180, "");
}

int human_of(uint16_t club) {
    uint8_t m = 255;
    return Ist_Manager_Verein(club, &m) && m < 4 ? m : -1;
}

// Pays the fee and moves the player to the current manager's club on bid q.
void deal(int32_t k, int32_t q) {
    uint8_t* e = Marktplatz(k);
    const int32_t m = Aktueller_Manager, s = Marktfenster_Erster_Slot + k;
    const uint16_t club = Manager_Verein(m), seller = Markt_Verkaeufer(e), pl = Kader_Slots[s] & 0x0FFF;
    const int32_t position = seller < Anzahl_Vereine ? Kader_Position(seller, pl) : -1;
    if (Abloese_Zahlen(m, human_of(seller), Markt_Abloese(e, q), position))
        Transfer_Durchfuehren(seller, s, club, e, q);
}

}  // namespace

bool Kaufangebot_Starten(int32_t slot, int32_t loan, int32_t price_factor, int32_t min_wage_percent,
                         int32_t prepare_only, int32_t place) {
    if (place < 0 || place > 3 || slot < 0 || slot >= Slot_Tabelle_Groesse) return false;
    uint8_t* e = Marktplatz(40 + place);
    const uint16_t pl = Kader_Slots[slot] & 0x0FFF;
    const int16_t club = Get_Verein_Von_Slot(int16_t(slot));
    std::memset(e, 0, Pool_Eintrag_Groesse);
    uint16_t seller = club < 0 ? Kein_Spieler : uint16_t(club);
    uint32_t W = 0;
    const int sm = seller < Anzahl_Vereine ? human_of(seller) : -1;
    if (!prepare_only && sm >= 0) {
        const int32_t position = Kader_Position(seller, pl);
        if (position >= 0 && position < 24) W = uint32_t(Feld_I32(Aufstellung[sm][position] + AE::Wert));
        seller |= 0x8000;
    }
    if (Transfermodus == 2) {
        const int32_t i = Angebot_Finden(pl);
        if (i >= 0) W = uint32_t(Feld_I32(Vertragsangebot(i) + VA::Gehalt));
    }
    Feld_I16_Setzen(e + TE::Verkaeufer, int16_t(seller));
    for (int i = 0; i < 4; ++i) Feld_I16_Setzen(e + TE::Bieter + 2 * i, -1);
    e[TE::Preisfaktor] = uint8_t(price_factor);
    e[TE::Mindestgehalt] = uint8_t(min_wage_percent);
    uint32_t fee = 0, wage = 0;
    Spielerwert_Berechnen(slot, 0, price_factor, &fee, &wage, 1, 0);
    Feld_I32_Setzen(e + TE::Forderung, int32_t(fee / 1000 * 1000));
    Feld_I32_Setzen(e + TE::Gehaltsforderung, int32_t(std::max(wage, W)));
    Kader_Slots[Marktfenster_Erster_Slot + 40 + place] = pl;
    if (prepare_only) return true;
    Get_Tabelle_Angebot(40 + place, loan, -1, 1);
    return false;
}

void Spieler_Anbieten(int32_t position, int32_t first_slot) {
    const int32_t m = Aktueller_Manager;
    if (m > 3 || position < 0 || position > 23) return;
    const uint16_t club = Manager_Verein(m);
    int32_t offered = 0;
    for (int32_t k = 0; k < 40; ++k)
        if ((Kader_Slots[Marktfenster_Erster_Slot + k] & 0x0FFF) != Kein_Spieler &&
            Markt_Verkaeufer(Marktplatz(k)) == club)
            ++offered;
    uint8_t* entry = Aufstellung[m][position];
    const uint16_t pl = Kader_Slots[first_slot + position] & 0x0FFF;
    if (offered > 2)
        Meldung(Text(1316));
    else if (entry[AEK::Saison_Angebote] > 2)
        Meldung(Text(1317));
    else if (entry[AE::Merker] & 0x20)
        Meldung(Text(1318));
    else if (Transferliste_Finden(pl, nullptr, nullptr, nullptr))
        Meldung(Text(1319));
    else if (Transfermarkt_Anbieten(first_slot + position))
        ++entry[AEK::Saison_Angebote];
}

bool Praemie_Eingeben(uint8_t* value, int32_t kind, char*, char*) {
    if (!value || kind < 0 || kind > 6) return false;
    static const int32_t steps[4] = {50, 40, 30, 20};
    const bool amount = kind >= 3;
    const int32_t max = amount ? 1000 : 20, step = amount ? steps[kind - 3] : 1;
    const int32_t start = *value == 255 ? 0 : *value * (amount ? 5 : 1);
    const int32_t r = Rechner_Eingabe(Text(681 + kind), 0, max, 0, 1, step, start);
    if (r < 0) return false;
    *value = uint8_t(amount ? std::min(r, max) / 5 : std::min(r, max));
    return true;
}

int32_t Angebot_Gebot_Suchen(const uint8_t* entry) {
    const int16_t club = int16_t(Manager_Verein(Aktueller_Manager));
    for (int32_t i = 0; i < 4; ++i)
        if (Markt_Bieter(entry, i) == club) return i;
    for (int32_t i = 0; i < 4; ++i)
        if (Markt_Bieter(entry, i) == -1) return i;
    return -1;
}

int32_t Angebot_Abgeben(int32_t k, int32_t q) {
    uint8_t* e = Marktplatz(k);
    const int32_t m = Aktueller_Manager;
    if (!e || q < 0 || q > 3 || m > 3) return 0;
    const int32_t s = Marktfenster_Erster_Slot + k;
    const uint16_t club = Manager_Verein(m), seller = Markt_Verkaeufer(e), pl = Kader_Slots[s] & 0x0FFF;
    const uint32_t fee = Markt_Abloese(e, q), wage = Markt_Gehalt(e, q);
    char text[400], a[32];
    if ((!fee && Transfermodus != 2) || !wage) {
        Meldung(Text(1339));
        return 0;
    }
    int32_t j = 4;
    for (int32_t i = 0; i < 4 && j == 4; ++i)
        if (Markt_Bieter(e, i) == int16_t(club)) j = i;
    if (int64_t(Manager_I32(m, MD::Kontostand)) + Manager_I32(m, MD::Kreditrahmen) < int64_t(fee)) {
        Meldung(Text(1340));
        if (j < 4) Feld_I32_Setzen(e + TE::Abloese + 4 * j, 0);
        return 0;
    }
    if (j != 4) return 0;
    if (Kader_Anzahl(club, 3) == 23) {
        Meldung(Text(1341));
        return 0;
    }
    if (Angebot_Leihe) e[TE::Laufzeit + q] |= 0x80;
    Feld_I16_Setzen(e + TE::Bieter + 2 * q, int16_t(club));
    uint32_t f = 0, w = 0;
    Gebot_Bewerten(s, e, q, &f, &w);
    const int32_t level = Spiel_Optionen[0];
    const uint32_t T = uint32_t(level <= 1   ? 100
                                : level == 2 ? Random_Range(90, 110)
                                : k < 40     ? Random_Range(120, 190)
                                             : Random_Range(90, 96));
    if (T > w) {
        if (Transfermodus == 0)
            std::snprintf(text, sizeof text, "%s%s", Spieler_Name_Text(pl), Text(1350));
        else
            std::snprintf(text, sizeof text, "Dieses ungro\xe1z\x81gige Angebot wird von %s abgelehnt!",
                          Spieler_Name_Text(pl));
        Manager_Hinweis(m, text);
        return k >= 40 ? 1 : 0;
    }
    if (level < 3) f = 200;
    const int sm = seller < Anzahl_Vereine ? human_of(seller) : -1;
    if (k >= 40 && sm >= 0 && Transfermodus != 2) {
        std::snprintf(text, sizeof text, "%s%s%s", Text(1342), money(a, fee), Text(1343));
        f = Manager_Dialog(sm, text, 0x0101) == 1 ? 160 : 0;
    }
    if (Transfermodus == 2) {
        const int32_t months = e[TE::Laufzeit + q] & 0x7F;
        const uint8_t* bonuses = e + TE::Praemien + 7 * q;
        const int32_t i = Angebot_Finden(pl);
        bool enter = true;
        if (i >= 0) {
            uint8_t record[Eintrag_Groesse] = {};
            Feld_I32_Setzen(record + AE::Wert, int32_t(wage));
            record[AE::Vertragsmonate] = uint8_t(months);
            std::memcpy(record + AE_Praemien, bonuses, 7);
            const uint32_t rival = uint32_t(Feld_I32(Vertragsangebot(i) + VA::Gehalt)) +
                                   uint32_t(Spieler_Praemien(m, -1, record, pl, 0));
            enter = rival < wage;
            if (enter) Angebot_Ablehnen(i, 1);
            std::snprintf(text, sizeof text, "%s",
                          enter ? "Ihr Gebot ist zur Zeit das h\x94"
                                  "chste Angebot."
                                : "Leider liegen dem Spieler schon bessere Angebote vor.");
        } else {
            std::snprintf(text, sizeof text, "Ihr Angebot liegt %s nun vor.", Spieler_Name_Text(pl));
        }
        if (enter) Angebot_Eintragen(-1, pl, seller, club, int32_t(wage), bonuses, months, 0);
        Manager_Hinweis(m, text);
        return 1;
    }
    const uint32_t R = uint32_t(k < 40 ? Random_Range(92, 150) : Random_Range(92, 98));
    if (f > R) {
        Manager_Hinweis(m, Text(k < 40 ? 1345 : 1344));
        deal(k, q);
        return 1;
    }
    if (k >= 40) {
        uint32_t counter = 0, ignored = 0;
        Spielerwert_Berechnen(s, e[TE::Laufzeit + q] >> 7, 150, &counter, &ignored, 1, 0);
        Feld_I32_Setzen(e + TE::Abloese + 4 * q, int32_t(counter));
        std::snprintf(text, sizeof text, "%s%s%s", Text(1348), money(a, counter), Text(1349));
        if (Manager_Dialog(m, text, 0x0101) == 1) deal(k, q);
        return 1;
    }
    if (seller == Kein_Spieler)
        std::snprintf(text, sizeof text, "%s", Text(1346));
    else
        std::snprintf(text, sizeof text, "%s%s", Team_Name_Text(seller), Text(1347));
    Manager_Hinweis(m, text);
    return 0;
}

void Angebot_Verlassen(int32_t k, int32_t q) {
    if (Sofortentscheidung || Angebot_Sofort_Entscheiden) Transfermarkt_Entscheiden(0);
    Sofortentscheidung = 0;
    uint8_t* e = Marktplatz(k);
    if (e && q >= 0 && q < 4 && Markt_Abloese(e, q) == 0) std::memset(e + TE::Praemien + 7 * q, 0, 7);
}
