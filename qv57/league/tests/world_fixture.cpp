/*
 * Gives each league test an installation of its own in a scratch folder. SetUp opens a platform
 * session on that folder; a test then calls load, which writes the texts, the K7 files and the
 * world before Basisdaten_Laden runs, or writeData to stop short of loading. TearDown frees the
 * game data first, then ends the session, deletes the folder and drops the clock last.
 */
#include "world_fixture.h"

#include <atomic>
#include <random>

#include "datakit/bytes.h"
#include "datakit/qv57/league_data.h"
#include "platform/tests/support/skript_seams.h"
#include "datakit/qv57/platform_session.h"
#include "datakit/qv57/texts.h"
#include "datakit/scratch_dirs.h"
#include "league/basisdaten.h"
#include "platform/game_calls.h"

namespace leaguetest {

void WorldTest::SetUp() {
    Zug_Skript_Aktiv = true;  // the turns answer from the script
    if (m_self_driven_clock) m_clock = std::make_unique<host::SelfDrivenClock>();
    static std::atomic<int> counter{0};
    // Test processes run side by side: each keeps its folders apart by a number of its own.
    static const unsigned run = std::random_device{}();
    m_root = datakit::scratchDir("qv57_league", std::to_string(run) + "_" + std::to_string(counter++));
    // The run number is random, not unique, so a folder left under the same name is emptied before
    // the session opens on it.
    std::filesystem::remove_all(m_root);
    m_session = std::make_unique<datakit::qv57::PlatformSession>(m_root);
    ASSERT_TRUE(m_session->ok());
    Startparameter = 0;
}

void WorldTest::TearDown() {
    Spieldaten_Freigeben();
    m_session.reset();
    std::filesystem::remove_all(m_root);
    m_clock.reset();
}

void WorldTest::writeData(void (*change)(Editor_Daten_Block&)) {
    namespace dq = datakit::qv57;
    // A failed write ends the test's data set here, as ASSERT_TRUE returns at once.
    ASSERT_TRUE(datakit::writeFile(file("text", "textd.blk"), dq::textdBlk(dq::defaultTexts())));
    ASSERT_TRUE(datakit::writeFile(file("daten", "K7.MEN"), dq::k7Men()));
    ASSERT_TRUE(datakit::writeFile(file("daten", "K7.DAT"), dq::k7Dat()));
    ASSERT_TRUE(dq::writeWorld(m_root, change));
}

void WorldTest::load(void (*change)(Editor_Daten_Block&)) {
    writeData(change);
    Basisdaten_Laden();
}

std::filesystem::path WorldTest::file(const std::string& folder, const std::string& name) const {
    return m_root / folder / name;
}

std::string WorldTest::dos(int folder, const std::string& name) const { return m_session->dos(folder, name); }

}  // namespace leaguetest
