// The 3-D kit's rasteriser on tiny scenes. Each picture is kept as a golden hash and written as
// a PNG file (four times enlarged) into SCENE3D_PNG_DIR when it is set, to be looked at; the
// same scene gives the same bytes on every run.
#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/scene3d.h"

namespace s3d = host::scene3d;

namespace {

constexpr int kW = 64, kH = 48;
constexpr uint16_t kBackground = 0x0C63;  // dark grey

uint16_t rgb555(int r, int g, int b) { return static_cast<uint16_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3)); }

uint64_t fnv(const s3d::PixelMap& map) {
    uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            const uint16_t p = map.row16(y)[x];
            h = (h ^ (p & 0xFF)) * 1099511628211ull;
            h = (h ^ (p >> 8)) * 1099511628211ull;
        }
    return h;
}

void writePng(const s3d::PixelMap& map, const std::string& name) {
    constexpr int kScale = 4;
    // Kept only for someone who asks to look; a plain run leaves nothing behind.
    const char* dir = std::getenv("SCENE3D_PNG_DIR");
    if (!dir || !*dir) return;
    const std::filesystem::path to = dir;
    std::vector<uint8_t> rgb(static_cast<size_t>(map.width) * map.height * kScale * kScale * 3);
    for (int y = 0; y < map.height * kScale; ++y)
        for (int x = 0; x < map.width * kScale; ++x) {
            const uint16_t p = map.row16(y / kScale)[x / kScale];
            uint8_t* o = &rgb[(static_cast<size_t>(y) * map.width * kScale + x) * 3];
            o[0] = static_cast<uint8_t>(((p >> 10) & 31) * 255 / 31);
            o[1] = static_cast<uint8_t>(((p >> 5) & 31) * 255 / 31);
            o[2] = static_cast<uint8_t>((p & 31) * 255 / 31);
        }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(map.width * kScale);
    image.height = static_cast<png_uint_32>(map.height * kScale);
    image.format = PNG_FORMAT_RGB;
    ASSERT_TRUE(png_image_write_to_file(&image, (to / ("scene3d_" + name + ".png")).c_str(), 0, rgb.data(), 0, nullptr));
}

/// The team shade table's formula: row j of colour v is v x d / 0.75 below d = 0.75 and runs to
/// white above it (d = j / 64).
void fillShadeColumn(s3d::ShadeTable& t, int column, int r, int g, int b) {
    for (int j = 0; j < s3d::kShadeRows; ++j) {
        const double d = j / 64.0;
        auto ch = [&](int v) {
            const double e = (d - 0.75) / 0.25;
            return static_cast<int>(d < 0.75 ? v * d / 0.75 : v * (1 - e) + 255 * e);
        };
        t.entries[j][column] = rgb555(ch(r), ch(g), ch(b));
    }
}

class Scene3dRender : public ::testing::Test {
protected:
    void SetUp() override {
        s3d::startKit();
        root = s3d::allocActor(s3d::ActorKind::Empty, "world");
        camera = s3d::allocActor(s3d::ActorKind::Camera, "Camera01");
        camera->camera = {16384, 0.5f, 100.0f, static_cast<float>(kW) / kH};  // 90 degrees high
        s3d::addChild(*root, *camera);
        colour = s3d::allocPixelMap(s3d::PixelType::Rgb555, kW, kH, "colour");
        depth = s3d::allocPixelMap(s3d::PixelType::Depth16, kW, kH, "depth");
    }
    void TearDown() override { s3d::stopKit(); }

