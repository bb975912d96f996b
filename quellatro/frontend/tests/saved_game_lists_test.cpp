// The saved games the load pages list: slots packed in order with the auto-save's position,
// multiplayer saves newest first, names, dates, descriptions from the saved options, and the
// question before a multiplayer save is deleted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "datakit/quellatro/front_end_files.h"
#include "front_end_machine.h"
#include "host/files.h"

namespace fe_test {
namespace {

namespace dq = datakit::quellatro;

// Save files are written into the test folder, the front end scans for them, and the resulting
// lists, list box lines, descriptions and deletions are checked. A scan has to come first, because
// filling, describing and deleting work by position in the list the last scan built. Single-player
// saves are ordered by slot and multiplayer saves by time, so the two kinds have separate calls
// throughout. The time zone is fixed for each test and put back afterwards. Comparing times and
// cutting file names are also tested directly, without the fixture.
class SavedGameLists : public FrontEndMachine {
protected:
    void SetUp() override {
        FrontEndMachine::SetUp();
        // The dates are those of one place and language.
        const char* tz = std::getenv("TZ");
        // Copied into a string because the pointer from getenv may no longer be valid once setenv
        // has changed the variable.
        m_tz = tz ? tz : "";
        // Tells an unset variable from one set to an empty text, so that TearDown can remove it
        // instead of leaving it empty.
        m_hadTz = tz != nullptr;
        setenv("TZ", "UTC0", 1);
        // Makes the C library read the changed variable; TearDown needs the same call after
        // putting the old value back.
        tzset();
    }
    void TearDown() override {
        if (m_hadTz)
            setenv("TZ", m_tz.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        FrontEndMachine::TearDown();
    }
    /// The fixtures whose path holds one of the texts (all of them with none).
    void Write(const std::vector<std::string>& only = {}) {
        for (const dq::SavedGameFixture& f : dq::savedGameFixtures()) {
            bool take = only.empty();
            // The text may stand anywhere in the path, so "Multiplayer" picks the files of a whole
            // folder, while "Week 3.02" does not pick "Week 3.011".
            for (const std::string& o : only) take = take || f.file.find(o) != std::string::npos;
            if (take) {
                ASSERT_TRUE(dq::writeSavedGame(m_folder.path(), f)) << f.file;
            }
        }
    }
    void WriteAt(const std::string& file, int64_t at, uint8_t type = 0) {
        // All options but the game type keep the values a new GameOptions starts with.
        GameOptions o;
        o.m_GameType = type;
        ASSERT_TRUE(dq::writeSavedGame(m_folder.path(), {file, o, at}));
    }
    host::Window* ListBox() { return m_frontEnd->CreateListBox(64, 38, 512, 180, kMenuWhite, kMenuBlack, nullptr); }
    // The names come in list order, so comparing them checks the sorting as well as the contents.
    std::vector<std::string> MultiplayerNames() {
        std::vector<std::string> names;
        for (const auto& g : m_frontEnd->MultiplayerSavedGames()) names.push_back(g.m_Name);
        return names;
    }

    std::string m_tz;
    bool m_hadTz = false;
};

TEST_F(SavedGameLists, SlotsArePackedInOrderTakingTheFirstFileOfASlot) {
    Write();
    m_frontEnd->ScanSavedGames();
    ASSERT_EQ(m_frontEnd->SavedGameCount(), 4);
    const auto& games = m_frontEnd->SavedGames();
    // Slot 3 has two files: the first the search returns; slot 7's name is only its extension.
    const char* names[] = {"Week 3", "Alpha", ".07", "Weekly"};
    // The number in the extension is the slot: 02, 03, 07 and 012 fill positions 0 to 3, and the
    // empty slots between them take no position.
    const char* files[] = {"Week 3.02", "Alpha.03", ".07", "Weekly.012"};
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(games[p].m_Name, names[p]) << p;
        EXPECT_EQ(games[p].m_FileName, files[p]) << p;
        EXPECT_EQ(games[p].m_Date, "12/5/1999") << p;
    }
    // Slot n is at index n - 1, so slots 2, 3, 7 and 12 set indexes 1, 2, 6 and 11.
    const std::array<uint8_t, 12> present = {0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    EXPECT_EQ(m_frontEnd->SlotPresent(), present);
    EXPECT_EQ(m_frontEnd->AutoSavePresent(), 1);
    // A position in the packed list, not a slot number: the auto-save is slot 12 but the fourth
    // entry, counted from 0.
    EXPECT_EQ(m_frontEnd->AutoSavePosition(), 3);

    host::Window* list = ListBox();
    // This fill adds its lines after those already in the box, unlike the multiplayer fill, which
    // replaces them.
    host::sendMessage(*list, host::msg::kLbAddString, 0, reinterpret_cast<intptr_t>("kept"));
    m_frontEnd->FillSavedGameList(list);
    EXPECT_EQ(ListLines(list), (std::vector<std::string>{"kept", "[12/5/1999] - Week 3", "[12/5/1999] - Alpha",
                                                     "[12/5/1999] - .07", "[12/5/1999] - Weekly"}));
}

TEST_F(SavedGameLists, SlotsTwoAndTwelveOnlyGiveTwoLinesWithTheAutoSaveSecond) {
    Write({"Week 3.02", "Weekly.012"});
    m_frontEnd->ScanSavedGames();
    EXPECT_EQ(m_frontEnd->SavedGameCount(), 2);
    EXPECT_EQ(m_frontEnd->SavedGames()[0].m_FileName, "Week 3.02");
    EXPECT_EQ(m_frontEnd->SavedGames()[1].m_FileName, "Weekly.012");
    // With only slots 2 and 12 filled, the auto-save moves up to position 1, so the position has
    // to be worked out anew by each scan.
    EXPECT_EQ(m_frontEnd->AutoSavePosition(), 1);
}

TEST_F(SavedGameLists, NoFolderGivesEmptyLists) {
    m_frontEnd->ScanSavedGames();
    m_frontEnd->ScanMultiplayerSavedGames();
    EXPECT_EQ(m_frontEnd->SavedGameCount(), 0);
    EXPECT_EQ(m_frontEnd->AutoSavePresent(), 0);
    EXPECT_TRUE(m_frontEnd->MultiplayerSavedGames().empty());
    host::Window* list = ListBox();
    m_frontEnd->FillMultiplayerSavedGameList(list);
    EXPECT_TRUE(ListLines(list).empty());
}

TEST_F(SavedGameLists, MultiplayerSavesAreListedNewestFirstWhateverTheirExtension) {
    Write({"Multiplayer"});
    m_frontEnd->ScanMultiplayerSavedGames();
    EXPECT_EQ(MultiplayerNames(), (std::vector<std::string>{"Four Corners", "Week 3", "Old Town"}));
    const auto& games = m_frontEnd->MultiplayerSavedGames();
    EXPECT_EQ(games[0].m_FileName, "Four Corners.012");
    // All three saves carry the same date, so only the time of day can order them: minute 3 is at
    // the top and minute 0 at the bottom.
    EXPECT_EQ(games[0].m_Time.minute, 3);
    EXPECT_EQ(games[2].m_Time.minute, 0);
    EXPECT_EQ(games[1].m_Date, "12/5/1999");

    // A rescan replaces the list: a later .011 goes on top, other files are not saves.
    WriteAt("Multiplayer Saved Games\\Latest.011", dq::kFixtureTime + 600);
    // This file has the latest time of all and would head the list if its extension were accepted,
    // so its absence shows that .02 is passed over here.
    WriteAt("Multiplayer Saved Games\\Single.02", dq::kFixtureTime + 900);
    m_frontEnd->ScanMultiplayerSavedGames();
    EXPECT_EQ(MultiplayerNames(), (std::vector<std::string>{"Latest", "Four Corners", "Week 3", "Old Town"}));
    host::Window* list = ListBox();
    // A fill that kept old lines would give five lines with "stale" at the top; the four expected
    // are the saves alone.
    host::sendMessage(*list, host::msg::kLbAddString, 0, reinterpret_cast<intptr_t>("stale"));
    m_frontEnd->FillMultiplayerSavedGameList(list);
    EXPECT_EQ(ListLines(list).size(), 4u);
    EXPECT_EQ(ListLines(list)[0], "[12/5/1999] - Latest");
}

TEST_F(SavedGameLists, SavesOfTheSameTimeKeepTheOrderTheyWereFoundIn) {
    // Written in reverse alphabetical order, so a sort that fell back on names, or one that did
    // not keep equal entries in place, would be noticed.
    WriteAt("Multiplayer Saved Games\\Zebra.011", dq::kFixtureTime);
    WriteAt("Multiplayer Saved Games\\Alpha.012", dq::kFixtureTime);
    m_frontEnd->ScanMultiplayerSavedGames();
    EXPECT_EQ(MultiplayerNames(), (std::vector<std::string>{"Zebra", "Alpha"}));
}

TEST(SaveTimes, CompareByCalendarFieldsOnly) {
    // The fields are year, month, day of the week, day, hour, minute, second and milliseconds: 15
    // June 1999, 12:30:15.
    const host::SystemTime base{1999, 6, 0, 15, 12, 30, 15, 0};
    // Works on a copy of the base, so a case differs only in the fields its change names.
    auto with = [&](auto change) {
        host::SystemTime t = base;
        change(t);
        return t;
    };
    // Each later in one field and earlier in the ones after it.
    const struct {
        const char* name;
        host::SystemTime later;
    } cases[] = {
        {"year", with([](host::SystemTime& t) { t.year = 2000, t.month = 1; })},
        {"month", with([](host::SystemTime& t) { t.month = 7, t.day = 1; })},
        {"day", with([](host::SystemTime& t) { t.day = 16, t.hour = 0; })},
        {"hour", with([](host::SystemTime& t) { t.hour = 13, t.minute = 0; })},
        {"minute", with([](host::SystemTime& t) { t.minute = 31, t.second = 0; })},
        {"second", with([](host::SystemTime& t) { t.second = 16; })},
    };
    for (const auto& c : cases) {
        // Both directions are checked. In the year case, January 2000 must come out later than
        // June 1999 although its month is smaller, which fails if a lower field is compared before
        // a higher one.
        EXPECT_EQ(CompareSaveTimes(c.later, base), 1) << c.name;
        EXPECT_EQ(CompareSaveTimes(base, c.later), -1) << c.name;
    }
    const host::SystemTime other = with([](host::SystemTime& t) { t.dayOfWeek = 3, t.milliseconds = 999; });
    EXPECT_EQ(CompareSaveTimes(other, base), 0) << "day of the week and milliseconds";
}

TEST(SaveNames, CutAtTheLastDotUnlessItOpensTheName) {
    // In "..011" the last dot is the second character, so a single dot is left. In ".07" it is the
    // first, and cutting there would leave an empty name, so the text stays whole. Texts without a
    // dot are unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"Week 3.011", "Week 3"}, {".07", ".07"}, {"a.b.012", "a.b"}, {"plain", "plain"}, {"", ""},
                 {"..011", "."}};
    for (const auto& c : cases) {
        // The name is cut in place, so the constant text is first copied into a buffer that can be
        // written to.
        char text[32];
        std::snprintf(text, sizeof text, "%s", c.in);
        StripExtension(text);
        EXPECT_STREQ(text, c.out) << c.in;
    }
}

TEST_F(SavedGameLists, DescriptionsComeFromTheSavedOptions) {
    Write();
    // It takes slot 5 and so a position of its own, which moves .07 to position 3 and the
    // auto-save to position 4.
    SaveFile("Broken.05");  // not a chunk file
    m_frontEnd->ScanSavedGames();
    m_frontEnd->ScanMultiplayerSavedGames();
    // Neither value is expected from a readable save, so finding them afterwards proves that a
    // failed description left the options alone.
    GameOptions marker;
    marker.m_GameType = 9;
    marker.m_StartingMoney = 4242;
    const struct {
        bool multiplayer;
        // A position in the list of the last scan. Those outside it, such as 5 with five saves or
        // -1 for no selection, must be handled like an unreadable file.
        int32_t position;
        const char* text;  // null: empty and the options left as they were
        // The type chooses the opening sentence: 0 normal length, 1 blocks, 2 assets, 3 weeks.
        // Type 4 has none, so its text starts with the line break.
        uint8_t type;
    } cases[] = {
        {false, 0, "Short game. The winner will be the first Gang Leader to control 250 blocks.\nEconomy=Normal\nOpponents=Aggressive", 1},
        {false, 1, "Short game. The winner will be the first Gang Leader to possess $250,000 of assets.\nEconomy=Weak\nOpponents=Normal", 2},
        {false, 2, nullptr, 0},  // Broken.05
        {false, 3, nullptr, 0},  // .07 has no options chunk
        {false, 4, "Normal length game.\nEconomy=Strong\nOpponents=Random", 0},
        {false, 5, nullptr, 0},  // past the list
        {true, 0, "\nEconomy=Strong\nOpponents=Aggressive", 4},
        {true, 2, "Short game. The winner will be the most powerful Gang Leader after 40 game weeks.\nEconomy=Normal\nOpponents=Normal", 3},
        {true, -1, nullptr, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.multiplayer) + "/" + std::to_string(c.position));
        // A reference to the front end's own options, since describing a save also loads its
        // options into them.
        GameOptions& options = c.multiplayer ? m_frontEnd->MultiplayerOptions() : m_frontEnd->Options();
        options = marker;
        // Old text that must be replaced, or emptied when there is nothing to describe.
        std::string text = "old";
        if (c.multiplayer)
            m_frontEnd->DescribeMultiplayerSavedGame(c.position, text);
        else
            m_frontEnd->DescribeSavedGame(c.position, text);
        if (!c.text) {
            EXPECT_EQ(text, "");
            EXPECT_EQ(options.m_GameType, 9);
            EXPECT_EQ(options.m_StartingMoney, 4242);
            continue;
        }
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(options.m_GameType, c.type);
        EXPECT_EQ(options.m_StartingMoney, 5000);
        // Whatever cursor is shown during the reading, the arrow has to be back when the call
        // returns.
        EXPECT_EQ(host::currentCursor(), host::CursorShape::Arrow);
    }
    EXPECT_EQ(Dword("DEFAULT_GAMETYPE"), 0xDEADu) << "the registry is not touched";
}

TEST_F(SavedGameLists, DeleteAsksFirstThenRemovesTheFileAndListsTheRestAgain) {
    Write({"Multiplayer"});
    m_frontEnd->ScanMultiplayerSavedGames();
    host::Window* list = ListBox();
    m_frontEnd->FillMultiplayerSavedGameList(list);
    // Nothing selected: no question.
    m_frontEnd->DeleteMultiplayerSavedGame(list);
    EXPECT_TRUE(host::headless::messageBoxes().empty());

    host::sendMessage(*list, host::msg::kLbSetCurSel, 1, 0);
    // The answer has to be waiting before the call, because the question is asked and answered
    // inside it.
    host::headless::queueMessageBoxAnswer(host::MessageBoxAnswer::No);
    m_frontEnd->DeleteMultiplayerSavedGame(list);
    ASSERT_EQ(host::headless::messageBoxes().size(), 1u);
    const auto box = host::headless::messageBoxes()[0];
    EXPECT_EQ(box.text, "Delete?");
    EXPECT_EQ(box.caption, "");
    EXPECT_EQ(box.buttons, host::MessageBoxButtons::YesNo);
    // After No, both the lines and the file are still there.
    EXPECT_EQ(ListLines(list).size(), 3u);
    EXPECT_TRUE(host::fileExists("Multiplayer Saved Games\\Week 3.011"));

    host::sendMessage(*list, host::msg::kLbSetCurSel, 1, 0);
    host::headless::queueMessageBoxAnswer(host::MessageBoxAnswer::Yes);
    m_frontEnd->DeleteMultiplayerSavedGame(list);
    EXPECT_FALSE(host::fileExists("Multiplayer Saved Games\\Week 3.011"));
    // The test makes no scan or fill of its own after Yes, so the delete itself must have renewed
    // both the front end's list and the lines in the box.
    EXPECT_EQ(MultiplayerNames(), (std::vector<std::string>{"Four Corners", "Old Town"}));
    EXPECT_EQ(ListLines(list), (std::vector<std::string>{"[12/5/1999] - Four Corners", "[12/5/1999] - Old Town"}));
}

}  // namespace
}  // namespace fe_test
