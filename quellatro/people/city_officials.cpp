// The city officials: their set-up and per-gang start values, bribe prices and attitude
// goals, the judges' and attorneys' case counts, the mayor's term and pull on the police and
// the judges, the parish pass, the reporter's walk to a story and photo shoot, saved forms.
#include "people/city_officials.h"

#include <algorithm>

#include "city/city.h"
#include "city/map_builder.h"
#include "foundation/in_order.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "map/street_tile.h"
#include "net/net_session.h"
#include "people/action.h"
#include "people/newspaper_editor.h"
#include "people/task.h"
#include "shell/game_constants.h"
#include "shell/sound_manager.h"

using namespace mapio;

namespace {

// A range of zero or less gives 0, but the caller's random number has been drawn by then, so the
// sequence advances the same way.
int Mod(int r, int n) { return n > 0 ? r % n : 0; }
int32_t Div(int32_t a, int32_t b) { return b != 0 ? a / b : 0; }
int C(int n) { return GameConstant(n); }
int Clamp255(int v) { return std::clamp(v, 0, 255); }

constexpr int kCivicCityHall = 2;
constexpr int kCivicCourthouse = 3;
constexpr uint8_t kReporterRow = 6;

/// The gangs whose session flag is set take the first row of the press and church table.
bool FlaggedGang(int g) { return g_pNetSession && g_pNetSession->IsComputerGang(g); }

/// The first steps of every official's set-up: a male person with a fresh name and looks.
void OfficialSetUp(CPerson& p) {
    // The qualified call bypasses virtual dispatch. A plain Initialise would land in the
    // official's own override, which calls this function again.
    p.CPerson::Initialise();
    p.m_FlagWord &= ~1u;
    if (g_pCity) {
        g_pCity->m_Names.PickName(p.m_FirstName, p.m_Surname, p.GetEthnicGroup(), p.GetSex());
        g_pCity->PickPersonAppearance(&p);
    }
}

/// Hostility and favour of the church and the press by who plays the gang and the Opponents
/// option.
void PressStartValues(CPerson& p) {
    // Without a city the middle option, 1, applies. A flagged gang is tested first, so the
    // Opponents option does not touch its values.
    const int opponents = g_pCity ? g_pCity->m_Opponents : 1;
    for (int g = 0; g < 4; ++g) {
        int h = 0, f = 0;
        if (FlaggedGang(g)) {
            // With non-negative draws, hostility starts at 118 to 149 here, 70 to 101 for option
            // 0, 180 to 211 for option 2 and 120 to 151 otherwise.
            h = 118 + Mod(GameRandom(), 32);
            f = 86 + Mod(GameRandom(), 64);
        } else if (opponents == 0) {
            h = 70 + Mod(GameRandom(), 32);
            f = 100 + Mod(GameRandom(), 64);
        } else if (opponents == 2) {
            h = 180 + Mod(GameRandom(), 32);
            f = 40 + Mod(GameRandom(), 64);
        } else {
            h = 120 + Mod(GameRandom(), 32);
            f = 86 + Mod(GameRandom(), 64);
        }
        p.SetHostility(g, h);
        p.SetFavour(g, f);
        // Goes last because the goal is worked out from the hostility and favour just set.
        p.SetAttitude(g, p.GetAttitudeGoal(g));
    }
}

// Hostility plus a constant minus favour, with 20 more when `territory` is asked for and the
// person stands outside the gang's territory. Only the low byte is kept, so a sum of 300 comes
// back as 44. A gang outside 0 to 3 gives 0.
int Goal(const CPerson& p, int g, int k, bool territory) {
    if (g < 0 || g > 3) return 0;
    int goal = p.GetHostility(g) + k - p.GetFavour(g);
    if (territory && !p.m_Pos.IsInGangTerritory(g)) goal += 20;
    return static_cast<uint8_t>(goal);
}

// `base` and `scale` are indexes into the game constants, not amounts. The scale is added in
// proportion to net hostility out of 255: with constants of 100 and 50 and a net hostility of 102
// the price is 100 + 5100 / 255 = 120.
int32_t Price(const CPerson& p, int g, int base, int scale) {
    return C(base) + Div(p.GetNetHostility(g) * C(scale), 255);
}

/// The judge's or attorney's price: the case price when his case has a perpetrator of the
/// gang, else the plain one. The police case is looked for first, the FBI case only without.
int32_t CourtPrice(const CPerson& p, int g, bool judge, int caseBase, int plainBase) {
    CCrimeEvent* e = nullptr;
    if (g_pCity) {
        auto find = [&](const COfficial* o) {
            return !o ? nullptr : judge ? o->FindCrimeEventByJudge(&p) : o->FindCrimeEventByAttorney(&p);
        };
        e = find(g_pCity->m_pPoliceChief);
        // Only the first event found counts. If the police event has no perpetrator of the gang,
        // the FBI's is not consulted and the plain price applies.
        if (!e) e = find(g_pCity->m_pFbiHead);
    }
    if (e && e->HasPerpetratorOfGang(g)) {
        const int s = g_pCity->m_CrimeKinds[e->m_Kind % kCrimeKindCount].m_bSeriousness;
        // The divisor is 3 * 255, one share of 255 for each of the three terms; the factor 17
        // brings a seriousness of 15 up to 255. Seriousness 5, net hostility 100 and evidence 70
        // sum to 85 + 100 + 70 = 255, which adds a third of the scale constant at `caseBase + 1`.
        return C(caseBase) + Div((s * 17 + p.GetNetHostility(g) + e->m_Evidence) * C(caseBase + 1), 765);
    }
    return Price(p, g, plainBase, plainBase + 1);
}

/// Back on his own spot, alive and standing: the officials' week without going home.
void StandAgain(CPerson& p) {
    p.SetPosition(p.m_Pos);
    p.SetStatus(kAlive);
    p.SetAction(ACTION_STAND);
    p.m_Anim = p.m_Anim2 = 0;
}

/// Clears the case counts once no crime event names the official any more.
void DropStaleCases(CPerson& p, int32_t (&counts)[4], bool judge) {
    // Counts that are all zero need no search through the crime events.
    if (std::all_of(std::begin(counts), std::end(counts), [](int32_t n) { return n == 0; })) return;
    if (g_pCity)
        for (const COfficial* o : {static_cast<const COfficial*>(g_pCity->m_pPoliceChief),
                                   static_cast<const COfficial*>(g_pCity->m_pFbiHead)})
            if (o && (judge ? o->FindCrimeEventByJudge(&p) : o->FindCrimeEventByAttorney(&p))) return;
    // Reached only when neither chief has an event naming the official, or when there is no city
    // to ask. All four gangs are cleared together.
    std::fill(std::begin(counts), std::end(counts), 0);
}

int PutCounts(CBuffer& s, const int32_t (&counts)[4]) {
    int ok = 1;
    // A failed write does not stop the loop; the failure stays in `ok` because the results are
    // combined with &.
    for (int32_t n : counts) ok &= PutI32(s, n);
    return ok;
}

int GetCounts(CBuffer& s, int32_t (&counts)[4]) {
    int ok = 1;
    for (int32_t& n : counts) ok &= GetI32(s, n);
    return ok;
}

void PlaceAtHome(CPerson& p, const CMapPos& at) {
    p.SetPosition(at);
    // Home is kept as whole tiles in a byte each, so the position within the tile is not part of
    // it.
    p.m_HomeX = static_cast<uint8_t>(at.m_X);
    p.m_HomeY = static_cast<uint8_t>(at.m_Y);
}

}  // namespace

