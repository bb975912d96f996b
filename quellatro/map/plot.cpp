// Plot: runner and owner bookkeeping, damage and attacks, weekly step, values, economics
// records and names, the block visits, ruin looks and debris, and the save-game record.
#include "map/plot.h"

#include "law/officials.h"

#include <vector>

#include "city/city.h"
#include "foundation/in_order.h"
#include "map/map_cell.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "map/tile_effect.h"
#include "net/net_session.h"
#include "shell/sound_manager.h"

using namespace mapio;

namespace {

// The bare plot (1) counts as a building here; a street (0) or an alley (12) does not.
bool IsBuilding(uint8_t k) { return k >= 1 && k <= 10; }

// 15 stands for no gang. It lies outside 0..3, so the range checks on cell counts and gang levels
// pass over it.
int GangOf(CEntity* e) {
    if (CGangLeader* l = AsGangLeader(e)) return l->m_GangNumber;
    if (CGangMember* m = AsGangMember(e)) return m->GetGang();
    return 15;
}

void AddCasualty(CEntity* person, int outcome) {
    if (g_pLastWeekReport) g_pLastWeekReport->AddCasualty(person, outcome);
}

// The value Attack sets against strength plus skill: a person whose value reaches that sum
// escapes. Kinds not listed, and persons whose cast fails, get 32, the same default that
// AttackSkill uses.
int Evasion(CMapObject* o) {
    // The police and FBI persons dodge by their combat byte.
    if (o->m_Kind == 17 || o->m_Kind == 19)
        if (auto* p = dynamic_cast<CPoliceman*>(o)) return p->m_Skill;
    if (o->m_Kind == 18 || o->m_Kind == 20)
        if (auto* p = dynamic_cast<CPoliceLieutenant*>(o)) return p->m_Skill;
    if (o->m_Kind == 28 || o->m_Kind == 29 || o->m_Kind == 31)
        if (CHood* m = AsHood(o)) return m->m_Skills[kStealth];
    return 32;
}

}  // namespace

// Besides a leader, only a runner of kind 28 leads to a boss. SetRunner is wider and takes the
// boss of kind 31 as well.
CGangLeader* LeaderOf(CEntity* runner) {
    if (CGangLeader* l = AsGangLeader(runner)) return l;
    if (runner && runner->m_Kind == 28)
        if (CGangMember* m = AsGangMember(runner)) return m->m_pBoss;
    return nullptr;
}

CPlot::CPlot() {
    SetKind(kTilePlot);
    m_Kind = kTilePlot;
    SetPlotFlags(kPlotOpen);
}

// Zeroing the word drops the flag 8 bit, which takes this plot out of the flagged list; without it
// the list would keep a pointer to a destroyed plot.
CPlot::~CPlot() { SetWordB(0); }

// Keeps the list of flagged plots in step with the flag 8 bit, which sits three places higher in
// this word than in the plot flags. A change of that bit that went round this method would leave
// the list and m_FlaggedSlot in disagreement.
void CPlot::SetWordB(uint32_t word) {
    constexpr uint32_t kFlag8Bit = static_cast<uint32_t>(kPlotFlag8) << 3;
    if ((word ^ m_WordB) & kFlag8Bit) {
        std::vector<CPlot*>& flagged = Flagged();
        if (word & kFlag8Bit) {
            m_FlaggedSlot = static_cast<int32_t>(flagged.size());
            flagged.push_back(this);
        } else {
            // Removal without a search: the last entry moves into the freed slot and learns its
            // new index. From A, B, C, removing A leaves C, B, and C now has slot 0. The slot of
            // this plot is reset last, because it may itself be the last entry.
            CPlot* last = flagged.back();
            flagged[static_cast<size_t>(m_FlaggedSlot)] = last;
            last->m_FlaggedSlot = m_FlaggedSlot;
            flagged.pop_back();
            m_FlaggedSlot = -1;
        }
    }
    m_WordB = word;
}

// The high four bits of this byte are the district number, which callers take out with >> 4 or /
// 16. A plot without a cell counts as district 0.
int CPlot::BlockDistrict() const {
    CMapCell* c = GetCell();
    return c ? c->m_District : 0;
}

// The base reset runs first, so the kind, the vacant bit (bit 4) and the district set afterwards
// are the ones that stand.
int CPlot::Reset() {
    CMapTile::Reset();
    m_Kind = kTilePlot;
    m_WordA |= 1u << 4;
    SetDistrict(BlockDistrict() >> 4);
    return 1;
}

int CPlot::SetUp(int) {
    CMapTile::Reset();
    m_Kind = kTilePlot;
    return 1;
}

// The levels take four bits each from bit 8 upwards, so gang 2 has bits 16 to 19. A level is
// clamped to 0..4 and an unknown gang is ignored.
void CPlot::SetGangLevel(int g, int level) {
    if (g < 0 || g > 3) return;
    if (level > 4) level = 4;
    if (level < 0) level = 0;
    m_WordC = (m_WordC & ~(15u << (8 + 4 * g))) | (static_cast<uint32_t>(level) << (8 + 4 * g));
}

// A tile of the bare plot kind stays vacant whatever is asked, so the SetVacant(0) at the end of
// SetRunner does not change it.
void CPlot::SetVacant(int on) {
    if (GetKind() == kTilePlot) on = 1;
    m_WordA = on ? (m_WordA | (1u << 4)) : (m_WordA & ~(1u << 4));
}

// Two bits for each gang go from 0 to 1 and then to 3, where they stay. For gang 1 the first
// attack makes an empty byte 4 and the second makes it 12.
void CPlot::RaiseAttackCount(int g) {
    if (g < 0 || g > 3) return;
    int v = (m_AttackCounts >> (2 * g)) & 3;
    v = v == 0 ? 1 : 3;
    m_AttackCounts = static_cast<uint8_t>((m_AttackCounts & ~(3 << (2 * g))) | (v << (2 * g)));
}

// The list is picked by the kind the tile has now, so a change of kind between adding and removing
// would leave the plot in the old list. Kinds without a list, such as the bare plot and the
// garage, are ignored.
void CPlot::SiteList(CGangLeader* gang, bool add) {
    if (!gang) return;
    CList<CMapTile>* list = nullptr;
    switch (GetKind()) {
        case kTilePremises: list = &gang->m_Premises; break;
        case kTileBusiness: case kTileCivilian: list = &gang->m_RunBuildings; break;
        case kTileWarehouse: list = &gang->m_Warehouses; break;
        case kTileCharity: list = &gang->m_Charities; break;
        default: return;
    }
    if (add) list->AddUnique(this);
    else list->Remove(this);
}

