// Events noted for the human managers' clubs, the press interviews about them, the standing
// they move, its factor, and the daily training grades.
#include "match/interviews.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/geld.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "management/transfer.h"
#include "match/kommentar.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "platform/display/rastport.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"

// Collects up to ten events per manager and turns them into interviews whose answers move
// standings and player form. Spiel_Bewertung rolls for events before a match, after it and at the
// end of the day, and passes their details to Vereinsereignis_Eintragen through the shared
// Ereignis_Subjekt. Interviews_Fuehren later puts the entries of the requested classes one by one
// and clears them. Antwort_Auswerten takes the subject from Ereignis_Subjekt again, so
// Interview_Fuehren has to refill it from the entry first. Faktoren_Anwenden applies the resulting
// standings to a value, and Tagesform_Wuerfeln rolls the training grades independently of all
// this.
uint8_t Vereinsereignisse[5][10][Ereignis_Groesse];
uint8_t Vereinsereignis_Anzahl[5];
Ereignis_Subjekt_Werte Ereignis_Subjekt;
// Facts gathered for the assessment after a match. Players are stored as their number plus one, so
// that 0 can mean nobody.
int32_t Interview_Notizen[5][9];
int32_t Harte_Fouls = 0;
uint8_t Interview_Reporter = 0;
uint8_t Interview_Sprache = 1;

namespace {

// True once in n calls on average: chance(4) draws 0 to 3 and wants the 0. Most calls sit in &&
// chains, so moving a condition also changes which random numbers are drawn.
bool chance(int32_t n) {
    return Random_Range(0, n - 1) == 0;
}

// Standings are bytes from 0 to 200 with 100 as neutral; calculations use the signed distance from
// 100.
uint8_t& standing(int32_t m, int32_t person) {
    return Personen_Ansehen[m * 10 + person];
}

uint16_t get16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

int32_t strength(uint16_t club) {
    if (club >= Kein_Verein) return 0;
    uint16_t s = 0;
    uint8_t count = 0;
    Mannschaftsstaerke(club, 511, &s, &count);
    return s;
}

// There are five manager slots here, but Manager_Optionen and Neuzugang are read for managers
// below 4 alone, hence the extra tests further down.
bool valid(int32_t m) {
    return m >= 0 && m < 5;
}

// Whether the club plays as the second club of its pairing today.
bool away_today(uint16_t club) {
    for (int32_t s = 0; s < Spiel_Status_Anzahl; ++s)
        for (int32_t p = 0; p < Spiel_Status[s][SS::Anzahl]; ++p) {
            uint16_t home, away;
            if (Paarung_Von(s, p, &home, &away) && (home == club || away == club)) return away == club;
        }
    // A club without a pairing counts as not away, so the home thresholds apply to it.
    return false;
}

// Notes kind k about a subject player.
bool note(int32_t m, int32_t kind, uint16_t player = Kein_Spieler, uint8_t value = 0) {
    // Clearing the whole subject first keeps a second player or club from an earlier event out of
    // this one. The result is false when the event was refused or the list is full.
    Ereignis_Subjekt = {};
    Ereignis_Subjekt.spieler = player;
    Ereignis_Subjekt.wert = value;
    return Vereinsereignis_Eintragen(m, kind) != 0;
}

}  // namespace

int32_t Interview_Klasse(int32_t kind) {
    if (kind < 1 || kind > 70) return 0;
    // The classes are bits, so a mask can select several: kinds 1-13 give 1, 14-40 give 2, 41-70
    // give 4, and a mask of 5 takes the first and last group.
    return kind <= 13 ? 1 : kind <= 40 ? 2 : 4;
}

int32_t Vereinsereignis_Eintragen(int32_t manager, int32_t kind) {
    if (!valid(manager) || kind < 1 || kind > 70 || Hallenturnier_Aktiv) return 0;
    // A kind that has been asked before gets through one time in four until Interviews_Fuehren
    // drops its mark.
    if (Interview_Gefragt[kind - 1] && !chance(4)) return 0;
    for (auto& e : Vereinsereignisse[manager]) {
        // A kind of 0 marks a free slot, and the first free one is taken. With all ten in use the
        // event is dropped.
        if (e[0]) continue;
        std::memset(e, 0, Ereignis_Groesse);
        e[0] = uint8_t(kind);
        // Entry layout: kind in byte 0, speaker in 1, player in 2-3, value in 5, second player in
        // 6-7 and club in 8-9, the words low byte first. Interview_Fuehren reads the same offsets.
        put16(e + 2, Ereignis_Subjekt.spieler);
        if (Ereignis_Subjekt.wert) e[5] = Ereignis_Subjekt.wert;
        put16(e + 6, Ereignis_Subjekt.zweiter);
        put16(e + 8, Ereignis_Subjekt.verein);
        ++Vereinsereignis_Anzahl[manager];
        return 1;
    }
    return 0;
}