void PullOwnersTowards(const CPerson& person, const CMapPos& centre) {
    if (!g_pCity) return;
    // The area is a square of 101 by 101 tiles, not a circle; places for which GetTile returns
    // null are skipped.
    for (int dx = -50; dx <= 50; ++dx)
        for (int dy = -50; dy <= 50; ++dy) {
            const int tx = centre.m_X + dx, ty = centre.m_Y + dy;
            CMapTile* t = g_pCity->GetTile(tx, ty);
            if (!t || t->GetKind() < 1 || t->GetKind() > 10) continue;
            int ex = tx, ey = ty;
            GetEntrancePosition(ex, ey);
            // A building can cover several tiles. Only the tile that is its own entrance passes,
            // so each owner is pulled once and not once per tile.
            if (ex != tx || ey != ty) continue;
            CEntity* runner = t->TileRunner();
            if (!runner || runner->m_Kind != 15) continue;
            // The division drops the remainder: an owner at 60 facing a person at 120 gains 6,
            // while a gap of less than 10 moves nothing.
            for (int g = 0; g < 4; ++g)
                runner->AddHostility(g, static_cast<int16_t>((person.GetHostility(g) - runner->GetHostility(g)) / 10));
        }
}

// ---- judge ----

CJudge::CJudge() {
    m_AnimSet = 0;
    m_Anim = m_Frame = 0;
    m_Kind = 21;
}

