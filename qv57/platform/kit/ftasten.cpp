// Function-key panel and quick-call bar (see ftasten.h).
#include "platform/kit/ftasten.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/system/files.h"
#include "platform/text/font.h"
#include "platform/display/gfxbin.h"
#include "platform/system/input.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/kit_pixels.h"
#include "platform/kit/shapes.h"
#include "platform/game_calls.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"

// Runs two ways of calling a menu directly: ten assignable slots and a bar of ten icons.
// Draw_FTasten and Draw_Quickbar put the resting look into the background pictures, while
// Check_FTasten and Check_Quickbar draw highlights on ScreenRP and wipe them by copying from
// BackgroundRP, so the background must be drawn first. A successful check leaves the menu code in
// Menue_Anforderung and returns the slot or icon, otherwise -1. Init_FTasten has to come before
// Load_FTasten, which leaves the records as they are when there is no usable file.
int32_t Menue_Anforderung = -1;
FTaste FTasten[FTasten_Count];
// Slot whose hover look was last drawn, -1 for none; it keeps Check_FTasten from redrawing the
// same highlight on each pass.
int32_t FTasten_Highlight = -1;
int32_t Quickbar_Highlight = -1;
RastPort* FTasten_Hover_Strip = nullptr;
RastPort* FTasten_Pressed_Strip = nullptr;
RastPort* FTasten_Hover_Mask = nullptr;
RastPort* FTasten_Pressed_Mask = nullptr;
const char* const FTasten_Unavailable_Text = "Diese Funktion ist momentan nicht verf\x81gbar";

using kit::Work_Picture;

