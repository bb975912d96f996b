// The football game's main routine: start parameters, data folders, the memory pool, the
// display mode, fonts, pointers and colours, the introduction, and the hand-over to the season
// loop; and the common end of the program.
#include "platform/system/program_main.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/files.h"
#include "management/trainingsmarken.h"
#include "menus/szenen_optionen.h"
#include "platform/archives/all_archive.h"
#include "platform/display/blit.h"
#include "platform/media/cd_audio.h"
#include "platform/system/common.h"
#include "platform/display/display.h"
#include "platform/system/console.h"
#include "platform/text/font.h"
#include "platform/display/gfxbin.h"
#include "platform/archives/imag_cache.h"
#include "platform/system/input.h"
#include "platform/kit/button_states.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/shapes.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/memory.h"
#include "platform/system/pointer.h"
#include "platform/archives/portraits.h"
#include "platform/system/program_error.h"
#include "platform/display/rastport.h"
#include "platform/system/hooks.h"
#include "platform/system/shell.h"
#include "platform/media/sound_fx.h"
#include "platform/system/trace.h"
#include "platform/media/video.h"

// Brings the program up in a fixed order and takes it down by one common way. Program_Main reads
// the parameters, gets the memory pool, fills the folder table and opens the display, then loads
// fonts, pointers, colours and the interface kit before it hands over to Saison_Schleife. Later
// stages depend on earlier ones: parameters steer the memory and display choice, and the depth of
// the opened screen decides how fonts and pointers are loaded. From the folder set-up on, failures
// in Program_Main and its normal end both go through Fatal_Exit, which releases everything and
// ends the process.
Font* Helv08 = nullptr;
Font* Helv09 = nullptr;
Font* Helv11 = nullptr;
Font* Helv13 = nullptr;
Pointer_Shape* StdPointer = nullptr;
Pointer_Shape* UhrPointer = nullptr;
Pointer_Shape* KrzPointer = nullptr;
char Hintergrund_Name[32] = "";

// The pool and the screen are opened through these two pointers, so another routine can be put in
// their place. It has to return nonzero for success, as the callers go by that alone.
int (*Program_Pool_Init)(int32_t size, int32_t limit, int32_t unused) = M_Init;
int (*Program_Screen_Open)(int32_t width, int32_t height, int32_t depth) = Screen_Open;

namespace {

// The umlauts are written as bytes of the DOS code page, for example \x84 for the a umlaut.
const char* const kHelp[] = {
    "\n\n  ---------------------------------------------------------------------------",
    "           Kelmatorix 98 Startparameter",
    "  ---------------------------------------------------------------------------\n",
    "   - C1           Programmstart 16 Bit Grafik",
    "   - C2           Programmstart 15 Bit Grafik",
    "   - MONO         Schaltet Soundkarte auf Mono Betrieb um",
    "   - STEREO       Schaltet Soundkarte auf Stereo Betrieb um",
    "   - NOLINEAR     Der lineare Framebuffer der Grafikkarte wird nicht genutzt",
    "   - NOVIDEO      Schaltet alle Videosequenzen im Programm ab",
    "   - NOSOUND      Schaltet den Sound komplett ab",
    "   - NOVIDEOSOUND Schaltet den Sound w\x84hrend der Videosequenzen ab",
    "   - NO3D         Schaltet die 3D-Torszenen ab",
    "   - LOWMEM       Startet in speichersparendem Modus",
    "   - PROTOKOLL    Erstellt eine Protokolldatei ",
    "   - 486          Grafikaufbau wird f\x81r langsamere Rechner vereinfacht\n",
    "   - NOGAME       Vermeidet das Starten des Spiels beim Programmaufruf\n",
    "die Startparameter k\x94nnen kombiniert werden.\n",
};

struct Parameter {
    const char* name;
    uint8_t* flag;
};
// A parameter found here sets its byte to 1 and has no other effect at that moment, so a new
// switch needs only an entry in this table.
const Parameter kParameters[] = {
    {"C1", &Param_C1},         {"C2", &Param_C2},         {"ruvkal", &Mode_800x600},
    {"MONO", &Param_Mono},     {"STEREO", &Param_Stereo}, {"NOSOUND", &Param_NoSound},
    {"NOLINEAR", &Param_NoLinear}, {"NOVIDEO", &Param_NoVideo}, {"NOVIDEOSOUND", &Param_NoVideoSound},
    {"NO3D", &Param_No3D},     {"PROTOKOLL", &Param_Protokoll}, {"486", &Param_486},
    {"LOWMEM", &Low_Memory_Mode},
};

// Upper and lower case count as equal, but both texts must end together: NOVIDEO does not match
// NOVIDEOSOUND, because one is at its end while the other still has an S. The casts keep bytes
// above 127 from reaching toupper as negative values.
bool same_text(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(uint8_t(*a)) != std::toupper(uint8_t(*b))) return false;
    return *a == *b;
}

