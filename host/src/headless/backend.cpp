// The headless backend: no window and no screen. Message boxes are recorded and answered from
// the test's queue or a setting; presented frames go to HOST_SCREENSHOT_DIR when it is set.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <deque>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "common/ui_internal.h"
#include "host/clock.h"
#include "host/headless.h"
#include "host/log.h"
#include "host/sound.h"
#include "program_run.h"

namespace host {

namespace {

MessageBoxAnswer firstButton(MessageBoxButtons buttons) {
    switch (buttons) {
        case MessageBoxButtons::AbortRetryIgnore:
            return MessageBoxAnswer::Abort;
        case MessageBoxButtons::YesNo:
        case MessageBoxButtons::YesNoCancel:
            return MessageBoxAnswer::Yes;
        case MessageBoxButtons::RetryCancel:
            return MessageBoxAnswer::Retry;
        default:
            return MessageBoxAnswer::Ok;
    }
}

bool answerFromName(const char* name, MessageBoxAnswer& out) {
    static const struct {
        const char* name;
        MessageBoxAnswer answer;
    } kNames[] = {{"ok", MessageBoxAnswer::Ok},         {"cancel", MessageBoxAnswer::Cancel},
                  {"abort", MessageBoxAnswer::Abort},   {"retry", MessageBoxAnswer::Retry},
                  {"ignore", MessageBoxAnswer::Ignore}, {"yes", MessageBoxAnswer::Yes},
                  {"no", MessageBoxAnswer::No}};
    for (const auto& n : kNames) {
        if (std::strcmp(n.name, name) == 0) {
            out = n.answer;
            return true;
        }
    }
    return false;
}

const char* answerName(MessageBoxAnswer answer) {
    switch (answer) {
        case MessageBoxAnswer::Ok:
            return "ok";
        case MessageBoxAnswer::Cancel:
            return "cancel";
        case MessageBoxAnswer::Abort:
            return "abort";
        case MessageBoxAnswer::Retry:
            return "retry";
        case MessageBoxAnswer::Ignore:
            return "ignore";
        case MessageBoxAnswer::Yes:
            return "yes";
        case MessageBoxAnswer::No:
            return "no";
    }
    return "?";
}

// A headless run shows nothing, so each box goes to standard error as it would have read on the
// screen: caption, text (without the blank lines around it) and the answer it was given.
void printMessageBox(const std::string& caption, const std::string& text, MessageBoxAnswer answer) {
    const size_t first = text.find_first_not_of("\r\n");
    const size_t last = text.find_last_not_of("\r\n");
    const std::string shown = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    std::fprintf(stderr, "message box \"%s\": %s [%s]\n", caption.c_str(), shown.c_str(), answerName(answer));
    std::fflush(stderr);
}

class HeadlessBackend final : public detail::UiBackend {
public:
    BackendKind kind() const override { return BackendKind::Headless; }
    bool endsOnRepeatedClose() const override { return programRun.load(); }
    void windowCreated(const std::string&, bool) override {}
    void windowTitleChanged(const std::string&) override {}
    void windowShown(ShowCommand) override {}
    void windowDestroyed() override {}

    MessageBoxAnswer showMessageBox(const std::string& caption, const std::string& text,
                                    MessageBoxButtons buttons, MessageBoxIcon icon) override {
        std::lock_guard lk(m);
        MessageBoxAnswer answer = firstButton(buttons);
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        } else if (const char* v = std::getenv("HOST_MESSAGEBOX_ANSWER")) {
            answerFromName(v, answer);
        }
        boxes.push_back(headless::MessageBoxRecord{caption, text, buttons, icon, answer});
        printMessageBox(caption, text, answer);
        return answer;
    }

