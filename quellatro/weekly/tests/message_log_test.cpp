// The message log: its makers and texts, the filters, the duplicate rules, the ten-message
// categories, what the local player's log does on a post, the week's reset, the saved word,
// the button strip and the panel.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/buffer.h"
#include "foundation/tests/query_city.h"
#include "host/clock.h"
#include "map/list_walk.h"
#include "screens/message_window.h"
#include "shell/shell_globals.h"
#include "ui/game_clock.h"
#include "ui/window_manager.h"
#include "weekly/message_log.h"
#include "weekly/tests/named_gangs.h"

namespace {

// Fixture with gang 1 as the local player. The tests post through the Add...Message makers and
// then read the log's fields directly. Time comes from m_Clock, which moves only when a test
// advances it, so deadlines and blinking can be checked to the millisecond.
class MessageLogTest : public QueryCityTest {
protected:
    void SetUp() override {
        QueryCityTest::SetUp();
        MakeMap(4, 4);
        // The expected texts rely on these names: leader 1 must read First1 "Nick1" Last1, leader
        // 2 First2 "Nick2" Last2.
        for (int g = 0; g < 4; ++g) NameLeader(Leader(g), g);
        m_City->m_pPlayerGang = m_City->m_Gangs[1];
        m_City->m_pCurrentLog = m_City->m_MessageLogs[1];
        // Reset settles m_bSilent by whether the log is the local player's, so it has to come
        // after gang 1 has been made the player's gang and log 1 the current log.
        Log().Reset();
        g_pClock = &m_GameClock;
    }
    void TearDown() override {
        // g_pClock points at a member of this fixture, so it is cleared before the fixture goes
        // away.
        g_pClock = nullptr;
        QueryCityTest::TearDown();
    }
    CMessageLog& Log(int g = 1) { return *m_City->m_MessageLogs[g]; }
    CGangLeader* Person(int g) { return m_City->m_Gangs[g]; }
    // Copies the list in its own order, oldest first. Tests therefore read front() as the oldest
    // message and back() as the newest.
    static std::vector<CLogMessage*> Messages(CMessageLog& log, int category) {
        std::vector<CLogMessage*> out;
        for (CLogMessage* m : log.m_Categories[category]) out.push_back(m);
        return out;
    }
    // Returns null for an empty category. A far report that replaces an older one is also found
    // here.
    CLogMessage* Newest(int category, int g = 1) {
        auto all = Messages(Log(g), category);
        return all.empty() ? nullptr : all.back();
    }

