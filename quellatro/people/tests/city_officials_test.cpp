// The city officials: start values by Opponents and session flag, the mayor's clamping, bribe
// prices and attitude goals, the judges' and attorneys' case counts, the mayor's term, pull
// and police factor, the parish pass, the reporter's shoot and walk back, and saved forms.
#include <gtest/gtest.h>

#include <climits>

#include "foundation/in_order.h"
#include "known_objects.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "officials_fixture.h"
#include "people/newspaper_editor.h"

namespace {

using namespace mapio;

using CityOfficialsTest = OfficialsTest;

TEST_F(CityOfficialsTest, ChurchAndPressStartValuesFollowOpponentsAndTheSessionFlag) {
    // Gang 0 is without the computer-gang flag, gang 1 has it.
    struct Case {
        // Each row gives the lowest allowed start values for one gang. Opponents 1 and 3 share a
        // row of values, and the flagged gang gets 118 and 86 whatever Opponents is.
        int opponents, gang, hostilityLow, favourLow;
    } cases[] = {
        {0, 0, 70, 100}, {1, 0, 120, 86}, {2, 0, 180, 40}, {3, 0, 120, 86},
        {0, 1, 118, 86}, {1, 1, 118, 86}, {2, 1, 118, 86}, {3, 1, 118, 86},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "opponents " << c.opponents << ", gang " << c.gang);
        // Set before the people are initialised, because their start values depend on it.
        m_City->m_Opponents = static_cast<uint8_t>(c.opponents);
        int lowest[2] = {INT_MAX, INT_MAX}, highest[2] = {INT_MIN, INT_MIN};
        // The start values are random, so the test collects the extremes of 60 people, 30 of each
        // class, and checks them against the range instead of checking single values.
        for (int i = 0; i < 30; ++i) {
            CReligiousLeader* leader = Make<CReligiousLeader>(m_Home);
            CReporter* reporter = Make<CReporter>(m_Home);
            leader->Initialise();
            reporter->Initialise();
            for (CPerson* p : {static_cast<CPerson*>(leader), static_cast<CPerson*>(reporter)}) {
                lowest[0] = std::min(lowest[0], p->GetHostility(c.gang));
                highest[0] = std::max(highest[0], p->GetHostility(c.gang));
                lowest[1] = std::min(lowest[1], p->GetFavour(c.gang));
                highest[1] = std::max(highest[1], p->GetFavour(c.gang));
                // A new official starts with his attitude already at its goal, so nothing has to
                // drift at first.
                EXPECT_EQ(p->GetAttitude(c.gang), p->GetAttitudeGoal(c.gang));
                EXPECT_EQ(p->GetSex(), 0);
            }
        }
        EXPECT_GE(lowest[0], c.hostilityLow);
        // The hostility range is 32 values wide and the favour range 64, both counted from the low
        // end of the row.
        EXPECT_LE(highest[0], c.hostilityLow + 31);
        EXPECT_GE(lowest[1], c.favourLow);
        EXPECT_LE(highest[1], c.favourLow + 63);
        // Guards against a constant that happens to lie within the range. Over 60 draws the
        // extremes should be more than 15 apart.
        EXPECT_GT(highest[0] - lowest[0], 15) << "the draw spreads over the range";
    }
}

// The rows follow from a shift of 64. At base 0 the unadjusted result is 0 to 31, so aggressive
// opponents give 64 to 95 and passive ones 0. A draw below 0 that was not clamped first would end
// under 64. At base 250 the passive result stops at 255 - 64 = 191.
TEST_F(CityOfficialsTest, TheMayorsBaseIsClampedBeforeTheOpponentsAdjustmentWhichClampsToo) {
    struct Case {
        const char* name;
        int base, opponents, gang, low, high;
    } cases[] = {
        {"near 0, aggressive", 0, 2, 0, 64, 95},     {"near 0, passive", 0, 0, 0, 0, 0},
        {"near 255, passive", 250, 0, 0, 154, 191},  {"near 255, aggressive", 250, 2, 0, 255, 255},
        {"flagged gang, no adjustment", 0, 2, 1, 0, 31},
    };
    SetGameConstant(57, 1);  // H = C58
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGameConstant(58, c.base);
        m_City->m_Opponents = static_cast<uint8_t>(c.opponents);
        // Each mayor draws anew, so 40 are made per row to give a value outside the limits a fair
        // chance to show.
        for (int i = 0; i < 40; ++i) {
            CMayor* m = Make<CMayor>(m_Home);
            m->Initialise();
            EXPECT_GE(m->GetHostility(c.gang), c.low);
            EXPECT_LE(m->GetHostility(c.gang), c.high);
            EXPECT_LE(m->GetFavour(c.gang), 255);
        }
    }
}

