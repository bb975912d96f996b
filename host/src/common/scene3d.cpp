// The 3-D kit's objects: the kit's ownership of them, the registries, actor trees and
// transforms. The rasteriser is in scene3d_render.cpp, the files in scene3d_files.cpp.
#include "host/scene3d.h"

#include "common/scene3d_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace host::scene3d {
namespace {

struct Kit {
    bool running = false;
    std::vector<std::unique_ptr<PixelMap>> maps;
    std::vector<std::unique_ptr<ShadeTable>> tables;
    std::vector<std::unique_ptr<Material>> materials;
    std::vector<std::unique_ptr<Model>> models;
    std::vector<std::unique_ptr<Actor>> actors;
    std::vector<Material*> materialNames;
    std::vector<Model*> modelNames;
    std::vector<PixelMap*> textureNames;
    std::vector<ShadeTable*> tableNames;
    TextureHook textureHook;
    ShadeTableHook tableHook;
    std::vector<Actor*> lights;
};

Kit& kit() {
    static Kit k;
    return k;
}

template <class T>
T* adopt(std::vector<std::unique_ptr<T>>& live, std::unique_ptr<T> object) {
    T* p = object.get();
    live.push_back(std::move(object));
    return p;
}

/// Removes `p` from the live list; false when it is not there.
template <class T>
bool release(std::vector<std::unique_ptr<T>>& live, const T* p) {
    auto it = std::find_if(live.begin(), live.end(), [p](const std::unique_ptr<T>& o) { return o.get() == p; });
    if (it == live.end()) return false;
    std::swap(*it, live.back());
    live.pop_back();
    return true;
}

template <class T>
void addName(std::vector<T*>& names, T& object) {
    if (!kit().running) return;
    if (std::find(names.begin(), names.end(), &object) == names.end()) names.push_back(&object);
}

template <class T>
void removeName(std::vector<T*>& names, const T* object) {
    names.erase(std::remove(names.begin(), names.end(), object), names.end());
}

template <class T>
T* lookName(const std::vector<T*>& names, std::string_view name) {
    for (T* o : names)
        if (o->name == name) return o;
    return nullptr;
}

// sin and cos of an angle, exact at the quarter turns.
void sinCos(Angle a, float& s, float& c) {
    switch (a) {
    case 0: s = 0, c = 1; return;
    case 16384: s = 1, c = 0; return;
    case 32768: s = 0, c = -1; return;
    case 49152: s = -1, c = 0; return;
    default: break;
    }
    const double r = a * (6.28318530717958647692 / 65536.0);
    s = static_cast<float>(std::sin(r));
    c = static_cast<float>(std::cos(r));
}

// Post-multiplies every row (the origin included) by a 3x3 rotation.
void postMultiply(float m[4][3], const float r[3][3]) {
    for (int i = 0; i < 4; ++i) {
        const float x = m[i][0], y = m[i][1], z = m[i][2];
        for (int j = 0; j < 3; ++j) m[i][j] = x * r[0][j] + y * r[1][j] + z * r[2][j];
    }
}

}  // namespace

int bytesPerPixel(PixelType type) { return type == PixelType::Index8 ? 1 : 2; }

void PixelMap::fill(uint16_t value) {
    if (!pixels) return;
    for (int y = 0; y < height; ++y) {
        if (type == PixelType::Index8)
            std::memset(row8(y), value & 0xFF, static_cast<size_t>(width));
        else
            std::fill_n(row16(y), width, value);
    }
}

void copyMaterial(Material& to, const Material& from) {
    std::string name = std::move(to.name);
    const Material::Prepared prepared = to.m_prepared;
    to = from;
    to.name = std::move(name);
    to.m_prepared = prepared;
}

void updateMaterial(Material& m) {
    Material::Prepared& p = m.m_prepared;
    p.lit = (m.flags & kMaterialLit) != 0;
    p.ambient = m.ambient;
    p.diffuse = m.diffuse;
    p.colour = static_cast<uint16_t>(((m.colour >> 19) & 31) << 10 | ((m.colour >> 11) & 31) << 5 | ((m.colour >> 3) & 31));
    p.texture = m.texture;
    p.shadeTable = m.shadeTable;
    std::memcpy(p.mapTransform, m.mapTransform, sizeof p.mapTransform);
}

// ---- transforms ----

void Transform::setIdentity() { *this = Transform{}; }

void Transform::setTranslation(float x, float y, float z) {
    m[3][0] = x;
    m[3][1] = y;
    m[3][2] = z;
}

void Transform::translate(float x, float y, float z) {
    m[3][0] += x;
    m[3][1] += y;
    m[3][2] += z;
}

