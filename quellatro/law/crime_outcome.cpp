// The weekly outcome of a crime event: whether it is dropped, whether its culprits become
// wanted, whether it goes to court, and its time counted down.
#include <cstdio>
#include <cstring>

#include "city/city.h"
#include "foundation/random.h"
#include "host/files.h"
#include "law/crime_event.h"
#include "map/map_tile.h"
#include "map/premises.h"
#include "people/city_officials.h"
#include "people/gang_member.h"
#include "shell/session.h"

void CrimeTrace(const char* format, int32_t id, const char* text) {
    if (!DiagnosticSwitch || !format) return;
    char line[256];
    // snprintf returns the length the full text needs, even when it was cut. A result of 300
    // therefore writes 255 bytes, the buffer less its closing zero.
    const int n = text ? std::snprintf(line, sizeof line, format, id, text) : std::snprintf(line, sizeof line, format, id);
    if (n <= 0) return;
    // The lines carry their own "\r\n": the file gets the bytes as they are.
    if (auto f = host::openFile("EventLog.txt", host::OpenMode::AppendRead))
        f->write(line, static_cast<size_t>(n < static_cast<int>(sizeof line) ? n : static_cast<int>(sizeof line) - 1));
}

namespace {

// The crime kind that a business type's premises stand for; -1 for the types with none.
int KindOfBusinessType(int type) {
    // Indexed by business type, and not in rising order: type 3 gives 48, type 4 gives 50 and type
    // 8 gives 49. The -1 entries match no event, as m_Kind is an unsigned byte.
    static constexpr int kKinds[15] = {45, 46, 47, 48, 50, 51, 52, 53, 49, 54, -1, 56, 57, -1, 55};
    return type >= 0 && type < 15 ? kKinds[type] : -1;
}

// A member of kind 30 counts even without a boss.
bool BelongsToAGang(const CGangMember* m) {
    return m && (m->m_pBoss || m->m_Kind == 30);
}

}  // namespace

// The single week left is used up by the countdown that ends ApplyOutcomeRules, which then returns
// 0.
void CCrimeEvent::Drop() {
    SetStatus(Dropped);
    m_WeeksLeft = 1;
}

// Only the first perpetrator is tested for a gang, but the rise goes to all of them: evidence 75
// adds 37 to each.
void CCrimeEvent::DropWithSuspicion() {
    Drop();
    if (m_PerpCount == 0 || !BelongsToAGang(m_pPerps[0])) return;
    const int rise = m_Evidence / 2;
    for (int i = 0; i < m_PerpCount; ++i)
        if (CGangMember* m = m_pPerps[i]) m->m_nSuspicion = static_cast<int16_t>(m->m_nSuspicion + rise);
}

// The people are re-validated before the rules run, so the rules judge only by those who remain.
// Kinds in neither range list, such as 1, 2 or 30, just age and re-validate: no rule runs and no
// week is counted off.
void CCrimeEvent::EvaluateWeek() {
    if (GetNewsAge() != 0) SetNewsAge(GetNewsAge() - 1);
    Revalidate();
    const int k = m_Kind;
    if (k >= 44 && k <= 57) {
        CheckBusinessSite();
        ApplyOutcomeRules();
    } else if (k == 0 || (k >= 3 && k <= 29) || (k >= 31 && k <= 37) || k == 41 || (k >= 58 && k <= 60)) {
        ApplyOutcomeRules();
    }
}

// Runs before ApplyOutcomeRules, which takes a week of its own: a pending event with 4 weeks goes
// to 3 here and to 2 there.
void CCrimeEvent::CheckBusinessSite() {
    CMapTile* tile = g_pCity ? g_pCity->GetTile(m_Pos.m_X, m_Pos.m_Y) : nullptr;
    auto* premises = tile && tile->GetKind() == kTilePremises ? dynamic_cast<CBusinessPremises*>(tile) : nullptr;
    if (!premises || KindOfBusinessType(premises->m_BusinessType) != m_Kind) Drop();
    // Tested after the site check, so a case just dropped for its premises no longer counts as
    // under investigation. Losing the investigator costs no week here.
    if (GetStatus() == BeingInvestigated) {
        if (!m_pInvestigator || !m_pInvestigator->IsAlive()) SetStatus(Pending);
        return;
    }
    if (m_WeeksLeft > 0) {
        --m_WeeksLeft;
    } else {
        CrimeTrace("%6dDropped a crime event, no more time\r\n", m_Id);
        Drop();
    }
}

