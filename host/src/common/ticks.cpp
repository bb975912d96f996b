#include "common/ticks.h"

#include "host/clock.h"

namespace host::detail {

uint32_t mediaTicks() {
    return tickCount();
}

}  // namespace host::detail
