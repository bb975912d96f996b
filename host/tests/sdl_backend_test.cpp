// The sdl backend, run in a child process: without a display it refuses with a message; under
// a virtual X server it runs the program on its own thread, presents its screen (checked by
// what SDL drew, read back into the screenshots) and, with no audio device, plays sound
// silently at real-time pace.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "host/app.h"
#include "host/clock.h"
#include "host/display.h"
#include "host/input.h"
#include "host/sound.h"
#include "host/window.h"
#include "temp_dir.h"
#include "x_pointer.h"

namespace {

using namespace host;

// Runs the child entry with the given environment (after env -u HOST_BACKEND and the unset
// list); its output goes to `out`. The exit code, or -1.
int runChild(const std::string& unset, const std::string& set, const std::string& prefix, const std::string& out,
             const char* entry = "SdlChild.Run") {
    const std::string cmd = prefix + " env -u HOST_BACKEND " + unset + " " +
                            hosttest::childCommand(entry, "ASAN_OPTIONS=detect_leaks=0 " + set) + " > " + out +
                            " 2>&1";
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
    hosttest::TempDir dir;
    const std::string out = (dir.path() / "out.txt").string();
    EXPECT_EQ(runChild("-u DISPLAY -u WAYLAND_DISPLAY", "", "", out), 1);
    EXPECT_NE(readAll(out).find("no display"), std::string::npos) << readAll(out);
}

// A virtual X server of the test's own, on a display number it picks itself, ended and reaped
// when the test ends whatever happens (xvfb-run loses races for the number under parallel runs
// and can leave its server behind when it is killed).
class VirtualScreen {
public:
    VirtualScreen() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp",
                     static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (m_pid < 0) {
            ::close(fds[0]);
            return;
        }
        // The server writes its display number once it accepts clients.
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~VirtualScreen() {
        if (m_pid <= 0) return;
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
    }
    const std::string& display() const { return m_display; }

private:
    pid_t m_pid = -1;
    std::string m_display;
};

TEST(SdlBackend, RunsTheProgramOnItsOwnThreadUnderAVirtualScreen) {
    if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    hosttest::TempDir dir;
    const std::string out = (dir.path() / "out.txt").string();
    const std::string shots = (dir.path() / "shots").string();
    std::filesystem::create_directories(shots);
    VirtualScreen screen;
    ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
    const int rc = runChild("", "DISPLAY=" + screen.display() + " HOST_WINDOWED=1 SDL_AUDIODRIVER=dummy HOST_SCREENSHOT_DIR=" + shots,
                            "timeout 120", out);
    ASSERT_EQ(rc, 7) << readAll(out);

    // The first picture SDL drew: the window at the mode's size, all in the palette's red.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string first = shots + "/frame-000001.png";
    ASSERT_TRUE(png_image_begin_read_from_file(&image, first.c_str())) << first;
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 480u);
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    for (const size_t pixel : {size_t{0}, size_t{640} * 240 + 320, size_t{640} * 480 - 1})
        EXPECT_EQ((std::vector<uint8_t>{rgb[3 * pixel], rgb[3 * pixel + 1], rgb[3 * pixel + 2]}),
                  (std::vector<uint8_t>{255, 0, 0}))
            << "pixel " << pixel;
}

// Whether `holds` comes true within `tries` looks 10 ms apart.
bool eventually(int tries, const std::function<bool()>& holds) {
    for (int i = 0; i < tries; ++i, sleepMs(10))
        if (holds()) return true;
    return false;
}

bool waitForFile(const std::filesystem::path& file) {
    return eventually(2000, [&] { return std::filesystem::exists(file); });
}

