// The informant: favours by number, the haunts over the gangs' bases and the circuit round
// them, what it knows of each organisation, prices and sales, the computer gangs' purchase
// and the saved form.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "foundation/in_order.h"
#include "map/stream_io.h"
#include "officials_fixture.h"
#include "people/informant.h"

namespace {

// Fixture for the informant tests. It adds makers for informants, gang members, seeds and gang
// bases to OfficialsTest, which supplies the city and the spot m_Home. Members() also changes the
// gang and Bases() also writes each gang's m_BasePos, so the order in which a test calls them
// matters.
class InformantTest : public OfficialsTest {
protected:
    void TearDown() override {
        // The lists are emptied before the base teardown runs, so it does not meet this test's
        // people in them. A gang's m_Members is not cleared here: a test that fills it has to
        // clear it itself.
        m_City->m_Informants.RemoveAll();
        m_City->m_HireHoods.RemoveAll();
        for (CGangLeader* l : m_City->m_Gangs)
            if (l) l->m_Members2.Clear();
        OfficialsTest::TearDown();
    }
    CInformant* Informant(int knowledge = 3) {
        CInformant* i = Make<CInformant>(m_Home);
        i->m_bKnowledge = static_cast<uint8_t>(knowledge);
        return i;
    }
    /// n members of gang g, each with the intelligence given, in the gang's first list.
    std::vector<CHood*> Members(int g, int n, int intelligence = 40) {
        std::vector<CHood*> out;
        for (int k = 0; k < n; ++k) {
            CHood* h = Make<CHood>(m_Home);
            // The id grows with m_Made, so hoods from several calls within one test get different
            // ids.
            h->m_Id = 1000 + static_cast<int32_t>(m_Made.size());
            Gang(g)->AttachMember(h);
            Gang(g)->m_Members.AddUnique(h);
            // Stored in one byte, so the value has to lie between 0 and 255.
            h->m_bIntelligence = static_cast<uint8_t>(intelligence);
            out.push_back(h);
        }
        return out;
    }
    /// A seed whose first draw gives r in its low five bits.
    static uint32_t SeedFor(int r) {
        // Tries seeds from 1 upwards until one fits. There is no upper limit, so r has to be
        // between 0 and 31 or the loop does not end. The search uses up the draw it tests, which
        // is why callers seed again with the result before the call they examine.
        for (uint32_t seed = 1;; ++seed) {
            GameRandomSeed(seed);
            if ((GameRandom() & 31) == r) return seed;
        }
    }
    /// Distinct building entrances for the four gangs' bases.
    std::array<CMapPos, 4> Bases() {
        std::array<CMapPos, 4> bases;
        int x = 5;
        for (int g = 0; g < 4; ++g) {
            bases[g] = EntranceTile(x, 10 + 20 * g);
            // The next search starts one column past the entrance just found, which keeps the four
            // bases apart; the rows asked for are 10, 30, 50 and 70.
            x = bases[g].m_X + 1;
            Gang(g)->m_BasePos = bases[g];
        }
        return bases;
    }
};

TEST_F(InformantTest, TheNumberSetsTheFavoursAndAnyOtherKeepsThoseOfThePersonSetUp) {
    // One row for each number, one column for each gang. The hostility is 64 in every case, so
    // only the favours tell the three informants apart.
    const int favours[3][4] = {{96, 160, 128, 160}, {128, 96, 160, 128}, {160, 128, 96, 96}};
    for (int number = 0; number < 3; ++number) {
        CInformant* i = Informant();
        i->InitialiseAs(number);
        EXPECT_EQ(i->m_nNumber, number);
        EXPECT_EQ(i->m_nHaunt, 0);
        for (int g = 0; g < 4; ++g) {
            EXPECT_EQ(i->GetHostility(g), 64);
            EXPECT_EQ(i->GetFavour(g), favours[number][g]) << number << " " << g;
        }
    }
    // The same seed is set before each of the two persons is set up. The favours can then agree
    // only if the number 7, which has no row of its own, leaves them as the plain set-up of a
    // person drew them.
    GameRandomSeed(5);
    CPerson plain;
    plain.Initialise();
    GameRandomSeed(5);
    CInformant* odd = Informant();
    odd->InitialiseAs(7);
    for (int g = 0; g < 4; ++g) EXPECT_EQ(odd->GetFavour(g), plain.GetFavour(g));
    plain.RemoveFromTile();
}

TEST_F(InformantTest, HauntsFollowThePermutationOfTheDrawOverTheGangsBases) {
    const std::array<CMapPos, 4> bases = Bases();
    // p[j] is the haunt slot that receives the base of gang j. The 24 orders are numbered as in a
    // dictionary, and a draw of 24 or more starts again from the first: 31 becomes 31 - 24 = 7,
    // which is {1, 0, 3, 2}.
    struct Case {
        int r;
        std::array<int, 4> p;
    } cases[] = {
        {0, {0, 1, 2, 3}}, {1, {0, 1, 3, 2}}, {6, {1, 0, 2, 3}}, {23, {3, 2, 1, 0}},
        {24, {0, 1, 2, 3}}, {31, {1, 0, 3, 2}}, {17, {2, 3, 1, 0}},
    };
    CInformant* i = Informant();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        GameRandomSeed(SeedFor(c.r));
        i->PickHaunts();
        // The permutation is applied to the slot, not to the gang. For draw 17, base 0 goes to
        // slot 2, base 1 to slot 3, base 2 to slot 1 and base 3 to slot 0.
        for (int j = 0; j < 4; ++j) EXPECT_EQ(i->m_Haunts[c.p[j]], bases[j]) << j;
    }
    // Slots without a gang, with a dead leader or an unset base give no haunt.
    Gang(1)->SetStatus(kDead);
    Gang(2)->m_BasePos = CMapPos();
    CGangLeader* none = m_City->m_Gangs[3];
    m_City->m_Gangs[3] = nullptr;
    // Draw 0 keeps the order, so slot j stands for gang j and each empty slot can be traced to its
    // own cause.
    GameRandomSeed(SeedFor(0));
    i->PickHaunts();
    // The leader goes back at once, so that the teardown finds the gang in its slot again.
    m_City->m_Gangs[3] = none;
    EXPECT_EQ(i->m_Haunts[0], bases[0]);
    for (int j = 1; j < 4; ++j) EXPECT_EQ(i->m_Haunts[j].m_X, -1) << j;
}

