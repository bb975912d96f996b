// A portrait set: one face database read from a Heads.dat file (the head tables, then the
// head groups and the heads), the part files its faces are drawn from, and the reference-
// counted cache of composed portraits. Person creation reads the heads open to each ethnic
// group and sex and each head's option counts; the screens acquire, draw and release
// portraits. Interface thread only (the database does not change after Load).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "city/head_tables.h"

namespace host {
class File;
class Surface;
class Window;
}  // namespace host
class CEntity;
class CPortrait;

inline constexpr int kMaxPartFiles = 200;

/// A part file of the set: its name and, once used, the open file and its sprite count.
struct CFacePartFile {
    CFacePartFile();
    ~CFacePartFile();
    CFacePartFile(CFacePartFile&&) noexcept;
    CFacePartFile& operator=(CFacePartFile&&) noexcept;
    void Close();
    bool IsOpen() const { return m_pFile != nullptr; }

    std::string m_Name;
    std::unique_ptr<host::File> m_pFile;
    int32_t m_nSpriteCount = 0;
    int64_t m_nFileSize = 0;
    /// How often it was opened (once per set).
    int32_t m_nOpens = 0;
};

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
    /// whole and every count and index in it holds. A database that does not hold is refused:
    /// the set is left empty.
    int Load(const char* databaseFile, const char* folder, int width, int height);
    /// Rebuilds every cached portrait for the current display (colourTable null: unchanged).
    void RebuildPortraits(const unsigned char* colourTable);
    /// Destroys every cached portrait nobody holds; a held one stays until it is released.
    void FreePortraits();
    /// Frees the database, the cache and the part files.
    void Free();

    /// The standard portrait of a person, cached or composed, with one more reference.
    CPortrait* AcquirePortrait(CEntity* person);
    /// The newspaper's portrait of a person.
    CPortrait* AcquirePortraitAlt(CEntity* person);
    /// A new menu portrait every time, translated through the colour table.
    CPortrait* AcquireBitmapPortrait(CEntity* person, const uint8_t* colourTable);
    /// One reference less; with 25 or more cached every unreferenced portrait goes.
    void ReleasePortrait(CPortrait* portrait);
    int32_t TotalReferences() const;
    const std::vector<CPortrait*>& Cache() const { return m_Cache; }

    /// One sprite of a part file onto a surface, or into a canvas of the portrait size; 0 when
    /// the file, the frame or its pixels cannot be read.
    int DrawPart(host::Surface* surface, int x, int y, const std::string& name, int frame);
    int DrawPartToMemory(uint8_t* canvas, int x, int y, const std::string& name, int frame);
    /// The index of used part files, sorted by name.
    const std::vector<CFacePartFile>& PartFiles() const { return m_PartFiles; }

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
    /// How often the cache was emptied.
    int m_nPortraitFrees = 0;

private:
    int ReadHeads(CBuffer& b);
    /// The counts and indexes of the database all hold.
    bool Holds() const;
    void Clear();
    void FreeAll();
    /// Deletes the cached portraits without a reference, keeping the order of the others.
    void DropUnreferenced();
    CFacePartFile* FindPartFile(const std::string& name);
    /// The frame's pixels, its size and offset; false when they cannot be read whole.
    bool ReadSprite(const std::string& name, int frame, int16_t* box, std::vector<uint8_t>& pixels);
    CPortrait* Acquire(CEntity* person, bool newspaper);

    std::vector<CPortrait*> m_Cache;  // owned, oldest first
    std::vector<CFacePartFile> m_PartFiles;

    int m_Width = 0;
    int m_Height = 0;
    host::Window* m_pWindow = nullptr;
    std::string m_Folder;
};

extern CFaceSet* g_pFaceSet;
