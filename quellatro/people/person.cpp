// The person base class: construction and first set-up, placing on the map, the week's reset,
// errands, attitudes, the witness weight, vehicles and tails, and the saved-game fields.
#include "people/person.h"

#include <cstdlib>

#include "city/city.h"
#include "foundation/in_order.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "map/street_tile.h"
#include "people/person_group.h"
#include "people/task.h"
#include "shell/game_constants.h"

using namespace mapio;

namespace {

// A range of zero or less gives 0, so a game constant set to 0 cannot cause a division by zero.
int Mod(int r, int n) { return n > 0 ? r % n : 0; }

CActionQueue* StepsOf(CPerson& p) { return p.m_pTask ? &p.m_pTask->m_Steps : nullptr; }

/// The vehicle step a riding person is on: the front step, or the first of a tail's list.
CAction* RideStep(CPerson& p) {
    CActionQueue* q = StepsOf(p);
    CAction* front = q ? q->Front() : nullptr;
    if (!front) return nullptr;
    // A ride in phase 3 no longer counts as riding, neither here nor inside a tail.
    if (front->m_Kind == GOAL_VEHICLE) return front->m_Data.m_Vehicle.m_Phase != 3 ? front : nullptr;
    if (front->m_Kind != GOAL_TAIL || !front->m_Data.m_Tail.m_pSubQueue) return nullptr;
    CActionQueue* nested = front->m_Data.m_Tail.m_pSubQueue;
    CAction* first = nested->Front();
    if (!first || first->m_Kind != GOAL_VEHICLE || first->m_Data.m_Vehicle.m_Phase == 3) return nullptr;
    // A saved game keeps no references of nested steps: a ride loaded that way has lost its
    // vehicle, and is ended rather than ridden.
    if (!first->m_Data.m_Vehicle.m_pVehicle) {
        // PopFront hands the step over, so it is deleted here. Even the queries built on this
        // function, IsInInteraction and GetCar, can therefore shorten the nested queue.
        delete nested->PopFront();
        return nullptr;
    }
    return first;
}

// The police chief's events are searched before the FBI head's, and the first match is returned.
CCrimeEvent* WitnessEvent(const CPerson& p) {
    if (!g_pCity) return nullptr;
    if (g_pCity->m_pPoliceChief)
        if (CCrimeEvent* e = g_pCity->m_pPoliceChief->FindCrimeEventByWitness(&p)) return e;
    if (g_pCity->m_pFbiHead) return g_pCity->m_pFbiHead->FindCrimeEventByWitness(&p);
    return nullptr;
}

int PutBit(CBuffer& s, uint32_t v) { return PutU8(s, static_cast<uint8_t>(v)); }

}  // namespace

CPerson::CPerson() {
    m_bSpriteVariant = 0;
    m_bGround = GROUND_OFF_MAP;
    m_Kind = 16;
    m_Variant = ACTION_STAND;
    m_pGroup = nullptr;
    m_dwPersonFlags = CPersonFlags{};
    m_dwPersonFlags.m_iLaneOffset = 6;
    m_dwPersonFlags.m_bOuterTick = 1;
}

void CPerson::SetAction(uint8_t action) {
    m_Variant = action;
    // The entry depends on both row and action, so code that changes m_AnimRow must call this
    // again. Without a city the old entry stays.
    if (g_pCity) m_AnimEntry = static_cast<uint8_t>(g_pCity->m_Actions.Lookup(m_AnimRow, action));
}

int CPerson::SetPosition(const CMapPos& pos) {
    if (GetStatus() == kDeleted) return 0;
    CMapTile* t = g_pCity ? g_pCity->GetTile(pos.m_X, pos.m_Y) : nullptr;
    // Off the map just the ground changes: the stored position stays as it was and the caller gets
    // 0.
    if (!t) {
        m_bGround = GROUND_OFF_MAP;
        return 0;
    }
    if (t->GetKind() != kTileStreet) m_bGround = GROUND_OFF_STREET;
    else m_bGround = static_cast<CStreetTile*>(t)->m_Piece;
    return CMapObject::SetPosition(pos);
}

