// The 3-D kit's files: round trips of every format through DOS paths, names resolved through
// the registries and hooks, and bad files (cut short, corrupted, over the limits) giving
// nothing and leaving no object behind.
#include "host/scene3d_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/scene3d.h"
#include "temp_dir.h"

namespace s3d = host::scene3d;

namespace {

class Scene3dFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "3D" / "QV57");
        std::filesystem::create_directories(dir.path() / "3D" / "Player");
        host::setInstallDir(dir.str());
        s3d::startKit();
    }
    void TearDown() override { s3d::stopKit(); }

    std::vector<uint8_t> bytes(const char* dosPath) {
        std::vector<uint8_t> out;
        EXPECT_TRUE(host::readWholeFile(dosPath, out));
        return out;
    }
    /// Straight to the folder: the bad-file loops write hundreds of files.
    void put(const char* name, const std::vector<uint8_t>& b) {
        std::ofstream(dir.path() / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

    /// A reader fed the file cut short (at every length through its headers, then every 37th),
    /// and with each of its first bytes changed, never crashes; a cut file gives nothing and
    /// leaves no object; bytes after the data are refused.
    void expectBadFilesGiveNothing(const char* dosPath, const std::function<bool(const char*)>& read) {
        const std::vector<uint8_t> good = bytes(dosPath);
        const s3d::LiveCounts before = s3d::liveCounts();
        for (size_t n = 0; n < good.size(); n += n < 80 ? 1 : 37) {
            put("cut.bin", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<ptrdiff_t>(n)));
            ASSERT_FALSE(read("cut.bin")) << "cut at " << n;
            ASSERT_EQ(s3d::liveCounts().total(), before.total()) << "cut at " << n;
        }
        put("cut.bin", std::vector<uint8_t>(good.begin(), good.end() - 1));
        EXPECT_FALSE(read("cut.bin")) << "the last byte missing";
        std::vector<uint8_t> longer = good;
        longer.push_back(0);
        put("long.bin", longer);
        EXPECT_FALSE(read("long.bin")) << "bytes after the data";
        for (size_t i = 0; i < std::min<size_t>(good.size(), 64); ++i)
            for (uint8_t flip : {0x01, 0xFF}) {
                std::vector<uint8_t> bad = good;
                bad[i] ^= flip;
                put("bad.bin", bad);
                read("bad.bin");  // may read or not; must not crash
            }
        EXPECT_FALSE(read("missing.bin"));
    }

    hosttest::TempDir dir;
};

s3d::PixelMap* picture(s3d::PixelType type, int w, int h, const char* name, int seed) {
    s3d::PixelMap* m = s3d::allocPixelMap(type, w, h, name);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int v = (x * 7 + y * 13 + seed * 31) & 0x7FFF;
            if (type == s3d::PixelType::Index8)
                m->row8(y)[x] = static_cast<uint8_t>(v);
            else
                m->row16(y)[x] = static_cast<uint16_t>(v);
        }
    return m;
}

