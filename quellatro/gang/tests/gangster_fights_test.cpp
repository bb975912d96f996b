// A gangster party meeting force and trouble: the surrender score of an arrest, giving up, the
// mood of a street meeting, the pairing of a brawl, an assault's strength, and the party's
// reactions to events and the checks of the place round it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "gangster_crime_fixture.h"
#include "people/action.h"
#include "shell/tests/loaded_sound_stage.h"

namespace {

// Calls single methods of a gangster party directly, without ticking the city, against police,
// rivals and citizens placed at set distances along one street, then reads the outcome from return
// values, the front step of the task, the order and the gang's posts. Tests that need a clean
// reaction first remove the party's task, so whatever task is found afterwards came from the call
// under test. Tests that give a party followers empty its follower list before they end, and loops
// also take their people off the map between rounds.
class GangsterFightsTest : public CrimeTest {
protected:
    /// A police investigator with a squad of n on the chief's list (the chief owns them).
    CPoliceLieutenant* Investigator(int n, const CMapPos& at) {
        auto* l = new CPoliceLieutenant;
        l->m_pTask = new CTask;
        l->SetPosition(at);
        for (int i = 0; i < n; ++i) {
            auto* p = new CPoliceman;
            // Leader and squad are linked both ways: the man points to his lieutenant here and
            // joins the lieutenant's list on the next line.
            p->m_pLeader = l;
            l->m_Squad.AddUnique(p);
        }
        m_City->m_pPoliceChief->m_Investigators.AddUnique(l);
        return l;
    }
    // Reaches only the followers already in the list, so call it after the party is complete.
    void Disarm(CGangster* g) {
        g->m_WeaponKind = 0;
        for (CGangMember* f : g->m_Followers) AsHood(f)->m_WeaponKind = 0;
    }
};

// The squad and follower counts leave out the leader of each side, so squad 5 against followers 2
// is six against three. The bounds are inclusive: equal ones demand an exact score, the others
// allow a band of 32 values such as 64 to 95.
struct ScoreCase {
    const char* what;
    int squad, followers;
    bool armed, shooting, onBase;
    int low, high;
};

TEST_F(GangsterFightsTest, TheArrestScoreWeighsNumbersArmsAndThePlace) {
    const ScoreCase cases[] = {
        {"unarmed gives up", 0, 0, false, false, false, 161, 161},
        {"armed and outnumbering on the base", 0, 5, true, false, true, 100000 - 64, 100000 - 33},
        {"a shooter off the base", 5, 0, true, true, false, 0, 0},
        {"six against three", 5, 2, true, false, false, 64, 95},
        {"one against four", 0, 3, true, false, false, -64, -33},
    };
    int32_t id = 300;
    for (const ScoreCase& c : cases) {
        CGangster* g = Party(1, id += 10, c.followers, m_Street);
        g->m_bIntelligence = 16;
        if (!c.armed) Disarm(g);
        if (c.shooting) g->m_pTask->m_Steps.PushFrontShoot(nullptr);
        // A reference to the map's own pointer, so assigning to it swaps the tile in place. Blocks
        // are 5 tiles wide and high: the quotient picks the block, the remainder the tile within
        // it.
        CMapTile*& slot = m_City->GetCell(m_Street.m_X / 5, m_Street.m_Y / 5)->At(m_Street.m_X % 5, m_Street.m_Y % 5);
        CMapTile* street = slot;
        CBusinessPremises base;
        base.m_BusinessType = 10;
        if (c.onBase) slot = &base;
        const int s = g->ArrestScore(Investigator(c.squad, East(2)));
        // The premises live only until the end of this round, so the street must be back before
        // then or the map would keep a dangling pointer.
        slot = street;
        EXPECT_GE(s, c.low) << c.what;
        EXPECT_LE(s, c.high) << c.what;
        g->m_Followers.Clear();
    }
}

TEST_F(GangsterFightsTest, AShooterShootsBackAndAnUnarmedPartyGivesUp) {
    // What the player's gangster says as he is taken (the stage moves the working folder; it is
    // put back).
    const auto said = [&](const std::function<void()>& taking) {
        const std::filesystem::path folder = std::filesystem::current_path();
        auto stage = std::make_unique<LoadedSoundStage>();
        m_City->m_pPlayerGang = Gang(1);
        taking();
        // The text is copied before the stage that holds it is destroyed, and the null check is
        // needed because a string cannot be built from a null pointer.
        const std::string line = stage->manager.PendingSpeech(0) ? stage->manager.PendingSpeech(0) : "";
        m_City->m_pPlayerGang = nullptr;
        stage.reset();
        std::filesystem::current_path(folder);
        return line;
    };
    CGangster* shooter = Party(1, 300, 0, m_Street);
    // A shoot step without a target is enough to make him count as shooting.
    shooter->m_pTask->m_Steps.PushFrontShoot(nullptr);
    CPoliceLieutenant* cop = Investigator(0, East(2));
    EXPECT_EQ(said([&] { EXPECT_EQ(shooter->BeArrested(cop), 0); }), "NoArrest");
    EXPECT_FALSE(shooter->IsHeld());
    EXPECT_EQ(shooter->BeArrested(Hood(2, 305, East(2))), 0) << "a hood takes nobody";

    // Custody spreads from the leader to both followers, and the order he was carrying out is
    // dropped.
    CGangster* g = Party(1, 310, 2, m_Street);
    Disarm(g);
    EXPECT_EQ(said([&] { EXPECT_EQ(g->BeArrested(cop), 1); }), "GotMe");
    EXPECT_TRUE(g->IsHeld());
    EXPECT_EQ(g->m_pCustodian, cop);
    for (CGangMember* f : g->m_Followers) EXPECT_TRUE(f->IsHeld());
    EXPECT_EQ(Posts(1, 6).size(), 1u) << "I've been arrested!";
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 0);

