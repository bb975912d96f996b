/*
 * Moves court cases forward one step a week and carries out their verdicts. A record keeps the id
 * of its crime event and looks the event up again at each step, so an event that has gone shows up
 * as null. The weekly pass first steps the existing records and frees the finished ones, then
 * scans the crime lists of both officials to open or drop cases. On trial the countdown leads to
 * the verdict, which must be stored before the sentence reads it. City, judges and random numbers
 * are shared with the rest of the game.
 */
#include "weekly/weekly_cases.h"

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/random.h"
#include "host/log.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/stream_io.h"
#include "people/city_officials.h"
#include "shell/game_constants.h"

using namespace mapio;

namespace {

// Only 6 and 7 are written here; 3 and 5 are read from the event to drop or open a case.
constexpr int kStatusDropped = 3, kStatusInCourt = 5, kStatusWaitingDeletion = 6, kStatusVerdict = 7;
// Five single bytes and a four-byte id, as Save writes them; Load's size test depends on this
// number.
constexpr uint32_t kRecordBytes = 9;

// Null when the perpetrator is no gang member, so callers test the result.
CGangMember* Suspect(const CCrimeEvent& e, int i) {
    return AsGangMember(e.m_pPerps[i]);
}

bool InCustody(const CGangMember* m) {
    return m && m->IsHeld();
}

// The suspect's gang leader: his boss, or himself when he leads the gang.
CGangLeader* LeaderOf(CGangMember* m) {
    if (!m) return nullptr;
    if (CGangLeader* l = AsGangLeader(m)) return l;
    return m->m_pBoss;
}

// A leader's number comes from his own gang field. 15 stands for no gang and fails the 0 to 3
// tests made before a gang slot is used.
int GangOf(const CGangMember* m) {
    if (!m) return 15;
    if (const auto* l = dynamic_cast<const CGangLeader*>(m)) return l->m_GangNumber;
    return m->GetGang();
}

bool AnyHeldAndAlive(const CCrimeEvent& e) {
    for (int i = 0; i < e.m_PerpCount; ++i)
        if (const CGangMember* m = Suspect(e, i); InCustody(m) && m->GetStatus() != 2) return true;
    return false;
}

bool AllHeld(const CCrimeEvent& e) {
    for (int i = 0; i < e.m_PerpCount; ++i)
        if (!InCustody(Suspect(e, i))) return false;
    // An empty suspect list does not count as all held.
    return e.m_PerpCount > 0;
}

// The judge with the smallest case load, the first on a tie.
CJudge* PickJudge() {
    if (!g_pCity) return nullptr;
    CJudge* best = nullptr;
    int64_t bestLoad = 0;
    for (CJudge* j : g_pCity->m_Judges) {
        if (!j) continue;
        const int64_t load =
            int64_t(j->m_CaseCount[0]) + j->m_CaseCount[1] + j->m_CaseCount[2] + j->m_CaseCount[3];
        if (!best || load < bestLoad) {
            best = j;
            bestLoad = load;
        }
        // The first judge without any cases ends the search.
        if (bestLoad == 0) break;
    }
    return best;
}

bool ConvictionCounts(int kind) {
    return kind == 37 || kind == 41 || (kind >= 44 && kind <= 58);
}

}  // namespace

// ---- one record ----

CCrimeEvent* CWeeklyCase::GetCrimeEvent() const {
    if (!g_pCity) return nullptr;
    const COfficial* o = m_ListFlag == 1 ? static_cast<const COfficial*>(g_pCity->m_pPoliceChief)
                                         : static_cast<const COfficial*>(g_pCity->m_pFbiHead);
    return o ? o->FindCrimeEvent(m_CrimeEventId) : nullptr;
}