TEST_F(Scene3dFiles, PixelMapsShadeTablesAndThePaletteRoundTrip) {
    s3d::PixelMap* background = picture(s3d::PixelType::Rgb555, 204, 76, "BG204076.15", 1);
    ASSERT_TRUE(s3d::savePixelMap15("3D\\BACKGRND\\BG204076.15", *background) == false)
        << "the folder does not exist";
    std::filesystem::create_directories(dir.path() / "3D" / "Backgrnd");
    ASSERT_TRUE(s3d::savePixelMap15("3D\\BACKGRND\\BG204076.15", *background));
    s3d::PixelMap* read = s3d::loadPixelMap15("3d\\backgrnd\\bg204076.15");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->name, "BG204076.15");
    EXPECT_EQ(read->width, 204);
    EXPECT_EQ(read->height, 76);
    EXPECT_EQ(read->stride, 408);
    EXPECT_EQ(read->m_own, background->m_own);
    ASSERT_TRUE(s3d::savePixelMap15("again.15", *read));
    EXPECT_EQ(bytes("again.15"), bytes("3D\\BACKGRND\\BG204076.15"));

    // Many 8-bit pictures, each of its own size.
    std::vector<const s3d::PixelMap*> figures;
    for (int i = 0; i < 5; ++i)
        figures.push_back(picture(s3d::PixelType::Index8, 10 + i, 30 - i, ("pic" + std::to_string(i)).c_str(), i));
    ASSERT_TRUE(s3d::savePixelMaps8("3D\\PLAYER\\PL_ANIM.8", figures));
    const std::vector<s3d::PixelMap*> readFigures = s3d::loadPixelMaps8("3d\\player\\pl_anim.8");
    ASSERT_EQ(readFigures.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(readFigures[i]->type, s3d::PixelType::Index8);
        EXPECT_EQ(readFigures[i]->width, 10 + i);
        EXPECT_EQ(readFigures[i]->height, 30 - i);
        EXPECT_EQ(readFigures[i]->m_own, figures[i]->m_own);
    }
    ASSERT_TRUE(s3d::savePixelMaps8("again.8", std::vector<const s3d::PixelMap*>(readFigures.begin(), readFigures.end())));
    EXPECT_EQ(bytes("again.8"), bytes("3D\\PLAYER\\PL_ANIM.8"));
    // Each reader takes only its own kind.
    EXPECT_EQ(s3d::loadPixelMap15("3D\\PLAYER\\PL_ANIM.8"), nullptr);
    EXPECT_TRUE(s3d::loadPixelMaps8("again.15").empty());
    EXPECT_FALSE(s3d::savePixelMaps8("x.8", std::vector<const s3d::PixelMap*>{background}));
    EXPECT_FALSE(s3d::savePixelMap15("x.15", *readFigures[0]));

    s3d::ShadeTable* table = s3d::allocShadeTable("shadow.tab");
    for (int j = 0; j < s3d::kShadeRows; ++j)
        for (int i = 0; i < s3d::kShadeColumns; ++i) table->entries[j][i] = static_cast<uint16_t>((i * 64 + j) & 0x7FFF);
    ASSERT_TRUE(s3d::saveShadeTable("3D\\shadow.tab", *table));
    s3d::ShadeTable* readTable = s3d::loadShadeTable("3d\\SHADOW.TAB");
    ASSERT_NE(readTable, nullptr);
    EXPECT_EQ(readTable->name, "shadow.tab");
    EXPECT_EQ(std::memcmp(readTable->entries, table->entries, sizeof table->entries), 0);
    ASSERT_TRUE(s3d::saveShadeTable("again.tab", *readTable));
    EXPECT_EQ(bytes("again.tab"), bytes("3D\\shadow.tab"));
    EXPECT_EQ(s3d::loadShadeTable("again.15"), nullptr) << "a picture that is not 256 x 64";

    s3d::Palette palette{};
    for (int i = 0; i < 256; ++i) palette[i] = static_cast<uint32_t>(i * 0x010203) & 0x00FFFFFF;
    ASSERT_TRUE(s3d::savePalette("3D\\PLAYER\\player.pal", palette));
    EXPECT_EQ(bytes("3D\\PLAYER\\player.pal").size(), 6u + 1024u);
    s3d::Palette readPalette{};
    ASSERT_TRUE(s3d::loadPalette("3d\\player\\PLAYER.PAL", readPalette));
    EXPECT_EQ(readPalette, palette);
    palette[7] = 0x01000000;
    EXPECT_FALSE(s3d::savePalette("bad.pal", palette)) << "colours are 0x00RRGGBB";
}