TEST_F(InformantTest, TheCircuitVisitsTheSetHauntsInOrderWaitingAtEachDoor) {
    const std::array<CMapPos, 4> bases = Bases();
    CInformant* i = Informant();
    i->m_Haunts[0] = bases[0];
    i->m_Haunts[1] = CMapPos();
    i->m_Haunts[2] = bases[2];
    i->m_Haunts[3] = CMapPos();
    i->m_nHaunt = 0;
    // The search begins one slot after the current haunt and wraps round. From 0 it passes the
    // unset slot 1 and finds 2; from 2 it passes slot 3 and finds 0; then 2 comes again.
    const int expected[] = {2, 0, 2};
    for (int visit : expected) {
        SCOPED_TRACE(visit);
        // Drops the wait left by the previous visit. With stage 0 and no steps, the next tick
        // picks a new haunt.
        i->m_pTask->m_Steps.Clear();
        i->Tick();  // the next haunt and the walk to its door
        EXPECT_EQ(i->m_nHaunt, visit);
        EXPECT_EQ(i->m_Target, bases[visit]);
        EXPECT_EQ(i->m_pTask->m_Order.GetStage(), 1);
        EXPECT_GT(i->m_pTask->m_Steps.GetCount(), 0);
        i->m_pTask->m_Steps.Clear();  // arrived in front of the door
        // Stage 1 with no steps left means arrival. This tick adds the wait and sets the stage
        // back to 0, so the circuit goes on once the wait is over.
        i->Tick();
        CAction* wait = i->FrontStep();
        ASSERT_NE(wait, nullptr);
        EXPECT_EQ(wait->m_Kind, GOAL_STOP);
        EXPECT_EQ(wait->m_Data.m_Stop.m_Mode, 0);
        EXPECT_EQ(wait->m_Data.m_Stop.m_nDuration, 32);
        EXPECT_EQ(i->m_pTask->m_Order.GetStage(), 0);
    }
}

