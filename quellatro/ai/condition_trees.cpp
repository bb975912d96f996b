// The condition trees' stored form and their walk. The trees come from scenario files: a load
// takes a store only when every tree reads whole, and the walk ends with no result on a record
// number outside its tree or on more steps than the tree has records, so that no record cycle
// or stray number runs away.
#include "ai/condition_trees.h"

#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/saved_forms.h"
#include "foundation/buffer.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/stream_io.h"

using namespace mapio;

namespace {

int GangNumber(const CGangLeader* g) { return g->m_GangNumber & 3; }

int Clamp255(int v) { return std::clamp(v, 0, 255); }

int HalfUp(int v) { return (v + 1) / 2; }

/// Share of b in the pair, scaled to 0..170; `none` when both are 0.
int Share170(int64_t a, int64_t b, int none) {
    a = std::max<int64_t>(a, 0);
    b = std::max<int64_t>(b, 0);
    return a + b > 0 ? static_cast<int>(b * 170 / (a + b)) : none;
}

/// The sites of the business type that the gang holds: its premises in mode 2, else the
/// buildings it runs.
int CountSitesOfType(CGangLeader* g, int mode, int type) {
    int n = 0;
    for (CMapTile* t : mode == 2 ? g->m_Premises : g->m_RunBuildings) {
        auto* plot = PlotOf(t);
        if (plot && plot->RecordKey() == type) ++n;
    }
    return n;
}

/// The tile is a building the gang owns or runs.
bool HeldBy(CMapTile* t, CGangLeader* g) {
    auto* plot = PlotOf(t);
    if (!plot) return false;
    if (plot->GetOwner() == g) return true;
    CEntity* runner = plot->GetRunner();
    if (runner == g) return true;
    const CGangMember* m = AsGangMember(runner);
    return m && m->m_pBoss == g;
}

}  // namespace

const CConditionTree* CConditionTreeStore::GetTree(int n) const {
    return n >= 1 && n <= GetTreeCount() ? &m_Trees[n - 1] : nullptr;
}

int CConditionTreeStore::Save(CBuffer& s) const {
    int ok = PutU8(s, static_cast<uint8_t>(m_Trees.size()));
    for (const CConditionTree& t : m_Trees) {
        ok &= PutU8(s, t.m_Id);
        ok &= PutU8(s, static_cast<uint8_t>(t.m_Records.size()));
        for (const auto& r : t.m_Records) ok &= s.Write(r.data(), 8);
    }
    return ok;
}

int CConditionTreeStore::Load(CBuffer& s) {
    uint8_t count = 0;
    if (!GetU8(s, count)) return 0;
    std::vector<CConditionTree> trees(count);
    for (CConditionTree& t : trees) {
        uint8_t records = 0;
        if (!GetU8(s, t.m_Id) || !GetU8(s, records) || uint32_t(records) * 8 > savedforms::BytesLeft(s)) return 0;
        t.m_Records.resize(records);
        for (auto& r : t.m_Records)
            if (!s.Read(r.data(), 8)) return 0;
    }
    m_Trees = std::move(trees);
    m_pCurrent = nullptr;
    return 1;
}

int CConditionTreeStore::Strength(CGangLeader* a, CGangLeader* b) {
    const int territoryA = a->m_Territory.CountSet(), territoryB = b->m_Territory.CountSet();
    const int m = Share170(a->GetManpower(), b->GetManpower(), 85);
    const int c = Share170(a->m_Cash, b->m_Cash, territoryA + territoryB);
    const int t = Share170(territoryA, territoryB, 0);
    return std::min(255, HalfUp(m + c + t));
}

