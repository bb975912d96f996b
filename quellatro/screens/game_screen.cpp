// The screen set's object, its resources, notifications and per-frame step.
#include "screens/game_screen.h"

#include <cstdio>
#include <cstring>

#include "city/city.h"
#include "host/clock.h"
#include "host/log.h"
#include "mapview/open_window_list.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "net/net_session.h"
#include "persistence/save_slot_panel.h"
#include "screens/face_set.h"
#include "screens/portrait.h"
#include "screens/wait_window.h"
#include "shell/display_device.h"
#include "shell/input.h"
#include "shell/session.h"
#include "shell/shell_globals.h"
#include "shell/sound_manager.h"
#include "shell/sprite_set.h"
#include "shell/text.h"
#include "shell/text_label.h"
#include "ui/game_clock.h"
#include "ui/help_window.h"
#include "ui/message_box.h"
#include "ui/text_field.h"
#include "ui/mouse_pointer.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"
#include "weekly/last_week_report.h"

// Runs the management screens from the moment their window opens until it closes. OnCreate loads
// the art, fills the page data from the city in play and opens the first spread. From then on
// Update, once a frame, turns pointer and button into a command, lets the open pages take their
// step and dispatches that command. Boxes and child windows report back through Notify, which
// matches the window index against the stored box indices, -1 meaning closed. Leaving is a small
// state machine in m_nLeaveState, advanced by Update and by box answers, that saves the week,
// fades and raises m_bCloseRequest. OnClose then gives back art and boxes, and the destructor the
// rest.
CFaceSet* CGameScreen::s_pHeads = nullptr;
CFaceSet* CGameScreen::s_pHatlessHeads = nullptr;
int32_t CGameScreen::s_nMapCentreX = 0;
int32_t CGameScreen::s_nMapCentreY = 0;
uint8_t CGameScreen::s_bMapCentreSet = 0;

// DirectInput codes of M, O, N and Y.
const uint8_t kMoneyChordKeys[4] = {0x32, 0x18, 0x31, 0x15};

namespace {

// The position in this table is the sheet number used elsewhere: LoadSheets treats 28,
// "PageBottom", apart, and kHitMaskedSheets lists positions. A name inserted in the middle shifts
// the ones after it, so those numbers must move too.
const char* const kSheetFiles[kScreenSheetCount] = {
    "LieutenantsLeftScreen", "LieutenantsLeftScreen1", "LieutenantsRightScreen", "LieutenantsRightScreen1",
    "MapScreen", "ClipboardScreen", "ClipboardScreen1", "OrderScreen", "OrderScreen1", "LawyerLeftScreen",
    "LawyerLeftScreen1", "LawyerRightScreen", "LawyerRightScreen1", "AccountantLeftScreen", "AccountantLeftScreen1",
    "AccountantRightScreen", "SP_Resources", "SP_Resources1", "NewsScreen", "NewsScreen1", "GraphScreen",
    "GraphScreen1", "SaveAndLoad", "SaveAndLoad1", "DiplomacyScreen", "DiplomacyScreen1", "ClipboardB", "MoneyClip",
    "PageBottom", "ClipboardC",
};

// Sheets whose frames are hit-tested, in the order their masks are built.
const int kHitMaskedSheets[] = {0, 2, 4, 5, 7, 13, 15, 9, 11, 16, 17, 18, 20, 22, 24, 26, 27, 29};

// False without a session, so code behind a true answer may use g_pNetSession without testing it
// again.
bool NetworkGame() { return g_pNetSession && g_pNetSession->IsNetworkGame(); }

// A local game may go on at once. In a network game the answer comes from stepping the session's
// start phase, so a call does work and is not a mere query.
int PlayersMayProceed() { return NetworkGame() ? g_pNetSession->StepStartPhase() : 1; }

void HoverHelp(int on) {
    if (CTooltips* t = GetTooltips()) t->Enable(on);
}

// The objectives button shows off again once its box is gone, unless it is disabled.
void ObjectivesButtonOff(CSaveSlotPanel& slots) {
    // State 2 marks a disabled button and has to survive; the other states fall back to 0.
    uint8_t& b = slots.m_abButtons[40];
    if (b != 2) b = 0;
}

// Takes the index by reference and leaves -1 behind, so a second call on the same box does
// nothing.
void DestroyAt(int32_t& index) {
    if (index >= 0) DestroyWindowAt(index);
    index = -1;
}

}  // namespace

