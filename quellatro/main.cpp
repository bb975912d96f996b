// The strategy game's process entry. The host owns the main thread; the game runs on its own.
#include <cstdio>

int main() {
    std::puts("quellatro: not yet playable");
    return 1;
}
