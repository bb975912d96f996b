// The edit cursor, German hyphenation, the blanks of justified lines and the info-file viewer.
#include "match/text_dienste.h"

#include <cstring>

#include "host/log.h"
#include "league/text_eingabe.h"
#include "league/welt.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/textbox.h"

// Ist_Vokal searches exactly 17 characters of this, without the terminator, so an added letter
// changes both numbers. Brackets, braces and the bar count as vowels; so does small y, but not
// capital Y.
const char Vokale[18] = "AEIOUaeiou[{]}||y";

const char* const Trenn_Ausnahmen[30] = {"sch", "ch", "sp",  "bl",  "pl", "fl", "gl", "cl", "kl",  "phl",
                                         "br",  "pr", "dr",  "tr",  "fr", "vr", "gr", "cr", "kr",  "phr",
                                         "str", "thr", "th", "gn",  "kn", "chp", "chr", "}b", "ver", "st"};

bool Ist_Vokal(uint8_t character) {
    return character && std::memchr(Vokale, character, 17) != nullptr;
}

bool Hat_Vokal(const char* text, int32_t n) {
    // A part of one letter is refused even if it is a vowel, so no break leaves a single letter
    // alone.
    if (n < 2) return false;
    for (int32_t i = 0; i < n && text[i]; ++i)
        if (Ist_Vokal(uint8_t(text[i]))) return true;
    return false;
}

// p is the last letter before the break. The letter after it must not be a vowel, and no group may
// reach across: from p back to the nearest vowel, each start is tried for a group longer than the
// letters left up to the break. In "waschen", breaks after s and c cut "sch" and "ch", one after h
// stands before a vowel, and "wa-schen" is allowed.
bool Trennfuge_Erlaubt(const char* word, int32_t p) {
    if (p > 0 && Ist_Vokal(uint8_t(word[p + 1]))) return false;
    for (int32_t i = p; i >= 0 && !Ist_Vokal(uint8_t(word[i])); --i)
        for (const char* group : Trenn_Ausnahmen) {
            const int32_t n = int32_t(std::strlen(group));
            if (n > p + 1 - i && std::strncmp(word + i, group, size_t(n)) == 0) return false;
        }
    return true;
}

bool Trennbar(const char* word, int32_t p, int32_t end) {
    return Hat_Vokal(word, p + 1) && Hat_Vokal(word + p + 1, end - p) && Trennfuge_Erlaubt(word, p);
}

// Tries breaks from the right, so the first that fits keeps the most letters on the line. Just the
// letters are measured, so limit has to leave room for a hyphen. On false, word and position are
// unchanged.
bool Trennstelle_Suchen(RastPort* context, char* word, int32_t limit, int32_t x, int32_t* position) {
    if (!context || !word) return false;
    const int32_t length = int32_t(std::strlen(word));
    int32_t end = length - 1;
    for (int32_t p = length - 1; p >= 0; --p) {
        if (!Trennbar(word, p, end)) continue;
        if (x + int32_t(Text_Width_Prefix(context, word, p + 1)) < limit) {
            // German "ck" is divided as "k-k": "backen" becomes "bak-ken". This changes the
            // caller's word itself.
            if (word[p] == 'c' && word[p + 1] == 'k') word[p] = 'k';
            if (position) *position = p;
            return true;
        }
        // The break was too far right. The next one must leave a part with a vowel of its own
        // before this point.
        end = p;
    }
    return false;
}

// The text's buffer needs one spare byte, and position may be at most the text's length. The + 1
// moves the terminator along.
char* Leerzeichen_Einfuegen(char* text, int32_t position) {
    char* at = text + position;
    std::memmove(at + 1, at, std::strlen(at) + 1);
    *at = ' ';
    return at;
}

