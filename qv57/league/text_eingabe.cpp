// The text editor: keys and clicks edit the text in place, the text box wraps it and the
// cursor drawing marks the cursor in the line it lies in.
#include "league/text_eingabe.h"

#include <cstring>
#include <vector>

#include "host/window.h"
#include "league/welt.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/textbox.h"

Text_Eingabe_Zustand Eingabe;

namespace {

// The editor's keys by the codes of the old keyboard layer: the cursor block, and with Ctrl the
// moves to the start or end of the line (left, right) and of the text (up, down).
enum : int32_t {
    Taste_Links = 0x14B,
    Taste_Rechts = 0x14D,
    Taste_Pos1 = 0x147,
    Taste_Ende = 0x14F,
    Taste_Einfg = 0x152,
    Taste_Entf = 0x153,
    Taste_Hoch = 0x148,
    Taste_Runter = 0x150,
    Taste_Zeilenanfang = 0x173,
    Taste_Zeilenende = 0x174,
    Taste_Textanfang = 0x18D,
    Taste_Textende = 0x191,
};

// The window's key codes are virtual keys; the cursor block becomes the editor's keys, every
// other code is a character.
int32_t editor_taste(int32_t key) {
    const bool ctrl = (host::asyncKeyState(host::vk::kControl) & 0x8000) != 0;
    switch (key) {
        case 0x25: return ctrl ? Taste_Zeilenanfang : Taste_Links;
        case 0x27: return ctrl ? Taste_Zeilenende : Taste_Rechts;
        case 0x26: return ctrl ? Taste_Textanfang : Taste_Hoch;
        case 0x28: return ctrl ? Taste_Textende : Taste_Runter;
        case 0x24: return Taste_Pos1;
        case 0x23: return Taste_Ende;
        case 0x2D: return Taste_Einfg;
        case 0x2E: return Taste_Entf;
        default: return key;
    }
}

int32_t laenge(const char* text) {
    return int32_t(std::strlen(text));
}

}  // namespace

bool Text_Feld_Zeichnen(RastPort* background, const char* text, int32_t x, int32_t y, int32_t width,
                        int32_t height, int32_t colour) {
    RastPort* rp = ScreenRP;
    if (!rp || !rp->font) return true;
    if (background) Blit(background, 0, 0, width, height, rp, x, y);
    const int32_t bottom = Text_Box.bottom;
    const int32_t obstacle = Text_Box.obstacle_left;
    // Lines below the box are not printed; the box-full flag tells that the text did not fit.
    Text_Box.bottom = y + (Eingabe.zeilen > 0 ? Eingabe.zeilen : 1) * Eingabe.zeilen_hoehe;
    Text_Box.obstacle_left = -1;
    Text_Wort_Ausgeben(rp, nullptr, width, x, y, 1, 0, colour);
    Eingabe.text_ende = 0;
    Text_Umbrechen(rp, text, width, colour);
    const int32_t n = laenge(text);
    Eingabe.text_ende = n > 0 && text[n - 1] == ' ' ? 2 : 1;
    Text_Wort_Ausgeben(rp, nullptr, width, 0, 0, 2, 0, colour);
    Eingabe.text_ende = 0;
    const bool fits = !Text_Box.full;
    Text_Box.full = 0;
    Text_Box.bottom = bottom;
    Text_Box.obstacle_left = obstacle;
    Repaint_Screen(x, y, width, height);
    return fits;
}

