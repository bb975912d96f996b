// The program's start, its application states and its end, headless on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "city/city.h"
#include "frontend/front_end.h"
#include "host/dialog.h"
#include "host/headless.h"
#include "host/modeless_dialog.h"
#include "host/window.h"
#include "net/net_session.h"
#include "shell/app_main.h"
#include "shell/app_state.h"
#include "shell/display_device.h"
#include "shell/session.h"
#include "shell/shell_globals.h"
#include "shell/system_startup.h"
#include "spine_fixture.h"

namespace {

std::vector<std::string> g_Videos;
void RecordVideo(const char* name, int opened) { g_Videos.push_back(std::string(name) + (opened ? "" : " (missing)")); }

GameSetup Kind(int32_t kind) {
    GameSetup s;
    s.m_Kind = kind;
    return s;
}

class Spine : public SpineInstall {
protected:
    void SetUp() override {
        SpineInstall::SetUp();
        g_Videos.clear();
        VideoOpenHook = RecordVideo;
        IntroPlayedFlag = 0;
        OnlineServiceFlag = 0;
        FrontEndStartPage = 0;
        ClearFrontEndChoices();
    }
    void TearDown() override {
        stopKeeper();
        if (host::mainWindow()) host::destroyWindow(host::mainWindow());
        VideoOpenHook = nullptr;
        StartSessionHook = StartSession;
        ClearFrontEndChoices();
        AppState = -1;
        SpineInstall::TearDown();
    }

    /// Creates the window and runs passes of the main loop until the quit message, recording
    /// each new state. The keeper moves virtual time on meanwhile.
    int run(std::vector<int32_t>& states, int passLimit = 2000000) {
        startKeeper();
        if (!CreateMainWindow(nullptr, 1)) return -100;
        int exitCode = 0;
        int32_t last = -2;
        for (int i = 0; i < passLimit; ++i) {
            if (AppState != last) states.push_back(last = AppState);
            if (!MainLoopPass(&exitCode)) {
                stopKeeper();
                return exitCode;
            }
            if (AppState != last) states.push_back(last = AppState);
        }
        stopKeeper();
        return -200;
    }
};

TEST_F(Spine, QuitRunPlaysLogoAndIntroductionThenEndsInTheLastState) {
    PresetFrontEndChoice(Kind(kGameQuit));
    std::vector<int32_t> states;
    EXPECT_EQ(run(states), 0);
    EXPECT_EQ(states, (std::vector<int32_t>{0, 2, 3, 4, 5, 6, 7, 13}));
    EXPECT_EQ(g_Videos, (std::vector<std::string>{"D:\\Video\\Vorsk.smk", "D:\\Video\\Intro.smk"}));
    EXPECT_EQ(host::mainWindow(), nullptr);
    EXPECT_EQ(g_pDisplayDevice, nullptr);
    EXPECT_EQ(g_pFrontEnd, nullptr);
    EXPECT_EQ(g_pNetSession, nullptr);
    EXPECT_TRUE(host::launchRequests().empty());
}

}  // namespace