// Takes away what the old runner had here (flags, cell count, list entry) and then builds the same
// for the new one. Passing the current runner changes nothing, not even the attack counts. Null
// empties the place and removes the owner too.
void CPlot::SetRunner(CEntity* person) {
    if (person == m_pRunner) return;
    CEntity* old = m_pRunner;
    // The new runner is stored before the old one is detached, so a call back into this plot
    // during the removal already meets the new one.
    m_pRunner = person;
    for (int g = 0; g < 4; ++g) SetGangLevel(g, 0);
    m_AttackCounts = 0;
    CMapCell* cell = GetCell();
    CGangLeader* involved = nullptr;
    if (old) {
        uint8_t k = old->m_Kind;
        // Kinds 15 and 24 leave the world together with the place. Gang people stay in it, and a
        // member with a boss gets the boss's base as home and position.
        if (k == 15 || k == 24) {
            old->RemoveFromWorld();
        } else if (k == 28 || k == 31 || k == 30) {
            CGangMember* m = AsGangMember(old);
            CGangLeader* boss = (k == 30) ? AsGangLeader(old) : (m ? m->m_pBoss : nullptr);
            int g = GangOf(old);
            ClearGangFlag(g);
            // A territory bit stands for a whole map cell, so it is cleared only when the gang's
            // last counted tile there goes. The test keeps the count from falling below 0.
            if (cell && g >= 0 && g <= 3 && cell->m_OwnedTiles[g] > 0) {
                if (--cell->m_OwnedTiles[g] == 0 && boss) boss->m_Territory.ClearBit(cell->m_Column, cell->m_Row);
            }
            if (m) {
                if (CGangster* runner = AsGangster(m)) runner->m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
                if (CGangLeader* own = m->m_pBoss) {
                    m->m_HomeX = static_cast<uint8_t>(own->m_BasePos.m_X);
                    m->m_HomeY = static_cast<uint8_t>(own->m_BasePos.m_Y);
                    m->SetPosition(own->m_BasePos);
                }
            }
            involved = boss;
        }
    }
    if (involved) SiteList(involved, false);
    ClearGangFlags();
    // An emptied place starts with 4 idle weeks, whereas a new runner sets them to 0.
    if (!person) {
        SetVacant(1);
        SetIdleWeeks(4);
        SetOwner(nullptr);
        return;
    }
    uint8_t k = person->m_Kind;
    CGangLeader* gang = nullptr;
    if (k == 15) {
        person->m_HomeX = m_X;
        person->m_HomeY = m_Y;
        person->m_Pos.m_X = m_X;
        person->m_Pos.m_Y = m_Y;
        SetOwner(nullptr);
    } else if (k == 24 || k == 32 || k == 33 || k == 34) {
        // SetOwner clears the flags of all gangs, so it has to come before the four flags are set.
        SetOwner(nullptr);
        for (int g = 0; g < 4; ++g) SetGangFlag(g);
    } else if (k == 28 || k == 31 || k == 30) {
        CGangMember* m = AsGangMember(person);
        CGangLeader* boss = (k == 30) ? AsGangLeader(person) : (m ? m->m_pBoss : nullptr);
        int g = GangOf(person);
        SetGangFlag(g);
        // A gang leader takes the place as a member does, with its own grid.
        if (g_pCity) {
            // The centre of the 5 x 5 block: column 13 gives 13 - 3 + 2 = 12. If that tile is a
            // plot it gets the gang's flag as well, which PlotCategory looks for on a bare centre
            // plot.
            CMapTile* centre = g_pCity->GetTile(m_X - m_X % 5 + 2, m_Y - m_Y % 5 + 2);
            if (centre && IsBuilding(centre->GetKind()))
                if (CPlot* cp = PlotOf(centre)) cp->SetGangFlag(g);
        }
        if (cell && g >= 0 && g <= 3) {
            // Runner and owner are counted separately, so a gang that holds both roles adds 2 for
            // this one tile. Each role later takes back its own 1, here or in SetOwner.
            ++cell->m_OwnedTiles[g];
            if (boss) boss->m_Territory.SetBit(cell->m_Column, cell->m_Row);
        }
        // A gang that already owns the place keeps its ownership as it is. Otherwise the boss
        // becomes the owner, and SetOwner wipes the flag set above and sets the boss's again.
        if (!IsOwnedByGang(g)) SetOwner(boss);
        if (m) {
            if (CGangster* runner = AsGangster(m)) runner->m_GangsterFlags |= GANGSTER_RUNS_BUSINESS;
            m->m_HomeX = m_X;
            m->m_HomeY = m_Y;
            CMapPos here = m->m_Pos;
            here.m_X = m_X;
            here.m_Y = m_Y;
            m->SetPosition(here);
        }
        gang = boss;
    }
    SetVacant(0);
    SetIdleWeeks(0);
    if (gang) SiteList(gang, true);
}

// Does for the owner the counting that SetRunner does for the runner. There is no early return for
// an unchanged owner: it is taken out and put back. All gang flags are cleared on the way, so
// flags beyond the owner's own must be set after this call.
void CPlot::SetOwner(CGangLeader* leader) {
    CMapCell* cell = GetCell();
    uint8_t k = GetKind();
    if (CGangLeader* old = m_pOwner) {
        int g = old->m_GangNumber;
        ClearGangFlag(g);
        if (cell && g >= 0 && g <= 3 && cell->m_OwnedTiles[g] > 0)
            if (--cell->m_OwnedTiles[g] == 0) old->m_Territory.ClearBit(cell->m_Column, cell->m_Row);
        // Only business and civilian tiles enter the list of owned buildings; for other kinds
        // ownership shows in the flags, the cell count and the territory.
        if (k == kTileBusiness || k == kTileCivilian) old->m_OwnedBuildings.Remove(this);
    }
    ClearGangFlags();
    m_pOwner = leader;
    if (!leader) return;
    int g = leader->m_GangNumber;
    SetGangLevel(g, 0);
    SetGangFlag(g);
    if (cell && g >= 0 && g <= 3) {
        ++cell->m_OwnedTiles[g];
        leader->m_Territory.SetBit(cell->m_Column, cell->m_Row);
    }
    if (k == kTileBusiness || k == kTileCivilian) leader->m_OwnedBuildings.AddUnique(this);
}

// Only attackers of kinds 28, 29 and 31 bring a skill of their own; any other, or none, counts as
// 32. Types other than bomb and arson use the fists skill.
int CPlot::AttackSkill(int type, CEntity* attacker) {
    if (!attacker || (attacker->m_Kind != 28 && attacker->m_Kind != 29 && attacker->m_Kind != 31)) return 32;
    CHood* m = AsHood(attacker);
    if (!m) return 32;
    if (type == kAttackBomb) return m->m_Skills[kExplosives];
    if (type == kAttackArson) return m->m_Skills[kArson];
    return m->m_Skills[kFists];
}

