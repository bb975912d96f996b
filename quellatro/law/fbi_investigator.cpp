// The FBI investigator: made from a pool agent for a case or a raid, its saved form, its
// succession when it dies, its week's end, and where its work differs from the police
// investigator's (sightings from its agents, the investigation of a case's site and witnesses).
#include <algorithm>
#include <vector>

#include "city/city.h"
#include "foundation/in_order.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "host/log.h"
#include "law/fbi.h"
#include "law/law_io.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/premises.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "people/action.h"
#include "people/person_group.h"
#include "shell/sound_manager.h"
#include "weekly/last_week_report.h"

using namespace mapio;

namespace fbi {
// These helpers take a policeman and an FBI record as separate arguments. The investigator is
// both, so the calls below pass *this twice.
void SetUpAgent(CPoliceman& a);
int SaveAgent(CBuffer& s, CPoliceman& a, const CFbiRecord& r);
int LoadAgent(CBuffer& s, CPoliceman& a, CFbiRecord& r);
int SaveAgentRefs(CBuffer& s, CPoliceman& a, const CFbiRecord& r);
int LoadAgentRefs(CBuffer& s, CPoliceman& a, CFbiRecord& r);
int AttitudeGoal(const CEntity& e, int g);
void CopyAgent(CPoliceman& to, CFbiRecord& toRecord, const CPoliceman& from, const CFbiRecord& record);
void StreetTick(CPoliceman& a, CFbiRecord& r);
void AgentReact(CPoliceman& a, CEntity* source, uint8_t code);
}  // namespace fbi

namespace {

constexpr int kInvestigate = 33;

// Falls back to 1 when there is no city or its step is zero. A step of zero would leave
// RunInvestigation's timer standing still.
int TickStep() { return g_pCity && g_pCity->m_TickStep ? g_pCity->m_TickStep : 1; }

// Negative coordinates are turned away before GetTile is asked, and a missing city counts as off
// the map. Callers may use g_pCity without a further test once this has returned true.
bool OnMap(const CMapPos& p) { return p.m_X >= 0 && p.m_Y >= 0 && g_pCity && g_pCity->GetTile(p.m_X, p.m_Y); }

CFbiAgent* AsFbiAgent(CPoliceman* p) { return dynamic_cast<CFbiAgent*>(p); }

}  // namespace

// The set-up shared with ordinary agents runs first. The kind is then set to 20 and the task
// dropped, so a new investigator starts idle until AddOrder gives him work.
void CFbiLieutenant::Initialise() {
    fbi::SetUpAgent(*this);
    m_Kind = 20;
    delete m_pTask;
    m_pTask = nullptr;
}

// Turns an agent's data into an investigator's. The kind and leader are set after the copy,
// because the copied values belong to a squad member and an investigator leads his own squad.
void CFbiLieutenant::AssignFrom(const CFbiAgent& agent) {
    fbi::CopyAgent(*this, *this, agent, agent);
    m_Kind = 20;
    m_pLeader = nullptr;
    // An order of type 0 whose target column is -1 leads nowhere. Dropping it leaves m_pTask null,
    // which the rest of the class reads as having no work.
    if (m_pTask && m_pTask->m_Order.m_Type == 0 && m_pTask->m_Order.m_TargetPos.m_X == -1) {
        delete m_pTask;
        m_pTask = nullptr;
    }
}

int CFbiLieutenant::GetAttitudeGoal(int g) { return fbi::AttitudeGoal(*this, g); }

void CFbiLieutenant::StreetTick() { fbi::StreetTick(*this, *this); }

// Lets through a fixed list of order types and answers 0 for a null order or another type.
// PlanRaids depends on 21 (arrest) and 33 (investigation) being in the list, so a new kind of FBI
// work must be added here too.
int CFbiLieutenant::AddOrder(const COrder* order) {
    if (!order) return 0;
    switch (order->m_Type) {
        case 0: case 3: case 14: case 16: case 21: case 26: case 29: case 32: case 33:
            return CPoliceLieutenant::AddOrder(order);
        default: return 0;
    }
}

void CFbiLieutenant::StartPursuit(CPerson* target) { CPoliceLieutenant::StartPursuit(target); }

