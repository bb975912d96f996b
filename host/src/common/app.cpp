// Backend selection, the program's configuration and the process's hard end.
#include "host/app.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "ui_internal.h"

namespace host {

namespace {

// Until a backend is installed, the host behaves as a headless one that answers every box
// with its first button and records nothing.
class SilentBackend final : public detail::UiBackend {
public:
    BackendKind kind() const override { return BackendKind::Headless; }
    void windowCreated(const std::string&, bool) override {}
    void windowTitleChanged(const std::string&) override {}
    void windowShown(ShowCommand) override {}
    void windowDestroyed() override {}
    MessageBoxAnswer showMessageBox(const std::string&, const std::string&, MessageBoxButtons buttons,
                                    MessageBoxIcon) override {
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
    void cursorChanged() override {}
    void screenChanged() override {}
    void framePresented() override {}
    void mouseCaptureChanged(bool) override {}
};

SilentBackend g_silent;
std::atomic<detail::UiBackend*> g_backend{nullptr};
std::mutex g_configMutex;
AppConfig g_config{"host", CodePage::Windows1252};

}  // namespace

namespace detail {

UiBackend& uiBackend() {
    UiBackend* b = g_backend.load();
    return b ? *b : g_silent;
}

void setUiBackend(UiBackend* backend) {
    g_backend.store(backend);
}

void setAppConfig(const AppConfig& config) {
    std::lock_guard lk(g_configMutex);
    g_config = config;
}

}  // namespace detail

BackendKind backendKind() {
    return detail::uiBackend().kind();
}

const AppConfig& appConfig() {
    // Set once before the program's threads start; read-only afterwards.
    return g_config;
}

BackendKind backendFromEnvironment() {
    const char* v = std::getenv("HOST_BACKEND");
    return v && std::strcmp(v, "headless") == 0 ? BackendKind::Headless : BackendKind::Sdl;
}

void sayWaitingForPlayer(const char* screen) {
    static std::atomic<bool> said{false};
    if (backendKind() != BackendKind::Headless || backendFromEnvironment() != BackendKind::Headless) return;
    const char* script = std::getenv("HOST_INPUT_SCRIPT");
    if ((script && *script) || said.exchange(true)) return;
    std::fprintf(stderr,
                 "headless: %s waits for a player; nobody clicks on a headless run (HOST_INPUT_SCRIPT plays one, "
                 "Ctrl+C ends it)\n",
                 screen);
}

int runApp(const AppConfig& config, std::function<int()> programMain) {
    detail::setAppConfig(config);
    if (backendFromEnvironment() == BackendKind::Headless) return detail::runHeadless(std::move(programMain));
    return detail::runSdl(std::move(programMain));
}

#ifdef HOST_COVERAGE
// A coverage build's counters (scripts/coverage) are written at a normal exit, which an ending
// process does not take.
extern "C" void __gcov_dump();
#endif

void terminateProcess(int exitCode) {
    detail::removeHeldInstanceLock();
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef HOST_COVERAGE
    __gcov_dump();
#endif
    std::_Exit(exitCode);
}

}  // namespace host