// The first byte of a file of the current folder, or -1.
int first_byte(const char* name) {
    File_Handle f = fi_fopen(name, "rb");
    if (!f) return -1;
    uint8_t b = 0;
    int32_t got = fi_fread(&b, 1, 1, f);
    fi_fclose(f);
    // An empty file gives -1 like a missing one, which no real byte from 0 to 255 can be mistaken
    // for.
    return got == 1 ? b : -1;
}

void set_dir(int n, const char* format, const char* text) {
    // A folder longer than the table's entry is cut there; snprintf keeps the terminator.
    if (std::snprintf(Dir_Table[n], sizeof Dir_Table[n], format, text) < 0) Dir_Table[n][0] = 0;
}
// Drive D with the folder font gives D:\QV57\font. An empty folder gives D:\QV57 without a closing
// backslash.
void set_cd(int n, char drive, const char* folder) {
    if (folder[0]) std::snprintf(Dir_Table[n], sizeof Dir_Table[n], "%c:\\QV57\\%s", drive, folder);
    else std::snprintf(Dir_Table[n], sizeof Dir_Table[n], "%c:\\QV57", drive);
}
// One known file stands for its whole folder: if it is there, the folder is taken from the
// installation.
bool local_marker(const char* marker) {
    char path[600];
    std::snprintf(path, sizeof path, "%s\\%s", Install_Dir, marker);
    return File_Exists(path) != 0;
}

bool fatal_running = false;

}  // namespace

int Read_Start_Parameters(int count, char** table) {
    // Entry 0 is the program's own name. The value returned is the index at which reading stopped.
    int i = 1;
    for (; i < count && i < 256; ++i) {
        const char* p = table[i];
        if (!p) break;
        if (std::strcmp(p, "?") == 0) {
            for (const char* line : kHelp) Std_Printf("%s\n", line);
            // Flushed before the process ends, so that buffered text is not lost.
            std::fflush(stdout);
            Exit_Process(0);
        }
        bool known = false;
        for (const auto& k : kParameters)
            if (same_text(p, k.name)) {
                *k.flag = 1;
                known = true;
                break;
            }
        if (known) continue;
        if (same_text(p, "NOGAME")) {
            Std_Printf("Das Spiel wurde nicht gestartet.\n");
            std::fflush(stdout);
            Exit_Process(0);
        }
        char text[300];
        // A very long parameter is cut to fit the buffer. Unlike a known one, an unknown parameter
        // ends the program.
        std::snprintf(text, sizeof text, "\n\nUnbekannter Startparameter %s\n", p);
        Message_Box(text);
        Exit_Process(0);
    }
    return i;
}