CGameScreen::CGameScreen(int32_t x, int32_t y, int32_t width, int32_t height) : CWindow(x, y, width, height) {
    // The whole screen is the client: no frame, nothing to move it by.
    m_nBorder = 0;
    m_nTitleStyle = 3;
    m_bMovable = 0;
    Relayout();
    const int w = ScreenWidth;
    for (int g = 0; g < kLayoutGroupCount; ++g) m_apLayouts[g] = GetScreenLayout(g, w);
    m_pSharedLayout = GetScreenLayout(kLayoutSharedGroup, w);
    // Row offset tables are looked up for these three widths only; another width gets zero
    // offsets.
    if (w == 640 || w == 800 || w == 1024)
        for (int k = 0; k < kRowKindCount; ++k) {
            m_apRowX[k] = GetRowOffsets(k, w).x;
            m_apRowY[k] = GetRowOffsets(k, w).y;
        }
    else {
        // Static because the row pointers keep pointing at this array after the constructor has
        // returned.
        static const int16_t zeros[kMaxRowButtons] = {};
        for (int k = 0; k < kRowKindCount; ++k) m_apRowX[k] = m_apRowY[k] = zeros;
    }
    // The margins centre an 800 by 600 spread on a 1024 by 768 screen: (1024 - 800) / 2 = 112 and
    // (768 - 600) / 2 = 84. Narrower screens start at the corner.
    m_nOriginX = w == 1024 ? 112 : 0;
    m_nOriginY = w == 1024 ? 84 : 0;
    ResetState();
    PumpLoadingVideo();
    // ResetState leaves this field alone. State 1 turns into the idle state 3 on the first step of
    // the leave sequence.
    m_nLeaveState = 1;
}

CGameScreen::~CGameScreen() {
    // Must come before the face sets are deleted, because the rival portraits are handed back to
    // s_pHeads.
    FreeContent();
    m_WeekReport.Free();
    m_SaveSlots.Free();
    m_Newspaper.Free();
    for (CSpriteSet*& s : m_apSheets) delete s, s = nullptr;
    delete m_pHeadlineFont;
    delete m_pTitleFont;
    delete m_pLeaderFont;
    delete m_pSmallFont;
    delete s_pHeads;
    delete s_pHatlessHeads;
    // The pointers are static and outlive this object; null makes the next LoadSheets build both
    // sets again.
    s_pHeads = s_pHatlessHeads = nullptr;
}

void CGameScreen::PlayClickSample() { CWindow::PlayClickSound(); }

// Life cycle ----------------------------------------------------------------------------------

void CGameScreen::ResetState() {
    m_bNetworkBusy = 0;
    m_pPendingQuestion = nullptr;
    m_nOverviewMap = m_nSmallMap = -1;
    m_nLeftSlot = m_nRightSlot = -1;
    m_nQuestionBox = m_nSaveQuestionBox = m_nSavingBox = m_nNoticeBox = m_nRefreshBox = -1;
    m_pOverviewMap = m_pSmallMap = nullptr;
    std::memset(m_abLieutenantButtons, 0, sizeof m_abLieutenantButtons);
    m_bTabA = m_bTabB = 0;
    m_nViewSelector = -1;
    const int32_t sel[5] = {0, -1, -1, 0, -1};
    std::memcpy(m_anSelection, sel, sizeof sel);
    // A fresh PageViewState has valid 0 and its selections at -1, so no view from an earlier game
    // is carried over.
    for (PageViewState& v : m_aViewStates) v = PageViewState{};
    m_bSkillListsStale = m_bHireListsStale = 1;
    m_nSkillScroll = m_nHireScroll = 0;
    m_nSkillRowSelected = m_nHireRowSelected = -1;
    m_pSkillPerson = m_pHireCandidate = nullptr;
    m_bForcedCommand = 0;
    m_bQuit = 0;
    m_AccountantPages.Reset();
    m_LawyerPages.Reset();
    m_OrderPage.Reset();
    m_OrderPanel.Reset();
    m_nOpenTab = m_nOpenSubPage = -1;
    m_nHeldCommand = m_nPrevCommand = 0;
    const int w = ScreenWidth;
    // There are two art folders: 640 has its own, and wider screens, 1024 included, share the
    // "800" one.
    std::snprintf(m_szArtFolder, sizeof m_szArtFolder, "Graphics\\Interface\\%s\\", w == 640 ? "640" : "800");
    if (!m_pSmallFont) {
        char name[64];
        std::snprintf(name, sizeof name, "%sFont.spr", m_szArtFolder);
        m_pSmallFont = new CText(name);
    }
    CreateFixedLabels();
}

void CGameScreen::CreateFixedLabels() {
    // The fixed labels of the lieutenants pages, from the roster layout's records with a text.
    const ScreenLayout& roster = Layout(kLayoutRoster);
    // Counts the labels made, not the records read: records without a text take no place, and
    // texts beyond kFixedLabelCount are dropped.
    int n = 0;
    for (const ScreenTextElement& e : roster.texts)
        if (e.text && n < kFixedLabelCount) {
            // ReopenPanels runs this again over existing labels, so the old one is freed before
            // its place is filled.
            delete m_apFixedLabels[n];
            m_apFixedLabels[n++] = CreateFixedTextItem(e);
        }
}