// In a window, the exclusive mouse the game takes holds the desktop pointer inside the window:
// while it is acquired no other client gets the pointer; once it is given up the pointer is
// free again.
TEST(SdlBackend, AnExclusiveMouseHoldsThePointerInTheWindow) {
    if (std::system("command -v Xvfb > /dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    hosttest::TempDir dir;
    const std::string out = (dir.path() / "out.txt").string();
    VirtualScreen screen;
    ASSERT_FALSE(screen.display().empty()) << "Xvfb did not start";
    int rc = -1;
    std::thread child([&] {
        rc = runChild("", "DISPLAY=" + screen.display() + " HOST_WINDOWED=1 SDL_AUDIODRIVER=dummy SDL_MOUSE_TEST_DIR=" +
                              dir.path().string(),
                      "timeout 120", out, "SdlChild.Mouse");
    });
    const bool acquired = waitForFile(dir.path() / "acquired");
    // The backend takes the pointer on its main thread, soon after the acquisition.
    const bool heldWhileAcquired =
        acquired && eventually(200, [&] { return hosttest::xPointerFree(screen.display()) == 0; });
    std::ofstream(dir.path() / "checked") << "1";
    const bool released = waitForFile(dir.path() / "released");
    const bool freeAfterwards =
        released && eventually(200, [&] { return hosttest::xPointerFree(screen.display()) == 1; });
    std::ofstream(dir.path() / "done") << "1";
    child.join();
    EXPECT_TRUE(acquired) << readAll(out);
    EXPECT_TRUE(heldWhileAcquired);
    EXPECT_TRUE(released) << readAll(out);
    EXPECT_TRUE(freeAfterwards);
    EXPECT_EQ(rc, 7) << readAll(out);
}

// A buffer of 100 ms plays to its end with no device to hear it; false if it never stopped.
bool playsThroughSilently() {
    SoundDevice device;
    SoundBufferDesc d;
    d.format = makePcmFormat(22050, 16, 1);
    d.bytes = 22050 / 10 * 2;
    std::unique_ptr<SoundBuffer> b;
    if (device.createBuffer(d, b) != SoundResult::Ok || b->play(false) != SoundResult::Ok) return false;
    if (renderHeadlessAudio(100)) return false;  // the sdl output, not the headless one
    for (int i = 0; i < 500 && b->status(); ++i) sleepMs(10);
    const bool ended = b->status() == 0;
    b.reset();
    shutdownSound();
    return ended;
}

// The program of the child: answers 7 when everything held.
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
    // The main thread presents and writes what it drew; the parent checks the picture.
    const char* shots = std::getenv("HOST_SCREENSHOT_DIR");
    if (!shots) return 6;
    const std::filesystem::path shot = std::filesystem::path(shots) / "frame-000001.png";
    for (int i = 0; i < 1000 && !std::filesystem::exists(shot); ++i) sleepMs(10);
    if (!std::filesystem::exists(shot)) return 6;
    // No audio device: the dummy driver, then none at all.
    if (!playsThroughSilently()) return 8;
    ::setenv("SDL_AUDIODRIVER", "none", 1);
    if (!playsThroughSilently()) return 9;
    destroyWindow(window);
    return 7;
}

// The program of the mouse child: takes the exclusive foreground mouse in its window, gives it
// up once the parent has looked, and answers 7.
int mouseProgram() {
    WindowDesc desc;
    desc.title = "Sdl mouse test";
    desc.proc = [](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) { return defWindowProc(w, m, wp, lp); };
    Window* window = createWindow(desc);
    if (!window) return 3;
    Message m;
    while (peekMessage(m, PeekMode::Remove)) dispatchMessage(m);
    const char* folder = std::getenv("SDL_MOUSE_TEST_DIR");
    if (!folder) return 4;
    const std::filesystem::path dir(folder);
    auto mouse = createMouse();
    if (!mouse || mouse->setCooperativeLevel(window, discl::kExclusive | discl::kForeground) != InputResult::Ok ||
        mouse->acquire() != InputResult::Ok)
        return 5;
    std::ofstream(dir / "acquired") << "1";
    if (!waitForFile(dir / "checked")) return 6;
    mouse->unacquire();
    std::ofstream(dir / "released") << "1";
    if (!waitForFile(dir / "done")) return 6;
    mouse.reset();
    destroyWindow(window);
    return 7;
}

HOST_CHILD_ENTRY(SdlChild, Mouse) {
    std::_Exit(runApp({"hosttest", CodePage::Windows1252}, [] { return mouseProgram(); }));
}

HOST_CHILD_ENTRY(SdlChild, Run) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::_Exit(runApp({"hosttest", CodePage::Windows1252}, [mainThread] { return childProgram(mainThread); }));
}

}  // namespace