// Closes the investigator's own week first, then the squad's. Squad members that are not CFbiAgent
// objects are passed over.
void CFbiLieutenant::EndTerritoryWeekAll() {
    EndTerritoryWeek();
    for (CPoliceman* m : m_Squad)
        if (CFbiAgent* a = AsFbiAgent(m)) a->EndTerritoryWeekAll();
}

// ---- what the FBI gives its investigator ----

CMapPos CFbiLieutenant::HomeBase() const { return m_pHead ? m_pHead->m_HeadquartersPos : m_Pos; }

CVehicle* CFbiLieutenant::RequestCar(CMapPos& at) { return m_pHead ? m_pHead->MakeCar(at) : nullptr; }

// Without a head there is no prison to hold the person, so nothing happens and the held flag stays
// as it was. AddUnique keeps somebody jailed twice from being listed twice.
void CFbiLieutenant::Jail(CPerson* person) {
    if (!m_pHead || !person) return;
    m_pHead->m_Prisoners.AddUnique(person);
    // A prisoner is held, a follower who walked in beside his party's leader too.
    if (CGangMember* m = AsGangMember(person)) m->m_dwMemberFlags.m_bHeld = 1;
}

COfficial* CFbiLieutenant::Office() const { return m_pHead; }

CCrimeEvent* CFbiLieutenant::CaseOf(int32_t id) { return m_pHead ? m_pHead->FindCaseOfPerson(id) : nullptr; }

void CFbiLieutenant::LeaveAgency() {
    if (m_pHead) m_pHead->m_Investigators.Remove(this);
}

// ---- saved form ----

int CFbiLieutenant::Save(CBuffer& s) {
    // The event queue is not part of the record; it is written as nothing and left as it is.
    int ok = AllInOrder({fbi::SaveAgent(s, *this, *this), PutI32(s, m_Squad.m_Count)});
    // A failed write does not stop the loop. The failure stays in ok and is reported at the end.
    for (CPoliceman* m : m_Squad) ok &= m->Save(s);
    // The car is written as a presence flag, then its kind, then its own record. Load needs the
    // kind first to know which class to build.
    ok &= PutI32(s, m_pCar ? 1 : 0);
    if (m_pCar) ok &= AllInOrder({PutU8(s, m_pCar->m_Kind), m_pCar->Save(s)});
    return ok;
}

int CFbiLieutenant::Load(CBuffer& s) {
    // The event queue is not in the stream, so events queued before the load are thrown away
    // rather than mixed with the loaded state.
    m_PendingEvents.RemoveAll();
    int32_t n = 0, hasCar = 0;
    int ok = AllInOrder({fbi::LoadAgent(s, *this, *this), GetI32(s, n)});
    // Every agent's record takes bytes: a count the stream cannot hold fails the load.
    if (!ok || n < 0 || static_cast<uint32_t>(n) > s.GetSize() - s.GetPosition()) return 0;
    // Reading stops at the first agent that fails. That agent still joins the squad, so it stays
    // reachable through the investigator.
    for (int32_t i = 0; i < n && ok; ++i) {
        auto* a = new CFbiAgent;
        ok &= a->Load(s);
        m_Squad.AddUnique(a);
    }
    if (!ok || !GetI32(s, hasCar)) return 0;
    if (!hasCar) return 1;
    uint8_t kind = 0;
    // Kind 13 becomes a car and 12 a truck. Another value means the stream is out of step, and
    // without this test it would be read as a truck.
    if (!GetU8(s, kind) || (kind != 12 && kind != 13)) return 0;
    m_pCar = kind == 13 ? static_cast<CVehicle*>(new CCar) : new CTruck;
    return m_pCar->Load(s);
}

// Second pass of saving, for links to other objects. The order here (agent, squad, prisoner, car,
// case) must match LoadRefs exactly, since the stream carries no labels. The case is stored as a
// presence flag and its id.
int CFbiLieutenant::SaveRefs(CBuffer& s) {
    int ok = fbi::SaveAgentRefs(s, *this, *this);
    for (CPoliceman* m : m_Squad) ok &= m->SaveRefs(s);
    ok &= lawio::PutRef(s, m_pPrisoner);
    if (m_pCar) ok &= m_pCar->SaveRefs(s);
    ok &= PutI32(s, m_pCrimeEvent ? 1 : 0);
    if (m_pCrimeEvent) ok &= PutI32(s, m_pCrimeEvent->m_Id);
    return ok;
}