void CPerson::Initialise() {
    CMobileEntity::Initialise();
    m_bSpriteVariant = static_cast<uint8_t>(GameRandom() % 4);
    if (g_pCity) g_pCity->PickPersonAppearance(this);
    m_Frame = 0;
    m_Anim = 0;
    // The set is rounded down to a multiple of four before the variant is added: set 14 with
    // variant 3 becomes 12 + 3 = 15.
    m_AnimSet = static_cast<int16_t>(m_AnimSet / 4 * 4 + m_bSpriteVariant);
    CMapPos home = m_Pos;
    // If no tile of kind 9 is found, the home stays as it was. The starting place is drawn
    // separately, so a person need not begin at home.
    if (home.PickRandomTileOfKind(9)) {
        m_HomeX = static_cast<uint8_t>(home.m_X);
        m_HomeY = static_cast<uint8_t>(home.m_Y);
    }
    CMapPos at = home;
    at.PickRandomBuildingAnywhere();
    SetPosition(at);
    for (int g = 0; g < 4; ++g) {
        m_abSeenBy[g] = 0;
        SetHostility(g, GameConstant(40) + Mod(GameRandom(), GameConstant(39)));
        // Favour is built on the hostility just drawn, so the two rise together: constant 14 is
        // the fixed gap and constant 13 the width of the random part.
        SetFavour(g, Mod(GameRandom(), GameConstant(13)) + m_Hostility[g] + GameConstant(14));
        // The goal reads hostility, favour and the position, so it is computed after these are
        // set.
        SetAttitude(g, GetAttitudeGoal(g));
    }
}

void CPerson::NewWeek() {
    CEntity::NewWeek();
    m_pGroup = nullptr;
    m_dwPersonFlags.m_bFleeing = 0;
    m_dwPersonFlags.m_bAltRow = 0;
    if (m_pTask) {
        // The steps go but the task stays, so its order is still there when the new week starts.
        m_pTask->m_Steps.Clear();
        // A citizen's next tick puts him at a new random spot.
        if (m_Kind == 16) m_pTask->m_Order.SetStage(3);
    }
    CMapPos home(m_HomeX, m_HomeY, 48, 48);
    // A home that no longer has a street door is replaced by a random tile of kind 9. If there is
    // none, the old coordinates are used all the same.
    if (!home.HasStreetDoor()) {
        if (home.PickRandomTileOfKind(9)) {
            m_HomeX = static_cast<uint8_t>(home.m_X);
            m_HomeY = static_cast<uint8_t>(home.m_Y);
        }
    }
    SetPosition(home);
    // The status becomes alive whatever it was. A caller that must not bring back the dead has to
    // sort them out first, as the newspaper editor does with his reporters.
    SetStatus(kAlive);
    SetAction(ACTION_STAND);
    m_Anim = m_Frame = m_Anim2 = 0;
}

void CPerson::RemoveFromWorld() {
    CEntity::RemoveFromWorld();
    // The group is told before the pointer is dropped, so that it does not keep a removed member.
    // The null pointers make a second call skip both steps.
    if (m_pGroup) m_pGroup->RemoveMember(this);
    delete m_pTask;
    m_pTask = nullptr;
    m_pGroup = nullptr;
}

void CPerson::ResolveReferences() {
    CEntity::ResolveReferences();
    // An id of -1 marks a group that must no longer be used, so the person forgets it.
    if (m_pGroup && m_pGroup->m_Id == -1) m_pGroup = nullptr;
    // A task whose target fails the check is dropped whole, steps included. Code that runs
    // afterwards must expect m_pTask to be null.
    if (m_pTask && !m_pTask->CheckTarget()) {
        delete m_pTask;
        m_pTask = nullptr;
    }
}