// Weighs the judge's and witnesses' hostility plus the evidence against the lawyer and a random
// draw. With constants 125 and 126 equal, d = 340 and f = 100, the test is 50 + draw + 255 < 340,
// so a draw below 35 convicts. An equal result is not guilty.
int CWeeklyCase::Evaluate() {
    CCrimeEvent* e = GetCrimeEvent();
    if (!e) return kNotGuilty;
    CGangMember* first = e->m_PerpCount > 0 ? Suspect(*e, 0) : nullptr;
    if (!first || e->GetStatus() == kStatusDropped) return kDropped;
    if (e->m_WitnessCount <= 0) return kDropped;
    CJudge* judge = dynamic_cast<CJudge*>(e->m_pJudge);
    if (!judge) {
        judge = PickJudge();
        if (!judge) return kDropped;
        // The judge stays on the event, so a second evaluation reuses him and does not raise his
        // case count again.
        e->m_pJudge = judge;
        // An event of no gang touches no gang's count.
        if (e->m_Gang <= 3) ++judge->m_CaseCount[e->m_Gang];
    }
    const int g = GangOf(first);
    const int n = e->m_WitnessCount;
    int64_t sum = 0;
    for (int i = 0; i < n; ++i)
        if (const CEntity* w = e->m_pWitnesses[i].m_pEntity) sum += w->GetHostility(g);
    // The average is rounded up: a sum of 7 over 3 witnesses gives (7 + 2) / 3 = 3. A null witness
    // adds nothing but still counts in n, which the test above keeps over zero.
    const int64_t w = (sum + n - 1) / n;
    const int64_t d = judge->GetHostility(g) + judge->m_bSeverity + 2 * (w + e->m_Evidence);
    CGangLeader* gang = g >= 0 && g <= 3 && g_pCity ? g_pCity->m_Gangs[g] : nullptr;
    // Without a lawyer the defence is drawn from the range starting at 80, which takes one more
    // random number than a gang with a lawyer uses.
    int64_t f = 0;
    if (gang && gang->m_pLawyer)
        f = gang->m_pLawyer->m_bIntelligence;
    else
        f = 80 + GameRandom() % 40;
    const int64_t draw = GameRandom() % 66;
    return (f / 2 + draw + 255) * GameConstant(126) < d * GameConstant(125) ? kGuilty : kNotGuilty;
}

// The countdown of 1 keeps the record for one more step, so it is removed at the second step after
// closing. The event may be null.
void CWeeklyCase::Close(CCrimeEvent* e, uint8_t outcome) {
    m_State = kClosed;
    m_Outcome = outcome;
    m_Countdown = 1;
    if (e) e->SetStatus(kStatusVerdict);
}

void CWeeklyCase::Sentence(CCrimeEvent& e) {
    if (m_Outcome == kNotGuilty) {
        for (int i = 0; i < e.m_PerpCount; ++i)
            if (CGangMember* m = Suspect(e, i)) {
                m->m_dwMemberFlags.m_bHeld = 0;
                m->m_dwMemberFlags.m_bWanted = 0;
            }
        return;
    }
    CJudge* judge = dynamic_cast<CJudge*>(e.m_pJudge);
    for (int i = 0; i < e.m_PerpCount; ++i) {
        CGangMember* m = Suspect(e, i);
        CGangLeader* leader = LeaderOf(m);
        if (!leader) continue;
        const int g = GangOf(m);
        // Loyalty shields a suspect from the prosecution entry: with constant 124 at 20 and
        // severity 80, loyalty 50 passes the test (70 < 80) and loyalty 60 does not.
        if (ConvictionCounts(e.m_Kind) && judge && GameConstant(124) + m->m_bLoyalty < judge->m_bSeverity &&
            g_pCity && g_pCity->m_pFbiHead && g >= 0 && g <= 3) {
            CFbiHead::CProsecution& r = g_pCity->m_pFbiHead->m_Prosecutions[g];
            // The gang's slot keeps its strongest case; equal evidence leaves the earlier one
            // standing.
            if (e.m_Evidence > r.m_Evidence) {
                r.m_CrimeKind = e.m_Kind;
                r.m_Evidence = e.m_Evidence;
            }
        }
        m->m_dwMemberFlags.m_bHeld = 0;
        if (leader == m) {
            // The gang owns its leader and his succession deals with him: he is marked
            // imprisoned and stays out of the prison list, which frees its people.
            leader->m_StatusFlags |= 0x80;
            HOST_LOG("law", Debug, "court: gang leader %d of gang %d imprisoned for crime %d",
                     static_cast<int>(m->m_Id), g, static_cast<int>(e.m_Id));
            continue;
        }
        // The gang code is saved across RemoveMember and written back, so the prisoner still
        // carries his gang.
        const uint32_t code = m->m_dwMemberFlags.m_nMemberGang;
        leader->RemoveMember(m);
        m->m_dwMemberFlags.m_nMemberGang = code;
        HOST_LOG("law", Debug, "court: member %d of gang %d sentenced for crime %d",
                 static_cast<int>(m->m_Id), g, static_cast<int>(e.m_Id));
        if (g_pCity) {
            // He leaves the hire pool before entering the prison list, so he is not in both.
            g_pCity->m_HirePool.Remove(m);
            g_pCity->m_Prisoners.AddUnique(m);
        }
    }
}