int CFbiLieutenant::LoadRefs(CBuffer& s) {
    int ok = fbi::LoadAgentRefs(s, *this, *this);
    for (CPoliceman* m : m_Squad) ok &= m->LoadRefs(s);
    ok &= lawio::GetRef(s, m_pPrisoner);
    if (m_pCar) ok &= m_pCar->LoadRefs(s);
    int32_t present = 0, id = 0;
    ok &= GetI32(s, present);
    m_pCrimeEvent = nullptr;
    if (present) {
        ok &= GetI32(s, id);
        // The id is turned back into a pointer through the head's cases, so the head must be
        // linked and its cases loaded by now. Without a head the id is still read, to keep the
        // stream in step, and the case stays null.
        if (m_pHead) m_pCrimeEvent = m_pHead->FindCrimeEvent(id);
    }
    return ok;
}

// ---- succession ----

void CFbiLieutenant::Die() {
    // Somebody neither alive nor burning has been through this already. Going on would hand the
    // squad and car over a second time.
    const uint32_t state = GetStatus();
    if (state != kAlive && state != kBurning) return;
    // Noted before he is taken out of the car and the group, because both branches below still ask
    // for it.
    const bool inCar = IsInInteraction() != 0;
    if (m_pCar) m_pCar->m_Passengers.Remove(static_cast<CPerson*>(this));
    CPersonGroup* group = m_pGroup;
    if (group) group->RemoveMember(this);
    CFbiAgent* heir = nullptr;
    // The first living squad member that is a CFbiAgent becomes the heir. A living member of
    // another class leaves heir null and the search goes on.
    for (CPoliceman* m : m_Squad)
        if (m->IsAlive() && (heir = AsFbiAgent(m))) break;
    if (heir) {
        m_Squad.Remove(heir);
        heir->m_pLeader = nullptr;
        // An agent cannot change class in place, so a new investigator is built from the heir's
        // data and the heir's old object leaves the world further down.
        auto* next = new CFbiLieutenant;
        next->AssignFrom(*heir);
        // Whatever the heir was doing as a squad member is cleared, to make room for the dead
        // man's current and suspended tasks.
        delete next->m_pTask;
        next->m_pTask = nullptr;
        next->m_SuspendedTasks.DeleteAll();
        if (inCar) {
            heir->RemoveFromTile();
            next->RemoveFromTile();
        }
        next->m_pCar = m_pCar;
        if (m_pCar) m_pCar->m_Passengers.AddUnique(next);
        // Cleared because the car now belongs to the successor. Otherwise the code at the end of
        // this method would also list it among the head's loose vehicles.
        m_pCar = nullptr;
        if (m_pTask) {
            next->m_pTask = new CTask;
            *next->m_pTask = *m_pTask;
            next->m_pTask->m_bPlanned = m_pTask->m_bPlanned;
        }
        next->m_SuspendedTasks = m_SuspendedTasks;
        next->m_pPrisoner = m_pPrisoner;
        // The captive points back at his custodian, and that link must move to the successor. It
        // applies to kinds 26 to 31 except 30, the kind RaidTile treats as a leader: a captive of
        // kind 28 is relinked, one of kind 30 is not.
        if (auto* captive = AsGangMember(m_pPrisoner); captive && captive->m_Kind >= 26 && captive->m_Kind <= 31 &&
                                                       captive->m_Kind != 30)
            captive->m_pCustodian = next;
        next->m_PendingEvents.Assign(m_PendingEvents);
        heir->RemoveFromWorld();
        // Takes the first member until the list is empty, since removing members inside a range
        // loop would upset the walk. The heir has already left the squad, so the successor does
        // not end up leading his own former self.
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
        if (m_pHead) m_pHead->m_Investigators.AddUnique(next);
    } else {
        // No heir was found, so the car has no new driver to carry on with the step it was making.
        if (inCar && m_pCar) m_pCar->DropFirstStep();
        // Nobody is left to lead the team: its agents go back to the pool.
        while (CPoliceman* m = m_Squad.m_Head ? m_Squad.m_Head->m_Element : nullptr) {
            m_Squad.Remove(m);
            m->m_pLeader = nullptr;
            CFbiAgent* a = AsFbiAgent(m);
            // An FBI agent returns to the pool when there is a head. Otherwise the member goes to
            // the city's delete queue, or is deleted at once if there is no city.
            if (m_pHead && a) m_pHead->m_Agents.AddUnique(a);
            else if (g_pCity) g_pCity->m_DeleteQueue.AddUnique(m);
            else delete m;
        }
    }
    // With an heir the pointer is null by now, so this concerns the car of a team that broke up.
    // The head keeps it among his loose vehicles.
    if (m_pCar) {
        if (m_pHead) m_pHead->m_LooseVehicles.AddUnique(m_pCar);
        m_pCar = nullptr;
    }
    m_pCrimeEvent = nullptr;
    // The base death comes after the hand-over, while squad, tasks and prisoner are still there to
    // pass on. Clearing the queue last also removes events that arrive during it.
    CPoliceman::Die();
    m_PendingEvents.RemoveAll();
}

