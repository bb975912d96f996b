// Windows shell of the football game: argument table, window, message pump, background thread.
#include "platform/system/shell.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "host/clock.h"
#include "host/dialog.h"
#include "host/window.h"
#include "platform/display/blit.h"
#include "platform/system/pointer.h"
#include "platform/system/trace.h"

char* Arg_Table[Arg_Table_Size];
std::atomic<int32_t> App_Active{0};
std::atomic<int32_t> Close_Requested{0};
std::atomic<int32_t> Stop_Flag{0};
std::atomic<int32_t> Pending_Key{0};
std::atomic<int32_t> Pending_Shift{0};
std::atomic<int32_t> Keypad_Digits{0};
std::atomic<int32_t> Key_Event{0};
host::Window* Main_Window = nullptr;
char Window_Title[256];

std::atomic<Sound_Callback_Fn> Sound_Callback{nullptr};
std::atomic<int32_t> Sound_Callback_Enabled{0};
std::atomic<uint32_t> Sound_Tick_Count{0};
std::atomic<Video_Pump_Fn> Video_Pump{nullptr};
std::atomic<int32_t> Video_Playing{0};
std::atomic<uint32_t> Pump_Messages_Calls{0};

namespace {

char product_word[] = "QV57";
// Held by pointer: a process that ends while the thread runs (the host's hard quit, a lost
// display) must not run a joinable thread's destructor on the way out.
std::thread* timer_thread = nullptr;

// Wakes the background thread when it may have to run again (activation, stop).
std::mutex waiter_mutex;
host::Waiter* thread_waiter = nullptr;

// Window messages belong to the game's thread: the background thread's work (the video's file
// reads among it) never pumps them, so Window_Proc runs on the game's thread only.
thread_local bool on_timer_thread = false;

void wake_thread() {
    std::lock_guard<std::mutex> lock(waiter_mutex);
    if (thread_waiter) thread_waiter->notify();
}

bool due(uint32_t due_time, uint32_t now) {
    return static_cast<int32_t>(due_time - now) < 0;
}

// The code the last key down gave, until the character it typed arrives.
int32_t key_down_code = -1;

// Characters of one text input arrive together, between two polls of the game, which takes one
// key a poll: the later ones wait here, with their shift flags, instead of replacing the first.
constexpr size_t kTyped_Keys_Max = 256;
std::deque<std::pair<int32_t, int32_t>> typed_keys;

int32_t translate_key(int32_t code, bool shift) {
    if (code >= 65 && code <= 90 && !shift) code += 32;
    if (Keypad_Digits.load()) {
        switch (code) {
            case 35:
            case 97:
                return '1';
            case 40:
            case 98:
                return '2';
            case 34:
            case 99:
                return '3';
            case 37:
            case 100:
                return '4';
            default:
                break;
        }
    }
    return code;
}

}  // namespace

int Split_Command_Line(char* command_line) {
    for (auto& entry : Arg_Table) entry = nullptr;
    Arg_Table[0] = product_word;
    int count = 1;
    if (!command_line || !*command_line) return count;
    char* piece = command_line;
    for (char* p = command_line; *p; ++p) {
        if (*p != ' ' && *p != ',') continue;
        *p = 0;
        if (count < Arg_Table_Size) Arg_Table[count++] = piece;
        piece = p + 1;
    }
    if (count < Arg_Table_Size) Arg_Table[count++] = piece;
    return count;
}

int Open_Main_Window(void*, int, char** args) {
    if (args[0] && args[1])
        std::snprintf(Window_Title, sizeof Window_Title, "%s: %s", args[0], args[1]);
    else
        std::snprintf(Window_Title, sizeof Window_Title, "QV57 (V2.00)");
    host::WindowDesc desc;
    desc.title = Window_Title;
    desc.doubleClicks = true;
    desc.classCursor = host::CursorShape::None;
    desc.visible = true;
    desc.proc = Window_Proc;
    host::Window* window = host::createWindow(desc);
    if (!window) return 0;
    host::updateWindow(*window);
    Main_Window = window;
    return 1;
}

void Close_Main_Window() {
    if (Main_Window) host::destroyWindow(Main_Window);
    Main_Window = nullptr;
    App_Active = 0;
}