    s3d::Material* flat(uint16_t c555) {
        s3d::Material* m = s3d::allocMaterial();
        m->colour = static_cast<uint32_t>(((c555 >> 10) & 31) << 19 | ((c555 >> 5) & 31) << 11 | (c555 & 31) << 3);
        s3d::updateMaterial(*m);
        return m;
    }
    s3d::Material* textured(s3d::PixelMap* texture, s3d::ShadeTable* table = nullptr) {
        s3d::Material* m = s3d::allocMaterial();
        m->texture = texture;
        m->shadeTable = table;
        s3d::updateMaterial(*m);
        return m;
    }
    /// A quad of corners lower left, lower right, upper left, upper right, the texture upright.
    s3d::Actor* quad(s3d::Actor& parent, s3d::Vec3 ll, s3d::Vec3 lr, s3d::Vec3 ul, s3d::Vec3 ur, s3d::Material* m) {
        s3d::Model* model = s3d::allocModel("quad");
        model->vertices = {{ll.x, ll.y, ll.z, 0, 1}, {lr.x, lr.y, lr.z, 1, 1}, {ul.x, ul.y, ul.z, 0, 0}, {ur.x, ur.y, ur.z, 1, 0}};
        model->faces = {{{0, 1, 2}, nullptr}, {{1, 3, 2}, nullptr}};
        s3d::Actor* a = s3d::allocActor(s3d::ActorKind::Model, "quad");
        a->model = model;
        a->material = m;
        s3d::addChild(parent, *a);
        return a;
    }
    /// An upright quad facing the camera at depth z, from x0 to x1 and y0 to y1.
    s3d::Actor* wall(float x0, float y0, float x1, float y1, float z, s3d::Material* m, s3d::Actor* parent = nullptr) {
        return quad(parent ? *parent : *root, {x0, y0, z}, {x1, y0, z}, {x0, y1, z}, {x1, y1, z}, m);
    }
    void clear() {
        colour->fill(kBackground);
        depth->fill(s3d::kDepthFar);
    }
    uint16_t at(int x, int y) const { return colour->row16(y)[x]; }

    /// Renders twice from the same start and checks both give the same bytes; the hash.
    uint64_t renderTwice(const std::string& png) {
        clear();
        EXPECT_TRUE(s3d::render(*root, *camera, *colour, *depth));
        const uint64_t first = fnv(*colour);
        clear();
        EXPECT_TRUE(s3d::render(*root, *camera, *colour, *depth));
        EXPECT_EQ(fnv(*colour), first) << "the same scene gives the same bytes";
        writePng(*colour, png);
        return first;
    }

    s3d::Actor* root = nullptr;
    s3d::Actor* camera = nullptr;
    s3d::PixelMap* colour = nullptr;
    s3d::PixelMap* depth = nullptr;
};

// Golden hashes: a change of the rasteriser changes the pictures; look at the new PNG files and,
// when they are right, keep the new hashes here.
constexpr uint64_t kTwoQuads = 0x99805282101d35e3;
constexpr uint64_t kColourKey = 0x67f0ffb3330b859c;
constexpr uint64_t kBillboard = 0x0cff16a24ee9ef63;
constexpr uint64_t kBillboardMirrored = 0x40f957df5120e5a3;
constexpr uint64_t kCheckerboard = 0x2161b642bbabd587;
constexpr uint64_t kShadow = 0xdcdfe762b90f9917;
constexpr uint64_t kShadeRows = 0x20b3b55e60cb0183;

TEST_F(Scene3dRender, TwoQuadsKeepTheirDepthOrderWhicheverIsDrawnFirst) {
    const uint16_t red = rgb555(255, 0, 0), blue = rgb555(0, 0, 255);
    s3d::Actor* nearQuad = wall(-1, -1, 1, 1, -3, flat(red));
    s3d::Actor* farQuad = wall(-2, -0.5f, 4, 2, -5, flat(blue));
    const uint64_t nearFirst = renderTwice("two_quads");
    EXPECT_EQ(at(kW / 2, kH / 2), red);
    EXPECT_EQ(at(48, 20), blue);
    EXPECT_EQ(at(2, kH - 2), kBackground) << "the render leaves the rest of the colour map";
    // The depth map holds the nearer surface's depth: (3 - 0.5) / 99.5 of the range.
    EXPECT_NEAR(depth->row16(kH / 2)[kW / 2], 2.5 / 99.5 * 65535, 2);
    EXPECT_EQ(depth->row16(kH - 2)[2], s3d::kDepthFar);

    s3d::detach(*nearQuad);
    s3d::addChild(*root, *nearQuad);  // now drawn after the far quad
    ASSERT_EQ(root->children().back(), nearQuad);
    EXPECT_EQ(renderTwice("two_quads_reordered"), nearFirst);
    EXPECT_EQ(nearFirst, kTwoQuads) << std::hex << "new hash 0x" << nearFirst;

    // A detached actor is not drawn.
    s3d::detach(*farQuad);
    clear();
    s3d::render(*root, *camera, *colour, *depth);
    EXPECT_EQ(at(48, 20), kBackground);
}

