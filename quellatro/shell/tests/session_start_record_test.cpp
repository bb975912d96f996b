// The session's own record of how the game began, and the starting point rebuilt from it after a
// failed load or a restart: a new city, the saved game, the tutorial or the scenario's world file
// the session began from, whatever the saved games loaded since wrote into the set-up; and the
// scenario's text at the end of the briefing.
#include <cstring>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "persistence/save_slot_panel.h"
#include "session_fixture.h"

namespace {

class SessionStartRecordTest : public SessionTest {
protected:
    /// The session started for the game, its simulation stopped, then the starting point rebuilt
    /// as a failed load rebuilds it; the trace of the rebuild.
    std::vector<std::string> StartAndRestore() {
        EXPECT_EQ(RunStartSession(), 1);
        if (!g_pCity) return {};
        StopThread();
        SessionTraceTake();
        EXPECT_EQ(CSaveSlotPanel::RestoreStart(), 1);
        return SessionTraceTake();
    }
};

TEST_F(SessionStartRecordTest, ANewGameIsBuiltAnewWithItsStreetNames) {
    const std::vector<std::string> trace = StartAndRestore();
    EXPECT_EQ(g_SessionStart.m_Kind, kGameNew);
    EXPECT_TRUE(g_SessionStart.m_FileName.empty());
    EXPECT_FALSE(g_SessionStart.m_bWorldFile);
    EXPECT_TRUE(Contains(trace, "city::NewCity Data\\economics.txt"));
    EXPECT_TRUE(Contains(trace, "city::LoadStreetNames"));
    EXPECT_EQ(g_pCity->m_pScenarioText, nullptr);
}

// Loading the saved game rewrites the set-up's file name with what the game holds (here
// nothing); the session still knows where it began.
TEST_F(SessionStartRecordTest, AGameBegunFromASavedGameGoesBackToThatFileNotToANewCity) {
    WriteStartFile("Saved Games", "Saved Games\\Begun.01", false);
    SetGame(kGameSaved, "Saved Games\\Begun.01");
    const std::vector<std::string> trace = StartAndRestore();
    EXPECT_EQ(g_GameSetup.m_pFileName, nullptr) << "the loaded game rewrote the set-up";
    EXPECT_EQ(g_SessionStart.m_Kind, kGameSaved);
    EXPECT_EQ(g_SessionStart.m_FileName, "Saved Games\\Begun.01");
    EXPECT_TRUE(Contains(trace, "city::Load Saved Games\\Begun.01"));
    EXPECT_FALSE(Contains(trace, "city::NewCity Data\\economics.txt"));
    EXPECT_FALSE(Contains(trace, "city::LoadStreetNames")) << "a saved game keeps its streets' names";
}

TEST_F(SessionStartRecordTest, ATutorialIsReadAgainNamedAndMarkedWithItsStreetNames) {
    WriteStartFile("Tutorials", "Tutorials\\Tutorial1.sav", false);
    SetGame(kGameTutorial, "Tutorials\\Tutorial1.sav");
    std::strcpy(g_GameSetup.m_Players[0].m_FirstName, "Local");
    const std::vector<std::string> trace = StartAndRestore();
    EXPECT_EQ(g_SessionStart.m_Kind, kGameTutorial);
    EXPECT_TRUE(Contains(trace, "city::Load Tutorials\\Tutorial1.sav"));
    EXPECT_TRUE(Contains(trace, "city::SetGangLeaderNames"));
    EXPECT_TRUE(Contains(trace, "city::LoadStreetNames"));
    EXPECT_FALSE(Contains(trace, "city::NewCity Data\\economics.txt"));
    EXPECT_EQ(g_pCity->m_bTutorial, 1);
    EXPECT_STREQ(g_pCity->m_Gangs[0]->m_szFirstName, "Local");
}

// The scenario's text is what its briefing ends with, not the path of its world file.
TEST_F(SessionStartRecordTest, AScenarioIsReadAgainFromItsWorldFileAndItsBriefingEndsWithItsText) {
    WriteStartFile("Scenarios", "Scenarios\\Docks.wld", true);
    SetGame(kGameScenario, "Scenarios\\Docks.wld");
    g_GameSetup.m_pDescription = GameSetup::HeapText("Take the docks before the winter.");
    const std::vector<std::string> trace = StartAndRestore();
    EXPECT_EQ(g_SessionStart.m_Kind, kGameScenario);
    EXPECT_TRUE(g_SessionStart.m_bWorldFile);
    EXPECT_TRUE(Contains(trace, "city::LoadWorld Scenarios\\Docks.wld"));
    EXPECT_TRUE(Contains(trace, "city::SetGangLeaderNames"));
    EXPECT_TRUE(Contains(trace, "city::LoadStreetNames"));
    EXPECT_FALSE(Contains(trace, "city::NewCity Data\\economics.txt"));
    ASSERT_NE(g_pCity->m_pScenarioText, nullptr);
    EXPECT_STREQ(g_pCity->m_pScenarioText, "Take the docks before the winter.");
    CSaveSlotPanel panel;
    const std::string briefing = panel.BriefingText();
    EXPECT_EQ(briefing.rfind("Scenarios\n\n", 0), 0u) << briefing;
    const std::string end = "\x02\x01\nTake the docks before the winter.";
    ASSERT_GE(briefing.size(), end.size());
    EXPECT_EQ(briefing.substr(briefing.size() - end.size()), end);
    EXPECT_EQ(briefing.find("Docks.wld"), std::string::npos);
}

}  // namespace
