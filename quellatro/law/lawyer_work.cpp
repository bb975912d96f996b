// The lawyer at work each tick: his journeys on foot or in his car, the canvass of the streets
// for police to put on the payroll, the election campaign and its withdrawal, going straight
// and back to crime, bribing an official in person, and the crime report of a refused offer.
#include <algorithm>
#include <cstdlib>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/random.h"
#include "foundation/spiral_search.h"
#include "foundation/spiral_walk.h"
#include "law/crime_event.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "movement/vehicle.h"
#include "net/net_session.h"
#include "people/car_journey.h"
#include "people/newspaper_editor.h"
#include "shell/sound_manager.h"
#include "weekly/last_week_report.h"
#include "weekly/message_log.h"
#include "weekly/weekly_cycle.h"

namespace {

constexpr uint32_t kDone = 1u << 0;
enum Speech { kOffer = 13, kOkNormal1 = 49, kNoBribe = 65, kNoPayola = 66, kHuhNoWay1 = 70 };

/// Tries of a block, and of a place inside each drawn block, before an area counts as empty.
constexpr int kBlockTries = 64, kPlaceTries = 25;

// The unsigned remainder keeps the result in 0 to n - 1 even when GameRandom gives a negative
// number. For n of 0 or less it gives 0 and draws nothing.
int Random(int n) { return n > 0 ? static_cast<int>(static_cast<uint32_t>(GameRandom()) % static_cast<uint32_t>(n)) : 0; }

CMapTile* TileAt(int x, int y) { return g_pCity ? g_pCity->GetTile(x, y) : nullptr; }

bool Done(const COrder& o) { return (o.m_Flags & kDone) != 0; }

// What ReportBribeAttempt hands to WitnessScanStep through the search's untyped context pointer.
// It lives on the caller's stack for the length of the search.
struct WitnessScan {
    CCrimeEvent* event;
    CMapPos site;
    int radius;
    int gang;
};

// Called for each tile of the spiral. It gives 0 for a tile beyond the radius and 1 for those
// within: a site at x 20 with radius 5 covers x 15 to 25.
int WitnessScanStep(int x, int y, void* context, void*, void*, void*) {
    auto* scan = static_cast<WitnessScan*>(context);
    if (std::abs(x - scan->site.m_X) > scan->radius || std::abs(y - scan->site.m_Y) > scan->radius) return 0;
    CMapTile* t = TileAt(x, y);
    if (!t) return 1;
    const bool street = t->GetKind() == kTileStreet;
    // Off the streets only the site's own tile is looked at.
    if (!street && (x != scan->site.m_X || y != scan->site.m_Y)) return 1;
    CMapObject* o = nullptr;
    for (int more = t->FirstObject(&o); more; more = t->NextObject(&o)) {
        auto* p = dynamic_cast<CPerson*>(o);
        const int g = scan->gang;
        // Hostility must exceed favour by more than 64, so a difference of exactly 64 makes no
        // witness. Those already marked as witnesses are passed over.
        if (!p || p->m_Kind != 16 || p->m_dwPersonFlags.m_bWitness || p->GetHostility(g) - p->GetFavour(g) <= 64)
            continue;
        // On a street he needs a clear line to the site. On a site that is no street the line is
        // not asked for.
        if (street && !p->m_Pos.IsStreetLineClear(scan->site, 0)) continue;
        scan->event->AddWitness(p);
    }
    return 1;
}

/// The police's crime event of that judge, attorney or investigator; the FBI's after it.
template <class Find>
CCrimeEvent* CaseOf(Find find, bool fbiToo) {
    if (!g_pCity) return nullptr;
    CCrimeEvent* e = g_pCity->m_pPoliceChief ? find(*g_pCity->m_pPoliceChief) : nullptr;
    // The FBI is asked only when the police have no such event, so at most one event is affected
    // by a bribe.
    if (!e && fbiToo && g_pCity->m_pFbiHead) e = find(*g_pCity->m_pFbiHead);
    return e;
}

}  // namespace

// The test of m_pBoss matters: without it a lawyer with no boss would match a city with no player
// gang.
bool CLawyer::IsLocalGang() const { return g_pCity && m_pBoss && m_pBoss == g_pCity->m_pPlayerGang; }

