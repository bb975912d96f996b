// Pictures of the management screens at 640, 800 and 1024 wide: the screen set on its desk, the
// map spread with its map window under the pages, and per page group every element in each of
// its three states drawn through the element operations. Each picture is checked for what must
// be on it; with UI_SCREENSHOT_DIR set the pictures are also written as PNG files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "screens/game_screen.h"
#include "screens/layouts/page_source.h"
#include "shell/sprite_set.h"
#include "shell/text_label.h"
#include "mini_world.h"
#include "../../ui/tests/ui_fixture.h"

namespace {

class ScreenSheets : public UiScreen, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        const int w = GetParam();
        Open(w, w == 640 ? 480 : w == 800 ? 600 : 768);
        SetWindowLayer(1);
        m_index = CreateGameWindow(m_window, 13, 0, 0, ScreenWidth, ScreenHeight, -1);
        m_screen = static_cast<CGameScreen*>(GetWindowAt(m_index));
        LoadGamePalette();
    }
    void TearDown() override {
        if (m_index >= 0) DestroyWindowAt(m_index);
        Close();
    }
    void Shot(const std::string& name) {
        m_device->Flip();
        const char* dir = std::getenv("UI_SCREENSHOT_DIR");
        if (!dir || !*dir) return;
        ASSERT_TRUE(host::saveScreenshot(std::string(dir) + "/screens-" + name + "-" + std::to_string(GetParam()) +
                                         ".png"));
    }
    // Every record of a group in one state.
    void DrawGroup(int group, int state) {
        const PageSource& src = GetPageSource(group);
        const ScreenLayout& t = m_screen->Layout(group);
        for (int i = 0; i < src.count; ++i) {
            const PageSourceRecord& r = src.records[i];
            switch (r.kind) {
                case LayoutKind::Sprite:
                    m_screen->DrawButton(t.Sprite(r.name), state);
                    break;
                case LayoutKind::Row: {
                    uint8_t states[kMaxRowButtons];
                    for (uint8_t& s : states) s = static_cast<uint8_t>(state);
                    m_screen->DrawButtonRow(t.Row(r.name), states);
                    break;
                }
                case LayoutKind::Text: {
                    const ScreenTextElement& e = t.Text(r.name);
                    CTextLabel* label = m_screen->CreateTextItem(e, e.text ? e.text : r.name, 0);
                    m_screen->DrawTextItem(e, label, state);
                    delete label;
                    break;
                }
                case LayoutKind::Digits: {
                    const ScreenDigitBox& d = t.Digits(r.name);
                    m_screen->DrawSignedNumber(d.x, d.y, d.width, d.height, d.digits, 1250 - 2000 * state);
                    break;
                }
                default:
                    break;
            }
        }
    }
    int m_index = -1;
    CGameScreen* m_screen = nullptr;
};

TEST_P(ScreenSheets, TheScreenSetLiesOnItsDesk) {
    ASSERT_NE(m_screen, nullptr);
    RefreshScreen();
    for (int i = 0; i < 3; ++i) UpdateWindows();
    EXPECT_EQ(m_screen->m_nFramesDrawn, 2);
    // The desk covers the screen: no black left at the corners or the centre.
    EXPECT_NE(Back(2, 2), 0);
    EXPECT_NE(Back(ScreenWidth - 3, ScreenHeight - 3), 0);
    EXPECT_NE(Back(ScreenWidth / 2, ScreenHeight / 2), 0);
    Shot("desk");
}

TEST_P(ScreenSheets, TheMapSpreadLiesOverItsMapWindow) {
    MiniWorld w;
    m_screen->SetPanelMode(2, 2);
    ASSERT_GE(m_screen->m_nOverviewMap, 0);
    int order[kMaxGameWindows];
    const int n = GetZOrder(order, kMaxGameWindows);
    ASSERT_GE(n, 2);
    EXPECT_EQ(order[n - 1], m_screen->m_nOverviewMap) << "the map at the bottom, under the pages";
    UpdateWindows();
    const ScreenLayout& t = m_screen->Layout(kLayoutMap);
    m_screen->DrawElement(t.Sprite("Map spread"));
    m_screen->DrawButton(t.Sprite("Map back"), 0);
    const uint8_t states[kMaxRowButtons] = {};
    m_screen->DrawButtonRow(t.Row("Map view"), states);
    m_screen->DrawButtonRow(t.Row("Map flags"), states);
    const ScreenTextElement& area = t.Text("Map spread map area");
    const host::Rect r = m_screen->m_pOverviewMap->OuterRect();
    EXPECT_EQ(r.left, area.x + m_screen->m_nOriginX);
    EXPECT_EQ(r.top, area.y + m_screen->m_nOriginY);
    Shot("map-spread");
}

TEST_P(ScreenSheets, EveryPageGroupDrawsEachElementInEachState) {
    for (int g = 0; g <= kLayoutGroupCount; ++g) {
        if (g == kLayoutPageBottom && GetParam() != 1024) continue;
        for (int state = 0; state < 3; ++state) {
            SCOPED_TRACE(std::string(GetPageSource(g).name) + " state " + std::to_string(state));
            FillBack(0);
            DrawGroup(g, state);
            // Something of every picture record shows at its place.
            const ScreenLayout& t = m_screen->Layout(g);
            for (const ScreenSpriteElement& e : t.sprites) {
                CSpriteSet* s = m_screen->m_apSheets[e.sheet];
                const int frame = state == 0 ? e.frame : state == 1 ? e.frameSelected : e.frameDisabled;
                const int x = e.x + m_screen->m_nOriginX + s->GetWidth(frame) / 2;
                const int y = e.y + m_screen->m_nOriginY + s->GetHeight(frame) / 2;
                if (x >= 0 && y >= 0 && x < ScreenWidth && y < ScreenHeight && g != kLayoutMap) {
                    EXPECT_NE(Back(x, y), 0);
                }
            }
            std::string name = GetPageSource(g).name;
            for (char& c : name) {
                if (c == ' ') c = '-';
            }
            Shot(name + "-" + std::to_string(state));
        }
    }
}

// The gold digits are whole glyphs: down the middle of a drawn "0" the pen crosses its ring
// twice, down an "8" three times (a glyph cut at its frame's edge shows only its top arc).
TEST_P(ScreenSheets, TheGoldDigitsAreWholeGlyphs) {
    const ScreenDigitBox& box = m_screen->Layout(kLayoutLieutenantsLeft).Digits("Equipment count");
    CSpriteSet* s = m_screen->m_apSheets[box.digits.sheet];
    ASSERT_NE(s, nullptr);
    const struct {
        int digit, crossings;
    } kDigits[] = {{0, 2}, {8, 3}};
    for (const auto& d : kDigits) {
        SCOPED_TRACE(d.digit);
        FillBack(0);
        const int x = 100, y = 100, w = 60, h = 60;
        m_screen->DrawNumber(x - m_screen->m_nOriginX, y - m_screen->m_nOriginY, w, h, box.digits, d.digit);
        const int glyphWidth = s->GetWidth(box.digits.frame + d.digit);
        const int middle = x + (w - glyphWidth - 2 + 2) / 2 + glyphWidth / 2;
        int crossings = 0;
        bool ink = false;
        for (int row = y; row < y + h; ++row) {
            const bool now = Back(middle, row) != 0;
            if (now && !ink) ++crossings;
            ink = now;
        }
        EXPECT_EQ(crossings, d.crossings);
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, ScreenSheets, ::testing::Values(640, 800, 1024));

}  // namespace
