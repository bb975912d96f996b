// A headless installation for the program's start, run and end: a temporary folder with the
// generated fonts, pictures, sound stage, CD tracks and videos, its own registry file and
// runtime folder, the headless backend and a virtual clock that a keeper thread moves on
// while the program runs on the test's thread.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "datakit/generator.h"
#include "datakit/quellatro/interface_art.h"
#include "foundation/registry.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/launch.h"
#include "host/registry.h"
#include "host/sysinfo.h"

class SpineInstall : public ::testing::Test {
protected:
    void SetUp() override {
        std::string tmpl = (std::filesystem::temp_directory_path() / "q-spine-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        m_root = tmpl;
        m_install = m_root / "install";
        std::filesystem::create_directories(m_root / "run");
        ::setenv("XDG_RUNTIME_DIR", (m_root / "run").c_str(), 1);
        host::setRegistryFile((m_root / "registry.txt").string());
        writeInstallation(m_install);
        host::setInstallDir(m_install.string());
        host::resetLaunchState();
        host::setOsVersion({});
        host::setMemoryOverride(0, 0, 0);
        ASSERT_EQ(RegistryCreateKey(kQuellatroKey), 1);
        ASSERT_TRUE(host::regWriteString(host::kHkeyLocalMachine, "SOFTWARE\\Pembrill\\Quellatro", "PATH", "C:\\"));
        m_session = std::make_unique<host::headless::Session>(host::AppConfig{"quellatro", host::CodePage::Windows1252});
        m_clock = std::make_unique<host::VirtualClock>(1000);
    }
    void TearDown() override {
        stopKeeper();
        m_session.reset();
        m_clock.reset();
        host::resetLaunchState();
        host::setRegistryFile("");
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    /// The parts of the default installation the start, the videos and the main menu read.
    static void writeInstallation(const std::filesystem::path& dir) {
        static const char* const kSteps[] = {"gfx_fonts", "gfx_palette", "gfx_pictures", "media_cd_music",
                                             "sound_stage", "video_scenes", "menu_art"};
        ASSERT_TRUE(datakit::quellatro::writeLieutenantsRightSheet(dir, false, 381844));
        ASSERT_TRUE(datakit::quellatro::writeLieutenantsRightSheet(dir, true, 589594));
        for (const auto& step : datakit::generatorSteps("quellatro"))
            for (const char* name : kSteps)
                if (step.name == name) {
                    ASSERT_TRUE(step.run(dir)) << name;
                }
    }

    void setDword(const char* name, uint32_t value) {
        ASSERT_TRUE(host::regWriteDword(host::kHkeyLocalMachine, "SOFTWARE\\Pembrill\\Quellatro", name, value));
    }

    /// Virtual time moves on by 1 ms for each tick() of the test's thread, and on its own while
    /// some thread sleeps on the host clock.
    void startKeeper() {
        if (m_keeper.joinable()) return;
        m_stop = false;
        m_keeper = std::thread([this] {
            while (!m_stop) {
                if (m_pending.exchange(0) > 0 || m_clock->timedWaiters() > 0)
                    m_clock->advance(1);
                else
                    std::this_thread::yield();
            }
        });
    }
    void tick() { ++m_pending; }
    void stopKeeper() {
        m_stop = true;
        if (m_keeper.joinable()) m_keeper.join();
    }

public:
    std::filesystem::path m_root;
    std::filesystem::path m_install;
    std::unique_ptr<host::headless::Session> m_session;
    std::unique_ptr<host::VirtualClock> m_clock;
    std::thread m_keeper;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_pending{0};
};