// Plays a line at his place on the map, with an optional answer in the voice of another. Silent
// unless he works for the gang played on this machine.
void CLawyer::Speak(int line, int answer, const CEntity* voice) {
    if (!IsLocalGang() || !g_pSoundManager) return;
    g_pSoundManager->QueueSpeech(m_Pos.m_X * MAP_SUB_UNITS + m_Pos.m_SubX, m_Pos.m_Y * MAP_SUB_UNITS + m_Pos.m_SubY,
                                 line, GetSex(), answer, voice ? voice->GetSex() : 0, -1, 0);
}

void CLawyer::SpeakOk() {
    // Heard only: the machine's own generator picks the line, for the local gang alone.
    if (IsLocalGang()) Speak(kOkNormal1 + static_cast<int>(static_cast<uint32_t>(SystemRandom()) % 3u));
}

// ---- the tick ----

void CLawyer::Tick() {
    // One neither alive nor burning gets the base tick alone, and his orders stand still.
    if (!(GetStatus() == kAlive || GetStatus() == kBurning)) {
        CGangMember::Tick();
        return;
    }
    if (!m_pTask) {
        NextTask();
        // With nothing queued he is sent to his home tile, unless he is held or already on it. The
        // order goes straight into m_pTask, past the queue, and is first acted on in the next
        // tick.
        if (!m_pTask && m_pBoss && !m_dwMemberFlags.m_bHeld && (m_Pos.m_X != m_HomeX || m_Pos.m_Y != m_HomeY)) {
            COrder home;
            home.m_Type = 16;
            home.m_TargetPos = CMapPos(m_HomeX, m_HomeY, 48, 48);
            m_pTask = new CTask;
            m_pTask->SetOrder(home);
            UpdateAnimation();
        }
        return;
    }
    // A task runs in turns: while it has steps they are carried out, and when they run out the
    // order's type picks a handler that plans new steps, moves the stage on or marks the order
    // done.
    CAction* front = m_pTask->m_Steps.Front();
    if (!front) {
        COrder& o = m_pTask->m_Order;
        const int g = GetGang();
        CElection* election = g_pCity ? &g_pCity->m_Election : nullptr;
        switch (o.m_Type) {
            case 0:
                if (o.m_TargetPos.m_X == -1) {
                    // An order without a target is deleted outright, without NextTask, so it
                    // leaves no message and no entry among the done tasks. The next tick takes a
                    // new one.
                    delete m_pTask;
                    m_pTask = nullptr;
                } else {
                    GoToStage(false);
                }
                break;
            case 13: GoToStage(false); break;
            case 16: GoToStage(true); break;
            case 38: StepCanvass(); break;
            case 39: StepSetDeclaration(); break;
            case 41: StepBribeOfficial(); break;
            case 40:
                // Marked done before NextTask, which looks at the order's completion when it
                // closes the task.
                o.m_Flags |= kDone;
                // The slot is looked up first so that a gang already standing is not entered a
                // second time.
                if (m_pBoss && election && !election->FindGangSlot(m_pBoss)) {
                    m_pBoss->m_bElectionCandidate = 1;
                    election->AddGangCandidate(m_pBoss);
                }
                if (g_pLastWeekReport) g_pLastWeekReport->AddGangEvent(15, g);
                NextTask();
                break;
            case 42:
                o.m_Flags |= kDone;
                if (m_pBoss) m_pBoss->m_nStraightWeeks = 0;
                if (g_pLastWeekReport) g_pLastWeekReport->AddGangEvent(18, g);
                NextTask();
                break;
            case 43:
                o.m_Flags |= kDone;
                // The mirror of type 40: only a gang that holds a slot is taken out.
                if (m_pBoss && election && election->FindGangSlot(m_pBoss)) {
                    m_pBoss->m_bElectionCandidate = 0;
                    election->RemoveGangCandidate(m_pBoss);
                }
                if (g_pLastWeekReport) g_pLastWeekReport->AddGangEvent(17, g);
                NextTask();
                break;
            default: NextTask(); break;
        }
        return;
    }
    if (front->m_Kind == GOAL_WALK) {
        const COrder& o = m_pTask->m_Order;
        // He looks for police on 15 of every 16 phases, and only in stage 0; in stage 1 he is
        // already walking to a meeting. The search may clear the step queue, so front must not be
        // used after it.
        if ((m_TickPhase & 15) != 0 && o.m_Type == 38 && o.GetStage() == 0) CanvassSearch();
        CGangMember::Tick();
        return;
    }
    if (front->m_Kind == GOAL_VEHICLE) {
        Ride(front);
        return;
    }
    CGangMember::Tick();
}

