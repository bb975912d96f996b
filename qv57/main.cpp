// The football game's process entry. The host owns the main thread; the game's own entry,
// WinMain, runs on the thread the host starts, with the command line as one text.
#include <cstdio>
#include <string>
#include <vector>

#include "host/app.h"
#include "host/window.h"
#include "platform/blit.h"
#include "platform/colours.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/layout.h"
#include "platform/memory.h"
#include "platform/pointer.h"
#include "platform/rastport.h"
#include "platform/seams.h"
#include "platform/shell.h"
#include "platform/trace.h"

// Provisional main routine until the start-up lands: it opens the display through the
// platform's own set-up and shows a generated screen with a layout-coded table, then ends
// on a click or a key.
int Program_Main(int, char**) {
    if (!M_Init(12000000, 12000000, 0)) return 0;
    if (!Screen_Open(640, 480, 16) && !Screen_Open(640, 480, 15)) Exit_Process(1);
    if (!Init_Screen_RP() || !Init_RP_Mem(1000) || !Pointer_Init()) Exit_Process(1);
    char dir[256];
    Get_Cur_Dir(dir);
    const std::string install = dir;
    std::snprintf(Dir_Table[0], 256, "%s", (install + "\\font").c_str());
    std::snprintf(Dir_Table[1], 256, "%s", (install + "\\ptr").c_str());
    Open_Text_Buffers();
    Font* font = Open_Font(Make_Path("helv11.fnt", 0), 0, ScreenRP->bitmap->BitPlanes);
    Font* title = Open_Font(Make_Path("helv13.fnt", 0), 0, ScreenRP->bitmap->BitPlanes);
    StdPointer = Load_Pointer_Shape(Make_Path("std.ptr", 1), ScreenRP->bitmap->BitPlanes);

    // A pitch of grass stripes, a translucent-looking table panel and its lines.
    RastPort* back = Open_Lock_RP(640, 480, ScreenRP->bitmap->BitPlanes);
    for (int32_t band = 0; band < 12; ++band)
        Bar(back, 0, band * 40, 640, 40, band % 2 ? (3 << 11) | (40 << 5) | 4 : (2 << 11) | (34 << 5) | 3);
    Draw_Rect(back, 20, 20, 620, 460, 0xFFFF);
    Draw_Line(back, 320, 20, 320, 460, 0xFFFF);
    RastPort* panel = Open_Lock_RP(440, 300, ScreenRP->bitmap->BitPlanes);
    Bar(panel, 0, 0, 440, 300, (4 << 11) | (8 << 5) | 10);
    Draw_Rect(panel, 0, 0, 440, 300, (25 << 11) | (50 << 5) | 25);
    const int32_t colours[] = {0xFFFF, 0xFFE0, 0xF800, 0x07E0};
    if (font) {
        Set_Font(panel, font, 0, 1);
        const char* lines[] = {
            "@TL0010@C1Pl.@TL0040Verein@TR0300Sp.@TR0350Tore@TR0420Pkt.",
            "@TL0010 1.@TL0040Borussia Dortmund@TR0300  34@TR035072:33@TR0420  69",
            "@TL0010 2.@TL0040Bayern M\x81nchen@TR0300  34@TR035068:30@TR0420  66",
            "@TL0010 3.@TL0040Hertha BSC@TR0300  34@TR035059:32@TR0420  62",
            "@TL0010 4.@TL0040Fortuna D\x81sseldorf@TR0300  34@TR035051:45@TR0420  50",
            "@TL0010 5.@TL0040Eintracht K\x94ln@TR0300  34@TR035048:49@TR0420  45",
            "@TL0010@C2 6.@TL0040Gr\x81n-Wei\xE1 Essen@TR0300  34@TR035040:61@TR0420  31",
        };
        int32_t y = 12;
        for (const char* line : lines) {
            Print_Layout(panel, line, 0, y, 0xFFFF, colours);
            y += font->height + 8;
        }
        Print_Layout(panel, "@TZ0220@C1Tabelle nach dem 34. Spieltag", 0, 270, 0xFFFF, colours);
    }
    Blit(back, 0, 0, 640, 480, ScreenRP, 0, 0);
    Blit(panel, 0, 0, 440, 300, ScreenRP, 100, 90);
    if (title) {
        Set_Font(ScreenRP, title, 16, 1);
        Print_Text(ScreenRP, "QV57 - Bundesliga Manager", 180, 40, 0xFFE0);
    }
    if (StdPointer) Set_Pointer(StdPointer);
    Wait_Vbl(1);
    Wait_Click();
    Exit_Process(0);
}

int main(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) line += ' ';
        line += argv[i];
    }
    return host::runApp({"qv57", host::CodePage::Dos437}, [&line] {
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back(0);
        return WinMain(nullptr, nullptr, buffer.data(), 0);
    });
}
