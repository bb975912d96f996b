// Program errors: a full-screen notice with the error number for codes of 100 and above, one
// at a time; trace names, the play-time picture and the division trap.
#include "platform/system/program_error.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "host/clock.h"
#include "host/files.h"
#include "host/sysinfo.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/system/common.h"
#include "platform/display/display.h"
#include "platform/system/console.h"
#include "platform/text/font.h"
#include "platform/display/gfxbin.h"
#include "platform/system/input.h"
#include "platform/game_calls.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/display/saved_screens.h"
#include "platform/system/hooks.h"
#include "platform/text/textbox.h"

namespace {

bool showing = false;
// The platform modules raise their program errors through the hook.
const bool hooked = (Program_Error_Hook = Program_Error, true);

constexpr int32_t kBackground = 2081;

// Game text 605 with the number in its characters 14 to 18 (width 5, blanks before it).
void error_line(char* out, size_t size, int32_t code) {
    const char* text = Text_Tabelle ? Text_Tabelle[605] : nullptr;
    std::snprintf(out, size, "%-19s", text ? text : "");
    char number[16];
    std::snprintf(number, sizeof number, "%5ld", static_cast<long>(code));
    std::memcpy(out + 14, number, 5);
}

void show_notice(int32_t code) {
    const int32_t colour = code < 150 ? 7695 : 0xD000;
    Save_Screen("tmp0567.tmp");
    RastPort* plain = Open_Lock_RP(640, 67, Screen_Depth);
    RastPort* framed = Open_Lock_RP(640, 67, Screen_Depth);
    Bar(ScreenRP, 0, 0, 640, 480, kBackground);
    Set_Font(ScreenRP, Helv13 ? Helv13 : Helv08, 0, 1);
    Print_Centered(ScreenRP, "P R O G R A M M   F E H L E R", 0, 639, 28, colour);
    Set_Font(ScreenRP, Helv11 ? Helv11 : Helv08, 0, 1);
    char line[300];
    error_line(line, sizeof line, code);
    Print_Centered(ScreenRP, line, 0, 639, 120, colour);
    for (int n = 1; n < 5; ++n) {
        const char* text = Text_Tabelle ? Text_Tabelle[605 + n] : nullptr;
        if (text) Print_Centered(ScreenRP, text, 0, 639, 120 + 15 * n, colour);
    }
    if (plain) Blit(ScreenRP, 0, 0, 640, 67, plain, 0, 0);
    for (int32_t i = 0; i < 5; ++i) Draw_Rect(ScreenRP, i, i + 1, 639 - i, 66 - i, colour);
    if (framed) Blit(ScreenRP, 0, 0, 640, 67, framed, 0, 0);
    // The frame blinks until the left button is down.
    for (bool first = true; Get_Buttons() != 1; first = !first) {
        NDelay(40);
        Wait_Vbl(1);
        RastPort* strip = first ? plain : framed;
        if (strip) Blit(strip, 0, 0, 640, 67, ScreenRP, 0, 0);
    }
    Bar(ScreenRP, 0, 0, 640, 480, kBackground);
    Program_Error_Flag = 1;
    if (plain) Free_RP(plain);
    if (framed) Free_RP(framed);
    Restore_Screen("tmp0567.tmp");
}

}  // namespace

uint8_t Program_Ending = 0;

void Program_Error(int32_t code) {
    if (code < 100 || showing) return;
    showing = true;
    int32_t active[3];
    for (int i = 0; i < 3; ++i) active[i] = Anim_Slots[i].active.exchange(0);
    Wait_Vbl(50);
    const uint8_t fast_forward = Fast_Forward_Count;
    Fast_Forward_Count = 0;
    // With the settings' switch on no notice is shown; the game state is put back all the
    // same (skipping that would leave the animations stopped and fast-forward lost). While
    // the program ends its screen is going away: the number is printed only.
    if (Spielfunktionen[27] == 0) {
        if (ScreenRP && Helv08 && !Program_Ending) {
            show_notice(code);
        } else {
            Std_Printf("PROGFEHLERNR: %ld\n", static_cast<long>(code));
            std::fflush(stdout);
        }
    }
    Fast_Forward_Count = fast_forward;
    for (int i = 0; i < 3; ++i) Anim_Slots[i].active.store(active[i]);
    showing = false;
}