// Meant to be called for the lines of a text from top to bottom. Text_Box.cursor holds the
// cursor's distance from the start of the current line and is reduced line by line until it falls
// inside one. An early return leaves it unreduced.
void Text_Cursor_Zeichnen(RastPort* context, char* line, int32_t x, int32_t y, int32_t width) {
    if (!Eingabe.aktiv || !context || !context->font || !line) return;
    char* work = static_cast<char*>(M_Alloc(500));
    if (!work) return;
    // A line longer than the work buffer can measure is cut where the caller keeps it.
    if (std::strlen(line) > 149) line[149] = 0;
    std::strcpy(work, line);
    const int32_t n = int32_t(std::strlen(work));
    const int32_t lh = Eingabe.zeilen_hoehe;
    auto prefix = [&](int32_t k) { return int32_t(Text_Width_Prefix(context, work, k)); };

    // A pending move of 1 goes up and 2 goes down: this is the line directly above or below the
    // cursor's. The cursor takes the last column not beyond its old x, and with the move cleared
    // it is drawn in this same call.
    if ((Eingabe.vertikal == 1 && y + lh == Eingabe.cursor_y) || (Eingabe.vertikal == 2 && y - lh == Eingabe.cursor_y)) {
        int32_t k = n;
        while (k > 0 && x + prefix(k) > Eingabe.cursor_x) --k;
        Text_Box.cursor = k;
        Eingabe.cursor = Text_Box.printed + k - Text_Box.added;
        Eingabe.vertikal = 0;
    } else if ((Eingabe.vertikal == 1 && y == Eingabe.cursor_y) || (Eingabe.vertikal == 2 && Eingabe.text_ende)) {
        // Going up, the line above would have come earlier, so there is none; going down, the text
        // has ended. The move is dropped and the cursor stays.
        Eingabe.vertikal = 0;
    }

    if (!Eingabe.vertikal && Text_Box.cursor >= -3 && (Text_Box.cursor <= n || Eingabe.text_ende)) {
        int32_t index = Text_Box.cursor < 0 ? 0 : Text_Box.cursor;
        if (index > n) index = n;
        const int32_t extra = index >= n && Eingabe.text_ende == 2 ? 2 : 0;
        char under[2] = {index < n ? work[index] : ' ', 0};
        int32_t x1 = x + prefix(index) + extra;
        int32_t x2 = x1 + int32_t(Text_Width(context->font, under)) - 2;
        if (x2 < x1 + 1) x2 = x1 + 1;
        const int32_t fh = Eingabe.schrift_hoehe;
        if (!Eingabe.einfuegen) {
            if (x2 > x + width) x2 = x + width;
            // Comes after the right edge is cut, so the underline keeps at least one pixel of
            // length.
            if (x1 > x2 - 1) x1 = x2 - 1;
            Draw_Line(context, x1, y + fh - 2, x2, y + fh - 2, Eingabe.farbe);
            Draw_Line(context, x1, y + fh - 1, x2, y + fh - 1, Eingabe.farbe);
        } else {
            if (x1 > x + width) x1 = x + width;
            if (x1 > x) --x1;
            Draw_Line(context, x1, y, x1, y + fh - 1, Eingabe.farbe);
        }
        // While x_halten is set the old x survives, so moving over a short line does not lose the
        // column.
        if (!Eingabe.x_halten) Eingabe.cursor_x = x1;
        Eingabe.cursor_y = y;
        // Marks the cursor as drawn: the subtraction below takes it to -4 or less, outside the
        // range tested for later lines.
        Text_Box.cursor = -3;
    }
    // The 1 stands for the separator after the line. Cursor 12 on a line of 9 characters leaves 2
    // for the next line.
    Text_Box.cursor -= n + 1;
    if (Text_Box.cursor == -1) Text_Box.cursor = 0;
    M_Free(work);
}