TEST_F(CityOfficialsTest, BribePricesComeFromTheirConstants) {
    // Every constant gets its own value, ten times its number, so a price shows which constants
    // went into it: 1150 is constant 115 and 1160 is constant 116.
    for (int n = 95; n <= 118; ++n) SetGameConstant(n, n * 10);
    m_City->m_CrimeKinds[5].m_bSeriousness = 3;
    // Net hostility (200 - 100 + 256) / 2 = 178 towards every gang.
    auto priced = [&](CPerson* p) {
        for (int g = 0; g < 4; ++g) Bytes(*p, g, 200, 100);
        return p;
    };
    const int n = 178;
    // The product comes before the integer division: 178 * 1160 = 206480, divided by 255 is 809,
    // so the price is 1959.
    EXPECT_EQ(priced(Make<CReligiousLeader>(m_Home))->GetWitnessWeight(2), 1150 + n * 1160 / 255);
    EXPECT_EQ(priced(Make<CReporter>(m_Home))->GetWitnessWeight(2), 1170 + n * 1180 / 255);
    EXPECT_EQ(priced(Make<CMayor>(m_Home))->GetWitnessWeight(2), 1050 + n * 1060 / 255);

    CJudge* judge = static_cast<CJudge*>(priced(Make<CJudge>(m_Home)));
    CAttorney* attorney = static_cast<CAttorney*>(priced(Make<CAttorney>(m_Home)));
    // Without a case these come to 1030 + 725 = 1755 for the judge and 990 + 698 = 1688 for the
    // attorney.
    const int judgePlain = 1030 + n * 1040 / 255, attorneyPlain = 990 + n * 1000 / 255;
    EXPECT_EQ(judge->GetWitnessWeight(1), judgePlain) << "no case";
    EXPECT_EQ(attorney->GetWitnessWeight(1), attorneyPlain);

    CHood* perpetrator = Member();  // of gang 1
    CCrimeEvent* fbi = m_City->m_pFbiHead->CreateCrimeEvent(5);
    fbi->m_pJudge = judge;
    fbi->m_pAttorney = attorney;
    fbi->m_Evidence = 40;
    fbi->AddPerpetrator(perpetrator);
    // The case price adds three terms, seriousness 3 * 17 = 51, net hostility 178 and evidence 40,
    // and divides by 765, three times 255. For the judge that is 269 * 1020 / 765 = 358, so 1368.
    const int judgeCase = 1010 + (3 * 17 + n + 40) * 1020 / 765;
    const int attorneyCase = 970 + (3 * 17 + n + 40) * 980 / 765;
    EXPECT_EQ(judge->GetWitnessWeight(1), judgeCase) << "only the FBI holds a case";
    EXPECT_EQ(attorney->GetWitnessWeight(1), attorneyCase);
    EXPECT_EQ(judge->GetWitnessWeight(2), judgePlain) << "no perpetrator of gang 2";

    // This event names the same judge and attorney but has no perpetrator yet. It hides the FBI
    // case all the same, so the price falls back to the plain one.
    CCrimeEvent* police = m_City->m_pPoliceChief->CreateCrimeEvent(5);
    police->m_pJudge = judge;
    police->m_pAttorney = attorney;
    police->m_Evidence = 0;
    EXPECT_EQ(judge->GetWitnessWeight(1), judgePlain) << "the police case comes first, even without the gang";
    EXPECT_EQ(attorney->GetWitnessWeight(1), attorneyPlain);
    police->AddPerpetrator(perpetrator);
    // Now the police case counts, with evidence 0: 229 * 1020 / 765 = 305, so 1315 instead of the
    // FBI's 1368.
    EXPECT_EQ(judge->GetWitnessWeight(1), 1010 + (3 * 17 + n) * 1020 / 765);
    UnregisterObject(*m_City, perpetrator);
}