void CJudge::Initialise() {
    OfficialSetUp(*this);
    if (g_pCity) PlaceAtHome(*this, g_pCity->m_CivicSites[kCivicCourthouse]);
    for (int g = 0; g < 4; ++g) {
        // Hostility and favour each take a constant as the floor and another as the width of the
        // random spread. Both must be set before the attitude, whose goal is calculated from them.
        SetHostility(g, C(56) + Mod(GameRandom(), C(55)));
        SetFavour(g, Mod(GameRandom(), C(29)) + C(30));
        SetAttitude(g, GetAttitudeGoal(g));
    }
}

void CJudge::NewWeek() {
    StandAgain(*this);
    // Runs for both chiefs' events, so the counts last as long as one of them still names this
    // judge.
    DropStaleCases(*this, m_CaseCount, true);
}

int32_t CJudge::GetWitnessWeight(int g) { return CourtPrice(*this, g, true, 101, 103); }
int CJudge::GetAttitudeGoal(int g) { return Goal(*this, g, C(82), false); }

// The braced list fixes the evaluation order from left to right, so the fields reach the buffer in
// the order in which Load reads them. A field added to one needs the same place in the other.
int CJudge::Save(CBuffer& s) { return AllInOrder({CPerson::Save(s), PutCounts(s, m_CaseCount), PutU8(s, m_bCandidate)}); }

int CJudge::Load(CBuffer& s) {
    int ok = CPerson::Load(s);
    ok &= GetCounts(s, m_CaseCount);
    ok &= GetU8(s, m_bCandidate);
    return ok;
}

// ---- attorney ----

CAttorney::CAttorney() {
    m_AnimSet = 0;
    m_Anim = m_Frame = 0;
    m_Kind = 22;
}

void CAttorney::Initialise() {
    OfficialSetUp(*this);
    if (g_pCity) PlaceAtHome(*this, g_pCity->m_CivicSites[kCivicCourthouse]);
    for (int g = 0; g < 4; ++g) {
        SetHostility(g, C(54) + Mod(GameRandom(), C(53)));
        SetFavour(g, Mod(GameRandom(), C(27)) + C(28));
        SetAttitude(g, GetAttitudeGoal(g));
    }
    // For a non-negative draw the value lies in the upper half of the byte, 128 to 255.
    m_bDisposition = static_cast<uint8_t>(128 + GameRandom() % 128);
}

void CAttorney::NewWeek() {
    StandAgain(*this);
    DropStaleCases(*this, m_CaseCount, false);
}

int32_t CAttorney::GetWitnessWeight(int g) { return CourtPrice(*this, g, false, 97, 99); }
int CAttorney::GetAttitudeGoal(int g) { return Goal(*this, g, C(80), false); }

int CAttorney::Save(CBuffer& s) {
    return AllInOrder({CPerson::Save(s), PutU8(s, m_bDisposition), PutCounts(s, m_CaseCount)});
}

int CAttorney::Load(CBuffer& s) {
    int ok = CPerson::Load(s);
    ok &= GetU8(s, m_bDisposition);
    ok &= GetCounts(s, m_CaseCount);
    return ok;
}

// ---- religious leader ----

CReligiousLeader::CReligiousLeader() {
    m_AnimSet = 0;
    m_Anim = m_Frame = 0;
    m_Kind = 24;
    m_Parish.ClearAll();
}

void CReligiousLeader::Initialise() {
    OfficialSetUp(*this);
    PressStartValues(*this);
}

void CReligiousLeader::NewWeek() {
    CPerson::NewWeek();
    // The pull is centred on the church and not on the leader's own position.
    PullOwnersTowards(*this, m_Church);
}

int32_t CReligiousLeader::GetWitnessWeight(int g) { return Price(*this, g, 115, 116); }
int CReligiousLeader::GetAttitudeGoal(int g) { return Goal(*this, g, C(88), true); }

int CReligiousLeader::Save(CBuffer& s) {
    // The parish grid goes between the church position and the four counters; Load follows the
    // same order.
    int ok = AllInOrder({CPerson::Save(s), PutPos(s, m_Church), m_Parish.Save(&s)});
    for (uint8_t b : m_GangCounters) ok &= PutU8(s, b);
    return ok;
}

