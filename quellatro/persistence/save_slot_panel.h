// The save and load page's services that the management screens use before the page itself
// comes: the weekly save with its "Saving game." box and its error box, and the small forms of
// saving into and loading from a named slot with their message boxes.
#pragma once

#include <cstdint>

class CGameScreen;
class CTextLabel;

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

    /// Writes a saved game to a file; 1 on success. The city's save (a test may stand in for
    /// it; null writes nothing).
    static int (*s_pWriter)(const char* path);

    /// The file of slot 1..12: "%s\%s.0%i" with the folder, the name and the slot. 0 (and an
    /// empty buffer) for a name that would leave the folder (a separator, a colon or ".."), an
    /// empty name or another slot.
    static int SlotPath(char* buffer, int size, const char* folder, const char* name, int slot);
    /// Saves the game in play into a slot of "Saved Games" ("Multiplayer Saved Games" in a
    /// network game); on failure "There was a problem saving the game, ..." is shown. The
    /// result of the save.
    static int Save(CGameScreen* screen, const char* name, int slot);
    /// Loads a slot of "Saved Games": "Game loaded successfully.", or "The save game file is
    /// corrupt. ..." and the game's starting point rebuilt. The result of the load.
    static int Load(CGameScreen* screen, const char* name, int slot);
    /// Builds the game's starting point again: the tutorial or saved game it began from, the
    /// scenario's world file, else a new city. 1 when that succeeded.
    static int RestoreStart();
    /// The text of the last message box these operations opened ("" when none).
    static const char* LastMessage();

    // What the save, load and options page draws and tests, until the page itself comes.
    /// Button states of commands 100 to 140, at command - 100.
    uint8_t m_abButtons[41] = {};
    uint8_t m_abPanels[3] = {};
    uint8_t m_bListOpen = 0;
    CTextLabel* m_apOptionLines[4] = {};
    uint8_t m_abOptionStates[4] = {};
    /// How far the two slider knobs are moved down.
    int32_t m_anSliders[2] = {};
    CTextLabel* m_apSlotNames[12] = {};
    CTextLabel* m_apSlotDates[12] = {};
    uint8_t m_abSlotStates[12] = {};
    /// 4: the list shows ten rows.
    int32_t m_nListKind = 0;
    /// 1..12, 0 for none.
    int32_t m_nSelected = 0;
    /// The second flag chooses the marker drawing; the third hides buttons 103 and 104.
    uint8_t m_bMarkerFlag = 0, m_bHideArrows = 0;
};
