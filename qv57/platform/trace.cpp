// Trace column right of x 640 and status lines below y 480 of the 800x600 mode.
#include "platform/trace.h"

#include <cstdio>
#include <cstdlib>

namespace {

bool on = false;
int current_line = 0;
constexpr int trace_level = 3;

void stderr_observer(const char* text, int level, int) { std::fprintf(stderr, "qv57 trace %d: %s\n", level, text); }

Debug_Observer_Fn initial_observer() {
    const char* env = std::getenv("QV57_TRACE");
    return (env && *env && *env != '0') ? stderr_observer : nullptr;
}

bool level_shown(int level) {
    if (level == -1) return true;
    if (level >= 1 && level <= 3) return trace_level > level - 1;
    return false;
}

}  // namespace

Debug_Observer_Fn Debug_Observer = initial_observer();

int Debug_Current_Line() { return current_line; }
bool Debug_Is_On() { return on; }

int Debug_Open() {
    on = false;
    return 0;
}

void Debug_Close() { on = false; }

void Debug_Line(const char* text, int level, int colour) {
    if (!text || !level_shown(level)) return;
    if (Debug_Observer) Debug_Observer(text, level, colour);
}

void Status_Line(const char*, int, int) {}

void Debug_Mem(const char* text) { Debug_Line(text, 3, 0xFFFF); }
void Debug_Pcx(const char* text) { Debug_Line(text, 3, 64000); }
void Debug_Gfx(const char* text) { Debug_Line(text, 3, 64000); }
void Debug_Sound(const char* text) { Debug_Line(text, 3, 3696); }
void Debug_Spr(const char* text) { Debug_Line(text, 3, 65136); }
void Debug_RP(const char* text) { Debug_Line(text, 3, 3711); }
void Debug_DD(const char* text) { Debug_Line(text, 3, 3711); }
void Debug_Red_1(const char* text) { Debug_Line(text, 3, 64000); }
void Debug_Red_2(const char* text) { Debug_Line(text, 3, 64000); }
void Debug_Magenta(const char* text) { Debug_Line(text, 3, 64031); }
void Debug_Cyan(const char* text) { Debug_Line(text, 3, 3711); }
