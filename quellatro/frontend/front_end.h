// The front end: the menu pages between the introduction videos and a game. One page exists at a
// time, a 640 x 480 background with real child controls and drawn items over it; every page
// change clears the old page, fades to black, shows the new background and controls and fades in
// once every control has painted. What the player chose leaves as a GameSetup.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/game_setup.h"
#include "frontend/hall_of_fame.h"
#include "frontend/menu_controls.h"
#include "host/display.h"
#include "host/gdi.h"
#include "host/geometry.h"
#include "host/sysinfo.h"
#include "host/window.h"

namespace host {
enum class ControlClass;
class DeviceContext;
struct DrawItem;
class Surface;
}  // namespace host

class CBMP;
class CEntity;
class CFaceSet;
class CSpriteSet;

/// One ready-made game of a list: the line the list shows, the text shown when it is selected
/// (line breaks kept) and its file, relative to the list's folder.
struct ScenarioEntry {
    std::string m_Name;
    std::string m_Description;
    std::string m_FileName;
};

/// Reads a scenario or tutorial table (a missing .txt from its .xtx); a missing or short table
/// gives the entries that could be read.
std::vector<ScenarioEntry> ReadScenarioTable(const char* fileName);

/// The classes the front end subclasses, in the order of its saved class procedures.
enum MenuClass { kClassButton, kClassEdit, kClassListBox, kClassStatic, kClassScrollBar, kClassCheckBox,
                 kClassComboBox, kMenuClassCount };

/// A heap logical palette (LOGPALETTE): version and entries.
struct CPaletteBlock {
    uint16_t m_Version = 0x300;
    std::vector<host::PaletteEntry> m_Entries;
};

class CFrontEnd {
public:
    explicit CFrontEnd(void* instance);
    ~CFrontEnd();
    CFrontEnd(const CFrontEnd&) = delete;
    CFrontEnd& operator=(const CFrontEnd&) = delete;

    /// Makes this front end the current one; the main window becomes the controls' parent.
    void MakeCurrent(host::Window* mainWindow);
    /// The first build: 0 or 4 the main menu, 1 scenarios, 2 and 3 the hall of fame, 6 tutorials;
    /// a lobby launch opens the multiplayer page whatever the entry.
    void Enter(host::Window* mainWindow, int entry);
    /// One idle step: copies the game set-up into out and returns its kind (0 while choosing).
    int32_t Idle(GameSetup& out);
    /// Switches the system cursor off, fades out and releases the background surface.
    void Leave();
    /// A control's WM_COMMAND: its id, its window and notification (0 click or scroll-bar
    /// change, 1 selection change, 2 double click, 768 edit change). The page finds the control
    /// by its window (ids repeat between pages); a window of no element is ignored.
    void OnCommand(int controlId, host::Window* control, int notification);
    /// Shows a page background: the bitmap's palette becomes the page palette when taken; with
    /// no name the current one is loaded again.
    void SetBackground(host::Window* window, const char* bitmapName, int32_t takePalette);