    CGangster* kidnapped = Party(1, 320, 0, m_Street);
    Disarm(kidnapped);
    // The captor's kind decides the outcome: the plain hood above got 0, while a rival gangster
    // succeeds and the victim's gang gets post 3 instead of the police arrest's post 6.
    EXPECT_EQ(kidnapped->BeArrested(Hood<CGangster>(2, 330, East(2))), 1);
    EXPECT_EQ(Posts(1, 3).size(), 1u) << "I've been kidnapped!";
    g->m_Followers.Clear();
}

// Both halves use the same rival, four tiles off, with no hostility or favour; only intelligence
// differs, 40 against 20. Clamping the mood at zero instead of letting it wrap would make the
// first half end like the second.
TEST_F(GangsterFightsTest, AStreetMeetingWithAMoodBelowZeroUsesThree) {
    CGangster* g = Party(1, 300, 0, m_Street);
    delete g->m_pTask;
    g->m_pTask = nullptr;
    Disarm(g);
    auto* rival = Hood<CGangster>(2, 310, East(4));
    g->SetHostility(2, 0);
    g->SetFavour(2, 0);
    g->m_bIntelligence = 40;  // 0 - 1 wraps to 3: the balance 3 brawls at once, far apart or not
    EXPECT_EQ(g->MeetRival(rival), 1);
    ASSERT_NE(g->FrontStep(), nullptr);
    EXPECT_EQ(g->FrontStep()->m_Kind, GOAL_CLOSE_COMBAT);

    CGangster* calm = Party(1, 320, 0, m_Street);
    delete calm->m_pTask;
    calm->m_pTask = nullptr;
    Disarm(calm);
    calm->SetHostility(2, 0);
    calm->SetFavour(2, 0);
    calm->m_bIntelligence = 20;  // mood 0, balance 0: too far apart, he keeps his distance
    EXPECT_EQ(calm->MeetRival(rival), 0);
}

