// The informant: its set-up by number, the circuit of the gangs' bases, what it knows of each
// organisation, its prices and sales, its saved form.
#include "people/informant.h"

#include <algorithm>
#include <array>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/in_order.h"
#include "gang/gangster.h"
#include "map/map_tile.h"
#include "map/stream_io.h"
#include "map/street_tile.h"
#include "net/net_session.h"
#include "people/task.h"
#include "shell/game_constants.h"

using namespace mapio;

namespace {

// The row is the informant's number and the column the gang. Number 1, for instance, favours gang
// 1 with 96 and gang 2 with 160.
constexpr uint8_t kFavourByNumber[3][4] = {{96, 160, 128, 160}, {128, 96, 160, 128}, {160, 128, 96, 96}};
constexpr int kVisitWait = 32;

/// Permutation number n of (0, 1, 2, 3) in lexicographic order.
std::array<int, 4> Permutation(int n) {
    std::array<int, 4> p = {0, 1, 2, 3};
    // The array starts sorted, so n steps give permutation n: 0 leaves (0, 1, 2, 3), 1 gives (0,
    // 1, 3, 2). From 24 on the sequence starts over.
    for (int i = 0; i < n; ++i) std::next_permutation(p.begin(), p.end());
    return p;
}

// A null entry counts as no stranger, so the callers can pass list elements unchecked.
bool IsStranger(const CGangMember* m, int g) { return m && !m->IsKnownToGang(g); }

// The gangster comes before his followers. Prices and sales take the first strangers in this
// order, so changing it changes who is sold.
void AddGangster(CGangster* s, std::vector<CGangMember*>& out) {
    if (!s) return;
    out.push_back(s);
    for (CGangMember* f : s->m_Followers) out.push_back(f);
}

void AddLieutenant(CLieutenant* l, std::vector<CGangMember*>& out) {
    if (!l) return;
    AddGangster(l, out);
    for (CGangMember* t : l->m_Hoods) out.push_back(t);
    for (CGangster* c : l->m_SubLeaders) AddGangster(c, out);
}

}  // namespace

CInformant::CInformant() {
    m_AnimSet = 0;
    m_Anim = m_Frame = 0;
    m_Kind = 36;
}

// The base set-up draws random hostility and favour, so it must run before the fixed values below
// overwrite them. A number outside 0..2 keeps the random favours but still gets hostility 64.
void CInformant::InitialiseAs(int number) {
    CPerson::Initialise();
    m_nHaunt = 0;
    if (m_pTask) {
        m_pTask->m_Order.m_Type = 0;
        m_pTask->m_Order.m_Flags &= ~ORDER_RUN;
    }
    PickHaunts();
    m_nNumber = number;
    for (int g = 0; g < 4; ++g) SetHostility(g, 64);
    if (number >= 0 && number <= 2)
        for (int g = 0; g < 4; ++g) SetFavour(g, kFavourByNumber[number][g]);
}

void CInformant::PickHaunts() {
    CMapPos candidate[4];
    for (int j = 0; j < 4 && g_pCity; ++j) {
        CGangLeader* l = g_pCity->m_Gangs[j];
        // A gang without a leader, with a dead one or without a base leaves its candidate at the
        // default position.
        if (!l || l->GetStatus() == kDead || l->m_BasePos.m_X == -1) continue;
        CMapTile* t = g_pCity->GetTile(l->m_BasePos.m_X, l->m_BasePos.m_Y);
        // The base's door is the entrance of the building the base stands in.
        if (!t || t->GetKind() < 1 || t->GetKind() > 10) continue;
        int x = l->m_BasePos.m_X, y = l->m_BasePos.m_Y;
        GetEntrancePosition(x, y);
        candidate[j] = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48);
    }
    // The remainder folds 24..31 back onto 0..7, so the index names one of the 24 orders: 26 gives
    // number 2, (0, 2, 1, 3). The draw is made even when no base was found.
    const std::array<int, 4> p = Permutation((GameRandom() & 31) % 24);
    // With (0, 2, 1, 3) the door of gang 1 lands in slot 2 and that of gang 2 in slot 1.
    for (int j = 0; j < 4; ++j) m_Haunts[p[j]] = candidate[j];
}

