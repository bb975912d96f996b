// The game options panel on the management screen: the slot list as it is drawn, the CD music
// options with their registry values, the two volume sliders and the briefing box (with
// HOST_SCREENSHOT_DIR the pictures are kept to be looked at).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/registry.h"
#include "host/display.h"
#include "host/files.h"
#include "persistence/save_slot_panel.h"
#include "shell/cd_player.h"
#include "shell/text_label.h"
#include "ui/message_box.h"
#include "ui/text_field.h"
#include "ui/window_manager.h"
#include "weekly/last_week_report.h"
#include "../../screens/tests/screen_fixture.h"
#include "../../weekly/tests/named_gangs.h"

namespace {

class OptionsPanel : public ScreenPages {
protected:
    void SetUp() override {
        ScreenPages::SetUp();
        NameLeader(&m_world.leader, 0);
        for (int g = 1; g < 4; ++g) NameLeader(m_world.Rival(g, 100 + g), g);
        g_pLastWeekReport = &m_report;
        host::createDirectory("Saved Games");
    }
    void TearDown() override {
        g_pLastWeekReport = nullptr;
        g_pCDPlayer = nullptr;
        host::FileFinder finder;
        host::FindData d;
        std::vector<std::string> names;
        for (bool more = finder.findFirst("Saved Games\\*.*", d, 0); more; more = finder.findNext(d)) names.push_back(d.name);
        for (const std::string& n : names) host::deleteFile("Saved Games\\" + n);
        ScreenPages::TearDown();
    }
    CSaveSlotPanel& Slots() { return m_screen->m_SaveSlots; }
    void Keep(const char* name) {
        m_screen->PaintSaveLoadPage();
        LoadGamePalette();
        m_device->Flip();
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (dir && *dir) {
            ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/save-slots-" + name + ".png"));
        }
    }
    /// Week rows: each gang's power points and territory.
    void Week(const int32_t manpower[4], const int32_t territory[4]) {
        const int row = m_report.m_nRows++;
        for (int g = 0; g < 4; ++g) m_report.m_History[row][g] = {0, territory[g], manpower[g], 0, 0, 0};
    }
    CLastWeekReport m_report;
};

TEST_F(OptionsPanel, TheSlotListShowsNamesDatesAndEmptySlots) {
    ASSERT_TRUE(host::writeFileAtomic("Saved Games\\Harbor Job.04", "x", 1));
    ASSERT_TRUE(host::writeFileAtomic("Saved Games\\Week 7.011", "x", 1));
    m_screen->SetPanelMode(13, 13);
    Slots().ListSlots();
    EXPECT_EQ(Text(Slots().m_apSlotNames[3]), "Harbor Job");
    EXPECT_EQ(Text(Slots().m_apSlotNames[0]), "--- Empty ---");
    EXPECT_EQ(Text(Slots().m_apSlotNames[10]), "Week 7");
    EXPECT_FALSE(Text(Slots().m_apSlotDates[3]).empty());
    EXPECT_EQ(Text(Slots().m_apSlotDates[0]), "");
    EXPECT_EQ(Slots().m_abButtons[1], 0) << "a used slot enables loading";
    // The save panel with slot 4 chosen: its name in the field and the chosen slot's item.
    m_screen->m_nOptionsState = 4;
    m_screen->m_bOptionsPanelOpen = Slots().m_bListOpen = 1;
    Slots().m_abButtons[0] = 1;
    m_screen->m_nCommand = 112;
    m_screen->OnOptionsCommand();
    EXPECT_EQ(Slots().m_nSelected, 4);
    EXPECT_EQ(Slots().m_sEnteredName, "Harbor Job");
    EXPECT_EQ(Slots().m_abButtons[3], 0);
    EXPECT_EQ(Text(Slots().m_pSelectedName), "Harbor Job");
    Keep("save-panel");
    // A blank name disables the confirm button again.
    Slots().OnNameEntered("              ");
    EXPECT_EQ(Slots().m_abButtons[3], 2);
}

TEST_F(OptionsPanel, MusicOptionsFollowTheAmbientSwitchesAndReachTheRegistry) {
    ASSERT_TRUE(RegistryCreateKey(kQuellatroKey));
    CCDPlayer cd(0);
    g_pCDPlayer = &cd;
    cd.m_GameAmbient = cd.m_InterfaceAmbient = 1;
    cd.m_CurrentTrack = 3;
    Slots().ShowMusicOptions();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Slots().m_abButtons[28 + i], 2) << "play modes disabled under both ambients";
    EXPECT_EQ(Text(Slots().m_apOptionLines[0]), "Selection 1");
    EXPECT_EQ(Text(Slots().m_apOptionLines[3]), "Selection 4");
    EXPECT_EQ(Slots().m_abOptionStates[1], 1) << "track 3 is selection 2";

