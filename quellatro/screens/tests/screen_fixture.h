// A management screen set opened on the headless display at a width, with the small world of
// the screens' tests, for the page objects' tests.
#pragma once

#include <gtest/gtest.h>

#include "screens/game_screen.h"
#include "shell/text_label.h"
#include "mini_world.h"
#include "../../ui/tests/ui_fixture.h"

class ScreenPages : public UiScreen {
protected:
    void SetUp() override { m_screen = Create(640); }
    void TearDown() override {
        if (m_index >= 0) DestroyWindowAt(m_index);
        m_index = -1;
        Close();
    }
    CGameScreen* Create(int width) {
        const int height = width == 640 ? 480 : width == 800 ? 600 : 768;
        Open(width, height);
        SetWindowLayer(1);
        m_index = CreateGameWindow(m_window, 13, 0, 0, width, height, -1);
        return static_cast<CGameScreen*>(GetWindowAt(m_index));
    }
    /// The label's text, "" for none.
    static std::string Text(const CTextLabel* l) { return l && l->GetText() ? l->GetText() : ""; }

    MiniWorld m_world;
    CGameScreen* m_screen = nullptr;
    int m_index = -1;
};
