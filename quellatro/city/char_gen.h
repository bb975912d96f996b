// The character-generation table: weighted profiles from which a new hood's Intelligence and
// ten skills are drawn, read from "data\Character Generation.txt".
#pragma once

#include <cstdint>
#include <vector>

class CGangMember;

/// One profile: its weight, then a base and a range for the Intelligence and each skill.
struct CCharGenProfile {
    int32_t m_nWeight = 0;
    int32_t m_nIntelligenceBase = 0;
    int32_t m_nIntelligenceRange = 0;
    int32_t m_anSkillBase[10] = {};   // in skill order
    int32_t m_anSkillRange[10] = {};
};

class CCharGenTable {
public:
    /// Reads the table; 1 when every number was read (a short file still leaves every profile
    /// allocated).
    int Load(const char* fileName);
    /// Gives the person an Intelligence, and skills for kinds 28, 29 and 31, from a profile;
    /// -1 draws the profile by weight first.
    void Apply(CGangMember* person, int profile);
    void Free();

    int32_t m_nTotalWeight = 0;
    int32_t m_nCount = 0;
    std::vector<CCharGenProfile> m_Profiles;
};
