// The hood as a class: set-up draws, weapons and stocks, task types, skills and attitudes, the
// saved form, arrest and capture with their promotions, and leaving the gang.
#include <gtest/gtest.h>

#include <algorithm>

#include "datakit/quellatro/actions.h"
#include "hood_fixture.h"
#include "law/officials.h"
#include "map/stream_io.h"

namespace {

// Looks up the count kept for a weapon kind. The slots don't follow the kind numbers: kind 2 sits
// in slot 2, but kind 1 is in slot 3 and kind 10 in slot 0. A kind without a slot gives -1, which
// no expected count in these tests equals. Tests that write m_Stock directly must use the same
// mapping.
int StockOf(const int32_t (&stock)[6], int kind) {
    switch (kind) {
        case 10: return stock[0];
        case 9: return stock[1];
        case 2: return stock[2];
        case 1: return stock[3];
        case 3: return stock[4];
        default: return -1;
    }
}

// Two hoods are set up from the same profile row and the same seed, the first with both ranges at
// 0. His draws stop where the second hood's hostility and favour draws begin, so the test can
// replay just those.
TEST_F(HoodTest, InitialiseDrawsHostilityThenFavourPerGangAfterTheLooks) {
    SetGameConstant(43, 0);
    SetGameConstant(17, 0);
    auto* plain = Hood(1, 200, m_Street);
    GameRandomSeed(77);
    plain->InitialiseFromRow(2);
    // With both ranges 0 nothing is drawn: every gang gets the two bases.
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(plain->GetHostility(g), GameConstant(44));
        EXPECT_EQ(plain->GetFavour(g), GameConstant(18));
    }
    // With no attitude draws made, this state is the one reached after the looks and skills of row
    // 2. A different row or seed for the second hood would make it useless as a starting point.
    const uint32_t afterLooks = GameRandomState();

    SetGameConstant(43, 50);
    SetGameConstant(17, 40);
    auto* drawn = Hood(1, 201, m_Street);
    GameRandomSeed(77);
    drawn->InitialiseFromRow(2);
    // Seeding with the saved state resumes the sequence there. The loop must then draw in the
    // order of the code under test, hostility before favour for each gang in turn; swapping the
    // two would shift every later value.
    GameRandomSeed(afterLooks);
    for (int g = 0; g < 4; ++g) {
        const int hostility = GameConstant(44) + GameRandom() % 50;
        const int favour = GameConstant(18) + GameRandom() % 40;
        EXPECT_EQ(drawn->GetHostility(g), hostility) << g;
        EXPECT_EQ(drawn->GetFavour(g), favour) << g;
        // A new hood starts with his attitude already at its goal, so there is nothing to drift
        // towards yet.
        EXPECT_EQ(drawn->GetAttitude(g), drawn->GetAttitudeGoal(g));
    }
    const CCharGenProfile& row = m_City->m_CharGen.m_Profiles[2];
    for (int i = 0; i < 10; ++i) {
        EXPECT_GE(drawn->m_Skills[i], row.m_anSkillBase[i]);
        // The bound is exclusive: a base of 10 with a range of 5 gives skills from 10 to 14.
        EXPECT_LT(drawn->m_Skills[i], row.m_anSkillBase[i] + row.m_anSkillRange[i]);
        EXPECT_LE(drawn->m_Skills[i], 63);
    }
    EXPECT_GE(drawn->m_bSpriteVariant, 1);
    EXPECT_LE(drawn->m_bSpriteVariant, 3);
    // The animation set carries the look variant as its remainder by 4, so the two fields must be
    // changed together.
    EXPECT_EQ(drawn->m_AnimSet % 4, drawn->m_bSpriteVariant);
}

