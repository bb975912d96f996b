// The program's entry, window procedure and main loop.
#include "shell/app_main.h"

#include <cstdio>

#include "city/city.h"
#include "foundation/registry.h"
#include "frontend/front_end.h"
#include "frontend/game_setup.h"
#include "host/clock.h"
#include "host/controls.h"
#include "host/dialog.h"
#include "host/files.h"
#include "host/launch.h"
#include "host/modeless_dialog.h"
#include "host/sync.h"
#include "host/sysinfo.h"
#include "host/window.h"
#include "net/net_session.h"
#include "shell/app_state.h"
#include "shell/cd_player.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "shell/suspend.h"
#include "shell/system_startup.h"
#include "ui/game_clock.h"

host::Window* g_hMainWindow = nullptr;
void* g_hInstance = nullptr;
std::shared_ptr<host::Event> g_InputEvent;
int32_t MinimisedFlag = 0;
int32_t SurfaceFailureFlag = 0;
int32_t PaletteRestoredFlag = 0;

namespace {

constexpr uint32_t kMemoryNeeded = 52428800;  // 50 MB of virtual address space
constexpr uintptr_t kPbtApmQuerySuspend = 0;
constexpr intptr_t kBroadcastQueryDeny = 0x424D5144;
constexpr uint8_t kScanLeftAlt = 56;
constexpr uint8_t kScanRightAlt = 184;

// The single-instance mapping lives as long as the process.
std::unique_ptr<host::InstanceGuard> g_InstanceMapping;

// Each call lowers the system's show counter by one and the pointer vanishes only below zero: from
// 2 the calls give 1, 0 and -1, and the loop ends.
void HideCursorFully() {
    while (host::showCursor(false) >= 0) {
    }
}

// Raises the same counter back to zero, however many times the pointer was hidden.
void ShowCursorFully() {
    while (host::showCursor(true) < 0) {
    }
}

// Reads the polled key table, not the window message, so the answer is as fresh as the last
// ReadKeyboard.
bool AltDown() { return KeyStateTable[kScanLeftAlt] || KeyStateTable[kScanRightAlt]; }

// Repairs lost surfaces and then paints by phase: the front end if there is one, otherwise the
// return from a suspension.
void Repaint(host::Window& window) {
    if (g_pDisplayDevice && !MinimisedFlag && !SurfaceFailureFlag) {
        host::Surface* primary = g_pDisplayDevice->GetPrimary();
        if (primary && primary->restore() != host::DisplayResult::Ok) {
            // The flag goes up before the box is shown, because the box pumps messages and a paint
            // arriving meanwhile would try the restore again and open a second box.
            SurfaceFailureFlag = 1;
            host::messageBox(&window, "Unable to restore surfaces.", "Error", host::MessageBoxButtons::Ok,
                             host::MessageBoxIcon::Stop);
            // The quit message is only queued; this paint still runs to its end, and MainLoopPass
            // later returns -1 as the exit code.
            host::postQuitMessage(-1);
        }
    }
    // Must be paired with endPaint on every path: the pair validates the window, and without it
    // paint messages would keep coming.
    const host::PaintInfo paint = host::beginPaint(window);
    if (g_pFrontEnd) {
        if (!MinimisedFlag) {
            g_pFrontEnd->RestoreSurfaces();
            if (g_pNetSession) g_pNetSession->OnRestore();
        }
        g_pFrontEnd->Paint(paint.rect);
    } else if (ResumedFlag) {
        // StateSurfaces waits while SuspendedFlag is set, so this paint is what lets the state
        // machine go on there.
        if (!MinimisedFlag) SuspendedFlag = 0;
    } else if (!MinimisedFlag) {
        // Undoes the idle priority that minimising set.
        host::setPriorityClass(host::PriorityClass::Normal);
        ResumeGame(window);
    }
    host::endPaint(window, paint);
}

// Runs once at start and once more while the window closes: the mode found at start-up comes
// back with the palette that was shown.
void RestoreDisplayAfterMove() {
    // Position changes arrive often; the flag holds the mode change and its one-second sleep to a
    // single run until StateExit clears it again.
    if (!g_pDisplayDevice || PaletteRestoredFlag) return;
    PaletteRestoredFlag = 1;
    // Read before the mode changes, so that the fade below aims at the colours shown until now.
    const host::PaletteEntries entries = host::systemPaletteEntries();
    g_pDisplayDevice->RestoreStartupMode();
    host::sleepMs(1000);
    g_pDisplayDevice->FadeToPalette(entries.data(), 5);
}

}  // namespace

