// The police investigator: the squad leader's set-up, copies, pending events, squad votes,
// references and the succession when he dies.
#include "city/city.h"
#include "foundation/in_order.h"
#include "gang/gangster.h"
#include "law/law_io.h"
#include "law/officials.h"
#include "movement/vehicle.h"
#include "people/action.h"
#include "people/person_group.h"
#include "shell/game_constants.h"

// Looks after what an investigator holds, from his set-up to his death: squad, car, prisoner,
// crime event, tasks and pending events. PostEvent stores events at the front of a queue and
// ProcessPendingEvent takes them from the front into React, so the newest is answered first.
// IsPartyReady and PartyWithinOneTile sum up the state of the squad. Die passes everything to a
// successor before the base death runs, and ReplaceDistrictPatrol keeps the chief's patrol table
// in step with that change.
CPoliceLieutenant::~CPoliceLieutenant() {
    m_PendingEvents.RemoveAll();
    m_Squad.DeleteAll();
    if (m_pCar) {
        // The city frees the car with its other removed objects; without a city nobody would.
        if (g_pCity)
            m_pCar->RemoveFromWorld();
        else
            delete m_pCar;
    }
}

void CPoliceLieutenant::Initialise() {
    CPoliceman::Initialise();
    m_Kind = 18;
    delete m_pTask;
    m_pTask = nullptr;
}

void CPoliceLieutenant::RemoveFromWorld() {
    m_PendingEvents.RemoveAll();
    m_pPrisoner = nullptr;
    CPerson::RemoveFromWorld();
    m_pCrimeEvent = nullptr;
    m_pCar = nullptr;
    // RemoveAll only unlinks the members, where the destructor's DeleteAll frees them; they
    // outlive a leader who is merely taken off the map.
    m_Squad.RemoveAll();
}

CPoliceLieutenant& CPoliceLieutenant::Assign(const CPoliceman& other, int variant) {
    CPoliceman::Assign(other, variant);
    m_Kind = 18;
    // Variant 4 is the promotion used by Die and MakeLeader: the source may still follow a leader,
    // and the new investigator must follow nobody.
    if (variant == 4) {
        m_pLeader = nullptr;
        ResetAttitudes();
    }
    if (variant == 5) {
        m_Squad.RemoveAll();
        if (const auto* l = dynamic_cast<const CPoliceLieutenant*>(&other)) m_pPrisoner = l->m_pPrisoner;
    }
    // A go-to task with no place to go is no task.
    if (variant >= 2 && variant <= 4 && m_pTask && m_pTask->m_Order.m_Type == 0 && m_pTask->m_Order.m_TargetPos.m_X == -1) {
        delete m_pTask;
        m_pTask = nullptr;
    }
    return *this;
}

COfficial* CPoliceLieutenant::Office() const { return m_pChief; }

int CPoliceLieutenant::TickCar() {
    if (!m_pCar) return 0;
    m_pCar->Tick();
    return 1;
}

void CPoliceLieutenant::PostEvent(CEntity* source, uint8_t code) {
    if (source == this || !IsAlive()) return;
    auto* cell = new CRefCell;
    cell->m_pObject = source;
    cell->m_Code = code;
    m_PendingEvents.PushFront(cell);
}

void CPoliceLieutenant::ProcessPendingEvent() {
    // A reaction may end his life, so that is tested before each event. Each cell is out of the
    // queue before React runs, so an event posted meanwhile is handled in this same loop.
    while (IsAlive()) {
        CRefCell* cell = m_PendingEvents.PopFront();
        if (!cell) return;
        React(cell->m_pObject, cell->m_Code);
        delete cell;
    }
}

CMapObject* CPoliceLieutenant::FindInTeam(int32_t id) {
    if (m_Id == id) return this;
    for (CPoliceman* member : m_Squad)
        if (member->m_Id == id) return member;
    if (m_pCar && m_pCar->m_Id == id) return m_pCar;
    return nullptr;
}

