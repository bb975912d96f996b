// Trace column right of x 640 and status lines below y 480 of the 800x600 mode.
#include "platform/system/trace.h"

#include <cstdio>
#include <cstdlib>

#include "host/console.h"
#include "platform/display/blit.h"
#include "platform/text/font.h"
#include "platform/display/rastport.h"

namespace {

bool on = false;
int current_line = 0;
Font* trace_font = nullptr;
constexpr int trace_level = 3;

void stderr_observer(const char* text, int level, int) {
    char line[400];
    std::snprintf(line, sizeof line, "qv57 trace %d: %s\n", level, text ? text : "");
    host::consoleError(line);
}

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

int Debug_Current_Line() {
    return current_line;
}
bool Debug_Is_On() {
    return on;
}

int Debug_Open() {
    on = false;
    if (!ScreenRP) return 0;
    if (!trace_font) trace_font = Open_Font("termin5.fnt", 0, ScreenRP->bitmap->BitPlanes);
    if (!trace_font) return 0;
    on = true;
    current_line = 0;
    return 1;
}

void Debug_Close() {
    on = false;
    trace_font = Free_Font(trace_font);
}

bool Debug_Line_Wanted(int level) {
    if (!level_shown(level)) return false;
    return Debug_Observer || (on && ScreenRP && ScreenRP->bitmap->width > 640 && trace_font);
}

bool Status_Text_Shown() {
    return trace_font != nullptr;
}

void Debug_Line(const char* text, int level, int colour) {
    if (!text || !level_shown(level)) return;
    if (Debug_Observer) Debug_Observer(text, level, colour);
    if (!on || !ScreenRP || ScreenRP->bitmap->width <= 640 || !trace_font) return;
    Bar(ScreenRP, 641, current_line * 10, 3, 10, 0);
    current_line = current_line == 58 ? 1 : current_line + 1;
    Bar(ScreenRP, 640, current_line * 10, 160, 10, 0);
    Print_Trace_Text(ScreenRP, trace_font, text, 645, current_line * 10, colour);
    Bar(ScreenRP, 641, current_line * 10, 3, 10, 64000);
}

void Status_Line(const char* text, int line, int colour) {
    if (line < 0 || line > 12 || !ScreenRP) return;
    Bar(ScreenRP, 0, 480 + line * 10, 640, 10, 0);
    if (trace_font && text) Print_Trace_Text(ScreenRP, trace_font, text, 0, 480 + line * 10, colour);
}

void Debug_Mem(const char* text) {
    Debug_Line(text, 3, 0xFFFF);
}
void Debug_Pcx(const char* text) {
    Debug_Line(text, 3, 64000);
}
void Debug_Gfx(const char* text) {
    Debug_Line(text, 3, 64000);
}
void Debug_Sound(const char* text) {
    Debug_Line(text, 3, 3696);
}
void Debug_Spr(const char* text) {
    Debug_Line(text, 3, 65136);
}
void Debug_RP(const char* text) {
    Debug_Line(text, 3, 3711);
}
void Debug_DD(const char* text) {
    Debug_Line(text, 3, 3711);
}
void Debug_Red_1(const char* text) {
    Debug_Line(text, 3, 64000);
}
void Debug_Red_2(const char* text) {
    Debug_Line(text, 3, 64000);
}
void Debug_Magenta(const char* text) {
    Debug_Line(text, 3, 64031);
}
void Debug_Cyan(const char* text) {
    Debug_Line(text, 3, 3711);
}
