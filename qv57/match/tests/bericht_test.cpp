// The match report: the report record, the template language, the choice of headline and
// sentences, the facts column, the report as a news file and when a report is written.
#include "match/bericht.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "league/news.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "match/interviews.h"
#include "match/kommentar.h"
#include "match/spiele_anlegen.h"
#include "match/spieltag.h"
#include "match_fixture.h"
#include "platform/game_calls.h"
#include "platform/kit/tables.h"
#include "platform/system/common.h"
#include "platform/system/memory.h"

namespace {

// Stores the low byte first, as the record keeps its 16-bit fields. 10000 is 0x2710 and becomes
// 0x10, 0x27, the same two bytes a later test writes by hand.
void put16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

// A report of the human manager's match of a hand-made state: its events are appended as the
// minute loop appends them, its report record filled as the minute loop fills it.
class Report : public matchtest::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        // The count is a global that outlives the test, so the value found here is kept for
        // TearDown.
        m_fast = Fast_Forward_Count;
        Fast_Forward_Count = 1;
        m_club = human();
        // The opponent is club 6, or club 7 when the manager himself has club 6, so the two sides
        // are never the same club.
        m_other = uint16_t(human() == 6 ? 7 : 6);
        fresh();
    }
    // Puts back what a test may have left in the globals: the fast-forward count, the paper
    // switched off (1) and the match mark cleared. The base fixture is torn down last.
    void TearDown() override {
        Fast_Forward_Count = m_fast;
        Spielfunktionen[26] = 1;
        Spiel_Gewertet[0] = 0;
        MatchTest::TearDown();
    }
    // A new match of the human club at home, no event yet.
    void fresh() {
        // 0 switches the paper on and 1 switches it off. With 1 left here, Spielberichte would
        // write nothing.
        Spielfunktionen[26] = 0;
        Spiel_Gewertet[0] = 0;
        std::memset(Bericht_Lage, 0, sizeof Bericht_Lage);
        std::memset(Interview_Notizen, 0, sizeof Interview_Notizen);
        // Set again on each call because the national-team case replaces the manager's club with
        // Kein_Verein, and the case after it needs the club back.
        Manager_U16_Setzen(0, MD::Verein, m_club);
        handState(3, 0, {human(), m_other});
        Spiel_Arbeit[0] = Spiel_Arbeitsdaten{};
        // The list gets its full size before its address is handed to Spiel_Status_Bezuege.
        // Growing it later could move the storage and leave that pointer dangling.
        Spiel_Arbeit[0].Ereignisse.assign(400, 0);
        Spiel_Status_Bezuege[0].Ereignisse = Spiel_Arbeit[0].Ereignisse.data();
        // Taken only after Spiel_Arbeit[0] has been replaced by a cleared value, so the fields
        // written below land in the new match's record.
        r = Spiel_Arbeit[0].Bericht[0];
        put16(r + SB::Vereine, human());
        put16(r + SB::Vereine + 2, m_other);
        // Both sides start without a best and a weakest player. The template test depends on it:
        // on side 0, where no best player is entered, %yc expands to nothing.
        for (int k = 0; k < 2; ++k) {
            put16(r + SB::Beste + 2 * k, Kein_Spieler);
            put16(r + SB::Schwaechste + 2 * k, Kein_Spieler);
        }
    }
    // Goals (kind 0), chances (1) and cards (3-5) of a side at a minute.
    void event(int side, int kind, int minute, uint16_t player = Kein_Spieler) {
        const uint16_t team = side ? m_other : human();
        // Without a named player the event goes to the one in slot 9 of the side's team; the mask
        // keeps the low 12 bits of the slot value as his number. All goals given to one side this
        // way therefore have the same scorer.
        if (player == Kein_Spieler) player = uint16_t(slot(team, 9) & 0x0FFF);
        Spielereignis_Anhaengen(0, team, kind, player, minute);
        // Goals and chances go both into the event list and into the record. Cards stay in the
        // list alone, so a test that wants them counted must run Spielbericht.
        if (kind <= 1) Bericht_Ereignis(r, kind, side, player, Kein_Spieler, minute);
    }
    // The stored report's text.
    static std::string stored() {
        int32_t length = 0;
        char* text = News_Datei_Lesen(Bericht_News_Index, nullptr, &length, nullptr);
        // A missing file reads as an empty string, which keeps the comparisons in the tests
        // simple.
        if (!text) return "";
        std::string s(text);
        // The buffer is one byte longer than the reported length, for the terminator. It belongs
        // to the caller and is released once its text has been copied.
        Mem_Free(text, length + 1);
        return s;
    }
    // Points into Spiel_Arbeit[0] and owns nothing; fresh() sets it anew for each match.
    uint8_t* r = nullptr;
    uint16_t m_club = 0, m_other = 0;
    uint8_t m_fast = 0;
};

