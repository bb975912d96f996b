// The SDL2 backend: the process's main thread runs SDL's events and presents the screen; the
// program runs on its own thread and reaches SDL only through requests queued here.
#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "common/png_writer.h"
#include "common/ui_internal.h"
#include "host/clock.h"
#include "host/input.h"

namespace host {

namespace {

bool envFlag(const char* name) {
    const char* v = std::getenv(name);
    return v && *v && std::strcmp(v, "0") != 0;
}

class SdlBackend final : public detail::UiBackend {
public:
    SdlBackend() : m_windowed(envFlag("HOST_WINDOWED")) {
        m_wakeEvent = SDL_RegisterEvents(1);
        if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR"); dir && *dir) {
            m_shotDir = dir;
            std::error_code ec;
            std::filesystem::create_directories(m_shotDir, ec);
        }
    }

    BackendKind kind() const override { return BackendKind::Sdl; }
    bool endsOnRepeatedClose() const override { return true; }

    void windowCreated(const std::string& title, bool visible) override {
        post([this, title, visible] { createWindow(title, visible); });
    }
    void windowTitleChanged(const std::string& title) override {
        post([this, title] {
            if (m_window) SDL_SetWindowTitle(m_window, title.c_str());
        });
    }
    void windowShown(ShowCommand command) override {
        post([this, command] {
            if (!m_window) return;
            switch (command) {
                case ShowCommand::Hide:
                    SDL_HideWindow(m_window);
                    break;
                case ShowCommand::Show:
                    SDL_ShowWindow(m_window);
                    break;
                case ShowCommand::Minimize:
                    SDL_MinimizeWindow(m_window);
                    break;
                case ShowCommand::Restore:
                    SDL_RestoreWindow(m_window);
                    break;
            }
        });
    }
    void windowDestroyed() override {
        post([this] { destroyWindow(); });
    }

    MessageBoxAnswer showMessageBox(const std::string& caption, const std::string& text,
                                    MessageBoxButtons buttons, MessageBoxIcon icon) override {
        Waiter done;
        std::atomic<bool> answered{false};
        MessageBoxAnswer answer = MessageBoxAnswer::Ok;
        post([&] {
            answer = runMessageBox(caption, text, buttons, icon);
            answered = true;
            done.notify();
        });
        while (!answered) done.wait(kInfinite);
        return answer;
    }

    void cursorChanged() override {
        post([this] { updateCursor(); });
    }
    void screenChanged() override {
        if (!m_dirty.exchange(true)) wake();
    }
    void framePresented() override {}
    void mouseCaptureChanged(bool) override {
        post([this] { updateCursor(); });
    }

    // Main thread: runs until the program's thread has ended.
    int run(std::function<int()> programMain) {
        std::atomic<bool> finished{false};
        int code = 0;
        std::thread program([&] {
            code = programMain();
            finished = true;
            wake();
        });
        {
            bool caps = SDL_GetModState() & KMOD_CAPS, num = SDL_GetModState() & KMOD_NUM;
            detail::setLockToggles(caps, num, false);
        }
        while (!finished) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 10)) {
                handle(e);
                while (SDL_PollEvent(&e)) handle(e);
            }
            runRequests();
            if (m_dirty.exchange(false))
                present();
            else if (m_shotPending && tickCount64() - m_lastShot >= 500)
                writeShot();
        }
        program.join();
        runRequests();
        destroyWindow();
        return code;
    }