TEST_F(Scene3dFiles, PixelMapFilesThatAreBadGiveNothing) {
    std::vector<const s3d::PixelMap*> figures = {picture(s3d::PixelType::Index8, 3, 2, "a", 0),
                                                 picture(s3d::PixelType::Index8, 2, 3, "b", 1)};
    ASSERT_TRUE(s3d::savePixelMaps8("anim.8", figures));
    expectBadFilesGiveNothing("anim.8", [](const char* p) { return !s3d::loadPixelMaps8(p).empty(); });
    ASSERT_TRUE(s3d::savePixelMap15("one.15", *picture(s3d::PixelType::Rgb555, 3, 3, "c", 2)));
    expectBadFilesGiveNothing("one.15", [](const char* p) { return s3d::loadPixelMap15(p) != nullptr; });
    s3d::Palette palette{};
    ASSERT_TRUE(s3d::savePalette("p.pal", palette));
    s3d::Palette out{};
    expectBadFilesGiveNothing("p.pal", [&](const char* p) { return s3d::loadPalette(p, out); });

    // A size beyond the limit, or more pixels claimed than the file holds.
    std::vector<uint8_t> b = bytes("one.15");
    const size_t widthAt = 4 + 2 + 2 + 1 + 1 + 1;  // magic, version, count, name "c", type
    b[widthAt] = 0x01;
    b[widthAt + 1] = 0x10;  // 4097
    put("wide.15", b);
    EXPECT_EQ(s3d::loadPixelMap15("wide.15"), nullptr);
    b[widthAt] = 4;
    b[widthAt + 1] = 0;
    put("short.15", b);
    EXPECT_EQ(s3d::loadPixelMap15("short.15"), nullptr);
    // Depth maps are not stored.
    s3d::PixelMap* depth = s3d::allocPixelMap(s3d::PixelType::Depth16, 2, 2, "z");
    EXPECT_FALSE(s3d::savePixelMap15("z.15", *depth));
    // A name longer than a file holds is refused when saving.
    s3d::PixelMap* named = picture(s3d::PixelType::Rgb555, 2, 2, "", 3);
    named->name.assign(s3d::kMaxName + 1, 'n');
    EXPECT_FALSE(s3d::savePixelMap15("long.15", *named));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "long.15"));
}

/// A small library with every field set, its texture and tables registered.
std::vector<const s3d::Material*> library() {
    s3d::PixelMap* ball = s3d::allocPixelMap(s3d::PixelType::Rgb555, 8, 1, "BALL.15");
    s3d::registerTexture(*ball);
    s3d::ShadeTable* team = s3d::allocShadeTable("team2");
    s3d::ShadeTable* blend = s3d::allocShadeTable("blend");
    s3d::registerShadeTable(*team);
    s3d::registerShadeTable(*blend);
    s3d::Material* spieler = s3d::allocMaterial("SPIELER");
    spieler->flags = s3d::kMaterialLit | 0x40;
    spieler->ambient = 0.4f;
    spieler->diffuse = 0.75f;
    spieler->specular = 0.125f;
    spieler->power = 20;
    spieler->colour = 0x00F0DCD2;
    spieler->indexBase = 32;
    spieler->indexRange = 63;
    spieler->blendTable = blend;
    spieler->shadeTable = team;
    s3d::Material* ballMaterial = s3d::allocMaterial("BALL");
    ballMaterial->texture = ball;
    ballMaterial->mapTransform[0][0] = 0.125f;
    ballMaterial->mapTransform[2][0] = -0.375f;
    ballMaterial->mapTransform[1][1] = -1;
    s3d::Material* white = s3d::allocMaterial("WHITE");
    return {spieler, ballMaterial, white};
}

