// The texts of the league screens and of the turn screen's desk (see texts_league_screens.h).
#include "datakit/qv57/texts_league_screens.h"

namespace datakit::qv57 {

void leagueScreenTexts(std::vector<std::string>& texts) {
    auto set = [&texts](int n, const char* text) {
        if (n >= 0 && size_t(n) < texts.size()) texts[size_t(n)] = text;
    };
    // Month names 402 + month and weekday names 539 + weekday (Monday 0).
    const char* const months[12] = {"Januar", "Februar", "M\x84rz",     "April",   "Mai",      "Juni",
                                    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    for (int m = 0; m < 12; ++m) set(403 + m, months[m]);
    const char* const days[7] = {"Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag", "Sonntag"};
    for (int d = 0; d < 7; ++d) set(539 + d, days[d]);
    // Short names of the competition kinds 601 + kind (605-609 belong to the program-error notice).
    set(601, "Pokal");
    set(602, "UEFA");
    set(603, "Landesm.");
    set(604, "Pokalsieger");
    set(610, "Nachholsp.");
    set(611, "Freundsch.");
    set(612, "Halle");
    set(613, "Testspiele");
    set(614, "Aufstieg");
    // The kinds of a day without a match of one's own (593 + kind) and the national team's friendly.
    set(625, "Saisonende");
    set(626, "Kein Spiel");
    set(627, "Spieltag");
    set(628, "L\x84nderspiel");
    // The fixture screen's titles and the first leg beside a second-half match.
    set(932, "Spielplan ");
    set(933, "Spiele von ");
    set(934, "Nachholspiele ");
    set(935, ". Spieltag");
    set(936, " (H)");
    // A competition round whose pairs are not drawn yet.
    set(1186, "Die Paarungen stehen noch nicht fest.");
    // The desk's past meetings and places.
    set(1209, "Bisherige Spiele ");
    set(1210, "zu Hause gegen");
    set(1211, "ausw\x84rts gegen");
    set(1212, "noch keine Begegnung");
    set(1213, ". Platz, ");
    set(1214, "St\x84rke ");
    set(1215, "im");
}

}  // namespace datakit::qv57
