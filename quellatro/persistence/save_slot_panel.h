// The save and load page's services that the management screens use before the page itself
// comes: the weekly save with its "Saving game." box and its error box. Until the city writes
// saved games there is no writer and the weekly save writes nothing.
#pragma once

class CGameScreen;

class CSaveSlotPanel {
public:
    /// Writes the weekly save for the week about to be played. 1 when written, or when nothing
    /// is to be written (the tutorial, or a suspended network game); 0 only when the write
    /// failed, and then the error box is shown.
    static int WeeklySave(CGameScreen* screen);
    /// Closes an open "Saving game." box and opens a new one, without buttons.
    static void ShowSaving(CGameScreen* screen);
    /// "There was an error saving the game. ..." in place of the saving box.
    static void ShowSaveError(CGameScreen* screen);
    /// The file name of the weekly save (the city's week number w gives week w + 1).
    static void WeeklySaveName(char* buffer, int size, int week, int network, const char* playerName);

    /// Writes a saved game to a file; 1 on success. Null until the city saves games.
    static int (*s_pWriter)(const char* path);
};