void CWeeklyCase::Remove(CCrimeEvent& e) {
    e.SetStatus(kStatusWaitingDeletion);
    // Ends only because RemovePerpetrator lowers the count. The first entry is read before it is
    // taken out, and only those found in the prison list leave the world.
    while (e.m_PerpCount > 0) {
        CGangMember* p = e.m_pPerps[0];
        e.RemovePerpetrator(p);
        if (p && g_pCity && g_pCity->m_Prisoners.Remove(p)) p->RemoveFromWorld();
    }
}

int CWeeklyCase::Step() {
    CCrimeEvent* e = GetCrimeEvent();
    if (!e) {
        // A closed record whose event has gone still counts down and goes; re-closing it
        // every week would keep it for ever.
        if (m_State == kClosed && m_Outcome == kDropped && m_Countdown == 1) {
            m_Countdown = 0;
            return 0;
        }
        if (m_State == kClosed && m_Outcome == kDropped && m_Countdown == 0) return 1;
        Close(nullptr, kDropped);
        return 0;
    }
    // Closed cases are exempt: the sentence clears the held flags, so they would otherwise be
    // closed anew each week and stay for good.
    if (m_State != kClosed && (!AnyHeldAndAlive(*e) || e->GetStatus() == kStatusDropped)) {
        Close(e, kDropped);
        return 0;
    }
    switch (m_State) {
        case kWaiting: {
            // The old value is compared, so a countdown of 4 runs out at the fourth step. Having
            // every suspect in custody starts the trial at once.
            const bool out = m_Countdown-- == 1;
            if (out || AllHeld(*e)) {
                m_Countdown = 4;
                m_State = kOnTrial;
            } else if (e->CheckSquealed()) {
                m_Countdown = 4;
                m_State = kDelayed;
            }
            return 0;
        }
        case kDelayed:
            if (m_Countdown-- == 1) {
                m_Countdown = 4;
                m_State = kOnTrial;
            }
            return 0;
        case kOnTrial:
            if (m_Countdown-- == 1) {
                // Evaluate's result replaces this outcome at once, because Sentence reads
                // m_Outcome.
                Close(e, kNone);
                m_Outcome = static_cast<uint8_t>(Evaluate());
                HOST_LOG("law", Debug, "court: crime %d of kind %d, verdict %s", static_cast<int>(e->m_Id),
                         e->m_Kind,
                         m_Outcome == kGuilty      ? "guilty"
                         : m_Outcome == kNotGuilty ? "not guilty"
                                                   : "dropped");
                Sentence(*e);
            }
            return 0;
        case kClosed:
            if (m_Countdown > 0) {
                --m_Countdown;
                e->SetStatus(kStatusVerdict);
                return 0;
            }
            // The event is wound up first; the caller then frees the record on the 1.
            Remove(*e);
            return 1;
        default:
            return 0;
    }
}

void CWeeklyCase::ResetForLoad() {
    m_State = m_Countdown = m_ListFlag = m_Outcome = 255;
    m_CrimeEventId = -1;
    m_Spare = 0;
}

int CWeeklyCase::Save(CBuffer& s) const {
    // A braced list is evaluated from left to right, which fixes the byte order. Only the low byte
    // of the spare word survives: 0x1234 comes back as 0x34.
    return AllInOrder({PutU8(s, m_State), PutU8(s, m_Countdown), PutU8(s, m_ListFlag), PutU8(s, m_Outcome),
                       PutU8(s, static_cast<uint8_t>(m_Spare)), PutI32(s, m_CrimeEventId)});
}

