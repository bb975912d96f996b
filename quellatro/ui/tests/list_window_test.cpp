// The business list window: the name order of every type, the row texts and the empty list,
// the three modes switched by clicks and disabled by the totals, the prefix search.
#include <cstring>
#include <string>
#include <vector>

#include "city/city.h"
#include "shell/input.h"
#include "ui/list_box.h"
#include "ui/list_window.h"
#include "ui/text_field.h"
#include "ui_fixture.h"

namespace {

// Runs the business list window against a small made-up economy of six legal and fifteen illegal
// types. The fixture publishes its city and input through globals, since the window is created by
// type number alone. Tests then set figures per gang, type characters or move the mouse, and call
// UpdateWindows to let the window react. Results are read back through rows, which map to record
// numbers and from there to names. The gang totals are set apart from the record figures, because
// the mode icons follow the totals.
class BusinessList : public UiScreen {
protected:
    void SetUp() override {
        UiScreen::SetUp();
        g_pInput = &m_input;
        KeyboardTaken = 0;
        const char* legal[] = {"speakeasy", "Bakery", "Casino", "Bank", "Empty Lot", "Barber"};
        for (const char* n : legal) {
            CEconomicsRecord r;
            r.m_szName = n;
            m_world.m_Economy.m_Records.push_back(r);
        }
        // The count and the first empty land index must match the list above: six names, with
        // "Empty Lot" at index 4.
        m_world.m_Economy.m_nRecordCount = 6;
        m_world.m_Economy.m_nFirst[kCatEmptyLand] = 4;
        // Numbering from 10 to 24 keeps two digits throughout, so the name order is also the
        // number order.
        for (int k = 0; k < 15; ++k) m_world.m_IllegalEconomy.m_Records[k].m_szName = "Racket " + std::to_string(k + 10);
        // Supply is held in 64ths here: 192 shows as an amount of 3 in the row text.
        m_world.m_Economy.m_Records[0].m_nSupply = 3 * 64;
        g_pCity = &m_world;
    }
    void TearDown() override {
        // The base teardown runs while the globals still point at live members. They are cleared
        // afterwards, before the fixture and its city are destroyed.
        UiScreen::TearDown();
        g_pCity = nullptr;
        g_pInput = nullptr;
        KeyboardTaken = 0;
        g_LeftButtonState = 0;
    }
    CListWindow* Open(int type, int gang) {
        const int index = CreateGameWindow(nullptr, type, 400, 70, 128, 128, -1);
        // The cast gives null if the window is of another class, so callers check the result
        // before using it.
        auto* w = dynamic_cast<CListWindow*>(GetWindowAt(index));
        if (w) w->ShowCategory(gang);
        return w;
    }
    std::vector<std::string> Names(CListWindow* w) {
        std::vector<std::string> out;
        for (int r = 0; r < w->RowCount(); ++r) out.push_back(w->RecordName(w->GetRowRecord(r)));
        return out;
    }
    // One array holds both figures: A at the gang's index and B four places on, so gang must be 0
    // to 3. Gang 1 uses entries 1 and 5. The gang totals are not touched and have to be set
    // separately.
    void SetFigures(int record, int gang, int a, int b) {
        auto& r = m_world.m_Economy.m_Records[record];
        r.m_anGangCounts[gang] = static_cast<int16_t>(a);
        r.m_anGangCounts[4 + gang] = static_cast<int16_t>(b);
    }
    city m_world;
    CInput m_input;
};

TEST_F(BusinessList, EveryTypeInCaseInsensitiveNameOrderWithItsNumber) {
    CListWindow* w = Open(12, 255);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetWindowType(FindWindowIndex(w)), 12);
    // Six legal and fifteen illegal types make 21, so the last row is 20 and row 40 below is out
    // of range.
    EXPECT_EQ(w->TotalCount(), 21);
    const std::vector<std::string> names = Names(w);
    ASSERT_EQ(names.size(), 21u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 6),
              (std::vector<std::string>{"Bakery", "Bank", "Barber", "Casino", "Empty Lot", "Racket 10"}));
    EXPECT_EQ(names.back(), "speakeasy");
    const int speakeasy = 20;
    std::string row = w->List()->GetItemText(speakeasy);
    EXPECT_EQ(row, std::string("speakeasy") + std::string(10, '\1') + "3") << "ten column bytes, then the amount";
    EXPECT_EQ(w->GetRowAmount(speakeasy), 3);
    EXPECT_EQ(w->GetRowAmount(40), -1);
    EXPECT_NE(w->ListIndex(), -1);
    EXPECT_NE(w->FieldIndex(), -1);
    // Both indices are fetched first, because w must not be used once its window is destroyed. The
    // list and the field have to go with it.
    const int list = w->ListIndex(), field = w->FieldIndex();
    DestroyWindowAt(FindWindowIndex(w));
    EXPECT_EQ(GetWindowAt(list), nullptr);
    EXPECT_EQ(GetWindowAt(field), nullptr);
}