// ---- the week's end ----

int CFbiLieutenant::HandOver(CGangMember* member, CCrimeEvent* fbiCase) {
    if (!member) return 0;
    // A given FBI case gains the member as a perpetrator. Without one, the police chief's case
    // against him is looked up by id. If neither exists the result is 0 and he is neither jailed
    // nor reported.
    CCrimeEvent* e = fbiCase;
    if (e) {
        e->AddPerpetrator(member);
    } else if (g_pCity && g_pCity->m_pPoliceChief) {
        e = g_pCity->m_pPoliceChief->FindCaseOfPerson(member->m_Id);
    }
    if (!e) return 0;
    Jail(member);
    if (g_pLastWeekReport) g_pLastWeekReport->AddArrest(member->m_Id, e);
    member->SetPosition(HomeBase());
    return 1;
}

// Swaps the investigator for an ordinary agent in the head's pool and breaks up his team. NewWeek
// returns straight after calling this, as the investigator has then left the world.
void CFbiLieutenant::Retire() {
    CPerson::NewWeek();
    CFbiHead* head = m_pHead;
    if (head) head->m_Investigators.Remove(this);
    auto* agent = new CFbiAgent;
    agent->AssignFrom(*this, *this, true);
    agent->m_pLeader = nullptr;
    if (head) head->m_Agents.AddUnique(agent);
    else if (g_pCity) g_pCity->m_DeleteQueue.AddUnique(agent);
    while (CPoliceman* m = m_Squad.m_Head ? m_Squad.m_Head->m_Element : nullptr) {
            m->NewWeek();
            m_Squad.Remove(m);
            m->m_pLeader = nullptr;
            if (CFbiAgent* a = AsFbiAgent(m); a && head) head->m_Agents.AddUnique(a);
            else if (g_pCity) g_pCity->m_DeleteQueue.AddUnique(m);
        }
    // A car would be left behind with nobody to drive it: retiring always takes it off the
    // streets (a dead investigator has handed his to the head already).
    if (m_pCar) {
        m_pCar->m_Passengers.RemoveAll();
        m_pCar->RemoveFromWorld();
        m_pCar = nullptr;
    }
    // The position is read before he leaves the world, and the agent is set down there once the
    // old figure is gone.
    const CMapPos at = m_Pos;
    RemoveFromWorld();
    agent->SetPosition(at);
}

