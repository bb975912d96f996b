// The pages' own painters: rating pips, the wants-raise colours, the roster tabs, the hire and
// rival members pages' detail boxes, the accounts' negative amounts, the lieutenant's and the lawyer's order rows,
// the staff cards of the resources page, the newspaper's foot at 1024 and the week report's
// graph surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datakit/quellatro/palette.h"
#include "law/lawyer.h"
#include "people/accountant.h"
#include "screens/face_set.h"
#include "shell/display_device.h"
#include "shell/text_label.h"
#include "paint_fixture.h"

namespace {

namespace pal = datakit::quellatro::pal;

const uint8_t kTab[3] = {pal::kParchment, pal::ramp(0, 10), pal::kMidGrey};
const uint8_t kButton[3] = {pal::ramp(3, 11), pal::ramp(3, 7), pal::kMidGrey};

class PagePainting : public PaintedPages {
protected:
    CLieutenant* Lieutenant(int wage, int demand) {
        m_world.Names({"Al"}, {"Capone"}, {"Scarface"});
        CLieutenant* l = m_world.Name(m_world.Lieutenant(7), 0, 0, 0);
        l->m_nWage = wage;
        l->m_nWageDemand = demand;
        m_screen->RefreshRoster();
        m_screen->m_nLeftSlot = 0;
        return l;
    }
};

// Level L draws L / 2 full pips and, for an odd L, a half pip after them.
TEST_F(PagePainting, PipsShowTheLevelInHalves) {
    const ScreenLayout& t = L(kLayoutRoster);
    const ScreenSpriteElement& full = t.Sprite("Skill 1 pip");
    const ScreenSpriteElement& half = t.Sprite("Skill 1 half pip");
    const int pip = 9 * 9, halfPip = 5 * 9;
    const struct {
        int level, pixels;
    } cases[] = {{7, 3 * pip + halfPip}, {1, halfPip}, {0, 0}, {10, 5 * pip}, {4, 2 * pip}};
    for (const auto& c : cases) {
        FillBack(0);
        m_screen->PaintPips(full, half, c.level);
        EXPECT_EQ(Count(full.x, full.y, 60, 9, pal::kWarning), c.pixels) << c.level;
    }
}

// A lieutenant asking more than 20 over his wage shows his names, wage and demand in the
// disabled colours.
TEST_F(PagePainting, AWantedRaiseGreysTheNamesAndWages) {
    const ScreenLayout& t = L(kLayoutRoster);
    for (const auto& [demand, raise] : {std::pair{125, true}, {115, false}}) {
        m_world.people.clear();
        m_world.leader.m_Lieutenants.RemoveAll();
        Lieutenant(100, demand);
        FillBack(0);
        Frame(3, 1);
        for (const char* label : {"Lieutenant first name", "Lieutenant surname", "Lieutenant wage", "Lieutenant demand"}) {
            EXPECT_EQ(InText(t.Text(label), pal::kMidGrey) > 0, raise) << label << " " << demand;
            EXPECT_EQ(InText(t.Text(label), pal::kInk) > 0, !raise) << label << " " << demand;
        }
    }
}

// Tabs past the roster count are disabled and carry no gauge; the selected slot's tab is lit.
TEST_F(PagePainting, RosterTabsPastTheCountAreDisabledWithoutGauge) {
    Lieutenant(100, 100);
    m_screen->m_Roster[0].m_nWeekGauge = 0;
    FillBack(0);
    Frame(3, 1);
    const ScreenLayout& t = L(kLayoutLieutenantsLeft);
    const ScreenButtonRow& tabs = t.Row("Roster tabs");
    EXPECT_EQ(RowButton(tabs, 0), kTab[1]);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(RowButton(tabs, i), kTab[2]) << i;
    auto gaugeInside = [&](int i) {
        const ScreenSpriteElement& g = t.Sprite("Tab gauge " + std::to_string(i + 1));
        return Back(g.x + 1, g.y + 11);
    };
    EXPECT_EQ(gaugeInside(0), pal::kParchment) << "an empty week gauge";
    EXPECT_EQ(gaugeInside(3), pal::kMidGrey) << "no gauge on a disabled tab";
}

// On the hire page a candidate who is not a hood shows his first skill only.
TEST_F(PagePainting, TheHirePageShowsOneSkillOfANonHood) {
    const ScreenLayout& t = L(kLayoutHire);
    for (const auto& [kind, skills] : {std::pair{26, 1}, {29, 11}}) {
        CGangMember* c = m_world.Candidate(kind, 40 + kind);
        CPersonRow& row = m_screen->m_HireRows[0];
        row.m_pPerson = c;
        row.m_bSelected = 1;
        for (uint8_t& s : row.m_abSkills) s = 4;
        m_screen->m_nHireList = kind == 29 ? 2 : 0;
        FillBack(0);
        Frame(9, 6);
        EXPECT_GT(InText(t.Text("Skill name 1"), pal::kInk), 0) << kind;
        EXPECT_EQ(InText(t.Text("Skill name 2"), pal::kInk) > 0, skills == 11) << kind;
        EXPECT_EQ(InSprite(t.Sprite("Skill 11 pip"), pal::kWarning) > 0, skills == 11) << kind;
        EXPECT_EQ(ButtonFill(t.Sprite(kind == 29 ? "Hire now" : "Hire now other")), kButton[0]) << kind;
        row.m_pPerson = nullptr;
        row.m_bSelected = 0;
    }
}

TEST_F(PagePainting, TheRivalsPeopleAreNotThePlayersToCommand) {
    CDiplomacyPages::IntelRow& r = m_screen->m_DiplomacyPages.m_IntelRows[0];
    r.person = m_world.Member(60);
    r.detail = 1;
    FillBack(0);
    Frame(9, 14);
    const ScreenLayout& t = L(kLayoutSkillList);
    for (const char* b : {"Skill row sack", "Skill row kill", "Skill row promote", "Skill row wage", "Skill row assign"})
        EXPECT_EQ(ButtonFill(t.Sprite(b)), kButton[2]) << b;
    EXPECT_EQ(RowButton(t.Row("Skills"), 0), kButton[1]) << "the rival page's skill lit";
    r.person = nullptr;
}

// A negative amount of the accounts is drawn in the disabled colours, zero in the normal ones.
TEST_F(PagePainting, NegativeAccountsAreGrey) {
    const ScreenLayout& t = L(kLayoutAccountantRight);
    CAccountantPages& a = m_screen->m_AccountantPages;
    a.m_bPage0Open = 1;
    a.m_Figures = AccountFigures{};
    a.m_Figures.income[0] = -50;
    a.m_apAccounts[0] = m_screen->CreateTextItem(t.Text("Accounts income 1"), "-$50", 0);
    a.m_apAccounts[1] = m_screen->CreateTextItem(t.Text("Accounts income 2"), "$0", 0);
    FillBack(0);
    Frame(9, 7);
    EXPECT_GT(InText(t.Text("Accounts income 1"), pal::kMidGrey), 0);
    EXPECT_EQ(InText(t.Text("Accounts income 1"), pal::kInk), 0);
    EXPECT_GT(InText(t.Text("Accounts income 2"), pal::kInk), 0);
    EXPECT_EQ(InText(t.Text("Accounts income 2"), pal::kMidGrey), 0);
}

// The accounts page marks the gang's last wage payment as the payment left it: a marker for
// wages not paid, another for half paid, none for paid in full.
TEST_F(PagePainting, TheAccountsMarkTheLastWagePayment) {
    const ScreenLayout& t = L(kLayoutAccountantRight);
    const ScreenSpriteElement& e = t.Sprite("Wages unpaid");
    const auto area = [&] {
        CSpriteSet* sheet = m_screen->m_apSheets[e.sheet];
        std::vector<uint8_t> pixels;
        for (int y = e.y; y < e.y + sheet->GetHeight(e.frame); ++y)
            for (int x = e.x; x < e.x + sheet->GetWidth(e.frame); ++x) pixels.push_back(Back(x, y));
        return pixels;
    };
    std::vector<uint8_t> shown[3];
    for (uint8_t state : {0, 1, 2}) {
        m_world.leader.m_WageState = state;
        FillBack(0);
        Frame(9, 7);
        shown[state] = area();
    }
    EXPECT_NE(shown[0], shown[2]) << "not paid";
    EXPECT_NE(shown[1], shown[2]) << "half paid";
    // The payment itself sets it: the gang that can pay all of an empty bill paid in full.
    m_world.leader.m_WageState = 0;
    m_world.leader.PayWages(1);
    FillBack(0);
    Frame(9, 7);
    EXPECT_EQ(area(), shown[2]);
}

// The orders tab's row of order groups shows beside the team the tab opens, the chosen group
// lit (the information entry's value is another selection).
TEST_F(PagePainting, TheLieutenantsOrderGroupsShowOverTheTeamWithTheChosenOneLit) {
    Lieutenant(100, 100);
    const ScreenButtonRow& row = L(kLayoutLieutenantsLeft).Row("Order groups");
    m_screen->m_bTabB = 1;
    m_screen->m_Roster[0].m_bTeamView = 1;
    m_screen->m_anSelection[0] = 0;
    for (int group : {-1, 0, 1, 3}) {
        m_screen->m_anSelection[2] = group;
        FillBack(0);
        Frame(3, 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(RowButton(row, i), kButton[i == group ? 1 : 0]) << group << " " << i;
    }
}

// The lawyer's order row lights button v - 24 for 25..28, the fourth for 29, the third for 30.
TEST_F(PagePainting, TheLawyersSecondRowLightsByTheOrderGroup) {
    const ScreenButtonRow& row = L(kLayoutLawyerLeft).Row("Order groups");
    m_screen->m_bTabB = 1;
    for (const auto& [value, lit] : {std::pair{25, 0}, {28, 3}, {29, 3}, {30, 2}, {31, -1}}) {
        m_screen->m_anSelection[0] = value;
        FillBack(0);
        Frame(8, 1);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(RowButton(row, i), kButton[i == lit ? 1 : 0]) << value << " " << i;
    }
}

// The resources page shows the accountant's or the lawyer's card with its buttons disabled.
TEST_F(PagePainting, StaffCardsOnTheResourcesPageAreDisabled) {
    auto* accountant = m_world.Name(m_world.Make<CAccountant>(26, 5), 0, 0, 0);
    m_world.leader.m_pAccountant = accountant;
    CGangMember* lawyer = m_world.Make<CGangMember>(27, 6);
    m_world.leader.m_pLawyer = lawyer;
    const struct {
        uint8_t kind;
        int group;
        std::vector<const char*> buttons;
    } cases[] = {{1, kLayoutAccountantLeft, {"Sack", "Kill", "Wage", "Hire"}},
                 {2, kLayoutLawyerLeft, {"Sack", "Kill", "Wage", "Equipment", "Orders"}}};
    for (const auto& c : cases) {
        m_screen->m_OrderPage.m_bHolderKind = c.kind;
        FillBack(0);
        Frame(10, 1);
        for (const char* b : c.buttons) EXPECT_EQ(ButtonFill(L(c.group).Sprite(b)), kButton[2]) << int(c.kind) << b;
        EXPECT_EQ(RowButton(L(kLayoutDesk).Row("Left tabs"), c.kind), kTab[1]);
    }
    m_world.leader.m_pAccountant = nullptr;
    m_world.leader.m_pLawyer = nullptr;
}

// The accountant's and the lawyer's cards carry the person's names, wage and demand, his face
// and his status; without the person they are empty.
TEST_F(PagePainting, StaffCardsCarryTheirPersonsNamesWagesFaceAndStatus) {
    m_world.Names({"Al", "Bugs"}, {"Capone", "Moran"}, {"Scarface", "Bugsy"});
    CAccountant* accountant = m_world.Name(m_world.Make<CAccountant>(26, 5), 0, 0, 0);
    CLawyer* lawyer = m_world.Name(m_world.Make<CLawyer>(27, 6), 1, 1, 1);
    accountant->m_nWage = 120, accountant->m_nWageDemand = 130;
    lawyer->m_nWage = 200, lawyer->m_nWageDemand = 200;
    m_world.leader.m_pAccountant = accountant;
    m_world.leader.m_pLawyer = lawyer;
    CAccountantPages& a = m_screen->m_AccountantPages;
    CLawyerPages& w = m_screen->m_LawyerPages;
    const struct {
        const char* what;
        bool held, captive;
        uint8_t flags;
    } statuses[] = {{"free", false, false, 0}, {"held", true, false, 1}, {"captive and held", true, true, 2}};
    for (const auto& st : statuses) {
        for (CGangMember* m : {static_cast<CGangMember*>(accountant), static_cast<CGangMember*>(lawyer)}) {
            m->m_dwMemberFlags.m_bHeld = st.held;
            m->m_dwMemberFlags.m_bCaptive = st.captive;
        }
        m_screen->RefreshAccountantCard();
        m_screen->RefreshLawyerCard();
        const struct {
            CTextLabel* const* labels;
            CPortrait* portrait;
            uint8_t flags;
            std::vector<std::string> texts;
        } cards[] = {{a.m_apCard, a.m_pCardPortrait, a.m_bCardFlags, {"Al", "`Scarface'", "Capone", "$120", "$130"}},
                     {w.m_apCard, w.m_pCardPortrait, w.m_bCardFlags, {"Bugs", "`Bugsy'", "Moran", "$200", "$200"}}};
        for (const auto& c : cards) {
            for (int i = 0; i < 5; ++i) EXPECT_EQ(Text(c.labels[i]), c.texts[i]) << st.what << " " << i;
            EXPECT_EQ(c.portrait != nullptr, CGameScreen::s_pHeads != nullptr) << st.what;
            EXPECT_EQ(c.flags, st.flags) << st.what;
        }
    }
    EXPECT_EQ(a.m_pCardPerson, accountant);
    // The names are painted on the accountant's page.
    accountant->m_dwMemberFlags.m_bHeld = accountant->m_dwMemberFlags.m_bCaptive = 0;
    m_screen->RefreshAccountantCard();
    FillBack(0);
    Frame(7, 7);
    EXPECT_GT(InText(L(kLayoutAccountantLeft).Text("Accountant surname"), pal::kInk), 0);

    // Gone: the cards are emptied.
    m_world.leader.m_pAccountant = nullptr;
    m_world.leader.m_pLawyer = nullptr;
    m_screen->RefreshAccountantCard();
    m_screen->RefreshLawyerCard();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.m_apCard[i], nullptr) << i;
        EXPECT_EQ(w.m_apCard[i], nullptr) << i;
    }
    EXPECT_EQ(a.m_pCardPortrait, nullptr);
    EXPECT_EQ(w.m_pCardPortrait, nullptr);
    EXPECT_EQ(a.m_pCardPerson, nullptr);
}

