// Tilted picture display: turning with truncation after every step, projection 200 x / z and
// the perspective span fill of the projected square.
#include "menus/tilt.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/display/rastport.h"
#include "platform/display/span.h"
#include "platform/system/memory.h"
#include "platform/system/program_error.h"

// Poses a square in space and fills it with a picture, using one shared state block for pose and
// buffers. Init_Tilt frees the old buffers, zeroes the pose and copies the model, so angles and
// offset must be set after it. Draw_Tilted_Picture then runs the whole chain itself: turn the
// copy, move and project the first four corners, trace their edges into a row table, and fill each
// row with perspective. Free_Tilt nulls the buffers, which the later steps test before working.
const Tilt_Model Tilt_Square = {
    8,
    1,
    {{-100, -100, 200}, {100, -100, 200}, {100, 100, 200}, {-100, 100, 200},
     {-100, -100, -100}, {100, -100, -100}, {100, 100, -100}, {-100, 100, -100}},
    {4, 0, 1, 2, 3, 0, 1, 4, 4, 7, 6, 5, 4, 2, -1},
};

namespace {

constexpr double kRadPerDegree = 0.01745293222222222;
constexpr int32_t kSpanRows = 480;
constexpr int32_t kProjection = 200;

struct Tilt_State {
    int32_t ax = 0, ay = 0, az = 0;
    int32_t dx = 0, dy = 0, dz = 0;
    int32_t vertices = 0, polygons = 0, list_length = 0;
    uint32_t* spans = nullptr;
    int32_t* turned = nullptr;     // 3 a vertex
    int32_t* projected = nullptr;  // 2 a vertex
    int32_t* model = nullptr;      // the vertex copy
    int32_t* list = nullptr;       // the two copies of the polygon list
    int32_t* list2 = nullptr;
    bool shown[4] = {};
};
Tilt_State tilt;

// A size of zero or less counts as a failed allocation. A nonzero error number makes failure go to
// Program_Error, while 0 lets the caller carry on with null.
template <typename T>
T* take(int32_t bytes, int32_t error) {
    void* p = bytes > 0 ? M_Alloc(bytes) : nullptr;
    if (!p && error) Program_Error(error);
    return static_cast<T*>(p);
}

void release(void* p) {
    if (p) M_Free(p);
}

struct Vec {
    int64_t x, y, z;
};
Vec cross(const Vec& a, const Vec& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Clamps instead of wrapping, so a gradient too large for 32 bits keeps its sign.
int32_t narrow(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void Init_Tilt(const Tilt_Model* model) {
    Free_Tilt();
    tilt.ax = tilt.ay = tilt.az = 0;
    tilt.dx = tilt.dy = tilt.dz = 0;
    if (!model) return;
    tilt.vertices = std::clamp(model->vertex_count, 0, 8);
    tilt.polygons = model->polygon_count;
    // The copied length includes the closing -1 when there is one: Tilt_Square has it at index 14,
    // giving 14 + 1 = 15 entries. Without one the scan stops at the array's end.
    int32_t length = 0;
    while (length < 15 && model->polygons[length] != -1) ++length;
    tilt.list_length = length + (length < 15 ? 1 : 0);
    tilt.spans = take<uint32_t>(kSpanRows * 4, 1);
    tilt.turned = take<int32_t>(tilt.vertices * 12, 2);
    tilt.projected = take<int32_t>(tilt.vertices * 8, 3);
    tilt.model = take<int32_t>(tilt.vertices * 12, 4);
    tilt.list = take<int32_t>(tilt.list_length * 4, 0);
    tilt.list2 = take<int32_t>(tilt.list_length * 4, 0);
    if (tilt.model) std::memcpy(tilt.model, model->vertices, size_t(tilt.vertices) * 12);
    if (tilt.list) std::memcpy(tilt.list, model->polygons, size_t(tilt.list_length) * 4);
    if (tilt.list2) std::memcpy(tilt.list2, model->polygons, size_t(tilt.list_length) * 4);
}

void Set_Tilt_Angles(int32_t ax, int32_t ay, int32_t az) {
    tilt.ax = ax, tilt.ay = ay, tilt.az = az;
}

void Set_Tilt_Offset(int32_t dx, int32_t dy, int32_t dz) {
    tilt.dx = dx, tilt.dy = dy, tilt.dz = dz;
}

// Always starts from the untouched model copy, so the angles are absolute and truncation does not
// build up over repeated calls.
void Rotate_Tilt_Model() {
    if (!tilt.model || !tilt.turned) return;
    const double ax = tilt.ax * kRadPerDegree, ay = tilt.ay * kRadPerDegree, az = tilt.az * kRadPerDegree;
    for (int32_t n = 0; n < tilt.vertices; ++n) {
        const int32_t* v = tilt.model + 3 * n;
        const double x = v[0], y = v[1], z = v[2];
        // The turns go about x, then y, then z, and each uses the truncated results of the one
        // before; reordering them changes the pose. With only az = 45, vertex (100, 100, 200) gets
        // y2 = 141 from 141.4.
        const int32_t y1 = int32_t(y * std::cos(ax) - z * std::sin(ax));
        const int32_t z1 = int32_t(y * std::sin(ax) + z * std::cos(ax));
        const int32_t x1 = int32_t(x * std::cos(ay) + z1 * std::sin(ay));
        const int32_t z2 = int32_t(-x * std::sin(ay) + z1 * std::cos(ay));
        const int32_t x2 = int32_t(x1 * std::cos(az) - y1 * std::sin(az));
        const int32_t y2 = int32_t(x1 * std::sin(az) + y1 * std::cos(az));
        int32_t* t = tilt.turned + 3 * n;
        t[0] = x2, t[1] = y2, t[2] = z2;
    }
}

void Project_Tilt_Model() {
    if (!tilt.turned || !tilt.projected) return;
    for (int32_t n = 0; n < 4 && n < tilt.vertices; ++n) {
        int32_t* t = tilt.turned + 3 * n;
        // The offset is added in place, so each call needs a fresh Rotate_Tilt_Model before it or
        // the corners move twice.
        t[0] += tilt.dx, t[1] += tilt.dy, t[2] += tilt.dz;
        // A corner at z = 0 cannot be divided; it keeps its previous projected value and is marked
        // as not shown.
        tilt.shown[n] = t[2] != 0;
        if (!tilt.shown[n]) continue;
        // At z = 200 an x of -100 stays -100; moved back to z = 400 it becomes -50.
        tilt.projected[2 * n] = kProjection * t[0] / t[2];
        tilt.projected[2 * n + 1] = kProjection * t[1] / t[2];
    }
}

void Draw_Tilted_Picture(RastPort* target, RastPort* picture) {
    // Without a buffer, or with pictures the filler cannot take, nothing is drawn.
    if (!tilt.spans || !tilt.turned || !tilt.projected || !tilt.model || tilt.vertices < 4 || tilt.polygons < 1)
        return;
    if (!target || !picture || !target->bitmap || !picture->bitmap || target == ScreenRP) return;
    const BitMap& tb = *target->bitmap;
    const BitMap& pb = *picture->bitmap;
    if (Bytes_Per_Pixel(tb.BitPlanes) != 2 || Bytes_Per_Pixel(pb.BitPlanes) != 2) return;
    // The picture must be at least 256 wide and no less tall than it is wide.
    if (pb.width < 256 || pb.height < pb.width) return;
    if (!Lock_RP(target)) return;
    if (!Lock_RP(picture)) {
        Unlock_RP(target);
        return;
    }
    Set_Texture_Width(pb.width);
    Rotate_Tilt_Model();
    Project_Tilt_Model();
    const int32_t width = tb.width, height = tb.height;
    const int32_t rows = std::min(height, kSpanRows);
    const int32_t cx = width / 2, cy = height / 2;
    // The low half is the left edge and the high half the right. The start value has left 65535
    // and right 0, so a row no edge touched fails the left > right test below.
    for (int32_t r = 0; r < kSpanRows; ++r) tilt.spans[r] = 0x0000FFFFu;
    int32_t top = INT32_MAX, bottom = INT32_MIN;
    bool whole = true;
    // One corner without a projection drops the whole picture, since its stale position would bend
    // two edges.
    for (int32_t n = 0; n < 4; ++n) whole = whole && tilt.shown[n];
    if (whole) {
        for (int32_t n = 0; n < 4; ++n) {
            const int32_t m = (n + 1) % 4;
            const int32_t x0 = tilt.projected[2 * n] + cx, y0 = tilt.projected[2 * n + 1] + cy;
            const int32_t x1 = tilt.projected[2 * m] + cx, y1 = tilt.projected[2 * m + 1] + cy;
            Edge_To_Spans(x0, y0, x1, y1, tilt.spans, rows);
            // Each corner begins exactly one edge, so taking only y0 still covers all four.
            top = std::min(top, y0), bottom = std::max(bottom, y0);
        }
        const int32_t* t = tilt.turned;
        const Vec p0{t[0], t[1], t[2]};
        const Vec e{t[3] - t[0], t[4] - t[1], t[5] - t[2]};
        const Vec f{t[9] - t[0], t[10] - t[1], t[11] - t[2]};
        // For a view ray s = (sx, sy, 200), u·s / w·s is the fraction of the way from corner 0 to
        // corner 1, and v·s / w·s that from corner 0 to corner 3. Unturned at z = 200, the centre
        // ray gives u = 4000000 and w = 8000000, so one half.
        const Vec w = cross(e, f), u = cross(f, p0), v = cross(p0, e);
        auto* pixels = reinterpret_cast<uint16_t*>(tb.plane);
        const auto* texture = reinterpret_cast<const uint16_t*>(pb.plane);
        // Rows outside the target and the span table are left out, and spans end at its edges.
        for (int32_t y = std::max(top + 1, 0); y <= bottom && y < rows; ++y) {
            const uint32_t span = tilt.spans[y];
            int32_t left = int32_t(span & 0xFFFF), right = int32_t(span >> 16);
            if (left > right) continue;
            right = std::min(right, width - 1);
            const int32_t length = right - left;
            if (length <= 0 || length >= width) continue;
            // Takes the screen centre off again, as the plane vectors are in view space.
            const int64_t sx = left - cx, sy = y - cy;
            Span_Gradient g{};
            g.w = narrow(w.x * sx + w.y * sy + w.z * kProjection);
            g.u = narrow(u.x * sx + u.y * sy + u.z * kProjection);
            g.v = narrow(v.x * sx + v.y * sy + v.z * kProjection);
            g.dw_pixel = narrow(w.x), g.du_pixel = narrow(u.x), g.dv_pixel = narrow(v.x);
            // The step gradients cover two pixels, matching g.s = 2; the two must change together.
            g.dw_step = narrow(2 * w.x), g.du_step = narrow(2 * u.x), g.dv_step = narrow(2 * v.x);
            g.n = length;
            g.s = 2;
            Draw_Textured_Span(pixels + int64_t{y} * width + left, texture, &g);
        }
    }
    Unlock_RP(picture);
    Unlock_RP(target);
}

void Free_Tilt() {
    release(tilt.spans);
    release(tilt.turned);
    release(tilt.projected);
    release(tilt.model);
    release(tilt.list);
    release(tilt.list2);
    tilt.spans = nullptr, tilt.list = tilt.list2 = nullptr;
    tilt.turned = tilt.projected = tilt.model = nullptr;
}

// After a projection the first four vertices include the offset, the others only the turn. An
// index out of range or a missing buffer gives zeros.
void Tilt_Vertex(int32_t n, int32_t out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = tilt.turned && n >= 0 && n < tilt.vertices ? tilt.turned[3 * n + i] : 0;
}

void Tilt_Point(int32_t n, int32_t out[2]) {
    for (int i = 0; i < 2; ++i) out[i] = tilt.projected && n >= 0 && n < 4 ? tilt.projected[2 * n + i] : 0;
}
