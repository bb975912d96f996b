// The management screen set (window type 13): one screen-sized window on the management layer
// showing two facing pages on a desk, each chosen by a panel mode. It owns the pages' art (30
// sprite sheets, fonts, the layout tables of the screen width), the roster and people lists, the
// page objects other parts fill, and the per-frame step that runs the pages, sends the player's
// commands to the page handlers and carries the player out of the management layer through the
// leave sequence (question, weekly save, fade, close).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "orders/business_type_list.h"
#include "orders/order_choices.h"
#include "orders/order_target_overlay.h"
#include "orders/person_action_state.h"
#include "orders/target_picker.h"
#include "persistence/save_slot_panel.h"
#include "screens/accountant_pages.h"
#include "screens/diplomacy_pages.h"
#include "screens/lawyer_pages.h"
#include "screens/order_page.h"
#include "screens/person_rows.h"
#include "screens/review_pages.h"
#include "foundation/bit_grid.h"
#include "screens/screen_layout.h"
#include "ui/window.h"
#include "weekly/newspaper.h"
#include "weekly/week_report_panel.h"

class CFaceSet;
class CPortrait;
class CSpriteSet;
class CText;
class CTextLabel;
class CTextField;
class CListBox;
class CGangMember;
class CGangLeader;
class COrder;
class CPerson;
class CGangster;
class CLieutenant;
class CMapWindowBase;
class CCrimeEvent;
class CEntity;
struct CPersonDetails;
struct PlacementRecord;
struct ScreenSpriteElement;

/// A page's saved view: tabs, view selector and selections (-1 for none).
struct PageViewState {
    uint8_t tabA = 0;
    uint8_t tabB = 0;
    int32_t viewSelector = -1;
    int32_t selection[5] = {-1, -1, -1, -1, -1};
    uint8_t valid = 0;
};

/// Page objects whose contents later parts of the screens fill; empty until then.

inline constexpr int kScreenSheetCount = 30;
inline constexpr int kFixedLabelCount = 11;

class CGameScreen : public CWindow {
public:
    CGameScreen(int32_t x, int32_t y, int32_t width, int32_t height);
    ~CGameScreen() override;

    // The window's operations ---------------------------------------------------------------
    /// The index travels as the object value (a window index, or 9's text buffer).
    int32_t Notify(int32_t event, void* object, int32_t value) override;
    /// Event 9: the picker, the business type list, the team name or the save name takes the
    /// text of the field at `index`.
    void OnTextEntered(int32_t index);
    void OnCreate(host::Window* mainWindow) override;
    void Update() override;
    /// While a network action waits for the host: once its own command is back, its completion
    /// runs and the screen is free again.
    void FinishNetworkAction();
    void OnClose() override;
    /// The window, then the left and the right page by their modes, under the world lock; the
    /// palette comes back on the second frame.
    void Draw() override;
    int32_t GetCursorForHit(int32_t hit) override;
    /// The command under the pointer; leaves the hover text and help topic of its element.
    int32_t HitTest() override;
    void DrawFrame() override {}
    void ResetSurfaces(host::Window* mainWindow) override;
    int32_t GetHelpTopic(int32_t hit) override;

    // Life cycle ------------------------------------------------------------------------------
    void ResetState();
    void FreeContent();
    void EnterScreens();
    void ReloadArt(host::Window* mainWindow);
    void LoadSheets();
    void LoadFonts();
    void BuildSheetHitMasks();
    static void PlayClickSample();

