// The 3-D kit's objects: ownership and counters, registries and hooks, actor trees, transforms,
// materials and pixel maps.
#include "host/scene3d.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace s3d = host::scene3d;

namespace {

// Runs each test with the kit started and stops it again afterwards, so a test may leave what it
// allocated unfreed: stopKit lets go of everything still held. The two plain TEST cases below
// start and stop the kit themselves.
class Scene3d : public ::testing::Test {
protected:
    void SetUp() override { s3d::startKit(); }
    void TearDown() override { s3d::stopKit(); }
};

// Compares the three parts separately and carries on after a miss, so one bad vector can report up
// to three failures. They name the lines in here, not the caller's. The tolerance of 1e-5 leaves
// room for float rounding in turns and scales.
void expectNear(const s3d::Vec3& a, s3d::Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(Scene3dKit, StoppingFreesEverythingHeldAndTheCountersReturnToZero) {
    // This is a plain TEST without the fixture, so the kit need not be running here: stopKit has
    // to accept being called when there is nothing to stop.
    s3d::stopKit();
    EXPECT_FALSE(s3d::kitRunning());
    // Nothing is made while the kit is stopped.
    EXPECT_EQ(s3d::allocActor(s3d::ActorKind::Empty), nullptr);
    EXPECT_EQ(s3d::allocPixelMap(s3d::PixelType::Rgb555, 4, 4), nullptr);
    EXPECT_EQ(s3d::allocMaterial("M"), nullptr);
    // The second pass starts the kit again after a full stop and expects exactly the same counts,
    // so anything left over from the first pass would show as a number too high.
    for (int cycle = 0; cycle < 2; ++cycle) {
        s3d::startKit();
        s3d::Actor* root = s3d::allocActor(s3d::ActorKind::Empty, "root");
        s3d::Actor* child = s3d::allocActor(s3d::ActorKind::Model, "child");
        s3d::addChild(*root, *child);
        s3d::Actor* light = s3d::allocActor(s3d::ActorKind::Light, "Light01");
        // The light is enabled but never hung under a parent or disabled, so stopKit has to free
        // an actor that no tree reaches and that still counts as lit.
        s3d::enableLight(*light);
        s3d::Model* model = s3d::allocModel("quad");
        s3d::registerModel(*model);
        child->model = model;
        s3d::Material* material = s3d::allocMaterial("SPIELER");
        s3d::registerMaterial(*material);
        s3d::ShadeTable* table = s3d::allocShadeTable("team");
        s3d::registerShadeTable(*table);
        s3d::PixelMap* texture = s3d::allocPixelMap(s3d::PixelType::Index8, 8, 8, "pic");
        s3d::registerTexture(*texture);
        // From here the objects refer to one another (actor to model, material to texture and
        // table), and stopKit must free them all whatever order it takes them in.
        material->texture = texture;
        material->shadeTable = table;
        // Four rows of 8 bytes are 32 bytes, exactly these 16 words. They lie on the stack, so
        // stopKit may free the wrapping map but must leave its pixels alone. The returned pointer
        // is dropped on purpose of the count alone: the kit still holds the map.
        uint16_t outside[16] = {};
        s3d::wrapPixelMap(s3d::PixelType::Rgb555, 4, 4, 8, outside);
        const s3d::LiveCounts held = s3d::liveCounts();
        // The unattached light counts beside root and child: an actor is held from its allocation
        // on, not from being added to a tree.
        EXPECT_EQ(held.actors, 3);
        EXPECT_EQ(held.models, 1);
        EXPECT_EQ(held.materials, 1);
        EXPECT_EQ(held.shadeTables, 1);
        // One allocated texture and one wrapped map: both kinds share a counter.
        EXPECT_EQ(held.pixelMaps, 2);
        s3d::stopKit();
        EXPECT_EQ(s3d::liveCounts().total(), 0);
        // The registries went with the objects.
        EXPECT_EQ(s3d::findMaterial("SPIELER"), nullptr);
        // No hooks are set in this test, so a null here comes from the registries alone.
        EXPECT_EQ(s3d::findModel("quad"), nullptr);
        EXPECT_EQ(s3d::findTexture("pic"), nullptr);
        EXPECT_EQ(s3d::findShadeTable("team"), nullptr);
    }
}

TEST_F(Scene3d, PixelMapsAreZeroedContiguousAndWrapForeignPixels) {
    s3d::PixelMap* colour = s3d::allocPixelMap(s3d::PixelType::Rgb555, 408, 14, "caption");
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->stride, 2 * 408) << "rows are 2 x width bytes, as the blitters take them";
    for (int y = 0; y < colour->height; ++y)
        for (int x = 0; x < colour->width; ++x) ASSERT_EQ(colour->row16(y)[x], 0);
    colour->fill(0x01A3);
    EXPECT_EQ(colour->row16(13)[407], 0x01A3);
    // row8 steps by the stride in bytes whatever the pixel type: row 1 of this 16-bit map begins
    // at byte 2 x 408 = 816.
    EXPECT_EQ(colour->row8(1), colour->pixels + 816);

    s3d::PixelMap* indexed = s3d::allocPixelMap(s3d::PixelType::Index8, 3, 2);
    // An 8-bit map takes only the low byte of the fill value, so 0x1207 is stored as 7. Its rows
    // are not padded either: three pixels give a stride of 3.
    indexed->fill(0x1207);
    EXPECT_EQ(indexed->stride, 3);
    EXPECT_EQ(indexed->row8(1)[2], 7);

    // A wrapped map writes into its owner's pixels and keeps their stride.
    std::vector<uint16_t> owner(10 * 4, 0xAAAA);
    // The stride is in bytes: 20 bytes are 10 words, of which the map covers 8. Row 0 is words 0
    // to 7, words 8 and 9 are skipped, and row 1 begins at word 10.
    s3d::PixelMap* wrapped = s3d::wrapPixelMap(s3d::PixelType::Rgb555, 8, 4, 20, owner.data(), "screen");
    ASSERT_NE(wrapped, nullptr);
    wrapped->fill(0x1234);
    EXPECT_EQ(owner[0], 0x1234);
    EXPECT_EQ(owner[7], 0x1234);
    EXPECT_EQ(owner[8], 0xAAAA) << "the two words past each row are the owner's";
    EXPECT_EQ(owner[10], 0x1234);
    s3d::freePixelMap(wrapped);
    EXPECT_EQ(owner[0], 0x1234) << "freeing a wrapped map leaves the pixels";

    // Sizes out of range make nothing.
    EXPECT_EQ(s3d::allocPixelMap(s3d::PixelType::Rgb555, 0, 4), nullptr);
    EXPECT_EQ(s3d::allocPixelMap(s3d::PixelType::Rgb555, 4, s3d::kMaxPixelMapSide + 1), nullptr);
    // Eight 16-bit pixels need 16 bytes, so 15 is one byte short. The next call passes a stride of
    // exactly 16, which leaves the null pointer as its only reason to be refused.
    EXPECT_EQ(s3d::wrapPixelMap(s3d::PixelType::Rgb555, 8, 4, 15, owner.data()), nullptr) << "stride below a row";
    EXPECT_EQ(s3d::wrapPixelMap(s3d::PixelType::Rgb555, 8, 4, 16, nullptr), nullptr);
}

TEST_F(Scene3d, RegistriesFindTheFirstOfANameAndAskTheHooksForTheRest) {
    s3d::Material* a = s3d::allocMaterial("SPIELER");
    s3d::Material* b = s3d::allocMaterial("SPIELER");
    s3d::registerMaterial(*a);
    s3d::registerMaterial(*b);
    s3d::registerMaterial(*a);  // twice is once
    EXPECT_EQ(s3d::findMaterial("SPIELER"), a);
    EXPECT_EQ(s3d::findMaterial("spieler"), nullptr) << "names match exactly";
    // This also proves the double registration above: had it made a second entry for a, one could
    // outlive this call and be found in place of b.
    s3d::unregisterMaterial(*a);
    EXPECT_EQ(s3d::findMaterial("SPIELER"), b);
    EXPECT_EQ(s3d::liveCounts().materials, 2) << "unregistering frees nothing";

    std::vector<std::string> asked;
    // The hook captures the local list by reference, so it may be called only while this test's
    // body runs. It registers what it makes itself, which is why the second lookup of the same
    // name is answered without it.
    s3d::setTextureHook([&](const std::string& name) -> s3d::PixelMap* {
        asked.push_back(name);
        if (name == "[NONE]") return nullptr;
        s3d::PixelMap* m = s3d::allocPixelMap(s3d::PixelType::Rgb555, 4, 4, name);
        s3d::registerTexture(*m);
        return m;
    });
    s3d::PixelMap* grass = s3d::findTexture("RASEN01.15");
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(s3d::findTexture("RASEN01.15"), grass) << "the hook registered it";
    EXPECT_EQ(s3d::findTexture("[NONE]"), nullptr);
    // Three lookups but two questions: the repeated name was found in the registry.
    EXPECT_EQ(asked, (std::vector<std::string>{"RASEN01.15", "[NONE]"}));

    s3d::ShadeTable* own = s3d::allocShadeTable("table2");
    s3d::registerShadeTable(*own);
    int tableAsks = 0;
    s3d::setShadeTableHook([&](const std::string&) -> s3d::ShadeTable* {
        ++tableAsks;
        return nullptr;
    });
    // Found in the registry, so the counter stays at 0 until the next lookup, whose name nobody
    // registered. With the hook returning null, that lookup returns null as well.
    EXPECT_EQ(s3d::findShadeTable("table2"), own);
    EXPECT_EQ(s3d::findShadeTable("shadow.tab"), nullptr);
    EXPECT_EQ(tableAsks, 1) << "only an unregistered name reaches the hook";

    s3d::Model* m = s3d::allocModel("Ball");
    s3d::registerModel(*m);
    EXPECT_EQ(s3d::findModel("Ball"), m);
    s3d::freeModel(m);
    EXPECT_EQ(s3d::findModel("Ball"), nullptr) << "freeing unregisters";
}

TEST_F(Scene3d, ActorTreesKeepOrderMoveDetachAndFreeWithTheirSubtree) {
    s3d::Actor* world = s3d::allocActor(s3d::ActorKind::Empty, "world");
    s3d::Actor* stadium = s3d::allocActor(s3d::ActorKind::Empty, "stadium");
    s3d::Actor* dummy = s3d::allocActor(s3d::ActorKind::Empty, "CamDum_01");
    s3d::Actor* camera = s3d::allocActor(s3d::ActorKind::Camera, "Camera01");
    s3d::Actor* roof = s3d::allocActor(s3d::ActorKind::Model, "dachA01");
    s3d::Actor* wall = s3d::allocActor(s3d::ActorKind::Model, "wand01");
    ASSERT_TRUE(s3d::addChild(*world, *stadium));
    s3d::addChild(*stadium, *roof);
    s3d::addChild(*stadium, *dummy);
    s3d::addChild(*dummy, *camera);
    s3d::addChild(*stadium, *wall);
    EXPECT_EQ(stadium->children(), (std::vector<s3d::Actor*>{roof, dummy, wall}));
    // The search goes down the whole tree: the camera hangs three levels below world, under
    // stadium and then the dummy.
    EXPECT_EQ(s3d::findActor(*world, "Camera01"), camera);
    // The first name of a path may lie at any depth, here inside stadium, but each further name
    // must be a direct child of the one before. So the path to wand01 below fails: it is the
    // dummy's sibling.
    EXPECT_EQ(s3d::findActorPath(*world, "CamDum_01/Camera01"), camera);
    EXPECT_EQ(s3d::findActorPath(*world, "CamDum_01"), dummy);
    EXPECT_EQ(s3d::findActorPath(*world, "stadium/CamDum_01/Camera01"), camera);
    EXPECT_EQ(s3d::findActorPath(*world, "CamDum_01/wand01"), nullptr) << "later names are children";
    EXPECT_EQ(s3d::findActor(*world, "world"), nullptr) << "the root itself is not searched";

    // Moving to another parent: the dummy hangs last under the world, out of the stadium.
    s3d::addChild(*world, *dummy);
    EXPECT_EQ(dummy->parent(), world);
    EXPECT_EQ(stadium->children(), (std::vector<s3d::Actor*>{roof, wall}));
    EXPECT_EQ(world->children(), (std::vector<s3d::Actor*>{stadium, dummy}));
    // A loop is refused.
    EXPECT_FALSE(s3d::addChild(*camera, *world));
    EXPECT_FALSE(s3d::addChild(*camera, *camera));
    // A refused addChild leaves the tree as it was: world has not been hung anywhere.
    EXPECT_EQ(world->parent(), nullptr);

    // A detached part keeps its own subtree and is no longer found.
    s3d::detach(*roof);
    EXPECT_EQ(roof->parent(), nullptr);
    EXPECT_EQ(s3d::findActor(*world, "dachA01"), nullptr);
    s3d::detach(*roof);  // twice is harmless
    s3d::addChild(*stadium, *roof);
    // Adding puts a child last, so the roof, once first, now follows the wall.
    EXPECT_EQ(stadium->children().back(), roof);

    // Freeing frees the subtree, and the light list forgets it.
    s3d::Actor* light = s3d::allocActor(s3d::ActorKind::Light, "Light01");
    s3d::addChild(*stadium, *light);
    s3d::enableLight(*light);
    s3d::freeActor(stadium);
    EXPECT_EQ(world->children(), (std::vector<s3d::Actor*>{dummy}));
    // Seven actors were made. Freeing stadium took four of them (itself, wall, roof and light) and
    // left world, dummy and camera. The dummy and camera survive because they were moved out of
    // stadium earlier.
    EXPECT_EQ(s3d::liveCounts().actors, 3);
    s3d::freeActor(stadium);  // no longer the kit's: ignored
    s3d::freeActor(nullptr);
    s3d::freeActor(world);
    EXPECT_EQ(s3d::liveCounts().actors, 0);
}

TEST_F(Scene3d, FreeingAnObjectClearsTheReferencesToIt) {
    s3d::PixelMap* texture = s3d::allocPixelMap(s3d::PixelType::Rgb555, 4, 4, "t");
    s3d::ShadeTable* table = s3d::allocShadeTable("s");
    s3d::Material* material = s3d::allocMaterial("m");
    material->texture = texture;
    material->shadeTable = table;
    material->blendTable = table;
    // The update copies the texture and table into m_prepared, so each is now referred to twice,
    // and freeing it has to clear the prepared copy too.
    s3d::updateMaterial(*material);
    s3d::Model* model = s3d::allocModel("q");
    // The face needs no real vertices, as nothing is drawn: it is here for its material pointer.
    model->faces.push_back({{0, 0, 0}, material});
    s3d::Actor* actor = s3d::allocActor(s3d::ActorKind::Model, "a");
    actor->model = model;
    actor->material = material;

    // Objects are freed from the referenced end upwards (texture, table, material, model), so that
    // whatever pointed at each one is still alive to be looked at.
    s3d::freePixelMap(texture);
    EXPECT_EQ(material->texture, nullptr);
    EXPECT_EQ(material->m_prepared.texture, nullptr);
    s3d::freeShadeTable(table);
    // One table sits in both the shade and the blend slot, and a single free must empty both.
    EXPECT_EQ(material->shadeTable, nullptr);
    EXPECT_EQ(material->blendTable, nullptr);
    EXPECT_EQ(material->m_prepared.shadeTable, nullptr);
    s3d::freeMaterial(material);
    EXPECT_EQ(actor->material, nullptr);
    EXPECT_EQ(model->faces[0].material, nullptr);
    s3d::freeModel(model);
    EXPECT_EQ(actor->model, nullptr);
}

TEST_F(Scene3d, MaterialsCopyEveryFieldButTheNameAndChangeOnUpdate) {
    s3d::Material* library = s3d::allocMaterial("SPIELER");
    // The numbers differ from field to field, and the two tables are separate objects, so a copy
    // that mixed up two fields would fail below.
    library->flags = s3d::kMaterialLit;
    library->ambient = 0.65f;
    library->diffuse = 0.7f;
    library->specular = 0.1f;
    library->power = 20;
    library->colour = 0x00F0DCD2;
    library->indexBase = 32;
    library->indexRange = 64;
    library->blendTable = s3d::allocShadeTable("blend");
    library->texture = s3d::allocPixelMap(s3d::PixelType::Index8, 2, 2, "pic");
    library->mapTransform[0][0] = 0.125f;
    library->mapTransform[2][0] = -0.25f;
    library->shadeTable = s3d::allocShadeTable("table3");

    s3d::Material* player = s3d::allocMaterial("PLAYER05");
    s3d::copyMaterial(*player, *library);
    EXPECT_EQ(player->name, "PLAYER05");
    EXPECT_EQ(player->flags, s3d::kMaterialLit);
    EXPECT_FLOAT_EQ(player->ambient, 0.65f);
    EXPECT_FLOAT_EQ(player->diffuse, 0.7f);
    EXPECT_FLOAT_EQ(player->specular, 0.1f);
    EXPECT_FLOAT_EQ(player->power, 20);
    EXPECT_EQ(player->colour, 0x00F0DCD2u);
    EXPECT_EQ(player->indexBase, 32);
    EXPECT_EQ(player->indexRange, 64);
    EXPECT_EQ(player->blendTable, library->blendTable);
    EXPECT_EQ(player->texture, library->texture);
    EXPECT_FLOAT_EQ(player->mapTransform[0][0], 0.125f);
    EXPECT_FLOAT_EQ(player->mapTransform[2][0], -0.25f);
    EXPECT_EQ(player->shadeTable, library->shadeTable);
    // What draws is what was there at the last update.
    EXPECT_FALSE(player->m_prepared.lit);
    EXPECT_EQ(player->m_prepared.texture, nullptr);
    s3d::updateMaterial(*player);
    EXPECT_TRUE(player->m_prepared.lit);
    EXPECT_EQ(player->m_prepared.texture, library->texture);
    // Each 8-bit channel loses its low three bits: 0xF0 = 240 gives 30, 0xDC = 220 gives 27 and
    // 0xD2 = 210 gives 26, packed with red on top.
    EXPECT_EQ(player->m_prepared.colour, (30 << 10) | (27 << 5) | 26);
    EXPECT_FLOAT_EQ(player->m_prepared.mapTransform[2][0], -0.25f);
}

TEST(Scene3dTransform, TurnsMovesScalesAndComposesThroughTheHierarchy) {
    // A quarter turn about each axis, in the sense the header gives.
    s3d::Transform t;
    // Angles count 65536 to the full turn, so 16384 is 90 degrees. Turns add to what the transform
    // already holds, hence the setIdentity before each new axis.
    t.rotateX(16384);
    expectNear(t.apply({0, 1, 0}), {0, 0, 1});
    t.setIdentity();
    t.rotateY(16384);
    expectNear(t.apply({0, 0, 1}), {1, 0, 0});
    t.setIdentity();
    t.rotateZ(16384);
    expectNear(t.apply({1, 0, 0}), {0, 1, 0});
    // Compared exactly, unlike the points above: the cosine of a rounded pi / 2 is a tiny number,
    // not 0, and would fail here.
    EXPECT_EQ(t.m[0][0], 0.0f) << "quarter turns are exact";

    // The player shadow: turned 270 degrees about x and 180 about z lies flat on the ground.
    t.setIdentity();
    // 49156 and 32760 are a few units off 270 and 180 degrees (49152 and 32768). The tip at height
    // 2 therefore ends about 0.0008 off the ground, too much for expectNear, so the checks below
    // allow 0.01.
    t.rotateX(49156);
    t.rotateZ(32760);
    const s3d::Vec3 top = t.apply({0, 2, 0});
    EXPECT_NEAR(top.y, 0, 0.01f);
    EXPECT_NEAR(top.z, -2, 0.01f);

    // Moving in the parent's frame, after a turn.
    t.setIdentity();
    t.rotateY(16384);
    // The turn takes (0, 0, 1) to (1, 0, 0), and the move then adds 5 along the parent's x, giving
    // 6. A move along the turned x axis would have ended at (1, 0, -5).
    t.translate(5, 0, 0);
    expectNear(t.apply({0, 0, 1}), {6, 0, 0});
    // Replaces the earlier move of 5 instead of adding to it.
    t.setTranslation(1, 2, 3);
    expectNear(t.apply({0, 0, 0}), {1, 2, 3});

    // A figure facing the camera: the camera's rotation, then its own scale (x negative mirrors)
    // and a turn about its view axis, in its own frame.
    s3d::Transform camera;
    camera.rotateY(16384);
    camera.setTranslation(10, 0, 0);
    s3d::Transform figure;
    figure.setTranslation(3, 0, 4);
    // Takes over the turn alone: the figure stays at (3, 0, 4), and the camera's own place at x =
    // 10 does not come along.
    figure.copyRotation(camera);
    expectNear(figure.apply({0, 0, 0}), {3, 0, 4});
    // The scale acts before the rotation and the move, so the position is not scaled. For (1, 0,
    // 0) it gives (-0.5, 0, 0), the quarter turn makes that (0, 0, 0.5), and the move ends at (3,
    // 0, 4.5).
    figure.preScale(-0.5f, 2.0f, 1.0f);
    expectNear(figure.apply({1, 0, 0}), {3, 0, 4.5f});  // own x (mirrored) is the camera's -x
    expectNear(figure.apply({0, 1, 0}), {3, 2, 4});
    s3d::Transform ball;
    ball.preRotateZ(16384);
    ball.preScale(0.25f, 0.25f, 0.25f);
    expectNear(ball.apply({1, 0, 0}), {0, 0.25f, 0});

    // World transforms run up the parents.
    s3d::startKit();
    s3d::Actor* dummy = s3d::allocActor(s3d::ActorKind::Empty, "CamDum_01");
    s3d::Actor* cam = s3d::allocActor(s3d::ActorKind::Camera, "Camera01");
    s3d::Actor* root = s3d::allocActor(s3d::ActorKind::Empty);
    s3d::addChild(*root, *dummy);
    s3d::addChild(*dummy, *cam);
    root->transform.setTranslation(0, 1, 0);
    dummy->transform.rotateY(16384);
    dummy->transform.setTranslation(0, 5, -45);
    cam->transform.setTranslation(0, 0, 2);
    // The camera's origin goes to (0, 0, 2) in the dummy's frame, the dummy's turn makes it (2, 0,
    // 0) and its move (2, 5, -45), and root lifts it by 1 to (2, 6, -45).
    expectNear(s3d::worldTransform(*cam).apply({0, 0, 0}), {2, 6, -45});
    s3d::stopKit();
}

}  // namespace
