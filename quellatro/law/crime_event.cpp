/*
 * Keeps the people of a crime event and the traces that listing them leaves elsewhere: flags on
 * witnesses and jurors, a case on the target, and per-gang counts on the judge and attorney. The
 * arrays are allocated at full size on first use, and the count bytes say how much of them is
 * filled. Revalidate prunes or replaces people who have gone, Release undoes the marks and counts,
 * and Destroy drops the target and the memory, so Release has to come before Destroy. Loading
 * takes two passes: Load reads the plain fields, then LoadRefs finds the people, who must already
 * be in the city.
 */
#include "law/crime_event.h"

#include <algorithm>
#include <climits>

#include "city/city.h"
#include "foundation/in_order.h"
#include "law/law_io.h"
#include "law/officials.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "people/city_officials.h"
#include "shell/game_constants.h"

using namespace mapio;

int32_t g_CrimeEventIdCounter = 0;

// A null person also gives 15, because a dynamic_cast of null is null.
uint8_t GangCodeOf(const CPerson* person) {
    const CGangMember* member = dynamic_cast<const CGangMember*>(person);
    return member ? static_cast<uint8_t>(member->GetGang()) : 15;
}

// An empty entry, or an entity that is neither of kind 15 nor a person, counts against no gang.
int CCrimeParticipant::IsAgainstGang(int g) const {
    if (!m_pEntity) return 0;
    if (m_pEntity->m_Kind == 15) return m_pEntity->IsWitnessAgainst(g);
    const CPerson* p = AsPerson(m_pEntity);
    return p ? p->BelongsToGang(g) : 0;
}

namespace {

// Null without a city or for a kind outside the table, so callers leave their fields as they were.
const CCrimeKind* KindRow(int kind) {
    return g_pCity && kind >= 0 && kind < kCrimeKindCount ? &g_pCity->m_CrimeKinds[kind] : nullptr;
}

// Undoes the flag set by AddWitness and also takes the person's gang away.
void ClearWitnessMarks(CEntity* e) {
    if (CPerson* p = AsPerson(e)) {
        p->m_dwPersonFlags.m_bWitness = 0;
        p->ClearGang();
    }
}

// Ends the entity's witness state along with the juror bit. The null test is needed because
// Release and Revalidate pass entries as they find them.
void ClearJurorMarks(CEntity* e) {
    if (!e) return;
    e->m_Status &= ~kJurorMark;
    e->ClearWitness();
}

// Removes entry i of an array of n, closing the gap.
template <class T>
void CloseGap(T* array, uint8_t& n, int i) {
    // Keeps the order of the rest: with n = 4 and i = 1, entries 2 and 3 move to 1 and 2, slot 3
    // is emptied and n becomes 3. i must lie below n. A caller walking the array must not advance
    // after a removal, as i now holds the next entry.
    for (int j = i + 1; j < n; ++j) array[j - 1] = array[j];
    array[--n] = T{};
}

}  // namespace

int KeepCrimeEventIdsAbove(int32_t id) {
    if (id < 0 || id == INT32_MAX) return 0;
    // With the counter at 5, a loaded id 9 moves it to 10, while a loaded id 3 leaves it at 5.
    if (id >= g_CrimeEventIdCounter) g_CrimeEventIdCounter = id + 1;
    return 1;
}

CCrimeEvent::CCrimeEvent() {
    // Past the largest id the count starts again at 0.
    if (g_CrimeEventIdCounter == INT32_MAX) g_CrimeEventIdCounter = 0;
    // An event about to be loaded uses up an id here too, before Load replaces it with the stored
    // one.
    m_Id = g_CrimeEventIdCounter++;
    SetStatus(Pending);
    // EvaluateWeek takes one off before anything else, so the age reaches 0 at the second weekly
    // evaluation.
    SetNewsAge(2);
}

// The delegated constructor sets id, status and news age first. A kind without a row keeps
// evidence and weeks at 0.
CCrimeEvent::CCrimeEvent(int kind) : CCrimeEvent() {
    m_Kind = static_cast<uint8_t>(kind);
    if (const CCrimeKind* row = KindRow(kind)) {
        m_Evidence = row->m_bEventWeight;
        m_WeeksLeft = row->m_bEventStage;
    }
}

// Frees the arrays only. The target's case and the investigator's link are undone by Destroy,
// which has to run earlier.
CCrimeEvent::~CCrimeEvent() { FreeArrays(); }

