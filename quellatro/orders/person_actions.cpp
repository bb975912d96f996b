#include "orders/person_actions.h"

#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "orders/game_commands.h"
#include "orders/order_lists.h"
#include "orders/roster_actions.h"
#include "screens/game_screen.h"
#include "shell/direct_sound.h"

namespace {

using netmsg::Get16;
using netmsg::Get32;
using netmsg::Put16;
using netmsg::Put32;

// Where a shape keeps its fields; -1 for a field it does not carry. A reference is its 16-bit
// kind at the first offset and its 32-bit id at the second.
struct Shape {
    uint8_t length;
    int8_t kindAt[3], idAt[3];
    int8_t valueAt, xAt, yAt, byte0At, byte1At, gangAt;
};

// P, PP, RR, PPP, PW, PF (PW with a flag byte), PI, PIV, HV, HVP, X, XS, T, T0, TP, K, D.
enum ShapeName { P, PP, RR, PPP, PW, PF, PI, PIV, HV, HVP, X, XS, T, T0, TP, K, D, kNoShape };
constexpr Shape kShapeTable[] = {
    {20, {8, -1, -1}, {12, -1, -1}, -1, -1, -1, -1, -1, 16},
    {28, {8, 16, -1}, {12, 20, -1}, -1, -1, -1, -1, -1, 24},
    {24, {8, 16, -1}, {12, 20, -1}, -1, -1, -1, -1, -1, -1},
    {32, {8, 16, 24}, {12, 20, 28}, -1, -1, -1, -1, -1, -1},
    {20, {8, -1, -1}, {12, -1, -1}, 16, -1, -1, -1, -1, -1},
    {20, {8, -1, -1}, {12, -1, -1}, -1, -1, -1, 16, -1, -1},
    {20, {8, -1, -1}, {12, -1, -1}, -1, -1, -1, 16, -1, -1},
    {24, {8, -1, -1}, {12, -1, -1}, 20, -1, -1, 16, -1, -1},
    {20, {8, -1, -1}, {12, -1, -1}, -1, -1, -1, 16, 17, -1},
    {24, {8, -1, -1}, {12, -1, -1}, 20, -1, -1, 16, 17, -1},
    {24, {12, -1, -1}, {16, -1, -1}, 20, -1, -1, -1, -1, -1},
    {20, {12, -1, -1}, {16, -1, -1}, -1, -1, -1, -1, -1, -1},
    {16, {-1, -1, -1}, {-1, -1, -1}, -1, 8, 10, 12, -1, -1},
    {12, {-1, -1, -1}, {-1, -1, -1}, -1, 8, 10, -1, -1, -1},
    {24, {16, -1, -1}, {20, -1, -1}, -1, 12, 14, -1, -1, -1},
    {20, {8, -1, -1}, {12, -1, -1}, -1, -1, -1, 16, 17, 18},
    {20, {8, -1, -1}, {12, -1, -1}, -1, -1, -1, 16, 17, -1},
};

// The shape of each id 0..47.
constexpr uint8_t kShapeOf[48] = {
    kNoShape, PP, P,  P,  PP, P,  PP, PP,  PP, P,   PPP, PW, PW, P,  P,  PP,
    P,        P,  P,  P,  P,  kNoShape, kNoShape, K, P, P,  PP, PI, PI, PIV, PIV, HV,
    HV,       HVP, HVP, X, T, T,  T0, T0, XS, TP, PW, PW, PF, D,  RR, P,
};

const Shape* ShapeOf(int id) {
    if (id < 0 || id > 47 || kShapeOf[id] == kNoShape) return nullptr;
    return &kShapeTable[kShapeOf[id]];
}

// A reference of the record in this world. The recruits on offer are the gangs' own and no
// world list names them: they are looked for there too.
CMapObject* Resolve(int kind, int32_t id) {
    if (!g_pCity || kind == 0) return nullptr;
    CMapObject* o = FindNetObject(id, kind);
    if (!o)
        for (int g = 0; g < 4 && !o; ++g)
            if (CGangLeader* gang = g_pCity->GetGangLeader(g))
                for (CGangMember* m : gang->m_Candidates)
                    if (m && m->m_Id == id) o = m;
    // A gang member already dead is gone for every action.
    if (const CGangMember* m = AsGangMember(o); m && !m->IsAlive()) return nullptr;
    return o;
}

}  // namespace

