// Every field of a manager record with its offset and size, checked against the program's
// sources: every record name and every offset they read or write lies in a listed field, no two
// fields share a byte (except the views listed, which read the same bytes on purpose), and every
// field has a writer, except the few listed that nothing in the game sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "league/geld.h"
#include "league/jugend.h"
#include "league/monat.h"
#include "league/saisonende.h"
#include "league/spieldaten.h"
#include "league/training.h"
#include "league/woche.h"
#include "management/aufstellung_seite.h"
#include "management/automatik.h"
#include "management/festgeld.h"
#include "management/marketing.h"
#include "management/sparbuch.h"
#include "management/stadion.h"
#include "management/taktik.h"
#include "management/trainingslager.h"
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
#include "platform/game_calls.h"
#include "test_paths.h"

namespace {

// One stretch of bytes in the manager record, given as the half-open range from offset to offset +
// size.
struct Feld {
    // Must be spelled as the sources spell it, with its namespace, because finden compares it with
    // the text the scan cuts out of them.
    const char* name;
    int offset;
    // Counted in bytes, not elements: eighteen words of four bytes are 72.
    int size;
};

// One entry per field; a second name for the same bytes with the same size is an alias and
// listed too, so that a moved constant shows up here.
const std::vector<Feld> kFelder = {
    {"MR::Serien", MR::Serien, 21},
    {"MD::Name", MD::Name, MT::Tagesprogramm - MD::Name},
    {"Manager_Name_Offset", Manager_Name_Offset, MT::Tagesprogramm - MD::Name},
    {"MT::Tagesprogramm", MT::Tagesprogramm, 4},
    {"Lager_Programm", Lager_Programm, 4},
    {"MT::Einstellungen", MT::Einstellungen, 13},
    {"Taktik_Basis", Taktik_Basis, 8},
    {"MR::Taktik", MR::Taktik, 8},  // the seven tactic settings and the byte the tactics lamp reads
    {"MD::Historie", MD::Historie, 48 * 3},
    {"MR::Letzte_Ergebnisse", MR::Letzte_Ergebnisse, 6},
    {"MR::Letzte_Paarungen", MR::Letzte_Paarungen, 6 * 4},
    {"MR::Siegpraemie", MR::Siegpraemie, 1},
    {"MR::Schwierigkeit", MR::Schwierigkeit, 1},
    {"MR::Sonderaktionen", MR::Sonderaktionen, 1},
    {"MR::Sonderaktion_Betrag", MR::Sonderaktion_Betrag, 1},
    {"MR::Elf_Nominierungen", MR::Elf_Nominierungen, 1},
    {"MR::Abseits", MR::Abseits, 2},
    {"MR::Uebersehen", MR::Uebersehen, 1},
    {"MR::Elfmeter_Schuetze", MR::Elfmeter_Schuetze, 2},
    {"MR::Spiel_Einnahmen", MR::Spiel_Einnahmen, 4},
    {"MZ::Praemien_Abzug", MZ::Praemien_Abzug, 1},
    {"MR::Tor_Minuten", MR::Tor_Minuten, 18},
    {"MR::Schuesse", MR::Schuesse, 18},
    {"MR::Karten_Gelb", MR::Karten_Gelb, 18},
    {"MR::Karten_Rot", MR::Karten_Rot, 18},
    {"MV::Suchprofile", MV::Suchprofile, 5 * 26},
    {"MD::Liga", MD::Liga, 1},
    {"MD::Ansehen", MD::Ansehen, 1},
    {"MZ::Ansehen", MZ::Ansehen, 1},
    {"MJ::Ansehen", MJ::Ansehen, 1},
    {"MD::Vorlagen", MD::Vorlagen, 2},
    {"kZiel_News", 559, 1},  // the season goal's news sent
    {"Byte_634", 634, 1},    // copied into the youth class word at the season turn
    {"MD::Kandidat", MD::Kandidat, 1},
    {"MN::National_Option", MN::National_Option, 1},
    {"MD::Wartet", MD::Wartet, 1},
    {"MT::Lager_Besuche", MT::Lager_Besuche, 1},
    {"MD::Auflage", MD::Auflage, 1},
    {"MV::Sanktion", MV::Sanktion, 1},
    {"MD::Bild", MD::Bild, 1},
    {"Manager_Bild_Offset", Manager_Bild_Offset, 1},
    {"MD_Automatik", MD_Automatik, 3},  // the three weights of the automatic line-up
    {"MN::Bild", MN::Bild, 1},
    {"MG::Bild_Variante", MG::Bild_Variante, 1},
    {"MV::Historie_Anzahl", MV::Historie_Anzahl, 1},
    {"MV::Berater", MV::Berater, 1},
    {"Historie_B_24", 568, 6 * 4},  // the transfer history's words: A 0-28 from 2032, A 29 at 3172,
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
    {"Automatik_Vorgaben", 670, 3},  // set at a new game
    {"MZ::Zuschlag", MZ::Zuschlag, 1},
    {"MS::Topzuschlag", MS::Topzuschlag, 1},
    {"MZ::Zuschlag_An", MZ::Zuschlag_An, 1},
    {"MS::Topschalter", MS::Topschalter, 1},
    {"MJ::Talent_Wunsch", MJ::Talent_Wunsch, 1},
    {"MJ::Talent_Perioden", MJ::Talent_Perioden, 1},
    {"MJ::Talent_Optionen", MJ::Talent_Optionen, 1},
    {"MR::Tribuene", MR::Tribuene, 1},
    {"Saison_Byte_675", 675, 1},  // cleared at the season start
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
    {"MB::Gehalt_Basis", MB::Gehalt_Basis, 4},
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
    {"Historie_B_0", 1764, 18 * 4},  // B 0-17 from 1764, B 18-23 from 3176, B 24-29 from 568
    {"MZ::Zuschauer_Rekord", MZ::Zuschauer_Rekord, 3 * 8},
    {"MZ::Einnahmen_Rekord", MZ::Einnahmen_Rekord, 3 * 8},
    {"MZ::Zuschauer_Summe", MZ::Zuschauer_Summe, 3 * 4},
    {"MZ::Einnahmen_Summe", MZ::Einnahmen_Summe, 3 * 4},
    {"Historie_A_0", 2032, 29 * 4},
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
    {"kAbwerbungen", 2292, 5 * 2},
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
    {"Fragen_Vor_Ausgaben", MA::Stadion + 1, 1},
    {"MA::Bilanz", MA::Bilanz, 1},
    {"MA::Bilanz_Warnung", MA::Bilanz_Warnung, 1},
    {"MA::Ausgaben", MA::Ausgaben, 4},
    {"MA::Lager", MA::Lager, 1},
    {"MA::Lager_Fragen", MA::Lager_Fragen, 1},
    {"MA::Regler_3", MA::Regler_3, 4},
    {"Historie_A_29", 3172, 4},
    {"Historie_B_18", 3176, 6 * 4},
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
    {"kLiga_Zur_Saisonwende", 3448, 4},
    {"Jugend_Klasse", 3452, 4},
    {"MB::Zuschauer_Plan", MB::Zuschauer_Plan, 4},
};

// Names that read bytes of another field on purpose: the word whose top byte scales the match's
// summary value is the tactics row's last bytes; the balance sheet's two monthly amounts are the
// shirt and television places' current values; the season statistics hold the income and
// expense totals, the interest and the camp expenses among their 18 words.
struct Sicht {
    // Also matched against the text of the sources, so that anfang can turn a view's name into its
    // offset.
    const char* name;
    int offset;
    int size;
    // The name of the enclosing entry in kFelder. A spelling that finden does not know stops the
    // test of the views.
    const char* liegt_in;
};
// Kept apart from kFelder because a partial overlap there fails the overlap test. kSpielerzustand,
// for example, is byte 565 alone, while MD_Automatik covers three bytes.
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
    {"MR::Medizin", MR::Medizin, 2, "MD::Werte"},
    {"MH::Trainingsstufen", MH::Trainingsstufen, 9, "MT::Einstellungen"},
    {"kTraining", 113, 7, "MT::Einstellungen"},
    {"kTaktik", 127, 1, "MR::Taktik"},
    {"kSpielerart", 563, 1, "MD_Automatik"},
    {"kSpielerstaerken", 564, 1, "MD_Automatik"},
    {"kSpielerzustand", 565, 1, "MD_Automatik"},
    {"MG::Vertrags_Ausgaben", MG::Vertrags_Ausgaben, 4, "MB::Gebucht"},
    {"Stat_Investitionen", Stat_Investitionen, 4, "MB::Gebucht"},
    {"MB::Werbung", MB::Werbung, 14 * 24, "MD::Vertraege"},
    {"MK::Angebote_Banden", MK::Angebote_Banden, 10 * WA::Groesse, "MW_Werbung::Angebote"},
    {"MK::Angebote_Trikot", MK::Angebote_Trikot, 10 * WA::Groesse, "MW_Werbung::Angebote"},
    {"MK::Angebote_TV", MK::Angebote_TV, 5 * WA::Groesse, "MW_Werbung::Angebote"},
};