// Nulls the pointers and zeroes the counts, so the destructor may run it again after Destroy. The
// people listed keep their marks; Release clears those.
void CCrimeEvent::FreeArrays() {
    delete[] m_pPerps;
    delete[] m_pWitnesses;
    delete[] m_pJurors;
    m_pPerps = nullptr;
    m_pWitnesses = nullptr;
    m_pJurors = nullptr;
    m_PerpCount = m_WitnessCount = m_JurorCount = 0;
}

void CCrimeEvent::EnsurePerps() {
    if (!m_pPerps) m_pPerps = new CGangMember*[kMaxPerps]();
}

void CCrimeEvent::CopyFrom(const CCrimeEvent& other) {
    m_Pos = other.m_Pos;
    m_Kind = other.m_Kind;
    // Goes through SetTarget so that the copy holds a case of its own on the target, which its own
    // Destroy later removes.
    SetTarget(other.m_pTarget);
    m_Spare = other.m_Spare;
    // The copy gives up the id it was constructed with and shares the other event's.
    m_Id = other.m_Id;
    m_StatusWord = other.m_StatusWord;
    m_Agency = other.m_Agency;
    m_Evidence = other.m_Evidence;
    m_WeeksLeft = other.m_WeeksLeft;
    m_pInvestigator = other.m_pInvestigator;
    m_pJudge = other.m_pJudge;
    m_pAttorney = other.m_pAttorney;
    FreeArrays();
}

// Leaves the court counts and the marks on people alone. Once the arrays are freed, Release can no
// longer find whom to unmark.
void CCrimeEvent::Destroy() {
    SetTarget(nullptr);
    FreeArrays();
    // Only the investigator's hold on this event goes; one already on another case keeps it.
    if (auto* investigator = dynamic_cast<CPoliceLieutenant*>(m_pInvestigator))
        if (investigator->m_pCrimeEvent == this) investigator->m_pCrimeEvent = nullptr;
}

// A full list ignores the member without notice, and duplicates are not checked.
void CCrimeEvent::AddPerpetrator(CGangMember* member) {
    EnsurePerps();
    if (m_PerpCount >= kMaxPerps) return;
    m_pPerps[m_PerpCount++] = member;
    // The member added last decides the gang under which judge and attorney count this case.
    if (member) m_Gang = static_cast<uint8_t>(member->m_dwMemberFlags.m_nMemberGang);
}

// Removes the first match only. The member's wanted and held bits and the event's m_Gang stay as
// they are.
void CCrimeEvent::RemovePerpetrator(CGangMember* member) {
    for (int i = 0; i < m_PerpCount; ++i)
        if (m_pPerps[i] == member) return CloseGap(m_pPerps, m_PerpCount, i);
}

void CCrimeEvent::AddWitness(CPerson* person) {
    if (!m_pWitnesses) m_pWitnesses = new CCrimeParticipant[kMaxWitnesses]();
    if (m_WitnessCount >= kMaxWitnesses) return;
    m_pWitnesses[m_WitnessCount++].m_pEntity = person;
    if (person) person->m_dwPersonFlags.m_bWitness = 1;
    // RemoveWitness undoes this exactly, rounding included: 103 rises by 25 to 128, and 128 / 5 =
    // 25 brings it back to 103. Changing one fraction means changing the other, here and in
    // Revalidate. A witness turned away by a full list adds nothing.
    m_Evidence += m_Evidence / 4;
}

void CCrimeEvent::RemoveWitness(CPerson* person) {
    for (int i = 0; i < m_WitnessCount; ++i) {
        if (m_pWitnesses[i].m_pEntity != person) continue;
        CloseGap(m_pWitnesses, m_WitnessCount, i);
        m_Evidence -= m_Evidence / 5;
        ClearWitnessMarks(person);
        return;
    }
}

CPerson* CCrimeEvent::GetWitness(int i) const {
    return i >= 0 && i < m_WitnessCount && m_pWitnesses ? AsPerson(m_pWitnesses[i].m_pEntity) : nullptr;
}

// Does not look for duplicates; DrawJurors avoids them by passing over anyone who already carries
// the juror mark.
void CCrimeEvent::AddJuror(CEntity* entity) {
    if (!m_pJurors) m_pJurors = new CCrimeParticipant[kMaxJurors]();
    if (m_JurorCount >= kMaxJurors) return;
    m_pJurors[m_JurorCount++].m_pEntity = entity;
    if (entity) entity->m_Status |= kJurorMark;
}

void CCrimeEvent::RemoveJuror(CEntity* entity) {
    for (int i = 0; i < m_JurorCount; ++i) {
        if (m_pJurors[i].m_pEntity != entity) continue;
        CloseGap(m_pJurors, m_JurorCount, i);
        ClearJurorMarks(entity);
        return;
    }
}

