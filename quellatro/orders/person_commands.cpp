/*
 * Carries out the go-straight order, the three commands on a kidnapped person and the purchase of
 * the accountant's vehicle. Assault and killing look up the gang's tracker on the captive and
 * leave the effect to it, while a release goes through the gang, which closes the tracker itself.
 */
#include "orders/person_commands.h"

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/hood.h"
#include "map/list_walk.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "people/target_tracker.h"

void GoStraightCommand() {
    if (!g_pCity) return;
    g_pCity->m_GameOver = 4;
}

CTargetTracker* FindTrackerOn(CGangLeader* gang, const CGangMember* captive) {
    if (!gang || !captive) return nullptr;
    for (CTargetTracker* t : gang->m_Trackers)
        if (t && t->m_pTarget == captive) return t;
    return nullptr;
}

// The two maxima are taken separately and may come from different hoods: Fists 40 with
// Intelligence 10 beside Fists 20 with Intelligence 60 gives 40 and 60. A party without hoods
// still assaults, with 0 and 0.
int AssaultCaptive(CGangLeader* gang, const CGangMember* captive, const std::vector<CHood*>& party) {
    CTargetTracker* t = FindTrackerOn(gang, captive);
    if (!t) return 0;
    uint8_t fists = 0, intelligence = 0;
    for (const CHood* h : party) {
        if (!h) continue;
        if (h->m_Skills[kFists] > fists) fists = h->m_Skills[kFists];
        if (h->m_bIntelligence > intelligence) intelligence = h->m_bIntelligence;
    }
    t->OnAssault(fists, intelligence);
    return 1;
}

int KillCaptive(CGangLeader* gang, const CGangMember* captive) {
    CTargetTracker* t = FindTrackerOn(gang, captive);
    if (!t) return 0;
    t->Kill();
    return 1;
}

int ReleaseCaptive(CGangLeader* gang, CGangMember* captive) {
    return gang ? gang->CloseTargetTracker(captive) : 0;
}

int BuyAccountantVehicle(CGangLeader* gang, int choice, int32_t price) {
    CAccountant* a = gang ? gang->m_pAccountant : nullptr;
    if (!a) return 0;
    CVehicle* v = nullptr;
    if (choice == VEHICLE_CHOICE_CAR || choice == VEHICLE_CHOICE_ROADSTER) {
        auto* car = new CCar;
        car->SetModel(choice == VEHICLE_CHOICE_CAR ? 0 : 1);
        v = car;
    } else if (choice == VEHICLE_CHOICE_TRUCK) {
        auto* truck = new CTruck;
        truck->m_AnimSet = 17;
        v = truck;
    } else {
        return 0;
    }
    gang->m_Cash -= price;
    v->ParkNear(gang->m_BasePos);
    v->m_Flags |= 4;  // a gang's own vehicle
    // The old vehicle must join the gang's list before the pointer is overwritten, or the gang
    // would lose track of it.
    if (a->m_pVehicle) gang->m_Vehicles.AddUnique(a->m_pVehicle);
    a->m_pVehicle = v;
    return 1;
}