TEST_F(CityOfficialsTest, AttitudeGoalsAddTheirConstantAndThePressTheTerritoryBonus) {
    // Gives the constants 80, 82, 84, 86 and 88 the values 10, 12, 14, 16 and 18, which are the k
    // of the five rows below.
    for (int n : {80, 82, 84, 86, 88}) SetGameConstant(n, n - 70);
    // With one map empty and the other full, any position is outside gang 0's territory and inside
    // gang 1's, so where the people stand does not matter.
    Gang(0)->m_Territory.ClearAll();
    Gang(1)->m_Territory.SetAll();
    struct Case {
        CPerson* person;
        int k;
        bool press;
    } cases[] = {
        {Make<CAttorney>(m_Home), 10, false},       {Make<CJudge>(m_Home), 12, false},
        {Make<CMayor>(m_Home), 14, false},          {Make<CReporter>(m_Home), 16, true},
        {Make<CReligiousLeader>(m_Home), 18, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.person->m_Kind);
        for (int g = 0; g < 2; ++g) Bytes(*c.person, g, 100, 30);
        EXPECT_EQ(c.person->GetAttitudeGoal(1), 70 + c.k);
        // The base is hostility less favour, 100 - 30 = 70. For the reporter and gang 0 that makes
        // 70 + 16 + 20 = 106; the officials outside the press get no bonus.
        EXPECT_EQ(c.person->GetAttitudeGoal(0), 70 + c.k + (c.press ? 20 : 0)) << "outside gang 0's territory";
        // Gang numbers outside 0 to 3 give 0 instead of reading past the arrays.
        EXPECT_EQ(c.person->GetAttitudeGoal(4), 0);
        EXPECT_EQ(c.person->GetAttitudeGoal(-1), 0);
    }
    CJudge* j = Make<CJudge>(m_Home);
    Bytes(*j, 0, 250, 0);
    // 250 + 12 = 262 does not fit a byte and wraps to 6; the goal is not held at 255.
    EXPECT_EQ(j->GetAttitudeGoal(0), (250 + 12) & 255) << "a byte";
}