void Ereignisse_Loeschen(int32_t manager, int32_t class_mask) {
    if (!valid(manager)) return;
    for (auto& e : Vereinsereignisse[manager]) {
        if (!e[0] || !(Interview_Klasse(e[0]) & class_mask)) continue;
        std::memset(e, 0, Ereignis_Groesse);
        if (Vereinsereignis_Anzahl[manager]) --Vereinsereignis_Anzahl[manager];
    }
}

int32_t Interviews_Fuehren(int32_t manager, int32_t class_mask) {
    if (Spielmodus == 2 || !valid(manager)) return 0;
    bool built = false;
    for (int32_t i = 0; i < 10; ++i) {
        uint8_t* e = Vereinsereignisse[manager][i];
        if (!e[0] || !(Interview_Klasse(e[0]) & class_mask)) continue;
        // The screen is built at the first matching entry, so a call with nothing to ask shows
        // nothing. One reporter is drawn for all interviews of the call.
        if (!built) {
            Interview_Reporter = uint8_t(Random_Range(0, 3));
            Interview_Bild_Aufbauen();
            built = true;
        }
        Interview_Fuehren(manager, i);
        std::memset(e, 0, Ereignis_Groesse);
        if (Vereinsereignis_Anzahl[manager]) --Vereinsereignis_Anzahl[manager];
    }
    Ereignisse_Loeschen(manager, class_mask);
    if (built) Interview_Bild_Freigeben();
    // Runs even if no interview was held, so a mark lasts six calls on average.
    for (uint8_t& asked : Interview_Gefragt)
        if (chance(6)) asked = 0;
    return 0;
}