private:
    void post(std::function<void()> fn) {
        {
            std::lock_guard lk(m_m);
            m_requests.push_back(std::move(fn));
        }
        wake();
    }
    void wake() {
        SDL_Event e{};
        e.type = m_wakeEvent;
        SDL_PushEvent(&e);
    }
    void runRequests() {
        for (;;) {
            std::function<void()> fn;
            {
                std::lock_guard lk(m_m);
                if (m_requests.empty()) return;
                fn = std::move(m_requests.front());
                m_requests.pop_front();
            }
            fn();
        }
    }

    void createWindow(const std::string& title, bool visible) {
        destroyWindow();
        Point size = detail::currentScreenSize();
        int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        SDL_DisplayMode desktop;
        if (!m_windowed && SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
            // Made at the desktop's size too, so that the screen is covered even where no window
            // manager carries out the full-screen request.
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            size = Point{desktop.w, desktop.h};
            x = y = 0;
        }
        if (!visible) flags |= SDL_WINDOW_HIDDEN;
        m_window = SDL_CreateWindow(title.c_str(), x, y, size.x, size.y, flags);
        if (!m_window) {
            std::fprintf(stderr, "host: cannot open the window: %s\n", SDL_GetError());
            return;
        }
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!m_renderer) m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
        if (!m_renderer) {
            std::fprintf(stderr, "host: cannot draw into the window: %s\n", SDL_GetError());
            return;
        }
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        updateCursor();
        m_dirty = true;
    }

    void destroyWindow() {
        if (m_texture) SDL_DestroyTexture(m_texture);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
        if (m_window) SDL_DestroyWindow(m_window);
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
        m_textureW = m_textureH = 0;
    }

    void present() {
        if (!m_renderer) return;
        ScreenImage img;
        const bool shown = detail::snapshotScreen(img);
        if (shown && (img.width != m_textureW || img.height != m_textureH)) {
            if (m_texture) SDL_DestroyTexture(m_texture);
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                          static_cast<int>(img.width), static_cast<int>(img.height));
            m_textureW = img.width;
            m_textureH = img.height;
            if (m_windowed)
                SDL_SetWindowSize(m_window, static_cast<int>(img.width), static_cast<int>(img.height));
            // The logical size keeps the aspect (black bars) and maps mouse positions back.
            SDL_RenderSetLogicalSize(m_renderer, static_cast<int>(img.width), static_cast<int>(img.height));
        }
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        if (shown && m_texture) {
            SDL_UpdateTexture(m_texture, nullptr, img.pixels.data(), static_cast<int>(img.width * 4));
            SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        }
        if (shown && !m_shotDir.empty()) readBack();
        SDL_RenderPresent(m_renderer);
        if (shown && !m_shotDir.empty()) {
            // A frame that comes too soon after the last shot is written later, so the last
            // picture of a run (a still screen waiting for input) is never missing.
            if (tickCount64() - m_lastShot >= 500)
                writeShot();
            else
                m_shotPending = true;
        }
    }

    // The screenshots are what SDL drew into the window (scaling and bars included), read back
    // from the renderer before it presents, so that they show what the player sees.
    void readBack() {
        int w = 0, h = 0;
        if (SDL_GetRendererOutputSize(m_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return;
        m_drawn.resize(static_cast<size_t>(w) * h);
        if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, m_drawn.data(), w * 4) != 0) {
            m_drawn.clear();
            return;
        }
        m_drawnW = static_cast<uint32_t>(w);
        m_drawnH = static_cast<uint32_t>(h);
    }

    void writeShot() {
        m_shotPending = false;
        m_lastShot = tickCount64();
        if (m_drawn.empty()) return;
        char name[32];
        std::snprintf(name, sizeof name, "/frame-%06u.png", ++m_shots);
        // Written under a temporary name, so that a reader never sees half a picture.
        const std::string path = m_shotDir + name;
        if (detail::writePngArgb(path + ".part", m_drawnW, m_drawnH, m_drawn.data()))
            std::rename((path + ".part").c_str(), path.c_str());
        else if (!m_shotFailureSaid) {
            m_shotFailureSaid = true;
            std::fprintf(stderr, "sdl: cannot write frames to %s\n", m_shotDir.c_str());
        }
    }

    void updateCursor() {
        // The game draws its own pointer from the exclusive mouse's motion, in a window too: the
        // desktop pointer is held in the window while the game has it, or the two would part at
        // the window's edge.
        const bool captured = detail::mouseCaptured();
        SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
        if (m_window) SDL_SetWindowGrab(m_window, captured ? SDL_TRUE : SDL_FALSE);
        const CursorShape shape = currentCursor();
        if (shape != m_shape) {
            m_shape = shape;
            if (m_cursor) SDL_FreeCursor(m_cursor);
            m_cursor = SDL_CreateSystemCursor(shape == CursorShape::Wait ? SDL_SYSTEM_CURSOR_WAIT
                                                                         : SDL_SYSTEM_CURSOR_ARROW);
            if (m_cursor) SDL_SetCursor(m_cursor);
        }
        SDL_ShowCursor(cursorVisible() && !captured ? SDL_ENABLE : SDL_DISABLE);
    }

    MessageBoxAnswer runMessageBox(const std::string& caption, const std::string& text,
                                   MessageBoxButtons buttons, MessageBoxIcon icon) {
        struct Button {
            MessageBoxAnswer answer;
            const char* label;
        };
        std::vector<Button> list;
        switch (buttons) {
            case MessageBoxButtons::Ok:
                list = {{MessageBoxAnswer::Ok, "OK"}};
                break;
            case MessageBoxButtons::OkCancel:
                list = {{MessageBoxAnswer::Ok, "OK"}, {MessageBoxAnswer::Cancel, "Cancel"}};
                break;
            case MessageBoxButtons::AbortRetryIgnore:
                list = {{MessageBoxAnswer::Abort, "Abort"},
                        {MessageBoxAnswer::Retry, "Retry"},
                        {MessageBoxAnswer::Ignore, "Ignore"}};
                break;
            case MessageBoxButtons::YesNoCancel:
                list = {{MessageBoxAnswer::Yes, "Yes"},
                        {MessageBoxAnswer::No, "No"},
                        {MessageBoxAnswer::Cancel, "Cancel"}};
                break;
            case MessageBoxButtons::YesNo:
                list = {{MessageBoxAnswer::Yes, "Yes"}, {MessageBoxAnswer::No, "No"}};
                break;
            case MessageBoxButtons::RetryCancel:
                list = {{MessageBoxAnswer::Retry, "Retry"}, {MessageBoxAnswer::Cancel, "Cancel"}};
                break;
        }
        std::vector<SDL_MessageBoxButtonData> data;
        for (size_t i = 0; i < list.size(); ++i) {
            SDL_MessageBoxButtonData b{};
            if (i == 0) b.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            if (i + 1 == list.size()) b.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            b.buttonid = static_cast<int>(list[i].answer);
            b.text = list[i].label;
            data.push_back(b);
        }
        SDL_MessageBoxData box{};
        box.flags = icon == MessageBoxIcon::Stop          ? SDL_MESSAGEBOX_ERROR
                    : icon == MessageBoxIcon::Exclamation ? SDL_MESSAGEBOX_WARNING
                                                          : SDL_MESSAGEBOX_INFORMATION;
        box.window = m_window;
        box.title = caption.c_str();
        box.message = text.c_str();
        box.numbuttons = static_cast<int>(data.size());
        box.buttons = data.data();
        // A full-screen window would cover the box.
        if (m_window && !m_windowed) SDL_SetWindowFullscreen(m_window, 0);
        int pressed = -1;
        const int rc = SDL_ShowMessageBox(&box, &pressed);
        if (m_window && !m_windowed) SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        m_dirty = true;
        if (rc != 0) {
            std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
            return list.front().answer;
        }
        if (pressed < 0) return list.back().answer;  // closed: the escape button
        return static_cast<MessageBoxAnswer>(pressed);
    }

    static int buttonIndex(uint8_t sdlButton) {
        switch (sdlButton) {
            case SDL_BUTTON_LEFT:
                return 0;
            case SDL_BUTTON_RIGHT:
                return 1;
            case SDL_BUTTON_MIDDLE:
                return 2;
            case SDL_BUTTON_X1:
                return 3;
            default:
                return -1;
        }
    }

    // Letters and digits follow the user's layout, as Windows' virtual keys do.
    static uint8_t layoutKey(const SDL_Keysym& k) {
        if (k.sym >= SDLK_a && k.sym <= SDLK_z) return static_cast<uint8_t>('A' + (k.sym - SDLK_a));
        if (k.sym >= SDLK_0 && k.sym <= SDLK_9 && k.scancode >= SDL_SCANCODE_1 &&
            k.scancode <= SDL_SCANCODE_0)
            return static_cast<uint8_t>(k.sym);
        return 0;
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const uint8_t code = scanCodeFromUsbUsage(static_cast<uint32_t>(e.key.keysym.scancode));
                if (code)
                    detail::onKey(code, e.type == SDL_KEYDOWN, e.key.repeat != 0, layoutKey(e.key.keysym));
                break;
            }
            case SDL_TEXTINPUT:
                detail::onText(e.text.text);
                break;
            case SDL_MOUSEMOTION:
                detail::onMouseMotion(e.motion.x, e.motion.y, e.motion.xrel, e.motion.yrel);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int b = buttonIndex(e.button.button);
                if (b >= 0) detail::onMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL:
                detail::onMouseWheel(e.wheel.y);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        detail::onActivate(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        detail::onActivate(false);
                        detail::releaseAllKeys();
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        detail::onMinimize();
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        detail::onRestore();
                        m_dirty = true;
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        detail::onExpose();
                        m_dirty = true;
                        break;
                    default:
                        break;
                }
                break;
            case SDL_QUIT:
                detail::onCloseRequest();
                break;
            default:
                break;
        }
    }

    const bool m_windowed;
    Uint32 m_wakeEvent = 0;
    std::mutex m_m;
    std::deque<std::function<void()>> m_requests;
    std::atomic<bool> m_dirty{false};
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    uint32_t m_textureW = 0, m_textureH = 0;
    SDL_Cursor* m_cursor = nullptr;
    CursorShape m_shape = CursorShape::Arrow;
    std::string m_shotDir;
    bool m_shotFailureSaid = false;
    uint64_t m_lastShot = 0;
    bool m_shotPending = false;
    uint32_t m_shots = 0;
    std::vector<uint32_t> m_drawn;
    uint32_t m_drawnW = 0, m_drawnH = 0;
};

}  // namespace

namespace detail {

int runSdl(std::function<int()> programMain) {
    const char* name = appConfig().name.c_str();
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        std::fprintf(stderr,
                     "%s: no display found (DISPLAY and WAYLAND_DISPLAY are not set).\n"
                     "Run it on a desktop, or set HOST_BACKEND=headless to run without a screen.\n",
                     name);
        return 1;
    }
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr,
                     "%s: cannot open the display: %s\n"
                     "Set HOST_BACKEND=headless to run without a screen.\n",
                     name, SDL_GetError());
        return 1;
    }
    int code = 0;
    {
        SdlBackend backend;
        setUiBackend(&backend);
        code = backend.run(std::move(programMain));
        setUiBackend(nullptr);
    }
    resetUiState();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return code;
}

}  // namespace detail

}  // namespace host