// Strength plus skill is set against each person's evasion. A bomb with skill 20 gives 60, so
// evasion 59 is hit and 60 escapes; arson with the same skill gives 30. The plain attack has a
// negative strength and so skips the whole casualty part.
void CPlot::Attack(int type, CEntity* attacker) {
    RaiseAttackCount(GetRunnerGang());
    int strength = type == kAttackBomb ? 40 : (type == kAttackArson ? 10 : -63);
    int skill = AttackSkill(type, attacker);
    int outcome = type == kAttackBomb ? 0 : 1;
    // The bits are added to the mark already there, so a tile both bombed and set on fire carries
    // 5 if it was 0 before.
    if (type == kAttackBomb) SetMark(static_cast<uint8_t>(GetMark() | 1));
    else if (type == kAttackArson) SetMark(static_cast<uint8_t>(GetMark() | 4));
    else if (g_pCity && g_pSoundManager) g_pSoundManager->PlayAttackCue(m_X * 96, m_Y * 96);
    // Read before OnAttacked raises the level, so extra victims appear only when the place was
    // undamaged.
    int levelBefore = GetDamageLevel();
    if (strength > 0) {
        // The chain is copied first, so the walk does not depend on m_pNext links that handling a
        // person may change.
        std::vector<CMapObject*> here;
        for (CMapObject* o = m_pObjects; o; o = o->m_pNext) here.push_back(o);
        bool gangAttacker = attacker && (attacker->m_Kind == 28 || attacker->m_Kind == 29 || attacker->m_Kind == 31);
        for (CMapObject* o : here) {
            // Whoever escapes may turn on a gang attacker: law persons of kinds 18 and 20 and
            // gangsters of another gang get a task with order type 26, aimed at the attacker and
            // the place where it stands. Other persons who escape do nothing.
            if (Evasion(o) >= strength + skill) {
                if (!gangAttacker) continue;
                CPerson* p = AsPerson(o);
                if (!p) continue;
                bool law = o->m_Kind == 18 || o->m_Kind == 20;
                bool rival = (o->m_Kind == 28 || o->m_Kind == 31) && GangOf(p) != GangOf(attacker);
                if (law || rival) {
                    CTask task;
                    task.m_Order.m_Type = 26;
                    task.m_Order.m_pTarget = attacker;
                    task.m_Order.m_TargetPos = attacker->m_Pos;
                    if (law) {
                        if (auto* l = dynamic_cast<CPoliceLieutenant*>(p)) l->ReplaceTask(task);
                    } else if (auto* g = dynamic_cast<CGangster*>(p)) {
                        g->ReplaceTask(task);
                    }
                }
            } else if (o->m_Kind > 15) {
                if (CPerson* p = AsPerson(o)) {
                    // The status is asked before the fire can change it, and someone already dead
                    // is not reported again.
                    if (p->GetStatus() == kAlive) AddCasualty(p, outcome);
                    p->SetOnFire();
                }
            }
        }
        if (levelBefore == 0 && g_pCity) {
            // Between 0 and 2 new persons are made on this tile as further victims and handed to
            // the city's civilian list.
            int n = GameRandom() % 3;
            for (int i = 0; i < n; ++i) {
                CPerson* p = new CPerson;
                p->Initialise();
                CMapPos at;
                at.m_X = m_X;
                at.m_Y = m_Y;
                p->SetPosition(at);
                if (p->IsAlive()) AddCasualty(p, outcome);
                p->SetOnFire();
                g_pCity->m_Civilians.AddUnique(p);
            }
        }
        CEntity* r = m_pRunner;
        if (r) {
            // A living runner of kind 15 goes to the second branch. In this first one, kinds up to
            // 15 and gang leaders (30) are spared, and the others must fail the same evasion test
            // as persons on the tile.
            if (r->m_Kind != 15 || r->GetStatus() != kAlive) {
                if (Evasion(r) < strength + skill && r->m_Kind > 15 && r->m_Kind != 30)
                    if (CPerson* p = AsPerson(r)) {
                        if (p->IsAlive()) AddCasualty(p, outcome);
                        p->SetOnFire();
                    }
            } else if (strength + skill > 32 && g_pCity) {
                // A copy of the runner becomes the victim, while the runner itself leaves the
                // owners list and the world. At the default skill of 32 a bomb gives 72 and arson
                // 42, both above the limit; arson with skill 22 gives exactly 32 and leaves the
                // runner alone.
                CPerson* p = new CPerson;
                p->CopyFromEntity(*r);
                // The copy already stands on the runner's tile; moving it from there leaves it on
                // one tile only.
                CMapPos at = r->m_Pos;
                at.m_X = m_X;
                at.m_Y = m_Y;
                p->SetPosition(at);
                AddCasualty(p, outcome);
                p->SetOnFire();
                g_pCity->m_Civilians.AddUnique(p);
                g_pCity->m_Owners.Remove(r);
                r->RemoveFromWorld();
            }
        }
    }
    if (type != kAttackBomb && g_pCity && m_pRunner && (m_pRunner->m_Kind == 28 || m_pRunner->m_Kind == 30)) {
        int g = GangOf(m_pRunner);
        // The places of gangs a human plays pay for their own repair.
        if (g_pNetSession && g_pNetSession->IsHumanGang(g)) SetFlagBit1(1);
    }
    OnAttacked(type, attacker);
    if ((type == kAttackBomb || type == kAttackArson) && g_pCity) {
        // Tile coordinates become map units at 96 to a tile, so column 10 gives 960.
        if (g_pSoundManager) g_pSoundManager->PlayTimedAttackCue(m_X * 96, m_Y * 96, 10000);
        g_pCity->m_TileEffectSources.AddUnique(new CTileEffectSource(this));
    }
}

// Damage rises to 3 for a bomb, 2 for arson and 1 otherwise, and is never lowered here. Repair
// time is added to what is still left and capped at 5, so repeated attacks cannot keep a place
// shut longer than that without a new one.
int CPlot::OnAttacked(int type, CEntity* attacker) {
    int b = type == kAttackBomb ? 3 : (type == kAttackArson ? 2 : 1);
    if (GetDamageLevel() < b) SetDamageLevel(b);
    SetPlotFlag(kPlotClosed, true);
    SetPlotFlag(kPlotOpen, false);
    int d = AttackSkill(type, attacker);
    int x;
    if (m_pRunner && m_pRunner->m_Kind == 30) {
        int bp = type == kAttackBomb ? 4 : b;
        // With a gang leader as runner, chance enters and a bomb weighs 4. Skill 32 and a roll of
        // 100 give 95 * 400 * 10 / 102400, which is 3.
        x = (d + 63) * ((GameRandom() % 21 + 80) * bp) * 10 / 102400;
    } else {
        // No chance here: a bomb with skill 32 gives (32 + 1890) / 630 = 3, and with the extra 1
        // below an intact place needs 4 weeks.
        x = (d + b * 630) / 630;
    }
    int t = x + m_RepairTime + 1;
    SetRepairTime(static_cast<uint8_t>(t > 5 ? 5 : t));
    return m_RepairTime;
}