    // Screen elements -------------------------------------------------------------------------
    void DrawElement(const ScreenSpriteElement& e);
    void DrawButton(const ScreenSpriteElement& e, int32_t state);
    void DrawElementFrame(const ScreenSpriteElement& e, int32_t n);
    void DrawAtRowPosition(const ScreenButtonRow& row, const ScreenSpriteElement& e, int32_t i);
    void DrawButtonRow(const ScreenButtonRow& row, const uint8_t* states);
    void DrawTextItem(const ScreenTextElement& e, CTextLabel* label, int32_t state, int32_t colourOverride = 0);
    void StampElement(const ScreenSpriteElement& e);
    void DrawNumberLeadGlyph(int32_t x, int32_t y, int32_t w, int32_t h, const ScreenSpriteElement& digits, int32_t value);
    void DrawSignedNumber(int32_t x, int32_t y, int32_t w, int32_t h, const ScreenSpriteElement& digits, int32_t value);
    void DrawNumberTrailGlyph(int32_t x, int32_t y, int32_t w, int32_t h, const ScreenSpriteElement& digits,
                              int32_t value);
    void DrawNumber(int32_t x, int32_t y, int32_t w, int32_t h, const ScreenSpriteElement& digits, int32_t value);
    void InvalidateElement(const ScreenSpriteElement& e);
    void InvalidateRowPicture(const ScreenButtonRow& row);
    void InvalidateRowPosition(const ScreenButtonRow& row, const ScreenSpriteElement& e, int32_t i);
    void InvalidateFrames(const ScreenSpriteElement& e, int32_t count);
    void InvalidateTextElement(const ScreenTextElement& e);
    void InvalidateRect(int32_t x, int32_t y, int32_t w, int32_t h);
    int32_t IsMouseOnElement(const ScreenSpriteElement& e);
    int32_t HitElement(const ScreenSpriteElement& e, int32_t state);
    int32_t HitElementIf(const ScreenSpriteElement& e, int32_t enabled);
    int32_t HitElementTipBelow(const ScreenSpriteElement& e);
    int32_t HitElementTipAtCursor(const ScreenSpriteElement& e, int32_t flag);
    int32_t HitElementTipAtCursorUnless2(const ScreenSpriteElement& e, int32_t state);
    int32_t HitTextElement(const ScreenTextElement& e);
    int32_t HitButtonRow(const ScreenButtonRow& row);
    int32_t HitButtonRowEnabled(const ScreenButtonRow& row, const uint8_t* states);
    int32_t IsPointInElementRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t value);
    int32_t IsPointOnPortrait(CPortrait* portrait, int32_t x, int32_t y, int32_t value);
    CTextLabel* CreateTextItem(const ScreenTextElement& e, const char* text, int32_t colourOverride);
    CTextLabel* CreateFixedTextItem(const ScreenTextElement& e);
    CTextField* CreateTextField(const ScreenTextFieldElement& e);
    CListBox* CreateListBox(const ScreenListBoxElement& e);
    CListBox* CreateScrollList(const ScreenListBoxElement& e);
    /// The layout of a page group at this screen's width.
    const ScreenLayout& Layout(int group) const;

    // Panel painting (panel_painting.cpp, roster_painting.cpp, record_painting.cpp) ---------
    /// The money clip at (x, y) with the amount and its arrows in the states given.
    void PaintMoneyClip(int32_t x, int32_t y, int32_t amount, int32_t leftState, int32_t rightState);
    // The building window's actions on the management screens: the same game commands the
    // city map issues, applied at once outside a network game.
    void ActSetWage(CGangMember* member, int32_t wage);
    void ActToggleOpen(int32_t x, int32_t y, int32_t on);
    void ActToggleFlag(int32_t x, int32_t y, int32_t on);
    void ActShutDown(int32_t x, int32_t y);
    void ActSell(int32_t x, int32_t y);
    void ActSack(CGangMember* member);
    void ActTakeCharge(CGangLeader* leader, int32_t x, int32_t y);
    void PaintRightPageLayer();
    void PaintOrderCard();
    void PaintTargetPicker();
    void PaintOptionList();
    void PaintOverviewMapLeft();
    void PaintOverviewMapRight();
    void PaintSmallMapLeft();
    void PaintSmallMapRight();
    void PaintOverviewMapLights();
    void PaintSmallMapLights();
    void PaintLieutenantsPage();
    void PaintSkillListPage();
    void PaintHirePage();
    void PaintRivalMembersPage();
    void PaintAccountantPage();
    void PaintAccountsPage();
    void PaintLawyerPage();
    void PaintCasesPage();
    void PaintResourcesPage();
    void PaintResourcesRightPage();
    void PaintNewspaperPage();
    void PaintGraphsPage();
    void PaintSaveLoadPage();
    void PaintDiplomacyPage();
    /// The price, the cash and the buy button of the diplomacy page's purchase, on whichever page shows it.
    void PaintPurchaseBox();
    /// A tab row from a copy of the stored tab states, with tab `lit` (0..3, -1 none) lit.
    void PaintTabRow(int side, int32_t lit);
    /// The begin-week and help-pointer buttons in state 0.
    void PaintCornerButtons();
    /// Level 0..10 on the pip row whose first full pip is `full` and first half pip `half`.
    void PaintPips(const ScreenSpriteElement& full, const ScreenSpriteElement& half, int32_t level);
    /// A money amount in its text element: the state-2 colours when negative.
    void PaintAmount(const ScreenTextElement& e, CTextLabel* label, int32_t amount);
    /// The player's cash in money digits at the digit box.
    void PaintCash(const ScreenDigitBox& box);
    void PaintPortrait(const ScreenSpriteElement& frame, CPortrait* portrait);

    // Hot spots (hot_spots.cpp, page_hot_spots.cpp) -------------------------------------------
    int32_t HitTestPages();
    int32_t HitShortcutKeys();
    /// The money clip drawn by PaintMoneyClip at (x, y).
    int32_t HitMoneyClip(int32_t x, int32_t y, int32_t leftState, int32_t rightState);
    int32_t HitOverviewMapLeft();
    int32_t HitSmallMapLeft();
    int32_t HitOverviewMapRight();
    int32_t HitSmallMapRight();
    int32_t HitLieutenantsPage();
    int32_t HitRightPageLayer();
    int32_t HitSkillListPage();
    int32_t HitTargetPicker();
    int32_t HitOrderCard();
    int32_t HitOptionList();
    int32_t HitListScrollButtons(const ScreenLayout& layout, const uint8_t* states);
    int32_t HitPlacementChooser();
    int32_t HitHirePage();
    int32_t HitAccountantPage();
    int32_t HitAccountsPage();
    int32_t HitLawyerPage();
    int32_t HitCasesPage();
    int32_t HitResourcesPage();
    int32_t HitResourcesRightPage();
    int32_t HitNewspaperPage();
    int32_t HitGraphsPage();
    int32_t HitSaveLoadPage();
    int32_t HitDiplomacyPage();
    int32_t HitRivalMembersPage();
    /// The hover text of the element under the pointer to the hover help.
    void SetHoverText();
    /// A button tested in a state: its command, 0 when disabled or missed.
    int32_t HitButton(const ScreenSpriteElement& e, int32_t state) { return HitElement(e, state); }

    // Panel modes -----------------------------------------------------------------------------
    int32_t SetPanelMode(int32_t left, int32_t right);
    void ClearPages() { SetPanelMode(9, 9); }
    void ShowSkillLists();
    int32_t ShowHireLists();
    void ShowMapBeside(int32_t flag);
    void SaveLieutenantsView();
    void RestoreLieutenantsView();
    void SaveAccountantView();
    void RestoreAccountantView();
    void SaveLawyerView();
    void RestoreLawyerView();
    void ClearRosterNameMark(int32_t side);
    void ClearRosterPortraitMark(int32_t side);
    void ClearFollowerMark(int32_t side);
    void EndLieutenantWageEdit(int32_t side);
    void EndFollowerWageEdit(int32_t side);
    void ClearFollowerMarks(int32_t side);
    void ClearRosterMarks(int32_t side);
    void EndSkillRowWageEdit();
    void ClearSkillRowSelect();
    void CloseSkillSelection();
    void ClearHireRowMark();
    void ClearHireRow();
    void CloseHireSelection();
    void EndAccountantWageEdit();
    void EndLawyerWageEdit();
    void ClearRivalRowSelect();
    void ClearOrderMarks();
    void ClearOrderTargetMarks();
    void BeginLieutenantWageEdit(int32_t side);
    void BeginFollowerWageEdit(int32_t side);
    void BeginSkillRowWageEdit();
    void BeginAccountantWageEdit();
    void BeginLawyerWageEdit();
    void MarkHireRow();
    void MarkRivalRow();
    void SelectSkillRow();
    void SelectHireRow();
    int32_t SelectRosterName(int32_t side);
    int32_t SelectRosterTeam(int32_t side);
    int32_t SelectFollowerRow(int32_t side);

    // Roster and people lists -----------------------------------------------------------------
    void RefreshRoster();
    void RefreshAccountantCard();
    void RefreshLawyerCard();
    /// A staff card's five labels (first name, nickname, surname, wage, demand), portrait and
    /// status flags (1 held, 2 captive) from the layout group's "<person> ..." texts; all given
    /// back first, left empty without the person.
    void FillStaffCard(int group, const char* person, CTextLabel* (&labels)[5], CPortrait*& portrait,
                       uint8_t& flags, CGangMember* member);
    void EnterLieutenantsPage();
    void EnterAccountantPage();
    void EnterLawyerPage();
    void RebuildSkillLists();
    void ShowSkillListPage();
    void RebuildHireLists();
    void ShowHireListPage();
    void ClearAccountantChoices();
    void RedrawRosterLabels();
    void RedrawSkillRowLabels();
    void RedrawHireRowLabels();

    // Person actions the pages start (local, or through the host in a network game) --------
    /// Commit the edited wage to the person (the session's wage command in a network game).
    void ApplyLieutenantWage(CGangMember* member);
    void ApplyFollowerWage(CGangMember* member);
    void ApplyMemberWage(CGangMember* member);
    void ApplyAccountantWage();
    void ApplyLawyerWage();
    CGangMember* CurrentAccountant() const;
    CGangMember* CurrentLawyer() const;
    bool HasAccountant() const { return CurrentAccountant() != nullptr; }
    bool HasLawyer() const { return CurrentLawyer() != nullptr; }

    // Accountant screen pages -------------------------------------------------------------------
    void ShowAccounts();
    void ShowAccountantHistory();
    void ShowAccountantClient();
    /// The person card of a bribe target chosen in the order dialogs.
    void ShowBribeTarget(CPerson* person);
    void SetPersonCard(int32_t shown);
    /// The right page's close buttons on the accountant screen, by the open tab.
    void CloseAccountantTab();
    /// The target picker panel of the order dialogs: hidden, and its filter back to none.
    void HidePickerPanel() { m_bPickerShown = 0; }
    void ResetPickerFilter() { m_bPickerFilter = 0; }

    // Lawyer screen pages -------------------------------------------------------------------------
    void BuildMostWanted();
    void ShowCourtEntry();
    void PreviousCourtEntry();
    void NextCourtEntry();
    void ShowDefendant();
    void PreviousDefendant();
    void NextDefendant();
    void OpenElection();
    /// The right page's close buttons on the lawyer screen, by the open tab.
    void CloseLawyerTab();
    /// The court entry's places on the map: its merged places and its crime's own place.
    void ShowEntryPlace(CCourtEntry* entry);
    /// The text into detail lines 1 to 5 at the width of line 1; the rest is dropped.
    void WrapDetailText(const char* text);
    void ClearMapHighlight();
    /// The order detail box: the person and the order in detail lines 1 to 5, and the order's
    /// place highlighted on the open map. Without an order the lines are empty.
    void ShowOrderDetail(CEntity* person, const COrder* order);
    /// The order's area grid (blocks become their inner tiles) with the footprints on it.
    void ShowOrderArea(const COrder* order);
    /// The tile of the order's target person, with the premises test.
    void HighlightTargetPerson(const COrder* order);
    /// The order's target tile without the premises test, not centred.
    void HighlightOrderTile(const COrder* order);
    /// The tile alone on the highlight grid with its footprint, then to the open map; with the
    /// premises test business premises the gang does not know stay unmarked.
    void HighlightTile(int x, int y, bool premisesTest);
    void CentreOnHighlight();

    // Resources page ----------------------------------------------------------------------------
    void OpenEquipmentPage();
    void OpenEquipmentShop();
    void OpenVehiclePage();
    void OpenVehicleShop();
    void ShowHolderName();
    void EndEquipmentTab();
    void EndVehicleTab();
    void ResetEquipmentPage();
    /// The lieutenant of the page's holder slot; null for an empty slot.
    CGangMember* ResourceHolder();

    // Diplomacy screen pages ----------------------------------------------------------------------
    void ShowDiplomacyNews();
    /// Stance or toggle buttons 100..104 give 0..4.
    void ChooseStance(int32_t value);
    void ShowGangRows();
    void ShowInformants();
    void ShowIntelRows();
    void ShowPurchaseText();
    void BuyInformation();
    void ApplyIntelPicker();
    void ScrollIntelToPerson(CGangMember* person);
    /// The target picker's name field gives the keyboard back.
    void ReleasePickerFocus();

    // Screen commands (screen_commands.cpp) ---------------------------------------------------
    /// The pages whose push buttons share a pressed reference.
    enum PressGroup {
        kPressLists,
        kPressStaff,
        kPressResources,
        kPressNews,
        kPressGraphs,
        kPressOptions,
        kPressDiplomacy,
        kPressRival,
        kPressGroupCount
    };
    /// The pages by their navigation rules.
    enum class NavPage { OverviewSpread, SmallSpread, Lieutenants, Accountant, Lawyer, Newspaper, Graphs, Options,
                         Diplomacy, RivalList };
    /// A push button: the click, shown pressed and remembered until the release (a disabled
    /// one is neither).
    void PressButton(uint8_t& state, int group);
    /// The release rule of a page group: the command whose release action runs this frame, 0
    /// for none (the pointer left the button, or nothing was pressed).
    int32_t ReleasedCommand(int group);
    /// A Yes/No question at a page element, unless `asked`; Yes runs the routine.
    void AskQuestion(uint8_t& asked, const ScreenSpriteElement& at, const std::string& text,
                     void (CGameScreen::*routine)());
    /// The question text with a person's nickname and surname cut for display.
    static std::string PersonQuestion(const char* format, CGangMember* person);
    /// The navigation row from a page: 1 when the command was one of its ids.
    bool Navigate(int32_t command, NavPage from);
    /// Command 400: the click, the order ended where the page gives orders, leave state 4.
    void BeginWeek(bool endOrder);
    void OnOverviewMapCommand();
    void OnSmallMapCommand();
    void OnOverviewPanelCommand();
    void OnSmallMapPanelCommand();
    void UpdateMapPage();
    /// The map window of a page (2 overview, 4 small map); null when not open.
    CMapWindowBase* MapOfPage(int32_t mode) const;
    /// The view-flag message to a map window.
    void MapViewMessage(CWindow* map, uint32_t operation, uint32_t bits, CGangster* member = nullptr);

    // Page handlers (lieutenant_commands.cpp, list_commands.cpp, staff_commands.cpp,
    // resource_commands.cpp, report_commands.cpp) -----------------------------------------------
    void OnLieutenantsCommand();
    void UpdateLieutenantsPage();
    void OnSkillListCommand();
    void UpdateSkillListPage();
    void OnHireCommand();
    void UpdateHirePage();
    void OnAccountantCommand();
    void UpdateAccountantPage();
    void OnLawyerCommand();
    void UpdateLawyerPage();
    void OnPlanningCommand();
    void OnCourtPanelCommand();
    void OnEquipmentCommand();
    void UpdateEquipmentPage();
    void OnEquipmentPanelCommand();
    void UpdateEquipmentPanel();
    void OnNewspaperCommand();
    void UpdateNewspaperPage();
    void OnReportCommand();
    void UpdateReportPage();
    void OnOptionsCommand();
    void UpdateOptionsPage();
    /// The music track and its button as the CD player has them, unless both ambient switches
    /// hold the ambient track.
    void FollowCdPlayer();
    /// Stops the options page's test sound when one plays; the flag and the key are cleared.
    void StopTestSound();
    /// The frame's look at the test sound: one that has ended is stopped and forgotten.
    void PollTestSound();
    void OnDiplomacyCommand();
    void UpdateDiplomacyPage();
    void OnRivalListCommand();
    void UpdateRivalList();

    // The lieutenants page's shared routines (lieutenant_commands.cpp) -------------------------
    int32_t BeginPortraitDrag(int32_t item, CPortrait* portrait);
    void SelectLieutenant(int32_t slot);
    void AskPromoteCarried();
    void AskPromoteFollower();
    void PickNextOrderTarget();
    void DropOnLieutenantsPage();
    /// The selected lieutenant and follower row of a side (1 the left page, 0 the right).
    CGangster* SelectedLieutenant(int32_t side = 1) const;
    CPersonRow* SelectedFollowerRow(int32_t side = 1);
    int32_t FollowerCount() const;
    /// The pointer over the left page's half of the spread.
    bool PointerOnLeftPage() const;
    /// The lieutenant's and the follower's wage edits end (committed).
    void EndBothWageEdits();
    /// The promotion question with the extra weekly cost; none when it costs nothing more.
    void AskPromote(CGangMember* person, void (CGameScreen::*promote)());
    void AskHire();
    /// The hire question for the candidate's kind: replacing the accountant or lawyer asks
    /// while one is employed, a hood only where `hoodAsks`; then the action.
    void AskHireAs(void (CGameScreen::*hire)(), bool hoodAsks);
    /// The skill list's chosen member let go: wage edits ended, row cleared.
    void ClearSkillPerson();
    bool RowPortraitUnderPointer(const ScreenLayout& rows, const char* prefix, int row);
    void AskHireForLieutenant();
    void AskHireAsMember();
    /// The target picker of a staff tab: 1 the first person list, 2 and 5 the lawyer's cases.
    void OpenPickerTab(int32_t tab);
    /// The staff card's wage arrows 158 and 159, press and repeat.
    void StaffWageArrows(uint8_t* arrows);
    /// A staff order: the command into the order group, then the order dialog.
    void StartStaffOrder(int32_t command, int32_t choice);
    // The resources page (resource_commands.cpp).
    int32_t BeginItemDrag(int32_t item, const ScreenSpriteElement& element);
    /// The holder's item or vehicle chosen for a sale at half price.
    void PrepareSale(int32_t item, bool vehicle);
    /// The state of the open tab's page buttons 267 and 268.
    uint8_t* PagePressState(int32_t command);
    void GiveItem();
    void TakeBackItem();
    void BuyItem();
    void SellItem();
    void GiveVehicle();
    void TakeBackVehicle();
    void BuyVehicle();
    void SellVehicle();
    // The save, load and options page (options_commands.cpp).
    /// A question at the page's element, centred on the screen.
    void AskCentred(uint8_t& asked, const char* text, void (CGameScreen::*routine)());
    /// The load or overwrite question, a box of its own beside the screen's question box.
    void AskSaveLoad(const char* text);
    /// The tabs and panels that are open show on again.
    void ShowOpenOptionButtons();
    int32_t SliderTrackHeight() const;
    void NewCityConfirmed();
    void RestartConfirmed();
    /// A box without buttons, then the deferred step that starts the long operation.
    void ShowWaitNotice(const char* text, int32_t step);
    // The save and load page's own (the saved games').
    int32_t SlotHoldsGame(int32_t slot);
    std::string SlotName(int32_t slot);
    void ChooseLoadSlot(int32_t slot);
    void ChooseSaveSlot(int32_t slot);
    void LoadChosenGame();
    void SaveChosenGame();
    void RegenerateCity();
    void BuildNewCity();
    void ResetSaveLoadPanels();
    void ShowVolumeSliders();
    void ShowMusicOptions();
    void ApplyMusicOptions();
    void ApplyVolumeSliders();
    void FillObjectivesBox();
    void StartSaving();
    void ConfirmLoadOrSave();
    void CloseSaveLoadQuestion();
    void CloseSaveNameField();
    // The newspaper (weekly/newspaper_*.cpp).
    /// Frees the issue, makes the five labels when missing and composes a new issue.
    void RefreshNewspaper();
    /// After a load or a new city: the panels set up anew from the city in play, the newspaper
    /// composed again and the current pages entered again.
    void ReopenPanels();
    void ComposeNewspaper();
    /// Appends a story to the section of code 1..6; other codes add nothing.
    void AddNewsStory(int32_t section, const std::string& text);
    /// Takes the front page when it is free (the picture from the person when given); 1 then.
    int SetNewsFrontPage(const std::string& headline, const std::string& subHeadline, CEntity* pictured);
    /// The gang of the gang worker who runs the newspaper of that block; null for none.
    CGangLeader* NewspaperRunnerGang(int32_t blockX, int32_t blockY);
    void AddCrimeEventStory(CCrimeEvent* event);
    void AddDeathsHeader();
    void AddDeathStory(const CPersonDetails& record, int32_t x, int32_t y);
    /// The new police chief (fbi 0) or F.B.I. head.
    void AddNewOfficialStory(int fbi, CEntity* person);
    void AddRaidStory(int32_t x, int32_t y, int32_t value);
    void AddAppealStory(CEntity* religiousLeader);
    void AddDonationStory(CGangLeader* leader, int32_t amount);
    void AddTakeOverStory(int32_t x, int32_t y, int gang);
    void AddConstructionStory(int32_t x, int32_t y);
    void AddArrestStory(int32_t personId, CCrimeEvent* event, int tipOff);
    void AddTrialStory(CCrimeEvent* event, int outcome);
    void AddMayorWarningStory();
    void AddElectionStory();
    void AddGangElectionStory(int type, int gang);
    void AddElectionCalledStory();
    void AddCrackdownStory();
    void CheckTopHitmanHeadline();
    void CheckTerritoryHeadline();
    void CheckAssetsHeadline();
    void CheckIncomeHeadline();
    void CheckManpowerHeadline();
    void AddSeizureHeadline(CEntity* oldBoss, CEntity* newBoss);
    void AddBankruptcyHeadline(CEntity* leader);
    /// With the report's casualty page selected and its cursor on the first entry.
    void AddVictimsHeadline();
    void ChooseDefaultHeadline();
    void ChooseNewspaperTitle();
    /// The developer's report "Tobrin.txt": "text width *****" lines of the business names, the
    /// headlines and the newspaper names in their fonts, the stars where a text is too wide.
    void DumpTextWidths();
    /// The headline and sub-headline placed by the sub-headline's wrapped height, then the pages.
    void LayOutFrontPage();
    void PaginateNewspaper();
    void OpenNewspaper();
    /// Button 0..5 a section, 6 the front page.
    void SelectNewsSection(int32_t b);
    void ShowNewsSection(int32_t i);
    void NextNewsPage();
    void PreviousNewsPage();
    void InvalidateNewspaperPage();
    // The week report (the weekly cycle's).
    void DrawReportGraph();
    void UpdateReportGraphs();
    // The lawyer's witnesses and crimes pages.
    /// The week's witnesses (marked on the witness grid) and the court list, afresh.
    void BuildWeekLists();
    void ShowWitnesses();
    void OpenCrimesPage();
    void ShowCrime();
    void PreviousCrime();
    void NextCrime();
    /// Opens information category 0..4 of the last week (the review pages).
    void OpenInformation(int32_t category);
    /// A release on the review pages' buttons (223..228, 743).
    void StepInformation(int32_t command);

    // The review pages of the lieutenants screen (screens/review_pages.cpp).
    void CountOrders();
    /// The order cursor on the first order of the first group that has one; 0 when none has.
    int FindFirstOrder();
    void ResetEventPage();
    void CountDepartures();
    void CountGangEvents();
    void ResetTargetPage();
    /// 1 when the view has anything to show.
    int RewindEvents();
    int RewindDepartures();
    int RewindGangEvents();
    int RewindTargets();
    void ShowOrderPage();
    void ShowEventPage();
    void ShowEventSpot();
    void ShowDeparturePage();
    void ShowGangEventPage();
    void ShowTargetPage();
    /// The captive's associates and places, once per captive.
    void BuildTargetEntries();
    void ShowTargetEntry();
    void SelectDepartureGang(int32_t gang);
    void SelectGangEventGang(int32_t gang);
    /// Step the open view's cursor and show the item; 1 when it moved.
    int ReviewNext();
    int ReviewPrev();
    int ReviewNextSpot();
    int ReviewPrevSpot();
    // The views' cursors. A step moves only while there is a next (previous) item and
    // answers 1 when it moved; the orders step over empty groups, the events, departures
    // and gang events move the report's cursor along. The tests check the same without moving.
    int NextOrderItem();
    int PrevOrderItem();
    int HasNextOrderItem();
    int HasPrevOrderItem();
    int NextEventItem();
    int PrevEventItem();
    int HasNextEventItem();
    int HasPrevEventItem();
    int NextEventSpot();
    int PrevEventSpot();
    int HasNextEventSpot();
    int HasPrevEventSpot();
    int NextDepartureItem();
    int PrevDepartureItem();
    int HasNextDepartureItem();
    int HasPrevDepartureItem();
    int NextGangEventItem();
    int PrevGangEventItem();
    int HasNextGangEventItem();
    int HasPrevGangEventItem();
    int NextTargetItem();
    int PrevTargetItem();
    int HasNextTargetItem();
    int HasPrevTargetItem();
    int NextTargetEntry();
    int PrevTargetEntry();
    int HasNextTargetEntry();
    int HasPrevTargetEntry();
    void GoToOrder();
    int CanRepeatEventOrder();
    int RepeatEventOrder();
    /// An order issued from last week's events: the shown record cannot order again.
    void SpendEventRecord();
    /// The report's current record and person.
    const COrder* GetEventRecord();
    CEntity* GetEventPerson();
    /// When the report's current entry is not a departure and has spots: the spot count and
    /// index for them, 1.
    int SelectEventSpots();
    /// Clears the block grid and sets the block of every spot of the current event.
    void MarkEventBlocks(CBitGrid& grid);
    /// Clears the tile grid and sets every spot's tile with the footprint of its object.
    void MarkEventTiles(CBitGrid& grid);
    /// The member a team order under the order cursor was given to (groups 0-7), else null.
    CGangMember* GetOrderPerson();
    /// The order under the order cursor: an empty record when its list ran short, null past
    /// the last group.
    const COrder* GetCurrentOrder();
    /// Who carries the order out: the member, else the slot's lieutenant, the accountant or the
    /// lawyer.
    CEntity* GetOrderWorker();
    /// The one spot on the open map, centred.
    void MarkMapSpot(int x, int y);
    void ClearMapHighlights();

    // Actions of the orders (through the host in a network game) --------------------------------
    // The order dialog (orders/order_dialog.cpp).
    /// 1 opens the dialog; 0 closes it and everything it opened.
    void SetOrderDialogOpen(int32_t open);
    /// The order menu's choice set up for a new order.
    void OpenOrderChoice();
    /// A queued order shown read-only: `order`, or the recipient's one with the key (-1 the
    /// one at the shown index).
    void ShowQueuedOrder(int32_t key, COrder* order);
    /// The queued order with the key (-9999 the one shown) taken off and opened for editing.
    void EditQueuedOrder(int32_t key);
    void RefreshOrderDialog();
    /// The recipient line; `chosen` makes the slot's selected member the order's.
    void SetOrderRecipientLine(int32_t chosen);
    void OnOrderSelectionChanged();
    void ShowOrderTargetPerson();
    void OnPremisesPicked(int32_t value);
    /// The dialog's buttons for this frame's command: presses, then releases.
    void OrderDialogPress();
    void OrderDialogRelease();
    /// The OK button from the missing-input flags.
    void ApplyOkRule();
    void SetOrderLine(int line, const std::string& text);
    /// The view request to both map views that exist.
    void SendOrderMaps(uint32_t operation, uint32_t bits, CBitGrid* grid1, CBitGrid* selection);
    void ShowOrderSelection(uint32_t mode);
    void LeaveOrderSelectionModes();
    void CentreMapsOnSelection();
    /// The lieutenant of the selected roster slot; null for none.
    CGangster* OrderLieutenant() const;
    /// Employ police: one grid per crime category from the roster's queued team orders.
    void BuildPoliceCategoryGrids();
    void ShowPoliceCategory();
    /// The selected category's area over a candidate mask that takes every tile.
    void ShowPoliceCategoryAll();
    void HidePoliceCategory();
    // Issuing (orders/order_issue.cpp).
    void BuildOrder();
    void ConfirmRunningPlace();
    void SubmitOrder();
    void IssueOrder();
    void RequestCancelOrder();
    void CancelOrder();
    void ConfirmRepeatOrder();
    void RejectRepeatOrder();
    void ShowRepeatWarning();
    void RefitTeamOrders(CLieutenant* lieutenant, int32_t speak);
    void RefitLawyerOrders(CGangMember* lawyer, int32_t speak);
    void RefitAccountantOrders(CGangMember* accountant, int32_t speak);
    void UpdateTeamGauge(CLieutenant* lieutenant);
    /// The queued orders recounted and the order summary button set.
    void RecountQueuedOrders();
    // Levels, amounts and workload (orders/order_levels.cpp).
    void ShowOrderLevel();
    int32_t GetChoiceMaxPeople() const;
    static int32_t GetWorkloadGauge(uint32_t time);
    /// The working week in effort units; an accountant's order takes all of it.
    static constexpr int32_t kWeekWorkingTime = 12000;
    /// Levels 197 and 198, at once while the level control is shown.
    void OrderLevelPress();
    /// The amount into the price element with its text ("Cost $%i" ...); 0 prints nothing
    /// unless `always`.
    void ShowOrderAmount(int32_t amount, const char* format, bool always = false);
    void HideOrderAmount();
    // Recruit orders (orders/recruit_orders.cpp).
    void ShowRecruitTitle(int32_t kind);
    void RecruitKindPress();
    // Set-up orders and the front chooser (orders/business_setup_orders.cpp).
    int32_t FindFrontBuildings(int32_t x, int32_t y);
    void GetFrontTile(int32_t direction);
    void ShowFrontBuilding(int32_t found);
    void FrontChooserPress();
    void FrontChooserRelease();
    /// The set-up site of an issued (take) or cancelled (give back) order.
    void UpdateSetUpGrids(int32_t x, int32_t y, bool giveBack);
    int32_t m_nRepeatBox = -1;
    int32_t m_nRunningPlaceBox = -1;
    /// The workload gauges of the accountant and the lawyer, the queued orders per roster slot
    /// and in all, and the order summary button.
    int32_t m_nAccountantGauge = 0, m_nLawyerGauge = 0;
    int32_t m_anQueuedOrders[10] = {};
    int32_t m_nQueuedTotal = 0;
    uint8_t m_bOrderSummaryButton = 2;
    void ShowTargetPicker(int32_t open);
    /// The target picker's current mode selected again and its rows filled.
    void OpenPickerList();
    /// Makes the shown entry (-1 none) the selection and shows it on the maps.
    void SelectPickerEntry(int32_t entry);
    // The target picker and the business type list (orders/target_picker_screen.cpp,
    // orders/business_type_list.cpp, orders/candidate_pickers.cpp).
    void RefreshPickerRows();
    void RefreshPremisesRows();
    void OnTargetPickerClick();
    void UpdateTargetPicker();
    void ShowPersonOnMap(int32_t index);
    void ShowPremisesOnMap(int32_t index);
    /// Text typed into the field of window `index`: the picker, then the business type list,
    /// searches its rows by it when the field is its own. Gives 1 when one of them took it.
    int32_t TakeNameEntry(int32_t index);
    /// Takes a person who leaves out of the picker's kept lists, before the world changes.
    void DropTargetPerson(int32_t id);
    void ShowBusinessTypeList(int32_t open);
    void RefreshBusinessTypeRows();
    void OnBusinessTypeListClick();
    void UpdateBusinessTypeList();
    void ApplyBusinessType();
    /// Opens the picker on a candidate list with its filter; 0 (picker closed) when nothing
    /// is offered.
    int OpenCandidatePicker(int32_t list);
    int OpenAuditPicker();
    /// Person kind 26, 27 or 29 (hoods).
    int OpenRecruitPicker(int32_t kind);
    int OpenBusinessTypeList();
    void ResetCandidateFilters();
    /// One candidate list's filter back to its default bytes, or narrowed to the targets the
    /// order overlay holds for it.
    void DefaultCandidateFilter(int32_t list);
    void NarrowCandidateFilter(int32_t list);
    /// The picker's lists built afresh and the filters reset, as the screens come up.
    void PrepareOrderPickers();
    void FreeOrderPickers();
    void SendPickerView(uint32_t operation, uint32_t bits, CBitGrid* highlight, int32_t value = 0);
    void RefreshTargetRows(bool persons);
    void RefreshShownRows();
    void RunPickerSelection();
    void ShowPickerSelection();
    void CentrePickerMaps(int x, int y);
    // Of the order dialog and the front chooser, which the picker and the type list call.
    void SetOrderTargetPerson(CEntity* person);
    void ShowChoiceTargets();
    void OnBusinessSiteChanged();
    void ShowFrontChooser(int32_t on);
    void CommitTeamName(int32_t side);
    void ShowTeamName(int32_t side);
    /// The team-name field gone (with the screen's content).
    void HideTeamName();
    /// The roster's selections moved off empty slots (the second side also off the first's).
    void FixRosterSelection();
    // The person actions (orders/person_actions.cpp and the families' files).
    /// Posts the record (or applies it at once outside a network game).
    int PostPersonAction(std::vector<uint8_t> record);
    /// The local application of the action in flight.
    void RunLocalPersonAction();
    PersonActionState m_PersonAction;
    void SackLieutenant();
    void KillLieutenant();
    void SackFollower();
    void KillFollower();
    /// The selected lieutenant of a side (1 the left page, 0 the right) demoted, or his
    /// selected follower released.
    void DemoteLieutenant(int32_t side = 1);
    void PromoteFollower();
    void ReleaseFollower(int32_t side = 1);
    void AssignMember();
    void PromoteMember();
    void MoveFollower();
    void SackMember();
    void KillMember();
    void HireCandidateForLieutenant();
    void HireCandidate();
    void HireCandidateAsMember();
    void HireAllCandidates();
    void SackAccountant();
    void KillAccountant();
    void SackLawyer();
    void KillLawyer();
    void AssaultTarget();
    void DisposeOfTarget();
    void ReleaseTarget();
    void SetAccountantSwitch();
    void StopPayingPerson();
    /// After the gang stopped paying someone: the person card closed, the paid persons listed
    /// again (the picker hidden when none are left), no tab open.
    void ShowPaidPersonsAgain();

    // Game commands and refusals (orders/game_commands.cpp, orders/refusals.cpp) ----------------
    /// Applies one command of the host's order on this machine: this machine's own completes
    /// the pending action, another machine's runs its remote application.
    void ApplyCommand(const uint8_t* record, uint32_t length);
    /// Runs the action's local application at once outside a network game; in one, posts the
    /// command with the local application as the pending completion. 0 when it could not be
    /// posted (no longer awaiting then).
    int PostGameCommand(int id, uint8_t* record, uint32_t length, void (CGameScreen::*local)());
    /// Speaks a refusal code in the recipient's voice (male unless `female`); dropped while a
    /// refusal is still spoken.
    int SayRefusal(int32_t code, int32_t female);
    /// The frame's look at the refusal stream: a finished one is stopped and forgotten.
    void PollRefusal();

    // Order-target claims (orders/remote_orders.cpp) -----------------------------------------------
    /// The cells of every order of the roster's lieutenants leave their target grids.
    void ClaimRosterOrderTargets();
    /// The cells of one order go back to the target grid of its type.
    void ReturnOrderTargets(COrder* order);
    static int IsTeamHood(CLieutenant* lieutenant, CGangMember* person);
    /// Each marked tile's building within its block is marked too.
    static void VisitMarkedTiles(CBitGrid& grid);

    // Leave sequence --------------------------------------------------------------------------
    /// Opens "Begin the Working Week?".
    void AskBeginWeek();
    void OnBeginWeekConfirmed();
    void QuitConfirmed();

    // Fields, in the object's order -----------------------------------------------------------
    uint8_t m_bNetworkBusy = 0;
    /// What runs when the pending network action is confirmed; null for nothing.
    void (CGameScreen::*m_pNetworkConfirm)() = nullptr;
    int32_t m_nLeftMode = 1, m_nRightMode = 1, m_nPrevLeftMode = 3, m_nPrevRightMode = 2;
    int32_t m_nOverviewMap = -1, m_nSmallMap = -1;
    int32_t m_anHook[2] = {0, 0};
    int32_t m_nRosterCount = 0;
    int32_t m_nLeftSlot = -1, m_nRightSlot = -1;
    CRosterSlot m_Roster[8];
    char m_szArtFolder[32] = {};
    CSpriteSet* m_apSheets[kScreenSheetCount] = {};
    const int16_t* m_apRowY[kRowKindCount] = {};
    const int16_t* m_apRowX[kRowKindCount] = {};
    int16_t m_nHoverText = 0, m_nHelpTopic = 0;
    const ScreenLayout* m_apLayouts[kLayoutGroupCount] = {};
    const ScreenLayout* m_pSharedLayout = nullptr;
    CText* m_pHeadlineFont = nullptr;
    CText* m_pTitleFont = nullptr;
    CText* m_pLeaderFont = nullptr;
    CTextLabel* m_apFixedLabels[kFixedLabelCount] = {};
    /// The lieutenants page's buttons and the live view values the panel switch saves.
    uint8_t m_abLieutenantButtons[48] = {};
    uint16_t m_wLieutenantButtons = 0;
    uint8_t m_bTabA = 0, m_bTabB = 0;
    int32_t m_nViewSelector = -1;
    int32_t m_anSelection[5] = {0, -1, -1, 0, -1};
    /// The order menu page left lit when the dialog closes (-1 none): editing lights the edited
    /// order's page, a page chosen lights itself.
    int32_t m_nOrderMenuHighlight = -1;
    uint8_t m_bPromoteButton = 0, m_bSlotSwitchButton = 0, m_bAddFollowerButton = 2, m_bSkillListButton = 0,
            m_bOrdersButton = 2, m_bHireButton = 0, m_bRightPromoteButton = 0, m_bActionButton = 0,
            m_bScrollAreaButton = 0, m_bNameMark = 0;
    uint8_t m_abAccountantButtons[2][48] = {};
    uint16_t m_awAccountantButtons[2] = {};
    uint8_t m_abLawyerButtons[48] = {};
    void (CGameScreen::*m_pPendingQuestion)() = nullptr;
    int32_t m_nQuestionBox = -1;
    CPersonRow m_SkillRows[4];
    uint8_t m_bSkillListsStale = 1;
    CGangMember* m_apSkillLists[11][96] = {};
    int32_t m_anSkillListCount[11] = {};
    int32_t m_nGangMembers = 0;
    int32_t m_nSelectedSkill = 0;
    int32_t m_nSkillScroll = 0;
    int32_t m_nSkillRowSelected = -1;
    CGangMember* m_pSkillPerson = nullptr;
    CPersonRow m_HireRows[4];
    uint8_t m_abHireRowBytes[48] = {};
    uint16_t m_wHireRowValue = 0;
    CAccountantPages m_AccountantPages;
    CLawyerPages m_LawyerPages;
    COrderPage m_OrderPage;
    COrderPanel m_OrderPanel;
    CDiplomacyPages m_DiplomacyPages;
    COrder* m_pPendingOrder = nullptr;
    uint8_t m_nFramesDrawn = 2;
    CGangMember** m_apHireLists[3] = {};
    int32_t m_anHireCount[3] = {};
    int32_t m_nHireList = 0;
    uint8_t m_bHireListsStale = 1;
    uint8_t m_abHireTabs[3] = {};
    int32_t m_nHireScroll = 0;
    int32_t m_nHireRowSelected = -1;
    CGangMember* m_pHireCandidate = nullptr;
    uint8_t m_bHireEditFlag = 0;
    uint8_t m_bStarted = 0;
    int32_t m_nSaveQuestionBox = -1, m_nSavingBox = -1, m_nNoticeBox = -1, m_nRefreshBox = -1;
    int32_t m_nLeaveState = 1;
    uint32_t m_dwMapViewFlags = 0;
    int32_t m_nMapViewCompanion = 0;
    CWindow* m_pOverviewMap = nullptr;
    CWindow* m_pSmallMap = nullptr;
    uint8_t m_bMapNotify = 0;
    int32_t m_nMapNotifyIndex = 0, m_nMapNotifyValue = 0;
    PageViewState m_aViewStates[3];
    uint8_t m_bForcedCommand = 0;
    uint8_t m_nSaveLoadSubPage = 0;
    CText* m_pSmallFont = nullptr;
    uint8_t m_bQuit = 0;
    int32_t m_nOriginX = 0, m_nOriginY = 0;
    uint8_t m_bOrderDialogOpen = 0;
    uint8_t m_bDiplomacyFlag = 0;
    CPortrait* m_apRivalPortraits[2] = {};
    int32_t m_nEditedWage = 0;
    uint8_t m_bLeftWageEdit = 0;
    int32_t m_nGangColour = 188;

    // The per-frame step's own state.
    /// This frame's command (the held one while the button is down).
    int32_t m_nCommand = 0;
    /// The state byte of each page group's push button waiting for its release.
    uint8_t* m_apPressed[kPressGroupCount] = {};
    /// Space swaps the maps once per press.
    uint8_t m_bSpaceLatch = 0;
    /// The save, load and options page: its state (0 none, 1 load panel, 4 save panel, 2-3, 5-6,
    /// 7-8, 9-10 the deferred steps), the panel, the chosen slot (slot + 1, 0 none), the
    /// shortcut byte, the mutes, the music choices and track, the slider dragged (1, 2; 0 none),
    /// the test sound and the objectives box.
    int32_t m_nOptionsState = 0;
    uint8_t m_bOptionsPanelOpen = 0;
    int32_t m_nChosenSlot = 0;
    uint8_t m_bOptionsShortcut = 0;
    uint8_t m_bWaveMute = 0, m_bCdMute = 0;
    uint8_t m_abMusicChoice[3] = {1, 0, 0};
    uint8_t m_abMusicSwitch[2] = {};
    int32_t m_nMusicTrack = 2;
    int32_t m_nSliderDrag = 0;
    int32_t m_nTestSoundKey = -1;
    uint8_t m_bTestSoundPlaying = 0;
    int32_t m_nObjectivesBox = -1;
    /// Diplomacy: the small map beside the page, a gang (1) or an informant (0) shown, the
    /// intelligence kind (0 or 2) and the rival list's selected row.
    uint8_t m_bMapBeside = 0;
    uint8_t m_bGangView = 1;
    int32_t m_nIntelKind = 0;
    int32_t m_nRivalRow = 0;
    /// A new selection shows the lieutenant's name view (1) or his team view (0).
    uint8_t m_bRosterView = 1;
    int32_t m_nHeldCommand = 0;
    int32_t m_nPrevCommand = 0;
    uint8_t m_bPressRepeat = 0;
    uint32_t m_dwPressStart = 0;
    uint8_t m_bWasDown = 0;
    uint8_t m_bChordArmed = 1;
    uint8_t m_bNetworkWaitBegun = 0;
    uint8_t m_bCloseStarted = 0;
    /// The refusal being spoken, -1 for none.
    int32_t m_nRefusalKey = -1;
    /// The pointer position the hit tests work on.
    int32_t m_nTestX = 0, m_nTestY = 0;
    /// Which commands reached the page handlers (for the dispatch; the handlers come later).
    int32_t m_nLastDispatched = 0;
    int32_t m_nDispatchCount = 0;
    /// The view messages sent to the map windows, in order: (window type, operation). The map
    /// windows' view protocol reads them once it comes.
    std::vector<std::pair<int32_t, uint32_t>> m_MapViewMessages;
    /// The view record handed from a map on the right page to the next one.
    uint8_t m_bCarriedView = 0;
    /// The tab open on the staff screens' right page and its sub-page, -1 for none.
    int32_t m_nOpenTab = -1;
    int32_t m_nOpenSubPage = -1;
    uint8_t m_bPickerShown = 0;
    uint8_t m_bPickerFilter = 0;
    // What painting and the hot spots read beside the pages' own records.
    /// The tab rows: left tabs 0..3 (lieutenants, accountant, lawyer, diplomacy), right tabs
    /// 4..7 (newspaper, graphs, map, save and load).
    uint8_t m_abTabStates[8] = {};
    /// The right page's two pop-up choices: the open row (-1 closed), its lit entry (-1 none)
    /// and the eight states kept for the row.
    int32_t m_anPopupRow[2] = {-1, -1};
    int32_t m_anPopupLit[2] = {-1, -1};
    uint8_t m_abPopupStates[2][8] = {};
    /// The map pages' centre-on-headquarters highlight.
    uint8_t m_bCentreHighlight = 0;
    /// Button 230 of the lieutenants and staff pages.
    uint8_t m_bTargetButton = 0;
    COrderTargetOverlay m_OrderOverlay;
    CTargetPicker m_TargetPicker;
    CBusinessTypeList m_BusinessTypeList;
    /// The order dialog's candidate filters, one per candidate list.
    uint8_t m_abCandidateFilters[kTargetSetCount][16] = {};
    /// The building-placement cursor's record while its chooser may show; null for none.
    PlacementRecord* m_pPlacement = nullptr;
    CNewspaper m_Newspaper;
    CWeekReportPanel m_WeekReport;
    CSaveSlotPanel m_SaveSlots;
    /// The arrows of the four wage boxes of the right page: lieutenant, follower, accountant,
    /// lawyer.
    uint8_t m_abWageArrows[4][2] = {};
    /// The six buttons of button 118's pop-up row (719 to 724).
    uint8_t m_abPopupTabStates[6] = {};
    /// The order detail box of the lieutenants page: its buttons 223 to 229, its flags and its
    /// two portraits.
    uint8_t m_abDetailStates[7] = {};
    uint8_t m_bDetailBox = 0, m_bCourtView = 0;
    CPortrait* m_apDetailPortraits[2] = {};
    CReviewPages m_Review;
    /// When set, every page painter appends its name, with " unlocked" when it ran without the
    /// world lock (for checking the drawing order).
    std::vector<std::string>* m_pPaintLog = nullptr;
    /// The shortcut keys' latch, one for the program.
    static int32_t s_nShortcutLatch;
    /// The tiles the pages highlight on the open map window.
    CBitGrid m_HighlightGrid{200, 160};
    /// How often the map was centred on the highlight.
    int32_t m_nCentredOnHighlight = 0;

    /// The face sets shared by every screen set: "Heads" and "Hatless Heads".
    static CFaceSet* s_pHeads;
    static CFaceSet* s_pHatlessHeads;
    /// The map centre shared by every screen set, in sub-tile units (96 a tile).
    static int32_t s_nMapCentreX, s_nMapCentreY;
    static uint8_t s_bMapCentreSet;

