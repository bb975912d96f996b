// The officials and law goals on the walk city: when the gang works on the police chief and
// the FBI, whom it bribes and how, which of its court cases it takes up and what it does in
// them, the charity it gives to and the hostile public figures it pays off. Gang 1 plans.
#include "ai/goals_officials.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "ai/goal.h"
#include "city/city.h"
#include "law/crime_event.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "orders/order_lists.h"
#include "people/city_officials.h"
#include "people/newspaper_editor.h"
#include "scripted_goals.h"
#include "shell/game_constants.h"
#include "weekly/weekly_cases.h"

namespace {

std::vector<ScriptedRun>& g_OfficialsTried = g_ScriptedRuns;
std::map<int, uint8_t>& g_OfficialsAnswers = g_ScriptedAnswers;

class OfficialsGoalsTest : public ScriptedGoalsTest {
protected:
    void SetUp() override {
        ScriptedGoalsTest::SetUp();
        // Prices of the officials, and the courts' weights of prosecution and defence.
        for (auto [n, v] : {std::pair{97, 700}, {99, 600}, {101, 900}, {103, 800}, {115, 1000}, {116, 500}, {125, 1}, {126, 1}}) {
            m_Constants.emplace_back(n, GameConstant(n));
            SetGameConstant(n, v);
        }
    }
    void TearDown() override {
        for (auto [n, v] : m_Constants) SetGameConstant(n, v);
        m_City->m_WeeklyCases.Reset();
        for (COfficial* o : {static_cast<COfficial*>(m_City->m_pPoliceChief), static_cast<COfficial*>(m_City->m_pFbiHead)})
            if (o) o->m_CrimeEvents.DeleteAll();
        delete m_City->m_pPoliceChief;
        m_City->m_pPoliceChief = nullptr;
        delete m_City->m_pFbiHead;
        m_City->m_pFbiHead = nullptr;
        for (CPerson* p : m_People) m_City->m_Civilians.Remove(p), delete p;
        ScriptedGoalsTest::TearDown();
    }
    CPoliceChief* Chief() {
        if (!m_City->m_pPoliceChief) m_City->m_pPoliceChief = new CPoliceChief;
        return m_City->m_pPoliceChief;
    }
    template <class T>
    T* Person(int32_t id) {
        auto* p = new T;
        p->m_Id = id;
        m_People.push_back(p);
        return p;
    }
    /// A case of the police chief's against the perpetrators, heading for a guilty verdict:
    /// a judge, an attorney, the witnesses and overwhelming evidence.
    CWeeklyCase* GuiltyCase(std::initializer_list<CGangMember*> perps, std::initializer_list<CPerson*> witnesses) {
        CCrimeEvent* e = Chief()->CreateCrimeEvent(12);
        e->m_StatusWord = 5u | 0x80u;
        for (CGangMember* m : perps) e->AddPerpetrator(m);
        for (CPerson* w : witnesses) e->AddWitness(w);
        e->m_pJudge = Person<CJudge>(9100 + e->m_Id % 100);
        e->m_pAttorney = Person<CAttorney>(9200 + e->m_Id % 100);
        e->m_Evidence = 100000;
        CWeeklyCase* c = m_City->m_WeeklyCases.AddForCrimeEvent(e);
        c->m_ListFlag = 1;
        return c;
    }
    /// Territory for three public figures 70 tiles apart from x 20 on row 80: one block near
    /// the first, three near the second, ten near the third.
    void OwnAroundThreeVoices() {
        m_Gang->m_Territory.SetBit(4, 16);
        for (int x = 18; x <= 20; ++x) m_Gang->m_Territory.SetBit(x, 16);
        for (int x = 30; x <= 39; ++x) m_Gang->m_Territory.SetBit(x, 16);
    }
    /// The one proposal is a bribe (type 17) of the person at his place for the price.
    void ExpectBribeOrder(CPerson* person, const CMapPos& at, int32_t price) {
        ASSERT_EQ(m_List.m_Count, 1);
        const COrder& o = m_List.GetAt(0)->m_Element->m_Order;
        EXPECT_EQ(o.m_Type, 17);
        EXPECT_EQ(o.m_pTarget, static_cast<CMapObject*>(person));
        EXPECT_EQ(o.m_TargetPos.m_X, at.m_X);
        EXPECT_EQ(o.m_nSeenBy, price);
    }
    uint8_t Run(int type, CPerson* person = nullptr) {
        CGoal g(type, m_Gang, m_Tree, 0);
        g.m_pPerson = person;
        return g.Execute(m_List);
    }

