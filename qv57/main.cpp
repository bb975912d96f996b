// The football game's process entry. The host owns the main thread; the game runs on its own.
#include <cstdio>

int main() {
    std::puts("qv57: not yet playable");
    return 1;
}