int Setup_Paths(uint8_t drive) {
    // The first byte of pfad.txt, if there is one, replaces the drive passed in and also sends
    // every used folder to that drive further down.
    int b = first_byte("pfad.txt");
    if (b >= 0) {
        drive = uint8_t(b);
        Std_Printf("ENV: %c\n", drive);
        All_From_Drive = 1;
    }
    // The value 255 is turned into drive C before the range check, which would otherwise refuse
    // it. Small letters are raised first, so d is accepted as D, while A and B are refused.
    if (drive == 255) drive = 'C';
    drive = uint8_t(std::toupper(drive));
    if (drive < 'C' || drive > 'Z') {
        char text[64];
        std::snprintf(text, sizeof text, "Falsches CD-ROM Laufwerk %c\n", drive);
        Message_Box(text);
        return 0;
    }
    Data_Drive = drive;
    int level = first_byte("qv57.cfg");
    if (level < 0) {
        Message_Box("qv57.cfg nicht gefunden\n");
        Exit_Process(1);
    }
    // The file holds the level as a digit counted from 1: '1' becomes 0 and '2' becomes 1. A '3'
    // would give 2 and end the program.
    level -= '1';
    if (level != 0 && level != 1) {
        char text[64];
        std::snprintf(text, sizeof text, "ung\x81ltiger Installlevel %d\n", level);
        Message_Box(text);
        Exit_Process(1);
    }
    Install_Level = uint8_t(level);
    Std_Printf("Install-Level: %d\n", level + 1);
    const char d = char(drive);
    const char* I = Install_Dir;
    // Entries 3, 5 and 8 are not filled below and stay empty.
    for (auto& e : Dir_Table) e[0] = 0;
    set_cd(20, d, "");
    // Level 0 leaves fonts, pointers and pictures on the CD.
    if (Install_Level == 0) {
        set_cd(0, d, "font");
        set_cd(1, d, "ptr");
        set_cd(2, d, "grafik");
    } else {
        set_dir(0, "%s\\font", I);
        set_dir(1, "%s\\ptr", I);
        set_dir(2, "%s\\grafik", I);
    }
    set_dir(4, "%s\\sounds", I);
    set_dir(6, "%s\\save", I);
    set_dir(7, "%s\\tmp", I);
    set_dir(9, "%s\\daten", I);
    set_dir(10, "%s\\text", I);
    // The crests are local at level 1, and at level 0 only if their marker file is there. Folders
    // 16 and 19 go by their marker alone, whatever the level.
    if (Install_Level == 1 || local_marker("wappen\\wappen.img")) set_dir(11, "%s\\wappen", I);
    else set_cd(11, d, "wappen");
    set_cd(12, d, "movie");
    set_dir(13, "%s\\fastgfx", I);
    set_cd(14, d, "cdsound");
    set_dir(15, "%s", I);
    if (local_marker("spbilder\\sppic.bin")) set_dir(16, "%s\\spbilder", I);
    else set_cd(16, d, "spbilder");
    set_cd(17, d, "komment");
    set_dir(18, "%s\\sounds", I);
    if (local_marker("manager\\m01.pcx")) set_dir(19, "%s\\manager", I);
    else set_cd(19, d, "manager");
    set_cd(20, d, "spbilder");
    if (All_From_Drive) {
        Std_Printf("ENV2: %c\n", d);
        // The position in this list is the folder number. Empty names are skipped, except number
        // 15, which becomes the QV57 folder itself.
        const char* folders[21] = {"font",  "ptr",    "grafik", "", "sounds", "", "save", "tmp", "", "daten",
                                   "text",  "wappen", "movie",  "fastgfx", "cdsound", "", "spbilder",
                                   "komment", "sounds", "manager", "spbilder"};
        for (int n = 0; n < 21; ++n)
            if (folders[n][0] || n == 15) set_cd(n, d, folders[n]);
    }
    return 1;
}

// Tries three pool sizes from large to small, and changes a setting before each smaller try. The
// smallest pool therefore runs with Cache_Off at 2 and Low_Memory_Mode at 1, just as if LOWMEM had
// been given for the latter.
int Setup_Memory_Pool() {
    if (Program_Pool_Init(12000000, 12000000, 0)) return 1;
    Cache_Off = 2;
    if (Program_Pool_Init(10000000, 10000000, 0)) return 1;
    Low_Memory_Mode = 1;
    if (Program_Pool_Init(4600000, 4600000, 0)) return 1;
    Message_Box("Sie haben zu wenig Arbeitsspeicher\n");
    Stop_Program();
    return 0;
}

int Choose_Display_Mode() {
    // A parameter that names a mode does not fall back to another.
    if (Mode_800x600) return Program_Screen_Open(800, 600, 16);
    if (Param_C1) return Program_Screen_Open(640, 480, 16);
    if (Param_C2) return Program_Screen_Open(640, 480, 15);
    // Without a mode parameter the depths are tried in order of preference, and the first that
    // opens is kept.
    for (int depth : {16, 15, 8})
        if (Program_Screen_Open(640, 480, depth)) return 1;
    return 0;
}

int File_Exists_Start(const char* path) { return File_Exists(path); }

