// The word-wrapping text box.
#include "platform/text/textbox.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/text_eingabe.h"
#include "match/text_dienste.h"
#include "platform/text/font.h"
#include "platform/system/memory.h"
#include "platform/display/rastport.h"

Text_Box_State Text_Box;

namespace {

constexpr int32_t kLineMax = 999;
constexpr int32_t kWordMax = 127;

int32_t width_of(RastPort* rp, const char* text) {
    return static_cast<int32_t>(Text_Width(rp->font, text));
}

int32_t line_length() {
    return static_cast<int32_t>(std::strlen(Text_Box.line));
}

void append(const char* text, int32_t n) {
    const int32_t len = line_length();
    const int32_t room = kLineMax - len;
    if (n > room) n = room;
    if (n <= 0) return;
    std::memcpy(Text_Box.line + len, text, static_cast<size_t>(n));
    Text_Box.line[len + n] = 0;
}

void empty_line() {
    Text_Box.line[0] = 0;
    Text_Box.words = 0;
}

// The line's x and width at the current y, shortened around the obstacle.
void geometry(int32_t width, int32_t* lx, int32_t* lw) {
    *lx = Text_Box.x;
    *lw = width;
    if (Text_Box.obstacle_left >= 0 && Text_Box.y >= Text_Box.obstacle_top &&
        Text_Box.y <= Text_Box.obstacle_bottom) {
        const int32_t left = Text_Box.obstacle_left - Text_Box.x;
        const int32_t right = Text_Box.x + width - Text_Box.obstacle_right;
        if (left >= right) {
            *lw = left;
        } else {
            *lx = Text_Box.obstacle_right;
            *lw = right;
        }
    }
}

void print_line(RastPort* rp, int32_t width, int32_t colour) {
    const int32_t height = rp->font->height;
    if (Text_Box.bottom && Text_Box.y + height > Text_Box.bottom) {
        Text_Box.full = 1;
        return;
    }
    Text_Box.full = 0;
    int32_t lx, lw;
    geometry(width, &lx, &lw);
    if (Text_Box.flags & 1)
        Print_Centered(rp, Text_Box.line, lx, lx + lw, Text_Box.y, colour);
    else
        Print_Text(rp, Text_Box.line, lx, Text_Box.y, colour);
    Text_Cursor_Zeichnen(rp, Text_Box.line, lx, Text_Box.y, lw);
    Text_Box.printed += line_length() + 1;
    Text_Box.y = static_cast<int16_t>(Text_Box.y + height + 1);
    if ((Text_Box.flags & 4) && Text_Box.y > 93) Text_Box.y = static_cast<int16_t>(Text_Box.y - 7);
    empty_line();
}

// A line that wraps: justified first when asked, dropped when still too wide.
void wrap_line(RastPort* rp, int32_t width, int32_t colour) {
    int32_t lx, lw;
    geometry(width, &lx, &lw);
    if ((Text_Box.flags & 2) && Text_Box.words >= 2) {
        const int32_t gaps = Text_Box.words - 1;
        for (int32_t g = 0; width_of(rp, Text_Box.line) < lw - 1; g = (g + 1) % gaps) {
            const int32_t before = width_of(rp, Text_Box.line);
            if (line_length() >= kLineMax || Text_Box.gaps[g] > line_length()) break;
            Leerzeichen_Einfuegen(Text_Box.line, Text_Box.gaps[g]);
            ++Text_Box.added;
            for (int32_t k = g; k < gaps; ++k) ++Text_Box.gaps[k];
            if (Text_Box.gaps[g] <= Text_Box.cursor) ++Text_Box.cursor;
            // A font without a blank glyph, or a full line buffer, cannot widen the line.
            if (width_of(rp, Text_Box.line) == before) break;
        }
    }
    if (width_of(rp, Text_Box.line) <= lw + 2) {
        print_line(rp, width, colour);
        empty_line();  // also when the bottom limit kept it from being printed
        return;
    }
    Text_Box.y = static_cast<int16_t>(Text_Box.y + rp->font->height + 1);
    empty_line();
}

void add_word(RastPort* rp, const char* source, int32_t width, int32_t colour) {
    char word[kWordMax + 2];
    const size_t length = std::min<size_t>(std::strlen(source), kWordMax);
    std::memcpy(word, source, length);
    word[length] = 0;
    char trial[kLineMax + kWordMax + 4];
    auto make_trial = [&] {
        std::snprintf(trial, sizeof trial, "%s%s%s", Text_Box.line, Text_Box.line[0] ? " " : "", word);
    };
    make_trial();
    for (;;) {
        int32_t lx, lw;
        geometry(width, &lx, &lw);
        if (width_of(rp, trial) <= lw - 4) break;
        const int32_t len = static_cast<int32_t>(std::strlen(word));
        int32_t split = -1;
        const int32_t used = width_of(rp, Text_Box.line) + (Text_Box.line[0] ? width_of(rp, " ") : 0);
        if (len >= 4 && Trennstelle_Suchen(rp, word, lw - 8, used, &split) &&
            (split < 0 || split >= len - 1))
            split = -1;
        if (split < 0 && Text_Box.words > 0) {
            wrap_line(rp, width, colour);
            make_trial();
            continue;
        }
        if (split < 0) {
            // A single character wider than the box cannot be split: it stays, and its line
            // is dropped as too wide.
            if (len < 2) break;
            split = len / 2 - 1;
        }
        if (Text_Box.line[0]) append(" ", 1);
        append(word, split + 1);
        append("-", 1);
        ++Text_Box.words;
        std::memmove(word, word + split + 1, std::strlen(word + split + 1) + 1);
        wrap_line(rp, width, colour);
        // The hyphen and the break that the text does not have.
        Text_Box.added += 2;
        Text_Box.cursor += 2;
        make_trial();
    }
    if (Text_Box.line[0]) append(" ", 1);
    append(word, static_cast<int32_t>(std::strlen(word)));
    if (Text_Box.words < 200) Text_Box.gaps[Text_Box.words] = line_length();
    ++Text_Box.words;
}

}  // namespace

