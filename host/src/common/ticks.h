// The millisecond tick count the media services pace themselves by (frame due times).
#pragma once

#include <cstdint>

namespace host::detail {

/// Milliseconds of the host's tick count.
uint32_t mediaTicks();

}  // namespace host::detail