TEST_F(CityOfficialsTest, StaleCaseCountsGoAtTheWeekEndWhileACrimeEventNamesTheOfficial) {
    struct Case {
        const char* name;
        int holder;  // 0 none, 1 the police, 2 the FBI
        bool kept;
    } cases[] = {{"no event", 0, false}, {"police event", 1, true}, {"FBI event", 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJudge* j = Make<CJudge>(m_Home);
        CAttorney* a = Make<CAttorney>(m_Home);
        j->m_CaseCount[2] = 1;
        a->m_CaseCount[0] = 3;
        // Dead, walking and in mid-animation on purpose: the week end has to bring him back alive,
        // standing and at frame 0.
        j->SetStatus(kDead);
        j->SetAction(ACTION_WALK);
        j->m_Anim = 5;
        // The two branches have different types, so both are cast to their common base. Without a
        // holder the pointer is null and no event is made below.
        COfficial* holder = c.holder == 1   ? static_cast<COfficial*>(m_City->m_pPoliceChief)
                            : c.holder == 2 ? static_cast<COfficial*>(m_City->m_pFbiHead)
                                            : nullptr;
        CCrimeEvent* e = holder ? holder->CreateCrimeEvent(3) : nullptr;
        if (e) e->m_pJudge = j, e->m_pAttorney = a;
        // The answer is yes or no, not the count: the attorney's 3 cases against gang 0 also give
        // 1.
        EXPECT_EQ(j->HasCasesAgainst(2), 1);
        EXPECT_EQ(j->HasCasesAgainst(1), 0);
        j->NewWeek();
        a->NewWeek();
        // The counts survive only while the police or the FBI hold an event naming the official.
        // One such event keeps all of them, with no look at which gang it concerns.
        EXPECT_EQ(j->m_CaseCount[2], c.kept ? 1 : 0);
        EXPECT_EQ(a->m_CaseCount[0], c.kept ? 3 : 0);
        EXPECT_EQ(a->HasCasesAgainst(0), c.kept ? 1 : 0);
        EXPECT_EQ(j->GetStatus(), uint32_t(kAlive));
        EXPECT_EQ(j->m_Variant, ACTION_STAND);
        EXPECT_EQ(j->m_Anim, 0);
        EXPECT_EQ(j->m_Pos, m_Home) << "he stays where he is";
        // The event points at this row's judge and attorney, so it must not outlive the row.
        if (holder) holder->m_CrimeEvents.DeleteAll();
    }
}

TEST_F(CityOfficialsTest, JudgesAndAttorneysSitAtTheCourthouse) {
    const CMapPos court = EntranceTile();
    // Must be set before Initialise, which takes both the position and the home coordinates from
    // this site.
    m_City->m_CivicSites[3] = court;
    CJudge* j = Make<CJudge>(m_Home);
    CAttorney* a = Make<CAttorney>(m_Home);
    j->Initialise();
    a->Initialise();
    for (CPerson* p : {static_cast<CPerson*>(j), static_cast<CPerson*>(a)}) {
        EXPECT_EQ(p->m_Pos, court);
        EXPECT_EQ(p->m_HomeX, court.m_X);
        EXPECT_EQ(p->m_HomeY, court.m_Y);
    }
    EXPECT_GE(a->m_bDisposition, 128);
    EXPECT_EQ(j->m_bCandidate, 0);
}

TEST_F(CityOfficialsTest, AMayorsTermCallsElectionsAtHisEighteenthWeekEndThenEveryTwentySecond) {
    CMayor* m = Make<CMayor>(m_Home);
    EXPECT_EQ(m->m_nTermWeeks, 4);
    std::vector<int> elections;
    // The term starts at 4, so the 18th week end brings the count to 22. After that each further
    // 22 weeks call an election: 18, 40 and 62.
    for (int week = 1; week <= 62; ++week) {
        // Stops the election of an earlier week, so that IsRunning afterwards tells only of one
        // called in this week.
        m_City->m_Election.Reset();
        m->NewWeek();
        if (m_City->m_Election.IsRunning()) elections.push_back(week);
    }
    EXPECT_EQ(elections, (std::vector<int>{18, 40, 62}));
    DeleteCityJudges();
}

TEST_F(CityOfficialsTest, TheMayorPullsTheChiefAndTheJudgesATenthOfTheWayToHim) {
    CMayor* m = Make<CMayor>(m_Home);
    CJudge* j = Make<CJudge>(m_Home);
    // The mayor reaches the judges through the city's list, so this one has to be in it to be
    // pulled.
    m_City->m_Judges.AddUnique(j);
    CPoliceChief* chief = m_City->m_pPoliceChief;
    // Each value moves by a tenth of the difference, cut towards zero: 100 towards 200 gives 110,
    // 105 towards 100 moves by -5 / 10 = 0, 50 towards 0 gives 45, and 0 towards 255 gives 25.
    const int mayor[4] = {200, 100, 0, 255}, other[4] = {100, 105, 50, 0}, pulled[4] = {110, 105, 45, 25};
    for (int g = 0; g < 4; ++g) {
        m->SetHostility(g, mayor[g]);
        chief->SetHostility(g, other[g]);
        j->SetHostility(g, other[g]);
    }
    m->NewWeek();
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(chief->GetHostility(g), pulled[g]) << g;
        EXPECT_EQ(j->GetHostility(g), pulled[g]) << g;
    }
    delete m_City->m_pPoliceChief;
    // The week end has to check for a missing chief and still go on to the judges.
    m_City->m_pPoliceChief = nullptr;
    m->NewWeek();  // a city without a police chief
    // The second pull starts from 110: (200 - 110) / 10 = 9, so 119.
    EXPECT_EQ(j->GetHostility(0), 119);
}

TEST_F(CityOfficialsTest, TheMayorRunsTheCityHallOnlyWhenItIsMunicipal) {
    const CMapPos hall = EntranceTile();
    m_City->m_CivicSites[2] = hall;
    CPlot* plain = dynamic_cast<CPlot*>(m_City->GetTile(hall.m_X, hall.m_Y));
    ASSERT_NE(plain, nullptr);
    CMayor* m = Make<CMayor>(m_Home);
    m->Initialise();
    EXPECT_EQ(m->m_Pos, hall);
    EXPECT_EQ(m->m_HomeX, hall.m_X);
    // On an ordinary plot the mayor still gets his place and home at the hall, but does not become
    // its runner.
    EXPECT_NE(plain->GetRunner(), static_cast<CEntity*>(m));

    // He has to leave the tile before it is replaced, as the old tile object goes away with the
    // swap.
    m->RemoveFromTile();
    auto* municipal = ReplaceTile<CMunicipalBuilding>(hall.m_X, hall.m_Y);
    CMayor* second = Make<CMayor>(m_Home);
    second->Initialise();
    EXPECT_EQ(municipal->GetRunner(), static_cast<CEntity*>(second));
    // Clears the building's pointer to the mayor before he is taken away, so the tile does not
    // keep one to him.
    municipal->SetRunner(nullptr);
    second->RemoveFromTile();
}