int16_t Text_Wort_Ausgeben(RastPort* rp, const char* word, int32_t width, int32_t x, int32_t y, int32_t kind,
                           int32_t flags, int32_t colour) {
    if (kind == 1) {
        Text_Box.flags = static_cast<uint8_t>(flags);
        Text_Box.x = static_cast<int16_t>(x);
        Text_Box.y = static_cast<int16_t>(y);
        empty_line();
        return Text_Box.y;
    }
    if (!rp || !rp->font) return Text_Box.y;
    if (kind == 2) {
        print_line(rp, width, colour);
    } else if (kind == 0 && word) {
        add_word(rp, word, width, colour);
    }
    return Text_Box.y;
}

uint8_t Text_Umbrechen(RastPort* rp, const char* text, int32_t width, int32_t colour) {
    char* word = static_cast<char*>(Mem_Alloc(400, 1));
    if (!word) return static_cast<uint8_t>(Text_Box.y);
    Text_Box.cursor = Eingabe.cursor;
    Text_Box.printed = 0;
    Text_Box.added = 0;
    const auto* p = reinterpret_cast<const uint8_t*>(text ? text : "");
    while (*p) {
        int32_t n = 0;
        while (p[n] && p[n] != ' ' && p[n] != 0xA0 && p[n] != 13) ++n;
        // Longer words than the box's index can hold go in pieces.
        for (int32_t done = 0; done < n || (n == 0 && done == 0); done += kWordMax) {
            const int32_t piece = n - done < kWordMax ? n - done : kWordMax;
            std::memcpy(word, p + done, static_cast<size_t>(piece));
            word[piece] = 0;
            Text_Wort_Ausgeben(rp, word, width, 0, 0, 0, 0, colour);
            if (n == 0) break;
        }
        p += n;
        if (*p == 13) {
            Text_Wort_Ausgeben(rp, nullptr, width, 0, 0, 2, 0, colour);
            ++p;
            if (*p == ' ' || *p == 0xA0) ++p;
        } else if (*p) {
            ++p;
        }
    }
    Mem_Free(word, 400);
    return static_cast<uint8_t>(Text_Box.y);
}

void Print_Centered(RastPort* rp, const char* text, int32_t x1, int32_t x2, int32_t y, int32_t colour) {
    if (!rp || !rp->font || !text) return;
    Print_Text(rp, text, (x1 + x2) / 2 - static_cast<int32_t>(Text_Width(rp->font, text)) / 2, y, colour);
}
