// The weekly operations of the end of the week: the reference pass, the persons' and the
// officials' week, the informants, the hire pool, the gangs' power and market shares, and the
// clean-up of the deletion queue and the week's leftovers.
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/hood.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "map/spreading_effect.h"
#include "map/tile_effect.h"
#include "people/accountant.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/newspaper_editor.h"
#include "people/person_group.h"
#include "shell/game_constants.h"

namespace {

// Keeps the city's lists in step with who is alive, who is employed and who is due for deletion.
// The lists belong to the city and are walked by several methods here, so an object must leave its
// list before it is freed. ResolveReferences runs early in the turnover and again inside
// WeeklyCleanup, where it lets persons drop groups before those groups are deleted. The informants
// and the hire pool are refilled after the clean-up, and RenewHirePool relies on CountCandidatesAt
// to thin out each building before it fills the free places.
constexpr int kInformantCount = 3;
// Applies to the named hoods in m_HireHoods only; the candidates standing at buildings have quotas
// of their own.
constexpr int kHireHoodTarget = 10;
constexpr int kKindAccountant = 26, kKindLawyer = 27, kKindHood = 29, kKindEditor = 35;

// A draw below a range of 0 or less cannot be made; such a range adds nothing.
int DrawBelow(int range) { return range > 0 ? GameRandom() % range : 0; }

// A tile counts only if its entrance position is the tile itself, so a building over several tiles
// is handled once. If tiles (4,7) and (5,7) share the entrance (4,7), only the first passes.
bool IsEntranceTile(int x, int y) {
    int ex = x, ey = y;
    GetEntrancePosition(ex, ey);
    return ex == x && ey == y;
}

// Gives -1 when the tile holds no building, which matches none of the types tested here.
int BusinessType(CMapTile* t) {
    auto* b = BuildingOf(t);
    return b ? b->GetBusinessType() : -1;
}

int MunicipalSubType(CMapTile* t) {
    auto* m = dynamic_cast<CMunicipalBuilding*>(t);
    return m ? m->GetSubType() : -1;
}

// These are the same sites at which RenewHirePool offers hoods: business types 57, 91 and 124, and
// municipal sub-type 2. The two must be changed together, since the pool search uses this test to
// tell whether a hood already has such a place.
bool IsHoodSite(CMapTile* t) {
    if (!t) return false;
    if (t->GetKind() == kTileBusiness) {
        const int type = BusinessType(t);
        return type == 57 || type == 91 || type == 124;
    }
    return t->GetKind() == kTileMunicipal && MunicipalSubType(t) == 2;
}

// Gang 15 is the value RenewHirePool gives to everyone it places, so it marks a member waiting to
// be hired. The cheap test on the kind comes before the cast.
bool IsIdleCandidate(CMapObject* o) {
    if (!o || (o->m_Kind != kKindAccountant && o->m_Kind != kKindLawyer && o->m_Kind != kKindHood)) return false;
    auto* m = dynamic_cast<CGangMember*>(o);
    return m && m->GetGang() == 15;
}

template <class T>
void ResolveAll(CList<T>& list) {
    for (T* e : list)
        if (e) e->ResolveReferences();
}

// Walks by the list's own cursor and removes the current element on the way. Only the status kDead
// drops a person, so one who is still dying takes another week. A dropped person is not deleted
// here.
template <class T>
void DropDeadElseNewWeek(CList<T>& list) {
    for (int more = list.First(); more; more = list.Next()) {
        T* p = list.GetCurrent();
        if (!p) continue;
        if (p->GetStatus() == kDead)
            list.Remove(p);
        else
            p->NewWeek();
    }
}

}  // namespace

