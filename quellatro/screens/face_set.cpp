// Face databases: reading and checking a Heads.dat file, the part files and the portrait cache.
#include "screens/face_set.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>

#include "foundation/buffer.h"
#include "host/files.h"
#include "map/entity.h"
#include "screens/portrait.h"
#include "shell/display_device.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"

using namespace headfile;

// Loads a face database, checks it as a whole before letting it stand, and serves two things from
// it: sprites read on demand from part files, and composed portraits shared by reference count.
// Load fills the tables, and until it succeeds on a new set the getters find no head. Acquire
// searches the cache first and composes on a miss, handing the new portrait this set to work from.
// Both drawing methods go through ReadSprite, which opens a part file at its first use and leaves
// it open. Releasing a portrait only lowers its count; the deletion comes later, in a sweep of the
// cache or in FreeAll.
CFaceSet* g_pFaceSet = nullptr;

namespace {

constexpr int kCostumeListsPerSet = 11;
constexpr int kMaxHeads = 64;
constexpr int kHeadLayers = 6;
constexpr size_t kPortraitTrim = 25;
// The widest option count each feature's bits hold: nose 1 bit, eyes 3, hair 2, mouth 3 (the
// back and the head are one frame each; their counts are not read).
constexpr int32_t kFeatureLimit[kHeadLayers] = {0, 0, 2, 8, 4, 8};
// The largest sprite width or height accepted, which bounds the pixel buffer of one sprite at 80 *
// 80 = 6400 bytes.
constexpr int kSpriteSide = 80;

// Low byte first. The cast brings the sign back, which the sprite offsets need: the bytes FE FF
// give 65534 and then -2.
int16_t I16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }
int32_t I32(const uint8_t* p) {
    // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more would
    // otherwise be shifted into the sign bit of an int.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

// The special members are defined here because the header only forward-declares host::File, and
// unique_ptr needs the complete type wherever it may destroy one.
CFacePartFile::CFacePartFile() = default;
CFacePartFile::~CFacePartFile() = default;
CFacePartFile::CFacePartFile(CFacePartFile&&) noexcept = default;
CFacePartFile& CFacePartFile::operator=(CFacePartFile&&) noexcept = default;

// Keeps the name and the open count, so the entry holds its place in the sorted index and the next
// FindPartFile opens the file again.
void CFacePartFile::Close() {
    m_pFile.reset();
    m_nSpriteCount = 0;
    m_nFileSize = 0;
}

int32_t CHeadEntry::OptionCount(int layer) const {
    if (layer < 0 || size_t(layer) >= m_OptionCounts.size()) return 0;
    return m_OptionCounts[size_t(layer)];
}

CFaceSet::CFaceSet(host::Window* mainWindow) : m_pWindow(mainWindow) {}
CFaceSet::~CFaceSet() { FreeAll(); }

// The counts go to zero together with their vectors, because the getters and Holds test indexes
// against the counts and not against the vector sizes.
void CFaceSet::Clear() {
    m_HeadTables.Free();
    m_HeadGroups.clear();
    m_nHeadGroupCount = 0;
    m_Heads.clear();
    m_nHeadCount = 0;
}

int CFaceSet::Load(const char* databaseFile, const char* folder, int width, int height) {
    m_Width = width;
    m_Height = height;
    m_Folder = folder ? folder : "";
    SessionTrace("CFaceSet::Load %s", databaseFile ? databaseFile : "");
    if (!databaseFile) return 0;
    CBuffer b;
    char name[260];
    std::strncpy(name, databaseFile, sizeof name - 1);
    // strncpy writes no terminator when the name fills the buffer, so a longer name is cut to 259
    // characters and ended here.
    name[sizeof name - 1] = 0;
    if (!b.LoadFile(name)) return 0;
    b.Seek(0);
    // The old tables go only after the new file has been loaded into the buffer, so a file that
    // cannot be loaded leaves the previous database in place.
    Clear();
    if (!m_HeadTables.Read(b) || !ReadHeads(b)) return 0;
    if (!Holds()) {
        SessionTrace("CFaceSet::Load refused %s", databaseFile);
        Clear();
        return 0;
    }
    return 1;
}

// The groups come first and name heads that have not been read yet, so their indexes cannot be
// checked here; Holds does that once both lists are in.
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

// Every index points inside its table, every count is within what the portraits and the
// person fields can hold, and the set names at most 200 part files.
bool CFaceSet::Holds() const {
    const CHeadTables& t = m_HeadTables;
    // Distinct part file names from the layout images and the heads together: a name used by both
    // counts once toward the limit tested at the end.
    std::set<std::string> files;
    for (const std::string& n : t.m_ImageNames) {
        if (n.empty() || n.size() > 1023) return false;
        files.insert(n);
    }
    const auto names = [&](const std::vector<int32_t>& counts, const std::vector<std::vector<int32_t>>& frames,
                           const std::vector<std::vector<int32_t>>& images, int32_t parts) {
        // Checks one part list of a layout. Each part needs at least one option, with exactly one
        // frame and one image for every option, so a single option number can index both lists.
        if (parts < 0 || parts > kMaxCostumeParts) return false;
        for (int32_t i = 0; i < parts; ++i) {
            const int32_t options = counts[static_cast<size_t>(i)];
            if (options <= 0 || frames[static_cast<size_t>(i)].size() != static_cast<size_t>(options) ||
                images[static_cast<size_t>(i)].size() != static_cast<size_t>(options))
                return false;
            for (int32_t name : images[static_cast<size_t>(i)])
                if (name < 0 || name >= t.m_nImageCount) return false;
            for (int32_t frame : frames[static_cast<size_t>(i)])
                if (frame < 0) return false;
        }
        return true;
    };
    for (const CFaceLayout& c : t.m_Layouts)
        if (!names(c.m_ChoiceCounts, c.m_Frames, c.m_Images, c.m_nPartCount) ||
            !names(c.m_TopChoiceCounts, c.m_TopFrames, c.m_TopImages, c.m_nTopPartCount))
            return false;
    for (const CHeadSet& s : t.m_HeadSets) {
        if (s.m_nCount < kCostumeListsPerSet) return false;
        for (const CIndexList& list : s.m_Lists) {
            if (list.m_nCount <= 0) return false;
            for (int32_t c : list.m_Values)
                if (c < 0 || c >= t.m_nLayoutCount) return false;
        }
    }
    if (m_nHeadCount > kMaxHeads) return false;
    for (const CHeadGroup& g : m_HeadGroups)
        for (const auto& list : g.m_Heads)
            for (int32_t h : list)
                if (h < 0 || h >= m_nHeadCount) return false;
    for (const CHeadEntry& h : m_Heads) {
        // The layer count must be tested before the loop below, which indexes the first six bases
        // and option counts.
        if (h.m_szName.empty() || h.m_nLayerCount < kHeadLayers) return false;
        if (h.m_nHeadSet < 0 || h.m_nHeadSet >= t.m_nHeadSetCount) return false;
        for (int layer = 0; layer < kHeadLayers; ++layer) {
            const int32_t options = h.m_OptionCounts[static_cast<size_t>(layer)];
            const int32_t base = h.m_FrameBases[static_cast<size_t>(layer)];
            if (base < 0 || base > INT32_MAX - 8) return false;  // base + feature stays a frame number
            // A limit of 0 switches the test off for the back and the head. For the nose the limit
            // is 2, so 0 or 3 options refuse the whole database.
            if (kFeatureLimit[layer] && (options <= 0 || options > kFeatureLimit[layer])) return false;
        }
        files.insert(h.m_szName);
    }
    return files.size() <= static_cast<size_t>(kMaxPartFiles);
}

const CHeadGroup* CFaceSet::GetHeadGroup(int group) const {
    if (group < 0 || group >= m_nHeadGroupCount) return nullptr;
    return &m_HeadGroups[size_t(group)];
}

const CHeadEntry* CFaceSet::GetHead(int head) const {
    if (head < 0 || head >= m_nHeadCount) return nullptr;
    return &m_Heads[size_t(head)];
}

// Part files ---------------------------------------------------------------------------------

CFacePartFile* CFaceSet::FindPartFile(const std::string& name) {
    // Sorted by unsigned byte-wise comparison, which std::string's order is.
    auto it = std::lower_bound(m_PartFiles.begin(), m_PartFiles.end(), name,
                               [](const CFacePartFile& f, const std::string& n) { return f.m_Name < n; });
    if (it == m_PartFiles.end() || it->m_Name != name) {
        // A full index still serves the names it holds and refuses only new ones. Inserting at the
        // lower bound keeps the order the search relies on, but moves later entries, so a returned
        // pointer holds only until the next new name.
        if (m_PartFiles.size() >= static_cast<size_t>(kMaxPartFiles)) return nullptr;
        CFacePartFile entry;
        entry.m_Name = name;
        it = m_PartFiles.insert(it, std::move(entry));
    }
    CFacePartFile& f = *it;
    if (!f.IsOpen()) {
        f.m_pFile = host::openFile(m_Folder + "Faces\\" + name, host::OpenMode::Read);
        // The entry stays in the index when the open fails, so a later call for the same name
        // tries again.
        if (!f.m_pFile) return nullptr;
        ++f.m_nOpens;
        uint8_t count[4];
        f.m_nFileSize = f.m_pFile->size();
        if (f.m_pFile->read(count, 4) != 4) {
            f.Close();
            return nullptr;
        }
        // A negative count becomes 0, which makes ReadSprite refuse every frame of the file.
        f.m_nSpriteCount = std::max(0, I32(count));
    }
    return &f;
}

bool CFaceSet::ReadSprite(const std::string& name, int frame, int16_t* box, std::vector<uint8_t>& pixels) {
    CFacePartFile* f = FindPartFile(name);
    if (!f || frame < 0 || frame >= f->m_nSpriteCount) return false;
    uint8_t entry[16];
    // The file starts with the 4-byte sprite count, followed by one 16-byte entry per frame: the
    // entry of frame 2 is at 4 + 32 = 36.
    if (!f->m_pFile->seek(4 + 16 * static_cast<int64_t>(frame), host::SeekOrigin::Begin) ||
        f->m_pFile->read(entry, 16) != 16)
        return false;
    // The order is width, height, x offset, y offset; both drawing methods add the offsets to the
    // position they are given.
    for (int i = 0; i < 4; ++i) box[i] = I16(entry + 2 * i);
    const int32_t offset = I32(entry + 12);
    if (box[0] <= 0 || box[1] <= 0 || box[0] > kSpriteSide || box[1] > kSpriteSide) return false;
    // Computed in 64 bits so that adding the file offset cannot overflow before the comparison
    // with the file size.
    const int64_t bytes = int64_t{box[0]} * box[1];
    if (offset < 0 || offset + bytes > f->m_nFileSize) return false;
    pixels.resize(static_cast<size_t>(bytes));
    return f->m_pFile->seek(offset, host::SeekOrigin::Begin) &&
           f->m_pFile->read(pixels.data(), pixels.size()) == pixels.size();
}

// The canvas must hold m_Width * m_Height bytes. Pixels outside it are skipped one by one: with x
// = -3 and an x offset of 1, columns 0 and 1 are dropped and column 2 lands at 0. A pixel value of
// 0 is transparent and leaves the canvas as it was, so parts can be laid over one another.
int CFaceSet::DrawPartToMemory(uint8_t* canvas, int x, int y, const std::string& name, int frame) {
    int16_t box[4];
    std::vector<uint8_t> pixels;
    if (!canvas || !ReadSprite(name, frame, box, pixels)) return 0;
    for (int r = 0; r < box[1]; ++r) {
        const int ty = y + box[3] + r;
        if (ty < 0 || ty >= m_Height) continue;
        for (int c = 0; c < box[0]; ++c) {
            const int tx = x + box[2] + c;
            const uint8_t v = pixels[static_cast<size_t>(r) * box[0] + c];
            if (v && tx >= 0 && tx < m_Width) canvas[static_cast<size_t>(ty) * m_Width + tx] = v;
        }
    }
    return 1;
}

int CFaceSet::DrawPart(host::Surface* surface, int x, int y, const std::string& name, int frame) {
    int16_t box[4];
    std::vector<uint8_t> pixels;
    if (!surface || !g_pDisplayDevice || !ReadSprite(name, frame, box, pixels)) return 0;
    return g_pDisplayDevice->CopyToSurfaceTransparent(surface, pixels.data(), x + box[2], y + box[3], box[0], box[1]);
}

// The cache ---------------------------------------------------------------------------------

CPortrait* CFaceSet::Acquire(CEntity* person, bool newspaper) {
    if (!person) return nullptr;
    const int32_t id = person->m_Id;
    for (CPortrait* p : m_Cache) {
        // A cached portrait serves only requests of its own kind, standard or newspaper, and menu
        // portraits are not shared at all.
        if (((p->m_bFlags & CPortrait::kNewspaper) != 0) != newspaper || (p->m_bFlags & CPortrait::kMenu)) continue;
        // The same object or a newcomer with the id (the portrait then follows it). Only the
        // id kept at composition is compared: the old object may be gone, and its address
        // may since hold somebody else.
        if (p->m_nPersonId == id) {
            p->m_pPerson = person;
            ++p->m_nReferences;
            return p;
        }
    }
    auto* p = new CPortrait();
    if (newspaper)
        p->ComposeNewspaper(m_pWindow, person, this);
    else
        p->Compose(m_pWindow, person, this);
    p->m_nReferences = 1;
    m_Cache.push_back(p);
    return p;
}

CPortrait* CFaceSet::AcquirePortrait(CEntity* person) { return Acquire(person, false); }
CPortrait* CFaceSet::AcquirePortraitAlt(CEntity* person) { return Acquire(person, true); }

// Composes without searching the cache, so two calls for one person give two portraits, each to be
// released by itself.
CPortrait* CFaceSet::AcquireBitmapPortrait(CEntity* person, const uint8_t* colourTable) {
    if (!person) return nullptr;
    auto* p = new CPortrait();
    p->ComposeBitmap(person, this, colourTable);
    p->m_nReferences = 1;
    m_Cache.push_back(p);
    return p;
}

// The pointer is only compared with the cache entries, so null or an unknown portrait changes no
// count. The sweep may delete the portrait just released, so the caller must not use it
// afterwards. With 25 cached and 3 of them unreferenced, 22 remain.
void CFaceSet::ReleasePortrait(CPortrait* portrait) {
    for (CPortrait* p : m_Cache)
        if (p == portrait && p->m_nReferences > 0) --p->m_nReferences;
    if (m_Cache.size() >= kPortraitTrim) DropUnreferenced();
}

int32_t CFaceSet::TotalReferences() const {
    int32_t n = 0;
    for (const CPortrait* p : m_Cache) n += p->m_nReferences;
    return n;
}

void CFaceSet::RebuildPortraits(const unsigned char* colourTable) {
    SessionTrace("CFaceSet::RebuildPortraits");
    // Unreferenced portraits are rebuilt too, because Acquire may hand them out again without
    // composing them.
    for (CPortrait* p : m_Cache) p->Rebuild(m_pWindow, colourTable);
}

void CFaceSet::DropUnreferenced() {
    // A partition keeps every pointer, so the tail holds exactly the portraits to delete;
    // std::remove_if would leave unspecified values there. The stable form preserves the
    // oldest-first order.
    const auto unused = std::stable_partition(m_Cache.begin(), m_Cache.end(),
                                              [](const CPortrait* p) { return p->m_nReferences > 0; });
    for (auto it = unused; it != m_Cache.end(); ++it) delete *it;
    m_Cache.erase(unused, m_Cache.end());
}

void CFaceSet::FreePortraits() {
    ++m_nPortraitFrees;
    // A portrait still held (a member list or building window open across the switch to the
    // map) stays until its holder releases it: the holder would draw freed memory otherwise.
    DropUnreferenced();
}

void CFaceSet::Free() {
    SessionTrace("CFaceSet::Free");
    FreeAll();
}

// Unlike FreePortraits, this deletes portraits that are still referenced, so pointers held by
// screens are invalid afterwards.
void CFaceSet::FreeAll() {
    for (CPortrait* p : m_Cache) delete p;
    m_Cache.clear();
    Clear();
    m_PartFiles.clear();
    m_Folder.clear();
}