// Trace names and lines are silent in this program: the names only mark the steps.
const char* Trace_Name(const char* name) { return name; }

namespace {
char trace_buffer[256];
uint32_t play_start = 0;
int32_t div_errors = 0;
bool div_trap_on = false;
}  // namespace

void Trace_Printf(const char* format, ...) {
    trace_buffer[0] = 0;
    va_list args;
    va_start(args, format);
    std::vsnprintf(trace_buffer, sizeof trace_buffer, format, args);
    va_end(args);
}

void Open_Protocol() {
    if (!Param_Protokoll) return;
    if (std::unique_ptr<host::File> f = host::openFile("protokol.txt", host::OpenMode::CreateReadWrite)) f->close();
}

void Init_Play_Time() {
    play_start = host::tickCount() / 1000;
    const host::SystemTime local = host::localTime();
    Runtime_Srand(uint32_t(local.second * local.minute));
}

uint32_t Play_Time_Start() { return play_start; }

// The division trap needs a hook into the processor's division exception; the program never
// installs it, and neither does this build.
int32_t Div_Trap_Install() { return 4098; }
void Div_Trap_Remove() { div_trap_on = false; }
int32_t Div_Trap_Count(int reset) {
    int32_t n = div_errors;
    if (reset) div_errors = 0;
    return n;
}

int32_t Compose_Play_Time(uint32_t seconds, RastPort* sheet, RastPort* strip) {
    uint32_t hours = seconds / 3600, minutes = (seconds / 60) % 60;
    int32_t x = 0;
    auto digit = [&](uint32_t d) {
        Blit(sheet, int32_t(d) * 23, 1, 22, 29, strip, x, 0);
        x += 22;
    };
    struct Word {
        int32_t x, w;
    };
    const Word one_hour{230, 93}, hours_word{324, 107}, one_minute{432, 87}, minutes_word{520, 101};
    if (hours != 0) {
        if (hours >= 10) digit(hours / 10 % 10);
        digit(hours % 10);
        const Word& w = hours == 1 ? one_hour : hours_word;
        Blit(sheet, w.x, 1, w.w, 29, strip, x, 0);
        x += w.w;
    }
    if (minutes >= 10) digit(minutes / 10);
    Blit(sheet, int32_t(minutes % 10) * 23, 1, 22, 29, strip, x, 0);
    const Word& w = minutes == 1 ? one_minute : minutes_word;
    Blit(sheet, w.x, 1, w.w, 29, strip, x + 22, 0);
    return x + 22 + w.w;
}

void Show_Play_Time() {
    RastPort* sheet = Load_Gfx(216);
    RastPort* strip = Open_Lock_RP(640, 29, Screen_Depth);
    uint32_t seconds = host::tickCount() / 1000 - play_start;
    int32_t width = (sheet && strip) ? Compose_Play_Time(seconds, sheet, strip) : 0;
    if (!BackgroundRP) BackgroundRP = Open_Lock_RP(640, 480, Screen_Depth);
    if (BackgroundRP) {
        Load_Gfx_Into(BackgroundRP, 888);
        if (strip && width > 0) Blit(strip, 0, 0, width, 29, BackgroundRP, 320 - width / 2, 377);
        if (ScreenRP) Blit(BackgroundRP, 0, 0, 640, 480, ScreenRP, 0, 0);
    }
    Wait_Input();
    if (strip) Free_RP(strip);
    if (sheet) Free_RP(sheet);
}
