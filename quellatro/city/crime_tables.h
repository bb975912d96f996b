// The crime-kind table, whose row k is both order type k of the gang orders and crime kind k
// of the law's crime events, and the combat tables: per weapon row and distance, the chance
// that a shot hits and the damage codes a hit draws from. Both are read when the city is made
// and never saved.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CBuffer;

/// Rows of the crime-kind table, and of the order types it also serves.
inline constexpr int kCrimeKindCount = 61;

/// One kind of deed.
struct CCrimeKind {
    int32_t m_nBaseEffort = 0;   // base cost of an order of the type
    int32_t m_nMinTeam = 0;      // fewest persons an order of the type needs
    int32_t m_nMaxTeam = 0;      // most persons the order dialogs let the player assign
    uint8_t m_bEventWeight = 0;  // copied into every crime event of the kind
    uint8_t m_bSeriousness = 0;  // weight in the judges' and attorneys' bribe and witness values
    uint8_t m_bEventStage = 0;   // stage a new crime event of the kind starts with
    uint8_t m_bReportCode = 0;   // entry the order writes into the last-week report
    uint8_t m_bReportCodeLong = 0;  // the same for the four-stage form of the order
    std::string m_szName;
    std::string m_szDescription;
    uint8_t m_bSortRank = 0;  // lower ranks sort first in a gang's task lists

    /// Reads one row of the crime file; 1 when every number and both texts were read.
    int Read(CBuffer& b);
    void FreeTexts();
};

/// Reads the 61 rows of a crime file into the table, in row order; the AND of the rows.
int ReadCrimeKinds(CCrimeKind (&kinds)[kCrimeKindCount], const char* fileName);

class CCombatTables {
public:
    /// Frees what it held, then reads "Data\Hit Table.txt" and "Data\Damage Table.txt"; 1 when
    /// both files and all their numbers were read.
    int Load();
    /// The same from two named files (the data builder's tests).
    int LoadFiles(const char* hitFile, const char* damageFile);
    void Free();

    /// The hit value of a weapon kind at a distance in tiles; 0 without a row or beyond it.
    int32_t GetHit(int weaponKind, int distance) const;
    /// A damage code drawn from the eight entries of the distance (one draw); 0 without a row
    /// or beyond it, and then nothing is drawn.
    int32_t GetDamage(int weaponKind, int distance) const;
    int32_t GetHitByRow(int row, int distance) const;
    int32_t GetDamageByRow(int row, int first) const;

    /// The table row of a weapon kind, or -1.
    static int WeaponRow(int weaponKind);

    std::vector<std::vector<int32_t>> m_HitRows;
    int32_t m_nHitRowCount = 0;
    std::vector<int32_t> m_HitRowLengths;
    int32_t m_nDamageRowCount = 0;
    std::vector<std::vector<int32_t>> m_DamageRows;
    std::vector<int32_t> m_DamageRowLengths;

private:
    // The entry of a row, or 0 for a row or index outside the table.
    static int32_t Entry(const std::vector<std::vector<int32_t>>& rows, int row, uint32_t index);
};
