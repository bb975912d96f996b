// A headless installation for the session start and the suspend: a temporary folder with the
// generated data the start reads, a registry file inside it, the game's window, a display
// device at a chosen size and the virtual clock. StartSession runs on a second thread while
// the test moves the clock on, so that its one-second busy wait passes.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "datakit/bytes.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/interface_art.h"
#include "datakit/quellatro/city_data.h"
#include "datakit/quellatro/constants.h"
#include "datakit/quellatro/control_sprites.h"
#include "datakit/quellatro/damage.h"
#include "datakit/quellatro/economy.h"
#include "datakit/quellatro/font_file.h"
#include "datakit/quellatro/map_art.h"
#include "datakit/quellatro/people_tables.h"
#include "datakit/quellatro/sprite_file.h"
#include "datakit/quellatro/street_names.h"
#include "datakit/quellatro/vehicle_script.h"
#include "datakit/quellatro/vehicle_sprites.h"
#include "datakit/quellatro/week_tables.h"
#include "datakit/quellatro/window_sprites.h"
#include "datakit/quellatro/world_tables.h"
#include "datakit/smacker.h"
#include "foundation/pools.h"
#include "foundation/random.h"
#include "foundation/registry.h"
#include "frontend/game_setup.h"
#include "host/clock.h"
#include "host/dialog.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/mixer.h"
#include "host/registry.h"
#include "host/window.h"
#include "net/net_session.h"
#include "screens/face_set.h"
#include "shell/app_main.h"
#include "shell/app_state.h"
#include "shell/display_device.h"
#include "shell/session.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "shell/suspend.h"
#include "shell_fixture.h"
#include "ui/game_clock.h"
#include "ui/mouse_pointer.h"
#include "ui/window_manager.h"
#include "weekly/last_week_report.h"

class SessionTest : public ::testing::Test {
public:
    void SetGameForTest(int32_t kind, const char* fileName) { SetGame(kind, fileName); }

protected:
    static constexpr uint32_t kStartTick = 50000;

