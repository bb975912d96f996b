// The programs' stand-in start screen: a palette gradient and the name in 5x7 block letters.
#include "host/placeholder.h"

#include <cctype>
#include <cstring>

#include "host/app.h"
#include "host/display.h"
#include "host/window.h"

namespace host {

namespace {

// 5x7 glyphs, one byte per row, bit 4 the leftmost column.
struct Glyph {
    char c;
    uint8_t rows[7];
};
constexpr Glyph kGlyphs[] = {
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}}, {'D', {0x1E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x1E}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}}, {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}}, {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}}, {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}}, {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}}, {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}}, {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}}, {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}}, {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}}, {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}}, {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}}, {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}}, {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
};

const uint8_t* glyph(char c) {
    for (const Glyph& g : kGlyphs)
        if (g.c == std::toupper(static_cast<unsigned char>(c))) return g.rows;
    return nullptr;
}

constexpr uint8_t kTextColour = 255;
constexpr int kBlock = 10;

void drawScreen(Surface& s, const char* title) {
    // Rows of the gradient use indices 0-254; 255 is the lettering.
    for (int y = 0; y < 480; ++y) {
        const Rect row{0, y, 640, y + 1};
        s.colourFill(&row, static_cast<uint32_t>(y * 255 / 480));
    }
    const int len = static_cast<int>(std::strlen(title));
    const int width = len * 6 * kBlock - kBlock;
    int x0 = (640 - width) / 2;
    const int y0 = (480 - 7 * kBlock) / 2;
    for (int i = 0; i < len; ++i, x0 += 6 * kBlock) {
        const uint8_t* rows = glyph(title[i]);
        if (!rows) continue;
        for (int r = 0; r < 7; ++r)
            for (int c = 0; c < 5; ++c)
                if (rows[r] & (0x10 >> c)) {
                    const Rect b{x0 + c * kBlock, y0 + r * kBlock, x0 + (c + 1) * kBlock,
                                 y0 + (r + 1) * kBlock};
                    s.colourFill(&b, kTextColour);
                }
    }
}

}  // namespace

int placeholderMain(const char* title) {
    WindowDesc desc;
    desc.title = title;
    desc.classCursor = CursorShape::Arrow;
    desc.proc = [](Window& w, uint32_t m, uintptr_t wp, intptr_t lp) -> intptr_t {
        if (m == msg::kKeyDown && wp == vk::kEscape) {
            destroyWindow(&w);
            return 0;
        }
        if (m == msg::kDestroy) {
            postQuitMessage(0);
            return 0;
        }
        return defWindowProc(w, m, wp, lp);
    };
    Window* window = createWindow(desc);
    if (!window) return 1;
    auto display = createDisplay();
    std::shared_ptr<Surface> primary;
    std::shared_ptr<Palette> palette;
    if (!display ||
        display->setCooperativeLevel(window, coop::kExclusive | coop::kFullscreen) != DisplayResult::Ok ||
        display->setDisplayMode(640, 480, 8) != DisplayResult::Ok ||
        display->createPrimarySurface(1, primary) != DisplayResult::Ok) {
        destroyWindow(window);
        return 1;
    }
    PaletteEntries entries{};
    for (int i = 0; i < 255; ++i)
        entries[static_cast<size_t>(i)] =
            PaletteEntry{static_cast<uint8_t>(i / 3), static_cast<uint8_t>(i / 2),
                         static_cast<uint8_t>(64 + i * 3 / 4), 0};
    entries[kTextColour] = PaletteEntry{255, 230, 120, 0};
    display->createPalette(entries.data(), palette);
    primary->setPalette(palette);

    auto present = [&] {
        for (int i = 0; i < 2; ++i) {
            if (primary->isLost() != DisplayResult::Ok) primary->restore();
            drawScreen(*primary->backBuffer(), title);
            primary->flip();
        }
    };
    present();
    if (backendKind() == BackendKind::Headless) {
        destroyWindow(window);
        return 0;
    }
    Message m;
    while (getMessage(m)) {
        if (m.message == msg::kPaint && m.window) {
            const PaintInfo info = beginPaint(*m.window);
            present();
            endPaint(*m.window, info);
            continue;
        }
        dispatchMessage(m);
    }
    return static_cast<int>(m.wParam);
}

}  // namespace host
