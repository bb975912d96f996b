// The person operations a gangster and a lieutenant answer for their whole party, each reached
// through the plain person (or entity, gang member or hood) the rest of the program holds them
// by, and the gangster's own operations, which a lieutenant answers for his team; and a
// policeman's answer to a gangster's assault, which sends his investigator after the gangster.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ai/gang_leader.h"
#include "gang/followers.h"
#include "gang/gangster.h"
#include "gang/lieutenant.h"
#include "gang/tests/lieutenant_fixture.h"
#include "known_objects.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/plot.h"
#include "movement/vehicle_kinds.h"
#include "people/action.h"
#include "people/person_group.h"
#include "people/task.h"

namespace {

// Runs a table of party operations against a freshly built party, first led by a gangster and then
// by a lieutenant, and compares the two where their answers differ. The rows up to Attack call
// through a pointer to a base class, so the answer has to come by virtual dispatch; those from
// RemoveMemberById on call through the gangster. The city and its gangs are shared by the passes
// of the table, which is why many checks put back lists, runners and car pointers before they end.
// Two further tests queue an order instead and tick the gang until its effects show.
class GangsterSlotsTest : public LieutenantTest {
protected:
    /// A party leader of class T (gangster or lieutenant) of the gang on the street k tiles
    /// east, unarmed, with two armed hoods of his own beside him.
    template <class T>
    T* Party(int32_t id, int gang = 1, int k = 2) {
        // The leader takes `id` and his hoods `id + 1` and `id + 2`, so Party(2000) uses 2000 to
        // 2002. A caller that adds people of its own has to number them beyond that.
        T* g = Hood<T>(gang, id, East(k));
        g->m_WeaponKind = 0;
        for (int i = 0; i < 2; ++i) {
            CHood* h = Hood(gang, id + 1 + i, East(k));
            delete h->m_pTask;  // free to follow him
            h->m_pTask = nullptr;
            // He leaves the gang's own list before he joins the crew, so that he stands in one of
            // the two at a time. Later checks rely on this: finding a follower in m_Members again
            // proves that an operation gave him back to the gang.
            Gang(gang)->m_Members.Remove(h);
            h->m_pCrewLeader = g;
            g->m_Followers.AddUnique(h);
        }
        Gang(gang)->m_Members.Remove(g);
        // The branch is chosen at compile time because the lists hold different types: a CGangster
        // pointer could not be added to m_Lieutenants. A lieutenant is also made the leader of his
        // own team.
        if constexpr (std::is_same_v<T, CLieutenant>) {
            Gang(gang)->m_Lieutenants.AddUnique(g);
            g->m_pTeamLeader = g;
        } else {
            Gang(gang)->m_Gangsters.AddUnique(g);
        }
        return g;
    }
    // Neither helper tests for a missing node, so First needs at least one follower and Second
    // two. A check whose operation empties the crew has to fetch the hood before the call.
    static CHood* First(CGangster* g) { return AsHood(g->m_Followers.m_Head->m_Element); }
    static CHood* Second(CGangster* g) { return AsHood(g->m_Followers.m_Head->m_Next->m_Element); }
    static CAction* Front(CPerson* p) { return p->FrontStep(); }
    // Puts a fight straight at the front of a person's steps, so a check can start from a brawl
    // without playing out the attack. EnsureTask comes first because Party leaves the hoods
    // without a task, and the step is pushed through m_pTask.
    static void PushCloseCombat(CPerson* p, CPerson* partner) {
        p->EnsureTask();
        auto* a = new CAction(GOAL_CLOSE_COMBAT);
        a->m_Data.m_Combat.m_pPartner = partner;
        a->m_Data.m_Combat.m_Phase = 7;
        p->m_pTask->m_Steps.PushFront(a);
    }
    /// A place on the map neither walkable street nor a building tile.
    CMapPos OffStreet() const {
        // Searches row by row, keeping two tiles away from the edges of the 200 by 160 map. If
        // nothing fits, the default position comes back, whose m_X is -1, and the caller has to
        // test for that.
        for (int y = 2; y < 158; ++y)
            for (int x = 2; x < 198; ++x) {
                const CMapPos p = At(x, y);
                if (!p.IsWalkable() && !p.IsOnBuildingTile()) return p;
            }
        return CMapPos();
    }