    host::VirtualClock m_Clock{50000};
    CClock m_GameClock;
};

// Kind 7, the sighting, is absent from the table because its maker takes two people; it has its
// own test below.
TEST_F(MessageLogTest, EveryMakerGivesItsKindCategoryAndText) {
    CGangLeader* p = Person(1);
    const CMapPos fight(2, 2, 0, 0);
    struct Case {
        int kind;
        // The lambdas capture nothing, so they convert to this plain function pointer. The
        // position is passed to each of them but used only by the fight maker.
        void (*make)(CMessageLog&, CEntity*, const CMapPos&);
        const char* line;
    } cases[] = {
        {0, [](CMessageLog& l, CEntity* e, const CMapPos&) { l.AddUnderAttackMessage(e); }, "I'm under attack!"},
        {1, [](CMessageLog& l, CEntity* e, const CMapPos&) { l.AddDeadMessage(e); }, "DEAD!"},
        {2, [](CMessageLog& l, CEntity* e, const CMapPos& w) { l.AddFightMessage(e, w); }, "There's a fight going on!"},
        {3, [](CMessageLog& l, CEntity* e, const CMapPos&) { l.AddKidnappedMessage(e); }, "I've been kidnapped!"},
        {4, [](CMessageLog& l, CEntity* e, const CMapPos&) { l.AddPoliceRaidMessage(e); }, "The police are raiding my site!"},
        {5, [](CMessageLog& l, CEntity* e, const CMapPos&) { l.AddFbiRaidMessage(e); }, "The F.B.I. are raiding my site!"},
        {6, [](CMessageLog& l, CEntity* e, const CMapPos&) { l.AddArrestedMessage(e); }, "I've been arrested!"},
        {8, [](CMessageLog& l, CEntity* e, const CMapPos&) { l.AddOrderFailedMessage(e, 3); }, "Kill order failed."},
        {9, [](CMessageLog& l, CEntity* e, const CMapPos&) { l.AddOrderWaitingMessage(e, 3); },
         "I'm waiting to do the Kill order."},
        {10, [](CMessageLog& l, CEntity* e, const CMapPos&) { l.AddOrderStartingMessage(e, 3); },
         "I'm about to start the Kill order."},
        {11, [](CMessageLog& l, CEntity* e, const CMapPos&) { l.AddOrderCompletedMessage(e, 3); },
         "I've completed the Kill order."},
        // The table's row 0 is the empty order; a type-0 order that reports is a Go to.
        {10, [](CMessageLog& l, CEntity* e, const CMapPos&) { l.AddOrderStartingMessage(e, 0); },
         "I'm about to start the Go to order."},
    };
    // Order texts take their name from this table, so order type 3 reads "Kill". Row 0 gets a name
    // that must not show up: the type-0 case expects "Go to" instead of "NOTHING".
    m_City->m_CrimeKinds[3].m_szName = "Kill";
    m_City->m_CrimeKinds[0].m_szName = "NOTHING";
    const char* kNames[4] = {"Combat Messages", "Quellatro and Police", "Failed Orders", "Waiting/Priority"};
    for (const Case& c : cases) {
        // Peeking returns the next number without using it up, so it has to be read before the
        // message is made.
        const int32_t serial = CMessageLog::PeekSerial();
        c.make(Log(), p, fight);
        const int category = CMessageLog::CategoryOf(c.kind);
        CLogMessage* m = Newest(category);
        ASSERT_NE(m, nullptr) << c.kind;
        EXPECT_EQ(m->m_Kind, c.kind);
        EXPECT_EQ(m->m_nSerial, serial) << "each message takes the next number";
        EXPECT_STREQ(m->m_pszCategory, kNames[category]);
        const std::string text = m->m_pszText;
        // rfind with start position 0 can match only at the very beginning, which makes this a
        // "starts with" check.
        EXPECT_EQ(text.rfind("From: First1 \"Nick1\" Last1\nLocation: ", 0), 0u) << text;
        EXPECT_NE(text.find("\nMessage: " + std::string(c.line)), std::string::npos) << text;
        EXPECT_NE(text.back(), '\n') << "only a sighting ends with a new line";
        // A fight is placed where the caller says; the other kinds in the table stand where the
        // person is.
        EXPECT_EQ(m->m_Pos, c.kind == 2 ? fight : p->m_Pos);
    }
    // A kind past the last known one has no category and gives -1, which must not be used as an
    // index.
    EXPECT_EQ(CMessageLog::CategoryOf(12), -1);
}

// A default entity belongs to no gang and has empty names. The expected "From:  " therefore ends
// in two blanks: one after the colon, and one between the empty first name and the empty surname.
TEST_F(MessageLogTest, RaidsAndSightingsNameOutsidersWithoutANickname) {
    CEntity citizen;
    citizen.m_Pos = CMapPos(1, 1, 48, 48);
    Log().AddPoliceRaidMessage(&citizen);
    const std::string text = Newest(1)->m_pszText;
    EXPECT_EQ(text.find('"'), std::string::npos) << "short form: " << text;
    EXPECT_EQ(text.rfind("From:  \nLocation", 0), 0u) << "first name, blank, surname";
}

TEST_F(MessageLogTest, ASightingNamesAGangsPersonOnALineInTheGangsColour) {
    m_City->m_GangCodes[2] = 3;  // gang 2 plays colour 3
    CGangLeader* seen = Person(2);
    seen->m_Pos = CMapPos(9, 9, 1, 2);
    Log().AddSightingMessage(Person(1), seen);
    CLogMessage* m = Newest(1);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->m_Kind, 7);
    EXPECT_EQ(m->m_Pos, seen->m_Pos) << "where the seen person is";
    const std::string text = m->m_pszText;
    // The name sits on a line of its own: the byte 2 and a colour byte open it, and the bytes 2
    // and 1 close it before the sentence goes on.
    const std::string name = std::string("\n\x02") + char(209) + "First2 \"Nick2\" Last2\n\x02\x01";
    EXPECT_NE(text.find("Message: I've just seen " + name + " moving round here!\n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');

    CEntity outsider;
    outsider.m_Pos = CMapPos(0, 0, 0, 0);
    Log().AddSightingMessage(Person(1), &outsider);
    // Unlike the raid texts, a sighting uses the long name form even for an outsider. With empty
    // names only the nickname's quotes remain, with a blank on each side next to the sentence's
    // own blanks.
    EXPECT_NE(std::string(Newest(1)->m_pszText).find("I've just seen  \"\"  moving round here!\n"), std::string::npos)
        << "a person of no gang stands in the line";
}

// Gang filters are indexed by gang code, not by gang number, so the codes are set to differ from
// the numbers: filter 2 hides gang 1 and filter 0 hides gang 2.
TEST_F(MessageLogTest, AFilteredMessageIsNeverMadeAndTakesNoSerial) {
    m_City->m_GangCodes[1] = 2;
    m_City->m_GangCodes[2] = 0;
    CMessageLog& log = Log();
    log.m_Filters[2] = 1;  // hides gang code 2: gang 1's own people
    log.m_Filters[0] = 1;  // gang code 0: gang 2
    log.m_Filters[CMessageLog::kFilterPolice] = 1;
    const int32_t serial = CMessageLog::PeekSerial();
    log.AddDeadMessage(Person(1));
    // The reporter, from gang 3, is not hidden; the person seen, from gang 2, is. The message must
    // still be stopped.
    log.AddSightingMessage(Person(3), Person(2));
    log.AddPoliceRaidMessage(Person(3));
    // An unchanged serial shows that the filter is applied before a message is made, unlike the
    // duplicate check, which runs after a number has been taken.
    EXPECT_EQ(CMessageLog::PeekSerial(), serial);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(log.m_Categories[c].m_Count, 0);
    log.AddFbiRaidMessage(Person(3));
    // The reverse case: the reporter's gang is hidden but the seen person's is not, so the
    // sighting goes in.
    log.AddSightingMessage(Person(1), Person(3));
    EXPECT_EQ(log.m_Categories[1].m_Count, 2) << "the FBI filter is clear; the seen person's gang decides";
}

TEST_F(MessageLogTest, ANearRepeatIsDroppedAndAFarOneReplacesTheOlderUnderItsSerial) {
    CMessageLog& log = Log();
    CGangLeader* p = Person(1);
    p->m_Pos = CMapPos(10, 10, 0, 0);
    log.AddUnderAttackMessage(p);
    const int32_t first = Newest(0)->m_nSerial;
    p->m_Pos = CMapPos(10, 10, 0, 0);
    log.AddUnderAttackMessage(p);
    EXPECT_EQ(log.m_Categories[0].m_Count, 1);
    // The first report took number first and the dropped repeat took first + 1, so the next one is
    // first + 2. Gaps in the serials are normal.
    EXPECT_EQ(CMessageLog::PeekSerial(), first + 2) << "the dropped repeat took a number";
    // The text names the place, so a far report of the same text needs the same phrase: here
    // the plain tiles describe alike everywhere.
    p->m_Pos = CMapPos(20, 10, 40, 0);  // 10 tiles and 40 sub-units: 1000 away
    log.AddUnderAttackMessage(p);
    ASSERT_EQ(log.m_Categories[0].m_Count, 1);
    EXPECT_EQ(Newest(0)->m_nSerial, first) << "the new report keeps the older one's number";
    EXPECT_EQ(Newest(0)->m_Pos, p->m_Pos);
}

// Fight reports are compared with each other by distance. A far older report is removed and the
// walk goes on; a near one drops the new report and ends the walk. At 96 sub-units to a tile, the
// steps from 0 to 30 to 5 are 2880 and 2400 units, all far.
TEST_F(MessageLogTest, AFightReportRemovesFarOnesUntilItMeetsANearOne) {
    CMessageLog& log = Log();
    CGangLeader* p = Person(1);
    // Each report lies far from the last one and takes its place.
    for (int x : {0, 30, 5}) log.AddFightMessage(p, CMapPos(int16_t(x), 0, 0, 0));
    ASSERT_EQ(log.m_Categories[0].m_Count, 1);
    log.AddUnderAttackMessage(p);  // another kind is never compared
    // Tile 20 is 15 tiles, or 1440 units, from the fight at tile 5, so that one goes. The new
    // report joins at the end, which leaves the under-attack message first.
    log.AddFightMessage(p, CMapPos(20, 0, 0, 0));
    auto all = Messages(log, 0);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->m_Kind, 0);
    EXPECT_EQ(all[1]->m_Pos, CMapPos(20, 0, 0, 0));

    // From the oldest: the far report at 40 goes, then the near one at 6 drops the new report;
    // the removal stands.
    log.Reset();
    log.AddFightMessage(p, CMapPos(40, 0, 0, 0));
    // This one is put in by hand. AddFightMessage would have removed the report at tile 40 first,
    // and the test needs a far and a near report side by side.
    auto* near = new CLogMessage;
    near->m_Kind = 2;
    near->m_Pos = CMapPos(6, 0, 0, 0);
    log.m_Categories[0].AddUnique(near);
    // Tile 7 is 33 tiles from the report at 40, which is far, and one tile, 96 units, from the one
    // at 6, which is near.
    log.AddFightMessage(p, CMapPos(7, 0, 0, 0));
    all = Messages(log, 0);
    ASSERT_EQ(all.size(), 1u) << "the far one removed, the new one dropped";
    EXPECT_EQ(all[0], near);
}

TEST_F(MessageLogTest, SightingsAreTheSameWhenTheirNameLinesAre) {
    CMessageLog& log = Log();
    Person(2)->m_Pos = Person(3)->m_Pos = CMapPos(5, 5, 0, 0);
    log.AddSightingMessage(Person(1), Person(2));
    log.AddSightingMessage(Person(1), Person(3));
    EXPECT_EQ(log.m_Categories[1].m_Count, 2) << "two gangs' people at one place";
    CEntity a, b;
    a.m_Pos = b.m_Pos = CMapPos(8, 8, 0, 0);
    // A different first name makes the two outsiders differ, yet they still count as one report
    // because outsiders get no separate name line to compare.
    a.m_FirstName = 1;
    log.AddSightingMessage(Person(1), &a);
    log.AddSightingMessage(Person(1), &b);
    EXPECT_EQ(log.m_Categories[1].m_Count, 3) << "people of no gang have no name line: one report";
}

// The eleventh message pushes out the oldest, so serials[0] is gone and serials[1] leads. It also
// shows that death messages are not merged: the same person at the same place is reported eleven
// times and ten stay.
TEST_F(MessageLogTest, ACategoryKeepsItsTenNewest) {
    CMessageLog& log = Log();
    std::vector<int32_t> serials;
    for (int i = 0; i < 11; ++i) {
        serials.push_back(CMessageLog::PeekSerial());
        log.AddDeadMessage(Person(1));
    }
    auto all = Messages(log, 0);
    ASSERT_EQ(all.size(), 10u);
    EXPECT_EQ(all.front()->m_nSerial, serials[1]);
    EXPECT_EQ(all.back()->m_nSerial, serials[10]);
}

// Highlighting sets the category's deadline five seconds ahead; dropping the speed sets the game
// clock's index to 0. Both need the local player's log, and the drop also needs the category
// unmuted and the sound on.
TEST_F(MessageLogTest, OnlyTheLocalLogHighlightsAndDropsTheSpeed) {
    struct Case {
        int gang;
        bool mute, soundOff;
        bool highlight, drop;
    } cases[] = {
        {1, false, false, true, true},
        {1, true, false, true, false},   // a muted category still lights its button
        {1, false, true, true, false},   // the sound button silences every category
        {2, false, false, false, false}, // a computer gang's log
    };
    for (const Case& c : cases) {
        CMessageLog& log = Log(c.gang);
        // Reset switches the sound back on, so the single toggle below always means off. It keeps
        // mutes and deadlines, which is why those are set by hand for each case; a leftover
        // deadline could otherwise pass for a new highlight.
        log.Reset();
        log.SetCategoryEnabled(0, c.mute ? 0 : 1);
        if (c.soundOff) log.ToggleSound();
        log.m_Deadlines[0] = 0;
        m_GameClock.m_nSpeedIndex = 3;
        log.AddDeadMessage(Person(c.gang));
        EXPECT_EQ(log.m_Deadlines[0] == host::tickCount() + 5000, c.highlight) << c.gang << c.mute << c.soundOff;
        EXPECT_EQ(m_GameClock.m_nSpeedIndex == 0, c.drop) << c.gang << c.mute << c.soundOff;
        // The changed flag is set for every log, including a computer gang's, whose messages
        // neither light a button nor slow the game.
        EXPECT_EQ(log.m_bChanged[0], 1);
        log.SetCategoryEnabled(0, 1);
    }
}

// Reset clears messages, changed flags, last-shown serials and the sound switch. Mutes, button
// states, filters, highlight deadlines and the panel's place survive it.
TEST_F(MessageLogTest, TheWeeksResetEmptiesTheLogAndKeepsTheSettings) {
    CMessageLog& local = Log(1);
    CMessageLog& other = Log(3);
    local.AddDeadMessage(Person(1));
    other.AddDeadMessage(Person(3));
    local.SetCategoryEnabled(2, 0);
    local.m_Filters[4] = 1;
    local.ToggleSound();
    local.SetLastShown(0, 77);
    const uint32_t deadline = local.m_Deadlines[0];
    local.m_nPanelX = 12;
    EXPECT_EQ(local.Reset(), 0);
    other.Reset();
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(local.m_Categories[c].m_Count, 0);
        EXPECT_EQ(other.m_Categories[c].m_Count, 0);
        EXPECT_EQ(local.m_bChanged[c], 0);
        EXPECT_EQ(local.m_LastShown[c], 0);
    }
    EXPECT_EQ(local.m_bSoundOff, 0) << "the sound is on again";
    EXPECT_EQ(local.m_bSilent, 0);
    EXPECT_EQ(other.m_bSilent, 1) << "not the local player's";
    EXPECT_EQ(local.m_bMuted[2], 1);
    EXPECT_EQ(local.m_ButtonStates[2], 2);
    EXPECT_EQ(local.m_Filters[4], 1);
    EXPECT_EQ(local.m_Deadlines[0], deadline);
    EXPECT_EQ(local.m_nPanelX, 12);
}