    // Pages -----------------------------------------------------------------------------------
    /// Page 1.
    void ShowMainMenu();
    /// Page 4 and its parts: the leader's portrait, flags (set 1 here, 0 on page 5) and name line,
    /// and the options summary.
    void ShowNewGame();
    void DrawLeaderPortrait(int32_t x, int32_t y);
    void DrawGangFlags(int32_t x, int32_t y, int32_t set);
    void ShowLeaderName(int32_t x, int32_t y);
    void ShowOptionsSummary(int32_t x, int32_t y);
    void BackupLeader();
    /// Page 5 and its parts: the backup copied back (and written, all but the colour), the four
    /// colour swatches (-1 makes them all, else the previous and the present colour's again),
    /// and the face parts of the gender's variation written for the head just stored.
    void ShowChangeDetails();
    void RestoreLeader();
    void ShowColourButtons(int32_t previous);
    void StoreFaceVariation();
    /// Pages 6 and 13 and their summaries; the backups are plain copies of the records.
    void ShowGameOptions();
    void ShowMultiplayerOptions();
    void ShowMultiplayerOptionsSummary(int32_t x, int32_t y);
    void BackupOptions();
    void RestoreOptions();
    void BackupMultiplayerOptions();
    void RestoreMultiplayerOptions();
    /// The pages the option pages lead to: scenarios (7, 14), short games (8, 15) and the
    /// advanced options (9, 16).
    void ShowMultiplayerScenarios();
    void ShowShortGames();
    void ShowMultiplayerShortGames();
    void ShowAdvancedOptions();
    void ShowMultiplayerAdvancedOptions();
    /// The options backup's game type and three goals back, in memory and the registry.
    void RestoreShortGameGoals();
    void RestoreMultiplayerShortGameGoals();
    /// The four switches and the mouse reversal, kept when the advanced options open.
    void BackupStartupSwitches();
    void RestoreStartupSwitches();
    /// Pages 10 and 17, the single-player and multiplayer saved games.
    void ShowLoadGame();
    void ShowMultiplayerLoadGame();
    void ShowMultiplayer();
    /// Page 12 as the main menu (or, with lobbyLaunch, the entry of a lobby launch) opens it:
    /// the leader read and backed up, the session's page opening, the page and its refresh.
    void OpenMultiplayerPage(bool lobbyLaunch);
    /// The four colour swatches of page 12 in their colour while the session has it free, else
    /// grey; only a swatch whose state changed is made again.
    void ShowSessionColourButtons();
    /// The session's connections and sessions into page 12's combo box and session list.
    void FillConnectionList();
    void FillSessionList();
    /// The multiplayer page with the session's refresh of it, its connection and its players.
    void ShowRefreshedMultiplayer();
    /// Page 11; with reload 1 (back from the overview) the screen is cleared and the page takes
    /// its background's palette and loads the menu buttons again.
    void ShowTutorials(int32_t reload);
    /// Page 18: the slides of the tutorial at a list position (0 = first), from
    /// Tutorials\Tutorial<position + 1>.txt; a missing table leaves the page as it is.
    void StartOverview(int32_t tutorial);
    /// The session of the chosen multiplayer scenario resumed from its file; the session's result.
    int32_t LoadScenarioSession();
    void ShowScenarios();
    /// Pages 2 (places one to three) and 3 (four to eleven) of the hall of fame; the three
    /// buttons of the view shown again; the question before "Clear" resets the file.
    void ShowHallOfFameTop();
    void ShowHallOfFameNext();
    void ShowHallOfFameButtons();
    void AskClearHallOfFame();
    /// The page protocol's first steps: clear the page, fade to black, show the background.
    void BeginPage(const char* bitmapName);
    /// The page protocol's last step: update the main window, fade-in pending, the page id.
    void EndPage(int32_t page);

