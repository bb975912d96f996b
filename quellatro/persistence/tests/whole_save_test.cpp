// The data kit's whole saved games: a new game of the generated data set, played on and changed,
// saved by the game's own save where the load pages look, loads as that game.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/whole_saves.h"
#include "foundation/chunk_file.h"
#include "foundation/tests/temp_folder.h"

namespace {

namespace dq = datakit::quellatro;

class WholeSave : public ::testing::Test {
protected:
    void SetUp() override {
        static const std::set<std::string> kSteps = {
            "economy_tables", "world_tables", "city_data",   "people_tables", "actions_txt",
            "constants",      "street_names", "week_tables", "map_art",       "damage"};
        for (const datakit::GeneratorStep& s : datakit::generatorSteps("quellatro")) {
            if (kSteps.count(s.name)) {
                ASSERT_TRUE(s.run(m_Install.path())) << s.name;
            }
        }
    }
    std::filesystem::path Path(const std::string& file) const {
        return datakit::installPath(m_Install.path(), file);
    }
    /// The chunks of a saved game by id.
    static std::map<int, std::vector<uint8_t>> Chunks(const std::string& file) {
        CChunkFile f;
        std::string name = file;
        std::map<int, std::vector<uint8_t>> chunks;
        if (!f.Load(name.data(), 0)) return chunks;
        for (CChunk* c = f.GetFirstChunk(); c; c = c->m_Next)
            chunks[c->m_Id].assign(c->m_Data, c->m_Data + c->m_Size);
        return chunks;
    }
    static uint32_t Word(const std::vector<uint8_t>& b, size_t at) {
        if (b.size() < at + 4) return 0;
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
               uint32_t(b[at + 3]) << 24;
    }

    TempInstallFolder m_Install;
};

// Played on and changed, the game is saved into slot 3; loaded into a new game of another seed,
// it stands where it was saved, with the caller's change, and saved again it is the same file.
TEST_F(WholeSave, APlayedAndChangedGameLoadsAsItWasAndSavesAgainAsTheSameFile) {
    uint32_t clock = 0;
    dq::WholeSave save;
    save.file = "Saved Games\\Kit.03";
    save.ticks = 40;
    save.change = [&clock](city& c) {
        c.m_Gangs[2]->m_Cash = 4321;
        clock = c.m_GameClock;
        return true;
    };
    ASSERT_TRUE(dq::writeWholeSave(m_Install.path(), save));
    const std::vector<uint8_t> first = datakit::readFile(Path(save.file));
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(
        std::filesystem::last_write_time(Path(save.file)).time_since_epoch(),
        std::chrono::file_clock::from_sys(std::chrono::sys_seconds{std::chrono::seconds{dq::kFixtureTime}})
            .time_since_epoch());

    dq::NewGameChoice other;
    other.seed = 7;
    dq::WholeGame game(m_Install.path(), other);
    ASSERT_TRUE(game.ready());
    const uint32_t newClock = game.world().m_GameClock;
    EXPECT_EQ(clock, newClock + 40u * 30u * 10u) << "forty ticks at the top speed";
    ASSERT_EQ(game.world().Load(save.file.c_str()), 1);
    EXPECT_EQ(game.world().m_Gangs[2]->m_Cash, 4321);
    EXPECT_EQ(game.world().m_GameClock, clock);
    ASSERT_TRUE(game.save("Saved Games\\Again.04"));
    EXPECT_TRUE(datakit::readFile(Path("Saved Games\\Again.04")) == first);
}

// A week's end stops the ticks: the game is not played into the next week.
TEST_F(WholeSave, TheWeeksEndStopsThePlay) {
    dq::WholeGame game(m_Install.path());
    ASSERT_TRUE(game.ready());
    city& c = game.world();
    // Ten ticks of the week left.
    c.m_WeekStartClock = c.m_GameClock - (c.m_WeekLength - 60) + 10 * 300;
    EXPECT_EQ(game.play(1000), 11) << "the tick that finds the week over still counts";
    EXPECT_EQ(game.world().m_WeekEnding, 1);
    EXPECT_EQ(game.play(10), 0) << "the week stays ended";
}

// A network game of three is saved as each of its machines saves it: the same world, and each
// file's own description of the session (the host's says so; every one names the same saved
// game of three players, the session, and the machine's own gang, colour and name) and its own
// gang among the three the people play.
TEST_F(WholeSave, ANetworkGameIsSavedAsEachOfItsMachinesSavesIt) {
    dq::NewGameChoice choice;
    choice.network = {"Chicago", {{"Louie", 1}, {"Bugs", 2}, {"Dion", 3}}};
    {
        dq::WholeGame game(m_Install.path(), choice);
        ASSERT_TRUE(game.ready());
        EXPECT_EQ(game.play(10), 0) << "a network game waits for its machines";
        EXPECT_FALSE(game.save("Multiplayer Saved Games\\Nobody.011", dq::kFixtureTime, 3));
        for (size_t k = 0; k < 3; ++k)
            ASSERT_TRUE(
                game.save("Multiplayer Saved Games\\Chicago " + choice.network.players[k].name + ".011",
                          dq::kFixtureTime, k));
    }
    std::vector<std::map<int, std::vector<uint8_t>>> saves;
    for (const dq::NetworkPlayer& p : choice.network.players)
        saves.push_back(Chunks("Multiplayer Saved Games\\Chicago " + p.name + ".011"));
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(choice.network.players[k].name);
        const std::vector<uint8_t>& session = saves[k][17];
        ASSERT_GT(session.size(), 20u);
        EXPECT_EQ(Word(session, 0), k == 0 ? 1u : 0u) << "the host";
        EXPECT_EQ(Word(session, 4), Word(saves[0][17], 4)) << "the one saved game";
        EXPECT_EQ(Word(session, 4) & 0xFFFF, 3u) << "of three players";
        const std::string name = choice.network.players[k].name;
        const std::string tail(session.end() - static_cast<long>(name.size()), session.end());
        EXPECT_EQ(tail, name);
        const size_t own = session.size() - name.size() - 3;
        EXPECT_EQ(size_t{session[own]}, k + 1) << "the gang";
        EXPECT_EQ(size_t{session[own + 1]}, k + 1) << "the colour";
        EXPECT_NE(std::string(session.begin(), session.end()).find("Chicago"), std::string::npos);
        // Gang chunk: the own gang, the four colour codes, the four gangs people play.
        const std::vector<uint8_t>& gangs = saves[k][6];
        ASSERT_GT(gangs.size(), 9u);
        EXPECT_EQ(size_t{gangs[0]}, k);
        EXPECT_EQ(std::vector<uint8_t>(gangs.begin() + 5, gangs.begin() + 9),
                  (std::vector<uint8_t>{1, 1, 1, 0}));
        for (const auto& [id, bytes] : saves[0]) {
            if (id != 6 && id != 17) {
                EXPECT_TRUE(bytes == saves[k][id]) << "chunk " << id;
            }
        }
    }
}

// Nothing is written for an installation without the data set, nor when the change fails.
TEST_F(WholeSave, NoFileWithoutTheDataSetOrAfterAFailedChange) {
    const TempInstallFolder empty;
    dq::WholeSave save;
    save.file = "Saved Games\\None.01";
    EXPECT_FALSE(dq::writeWholeSave(empty.path(), save));
    EXPECT_FALSE(std::filesystem::exists(datakit::installPath(empty.path(), save.file)));
    save.change = [](city&) { return false; };
    EXPECT_FALSE(dq::writeWholeSave(m_Install.path(), save));
    EXPECT_FALSE(std::filesystem::exists(Path(save.file)));
}

}  // namespace
