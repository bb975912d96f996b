// Reading a face database: the head tables, then the head groups and the heads.
#include "screens/face_set.h"

#include <cstring>

#include "foundation/buffer.h"
#include "shell/session_trace.h"

using namespace headfile;

CFaceSet* g_pFaceSet = nullptr;

int32_t CHeadEntry::OptionCount(int layer) const {
    if (layer < 0 || size_t(layer) >= m_OptionCounts.size()) return 0;
    return m_OptionCounts[size_t(layer)];
}

CFaceSet::CFaceSet(host::Window* mainWindow) : m_pWindow(mainWindow) {}
CFaceSet::~CFaceSet() = default;

int CFaceSet::Load(const char* databaseFile, const char* folder, int width, int height) {
    m_Width = width;
    m_Height = height;
    m_Folder = folder ? folder : "";
    SessionTrace("CFaceSet::Load %s", databaseFile ? databaseFile : "");
    if (!databaseFile) return 0;
    CBuffer b;
    char name[260];
    std::strncpy(name, databaseFile, sizeof name - 1);
    name[sizeof name - 1] = 0;
    if (!b.LoadFile(name)) return 0;
    b.Seek(0);
    m_HeadTables.Free();
    m_HeadGroups.clear();
    m_nHeadGroupCount = 0;
    m_Heads.clear();
    m_nHeadCount = 0;
    return m_HeadTables.Read(b) && ReadHeads(b);
}

int CFaceSet::ReadHeads(CBuffer& b) {
    int32_t n = 0;
    if (!ReadCount(b, n, 8)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        CHeadGroup g;
        if (!ReadValues(b, g.m_Heads[0]) || !ReadValues(b, g.m_Heads[1])) return 0;
        m_HeadGroups.push_back(std::move(g));
        m_nHeadGroupCount = i + 1;
    }
    if (!ReadCount(b, n, 14)) return 0;
    for (int32_t i = 0; i < n; ++i) {
        CHeadEntry h;
        if (!ReadPartName(b, h.m_szName) || !ReadI32(b, h.m_nHeadSet) || !ReadCount(b, h.m_nLayerCount, 8)) return 0;
        if (!ReadValues(b, h.m_FrameBases, h.m_nLayerCount) || !ReadValues(b, h.m_OptionCounts, h.m_nLayerCount))
            return 0;
        if (!ReadI16(b, h.m_nSpriteGroup)) return 0;
        m_Heads.push_back(std::move(h));
        m_nHeadCount = i + 1;
    }
    return 1;
}

const CHeadGroup* CFaceSet::GetHeadGroup(int group) const {
    if (group < 0 || group >= m_nHeadGroupCount) return nullptr;
    return &m_HeadGroups[size_t(group)];
}

const CHeadEntry* CFaceSet::GetHead(int head) const {
    if (head < 0 || head >= m_nHeadCount) return nullptr;
    return &m_Heads[size_t(head)];
}

void CFaceSet::RebuildPortraits(const unsigned char*) { SessionTrace("CFaceSet::RebuildPortraits"); }

void CFaceSet::FreePortraits() { ++m_nPortraitFrees; }

void CFaceSet::Free() {
    SessionTrace("CFaceSet::Free");
    m_HeadTables.Free();
    m_HeadGroups.clear();
    m_nHeadGroupCount = 0;
    m_Heads.clear();
    m_nHeadCount = 0;
    m_Folder.clear();
}