// The margin from side 0's view runs -1, -2, -2 (a chance), -1, 0, 1. The lowest is therefore -2
// at 0:2 and the highest 1 at 3:2, and five goals and one chance give the count of 6.
TEST_F(Report, TheRecordFollowsTheGoalsAndTheLowestAndHighestMargins) {
    struct Step {
        int side, kind;
    };
    // 0:1, 0:2, then 3:2 with a chance between.
    for (Step e : {Step{1, 0}, Step{1, 0}, Step{0, 1}, Step{0, 0}, Step{0, 0}, Step{0, 0}})
        event(e.side, e.kind, 10);
    EXPECT_EQ(r[SB::Tore], 3);
    EXPECT_EQ(r[SB::Tore + 1], 2);
    EXPECT_EQ(r[SB::Wertung], 6) << "goals and chances";
    // Margins are signed values in unsigned bytes. Without the cast the lowest margin, -2, would
    // read as 254.
    EXPECT_EQ(int8_t(r[SB::Differenz]), 1);
    EXPECT_EQ(r[SB::Ergebnis], 1);
    EXPECT_EQ(int8_t(r[SB::Tiefst]), -2);
    EXPECT_EQ(r[SB::Tiefst_Stand], 0);
    EXPECT_EQ(r[SB::Tiefst_Stand + 1], 2) << "the score at the lowest margin";
    // The highest margin starts from the cleared 0 and is passed only by the last goal, so its
    // score is the final 3:2.
    EXPECT_EQ(int8_t(r[SB::Hoechst]), 1);
    EXPECT_EQ(r[SB::Hoechst_Stand], 3);
    EXPECT_EQ(r[SB::Hoechst_Stand + 1], 2);
    Bericht_Ereignis(r, 5, 0, 0, 0, 0);
    EXPECT_EQ(r[SB::Wertung], 6) << "other kinds are not counted";
}

TEST_F(Report, TheCodesReadTheRecordFromTheReportedClubsSide) {
    r[SB::Tore] = 2, r[SB::Tore + 1] = 1;
    // Two scores, 0:1 and 2:0, for the codes %y2 to %y5. Seen from side 1 they change places and
    // each is turned round, which gives 0:2 and 1:0.
    r[0] = 0, r[1] = 1, r[2] = 2, r[3] = 0;
    const uint16_t star = uint16_t(slot(m_other, 9) & 0x0FFF);
    // Only side 1 gets a best player, so the same code %yc must give a name on side 1 and nothing
    // on side 0.
    put16(r + SB::Beste + 2, star);
    r[28] = 0x10, r[29] = 0x27;  // 10000
    Bericht_Lage[3] = 2;         // condition 2: the rating class
    Bericht_Lage[2] = 1;         // condition 1: at home
    const std::string own = Team_Name_Text(human()), other = Team_Name_Text(m_other);
    struct Case {
        int side;
        const char* tpl;
        std::string want;
    };
    // %xz20 asks condition 2, whose entry is 2 here, so the second of the alternatives between the
    // # marks is taken and #x closes the choice. With a single alternative nothing is left to
    // take. Outside a choice a # ends the text, so a#b gives a.
    const std::vector<Case> cases = {
        {0, "%ya - %yb %y0:%y1", own + " - " + other + " 2:1"},
        {1, "%ya - %yb %y0:%y1", other + " - " + own + " 1:2"},
        {0, "%y2:%y3 %y4:%y5", "0:1 2:0"},
        {1, "%y2:%y3 %y4:%y5", "0:2 1:0"},
        {1, "%yc", Spieler_Name_Text(star)},
        {0, "[%yc|%yq|%q]", "[||]"},
        {0, "%yt", Manager_Name(0)},
        {1, "%yt", "TRAINER"},
        {0, "%y9 Zuschauer", "10.000 Zuschauer"},
        {0, "Ein %xz20a#b#c#x Spiel %xz10gegen#bei#x", "Ein b Spiel gegen"},
        {0, "%xz20a#b#x.", "b."},
        {0, "%xz90a#b#x.", "a."},  // an entry of 0 counts as 1
        {0, "%xz20a#x.", "."},     // beyond the alternatives nothing
        {0, "a#b", "a"},
    };
    // The codes read their record through this pointer, so it has to be set before the first
    // expansion. It is cleared again after the loop; the checks inside are EXPECTs, so a failed
    // case does not skip that.
    Bericht_Satz = r;
    for (const Case& c : cases) {
        // The side byte in the record decides whose view the codes take, so one record serves the
        // cases of both sides.
        r[SB::Seite] = uint8_t(c.side);
        char out[Bericht_Satz_Max];
        Bericht_Expandieren(0, c.tpl, out);
        EXPECT_EQ(std::string(out), c.want) << c.tpl;
    }
    Bericht_Satz = nullptr;
}

