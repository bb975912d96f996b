// The policeman: his set-up by the police strictness, his weapon, his flag groups, his copies
// and his saved form.
#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/buffer.h"
#include "foundation/random.h"
#include "known_objects.h"
#include "law/officials.h"
#include "people/tests/officials_fixture.h"

namespace {

// Drives the policeman's code inside the fixture's city, whose strictness, numbered game constants
// and police chief serve as shared input. Initialise draws his skill, aim and toughness at random
// within limits set by the strictness, so strictness and seed must be in place before it runs. The
// gang flags are bit masks, one bit per gang. Copying goes through Assign with a level from 1 to
// 5. Saving takes two passes, Save and then SaveRefs, and loading must read them back in the same
// order.
class PolicemanTest : public OfficialsTest {};

TEST_F(PolicemanTest, SkillStaysInTheBandOfTheStrictnessAndChoosesTheWeapon) {
    struct Band {
        uint8_t strictness;
        int most;  // the highest skill the band allows
        int aimLeast, aimMost;
    };
    // A strictness of 7 is outside the three known bands and is expected to behave like 1.
    for (const Band& b : {Band{0, 191, 5, 30}, Band{1, 219, 5, 40}, Band{2, 255, 15, 55}, Band{7, 219, 5, 40}}) {
        m_City->m_PoliceStrictness = b.strictness;
        // Reseeding for each band makes it draw from the same sequence, so the 400 samples are
        // repeatable.
        GameRandomSeed(11);
        int highest = 0, aimLow = 255, aimHigh = 0;
        for (int i = 0; i < 400; ++i) {
            CPoliceman* p = Make<CPoliceman>(m_Home);
            p->Initialise();
            highest = std::max<int>(highest, p->m_Skill);
            // Aim and toughness share the same limits, so one running minimum and one maximum
            // cover both.
            aimLow = std::min<int>(aimLow, std::min(p->m_Aim, p->m_Toughness));
            aimHigh = std::max<int>(aimHigh, std::max(p->m_Aim, p->m_Toughness));
            ASSERT_EQ(p->m_WeaponKind, CPoliceman::WeaponForSkill(p->m_Skill));
            ASSERT_EQ(p->m_AnimRow, p->m_WeaponKind);
            ASSERT_EQ(p->m_Kind, 17);
            ASSERT_EQ(p->GetSex(), 0) << "every policeman is male";
        }
        EXPECT_LE(highest, b.most) << "strictness " << int(b.strictness);
        // For strictness 0 the best of the 400 must lie in 184 to 191; a band cut too low would
        // pass the upper check alone.
        EXPECT_GT(highest, b.most - 8) << "the band's top is reached";
        EXPECT_GE(aimLow, b.aimLeast);
        EXPECT_LE(aimHigh, b.aimMost);
    }
    struct Weapon {
        int skill, kind;
    };
    // The pairs sit on either side of each threshold: 62 and 63, then 158 and 159, with the ends 0
    // and 255.
    for (const Weapon& w : {Weapon{0, 9}, Weapon{62, 9}, Weapon{63, 2}, Weapon{158, 2}, Weapon{159, 1}, Weapon{255, 1}})
        EXPECT_EQ(CPoliceman::WeaponForSkill(w.skill), w.kind) << "skill " << w.skill;
}

TEST_F(PolicemanTest, FlagGroupsAnswerOnlyForTheFourGangs) {
    CPoliceman p;
    // Gang numbers outside 0 to 3 must be ignored without setting a stray bit.
    p.SetOnPayroll(5);
    p.SetOnPayroll(-1);
    EXPECT_EQ(p.m_PayrollGangs, 0);
    p.SetOnPayroll(2);
    EXPECT_EQ(p.IsOnPayroll(2), 1);
    EXPECT_EQ(p.IsOnPayroll(4), 0);
    p.ClearOnPayroll(2);
    EXPECT_EQ(p.IsOnPayroll(2), 0);
    p.SetInvestigating(3);
    p.SetInvestigating(7);
    // Gang 3 is bit 1 << 3, which is 8; the call for gang 7 added nothing.
    EXPECT_EQ(p.m_InvestigatedGangs, 8);
    EXPECT_EQ(p.IsInvestigating(3), 1);
    EXPECT_EQ(p.IsInvestigating(7), 0);
    p.ClearInvestigating();
    EXPECT_EQ(p.IsInvestigating(3), 0);
    CGangMember member;
    member.m_dwMemberFlags.m_nMemberGang = 1;
    // The approach is recorded even though it returns 0.
    EXPECT_EQ(p.Approach(&member), 0) << "no leader to pass it to";
    EXPECT_EQ(p.WasApproachedBy(1), 1);
    p.NewWeek();
    EXPECT_EQ(p.WasApproachedBy(1), 0) << "cleared every week";
}

TEST_F(PolicemanTest, AttitudeGoalWrapsAndWitnessWeightScales) {
    SetGameConstant(72, 10);
    CPoliceman p;
    Bytes(p, 0, 250, 0);
    // The goal is kept in a byte: 250 - 0 + 10 is 260, which wraps to 4. For gang 1 below, 100 -
    // 30 + 10 gives 80 with no wrap.
    EXPECT_EQ(p.GetAttitudeGoal(0), 4);
    Bytes(p, 1, 100, 30);
    EXPECT_EQ(p.GetAttitudeGoal(1), 80);
    EXPECT_EQ(p.GetAttitudeGoal(4), 0);
    p.ResetAttitudes();
    // Resetting moves the attitude straight to its goal, the wrapped 4 included.
    EXPECT_EQ(p.GetAttitude(0), 4);
    SetGameConstant(113, 7);
    SetGameConstant(114, 51);
    const int net = p.GetNetHostility(1);
    // Constant 113 is the base and 114 a share out of 255. With 51 a fifth of the net hostility is
    // added, so a net of 50 would give 7 + 10 = 17. Multiplying first matters, as 51 / 255 alone
    // is 0 in integers.
    EXPECT_EQ(p.GetWitnessWeight(1), 7 + net * 51 / 255);
}

TEST_F(PolicemanTest, TheFiveCopiesTakeWhatTheirLevelSays) {
    CPoliceman source;
    source.m_Skill = 90;
    source.m_WeaponKind = 2;
    source.m_Aim = 33;
    source.m_Toughness = 44;
    source.m_PayrollGangs = 3;
    source.m_SuspendedTasks.PushBack(new CTask);
    CPoliceLieutenant leader;
    source.m_pLeader = &leader;
    source.m_pChief = m_City->m_pPoliceChief;
    source.m_Pos = CMapPos(12, 13, 14, 15);
    // With the constant at 0, the attitude goal for gang 0 is plainly 100 - 10 = 90.
    SetGameConstant(72, 0);
    Bytes(source, 0, 100, 10);
    for (int variant = 1; variant <= 5; ++variant) {
        CPoliceman copy;
        // Kind and aim start at values the source does not have, so the checks can tell a field
        // that Assign writes from one it leaves alone.
        copy.m_Kind = 3;
        copy.m_Aim = 1;
        copy.Assign(source, variant);
        // Levels 4 and 5 carry over skill, weapon, tasks and leader; levels 3 and 5 reset the
        // attitude to its goal instead of copying it.
        const bool own = variant >= 4, reset = variant == 3 || variant == 5;
        EXPECT_EQ(copy.m_Kind, 17) << variant;
        EXPECT_EQ(copy.m_Pos, source.m_Pos) << variant;
        EXPECT_EQ(copy.m_Skill, own ? 90 : 0) << variant;
        EXPECT_EQ(copy.m_WeaponKind, own ? 2 : 0) << variant;
        EXPECT_EQ(copy.m_SuspendedTasks.GetCount(), own ? 1 : 0) << variant;
        EXPECT_EQ(copy.m_pLeader, own ? &leader : nullptr) << variant;
        EXPECT_EQ(copy.m_Aim, 1) << "never copied";
        EXPECT_EQ(copy.m_PayrollGangs, 0) << "never copied";
        if (variant >= 3) {
            EXPECT_EQ(copy.GetAttitude(0), reset ? 90 : source.GetAttitude(0)) << variant;
        }
    }
}

TEST_F(PolicemanTest, SavedFormKeepsTasksWeaponAndFlagsButNotTheWeeksCounts) {
    CPoliceman p;
    p.m_Id = 4100;
    p.Initialise();
    p.m_SuspendedTasks.PushBack(new CTask);
    p.m_SuspendedTasks.PushBack(new CTask);
    p.SetOnPayroll(1);
    p.SetInvestigating(2);
    p.m_ShotsFired = 3;
    p.m_ApproachedGangs = 5;
    CPoliceLieutenant* leader = Make<CPoliceLieutenant>(m_Home);
    leader->m_Id = 4101;
    // The leader is saved as a reference, so he must be registered under his id for LoadRefs to
    // find him.
    RegisterObject(*m_City, leader);
    p.m_pLeader = leader;
    p.m_pChief = m_City->m_pPoliceChief;
    m_City->m_pPoliceChief->m_Id = 4102;

    CBuffer s;
    ASSERT_EQ(p.Save(s), 1);
    ASSERT_EQ(p.SaveRefs(s), 1);
    s.Seek(0);
    CPoliceman back;
    ASSERT_EQ(back.Load(s), 1);
    ASSERT_EQ(back.LoadRefs(s), 1);
    EXPECT_EQ(back.m_Kind, 17);
    EXPECT_EQ(back.m_Skill, p.m_Skill);
    EXPECT_EQ(back.m_Aim, p.m_Aim);
    EXPECT_EQ(back.m_Toughness, p.m_Toughness);
    EXPECT_EQ(back.m_WeaponKind, p.m_WeaponKind);
    EXPECT_EQ(back.m_SuspendedTasks.GetCount(), 2);
    EXPECT_EQ(back.IsOnPayroll(1), 1);
    EXPECT_EQ(back.IsInvestigating(2), 1);
    // Saved with 3 shots and approach mask 5, both come back as 0.
    EXPECT_EQ(back.m_ShotsFired, 0);
    EXPECT_EQ(back.m_ApproachedGangs, 0);
    EXPECT_EQ(back.m_pLeader, leader);
    EXPECT_EQ(back.m_pChief, m_City->m_pPoliceChief);
    // Loading must consume exactly the bytes that saving wrote; a field missing on either side
    // would shift the position.
    EXPECT_EQ(s.GetPosition(), s.GetSize());

    // A chief's id that finds some other person leaves the chief unset.
    CBuffer refs;
    p.m_pChief = nullptr;
    ASSERT_EQ(p.SaveRefs(refs), 1);
    refs.Seek(0);
    CPoliceman none;
    ASSERT_EQ(none.LoadRefs(refs), 1);
    EXPECT_EQ(none.m_pChief, nullptr);
    // Both policemen are locals, so they leave their tiles before going out of scope.
    p.RemoveFromTile();
    back.RemoveFromTile();
}

TEST_F(PolicemanTest, RemovalFromTheWorldDropsTheLeaderAndTheSuspendedTasks) {
    CPoliceman* p = Make<CPoliceman>(m_Home);
    CPoliceLieutenant leader;
    p->m_pLeader = &leader;
    p->m_SuspendedTasks.PushBack(new CTask);
    p->RemoveFromWorld();
    EXPECT_EQ(p->m_pLeader, nullptr);
    EXPECT_EQ(p->m_SuspendedTasks.GetCount(), 0);
    // Takes him out of the city's deletion queue, so that it no longer refers to him after the
    // test.
    m_City->m_DeleteQueue.Remove(p);
}

}  // namespace