    // Every play mode off and one ambient switch off: continuous play stays on.
    for (uint8_t& b : m_screen->m_abMusicChoice) b = 0;
    m_screen->m_abMusicSwitch[0] = 1;
    m_screen->m_abMusicSwitch[1] = 0;
    m_screen->m_nMusicTrack = 5;
    Slots().ApplyMusicOptions();
    EXPECT_EQ(cd.m_ContPlay, 1);
    EXPECT_EQ(cd.m_InterfaceAmbient, 0);
    EXPECT_EQ(Slots().m_abButtons[29], 1);
    EXPECT_EQ(cd.m_RepeatTrack, 5) << "the chosen selection is repeated";
    EXPECT_EQ(Slots().m_abOptionStates[3], 1);
    const char* names[5] = {"RandomPlay", "ContPlay", "RepeatPlay", "GameAmbient", "InterfaceAmbient"};
    const uint32_t expected[5] = {0, 1, 0, 1, 0};
    for (int i = 0; i < 5; ++i) {
        uint32_t v = 99;
        EXPECT_EQ(RegistryReadDword(kQuellatroKey, names[i], &v), 1) << names[i];
        EXPECT_EQ(v, expected[i]) << names[i];
    }
    for (const char* track : {"CurrentTrack", "RepeatTrack"}) {
        uint32_t v = 99;
        EXPECT_EQ(RegistryReadDword(kQuellatroKey, track, &v), 1) << track;
    }

    // A new choice without repeat: the current track goes one before it so that it plays next.
    m_screen->m_abMusicChoice[1] = 1;
    cd.m_RepeatPlay = 0;
    m_screen->m_nMusicTrack = 4;
    Slots().ApplyMusicOptions();
    EXPECT_EQ(cd.m_CurrentTrack, 4);
    EXPECT_EQ(cd.m_RepeatTrack, 4);
}

TEST_F(OptionsPanel, VolumesRoundTripWithinOneStep) {
    const int track = m_screen->SliderTrackHeight();
    const int step = 256 / track + 1;
    for (int v = 0; v < 256; ++v) {
        Slots().m_bWaveVolume = static_cast<uint8_t>(v);
        Slots().m_bCdVolume = static_cast<uint8_t>(255 - v);
        Slots().ShowVolumes();
        EXPECT_GE(Slots().m_anSliders[0], 0);
        EXPECT_LE(Slots().m_anSliders[0], track);
        Slots().ApplyVolumes();
        EXPECT_LE(std::abs(Slots().m_bWaveVolume - v), step) << v;
        EXPECT_LE(std::abs(Slots().m_bCdVolume - (255 - v)), step) << v;
    }
    Slots().m_anSliders[0] = 0;
    Slots().ApplyVolumes();
    EXPECT_EQ(Slots().m_bWaveVolume, 255) << "the top of the track is full volume, not 256";
}

