// The half-time talk, the match-day menu's rules and loop, the board vote, the automation
// table and the youth funding slider.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <thread>

#include "datakit/qv57/turn_files.h"
#include "datakit/qv57/video.h"
#include "league/geld.h"
#include "league/paarungen.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/training.h"
#include "management/automatik.h"
#include "management/vereinswechsel.h"
#include "management/taktik.h"
#include "platform/kit/calculator.h"
#include "match/foerderung.h"
#include "match/anzeige.h"
#include "match/hooks.h"
#include "match/kabine.h"
#include "match/minuten.h"
#include "match/zuschauer.h"
#include "match/spieltag_menue.h"
#include "match/tests/screen_fixture.h"
#include "match/tests/watchdog.h"
#include "match/vereinswahl.h"
#include "menus/einstellungen.h"
#include "menus/einstellungs_schirme.h"
#include "menus/optionen.h"
#include "host/clock.h"
#include "platform/display/regions.h"
#include "platform/kit/buttons.h"
#include "platform/media/ds_layer.h"
#include "platform/media/sound_fx.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

using namespace matchtest;

// The press is injected after the move, and `Pointer` gets the same spot, so code that reads
// either one sees the click at (320, 300). The button stays down until `release_all`.
void right_click() {
    Pointer.hot_x = 320;
    Pointer.hot_y = 300;
    host::headless::injectMouseMove(320, 300);
    host::headless::injectMouseButton(1, true);
}
// Lets go of both buttons, whichever is held. The tests with a player thread call it after
// joining, so that no press reaches the next test.
void release_all() { host::headless::injectMouseButton(0, false), host::headless::injectMouseButton(1, false); }

// A player who right-clicks while a talk or the menu runs, and notes the menu's exit captions.
class Player {
public:
    // The thread starts in the constructor's body, when the flag and the caption list it uses
    // already exist. It polls the two globals through `atomic_ref`, because the test's own thread
    // changes them meanwhile.
    Player() {
        m_thread = std::thread([this] {
            // A negative page means that no menu is open. The step from negative to 0 or more is
            // one opening, so a caption is noted once per opening and not once per poll.
            int32_t last_page = -1;
            while (!m_done) {
                const int32_t step = std::atomic_ref<int32_t>(Kabine_Schritt).load();
                const int32_t page = std::atomic_ref<int32_t>(Spieltag_Seite).load();
                // Each opening of the menu notes its exit caption.
                if (page >= 0 && last_page < 0)
                    m_captions.push_back(std::atomic_ref<const char*>(Spieltag_Knoepfe[8].label).load());
                last_page = page;
                // Clicks are injected while a talk step or a menu page is active. Outside of both
                // the player keeps still and goes on polling.
                if (step >= 0 || page >= 0) {
                    right_click();
                    // The button is held for 3 ms and then left up for 3 ms, so that a polling
                    // loop gets to see both the press and the release.
                    std::this_thread::sleep_for(std::chrono::milliseconds(3));
                    release_all();
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(3));
            }
        });
    }
    // The captions are read after the join, so the list needs no lock. It may be called once per
    // player: joining a thread a second time throws.
    std::vector<std::string> stop() {
        m_done = true;
        m_thread.join();
        release_all();
        return m_captions;
    }
    // Covers a test that returns early, for example from a failed ASSERT. Destroying a
    // `std::thread` that is still joinable would end the whole program.
    ~Player() {
        if (m_thread.joinable()) stop();
    }

private:
    std::atomic<bool> m_done{false};
    std::vector<std::string> m_captions;
    std::thread m_thread;
};

// The rules are tested by calling the functions directly. Each test begins in game kind 0 with an
// empty `Kabine`, so counters, states and `d` start at zero.
class Halbzeit : public MatchTest {
protected:
    void SetUp() override {
        MatchTest::SetUp();
        Spielmodus = 0;
        Kabine = Kabine_Daten{};
        // What an earlier vote remembered in these 32 bytes would otherwise shift the ratings,
        // which compare the club with its last vote.
        std::memset(Manager_Daten[0] + MH::Wahl_Ansehen, 0, 32);
    }
};

// The exact start depends on random numbers, so ranges are checked over 39 seeds. From the same
// 200 the two scores lead to ranges that do not overlap, 165-170 and 105-135.
TEST_F(Halbzeit, TheScoreSetsWhereTheCurveStarts) {
    for (int seed = 1; seed < 40; ++seed) {
        // Seeding the generator makes each round repeatable.
        Lcg_State = uint32_t(seed);
        Kabine.m = 200;
        Kabine_Vorbereiten(0, 2, 0);
        EXPECT_GE(Kabine.m, 165) << "pulled down by 3-6 from about 240";
        EXPECT_LE(Kabine.m, 170);
        // The first call has changed `m`, so it goes back to 200 before the second score is tried.
        Kabine.m = 200;
        Kabine_Vorbereiten(0, 0, 4);
        EXPECT_GE(Kabine.m, 105) << "about 120";
        EXPECT_LE(Kabine.m, 135);
    }
}

TEST_F(Halbzeit, InitialStatesFollowTheTrainingLevels) {
    // The nine levels become 0, 1, 2, 3, 0, 1, 2, 3, 0, so each of the four levels occurs at least
    // twice.
    for (int i = 0; i < 9; ++i) Manager_Daten[0][MH::Trainingsstufen + i] = uint8_t(i % 4);
    Manager_Daten[0][MH::Appelle] = 5;
    Kabine_Vorbereiten(0, 0, 0);
    // The bounds are indexed by training level: level 0 allows the states 1 to 3, level 3 the
    // states 4 to 7. Levels 0 and 1 share their range.
    static const int kLo[4] = {1, 1, 3, 4}, kHi[4] = {3, 3, 5, 7};
    for (int i = 0; i < 9; ++i) {
        // The states take the levels in reverse order. State 5 belongs to slot 3, whose level is
        // 3, so it must lie between 4 and 7; state 8 belongs to slot 0 with level 0.
        const int level = (8 - i) % 4;
        EXPECT_GE(Kabine.zustand[i], kLo[level]) << i;
        EXPECT_LE(Kabine.zustand[i], kHi[level]) << i;
    }
    EXPECT_GE(Kabine.zustand[10], 7) << "more than four appeals";
    EXPECT_EQ(Kabine.zustand[11], 0);
    EXPECT_LE(Kabine.zustand[12], 4);
}

// The count starts at 5, so the first threat makes it 6 and crosses the limit. The generator is
// not seeded here, which is why both outcomes, 8 and 9, are accepted.
TEST_F(Halbzeit, ThreatsWearOutOnceMoreThanFiveWereUsed) {
    Manager_Daten[0][MH::Drohungen] = 5;
    Kabine.zustand[3] = 2;
    Kabine.d = 0;
    Kabine_Option(0, 3);
    // The first threat still works with the effect of state 2, the state before the call. The
    // worn-out state takes effect from the next threat on.
    EXPECT_EQ(Kabine.d, Kabine_Wirkung[2]);
    EXPECT_EQ(Manager_Daten[0][MH::Drohungen], 6);
    EXPECT_TRUE(Kabine.zustand[3] == 8 || Kabine.zustand[3] == 9) << Kabine.zustand[3];
    const int32_t state = Kabine.zustand[3];
    // `d` is cleared so that the second threat's effect stands alone: -3 from state 8, -8 from
    // state 9.
    Kabine.d = 0;
    Kabine_Option(0, 3);
    EXPECT_EQ(Kabine.d, state == 8 ? -3 : -8);
    EXPECT_EQ(Kabine.zaehler[3], 2);
}

TEST_F(Halbzeit, TheBonusPromisedElevenTimesCanTurnItsStateToSix) {
    std::set<int32_t> seen;
    for (int seed = 1; seed < 60; ++seed) {
        Lcg_State = uint32_t(seed);
        // Without a fresh `Kabine` for each seed the promises of the earlier rounds would add up,
        // and the counter could not be 5500 each time.
        Kabine = Kabine_Daten{};
        Manager_I32_Setzen(0, MH::Spielerpraemie, 1000);
        Kabine.praemie_start = 1000;
        for (int i = 0; i < 11; ++i) Kabine_Option(0, 11);
        seen.insert(Kabine.zustand[11]);
        // For option 11 the counter holds money, not the number of uses: 11 promises of 500 make
        // 5500, and the manager's bonus goes from 1000 to 6500.
        EXPECT_EQ(Kabine.zaehler[11], 5500);
        EXPECT_EQ(Manager_I32(0, MH::Spielerpraemie), 6500);
    }
    // The set gathers the final state of each seed. State 6 has to turn up at least once, and no
    // state but 6 and 10 may.
    EXPECT_TRUE(seen.count(6)) << "a third of the time";
    for (int32_t s : seen) EXPECT_TRUE(s == 6 || s == 10) << s;
}