int CWeeklyCase::Load(CBuffer& s) {
    uint8_t spare = 0;
    const int ok = AllInOrder({GetU8(s, m_State), GetU8(s, m_Countdown), GetU8(s, m_ListFlag),
                               GetU8(s, m_Outcome), GetU8(s, spare), GetI32(s, m_CrimeEventId)});
    m_Spare = spare;
    return ok;
}

// ---- the list ----

void CWeeklyCaseList::Reset() {
    for (CWeeklyCase* c : m_Cases) delete c;
    m_Cases.Clear();
}

CWeeklyCase* CWeeklyCaseList::AddForCrimeEvent(const CCrimeEvent* event) {
    if (!event) return nullptr;
    auto* c = new CWeeklyCase;
    // Agency 0 selects the police chief's list, any other the FBI head's. Existing records are not
    // looked for here; WeeklyStep does that first.
    c->m_ListFlag = event->m_Agency == 0 ? 1 : 0;
    c->m_CrimeEventId = event->m_Id;
    m_Cases.AddUnique(c);
    return c;
}

CWeeklyCase* CWeeklyCaseList::FindById(int32_t id) {
    // The search moves the shared cursor, so a walk with First and Next loses its place.
    for (int more = m_Cases.First(); more; more = m_Cases.Next())
        if (CWeeklyCase* c = m_Cases.GetCurrent(); c && c->m_CrimeEventId == id) return c;
    return nullptr;
}

CCrimeEvent* CWeeklyCaseList::CurrentCrimeEvent() const {
    const CWeeklyCase* c = m_Cases.GetCurrent();
    return c ? c->GetCrimeEvent() : nullptr;
}

void CWeeklyCaseList::WeeklyStep() {
    // A record's step can free it: the walk holds its own snapshot.
    std::vector<CWeeklyCase*> cases;
    for (CWeeklyCase* c : m_Cases) cases.push_back(c);
    for (CWeeklyCase* c : cases)
        if (c->Step()) {
            m_Cases.Remove(c);
            delete c;
        }
    if (!g_pCity) return;
    // Scanning after the steps gives a new record its first step next week.
    for (COfficial* o :
         {static_cast<COfficial*>(g_pCity->m_pPoliceChief), static_cast<COfficial*>(g_pCity->m_pFbiHead)}) {
        if (!o) continue;
        for (CCrimeEvent* e : o->m_CrimeEvents) {
            if (!e) continue;
            if (e->GetStatus() == kStatusInCourt && !FindById(e->m_Id)) {
                AddForCrimeEvent(e);
            } else if (e->GetStatus() == kStatusDropped) {
                if (CWeeklyCase* c = FindById(e->m_Id)) {
                    // The changed status keeps this branch from being taken again next week, which
                    // would set the countdown back to 1.
                    e->SetStatus(kStatusVerdict);
                    c->m_State = CWeeklyCase::kClosed;
                    c->m_Outcome = CWeeklyCase::kDropped;
                    c->m_Countdown = 1;
                }
            }
        }
    }
}

int CWeeklyCaseList::Save(CBuffer& s) const {
    int ok = PutI32(s, m_Cases.m_Count);
    for (const CWeeklyCase* c : m_Cases) ok &= c->Save(s);
    return ok;
}

int CWeeklyCaseList::Load(CBuffer& s) {
    Reset();
    int32_t n = 0;
    if (!GetI32(s, n) || n < 0) return 0;
    const uint32_t size = s.GetSize(), at = s.GetPosition();
    // The 64-bit product cannot overflow. With 20 bytes left, two records (18 bytes) fit and a
    // count of 3 (27) is refused; the old records are already freed by then.
    if (uint64_t(n) * kRecordBytes > (at < size ? size - at : 0)) return 0;
    int ok = 1;
    for (int32_t i = 0; i < n; ++i) {
        auto* c = new CWeeklyCase;
        c->ResetForLoad();
        // A failed read clears the result, but the loop still makes n records.
        ok &= c->Load(s);
        m_Cases.AddUnique(c);
    }
    return ok;
}