// Names of the record namespaces that are no offsets: sizes and counts, the automation block's
// start, and the match report's own fields that share the name SB.
const std::set<std::string> kKeineFelder = {"MA::Block",
                                            "MD::Anzahl_Vertraege",
                                            "MD::Vertrag_Groesse",
                                            "MG::Wertpapier_Groesse",
                                            "SB::Tiefst_Stand",
                                            "SB::Hoechst_Stand",
                                            "SB::Tore",
                                            "SB::Wertung",
                                            "SB::Differenz",
                                            "SB::Tiefst",
                                            "SB::Hoechst",
                                            "SB::Ergebnis",
                                            "SB::Ausverkauft",
                                            "SB::Seite",
                                            "SB::Vereine",
                                            "SB::Beste",
                                            "SB::Schwaechste",
                                            "SB::Zuschauer",
                                            "Manager_Groesse",
                                            "Manager_Record_Size"};

// Fields the game reads that no routine of the game sets: each stays at the value a new game
// gives it (0), and what it would steer does not happen.
const std::set<std::string> kNurGelesen = {
    "MR::Siegpraemie",        // the league win premium paid for a win
    "MZ::Praemien_Abzug",     // the federation's cut of the players' bonuses
    "MV::Sonstige_Ausgaben",  // the monthly other expenses
    "MB::Saison_Heimspiele",  // the balance page's season home matches and their attendance
    "MB::Saison_Zuschauer",
    "DK::Anzeige",          // the turn screen's display settings
    "MW::Wocheneinkommen",  // a weekly fixed income
    "MV::Werbung_1",        // the two monthly advertising expenditures
    "MV::Werbung_2",
    "MM::Statistik_A",  // the same two words as the monthly statistics read them
    "MM::Statistik_B",
    "MJ::Jugend_Wunsch",   // the youth positions wanted
    "MH::Wahl_Eintrag_A",  // the two entries the board vote weighs together
    "MH::Wahl_Eintrag_B",
    "MA::Assistent_Kredit",  // the market assistant may use the credit line
    "FA::Aktien_Kaufen",     // the finance assistant may buy shares (a purchase it never makes)
};