// Must run before code that follows the stored pointers, because it drops the dead from the
// notoriety list and lets the other holders renew their own references.
void city::ResolveReferences() {
    // 1. The notoriety list keeps only the living, in order.
    for (int i = 0; i < m_ScratchCount && i < 6;) {
        if (m_Scratch[i] && m_Scratch[i]->GetStatus() == kAlive) {
            ++i;
            continue;
        }
        // The later entries slide down one place and i stays put, so the entry that moved in is
        // tested next. With four entries and a dead one at 1, entries 2 and 3 move to 1 and 2,
        // slot 3 is cleared and the count becomes 3.
        for (int j = i; j + 1 < m_ScratchCount && j + 1 < 6; ++j) m_Scratch[j] = m_Scratch[j + 1];
        m_Scratch[std::min(m_ScratchCount, 6) - 1] = nullptr;
        --m_ScratchCount;
    }
    // 2. A dead mayor waits in the deletion queue; the city forgets him.
    if (m_pMayor && m_pMayor->GetStatus() != kAlive) m_pMayor = nullptr;
    // 3.
    if (m_pMayor) m_pMayor->CPerson::ResolveReferences();
    if (m_pPoliceChief) m_pPoliceChief->ResolveReferences();
    if (m_pFbiHead) m_pFbiHead->ResolveReferences();
    for (CGangLeader* l : m_Gangs)
        if (l) l->ResolveReferences();
    // 4.
    if (g_pLastWeekReport) g_pLastWeekReport->ResolveReferences();
    // 5.
    ResolveAll(m_Owners);
    ResolveAll(m_Informants);
    ResolveAll(m_Judges);
    ResolveAll(m_Attorneys);
    ResolveAll(m_Editors);
    ResolveAll(m_HireHoods);
    ResolveAll(m_HirePool);
}

void city::WeeklyPersons() {
    DropDeadElseNewWeek(m_Civilians);
    DropDeadElseNewWeek(m_Informants);
    for (int more = m_Editors.First(); more; more = m_Editors.Next()) {
        CNewspaperEditor* e = m_Editors.GetCurrent();
        if (!e) continue;
        // The week is run before the home is checked, so an editor about to leave still takes this
        // last step.
        e->NewWeek();
        // The editor stays only while his newspaper building stands at his home.
        CMapTile* home = GetTile(e->m_HomeX, e->m_HomeY);
        if (home && home->GetKind() == kTileBusiness && BusinessType(home) == 139) continue;
        m_Editors.Remove(e);
        // The reporters go before their editor. Once he is out of m_Editors and they are out of
        // his list, WeeklyCleanup no longer treats them as held, and the deletion queue may free
        // them.
        while (CReporter* r = e->m_Reporters.m_Head ? e->m_Reporters.m_Head->m_Element : nullptr) {
            e->m_Reporters.Remove(r);
            r->RemoveFromWorld();
        }
        e->RemoveFromWorld();
    }
    DropDeadElseNewWeek(m_HireHoods);
}

// Fills up to the two game constants and never dismisses a surplus. Each new official has to raise
// the list's count, or the loop would not end.
void city::TopUpOfficials() {
    while (m_Judges.m_Count < GameConstant(2)) {
        CJudge* j = new CJudge;
        j->Initialise();
        m_Judges.AddUnique(j);
    }
    while (m_Attorneys.m_Count < GameConstant(3)) {
        CAttorney* a = new CAttorney;
        a->Initialise();
        m_Attorneys.AddUnique(a);
    }
}

// Replaces missing informants slowly. Week 0 fills all places at once; later a loss is first noted
// as owed, and replacements follow on set weeks.
void city::CheckInformants() {
    const int missing = kInformantCount - m_Informants.m_Count;
    if (missing <= 0) return;
    if (m_WeekNumber == 0) {
        for (int i = 0; i < missing; ++i) CreateInformant();
        return;
    }
    // A loss beyond what is already owed restarts the wait, even if earlier replacements were
    // still due.
    if (m_InformantsOwed < missing) {
        m_InformantsOwed = missing;
        m_InformantWait = 0;
        return;
    }
    ++m_InformantWait;
    // With three missing, the replacements come when the wait reaches 2, 4 and 8. A single loss is
    // made good two checks after the one that noted it.
    if (m_InformantWait == 2 || m_InformantWait == 4 || m_InformantWait == 8) {
        --m_InformantsOwed;
        CreateInformant();
    }
}

// Gives the new informant the lowest free number: with 0 and 2 taken he becomes 1. If all are
// taken, none is made.
void city::CreateInformant() {
    bool taken[kInformantCount] = {};
    for (CInformant* i : m_Informants)
        if (i && i->m_nNumber >= 0 && i->m_nNumber < kInformantCount) taken[i->m_nNumber] = true;
    int number = 0;
    while (number < kInformantCount && taken[number]) ++number;
    if (number == kInformantCount) return;
    CInformant* informant = new CInformant;
    informant->InitialiseAs(number);
    // How many strangers of an organisation it can name: drawn after its own set-up.
    informant->m_bKnowledge = static_cast<uint8_t>(1 + GameRandom() % 3);
    m_Informants.AddUnique(informant);
}