void Load_Fonts() {
    // Missing text buffers end the program, whereas a font that fails to open is only reported and
    // its pointer stays null. Users of the fonts have to allow for that.
    if (!Open_Text_Buffers()) Fatal_Exit("Font", 1);
    // Both lists must keep the same order, as the index pairs each pointer with its file.
    Font** fonts[4] = {&Helv09, &Helv08, &Helv11, &Helv13};
    const char* names[4] = {"helv09.fnt", "helv08.fnt", "helv11.fnt", "helv13.fnt"};
    for (int i = 0; i < 4; ++i) {
        char path[300];
        std::snprintf(path, sizeof path, "%s", Make_Path(names[i], 0));
        *fonts[i] = Open_Font(path, 0, Screen_Depth);
        // The text is split after \x94 because the f that follows is a hex digit and would be read
        // as part of the escape.
        if (!*fonts[i]) Std_Printf("Konnte %s nicht \x94" "ffnen\n", path);
    }
}

void Free_Fonts() {
    // The result of Free_Font is stored back, and a font that was never opened is passed over.
    for (Font** f : {&Helv09, &Helv08, &Helv11, &Helv13})
        if (*f) *f = Free_Font(*f);
    Free_Text_Buffers();
}

// Low_Memory_Mode picks the file for UhrPointer, so it must be settled by the parameters and the
// memory pool before this runs.
void Load_Pointers() {
    struct {
        Pointer_Shape** shape;
        const char* name;
    } list[3] = {{&StdPointer, "std.ptr"}, {&UhrPointer, Low_Memory_Mode ? "low.ptr" : "uhr.ptr"},
                 {&KrzPointer, "krz.ptr"}};
    for (auto& p : list) {
        char path[300];
        std::snprintf(path, sizeof path, "%s", Make_Path(p.name, 1));
        *p.shape = Load_Pointer_Shape(path, Screen_Depth);
        if (!*p.shape) Std_Printf("Konnte %s nicht \x94" "ffnen\n", path);
    }
}

void Free_Pointers() {
    for (Pointer_Shape** s : {&StdPointer, &UhrPointer, &KrzPointer}) {
        if (*s) Free_Pointer_Shape(*s);
        *s = nullptr;
    }
}

void Init_Colours() {
    if (RastPort* strip = Load_Gfx(166)) {
        // Reads pixel i of the strip's first row as a 16-bit value, low byte first. The bytes 34
        // and 12 in hex give 0x1234.
        auto px = [&](int i) { return uint32_t(strip->bitmap->plane[2 * i] | strip->bitmap->plane[2 * i + 1] << 8); };
        Colour_Table[27] = px(14);
        Colour_Table[26] = px(10);
        Colour_Table[24] = px(11);
        Colour_Table[25] = 0xFFFF;
        Colour_Table[16] = px(12);
        Colour_Table[19] = 0xD666;
        Colour_Table[20] = 0x5F5F;
        Colour_Table[22] = px(13);
        Colour_Table[17] = px(9);
        Colour_Table[21] = px(9);
        Colour_Table[18] = px(1);
        Colour_Table[23] = px(2);
        Free_RP(strip);
    } else {
        // Fixed colours stand in when the strip picture cannot be loaded.
        Colour_Table[27] = 0xFEE0;
        Colour_Table[26] = 0xAEFF;
        Colour_Table[24] = 0xFCB9;
        Colour_Table[25] = 0xFEFF;
        Colour_Table[16] = 0xD000;
        Colour_Table[19] = 0xD666;
        Colour_Table[20] = 0x5F5F;
        Colour_Table[22] = 0xDAF0;
        Colour_Table[17] = 0x0673;
    }
    // Picture 164 fills the first table and 165 the second. Only entries 0 to 15 are written, so
    // the colours set above from 16 on are kept.
    for (int t = 0; t < 2; ++t)
        if (RastPort* table = Load_Gfx(164 + t)) {
            const BitMap& bm = *table->bitmap;
            // The colour is taken from pixel 31 of each row, bytes 62 and 63, hence the demand for
            // a width above 31. A lower picture fills fewer entries.
            for (int row = 0; row < 16 && row < bm.height && bm.width > 31; ++row) {
                uint32_t v = uint32_t(bm.plane[row * bm.row_bytes + 62] | bm.plane[row * bm.row_bytes + 63] << 8);
                (t ? Colour_Table_2 : Colour_Table)[row] = v;
                char text[32];
                std::snprintf(text, sizeof text, t ? "T2 %d" : "T1 %d", int(v));
                Debug_Line(text, 1, 0xFFFF);
            }
            Free_RP(table);
        }
}

