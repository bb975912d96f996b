// The window procedures that replace the class procedures of the front end's controls.
#pragma once

#include <cstdint>

#include "frontend/front_end.h"
#include "host/window.h"

intptr_t ButtonProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t EditProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t ListBoxProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t StaticProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t ScrollBarProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t CheckBoxProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);
intptr_t ComboBoxProc(host::Window& window, uint32_t message, uintptr_t wParam, intptr_t lParam);

/// The procedure that replaces a class's.
host::WindowProc MenuProcedure(MenuClass cls);
