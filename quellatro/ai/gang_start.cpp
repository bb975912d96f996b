// The starting organisation of a gang in a new city: its cars, the leader at the headquarters,
// one lieutenant with one team hood, and the free hoods.
#include <cstdio>
#include <string>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "host/files.h"
#include "movement/vehicle_kinds.h"
#include "shell/game_constants.h"

namespace {

/// Free hoods 0..6 are drawn from these character templates; later ones at random.
constexpr int kHoodTemplates[7] = {10, 9, 6, 9, 7, 16, 5};

constexpr uint8_t kLieutenantSkills[10] = {8, 20, 20, 4, 35, 12, 20, 32, 32, 40};
constexpr uint8_t kTeamHoodSkills[10] = {12, 32, 32, 4, 12, 12, 40, 20, 20, 12};

/// A male member with new looks and a name, on good terms with his own gang.
void SetUpOfficer(CHood* h, int gang, uint8_t intelligence, const uint8_t (&skills)[10]) {
    h->CGangMember::Initialise();
    h->m_FlagWord &= ~1u;
    if (g_pCity) {
        g_pCity->PickPersonAppearance(h);
        g_pCity->m_Names.PickName(h->m_FirstName, h->m_Surname, h->GetEthnicGroup(), 0);
    }
    h->SetHostility(gang, 128);
    h->SetFavour(gang, 128);
    h->m_bLoyalty = static_cast<uint8_t>(64 + (GameRandom() & 127));
    h->m_bIntelligence = intelligence;
    for (int i = 0; i < 10; ++i) h->m_Skills[i] = skills[i];
}

/// Attaching sets a standard loyalty; the starting members keep the one drawn for them.
void Attach(CGangLeader* gang, CGangMember* m) {
    const uint8_t loyalty = m->m_bLoyalty;
    gang->AttachMember(m);
    m->m_bLoyalty = loyalty;
    for (int g = 0; g < 4; ++g) m->SetKnownToGang(g);
}

}  // namespace

void CGangLeader::StartLeading() {
    const int own = m_GangNumber & 3;
    m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(own);
    SetHostility(own, 0);
    std::snprintf(m_szShortName, sizeof m_szShortName, "%c. %s", m_szFirstName[0], m_szSurname);
    m_GoalTree.Start(49, this, 0);
}

void CGangLeader::SetUpStartingGang(int n) {
    const int own = m_GangNumber & 3;
    // 1.
    char log[32];
    std::snprintf(log, sizeof log, "AILog%d.txt", own);
    host::deleteFile(log);
    // 2. The cars wait parked at the headquarters.
    for (int i = GameConstant(7); i > 0; --i) {
        auto* car = new CCar;
        car->SetModel(0);
        m_Vehicles.AddUnique(car);
        car->ParkNear(m_BasePos);
        car->m_Flags |= 4;
    }
    // 3.
    m_HomeX = static_cast<uint8_t>(m_BasePos.m_X);
    m_HomeY = static_cast<uint8_t>(m_BasePos.m_Y);
    StartLeading();
    // 4.
    m_Stock[1] = n;
    // 5.
    auto* lieutenant = new CLieutenant;
    SetUpOfficer(lieutenant, own, 160, kLieutenantSkills);
    Attach(this, lieutenant);
    m_Lieutenants.AddUnique(lieutenant);
    lieutenant->BuildTeamName();
    // 6.
    auto* teamHood = new CHood;
    SetUpOfficer(teamHood, own, 112, kTeamHoodSkills);
    Attach(this, teamHood);
    teamHood->m_pCrewLeader = nullptr;
    teamHood->m_pTeamLeader = lieutenant;
    lieutenant->m_Hoods.AddUnique(teamHood);
    // 7.
    for (int i = 0; i < n - 1; ++i) {
        auto* hood = new CHood;
        if (i < 7) hood->InitialiseFromRow(kHoodTemplates[i]);
        else hood->CGangMember::Initialise();
        Attach(this, hood);
        hood->m_pCrewLeader = nullptr;
        hood->m_pTeamLeader = nullptr;
        m_Members.AddUnique(hood);
    }
    // 8.
    m_Manpower = GetManpower();
    m_Stock[5] = GameConstant(5);
}