int32_t CPoliceLieutenant::GetWitnessWeight(int g) {
    const int net = GetNetHostility(g);
    // With a case naming gang g, hostility and evidence are added and divided by 510, twice the
    // 255 used for hostility alone below. A net hostility of 100 and evidence of 155 give 255, so
    // half of constant 112 is added to constant 111.
    if (const CCrimeEvent* e = m_pChief ? m_pChief->FindCrimeEventByInvestigator(this) : nullptr)
        if (e->HasPerpetratorOfGang(g)) return GameConstant(111) + (net + e->m_Evidence) * GameConstant(112) / 510;
    return GameConstant(113) + net * GameConstant(114) / 255;
}

int CPoliceLieutenant::GetAttitudeGoal(int g) {
    if (!Valid(g)) return 0;
    return static_cast<uint8_t>(m_Hostility[g] - m_Favour[g] - 6);
}

namespace {

bool IsOpenWait(const CAction* a) { return a && a->m_Kind == GOAL_STOP && a->m_Data.m_Stop.m_Mode; }

// A member with an emptied plan is not ready at once: CPoliceman::Tick first turns his order into
// type 4, which the second test accepts.
bool IsReady(CPoliceman* m) {
    if (!m->m_pTask) return true;
    if (m->m_pTask->m_Order.m_Type == 4) return true;
    const CAction* front = m->FrontStep();
    if (!front) return false;
    if (IsOpenWait(front) || front->m_Kind == GOAL_WAIT_NEAR) return true;
    if (front->m_Kind == GOAL_TAIL && front->m_Data.m_Tail.m_pSubQueue)
        return IsOpenWait(front->m_Data.m_Tail.m_pSubQueue->Front());
    return false;
}

}  // namespace

// Only the members are asked, not the investigator himself, and an empty squad counts as ready.
int CPoliceLieutenant::IsPartyReady() {
    for (CPoliceman* m : m_Squad)
        if (!IsReady(m)) return 0;
    return 1;
}

int CPoliceLieutenant::PartyWithinOneTile(const CMapPos& pos) {
    // The investigator has one vote like each member, and a tie is a no: with three members, two
    // of the four near give 2 against 2 and so 0, three give 1.
    int yes = IsWithinOneTile(pos) ? 1 : 0, no = 1 - yes;
    for (CPoliceman* m : m_Squad) {
        if (m->IsWithinOneTile(pos))
            ++yes;
        else
            ++no;
    }
    return no < yes ? 1 : 0;
}

void CPoliceLieutenant::ResolveReferences() {
    CPoliceman::ResolveReferences();
    for (CPoliceman* m : m_Squad) m->ResolveReferences();
    // A prisoner marked deleted may have been replaced by another object with the same id; that
    // one is taken over, and the next line lets go of him if he is not alive.
    if (m_pPrisoner && m_pPrisoner->GetStatus() == kDeleted) m_pPrisoner = AsPerson(lawio::FindObject(m_pPrisoner->m_Id));
    if (m_pPrisoner && !m_pPrisoner->IsAlive()) m_pPrisoner = nullptr;
    if (m_pCrimeEvent) {
        COfficial* office = Office();
        if (!IsAlive() || m_pCrimeEvent->GetStatus() == Dropped || !office)
            m_pCrimeEvent = nullptr;
        else
            m_pCrimeEvent = office->FindCrimeEvent(m_pCrimeEvent->m_Id);
    }
    m_PendingEvents.Revalidate();
}