TEST_F(Report, AHeadlineExpandsInTwoCallsAndDeepNestingIsCut) {
    r[SB::Tore] = 5, r[SB::Tore + 1] = 1;
    Bericht_Satz = r;
    char out[Bericht_Satz_Max];
    // The result points to the part of the template behind %ye, where the second call goes on.
    const char* rest = Bericht_Expandieren(0, Bericht_Texte[0], out);
    const std::string own = Team_Name_Text(human()), other = Team_Name_Text(m_other);
    // The literal is split after \x81 because b and e are hex digits too: written in one piece,
    // the escape would swallow them.
    EXPECT_EQ(std::string(out), own +
                                    " \x81"
                                    "berrollt")
        << "the first call stops after %ye";
    // The second call starts at the front of the buffer again, so out then holds only the second
    // half. A caller that wants the whole headline has to join the halves itself.
    Bericht_Expandieren(0, rest, out);
    EXPECT_EQ(std::string(out), other + " mit 5:1");
    // Makes both calls and joins the halves with one space where %ye stood.
    TV_Schlagzeile(0, 0);
    EXPECT_EQ(std::string(Kommentar_Skriptpuffer), own +
                                                       " \x81"
                                                       "berrollt " +
                                                       other + " mit 5:1");
    struct Case {
        const char* tpl;
        const char* want;
        bool cut;
    };
    // The first text nests five choices and comes out whole, with the full stop after the last #x.
    // The second nests six: the g of the sixth level and everything after it are dropped, and
    // Bericht_Ueberlauf is set.
    const Case cases[] = {
        {"a%x01b%x01c%x01d%x01e%x01f#x#x#x#x#x.", "abcdef.", false},
        {"a%x01b%x01c%x01d%x01e%x01f%x01g#x#x#x#x#x#x.", "abcdef", true},
    };
    for (const Case& c : cases) {
        Bericht_Expandieren(0, c.tpl, out);
        EXPECT_EQ(std::string(out), c.want);
        EXPECT_EQ(Bericht_Ueberlauf != 0, c.cut);
    }
    Bericht_Satz = nullptr;
}

TEST_F(Report, TheTemplatesAreTheGroupsOfTheirSizes) {
    // The number of templates in each group H0 to H23, in table order. A group starts at the sum
    // of the sizes before it: H6 begins at 4+2+3+4+2+3 = 18, which is why entry 18 is a headline
    // for a draw.
    const int headlines[24] = {4, 2, 3, 4, 2, 3, 1, 2, 4, 3, 2, 2, 7, 4, 5, 3, 3, 3, 3, 3, 2, 2, 2, 1};
    int n = 0;
    for (int g : headlines) n += g;
    EXPECT_EQ(n, 70);
    // Each headline needs the break, because it is expanded in two calls.
    for (int i = 0; i < 70; ++i) EXPECT_NE(std::strstr(Bericht_Texte[i], "%ye"), nullptr) << "headline " << i;
    // Entries 70 to 178 are sentences and must not contain %ye: one expansion stops there, and the
    // rest of the sentence would be lost.
    for (int i = 70; i < 179; ++i) {
        EXPECT_EQ(std::strstr(Bericht_Texte[i], "%ye"), nullptr) << "sentence " << i;
        EXPECT_GT(std::strlen(Bericht_Texte[i]), 10u);
    }
    EXPECT_STREQ(Bericht_Texte[0],
                 "%ya \x81"
                 "berrollt%ye%yb mit %y0:%y1");
    EXPECT_STREQ(Bericht_Texte[18], "%ya und%ye%yb trennen sich %y0:%y1");
    EXPECT_STREQ(Bericht_Texte[95],
                 "Das gesamte Spiel verlief \x84u\xE1"
                 "erst fair.");
    EXPECT_STREQ(Bericht_Texte[179], "");
}