int CConditionTreeStore::Measure(const std::array<uint8_t, 8>& r) {
    CGangLeader* a = m_pGangA;
    CGangLeader* b = m_pGangB;
    if (!a || !b) return kNoResult;
    const int na = GangNumber(a);
    int v = 0;
    switch (r[1]) {
        case 1: v = Clamp255(b->GetHostility(na)); break;
        case 2: v = b->m_Character.m_Aggression; break;
        case 3: v = b->m_AttitudeSeeds[na]; break;
        case 4: v = Strength(a, b); break;
        case 5: {
            // Each gang's standing against C: its own push (aggression, hostility and attitude
            // towards C) less C's push back (C's hostility towards it and C's strength against it).
            // The lower standing is the outcome's side: 0 when A stands below B, 2 above, 1 level.
            CGangLeader* c = m_pGangC;
            if (!c) return kNoResult;
            const int nc = GangNumber(c);
            auto standing = [&](CGangLeader* x) {
                return x->m_Character.m_Aggression + Clamp255(x->GetHostility(nc)) + x->m_AttitudeSeeds[nc] -
                       Clamp255(c->GetHostility(GangNumber(x))) - Strength(x, c);
            };
            const int sa = standing(a), sb = standing(b);
            return sa < sb ? 0 : sa > sb ? 2 : 1;
        }
        case 6: {
            // B's share of the pair's sites of the type, on the 0..255 scale of the range bytes.
            const int ta = CountSitesOfType(a, m_Mode, m_Value), tb = CountSitesOfType(b, m_Mode, m_Value);
            v = ta + tb > 0 ? tb * 255 / (ta + tb) : 0;
            break;
        }
        case 7: {
            // The share of the marked blocks' inner nine tiles that B owns or runs.
            int marked = 0, held = 0;
            for (int by = 0; by < m_Area.GetHeight(); ++by)
                for (int bx = 0; bx < m_Area.GetWidth(); ++bx) {
                    if (!m_Area.TestBit(bx, by)) continue;
                    ++marked;
                    for (int y = 1; y <= 3; ++y)
                        for (int x = 1; x <= 3; ++x)
                            if (g_pCity && HeldBy(g_pCity->GetTile(bx * 5 + x, by * 5 + y), b)) ++held;
                }
            v = marked ? held * 255 / (marked * 9) : 0;
            break;
        }
        case 8: {
            const uint8_t status = a->m_abStance[GangNumber(b)];
            if ((status == kPeace || status == kCeaseFire) && r[6] != 0) return r[7] == 0 ? 1 : 0;
            return 2;
        }
        case 9: v = HalfUp(b->m_AttitudeSeeds[na] + b->m_Character.m_Aggression); break;
        case 10: v = HalfUp(Strength(a, b) + Clamp255(b->GetHostility(na))); break;
        case 11:
            for (uint64_t rec : b->m_RelationRecords)
                if ((rec & 0xFF) == static_cast<uint64_t>(na) && v < 3) ++v;
            break;
        default: return kNoResult;
    }
    if (v < r[7]) return 0;
    if (v < r[6]) return 1;
    return 2;
}

int CConditionTreeStore::Walk(int n) {
    if (n < 1 || n > GetTreeCount() || m_Trees[n - 1].m_bBusy) return kNoResult;
    CConditionTree& tree = m_Trees[n - 1];
    tree.m_bBusy = 1;
    const int records = static_cast<int>(tree.m_Records.size());
    int result = kNoResult;
    for (int at = 1, steps = 0;;) {
        if (at < 1 || at > records || ++steps > records) break;
        const std::array<uint8_t, 8>& r = tree.m_Records[at - 1];
        m_pCurrent = &r;
        int outcome;
        if (r[2] & 0x80) {
            const int sub = Walk(r[1]);
            if (sub == kNoResult) break;
            if (sub >= 4) {
                result = 0;
                break;
            }
            outcome = sub;
        } else {
            outcome = Measure(r);
            if (outcome == kNoResult) break;
        }
        // Outcomes 0, 1, 2 read bytes 5, 4, 3 with letter bits 0, 1, 2 and star bits 3, 4, 5.
        const uint8_t next = r[5 - outcome];
        if (r[2] & (1u << outcome)) {
            result = next <= kLetterU ? next + ((r[2] & (8u << outcome)) ? 4 : 0) : kNoResult;
            break;
        }
        if (next == 0) {
            result = outcome;
            break;
        }
        at = next;
    }
    tree.m_bBusy = 0;
    m_pCurrent = nullptr;
    return result;
}