int32_t Text_Eingabe(char* text, int32_t max_length, int32_t x, int32_t y, int32_t width, int32_t height,
                     int32_t colour, int32_t cursor_colour) {
    if (!text || max_length < 0) return 0;
    Wait_Release();
    // A key taken before the box opened and left in the input state is not the box's.
    Clear_Key_State();
    RastPort* rp = ScreenRP;
    const int32_t font_height = rp && rp->font ? rp->font->height : 8;
    Eingabe = {};
    Eingabe.aktiv = 1;
    Eingabe.einfuegen = 1;
    Eingabe.erste_taste = 1;
    Eingabe.farbe = cursor_colour;
    Eingabe.schrift_hoehe = font_height;
    Eingabe.zeilen_hoehe = font_height + 1;
    Eingabe.zeilen = height / Eingabe.zeilen_hoehe;
    // A prefilled text longer than the buffer's limit is cut to it.
    if (laenge(text) > max_length) text[max_length] = 0;
    Eingabe.cursor = laenge(text);

    RastPort* background = nullptr;
    if (rp && width > 0 && height > 0 && (background = Open_Lock_RP(width, height, Screen_Depth)))
        Blit(rp, x, y, width, height, background, 0, 0);
    auto zeichnen = [&] {
        const bool fits = Text_Feld_Zeichnen(background, text, x, y, width, height, colour);
        Eingabe.vertikal = 0;
        const int32_t n = laenge(text);
        if (Eingabe.cursor < 0) Eingabe.cursor = 0;
        if (Eingabe.cursor > n) Eingabe.cursor = n;
        return fits;
    };
    zeichnen();

    std::vector<char> vorher(size_t(max_length) + 1);
    int32_t result = -1;
    while (result < 0) {
        const int32_t buttons = Get_Buttons();
        const int32_t key = Input.key;
        if (key <= 0) {
            if (buttons == 2 || buttons == 1) {
                Wait_Release();
                result = buttons == 1 ? 1 : 0;
            }
            continue;
        }
        Clear_Key_State();
        const int32_t taste = editor_taste(key);
        const int32_t n = laenge(text);
        bool cursor_taste = true;
        Eingabe.x_halten = 0;
        switch (taste) {
            case Taste_Links:
                if (Eingabe.cursor > 0) --Eingabe.cursor;
                break;
            case Taste_Rechts:
                if (Eingabe.cursor < n) ++Eingabe.cursor;
                break;
            case Taste_Pos1:
            case Taste_Textanfang:
                Eingabe.cursor = 0;
                break;
            case Taste_Ende:
            case Taste_Textende:
                Eingabe.cursor = n;
                break;
            case Taste_Einfg:
                Eingabe.einfuegen = !Eingabe.einfuegen;
                break;
            case Taste_Entf:
                if (Eingabe.cursor < n) std::memmove(text + Eingabe.cursor, text + Eingabe.cursor + 1, size_t(n - Eingabe.cursor));
                break;
            case 8:
                if (Eingabe.cursor > 0) {
                    std::memmove(text + Eingabe.cursor - 1, text + Eingabe.cursor, size_t(n - Eingabe.cursor + 1));
                    --Eingabe.cursor;
                }
                break;
            case Taste_Hoch:
            case Taste_Runter:
                Eingabe.vertikal = taste == Taste_Hoch ? 1 : 2;
                Eingabe.x_halten = 1;
                break;
            case Taste_Zeilenanfang:
            case Taste_Zeilenende:
                // The drawing step finds the character at that x on the cursor's own line, as it
                // does for the line below a line one height higher.
                Eingabe.cursor_x = taste == Taste_Zeilenanfang ? 0 : 600;
                Eingabe.cursor_y -= Eingabe.zeilen_hoehe;
                Eingabe.vertikal = 2;
                break;
            case 13:
                if (Eingabe.zeilen < 2) result = 1;
                break;
            case 27:
                result = 0;
                break;
            default:
                cursor_taste = false;
                break;
        }
        if (result >= 0) break;
        if (cursor_taste) {
            Eingabe.erste_taste = 0;
            zeichnen();
            continue;
        }
        if (taste > 255 || !Zeichen_Erlaubt(uint8_t(taste), 2)) continue;
        const int32_t cursor = Eingabe.cursor, cx = Eingabe.cursor_x, cy = Eingabe.cursor_y;
        std::memcpy(vorher.data(), text, size_t(n) + 1);
        if (Eingabe.erste_taste) {
            text[0] = 0;
            Eingabe.cursor = 0;
            Eingabe.erste_taste = 0;
        }
        const int32_t len = laenge(text);
        if (len >= max_length) {
            std::memcpy(text, vorher.data(), size_t(n) + 1);
            Eingabe.cursor = cursor;
            continue;
        }
        if (Eingabe.einfuegen || Eingabe.cursor >= len) {
            std::memmove(text + Eingabe.cursor + 1, text + Eingabe.cursor, size_t(len - Eingabe.cursor + 1));
        }
        text[Eingabe.cursor++] = char(taste);
        if (!zeichnen()) {
            // The wrapped text no longer fits the box: the insertion is undone.
            std::memcpy(text, vorher.data(), size_t(n) + 1);
            Eingabe.cursor = cursor;
            Eingabe.cursor_x = cx;
            Eingabe.cursor_y = cy;
            zeichnen();
        }
    }
    Eingabe.aktiv = 0;
    Text_Feld_Zeichnen(background, text, x, y, width, height, colour);
    if (background) Free_RP(background);
    return result;
}
