// A goal-scene picture through the 3-D kit: a stadium-sized model (pitch pieces, eight stand
// sections with tiers, roofs and walls, advertising boards), 22 lit figures facing the camera,
// the ball, and the shadow pass over the same depth map. Reported as frames a second against
// the 25 the playback needs, at full size and at the two half resolutions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "host/scene3d.h"

namespace s3d = host::scene3d;

namespace {

// The values run from 1 to 0x7FFF, so no texel is 0 and bit 15 stays clear; seed 1 gives 1010 at x
// = y = 0.
s3d::PixelMap* texture15(int w, int h, int seed) {
    s3d::PixelMap* m = s3d::allocPixelMap(s3d::PixelType::Rgb555, w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) m->row16(y)[x] = static_cast<uint16_t>(((x ^ y) * 37 + seed * 1009) % 0x7FFF + 1);
    return m;
}

s3d::Material* material(s3d::PixelMap* texture, s3d::ShadeTable* table = nullptr, bool lit = false) {
    s3d::Material* m = s3d::allocMaterial();
    m->texture = texture;
    m->shadeTable = table;
    m->flags = lit ? s3d::kMaterialLit : 0;
    m->ambient = 0.65f;
    m->diffuse = 0.5f;
    // Comes after the fields are set; a caller that changes the material later, as the ball's
    // does, has to call it again.
    s3d::updateMaterial(*m);
    return m;
}

/// A grid of cols x rows quads over the parallelogram from `o` along `a` and `b`, the texture
/// repeated `rep` times along each side.
void grid(s3d::Model& m, s3d::Vec3 o, s3d::Vec3 a, s3d::Vec3 b, int cols, int rows, float rep) {
    // Face indices are 16-bit and start behind the vertices already in the model, so a model can
    // take several grids while it stays within 65536 vertices. cols and rows must be above 0,
    // since both are divisors below.
    const auto base = static_cast<uint16_t>(m.vertices.size());
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const float s = static_cast<float>(i) / cols, t = static_cast<float>(j) / rows;
            m.vertices.push_back({o.x + a.x * s + b.x * t, o.y + a.y * s + b.y * t, o.z + a.z * s + b.z * t, s * rep, t * rep});
        }
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            // A row of vertices is cols + 1 long. With base 0 and cols 1, j = 1 gives v = 2 and
            // the triangles 2, 3, 4 and 3, 5, 4, which share the edge 3-4.
            const auto v = static_cast<uint16_t>(base + j * (cols + 1) + i);
            m.faces.push_back({{v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + cols + 1)}, nullptr});
            m.faces.push_back(
                {{static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + cols + 2), static_cast<uint16_t>(v + cols + 1)}, nullptr});
        }
}

s3d::Actor* part(s3d::Actor& parent, s3d::Model* model, s3d::Material* m) {
    s3d::Actor* a = s3d::allocActor(s3d::ActorKind::Model);
    a->model = model;
    a->material = m;
    s3d::addChild(parent, *a);
    return a;
}

// An upright rectangle in the plane z = 0. u falls from 1 at x0 to 0 at x1, and v from 1 at y0 to
// 0 at y1.
s3d::Model* quad(float x0, float x1, float y0, float y1) {
    s3d::Model* m = s3d::allocModel();
    m->vertices = {{x0, y0, 0, 1, 1}, {x1, y0, 0, 0, 1}, {x0, y1, 0, 1, 0}, {x1, y1, 0, 0, 0}};
    m->faces = {{{0, 1, 2}, nullptr}, {{1, 3, 2}, nullptr}};
    return m;
}

// Holds two separate actor trees, world and shadows, so that frame() can draw them in two passes.
// The kit starts before the first allocation and stops in the destructor, so the actors are to be
// used only while this object lives.
struct Stadium {
    s3d::Actor* world = nullptr;
    s3d::Actor* shadows = nullptr;
    s3d::Actor* dummy = nullptr;
    s3d::Actor* camera = nullptr;
    std::vector<s3d::Actor*> figures, figureShadows;
    s3d::Actor* ball = nullptr;
    int triangles = 0;

