// The target picker and the business type list on the game screen: paging, keys and the name
// search, premises rows and their highlight on the maps, the drop of a person who leaves, the
// skipping of persons the simulation removed, the business types by size, and the openers of
// the order dialog with their default filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "../../screens/tests/screen_fixture.h"
#include "city/economy.h"
#include "datakit/quellatro/economy.h"
#include "host/display.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "map/warehouse.h"
#include "mapview/overview_map_window.h"
#include "orders/business_type_list.h"
#include "orders/candidate_pickers.h"
#include "orders/order_dialog.h"
#include "orders/target_picker.h"
#include "shell/display_device.h"
#include "shell/shell_globals.h"
#include "ui/text_field.h"
#include "ui/window_manager.h"

namespace {

// An overview map that records what the picker tells it.
class PickerRecordingMap : public COverviewMapWindow {
public:
    PickerRecordingMap() : COverviewMapWindow(0, 0, 100, 100) {}
    // Keeps a copy of the message, since the sender's own may be gone when the test looks. The
    // grid pointers inside are copied as pointers and still name the picker's live grids.
    void SetViewFlags(CViewFlagMessage* m) override { messages.push_back(*m); }
    void CentreOn(int32_t x, int32_t y, int32_t mode) override { centres.push_back({x, y, mode}); }
    std::vector<CViewFlagMessage> messages;
    std::vector<std::array<int32_t, 3>> centres;
};

// The common ground of the picker and type list tests. SetUp fills a world and hangs the recording
// map on the screen; a test then puts its people and buildings, opens a list, and drives it with
// Click and Key as the player would.
class PickerScreen : public ScreenPages {
protected:
    void SetUp() override {
        ScreenPages::SetUp();
        city& w = m_world.world;
        w.CreateCells();
        // Gives each of the 200 by 160 places a plain tile, so that a walk over the map finds no
        // empty place. Put later swaps single tiles for buildings and plots.
        for (int x = 0; x < 200; ++x)
            for (int y = 0; y < 160; ++y) Put(x, y, new CMapTile);
        m_world.Names({"Al", "Bo", "Cy"}, {"Smith", "Smoke", "smart", "Adams"}, {"Ace"});
        // Records named "Type n" with sizes: 3 for type 5, 1 otherwise; categories as the
        // default economy lays them out.
        CEconomyTables& e = w.m_Economy;
        const auto data = datakit::quellatro::defaultEconomy();
        // The groups are laid end to end in one record table: a group's first row is the number of
        // rows before it, and a type's record is found at that first row plus its place in the
        // group. Category and record counts must be filled along with the records, as the lists
        // are built from them.
        int row = 0;
        for (const auto& g : data.groups) {
            e.m_nFirst[g.category] = row;
            e.m_nCount[g.category] = static_cast<int32_t>(g.rows.size());
            for (const auto& r : g.rows) {
                CEconomicsRecord rec;
                rec.m_szName = r.name;
                rec.m_bSizeClass = r.sizeClass;
                e.m_Records.push_back(rec);
                ++row;
            }
        }
        e.m_nRecordCount = row;
        for (int i = 0; i < 15; ++i)
            w.m_IllegalEconomy.m_Records[i].m_szName = "Illegal " + std::to_string(i);
        m_screen->m_TargetPicker.FreeLists();
        m_screen->m_TargetPicker.Reset();
        m_screen->m_TargetPicker.m_pScreen = m_screen;
        // The map is a member of the fixture and not the screen's to keep, so TearDown takes the
        // pointer out again before the base class clears the screen away.
        m_screen->m_pOverviewMap = &m_map;
    }
    void TearDown() override {
        // The screen is null here when a test has closed it itself, as the keyboard test does.
        if (m_screen) {
            m_screen->ShowTargetPicker(0);
            m_screen->ShowBusinessTypeList(0);
            m_screen->m_pOverviewMap = nullptr;
        }
        // Key states and the mouse button are globals that outlive the fixture; one left down
        // would act in the next test.
        KeyStateTable[208] = KeyStateTable[209] = KeyStateTable[200] = KeyStateTable[201] = 0;
        g_LeftButtonState = 0;
        ScreenPages::TearDown();
    }
    // Sets a tile in its cell of five by five: (12, 11) lies in cell (2, 2) at place (2, 1). The
    // tile that stood there is deleted, so a pointer to it from an earlier Put at the same place
    // is dead afterwards. The tile's own coordinates are bytes, which the map's 199 and 159 fit.
    // The typed pointer comes back so that a call can be chained.
    template <class T>
    T* Put(int x, int y, T* t) {
        CMapTile*& slot = m_world.world.GetCell(x / 5, y / 5)->At(x % 5, y % 5);
        delete slot;
        slot = t;
        t->m_X = static_cast<uint8_t>(x);
        t->m_Y = static_cast<uint8_t>(y);
        return t;
    }
    /// A citizen of the city's person list, which owns him.
    CPerson* Citizen(int32_t id, int first, int surname) {
        // The names are indexes into the lists given in SetUp: first names 0 Al, 1 Bo, 2 Cy;
        // surnames 0 Smith, 1 Smoke, 2 smart, 3 Adams. Citizen(1, 0, 3) is therefore shown as
        // "Adams, Al".
        auto* p = new CPerson;
        p->m_Id = id;
        p->m_FirstName = static_cast<uint8_t>(first);
        p->m_Surname = static_cast<uint8_t>(surname);
        m_world.world.m_Civilians.AddUnique(p);
        return p;
    }
    /// A plain runner of a business (the city's list owns him).
    CEntity* Runner(int32_t id, int x, int y, int type = 6) {
        // The man's position and his building's tile must agree, and the building points back at
        // him. The list takes him over, while the building goes to the map through Put.
        auto* r = new CEntity;
        r->m_Id = id;
        r->m_Kind = 15;
        r->m_Pos.m_X = static_cast<int16_t>(x);
        r->m_Pos.m_Y = static_cast<int16_t>(y);
        m_world.world.m_Owners.AddUnique(r);
        CBuilding* b = Put(x, y, new CBuilding);
        b->SetBusinessType(type);
        b->m_pRunner = r;
        return r;
    }
    /// The picker opened on a mode, category and sub-choice of the built lists.
    void Open(int mode, int category, int subChoice) {
        // Prepare builds the lists from the world as it stands, so people and buildings must be in
        // place before this call. Entering a mode comes first and the wanted category and
        // sub-choice are written over what it leaves; the selection is then made and the rows are
        // filled by the mode's own routine. A failed ASSERT leaves this helper but not the test
        // that called it.
        CTargetPicker& p = m_screen->m_TargetPicker;
        p.Prepare();
        m_screen->ShowTargetPicker(1);
        if (mode == 0)
            p.EnterPersonMode();
        else
            p.EnterPremisesMode();
        p.m_nCategory = category;
        p.m_nSubChoice = subChoice;
        ASSERT_EQ(p.SelectCurrentMode(), 1);
        if (mode == 0)
            m_screen->RefreshPickerRows();
        else
            m_screen->RefreshPremisesRows();
    }
    /// The business type list open on five commercial types of size 1, its rows shown.
    CBusinessTypeList& ShortTypeList() {
        CBusinessTypeList& b = m_screen->m_BusinessTypeList;
        // The count is cut before SetLimits, which fills the lists from it. Category -1 leaves the
        // choice to SelectCategory, which settles on list 0, the commercial types.
        m_world.world.m_Economy.m_nCount[kCatCommercial] = 5;
        b.SetLimits(1, 0);
        m_screen->ShowBusinessTypeList(1);
        b.EnterDefaults();
        b.m_nCategory = -1;
        EXPECT_EQ(b.SelectCategory(), 1);
        m_screen->RefreshBusinessTypeRows();
        return b;
    }
    /// A press of a picker element and its release over it.
    void Click(int32_t command) {
        // Commands 174 and 175 page up and down; 176 is the first row and 177 the second. The
        // update with the button up again completes the press, so that the next click starts
        // afresh.
        m_screen->m_nCommand = command;
        g_LeftButtonState = 1;
        m_screen->OnTargetPickerClick();
        g_LeftButtonState = 0;
        m_screen->UpdateTargetPicker();
    }
    void Key(uint8_t code) {
        // The key acts in the first update; the second one lets the picker see it released.
        // Without that the next Key of the same code would count as the same key still held.
        KeyStateTable[code] = 1;
        m_screen->UpdateTargetPicker();
        KeyStateTable[code] = 0;
        m_screen->UpdateTargetPicker();
    }
    std::string Row(int r) const { return Text(m_screen->m_TargetPicker.m_apRowLabels[r]); }
    /// The order dialog editing a new order of the choice.
    void Editing(int choice) {
        // Puts the order card in the state it has while the player edits an order, with the
        // carrier that belongs to the choice. The tests that look at Target() call this before
        // they pick.
        COrderTargetOverlay& o = m_screen->m_OrderOverlay;
        o.m_bShowsCard = o.m_bFullCard = 1;
        o.m_nChoice = choice;
        o.m_nCarrierClass = GetOrderChoiceCarrier(choice);
    }
    CEntity* Target() const { return m_screen->m_OrderOverlay.m_pTargetPerson; }
    PickerRecordingMap m_map;
};

TEST_F(PickerScreen, PagingThirtyEntriesAndTheKeys) {
    // The modulos spread thirty people over six names, so several rows read alike; the checks go
    // by position and count rather than by a name being unique.
    for (int i = 0; i < 30; ++i) Citizen(100 + i, i % 3, i % 2);
    Open(0, 7, 0);
    Editing(17);
    CTargetPicker& p = m_screen->m_TargetPicker;
    EXPECT_EQ(p.m_nShownCount, 30);
    EXPECT_EQ(p.m_abButtonStates[1], 2) << "page up off on the first page";
    // A page is 11 rows and the top is held between 0 and 30 - 11 = 19. Down twice gives 11, then
    // 19 instead of 22; up twice gives 8, then 0 instead of -3.
    std::vector<int> tops;
    for (int i = 0; i < 2; ++i) Click(175), tops.push_back(p.m_nTopRow);
    EXPECT_EQ(p.m_abButtonStates[2], 2) << "page down off on the last page";
    for (int i = 0; i < 2; ++i) Click(174), tops.push_back(p.m_nTopRow);
    EXPECT_EQ(tops, (std::vector<int>{11, 19, 8, 0}));
    EXPECT_EQ(Row(0), "Smith, Al");
    // Page down by key moves the selection with the page; a held key acts once.
    Key(209);
    EXPECT_EQ(p.m_nTopRow, 11);
    EXPECT_EQ(p.m_nSelected, 11);
    // Three updates with the key down move the selection by one, from 11 to 12. Key() would not
    // show this, as it releases the key after one update.
    KeyStateTable[208] = 1;
    for (int i = 0; i < 3; ++i) m_screen->UpdateTargetPicker();
    KeyStateTable[208] = 0;
    EXPECT_EQ(p.m_nSelected, 12);
    EXPECT_EQ(Target(), p.ShownPerson(12)) << "each key shows and hands over the selection";
    Key(201);
    EXPECT_EQ(p.m_nTopRow, 0);
}

TEST_F(PickerScreen, CursorDownStaysOnTheLastEntryOfAShortList) {
    for (int i = 0; i < 4; ++i) Citizen(100 + i, i % 3, 0);
    Open(0, 7, 0);
    CTargetPicker& p = m_screen->m_TargetPicker;
    // Six presses are more than the four entries allow, so the selection must come to rest on
    // index 3. Page down has nowhere to go either: four entries fit in the 11 rows and the top
    // stays 0.
    for (int i = 0; i < 6; ++i) Key(208);
    EXPECT_EQ(p.m_nSelected, 3);
    EXPECT_EQ(p.m_nTopRow, 0);
    EXPECT_EQ(p.m_abRowMarks[3], 2);
    Key(209);
    EXPECT_EQ(p.m_nTopRow, 0);
    EXPECT_EQ(p.m_nSelected, 3);
}

TEST_F(PickerScreen, TheNameSearchIsCaseSensitiveOnSurnameAndFirstName) {
    // Capitals sort before small letters, so the list reads Adams Al, Smith Al, Smith Bo, Smoke
    // Cy, smart Al. "Sm" finds index 1, "Smith Bo" index 2 and "sm" index 4, while "sM" starts no
    // name at all. The search text has a blank between the names where the row shows a comma.
    Citizen(1, 0, 3);  // Adams Al
    Citizen(2, 1, 0);  // Smith Bo
    Citizen(3, 0, 0);  // Smith Al
    Citizen(4, 2, 1);  // Smoke Cy
    Citizen(5, 0, 2);  // smart Al
    Open(0, 7, 0);
    CTargetPicker& p = m_screen->m_TargetPicker;
    const int field = FindWindowIndex(p.m_pNameField);
    ASSERT_GE(field, 0);
    EXPECT_EQ(p.FindByName(field, "Sm"), 1);
    EXPECT_EQ(p.m_nSelected, 1) << "the first of the Smiths";
    EXPECT_EQ(p.m_nTopRow, 0);
    EXPECT_EQ(p.m_abRowMarks[1], 2);
    EXPECT_EQ(p.FindByName(field, "Smith Bo  "), 1) << "trailing blanks dropped";
    EXPECT_EQ(p.m_nSelected, 2);
    EXPECT_EQ(p.FindByName(field, "sM"), 0);
    EXPECT_EQ(p.m_bSelectionValid, 0);
    EXPECT_EQ(p.FindByName(field, "sm"), 1) << "the small s of smart";
    EXPECT_EQ(p.m_nSelected, 4);
    EXPECT_EQ(p.FindByName(field + 1000, "Sm"), 0) << "another field";
}

// What the player types into the picker's field reaches the search through the screen's
// notification, and the rows turn to the found entry; another field's text is not searched.
TEST_F(PickerScreen, TypingIntoTheNameFieldTurnsTheRowsToTheFoundName) {
    for (int i = 0; i < 14; ++i) Citizen(100 + i, i % 3, i % 4);  // 3 Adams, 4 Smith, 4 Smoke, 3 smart
    Open(0, 7, 0);
    CTargetPicker& p = m_screen->m_TargetPicker;
    ASSERT_EQ(p.ShownCount(), 14);
    EXPECT_EQ(Row(0).substr(0, 5), "Adams");
    const int field = FindWindowIndex(p.m_pNameField);
    ASSERT_GE(field, 0);
    auto type = [&](const char* text) {
        p.m_pNameField->SetText(text);
        // Notification 9 carries the field's window index in the pointer argument, not an address;
        // the screen compares it with the open field's index to tell whose text it is.
        m_screen->Notify(9, reinterpret_cast<void*>(static_cast<intptr_t>(field)), 0);
    };
    type("smart");
    // Sorted, Adams takes 0 to 2, Smith 3 to 6, Smoke 7 to 10 and smart 11 to 13. The found index
    // 11 lies below the first page, so the top goes to the last page at 14 - 11 = 3: row 0 is then
    // the first Smith, and the found name stands in row 11 - 3 = 8.
    EXPECT_EQ(p.m_nSelected, 11);
    EXPECT_EQ(p.m_nTopRow, 3) << "the last page";
    EXPECT_EQ(Row(0).substr(0, 5), "Smith") << "the rows were refreshed";
    EXPECT_EQ(Row(8).substr(0, 5), "smart");
    EXPECT_EQ(p.m_abRowMarks[8], 2);
    type("Zz");
    EXPECT_EQ(p.m_bSelectionValid, 0) << "nothing found";
    EXPECT_EQ(p.m_nTopRow, 3) << "the rows stay";
    for (int r = 0; r < CTargetPicker::kRows; ++r) EXPECT_EQ(p.m_abRowMarks[r], 0) << "row " << r << " keeps no old mark";
    // The field's own notification takes the same road.
    p.m_pNameField->SetText("Smith");
    p.m_pNameField->SendText();
    EXPECT_EQ(p.m_bSelectionValid, 1);
    // Were this text searched, the top would turn back towards index 0, where the Adamses stand;
    // the top staying at 3 shows that the foreign window index was turned away.
    p.m_pNameField->SetText("Adams");
    m_screen->Notify(9, reinterpret_cast<void*>(static_cast<intptr_t>(field + 1000)), 0);
    EXPECT_EQ(p.m_nTopRow, 3) << "another field's text";
    m_screen->ShowTargetPicker(0);
    // The business type list's own field alike.
    CBusinessTypeList& b = m_screen->m_BusinessTypeList;
    b.SetLimits(1, 0);
    m_screen->ShowBusinessTypeList(1);
    b.EnterDefaults();
    b.m_nCategory = -1;
    ASSERT_EQ(b.SelectCategory(), 1);
    m_screen->RefreshBusinessTypeRows();
    ASSERT_NE(b.m_pNameField, nullptr);
    b.m_pNameField->SetText("Shop 5");
    m_screen->Notify(9, reinterpret_cast<void*>(static_cast<intptr_t>(FindWindowIndex(b.m_pNameField))), 0);
    EXPECT_EQ(b.m_bSelectionValid, 1);
    // The row on the page is the selected index less the top one. The difference is checked first
    // because it serves as an array index in the next two lines.
    ASSERT_GE(b.m_nSelected - b.m_nTopRow, 0);
    EXPECT_EQ(b.m_abRowMarks[b.m_nSelected - b.m_nTopRow], 2) << "the rows were refreshed on the found type";
    EXPECT_EQ(Text(b.m_apRowLabels[b.m_nSelected - b.m_nTopRow]).rfind("Shop 5", 0), 0u) << "the first of that start";
}

// Command 230 opens the picker on the first of its lists that is on offer: the persons, the
// premises, then the own people and the bribed; with none it stays shut.
TEST_F(PickerScreen, TheTargetButtonOpensTheFirstListOnOffer) {
    Citizen(1, 0, 3);
    Citizen(2, 1, 0);
    Runner(10, 20, 20);
    Runner(11, 40, 40);
    CTargetPicker& p = m_screen->m_TargetPicker;
    p.Prepare();
    // The four states belong to the four mode buttons in the order of the modes: 0 is on offer, 1
    // is lit and 2 is off. A lit button still counts as on offer, as the second case shows. The
    // mode of the last case is not read, since the loop goes on once the picker is seen shut.
    const struct {
        const char* name;
        uint8_t states[4];
        bool open;
        int mode;
    } cases[] = {
        {"persons on offer", {0, 0, 2, 2}, true, 0},
        {"persons pressed before", {1, 2, 2, 2}, true, 0},
        {"the premises after the persons", {2, 0, 2, 2}, true, 1},
        {"nothing on offer", {2, 2, 2, 2}, false, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_screen->ShowTargetPicker(0);
        // The states are written after the picker is closed and just before the button is pressed,
        // so that the choice rests on the case's values and not on what the previous case left
        // lit.
        std::copy(std::begin(c.states), std::end(c.states), p.m_abModeStates);
        m_screen->PickNextOrderTarget();
        EXPECT_EQ(p.m_bOpen, c.open ? 1 : 0);
        if (!c.open) continue;
        EXPECT_EQ(p.m_nMode, c.mode);
        EXPECT_EQ(p.m_abModeStates[c.mode], 1) << "its mode button lit";
        EXPECT_EQ(m_screen->m_anSelection[1], -1) << "no entry chosen";
        EXPECT_GT(p.ShownCount(), 0);
        ASSERT_NE(p.m_apRowLabels[0], nullptr);
    }
}

TEST_F(PickerScreen, PremisesRowsHighlightTheirTilesAndCentreOnOneBuilding) {
    // A three-tile building of type 5 and two one-tile places of type 6.
    CBuilding* main = Put(11, 11, new CBuilding);
    // The business type sits on the main tile alone; the two proxies lead to it, and by that the
    // highlight covers all three tiles. Record 5 is given size 3 to match.
    main->SetBusinessType(5);
    Put(12, 11, new CMapProxy(main));
    Put(13, 11, new CMapProxy(main));
    m_world.world.m_Economy.m_Records[5].m_bSizeClass = 3;
    for (int x : {21, 41}) Put(x, 21, new CBuilding)->SetBusinessType(6);
    Open(1, 0, 0);
    CTargetPicker& p = m_screen->m_TargetPicker;
    ASSERT_EQ(p.m_nShownPremisesCount, 2);
    EXPECT_EQ(Row(0), "Shop 5");
    EXPECT_EQ(Row(1), "Shop 6");
    // Opening may already have moved the map; from here on just the clicks' centrings are counted.
    m_map.centres.clear();
    Click(176);
    EXPECT_EQ(p.m_Highlight.CountSet(), 3);
    EXPECT_TRUE(p.m_Highlight.TestBit(13, 11));
    ASSERT_EQ(m_map.centres.size(), 1u);
    // The map is centred on the middle tile's cell, 480 units to a cell. The division drops the
    // remainder: 12 / 5 and 11 / 5 are both 2, so both coordinates are 960.
    EXPECT_EQ(m_map.centres[0], (std::array<int32_t, 3>{12 / 5 * 480, 11 / 5 * 480, 4}));
    Click(177);
    // The second row's highlight must replace the first one's: 2 tiles are lit afterwards, not 3 +
    // 2 = 5.
    EXPECT_EQ(p.m_Highlight.CountSet(), 2);
    EXPECT_TRUE(p.m_Highlight.TestBit(41, 21));
    EXPECT_EQ(m_map.centres.size(), 1u) << "two places of one size-1 type: no centring";
    int category = -1;
    EconomicsRef record;
    p.GetSelectedPremises(&category, &record);
    EXPECT_EQ(category, 0);
    EXPECT_EQ(record.legal, &m_world.world.m_Economy.m_Records[6]);
}

TEST_F(PickerScreen, TheMapsShowTheHighlightWhileThePickerIsOpen) {
    CTargetPicker& p = m_screen->m_TargetPicker;
    m_screen->ShowTargetPicker(1);
    // The second call finds the picker open and must not tell the map again, or the map would get
    // two openings for one closing.
    m_screen->ShowTargetPicker(1);
    ASSERT_EQ(m_map.messages.size(), 1u) << "opened once";
    EXPECT_EQ(m_map.messages[0].m_Op, 5u);
    EXPECT_EQ(m_map.messages[0].m_Bits, 2u);
    // The map is handed the address of the picker's own grid, so the highlight of a row chosen
    // later is there without a new grid being passed.
    EXPECT_EQ(m_map.messages[0].m_pGridB, &p.m_Highlight);
    EXPECT_NE(p.m_pNameField, nullptr);
    EXPECT_EQ(m_screen->m_bPickerShown, 1);
    m_screen->ShowTargetPicker(0);
    ASSERT_EQ(m_map.messages.size(), 2u);
    EXPECT_EQ(m_map.messages[1].m_Op, 1u << 23);
    EXPECT_EQ(m_map.messages[1].m_Bits, 2u);
    EXPECT_EQ(p.m_pNameField, nullptr);
    EXPECT_EQ(p.m_nShownIndex, -1);
}

// The name fields of an open picker and type list hold the keyboard; the screens closing with
// them open must give it back, or the city map's keys stay dead.
TEST_F(PickerScreen, ClosingTheScreensWithThePickerOpenGivesTheKeyboardBack) {
    m_screen->ShowTargetPicker(1);
    m_screen->ShowBusinessTypeList(1);
    // The fields' addresses are noted while the screen lives, because m_screen cannot be asked for
    // them after the close.
    CTextField* picker = m_screen->m_TargetPicker.m_pNameField;
    CTextField* types = m_screen->m_BusinessTypeList.m_pNameField;
    ASSERT_NE(picker, nullptr);
    ASSERT_NE(types, nullptr);
    // The value is 1 with two fields open: it says that the keyboard is taken, not by how many.
    EXPECT_EQ(KeyboardTaken, 1);
    // The fixture's map is unhooked before the screen goes, as TearDown can no longer do it.
    // Clearing the index and the pointer then keeps TearDown off a destroyed window.
    m_screen->m_pOverviewMap = nullptr;
    DestroyWindowAt(m_index);
    m_index = -1;
    m_screen = nullptr;
    EXPECT_EQ(KeyboardTaken, 0);
    EXPECT_EQ(FindWindowIndex(picker), -1);
    EXPECT_EQ(FindWindowIndex(types), -1);
}

TEST_F(PickerScreen, APersonWhoLeavesIsDroppedAndThePickerFollows) {
    Runner(100, 11, 11);
    Runner(101, 16, 11);
    Open(0, 6, 0);
    CTargetPicker& p = m_screen->m_TargetPicker;
    // List 23 holds the runners and must shrink from 2 to 1 with the first man dropped. List 27
    // must keep its count, which shows that the drop touches no list the man is not in.
    const int before = p.Count(27);
    m_screen->DropTargetPerson(999);
    EXPECT_EQ(p.m_nShownCount, 2) << "a person in none of the lists changes nothing";
    m_screen->DropTargetPerson(100);
    EXPECT_EQ(p.Count(23), 1);
    EXPECT_EQ(p.m_nShownCount, 1) << "selected again";
    EXPECT_EQ(p.Count(27), before);
    EXPECT_EQ(p.m_bOpen, 1);
    // With the last runner gone the category has nothing to show, and the picker closes itself
    // instead of standing open and empty.
    m_screen->DropTargetPerson(101);
    EXPECT_EQ(p.m_bOpen, 0) << "nothing left in the runners' list";
}

TEST_F(PickerScreen, PersonsTheSimulationRemovedAreSkipped) {
    Citizen(1, 0, 3);
    CPerson* gone = Citizen(2, 0, 0);
    Open(0, 7, 0);
    Editing(17);
    CTargetPicker& p = m_screen->m_TargetPicker;
    ASSERT_EQ(p.m_nShownCount, 2);
    // The picker's list was built by Open and still has two entries after this, the second for a
    // man who no longer exists. The rows, the click and the keys must each notice that before they
    // use him.
    m_world.world.m_Civilians.Remove(gone);
    delete gone;
    m_screen->RefreshPickerRows();
    EXPECT_EQ(Row(0), "Adams, Al");
    EXPECT_EQ(p.m_apRowLabels[1], nullptr) << "no row for the removed person";
    Click(177);
    EXPECT_EQ(Target(), nullptr);
    // Cursor down stays on the last entry, the removed man, so there is still no target. Cursor up
    // reaches Adams, who is handed over.
    Key(208);
    EXPECT_EQ(Target(), nullptr);
    Key(200);
    ASSERT_NE(Target(), nullptr) << "only the one still there is handed over";
    EXPECT_EQ(Target()->m_Id, 1);
}

// The panel as the player sees it: with HOST_SCREENSHOT_DIR set, the picture is kept.
TEST_F(PickerScreen, ThePickerIsPaintedWithItsRows) {
    for (int i = 0; i < 14; ++i) Citizen(100 + i, i % 3, i % 4);
    std::vector<std::string> log;
    m_screen->m_pPaintLog = &log;
    m_screen->m_nFramesDrawn = 2;
    m_screen->m_nLeftMode = 3;
    m_screen->m_nRightMode = 1;
    Open(0, 7, 0);
    Key(208);
    // Paging down from the top of 14 entries stops at 14 - 11 = 3, just past the three Adamses.
    Click(175);
    m_screen->Draw();
    // The log is a local of this test, so the screen must let go of it before the test ends.
    m_screen->m_pPaintLog = nullptr;
    EXPECT_NE(std::find(log.begin(), log.end(), "PaintTargetPicker"), log.end());
    EXPECT_EQ(m_screen->m_TargetPicker.m_nTopRow, 3);
    EXPECT_EQ(Row(0), "Smith, Al") << "three Adamses above";
    LoadGamePalette();
    m_device->Flip();
    if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR"); dir && *dir) {
        EXPECT_TRUE(host::saveScreenshot(std::string(dir) + "/target-picker-640.png"));
    }
}

// The picker's rows as the player sees them over the right page's map and the order menu: every
// row holding a name shows it, nothing the map page or the menu draws covers it.
TEST_F(PickerScreen, TheRowsShowOverTheMapPageAndTheOrderMenu) {
    for (int i = 0; i < 14; ++i) Citizen(100 + i, i % 3, i % 4);
    m_screen->m_nFramesDrawn = 2;
    m_screen->m_nLeftMode = 3;
    Open(0, 7, 0);
    LoadGamePalette();
    const ScreenLayout& t = m_screen->Layout(kLayoutPicker);
    // The row boxes' pixels of one frame (three pixels higher at 640, as the labels draw).
    auto rows = [&] {
        host::LockedRect r;
        host::Surface* s = m_device->GetBackBuffer();
        std::vector<uint8_t> px;
        // A failed lock gives an empty list, and that cannot pass for a good frame: each row's
        // comparison below would then cover no pixels and find them equal, which is the failing
        // answer.
        if (s->lock(nullptr, r) != host::DisplayResult::Ok) return px;
        for (int i = 0; i < 11; ++i) {
            const ScreenTextElement& e = t.Text("Target line " + std::to_string(i + 1));
            for (int y = e.y - 3; y < e.y - 3 + e.height; ++y)
                for (int x = e.x; x < e.x + e.width; ++x) px.push_back(r.bits[static_cast<ptrdiff_t>(y) * r.pitch + x]);
        }
        s->unlock();
        return px;
    };
    // The name entry field is a window of its own over the panel: it keeps off the rows.
    ASSERT_NE(m_screen->m_TargetPicker.m_pNameField, nullptr);
    // Two boxes are apart when one ends at or before the other's start on at least one side;
    // touching edges count as apart. The rows' boxes are taken three pixels higher, as in the
    // pixel reader above.
    const host::Rect field = m_screen->m_TargetPicker.m_pNameField->OuterRect();
    for (int i = 0; i < 11; ++i) {
        const ScreenTextElement& e = t.Text("Target line " + std::to_string(i + 1));
        const bool apart = field.right <= e.x || field.left >= e.x + e.width || field.bottom <= e.y - 3 ||
                           field.top >= e.y - 3 + e.height;
        EXPECT_TRUE(apart) << "the field covers row " << i + 1;
    }
    for (const char* name : {"Target scroll up", "Target scroll down", "Begin the working week"}) {
        // The week's button is part of the desk's layout and not the picker's, so its name has to
        // be looked up there.
        const ScreenSpriteElement& e = std::string(name) == "Begin the working week"
                                           ? m_screen->Layout(kLayoutDesk).Sprite(name)
                                           : t.Sprite(name);
        CSpriteSet* sheet = m_screen->m_apSheets[e.sheet];
        ASSERT_NE(sheet, nullptr);
        const bool apart = field.right <= e.x || field.left >= e.x + sheet->GetWidth(e.frame) ||
                           field.bottom <= e.y || field.top >= e.y + sheet->GetHeight(e.frame);
        EXPECT_TRUE(apart) << "the field covers " << name;
    }
    for (int right : {4, 2}) {
        SCOPED_TRACE(right);
        m_screen->m_nRightMode = right;
        m_screen->m_anPopupRow[1] = 2;  // "Bribe" chosen from the third group
        m_screen->m_anPopupLit[1] = 0;
        m_screen->Draw();
        const std::vector<uint8_t> shown = rows();
        // The same frame is drawn again with the labels taken out. What differs between the two is
        // the names alone, so a row with no difference is a row whose name something covers. The
        // pointers must go back afterwards, as the picker still has its labels to look after.
        CTextLabel* kept[11];
        std::copy_n(m_screen->m_TargetPicker.m_apRowLabels, 11, kept);
        std::fill_n(m_screen->m_TargetPicker.m_apRowLabels, 11, nullptr);
        m_screen->Draw();
        const std::vector<uint8_t> blank = rows();
        std::copy_n(kept, 11, m_screen->m_TargetPicker.m_apRowLabels);
        ASSERT_EQ(shown.size(), blank.size());
        // The pixels of the 11 rows lie one after another, and cutting them into equal parts
        // relies on the row boxes of the layout having one size.
        const size_t perRow = shown.size() / 11;
        for (int i = 0; i < 11; ++i)
            EXPECT_FALSE(std::equal(shown.begin() + i * perRow, shown.begin() + (i + 1) * perRow, blank.begin() + i * perRow))
                << "row " << i + 1 << " shows its name";
        m_screen->Draw();
        m_device->Flip();
        if (const char* dir = std::getenv("HOST_SCREENSHOT_DIR"); dir && *dir)
            host::saveScreenshot(std::string(dir) + "/target-picker-over-map-" + std::to_string(right) + ".png");
    }
}

// The picker lies on the right page below the map windows' area, so that the map beside it
// shows the highlight and takes the player's picks.
TEST_F(PickerScreen, ThePickerKeepsOffTheMapArea) {
    const ScreenLayout& t = m_screen->Layout(kLayoutPicker);
    const ScreenTextElement& map = m_screen->Layout(kLayoutMap).Text("Map page map area");
    struct Box {
        int x, y, w, h;
    };
    auto size = [&](uint8_t sheet, uint8_t frame) {
        // An empty sheet slot gives a size of 0 by 0, which would lie apart from anything; the
        // check for a width above 0 catches it.
        CSpriteSet* s = m_screen->m_apSheets[sheet];
        return s ? std::pair<int, int>{s->GetWidth(frame), s->GetHeight(frame)} : std::pair<int, int>{0, 0};
    };
    // Walks the layout by its names, so an element added to the picker later is checked without a
    // change here. Kinds that have no box of their own are passed over.
    for (const auto& [name, ref] : t.names) {
        Box b{};
        switch (ref.kind) {
            case LayoutKind::Sprite: {
                const ScreenSpriteElement& e = t.sprites[ref.index];
                const auto [w, h] = size(e.sheet, e.frame);
                b = {e.x, e.y, w, h};
                break;
            }
            case LayoutKind::Row: {
                const ScreenButtonRow& e = t.rows[ref.index];
                const auto [w, h] = size(e.sheet, e.frame);
                b = {e.x, e.y, w, h};
                break;
            }
            case LayoutKind::Text: {
                const ScreenTextElement& e = t.texts[ref.index];
                b = {e.x, e.y, e.width, e.height};
                break;
            }
            case LayoutKind::Field: {
                const ScreenTextFieldElement& e = t.fields[ref.index];
                b = {e.x, e.y, e.pixelWidth, 16};
                break;
            }
            default: continue;
        }
        SCOPED_TRACE(name);
        EXPECT_GT(b.w, 0);
        const bool apart = b.x + b.w <= map.x || b.x >= map.x + map.width || b.y + b.h <= map.y || b.y >= map.y + map.height;
        EXPECT_TRUE(apart) << b.x << ", " << b.y << ", " << b.w << " x " << b.h;
        // The right page runs from x 328 to 610 and down to y 468; an element may end on these
        // limits but not go past them.
        EXPECT_TRUE(b.x >= 328 && b.x + b.w <= 610 && b.y + b.h <= 468) << "on the right page";
    }
}

// The screens repaint only what is marked: whatever closes marks its place to be painted anew
// from the background, so nothing of it stays on the page.
TEST_F(PickerScreen, ClosingThePanelsGivesTheirPlaceBack) {
    const ScreenSpriteElement& clip = m_screen->Layout(kLayoutPicker).Sprite("Target clipboard");
    const ScreenButtonRow& kinds = m_screen->Layout(kLayoutLieutenantsRight).Row("Target kinds");
    // A place is given back when both flags are set and the point lies in the dirty rectangle,
    // whose right and bottom edges are outside it. The rectangle alone proves nothing, since
    // unmark clears just the flags and leaves the old one standing.
    auto marked = [&](int x, int y) {
        const host::Rect& r = m_screen->m_rcDirty;
        return m_screen->m_bRedraw && m_screen->m_bRestoreBack && r.left <= x && r.top <= y && r.right > x &&
               r.bottom > y;
    };
    auto unmark = [&] { m_screen->m_bRedraw = m_screen->m_bRestoreBack = 0; };
    // A point ten pixels inside the clipboard, moved by the screen's origin because the layout
    // counts from the page's corner and the dirty rectangle does not.
    const int cx = clip.x + m_screen->m_nOriginX + 10, cy = clip.y + m_screen->m_nOriginY + 10;
    m_screen->ShowTargetPicker(1);
    // Opening may mark the same place; clearing the marks here makes sure that what is found
    // afterwards comes from the close.
    unmark();
    m_screen->ShowTargetPicker(0);
    EXPECT_TRUE(marked(cx, cy)) << "the picker";
    m_screen->ShowBusinessTypeList(1);
    unmark();
    m_screen->ShowBusinessTypeList(0);
    EXPECT_TRUE(marked(cx, cy)) << "the business type list";
    m_screen->m_OrderOverlay.m_bKindChoice = 1;
    unmark();
    HideRecruitKinds(*m_screen);
    EXPECT_EQ(m_screen->m_OrderOverlay.m_bKindChoice, 0);
    EXPECT_TRUE(marked(kinds.x + m_screen->m_nOriginX + 4, kinds.y + m_screen->m_nOriginY + 4)) << "the recruit buttons";
    unmark();
    HideRecruitKinds(*m_screen);
    EXPECT_FALSE(m_screen->m_bRedraw) << "already hidden: nothing to paint";
}

// The business type list ------------------------------------------------------------------

TEST_F(PickerScreen, BusinessTypesBySizeLimit) {
    CBusinessTypeList& b = m_screen->m_BusinessTypeList;
    auto all = [&] {
        std::vector<BusinessTypeEntry> v;
        for (const auto& l : b.m_aLists) v.insert(v.end(), l.begin(), l.end());
        return v;
    };
    // The first limit is the largest size let in and the second lets in the illegal businesses,
    // which fill list 4: with 0 it is empty, with 1 it holds all 15.
    b.SetLimits(1, 0);
    for (const BusinessTypeEntry& e : all()) EXPECT_EQ(e.size, 1) << CBusinessTypeList::EntryName(e);
    EXPECT_EQ(b.m_anCounts[4], 0);
    b.SetLimits(1, 1);
    EXPECT_EQ(b.m_anCounts[4], 15);
    b.SetLimits(9, 1);
    const CEconomyTables& e = m_world.world.m_Economy;
    EXPECT_EQ(b.m_anCounts[0], e.m_nCount[kCatCommercial]);
    // Two industrial types are left out and one housing entry is put in, so the list is one
    // shorter than the economy's count.
    EXPECT_EQ(b.m_anCounts[1], e.m_nCount[kCatIndustrial] - 2 + 1) << "without 124 and 139, with housing";
    EXPECT_EQ(b.m_anCounts[2], e.m_nCount[kCatCivilian]);
    EXPECT_EQ(b.m_anCounts[3], 1);
    for (const BusinessTypeEntry& x : all()) EXPECT_FALSE(x.klass == 3 && (x.type == 124 || x.type == 139));
    // Neighbours are compared by their shown names, equal ones allowed. The name search and the
    // paging tests count on this order.
    for (const auto& l : b.m_aLists)
        for (size_t i = 1; i < l.size(); ++i)
            EXPECT_LE(std::string(CBusinessTypeList::EntryName(l[i - 1])),
                      CBusinessTypeList::EntryName(l[i]));
    // The lookups of the classes.
    EXPECT_EQ(CBusinessTypeList::GetSize(0, 10), 0);
    // Type 0 of class 10 must lead to the first row of category 4, so its record is reached
    // through m_nFirst and not by the type as a row number.
    EXPECT_EQ(CBusinessTypeList::GetRecord(0, 10).legal,
              &m_world.world.m_Economy.m_Records[size_t(e.m_nFirst[4])]);
    EXPECT_EQ(CBusinessTypeList::GetSize(3, 2), 1);
    EXPECT_EQ(CBusinessTypeList::GetSize(31, 3), 8);
    EXPECT_TRUE(CBusinessTypeList::GetRecord(0, 4).IsNone());
    EXPECT_STREQ(CBusinessTypeList::EntryName({}), "");
}

TEST_F(PickerScreen, AShortTypeListHasNoSecondPage) {
    CBusinessTypeList& b = ShortTypeList();
    EXPECT_EQ(b.m_nCategory, 0);
    EXPECT_EQ(b.m_abButtonStates[2], 2);
    // The helper leaves Shop 0 to Shop 4, so the name's number is also its index. Five entries fit
    // on one page, which is why page down is off and the top stays 0.
    EXPECT_EQ(b.FindByName(FindWindowIndex(b.m_pNameField), "Shop 3"), 1);
    EXPECT_EQ(b.m_nTopRow, 0);
    EXPECT_EQ(b.m_nSelected, 3);
    EXPECT_EQ(b.m_abRowMarks[3], 2);
    int32_t type = 0, klass = 0;
    b.GetSelection(&type, &klass);
    EXPECT_EQ(type, 3);
    EXPECT_EQ(klass, 3);
}

TEST_F(PickerScreen, ApplyingATypeMasksBySize) {
    CBusinessTypeList& b = m_screen->m_BusinessTypeList;
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    // One site for each of two sizes. Of the two tiles selected, (7, 7) is a size-3 site and (30,
    // 30) is none, so choosing a three-tile type must leave just the first selected.
    o.m_aSetUpGrids[kSetUpKind3].SetBit(7, 7);
    o.m_aSetUpGrids[kSetUpKind0].SetBit(12, 12);
    o.m_SelectionGrid.SetBit(7, 7);
    o.m_SelectionGrid.SetBit(30, 30);
    Editing(2);
    o.m_bBusinessSiteMissing = 0;
    m_screen->ShowFrontChooser(1);
    b.SetLimits(9, 1);
    m_screen->ShowBusinessTypeList(1);
    b.EnterDefaults();
    b.m_nCategory = 0;
    b.SelectCategory();
    m_screen->RefreshBusinessTypeRows();
    // The first three-tile shop in the list's order.
    int i = 0;
    while (b.m_aLists[0][size_t(i)].size != 3) ++i;
    // Turning the list so that the wanted shop is at the top lets command 176, the first row,
    // choose it wherever the sorting put it.
    b.m_nTopRow = i;
    m_screen->m_nCommand = 176;
    m_screen->OnBusinessTypeListClick();
    EXPECT_TRUE(o.m_CandidateMask == o.m_aSetUpGrids[kSetUpKind3]);
    EXPECT_EQ(o.m_SelectionGrid.CountSet(), 1) << "the selection within the mask";
    EXPECT_EQ(o.m_asLines[1], b.m_aLists[0][size_t(i)].record.legal->m_szName) << "the site's business named";
    EXPECT_EQ(o.m_bBusinessSiteMissing, 0);
    EXPECT_EQ(m_screen->m_pPlacement, nullptr) << "the front chooser closed";
    ASSERT_FALSE(m_map.messages.empty());
    EXPECT_EQ(m_map.messages.back().m_Op, 8192u);
    EXPECT_EQ(m_map.messages.back().m_nSubType, 3);
    // An illegal business takes the kind-0 sites.
    b.m_nCategory = 4;
    b.SelectCategory();
    // Applied directly, without a click, so the selected index has to be set by hand. The mask
    // must now be the other grid, the one with (12, 12), and the map's sub-type goes from 3 to 1.
    b.m_nSelected = 0;
    m_screen->ApplyBusinessType();
    EXPECT_TRUE(o.m_CandidateMask == o.m_aSetUpGrids[kSetUpKind0]);
    EXPECT_EQ(m_map.messages.back().m_nSubType, 1);
}

TEST(DefaultEconomics, HoldsEverySetUpSize) {
    const auto data = datakit::quellatro::defaultEconomy();
    // The type list offers sites by these sizes; a size without a single record would leave its
    // sites with nothing to choose.
    for (int size : {1, 3, 8, 9}) {
        bool found = false;
        for (const auto& g : data.groups)
            for (const auto& r : g.rows) found = found || r.sizeClass == size;
        EXPECT_TRUE(found) << size;
    }
}

// The candidate pickers ------------------------------------------------------------------

TEST(CandidateFilters, RivalGangBitsLeaveOutThePlayersCode) {
    // The four gangs have bits 2 to 5, together 0x3C, and the player's own bit, 4 shifted by his
    // code, is taken out. Code 0 gives 0x3C - 0x04 = 0x38, code 2 gives 0x3C - 0x10 = 0x2C and
    // code 3 gives 0x3C - 0x20 = 0x1C. Bits 0 and 1 stay free for the caller, as the second line
    // shows.
    EXPECT_EQ(RivalGangBits(0), 0x38);
    EXPECT_EQ(RivalGangBits(0) | 3, 0x3B);
    EXPECT_EQ(RivalGangBits(2), 0x2C);
    EXPECT_EQ(RivalGangBits(3), 0x1C);
}

TEST_F(PickerScreen, DefaultFiltersAreNarrowedToTheirLists) {
    Runner(100, 11, 11)->SetReportedGang(0);
    // The overlay's candidates and the picker's lists must both be there before the filters are
    // reset, because the reset narrows each default to what those lists hold.
    m_screen->m_OrderOverlay.Rebuild();
    CTargetPicker& p = m_screen->m_TargetPicker;
    p.Prepare();
    const int pumps = p.m_nVideoPumps;
    m_screen->ResetCandidateFilters();
    EXPECT_EQ(p.m_nVideoPumps, pumps + 1);
    const uint8_t* assault = m_screen->m_abCandidateFilters[kTargetsAssault];
    EXPECT_EQ(assault[0] & 1, 1);
    // 0x09 is bit 0 together with bit 3. Both remain because the one runner in the world belongs
    // to either group; bytes 1 to 6 have nobody behind them and drop to 0.
    EXPECT_EQ(assault[7], 0x09) << "the runner who reported the gang: all runners and those who reported";
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(assault[i], 0) << i;
    // The audit filter keeps its bytes; the export filter, given the run list's, narrows to
    // the player's warehouses, of which there are none.
    const uint8_t* audit = m_screen->m_abCandidateFilters[kTargetsAudit];
    EXPECT_EQ(audit[4], 0xFF);
    EXPECT_EQ(audit[7], 0xFF);
    EXPECT_EQ(audit[10], 0xFF);
    const uint8_t* exportFilter = m_screen->m_abCandidateFilters[kTargetsExport];
    for (int i = 0; i < 16; ++i) EXPECT_EQ(exportFilter[i], 0) << i;
}

TEST_F(PickerScreen, EachPickerClosesWhenNothingIsOffered) {
    // The world has no runners, gang members or businesses here, yet the lists are still prepared,
    // so each refusal comes from an empty offer and not from lists that were not built.
    m_screen->m_OrderOverlay.Rebuild();
    m_screen->PrepareOrderPickers();
    CTargetPicker& p = m_screen->m_TargetPicker;
    for (int list : {0, 8, 10, 12, 15, 16, 17, 19, 24}) {
        EXPECT_EQ(m_screen->OpenCandidatePicker(list), 0) << list;
        EXPECT_EQ(p.m_bOpen, 0) << list;
    }
    EXPECT_EQ(m_screen->OpenAuditPicker(), 0);
    EXPECT_EQ(m_screen->OpenRecruitPicker(29), 0);
    EXPECT_EQ(m_screen->OpenBusinessTypeList(), 0) << "no site: nothing fits";
    EXPECT_EQ(m_screen->m_BusinessTypeList.m_bOpen, 0);
}

TEST_F(PickerScreen, OpenersShowTheirLists) {
    Runner(100, 11, 11)->SetReportedGang(0);
    CGangster* own = m_world.Make<CGangster>(28, 10);
    // The player's own man, made a runner by the plot that names him. He is the second runner of
    // the list and the one who must not be offered as a target of the player's order.
    own->m_pBoss = &m_world.leader;
    own->m_dwMemberFlags.m_nMemberGang = 0;
    m_world.leader.m_Gangsters.AddUnique(own);
    CPlot* run = Put(16, 16, new CPlot);
    run->SetVacant(1);
    run->m_pRunner = own;
    m_screen->m_OrderOverlay.Rebuild();
    m_screen->PrepareOrderPickers();
    CTargetPicker& p = m_screen->m_TargetPicker;
    ASSERT_EQ(m_screen->OpenCandidatePicker(kTargetsAssault), 1);
    EXPECT_EQ(p.m_bOpen, 1);
    EXPECT_EQ(p.m_nMode, 0);
    EXPECT_EQ(p.m_abModeStates[0], 1);
    EXPECT_EQ(p.m_nCategory, 6);
    EXPECT_EQ(p.m_nShownCount, 2) << "every runner while no order is being given";
    // While an order is given, only the order's own candidates: not the player's own man.
    m_screen->m_OrderOverlay.m_bGivingOrder = 1;
    ASSERT_EQ(m_screen->OpenCandidatePicker(kTargetsAssault), 1);
    EXPECT_EQ(p.m_nShownCount, 1);
    EXPECT_EQ(p.ShownPerson(0)->m_Id, 100);
    m_screen->m_OrderOverlay.m_bGivingOrder = 0;
    // The audit picker's own filter: only the own people, no candidate list.
    ASSERT_EQ(m_screen->OpenAuditPicker(), 1);
    EXPECT_EQ(p.m_abFilter[0], 4);
    EXPECT_EQ(p.m_nMode, 2);
    EXPECT_EQ(p.m_nCategory, 1) << "the runner of the player's own place";
    // The set-up order's type list with the overlay's default size.
    m_screen->m_OrderOverlay.m_nDefaultSetUpKind = 1;
    ASSERT_EQ(m_screen->OpenBusinessTypeList(), 1);
    CBusinessTypeList& b = m_screen->m_BusinessTypeList;
    EXPECT_EQ(b.m_bOpen, 1);
    EXPECT_EQ(b.m_nCategory, 0);
    EXPECT_EQ(b.m_bSelectionValid, 0);
    EXPECT_NE(b.m_apRowLabels[0], nullptr);
}

}  // namespace