// Shares out 100 percent among the gangs by money in thousands, manpower and a third of the
// territory. Scores of 5070 and 2535 give 66 and 33; the division rounds down, so the shares need
// not add up to 100.
void city::UpdatePowerPercent() {
    int64_t raw[4] = {};
    int64_t total = 0;
    for (int g = 0; g < 4; ++g) {
        CGangLeader* l = m_Gangs[g];
        // A missing or dead leader leaves the gang's score at 0.
        if (!l || l->GetStatus() != kAlive) continue;
        // Cash counts up to 20,000,000, which gives 20000 points, so beyond that more money adds
        // no power.
        const int64_t money = l->m_Cash >= 20000000 ? 20000 : l->m_Cash / 1000;
        raw[g] = money + l->GetManpower() + l->m_Territory.CountSet() / 3;
        total += raw[g];
    }
    // Keeps the division below valid when no gang has any score.
    if (total < 1) total = 1;
    for (int g = 0; g < 4; ++g) m_PowerPercent[g] = static_cast<int32_t>(raw[g] * 100 / total);
}

// Rebuilds the counts from nothing by walking the map. In each record, places 0 to 3 hold the
// sites a gang runs and 4 to 7 those it owns.
void city::CountSitesByGang() {
    for (CEconomicsRecord& r : m_Economy.m_Records)
        for (int16_t& n : r.m_anGangCounts) n = 0;
    for (CIllegalBusinessRecord& r : m_IllegalEconomy.m_Records)
        for (int16_t& n : r.m_anGangCounts) n = 0;
    for (int g = 0; g < 4; ++g) m_Economy.m_GangOwnedTotals[g] = m_Economy.m_GangRunTotals[g] = 0;
    for (int x = 0; x < m_TilesWide; ++x)
        for (int y = 0; y < m_TilesHigh; ++y) {
            CMapTile* t = GetTile(x, y);
            CPlot* plot = t ? t->ToPlot() : nullptr;
            if (!plot || !IsEntranceTile(x, y)) continue;
            const EconomicsRef row = plot->GetEconomicsRecord();
            // A plot feeds one record only, the legal one if it has both; a plot with neither is
            // not counted.
            int16_t* counts = row.legal ? row.legal->m_anGangCounts : row.illegal ? row.illegal->m_anGangCounts : nullptr;
            if (!counts) continue;
            CGangLeader* owner = plot->GetOwner();
            CEntity* runner = plot->GetRunner();
            // A crew leader runs the site for his gang.
            const auto* crewLeader = runner && runner->m_Kind == 28 ? dynamic_cast<CGangMember*>(runner) : nullptr;
            // Owning and running are counted apart. A site owned by gang 1 and run by a crew
            // leader of gang 2 raises counts[5] and counts[2].
            for (int g = 0; g < 4; ++g) {
                CGangLeader* l = m_Gangs[g];
                if (!l) continue;
                if (owner == l) {
                    ++counts[4 + g];
                    ++m_Economy.m_GangOwnedTotals[g];
                }
                if (runner == l || (crewLeader && crewLeader->m_pBoss == l)) {
                    ++counts[g];
                    ++m_Economy.m_GangRunTotals[g];
                }
            }
        }
}