TEST_F(Scene3dFiles, MaterialLibrariesKeepEveryFieldAndFindTheirTexturesByName) {
    const std::vector<const s3d::Material*> lib = library();
    ASSERT_TRUE(s3d::saveMaterials("3D\\matlib.C8", lib));
    const std::vector<s3d::Material*> read = s3d::loadMaterials("3d\\MATLIB.c8");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->name, "SPIELER");
    EXPECT_EQ(read[0]->flags, s3d::kMaterialLit | 0x40);
    EXPECT_FLOAT_EQ(read[0]->ambient, 0.4f);
    EXPECT_FLOAT_EQ(read[0]->diffuse, 0.75f);
    EXPECT_FLOAT_EQ(read[0]->specular, 0.125f);
    EXPECT_FLOAT_EQ(read[0]->power, 20);
    EXPECT_EQ(read[0]->colour, 0x00F0DCD2u);
    EXPECT_EQ(read[0]->indexBase, 32);
    EXPECT_EQ(read[0]->indexRange, 63);
    EXPECT_EQ(read[0]->blendTable, s3d::findShadeTable("blend"));
    EXPECT_EQ(read[0]->shadeTable, s3d::findShadeTable("team2"));
    EXPECT_TRUE(read[0]->m_prepared.lit) << "materials read are updated";
    EXPECT_EQ(read[1]->texture, s3d::findTexture("BALL.15"));
    EXPECT_EQ(read[1]->m_prepared.texture, read[1]->texture);
    EXPECT_FLOAT_EQ(read[1]->mapTransform[2][0], -0.375f);
    EXPECT_EQ(s3d::findMaterial("SPIELER"), nullptr) << "the caller registers";
    ASSERT_TRUE(s3d::saveMaterials("again.C8", std::vector<const s3d::Material*>(read.begin(), read.end())));
    EXPECT_EQ(bytes("again.C8"), bytes("3D\\matlib.C8"));

    // An unregistered texture is asked of the hook.
    s3d::unregisterTexture(*s3d::findTexture("BALL.15"));
    std::vector<std::string> asked;
    s3d::setTextureHook([&](const std::string& name) -> s3d::PixelMap* {
        asked.push_back(name);
        return nullptr;
    });
    const std::vector<s3d::Material*> again = s3d::loadMaterials("3D\\matlib.C8");
    ASSERT_EQ(again.size(), 3u);
    EXPECT_EQ(again[1]->texture, nullptr);
    EXPECT_EQ(asked, std::vector<std::string>{"BALL.15"});

    // More than 200 materials are refused both ways.
    std::vector<const s3d::Material*> many(s3d::kMaxMaterialsPerFile + 1, lib[2]);
    EXPECT_FALSE(s3d::saveMaterials("many.C8", many));
    many.pop_back();
    ASSERT_TRUE(s3d::saveMaterials("many.C8", many));
    std::vector<uint8_t> b = bytes("many.C8");
    b[6] = static_cast<uint8_t>(s3d::kMaxMaterialsPerFile + 1);
    put("many.C8", b);
    asked.clear();
    EXPECT_TRUE(s3d::loadMaterials("many.C8").empty());

    ASSERT_TRUE(s3d::saveMaterials("lib.C8", lib));
    asked.clear();
    expectBadFilesGiveNothing("lib.C8", [](const char* p) { return !s3d::loadMaterials(p).empty(); });
}