    std::vector<CPerson*> m_People;
    std::vector<std::pair<int, int32_t>> m_Constants;
};

// ---- the police chief and the FBI ----

TEST_F(OfficialsGoalsTest, OfficialsWorksOnTheChiefByHisStanceAndTheGangsLevel) {
    Stand({32, 34, 38});
    struct Case {
        bool chief;
        int level;
        int own, others;  // the chief's hostility; his favour is 0
        std::vector<int> children;
    };
    const Case cases[] = {
        // 1 + 64 x 2 = 129: the chief is worked on though he favours no other gang.
        {true, 3, 1, 1, {38, 34, 32}},
        {true, 2, 1, 1, {34, 32}},
        {true, 1, 128, 128, {34, 32}},
        // Every other gang stands better with him.
        {true, 1, 10, 0, {38, 34, 32}},
        {true, 0, 100, 100, {34, 32}},
        {false, 3, 0, 0, {34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", stance " << c.own);
        g_OfficialsTried.clear();
        if (c.chief) {
            for (int g = 0; g < 4; ++g) Chief()->SetHostility(g, g == 1 ? c.own : c.others), Chief()->SetFavour(g, 0);
        } else {
            delete m_City->m_pPoliceChief;
            m_City->m_pPoliceChief = nullptr;
        }
        m_Gang->m_Character.m_Level = static_cast<uint8_t>(c.level);
        CGoal officials(31, m_Gang, m_Tree, 0);
        EXPECT_EQ(officials.Execute(m_List), 1);
        EXPECT_EQ(TriedTypes(), c.children);
        EXPECT_EQ(officials.m_ChildCount, c.children.size()) << "children that failed are kept";
    }
}

TEST_F(OfficialsGoalsTest, FbiActsOnlyOnSuspicionOfTheGang) {
    Stand({3, 53});
    m_City->m_pFbiHead = new CFbiHead;
    EXPECT_EQ(Run(32), 0);
    EXPECT_TRUE(g_OfficialsTried.empty());
    Gang(1)->m_nSuspicion = 5;
    g_OfficialsAnswers[53] = 2;
    EXPECT_EQ(Run(32), 2);
    EXPECT_EQ(TriedTypes(), std::vector<int>{53}) << "no accountant: one is hired";
    g_OfficialsTried.clear();
    m_Gang->m_pAccountant = Join<CAccountant>(1, 7300);
    g_OfficialsAnswers[3] = 1;
    CGoal fbi(32, m_Gang, m_Tree, 0);
    EXPECT_EQ(fbi.Execute(m_List), 1);
    EXPECT_EQ(TriedTypes(), std::vector<int>{3}) << "with one, legal business covers the money";
    EXPECT_EQ(fbi.m_ChildCount, 1);
}

// With every handler its own: suspicion makes "FBI" hire an accountant, or with one buy legal
// business; an open case of a hood's makes "Court Cases" take it up.
TEST_F(OfficialsGoalsTest, TheLawGoalsMakeAndRunTheirChildren) {
    ReachedGoals reached;
    m_City->m_pFbiHead = new CFbiHead;
    m_Gang->m_nSuspicion = 5;
    Run(32);
    EXPECT_TRUE(reached.Take().count(53)) << "\"Recruit Accountant\"";
    m_Gang->m_pAccountant = Join<CAccountant>(1, 7310);
    Run(32);
    EXPECT_TRUE(reached.Take().count(3)) << "\"Buy Legal\"";
    GuiltyCase({Hood(1, 7311)}, {Hood(2, 7312)});
    Run(34);
    EXPECT_TRUE(reached.Take().count(40)) << "\"A Case\"";
}

TEST_F(OfficialsGoalsTest, PoliceChiefIsBribedOrElseTheGangGivesToCharity) {
    Stand({36, 37});
    Chief();
    for (auto [bribe, donate, answer] : {std::tuple{2, 0, 2}, {1, 0, 1}, {0, 2, 2}, {0, 0, 0}}) {
        g_OfficialsTried.clear();
        g_OfficialsAnswers[36] = static_cast<uint8_t>(bribe);
        g_OfficialsAnswers[37] = static_cast<uint8_t>(donate);
        EXPECT_EQ(Run(38), answer);
        EXPECT_EQ(g_OfficialsTried[0].person, static_cast<CPerson*>(m_City->m_pPoliceChief));
        EXPECT_EQ(g_OfficialsTried.size(), bribe ? 1u : 2u);
    }
}

TEST_F(OfficialsGoalsTest, BribePaysOfficialsThroughTheLawyer) {
    Stand({1, 39});
    EXPECT_EQ(Run(36), 0) << "no person";
    auto* reporter = Person<CPerson>(9001);
    reporter->m_Kind = 25;
    EXPECT_EQ(Run(36, reporter), 2) << "a reporter is not bribed this way";
    EXPECT_TRUE(g_OfficialsTried.empty());

    auto* judge = Person<CJudge>(9002);
    // Without a lawyer one is hired first.
    g_OfficialsAnswers[39] = 1;
    EXPECT_EQ(Run(36, judge), 1);
    EXPECT_EQ(TriedTypes(), std::vector<int>{39});
    m_Tree->m_TypeFlags[39] = 1;
    g_OfficialsTried.clear();
    EXPECT_EQ(Run(36, judge), 2) << "a lawyer is being hired elsewhere";
    EXPECT_TRUE(g_OfficialsTried.empty());
    m_Tree->m_TypeFlags[39] = 0;

    m_Gang->m_pLawyer = Join<CLawyer>(1, 7301);
    const int32_t price = judge->GetWitnessWeight(1);
    m_Gang->m_Budget = price + 10;
    EXPECT_EQ(Run(36, judge), 2);
    EXPECT_EQ(m_Gang->m_Budget, 10);
    const std::vector<int32_t> keys = LawyerOrderKeys(m_Gang->m_pLawyer);
    ASSERT_EQ(keys.size(), 1u);
    const COrder* order = FindLawyerOrder(m_Gang->m_pLawyer, keys[0]);
    EXPECT_EQ(order->m_Type, 41);
    EXPECT_EQ(order->m_pTarget, static_cast<CMapObject*>(judge));
    // Short of money: "Gain Money" is asked for the price.
    EXPECT_EQ(Run(36, judge), 2) << "its failure drops the bribe";
    ASSERT_EQ(g_OfficialsTried.size(), 1u);
    EXPECT_EQ(g_OfficialsTried[0].type, 1);
    EXPECT_EQ(g_OfficialsTried[0].data, price);
}

// After a load or a death a goal may hold no gang, person or case: it plans nothing.
TEST_F(OfficialsGoalsTest, AGoalWithoutItsGangPersonOrCaseProposesNothing) {
    for (int t = 0; t < kGoalTypeCount; ++t) {
        if (!GoalTypeHandler(t)) continue;
        SCOPED_TRACE(t);
        CGoal orphan(t, nullptr, m_Tree, 0);
        orphan.Execute(m_List);
        EXPECT_EQ(m_List.m_Count, 0);
        EXPECT_EQ(orphan.m_ChildCount, 0);
        m_List.DeleteAll();
    }
    EXPECT_EQ(Run(36, nullptr), 0) << "a bribe for nobody";
    CGoal noCase(40, m_Gang, m_Tree, 0);
    noCase.SetDataInt(0, 4);
    EXPECT_EQ(noCase.Execute(m_List), 2) << "a case gone is done";
    EXPECT_EQ(m_List.m_Count, 0);
}

// ---- the court cases ----

TEST_F(OfficialsGoalsTest, CourtCasesWithAllSlotsTakenReplacesTheFirstLessImportantCase) {
    Stand({40});
    g_OfficialsAnswers[40] = 1;
    CHood* hood = Hood(1, 7400);
    m_Gang->SetGang(1);
    CWeeklyCase* leaderCase = GuiltyCase({m_Gang}, {});
    CWeeklyCase* hoodCase = GuiltyCase({hood}, {});
    for (auto* c : {leaderCase, hoodCase}) c->GetCrimeEvent()->AddWitness(Person<CPerson>(9300 + c->m_CrimeEventId % 100));
    struct Case {
        CWeeklyCase* fresh;
        int priority;
        int replaced;  // the slot, -1 for none
    };
    for (const Case& c : {Case{hoodCase, 1, -1}, Case{leaderCase, 4, 2}}) {
        SCOPED_TRACE(c.priority);
        CGoal courts(34, m_Gang, m_Tree, 0);
        const int kept[] = {4, 4, 1, 2};
        for (int i = 0; i < CGoal::kChildSlots; ++i) {
            auto* child = new CGoal(40, m_Gang, m_Tree, 0);
            child->SetDataInt(0, kept[i % 4]);
            courts.AddChild(child);
        }
        CWeeklyCase* other = c.fresh == hoodCase ? leaderCase : hoodCase;
        SetCaseLink(other, 1);
        SetCaseLink(c.fresh, 0);
        EXPECT_EQ(courts.Execute(m_List), 1);
        ASSERT_EQ(courts.m_ChildCount, CGoal::kChildSlots);
        int holding = -1;
        for (int i = 0; i < courts.m_ChildCount; ++i)
            if (courts.m_Children[i]->m_pCase == c.fresh) holding = i;
        EXPECT_EQ(holding, c.replaced);
        EXPECT_EQ(CaseLink(c.fresh), c.replaced >= 0);
        if (c.replaced >= 0) {
            EXPECT_EQ(courts.m_Children[c.replaced]->GetDataInt(0), c.priority);
        }
        SetCaseLink(other, 0);
    }
}

TEST_F(OfficialsGoalsTest, ACaseRunsTheStepsFromItsPriorityDown) {
    Stand({1, 36});
    CHood* witness = Hood(1, 7500);
    witness->SetHostility(1, 90);
    CWeeklyCase* c = GuiltyCase({Hood(1, 7501)}, {witness});
    CCrimeEvent* e = c->GetCrimeEvent();
    e->m_pAttorney->m_bDisposition = 200;
    e->m_pAttorney->SetHostility(1, 150);
    m_Gang->m_Budget = 1000000;
    struct Case {
        int priority;
        std::vector<CPerson*> bribed;
        std::vector<int> orders;
    };
    const Case cases[] = {
        {2, {e->m_pAttorney}, {17}},
        {4, {e->m_pJudge, e->m_pAttorney}, {26, 17}},
        {1, {}, {17}},
        {0, {}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.priority);
        g_OfficialsTried.clear();
        m_List.DeleteAll();
        CGoal goal(40, m_Gang, m_Tree, 0);
        goal.SetDataInt(0, k.priority);
        goal.m_pCase = c;
        EXPECT_EQ(goal.Execute(m_List), 1);
        std::vector<CPerson*> bribed;
        for (const ScriptedRun& t : g_OfficialsTried) bribed.push_back(t.person);
        EXPECT_EQ(bribed, k.bribed);
        std::vector<int> orders;
        for (CGoalOrder* p : m_List) orders.push_back(p->m_Order.m_Type);
        EXPECT_EQ(orders, k.orders);
        for (CGoalOrder* p : m_List)
            if (p->m_Order.m_Type == 17) {
                EXPECT_EQ(p->m_Order.m_pTarget, static_cast<CMapObject*>(witness));
                EXPECT_EQ(p->m_Order.m_nSeenBy, witness->GetWitnessWeight(1));
            }
    }
    // A closed case is let go.
    SetCaseLink(c, 1);
    c->m_State = CWeeklyCase::kClosed;
    CGoal goal(40, m_Gang, m_Tree, 0);
    goal.SetDataInt(0, 4);
    goal.m_pCase = c;
    EXPECT_EQ(goal.Execute(m_List), 2);
    EXPECT_EQ(goal.m_pCase, nullptr);
    EXPECT_EQ(CaseLink(c), 0);
}

TEST_F(OfficialsGoalsTest, RevalidatingAGoalOnAClosedCaseFreesTheCase) {
    CWeeklyCase* c = GuiltyCase({Hood(1, 7600)}, {Hood(2, 7601)});
    SetCaseLink(c, 1);
    CGoal goal(40, m_Gang, m_Tree, 0);
    goal.m_pCase = c;
    goal.Revalidate();
    EXPECT_EQ(goal.m_pCase, c) << "an open case the gang would lose in court stays";
    EXPECT_EQ(CaseLink(c), 1);
    c->m_State = CWeeklyCase::kClosed;
    goal.Revalidate();
    EXPECT_EQ(goal.m_pCase, nullptr);
    EXPECT_EQ(CaseLink(c), 0);
    // An open case without a witness goes nowhere in court: it is let go too.
    CWeeklyCase* weak = GuiltyCase({Hood(1, 7602)}, {});
    SetCaseLink(weak, 1);
    goal.m_pCase = weak;
    goal.Revalidate();
    EXPECT_EQ(goal.m_pCase, nullptr);
    EXPECT_EQ(CaseLink(weak), 0);
}

// ---- charity and public figures ----

TEST_F(OfficialsGoalsTest, DonateGivesWhereTheGangHoldsLeastAroundAndNotInRichDistricts) {
    // Two charities 20 blocks apart, each beside a street.
    CMapPos spots[2];
    int found = 0;
    for (int cy = 4; cy < 28 && found < 2; ++cy)
        for (int cx = 4 + 20 * found; cx < 36 && found < 2; ++cx) {
            const int x = cx * 5 + 1, y = cy * 5 + 1;
            if (KindAt(x - 1, y) != kTileStreet || dynamic_cast<CMapProxy*>(m_City->GetTile(x, y))) continue;
            spots[found++] = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
            cx += 20;
        }
    ASSERT_EQ(found, 2);
    // Every other charity of the city is taken away first.
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            if (KindAt(x, y) == kTileCharity && !dynamic_cast<CMapProxy*>(m_City->GetTile(x, y))) Put(x, y, new CPlot);
    CCharityBuilding* sites[2];
    for (int i = 0; i < 2; ++i) sites[i] = Put(spots[i].m_X, spots[i].m_Y, new CCharityBuilding);
    m_Gang->m_Territory.ClearAll();
    m_Gang->m_Budget = 0;
    EXPECT_EQ(Run(37), 0) << "no territory near either";
    auto own = [&](int i, int blocks) {
        for (int k = 0; k < blocks; ++k) m_Gang->m_Territory.SetBit(spots[i].m_X / 5 + k - 2, spots[i].m_Y / 5);
    };
    own(0, 5);
    own(1, 1);
    EXPECT_EQ(FindDonationSite(*m_Gang), sites[1]);
    const int32_t gift = sites[1]->GetLandValue();
    m_Gang->m_Budget = gift + 1;
    EXPECT_EQ(Run(37), 2);
    ASSERT_EQ(m_List.m_Count, 1);
    const COrder& o = m_List.GetAt(0)->m_Element->m_Order;
    EXPECT_EQ(o.m_Type, 8);
    EXPECT_EQ(o.m_TargetPos.m_X, sites[1]->m_X);
    EXPECT_EQ(o.m_nSeenBy, gift);
    EXPECT_EQ(m_Gang->m_Budget, 1);
    // A district byte of 192 all round rules the site out.
    for (int y = std::max(0, spots[1].m_Y / 5 - 5); y <= std::min(31, spots[1].m_Y / 5 + 5); ++y)
        for (int x = std::max(0, spots[1].m_X / 5 - 5); x <= std::min(39, spots[1].m_X / 5 + 5); ++x)
            m_City->GetCell(x, y)->m_District = 192;
    EXPECT_EQ(FindDonationSite(*m_Gang), sites[0]);
}

TEST_F(OfficialsGoalsTest, ReligiousBribesTheHostileLeaderWithMostTerritoryAroundHim) {
    Stand({1});
    EXPECT_EQ(Run(33), 0);
    EXPECT_EQ(Run(35), 0);
    CReligiousLeader* leaders[3];
    for (int i = 0; i < 3; ++i) {
        leaders[i] = Person<CReligiousLeader>(9400 + i);
        leaders[i]->m_Church = CMapPos(static_cast<int16_t>(20 + 70 * i), 80, 48, 48);
        leaders[i]->SetHostility(1, 230);
        m_City->m_Civilians.AddUnique(leaders[i]);
    }
    leaders[2]->SetHostility(1, 160);  // not hostile enough
    m_Gang->m_Character.m_Level = 1;
    m_Gang->m_Territory.ClearAll();
    EXPECT_EQ(Run(52), 0) << "no territory around any";
    OwnAroundThreeVoices();
    const int32_t price = leaders[1]->GetWitnessWeight(1);
    m_Gang->m_Budget = price + 5;
    EXPECT_EQ(Run(52), 0);
    ExpectBribeOrder(leaders[1], leaders[1]->m_Church, price);
    EXPECT_EQ(m_Gang->m_Budget, 5);
    // Short of money it asks for the price.
    g_OfficialsAnswers[1] = 1;
    CGoal religious(52, m_Gang, m_Tree, 0);
    EXPECT_EQ(religious.Execute(m_List), 1);
    ASSERT_EQ(g_OfficialsTried.size(), 1u);
    EXPECT_EQ(g_OfficialsTried[0].data, price);
    EXPECT_EQ(religious.m_ChildCount, 1);
    EXPECT_EQ(Run(51), 0) << "no hostile editor";
}

TEST_F(OfficialsGoalsTest, ReportersBribesTheHostileEditorWithMostTerritoryAroundHisOffice) {
    Stand({1});
    // The city's own editors are made content with the gang for the test.
    std::vector<std::pair<CNewspaperEditor*, int>> calmed;
    for (CNewspaperEditor* e : m_City->m_Editors) calmed.emplace_back(e, e->GetHostility(1)), e->SetHostility(1, 0);
    CNewspaperEditor* editors[3];
    for (int i = 0; i < 3; ++i) {
        editors[i] = Person<CNewspaperEditor>(9500 + i);
        editors[i]->m_Office = CMapPos(static_cast<int16_t>(20 + 70 * i), 80, 48, 48);
        editors[i]->SetHostility(1, 230);
        m_City->m_Editors.AddUnique(editors[i]);
    }
    editors[2]->SetHostility(1, 160);  // not hostile enough at level 1
    // The fixture deletes its people; the city's list must not keep them, whatever fails.
    struct Restore {
        city* c;
        CNewspaperEditor** added;
        std::vector<std::pair<CNewspaperEditor*, int>>& calmed;
        ~Restore() {
            for (int i = 0; i < 3; ++i) c->m_Editors.Remove(added[i]);
            for (auto [e, h] : calmed) e->SetHostility(1, h);
        }
    } restore{m_City.get(), editors, calmed};
    m_Gang->m_Character.m_Level = 1;
    m_Gang->m_Territory.ClearAll();
    m_Gang->m_Budget = 1000000;
    EXPECT_EQ(Run(51), 0) << "no territory around any";
    EXPECT_EQ(m_List.m_Count, 0);
    OwnAroundThreeVoices();
    const int32_t price = editors[1]->GetWitnessWeight(1);
    m_Gang->m_Budget = price + 5;
    EXPECT_EQ(Run(51), 0);
    ExpectBribeOrder(editors[1], editors[1]->m_Office, price);
    EXPECT_EQ(m_Gang->m_Budget, 5);
    // A budget equal to the price is short: "Gain Money" for the price.
    m_List.DeleteAll();
    m_Gang->m_Budget = price;
    g_OfficialsAnswers[1] = 1;
    CGoal reporters(51, m_Gang, m_Tree, 0);
    EXPECT_EQ(reporters.Execute(m_List), 1);
    EXPECT_EQ(m_List.m_Count, 0);
    ASSERT_EQ(g_OfficialsTried.size(), 1u);
    EXPECT_EQ(g_OfficialsTried[0].type, 1);
    EXPECT_EQ(g_OfficialsTried[0].data, price);
    EXPECT_EQ(reporters.m_ChildCount, 1);
}

}  // namespace
