// Stand-ins for the orders' entry points that the management pages call, until the orders'
// own dialogs and person actions come: each call is recorded on the screen with its objects.
#include "screens/game_screen.h"

void CGameScreen::SetOrderDialogOpen(int32_t open) {
    m_ActionCalls.push_back({open ? "SetOrderDialogOpen 1" : "SetOrderDialogOpen 0"});
}
