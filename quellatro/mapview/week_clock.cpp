// The city's week clock (how much of the working week is left and when its end is run), the
// weekly list of the six most notorious gang members, and the entrances of charity and
// municipal buildings that cover several tiles of a block.
#include <cstdint>
#include <limits>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/map_pos.h"
#include "gang/gangster.h"
#include "host/clock.h"
#include "map/civic.h"
#include "map/map_tile.h"
#include "people/accountant.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "ui/window_manager.h"

namespace {

// How long the end of the week waits for the simulation thread to park its tick before it
// gives up for this frame (the next query tries again).
constexpr uint32_t kParkWaitMs = 1000;

}  // namespace

void city::StartWeekClock() {
    m_ClockScale = m_WeekLength ? std::numeric_limits<uint32_t>::max() / m_WeekLength : 0;
    m_GameClock = m_WeekStartClock = host::tickCount();
    SessionTrace("city::StartWeekClock");
}

uint32_t city::GetWeekTimeLeft() {
    const uint32_t end = m_WeekStartClock + m_WeekLength - 60;
    // Only the unsigned distance from the week's start counts, so that a tick count wrapping
    // inside a week still ends it.
    const uint32_t elapsed = m_GameClock - m_WeekStartClock;
    if (elapsed != 0 && elapsed >= m_WeekLength - 60) {
        m_GameClock = end;
        if (m_WeekEnding && FindWindowOfType(18, GetWindowLayer()) < 0 && WaitForParkedTick()) EndOfWeek();
    }
    return (m_WeekLength + m_WeekStartClock - m_GameClock) * m_ClockScale;
}

int city::WaitForParkedTick() {
    if (m_TickIdle) return 1;
    // Without a simulation thread, or with the world lock in our own hands, nobody else can
    // tick: the tick runs here, and with the week ending it only parks itself.
    if (m_NoThread || WorldLock.heldByThisThread()) {
        host::CriticalSectionLock hold(WorldLock);
        Tick();
        return m_TickIdle.load();
    }
    // The simulation thread needs the world lock to reach its next tick, which we do not hold;
    // a thread that does not come within the time-out leaves the week for the next query.
    const uint32_t start = host::tickCount();
    while (!m_TickIdle) {
        if (host::tickCount() - start >= kParkWaitMs) return 0;
        host::sleepMs(5);
    }
    return 1;
}

int city::AcceptsCommands() {
    if (m_WeekEnding) return GetWindowLayer() != 0 ? 1 : 0;
    return (m_WeekStartClock + m_WeekLength - m_GameClock) * m_ClockScale > 4999 ? 1 : 0;
}

// The notoriety list ---------------------------------------------------------------------------

void city::OfferNotoriety(CGangMember* member) {
    if (!member || member->m_nSuspicion < 10 || member->m_dwMemberFlags.m_bHeld) return;
    const int16_t score = member->m_nSuspicion;
    const auto scoreAt = [&](int i) { return static_cast<CGangMember*>(m_Scratch[i])->m_nSuspicion; };
    if (m_ScratchCount >= 6 && score <= scoreAt(5)) return;
    int at = 0;
    while (at < m_ScratchCount && scoreAt(at) >= score) ++at;
    const int last = m_ScratchCount < 6 ? m_ScratchCount : 5;
    for (int i = last; i > at; --i) m_Scratch[i] = m_Scratch[i - 1];
    m_Scratch[at] = member;
    if (m_ScratchCount < 6) ++m_ScratchCount;
}

void city::UpdateNotorietyList() {
    m_ScratchCount = 0;
    for (CPerson*& p : m_Scratch) p = nullptr;
    const auto offerList = [&](auto& list) {
        for (int more = list.First(); more; more = list.Next()) OfferNotoriety(AsGangMember(list.GetCurrent()));
    };
    for (CGangLeader* leader : m_Gangs) {
        if (!leader) continue;
        OfferNotoriety(leader->m_pAccountant);
        OfferNotoriety(leader->m_pLawyer);
        OfferNotoriety(leader);
        CList<CLieutenant>& lieutenants = leader->m_Lieutenants;
        for (int more = lieutenants.First(); more; more = lieutenants.Next()) {
            CLieutenant* lieutenant = lieutenants.GetCurrent();
            if (!lieutenant) continue;
            OfferNotoriety(lieutenant);
            offerList(lieutenant->m_Hoods);
            CList<CGangster>& crew = lieutenant->m_SubLeaders;
            for (int again = crew.First(); again; again = crew.Next()) {
                CGangster* gangster = crew.GetCurrent();
                if (!gangster) continue;
                OfferNotoriety(gangster);
                offerList(gangster->m_Followers);
            }
        }
    }
    offerList(m_Civilians);
    for (int i = 0; i < m_ScratchCount; ++i)
        for (int g = 0; g < 4; ++g) static_cast<CGangMember*>(m_Scratch[i])->SetKnownToGang(g);
}

// Entrances ------------------------------------------------------------------------------------

namespace {

template <class Building>
bool IsBuildingOfSubType(CMapTile* tile, int kind, int subType) {
    if (!tile || tile->GetKind() != kind) return false;
    const auto* b = dynamic_cast<const Building*>(tile);
    return b && b->GetSubType() == subType;
}

// A position on the tile can leave it through an open side.
bool HasDoor(int x, int y) {
    return CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48).HasEntranceOnStreet() != 0;
}

// The inner tile of the block with a door, smallest x then smallest y.
template <class Building>
bool FindInnerEntrance(const city& c, int bx, int by, int kind, int subType, int* x, int* y) {
    for (int tx = bx + 1; tx <= bx + 3; ++tx)
        for (int ty = by + 1; ty <= by + 3; ++ty)
            if (IsBuildingOfSubType<Building>(c.GetTile(tx, ty), kind, subType) && HasDoor(tx, ty)) {
                *x = tx;
                *y = ty;
                return true;
            }
    return false;
}

}  // namespace

int city::FindCharityEntrance(int tileX, int tileY, int subType, int* x, int* y) {
    const int bx = tileX - tileX % 5, by = tileY - tileY % 5;
    if (FindInnerEntrance<CCharityBuilding>(*this, bx, by, kTileCharity, subType, x, y)) return 1;
    *x = bx + 5;
    *y = by + 5;
    return 1;
}

int city::FindMunicipalEntrance(int tileX, int tileY, int subType, int* x, int* y) {
    const int bx = tileX - tileX % 5, by = tileY - tileY % 5;
    if (FindInnerEntrance<CMunicipalBuilding>(*this, bx, by, kTileMunicipal, subType, x, y)) return 1;
    for (int tx = bx; tx < bx + 5; ++tx)
        for (int ty = by; ty < by + 5; ++ty)
            if (IsBuildingOfSubType<CMunicipalBuilding>(GetTile(tx, ty), kTileMunicipal, subType)) {
                *x = tx;
                *y = ty;
                return 1;
            }
    *x = bx + 5;
    *y = by + 5;
    return 1;
}