TEST_F(Halbzeit, ADayOffIsTakenFromTraining) {
    Manager_I32_Setzen(0, MT::Freie_Tage, 0);
    Kabine_Option(0, 12);
    Kabine_Option(0, 12);
    EXPECT_EQ(Manager_I32(0, MT::Freie_Tage), 2);
    EXPECT_EQ(Kabine.zaehler[12], 2);
    // The count is raised after the first two days off, so those ran under the limit and the third
    // one runs above it.
    Manager_Daten[0][MH::Appelle] = 8;
    Kabine_Option(0, 12);
    EXPECT_EQ(Kabine.zustand[12], 7) << "after more than seven appeals";
}

// The 77 is a marker: if it survives, the break in game kind 2 has not touched the motivation. In
// game kind 0 with function 11 set to 1 the motivation becomes the neutral 200 instead.
TEST_F(Halbzeit, NoBreakInGameKindTwoAndNoTalkWithoutTheDressingRoom) {
    Manager_U16_Setzen(0, MH::Motivation, 77);
    Spielmodus = 2;
    Halbzeit_Pause();
    EXPECT_EQ(Manager_U16(0, MH::Motivation), 77);
    Spielmodus = 0;
    // In this table 0 means active and 1 inactive, so this switches the function off. It is put
    // back to 0 at the end because the table is global.
    Spielfunktionen[11] = 1;
    Manager_Spielt_Heute[0] = 1;
    Halbzeit_Pause();
    EXPECT_EQ(Manager_U16(0, MH::Motivation), 200);
    EXPECT_EQ(Spieltag_Seite, -1) << "no menu";
    Spielfunktionen[11] = 0;
}

TEST_F(Halbzeit, TheMenuRules) {
    // The functions 6, 7 and 8 form a group. Activating 8, which sets it to 0, leaves the other
    // two at 1.
    Funktion_Umschalten(8);
    EXPECT_EQ(Spielfunktionen[8], 0);
    EXPECT_EQ(Spielfunktionen[6], 1);
    EXPECT_EQ(Spielfunktionen[7], 1);
    Button* t = Tabelle_Knoepfe;
    // The buttons 1, 4 and 7 are criteria that can be combined. Button 4 is the last one selected,
    // so a click that clears it would leave none, and the three are selected together instead.
    t[1].selected = t[7].selected = 0, t[4].selected = 1;
    Tabelle_Knopf(4);
    EXPECT_TRUE(t[1].selected && t[4].selected && t[7].selected) << "never no criterion";
    // The buttons 0, 3 and 6 exclude one another: choosing 3 clears the other two.
    Tabelle_Knopf(3);
    EXPECT_TRUE(t[3].selected && !t[0].selected && !t[6].selected);
    struct {
        // View 1 moves by ten through 60 entries counted from 0, so back from 0 gives 50 and on
        // from 50 gives 0. View 0 moves by one through the matchdays 1 to 34 and wraps at both
        // ends.
        int32_t view, from, direction, to;
    } const cases[] = {{1, 0, -1, 50}, {1, 50, 1, 0}, {1, 20, 1, 30}, {0, 1, -1, 34}, {0, 34, 1, 1}};
    for (const auto& c : cases) {
        Spielplan_Eintrag = c.from;
        Spielplan_Pfeil(c.direction, c.view, 34, 60);
        EXPECT_EQ(Spielplan_Eintrag, c.to) << c.view << " " << c.from;
    }
    Aktueller_Manager = 0;
    uint8_t* r = Manager_Daten[0];
    r[Taktik_Basis + 3] = 3;  // setting 4, area 0
    // The page's step: a click on the working copy, stored at once.
    auto klick = [](int32_t area, int32_t slider) {
        // The copy has to be loaded first, since the test writes some values straight into the
        // manager's record. Saving an old copy would overwrite them.
        Taktik_Laden();
        const bool changed = Taktik_Klick(area, slider, 500);
        Taktik_Speichern();
        return changed;
    };
    klick(0, 0);
    EXPECT_EQ(r[Taktik_Basis + 3], 0) << "after 3 back to 0";
    // The automatic tactics are switched on first, so that a click by hand in area 3 has something
    // to switch off.
    Manager_Optionen[0][2] = 1;
    klick(3, 0);
    EXPECT_EQ(Manager_Optionen[0][2], 0) << "the automatic tactics off";
    const uint8_t before = r[Taktik_Basis + 5];
    // Area 4 flips the lowest bit. Comparing with `before ^ 1` holds whichever way the bit stood.
    klick(4, 0);
    EXPECT_EQ(r[Taktik_Basis + 5], before ^ 1);
    // Area 10 takes the slider's position as its value, so 7 is stored as 7.
    klick(10, 7);
    EXPECT_EQ(r[Taktik_Basis + 7], 7);
    Manager_I32_Setzen(0, MH::Spielerpraemie, 1000);
    EXPECT_FALSE(klick(11, 0)) << "the calculator cancelled without a screen";
    EXPECT_EQ(Manager_I32(0, MH::Spielerpraemie), 1000) << "a cancel changes nothing";
}

TEST_F(Halbzeit, TheVoteInGameKindTwoAndItsBallots) {
    Spielmodus = 2;
    EXPECT_EQ(Vereinswahl(), 51);
    Spielmodus = 0;
    // Ratings above 100 must not push the vote beyond 100 to 0.
    const int32_t full[3] = {110, 110, 110};
    Wahl_Gaenge_Berechnen(full);
    EXPECT_EQ(Wahl_Gaenge[29].werte[6], 100);
    EXPECT_EQ(Wahl_Gaenge[29].werte[7], 0);
    for (int seed = 1; seed < 20; ++seed) {
        Lcg_State = uint32_t(seed);
        // Middling ratings could end in a tie. The last ballot must decide by one vote either way,
        // 51 to 49 or 49 to 51, for each of the 19 seeds.
        const int32_t half[3] = {50, 50, 50};
        Wahl_Gaenge_Berechnen(half);
        const int32_t f = Wahl_Gaenge[29].werte[6], a = Wahl_Gaenge[29].werte[7];
        EXPECT_TRUE((f == 51 && a == 49) || (f == 49 && a == 51)) << f << ":" << a;
        // Ballots are numbered from 1 for `Wahl_Zeiger_Stufe` but stored from 0, so ballot 30 is
        // `Wahl_Gaenge[29]`. The needle has 17 positions, 0 to 16.
        for (int b = 1; b <= 30; ++b) {
            EXPECT_GE(Wahl_Gaenge[b - 1].werte[6] + Wahl_Gaenge[b - 1].werte[7], 100);
            EXPECT_GE(Wahl_Zeiger_Stufe(b), 0);
            EXPECT_LE(Wahl_Zeiger_Stufe(b), 16);
        }
    }
}

TEST_F(Halbzeit, WithoutAScreenTheVoteAndTheBreakGoOnAtOnce) {
    Aktueller_Manager = 0;
    Manager_Spielt_Heute[0] = 1;
    Manager_Ohne_Spiel[0] = 0;
    handState(0, 0, {human(), 30});
    Manager_Spielstatus[0] = 0;
    {
        // The block ends the watchdog's life right after the two calls that could wait for input.
        Watchdog dog("the vote and the break without a screen");
        const int32_t result = Vereinswahl();
        // The vote is won from 50 votes in the last ballot upwards, and the function returns 1 for
        // that and 0 for a loss.
        EXPECT_EQ(result, Wahl_Gaenge[29].werte[6] >= 50 ? 1 : 0);
        // With the motivation at 0 beforehand, a value of 1 or more afterwards can only have been
        // stored by the break.
        Manager_U16_Setzen(0, MH::Motivation, 0);
        Halbzeit_Pause();
    }
    EXPECT_GE(Manager_U16(0, MH::Motivation), 1) << "the talk's steps ran and stored m";
    EXPECT_EQ(Spieltag_Seite, -1);
}