TEST_F(HoodTest, WeaponsNineAndTenGiveLookVariantZero) {
    for (uint8_t weapon : {0, 1, 3, 9, 10}) {
        auto* h = Hood(1, 210 + weapon, m_Street);
        // The weapon has to be in place before Initialise, which picks the look variant by it.
        h->m_WeaponKind = weapon;
        h->Initialise();
        if (weapon == 9 || weapon == 10) EXPECT_EQ(h->m_bSpriteVariant, 0) << int(weapon);
        else EXPECT_GE(h->m_bSpriteVariant, 1) << int(weapon);
        EXPECT_EQ(h->m_AnimSet % 4, h->m_bSpriteVariant);
    }
}

// One hood runs through the cases without a reset, so each kind meets the weapon left by the case
// before. Kind 6 comes after 4 and must leave 0, which shows that an unknown kind clears the
// weapon instead of keeping the old one.
TEST_F(HoodTest, SetWeaponTakesTheKindsItKnows) {
    struct Case {
        int kind, weapon;
        bool drawn;
    } cases[] = {{0, 0, false}, {1, 1, true}, {3, 3, true}, {4, 4, false}, {6, 0, false},
                 {9, 9, false}, {10, 10, false}, {11, 11, false}, {12, 0, false}, {255, 0, false}};
    auto* h = Hood(1, 220, m_Street);
    for (const Case& c : cases) {
        // This is 30, animation group 7 with variant 2. SetWeapon may change only the remainder: a
        // drawn weapon gives 29 to 31, the others 28, and dividing by 4 still yields 7.
        h->m_AnimSet = 4 * 7 + 2;
        h->SetWeapon(c.kind);
        EXPECT_EQ(h->m_WeaponKind, c.weapon) << c.kind;
        EXPECT_EQ(h->m_AnimSet / 4, 7) << c.kind;
        if (c.drawn) EXPECT_GE(h->m_bSpriteVariant, 1) << c.kind;
        else EXPECT_EQ(h->m_bSpriteVariant, 0) << c.kind;
        EXPECT_EQ(h->m_AnimSet % 4, h->m_bSpriteVariant);
    }
}

// A lost weapon is charged to one stock only. The team leader's is tried first and the gang's is
// used when he has none of that kind or there is no team leader. Team 2 and gang 5 become 1 and 5,
// team 0 and gang 5 become 0 and 4, and two zeros stay at 0 rather than going negative.
TEST_F(HoodTest, DroppingAndDyingTakeTheWeaponOffTheBooks) {
    CLieutenant* lt = Lieutenant(1, 230);
    struct Case {
        const char* name;
        bool teamLeader;
        int team, gang;
        int teamAfter, gangAfter;
    } cases[] = {
        {"the team's count", true, 2, 5, 1, 5},
        {"a team count of 0 takes the gang's", true, 0, 5, 0, 4},
        {"both 0: only the weapon goes", true, 0, 0, 0, 0},
        {"no team leader: the gang's", false, 3, 5, 3, 4},
    };
    int id = 231;
    for (const Case& c : cases) {
        for (bool dies : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dies ? " (dies)" : " (drops)"));
            // Each run needs a fresh hood because half of them die; the four cases take the ids
            // 231 to 238.
            auto* h = Hood(1, id++, m_Street);
            h->m_pTeamLeader = c.teamLeader ? lt : nullptr;
            h->SetWeapon(2);
            // The counts are written after SetWeapon, so the values checked below can have been
            // changed only by the drop or the death.
            lt->m_Stock[2] = c.team;
            Gang(1)->m_Stock[2] = c.gang;
            if (dies) h->Die();
            else h->DropWeapon();
            EXPECT_EQ(h->m_WeaponKind, 0);
            EXPECT_EQ(StockOf(lt->m_Stock, 2), c.teamAfter);
            EXPECT_EQ(StockOf(Gang(1)->m_Stock, 2), c.gangAfter);
        }
    }
    auto* dead = Hood(1, 250, m_Street);
    dead->SetStatus(kDead);
    // The field is written directly, and slot 3 holds the count for kind 1. Had Die run again for
    // a dead hood, the 4 would have dropped to 3.
    dead->m_WeaponKind = 1;
    Gang(1)->m_Stock[3] = 4;
    dead->Die();
    EXPECT_EQ(dead->m_WeaponKind, 1) << "a dead hood's Die does nothing";
    EXPECT_EQ(Gang(1)->m_Stock[3], 4);
}