TEST_F(CityOfficialsTest, ThePoliceFactorScalesByTheMayorsStanding) {
    SetGameConstant(135, 400);
    struct Case {
        int hostility, favour, value, expected;
    } cases[] = {
        {100, 100, 100, 100 * 355 / 400},
        {200, 100, 100, 100 * (100 + 355) / 400},  // S = 400
        {100, 103, 40, 40 * (-3 + 355) / 400},     // S = -12, shifted arithmetically
        {100, 101, 40, 40 * (-1 + 355) / 400},     // S = -4
        {100, 102, 40, 40 * (-2 + 355) / 400},     // S = -8
    };
    for (const Case& c : cases) {
        CMayor* m = Make<CMayor>(m_Home);
        for (int g = 0; g < 4; ++g) Bytes(*m, g, c.hostility, c.favour);
        EXPECT_EQ(m->GetPoliceFactor(c.value), c.expected) << c.hostility << " " << c.favour;
    }
    CMayor* m = Make<CMayor>(m_Home);
    for (int g = 0; g < 4; ++g) Bytes(*m, g, 100, 102);
    m->SetFavour(0, 101);
    // One gang at -1 and three at -2 make S = -7. The shift rounds down to -2 and gives 353, where
    // a division cut towards zero would give -1 and 354. The value 400 cancels the divisor, so a
    // difference of one stays visible.
    EXPECT_EQ(m->GetPoliceFactor(400), 400 * ((-7 >> 2) + 355) / 400) << "-7 >> 2 is -2";
}

TEST_F(CityOfficialsTest, ADeadMayorLeavesTheCityAndStartsOrUpdatesAnElection) {
    CMayor* m = Make<CMayor>(m_Home);
    // Die clears this pointer, so the city has to know him as its mayor first.
    m_City->m_pMayor = m;
    m->Die();
    EXPECT_EQ(m_City->m_pMayor, nullptr);
    CElection& e = m_City->m_Election;
    EXPECT_EQ(e.IsRunning(), 1) << "a mayor who dies outside a campaign calls an election";
    EXPECT_EQ(e.m_Week, 1);
    ASSERT_NE(e.GetCandidate(1), nullptr);
    EXPECT_EQ(e.GetCandidate(1)->m_Kind, 21) << "no mayor: a judge stands first";
    // Takes the dead mayor off the city's delete queue, so the queue holds no pointer to him once
    // the test is done with him.
    m_City->m_DeleteQueue.Remove(m);

    CMayor* second = Make<CMayor>(m_Home);
    m_City->m_pMayor = second;
    // Makes the new mayor a candidate in the campaign that is already running, so his death has to
    // change the race and not only the office.
    e.m_pCandidate1 = second;
    auto* fresh = new CJudge;
    m_City->m_Judges.AddUnique(fresh);
    second->Die();  // the election is running now
    EXPECT_EQ(m_City->m_pMayor, nullptr);
    EXPECT_EQ(e.m_Week, 1) << "the running campaign goes on";
    ASSERT_NE(e.GetCandidate(1), nullptr);
    EXPECT_EQ(e.GetCandidate(1), fresh) << "the dead mayor leaves the race for a judge who has not stood";
    m_City->m_DeleteQueue.Remove(second);
    DeleteCityJudges();
}

TEST_F(CityOfficialsTest, CopyFromPersonMakesTheWinnerTheMayor) {
    CJudge* j = Make<CJudge>(m_Home);
    j->m_Id = 55;
    j->m_FirstName = 9;
    Bytes(*j, 2, 77, 33);
    CMayor m;
    m.CopyFromPerson(*j);
    // The identity, names and attitudes come from the judge, but the kind must stay the mayor's
    // own 32.
    EXPECT_EQ(m.m_Kind, 32);
    EXPECT_EQ(m.m_Id, 55);
    EXPECT_EQ(m.m_FirstName, 9);
    EXPECT_EQ(m.GetHostility(2), 77);
    EXPECT_EQ(m.GetFavour(2), 33);
    EXPECT_EQ(m.m_Pos, m_Home);
    // The copy also took over the judge's position. The mayor is a local object, so he leaves the
    // tile before he is destroyed.
    m.RemoveFromTile();
}

