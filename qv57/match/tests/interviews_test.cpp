// The press: noting events, the interviews about them, the answers' effect on the standing,
// the standing's factor, the training grades and the assessment's rules.
#include "match/interviews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>

#include "host/headless.h"

#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/transfer.h"
#include "match_fixture.h"
#include "platform/system/common.h"
#include "platform/system/pointer.h"

namespace {

// Runs the press functions on manager 0 in a headless session. Each test starts with empty event
// lists, notes and asked flags and with every standing at the neutral 100, so whatever kinds() or
// changed() reports comes from the test itself. A test usually sets Ereignis_Subjekt, notes events
// with Vereinsereignis_Eintragen, holds an answer down and lets the interviews run. The remaining
// tests call the rules for standing, form, factor, grades and assessment directly.
class Press : public matchtest::MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        std::memset(Vereinsereignisse, 0, sizeof Vereinsereignisse);
        std::memset(Vereinsereignis_Anzahl, 0, sizeof Vereinsereignis_Anzahl);
        std::memset(Interview_Notizen, 0, sizeof Interview_Notizen);
        std::memset(Interview_Gefragt, 0, sizeof Interview_Gefragt);
        std::fill(std::begin(Personen_Ansehen), std::end(Personen_Ansehen), uint8_t(100));
        Hallenturnier_Aktiv = 0;
        Ereignis_Subjekt = {};
        m_session = std::make_unique<host::headless::Session>(host::AppConfig{"qv57", host::CodePage::Dos437});
    }
    void TearDown() override {
        // answer() leaves the button down, so it is lifted here while the session still exists.
        host::headless::injectMouseButton(0, false);
        m_session.reset();
        MatchTest::TearDown();
    }
    // The manager clicks answer a (0-2) of every interview: the pointer rests in its area with
    // the left button down.
    static void answer(int a) {
        // One height for each of the three answers, indexed by a without a check. The button stays
        // down until TearDown, so one call answers all interviews that follow.
        const int y[3] = {120, 210, 300};
        Pointer.hot_x = 430;
        Pointer.hot_y = y[a];
        host::headless::injectMouseMove(430, y[a]);
        host::headless::injectMouseButton(0, true);
    }
    std::unique_ptr<host::headless::Session> m_session;
    static std::multiset<int> kinds(int m = 0) {
        // A multiset, so that two events of the same kind count twice. Kind 0 marks an empty
        // place.
        std::multiset<int> k;
        for (const auto& e : Vereinsereignisse[m])
            if (e[0]) k.insert(e[0]);
        return k;
    }
    static uint16_t subject(int m, int kind) {
        // Takes the first event of that kind. The player number lies in bytes 2 and 3, low byte
        // first; 0xFFFF means there is no such event.
        for (const auto& e : Vereinsereignisse[m])
            if (e[0] == kind) return uint16_t(e[2] | e[3] << 8);
        return 0xFFFF;
    }
    static int changed() {
        // Counts against the 100 set in SetUp, so it is meaningful only while the test has not
        // refilled the standings.
        int n = 0;
        for (uint8_t v : Personen_Ansehen) n += v != 100;
        return n;
    }
};

TEST_F(Press, TheClassesOfTheKinds) {
    // Both ends of each range: 1-13, 14-40 and 41-70, with nothing outside. The classes are single
    // bits and can be combined into a mask: 6 takes classes 2 and 4, 7 takes all three.
    const struct {
        int kind, klass;
    } cases[] = {{0, 0}, {1, 1}, {13, 1}, {14, 2}, {40, 2}, {41, 4}, {70, 4}, {71, 0}};
    for (const auto& c : cases) EXPECT_EQ(Interview_Klasse(c.kind), c.klass) << c.kind;
}

TEST_F(Press, AnEventIsNotedWithItsSubjectsUntilTheListIsFull) {
    Ereignis_Subjekt.spieler = 1234;
    Ereignis_Subjekt.wert = 3;
    Ereignis_Subjekt.verein = 17;
    EXPECT_NE(Vereinsereignis_Eintragen(0, 24), 0);
    // Byte 0 holds the kind, 2-3 the player, 5 the value and 8-9 the club, both numbers low byte
    // first: 1234 is stored as 0xD2, 0x04.
    const uint8_t* e = Vereinsereignisse[0][0];
    EXPECT_EQ(e[0], 24);
    EXPECT_EQ(e[2] | e[3] << 8, 1234);
    EXPECT_EQ(e[5], 3);
    EXPECT_EQ(e[8] | e[9] << 8, 17);
    for (int i = 1; i < 10; ++i) EXPECT_NE(Vereinsereignis_Eintragen(0, 24), 0) << "the same kind again";
    EXPECT_EQ(Vereinsereignis_Eintragen(0, 24), 0) << "a full list notes nothing";
    EXPECT_EQ(Vereinsereignis_Anzahl[0], 10);
    // Nothing indoors.
    Ereignisse_Loeschen(0, 7);
    EXPECT_EQ(Vereinsereignis_Anzahl[0], 0);
    Hallenturnier_Aktiv = 1;
    EXPECT_EQ(Vereinsereignis_Eintragen(0, 30), 0);
    EXPECT_TRUE(kinds().empty());
}

