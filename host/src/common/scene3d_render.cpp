// The 3-D kit's rasteriser: actors to camera space, clipping against the view volume, and
// scanline filling with a 16-bit depth test and perspective-correct texturing.
//
// Pictures repeat bit for bit: every step is plain float arithmetic in a fixed order, and
// triangles that share an edge compute that edge from the same two projected vertices the same
// way (spans cover pixel centres from the left edge up to, not including, the right edge; rows
// likewise from the top), so they neither overlap nor leave gaps between them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "common/scene3d_internal.h"
#include "host/scene3d.h"

namespace host::scene3d {
namespace {

/// A vertex in clip space: inside the view volume |x| <= w and |y| <= w, near <= w <= far.
/// u and v are already in texels.
struct ClipVertex {
    float x, y, w, u, v;
};

/// A vertex on the picture, its attributes divided by w for perspective-correct interpolation.
struct ScreenVertex {
    float x, y, iw, uw, vw;
};

enum class Fill { Colour, Texture15, Texture8 };

/// Everything one face needs for its pixels.
struct FaceShading {
    Fill fill = Fill::Colour;
    uint16_t colour = 0;
    const PixelMap* texture = nullptr;
    const uint16_t* shadeRow = nullptr;  // Texture8: the table's row for the face's light level
    uint8_t ramp[32];                    // Texture15 when lit: each 5-bit channel at that level
    bool shaded = false;
};

struct Target {
    PixelMap& colour;
    PixelMap& depth;
    DepthTest test;
    float nearZ, depthScale;
};

/// Inverse of an affine transform; false when it has no inverse.
bool invert(const Transform& t, Transform& out) {
    const float(*m)[3] = t.m;
    const float c00 = m[1][1] * m[2][2] - m[1][2] * m[2][1];
    const float c01 = m[1][2] * m[2][0] - m[1][0] * m[2][2];
    const float c02 = m[1][0] * m[2][1] - m[1][1] * m[2][0];
    const float det = m[0][0] * c00 + m[0][1] * c01 + m[0][2] * c02;
    if (!(std::fabs(det) > 1e-20f) || !std::isfinite(det)) return false;
    const float k = 1.0f / det;
    float r[3][3];
    r[0][0] = c00 * k;
    r[1][0] = c01 * k;
    r[2][0] = c02 * k;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) * k;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) * k;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) * k;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) * k;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) * k;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) * k;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = r[i][j];
    for (int j = 0; j < 3; ++j)
        out.m[3][j] = -(m[3][0] * r[0][j] + m[3][1] * r[1][j] + m[3][2] * r[2][j]);
    return true;
}

/// The light level's shade row: 48 at level 1.
int shadeRow(float level) {
    const float r = level * kShadePlainRow + 0.5f;
    if (!(r > 0)) return 0;
    return r >= kShadeRows - 1 ? kShadeRows - 1 : static_cast<int>(r);
}

/// One 5-bit channel at a shade row, the way shade tables run: darker towards row 0, towards
/// white above the plain row.
uint8_t shadeChannel(int value, int row) {
    const float d = row / 64.0f;
    float v;
    if (d < 0.75f) {
        v = value * d / 0.75f;
    } else {
        const float e = (d - 0.75f) / 0.25f;
        v = value * (1 - e) + 31 * e;
    }
    return static_cast<uint8_t>(std::min(31, static_cast<int>(v + 0.5f)));
}

uint16_t shadeDirect(uint16_t c, const uint8_t* ramp) {
    return static_cast<uint16_t>(ramp[(c >> 10) & 31] << 10 | ramp[(c >> 5) & 31] << 5 | ramp[c & 31]);
}

int wrap(int i, int n) {
    i %= n;
    return i < 0 ? i + n : i;
}

int floorToInt(float f) {
    // A sliver of a triangle can extrapolate far at its pixel centres; keep the cast defined.
    if (!(f > -1e9f && f < 1e9f)) return 0;
    const int i = static_cast<int>(f);
    return f < static_cast<float>(i) ? i - 1 : i;
}