const char* const kVictimSamples[6] = {
    "Samples\\WomenDie.wav",     "Samples\\ManDie.wav",           "Samples\\WomenAssault.wav",
    "Samples\\ManAssault.wav",   "Samples\\WomenKillAssault.wav", "Samples\\ManKillAssault.wav",
};

bool IsPersonAction(int id) { return ShapeOf(id) != nullptr; }

std::vector<uint8_t> MakePersonActionRecord(int id, const PersonActionArgs& a) {
    const Shape* s = ShapeOf(id);
    if (!s) return {};
    std::vector<uint8_t> r(s->length, 0);
    Put16(r.data(), static_cast<uint32_t>(id));
    for (int i = 0; i < 3; ++i) {
        if (s->kindAt[i] < 0) continue;
        const CMapObject* o = a.ref[i];
        const auto* e = dynamic_cast<const CEntity*>(o);
        Put16(r.data() + s->kindAt[i], static_cast<uint32_t>(GetNetObjectKind(o)) & 0xFFFF);
        Put32(r.data() + s->idAt[i], e ? static_cast<uint32_t>(e->m_Id) : 0);
    }
    if (s->valueAt >= 0) Put32(r.data() + s->valueAt, static_cast<uint32_t>(a.value));
    if (s->xAt >= 0) Put16(r.data() + s->xAt, static_cast<uint32_t>(static_cast<uint16_t>(a.x)));
    if (s->yAt >= 0) Put16(r.data() + s->yAt, static_cast<uint32_t>(static_cast<uint16_t>(a.y)));
    if (s->byte0At >= 0) r[s->byte0At] = a.byte0;
    if (s->byte1At >= 0) r[s->byte1At] = a.byte1;
    if (s->gangAt >= 0) r[s->gangAt] = a.gang;
    return r;
}

int ReadPersonActionRecord(const uint8_t* r, uint32_t length, PersonActionArgs& a) {
    if (!r || length < kCommandHeader) return 0;
    const Shape* s = ShapeOf(Get16(r));
    if (!s || length < s->length) return 0;
    a = PersonActionArgs{};
    for (int i = 0; i < 3; ++i) {
        if (s->kindAt[i] < 0) continue;
        a.ref[i] = Resolve(Get16(r + s->kindAt[i]), static_cast<int32_t>(Get32(r + s->idAt[i])));
        if (!a.ref[i]) return 0;
    }
    if (s->valueAt >= 0) a.value = static_cast<int32_t>(Get32(r + s->valueAt));
    if (s->xAt >= 0) a.x = static_cast<int16_t>(Get16(r + s->xAt));
    if (s->yAt >= 0) a.y = static_cast<int16_t>(Get16(r + s->yAt));
    if (s->byte0At >= 0) a.byte0 = r[s->byte0At];
    if (s->byte1At >= 0) a.byte1 = r[s->byte1At];
    if (s->gangAt >= 0) {
        a.gang = r[s->gangAt];
        if (a.gang > 3) return 0;
    }
    return 1;
}

int PersonActionIsTheGangs(const uint8_t* r, uint32_t length, int gang) {
    if (!r || length < kCommandHeader) return 0;
    const int id = Get16(r);
    const Shape* s = ShapeOf(id);
    if (!s || length < s->length) return 0;
    if (s->gangAt >= 0 && r[s->gangAt] != gang) return 0;
    // The premises' switches, their closing, sale and taking over: the gang's own premises, and
    // the runner sacked or the leader taking charge the gang's own.
    if (id >= kActOpenSwitch && id <= kActTakeOver) {
        if (s->xAt >= 0 && !GangOwnsPlotAt(Get16(r + s->xAt), Get16(r + s->yAt), gang)) return 0;
        for (int i = 0; i < 3; ++i)
            if (s->kindAt[i] >= 0 &&
                GetNetObjectKind(Resolve(Get16(r + s->kindAt[i]),
                                         static_cast<int32_t>(Get32(r + s->idAt[i])))) != 2 + gang)
                return 0;
        return 1;
    }
    // The roster, the equipment and the staff's wages and switches act on the gang's own
    // people; captives, recruits and rivals are other gangs' by nature.
    const bool ownPeople = (id >= 1 && id <= 14) || (id >= 17 && id <= 20) || (id >= 27 && id <= 35) ||
                           (id >= 42 && id <= 44);
    if (!ownPeople) return 1;
    for (int i = 0; i < 3; ++i) {
        if (s->kindAt[i] < 0) continue;
        const int kind = GetNetObjectKind(Resolve(Get16(r + s->kindAt[i]), static_cast<int32_t>(Get32(r + s->idAt[i]))));
        if (kind >= 2 && kind <= 5 && kind != 2 + gang) return 0;
    }
    return 1;
}

