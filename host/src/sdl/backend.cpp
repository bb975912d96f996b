// The SDL2 backend (being written).
#include <cstdio>

#include "common/ui_internal.h"

namespace host::detail {

int runSdl(std::function<int()>) {
    std::fprintf(stderr, "%s: the screen backend is not available yet; set HOST_BACKEND=headless\n", appConfig().name.c_str());
    return 1;
}

}  // namespace host::detail
