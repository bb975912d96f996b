// The data editor's working copy of K7D.MAN: reading, writing back, exchanging teams.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/qv57/league_data.h"
#include "league/editor_daten.h"
#include "league/spieldaten.h"
#include "platform/game_calls.h"
#include "platform/kit/tests/dialog_protokoll.h"
#include "world_fixture.h"

namespace {

// Checks the editor's in-memory copy of K7D.MAN against the file on disk. Each test starts from a
// freshly written data set whose bytes are kept in m_original, with the editor's memory already
// allocated. It then loads the copy, inspects or changes it through Editor_Daten, and often writes
// it back and compares the result. Tests that need a shortened, reshaped or damaged file alter a
// copy of m_original, put it in place of K7D.MAN and load afterwards.
class EditorData : public leaguetest::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        writeData();
        // Read before a test can touch the file, because it serves both as the reference for byte
        // comparisons and as the raw material for altered files.
        m_original = datakit::readFile(file("daten", "K7D.MAN"));
        ASSERT_TRUE(Editor_Speicher_Anlegen());
    }
    void TearDown() override {
        // Also runs after tests that have already released the copy, so releasing twice has to be
        // harmless.
        Editor_Speicher_Freigeben();
        WorldTest::TearDown();
    }
    std::vector<uint8_t> m_original;
};

TEST_F(EditorData, AnUnchangedFileWritesBackByteForByte) {
    ASSERT_TRUE(Editor_Daten_Laden());
    ASSERT_TRUE(Editor_Daten_Schreiben());
    EXPECT_EQ(datakit::readFile(file("daten", "K7D.MAN")), m_original);
}

// No screen answers the question: the changes are not kept.
TEST_F(EditorData, LeavingWithoutKeepingUndoesThePortraitsOnceAndFreesTheCopy) {
    ASSERT_TRUE(Editor_Daten_Laden());
    std::strcpy(Editor_Daten->Teamnamen[3], "Umbenannt");
    // Both files exist, but only 7 is listed as changed, so exactly one of them may disappear.
    for (const char* name : {"0007.sav", "0123.sav"}) ASSERT_TRUE(datakit::writeFile(file("spbilder", name), {1, 2}));
    Editor_Portraets_Geaendert = {7};
    Editor_Wappen_Geaendert.clear();
    // Cleared once for the first Restore. The second Restore further down runs without clearing it
    // again and must then leave the recreated portrait alone.
    Editor_Gefragt = 0;
    // The question asks with the plain pair of labels.
    std::vector<const char*> texts(Text_Anzahl, nullptr);
    texts[327] = "Erster", texts[334] = "Zweiter";
    const char** table = Text_Tabelle;
    // The table points into a local vector, so the old pointer has to be put back before the test
    // ends. Entries other than 327 and 334 are null, which ties the question to these two labels.
    Text_Tabelle = texts.data();
    kittest::Dialog_Protokoll boxes;
    Restore();
    Text_Tabelle = table;
    EXPECT_EQ(boxes.Boxen(), std::vector<std::string>{boxes.Frage("Erster", "Zweiter")});
    EXPECT_FALSE(std::filesystem::exists(file("spbilder", "0007.sav")));
    EXPECT_TRUE(std::filesystem::exists(file("spbilder", "0123.sav"))) << "not changed in the editor";
    EXPECT_EQ(datakit::readFile(file("daten", "K7D.MAN")), m_original);
    EXPECT_EQ(Editor_Daten, nullptr);
    // Left again without entering anew: no second question, nothing undone.
    ASSERT_TRUE(Editor_Speicher_Anlegen());
    ASSERT_TRUE(datakit::writeFile(file("spbilder", "0007.sav"), {1, 2}));
    Restore();
    EXPECT_TRUE(std::filesystem::exists(file("spbilder", "0007.sav")));
    EXPECT_EQ(Editor_Daten, nullptr);
}

TEST_F(EditorData, TheForeignSquadsAreTheFixedPlayers) {
    ASSERT_TRUE(Editor_Daten_Laden());
    for (int i = 0; i < 48; ++i) {
        // Each foreign squad has 16 slots but only 15 fixed players. Squad 1 starts at slot 2176
        // with player 1815, and squad 47 ends with player 2519 in slot 2926.
        for (int j = 0; j < 15; ++j) EXPECT_EQ(Editor_Daten->Kader[2160 + 16 * i + j], 1800 + 15 * i + j);
        EXPECT_EQ(Editor_Daten->Kader[2160 + 16 * i + 15], 4095);
    }
    // These slots carry on the numbering without a gap: slot 3096 holds player 2520 and slot 3149
    // holds player 2573.
    for (int s = 3096; s < 3150; ++s) EXPECT_EQ(Editor_Daten->Kader[s], s - 576);
    EXPECT_STREQ(Editor_Daten->Teamnamen[357], "Deutschland");
    EXPECT_EQ(Get_Editor_Spieler_Nation(2543), 1);
    EXPECT_EQ(Get_Editor_Spieler_Nation(2573), 4);
}

