// The accountant screen's pages: the accounts and their suspicion and week lines, the history
// across the ledger's wrap, the client's and the bribe target's cards and closing the tabs.
#include <gtest/gtest.h>

#include "law/officials.h"
#include "people/accountant.h"
#include "screens/accountant_pages.h"
#include "gang/gangster.h"
#include "screen_fixture.h"

namespace {

using AccountantPages = ScreenPages;

// The pairs sit on the steps of the rule. With notoriety 60, suspicion 20 gives level 1, 21 gives
// 2, 60 gives 3 and 70 gives 4. Notoriety can also carry the level alone: with no suspicion, 49
// gives 0, 50 gives 1 and 200 gives 4.
TEST(AccountantFigures, SuspicionLevelFollowsTheFbiAndTheLeadersNotoriety) {
    struct Case {
        int suspicion, notoriety, level;
    } cases[] = {
        {15, 30, 0},  {15, 120, 2}, {70, 60, 4}, {0, 49, 0},   {0, 50, 1},   {0, 200, 4},
        {20, 60, 1},  {21, 60, 2},  {60, 60, 3}, {61, 199, 4}, {40, 149, 2}, {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SuspicionLevel(c.suspicion, c.notoriety), c.level) << c.suspicion << " " << c.notoriety;
}

TEST(AccountantFigures, MoneyTextHasADollarSignAndThousandsSeparators) {
    // Room to spare: the longest 32-bit amount, -$2,147,483,648, takes 16 characters with its
    // terminator.
    char text[32];
    FormatMoneyText(text, 1234);
    EXPECT_STREQ(text, "$1,234");
    // The minus goes before the dollar sign, the form the net line of the accounts relies on for a
    // loss.
    FormatMoneyText(text, -5);
    EXPECT_STREQ(text, "-$5");
    FormatMoneyText(text, 0);
    EXPECT_STREQ(text, "$0");
}

TEST_F(AccountantPages, AccountsCombineTheGangsFiguresInTheirOrder) {
    CGangLeader& g = m_world.leader;
    // The figures differ in size so that a swapped line shows up. Income adds up to 1,230 and the
    // four expenses to 130, which leaves a profit of 1,100. Taking off the second charge of 1,500
    // gives -400; the first charge of 50 is listed but not subtracted.
    g.m_anIncome[0] = 1000, g.m_anIncome[1] = 200, g.m_anIncome[2] = 30;
    g.m_anExpense[0] = 100, g.m_anExpense[1] = 20, g.m_anExpense[2] = 3, g.m_anExpense[3] = 7;
    g.m_anCharge[0] = 50, g.m_anCharge[1] = 1500;
    g.m_Cash = 12345;
    CFbiHead fbi;
    g.m_nSuspicion = 70;
    m_world.world.m_pFbiHead = &fbi;
    m_screen->ShowAccounts();
    // The FBI head lives on this test's stack, so the world must let go of it before the body
    // ends. The checks below need only the figures and labels that ShowAccounts has already filled
    // in.
    m_world.world.m_pFbiHead = nullptr;
    const CAccountantPages& p = m_screen->m_AccountantPages;
    // The page's order is not the order of the gang's arrays: the fourth expense, $7, stands at 12
    // and the third, $3, at 15. Assets at 14 equal the cash because the property at 13 is 0.
    const char* expected[kAccountItems] = {"$1,000", "$200", "$30", "$1,230", "$130", "$1,100", "$50", "$1,500", "-$400",
                                           "$12,345", "$100", "$20",  "$7",   "$0",   "$12,345", "$3",  "$0"};
    for (int i = 0; i < kAccountItems; ++i) EXPECT_EQ(Text(p.m_apAccounts[i]), expected[i]) << "item " << i;
    EXPECT_EQ(p.m_Figures.net, -400) << "the second charge comes off the profit";
    EXPECT_EQ(p.m_Figures.suspicion, 70);
    EXPECT_EQ(Text(p.m_pSuspicion), "Very High");
    EXPECT_EQ(Text(p.m_pWeek), "Week 1");
}

// Each amount and the suspicion word stand after a label that says what they are, on their line.
TEST_F(AccountantPages, EachAccountLineHasItsLabelBeforeItsAmount) {
    m_screen->ShowAccounts();
    const CAccountantPages& p = m_screen->m_AccountantPages;
    const ScreenLayout& t = m_screen->Layout(kLayoutAccountantRight);
    // Layout names in the same order as the account items, plus one: the suspicion word takes the
    // index after the last amount, 17. That is why the loop below runs up to and including
    // kAccountItems.
    const char* const amounts[kAccountItems + 1] = {
        "Accounts income 1", "Accounts income 2", "Accounts income 3", "Accounts total income",
        "Accounts total expenses", "Accounts profit", "Accounts charge 1", "Accounts charge 2", "Accounts net",
        "Accounts cash", "Accounts expense 1", "Accounts expense 2", "Accounts expense 4", "Accounts property",
        "Accounts assets", "Accounts expense 3", "Accounts exposure", "Accounts suspicion"};
    const struct {
        int item;
        const char* label;
    } named[] = {{0, "Legal"}, {3, "Income"}, {4, "Expenses"}, {8, "Net"}, {9, "Cash"}, {10, "Wages"}, {17, "Suspicion"}};
    for (const auto& n : named) EXPECT_EQ(Text(p.m_apAccountLabels[n.item]), n.label) << n.item;
    for (int i = 0; i <= kAccountItems; ++i) {
        ASSERT_NE(p.m_apAccountLabels[i], nullptr) << i;
        EXPECT_FALSE(Text(p.m_apAccountLabels[i]).empty()) << i;
        const ScreenTextElement& label = t.Text(AccountLabelName(i));
        const ScreenTextElement& amount = t.Text(amounts[i]);
        EXPECT_EQ(label.y, amount.y) << amounts[i];
        // Equality passes: a label may end exactly where its amount begins, but may not run into
        // it.
        EXPECT_LE(label.x + label.width, amount.x) << amounts[i];
    }
    m_screen->m_AccountantPages.FreeAccounts();
    // Freeing must also null the pointers, so that nothing later reaches a label that is gone.
    for (const CTextLabel* l : m_screen->m_AccountantPages.m_apAccountLabels) EXPECT_EQ(l, nullptr);
}

// The leader's notoriety is his own suspicion figure, the one the FBI raises: a leader under 50
// shows none whatever the figure, from 50 on the figure's level.
TEST_F(AccountantPages, TheSuspicionLevelReadsTheLeadersOwnFigureAsHisNotoriety) {
    CGangLeader& g = m_world.leader;
    CFbiHead fbi;
    // The head has to be in place before the page is shown, because without one the page counts no
    // suspicion.
    m_world.world.m_pFbiHead = &fbi;
    // One number serves as both inputs. At 49 the notoriety is still too low for any level; at 50
    // it passes that bar and the suspicion of 50 decides, giving High; 61 is the first figure
    // above the step at 60.
    const struct {
        int16_t suspicion;
        const char* level;
    } cases[] = {{0, "None"}, {49, "None"}, {50, "High"}, {61, "Very High"}, {255, "Very High"}};
    for (const auto& c : cases) {
        g.m_nSuspicion = c.suspicion;
        m_screen->ShowAccounts();
        EXPECT_EQ(Text(m_screen->m_AccountantPages.m_pSuspicion), c.level) << c.suspicion;
    }
    m_world.world.m_pFbiHead = nullptr;
}

TEST_F(AccountantPages, WeekLineNamesTheLimitOnlyInAGameWithOne) {
    m_world.world.m_GoalType = 3;
    m_world.world.m_GoalWeeks = 52;
    m_screen->ShowAccounts();
    EXPECT_EQ(Text(m_screen->m_AccountantPages.m_pWeek), "Week 1 of 52");
    EXPECT_EQ(Text(m_screen->m_AccountantPages.m_pSuspicion), "None") << "no FBI head counts as no suspicion";
    // The limit of 52 stays set while the goal type changes, so it is the type and not the number
    // of weeks that drops "of 52" from the line.
    m_world.world.m_GoalType = 1;
    // Weeks count from 0 inside and from 1 on the page: 6 shows as Week 7.
    m_world.world.m_WeekNumber = 6;
    m_screen->ShowAccounts();
    EXPECT_EQ(Text(m_screen->m_AccountantPages.m_pWeek), "Week 7");
}

TEST_F(AccountantPages, HistoryWalksTheLedgerBackAcrossItsWrap) {
    m_screen->ShowAccountantHistory();
    EXPECT_EQ(m_screen->m_AccountantPages.m_apHistory[0], nullptr) << "nothing without an accountant";
    auto* a = m_world.Make<CAccountant>(26, 5);
    m_world.leader.m_pAccountant = a;
    // Each slot holds a hundred times its own index, so a shown amount tells which slot it came
    // from.
    for (int i = 0; i < 16; ++i) a->m_Ledger[i] = 100 * i;
    // Slot 2 is the newest week. Walking back gives 2, 1 and 0, then wraps to 15 in the ledger of
    // 16, so the fourth line shows 100 * 15 = $1,500.
    a->m_nLedgerWeek = 2;
    m_world.leader.m_RunningTotal = -300;
    m_screen->ShowAccountantHistory();
    const CAccountantPages& p = m_screen->m_AccountantPages;
    const int weeks[8] = {2, 1, 0, 15, 14, 13, 12, 11};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(p.m_anHistory[i], 100 * weeks[i]) << i;
    EXPECT_EQ(Text(p.m_apHistory[3]), "$1,500");
    EXPECT_EQ(p.m_nRunningTotal, 0) << "a negative running total shows as 0";
    EXPECT_EQ(Text(p.m_pRunningTotal), "$0");
    m_world.leader.m_RunningTotal = 2500;
    m_screen->ShowAccountantHistory();
    EXPECT_EQ(Text(p.m_pRunningTotal), "$2,500");
    m_world.leader.m_pAccountant = nullptr;
}

TEST_F(AccountantPages, ClientCardShowsTheAuditedTakingsAndHostilityBeyondSixtyFour) {
    auto* a = m_world.Make<CAccountant>(26, 5);
    m_world.leader.m_pAccountant = a;
    auto* client = m_world.Make<CGangster>(28, 9);
    client->m_nWage = 75;
    // Last week he took in 900 and kept 300 back.
    client->m_LastTakings = 900;
    client->m_LastSkim = 300;
    a->m_pAudited = client;
    // Hostility counts only by its lead over favour, which must exceed 64: 100 - 36 = 64 is not
    // hostile, 100 - 35 = 65 is. The last case needs a signed difference: 20 - 200 is -180, but
    // cut to a byte it would be 76 and pass for hostile.
    struct Case {
        int favour, hostility, hostile;
    } cases[] = {{36, 100, 0}, {35, 100, 1}, {0, 64, 0}, {200, 20, 0}};
    for (const Case& c : cases) {
        client->m_Favour[0] = static_cast<uint8_t>(c.favour);
        client->m_Hostility[0] = static_cast<uint8_t>(c.hostility);
        m_screen->ShowAccountantClient();
        EXPECT_EQ(m_screen->m_AccountantPages.m_bClientHostile, c.hostile) << c.favour << " " << c.hostility;
    }
    const CAccountantPages& p = m_screen->m_AccountantPages;
    EXPECT_EQ(p.m_anClientAmounts[0], 900);
    // The middle amount is derived: takings of 900 less the 300 held back.
    EXPECT_EQ(p.m_anClientAmounts[1], 600);
    EXPECT_EQ(p.m_anClientAmounts[2], 300);
    EXPECT_EQ(Text(p.m_apClientAmounts[1]), "$600");
    EXPECT_EQ(Text(p.m_pClientWage), "$75");
    EXPECT_EQ(Text(p.m_pClientNickname), client->GetNickname());
    // Without an audit this week the card is empty.
    a->m_pAudited = nullptr;
    m_screen->ShowAccountantClient();
    EXPECT_EQ(p.m_anClientAmounts[0], 0);
    EXPECT_EQ(Text(p.m_pClientNickname), "");
    EXPECT_EQ(p.m_pClientPortrait, nullptr);
    m_world.leader.m_pAccountant = nullptr;
}

TEST_F(AccountantPages, BribeTargetCardShowsTheLawyersPaymentsAndRaisesThePersonCard) {
    CGangMember* judge = m_world.Candidate(29, 11);
    CGangMember* other = m_world.Candidate(29, 12);
    auto* lawyer = static_cast<CLawyer*>(m_world.Candidate(27, 13));
    m_world.leader.m_pLawyer = lawyer;
    // The lawyer pays two people, so the card must tell the shown person's own fee, 250, from the
    // total over the payroll, 250 + 1000 = 1,250.
    for (auto [person, fee] : {std::pair<CPerson*, int32_t>{judge, 250}, {other, 1000}}) {
        auto* r = new CPayrollRecord;
        r->m_pPerson = person;
        r->m_Fee = fee;
        lawyer->m_Payroll.AddUnique(r);
    }
    m_screen->ShowBribeTarget(judge);
    const CAccountantPages& p = m_screen->m_AccountantPages;
    EXPECT_EQ(Text(p.m_pBribePayment), "$250");
    EXPECT_EQ(Text(p.m_pBribeTotal), "$1,250");
    EXPECT_EQ(p.m_pBribePerson, judge);
    EXPECT_EQ(p.m_bPersonCard, 1);
    m_screen->SetPersonCard(0);
    EXPECT_EQ(p.m_bPersonCard, 0);
    // The flag is stored as 0 or 1, whatever nonzero value is passed in.
    m_screen->SetPersonCard(7);
    EXPECT_EQ(p.m_bPersonCard, 1);
    m_world.leader.m_pLawyer = nullptr;
}

TEST_F(AccountantPages, ClosingATabClearsItsOwnFlag) {
    CAccountantPages& p = m_screen->m_AccountantPages;
    m_screen->SetPanelMode(7, 8);
    // Every flag goes up first, so that each close can be seen to clear its own and leave the
    // others. CloseAccountantTab takes no argument: m_nOpenTab must be set before each call, since
    // it picks the flag.
    p.m_bPage0Open = p.m_bPage3Open = p.m_bPage4Open = p.m_bPersonCard = 1;
    m_screen->m_bPickerShown = m_screen->m_bPickerFilter = 1;
    m_screen->m_nOpenTab = 3;
    m_screen->CloseAccountantTab();
    EXPECT_EQ(p.m_bPage3Open, 0);
    EXPECT_EQ(p.m_bPage4Open, 1);
    m_screen->m_nOpenTab = 2;
    m_screen->CloseAccountantTab();
    // Tab 2 holds the person card and the picker, so closing it clears three flags at once.
    EXPECT_EQ(p.m_bPersonCard, 0);
    EXPECT_EQ(m_screen->m_bPickerShown, 0);
    EXPECT_EQ(m_screen->m_bPickerFilter, 0);
    m_screen->m_nOpenTab = 0;
    m_screen->CloseAccountantTab();
    EXPECT_EQ(p.m_bPage0Open, 0);
    EXPECT_EQ(m_screen->m_nRightMode, 2) << "the right page goes back to the lieutenants' page";
    m_screen->m_nOpenTab = 4;
    m_screen->CloseAccountantTab();
    EXPECT_EQ(p.m_bPage4Open, 0);
}

TEST_F(AccountantPages, ResetClearsTheRecordAndDisablesTheFirstButton) {
    m_screen->ShowAccounts();
    CAccountantPages& p = m_screen->m_AccountantPages;
    // The labels are freed before the reset, while the record still points to them.
    p.FreeAll();
    p.m_bPage0Open = 1;
    p.Reset();
    EXPECT_EQ(p.m_bPage0Open, 0);
    EXPECT_EQ(p.m_apAccounts[0], nullptr);
    EXPECT_EQ(p.m_abButtons[0], 2);
}

}  // namespace