TEST_F(CityOfficialsTest, TheParishPassPullsPlainOwnersWithinFiftyTilesTruncatingTowardsZero) {
    const CMapPos church = EntranceTile(40, 40);
    CReligiousLeader* leader = Make<CReligiousLeader>(m_Home);
    // The church and the home coordinates are set by hand because Initialise is not called here.
    leader->m_Church = church;
    leader->m_HomeX = static_cast<uint8_t>(church.m_X);
    leader->m_HomeY = static_cast<uint8_t>(church.m_Y);
    const int mine[4] = {100, 100, 100, 0};
    for (int g = 0; g < 4; ++g) leader->SetHostility(g, mine[g]);

    CPlot* near = dynamic_cast<CPlot*>(m_City->GetTile(church.m_X, church.m_Y));
    // One tile beyond the limit of 50, so this owner must stay unchanged.
    const CMapPos farAway = EntranceTile(church.m_X + 51, church.m_Y);
    CPlot* far = dynamic_cast<CPlot*>(m_City->GetTile(farAway.m_X, farAway.m_Y));
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    CEntity owner, stranger, citizen;
    // The pass looks at the kind of a plot's runner: 15 is a plain owner and is pulled, 16 is not,
    // even right beside the church.
    owner.m_Kind = stranger.m_Kind = 15;
    citizen.m_Kind = 16;
    const int theirs[4] = {105, 80, 120, 9};
    for (CEntity* e : {&owner, &stranger, &citizen})
        for (int g = 0; g < 4; ++g) e->SetHostility(g, theirs[g]);
    near->m_pRunner = &owner;
    far->m_pRunner = &stranger;
    CPlot* other = dynamic_cast<CPlot*>(m_City->GetTile(EntranceTile(church.m_X + 1, church.m_Y).m_X,
                                                        EntranceTile(church.m_X + 1, church.m_Y).m_Y));
    ASSERT_NE(other, nullptr);
    other->m_pRunner = &citizen;

    leader->NewWeek();
    // A tenth of the difference, cut towards zero: 80 moves by 20 / 10 to 82 and 120 by -20 / 10
    // to 118. The differences of -5 and -9 come to 0, so 105 and 9 stay; rounding down would give
    // 104 and 8.
    const int pulled[4] = {105, 82, 118, 9};
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(owner.GetHostility(g), pulled[g]) << g;
        EXPECT_EQ(stranger.GetHostility(g), theirs[g]) << "beyond 50 tiles";
        EXPECT_EQ(citizen.GetHostility(g), theirs[g]) << "not a plain owner";
    }
    // The runners are locals of this test, so the plots must let go of them before they are
    // destroyed.
    near->m_pRunner = far->m_pRunner = other->m_pRunner = nullptr;
}

// ---- the reporter ----

class ReporterTest : public OfficialsTest {
protected:
    void SetUp() override {
        // The base set-up comes first, since the animations are loaded into the city it prepares.
        OfficialsTest::SetUp();
        LoadPeopleAnimations(*m_City, 9);  // the camera's trigger frame is frame 7
    }
    CReporter* Reporter(const CMapPos& at) {
        CReporter* r = Make<CReporter>(at);
        // Starts him in row 6, the camera row, so the shoot can check on every tick that he stays
        // in it.
        r->m_AnimRow = 6;
        return r;
    }
};

