// Every named field of a manager record with its offset and size: no two fields share a byte,
// except the views listed below, which read the same bytes on purpose.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "league/geld.h"
#include "league/jugend.h"
#include "league/monat.h"
#include "league/saisonende.h"
#include "league/spieldaten.h"
#include "league/training.h"
#include "league/woche.h"
#include "management/automatik.h"
#include "management/marketing.h"
#include "management/sparbuch.h"
#include "management/stadion.h"
#include "management/transfer_daten.h"
#include "management/transfermarkt.h"
#include "management/umwerbung.h"
#include "management/werbung.h"
#include "match/desk.h"
#include "match/kabine.h"
#include "match/spieltag.h"
#include "match/vereinswahl.h"
#include "match/zuschauer.h"
#include "menus/bilanz.h"
#include "menus/zeitung.h"

namespace {

struct Feld {
    const char* name;
    int offset;
    int size;
};

// One entry per field; a second name for the same bytes with the same size is an alias and
// listed too, so that a moved constant shows up here.
const std::vector<Feld> kFelder = {
    {"MR::Serien", MR::Serien, 21},
    {"MD::Name", MD::Name, MT::Tagesprogramm - MD::Name},
    {"MT::Tagesprogramm", MT::Tagesprogramm, 4},
    {"MT::Einstellungen", MT::Einstellungen, 13},
    {"MR::Taktik", MR::Taktik, 8},  // the seven tactic settings and the byte the tactics lamp reads
    {"MD::Historie", MD::Historie, 48 * 3},
    {"MR::Letzte_Ergebnisse", MR::Letzte_Ergebnisse, 6},
    {"MR::Siegpraemie", MR::Siegpraemie, 1},
    {"MR::Schwierigkeit", MR::Schwierigkeit, 1},
    {"MR::Sonderaktionen", MR::Sonderaktionen, 1},
    {"MR::Sonderaktion_Betrag", MR::Sonderaktion_Betrag, 1},
    {"MR::Elf_Nominierungen", MR::Elf_Nominierungen, 1},
    {"MR::Abseits", MR::Abseits, 2},
    {"MR::Uebersehen", MR::Uebersehen, 1},
    {"MR::Elfmeter_Schuetze", MR::Elfmeter_Schuetze, 2},
    {"MR::Spiel_Einnahmen", MR::Spiel_Einnahmen, 4},
    {"MR::Schuesse", MR::Schuesse, 18},
    {"MR::Karten_Gelb", MR::Karten_Gelb, 18},
    {"MR::Karten_Rot", MR::Karten_Rot, 18},
    {"MV::Suchprofile", MV::Suchprofile, 5 * 26},
    {"MD::Liga", MD::Liga, 1},
    {"MD::Ansehen", MD::Ansehen, 1},
    {"MZ::Ansehen", MZ::Ansehen, 1},
    {"MJ::Ansehen", MJ::Ansehen, 1},
    {"MD::Vorlagen", MD::Vorlagen, 2},
    {"MD::Kandidat", MD::Kandidat, 1},
    {"MN::National_Option", MN::National_Option, 1},
    {"MD::Wartet", MD::Wartet, 1},
    {"MT::Lager_Besuche", MT::Lager_Besuche, 1},
    {"MD::Auflage", MD::Auflage, 1},
    {"MV::Sanktion", MV::Sanktion, 1},
    {"MD::Bild", MD::Bild, 1},
    {"MN::Bild", MN::Bild, 1},
    {"MG::Bild_Variante", MG::Bild_Variante, 1},
    {"MV::Historie_Anzahl", MV::Historie_Anzahl, 1},
    {"MV::Berater", MV::Berater, 1},
    {"MV::Sonstige_Ausgaben", MV::Sonstige_Ausgaben, 1},
    {"MS::Bau_Sponsor", MS::Bau_Sponsor, 1},
    {"MV::Transfersaldo", MV::Transfersaldo, 4},
    {"SB::Tage", SB::Tage, 2 * Sparbuch_Zeilen},
    {"MZ::Eintrittspreis", MZ::Eintrittspreis, 1},
    {"MB::Eintritt", MB::Eintritt, 1},
    {"MS::Eintritt", MS::Eintritt, 1},
    {"MV::Eintrittspreis", MV::Eintrittspreis, 1},
    {"MD::Bonitaet", MD::Bonitaet, 1},
    {"MJ::Bonitaet", MJ::Bonitaet, 1},
    {"MS::Bonitaet", MS::Bonitaet, 1},
    {"MZ::Preis_Serie", MZ::Preis_Serie, 19},
    {"MZ::Serie_Anzahl", MZ::Serie_Anzahl, 1},
    {"MB::Zuschauer_Anzahl", MB::Zuschauer_Anzahl, 1},
    {"MM::Monatszaehler", MM::Monatszaehler, 1},
    {"MK::Fanartikel_Wartezeit", MK::Fanartikel_Wartezeit, 1},
    {"MZ::Zuschlag", MZ::Zuschlag, 1},
    {"MS::Topzuschlag", MS::Topzuschlag, 1},
    {"MZ::Zuschlag_An", MZ::Zuschlag_An, 1},
    {"MS::Topschalter", MS::Topschalter, 1},
    {"MJ::Talent_Wunsch", MJ::Talent_Wunsch, 1},
    {"MJ::Talent_Perioden", MJ::Talent_Perioden, 1},
    {"MJ::Talent_Optionen", MJ::Talent_Optionen, 1},
    {"MR::Tribuene", MR::Tribuene, 1},
    {"MZ::Heimspiele", MZ::Heimspiele, 3},
    {"MB::Heimspiele", MB::Heimspiele, 3},
    {"MD::Verein", MD::Verein, 2},
    {"MD::Vereinsliste", MD::Vereinsliste, 24},
    {"MD::Volle_Saisons", MD::Volle_Saisons, 2},
    {"MB::Seite", MB::Seite, 18 * 4},
    {"MB::Liga_Heimspiele", MB::Liga_Heimspiele, 4},
    {"MB::Weitere_Heimspiele", MB::Weitere_Heimspiele, 4},
    {"MB::Saison_Heimspiele", MB::Saison_Heimspiele, 4},
    {"MB::Saison_Zuschauer", MB::Saison_Zuschauer, 4},
    {"MB::Ergebnis", MB::Ergebnis, 4},
    {"MB::Abzug", MB::Abzug, 4},
    {"MS::Vortrag", MS::Vortrag, 4},
    {"MB::Ansicht", MB::Ansicht, 4},
    {"MD::Kontostand", MD::Kontostand, 4},
    {"MB::Kontostand", MB::Kontostand, 4},
    {"MD::Kreditrahmen", MD::Kreditrahmen, 4},
    {"MD::Saldo_Saisonwende", MD::Saldo_Saisonwende, 4},
    {"MD::Saldo_Referenz", MD::Saldo_Referenz, 4},
    {"MS::Steuer", MS::Steuer, 4},
    {"MS::Letzter_Gewinn", MS::Letzter_Gewinn, 4},
    {"MD::Transferausgaben", MD::Transferausgaben, 4},
    {"MV::Praemien_Bezahlt", MV::Praemien_Bezahlt, 4},
    {"MZ::Praemien_Summe", MZ::Praemien_Summe, 4},
    {"MV::Gehaelter", MV::Gehaelter, 4},
    {"MV::Versicherungen", MV::Versicherungen, 4},
    {"MZ::Zuschauer_Serie", MZ::Zuschauer_Serie, 19 * 4},
    {"MB::Zuschauer_Liste", MB::Zuschauer_Liste, 19 * 4},
    {"MW::Wocheneinkommen", MW::Wocheneinkommen, 1},
    {"MW::Marketing_Wochen", MW::Marketing_Wochen, 1},
    {"MW::Zwischenfall_Zwang", MW::Zwischenfall_Zwang, 1},
    {"MW::Marketing_Betrag", MW::Marketing_Betrag, 4},
    {"MW::Zwischenfaelle", MW::Zwischenfaelle, 16},
    {"MW::Wochen_Anzahl", MW::Wochen_Anzahl, 1},
    {"MW::Verlauf_Anzahl", MW::Verlauf_Anzahl, 1},
    {"MW::Platz_Verlauf", MW::Platz_Verlauf, 38},
    {"MW::Staerke_Verlauf", MW::Staerke_Verlauf, 38},
    {"MW::Wochen_Reiz", MW::Wochen_Reiz, 52 * 2},
    {"MW::Wochen_Vermoegen", MW::Wochen_Vermoegen, 52 * 4},
    {"MW::Wochen_Kosten", MW::Wochen_Kosten, 52 * 4},
    {"MW::Wochen_Vertraege", MW::Wochen_Vertraege, 52 * 4},
    {"MJ::Jugend_Wunsch", MJ::Jugend_Wunsch, 4},
    {"MZ::Zuschauer_Rekord", MZ::Zuschauer_Rekord, 3 * 8},
    {"MZ::Einnahmen_Rekord", MZ::Einnahmen_Rekord, 3 * 8},
    {"MZ::Zuschauer_Summe", MZ::Zuschauer_Summe, 3 * 4},
    {"MZ::Einnahmen_Summe", MZ::Einnahmen_Summe, 3 * 4},
    {"MG::Ersparnisse", MG::Ersparnisse, 4},
    {"SB::Saldo", SB::Saldo, 4},
    {"MG::Wertpapiere", MG::Wertpapiere, 10 * MG::Wertpapier_Groesse},
    {"MK::Investition", MK::Investition, 4},
    {"MB::Investition", MB::Investition, 4},
    {"MM::Statistik_A", MM::Statistik_A, 4},
    {"MV::Werbung_1", MV::Werbung_1, 4},
    {"MM::Statistik_B", MM::Statistik_B, 4},
    {"MV::Werbung_2", MV::Werbung_2, 4},
    {"MK::Investition_Saison", MK::Investition_Saison, 4},
    {"MM::Summe_A", MM::Summe_A, 4},
    {"MM::Summe_B", MM::Summe_B, 4},
    {"MS::Saisonstatistik", MS::Saisonstatistik, 18 * 4},
    {"MB::Gebucht", MB::Gebucht, 18 * 4},
    {"MD::Titel", MD::Titel, 7 * 2},
    {"MD::Werte", MD::Werte, 6 * 2},
    {"MW::Werte", MW::Werte, 6 * 2},
    {"MD::Lager_Beginn", MD::Lager_Beginn, 3 * 2},
    {"MT::Lager_Beginn", MT::Lager_Beginn, 3 * 2},
    {"MD::Lager_Ende", MD::Lager_Ende, 3 * 2},
    {"MT::Lager_Ende", MT::Lager_Ende, 3 * 2},
    {"MD::Lager_Nummer", MD::Lager_Nummer, 3 * 2},
    {"MT::Lager_Nummer", MT::Lager_Nummer, 3 * 2},
    {"Umwerbungen", 2292, 5 * 2},
    {"MZ::Zuschauer_Gegner", MZ::Zuschauer_Gegner, 3 * 2},
    {"MZ::Einnahmen_Gegner", MZ::Einnahmen_Gegner, 3 * 2},
    {"MW_Werbung::Angebote", MW_Werbung::Angebote, 3 * 10 * WA::Groesse},
    {"MD::Vertraege", MD::Vertraege, MD::Anzahl_Vertraege* MD::Vertrag_Groesse},
    {"MK::Plaetze", MK::Plaetze, MD::Anzahl_Vertraege* MD::Vertrag_Groesse},
    {"SB::Betraege", SB::Betraege, 4 * Sparbuch_Zeilen},
    {"MA::Transfers", MA::Transfers, 1},
    {"MA::Assistent_Bietet", MA::Assistent_Bietet, 1},
    {"MA::Assistent_Fragt", MA::Assistent_Fragt, 1},
    {"MA::Assistent_Kredit", MA::Assistent_Kredit, 1},
    {"SB::Anzahl", SB::Anzahl, 1},
    {"MA::Vertraege", MA::Vertraege, 1},
    {"MM::Vertragsautomatik", MM::Vertragsautomatik, 1},
    {"MN::Vertragsautomatik", MN::Vertragsautomatik, 1},
    {"Vertraege_Nachfrage", MA::Vertraege + 1, 1},
    {"MV::Verlaengerung_Frage", MV::Verlaengerung_Frage, 1},
    {"FA::Aktien_Kaufen", FA::Aktien_Kaufen, 1},
    {"SB::Bilder", SB::Bilder, 3},
    {"MA::Eintritt", MA::Eintritt, 1},
    {"MZ::Preis_Automatik", MZ::Preis_Automatik, 1},
    {"MA::Werbung", MA::Werbung, 1},
    {"MW_Werbung::Automatik", MW_Werbung::Automatik, 1},
    {"Werbung_Nachfrage", MA::Werbung + 1, 1},
    {"MW_Werbung::Fragen", MW_Werbung::Fragen, 1},
    {"MA::Regler_1", MA::Regler_1, 4},
    {"MW_Werbung::Rang_Regler", MW_Werbung::Rang_Regler, 4},
    {"MA::Anlagen", MA::Anlagen, 1},
    {"FA::An", FA::An, 1},
    {"Anlagen_Nachfrage", MA::Anlagen + 1, 1},
    {"FA::Fragen", FA::Fragen, 1},
    {"MA::Regler_2", MA::Regler_2, 4},
    {"MA::Stadion", MA::Stadion, 1},
    {"MW::Stadionangebot", MW::Stadionangebot, 1},
    {"Stadion_Nachfrage", MA::Stadion + 1, 1},
    {"MA::Bilanz", MA::Bilanz, 1},
    {"MA::Bilanz_Warnung", MA::Bilanz_Warnung, 1},
    {"MA::Ausgaben", MA::Ausgaben, 4},
    {"MA::Lager", MA::Lager, 1},
    {"MA::Lager_Fragen", MA::Lager_Fragen, 1},
    {"MA::Regler_3", MA::Regler_3, 4},
    {"MV::Verlaengerung_Schwelle", MV::Verlaengerung_Schwelle, 4},
    {"MW::Wochen_Kontostand", MW::Wochen_Kontostand, 52 * 4},
    {"MH::Wahl_Ansehen", MH::Wahl_Ansehen, 4},
    {"MH::Wahl_Eintrag_A", MH::Wahl_Eintrag_A, 2},
    {"MH::Wahl_Eintrag_B", MH::Wahl_Eintrag_B, 2},
    {"MH::Motivation", MH::Motivation, 2},
    {"MH::Drohungen", MH::Drohungen, 1},
    {"MH::Appelle", MH::Appelle, 1},
    {"MT::Freie_Tage", MT::Freie_Tage, 4},
    {"DK::Schieber", DK::Schieber, 2},
    {"DK::Anzeige", DK::Anzeige, 2},
    {"MH::Wahl_Finanzen", MH::Wahl_Finanzen, 4},
    {"MH::Spielerpraemie", MH::Spielerpraemie, 4},
    {"MH_Vereins_Ansehen", MH_Vereins_Ansehen, 1},
    {"MD_Zielplatz", MD_Zielplatz, 1},
    {"Vermoegen_Start", 3440, 4},
    {"Liga_Start", 3444, 4},
    {"Liga_Zur_Saisonwende", 3448, 4},
    {"Jugend_Klasse", 3452, 4},
    {"MB::Zuschauer_Plan", MB::Zuschauer_Plan, 4},
};

// Names that read bytes of another field on purpose: the word whose top byte scales the match's
// summary value is the tactics row's last bytes; the balance sheet's two monthly amounts are the
// shirt and television places' current values; the season statistics hold the income and
// expense totals, the interest and the camp expenses among their 18 words.
struct Sicht {
    const char* name;
    int offset;
    int size;
    const char* liegt_in;
};
const std::vector<Sicht> kSichten = {
    {"MR::Ansehen_Wort", MR::Ansehen_Wort, 4, "MR::Taktik"},
    {"MB::Monat_A", MB::Monat_A, 4, "MD::Vertraege"},
    {"MB::Monat_B", MB::Monat_B, 4, "MD::Vertraege"},
    {"MV::Stat_Trikot", MV::Stat_Trikot, 4, "MB::Gebucht"},
    {"MV::Stat_Banden", MV::Stat_Banden, 4, "MB::Gebucht"},
    {"MV::Stat_TV", MV::Stat_TV, 4, "MB::Gebucht"},
    {"MZ::Eintritt_Summe", MZ::Eintritt_Summe, 4, "MB::Gebucht"},
    {"MZ::Anlagen_Summe", MZ::Anlagen_Summe, 4, "MB::Gebucht"},
    {"MV::Stat_Anlagen", MV::Stat_Anlagen, 4, "MB::Gebucht"},
    {"MG::Sonstige_Einnahmen", MG::Sonstige_Einnahmen, 4, "MB::Gebucht"},
    {"MD::Einnahmen", MD::Einnahmen, 4, "MB::Gebucht"},
    {"MV::Stat_Preise", MV::Stat_Preise, 4, "MB::Gebucht"},
    {"MV::Stat_Stadion", MV::Stat_Stadion, 4, "MB::Gebucht"},
    {"MV::Stat_Jugend", MV::Stat_Jugend, 4, "MB::Gebucht"},
    {"MV::Stat_Personal", MV::Stat_Personal, 12, "MB::Gebucht"},
    {"MT::Lager_Ausgaben", MT::Lager_Ausgaben, 4, "MB::Gebucht"},
    {"MV::Stat_Werbung", MV::Stat_Werbung, 8, "MB::Gebucht"},
    {"MG::Zinsen_Statistik", MG::Zinsen_Statistik, 4, "MB::Gebucht"},
    {"MD::Ausgaben", MD::Ausgaben, 4, "MB::Gebucht"},
    {"MV::Stat_Sonstige", MV::Stat_Sonstige, 4, "MB::Gebucht"},
    {"MS::Beliebtheit", MS::Beliebtheit, 2, "MD::Werte"},
    {"MZ::Masszahl", MZ::Masszahl, 2, "MD::Werte"},
    {"MT::Wert_1", MT::Wert_1, 2, "MD::Werte"},
    {"MW_Werbung::Ruf", MW_Werbung::Ruf, 2, "MD::Werte"},
    {"MK::Angebote_Banden", MK::Angebote_Banden, 10 * WA::Groesse, "MW_Werbung::Angebote"},
    {"MK::Angebote_Trikot", MK::Angebote_Trikot, 10 * WA::Groesse, "MW_Werbung::Angebote"},
    {"MK::Angebote_TV", MK::Angebote_TV, 5 * WA::Groesse, "MW_Werbung::Angebote"},
};

const Feld* finden(const char* name) {
    for (const auto& f : kFelder)
        if (std::string(f.name) == name) return &f;
    return nullptr;
}

TEST(ManagerFelder, EveryFieldLiesInTheRecordAndNoneOverlapsAnother) {
    std::vector<Feld> felder = kFelder;
    std::sort(felder.begin(), felder.end(), [](const Feld& a, const Feld& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.size < b.size;
    });
    for (const auto& f : felder) {
        EXPECT_GE(f.offset, 0) << f.name;
        EXPECT_GT(f.size, 0) << f.name;
        EXPECT_LE(f.offset + f.size, Manager_Groesse) << f.name;
    }
    for (size_t i = 0; i + 1 < felder.size(); ++i) {
        const Feld& a = felder[i];
        for (size_t j = i + 1; j < felder.size() && felder[j].offset < a.offset + a.size; ++j) {
            const Feld& b = felder[j];
            const bool alias = a.offset == b.offset && a.size == b.size;
            EXPECT_TRUE(alias) << b.name << " (" << b.offset << ", " << b.size << ") overlaps " << a.name
                               << " (" << a.offset << ", " << a.size << ")";
        }
    }
}

TEST(ManagerFelder, EveryViewLiesInsideTheFieldItReads) {
    for (const auto& s : kSichten) {
        const Feld* f = finden(s.liegt_in);
        ASSERT_NE(f, nullptr) << s.liegt_in;
        EXPECT_GE(s.offset, f->offset) << s.name;
        EXPECT_LE(s.offset + s.size, f->offset + f->size) << s.name;
    }
}

TEST(ManagerFelder, TheSixteenContractPlacesEndWhereTheSavingsAmountsBegin) {
    EXPECT_EQ(MD::Anzahl_Vertraege, 16);
    EXPECT_EQ(MD::Vertraege + MD::Anzahl_Vertraege * MD::Vertrag_Groesse, SB::Betraege);
    EXPECT_EQ(SB::Betraege + 4 * Sparbuch_Zeilen, MA::Block);
}

}  // namespace