void CGameScreen::FreeContent() {
    HideTeamName();
    // The working order of the order dialog is the screen's own.
    delete m_pPendingOrder;
    m_pPendingOrder = nullptr;
    m_AccountantPages.FreeAll();
    m_DiplomacyPages.FreeAll();
    m_LawyerPages.FreeAll();
    m_OrderPage.FreeLabel();
    m_OrderPanel.Free();
    FreeOrderPickers();
    m_OrderOverlay.Clear();
    for (CTextLabel*& l : m_apFixedLabels) delete l, l = nullptr;
    // Only the pointer arrays are freed here; the gang members they point at are not deleted.
    for (CGangMember**& a : m_apHireLists) delete[] a, a = nullptr;
    for (int& c : m_anHireCount) c = 0;
    for (CPortrait*& p : m_apRivalPortraits) {
        // A portrait goes back to the face set it came from instead of being deleted. The pointer
        // is cleared even when the set is already gone.
        if (p && s_pHeads) s_pHeads->ReleasePortrait(p);
        p = nullptr;
    }
    for (CRosterSlot& s : m_Roster) {
        s.FreeLabels();
        for (CPersonRow& r : s.m_Followers) r.FreeLabels(), r.m_pPerson = nullptr;
        s.m_pLieutenant = nullptr;
    }
    for (CPersonRow& r : m_SkillRows) r.FreeLabels(), r.m_pPerson = nullptr;
    for (CPersonRow& r : m_HireRows) r.FreeLabels(), r.m_pPerson = nullptr;
}

// Fills the pages from the city as it stands now. The order matters: the target overlay is rebuilt
// first, the roster's queued orders then take their cells out of it, and only after that are the
// pickers prepared. ReopenPanels calls this again after a load or a new city.
void CGameScreen::EnterScreens() {
    // The territories as the week left them, or as the loaded game holds them: the small and
    // overview maps draw the gangs' borders from these codes.
    if (g_pCity) g_pCity->UpdateTerritoryBorders();
    // The order targets are a picture of the city as the screens come up.
    m_OrderOverlay.Clear();
    m_OrderOverlay.Rebuild();
    RefreshRoster();
    // Needs both the rebuilt overlay and the refreshed roster. Rebuilding the overlay after this
    // call would offer targets again that already have an order.
    ClaimRosterOrderTargets();
    PrepareOrderPickers();
    BuildWeekLists();
    // The rival-gang page: this week's stances, the gangs' rows, what the gang knows of the
    // hoods and who sells more.
    m_DiplomacyPages.RefreshStances();
    ShowGangRows();
    m_DiplomacyPages.BuildIntelLists();
    ShowIntelRows();
    ShowInformants();
    static const int32_t kGangColours[4] = {188, 8, 227, 209};
    const CGangLeader* leader = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    // By the colour the player plays, which in a network game need not be his slot.
    const int colour = leader ? leader->GetColour() : 0;
    // The mask keeps the index inside the four entries; colour 2, for instance, gives 227. Without
    // a player gang colour 0 gives 188.
    m_nGangColour = kGangColours[colour & 3];
}

// Loads only what is missing, so it can be called at any time: sheets still present are skipped,
// and those set to null by OnClose are made afresh.
void CGameScreen::LoadSheets() {
    char name[96];
    for (int i = 0; i < kScreenSheetCount; ++i) {
        if (m_apSheets[i]) continue;
        // This sheet exists only at width 1024. At other widths its pointer stays null, which is
        // why loops over the sheets test each one.
        if (i == 28 && ScreenWidth != 1024) continue;
        std::snprintf(name, sizeof name, "%s%s.spr", m_szArtFolder, kSheetFiles[i]);
        m_apSheets[i] = new CSpriteSet(name);
        // Gives the loading video a turn during the long load, but only when these two sheets are
        // really loaded and not skipped.
        if (i == 6 || i == 24) PumpLoadingVideo();
    }
    const int size = ScreenWidth == 640 ? 64 : 80;
    // The face sets are shared and are not freed by OnClose, so reopening the window on the same
    // object finds them loaded.
    if (!s_pHeads) {
        s_pHeads = new CFaceSet(GetMainWindowHandle());
        std::snprintf(name, sizeof name, "%sHeads.dat", m_szArtFolder);
        s_pHeads->Load(name, m_szArtFolder, size, size);
    }
    if (!s_pHatlessHeads) {
        s_pHatlessHeads = new CFaceSet(GetMainWindowHandle());
        std::snprintf(name, sizeof name, "%sHatless Heads.dat", m_szArtFolder);
        s_pHatlessHeads->Load(name, m_szArtFolder, size, size);
    }
}