// Sets damage and repair time and returns the repair cost. With z at 1 the base is 10 and the cap
// 5 weeks, at 2 or 3 they are 15 and 8, and above 3 they are 20 and 10. repairCost must not be
// null; it is raised to a higher estimate and never lowered.
int32_t CPlot::AttackDamage(int type, CEntity* attacker, int z, const std::function<int64_t()>& costBase,
                            int32_t* repairCost) {
    int b = z < 2 ? 10 : (z <= 3 ? 15 : 20);
    static const int kC[3] = {4, 2, 1}, kLevel[3] = {3, 2, 1}, kO[3] = {10, 6, 3};
    int a = type == kAttackBomb ? 0 : (type == kAttackArson ? 1 : 2);
    SetDamageLevel(kLevel[a]);
    SetPlotFlag(kPlotClosed, true);
    SetPlotFlag(kPlotOpen, false);
    int g = AttackSkill(type, attacker);
    // A bomb with skill 32, a roll of 100 and base 15 gives 4 * 9500 * 15 / 102400 = 5. The extra
    // 1 makes 6 weeks when no repair was pending.
    int t = kC[a] * ((GameRandom() % 21 + 80) * (g + 63)) * b / 102400 + GetRepairTime() + 1;
    int cap = z == 1 ? 5 : (z > 3 ? 10 : 8);
    SetRepairTime(static_cast<uint8_t>(t > cap ? cap : t));
    // At skill 63 and a roll of 100 a bomb costs exactly costBase(), arson six tenths and a plain
    // attack three tenths of it. The product is 64 bits wide because costBase returns int64_t.
    int64_t cost = costBase() * kO[a] * (g * (GameRandom() % 21 + 80)) / 63000;
    if (cost > *repairCost) *repairCost = static_cast<int32_t>(cost);
    return *repairCost;
}

// Has the base and cap steps of AttackDamage, but chance touches the repair time only if a gang
// leader (kind 30) runs the place. The cost is random either way.
int32_t CPlot::BossRunAttackDamage(int type, CEntity* attacker, int z, const std::function<int64_t()>& costBase,
                                   int32_t* repairCost) {
    int b = z < 2 ? 10 : (z <= 3 ? 15 : 20);
    int c = type == kAttackBomb ? 3 : (type == kAttackArson ? 2 : 1);
    SetDamageLevel(c);
    SetPlotFlag(kPlotClosed, true);
    SetPlotFlag(kPlotOpen, false);
    int f = AttackSkill(type, attacker);
    int h;
    CEntity* runner = GetRunner();
    if (runner && runner->m_Kind == 30) {
        int g = type == kAttackBomb ? 4 : c;
        h = b * (f + 63) * ((GameRandom() % 21 + 80) * g) / 102400;
    } else {
        // A bomb with skill 32 and base 10 gives (32 + 3 * 10 * 63) / 630 = 3; the pending weeks
        // and 1 more are added below.
        h = (f + c * b * 63) / 630;
    }
    h += GetRepairTime() + 1;
    int cap = z == 1 ? 5 : (z > 3 ? 10 : 8);
    SetRepairTime(static_cast<uint8_t>(h > cap ? cap : h));
    // Arson and plain attacks weigh less than in AttackDamage: 3 and 1 here against 6 and 3 there.
    int o = type == kAttackBomb ? 10 : (type == kAttackArson ? 3 : 1);
    int64_t cost = costBase() * o * f * (GameRandom() % 21 + 80) / 63000;
    if (cost > *repairCost) *repairCost = static_cast<int32_t>(cost);
    return *repairCost;
}

// The open flag decides and the closed flag is made its opposite, so after this step exactly one
// of the two is set. The week marker is dropped at the same time.
void CPlot::UpdateWeeklyFlags() {
    uint16_t f = GetPlotFlags();
    if (f & kPlotOpen) f = static_cast<uint16_t>(f & ~kPlotClosed);
    else f = static_cast<uint16_t>(f | kPlotClosed);
    f = static_cast<uint16_t>(f & ~kPlotWeekMarker);
    SetPlotFlags(f);
}

// The order counts: the runner is settled first, then ruin and repair, and the flags are brought
// in line only when those steps have made their changes.
void CPlot::Tick() {
    SetDistrict(BlockDistrict() >> 4);
    CMapTile::Tick();
    CEntity* r = m_pRunner;
    // A dead or deleted runner is removed at once, and the favour and money steps are then left
    // out for this week.
    if (r && (r->GetStatus() == kDead || r->GetStatus() == kDeleted)) {
        SetRunner(nullptr);
    } else if (r) {
        if (m_pOwner && !r->IsGangMember() && !HasPlotFlag(kPlotFlag1) && !HasPlotFlag(kPlotFlag8))
            r->AddFavour(m_pOwner->m_GangNumber, -5);
        if (CGangLeader* l = AsGangLeader(r)) {
            // The base version of GetWeeklyYield is a negated running cost, so adding it charges
            // the leader.
            int32_t y = GetWeeklyYield();
            l->m_WeeklyBalance += y;
            l->m_RunningTotal += y;
        }
    }
    // Tested before the repair step, because the last repair week sets the level back to 0. A
    // municipal place keeps its runner even at level 3.
    if (GetDamageLevel() == 3 && GetKind() != kTileMunicipal) {
        ClearRunner();
        SetPlotFlag(kPlotAbandoned, true);
    }
    if (m_RepairTime > 0) {
        CMapCell* c = GetCell();
        // The in-list bit lets the layers be refreshed once, in the first week of a repair. The
        // last week clears it, so the next damage starts afresh.
        if (!IsInCellList()) {
            if (c) c->RefreshBuildingLayers(this);
            SetInCellList(1);
        }
        --m_RepairTime;
        if (m_RepairTime == 0) {
            if (c) c->RefreshBuildingRuin(this);
            SetInCellList(0);
            SetDamageLevel(0);
            SetShowingDamage(0);
        }
    }
    UpdateWeeklyFlags();
    // The runner is read from the field again, since the steps above may have removed the one held
    // in r.
    if (HasPlotFlag(kPlotHandOver) && m_pRunner && m_pRunner->m_Kind == 28)
        if (CGangLeader* boss = LeaderOf(m_pRunner)) boss->ReceiveObject(this);
}