int32_t Interview_Fuehren(int32_t manager, int32_t entry) {
    // Bad arguments return 1, the same value as the first answer, because results count from 1.
    if (!valid(manager) || entry < 0 || entry >= 10) return 1;
    uint8_t* e = Vereinsereignisse[manager][entry];
    const int32_t kind = e[0];
    if (kind < 1 || kind > 70) return 1;
    e[1] = uint8_t(5 + Interview_Reporter);
    int32_t drawn[3];
    for (int32_t k = 0; k < 3; ++k) {
        bool again;
        // Draws again until the three variants differ, so no answer is offered twice: after a 3,
        // another 3 is thrown away.
        do {
            drawn[k] = Random_Range(1, 6);
            again = false;
            for (int32_t j = 0; j < k; ++j) again = again || drawn[j] == drawn[k];
        } while (again);
    }
    // Question and answers each in their own text and script buffer.
    char* texts[4] = {};
    char* scripts[4] = {};
    bool ok = true;
    for (int32_t k = 0; k < 4; ++k) {
        texts[k] = static_cast<char*>(M_Alloc(200));
        scripts[k] = static_cast<char*>(M_Alloc(200));
        // Allocation goes on after a failure. The interview is then skipped, and the loop at the
        // end frees whatever was obtained.
        ok = ok && texts[k] && scripts[k];
    }
    int32_t chosen = 0;
    if (ok) {
        for (int32_t k = 0; k < 4; ++k) {
            Skript_Kontext.modus = k ? 1 : 0;
            Skript_Kontext.text = kind;
            Skript_Kontext.variante = k ? drawn[k - 1] : 0;
            Skript_Kontext.stueck = 0;
            Skript_Kontext.aktuell = 0;
            std::memset(Skript_Kontext.puffer[0], 0, sizeof Skript_Kontext.puffer[0]);
            // The script is collected in the shared buffer 0 while the text is expanded, so it is
            // started afresh for each of the four pieces and copied out before the next one.
            std::strcpy(Skript_Kontext.puffer[0], k ? "A " : "F ");
            texts[k][0] = 0;
            const char* tpl = Interview_Texte[kind - 1][k ? drawn[k - 1] : 0];
            if (tpl) Text_Expandieren(tpl, texts[k], e);
            std::snprintf(scripts[k], 200, "%s", Skript_Kontext.puffer[0]);
        }
        Interview_Frage_Zeigen(5 + Interview_Reporter, texts[0]);
        Interview_Antworten_Zeigen(texts[1], texts[2], texts[3]);
        HOST_LOG("interview", Debug, "question %d put to manager %d", int(kind), int(manager));
        if (Interview_Sprache) {
            Wait_Key_Taken();
            Skript_Abspielen(scripts[0]);
        }
        int32_t shown = -1;
        // Without a screen (a match day computed headless) nothing can be hovered or waited
        // for: the answer clicked at this moment, else the first.
        if (!ScreenRP) {
            chosen = std::max<int32_t>(0, Interview_Antwort_Waehlen());
            if (Interview_Sprache) Skript_Abspielen(scripts[chosen + 1]);
        }
        while (ScreenRP) {
            const int32_t symbol = Interview_Symbol_Zeigen();
            // The status line is repainted only when the portrait under the mouse changes. The
            // loop itself ends with a click on an answer and in no other way.
            if (symbol != shown) {
                char line[120];
                if (symbol >= 0 && symbol < 5) std::snprintf(line, sizeof line, "@TL0004%s", Interview_Sprecher[symbol]);
                else line[0] = 0;
                Interview_Statuszeile(line);
                shown = symbol;
            }
            const int32_t a = Interview_Antwort_Waehlen();
            if (a >= 0 && a < 3) {
                chosen = a;
                if (Interview_Sprache) Skript_Abspielen(scripts[a + 1]);
                break;
            }
        }
        // Antwort_Auswerten knows the player from here and not from the entry, so this has to come
        // before it.
        Ereignis_Subjekt.spieler = get16(e + 2);
        Ereignis_Subjekt.wert = e[5];
        Ereignis_Subjekt.zweiter = get16(e + 6);
        Ereignis_Subjekt.verein = get16(e + 8);
        // Variants count from 1 because column 0 of the texts is the question, while the answer
        // tables count from 0. With variants 4, 1, 6 drawn, a click on the second answer passes 0.
        Antwort_Auswerten(manager, kind - 1, drawn[chosen] - 1);
        Interview_Gefragt[kind - 1] = 1;
        HOST_LOG("interview", Debug, "answer %d given", int(chosen));
    }
    for (int32_t k = 0; k < 4; ++k) {
        if (texts[k]) M_Free(texts[k]);
        if (scripts[k]) M_Free(scripts[k]);
    }
    return chosen + 1;
}

void Antwort_Auswerten(int32_t manager, int32_t question, int32_t answer) {
    if (!valid(manager) || question < 0 || question >= 70 || answer < 0 || answer >= 6) return;
    const uint16_t a = Antwort_Profil[question][answer];
    // The five public figures react to each answer, but of the reporters just the one who asked.
    const int32_t persons[6] = {0, 1, 2, 3, 4, 5 + (Interview_Reporter & 3)};
    for (int32_t i : persons) {
        const uint16_t p = Sprecher_Profil[i];
        int32_t s = 0;
        // Both profiles pack eight 2-bit fields. The answer's field less 1 gives -1 to 2 and is
        // weighted by the person's 0 to 3: fields 3 and 2 add 4, fields 0 and 2 take off 2.
        for (int32_t k = 0; k < 8; ++k) s += (((a >> (2 * k)) & 3) - 1) * ((p >> (2 * k)) & 3);
        // A bad reaction is tripled one time in three, a good one only one time in five.
        if (s < 0 && chance(3)) s *= 3;
        else if (s > 0 && chance(5)) s *= 3;
        int32_t v = s + standing(manager, i) - 100;
        // Pulls strong opinions back towards neutral. The division truncates, so 70 becomes 68 and
        // distances below 33 stay as they are.
        v = v - v / 33;
        // A further random drift to the middle: above 48 a good standing loses 1, while a bad one
        // regains 2, or 3 below -50. So -60 becomes -57.
        if (chance(4) && v > 0) {
            if (v > 48) --v;
        } else if (chance(6) && v < 0) {
            v += v < -50 ? 3 : 2;
        }
        // Without this limit the sum with 100 could leave the byte and wrap a very bad standing
        // into a good one.
        v = std::clamp(v, -100, 100);
        standing(manager, i) = uint8_t(v + 100);
    }
    // Both surfaces are updated, or a later copy from Background2RP would bring the old gauges
    // back.
    for (RastPort* picture : {Background2RP, ScreenRP})
        Tacho_Zeichnen(picture, 104, 350, &standing(manager, 0), 5);
    const uint16_t club = Manager_Verein(manager);
    if (club >= Kein_Verein || !Spieler_Skills) return;
    uint16_t first;
    uint8_t count;
    Get_Kader_Bereich(club, &first, &count);
    for (int32_t k = 0; k < count; ++k) {
        const uint16_t pl = Kader_Slots[first + k] & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        const bool subject = pl == Ereignis_Subjekt.spieler;
        const int32_t change = subject ? Antwort_Spieler[question][answer] : Antwort_Team[question][answer];
        // Form is the low seven bits of the skills word. The clamp keeps a change from spilling
        // into the bits above, which are put back unchanged.
        const int32_t form = std::clamp(int32_t(Spieler_Skills[pl] & 0x7F) + change, 0, 127);
        Spieler_Skills[pl] = (Spieler_Skills[pl] & ~0x7Fu) | uint32_t(form);
        // One question also lifts the subject's Laune by 10. The limit of 240 before the addition
        // keeps the byte at 250 or less.
        if (subject && question == 49 && (answer == 1 || answer == 2) && k < 24 && manager < 5 &&
            Aufstellung[manager][k][AE::Laune] < 241)
            Aufstellung[manager][k][AE::Laune] = uint8_t(Aufstellung[manager][k][AE::Laune] + 10);
    }
}