    // Controls (positions and sizes in pixels of the 640 x 480 screen) ---------------------
    host::Window* CreateButton(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                               host::ColorRef textColour, host::ColorRef highlight, host::ColorRef shadow,
                               host::ColorRef frameColour, host::Font* font, int32_t normalFrame,
                               int32_t disabledFrame);
    host::Window* CreateSwatchButton(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                     host::ColorRef textColour, host::ColorRef background, host::ColorRef highlight,
                                     host::ColorRef shadow, host::ColorRef frameColour, host::Font* font);
    host::Window* CreateFrameButton(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                    host::ColorRef textColour, host::ColorRef highlight, host::ColorRef shadow,
                                    host::ColorRef frameColour, host::Font* font, int32_t normalFrame);
    host::Window* CreateSpriteButton(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                     host::ColorRef textColour, host::Font* font, int32_t normalFrame,
                                     int32_t pressedFrame, int32_t disabledFrame);
    host::Window* CreateEdit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t lengthLimit,
                             const char* initialText, host::ColorRef textColour, host::ColorRef background,
                             host::Font* font, const char* allowedChars);
    host::Window* CreateListBox(int32_t x, int32_t y, int32_t width, int32_t height, host::ColorRef textColour,
                                host::ColorRef background, host::Font* font);
    host::Window* CreateLabel(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                              host::ColorRef textColour, host::ColorRef background, host::Font* font);
    host::Window* CreateCentredLabel(const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                                     host::ColorRef textColour, host::ColorRef background, host::Font* font);
    host::Window* CreateScrollBar(int32_t x, int32_t y, int32_t width, int32_t height, int32_t vertical,
                                  host::ColorRef background);
    host::Window* CreateUpDown(int32_t x, int32_t y, int32_t width, int32_t height, int32_t vertical, int32_t lower,
                               int32_t upper, int32_t position, host::Window* buddy);
    host::Window* CreateCheckBox(int32_t x, int32_t y, int32_t width, int32_t height, host::ColorRef background);
    host::Window* CreateComboBox(int32_t x, int32_t y, int32_t width, int32_t height, host::ColorRef textColour,
                                 host::ColorRef background, host::Font* font);

    // Drawn items ---------------------------------------------------------------------------
    /// A portrait of a person with details (64 x 64); the person may go afterwards.
    int32_t AddPortrait(CEntity* person, int32_t x, int32_t y);
    int32_t AddSprite(CSpriteSet* spriteSet, int32_t spriteNumber, int32_t x, int32_t y);
    void RemovePortrait(int32_t itemId);
    void RemoveSprite(int32_t itemId);
    void DrawPortraits(const host::Rect& rect);
    void DrawSprites(const host::Rect& rect);

    // The element list ----------------------------------------------------------------------
    /// The first element whose handle (a window or an item id) is the value, or null.
    MenuControl* FindElement(uintptr_t value);
    MenuControl* FindElement(host::Window* window) { return FindElement(reinterpret_cast<uintptr_t>(window)); }
    MenuControl* FindComboBox();
    void DestroyElement(uintptr_t value);
    void ClearElements();
    void InvalidateElements();
    const std::vector<std::unique_ptr<MenuControl>>& Elements() const { return m_Elements; }

    // The main window's messages for the controls --------------------------------------------
    intptr_t OnScroll(int request, int16_t thumb, host::Window* scrollBar);
    intptr_t OnCtlColorEdit(uintptr_t deviceContext, host::Window* control);
    intptr_t OnCtlColorListBox(uintptr_t deviceContext, host::Window* control);
    intptr_t OnCtlColorStatic(uintptr_t deviceContext, host::Window* control);
    intptr_t OnCtlColorScrollBar(uintptr_t deviceContext, host::Window* control);
    /// WM_DRAWITEM of an owner-drawn button; returns 1.
    intptr_t DrawButton(host::Window* mainWindow, const host::DrawItem* item);
    /// Before every paint while the window is shown: surfaces, sound, music after a task switch.
    void RestoreSurfaces();

    // Drawing (fills of the primary surface, palette and fonts) -------------------------------
    void FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour);
    void FillBox(int32_t left, int32_t top, int32_t right, int32_t bottom, uint8_t colour);
    void VerticalLine(int32_t x, int32_t top, int32_t bottom, uint8_t colour);
    void HorizontalLine(int32_t y, int32_t left, int32_t right, uint8_t colour);
    /// The page palette, remap table, palette block and GDI palette from a background bitmap.
    host::GdiPalette* BuildPalette(host::Window* window, CBMP* bitmap);
    uint8_t NearestColour(host::ColorRef colour) const;
    std::unique_ptr<host::Brush> CreateColourBrush(host::ColorRef colour) const;

    // State the pages and the restore step share ----------------------------------------------
    const host::PaletteEntries& PagePalette() const { return m_PagePalette; }
    const uint8_t* RemapTable() const { return m_RemapTable.data(); }
    host::GdiPalette* Palette() const { return m_pPalette.get(); }
    const CPaletteBlock* PaletteBlock() const { return m_pPaletteBlock.get(); }
    host::Font* LargeFont() const { return m_pLargeFont.get(); }
    host::Font* SmallFont() const { return m_pSmallFont.get(); }
    /// Makes the two menu fonts on the main window's context.
    void CreateFonts();
    CSpriteSet* MenuButtons() const { return m_pMenuButtons.get(); }
    CSpriteSet* Flags() const { return m_pFlags.get(); }
    CFaceSet* FaceSet() const { return m_pFaceSet.get(); }
    /// Loads the menu-button and flag sprite sets and the menu face set (remapped).
    void LoadMenuArt();
    int32_t Page() const { return m_Page; }
    void SetPage(int32_t page) { m_Page = page; }
    bool FadeInPending() const { return m_FadeInPending; }
    void SetFadeInPending(bool pending) { m_FadeInPending = pending; }
    bool RestorePending() const { return m_RestorePending; }
    /// The background surface the restore step checks (the page machine's).
    void SetBackgroundSurface(std::shared_ptr<host::Surface> surface) { m_pBackground = std::move(surface); }
    /// How the page shows its background again after a lost surface (the page machine's).
    void SetBackgroundReload(std::function<void()> reload) { m_BackgroundReload = std::move(reload); }
    host::Window* ParentWindow() const { return m_pMainWindow; }
    const host::WindowProc& SavedClassProc(MenuClass cls) const { return m_SavedClassProcs[cls]; }
    /// The Delete key in the list of page 17: deletes the selected multiplayer saved game.
    void DeleteMultiplayerSavedGame(host::Window* listBox);

    // Services: credits, display modes, heads (front_end_services.cpp) ------------------------
    /// Plays the credits video from the CD drive, then shows the main menu again.
    void PlayCredits();
    /// Which of 640 x 480, 800 x 600 and 1024 x 768 the display offers at 8 bits per pixel.
    void ProbeDisplayModes();
    /// Counts the male and female heads of the face set and fills the face variations.
    void CountHeads();
    void RequestRedraw() { m_FadeInPending = true; }
    bool ModeAvailable(int32_t width) const;
    /// Notes one mode the display offers.
    void MarkDisplayMode(uint32_t width, uint32_t height);
    int32_t FirstFemaleHead() const { return m_FirstFemaleHead; }
    int32_t FemaleHeadCount() const { return m_FemaleHeadCount; }
    const uint8_t* FaceVariations() const { return m_FaceVariations.data(); }
    PlayerSetup& Leader() { return m_Leader; }
    GameOptions& MultiplayerOptions() { return m_MultiplayerOptions; }
    void Paint(const host::Rect& rect);
    void OnMinimise();

    // Lists the main menu reads, the hall of fame and the start-up switches ------------------
    /// Reads the 11 entries from the file (rebuilt when it cannot be read); a record the file
    /// does not hold whole leaves its entry as it was.
    void LoadHallOfFame();
    const HallOfFameEntry& HallOfFame(int slot) const { return m_HallOfFame[static_cast<size_t>(slot)]; }
    uint8_t HallOfFameIsDefault() const { return m_HallOfFameIsDefault; }
    /// The buttons of pages 2 and 3 ("Next Best" or "Top Quellatro", "Clear", "Exit") and the
    /// question's label, "Yes" and "No"; null where there is none.
    enum HallOfFameControl { kHallOfFameMove, kHallOfFameClear, kHallOfFameExit, kHallOfFameQuestion,
                             kHallOfFameYes, kHallOfFameNo, kHallOfFameControlCount };
    host::Window* HallOfFameControlWindow(int index) const;
    /// The saved games on disk: slots 1 to 12 of "Saved Games" packed in slot order, and every
    /// .011 and .012 file of "Multiplayer Saved Games", newest first.
    void ScanSavedGames();
    void ScanMultiplayerSavedGames();
    /// One "[date] - name" line per saved game at the end of the list box; the multiplayer
    /// form empties the list box first.
    void FillSavedGameList(host::Window* listBox);
    void FillMultiplayerSavedGameList(host::Window* listBox);
    /// Reads the options of the saved game at a list position into the options (or the
    /// multiplayer options) and describes them; empty when the file holds none.
    void DescribeSavedGame(int32_t position, std::string& text);
    void DescribeMultiplayerSavedGame(int32_t position, std::string& text);
    /// The saved games found, by list position.
    struct SavedGame {
        std::string m_Date;
        std::string m_Name;
        std::string m_FileName;
        host::SystemTime m_Time;  // multiplayer saved games only
    };
    const std::array<SavedGame, 12>& SavedGames() const { return m_SavedGames; }
    const std::array<uint8_t, 12>& SlotPresent() const { return m_SlotPresent; }
    int32_t AutoSavePosition() const { return m_AutoSavePosition; }
    const std::vector<SavedGame>& MultiplayerSavedGames() const { return m_MultiplayerSavedGames; }
    int32_t ConnectionsAwaited() const { return m_ConnectionsAwaited; }
    void SetConnectionsAwaited(int32_t count) { m_ConnectionsAwaited = count; }
    void LoadScenarioList();
    void LoadMultiplayerScenarioList();
    void LoadTutorialList();
    /// Index -1 forgets the chosen multiplayer scenario; an index past the list changes nothing.
    void SelectMultiplayerScenario(int32_t index);
    /// The names of a list, in order, at the end of a list box.
    void FillScenarioList(host::Window* listBox);
    void FillMultiplayerScenarioList(host::Window* listBox);
    void FillTutorialList(host::Window* listBox);
    const std::vector<ScenarioEntry>& Scenarios() const { return m_Scenarios; }
    const std::vector<ScenarioEntry>& MultiplayerScenarios() const { return m_MultiplayerScenarios; }
    const std::vector<ScenarioEntry>& Tutorials() const { return m_Tutorials; }

    // The registry's pre-game settings (each group's fallbacks written when its first value is
    // missing) ------------------------------------------------------------------------------
    /// The three names of the leader, at most 13 characters each.
    void LoadLeaderNames();
    /// Gender, ethnic group, head and face parts of the leader, first-run looks when missing.
    void LoadLeaderLooks();
    /// The ten option values into the options or the multiplayer options.
    void LoadOptions();
    void LoadMultiplayerOptions();

    GameSetup& Setup() { return m_GameSetup; }
    GameOptions& Options() { return m_Options; }
    int32_t SavedGameCount() const { return m_SavedGameCount; }
    int32_t AutoSavePresent() const { return m_AutoSavePresent; }
    /// The entry the application gave (the lobby entry once a lobby launched the program).
    int Entry() const { return m_Entry; }
    /// The window of a main-menu button, 0 "New Game" .. 7 "Quit"; null off page 1.
    host::Window* MainMenuButton(int index) const;

    /// The entry a lobby launch turns every entry into.
    static constexpr int kLobbyEntry = 5;
    /// The buttons of page 4.
    enum NewGameControl { kChangeDetails, kGameOptions, kStartGame, kCancelNewGame, kNewGameControlCount };
    /// The window of a page-4 button; null off page 4.
    host::Window* NewGameButton(int index) const;
    /// The controls of page 5 (the colour swatches apart).
    enum DetailsControl { kGenderButton, kHeadBack, kHeadForward, kFaceBack, kFaceForward, kDetailsOk,
                          kDetailsCancel, kFirstNameField, kNickNameField, kLastNameField, kDetailsControlCount };
    /// The window of a page-5 control or colour swatch 0..3; null off page 5.
    host::Window* DetailsControlWindow(int index) const;
    host::Window* ColourButton(int colour) const;
    /// The variation index (0..999) of each gender's face.
    int32_t FaceVariation(int female) const { return female ? m_FemaleVariation : m_MaleVariation; }
    void SetFaceVariation(int female, int32_t index) { (female ? m_FemaleVariation : m_MaleVariation) = index; }
    /// The controls of pages 6 and 13.
    enum OptionsControl { kTypeNormal, kTypeScenarios, kTypeShortGame, kRes640, kRes800, kRes1024, kEconomyWeak,
                          kEconomyNormal, kEconomyStrong, kOpponentsPassive, kOpponentsNormal, kOpponentsAggressive,
                          kOpponentsRandom, kRestoreDefaults, kAdvancedOptions, kOptionsOk, kOptionsCancel, kMoneyBar,
                          kHoodsBar, kBusinessesBar, kMoneyField, kHoodsField, kBusinessesField,
                          kOptionsControlCount };
    /// The window of a control of page 6 or 13; null off those pages.
    host::Window* OptionsControlWindow(int index) const;
    /// The controls of pages 8 and 15.
    enum ShortGameControl { kPowerButton, kWealthButton, kTerritoryButton, kShortGameOk, kShortGameCancel, kPowerBar,
                            kWealthBar, kTerritoryBar, kPowerField, kWealthField, kTerritoryField,
                            kShortGameControlCount };
    host::Window* ShortGameControlWindow(int index) const;
    /// The controls of pages 7 and 14.
    enum ScenarioControl { kLoadScenario, kScenarioCancel, kScenarioList, kScenarioControlCount };
    host::Window* ScenarioControlWindow(int index) const;
    host::Window* DescriptionLabel() const { return m_DescriptionLabel; }
    /// The buttons of pages 9 and 16, and the five switches' check buttons.
    enum AdvancedControl { kAdvancedOk, kAdvancedDefaults, kAdvancedCancel, kAdvancedControlCount };
    host::Window* AdvancedControlWindow(int index) const;
    host::Window* SwitchButton(int index) const;
    /// The goal text of a short-game page, or null.
    host::Window* GoalLabel() const { return m_GoalLabel; }
    /// The controls of pages 10 and 17, of page 11 and of the overview (null while a narration
    /// plays).
    enum LoadControl { kLoadGameButton, kLoadCancel, kLoadList, kLoadControlCount };
    host::Window* LoadControlWindow(int index) const;
    host::Window* LoadDescriptionLabel() const { return m_LoadDescriptionLabel; }
    enum TutorialControl { kLoadTutorial, kTutorialCancel, kTutorialList, kTutorialOverview, kTutorialControlCount };
    host::Window* TutorialControlWindow(int index) const;
    host::Window* TutorialDescriptionLabel() const { return m_TutorialDescriptionLabel; }
    enum OverviewControl { kOverviewPrevious, kOverviewCancel, kOverviewNext, kOverviewControlCount };
    host::Window* OverviewControlWindow(int index) const;
    int32_t OverviewSlide() const { return m_OverviewSlide; }
    int32_t OverviewSlideCount() const { return static_cast<int32_t>(m_OverviewPictures.size()); }
    int32_t NarrationKey() const { return m_NarrationKey; }
    /// The controls of page 12 (the leader's buttons are page 5's, DetailsControl).
    enum MultiplayerControl { kJoinGame, kMultiplayerLoadGame, kMultiplayerGameOptions, kCreateGame,
                              kMultiplayerStartGame, kMultiplayerCancel, kSessionNameField, kConnectionList,
                              kSessionList, kPlayerList, kMultiplayerControlCount, kMultiplayerFirstName,
                              kMultiplayerNickName, kMultiplayerLastName };
    /// The window of a page-12 control (also the three name fields); null off page 12.
    host::Window* MultiplayerControlWindow(int index) const;
    host::Window* SessionColourButton(int colour) const;
    /// The main menu's buttons.
    enum MainMenuControl { kNewGame, kContinue, kLoadGame, kMultiplayerGame, kTutorial, kHallOfFame, kCredits,
                           kQuit, kMainMenuControlCount };