// Searches kFelder alone and returns nullptr for a view or an unknown name. The pointer refers to
// the constant table itself, so callers can keep it.
const Feld* finden(const char* name) {
    for (const auto& f : kFelder)
        if (std::string(f.name) == name) return &f;
    return nullptr;
}

TEST(ManagerFelder, EveryFieldLiesInTheRecordAndNoneOverlapsAnother) {
    // A sorted copy is needed because the table is constant and is grouped by topic, not strictly
    // by offset.
    std::vector<Feld> felder = kFelder;
    // Equal offsets are ordered by size, so the shorter field comes first and the longer one is
    // then compared with it.
    std::sort(felder.begin(), felder.end(), [](const Feld& a, const Feld& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.size < b.size;
    });
    for (const auto& f : felder) {
        EXPECT_GE(f.offset, 0) << f.name;
        EXPECT_GT(f.size, 0) << f.name;
        // The end is exclusive, so a field may finish exactly at Manager_Groesse but not one byte
        // later.
        EXPECT_LE(f.offset + f.size, Manager_Groesse) << f.name;
    }
    for (size_t i = 0; i + 1 < felder.size(); ++i) {
        const Feld& a = felder[i];
        // Thanks to the sorting, the first field that starts at or after the end of a rules out an
        // overlap with a for the rest. Historie_B_24 starts at 568 with 24 bytes, so the search
        // stops at the first offset of 592 or more.
        for (size_t j = i + 1; j < felder.size() && felder[j].offset < a.offset + a.size; ++j) {
            const Feld& b = felder[j];
            // Sharing bytes is accepted only for the same offset and the same size. Umwerbungen
            // and kAbwerbungen, both 10 bytes at 2292, pass; a 2-byte entry at 2294 would fail and
            // belongs among the views.
            const bool alias = a.offset == b.offset && a.size == b.size;
            EXPECT_TRUE(alias) << b.name << " (" << b.offset << ", " << b.size << ") overlaps " << a.name
                               << " (" << a.offset << ", " << a.size << ")";
        }
    }
}

TEST(ManagerFelder, EveryViewLiesInsideTheFieldItReads) {
    for (const auto& s : kSichten) {
        const Feld* f = finden(s.liegt_in);
        // Has to be fatal, because the next lines dereference the pointer.
        ASSERT_NE(f, nullptr) << s.liegt_in;
        EXPECT_GE(s.offset, f->offset) << s.name;
        EXPECT_LE(s.offset + s.size, f->offset + f->size) << s.name;
    }
}