// Settles the week in order: prisoner, interrupted work, then the case. He stays an investigator
// only if he holds an investigation order and a case that is neither solved nor dropped; the other
// paths end in Retire.
void CFbiLieutenant::NewWeek() {
    CFbiHead* head = m_pHead;
    // 1.
    CPerson::NewWeek();
    m_PendingEvents.RemoveAll();
    for (CPoliceman* m : m_Squad) m->NewWeek();
    // 2.
    if (CPerson* p = m_pPrisoner) {
        delete p->m_pTask;
        p->m_pTask = nullptr;
        CCrimeEvent* fbiCase = head ? head->FindCaseOfPerson(p->m_Id) : nullptr;
        // The case he is working on takes precedence over one the head finds under the prisoner's
        // id.
        if (m_pCrimeEvent) fbiCase = m_pCrimeEvent;
        if (p->m_Kind == 28 || p->m_Kind == 31)
            if (auto* g = dynamic_cast<CGangster*>(p)) {
                std::vector<CGangMember*> hoods;
                // The followers are copied first, because handing them over could change the list
                // being walked. They go before their leader.
                for (CGangMember* f : g->m_Followers) hoods.push_back(f);
                for (CGangMember* f : hoods) HandOver(f, fbiCase);
            }
        if (auto* a = dynamic_cast<CAccountant*>(p)) a->m_pVehicle = nullptr;
        HandOver(AsGangMember(p), fbiCase);
        m_pPrisoner = nullptr;
    }
    // 3.
    if (CTask* oldest = m_SuspendedTasks.m_pTail) {
        delete m_pTask;
        m_SuspendedTasks.Remove(oldest);
        m_SuspendedTasks.DeleteAll();
        oldest->m_Order.SetStage(0);
        m_pTask = oldest;
    }
    // 4.
    if (!m_pTask || !IsAlive()) return Retire();
    // 5.
    m_pTask->m_Order.SetStage(0);
    m_pTask->m_Steps.Clear();
    if (m_pTask->m_Order.m_Type != kInvestigate) return Retire();
    CPerson::NewWeek();
    // The squad returns to the pool even if the investigator carries on, so an investigation
    // enters the new week without its agents.
    while (CPoliceman* m = m_Squad.m_Head ? m_Squad.m_Head->m_Element : nullptr) {
        m->NewWeek();
        m_Squad.Remove(m);
        m->m_pLeader = nullptr;
        if (CFbiAgent* a = AsFbiAgent(m); a && head) head->m_Agents.AddUnique(a);
        else if (g_pCity) g_pCity->m_DeleteQueue.AddUnique(m);
    }
    CCrimeEvent* e = m_pCrimeEvent;
    if (e) {
        if (e->m_pInvestigator != this) e->Drop();
        if (e->GetStatus() != Dropped) {
            bool solved = false;
            if (e->m_Kind < 44) {
                // The random part is 0 to 31. Skill 100 and evidence 130 make 230, so a draw of 26
                // or more solves the case, 6 chances in 32. A sum of 224 or less cannot succeed,
                // and 256 or more needs no luck.
                solved = static_cast<int>(GameRandom() % 32) + m_Skill + e->m_Evidence > 255;
            } else {
                CMapTile* tile = g_pCity ? g_pCity->GetTile(e->m_Pos.m_X, e->m_Pos.m_Y) : nullptr;
                auto* plot = PlotOf(tile);
                auto* runner = plot && tile->GetKind() == 2 ? dynamic_cast<CGangster*>(plot->GetRunner()) : nullptr;
                // Kinds from 44 up are judged against whoever runs the site, with no luck
                // involved. No runner of kind 28 means no solution this week. With business 40 and
                // organization 30 the sum must pass 250: rise 20, skill 100 and evidence 130 just
                // miss, and evidence 131 succeeds.
                if (runner && runner->m_Kind == 28) {
                    const int g = runner->GetGang();
                    const int rise = head && g >= 0 && g < 4 ? head->m_SuspicionRise[g] : 0;
                    solved = rise + m_Skill + e->m_Evidence > runner->m_Skills[kBusiness] + runner->m_Skills[kOrganization] + 180;
                }
            }
            if (solved) {
                CrimeTrace("%6d Crime solved\r\n", e->m_Id);
                e->SetStatus(Solved);
                // Four more against each killer of a lawman; the count stops at its top rather
                // than wrapping round to a clean record.
                const CEntity* target = e->GetTarget();
                // PlanRaids flags members with more than 10 offences for arrest, so a clean member
                // gets there on the third such case: 4, 8, 12.
                if (e->m_Kind == 26 && target && target->m_Kind >= 17 && target->m_Kind <= 20)
                    for (int i = 0; i < e->m_PerpCount; ++i)
                        if (CGangMember* m = e->GetPerp(i)) m->SetOffences(std::min(31, m->GetOffences() + 4));
                e->ResetWeeksLeft();
                // Letting go of the case sends him on to Retire below. The event itself stays
                // Solved, the status for which PlanRaids organises an arrest.
                m_pCrimeEvent = nullptr;
            } else if (e->m_WeeksLeft == 0) {
                CrimeTrace("%6d Dropped a crime event, investigation out of time\r\n", e->m_Id);
                e->Drop();
            }
        }
        // The case is open and has weeks left, so he keeps it and his order.
        if (m_pCrimeEvent && e->GetStatus() != Dropped) return;
    }
    m_pCrimeEvent = nullptr;
    Retire();
}