TEST_F(ReporterTest, AShootTakesFourToSevenPhotosWithAClickEachAndWalksBack) {
    // Fixed seeds make the number of photos repeatable while still trying several courses of the
    // shoot.
    for (uint32_t seed : {3u, 17u, 99u}) {
        SCOPED_TRACE(seed);
        GameRandomSeed(seed);
        CReporter* r = Reporter(m_Home);
        r->CoverStory(m_Home);
        EXPECT_EQ(r->m_StorySite, m_Home) << "a street site stays as it is";
        ASSERT_NE(r->FrontStep(), nullptr);
        int photos = 0, clicks = 0, ticks = 0;
        // The action before the tick is kept, because a photo shows only as a change from one tick
        // to the next.
        uint8_t action = r->m_Variant;
        // Order type 16 marks the end of the shoot, when the walk back has been ordered. The tick
        // limit stops a shoot that never ends, so the test fails instead of hanging.
        while (r->m_pTask->m_Order.m_Type != 16 && ticks++ < 20000) {
            const uint8_t pending = r->m_nPendingClicks;
            r->Tick();
            // Only a rise counts as a click. The number of pending clicks may also fall, and that
            // must not be counted.
            if (r->m_nPendingClicks > pending) ++clicks;
            // A photo is counted when he goes from using the camera back to standing, so one still
            // in progress is not included.
            if (action == ACTION_USE && r->m_Variant == ACTION_STAND) ++photos;
            action = r->m_Variant;
            EXPECT_EQ(r->m_AnimRow, 6);
        }
        EXPECT_GE(photos, 4);
        EXPECT_LE(photos, 7);
        EXPECT_EQ(clicks, photos) << "one trigger frame a photograph";
        EXPECT_EQ(r->m_bShotTaken, 0);
        EXPECT_NE(r->FrontStep(), nullptr) << "the walk back is planned";
    }
}

TEST_F(ReporterTest, AShootWithoutAPhotoEndsAndTheNextTickHeadsForTheOffice) {
    CNewspaperEditor editor;
    editor.m_Office = StreetOfPiece(2);
    CReporter* r = Reporter(m_Home);
    r->m_pEditor = &editor;
    r->m_pTask->m_Steps.PushFrontWait(1, 0);
    // Set directly because the pusher stores 0 for a wait of mode 1. With 1 left, the next tick is
    // the last of the shoot.
    r->FrontStep()->m_Data.m_Stop.m_nDuration = 1;  // the last count of a shoot
    // The end without a photo takes two ticks: this one clears the steps, and the next one finds
    // none and orders the walk to the editor's office.
    r->Tick();
    EXPECT_EQ(r->FrontStep(), nullptr) << "the steps are cleared";
    EXPECT_NE(r->m_pTask->m_Order.m_TargetPos, editor.m_Office) << "no walk back yet";
    r->Tick();
    EXPECT_EQ(r->m_pTask->m_Order.m_TargetPos, editor.m_Office);
    EXPECT_NE(r->FrontStep(), nullptr);
    // The editor is a local object, so the reporter must not keep a pointer to it after the test.
    r->m_pEditor = nullptr;
}

TEST_F(ReporterTest, ADeadReporterDoesNothingAndOneWithoutATaskOnlyTakesTheCameraRow) {
    CReporter* r = Reporter(m_Home);
    delete r->m_pTask;
    // Nulled after the delete, because Tick tests the pointer to see whether he has a task.
    r->m_pTask = nullptr;
    r->m_AnimRow = 0;
    r->Tick();
    EXPECT_EQ(r->m_AnimRow, 6);
    EXPECT_EQ(r->m_pTask, nullptr);
    r->SetStatus(kDead);
    r->m_AnimRow = 0;
    r->Tick();
    // The row stays 0, so death is checked before the camera row is set; without a task alone he
    // still took row 6.
    EXPECT_EQ(r->m_AnimRow, 0);
}

// ---- saved forms ----

/// The bytes a save writes beyond the person part.
template <class T>
std::vector<uint8_t> Tail(T& o) {
    // Saves the whole object and its person part separately and cuts as many bytes off the front
    // as the person part has. This works only for classes that write the person part first, so the
    // mayor is not checked with it.
    CBuffer whole, base;
    EXPECT_EQ(o.Save(whole), 1);
    // The qualified name calls the person's own save and not the override in the derived class.
    EXPECT_EQ(o.CPerson::Save(base), 1);
    std::vector<uint8_t> a = BytesOf(whole), b = BytesOf(base);
    return std::vector<uint8_t>(a.begin() + static_cast<long>(b.size()), a.end());
}

