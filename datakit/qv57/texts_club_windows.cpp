// The texts of the club information window and of the player card.
#include "datakit/qv57/texts.h"

namespace datakit::qv57 {

// Puts the wording of the player card and the club information window into the table that
// defaultTexts has already filled. The numbers are fixed positions shared with the other text
// functions, so the small tables below must stay within their ranges. Many entries are pieces of a
// line and keep a blank at the start or end where a name, a number or another piece joins them.
void clubWindowTexts(std::vector<std::string>& texts) {
    auto set = [&texts](int n, const char* text) { texts[size_t(n)] = text; };
    // The player card's labels, buttons and values.
    const char* const labels[6] = {"Nation:", "Zustand:", "Vertrag:", "Versicherung:", "Abl\x94se bezahlt:", "Marktwert:"};
    // The labels take 124-129, directly below "unbekannt" at 130, so a seventh label would be
    // overwritten by the next line.
    for (int i = 0; i < 6; ++i) set(124 + i, labels[i]);
    set(130, "unbekannt");
    set(131, "Nominieren");
    set(132, "Ausladen");
    const char* const levels[4] = {"Basisschutz", "Standard", "Komfort", "Vollschutz"};
    // Fills 676-679 in rising order of cover. The bonus names of defaultTexts begin at 681.
    for (int i = 0; i < 4; ++i) set(676 + i, levels[i]);
    // Injury kinds 2-31 (text 689 is the weekly news' own).
    const char* const injuries[30] = {
        "Zerrung",          "Prellung",       "B\x84nderdehnung",  "Muskelfaserriss", "Bluterguss",
        "Knieprellung",     "Sehnenreizung",  "Meniskusriss",      "B\x84nderriss",   "Kreuzbandriss",
        "Sprunggelenk",     "Leistenbruch",   "Rippenbruch",       "Schl\x81sselbein", "Nasenbeinbruch",
        "Mittelfu\xE1",     "Schienbein",     "Wadenbein",         "Achillessehne",   "Schulter",
        "Gehirnersch\x81tterung", "Muskelriss", "Oberschenkel",    "Handbruch",       "Knorpelschaden",
        "R\201ckenleiden", "Hexenschuss",  "Virusinfekt",       "Gelenkentz\x81ndung", "Karriereende"};
    for (int i = 0; i < 30; ++i) set(690 + i, injuries[i]);
    set(949, " DM/Monat");
    set(976, "Im Verein seit: ");
    set(977, " Monat");
    set(978, "e");
    set(979, "Werte 1-%d");
    set(983, "Nationalspieler");
    set(984, "Verein: ");
    set(985, "Ausgeliehen an: ");
    set(986, "Leihgabe von ");
    set(987, " an ");
    set(988, "Restlaufzeit: ");
    set(989, "Vereinslos - abl\x94sefrei");
    set(991, " Jahre");
    set(992, "verliehen");
    set(993, "noch ");
    set(994, " Spiele gesperrt");
    set(995, "unbefristet");
    set(996, " Monate");
    set(997, "Abwerbeangebot (");
    set(998, "keine");
    // The club information window: the best and worst results of the three views.
    const char* const home[4] = {"H\224chster Heimsieg:", "H\224chste Heimniederlage:", "Meiste Heimtore:",
                                 "Meiste Gegentore daheim:"};
    const char* const away[4] = {"H\224chster Ausw\x84rtssieg:", "H\224chste Ausw\x84rtsniederlage:",
                                 "Meiste Ausw\x84rtstore:", "Meiste Gegentore ausw\x84rts:"};
    const char* const all[4] = {"H\224chster Sieg:", "H\224chste Niederlage:", "Meiste Tore:", "Meiste Gegentore:"};
    // An index means the same result in the three tables: 2 is the most goals scored, at 428 for
    // home, 432 for away and 448 for both together. The last block starts at 446 and not at 434,
    // so its number can't be had by adding four again.
    for (int i = 0; i < 4; ++i) {
        set(426 + i, home[i]);
        set(430 + i, away[i]);
        set(446 + i, all[i]);
    }
    // Series lines: count, 472, the column (450-452), the kind (453-459).
    set(450, "");
    set(451, " zu Hause");
    set(452, " ausw\x84rts");
    const char* const series[7] = {" gewonnen",    " verloren",      " unentschieden",   " ohne Sieg",
                                   " ungeschlagen", " ohne Gegentor", " ohne eigenes Tor"};
    // Kind 4 goes to 457, and with a count of 5 in the home column the line reads "5 Spiele in
    // Folge zu Hause ungeschlagen". The kinds end at 459, right below " (Heim)" at 460.
    for (int k = 0; k < 7; ++k) set(453 + k, series[k]);
    set(460, " (Heim)");
    set(461, " (Ausw\x84rts)");
    set(462, " (Gesamt)");
    set(463, "Heimbilanz");
    set(464, " Siege");
    set(465, "Gesamtbilanz");
    set(466, " Unentschieden");
    set(467, " Niederlagen");
    set(468, "Ausw\x84rtsbilanz");
    set(470, "Torschnitt");
    set(471, "Serien");
    set(472, " Spiele in Folge");
    set(473, "Keine nennenswerten Serien");
    set(474, " (Heim)");
    set(475, " (Ausw\x84rts)");
    set(476, "Bilanz gegen ");
    set(477, "H: ");
    set(478, "keine");
    set(479, "   A: ");
    set(1326, "F\x81r diesen Verein werden");
    set(1327, "keine Daten gef\x81hrt.");
    set(1328, ". Platz, ");
}

}  // namespace datakit::qv57