void CPerson::Replan() {
    if (!m_pTask) m_pTask = new CTask;
    COrder order(0, 1);
    m_pTask->m_Steps.Clear();
    CMapPos destination = m_Pos;
    destination.PickRandomBuilding(m_Pos);
    order.m_Type = 0;
    order.SetStage(1);
    // One errand in 64 on average is run instead of walked. The flag is set before SetOrder so
    // that the plan is made with it.
    if (GameRandom() % 64 == 0) order.m_Flags |= ORDER_RUN;
    CMapPos door = destination;
    door.MoveOutsideBuilding();
    order.m_TargetPos = door;
    // Plan works from the task's own order, so the order with the door as target must be stored
    // first. The building itself is put back as target after planning, and the informant's walk to
    // a haunt does the same.
    m_pTask->SetOrder(order);
    m_pTask->Plan(m_Pos);
    m_pTask->m_Order.m_TargetPos = destination;
    m_pTask->m_Steps.SmoothWalk(m_Pos);
    UpdateAnimation();
}

void CPerson::ResetAttitudes() {
    for (int g = 0; g < 4; ++g) SetAttitude(g, GetAttitudeGoal(g));
}

int CPerson::GetAttitudeGoal(int g) {
    if (!Valid(g)) return 0;
    // Outside gang g's territory the goal is 20 higher. Hostility 200 and favour 100 give 200 -
    // 100 - 76 = 24 inside and 44 outside.
    const int goal = m_Hostility[g] - m_Favour[g] - 76 + (m_Pos.IsInGangTerritory(g) ? 0 : 20);
    return static_cast<uint8_t>(goal);
}

int32_t CPerson::GetWitnessWeight(int g) {
    if (m_dwPersonFlags.m_bWitness)
        if (CCrimeEvent* e = WitnessEvent(*this); e && e->HasPerpetratorOfGang(g))
            return GameConstant(107) + (GetNetHostility(g) + e->m_Evidence) * GameConstant(108) / 510;
    // Anyone else is weighed by net hostility alone, so a value of 51 adds a fifth of constant
    // 110. A witness whose event involves another gang ends up here too.
    return GameConstant(109) + GetNetHostility(g) * GameConstant(110) / 255;
}

int CPerson::SetSeenByGang(int g) {
    // The mask keeps the index within the four slots, while the returned g is unmasked.
    m_abSeenBy[g & 3] = kSeenByTicks;
    return g;
}

void CPerson::DropEmptyGroup() {
    if (!m_pGroup || !m_pGroup->m_bEmpty) return;
    // The group is not deleted here, since the person merely points to it. The steps are cleared
    // with it, so a walk planned for the group does not go on.
    m_pGroup = nullptr;
    if (m_pTask) m_pTask->m_Steps.Clear();
}

int CPerson::IsInInteraction() {
    return RideStep(*this) != nullptr;
}

CMapObject* CPerson::GetCar() {
    CAction* ride = RideStep(*this);
    return ride ? ride->m_Data.m_Vehicle.m_pVehicle : nullptr;
}

void CPerson::Hurry() {
    if (!m_pTask) return;
    // The order's flag affects planning still to come, the queue's Hurry the steps already there,
    // and the action what is shown now. A person who is not walking keeps his action.
    m_pTask->m_Order.m_Flags |= ORDER_RUN;
    m_pTask->m_Steps.Hurry();
    if (m_Variant == ACTION_WALK) SetAction(ACTION_RUN);
}

int CPerson::IsInCloseCombat() {
    CActionQueue* q = StepsOf(*this);
    return q && q->Front() && q->Front()->m_Kind == GOAL_CLOSE_COMBAT;
}