// The week of a gang's place; 1 means it was handed to the leader. leader, stocks and repairCost
// may be null, and the steps that need them are skipped. The repair advances only with flag bit 1
// set and a cost given, so Attack's setting of that bit for human gangs makes them pay here.
int CPlot::GangWeek(CGangLeader* leader, uint16_t* stocks, int32_t* repairCost, bool) {
    if (m_RepairTime > 0) {
        CMapCell* c = GetCell();
        if (!IsInCellList()) {
            if (c) c->RefreshBuildingLayers(this);
            SetInCellList(1);
            if (stocks && leader && g_pCity) {
                // When the repair begins, the stocks move to the city's goods of this gang, and
                // zeroing them keeps them from being added twice. The mask holds the index in
                // 0..3.
                int g = leader->m_GangNumber & 3;
                for (int i = 0; i < 3; ++i)
                    if (stocks[i]) {
                        g_pCity->m_GangGoods[g][i] += stocks[i];
                        stocks[i] = 0;
                    }
            }
        }
        if (GetFlagBit1() && repairCost) {
            // Dividing the rest of the cost by the weeks left pays it off in full: 100 over 3
            // weeks gives 33, 33 and 34. The repair time is at least 1 here, so the division is
            // defined.
            int32_t x = *repairCost / m_RepairTime;
            if (leader) {
                // Level 4 lies above the levels 1 to 3 that attacks set, and its cost is booked as
                // construction instead of repair.
                if (GetDamageLevel() == 4) leader->m_ConstructionSpending += x;
                else leader->m_RepairSpending += x;
                leader->m_RunningTotal -= x;
            }
            *repairCost -= x;
            --m_RepairTime;
            if (m_RepairTime == 0) {
                if (c) c->RefreshBuildingRuin(this);
                SetInCellList(0);
                SetDamageLevel(0);
                SetShowingDamage(0);
                // Set before UpdateWeeklyFlags runs, so the place loses its closed flag in the
                // same week.
                SetPlotFlag(kPlotOpen, true);
            }
        }
    }
    UpdateWeeklyFlags();
    if (HasPlotFlag(kPlotHandOver) && leader) {
        leader->ReceiveObject(this);
        return 1;
    }
    return 0;
}

// The side is the owner's gang, or failing that the gang of a runner of kinds 28 to 31. With no
// gang (15), the law persons of kinds 17 to 20 count as defenders. The result never exceeds 15.
int CPlot::CountDefenders() {
    int side;
    if (m_pOwner) side = m_pOwner->m_GangNumber;
    else if (m_pRunner && m_pRunner->m_Kind >= 28 && m_pRunner->m_Kind <= 31) side = GangOf(m_pRunner);
    else side = 15;
    int n = 0;
    for (CMapObject* o = m_pObjects; o; o = o->m_pNext) {
        if (o->m_Kind >= 17 && o->m_Kind <= 20 && side == 15) ++n;
        else if (o->m_Kind >= 28 && o->m_Kind <= 31 && side != 15 && GangOf(dynamic_cast<CEntity*>(o)) == side) ++n;
    }
    return n > 15 ? 15 : n;
}

int CPlot::CountPolice() {
    int n = 0;
    for (CMapObject* o = m_pObjects; o; o = o->m_pNext)
        if (o->m_Kind == 17 || o->m_Kind == 18 || o->m_Kind == 33) ++n;
    return n;
}

// The cap keeps the result within one byte.
int CPlot::CountLawAndGang() {
    int n = 0;
    for (CMapObject* o = m_pObjects; o; o = o->m_pNext)
        if ((o->m_Kind >= 17 && o->m_Kind <= 20) || (o->m_Kind >= 28 && o->m_Kind <= 31)) ++n;
    return n > 255 ? 255 : n;
}

// The cost of empty land in the district plus a fifth, in whole numbers: 1000 gives 1200.
// EstimateValue uses it as its floor.
int32_t CPlot::GetDistrictValue() {
    if (!g_pCity) return 0;
    return g_pCity->m_Economy.m_EmptyLandCost.At(BlockDistrict() / 16, 0) * 6 / 5;
}

// A district byte of 0x30 means district 3 and gives 2500 + 3750 = 6250.
int32_t CPlot::GetLandValue() { return 2500 + 1250 * (BlockDistrict() / 16); }

int32_t CPlot::Vacate() {
    SetRunner(nullptr);
    return GetDistrictValue();
}

// Runner and owner go through their setters first, which corrects cell counts, territory and the
// leaders' lists. The fields are zeroed only afterwards, including the idle weeks that SetRunner
// may just have set to 4.
void CPlot::Clear() {
    SetRunner(nullptr);
    SetOwner(nullptr);
    m_WordA = 0;
    m_IdleWeeks = 0;
    m_RepairTime = 0;
    SetDamageLevel(0);
    SetPlotFlags(0);
    m_AttackCounts = 0;
    for (int g = 0; g < 4; ++g) SetGangLevel(g, 0);
}

// A cost is returned as a negative yield, cut to 16 bits: 50 in the table gives -50.
int32_t CPlot::GetWeeklyYield() {
    if (!g_pCity) return 0;
    return static_cast<int16_t>(-g_pCity->m_Economy.m_RunningCosts.At(GetDistrict(), 7));
}

// Fills at most one of the two pointers: premises use the illegal table, the other kinds the legal
// one. There a category's first row is the start and RecordKey() the offset within it, except for
// a business, whose key is the row itself. Without a city both pointers stay as EconomicsRef sets
// them.
EconomicsRef CPlot::GetEconomicsRecord() {
    EconomicsRef r;
    if (!g_pCity) return r;
    CEconomyTables& e = g_pCity->m_Economy;
    switch (GetKind()) {
        case kTilePlot: r.legal = e.GetRecord(e.m_nFirst[kCatEmptyLand]); break;
        case kTilePremises: r.illegal = g_pCity->m_IllegalEconomy.GetRecord(RecordKey()); break;
        case kTileBusiness: r.legal = e.GetRecord(RecordKey()); break;
        case kTileWarehouse: r.legal = e.GetRecord(e.m_nFirst[kCatWarehouse]); break;
        case kTileCharity: r.legal = e.GetRecord(e.m_nFirst[kCatCharity] + RecordKey()); break;
        case kTileMunicipal: r.legal = e.GetRecord(e.m_nFirst[kCatMunicipal] + RecordKey()); break;
        case kTileCivilian: r.legal = e.GetRecord(e.m_nFirst[kCatCivilian]); break;
        case kTileCityLimit: r.legal = e.GetRecord(e.m_nFirst[kCatHousing]); break;
        default: break;  // kinds 4 and 5 have no row of their own: none, never a text
    }
    return r;
}

