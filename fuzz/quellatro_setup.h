// The strategy game's drawing and sound readers need the headless backend, the game's window
// and its display device (640 x 480, as before the logo video), with the scratch folder as
// the installation.
#pragma once

#include "fuzz_input.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/window.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"

namespace fuzz {

/// The headless backend, the game's window and its display device at 640 x 480, made once;
/// null when the window could not be made.
inline host::Window* quellatroWindow() {
    static host::Window* const made = [] {
        static host::headless::Session session;
        host::WindowDesc desc;
        desc.title = "Quellatro";
        desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
            return host::defWindowProc(w, m, wp, lp);
        };
        host::Window* window = host::createWindow(desc);
        static CDisplayDevice device;
        g_pDisplayDevice = &device;
        const bool ready = window && device.InitMode(window, 640, 480) == 1 && device.SetResolution(640, 480) == 1;
        return ready ? window : nullptr;
    }();
    return made;
}

/// Sets the backend, window and display device up once; the input's DOS path is "C:\name".
inline void quellatroSetup() {
    static const bool done = [] {
        host::setInstallDir(scratch().dir().string());
        return quellatroWindow() != nullptr;
    }();
    (void)done;
    // The readers report a damaged file in a message box: keep the record from growing.
    host::headless::clearMessageBoxes();
}

}  // namespace fuzz
