// Weak stand-ins for services of other subsystems that land separately; the real
// definitions replace them as they arrive.
#include <cstdint>

#include "platform/arch_pending.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN uint8_t Interface_Switches[30];
