// The world file's blocks of the city itself: the economy's figures over the text tables
// (never past them), the election without its hold flag, the report's entry types, the
// junctions' direction words and the block sizes the map is made for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/economy.h"
#include "map/stream_io.h"
#include "movement/junction.h"
#include "net/net_session.h"
#include "shell/app_state.h"
#include "shell/shell_globals.h"
#include "weekly/election.h"
#include "weekly/last_week_report.h"
#include "world_file_fixture.h"

namespace {

using namespace mapio;

// Writing moves the buffer's position, so it is set back to 0 and the next read starts at the
// first byte. An empty vector skips the write and still rewinds.
void Fill(CBuffer& b, const std::vector<uint8_t>& bytes) {
    if (!bytes.empty()) b.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    b.Seek(0);
}

// Copies the whole buffer, wherever its position stands, so the result can be kept and edited
// apart from the buffer.
std::vector<uint8_t> Contents(CBuffer& b) {
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    return std::vector<uint8_t>(data, data + size);
}

// Overwrites four bytes in place, low byte first: 41 becomes 41, 0, 0, 0 and -1 becomes four bytes
// of 255. The vector never grows, so at + 4 must lie within it.
void PutWord(std::vector<uint8_t>& bytes, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

TEST_F(WorldFileTest, AHeldElectionLoadsWithoutItsHoldFlag) {
    MakeGame(5);
    // The flag is set in the running game before the load, so the 0 found afterwards can only come
    // from the load clearing it.
    ASSERT_EQ(C().m_Election.m_bHold, 1);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    const auto chunks = Chunks("city.wld");
    ASSERT_EQ(chunks.at(23).size(), 3u + 24);
    EXPECT_EQ(chunks.at(23)[2], 1);  // the count alone, bit 7 clear
    ASSERT_EQ(C().LoadWorld("city.wld"), 1);
    EXPECT_EQ(C().m_Election.m_bHold, 0);
    EXPECT_EQ(C().m_Election.m_CandidateCount, 1);
    EXPECT_EQ(C().m_Election.m_anPoll[1], 9);
}

TEST_F(WorldFileTest, TheEconomyNeverReachesPastTheTextTables) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    const auto original = Chunks("city.wld");
    const std::vector<uint8_t>& economy = original.at(1);
    int32_t n = 0;
    // Puts the record count together from the chunk's first four bytes, low byte first, the
    // reverse of PutWord.
    for (int i = 0; i < 4; ++i) n |= int32_t(economy[size_t(i)]) << (8 * i);
    ASSERT_GT(n, 0);
    CEconomicsRecord blank;
    CBuffer one;
    ASSERT_EQ(blank.SaveWorldRecord(one), 1);
    // The column count's place depends on how many records precede it, so one blank record is
    // saved to measure its size. This relies on each record taking the same number of bytes,
    // whatever it holds.
    const size_t columns = 4 + 32 + 32 + 32 + size_t(n) * Contents(one).size() + 5;
    ASSERT_LT(columns, economy.size());
    struct Case {
        const char* what;
        size_t at;
        int32_t value;
        // True replaces four bytes through PutWord, false the single byte at that offset.
        bool word;
    };
    for (const Case& c : {Case{"more records", 0, n + 1, true}, Case{"a negative count", 0, -1, true},
                          Case{"a wider running-cost table", columns, economy[columns] + 1, false}}) {
        // A fresh copy for each case, so that a failed load has just one damaged value to blame.
        auto chunks = original;
        if (c.word) PutWord(chunks[1], c.at, c.value);
        else chunks[1][c.at] = uint8_t(c.value);
        ASSERT_TRUE(WriteChunks("damaged.wld", chunks));
        EXPECT_EQ(C().LoadWorld("damaged.wld"), 0) << c.what;
    }
    // The undamaged file still loads after the three refusals, so a refused file does not spoil
    // the next load.
    EXPECT_EQ(C().LoadWorld("city.wld"), 1);
}

TEST_F(WorldFileTest, AnIllegalRowKeepsTheHighHalfOfItsStartingCashFromTheTextTable) {
    CIllegalEconomy saved;
    saved.m_Records[0].m_nStartCash = 70000;
    saved.m_Columns = 2, saved.m_Rows = 3;
    saved.m_ProfitMatrix = {1, 2, 3, 4, 5, 6};
    CBuffer out;
    ASSERT_EQ(saved.SaveWorld(out), 1);
    const std::vector<uint8_t> bytes = Contents(out);
    // The file carries the low 16 bits alone: 70000 is 65536 + 4464, so 4464 is stored. A text
    // value of 70000 supplies the 65536 again and gives 70000; a text value of 5 has an empty high
    // half and gives 4464.
    for (int32_t text : {70000, 5}) {
        CIllegalEconomy read;
        read.m_Records[0].m_nStartCash = text;
        read.m_Records[0].m_szName = "Speakeasy";
        // The matrix is sized before the load, as the text table would have done it; the load
        // checks the file's matrix against this size.
        read.m_Columns = 2, read.m_Rows = 3;
        read.m_ProfitMatrix.assign(6, 0);
        CBuffer in;
        Fill(in, bytes);
        ASSERT_EQ(read.LoadWorld(in), 1);
        EXPECT_EQ(read.m_Records[0].m_nStartCash, text == 5 ? 4464 : 70000);
        EXPECT_EQ(read.m_Records[0].m_szName, "Speakeasy");
        EXPECT_EQ(read.m_ProfitMatrix, saved.m_ProfitMatrix);
    }
    // A matrix larger than the text table's fails.
    CIllegalEconomy small;
    // Two by two has room for four values, while the saved bytes bring six.
    small.m_Columns = 2, small.m_Rows = 2;
    small.m_ProfitMatrix.assign(4, 0);
    CBuffer in;
    Fill(in, bytes);
    EXPECT_EQ(small.LoadWorld(in), 0);
}

TEST_F(WorldFileTest, AJunctionsDirectionWordsKeepTheirHighHalves) {
    CJunction saved;
    saved.m_Flags = 0xA5;
    for (int i = 0; i < 4; ++i) saved.m_Allowed[i] = 0x1234u + uint32_t(i);
    CBuffer out;
    ASSERT_EQ(saved.Save(&out), 1);
    CJunction read;
    // The high halves are filled beforehand with a pattern the file does not hold. Loading
    // replaces the low halves, so 0xABCD0000 and a saved 0x1234 give 0xABCD1234.
    for (uint32_t& w : read.m_Allowed) w = 0xABCD0000u;
    CBuffer in;
    Fill(in, Contents(out));
    ASSERT_EQ(read.Load(&in), 1);
    EXPECT_EQ(read.m_Flags & 0xFFu, 0xA5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(read.m_Allowed[i], 0xABCD1234u + uint32_t(i));
}

TEST_F(WorldFileTest, BlocksOtherThanFortyByThirtyTwoFail) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    const auto original = Chunks("city.wld");
    // Offset 8 holds the dimension that must be 40 and offset 12 the one that must be 32. Each
    // case changes one and leaves the other legal, trying one too many as well as zero or a
    // negative.
    for (auto [at, value] : {std::pair<size_t, int32_t>{8, 41}, {8, 0}, {12, 33}, {12, -1}}) {
        auto chunks = original;
        PutWord(chunks[2], at, value);
        ASSERT_TRUE(WriteChunks("damaged.wld", chunks));
        EXPECT_EQ(C().LoadWorld("damaged.wld"), 0) << at << " " << value;
    }
}

// Chunk 6 opens with the local slot, the four gang codes and the four human-player flags:
// taken outside a network game, where each code is its gang's colour, left to the session in one.
TEST_F(WorldFileTest, TheSetUpBytesOfTheFirstGangChunkStandOnlyOutsideANetworkGame) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    auto chunks = Chunks("city.wld");
    // Slot 2, codes 3 2 1 0, human flags 0 1 0 1. The values differ from those set before each
    // load, so it shows whether they were taken.
    const std::vector<uint8_t> setUp = {2, 3, 2, 1, 0, 0, 1, 0, 1};
    std::copy(setUp.begin(), setUp.end(), chunks[6].begin());
    ASSERT_TRUE(WriteChunks("setup.wld", chunks));
    CNetSession net(nullptr);
    g_pNetSession = &net;
    struct Case {
        int network;
        uint8_t slot;
        std::vector<uint8_t> codes;
        std::vector<int> computer;
        std::vector<int> colours;
    };
    // Outside a network game the human flags 0 1 0 1 turn into computer flags 1 0 1 0, and the
    // colours follow the codes. In a network game slot 1, codes 0 to 3 and no computer gangs stay
    // as set below, and the colours come from the set-up.
    const Case cases[] = {{0, 2, {3, 2, 1, 0}, {1, 0, 1, 0}, {3, 2, 1, 0}},
                          {1, 1, {0, 1, 2, 3}, {0, 0, 0, 0}, {1, 1, 1, 1}}};
    const GameSetup kept = g_GameSetup;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.network);
        net.m_bNetworkGame = k.network;
        // Both cases start from the same state, or the second would see what the first one loaded.
        for (int g = 0; g < 4; ++g) net.SetComputerGang(g, 0), C().m_GangCodes[g] = uint8_t(g);
        // The front end's set-up, which gave every gang the player's colour.
        for (auto& player : g_GameSetup.m_Players) player.m_Colour = 1;
        C().m_PlayerSlot = 1;
        EXPECT_EQ(C().LoadWorld("setup.wld"), 1);
        EXPECT_EQ(C().m_PlayerSlot, k.slot);
        EXPECT_EQ(std::vector<uint8_t>(C().m_GangCodes, C().m_GangCodes + 4), k.codes);
        std::vector<int> computer;
        for (int g = 0; g < 4; ++g) computer.push_back(net.IsComputerGang(g));
        EXPECT_EQ(computer, k.computer);
        // The player's gang pointer must follow the slot, also when the load changes it.
        EXPECT_EQ(C().m_pPlayerGang, C().m_Gangs[k.slot]);
        std::vector<int> colours;
        for (int g = 0; g < 4; ++g) colours.push_back(C().m_Gangs[g]->GetColour());
        EXPECT_EQ(colours, k.colours);
    }
    g_GameSetup = kept;
    // The session is a local object, so the global pointer must not outlive this test.
    g_pNetSession = nullptr;
    // A slot past the four gangs is damage.
    chunks[6][0] = 4;
    ASSERT_TRUE(WriteChunks("setup.wld", chunks));
    EXPECT_EQ(C().LoadWorld("setup.wld"), 0);
}