namespace {

// A missing table or entry gives an empty string, but n itself is not checked against the table's
// size.
const char* text_nr(int32_t n) {
    return Text_Tabelle && Text_Tabelle[n] ? Text_Tabelle[n] : "";
}

// The old interface's output does nothing; the viewer's page bookkeeping is all that is left.
struct Seite {
    int32_t x = 0, y = 19;
    uint8_t schatten = 0;
    bool voll = false;
    int32_t seiten = 0, zeichen = 0;
};

void neue_seite(Seite& s) {
    // The first page is not preceded by a full one, so it opens without waiting.
    if (s.voll) Info_Seite_Warten();
    s.voll = false;
    ++s.seiten;
    No_Op(text_nr(840));
    No_Op(0, 10, 319, 10);
    s.x = 0;
    s.y = 19;
}

// A new line; true when it filled the page.
bool neue_zeile(Seite& s) {
    s.x = 0;
    s.y += 8;
    // Lines start at 19 and step by 8: the 27th is at 227, and the next step gives 235, so a page
    // holds 27 lines.
    if (s.y <= 230) return false;
    s.voll = true;
    return true;
}

}  // namespace

void Info_Seite_Warten() {
    HOST_LOG("match", Debug, "info page prompt");
    if (ScreenRP) {
        // The screen keeps whatever font it had: the prompt brings its own and gives it back.
        Font* const font = ScreenRP->font;
        const int32_t mode = ScreenRP->text_mode;
        if (Helv11) Set_Font(ScreenRP, Helv11, 16, 1);
        Print_Text(ScreenRP, text_nr(841), 275, 238, 0xFFFF);
        // Font and mode are put back directly, which also works when the screen had no font.
        ScreenRP->font = font, ScreenRP->text_mode = mode;
    }
    Wait_Key_Taken();
    Wait_Input();
}

void Info_Datei_Zeigen() {
    if (Heap_Avail(0) < 21000) return;
    File_Handle file = File_Open_In(text_nr(839), 0, 10);
    if (!file) {
        No_Op("KEIN INFOFILE VORHANDEN !");
        Info_Seite_Warten();
        return;
    }
    char* buffer = static_cast<char*>(Mem_Alloc(20000, 1));
    if (!buffer) {
        File_Close(file);
        return;
    }
    // At most 20,000 bytes are read; the rest of a longer file is not shown.
    const int32_t n = File_Read(file, buffer, 20000);
    File_Close(file);
    Seite s;
    neue_seite(s);
    for (int32_t i = 0; i < n; ++i) {
        const char c = buffer[i];
        // The page turns when another character follows, not when it fills, so a file ending on a
        // full page adds no empty one. The wait after the loop covers the last page.
        if (s.voll) neue_seite(s);
        if (c == '\n') {
            neue_zeile(s);
            continue;
        }
        if (c == '\t') {
            // Tab stops are 20 pixels apart: x = 45 goes to 60, and 60 to 80. From 285 on a tab
            // does nothing.
            if (s.x < 285) s.x = (s.x / 20 + 1) * 20;
            continue;
        }
        if (c == '#') {
            const char next = i + 1 < n ? buffer[i + 1] : 0;
            // The character after # is consumed in any case: 0 and 1 switch the shadow, and
            // anything else ends the page and is not shown.
            ++i;
            if (next == '0' || next == '1') {
                s.schatten = next == '1';
                continue;
            }
            s.voll = true;
            continue;
        }
        const char glyph[2] = {c, 0};
        if (s.schatten) No_Op(glyph, s.x + 1, s.y + 1, 243);
        No_Op(glyph, s.x, s.y, 255);
        ++s.zeichen;
        s.x += ScreenRP && ScreenRP->font ? int32_t(Text_Width(ScreenRP->font, glyph)) : 6;
        if (s.x > 310) neue_zeile(s);
    }
    Info_Seite_Warten();
    HOST_LOG("match", Debug, "info file shown: %d pages, %d characters", int(s.seiten), int(s.zeichen));
    Mem_Free(buffer, 20000);
}