TEST_F(Scene3dRender, TexelZeroShowsWhatLiesBehindAndWritesNoDepth) {
    // An 8 x 8 picture in two colours with a 3 x 3 corner of texel 0 at its upper left.
    s3d::PixelMap* picture = s3d::allocPixelMap(s3d::PixelType::Rgb555, 8, 8, "corner");
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            picture->row16(y)[x] = x < 3 && y < 3 ? 0 : (x + y) % 2 ? rgb555(255, 255, 0) : rgb555(255, 128, 0);
    const uint16_t green = rgb555(0, 200, 0);
    wall(-1, -1, 1, 1, -2, textured(picture));
    // Drawn after the picture and behind it: it shows only through the corner.
    wall(-3, -3, 3, 3, -4, flat(green));
    const uint64_t h = renderTwice("colour_key");
    // The picture spans pixels 20-43 across and 12-35 down: three pixels to a texel.
    EXPECT_EQ(at(22, 14), green) << "the transparent corner";
    EXPECT_EQ(at(20 + 3 * 3 + 1, 12 + 3 * 3 + 1), rgb555(255, 128, 0)) << "texels are drawn as they are";
    EXPECT_EQ(at(20 + 4 * 3 + 1, 12 + 3 * 3 + 1), rgb555(255, 255, 0));
    EXPECT_EQ(at(16, kH / 2), green);
    EXPECT_EQ(h, kColourKey) << std::hex << "new hash 0x" << h;
}

TEST_F(Scene3dRender, AMirroredBillboardIsDrawnFromBehindWithItsPictureReversed) {
    // An 8-bit figure: index 5 on its left half, 9 on its right, drawn through a shade table.
    s3d::PixelMap* figure = s3d::allocPixelMap(s3d::PixelType::Index8, 4, 4, "figure");
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) figure->row8(y)[x] = y == 0 && x == 3 ? 0 : x < 2 ? 5 : 9;
    s3d::ShadeTable* table = s3d::allocShadeTable("team");
    fillShadeColumn(*table, 5, 255, 0, 0);
    fillShadeColumn(*table, 9, 0, 0, 255);
    const uint16_t left = table->entries[s3d::kShadePlainRow][5], right = table->entries[s3d::kShadePlainRow][9];
    EXPECT_EQ(left, rgb555(255, 0, 0)) << "row 48 is the plain colour";
    s3d::Actor* billboard = wall(-1, -1, 1, 1, 0, textured(figure, table));
    billboard->transform.setTranslation(0, 0, -2);
    // The figure spans pixels 20-43 across and 12-35 down.
    const uint64_t plain = renderTwice("billboard");
    EXPECT_EQ(at(24, kH / 2), left);
    EXPECT_EQ(at(40, kH / 2), right);
    EXPECT_EQ(at(41, 14), kBackground) << "the transparent corner at the upper right";

    // Negative x scale: the winding flips, nothing is culled, the picture is reversed.
    billboard->transform.preScale(-1, 1, 1);
    const uint64_t mirrored = renderTwice("billboard_mirrored");
    EXPECT_EQ(at(24, kH / 2), right);
    EXPECT_EQ(at(40, kH / 2), left);
    EXPECT_EQ(at(23, 14), kBackground) << "the corner moved to the upper left";
    EXPECT_EQ(at(41, 14), left);
    EXPECT_EQ(plain, kBillboard) << std::hex << "new hash 0x" << plain;
    EXPECT_EQ(mirrored, kBillboardMirrored) << std::hex << "new hash 0x" << mirrored;

    // Without a shade table an 8-bit texture keeps its shape in the material's colour.
    billboard->material->shadeTable = nullptr;
    billboard->material->colour = 0x00FFFFFF;
    s3d::updateMaterial(*billboard->material);
    clear();
    s3d::render(*root, *camera, *colour, *depth);
    EXPECT_EQ(at(24, kH / 2), 0x7FFF);
    EXPECT_EQ(at(23, 14), kBackground);
}