TEST_F(EditorData, AFileWithoutSampleNumbersGainsThem) {
    auto shorter = m_original;
    // Cuts the file where its optional part begins, so the loader has to supply the numbers
    // itself: index plus one for teams and players alike.
    shorter.resize(datakit::qv57::k7dOptionalStart(shorter));
    ASSERT_TRUE(datakit::writeFile(file("daten", "K7D.MAN"), shorter));
    ASSERT_TRUE(Editor_Daten_Laden());
    EXPECT_EQ(Editor_Daten->Team_Sprachnummer[0], 1);
    EXPECT_EQ(Editor_Daten->Team_Sprachnummer[418], 419);
    EXPECT_EQ(Editor_Daten->Spieler_Sprachnummer[2573], 2574);
    ASSERT_TRUE(Editor_Daten_Schreiben());
    const auto written = datakit::readFile(file("daten", "K7D.MAN"));
    ASSERT_EQ(written.size(), m_original.size());
    const size_t at = datakit::qv57::k7dOptionalStart(written);
    EXPECT_EQ(written[at], 1);
    // Numbers are stored as two bytes, low byte first: 419 becomes 163 and 1. The 419 teams fill
    // 838 bytes, which is why the players' first number is expected at offset 838.
    EXPECT_EQ(written[at + 2 * 418], 419 & 0xFF);
    EXPECT_EQ(written[at + 2 * 418 + 1], 419 >> 8);
    EXPECT_EQ(written[at + 838], 1) << "the players' block follows";
}

// Fills both names without writing a terminator, so it counts on the byte behind the letters
// already being zero in the loaded copy.
void long_names(Editor_Daten_Block& d) {
    std::memset(d.Teamnamen[5], 'A', 19);
    std::memset(d.Stadionnamen[5], 'S', 29);
}

TEST_F(EditorData, LongNamesAreCutToTheirFields) {
    // A pool whose team name 5 runs far beyond its field: the name is cut, the others stay.
    ASSERT_TRUE(Editor_Daten_Laden());
    const std::string six = Editor_Daten->Teamnamen[6];
    std::string pool;
    // The pool is simply the names one after another, each closed by a zero byte. A reader that
    // stopped at the field width instead of at that zero would take the rest of name 5 for name 6.
    for (int t = 0; t < 419; ++t) pool += (t == 5 ? std::string(45, 'L') : std::string(Editor_Daten->Teamnamen[t])) + '\0';
    // Rebuild the file with that pool in place of the team names.
    auto k7d = m_original;
    const size_t team_pool = 14 + 3146;
    const size_t old_size = size_t(k7d[4] | k7d[5] << 8);
    k7d.erase(k7d.begin() + long(team_pool), k7d.begin() + long(team_pool + old_size));
    k7d.insert(k7d.begin() + long(team_pool), pool.begin(), pool.end());
    // Bytes 4 and 5 hold the pool's length, low byte first, and have to match the new pool, since
    // the old length was taken from there to find its end.
    k7d[4] = uint8_t(pool.size());
    k7d[5] = uint8_t(pool.size() >> 8);
    ASSERT_TRUE(datakit::writeFile(file("daten", "K7D.MAN"), k7d));
    ASSERT_TRUE(Editor_Daten_Laden());
    EXPECT_EQ(std::string(Editor_Daten->Teamnamen[5]), std::string(19, 'L'));
    EXPECT_EQ(Editor_Daten->Teamnamen[6], six);
    EXPECT_STREQ(Editor_Daten->Teamnamen[357], "Deutschland");
    // Names that fill their fields are written whole.
    long_names(*Editor_Daten);
    ASSERT_TRUE(Editor_Daten_Schreiben());
    ASSERT_TRUE(Editor_Daten_Laden());
    EXPECT_EQ(std::string(Editor_Daten->Teamnamen[5]), std::string(19, 'A'));
    EXPECT_EQ(std::string(Editor_Daten->Stadionnamen[5]), std::string(29, 'S'));
}

TEST_F(EditorData, ExchangingTwoTeams) {
    ASSERT_TRUE(Editor_Daten_Laden());
    const std::string a = Editor_Daten->Teamnamen[3], b = Editor_Daten->Teamnamen[40];
    // A club's squad begins at 24 times its number, so the compared slots are 72 and 960.
    const uint16_t slot_a = Editor_Daten->Kader[24 * 3], slot_b = Editor_Daten->Kader[24 * 40];
    const uint32_t capacity_a = Editor_Daten->Basiswert[3];
    Editor_Vereine_Tauschen(3, 40);
    EXPECT_EQ(Editor_Daten->Teamnamen[3], b);
    EXPECT_EQ(Editor_Daten->Teamnamen[40], a);
    EXPECT_EQ(Editor_Daten->Kader[24 * 3], slot_b);
    EXPECT_EQ(Editor_Daten->Kader[24 * 40], slot_a);
    EXPECT_EQ(Editor_Daten->Basiswert[40], capacity_a);
    // Squads of different sizes stay where they are.
    const uint16_t foreign = Editor_Daten->Kader[2160];
    // Team 90 is the first with a 16-slot squad, starting at 24 * 90 = 2160. Exchanging 24 slots
    // with it would run into the squad behind it.
    Editor_Vereine_Tauschen(3, 90);
    EXPECT_EQ(Editor_Daten->Kader[2160], foreign);
    EXPECT_EQ(Editor_Daten->Kader[24 * 3], slot_b);
}

TEST_F(EditorData, AMissingFileIsNoWorkingCopy) {
    std::filesystem::remove(file("daten", "K7D.MAN"));
    EXPECT_FALSE(Editor_Daten_Laden());
    Editor_Speicher_Freigeben();
    EXPECT_FALSE(Editor_Daten_Schreiben());
}

TEST_F(EditorData, AWrongMarkEndsTheProgram) {
    // In this style the child process runs the test again from its start up to the exit statement,
    // so the fixture and the altered file are set up there as well.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    auto k7d = m_original;
    k7d[0] = 'X';
    ASSERT_TRUE(datakit::writeFile(file("daten", "K7D.MAN"), k7d));
    EXPECT_EXIT(Editor_Daten_Laden(), testing::ExitedWithCode(1), "FALSCHES QV57-DATENFILE!!");
}

}  // namespace
