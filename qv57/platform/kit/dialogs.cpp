// Dialog boxes (see dialogs.h).
#include "platform/kit/dialogs.h"

#include "host/log.h"
#include "platform/display/blit.h"
#include "platform/system/files.h"
#include "platform/text/font.h"
#include "platform/display/gfxbin.h"
#include "platform/system/input.h"
#include "platform/kit/buttons.h"
#include "platform/kit/kit_pixels.h"
#include "platform/kit/shapes.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/archives/portraits.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/media/sound_fx.h"
#include "platform/text/textbox.h"

// Composes a modal box on a panel picture, shows it over the screen, waits for an answer and puts
// the covered area back. Manager_Dialog, which Manager_Hinweis and Meldung also go through, turns
// flag bits into title, button count and kind for Dialog_Box. Aktueller_Manager is shared state:
// Manager_Dialog changes it for the length of the call because Dialog_Box chooses the manager
// picture by it.
Button Dialog_Buttons[2] = {{"", 48, 120, 1, 0, 0}, {"", 248, 120, 1, 0, 0}};

namespace {

constexpr int32_t kX = 128, kY = 100, kW = 384, kH = 160;
constexpr int32_t kWhite = 0xFFFF;

// A missing table, a number out of range or a null entry gives "", so callers can pass the result
// on without a null check.
const char* text_entry(int32_t n) {
    if (!Text_Tabelle || n < 0 || n >= Text_Anzahl || !Text_Tabelle[n]) return "";
    return Text_Tabelle[n];
}

struct Kind {
    int32_t symbol;  ///< argument of Load_Dialog_Symbol
    const char* sound;
};
// Indexed by kind, not by symbol: kind 1 takes symbol 2 (gfx.bin 513) and kind 2 symbol 1 (512).
// Kind 3 shares the symbol of kind 2 but has no sound.
constexpr Kind kKinds[4] = {{0, "fx18.wav"}, {2, "fx19.wav"}, {1, "fx20.wav"}, {1, nullptr}};

}  // namespace

// The caller owns the picture and must free it.
RastPort* Load_Dialog_Symbol(int32_t k) {
    if (k < 0 || k > 2) return nullptr;
    RastPort* rp = Load_Gfx(511 + k);
    if (rp) Make_Transparent(rp);
    return rp;
}

