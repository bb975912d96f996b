// One-shot failures of device creation that headless tests ask for (headless.h).
#pragma once

namespace host::detail {

/// True once after failNextDeviceCreation(name); consumes it.
bool takeDeviceFault(const char* name);

}  // namespace host::detail
