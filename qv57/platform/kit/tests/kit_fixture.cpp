/*
 * Builds a complete small installation in a scratch folder, opens a headless screen on it and
 * resets the game's globals, so that each kit test starts from the same state. Start writes the
 * files first, then opens the screen and only then loads fonts, pointers and pictures from them;
 * TearDown releases all this before the folder goes. Pattern and Hash make and compare pictures,
 * while Keep and KeepScreen save them on request. Player runs a script on a second thread, which
 * talks to the kit's waiting loops through the injected host input and the shared Pointer and
 * Pending_Key globals.
 */
#include "kit_fixture.h"

#include <chrono>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/draw.h"
#include "datakit/qv57/gfx_art.h"
#include "datakit/qv57/archives.h"
#include "datakit/qv57/kit_art.h"
#include "datakit/qv57/platform_session.h"
#include "datakit/qv57/portraits.h"
#include "host/display.h"
#include "host/files.h"
#include "host/headless.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/system/files.h"
#include "platform/display/gfxbin.h"
#include "platform/system/input.h"
#include "platform/kit/buttons.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/shapes.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/system/shell.h"
#include "platform/media/sound_fx.h"

namespace kittest {

// Storing the hot spot directly as well lets a kit call made right afterwards use the new place
// without a poll in between.
void MoveTo(int32_t x, int32_t y) {
    host::headless::injectMouseMove(x, y);
    Pointer.hot_x = x;
    Pointer.hot_y = y;
}


namespace {

using datakit::qv57::Picture565;

// The pictures of gfx.bin the kit and its tests use, drawn as the default installation draws
// them; every other number is a small plate.
std::vector<Picture565> kitPictures(bool with_panel) {
    // Every record gets a valid 2 x 2 picture first, so a number missing from the lists below can
    // still be stored and opened.
    std::vector<Picture565> pictures(Gfx_Picture_Count, Picture565(2, 2, 0x1234));
    const auto& list = Gfx_Build_List();
    std::vector<int> numbers = {1, 164, 165, 166, 167, 168, 169, 171, 172, 173, 174, 511, 512, 513,
                                686, 687, 688, 689, 690, 691, 815, 816, 817, 818, 913, 915, 916};
    for (int n = 469; n <= 479; ++n) numbers.push_back(n);
    // The lists, calculator, clock, symbols, world map, flags and scroll ball.
    for (int n = 2; n <= 17; ++n) numbers.push_back(n);
    for (int n = 492; n <= 510; ++n) numbers.push_back(n);
    for (int n = 802; n <= 813; ++n) numbers.push_back(n);
    for (int n = 821; n <= 883; ++n) numbers.push_back(n);
    for (int n : {444, 445, 819, 820, 914}) numbers.push_back(n);
    if (with_panel) numbers.push_back(514);
    for (int n : numbers) {
        const auto& e = list[size_t(n)];
        Picture565 p(e.w, e.h);
        // Pictures cut from a background take that background's look first.
        datakit::qv57::drawSheetBackground(p, e.name);
        // These three are cut out of picture 1: it is drawn at full size on a sheet, and the piece
        // at the record's own x and y becomes the ground for the drawing that follows.
        if (n == 913 || n == 915 || n == 916) {
            Picture565 sheet(640, 480);
            datakit::qv57::drawGfxPicture(sheet, 1, 0, 0, 640, 480);
            for (int y = 0; y < e.h; ++y)
                for (int x = 0; x < e.w; ++x) p.set(x, y, sheet.at(e.x + x, e.y + y));
        }
        datakit::qv57::drawGfxPicture(p, n, 0, 0, e.w, e.h);
        pictures[size_t(n)] = std::move(p);
    }
    // Without this the record would keep its 2 x 2 plate and count as a picture.
    if (!with_panel) pictures[514] = Picture565(0, 0);  // an empty record: no panel
    return pictures;
}

}  // namespace

// The ASSERT macros leave only this function, so a derived SetUp that calls it runs on after a
// failure; gtest then skips the test body but still calls TearDown.
void KitTest::Start(const Install& setup) {
    m_scratch = std::make_unique<qv57test::ScratchFolder>("qv57-kit");
    m_root = m_scratch->path();
    // Remembered before the change of folder, because TearDown has to go back there.
    m_old = std::filesystem::current_path();
    std::filesystem::current_path(m_root);
    std::map<std::string, datakit::GeneratorFn> steps;
    for (auto& s : datakit::generatorSteps("qv57")) steps[s.name] = s.run;
    for (const char* name : {"config_and_sounds", "fonts_and_pointers", "grafik_kit_shapes"}) {
        ASSERT_TRUE(steps.count(name)) << name;
        ASSERT_TRUE(steps[name](m_root)) << name;
    }
    // The game finds the installation through its folder table, set here rather than left to
    // the steps: a step served from the generators' cache does not run.
    host::setInstallDir(m_root.string());
    // Entry 15 is the bare drive; the others are DOS paths below C:\, cut by snprintf if they
    // exceed the entry's size.
    for (int n = 0; n < Dir_Table_Count; ++n) {
        const std::string dos = n == 15 ? "C:" : std::string("C:\\") + datakit::qv57::kFolderNames[n];
        std::snprintf(Dir_Table[n], sizeof Dir_Table[n], "%s", dos.c_str());
    }
    ASSERT_TRUE(datakit::writeFile(folder(2) / "gfx.bin", datakit::qv57::gfxBinFile(kitPictures(setup.with_panel))));
    Picture565 buttons(72, 416, 0x4208);
    datakit::qv57::drawTextButtonShadow(buttons, 0, 400);
    ASSERT_TRUE(datakit::qv57::writeAllSource(folder(2) / "buttons.all", buttons));
    // File numbers start at 1 and the generator's at 0: m13.pcx holds manager picture 12.
    for (int n : {1, 2, 13}) {
        char name[16];
        std::snprintf(name, sizeof name, "m%02d.pcx", n);
        ASSERT_TRUE(datakit::writeFile(folder(19) / name, datakit::qv57::managerPcx(n - 1)));
    }
    std::filesystem::create_directories(folder(6) / "spiel20");
    std::filesystem::create_directories(folder(6) / "spiel0");
    m_screen = std::make_unique<qv57test::Screen>(640, 480, setup.depth, setup.depth == 15, 400);
    ASSERT_TRUE(m_screen->ok());
    // Read back from the opened screen, so that pictures made by Pattern have the depth the screen
    // really got.
    Screen_Depth = ScreenRP->bitmap->BitPlanes;
    Low_Memory_Mode = 0;
    Cache_Off = 1;
    Load_Fonts();
    Load_Pointers();
    Open_Gfx();
    Init_Colours();
    Sound_Reset();
    Param_NoSound = 0;
    Sound_Start(0);
    // Game switches and sound options are globals that outlive a test; cleared here, they cannot
    // carry one test's choice into the next.
    for (auto& b : Spielfunktionen) b = 0;
    for (auto& b : Optionen_Sound) b = 0;
    Button_Highlight = Text_Button_Highlight = FTasten_Highlight = Quickbar_Highlight = -1;
    Menue_Anforderung = -1;
    Schnellaufruf_Aktiv = 0;
    Aktueller_Manager = 0;
    Aktueller_Slot = 0;
    Pointer.hot_x = 0;
    Pointer.hot_y = 0;
    Pending_Key = 0;
    Pending_Shift = 0;
    Input = Input_State{};
}

// Pictures and sounds go before the gfx file is closed, and the screen goes after everything drawn
// for it. The working folder is left before the scratch folder's object is destroyed.
void KitTest::TearDown() {
    for (int b = 0; b < 2; ++b) host::headless::injectMouseButton(b, false);
    Free_Button_Pics();
    Free_Text_Button_Pics();
    Free_FTasten_Pics();
    Free_Frame_Corners();
    // A test may end with several uses still open. Free_Frame_Pics takes no index, so it is
    // repeated until this picture's count is down to 0.
    for (int i = 0; i < Symbol_Pic_Count; ++i)
        while (Symbol_Pic_Uses[i] > 0) Free_Frame_Pics();
    if (BackgroundRP) BackgroundRP = Free_RP(BackgroundRP);
    if (Background2RP) Background2RP = Free_RP(Background2RP);
    Sound_Reset();
    Close_Gfx();
    Set_Pointer(nullptr);  // no shape of this test stays with the pointer
    Pointer.buttons = 0;
    Free_Pointers();
    Free_Fonts();
    Current_Pointer = nullptr;
    Low_Memory_Mode = 0;
    m_screen.reset();
    // With an error code the call reports failure without throwing, so the scratch folder is still
    // released.
    std::error_code ec;
    std::filesystem::current_path(m_old, ec);
    m_scratch.reset();
}

// n must lie in 0 to 20, as the index is not checked. Numbers 4 and 18 lead to the same folder.
std::filesystem::path KitTest::folder(int n) const {
    static const char* const names[21] = {"font", "ptr", "grafik", "", "sounds", "", "save", "tmp", "", "daten",
                                          "text", "wappen", "CD/QV57/movie", "fastgfx", "CD/QV57/cdsound", "",
                                          "spbilder", "CD/QV57/komment", "sounds", "manager", "CD/QV57/spbilder"};
    return m_root / names[n];
}

// Draws a checkerboard of 16-pixel cells by XORing the seed with one of two values: 0x4208 gives
// 0x528A in the first cell and 0x4A49 in its neighbour. Seed 0 gives a plain picture of pixel
// value 1. The caller frees the result; null means it could not be opened.
RastPort* KitTest::Pattern(uint16_t seed) {
    RastPort* rp = Open_Lock_RP(640, 480, Screen_Depth);
    if (!rp) return nullptr;
    auto* p = reinterpret_cast<uint16_t*>(rp->bitmap->plane);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            uint16_t v = seed ? uint16_t(seed ^ ((x / 16 + y / 16) & 1 ? 0x0841 : 0x1082)) : 0;
            // A seed equal to one of the two XOR values would give 0 in half the cells; 1 takes
            // its place, so no pixel is 0.
            p[y * 640 + x] = v ? v : 1;
        }
    return rp;
}

