#include "shell/text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/log.h"
#include "shell/display_device.h"
#include "shell/game_file.h"
#include "shell/shell_globals.h"

namespace {

int32_t readI32(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<int32_t>(b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24));
}
int16_t readI16(const std::vector<uint8_t>& b, size_t at) { return static_cast<int16_t>(b[at] | (b[at + 1] << 8)); }

// Advance of a tab from position p: to the next offset 15 more than a multiple of 16.
int32_t tabAdvance(int32_t p) {
    int32_t a = 15 - (p % 16);
    return a == 0 ? 16 : a;
}

// The layout's mended end for a word wider than the margins: the measuring walk gives up
// after two failed placements in a row; the drawing walk places the word instead of looping.
constexpr int32_t kGiveUp = 9999;

}  // namespace

CText::CText(const char* fileName) {
    std::vector<uint8_t> file;
    if (!ReadGameFile(fileName, file)) {
        ShowShellMessage("Unable to open font file", "CText");
        return;
    }
    // The table is read as far as the file holds it; a damaged count never reads past the end.
    if (file.size() < 4) return;
    int32_t count = readI32(file, 0);
    if (count < 0) count = 0;
    const size_t fits = (file.size() - 4) / 16;
    if (static_cast<size_t>(count) > fits) count = static_cast<int32_t>(fits);
    glyphs.resize(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const size_t at = 4 + 16 * static_cast<size_t>(i);
        Glyph& g = glyphs[static_cast<size_t>(i)];
        g.width = readI16(file, at);
        g.height = readI16(file, at + 2);
        g.unused = readI16(file, at + 4);
        g.yOffset = readI16(file, at + 6);
        g.pixelOffset = static_cast<uint32_t>(readI32(file, at + 12));
    }
    glyphCount = count;

    std::vector<uint8_t> again;
    if (!ReadGameFile(fileName, again)) {
        ShowShellMessage("Unable to open font file", "CText");
    } else {
        for (Glyph& g : glyphs) {
            if (g.width <= 0 || g.height <= 0) continue;
            const size_t n = static_cast<size_t>(g.width) * static_cast<size_t>(g.height);
            if (g.pixelOffset > again.size() || n > again.size() - g.pixelOffset) continue;
            g.pixels.assign(again.begin() + g.pixelOffset, again.begin() + g.pixelOffset + n);
        }
    }
    for (const Glyph& g : glyphs) {
        int32_t h = static_cast<uint8_t>(g.height) + static_cast<uint8_t>(g.yOffset);
        lineHeight = std::max(lineHeight, h);
    }
    lineStep = fontLineHeight = lineHeight;
}

CText::~CText() { Free(); }

void CText::Free() {
    glyphs.clear();
    glyphs.shrink_to_fit();
    glyphCount = 0;
}

void CText::GetCursor(int32_t* x, int32_t* y) const {
    if (x) *x = cursorX;
    if (y) *y = cursorY;
}

int32_t CText::Width(const uint8_t* t, int32_t length) const {
    int32_t p = 0, c = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t b = t[i];
        if (b == 0) break;
        if (b == 2) {
            if (i + 1 >= length || t[i + 1] == 0) break;
            ++i;
        } else if (b == 32) {
            p += 4;
        } else if (b == 9) {
            p += tabAdvance(p);
        } else if (b == 1) {
            c += 16;
            if (p < c) p = c;
        } else if (b < glyphCount) {
            p += glyphs[b].width + spacing;
        }
    }
    return p;
}

int32_t CText::GetStringWidth(const char* text) const {
    if (!text) return 0;
    return Width(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)));
}