void CGameScreen::LoadFonts() {
    char name[96];
    // Holds the addresses of the members, so the loop below can both test and fill them. The two
    // arrays must stay in the same order.
    CText** fonts[3] = {&m_pHeadlineFont, &m_pTitleFont, &m_pLeaderFont};
    const char* files[3] = {"SP_HEADLINE_FONT", "SP_TITLE_FONT", "SP_LEADER_FONT"};
    for (int i = 0; i < 3; ++i) {
        if (*fonts[i]) continue;
        std::snprintf(name, sizeof name, "%s%s.spr", m_szArtFolder, files[i]);
        *fonts[i] = new CText(name);
    }
}

// Has to follow LoadSheets: a sheet that is still null is passed over silently and gets no mask.
void CGameScreen::BuildSheetHitMasks() {
    for (int i : kHitMaskedSheets)
        if (m_apSheets[i]) m_apSheets[i]->BuildHitMasks();
}

void CGameScreen::ReloadArt(host::Window* mainWindow) {
    SetClientSize(ScreenWidth, ScreenHeight);
    char name[96];
    std::snprintf(name, sizeof name, "%s%s", m_szArtFolder, ScreenWidth == 1024 ? "Newspaper1024.bmp" : "Newspaper.bmp");
    SetBackgroundBitmap(mainWindow, name);
    LoadSheets();
    LoadFonts();
}