TEST_F(Scene3dRender, ASlantedCheckerboardIsTexturedInPerspective) {
    // Ground 20 m wide and 40 m deep, one metre a cell of a 2 x 2 checker, seen from 1.5 m up
    // looking down by 1/16 turn. Every pixel must show the cell its ray meets, except where a
    // cell border runs through the pixel: an affine mapping would miss by whole cells.
    s3d::PixelMap* checker = s3d::allocPixelMap(s3d::PixelType::Rgb555, 2, 2, "checker");
    const uint16_t light = rgb555(230, 230, 230), dark = rgb555(40, 90, 40);
    checker->row16(0)[0] = checker->row16(1)[1] = light;
    checker->row16(0)[1] = checker->row16(1)[0] = dark;
    s3d::Material* m = textured(checker);
    m->mapTransform[0][0] = m->mapTransform[1][1] = 0.5f;
    s3d::updateMaterial(*m);
    s3d::Model* model = s3d::allocModel("ground");
    model->vertices = {{-10, 0, -1, -10, -1}, {10, 0, -1, 10, -1}, {-10, 0, -41, -10, -41}, {10, 0, -41, 10, -41}};
    model->faces = {{{0, 1, 2}, nullptr}, {{1, 3, 2}, nullptr}};
    s3d::Actor* ground = s3d::allocActor(s3d::ActorKind::Model, "ground");
    ground->model = model;
    ground->material = m;
    s3d::addChild(*root, *ground);

    const float tanHalf = 1.0f, aspect = static_cast<float>(kW) / kH;
    for (int shift = 0; shift < 2; ++shift) {
        camera->transform.setIdentity();
        camera->transform.rotateX(static_cast<s3d::Angle>(65536 - 4096));
        camera->transform.setTranslation(0.3f + 0.37f * shift, 1.5f, 0);
        const s3d::Transform eye = s3d::worldTransform(*camera);
        const uint64_t h = renderTwice(shift ? "checkerboard_moved" : "checkerboard");
        if (!shift) {
            EXPECT_EQ(h, kCheckerboard) << std::hex << "new hash 0x" << h;
        }
        // The cell parity where the ray through a point of the picture meets the ground.
        auto cell = [&](float px, float py, bool& hit) {
            const float cx = (2 * px / kW - 1) * tanHalf * aspect, cy = (1 - 2 * py / kH) * tanHalf;
            const s3d::Vec3 o = eye.apply({0, 0, 0}), p = eye.apply({cx, cy, -1});
            const s3d::Vec3 d{p.x - o.x, p.y - o.y, p.z - o.z};
            hit = d.y < 0;
            if (!hit) return 0;
            const float t = -o.y / d.y;
            const float gx = o.x + d.x * t, gz = o.z + d.z * t;
            hit = gz < -1 && gz > -41 && gx > -10 && gx < 10;
            return static_cast<int>(std::floor(gx) + std::floor(gz)) & 1;
        };
        int checked = 0, wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                bool hit[5];
                const int c = cell(x + 0.5f, y + 0.5f, hit[0]);
                const int c1 = cell(x + 0.05f, y + 0.05f, hit[1]), c2 = cell(x + 0.95f, y + 0.05f, hit[2]);
                const int c3 = cell(x + 0.05f, y + 0.95f, hit[3]), c4 = cell(x + 0.95f, y + 0.95f, hit[4]);
                if (!(hit[0] && hit[1] && hit[2] && hit[3] && hit[4]) || c1 != c || c2 != c || c3 != c || c4 != c)
                    continue;  // on a border or off the ground
                ++checked;
                wrong += at(x, y) != (c ? dark : light);
            }
        EXPECT_GT(checked, kW * kH / 5);
        EXPECT_EQ(wrong, 0);
        // Above the horizon the sky stays.
        EXPECT_EQ(at(kW / 2, 0), kBackground);
    }
}