// The pointer leads into the record's own string, so it must not be kept past a change of that
// text. A number outside 0..4 or a plot without a record gives "Unknown".
const char* CPlot::GetName(int n) {
    if (n < 0 || n > 4) return "Unknown";
    EconomicsRef r = GetEconomicsRecord();
    if (r.legal) return r.legal->m_apszTexts[n].c_str();
    if (r.illegal) return r.illegal->m_apszTexts[n].c_str();
    return "Unknown";
}

int CPlot::GetSizeClass() {
    if (!g_pCity) return 0;
    CEconomyTables& e = g_pCity->m_Economy;
    int row;
    switch (GetKind()) {
        case kTilePlot: case kTilePremises: case kTilePremises4: return 1;
        case kTileBusiness: case kTileGarage: row = RecordKey(); break;
        case kTileWarehouse: row = e.m_nFirst[kCatWarehouse]; break;
        case kTileCharity: row = e.m_nFirst[kCatCharity] + RecordKey(); break;
        case kTileMunicipal: row = e.m_nFirst[kCatMunicipal] + RecordKey(); break;
        // A tile linked to a main tile uses the main tile's key, so the parts of one building
        // agree on their size.
        case kTileCivilian: {
            CPlot* main = LinkedMain();
            row = e.m_nFirst[kCatCivilian] + (main ? main->RecordKey() : RecordKey());
            break;
        }
        case kTileCityLimit: row = e.m_nFirst[kCatHousing] + RecordKey(); break;
        default: return 0;
    }
    CEconomicsRecord* rec = e.GetRecord(row);
    return rec ? rec->m_bSizeClass : 0;
}

// x is a district byte whose high four bits choose the table row, so 0x35 means row 3. Income of
// premises follows the economy level in percent before the bonus is added: 200 at level 150 with
// bonus 10 gives 310. A civilian place ignores row and uses the first row of its category.
int32_t CPlot::EstimateIncome(int kind, int row, int x) {
    if (!g_pCity) return 0;
    int g = (x >> 4) & 15;
    CEconomyTables& e = g_pCity->m_Economy;
    if (kind == kTilePremises) {
        CIllegalBusinessRecord* r = g_pCity->m_IllegalEconomy.GetRecord(row);
        if (!r) return 0;
        return e.m_IncomeGroups.At(g, r->m_bIncomeGroup) * e.m_bEconomyLevel / 100 + r->m_bIncomeBonus;
    }
    if (kind == kTileBusiness || kind == kTileCivilian) {
        CEconomicsRecord* r = e.GetRecord(kind == kTileCivilian ? e.m_nFirst[kCatCivilian] : row);
        if (!r) return 0;
        return e.m_IncomeGroups.At(g, r->m_bIncomeGroup) + r->m_bIncomeBonus;
    }
    return 0;
}

// Chooses district and record just as EstimateIncome does, so that EstimateValue can subtract one
// from the other.
int32_t CPlot::EstimateCosts(int kind, int row, int x) {
    if (!g_pCity) return 0;
    int g = (x >> 4) & 15;
    CEconomyTables& e = g_pCity->m_Economy;
    if (kind == kTilePremises) {
        CIllegalBusinessRecord* r = g_pCity->m_IllegalEconomy.GetRecord(row);
        if (!r) return 0;
        return e.m_RunningCosts.At(g, r->m_bRunningCostColumn) + r->m_bRunningBonus;
    }
    if (kind == kTileBusiness || kind == kTileCivilian) {
        CEconomicsRecord* r = e.GetRecord(kind == kTileCivilian ? e.m_nFirst[kCatCivilian] : row);
        if (!r) return 0;
        // The legal rows add their weekly upkeep, as a running business pays it.
        return e.m_RunningCosts.At(g, r->m_bRunningCostColumn) + r->m_bRunningExtra;
    }
    return 0;
}

// Joins the net income in the middle of the record's district range with the net income in this
// plot's district. Some kinds return a price directly, without the floor at the end. -1 means no
// city or a kind that has no estimate.
int32_t CPlot::EstimateValue(int kind, int row) {
    if (!g_pCity) return -1;
    int D = BlockDistrict();
    // District 3 gives 90. A warehouse there is worth (90 * 400 / 15 * 3 + 6000) >> 2 = 13200 >> 2
    // = 3300.
    int d = (D / 16) * 5 + 75;
    CEconomyTables& e = g_pCity->m_Economy;
    int mid = 0;
    if (kind == kTilePremises) {
        if (CIllegalBusinessRecord* r = g_pCity->m_IllegalEconomy.GetRecord(row)) mid = (r->m_bDistrictMin + r->m_bDistrictMax) >> 1;
    } else if (kind == kTileBusiness || kind == kTileCivilian) {
        if (CEconomicsRecord* r = e.GetRecord(kind == kTileCivilian ? e.m_nFirst[kCatCivilian] : row))
            mid = (r->m_bDistrictMin + r->m_bDistrictMax) >> 1;
    }
    mid &= 0xFF;
    auto net = [&](int x) { return EstimateIncome(kind, row, x) - EstimateCosts(kind, row, x); };
    int32_t v;
    switch (kind) {
        case kTilePremises:
            if (row == 2 || row == 8) return d * 200 / 15 + 2000;
            // The middle district weighs four times as much as this one: nets of 100 and 60 give
            // 460 * 3 >> 2 = 345.
            v = ((net(mid) * 4 + net(D)) * 3) >> 2;
            break;
        case kTileBusiness: v = ((net(mid) * 2 + net(D)) * 9) >> 2; break;
        case kTileWarehouse: return ((d * 400 / 15) * 3 + 6000) >> 2;
        case kTileCharity: {
            CEconomicsRecord* r = e.GetRecord(row + e.m_nFirst[kCatCharity]);
            return r ? (D / 16 + 15) * r->m_nLandValue / 15 : 0;
        }
        case kTileCivilian: v = (net(mid) * 2 + net(D)) * 3; break;
        default: return -1;
    }
    // Naming the class in the call bypasses any override, so the floor is the plain land value
    // even for a derived plot.
    int32_t land = CPlot::GetDistrictValue();
    return v < land ? land : v;
}