// A journey takes three calls, each made when no steps are left: stage 0 plans it, stage 1 marks
// the order done, and the last goes on to the next task.
void CLawyer::GoToStage(bool home) {
    COrder& o = m_pTask->m_Order;
    if (Done(o)) {
        NextTask();
        return;
    }
    const int stage = o.GetStage();
    if (stage == 0) {
        if (home && m_dwMemberFlags.m_bViewed) o.m_TargetPos.RandomBuildingNear(25);
        // The stage moves on before planning, so a journey that yields no steps simply counts as
        // finished in the next tick.
        o.SetStage(1);
        PlanTask();
    } else if (stage == 1) {
        o.m_Flags |= kDone;
    }
}

// Ride, PlanTask and DriveTask only pass him and his car to the car journey functions and hold no
// logic of their own.
void CLawyer::Ride(CAction* front) { TickCarRide(*this, m_pCar, front); }

void CLawyer::PlanTask() { PlanJourney(*this, m_pCar); }

void CLawyer::DriveTask() { QueueCarRide(*this, m_pCar); }

// ---- the canvass ----

CMapPos CLawyer::RandomSpotInArea() {
    const CBitGrid& area = m_pTask->m_Order.m_Area;
    const int wide = g_pCity ? g_pCity->GetBlocksWide() : 0;
    const int high = g_pCity ? g_pCity->GetBlocksHigh() : 0;
    // The draws are bounded: an empty area, or blocks without a street, give no place.
    for (int b = 0; b < kBlockTries && wide > 0 && high > 0; ++b) {
        const int bx = Random(wide);
        const int by = Random(high);
        if (!area.TestBit(bx, by)) continue;
        for (int t = 0; t < kPlaceTries; ++t) {
            // A block is 5 by 5 tiles: block 3 covers tiles 15 to 19. The offsets are drawn in
            // separate statements, x before y, since the order of draws inside one call's
            // arguments would not be fixed by the language.
            CMapPos place(static_cast<int16_t>(bx * 5), static_cast<int16_t>(by * 5), 48, 48);
            place.m_X = static_cast<int16_t>(place.m_X + Random(5));
            place.m_Y = static_cast<int16_t>(place.m_Y + Random(5));
            if (!place.IsOnStreet(0)) continue;
            place.SnapToWalkableQuadrant();
            return place;
        }
    }
    // The caller reads an m_X of -1 as no place found.
    return CMapPos();
}

// Gives the officer to make an offer to, nearest ring first, or null when nobody within 9 tiles in
// either direction is fit.
CPoliceLieutenant* CLawyer::FindBribeTarget() {
    const int g = GetGang();
    const int x0 = m_Pos.m_X, y0 = m_Pos.m_Y;
    // What one tile gives: the first policeman or investigator fit for an offer decides it.
    // A policeman without a leader makes his tile give nobody.
    auto look = [&](int x, int y) -> CPoliceLieutenant* {
        CMapTile* t = TileAt(x, y);
        if (!t || t->GetKind() != kTileStreet) return nullptr;
        CMapObject* o = nullptr;
        for (int more = t->FirstObject(&o); more; more = t->NextObject(&o)) {
            if (!o || (o->m_Kind != 17 && o->m_Kind != 18)) continue;
            auto* p = dynamic_cast<CPoliceman*>(o);
            // Those on the payroll, already approached by this gang or dead are skipped, and the
            // search goes on with the next one on the tile.
            if (!p || p->IsOnPayroll(g) || p->WasApproachedBy(g) || !p->IsAlive()) continue;
            if (!p->m_Pos.IsStreetLineClear(m_Pos, 0)) continue;
            // An investigator is dealt with himself, while a policeman leads to his leader, so
            // that the offer covers the whole squad. The cast relies on kind 18 being a
            // CPoliceLieutenant.
            if (o->m_Kind == 18) return static_cast<CPoliceLieutenant*>(p);
            return p->m_pLeader;
        }
        return nullptr;
    };
    if (CPoliceLieutenant* s = look(x0, y0)) return s;
    for (int i = 1; i <= 9; ++i) {
        // Each ring takes its left and right columns with the corners, then the top and bottom
        // rows without them, so no tile is looked at twice. Ring 1 is 6 + 2 = 8 tiles.
        for (int j = -i; j <= i; ++j)
            for (int x : {x0 - i, x0 + i})
                if (CPoliceLieutenant* s = look(x, y0 + j)) return s;
        for (int k = 1 - i; k <= i - 1; ++k)
            for (int y : {y0 - i, y0 + i})
                if (CPoliceLieutenant* s = look(x0 + k, y)) return s;
    }
    return nullptr;
}