TEST_F(BusinessList, APrefixPicksTheFirstMatchAndTheFieldsTextIsLeftAlone) {
    CListWindow* w = Open(12, 255);
    CTextField* f = w->Field();
    ASSERT_NE(f, nullptr);
    f->TakeFocus();
    // The characters only wait in the input queue here; UpdateWindows passes them through the
    // focused field to the search.
    for (char c : std::string("ba")) m_input.AddTypedChar(static_cast<uint8_t>(c));
    UpdateWindows();
    // The name filter made it "Ba": the case-sensitive search finds "Bakery" and "Barber".
    EXPECT_EQ(std::string(f->Buffer()).substr(0, 3), "Ba ") << "the padded buffer keeps its blanks";
    EXPECT_EQ(w->GetChosenRecord(), 1) << "Bakery, the first row";
    // Trailing blanks are ignored, which the padded field buffer relies on. A prefix of blanks
    // alone counts as no search and keeps the choice.
    w->FindByPrefix("Bar   ");
    EXPECT_EQ(w->RecordName(w->GetChosenRecord()), std::string("Barber"));
    w->FindByPrefix("Racket 1");
    EXPECT_EQ(w->RecordName(w->GetChosenRecord()), std::string("Racket 10")) << "the first of several";
    w->FindByPrefix("Zebra");
    EXPECT_EQ(w->RecordName(w->GetChosenRecord()), std::string("Racket 10")) << "no match: unchanged";
    w->FindByPrefix("   ");
    EXPECT_EQ(w->RecordName(w->GetChosenRecord()), std::string("Racket 10"));
}

TEST_F(BusinessList, TheModesFollowTheTotalsAndTheClicks) {
    const int gang = 1;
    SetFigures(1, gang, 2, 2);  // Bakery: run 2, owned 2
    SetFigures(2, gang, 0, 1);  // Casino: owned only
    // The totals match the figures above: 2 + 0 run and 2 + 1 owned.
    m_world.m_Economy.m_GangRunTotals[gang] = 2;
    m_world.m_Economy.m_GangOwnedTotals[gang] = 3;
    CListWindow* w = Open(23, gang);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(GetWindowType(FindWindowIndex(w)), 12);
    EXPECT_EQ(w->m_nIconStrip, 8);
    EXPECT_EQ(w->GetMode(), 0);
    EXPECT_EQ(Names(w), (std::vector<std::string>{"Bakery", "Casino"}));
    EXPECT_EQ(w->GetRowAmount(1), 1) << "mode 1 shows B";

    // Icons are 24 pixels wide, so adding 12 aims at the middle: icon 2 is hit 60 pixels into the
    // strip. A click takes two updates, one with the button down and one with it up. Icons and
    // GetMode count from 0, while the comments here count modes from 1.
    const auto clickIcon = [&](int n) {
        Mouse(w->m_nX + w->FrameLeft() + 24 * n + 12, w->m_nY + w->FrameTop() + uitest::S / 2);
        g_LeftButtonState = 1;
        UpdateWindows();
        g_LeftButtonState = 0;
        UpdateWindows();
    };
    clickIcon(2);
    EXPECT_EQ(w->GetMode(), 2);
    EXPECT_EQ(Names(w), (std::vector<std::string>{"Casino"})) << "A < B";
    EXPECT_EQ(w->GetRowAmount(0), 1);
    clickIcon(1);
    EXPECT_EQ(w->GetMode(), 1);
    EXPECT_EQ(Names(w), (std::vector<std::string>{"Bakery"}));

    // Every type with A = B: mode 3 shows nothing and is disabled on the next frame.
    SetFigures(2, gang, 1, 1);
    // Both totals are now 2, so nothing is owned beyond what is run and the third icon has nothing
    // to offer.
    m_world.m_Economy.m_GangOwnedTotals[gang] = 2;
    clickIcon(0);
    clickIcon(2);
    UpdateWindows();
    EXPECT_EQ(w->Mode(2), 2) << "disabled";
    EXPECT_EQ(w->GetMode(), 0) << "back to mode 1";
    Mouse(w->m_nX + w->FrameLeft() + 24 * 2 + 12, w->m_nY + w->FrameTop() + uitest::S / 2);
    EXPECT_EQ(w->HitTest(), kHitStripBand) << "a disabled icon is bare strip";
    // A run total of 0 disables the second icon in the same way, and a single update is enough to
    // switch it either way.
    m_world.m_Economy.m_GangRunTotals[gang] = 0;
    UpdateWindows();
    EXPECT_EQ(w->Mode(1), 2);
    m_world.m_Economy.m_GangRunTotals[gang] = 1;
    UpdateWindows();
    EXPECT_EQ(w->Mode(1), 0) << "enabled again by the totals";
}

TEST_F(BusinessList, AnEmptyListShowsNone) {
    // Gang 2 has no figures in the fixture, so no record qualifies. The list box still holds a
    // placeholder line, so RowCount, not the box, tells whether there are real rows.
    CListWindow* w = Open(23, 2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->RowCount(), 0);
    EXPECT_STREQ(w->List()->GetItemText(0), "--------NONE--------");
    EXPECT_EQ(w->GetChosenRecord(), -1);
}

}  // namespace
