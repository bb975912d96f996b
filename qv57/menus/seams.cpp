// Stand-in for the league browser the transfer page opens, until its owner builds it.
#include <cstdint>

#include "menus/zugschirm.h"

#define QV57_STANDIN __attribute__((weak))

QV57_STANDIN void Liga_Browser(int32_t, int32_t, int32_t) {}