template <Fill kFill, DepthTest kTest>
void drawSpan(const Target& t, const FaceShading& s, int y, int x0, int x1, float iw, float uw, float vw, float diw,
              float duw, float dvw) {
    uint16_t* colour = t.colour.row16(y);
    uint16_t* depth = t.depth.row16(y);
    const PixelMap* tex = s.texture;
    for (int x = x0; x < x1; ++x, iw += diw, uw += duw, vw += dvw) {
        if (!(iw > 0)) continue;
        const float z = 1.0f / iw;
        const float df = (z - t.nearZ) * t.depthScale;
        const int d = df <= 0 ? 0 : df >= 65535.0f ? 65535 : static_cast<int>(df);
        if constexpr (kTest == DepthTest::Less) {
            if (d >= depth[x]) continue;
        } else {
            if (d > depth[x] + kCoplanarDepth) continue;
        }
        uint16_t out;
        if constexpr (kFill == Fill::Colour) {
            out = s.colour;
        } else {
            const int tx = wrap(floorToInt(uw * z), tex->width);
            const int ty = wrap(floorToInt(vw * z), tex->height);
            if constexpr (kFill == Fill::Texture15) {
                const uint16_t texel = tex->row16(ty)[tx];
                if (texel == 0) continue;
                out = s.shaded ? shadeDirect(texel, s.ramp) : texel;
            } else {
                const uint8_t texel = tex->row8(ty)[tx];
                if (texel == 0) continue;
                out = s.shadeRow ? s.shadeRow[texel] : s.colour;
            }
        }
        colour[x] = out;
        depth[x] = static_cast<uint16_t>(d);
    }
}

using SpanFn = void (*)(const Target&, const FaceShading&, int, int, int, float, float, float, float, float, float);

template <DepthTest kTest>
SpanFn spanFor(Fill fill) {
    switch (fill) {
    case Fill::Colour: return drawSpan<Fill::Colour, kTest>;
    case Fill::Texture15: return drawSpan<Fill::Texture15, kTest>;
    case Fill::Texture8: return drawSpan<Fill::Texture8, kTest>;
    }
    return drawSpan<Fill::Colour, kTest>;
}

struct Edge {
    float x, y, slope;
    float at(float yc) const { return x + (yc - y) * slope; }
};

Edge edge(const ScreenVertex& top, const ScreenVertex& bottom) {
    return {top.x, top.y, (bottom.x - top.x) / (bottom.y - top.y)};
}

bool above(const ScreenVertex& a, const ScreenVertex& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); }

void fillTriangle(const Target& t, const FaceShading& s, SpanFn span, ScreenVertex a, ScreenVertex b, ScreenVertex c) {
    const float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    if (!(area != 0) || !std::isfinite(area)) return;
    // Attribute gradients across the picture, from vertex a.
    auto gradient = [&](float fa, float fb, float fc, float& dx, float& dy) {
        dx = ((fb - fa) * (c.y - a.y) - (fc - fa) * (b.y - a.y)) / area;
        dy = ((fc - fa) * (b.x - a.x) - (fb - fa) * (c.x - a.x)) / area;
    };
    float diwx, diwy, duwx, duwy, dvwx, dvwy;
    gradient(a.iw, b.iw, c.iw, diwx, diwy);
    gradient(a.uw, b.uw, c.uw, duwx, duwy);
    gradient(a.vw, b.vw, c.vw, dvwx, dvwy);
    const ScreenVertex origin = a;

    if (above(b, a)) std::swap(a, b);
    if (above(c, a)) std::swap(a, c);
    if (above(c, b)) std::swap(b, c);
    const int height = t.colour.height, width = t.colour.width;
    const int rowStart = std::max(0, static_cast<int>(std::ceil(a.y - 0.5f)));
    const int rowEnd = std::min(height, static_cast<int>(std::ceil(c.y - 0.5f)));
    if (rowStart >= rowEnd) return;
    const Edge longEdge = edge(a, c);
    const bool hasUpper = b.y > a.y, hasLower = c.y > b.y;
    const Edge upper = hasUpper ? edge(a, b) : Edge{}, lower = hasLower ? edge(b, c) : Edge{};
    for (int row = rowStart; row < rowEnd; ++row) {
        const float yc = row + 0.5f;
        const float xl = longEdge.at(yc);
        const float xs = yc < b.y ? upper.at(yc) : lower.at(yc);
        const float left = std::min(xl, xs), right = std::max(xl, xs);
        const int x0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f)));
        const int x1 = std::min(width, static_cast<int>(std::ceil(right - 0.5f)));
        if (x0 >= x1) continue;
        const float ox = x0 + 0.5f - origin.x, oy = yc - origin.y;
        span(t, s, row, x0, x1, origin.iw + diwx * ox + diwy * oy, origin.uw + duwx * ox + duwy * oy,
             origin.vw + dvwx * ox + dvwy * oy, diwx, duwx, dvwx);
    }
}