void Show_Title() {
    if (!ScreenRP) return;
    // Clearing first leaves an even screen if the title picture is missing.
    Bar(ScreenRP, 0, 0, 640, 480, 0);
    if (RastPort* title = Load_Gfx(0)) {
        Blit(title, 0, 0, 640, 480, ScreenRP, 0, 0);
        Free_RP(title);
    }
    // Shown from the next refresh on (a headless run keeps it as a frame then).
    DD_Wait_Vbl();
}

int Check_Mouse() {
    if (Mouse_Present()) return 1;
    std::printf("Kein Maustreiber\n");
    return 0;
}

namespace {

// Step 23 of the start-up: the kit's pictures, the button states of every manager and
// manager 0's function keys.
void Load_Interface_Kit() {
    Trace_Name("Fussball buttons");
    Load_Button_Pics();
    Init_Button_States();
    Trace_Name("F Tasten");
    Load_FTasten_Pics();
    Trace_Name("Normal Buttons");
    Load_Text_Button_Pics();
    Trace_Name("Kleine Fahnen");
    Load_Flag_Strip();
    Trace_Name("Transparent Rahmen");
    Load_Frame_Corners();
    // Only the name is set here; the background picture itself is loaded later by Program_Main.
    std::snprintf(Hintergrund_Name, sizeof Hintergrund_Name, "hghauptm.all");
    Trace_Name("Symbole");
    Get_Frame_Pics();
    Init_FTasten(FTasten);
    Load_FTasten(0, FTasten);
    Trace_Name("Wappen Symbole");
    Load_Wappen_Icons();
    Design_Laden(Make_Path("alle1.hpt", 6));
}

// Every end frees the kit's pictures, whichever screens still hold the symbols.
void Free_Interface_Kit() {
    Free_Button_Pics();
    Free_FTasten_Pics();
    Free_Text_Button_Pics();
    // The symbols are counted by use, and several screens may hold them at once. Free_Frame_Pics
    // is repeated until each count is down to 0.
    for (int i = 0; i < Symbol_Pic_Count; ++i)
        while (Symbol_Pic_Uses[i] > 0) Free_Frame_Pics();
    Free_Frame_Corners();
    Free_Flag_Strip();
    Free_Wappen_Icons();
}

}  // namespace

// Loads the pictures alone, without setting up button states or function keys as
// Load_Interface_Kit does. It takes one use of the symbols, which Free_Interface_Pictures gives
// back.
void Load_Interface_Pictures() {
    Trainingsmarken_Laden();
    Load_Button_Pics();
    Load_FTasten_Pics();
    Load_Text_Button_Pics();
    Load_Flag_Strip();
    Load_Frame_Corners();
    Get_Frame_Pics();
}

void Free_Interface_Pictures() {
    Trainingsmarken_Freigeben();
    Free_Button_Pics();
    Free_FTasten_Pics();
    Free_Text_Button_Pics();
    Free_Flag_Strip();
    Free_Frame_Corners();
    Free_Frame_Pics();
}

[[noreturn]] void Fatal_Exit(const char*, int code) {
    // A fatal end that comes while ending is the same end.
    if (!fatal_running) {
        fatal_running = true;
        // Set before any release, so that a program error from here on prints its number instead
        // of drawing a notice on a screen that is going away.
        Program_Ending = 1;
        // Needs the screen, fonts and pictures, so it comes before their release. It may open
        // BackgroundRP itself when that is null, which is why the backgrounds are freed after it.
        if (Started) Show_Play_Time();
        if (BackgroundRP) BackgroundRP = Free_RP(BackgroundRP);
        if (Background2RP) Background2RP = Free_RP(Background2RP);
        Trainingsmarken_Freigeben();
        Free_Interface_Kit();
        Close_SpieKo_File();
        Close_Gfx();
        Sound_Exit();
        Pointer_Exit();
        // The screen's RastPort goes before the display it belongs to is released.
        Free_Screen_RP();
        DD_Release();
        Free_Pointers();
        Debug_Close();
        Free_Fonts();
        CD_Stop();
        CD_Release();
        Cache_Free_All(0);
        Free_RP_Mem();
        // The memory pool goes last, after everything that may still hand blocks back to it.
        M_Exit();
    }
    Stop_Program();
    // The reason is not shown; the code tells the caller whether the end was a failure.
    Exit_Process(code);
}

