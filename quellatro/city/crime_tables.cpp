// The crime-kind rows and the hit and damage tables.
#include "city/crime_tables.h"

#include "city/table_text.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "foundation/random.h"
#include "host/log.h"

using namespace tabletext;

namespace {

// Bounds on what a combat file may claim; the default tables hold a few dozen entries.
constexpr int32_t kMaxCombatRows = 256;
// Together with the row limit this caps a file at 256 x 8192 = 2,097,152 numbers, so a bad length
// cannot ask for a huge allocation.
constexpr int32_t kMaxCombatRowLength = 8192;

// Expects a row count, then for each row its length and that many numbers. A refused count leaves
// the outputs untouched, but a refused length leaves count and the earlier rows filled in, so a
// result of 0 does not mean empty tables.
int ReadRows(const char* fileName, std::vector<std::vector<int32_t>>& rows, std::vector<int32_t>& lengths,
             int32_t& count) {
    CBuffer b;
    if (!LoadFile(b, fileName)) return 0;
    int32_t n = 0;
    int ok = ReadI32(b, n);
    if (!ok || n < 0 || n > kMaxCombatRows) {
        HOST_LOG("tables", Warning, "%s: row count %d refused", fileName, n);
        return 0;
    }
    count = n;
    rows.assign(size_t(n), {});
    lengths.assign(size_t(n), 0);
    for (int32_t r = 0; r < n; ++r) {
        int32_t length = 0;
        ok &= ReadI32(b, length);
        if (length < 0 || length > kMaxCombatRowLength) {
            HOST_LOG("tables", Warning, "%s: row %d of length %d refused", fileName, r, length);
            return 0;
        }
        lengths[size_t(r)] = length;
        rows[size_t(r)].assign(size_t(length), 0);
        for (int32_t& v : rows[size_t(r)]) ok &= ReadI32(b, v);
    }
    return ok;
}

}  // namespace

// The calls consume the buffer, so their order is the file's field order. Braced lists evaluate
// left to right, which ordinary function arguments do not promise. The sort rank is read before
// the texts, unlike its place in the struct.
int CCrimeKind::Read(CBuffer& b) {
    int ok = AllInOrder({ReadI32(b, m_nBaseEffort), ReadI32(b, m_nMinTeam), ReadI32(b, m_nMaxTeam)});
    ok &= AllInOrder({ReadU8(b, m_bEventWeight), ReadU8(b, m_bSeriousness), ReadU8(b, m_bEventStage)});
    ok &= AllInOrder({ReadU8(b, m_bReportCode), ReadU8(b, m_bReportCodeLong), ReadU8(b, m_bSortRank)});
    ok &= ReadText(b, m_szName, kTextFieldMax, "crime");
    ok &= ReadText(b, m_szDescription, kTextFieldMax, "crime");
    return ok;
}

void CCrimeKind::FreeTexts() {
    m_szName.clear();
    m_szDescription.clear();
}

int ReadCrimeKinds(CCrimeKind (&kinds)[kCrimeKindCount], const char* fileName) {
    CBuffer b;
    const int loaded = LoadFile(b, fileName);
    // Rows the file does not hold stay as constructed: all zero with no texts.
    int ok = loaded;
    for (CCrimeKind& k : kinds) {
        k = CCrimeKind{};
        if (loaded) ok &= k.Read(b);
    }
    return ok;
}

int CCombatTables::Load() { return LoadFiles("Data\\Hit Table.txt", "Data\\Damage Table.txt"); }

// Both files are tried even if the first fails, and whatever was read stays in place when the
// result is 0.
int CCombatTables::LoadFiles(const char* hitFile, const char* damageFile) {
    Free();
    const int hit = ReadRows(hitFile, m_HitRows, m_HitRowLengths, m_nHitRowCount);
    const int damage = ReadRows(damageFile, m_DamageRows, m_DamageRowLengths, m_nDamageRowCount);
    return hit & damage;
}

void CCombatTables::Free() {
    m_HitRows.clear();
    m_HitRowLengths.clear();
    m_nHitRowCount = 0;
    m_DamageRows.clear();
    m_DamageRowLengths.clear();
    m_nDamageRowCount = 0;
}

// Several kinds share a row: 4 and 5 use row 5, 9 and 10 use row 0. No kind maps to row 4. The -1
// for other kinds makes the lookups return 0.
int CCombatTables::WeaponRow(int weaponKind) {
    switch (weaponKind) {
        case 1: return 2;
        case 2: return 3;
        case 3: return 1;
        case 4:
        case 5: return 5;
        case 9:
        case 10: return 0;
        case 11: return 6;
        default: return -1;
    }
}

// Checks against the vectors' real sizes, not the separate count and length members.
int32_t CCombatTables::Entry(const std::vector<std::vector<int32_t>>& rows, int row, uint32_t index) {
    if (row < 0 || size_t(row) >= rows.size()) return 0;
    const std::vector<int32_t>& r = rows[size_t(row)];
    return index < r.size() ? r[index] : 0;
}

// The distance is cut to a byte, so 256 reads entry 0, whereas GetHitByRow does not wrap and gives
// 0 for a negative distance.
int32_t CCombatTables::GetHit(int weaponKind, int distance) const {
    return Entry(m_HitRows, WeaponRow(weaponKind), static_cast<uint8_t>(distance));
}

int32_t CCombatTables::GetDamage(int weaponKind, int distance) const {
    const int row = WeaponRow(weaponKind);
    if (row < 0 || size_t(row) >= m_DamageRows.size()) return 0;
    // Each distance owns eight entries: distance 3 starts at 24 and draws from 24 to 31. The byte
    // wraps every 32 distances, so 33 starts at 8, matching the & 31 below.
    const uint8_t start = static_cast<uint8_t>(distance * 8);
    if (start >= m_DamageRows[size_t(row)].size()) return 0;
    const int32_t r = GameRandom();
    // A row whose length is no multiple of eight ends inside the last distance's entries:
    // those beyond it give 0.
    return Entry(m_DamageRows, row, (static_cast<uint32_t>(distance) & 31) * 8 + uint32_t(r & 7));
}

int32_t CCombatTables::GetHitByRow(int row, int distance) const {
    if (distance < 0) return 0;
    return Entry(m_HitRows, row, static_cast<uint32_t>(distance));
}

// Takes the first entry's index, not a distance. The sum wraps at 256: first 250 with a draw of 7
// reads entry 1.
int32_t CCombatTables::GetDamageByRow(int row, int first) const {
    if (row < 0 || size_t(row) >= m_DamageRows.size()) return 0;
    const uint8_t start = static_cast<uint8_t>(first);
    if (start >= m_DamageRows[size_t(row)].size()) return 0;
    // Drawn only after the checks, so a lookup refused above does not advance the game's random
    // sequence.
    const int32_t r = GameRandom();
    return Entry(m_DamageRows, row, (uint32_t(start) + uint32_t(r & 7)) & 255);
}