// Contract places, savings amounts and the automation block follow each other without a gap.
// Adding a contract place or a savings row would therefore run into the next block, and these
// equalities catch it.
TEST(ManagerFelder, TheSixteenContractPlacesEndWhereTheSavingsAmountsBegin) {
    EXPECT_EQ(MD::Anzahl_Vertraege, 16);
    EXPECT_EQ(MD::Vertraege + MD::Anzahl_Vertraege * MD::Vertrag_Groesse, SB::Betraege);
    EXPECT_EQ(SB::Betraege + 4 * Sparbuch_Zeilen, MA::Block);
}

// The program's accesses to the manager records, read from its sources: every name of a record
// namespace, and every offset handed to the record's accessors, indexed into a record or added
// to one (directly or through a pointer to it), with whether the access writes.
const std::set<std::string> kNamensraeume = {"MR", "MD", "MT", "MV",         "MZ", "MB", "MS",
                                             "MW", "MJ", "MM", "MK",         "MG", "MN", "MA",
                                             "FA", "MH", "DK", "MW_Werbung", "SB"};

// One place in the sources that reaches into a manager record, kept with file and line so that a
// failure can point to it.
struct Zugriff {
    // For an index such as 2262 + 2 * i this holds 2262; what follows the leading term is dropped.
    std::string datei, ausdruck;  ///< the offset's leading term: a name or a number
    int zeile;
    // Taken from the access's own form where that decides it, otherwise from a judgement of the
    // whole line.
    bool schreibt;
};

// What the scan collects over the sources. Names and accesses are gathered separately: a name in a
// table of offsets is found even though no record is touched on that line.
struct Quellen {
    std::vector<Zugriff> zugriffe;
    // The file is the first one the scan met; later uses do not replace it.
    std::map<std::string, std::string> namen;  ///< every record-namespace name, with one file using it
    std::map<std::string, long> konstanten;    ///< the sources' integer constants by name
    // May contain a name with a constant added, such as MA::Transfers + 1, which anfang takes
    // apart again.
    std::set<std::string> geschrieben;         ///< record-namespace names on lines that write them
};

// Judges a whole line by its text. Besides calls of writing routines, a line counts when it
// returns something, binds a reference or sets up a uint8_t pointer, since bytes may be changed
// through these later. A const uint8_t pointer does not count: the t and blank in front of the
// type are what the pattern excludes.
bool schreibende_zeile(const std::string& z) {
    // Static, so that the pattern is compiled once and not again for each source line.
    static const std::regex r(
        R"re((memset|memcpy|memmove|fill|copy|set16|set32|put16|put32|_Setzen|swap_ranges|Addieren)\s*\(|\breturn\b|&\s*\w+\s*=|(^|[^t]\s|\()uint8_t\s*\*\s*\w+\s*=)re");
    return std::regex_search(z, r);
}

// Whether the name at p indexes the left side of an assignment or of a step: `x[name + i] = v`,
// `x[name] += v`, `++x[name]`.
bool links_einer_zuweisung(const std::string& z, size_t p, size_t n) {
    // Looks for the bracket that closes the index. Meeting a parenthesis, a semicolon or an equals
    // sign first means the name is not a plain index, as in x[f(name)], and the answer is false.
    size_t e = p + n;
    while (e < z.size() && z[e] != ']' && z[e] != '(' && z[e] != ')' && z[e] != ';' && z[e] != '=') ++e;
    if (e >= z.size() || z[e] != ']') return false;
    size_t a = e + 1;
    while (a < z.size() && z[a] == ' ') ++a;
    // Two characters are enough to tell the cases apart: "= " is an assignment, "==" a comparison,
    // "+=" a step. At the end of the line substr gives an empty string, which matches none of
    // them.
    const std::string nach = z.substr(a, 2);
    if (nach == "++" || nach == "--" || (nach.size() == 2 && nach[0] == '=' && nach[1] != '=') ||
        (nach.size() == 2 && nach[1] == '=' && std::string("+-|&^").find(nach[0]) != std::string::npos))
        return true;
    // No assignment follows, so a step in front of the expression is the remaining case.
    size_t b = z.rfind('[', p);
    if (b == std::string::npos) return false;
    // Walks back over the expression that is being indexed, including calls, members and earlier
    // brackets. For ++x[MR::Abseits] it starts at the bracket, passes x and stops at position 2,
    // right behind the ++.
    while (b > 0 && (std::isalnum(static_cast<unsigned char>(z[b - 1])) ||
                     std::string("_()[].:").find(z[b - 1]) != std::string::npos))
        --b;
    // The check for b >= 2 keeps the subtraction from wrapping below zero when the expression
    // begins the line.
    return b >= 2 && (z.compare(b - 2, 2, "++") == 0 || z.compare(b - 2, 2, "--") == 0);
}