TEST_F(Halbzeit, ARichClubLosesAPartOfItsFinanceRating) {
    Aktueller_Manager = 0;
    Manager_Daten[0][MZ::Zuschlag_An] = 0;
    const int32_t holdings = Vermoegen_Berechnen(158, 0, 255);
    int32_t f, t, o;
    Manager_I32_Setzen(0, MD::Kontostand, 1500000);
    // With nothing remembered, the whole current wealth counts as growth since the last vote.
    Manager_I32_Setzen(0, MH::Wahl_Finanzen, 0);
    Wahl_Noten_Berechnen(&f, &t, &o);
    // Of the 1,500,000 in the account 1,000,000 counts here, and the sum with the holdings stops
    // at 2,000,000.
    const int32_t money = std::min(1000000 + holdings, 2000000);
    EXPECT_EQ(Manager_I32(0, MH::Wahl_Finanzen), money) << "remembered for the next vote";
    // Growth is turned into points around 50 and then cut to 85 percent plus 10. At the cap,
    // 2,000,000 / 30000 is 66, so 116 is limited to 100 and the rating is 95.
    EXPECT_EQ(f, std::clamp(money / 30000 + 50, 0, 100) * 85 / 100 + 10);
    // Grown again since the last vote, still cut.
    Wahl_Noten_Berechnen(&f, &t, &o);
    // The second vote compares the wealth with the sum just remembered. The difference is 0, which
    // leaves the middle value 50: 4250 / 100 is 42 in whole numbers, plus 10 gives 52.
    EXPECT_EQ(f, 50 * 85 / 100 + 10);
}

// The team rating's standing is the league's standing plus the club's; it is remembered, so a
// manager who goes down a league is rated against the higher league's standing at the next vote.
TEST_F(Halbzeit, TheTeamRatingWeighsTheLeaguesStanding) {
    Aktueller_Manager = 0;
    uint8_t* r = Manager_Daten[0];
    r[MH_Vereins_Ansehen] = 30;
    struct Fall {
        uint8_t liga;
        int32_t gemerkt;
    };
    // With 30 for the club, the expected sums leave 69 for league 0, 46 for league 1, 5 for league
    // 4 and 90 for league 6.
    for (const Fall& c : {Fall{0, 99}, Fall{1, 76}, Fall{4, 35}, Fall{6, 120}}) {
        r[MD::Liga] = c.liga;
        // The memory is cleared for each league, so the value checked comes from this call.
        Manager_I32_Setzen(0, MH::Wahl_Ansehen, 0);
        int32_t f, t, o;
        Wahl_Noten_Berechnen(&f, &t, &o);
        EXPECT_EQ(Manager_I32(0, MH::Wahl_Ansehen), c.gemerkt) << "league " << int(c.liga);
    }
    // Rates the team twice and gives the second rating. The first call remembers the standing in
    // league 0, 99 here, and the second compares the given league with it; for league 1 that is 76
    // against 99.
    auto team = [&](uint8_t liga) {
        r[MD::Liga] = 0;
        Manager_I32_Setzen(0, MH::Wahl_Ansehen, 0);
        int32_t f, t, o;
        Wahl_Noten_Berechnen(&f, &t, &o);  // a vote in the first league
        r[MD::Liga] = liga;
        Wahl_Noten_Berechnen(&f, &t, &o);
        return t;
    };
    // `team(0)` is the yardstick: the same two votes without a change of league.
    EXPECT_LT(team(1), team(0)) << "relegated since the last vote";
}

TEST_F(Halbzeit, TheYouthSlider) {
    Aktueller_Manager = 0;
    struct {
        int32_t team, position, amount;
    } const cases[] = {{2, 100, 60000}, {0, 100, 24000}, {1, 50, 24000}};
    for (const auto& c : cases) {
        // The second case has the same position 100 as the first. With the last position
        // forgotten, it cannot pass for a slider that has not moved.
        Foerderung_Letzte = -1;
        Jugend_Seite_Team = c.team;
        Foerderung_Schieber.x_value = int16_t(c.position);
        Foerderung_Regler();
        EXPECT_EQ(Foerderung_Betrag(0, c.team), c.amount);
    }
    const int32_t kept = 12345;
    std::memcpy(Nachwuchs[0] + 16 + 8, &kept, 4);
    Foerderung_Regler();
    EXPECT_EQ(Foerderung_Betrag(0, 2), 12345) << "the same position again";
    Foerderung_Schieber.x_value = -1;
    Foerderung_Regler();
    EXPECT_EQ(Foerderung_Betrag(0, 2), 12345);
    Foerderung_Freigeben();
}

