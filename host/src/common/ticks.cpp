#include "common/ticks.h"

#include <chrono>

namespace host::detail {

uint32_t mediaTicks() {
    using namespace std::chrono;
    static const auto start = steady_clock::now();
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

}  // namespace host::detail