// The order matters: persons release their groups before the groups go, and the deletion queue is
// worked through before the effects are freed.
void city::WeeklyCleanup() {
    // 1. Persons drop the groups marked -1.
    for (CPersonGroup* g : m_Groups)
        if (g) g->m_Id = -1;
    ResolveReferences();
    // 2.
    m_SpreadingEffects.DeleteAll();
    // 3.
    const auto heldElsewhere = [&](CMapObject* o) {
        // A gang's leader stays the gang's until a successor takes the place, and the city
        // frees him with the gang (a queued leader still in the gang's slot is not deleted).
        for (CGangLeader* g : m_Gangs)
            if (g && static_cast<CMapObject*>(g) == o) return true;
        // Editors and their reporters stay owned by their lists; the queue only forgets them.
        for (CNewspaperEditor* e : m_Editors) {
            if (static_cast<CMapObject*>(e) == o) return true;
            for (CReporter* r : e->m_Reporters)
                if (static_cast<CMapObject*>(r) == o) return true;
        }
        return false;
    };
    for (int more = m_DeleteQueue.First(); more; more = m_DeleteQueue.Next()) {
        CMapObject* o = m_DeleteQueue.GetCurrent();
        if (!o) continue;
        // Kinds below 15 are not treated as entities, so the tests for cases and the purge counter
        // do not delay them.
        auto* e = o->m_Kind < 15 ? nullptr : dynamic_cast<CEntity*>(o);
        if (e && e->m_Kind == kKindEditor && e->GetStatus() == kAlive) {
            m_DeleteQueue.Remove(o);
            continue;
        }
        // While it has cases the entity stays queued, and its purge counter does not move.
        if (e && e->HasCases()) continue;
        // An entity gets two further clean-ups before it goes. Starting from 0, the counter
        // becomes 1, then 2, and the third pass deletes it, provided no cases hold it back.
        if (e && e->GetPurgeCounter() < 2) {
            e->SetPurgeCounter(e->GetPurgeCounter() + 1);
            continue;
        }
        m_DeleteQueue.Remove(o);
        // It has left the queue but is not freed, because a gang slot or an editor's list still
        // points to it.
        if (heldElsewhere(o)) continue;
        // The tile must let go of the object before it is deleted, or it would keep a pointer to
        // freed memory.
        o->RemoveFromTile();
        delete o;
    }
    // 4. The members let go of their groups first: a crew that outlives the week keeps its people.
    for (CPersonGroup* group : m_Groups)
        if (group)
            for (CPerson* p : group->m_Members)
                if (p && p->m_pGroup == group) p->m_pGroup = nullptr;
    m_Groups.DeleteAll();
    // 5. The impacts stay on their tiles, which discard them.
    m_ShotImpacts.Clear();
    m_PlainAllocs.DeleteAll();
    FreeTileEffects();
    // 6.
    for (int x = 0; x < m_TilesWide; ++x)
        for (int y = 0; y < m_TilesHigh; ++y) {
            CMapTile* t = GetTile(x, y);
            if (!t || t->GetKind() < kTilePlot || t->GetKind() > kTileCityLimit) continue;
            // Keeps bits 6 to 8 and clears the rest: 0x1FF becomes 0x1C0, and 0x03F becomes 0. The
            // range test above depends on the order of the tile kinds.
            if (auto* p = PlotOf(t)) p->SetPlotFlags(static_cast<uint16_t>(p->GetPlotFlags() & 0x1C0));
        }
}

// Does more than count: it first draws which pool members leave, so calling it twice thins the
// place out twice. A missing tile gives 0.
int city::CountCandidatesAt(int x, int y) {
    CMapTile* tile = GetTile(x, y);
    if (!tile) return 0;
    const auto candidate = [](CMapObject* o) { return IsIdleCandidate(o) ? dynamic_cast<CGangMember*>(o) : nullptr; };
    // Only members in the hire pool are drawn to leave, though other idle candidates on the tile
    // are still counted at the end.
    const auto inPool = [&](CGangMember* m) {
        for (CGangMember* p : m_HirePool)
            if (p == m) return true;
        return false;
    };
    // The candidates stand on the building's tile, where RenewHirePool places them.
    CMapObject* o = nullptr;
    // Two random bits give each pool member one chance in four of leaving.
    for (int more = tile->FirstObject(&o); more; more = tile->NextObject(&o))
        if (CGangMember* m = candidate(o); m && inPool(m) && (GameRandom() & 3) == 0) m->SetStatus(kDying);
    // Each leaver goes; the scan starts again after every removal.
    for (bool again = true; again;) {
        again = false;
        for (int more = tile->FirstObject(&o); more && !again; more = tile->NextObject(&o)) {
            CGangMember* m = candidate(o);
            if (!m || m->GetStatus() != kDying) continue;
            m_HirePool.Remove(m);
            // The outer loop relies on this taking the member off the tile; otherwise the same one
            // would be found on every new scan.
            m->RemoveFromWorld();
            again = true;
        }
    }
    int n = 0;
    // Idle accountants, lawyers and hoods all count alike, whichever kind the building offers.
    for (int more = tile->FirstObject(&o); more; more = tile->NextObject(&o)) n += candidate(o) ? 1 : 0;
    return n;
}