// Turns a refused offer into a crime event, but only when the official's attitude is above 200.
// The order's type at this moment becomes the type of the crime.
void CLawyer::ReportRefusal(COrder& order, CPerson* official) {
    const int g = GetGang();
    if (!official || official->GetAttitude(g) <= 200) return;
    CCrimeEvent* e = ReportBribeAttempt(order, official);
    if (!e) return;
    e->m_Evidence += 5;
    if (g_pLastWeekReport) g_pLastWeekReport->AddCrimeEventId(e->m_Id);
    official->SetReportedGang(g);
}

// Looks for somebody to approach while the canvass walk goes on. If he agrees, the walk is
// replaced by a meeting; if not, the walk continues.
void CLawyer::CanvassSearch() {
    CPoliceLieutenant* s = FindBribeTarget();
    if (!s) return;
    CMapPos meeting = s->m_Pos;
    meeting.FindNearestStreet();
    CSpiralWalk walk;
    walk.Init(meeting);
    CMapPos point;
    // The lawyer takes the first point of the spiral for himself. The walk, already moved past it,
    // goes to Approach.
    walk.Next(point);
    COrder& o = m_pTask->m_Order;
    if (s->Approach(this, &walk)) {
        o.m_pTarget = s;
        // Stage 1 stops Tick from searching again on the way, and makes StepCanvass put the squad
        // on the payroll once the steps run out.
        o.SetStage(1);
        CActionQueue& q = m_pTask->m_Steps;
        // The rest of the canvass walk is thrown away before the meeting is planned.
        q.Clear();
        // The wait is drawn from 160 to 319.
        q.PushFrontWaitFor(0, Random(160) + 160, s);
        q.PlanWalk(m_Pos, point, 0, 0);
        UpdateAnimation();
        Speak(kOffer);
        return;
    }
    Speak(kOffer, kNoPayola, s);
    // The report names the offer a bribe.
    o.m_Type = 17;
    ReportRefusal(o, s);
    // The type must be put back: Tick picks the handler by it, and with 17 left in place the
    // canvass would be dropped as an unknown order.
    o.m_Type = 38;
}

// The canvass goes round: stage 0 walks to one random spot after another, a meeting lifts it to
// stage 1, and from there it returns to stage 0.
void CLawyer::StepCanvass() {
    COrder& o = m_pTask->m_Order;
    if (Done(o)) {
        NextTask();
        return;
    }
    switch (o.GetStage()) {
        case 0: {
            const CMapPos spot = RandomSpotInArea();
            if (spot.m_X == -1) {
                // An area with no street to walk: the canvass has nowhere to go.
                o.m_Flags |= kDone;
                return;
            }
            // The stage stays 0 during this walk, which is what lets Tick keep searching. When the
            // walk ends, the next spot is drawn.
            o.m_TargetPos = spot;
            PlanTask();
            return;
        }
        case 1: {
            // If the target is gone or no lieutenant, nobody is hired and the canvass just starts
            // again.
            auto* s = dynamic_cast<CPoliceLieutenant*>(o.m_pTarget);
            if (s) {
                // The leader and each of his squad get a record and a fee of their own.
                AddToPayroll(s);
                for (CPoliceman* m : s->m_Squad) AddToPayroll(m);
                s->React(this, 1);
            }
            o.SetStage(0);
            SpeakOk();
            return;
        }
        default: return;
    }
}

// ---- declarations ----

void CLawyer::StepSetDeclaration() {
    COrder& o = m_pTask->m_Order;
    o.m_Flags |= kDone;
    const int g = GetGang();
    // A count already running is kept, so a repeated declaration does not set the gang back to
    // week 1. CheckDeclaration is not asked again here.
    if (m_pBoss && m_pBoss->m_nStraightWeeks == 0) {
        m_pBoss->m_nStraightWeeks = 1;
        // The stance of each human player's gang towards this one is set to 3. The range check on
        // g guards the index into m_abStance.
        for (int h = 0; h < 4; ++h)
            if (g_pNetSession && g_pNetSession->IsHumanGang(h) && g_pCity && g_pCity->m_Gangs[h] && g >= 0 && g <= 3)
                g_pCity->m_Gangs[h]->m_abStance[g] = 3;
    }
    if (g_pLastWeekReport) g_pLastWeekReport->AddGangEvent(16, g);
    NextTask();
}