// Tries the letters from A to Z and stops at the first hit. The caller's letter is written only on
// success, so it keeps its old value when 0 comes back.
int FindVideoDrive(const char* fileName, char* outLetter) {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const char root[4] = {letter, ':', '\\', 0};
        // Only CD-ROM drives count; the same file on a hard disk is not found.
        if (host::driveType(root) != host::DriveType::CdRom) continue;
        char path[300];
        std::snprintf(path, sizeof path, "%c:\\%s", letter, fileName);
        // Opening the file is the test for its presence; nothing is read from it.
        if (auto file = host::openFile(path, host::OpenMode::Read)) {
            file->close();
            *outLetter = letter;
            return 1;
        }
    }
    return 0;
}

// Handles the window's messages on the main thread, from inside createWindow, dispatchMessage and
// any message box. Most drawing and control messages go to the front end, and with no front end
// they are answered with 1.
intptr_t MainWndProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    namespace msg = host::msg;
    switch (message) {
        case msg::kCreate:
            g_hMainWindow = &window;
            // Returning -1 from the create message makes the creation fail, so CreateMainWindow
            // returns null and WinMain ends.
            if (!InitSystem(&window, g_hInstance)) return -1;
            if (!CreateInput(g_hInstance, &window, g_InputEvent.get())) return -1;
            RegistryCreateKey(kQuellatroKey);
            // Moves the state machine off -1, where RunAppState does nothing, to its first working
            // state.
            AppState = 0;
            ThreadedSimulation = 1;
            g_GameSetup = GameSetup{};
            return 0;
        case msg::kDestroy:
            ShutdownSystem();
            host::setPriorityClass(host::PriorityClass::Normal);
            host::sleepMs(500);
            // With the handle gone, StateExit returns at once if another pass reaches it before
            // the quit message is taken.
            g_hMainWindow = nullptr;
            host::postQuitMessage(0);
            return 0;
        case msg::kSize:
            if (wParam == msg::kSizeMinimized) {
                // The simulation is halted before the suspend, and MinimisedFlag goes up last,
                // after the front end has been told.
                StopSimulation();
                host::setPriorityClass(host::PriorityClass::Idle);
                SuspendGame();
                if (g_pFrontEnd) g_pFrontEnd->OnMinimise();
                MinimisedFlag = 1;
            } else if (wParam == msg::kSizeRestored || wParam == msg::kSizeMaximized) {
                // Only the flag changes here; the actual resume waits for the next paint, in
                // Repaint.
                MinimisedFlag = 0;
            }
            return 0;
        case msg::kSetFocus:
        case msg::kKillFocus:
        case msg::kInitMenu:
            return 0;
        case msg::kPaint:
            Repaint(window);
            return 0;
        case msg::kSetCursor:
            // A class cursor is left to the default handling; without one, the 1 below tells the
            // system that the cursor is dealt with.
            if (host::classCursor(window) != host::CursorShape::None)
                return host::defWindowProc(window, message, wParam, lParam);
            return 1;
        case msg::kDrawItem:
            return g_pFrontEnd ? g_pFrontEnd->DrawButton(&window, reinterpret_cast<const host::DrawItem*>(lParam)) : 1;
        case msg::kWindowPosChanged:
            RestoreDisplayAfterMove();
            host::defWindowProc(window, message, 0, lParam);
            return 0;
        case msg::kChar:
            // The character goes to the input as an unsigned byte and to the default handler
            // sign-extended: 0xE9 is added as 233 and passed on as -23.
            if (g_pInput) g_pInput->AddTypedChar(static_cast<uint8_t>(wParam));
            host::defWindowProc(window, message, static_cast<uintptr_t>(static_cast<intptr_t>(static_cast<int8_t>(wParam))),
                                lParam & 0xFFFF);
            return 0;
        case msg::kSysKeyDown:
            // F1 + 3 is F4. The fade comes first, because the default handling of Alt+F4 then
            // starts the close.
            if (AltDown() && wParam == host::vk::kF1 + 3) FadeOutForClose();
            host::defWindowProc(window, message, wParam, lParam);
            return 0;
        case msg::kSysKeyUp:
            // Alt+Tab and Alt+Escape take the player to another program, so the switch is prepared
            // before the default handling runs.
            if (AltDown() && (wParam == host::vk::kTab || wParam == host::vk::kEscape)) PrepareTaskSwitch();
            host::defWindowProc(window, message, wParam, lParam);
            return 0;
        case msg::kCommand:
            // The low word is the control's id and the high word its notification code: 0x030003E9
            // gives id 1001 and code 768.
            if (g_pFrontEnd)
                g_pFrontEnd->OnCommand(static_cast<int>(wParam & 0xFFFF), reinterpret_cast<host::Window*>(lParam),
                                       static_cast<int>((wParam >> 16) & 0xFFFF));
            return 0;
        case msg::kSysCommand:
            // The low four bits are used by the system itself and must be masked off before
            // comparing. The key-menu command is swallowed, so a tap on Alt does not open a menu
            // and hold up the game.
            if ((wParam & 0xFFF0) != msg::kScKeyMenu) host::defWindowProc(window, message, wParam, lParam);
            return 0;
        case msg::kHScroll:
        case msg::kVScroll:
            return g_pFrontEnd ? g_pFrontEnd->OnScroll(static_cast<int>(wParam & 0xFFFF),
                                                       static_cast<int16_t>((wParam >> 16) & 0xFFFF),
                                                       reinterpret_cast<host::Window*>(lParam))
                               : 1;
        case msg::kCtlColorEdit:
            return g_pFrontEnd ? g_pFrontEnd->OnCtlColorEdit(wParam, reinterpret_cast<host::Window*>(lParam)) : 1;
        case msg::kCtlColorListBox:
            return g_pFrontEnd ? g_pFrontEnd->OnCtlColorListBox(wParam, reinterpret_cast<host::Window*>(lParam)) : 1;
        case msg::kCtlColorScrollBar:
            return g_pFrontEnd ? g_pFrontEnd->OnCtlColorScrollBar(wParam, reinterpret_cast<host::Window*>(lParam)) : 1;
        case msg::kCtlColorStatic:
            return g_pFrontEnd ? g_pFrontEnd->OnCtlColorStatic(wParam, reinterpret_cast<host::Window*>(lParam)) : 1;
        case msg::kSizing:
            return 1;
        case msg::kPowerBroadcast:
            // Only the query to suspend is refused; every other power message is accepted with 1.
            return wParam == kPbtApmQuerySuspend ? kBroadcastQueryDeny : 1;
        case msg::kDeviceChange:
            return g_pCDPlayer ? g_pCDPlayer->OnDeviceChange(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam))
                               : 1;
        case msg::kMciNotify:
            // Notifications that arrive while the window is minimised are answered but not passed
            // to the CD player.
            if (g_pCDPlayer && !MinimisedFlag)
                return g_pCDPlayer->OnNotify(static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
            return 1;
        default:
            return host::defWindowProc(window, message, wParam, lParam);
    }
}