    void cursorChanged() override {}
    void screenChanged() override {}
    void framePresented() override {
        const char* dir = std::getenv("HOST_SCREENSHOT_DIR");
        if (!dir || !*dir) return;
        uint32_t n;
        {
            std::lock_guard lk(m);
            n = ++frameFiles;
        }
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06u.png", n);
        if (n == 1) {
            // The folder is made on the first frame; a run that cannot keep its frames says so
            // once rather than play on with none kept.
            std::error_code ec;
            std::filesystem::create_directories(dir, ec);
        }
        // Once the input script has ended on the virtual clock nobody can change what a waiting
        // screen shows, and a program that presents it over and over would fill the disk with
        // names of one picture: after a bound the repeats are no longer kept.
        const uint32_t kept = detail::inputScriptEnded() ? kRepeatsKeptAfterTheScript : UINT32_MAX;
        const detail::FrameShot shot = detail::saveFrameShot(std::string(dir) + name, kept);
        if (shot == detail::FrameShot::Failed && !shotFailureSaid.exchange(true))
            std::fprintf(stderr, "headless: cannot write frames to %s\n", dir);
        if (shot == detail::FrameShot::Skipped && !repeatsSkippedSaid.exchange(true))
            std::fprintf(stderr,
                         "headless: the input script has ended and the screen no longer changes: from "
                         "frame %u on, frames that repeat it are not kept\n",
                         n);
        // Lets a run's log say which file shows what happened just before.
        HOST_LOG("frames", Debug, "frame %u", n);
    }
    void mouseCaptureChanged(bool) override {}

    std::mutex m;
    std::deque<MessageBoxAnswer> answers;
    std::vector<headless::MessageBoxRecord> boxes;
    uint32_t frameFiles = 0;
    std::atomic<bool> shotFailureSaid{false};
    std::atomic<bool> repeatsSkippedSaid{false};
    std::atomic<bool> programRun{false};
    static constexpr uint32_t kRepeatsKeptAfterTheScript = 1000;
};

HeadlessBackend& backend() {
    static HeadlessBackend b;
    return b;
}

void resetAll() {
    detail::resetUiState();
    detail::resetDisplayState();
    detail::resetDialogState();
    detail::resetInputState();
    std::lock_guard lk(backend().m);
    backend().answers.clear();
    backend().boxes.clear();
    backend().frameFiles = 0;
    backend().shotFailureSaid = false;
    backend().repeatsSkippedSaid = false;
}

}  // namespace

namespace detail {

int runHeadless(std::function<int()> programMain) {
    resetAll();
    setUiBackend(&backend());
    // A program run's sound plays on in time, as a device's does; tests drive it themselves.
    setHeadlessAudioClock([] { return tickCount(); });
    backend().programRun = true;
    const int code = runProgramThread(std::move(programMain));
    backend().programRun = false;
    setHeadlessAudioClock(nullptr);
    resetUiState();
    setUiBackend(nullptr);
    return code;
}

}  // namespace detail

namespace headless {

Session::Session(AppConfig config) {
    detail::setAppConfig(config);
    resetAll();
    detail::setUiBackend(&backend());
}

Session::~Session() {
    resetAll();
    detail::setUiBackend(nullptr);
}

void injectKey(uint8_t scanCode, bool down, bool repeat) {
    detail::onKey(scanCode, down, repeat);
}

void injectKeyPress(uint8_t scanCode) {
    detail::onKey(scanCode, true, false);
    detail::onKey(scanCode, false, false);
}

void injectText(std::string_view utf8) {
    detail::onText(utf8);
}

void injectMouseMove(int32_t x, int32_t y) {
    const Point at = cursorPos();
    detail::onMouseMotion(x, y, x - at.x, y - at.y);
}

void injectMouseDelta(int32_t dx, int32_t dy) {
    const Point at = cursorPos();
    detail::onMouseMotion(at.x + dx, at.y + dy, dx, dy);
}

void injectMouseButton(int button, bool down) {
    detail::onMouseButton(button, down);
}
void injectMouseWheel(int32_t notches) {
    detail::onMouseWheel(notches);
}
void injectActivate(bool active) {
    detail::onActivate(active);
}
void injectMinimize() {
    detail::onMinimize();
}
void injectRestore() {
    detail::onRestore();
}
void injectExpose() {
    detail::onExpose();
}
void injectCloseRequest() {
    detail::onCloseRequest();
}

void queueMessageBoxAnswer(MessageBoxAnswer answer) {
    std::lock_guard lk(backend().m);
    backend().answers.push_back(answer);
}

std::vector<MessageBoxRecord> messageBoxes() {
    std::lock_guard lk(backend().m);
    return backend().boxes;
}

void clearMessageBoxes() {
    std::lock_guard lk(backend().m);
    backend().boxes.clear();
}

}  // namespace headless

}  // namespace host