// Followers without an opponent still get a close combat step, but its partner is null, so code
// reading that step must allow for it.
TEST_F(GangsterFightsTest, ABrawlOfThreeAgainstOneGivesOnlyTheGangsterAnOpponent) {
    CGangster* g = Party(1, 300, 2, m_Street);
    auto* single = Hood<CGangster>(2, 310, East(1));
    g->StartBrawl(single);
    ASSERT_EQ(g->FrontStep()->m_Kind, GOAL_CLOSE_COMBAT);
    EXPECT_EQ(g->FrontStep()->m_Data.m_Combat.m_pPartner, single);
    for (CGangMember* f : g->m_Followers) {
        ASSERT_EQ(f->FrontStep()->m_Kind, GOAL_CLOSE_COMBAT);
        EXPECT_EQ(f->FrontStep()->m_Data.m_Combat.m_pPartner, nullptr);
    }
    EXPECT_EQ(g->HasNoFightTarget(), 0);
    g->m_Followers.Clear();
}

// The leader's fists weigh 8, those of the three strongest followers 4, 2 and 1, and the sum is
// divided by 8. The followers with 1 and 2 count for nothing here. A tie is not a win: 38 beats 37
// but fails against 38.
TEST_F(GangsterFightsTest, StrengthTestsAndTheAssaultOfTheThreeStrongest) {
    CGangster* g = Party(1, 300, 5, m_Street);
    EXPECT_EQ(g->IsStrongEnough(Walker(East(1), 1, 0, 0)), 1) << "a citizen is no match";
    g->m_Skills[kFists] = 8;
    // Out of order on purpose: taking the first three unsorted would give (64 + 4 + 80 + 2) / 8 =
    // 18, and the assault on 37 would fail.
    const int fists[] = {1, 40, 2, 30, 20};
    int i = 0;
    for (CGangMember* f : g->m_Followers) AsHood(f)->m_Skills[kFists] = static_cast<uint8_t>(fists[i++]);
    // (8 x 8 + 40 x 4 + 30 x 2 + 20) / 8 = 38.
    auto* weaker = Hood(2, 320, East(1));
    weaker->m_Skills[kFists] = 37;
    EXPECT_EQ(g->ResolveAssault(weaker), 1);
    EXPECT_EQ(AsHood(g->m_Followers.m_Head->m_Element)->m_Skills[kFists], 40) << "sorted, strongest first";
    auto* equal = Hood(2, 321, East(1));
    equal->m_Skills[kFists] = 38;
    EXPECT_EQ(g->ResolveAssault(equal), 0);
    g->m_Followers.Clear();
}

// Event 4 from a rival is ignored while the business flag is set. Event 22 gets through, and its
// source picks the message: post 4 for a police lieutenant, post 5 for the gangster used here.
TEST_F(GangsterFightsTest, ABusinessRunnerOnlyHearsOfRaids) {
    CGangster* g = Party(1, 300, 0, m_Street);
    g->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
    auto* rival = Hood<CGangster>(2, 310, East(1));
    g->React(rival, 4);
    EXPECT_TRUE(Posts(1, 0).empty()) << "no under-attack message";
    g->React(Investigator(0, East(2)), 22);
    EXPECT_EQ(Posts(1, 4).size(), 1u) << "The police are raiding my site!";
    g->React(rival, 22);
    EXPECT_EQ(Posts(1, 5).size(), 1u) << "The F.B.I. are raiding my site!";
}