// Most of the start-up happens inside createWindow, which sends the create message to MainWndProc
// before it returns.
host::Window* CreateMainWindow(void* instance, int showCommand) {
    // Set first, since the create message hands it to InitSystem and CreateInput.
    g_hInstance = instance;
    host::WindowDesc desc;
    desc.title = "Quellatro";
    desc.classCursor = host::CursorShape::Arrow;
    // Created hidden and shown below, once the start-up inside the create message has succeeded.
    desc.visible = false;
    desc.proc = MainWndProc;
    host::Window* window = host::createWindow(desc);
    if (!window) return nullptr;
    // Only a show command of 0 hides the window; all others, minimised included, come out as a
    // plain show.
    host::showWindow(*window, showCommand == 0 ? host::ShowCommand::Hide : host::ShowCommand::Show);
    host::updateWindow(*window);
    HideCursorFully();

    char path[261] = "";
    RegistryReadString(kQuellatroKey, "PATH", path, sizeof path);
    host::LobbyRegistration registration;
    registration.applicationName = "Quellatro";
    registration.fileName = "Quellatro.exe";
    registration.path = path;
    registration.currentDirectory = path;
    host::registerLobbyApplication(registration);
    return window;
}

// Serves one source a pass, in fixed order: keyboard event, then window messages, then idle work.
// The state machine advances only when neither of the first two is waiting.
bool MainLoopPass(int* exitCode) {
    // A timeout of 0 makes this a poll, so an idle pass goes straight on to the game's work.
    const host::WaitResult r = host::waitForEventOrMessage(g_InputEvent.get(), 0);
    if (r == host::WaitResult::Event) {
        // At the top speeds the simulation thread reads the keys too: the clock's lock keeps
        // the two reads of the key table apart.
        if (g_pInput && g_pClock) {
            host::CriticalSectionLock hold(g_pClock->m_Lock);
            g_pInput->ReadKeyboard(KeyStateTable);
        } else if (g_pInput) {
            g_pInput->ReadKeyboard(KeyStateTable);
        }
        return true;
    }
    if (r == host::WaitResult::Message) {
        host::Message m;
        // Empties the whole queue in one pass; a quit message ends it at once and leaves whatever
        // stands behind it.
        while (host::peekMessage(m, host::PeekMode::Remove)) {
            if (m.message == host::msg::kQuit) {
                g_InputEvent.reset();
                *exitCode = static_cast<int>(static_cast<intptr_t>(m.wParam));
                return false;
            }
            // Outside a game the active window's controls take their dialog keys first.
            if (!g_pCity && host::isDialogMessage(host::activeWindow(), m) && m.message != host::msg::kSysKeyDown &&
                m.message != host::msg::kSysKeyUp)
                continue;
            host::translateMessage(m);
            host::dispatchMessage(m);
        }
        return true;
    }
    // Held keys repeat only on idle passes, just before the state that may use them.
    if (g_pInput) g_pInput->RepeatKeys(KeyStateTable);
    RunAppState();
    return true;
}