// Both sides are cut to a byte before comparing, so -1 and 255 name the same gang.
int CCrimeEvent::HasPerpetratorOfGang(int g) const {
    for (int i = 0; i < m_PerpCount; ++i)
        if (m_pPerps[i] && static_cast<uint8_t>(m_pPerps[i]->m_dwMemberFlags.m_nMemberGang) == static_cast<uint8_t>(g))
            return 1;
    return 0;
}

// Pairs each AddCase with a RemoveCase on the entity left behind. Assigning m_pTarget directly
// would break that balance.
void CCrimeEvent::SetTarget(CEntity* entity) {
    if (m_pTarget) m_pTarget->RemoveCase();
    m_pTarget = entity;
    if (m_pTarget) m_pTarget->AddCase();
}

void CCrimeEvent::ResetWeeksLeft() {
    if (const CCrimeKind* row = KindRow(m_Kind)) m_WeeksLeft = row->m_bEventStage;
}

namespace {

// Sums a person's cases over the four gangs and keeps the smallest; sums of 3, 1 and 1 pick the
// second person, since only a strictly smaller sum replaces the best. A sum of 0 cannot be beaten
// and ends the walk. The result is null for an empty list or when everyone has 9999 cases or more.
template <class T, class L>
T* LeastBusy(L& list) {
    T* best = nullptr;
    int32_t bestSum = 9999;
    for (T* person : list) {
        if (bestSum == 0) break;
        const int32_t sum = person->m_CaseCount[0] + person->m_CaseCount[1] + person->m_CaseCount[2] + person->m_CaseCount[3];
        if (sum < bestSum) {
            bestSum = sum;
            best = person;
        }
    }
    return best;
}

}  // namespace

CJudge* CCrimeEvent::FindLeastBusyJudge() { return g_pCity ? LeastBusy<CJudge>(g_pCity->m_Judges) : nullptr; }
CAttorney* CCrimeEvent::FindLeastBusyAttorney() { return g_pCity ? LeastBusy<CAttorney>(g_pCity->m_Attorneys) : nullptr; }

void CCrimeEvent::CountCase(int32_t (&counts)[4], int gang, int delta) {
    // An event whose perpetrators have no gang has no count to touch.
    if (gang >= 0 && gang <= 3) counts[gang] += delta;
}

namespace {

CMapObject* FindById(int32_t id) { return g_pCity ? g_pCity->FindObjectById(id) : nullptr; }

// Compares pointers only and never looks inside the member.
bool InCustody(const CGangMember* m) {
    if (!g_pCity) return false;
    for (CPerson* p : g_pCity->m_Prisoners)
        if (p == m) return true;
    return false;
}

template <class T>
void ClearUnlessAlive(T*& p) {
    if (p && !p->IsAlive()) p = nullptr;
}

}  // namespace

// Deleted objects must still be in memory when this runs, because their status and id are read to
// find whoever now bears that id.
void CCrimeEvent::Revalidate() {
    for (int i = 0; i < m_PerpCount;) {
        CGangMember* m = m_pPerps[i];
        // A convicted member in the city's custody stays on his case, which alone lets him go
        // when the trial ends.
        CMapObject* found = m ? (InCustody(m) ? m : FindById(m->m_Id)) : nullptr;
        bool keep = false;
        // A null entry leaves found null, so neither branch reads through it and the entry is
        // removed.
        if (found && m->IsAlive()) {
            keep = true;
        } else if (found && m->GetStatus() == kDeleted) {
            CGangMember* successor = AsGangMember(found);
            const int k = successor ? successor->m_Kind : 0;
            // Only these kinds may take over a deleted member's place. The successor must be
            // alive, except after a verdict, when the case keeps him either way.
            if (successor && (k == 26 || k == 27 || k == 28 || k == 29 || k == 31) &&
                (GetStatus() == Verdict || successor->IsAlive())) {
                m_pPerps[i] = successor;
                keep = true;
            }
        }
        if (keep)
            ++i;
        else
            CloseGap(m_pPerps, m_PerpCount, i);
    }
    for (int i = 0; i < m_WitnessCount;) {
        CEntity* w = m_pWitnesses[i].m_pEntity;
        if (w && w->IsAlive()) {
            ++i;
            continue;
        }
        // A witness gets no successor: once dead or deleted he leaves the list and takes his share
        // of the evidence with him.
        CloseGap(m_pWitnesses, m_WitnessCount, i);
        m_Evidence -= m_Evidence / 5;
        ClearWitnessMarks(w);
    }
    for (int i = 0; i < m_JurorCount;) {
        CEntity* j = m_pJurors[i].m_pEntity;
        if (j && j->IsAlive()) {
            ++i;
        } else if (j && j->GetStatus() == kDeleted) {
            // A deleted juror's seat passes to the entity that now has his id, and closes if there
            // is none.
            if (auto* successor = dynamic_cast<CEntity*>(FindById(j->m_Id))) {
                m_pJurors[i++].m_pEntity = successor;
            } else {
                CloseGap(m_pJurors, m_JurorCount, i);
            }
        } else {
            CloseGap(m_pJurors, m_JurorCount, i);
            ClearJurorMarks(j);
        }
    }
    // A target that is dead but not deleted stays. For a deleted one, SetTarget ends the old case
    // and opens one on the successor, or leaves no target.
    if (m_pTarget && m_pTarget->GetStatus() == kDeleted) SetTarget(dynamic_cast<CEntity*>(FindById(m_pTarget->m_Id)));
    ClearUnlessAlive(m_pInvestigator);
    ClearUnlessAlive(m_pJudge);
    ClearUnlessAlive(m_pAttorney);
    // Runs after the investigator has been checked, so a case whose investigator is gone can be
    // taken up again.
    if (!m_pInvestigator && GetStatus() == BeingInvestigated) SetStatus(Pending);
}