    Stadium() {
        s3d::startKit();
        world = s3d::allocActor(s3d::ActorKind::Empty, "world");
        shadows = s3d::allocActor(s3d::ActorKind::Empty, "shadows");
        s3d::Actor* stadium = s3d::allocActor(s3d::ActorKind::Empty, "stadion");
        s3d::addChild(*world, *stadium);
        // 18 grass pieces over the 105 x 70 m pitch, and the ground around it.
        s3d::Material* grass = material(texture15(256, 256, 1));
        for (int i = 0; i < 18; ++i) {
            s3d::Model* m = s3d::allocModel();
            // Strips 6.67 wide lie side by side from x = -60 to 60, with z from -45 to 45.
            grid(*m, {-60.0f + i * 120.0f / 18, 0, -45}, {120.0f / 18, 0, 0}, {0, 0, 90}, 1, 4, 4);
            part(*stadium, m, grass);
        }
        // Eight sections, two a side: first and second tier, roofs, wall, second wall, railing.
        s3d::Material* stand = material(texture15(256, 256, 2));
        s3d::Material* roof = material(texture15(128, 48, 3));
        s3d::Material* wallMaterial = material(texture15(128, 64, 4));
        for (int s = 0; s < 8; ++s) {
            // s / 2 picks the side as a quarter turn, s % 2 the half of it: s = 5 is side 2,
            // turned by 180 degrees, with u from 0 to 60. The front edges stand 4 outside the
            // grass, at 49 against 45 and 64 against 60.
            const float turn = (s / 2) * 1.5707963f, along = (s % 2) ? 0.5f : -0.5f;
            const float c = std::cos(turn), sn = std::sin(turn);
            const float depth = (s / 2) % 2 ? 64.0f : 49.0f, half = (s / 2) % 2 ? 45.0f : 60.0f;
            auto at = [&](float u, float h, float d) {  // u along the side, d outwards
                return s3d::Vec3{c * u - sn * (depth + d), h, sn * u + c * (depth + d)};
            };
            // The same turn as at() but without the depth offset, because edge vectors must not be
            // shifted: on side 1, at(-45, 1, 0) is about (-64, 1, -45) and dir(45, 0, 0) about (0,
            // 0, 45).
            auto dir = [&](float u, float h, float d) { return s3d::Vec3{c * u - sn * d, h, sn * u + c * d}; };
            const float u0 = along < 0 ? -half : 0;
            auto piece = [&](s3d::Vec3 o, s3d::Vec3 a, s3d::Vec3 b, int cols, int rows, s3d::Material* m) {
                s3d::Model* model = s3d::allocModel();
                grid(*model, o, a, b, cols, rows, 4);
                part(*stadium, model, m);
            };
            // The pieces join in height and depth: this tier climbs from (1, 0) to (13, 14), where
            // the second starts, and that one ends at (23, 24), where the railing stands.
            piece(at(u0, 1, 0), dir(half, 0, 0), dir(0, 12, 14), 16, 8, stand);        // tribA
            piece(at(u0, 13, 14), dir(half, 0, 0), dir(0, 10, 10), 16, 6, stand);      // tribB
            piece(at(u0, 24, 6), dir(half, 0, 0), dir(0, 0, 20), 12, 4, roof);         // dachA
            piece(at(u0, 24, 26), dir(half, 0, 0), dir(0, 2, 6), 12, 2, roof);         // dachB
            piece(at(u0, 0, 0), dir(half, 0, 0), dir(0, 1, 0), 16, 1, wallMaterial);   // wand
            piece(at(u0, 13, 14), dir(half, 0, 0), dir(0, -1, 0), 16, 1, wallMaterial);  // wandA
            piece(at(u0, 23, 24), dir(half, 0, 0), dir(0, 1, 0), 16, 1, wallMaterial);  // reling
        }
        // 14 advertising boards along the touch lines.
        for (int b = 0; b < 14; ++b) {
            s3d::Model* m = s3d::allocModel();
            // Seven boards a side, 14 long at a spacing of 15, which leaves gaps of 1; the last
            // runs from 37.5 to 51.5.
            const float x = -52.5f + (b % 7) * 15.0f, z = b < 7 ? -38.0f : 38.0f;
            grid(*m, {x, 0, z}, {14, 0, 0}, {0, 0.9f, 0}, 1, 1, 1);
            part(*stadium, m, material(texture15(128, 48, 10 + b)));
        }
        // Must run after the pieces are attached, and relies on every child here having a model.
        // It gives 144 for the grass, 8 x 688 for the sections and 28 for the boards, 5676 in all;
        // figures and ball hang under world and are not counted.
        for (s3d::Actor* a : stadium->children()) triangles += static_cast<int>(a->model->faces.size());

        s3d::Actor* light = s3d::allocActor(s3d::ActorKind::Light, "Light01");
        light->light.attenuation = 0.5f;
        // A full turn is 65536, so this is about -55 degrees.
        light->transform.rotateX(static_cast<s3d::Angle>(65536 - 10000));
        s3d::addChild(*world, *light);
        s3d::enableLight(*light);
        dummy = s3d::allocActor(s3d::ActorKind::Empty, "CamDum_01");
        camera = s3d::allocActor(s3d::ActorKind::Camera, "Camera01");
        camera->camera = {5460, 0.5f, 500.0f, 640.0f / 398.0f};
        s3d::addChild(*world, *dummy);
        s3d::addChild(*dummy, *camera);
        // Moves the camera too, as its child. It has to be set before the figures and the ball
        // copy this rotation to face the camera.
        dummy->transform.rotateX(static_cast<s3d::Angle>(65536 - 2900));  // 16 degrees down
        dummy->transform.setTranslation(4, 14, 48);

        // 22 figures of 64 x 96 8-bit pictures through their team's shade table, each with its
        // shadow lying on the ground; the ball and its shadow.
        s3d::ShadeTable* table = s3d::allocShadeTable("team");
        for (int j = 0; j < s3d::kShadeRows; ++j)
            for (int i = 0; i < s3d::kShadeColumns; ++i) table->entries[j][i] = static_cast<uint16_t>((i * 97 + j * 3) & 0x7FFF);
        s3d::PixelMap* picture = s3d::allocPixelMap(s3d::PixelType::Index8, 64, 96);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 64; ++x) {
                const int dx = x - 32;
                // The shape narrows downwards: row 0 is filled for dx from -25 to 25, row 95 only
                // from -2 to 2. Filled pixels take the indices 32 to 95, the rest 0.
                picture->row8(y)[x] = dx * dx * 6 < (96 - y) * 40 ? static_cast<uint8_t>(32 + (y & 63)) : 0;
            }
        s3d::Model* figure = quad(-0.625f, 0.625f, 0, 2.0f);
        s3d::Model* shadow = quad(-25.0f / 52, 25.0f / 52, 0, 2.0f);
        s3d::Material* players = material(picture, table, true);
        s3d::Material* dark = material(picture, table, true);
        for (int n = 0; n < 22; ++n) {
            // Two groups of eleven, x from -30 to 30 in steps of 6; z runs from -8 to 2 in the
            // first and from 2 to 12 in the second.
            const float x = -30.0f + (n % 11) * 6.0f, z = n < 11 ? -8.0f + n : 2.0f + (n - 11);
            s3d::Actor* f = part(*world, figure, players);
            f->transform.setTranslation(x, 0, z);
            f->transform.copyRotation(dummy->transform);
            // The negative factor mirrors every third figure, starting with n = 0, though all
            // share one model and picture.
            f->transform.preScale(n % 3 ? 0.6f : -0.6f, 1.05f, 1);
            figures.push_back(f);
            s3d::Actor* sh = part(*shadows, shadow, dark);
            // Four units past three quarters of a turn, so the upright quad lies all but flat on
            // the ground.
            sh->transform.rotateX(49156);
            sh->transform.rotateZ(32760);
            sh->transform.translate(x, 0, z);
            figureShadows.push_back(sh);
        }
        s3d::PixelMap* ballPicture = texture15(512, 64, 7);
        s3d::Material* ballMaterial = material(ballPicture);
        // Cuts u to an eighth, so the quad shows a 64 x 64 part of the 512 x 64 picture.
        ballMaterial->mapTransform[0][0] = 0.125f;
        s3d::updateMaterial(*ballMaterial);
        ball = part(*world, quad(-0.8f, 0.8f, -0.8f, 0.8f), ballMaterial);
        ball->transform.copyRotation(dummy->transform);
        ball->transform.preRotateZ(7000);
        ball->transform.preScale(0.25f, 0.25f, 0.25f);
        ball->transform.setTranslation(3, 0.5f, 1);
        // Hangs under world, not shadows, so it is drawn in the colour pass; the height of 0.01
        // lifts it off the grass at y = 0.
        s3d::Actor* ballShadow = part(*world, quad(-0.15f, 0.15f, -0.15f, 0.15f), material(nullptr));
        ballShadow->transform.rotateX(49152);
        ballShadow->transform.setTranslation(3, 0.01f, 1);
    }
    ~Stadium() { s3d::stopKit(); }
};