TEST_F(CityOfficialsTest, SavedFormsCarryEachClassesFieldsByteForByte) {
    CJudge j;
    j.m_CaseCount[0] = 1;
    j.m_CaseCount[3] = -2;
    j.m_bCandidate = 1;
    // Four counts of four bytes, lowest byte first, so -2 is FE FF FF FF, then the candidate flag
    // in one byte.
    EXPECT_EQ(Tail(j), (std::vector<uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 1}));

    CAttorney a;
    a.m_bDisposition = 200;
    a.m_CaseCount[1] = 0x0102;
    // Here the single byte comes before the counts, the other way round from the judge. The count
    // 0x0102 is written as 2, 1, 0, 0.
    EXPECT_EQ(Tail(a), (std::vector<uint8_t>{200, 0, 0, 0, 0, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    CReligiousLeader r;
    r.m_Church = CMapPos(0x0102, 7, 48, 24);
    r.m_Parish.SetBit(0, 0);
    r.m_GangCounters[2] = 4;
    // Six bytes of church position, then 40, 32 and 160 in four bytes each, then the map itself,
    // where bit 0, 0 is the highest bit of the first byte.
    std::vector<uint8_t> expected = {2, 1, 7, 0, 48, 24, 40, 0, 0, 0, 32, 0, 0, 0, 160, 0, 0, 0, 0x80};
    // Fills the rest of the 160 map bytes with zeros, up to 178 in all, before the four one-byte
    // counters are added.
    expected.resize(6 + 12 + 160, 0);
    for (uint8_t b : {0, 0, 4, 0}) expected.push_back(b);
    EXPECT_EQ(Tail(r), expected);

    CReporter rep;
    rep.m_bShotTaken = 1;
    rep.m_nPendingClicks = 3;
    rep.m_StorySite = m_Home;
    EXPECT_TRUE(Tail(rep).empty()) << "the shoot is not saved";

    CMayor m;
    m.m_nTermWeeks = 0x11;
    CBuffer whole, vehicles, person;
    ASSERT_EQ(m.Save(whole), 1);
    m.SaveVehicles(vehicles);
    m.CPerson::Save(person);
    std::vector<uint8_t> bytes = BytesOf(whole), v = BytesOf(vehicles), p = BytesOf(person);
    // The mayor writes three parts: the vehicle-owner part, the person part and four bytes of term
    // weeks. The sizes are compared first so that the byte ranges below are valid.
    ASSERT_EQ(bytes.size(), v.size() + p.size() + 4);
    EXPECT_TRUE(std::equal(v.begin(), v.end(), bytes.begin())) << "the vehicle-owner part first";
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 4, bytes.end()), (std::vector<uint8_t>{0x11, 0, 0, 0}));

    // Each class reads back what it wrote, and a short stream fails.
    CBuffer js, ms, rs;
    j.Save(js);
    m.Save(ms);
    r.Save(rs);
    // Each buffer stands at its end after the save and has to go back to the start before the
    // load.
    js.Seek(0);
    ms.Seek(0);
    rs.Seek(0);
    CJudge j2;
    CMayor m2;
    CReligiousLeader r2;
    ASSERT_EQ(j2.Load(js), 1);
    ASSERT_EQ(m2.Load(ms), 1);
    ASSERT_EQ(r2.Load(rs), 1);
    EXPECT_EQ(j2.m_CaseCount[3], -2);
    EXPECT_EQ(j2.m_bCandidate, 1);
    EXPECT_EQ(m2.m_nTermWeeks, 0x11);
    EXPECT_EQ(r2.m_Church, r.m_Church);
    EXPECT_EQ(r2.m_Parish.TestBit(0, 0), 1);
    EXPECT_EQ(r2.m_GangCounters[2], 4);
    std::vector<uint8_t> cut = BytesOf(js);
    // Drops only the last byte, the judge's candidate flag. Everything before it is complete, so
    // the load has to notice a failure in its very last read.
    cut.pop_back();
    CBuffer shortStream;
    shortStream.SetData(cut.data(), static_cast<uint32_t>(cut.size()));
    CJudge j3;
    EXPECT_EQ(j3.Load(shortStream), 0);
    // The loaded people are locals, so each leaves its tile before it is destroyed, including the
    // judge whose load failed.
    for (CPerson* o : {static_cast<CPerson*>(&j2), static_cast<CPerson*>(&m2), static_cast<CPerson*>(&r2),
                       static_cast<CPerson*>(&j3)})
        o->RemoveFromTile();
}

}  // namespace
