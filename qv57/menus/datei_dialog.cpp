// The file dialog in its two variants.
#include "menus/datei_dialog.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/files.h"
#include "match/bildschirm_datei.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/pcx.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/shapes.h"
#include "platform/kit/text_buttons.h"
#include "platform/media/sound_fx.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

namespace {

// Lets the user pick a file through a modal dialog drawn over the screen. Both public entry points
// set up a Dialog and hand it to ausfuehren, which saves the screen area and the current folder,
// polls the mouse and puts both back before it returns. The entries are read relative to the
// program's current folder, so a folder has to be made current before the list is read again.
// Drawing goes into an off-screen picture first and is then copied to the screen. The scroll
// callbacks take no argument and reach the running dialog through a shared pointer. Copying a
// manager picture is a separate service that uses none of this state.
constexpr int32_t kText = 0x0821;
constexpr size_t kPfad_Max = 255;

// One dialog while it runs.
struct Dialog {
    bool manager = false;  // the manager-picture variant
    int32_t x = 0, y = 0;
    int32_t lines = 14;
    // `first` is the entry index in the top row. `line` and `lit` are rows counted from that top
    // row, so the entry under the pointer is first + line. A `lit` of -1 highlights nothing.
    int32_t first = 0, line = 0, lit = -1;
    std::string path, pattern, file;
    std::vector<std::string> entries;  // folders as "[name]" first, then the files
    // Entries with an index below this number are folders; the split works because the folders are
    // listed first.
    size_t folders = 0;
    // The pictures and the list live in the picker's slots, so that one release frees them.
    RastPort*& dialog = Picker_Bilder[20];  // what is drawn, then shown
    RastPort*& art = Picker_Bilder[21];     // the clean art (the screen's area for the manager variant)
    RastPort*& under = Picker_Bilder[22];   // the screen under the framed dialog and its shadow
    RastPort*& preview = Picker_Bilder[23];
    Scroll_View& scroll = Picker_Liste;
    // The order matters: gewaehlt reads index 0 as "Laden" and index 1 as "Abbruch". The positions
    // are filled in by ausfuehren and are relative to the dialog.
    Button buttons[2] = {{"Laden", 0, 0, 1, 0, 0}, {"Abbruch", 0, 0, 1, 0, 0}};
};
// Set only while ausfuehren runs. It points to a Dialog on the caller's stack, so it must be
// cleared before the return; while it is null the scroll callbacks do nothing.
Dialog* current = nullptr;

int32_t farbe(int n) {
    return int32_t(Colour_Table[n] & 0xFFFF);
}

// Two passes over the current folder: one with "*.*" that keeps the directories, one with the
// pattern that keeps the files. A folder is therefore listed whatever the pattern is. The scroll
// position and the highlight start again from the top.
void liste_lesen(Dialog& d) {
    // Names are listed whole, from the one enumeration that is also counted.
    d.entries.clear();
    host::FileFinder finder;
    host::FindData data;
    // Only "." is left out. A ".." entry stays in the list as "[..]" and is the way up, since
    // betreten appends it to the path and reads the resolved folder back.
    for (bool found = finder.findFirst("*.*", data, host::kAttrDirectory); found;
         found = finder.findNext(data))
        if ((data.attributes & host::kAttrDirectory) && data.name != ".")
            d.entries.push_back("[" + data.name + "]");
    // Must be taken before the second pass appends the files, or files would count as folders.
    d.folders = d.entries.size();
    host::FileFinder files;
    for (bool found = files.findFirst(d.pattern, data, 0); found; found = files.findNext(data))
        if (!(data.attributes & host::kAttrDirectory)) d.entries.push_back(data.name);
    d.first = d.line = 0;
    d.lit = -1;
    // The old scroll view is released before the fresh value overwrites its fields.
    Scroll_View_Free(&d.scroll);
    d.scroll = Scroll_View{};
    d.scroll.view_x = int16_t(d.x + (d.manager ? 310 : 310)), d.scroll.view_y = int16_t(d.y + 60);
    d.scroll.view_width = 24, d.scroll.view_height = int16_t(d.lines * 10 + 8);
    d.scroll.ball_x_offset = 4, d.scroll.ball_y_offset = 4;
    d.scroll.frame_width = 16, d.scroll.frame_height = 16, d.scroll.frame_count = 16;
    d.scroll.track_width = 16, d.scroll.track_height = int16_t(d.lines * 10);
    // The highest first entry that still fills the list: 20 entries on 14 lines give 6, while 9
    // entries give 0 because the difference is not allowed to go negative.
    d.scroll.y_max = int16_t(std::max<int32_t>(0, int32_t(d.entries.size()) - d.lines));
    d.scroll.callback = d.manager ? Manager_Bild_Rollen : Datei_Laden_Rollen;
}

// The manager variant prints light over the screen's own picture, outlined to stand out; the
// framed dialog prints dark on its light art, where an outline would smear the letters together.
void text(const Dialog& d, const char* s, int32_t x, int32_t y, int32_t colour) {
    RastPort* rp = d.dialog;
    if (!Helv09 || !rp) return;
    Set_Font(rp, Helv09, d.manager ? 17 : 0, 1);
    Print_Text(rp, s, x, y, colour);
}

// The art, title, path and the shown entries, the line `lit` highlighted.
void zeichnen(Dialog& d, bool with_file = false) {
    // Starting from the clean art wipes the previous highlight, path, preview and buttons, so each
    // call draws the whole state again.
    Blit(d.art, 0, 0, 342, 220, d.dialog, 0, 0);
    // Cuts the drive off, so "C:\qv57" is shown as "\qv57". The framed dialog prints the drive
    // letter in its own place.
    const std::string shown = d.path.substr(d.path.size() >= 2 && d.path[1] == ':' ? 2 : 0);
    const std::string line = shown + "\\" + (with_file ? d.file : d.pattern);
    const int32_t plain = d.manager ? farbe(25) : kText;
    if (d.manager) {
        text(d, line.c_str(), 108, 50, farbe(25));
    } else {
        text(d, "Datei laden", 106, 14, kText);
        const char drive[2] = {d.path.empty() ? 'C' : d.path[0], 0};
        text(d, drive, 104, 40, kText);
        text(d, line.c_str(), 132, 40, kText);
    }
    // This origin and the row step of 10 must match the hit rectangles in ausfuehren, otherwise
    // the highlight and the clicked entry drift apart.
    const int32_t lx = d.manager ? 210 : 110, ly = d.manager ? 84 : 64;
    for (int32_t i = 0; i < d.lines && d.first + i < int32_t(d.entries.size()); ++i)
        text(d, d.entries[size_t(d.first + i)].c_str(), lx, ly + 10 * i,
             i == d.lit ? farbe(27) : plain);
    if (with_file && d.preview)
        Blit(d.preview, 0, 0, 84, 96, d.dialog, d.manager ? 88 : 8, d.manager ? 96 : 90);
}

void zeigen(Dialog& d, int32_t w = 342) {
    Blit(d.dialog, 0, 0, w, 220, ScreenRP, d.x, d.y);
    Scroll_View_Check(&d.scroll, ScreenRP, -1, -1);
}

// Takes the new top entry from the scroll position. `lit` is not changed, so the highlight stays
// on the same row and marks the entry that has scrolled into it.
void rollen() {
    if (!current) return;
    Dialog& d = *current;
    d.first =
        std::clamp<int32_t>(d.scroll.y_value, 0, std::max<int32_t>(0, int32_t(d.entries.size()) - d.lines));
    zeichnen(d);
    // A width of 309 stops short of the scroll strip at x 310, so redrawing the list does not
    // paint over the ball.
    Blit(d.dialog, 0, 0, 309, 220, ScreenRP, d.x, d.y);
}

// Replaces the preview with the chosen file scaled to 84 by 96. When the picture cannot be loaded
// or converted, the preview stays null and zeichnen leaves its place empty.
void vorschau(Dialog& d, const std::string& full) {
    // Released before the pattern is tested, so the picture of an earlier choice cannot stay
    // behind.
    if (d.preview) d.preview = Free_RP(d.preview);
    if (d.pattern != "*.pcx" && d.pattern != "*.PCX") return;
    Set_Pointer(UhrPointer);
    char message[256] = {};
    RastPort* pcx = Load_PCX(full.c_str(), message);
    if (pcx) {
        RastPort* converted = Open_Lock_RP(pcx->bitmap->width, pcx->bitmap->height, Screen_Depth);
        if (converted && Convert_Picture(pcx, converted, 0)) {
            d.preview = Open_Lock_RP(84, 96, Screen_Depth);
            if (d.preview) Blit_Scaled(converted, d.preview, 84, 96);
        }
        if (converted) Free_RP(converted);
        Free_RP(pcx);
    }
    Set_Pointer(StdPointer);
}

// The folder entered: its name after a backslash, made current and read back. A path that
// would outgrow the dialog's 256 bytes is refused.
void betreten(Dialog& d, const std::string& folder) {
    const std::string next = d.path + "\\" + folder;
    if (next.size() > kPfad_Max || Change_Dir(next.c_str()) != 0) return;
    char now[512] = {};
    // The folder is read back instead of keeping the joined text, so a step such as "\.." becomes
    // the real parent folder.
    Get_Cur_Dir(now);
    d.path = now;
    while (d.path.size() > 3 && d.path.back() == '\\') d.path.pop_back();
    liste_lesen(d);
    zeichnen(d);
    zeigen(d);
    // Without waiting for the release, the same press would open whatever entry now lies under the
    // pointer.
    Wait_Release();
}

bool im_knopf(const Dialog& d, int32_t i) {
    return Mouse_In_Rect(d.x + d.buttons[i].x, d.y + d.buttons[i].y, 72, 16) != 0;
}

// A file chosen: the buttons are polled until "Laden" (1), or "Abbruch" or a press inside
// the list returns to the list (0).
int32_t gewaehlt(Dialog& d) {
    // The manager variant has no "Abbruch" button; there a press inside the list is the way back.
    const int32_t count = d.manager ? 1 : 2;
    bool over = false;
    for (;;) {
        bool now = false;
        for (int32_t i = 0; i < count; ++i) now = now || im_knopf(d, i);
        if (now) {
            const int32_t pick = Pulldown_Select(nullptr, d.buttons, count, d.x, d.y);
            if (pick == 0) return 1;
            if (pick == 1) return 0;
        } else if (over) {
            // Drawn once, in the pass in which the pointer leaves the buttons; `over` keeps it
            // from being repeated in each pass.
            Draw_Pulldown_At(ScreenRP, d.buttons, count, d.x, d.y);
        }
        over = now;
        if (Get_Buttons() != 0 && Mouse_In_Rect(d.x + 100, d.y + 60, 240, 160)) {
            Wait_Release();
            return 0;
        }
    }
}

// Returns 1 when a file was confirmed and 0 otherwise. The result buffer is filled as soon as a
// file is clicked, before "Laden", so a caller must go by the return value and not by the buffer.
int32_t ausfuehren(Dialog& d, const char* start, const char* pattern, char* result, int32_t size) {
    current = &d;
    d.pattern = pattern ? pattern : "*.*";
    d.lines = d.manager ? 10 : 14;
    d.buttons[0].x = d.manager ? 96 : 12, d.buttons[0].y = d.manager ? 76 : 20;
    d.buttons[1].x = 12, d.buttons[1].y = 52;
    char before[512] = {};
    Get_Cur_Dir(before);
    int32_t answer = 0;
    d.dialog = Open_Lock_RP(342, 220, Screen_Depth);
    if (d.manager) {
        d.art = Open_Lock_RP(342, 220, Screen_Depth);
        // The manager variant uses the screen area itself as its art, so the same copy serves as
        // the background for redraws and for restoring the screen at the end.
        if (d.art) Blit(ScreenRP, d.x, d.y, 342, 220, d.art, 0, 0);
    } else {
        // Six pixels more than the dialog in each direction, because the shadow is drawn with an
        // offset of 6.
        d.under = Open_Lock_RP(348, 226, Screen_Depth);
        d.art = Load_Gfx(170);
        if (d.under) Blit(ScreenRP, d.x, d.y, 348, 226, d.under, 0, 0);
    }
    // When a picture could not be opened the loop is skipped, but the cleanup below still runs and
    // the answer stays 0.
    if (d.dialog && d.art && (d.manager || d.under)) {
        std::string folder = start ? start : "";
        while (folder.size() > 3 && folder.back() == '\\') folder.pop_back();
        if (!folder.empty()) Change_Dir(folder.c_str());
        char now[512] = {};
        // The outcome of the folder change is not tested; reading the current folder back makes
        // the path and the list agree in either case.
        Get_Cur_Dir(now);
        d.path = now;
        while (d.path.size() > 3 && d.path.back() == '\\') d.path.pop_back();
        liste_lesen(d);
        d.lit = 0;
        zeichnen(d);
        // Drawn onto the screen before the dialog is shown, so that the dialog covers the shadow
        // except along its offset edges.
        if (!d.manager) Shadow_Mask(d.dialog, ScreenRP, d.x + 6, d.y + 6, 50);
        zeigen(d);
        const int32_t lx = d.manager ? 210 : 110, ly = d.manager ? 84 : 64, lw = d.manager ? 80 : 190;
        bool running = true;
        while (running) {
            int32_t over = -1;
            for (int32_t i = 0; i < d.lines; ++i)
                if (Mouse_In_Rect(d.x + lx, d.y + ly + 10 * i, lw, 9)) over = i;
            // Off the rows, `over` is -1 and the last highlight stays. The rows are 9 pixels high
            // at a step of 10, so the gap between two rows changes nothing either.
            if (over >= 0 && over != d.lit) {
                d.lit = d.line = over;
                zeichnen(d);
                Blit(d.dialog, 0, 0, 309, 220, ScreenRP, d.x, d.y);
            }
            const int32_t buttons = Get_Buttons();
            if (buttons == 2) {
                Wait_Release();
                break;
            }
            if (buttons == 1 && over >= 0) {
                const size_t n = size_t(d.first + d.line);
                // A row below the end of a short list has no entry.
                if (n >= d.entries.size()) continue;
                if (n < d.folders) {
                    const std::string& e = d.entries[n];
                    // Removes the brackets added by liste_lesen: "[bilder]" has 8 characters, and
                    // 6 of them from index 1 give "bilder".
                    betreten(d, e.substr(1, e.size() - 2));
                    continue;
                }
                d.file = d.entries[n];
                const std::string full = d.path + "\\" + d.file;
                if (result && size > 0) std::snprintf(result, size_t(size), "%s", full.c_str());
                vorschau(d, full);
                zeichnen(d, true);
                // Drawn into the dialog picture, so the offset is 0, 0; gewaehlt draws the same
                // buttons on the screen and adds the dialog's position.
                Draw_Pulldown_At(d.dialog, d.buttons, d.manager ? 1 : 2, 0, 0);
                zeigen(d);
                Wait_Release();
                // The path must fit with its terminating zero: a buffer of 512 bytes takes 511
                // characters. A longer path was cut by snprintf and is not confirmed.
                if (gewaehlt(d) == 1 && int32_t(full.size()) < size) {
                    answer = 1;
                    running = false;
                } else {
                    zeichnen(d);
                    zeigen(d);
                }
                continue;
            }
            if (Scroll_View_Check(&d.scroll, ScreenRP, -1, -1)) rollen();
        }
    }
    // The screen has to be restored before Picker_Pictures_Release, which frees the very pictures
    // copied here.
    if (d.manager && d.art) Blit(d.art, 0, 0, 342, 220, ScreenRP, d.x, d.y);
    if (!d.manager && d.under) Blit(d.under, 0, 0, 348, 226, ScreenRP, d.x, d.y);
    Picker_Pictures_Release();
    Change_Dir(before);
    d.path.clear();
    current = nullptr;
    return answer;
}

}  // namespace