void Transform::rotateX(Angle a) {
    float s, c;
    sinCos(a, s, c);
    const float r[3][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
    postMultiply(m, r);
}

void Transform::rotateY(Angle a) {
    float s, c;
    sinCos(a, s, c);
    const float r[3][3] = {{c, 0, -s}, {0, 1, 0}, {s, 0, c}};
    postMultiply(m, r);
}

void Transform::rotateZ(Angle a) {
    float s, c;
    sinCos(a, s, c);
    const float r[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}};
    postMultiply(m, r);
}

void Transform::preRotateZ(Angle a) {
    float s, c;
    sinCos(a, s, c);
    for (int j = 0; j < 3; ++j) {
        const float x = m[0][j], y = m[1][j];
        m[0][j] = c * x + s * y;
        m[1][j] = -s * x + c * y;
    }
}

void Transform::preScale(float sx, float sy, float sz) {
    const float s[3] = {sx, sy, sz};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] *= s[i];
}

void Transform::copyRotation(const Transform& from) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m[i][j] = from.m[i][j];
}

Vec3 Transform::apply(Vec3 p) const {
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

Transform Transform::then(const Transform& outer) const {
    Transform t;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j)
            t.m[i][j] = m[i][0] * outer.m[0][j] + m[i][1] * outer.m[1][j] + m[i][2] * outer.m[2][j] +
                        (i == 3 ? outer.m[3][j] : 0.0f);
    return t;
}

// ---- actor trees ----

bool addChild(Actor& parent, Actor& child) {
    for (const Actor* a = &parent; a; a = a->m_parent)
        if (a == &child) return false;
    detach(child);
    child.m_parent = &parent;
    parent.m_children.push_back(&child);
    return true;
}

void detach(Actor& actor) {
    if (!actor.m_parent) return;
    auto& siblings = actor.m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &actor), siblings.end());
    actor.m_parent = nullptr;
}

Actor* findActor(const Actor& root, std::string_view name) {
    for (Actor* c : root.m_children) {
        if (c->name == name) return c;
        if (Actor* found = findActor(*c, name)) return found;
    }
    return nullptr;
}

Actor* findActorPath(const Actor& root, std::string_view path) {
    size_t slash = path.find('/');
    Actor* a = findActor(root, path.substr(0, slash));
    while (a && slash != std::string_view::npos) {
        path.remove_prefix(slash + 1);
        slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        Actor* child = nullptr;
        for (Actor* c : a->m_children)
            if (c->name == part) {
                child = c;
                break;
            }
        a = child;
    }
    return a;
}

Transform worldTransform(const Actor& actor) {
    Transform t = actor.transform;
    for (const Actor* p = actor.m_parent; p; p = p->m_parent) t = t.then(p->transform);
    return t;
}

void enableLight(Actor& light) { addName(kit().lights, light); }
void disableLight(Actor& light) { removeName(kit().lights, &light); }

const std::vector<Actor*>& enabledLights() { return kit().lights; }

// ---- the kit ----

void startKit() {
    stopKit();
    kit().running = true;
}

void stopKit() {
    Kit& k = kit();
    // Actors first: each drops its own references; the rest go all at once.
    k.actors.clear();
    k.models.clear();
    k.materials.clear();
    k.tables.clear();
    k.maps.clear();
    k.materialNames.clear();
    k.modelNames.clear();
    k.textureNames.clear();
    k.tableNames.clear();
    k.textureHook = nullptr;
    k.tableHook = nullptr;
    k.lights.clear();
    k.running = false;
}

bool kitRunning() { return kit().running; }

LiveCounts liveCounts() {
    const Kit& k = kit();
    return {static_cast<int>(k.maps.size()), static_cast<int>(k.tables.size()), static_cast<int>(k.materials.size()),
            static_cast<int>(k.models.size()), static_cast<int>(k.actors.size())};
}

namespace {

bool sizeOk(int width, int height) {
    return width > 0 && height > 0 && width <= kMaxPixelMapSide && height <= kMaxPixelMapSide;
}

}  // namespace

PixelMap* allocPixelMap(PixelType type, int width, int height, std::string_view name) {
    if (!kit().running || !sizeOk(width, height)) return nullptr;
    auto map = std::make_unique<PixelMap>();
    map->name = name;
    map->type = type;
    map->width = width;
    map->height = height;
    map->stride = width * bytesPerPixel(type);
    map->m_own.assign(static_cast<size_t>(map->stride) * height, 0);
    map->pixels = map->m_own.data();
    return adopt(kit().maps, std::move(map));
}

PixelMap* wrapPixelMap(PixelType type, int width, int height, int stride, void* pixels, std::string_view name) {
    if (!kit().running || !sizeOk(width, height) || !pixels || stride < width * bytesPerPixel(type)) return nullptr;
    auto map = std::make_unique<PixelMap>();
    map->name = name;
    map->type = type;
    map->width = width;
    map->height = height;
    map->stride = stride;
    map->pixels = static_cast<uint8_t*>(pixels);
    return adopt(kit().maps, std::move(map));
}

