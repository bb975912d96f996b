// The staff panels' actions (ids 42 to 46): the accountant's and the lawyer's wages, the
// accountant's switch, the diplomatic stance asked of another gang and the lawyer's cases.
#pragma once

class CGameScreen;
class CGangLeader;

/// The local gang asks the stance (0 Alliance .. 4 War) of the gang with that number, as game
/// command 45: it becomes the current one at the end of the week.
void PostStanceAction(CGameScreen* screen, CGangLeader* local, int otherGang, int stance);