int32_t Dialog_Box(const char* title, const char* text, int32_t n, int32_t m, int32_t buttons, int32_t kind) {
    buttons = buttons < 0 ? 0 : buttons > 2 ? 2 : buttons;
    const Kind& k = kKinds[kind >= 0 && kind < 4 ? kind : 0];
    // What the box is made of, also when there is no screen to show it on.
    HOST_LOG("dialog", Debug, "box of symbol %d, sound %s, buttons %d: \"%s\" \"%s\"", 511 + k.symbol,
             k.sound ? k.sound : "none", int(buttons), text_entry(327 + n), text_entry(334 + m));
    if (!ScreenRP) return Dialog_Ohne_Schirm(text, buttons);
    // The covered area has to be copied before the box is drawn, as closing the box blits this
    // copy back.
    RastPort* saved = Open_Lock_RP(kW, kH, Screen_Depth);
    if (saved) Blit(ScreenRP, kX, kY, kW, kH, saved, 0, 0);
    RastPort* panel = Load_Gfx(514);
    Pointer_Shape* pointer = Current_Pointer;
    Set_Pointer(StdPointer);
    Wait_Key_Taken();
    // Without its panel the box cannot be shown; "no" is the safe answer to a question.
    if (!panel) {
        if (saved) Free_RP(saved);
        Set_Pointer(pointer);
        return buttons ? 0 : 2;
    }
    Dialog_Buttons[0].label = text_entry(327 + n);
    Dialog_Buttons[1].label = text_entry(334 + m);
    Set_Font(panel, Helv11, 17, 1);
    if (title && Helv11)
        Print_Text(panel, title, 192 - static_cast<int32_t>(Text_Width(Helv11, title)) / 2, 26, kWhite);
    if (text) {
        Text_Wort_Ausgeben(panel, nullptr, 197, 91, 56, 1, 1, kWhite);
        // The limit is meant for this text alone; Text_Box is shared, so bottom goes back to 0
        // below.
        Text_Box.bottom = 120;
        Text_Umbrechen(panel, text, 197, kWhite);
        Text_Wort_Ausgeben(panel, nullptr, 197, 0, 0, 2, 0, kWhite);
        Text_Box.bottom = 0;
    }
    if (RastPort* symbol = Load_Dialog_Symbol(k.symbol)) {
        Blit_Transp(symbol, 0, 0, 32, 48, panel, 320, 24, 0);
        Free_RP(symbol);
    }
    // Stays -1 for a general box, for which Manager_Dialog sets Aktueller_Manager to 4.
    int32_t picture = -1;
    if (Aktueller_Manager <= 3) picture = Manager_Daten[Aktueller_Manager][Manager_Bild_Offset];
    Draw_Manager_Bild(picture, panel, 24, 24, 52, 52);
    // A single button stands midway between the two places: (48 + 248) / 2 = 148. The array
    // outlives the call, so x is set again for two buttons too.
    Dialog_Buttons[0].x = buttons == 1 ? 148 : 48;
    Draw_Pulldown(panel, Dialog_Buttons, buttons);
    Bevel_Frame(ScreenRP, panel, kX, kY);
    HOST_LOG("dialog", Debug, "box shown: %s", text ? text : "");
    if (Optionen_Sound[7] == 0 && k.sound) Play_Digi_File(Make_Path(k.sound, 4), 255, 0, -1, -1);
    // A click or key left over from before the box would otherwise answer it at once.
    Wait_Release();
    while (Get_Key()) {
    }
    int32_t code = -1;
    if (buttons == 0) {
        while (Get_Buttons() == 0) {
        }
        code = 0;
    } else {
        // Code 1 is the first answer and 2 the second; Enter (13) gives 1 and space (32) gives 2.
        while (code < 0) {
            const int32_t chosen = Pulldown_Select(panel, Dialog_Buttons, buttons, kX, kY);
            if (chosen >= 0) code = chosen + 1;
            const int32_t state = Get_Buttons();
            if (state == 2) code = 2;
            if (state == 1) code = 1;
            Get_Key();
            if (Input.key == 13) code = 1;
            if (Input.key == 32) code = 2;
        }
    }
    Wait_Release();
    if (saved) {
        Blit(saved, 0, 0, kW, kH, ScreenRP, kX, kY);
        Free_RP(saved);
    }
    Free_RP(panel);
    Set_Pointer(pointer);
    HOST_LOG("dialog", Debug, "box closed (answer %d)", int(2 - code));
    // Codes 0, 1 and 2 become the results 2, 1 and 0.
    return 2 - code;
}

int32_t Manager_Dialog(int32_t flags, const char* text, int32_t labels) {
    int32_t count = 2, kind = 0;
    if (flags & 0x80) count = 1, kind = 2;
    // Tested last, so 0x40 wins when both bits are set.
    if (flags & 0x40) count = 0, kind = 1;
    const int32_t index = flags & 0x3F;
    if (!text) text = "";
    const char* title;
    // A leading 0xA7 turns a manager's own box into a general one and is cut off before the text
    // is shown.
    const bool general = static_cast<uint8_t>(text[0]) == 0xA7 || index >= 4;
    if (general) {
        title = text_entry(649);
        if (index < 4) ++text;
    } else {
        title = reinterpret_cast<const char*>(&Manager_Daten[index][Manager_Name_Offset]);
    }
    const uint8_t previous = Aktueller_Manager;
    Aktueller_Manager = static_cast<uint8_t>(general ? 4 : index);
    const int32_t answer = Dialog_Box(title, text, labels >> 8 & 0xFF, labels & 0xFF, count, kind);
    Aktueller_Manager = previous;
    return answer;
}

int32_t Manager_Hinweis(int32_t manager, const char* text) {
    return Manager_Dialog(manager | 0x80, text, 0);
}

// The box's answer is dropped; the result is 1 in any case.
int32_t Meldung(const char* text) {
    Manager_Dialog(Aktueller_Manager + 0x40, text, 0);
    return 1;
}

void Not_Implemented() {
    Meldung("Dieses ebenso wundervolle, wie geistreiche Feature ist noch nicht implementiert.");
}

void Show_Busy_Pointer() {
    if (Match_Finished) Set_Pointer(UhrPointer);
}