// Reads one source line, its comment already cut off, and adds to q. The first part collects names
// of the record namespaces, the second the accesses to a record, through Manager_ routines,
// Manager_Daten, helper calls or the pointer variables listed in zeiger.
void zeile_lesen(const std::string& datei, int nr, const std::string& z,
                 const std::vector<std::pair<std::string, int>>& zeiger, Quellen& q) {
    // Group 4 is a constant added to the name. The lookahead refuses a number that is a factor:
    // MA::Transfers + 1 keeps its 1, whereas MA::Vertraege + 1 * k yields just the name.
    static const std::regex name(R"re(\b([A-Z][A-Za-z_]*)::([A-Za-z_]\w*)(\s*\+\s*(\d+)\b(?!\s*\*))?)re");
    // A name is written on a line that calls a writing routine or lists offsets for a loop or a
    // table that writes them, and where it indexes the left side of an assignment or a step.
    static const std::regex schreibt_auch(R"re(push_series|:\s*\{|^\s*\{\s*\d+\s*,)re");
    // The plain search spares the regular expressions for lines without a qualified name.
    const bool namen = z.find("::") != std::string::npos;
    const bool schreibt_zeile = namen && (schreibende_zeile(z) || std::regex_search(z, schreibt_auch));
    // Without a qualified name the iterator starts at the end of the line, so the loop does not
    // run.
    for (std::sregex_iterator i(namen ? z.begin() : z.end(), z.end(), name), e; i != e; ++i) {
        // The pattern also fits qualified names of other namespaces and classes, which are dropped
        // here.
        if (!kNamensraeume.count((*i)[1])) continue;
        const std::string n = (*i)[1].str() + "::" + (*i)[2].str();
        q.namen.emplace(n, datei);
        // The match length includes an added constant, so the look to the right starts behind the
        // 1 in x[MA::Transfers + 1] = v.
        if (schreibt_zeile || links_einer_zuweisung(z, size_t(i->position(0)), size_t(i->length(0))))
            q.geschrieben.insert((*i)[4].matched ? n + " + " + (*i)[4].str() : n);
    }
    // The start of an offset, either a name, qualified or not, or a decimal number. It is spliced
    // into the patterns below and always adds one group, which matters for the group numbers used
    // later.
    const std::string off = R"re(([A-Za-z_][\w:]*|\d+))re";
    // Optional, so that reads match as well. Requiring a character other than an equals sign after
    // the first one keeps a comparison from passing as an assignment.
    const std::string zuweisung = R"re((\s*(?:[-+|&^]?=[^=]|\+\+|--))?)re";
    // Group 1 is the ending that marks a writing routine and group 2 the offset. The first
    // argument may hold one call with its own parentheses and commas, which would otherwise be
    // taken for the end of the argument.
    static const std::regex zugriff_fn(
        R"re(\bManager_(?:I32|U16|U32|I16|U8)(_Setzen|_Erhoehen)?\(\s*[^,()]+(?:\([^()]*\))?\s*,\s*)re" +
        off);
    // Group 1 is a step in front, group 2 the offset and group 3 an assignment or step behind the
    // bracket.
    static const std::regex index(R"re((\+\+|--)?\s*\bManager_Daten\[[^\]]+\]\[\s*)re" + off +
                                  R"re([^\]]*\])re" + zuweisung);
    static const std::regex summe(R"re(\bManager_Daten\[[^\]]+\]\s*\+\s*)re" + off);
    // These helpers take the offset as their second argument, after a plain variable or number.
    static const std::regex helfer(R"re(\b(?:add32|Feld_Addieren|set32|set16)\(\s*\w+\s*,\s*)re" + off);
    // Must stay behind the name loop: a table row such as {4, MA::Transfers, ...} has neither a
    // Manager_ call nor a pointer in scope, yet its names have to be recorded.
    if (z.find("Manager_") == std::string::npos && zeiger.empty()) return;
    const bool schreibt = schreibende_zeile(z);
    auto neu = [&](const std::string& a, bool w) { q.zugriffe.push_back({datei, a, nr, w}); };
    // The routine's ending decides alone, so a getter remains a read even on a line that writes
    // something else.
    for (std::sregex_iterator i(z.begin(), z.end(), zugriff_fn), e; i != e; ++i)
        neu((*i)[2], (*i)[1].matched);
    // A write shows at the bracket itself or, failing that, through the judgement of the line, as
    // when the element's address goes to a copying routine.
    for (std::sregex_iterator i(z.begin(), z.end(), index), e; i != e; ++i)
        neu((*i)[2], (*i)[1].matched || (*i)[3].matched || schreibt);
    // An address plus an offset does not show what is done with it, so only the judgement of the
    // line can tell.
    for (std::sregex_iterator i(z.begin(), z.end(), summe), e; i != e; ++i) neu((*i)[1], schreibt);
    // Calls of these helpers count as writes whatever else is on the line.
    for (std::sregex_iterator i(z.begin(), z.end(), helfer), e; i != e; ++i) neu((*i)[1], true);
    // Keeps the two patterns for each variable name between calls, because the same few names
    // return on many lines and compiling a pattern is slow.
    static std::map<std::string, std::pair<std::regex, std::regex>> ueber_zeiger;
    for (const auto& [v, tiefe] : zeiger) {
        // A cheap test before the patterns are looked up or built. It also lets longer names
        // containing v through, which the patterns then reject.
        if (z.find(v) == std::string::npos) continue;
        auto it = ueber_zeiger.find(v);
        // The name can go into the pattern unescaped, since it was captured as word characters.
        // The leading group demands that no word character, dot or arrow stands before it, so
        // other.r[5] or bar[5] is not taken for the pointer r.
        if (it == ueber_zeiger.end())
            it = ueber_zeiger
                     .emplace(v, std::pair{std::regex(R"re((?:^|[^\w.>])(\+\+|--)?\s*)re" + v +
                                                      R"re(\[\s*)re" + off + R"re([^\]]*\])re" + zuweisung),
                                           std::regex(R"re((?:^|[^\w.>]))re" + v + R"re(\s*\+\s*)re" + off)})
                     .first;
        const std::regex& idx = it->second.first;
        const std::regex& plus = it->second.second;
        for (std::sregex_iterator i(z.begin(), z.end(), idx), e; i != e; ++i)
            neu((*i)[2], (*i)[1].matched || (*i)[3].matched || schreibt);
        for (std::sregex_iterator i(z.begin(), z.end(), plus), e; i != e; ++i) neu((*i)[1], schreibt);
    }
}

