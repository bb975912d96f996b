// The screen set of the painting and hit tests: opened at 640 with the small world, with helpers
// that read what a page left on the back buffer inside an element.
#pragma once

#include <string>
#include <vector>

#include "screen_fixture.h"
#include "shell/display_device.h"
#include "shell/sprite_set.h"

class PaintedPages : public ScreenPages {
protected:
    void SetUp() override {
        ScreenPages::SetUp();
        m_screen->m_nFramesDrawn = 2;
        m_screen->m_pPaintLog = &m_log;
    }
    void TearDown() override {
        m_screen->m_pPaintLog = nullptr;
        ScreenPages::TearDown();
    }
    /// The painters one frame of the two modes ran.
    std::vector<std::string> Frame(int left, int right) {
        m_log.clear();
        m_screen->m_nLeftMode = left;
        m_screen->m_nRightMode = right;
        m_screen->Draw();
        return m_log;
    }
    /// Pixels of the colour in a rectangle of the back buffer (page coordinates at 640).
    int Count(int x, int y, int w, int h, uint8_t colour) {
        host::LockedRect r;
        host::Surface* s = m_device->GetBackBuffer();
        if (s->lock(nullptr, r) != host::DisplayResult::Ok) return -1;
        int n = 0;
        for (int yy = y; yy < y + h; ++yy)
            for (int xx = x; xx < x + w; ++xx)
                if (xx >= 0 && yy >= 0 && xx < ScreenWidth && yy < ScreenHeight &&
                    r.bits[static_cast<ptrdiff_t>(yy) * r.pitch + xx] == colour)
                    ++n;
        s->unlock();
        return n;
    }
    /// Pixels of the colour inside a text element's box (drawn three pixels higher at 640).
    int InText(const ScreenTextElement& e, uint8_t colour) { return Count(e.x, e.y - 3, e.width, e.height, colour); }
    /// Pixels of the colour inside a sprite element's frame.
    int InSprite(const ScreenSpriteElement& e, uint8_t colour) {
        CSpriteSet* s = m_screen->m_apSheets[e.sheet];
        return Count(e.x, e.y, s->GetWidth(e.frame), s->GetHeight(e.frame), colour);
    }
    /// The fill of button i of a row, inside its border and clear of its name.
    uint8_t RowButton(const ScreenButtonRow& row, int i) {
        const RowOffsets& o = GetRowOffsets(row.kind, ScreenWidth);
        return Back(row.x + o.x[i] + 2, row.y + o.y[i] + 3);
    }
    /// The fill of a button drawn at its element: the commonest colour inside its border,
    /// wherever its name lies.
    uint8_t ButtonFill(const ScreenSpriteElement& e) {
        CSpriteSet* s = m_screen->m_apSheets[e.sheet];
        int counts[256] = {};
        for (int y = e.y + 2; y < e.y + s->GetHeight(e.frame) - 2; ++y)
            for (int x = e.x + 2; x < e.x + s->GetWidth(e.frame) - 2; ++x) ++counts[Back(x, y)];
        int best = 0;
        for (int c = 1; c < 256; ++c)
            if (counts[c] > counts[best]) best = c;
        return static_cast<uint8_t>(best);
    }
    const ScreenLayout& L(int group) { return m_screen->Layout(group); }

    std::vector<std::string> m_log;
};