void frame(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    // Built outside the timed loop, so the set-up does not count towards the frame time.
    Stadium stadium;
    s3d::PixelMap* colour = s3d::allocPixelMap(s3d::PixelType::Rgb555, width, height);
    s3d::PixelMap* shadow = s3d::allocPixelMap(s3d::PixelType::Rgb555, width, height);
    s3d::PixelMap* depth = s3d::allocPixelMap(s3d::PixelType::Depth16, width, height);
    for (auto _ : state) {
        colour->fill(0x01A3);
        depth->fill(s3d::kDepthFar);
        s3d::render(*stadium.world, *stadium.camera, *colour, *depth);
        shadow->fill(0);
        // Uses the depth map the world pass has just filled, so stands and figures in front hide
        // the shadows. LessEqual also lets through shadow pixels at the same depth as the ground
        // they lie on.
        s3d::render(*stadium.shadows, *stadium.camera, *shadow, *depth, s3d::DepthTest::LessEqual);
        benchmark::DoNotOptimize(colour->pixels);
        benchmark::ClobberMemory();
    }
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["needed"] = 25;
    state.counters["stadium_triangles"] = stadium.triangles;
    // How much of the picture the scene covers, and how much of it lies in shadow.
    int drawn = 0, shaded = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Reads the maps as the last iteration left them; a pixel still at kDepthFar shows
            // background only.
            drawn += depth->row16(y)[x] != s3d::kDepthFar;
            shaded += shadow->row16(y)[x] != 0;
        }
    state.counters["drawn_share"] = static_cast<double>(drawn) / (width * height);
    // A plain pixel count, unlike the share above, so it depends on the picture size.
    state.counters["shadow_pixels"] = shaded;
}

}  // namespace

// The arguments are width and height: full size, half the columns, then half of both, which is a
// quarter of the pixels (63680 of 254720).
BENCHMARK(frame)->Args({640, 398})->Args({320, 398})->Args({320, 199})->Unit(benchmark::kMillisecond);