// In the saved word the low seven bits hold category 0's mute and the six filters, and bit 24
// holds category 3's mute. Loading also has to bring the button states into line: 2 for a muted
// category, 0 for an enabled one.
TEST_F(MessageLogTest, TheSavedWordCarriesMutesAndFilters) {
    CMessageLog& log = Log();
    CBuffer in;
    const uint32_t word = 0x7Fu | (1u << 24);
    // The word is stored low byte first. Spelling the bytes out keeps the test independent of the
    // machine's byte order.
    const uint8_t bytes[4] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), uint8_t(word >> 24)};
    in.Write(bytes, 4);
    in.Seek(0);
    ASSERT_EQ(log.Load(in), 1);
    EXPECT_EQ(log.m_bMuted[0], 1);
    EXPECT_EQ(log.m_bMuted[1], 0);
    EXPECT_EQ(log.m_bMuted[2], 0);
    EXPECT_EQ(log.m_bMuted[3], 1);
    EXPECT_EQ(log.m_ButtonStates[0], 2);
    EXPECT_EQ(log.m_ButtonStates[1], 0);
    EXPECT_EQ(log.m_ButtonStates[3], 2);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(log.m_Filters[i], 1) << i;
    CBuffer out;
    ASSERT_EQ(log.Save(out), 1);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    out.GetData(&data, &size);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(std::memcmp(data, bytes, 4), 0);

    log.SetCategoryEnabled(3, 1);
    log.m_Filters[0] = 0;
    // Enabling category 3 clears bit 24, and clearing filter 0 clears bit 1, so 0x7F becomes 0x7D.
    EXPECT_EQ(log.GetSaveWord(), 0x7Du);
    CBuffer shortWord;
    shortWord.Write(bytes, 3);
    shortWord.Seek(0);
    // With only three of the four bytes present, Load must fail before it touches any mute or
    // filter, so the earlier settings stay.
    EXPECT_EQ(log.Load(shortWord), 0) << "a cut word";
    EXPECT_EQ(log.GetSaveWord(), 0x7Du) << "and nothing changed";
}

