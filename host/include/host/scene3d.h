// Stands in for the 3-D rendering kit of the football game's goal scenes: actors, models,
// materials, pixel maps and shade tables, rendered by a small software rasteriser of our own
// with a 16-bit depth buffer. It is the same on every backend and draws only into memory.
//
// The kit is one per process and runs between startKit() and stopKit(). Every object is made by
// the kit's alloc functions, owned by the kit, and freed either by its free function or by
// stopKit(), which frees everything still held; liveCounts() tells how many of each kind live.
// Freeing an object clears the references other objects hold to it (a material's texture, an
// actor's model), so nothing is left pointing at freed memory. The registries are lookups by
// name over live objects: registering neither copies nor owns, and the first registered object
// of a name is the one found. A texture or shade table asked for by name and not registered is
// asked of the lookup hook, when one is set; the hook may load, register and return one.
//
// Coordinates: right-handed, y up; a camera looks along its own -z axis with y up and x to the
// right. Angles are 16-bit units, 65,536 to a full turn. A transform maps a point of the actor's
// own space into its parent's: rows 0-2 are the images of the actor's x, y and z axes, row 3 its
// origin. The operations without "pre" act in the parent's frame after what the transform holds;
// the "pre" ones act in the actor's own frame before it.
//
// Pixel maps hold 5-5-5 colour words (red in bits 10-14), 16-bit depth or 8-bit indices. The
// kit's own maps are zero-filled and contiguous, a row being width x bytes-per-pixel, so a colour
// buffer can be handed to the blitters as it is; a wrapped map draws into pixels owned elsewhere
// with the stride given. Shade tables are 64 rows of 256 5-5-5 colours: row 48 is the plain
// colour, lower rows darker, higher ones lighter.
//
// Rendering draws the model actors under a root, seen through a camera actor, into a colour map
// and a depth map of the same size. It clears neither: the caller fills the colour map and fills
// the depth map with kDepthFar before a frame. Triangles are clipped at the near and far planes
// and the picture's edges, are drawn from both sides, textured perspective-correct with the
// nearest texel, and keep a pixel only where they are nearer than the depth map holds (a second
// pass with DepthTest::LessEqual also keeps surfaces lying on what the first pass drew). Depth is
// the distance along the view axis, (z - near) / (far - near) x 65,535. Texel 0 is transparent:
// it writes neither colour nor depth. An unlit face draws its 5-5-5 texels or its colour as they
// are and its 8-bit texels through its shade table's row 48. A lit face takes the row
// 48 x (ambient + diffuse x attenuation x |cos| summed over the lights), rounded and kept within
// 0-63, cos being between the face's normal and the light; 5-5-5 texels and colours follow the
// same ramp the shade tables hold. A material's changes take effect when it is updated.
//
// Threads: the kit is used by one thread (the program's main thread).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace host::scene3d {

/// 16-bit angle units: 65,536 to a full turn.
using Angle = uint16_t;
inline constexpr float kAngleToRadians = 6.28318530717958647692f / 65536.0f;

struct Vec3 {
    float x = 0, y = 0, z = 0;
};

// ---- pixel maps ----

enum class PixelType : uint8_t {
    Rgb555 = 0,   ///< 16-bit 5-5-5 colour words
    Depth16 = 1,  ///< 16-bit depth, 0 nearest, kDepthFar the far plane
    Index8 = 2,   ///< 8-bit palette indices, drawn through a shade table
};
inline constexpr uint16_t kDepthFar = 0xFFFF;
/// Largest width and height of a pixel map.
inline constexpr int kMaxPixelMapSide = 4096;

int bytesPerPixel(PixelType type);

/// A picture or buffer: textures, render targets, the caption line (a pixel map of the kit).
struct PixelMap {
    std::string name;
    PixelType type = PixelType::Rgb555;
    int width = 0;
    int height = 0;
    int stride = 0;             ///< bytes from one row to the next
    uint8_t* pixels = nullptr;  ///< the first row

