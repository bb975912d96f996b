// The 3-D kit's files (formats in scene3d_files.h). Readers parse a whole file into plain
// records first and make kit objects only from a file that checked out, so a bad file leaves
// nothing behind and asks no hook.
#include "host/scene3d_files.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "host/files.h"

namespace host::scene3d {
namespace {

// Saves and loads pixel maps, shade tables, palettes, materials, models and actor trees as
// little-endian binary files, each opening with a four-letter tag and a version. A save function
// gathers the whole file in a Writer, which goes to disk only if no step failed. A load function
// reads the file into a byte vector, walks it with a Reader, requires that no byte is left over,
// and only then makes objects or fills the caller's palette. Links between objects are stored as
// names and looked up once, at load, so textures and shade tables belong before materials, and
// materials and models before actors.
constexpr uint16_t kVersion = 1;
// The size limit handed to readWholeFile: 256 << 20 is 268,435,456 bytes.
constexpr uint64_t kMaxFileBytes = 256ull << 20;
// Stands in a face record for "no material of its own"; the rasteriser then falls back to the
// actor's material or a plain one. Material numbers must stay below it.
constexpr uint16_t kNoMaterial = 0xFFFF;

// Builds a file in memory. Failure is sticky: a bad value clears m_ok but writing goes on, so
// callers need no check after each field and save() refuses at the end.
class Writer {
public:
    void u8(uint8_t v) { m_bytes.push_back(v); }
    // Low byte first, whatever the host's byte order: 0x1234 is stored as 34 12. The wider writes
    // are built on this one.
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    void f32(float v) {
        // Reader::f32 refuses infinities and NaNs, so a file holding one could not be loaded
        // again.
        if (!std::isfinite(v)) m_ok = false;
        u32(std::bit_cast<uint32_t>(v));
    }
    void name(std::string_view s) {
        if (s.size() > static_cast<size_t>(kMaxName)) m_ok = false;
        // An overlong name has already failed the file; the cut only keeps the length byte and the
        // copied text in step.
        const size_t n = std::min(s.size(), static_cast<size_t>(kMaxName));
        u8(static_cast<uint8_t>(n));
        m_bytes.insert(m_bytes.end(), s.begin(), s.begin() + static_cast<ptrdiff_t>(n));
    }
    void bytes(const uint8_t* p, size_t n) { m_bytes.insert(m_bytes.end(), p, p + n); }
    void header(const char (&magic)[5]) {
        // The array of five is a four-letter literal with its terminator, which is not written.
        bytes(reinterpret_cast<const uint8_t*>(magic), 4);
        u16(kVersion);
    }
    void fail() { m_ok = false; }
    bool save(std::string_view dosPath) const { return m_ok && writeFileAtomic(dosPath, m_bytes.data(), m_bytes.size()); }

private:
    std::vector<uint8_t> m_bytes;
    bool m_ok = true;
};

/// Reads with a sticky fail flag: after the first short or bad field every read gives 0.
class Reader {
public:
    // Keeps only a pointer into the vector, so the vector must outlive the reader, and its storage
    // must not move while either the reader or pointers from take() are in use.
    explicit Reader(const std::vector<uint8_t>& bytes) : m_p(bytes.data()), m_left(bytes.size()) {}
    bool ok() const { return m_ok; }
    // Left-over bytes count as an error too, so a file with a valid start and extra data behind it
    // is refused.
    bool done() const { return m_ok && m_left == 0; }
    size_t left() const { return m_left; }
    void fail() { m_ok = false; }
    // Gives a pointer into the file's bytes, not a copy, and steps past them. If fewer than n are
    // left it moves nowhere, sets the fail flag and returns null, as does every later call.
    const uint8_t* take(size_t n) {
        if (!m_ok || n > m_left) {
            m_ok = false;
            return nullptr;
        }
        const uint8_t* p = m_p;
        m_p += n;
        m_left -= n;
        return p;
    }
    uint8_t u8() {
        const uint8_t* p = take(1);
        return p ? p[0] : 0;
    }
    uint16_t u16() {
        const uint8_t* p = take(2);
        return p ? static_cast<uint16_t>(p[0] | p[1] << 8) : 0;
    }
    uint32_t u32() {
        const uint8_t* p = take(4);
        return p ? static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
                       static_cast<uint32_t>(p[3]) << 24
                 : 0;
    }
    float f32() {
        const float v = std::bit_cast<float>(u32());
        // Covers two cases: a non-finite value fails the file here, and a short read has already
        // cleared m_ok. Either way the caller gets 0.
        if (!std::isfinite(v)) m_ok = false;
        return m_ok ? v : 0.0f;
    }
    std::string name() {
        const uint8_t n = u8();
        // Failing before take() makes that call return null, so an overlong name comes back empty.
        if (n > kMaxName) m_ok = false;
        const uint8_t* p = take(n);
        return p ? std::string(reinterpret_cast<const char*>(p), n) : std::string();
    }
    bool header(const char (&magic)[5]) {
        const uint8_t* p = take(4);
        if (!p || std::memcmp(p, magic, 4) != 0) m_ok = false;
        // After a wrong tag u16() gives 0, which differs from kVersion, so the result stays false.
        // Callers may ignore it, because the fail flag lasts until done().
        if (u16() != kVersion) m_ok = false;
        return m_ok;
    }
    /// A count that must fit the limit, each item needing at least `minBytes`.
    size_t count(uint32_t n, size_t limit, size_t minBytes) {
        // Run before the caller sizes a vector, so a small file cannot claim a huge count. With
        // minBytes 20 and 59 bytes left, a count of 3 fails because 60 > 59. The limit is tested
        // first, which also keeps the product small. A failed count comes back as 0, so the loops
        // that follow do nothing.
        if (n > limit || (m_ok && n * minBytes > m_left)) m_ok = false;
        return m_ok ? n : 0;
    }

private:
    const uint8_t* m_p;
    size_t m_left;
    bool m_ok = true;
};

bool readFile(std::string_view dosPath, std::vector<uint8_t>& out) { return readWholeFile(dosPath, out, kMaxFileBytes); }

/// One object per record of a file that checked out; should one not be made (the kit is not
/// running), those made are freed and the answer is none.
template <class T, class Record, class Make>
std::vector<T*> makeAll(std::vector<Record>& records, Make make, void (*freeOne)(T*)) {
    // Records are passed on as non-const so that a maker may move data out of them, as loadModels
    // does. A file with no records also gives an empty vector, so callers cannot tell it from a
    // failed load.
    std::vector<T*> out;
    for (Record& rec : records) {
        T* o = make(rec);
        if (!o) {
            for (T* made : out) freeOne(made);
            return {};
        }
        out.push_back(o);
    }
    return out;
}

// ---- pixel maps ----

struct MapRecord {
    std::string name;
    PixelType type;
    int width, height;
    // Points into the file's byte vector, which must stay alive until makeMap or loadShadeTable
    // has copied the pixels.
    const uint8_t* pixels;
};

bool parseMaps(Reader& r, std::vector<MapRecord>& out) {
    if (!r.header("Q3DP")) return false;
    // Six bytes is a map without its pixels: name length 1, type 1, width 2 and height 2.
    const size_t n = r.count(r.u16(), kMaxPixelMapsPerFile, 6);
    for (size_t i = 0; i < n && r.ok(); ++i) {
        MapRecord m;
        m.name = r.name();
        const uint8_t type = r.u8();
        if (type != static_cast<uint8_t>(PixelType::Rgb555) && type != static_cast<uint8_t>(PixelType::Index8)) r.fail();
        m.type = static_cast<PixelType>(type);
        m.width = r.u16();
        m.height = r.u16();
        if (m.width < 1 || m.height < 1 || m.width > kMaxPixelMapSide || m.height > kMaxPixelMapSide) r.fail();
        // Must come before the take(): only now are the type known to bytesPerPixel's two accepted
        // cases and both sides within the limit that bounds the product.
        if (!r.ok()) break;
        // On a short file this is null and the record is still added, but done() then gives false
        // and callers drop the whole list.
        m.pixels = r.take(static_cast<size_t>(m.width) * m.height * bytesPerPixel(m.type));
        out.push_back(std::move(m));
    }
    return r.done();
}

PixelMap* makeMap(const MapRecord& m) {
    PixelMap* map = allocPixelMap(m.type, m.width, m.height, m.name);
    if (!map) return nullptr;
    // The file's rows are packed with no padding, so the source step is worked out from the width,
    // while the destination goes through row8 or row16 to follow the map's own layout.
    const size_t row = static_cast<size_t>(m.width) * bytesPerPixel(m.type);
    for (int y = 0; y < m.height; ++y) {
        const uint8_t* src = m.pixels + row * y;
        if (m.type == PixelType::Index8) {
            std::memcpy(map->row8(y), src, row);
        } else {
            uint16_t* dst = map->row16(y);
            // Put together byte by byte because the file is little-endian and src need not be
            // aligned for uint16_t; bytes 1F 7C give 0x7C1F.
            for (int x = 0; x < m.width; ++x) dst[x] = static_cast<uint16_t>(src[2 * x] | src[2 * x + 1] << 8);
        }
    }
    return map;
}

void writeMap(Writer& w, const PixelMap& map) {
    // Mirrors what parseMaps accepts, so a map it would refuse, such as a depth map, never reaches
    // the disk.
    if (!map.pixels || map.width < 1 || map.height < 1 || map.width > kMaxPixelMapSide ||
        map.height > kMaxPixelMapSide || map.type == PixelType::Depth16) {
        w.fail();
        return;
    }
    w.name(map.name);
    w.u8(static_cast<uint8_t>(map.type));
    w.u16(static_cast<uint16_t>(map.width));
    w.u16(static_cast<uint16_t>(map.height));
    for (int y = 0; y < map.height; ++y) {
        if (map.type == PixelType::Index8) {
            w.bytes(map.row8(y), static_cast<size_t>(map.width));
        } else {
            const uint16_t* row = map.row16(y);
            for (int x = 0; x < map.width; ++x) w.u16(row[x]);
        }
    }
}

/// The one map of a file that holds exactly one of the given type and size (0: any size).
bool parseSingle(const std::vector<uint8_t>& bytes, PixelType type, int width, int height, MapRecord& out) {
    Reader r(bytes);
    std::vector<MapRecord> maps;
    // The size of `maps` is tested before maps[0] is touched, since a file may well hold no maps.
    if (!parseMaps(r, maps) || maps.size() != 1 || maps[0].type != type) return false;
    // A width of 0 turns off the height test as well.
    if (width && (maps[0].width != width || maps[0].height != height)) return false;
    out = maps[0];
    return true;
}

// ---- materials ----

struct MaterialRecord {
    Material fields;
    // Names as read from the file; they become pointers in `fields` only after the whole file has
    // checked out.
    std::string blendTable, texture, shadeTable;
};

// ---- actors ----

struct ActorRecord {
    std::string name, model, material;
    ActorKind kind = ActorKind::Empty;
    Transform transform;
    CameraData camera;
    LightData light;
    std::vector<ActorRecord> children;
};

// Reads one actor and, by recursion, everything below it, in the order writeActor writes. Roots
// are at depth 1. `total` is shared by all trees of a file, so the limit holds for the file as a
// whole and not for each tree.
bool parseActor(Reader& r, ActorRecord& a, int depth, int& total) {
    if (depth > kMaxActorDepth || ++total > kMaxActorsPerFile) return false;
    a.name = r.name();
    const uint8_t kind = r.u8();
    // Accepts values up to Camera, so a kind placed after Camera in the enum would be refused
    // until this test is changed.
    if (kind > static_cast<uint8_t>(ActorKind::Camera)) r.fail();
    a.kind = static_cast<ActorKind>(kind);
    for (auto& row : a.transform.m)
        for (float& v : row) v = r.f32();
    a.model = r.name();
    a.material = r.name();
    // The kind decides which fields follow. A camera adds 14 bytes and a light 4; other kinds go
    // straight on to the child count.
    if (a.kind == ActorKind::Camera) {
        a.camera.fieldOfView = r.u16();
        a.camera.nearZ = r.f32();
        a.camera.farZ = r.f32();
        a.camera.aspect = r.f32();
    } else if (a.kind == ActorKind::Light) {
        a.light.attenuation = r.f32();
    }
    // An actor takes at least 54 bytes: name, kind, transform, two names and a child count.
    const size_t n = r.count(r.u16(), kMaxActorsPerFile, 54);
    // The count has been held against the bytes left, so this allocates no more records than the
    // rest of the file could contain.
    a.children.resize(n);
    for (ActorRecord& c : a.children)
        if (!r.ok() || !parseActor(r, c, depth + 1, total)) return false;
    return r.ok();
}

// Builds a checked record into an actor with its subtree, or returns null if any actor in it could
// not be made.
Actor* makeActor(const ActorRecord& rec) {
    Actor* a = allocActor(rec.kind, rec.name);
    if (!a) return nullptr;
    a->transform = rec.transform;
    a->camera = rec.camera;
    a->light = rec.light;
    // An empty name means no model. The lookup happens once, here, and its result is stored
    // without a check.
    if (!rec.model.empty()) a->model = findModel(rec.model);
    if (!rec.material.empty()) a->material = findMaterial(rec.material);
    for (const ActorRecord& c : rec.children) {
        Actor* child = makeActor(c);
        if (!child) {
            // Only `a` is freed here: children made earlier were attached to it by addChild, so
            // their release is left to freeActor.
            freeActor(a);
            return nullptr;
        }
        addChild(*a, *child);
    }
    return a;
}

// Writes an actor before its children, the order parseActor reads. Returns false for a tree that
// is too deep or has more children than the 16-bit count can hold; bad names and numbers instead
// mark the Writer as failed.
bool writeActor(Writer& w, const Actor& a, int depth) {
    if (depth > kMaxActorDepth || a.children().size() > 0xFFFF) return false;
    w.name(a.name);
    w.u8(static_cast<uint8_t>(a.kind));
    for (const auto& row : a.transform.m)
        for (float v : row) w.f32(v);
    // Only the name is stored, so a model with an empty name reads back as no model.
    w.name(a.model ? std::string_view(a.model->name) : std::string_view());
    w.name(a.material ? std::string_view(a.material->name) : std::string_view());
    if (a.kind == ActorKind::Camera) {
        w.u16(a.camera.fieldOfView);
        w.f32(a.camera.nearZ);
        w.f32(a.camera.farZ);
        w.f32(a.camera.aspect);
    } else if (a.kind == ActorKind::Light) {
        w.f32(a.light.attenuation);
    }
    w.u16(static_cast<uint16_t>(a.children().size()));
    for (const Actor* c : a.children())
        if (!writeActor(w, *c, depth + 1)) return false;
    return true;
}

int countActors(const Actor& a) {
    int n = 1;
    for (const Actor* c : a.children()) n += countActors(*c);
    return n;
}

}  // namespace

// ---- pixel maps and shade tables ----

PixelMap* loadPixelMap15(std::string_view dosPath) {
    std::vector<uint8_t> bytes;
    MapRecord m;
    // `bytes` has to live until makeMap returns, because m.pixels points into it.
    if (!readFile(dosPath, bytes) || !parseSingle(bytes, PixelType::Rgb555, 0, 0, m)) return nullptr;
    return makeMap(m);
}

bool savePixelMap15(std::string_view dosPath, const PixelMap& map) {
    if (map.type != PixelType::Rgb555) return false;
    Writer w;
    w.header("Q3DP");
    w.u16(1);
    writeMap(w, map);
    return w.save(dosPath);
}

std::vector<PixelMap*> loadPixelMaps8(std::string_view dosPath) {
    std::vector<uint8_t> bytes;
    std::vector<MapRecord> records;
    if (!readFile(dosPath, bytes)) return {};
    Reader r(bytes);
    if (!parseMaps(r, records)) return {};
    // parseMaps allows both pixel types in one file, so the whole list is checked before any map
    // is made; a single 15-bit map refuses the file.
    for (const MapRecord& m : records)
        if (m.type != PixelType::Index8) return {};
    return makeAll(records, makeMap, freePixelMap);
}

bool savePixelMaps8(std::string_view dosPath, std::span<const PixelMap* const> maps) {
    // Also keeps the cast to the 16-bit count below from losing bits.
    if (maps.size() > static_cast<size_t>(kMaxPixelMapsPerFile)) return false;
    Writer w;
    w.header("Q3DP");
    w.u16(static_cast<uint16_t>(maps.size()));
    for (const PixelMap* m : maps) {
        if (!m || m->type != PixelType::Index8) return false;
        writeMap(w, *m);
    }
    return w.save(dosPath);
}

ShadeTable* loadShadeTable(std::string_view dosPath) {
    std::vector<uint8_t> bytes;
    MapRecord m;
    // Demanding the exact table size here is what keeps the indexing below within the pixels.
    if (!readFile(dosPath, bytes) || !parseSingle(bytes, PixelType::Rgb555, kShadeColumns, kShadeRows, m))
        return nullptr;
    ShadeTable* t = allocShadeTable(m.name);
    if (!t) return nullptr;
    for (int y = 0; y < kShadeRows; ++y)
        for (int x = 0; x < kShadeColumns; ++x) {
            // Entries are two bytes each, row after row: entry [1][0] starts at byte 2 *
            // kShadeColumns.
            const uint8_t* p = m.pixels + 2 * (y * kShadeColumns + x);
            t->entries[y][x] = static_cast<uint16_t>(p[0] | p[1] << 8);
        }
    return t;
}

bool saveShadeTable(std::string_view dosPath, const ShadeTable& table) {
    // A temporary view over the table's own entries, so that the table is saved as a one-map file
    // without copying. Its type is not set here, and savePixelMap15 refuses anything but Rgb555,
    // so this relies on the type a new PixelMap starts with.
    PixelMap map;
    map.name = table.name;
    map.width = kShadeColumns;
    map.height = kShadeRows;
    map.stride = kShadeColumns * 2;
    // The const_cast only satisfies the field's type; writeMap just reads through it.
    map.pixels = const_cast<uint8_t*>(reinterpret_cast<const uint8_t*>(table.entries));
    return savePixelMap15(dosPath, map);
}

// ---- palette ----

bool loadPalette(std::string_view dosPath, Palette& out) {
    std::vector<uint8_t> bytes;
    if (!readFile(dosPath, bytes)) return false;
    Reader r(bytes);
    r.header("Q3DC");
    // Filled in place of `out`, so a bad file leaves the caller's palette as it was.
    Palette p{};
    for (uint32_t& c : p) {
        c = r.u32();
        // The top byte of a colour must be zero: 0x00FF8000 passes, 0x01000000 does not.
        // savePalette holds to the same rule.
        if (c > 0x00FFFFFF) r.fail();
    }
    if (!r.done()) return false;
    out = p;
    return true;
}

bool savePalette(std::string_view dosPath, const Palette& palette) {
    Writer w;
    w.header("Q3DC");
    for (uint32_t c : palette) {
        if (c > 0x00FFFFFF) w.fail();
        w.u32(c);
    }
    return w.save(dosPath);
}

// ---- materials ----

std::vector<Material*> loadMaterials(std::string_view dosPath) {
    std::vector<uint8_t> bytes;
    if (!readFile(dosPath, bytes)) return {};
    Reader r(bytes);
    r.header("Q3DL");
    // A material takes at least 55 bytes: its fixed fields and four empty names.
    const size_t n = r.count(r.u16(), kMaxMaterialsPerFile, 55);
    // The loop below has no early exit: after a failure the reads give 0 and empty names, and
    // done() refuses the file afterwards.
    std::vector<MaterialRecord> records(n);
    for (MaterialRecord& rec : records) {
        Material& m = rec.fields;
        m.name = r.name();
        m.flags = r.u32();
        m.ambient = r.f32();
        m.diffuse = r.f32();
        m.specular = r.f32();
        m.power = r.f32();
        m.colour = r.u32();
        if (m.colour > 0x00FFFFFF) r.fail();
        m.indexBase = r.u8();
        m.indexRange = r.u8();
        rec.blendTable = r.name();
        rec.texture = r.name();
        rec.shadeTable = r.name();
        for (auto& row : m.mapTransform)
            for (float& v : row) v = r.f32();
    }
    if (!r.done()) return {};
    return makeAll(
        records,
        [](const MaterialRecord& rec) {
            Material* m = allocMaterial(rec.fields.name);
            // Returns m, not nullptr, so that both returns have the type Material* and the
            // lambda's return type can be deduced.
            if (!m) return m;
            copyMaterial(*m, rec.fields);
            // The links are set after copyMaterial so that the copy cannot overwrite them.
            if (!rec.blendTable.empty()) m->blendTable = findShadeTable(rec.blendTable);
            if (!rec.texture.empty()) m->texture = findTexture(rec.texture);
            if (!rec.shadeTable.empty()) m->shadeTable = findShadeTable(rec.shadeTable);
            // Must stay last: the rasteriser draws from the material's m_prepared, which has to
            // reflect the links just set.
            updateMaterial(*m);
            return m;
        },
        freeMaterial);
}

// Fields go out in exactly the order loadMaterials reads them; a change to one needs the same
// change to the other.
bool saveMaterials(std::string_view dosPath, std::span<const Material* const> materials) {
    if (materials.size() > static_cast<size_t>(kMaxMaterialsPerFile)) return false;
    Writer w;
    w.header("Q3DL");
    w.u16(static_cast<uint16_t>(materials.size()));
    for (const Material* m : materials) {
        if (!m || m->colour > 0x00FFFFFF) return false;
        w.name(m->name);
        w.u32(m->flags);
        w.f32(m->ambient);
        w.f32(m->diffuse);
        w.f32(m->specular);
        w.f32(m->power);
        w.u32(m->colour);
        w.u8(m->indexBase);
        w.u8(m->indexRange);
        w.name(m->blendTable ? std::string_view(m->blendTable->name) : std::string_view());
        w.name(m->texture ? std::string_view(m->texture->name) : std::string_view());
        w.name(m->shadeTable ? std::string_view(m->shadeTable->name) : std::string_view());
        for (const auto& row : m->mapTransform)
            for (float v : row) w.f32(v);
    }
    return w.save(dosPath);
}

// ---- models ----

std::vector<Model*> loadModels(std::string_view dosPath) {
    std::vector<uint8_t> bytes;
    if (!readFile(dosPath, bytes)) return {};
    Reader r(bytes);
    r.header("Q3DM");
    struct Record {
        Model model;
        std::vector<std::string> materials;
        // Each face's material number, kept beside the model because a Face holds a pointer that
        // can only be looked up once the file is known to be good.
        std::vector<uint16_t> faceMaterial;
    };
    // A model takes at least 11 bytes: an empty name, no materials, no vertices, no faces.
    const size_t n = r.count(r.u16(), kMaxModelsPerFile, 11);
    std::vector<Record> records(n);
    for (Record& rec : records) {
        rec.model.name = r.name();
        // With at most 0xFFFE names the highest number is 0xFFFD, which cannot be mistaken for
        // kNoMaterial. A name takes at least its length byte.
        rec.materials.resize(r.count(r.u16(), 0xFFFE, 1));
        for (std::string& s : rec.materials) s = r.name();
        // A vertex is five floats, 20 bytes.
        const size_t vertices = r.count(r.u32(), kMaxVerticesPerModel, 20);
        rec.model.vertices.resize(vertices);
        for (Vertex& v : rec.model.vertices) {
            v.x = r.f32();
            v.y = r.f32();
            v.z = r.f32();
            v.u = r.f32();
            v.v = r.f32();
        }
        // A face is three vertex numbers and a material number, two bytes each.
        const size_t faces = r.count(r.u32(), kMaxFacesPerModel, 8);
        rec.model.faces.resize(faces);
        rec.faceMaterial.resize(faces);
        for (size_t i = 0; i < faces; ++i) {
            Face& f = rec.model.faces[i];
            for (uint16_t& v : f.v) {
                v = r.u16();
                // With no vertices any face fails here, even one that uses vertex 0.
                if (v >= vertices) r.fail();
            }
            rec.faceMaterial[i] = r.u16();
            if (rec.faceMaterial[i] != kNoMaterial && rec.faceMaterial[i] >= rec.materials.size()) r.fail();
        }
        if (!r.ok()) break;
    }
    if (!r.done()) return {};
    return makeAll(
        records,
        [](Record& rec) {
            Model* m = allocModel(rec.model.name);
            if (!m) return m;
            std::vector<Material*> materials;
            // Keeps one entry for each name, in file order, so the face numbers checked above
            // index it directly.
            for (const std::string& name : rec.materials) materials.push_back(findMaterial(name));
            // Moves the arrays out of the record, which is not used for geometry again; makeAll
            // hands each record over once.
            m->vertices = std::move(rec.model.vertices);
            m->faces = std::move(rec.model.faces);
            for (size_t i = 0; i < m->faces.size(); ++i)
                if (rec.faceMaterial[i] != kNoMaterial) m->faces[i].material = materials[rec.faceMaterial[i]];
            return m;
        },
        freeModel);
}

bool saveModels(std::string_view dosPath, std::span<const Model* const> models) {
    if (models.size() > static_cast<size_t>(kMaxModelsPerFile)) return false;
    Writer w;
    w.header("Q3DM");
    w.u16(static_cast<uint16_t>(models.size()));
    for (const Model* m : models) {
        if (!m || m->vertices.size() > kMaxVerticesPerModel || m->faces.size() > kMaxFacesPerModel) return false;
        // The materials in order of first use; a face refers to its material by number.
        std::vector<const Material*> used;
        std::vector<uint16_t> numbers;
        // Numbers materials by pointer, not by name. Faces using B, none, A, B give used = {B, A}
        // and numbers = {0, 0xFFFF, 1, 0}. The list must be complete before writing starts, since
        // the names precede the faces in the file.
        for (const Face& f : m->faces) {
            if (!f.material) {
                numbers.push_back(kNoMaterial);
                continue;
            }
            auto it = std::find(used.begin(), used.end(), f.material);
            if (it == used.end()) {
                if (used.size() >= kNoMaterial) return false;
                used.push_back(f.material);
                it = used.end() - 1;
            }
            numbers.push_back(static_cast<uint16_t>(it - used.begin()));
        }
        w.name(m->name);
        w.u16(static_cast<uint16_t>(used.size()));
        for (const Material* mat : used) w.name(mat->name);
        w.u32(static_cast<uint32_t>(m->vertices.size()));
        for (const Vertex& v : m->vertices) {
            w.f32(v.x);
            w.f32(v.y);
            w.f32(v.z);
            w.f32(v.u);
            w.f32(v.v);
        }
        w.u32(static_cast<uint32_t>(m->faces.size()));
        for (size_t i = 0; i < m->faces.size(); ++i) {
            for (uint16_t v : m->faces[i].v) {
                // The same rule loadModels enforces. Returning here drops the Writer and nothing
                // is saved.
                if (v >= m->vertices.size()) return false;
                w.u16(v);
            }
            w.u16(numbers[i]);
        }
    }
    return w.save(dosPath);
}

// ---- actors ----

std::vector<Actor*> loadActors(std::string_view dosPath) {
    std::vector<uint8_t> bytes;
    if (!readFile(dosPath, bytes)) return {};
    Reader r(bytes);
    r.header("Q3DA");
    // The count covers root actors only; parseActor counts the actors below them into `total`.
    const size_t n = r.count(r.u16(), kMaxActorsPerFile, 54);
    std::vector<ActorRecord> trees(n);
    int total = 0;
    for (ActorRecord& t : trees)
        if (!r.ok() || !parseActor(r, t, 1, total)) return {};
    if (!r.done()) return {};
    return makeAll(trees, makeActor, freeActor);
}

bool saveActors(std::string_view dosPath, std::span<const Actor* const> trees) {
    if (trees.size() > 0xFFFF) return false;
    Writer w;
    w.header("Q3DA");
    w.u16(static_cast<uint16_t>(trees.size()));
    int total = 0;
    for (const Actor* a : trees) {
        if (!a || !writeActor(w, *a, 1)) return false;
        // Counted after writeActor has accepted the tree, so this recursion goes no deeper than
        // kMaxActorDepth.
        total += countActors(*a);
    }
    // The reader's limit is on all actors of the file together, so the sum is tested once every
    // tree is in, before anything is saved.
    if (total > kMaxActorsPerFile) return false;
    return w.save(dosPath);
}

}  // namespace host::scene3d