TEST_F(Scene3dRender, FlatShadowsOnTheGroundAreMarkedWithoutFlicker) {
    // Main pass: a large ground. Second pass: a shadow quad lying on the same plane, rendered
    // into its own buffer with the main pass's depth map. Every pixel the shadow covers must be
    // marked, from every viewpoint, as if nothing lay under it.
    s3d::Model* model = s3d::allocModel("pitch");
    model->vertices = {{-60, 0, 40, 0, 0}, {60, 0, 40, 0, 0}, {-60, 0, -40, 0, 0}, {60, 0, -40, 0, 0}};
    model->faces = {{{0, 1, 2}, nullptr}, {{1, 3, 2}, nullptr}};
    s3d::Actor* pitch = s3d::allocActor(s3d::ActorKind::Model, "pitch");
    pitch->model = model;
    pitch->material = flat(rgb555(20, 130, 20));
    s3d::addChild(*root, *pitch);

    s3d::Actor* shadowRoot = s3d::allocActor(s3d::ActorKind::Empty, "shadows");
    // An upright quad laid flat: 270 degrees about x, then 180 about z, as the figures' shadows.
    s3d::Actor* shadow = wall(-25.0f / 52, 0, 25.0f / 52, 2.0f, 0, flat(rgb555(255, 255, 255)), shadowRoot);
    shadow->transform.rotateX(49156);
    shadow->transform.rotateZ(32760);
    shadow->transform.translate(1.3f, 0, -0.7f);

    camera->camera.farZ = 500;  // the depth resolution of the goal scenes
    s3d::PixelMap* mask = s3d::allocPixelMap(s3d::PixelType::Rgb555, kW, kH, "shadow");
    s3d::PixelMap* alone = s3d::allocPixelMap(s3d::PixelType::Rgb555, kW, kH, "alone");
    s3d::PixelMap* aloneDepth = s3d::allocPixelMap(s3d::PixelType::Depth16, kW, kH, "alone depth");
    uint64_t first = 0;
    int viewpoints = 0;
    for (float height : {2.5f, 6.0f, 12.0f, 20.0f})
        for (float back : {2.0f, 5.0f, 9.0f}) {
            camera->transform.setIdentity();
            camera->transform.rotateX(static_cast<s3d::Angle>(65536 - static_cast<int>(std::atan2(height, back) / s3d::kAngleToRadians)));
            camera->transform.setTranslation(0.2f, height, back);
            clear();
            ASSERT_TRUE(s3d::render(*root, *camera, *colour, *depth));
            mask->fill(0);
            ASSERT_TRUE(s3d::render(*shadowRoot, *camera, *mask, *depth, s3d::DepthTest::LessEqual));
            alone->fill(0);
            aloneDepth->fill(s3d::kDepthFar);
            ASSERT_TRUE(s3d::render(*shadowRoot, *camera, *alone, *aloneDepth));
            int covered = 0, marked = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    covered += alone->row16(y)[x] != 0;
                    marked += alone->row16(y)[x] != 0 && mask->row16(y)[x] != 0;
                    ASSERT_EQ(mask->row16(y)[x] != 0, alone->row16(y)[x] != 0) << x << "," << y << " from " << height;
                }
            EXPECT_GT(covered, 0) << "the shadow is in view from " << height << ", " << back;
            EXPECT_EQ(marked, covered);
            if (viewpoints++ == 4) {  // 6 m up, 5 m back
                first = fnv(*mask);
                writePng(*mask, "shadow_mask");
                // As the playback shows it: the ground darkened where the shadow lies.
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x)
                        if (mask->row16(y)[x]) colour->row16(y)[x] = rgb555(12, 78, 12);
                writePng(*colour, "shadow_ground");
            }
        }
    EXPECT_EQ(first, kShadow) << std::hex << "new hash 0x" << first;
}

