// The hit test of the management screens: every element's command, hover text and help topic
// probed at its centre on its page, the answers without a command (10, 11, 9), the order of the
// tests where elements lie over one another, the keyboard shortcuts and their latch, and the
// hover texts of the roster tabs.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/headless.h"
#include "map/people.h"
#include "screens/layouts/page_source.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "ui/message_box.h"
#include "ui/mouse_pointer.h"
#include "../../ui/tests/pointer_steps.h"
#include "ui/placement_record.h"
#include "ui/tooltips.h"
#include "ui/window_manager.h"
#include "weekly/week_report_panel.h"
#include "paint_fixture.h"

POINTER_STEP_SEAM

namespace {

class HotSpots : public PaintedPages {
protected:
    void TearDown() override {
        std::memset(KeyStateTable, 0, sizeof KeyStateTable);
        KeyboardTaken = 0;
        CGameScreen::s_nShortcutLatch = 0;
        PaintedPages::TearDown();
    }
    void Pages(int left, int right) {
        m_screen->m_nLeftMode = left;
        m_screen->m_nRightMode = right;
    }
    /// The centre of a sprite element, of button i of a row (i >= 0), or of a text element.
    void AtSprite(const ScreenSpriteElement& e) {
        CSpriteSet* s = m_screen->m_apSheets[e.sheet];
        Mouse(e.x + s->GetWidth(e.frame) / 2, e.y + s->GetHeight(e.frame) / 2);
    }
    void AtButton(const ScreenButtonRow& row, int i) {
        const RowOffsets& o = GetRowOffsets(row.kind, 640);
        Mouse(row.x + o.x[i] + o.buttonWidth / 2, row.y + o.y[i] + o.buttonHeight / 2);
    }
    void AtText(const ScreenTextElement& e) { Mouse(e.x + e.width / 2, e.y + e.height / 2); }
    /// A lieutenant of the player's gang in roster slot 0, selected on the left page.
    CLieutenant* RosterOfOne() {
        m_world.Names({"Al"}, {"Capone"}, {"Scarface"});
        CLieutenant* l = m_world.Name(m_world.Lieutenant(7), 0, 0, 0);
        m_screen->RefreshRoster();
        m_screen->m_nLeftSlot = 0;
        return l;
    }
};

struct Probe {
    const char* what;
    int left, right;
    std::function<void(CGameScreen&)> setup;
    int group;
    const char* element;
    int button;  ///< a row's button, -1 for a sprite, -2 for a text
    int command, hover;
};

void Nothing(CGameScreen&) {}

// The commands and hover texts of the pages' elements, as the pages list them.
std::vector<Probe> Probes() {
    auto lieutenant = [](CGameScreen& s) { s.m_nLeftSlot = 0; };
    auto skillRow = [](CGameScreen& s) { s.m_SkillRows[0].m_bSelected = 1; };
    auto overlay = [](bool full) {
        return [full](CGameScreen& s) {
            s.m_OrderOverlay.m_bShowsCard = 1;
            s.m_OrderOverlay.m_bFullCard = full ? 1 : 0;
        };
    };
    auto picker = [](CGameScreen& s) { s.m_TargetPicker.m_bOpen = 1; };
    // A recruit order opens the picker with the kinds to recruit.
    auto recruitKinds = [](CGameScreen& s) {
        s.m_OrderOverlay.m_bShowsCard = s.m_OrderOverlay.m_bFullCard = s.m_OrderOverlay.m_bKindChoice = 1;
        s.m_TargetPicker.m_bOpen = 1;
    };
    auto chooser = [](CGameScreen& s) {
        static PlacementRecord p;
        p.m_bOpen = 1;
        p.m_bLineCount = 2;
        s.m_pPlacement = &p;
    };
    auto paperButtons = [](CGameScreen& s) { s.m_Newspaper.m_bPrevious = s.m_Newspaper.m_bNext = 0; };
    auto paperSections = [](CGameScreen& s) {
        for (uint8_t& b : s.m_Newspaper.m_abSectionButtons) b = 0;
        s.m_Newspaper.m_bFrontPage = 0;
    };
    auto equipment = [](CGameScreen& s) {
        s.m_OrderPage.m_bEquipmentTransfer = 1;
        s.m_OrderPage.m_bEquipmentTab = 0;
    };
    auto hireLists = [](CGameScreen& s) { s.m_abHireTabs[0] = s.m_abHireTabs[1] = s.m_abHireTabs[2] = 0; };
    auto hireTab = [](CGameScreen& s) { s.m_AccountantPages.m_abButtons[0] = 0; };
    // Load answers only while some slot holds a game.
    auto loadable = [](CGameScreen& s) {
        s.m_SaveSlots.m_abUsed[0] = 1;
        s.m_SaveSlots.m_abButtons[1] = 0;
    };
    auto slotList = [](CGameScreen& s) { s.m_SaveSlots.m_bListOpen = 1; };
    auto slotChosen = [](CGameScreen& s) {
        s.m_SaveSlots.m_bListOpen = 1;
        s.m_SaveSlots.m_nSelected = 3;
    };
    auto stance = [](CGameScreen& s) {
        s.m_DiplomacyPages.m_nGroup = 1;
        s.m_DiplomacyPages.m_abColourSlot[1] = 0;  // a rival's
    };
    return {
        {"desk", 11, 11, Nothing, kLayoutDesk, "Begin the working week", -1, 400, 109},
        {"desk", 11, 11, Nothing, kLayoutDesk, "Help pointer", -1, 438, 108},
        {"desk", 3, 5, Nothing, kLayoutDesk, "Begin the working week", -1, 400, 109},
        {"left tabs", 11, 11, Nothing, kLayoutDesk, "Left tabs", 2, 702, 102},
        {"right tabs", 11, 11, Nothing, kLayoutDesk, "Right tabs", 3, 707, 107},
        {"sections", 11, 11, paperSections, kLayoutNews, "News sections 2", 4, 105, 438},
        {"paper", 11, 11, paperButtons, kLayoutNews, "Page back", -1, 108, 441},
        {"paper", 11, 11, paperButtons, kLayoutNews, "Page on", -1, 109, 442},
        {"lieutenant", 3, 1, lieutenant, kLayoutLieutenantsLeft, "Sack", -1, 101, 118},
        {"lieutenant", 3, 1, lieutenant, kLayoutLieutenantsLeft, "Kill", -1, 102, 119},
        {"lieutenant", 3, 1, lieutenant, kLayoutLieutenantsLeft, "Team", -1, 103, 120},
        {"lieutenant", 3, 1, lieutenant, kLayoutLieutenantsLeft, "Demote", -1, 104, 121},
        {"lieutenant", 3, 1, lieutenant, kLayoutLieutenantsLeft, "Wage", -1, 106, 123},
        {"lieutenant", 3, 1, lieutenant, kLayoutLieutenantsLeft, "Target", -1, 230, 114},
        {"lieutenant", 3, 1, lieutenant, kLayoutLieutenantsLeft, "Equipment", -1, 118, 145},
        {"lieutenant", 3, 1, lieutenant, kLayoutLieutenantsLeft, "Orders", -1, 119, 146},
        {"lieutenant", 3, 1, lieutenant, kLayoutLieutenantsLeft, "Order buttons", 1, 740, 400},
        {"lieutenant", 3, 1, lieutenant, kLayoutLieutenantsLeft, "Roster tabs", 0, 709, 132},
        {"card", 3, 1, overlay(true), kLayoutOrder, "Cancel", -1, 187, 312},
        {"card", 3, 1, overlay(true), kLayoutOrder, "Report", -1, 188, 313},
        {"card", 3, 1, overlay(true), kLayoutOrder, "Order target", -1, 189, 314},
        {"card", 3, 1, overlay(true), kLayoutOrder, "Order options", -1, 190, 315},
        {"card", 3, 1, overlay(true), kLayoutOrder, "OK", -1, 191, 316},
        {"card", 3, 1, overlay(true), kLayoutOrder, "Order risk", -1, 192, 317},
        {"card", 7, 1, overlay(false), kLayoutOrder, "Previous", -1, 193, 318},
        {"card", 8, 1, overlay(false), kLayoutOrder, "Next", -1, 194, 319},
        {"card", 3, 1, overlay(false), kLayoutOrder, "Edit", -1, 196, 321},
        {"picker", 3, 1, picker, kLayoutPicker, "Target page 0 0", 2, 804, 245},
        {"recruit", 3, 4, recruitKinds, kLayoutLieutenantsRight, "Target kinds", 0, 754, 306},
        {"recruit", 3, 4, recruitKinds, kLayoutLieutenantsRight, "Target kinds", 1, 755, 307},
        {"picker", 3, 1, picker, kLayoutPicker, "Target categories 0", 7, 799, 242},
        {"picker", 3, 1, picker, kLayoutPicker, "Target choice", 1, 737, 158},
        {"picker", 3, 1, picker, kLayoutPicker, "Target all", -1, 173, 309},
        {"picker", 3, 1, picker, kLayoutPicker, "Target scroll up", -1, 174, 310},
        {"picker", 3, 1, picker, kLayoutPicker, "Target scroll down", -1, 175, 311},
        {"chooser", 3, 1, chooser, kLayoutLieutenantsRight, "Place less", -1, 199, 194},
        {"chooser", 3, 1, chooser, kLayoutLieutenantsRight, "Place top left", -1, 208, 203},
        {"chooser", 3, 1, chooser, kLayoutLieutenantsRight, "Placement line 2", -2, 211, 197},
        {"map", 2, 1, Nothing, kLayoutMap, "Map back", -1, 172, 160},
        {"map", 2, 1, Nothing, kLayoutMap, "Map view", 2, 781, 219},
        {"map", 2, 1, Nothing, kLayoutMap, "Map flags", 9, 791, 229},
        {"map", 9, 4, Nothing, kLayoutMap, "Map page small flags", 4, 786, 224},
        {"map", 9, 2, Nothing, kLayoutMap, "Map page back", -1, 172, 160},
        {"skills", 9, 5, Nothing, kLayoutSkillList, "Skills", 10, 753, 216},
        {"skills", 9, 5, Nothing, kLayoutSkillList, "Skill back", -1, 165, 160},
        {"skill row", 9, 5, skillRow, kLayoutSkillList, "Skill row sack", -1, 155, 127},
        {"skill row", 9, 5, skillRow, kLayoutSkillList, "Skill row kill", -1, 156, 128},
        {"skill row", 9, 5, skillRow, kLayoutSkillList, "Skill row promote", -1, 157, 129},
        {"skill row", 9, 5, skillRow, kLayoutSkillList, "Skill row wage", -1, 158, 130},
        {"skill row", 9, 5, skillRow, kLayoutSkillList, "Skill row assign", -1, 159, 131},
        {"hire", 9, 6, hireLists, kLayoutHire, "Hire lists", 1, 744, 413},
        {"hire", 9, 6, Nothing, kLayoutHire, "Hire back", -1, 165, 160},
        {"accountant", 7, 9, Nothing, kLayoutAccountantLeft, "Sack", -1, 101, 356},
        {"accountant", 7, 9, Nothing, kLayoutAccountantLeft, "Kill", -1, 102, 357},
        {"accountant", 7, 9, Nothing, kLayoutAccountantLeft, "Wage", -1, 106, 358},
        {"accountant", 7, 9, hireTab, kLayoutAccountantLeft, "Hire", -1, 103, 359},
        {"accountant", 7, 9, Nothing, kLayoutAccountantLeft, "Order buttons", 2, 741, 401},
        {"accounts", 9, 7, Nothing, kLayoutAccountantRight, "Accounts back", -1, 146, 0},
        {"lawyer", 8, 9, Nothing, kLayoutLawyerLeft, "Sack", -1, 101, 325},
        {"lawyer", 8, 9, Nothing, kLayoutLawyerLeft, "Kill", -1, 102, 326},
        {"lawyer", 8, 9, Nothing, kLayoutLawyerLeft, "Wage", -1, 106, 327},
        {"lawyer", 8, 9, Nothing, kLayoutLawyerLeft, "Order buttons", 2, 741, 401},
        {"cases", 9, 8, Nothing, kLayoutLawyerRight, "Court back", -1, 145, 0},
        {"resources", 10, 9, equipment, kLayoutResources, "Take item 6", -1, 244, 423},
        {"resources", 10, 9, equipment, kLayoutResources, "Resources buttons", 0, 739, 399},
        {"stock", 9, 10, equipment, kLayoutResources, "Give stock 2", -1, 248, 424},
        {"stock", 9, 10, equipment, kLayoutResources, "Done", -1, 267, 425},
        {"report", 12, 12, Nothing, kLayoutGraph, "Power graph", -1, 104, 443},
        {"report", 12, 12, Nothing, kLayoutGraph, "Suspicion graph", -1, 110, 498},
        {"report", 12, 12, Nothing, kLayoutGraph, "All gangs", -1, 103, 452},
        {"options", 13, 13, Nothing, kLayoutSaveLoad, "Save", -1, 100, 453},
        {"options", 13, 13, loadable, kLayoutSaveLoad, "Load", -1, 101, 454},
        {"options", 13, 13, Nothing, kLayoutSaveLoad, "Game", -1, 105, 485},
        {"options", 13, 13, Nothing, kLayoutSaveLoad, "Sound", -1, 124, 486},
        {"options", 13, 13, Nothing, kLayoutSaveLoad, "Music", -1, 127, 487},
        {"options", 13, 13, Nothing, kLayoutSaveLoad, "Objectives", -1, 140, 68},
        {"slots", 13, 13, slotList, kLayoutSaveLoad, "Slot 1 name", -2, 109, 0},
        {"slots", 13, 13, slotList, kLayoutSaveLoad, "Slot 12 date", -2, 120, 0},
        {"chosen slot", 13, 13, slotChosen, kLayoutSaveLoad, "Confirm slot", -1, 103, 456},
        {"chosen slot", 13, 13, slotChosen, kLayoutSaveLoad, "Clear slot", -1, 104, 457},
        {"diplomacy", 14, 9, Nothing, kLayoutDiplomacy, "Rival gangs", 4, 713, 463},
        {"diplomacy", 14, 9, Nothing, kLayoutDiplomacy, "Intelligence", 0, 708, 472},
        {"diplomacy", 14, 9, stance, kLayoutDiplomacy, "Peace", -1, 101, 468},
        {"rivals", 9, 14, Nothing, kLayoutSkillList, "Skill back", -1, 165, 160},
    };
}

TEST_F(HotSpots, EveryElementAnswersItsCommandHoverAndHelp) {
    RosterOfOne();
    for (const Probe& p : Probes()) {
        SCOPED_TRACE(std::string(p.what) + ": " + p.element);
        m_screen->ResetState();
        m_screen->m_OrderOverlay.Clear();
        m_screen->m_OrderOverlay.Rebuild();
        m_screen->m_TargetPicker.Reset();
        m_screen->m_pPlacement = nullptr;
        m_screen->RefreshRoster();
        Pages(p.left, p.right);
        p.setup(*m_screen);
        const ScreenLayout& t = L(p.group);
        int help = 0;
        if (p.button >= 0) {
            const ScreenButtonRow& row = t.Row(p.element);
            AtButton(row, p.button);
            help = row.firstHelp + p.button;
        } else if (p.button == -1) {
            ScreenSpriteElement e = t.Sprite(p.element);
            // On the lieutenants page the card stands above the order groups.
            if (p.group == kLayoutOrder && p.left == 3) e.y = static_cast<int16_t>(e.y - 84);
            AtSprite(e);
            help = e.help;
        } else {
            AtText(t.Text(p.element));
            help = t.Text(p.element).help;
        }
        EXPECT_EQ(m_screen->HitTest(), p.command);
        EXPECT_EQ(m_screen->m_nHoverText, p.hover);
        EXPECT_EQ(m_screen->m_nHelpTopic, p.command == 709 ? 132 : help);
    }
}

// The order card on the lieutenants page stands above the order groups, which give the next
// order while it shows the last; what it covers takes no clicks.
TEST_F(HotSpots, TheOrderCardCoversTheButtonsBeneathItButNotTheOrderGroups) {
    RosterOfOne();
    Pages(3, 1);
    m_screen->m_nLeftSlot = 0;
    m_screen->RefreshRoster();
    m_screen->m_bTabB = 1;
    const ScreenLayout& left = L(kLayoutLieutenantsLeft);
    AtSprite(left.Sprite("Sack"));
    EXPECT_EQ(m_screen->HitTest(), 101);
    for (const int full : {0, 1}) {
        SCOPED_TRACE(full);
        m_screen->m_OrderOverlay.m_bShowsCard = 1;
        m_screen->m_OrderOverlay.m_bFullCard = static_cast<uint8_t>(full);
        AtSprite(left.Sprite("Sack"));
        EXPECT_EQ(m_screen->HitTest(), 10) << "under the card";
        AtButton(left.Row("Order groups"), 0);
        EXPECT_EQ(m_screen->HitTest(), 729);
    }
}

// The week report's buttons say what they show: pages 0 to 6 by their axis titles, then the
// line graph, the bar chart, the own gang alone and all four gangs (their faces and hover texts
// are their labels).
TEST(GraphsPageButtons, EachNamesWhatItsCommandShows) {
    const PageSource& src = GetPageSource(kLayoutGraph);
    auto labelOf = [&](int command) -> std::string {
        for (int i = 0; i < src.count; ++i)
            if (src.records[i].kind == LayoutKind::Sprite && src.records[i].command == command)
                return ElementLabel(src.records[i]);
        return "";
    };
    for (int page = 0; page < CWeekReportPanel::kPages; ++page) {
        const std::string axis = CWeekReportPanel::AxisTitle(page);
        const std::string word = axis.substr(0, axis.find(' '));
        EXPECT_EQ(labelOf(104 + page).rfind(word, 0), 0u) << labelOf(104 + page) << " shows " << axis;
    }
    const char* const kinds[4] = {"Line graph", "Bar chart", "Own gang", "All gangs"};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(labelOf(100 + k), kinds[k]);
}

// The chosen slot's confirm and clear buttons read as what they do, not as the arrows of a
// list, and sit on the chosen slot's bar below the list, clear of the slot rows.
TEST(SaveLoadPageButtons, TheChosenSlotsButtonsSayOkAndCancel) {
    const PageSource& src = GetPageSource(kLayoutSaveLoad);
    auto find = [&](auto pick) -> const PageSourceRecord* {
        for (int i = 0; i < src.count; ++i)
            if (pick(src.records[i])) return &src.records[i];
        return nullptr;
    };
    const PageSourceRecord* bar = find([](const PageSourceRecord& r) { return std::string(r.name) == "Slot chosen"; });
    const PageSourceRecord* list = find([](const PageSourceRecord& r) { return std::string(r.name) == "Slot list"; });
    ASSERT_TRUE(bar && list);
    const struct {
        int command;
        const char* face;
    } kButtons[] = {{103, "OK"}, {104, "Cancel"}};
    for (const auto& b : kButtons) {
        SCOPED_TRACE(b.command);
        const PageSourceRecord* r = find([&](const PageSourceRecord& e) {
            return e.kind == LayoutKind::Sprite && e.command == b.command;
        });
        ASSERT_TRUE(r);
        EXPECT_STREQ(ElementLabel(*r), b.face);
        EXPECT_EQ(r->look, ArtLook::Button);
        EXPECT_GE(r->y, bar->y);
        EXPECT_LE(r->y + r->height, bar->y + bar->height);
        EXPECT_GE(r->y, list->y + list->height);
    }
}

// The staff pages' order row is the lieutenants page's three buttons: below its third button
// nothing answers, so no click there reaches the lawyer's crime categories (743 on).
TEST_F(HotSpots, TheStaffPagesOrderRowEndsAtItsThirdButton) {
    const struct {
        int left, group;
    } pages[] = {{7, kLayoutAccountantLeft}, {8, kLayoutLawyerLeft}};
    for (const auto& p : pages) {
        SCOPED_TRACE(p.left);
        m_screen->ResetState();
        Pages(p.left, 9);
        const ScreenButtonRow& row = L(p.group).Row("Order buttons");
        AtButton(row, 2);
        EXPECT_EQ(m_screen->HitTest(), 741);
        for (int i = 3; i < 7; ++i) {
            AtButton(row, i);
            const int32_t c = m_screen->HitTest();
            EXPECT_FALSE(c >= 742 && c <= 753) << "where button " << i + 1 << " would be: " << c;
        }
    }
}

TEST_F(HotSpots, ADisabledButtonAnswersNothingButKeepsItsHover) {
    RosterOfOne();
    Pages(3, 1);
    m_screen->m_abLieutenantButtons[2] = 2;
    AtSprite(L(kLayoutLieutenantsLeft).Sprite("Kill"));
    EXPECT_EQ(m_screen->HitTest(), 0);
    EXPECT_EQ(m_screen->m_nHoverText, 119);
    // A disabled tab of a row answers 11, the row's picture between buttons 10.
    m_screen->m_abTabStates[1] = 2;
    const ScreenButtonRow& tabs = L(kLayoutDesk).Row("Left tabs");
    AtButton(tabs, 1);
    EXPECT_EQ(m_screen->HitTest(), 11);
    EXPECT_EQ(m_screen->m_nHoverText, 101);
    Mouse(tabs.x + 1, tabs.y + 1);
    EXPECT_EQ(m_screen->HitTest(), 10);
}

// The scroll buttons of the target picker and the option list are not drawn while they have
// nowhere to go: there they give neither a command nor hover help; shown, they give both.
TEST_F(HotSpots, AHiddenScrollButtonGivesNoHoverHelp) {
    RosterOfOne();
    Pages(3, 1);
    const ScreenLayout& t = L(kLayoutPicker);
    struct Case {
        const char* list;
        uint8_t* states;
        uint8_t* open;
    } lists[] = {{"target picker", m_screen->m_TargetPicker.m_abButtonStates, &m_screen->m_TargetPicker.m_bOpen},
                 {"option list", m_screen->m_BusinessTypeList.m_abButtonStates, &m_screen->m_BusinessTypeList.m_bOpen}};
    for (const Case& c : lists) {
        SCOPED_TRACE(c.list);
        m_screen->m_TargetPicker.m_bOpen = m_screen->m_BusinessTypeList.m_bOpen = 0;
        *c.open = 1;
        for (int k = 1; k <= 2; ++k) {
            const ScreenSpriteElement& arrow = t.Sprite(k == 1 ? "Target scroll up" : "Target scroll down");
            AtSprite(arrow);
            c.states[k] = 0;
            EXPECT_EQ(m_screen->HitTest(), arrow.command);
            EXPECT_EQ(m_screen->m_nHoverText, arrow.hover);
            c.states[k] = 2;
            m_screen->HitTest();
            EXPECT_EQ(m_screen->m_nHoverText, 0) << "hidden";
            c.states[k] = 0;
        }
    }
}

TEST_F(HotSpots, PanelBackgroundsAnswerNine) {
    Pages(3, 1);
    m_screen->m_TargetPicker.m_bOpen = 1;
    Mouse(520, 240);  // the clipboard between the mode row and the close button
    EXPECT_EQ(m_screen->HitTest(), 9);
    m_screen->m_TargetPicker.m_bOpen = 0;
    m_screen->m_BusinessTypeList.m_bOpen = 1;
    EXPECT_EQ(m_screen->HitTest(), 9);
    m_screen->m_BusinessTypeList.m_bOpen = 0;
    PlacementRecord chooser;
    chooser.m_bOpen = 1;
    m_screen->m_pPlacement = &chooser;
    Mouse(590, 420);
    EXPECT_EQ(m_screen->HitTest(), 9);
    m_screen->m_pPlacement = nullptr;
}

// A picker in mode 0 on category 2 tests that category's sub-choice row and the mode's
// category row: the other rows under the pointer answer nothing.
TEST_F(HotSpots, ThePickerTestsOnlyItsCategorysRows) {
    Pages(3, 1);
    CTargetPicker& p = m_screen->m_TargetPicker;
    p.m_bOpen = 1;
    p.m_nMode = 0;
    p.m_nCategory = 2;
    // Every category on offer, whatever the small world's lists hold.
    std::fill(std::begin(p.m_abCategoryStates), std::end(p.m_abCategoryStates), 0);
    const ScreenLayout& t = L(kLayoutPicker);
    AtButton(t.Row("Target page 0 2"), 0);
    EXPECT_EQ(m_screen->HitTest(), 802);
    EXPECT_EQ(m_screen->m_nHoverText, 251);
    AtButton(t.Row("Target page 0 0"), 3);  // beyond page 2's one button, still on its column
    EXPECT_EQ(m_screen->HitTest(), 9);
    AtButton(t.Row("Target categories 0"), 2);
    EXPECT_EQ(m_screen->HitTest(), 794);
    p.m_nMode = 2;
    AtButton(t.Row("Target categories 2"), 1);
    EXPECT_EQ(m_screen->HitTest(), 793);
    EXPECT_EQ(m_screen->m_nHoverText, 300);
}

TEST_F(HotSpots, RosterTabsShareTheFirstTabsHelp) {
    RosterOfOne();
    Pages(3, 1);
    const ScreenButtonRow& tabs = L(kLayoutLieutenantsLeft).Row("Roster tabs");
    for (int i = 0; i < 8; ++i) {
        AtButton(tabs, i);
        EXPECT_EQ(m_screen->HitTest(), 709 + i);
        EXPECT_EQ(m_screen->m_nHoverText, 132 + i);
        EXPECT_EQ(m_screen->m_nHelpTopic, 132);
    }
}

// The map pages end the chain: what the map test found is the answer, nothing included.
TEST_F(HotSpots, TheMapPagesEndTheChain) {
    Pages(2, 5);
    AtSprite(L(kLayoutSkillList).Sprite("Skill back"));
    EXPECT_EQ(m_screen->HitTest(), 0);
    Pages(3, 5);
    EXPECT_EQ(m_screen->HitTest(), 165);
}

TEST_F(HotSpots, TheMoneyClipAnswersItsArrows) {
    const ScreenLayout& t = L(kLayoutSharedGroup);
    const ScreenSpriteElement& less = t.Sprite("Clip less");
    const ScreenSpriteElement& more = t.Sprite("Clip more");
    for (const auto& [x, y] : {std::pair{0, 0}, {300, 200}}) {
        Mouse(x + less.x + 4, y + less.y + 4);
        EXPECT_EQ(m_screen->HitMoneyClip(x, y, 0, 0), 199);
        EXPECT_EQ(m_screen->HitMoneyClip(x, y, 2, 0), 11);
        Mouse(x + more.x + 4, y + more.y + 4);
        EXPECT_EQ(m_screen->HitMoneyClip(x, y, 0, 0), 200);
        EXPECT_EQ(m_screen->HitMoneyClip(x, y, 0, 2), 11);
        Mouse(x + 60, y + 2);
        EXPECT_EQ(m_screen->HitMoneyClip(x, y, 0, 0), 0);
    }
    if (CTooltips* tips = GetTooltips()) {
        Mouse(more.x + 4, more.y + 4);
        m_screen->HitMoneyClip(0, 0, 0, 0);
        EXPECT_EQ(tips->m_nRequestedId, 144);
    }
}

// Shortcuts ----------------------------------------------------------------------------------

TEST_F(HotSpots, ShortcutsFollowTheirConditions) {
    Pages(11, 11);
    Mouse(5, 470);
    KeyStateTable[0x3C] = 0x80;  // F2: the accountant tab
    EXPECT_EQ(m_screen->HitTest(), 701);
    KeyStateTable[0x3C] = 0;
    m_screen->HitTest();
    m_screen->m_abTabStates[1] = 2;
    KeyStateTable[0x3C] = 0x80;
    EXPECT_EQ(m_screen->HitTest(), 0) << "a disabled tab has no shortcut";
    KeyStateTable[0x3C] = 0;
    // Nothing while a text field has the keyboard.
    KeyboardTaken = 1;
    KeyStateTable[0x35] = 0x80;
    EXPECT_EQ(m_screen->HitTest(), 0);
    KeyboardTaken = 0;
    EXPECT_EQ(m_screen->HitTest(), 438);
    KeyStateTable[0x35] = 0;
    m_screen->HitTest();
    // 1 to 8 for the other slots that exist.
    RosterOfOne();
    m_world.Lieutenant(8);
    m_screen->RefreshRoster();
    m_screen->m_nLeftSlot = 0;
    Pages(3, 1);
    const struct {
        uint8_t key;
        int32_t answer;
    } digits[] = {{0x02, 0}, {0x03, 710}, {0x04, 0}, {0x09, 0}};
    for (const auto& d : digits) {
        KeyStateTable[d.key] = 0x80;
        EXPECT_EQ(m_screen->HitShortcutKeys(), d.answer) << int(d.key);
        KeyStateTable[d.key] = 0;
        m_screen->HitShortcutKeys();
    }
    // C, V for the staff pages while their buttons are not disabled; H and W for the roster's.
    Pages(7, 1);
    KeyStateTable[0x2F] = 0x80;
    EXPECT_EQ(m_screen->HitShortcutKeys(), 740);
    KeyStateTable[0x2F] = 0;
    m_screen->HitShortcutKeys();
    KeyStateTable[0x23] = 0x80;
    EXPECT_EQ(m_screen->HitShortcutKeys(), 0);
}

// A held Ctrl+S repeats in the active window, whose step clears the forced flag every frame; in
// an inactive one the flag stays set, and the latch stops the command after its second test.
TEST_F(HotSpots, AHeldShortcutRepeatsOnlyWhileTheStepClearsItsFlag) {
    Pages(11, 11);
    Mouse(5, 470);
    KeyStateTable[0x1D] = KeyStateTable[0x1F] = 0x80;
    for (int frame = 0; frame < 4; ++frame) {
        EXPECT_EQ(m_screen->HitTest(), 419) << frame;
        EXPECT_EQ(m_screen->m_bForcedCommand, 1);
        m_screen->m_bForcedCommand = 0;  // what the active window's step does
    }
    KeyStateTable[0x1D] = KeyStateTable[0x1F] = 0;
    EXPECT_EQ(m_screen->HitTest(), 0);
    KeyStateTable[0x9D] = KeyStateTable[0x1F] = 0x80;  // the right Ctrl, in a window not active
    EXPECT_EQ(m_screen->HitTest(), 419);
    EXPECT_EQ(m_screen->HitTest(), 419);
    EXPECT_EQ(m_screen->HitTest(), 0);
    EXPECT_EQ(m_screen->HitTest(), 0);
    KeyStateTable[0x9D] = KeyStateTable[0x1F] = 0;
    EXPECT_EQ(m_screen->HitTest(), 0);
    KeyStateTable[0x9D] = KeyStateTable[0x1F] = 0x80;
    EXPECT_EQ(m_screen->HitTest(), 419) << "released, the keys work again";
}

// While the pointer drags, the point tested is where the press went down: the pointer's frame
// step, with no pointer thread, reads the mouse through the input object.
class DraggedHotSpots : public HotSpots {
protected:
    void SetUp() override {
        SetPointerStepMode(true);
        Open(640, 480, 1);
        ASSERT_EQ(PointerThreadRunning(), 1);
        SetWindowLayer(1);
        m_index = CreateGameWindow(m_window, 13, 0, 0, 640, 480, -1);
        m_screen = static_cast<CGameScreen*>(GetWindowAt(m_index));
        host::headless::injectActivate(true);
        m_input = std::make_unique<CInput>();
        ASSERT_EQ(m_input->Init(nullptr, m_window, &m_event), 1);
        g_pInput = m_input.get();
    }
    void TearDown() override {
        g_pInput = nullptr;
        m_input.reset();
        HotSpots::TearDown();
    }
    /// The pointer at a place, read by a frame step.
    void PointAt(int x, int y) {
        m_input->SetCursorPosition(x, y);
        host::Point p;
        m_input->PollMouse(&p);
        m_clock->advance(10 * host::doubleClickTime());
        m_input->PollMouse(&p);
        PresentPointerFrame();
    }
    /// The pointer moved from one place to another, read by a frame step; the input doubles
    /// the motion it reads.
    void MoveHeld(host::Point from, host::Point to) {
        host::headless::injectMouseDelta((to.x - from.x) / 2, (to.y - from.y) / 2);
        host::Point p;
        m_input->PollMouse(&p);
        PresentPointerFrame();
    }
    void Button(bool down) {
        host::headless::injectMouseButton(0, down);
        host::Point p;
        m_input->PollMouse(&p);
        PresentPointerFrame();
    }