namespace {

// Draws jurors from the city's citizens until twelve are listed or every citizen is one.
void DrawJurors(CCrimeEvent& e) {
    if (!g_pCity) return;
    CList<CPerson>& citizens = g_pCity->m_Civilians;
    while (e.m_JurorCount < CCrimeEvent::kMaxJurors) {
        const int n = citizens.m_Count;
        // Without citizens there is nobody to draw (and nothing to take the draw modulo).
        if (n <= 0) return;
        // The draw picks where the search starts, not the juror himself. With 5 citizens and a
        // draw of 3, the order tried is 3, 4, 0, 1, 2, and the first without the juror mark is
        // taken.
        const int r = static_cast<int>(GameRandom() % static_cast<uint32_t>(n));
        auto* node = citizens.m_Head;
        for (int i = 0; i < r && node; ++i) node = node->m_Next;
        CPerson* chosen = nullptr;
        for (int i = 0; i < n; ++i) {
            if (!node) node = citizens.m_Head;
            if (node->m_Element && !(node->m_Element->m_Status & kJurorMark)) {
                chosen = node->m_Element;
                break;
            }
            node = node->m_Next;
        }
        // A full round found only marked citizens, whether jurors here or in another case, so the
        // jury stays short.
        if (!chosen) return;
        // Sets the mark that makes the next round pass over this citizen.
        e.AddJuror(chosen);
    }
}

}  // namespace

// The checks that drop a case come first, so the switch already acts on the new status; the
// countdown comes last for every status.
int CCrimeEvent::ApplyOutcomeRules() {
    // A case whose target is also one of its perpetrators is dropped.
    if (m_pTarget && GetStatus() != Dropped)
        for (int i = 0; i < m_PerpCount; ++i)
            if (static_cast<CEntity*>(m_pPerps[i]) == m_pTarget) {
                Drop();
                break;
            }
    // A verdict stands without perpetrators, and a case dropped just above is not traced a second
    // time.
    if (m_PerpCount == 0 && GetStatus() != Verdict && GetStatus() != Dropped) {
        CrimeTrace("%6d Dropped a crime event, no perps\r\n", m_Id);
        Drop();
    }
    // The court's officers of the case: each missing one is found and counted, or the case
    // is dropped.
    auto findOfficers = [this] {
        // Counts only when the place was empty, so a judge who stays on from week to week is
        // counted once. Release takes the count back.
        if (!m_pJudge) {
            m_pJudge = FindLeastBusyJudge();
            if (m_pJudge) {
                CountCase(m_pJudge->m_CaseCount, m_Gang, 1);
            } else {
                CrimeTrace("%6d Dropped a crime event, no judges available\r\n", m_Id);
                DropWithSuspicion();
            }
        }
        if (!m_pAttorney) {
            m_pAttorney = FindLeastBusyAttorney();
            if (m_pAttorney) {
                CountCase(m_pAttorney->m_CaseCount, m_Gang, 1);
            } else {
                CrimeTrace("%6d Dropped a crime event, no attourneys available\r\n", m_Id);
                DropWithSuspicion();
            }
        }
    };
    switch (GetStatus()) {
        case BeingInvestigated:
            if ((m_Agency == 0 || m_Agency == 1) && (!m_pInvestigator || !m_pInvestigator->IsAlive())) SetStatus(Pending);
            break;
        case Dropped:
            m_WeeksLeft = 1;
            break;
        case Solved: {
            // The jury must be full before anyone becomes wanted, and the count is tested again
            // because the draw may fall short.
            if (m_WeeksLeft > 0 && m_JurorCount < kMaxJurors) DrawJurors(*this);
            if (m_WeeksLeft > 0 && m_JurorCount >= kMaxJurors) {
                int arrested = 0;
                for (int i = 0; i < m_PerpCount; ++i)
                    if (CGangMember* m = m_pPerps[i]) {
                        m->m_dwMemberFlags.m_bWanted = 1;
                        if (m->m_dwMemberFlags.m_bHeld) ++arrested;
                    }
                // With nobody held yet the case stays Solved and its culprits wanted, and the next
                // week tries again until the weeks run out.
                if (arrested == 0) break;
                CrimeTrace("%6d Crime event has gone to court\r\n", m_Id);
                SetStatus(InCourt);
                findOfficers();
                // The court gets the kind's full time afresh, of which the countdown below takes
                // the first week at once.
                ResetWeeksLeft();
            } else {
                CrimeTrace("%6d Dropped a crime event, couldn't arrest anoyone\r\n", m_Id);
                DropWithSuspicion();
            }
            break;
        }
        case InCourt:
            // A case in court must be among the city's weekly cases, otherwise it is dropped.
            if (!g_pCity || !g_pCity->m_WeeklyCases.FindById(m_Id)) {
                Drop();
                break;
            }
            // Replaces a judge or attorney whom Revalidate cleared because he was no longer alive.
            findOfficers();
            break;
        default:
            break;
    }
    --m_WeeksLeft;
    return m_WeeksLeft;
}
