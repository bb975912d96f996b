#include "shell/game_constants.h"

#include <cstring>

#include "foundation/buffer.h"

namespace {
int32_t g_Constants[kGameConstantCount] = {};
}

int32_t GameConstant(int n) { return (n >= 1 && n <= kGameConstantCount) ? g_Constants[n - 1] : 0; }

void SetGameConstant(int n, int32_t value) {
    if (n >= 1 && n <= kGameConstantCount) g_Constants[n - 1] = value;
}

int LoadConstants() {
    // The loader may rewrite the name to its scrambled .xtx form: it needs a writable buffer.
    char name[64];
    std::strcpy(name, "Data\\Constants.txt");
    CBuffer buffer;
    int ok = buffer.LoadFile(name);
    // Every number is read even after a bad one, so one bad token costs only its own constant.
    for (int i = 0; i < kGameConstantCount; ++i) {
        int32_t value = 0;
        const int read = buffer.ReadInt(&value);
        if (read) g_Constants[i] = value;
        ok &= read;
    }
    return ok;
}