// ---- bribes ----

void CLawyer::StepBribeOfficial() {
    // Stage 0 travels to the official, stage 1 makes the offer and settles its effects, and stage
    // 2 uses up the effort of the order.
    COrder& o = m_pTask->m_Order;
    if (Done(o)) {
        // He stands by with the finished task until the week ends.
        m_pTask->m_Steps.PushFrontWait(1, 0);
        UpdateAnimation();
        return;
    }
    auto* official = dynamic_cast<CPerson*>(o.m_pTarget);
    const int g = GetGang();
    switch (o.GetStage()) {
        case 0: {
            const int k = official ? official->m_Kind : 0;
            if (k == 17 || k == 18 || k == 21 || k == 22 || k == 32 || k == 33) {
                // He goes to the official's home tile. Stage 1 then checks the tile and that the
                // official lives, not where he stands.
                o.m_TargetPos = CMapPos(official->m_HomeX, official->m_HomeY, 48, 48);
                o.SetStage(1);
                PlanTask();
            } else {
                o.m_Flags |= kDone;
            }
            return;
        }
        case 1: {
            CMapTile* t = TileAt(o.m_TargetPos.m_X, o.m_TargetPos.m_Y);
            const int tk = t ? t->GetKind() : -1;
            if (!official || !official->IsAlive() || tk < 1 || tk > 10) {
                o.m_Flags |= kDone;
                return;
            }
            // A cleverer lawyer wins over more hostile officials: with intelligence 40, a net
            // hostility of 88 is still accepted and 89 is refused.
            if (official->GetNetHostility(g) > m_bIntelligence + 48) {
                if (IsLocalGang()) Speak(kOffer, (SystemRandom() & 2) == 0 ? kNoBribe : kHuhNoWay1, official);
                o.m_Flags |= kDone;
                // The hostility is raised before ReportRefusal reads the official's attitude.
                official->AddHostility(g, 16);
                ReportRefusal(o, official);
                if (g != 15)
                    if (CMessageLog* log = g_pCity && g >= 0 && g <= 3 ? g_pCity->m_MessageLogs[g] : nullptr)
                        log->AddOrderFailedMessage(this, o.m_Type);
                return;
            }
            o.SetStage(2);
            if (IsLocalGang())
                Speak(kOffer, kOkNormal1 + static_cast<int>(static_cast<uint32_t>(SystemRandom()) % 3u), official);
            // The money buys one thing: if a crime event of the official's is found he does not
            // grow friendlier, otherwise his feelings towards the gang improve.
            bool friendlier = true;
            switch (official->m_Kind) {
                case 18:
                    if (CCrimeEvent* e = CaseOf([official](COfficial& a) { return a.FindCrimeEventByInvestigator(official); },
                                                false)) {
                        CrimeTrace("%6d Dropped a crime event, the investigator was bribed\r\n", e->m_Id);
                        e->Drop();
                        friendlier = false;
                    }
                    break;
                case 21:
                    if (CCrimeEvent* e = CaseOf([official](COfficial& a) { return a.FindCrimeEventByJudge(official); }, true)) {
                        CrimeTrace("%6d Dropped a crime event, the judge was bribed\r\n", e->m_Id);
                        e->Drop();
                        friendlier = false;
                    }
                    break;
                case 22:
                    if (CCrimeEvent* e =
                            CaseOf([official](COfficial& a) { return a.FindCrimeEventByAttorney(official); }, true)) {
                        friendlier = false;
                        // 15 stands for no gang found. With perpetrators from gangs 2 and 3, f
                        // becomes 2.
                        int f = 15;
                        for (int h = 0; h < 4 && f == 15; ++h)
                            if (e->HasPerpetratorOfGang(h)) f = h;
                        // The entries turn against the first gang with a perpetrator, never
                        // against the gang that paid for it.
                        if (f != 15 && f != g) {
                            // Entries already against the paying gang are left as they are; the
                            // others are turned to f.
                            for (int i = 0; i < e->m_WitnessCount; ++i)
                                if (!e->m_pWitnesses[i].IsAgainstGang(g))
                                    if (CPerson* w = AsPerson(e->m_pWitnesses[i].m_pEntity)) w->SetGang(f);
                            for (int i = 0; i < e->m_JurorCount; ++i)
                                if (!e->m_pJurors[i].IsAgainstGang(g))
                                    if (CEntity* j = e->m_pJurors[i].m_pEntity) j->SetWitnessAgainst(f);
                        }
                    }
                    break;
                default: break;
            }
            if (friendlier) {
                // In whole numbers a hostility of 50 falls to 40. A favour of 240 would reach 264
                // and is held at 255, while one below 10 does not grow.
                official->SetHostility(g, official->GetHostility(g) * 80 / 100);
                official->SetFavour(g, std::min(255, official->GetFavour(g) * 110 / 100));
            }
            // The price is read after the changes above, and the same sum goes to the cash and to
            // the week's bribe expenses.
            const int32_t price = official->GetWitnessWeight(g);
            if (m_pBoss) {
                m_pBoss->m_Cash -= price;
                m_pBoss->m_anExpense[kBribes] += price;
            }
            official->SetGangMark(g);
            return;
        }
        case 2: {
            // Read back as signed, so a step past zero ends the wait: 3 left and a step of 8 store
            // -5 as 65531, which reads as -5 again and marks the order done in the next call.
            int16_t left = static_cast<int16_t>(o.m_nParamA);
            if (left > 0) {
                left = static_cast<int16_t>(left - (g_pCity ? g_pCity->m_TickStep : 1));
                o.m_nParamA = static_cast<uint16_t>(left);
            } else {
                o.m_Flags |= kDone;
            }
            return;
        }
        default: return;
    }
}

