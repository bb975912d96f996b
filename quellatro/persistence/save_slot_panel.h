// The game options panel of the management screen: twelve save slots in "Saved Games" (slots
// 1-10 the player's saves, 11 and 12 the weekly saves by the parity of the week), saving and
// loading with their message boxes, the weekly save, a new city, a restart of this one and
// quitting; and the CD music options, the two mixer volumes and the briefing box.
#pragma once

#include <cstdint>
#include <string>

class CGameScreen;
class CTextField;
class CTextLabel;

class CSaveSlotPanel {
public:
    static constexpr int kSlots = 12;

    /// Clears the state; save and load disabled in a network game. Reads the mixer's volumes.
    void Init(CGameScreen* screen);
    void Free();
    void RestoreSurfaces();
    /// The slot list from the disk (nothing in a network game).
    void ListSlots();
    void OnOpen();
    void SelectLoadSlot(int32_t index);
    void SelectSaveSlot(int32_t index);
    /// Deselects the slot and closes the name field.
    void Deselect();
    /// The name field's text: blanks only clear the entered name.
    void OnNameEntered(const char* text);
    /// Saves into the selected slot under the entered name; 1 on success.
    int Save();
    /// Loads the selected slot; 1 on success.
    int Load();
    /// The weekly save for the week about to be played: 1 when written or when nothing is to be
    /// written (the tutorial, a suspended network game); 0 when the write failed, and then the
    /// error box shows.
    int WeeklySave();
    void ShowSaving();
    void ShowSaveError();
    /// Ask for a new city or a restart: the waiting box, the step one update later.
    void NewCity();
    void RestartCity();
    /// The steps that run one update after their box: a new city (in a scenario the game ends
    /// instead), or the city built again from its seed or its starting point.
    void BuildNewCity() { ReplaceCity(false); }
    void RegenerateCity() { ReplaceCity(true); }
    void ReplaceCity(bool restart);
    void Quit();

    // Music, volumes and the briefing.
    void ShowVolumes();
    void ApplyVolumes();
    void ShowMusicOptions();
    void ApplyMusicOptions();
    /// Composes the briefing into the message box at that window index.
    void ShowBriefing(int32_t boxIndex);
    /// The briefing text for the city in play.
    std::string BriefingText();

    // Names and files.
    /// "%s\%s.0%i" with the folder, a safe name and slot 1..12; 0 (and an empty buffer) for a
    /// name that is not a safe file name or another slot.
    static int SlotPath(char* buffer, int size, const char* folder, const char* name, int slot);
    /// 1 for a name of letters, digits, blanks and -_.,'!() that is not empty, has no "..",
    /// and does not end in a point or a blank.
    static int IsSafeName(const char* name);
    /// 1 for a character a safe name may hold: the save-name field takes only these.
    static int IsSafeNameChar(uint8_t c);
    /// The weekly save's file for the city's week number w (the week w + 1 is about to be played).
    static void WeeklySaveName(char* buffer, int size, int week, int network, const char* playerName);
    /// Tidies both save folders after saves an earlier run was killed in: unplaced temporary
    /// files go, and a saved game set aside to be replaced gets its name back.
    static void RecoverInterruptedSaves();
    /// Writes a saved game; 1 on success. The city's save by default (a test may stand in for it;
    /// null writes nothing and counts as written).
    static int (*s_pWriter)(const char* path);
    /// The load's modal answer box, kept as the screen's refresh box.
    void ShowLoadResult(const char* text, int buttonSet);
    /// Rebuilds the game's starting point from the front end's result record; 1 on success.
    static int RestoreStart();
    /// The text of the last message box the panel opened ("" when none).
    static const char* LastMessage();

    CGameScreen* m_pScreen = nullptr;
    uint8_t m_abUsed[kSlots] = {};
    std::string m_asDates[kSlots];
    std::string m_asNames[kSlots];
    /// Button states of commands 100 to 140, at command - 100: 100 save, 101 load, 103 confirm.
    uint8_t m_abButtons[41] = {};
    /// 1..12, 0 for none.
    int32_t m_nSelected = 0;
    CTextField* m_pNameField = nullptr;
    int32_t m_nNameField = -1;
    CTextLabel* m_apSlotNames[kSlots] = {};
    CTextLabel* m_apSlotDates[kSlots] = {};
    CTextLabel* m_pSelectedName = nullptr;
    std::string m_sEnteredName;
    uint8_t m_abSlotStates[kSlots] = {};

    // The options' state.
    uint8_t m_abPanels[3] = {};
    uint8_t m_bListOpen = 0;
    CTextLabel* m_apOptionLines[4] = {};
    uint8_t m_abOptionStates[4] = {};
    /// How far the two slider knobs are moved down: sound (wave), music (CD).
    int32_t m_anSliders[2] = {};
    uint8_t m_bWaveVolume = 0, m_bCdVolume = 0;
    /// 4: the list shows ten rows.
    int32_t m_nListKind = 0;
    /// The second flag chooses the marker drawing; the third hides buttons 103 and 104.
    uint8_t m_bMarkerFlag = 0, m_bHideArrows = 0;
};

/// The CD player's track-end callback: the next track for the window layer in front.
void PlayNextTrackForLayer();