TEST_F(Scene3dRender, LitMaterialsTakeTheirShadeRowFromAmbientAndDiffuse) {
    s3d::PixelMap* figure = s3d::allocPixelMap(s3d::PixelType::Index8, 2, 2, "solid");
    figure->fill(40);
    s3d::ShadeTable* table = s3d::allocShadeTable("team");
    fillShadeColumn(*table, 40, 200, 40, 120);
    EXPECT_EQ(table->entries[0][40], 0) << "row 0 is black";
    EXPECT_EQ(table->entries[48][40], rgb555(200, 40, 120)) << "row 48 the colour";
    EXPECT_GE(table->entries[63][40] & 0x1F, 30) << "row 63 near white";
    auto lit = [&](float ambient, float diffuse) {
        s3d::Material* m = textured(figure, table);
        m->flags = s3d::kMaterialLit;
        m->ambient = ambient;
        m->diffuse = diffuse;
        s3d::updateMaterial(*m);
        return m;
    };
    // Three figures without light: ambient 0, 1 and 2 give rows 0, 48 and 63.
    wall(-3.2f, -1, -1.2f, 1, -3, lit(0, 1));
    wall(-1, -1, 1, 1, -3, lit(1, 1));
    wall(1.2f, -1, 3.2f, 1, -3, lit(2, 1));
    const uint64_t h = renderTwice("shade_rows");
    EXPECT_EQ(at(8, kH / 2), table->entries[0][40]);
    EXPECT_EQ(at(kW / 2, kH / 2), table->entries[48][40]);
    EXPECT_EQ(at(kW - 8, kH / 2), table->entries[63][40]);
    EXPECT_EQ(h, kShadeRows) << std::hex << "new hash 0x" << h;

    // A light shining straight at the faces (its -z axis runs along the camera's -z): ambient
    // 0.5 and diffuse 0.5 give level 1, row 48; at attenuation 0.5 level 0.75, row 36; turned
    // 60 degrees away, half the diffuse, row 36 again; a face lit from behind is lit the same.
    for (s3d::Actor* c : std::vector<s3d::Actor*>(root->children()))
        if (c != camera) s3d::freeActor(c);
    s3d::Actor* light = s3d::allocActor(s3d::ActorKind::Light, "Light01");
    s3d::addChild(*root, *light);
    wall(-1, -1, 1, 1, -3, lit(0.5f, 0.5f));
    struct Case {
        float attenuation;
        s3d::Angle turn;
        int row;
    };
    for (const Case& c : {Case{1, 0, 48}, Case{0.5f, 0, 36}, Case{1, 10923, 36}, Case{1, 32768, 48}}) {
        light->light.attenuation = c.attenuation;
        light->transform.setIdentity();
        light->transform.rotateY(c.turn);
        clear();
        s3d::render(*root, *camera, *colour, *depth);
        EXPECT_EQ(at(kW / 2, kH / 2), table->entries[24][40]) << "no light is on yet: ambient alone";
        s3d::enableLight(*light);
        clear();
        s3d::render(*root, *camera, *colour, *depth);
        EXPECT_EQ(at(kW / 2, kH / 2), table->entries[c.row][40]) << c.attenuation << " " << c.turn;
        s3d::disableLight(*light);
    }
}

TEST_F(Scene3dRender, UntexturedAndUnlitMaterialsDrawTheirColourAndChangesWaitForTheUpdate) {
    s3d::Material* grey = flat(rgb555(160, 160, 160));
    wall(-1, -1, 1, 1, -3, grey);
    clear();
    s3d::render(*root, *camera, *colour, *depth);
    EXPECT_EQ(at(kW / 2, kH / 2), rgb555(160, 160, 160));
    grey->colour = 0x00F0DCD2;
    clear();
    s3d::render(*root, *camera, *colour, *depth);
    EXPECT_EQ(at(kW / 2, kH / 2), rgb555(160, 160, 160)) << "not yet updated";
    s3d::updateMaterial(*grey);
    clear();
    s3d::render(*root, *camera, *colour, *depth);
    EXPECT_EQ(at(kW / 2, kH / 2), rgb555(240, 220, 210));
    // A lit colour takes the same ramp the shade tables hold: ambient 0 is black.
    grey->flags = s3d::kMaterialLit;
    grey->ambient = 0;
    s3d::updateMaterial(*grey);
    clear();
    s3d::render(*root, *camera, *colour, *depth);
    EXPECT_EQ(at(kW / 2, kH / 2), 0);
    // A face's own material wins over its actor's.
    grey->flags = 0;
    s3d::updateMaterial(*grey);
    s3d::Actor* a = root->children().back();
    a->model->faces[0].material = flat(rgb555(0, 0, 255));
    clear();
    s3d::render(*root, *camera, *colour, *depth);
    EXPECT_EQ(at(kW / 2 - 6, kH / 2 + 6), rgb555(0, 0, 255));
    EXPECT_EQ(at(kW / 2 + 6, kH / 2 - 6), rgb555(240, 220, 210));
}