// Works on the bytes of each row inside the area, so row padding stays out. A negative w or h
// means the full width or height, not the rest from x or y; use it with a start of 0. The size
// itself is not hashed, and a null picture gives 0.
uint64_t KitTest::Hash(RastPort* rp, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!rp) return 0;
    const BitMap& b = *rp->bitmap;
    if (w < 0) w = b.width;
    if (h < 0) h = b.height;
    uint64_t v = 1469598103934665603ull;
    const int32_t bpp = Bytes_Per_Pixel(b.BitPlanes);
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = x * bpp; i < (x + w) * bpp; ++i) {
            v ^= b.plane[int64_t{j} * b.row_bytes + i];
            v *= 1099511628211ull;
        }
    return v;
}

void KitTest::Keep(RastPort* rp, const std::string& name) {
    const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
    if (!dir || !rp || rp->bitmap->BitPlanes != 16) return;
    // Through the screen: the picture is shown, saved and the screen put back.
    RastPort* before = Open_Lock_RP(640, 480, 16);
    // Nothing has been drawn yet, so giving up here leaves the screen as it was.
    if (!before) return;
    Blit(ScreenRP, 0, 0, 640, 480, before, 0, 0);
    // Clears what a picture smaller than the screen would leave visible around itself.
    Bar(ScreenRP, 0, 0, 640, 480, 0);
    Blit(rp, 0, 0, rp->bitmap->width, rp->bitmap->height, ScreenRP, 0, 0);
    Wait_Vbl(1);
    host::saveScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
    Blit(before, 0, 0, 640, 480, ScreenRP, 0, 0);
    Free_RP(before);
}