void Faktoren_Anwenden(int32_t manager, int32_t row, int32_t* value) {
    if (!value || !valid(manager) || row < 0 || row > 3) return;
    int32_t sum = 0;
    // Each person's distance from neutral is weighted by the row, and a tenth of the sum is added
    // to the value. A single standing of 120 with weight 2 gives 40, which turns a value of 50
    // into 54.
    for (int32_t i = 0; i < 10; ++i) sum += (standing(manager, i) - 100) * Ansehen_Gewichte[row][i];
    *value = std::clamp((sum + 10 * *value) / 10, 0, 200);
}

void Tagesform_Wuerfeln(int32_t manager) {
    if (!valid(manager)) return;
    for (auto& entry : Aufstellung[manager]) {
        int32_t p = entry[1];
        // One time in three the stored value rises by 30 to 60; it does not fall here.
        if (chance(3)) p = std::clamp(p + 60 - Random_Range(0, 30), 0, 255);
        entry[1] = uint8_t(p);
        // The grade comes from a fresh 30 to 60 on top of the stored value: 100 gives 130-160, and
        // so grade 3. The limit of 251 matters, since 252 / 42 would be 6 and the grade 0 instead
        // of 1.
        const int32_t t = std::clamp(p + 60 - Random_Range(0, 30), 0, 251);
        entry[0] = uint8_t(6 - t / 42);
    }
}