TEST_F(Press, AKindAskedRecentlyIsNotedOnlyOneTimeInFour) {
    // The flags are indexed by kind - 1, so 29 belongs to kind 30.
    Interview_Gefragt[29] = 1;
    int noted = 0;
    // One in four of 800 gives about 200; the limits lie 60 away, roughly five standard
    // deviations, so chance hardly ever fails the test. The list is emptied on each pass because
    // it would be full after ten events.
    for (int i = 0; i < 800; ++i) {
        noted += Vereinsereignis_Eintragen(0, 30) != 0;
        Ereignisse_Loeschen(0, 7);
    }
    EXPECT_GT(noted, 140);
    EXPECT_LT(noted, 260);
}

TEST_F(Press, InterviewsRunForTheMaskedClassesAndTwoIdenticalKindsGiveTwo) {
    // Kind 58 is class 4 and kind 8 class 1, so mask 6 asks the first two events and leaves the
    // third.
    Vereinsereignis_Eintragen(0, 58);
    Vereinsereignis_Eintragen(0, 58);
    Vereinsereignis_Eintragen(0, 8);  // class 1 stays for its own call
    answer(2);
    EXPECT_EQ(Interviews_Fuehren(0, 6), 0);
    EXPECT_EQ(kinds(), std::multiset<int>{8}) << "both were asked";
    EXPECT_GT(changed(), 0) << "the answers moved the standing";
    Ereignisse_Loeschen(0, 1);
    EXPECT_TRUE(kinds().empty());
}

TEST_F(Press, NoInterviewInTheNationalTeamOnlyGame) {
    const int32_t mode = Spielmodus;
    Spielmodus = 2;
    Vereinsereignis_Eintragen(0, 58);
    // The click is ready, so an interview that ran by mistake would move the standing and show up
    // in changed().
    answer(1);
    Interviews_Fuehren(0, 6);
    Spielmodus = mode;
    EXPECT_EQ(changed(), 0);
    EXPECT_EQ(kinds(), std::multiset<int>{58});
}

TEST_F(Press, TheAskedFlagsClearOneTimeInSixAfterEachRound) {
    std::fill(std::begin(Interview_Gefragt), std::end(Interview_Gefragt), uint8_t(1));
    int cleared = 0;
    for (int round = 0; round < 10; ++round) {
        // All flags are set again before each round, so the rounds count alike. Ten rounds of 70
        // kinds are 700 draws, about 116 of them cleared. No event is noted, so no interview sets
        // a flag in between.
        std::fill(std::begin(Interview_Gefragt), std::end(Interview_Gefragt), uint8_t(1));
        Interviews_Fuehren(0, 6);
        for (uint8_t f : Interview_Gefragt) cleared += f == 0;
    }
    EXPECT_GT(cleared, 700 / 6 - 50);
    EXPECT_LT(cleared, 700 / 6 + 50);
    // An interview sets its kind's flag.
    std::fill(std::begin(Interview_Gefragt), std::end(Interview_Gefragt), uint8_t(0));
    Vereinsereignis_Eintragen(0, 1);
    Interview_Fuehren(0, 0);
    EXPECT_EQ(Interview_Gefragt[0], 1);
}