TEST_F(Scene3dRender, NearAndFarPlanesClipAndAnythingBehindTheCameraIsLeftOut) {
    const uint16_t red = rgb555(255, 0, 0);
    camera->camera.farZ = 10;
    // A floor running from behind the camera to beyond the far plane.
    s3d::Model* model = s3d::allocModel("floor");
    model->vertices = {{-2, -1, 10, 0, 0}, {2, -1, 10, 0, 0}, {-2, -1, -300, 0, 0}, {2, -1, -300, 0, 0}};
    model->faces = {{{0, 1, 2}, nullptr}, {{1, 3, 2}, nullptr}};
    s3d::Actor* floor = s3d::allocActor(s3d::ActorKind::Model, "floor");
    floor->model = model;
    floor->material = flat(red);
    s3d::addChild(*root, *floor);
    // A quad wholly behind the camera.
    wall(-5, -5, 5, 5, 2, flat(rgb555(0, 0, 255)));
    clear();
    ASSERT_TRUE(s3d::render(*root, *camera, *colour, *depth));
    EXPECT_EQ(at(kW / 2, kH - 1), red) << "the floor near the camera is drawn";
    // The far plane (10 m) cuts the floor at a tenth below the horizon, 2.4 rows under the
    // picture's middle: the rows above are left.
    EXPECT_EQ(at(kW / 2, kH / 2 + 1), kBackground);
    EXPECT_EQ(at(kW / 2, kH / 2 + 3), red);
    for (int y = 0; y < kH / 2; ++y)
        for (int x = 0; x < kW; ++x) ASSERT_EQ(at(x, y), kBackground) << "nothing behind the camera shows";
    int drawn = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint16_t d = depth->row16(y)[x];
            if (at(x, y) == red) {
                ++drawn;
                EXPECT_LT(d, s3d::kDepthFar);
            } else {
                EXPECT_EQ(d, s3d::kDepthFar);
            }
        }
    EXPECT_GT(drawn, 0);
}

TEST_F(Scene3dRender, PointsProjectWhereTheyAreDrawnAndBadTargetsAreRefused) {
    float x = 0, y = 0;
    ASSERT_TRUE(s3d::projectPoint(*camera, kW, kH, {0, 0, -5}, x, y));
    EXPECT_FLOAT_EQ(x, kW / 2.0f);
    EXPECT_FLOAT_EQ(y, kH / 2.0f);
    // 45 degrees up is the picture's top edge.
    ASSERT_TRUE(s3d::projectPoint(*camera, kW, kH, {0, 5, -5}, x, y));
    EXPECT_NEAR(y, 0, 1e-4);
    // The aspect is the caller's: a half-width buffer maps the same point to half the x.
    ASSERT_TRUE(s3d::projectPoint(*camera, kW, kH, {2, 0, -5}, x, y));
    float hx = 0, hy = 0;
    ASSERT_TRUE(s3d::projectPoint(*camera, kW / 2, kH, {2, 0, -5}, hx, hy));
    EXPECT_FLOAT_EQ(hx, x / 2);
    EXPECT_FALSE(s3d::projectPoint(*camera, kW, kH, {0, 0, 3}, x, y)) << "behind the camera";
    // A label 2 m above a figure, with the camera moved and turned.
    camera->transform.rotateY(8192);
    camera->transform.setTranslation(1, 1, 0);
    const uint16_t red = rgb555(255, 0, 0);
    wall(-1, 1, 1, 3, -6, flat(red));
    ASSERT_TRUE(s3d::projectPoint(*camera, kW, kH, {0, 2, -6}, x, y));
    clear();
    ASSERT_TRUE(s3d::render(*root, *camera, *colour, *depth));
    EXPECT_EQ(at(static_cast<int>(x), static_cast<int>(y)), red);

    // Maps of different sizes, wrong types or a camera that is no camera draw nothing.
    s3d::PixelMap* small = s3d::allocPixelMap(s3d::PixelType::Depth16, kW / 2, kH);
    s3d::PixelMap* indexed = s3d::allocPixelMap(s3d::PixelType::Index8, kW, kH);
    clear();
    EXPECT_FALSE(s3d::render(*root, *camera, *colour, *small));
    EXPECT_FALSE(s3d::render(*root, *camera, *depth, *depth));
    EXPECT_FALSE(s3d::render(*root, *camera, *indexed, *depth));
    EXPECT_FALSE(s3d::render(*root, *root, *colour, *depth));
    camera->camera.farZ = camera->camera.nearZ;
    EXPECT_FALSE(s3d::render(*root, *camera, *colour, *depth));
    for (int i = 0; i < kW; ++i) EXPECT_EQ(at(i, kH / 2), kBackground);
}