void CGameScreen::OnCreate(host::Window* mainWindow) {
    SetClockVisible(0);
    SetClientSize(ScreenWidth, ScreenHeight);
    char name[96];
    std::snprintf(name, sizeof name, "%s%s", m_szArtFolder, ScreenWidth == 1024 ? "Newspaper1024.bmp" : "Newspaper.bmp");
    SetBackgroundBitmap(mainWindow, name);
    LoadSheets();
    LoadFonts();
    BuildSheetHitMasks();
    // The panel is tied to this screen before its slots are listed, and both happen before any
    // page that shows them is opened.
    m_SaveSlots.Init(this);
    m_SaveSlots.ListSlots();
    EnterScreens();
    RefreshNewspaper();
    PumpLoadingVideo();
    // Opens the first spread only now, when the lists, the save slots and the newspaper it may
    // show have been filled.
    SetPanelMode(11, 11);
    // Starts the count that holds back the leave sequence; Update steps that sequence only when
    // the count is 2.
    m_nFramesDrawn = 0;
    // In a network game this may be 0. Update then stops short of the commands until Notify
    // receives event 21.
    m_bStarted = static_cast<uint8_t>(PlayersMayProceed());
    if (m_bStarted) HOST_LOG("screens", Debug, "the screens take input");
    if (g_pCity && g_pCity->m_WeekNumber != 0 && g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
    // The rivals' stances: all of them in the first week, later only those that changed.
    ShowDiplomacyNews();
}

void CGameScreen::OnClose() {
    // An open picker's or type list's name field holds the keyboard, which the map's keys need
    // back once the screens are gone.
    for (CTextField** field : {&m_TargetPicker.m_pNameField, &m_BusinessTypeList.m_pNameField}) {
        const int index = *field ? FindWindowIndex(*field) : -1;
        *field = nullptr;
        if (index >= 0) DestroyWindowAt(index);
    }
    m_TargetPicker.m_bOpen = m_BusinessTypeList.m_bOpen = 0;
    m_bPickerShown = 0;
    // The options page's test sound does not play on over the map.
    StopTestSound();
    // What the map layer kept of the visit.
    for (int type = 0; type <= 2; ++type) {
        const int i = FindWindowOfType(type, 0);
        // The window receives its own index as the object value, the same convention that Notify
        // decodes in this class.
        if (i >= 0) GetWindowAt(i)->Notify(5, reinterpret_cast<void*>(static_cast<intptr_t>(i)), 0);
    }
    // Searches afresh after each destroyed window instead of stepping an index, and ends when this
    // layer holds no window of type 11.
    for (int i = FindWindowOfType(11, GetWindowLayer()); i >= 0; i = FindWindowOfType(11, GetWindowLayer()))
        DestroyWindowAt(i);
    if (g_pCity)
        for (int y = 0; y < 32 * 5; ++y)
            for (int x = 0; x < 40 * 5; ++x)
                if (CMapTile* t = g_pCity->GetTile(x, y)) t->SetMark(0);
    for (CSpriteSet*& s : m_apSheets) delete s, s = nullptr;
    delete m_pHeadlineFont;
    delete m_pTitleFont;
    delete m_pLeaderFont;
    // Cleared because the destructor deletes these fonts again and LoadFonts loads only where it
    // finds null.
    m_pHeadlineFont = m_pTitleFont = m_pLeaderFont = nullptr;
    // The boxes this screen answers for go with it: left open over the map, their next answer
    // would go to a screen that is no more.
    for (int32_t* box : {&m_nQuestionBox, &m_nObjectivesBox, &m_nSaveQuestionBox, &m_nNoticeBox,
                         &m_nRefreshBox, &m_nSavingBox, &m_nRepeatBox})
        DestroyAt(*box);
    delete m_pSmallFont;
    m_pSmallFont = nullptr;
    if (g_pCity && g_pCity->m_pOpenWindows) g_pCity->m_pOpenWindows->CloseBuildingWindows(GetWindowLayer());
    // The report holds what happened since the player last left the screens.
    if (g_pLastWeekReport) g_pLastWeekReport->ClearEntries();
    // The wait window follows a close the screens asked for; a shut-down destroys the window
    // without one.
    if (m_bCloseRequest && g_pCity && !g_pCity->m_GameOver) {
        const int wait = CreateGameWindow(GetMainWindowHandle(), 22, 100, 100, 140, 100, -1);
        // From the network wait the palette is loaded already.
        if (wait >= 0 && m_nLeaveState >= 9) static_cast<CWaitWindow*>(GetWindowAt(wait))->ClearPaletteFlag();
    }
}

int32_t CGameScreen::GetCursorForHit(int32_t hit) {
    // Waiting comes before the help pointer: while a network action is pending or the players may
    // not start, the cursor stays 9 even over a button.
    if (m_bNetworkBusy || !m_bStarted) return 9;
    if (GetHelpPointerMode()) return 20;
    // The commands that count as clickable, range ends included: 298 gives cursor 8, while 299
    // falls through to 9.
    if (hit == 10 || hit == 400 || hit == 438 || (hit >= 100 && hit <= 298) || (hit >= 418 && hit <= 437) ||
        (hit >= 700 && hit <= 818))
        return 8;
    return 9;
}

// Ignores the hit and returns the topic the last HitTest left behind, so it is only as fresh as
// that test.
int32_t CGameScreen::GetHelpTopic(int32_t) { return m_nHelpTopic; }

void CGameScreen::ResetSurfaces(host::Window* mainWindow) {
    CWindow::ResetSurfaces(mainWindow);
    ReloadBackgroundIfLost();
    for (CSpriteSet* s : m_apSheets)
        if (s) s->Load();
    for (CTextLabel* l : m_apFixedLabels)
        if (l) l->Redraw();
    if (s_pHeads) s_pHeads->RebuildPortraits(nullptr);
    if (s_pHatlessHeads) s_pHatlessHeads->RebuildPortraits(nullptr);
    // The loop above reloads the sheets that exist; this call adds sheets or face sets that are
    // missing.
    LoadSheets();
    RedrawRosterLabels();
    RedrawSkillRowLabels();
    RedrawHireRowLabels();
    m_AccountantPages.RedrawAll();
    m_DiplomacyPages.RedrawAll();
    m_LawyerPages.RedrawAll();
    m_OrderPanel.RedrawLabels(mainWindow);
    // The order dialog's four lines and the rows of the target picker and the business-type list.
    m_OrderOverlay.RedrawLabels();
    m_TargetPicker.RedrawRows();
    for (CTextLabel* l : m_BusinessTypeList.m_apRowLabels)
        if (l) l->Redraw();
    if (m_OrderPage.m_pHolderName) m_OrderPage.m_pHolderName->Redraw();
    m_Newspaper.RedrawLabels();
    m_WeekReport.RestoreSurfaces();
    // The graph surfaces come back empty.
    if (m_nLeftMode == 12 && m_WeekReport.m_pGraph) m_WeekReport.Draw();
    m_SaveSlots.RestoreSurfaces();
}

void CGameScreen::ReopenPanels() {
    CreateFixedLabels();
    EnterScreens();
    RefreshNewspaper();
    m_SaveSlots.ListSlots();
    // Enters the pages directly because the modes do not change, only the data behind them. When
    // both modes are equal the spread is entered once, through the left page.
    EnterLeftPage(m_nLeftMode);
    if (m_nRightMode != m_nLeftMode) EnterRightPage(m_nRightMode);
}

// Notifications -------------------------------------------------------------------------------

int32_t CGameScreen::Notify(int32_t event, void* object, int32_t value) {
    // The pointer is not an address here: it carries a window index, or a small code for some
    // events, and is never dereferenced.
    const int32_t index = static_cast<int32_t>(reinterpret_cast<intptr_t>(object));
    switch (event) {
        // A window has gone, so the field that remembered it is reset. The repeat and objectives
        // branches also ask for index >= 0: a closed box is stored as -1, and a stray -1 would
        // otherwise reject an order or reset a button.
        case 1:
            if (index == m_nOverviewMap) m_nOverviewMap = -1, m_pOverviewMap = nullptr;
            else if (index == m_nSmallMap) m_nSmallMap = -1, m_pSmallMap = nullptr;
            else if (index == m_nQuestionBox) m_nQuestionBox = -1;
            else if (index == m_nRepeatBox && index >= 0) m_nRepeatBox = -1, RejectRepeatOrder();
            else if (index == m_nSaveQuestionBox) m_nSaveQuestionBox = -1;
            else if (index == m_nSavingBox) {
                m_nSavingBox = -1;
                // State 8 is where a failed weekly save stops. Once its box is dismissed, a local
                // game goes on to state 7 and leaves without that save.
                if (m_nLeaveState == 8) m_nLeaveState = 7;
            } else if (index == m_nNoticeBox) m_nNoticeBox = -1;
            else if (index == m_nRefreshBox) m_nRefreshBox = -1, m_SaveSlots.ListSlots();
            else if (index == m_DiplomacyPages.m_nMessageBox) m_DiplomacyPages.m_nMessageBox = -1;
            else if (index == m_nObjectivesBox && index >= 0)
                m_nObjectivesBox = -1, ObjectivesButtonOff(m_SaveSlots);
            break;
        case 6:
            if (index == 3 || index == 4 || index == 7) m_anHook[0] = 0;
            if (index == 15 || index == 16 || index == 19) m_anHook[1] = 0;
            break;
        case 7:
            if (index == m_nQuestionBox && index >= 0) {
                // The routine is copied and the fields are cleared before it runs, because it may
                // ask a question of its own; clearing afterwards would wipe out the new box. Value
                // 2 is the Yes answer, and anything else just drops the question.
                auto routine = m_pPendingQuestion;
                CloseWindowAt(index);
                m_nQuestionBox = -1;
                m_pPendingQuestion = nullptr;
                if (value == 2 && routine) (this->*routine)();
            } else if (index == m_nRepeatBox && index >= 0) {
                // Forgotten before the close, unlike the other boxes: should closing send event 1
                // back here, a remembered index would match and reject the order before the answer
                // is looked at.
                m_nRepeatBox = -1;
                CloseWindowAt(index);
                if (value == 2) ConfirmRepeatOrder();
                else RejectRepeatOrder();
            } else if (index == m_nSaveQuestionBox && index >= 0) {
                CloseWindowAt(index);
                m_nSaveQuestionBox = -1;
                if (value == 2) ConfirmLoadOrSave();
                else CloseSaveLoadQuestion();
            } else if (index == m_nSavingBox && index >= 0) {
                CloseWindowAt(index);
                m_nSavingBox = -1;
                if (m_nLeaveState == 8) m_nLeaveState = 7;
            } else if (index == m_nNoticeBox && index >= 0) {
                CloseWindowAt(index);
                m_nNoticeBox = -1;
            } else if (index == m_nRefreshBox && index >= 0) {
                CloseWindowAt(index);
                m_nRefreshBox = -1;
                m_SaveSlots.ListSlots();
            } else if (index == m_DiplomacyPages.m_nMessageBox && index >= 0) {
                CloseWindowAt(index);
                m_DiplomacyPages.m_nMessageBox = -1;
            } else if (index == m_nObjectivesBox && index >= 0) {
                // Its OK closes it as the objectives button does.
                CloseWindowAt(index);
                m_nObjectivesBox = -1;
                ObjectivesButtonOff(m_SaveSlots);
            }
            break;
        case 8:
            // A close request from outside is taken in a local game only; in a network game it is
            // ignored.
            if (!NetworkGame()) m_bCloseRequest = 1;
            break;
        case 9:
            if (index >= 0) OnTextEntered(index);
            break;
        case 12:
        case 14:
            OnOrderSelectionChanged();
            break;
        case 13:
            OnPremisesPicked(value);
            break;
        case 18:
            OnBusinessSiteChanged();
            break;
        case 21:
            m_bStarted = 1;
            HOST_LOG("screens", Debug, "the screens take input");
            break;
        case 22:
            m_bMapNotify = 1;
            // Only recorded here. The flag tells later code that the index and value are waiting.
            m_nMapNotifyIndex = index;
            m_nMapNotifyValue = value;
            break;
        default:
            break;
    }
    return 1;
}

// A field of the screens took a key: each owner looks for the field's index among its own.
void CGameScreen::OnTextEntered(int32_t index) {
    // The index can belong to a window of another kind; the cast then gives null and the event is
    // dropped.
    auto* field = dynamic_cast<CTextField*>(GetWindowAt(index));
    if (!field) return;
    // The target picker and the business type list are asked first; the team name and the save
    // name see the text only when neither took it.
    if (TakeNameEntry(index)) return;
    if (m_PersonAction.teamNameField == field) {
        CommitTeamName(1);
    } else if (index == m_SaveSlots.m_nNameField) {
        char text[64];
        field->GetText(text, sizeof text);
        m_SaveSlots.OnNameEntered(text);
    }
}

// The leave sequence ---------------------------------------------------------------------------

void CGameScreen::OnBeginWeekConfirmed() {
    if (NetworkGame()) {
        // A network game skips the save at this point. It fades first, waits for the other players
        // in state 7 and saves in states 9 and 10.
        m_nLeaveState = 7;
        return;
    }
    HoverHelp(0);
    m_SaveSlots.ShowSaving();
    m_nLeaveState = 5;
}

void CGameScreen::QuitConfirmed() {
    // Quitting a network game makes no weekly save and does not touch the leave state; it fades
    // and marks the game as over.
    if (NetworkGame()) {
        if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(5);
        if (g_pCity) g_pCity->m_GameOver = 1;
        return;
    }
    m_nLeaveState = 4;
    m_bQuit = 1;
}

// Advances at most one state per call. A local week runs 4 (ask), 3 (idle until the answer), 5, 6
// (save), 7 (fade and close request). A network week runs 4, 3, 7 (fade and wait), 9, 10 (save),
// 11 (close request). Quitting a local game goes from 4 straight to 5, without the question.
void CGameScreen::StepLeaveSequence() {
    switch (m_nLeaveState) {
        case 1:
            m_nLeaveState = 3;
            break;
        case 4:
            if (!m_bQuit) {
                AskBeginWeek();
                m_nLeaveState = 3;
            } else if (NetworkGame()) {
                m_nLeaveState = 7;
            } else {
                HoverHelp(0);
                m_SaveSlots.ShowSaving();
                m_nLeaveState = 5;
            }
            break;
        case 5:
            // Spends one step doing nothing, so the saving box can be drawn before WeeklySave
            // holds up the frame. State 9 does the same for state 10.
            m_nLeaveState = 6;
            break;
        case 6:
            m_nLeaveState = m_SaveSlots.WeeklySave() ? 7 : 8;
            HoverHelp(1);
            break;
        case 7:
            if (m_bQuit) {
                // State 7 is run again on later frames, so this latch keeps the fade from starting
                // over.
                if (!m_bCloseStarted) {
                    m_bCloseStarted = 1;
                    if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(5);
                }
                if (g_pCity) g_pCity->m_GameOver = 1;
                break;
            }
            if (!m_bCloseStarted) {
                m_bCloseStarted = 1;
                ClearPages();
                if (g_pDisplayDevice) g_pDisplayDevice->FadeOut(10);
                SetBackgroundBitmap(GetMainWindowHandle(), GetLoadingScreenBitmap());
                RefreshScreen();
                if (!NetworkGame()) {
                    m_bCloseRequest = 1;
                    break;
                }
                // The screen was faded out above; loading the palette again lets the loading
                // picture show while the other players are awaited.
                LoadGamePalette();
                m_bNetworkWaitBegun = 1;
            }
            // The flag is tested first, so the start phase is stepped only while this wait is on,
            // once per frame until it answers yes.
            if (m_bNetworkWaitBegun && PlayersMayProceed()) {
                m_bNetworkWaitBegun = 0;
                HoverHelp(0);
                m_SaveSlots.ShowSaving();
                m_nLeaveState = 9;
            }
            break;
        case 9:
            m_nLeaveState = 10;
            break;
        case 10:
            m_nLeaveState = m_SaveSlots.WeeklySave() ? 11 : 8;
            HoverHelp(1);
            break;
        case 11:
            m_bCloseRequest = 1;
            break;
        default:
            break;
    }
}

// The per-frame step ---------------------------------------------------------------------------

void CGameScreen::StepMoneyChord() {
    if (NetworkGame() || !g_pCity) return;
    bool all = true;
    for (uint8_t k : kMoneyChordKeys) all = all && KeyStateTable[k] != 0;
    // Releasing the first key alone re-arms the chord. Holding all four pays once, and so does
    // letting go of the other three and pressing them again.
    if (!KeyStateTable[kMoneyChordKeys[0]]) m_bChordArmed = 1;
    if (!all || !m_bChordArmed) return;
    m_bChordArmed = 0;
    for (int g = 0; g < 4; ++g)
        if (CGangLeader* leader = g_pCity->GetGangLeader(g))
            leader->m_Cash += leader == g_pCity->m_pPlayerGang ? 1000 : 1100;
}

void CGameScreen::FinishNetworkAction() {
    if (!m_bNetworkBusy) return;
    // The own command came back while another layer was shown: its completion runs now.
    if (NetworkGame() && !g_pNetSession->m_bOwnCommandBack) return;
    if (NetworkGame()) g_pNetSession->m_bOwnCommandBack = 0;
    if (auto routine = m_pNetworkConfirm) {
        // Cleared before the call, so the same completion cannot run a second time.
        m_pNetworkConfirm = nullptr;
        (this->*routine)();
    }
    m_bNetworkBusy = 0;
}

void CGameScreen::Update() {
    PollRefusal();
    // 1. The command under the pointer, held while the button is down.
    int32_t command = 0;
    if (!MouseCaptured) {
        // The hit test runs only while the button is up, and the press keeps its last result.
        // Pressing on 400 and sliding off still reports 400 until the release.
        if (g_LeftButtonState) command = m_nHeldCommand;
        else command = m_nHeldCommand = HitTest();
    }
    // In help mode the command is 0 and so is the held one, so the click that picks a help topic,
    // and the rest of that press, does not also work a button.
    if (GetHelpPointerMode()) command = m_nHeldCommand = 0;
    m_nCommand = command;
    // 2. The help pointer's click.
    if (GetHelpPointerMode() && m_bHover && g_LeftButtonState) {
        SetHelpPointerMode(0);
        OpenHelpTopic(GetCurrentHelpTopic());
        if (g_pInput) g_pInput->FlushMouse();
        m_bActivate = 0;
    }
    // 3. A network action waits for the host.
    if (m_bNetworkBusy) {
        FinishNetworkAction();
        // Returns even on the frame the action completes, so page steps and commands start again
        // on the next one.
        return;
    }
    // 4. The leave sequence, once both buffers show the screens.
    if (m_nFramesDrawn == 2) StepLeaveSequence();
    // 5. Nothing happens until the players may proceed.
    if (!m_bStarted) {
        if (NetworkGame()) return;
        m_bStarted = 1;
    }
    // 6. A finished test sound is stopped and forgotten.
    PollTestSound();
    // 7. Press-and-repeat.
    const uint32_t now = host::tickCount();
    if (g_LeftButtonState) {
        if (!m_bWasDown) {
            m_bWasDown = 1;
            m_dwPressStart = now;
            m_bPressRepeat = 1;
        } else {
            // The first frame of a press counts, then there is a pause of 300 ms, then each frame
            // counts. Pressed at 1000, it is 1 at once, 0 at 1299 and 1 from 1300 on. The unsigned
            // difference stays right when the tick counter wraps.
            m_bPressRepeat = now - m_dwPressStart >= 300 ? 1 : 0;
        }
    } else {
        m_bWasDown = 0;
        m_bPressRepeat = 0;
    }
    // 8. The money chord.
    StepMoneyChord();
    // 9. The pages' own steps.
    RunPageSteps();
    // 10. Commands act once, on the frame of the press.
    if (!m_bHover) return;
    // A forced command passes without the button and is used up just below. Otherwise a released
    // button clears the previous command, so the same button can be pressed again.
    if (!g_LeftButtonState && !m_bForcedCommand) {
        m_nPrevCommand = 0;
        return;
    }
    m_bForcedCommand = 0;
    if (command == m_nPrevCommand) return;
    switch (command) {
        case 438:
            PlayClickSample();
            SetHelpPointerMode(!GetHelpPointerMode());
            if (g_pInput) g_pInput->FlushMouse();
            m_nPrevCommand = command;
            // Returns before the dispatch, so the page handlers do not see the help button.
            return;
        case 418:
        case 419: {
            // The load and save shortcuts press the page's own tab.
            SetOrderDialogOpen(0);
            if (m_nLeftMode != 13) SetPanelMode(13, 13);
            // Command 418 becomes tab 101 with sub-page 1, and 419 becomes tab 100 with sub-page
            // 2. This happens only while that tab's button is in state 0; in another state the
            // shortcut's own number is dispatched.
            const int32_t tab = command == 418 ? 101 : 100;
            if (m_SaveSlots.m_abButtons[tab - 100] == 0) {
                command = tab;
                m_bOptionsShortcut = 1;
                m_nSaveLoadSubPage = command == 101 ? 1 : 2;
            }
            break;
        }
        case 420:
            // Takes effect on the next frame, as the leave sequence has already had its step in
            // this one.
            m_nLeaveState = 4;
            m_bQuit = 1;
            break;
        default:
            break;
    }
    // Stored again because a shortcut may have replaced the command, and the page handlers take no
    // argument.
    m_nCommand = command;
    if (command != 0) DispatchCommand(command);
    m_nPrevCommand = command;
}