private:
    void CreateFixedLabels();
    void NotePainter(const char* name);
    /// An order's cells taken out of (claim) or given back to its type's target grid.
    void ChangeOrderTargets(COrder& order, bool giveBack);
    /// How far the order card's elements are moved up: to the top of the page over a map, and
    /// above the order groups on the lieutenants page.
    int32_t OrderCardShift() const;
    /// The card stands on a page of buttons (not over a map).
    bool OrderCardOnPage() const { return m_nLeftMode == 3 || m_nLeftMode == 7 || m_nLeftMode == 8; }
    void PaintMapButtons(const char* view, const char* flags, const char* back, bool spread, bool overview);
    void PaintMapLights(const char* view, const char* flags, bool overview);
    void PaintWageBox(const char* name, int32_t amount, const uint8_t* arrows, bool purse);
    void PaintStaffCard(int group, const char* person, CTextLabel* const* labels, CPortrait* portrait,
                        const CGangMember* member, uint8_t flags);
    void PaintSkillGrid(int group, const char* prefix, const uint8_t* levels, int32_t count);
    void PaintPersonRow(int group, const char* row, const CPersonRow& r, int32_t level, bool hire);
    int32_t HitMapPanel(const char* view, const char* flags, const char* back);
    int32_t HitWageArrows(const char* box, const char* down, const char* up, bool test);
    void StepLeaveSequence();
    void EnterStaffPage(const CGangMember* person, PageViewState& view, uint8_t* cardOrderButton);
    void OpenResourcesSubPage(int which);
    void EnableHolderButtons();
    void ShowVehicleHolder();
    /// The highlight grid to the overview map when it is open, else to the small map.
    void SendHighlight();
    void SetDetailLine(CTextLabel*& label, const char* element, const char* text);
    void DispatchCommand(int32_t command);
    void RunPageSteps();
    void StepMoneyChord();
    void SendMapView(CWindow* map, int32_t type, uint32_t operation);
    /// Creates a map window of the type (0 overview, 1 small map) over a map area record.
    CWindow* CreateMapWindow(int32_t type, const char* area);
    void MoveMapTo(CWindow* map, const char* area);
    void ApplySavedMapView(CWindow* map, int32_t type, bool rightPage);
    void LeaveLeftPage(int32_t oldMode, int32_t newMode);
    /// Restores the desk under a page that changes, so that nothing of the old page stays where
    /// the new one draws nothing.
    void MarkPageArea(bool left, int32_t oldMode);
    void LeaveRightPage(int32_t oldMode, int32_t newMode);
    void EnterLeftPage(int32_t mode);
    void EnterRightPage(int32_t mode);
    void ResetLiveView();
    void SaveView(int32_t slot);
    void RestoreView(int32_t slot);
    int32_t DrawDigits(int32_t x, int32_t y, int32_t w, int32_t h, const ScreenSpriteElement& digits, const int* glyphs,
                       int count);
};

/// The four forms of a number drawn with digit sprites.
enum class NumberForm { Plain, LeadGlyph, Signed, TrailGlyph };
/// The glyphs of a number in reading order (0..9 digits, 10..13 the extra glyphs); the count.
int NumberGlyphs(NumberForm form, int32_t value, int* glyphs);
/// 1 when the member asks for more than 20 over his wage.
int32_t WantsRaise(const CGangMember* member);
/// The level 1..10 of a 0..63 skill value.
int32_t SkillLevel(int32_t value);
/// The text broken where the font's lines of that width end: at most `maxLines` lines (the rest
/// dropped), each cut to `maxChars` characters when that is not 0.
std::vector<std::string> BreakLines(const CText* font, const std::string& text, int32_t width, int maxLines,
                                    int maxChars);
/// The value of sort key 0..10: Intelligence, then the ten skills in display order.
int32_t SkillValueOf(const CGangMember* member, int key);
/// The 11 skill levels in display order.
void GetSkillLevels(uint8_t* levels, const CGangMember* member);
/// The four keys of the hidden money chord (DirectInput scan codes): M, O, N, Y.
extern const uint8_t kMoneyChordKeys[4];