    void SetUp() override {
        host::setCurrentDirectory("C:\\");
        host::setRegistryFile((m_folder.path() / "registry.txt").string());
        RegistryCreateKey(kQuellatroKey);
        host::resetMixer();
        m_session = std::make_unique<host::headless::Session>();
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
            return host::defWindowProc(w, m, wp, lp);
        };
        m_window = host::createWindow(desc);
        ASSERT_NE(m_window, nullptr);
        g_hMainWindow = m_window;
        m_device = std::make_unique<CDisplayDevice>();
        g_pDisplayDevice = m_device.get();
        ASSERT_EQ(m_device->InitMode(m_window, 640, 480), 1);
        ASSERT_EQ(m_device->SetResolution(640, 480), 1);
        m_net = std::make_unique<CNetSession>(nullptr);
        g_pNetSession = m_net.get();
        ThreadedSimulation = 1;
        ThreadPrioritySwitch = 0;
        ThreadedPointerDrawing = 0;
        WriteInstallation();
        NewGame();
        SessionTraceRecord(true);
    }

    void TearDown() override {
        StopThread();
        SessionTraceRecord(false);
        ShutdownWindowManager();
        delete g_pClock;
        g_pClock = nullptr;
        if (g_pFaceSet) g_pFaceSet->Free();
        delete g_pFaceSet;
        g_pFaceSet = nullptr;
        delete g_pCity;
        g_pCity = nullptr;
        PoolFreeAll();  // as the end of a game
        CloseCityVideo();
        g_GameSetup.FreeTexts();
        g_GameSetup = GameSetup{};
        AppState = -1;
        WorldActive = 0;
        SuspendedFlag = 0;
        ResumedFlag = 1;
        while (host::showCursor(true) < 0) {
        }
        g_pNetSession = nullptr;
        m_net.reset();
        g_pDisplayDevice = nullptr;
        m_device.reset();
        g_hMainWindow = nullptr;
        if (m_window) host::destroyWindow(m_window);
        m_session.reset();
        host::resetMixer();
    }

    /// The files the session start reads, for a new game at 640 x 480.
    void WriteInstallation() {
        namespace dq = datakit::quellatro;
        const auto& dir = m_folder.path();
        ASSERT_TRUE(datakit::writeFile(dir / "Data" / "Constants.txt", dq::constantsText(dq::defaultConstants())));
        ASSERT_TRUE(dq::writeEconomy(dir, dq::defaultEconomy()));
        ASSERT_TRUE(dq::writeStreetNames(dir));
        ASSERT_TRUE(dq::writeVehicleScript(dir, dq::defaultVehicleScript()));
        ASSERT_TRUE(dq::writeVehicleSprites(dir, dq::defaultVehicleSprites()));
        ASSERT_TRUE(dq::writeMapArt(dir, dq::defaultMapArt()));
        ASSERT_TRUE(dq::writeSmallMapSprites(dir));
        ASSERT_TRUE(dq::writeSpriteFile(datakit::installPath(dir, "Graphics\\Headquarters.spr"),
                                        dq::headquartersSprites()));
        ASSERT_TRUE(dq::writeDamage(dir, dq::defaultDamage()));
        ASSERT_TRUE(dq::writeWorldTables(dir));
        ASSERT_TRUE(datakit::writeFile(dir / "Data" / "LastWeekReport.txt",
                                       dq::lastWeekReportText(dq::defaultLastWeekReportTexts())));
        ASSERT_TRUE(dq::writeNames(dir, dq::defaultNames()));
        ASSERT_TRUE(dq::writeHeads(dir, dq::defaultHeads()));
        ASSERT_TRUE(dq::writeWindowSprites(dir));
        ASSERT_TRUE(dq::writeControlSprites(dir));
        // The window framework's caption font (the interface font), with its pictures.
        dq::FontStyle interfaceFont;
        interfaceFont.pictures = true;
        ASSERT_TRUE(dq::writeFontFile(datakit::installPath(dir, "graphics\\TextFont.spr"), interfaceFont));
        // The management screens' fonts and art.
        ASSERT_TRUE(dq::writeInterfaceFonts(dir));
        ASSERT_TRUE(dq::writeInterfaceArt(dir));
        WriteCityVideo(640, 480);
    }

    void WriteCityVideo(uint32_t width, uint32_t height) {
        const auto bytes = datakit::smackerBytes(datakit::demoSmackerVideo(width, height, 4, width, false));
        ASSERT_TRUE(datakit::writeFile(m_folder.path() / "Video" / ("City" + std::to_string(width) + ".smk"), bytes));
    }

    void SetScreen(int32_t width, int32_t height) { ASSERT_EQ(m_device->SetResolution(width, height), 1); }

    /// A game to start from: a small built city whose four leaders are all called "Saved",
    /// written by the program as a saved game or as a world file.
    void WriteStartFile(const char* folder, const char* file, bool worldFile) {
        city world;
        g_pCity = &world;
        world.LoadNamesAndVehicleScript();
        world.CreateCells();
        GameRandomSeed(3);
        ASSERT_EQ(world.BuildMap("Data\\economics.txt"), 1);
        g_pLastWeekReport = new CLastWeekReport;
        for (int g = 0; g < 4; ++g) {
            world.m_Gangs[g] = new CGangLeader;
            world.m_Gangs[g]->m_GangNumber = static_cast<uint8_t>(g);
            std::strcpy(world.m_Gangs[g]->m_szFirstName, "Saved");
        }
        host::createDirectory(folder);
        ASSERT_EQ(worldFile ? world.SaveWorld(file) : world.Save(file), 1);
    }

    void NewGame() { SetGame(kGameNew, nullptr); }
    void SetGame(int32_t kind, const char* fileName) {
        g_GameSetup.FreeTexts();
        g_GameSetup.m_Kind = kind;
        if (fileName) g_GameSetup.m_pFileName = strdup(fileName);
    }

    /// Runs StartSession; the clock moves on in 10 ms steps only while the start waits, so the
    /// steps before the wait see the start tick.
    int RunStartSession() {
        std::atomic<int> result{-1};
        m_busyMs = 0;
        std::thread starter([&] { result = StartSession(); });
        while (result.load() < 0) {
            if (WindowManagerBusy.load()) {
                m_clock.advance(10);
                m_busyMs += 10;
            } else if (ThreadedPointerDrawing && m_clock.timedWaiters() > 0) {
                // The pointer thread's start sleeps 500 ms.
                m_clock.advance(10);
            } else {
                std::this_thread::yield();
            }
        }
        starter.join();
        return result;
    }

    /// Stops a simulation thread the start left running (it sleeps on the virtual clock).
    void StopThread() {
        if (!HasSimulationThread()) return;
        std::atomic<bool> done{false};
        std::thread stopper([&] {
            StopSimulationThread(true);
            done = true;
        });
        while (!done.load()) m_clock.advance(10);
        stopper.join();
    }

    static bool Contains(const std::vector<std::string>& trace, const std::string& step) {
        for (const auto& s : trace)
            if (s == step) return true;
        return false;
    }

    host::VirtualClock m_clock{kStartTick};
    ShellTempFolder m_folder;
    std::unique_ptr<host::headless::Session> m_session;
    host::Window* m_window = nullptr;
    std::unique_ptr<CDisplayDevice> m_device;
    std::unique_ptr<CNetSession> m_net;
    uint32_t m_busyMs = 0;
};
