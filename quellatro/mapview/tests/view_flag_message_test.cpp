// The view-flag message of the small and overview map windows: the set operation with its
// exclusions, the clear operation with its side effects, grids, member, list windows and the
// selection modes, the reports, and the report-everything record that restores a window's
// whole state in another.
#include "map_picker_fixture.h"
#include "ui/list_window.h"
#include "ui/member_list.h"

namespace {

// The before bits go through the same exclusions as the message under test, so a row may only
// start from bits that can stand together.
struct FlagCase {
    const char* name;
    uint32_t before;  ///< set first, one bit at a time
    uint32_t op, bits;
    uint32_t after;
};

// Several bits in one message end as if set one after another, lowest first. In the first row 0x80
// clears 0x10, 0x200 clears 0x80 and 0x400 clears 0x200, which leaves 0x400.
const FlagCase kFlagCases[] = {
    {"the four data overlays leave the last", 0, kViewSet, 0x10 | 0x80 | 0x200 | 0x400, 0x400},
    {"the two list overlays leave the full list", 0, kViewSet, 0x20 | 0x100, 0x100},
    {"a set bit set again clears nothing", 0x10 | 0x20 | 0x800, kViewSet, 0x10, 0x10 | 0x20 | 0x800},
    {"land value clears guards, attitude and marks", 0x80, kViewSet, 0x10, 0x10},
    {"guards clear land value and attitude", 0x10 | 0x40, kViewSet, 0x80, 0x80 | 0x40},
    {"attitude clears marks, guards and land value", 0x400, kViewSet, 0x200, 0x200},
    {"marks clear attitude", 0x200 | 0x800, kViewSet, 0x400, 0x400 | 0x800},
    {"clearing a clear bit does nothing", 0x40, kViewClear, 0x10, 0x40},
    {"clear takes only the named bits", 0x40 | 0x800 | 0x1, kViewClear, 0x800, 0x40 | 0x1},
    {"set and clear in one message: set first", 0, kViewSet | kViewClear, 0x40, 0},
};

class ViewFlags : public MapPicker, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(ViewFlags, SetAndClearFollowTheExclusions) {
    const FlagCase& c = GetParam();
    // The casts give both pointers one type, which a braced list in a range-for needs. Each row
    // runs on both windows, because the rules belong to their common base.
    for (CMapWindowBase* w : {static_cast<CMapWindowBase*>(Open<CSmallMapWindow>(1)),
                              static_cast<CMapWindowBase*>(Open<COverviewMapWindow>(0))}) {
        for (int n = 0; n < 32; ++n)
            if (c.before & (1u << n)) Send(w, kViewSet, 1u << n);
        // Checks the starting state first, so a row with an impossible start stops here and isn't
        // blamed on the message.
        ASSERT_EQ(w->m_ViewFlags, c.before) << c.name;
        Send(w, c.op, c.bits);
        EXPECT_EQ(w->m_ViewFlags, c.after) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ViewFlags, ::testing::ValuesIn(kFlagCases));

TEST_F(MapPicker, GridsAreGivenForgottenAndReported) {
    auto* w = Open<CSmallMapWindow>(1);
    CBitGrid a(200, 160), b(200, 160), c(200, 160), d(200, 160);
    // Each grid travels with its own flag: A with 0x1, B with 0x2, C with 0x4 and D with 0x1000,
    // together 0x1007. The window keeps the address it is given and makes no copy, so a grid must
    // live as long as the window uses it.
    Send(w, kViewSet | kViewGridA, 0x1, &a);
    Send(w, kViewSet | kViewGridB, 0x2, nullptr, &b);
    Send(w, kViewSet | kViewGridC, 0x4, nullptr, nullptr, &c);
    Send(w, kViewSet | kViewGridD, 0x1000, nullptr, nullptr, nullptr, &d);
    EXPECT_EQ(w->m_ViewFlags, 0x1007u);
    EXPECT_EQ(w->m_pGridA, &a);
    EXPECT_EQ(w->m_pGridD, &d);
    CViewFlagMessage r;
    // A report fills in the message that asked for it, and each part has to be requested by its
    // own bit.
    r.m_Op = kViewReportFlags | kViewReportGridA | kViewReportGridB | kViewReportGridC;
    w->SetViewFlags(&r);
    EXPECT_EQ(r.m_Bits, 0x1007u);
    EXPECT_EQ(r.m_pGridA, &a);
    EXPECT_EQ(r.m_pGridB, &b);
    EXPECT_EQ(r.m_pGridC, &c);
    // Clearing a flag forgets its grid; the others stay.
    Send(w, kViewClear, 0x1 | 0x1000);
    EXPECT_EQ(w->m_pGridA, nullptr);
    EXPECT_EQ(w->m_pGridD, nullptr);
    EXPECT_EQ(w->m_pGridB, &b);
    // The order dialogs' leaving message: grids A and C forgotten, mode 0.
    Send(w, kViewMode2, 0);
    // 0x5 names grids A and C. A is already gone, and clearing it again does no harm; of all the
    // flags just B's 0x2 is left.
    Send(w, kViewClear | kViewModeNone, 0x5);
    EXPECT_EQ(w->m_pGridC, nullptr);
    EXPECT_EQ(w->m_nSelectionMode, 0);
    EXPECT_EQ(w->m_ViewFlags, 0x2u);
}

TEST_F(MapPicker, ToggleZeroClearsTheOverlaysAndClosesTheListsButKeepsTheGrids) {
    AddLieutenant();
    auto* w = Open<CSmallMapWindow>(1);
    CBitGrid a(200, 160), b(200, 160), c(200, 160), d(200, 160);
    Send(w, kViewSet | kViewGridA | kViewGridB | kViewGridC | kViewGridD, 0x1 | 0x2 | 0x4 | 0x1000, &a, &b,
         &c, &d);
    // Opens the member list, which needs the lieutenant added above.
    w->ToggleViewFlag(0x8);
    // The indices are kept in locals, since the window forgets its own when it closes a list, and
    // the checks below still have to look up the old places.
    const int members = w->m_nMemberListIndex;
    ASSERT_GE(members, 0);
    EXPECT_EQ(GetWindowType(members), 3);
    w->ToggleViewFlag(0x20);
    const int gangList = w->m_nGangListIndex;
    ASSERT_GE(gangList, 0);
    EXPECT_EQ(GetWindowAt(gangList)->m_nIconStrip, 8) << "the gang's variant";
    // These three overlays exclude neither each other nor the lists, so all of them can be on
    // together before the zero toggle.
    w->ToggleViewFlag(0x800);
    w->ToggleViewFlag(0x40);
    w->ToggleViewFlag(0x400);
    EXPECT_EQ(w->m_ViewFlags, 0x1007u | 0x8 | 0x20 | 0x800 | 0x40 | 0x400);
    // Zero is no flag but a request to clear all except the grid flags 0x1007, whose grids stay
    // with them.
    w->ToggleViewFlag(0);
    EXPECT_EQ(w->m_ViewFlags, 0x1007u);
    EXPECT_EQ(GetWindowAt(members), nullptr) << "member list closed";
    EXPECT_EQ(GetWindowAt(gangList), nullptr) << "gang list closed";
    EXPECT_EQ(w->m_pGridA, &a);
    EXPECT_EQ(w->m_pGridB, &b);
    EXPECT_EQ(w->m_pGridC, &c);
    EXPECT_EQ(w->m_pGridD, &d);
}

TEST_F(MapPicker, TheMemberListNeedsALieutenantAndAListClosingByItselfClearsItsFlag) {
    auto* w = Open<COverviewMapWindow>(0);
    w->ToggleViewFlag(0x8);
    EXPECT_EQ(w->m_ViewFlags & 0x8, 0u) << "no lieutenant: the toggle does nothing";
    EXPECT_EQ(FindWindowOfType(3, 0), -1);
    // Unlike the member list, the full list opens without a lieutenant.
    w->ToggleViewFlag(0x100);
    const int full = w->m_nFullListIndex;
    ASSERT_GE(full, 0);
    EXPECT_EQ(GetWindowType(full), 12);
    // The list reports its own closing (event 1 with its index): forgotten, flag cleared.
    w->Notify(1, reinterpret_cast<void*>(static_cast<intptr_t>(full)), 0);
    EXPECT_EQ(w->m_ViewFlags & 0x100, 0u);
    EXPECT_EQ(w->m_nFullListIndex, -1);
    // The gang list in place of the full list: the second closes the first.
    w->ToggleViewFlag(0x100);
    // Read before the next toggle, which closes this list and makes the window forget the index.
    const int again = w->m_nFullListIndex;
    w->ToggleViewFlag(0x20);
    // The mask 0x120 covers both list flags, 0x100 and 0x20, so the check also proves that the
    // full list's flag went off.
    EXPECT_EQ(w->m_ViewFlags & 0x120, 0x20u);
    EXPECT_EQ(GetWindowAt(again), nullptr);
    AddLieutenant();
    w->ToggleViewFlag(0x8);
    EXPECT_NE(w->m_ViewFlags & 0x8, 0u);
    EXPECT_GE(w->m_nMemberListIndex, 0);
}

// Dragging is blocked in modes 3, 4 and 7 alone, and modeSix is set in mode 6 alone.
struct ModeCase {
    uint32_t op;
    int32_t subType;
    uint8_t mode;
    int32_t blockDrag, modeSix;
};

TEST_F(MapPicker, SelectionModesAreEnteredAndReported) {
    const ModeCase cases[] = {
        {kViewMode1, 0, 1, 0, 0}, {kViewMode2, 0, 2, 0, 0},    {kViewMode3, 0, 3, 1, 0},
        {kViewMode4, 0, 4, 1, 0}, {kViewMode5, 0, 5, 0, 0},    {kViewMode6, 9, 6, 0, 1},
        {kViewMode7, 0, 7, 1, 0}, {kViewModeNone, 0, 0, 0, 0},
    };
    auto* w = Open<CSmallMapWindow>(1);
    // One window runs through all the modes in turn, so each entry must also undo what the last
    // one set: mode 5 after 4 releases the drag block, and mode 7 after 6 resets modeSix.
    for (const ModeCase& c : cases) {
        CViewFlagMessage m;
        m.m_Op = c.op;
        m.m_nSubType = c.subType;
        w->SetViewFlags(&m);
        EXPECT_EQ(w->m_nSelectionMode, c.mode);
        EXPECT_EQ(w->m_bBlockDrag, c.blockDrag) << int(c.mode);
        EXPECT_EQ(w->m_bModeSix, c.modeSix) << int(c.mode);
        CViewFlagMessage r;
        r.m_Op = kViewReportMode;
        w->SetViewFlags(&r);
        // Mode 0 adds nothing; mode 7 reports as 0x40000000, mode 6 with its sub-type.
        EXPECT_EQ(r.m_Op & ~kViewReportMode, c.mode == 0 ? 0u : c.op) << int(c.mode);
        if (c.mode == 6) {
            EXPECT_EQ(r.m_nSubType, 9);
        }
    }
}

TEST_F(MapPicker, EnteringAModeClearsTheMemberListFlag) {
    AddLieutenant();
    auto* w = Open<CSmallMapWindow>(1);
    w->ToggleViewFlag(0x8);
    const int members = w->m_nMemberListIndex;
    ASSERT_GE(members, 0);
    // The message names no flag at all; entering the mode is enough to close the list and clear
    // 0x8.
    Send(w, kViewMode1, 0);
    EXPECT_EQ(w->m_ViewFlags & 0x8, 0u);
    EXPECT_EQ(GetWindowAt(members), nullptr);
    EXPECT_EQ(w->m_pSelectedMember, nullptr);
}

TEST_F(MapPicker, AReportEverythingRecordRestoresTheWholeStateInANewWindow) {
    CLieutenant* lieutenant = AddLieutenant();
    auto* first = Open<CSmallMapWindow>(1);
    CBitGrid a(200, 160), b(200, 160), c(200, 160), d(200, 160);
    Send(first, kViewSet | kViewGridA | kViewGridB | kViewGridC | kViewGridD,
         0x1 | 0x2 | 0x4 | 0x1000 | 0x800, &a, &b, &c, &d);
    first->ToggleViewFlag(0x100);
    // Land value 0x10 and the full list 0x100 don't exclude each other, so both must turn up in
    // the report.
    first->ToggleViewFlag(0x10);
    CViewFlagMessage mode;
    mode.m_Op = kViewMode6;
    mode.m_nSubType = 3;
    first->SetViewFlags(&mode);
    // The member list opened after the mode (entering a mode closes it).
    first->ToggleViewFlag(0x8);
    CViewFlagMessage pick;
    pick.m_Op = kViewMember;
    pick.m_pMember = lieutenant;
    first->SetViewFlags(&pick);
    ASSERT_EQ(first->m_pSelectedMember, lieutenant);

    // The report comes back as a message in the form SetViewFlags takes, with the set bit, the
    // grids, the lists, the member and the mode all in one op.
    CViewFlagMessage state = first->ReportAll();
    EXPECT_EQ(state.m_Op, kViewSet | kViewGridA | kViewGridB | kViewGridC | kViewGridD | kViewMemberList |
                              kViewFullList | kViewMember | kViewMode6);
    EXPECT_EQ(state.m_nSubType, 3);
    // Restored into the next window without the mode (it would close the member list again).
    CViewFlagMessage restore = state;
    // Works on a copy, because the untouched record is sent with its mode at the end.
    restore.m_Op &= ~kViewMode6;
    for (CMapWindowBase* next : {static_cast<CMapWindowBase*>(Open<CSmallMapWindow>(1)),
                                 static_cast<CMapWindowBase*>(Open<COverviewMapWindow>(0))}) {
        next->SetViewFlags(&restore);
        EXPECT_EQ(next->m_ViewFlags, first->m_ViewFlags);
        EXPECT_EQ(next->m_pGridA, &a);
        EXPECT_EQ(next->m_pGridB, &b);
        EXPECT_EQ(next->m_pGridC, &c);
        EXPECT_EQ(next->m_pGridD, &d);
        // The lists aren't opened a second time. The new window takes over the same two list
        // windows by index, and the second round of this loop takes them over again.
        EXPECT_EQ(next->m_nMemberListIndex, first->m_nMemberListIndex);
        EXPECT_EQ(next->m_nFullListIndex, first->m_nFullListIndex);
        EXPECT_EQ(next->m_pSelectedMember, lieutenant);
        EXPECT_EQ(GetWindowAt(next->m_nFullListIndex)->m_pListener, next) << "the list now reports to it";
    }
    // The mode with its sub-type comes back too.
    auto* last = Open<CSmallMapWindow>(1);
    // Here the mode goes along and shuts the member list, so just the mode, its sub-type and a
    // grid are checked, not the whole state.
    last->SetViewFlags(&state);
    EXPECT_EQ(last->m_nSelectionMode, 6);
    EXPECT_EQ(last->m_nSubType, 3);
    EXPECT_EQ(last->m_pGridC, &c);
}

TEST_F(MapPicker, TheOverviewAddsFramePlacingToTheMessage) {
    auto* w = Open<COverviewMapWindow>(0);
    // 0x2000000 starts frame placing, 0x4000000 ends it and 0x8000000 asks for it. The answer
    // arrives as the start bit in the op of the asking message.
    Send(w, 0x2000000, 0);
    EXPECT_EQ(w->m_bFramePlacing, 1);
    EXPECT_EQ(w->m_nFrameKind, 1) << "for the small map";
    CViewFlagMessage r;
    r.m_Op = 0x8000000;
    w->SetViewFlags(&r);
    EXPECT_NE(r.m_Op & 0x2000000, 0u);
    Send(w, 0x4000000, 0);
    EXPECT_EQ(w->m_bFramePlacing, 0);
    // A new message is needed, since r still carries the 0x2000000 bit from the first answer.
    CViewFlagMessage off;
    off.m_Op = 0x8000000;
    w->SetViewFlags(&off);
    EXPECT_EQ(off.m_Op & 0x2000000, 0u);
}

TEST_F(MapPicker, ThePerGangByteIsKeptInsideTheValueTable) {
    // Entry byte + 1 of the eight; a byte beyond 6 stays on the last entry.
    EXPECT_EQ(CMapWindowBase::GangByteColour(0), 124);
    EXPECT_EQ(CMapWindowBase::GangByteColour(1), 8);
    EXPECT_EQ(CMapWindowBase::GangByteColour(6), 3);
    EXPECT_EQ(CMapWindowBase::GangByteColour(7), 3);
    EXPECT_EQ(CMapWindowBase::GangByteColour(255), 3);
}

}  // namespace