// The week report's graph is copied with its colour key: its key colour lets the page through.
TEST_F(PagePainting, TheGraphSurfaceIsCopiedKeyed) {
    const ScreenTextElement& g = L(kLayoutGraph).Text("Report graph");
    SurfacePtr graph;
    ASSERT_EQ(m_device->CreateSurface(g.width, g.height, graph), 1);
    m_device->SetColourKey(graph.get(), 0);
    host::Rect all{0, 0, g.width, g.height}, bar{0, 0, g.width / 2, g.height};
    graph->colourFill(&all, 0);
    graph->colourFill(&bar, 77);
    m_screen->m_WeekReport.m_pGraph = graph.get();
    FillBack(0);
    Frame(12, 12);
    m_screen->m_WeekReport.m_pGraph = nullptr;
    EXPECT_EQ(Back(g.x + 5, g.y + 5), 77);
    EXPECT_NE(Back(g.x + g.width - 5, g.y + 5), 77);
    EXPECT_NE(Back(g.x + g.width - 5, g.y + 5), 0) << "the page shows through the key";
}

class WidePages : public ScreenPages {
protected:
    void SetUp() override { m_screen = Create(1024); }
};

// At 1024 the newspaper ends with the strip under the pages.
TEST_F(WidePages, TheNewspaperEndsWithThePageBottomAt1024) {
    m_screen->m_nFramesDrawn = 2;
    m_screen->m_nLeftMode = m_screen->m_nRightMode = 11;
    FillBack(0);
    m_screen->Draw();
    EXPECT_NE(Back(10, 700), 0);
    m_screen->m_nLeftMode = m_screen->m_nRightMode = 12;
    FillBack(0);
    m_screen->Draw();
    EXPECT_EQ(Back(10, 700), 0) << "only the newspaper draws it";
}

}  // namespace