/// Signed distances to the six planes of the view volume; inside where all are >= 0.
void planeDistances(const ClipVertex& v, float nearZ, float farZ, float d[6]) {
    d[0] = v.w - nearZ;
    d[1] = farZ - v.w;
    d[2] = v.w - v.x;
    d[3] = v.w + v.x;
    d[4] = v.w - v.y;
    d[5] = v.w + v.y;
}

ClipVertex lerp(const ClipVertex& in, const ClipVertex& out, float t) {
    return {in.x + (out.x - in.x) * t, in.y + (out.y - in.y) * t, in.w + (out.w - in.w) * t, in.u + (out.u - in.u) * t,
            in.v + (out.v - in.v) * t};
}

/// Clips a polygon against one plane. Intersections are always computed from the inside
/// vertex towards the outside one, so two faces sharing an edge get the same new vertex.
void clipPlane(std::vector<ClipVertex>& poly, std::vector<ClipVertex>& scratch, int plane, float nearZ, float farZ) {
    scratch.clear();
    const size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        const ClipVertex& p = poly[i];
        const ClipVertex& q = poly[(i + 1) % n];
        float dp[6], dq[6];
        planeDistances(p, nearZ, farZ, dp);
        planeDistances(q, nearZ, farZ, dq);
        const bool pin = dp[plane] >= 0, qin = dq[plane] >= 0;
        if (pin) scratch.push_back(p);
        if (pin != qin) {
            if (pin)
                scratch.push_back(lerp(p, q, dp[plane] / (dp[plane] - dq[plane])));
            else
                scratch.push_back(lerp(q, p, dq[plane] / (dq[plane] - dp[plane])));
        }
    }
    poly.swap(scratch);
}

struct Frame {
    Target target;
    float nearZ, farZ;
    float projX, projY;  // camera space to clip space
    float halfW, halfH;
    SpanFn spans[3];
    struct Light {
        Vec3 direction;  // towards the light, camera space
        float strength;
    };
    std::vector<Light> lights;
    std::vector<Vec3> view;  // the current model's vertices in camera space
    std::vector<ClipVertex> poly, scratch;
};