namespace {

// In x, y, w, h. Each slot ends at the right screen edge (546 + 94 = 584 + 56 = 640), and
// show_slot counts on that when it places the highlight.
constexpr int32_t kRects[FTasten_Count][4] = {
    {546, 93, 94, 22},  {560, 117, 80, 22}, {570, 141, 70, 22}, {578, 165, 62, 22}, {584, 189, 56, 22},
    {584, 269, 56, 22}, {578, 293, 62, 22}, {570, 317, 70, 22}, {560, 341, 80, 22}, {546, 365, 94, 22},
};

// Writes the lowest byte first whatever the machine's byte order, so the file layout does not
// depend on it; get32 is the counterpart.
void put32(uint8_t* p, int32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}
int32_t get32(const uint8_t* p) {
    // The top byte is widened to unsigned before the shift, because a value of 128 or more would
    // run into the sign bit of an int.
    return static_cast<int32_t>(p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The buffer belongs to the caller and has to hold the whole path; both callers give 300 bytes.
char* ftast_path(char* buffer, int32_t manager) {
    char name[32];
    std::snprintf(name, sizeof name, "ftast%d.dat", static_cast<int>(manager));
    return Spielstand_Pfad(buffer, name);
}

RastPort* load_transparent(int32_t n) {
    RastPort* rp = Load_Gfx(n);
    if (rp) Make_Transparent(rp);
    return rp;
}

// Every slot's area restored on the screen from the clean background.
void restore_slots(const FTaste* records) {
    if (!BackgroundRP || !ScreenRP) return;
    for (int i = 0; i < FTasten_Count; ++i) {
        const FTaste& r = records[i];
        Blit(BackgroundRP, r.x - 4, r.y - 8, r.w + 4, r.h + 16, ScreenRP, r.x - 4, r.y - 8);
    }
}

// Slot i in the hover or pressed look: row i of the mask and strip blended over the panel's
// background, the part of the slot's width put on the screen.
void show_slot(const FTaste* records, int32_t i, bool pressed) {
    RastPort* mask = pressed ? FTasten_Pressed_Mask : FTasten_Hover_Mask;
    RastPort* strip = pressed ? FTasten_Pressed_Strip : FTasten_Hover_Strip;
    // Without masks or strips the highlight is left out, but the slot can still be clicked and
    // called.
    if (Low_Memory_Mode || !mask || !strip || !BackgroundRP || !ScreenRP) return;
    const FTaste& r = records[i];
    Work_Picture row_mask(98, 32, 8), row_colour(98, 32, Screen_Depth), area(98, 32, Screen_Depth);
    if (!row_mask || !row_colour || !area) return;
    // The mask has one byte per pixel, so row i starts 98 * 32 * i bytes into the plane.
    std::memcpy(row_mask.get()->bitmap->plane, mask->bitmap->plane + 98 * 32 * i, 98 * 32);
    Blit(strip, 0, 32 * i, 98, 32, row_colour.get(), 0, 0);
    Blit(BackgroundRP, 542, r.y - 4, 98, 32, area.get(), 0, 0);
    Alpha_Blend(row_mask.get(), row_colour.get(), area.get(), area.get());
    // Strip and mask are right-aligned, so a narrow slot takes their right part. A width of 56
    // copies 60 columns from column 38 to screen x 580, 4 pixels left of the slot.
    Blit(area.get(), 94 - r.w, 0, r.w + 4, 32, ScreenRP, 636 - r.w, r.y - 4);
}

bool in_slot(const FTaste& r) {
    return Mouse_In_Rect(r.x, r.y, r.w, r.h) != 0;
}

// The slot takes the current menu: the main screen's label, or the selected button's label
// with '-' made blank and cut to 31 characters. False when there is nothing to assign.
bool assign(FTaste* records, int32_t i, int32_t menu, const Button* buttons) {
    // Menu 9 needs no buttons. For other menus both failure exits come before the first write, so
    // a refused assignment leaves the slot's old content intact.
    FTaste& r = records[i];
    if (menu == 9) {
        std::snprintf(r.label, sizeof r.label, "Hauptmen\x81");
        r.code = 90;
    } else {
        if (!buttons) return false;
        int32_t selected = -1;
        // Takes the first selected button. The array must have nine entries unless an earlier one
        // is selected.
        for (int32_t k = 0; k < 9 && selected < 0; ++k)
            if (buttons[k].selected) selected = k;
        if (selected < 0) return false;
        const char* label = buttons[selected].label ? buttons[selected].label : "";
        std::strncpy(r.label, label, 31);
        r.label[31] = 0;
        for (char* p = r.label; *p; ++p)
            if (*p == '-') *p = ' ';
        // Menu 2 with entry 3 gives 23; dispatch takes it apart again with / 10 and % 10.
        r.code = static_cast<uint8_t>(menu * 10 + selected);
    }
    r.assigned = 1;
    return true;
}

// The background must get the new label first, because restore_slots copies it from there to the
// screen. The file written is that of Aktueller_Manager, so records should be that manager's.
void after_assign(FTaste* records) {
    if (BackgroundRP) Draw_FTasten(BackgroundRP, records);
    restore_slots(records);
    Save_FTasten(Aktueller_Manager, records);
}

// Menus 0-7 ask their bar whether the entry is enabled; 8 and 9 are always there.
int32_t dispatch(const FTaste* records, int32_t i) {
    const int32_t code = records[i].code;
    const int32_t menu = code / 10, entry = code % 10;
    bool available = menu == 8 || menu == 9;
    // The code may come from a file and hold any byte, so menu and entry are checked before they
    // index the bars. 255 splits into menu 25 and is refused.
    if (menu >= 0 && menu < 8) available = entry < 9 && Menu_Bars[menu] && Menu_Bars[menu][entry].enabled;
    if (!available) {
        Manager_Hinweis(4, FTasten_Unavailable_Text);
        return -1;
    }
    Menue_Anforderung = code;
    return i;
}

}  // namespace

// Brings a record to the unassigned state with its standard rectangle. Load_FTasten may overwrite
// the rectangle as well, so switching managers needs this call first.
void Init_FTasten(FTaste* records) {
    for (int i = 0; i < FTasten_Count; ++i) {
        FTaste& r = records[i];
        std::memset(r.label, 0, sizeof r.label);
        r.x = kRects[i][0], r.y = kRects[i][1], r.w = kRects[i][2], r.h = kRects[i][3];
        r.assigned = 0;
        r.initial = 1;
        r.code = 255;
        r.unused = 0;
    }
}

void Load_FTasten(int32_t manager, FTaste* records) {
    if (!records) return;
    char path[300];
    // This mode does not create a file, so a manager without one ends here with unchanged records.
    File_Handle f = fi_fopen(ftast_path(path, manager), "rb+");
    if (!f) return;
    uint8_t bytes[FTasten_Count * FTaste_Bytes];
    const bool whole = fi_fread(bytes, 1, sizeof bytes, f) == static_cast<int32_t>(sizeof bytes);
    fi_fclose(f);
    // A short file would leave half of one manager's slots over another's.
    if (!whole) return;
    // The rectangles place the highlight on the screen: a file whose slots lie off the screen
    // is some other file, and the records stay as they are.
    for (int i = 0; i < FTasten_Count; ++i) {
        const uint8_t* p = bytes + i * FTaste_Bytes;
        const int32_t x = get32(p + 32), y = get32(p + 36), w = get32(p + 40), h = get32(p + 44);
        // Comparing with 640 - w instead of adding x + w avoids overflow: with w = 2147483647 the
        // limit is negative and the slot is refused. The check runs over the whole file before the
        // first record is written, so a bad slot cannot leave a mixture behind.
        if (x < 0 || y < 0 || w < 0 || h < 0 || x > 640 - w || y > 480 - h) return;
    }
    for (int i = 0; i < FTasten_Count; ++i) {
        const uint8_t* p = bytes + i * FTaste_Bytes;
        FTaste& r = records[i];
        std::memcpy(r.label, p, 32);
        // The file need not contain a terminator, and Draw_FTasten prints the label as a string.
        r.label[31] = 0;
        r.x = get32(p + 32), r.y = get32(p + 36), r.w = get32(p + 40), r.h = get32(p + 44);
        r.assigned = p[48] ? 1 : 0;
        r.initial = p[49];
        r.code = p[50];
        r.unused = p[51];
    }
}

// Packs each record by hand into 52 bytes: label at 0, rectangle at 32, the four single bytes from
// 48. Load_FTasten reads the same offsets, so the two must change together. Failure is not
// reported to the caller.
void Save_FTasten(int32_t manager, const FTaste* records) {
    if (!records) return;
    uint8_t bytes[FTasten_Count * FTaste_Bytes] = {};
    for (int i = 0; i < FTasten_Count; ++i) {
        uint8_t* p = bytes + i * FTaste_Bytes;
        const FTaste& r = records[i];
        std::memcpy(p, r.label, 32);
        put32(p + 32, r.x), put32(p + 36, r.y), put32(p + 40, r.w), put32(p + 44, r.h);
        p[48] = r.assigned, p[49] = r.initial, p[50] = r.code, p[51] = r.unused;
    }
    char path[300];
    File_Handle f = fi_fopen(ftast_path(path, manager), "wb+");
    if (!f) return;
    fi_fwrite(bytes, 1, sizeof bytes, f);
    fi_fclose(f);
}

// Loads just what is still missing, so it can be called again after a partial failure.
void Load_FTasten_Pics() {
    if (Low_Memory_Mode) return;
    if (!FTasten_Hover_Strip) FTasten_Hover_Strip = Load_Gfx(173);
    if (!FTasten_Pressed_Strip) FTasten_Pressed_Strip = Load_Gfx(174);
    for (int n = 0; n < 2; ++n) {
        RastPort*& mask = n == 0 ? FTasten_Hover_Mask : FTasten_Pressed_Mask;
        if (mask) continue;
        File_Handle f = fi_fopen(Make_Path("alpha50.img", 2), "rb");
        if (!f) continue;
        mask = Open_Lock_RP(98, 320, 8);
        if (mask) {
            // The file holds two masks of 98 * 320 = 31360 bytes, the hover mask first and the
            // pressed one at byte 31360. A short read discards the mask, and show_slot then skips
            // that look.
            File_Seek(f, n * 31360, 0);
            if (fi_fread(mask->bitmap->plane, 1, 31360, f) != 31360) mask = Free_RP(mask);
        }
        fi_fclose(f);
    }
}

void Free_FTasten_Pics() {
    for (RastPort** p : {&FTasten_Hover_Strip, &FTasten_Pressed_Strip, &FTasten_Hover_Mask, &FTasten_Pressed_Mask})
        if (*p) *p = Free_RP(*p);
}

int32_t FTasten_Background_Number(const char* name) {
    static const struct {
        const char* name;
        int32_t n;
    } kBackgrounds[] = {
        {"hghauptm.all", 913}, {"hgoption.all", 916}, {"hgverein.all", 917}, {"hgfinanz.all", 918},
        {"hgspiele.all", 919}, {"hgstatis.all", 920}, {"hgsetup.all", 921},  {"hgtermin.all", 922},
        {"hgdeutsc.all", 923}, {"hgeuropa.all", 924}, {"hgsaison.all", 925}, {"hgtkabin.all", 926},
    };
    // Compares without regard to case. The loop stops when either string ends, so the last test is
    // true just when both end together. The cast matters because tolower must not be given a
    // negative char.
    auto same = [](const char* a, const char* b) {
        for (; *a && *b; ++a, ++b)
            if (std::tolower(static_cast<uint8_t>(*a)) != std::tolower(static_cast<uint8_t>(*b))) return false;
        return *a == *b;
    };
    for (const auto& b : kBackgrounds)
        if (name && same(name, b.name)) return b.n;
    // A null or unknown name gets the picture of "hghauptm.all".
    return 913;
}

// Draws two plates of five slots and then numbers and labels on top, so the text must stay last.
// It works on the given picture; the screen changes when the caller copies it.
void Draw_FTasten(RastPort* picture, const FTaste* records) {
    if (!picture || !records) return;
    for (int half = 0; half < 2; ++half) {
        RastPort* plate = load_transparent(171 + half);
        if (!plate) continue;
        const int32_t y = half == 0 ? 93 : 269;
        if (Low_Memory_Mode) {
            Blit_Transp(plate, 0, 0, 94, 118, picture, 546, y, 0);
        } else {
            for (int i = 0; i < 5; ++i) {
                if (records[5 * half + i].assigned) continue;
                // For an empty slot the colour sampled in its band is replaced by 0 there. Slot 2
                // of a half samples row 57 and changes the band starting at row 48.
                const int32_t key = Get_Pixel(plate, 90, 24 * i + 9);
                Swap_Color(plate, 0, 24 * i, 94, 24, key, 0);
            }
            // The upper half is blended over the stored background that belongs to
            // Hintergrund_Name, the lower half over a copy of what the picture already shows.
            RastPort* background = half == 0 ? Load_Gfx(FTasten_Background_Number(Hintergrund_Name))
                                              : Open_Lock_RP(94, 118, Screen_Depth);
            if (background) {
                if (half == 1) Blit(picture, 546, 269, 94, 118, background, 0, 0);
                Blende(background, plate, background, 0, 0, 2, 8);
                Blit(background, 0, 0, 94, 118, picture, 546, y);
                Free_RP(background);
            }
        }
        Free_RP(plate);
    }
    char text[8];
    Set_Font(picture, Helv09, 17, 1);
    for (int i = 0; i < FTasten_Count; ++i) {
        std::snprintf(text, sizeof text, "%d", i + 1);
        // The two formulas follow the gap between the halves: slot 4 is printed at y 201, slot 5
        // at 281, 12 pixels below each slot's top.
        Print_Right(picture, text, 625, i < 5 ? 105 + 24 * i : 161 + 24 * i, 0xFFFF);
    }
    Set_Font(picture, Helv11, 16, 1);
    for (int i = 0; i < FTasten_Count; ++i)
        if (records[i].assigned)
            Print_Text(picture, records[i].label, records[i].x + 15, i < 5 ? 93 + 24 * i : 149 + 24 * i, 0xFFFF);
}

// A filled slot is called by a click or its digit. An empty one, or a filled one with shift and
// digit, takes the current menu, provided menu is not negative. The mouse is handled first, and a
// click on a slot ends the call before the keyboard is read.
int32_t Check_FTasten(FTaste* records, int32_t menu, Button* buttons) {
    if (Schnellaufruf_Aktiv || !records) return -1;
    int32_t on = -1;
    if (Mouse_In_Rect(536, 90, 104, 300))
        for (int i = 0; i < FTasten_Count && on < 0; ++i)
            if (in_slot(records[i])) on = i;
    if (on >= 0 && on != FTasten_Highlight) {
        restore_slots(records);
        show_slot(records, on, false);
        FTasten_Highlight = on;
    } else if (on < 0) {
        if (FTasten_Highlight >= 0) restore_slots(records);
        FTasten_Highlight = -1;
    }
    if (on >= 0 && on == FTasten_Highlight && Get_Buttons() == 1) {
        FTaste& r = records[on];
        if (r.assigned) {
            show_slot(records, on, true);
            // The call counts when the button is let go inside the slot; dragging out of it
            // cancels. The pressed look is wiped by the next call, which finds the pointer
            // elsewhere.
            while (Get_Buttons() == 1 && in_slot(r)) {
            }
            if (!in_slot(r)) return -1;
            return dispatch(records, on);
        }
        if (menu >= 0) {
            if (assign(records, on, menu, buttons)) after_assign(records);
            // Without waiting for the release, the next pass would see the same click on a slot
            // now filled and call it.
            while (Get_Buttons() != 0) {
            }
        }
        return -1;
    }
    Get_Key();
    if (Input.key < '0' || Input.key > '9') return -1;
    // The digit 1 means slot 0 and the digit 0 slot 9, so the keys match the numbers 1 to 10 on
    // the panel. Slot and shift are read before Clear_Key_State resets the input.
    const int32_t slot = Input.key == '0' ? 9 : Input.key - '1';
    const bool shift = Input.shift == 1;
    Clear_Key_State();
    if (!shift && records[slot].assigned) {
        restore_slots(records);
        show_slot(records, slot, true);
        Wait_Vbl(10);
        restore_slots(records);
        return dispatch(records, slot);
    }
    if (menu >= 0 && assign(records, slot, menu, buttons)) after_assign(records);
    return -1;
}

int32_t Quickbar_Code(int32_t icon) {
    // Menu times 10 plus entry, as in the slots. Icons 4, 5 and 6 share 77, so a caller that must
    // tell them apart needs the index returned by Check_Quickbar.
    static constexpr int32_t kCodes[10] = {23, 27, 16, 75, 77, 77, 77, 76, 37, 17};
    if (icon < 0 || icon > 9) return -1;
    if (icon == 2 && !Quick_Call_Icon2_Allowed) return -1;
    return kCodes[icon];
}

// A null array is allowed and leaves the icons in their plain look; otherwise it needs ten
// entries. Both backgrounds get the bar, the screen does not.
void Draw_Quickbar(const uint8_t* enabled) {
    if (!BackgroundRP || !Background2RP) return;
    RastPort* bar = Load_Gfx(915);
    if (!bar) return;
    RastPort* overlay = Symbol_Pics[0] ? Symbol_Pics[0] : load_transparent(686);
    if (overlay) Blit_Transp(overlay, 0, 0, 320, 32, bar, 0, 0, 0);
    // Symbol_Pics[0] is shared and must survive, so the overlay is freed just when it was loaded
    // here.
    if (overlay && overlay != Symbol_Pics[0]) Free_RP(overlay);
    Work_Picture lit(320, 32, Screen_Depth);
    if (lit && enabled) {
        Blit(bar, 0, 0, 320, 32, lit.get(), 0, 0);
        Draw_Alpha(9, lit.get(), lit.get());
        // Copies single 32-pixel cells out of the treated copy, so icons that are not enabled keep
        // the original pixels of the bar.
        for (int i = 0; i < 10; ++i)
            if (enabled[i]) Blit(lit.get(), 32 * i, 0, 32, 32, bar, 32 * i, 0);
    }
    Blit(bar, 0, 0, 320, 32, BackgroundRP, 160, 0);
    Blit(bar, 0, 0, 320, 32, Background2RP, 160, 0);
    Free_RP(bar);
}

// Icons with a zero in Quick_Call_Icons do not react. The highlight is drawn on the screen alone,
// so BackgroundRP stays free of it and can be used to wipe it.
int32_t Check_Quickbar() {
    if (Schnellaufruf_Aktiv || !ScreenRP) return -1;
    int32_t on = -1;
    if (Mouse_In_Rect(160, 0, 320, 32))
        for (int i = 0; i < 10 && on < 0; ++i)
            if (Quick_Call_Icons[i] && Mouse_In_Rect(160 + 32 * i, 0, 31, 32)) on = i;
    auto restore_bar = [] {
        if (BackgroundRP) Blit(BackgroundRP, 160, 0, 320, 32, ScreenRP, 160, 0);
    };
    if (on >= 0 && on != Quickbar_Highlight) {
        restore_bar();
        Work_Picture lit(320, 32, Screen_Depth);
        if (lit && BackgroundRP) {
            Blit(BackgroundRP, 160, 0, 320, 32, lit.get(), 0, 0);
            if (Draw_Alpha(37, lit.get(), lit.get())) Blit(lit.get(), 32 * on, 0, 32, 32, ScreenRP, 160 + 32 * on, 0);
        }
        Quickbar_Highlight = on;
    } else if (on < 0) {
        if (Quickbar_Highlight >= 0) restore_bar();
        Quickbar_Highlight = -1;
    }
    if (on >= 0 && on == Quickbar_Highlight && Get_Buttons() == 1) {
        const int32_t code = Quickbar_Code(on);
        // An icon without a code keeps its highlight, but the click leaves Menue_Anforderung
        // alone.
        if (code < 0) return -1;
        Menue_Anforderung = code;
        return on;
    }
    return -1;
}
