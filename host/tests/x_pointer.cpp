/*
 * Finds out by really trying to grab the pointer on the root window, over a connection of its own;
 * any refusal by the server gives 0.
 */
#include "x_pointer.h"

#include <X11/Xlib.h>

namespace hosttest {

int xPointerFree(const std::string& display) {
    ::Display* x = XOpenDisplay(display.c_str());
    if (!x) return -1;
    const int grabbed = XGrabPointer(x, DefaultRootWindow(x), False, ButtonPressMask, GrabModeAsync, GrabModeAsync,
                                     None, None, CurrentTime);
    if (grabbed == GrabSuccess) XUngrabPointer(x, CurrentTime);
    XCloseDisplay(x);
    return grabbed == GrabSuccess ? 1 : 0;
}

}  // namespace hosttest