intptr_t Window_Proc(host::Window& window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    switch (message) {
        case host::msg::kDestroy:
            host::postQuitMessage(0);
            return 0;
        case host::msg::kPaint: {
            host::PaintInfo paint = host::beginPaint(window);
            if (!paint.rect.empty())
                Repaint_Screen(paint.rect.left, paint.rect.top, paint.rect.width(), paint.rect.height());
            host::endPaint(window, paint);
            return 1;
        }
        case host::msg::kClose:
            // The window stays: the game asks first whether to end (and to save).
            Close_Requested = 1;
            return 0;
        case host::msg::kActivateApp:
            if (!wparam) {
                while (Pointer_Drawing()) host::sleepMs(0);
            }
            App_Active = wparam ? 1 : 0;
            wake_thread();
            break;
        case host::msg::kSetCursor:
            return 1;
        case host::msg::kKeyDown: {
            const bool shift = (host::asyncKeyState(host::vk::kShift) & 0x8000) != 0;
            const int32_t code = translate_key(static_cast<int32_t>(wparam), shift);
            Pending_Key = code;
            Pending_Shift = shift ? 1 : 0;
            Key_Event = code;
            key_down_code = code;
            char text[64];
            std::snprintf(text, sizeof text, "%d %c pressed %s", code, static_cast<char>(code),
                          shift ? "shift" : "");
            Debug_Line(text, 1, 0xFFFF);
            break;
        }
        case host::msg::kChar: {
            // Typed text without a key of its own (text input, characters such as the umlauts
            // whose keys give no character code) reaches the game as a key of that character;
            // the character a key down has just given is not taken twice.
            // Characters whose codes are those of the cursor block, Insert and Delete keys
            // ("#$%&'(" and "-.") would read as those keys and stay with their keys.
            const auto ch = static_cast<int32_t>(wparam & 0xFF);
            const bool given = ch == key_down_code;
            const bool cursor_code = (ch >= 0x23 && ch <= 0x28) || ch == 0x2D || ch == 0x2E;
            key_down_code = -1;
            if (ch >= 32 && !given && !cursor_code) {
                const int32_t shift = (host::asyncKeyState(host::vk::kShift) & 0x8000) != 0 ? 1 : 0;
                if (Pending_Key.load() <= 0 && typed_keys.empty()) {
                    Pending_Key = ch;
                    Pending_Shift = shift;
                } else if (typed_keys.size() < kTyped_Keys_Max) {
                    typed_keys.emplace_back(ch, shift);
                }
            }
            break;
        }
        case host::msg::kKeyUp:
            Pending_Key = -1;
            Pending_Shift = 0;
            break;
        default:
            break;
    }
    return host::defWindowProc(window, message, wparam, lparam);
}

bool Next_Typed_Key() {
    if (Pending_Key.load() > 0 || typed_keys.empty()) return false;
    Pending_Key = typed_keys.front().first;
    Pending_Shift = typed_keys.front().second;
    typed_keys.pop_front();
    return true;
}

void Forget_Typed_Keys() { typed_keys.clear(); }

int32_t Take_Key_Event() {
    return Key_Event.exchange(0);
}

int Pump_Messages() {
    ++Pump_Messages_Calls;
    if (on_timer_thread) return 0;
    // Without a window there is nothing to pump (and nothing would ever activate us).
    if (!Main_Window) return 0;
    int result = 0;
    do {
        host::Message m;
        if (host::peekMessage(m, host::PeekMode::NoRemove)) {
            if (!host::getMessage(m)) return result;
            host::translateMessage(m);
            result = static_cast<int>(host::dispatchMessage(m));
        } else if (!App_Active.load()) {
            // In the background the game holds still: block on the queue instead of spinning.
            host::waitMessage();
        }
    } while (!App_Active.load());
    return result;
}

void Sound_Tick(uint32_t due_time) {
    Sound_Callback_Fn callback = Sound_Callback.load();
    if (Sound_Callback_Enabled.load() && callback && (Sound_Tick_Count.load() % 2) == 0) callback(due_time);
    ++Sound_Tick_Count;
}

int Timer_Thread(host::Window*) {
    on_timer_thread = true;
    host::Waiter waiter;
    {
        std::lock_guard<std::mutex> lock(waiter_mutex);
        thread_waiter = &waiter;
    }
    uint32_t now = host::tickCount();
    uint32_t anim_due = now, move_due = now, sound_due = now, video_due = now;
    while (!Stop_Flag.load()) {
        now = host::tickCount();
        if (!App_Active.load()) {
            // The steps run only while the program is active; activation wakes us.
            waiter.wait(host::kInfinite);
            continue;
        }
        if (Pointer.on.load()) {
            if (due(anim_due, now)) {
                Pointer_Anim_Step();
                Clock_Step();
                anim_due = now + 55;
            }
            if (due(move_due, now)) {
                Pointer_Move_Step();
                move_due = now + 20;
            }
        }
        if (due(sound_due, now)) {
            sound_due = now + 25;
            Sound_Tick(sound_due);
        }
        Video_Pump_Fn pump = Video_Pump.load();
        if (Video_Playing.load() && pump && due(video_due, now)) {
            video_due = now;
            pump(now);
        }
        if (Stop_Flag.load()) break;
        // Sleep until the next step is due (a step is due once the clock has passed it).
        int32_t wait = static_cast<int32_t>(sound_due - now) + 1;
        if (Pointer.on.load()) {
            wait = std::min(wait, static_cast<int32_t>(anim_due - now) + 1);
            wait = std::min(wait, static_cast<int32_t>(move_due - now) + 1);
        }
        if (Video_Playing.load()) wait = 1;
        waiter.wait(static_cast<uint32_t>(std::max(wait, 1)));
    }
    {
        std::lock_guard<std::mutex> lock(waiter_mutex);
        thread_waiter = nullptr;
    }
    return 0;
}

void Start_Timer_Thread() {
    if (timer_thread) return;
    Stop_Flag = 0;
    timer_thread = new std::thread([] { Timer_Thread(Main_Window); });
}

void Join_Timer_Thread() {
    Stop_Flag = 1;
    wake_thread();
    if (!timer_thread) return;
    if (timer_thread->joinable()) timer_thread->join();
    delete timer_thread;
    timer_thread = nullptr;
}

void Message_Box(const char* text) {
    host::messageBox(Main_Window, text ? text : "", "QV57 Meldung", host::MessageBoxButtons::Ok);
}

void Stop_Program() {
    Stop_Flag = 1;
    wake_thread();
}

void Sleep_Ms(uint32_t ms) {
    host::sleepMs(ms);
}