int CPerson::GetShootingTargetGang() {
    CActionQueue* q = StepsOf(*this);
    if (!q) return -1;
    CAction* front = q->Front();
    if (!front || front->m_Kind != GOAL_SHOOT || !front->m_Data.m_Shoot.m_pTarget) return -1;
    CMapObject* target = front->m_Data.m_Shoot.m_pTarget;
    // The leader is tested before the ordinary member and gives his own gang number. A target
    // outside the gangs gives 15, and -1 means that the front step is no shot at anything.
    if (CGangLeader* l = AsGangLeader(target)) return l->m_GangNumber;
    if (CGangMember* m = AsGangMember(target)) return m->GetGang();
    return 15;
}

int CPerson::IsWithinOneTile(const CMapPos& pos) {
    // The integer division gives 0 for any distance below one tile's length. Near is not enough:
    // the street line between the two must be clear as well.
    return static_cast<int>(m_Pos.Distance(pos)) / MAP_SUB_UNITS == 0 && m_Pos.IsStreetLineClear(pos, 0);
}

void CPerson::WalkTo(const CMapPos& pos) {
    if (!m_pTask) return;
    CActionQueue* q = &m_pTask->m_Steps;
    CAction* front = q->Front();
    // A tailing person walks by the tail's own queue, so the new walk is planned there and the
    // tail step stays in front.
    if (front && front->m_Kind == GOAL_TAIL && front->m_Data.m_Tail.m_pSubQueue) q = front->m_Data.m_Tail.m_pSubQueue;
    q->PlanWalk(m_Pos, pos, 0, 0);
}

int CPerson::PartyOnStreetOrInside() { return m_Pos.IsWalkable() || m_Pos.IsOnBuildingTile(); }

CPerson& CPerson::CopyFrom(const CPerson& o) {
    CMobileEntity::Assign(o);
    m_pPendingSource = o.m_pPendingSource;
    m_PendingCode = o.m_PendingCode;
    for (int g = 0; g < 4; ++g) m_abSeenBy[g] = o.m_abSeenBy[g];
    m_bGround = o.m_bGround;
    m_bSpriteVariant = o.m_bSpriteVariant;
    m_dwPersonFlags.m_bResumeWalk = o.m_dwPersonFlags.m_bResumeWalk;
    m_dwPersonFlags.m_nGang = o.m_dwPersonFlags.m_nGang;
    m_dwPersonFlags.m_bWitness = o.m_dwPersonFlags.m_bWitness;
    m_pGroup = o.m_pGroup;
    // The copy becomes a plain citizen whatever the source was. Flags not named above keep the
    // values they had in this object, and m_pTask is not touched here.
    m_Kind = 16;
    return *this;
}

CPerson& CPerson::CopyFromEntity(const CEntity& citizen) {
    CEntity::Assign(citizen);
    m_Kind = 16;
    return *this;
}

// Sex matters for kinds 16 and 23 alone. An unknown kind gives an empty string, not null, so the
// result can be printed directly.
const char* CPerson::KindName(int kind, int female) {
    switch (kind) {
        case 16: return female ? "Woman" : "Man";
        case 17: case 18: return "Policeman";
        case 19: case 20: return "FBI agent";
        case 21: return "Judge";
        case 22: return "Attorney";
        case 23: return female ? "Business woman" : "Business man";
        case 24: return "Priest";
        case 25: return "Reporter";
        case 26: return "Accountant";
        case 27: return "Lawyer";
        case 28: case 29: case 31: return "Gangster";
        case 30: return "Gang leader";
        case 32: return "Mayor";
        case 33: return "Police chief";
        case 34: return "FBI director";
        case 35: return "Editor";
        case 36: return "Informant";
        default: return "";
    }
}

// A braced list is evaluated from left to right, so the base fields are written before the
// person's own.
int CPerson::Save(CBuffer& s) { return AllInOrder({CMobileEntity::Save(s), SavePersonFields(s)}); }