TEST_F(InformantTest, WithNoBaseOrOnlyOneTheInformantGoesToRandomBuildingsOnThatSide) {
    struct Case {
        const char* name;
        bool oneHaunt;
    } cases[] = {{"no haunt", false}, {"one haunt", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInformant* i = Informant();
        const CMapPos home = EntranceTile(30, 30);
        i->m_HomeX = static_cast<uint8_t>(home.m_X);
        i->m_HomeY = static_cast<uint8_t>(home.m_Y);
        const CMapPos haunt = EntranceTile(30, 120);
        for (CMapPos& h : i->m_Haunts) h = CMapPos();
        if (c.oneHaunt) i->m_Haunts[1] = haunt;
        i->m_nHaunt = 1;  // every search now starts after the haunt
        // The river side that counts is that of the single haunt if there is one, otherwise that
        // of the informant's home.
        const CMapPos& side = c.oneHaunt ? haunt : home;
        // The target is drawn at random, so it is checked over several rounds. Each round restores
        // stage 0 and an empty step list, the state in which a tick chooses a destination.
        for (int k = 0; k < 4; ++k) {
            i->m_pTask->m_Steps.Clear();
            i->m_pTask->m_Order.SetStage(0);
            i->Tick();
            // The search finds no other haunt, so the index stays put and a random building is
            // used instead of the same door again.
            EXPECT_EQ(i->m_nHaunt, 1);
            EXPECT_NE(i->m_Target, haunt);
            EXPECT_TRUE(i->m_Target.IsOnBuildingTile());
            EXPECT_EQ(i->m_Target.GetRiverSide(), side.GetRiverSide());
        }
    }
}

TEST_F(InformantTest, KnownCountsFollowTheNumberOfStrangersAndSkipTheBuyer) {
    // Fewer than 4 strangers give nothing, 4 to 7 give half the knowledge rounded down, and 8 or
    // more give all of it. So 7 strangers with knowledge 3 give 1, and 4 strangers with knowledge
    // 1 give 0.
    struct Case {
        int strangers, knowledge, count;
    } cases[] = {
        {3, 3, 0}, {4, 3, 1}, {7, 3, 1}, {4, 1, 0}, {5, 2, 1}, {8, 1, 1}, {8, 3, 3}, {12, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.strangers << " strangers, knowledge " << c.knowledge);
        Gang(2)->m_Members.Clear();
        Members(2, c.strangers);
        std::vector<CHood*> known = Members(2, 3);
        // Three members the buyer already knows are mixed in. If they were counted, the first case
        // would see 6 instead of 3 and give 1 instead of 0.
        for (CHood* h : known) h->SetKnownToGang(0);
        CInformant* i = Informant(c.knowledge);
        // A marker no count could produce here, to show that the buyer's slot is left untouched.
        i->m_KnownCount[0] = 77;
        i->UpdateKnownCounts(0);
        EXPECT_EQ(i->CountStrangers(2, 0), c.strangers);
        EXPECT_EQ(i->m_KnownCount[2], c.count);
        EXPECT_EQ(i->GetKnownCount(2), c.count);
        EXPECT_EQ(i->m_KnownCount[0], 77) << "the buyer's own gang keeps its count";
    }
    for (int k = 0; k < 4; ++k) Gang(k)->m_Members.Clear();
}

TEST_F(InformantTest, MembersAreVisitedListsFirstThenEachLieutenantWithHisPeople) {
    CGangLeader* gang = Gang(2);
    CHood* first = Members(2, 1)[0];
    CHood* second = Make<CHood>(m_Home);
    gang->m_Members2.AddUnique(second);
    CLieutenant* lt = Make<CLieutenant>(m_Home);
    CHood* follower = Make<CHood>(m_Home);
    CHood* teamMate = Make<CHood>(m_Home);
    CGangster* crew = Make<CGangster>(m_Home);
    CHood* crewFollower = Make<CHood>(m_Home);
    lt->m_Followers.AddUnique(follower);
    lt->m_Hoods.AddUnique(teamMate);
    lt->m_SubLeaders.AddUnique(crew);
    crew->m_Followers.AddUnique(crewFollower);
    gang->m_Lieutenants.AddUnique(lt);
    CLieutenant* lt2 = Make<CLieutenant>(m_Home);
    gang->m_Lieutenants2.AddUnique(lt2);
    std::vector<CGangMember*> members;
    CInformant::CollectMembers(2, members);
    // The order matters because a sale names strangers from the front. A sub-leader is followed
    // directly by his own followers, and the second list of lieutenants comes last.
    EXPECT_EQ(members, (std::vector<CGangMember*>{first, second, lt, follower, teamMate, crew, crewFollower, lt2}));
    // These three lists have to be emptied by hand, as the fixture's teardown clears only
    // m_Members2 of a gang.
    gang->m_Lieutenants.Clear();
    gang->m_Lieutenants2.Clear();
    gang->m_Members.Clear();

    // The hoods for hire: kind 29 of the hire pool, then of the hire hoods.
    CHood* pooled = Make<CHood>(m_Home);
    CGangster* notAHood = Make<CGangster>(m_Home);
    CHood* hired = Make<CHood>(m_Home);
    // The gangster is put in front of the hood, so the result shows that he is passed over and
    // does not end the walk.
    m_City->m_HirePool.AddUnique(notAHood);
    m_City->m_HirePool.AddUnique(pooled);
    m_City->m_HireHoods.AddUnique(hired);
    members.clear();
    CInformant::CollectMembers(CInformant::kHoodsForHire, members);
    EXPECT_EQ(members, (std::vector<CGangMember*>{pooled, hired}));
}

TEST_F(InformantTest, SellingMarksStrangersInOrderSoTwoPurchasesNameDifferentMembers) {
    std::vector<CHood*> hoods = Members(3, 9);
    // One known member among nine leaves 8 strangers, just enough for the full knowledge of 2. The
    // sale has to step over him and mark hoods 0 and 2.
    hoods[1]->SetKnownToGang(0);
    CInformant* i = Informant(2);
    i->UpdateKnownCounts(0);
    ASSERT_EQ(i->GetKnownCount(3), 2);
    EXPECT_EQ(i->SellInformation(3, 0), 2);
    EXPECT_EQ(hoods[0]->IsKnownToGang(0), 1);
    EXPECT_EQ(hoods[2]->IsKnownToGang(0), 1);
    EXPECT_EQ(hoods[3]->IsKnownToGang(0), 0);
    i->NewWeek();
    i->UpdateKnownCounts(0);  // six strangers are left: half the knowledge
    EXPECT_EQ(i->SellInformation(3, 0), 1);
    EXPECT_EQ(hoods[3]->IsKnownToGang(0), 1) << "the next stranger, not one already named";
    EXPECT_EQ(hoods[4]->IsKnownToGang(0), 0);
    EXPECT_EQ(hoods[3]->IsKnownToGang(1), 0) << "known to the buyer only";
    Gang(3)->m_Members.Clear();
}

TEST_F(InformantTest, PricesRiseWithTheInformantsHostilityTowardsTheBuyer) {
    Members(1, 8, 50);  // the first three strangers' intelligence: 150, a quarter 37
    // N equals 128 + (hostility - favour) / 2, so 64 and 160 give 128 - 48 = 80. Up to 80 the base
    // price of 37 holds, from 81 to 111 it is one and a half times that, 55 after rounding down,
    // and from 112 it is doubled to 74.
    struct Case {
        int hostility, favour, price;
    } cases[] = {
        {64, 160, 37},  // N = 80
        {66, 160, 55},  // N = 81
        {126, 160, 55}, // N = 111
        {128, 160, 74}, // N = 112
    };
    for (const Case& c : cases) {
        CInformant* i = Informant(3);
        i->SetHostility(0, c.hostility);
        i->SetFavour(0, c.favour);
        i->UpdateKnownCounts(0);
        EXPECT_EQ(i->SumIntelligence(1, 0, 3), 150);
        EXPECT_EQ(i->SumIntelligence(1, 0, 0), 0);
        EXPECT_EQ(i->SumIntelligence(1, 0, 20), 400) << "all of them when there are fewer";
        EXPECT_EQ(i->GetPrice(1, 0), c.price) << c.hostility;
    }
    Gang(1)->m_Members.Clear();
}

TEST_F(InformantTest, InANetworkGameNothingIsSoldWhileTheRawCountIsStillPriced) {
    std::vector<CHood*> hoods = Members(1, 8, 40);
    CInformant* i = Informant(1);
    // Eight strangers and knowledge 1 store a count of 1. That stored count stays behind when the
    // network flag makes GetKnownCount answer 0, and GetPrice still works from it.
    i->UpdateKnownCounts(0);
    m_Net.m_bNetworkGame = 1;
    EXPECT_EQ(i->GetKnownCount(1), 0);
    EXPECT_EQ(i->GetPrice(1, 0), 20) << "a quarter of 40, doubled at a net hostility of 128";
    EXPECT_EQ(i->GetSalePrice(1, 0), 0) << "what is not sold costs nothing";
    EXPECT_EQ(i->SellInformation(1, 0), 0);
    EXPECT_EQ(hoods[0]->IsKnownToGang(0), 0);
    m_Net.m_bNetworkGame = 0;
    Gang(1)->m_Members.Clear();
}

TEST_F(InformantTest, AComputerGangCountsForItselfAndTakesTheCheapestInformant) {
    Members(1, 8, 40);
    CInformant* dear = Informant(3);
    CInformant* cheap = Informant(3);
    CInformant* twin = Informant(3);
    // The list order decides between equal prices, so cheap has to stand before twin.
    for (CInformant* i : {dear, cheap, twin}) m_City->m_Informants.AddUnique(i);
    dear->SetHostility(2, 200);  // N above 111 doubles the price
    for (CInformant* i : {cheap, twin}) i->SetFavour(2, 255);
    // The counts the panel left for the local player say nothing is to be had.
    for (CInformant* i : {dear, cheap, twin}) {
        // With this stale 0 no informant would have anything to sell, so the choice succeeds only
        // if it counts again for gang 2. The 5 in the buyer's own slot is a marker that has to
        // survive.
        i->m_KnownCount[1] = 0;
        i->m_KnownCount[2] = 5;
    }
    int32_t price = -1;
    EXPECT_EQ(ChooseInformantFor(1, 2, price), cheap) << "the first of two equal prices";
    EXPECT_EQ(price, 30) << "three strangers' intelligence, a quarter";
    // Three strangers of 40 make 120, a quarter is 30, and the hostility doubles it to 60.
    EXPECT_EQ(dear->GetSalePrice(1, 2), 60);
    EXPECT_EQ(cheap->GetKnownCount(1), 3) << "counted for gang 2 itself";
    EXPECT_EQ(cheap->m_KnownCount[2], 5) << "its own gang is not counted";

    m_Net.m_bNetworkGame = 1;
    EXPECT_EQ(ChooseInformantFor(1, 2, price), nullptr) << "nobody can sell in a network game";
    // The price is written even when no informant is found, so the 30 from the call before does
    // not linger.
    EXPECT_EQ(price, 0);
    m_Net.m_bNetworkGame = 0;
    Gang(1)->m_Members.Clear();
}

TEST_F(InformantTest, TheWeekClearsTheMarksAndPicksNewHaunts) {
    const std::array<CMapPos, 4> bases = Bases();
    CInformant* i = Informant();
    EXPECT_EQ(i->m_bNewcomer, 1);
    i->m_bConsulted = 1;
    i->m_nHaunt = 2;
    i->NewWeek();
    EXPECT_EQ(i->m_bNewcomer, 0);
    EXPECT_EQ(i->m_bConsulted, 0);
    // Only the haunts are drawn again; the place in the circuit is kept.
    EXPECT_EQ(i->m_nHaunt, 2);
    int set = 0;
    // Counts the haunts that equal one of the bases. Their order depends on the draw, so it is not
    // checked here.
    for (const CMapPos& h : i->m_Haunts) set += std::count(bases.begin(), bases.end(), h) ? 1 : 0;
    EXPECT_EQ(set, 4);
    // Constant 95 is added to the hostility before the favour is taken off, and constant 96
    // multiplies the result: 80 times 3 is 240.
    SetGameConstant(95, 10);
    SetGameConstant(96, 3);
    i->SetHostility(1, 100);
    i->SetFavour(1, 30);
    EXPECT_EQ(i->GetWitnessWeight(1), (100 + 10 - 30) * 3);
}

TEST_F(InformantTest, TheSavedFormPacksHauntAndKnowledgeIntoOneWord) {
    CInformant i;
    i.m_nHaunt = 3;
    i.m_bKnowledge = 2;
    i.m_nNumber = 1;
    i.m_bNewcomer = 0;
    i.m_bConsulted = 1;
    i.m_Haunts[1] = CMapPos(0x0102, 9, 48, 24);
    CBuffer whole, base;
    ASSERT_EQ(i.Save(whole), 1);
    // The person's part is saved alone to learn its length, which is where the informant's own
    // bytes begin.
    i.CPerson::Save(base);
    std::vector<uint8_t> bytes = BytesOf(whole);
    const size_t at = BytesOf(base).size();
    // The first word holds the haunt in its low half and the knowledge in its high half, lowest
    // byte first: 3 and 2 give 3, 0, 2, 0. The number follows in four bytes, then the newcomer
    // mark in one.
    std::vector<uint8_t> expected = {3, 0, 2, 0, 1, 0, 0, 0, 0};
    const uint8_t unset[6] = {0xFF, 0xFF, 0xFF, 0xFF, 48, 48};
    for (int h = 0; h < 4; ++h) {
        if (h == 1) {
            // A position takes six bytes: two for each coordinate, low byte first, so 0x0102
            // becomes 2, 1, and one for each sub-position.
            for (uint8_t b : {2, 1, 9, 0, 48, 24}) expected.push_back(b);
        } else {
            expected.insert(expected.end(), unset, unset + 6);
        }
    }
    // The consulted mark is the last byte of the record, the one that is cut off further down.
    expected.push_back(1);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + static_cast<long>(at), bytes.end()), expected);

    CInformant back;
    whole.Seek(0);
    ASSERT_EQ(back.Load(whole), 1);
    EXPECT_EQ(back.m_nHaunt, 3);
    EXPECT_EQ(back.m_bKnowledge, 2);
    EXPECT_EQ(back.m_nNumber, 1);
    EXPECT_EQ(back.m_bConsulted, 1);
    EXPECT_EQ(back.m_Haunts[1], i.m_Haunts[1]);
    back.RemoveFromTile();

    bytes[at + 2] = 0;  // no knowledge
    bytes.pop_back();   // and the last byte missing
    CBuffer cut;
    cut.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CInformant broken;
    EXPECT_EQ(broken.Load(cut), 0);
    // The load fails only at the missing last byte, so the fields before it have already been read
    // and the knowledge already corrected.
    EXPECT_EQ(broken.m_bKnowledge, 1) << "a knowledge of 0 reads as 1";
    broken.RemoveFromTile();
}

}  // namespace
