// Drawing a new member's Intelligence and skills from the character-generation profiles.
#include "city/char_gen.h"

#include "city/table_text.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "foundation/random.h"
#include "host/log.h"
#include "map/people.h"

using namespace tabletext;

namespace {
constexpr int32_t kMaxProfiles = 1024;
// A weight or value beyond these is refused: the sum of every weight, and a base plus a drawn
// part of its range, then stay far within 32 bits.
constexpr int32_t kMaxWeight = 1 << 20;
constexpr int32_t kMaxValue = 1 << 20;

bool Holds(int32_t v, int32_t low, int32_t high) { return v >= low && v <= high; }

bool ProfileHolds(const CCharGenProfile& p) {
    if (!Holds(p.m_nWeight, 0, kMaxWeight) || !Holds(p.m_nIntelligenceBase, -kMaxValue, kMaxValue) ||
        !Holds(p.m_nIntelligenceRange, -kMaxValue, kMaxValue))
        return false;
    for (int i = 0; i < 10; ++i)
        if (!Holds(p.m_anSkillBase[i], -kMaxValue, kMaxValue) || !Holds(p.m_anSkillRange[i], -kMaxValue, kMaxValue))
            return false;
    return true;
}
}  // namespace

int CCharGenTable::Load(const char* fileName) {
    Free();
    CBuffer b;
    if (!LoadFile(b, fileName)) return 0;
    int32_t count = 0;
    int ok = ReadI32(b, count);
    if (count < 0 || count > kMaxProfiles) {
        HOST_LOG("tables", Warning, "%s: profile count %d refused", fileName, count);
        return 0;
    }
    m_nCount = count;
    m_Profiles.assign(size_t(count), CCharGenProfile{});
    for (CCharGenProfile& p : m_Profiles) {
        ok &= AllInOrder(
            {ReadI32(b, p.m_nWeight), ReadI32(b, p.m_nIntelligenceBase), ReadI32(b, p.m_nIntelligenceRange)});
        for (int i = 0; i < 10; ++i)
            ok &= AllInOrder({ReadI32(b, p.m_anSkillBase[i]), ReadI32(b, p.m_anSkillRange[i])});
        if (!ProfileHolds(p)) {
            HOST_LOG("tables", Warning, "%s: a profile's weight or values out of range", fileName);
            p = CCharGenProfile{};
            ok = 0;
        }
        m_nTotalWeight += p.m_nWeight;
    }
    return ok;
}

void CCharGenTable::Apply(CGangMember* person, int profile) {
    if (!person) return;
    if (profile == -1) {
        // A table without weight cannot be drawn from: the person keeps his values.
        if (m_nTotalWeight <= 0 || m_nCount <= 0) return;
        int32_t r = GameRandom() % m_nTotalWeight;
        profile = 0;
        // The walk ends as soon as r reaches 0, so a draw equal to a running sum of weights
        // lands on the next profile, whatever its weight.
        while (r != 0 && profile < m_nCount) {
            const int32_t w = m_Profiles[size_t(profile)].m_nWeight;
            if (r < w) break;
            r -= w;
            ++profile;
        }
    }
    if (profile < 0 || profile >= m_nCount) return;
    const CCharGenProfile& p = m_Profiles[size_t(profile)];
    if (p.m_nIntelligenceRange > 0)
        person->m_bIntelligence = static_cast<uint8_t>(p.m_nIntelligenceBase + GameRandom() % p.m_nIntelligenceRange);
    CHood* hood = AsHood(person);
    if (!hood) return;
    for (int i = 0; i < 10; ++i)
        if (p.m_anSkillRange[i] > 0)
            hood->m_Skills[i] = static_cast<uint8_t>(p.m_anSkillBase[i] + GameRandom() % p.m_anSkillRange[i]);
}

void CCharGenTable::Free() {
    m_Profiles.clear();
    m_nCount = 0;
    m_nTotalWeight = 0;
}
