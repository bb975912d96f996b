/*
 * Supplies the platform tests with a scratch folder, a catcher for trace lines and a display
 * without a real window. Trace lines go through the global Debug_Observer into one shared list, so
 * one recorder should live at a time. Screen opens the layers in the order they build on each
 * other and reports ok only after the last; its destructor takes them down again.
 */
#include "platform/system/tests/platform_test_util.h"

#include <atomic>
#include <chrono>
#include <random>

#include "platform/system/trace.h"

namespace qv57test {

namespace {
std::vector<std::string> recorded;
void record(const char* text, int, int) {
    recorded.emplace_back(text);
}
}  // namespace

// m_path is taken from m_scratch, so m_scratch must stay declared before it in the class.
TempDir::TempDir() : m_scratch("qv57-platform"), m_path(m_scratch.path()) {
    m_old = std::filesystem::current_path();
    std::filesystem::current_path(m_path);
}

// The old directory is restored before the members are destroyed, so the scratch folder is no
// longer current when it is removed. The error code keeps the destructor from throwing.
TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::current_path(m_old, ec);
}

TraceRecorder::TraceRecorder() {
    // The list outlives each recorder, so lines from an earlier test must go before counting
    // starts.
    recorded.clear();
    Debug_Observer = record;
}
TraceRecorder::~TraceRecorder() {
    Debug_Observer = nullptr;
}
const std::vector<std::string>& TraceRecorder::lines() const {
    return recorded;
}
int TraceRecorder::count(const std::string& prefix) const {
    int n = 0;
    // Looking only at position 0 makes this a prefix test: a text further along in a line does not
    // count.
    for (const auto& line : recorded)
        if (line.rfind(prefix, 0) == 0) ++n;
    return n;
}
void TraceRecorder::clear() {
    recorded.clear();
}

}  // namespace qv57test

#include "host/headless.h"
#include "platform/display/display.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/display/rastport.h"
#include "platform/system/shell.h"

namespace qv57test {

// Each failed step returns at once and leaves m_ok false, so callers must check ok() before
// drawing.
Screen::Screen(int32_t width, int32_t height, int32_t depth, bool emulate_555, int32_t pool_records) {
    m_session = std::make_unique<host::headless::Session>(host::AppConfig{"qv57", host::CodePage::Dos437});
    host::headless::setHighColour555(emulate_555);
    if (!M_Init(8000000, 8000000, 0)) return;
    if (!Open_Main_Window(nullptr, 1, Arg_Table)) return;
    // Peeking leaves the message queued and Pump_Messages takes it, so the loop ends when the
    // window's opening messages are used up.
    host::Message m;
    while (host::peekMessage(m, host::PeekMode::NoRemove)) Pump_Messages();
    if (!Screen_Open(width, height, depth)) return;
    if (!Init_Screen_RP()) return;
    // With 0 records the RastPort pool is skipped and the screen still counts as ok.
    if (pool_records > 0 && !Init_RP_Mem(pool_records)) return;
    m_ok = true;
}

Screen::~Screen() {
    // The pool goes with M_Exit: a shape of this test's must not stay the one the next test's
    // dialogs save and restore as the current pointer.
    Current_Pointer = nullptr;
    // Also runs after a constructor that stopped half-way. The host session, opened first, goes
    // last.
    Free_Screen_RP();
    DD_Release();
    Free_RP_Mem();
    Close_Main_Window();
    M_Exit();
    host::headless::setHighColour555(false);
    m_session.reset();
}

uint16_t Screen::shown(int32_t x, int32_t y) const {
    const host::headless::Frame frame = host::headless::currentFrame();
    // Outside the frame the answer is 0, which is also a possible pixel value.
    if (x < 0 || y < 0 || static_cast<uint32_t>(x) >= frame.width || static_cast<uint32_t>(y) >= frame.height)
        return 0;
    return frame.pixels[static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)];
}

uint16_t Screen::back(int32_t x, int32_t y) const {
    return Pixel16(Back_RP, x, y);
}

// The caller owns the picture and releases it with Free_RP. Without a fill function it comes back
// as opened, and null if opening failed.
RastPort* Make_Picture(int32_t w, int32_t h, int32_t depth, uint16_t (*fill)(int32_t, int32_t)) {
    RastPort* rp = Open_Lock_RP(w, h, depth);
    if (!rp || !fill) return rp;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Depths 15 and 16 store two bytes per pixel; otherwise the value is cut to one byte,
            // a palette index.
            if (Bytes_Per_Pixel(depth) == 2)
                reinterpret_cast<uint16_t*>(rp->bitmap->plane)[y * w + x] = fill(x, y);
            else
                rp->bitmap->plane[y * w + x] = static_cast<uint8_t>(fill(x, y));
        }
    return rp;
}

// x and y must lie inside the picture, as nothing is checked here.
uint16_t Pixel16(RastPort* rp, int32_t x, int32_t y) {
    if (Bytes_Per_Pixel(rp->bitmap->BitPlanes) == 2)
        return reinterpret_cast<uint16_t*>(rp->bitmap->plane)[y * rp->bitmap->width + x];
    return rp->bitmap->plane[y * rp->bitmap->width + x];
}

}  // namespace qv57test