// The standing after an answer is one of the outcomes the rule allows for that person.
TEST_F(Press, AnAnswerMovesTheStandingTowardsItsEffectAndBackByAThirtyThird) {
    // Both ends of the range, the neutral middle and one value on either side.
    for (int start : {0, 40, 100, 166, 200}) {
        for (int answer = 0; answer < 6; ++answer) {
            SCOPED_TRACE(std::to_string(start) + " answer " + std::to_string(answer));
            std::fill(std::begin(Personen_Ansehen), std::end(Personen_Ansehen), uint8_t(start));
            Interview_Reporter = 2;
            Antwort_Auswerten(0, 0, answer);
            // The first five persons judge every answer; of the reporters, who begin at 5, only
            // the asking one does: 5 + Interview_Reporter = 7.
            for (int i : {0, 1, 2, 3, 4, 7}) {
                const uint16_t a = Antwort_Profil[0][answer], p = Sprecher_Profil[i];
                int s = 0;
                // Each profile packs eight two-bit fields. The answer's field less 1 runs from -1
                // to 2 and is weighted by the person's 0 to 3, so a field of 1 in the answer has
                // no effect.
                for (int k = 0; k < 8; ++k) s += ((a >> 2 * k & 3) - 1) * (p >> 2 * k & 3);
                std::set<int> allowed;
                // The effect may count once or threefold; either result is accepted.
                for (int t : {s, 3 * s}) {
                    // Reckoned around zero as neutral, then drawn back by a thirty-third. Start
                    // 166 with no effect gives 66, less 66 / 33 = 2, so 64, stored as 164.
                    int v = t + start - 100;
                    v -= v / 33;
                    // A value above 48 may lose one more and a negative one may gain 2, or 3 below
                    // -50. In the example 64 may thus become 63, stored as 163.
                    for (int w : {v, v > 48 ? v - 1 : v, v < 0 ? v + (v < -50 ? 3 : 2) : v})
                        allowed.insert(std::clamp(w, -100, 100) + 100);
                }
                EXPECT_TRUE(allowed.count(Personen_Ansehen[i])) << "person " << i << " s " << s << " got "
                                                                 << int(Personen_Ansehen[i]);
            }
            for (int i : {5, 6, 8, 9}) EXPECT_EQ(Personen_Ansehen[i], start) << "only the asking reporter moves";
        }
    }
}

TEST_F(Press, TheAnswerChangesTheFormOfTheSubjectAndOfTheSquad) {
    // The low 12 bits of a squad place are the player number, which indexes Spieler_Skills.
    const uint16_t a = slot(human(), 0) & 0x0FFF, b = slot(human(), 1) & 0x0FFF;
    // The form fills the low seven bits; the mask keeps the other bits of the word.
    Spieler_Skills[a] = (Spieler_Skills[a] & ~0x7Fu) | 50;
    Spieler_Skills[b] = (Spieler_Skills[b] & ~0x7Fu) | 126;
    Ereignis_Subjekt.spieler = a;
    Antwort_Auswerten(0, 0, 2);  // "Natürlich, die Mannschaft braucht ihn.": +4 for him, -2 for the rest
    EXPECT_EQ(Spieler_Skills[a] & 0x7F, 54u);
    EXPECT_EQ(Spieler_Skills[b] & 0x7F, 124u);
    // Continues from the values just reached: 54 - 2 = 52, and 124 + 4 = 128, which is cut to 127.
    Antwort_Auswerten(0, 0, 5);  // "Die Mannschaft schafft es auch ohne ihn.": -2 for him, +4 for the rest
    EXPECT_EQ(Spieler_Skills[a] & 0x7F, 52u);
    EXPECT_EQ(Spieler_Skills[b] & 0x7F, 127u) << "limited to 127";
}

TEST_F(Press, TheFactorFollowsItsWeightRowWithin0To200) {
    const struct {
        int person, standing, row, value, expected;
    } cases[] = {
        {0, 100, 0, 50, 50},   // neutral standing changes nothing
        {0, 110, 0, 50, 60},   // 10 x weight 10 / 10
        {7, 110, 1, 50, 60},   // row 1 weighs the reporter 7 by 10
        {3, 90, 2, 50, 40},
        {0, 200, 0, 150, 200},  // limited above
        {4, 0, 3, 20, 0},       // and below
        {1, 200, 0, 50, 90},
    };
    for (const auto& c : cases) {
        // The others stay neutral and add nothing, so the result shows one person's weight: value
        // + (standing - 100) x weight / 10. For person 1 in row 0, 50 + 100 x 4 / 10 = 90.
        std::fill(std::begin(Personen_Ansehen), std::end(Personen_Ansehen), uint8_t(100));
        Personen_Ansehen[c.person] = uint8_t(c.standing);
        int32_t v = c.value;
        Faktoren_Anwenden(0, c.row, &v);
        EXPECT_EQ(v, c.expected) << c.person << " " << c.row;
    }
    int32_t v = 77;
    Faktoren_Anwenden(0, 4, &v);
    EXPECT_EQ(v, 77) << "no such row";
}

