// The person names: per ethnic group a list of male and female first names and one of
// surnames, and a shared nickname list, read from the packed "Data\Names\Names.dat". Marks of
// the combinations in use keep names from repeating until all are used; they are saved with
// the game.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/bit_grid.h"

class CBuffer;

/// One ethnic group's names and the marks of its combinations in use.
struct CNameGroup {
    std::vector<std::string> m_MaleNames;
    std::vector<std::string> m_FemaleNames;
    std::vector<std::string> m_Surnames;
    int32_t m_nMaleCount = 0;
    int32_t m_nFemaleCount = 0;
    int32_t m_nSurnameCount = 0;
    CBitGrid m_MaleMarks;    // male-name count x surname count
    CBitGrid m_FemaleMarks;  // female-name count x surname count
};

class CNameTable {
public:
    /// Reads "Data\Names\Names.dat"; 1 when every read succeeded.
    int Load();
    /// The same from another packed file.
    int LoadFile(const char* fileName);
    /// Draws an unused first-name and surname combination of the group and sex and marks it.
    void PickName(uint8_t& first, uint8_t& surname, int group, int female);
    /// Kind 1 a first name of the sex, 2 a surname of the group, 3 a nickname; any other
    /// kind, or an index beyond its list, gives an empty text.
    const char* GetName(int index, int group, int kind, int female) const;
    /// GameRandom % the nickname count (0 and no draw without nicknames).
    uint8_t RandomNickname();
    void ClearMarks();
    /// Each group's male grid, then its female grid, in the grids' saved form.
    int SaveMarks(CBuffer& s) const;
    int LoadMarks(CBuffer& s);
    void Free();

    int32_t m_nGroupCount = 0;
    std::vector<CNameGroup> m_Groups;
    std::vector<std::string> m_Nicknames;
    int32_t m_nNicknameCount = 0;
};