namespace {

// The squad as the assessment sees it.
struct Kader_Blick {
    uint16_t first = 0;
    uint8_t count = 0;
    // The l values cover the players marked 0x8000, the eleven; a_max covers the whole squad.
    int32_t l_min = 0, l_max = 0, a_max = 0;
};

Kader_Blick kader(uint16_t club) {
    Kader_Blick k;
    Get_Kader_Bereich(club, &k.first, &k.count);
    bool any = false;
    for (int32_t i = 0; i < k.count; ++i) {
        const uint16_t word = Kader_Slots[k.first + i];
        const uint16_t pl = word & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        const int32_t s = Spieler_Staerke(Spieler_Skills[pl], 1);
        k.a_max = std::max(k.a_max, s);
        if (!(word & 0x8000)) continue;
        // The first marked player sets both bounds, otherwise the minimum would stay at its
        // initial 0. With nobody marked both remain 0.
        k.l_min = any ? std::min(k.l_min, s) : s;
        k.l_max = any ? std::max(k.l_max, s) : s;
        any = true;
    }
    return k;
}

void vor_dem_spiel(int32_t m, uint16_t club, uint16_t opponent) {
    const int32_t S = strength(club), O = strength(opponent);
    const bool away = away_today(club);
    // Three and eight exclude each other, but only an event really stored counts: if the list
    // refuses kind 3, kind 8 still gets its roll.
    const bool three = ((O - 5 > S && chance(11)) || (O - 15 > S && chance(5))) && note(m, 3);
    const bool eight = !three && O - 8 > S && chance(11) && note(m, 8);
    if (!three && !eight && O - 5 > S && chance(3) && !away && opponent < Kein_Verein) {
        // The subject is the opponent's strongest player, from the second squad slot on.
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(opponent, &first, &count);
        uint16_t best = Kein_Spieler;
        int32_t best_s = -1;
        for (int32_t i = 1; i < count; ++i) {
            const uint16_t pl = Kader_Slots[first + i] & 0x0FFF;
            if (pl >= Anzahl_Spieler) continue;
            const int32_t s = Spieler_Staerke(Spieler_Skills[pl], 1);
            if (s > best_s) best_s = s, best = pl;
        }
        note(m, 13, best);
    }
    const uint8_t tactic = Manager_Daten[m][MR::Taktik];
    if (tactic == 3 && ((!away && O - 3 > S) || (away && O - 10 > S)) && chance(4)) note(m, 10);
    // At home an opponent of equal strength is enough, while away it has to be more than 10
    // stronger.
    if (tactic == 0 && ((!away && O + 1 > S) || (away && O - 10 > S)) && chance(4)) note(m, 11);
    // The last results, latest first, up to an empty entry or four.
    int32_t n = 0, scored = 0, latest_margin = 0;
    for (; n < 4; ++n) {
        const uint16_t home = Manager_U16(m, MR::Letzte_Paarungen + 4 * n);
        const uint16_t away_club = Manager_U16(m, MR::Letzte_Paarungen + 4 * n + 2);
        if (home == away_club) break;
        const uint8_t goals = Manager_Daten[m][MR::Letzte_Ergebnisse + n];
        // The low nibble holds the first club's goals and the high one the second's, so 0x31 is a
        // 1:3 and a margin of 2 for the second club.
        const int32_t first_goals = goals & 15, second_goals = goals >> 4;
        const bool second = away_club == club;
        scored += second ? second_goals : first_goals;
        if (n == 0) latest_margin = second ? second_goals - first_goals : first_goals - second_goals;
    }
    // Needs four full results with fewer than four goals in all; a shorter history doesn't count.
    if (n == 4 && scored < 4) note(m, 6);
    if (n >= 1 && latest_margin > 3 && chance(4)) note(m, 7);
}

void nach_dem_spiel(int32_t m, uint16_t club, uint16_t opponent, const uint8_t* r) {
    const int32_t side = r[12] & 1;
    // Goals sit in bytes 4 and 5 by side, so for side 1 own is r[5] and other is r[4].
    const int32_t own = r[4 + side], other = r[5 - side];
    const int32_t d = own - other;
    const int32_t result = r[10];  // the manager's view: 0 draw, 1 won, 2 lost
    const bool won = result == 1, lost = result == 2, indoor = Hallenturnier_Aktiv != 0;
    const int32_t S = strength(club), O = strength(opponent);
    uint8_t* rec = Manager_Daten[m];
    int32_t* notes = Interview_Notizen[m];
    if (chance(21)) note(m, 37);
    if (!indoor && won && d > 3 && chance(2) && opponent < 90) note(m, (const int32_t[]){14, 21, 38}[Random_Range(0, 2)]);
    if (!indoor && lost && -d > 3 && chance(2)) note(m, (const int32_t[]){15, 20, 22}[Random_Range(0, 2)]);
    if (lost && -d > 2 && chance(5)) note(m, 39);
    if (lost && -d > 3 && chance(2) && (rec[MR::Uebersehen] || notes[IN::Schiedsrichter])) note(m, 23);
    // From here on the notes are cleared after being tested, whether or not the event was rolled,
    // so that none of them is counted again after the next match.
    rec[MR::Uebersehen] = 0;
    notes[IN::Schiedsrichter] = 0;
    if (lost && chance(16)) note(m, 40);
    bool hat_trick = false;
    // A stored hat-trick suppresses the event about the best player further down.
    if (won && notes[IN::Torjaeger] && notes[IN::Torjaeger_Tore] >= 3)
        hat_trick = note(m, 24, uint16_t(notes[IN::Torjaeger] - 1), uint8_t(notes[IN::Torjaeger_Tore]));
    notes[IN::Torjaeger] = notes[IN::Torjaeger_Tore] = 0;
    if (notes[IN::Gefoult] && chance(2)) note(m, 25, uint16_t(notes[IN::Gefoult] - 1));
    notes[IN::Gefoult] = 0;
    // The match marks a conceded offside goal and an own irregular goal in the manager record.
    if (notes[IN::Abseits_Gegentor] || rec[MR::Abseits + 1] == 128) note(m, 26);
    notes[IN::Abseits_Gegentor] = 0;
    rec[MR::Abseits + 1] = 0;
    if (notes[IN::Irregulaer] || rec[MR::Abseits] == 128) note(m, 29);
    notes[IN::Irregulaer] = 0;
    rec[MR::Abseits] = 0;
    if (notes[IN::Rot] && chance(4)) note(m, 27, uint16_t(notes[IN::Rot] - 1));
    notes[IN::Rot] = 0;
    if (Harte_Fouls > 5 && chance(3)) note(m, 28);
    if (!indoor && std::clamp(int32_t(r[6]), 3, 10) < 4 && chance(2)) note(m, 16);
    if (!indoor && result == 0 && chance(3) && side == 1 && O < S) note(m, 17);
    // Two words per pair, one for each side: the best players at 18 and 20, the worst at 22 and
    // 24.
    const uint16_t best = get16(r + 18 + 2 * side), worst = get16(r + 22 + 2 * side);
    if (!indoor && won && !hat_trick && best < Anzahl_Spieler) note(m, 18, best);
    if (!won && worst < Anzahl_Spieler) note(m, 19, worst);
    if (!won && chance(5)) {
        int32_t sum = 0, n = 0;
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(club, &first, &count);
        // Averages the load of the eleven. The limit of 24 matches the Aufstellung entries used
        // with the squad slots, and n guards the division when nobody is marked.
        for (int32_t k = 0; k < count && k < 24; ++k)
            if (Kader_Slots[first + k] & 0x8000) sum += Aufstellung[m][k][AE::Belastung], ++n;
        if (n && sum / n > 60) note(m, 31);
    }
    if (lost && chance(9)) note(m, 32);
    const uint16_t penalty = Manager_U16(m, MR::Elfmeter_Schuetze);
    // The interview note goes before the manager record. Both hold the player plus one, and both
    // are cleared below.
    const int32_t taker = notes[IN::Elfmeter] ? notes[IN::Elfmeter] : penalty;
    if (taker && lost && chance(9)) note(m, 33, uint16_t(taker - 1));
    notes[IN::Elfmeter] = 0;
    Manager_U16_Setzen(m, MR::Elfmeter_Schuetze, 0);
    // Trailing by two: the record keeps the lowest margin of the first club (side 0) and its
    // highest (which is the second club's lowest, negated).
    const int32_t lowest = side == 0 ? int8_t(r[8]) : -int8_t(r[9]);
    if (won && lowest <= -2 && chance(3)) note(m, 34);
    if (won && chance(16)) note(m, 30);
    if ((lost && chance(21)) || (!won && O + 10 < S)) note(m, 35);
}

void am_ende_des_tages(int32_t m, uint16_t club) {
    uint8_t places[24] = {};
    const int32_t best = Platz_Moeglichkeiten(club, 4, places);
    const int32_t P = Get_Tabellenplatz(club);
    const int32_t L = Manager_Daten[m][MD::Liga];
    if (best > 0 && P > 0 && L >= 0 && L < Anzahl_Ligen) {
        // best counts from 1, while N and the indexes into places count from 0.
        const int32_t N = best - 1;
        const int32_t ziel = L < 9 ? Liga_Zielplatz[L] : 0;
        // The signed cast lets a stored 255 compare as -1, and indexes outside the 24 entries give
        // the same answer.
        const auto place = [&](int32_t i) { return i >= 0 && i < 24 ? int8_t(places[i]) : int8_t(-1); };
        if (L > 0 && P < ziel + 4 && N < ziel && place(ziel) != -1) note(m, 52);
        const int32_t size = Liga_Groesse[L], down = Liga_Abstiegsplaetze[L];
        // With 18 clubs and 3 relegation places the club must stand 11th or better, and index 14
        // is looked up.
        if (size - P >= down + 4 && place(size - down - 1) == 1 && Liga_Spieltag[L] >= 21 && Liga_Spieltag[L] <= 31 &&
            chance(16))
            note(m, 53);
        if (L == 0 && P < 7 && N < 4 && place(4) != -1 && chance(11)) note(m, 54);
        if (L == 0 && P < 2 && N == 0 && Liga_Spieltag[0] >= 29 && Liga_Spieltag[0] <= 32 && chance(11)) note(m, 55);
    }
    // These general topics come up on one day in six at most, and then each kind rolls for itself,
    // so several may be noted at once.
    if (chance(6)) {
        for (int32_t kind = 56; kind <= 61; ++kind)
            if (chance(61)) note(m, kind);
        for (int32_t kind = 62; kind <= 69; ++kind)
            if (chance(31)) note(m, kind);
    }
    // Vermoegen_Berechnen is given no manager, so the current one is switched for the call and has
    // to be put back right after it.
    const uint8_t saved = Aktueller_Manager;
    Aktueller_Manager = uint8_t(m);
    const int32_t wealth = Vermoegen_Berechnen(143, 0, 0);
    Aktueller_Manager = saved;
    if (wealth < 2000000 && chance(21)) note(m, 41);
}

}  // namespace