// Die only starts the death: the status is kDying, not yet kDead, and the hood is entered in the
// city's m_ExtraTickPersons. His lieutenant is told through m_bTeamChanged that the team is no
// longer the same.
TEST_F(HoodTest, DyingMarksTheTeamChangedAndGoesOnTheLooseList) {
    CLieutenant* lt = Lieutenant(1, 260);
    auto* h = Hood(1, 261, m_Street);
    h->m_pTeamLeader = lt;
    h->m_HoodFlags |= HOOD_TEAM_DUTY;
    h->Die();
    EXPECT_EQ(lt->m_bTeamChanged, 1);
    EXPECT_TRUE(ListContains(m_City->m_ExtraTickPersons, static_cast<CPerson*>(h)));
    EXPECT_EQ(h->GetStatus(), kDying);
    lt->m_bTeamChanged = 0;
    lt->Die();
    EXPECT_FALSE(ListContains(m_City->m_ExtraTickPersons, static_cast<CPerson*>(lt))) << "hoods only";
}

// Bit n of the mask stands for task type n. Intelligence is a gate of its own: 31 fails even with
// every skill at 20 and every bit set, while 32 lets type 3 through with no skills. A type that
// needs several skills fails when one is short, as type 24 does without knives.
TEST_F(HoodTest, TaskTypesNeedIntelligenceAndTheirSkills) {
    auto* h = Hood(1, 270, m_Street);
    struct Case {
        uint8_t intelligence;
        std::vector<int> skills;  // set to 20, the others 0
        uint32_t mask;
        int expected;
    } cases[] = {
        {31, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, ~0u, 0},
        {32, {}, 1u << 3, 1},
        {32, {}, 1u << 1, 0},
        {32, {kKnives}, 1u << 1, 1},
        {32, {kBusiness}, 1u << 2, 0},
        {32, {kBusiness, kOrganization}, 1u << 9, 1},
        {32, {kFists, kStealth, kIntimidation}, 1u << 24, 0},
        {32, {kFists, kStealth, kIntimidation, kKnives}, 1u << 24, 1},
        {32, {}, (1u << 25) | (1u << 4), 1},
        {32, {kExplosives}, 1u << 25, 1},
    };
    for (const Case& c : cases) {
        h->m_bIntelligence = c.intelligence;
        for (uint8_t& s : h->m_Skills) s = 0;
        for (int s : c.skills) h->m_Skills[s] = 20;
        EXPECT_EQ(h->CanDoTaskTypes(c.mask), c.expected) << int(c.intelligence) << " mask " << c.mask;
    }
    // Intelligence is still 32 from the last case, so the refusal comes from the skill alone.
    h->m_Skills[kKnives] = 19;
    EXPECT_EQ(h->CanDoTaskTypes(1u << 1), 0) << "19 is short of 20";
}