private:
    void OnMainMenuCommand(host::Window* control);
    void OnHallOfFameCommand(host::Window* control);
    /// The portrait, the three names and the figures of one entry of a hall-of-fame view.
    void ShowHallOfFameLeader(int32_t slot, CEntity& person, int32_t portraitX, int32_t portraitY, int32_t x,
                              int32_t y, int32_t width);
    void OnNewGameCommand(host::Window* control);
    void OnDetailsCommand(host::Window* control, int notification);
    void OnMultiplayerCommand(host::Window* control, int notification);
    /// Clears page 12 and forgets its controls, portrait and flags.
    void LeaveMultiplayerPage();
    /// The leader's controls of page 5, which the multiplayer page shares (its portrait at y 40);
    /// 0 when the control is none of them.
    int32_t OnLeaderCommand(host::Window* control, int notification, int32_t portraitY);
    void OnOptionsCommand(host::Window* control);
    /// Page 6 (0) or 13 (1), laid out over the present options.
    void BuildOptionsPage(int32_t multiplayer);
    /// Disables the chosen button of a group of page 6 or 13 and enables the others (the
    /// resolutions the display lacks stay disabled).
    void SelectInGroup(int32_t first, int32_t count, int32_t chosen);
    void OptionsPageDone(int32_t send);
    /// A grey horizontal scroll bar (16 high) over a range at a position, and beside it the
    /// read-only, disabled digit field (64 x 16) showing a value.
    void CreateValueBar(int32_t barX, int32_t y, int32_t barWidth, int32_t low, int32_t high, int32_t position,
                        int32_t fieldX, int32_t digits, int32_t shown, host::Window*& bar, host::Window*& field);
    void BuildShortGamePage(int32_t multiplayer);
    void BuildScenarioPage(int32_t page);
    void OnScenarioCommand(host::Window* control, int notification);
    /// The game set-up's file name (the folder and the entry's file) and description.
    void ChooseGameFile(const char* folder, const ScenarioEntry& entry);
    /// Makes a goal (0 power, 1 wealth, 2 territory) the page's; with write its game type too.
    void ChooseGoal(int32_t goal, int32_t multiplayer, bool write);
    void WriteGoals(int32_t multiplayer, const GameOptions& options);
    void OnShortGameCommand(host::Window* control);
    void BuildAdvancedPage(int32_t page);
    void ShowSwitchButton(int32_t index);
    void OnAdvancedCommand(host::Window* control);
    /// The selected line of a list box, or -1.
    static int32_t ListSelection(host::Window* listBox);
    /// Removes a page's description label and forgets it.
    void DropLabel(host::Window*& label);
    /// The list pages' description at 64, 226 in place of the old one; the page's button to
    /// take the selection is enabled.
    void ShowDescription(host::Window*& label, const char* text, host::Window* button);
    void BuildLoadPage(int32_t page);
    void OnLoadCommand(host::Window* control, int notification);
    /// Page 17's "Load Game": the saved game's session resumed, the host waiting for the others.
    void ResumeMultiplayerSavedGame(int32_t position);
    void OnTutorialCommand(host::Window* control, int notification);
    void OnOverviewCommand(host::Window* control);
    /// Slide n of the overview: its picture (palette kept) and its narration.
    void ShowOverviewSlide(int32_t slide);
    /// Reads an overview's table; 0 when it is missing or has no slides.
    int32_t LoadOverview(int32_t tutorial);
    /// Slide 0 with its own palette, the menu buttons remapped to it, its narration, page 18.
    void ShowFirstSlide();
    void StartNarration();
    void EndOverview();
    /// The idle step's part on pages 17 and 18.
    void IdleMultiplayerLoad();
    void IdleOverview();
    void StopNarration();
    /// The lobby's part of the entry; 1 when the program was launched by a lobby.
    int32_t TakeLobbyLaunch();
    /// The two interface sheets of the current release; otherwise the update-error box.
    void CheckInterfaceFiles();
    /// Creates a control, subclasses it with its kind's procedure and records its element.
    MenuControl* AddControl(uint8_t kind, MenuClass cls, host::ControlClass hostClass, uint32_t style,
                            uint32_t exStyle, const char* text, int32_t x, int32_t y, int32_t width, int32_t height);
    /// The colour with its index in the GDI palette.
    void TakeColour(host::ColorRef colour, host::ColorRef& field, uint8_t& index) const;
    void Release(MenuControl& element);

    host::Window* m_pMainWindow = nullptr;
    void* m_hInstance = nullptr;
    std::shared_ptr<host::Surface> m_pBackground;
    std::function<void()> m_BackgroundReload;
    std::array<host::WindowProc, kMenuClassCount> m_SavedClassProcs;
    std::vector<std::unique_ptr<MenuControl>> m_Elements;
    host::Surface* m_pPrimary = nullptr;
    host::PaletteEntries m_PagePalette{};
    std::array<uint8_t, 256> m_RemapTable{};
    std::unique_ptr<host::Font> m_pLargeFont;
    std::unique_ptr<host::Font> m_pSmallFont;
    std::unique_ptr<CPaletteBlock> m_pPaletteBlock;
    std::unique_ptr<host::GdiPalette> m_pPalette;
    std::unique_ptr<CSpriteSet> m_pMenuButtons;
    std::unique_ptr<CFaceSet> m_pFaceSet;
    std::unique_ptr<CSpriteSet> m_pFlags;
    int32_t m_NextItemId = 32768;
    uint8_t m_640Available = 0;
    uint8_t m_800Available = 0;
    uint8_t m_1024Available = 0;
    PlayerSetup m_Leader;
    GameOptions m_MultiplayerOptions;
    int32_t m_FirstFemaleHead = 0;
    int32_t m_FemaleHeadCount = 0;
    std::array<uint8_t, 1000> m_FaceVariations{};
    int32_t m_Page = 1;
    bool m_FadeInPending = false;
    int m_Entry = 0;
    bool m_RestorePending = false;
    std::string m_BackgroundName;
    uint8_t m_HallOfFameIsDefault = 0;
    std::array<HallOfFameEntry, kHallOfFameEntries> m_HallOfFame;
    std::array<host::Window*, kHallOfFameControlCount> m_HallOfFamePage{};
    GameOptions m_Options;
    int32_t m_SavedGameCount = 0;
    int32_t m_AutoSavePresent = 0;
    int32_t m_AutoSavePosition = 0;
    std::array<uint8_t, 12> m_SlotPresent{};
    std::array<SavedGame, 12> m_SavedGames;
    std::vector<SavedGame> m_MultiplayerSavedGames;
    int32_t m_ConnectionsAwaited = 0;
    host::Window* m_LoadDescriptionLabel = nullptr;
    host::Window* m_TutorialDescriptionLabel = nullptr;
    std::array<host::Window*, kLoadControlCount> m_LoadPage{};
    std::array<host::Window*, kTutorialControlCount> m_TutorialPage{};
    std::array<host::Window*, kOverviewControlCount> m_OverviewButtons{};
    std::vector<std::string> m_OverviewPictures;
    std::vector<std::string> m_OverviewNarrations;
    int32_t m_OverviewSlide = 0;
    bool m_OverviewButtonsDue = false;
    int32_t m_NarrationKey = -1;
    GameSetup m_GameSetup;
    std::array<host::Window*, kMainMenuControlCount> m_MainMenu{};
    std::array<host::Window*, kNewGameControlCount> m_NewGamePage{};
    int32_t m_PortraitItem = 0;
    std::array<int32_t, 2> m_FlagItems{};
    host::Window* m_SummaryLabel = nullptr;
    PlayerSetup m_LeaderBackup;
    GameOptions m_OptionsBackup;
    GameOptions m_MultiplayerOptionsBackup;
    std::array<uint8_t, 4> m_StartupSwitchesBackup{};
    uint8_t m_MouseSwitchBackup = 0;
    std::array<host::Window*, kShortGameControlCount> m_ShortGamePage{};
    std::vector<ScenarioEntry> m_Scenarios;
    std::vector<ScenarioEntry> m_MultiplayerScenarios;
    std::vector<ScenarioEntry> m_Tutorials;
    std::array<host::Window*, kScenarioControlCount> m_ScenarioPage{};
    host::Window* m_DescriptionLabel = nullptr;
    host::Window* m_GoalLabel = nullptr;
    std::array<host::Window*, kAdvancedControlCount> m_AdvancedPage{};
    std::array<host::Window*, 5> m_SwitchButtons{};
    int32_t m_MaleVariation = 0;
    int32_t m_FemaleVariation = 0;
    std::array<host::Window*, kDetailsControlCount> m_DetailsPage{};
    std::array<host::Window*, 4> m_ColourButtons{};
    std::array<host::Window*, kMultiplayerControlCount> m_MultiplayerPage{};
    std::array<bool, 4> m_SwatchShowsColour{};
    std::array<host::Window*, kOptionsControlCount> m_OptionsPage{};
};