// flags selects the stage: 1 before the match, 2 after it, 4 at the end of the day. Bits may be
// combined, and stage 2 needs a record for its match events.
void Spiel_Bewertung(int32_t manager, uint16_t opponent, const uint8_t* record, int32_t flags) {
    if (!valid(manager) || !Spieler_Skills || !Kader_Slots) return;
    const uint16_t club = Manager_Verein(manager);
    if (club >= Kein_Verein) return;
    const Kader_Blick k = kader(club);
    if (flags & 1) vor_dem_spiel(manager, club, opponent);
    for (int32_t i = 0; i < k.count && i < 24; ++i) {
        const uint16_t word = Kader_Slots[k.first + i];
        const uint16_t pl = word & 0x0FFF;
        if (pl >= Anzahl_Spieler) continue;
        const uint32_t skills = Spieler_Skills[pl];
        const int32_t s = Spieler_Staerke(skills, 1);
        // The squad word carries the player number in its low 12 bits and the line-up marks in the
        // top two; the skills word keeps the unfit state in its top five bits.
        const bool eleven = word & 0x8000, bench = word & 0x4000, unfit = (skills >> 27) != 0;
        const uint8_t grade = Aufstellung[manager][i][0];
        if (flags & 1) {
            bool two = false;
            if (unfit && chance(4) && eleven && chance(2)) two = note(manager, 2, pl);
            // Left out if kind 2 was just stored, so that one injured player isn't noted twice in
            // a pass.
            if (unfit && chance(4) && !two && s > k.l_min) note(manager, 1, pl);
            if (manager < 4 && Manager_Optionen[manager][0] == 0 && eleven && chance(41) && grade > 5) note(manager, 4, pl);
            if (manager < 4 && Manager_Optionen[manager][0] == 0 && !eleven && chance(41) && grade == 1 && s + 2 >= k.l_min)
                note(manager, 5, pl);
            if (bench && s - 3 > k.l_min && chance(4)) note(manager, 9, pl);
        }
        if ((flags & 2) && eleven && s - 4 > (k.l_max - k.l_min) / 2 && chance(21)) note(manager, 36, pl);
    }
    int32_t& sold = Interview_Notizen[manager][IN::Verkauft];
    // A human manager's newest signing from another human manager is kept by the transfer
    // code; the assessment takes it over and clears it.
    if ((flags & 6) && !sold && manager < 4 && Neuzugang[manager]) sold = Neuzugang[manager];
    if ((flags & 6) && manager < 4) Neuzugang[manager] = 0;
    if ((flags & 6) && sold) {
        const uint16_t pl = uint16_t(sold - 1);
        const int32_t s = pl < Anzahl_Spieler ? Spieler_Staerke(Spieler_Skills[pl], 1) : 0;
        // A player above the weakest of the eleven is noted half the time; one at most 1 below its
        // strongest needs no luck. With a maximum of 70 that starts at 69.
        if ((s > k.l_min && chance(2)) || s + 2 > k.l_max) note(manager, 48, pl);
        sold = 0;
    }
    if ((flags & 2) && record) nach_dem_spiel(manager, club, opponent, record);
    if (flags & 4) am_ende_des_tages(manager, club);
}
