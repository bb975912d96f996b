// The draw operation by the two page modes, the painting conventions the pages share and the
// pieces several pages draw: tab rows, the right page's layer, the order card, the target picker,
// the map pages' lights and the money clip.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datakit/quellatro/palette.h"
#include "mapview/map_windows.h"
#include "mapview/overview_map_window.h"
#include "screens/layouts/page_source.h"
#include "shell/shell_globals.h"
#include "ui/placement_record.h"
#include "paint_fixture.h"

namespace {

namespace pal = datakit::quellatro::pal;

using Log = std::vector<std::string>;

// Tab fills: normal, lit, disabled.
const uint8_t kPanelTab[3] = {pal::kParchment, pal::ramp(0, 10), pal::kMidGrey};
const uint8_t kPanelButton[3] = {pal::ramp(3, 11), pal::ramp(3, 7), pal::kMidGrey};

TEST_F(PaintedPages, EachModePairRunsItsPainters) {
    const struct {
        int left, right;
        Log painters;
    } cases[] = {
        // The map on both pages is drawn once, from the left page, with one layer.
        {2, 2, {"PaintOverviewMapLeft", "PaintRightPageLayer"}},
        {4, 4, {"PaintSmallMapLeft", "PaintRightPageLayer"}},
        {4, 2, {"PaintSmallMapLeft", "PaintRightPageLayer", "PaintOverviewMapRight", "PaintRightPageLayer"}},
        {3, 5, {"PaintLieutenantsPage", "PaintSkillListPage", "PaintRightPageLayer"}},
        {3, 6, {"PaintLieutenantsPage", "PaintHirePage", "PaintRightPageLayer"}},
        {7, 7, {"PaintAccountantPage", "PaintAccountsPage", "PaintRightPageLayer"}},
        {8, 8, {"PaintLawyerPage", "PaintCasesPage", "PaintRightPageLayer"}},
        {10, 10, {"PaintResourcesPage", "PaintResourcesRightPage", "PaintRightPageLayer"}},
        {11, 11, {"PaintNewspaperPage"}},
        {12, 12, {"PaintGraphsPage"}},
        {13, 13, {"PaintSaveLoadPage"}},
        // The rival members page draws its own tabs and corners: no layer.
        {14, 14, {"PaintDiplomacyPage", "PaintRivalMembersPage"}},
        {3, 3, {"PaintLieutenantsPage"}},
        {1, 1, {}}, {5, 9, {}}, {6, 12, {}}, {9, 13, {}}, {0, 0, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Frame(c.left, c.right), c.painters) << c.left << ", " << c.right;
    // The shared pieces join in while they are shown.
    m_screen->m_OrderOverlay.m_bShowsCard = 1;
    m_screen->m_TargetPicker.m_bOpen = 1;
    m_screen->m_BusinessTypeList.m_bOpen = 1;
    EXPECT_EQ(Frame(3, 1), (Log{"PaintLieutenantsPage", "PaintOrderCard", "PaintTargetPicker", "PaintOptionList"}));
    EXPECT_EQ(Frame(7, 1), (Log{"PaintAccountantPage", "PaintOrderCard", "PaintTargetPicker"}));
    EXPECT_EQ(Frame(2, 1), (Log{"PaintOverviewMapLeft", "PaintRightPageLayer", "PaintOrderCard"}));
    EXPECT_EQ(Frame(14, 1), (Log{"PaintDiplomacyPage", "PaintTargetPicker"}));
    // The picker's clipboard lies on the right page: it goes over the map page's buttons.
    EXPECT_EQ(Frame(3, 4), (Log{"PaintLieutenantsPage", "PaintOrderCard", "PaintSmallMapRight", "PaintRightPageLayer",
                                "PaintTargetPicker", "PaintOptionList"}));
    // And over the rival members beside the diplomacy page.
    EXPECT_EQ(Frame(14, 14), (Log{"PaintDiplomacyPage", "PaintRivalMembersPage", "PaintTargetPicker"}));
}

// Painting runs under the world lock (taken again when the frame holds it) and leaves the screen
// set as it was, but for the frame counter and the copy of the map's view flags.
TEST_F(PaintedPages, PaintersRunLockedAndChangeNothing) {
    for (int left : {2, 3, 4, 7, 8, 10, 11, 12, 13, 14})
        for (int right : {2, 4, 5, 6, 7, 8, 10, 14}) {
            m_screen->m_nLeftMode = left;
            m_screen->m_nRightMode = right;
            m_screen->m_dwMapViewFlags = 0;
            std::vector<unsigned char> before(sizeof(CGameScreen));
            std::memcpy(before.data(), static_cast<void*>(m_screen), sizeof(CGameScreen));
            m_log.clear();
            m_screen->Draw();
            std::vector<unsigned char> after(sizeof(CGameScreen));
            std::memcpy(after.data(), static_cast<void*>(m_screen), sizeof(CGameScreen));
            EXPECT_TRUE(before == after) << left << ", " << right;
            for (const std::string& p : m_log) EXPECT_EQ(p.find("unlocked"), std::string::npos) << p;
        }
    WorldLock.enter();
    Frame(3, 5);
    WorldLock.leave();
    EXPECT_EQ(m_log.size(), 3u);
}

TEST_F(PaintedPages, ThePaletteComesBackOnTheSecondFrameOnly) {
    m_screen->m_nFramesDrawn = 0;
    Frame(11, 11);
    EXPECT_EQ(m_screen->m_nFramesDrawn, 1);
    Frame(11, 11);
    EXPECT_EQ(m_screen->m_nFramesDrawn, 2);
    Frame(11, 11);
    EXPECT_EQ(m_screen->m_nFramesDrawn, 2);
}

// A page lights its own tab in a copy: the stored states stay as they were.
TEST_F(PaintedPages, TabRowsLightThePagesOwnTabInACopy) {
    const ScreenButtonRow& left = L(kLayoutDesk).Row("Left tabs");
    const ScreenButtonRow& right = L(kLayoutDesk).Row("Right tabs");
    m_screen->m_abTabStates[1] = 2;
    FillBack(0);
    Frame(7, 1);
    EXPECT_EQ(RowButton(left, 1), kPanelTab[1]) << "the accountant page lights its tab";
    EXPECT_EQ(RowButton(left, 0), kPanelTab[0]);
    EXPECT_EQ(m_screen->m_abTabStates[1], 2);
    FillBack(0);
    Frame(2, 1);
    EXPECT_EQ(RowButton(right, 2), kPanelTab[1]) << "the layer lights the map tab beside a map";
    EXPECT_EQ(RowButton(left, 1), kPanelTab[2]) << "the map page shows the stored states";
    FillBack(0);
    Frame(13, 13);
    EXPECT_EQ(RowButton(right, 3), kPanelTab[1]);
    EXPECT_EQ(m_screen->m_abTabStates[7], 0);
}

// The layer's pop-up rows with their lit entry, the target-kind row by the overlay's kind, and
// the lawyer's category row.
TEST_F(PaintedPages, TheRightPageLayerDrawsItsRowsAndBoxes) {
    const ScreenLayout& r = L(kLayoutLieutenantsRight);
    m_screen->m_anPopupRow[1] = 1;
    m_screen->m_anPopupLit[1] = 3;
    m_screen->m_abPopupStates[1][0] = 2;
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    o.m_bShowsCard = o.m_bFullCard = o.m_bKindChoice = 1;
    for (const auto& [kind, lit] : {std::pair{26, 0}, {27, 1}, {29, 2}, {28, -1}}) {
        o.m_bTargetKind = static_cast<uint8_t>(kind);
        FillBack(0);
        Frame(3, 5);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(RowButton(r.Row("Target kinds"), i), kPanelButton[i == lit ? 1 : 0]) << kind;
    }
    const ScreenButtonRow& popup = r.Row("Choice 2 row 2");
    EXPECT_EQ(RowButton(popup, 3), kPanelButton[1]);
    EXPECT_EQ(RowButton(popup, 0), kPanelButton[2]);
    EXPECT_EQ(RowButton(popup, 1), kPanelButton[0]);
    // While a window is moved the pop-ups are not drawn.
    MouseCaptured = 1;
    FillBack(0);
    Frame(3, 5);
    EXPECT_NE(RowButton(popup, 1), kPanelButton[0]);
    MouseCaptured = 0;
    // The lawyer's category row, in the set of the open choice.
    m_screen->m_LawyerPages.m_abCategoryStates[4] = 2;
    FillBack(0);
    Frame(8, 8);
    EXPECT_EQ(RowButton(L(kLayoutLawyerRight).Row("Crime categories"), 4), kPanelButton[2]);
}

// Every money box shows the amount and the player's cash beside it.
TEST_F(PaintedPages, MoneyBoxesShowTheCashBesideTheAmount) {
    const ScreenLayout& r = L(kLayoutLieutenantsRight);
    m_world.leader.m_Cash = 4321;
    m_screen->m_nEditedWage = 75;
    m_screen->m_abLawyerButtons[47] = 1;
    FillBack(0);
    Frame(8, 8);
    const ScreenDigitBox& cash = r.Digits("Lawyer wage cash");
    const ScreenDigitBox& amount = r.Digits("Lawyer wage amount");
    EXPECT_GT(Count(cash.x, cash.y, cash.width, cash.height, pal::kGold), 0);
    EXPECT_GT(Count(amount.x, amount.y, amount.width, amount.height, pal::kGold), 0);
    EXPECT_EQ(Back(r.Sprite("Lawyer purse").x + 8, r.Sprite("Lawyer purse").y + 10), pal::ramp(9, 6));
    const ScreenDigitBox& none = r.Digits("Accountant wage cash");
    EXPECT_EQ(Count(none.x, none.y, none.width, none.height, pal::kGold), 0) << "no accountant box";
}

// The order card's full and short sets; 189 shows its second picture while the first is disabled.
// On the lieutenants page the card stands above the order groups, over a map at the page's top.
TEST_F(PaintedPages, TheOrderCardDrawsItsFullAndShortSets) {
    const ScreenLayout& t = L(kLayoutOrder);
    const auto on = [&](const char* name, int dy) {
        ScreenSpriteElement e = t.Sprite(name);
        e.y = static_cast<int16_t>(e.y + dy);
        return ButtonFill(e);
    };
    constexpr int kPage = -84;
    // Its lowest buttons (20 high) end above the order groups.
    const ScreenButtonRow& groups = L(kLayoutLieutenantsLeft).Row("Order groups");
    EXPECT_LE(t.Sprite("Report").y + kPage + 20, groups.y) << "the order groups stay in sight";
    COrderTargetOverlay& o = m_screen->m_OrderOverlay;
    o.m_bShowsCard = 1;
    o.m_bFullCard = 1;
    const uint8_t full[7] = {1, 0, 2, 1, 2, 0, 0};
    std::memcpy(o.m_abFullStates, full, 7);
    FillBack(0);
    Frame(3, 1);
    EXPECT_EQ(on("Cancel", kPage), kPanelButton[1]);
    EXPECT_EQ(on("Order options", kPage), kPanelButton[2]);
    EXPECT_EQ(on("Order area", kPage), kPanelButton[1]) << "the second picture in s4";
    EXPECT_EQ(on("OK", kPage), kPanelButton[0]);
    o.m_bFullCard = 0;
    o.m_abShortStates[0] = 2, o.m_abShortStates[1] = 1, o.m_abShortStates[2] = 0;
    o.m_bCostBox = 1;
    FillBack(0);
    Frame(3, 1);
    EXPECT_EQ(on("Edit", kPage), kPanelButton[2]);
    EXPECT_EQ(on("Next", kPage), kPanelButton[1]) << "not under the cost box";
    EXPECT_EQ(on("Previous", kPage), kPanelButton[0]);
    EXPECT_EQ(on("OK", kPage), pal::kParchment) << "191 is not in the short set";
    o.m_bCostBox = 0;
    // On the accountant's page the card keeps its place; over a map it moves up the page.
    FillBack(0);
    Frame(7, 7);
    EXPECT_EQ(on("Edit", 0), kPanelButton[2]);
    FillBack(0);
    Frame(2, 1);
    EXPECT_EQ(on("Edit", 0), 0);
    EXPECT_EQ(on("Edit", -200), kPanelButton[2]);
}

// A category beyond the mode's last with sub-choices draws the mode's category row and button
// 173, no sub-choice row.
TEST_F(PaintedPages, ThePickerDrawsNoPageRowBeyondTheCategorysLast) {
    const ScreenLayout& t = L(kLayoutPicker);
    CTargetPicker& p = m_screen->m_TargetPicker;
    p.m_bOpen = 1;
    p.m_nMode = 1;
    p.m_nCategory = 7;
    // Every category on offer, whatever the small world's lists hold.
    std::fill(std::begin(p.m_abCategoryStates), std::end(p.m_abCategoryStates), 0);
    FillBack(0);
    Frame(3, 1);
    EXPECT_EQ(RowButton(t.Row("Target categories 1"), 0), kPanelButton[0]);
    EXPECT_EQ(ButtonFill(t.Sprite("Target all")), kPanelButton[0]);
    EXPECT_NE(RowButton(t.Row("Target page 1 6"), 0), kPanelButton[0]);
    p.m_nCategory = 6;
    p.m_abSubChoiceStates[0] = 2;
    FillBack(0);
    Frame(3, 1);
    EXPECT_EQ(RowButton(t.Row("Target page 1 6"), 0), kPanelButton[2]);
    // Mode 2 has no sub-choice rows; the diplomacy page shows only the choice row.
    p.m_nMode = 2;
    p.m_nCategory = 0;
    FillBack(0);
    Frame(14, 1);
    EXPECT_NE(ButtonFill(t.Sprite("Target all")), kPanelButton[0]) << "no 173 on the diplomacy page";
    EXPECT_EQ(RowButton(t.Row("Target choice"), 0), kPanelTab[0]);
}

// Each mode shows its own row of categories and the current category's row of sub-choices, the
// persons and premises modes also the mode row; the current category is lit.
TEST_F(PaintedPages, ThePickerShowsTheRowsOfItsMode) {
    const ScreenLayout& t = L(kLayoutPicker);
    CTargetPicker& p = m_screen->m_TargetPicker;
    p.m_bOpen = 1;
    std::fill(std::begin(p.m_abCategoryStates), std::end(p.m_abCategoryStates), 0);
    p.m_abCategoryStates[1] = 1;
    p.m_abModeStates[0] = 1;
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        p.m_nMode = mode;
        p.m_nCategory = 1;
        FillBack(0);
        Frame(3, 1);
        const std::string categories = "Target categories " + std::to_string(mode);
        EXPECT_EQ(RowButton(t.Row(categories), 0), kPanelButton[0]);
        EXPECT_EQ(RowButton(t.Row(categories), 1), kPanelButton[1]);
        if (mode != 2) {
            EXPECT_EQ(RowButton(t.Row("Target page " + std::to_string(mode) + " 1"), 0), kPanelButton[0]);
        }
        EXPECT_EQ(RowButton(t.Row("Target choice"), 0) == kPanelTab[1], mode < 2) << "the mode row";
    }
}

// The lights answer the map window's view flags, which the screen set keeps a copy of.
TEST_F(PaintedPages, MapLightsFollowTheMapWindowsAnswer) {
    const ScreenLayout& t = L(kLayoutMap);
    const ScreenSpriteElement& light = t.Sprite("Map light");
    const ScreenButtonRow& flags = t.Row("Map flags");
    const ScreenButtonRow& view = t.Row("Map view");
    COverviewMapWindow map(0, 0, 100, 100);
    map.m_ViewFlags = 0x800 | 0x10;
    map.m_bFramePlacing = 1;
    m_screen->m_pOverviewMap = &map;
    m_screen->m_nRosterCount = 0;
    FillBack(0);
    Frame(2, 1);
    m_screen->m_pOverviewMap = nullptr;
    EXPECT_EQ(m_screen->m_dwMapViewFlags, 0x810u);
    const RowOffsets& fo = GetRowOffsets(flags.kind, 640);
    const RowOffsets& vo = GetRowOffsets(view.kind, 640);
    auto lit = [&](const ScreenButtonRow& row, const RowOffsets& o, int i) {
        return Back(row.x + o.x[i] + 4, row.y + o.y[i] + 4) == pal::kWarning;
    };
    (void)light;
    EXPECT_TRUE(lit(flags, fo, 0));
    EXPECT_FALSE(lit(flags, fo, 1));
    EXPECT_TRUE(lit(flags, fo, 3));
    EXPECT_TRUE(lit(view, vo, 0)) << "the overview's first button is always lit";
    EXPECT_TRUE(lit(view, vo, 1)) << "fit mode";
    EXPECT_FALSE(lit(view, vo, 2));
    EXPECT_EQ(RowButton(flags, 1), kPanelButton[2]) << "the second flag waits for a roster";
}

TEST_F(PaintedPages, TheMoneyClipIsDrawnAnywhere) {
    const ScreenLayout& t = L(kLayoutSharedGroup);
    for (const auto& [x, y] : {std::pair{0, 0}, {200, 300}, {500, 10}}) {
        FillBack(0);
        m_screen->PaintMoneyClip(x, y, 250, 2, 1);
        const ScreenSpriteElement& less = t.Sprite("Clip less");
        const ScreenSpriteElement& more = t.Sprite("Clip more");
        EXPECT_EQ(Back(x + less.x + 2, y + less.y + 3), pal::kMidGrey) << x;
        EXPECT_NE(Back(x + more.x + 2, y + more.y + 3), pal::kMidGrey) << x;
        const ScreenDigitBox& d = t.Digits("Clip amount");
        EXPECT_GT(Count(x + d.x, y + d.y, d.width, d.height, pal::kGold), 0) << x;
    }
    // The purse and the cash lie on the clip, so that a window holding it need only fit the clip.
    const PageSource& source = GetPageSource(kLayoutSharedGroup);
    const PageSourceRecord* clip = nullptr;
    for (int i = 0; i < source.count; ++i) {
        const PageSourceRecord& r = source.records[i];
        if (std::strcmp(r.name, "Money clip") == 0) clip = &r;
    }
    ASSERT_NE(clip, nullptr);
    for (int i = 0; i < source.count; ++i) {
        const PageSourceRecord& r = source.records[i];
        SCOPED_TRACE(r.name);
        EXPECT_GE(r.x, clip->x);
        EXPECT_GE(r.y, clip->y);
        EXPECT_LE(r.x + r.width, clip->x + clip->width);
        EXPECT_LE(r.y + r.height, clip->y + clip->height);
    }
}

}  // namespace