class HalbzeitScreen : public ScreenTest {
protected:
    // Extends the base fixture's list instead of replacing it. A test that loads a further picture
    // by its number needs that number here.
    std::vector<int> pictures() const override {
        auto drawn = ScreenTest::pictures();
        for (int n : {167, 168, 169, 80, 81, 752, 753, 754, 755, 756, 799, 800, 801, 887, 904, 909, 910, 912, 75, 76, 819, 820, 514, 23}) drawn.push_back(n);
        return drawn;
    }
    void SetUp() override {
        ScreenTest::SetUp();
        Spielmodus = 0;
        // The two background pages are opened if they do not exist yet, so later tests go on using
        // the ones already there.
        for (RastPort** rp : {&BackgroundRP, &Background2RP})
            if (!*rp) *rp = Open_Lock_RP(640, 480, 16);
        // A failed write ends the setup here, and gtest then skips the test's body.
        ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "alpha0.img", datakit::qv57::alpha0Img()));
        Load_Button_Pics();
    }
    void TearDown() override {
        // A page's and the automation table's pictures come from this test's pool: freed while it
        // stands, so that the next test does not free them from another.
        Seite_Schliessen();
        Automatik_Regler_Freigeben();
        Free_Button_Pics();
        ScreenTest::TearDown();
    }
    // A press and release at (x, y), slow enough for the loops polling the buttons.
    static void click_at(int x, int y, int button) {
        move(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        host::headless::injectMouseButton(button, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host::headless::injectMouseButton(button, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Two human managers, each with a match of the day; a third one without.
    void twoManagers(bool third = false) {
        Anzahl_Manager = third ? 3 : 2;
        std::snprintf(Manager_Name(1), 20, "Zweiter");
        // The second manager gets club 7, or 8 if the first one already has 7, so the two never
        // manage the same club.
        Manager_U16_Setzen(1, MD::Verein, uint16_t(human() == 7 ? 8 : 7));
        handState(0, 0, {human(), 30, Manager_Verein(1), 31});
        for (int m = 0; m < 3; ++m) {
            // A status of 0 goes with a match of the day and -1 with none. Manager 2 gets -1 even
            // when he does not take part, so no earlier value remains.
            Manager_Spielstatus[m] = int8_t(m < 2 ? 0 : -1);
            Manager_Spielt_Heute[m] = uint8_t(m < 2);
            Manager_Ohne_Spiel[m] = 0;
        }
        if (third) {
            std::snprintf(Manager_Name(2), 20, "Dritter");
            Manager_U16_Setzen(2, MD::Verein, 9);
        }
    }
};

TEST_F(HalbzeitScreen, AMatchDayWithTwoHumanManagersRunsBothTalksAndMenus) {
    // The literal is split because a hex escape takes in every hex digit that follows, and the c
    // of the next letters is one.
    const char* const next = "N\x84" "chster@Spieler";
    // One manager alone, two, and three of whom the third has no match that day.
    struct {
        int managers;
        // One caption is expected per menu opened, and a manager without a match gets no menu.
        // With three managers the second menu still offers the next player, although the third has
        // no match.
        std::vector<std::string> captions;
    } const cases[] = {{1, {"Zweite@Halbzeit"}}, {2, {next, "Zweite@Halbzeit"}}, {3, {next, next}}};
    for (const auto& c : cases) {
        twoManagers(c.managers == 3);
        if (c.managers == 1) {
            // Takes back what `twoManagers` set up for the second manager, so that the first is
            // alone.
            Anzahl_Manager = 1;
            Manager_Spielstatus[1] = -1;
            Manager_Spielt_Heute[1] = 0;
        }
        // A start at 0 makes it visible that the break stored a value: 1 to 399 after a talk, 200
        // without one.
        for (int m = 0; m < 3; ++m) Manager_U16_Setzen(m, MH::Motivation, 0);
        // Where there is a second manager he starts as the current one, so the check after the
        // break is not met by a mere 0.
        const uint8_t current = c.managers == 1 ? 0 : 1;
        Aktueller_Manager = current;
        // The flags start at the opposite of what is expected after the break, so the break itself
        // must have set them.
        Spielfeld_Neu = 0;
        Praesentation_Aktiv = 1;
        Anzeige_Gezeichnet = 0;
        Anzeige_Halten = 0;
        Anzeige_Tafel.anzahl = 1;
        Anzeige_Tafel.auswahl = 0;
        Player player;
        {
            Watchdog dog("the half-time break");
            Halbzeit_Pause();
        }
        const auto captions = player.stop();
        // Two managers at most hold a talk. The third has no match, so his neutral 200 is checked
        // separately.
        for (int m = 0; m < std::min(c.managers, 2); ++m) {
            EXPECT_GE(Manager_U16(m, MH::Motivation), 1) << "stored after the undrawn steps";
            EXPECT_LE(Manager_U16(m, MH::Motivation), 399);
        }
        if (c.managers == 3) {
            EXPECT_EQ(Manager_U16(2, MH::Motivation), 200) << "no talk, neutral";
        }
        EXPECT_EQ(captions, c.captions) << c.managers << " managers";
        EXPECT_EQ(Aktueller_Manager, current) << "the manager current before the break";
        EXPECT_EQ(Spielfeld_Neu, 1) << "the pitch is rebuilt";
        EXPECT_EQ(Anzeige_Gezeichnet, 1) << "the scoreboard drawn again";
        Praesentation_Aktiv = 0;
    }
    Anzahl_Manager = 1;
}

TEST_F(HalbzeitScreen, TheDressingRoomLooksAsItShould) {
    Kabine_Vorbereiten(0, 1, 0);
    // The steps run in order from 0, which takes the curve through its whole course before it is
    // drawn.
    for (int k = 0; k < Kabine_Schritte; ++k) Kabine_Drift(k);
    // These counters are set by hand, so that the options are drawn with uses and a bonus already
    // on them.
    Kabine.zaehler[2] = 3;
    Kabine.zaehler[11] = 1500;
    Kabine_Zeigen("@TL0004Heim gegen Gast@TR0435Halbzeitstand 1:0");
    Kabine_Optionen_Zeichnen();
    Motivation_Kurve(Kabine_Schritte, 1);
    // Both pixels lie in column 121, one low and one high. They differ if the area under the curve
    // is filled and the part above it is not.
    EXPECT_NE(pixel(ScreenRP, 121, 259), pixel(ScreenRP, 121, 81)) << "the filled curve";
    keep("halbzeit_kabine");
    Kabine_Bilder_Freigeben();
}

TEST_F(HalbzeitScreen, TheMenuFromTheLiveMatchReturnsTheEntryManager) {
    twoManagers();
    Aktueller_Manager = 1;
    Player player;
    int32_t result;
    {
        Watchdog dog("the match-day menu");
        result = Spieltag_Menue(35, "");
    }
    const auto captions = player.stop();
    // The low byte of the menu's result is the manager who was current on entry.
    EXPECT_EQ(result & 0xFF, 1);
    EXPECT_EQ(Aktueller_Manager, 1);
    // The list is indexed next, so an empty one has to end the test here.
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions[0], "Weiter");
    // The menu has been left by now. Its buttons and headline are drawn again for the picture that
    // is kept.
    Spieltag_Menue_Knoepfe_Zeichnen(ScreenRP, 5);
    Kopfzeile_Zeichnen(ScreenRP);
    keep("halbzeit_menue");
    Anzahl_Manager = 1;
}

// Whatever page the menu opens on, including each of the settings' sub-pages and the dressing
// room of a talk, the right button leaves it.
TEST_F(HalbzeitScreen, TheRightButtonLeavesEveryPage) {
    Aktueller_Manager = 0;
    struct {
        // The second number matters for mode 33, the settings, which are opened on each of their
        // three pages.
        int32_t mode, settings_page;
    } const cases[] = {{33, 0}, {33, 1}, {33, 2}, {34, 0}, {35, 0}, {36, 0}, {37, 0}, {1, 0}};
    for (const auto& c : cases) {
        Einstellung_Seite = c.settings_page;
        Player player;
        // If the result stayed at -1 its low byte would be 255, which the check for manager 0 does
        // not accept.
        int32_t result = -1;
        {
            Watchdog dog("the match-day menu");
            result = Spieltag_Menue(c.mode, "");
        }
        const auto captions = player.stop();
        EXPECT_EQ(captions.size(), 1u) << "mode " << c.mode << ": opened once, left at the first clicks";
        EXPECT_EQ(result & 0xFF, 0) << "mode " << c.mode;
        EXPECT_EQ(Spieltag_Seite, -1) << "mode " << c.mode;
        EXPECT_EQ(Aktueller_Manager, 0);
    }
    Einstellung_Seite = 0;
}

TEST_F(HalbzeitScreen, SettingsOpenedAndLeftAtOnceApplyTheSwitches) {
    Aktueller_Manager = 0;
    // 77 is a marker. The settings are opened and left without a change, so its disappearance
    // shows that leaving them is enough to apply the switches.
    Auswechslungen_Max = 77;
    Player player;
    {
        Watchdog dog("the match-day menu");
        Spieltag_Menue(33, "");
    }
    const auto captions = player.stop();
    EXPECT_EQ(captions, std::vector<std::string>{"Weiter"});
    EXPECT_NE(Auswechslungen_Max, 77) << "the settings were applied";
    EXPECT_EQ(Spieltag_Seite, -1);
}

TEST_F(HalbzeitScreen, TheLeagueTablePage) {
    Aktueller_Manager = 0;
    // The range counts from 0 and excludes its end, while the caption counts from 1: 0 and 10 give
    // 01-10, and 4 and 12 give 05-12.
    Tabelle_Von = 0;
    Tabelle_Bis = 10;
    EXPECT_STREQ(Tabelle_Spieltage_Beschriften(), "Nur 01-10");
    Tabelle_Von = 4;
    Tabelle_Bis = 12;
    Tabelle_Spieltage_Beschriften();
    EXPECT_STREQ(Tabelle_Knoepfe[8].label, "Nur 05-12");
    // Button 5 goes back to the whole season. It resets the start and clears the range button 8
    // and the forecast button 2.
    Tabelle_Knopf(5);
    EXPECT_EQ(Tabelle_Von, 0) << "all matchdays";
    EXPECT_TRUE(Tabelle_Knoepfe[5].selected && !Tabelle_Knoepfe[8].selected && !Tabelle_Knoepfe[2].selected);
    Seite_Tabelle_Oeffnen(Background2RP, Tabelle_Knoepfe);
    // The table counts as drawn if more than 1000 pixels of the area differ from one background
    // colour.
    EXPECT_GT(differing(ScreenRP, 100, 80, 440, 200, pixel(BackgroundRP, 300, 150)), 1000);
    EXPECT_EQ(Get_Table_Row_Id(0) >= 0, true);
    keep("halbzeit_tabelle");
}

TEST_F(HalbzeitScreen, TheSoundTestsPlayAtTheirVolumesAndStopWhenSwitchedOff) {
    // Two of the generator's steps are run, those that write the sound files and the
    // configuration. They must be done before the sound starts.
    for (const auto& step : datakit::generatorSteps("qv57")) {
        if (step.name == "config_and_sounds" || step.name == "turn_screen_files") {
            ASSERT_TRUE(step.run(m_root));
        }
    }
    Sound_Start(0);
    Sound_Lautstaerken[1] = 40;
    Sound_Test_Umschalten(1);
    EXPECT_TRUE(Sound_Test_Knoepfe[1].selected);
    // The voice is used as an index into `Sound_Slots` next, so a sound that did not start must
    // end the test here.
    ASSERT_GE(Test_Stimmen[1], 0) << "ball.wav plays";
    // The setting of 40 is not the number the sound layer holds, so the expected value goes
    // through the same scaling.
    EXPECT_EQ(DS_Current_Volume(Sound_Slots[Test_Stimmen[1]].handle), DS_Volume_Scale(40));
    Sound_Test_Umschalten(1);
    EXPECT_FALSE(Sound_Test_Knoepfe[1].selected);
    EXPECT_EQ(Test_Samples[1], -1) << "freed";
    Sound_Test_Umschalten(0);
    EXPECT_GE(Test_Stimmen[0], 0) << "the crowd streams";
    Sound_Test_Umschalten(0);
    EXPECT_EQ(Test_Stimmen[0], -1);
    Sound_Test_Umschalten(3);
    EXPECT_GE(Test_Samples[3], 0) << "the speech sample of the commentary folder";
    Sound_Test_Umschalten(3);
    Sound_Exit();
}

TEST_F(HalbzeitScreen, TheTurningCrestTurnsOverTheDressingRoomNotInABlackBox) {
    Kabine_Vorbereiten(0, 1, 0);
    Kabine_Zeigen("@TL0004Heim gegen Gast@TR0435Halbzeitstand 1:0");
    Manager_Wappen_Zeichnen();
    Manager_Wappen_Animieren(-1, 0);
    const Anim_Slot& slot = Anim_Slots[0];
    ASSERT_NE(slot.strip, nullptr);
    // The crest's place on the screen is needed to find the part of the room that lies behind it.
    const int x = Wappen_Position[0][0], y = Wappen_Position[0][1];
    // Around the crest every frame shows the room's own picture, and the crest itself is there.
    int black = 0, crest = 0;
    // The frames lie side by side in the strip, `stride` pixels apart, so pixel i of frame f is at
    // f * stride + i.
    for (int f = 0; f < slot.frame_count; ++f)
        for (int j = 0; j < slot.h; ++j)
            for (int i = 0; i < slot.w; ++i) {
                const uint16_t room = pixel(BackgroundRP, x + i, y + j), shown = pixel(slot.strip, f * slot.stride + i, j);
                // Black counts as wrong only where the room's own picture is not black there. The
                // comparison gives 0 or 1, which is added up.
                black += shown == 0 && room != 0;
                crest += shown != room;
            }
    EXPECT_EQ(black, 0);
    // On average more than 100 pixels per frame must differ from the room, or no crest was drawn.
    EXPECT_GT(crest, 100 * slot.frame_count);
    Manager_Wappen_Stoppen();
    Kabine_Bilder_Freigeben();
}

TEST_F(HalbzeitScreen, ACrestSwitchesToAManagerWhoseTeamPlays) {
    twoManagers();
    Aktueller_Manager = 1;
    std::atomic<int> seen{-1};
    std::atomic<bool> done{false};
    std::thread player([&] {
        while (std::atomic_ref<int32_t>(Spieltag_Seite).load() < 0 && !done) std::this_thread::yield();
        // The page is set before the menu is ready for input, so the player gives it 200 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ScreenTest::move(516 + 28, 3 + 28);
        host::headless::injectMouseButton(0, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host::headless::injectMouseButton(0, false);
        // The wait ends after about two seconds, or as soon as the menu has returned, so a crest
        // that does nothing fails the test instead of blocking it.
        for (int i = 0; i < 2000 && !done && std::atomic_ref<uint8_t>(Aktueller_Manager).load() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The manager is noted while the menu is still open, because on leaving it the entry
        // manager becomes current again.
        seen = std::atomic_ref<uint8_t>(Aktueller_Manager).load();
        while (!done) {
            right_click();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            release_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    int32_t result;
    {
        Watchdog dog("the match-day menu");
        result = Spieltag_Menue(37, "");
    }
    // Ends the player's clicking, and also its waiting if the menu came back earlier than
    // expected.
    done = true;
    player.join();
    release_all();
    EXPECT_EQ(seen, 0) << "the crest's manager became current";
    EXPECT_EQ(result & 0xFF, 1);
    EXPECT_EQ(Aktueller_Manager, 1) << "the entry manager again";
    Anzahl_Manager = 1;
}

TEST_F(HalbzeitScreen, TheVoteScreen) {
    Aktueller_Manager = 0;
    // The picture goes into both background pages and onto the screen, so the three agree before
    // the vote draws on them.
    Load_Gfx_Into(BackgroundRP, 887);
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
    Get_Tabelle_Vereinswahl();
    const int32_t ratings[3] = {75, 55, 60};
    Wahl_Gaenge_Berechnen(ratings);
    RastPort* work = Open_Lock_RP(440, 340, 16);
    ASSERT_TRUE(work);
    // The last ballot is shown directly, without running through the 29 before it.
    Wahl_Gang_Zeigen(work, 30);
    Free_RP(work);
    EXPECT_EQ(Wahl_Ergebnis[6], Wahl_Gaenge[29].werte[6]);
    EXPECT_EQ(Wahl_Ergebnis[8], Wahl_Zeiger_Stufe(30));
    // Pixel (320, 300) lies where the needle passes, so it must no longer match the background.
    EXPECT_NE(pixel(ScreenRP, 320, 300), pixel(BackgroundRP, 320, 300)) << "the needle";
    keep("halbzeit_wahl");
    Wahl_Freigeben();
}

TEST_F(HalbzeitScreen, TheAutomationTableDarkensWhatIsOff) {
    // Sets the switch in byte 0 of the 13 tiles and the 8 formations to the same value.
    auto all = [](uint8_t on) {
        for (int k = 0; k < 13; ++k) Automatik_Karte(k)[0] = on;
        for (int i = 0; i < 8; ++i) Automatik_Formationen()[i] = on;
    };
    all(1);
    Get_Tabelle_Automatik();
    // One point each on a tile, the bar and a sub-button is remembered in the lit state. The later
    // checks compare the same points.
    const uint16_t lit = pixel(ScreenRP, 150, 140), bar = pixel(ScreenRP, 110, 390), sub = pixel(ScreenRP, 105, 420);
    all(0);
    Get_Tabelle_Automatik();
    EXPECT_NE(pixel(ScreenRP, 150, 140), lit) << "a tile";
    EXPECT_NE(pixel(ScreenRP, 110, 390), bar) << "the bar";
    EXPECT_NE(pixel(ScreenRP, 105, 420), sub) << "a sub-button";
    Automatik_Karte(12)[0] = 1;
    // The sub-buttons are numbered on from the 13 tiles, so formation 2 is 13 + 2 = 15.
    Automatik_Formationen()[2] = 1;  // sub-button 15
    Get_Tabelle_Automatik();
    EXPECT_EQ(pixel(ScreenRP, 214, 420), sub) << "sub-button 15 lit";
    EXPECT_NE(pixel(ScreenRP, 105, 420), sub) << "the others darkened";
    // Tile 7 has no switch label, whatever its switch.
    Automatik_Karte(7)[1] = 1;
    Get_Tabelle_Automatik();
    const uint16_t seven = pixel(ScreenRP, 487, 215);
    Automatik_Karte(7)[1] = 0;
    Get_Tabelle_Automatik();
    EXPECT_EQ(pixel(ScreenRP, 487, 215), seven);
    // Byte 1 holds two things here: the lowest bit is the asking switch, and 0x80 has the expenses
    // line drawn inverted.
    Automatik_Karte(10)[1] = 0x81;
    *Automatik_Ausgaben() = 250000;
    for (int k = 0; k < 13; ++k) Automatik_Karte(k)[0] = 1;
    Get_Tabelle_Automatik();
    keep("halbzeit_automatik");
}

// Tile 10 words its switch as a warning and shows its expenses line inverted on its flag.
TEST_F(HalbzeitScreen, TheBalanceTileWarnsAndInvertsItsExpensesLine) {
    for (int k = 0; k < 13; ++k) Automatik_Karte(k)[0] = 1, Automatik_Karte(k)[1] = 1;
    // The switch label as the tile draws it: the ask face with the words in its middle.
    auto label = [](const char* words) {
        RastPort* rp = Open_Lock_RP(96, 20, 16);
        if (RastPort* face = Load_Gfx(81)) Blit(face, 0, 0, 96, 20, rp, 0, 0), Free_RP(face);
        Set_Font(rp, Helv08, 0, 1);
        // The words are centred by halving what their width leaves of the 96 pixels. The match
        // below is exact, so font, colour and height must be the same as in the tile.
        Print_Text(rp, words, (96 - int32_t(Text_Width(Helv08, words))) / 2, 4, 0x0821);
        return rp;
    };
    // Counts the pixels in which the screen at (x, y) differs from a label of 96 by 20. It hides
    // the fixture's function of the same name inside this test.
    auto differing = [](RastPort* rp, int x, int y) {
        int n = 0;
        for (int j = 0; j < 20; ++j)
            for (int i = 0; i < 96; ++i) n += pixel(ScreenRP, x + i, y + j) != pixel(rp, i, j);
        return n;
    };
    Automatik_Karte(10)[1] = 0x01;
    Get_Tabelle_Automatik();
    RastPort* warnung = label("Mit Warnung");
    RastPort* nachfrage = label("Mit Nachfrage");
    ASSERT_TRUE(warnung && nachfrage);
    // Not one pixel may differ from the expected wording, and the other wording must differ, so
    // the test can tell the two apart.
    EXPECT_EQ(differing(warnung, 328, 312), 0) << "tile 10 asks with a warning";
    EXPECT_GT(differing(nachfrage, 328, 312), 0);
    EXPECT_EQ(differing(nachfrage, 105, 207), 0) << "tile 4 asks with a question";
    Free_RP(warnung), Free_RP(nachfrage);
    // The corner is read first without the flag. Had it colour 25 already, the check for the
    // inverted line would prove nothing.
    const uint16_t face_corner = pixel(ScreenRP, 329, 336);
    EXPECT_NE(face_corner, uint16_t(Colour_Table[25]));
    // Only the flag 0x80 is added. The asking switch in the lowest bit stays on.
    Automatik_Karte(10)[1] = 0x81;
    Get_Tabelle_Automatik();
    EXPECT_EQ(pixel(ScreenRP, 329, 336), uint16_t(Colour_Table[25])) << "the inverted line";
    EXPECT_EQ(pixel(ScreenRP, 423, 354), uint16_t(Colour_Table[25]));
}

// A tile framed under the pointer and left again shows the table, not the page's background.
TEST_F(HalbzeitScreen, AFrameTakenOffAnAutomationTileLeavesTheTile) {
    // The second page gets the plain background without the table. If the frame were removed by
    // copying from it, the tile's hash would change.
    Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    for (int k = 0; k < 13; ++k) Automatik_Karte(k)[0] = 1;
    Get_Tabelle_Automatik();
    // The hash covers the whole tile including the edge where the frame is drawn, so a leftover
    // line of the frame is noticed too.
    const uint64_t tile = area_hash(ScreenRP, 212, 60, 107, 101);
    move(265, 90);
    EXPECT_EQ(Automatik_Schalter_Waehlen(), -1) << "no click";
    EXPECT_EQ(pixel(ScreenRP, 212, 60), uint16_t(Colour_Table[27])) << "framed";
    // The frame is taken off by the next call once the pointer has left, so the function has to be
    // called a second time.
    move(320, 30);
    EXPECT_EQ(Automatik_Schalter_Waehlen(), -1);
    EXPECT_EQ(area_hash(ScreenRP, 212, 60, 107, 101), tile);
}

TEST_F(HalbzeitScreen, TheAutomationSlidersShowTheirValuesAndStoreAMove) {
    Watchdog dog("the automation sliders");
    Automatik_Kopie.regler[0] = 30;
    Automatik_Kopie.regler[1] = 70;
    Automatik_Kopie.regler[2] = 500;  // out of range: shown at the end
    Get_Tabelle_Automatik();
    // The third value, 500, is shown as the largest one allowed.
    const int32_t shown[3] = {30, 70, Automatik_Regler_Max};
    for (int k = 0; k < 3; ++k) {
        ASSERT_NE(Automatik_Schieber[k].work, nullptr) << k;
        EXPECT_EQ(Automatik_Schieber[k].x_value, shown[k]) << k;
    }
    EXPECT_EQ(Automatik_Regler_Pruefen(), 0) << "nothing touched";
    // A press right of slider 2's track moves it to its end.
    const Scroll_View& r = Automatik_Schieber[1];
    // Two pixels beyond the right edge of the slider's view and ten below its top.
    const int x = r.view_x + r.view_width + 2, y = r.view_y + 10;
    move(x, y);
    int32_t changed;
    // This thread is busy inside `Automatik_Regler_Pruefen` while the button is held, so another
    // one lets go after 100 ms.
    std::thread again([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host::headless::injectMouseButton(0, false);
    });
    host::headless::injectMouseButton(0, true);
    changed = Automatik_Regler_Pruefen();
    again.join();
    release_all();
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(Automatik_Kopie.regler[1], Automatik_Regler_Max) << "stored through the slider's routine";
    EXPECT_EQ(Automatik_Kopie.regler[0], 30) << "the others unchanged";
    // Up to here the new value stands in the working copy. Leaving the page writes it to the
    // manager's record and frees the sliders.
    Automatik_Verlassen();
    for (const Scroll_View& v : Automatik_Schieber) EXPECT_EQ(v.work, nullptr) << "freed on leaving";
    EXPECT_EQ(Manager_I32(0, MA::Regler_2), Automatik_Regler_Max) << "and stored with the manager";
}

TEST_F(HalbzeitScreen, AFunctionRowOfTheSettingsPanelTogglesAsAGroup) {
    Aktueller_Manager = 0;
    Einstellung_Seite = 1, Optionen_Seite = 0;
    // The selected buttons must match the two page numbers set above: button 1 for settings page
    // 1, and button 0 for options page 0.
    for (int i = 0; i < 3; ++i) Einstellung_Knoepfe[i].selected = uint8_t(i == 1);
    for (int i = 0; i < 4; ++i) Optionen_Knoepfe[i].selected = uint8_t(i == 0);
    std::atomic<bool> done{false}, seen{false};
    std::atomic<int> before{-1};
    std::thread player([&] {
        // The functions panel shows its bars; "Tabellen einblenden" is row 6.
        while (!done && (std::atomic_ref<int32_t>(Spieltag_Seite).load() != 3 ||
                         std::atomic_ref<int32_t>(Option_Flaechen_Anzahl).load() <= 6))
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // Noted before the click, so that the change to 0 can be put down to it. A 1 means
        // inactive.
        before = std::atomic_ref<uint8_t>(Spielfunktionen[6]).load();
        // The row's corner is read from the areas the panel has set up, so the click follows the
        // layout. 40 and 5 pixels lead inside the row.
        const int x = std::atomic_ref<int32_t>(Option_Flaechen[6][0]).load() + 40;
        const int y = std::atomic_ref<int32_t>(Option_Flaechen[6][1]).load() + 5;
        move(x, y);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host::headless::injectMouseButton(0, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host::headless::injectMouseButton(0, false);
        for (int i = 0; i < 3000 && !done && std::atomic_ref<uint8_t>(Spielfunktionen[6]).load() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        seen = true;
        while (!done) {
            right_click();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            release_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    {
        Watchdog dog("the match-day menu");
        Spieltag_Menue(33, "");
    }
    done = true;
    player.join();
    release_all();
    EXPECT_TRUE(seen);
    EXPECT_EQ(before, 1) << "inactive while the panel was shown";
    EXPECT_EQ(Spielfunktionen[6], 0) << "Tabellen einblenden active";
    // The row goes through the same group rule as `Funktion_Umschalten`: with 6 active, 7 and 8
    // are inactive.
    EXPECT_EQ(Spielfunktionen[7], 1);
    EXPECT_EQ(Spielfunktionen[8], 1) << "schnelle Tabellen off";
    EXPECT_EQ(Einstellungen_TextRP, nullptr) << "the panels released on leaving";
    // Pages and buttons are globals that keep their state, so they go back to the first page for
    // the tests that follow.
    Einstellung_Seite = Optionen_Seite = 0;
    for (int i = 0; i < 3; ++i) Einstellung_Knoepfe[i].selected = uint8_t(i == 0);
}

TEST_F(HalbzeitScreen, EachSettingsSubPageShowsItsPanel) {
    Aktueller_Manager = 0;
    struct {
        int32_t page, sub;
        // Where the name is null the panel is checked but no picture of it is kept.
        const char* name;
    } const cases[] = {{0, 0, "halbzeit_anzeige"}, {0, 3, nullptr},       {1, 0, "halbzeit_funktionen"},
                       {1, 1, nullptr},            {1, 2, nullptr},       {1, 3, nullptr},
                       {2, 0, "halbzeit_sound"}};
    for (const auto& c : cases) {
        // Settings page 0 keeps its sub-page in `Anzeige_Seite`, the others use `Optionen_Seite`.
        // The conditional below picks the variable that is assigned.
        Einstellung_Seite = c.page;
        (c.page == 0 ? Anzeige_Seite : Optionen_Seite) = c.sub;
        Load_Gfx_Into(BackgroundRP, 904);
        Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
        Seite_Einstellungen_Oeffnen(Background2RP, Einstellung_Knoepfe);
        EXPECT_GT(differing(ScreenRP, 100, 60, 440, 340, pixel(BackgroundRP, 320, 200)), 2000) << c.page << " " << c.sub;
        EXPECT_NE(Einstellungen_TextRP, nullptr);
        if (c.name) keep(c.name);
        Seite_Schliessen();
    }
    Einstellung_Seite = Anzeige_Seite = Optionen_Seite = 0;
}

TEST_F(HalbzeitScreen, ACrestOfAManagerWithoutAMatchIsRefused) {
    twoManagers();
    // The second manager still has a club and a crest, but no match today, which is the reason for
    // the refusal.
    Manager_Spielt_Heute[1] = 0;
    Aktueller_Manager = 0;
    const int cx = Wappen_Position[1][0] + 28, cy = Wappen_Position[1][1] + 28;
    std::atomic<bool> done{false}, boxed{false};
    std::atomic<int> during{-1};
    std::thread player([&] {
        while (std::atomic_ref<int32_t>(Spieltag_Seite).load() < 0 && !done) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // This pixel lies where the notice box comes up. Its colour before the click is kept, and
        // a change means that the box is there.
        const uint16_t before = pixel(ScreenRP, 320, 180);
        move(cx, cy);
        host::headless::injectMouseButton(0, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host::headless::injectMouseButton(0, false);
        // The notice box comes up over the page and waits for a click.
        for (int i = 0; i < 3000 && !done && !boxed; ++i) {
            if (pixel(ScreenRP, 320, 180) != before) boxed = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Read while the notice is still up, before the left click that closes it and the right
        // clicks that leave the menu.
        during = std::atomic_ref<uint8_t>(Aktueller_Manager).load();
        move(320, 300);
        host::headless::injectMouseButton(0, true);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        host::headless::injectMouseButton(0, false);
        while (!done) {
            right_click();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            release_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
    });
    int32_t result;
    {
        Watchdog dog("the match-day menu");
        result = Spieltag_Menue(37, "");
    }
    done = true;
    player.join();
    release_all();
    EXPECT_TRUE(boxed) << "\"Ihr Team spielt heute leider nicht.\" shown";
    EXPECT_EQ(during, 0) << "no switch";
    EXPECT_EQ(result & 0xFF, 0);
    Anzahl_Manager = 1;
}

TEST_F(HalbzeitScreen, TheForecastTableSimulatesTheRestOfTheSeason) {
    Aktueller_Manager = 0;
    const int league = Manager_Daten[0][MD::Liga];
    // The low six bits of the first entry hold the number of matchdays counted for it.
    auto played = [] { return Tab_Rang[0] & 0x3F; };
    Button* k = Tabelle_Knoepfe;
    Tabelle_Knopf(0);  // home and away games (the buttons keep their state from page to page)
    Tabelle_Knopf(5);  // all matchdays, no forecast
    // Button 2 turns the forecast on, which fills in the matchdays still to come. The table then
    // counts the league's full number of them.
    ASSERT_TRUE(Tabelle_Knopf(2));
    EXPECT_TRUE(k[2].selected);
    Tabelle_Seite_Zeigen();
    EXPECT_EQ(played(), Liga_Spieltage[league]) << "every matchday counted";
    ASSERT_TRUE(Tabelle_Knopf(1));
    EXPECT_FALSE(k[2].selected) << "another button ends the forecast";
    Tabelle_Seite_Zeigen();
    EXPECT_EQ(played(), Liga_Spieltag[league]) << "only the played matchdays";
    // The click on button 1 may have cleared it. It is left selected because the buttons keep
    // their state for later tests.
    k[1].selected = 1;
}

TEST_F(HalbzeitScreen, TheFixturesPageStepsAndPicksClubs) {
    Aktueller_Manager = 0;
    const int league = Manager_Daten[0][MD::Liga];
    const int days = Liga_Spieltage[league];
    ASSERT_GT(days, 2);
    Button* k = Spielplan_Knoepfe;
    // Selects exactly one of the four view buttons 0, 1, 3 and 4. Button 2 is not one of them and
    // stays as it is.
    auto view = [k](int b) {
        for (int i : {0, 1, 3, 4}) k[i].selected = uint8_t(i == b);
    };
    view(0);
    Load_Gfx_Into(BackgroundRP, 909);
    Seite_Liga_Oeffnen(Background2RP, Spielplan_Knoepfe);
    // A matchday has half as many matches as the league has clubs, and the page shows ten at most:
    // 18 clubs fill 9 rows, 24 clubs would fill 10.
    EXPECT_EQ(Paarungen_Zeilen(), std::min(Liga_Groesse[league] / 2, 10));
    EXPECT_GT(differing(ScreenRP, 100, 80, 440, 200, pixel(BackgroundRP, 300, 150)), 1000) << "the list drawn";
    keep("halbzeit_spielplan");
    // Matchdays count from 0 here, so one step back from 0 gives `days - 1`.
    Paarungen.spieltag = 0;
    Spielplan_Blaettern(-1);
    EXPECT_EQ(Paarungen.spieltag, days - 1) << "wraps to the last matchday";
    Spielplan_Blaettern(1);
    EXPECT_EQ(Paarungen.spieltag, 0);
    // One club's matches by ten rows: back from the start to the last page, past the end to 0.
    view(1);
    Seite_Liga_Oeffnen(Background2RP, Spielplan_Knoepfe);
    const uint16_t club = Paarungen.zeilen[0].gast;
    // A click's number is twice the row plus 0 for the home club or 1 for the guest. 1 is the
    // guest of row 0, and 3 below is the guest of row 1.
    Spielplan_Klick(1);
    EXPECT_EQ(Paarungen.verein, club);
    const int matches = days;  // the club plays on every matchday
    Spielplan_Blaettern(1);
    EXPECT_EQ(Paarungen.erste_zeile, 10);
    Paarungen.erste_zeile = 0;
    Spielplan_Blaettern(-1);
    // The last page starts at the highest multiple of ten that still has a match: with 34 matches,
    // 33 / 10 * 10 is 30.
    EXPECT_EQ(Paarungen.erste_zeile, (matches - 1) / 10 * 10) << "the last page";
    EXPECT_GT(Paarungen_Zeilen(), 0);
    Spielplan_Blaettern(1);
    EXPECT_EQ(Paarungen.erste_zeile, 0) << "past the end back to the start";
    // The wanted match: its first club, then the other one, and its matchday is shown.
    view(3);
    Paarungen.verein = Paarungen.zweiter = Kein_Paarungs_Verein;
    Seite_Liga_Oeffnen(Background2RP, Spielplan_Knoepfe);
    ASSERT_GE(Paarungen_Zeilen(), 2);
    // Both clubs are noted before the clicks, because the clicks change the rows.
    const uint16_t a = Paarungen.zeilen[0].heim, b = Paarungen.zeilen[1].gast;
    Spielplan_Klick(0);
    Spielplan_Klick(3);
    bool found = false;
    for (int r = 0; r < Paarungen_Zeilen(); ++r) found |= Paarungen.zeilen[r].heim == a && Paarungen.zeilen[r].gast == b;
    EXPECT_TRUE(found) << "the matchday of " << a << " against " << b;
    view(0);
    Seite_Schliessen();
}

// A lost vote leads to the club change, which a right click cannot leave: it repeats its notice
// until an offer is taken.
TEST_F(HalbzeitScreen, ALostVoteEndsOnlyWithAChangedClub) {
    Aktueller_Manager = 0;
    uint8_t* r = Manager_Daten[0];
    // The board is made as unhappy as possible: the account is far below the remembered wealth,
    // the remembered standing is far above the present one, and the club's own values are 0.
    Manager_I32_Setzen(0, MD::Kontostand, -5000000);
    Manager_I32_Setzen(0, MH::Wahl_Finanzen, 10000000);
    Manager_I32_Setzen(0, MH::Wahl_Ansehen, 1000);
    r[MD::Bonitaet] = 0;
    for (int w = 0; w < 6; ++w) Manager_U16_Setzen(0, MD::Werte + 2 * w, 0);
    const uint16_t club = Manager_Verein(0);
    // Emptied so that the player thread can tell when the change page has filled its list of
    // clubs.
    Interessenten_Anzahl = 0;
    // The box's area, to see the notice and the questions come and go.
    constexpr int bx = 128, by = 100, bw = 384, bh = 160;
    auto box = [] {
        // Every second pixel in both directions is enough to compare: 192 by 80 samples for the
        // box.
        std::vector<uint16_t> v;
        for (int y = by; y < by + bh; y += 2)
            for (int x = bx; x < bx + bw; x += 2) v.push_back(pixel(ScreenRP, x, y));
        return v;
    };
    auto changed = [](const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
        // More than 500 samples must differ, so a small change in the area does not pass for a
        // box.
        return n > 500;
    };
    auto click = [](int x, int y, int button) { click_at(x, y, button); };
    // Checks up to 5000 times with 2 ms between, about ten seconds, and gives the state at the
    // end, so the caller can tell success from time running out.
    auto wait_for = [](auto&& what) {
        for (int i = 0; i < 5000 && !what(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return what();
    };
    std::atomic<int> notices{0}, questions{0};
    std::atomic<bool> kept{true}, done{false};
    std::thread player([&] {
        // The result's click, until the change page has its clubs.
        while (!done && std::atomic_ref<int32_t>(Interessenten_Anzahl).load() == 0) click(20, 300, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        for (int k = 0; k < 2 && !done; ++k) {
            // The picture is taken before the click. The same picture serves to see the notice
            // come and, after the left click, to see it go.
            const auto page = box();
            click(20, 300, 1);
            if (wait_for([&] { return changed(page, box()); })) ++notices;
            if (Manager_Verein(0) != club) kept = false;
            click(20, 300, 0);  // the notice goes
            wait_for([&] { return !changed(page, box()); });
        }
        // The three questions follow one another: "Ja" until the club has changed.
        const auto page = box();
        click(320, 448, 0);
        // Without a question the player gives up, and the club change is left to the watchdog.
        if (!wait_for([&] { return changed(page, box()); })) return;
        // Ten clicks are the limit, more than the three questions need. The loop ends as soon as
        // the club has changed.
        for (int q = 0; q < 10 && !done && Manager_Verein(0) == club; ++q) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            click(bx + 48 + 36, by + 120 + 8, 0);
            ++questions;
        }
    });
    int32_t result;
    {
        Watchdog dog("the board vote's club change");
        result = Vereinswahl();
    }
    done = true;
    player.join();
    release_all();
    EXPECT_EQ(result, 0) << "the vote lost";
    EXPECT_EQ(notices, 2) << "\"Sie m\x81ssen schon ein Angebot annehmen!\" at each right click";
    EXPECT_TRUE(kept) << "the club kept while the notice shows";
    // At least three, since a click may still be counted before the change of club is seen.
    EXPECT_GE(questions, 3) << "a \"Ja\" to each of the three questions";
    EXPECT_NE(Manager_Verein(0), club) << "the loop ended with a changed club";
}

// The match day's tactics page asks for the bonus between 500 and 500,000 DM; a cancelled
// entry keeps the bonus.
TEST_F(HalbzeitScreen, TheTacticsBonusIsAskedFromFiveHundredAndACancelKeepsIt) {
    Aktueller_Manager = 0;
    Manager_I32_Setzen(0, MH::Spielerpraemie, 2500);
    // -99 marks both limits as not set yet. The player sees from the change that the calculator
    // has opened.
    Rechner_Felder[6] = Rechner_Felder[7] = -99;
    std::atomic<bool> done{false};
    std::atomic<int32_t> lowest{-99}, highest{-99};
    std::thread player([&] {
        auto click = [](int x, int y, int button) { click_at(x, y, button); };
        // Page 7 is the tactics page, so no click falls before it is shown.
        for (int i = 0; i < 5000 && !done && std::atomic_ref<int32_t>(Spieltag_Seite).load() != 7; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The area is given as left, top, width and height. The click goes to its middle.
        const int32_t* a = Taktik_Bereich[11];
        // Up to three clicks are tried, with about a second after each for the calculator to open.
        for (int k = 0; k < 3 && !done && std::atomic_ref<int32_t>(Rechner_Felder[7]).load() == -99; ++k) {
            click(a[0] + a[2] / 2, a[1] + a[3] / 2, 0);
            for (int i = 0; i < 500 && std::atomic_ref<int32_t>(Rechner_Felder[7]).load() == -99; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        lowest = std::atomic_ref<int32_t>(Rechner_Felder[6]).load();
        highest = std::atomic_ref<int32_t>(Rechner_Felder[7]).load();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        // The picture is taken here because the next click closes the calculator.
        keep("halbzeit_taktik_praemie");
        click(320, 240, 1);  // cancels the calculator
        while (!done) click(320, 240, 1);  // then leaves the menu
    });
    {
        Watchdog dog("the tactics page");
        Spieltag_Menue(37, "");
    }
    done = true;
    player.join();
    release_all();
    EXPECT_EQ(lowest, 500);
    EXPECT_EQ(highest, 500000);
    EXPECT_EQ(Manager_I32(0, MH::Spielerpraemie), 2500);
}

// The vote on the virtual clock, fast-forwarded: no player clicks the result away nor
// chooses an offer. Gives the vote's result and the milliseconds the clock advanced.
int32_t vote_on_the_virtual_clock(uint32_t* advanced) {
    // Fast forward stands for the player who would otherwise have to click. It is set back to 0 at
    // the end, since the counter is global.
    Fast_Forward_Count = 1;
    host::VirtualClock clock(1000);
    std::atomic<bool> done{false};
    uint32_t ticks = 0;
    std::thread ticker([&] {
        while (!done) {
            // Time moves on by 1 ms only when a thread is waiting for it. After 50 ms without one
            // the loop comes round again, so it also notices `done`.
            if (!clock.waitForTimedWaiters(1, 50)) continue;
            clock.advance(1);
            ++ticks;
        }
    });
    int32_t result;
    {
        Watchdog dog("the board vote");
        result = Vereinswahl();
    }
    done = true;
    ticker.join();
    Fast_Forward_Count = 0;
    // `ticks` needs no atomic, as it is read after the ticker thread has been joined.
    if (advanced) *advanced = ticks;
    return result;
}

TEST_F(HalbzeitScreen, ThirtyBallotsOfFiveTicksEachThenTheResult) {
    Aktueller_Manager = 0;
    uint32_t advanced = 0;
    const int32_t result = vote_on_the_virtual_clock(&advanced);
    // 30 ballots of 5 ticks of 30 ms make 4500 ms. Less than 1000 ms more is allowed for the rest
    // of the vote.
    EXPECT_GE(advanced, 30u * 5 * 30) << "five ticks of 30 ms a ballot";
    EXPECT_LT(advanced, 30u * 5 * 30 + 1000) << "and little else";
    EXPECT_EQ(result, Wahl_Gaenge[29].werte[6] >= 50 ? 1 : 0);
    EXPECT_EQ(std::memcmp(Wahl_Ergebnis, Wahl_Gaenge[29].werte, sizeof Wahl_Gaenge[29].werte), 0)
        << "the last ballot shown is the result";
}

// A won vote ends with event video 1, a lost one with video 7 before the club change. A video
// shown leaves no pending key; with only the other one's file there is nothing to show.
TEST_F(HalbzeitScreen, TheVoteEndsWithTheVideoOfItsOutcome) {
    Aktueller_Manager = 0;
    const std::filesystem::path movies = m_root / "CD" / "QV57" / "movie";
    auto only = [&](int video) {
        // The folder is emptied first, so that exactly one of the two videos can be found.
        std::filesystem::remove_all(movies);
        std::filesystem::create_directories(movies);
        const char* name = video == 1 ? "CHAMPAGN.MOV" : "BALLEXPL.MOV";
        // A failed ASSERT leaves just this lambda. The caller therefore wraps the call in
        // `ASSERT_NO_FATAL_FAILURE`, which ends the test as well.
        ASSERT_TRUE(datakit::writeFile(movies / name, datakit::qv57::videoFile(datakit::qv57::eventClip(video))));
    };
    // Sets the account, the remembered values and the club's own values to opposite extremes, so
    // that the random part of the vote does not decide the outcome.
    auto board = [](bool pleased) {
        uint8_t* r = Manager_Daten[0];
        Manager_I32_Setzen(0, MD::Kontostand, pleased ? 1000000 : -5000000);
        Manager_I32_Setzen(0, MH::Wahl_Finanzen, pleased ? -10000000 : 10000000);
        Manager_I32_Setzen(0, MH::Wahl_Ansehen, pleased ? -1000 : 1000);
        r[MD::Bonitaet] = pleased ? 255 : 0;
        for (int w = 0; w < 6; ++w) Manager_U16_Setzen(0, MD::Werte + 2 * w, pleased ? 30000 : 0);
    };
    struct {
        bool won;
        int file;
        bool shown;
    } const cases[] = {{true, 1, true}, {true, 7, false}, {false, 7, true}, {false, 1, false}};
    for (const auto& c : cases) {
        board(c.won);
        ASSERT_NO_FATAL_FAILURE(only(c.file));
        // 5 stands for a key still pending. A video that is shown clears it to 0, and without one
        // it stays.
        Pending_Key = 5;
        EXPECT_EQ(vote_on_the_virtual_clock(nullptr), c.won ? 1 : 0);
        EXPECT_EQ(Pending_Key == 0, c.shown) << (c.won ? "won" : "lost") << ", only video " << c.file;
    }
}

}  // namespace
