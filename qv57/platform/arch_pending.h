// Services of other platform modules that the archive code calls.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/effects.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/kernels.h"
#include "platform/shell.h"

/// The interface switches of the settings screen (manager menus), until that subsystem lands.
extern uint8_t Interface_Switches[30];