TEST_F(Scene3dFiles, ModelsKeepVerticesFacesAndFaceMaterials) {
    const std::vector<const s3d::Material*> lib = library();
    for (const s3d::Material* m : lib) s3d::registerMaterial(*const_cast<s3d::Material*>(m));
    s3d::Model* pitch = s3d::allocModel("rasen01");
    pitch->vertices = {{-52.5f, 0, -35, 0, 0}, {52.5f, 0, -35, 8, 0}, {-52.5f, 0, 35, 0, 6}, {52.5f, 0, 35, 8, 6}};
    pitch->faces = {{{0, 1, 2}, const_cast<s3d::Material*>(lib[2])}, {{1, 3, 2}, nullptr}};
    s3d::Model* goal = s3d::allocModel("tor");
    goal->vertices = {{0, 0, 0, 0, 0}, {0, 2.44f, 0, 0, 1}, {0, 0, 7.32f, 1, 0}};
    goal->faces = {{{0, 1, 2}, const_cast<s3d::Material*>(lib[1])}, {{2, 1, 0}, const_cast<s3d::Material*>(lib[2])},
                   {{0, 2, 1}, const_cast<s3d::Material*>(lib[1])}};
    s3d::Model* empty = s3d::allocModel("leer");
    const std::vector<const s3d::Model*> models = {pitch, goal, empty};
    ASSERT_TRUE(s3d::saveModels("3d\\QV57\\QV57.MOD", models));
    const std::vector<s3d::Model*> read = s3d::loadModels("3D\\qv57\\qv57.mod");
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->name, "rasen01");
    ASSERT_EQ(read[0]->vertices.size(), 4u);
    EXPECT_FLOAT_EQ(read[0]->vertices[3].x, 52.5f);
    EXPECT_FLOAT_EQ(read[0]->vertices[3].v, 6);
    ASSERT_EQ(read[0]->faces.size(), 2u);
    EXPECT_EQ(read[0]->faces[1].v[1], 3);
    EXPECT_EQ(read[0]->faces[0].material, lib[2]);
    EXPECT_EQ(read[0]->faces[1].material, nullptr);
    EXPECT_EQ(read[1]->faces[1].material, lib[2]);
    EXPECT_EQ(read[1]->faces[2].material, lib[1]);
    EXPECT_TRUE(read[2]->faces.empty());
    EXPECT_EQ(s3d::findModel("rasen01"), nullptr) << "the caller registers";
    ASSERT_TRUE(s3d::saveModels("again.MOD", std::vector<const s3d::Model*>(read.begin(), read.end())));
    EXPECT_EQ(bytes("again.MOD"), bytes("3d\\QV57\\QV57.MOD"));

    // A face naming a vertex the model does not have cannot be saved.
    s3d::Model* broken = s3d::allocModel("broken");
    broken->vertices.resize(2);
    broken->faces = {{{0, 1, 2}, nullptr}};
    EXPECT_FALSE(s3d::saveModels("broken.MOD", std::vector<const s3d::Model*>{broken}));
    EXPECT_FALSE(s3d::saveModels("many.MOD", std::vector<const s3d::Model*>(s3d::kMaxModelsPerFile + 1, empty)));

    // A face index past the vertices or a material number past the list gives nothing.
    ASSERT_TRUE(s3d::saveModels("one.MOD", std::vector<const s3d::Model*>{goal}));
    std::vector<uint8_t> b = bytes("one.MOD");
    // The last face's third vertex index, then its material number.
    b[b.size() - 4] = 3;
    put("index.MOD", b);
    EXPECT_TRUE(s3d::loadModels("index.MOD").empty());
    b = bytes("one.MOD");
    b[b.size() - 2] = 2;
    put("material.MOD", b);
    EXPECT_TRUE(s3d::loadModels("material.MOD").empty());
    expectBadFilesGiveNothing("one.MOD", [](const char* p) { return !s3d::loadModels(p).empty(); });
}

