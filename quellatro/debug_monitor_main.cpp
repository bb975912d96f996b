// The debug monitor as a tool of its own: a window that listens for the game on the loopback
// address and shows the labels, edit fields and buttons the game asks for. It runs only when
// QUELLATRO_DEBUG_MONITOR is 1.
#include <cstdio>

#include "host/app.h"
#include "host/controls.h"
#include "host/gdi.h"
#include "host/window.h"
#include "net/debug_monitor.h"

namespace {

constexpr uint32_t kPollTimer = 1;
constexpr uint32_t kPollMs = 10;

void Scroll(CDebugMonitor& monitor, bool vertical, uint32_t request, int position) {
    switch (request) {
        case host::msg::kSbLineUp:
            vertical ? monitor.ScrollLineUp() : monitor.ScrollLineLeft();
            break;
        case host::msg::kSbLineDown:
            vertical ? monitor.ScrollLineDown() : monitor.ScrollLineRight();
            break;
        case host::msg::kSbPageUp:
            vertical ? monitor.ScrollPageUp() : monitor.ScrollPageLeft();
            break;
        case host::msg::kSbPageDown:
            vertical ? monitor.ScrollPageDown() : monitor.ScrollPageRight();
            break;
        case host::msg::kSbThumbPosition:
        case host::msg::kSbThumbTrack:
            vertical ? monitor.ScrollToY(position) : monitor.ScrollToX(position);
            break;
        default:
            monitor.Reposition();
            break;
    }
}

int MonitorMain() {
    if (!DebugMonitorEnabled()) {
        std::fprintf(stderr, "The debug monitor is off; set QUELLATRO_DEBUG_MONITOR=1 to start it.\n");
        return 1;
    }
    CDebugMonitor monitor;
    host::WindowDesc desc;
    desc.title = "Debug Monitor";
    desc.proc = [&monitor](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
        if (m >= WM_DEBUG_ACCEPT && m <= WM_DEBUG_LOST) {
            monitor.OnMessage(m, wp, lp);
            return 0;
        }
        switch (m) {
            case host::msg::kCommand:
                monitor.OnCommand(static_cast<uint16_t>(wp & 0xFFFF), static_cast<uint16_t>(wp >> 16));
                return 0;
            case host::msg::kVScroll:
            case host::msg::kHScroll:
                Scroll(monitor, m == host::msg::kVScroll, static_cast<uint32_t>(wp & 0xFFFF),
                       static_cast<int16_t>(wp >> 16));
                return 0;
            case host::msg::kCtlColorEdit:
            case host::msg::kCtlColorStatic:
                return monitor.OnCtlColorMessage(*reinterpret_cast<host::DeviceContext*>(wp),
                                                 *reinterpret_cast<const host::Window*>(lp));
            case host::msg::kClose:
                host::postQuitMessage(0);
                return 0;
            case host::msg::kPaint: {
                host::PaintInfo paint = host::beginPaint(w);
                host::endPaint(w, paint);
                return 0;
            }
            default:
                return host::defWindowProc(w, m, wp, lp);
        }
    };
    host::Window* window = host::createWindow(desc);
    if (!window || !monitor.Listen(window, nullptr)) {
        std::fprintf(stderr, "The debug monitor cannot listen on port %u.\n", DebugMonitorPort());
        return 1;
    }
    host::setWindowTimer(*window, kPollTimer, kPollMs,
                         [&monitor](host::Window&, uint32_t, uint32_t) { monitor.Poll(); });
    host::Message message;
    while (host::getMessage(message)) {
        host::translateMessage(message);
        host::dispatchMessage(message);
    }
    monitor.Disconnect();
    host::destroyWindow(window);
    return 0;
}

}  // namespace

int main() {
    return host::runApp({"quellatro-debug-monitor", host::CodePage::Windows1252}, MonitorMain);
}