// Buttons stand 24 pixels apart. From x = 100 the four categories are at 100, 124, 148 and 172,
// and the sound button is at 196.
TEST_F(MessageLogTest, TheButtonStripBlinksAHighlightedCategory) {
    struct Draw {
        int frame, x, y;
        bool operator==(const Draw&) const = default;
    };
    std::vector<Draw> draws;
    // The draw callback is a plain function pointer, so the vector to fill travels through the
    // void pointer argument.
    const auto record = [](void* out, int frame, int x, int y) {
        static_cast<std::vector<Draw>*>(out)->push_back({frame, x, y});
    };
    m_Clock.advance(20000);  // past the blink time that earlier strips left behind
    CMessageLog& log = Log();
    log.SetCategoryEnabled(3, 0);
    log.AddDeadMessage(Person(1));  // highlights category 0 for 5 s
    // One entry for each button, the four categories and then the sound; here only category 1's is
    // held down.
    const uint8_t press[5] = {0, 3, 0, 0, 0};
    log.SetButtonPressStates(press);
    // Find the phase: the strip toggles it at most once a second.
    std::vector<std::vector<Draw>> frames;
    for (int i = 0; i < 3; ++i) {
        draws.clear();
        log.DrawButtonsWith(100, 50, record, &draws);
        frames.push_back(draws);
        // Just over a second, so each draw must turn the phase. The three draws fall at 0, 1001
        // and 2002 ms, well inside the five-second highlight.
        m_Clock.advance(1001);
    }
    for (const auto& f : frames) {
        ASSERT_GE(f.size(), 4u);
        EXPECT_EQ(f.front(), (Draw{5, 100, 50}));
        EXPECT_EQ(f.back(), (Draw{53, 196, 50})) << "sound on";
        EXPECT_NE(std::find(f.begin(), f.end(), Draw{50, 124, 50}), f.end()) << "a pressed button";
        EXPECT_NE(std::find(f.begin(), f.end(), Draw{60, 172, 50}), f.end()) << "a muted category";
    }
    const auto lit = [&](const std::vector<Draw>& f) { return std::find(f.begin(), f.end(), Draw{49, 100, 50}) != f.end(); };
    // The phase at the first draw is not known, so only the change from one draw to the next is
    // checked.
    EXPECT_NE(lit(frames[0]), lit(frames[1])) << "the phase turns each second";
    EXPECT_NE(lit(frames[1]), lit(frames[2]));
    m_Clock.advance(5000);
    // Two draws a second apart cover both phases; a single one could look unlit merely because it
    // fell in the dark phase.
    for (int i = 0; i < 2; ++i) {
        draws.clear();
        log.DrawButtonsWith(100, 50, record, &draws);
        EXPECT_FALSE(lit(draws)) << "the highlight is over";
        m_Clock.advance(1001);
    }
    log.ToggleSound();
    draws.clear();
    log.DrawButtonsWith(0, 0, record, &draws);
    EXPECT_EQ(draws.back(), (Draw{61, 96, 0}));
}