// Brings back the oldest suspended task as NewWeek does, but then keeps nothing except an
// investigation. Its steps are cleared so that the route is planned afresh.
void CFbiLieutenant::ResumeAfterWeek() {
    if (CTask* oldest = m_SuspendedTasks.m_pTail) {
        delete m_pTask;
        m_SuspendedTasks.Remove(oldest);
        oldest->m_Order.SetStage(0);
        m_pTask = oldest;
        m_SuspendedTasks.DeleteAll();
    }
    if (!m_pTask) return;
    if (m_pTask->m_Order.m_Type == kInvestigate) {
        m_pTask->m_Steps.Clear();
    } else {
        delete m_pTask;
        m_pTask = nullptr;
    }
}

// ---- at work ----

void CFbiLieutenant::SayFreeze() {
    // Speech is placed in sub-units across the whole map, so the tile number is scaled up before
    // the offset within the tile is added.
    if (g_pSoundManager)
        g_pSoundManager->QueueSpeech(m_Pos.m_X * MAP_SUB_UNITS + m_Pos.m_SubX, m_Pos.m_Y * MAP_SUB_UNITS + m_Pos.m_SubY, 10,
                                     GetSex(), 0, 0, 0, 0);
}

// Refuses people who are not gang members, those already held and those of gang 15. He can bring
// in one prisoner at a time, so holding one rules out another. The goOn answer is not used here.
int CFbiLieutenant::ReportSighting(CPerson* person) {
    CGangMember* member = AsGangMember(person);
    if (!member || m_pPrisoner || member->m_dwMemberFlags.m_bHeld || member->GetGang() == 15) return 0;
    SayFreeze();
    bool goOn = false;
    return ConfrontMember(member, false, goOn);
}

// Codes above 7 get the agents' reaction, provided he is alive, not the source himself, not in an
// interaction and not at stage 2 of an order of type 32. The rest takes the police investigator's
// path: code 7, or code 8 while bringing somebody in.
void CFbiLieutenant::React(CEntity* source, uint8_t code) {
    const bool bringingIn = m_pTask && m_pTask->m_Order.m_Type == 32 && m_pTask->m_Order.GetStage() == 2;
    if (code > 7 && IsAlive() && source != this && !IsInInteraction() && !bringingIn) {
        fbi::AgentReact(*this, source, code);
        return;
    }
    CPoliceLieutenant::React(source, code);
}

void CFbiLieutenant::RecordRaid(const CMapPos& site) {
    CMapTile* tile = OnMap(site) ? g_pCity->GetTile(site.m_X, site.m_Y) : nullptr;
    if (!tile || tile->GetKind() < kTilePlot || tile->GetKind() > kTileCityLimit) return;
    // The raid is reported before the business type is looked at, so premises of type 10 appear in
    // the report but are not marked abandoned.
    if (g_pLastWeekReport) g_pLastWeekReport->AddRaid(tile, m_pPrisoner ? 1 : 0);
    HOST_LOG("law", Debug, "FBI raid at (%d, %d)%s", site.m_X, site.m_Y,
             m_pPrisoner ? ", a prisoner taken" : "");
    auto* premises = dynamic_cast<CBusinessPremises*>(tile);
    if (premises && premises->GetKind() == kTilePremises && premises->m_BusinessType == 10) return;
    if (auto* plot = PlotOf(tile)) plot->SetPlotFlag(kPlotAbandoned, true);
}

