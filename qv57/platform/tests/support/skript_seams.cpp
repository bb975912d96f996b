#include "platform/tests/support/skript_seams.h"

#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/spiele_anlegen.h"

std::deque<int32_t> Transfer_Entscheidung_Skript;
Dialog_Skript Dialog_Antworten;
std::vector<Spieltag_Eintrag> Spieltag_Protokoll;
std::vector<Minuten_Abschnitt> Abschnitte_Protokoll;
int32_t (*Rechner_Statt)(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) = nullptr;
std::string Kalender_Zeile;

extern "C" {
void __real__Z20Kalender_StatuszeilePKc(const char*);
int32_t __real__Z21Transfer_EntscheidungPhtiii(uint8_t*, uint16_t, int32_t, int32_t, int32_t);
int32_t __real__Z18Dialog_Ohne_SchirmPKci(const char*, int32_t);
int32_t __real__Z15Rechner_EingabePKciiiiii(const char*, int32_t, int32_t, int32_t, int32_t, int32_t,
                                            int32_t);
void __real__Z8Spieltagv();
int32_t __real__Z21Spielminuten_Schleifeiiii(int32_t, int32_t, int32_t, int32_t);

void __wrap__Z20Kalender_StatuszeilePKc(const char* text) {
    Kalender_Zeile = text ? text : "";
    __real__Z20Kalender_StatuszeilePKc(text);
}

int32_t __wrap__Z21Transfer_EntscheidungPhtiii(uint8_t* entry, uint16_t player, int32_t leader,
                                               int32_t seller, int32_t save) {
    if (Transfer_Entscheidung_Skript.empty())
        return __real__Z21Transfer_EntscheidungPhtiii(entry, player, leader, seller, save);
    const int32_t answer = Transfer_Entscheidung_Skript.front();
    Transfer_Entscheidung_Skript.pop_front();
    return answer;
}

int32_t __wrap__Z18Dialog_Ohne_SchirmPKci(const char* text, int32_t buttons) {
    if (Dialog_Antworten.Texte.size() >= 4096) Dialog_Antworten.Texte.clear();
    Dialog_Antworten.Texte.emplace_back(text ? text : "");
    if (!buttons || Dialog_Antworten.Antworten.empty())
        return __real__Z18Dialog_Ohne_SchirmPKci(text, buttons);
    const int32_t answer = Dialog_Antworten.Antworten.front();
    Dialog_Antworten.Antworten.pop_front();
    return answer;
}

int32_t __wrap__Z15Rechner_EingabePKciiiiii(const char* title, int32_t min, int32_t max, int32_t first,
                                            int32_t factor, int32_t step, int32_t start) {
    if (Rechner_Statt) return Rechner_Statt(title, min, max, first, factor, step, start);
    return __real__Z15Rechner_EingabePKciiiiii(title, min, max, first, factor, step, start);
}

void __wrap__Z8Spieltagv() {
    Spieltag_Eintrag e{Spieltag_Zaehler, {}, {}, Spiel_Status_Anzahl};
    for (int s = 0; s < Spiel_Status_Anzahl && s < 6; ++s) {
        e.arten[s] = Spiel_Status[s][SS::Art];
        e.ligen[s] = Spiel_Status[s][SS::Wettbewerb];
    }
    if (Spieltag_Protokoll.size() < Protokoll_Max) Spieltag_Protokoll.push_back(e);
    __real__Z8Spieltagv();
}

int32_t __wrap__Z21Spielminuten_Schleifeiiii(int32_t first, int32_t last, int32_t stoppage,
                                             int32_t extra_time) {
    if (Abschnitte_Protokoll.size() < Protokoll_Max)
        Abschnitte_Protokoll.push_back({first, last, stoppage, extra_time});
    return __real__Z21Spielminuten_Schleifeiiii(first, last, stoppage, extra_time);
}
}
