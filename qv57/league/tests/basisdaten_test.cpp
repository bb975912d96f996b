// The base data at start: texts, presets and the world file, their optional blocks, the
// starting skills, and the fatal ends of a damaged installation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/league_data.h"
#include "datakit/qv57/texts.h"
#include "league/aufstellung.h"
#include "league/basisdaten.h"
#include "league/editor_daten.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "platform/game_calls.h"
#include "platform/system/memory.h"
#include "world_fixture.h"

namespace {

using leaguetest::WorldTest;

// Tests in which the load has to return. Those in which it ends the process use BaseDataDeath
// below.
class BaseData : public WorldTest {};

TEST_F(BaseData, TextsPresetsAndTablesComeFromTheFiles) {
    load();
    const auto texts = datakit::qv57::defaultTexts();
    ASSERT_NE(Text_Tabelle, nullptr);
    for (int n : {0, 383, 500, 537, 809, 837, 1381}) EXPECT_EQ(Text(n), texts[size_t(n)]) << "text " << n;
    // Text 590 is the indoor tournament's own buffer.
    EXPECT_EQ(Text_Tabelle[590], Hallen_Titel);
    // The title buffer is expected to hold at most the first 35 characters, so a longer text 590
    // counts as correct when it arrives cut.
    EXPECT_EQ(std::string(Hallen_Titel), texts[590].substr(0, 35));

    const auto men = datakit::qv57::k7Men();
    const auto dat = datakit::qv57::k7Dat();
    for (int m = 0; m < 5; ++m) EXPECT_EQ(std::memcmp(Manager_Menue[m], men.data(), 864), 0);
    for (int m = 0; m < 4; ++m) {
        // The file stores the low byte first, so bytes 0 and 1 form the first entry. Every manager
        // gets the same preset.
        EXPECT_EQ(Aufstellung_Vorlage[m][0][0][0], int32_t(dat[0] | dat[1] << 8));
        // The last entry: with 2 x 8 x 22 entries of four bytes, [1][7][21] is number (8 + 7) * 22
        // + 21 = 351 and starts at byte 1404. The roles follow directly at 1408. Only the entry's
        // low two bytes are read here, so the value must fit in them.
        EXPECT_EQ(Aufstellung_Vorlage[m][1][7][21], int32_t(dat[1404] | dat[1405] << 8));
        EXPECT_EQ(std::memcmp(Aufstellung_Rollen[m], dat.data() + 1408, 704), 0);
        EXPECT_EQ(Zugfolge[m], m);
        EXPECT_EQ(Manager_Optionen[m][0], 1);
    }
    EXPECT_EQ(std::string(Team_Name_Text(357)), "Deutschland");
    EXPECT_EQ(std::string(Team_Name_Text(358)), "England");
    EXPECT_EQ(std::string(Liga_Name[5]), Text(566));
    EXPECT_EQ(Liga_Name[2], Liga_Name[3]) << "the two third-level leagues share a name";
    EXPECT_NE(Liga_Name[1], Liga_Name[2]);
    for (int i = 0; i < Anzahl_Teams; ++i) EXPECT_EQ(Team_Herkunft[i], i);
    EXPECT_EQ(Einstellungen[175], 2);
    EXPECT_EQ(Einstellungen[88], 3);
    EXPECT_EQ(Einstellungen[9 * 13 + 8], 100);
    // Pitch depths by zone x * 19 / 350: the keeper's zone ends below x 19, the forwards' starts
    // at x 258.
    for (auto [x, kind] : {std::pair{0, 0}, {18, 0}, {19, 1}, {147, 1}, {148, 2}, {257, 2}, {258, 3}, {350, 3}})
        EXPECT_EQ(Position_Nach_Tiefe[x], kind) << "depth " << x;
}

TEST_F(BaseData, SlotsAndSquadsAfterLoading) {
    load();
    for (int s = Slot_Ende_Vereine; s < Slot_Nationalkader; ++s) EXPECT_EQ(Kader_Slots[s], Kein_Spieler);
    // The slots from Anzahl_Slots on hold consecutive players: the first holds 2520, the next
    // 2521.
    for (int s = Anzahl_Slots; s < Slot_Tabelle_Groesse; ++s) EXPECT_EQ(Kader_Slots[s], 2520 + s - Anzahl_Slots);
    for (uint16_t club = 0; club < Anzahl_Ligavereine; ++club)
        EXPECT_EQ(Kader_Anzahl(club, 2), club < 90 ? 20 : 15) << "club " << club;
    // A squad keeps its players' places as shirt numbers.
    EXPECT_EQ(Spieler_Nummer[Kader_Slots[24 * 5 + 7]] & 0x1F, 7);
    // From player 2542 on the nations come in pairs and repeat after eight players: 2542 and 2543
    // have nation 1, 2544 has nation 2, and 2550 has nation 1 again.
    for (int p = 2542; p < Anzahl_Spieler; ++p) {
        static const uint8_t nations[8] = {1, 1, 2, 2, 3, 3, 4, 4};
        EXPECT_EQ(Get_Spieler_Nation(uint16_t(p)), nations[(p - 2542) % 8]);
    }
    // Every goalkeeper has his depth 0 and lateral place 3; nobody starts injured.
    for (int p = 0; p < Anzahl_Spieler; ++p) {
        // The low two status bits give the kind of player, and 0 is a goalkeeper.
        if ((Spieler_Status[p] & 3) == 0) {
            // The mask covers bits 21 to 26. The expected value is 3 << 24, so the depth in bits
            // 21 to 23 is 0 and the lateral place above it is 3.
            EXPECT_EQ(Spieler_Skills[p] & 0x07E00000u, 0x3000000u) << p;
        }
        EXPECT_EQ(Spieler_Skills[p] >> 27, 0u);
        const uint32_t age = Spieler_Status[p] >> 21 & 0x1F;
        EXPECT_GE(age, 2u);
        EXPECT_LE(age, 5u);
    }
}

// With every base byte neutral, each club's players sit around the target of its rank.
void neutral(Editor_Daten_Block& d) { std::fill(std::begin(d.Spieler_Basisbyte), std::end(d.Spieler_Basisbyte), 1); }

TEST_F(BaseData, StartingSkillsRunDownTheLeagueFromItsTopToItsBottom) {
    load(neutral);
    struct Case {
        uint16_t club;
        int32_t target;
    };
    // The bounds lie a tenth of the target to either side, in whole numbers and clamped to 10..99.
    // Target 92 gives 83..99 because 101 is cut, target 23 gives 21..25, and target 6 leaves
    // exactly 10.
    const Case cases[] = {{0, 92}, {1, 90}, {17, 70}, {18, 69}, {72, 23}, {89, 6}, {90, 90}, {102, 95}};
    for (const auto& c : cases) {
        uint16_t first;
        uint8_t count;
        Get_Kader_Bereich(c.club, &first, &count);
        for (int s = first; s < first + count; ++s) {
            // The player number is the low 12 bits of a slot; the bits above must be masked off
            // before it serves as an index.
            const uint16_t p = Kader_Slots[s] & 0x0FFF;
            if (p == Kein_Spieler) continue;
            const int32_t lo = std::clamp(c.target - c.target / 10, 10, 99);
            const int32_t hi = std::clamp(c.target + c.target / 10, 10, 99);
            // Two skills follow the club's rank. They are seven-bit fields starting at bits 14 and
            // 7.
            for (int shift : {14, 7}) {
                const int32_t skill = int32_t(Spieler_Skills[p] >> shift & 0x7F);
                EXPECT_GE(skill, lo) << "club " << c.club << " player " << p;
                EXPECT_LE(skill, hi) << "club " << c.club << " player " << p;
            }
            // The third skill, in the lowest seven bits, has the same range of 35..65 for every
            // club, whatever its target.
            const int32_t c_skill = int32_t(Spieler_Skills[p] & 0x7F);
            EXPECT_GE(c_skill, 35);
            EXPECT_LE(c_skill, 65);
        }
    }
}

// The foreign-squads variant of the data set: every player of a nation that does not count as
// equal, so that any eleven holds four foreigners; an unknown variant is refused.
TEST_F(BaseData, TheForeignSquadsVariantMakesEveryPlayerAForeigner) {
    // The variant changes files already written, so the order is write, apply, load.
    writeData();
    EXPECT_FALSE(datakit::applyVariant("qv57", "no_such_variant", m_root));
    ASSERT_TRUE(datakit::applyVariant("qv57", "foreign_squads", m_root));
    Basisdaten_Laden();
    int players = 0;
    for (int s = 0; s < Slot_Ende_Vereine; ++s) {
        const uint16_t p = Kader_Slots[s] & 0x0FFF;
        if (p >= Anzahl_Spieler) continue;
        ++players;
        EXPECT_FALSE(Nation_Gleichgestellt(Get_Spieler_Nation(p))) << "player " << p;
    }
    // Guards against a loop that passes because it skipped nearly every slot as empty.
    EXPECT_GT(players, 1000);
}

TEST_F(BaseData, AFileEndingAfterTheStatusWordsGetsSampleNumbersAndNoClubBaseData) {
    writeData();
    auto k7d = datakit::readFile(file("daten", "K7D.MAN"));
    // Cutting the file where its optional blocks begin leaves the part before them unchanged, so
    // the load must succeed and fill in defaults.
    k7d.resize(datakit::qv57::k7dOptionalStart(k7d));
    ASSERT_TRUE(datakit::writeFile(file("daten", "K7D.MAN"), k7d));
    Basisdaten_Laden();
    for (int i = 0; i < Anzahl_Teams; ++i) EXPECT_EQ(Team_Sprachnummer[i], i + 1);
    for (int p = 0; p < Anzahl_Spieler; ++p) EXPECT_EQ(Spieler_Sprachnummer[p], p + 1);
    for (int c = 0; c < Anzahl_Vereine; ++c) {
        // Without the block every base value is 0 except that of club 50, which is 204.
        EXPECT_EQ(Verein_Basiswert[c], 50 == c ? 204u : 0u);
        EXPECT_EQ(Verein_Ort_X[c], 0);
        EXPECT_EQ(Verein_Basisbyte[c], 0);
    }
    // No base bytes: the first four players are marked.
    EXPECT_EQ(Spieler_Basisbyte[0], 3);
    EXPECT_EQ(Spieler_Basisbyte[3], 3);
    EXPECT_EQ(Spieler_Basisbyte[4], 0);
}

// Gives every player sample number 7, which differs from the default of player number plus one.
// The test can thus tell a block that was read from one that was passed over.
void sample_204(Editor_Daten_Block& d) {
    d.Team_Sprachnummer[200] = 204;
    for (auto& n : d.Spieler_Sprachnummer) n = 7;
}

TEST_F(BaseData, ASampleNumber204AtTeam200ReadsAsNoSampleBlocks) {
    load(sample_204);
    EXPECT_EQ(Team_Sprachnummer[200], 201);
    EXPECT_EQ(Spieler_Sprachnummer[10], 11) << "block 28 counts as absent too";
    // The blocks behind are still read in their places.
    EXPECT_GE(Verein_Basiswert[0], 1000u);
}

TEST_F(BaseData, TextsPastTheBlockAreEmpty) {
    writeData();
    std::vector<std::string> few = {"null", "eins", "zwei"};
    // The block holds texts 0 to 2 only, so 3 is the first number past its end.
    ASSERT_TRUE(datakit::writeFile(file("text", "textd.blk"), datakit::qv57::textdBlk(few)));
    Basisdaten_Laden();
    EXPECT_STREQ(Text(2), "zwei");
    EXPECT_STREQ(Text(3), "");
    EXPECT_STREQ(Text_Tabelle[1381], "");
}

TEST_F(BaseData, TheStartOptionSkipsTheVersionTest) {
    writeData();
    ASSERT_TRUE(datakit::writeFile(file("text", "textd.blk"),
                                   datakit::qv57::textdBlk(datakit::qv57::defaultTexts(), 0xAB)));
    // Must be set before the load. The same 0xAB text file without it is fatal, as
    // AnOldTextFileEndsTheProgram shows.
    Startparameter = 1;
    Basisdaten_Laden();
    EXPECT_STREQ(Text(837), datakit::qv57::defaultTexts()[837].c_str());
}

// The fatal ends run in a child process: the program ends there.
class BaseDataDeath : public WorldTest {
protected:
    void SetUp() override {
        // In this style the child starts the test binary anew and runs the test from its
        // beginning, so SetUp and the changes to the files are repeated there before the fatal
        // call.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        WorldTest::SetUp();
        writeData();
    }
};

TEST_F(BaseDataDeath, AnOldTextFileEndsTheProgram) {
    ASSERT_TRUE(datakit::writeFile(file("text", "textd.blk"),
                                   datakit::qv57::textdBlk(datakit::qv57::defaultTexts(), 0xAB)));
    EXPECT_EXIT(Basisdaten_Laden(), testing::ExitedWithCode(1), "ALTES DATENFILE: TEXTD.BLK");
}

TEST_F(BaseDataDeath, ANegativeTextBlockSizeIsRefused) {
    auto blk = datakit::readFile(file("text", "textd.blk"));
    // Sets the top bit of the size, which makes it negative when read as a signed number.
    blk[2] = 0x80;
    ASSERT_TRUE(datakit::writeFile(file("text", "textd.blk"), blk));
    EXPECT_EXIT(Basisdaten_Laden(), testing::ExitedWithCode(1), "TEXTD.BLK");
}

TEST_F(BaseDataDeath, AWrongWorldFileMarkEndsTheProgram) {
    auto k7d = datakit::readFile(file("daten", "K7D.MAN"));
    // Changes the last byte of the four-byte mark; the pool sizes start right behind it at byte 4.
    k7d[3] = 'X';
    ASSERT_TRUE(datakit::writeFile(file("daten", "K7D.MAN"), k7d));
    EXPECT_EXIT(Basisdaten_Laden(), testing::ExitedWithCode(1), "nicht aktuell");
}

TEST_F(BaseDataDeath, ANameOffsetOutsideItsPoolEndsTheProgram) {
    auto k7d = datakit::readFile(file("daten", "K7D.MAN"));
    size_t pools = 0;
    // Adds up the five pool sizes, each two bytes with the low byte first, at bytes 4 to 13.
    for (int i = 0; i < 5; ++i) pools += size_t(k7d[size_t(4 + 2 * i)] | k7d[size_t(5 + 2 * i)] << 8);
    // The team name offsets lie behind the 14 bytes of mark and sizes, a block of 3146 bytes and
    // all five pools.
    const size_t team_names = 14 + 3146 + pools;
    // Entry 5 of the two-byte offsets becomes 0xFFFF, that is 65535, which lies past the end of
    // the pool.
    k7d[team_names + 2 * 5] = 0xFF;
    k7d[team_names + 2 * 5 + 1] = 0xFF;
    ASSERT_TRUE(datakit::writeFile(file("daten", "K7D.MAN"), k7d));
    EXPECT_EXIT(Basisdaten_Laden(), testing::ExitedWithCode(1), "K7D.MAN");
}

TEST_F(BaseDataDeath, MissingPresetsEndTheProgram) {
    std::filesystem::remove(file("daten", "K7.DAT"));
    EXPECT_EXIT(Basisdaten_Laden(), testing::ExitedWithCode(1), "K7.DAT");
}

TEST_F(BaseDataDeath, ARefusedAllocationEndsTheProgram) {
    // The memory is set up again inside the statement, so only the child runs with the small pool.
    // The parent keeps its own for TearDown.
    EXPECT_EXIT(
        {
            M_Exit();
            M_Init(60000, 60000, 0);
            Basisdaten_Laden();
        },
        testing::ExitedWithCode(1), "Nicht gen");
}

}  // namespace