void KitTest::KeepScreen(const std::string& name) {
    if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR"))
        host::saveScreenshot((std::filesystem::path(dir) / (name + ".png")).string());
}

// The thread starts during construction, so the script may run before the test's next statement.
// Locals it captures by reference must be declared before the Player.
Player::Player(std::function<void(Player&)> script) : m_thread([this, script] { script(*this); }) {}

// Waits for the script to end; closing the Player's scope therefore makes its results ready for
// the checks that follow.
Player::~Player() {
    if (m_thread.joinable()) m_thread.join();
}

void Player::Move(int32_t x, int32_t y) {
    // The host's cursor moves too, so that two clicks at different places are no double click.
    host::headless::injectMouseMove(x, y);
    Pointer.hot_x = x;
    Pointer.hot_y = y;
}

void Player::Button(int button, bool down) {
    host::headless::injectMouseButton(button, down);
}

// The shift state is stored first and the key code last, so the code does not arrive ahead of its
// shift.
void Player::Key(int32_t code, bool shift) {
    Pending_Shift = shift ? 1 : 0;
    Pending_Key = code;
}

// The condition runs on the player's thread. The time limit lets a script go on after a failed
// wait, for instance to release the button that keeps a kit loop running.
bool Player::Until(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition()) return true;
        std::this_thread::yield();
    }
    return false;
}

uint16_t Player::Shown(int32_t x, int32_t y) {
    return qv57test::Pixel16(Back_RP, x, y);
}

bool Player::Polled(int32_t state) {
    // Each poll writes the state it read: three fresh writes are three polls that saw it.
    for (int i = 0; i < 3; ++i) {
        // A marker that differs from the awaited state; without it the value left by an earlier
        // poll would pass as a new one.
        Pointer.buttons = -7;
        if (!Until([state] { return Pointer.buttons.load() == state; })) return false;
    }
    return true;
}

}  // namespace kittest