TEST_F(Press, TheDailyGradesAreDrawnFrom1To6) {
    std::set<int> grades;
    // Sixty days give the grades room to vary; a single draw could not show that they do.
    for (int day = 0; day < 60; ++day) {
        Tagesform_Wuerfeln(0);
        for (const auto& e : Aufstellung[0]) {
            EXPECT_GE(e[0], 1);
            EXPECT_LE(e[0], 6);
            grades.insert(e[0]);
        }
    }
    EXPECT_GE(grades.size(), 3u) << "the points move the grades";
}

TEST_F(Press, TheAssessmentAfterTheMatchNotesWhatTheRecordShows) {
    uint8_t record[80] = {};
    const uint16_t worst = slot(human(), 2) & 0x0FFF;
    // A 0:5 defeat at home with a worst player named.
    record[4] = 0;
    // Bytes 4 and 5 are the goals and byte 10 the outcome, 2 for a defeat and 1 for a win. They
    // are set separately and must agree.
    record[5] = 5;
    record[10] = 2;
    record[12] = 0;
    // 0xFFFF in bytes 18-19 stands for no best player; bytes 22-23 name the worst.
    record[18] = record[19] = record[20] = record[21] = 0xFF;
    record[22] = uint8_t(worst);
    record[23] = uint8_t(worst >> 8);
    record[24] = 0xFF;
    record[25] = 0x0F;
    record[6] = 10;
    Spiel_Bewertung(0, 30, record, 2);
    EXPECT_TRUE(kinds().count(19)) << "his worst player";
    EXPECT_EQ(subject(0, 19), worst);
    EXPECT_FALSE(kinds().count(18)) << "no match winner in a defeat";
    // A win names the best player, unless a hat-trick was noted.
    Ereignisse_Loeschen(0, 7);
    record[4] = 3;
    record[5] = 1;
    record[10] = 1;
    // The same player now stands as best and as worst, so it is the win that decides between kinds
    // 18 and 19.
    std::memcpy(record + 18, record + 22, 2);
    Spiel_Bewertung(0, 30, record, 2);
    EXPECT_TRUE(kinds().count(18));
    EXPECT_FALSE(kinds().count(19));
    // Three goals of one player: kind 24 with his goals, in place of kind 18.
    Ereignisse_Loeschen(0, 7);
    // The note holds the player number plus one, so that 0 can mean no note even for player 0.
    Interview_Notizen[0][IN::Torjaeger] = worst + 1;
    Interview_Notizen[0][IN::Torjaeger_Tore] = 3;
    Spiel_Bewertung(0, 30, record, 2);
    EXPECT_TRUE(kinds().count(24));
    EXPECT_FALSE(kinds().count(18));
    EXPECT_EQ(Interview_Notizen[0][IN::Torjaeger], 0) << "the note is cleared";
    // The newest signing from another manager is taken over as the player note and cleared.
    Ereignisse_Loeschen(0, 7);
    Neuzugang[0] = worst + 1;
    // The second manager gets the same entry to show that assessing manager 0 leaves it alone.
    Neuzugang[1] = worst + 1;
    Spiel_Bewertung(0, 30, record, 2);
    EXPECT_EQ(Neuzugang[0], 0);
    EXPECT_EQ(Neuzugang[1], worst + 1) << "only the assessed manager's";
    EXPECT_EQ(Interview_Notizen[0][IN::Verkauft], 0);
    // The signing need not lead to an event here, so its subject is checked only when one was
    // noted.
    if (kinds().count(48)) {
        EXPECT_EQ(subject(0, 48), worst) << "the signing is the note's player";
    }
    Neuzugang[1] = 0;
    // Nothing for the national team.
    Ereignisse_Loeschen(0, 7);
    // Without a club the manager counts as having nothing to assess. The club is put back before
    // the check so that a failure does not leave him without one.
    const uint16_t club = Manager_Verein(0);
    Manager_U16_Setzen(0, MD::Verein, Kein_Verein);
    Spiel_Bewertung(0, 30, record, 2);
    Manager_U16_Setzen(0, MD::Verein, club);
    EXPECT_TRUE(kinds().empty());
}

TEST_F(Press, AMatchDayAsksTheEventsAndTheAnswersMoveTheStanding) {
    leagueDay();
    Vereinsereignis_Eintragen(0, 63);
    Spieltag();  // headless, the first answer
    EXPECT_GT(changed(), 0);
    // Looks for kind 63 alone, because the match day may note events of its own.
    EXPECT_FALSE(kinds().count(63)) << "the end of the day asked about it";
}

}  // namespace