// The answer depends on who looks: the player's gang flag decides how bare centre plots and
// premises appear, while the other kinds give the same category to everyone.
int CPlot::PlotCategory() {
    int pg = PlayerGangNumber();
    switch (GetKind()) {
        case kTilePlot:
            // The bare centre of a 5 x 5 block, such as column 7 and row 12, gives 8 until the
            // player's gang has its flag there. SetRunner sets that flag when the gang takes
            // another tile of the block.
            if (m_X % 5 == 2 && m_Y % 5 == 2 && !HasGangFlag(pg)) return 8;
            return IsVacant() ? 2 : 8;
        case kTilePremises: case kTilePremises4:
            // To anyone without the flag, premises give 8, just like a tile that has no category
            // of its own.
            if (HasGangFlag(pg)) return IsVacant() ? 2 : 9;
            return 8;
        case kTileBusiness: case kTileGarage:
            if (IsVacant()) return 2;
            // Keys above 116 share category 1 with the warehouses in use.
            return RecordKey() > 116 ? 1 : 0;
        case kTileWarehouse: return IsVacant() ? 2 : 1;
        case kTileCharity: return IsVacant() ? 2 : 5;
        case kTileMunicipal: return 6;
        case kTileCivilian: return 7;
        case kTileCityLimit: return 3;
        default: return 8;
    }
}

// Both numbers are compared as signed bytes, so a category of 255 equals -1. Without a record the
// category alone decides; with one, the tile must also be a plot with the same economics record.
int TileMatchesCategory(CMapTile* tile, int category, const EconomicsRef* record) {
    if (!tile) return 0;
    if (static_cast<int8_t>(tile->GetCategory()) != static_cast<int8_t>(category)) return 0;
    if (!record) return 1;
    CPlot* p = PlotOf(tile);
    return p && p->GetEconomicsRecord() == *record;
}

// Calls fn for the tiles that belong with the one at x, y. Business, garage and civilian tiles are
// grouped by their main tile, so two buildings in one 5 x 5 block stay apart. Warehouses,
// municipal and city limit tiles, and charities of size class 9, take all tiles of their kind in
// the block. For other kinds fn is not called at all.
void CPlot::VisitTiles(int x, int y, const std::function<void(CMapTile*)>& fn) {
    if (!g_pCity) return;
    CMapTile* t = g_pCity->GetTile(x, y);
    if (!t) return;
    int bx = x - x % 5, by = y - y % 5;
    uint8_t k = t->GetKind();
    if (k == kTileBusiness || k == kTileGarage || k == kTileCivilian) {
        CPlot* tp = PlotOf(t);
        CPlot* main = tp ? (tp->LinkedMain() ? tp->LinkedMain() : tp) : nullptr;
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                CMapTile* u = g_pCity->GetTile(bx + i, by + j);
                if (!u) continue;
                uint8_t uk = u->GetKind();
                if (uk != kTileBusiness && uk != kTileGarage && uk != kTileCivilian) continue;
                CPlot* up = PlotOf(u);
                CPlot* um = up ? (up->LinkedMain() ? up->LinkedMain() : up) : nullptr;
                // The main tile is held back here and passed to fn once, after the others.
                if (um == main && u != main) fn(u);
            }
        if (main) fn(main);
    } else if (k == kTileWarehouse || k == kTileMunicipal || k == kTileCityLimit ||
               (k == kTileCharity && PlotOf(t) && PlotOf(t)->GetSizeClass() == 9)) {
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                CMapTile* u = g_pCity->GetTile(bx + i, by + j);
                if (u && u->GetKind() == k) fn(u);
            }
    }
}

void CPlot::VisitBlock(CBitGrid& grid, int x, int y) {
    VisitTiles(x, y, [&](CMapTile* u) { grid.SetBit(u->m_X, u->m_Y); });
}

void CPlot::UnmarkBlock(CBitGrid& grid, int x, int y) {
    VisitTiles(x, y, [&](CMapTile* u) { grid.ClearBit(u->m_X, u->m_Y); });
}

// The table has a row of m_TilesWide entries for each map row: at width 200, tile (3, 2) is entry
// 403. Entries that are not 0 are kept, so the first value written to a tile wins.
void CPlot::FillBlock(int32_t* table, int x, int y, int32_t value) {
    if (!table || !g_pCity) return;
    int w = g_pCity->m_TilesWide;
    VisitTiles(x, y, [&](CMapTile* u) {
        int32_t& e = table[u->m_Y * w + u->m_X];
        if (e == 0) e = value;
    });
}

void CPlot::PlaceDebris() {
    if (!g_pCity) return;
    struct Side {
        int dx, dy, sx, sy, a, a2;
    };
    // Each row gives the step to a neighbour, the point on that neighbour's edge which touches
    // this plot, and two animation numbers two apart in the cycle of four. The street at x - 1
    // gets its debris at 95, 48, right beside this plot.
    static const Side kSides[4] = {{-1, 0, 95, 48, 0, 2}, {0, -1, 48, 95, 1, 3}, {1, 0, 0, 48, 2, 0}, {0, 1, 48, 0, 3, 1}};
    for (const Side& s : kSides) {
        CMapTile* n = g_pCity->GetTile(m_X + s.dx, m_Y + s.dy);
        if (!n || n->GetKind() != kTileStreet) continue;
        CMapObject* o = new CMapObject;
        o->m_Kind = 3;
        o->m_AnimSet = 31;
        o->m_Anim = static_cast<uint8_t>(s.a);
        o->m_Anim2 = static_cast<uint8_t>(s.a2);
        o->m_Pos.m_X = n->m_X;
        o->m_Pos.m_Y = n->m_Y;
        o->m_Pos.m_SubX = static_cast<uint8_t>(s.sx);
        o->m_Pos.m_SubY = static_cast<uint8_t>(s.sy);
        n->AddObject(o);
    }
}