    host::Event m_event;
    std::unique_ptr<CInput> m_input;
};

TEST_F(DraggedHotSpots, TheStockPicturesAreTestedWhereTheDragBegan) {
    Pages(10, 10);
    COrderPage& page = m_screen->m_OrderPage;
    page.m_bEquipmentTransfer = 1;
    page.m_abStockHas[0] = page.m_abStockHas[1] = 1;
    auto centre = [&](const ScreenSpriteElement& e) {
        CSpriteSet* sheet = m_screen->m_apSheets[e.sheet];
        return host::Point{e.x + sheet->GetWidth(e.frame) / 2, e.y + sheet->GetHeight(e.frame) / 2};
    };
    const ScreenSpriteElement& first = L(kLayoutResources).Sprite("Stock 1");
    const ScreenSpriteElement& second = L(kLayoutResources).Sprite("Stock 2");
    const host::Point from = centre(first), to = centre(second);
    ASSERT_NE(first.command, second.command);
    PointAt(from.x, from.y);
    ASSERT_EQ(MouseX.load(), from.x);
    EXPECT_EQ(m_screen->HitTest(), first.command);

    Button(true);
    MoveHeld(from, to);
    ASSERT_EQ(IsMouseDragging(), 1);
    ASSERT_TRUE(MouseX.load() != from.x || MouseY.load() != from.y);
    EXPECT_EQ(m_screen->HitTest(), first.command) << "the pointer is on the second picture, the press on the first";
    EXPECT_EQ(m_screen->m_nTestX, from.x);
    EXPECT_EQ(m_screen->m_nTestY, from.y);

    Button(false);
    EXPECT_EQ(IsMouseDragging(), 0);
    EXPECT_EQ(m_screen->HitTest(), second.command) << "after the drop the pointer's own place";
    EXPECT_EQ(m_screen->m_nTestY, MouseY.load());
}

// A row's portrait pressed and dragged goes along under the pointer as the row's item: a skill
// list member as 1, a hire candidate as 6. Let go on the left page while the gang has no
// lieutenant, each asks its question (promotion, the hood's hire).
TEST_F(DraggedHotSpots, ARowsPortraitDraggedIsCarriedAsItsItem) {
    CGangMember* member = m_world.Member(3);
    member->m_nWage = static_cast<int16_t>(member->GetWageDemand(31) - 80);
    m_world.Candidate(29, 40);
    m_screen->RefreshRoster();
    ASSERT_EQ(m_screen->m_nRosterCount, 0);
    const struct {
        const char* what;
        int right, group;
        const char* portrait;
        int item;
        const char* question;
    } cases[] = {
        {"skill list", 5, kLayoutSkillRows, "Skill row 1 portrait", 1, "Promoting"},
        {"hire list", 6, kLayoutHireRows, "Hire row 1 portrait", 6, "extra $50"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_screen->SetPanelMode(3, c.right);
        if (c.right == 5) {
            m_screen->m_bSkillListsStale = 1;
            m_screen->RebuildSkillLists();
            m_screen->ShowSkillListPage();
            ASSERT_NE(m_screen->m_SkillRows[0].m_pPerson, nullptr);
        } else {
            m_screen->m_bHireListsStale = 1;
            m_screen->RebuildHireLists();
            m_screen->m_nHireList = 2;
            m_screen->ShowHireListPage();
            ASSERT_NE(m_screen->m_HireRows[0].m_pPerson, nullptr);
        }
        const ScreenSpriteElement& e = L(c.group).Sprite(c.portrait);
        const host::Point from{e.x + 32, e.y + 32}, to{100, 300};
        PointAt(from.x, from.y);
        Button(true);
        MoveHeld(from, to);
        ASSERT_EQ(IsMouseDragging(), 1);
        m_screen->m_bHover = 1;
        m_screen->HitTest();
        if (c.right == 5) m_screen->UpdateSkillListPage();
        else m_screen->UpdateHirePage();
        EXPECT_EQ(IsCursorCarrying(), 1) << "the portrait goes along";
        Button(false);
        EXPECT_EQ(GetDroppedItem(), c.item);
        m_screen->DropOnLieutenantsPage();
        ASSERT_GE(m_screen->m_nQuestionBox, 0) << "dropped on the left page";
        auto* box = static_cast<CMessageBox*>(GetWindowAt(m_screen->m_nQuestionBox));
        EXPECT_NE(std::string(box->m_pszText ? box->m_pszText : "").find(c.question), std::string::npos)
            << box->m_pszText;
        m_screen->Notify(7, reinterpret_cast<void*>(static_cast<intptr_t>(m_screen->m_nQuestionBox)), 1);
        DropCursorSprite();
    }
}

// Hover texts ----------------------------------------------------------------------------------

TEST_F(HotSpots, ARosterTabNamesItsLieutenantAndHisTeam) {
    CTooltips* tips = GetTooltips();
    ASSERT_NE(tips, nullptr);
    CLieutenant* l = RosterOfOne();
    Pages(3, 1);
    const ScreenButtonRow& tabs = L(kLayoutLieutenantsLeft).Row("Roster tabs");
    l->BuildTeamName();
    AtButton(tabs, 0);
    m_screen->HitTest();
    ASSERT_NE(tips->m_pRequestedText, nullptr);
    EXPECT_STREQ(tips->m_pRequestedText, "Al \"Scarface\" Capone\nAl's team");
    // Without a team name the second line says so, as the name field does.
    std::free(l->m_pszTeamName);
    l->m_pszTeamName = nullptr;
    m_screen->HitTest();
    EXPECT_STREQ(tips->m_pRequestedText, "Al \"Scarface\" Capone\nNo name");
    // An empty slot's tab shows its own text.
    AtButton(tabs, 1);
    m_screen->HitTest();
    EXPECT_EQ(tips->m_pRequestedText, nullptr);
    EXPECT_EQ(tips->m_nRequestedId, 133);
    // While a window is moved no hover text is asked for.
    tips->SetTextId(0, host::Point{});
    MouseCaptured = 1;
    AtSprite(L(kLayoutDesk).Sprite("Help pointer"));
    EXPECT_EQ(m_screen->HitTest(), 438);
    EXPECT_EQ(tips->m_nRequestedId, 0);
    MouseCaptured = 0;
}

}  // namespace