// Goes through the .cpp and .h files line by line and follows which variables currently point to a
// manager record. The order within a line matters: cut the comment, note constants and pointers,
// read the accesses, then count the braces.
Quellen quellen_lesen() {
    Quellen q;
    const std::filesystem::path root = std::filesystem::path(PROJECT_SOURCE_PATH) / "qv57";
    // Only a pointer to the start of a record qualifies, hence the semicolon right after the
    // bracket. With an offset added in the declaration, later indexes would not count from the
    // record's start.
    static const std::regex zeiger_decl(R"(\b(\w+)\s*=\s*Manager_Daten\[[^\]]+\]\s*;)");
    // Accepts plain decimal values only; a constant computed from others is not collected.
    static const std::regex konstante(R"re(\b(\w+)\s*=\s*(\d+)\s*[;,])re");
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        const auto ext = e.path().extension();
        if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        // The generic form uses forward slashes on every platform, which the two searches below
        // rely on.
        const std::string datei = std::filesystem::relative(e.path(), root).generic_string();
        // Test sources are left out, or the names in the tables above would themselves count as
        // uses by the program.
        if (datei.find("/tests/") != std::string::npos || datei.find("/bench/") != std::string::npos)
            continue;
        std::ifstream in(e.path());
        std::string z;
        // The brace depth starts again at 0 for each file, as does the list of pointers.
        int nr = 0, tiefe = 0;
        std::vector<std::pair<std::string, int>> zeiger;
        while (std::getline(in, z)) {
            ++nr;
            // Names and braces inside a line comment must count neither as uses nor towards the
            // depth.
            if (const auto c = z.find("//"); c != std::string::npos) z.erase(c);
            std::smatch m;
            if (z.find("constexpr") != std::string::npos)
                for (std::sregex_iterator i(z.begin(), z.end(), konstante), end; i != end; ++i)
                    q.konstanten.emplace((*i)[1], std::stol((*i)[2]));
            // The depth stored is the one before this line's braces. A pointer declared in a
            // function body at depth 1 is kept until a closing brace brings the depth to 0.
            for (std::sregex_iterator i(z.begin(), z.end(), zeiger_decl), end; i != end; ++i)
                zeiger.push_back({(*i)[1], tiefe});
            // Called after the pointers are noted, so that an access on the declaring line itself
            // is seen.
            zeile_lesen(datei, nr, z, zeiger, q);
            // Pointers whose block has closed are dropped from the back. That suffices because the
            // stored depths never decrease towards the back: deeper entries are gone before a
            // shallower one is added.
            for (char c : z) tiefe += c == '{' ? 1 : c == '}' ? -1 : 0;
            while (!zeiger.empty() && zeiger.back().second > tiefe) zeiger.pop_back();
        }
    }
    return q;
}