TEST_F(MessageLogTest, RemovingAndTheNewestPosition) {
    CMessageLog& log = Log();
    int32_t x = -1, y = -1;
    // An empty category has no newest message, so the call reports 0 and callers must check that
    // before using the coordinates.
    EXPECT_EQ(log.GetLatestPosition(2, &x, &y), 0);
    Person(1)->m_Pos = CMapPos(2, 3, 4, 5);
    log.AddOrderFailedMessage(Person(1), 0);
    const int32_t serial = Newest(2)->m_nSerial;
    Person(1)->m_Pos = CMapPos(6, 7, 8, 9);
    log.AddOrderFailedMessage(Person(1), 0);
    ASSERT_EQ(log.GetLatestPosition(2, &x, &y), 1);
    // Positions come back in sub-units, 96 to a tile: 584 across and 681 down, those of the second
    // message and not the first.
    EXPECT_EQ(x, 6 * 96 + 8);
    EXPECT_EQ(y, 7 * 96 + 9);
    // Cleared first, so that the flag checked below can only have been set by the removal.
    log.m_bChanged[2] = 0;
    log.RemoveMessage(2, serial);
    EXPECT_EQ(log.m_Categories[2].m_Count, 1);
    EXPECT_EQ(log.m_bChanged[2], 1);
    // A serial that is not in the category is ignored; nothing else is removed in its place.
    log.RemoveMessage(2, 999999);
    EXPECT_EQ(log.m_Categories[2].m_Count, 1);
}