int32_t CText::Draw(host::Surface* target, const uint8_t* t, int32_t length, int32_t x, int32_t y, int32_t fill,
                    int32_t colour, int32_t extra) {
    if (!g_pDisplayDevice) return 0;
    CDisplayDevice::LockedBits bits;
    if (!g_pDisplayDevice->LockSurface(target, bits, true)) return 0;
    const bool plain = fill == 255 && colour == 255;
    const bool opaque = !plain && fill != 0;
    if (extra < 0) extra = 0;
    // Every write is clipped to the locked surface: a caller's text never corrupts memory.
    auto put = [&](int32_t px, int32_t py, uint8_t v) {
        if (px >= 0 && py >= 0 && px < bits.width && py < bits.height)
            bits.bits[static_cast<ptrdiff_t>(py) * bits.pitch + px] = v;
    };
    // The part [first, last) of a run of n places from `origin` that lies on the surface's
    // 0..size: a damaged font's huge glyphs cost no more than the pixels they cover.
    auto visible = [](int32_t origin, int32_t n, int32_t size, int32_t& first, int32_t& last) {
        first = std::max(0, -origin);
        last = static_cast<int32_t>(std::min<int64_t>(n, int64_t{size} - origin));
    };
    auto fillColumns = [&](int32_t from, int32_t count) {
        if (!opaque) return;
        int32_t r0, r1, k0, k1;
        visible(y, lineHeight, bits.height, r0, r1);
        visible(x + from, count, bits.width, k0, k1);
        for (int32_t r = r0; r < r1; ++r)
            for (int32_t k = k0; k < k1; ++k) put(x + from + k, y + r, static_cast<uint8_t>(fill));
    };
    int32_t p = 0, c = 0;
    for (int32_t i = 0; i < length; ++i) {
        const uint8_t b = t[i];
        if (b == 0) break;
        if (b == 2) {
            if (i + 1 >= length || t[i + 1] == 0) break;
            ++i;
            continue;
        }
        int32_t advance = -1;
        if (b == 32) advance = 4 + extra;
        else if (b == 9) advance = tabAdvance(p) + extra;
        else if (b == 1) {
            c += 16;
            advance = (p < c ? c - p : 0) + extra;
        }
        if (advance >= 0) {
            fillColumns(p, advance);
            p += advance;
            continue;
        }
        if (b >= glyphCount) continue;
        const Glyph& g = glyphs[b];
        const int32_t cell = g.width + spacing;
        const bool hasPixels = !g.pixels.empty();
        if (opaque) {
            int32_t r0, r1, k0, k1;
            visible(y, lineHeight, bits.height, r0, r1);
            visible(x + p, cell, bits.width, k0, k1);
            for (int32_t r = r0; r < r1; ++r) {
                const int32_t gy = r - g.yOffset;
                for (int32_t k = k0; k < k1; ++k) {
                    uint8_t v = 0;
                    if (hasPixels && gy >= 0 && gy < g.height && k < g.width)
                        v = g.pixels[static_cast<size_t>(gy) * g.width + k];
                    put(x + p + k, y + r, v ? static_cast<uint8_t>(colour) : static_cast<uint8_t>(fill));
                }
            }
        } else if (hasPixels) {
            int32_t y0, y1, k0, k1;
            visible(y + g.yOffset, g.height, bits.height, y0, y1);
            visible(x + p, g.width, bits.width, k0, k1);
            for (int32_t gy = y0; gy < y1; ++gy)
                for (int32_t k = k0; k < k1; ++k) {
                    uint8_t v = g.pixels[static_cast<size_t>(gy) * g.width + k];
                    if (v) put(x + p + k, y + g.yOffset + gy, plain ? v : static_cast<uint8_t>(colour));
                }
        }
        p += cell;
    }
    g_pDisplayDevice->UnlockSurface(target);
    return 1;
}

int32_t CText::DrawString(host::Surface* target, const char* text, int32_t x, int32_t y, int32_t fill,
                          int32_t colour, int32_t extra) {
    if (!text) return 1;
    return Draw(target, reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(std::strlen(text)), x, y, fill,
                colour, extra);
}

int32_t CText::DrawStringPlain(host::Surface* target, const char* text, int32_t x, int32_t y, int32_t extra) {
    return DrawString(target, text, x, y, 255, 255, extra);
}