// Files the attempt with the police chief and gathers witnesses around the lawyer. Gives null
// without a chief; the witness may be null, and the lawyer's own place is used then.
CCrimeEvent* CLawyer::ReportBribeAttempt(COrder& order, CPerson* witness) {
    CPoliceChief* chief = g_pCity ? g_pCity->m_pPoliceChief : nullptr;
    if (!chief) return nullptr;
    CCrimeEvent* event = chief->CreateCrimeEvent(order.m_Type);
    event->AddPerpetrator(this);
    const int w = event->m_Evidence;
    // Evidence of 59 adds nothing to his suspicion, 60 adds all 60. The 5 that ReportRefusal adds
    // comes later and does not count here. The sum is clamped to fit 16 bits.
    if (w > 59) m_nSuspicion = static_cast<int16_t>(std::clamp(m_nSuspicion + w, -32768, 32767));
    const CMapPos at = witness ? witness->m_Pos : m_Pos;
    int sx = at.m_X, sy = at.m_Y;
    // Both coordinates are passed to be changed, so the event is placed at the entrance and not
    // inside.
    GetEntrancePosition(sx, sy);
    event->m_Pos = CMapPos(static_cast<int16_t>(sx), static_cast<int16_t>(sy), 48, 48);
    event->SetTarget(witness);
    CMapTile* here = TileAt(m_Pos.m_X, m_Pos.m_Y);
    // Off the map the event still stands, but has no scanned witnesses and is not shown to the
    // editors.
    if (!here) return event;
    const int g = GetGang();
    WitnessScan scan{event, m_Pos, 5, g};
    const int kind = here->GetKind();
    bool look = true;
    // Inside a building the scan starts from outside it, so that people in the street can see the
    // site. On tile kinds not named here nobody is looked for.
    if (kind == kTilePlot || (kind >= 3 && kind <= 11)) scan.site.MoveOutsideBuilding();
    else if (kind != kTileStreet && kind != kTileAlley) look = false;
    if (look && g >= 0 && g <= 3 && g_pCity)
        SpiralSearch(scan.site.m_X, scan.site.m_Y, g_pCity->GetBlocksWide() * 5, g_pCity->GetBlocksHigh() * 5,
                     WitnessScanStep, &scan, nullptr, nullptr, nullptr);
    // A clever lawyer leaves fewer witnesses behind.
    int n = (m_bIntelligence / 4 * event->m_WitnessCount) / 64;
    while (n > 0 && event->m_WitnessCount > 0) {
        --n;
        event->RemoveWitness(event->GetWitness(Random(event->m_WitnessCount)));
    }
    while (event->m_WitnessCount > 4) event->RemoveWitness(event->GetWitness(Random(event->m_WitnessCount)));
    // The editors come last, so they judge the event with its final witnesses. The city needs no
    // test here, since the chief was reached through it.
    for (CNewspaperEditor* editor : g_pCity->m_Editors)
        if (editor) editor->ConsiderCrimeEvent(event);
    return event;
}