const Quellen& quellen() {
    // The scan runs once, at the first call, and the tests that ask for it share the result.
    static const Quellen q = quellen_lesen();
    return q;
}

// The offset an access starts at: a listed name, a number, or a constant of the sources; -1 for
// a variable, -2 for a name the table does not know.
int anfang(const std::string& a) {
    // Resolves the part before the plus sign and adds the number. The codes -1 and -2 are handed
    // through unchanged; adding 1 to -1 would turn a variable into offset 0.
    if (const auto plus = a.find(" + "); plus != std::string::npos) {
        const int b = anfang(a.substr(0, plus));
        return b < 0 ? b : b + std::stoi(a.substr(plus + 3));
    }
    if (std::isdigit(static_cast<unsigned char>(a[0]))) return std::stoi(a);
    if (const Feld* f = finden(a.c_str())) return f->offset;
    for (const auto& s : kSichten)
        if (a == s.name) return s.offset;
    // A qualified name found in neither table is an omission to report, not a variable.
    if (a.find("::") != std::string::npos) return -2;
    // A lower-case first letter means a variable, except for k followed by a capital, the form of
    // a constant. So i gives -1, while an unlisted kName falls through to -2.
    if (std::islower(static_cast<unsigned char>(a[0])) &&
        !(a[0] == 'k' && a.size() > 1 && std::isupper(a[1])))
        return -1;  // a variable: its callers name the field
    return -2;
}

// Finds the first entry that covers the byte, the end not included. Where aliases share the byte
// the one listed first is returned, so use the result for its range or for the null check, not for
// its name.
const Feld* feld_bei(int offset) {
    for (const auto& f : kFelder)
        if (offset >= f.offset && offset < f.offset + f.size) return &f;
    return nullptr;
}

TEST(ManagerFelder, EveryRecordNameOfTheSourcesIsListed) {
    const Quellen& q = quellen();
    // A lower bound on the harvest: with a wrong source path or a broken pattern the loop below
    // would have nothing to check and the test would pass.
    ASSERT_GT(q.namen.size(), 150u);
    for (const auto& [n, datei] : q.namen) {
        // A name may be a field, a view or one of the sizes and counts that are no offsets.
        const bool bekannt =
            finden(n.c_str()) || kKeineFelder.count(n) ||
            std::any_of(kSichten.begin(), kSichten.end(), [&](const Sicht& s) { return n == s.name; });
        EXPECT_TRUE(bekannt) << n << " (" << datei << ") is not in the field table";
    }
}

TEST(ManagerFelder, EveryAccessLiesInAListedField) {
    const Quellen& q = quellen();
    // As with the names, an almost empty scan must fail and not pass unchecked.
    ASSERT_GT(q.zugriffe.size(), 500u);
    for (const auto& z : q.zugriffe) {
        if (kKeineFelder.count(z.ausdruck)) continue;
        const int a = anfang(z.ausdruck);
        // A variable's value cannot be read from the text, so there is nothing to look up.
        if (a == -1) continue;
        EXPECT_NE(a, -2) << z.datei << ":" << z.zeile << " reads " << z.ausdruck
                         << ", which the table does not list";
        // An unlisted name has just been reported, and its code -2 is no offset to search for.
        if (a < 0) continue;
        EXPECT_NE(feld_bei(a), nullptr)
            << z.datei << ":" << z.zeile << " reads offset " << a << " outside every field";
        // A constant of the sources that the table names must be where the table has it.
        const auto k = q.konstanten.find(z.ausdruck);
        // The constants are stored without a namespace, so this concerns unqualified names. If the
        // sources set kZiel_News to 560 and used it as an offset, 560 would be compared with the
        // 559 of the table and fail.
        if (k != q.konstanten.end() && finden(z.ausdruck.c_str())) {
            EXPECT_EQ(k->second, a) << z.ausdruck;
        }
    }
}