int CReligiousLeader::Load(CBuffer& s) {
    int ok = CPerson::Load(s);
    ok &= GetPos(s, m_Church);
    ok &= m_Parish.Load(&s);
    for (uint8_t& b : m_GangCounters) ok &= GetU8(s, b);
    return ok;
}

// ---- reporter ----

CReporter::CReporter() {
    m_AnimSet = 0;
    m_Anim = m_Frame = 0;
    m_Kind = 25;
}

void CReporter::Initialise() {
    OfficialSetUp(*this);
    PressStartValues(*this);
    // Set after the common set-up; Tick restores the same row as long as the reporter is not dead.
    m_AnimRow = kReporterRow;
}

void CReporter::RemoveFromWorld() {
    // The editor is not owned, so the link is only cut. It goes before the base class does its
    // work, and OfficePos falls back to the reporter's own position from here on.
    m_pEditor = nullptr;
    CPerson::RemoveFromWorld();
}

void CReporter::Die() {
    m_pEditor = nullptr;
    CPerson::Die();
}

int32_t CReporter::GetWitnessWeight(int g) { return Price(*this, g, 117, 118); }
int CReporter::GetAttitudeGoal(int g) { return Goal(*this, g, C(86), true); }

// Without an editor the office is wherever the reporter stands, so a walk back leads to his own
// spot.
CMapPos CReporter::OfficePos() const { return m_pEditor ? m_pEditor->m_Office : m_Pos; }

void CReporter::PlanWalkToOffice() {
    if (!m_pTask) return;
    m_pTask->m_Order.m_TargetPos = OfficePos();
    // The walk goes in front of whatever steps are still queued; they are not cleared here.
    m_pTask->m_Steps.PlanWalk(m_Pos, m_pTask->m_Order.m_TargetPos, 0, 0);
    UpdateAnimation();
}

void CReporter::CoverStory(const CMapPos& site) {
    CMapPos at = site;
    // A site inside a building cannot be walked to as it stands, so it is moved outside, or to the
    // nearest street when that fails.
    if (at.IsOnBuildingTile() && !at.MoveOutsideBuilding()) at.FindNearestStreet();
    m_StorySite = at;
    if (!m_pTask) m_pTask = new CTask;
    else m_pTask->m_Steps.Clear();
    COrder& order = m_pTask->m_Order;
    order.m_Type = 4;
    // The photo stop is queued first and the walk is then planned in front of it, so Shoot gets
    // its turn once the walk is used up. The order's type is 4 for the stop and 0 for the walk.
    m_pTask->m_Steps.PushFrontWait(1, 0);
    order.m_Type = 0;
    if (!m_pTask->m_Steps.PlanWalk(m_Pos, m_StorySite, 0, 0)) {
        Die();
        return;
    }
    UpdateAnimation();
}

// An empty queue sends him to the office, a front step other than a photo stop is left to the
// person tick, and a stop of mode 1 is played by Shoot.
void CReporter::Tick() {
    if (GetStatus() == kDead) return;
    if (!m_pTask) {
        m_AnimRow = kReporterRow;
        return;
    }
    CAction* front = m_pTask->m_Steps.Front();
    if (!front) {
        PlanWalkToOffice();
        CPerson::Tick();
    } else if (front->m_Kind != GOAL_STOP || front->m_Data.m_Stop.m_Mode != 1) {
        CPerson::Tick();
    } else {
        Shoot(front);
    }
    // CPerson::Tick or Shoot may have changed his status, so it is read again before the row is
    // restored.
    if (GetStatus() != kDead) m_AnimRow = kReporterRow;
}