int ApplyPersonActionToWorld(int id, const PersonActionArgs& a, CGameScreen* s) {
    if (!g_pCity || !IsPersonAction(id)) return 0;
    if (id <= 12) return ApplyRosterAction(id, a, s);
    if (id <= 20 || id == kActHireAsHood || id == kActHireAll) return ApplyHireAction(id, a, s);
    if (id <= 25) return ApplyCaptiveAction(id, a, s);
    if (id <= 34) return ApplyEquipmentAction(id, a, s);
    if (id <= 41) return ApplyBuildingAction(id, a, s);
    return ApplyStaffAction(id, a, s);
}

int ApplyRemotePersonAction(const uint8_t* record, uint32_t length) {
    PersonActionArgs a;
    if (!ReadPersonActionRecord(record, length, a)) return 0;
    return ApplyPersonActionToWorld(Get16(record), a, nullptr);
}

CGangLeader* GangOfByte(int gang) {
    return g_pCity && gang >= 0 && gang <= 3 ? g_pCity->GetGangLeader(gang) : nullptr;
}

uint8_t LocalGangByte() {
    const CGangLeader* g = g_pCity ? g_pCity->m_pPlayerGang : nullptr;
    return g ? static_cast<uint8_t>(g->m_GangNumber & 3) : 0;
}

void RefitLieutenant(CLieutenant* l, CGameScreen* originator) {
    if (!l) return;
    // The refitted team's gauge and the queued orders' counts follow on the screen at once.
    if (originator) {
        originator->RefitTeamOrders(l, 1);
        return originator->UpdateTeamGauge(l);
    }
    if (CGameScreen* here = FindGameScreen()) {
        here->RefitTeamOrders(l, 0);
        return here->UpdateTeamGauge(l);
    }
    // No screen to give targets back to: the newest orders go until the rest fit.
    while (l->ScheduleOrders() < 0) {
        const std::vector<int32_t> keys = TeamOrderKeys(l);
        if (keys.empty() || !l->RemoveOrder(*std::max_element(keys.begin(), keys.end()))) break;
    }
}

namespace {

// The gang's own removal takes a team member out of one of the lists that hold him.
void ClearFromTeams(CGangLeader* gang, CGangMember* m) {
    for (CList<CLieutenant>* list : {&gang->m_Lieutenants, &gang->m_Lieutenants2})
        for (CLieutenant* l : *list)
            if (l && l != m) LeaveTeam(l, m);
}

}  // namespace

void SackGangMember(CGangLeader* gang, CGangMember* member) {
    if (!gang || !member) return;
    gang->RemoveMember(member);
    ClearFromTeams(gang, member);
}

void KillGangMember(CGangLeader* gang, CGangMember* victim) {
    if (!gang || !victim) return;
    gang->KillMember(victim);
    ClearFromTeams(gang, victim);
    if (victim->IsAlive()) {
        victim->RemoveFromWorld();
        victim->SetStatus(kDead);
    }
}

void PlayVictimSample(CGameScreen* screen, const CGangMember* victim, int which) {
    if (!screen || !victim || !g_pDirectSound || screen->m_nRefusalKey != -1) return;
    if (which < kSampleDie || which > kSampleKillAssault) return;
    const char* file = kVictimSamples[2 * which + (victim->GetSex() ? 0 : 1)];
    g_pDirectSound->PlayStream(file, &screen->m_nRefusalKey, 0, nullptr, nullptr);
}

// The screen's side -------------------------------------------------------------------------

int CGameScreen::PostPersonAction(std::vector<uint8_t> record) {
    // One action in flight at a time: the screen takes none while it waits for the host.
    if (record.size() < kCommandHeader || m_bNetworkBusy) return 0;
    m_PersonAction.record = record;
    return PostGameCommand(Get16(record.data()), record.data(), static_cast<uint32_t>(record.size()),
                           &CGameScreen::RunLocalPersonAction);
}

void CGameScreen::RunLocalPersonAction() {
    std::vector<uint8_t> r;
    r.swap(m_PersonAction.record);
    PersonActionArgs a;
    // The originator reads its record as every other machine does: what is gone there is
    // gone here, and the command is skipped alike.
    if (!ReadPersonActionRecord(r.data(), static_cast<uint32_t>(r.size()), a)) return;
    ApplyPersonActionToWorld(Get16(r.data()), a, this);
}