TEST_F(HoodTest, SkillSlotsAndTheWrappingAttitudeGoal) {
    auto* h = Hood(1, 280, m_Street);
    h->m_bIntelligence = 200;
    const uint8_t skills[10] = {10, 60, 53, 52, 0, 0, 0, 63, 0, 2};
    for (int i = 0; i < 10; ++i) h->m_Skills[i] = skills[i];
    // The ten skills add up to 240 and intelligence enters as a quarter, 200 / 4 = 50. That makes
    // eleven parts, and 290 / 11 is 26 in whole numbers.
    EXPECT_EQ(h->GetAverageSkill(), (50 + 240) / 11);
    EXPECT_EQ(h->GetBestSkill(), 63);
    // The three are 60, 53 and 63. The 52 is there to show that a skill must be above it to count
    // as good.
    EXPECT_EQ(h->CountGoodSkills(), 3);
    h->m_Skills[7] = 0;
    h->m_Skills[1] = 0;
    h->m_Skills[2] = 0;
    EXPECT_EQ(h->GetBestSkill(), 52);
    // An outcome of 0 is counted as a failure and 5 as a success, and the code passed in is handed
    // back unchanged.
    EXPECT_EQ(h->RecordOutcome(0), 0);
    EXPECT_EQ(h->RecordOutcome(5), 5);
    EXPECT_EQ(h->m_Failures, 1);
    EXPECT_EQ(h->m_Successes, 1);

    SetGameConstant(70, 0);
    // Territory is kept in blocks of five tiles, hence the division. Only gang 2 is given the
    // hood's block, so gang 3 below is judged as being outside its territory.
    Gang(2)->m_Territory.SetBit(h->m_Pos.m_X / 5, h->m_Pos.m_Y / 5);
    h->SetFavour(2, 200);
    h->SetHostility(2, 10);
    // The goal is hostility less favour, held in a byte: 10 - 200 = -190, which wraps to 66.
    // Outside the territory 20 is added, so 250 - 0 + 20 = 270 wraps to 14. Clamping the result
    // would break both expectations.
    EXPECT_EQ(h->GetAttitudeGoal(2), 66);
    h->SetFavour(3, 0);
    h->SetHostility(3, 250);
    EXPECT_EQ(h->GetAttitudeGoal(3), (250 + 20) % 256) << "outside the territory";
    EXPECT_EQ(h->GetAttitudeGoal(15), 0);
}

// Plain fields and references go to separate streams. Comparing the bytes of a second save with
// the first also covers fields that have no check of their own here.
TEST_F(HoodTest, SaveLoadSaveGivesTheSameBytes) {
    CLieutenant* lt = Lieutenant(1, 300);
    auto* boss = Hood<CGangster>(1, 301, m_Street);
    auto* h = Hood(1, 302, m_Street);
    h->m_pCrewLeader = boss;
    h->m_pTeamLeader = lt;
    for (int i = 0; i < 10; ++i) h->m_Skills[i] = static_cast<uint8_t>(5 * i + 3);
    h->m_HoodFlags = HOOD_TEAM_DUTY;
    h->m_WeaponKind = 9;
    // 513 does not fit in one byte; a counter cut to a byte would come back as 1.
    h->m_Failures = 513;
    h->m_Successes = 7;
    h->m_ShotsFired = 4;
    CBuffer first, firstRefs;
    ASSERT_EQ(h->Save(first), 1);
    ASSERT_EQ(h->SaveRefs(firstRefs), 1);

    auto* copy = Keep(new CHood);
    // Writing leaves the position at the end of the buffer, so both streams must be rewound before
    // loading.
    first.Seek(0);
    firstRefs.Seek(0);
    ASSERT_EQ(copy->Load(first), 1);
    ASSERT_EQ(copy->LoadRefs(firstRefs), 1);
    EXPECT_EQ(copy->m_pCrewLeader, boss);
    EXPECT_EQ(copy->m_pTeamLeader, lt);
    EXPECT_EQ(copy->m_HoodFlags, HOOD_TEAM_DUTY);
    EXPECT_EQ(copy->m_Failures, 513);
    EXPECT_EQ(copy->m_ShotsFired, 0) << "not saved";
    CBuffer second, secondRefs;
    ASSERT_EQ(copy->Save(second), 1);
    ASSERT_EQ(copy->SaveRefs(secondRefs), 1);
    EXPECT_EQ(BytesOf(first), BytesOf(second));
    EXPECT_EQ(BytesOf(firstRefs), BytesOf(secondRefs));

    // References of the wrong class count as missing.
    h->m_pCrewLeader = nullptr;
    CBuffer wrong;
    // The qualified call writes only the base class's references. The two pairs a hood adds follow
    // by hand, each a 1 and then an id, crew leader first and team leader second. LoadRefs still
    // succeeds and leaves the unfitting pointers null.
    ASSERT_EQ(static_cast<CGangMember*>(h)->CGangMember::SaveRefs(wrong), 1);
    mapio::PutI32(wrong, 1);
    mapio::PutI32(wrong, h->m_Id);  // a hood where a gangster belongs
    mapio::PutI32(wrong, 1);
    mapio::PutI32(wrong, boss->m_Id);  // a gangster where a lieutenant belongs
    wrong.Seek(0);
    auto* confused = Keep(new CHood);
    ASSERT_EQ(confused->LoadRefs(wrong), 1);
    EXPECT_EQ(confused->m_pCrewLeader, nullptr);
    EXPECT_EQ(confused->m_pTeamLeader, nullptr);

    // A short stream or a place off the map fails the load.
    std::vector<uint8_t> bytes = BytesOf(first);
    CBuffer shortStream;
    // Dropping just the last byte is enough to make the load fail.
    shortStream.Write(bytes.data(), static_cast<uint32_t>(bytes.size() - 1));
    shortStream.Seek(0);
    EXPECT_EQ(Keep(new CHood)->Load(shortStream), 0);
    // Save writes the position without checking it; the refusal comes from Load.
    h->m_Pos = At(250, 10);
    CBuffer offMap;
    ASSERT_EQ(h->Save(offMap), 1);
    h->m_Pos = m_Street;
    offMap.Seek(0);
    EXPECT_EQ(Keep(new CHood)->Load(offMap), 0);
}