TEST_F(GangsterFightsTest, TenRivalsMakeAPartyOfTwoRetreatOrHoldBack) {
    // Codes 3 and 4 make the party of two call off its order, while code 0 only keeps it from
    // attacking. The factor of 20 keeps the leaders' ids apart from round to round.
    for (int code : {0, 3, 4}) {
        CGangster* g = Party(1, 300 + code * 20, 1, m_Street);
        auto* rival = Party(2, 400 + code * 20, 9, East(2));
        rival->m_pTask->m_Steps.PushFrontShoot(g);
        g->React(rival, static_cast<uint8_t>(code));
        // Order type 0 alone proves nothing, since an arrest leaves it too; the called-off flag is
        // what marks a retreat.
        const bool retreating = g->m_pTask && g->m_pTask->m_Order.m_Type == 0 &&
                                (g->m_pTask->m_Order.m_Flags & ORDER_CALLED_OFF);
        EXPECT_EQ(retreating, code != 0) << code;
        CAction* front = g->FrontStep();
        EXPECT_FALSE(front && front->m_Kind == GOAL_SHOOT) << "never attacks, code " << code;
        g->m_Followers.Clear();
        rival->m_Followers.Clear();
        // Both leaders leave the map so that the next round's leaders do not find them still in
        // the street.
        rival->RemoveFromTile();
        g->RemoveFromTile();
    }
}

// Four against one with stance 4 towards gang 2 normally brings order 26, a killing. The only
// difference in the second round is a policeman six tiles away, and that order is then not given.
TEST_F(GangsterFightsTest, AnUnbribedPolicemanKeepsTheRivalAlive) {
    for (bool watched : {false, true}) {
        CGangster* g = Party(1, watched ? 300 : 350, 3, m_Street);
        delete g->m_pTask;
        g->m_pTask = nullptr;
        Gang(1)->m_abStance[2] = 4;
        auto* rival = Hood<CGangster>(2, watched ? 310 : 360, East(2));
        delete rival->m_pTask;
        rival->m_pTask = nullptr;
        CPoliceman* cop = watched ? Policeman(East(6)) : nullptr;
        g->RespondToRival(rival, 0, 0);
        // The task was deleted above and may still be null when the party holds back, so it is
        // tested before its order is read.
        EXPECT_EQ(g->m_pTask != nullptr && g->m_pTask->m_Order.m_Type == 26, !watched) << watched;
        if (cop) cop->RemoveFromTile();
        rival->RemoveFromTile();
        g->m_Followers.Clear();
        g->RemoveFromTile();
    }
}

// With nobody about, the danger centre falls back to the gangster's own position; with a single
// policeman it is exactly his.
TEST_F(GangsterFightsTest, TheDangerCentreAndOutnumberingInTheStreet) {
    CGangster* g = Party(1, 300, 0, m_Street);
    EXPECT_EQ(g->FindDangerCentre(), g->m_Pos) << "nobody about";
    CPoliceman* cop = Policeman(East(2));
    EXPECT_EQ(g->FindDangerCentre(), cop->m_Pos);
    EXPECT_EQ(g->IsOutnumbering(East(1)), 1);
    EXPECT_EQ(g->IsLawWatching(g->m_Pos), 1);
    // Neither the policeman nor the place changes between the two checks, so the flag alone turns
    // the answer from 1 to 0.
    g->m_pTask->m_Order.m_Flags |= ORDER_UNCHECKED;
    EXPECT_EQ(g->IsLawWatching(g->m_Pos), 0) << "an unchecked order never sees the law";
}

}  // namespace

namespace {

TEST_F(GangsterFightsTest, ShotAtInACarAndABosslessHoodAsSource) {
    CGangster* g = Party(1, 300, 0, m_Street);
    auto* ride = new CAction(GOAL_VEHICLE);
    // A vehicle step counts as an interaction even with no vehicle set, and the attack must still
    // be reported from within it.
    ride->m_Data.m_Vehicle.m_pVehicle = nullptr;
    ride->m_Data.m_Vehicle.m_Phase = 2;
    g->m_pTask->m_Steps.PushFront(ride);
    ASSERT_TRUE(g->IsInInteraction());
    auto* loose = Hood(2, 310, East(2));  // a hood with no gangster over him
    g->React(loose, 4);
    EXPECT_EQ(Posts(1, 0).size(), 1u) << "I'm under attack!";
    // Drops the vehicle step so that the second reaction is not handled as that of a man in a car.
    g->m_pTask->m_Steps.Clear();
    g->React(loose, 3);  // answered as his own party's leader
    EXPECT_TRUE(g->IsAlive());
}

}  // namespace