// Collects the fields that something writes, then holds the table against that set and against the
// list of fields that are only read.
TEST(ManagerFelder, EveryFieldReadIsWrittenSomewhere) {
    const Quellen& q = quellen();
    std::set<std::string> beschrieben;
    auto schreibt = [&](const std::string& ausdruck) {
        // The codes for variables and unknown names are negative and thus fall into no field.
        const int a = anfang(ausdruck);
        // A write through a view marks the enclosing field: kSpielerzustand at 565 marks
        // MD_Automatik. Only the first byte of an access counts, so a memset across several fields
        // marks just the one it starts in.
        for (const auto& f : kFelder)
            if (a >= f.offset && a < f.offset + f.size) beschrieben.insert(f.name);
    };
    // Two sources of evidence are joined: names on writing lines or left of an assignment, and
    // accesses marked as writes, which include offsets given as bare numbers.
    for (const auto& n : q.geschrieben) schreibt(n);
    for (const auto& z : q.zugriffe)
        if (z.schreibt) schreibt(z.ausdruck);
    for (const auto& f : kFelder) {
        // Aliases share their writers.
        bool geschrieben = beschrieben.count(f.name) > 0;
        for (const auto& g : kFelder)
            if (g.offset == f.offset && g.size == f.size && beschrieben.count(g.name)) geschrieben = true;
        // The list works in both directions. A field without a writer must be on it, and a listed
        // field that gains a writer fails too, which keeps the list from going stale.
        const bool ausnahme = kNurGelesen.count(f.name) > 0;
        EXPECT_TRUE(geschrieben || ausnahme)
            << f.name << " (" << f.offset << ") is read but nothing writes it";
        EXPECT_FALSE(geschrieben && ausnahme)
            << f.name << " has a writer now: take it off the read-only list";
    }
}

// Checks the scan itself on a few made-up lines, since the other tests depend on what it
// recognises.
TEST(ManagerFelder, TheScanFindsIndexedAddedAndPointedAccesses) {
    // A collection of its own, so that the shared result of the real scan stays untouched.
    Quellen q;
    // Declares r a record pointer in scope; x and rec(m) in the lines below are not known as such.
    const std::vector<std::pair<std::string, int>> zeiger = {{"r", 0}};
    zeile_lesen("a.cpp", 1, "x = Manager_I32(m, MD::Kontostand);", {}, q);
    zeile_lesen("a.cpp", 1, "Manager_U16_Setzen(m, 2262 + 2 * i, 5);", {}, q);
    // A write and a read on one line: 561 is marked by the assignment behind its bracket, and
    // MR::Serien stays a read although the line assigns to y.
    zeile_lesen("a.cpp", 2, "Manager_Daten[m][561] = 0; y = Manager_Daten[a][MR::Serien + i];", {}, q);
    // The access is a sum, so it becomes a write through the memset on its line.
    zeile_lesen("a.cpp", 3, "std::memset(r + 343, 0, 72);", zeiger, q);
    // Gives two accesses through r, a read and a step. The other two expressions yield no access,
    // but their names still end up among the written ones.
    zeile_lesen("a.cpp", 4, "if (r[MA::Lager] > 1) ++r[106]; rec(m)[MR::Tribuene] = 1; ++x[MR::Abseits];",
                zeiger, q);
    std::vector<std::string> gefunden;
    for (const auto& z : q.zugriffe) gefunden.push_back(z.ausdruck + (z.schreibt ? "=" : ""));
    // The order is that of the lines and, within a line, of the passes in zeile_lesen, so
    // rearranging those passes may change this list.
    EXPECT_EQ(gefunden, (std::vector<std::string>{"MD::Kontostand", "2262=", "561=", "MR::Serien",
                                                  "343=", "MA::Lager", "106="}));
    // Names are recorded for reads as well.
    EXPECT_TRUE(q.namen.count("MD::Kontostand") && q.namen.count("MA::Lager"));
    // Leaves no trace, having no qualified name; it only shows the kind of table the next line
    // belongs to.
    zeile_lesen("a.cpp", 5, "constexpr Ablage kAblage[] = {", {}, q);
    // The opening brace with a number and a comma marks a table row, so its names count as
    // written. The added 1 is kept in the second name and dropped in the third, where it is a
    // factor.
    zeile_lesen("a.cpp", 6, "    {4, MA::Transfers, MA::Transfers + 1}, {5, MA::Vertraege + 1 * k},", {}, q);
    EXPECT_EQ(q.geschrieben, (std::set<std::string>{"MR::Tribuene", "MR::Abseits", "MA::Transfers",
                                                    "MA::Transfers + 1", "MA::Vertraege"}));
    // The sum is split and resolved to the table's offset plus 1, the same result the compiler
    // gives for the expression.
    EXPECT_EQ(anfang("MA::Transfers + 1"), MA::Transfers + 1);
}

}  // namespace
