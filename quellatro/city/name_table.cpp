// Reading the names file, handing out unused name combinations and the marks' saved form.
#include "city/name_table.h"

#include <cstring>

#include "foundation/in_order.h"
#include "foundation/packed_file.h"
#include "foundation/random.h"
#include "host/log.h"
#include "map/stream_io.h"

using namespace mapio;

namespace {

// A name field of the file: a zero-terminated text in 32 bytes.
constexpr uint32_t kNameField = 32;
// Persons keep the group in four bits and each index in a byte.
constexpr int32_t kMaxGroups = 16;
constexpr int32_t kMaxNames = 256;

// A counted list of name fields; the count is checked against the bytes left.
int ReadNames(CBuffer& b, std::vector<std::string>& names, int32_t& count) {
    names.clear();
    count = 0;
    int32_t n = 0;
    if (!GetI32(b, n)) return 0;
    const uint32_t left = b.GetSize() - b.GetPosition();
    if (n < 0 || n > kMaxNames || uint32_t(n) * kNameField > left) {
        HOST_LOG("tables", Warning, "Names.dat: a list of %d names refused", n);
        return 0;
    }
    char field[kNameField];
    for (int32_t i = 0; i < n; ++i) {
        if (!b.Read(field, kNameField)) return 0;
        names.emplace_back(field, strnlen(field, kNameField));
    }
    count = n;
    return 1;
}

}  // namespace

int CNameTable::Load() { return LoadFile("Data\\Names\\Names.dat"); }

int CNameTable::LoadFile(const char* fileName) {
    Free();
    if (!fileName) return 0;
    CPackedFile f;
    char name[260];
    std::strncpy(name, fileName, sizeof name - 1);
    name[sizeof name - 1] = 0;
    if (!f.Load(name, 0)) return 0;
    f.Seek(0);
    int32_t groups = 0;
    if (!GetI32(f, groups) || groups < 0 || groups > kMaxGroups) {
        HOST_LOG("tables", Warning, "%s: group count %d refused", fileName, groups);
        return 0;
    }
    // The unpacked data may end in a few stray bytes; the counts say where the records end.
    for (int32_t g = 0; g < groups; ++g) {
        CNameGroup group;
        int ok = ReadNames(f, group.m_MaleNames, group.m_nMaleCount);
        ok = ok && ReadNames(f, group.m_FemaleNames, group.m_nFemaleCount);
        ok = ok && ReadNames(f, group.m_Surnames, group.m_nSurnameCount);
        if (!ok) return 0;
        group.m_MaleMarks.Resize(group.m_nMaleCount, group.m_nSurnameCount);
        group.m_FemaleMarks.Resize(group.m_nFemaleCount, group.m_nSurnameCount);
        m_Groups.push_back(std::move(group));
        m_nGroupCount = g + 1;
    }
    return ReadNames(f, m_Nicknames, m_nNicknameCount);
}

void CNameTable::PickName(uint8_t& first, uint8_t& surname, int group, int female) {
    if (group < 0 || group >= m_nGroupCount) return;
    CNameGroup& g = m_Groups[size_t(group)];
    const int32_t F = female ? g.m_nFemaleCount : g.m_nMaleCount;
    const int32_t S = g.m_nSurnameCount;
    // Without a name of the sex or a surname there is nothing to draw.
    if (F <= 0 || S <= 0) return;
    CBitGrid& marks = female ? g.m_FemaleMarks : g.m_MaleMarks;
    int32_t f = GameRandom() % F;
    int32_t s = GameRandom() % S;
    int32_t steps = 0;
    while (marks.TestBit(f, s)) {
        if (++f == F) {
            f = 0;
            if (++s == S) s = 0;
        }
        // Every combination is in use: they all become free again.
        if (++steps > F * S) marks.ClearAll();
    }
    marks.SetBit(f, s);
    first = static_cast<uint8_t>(f);
    surname = static_cast<uint8_t>(s);
}

const char* CNameTable::GetName(int index, int group, int kind, int female) const {
    const std::vector<std::string>* list = nullptr;
    if (kind == 3) {
        list = &m_Nicknames;
    } else if ((kind == 1 || kind == 2) && group >= 0 && group < m_nGroupCount) {
        const CNameGroup& g = m_Groups[size_t(group)];
        list = kind == 2 ? &g.m_Surnames : (female ? &g.m_FemaleNames : &g.m_MaleNames);
    }
    if (!list || index < 0 || size_t(index) >= list->size()) return "";
    return (*list)[size_t(index)].c_str();
}

uint8_t CNameTable::RandomNickname() {
    if (m_nNicknameCount <= 0) return 0;
    return static_cast<uint8_t>(GameRandom() % m_nNicknameCount);
}

void CNameTable::ClearMarks() {
    for (CNameGroup& g : m_Groups) {
        g.m_MaleMarks.ClearAll();
        g.m_FemaleMarks.ClearAll();
    }
}

int CNameTable::SaveMarks(CBuffer& s) const {
    int ok = 1;
    for (const CNameGroup& g : m_Groups) ok &= AllInOrder({g.m_MaleMarks.Save(&s), g.m_FemaleMarks.Save(&s)});
    return ok;
}

int CNameTable::LoadMarks(CBuffer& s) {
    int ok = 1;
    for (CNameGroup& g : m_Groups) {
        for (CBitGrid* marks : {&g.m_MaleMarks, &g.m_FemaleMarks}) {
            CBitGrid loaded;
            if (!loaded.Load(&s)) return 0;
            // Marks of another set of names (a save made with other data) are not taken.
            if (loaded.GetWidth() != marks->GetWidth() || loaded.GetHeight() != marks->GetHeight()) {
                ok = 0;
                continue;
            }
            *marks = loaded;
        }
    }
    return ok;
}

void CNameTable::Free() {
    m_Groups.clear();
    m_nGroupCount = 0;
    m_Nicknames.clear();
    m_nNicknameCount = 0;
}