// First fills the list of named hoods, then visits each entrance tile and tops up the candidates
// there, taking free pool members before making new ones.
void city::RenewHirePool() {
    // 1. Named hoods from the hood records; none left unused (or none at all) adds nothing.
    const int records = static_cast<int>(m_Hoods.size());
    for (int n = kHireHoodTarget - m_HireHoods.m_Count; n > 0 && records > 0; --n) {
        // The search starts at a random record and wraps round, so each is looked at once. With
        // five records and a start of 3 the order is 3, 4, 0, 1, 2.
        const int start = GameRandom() % records;
        CHood* hood = nullptr;
        for (int i = 0; i < records && !hood; ++i) {
            CHoodRecord& r = m_Hoods[static_cast<size_t>((start + i) % records)];
            if (!r.IsUsed()) hood = r.MakeHood();
        }
        if (!hood) break;
        m_HireHoods.AddUnique(hood);
    }
    // 2. Candidates at the buildings that offer them.
    for (int x = 0; x < m_TilesWide; ++x)
        for (int y = 0; y < m_TilesHigh; ++y) {
            CMapTile* tile = GetTile(x, y);
            if (!tile || (tile->GetKind() != kTileBusiness && tile->GetKind() != kTileMunicipal)) continue;
            if (!IsEntranceTile(x, y)) continue;
            auto* plot = PlotOf(tile);
            CEntity* runner = plot ? plot->GetRunner() : nullptr;
            int hostility[4], favour[4];
            // These values are the base for new candidates: the runner's own feelings towards each
            // gang, or a draw if nobody runs the place. With a base of 20 and a range of 10, the
            // draw gives 20 to 29. They are worked out before the quota is known, so buildings
            // that offer nobody use up random numbers too.
            for (int g = 0; g < 4; ++g) {
                if (runner) {
                    hostility[g] = runner->GetHostility(g);
                    favour[g] = runner->GetFavour(g);
                } else {
                    hostility[g] = GameConstant(44) + DrawBelow(GameConstant(43));
                    favour[g] = GameConstant(18) + DrawBelow(GameConstant(17));
                }
            }
            int kind = 0, quota = 0;
            // Changes who may be taken from the pool. When set, a hood qualifies if his home is
            // not a hood site, whatever his gang; otherwise the member must not be in gang 15.
            bool anyHood = false;
            if (tile->GetKind() == kTileBusiness) {
                switch (BusinessType(tile)) {
                    case 0: kind = kKindAccountant, quota = 1; break;
                    case 57:
                    case 91: kind = kKindHood, quota = 2, anyHood = true; break;
                    case 67: kind = kKindAccountant, quota = 5; break;
                    case 70: kind = kKindLawyer, quota = 1; break;
                    case 124: kind = kKindHood, quota = 5, anyHood = true; break;
                    default: break;
                }
            } else {
                switch (MunicipalSubType(tile)) {
                    case 1: kind = kKindLawyer, quota = 5; break;
                    case 2: kind = kKindHood, quota = 5; break;
                    default: break;
                }
            }
            // A quota of 0 means the building offers nobody.
            if (!quota) continue;
            const CMapPos at(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
            // Without a street door nobody is placed, and those already there are not drawn to
            // leave, since the count below is not reached.
            if (!at.HasStreetDoor()) continue;
            // The count runs once, before the first pass. With a quota of 5 and four standing
            // there, one leaving gives 3, so two are added.
            for (int n = CountCandidatesAt(x, y); n < quota; ++n) {
                CGangMember* found = nullptr;
                // Held members are passed over. Placing a member makes him fail the test that
                // chose him, so he is not picked again for the next place.
                for (CGangMember* m : m_HirePool) {
                    if (!m || m->m_Kind != kind || m->IsHeld()) continue;
                    if (anyHood ? !IsHoodSite(GetTile(m->m_HomeX, m->m_HomeY)) : m->GetGang() != 15) {
                        found = m;
                        break;
                    }
                }
                if (!found) {
                    if (kind == kKindAccountant)
                        found = new CAccountant;
                    else if (kind == kKindHood)
                        found = new CHood;
                    else
                        found = new CLawyer;
                    found->Initialise();
                    // Only new members get their feelings set here; one reused from the pool keeps
                    // his own. The draw shifts the base by -8 to +7, so 20 becomes 12 to 27.
                    for (int g = 0; g < 4; ++g) {
                        found->SetHostility(g, hostility[g] + (GameRandom() & 15) - 8);
                        found->SetFavour(g, favour[g] + (GameRandom() & 15) - 8);
                    }
                    m_HirePool.AddUnique(found);
                }
                // IsIdleCandidate looks for gang 15, so without this the member would not be
                // counted here next week.
                found->m_dwMemberFlags.m_nMemberGang = 15;
                found->SetPosition(at);
                // The home is stored in eight bits a side, so only coordinates up to 255 survive.
                // IsHoodSite is later asked about this tile.
                found->m_HomeX = static_cast<uint8_t>(x);
                found->m_HomeY = static_cast<uint8_t>(y);
            }
        }
}