// Goals of the human club (side 0) and of its opponent, each at its minute.
struct Match_Case {
    const char* name;
    std::vector<std::pair<int, int>> goals;  // (side, minute)
    // Groups that must qualify and groups that must not. A group in neither list is left
    // unchecked, so a case names just the ones that tell its match apart from others.
    std::vector<int> groups, not_groups;
};

TEST_F(Report, TheHeadlineGroupsQualifyByTheirConditions) {
    // The order of the goals matters as well as the result. In the thrown-away lead the score runs
    // 1:0, 2:0, 2:1, 2:2, 2:3, so the margin climbs to 2 before it ends at -1.
    const std::vector<Match_Case> cases = {
        {"a 5:1 win", {{0, 10}, {1, 20}, {0, 30}, {0, 40}, {0, 50}, {0, 60}}, {0, 23}, {1, 2, 6}},
        {"a 2:1 win", {{0, 10}, {1, 20}, {0, 30}}, {1, 2}, {0, 6, 23}},
        {"a goalless draw", {}, {6, 20}, {0, 2, 5}},
        {"a 1:4 defeat", {{1, 10}, {1, 20}, {0, 30}, {1, 40}, {1, 50}}, {5}, {3, 4, 6}},
        {"a late equaliser", {{1, 10}, {0, 85}}, {6, 10}, {11}},
        {"a lead thrown away", {{0, 10}, {0, 15}, {1, 20}, {1, 30}, {1, 40}}, {4, 5, 9}, {8}},
    };
    for (const Match_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record adds up goals and margins, so each case needs a new match or it would carry
        // on from the score of the case before.
        fresh();
        for (auto [side, minute] : c.goals) event(side, 0, minute);
        // Runs before the groups are asked, because it works out the entries of Bericht_Lage from
        // the event list.
        Spielbericht(0, 0);
        // Bit g stands for group Hg. The 5:1 win must have bits 0 and 23 set and bits 1, 2 and 6
        // clear.
        const uint32_t groups = Bericht_Schlagzeilen_Gruppen(r);
        for (int g : c.groups) EXPECT_TRUE(groups >> g & 1) << "H" << g;
        for (int g : c.not_groups) EXPECT_FALSE(groups >> g & 1) << "H" << g;
        const int h = Bericht_Schlagzeile_Waehlen(r);
        int first_group = 0;
        while (!(groups >> first_group & 1)) ++first_group;
        // The result is the number of a template, not of a group, so it has to lie among the 70
        // headlines.
        EXPECT_GE(h, 0);
        EXPECT_LT(h, 70);
    }
}