    uint8_t* row8(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
    uint16_t* row16(int y) const { return reinterpret_cast<uint16_t*>(row8(y)); }
    /// Sets every pixel (the low byte for 8-bit maps).
    void fill(uint16_t value);

    std::vector<uint8_t> m_own;  ///< the pixels of the kit's own maps; empty for wrapped ones
};

// ---- shade tables ----

inline constexpr int kShadeRows = 64;
inline constexpr int kShadeColumns = 256;
inline constexpr int kShadePlainRow = 48;

/// 256 palette columns x 64 shade rows of 5-5-5 colours: an 8-bit texel and a light level give
/// a colour.
struct ShadeTable {
    std::string name;
    uint16_t entries[kShadeRows][kShadeColumns] = {};
};

// ---- materials ----

inline constexpr uint32_t kMaterialLit = 1;  ///< flags bit 0: lighting on

/// How a face is coloured. Lit materials take their light level from ambient plus diffuse
/// against the enabled lights; unlit ones draw texel or colour as they are.
struct Material {
    std::string name;
    uint32_t flags = 0;
    float ambient = 0;
    float diffuse = 0;
    float specular = 0;  ///< kept and stored; the rasteriser draws no highlights
    float power = 0;     ///< kept and stored
    uint32_t colour = 0x00FFFFFF;  ///< 0x00RRGGBB, drawn where there is no texture
    uint8_t indexBase = 0;   ///< kept and stored
    uint8_t indexRange = 0;  ///< kept and stored
    ShadeTable* blendTable = nullptr;  ///< kept and stored; the rasteriser draws no blending
    PixelMap* texture = nullptr;       ///< 5-5-5 texels drawn as they are, 8-bit through shadeTable
    /// Texture coordinates drawn: u' = u m[0][0] + v m[1][0] + m[2][0], v' likewise with
    /// column 1; (0, 0) is the texture's first pixel, (1, 1) its far corner, and it repeats.
    float mapTransform[3][2] = {{1, 0}, {0, 1}, {0, 0}};
    ShadeTable* shadeTable = nullptr;

    /// What the rasteriser uses: the fields as they were at the last update.
    struct Prepared {
        bool lit = false;
        float ambient = 0, diffuse = 0;
        uint16_t colour = 0x7FFF;
        PixelMap* texture = nullptr;
        ShadeTable* shadeTable = nullptr;
        float mapTransform[3][2] = {{1, 0}, {0, 1}, {0, 0}};
    } m_prepared;
};

/// Copies every field but the name (and the prepared state: update the copy).
void copyMaterial(Material& to, const Material& from);
/// Makes the material's changes take effect.
void updateMaterial(Material& material);

// ---- models ----

struct Vertex {
    float x = 0, y = 0, z = 0;
    float u = 0, v = 0;
};

struct Face {
    uint16_t v[3] = {};
    Material* material = nullptr;  ///< null: the actor's material
};

struct Model {
    std::string name;
    std::vector<Vertex> vertices;
    std::vector<Face> faces;  ///< indices beyond the vertices are skipped when drawing
};

// ---- transforms ----

struct Transform {
    float m[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}};

    void setIdentity();
    void setTranslation(float x, float y, float z);
    /// Moves by (x, y, z) of the parent's frame.
    void translate(float x, float y, float z);
    /// Turns about the parent's axis through its origin (y towards z for x, z towards x for y,
    /// x towards y for z).
    void rotateX(Angle a);
    void rotateY(Angle a);
    void rotateZ(Angle a);
    /// Turns about the actor's own z axis: for a figure facing the camera, its view axis.
    void preRotateZ(Angle a);
    /// Scales along the actor's own axes; a negative x mirrors.
    void preScale(float sx, float sy, float sz);
    /// Takes another transform's rotation and scale, keeping this one's origin.
    void copyRotation(const Transform& from);
    Vec3 apply(Vec3 p) const;
    /// This transform followed by `outer` (the parent's).
    Transform then(const Transform& outer) const;
};

// ---- actors ----

enum class ActorKind : uint8_t { Empty = 0, Model = 1, Light = 2, Camera = 3 };

/// A perspective camera.
struct CameraData {
    Angle fieldOfView = 5460;  ///< the angle the picture's height spans
    float nearZ = 0.5f;
    float farZ = 500.0f;
    float aspect = 1.0f;  ///< the picture's width over its height
};

/// A directional light, shining along its actor's -z axis; the attenuation factor scales its
/// strength.
struct LightData {
    float attenuation = 1.0f;
};

