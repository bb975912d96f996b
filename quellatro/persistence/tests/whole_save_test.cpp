// The data kit's whole saved games: a new game of the generated data set, played on and changed,
// saved by the game's own save where the load pages look, loads as that game.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/whole_saves.h"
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