// Side 0 has one chance and a yellow card (kind 3), side 1 two chances and a red card (kind 5).
// That gives chances of 1:2, a difference of -1 and two cards, while kind 4 stays empty and prints
// its own text for none.
TEST_F(Report, AGoallessDrawHasNoGoalsAndTheFactsCountChancesAndCards) {
    event(0, 1, 12);
    event(1, 1, 50);
    event(1, 1, 60);
    event(0, 3, 30);
    event(1, 5, 70);
    Spielbericht(0, 0);
    EXPECT_EQ(std::string(Bericht_Fakten[2]), "Tore: Fehlanzeige.");
    EXPECT_EQ(std::string(Bericht_Fakten[3]), "Chancenverh\x84ltnis: 1:2");
    const std::string yellow = Spieler_Name_Text(slot(human(), 9) & 0x0FFF);
    EXPECT_EQ(std::string(Bericht_Fakten[4]), "Gelbe Karten: " + yellow + "(30.Min)");
    EXPECT_EQ(std::string(Bericht_Fakten[5]), "Gelb-Rote Karten: Keine.");
    EXPECT_NE(std::string(Bericht_Fakten[6]).find("(70.Min)"), std::string::npos);
    EXPECT_EQ(Bericht_Lage[14], 2);
    EXPECT_EQ(Bericht_Lage[13], -1) << "the chance difference";
    // Searching backwards from position 0 can match only at the very start, so this checks that
    // the line begins with the club's name.
    EXPECT_EQ(std::string(Bericht_Fakten[0]).rfind(std::string(Team_Name_Text(human())) + ": ", 0), 0u);
    const uint32_t groups = Bericht_Schlagzeilen_Gruppen(r);
    int first = 0;
    while (!(groups >> first & 1)) ++first;
    EXPECT_EQ(first, 6) << "H6 is the first qualifying group";
    const int h = Bericht_Schlagzeile_Waehlen(r);
    // 18 is the first template of H6, as H0 to H5 take up entries 0 to 17.
    EXPECT_GE(h, 18) << "H6 or a later group";
}

TEST_F(Report, GoalsListTheRunningScoreAndMarkEarlyAndLateGoals) {
    const uint16_t scorer = uint16_t(slot(human(), 9) & 0x0FFF);
    // The scorer is also entered as side 0's best player, because the hat-trick note checked below
    // is about the best player's goals.
    put16(r + SB::Beste, scorer);
    // Emptied so that the note found below can only come from this match.
    std::memset(Vereinsereignisse, 0, sizeof Vereinsereignisse);
    std::memset(Vereinsereignis_Anzahl, 0, sizeof Vereinsereignis_Anzahl);
    Interview_Gefragt[23] = 0;
    event(0, 0, 5);
    event(1, 0, 40);
    event(0, 0, 60);
    event(0, 0, 88);
    Spielbericht(0, 0);
    const std::string name = Spieler_Name_Text(scorer), other = Spieler_Name_Text(slot(m_other, 9) & 0x0FFF);
    // Each goal shows the score after it. The line keeps the comma behind its last goal.
    EXPECT_EQ(std::string(Bericht_Fakten[2]), "Tore: 1:0 " + name + "(5.Min), 1:1 " + other +
                                                  "(40.Min), 2:1 " + name + "(60.Min), 3:1 " + name +
                                                  "(88.Min),");
    EXPECT_EQ(Bericht_Lage[12], 1) << "the reported club scored first before minute 8";
    EXPECT_EQ(Bericht_Lage[17], 0);
    EXPECT_EQ(Bericht_Lage[15], 0) << "3:1 after minute 80 is no close decision";
    // The best player's three goals reach the assessment, which notes his hat-trick.
    bool noted = false;
    // In a note of kind 24, bytes 2 and 3 hold the player, low byte first, and byte 5 his number
    // of goals: here the three of minutes 5, 60 and 88.
    for (const auto& e : Vereinsereignisse[0])
        if (e[0] == 24) noted = (e[2] | e[3] << 8) == scorer && e[5] == 3;
    EXPECT_TRUE(noted);
    EXPECT_EQ(Interview_Notizen[0][IN::Torjaeger], 0) << "the note is used up";
    fresh();
    event(1, 0, 3);
    event(0, 0, 82);
    Spielbericht(0, 0);
    EXPECT_EQ(Bericht_Lage[17], 1) << "the reported club conceded first before minute 8";
    EXPECT_EQ(Bericht_Lage[15], 1) << "the equaliser after minute 80";
}