// Chunk 13's street names are a length byte and the bytes: a length of 0 is an empty name.
TEST_F(WorldFileTest, AStreetNameOfLengthZeroIsEmpty) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    auto chunks = Chunks("city.wld");
    std::vector<uint8_t>& names = chunks[13];
    const size_t first = names[0];
    ASSERT_GT(first, 0u);
    // With a first name of 4 bytes, the second's length stands at index 5 and its text starts at
    // 6.
    const std::string second(names.begin() + 2 + first, names.begin() + 2 + first + names[1 + first]);
    names.erase(names.begin() + 1, names.begin() + 1 + first);
    names[0] = 0;
    ASSERT_TRUE(WriteChunks("names.wld", chunks));
    ASSERT_EQ(C().LoadWorld("names.wld"), 1);
    EXPECT_STREQ(C().m_VertStreetNames[0], "");
    // The second name still reads correctly, so a zero length takes up its own byte and nothing
    // more.
    EXPECT_EQ(std::string(C().m_VertStreetNames[1]), second);
    // A length past the longest name fails.
    names[0] = 255;
    ASSERT_TRUE(WriteChunks("names.wld", chunks));
    EXPECT_EQ(C().LoadWorld("names.wld"), 0);
}

}  // namespace

namespace {

TEST(ReportWorldTest, AWorldFilesReportHoldsNoEntryOfType5OrAbove20) {
    CLastWeekReport empty;
    CBuffer out;
    ASSERT_EQ(empty.SaveWorld(out), 1);
    const std::vector<uint8_t> bytes = Contents(out);
    ASSERT_GE(bytes.size(), 4u);
    for (int32_t type : {20, 10, 21, 5, 22}) {
        // One entry without a payload, the marker past it, then the rest of the empty record.
        std::vector<uint8_t> one(16, 0);
        PutWord(one, 0, 1);
        PutWord(one, 4, 1);
        PutWord(one, 8, type);
        PutWord(one, 12, 77);
        // The empty record's first four bytes are left out, because the new count of 1 takes their
        // place.
        one.insert(one.end(), bytes.begin() + 4, bytes.end());
        CLastWeekReport read;
        CBuffer in;
        Fill(in, one);
        // 20 is the highest type accepted and 21 the first one above it; 10 shows that 5 is
        // refused on its own and not as part of a lower range.
        EXPECT_EQ(read.LoadWorld(in), type == 20 || type == 10 ? 1 : 0) << type;
    }
}

}  // namespace