    /// A business tile found on the map, run by the gangster from his home there.
    CPlot* RunBusinessAtHome(CGangster* g) {
        // The cast yields null for an empty tile as well as for one that is no plot, so both are
        // passed over. The scan starts from the same corner at each call and stops at the first
        // match, so successive parties get the same plot as long as the map is unchanged.
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                if (auto* plot = dynamic_cast<CPlot*>(m_City->GetTile(x, y)); plot && plot->GetKind() == 3) {
                    // Home, runner and flag are set together, so that the gangster and the plot
                    // agree about who runs the business and where. The narrowing is harmless, as x
                    // stays below 200 and y below 160.
                    g->m_HomeX = static_cast<uint8_t>(x);
                    g->m_HomeY = static_cast<uint8_t>(y);
                    plot->SetRunner(g);
                    g->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
                    return plot;
                }
        return nullptr;
    }
    /// The week's takings of 40 left after the settling operation of an order of the type.
    static int32_t Settle(CGangster* g, void (CGangster::*settle)(COrder&), int type) {
        // A call through a pointer to a virtual member still picks the override of the object's
        // own class. That is how &CGangster::SettleRaiding can turn the 40 into 0 for a gangster
        // and leave it at 40 for a lieutenant.
        COrder o = Order(type, 1);
        g->m_WeekTakings = 40;
        (g->*settle)(o);
        return g->m_WeekTakings;
    }
    // Looks through the whole list and not just at the front, since an operation may put other
    // steps before the one sought. A person without a list starts with `more` at 0 and gives
    // false.
    static bool Queues(CPerson* p, int kind) {
        CActionQueue* q = p->Steps();
        CAction* a = nullptr;
        for (int more = q ? q->GetFirst(a) : 0; more; more = q->GetNext(a))
            if (a->m_Kind == kind) return true;
        return false;
    }
    // One row of the table. The number and the name merely label failures; what is called is
    // decided by the body of `check` alone.
    struct Slot {
        int slot;
        const char* name;
        /// Runs the operation through a base and checks the party's answer; `lieutenant` tells
        /// which class the leader is, for the slots whose answer differs between the two.
        std::function<void(CGangster*, bool lieutenant)> check;
    };
};

TEST_F(GangsterSlotsTest, EachPartySlotReachedThroughTheBaseIsTheOwnersOverride) {
    LoadCloseCombatMoves();
    const Slot slots[] = {
        {17, "IsNear",
         [&](CGangster* g, bool) {
             // The leader stands at East(2) and the other hood at East(7), five tiles apart:
             // inside a reach of ten but outside one of three. The same pair therefore gives 1
             // without the business flag and 0 with it.
             CHood* other = Hood(2, g->m_Id + 50, East(7));
             CEntity* e = g;
             EXPECT_EQ(e->IsNear(other), 1) << "the hood's ten tiles";
             g->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
             EXPECT_EQ(e->IsNear(other), 0) << "running a business: the entity's three";
             g->m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
         }},
        {24, "PostEvent",
         [&](CGangster* g, bool) {
             CEntity* e = g;
             e->PostEvent(First(g), 4);
             EXPECT_EQ(g->m_EventQueue.GetCount(), 1) << "queued for the gangster's own events";
             // The queued event names a hood of this party, so it is taken out again once it has
             // been counted.
             g->m_EventQueue.RemoveAll();
         }},
        {30, "GetAttitudeGoal",
         [&](CGangster* g, bool lieutenant) {
             CEntity* e = g;
             g->SetHostility(2, 30);
             g->SetFavour(2, 10);
             // The answer depends on the ground he stands on, so that share is worked out here and
             // not assumed. Outside gang 2's territory the gangster's goal is 50 + 20 + 20 = 90
             // and the lieutenant's 10 + 20 + 20 = 50; inside it they are 70 and 30. Gang 4, for
             // which nothing was set, gives 0.
             const int outside = g->m_Pos.IsInGangTerritory(2) ? 0 : 20;
             EXPECT_EQ(e->GetAttitudeGoal(2), (lieutenant ? 10 : 50) + outside + 20);
             EXPECT_EQ(e->GetAttitudeGoal(4), 0);
         }},
        {33, "Replan",
         [&](CGangster* g, bool) {
             CPerson* p = g;
             p->Replan();
             ASSERT_NE(g->m_pTask, nullptr);
             EXPECT_EQ(g->m_pTask->m_Order.m_Type, 0);
             EXPECT_EQ(g->m_pTask->m_Order.m_TargetPos, g->m_Pos) << "an empty order where he stands";
         }},
        {36, "Wound",
         [&](CGangster* g, bool) {
             CPlot* plot = RunBusinessAtHome(g);
             ASSERT_NE(plot, nullptr);
             CPerson* p = g;
             p->SetOnFire();
             EXPECT_EQ(plot->GetRunner(), static_cast<CEntity*>(Gang(1)))
                 << "the business goes back to the boss";
             // The plot belongs to the city and outlives this check. The lieutenant's pass finds
             // the same tile again, so it must not start with the runner left by the gangster's
             // pass.
             plot->SetRunner(nullptr);
         }},
        {39, "ResetAttitudes",
         [&](CGangster* g, bool) {
             CPerson* p = g;
             g->SetHostility(3, 40);
             p->ResetAttitudes();
             // The expected value is read from GetAttitudeGoal after the reset, so the check needs
             // no fixed number and holds on any ground.
             EXPECT_EQ(g->GetAttitude(3), g->GetAttitudeGoal(3));
         }},
        {40, "DropEmptyGroup",
         [&](CGangster* g, bool) {
             auto* group = new CTeamGroup;
             m_City->m_Groups.AddUnique(group);
             group->AddMember(g);
             g->m_pGroup = group;
             // The group is marked empty while the leader is still its member, and he gets a
             // waiting step, so that the call has something to clear. His task has to survive with
             // no steps in it, and his group pointer has to stay.
             group->MarkEmpty();
             g->EnsureTask();
             g->m_pTask->m_Steps.PushFrontWait(0, 50);
             CPerson* p = g;
             p->DropEmptyGroup();
             ASSERT_NE(g->m_pTask, nullptr);
             EXPECT_EQ(Front(g), nullptr) << "the steps go";
             EXPECT_EQ(g->m_pGroup, group) << "the party's own rule keeps the group";
             // He is taken out of the group before his pointer to it is cleared, so that the
             // group, which stays in the city's list, does not go on counting him as a member.
             group->RemoveMember(g);
             g->m_pGroup = nullptr;
         }},
        {42, "MeetRival",
         [&](CGangster* g, bool) {
             CHood* rival = Hood(2, g->m_Id + 51, East(3));
             // The fight is given to a follower, not to the leader. The answer 1 must then come
             // from looking at the party, and the leader's own front step shows whether he wrongly
             // started a second fight.
             PushCloseCombat(First(g), rival);
             CPerson* p = g;
             EXPECT_EQ(p->MeetRival(rival), 1) << "already at it";
             EXPECT_FALSE(Front(g) && Front(g)->m_Kind == GOAL_CLOSE_COMBAT)
                 << "no fight of the person's own";
             // A hood of the party lets his leader answer.
             CPerson* hood = Second(g);
             EXPECT_EQ(hood->MeetRival(rival), 1);
             EXPECT_FALSE(Front(hood) && Front(hood)->m_Kind == GOAL_CLOSE_COMBAT);
         }},
        {43, "Hurry",
         [&](CGangster* g, bool) {
             // The check reads the run flag through each hood's m_pTask, which Party has left
             // null, so the tasks are made before the call.
             for (CGangMember* f : g->m_Followers) f->EnsureTask();
             g->EnsureTask();
             CPerson* p = g;
             p->Hurry();
             for (CGangMember* f : g->m_Followers) EXPECT_TRUE(f->m_pTask->m_Order.m_Flags & ORDER_RUN);
         }},
        {44, "IsInCloseCombat",
         [&](CGangster* g, bool) {
             CPerson* p = g;
             EXPECT_EQ(p->IsInCloseCombat(), 0);
             // The second hood fights, not the first, so a search that stopped after the first
             // follower would still answer 0. The shooting check below picks its hood in the same
             // way.
             PushCloseCombat(Second(g), Hood(2, g->m_Id + 52, East(3)));
             EXPECT_EQ(p->IsInCloseCombat(), 1) << "a hood of his fights";
         }},
        {45, "GetShootingTargetGang",
         [&](CGangster* g, bool) {
             CHood* rival = Hood(2, g->m_Id + 53, East(3));
             Second(g)->EnsureTask();
             Second(g)->m_pTask->m_Steps.PushFrontShoot(rival);
             CPerson* p = g;
             EXPECT_EQ(p->GetShootingTargetGang(), 2) << "his second hood shoots at gang 2";
         }},
        {46, "Stagger",
         [&](CGangster* g, bool) {
             for (CGangMember* f : g->m_Followers) f->SetAction(20);
             CPerson* p = g;
             p->Stagger();
             for (CGangMember* f : g->m_Followers) EXPECT_EQ(f->m_dwPersonFlags.m_nKnockDown, 3u) << "down";
         }},
        {49, "PartyCanHitFrom",
         [&](CGangster* g, bool) {
             g->m_WeaponKind = 1;
             for (CGangMember* f : g->m_Followers) AsHood(f)->m_WeaponKind = 0;
             CPerson* p = g;
             EXPECT_EQ(p->PartyCanHitFrom(East(4)), 1) << "his own yes, nobody else votes";
         }},
        {50, "ShareTask",
         [&](CGangster* g, bool) {
             g->EnsureTask();
             // The hoods have no task at this point, so an order of type 12 found on them can have
             // come from nowhere but the leader.
             g->m_pTask->m_Order.m_Type = 12;
             CPerson* p = g;
             p->ShareTask();
             for (CGangMember* f : g->m_Followers) {
                 ASSERT_NE(f->m_pTask, nullptr);
                 EXPECT_EQ(f->m_pTask->m_Order.m_Type, 12);
             }
         }},
        {51, "ShareSubPlan",
         [&](CGangster* g, bool) {
             CHood* rival = Hood(2, g->m_Id + 55, East(6));
             g->EnsureTask();
             // This puts a GOAL_TAIL step in front, and the next line fills that step's own list.
             // The assertions below go from the outside in, step, kind, then list, so that a
             // missing part ends the check before it is dereferenced.
             g->m_pTask->m_Steps.PushFrontSubQueue(rival, rival->m_Pos, 3, 4);
             Front(g)->m_Data.m_Tail.m_pSubQueue->PushFrontWait(0, 40);
             CPerson* p = g;
             p->ShareSubPlan();
             for (CGangMember* f : g->m_Followers) {
                 ASSERT_NE(Front(f), nullptr);
                 ASSERT_EQ(Front(f)->m_Kind, GOAL_TAIL);
                 ASSERT_NE(Front(f)->m_Data.m_Tail.m_pSubQueue, nullptr);
                 EXPECT_NE(Front(f)->m_Data.m_Tail.m_pSubQueue->Front(), nullptr)
                     << "the hoods walk the same legs";
             }
         }},
        {52, "IsPartyReady",
         [&](CGangster* g, bool) {
             CPerson* p = g;
             EXPECT_EQ(p->IsPartyReady(), 1) << "nobody has a task";
             First(g)->EnsureTask();
             First(g)->m_pTask->m_Order.m_Type = 0;
             First(g)->m_pTask->m_Steps.Clear();
             EXPECT_EQ(p->IsPartyReady(), 0) << "a hood with a task and no wait";
         }},
        {54, "PartyWithinOneTile",
         [&](CGangster* g, bool) {
             CPerson* p = g;
             // The whole party stands at East(2), so the first spot is no distance away and the
             // second four tiles off.
             EXPECT_EQ(p->PartyWithinOneTile(East(2)), 1);
             EXPECT_EQ(p->PartyWithinOneTile(East(6)), 0);
         }},
        {55, "CanRecruitAt",
         [&](CGangster* g, bool) {
             // A default position has m_X at -1, which serves here as the sign for "not found
             // yet". Both loop conditions test it, so the scan ends at the first matching
             // building, and the assertion after it catches a map without one.
             CMapPos site;
             for (int y = 0; y < 160 && site.m_X == -1; ++y)
                 for (int x = 0; x < 200 && site.m_X == -1; ++x)
                     if (auto* b = dynamic_cast<CBuilding*>(m_City->GetTile(x, y));
                         b && b->GetKind() == 3 && (b->GetBusinessType() == 57 || b->GetBusinessType() == 91))
                         site = At(x, y);
             ASSERT_NE(site.m_X, -1) << "a hiring place on the map";
             CHood* free = Hood(15, g->m_Id + 56, site);
             First(g)->m_Skills[kIntimidation] = 60;
             CPerson* p = g;
             EXPECT_EQ(p->CanRecruitAt(site, free), 2) << "won by his hood's Intimidation";
             EXPECT_EQ(p->CanRecruitAt(East(2), free), 0) << "not a hiring place";
         }},
        {56, "GetApproachPoint",
         [&](CGangster* g, bool) {
             CHood* rival = Hood(2, g->m_Id + 54, East(5));
             CPerson* p = g;
             EXPECT_EQ(p->GetApproachPoint(rival).m_X, rival->m_Pos.m_X) << "met where he stands";
         }},
        {57, "GetCar",
         [&](CGangster* g, bool) {
             CPerson* p = g;
             g->m_pCar = Second(g);  // any object will do: it is only handed back
             EXPECT_EQ(p->GetCar(), static_cast<CMapObject*>(Second(g)));
             // The hood merely stood in for a car, so the pointer is cleared before anything could
             // treat him as one.
             g->m_pCar = nullptr;
         }},
        {58, "WalkTo",
         [&](CGangster* g, bool) {
             auto* car = new CCar;
             // The car is one tile from the party while the goal, East(9), is seven tiles off. In
             // this setting the walk has to become a ride for the leader and his hoods alike.
             car->m_Pos = East(3);
             g->m_pCar = car;
             CPerson* p = g;
             p->WalkTo(East(9));
             EXPECT_TRUE(Queues(g, GOAL_VEHICLE));
             for (CGangMember* f : g->m_Followers)
                 EXPECT_TRUE(Queues(f, GOAL_VEHICLE)) << "the hoods board too";
             // The ride steps point at the car, so they are cleared and m_pCar is reset before the
             // car is deleted. In the other order the party would be left with pointers to freed
             // memory.
             g->m_pTask->m_Steps.Clear();
             for (CGangMember* f : g->m_Followers) f->m_pTask->m_Steps.Clear();
             g->m_pCar = nullptr;
             delete car;
         }},
        {59, "BreakOffInteraction",
         [&](CGangster* g, bool) {
             auto* car = new CCar;
             car->m_Pos = East(2);
             auto ride = [car](int phase) {
                 auto* a = new CAction(GOAL_VEHICLE);
                 a->m_Data.m_Vehicle.m_pVehicle = car;
                 a->m_Data.m_Vehicle.m_Phase = static_cast<uint8_t>(phase);
                 return a;
             };
             // The leader is in phase 2 of his ride, while his hood is in phase 1 and has the ride
             // inside the list of a tail step. The call therefore has to look into the hood's
             // inner list, since his front step is not a ride.
             g->EnsureTask();
             g->m_pTask->m_Steps.PushFront(ride(2));
             CHood* h = First(g);
             h->EnsureTask();
             h->m_pTask->m_Steps.PushFrontSubQueue(Hood(2, g->m_Id + 57, East(6)), East(6), 3, 4);
             Front(h)->m_Data.m_Tail.m_pSubQueue->PushFront(ride(1));
             CPerson* p = g;
             EXPECT_EQ(p->BreakOffInteraction(), 1);
             EXPECT_EQ(Front(h)->m_Data.m_Tail.m_pSubQueue->Front(), nullptr)
                 << "his hood's boarding is called off";
             // The leader may still hold his ride step, so his list is emptied before the car it
             // points at is deleted.
             g->m_pTask->m_Steps.Clear();
             delete car;
         }},
        {60, "HasCar",
         [&](CGangster* g, bool) {
             CPerson* p = g;
             g->m_pCar = Second(g);
             EXPECT_EQ(p->HasCar(), 1);
             g->m_pCar = nullptr;
             EXPECT_EQ(p->HasCar(), 0);
         }},
        {61, "PartyOnStreetOrInside",
         [&](CGangster* g, bool) {
             CPerson* p = g;
             EXPECT_EQ(p->PartyOnStreetOrInside(), 1);
             const CMapPos off = OffStreet();
             ASSERT_NE(off.m_X, -1);
             // Just the hood is moved and the leader stays on the street, so the answer 0 can come
             // from nobody but the follower.
             const CMapPos was = Second(g)->m_Pos;
             Second(g)->m_Pos = off;
             EXPECT_EQ(p->PartyOnStreetOrInside(), 0) << "a hood of his stands off the street";
             Second(g)->m_Pos = was;
         }},
        {64, "VisitAndReturn",
         [&](CGangster* g, bool) {
             CSpiralWalk spiral;
             spiral.Init(East(4));
             CGangMember* m = g;
             m->VisitAndReturn(&spiral, 0, nullptr, 0);
             for (CGangMember* f : g->m_Followers) EXPECT_TRUE(Queues(f, GOAL_WALK)) << "the hoods go too";
         }},
        {65, "BeArrested",
         [&](CGangster* g, bool) {
             // Party gives the leader weapon kind 0 but leaves his hoods armed, so they must be
             // disarmed for the whole party to count as unarmed.
             for (CGangMember* f : g->m_Followers) AsHood(f)->m_WeaponKind = 0;
             auto* captor = Make<CPoliceLieutenant>(East(3));
             CGangMember* m = g;
             EXPECT_EQ(m->BeArrested(captor), 1) << "unarmed, the party gives up";
             for (CGangMember* f : g->m_Followers)
                 EXPECT_EQ(f->m_dwMemberFlags.m_bHeld, 1u) << "his hoods with him";
         }},
        {66, "LeaveGang",
         [&](CGangster* g, bool) {
             // The hood and the id are noted before the call, because leaving empties the crew and
             // puts a new object in the leader's place.
             CHood* h = First(g);
             const int32_t id = g->m_Id;
             CGangMember* m = g;
             m->LeaveGang();
             // He is a hood for hire now, a new object under his id.
             for (auto* p : FollowersNow(m_City->m_HirePool))
                 if (p->m_Id == id) {
                     m_City->m_HirePool.Remove(p);
                     Keep(p);
                 }
             EXPECT_EQ(g->m_Followers.m_Count, 0);
             EXPECT_EQ(h->m_pCrewLeader, nullptr);
             EXPECT_TRUE(ListContains(Gang(1)->m_Members, static_cast<CGangMember*>(h)))
                 << "his hoods stay with the gang";
         }},
        {76, "JoinPerson",
         [&](CGangster* g, bool) {
             CGangster* other = Party<CGangster>(g->m_Id + 60, 2, 5);
             CGangMember* m = g;
             EXPECT_EQ(m->JoinPerson(other), 1) << "an unknown party: gather beside it";
             EXPECT_EQ(g->m_dwMemberFlags.m_bHeld, 0u) << "not led away";
             for (CGangMember* f : g->m_Followers)
                 EXPECT_TRUE(Queues(f, GOAL_WAIT_NEAR)) << "the hoods wait beside him";
         }},
        {77, "BeTakenAway",
         [&](CGangster* g, bool) {
             CGangster* taker = Party<CGangster>(g->m_Id + 60, 2, 5);
             // The taker is armed, and unlike in the arrest check the hoods keep their weapons.
             // Their arms must not stop the party from surrendering to him.
             taker->m_WeaponKind = 1;
             CGangMember* m = g;
             EXPECT_EQ(m->BeTakenAway(taker), 1) << "an armed party: surrender";
             for (CGangMember* f : g->m_Followers)
                 EXPECT_EQ(f->m_dwMemberFlags.m_bCaptive, 1u) << "his hoods with him";
         }},
        {78, "ChooseGait",
         [&](CGangster* g, bool) {
             // Both walk east along the street, the hood two tiles behind.
             auto walkEast = [&](CPerson* p) {
                 p->EnsureTask();
                 auto* w = new CAction(GOAL_WALK);
                 w->m_Data.m_Walk.m_dx = 1;
                 w->m_Data.m_Walk.m_EndPos = East(10);
                 p->m_pTask->m_Steps.PushFront(w);
             };
             CHood* h = First(g);
             // The leader walks on from East(2) while this hood starts at East(0), and both head
             // for East(10). The expected stop is a new step in front of the leader's walk.
             h->SetPosition(East(0));
             walkEast(g);
             walkEast(h);
             CGangMember* m = g;
             m->ChooseGait();
             ASSERT_NE(Front(g), nullptr);
             EXPECT_EQ(Front(g)->m_Kind, GOAL_STOP) << "he waits for the hood two tiles behind";
         }},
        {80, "RecordOutcome",
         [&](CGangster* g, bool) {
             CHood* h = g;
             h->RecordOutcome(1);
             for (CGangMember* f : g->m_Followers) EXPECT_EQ(AsHood(f)->m_Successes, 1);
         }},
        {81, "ReportCrime",
         [&](CGangster* g, bool) {
             COrder kill = Order(26, 1);
             auto* cop = Make<CPoliceman>(East(3));
             // The count is taken beforehand and compared as a difference, so the result does not
             // depend on what the hood already had against him.
             const int before = First(g)->GetOffences();
             CHood* h = g;
             h->ReportCrime(&kill, cop);
             EXPECT_EQ(First(g)->GetOffences(), before + 2) << "a policeman's killing counts for his hoods";
         }},
        {82, "IsArmed",
         [&](CGangster* g, bool) {
             CHood* h = g;
             EXPECT_EQ(h->IsArmed(), 1) << "unarmed himself, two armed hoods of two";
         }},
        {83, "Attack",
         [&](CGangster* g, bool) {
             g->m_WeaponKind = 1;
             CGangster* rival = Party<CGangster>(g->m_Id + 60, 2, 4);
             CHood* h = g;
             h->Attack(rival);
             for (CGangMember* f : g->m_Followers) {
                 ASSERT_NE(Front(f), nullptr);
                 EXPECT_EQ(Front(f)->m_Kind, GOAL_SHOOT) << "the whole party opens fire";
             }
         }},
        {84, "RemoveMemberById",
         [&](CGangster* g, bool lieutenant) {
             // He is no follower of the leader. For a gangster he stays in the gang's list and
             // cannot be removed through him, giving 0; for a lieutenant he is moved into the
             // team's m_Hoods, where he has to be found, giving 1.
             CHood* loose = Hood(1, g->m_Id + 61, East(2));
             auto* l = dynamic_cast<CLieutenant*>(g);
             if (l) {
                 Gang(1)->m_Members.Remove(loose);
                 l->m_Hoods.AddUnique(loose);
             }
             EXPECT_EQ(g->RemoveMemberById(First(g)), 1) << "a follower";
             EXPECT_EQ(g->RemoveMemberById(loose), lieutenant ? 1 : 0) << "one of the team's free hoods";
         }},
        {85, "Retire",
         [&](CGangster* g, bool lieutenant) {
             // Fetched before the call, as First would fail on the emptied crew afterwards. Where
             // he ends up differs: in the gang's list under a lieutenant, outside it under a
             // gangster.
             CHood* h = First(g);
             g->Retire();
             EXPECT_EQ(g->m_Followers.m_Count, 0);
             EXPECT_EQ(ListContains(Gang(1)->m_Members, static_cast<CGangMember*>(h)), lieutenant)
                 << "a lieutenant's team goes back to the gang";
         }},
        {86, "DisbandTeam",
         [&](CGangster* g, bool lieutenant) {
             CHood* loose = Hood(1, g->m_Id + 62, East(2));
             // The hood is taken out of the gang's list in both passes, but only the lieutenant
             // gets him in his team. If he is back in the list afterwards, DisbandTeam put him
             // there; in the gangster's pass he belongs to nobody until the last line returns him.
             Gang(1)->m_Members.Remove(loose);
             if (auto* l = dynamic_cast<CLieutenant*>(g)) l->m_Hoods.AddUnique(loose);
             CHood* h = First(g);
             g->DisbandTeam();
             EXPECT_TRUE(ListContains(Gang(1)->m_Members, static_cast<CGangMember*>(h)));
             EXPECT_EQ(g->m_Followers.m_Count, 0);
             EXPECT_EQ(ListContains(Gang(1)->m_Members, static_cast<CGangMember*>(loose)), lieutenant)
                 << "the team's free hoods too";
             if (!lieutenant) Gang(1)->m_Members.AddUnique(loose);
         }},
        {87, "DetachMember",
         [&](CGangster* g, bool lieutenant) {
             CHood* loose = Hood(1, g->m_Id + 63, East(2));
             if (auto* l = dynamic_cast<CLieutenant*>(g)) {
                 Gang(1)->m_Members.Remove(loose);
                 l->m_Hoods.AddUnique(loose);
             }
             EXPECT_EQ(g->DetachMember(Second(g)), 1);
             EXPECT_EQ(g->DetachMember(loose), lieutenant ? 1 : 0);
             // Detaching takes him out of the lieutenant's team, so the check returns him to the
             // gang. In the gangster's pass he never left it.
             if (lieutenant) Gang(1)->m_Members.AddUnique(loose);
         }},
        {88, "SettleWeekOrders",
         [&](CGangster* g, bool lieutenant) {
             auto* l = dynamic_cast<CLieutenant*>(g);
             // A second crew with takings of 30 and an order of type 7 to settle. Under a
             // lieutenant it is moved into m_SubLeaders, so settling his orders must bring it to
             // 0; beside a gangster it is a separate crew and keeps its 30.
             CGangster* sub = Party<CGangster>(g->m_Id + 64);
             sub->m_WeekTakings = 30;
             if (l) {
                 Gang(1)->m_Gangsters.Remove(sub);
                 l->m_SubLeaders.AddUnique(sub);
             }
             sub->EnsureTask();
             sub->m_pTask->m_Order.m_Type = 7;
             g->SettleWeekOrders();
             EXPECT_EQ(sub->m_WeekTakings, lieutenant ? 0 : 30) << "a lieutenant settles his crews too";
             if (l) {
                 // The crew goes back to the gang's own list, undoing the move made above.
                 l->m_SubLeaders.Remove(sub);
                 Gang(1)->m_Gangsters.AddUnique(sub);
             }
         }},
        {89, "SettleCollectProtection",
         [&](CGangster* g, bool) {
             EXPECT_EQ(Settle(g, &CGangster::SettleCollectProtection, 7), 0) << "handed in";
         }},
        {90, "SettleExtorting",
         [&](CGangster* g, bool) {
             EXPECT_EQ(Settle(g, &CGangster::SettleExtorting, 18), 0) << "handed in";
         }},
        {91, "SettleRaiding",
         [&](CGangster* g, bool lieutenant) {
             EXPECT_EQ(Settle(g, &CGangster::SettleRaiding, 21), lieutenant ? 40 : 0)
                 << "a lieutenant's raid is settled by his team";
         }},
    };
    // Each pass gets a hundred ids of its own: the first row uses 2000 for the gangster and 2100
    // for the lieutenant, the second starts at 2200. The checks number their extra people up to id
    // + 66, so a new one must stay below id + 100 to keep clear of the next party.
    int32_t id = 2000;
    for (const Slot& s : slots) {
        for (const bool lieutenant : {false, true}) {
            // The trace names the row and the class in a failure. A fatal assertion inside a check
            // returns from that lambda alone, so the remaining passes still run, after whatever
            // cleanup the failed check had not reached.
            SCOPED_TRACE(std::to_string(s.slot) + " " + s.name +
                         (lieutenant ? ", lieutenant" : ", gangster"));
            CGangster* g =
                lieutenant ? static_cast<CGangster*>(Party<CLieutenant>(id)) : Party<CGangster>(id);
            id += 100;
            s.check(g, lieutenant);
        }
    }
}

// A gangster sent to beat up a policeman walking with his investigator: the policeman's answer
// to him is his investigator's, who gives chase; the gangster's party, unarmed, goes home.
TEST_F(GangsterSlotsTest, AssaultingAPolicemanSetsHisInvestigatorOnTheGangster) {
    CGangster* g = Party<CGangster>(3000);
    for (CGangMember* f : g->m_Followers) AsHood(f)->m_WeaponKind = 0;
    auto* chief = Make<CPoliceLieutenant>(East(3, 30));
    chief->m_Id = 3100;
    auto* cop = Make<CPoliceman>(East(3, 10));
    cop->m_Id = 3101;
    RegisterObject(*m_City, chief);
    RegisterObject(*m_City, cop);
    // This link is what the test is about: the order is aimed at the policeman, but the chase has
    // to appear on the leader he points to.
    cop->m_pLeader = chief;
    COrder assault = Order(24, 1, cop->m_Pos);
    assault.m_pTarget = cop;
    assault.m_Flags |= ORDER_UNCHECKED;
    ASSERT_EQ(g->QueueOrder(assault), 1);
    bool chased = false, home = false;
    // The chase and the way home need not be seen in the same tick, so each is remembered once it
    // has occurred, and the loop ends early when both have. Just gang 1 is ticked here, so the
    // investigator's new order has to arise from the gangster's own actions.
    for (int t = 0; t < 400 && !(chased && home); ++t) {
        Gang(1)->Tick();
        chased |= chief->m_pTask && chief->m_pTask->m_Order.m_Type == 26 &&
                  chief->m_pTask->m_Order.m_pTarget == static_cast<CMapObject*>(g);
        home |= g->m_pTask && g->m_pTask->m_Order.m_Type == 16;
        ASSERT_FALSE(cop->IsInCloseCombat()) << "the policeman does not brawl on his own";
    }
    EXPECT_TRUE(chased) << "the investigator chases the gangster";
    EXPECT_TRUE(home) << "unarmed, the party goes home";
}

// A gangster sent to beat up a rival's hood, whose boss dies as the gangster closes in: the
// hood takes his boss's place as a new object under his own id, and the order goes on against
// that one instead of ending as if the hood were dead.
TEST_F(GangsterSlotsTest, AnOrderWhoseTargetIsPromotedMidOrderFollowsTheNewHolderOfHisId) {
    CGangster* g = Party<CGangster>(4000);
    CGangster* boss = Party<CGangster>(4100, 2, 5);
    CHood* target = First(boss);
    // Kept by value, because the promotion replaces the object and the id is then the one link to
    // its successor.
    const int32_t id = target->m_Id;
    COrder assault = Order(24, 1, target->m_Pos);
    assault.m_pTarget = target;
    assault.m_Flags |= ORDER_UNCHECKED;
    ASSERT_EQ(g->QueueOrder(assault), 1);
    // Runs until the assault has reached stage 1, or for 50 ticks at most. The boss has to die
    // after that point, so that the order already under way meets the replaced target.
    for (int t = 0;
         t < 50 && !(g->m_pTask && g->m_pTask->m_Order.m_Type == 24 && g->m_pTask->m_Order.GetStage() == 1);
         ++t)
        Gang(1)->Tick();
    ASSERT_EQ(g->m_pTask->m_Order.GetStage(), 1) << "closing in";
    boss->Die();
    // The old object can still be read here but is marked kDeleted. An order that looked at
    // nothing else would take its target for dead.
    ASSERT_EQ(target->GetStatus(), kDeleted) << "replaced";
    CMapObject* holder = m_City->FindObjectById(id);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder, static_cast<CMapObject*>(target));
    // The party has just closed in: its tail is over and the order's own step comes next. The
    // party's periodic look at its references is held off, so that the order must follow by
    // itself.
    g->m_pTask->m_Steps.Clear();
    // Just the low six bits count, so the look falls due at phases 48, 112, 176 and so on. A phase
    // of 112 is moved on to 113 and so passes it by; any other phase is left as it is.
    if ((g->m_TickPhase & 63) == 48) ++g->m_TickPhase;
    Gang(1)->Tick();
    ASSERT_NE(g->m_pTask, nullptr);
    EXPECT_EQ(g->m_pTask->m_Order.m_Type, 24);
    EXPECT_FALSE(g->m_pTask->m_Order.m_Flags & ORDER_DONE) << "not ended as if the hood were dead";
    // The order has to exchange its pointer for the object now registered under the id, and do so
    // within the single tick above.
    EXPECT_EQ(g->m_pTask->m_Order.m_pTarget, holder) << "against the promoted hood";
}

}  // namespace