TEST_F(Scene3dFiles, ActorTreesKeepNamesKindsTransformsReferencesAndChildren) {
    const std::vector<const s3d::Material*> lib = library();
    for (const s3d::Material* m : lib) s3d::registerMaterial(*const_cast<s3d::Material*>(m));
    s3d::Model* roof = s3d::allocModel("dachA01");
    s3d::registerModel(*roof);
    s3d::Actor* stadium = s3d::allocActor(s3d::ActorKind::Empty, "stadion");
    s3d::Actor* part = s3d::allocActor(s3d::ActorKind::Model, "dachA01");
    part->model = roof;
    part->material = const_cast<s3d::Material*>(lib[2]);
    part->transform.rotateY(1234);
    part->transform.setTranslation(10, 12.5f, -40);
    s3d::Actor* light = s3d::allocActor(s3d::ActorKind::Light, "Light01");
    light->light.attenuation = 0.5f;
    s3d::Actor* dummy = s3d::allocActor(s3d::ActorKind::Empty, "CamDum_01");
    s3d::Actor* camera = s3d::allocActor(s3d::ActorKind::Camera, "Camera01");
    camera->camera = {5460, 0.5f, 500.0f, 640.0f / 398.0f};
    s3d::addChild(*stadium, *part);
    s3d::addChild(*stadium, *light);
    s3d::addChild(*stadium, *dummy);
    s3d::addChild(*dummy, *camera);
    s3d::Actor* second = s3d::allocActor(s3d::ActorKind::Empty, "extra");
    ASSERT_TRUE(s3d::saveActors("3d\\QV57\\QV57.ACT", std::vector<const s3d::Actor*>{stadium, second}));

    const s3d::LiveCounts before = s3d::liveCounts();
    const std::vector<s3d::Actor*> trees = s3d::loadActors("3D\\QV57\\qv57.act");
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(s3d::liveCounts().actors, before.actors + 6);
    s3d::Actor* readStadium = trees[0];
    EXPECT_EQ(readStadium->name, "stadion");
    EXPECT_EQ(readStadium->parent(), nullptr);
    ASSERT_EQ(readStadium->children().size(), 3u);
    const s3d::Actor* readPart = readStadium->children()[0];
    EXPECT_EQ(readPart->kind, s3d::ActorKind::Model);
    EXPECT_EQ(readPart->model, roof);
    EXPECT_EQ(readPart->material, lib[2]);
    EXPECT_EQ(std::memcmp(readPart->transform.m, part->transform.m, sizeof part->transform.m), 0);
    EXPECT_EQ(readStadium->children()[1]->kind, s3d::ActorKind::Light);
    EXPECT_FLOAT_EQ(readStadium->children()[1]->light.attenuation, 0.5f);
    const s3d::Actor* readCamera = s3d::findActorPath(*readStadium, "CamDum_01/Camera01");
    ASSERT_NE(readCamera, nullptr);
    EXPECT_EQ(readCamera->kind, s3d::ActorKind::Camera);
    EXPECT_EQ(readCamera->camera.fieldOfView, 5460);
    EXPECT_FLOAT_EQ(readCamera->camera.nearZ, 0.5f);
    EXPECT_FLOAT_EQ(readCamera->camera.farZ, 500.0f);
    EXPECT_FLOAT_EQ(readCamera->camera.aspect, 640.0f / 398.0f);
    EXPECT_EQ(trees[1]->name, "extra");
    ASSERT_TRUE(s3d::saveActors("again.ACT", std::vector<const s3d::Actor*>(trees.begin(), trees.end())));
    EXPECT_EQ(bytes("again.ACT"), bytes("3d\\QV57\\QV57.ACT"));

    // A model not registered when the file is read leaves the reference empty.
    s3d::unregisterModel(*roof);
    const std::vector<s3d::Actor*> unresolved = s3d::loadActors("again.ACT");
    ASSERT_EQ(unresolved.size(), 2u);
    EXPECT_EQ(unresolved[0]->children()[0]->model, nullptr);
    s3d::registerModel(*roof);

    // Nesting deeper than a file may hold is refused both ways.
    s3d::Actor* chain = s3d::allocActor(s3d::ActorKind::Empty, "0");
    s3d::Actor* tip = chain;
    for (int i = 1; i < s3d::kMaxActorDepth; ++i) {
        s3d::Actor* next = s3d::allocActor(s3d::ActorKind::Empty, std::to_string(i));
        s3d::addChild(*tip, *next);
        tip = next;
    }
    ASSERT_TRUE(s3d::saveActors("deep.ACT", std::vector<const s3d::Actor*>{chain}));
    EXPECT_EQ(s3d::loadActors("deep.ACT").size(), 1u);
    s3d::addChild(*tip, *s3d::allocActor(s3d::ActorKind::Empty, "too deep"));
    EXPECT_FALSE(s3d::saveActors("deeper.ACT", std::vector<const s3d::Actor*>{chain}));
    // The same nesting written by hand: one more level appended to the deepest actor.
    std::vector<uint8_t> b = bytes("deep.ACT");
    const std::vector<uint8_t> leaf(b.end() - 56, b.end());  // the deepest actor, named "31"
    b[b.size() - 2] = 1;                                      // now with one child
    b.insert(b.end(), leaf.begin(), leaf.end());
    put("deeper.ACT", b);
    EXPECT_TRUE(s3d::loadActors("deeper.ACT").empty());
    // A kind beyond the four.
    b = bytes("again.ACT");
    b[4 + 2 + 2 + 1 + 7] = 4;  // magic, version, count, name length, "stadion"
    put("kind.ACT", b);
    EXPECT_TRUE(s3d::loadActors("kind.ACT").empty());

    ASSERT_TRUE(s3d::saveActors("small.ACT", std::vector<const s3d::Actor*>{dummy}));
    expectBadFilesGiveNothing("small.ACT", [](const char* p) { return !s3d::loadActors(p).empty(); });
}

}  // namespace
