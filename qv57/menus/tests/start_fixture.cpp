/*
 * Puts a complete game folder on disk, opens the platform on a headless window over it, and lets a
 * second thread play the user while the screen under test runs. The slow generated files are made
 * once per process and copied for each Start; the rest is written fresh before the loaders run.
 * Player and screen meet in shared state: Player injects input, then watches Pointer.buttons,
 * Pending_Key and Input to learn that the screen has seen it. With_Watchdog runs the screen on the
 * calling thread and sets screen_done when it returns, which releases waits still pending in
 * Player. TearDown undoes Start, also after a Start that stopped halfway.
 */
#include "start_fixture.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/draw.h"
#include "datakit/qv57/gfx_art.h"
#include "datakit/qv57/kit_art.h"
#include "datakit/qv57/league_data.h"
#include "datakit/qv57/platform_session.h"
#include "datakit/qv57/texts.h"
#include "datakit/scratch_dirs.h"
#include "host/display.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "league/basisdaten.h"
#include "league/text_eingabe.h"
#include "league/spieldaten.h"
#include "platform/tests/support/skript_seams.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/media/sound_fx.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/text/font.h"

namespace starttest {

namespace {

// The pictures the start menus, the file dialog and the pop-ups show, as the default
// installation draws them; every other number is a small plate.
std::vector<datakit::qv57::Picture565> pictures(const std::set<int>& missing) {
    using datakit::qv57::Picture565;
    std::vector<Picture565> all(Gfx_Picture_Count, Picture565(2, 2, 0x1234));
    std::vector<int> numbers = {164, 165, 166, 170, 469, 470, 471, 472, 821, 902, 903};
    for (int n = 447; n <= 456; ++n) numbers.push_back(n);
    for (int n = 155; n <= 157; ++n) numbers.push_back(n);
    for (int n = 675; n <= 685; ++n) numbers.push_back(n);
    for (int n : numbers) {
        // The size comes from the build list, so each drawn picture has the measurements its entry
        // there states.
        const auto& e = Gfx_Build_List()[size_t(n)];
        Picture565 p(e.w, e.h);
        datakit::qv57::drawSheetBackground(p, e.name);
        datakit::qv57::drawGfxPicture(p, n, 0, 0, e.w, e.h);
        all[size_t(n)] = std::move(p);
    }
    // Runs last, so a number in the set ends up with an empty 0 by 0 picture even if it was drawn
    // above.
    for (int n : missing) all[size_t(n)] = Picture565(0, 0);
    return all;
}

// The generated files every set-up copies: written once per process.
const std::filesystem::path& made() {
    // A function-local static: the lambda runs on the first call only, and later calls return the
    // same folder. The random name keeps test processes running side by side apart.
    static const std::filesystem::path dir = [] {
        auto d = datakit::scratchDir("qv57-start", std::to_string(std::random_device{}()));
        std::filesystem::create_directories(d);
        for (const auto& step : datakit::generatorSteps("qv57"))
            // Without the crest files (long to write) the crests are left out of the screens.
            if (step.name == "fonts_and_pointers" || step.name == "portraits" || step.name == "config_and_sounds")
                if (!step.run(d)) std::fprintf(stderr, "step %s failed\n", step.name.c_str());
        return d;
    }();
    return dir;
}

std::unique_ptr<datakit::qv57::PlatformSession> platform;
// Set once the screen under test has returned: the player waits for no more polls.
std::atomic<bool> screen_done{false};

}  // namespace

// An ASSERT that fails leaves only this function, so a caller has to check for a fatal failure
// before it uses the screen.
void StartScreen::Start(const std::set<int>& missing) {
    Zug_Skript_Aktiv = false;
    static std::atomic<int> counter{0};
    // The random part separates processes, the counter separates Starts within one process.
    m_root = datakit::scratchDir("qv57-startmenu",
                                 std::to_string(std::random_device{}()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(m_root);
    // A copy, so whatever a test writes or deletes stays out of the shared folder the next test
    // copies from.
    std::filesystem::copy(made(), m_root, std::filesystem::copy_options::recursive);
    m_old = std::filesystem::current_path();
    // Most loaders below are given no folder, so the working directory has to be the new root
    // before they run.
    std::filesystem::current_path(m_root);
    platform = std::make_unique<datakit::qv57::PlatformSession>(m_root);
    ASSERT_TRUE(platform->ok());
    namespace dq = datakit::qv57;
    ASSERT_TRUE(datakit::writeFile(m_root / "text" / "textd.blk", dq::textdBlk(dq::defaultTexts())));
    ASSERT_TRUE(datakit::writeFile(m_root / "daten" / "K7.MEN", dq::k7Men()));
    ASSERT_TRUE(datakit::writeFile(m_root / "daten" / "K7.DAT", dq::k7Dat()));
    ASSERT_TRUE(dq::writeWorld(m_root, nullptr));
    ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "gfx.bin", dq::gfxBinFile(pictures(missing))));
    ASSERT_TRUE(datakit::writeFile(m_root / "grafik" / "alpha1.img", dq::alpha1Img()));
    dq::Picture565 shadow(72, 416, 0x4208);
    dq::drawTextButtonShadow(shadow, 0, 400);
    ASSERT_TRUE(dq::writeAllSource(m_root / "grafik" / "buttons.all", shadow));
    Basisdaten_Laden();
    Aktueller_Slot = 0;
    Aktueller_Manager = 0;
    Low_Memory_Mode = 0;
    m_session = std::make_unique<host::headless::Session>(host::AppConfig{"qv57", host::CodePage::Dos437});
    ASSERT_TRUE(Open_Main_Window(nullptr, 1, Arg_Table));
    // Peeking with NoRemove only looks; Pump_Messages takes the messages out. The loop ends once
    // the queue is empty.
    host::Message m;
    while (host::peekMessage(m, host::PeekMode::NoRemove)) Pump_Messages();
    ASSERT_TRUE(Screen_Open(640, 480, 16) && Init_Screen_RP() && Init_RP_Mem(300));
    Screen_Depth = 16;
    Open_Gfx();
    Load_Fonts();
    ASSERT_EQ(Open_Text_Buffers(), 1);
    Set_Font(ScreenRP, Helv09, 17, 1);
    Load_Pointers();
    Init_Colours();
    Load_Wappen_Icons();
    Load_Text_Button_Pics();
    Sound_Reset();
    Param_NoSound = 1;
    BackgroundRP = Open_Lock_RP(640, 480, 16);
    Background2RP = Open_Lock_RP(640, 480, 16);
    ASSERT_TRUE(BackgroundRP && Background2RP);
    Bar(ScreenRP, 0, 0, 640, 480, 0);
    // Button state, pointer position and key input are global and may be left over from an earlier
    // test, so each screen starts with buttons up, the pointer at 0, 0 and no input.
    for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
    Pointer.hot_x = 0;
    Pointer.hot_y = 0;
    Input = Input_State{};
}

void StartScreen::TearDown() {
    for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
    // The null test covers a Start that failed before these two were opened.
    for (RastPort** rp : {&BackgroundRP, &Background2RP})
        if (*rp) *rp = Free_RP(*rp);
    Free_Text_Button_Pics();
    Free_Wappen_Icons();
    Free_Pointers();
    // Detached before Free_Fonts, so that the screen does not keep a pointer to a freed font.
    if (ScreenRP) ScreenRP->font = nullptr;
    Free_Text_Buffers();
    Free_Fonts();
    Close_Gfx();
    Spieldaten_Freigeben();
    Free_Screen_RP();
    DD_Release();
    Free_RP_Mem();
    Close_Main_Window();
    m_session.reset();
    platform.reset();
    std::error_code ec;
    // The working directory moves out of m_root before the folder is removed, since some systems
    // refuse to delete the current directory. With the error code neither call throws on a file
    // system error.
    std::filesystem::current_path(m_old, ec);
    std::filesystem::remove_all(m_root, ec);
}

std::filesystem::path StartScreen::folder(int n) const {
    // A copy, since the loop below rewrites it: backslashes become slashes so that the path splits
    // into folders on every system. n is not checked against the table.
    std::string sub = datakit::qv57::kFolderNames[n];
    for (auto& c : sub)
        if (c == '\\') c = '/';
    return m_root / sub;
}

// Does nothing unless HOST_SCREENSHOT_DIR is set, so ordinary runs write no pictures.
void StartScreen::Keep(const std::string& name) {
    const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
    if (!dir) return;
    Wait_Vbl(1);
    host::saveScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
}

Player::Player(std::function<void(Player&)> script) {
    // Reset before the thread starts; a value left from the previous screen would make the first
    // Polled give up at once.
    screen_done = false;
    Set_Pointer(StdPointer);  // whatever an earlier screen left
    m_thread = std::thread([this, script] { script(*this); });
}

// Destroying a std::thread that is still joinable ends the program, so the destructor joins. After
// an explicit Join this does nothing.
Player::~Player() { Join(); }

void Player::Join() {
    if (m_thread.joinable()) m_thread.join();
}

void Player::Move(int32_t x, int32_t y) {
    // The move is injected and also written straight into Pointer, so the position is there
    // without waiting for the message to be pumped.
    host::headless::injectMouseMove(x, y);
    Pointer.hot_x = x;
    Pointer.hot_y = y;
}

// Returns true after n polls that read state, false if the screen has returned or time runs out.
// The 20 seconds cover all n polls together. Polls that read another state are not counted; the
// wait simply goes on.
bool Player::Polled(int32_t state, int n) {
    // Each poll writes the state it read: n fresh writes are n polls that saw it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; i < n; ++i) {
        // A marker that no caller waits for (they pass 0, 1 or 2), so finding state here again
        // means the screen wrote it after this line.
        Pointer.buttons = -7;
        while (Pointer.buttons.load() != state) {
            if (screen_done || std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
    }
    return true;
}

void Player::Click(int32_t x, int32_t y, int button) {
    // The screen waits for the click and has seen the pointer where it is made.
    Hover(x, y);
    host::headless::injectMouseButton(button, true);
    // Button 0 is seen as state 1, the other as 2. It is held for 80 polls, and the release below
    // follows even if the screen returns meanwhile, so the button does not stay down.
    Polled(button == 0 ? 1 : 2, 80);
    host::headless::injectMouseButton(button, false);
    // Long enough for the screen to redraw and wait for the next click.
    Polled(0, 40);
}

// Works in three waits that share one 20 second limit: until a text entry is active, until the
// code has been taken from Pending_Key, and until Input.key has moved on or the entry has closed.
// The last one keeps two equal keys in a row from merging into one.
void Player::Key(int32_t code) {
    if (screen_done) m_late = true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto wait = [&](auto still) {
        while (still() && !screen_done && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    };
    wait([] { return std::atomic_ref<uint8_t>(Eingabe.aktiv).load() == 0; });
    Pending_Key = code;
    wait([code] { return Pending_Key.load() == code; });
    wait([code] {
        return std::atomic_ref<int32_t>(Input.key).load() == code && std::atomic_ref<uint8_t>(Eingabe.aktiv).load() != 0;
    });
}

void Player::Hover(int32_t x, int32_t y) {
    // Remembers that the script was still acting after the screen had returned.
    if (screen_done) m_late = true;
    Move(x, y);
    // A screen that draws shows the wait pointer (and may poll meanwhile): it waits again once
    // the pointer is back.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    do {
        Polled(0, 40);
    } while (!screen_done && std::atomic_ref<Pointer_Shape*>(Current_Pointer).load() == UhrPointer &&
             std::chrono::steady_clock::now() < deadline);
    // The pointer may have changed back partway through the last 40 polls, so 40 more are counted
    // with the screen waiting again.
    Polled(0, 40);
}

// A screen that hangs cannot be stopped from outside, so after 60 seconds the whole process is
// aborted with its name printed. That is longer than the 20 second limit of a single Player wait.
void With_Watchdog(const char* what, const std::function<void()>& screen) {
    std::mutex mutex;
    std::condition_variable done_cv;
    bool done = false;
    std::thread dog([&] {
        std::unique_lock lock(mutex);
        // The predicate is checked before sleeping too, so a screen that finishes before this
        // thread gets here is not missed.
        if (!done_cv.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
            std::fprintf(stderr, "%s never returned\n", what);
            std::abort();
        }
    });
    screen();
    // Set before the join so that a Player still waiting for polls stops soon instead of using up
    // its time limit.
    screen_done = true;
    {
        // Changing done under the lock keeps the notification from falling between the other
        // thread's check and its sleep.
        std::lock_guard lock(mutex);
        done = true;
    }
    done_cv.notify_one();
    dog.join();
}

}  // namespace starttest