void CPoliceLieutenant::Die() {
    const uint32_t state = GetStatus();
    if (state != kAlive && state != kBurning) return;
    const bool inCar = IsInInteraction() != 0;
    if (m_pCar) m_pCar->m_Passengers.Remove(static_cast<CPerson*>(this));
    CPersonGroup* group = m_pGroup;
    if (group) group->RemoveMember(this);
    CPoliceman* heir = nullptr;
    for (CPoliceman* m : m_Squad)
        if (m->IsAlive()) {
            heir = m;
            break;
        }
    if (heir) {
        // The heir leaves the squad before it is handed over; otherwise he would end up as a
        // member under his own copy.
        m_Squad.Remove(heir);
        auto* next = new CPoliceLieutenant;
        next->Assign(*heir, 4);
        delete next->m_pTask;
        next->m_pTask = nullptr;
        if (inCar) {
            heir->RemoveFromTile();
            next->RemoveFromTile();
        }
        next->m_pCar = m_pCar;
        if (m_pCar) m_pCar->m_Passengers.AddUnique(next);
        // Cleared so that the code at the end does not list the successor's car as loose.
        m_pCar = nullptr;
        // The task is copied, not moved, because ReplaceDistrictPatrol below still reads the dying
        // man's order to find his district.
        if (m_pTask) {
            next->m_pTask = new CTask;
            *next->m_pTask = *m_pTask;
            next->m_pTask->m_bPlanned = m_pTask->m_bPlanned;
        }
        next->m_SuspendedTasks = m_SuspendedTasks;
        if (m_pChief) m_pChief->ReplaceDistrictPatrol(this, next);
        next->m_pPrisoner = m_pPrisoner;
        if (auto* captive = dynamic_cast<CGangster*>(m_pPrisoner)) captive->m_pCustodian = next;
        next->m_PendingEvents.Assign(m_PendingEvents);
        heir->RemoveFromWorld();
        // The head is taken until none is left, since each pass unlinks a member from the list
        // being walked.
        while (CPoliceman* m = m_Squad.m_Head ? m_Squad.m_Head->m_Element : nullptr) {
            m_Squad.Remove(m);
            next->m_Squad.AddUnique(m);
            m->m_pLeader = next;
        }
        if (group) {
            next->m_pGroup = group;
            group->AddMember(next);
        }
        m_pGroup = nullptr;
        if (m_pChief)
            for (int i = 0; i < CPoliceChief::kDutyLists; ++i)
                if (ListContains(m_pChief->DutyList(i), this)) {
                    // The successor joins the same duty list; the dead man's own entry goes later,
                    // in LeaveAgency.
                    m_pChief->DutyList(i).AddUnique(next);
                    break;
                }
    } else {
        if (m_pChief) m_pChief->ReplaceDistrictPatrol(this, nullptr);
        if (inCar && m_pCar) m_pCar->DropFirstStep();
        // With nobody to lead them the members would belong to no squad and follow a leader the
        // city frees: they go back to the station's reserve instead.
        while (CPoliceman* m = m_Squad.m_Head ? m_Squad.m_Head->m_Element : nullptr) {
            m_Squad.Remove(m);
            m->m_pLeader = nullptr;
            if (m_pChief) m_pChief->m_Reserve.AddUnique(m);
            else delete m;
        }
    }
    if (m_pCar) {
        if (m_pChief) m_pChief->m_LooseCars.AddUnique(m_pCar);
        m_pCar = nullptr;
    }
    m_pCrimeEvent = nullptr;
    CPoliceman::Die();
    m_PendingEvents.RemoveAll();
}

void CPoliceChief::ReplaceDistrictPatrol(CPoliceLieutenant* unit, CPoliceLieutenant* successor) {
    if (!unit) return;
    const CBitGrid* area = nullptr;
    if (unit->m_pTask && unit->m_pTask->m_Order.m_Type == 14) {
        area = &unit->m_pTask->m_Order.m_Area;
    } else {
        CTask* t = nullptr;
        // The walk does not stop at a match, so with several type 14 orders set aside the last one
        // met decides.
        for (int more = unit->m_SuspendedTasks.GetFirst(t); more; more = unit->m_SuspendedTasks.GetNext(t))
            if (t && t->m_Order.m_Type == 14) area = &t->m_Order.m_Area;
    }
    int x = 0, y = 0;
    if (!area || !area->Centroid(&x, &y)) return;
    // Four grid cells a side make a district: a centroid at 9, 6 belongs to district 2, 1.
    x /= 4;
    y /= 4;
    if (x < 0 || x >= kDistrictsX || y < 0 || y >= kDistrictsY) return;
    CList<CPoliceLieutenant>& list = m_DistrictPatrols[x][y];
    if (!ListContains(list, unit)) return;
    list.Remove(unit);
    if (successor) list.AddUnique(successor);
}