// The stop's duration serves as a countdown. It starts at an even number, even values play one
// photograph, odd values walk to a new spot, and 1 ends the shoot. From 8 he takes photographs at
// 8, 6, 4 and 2 and moves at 7, 5 and 3.
void CReporter::Shoot(CAction* front) {
    COrder& order = m_pTask->m_Order;
    order.m_Type = 4;
    int16_t& n = front->m_Data.m_Stop.m_nDuration;
    if (n == 1) {
        // Clearing the flag lets the stop end. The walk is put in front of it with the count still
        // at 1, so when the stop comes up again this test fails and the steps are cleared.
        if (m_bShotTaken) {
            m_bShotTaken = 0;
            order.m_Type = 16;
            PlanWalkToOffice();
        } else {
            // Nothing to report: the shoot ends, and the next tick heads for the office.
            m_pTask->m_Steps.Clear();
        }
    } else if (n == 0) {
        // The mask 6 yields 0, 2, 4 or 6, so the count is 8, 10, 12 or 14 and the shoot opens with
        // a photograph.
        n = static_cast<int16_t>(8 + (GameRandom() & 6));
    } else if (n & 1) {
        order.m_Type = 0;
        CMapPos spot = m_StorySite;
        if (spot.IsOnBuildingTile()) {
            if (!spot.MoveOutsideBuilding()) spot.FindNearestStreet();
        } else if (!spot.IsOpenStreetTile()) {
            spot.FindNearestStreet();
        }
        // Picks the middle of one of six 16-unit cells: 8, 24, 40, 56, 72 or 88. The story's and
        // his own value are refused, which rules out two of the six at most, so the loop can end.
        do spot.m_SubX = static_cast<int8_t>(GameRandom() % 6 * 16 + 8);
        while (spot.m_SubX == m_StorySite.m_SubX || spot.m_SubX == m_Pos.m_SubX);
        do spot.m_SubY = static_cast<int8_t>(GameRandom() % 6 * 16 + 8);
        while (spot.m_SubY == m_StorySite.m_SubY || spot.m_SubY == m_Pos.m_SubY);
        spot.SnapToWalkableQuadrant();
        m_pTask->m_Steps.PlanDirectWalk(m_Pos, spot, 0, 0);
        UpdateAnimation();
        // The walk went in front of the shoot step, which stays where it was.
        --n;
    } else {
        const int step = g_pCity ? g_pCity->m_TickStep : 1;
        // One photograph runs from the default case through looking to using the camera. Each tick
        // advances the current animation, and the count drops only when the last one is complete.
        switch (m_Variant) {
            case ACTION_USE:
                // The frame is tested before it advances, so a trigger on frame 0 is noticed too.
                if (CSoundManager::IsTriggerFrame(m_AnimRow, ACTION_USE, m_Frame)) ++m_nPendingClicks;
                m_Frame = static_cast<uint8_t>(m_Frame + step);
                if (m_Frame >= FrameCount()) {
                    // Standing again makes the next photograph start from the default case, where
                    // he turns to the story.
                    SetAction(ACTION_STAND);
                    --n;
                    m_bShotTaken = 1;
                    m_Frame = 0;
                    m_nPendingClicks = 0;
                }
                break;
            case ACTION_LOOK:
                m_Frame = static_cast<uint8_t>(m_Frame + step);
                if (m_Frame >= FrameCount()) {
                    SetAction(ACTION_USE);
                    m_Frame = 0;
                }
                break;
            default:
                FaceTowards(m_StorySite);
                SetAction(ACTION_LOOK);
                m_Frame = 0;
                break;
        }
    }
}

void CReporter::NewWeek() {
    SetStatus(kAlive);
    SetAction(ACTION_STAND);
    m_Anim = m_Frame = m_Anim2 = 0;
    // The old task goes with all its steps, an unfinished shoot included. The new one is empty, so
    // the next tick plans the way to the office.
    delete m_pTask;
    m_pTask = new CTask;
}

int CReporter::Save(CBuffer& s) { return CPerson::Save(s); }
int CReporter::Load(CBuffer& s) { return CPerson::Load(s); }

int CReporter::SaveRefs(CBuffer& s) {
    int ok = CPerson::SaveRefs(s);
    // A presence flag comes first and the id follows only when there is an editor; LoadRefs reads
    // the id on the same condition.
    ok &= PutI32(s, m_pEditor ? 1 : 0);
    if (m_pEditor) ok &= PutI32(s, m_pEditor->m_Id);
    return ok;
}

int CReporter::LoadRefs(CBuffer& s) {
    int ok = CPerson::LoadRefs(s);
    int32_t present = 0, id = 0;
    ok &= GetI32(s, present);
    m_pEditor = nullptr;
    if (ok && present) {
        ok &= GetI32(s, id);
        // The object must exist and be of kind 35. Otherwise the editor stays null, and the load
        // still counts as successful.
        if (ok && g_pCity)
            if (CMapObject* o = g_pCity->FindObjectById(id); o && o->m_Kind == 35)
                m_pEditor = dynamic_cast<CNewspaperEditor*>(o);
    }
    return ok;
}

// ---- mayor ----

CMayor::CMayor() {
    m_AnimSet = 0;
    m_Anim = m_Frame = 0;
    m_Kind = 32;
}

