// textd.blk of the default installation (see texts.h).
#include "datakit/qv57/texts.h"
#include "datakit/qv57/texts_league_screens.h"
#include "datakit/qv57/texts_statistics.h"

#include <cstdio>

#include "datakit/bytes.h"
#include "datakit/generator.h"

namespace datakit::qv57 {

// Builds the game's numbered German text table and writes it out as a binary block. defaultTexts
// fills a vector with placeholders, overwrites the numbers it has wording for and passes the same
// vector on to the helpers for the other screens. textdBlk packs the result behind a short header,
// and the generator at the end saves it as text/textd.blk. A text's number is its index in the
// vector and is stored nowhere else, so a text may be replaced, but inserting or removing one
// would renumber those after it. Where a number is assigned twice, the later assignment stands.
std::vector<uint8_t> textdBlk(const std::vector<std::string>& texts, uint8_t version) {
    ByteWriter block;
    // The texts go into a buffer of their own first, because the header in front of them carries
    // their total size, which is known only once they have been written.
    for (const auto& t : texts) block.cstring(t);
    ByteWriter out;
    out.u8(version);
    // The size counts the packed texts without the header. The cast keeps 16 bits, so the texts
    // together must stay within 65535 bytes for the field to be true.
    out.u16(uint16_t(block.size()));
    // With the version byte and the two size bytes, these four zeros make a header of 1 + 2 + 4 =
    // 7 bytes, so text 0 starts at offset 7.
    out.zeros(4);
    out.bytes(block.data());
    return out.data();
}

std::vector<std::string> defaultTexts() {
    // The vector gets its full length at once, since everything below assigns by index and
    // operator[] checks no bounds. The highest number set in this function is 1381, so kTextCount
    // must be at least 1382.
    std::vector<std::string> texts(kTextCount);
    for (int n = 0; n < kTextCount; ++n) {
        char placeholder[16];
        // A number without wording keeps its placeholder: number 700 would read "T700". It keeps
        // the slot filled and shows on screen which number is wanted. The buffer of 16 holds "T",
        // a sign, ten digits and the terminator.
        std::snprintf(placeholder, sizeof placeholder, "T%d", n);
        texts[size_t(n)] = placeholder;
    }
    // Weekdays, Monday first.
    const char* const days[7] = {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"};
    // Monday is 383 and Sunday 389. As in the other tables here, the loop bound must match the
    // array: an array with fewer words than its declared size is padded with null pointers, which
    // must not be assigned to a std::string.
    for (int d = 0; d < 7; ++d) texts[size_t(383 + d)] = days[d];
    // First and second dialog buttons. A question's kind word picks one of each; the words fit
    // every question that asks with them: the pairs 3-4, 3-5 and 4-5 ask whether to quit, to
    // change clubs, to end a contract or to book a camp, and are "Ja" and "Nein". The pair 0, 2
    // asks whether to save before quitting, to load over an unsaved game or to remove a manager:
    // its second answer declines and is "Nein" (before quitting it quits unsaved, which a
    // "Zur\201ck" would not say).
    const char* const first[7] = {"OK", "Ja", "Weiter", "Ja", "Ja", "Annehmen", "Start"};
    const char* const second[7] = {"Abbruch", "Nein", "Nein", "Verwerfen", "Nein", "Nein", "Stop"};
    // The two rows adjoin: first answers take 327-333, second answers 334-340. The pair 3-4
    // therefore reads 330, "Ja", and 338, "Nein"; the pair 0, 2 reads 327, "OK", and 336, "Nein".
    // An eighth first answer would run into the second row.
    for (int i = 0; i < 7; ++i) {
        texts[size_t(327 + i)] = first[i];
        texts[size_t(334 + i)] = second[i];
    }
    // The program-error notice; characters 14 to 18 of the first line take the number.
    texts[605] = "Fehler Nummer 00000 ist aufgetreten.";
    // The positions in text 605 count from zero: "Fehler Nummer " is 14 characters long, so the
    // five zeros are characters 14 to 18. Rewording the start of that line must keep this length,
    // or the number lands in the wrong place.
    texts[606] = "Bitte notieren Sie die Nummer und melden Sie";
    texts[607] = "den Fehler unserer Kundenbetreuung.";
    // Umlauts are single bytes of the DOS code page, such as 0x84 for the a umlaut. A hex escape
    // swallows every hex digit that follows it, so a letter from a to f directly behind one needs
    // care: text 1001 writes the d as \x64, and other texts use octal escapes such as \204, which
    // end after three digits. Here the next letter is u, so the plain form works.
    texts[608] = "Das Spiel l\x84uft danach weiter.";
    texts[609] = "Weiter mit der linken Maustaste";
    texts[649] = "Mitteilung";
    texts[1102] = "Abbruch";
    // The league model's own texts.
    texts[482] = "---";
    texts[160] = "n.V.";
    // The greeting news of a new game.
    texts[1001] = "Heute vor zehn Jahren wurde der Verein gegr\x81ndet. Der Vorstand l\x84\x64t zur Feier.";
    texts[1002] = "Der neue Manager war schon beim letzten Titelgewinn als Zuschauer im Stadion.";
    texts[1003] = "Die Fans begr\x81\xE1\x65n den neuen Manager mit Spruchb\x84ndern und Ges\x84ngen.";
    // The season turn's injury news and the federation's request.
    texts[1163] = "Gute Nachricht: ";
    texts[1164] = " ist nach seiner schweren Verletzung wieder gesund.";
    // This text and the next two form one sentence around a name and an amount: "... vorbei für "
    // + name + ". Die Versicherung zahlt " + amount + " DM.". The blanks at the ends belong to the
    // wording; without them the inserted parts would stick to their neighbours. The same holds for
    // the other split sentences below.
    texts[1165] = "Die Verletzung ist nicht zu heilen: Die Karriere ist vorbei f\x81r ";
    texts[1166] = ". Die Versicherung zahlt ";
    texts[1167] = " DM.";
    texts[1168] = "Der Transfer ist geplatzt: ";
    texts[1169] = " hat seine Karriere beendet.";
    texts[1174] = "Der Verband bittet um die Halbzeitbilanz Ihres Vereins.";
    const char* const classes[8] = {"Amateure", "Unterklasse", "Mittelma\xE1", "Gehoben",
                                    "Spitzenteam", "Europaklasse", "Weltklasse", "Weltspitze"};
    // The eight classes run from 500, "Amateure", to 507, "Weltspitze", from weakest to strongest.
    // Their order is their meaning, so a class must be renamed in place and not moved.
    for (int c = 0; c < 8; ++c) texts[size_t(500 + c)] = classes[c];
    texts[537] = "Der Spielstand ist besch\204digt!";
    texts[538] = "Er wird nicht geladen.";
    texts[562] = "1. Liga";
    texts[563] = "2. Liga";
    texts[564] = "Regionalliga";
    texts[565] = "Oberliga";
    texts[566] = "Ausland";
    // This number is what 567 + f gives for f = 0, so the round names can't use it and start at
    // 568.
    texts[567] = "Bitte einen anderen Spielstand";
    // Round names 567 + f (f = 1-11) and the competitions' names 579 + kind.
    const char* const rounds[11] = {"1. Runde", "2. Runde",     "Achtelfinale", "Viertelfinale",
                                    "Halbfinale", "Finale",     "Gruppenspiele", "Spiel um Platz 3",
                                    "Gruppe",    "Gruppenphase", "Qualifikation"};
    // The index here is one less than the f of the comment above: "Finale" is rounds[5] and goes
    // to 573, which is 567 + 6. The last round name lands on 578, directly below the first
    // competition.
    for (int f = 0; f < 11; ++f) texts[size_t(568 + f)] = rounds[f];
    const char* const competitions[11] = {"DFB-Pokal", "UEFA-Pokal", "Landesmeister", "Pokalsieger", "WM",
                                          "WM-Qualifikation", "EM", "EM-Qualifikation", "Ligapokal",
                                          "Nachholspiele", "Freundschaftsspiele"};
    // Fills 579-589. Several of these names are replaced further down by the match day's wording,
    // so a change made here may not reach the finished table.
    for (int k = 0; k < 11; ++k) texts[size_t(579 + k)] = competitions[k];
    // The match day's texts: incidents, set pieces, referees, competition names, the insurance,
    // the shoot-out, substitutions, venues and the stadium's special event.
    texts[234] = "Gelbe Karte f\x81r";
    texts[235] = "Gelb-Rot f\x81r";
    texts[236] = "Rote Karte f\x81r";
    texts[237] = "Verletzt:";
    // These three end directly below the class names, which start at 500, so there is no free
    // number for a fourth set piece.
    texts[497] = "Freisto\xE1";
    texts[498] = "Elfmeter";
    texts[499] = "Eckball";
    // Two sets of four words follow each other: 554-557 grade strictness from lenient to very
    // strict, 558-561 describe how sure the referee's performance was. Keep each set in its order
    // and at four words.
    texts[554] = "gro\xE1z\x81gig";
    texts[555] = "normal";
    texts[556] = "streng";
    texts[557] = "sehr streng";
    texts[558] = "sicher";
    texts[559] = "unauff\x84llig";
    texts[560] = "unsicher";
    texts[561] = "umstritten";
    // Runs after the loop over competitions and covers the same numbers 579-589, so this wording
    // stands. It changes three names: 580 from "UEFA-Pokal" to "UEFA-Cup", 583 from "WM" to
    // "Weltmeisterschaft" and 585 from "EM" to "Europameisterschaft". The other eight are the same
    // in both places.
    texts[579] = "DFB-Pokal";
    texts[580] = "UEFA-Cup";
    texts[581] = "Landesmeister";
    texts[582] = "Pokalsieger";
    texts[583] = "Weltmeisterschaft";
    texts[584] = "WM-Qualifikation";
    texts[585] = "Europameisterschaft";
    texts[586] = "EM-Qualifikation";
    texts[587] = "Ligapokal";
    texts[588] = "Nachholspiele";
    texts[589] = "Freundschaftsspiele";
    // Counted as 579 + kind this is kind 14. The numbers between, 590 to 592, are filled further
    // down with the indoor tournament, the friendlies and the promotion round.
    texts[593] = "UI-Cup";
    texts[820] = "Die Versicherung zahlt die Behandlung von";
    texts[821] = ". Auszahlung:";
    texts[844] = "Elfmeter";
    texts[845] = "von";
    texts[1004] = "Wechsel bei";
    texts[1005] = ":";
    texts[1006] = "f\x81r";
    texts[1007] = "f\x81r";
    texts[1153] = "Neutraler Platz";
    // A single blank is a real value here: it replaces the placeholder, which would otherwise
    // appear as "T1154".
    texts[1154] = " ";
    texts[1155] = "Stadion";
    texts[1156] = "Halle";
    texts[1170] = "Spieltag";
    // The crowd's damage, the cup's extra income and the very rich manager's mishap.
    texts[1150] = "Randalierende Fans haben das Stadion verw\x81stet. Die Reparatur kostet";
    texts[1151] = ".";
    // Unlike the split sentences above, this one ends without a blank, as do 1150 and 1180. The
    // gap before the amount does not come from the text, so adding a blank here could double it.
    texts[1152] = "Das Pokalspiel bringt eine Zusatzeinnahme von";
    texts[1231] = "Dieser Spieler ist gesperrt.";
    texts[1233] = "Dieser Spieler ist nicht einsatzf\x84hig.";
    // The limit of three is spelled out in the wording and not inserted as a number. If the rule
    // changes, this text has to change with it; the same goes for the eleven players in 1237.
    texts[1234] = "Es d\x81rfen nicht mehr als drei Ausl\x84nder auf dem Platz stehen.";
    texts[1235] = "Dieser Spieler hat schon gespielt und darf nicht wieder eingewechselt werden.";
    texts[1236] = "Sie haben schon alle erlaubten Auswechslungen vorgenommen.";
    texts[1237] = "Eine Aufstellung l\x84\xe1t sich nur mit elf Spielern auf dem Platz speichern.";
    texts[1270] = "Ein Teil Ihres Verm\x94gens ist bei einer Bankpleite verloren gegangen:";
    texts[1271] = " sind weg.";
    // The football pool.
    texts[197] = "Ihr Einsatz:";
    texts[203] = "Ihr Tipp:";
    texts[204] = "Richtige:";
    texts[205] = "Gewinn:";
    texts[1293] = "Ihr Konto deckt den Toto-Einsatz nicht. Der Tippschein ist ung\x81ltig.";
    texts[1296] = "Toto-Einsatz";
    texts[1295] = "Die Toto-Spiele dieses Spieltags stehen noch nicht fest.";
    // The newspaper's sender line of an item for all managers, and the table-place bonus.
    texts[999] = "An alle Manager";
    texts[1217] = "Der Vorstand ist begeistert und zahlt eine Pr\x84mie von ";
    texts[1218] = ". Platz erreicht, als Ziel war Platz ";
    texts[1219] = " vorgegeben.";
    // Joined with the next text around the target place: for place 5 it reads "Das Saisonziel,
    // Platz 5, wurde verfehlt."
    texts[1220] = "Der Vorstand ist entt\x84uscht: Das Saisonziel, Platz ";
    texts[1221] = ", wurde verfehlt.";
    // The booking calendar and the friendlies.
    texts[1199] = "Terminkalender";
    texts[1200] = "Freundschaftsspiel Buchung";
    texts[1201] = "Spielverlegung";
    texts[1202] = "Liga ";
    texts[1224] = "M\224chten Sie das Heimrecht?";
    texts[1225] = "Das Spiel kostet Sie ";
    texts[1226] = "Sie werden zu einem Freundschaftsspiel eingeladen. Nehmen Sie an?";
    // The German verb is split around the amount: "... im Stadion bringt" + amount + "ein.". The
    // closing "ein." therefore needs a number of its own and can't be merged into this text.
    texts[1180] = "Die Sonderveranstaltung im Stadion bringt";
    texts[1181] = "ein.";
    texts[1182] = "Ergebnisse";
    texts[591] = "Freundschaftsspiele";
    texts[592] = "Aufstiegsrunde";
    // The indoor tournament's title is written into its own 36-byte buffer from this text.
    texts[590] = "Hallenturnier                      ";
    // The stadium's attendance block: its three kinds of home matches and five figures.
    texts[38] = "Liga";
    texts[39] = "Pokal";
    texts[40] = "Sonstige";
    texts[41] = "Zuschauerrekord";
    texts[42] = "Zuschauer";
    texts[43] = "Einnahmerekord";
    texts[44] = "Einnahmen";
    texts[45] = "Heimspiele";
    texts[46] = "Zuschauerschnitt";
    texts[47] = "Einnahmen gesamt";
    // The reachable places' news: a goal out of reach, a goal made safe.
    texts[1058] = " kann es nicht mehr schaffen: ";
    texts[1059] = "Die Meisterschaft ist verloren.";
    texts[1060] = "Die Pl\x84tze im Europapokal sind nicht mehr zu erreichen.";
    texts[1061] = "Die Aufstiegsrunde ist nicht mehr zu erreichen.";
    // The goals in 1059-1061 and 1064 are whole sentences, but this one is open for a league's
    // name: "Der Aufstieg in die " + "1. Liga" + " ist nicht mehr zu erreichen."
    texts[1062] = "Der Aufstieg in die ";
    texts[1063] = " ist nicht mehr zu erreichen.";
    texts[1064] = "Der Klassenerhalt ist nicht mehr zu schaffen.";
    // Starts the good news that 910-914 and 1071 complete: club + " hat es geschafft: " + "der
    // Klassenerhalt" + " ist sicher!". The five goals therefore begin in lower case and carry no
    // full stop.
    texts[1065] = " hat es geschafft: ";
    texts[910] = "die Meisterschaft";
    texts[911] = "ein Platz im Europapokal";
    texts[912] = "die Teilnahme an der Aufstiegsrunde";
    texts[913] = "der Aufstieg";
    texts[914] = "der Klassenerhalt";
    texts[1071] = " ist sicher!";
    texts[1157] = " Runden";
    // Promotion and relegation, postponed matches.
    texts[1158] = "Der Verband verweigert Ihrem Verein die Lizenz. Sie steigen zwangsweise ab.";
    texts[1159] = "Der Verein ";
    texts[1160] = " ist zahlungsunf\x84hig und wird aufgel\x94st. Er steigt ab.";
    texts[1161] = "Ihr Verein spielt in einer neuen Liga. Ihre Vertr\x84ge werden neu verhandelt.";
    texts[1162] = "F\x81r dieses Spiel ist kein freier Termin mehr zu finden.";
    // The indoor tournaments.
    texts[1183] = "MASTERS";
    // Encloses the number of tournaments played, as in "Hallenrangliste nach 3 Turnieren". Text
    // 1195 is the same title without a count.
    texts[1193] = "Hallenrangliste nach ";
    texts[1194] = " Turnieren";
    texts[1195] = "Hallenrangliste";
    // The blanks are part of the text and give it its length, as in the padded title at 590. Don't
    // trim them.
    texts[1198] = "in                                 ";
    // The league screens: group letter, no club or player, the table title's words.
    texts[924] = " Staffel A";
    texts[925] = "kein Verein";
    texts[926] = "kein Spieler";
    texts[928] = "Ab Spieltag";
    texts[929] = "Bis Spieltag";
    texts[930] = "Endstand";
    texts[937] = "Mannschaftsst\x84rken ";
    texts[939] = " J.";
    texts[931] = "Spieltag";
    // A manager's season history.
    texts[164] = "DFB-Pokal";
    texts[165] = "Europapokal";
    texts[166] = "Sieger";
    const char* const reached[9] = {"nicht dabei", "1. Runde",  "2. Runde", "Achtelfinale", "Viertelfinale",
                                    "Halbfinale",  "Finale",    "Finale",   "Vorrunde"};
    // Fills 167-175. Results 1 to 6 use the same words as the round names f = 1 to 6, but the
    // lists part after that: 7 is "Finale" once more and 8 is "Vorrunde", where the round names
    // have "Gruppenspiele" and "Spiel um Platz 3". The doubled entry also keeps "Vorrunde" at 175.
    for (int r = 0; r < 9; ++r) texts[size_t(167 + r)] = reached[r];
    texts[1187] = ". Platz, ";
    texts[1188] = "keine Liga";
    texts[1191] = "nicht im Spiel";
    texts[1192] = " im ";
    texts[1240] = "Der Spielstand-Ordner ist nicht lesbar.";
    texts[1241] = "Nicht genug Platz auf der Festplatte!";
    texts[1242] = "Dieser Spielstand wurde schon geladen.";
    texts[1243] = "Das ist kein Spielstand.";
    texts[1244] = "Falsche Version des Spielstands.";
    // Contracts: the request, the table, the dialog, insurance refusals and the outcome.
    texts[784] = " bittet um einen neuen Vertrag.";
    // The balance items in clubMenuTexts are numbered 785 + item. This text, 787 and 799 sit where
    // items 0, 2 and 14 would be, which is why those three items have moved to 1260-1262. Giving
    // them back their regular numbers would overwrite the contract texts.
    texts[785] = "Vertr\x84ge";
    texts[787] = "Vertrag: ";
    texts[799] = "Monatsgehalt";
    texts[808] = "Ein Spieler, der seine Karriere beendet, wird nicht versichert.";
    texts[809] = "Nach seiner abgelehnten Forderung ist der Spieler nicht zu versichern.";
    texts[810] = "Der Spieler ist bereits versichert.";
    texts[811] = "Ein verletzter Spieler wird nicht versichert.";
    texts[812] = "Versicherungsdauer in Monaten";
    texts[813] = "Der Spieler unterschreibt den Vertrag!";
    texts[814] = "Der Spieler lehnt Ihr Angebot ab!";
    texts[1089] = "nicht versichert";
    // An approach for a squad player and the answer to a richer offer.
    const char* const approach[13] = {"Der Verein ", " m\224chte Ihren Spieler ", " abwerben und bietet ihm ",
                                      " im Monat (bisher ", "). Ihnen bietet er eine Abl\x94se von ", "Der Verein ",
                                      " interessiert sich f\x81r ", " und bietet Ihnen ", "f\x81r eine Leihe",
                                      "f\x81r einen Wechsel", ". Sie entscheiden nach Ihrem Zug.", " w\x81rde f\x81r ",
                                      " im Monat bei Ihnen bleiben. Sind Sie einverstanden?"};
    // Fills 1015-1027 with three messages. Parts 0-4 tell of a club luring a player away, with his
    // new and his old pay and the fee. Parts 5-10 are a club's offer, in which 8, "für eine
    // Leihe", and 9, "für einen Wechsel", are alternatives. Parts 11 and 12 enclose the pay for
    // which the player would stay. The search profile's text 1014 lies directly below.
    for (int i = 0; i < 13; ++i) texts[size_t(1015 + i)] = approach[i];
    // The high-score page: the keypad's title and the two lines of a game that keeps no list,
    // the list's title; the fair-play table's title.
    texts[890] = "Wieviele Sterne?";
    texts[891] = "In dieser Spielart wird keine Bestenliste gef\x81hrt.";
    texts[892] = "Weiter mit einer Taste oder der Maus";
    texts[893] = "Bestenliste";
    texts[894] = "Fair-Play-Tabelle";
    // The offers screen.
    texts[227] = "Kaufangebot: ";
    texts[228] = "Leihangebot: ";
    texts[229] = "Angebote f\x81r ";
    texts[957] = "Jahr";
    const char* const bonuses[7] = {"Torpr\x84mie", "Punktpr\x84mie", "Auflaufpr\x84mie", "Meisterpr\x84mie",
                                    "Pr\x84mie Platz 2-5", "Pr\x84mie Platz 6-10", "Nichtabstiegspr\x84mie"};
    // Fills 681-687, between the insurance levels of clubWindowTexts at 676-679 and the weekly
    // news text at 689.
    for (int i = 0; i < 7; ++i) texts[size_t(681 + i)] = bonuses[i];
    texts[1282] = " (Sch\x84tzung)";
    texts[1316] = "Sie haben schon drei Spieler auf dem Transfermarkt!";
    texts[1317] = "Dieser Spieler wurde in dieser Saison schon dreimal angeboten.";
    texts[1318] = "Dieser Spieler beendet seine Karriere und wird nicht angeboten.";
    texts[1319] = "Dieser Spieler ist schon verliehen oder verkauft.";
    texts[1320] = "Ein vereinsloser Spieler kann nicht geliehen werden.";
    texts[1321] = "Wollen Sie ";
    // Follows the player's name after 1321. The carriage return separates the question from its
    // explanation, which names the answer "Nein"; if that button's word changes, the bracket has
    // to follow.
    texts[1322] = " vom Transfermarkt nehmen?\r(Nein: die Angebote werden sofort entschieden.)";
    texts[1333] = "Geforderte Abl\x94se:";
    texts[1334] = "Gefordertes Gehalt:";
    // The octal escape is needed here: written as \x81, it would also take in the b and e of
    // "über", since both are hex digits.
    texts[1335] = "Vertrag \201ber ";
    texts[1336] = " + ";
    texts[1337] = " mtl.";
    texts[1339] = "Bitte nennen Sie Gehalt und Abl\x94se!";
    texts[1340] = "Diese Abl\x94se k\x94nnen Sie nicht bezahlen!";
    texts[1341] = "Ihr Kader ist voll!";
    texts[1342] = "Ein Manager bietet Ihnen ";
    texts[1343] = " Abl\x94se f\x81r Ihren Spieler. Nehmen Sie an?";
    texts[1344] = "Der Verein nimmt Ihr Angebot an!";
    texts[1345] = "Ihr Angebot wurde sofort angenommen!";
    texts[1346] = "Ihr Angebot wird in der n\204chsten Transferrunde entschieden.";
    texts[1347] = " entscheidet in der n\204chsten Transferrunde.";
    texts[1348] = "Der Verein verlangt eine Abl\x94se von ";
    texts[1349] = ". Sind Sie einverstanden?";
    texts[1350] = " lehnt Ihr Angebot ab!";
    texts[1351] = "Abl\x94se";
    texts[1352] = "Gehalt";
    // The player menu: the transfer page's refusals, the searches and the team bonuses.
    texts[942] = "Dieser Spieler ist ausgeliehen und kann nicht abgeworben werden.";
    texts[972] = "Die Pr\x84mien d\x81rfen nicht unter die bisherigen Werte gesenkt werden.";
    texts[973] = "Die neuen Pr\x84mien gelten nun f\x81r die ganze Mannschaft.";
    texts[1303] = "Die Spieler des Transfermarkts werden nun mit Ihrer Suche verglichen.";
    texts[1304] = "Der DFB hat Ihnen den Kauf von Spielern untersagt!";
    texts[1306] = "Sie bem\x81hen sich schon um f\x81nf Spieler anderer Vereine.";
    texts[1307] = "Um diesen Spieler bem\x81hen Sie sich bereits.";
    texts[1308] = "Dieser Spieler steht auf dem Transfermarkt. Bieten Sie dort f\x81r ihn.";
    texts[1309] = "Zur Zeit werden zu viele Spieler umworben. Versuchen Sie es sp\x84ter noch einmal.";
    texts[1311] = "Beim Verleihen kann kein Spieler abgeworben werden.";
    const char* const managers[4] = {"Manager 1", "Manager 2", "Manager 3", "Manager 4"};
    for (int m = 0; m < 4; ++m) texts[size_t(830 + m)] = managers[m];
    texts[834] = " A:";
    texts[835] = " M:";
    texts[836] = " S:";
    texts[837] = "Dazu reicht Ihr Geld nicht!";
    texts[838] = "Kontostand: ";
    texts[871] = " gegen ";
    // A file name and not wording, so a translation of the texts must leave it as it is.
    texts[886] = "bonus.dat";
    // The club economy: licence conditions, prizes, camps, stadium items, incidents, contracts,
    // the audit and the weekly offers.
    texts[252] = "Transfersperre f\x81r ";
    texts[253] = "Ausgabenlimit von ";
    texts[254] = "Punktabzug von ";
    texts[255] = "Geldstrafe von ";
    // Texts 256-259 end the sentences that 252-255 begin, each four numbers higher:
    // "Transfersperre für " + 5 + " Spieltage.", or "Punktabzug von " + 3 + " Punkten in der neuen
    // Saison.". Keep the two groups in the same order.
    texts[256] = " Spieltage.";
    texts[257] = " f\x81r die neue Saison.";
    texts[258] = " Punkten in der neuen Saison.";
    texts[259] = " wegen falscher Angaben.";
    texts[260] = "Torsch\x81tzenk\x94nig";
    texts[261] = "Spieler des Jahres";
    texts[262] = "Fair-Play-Sieger";
    texts[263] = "Die Auszeichnung ";
    texts[264] = "Den Preis ";
    texts[371] = "Sportschule Kaiserau";
    texts[372] = "Waldhotel Ruhstein";
    texts[373] = "Sporthotel am See";
    texts[374] = "Kurhotel Bergblick";
    texts[375] = "Landgut Lindenhof";
    texts[376] = "Sporthotel Allg\x84u";
    texts[377] = "Hotel Nordseeblick";
    texts[378] = "Sportzentrum Alpenrose";
    texts[629] = "Torwart";
    texts[630] = "Abwehr";
    texts[631] = "Mittelfeld";
    texts[632] = "Sturm";
    texts[633] = "des Kapit\x84ns";
    texts[634] = "des Torwarts";
    texts[635] = "des Trainers";
    texts[636] = "des Pr\x84sidenten";
    texts[660] = "Pfusch am Bau";
    // The storm, as a cause of damage. Text 632 is spelled the same but means the attack, beside
    // goal, defence and midfield, so a translation needs two different words.
    texts[661] = "Sturm";
    texts[662] = "Blitzschlag";
    texts[663] = "Vandalismus";
    texts[664] = "Materialerm\201dung";
    texts[665] = "h\x94here Gewalt";
    // These three openings put a feminine noun before the item's name, as in "Die Tribüne " +
    // "Block C" + " musste gesperrt werden.". The item names differ in gender, and this way the
    // rest of the sentence fits them all.
    texts[666] = "Die Anlage ";
    texts[667] = "Die Einrichtung ";
    texts[668] = "Die Trib\x81ne ";
    texts[689] = " Ausfall in Wochen: ";
    // The stadium items start directly above the injury names, which clubWindowTexts writes to
    // 690-719. That helper runs later, so one more injury there would replace "Rasen".
    texts[720] = "Rasen";
    texts[721] = "Flutlicht";
    texts[722] = "Anzeigetafel";
    texts[723] = "Rasenheizung";
    texts[724] = "Parkplatz";
    texts[725] = "Logen";
    texts[726] = "Kiosk";
    texts[727] = "Imbiss";
    texts[728] = "Toiletten";
    texts[729] = "Fanshop";
    texts[730] = "Vereinsheim";
    texts[731] = "Museum";
    texts[732] = "Restaurant";
    texts[733] = "Biergarten";
    texts[734] = "Trainingsplatz";
    texts[735] = "Kraftraum";
    texts[736] = "Sauna";
    texts[737] = "Schwimmbad";
    texts[738] = "Hotel";
    texts[739] = "Jugendinternat";
    texts[740] = "Sportschule";
    texts[741] = "Krankenstation";
    texts[742] = "Block A";
    texts[743] = "Block B";
    texts[744] = "Block C";
    texts[745] = "Block D";
    texts[746] = "Block E";
    texts[747] = "Block F";
    texts[748] = "Block G";
    texts[749] = "Block H";
    texts[860] = "Der DFB verh\x84ngt eine Auflage: ";
    texts[863] = "Saisonpr\x84mie! ";
    texts[864] = "f\x81r den ";
    texts[865] = " der ";
    texts[866] = " bringt Ihnen ";
    texts[872] = "Im Kader ist kein Platz f\x81r neue Jugendspieler.";
    texts[873] = "Die Bank hat Ihre Kreditw\x81rdigkeit gepr\201ft. Ihr neuer Kreditrahmen: ";
    texts[874] = ".";
    texts[875] = "Ihr Gewinn in dieser Saison: ";
    texts[876] = " (Steuer: ";
    texts[877] = "Wollen Sie versuchen, die Steuer zu dr\201cken?";
    texts[878] = "Die Steuerfahndung hat Sie erwischt! Strafe: ";
    texts[879] = ". Ihr Ansehen leidet.";
    // Opens a sentence of four parts: "Statt " + tax due + " zahlen Sie " + "nur " + tax paid.
    texts[880] = "Ihr Steuerberater hat ganze Arbeit geleistet. Statt ";
    texts[881] = " zahlen Sie ";
    texts[882] = "nur ";
    texts[883] = "Das Finanzamt erstattet Ihnen ";
    texts[1034] = "Ein Werbevertrag ist ausgelaufen. Der Sponsor wartet auf Ihre Entscheidung.";
    texts[1035] = "Der Transfer von ";
    texts[1036] = " ist abgeschlossen.";
    // Begins with a blank because it continues after the finished sentence of 1035 and 1036. It
    // then runs on through 1038 and 1039: " Er wechselt von " + club + " zu " + club + ".".
    texts[1037] = " Er wechselt von ";
    texts[1038] = " zu ";
    texts[1039] = ".";
    texts[1040] = " M\224chten Sie ihm einen Ersatz suchen?";
    texts[1041] = " Er steht noch im Kader von ";
    texts[1042] = ".";
    texts[1043] = " denkt \201ber das Karriereende nach.";
    texts[1044] = " hat seine Karriere beendet.";
    texts[1045] = "Die Versicherung zahlt eine Abfindung von ";
    texts[1046] = " hat den Verein verlassen.";
    texts[1047] = "Unser Spieler ";
    texts[1048] = " hat sich leicht verletzt.";
    texts[1049] = " hat sich schwer verletzt.";
    texts[1050] = " Diagnose:";
    texts[1051] = " muss seine Karriere verletzungsbedingt beenden.";
    texts[1052] = "Die Werbeaktion war ein voller Erfolg! Gewinn: ";
    texts[1053] = "Die Werbeaktion war ein Reinfall! Verlust: ";
    texts[1054] = " (Einsatz: ";
    texts[1076] = "Bei einem Unwetter hat ";
    texts[1077] = " das Dach verloren.";
    texts[1078] = " wurde zerst\x94rt. Ursache: ";
    texts[1079] = ".";
    texts[1080] = " hat eine Ausbaustufe verloren.";
    texts[1081] = "Einsturzgefahr! ";
    texts[1082] = " musste gesperrt werden.";
    texts[1083] = " wurde besch\204digt. Ursache: ";
    texts[1084] = ". Der Betrieb l\x84uft eingeschr\x84nkt weiter.";
    texts[1085] = ".";
    texts[1086] = "Nach vielen Jahren ist sie verschlissen: ";
    texts[1087] = "Die Bauarbeiten an ";
    texts[1088] = " sind beendet.";
    texts[1123] = " kaufen?";
    texts[1124] = "Die Ehefrau ";
    texts[1125] = " gibt ein Interview.";
    texts[1126] = " Zuschuss vom Land.";
    texts[1127] = " Spende eines Fans.";
    texts[1128] = " bietet eine Stadionversicherung an.";
    texts[1129] = " f\x81r ein Testspiel, dazu ";
    texts[1130] = " Tage Reise.";
    texts[1131] = " Nachlass auf Ihren Kredit.";
    texts[1132] = "Der Verk\x84ufer ist beleidigt.";
    texts[1133] = "Der Verk\x84ufer zieht vor Gericht. Sie zahlen doppelt.";
    texts[1147] = "Die Dauerkarten sind verkauft: ";
    texts[1148] = " Karten bringen ";
    texts[1149] = ".";
    texts[1366] = "Ehestreit!";
    texts[1367] = "Spielerfrau";
    texts[1368] = "Trainerfrau";
    texts[1369] = "Landeszuschuss";
    texts[1370] = "Fanspende";
    texts[1371] = "Stadionversicherung";
    texts[1372] = "Testspielangebot";
    texts[1373] = "Ruhe";
    texts[1374] = "Wetteinsatz";
    texts[1375] = "Bankgespr\204ch";
    texts[1376] = "Versicherungsangebot";
    texts[1377] = "Vertragsverl\x84ngerung";
    texts[1378] = "Sponsorenstreit";
    // The 4 DM are fixed in the wording, so the amount asked for has to agree with this text.
    texts[1379] = "Spendenaufruf: 4 DM f\x81r die Vereinskasse?";
    texts[1380] = "Bandenkauf";
    texts[1381] = "Abschied";
    // Notices of the settings: the indoor season and the European leagues.
    texts[852] = "Die Hallenturniere lassen sich erst nach der Hallensaison wieder umstellen.";
    texts[853] = "Die europ\x84ischen Ligen werden erst zur n\204chsten Saison ber\201cksichtigt.";
    // The transfer market: placement, decisions, completed transfers. The texts of the
    // decisions' refusals and of the important-transfer news have numbers of their own.
    texts[855] = " steht nur noch eine Woche auf dem Transfermarkt.";
    texts[856] = "Sie k\x94nnen die Abl\x94se f\x81r ";
    texts[857] = " nicht bezahlen. Ihr Angebot wird \201bergangen.";
    texts[858] = "Der Spieler ";
    texts[859] = " wechselt nun doch nicht den Verein.";
    texts[861] = "F\x81r ";
    texts[862] = " hat niemand ein Angebot abgegeben.";
    texts[868] = "Der Spieler verdient k\x81nftig weniger. Zahlen Sie ihm einen Ausgleich von ";
    texts[869] = "Ohne Ausgleich kommt der Transfer nicht zustande.";
    texts[870] = "Der Transfer ist perfekt!";
    texts[975] = "Im Kader ist kein Platz mehr frei!";
    texts[1185] = "Ihr Kader ist voll: Ihr Angebot wird gestrichen.";
    texts[1354] = "Der Spieler steht bereits auf dem Transfermarkt.";
    texts[1355] = "Auf dem Transfermarkt ist kein Platz mehr frei.";
    texts[1356] = "Sie haben alle Angebote abgelehnt.";
    texts[1357] = "Schon drei Ihrer Spieler sind ausgeliehen.";
    texts[1358] = "Der Spieler lehnt dieses Gehalt ab.";
    texts[1359] = " wechselt von ";
    texts[1360] = " f\x81r ";
    // This and 1362 are two endings for the same news: a loan closes with the bracket, a sale with
    // the plain full stop.
    texts[1361] = " (ausgeliehen).";
    texts[1362] = ".";
    // Search profile hits, a club's refusal to part with a player, the cup prizes and the
    // player agent's box (the agent's own numbers: 875-877 are the season's tax question).
    texts[1014] = "Ihr Suchprofil hat einen Spieler gefunden: ";
    texts[1301] = " steht auf dem Transfermarkt.";
    texts[1302] = " steht auf dem Transfermarkt. Sehen Sie sich ihn doch einmal an!";
    texts[1312] = "Der Kader von ";
    texts[1313] = " ist zu klein. Der Verein gibt keinen Spieler ab.";
    texts[1314] = " kann auf dieser Position keinen Spieler entbehren.";
    texts[1315] = "Der Verein will diesen Spieler auf keinen Fall abgeben.";
    texts[1055] = "F\x81r den Gewinn des Wettbewerbs \"";
    // The quotation mark opened at the end of 1055 is closed at the start of this text, so the
    // competition's name goes between them without blanks, as in "DFB-Pokal".
    texts[1056] = "\" erh\x84lt Ihr Verein eine Pr\x84mie von ";
    texts[1363] = "Ihr Spielerberater hat einen Nachlass von ";
    texts[1364] = " ausgehandelt (Abl\x94se: ";
    texts[1365] = "Ihr Spielerberater konnte bei dieser Abl\x94se keinen Nachlass erreichen.";
    // Sponsor offers: the kinds' names, the firms of boards and shirt, the television stations.
    texts[1057] = "Firmen bieten Ihnen neue Werbevertr\x84ge an.";
    texts[1323] = "Trikotvertrag";
    texts[1324] = "Bandenvertrag";
    texts[1325] = "Fernsehvertrag";
    const char* const firms[10] = {"Brauerei Hopfenquell", "Autohaus Kr\x84mer", "Sparkasse Mittelland",
                                   "Elektro Blitz",        "Versicherung Fels",  "Reisen Sonnenschein",
                                   "M\224bel Eiche",    "Getr\x84nke Quelle", "Baustoffe Stein",
                                   "Computer Byte"};
    // Firms take 298-307 and the stations below 308-317. An eleventh firm would land on 308 and be
    // overwritten by the first station.
    for (int f = 0; f < 10; ++f) texts[size_t(298 + f)] = firms[f];
    const char* const stations[10] = {"Kanal Eins", "Sport TV", "Regional 3", "Stadion-TV", "Tele West",
                                      "Arena Plus", "Kanal Nord", "Sat Sport", "Fan-TV",   "Tele S\201d"};
    for (int f = 0; f < 10; ++f) texts[size_t(308 + f)] = stations[f];
    // The helpers write into the finished vector, so they must come after the placeholder loop,
    // which would wipe their texts. Their place at the end also means that a helper's wording
    // replaces what was set above under the same number.
    pressTexts(texts);
    leagueScreenTexts(texts);
    clubWindowTexts(texts);
    stadiumTexts(texts);
    financeTexts(texts);
    statisticsTexts(texts);
    clubMenuTexts(texts);
    return texts;
}

}  // namespace datakit::qv57

// The call passes no version, so the block gets the default given where textdBlk is declared. The
// result of writing the file is handed back as the generator's own result.
DATAKIT_GENERATOR(qv57, text_base_data) {
    return datakit::writeFile(dir / "text" / "textd.blk", datakit::qv57::textdBlk(datakit::qv57::defaultTexts()));
}
