// The one-shot device creation failures of the tests.
#include "device_faults.h"

#include <mutex>
#include <set>
#include <string>

#include "host/headless.h"

namespace host {

namespace {

std::mutex g_Mutex;
std::set<std::string, std::less<>> g_Faults;

}  // namespace

bool detail::takeDeviceFault(const char* name) {
    std::lock_guard lk(g_Mutex);
    auto it = g_Faults.find(std::string_view(name));
    if (it == g_Faults.end()) return false;
    g_Faults.erase(it);
    return true;
}

void headless::failNextDeviceCreation(std::string_view device) {
    std::lock_guard lk(g_Mutex);
    g_Faults.emplace(device);
}

}  // namespace host
