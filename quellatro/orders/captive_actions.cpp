/*
 * Carries out the beating, killing and release of a captive and posts those actions from the game
 * screen. The screen's entries pack the captive and the local gang byte into a record for
 * PostPersonAction; ApplyCaptiveAction takes such arguments, finds the gang's tracker on the
 * captive and acts through it. Without a tracker nothing changes and the result is 0. The screen
 * pointer may be null, which leaves out the sample and the clearing of the screen's captive
 * pointer.
 */
#include "orders/captive_actions.h"

#include <algorithm>

#include "ai/gang_leader.h"
#include "gang/gangster.h"
#include "orders/person_actions.h"
#include "people/target_tracker.h"
#include "screens/game_screen.h"

namespace {

// The roster's slots.
constexpr int kRosterSlots = 8;

}  // namespace

CTargetTracker* FindTrackerOn(CGangLeader* gang, const CGangMember* captive) {
    if (!gang || !captive) return nullptr;
    for (CTargetTracker* t : gang->m_Trackers)
        if (t && t->m_pTarget == captive) return t;
    return nullptr;
}

// Takes each maximum on its own, so the two may come from different lieutenants: Fists 60 with
// Intelligence 20 and Fists 30 with Intelligence 70 give 60 and 70. Null entries do not use up one
// of the eight places.
void BestAssaultSkills(CGangLeader* gang, int& fists, int& intelligence) {
    fists = intelligence = 0;
    if (!gang) return;
    int n = 0;
    for (CLieutenant* l : gang->m_Lieutenants) {
        if (!l || n++ >= kRosterSlots) continue;
        fists = std::max<int>(fists, l->m_Skills[kFists]);
        intelligence = std::max<int>(intelligence, l->m_bIntelligence);
    }
}

int ApplyCaptiveAction(int id, const PersonActionArgs& a, CGameScreen* s) {
    CGangLeader* gang = GangOfByte(a.gang);
    CGangMember* captive = AsGangMember(a.ref[0]);
    CTargetTracker* t = FindTrackerOn(gang, captive);
    if (!t) return 0;
    switch (id) {
        case kActAssaultCaptive: {
            // Each machine weighs the beating from its own world, not from the record's bytes.
            int fists = 0, intelligence = 0;
            BestAssaultSkills(gang, fists, intelligence);
            t->OnAssault(static_cast<uint8_t>(fists), static_cast<uint8_t>(intelligence));
            // Read after the beating, so a captive who did not survive it gets the killing sample.
            if (s) PlayVictimSample(s, captive, captive->IsAlive() ? kSampleAssault : kSampleKillAssault);
            return 1;
        }
        case kActKillCaptive:
            if (s) PlayVictimSample(s, captive, kSampleDie), s->m_PersonAction.captive = nullptr;
            t->Kill();
            return 1;
        case kActReleaseCaptive:
            if (s) s->m_PersonAction.captive = nullptr;
            return gang->CloseTargetTracker(captive);
        default: return 0;
    }
}

// The entries -------------------------------------------------------------------------------

namespace {

void Post(CGameScreen* s, int id) {
    CGangMember* captive = s->m_PersonAction.captive;
    if (!captive) return;
    PersonActionArgs a;
    a.ref[0] = captive;
    a.gang = LocalGangByte();
    if (id == kActAssaultCaptive) {
        int fists = 0, intelligence = 0;
        BestAssaultSkills(GangOfByte(a.gang), fists, intelligence);
        a.byte0 = static_cast<uint8_t>(fists);
        a.byte1 = static_cast<uint8_t>(intelligence);
    }
    s->PostPersonAction(MakePersonActionRecord(id, a));
}

}  // namespace

void CGameScreen::AssaultTarget() { Post(this, kActAssaultCaptive); }
void CGameScreen::DisposeOfTarget() { Post(this, kActKillCaptive); }
void CGameScreen::ReleaseTarget() { Post(this, kActReleaseCaptive); }
