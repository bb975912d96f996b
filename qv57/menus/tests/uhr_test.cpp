// The turn clock's pace and the foreigner rule of the kick-off.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "menus/zugschirm.h"
#include "menus_fixture.h"
#include "platform/system/clock_dial.h"
#include "platform/system/pointer.h"

namespace {

// Timer steps of 55 ms until the time is up, at most `limit`.
int32_t steps_until_full(int32_t marks, int32_t limit) {
    Zugzeit_Starten(marks);
    // Zugzeit_Starten leaves the clock stopped, so the steps below would not move the hand without
    // this.
    Uhr.active = 1;
    int32_t steps = 0;
    // The limit keeps a clock that never fills from hanging the test; the caller then sees `limit`
    // instead of the expected count.
    while (!Zugzeit_Abgelaufen && steps < limit) {
        Clock_Step();
        ++steps;
    }
    Uhr.active = 0;
    return steps;
}

TEST(TurnClock, NMarksATurnEndTheTimeAfterTheTurnsTheyFill) {
    // One turn of the small hand is 60 positions of two steps.
    struct Case {
        int32_t marks, turns;
    } cases[] = {{1, 60}, {2, 30}, {7, 9}, {9, 7}, {30, 2}, {59, 2}, {60, 1}, {61, 1}, {199, 1}};
    // The turns are 60 / marks rounded up: 7 marks need 9 turns (7 x 9 = 63), and 61 or 199 still
    // need a whole one. The longest case takes 60 x 120 = 7200 steps, well under the limit of
    // 20000.
    for (const auto& c : cases) EXPECT_EQ(steps_until_full(c.marks, 20000), 120 * c.turns) << c.marks << " marks";
}

TEST(TurnClock, TheHandStopsOnceTheTimeIsUpAndAStartResetsIt) {
    steps_until_full(60, 1000);
    ASSERT_EQ(Zugzeit_Abgelaufen, 1);
    Uhr.active = 1;
    const int32_t hand = Uhr.hand;
    for (int i = 0; i < 10; ++i) Clock_Step();
    EXPECT_EQ(Uhr.hand, hand);
    Uhr.active = 0;
    Zugzeit_Starten(5);
    EXPECT_EQ(Zugzeit_Abgelaufen, 0);
    EXPECT_EQ(Uhr.hand, 59);
    EXPECT_EQ(Uhr.fill, 59);
    EXPECT_EQ(Uhr.active.load(), 0) << "stopped until the turn sets it running";
    for (int32_t mark : Uhr.lit) EXPECT_EQ(mark, 0);
}

TEST(TurnClock, StoppingWaitsForAStepUnderWayAndNoStepStaysCounted) {
    Zugzeit_Starten(9);
    Uhr.active = 1;
    for (int i = 0; i < 5; ++i) Clock_Step();
    EXPECT_EQ(Uhr.busy, 0) << "every step ends its count";
    // A step the background thread is still in the middle of.
    ++Uhr.busy;
    std::atomic<bool> finished{false};
    // `finished` is set before the count drops: Uhr_Anhalten may return as soon as busy is 0, and
    // the check after it must then already see true.
    std::thread step([&finished] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        finished = true;
        --Uhr.busy;
    });
    EXPECT_EQ(Uhr_Anhalten(), 1) << "it was running";
    EXPECT_TRUE(finished) << "the stop returned before the step had ended";
    EXPECT_EQ(Uhr.active, 0);
    // The thread refers to the local `finished`, and destroying a std::thread that was not joined
    // ends the program.
    step.join();
    EXPECT_EQ(Uhr_Anhalten(), 0);
    const int32_t hand = Uhr.hand;
    Clock_Step();
    EXPECT_EQ(Uhr.hand, hand) << "a stopped clock does not move";
}

TEST(TurnClock, OnlySettingsOneTo199SwitchTheClockOn) {
    for (int v : {0, 1, 9, 199, 200, 255}) {
        Einstellungen[70] = uint8_t(v);
        EXPECT_EQ(Zugzeit_Einstellung(), v) << "entry (7, 7) of the settings";
    }
    // The settings are global, so the entry goes back to 0 for the tests that follow.
    Einstellungen[70] = 0;
}

class Foreigners : public menustest::GameTest {};

TEST_F(Foreigners, OnlyTheFirstElevenCountAndEmptyPlacesAreSkipped) {
    newGame(5);
    const uint16_t club = Manager_Verein(0);
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    ASSERT_EQ(Auslaender_Anzahl(club), 0);
    // The low 12 bits of a squad slot are the player's number, the bits above them are line-up
    // marks; bit 0x80 of the player's flags makes him a foreigner.
    auto foreign = [&](int slot) { Spieler_Flags[Kader_Slots[first + slot] & 0xFFF] |= 0x80; };
    for (int s = 0; s < 3; ++s) foreign(s);
    EXPECT_EQ(Auslaender_Anzahl(club), 3) << "three are accepted";
    foreign(12);
    EXPECT_EQ(Auslaender_Anzahl(club), 3) << "a substitute does not count";
    foreign(10);
    EXPECT_EQ(Auslaender_Anzahl(club), 4);
    // All twelve number bits set means nobody is in the slot. The foreigner put there two steps
    // earlier drops out, and the count goes from 4 back to 3.
    Kader_Slots[first + 10] |= 0xFFF;  // an empty place
    EXPECT_EQ(Auslaender_Anzahl(club), 3);
}

}  // namespace