// While steps remain, the base class works them off. Once the queue is empty the order's stage
// decides: stage 0 chooses a haunt and plans the way, stage 1 waits there and goes back to 0. A
// missing task is created and used from the next tick on.
void CInformant::Tick() {
    if (GetStatus() == kDead) return;
    if (!m_pTask) {
        m_pTask = new CTask;
        return;
    }
    if (m_pTask->m_Steps.Front()) {
        CPerson::Tick();
        return;
    }
    COrder& order = m_pTask->m_Order;
    switch (order.GetStage()) {
        case 0: {
            int tries = 0;
            bool found = false;
            // The search begins one past the current slot, so four tries end on the current slot
            // itself.
            while (tries < 4 && !found) {
                ++tries;
                m_nHaunt = (m_nHaunt + 1) % 4;
                m_Target = m_Haunts[m_nHaunt];
                found = m_Target.m_X != -1;
            }
            if (!found) m_Target = CMapPos(m_HomeX, m_HomeY, 48, 48);
            // Four tries mean that no haunt was valid or that the sole valid one is the current
            // slot. With m_nHaunt 1 and just slot 1 valid, the tries go 2, 3, 0, 1. A random
            // building then replaces the target, so he does not circle on one door.
            if (tries == 4) m_Target.PickRandomBuilding(m_Target);
            order.m_TargetPos = m_Target;
            // The walk is planned to the spot outside the building, and the real target is put
            // back afterwards for stage 1 to test. If no such spot is found the stage stays 0 and
            // the next tick tries the next slot.
            if (order.m_TargetPos.MoveOutsideBuilding()) {
                m_pTask->Plan(m_Pos);
                order.SetStage(1);
                order.m_TargetPos = m_Target;
            }
            break;
        }
        case 1:
            if (order.m_TargetPos.HasStreetDoor()) m_pTask->Plan(m_Pos);
            // The wait is pushed in front of what Plan has just queued, so it runs first.
            m_pTask->m_Steps.PushFrontWait(0, kVisitWait);
            order.SetStage(0);
            break;
        case 2:
            m_pTask->m_Steps.PushFrontWait(0, kVisitWait);
            order.SetStage(0);
            break;
        default: break;
    }
}

void CInformant::NewWeek() {
    m_bNewcomer = 0;
    m_bConsulted = 0;
    // Bases may have moved or fallen, so the haunts are drawn anew. m_nHaunt is kept: the circuit
    // goes on from the same slot in a new order.
    PickHaunts();
    CPerson::NewWeek();
}

int32_t CInformant::GetWitnessWeight(int g) {
    // At set-up number 0 has hostility 64 to both gang 0 and gang 1 but favour 96 and 160, so
    // before scaling gang 0 weighs 64 more than gang 1.
    return (GetHostility(g) + GameConstant(95) - GetFavour(g)) * GameConstant(96);
}

// Members are appended and `out` is not cleared, so callers pass an empty vector. The leader
// himself is not added here, and an unknown organisation adds nobody.
void CInformant::CollectMembers(int i, std::vector<CGangMember*>& out) {
    if (!g_pCity) return;
    if (i == kHoodsForHire) {
        for (CGangMember* m : g_pCity->m_HirePool)
            if (m && m->m_Kind == 29) out.push_back(m);
        for (CHood* h : g_pCity->m_HireHoods)
            if (h && h->m_Kind == 29) out.push_back(h);
        return;
    }
    CGangLeader* l = i >= 0 && i <= 3 ? g_pCity->m_Gangs[i] : nullptr;
    if (!l) return;
    for (CGangMember* m : l->m_Members) out.push_back(m);
    for (CGangMember* m : l->m_Members2) out.push_back(m);
    for (CLieutenant* lt : l->m_Lieutenants) AddLieutenant(lt, out);
    for (CLieutenant* lt : l->m_Lieutenants2) AddLieutenant(lt, out);
}

int CInformant::CountStrangers(int i, int g) const {
    std::vector<CGangMember*> members;
    CollectMembers(i, members);
    return static_cast<int>(std::count_if(members.begin(), members.end(), [g](CGangMember* m) { return IsStranger(m, g); }));
}

void CInformant::UpdateKnownCounts(int g) {
    for (int i = 0; i <= kHoodsForHire; ++i) {
        if (i == g) continue;
        const int u = CountStrangers(i, g);
        // With knowledge 6, eight strangers or more give 6, five give 3 and three give 0. The half
        // is rounded down, so knowledge 1 names nobody below eight strangers. The entry for g
        // itself is left as it was.
        m_KnownCount[i] = u >= 8 ? m_bKnowledge : u >= 4 ? m_bKnowledge / 2 : 0;
    }
}

