// The front end's page machine on the headless screen: a temporary registry, the interface
// sheets of the current release, clicks on the main menu and any control, screenshots on demand.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/interface_art.h"
#include "foundation/registry.h"
#include "host/controls.h"
#include "host/dialog.h"
#include "host/registry.h"
#include "menu_fixture.h"
#include "net/net_session.h"
#include "shell/fast_copy.h"

namespace fe_test {

namespace fs = std::filesystem;

// The sizes in bytes that the interface files check accepts for the 640 and the 800 sheet; the
// check's own test takes 100 from the first to provoke the warning.
inline constexpr size_t kRight640 = 381844;
inline constexpr size_t kRight800 = 589594;

class FrontEndMachine : public MenuScreen {
protected:
    void SetUp() override {
        MenuScreen::SetUp();
        // A random name gives each test its own registry file, so runs side by side do not read
        // one another's values.
        m_registry = fs::temp_directory_path() / ("fe_" + std::to_string(std::random_device{}()) + ".txt");
        host::setRegistryFile(m_registry.string());
        RegistryCreateKey(kQuellatroKey);
        // Both sheets have to be there before a main menu is built, or it raises a message box.
        ASSERT_TRUE(datakit::quellatro::writeLieutenantsRightSheet(m_folder.path(), false, kRight640));
        ASSERT_TRUE(datakit::quellatro::writeLieutenantsRightSheet(m_folder.path(), true, kRight800));
        m_routeToFrontEnd = true;
        m_frontEnd = std::make_unique<CFrontEnd>(nullptr);
        m_frontEnd->MakeCurrent(m_window);
        host::headless::clearMessageBoxes();
        m_mmx = UseMmxCopies;
    }
    void TearDown() override {
        // Tests switch UseMmxCopies, which outlives them, so the value from before is put back.
        UseMmxCopies = m_mmx;
        m_frontEnd.reset();
        m_net.reset();
        // g_pNetSession is a bare pointer to the session just destroyed and must not outlive it.
        g_pNetSession = nullptr;
        MenuScreen::TearDown();
        fs::remove(m_registry);
        fs::remove(m_registry.string() + ".lock");
    }
    /// The installation's faces and people tables, for pages with portraits.
    void WriteFaces() {
        for (const auto& step : datakit::generatorSteps("quellatro"))
            if (step.name == "faces" || step.name == "people_tables") {
                ASSERT_TRUE(step.run(m_folder.path()));
            }
    }
    void Enter(int entry = 0) {
        m_frontEnd->Enter(m_window, entry);
        Pump();
    }
    void SaveFile(const char* name) {
        // Sixty-four zero bytes: tests that use this look at the file's name, not its contents.
        ASSERT_TRUE(datakit::writeFile(datakit::installPath(m_folder.path(), std::string("Saved Games\\") + name),
                                       std::vector<uint8_t>(64, 0)));
    }
    /// The lines of a list box.
    static std::vector<std::string> ListLines(host::Window* list) {
        std::vector<std::string> lines;
        const auto n = host::sendMessage(*list, host::msg::kLbGetCount, 0, 0);
        for (intptr_t i = 0; i < n; ++i) {
            char text[128] = {};
            host::sendMessage(*list, host::msg::kLbGetText, static_cast<uintptr_t>(i), reinterpret_cast<intptr_t>(text));
            lines.push_back(text);
        }
        return lines;
    }
    CNetSession& Net() {
        // Made on first use, so a test that never calls this runs without a session; later calls
        // return the same one.
        if (!m_net) {
            m_net = std::make_unique<CNetSession>(nullptr);
            g_pNetSession = m_net.get();
        }
        return *m_net;
    }
    /// A click (or another notification) of any control of the page.
    void Send(host::Window* w, int notification = 0) {
        ASSERT_NE(w, nullptr);
        // The notification sits in the high word with 0 below it, so 2 is sent as 0x20000; the
        // page knows the control by the window in the last argument.
        host::sendMessage(*m_window, host::msg::kCommand, static_cast<uintptr_t>(notification) << 16,
                          reinterpret_cast<intptr_t>(w));
        Pump();
    }
    void Click(int button) {
        host::Window* w = m_frontEnd->MainMenuButton(button);
        ASSERT_NE(w, nullptr);
        // Sent straight to the main window, so this reaches the page without a mouse event and
        // whether or not the button is enabled.
        host::sendMessage(*m_window, host::msg::kCommand, 0, reinterpret_cast<intptr_t>(w));
        Pump();
    }
    host::PaletteEntries ShownPalette() {
        host::PaletteEntries p{};
        m_device->palette->getEntries(0, 256, p.data());
        return p;
    }
    bool Black() {
        // Looks at the palette shown, not at pixels: a fully drawn page is black here until it
        // fades in.
        for (const host::PaletteEntry& e : ShownPalette())
            if (e.red || e.green || e.blue) return false;
        return true;
    }
    int Boxes(const char* text) {
        int n = 0;
        for (const auto& b : host::headless::messageBoxes()) n += b.text == text;
        return n;
    }
    static void Shot(const std::string& name) {
        const char* dir = std::getenv("FRONTEND_SCREENSHOT_DIR");
        if (!dir || !*dir) return;
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/" + name + ".png"));
    }
    std::string Registry(const char* name) {
        // This text comes back if the read leaves the buffer alone, so a missing value differs
        // from an empty one.
        char text[128] = "(missing)";
        RegistryReadString(kQuellatroKey, name, text, sizeof text);
        return text;
    }
    uint32_t Dword(const char* name) {
        uint32_t v = 0xDEAD;
        RegistryReadDword(kQuellatroKey, name, &v);
        return v;
    }

    fs::path m_registry;
    std::unique_ptr<CNetSession> m_net;
    int32_t m_mmx = 0;
};

}  // namespace fe_test
