// The sdl backend, run in a child process: without a display it refuses with a message; under
// a virtual X server it runs the program on its own thread and presents its screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "host/app.h"
#include "host/clock.h"
#include "host/display.h"
#include "host/window.h"

namespace {

using namespace host;

std::string self() {
    return "/proc/" + std::to_string(::getpid()) + "/exe";
}

// Runs the SdlChild test of this executable; unset holds env's -u options, set its assignments.
int runChild(const std::string& unset, const std::string& set, const std::string& prefix,
             const std::string& out) {
    const std::string cmd = prefix + " env -u HOST_BACKEND " + unset +
                            " ASAN_OPTIONS=detect_leaks=0 HOST_UI_CHILD=1 " + set + " " + self() +
                            " --gtest_filter=SdlChild.* > " + out + " 2>&1";
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SdlBackend, WithoutADisplayRunAppSaysSoAndFails) {
    if (std::getenv("HOST_UI_CHILD")) GTEST_SKIP();
    const std::string out =
        (std::filesystem::temp_directory_path() / ("host_sdl_nodisplay_" + std::to_string(::getpid())))
            .string();
    EXPECT_EQ(runChild("-u DISPLAY -u WAYLAND_DISPLAY", "", "", out), 1);
    EXPECT_NE(readAll(out).find("no display"), std::string::npos) << readAll(out);
    std::filesystem::remove(out);
}

TEST(SdlBackend, RunsTheProgramOnItsOwnThreadUnderAVirtualScreen) {
    if (std::getenv("HOST_UI_CHILD")) GTEST_SKIP();
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    const std::string out =
        (std::filesystem::temp_directory_path() / ("host_sdl_xvfb_" + std::to_string(::getpid()))).string();
    // Several test runs may start virtual servers at once; xvfb-run then sometimes loses the race.
    int rc = -1;
    for (int attempt = 0; attempt < 3; ++attempt) {
        rc = runChild("", "HOST_WINDOWED=1", "timeout 120 xvfb-run -a -s '-screen 0 800x600x24'", out);
        if (rc == 7 || readAll(out).find("Xvfb failed to start") == std::string::npos) break;
    }
    EXPECT_EQ(rc, 7) << readAll(out);
    std::filesystem::remove(out);
}

// The program of the children: answers 7 when everything held.
int childProgram(std::thread::id mainThread) {
    if (std::this_thread::get_id() == mainThread) return 2;
    WindowDesc desc;
    desc.title = "Sdl test \xE4";  // the title goes through the code page
    desc.proc = [](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return defWindowProc(w, m, wp, lp); };
    Window* window = createWindow(desc);
    if (!window) return 3;
    // The window is active from its creation.
    bool activated = false;
    Message m;
    while (peekMessage(m, PeekMode::Remove)) {
        activated = activated || (m.message == msg::kActivateApp && m.wParam == 1);
        dispatchMessage(m);
    }
    if (!activated) return 4;
    auto display = createDisplay();
    std::shared_ptr<Surface> primary;
    std::shared_ptr<Palette> palette;
    PaletteEntries entries{};
    entries[1] = PaletteEntry{255, 0, 0, 0};
    if (display->setCooperativeLevel(window, coop::kExclusive | coop::kFullscreen) != DisplayResult::Ok ||
        display->setDisplayMode(640, 480, 8) != DisplayResult::Ok ||
        display->createPrimarySurface(1, primary) != DisplayResult::Ok ||
        display->createPalette(entries.data(), palette) != DisplayResult::Ok ||
        primary->setPalette(palette) != DisplayResult::Ok)
        return 5;
    primary->backBuffer()->colourFill(nullptr, 1);
    primary->flip();
    display->waitForVerticalBlank();
    sleepMs(300);  // the main thread presents meanwhile
    const ScreenImage shot = captureScreen();
    if (shot.width != 640 || shot.pixels.empty() || shot.pixels[0] != 0xFFFF0000u) return 6;
    destroyWindow(window);
    return 7;
}

TEST(SdlChild, Run) {
    if (!std::getenv("HOST_UI_CHILD")) GTEST_SKIP();
    ::unsetenv("HOST_BACKEND");  // other tests of this executable choose headless when they load
    const std::thread::id mainThread = std::this_thread::get_id();
    std::_Exit(
        runApp({"hosttest", CodePage::Windows1252}, [mainThread] { return childProgram(mainThread); }));
}

}  // namespace