extern CFrontEnd* g_pFrontEnd;

/// A font at a size in tenths of a point (width 0: the face's own); attributes bit 0 bold, 1
/// italic, 2 underline, 3 strike-out; with the fixed resolution at 96 dots per inch.
std::unique_ptr<host::Font> CreateMenuFont(host::DeviceContext* dc, const char* faceName, int32_t height,
                                           int32_t width, int32_t attributes, int32_t fixedResolution);
/// Reads and empties the online service's launch data (ONLINESVC) into the options: 1 when 80
/// letters were there, else 0 with everything left as it was.
int32_t DecodeLaunchSettings(GameOptions* options);
/// The enumeration callback of ProbeDisplayModes: marks the mode; 1 to go on.
int32_t DisplayModeCallback(const host::DisplayMode& mode, CFrontEnd* frontEnd);
/// Male head numbers without a picture become the next or previous one that has one.
int32_t NextMaleHead(int32_t head);
int32_t PreviousMaleHead(int32_t head);
/// The draw alternation of the owner-drawn buttons (shared by all of them, never reset).
extern int32_t DrawAlternation;
/// The hall-of-fame slot (0..10) the local player's leader last got, or -1.
extern int32_t HallOfFameHighlight;

/// 1 when time a is later than b, -1 when earlier, 0 when equal, by year, month, day, hour,
/// minute and second (the day of the week and the milliseconds do not count).
int32_t CompareSaveTimes(const host::SystemTime& a, const host::SystemTime& b);
/// Cuts a text at its last dot; a dot that opens the text does not count.
void StripExtension(char* text);
/// A sum of money as the game writes it ("$250,000").
std::string MoneyText(int32_t amount);

/// The options summary of pages 4 and 6: the game type's sentence, then resolution, economy and
/// opponents on lines of their own.
std::string OptionsSummaryText(const GameOptions& options);
/// The multiplayer page's form: the same sentences with spaces between the three values.
std::string MultiplayerOptionsSummaryText(const GameOptions& options);
/// Reads the five start-up switches (SP_SOUND, SP_CD, SP_VSYNC, SP_MMX, SP_MOUSE), writing their
/// first-run values when SP_SOUND is missing.
void LoadStartupSwitches();