class Actor {
public:
    std::string name;
    ActorKind kind = ActorKind::Empty;
    Model* model = nullptr;
    Material* material = nullptr;
    Transform transform;
    CameraData camera;
    LightData light;

    Actor* parent() const { return m_parent; }
    const std::vector<Actor*>& children() const { return m_children; }

    // Kept by addChild and detach.
    Actor* m_parent = nullptr;
    std::vector<Actor*> m_children;
};

/// Hangs `child` as the last child of `parent`, moving it from where it hung. Refused (false)
/// when that would make a loop.
bool addChild(Actor& parent, Actor& child);
/// Takes an actor out of its parent; it keeps its subtree and is no longer drawn with the tree.
void detach(Actor& actor);
/// Depth-first below `root` (not the root itself).
Actor* findActor(const Actor& root, std::string_view name);
/// "CamDum_01/Camera01": the first name anywhere below `root`, each further one a child of
/// the previous.
Actor* findActorPath(const Actor& root, std::string_view path);
/// The actor's transform into the space of its topmost ancestor.
Transform worldTransform(const Actor& actor);

/// Lights that take part in the lighting of every render.
void enableLight(Actor& light);
void disableLight(Actor& light);

// ---- the kit ----

void startKit();
/// Frees every object still held, empties the registries, drops the hooks and the lights.
void stopKit();
bool kitRunning();

/// Live objects per kind.
struct LiveCounts {
    int pixelMaps = 0, shadeTables = 0, materials = 0, models = 0, actors = 0;
    int total() const { return pixelMaps + shadeTables + materials + models + actors; }
};
LiveCounts liveCounts();

// Alloc functions return null when the kit is not running or a size is out of range.
PixelMap* allocPixelMap(PixelType type, int width, int height, std::string_view name = {});
/// A map over pixels owned elsewhere (stride in bytes, at least a row's bytes).
PixelMap* wrapPixelMap(PixelType type, int width, int height, int stride, void* pixels,
                       std::string_view name = {});
ShadeTable* allocShadeTable(std::string_view name = {});
Material* allocMaterial(std::string_view name = {});
Model* allocModel(std::string_view name = {});
Actor* allocActor(ActorKind kind, std::string_view name = {});

// Free functions ignore null and objects not (or no longer) the kit's.
void freePixelMap(PixelMap* map);
void freeShadeTable(ShadeTable* table);
void freeMaterial(Material* material);
void freeModel(Model* model);
/// Detaches the actor and frees it with its whole subtree.
void freeActor(Actor* actor);

// ---- registries ----

void registerMaterial(Material& material);
void unregisterMaterial(Material& material);
Material* findMaterial(std::string_view name);
void registerModel(Model& model);
void unregisterModel(Model& model);
Model* findModel(std::string_view name);
void registerTexture(PixelMap& map);
void unregisterTexture(PixelMap& map);
/// The registered texture, else the hook's answer.
PixelMap* findTexture(std::string_view name);
void registerShadeTable(ShadeTable& table);
/// The registered table, else the hook's answer.
ShadeTable* findShadeTable(std::string_view name);

using TextureHook = std::function<PixelMap*(const std::string& name)>;
using ShadeTableHook = std::function<ShadeTable*(const std::string& name)>;
void setTextureHook(TextureHook hook);
void setShadeTableHook(ShadeTableHook hook);

// ---- rendering ----

enum class DepthTest : uint8_t {
    Less,       ///< the main pass
    LessEqual,  ///< a second pass over the same depth map: surfaces lying on what the first pass
                ///< drew (flat shadows on the ground) are kept, within kCoplanarDepth
};
/// Depth units by which a LessEqual pass may lie behind the stored depth and still be kept.
inline constexpr int kCoplanarDepth = 4;

/// Draws the model actors of `root`'s tree (root included) seen through `camera` (a camera
/// actor, anywhere). False, drawing nothing, when the maps are not a 5-5-5 colour map and a
/// depth map of one size or the camera is not a camera.
bool render(const Actor& root, const Actor& camera, PixelMap& colour, PixelMap& depth,
            DepthTest test = DepthTest::Less);

/// Where a point of the world falls in a picture of width x height drawn through `camera`
/// (pixel units, y down). False when it lies behind the near plane.
bool projectPoint(const Actor& camera, int width, int height, Vec3 world, float& x, float& y);

}  // namespace host::scene3d