// Arrest replaces a hood who has no boss by a new object of higher rank with the same id, and the
// old object is marked deleted. With a team leader he becomes a gangster under that lieutenant,
// without one a lieutenant himself. Pointers to the old hood must not be used as the live member
// afterwards.
TEST_F(HoodTest, ArrestPromotesAHoodWithoutABoss) {
    CLieutenant* lt = Lieutenant(1, 400);
    auto* teamHood = Hood(1, 401, m_Street);
    teamHood->m_pTeamLeader = lt;
    lt->m_Hoods.AddUnique(teamHood);
    // A clever gangster alone against an investigator gives up.
    teamHood->m_bIntelligence = 200;
    auto* officer = Make<CPoliceLieutenant>(East(1));
    ASSERT_EQ(teamHood->BeArrested(officer), 1);
    EXPECT_EQ(teamHood->GetStatus(), kDeleted);
    EXPECT_FALSE(ListContains(lt->m_Hoods, static_cast<CGangMember*>(teamHood)));
    EXPECT_FALSE(ListContains(Gang(1)->m_Members, static_cast<CGangMember*>(teamHood)));
    ASSERT_EQ(lt->m_SubLeaders.m_Count, 1);
    CGangster* made = Keep(lt->m_SubLeaders.m_Head->m_Element);
    EXPECT_EQ(made->m_Kind, 28);
    EXPECT_EQ(made->m_Id, 401);
    EXPECT_EQ(m_City->FindObjectById(401), made) << "found again by id";
    EXPECT_EQ(made->IsHeld(), 1);

    auto* loose = Hood(1, 403, m_Street);
    loose->m_bIntelligence = 200;
    ASSERT_EQ(loose->BeArrested(officer), 1);
    // The gang already has lieutenant 400, so the promoted one is looked up by the id he kept.
    CLieutenant* promoted = nullptr;
    for (CLieutenant* l : Gang(1)->m_Lieutenants)
        if (l->m_Id == 403) promoted = l;
    ASSERT_NE(promoted, nullptr);
    Keep(promoted);
    EXPECT_EQ(promoted->m_Kind, 31);
    EXPECT_EQ(promoted->m_pTeamLeader, promoted);

    // Gang 15 means no gang, so there is no rank to promote him into and the arrest reports 0.
    auto* nobody = Hood(15, 404, m_Street);
    EXPECT_EQ(nobody->BeArrested(officer), 0);

    auto* boss = Hood<CGangster>(1, 405, m_Street);
    auto* follower = Hood(1, 406, m_Street);
    follower->m_pCrewLeader = boss;
    follower->m_WeaponKind = 1;
    // Both men carry kind 1, counted in slot 3. Only the boss is taken and disarmed, so the count
    // falls from 2 to 1, not to 0.
    Gang(1)->m_Stock[3] = 2;
    boss->m_WeaponKind = 1;
    boss->m_bIntelligence = 200;
    EXPECT_EQ(follower->BeArrested(officer), 1);
    EXPECT_EQ(boss->IsHeld(), 1) << "the boss is taken for his hood";
    EXPECT_EQ(follower->IsHeld(), 0);
    EXPECT_EQ(boss->m_WeaponKind, 0);
    EXPECT_EQ(Gang(1)->m_Stock[3], 1);
}