int Program_Main(int count, char** args) {
    Aktueller_Slot = 20;
    char folder[256];
    Delete_Scene_Store(Spielstand_Pfad(folder, "torsch"));
    Delete_Scene_Store(Spielstand_Pfad(folder, "spschau"));
    Init_Play_Time();
    // Comes before Open_Protocol, which creates its file only if the parameter was given, and
    // before the pool and display mode are chosen.
    Read_Start_Parameters(count, args);
    Open_Protocol();
    // A first value only: Setup_Paths may replace it by the letter in pfad.txt.
    Data_Drive = uint8_t(host::cdDriveLetter());
    if (!Setup_Memory_Pool()) return 0;
    if (!Check_Mouse()) {
        Std_Printf("Kein Maustreiber\n");
        Stop_Program();
        return 0;
    }
    std::snprintf(Start_Dir, sizeof Start_Dir, "%s", host::currentDirectory().c_str());
    std::snprintf(Install_Dir, sizeof Install_Dir, "%s", Start_Dir);
    size_t n = std::strlen(Install_Dir);
    if (n > 0 && Install_Dir[n - 1] == '\\') Install_Dir[n - 1] = 0;
    if (!Setup_Paths(Data_Drive)) Fatal_Exit("Pfade", 1);
    Load_Cut_Index();
    Sound_Start(0);
    if (!Choose_Display_Mode()) Fatal_Exit("Grafik", 1);
    // Tried from left to right, and the first failure stops the rest.
    if (!Init_Screen_RP() || !Init_RP_Mem(1000) || !Pointer_Init()) Fatal_Exit("RastPort", 1);
    // Taken from the screen that was really opened, since Choose_Display_Mode may have fallen back
    // to a lower depth. It must be known before the fonts and pointers are loaded for it.
    Screen_Depth = ScreenRP && ScreenRP->bitmap ? ScreenRP->bitmap->BitPlanes : uint8_t(Display.depth);
    // Flips only the lowest bit, so a 2 left by a failed larger pool becomes 3.
    if (Low_Memory_Mode) Cache_Off ^= 1;
    Load_Fonts();
    Load_Pointers();
    if (Mode_800x600) Debug_Open();
    // This shape stays for the whole of the loading; StdPointer takes over just before the player
    // is asked about a new game.
    Set_Pointer(UhrPointer);
    Init_Colours();
    Cache_Insert(nullptr, nullptr, 0);
    Started = 1;
    Video_Abspielen(3);
    Show_Title();
    Trace_Name("DataLoad");
    Basisdaten_Laden();
    Trace_Name("Tr_Art_Rein");
    Trainingsmarken_Laden();
    Trace_Name("Load Table");
    Open_Gfx();
    Set_Pointer(UhrPointer);
    Load_Interface_Kit();
    Trace_Name("Global Rasen");
    // The quickbar and function keys can be drawn only after the kit is loaded, and the keys go
    // into this picture, not onto the display.
    BackgroundRP = Load_Gfx(1);
    Draw_Quickbar(Quick_Call_Icons);
    Draw_FTasten(BackgroundRP, FTasten);
    Trace_Name(" Rasen");
    if (!Background2RP) Background2RP = Open_Lock_RP(640, 480, Screen_Depth);
    Set_Pointer(StdPointer);
    // Reduced to 0 or 1 before it is handed to the season loop.
    const uint8_t answer = Neues_Spiel_Fragen() ? 1 : 0;
    if (Low_Memory_Mode) Szenen_Optionen_Vorgabe();
    Saison_Schleife(answer);
    Shutdown(0);
    // The pointers take the result of Free_RP, so that Fatal_Exit, which tests them again, does
    // not free the same picture twice.
    if (BackgroundRP) BackgroundRP = Free_RP(BackgroundRP);
    if (Background2RP) Background2RP = Free_RP(Background2RP);
    Free_Frame_Pics();
    Free_Frame_Corners();
    Save_Cut_Index();
    // Goes back to the folder the program was started in, whatever folder was current during play.
    host::setCurrentDirectory(Start_Dir);
    // The normal end takes the same way as a failure, only with code 0. Fatal_Exit does not
    // return, so no return value is needed here.
    Fatal_Exit("Ende", 0);
}