ShadeTable* allocShadeTable(std::string_view name) {
    if (!kit().running) return nullptr;
    auto table = std::make_unique<ShadeTable>();
    table->name = name;
    return adopt(kit().tables, std::move(table));
}

Material* allocMaterial(std::string_view name) {
    if (!kit().running) return nullptr;
    auto material = std::make_unique<Material>();
    material->name = name;
    updateMaterial(*material);
    return adopt(kit().materials, std::move(material));
}

Model* allocModel(std::string_view name) {
    if (!kit().running) return nullptr;
    auto model = std::make_unique<Model>();
    model->name = name;
    return adopt(kit().models, std::move(model));
}

Actor* allocActor(ActorKind kind, std::string_view name) {
    if (!kit().running) return nullptr;
    auto actor = std::make_unique<Actor>();
    actor->name = name;
    actor->kind = kind;
    return adopt(kit().actors, std::move(actor));
}

void freePixelMap(PixelMap* map) {
    Kit& k = kit();
    if (!map || std::none_of(k.maps.begin(), k.maps.end(), [map](const auto& o) { return o.get() == map; })) return;
    for (auto& m : k.materials) {
        if (m->texture == map) m->texture = nullptr;
        if (m->m_prepared.texture == map) m->m_prepared.texture = nullptr;
    }
    removeName(k.textureNames, map);
    release(k.maps, map);
}

void freeShadeTable(ShadeTable* table) {
    Kit& k = kit();
    if (!table || std::none_of(k.tables.begin(), k.tables.end(), [table](const auto& o) { return o.get() == table; }))
        return;
    for (auto& m : k.materials) {
        if (m->shadeTable == table) m->shadeTable = nullptr;
        if (m->blendTable == table) m->blendTable = nullptr;
        if (m->m_prepared.shadeTable == table) m->m_prepared.shadeTable = nullptr;
    }
    removeName(k.tableNames, table);
    release(k.tables, table);
}

void freeMaterial(Material* material) {
    Kit& k = kit();
    if (!material ||
        std::none_of(k.materials.begin(), k.materials.end(), [material](const auto& o) { return o.get() == material; }))
        return;
    for (auto& a : k.actors)
        if (a->material == material) a->material = nullptr;
    for (auto& m : k.models)
        for (Face& f : m->faces)
            if (f.material == material) f.material = nullptr;
    removeName(k.materialNames, material);
    release(k.materials, material);
}

void freeModel(Model* model) {
    Kit& k = kit();
    if (!model || std::none_of(k.models.begin(), k.models.end(), [model](const auto& o) { return o.get() == model; }))
        return;
    for (auto& a : k.actors)
        if (a->model == model) a->model = nullptr;
    removeName(k.modelNames, model);
    release(k.models, model);
}

namespace {

void freeSubtree(Actor* actor) {
    // Children first, so a parent is never freed while a child still points at it.
    const std::vector<Actor*> children = std::move(actor->m_children);
    for (Actor* c : children) {
        c->m_parent = nullptr;
        freeSubtree(c);
    }
    removeName(kit().lights, actor);
    release(kit().actors, actor);
}

}  // namespace

void freeActor(Actor* actor) {
    Kit& k = kit();
    if (!actor || std::none_of(k.actors.begin(), k.actors.end(), [actor](const auto& o) { return o.get() == actor; }))
        return;
    detach(*actor);
    freeSubtree(actor);
}

// ---- registries ----

void registerMaterial(Material& material) { addName(kit().materialNames, material); }
void unregisterMaterial(Material& material) { removeName(kit().materialNames, &material); }
Material* findMaterial(std::string_view name) { return lookName(kit().materialNames, name); }
void registerModel(Model& model) { addName(kit().modelNames, model); }
void unregisterModel(Model& model) { removeName(kit().modelNames, &model); }
Model* findModel(std::string_view name) { return lookName(kit().modelNames, name); }
void registerTexture(PixelMap& map) { addName(kit().textureNames, map); }
void unregisterTexture(PixelMap& map) { removeName(kit().textureNames, &map); }
void registerShadeTable(ShadeTable& table) { addName(kit().tableNames, table); }
PixelMap* findTexture(std::string_view name) {
    Kit& k = kit();
    if (PixelMap* m = lookName(k.textureNames, name)) return m;
    return k.running && k.textureHook ? k.textureHook(std::string(name)) : nullptr;
}

ShadeTable* findShadeTable(std::string_view name) {
    Kit& k = kit();
    if (ShadeTable* t = lookName(k.tableNames, name)) return t;
    return k.running && k.tableHook ? k.tableHook(std::string(name)) : nullptr;
}

void setTextureHook(TextureHook hook) {
    if (kit().running) kit().textureHook = std::move(hook);
}

void setShadeTableHook(ShadeTableHook hook) {
    if (kit().running) kit().tableHook = std::move(hook);
}

}  // namespace host::scene3d