int32_t Datei_Laden_Dialog(int32_t x, int32_t y, const char* start_folder, const char* pattern, char* result,
                           int32_t size) {
    Dialog d;
    d.x = x, d.y = y;
    return ausfuehren(d, start_folder, pattern, result, size);
}

int32_t Manager_Bild_Dialog(int32_t x, int32_t y, const char* start_folder, const char* pattern, char* result,
                            int32_t size) {
    Dialog d;
    d.manager = true;
    d.x = x, d.y = y;
    return ausfuehren(d, start_folder, pattern, result, size);
}

void Datei_Laden_Rollen() {
    rollen();
}
void Manager_Bild_Rollen() {
    rollen();
}

// Returns 1 only when the whole file was read and written. The limit of 99 keeps the number at two
// digits, so n = 7 gives "m07.pcx". An empty file or a short read ends with 0 before anything is
// written.
int32_t Manager_Bild_Kopieren(const char* path, int32_t n) {
    if (!path || n < 0 || n > 99) return 0;
    // Only a file that reads as a picture replaces the stock portrait, and the replacement goes
    // through a temporary file so that a failed copy leaves the old one whole.
    char message[256] = {};
    RastPort* check = Load_PCX(path, message);
    if (!check) return 0;
    Free_RP(check);
    File_Handle in = File_Open(path, 0);
    if (!in) return 0;
    const int32_t length = File_Size(in);
    std::vector<uint8_t> bytes(size_t(std::max(length, 0)));
    const bool read = length > 0 && File_Read(in, bytes.data(), length) == length;
    File_Close(in);
    if (!read) return 0;
    char name[16];
    std::snprintf(name, sizeof name, "m%02d.pcx", int(n));
    return host::writeFileAtomic(Make_Path(name, 19), bytes.data(), bytes.size()) ? 1 : 0;
}
