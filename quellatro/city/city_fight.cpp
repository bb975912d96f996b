// A fight at a place, resolved at once when an attack order reaches it: the attacking team
// against whoever on the spot is willing (or, in a raid, bound) to defend it, one bout after
// another until a side is empty; the losers die and the shoot-out's noise plays afterwards.
#include <algorithm>
#include <vector>

#include "ai/gang_leader.h"
#include "city/battle_noise.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "map/map_tile.h"
#include "map/premises.h"
#include "people/task.h"

namespace {

using Side = std::vector<CPerson*>;

void Enlist(Side& side, CPerson* p) {
    if (p && p->IsAlive() && std::find(side.begin(), side.end(), p) == side.end()) side.push_back(p);
}

// A gangster's followers or a lieutenant's team; a hood has none.
const CList<CGangMember>* TeamOf(CMapObject* o) {
    if (!o) return nullptr;
    if (o->m_Kind == 31)
        if (auto* l = dynamic_cast<CLieutenant*>(o)) return &l->m_Hoods;
    if (o->m_Kind == 28)
        if (auto* g = dynamic_cast<CGangster*>(o)) return &g->m_Followers;
    return nullptr;
}

void EnlistTeam(Side& side, CMapObject* leader) {
    if (const CList<CGangMember>* team = TeamOf(leader))
        for (CGangMember* m : *team) Enlist(side, m);
}

int Skill(CPerson* p, int skill) {
    CHood* h = AsHood(p);
    return h ? h->m_Skills[skill] : 0;
}

// What a defender fights with: Firearms for gang members, the combat byte for the law.
int FightingValue(CPerson* p) {
    switch (p->m_Kind) {
        case 28: case 29: case 31: return Skill(p, kFirearms);
        case 17: case 19:
            if (auto* c = dynamic_cast<CPoliceman*>(p)) return c->m_Skill;
            return 0;
        case 18: case 20:
            if (auto* c = dynamic_cast<CPoliceLieutenant*>(p)) return c->m_Skill;
            return 0;
        default: return 0;
    }
}

// Whether a member of another gang joins the defenders of his own accord.
bool IsWilling(CGangMember& m, int attackerGang, const CMapPos& attackerPos) {
    CGangLeader* boss = m.m_pBoss;
    const int net = m.GetNetHostility(attackerGang);
    if (!boss || attackerGang < 0 || attackerGang > 3) return m.m_Kind != 29 && net > 200;
    int threshold = 0;
    switch (boss->m_abStance[attackerGang]) {
        case 0: threshold = 240; break;
        case 1: threshold = 200; break;
        case 2: threshold = boss->m_Territory.TestBit(attackerPos.m_X / 5, attackerPos.m_Y / 5) ? 50 : 200; break;
        case 3: threshold = 50; break;
        default: threshold = 0; break;
    }
    return net > threshold;
}

// After a bout: who is no longer alive leaves the side; a member replaced by a new object
// under his id fights on as that object.
void CleanSide(city& c, Side& side) {
    Side kept, replacements;
    for (CPerson* p : side) {
        const uint32_t st = p->GetStatus();
        if (st == kAlive) {
            kept.push_back(p);
            continue;
        }
        if (st != kDeleted) continue;
        CMapObject* o = c.FindObjectById(p->m_Id);
        auto* r = dynamic_cast<CPerson*>(o);
        if (r && r != p && r->IsAlive() && (r->m_Kind == 28 || r->m_Kind == 29 || r->m_Kind == 31))
            replacements.push_back(r);
    }
    for (CPerson* r : replacements)
        if (std::find(kept.begin(), kept.end(), r) == kept.end()) kept.push_back(r);
    side.swap(kept);
}

}  // namespace

void city::ResolveFight(CGangMember* attacker, const CMapPos& target) {
    if (!attacker) return;
    CMapTile* t0 = GetTile(target.m_X, target.m_Y);
    // A position off the map has no place to fight at.
    if (!t0) return;
    const int gang = GangCodeOf(attacker);
    if (gang != 15 && t0->IsRunByGang(gang)) return;

    std::vector<CMapTile*> places{t0};
    int base = 105;
    if (t0->GetKind() == kTilePremises)
        if (auto* premises = dynamic_cast<CBusinessPremises*>(t0)) {
            base = premises->m_BusinessType == 10 ? 125 : 115;
            if (CMapTile* b = GetTile(premises->m_FrontPos.m_X, premises->m_FrontPos.m_Y); b && b != t0)
                places.push_back(b);
        }
    const int order = attacker->m_pTask ? attacker->m_pTask->m_Order.m_Type : 0;
    const bool raid = order == 20 || order == 21 || (order >= 24 && order <= 28);

    Side attackers{attacker};
    EnlistTeam(attackers, attacker);
    int stealth = 0;
    for (CPerson* p : attackers) stealth = std::max(stealth, Skill(p, kStealth));
    const int weight = base - stealth + 32;

    Side defenders;
    for (CMapTile* place : places) {
        CMapObject* o = nullptr;
        for (int more = place->FirstObject(&o); more; more = place->NextObject(&o)) {
            auto* p = dynamic_cast<CPerson*>(o);
            if (!p) continue;
            switch (p->m_Kind) {
                case 17: case 19:
                    if (auto* officer = dynamic_cast<CPoliceman*>(p); raid && officer && !officer->m_pLeader)
                        Enlist(defenders, p);
                    break;
                case 18: case 20:
                    if (!raid) break;
                    Enlist(defenders, p);
                    if (auto* l = dynamic_cast<CPoliceLieutenant*>(p))
                        for (CPerson* s : l->m_Squad) Enlist(defenders, s);
                    break;
                case 28: case 29: case 31: {
                    auto* m = AsGangMember(p);
                    if (!m || GangCodeOf(m) == gang) break;
                    if (!raid && !IsWilling(*m, gang, attacker->m_Pos)) break;
                    Enlist(defenders, p);
                    if (p->m_Kind != 29) EnlistTeam(defenders, p);
                    break;
                }
                default: break;
            }
        }
    }

    int bouts = 0;
    while (!attackers.empty() && !defenders.empty()) {
        ++bouts;
        CPerson* a = attackers.front();
        CPerson* d = defenders.front();
        const int c = Skill(a, kFirearms);
        int odds = c + weight * FightingValue(d) / 100;
        if (odds <= 0) odds = 1;
        if (GameRandom() % odds < c) {
            defenders.erase(defenders.begin());
            d->Die();
            CleanSide(*this, defenders);
        } else {
            attackers.erase(attackers.begin());
            a->Die();
            CleanSide(*this, attackers);
        }
    }
    if (bouts > 0)
        if (CBattleNoise* noise = CBattleNoise::Create(bouts, target)) m_PlainAllocs.AddUnique(noise);
}