TEST_F(HoodTest, TakenAwayAHoodBecomesAGangsterOfTheFirstLieutenant) {
    auto* taker = Hood<CGangster>(2, 500, East(1));  // armed: the party surrenders
    auto* loneGang = Hood(1, 501, m_Street);
    ASSERT_EQ(loneGang->BeTakenAway(taker), 1);
    ASSERT_EQ(Gang(1)->m_Lieutenants.m_Count, 1) << "no lieutenant yet: it becomes one";
    CLieutenant* first = Keep(Gang(1)->m_Lieutenants.m_Head->m_Element);
    EXPECT_EQ(first->m_Id, 501);
    EXPECT_EQ(first->m_dwMemberFlags.m_bCaptive, 1);

    // He has no team leader of his own, yet the gang now has a lieutenant, so he becomes a
    // gangster beneath that one instead of a second lieutenant.
    auto* next = Hood(1, 502, m_Street);
    ASSERT_EQ(next->BeTakenAway(taker), 1);
    ASSERT_EQ(first->m_SubLeaders.m_Count, 1);
    CGangster* made = Keep(first->m_SubLeaders.m_Head->m_Element);
    EXPECT_EQ(made->m_Id, 502);
    EXPECT_EQ(next->GetStatus(), kDeleted);

    // A hood of no gang is not replaced: the same object is marked captive, and a null taker is
    // accepted.
    auto* free = Hood(15, 503, m_Street);
    EXPECT_EQ(free->BeTakenAway(nullptr), 1);
    EXPECT_EQ(free->m_dwMemberFlags.m_bCaptive, 1);
}

TEST_F(HoodTest, LeavingTheGangAngersTheHoodAndPutsHimForHire) {
    auto* h = Hood(1, 600, m_Street);
    h->SetHostility(1, 250);
    CLieutenant* lt = Lieutenant(1, 601);
    h->m_pTeamLeader = lt;
    // He is taken off the member list before LeaveGang is called, while his boss pointer is still
    // set; LeaveGang then moves that pointer to m_pFormerBoss.
    Gang(1)->m_Members.Remove(h);
    h->LeaveGang();
    // Hostility stops at 255 here; wrapping from 250 would have turned an angry hood into a
    // friendly one.
    EXPECT_EQ(h->GetHostility(1), 255);
    EXPECT_EQ(h->GetGang(), 15);
    EXPECT_EQ(h->m_pFormerBoss, Gang(1));
    EXPECT_EQ(h->m_pBoss, nullptr);
    EXPECT_EQ(h->m_pTeamLeader, nullptr);
    EXPECT_TRUE(ListContains(m_City->m_HirePool, static_cast<CGangMember*>(h)));
    EXPECT_EQ(h->GetStatus(), kAlive);
    m_City->m_HirePool.Remove(h);

    auto* held = Hood(1, 602, m_Street);
    held->m_dwMemberFlags.m_bHeld = 1;
    held->SetStatus(kDying);
    Gang(1)->m_Members.Remove(held);
    held->LeaveGang();
    EXPECT_EQ(held->GetStatus(), kDeleted) << "a member who is not alive leaves the world";
    EXPECT_FALSE(ListContains(m_City->m_HirePool, static_cast<CGangMember*>(held)));
}

}  // namespace