// Takes back the counts that ApplyOutcomeRules added. Run it once per event: the officers'
// pointers stay set, so another call would count down again.
void CCrimeEvent::Release() {
    if (m_pAttorney) CountCase(m_pAttorney->m_CaseCount, m_Gang, -1);
    if (m_pJudge) CountCase(m_pJudge->m_CaseCount, m_Gang, -1);
    for (int i = 0; i < m_PerpCount; ++i) {
        CGangMember* m = m_pPerps[i];
        if (!m) continue;
        CMemberFlags& f = m->m_dwMemberFlags;
        // An event about to be deleted takes its wanted and held perpetrators out of custody and
        // out of the world; its others keep their bits. With any other status the bits are cleared
        // and the members go free.
        if (GetStatus() == WaitingDeletion) {
            if (!f.m_bWanted || !f.m_bHeld) continue;
            CPerson* held = m;
            if (g_pCity && g_pCity->m_Prisoners.Remove(held)) m->RemoveFromWorld();
            m_pPerps[i] = nullptr;
        } else {
            f.m_bWanted = 0;
            f.m_bHeld = 0;
        }
    }
    m_PerpCount = 0;
    for (int i = 0; i < m_WitnessCount; ++i) ClearWitnessMarks(m_pWitnesses[i].m_pEntity);
    m_WitnessCount = 0;
    for (int i = 0; i < m_JurorCount; ++i) ClearJurorMarks(m_pJurors[i].m_pEntity);
    m_JurorCount = 0;
}

namespace {

// The investigator's skill byte: the policeman's (and so the investigator's) first own field.
int InvestigatorSkill(const CPerson* p) {
    if (const auto* officer = dynamic_cast<const CPoliceman*>(p)) return officer->m_Skill;
    return -1;
}

}  // namespace

int CCrimeEvent::CheckSquealed() {
    const int skill = InvestigatorSkill(m_pInvestigator);
    // With skill 80 and the constant at 0 the threshold is 10: a held member of loyalty 79 (79 / 8
    // = 9) talks, one of loyalty 80 does not. Without a policeman as investigator, 16 replaces the
    // skill part.
    const int threshold = (skill >= 0 ? skill / 8 : 16) + GameConstant(123);
    bool talked = false;
    for (int i = 0; i < m_PerpCount && !talked; ++i) {
        const CGangMember* m = m_pPerps[i];
        if (m && m->IsHeld() && threshold > m->m_bLoyalty / 8) talked = true;
    }
    if (!talked) return 0;
    int free = 0;
    for (int i = 0; i < m_PerpCount; ++i) {
        CGangMember* m = m_pPerps[i];
        if (!m || m->IsHeld()) continue;
        m->m_dwMemberFlags.m_bWanted = 1;
        ++free;
    }
    CrimeTrace("%6d Crime solved, someone squealed\r\n", m_Id);
    // When every perpetrator is already held, the talk is traced but the answer is 0, as nobody
    // new became wanted.
    return free ? 1 : 0;
}

// ---- saved form ----

int CCrimeEvent::Save(CBuffer& s) {
    // Saving leaves the running game as it is: the weekly evaluation alone re-validates, so a
    // saved game plays on exactly as the one that was not saved.
    return AllInOrder({PutPos(s, m_Pos), PutU8(s, m_Kind), PutI32(s, m_Id), PutU8(s, static_cast<uint8_t>(GetStatus())),
                       PutU8(s, static_cast<uint8_t>(GetNewsAge())), PutU8(s, static_cast<uint8_t>(IsInNewspaper())),
                       PutI32(s, m_Evidence), PutU8(s, m_WeeksLeft), PutI32(s, m_Agency), PutU8(s, m_Spare),
                       PutU8(s, m_Gang)});
}

