// The target tracker's weekly step, interrogation, assault, kill and release, and its saved form.
#include "people/target_tracker.h"

#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/in_order.h"
#include "gang/hood.h"
#include "map/list_walk.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "people/gang_member.h"

using namespace mapio;

namespace {

// Signed 64-bit, so that the size checks in Load and LoadRefs compare without wrap-around.
int64_t BytesLeft(CBuffer& s) { return static_cast<int64_t>(s.GetSize()) - static_cast<int64_t>(s.GetPosition()); }

}  // namespace

// The associates belong to others and are only unlinked, while the places were allocated by the
// tracker and are deleted.
CTargetTracker::~CTargetTracker() {
    m_Associates.Clear();
    ClearPlaces();
}

void CTargetTracker::ClearPlaces() { m_Places.DeleteAll(); }

// Decides in advance what the captive can give away. It draws gang members and sites that gang g
// does not know yet, one member for every 8 weeks served and one site for every 16. With 40 weeks
// that is 5 members and 2 sites, or fewer if the candidates run out. Without a boss there is
// nothing to draw.
void CTargetTracker::Setup(CGangMember* captive, int g) {
    m_pTarget = captive;
    m_bGang = static_cast<uint8_t>(g);
    if (!captive || !captive->m_pBoss) return;
    CGangLeader* gang = captive->m_pBoss;
    const int weeks = captive->m_bWeeksServed;

    CList<CGangMember> members;
    gang->CollectMembers(&members);
    std::vector<CGangMember*> candidates;
    for (CGangMember* m : members)
        if (m && !m->IsKnownToGang(g)) candidates.push_back(m);
    for (int i = 0; i < weeks / 8 && !candidates.empty(); ++i) {
        const size_t k = static_cast<size_t>(GameRandom()) % candidates.size();
        m_Associates.AddUnique(candidates[k]);
        // A drawn entry is taken out of the candidates, so it cannot be drawn twice.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }

    std::vector<CPlot*> sites;
    for (CPlot* site : gang->m_Sites)
        if (site && !site->HasGangFlag(g)) sites.push_back(site);
    for (int i = 0; i < weeks / 16 && !sites.empty(); ++i) {
        const size_t k = static_cast<size_t>(GameRandom()) % sites.size();
        CPlot* site = sites[k];
        sites.erase(sites.begin() + static_cast<std::ptrdiff_t>(k));
        auto* place = new CMapPos(static_cast<int16_t>(site->m_X), static_cast<int16_t>(site->m_Y), 48, 48);
        m_Places.AddUnique(place);
    }
}

void CTargetTracker::NewWeek() {
    if (m_nPressure > 0) --m_nPressure;
    if (m_pTarget) {
        m_pTarget->AddLoyalty(8);
        // The counter is raised at the end, so this applies on the first four weekly steps, when
        // it reads 0 to 3.
        if (m_nWeeksHeld < 4 && m_pTarget->m_pBoss) m_pTarget->m_pBoss->AdjustGangByteMin106(m_bGang, 16);
    }
    m_bTriedThisWeek = 0;
    ++m_nWeeksHeld;
}

void CTargetTracker::TryToMakeTalk() {
    if (m_bTriedThisWeek) return;
    // Set before anything else is tested, so even an attempt without a result uses up the week.
    // NewWeek clears it.
    m_bTriedThisWeek = 1;
    if (!m_pTarget) return;
    int best = 0;
    if (CGangLeader* captors = g_pCity ? g_pCity->GetGangLeader(m_bGang) : nullptr) {
        CList<CGangMember> members;
        captors->CollectMembers(&members);
        for (CGangMember* m : members)
            if (m && (m->m_Kind == 28 || m->m_Kind == 29 || m->m_Kind == 31))
                if (auto* h = dynamic_cast<CHood*>(m); h && h->m_Skills[kIntimidation] > best)
                    best = h->m_Skills[kIntimidation];
    }
    const int own = m_pTarget->GetGang();
    // The captive holds out on a tie. With hostility 20 towards the captors, loyalty 80, best
    // intimidation 30 and hostility 10 towards his own gang, 20 + 20 equals 30 + 10 and he stays
    // silent; with loyalty 76 it is 39 against 40 and he talks.
    if (m_pTarget->GetNetHostility(m_bGang) + m_pTarget->m_bLoyalty / 4 >= best + m_pTarget->GetNetHostility(own))
        return;
    m_bTalked = 1;
    for (CGangMember* m : m_Associates)
        if (m) m->SetKnownToGang(m_bGang);
    for (CMapPos* p : m_Places) {
        CMapTile* t = (p && g_pCity) ? g_pCity->GetTile(p->m_X, p->m_Y) : nullptr;
        const int kind = t ? t->GetKind() : 0;
        // Places are kept as positions, not plots, so the tile is looked up again and its kind
        // checked before it is treated as a plot.
        if (t && kind >= 1 && kind <= 10)
            if (auto* plot = PlotOf(t)) plot->SetGangFlag(m_bGang);
    }
}

void CTargetTracker::OnAssault(uint8_t fists, uint8_t intelligence) {
    if (m_pTarget)
        m_pTarget->m_bLoyalty = m_pTarget->m_bLoyalty < fists ? 0 : static_cast<uint8_t>(m_pTarget->m_bLoyalty - fists);
    // Fists 40 and intelligence 64 add 96 / 32 + 8 = 11: the first assault from 0 leads to
    // questioning, a second in the same week reaches 22 and kills. Even fists 0 against
    // intelligence 255 adds 1, so every assault raises the pressure.
    m_nPressure += (fists * 4 - intelligence) / 32 + 8;
    if (m_nPressure < 16) TryToMakeTalk();
    else Kill();
}

void CTargetTracker::Kill() {
    CGangMember* captive = m_pTarget;
    if (captive) {
        if (CGangLeader* gang = captive->m_pBoss) {
            // The gang must be dealt with while the captive still points to his boss, before he is
            // removed from the world.
            gang->RemovePerson(captive);
            gang->AddHostilityToAll(m_bGang, 64);
        }
        captive->RemoveFromWorld();
    }
    // The captive is gone from the world: the tracker lets go of him, so that the gang's
    // reference pass deletes it instead of reading a freed person later.
    m_pTarget = nullptr;
    m_bState = 2;
}

void CTargetTracker::Close() {
    m_bState = 1;
    if (m_pTarget) {
        m_pTarget->m_dwMemberFlags.m_bHeld = 0;
        m_pTarget->m_dwMemberFlags.m_bCaptive = 0;
    }
}

// Must run while objects marked kDeleted can still be read, since their status and id are used
// here. For the captive, a living person with the same id is looked up in his place; associates
// are simply dropped.
void CTargetTracker::PruneReferences() {
    if (m_pTarget) {
        const uint32_t st = m_pTarget->GetStatus();
        if (st == kDying || st == kDead) {
            m_pTarget = nullptr;
        } else if (st == kDeleted) {
            auto* found = g_pCity ? AsGangMember(g_pCity->FindObjectById(m_pTarget->m_Id)) : nullptr;
            m_pTarget = (found && found->IsAlive()) ? found : nullptr;
        }
    }
    for (int more = m_Associates.First(); more; more = m_Associates.Next()) {
        CGangMember* m = m_Associates.GetCurrent();
        if (!m) continue;
        const uint32_t st = m->GetStatus();
        if (st == kDying || st == kDead || st == kDeleted) m_Associates.Remove(m);
    }
}

// Writes the plain values and the places in the order in which Load reads them. People are saved
// as ids by SaveRefs. The weekly attempt flag is not stored, and Load resets it.
int CTargetTracker::Save(CBuffer& s) {
    int ok = AllInOrder({PutI32(s, m_nPressure), PutI32(s, m_nWeeksHeld), PutU8(s, m_bGang), PutI32(s, m_bTalked),
                         PutU8(s, m_bState), PutI32(s, m_Places.m_Count)});
    for (CMapPos* p : m_Places) ok &= p ? p->Write(&s) : 0;
    return ok;
}

int CTargetTracker::Load(CBuffer& s) {
    int32_t count = 0;
    int ok = AllInOrder({GetI32(s, m_nPressure), GetI32(s, m_nWeeksHeld), GetU8(s, m_bGang), GetI32(s, m_bTalked),
                         GetU8(s, m_bState), GetI32(s, count)});
    m_bTriedThisWeek = 0;
    if (!ok) return 0;
    // Six bytes a place: a count the stream cannot hold is a damaged record.
    if (count < 0 || static_cast<int64_t>(count) * 6 > BytesLeft(s)) return 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* p = new CMapPos;
        if (!p->Read(&s)) {
            // This place is not in the list yet and has to be freed here. Those read before it
            // already belong to m_Places.
            delete p;
            return 0;
        }
        m_Places.AddUnique(p);
    }
    return 1;
}

