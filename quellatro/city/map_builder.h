// Work data of the new-city map builder: the build grid of 40 x 32 blocks (a district value
// and the landmark that claims the block) and the commercial and industrial landmarks whose
// discs of falling values grow into districts.
#pragma once

#include <cstdint>

/// One block of the build grid.
struct CBuildCell {
    uint8_t m_Value = 0;
    uint8_t m_Owner = 255;  ///< 255 free, 254 decided, 0..11 claimed by that landmark
};

inline constexpr uint8_t kBuildFree = 255;
inline constexpr uint8_t kBuildLocked = 254;

/// A landmark: a centre block, a value falling off with the distance, and a quota of blocks.
struct CLandmark {
    int32_t m_Radius = 1;
    int32_t m_RowOffset = 0, m_Span = 0, m_Step = 0, m_SpanStep = 0, m_Error = 0;
    int32_t m_Count = 0;
    int32_t m_CentreX = 0, m_CentreY = 0;
    int32_t m_Peak = 0;
    int32_t m_Quota = 0;
    int32_t m_Spread = 0;
    int32_t m_Floor = 0;
    int32_t m_BlockType = 0;
};

inline constexpr int kMaxLandmarks = 12;

// Places in city::m_LandmarkSites.
inline constexpr int kSiteCommercial = 0;   // four
inline constexpr int kSiteStores = 4;       // six
inline constexpr int kSiteRadio = 10;       // four
inline constexpr int kSiteNewspaper = 14;   // four
inline constexpr int kSiteChurches = 18;    // four
inline constexpr int kSiteOrphanage = 22;
inline constexpr int kSiteSchools = 23;     // four
inline constexpr int kSiteDocksSearch = 27;
inline constexpr int kSiteStation = 28;
inline constexpr int kSiteDocks = 29;
// Places in city::m_CivicSites.
inline constexpr int kCivicBank = 6;

/// The docks' economics record.
inline constexpr int kDocksRecord = 124;

/// The blocks the eleven commercial landmarks claim (bank, six stores, four corner sites)
/// for a total t and a core x; they add up to t.
void CommercialQuotas(int t, int x, int quotas[11]);