int CPerson::SavePersonFields(CBuffer& s, bool cooldown) {
    int ok = 1;
    for (uint8_t b : m_abSeenBy) ok &= PutU8(s, b);
    const CPersonFlags& f = m_dwPersonFlags;
    // The gesture cooldown rides in the spare bit 1 of the resume byte: without it a loaded
    // citizen may start an idle gesture the unbroken game would not, and the games part.
    const uint8_t resume = static_cast<uint8_t>(f.m_bResumeWalk | ((cooldown ? f.m_bGestureCooldown : 0u) << 1));
    // Fourteen single bytes follow the four seen counters, and LoadPersonFields depends on this
    // order. The lane offset is signed: -3 is written as 253 and read back through int8_t as -3.
    ok &= AllInOrder({PutU8(s, m_bGround), PutU8(s, m_bSpriteVariant), PutU8(s, resume),
                      PutBit(s, f.m_bGroundRun),
                      PutU8(s, static_cast<uint8_t>(static_cast<int8_t>(f.m_iLaneOffset))),
                      PutBit(s, f.m_nGroupCooldown), PutBit(s, f.m_bFlag11), PutBit(s, f.m_bFlag12),
                      PutBit(s, f.m_nGang), PutBit(s, f.m_bWitness), PutBit(s, f.m_bFleeing),
                      PutBit(s, f.m_bAltRow), PutBit(s, f.m_bOuterTick), PutBit(s, f.m_nKnockDown)});
    return ok;
}

int CPerson::Load(CBuffer& s) {
    const int ok = AllInOrder({CMobileEntity::Load(s), LoadPersonFields(s)});
    // The gang leader is never a body on a tile.
    if (m_Kind != 30) LieAmongOccupants();
    return ok;
}

void CPerson::LieAmongOccupants() {
    // A body lies on its tile among the occupants.
    if (GetStatus() == kDead && g_pCity)
        if (CMapTile* t = g_pCity->GetTile(m_Pos.m_X, m_Pos.m_Y)) {
            // The body is taken off the tile first, so that it is not listed there twice.
            t->RemoveObject(this);
            t->AddOccupant(this);
        }
}

int CPerson::LoadPersonFields(CBuffer& s) {
    int ok = 1;
    for (uint8_t& b : m_abSeenBy) ok &= GetU8(s, b);
    uint8_t v[13] = {};
    // These are the first thirteen of the fourteen bytes; the knock-down value follows on its own.
    // The masks below cut the stored bytes to the bits used.
    for (uint8_t& b : v) ok &= GetU8(s, b);
    m_bGround = v[0];
    m_bSpriteVariant = v[1];
    CPersonFlags& f = m_dwPersonFlags;
    f.m_bResumeWalk = v[2] & 1u;
    f.m_bGestureCooldown = (v[2] >> 1) & 1u;
    f.m_bGroundRun = v[3] & 1u;
    f.m_iLaneOffset = static_cast<int8_t>(v[4]);
    f.m_nGroupCooldown = v[5] & 7u;
    f.m_bFlag11 = v[6] & 1u;
    f.m_bFlag12 = v[7] & 1u;
    f.m_nGang = v[8] & 7u;
    f.m_bWitness = v[9] & 1u;
    f.m_bFleeing = v[10] & 1u;
    f.m_bAltRow = v[11] & 1u;
    f.m_bOuterTick = v[12] & 1u;
    uint8_t knock = 0;
    ok &= GetU8(s, knock);
    f.m_nKnockDown = knock & 3u;
    return ok;
}

int CPerson::SaveRefs(CBuffer& s) {
    // No group is written, but the person stays in his group: a save during the week must
    // leave the running game as it was.
    return AllInOrder({CMobileEntity::SaveRefs(s), PutI32(s, 0)});
}

int CPerson::LoadRefs(CBuffer& s) {
    int ok = CMobileEntity::LoadRefs(s);
    int32_t present = 0, id = 0;
    ok &= GetI32(s, present);
    if (ok && present) {
        // SaveRefs writes 0, so its records end at the flag. When the flag is set the id is read
        // even without a city, which keeps the stream in step.
        ok &= GetI32(s, id);
        if (ok && g_pCity) m_pGroup = g_pCity->FindGroupById(id);
    }
    return ok;
}