namespace {

TEST_F(HoodTest, ReferencesFollowAReplacedLeaderAndDropADeadOne) {
    CLieutenant* lt = Lieutenant(1, 700);
    auto* boss = Hood<CGangster>(1, 701, m_Street);
    auto* h = Hood(1, 702, m_Street);
    h->m_pTeamLeader = lt;
    h->m_pCrewLeader = boss;
    auto* replacement = Keep(new CLieutenant);
    // AssignFrom carries the old lieutenant's data over, and the new object takes his place in the
    // gang's list before the references are resolved. The dead boss has no such successor, so that
    // pointer is cleared.
    replacement->AssignFrom(*lt);
    Gang(1)->m_Lieutenants.Remove(lt);
    Gang(1)->m_Lieutenants.AddUnique(replacement);
    lt->SetStatus(kDeleted);
    boss->SetStatus(kDead);
    h->ResolveReferences();
    EXPECT_EQ(h->m_pTeamLeader, replacement);
    EXPECT_EQ(h->m_pCrewLeader, nullptr);
}

}  // namespace

namespace {

// The generated data the hood reads: its set-up ranges draw something, every profile keeps its
// skills within 0..63, each weapon a hood carries has a hit and damage row that can strike,
// and the animation table has an entry in column 50 (the arrest pose).
TEST(HoodData, TheGeneratedTablesSuitTheHood) {
    namespace dq = datakit::quellatro;
    const std::vector<int32_t> constants = dq::defaultConstants();
    // Constants are numbered from 1 but stored from 0, hence the subtraction. Numbers 17 and 43
    // are the favour and hostility ranges, where 0 would mean no draw.
    for (int range : {17, 43}) EXPECT_GT(constants.at(size_t(range - 1)), 0) << "constant " << range;
    for (const dq::CharGenRow& r : dq::defaultCharGen())
        for (int i = 0; i < 10; ++i) {
            EXPECT_GE(r.skillBase[i], 0);
            EXPECT_GE(r.skillRange[i], 1) << "skill " << i;
            // The highest skill is base + range - 1, so a base of 40 allows a range of up to 24.
            EXPECT_LE(r.skillBase[i] + r.skillRange[i] - 1, 63) << "skill " << i;
        }
    const dq::CombatRows hits = dq::defaultHitRows(), damage = dq::defaultDamageRows();
    for (int weapon : {1, 2, 3, 9, 10}) {
        SCOPED_TRACE(weapon);
        const int row = CCombatTables::WeaponRow(weapon);
        // The row is checked against both tables before it is used as an index, since operator[]
        // does not check it.
        ASSERT_GE(row, 0);
        ASSERT_LT(size_t(row), hits.size());
        ASSERT_LT(size_t(row), damage.size());
        EXPECT_GT(hits[size_t(row)].at(1), 0) << "a hit one tile away";
        ASSERT_GE(damage[size_t(row)].size(), 16u);
        // Columns 8 to 15 are the eight damage codes for one tile away, which is why the row must
        // hold at least 16. One code of 3 or 4 among them is enough for the weapon to strike.
        const auto first = damage[size_t(row)].begin() + 8;
        EXPECT_TRUE(std::any_of(first, first + 8, [](int32_t code) { return code == 3 || code == 4; }))
            << "a strike one tile away";
    }
    const dq::ActionTable actions = dq::defaultActions();
    EXPECT_GE(actions.entries[0][50], 0);
}

}  // namespace