// Entry 14 of Bericht_Lage is the number of cards. It is written directly and Spielbericht is not
// run, so nothing recounts it between the 400 draws.
TEST_F(Report, AMatchWithoutCardsAddsTheFairPlaySentenceOneTimeInTwo) {
    int fair = 0, hard = 0;
    r[SB::Tore] = 1;
    for (int i = 0; i < 400; ++i) {
        Bericht_Lage[14] = i < 200 ? 0 : 3;
        int32_t sentences[20];
        const int n = Bericht_Saetze_Waehlen(r, sentences);
        for (int k = 0; k < n; ++k) {
            // Sentences 95 to 99 praise a fair match and 87 to 94 belong to one with cards. The
            // two ranges exclude each other, whatever the draw.
            fair += sentences[k] >= 95 && sentences[k] <= 99;
            hard += sentences[k] >= 87 && sentences[k] <= 94;
            if (i < 200)
                EXPECT_FALSE(sentences[k] >= 87 && sentences[k] <= 94);
            else
                EXPECT_FALSE(sentences[k] >= 95 && sentences[k] <= 99);
        }
        EXPECT_GE(sentences[0], 70);
        EXPECT_LE(sentences[0], 77) << "the first sentence tells how the match ended";
    }
    // Each half has 200 draws at one in two, so about 100 hits are expected. The standard
    // deviation is about 7, which puts the limits of 70 and 130 more than four deviations away and
    // makes a chance failure rare.
    EXPECT_GT(fair, 70);
    EXPECT_LT(fair, 130);
    EXPECT_GT(hard, 70);
    EXPECT_LT(hard, 130);
}

TEST_F(Report, TheReportIsANewsFileOfItsOwnOutsideTheRing) {
    event(0, 0, 20);
    uint32_t before[News_Anzahl];
    // The recipients of all ring items are remembered, so a report that took a place in the ring
    // would show up as a changed entry.
    for (int i = 0; i < News_Anzahl; ++i) before[i] = News_Empfaenger(i);
    Spielbericht(0, 0);
    const std::string text = stored();
    const size_t mark = text.find('\x01');
    ASSERT_NE(mark, std::string::npos) << "the headline, then the line mark";
    // After Spielbericht the script buffer still holds the headline, so it can be compared with
    // the stored text up to the mark.
    EXPECT_EQ(text.substr(0, mark), std::string(Kommentar_Skriptpuffer));
    EXPECT_GT(text.size(), mark + 10) << "sentences follow";
    EXPECT_LT(text.size(), size_t(News_Bericht_Groesse));
    EXPECT_NE(text.find(Team_Name_Text(human())), std::string::npos);
    for (int i = 0; i < News_Anzahl; ++i)
        EXPECT_EQ(News_Empfaenger(i), before[i]) << "the ring is not touched";
}

TEST_F(Report, LongNamesStayWithinTheBuffers) {
    // A club name of the pool's full length in every code of a sentence.
    Bericht_Satz = r;
    char out[Bericht_Satz_Max];
    Bericht_Expandieren(0, "%ya %ya %ya %ya %ya %ya %ya %ya %ya %ya %ya %ya %ya %ya %ya %ya", out);
    EXPECT_LT(std::strlen(out), size_t(Bericht_Satz_Max));
    Bericht_Satz = nullptr;
    // 40 events at minutes 1 to 79: each third one is a yellow card, 14 in all, and the other 26
    // are goals. The facts lines for goals and cards grow far beyond those of a normal match.
    for (int i = 0; i < 40; ++i) event(i % 2, i % 3 == 0 ? 3 : 0, 1 + i * 2);
    Spielbericht(0, 0);
    // The loop takes each line by reference, so sizeof gives the size of the whole array. The
    // strict comparison leaves room for the terminator.
    for (const auto& block : Bericht_Fakten) EXPECT_LT(std::strlen(block), sizeof block);
    EXPECT_LT(stored().size(), size_t(News_Bericht_Groesse));
}

TEST_F(Report, EveryChosenSentenceIsStoredEvenPastTheRingsItemLength) {
    // Goals both ways and cards: matches that give many sentences.
    for (int i = 0; i < 12; ++i) event(i % 2, i % 4 == 3 ? 3 : 0, 5 + i * 7);
    // The sentences are partly drawn by chance, so the length differs from run to run. One of the
    // eight reports beyond the ring's item length is enough, while each of them must fit the
    // report's own size.
    size_t longest = 0;
    for (int n = 0; n < 8; ++n) {
        Spielbericht(0, 0);
        const std::string text = stored();
        longest = std::max(longest, text.size());
        EXPECT_LT(text.size(), size_t(News_Bericht_Groesse));
    }
    EXPECT_GT(longest, size_t(News_Text_Groesse)) << "a report is not cut to a ring item's length";
}