// The save-name field takes exactly the characters a saved game's file name may hold, so a
// typed name is never refused for a character the field let in.
TEST_F(OptionsPanel, TheSaveNameFieldTakesOnlyTheFileNamesCharacters) {
    Slots().ListSlots();
    Slots().SelectSaveSlot(0);
    CTextField* field = Slots().m_pNameField;
    ASSERT_NE(field, nullptr);
    for (int c = 1; c < 256; ++c) {
        const uint8_t ch = static_cast<uint8_t>(c);
        EXPECT_EQ(field->FilterChar(ch) != 0, CSaveSlotPanel::IsSafeNameChar(ch) != 0) << c;
        if (field->FilterChar(ch)) {
            EXPECT_EQ(field->FilterChar(ch), ch) << "taken as typed";
        }
    }
    for (const char c : std::string("aZ09 -_.,'!()")) EXPECT_NE(field->FilterChar(static_cast<uint8_t>(c)), 0) << c;
    for (const char c : std::string("\\/:*?\"<>|$%&#+[]")) EXPECT_EQ(field->FilterChar(static_cast<uint8_t>(c)), 0) << c;
    EXPECT_EQ(field->FilterChar(0xE9), 0) << "no letter beyond the file name's own";
    Slots().Deselect();
}

// The weekly save behind its "Saving game." box: written, the box goes; failed, the error box
// takes its place.
TEST_F(OptionsPanel, TheWeeklySaveClosesItsBoxOrShowsTheError) {
    int (*const writer)(const char*) = CSaveSlotPanel::s_pWriter;
    const auto boxText = [&]() -> std::string {
        if (m_screen->m_nSavingBox < 0) return "";
        auto* box = dynamic_cast<CMessageBox*>(GetWindowAt(m_screen->m_nSavingBox));
        return box && box->m_pszText ? box->m_pszText : "?";
    };
    m_world.world.m_WeekNumber = 2;
    CSaveSlotPanel::s_pWriter = [](const char* path) { return host::writeFileAtomic(path, "game", 4) ? 1 : 0; };
    Slots().ShowSaving();
    EXPECT_EQ(boxText(), "Saving game.");
    EXPECT_EQ(Slots().WeeklySave(), 1);
    EXPECT_EQ(m_screen->m_nSavingBox, -1);
    EXPECT_TRUE(host::fileExists("Saved Games\\Week 3.011"));

    CSaveSlotPanel::s_pWriter = [](const char*) { return 0; };
    m_world.world.m_WeekNumber = 3;
    Slots().ShowSaving();
    EXPECT_EQ(Slots().WeeklySave(), 0);
    EXPECT_EQ(boxText(), "There was an error saving the game. Please check that you have sufficient disk space.");
    EXPECT_FALSE(host::fileExists("Saved Games\\Week 4.012"));
    CSaveSlotPanel::s_pWriter = writer;
}

// The load's answer box is the screen's refresh box: Return answers it, the screen closes it,
// the modal hold ends and the slots are listed again. Before, the screen did not know the box,
// and a load from the options page left every window waiting behind it.
TEST_F(OptionsPanel, TheLoadsAnswerBoxClosesOnReturnAndListsTheSlotsAgain) {
    ASSERT_TRUE(host::writeFileAtomic("Saved Games\\Not A Game.03", "x", 1));
    m_screen->SetPanelMode(13, 13);
    Slots().ListSlots();
    Slots().SelectLoadSlot(2);
    ASSERT_EQ(Slots().m_nSelected, 3);
    EXPECT_EQ(Slots().Load(), 0);
    const int32_t index = m_screen->m_nRefreshBox;
    ASSERT_GE(index, 0);
    auto* box = dynamic_cast<CMessageBox*>(GetWindowAt(index));
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->m_pszText, "The save game file is corrupt. Please quit Quellatro and start again.");
    UpdateWindows();
    EXPECT_EQ(GetModalIndex(), index) << "the box holds the other windows";
    // The file goes meanwhile: the answer's refresh shows the slot empty.
    host::deleteFile("Saved Games\\Not A Game.03");
    constexpr int kScanEnter = 28;
    KeyStateTable[kScanEnter] = 0x80;
    UpdateWindows();
    KeyStateTable[kScanEnter] = 0;
    UpdateWindows();
    UpdateWindows();
    EXPECT_EQ(m_screen->m_nRefreshBox, -1);
    EXPECT_EQ(GetWindowAt(index), nullptr) << "closed";
    EXPECT_EQ(GetModalIndex(), -1);
    EXPECT_EQ(Slots().m_abUsed[2], 0);
    EXPECT_EQ(Text(Slots().m_apSlotNames[2]), "--- Empty ---");
}

