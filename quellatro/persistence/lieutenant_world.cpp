// World records of the lieutenant and of the target trackers a gang keeps. The lieutenant's
// record has the saved game's layout with the world records of its parts; its roster has one
// entry per hour slot of the loader's week. A tracker has the saved game's bytes, the places
// with the record and the target and its associates in the references pass.
#include <cstdint>

#include "city/city.h"
#include "foundation/in_order.h"
#include "gang/lieutenant.h"
#include "people/target_tracker.h"

namespace {

/// Hour slots of the week by the loader's time scale: week / ((day / 24) x 60); a city
/// without a time scale yet has the roster's own.
uint32_t WorldTeamSlots() {
    if (!g_pCity || !g_pCity->m_DayLength) return kTeamSlots;
    const uint32_t hour = g_pCity->m_DayLength / 24 * 60;
    return hour ? g_pCity->m_WeekLength / hour : 0;
}

}  // namespace

int CTeamOrder::SaveWorld(CBuffer& s) { return AllInOrder({m_Order.SaveWorld(s), SaveValues(s)}); }

int CTeamOrder::LoadWorld(CBuffer& s) { return m_Order.LoadWorld(s) && LoadValues(s); }

int CLieutenant::SaveWorld(CBuffer& s) { return SaveRecord(s, true); }

// A roster entry holds one order for each of the lieutenant's hour slots: a time scale with
// another count of them cannot be read into it.
int CLieutenant::LoadWorld(CBuffer& s) { return WorldTeamSlots() == kTeamSlots && LoadRecord(s, true); }

int CLieutenant::SaveWorldRefs(CBuffer& s) { return SaveReferences(s, true); }

int CLieutenant::LoadWorldRefs(CBuffer& s) { return LoadReferences(s, true); }

int CTargetTracker::LoadWorld(CBuffer& s) { return Load(s); }
int CTargetTracker::SaveWorld(CBuffer& s) { return Save(s); }
int CTargetTracker::LoadWorldRefs(CBuffer& s) { return LoadRefs(s); }
int CTargetTracker::SaveWorldRefs(CBuffer& s) { return SaveRefs(s); }