void CMayor::Initialise() {
    OfficialSetUp(*this);
    if (g_pCity) {
        const CMapPos& hall = g_pCity->m_CivicSites[kCivicCityHall];
        SetPosition(hall);
        // The mayor is entered as the plot's runner only when the city hall tile really is a
        // municipal one.
        if (CMapTile* t = g_pCity->GetTile(hall.m_X, hall.m_Y); t && t->GetKind() == kTileMunicipal)
            if (auto* plot = PlotOf(t)) plot->SetRunner(this);
        m_HomeX = static_cast<uint8_t>(hall.m_X);
        m_HomeY = static_cast<uint8_t>(hall.m_Y);
    }
    // One base value is shared by the four gangs, and each gets its own offset of -32 to 31. The
    // clamp matters near the ends: 240 + 31 would be 271 and becomes 255.
    const int h = C(58) + Mod(GameRandom(), C(57));
    const int f = Mod(GameRandom(), C(31)) + C(32);
    for (int g = 0; g < 4; ++g) {
        SetHostility(g, Clamp255(h + (GameRandom() & 63) - 32));
        SetFavour(g, Clamp255(f + (GameRandom() & 63) - 32));
        SetAttitude(g, GetAttitudeGoal(g));
    }
    const int opponents = g_pCity ? g_pCity->m_Opponents : 1;
    for (int g = 0; g < 4; ++g) {
        // Flagged gangs keep what they drew; for the others option 0 lowers hostility by 64 and
        // option 2 raises it by 64.
        if (FlaggedGang(g)) continue;
        if (opponents == 0) AddHostility(g, -64);
        else if (opponents == 2) AddHostility(g, 64);
    }
}

void CMayor::NewWeek() {
    StandAgain(*this);
    // The count starts at 4, so the first election is called in the 18th week, when it reaches 22.
    // After the reset to 0 it takes 22 weeks.
    if (++m_nTermWeeks > 21) {
        m_nTermWeeks = 0;
        if (g_pCity) g_pCity->m_Election.Start();
    }
    if (!g_pCity) return;
    // Moves the other official a tenth of the gap towards the mayor, for each gang on its own; the
    // remainder is dropped, so gaps under 10 have no effect.
    auto pull = [this](CPerson& other) {
        for (int g = 0; g < 4; ++g)
            other.AddHostility(g, static_cast<int16_t>((GetHostility(g) - other.GetHostility(g)) / 10));
    };
    if (g_pCity->m_pPoliceChief) pull(*g_pCity->m_pPoliceChief);
    for (CJudge* j : g_pCity->m_Judges) pull(*j);
}

void CMayor::Die() {
    if (!g_pCity) {
        RemoveFromWorld();
        return;
    }
    // The mayor vanishes without a fall; the city is without a mayor until an election ends.
    if (g_pCity->m_pMayor == this) g_pCity->m_pMayor = nullptr;
    // The city's pointer is cleared before the removal, and from here on only the city's election
    // is used, not the mayor's own fields.
    RemoveFromWorld();
    CElection& e = g_pCity->m_Election;
    // A running election continues with a fresh list of candidates and then a new poll based on
    // it; otherwise one is started.
    if (e.IsRunning()) {
        e.RefreshCandidates();
        e.ComputePoll();
    } else {
        e.Start();
    }
}

int32_t CMayor::GetWitnessWeight(int g) { return Price(*this, g, 105, 106); }
int CMayor::GetAttitudeGoal(int g) { return Goal(*this, g, C(84), false); }

// The shift by two turns the sum over four gangs into an average, rounded down. Hostility 120 and
// favour 80 for each gang sum to 160 and average 40, so the value is multiplied by 395 and divided
// by the constant.
int32_t CMayor::GetPoliceFactor(int32_t value) const {
    int32_t sum = 0;
    for (int g = 0; g < 4; ++g) sum += GetHostility(g) - GetFavour(g);
    return Div(value * ((sum >> 2) + 355), C(135));
}

void CMayor::CopyFromPerson(const CPerson& person) {
    CPerson::CopyFrom(person);
    // Set after the copy, so the object remains a mayor whatever kind the winner was.
    m_Kind = 32;
}

// The vehicle part is written before the person part, and Load depends on that order.
int CMayor::Save(CBuffer& s) { return AllInOrder({SaveVehicles(s), CPerson::Save(s), PutI32(s, m_nTermWeeks)}); }

int CMayor::Load(CBuffer& s) {
    int ok = LoadVehicles(s);
    ok &= CPerson::Load(s);
    ok &= GetI32(s, m_nTermWeeks);
    return ok;
}