// Returns 1 when the instance mapping fails or another copy runs, 0 when the window or the memory
// check fails, and otherwise the quit message's code.
int WinMain(void* instance, void* previousInstance, char*, int showCommand) {
    g_InstanceMapping = host::acquireInstance("QuellatroMap");
    if (!g_InstanceMapping) {
        host::messageBox(nullptr, "Error creating mapping", "Quellatro", host::MessageBoxButtons::Ok);
        return 1;
    }
    // The mapping is created either way; finding that it already existed is what reveals the other
    // copy.
    if (g_InstanceMapping->alreadyExisted()) {
        host::messageBox(nullptr, "Quellatro is already running. Please close running version before opening a new one.",
                         "Quellatro", host::MessageBoxButtons::Ok, host::MessageBoxIcon::Stop);
        g_InstanceMapping.reset();
        return 1;
    }
    HideCursorFully();
    // Must exist before the window, whose create message passes it to CreateInput.
    g_InputEvent = std::make_shared<host::Event>(false, false);
    host::setPriorityClass(host::PriorityClass::Normal);
    (void)previousInstance;  // the class is ours alone: there is never a previous instance
    if (!CreateMainWindow(instance, showCommand)) {
        g_InstanceMapping.reset();
        return 0;
    }
    if (host::memoryStatus().availVirtual < kMemoryNeeded) {
        // The pointer was hidden on the way here and is needed to answer the box.
        ShowCursorFully();
        host::messageBox(host::mainWindow(), "Please check disk space, you need at least 50MB free.", "Error",
                         host::MessageBoxButtons::Ok, host::MessageBoxIcon::Stop);
        g_InstanceMapping.reset();
        return 0;
    }
    int exitCode = 0;
    while (MainLoopPass(&exitCode)) {
    }
    // Held until the loop has ended, so a second copy is refused for the whole run.
    g_InstanceMapping.reset();
    return exitCode;
}