TEST_F(OptionsPanel, TheBriefingListsLiveGangsByTheLatestWeek) {
    const int32_t none[4] = {0, 0, 0, 0};
    const int32_t first[4] = {40, 30, 20, 10};
    // The latest week decides: gangs 1 and 2 tie, gang 3 is out of the game.
    const int32_t manpower[4] = {10, 30, 30, 30};
    Week(first, none);
    Week(manpower, none);
    m_world.world.m_Gangs[3]->SetStatus(2);
    m_world.world.m_GoalType = 0;
    const std::string text = Slots().BriefingText();
    const std::string tab(14, '\x01');
    auto line = [&](int g, int value) {
        return std::string("\x02") + static_cast<char>(g == 0 ? 188 : g == 1 ? 8 : 227) + "First" + std::to_string(g) +
               " \"Nick" + std::to_string(g) + "\" Last" + std::to_string(g) + tab + ": " + std::to_string(value) +
               "%\n";
    };
    EXPECT_EQ(text, "You are playing a normal, full length game.\n\nCurrent power ratings:\n\n" + line(1, 30) +
                        line(2, 30) + line(0, 10));

    struct Kind {
        int type;
        const char* heading;
    };
    m_world.world.m_GoalBlocks = 60, m_world.world.m_GoalAssets = 1500000, m_world.world.m_GoalWeeks = 26;
    const Kind kinds[] = {
        {1, "The first player to control 60 blocks is the winner.\n\nCurrent territory:\n\n"},
        {2, "The first player to possess $1,500,000 in assets is the winner.\n\nCurrent wealth:\n\n"},
        {3, "The most powerful player at the end of 26 weeks is the winner.\n\nCurrent power ratings:\n\n"},
    };
    for (const Kind& k : kinds) {
        m_world.world.m_GoalType = static_cast<uint8_t>(k.type);
        EXPECT_EQ(Slots().BriefingText().rfind(k.heading, 0), 0u) << k.type;
    }
    m_world.world.m_GoalType = 7;
    EXPECT_EQ(Slots().BriefingText(), "");

    // A scenario's own text comes last; the box shows the whole briefing.
    m_world.world.m_GoalType = 0;
    const char story[] = "Clean up the docks.";
    m_world.world.m_pScenarioText = new char[sizeof story];
    std::memcpy(m_world.world.m_pScenarioText, story, sizeof story);
    const std::string scenario = Slots().BriefingText();
    EXPECT_EQ(scenario.rfind("Scenarios\n\n", 0), 0u);
    EXPECT_EQ(scenario.substr(scenario.size() - 22), std::string("\x02\x01\n") + story);
    m_screen->SetPanelMode(13, 13);
    m_screen->m_nObjectivesBox = CreateGameWindow(GetMainWindowHandle(), 14, 100, 100, 360, 100, -1);
    m_screen->FillObjectivesBox();
    auto* box = static_cast<CMessageBox*>(GetWindowAt(m_screen->m_nObjectivesBox));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::string(box->m_pszText), scenario);
    box->CentreOnScreen();
    m_screen->Draw();
    box->Draw();
    LoadGamePalette();
    m_device->Flip();
    if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR")) {
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/save-slots-briefing.png"));
    }
}

}  // namespace