int CTargetTracker::SaveRefs(CBuffer& s) {
    int ok = m_pTarget ? AllInOrder({PutI32(s, 1), PutI32(s, m_pTarget->m_Id)}) : PutI32(s, 0);
    ok &= PutI32(s, m_Associates.m_Count);
    for (CGangMember* m : m_Associates) ok &= PutI32(s, m ? m->m_Id : 0);
    return ok;
}

// Turns saved ids back into pointers, so the city's people must be loaded first. An associate
// whose id is not found is left out without failing the load, whereas a short stream or an
// impossible count returns 0.
int CTargetTracker::LoadRefs(CBuffer& s) {
    int32_t present = 0, id = 0, count = 0;
    int ok = GetI32(s, present);
    m_pTarget = nullptr;
    if (ok && present) {
        ok &= GetI32(s, id);
        if (ok && g_pCity) m_pTarget = AsGangMember(g_pCity->FindObjectById(id));
    }
    ok &= GetI32(s, count);
    if (!ok) return 0;
    if (count < 0 || static_cast<int64_t>(count) * 4 > BytesLeft(s)) return 0;
    for (int32_t i = 0; i < count; ++i) {
        if (!GetI32(s, id)) return 0;
        if (CGangMember* m = g_pCity ? AsGangMember(g_pCity->FindObjectById(id)) : nullptr) m_Associates.AddUnique(m);
    }
    return 1;
}