TEST_F(MessageLogTest, ThePanelOpensOnceAtItsPlaceAndIsForgottenWhenItCloses) {
    InitWindowManager(0);
    CMessageLog& log = Log();
    // The default place is measured from the right edge of the screen; with a width of 240 the
    // panel leaves 60 pixels free beside it.
    EXPECT_EQ(log.m_nPanelX, ScreenWidth - 300);
    EXPECT_EQ(log.m_nPanelY, 70);
    log.AddDeadMessage(Person(1));
    log.ShowPanel(0);
    ASSERT_GE(log.m_nPanelIndex, 0);
    EXPECT_EQ(GetWindowType(log.m_nPanelIndex), 21);
    auto* panel = dynamic_cast<CMessageWindow*>(log.m_pPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->m_nX, log.m_nPanelX);
    EXPECT_EQ(panel->m_nWidth, 240);
    EXPECT_EQ(panel->m_nHeight, 115);
    EXPECT_EQ(log.m_LastShown[0], Newest(0)->m_nSerial) << "the panel showed the newest";
    const int index = log.m_nPanelIndex;
    // Asking for another category while the panel is open reuses the same window, so the window
    // count stays at one.
    log.ShowPanel(1);
    EXPECT_EQ(log.m_nPanelIndex, index) << "reused";
    EXPECT_EQ(GetWindowCount(), 1);
    // Destroying the window from outside must also reset the log's index and pointer; otherwise
    // the next ShowPanel would take a dead window for an open one.
    DestroyWindowAt(index);
    EXPECT_EQ(log.m_nPanelIndex, -1);
    EXPECT_EQ(log.m_pPanel, nullptr);
    EXPECT_EQ(log.Notify(1, reinterpret_cast<void*>(intptr_t(5)), 0), 1);

    // A full window table: no panel, nothing else.
    while (GetWindowCount() < kMaxGameWindows) ASSERT_GE(CreateGameWindow(nullptr, 20, 0, 0, 10, 10, -1), 0);
    log.ShowPanel(0);
    // When no window can be had, the index must stay at -1, so that the log does not believe it
    // has a panel.
    EXPECT_EQ(log.m_nPanelIndex, -1);
    ShutdownWindowManager();
}

}  // namespace