int32_t CInformant::GetKnownCount(int i) const {
    if (i < 0 || i > kHoodsForHire) return 0;
    // A zero here also makes SellInformation sell nothing and ChooseInformantFor return null in a
    // network game.
    if (g_pNetSession && g_pNetSession->IsNetworkGame()) return 0;
    return m_KnownCount[i];
}

int32_t CInformant::SumIntelligence(int i, int g, int32_t n) const {
    // The loop stops when n reaches exactly 0 after a subtraction, so starting from 0 would run
    // past the stop and add up every stranger.
    if (n <= 0) return 0;
    std::vector<CGangMember*> members;
    CollectMembers(i, members);
    int32_t sum = 0;
    for (CGangMember* m : members) {
        if (!IsStranger(m, g)) continue;
        sum += m->m_bIntelligence;
        if (--n == 0) break;
    }
    return sum;
}

int32_t CInformant::PriceOf(int i, int g, int32_t n) const {
    // An intelligence sum of 90 gives q = 22: the price is 22 below net hostility 81, 33 from 81
    // to 111 and 44 above.
    const int32_t q = SumIntelligence(i, g, n) / 4;
    const int net = GetNetHostility(g);
    if (net < 81) return q;
    if (net <= 111) return q + q / 2;
    return 2 * q;
}

int32_t CInformant::GetPrice(int i, int g) const {
    // This reads the stored count directly, so unlike GetSalePrice it does not drop to 0 in a
    // network game.
    return i >= 0 && i <= kHoodsForHire ? PriceOf(i, g, m_KnownCount[i]) : 0;
}

int32_t CInformant::GetSalePrice(int i, int g) const { return PriceOf(i, g, GetKnownCount(i)); }

int32_t CInformant::SellInformation(int i, int g) {
    int32_t n = GetKnownCount(i);
    if (n == 0) return 0;
    std::vector<CGangMember*> members;
    CollectMembers(i, members);
    int32_t sold = 0;
    // This is the walk SumIntelligence makes, so the members sold are those the price was reckoned
    // from, provided nothing changes in between. The result is below n when the strangers run out
    // first.
    for (CGangMember* m : members) {
        if (sold == n) break;
        if (!IsStranger(m, g)) continue;
        m->SetKnownToGang(g);
        ++sold;
    }
    return sold;
}

CInformant* ChooseInformantFor(int k, int g, int32_t& price) {
    price = 0;
    if (!g_pCity) return nullptr;
    CInformant* best = nullptr;
    for (CInformant* inf : g_pCity->m_Informants) {
        if (!inf) continue;
        // The counts are the gang's own: those the panel left are the local player's.
        inf->UpdateKnownCounts(g);
        if (inf->GetKnownCount(k) < 1) continue;
        const int32_t p = inf->GetSalePrice(k, g);
        // Price starts at 0, so the test for no choice yet is needed to let the first informant
        // in.
        if (!best || p < price) {
            best = inf;
            price = p;
        }
    }
    return best;
}

int CInformant::Save(CBuffer& s) {
    // Haunt 2 and knowledge 5 are stored as 0x00050002. The known counts are not written here;
    // UpdateKnownCounts works them out again.
    const uint32_t first = (static_cast<uint32_t>(m_nHaunt) & 0xFFFFu) | (static_cast<uint32_t>(m_bKnowledge) << 16);
    int ok = AllInOrder({CPerson::Save(s), PutU32(s, first), PutI32(s, m_nNumber), PutU8(s, m_bNewcomer)});
    for (const CMapPos& h : m_Haunts) ok &= PutPos(s, h);
    ok &= PutU8(s, m_bConsulted);
    return ok;
}

int CInformant::Load(CBuffer& s) {
    int ok = CPerson::Load(s);
    uint32_t first = 0;
    ok &= GetU32(s, first);
    // Only the four haunt indexes exist; a stored index beyond them starts the circuit again.
    m_nHaunt = static_cast<int32_t>(first & 0xFFFFu);
    if (m_nHaunt > 3) m_nHaunt = 0;
    m_bKnowledge = static_cast<uint8_t>(first >> 16);
    // At least 1 is kept, so an informant can still name somebody of an organisation with eight
    // strangers or more.
    if (m_bKnowledge == 0) m_bKnowledge = 1;
    ok &= GetI32(s, m_nNumber);
    ok &= GetU8(s, m_bNewcomer);
    for (CMapPos& h : m_Haunts) ok &= GetPos(s, h);
    ok &= GetU8(s, m_bConsulted);
    return ok;
}
