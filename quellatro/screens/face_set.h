// The portrait set of the game screens: one face database read from a Heads.dat file (the
// head tables, then the head groups and the heads) and the cache of composed portraits. This
// small version holds the database whole, which is what the creation of persons reads (the
// heads open to each ethnic group and sex, each head's option counts and map sprite group);
// the composing and drawing of portraits, and so the cache, come with the game screens. Its
// calls are recorded in the session trace.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "city/head_tables.h"

namespace host {
class Window;
}

/// The heads of one ethnic group: list 0 for persons whose sex bit is 0, list 1 for 1.
struct CHeadGroup {
    std::vector<int32_t> m_Heads[2];
};

/// One head: its part file, its costume-list set, the frame base and option count of each
/// layer (0 back, 1 head, 2 nose, 3 eyes, 4 hair, 5 mouth) and the sprite group of the
/// person's figure on the map.
struct CHeadEntry {
    std::string m_szName;
    int32_t m_nHeadSet = 0;
    int32_t m_nLayerCount = 0;
    std::vector<int32_t> m_FrameBases;
    std::vector<int32_t> m_OptionCounts;
    int16_t m_nSpriteGroup = 0;

    /// The option count of a layer; 0 for a layer the head does not have.
    int32_t OptionCount(int layer) const;
};

/// Layers of a head entry.
enum HeadLayer { kLayerBack, kLayerHead, kLayerNose, kLayerEyes, kLayerHair, kLayerMouth };

class CFaceSet {
public:
    explicit CFaceSet(host::Window* mainWindow);
    ~CFaceSet();
    CFaceSet(const CFaceSet&) = delete;
    CFaceSet& operator=(const CFaceSet&) = delete;

    /// Reads the face database in place of the one held; 1 only when every section was read
    /// whole (what was read stays in place otherwise).
    int Load(const char* databaseFile, const char* folder, int width, int height);
    /// Rebuilds every cached portrait for the current display (colourTable null: unchanged).
    void RebuildPortraits(const unsigned char* colourTable);
    /// Destroys every cached portrait; holders drop their pointers.
    void FreePortraits();
    /// Frees the database and the cache.
    void Free();

    /// The head group of an ethnic group, or null.
    const CHeadGroup* GetHeadGroup(int group) const;
    /// The head of a head number, or null.
    const CHeadEntry* GetHead(int head) const;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const std::string& Folder() const { return m_Folder; }

    CHeadTables m_HeadTables;
    int32_t m_nHeadGroupCount = 0;
    std::vector<CHeadGroup> m_HeadGroups;
    int32_t m_nHeadCount = 0;
    std::vector<CHeadEntry> m_Heads;
    /// How often the cache was emptied (this version composes no portraits to cache).
    int m_nPortraitFrees = 0;

private:
    int ReadHeads(CBuffer& b);

    int m_Width = 0;
    int m_Height = 0;
    host::Window* m_pWindow = nullptr;
    std::string m_Folder;
};

extern CFaceSet* g_pFaceSet;