void CFbiLieutenant::RaidTile(const CMapPos& pos) {
    for (CGangMember* m : FreeMembersOn(pos)) {
        // Members taken with an earlier one's party, or replaced by a promotion, are passed by.
        if (!m->IsAlive() || m->m_dwMemberFlags.m_bHeld) continue;
        const bool leader = m->m_Kind == 30;
        // Once he has a prisoner the remaining ordinary members are skipped, but a leader (kind
        // 30) is still confronted.
        if (m_pPrisoner && !leader) continue;
        // The id is kept because the confrontation may end with the member replaced, and the
        // report below still needs to name him.
        const int32_t id = m->m_Id;
        SayFreeze();
        bool goOn = false;
        ConfrontMember(m, true, goOn);
        // Only leaders are reported here; prisoners brought in are reported by HandOver at the
        // week's end. The police case is preferred, with the FBI's as second choice.
        if (!leader || !g_pLastWeekReport) continue;
        CCrimeEvent* e = g_pCity->m_pPoliceChief ? g_pCity->m_pPoliceChief->FindCaseOfPerson(id) : nullptr;
        if (!e && m_pHead) e = m_pHead->FindCaseOfPerson(id);
        g_pLastWeekReport->AddArrest(id, e);
    }
}

// Works the case in stages: 0 goes to the site, 1 searches it, 2 visits the witnesses in turn. In
// this order m_nSeenBy is the index of the next witness and m_nParamA the search time left. It
// needs a task in place, and a missing case ends the work at once.
void CFbiLieutenant::RunInvestigation() {
    COrder& o = m_pTask->m_Order;
    auto finish = [&o] { o.m_Flags |= ORDER_DONE; };
    CCrimeEvent* e = m_pCrimeEvent;
    if (o.m_Flags & ORDER_DONE) {
        // The case is worked: the task waits for the week's end.
        m_pTask->m_Steps.PushFrontWait(0, 12000);
        UpdateAnimation();
        ShareTask();
        return;
    }
    if (!e) return finish();
    auto visit = [&] {
        const CPerson* w = e->GetWitness(o.m_nSeenBy);
        // Moves on before the null test, so a witness who is gone is passed over on the next call
        // instead of being asked for again.
        ++o.m_nSeenBy;
        if (!w) return;
        o.m_TargetPos = CMapPos(w->m_HomeX, w->m_HomeY, 48, 48);
        GoToTarget();
    };
    // Returns true while time was left at the start of the call, including the call that reaches
    // zero. With 5 left and a step of 2 it goes 3, 1, 0 and returns false on the fourth call. The
    // floor at 0 matters: 1 - 2 stored in 16 unsigned bits would become 65535.
    auto countDown = [&o] {
        if (o.m_nParamA == 0) return false;
        o.m_nParamA = static_cast<uint16_t>(std::max(0, o.m_nParamA - TickStep()));
        return true;
    };
    switch (o.GetStage()) {
        case 0: {
            o.m_TargetPos = e->m_Pos;
            if (!OnMap(e->m_Pos)) return finish();
            GoToTarget();
            o.m_nSeenBy = 0;
            CMapTile* tile = g_pCity->GetTile(e->m_Pos.m_X, e->m_Pos.m_Y);
            // A site on the street has nothing to search, so stage 1 is skipped and the witnesses
            // come next.
            if (tile && tile->GetKind() != kTileStreet) {
                o.m_nParamA = g_pCity->m_SearchTime;
                o.SetStage(1);
            } else {
                o.SetStage(2);
            }
            return;
        }
        case 1:
            if (countDown()) return;
            o.SetStage(2);
            if (e->m_WitnessCount == 0) return finish();
            return visit();
        case 2:
            if (countDown()) return;
            // With three witnesses, indexes 0, 1 and 2 are visited and the work ends when the
            // index reaches 3.
            if (o.m_nSeenBy >= e->m_WitnessCount) return finish();
            return visit();
        default: return finish();
    }
}