int CCrimeEvent::Load(CBuffer& s) {
    uint8_t status = 0, age = 0, inPaper = 0;
    // A braced list is evaluated left to right, so this order is the byte order and must match
    // Save.
    const int ok = AllInOrder({GetPos(s, m_Pos), GetU8(s, m_Kind), GetI32(s, m_Id), GetU8(s, status), GetU8(s, age),
                               GetU8(s, inPaper), GetI32(s, m_Evidence), GetU8(s, m_WeeksLeft), GetI32(s, m_Agency),
                               GetU8(s, m_Spare), GetU8(s, m_Gang)});
    // Clears the whole word first, since each setter below replaces only its own bits.
    m_StatusWord = 0;
    SetStatus(status);
    SetNewsAge(age);
    SetInNewspaper(inPaper);
    return ok && KeepCrimeEventIdsAbove(m_Id);
}

// LoadRefs reads in this same order: officers, jurors, target, perpetrators, witnesses.
// Perpetrators go out as bare ids.
int CCrimeEvent::SaveRefs(CBuffer& s) {
    int ok = AllInOrder({lawio::PutRef(s, m_pInvestigator), lawio::PutRef(s, m_pJudge), lawio::PutRef(s, m_pAttorney),
                         PutU8(s, m_JurorCount)});
    for (int i = 0; i < m_JurorCount; ++i) ok &= AllInOrder({PutU8(s, m_pJurors[i].m_Spare), lawio::PutRef(s, m_pJurors[i].m_pEntity)});
    ok &= AllInOrder({lawio::PutRef(s, m_pTarget), PutU8(s, m_PerpCount)});
    for (int i = 0; i < m_PerpCount; ++i) ok &= PutI32(s, m_pPerps[i] ? m_pPerps[i]->m_Id : -1);
    ok &= PutU8(s, m_WitnessCount);
    for (int i = 0; i < m_WitnessCount; ++i)
        ok &= AllInOrder({PutU8(s, m_pWitnesses[i].m_Spare), lawio::PutRef(s, m_pWitnesses[i].m_pEntity)});
    return ok;
}

namespace {

// Reads count entries into a fresh array; entries whose person is gone are left out, so no
// walk over the array meets a null. 0 for a count above the array.
int LoadParticipants(CBuffer& s, CCrimeParticipant*& array, uint8_t& count, int size) {
    uint8_t n = 0;
    // A bad count fails before the old array is touched.
    if (!GetU8(s, n) || n > size) return 0;
    delete[] array;
    array = new CCrimeParticipant[size]();
    count = 0;
    int ok = 1;
    for (int i = 0; i < n; ++i) {
        uint8_t spare = 0;
        CEntity* e = nullptr;
        ok &= AllInOrder({GetU8(s, spare), lawio::GetRef(s, e)});
        // The entry's bytes are already consumed here, so skipping it keeps the stream in step.
        if (!e) continue;
        array[count].m_Spare = spare;
        array[count++].m_pEntity = e;
    }
    return ok;
}

}  // namespace

int CCrimeEvent::LoadRefs(CBuffer& s) {
    int ok = AllInOrder({lawio::GetRef(s, m_pInvestigator), lawio::GetRef(s, m_pJudge), lawio::GetRef(s, m_pAttorney)});
    if (!ok || !LoadParticipants(s, m_pJurors, m_JurorCount, kMaxJurors)) return 0;
    CEntity* target = nullptr;
    ok &= lawio::GetRef(s, target);
    // Nulled first so that SetTarget only opens a case on the loaded target and ends none on an
    // earlier one.
    m_pTarget = nullptr;
    SetTarget(target);
    uint8_t n = 0;
    if (!GetU8(s, n) || n > kMaxPerps) return 0;
    delete[] m_pPerps;
    m_pPerps = new CGangMember*[kMaxPerps]();
    m_PerpCount = 0;
    for (int i = 0; i < n; ++i) {
        int32_t id = 0;
        ok &= GetI32(s, id);
        // An id that finds no gang member is left out, so the list may come back shorter than it
        // was saved. m_Gang keeps the value Load gave it.
        if (CGangMember* m = AsGangMember(FindById(id))) m_pPerps[m_PerpCount++] = m;
    }
    return ok & LoadParticipants(s, m_pWitnesses, m_WitnessCount, kMaxWitnesses);
}
