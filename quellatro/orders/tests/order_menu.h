// The order menu as the game screen's tests give orders through it: a choice opened, the card's
// OK, the tiles of a choice's target set.
#pragma once

#include "foundation/bit_grid.h"
#include "screens/game_screen.h"

namespace ordermenu {

// The order menu's choice `button` of its page `page` opened, as the menu's button opens it.
inline void Open(CGameScreen& s, int page, int button) {
    s.m_anSelection[2] = page;
    s.m_anSelection[4] = button;
    s.SetOrderDialogOpen(1);
    s.OpenOrderChoice();
}

// The order card's OK pressed and released.
inline void Confirm(CGameScreen& s) {
    s.m_nCommand = 191;
    s.OrderDialogPress();
    s.OrderDialogRelease();
}

// The nth (round the count) of a target set's blocks or tiles; false when the set is empty.
inline bool NthOfSet(const CBitGrid& g, int nth, int* x, int* y) {
    const int count = g.CountSet();
    if (count == 0) return false;
    nth %= count;
    for (*y = 0; *y < g.GetHeight(); ++*y)
        for (*x = 0; *x < g.GetWidth(); ++*x)
            if (g.TestBit(*x, *y) && nth-- == 0) return true;
    return false;
}

}  // namespace ordermenu