// Levels 1 and 2 only raise the showing flag. Level 3 scatters debris and rewrites the pieces of
// the graphics record as a ruin; because the choice is random, a second call can give other
// pieces.
void CPlot::ShowDamage() {
    int level = GetDamageLevel();
    if (level == 1 || level == 2) {
        SetShowingDamage(1);
        return;
    }
    if (level != 3 || !g_pCity) return;
    PlaceDebris();
    CTileGraphic& gr = m_Graphics;
    int n = gr.GetLayerCount();
    if (n <= 0) return;
    // For each layer, the sides on which a neighbour stands at least that high. A neighbour of two
    // layers at y - 1 sets bit 8 in the first two masks. Streets and plots that are ruins
    // themselves count as open sides.
    std::vector<int> masks(static_cast<size_t>(n), 0);
    struct Nb {
        int dx, dy, bit;
    };
    static const Nb kNb[4] = {{0, -1, 8}, {1, 0, 4}, {-1, 0, 2}, {0, 1, 1}};
    for (const Nb& nb : kNb) {
        CMapTile* t = g_pCity->GetTile(m_X + nb.dx, m_Y + nb.dy);
        if (!t || t->GetKind() == kTileStreet) continue;
        if (IsBuilding(t->GetKind()))
            if (CPlot* p = PlotOf(t); p && p->GetDamageLevel() == 3) continue;
        int layers = t->GetGraphics()->GetLayerCount();
        for (int i = 0; i < n && i < layers; ++i) masks[static_cast<size_t>(i)] |= nb.bit;
    }
    gr.m_Pieces[static_cast<size_t>(n - 1)] = n == 1 ? g_pCity->m_RuinGraphicSingle : g_pCity->m_RuinGraphicMulti;
    gr.m_UpperCut = g_pCity->m_RuinSetting;
    gr.m_GroundCut = -1;
    // A flagged last layer (an odd raise: a roof over an upper piece) gives the storey below
    // the roof a table of its own; other records take the first-layer and storey tables only.
    const bool roofed = gr.m_Raises.size() >= static_cast<size_t>(n) && (gr.m_Raises[static_cast<size_t>(n - 1)] & 1);
    for (int i = 0; i < n - 1; ++i) {
        int table = i == 0 ? 0 : ((roofed && i == n - 2) ? 2 : 1);
        const std::vector<int16_t>& tab = g_pCity->m_RuinTables[table];
        int count = static_cast<int>(tab.size() / 16);
        if (count <= 0) continue;
        // A table is made of rows of 16 pieces, one for each mask from 0 to 15, and a random row
        // is taken. With 48 entries there are three rows; row 2 with mask 9 gives entry 41.
        int entry = (GameRandom() % count) * 16 + masks[static_cast<size_t>(i)];
        gr.m_Pieces[static_cast<size_t>(i)] = tab[static_cast<size_t>(entry)];
    }
}

// Runner and owner are copied as plain pointers, so cell counts, territory and the leaders' lists
// stay as they are. The kind is set last and is the bare plot whatever the source was.
void CPlot::AssignFrom(CMapTile& tile) {
    CMapTile::Assign(tile);
    if (CPlot* p = PlotOf(&tile)) {
        m_WordA = p->m_WordA;
        m_pRunner = p->m_pRunner;
        m_pOwner = p->m_pOwner;
        m_IdleWeeks = p->m_IdleWeeks;
        m_RepairTime = p->m_RepairTime;
        // Only the low 14 bits come from the source. Going through SetWordB keeps the flagged list
        // right should flag 8 change with them.
        SetWordB((m_WordB & ~0x3FFFu) | (p->m_WordB & 0x3FFFu));
        m_AttackCounts = p->m_AttackCounts;
        const uint32_t kCopied = 0x00FFFF01u;  // in-cell-list bit and the gang levels
        m_WordC = (m_WordC & ~kCopied) | (p->m_WordC & kCopied);
    }
    m_Kind = kTilePlot;
}

// The base part comes first, then 12 bytes whose order and widths must match Load. Runner and
// owner are not among them; SaveRefs writes those as ids.
int CPlot::Save(CBuffer& s) {
    int ok = CMapTile::Save(s);
    RecordOut<12> r;
    r.U8(static_cast<uint8_t>(m_WordA));
    r.U8(m_IdleWeeks);
    r.U8(m_RepairTime);
    r.U16(static_cast<uint16_t>(m_WordC >> 8));
    r.U8(static_cast<uint8_t>(GetDamageLevel()));
    r.U16(GetPlotFlags());
    r.U16(static_cast<uint16_t>(IsShowingDamage()));
    r.U8(m_AttackCounts);
    // The last byte packs bits 6 and 7 of the word into its bits 0 and 1, with flag bit 1 at bit 6
    // and the in-cell-list bit at bit 7. A field of 2 with both flags on gives 0xC2.
    r.U8(static_cast<uint8_t>(((m_WordC >> 6) & 3) | (GetFlagBit1() << 6) | (IsInCellList() << 7)));
    return ok & r.Put(s);
}

int CPlot::Load(CBuffer& s) {
    uint8_t a = 0, level = 0, c = 0;
    uint16_t levels = 0, flags = 0, shown = 0;
    int ok = CMapTile::Load(s);
    // Inside braces the reads run from left to right, which matters because each one moves the
    // stream on.
    ok &= AllInOrder(
        {GetU8(s, a), GetU8(s, m_IdleWeeks), GetU8(s, m_RepairTime), GetU16(s, levels), GetU8(s, level)});
    ok &= AllInOrder({GetU16(s, flags), GetU16(s, shown), GetU8(s, m_AttackCounts), GetU8(s, c)});
    m_WordA = (m_WordA & ~0xFFu) | a;
    m_WordC = (m_WordC & ~0x00FFFF00u) | (static_cast<uint32_t>(levels) << 8);
    SetDamageLevel(level);
    SetPlotFlags(flags);
    SetShowingDamage(shown ? 1 : 0);
    m_WordC = (m_WordC & ~0xC0u) | ((c & 3u) << 6);
    SetFlagBit1((c >> 6) & 1);
    SetInCellList((c >> 7) & 1);
    return ok;
}

// Each reference is the word 1 followed by the object's id, or a single 0 for none. The runner
// comes before the owner, as LoadRefs expects.
int CPlot::SaveRefs(CBuffer& s) {
    int ok = 1;
    CMapObject* refs[2] = {m_pRunner, m_pOwner};
    for (CMapObject* o : refs) {
        CEntity* e = dynamic_cast<CEntity*>(o);
        if (e)
            ok &= AllInOrder({PutU32(s, 1), PutI32(s, e->m_Id)});
        else ok &= PutU32(s, 0);
    }
    return ok;
}

// The ids are looked up among the objects the city already holds, so those must have been loaded
// before this runs.
int CPlot::LoadRefs(CBuffer& s) {
    int ok = 1;
    CMapObject* found[2] = {nullptr, nullptr};
    for (CMapObject*& f : found) {
        uint32_t present = 0;
        ok &= GetU32(s, present);
        if (ok && present) {
            int32_t id = 0;
            ok &= GetI32(s, id);
            f = g_pCity ? g_pCity->FindObjectById(id) : nullptr;
        }
    }
    // The fields are set directly. SetRunner and SetOwner would count the tile again and wipe the
    // gang levels, attack counts and idle weeks that Load has just restored.
    m_pRunner = dynamic_cast<CEntity*>(found[0]);
    m_pOwner = AsGangLeader(found[1]);
    return ok;
}