int32_t CText::Layout(const char* text, int32_t fill, int32_t colour, bool draw) {
    std::string copy = text ? text : "";
    const auto* t = reinterpret_cast<const uint8_t*>(copy.c_str());
    const int32_t end = static_cast<int32_t>(copy.size());  // index of the terminating 0
    int32_t lineStart = 0, lastBreak = 0, gaps = 0, lineWidth = 0, lastWidth = 0, failures = 0;
    auto newLine = [&] {
        cursorX = 0;
        cursorY += lineStep;
    };
    auto drawSpan = [&](int32_t from, int32_t to, int32_t extra) {
        if (!draw || !surface || to <= from) return;
        Draw(surface, t + from, to - from, leftMargin + cursorX, cursorY, fill, colour, extra);
    };

    int32_t i = 0;
    while (i <= end) {
        const uint8_t b = t[i];
        if (b == 10) {
            ++i;
            const int32_t w = Width(t + lineStart, i - 1 - lineStart);
            lastWidth = w;
            int32_t extra = gaps ? (rightMargin - leftMargin - cursorX - w) / gaps : 0;
            if (extra > 16) extra = 0;
            gaps = 0;
            if (leftMargin + cursorX + w < rightMargin || (failures >= 1 && draw)) {
                failures = 0;
                drawSpan(lineStart, i - 1, extra);
                newLine();
                lineStart = lastBreak = i;
            } else if (++failures >= 2) {
                host::debugOutput("Unable to resolve string height.\n");
                return kGiveUp;
            } else if (lastBreak == 0) {
                newLine();
                i = 0;
            } else {
                drawSpan(lineStart, lastBreak - 1, 0);
                lineStart = lastBreak;
                newLine();
                i = lastBreak;
            }
            continue;
        }
        const bool candidate = b == 32 || b == 1 || b == 9 || b == 2 || b == 0;
        if (!candidate) {
            ++i;
            continue;
        }
        int32_t segmentEnd;
        if (b == 2 && i + 1 < end) {
            colour = t[i + 1];
            i += 2;
            segmentEnd = i;  // a colour change keeps itself and its colour byte
        } else {
            ++i;
            segmentEnd = i - 1;
        }
        const int32_t w = Width(t + lineStart, segmentEnd - lineStart);
        lastWidth = w;
        if (leftMargin + cursorX + w <= rightMargin || (failures >= 1 && draw)) {
            // Fits; a word that failed once at the start of a line is placed as it is.
            failures = 0;
            lastBreak = i;
            ++gaps;
            lineWidth = w;
        } else if (++failures >= 2) {
            host::debugOutput("Unable to resolve string height.\n");
            return kGiveUp;
        } else if (lastBreak == 0) {
            newLine();
            i = 0;
            lineStart = 0;
        } else {
            const int32_t extra = gaps ? (rightMargin - lineWidth - cursorX - leftMargin) / gaps : 0;
            drawSpan(lineStart, lastBreak - 1, extra);
            lineStart = lastBreak;
            gaps = 0;
            newLine();
            i = lastBreak;
        }
    }
    drawSpan(lineStart, end, 0);
    cursorX += lastWidth;
    return cursorY + lineStep;
}

int32_t CText::WriteWrapped(const char* text, int32_t fill, int32_t colour) {
    Layout(text, fill, colour, true);
    return 1;
}

int32_t CText::MeasureWrapped(const char* text) { return Layout(text, 0, 0, false); }

int32_t CText::FindLineBreak(const char* text, int32_t widthLimit, int32_t start, int32_t* end) const {
    if (!text) return 0;
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    if (start < 0 || start >= length) return 0;
    const auto* t = reinterpret_cast<const uint8_t*>(text);
    int32_t lastBreak = -1;
    for (int32_t k = 1; start + k <= length; ++k) {
        const int32_t w = Width(t + start, k);
        const bool blank = t[start + k - 1] == ' ';
        const bool stop = blank ? w > widthLimit : w >= widthLimit;
        if (stop) {
            int32_t e = lastBreak >= 0 ? start + lastBreak : start + 1;
            if (end) *end = std::min(e, length);
            return 1;
        }
        if (blank) lastBreak = k;
    }
    if (end) *end = length;
    return 1;
}

int32_t FindWordBreak(const char* text, int32_t limit, int32_t start, int32_t* end) {
    if (!text) return 0;
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    if (start < 0 || start >= length) return 0;
    int32_t lastBreak = -1;
    int32_t result = length;
    int32_t count = 0;
    for (int32_t i = start; i < length; ++i) {
        ++count;
        if (text[i] == ' ') {
            if (count >= limit) {
                result = i + 1;
                break;
            }
            lastBreak = i + 1;
        } else if (count - 1 >= limit) {
            result = lastBreak >= 0 ? lastBreak : start + limit;
            break;
        }
    }
    if (end) *end = std::min(result, length);
    return 1;
}

int32_t CountWords(const char* text) {
    if (!text) return 0;
    int32_t n = 1;
    for (const char* p = text; *p; ++p)
        if (*p == ' ') ++n;
    return n;
}

int32_t FormatMoney(char* buffer, int32_t amount, int32_t* size) {
    if (!size) return 0;
    const bool negative = amount < 0;
    const int64_t magnitude = negative ? -static_cast<int64_t>(amount) : amount;
    int32_t digits = 1;
    for (int64_t v = magnitude; v >= 10; v /= 10) ++digits;
    const int32_t needed = digits + (digits - 1) / 3 + (negative ? 1 : 0) + 2;
    if (!buffer || *size < needed) {
        *size = needed;
        return 0;
    }
    // Right-aligned so that the text ends just before the buffer's last byte.
    int32_t at = *size - 1;
    buffer[at] = 0;
    int64_t v = magnitude;
    int32_t written = 0;
    do {
        if (written && written % 3 == 0) buffer[--at] = ',';
        buffer[--at] = static_cast<char>('0' + v % 10);
        v /= 10;
        ++written;
    } while (v);
    if (negative) {
        buffer[--at] = '$';
        buffer[--at] = '-';
    } else {
        buffer[--at] = '$';
    }
    return 1;
}