void drawModel(Frame& f, const Model& model, const Material* actorMaterial, const Transform& toCamera) {
    f.view.resize(model.vertices.size());
    for (size_t i = 0; i < model.vertices.size(); ++i) {
        const Vertex& v = model.vertices[i];
        f.view[i] = toCamera.apply({v.x, v.y, v.z});
    }
    static const Material kPlain = [] {
        Material m;
        updateMaterial(m);
        return m;
    }();
    const size_t count = model.vertices.size();
    for (const Face& face : model.faces) {
        if (face.v[0] >= count || face.v[1] >= count || face.v[2] >= count) continue;
        const Material& material = face.material ? *face.material : actorMaterial ? *actorMaterial : kPlain;
        const Material::Prepared& p = material.m_prepared;
        const Vec3 pos[3] = {f.view[face.v[0]], f.view[face.v[1]], f.view[face.v[2]]};

        FaceShading s;
        s.colour = p.colour;
        int row = kShadePlainRow;
        if (p.lit) {
            const Vec3 e1{pos[1].x - pos[0].x, pos[1].y - pos[0].y, pos[1].z - pos[0].z};
            const Vec3 e2{pos[2].x - pos[0].x, pos[2].y - pos[0].y, pos[2].z - pos[0].z};
            Vec3 n{e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x};
            const float len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            float level = p.ambient;
            if (len > 0) {
                // Faces are drawn from both sides and lit from either.
                for (const Frame::Light& l : f.lights)
                    level += p.diffuse * l.strength *
                             std::fabs((n.x * l.direction.x + n.y * l.direction.y + n.z * l.direction.z) / len);
            }
            row = shadeRow(level);
        }
        const PixelMap* tex = p.texture && p.texture->pixels && p.texture->width > 0 && p.texture->height > 0
                                  ? p.texture
                                  : nullptr;
        float texW = 1, texH = 1;
        if (tex && tex->type == PixelType::Rgb555) {
            s.fill = Fill::Texture15;
            s.texture = tex;
            if (row != kShadePlainRow) {
                s.shaded = true;
                for (int c = 0; c < 32; ++c) s.ramp[c] = shadeChannel(c, row);
            }
        } else if (tex && tex->type == PixelType::Index8) {
            // An indexed texture without a shade table keeps its shape in the material's colour.
            s.fill = Fill::Texture8;
            s.texture = tex;
            if (p.shadeTable) s.shadeRow = p.shadeTable->entries[row];
        }
        if (s.fill == Fill::Colour && row != kShadePlainRow) {
            uint8_t ramp[32];
            for (int c = 0; c < 32; ++c) ramp[c] = shadeChannel(c, row);
            s.colour = shadeDirect(s.colour, ramp);
        }
        if (s.texture) {
            texW = static_cast<float>(tex->width);
            texH = static_cast<float>(tex->height);
        }

        f.poly.clear();
        bool allInside = true, tooFar = false;
        int outside[6] = {};
        for (int k = 0; k < 3; ++k) {
            const Vertex& src = model.vertices[face.v[k]];
            const float(*m)[2] = p.mapTransform;
            const float u = (src.u * m[0][0] + src.v * m[1][0] + m[2][0]) * texW;
            const float v = (src.u * m[0][1] + src.v * m[1][1] + m[2][1]) * texH;
            // Texel coordinates must stay well inside int range for the per-pixel floor.
            if (!(std::fabs(u) < 1e8f && std::fabs(v) < 1e8f)) tooFar = true;
            const ClipVertex cv{pos[k].x * f.projX, pos[k].y * f.projY, -pos[k].z, u, v};
            if (!std::isfinite(cv.x) || !std::isfinite(cv.y) || !std::isfinite(cv.w)) tooFar = true;
            float d[6];
            planeDistances(cv, f.nearZ, f.farZ, d);
            for (int plane = 0; plane < 6; ++plane)
                if (d[plane] < 0) {
                    allInside = false;
                    ++outside[plane];
                }
            f.poly.push_back(cv);
        }
        if (tooFar) continue;
        if (std::any_of(outside, outside + 6, [](int n) { return n == 3; })) continue;
        if (!allInside)
            for (int plane = 0; plane < 6 && f.poly.size() >= 3; ++plane)
                if (outside[plane]) clipPlane(f.poly, f.scratch, plane, f.nearZ, f.farZ);
        if (f.poly.size() < 3) continue;

        ScreenVertex sv[9];
        const size_t n = std::min<size_t>(f.poly.size(), 9);
        for (size_t k = 0; k < n; ++k) {
            const ClipVertex& c = f.poly[k];
            const float iw = 1.0f / c.w;
            sv[k] = {f.halfW * (1 + c.x * iw), f.halfH * (1 - c.y * iw), iw, c.u * iw, c.v * iw};
        }
        const SpanFn span = f.spans[static_cast<int>(s.fill)];
        for (size_t k = 1; k + 1 < n; ++k) fillTriangle(f.target, s, span, sv[0], sv[k], sv[k + 1]);
    }
}