TEST_F(Scene3dRender, ScatteredTrianglesNeverDrawOutsideTheirMaps) {
    // Triangles of every size and place (behind the camera, across the near plane, slivers,
    // far off to the side), into maps framed by guard words inside larger buffers.
    constexpr int kPad = 8, kStride = kW + 2 * kPad, kRows = kH + 2 * kPad;
    constexpr uint16_t kGuard = 0xBEEF;
    std::vector<uint16_t> colourWords(kStride * kRows, kGuard), depthWords(kStride * kRows, kGuard);
    s3d::PixelMap* c = s3d::wrapPixelMap(s3d::PixelType::Rgb555, kW, kH, kStride * 2, &colourWords[kPad * kStride + kPad]);
    s3d::PixelMap* d = s3d::wrapPixelMap(s3d::PixelType::Depth16, kW, kH, kStride * 2, &depthWords[kPad * kStride + kPad]);
    s3d::PixelMap* texture = s3d::allocPixelMap(s3d::PixelType::Rgb555, 3, 5, "odd");
    texture->fill(0x1234);
    s3d::Model* model = s3d::allocModel("scatter");
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 600; ++i) {
        const float scale = i % 3 == 0 ? 400.0f : i % 3 == 1 ? 20.0f : 0.01f;
        for (int k = 0; k < 3; ++k)
            model->vertices.push_back({(next() - 0.5f) * scale, (next() - 0.5f) * scale, (next() - 0.8f) * scale,
                                       (next() - 0.5f) * 1e4f, next() * 3});
        const auto v = static_cast<uint16_t>(3 * i);
        model->faces.push_back({{v, static_cast<uint16_t>(v + 1), static_cast<uint16_t>(v + 2)}, nullptr});
    }
    model->faces.push_back({{0, 1, 60000}, nullptr});  // a vertex the model does not have: skipped
    s3d::Actor* a = s3d::allocActor(s3d::ActorKind::Model, "scatter");
    a->model = model;
    a->material = textured(texture);
    s3d::addChild(*root, *a);
    for (s3d::DepthTest test : {s3d::DepthTest::Less, s3d::DepthTest::LessEqual}) {
        c->fill(kBackground);
        d->fill(s3d::kDepthFar);
        ASSERT_TRUE(s3d::render(*root, *camera, *c, *d, test));
    }
    int inside = 0;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kStride; ++x) {
            const bool frame = y < kPad || y >= kPad + kH || x < kPad || x >= kPad + kW;
            if (frame) {
                ASSERT_EQ(colourWords[y * kStride + x], kGuard) << x << "," << y;
                ASSERT_EQ(depthWords[y * kStride + x], kGuard) << x << "," << y;
            } else {
                inside += colourWords[y * kStride + x] == 0x1234;
            }
        }
    EXPECT_GT(inside, kW * kH / 4) << "the scatter covers much of the picture";
}

}  // namespace
