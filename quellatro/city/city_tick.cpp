// One simulation step of the whole world: the guards of the week and the network turn, the
// vehicles, gangs, officials and economy managers on every tick, the object lists on every
// second tick, and the test for the end of the working week.
#include "city/city.h"

#include "city/battle_noise.h"
#include "gang/hood.h"
#include "law/officials.h"
#include "map/ambient_object.h"
#include "map/people.h"
#include "map/shot_impact.h"
#include "map/spreading_effect.h"
#include "map/tile_effect.h"
#include "movement/route_search.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/person_group.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "ui/game_clock.h"

namespace {

// Each list is walked with its own cursor, which steps back over a removal, so that an
// object may leave its list while it is stepped.

template <class T>
void TickVehicles(CList<T>& list) {
    for (int more = list.First(); more; more = list.Next())
        if (T* v = list.GetCurrent()) v->Tick();
}

/// Persons of the given statuses leave the list without a tick; the others are ticked.
template <class T>
void TickPersons(CList<T>& list, bool dropDeleted) {
    for (int more = list.First(); more; more = list.Next()) {
        T* p = list.GetCurrent();
        if (!p) continue;
        const uint32_t status = p->GetStatus();
        if (status == kDead || (dropDeleted && status == kDeleted)) {
            list.Remove(p);
            continue;
        }
        p->Tick();
    }
}

template <class T>
void TickAll(CList<T>& list) {
    for (int more = list.First(); more; more = list.Next())
        if (T* p = list.GetCurrent()) p->Tick();
}

/// A person on the extra tick list is ticked only when none of its superiors' lists already
/// ticks it; one that names no superior is not ticked.
bool NeedsExtraTick(CPerson* p) {
    CHood* hood = p->m_Kind == 29 ? dynamic_cast<CHood*>(p) : nullptr;
    CGangMember* member = AsGangMember(p);
    if (hood && hood->m_pCrewLeader) return !ListContains(hood->m_pCrewLeader->m_Followers, member);
    if (hood && hood->m_pTeamLeader)
        return !ListContains(hood->m_pTeamLeader->m_Followers, member) &&
               !ListContains(hood->m_pTeamLeader->m_Hoods, member);
    if (member && member->m_pBoss)
        return !ListContains(member->m_pBoss->m_Members, member) && !ListContains(member->m_pBoss->m_Members2, member);
    return false;
}

}  // namespace

void city::TickObjectLists() {
    AnimateAmbientMovers();
    AnimateShotImpacts();
    for (int more = m_PlainAllocs.First(); more; more = m_PlainAllocs.Next()) {
        auto* noise = static_cast<CBattleNoise*>(m_PlainAllocs.GetCurrent());
        if (!noise) continue;
        if (noise->m_Done) {
            m_PlainAllocs.Remove(noise);
            std::free(noise);
        } else {
            noise->Step();
        }
    }
    AnimateTileEffects();
    UpdateTileEffectSources();
    TickAll(m_Owners);
    // Each group is stepped once every 16 list passes, spread over the passes by id.
    for (int more = m_Groups.First(); more; more = m_Groups.Next()) {
        CPersonGroup* g = m_Groups.GetCurrent();
        if (g && (((m_Turn / 2) + g->m_Id) & 15) == 0) g->Update();
    }
    TickPersons(m_Civilians, false);
    TickPersons(m_Informants, false);
    TickAll(m_Editors);
    TickAll(m_Attorneys);
    TickAll(m_Judges);
    TickPersons(m_HireHoods, true);
    TickPersons(m_HirePool, true);
    UpdateSpreadingEffects();
    TickAll(m_LeavingPersons);
    for (int more = m_ExtraTickPersons.First(); more; more = m_ExtraTickPersons.Next()) {
        CPerson* p = m_ExtraTickPersons.GetCurrent();
        if (!p) continue;
        const uint32_t status = p->GetStatus();
        if (status == kDead || status == kDeleted) m_ExtraTickPersons.Remove(p);
        else if (NeedsExtraTick(p)) p->Tick();
    }
    for (CGangLeader* g : m_Gangs)
        if (g) g->Tick();
    if (m_pPoliceChief) static_cast<CPerson*>(m_pPoliceChief)->Tick();
    if (m_pFbiHead) static_cast<CPerson*>(m_pFbiHead)->Tick();
    if (m_pMayor) m_pMayor->Tick();
}

void city::Tick() {
    if (m_WeekEnding) m_TickIdle = 1;
    if (m_Paused || m_WeekEnding) return;
    // At speeds 8 and 10 the main thread's frames are rare: the tick itself polls the speed
    // keys. The keys are read and applied under the clock's lock, which the clock's buttons
    // and the main thread's key handling take too, so both threads see one table.
    if (g_pClock && m_TickStep >= 5) {
        host::CriticalSectionLock hold(g_pClock->m_Lock);
        if (g_pInput) g_pInput->ReadKeyboard(KeyStateTable);
        g_pClock->HandleSpeedKeys();
    }
    m_TickIdle = 0;
    if (g_pNetSession && !g_pNetSession->TurnStep()) return;
    const CStreetsFixed streets;
    if (m_RailBlock != m_BlocksWide && m_pTrain) m_pTrain->Tick();
    for (CGangLeader* g : m_Gangs)
        if (g) g->TickVehicles();
    if (m_pPoliceChief) m_pPoliceChief->TickVehicles();
    if (m_pFbiHead) m_pFbiHead->TickVehicles();
    TickVehicles(m_Trams);
    TickVehicles(m_Trucks);
    TickVehicles(m_Cars);
    for (CAiEconomy& e : m_AiEconomies) e.Tick();
    if (!m_bListTick) {
        m_bListTick = 1;
    } else {
        TickObjectLists();
        m_bListTick = 0;
    }
    // Only the unsigned difference from the week's start is compared, so that a clock that
    // wraps inside a week still ends it (the old test also asked for clock > start).
    if (m_GameClock - m_WeekStartClock >= m_WeekLength - 60) m_WeekEnding = 1;
    m_GameClock += 30u * m_TickStep;
    ++m_Turn;
}