void drawTree(Frame& f, const Actor& actor, const Transform& toCamera) {
    if (actor.kind == ActorKind::Model && actor.model) drawModel(f, *actor.model, actor.material, toCamera);
    for (const Actor* child : actor.children()) drawTree(f, *child, child->transform.then(toCamera));
}

bool cameraProjection(const Actor& camera, Transform& view, float& projX, float& projY) {
    if (camera.kind != ActorKind::Camera) return false;
    const CameraData& c = camera.camera;
    if (!(c.nearZ > 0) || !(c.farZ > c.nearZ) || !(c.aspect > 0) || c.fieldOfView == 0 || c.fieldOfView >= 32768 ||
        !std::isfinite(c.farZ) || !std::isfinite(c.aspect))
        return false;
    const float tanHalf = std::tan(c.fieldOfView * kAngleToRadians * 0.5f);
    projY = 1.0f / tanHalf;
    projX = projY / c.aspect;
    return invert(worldTransform(camera), view);
}

}  // namespace

bool render(const Actor& root, const Actor& camera, PixelMap& colour, PixelMap& depth, DepthTest test) {
    if (colour.type != PixelType::Rgb555 || depth.type != PixelType::Depth16 || !colour.pixels || !depth.pixels ||
        colour.width != depth.width || colour.height != depth.height)
        return false;
    Transform view;
    float projX, projY;
    if (!cameraProjection(camera, view, projX, projY)) return false;
    const CameraData& c = camera.camera;
    Frame f{Target{colour, depth, test, c.nearZ, 65535.0f / (c.farZ - c.nearZ)},
            c.nearZ,
            c.farZ,
            projX,
            projY,
            colour.width * 0.5f,
            colour.height * 0.5f,
            {},
            {},
            {},
            {},
            {}};
    if (test == DepthTest::Less)
        for (int i = 0; i < 3; ++i) f.spans[i] = spanFor<DepthTest::Less>(static_cast<Fill>(i));
    else
        for (int i = 0; i < 3; ++i) f.spans[i] = spanFor<DepthTest::LessEqual>(static_cast<Fill>(i));
    for (const Actor* light : enabledLights()) {
        if (light->kind != ActorKind::Light) continue;
        const Transform w = worldTransform(*light);
        // The light shines along its -z axis: the direction towards it is +z, in camera space.
        Vec3 d{w.m[2][0] * view.m[0][0] + w.m[2][1] * view.m[1][0] + w.m[2][2] * view.m[2][0],
               w.m[2][0] * view.m[0][1] + w.m[2][1] * view.m[1][1] + w.m[2][2] * view.m[2][1],
               w.m[2][0] * view.m[0][2] + w.m[2][1] * view.m[1][2] + w.m[2][2] * view.m[2][2]};
        const float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        if (!(len > 0)) continue;
        f.lights.push_back({{d.x / len, d.y / len, d.z / len}, light->light.attenuation});
    }
    drawTree(f, root, worldTransform(root).then(view));
    return true;
}

bool projectPoint(const Actor& camera, int width, int height, Vec3 world, float& x, float& y) {
    Transform view;
    float projX, projY;
    if (!cameraProjection(camera, view, projX, projY)) return false;
    const Vec3 p = view.apply(world);
    const float w = -p.z;
    if (!(w >= camera.camera.nearZ)) return false;
    x = width * 0.5f * (1 + p.x * projX / w);
    y = height * 0.5f * (1 - p.y * projY / w);
    return true;
}

}  // namespace host::scene3d