TEST_F(Report, OnlyPlayedMatchesOfAHumansClubAreReportedOutsideTheNationalTeamPhase) {
    struct Case {
        const char* name;
        int setting;  // 0 report, 1 paper off, 2 not played, 3 national-team phase, 4 computer match
        bool reported;
    };
    const Case cases[] = {
        {"a human's match", 0, true},     {"the paper switched off", 1, false},
        {"a match not played", 2, false}, {"the national team", 3, false},
        {"two computer clubs", 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also undoes the setting of the case before: the paper is on, the match mark is 0 and the
        // manager has his club again.
        fresh();
        // A marker text of three letters and its terminator. If no report is written it is still
        // there afterwards, which is how a skipped match is recognised.
        News_Datei_Schreiben(Bericht_News_Index, "alt", 4, 0, 0);
        if (c.setting == 1) Spielfunktionen[26] = 1;
        if (c.setting == 2) Spiel_Gewertet[0] = 1;
        if (c.setting == 3) Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
        if (c.setting == 4) m_pairs = {uint16_t(m_other + 1), m_other};
        event(0, 0, 20);
        // Here the choice of matches is under test. Spielbericht, which the other tests call
        // directly, is told which match and side to report.
        Spielberichte();
        EXPECT_EQ(stored() != "alt", c.reported);
    }
}

}  // namespace

namespace {

// A whole match day of the league with the paper switched on.
class ReportDay : public matchtest::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        m_fast = Fast_Forward_Count;
        Fast_Forward_Count = 1;
        Spielfunktionen[26] = 0;
        // Starts with no club events, so the count of 0 at the end of the day can be traced to the
        // one question the test enters itself.
        std::memset(Vereinsereignisse, 0, sizeof Vereinsereignisse);
        std::memset(Vereinsereignis_Anzahl, 0, sizeof Vereinsereignis_Anzahl);
        std::memset(Interview_Gefragt, 0, sizeof Interview_Gefragt);
    }
    void TearDown() override {
        Fast_Forward_Count = m_fast;
        Spielfunktionen[26] = 1;
        MatchTest::TearDown();
    }
    uint8_t m_fast = 0;
};

TEST_F(ReportDay, AHumansMatchDayLeavesHisReportAndHisAnswersMoveHisStanding) {
    leagueDay();
    // The marker has to give way to a real report during the day.
    News_Datei_Schreiben(Bericht_News_Index, "alt", 4, 0, 0);
    // A question about the club waits for the end of the day; headless, the first answer is given.
    Ereignis_Subjekt = {};
    ASSERT_TRUE(Vereinsereignis_Eintragen(0, 58));
    // All standings start at the same value, so whatever the answer moves can be told by a value
    // other than 100, up or down.
    std::fill(std::begin(Personen_Ansehen), std::end(Personen_Ansehen), uint8_t(100));
    Spieltag_Laeuft = 0;
    Spieltag();
    // Until the day handler counts it, the league's tables name the matchday just played.
    Tabelle_Liga = 0;
    Tabelle_Zeigen(nullptr, 0);
    // Liga_Spieltag counts from 0 and has not moved on yet, so the title must name the count plus
    // one: a count of 0 reads as matchday 1.
    EXPECT_NE(std::string(Tabelle_Titel_Links).find("am " + std::to_string(Liga_Spieltag[0] + 1) + "."),
              std::string::npos)
        << Tabelle_Titel_Links;
    Spieltag_Laeuft = 0;
    int32_t length = 0;
    char* text = News_Datei_Lesen(Bericht_News_Index, nullptr, &length, nullptr);
    ASSERT_NE(text, nullptr);
    const std::string report(text);
    Mem_Free(text, length + 1);
    EXPECT_NE(report, "alt");
    const size_t mark = report.find('\x01');
    ASSERT_NE(mark, std::string::npos);
    EXPECT_GT(report.size(), mark + 20) << "the sentences follow the headline";
    EXPECT_EQ(Vereinsereignis_Anzahl[0], 0) << "the question was asked at the end of the day";
    int moved = 0;
    for (int i = 0; i < 10; ++i) moved += Personen_Ansehen[i] != 100;
    EXPECT_GT(moved, 0);
}

}  // namespace
