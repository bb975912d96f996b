// A headless screen with a DejaVu font bound to ScreenRP, for the text entry, the text box's
// cursor and the hyphenation; keys are injected as the keyboard gives them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include <atomic>
#include <cstring>

#include "datakit/bytes.h"
#include "datakit/qv57/fonts.h"
#include "host/display.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/input.h"
#include "host/window.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/system/memory.h"
#include "league/text_eingabe.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"

namespace texttest {

class TextScreen : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("qv57-text-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(m_dir);
        m_session = std::make_unique<host::headless::Session>(host::AppConfig{"qv57", host::CodePage::Dos437});
        ASSERT_TRUE(M_Init(8000000, 8000000, 0));
        ASSERT_TRUE(Open_Main_Window(nullptr, 1, Arg_Table));
        host::Message m;
        while (host::peekMessage(m, host::PeekMode::NoRemove)) Pump_Messages();
        ASSERT_TRUE(Screen_Open(640, 480, 16) && Init_Screen_RP() && Init_RP_Mem(100));
        Screen_Depth = 16;
        host::setInstallDir(m_dir.string());
        ASSERT_TRUE(datakit::writeFile(m_dir / "t.fnt",
                                       datakit::qv57::fntBytes(datakit::qv57::rasteriseFnt("DejaVuSans.ttf", 12))));
        m_font = Open_Font("t.fnt", 0, 16);
        ASSERT_NE(m_font, nullptr);
        ASSERT_EQ(Open_Text_Buffers(), 1);
        Set_Font(ScreenRP, m_font, 0, 1);
        Bar(ScreenRP, 0, 0, 640, 480, 0x2104);
        host::headless::injectMouseButton(0, false);
        host::headless::injectMouseButton(1, false);
    }
    void TearDown() override {
        fed();
        if (ScreenRP) ScreenRP->font = nullptr;
        Free_Text_Buffers();
        Free_Font(m_font);
        Free_Screen_RP();
        DD_Release();
        Free_RP_Mem();
        Close_Main_Window();
        M_Exit();
        m_session.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    /// Feeds key codes, as the keyboard layer hands them to the game (virtual keys, letters in
    /// their case), one at a time to the editor while it runs: the next once it has taken the
    /// last. Click_Left and Click_Right press a button until the editor has seen it.
    static constexpr int32_t Click_Left = -1, Click_Right = -2;
    void feed(std::vector<int32_t> codes, bool ctrl = false) {
        if (ctrl) host::headless::injectKey(host::dik::kLControl, true);
        host::Message m;
        while (host::peekMessage(m, host::PeekMode::NoRemove)) Pump_Messages();
        Pending_Key = -1;
        Clear_Key_State();  // nothing left over from an earlier test
        m_done = false;
        m_feeder = std::thread([this, codes = std::move(codes)] {
            auto running = [] { return std::atomic_ref<uint8_t>(Eingabe.aktiv).load() != 0; };
            while (!running() && !m_done) std::this_thread::yield();
            for (int32_t code : codes) {
                if (!running()) break;
                if (code < 0) {
                    const int button = code == Click_Left ? 0 : 1;
                    host::headless::injectMouseButton(button, true);
                    while (Pointer.buttons.load() == 0 && running()) std::this_thread::yield();
                    host::headless::injectMouseButton(button, false);
                    continue;
                }
                Pending_Key = code;
                while (Pending_Key.load() == code && running()) std::this_thread::yield();
                // Taken is not yet handled: a button pressed before the editor has cleared the
                // key would be seen by the poll that took the key, and passed over.
                while (std::atomic_ref<int32_t>(Input.key).load() == code && running()) std::this_thread::yield();
            }
        });
    }
    /// Waits for the feeder after the editor has returned.
    void fed() {
        m_done = true;
        if (m_feeder.joinable()) m_feeder.join();
        if ((host::asyncKeyState(host::vk::kControl) & 0x8000) != 0)
            host::headless::injectKey(host::dik::kLControl, false);
    }
    /// The codes of typed text.
    static std::vector<int32_t> typed(const std::string& text) { return {text.begin(), text.end()}; }
    /// Keeps the screen as a PNG when HOST_SCREENSHOT_DIR is set.
    static void keep(const std::string& name) {
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (!dir) return;
        Wait_Vbl(1);
        host::saveScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
    }
    std::thread m_feeder;
    std::atomic<bool> m_done{false};
    std::filesystem::path m_dir;
    std::unique_ptr<host::headless::Session> m_session;
    Font* m_font = nullptr;
};

}  // namespace texttest
