// The 3-D world of the goal scenes on the generated data set: the options from the settings,
// windows and buffers, the set-up's steps and its complete tear-down, the figures, the scene
// description with its textures and colours, the cameras, the preview, files that are missing
// or of the wrong size, and stills of the default world.
#include "match/szene3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "datakit/generator.h"
#include "datakit/qv57/scene3d_data.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/scene3d.h"
#include "host/scene3d_files.h"
#include "match/figuren.h"
#include "match/hooks.h"
#include "match/tests/png_still.h"
#include "menus/einstellungen.h"
#include "platform/game_calls.h"
#include "platform/media/sound_fx.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "platform/system/trace.h"
#include "platform/tests/log_lines.h"

namespace k = host::scene3d;

namespace {

// The program's trace lines in the order they arrive. Global, because the observer is a plain
// function and has no fixture to write to.
std::vector<std::string> lines;
void observe(const char* text, int, int) {
    lines.emplace_back(text);
}

/// A data set written once for the whole binary; `bare` has the textures but no stadium.
struct DataSets {
    // Both folders lie under one base folder with a random name, which the destructor removes as a
    // whole through full.parent_path().
    std::filesystem::path full, bare;
    // EXPECT is used because ASSERT returns from the function and cannot be used in a constructor.
    // A failed write is reported, and the tests then run into the missing files.
    DataSets() {
        const auto base =
            std::filesystem::temp_directory_path() / ("qv57-3d-" + std::to_string(std::random_device{}()));
        full = base / "full";
        bare = base / "bare";
        EXPECT_TRUE(datakit::qv57::writeScene3dData(full));
        for (const auto& step : datakit::generatorSteps("qv57"))
            if (step.name == "config_and_sounds") {
                EXPECT_TRUE(step.run(full));
            }
        // The third flag leaves out the stadium, which gives the set-up a data set that fails
        // halfway.
        EXPECT_TRUE(datakit::qv57::writeScene3dData(bare, {true, true, false}));
    }
    ~DataSets() {
        std::error_code ec;
        std::filesystem::remove_all(full.parent_path(), ec);
    }
};
// Written on first use and shared by the tests that follow, so a test that changes or renames one
// of these files has to restore it before it ends.
const DataSets& data() {
    static const DataSets sets;
    return sets;
}

// Every test starts from an empty Scene, the default options and a fresh trace. Most call
// set_up(), describe a stadium with Set_Scene_Description, show its parts, load the textures and
// then examine Scene and the trace lines.
class Scene3dTest : public ::testing::Test {
protected:
    void SetUp() override {
        use(data().full);
        // Switches 0, 3, 6 and 8 are set: resolution 0, detail with the large textures, shadows on
        // and window 1.
        const int32_t defaults[13] = {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0};
        std::copy(std::begin(defaults), std::end(defaults), Szenen_Optionen);
        std::memset(Optionen_Sound, 0, sizeof Optionen_Sound);
        // Without digital sound the set-up leaves the scene sounds off, so only the sound test
        // needs a session and a memory pool.
        NoDigiSound = 1;
        Scene = Scene_World{};
        Scene_Preview = 0;
        Scene_Camera_Presets = 0;
        lines.clear();
        Debug_Observer = observe;
    }
    // Ends the preview and the scene in case a test left them up; both calls do nothing otherwise.
    // Scene may be overwritten only afterwards, as it holds the pointers End_Scene needs for
    // freeing.
    void TearDown() override {
        RO_DeInit();
        End_Scene();
        Scene = Scene_World{};
        Debug_Observer = nullptr;
        NoDigiSound = 0;
    }
    // Paths beginning with "C:" are looked up under the install folder, so changing that folder
    // swaps the whole data set while the program's paths stay the same.
    static void use(const std::filesystem::path& dir) {
        host::setInstallDir(dir.string());
        std::snprintf(Dir_Table[15], sizeof Dir_Table[15], "C:");
        std::snprintf(Dir_Table[18], sizeof Dir_Table[18], "C:\\sounds");
    }
    // Clears all switches before it sets the chosen ones, so nothing is left over from the
    // defaults or an earlier case.
    static void options(std::initializer_list<int> chosen) {
        std::fill(std::begin(Szenen_Optionen), std::end(Szenen_Optionen), 0);
        for (int n : chosen) Szenen_Optionen[n] = 1;
    }
    static void set_up() { Init_Scene(Dir_Table[15]); }
    // Compares whole lines, so the text has to match exactly; part of a line is not found.
    static bool traced(const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static int count(const std::string& line) { return int(std::count(lines.begin(), lines.end(), line)); }
    // The sections run from 0 to 7 with seven parts each. Part 0 is the first tier, 1 the second
    // tier and 2 a roof.
    static k::Actor* part(int section, int p) { return Scene.parts[section][p].actor; }
};

TEST_F(Scene3dTest, OptionsFollowTheLastSetSwitchOfEachGroup) {
    // Without data the set-up stops early, but the options are derived first.
    use(std::filesystem::temp_directory_path() / "qv57-3d-nothing-here");
    // Switches 0 to 2 choose the resolution, 3 to 5 detail and texture size, 6 and 7 the shadows,
    // 8 to 12 the window, with 12 standing for window 0. In the third row 0 and 2 are both set,
    // and the later one gives resolution 2.
    struct Case {
        std::initializer_list<int> chosen;
        int resolution, detail, hires, shadows, window;
    } cases[] = {
        {{0, 3, 6, 8}, 0, 1, 1, 1, 1},
        {{1, 4, 7, 9}, 1, 1, 0, 0, 2},
        {{0, 2, 3, 5, 6, 7, 10, 11}, 2, 0, 0, 0, 4},
        {{12}, 2, 0, 0, 0, 0},  // the groups without a set switch keep their values
        {{8, 12}, 2, 0, 0, 0, 0},
        {{1, 3, 6, 11}, 1, 1, 1, 1, 4},
    };
    // The order of the rows matters: the row with only switch 12 expects the values the row before
    // it left behind.
    for (const Case& c : cases) {
        options(c.chosen);
        set_up();
        EXPECT_EQ(Scene_Resolution, c.resolution);
        EXPECT_EQ(Scene_Detail, c.detail);
        EXPECT_EQ(Scene_Hires, c.hires);
        EXPECT_EQ(Scene_Shadows, c.shadows);
        EXPECT_EQ(Scene_Window, c.window);
    }
}

TEST_F(Scene3dTest, SceneSoundIsOffOnlyWithAllThreeSwitchesWithoutSoundOrForThePreview) {
    use(std::filesystem::temp_directory_path() / "qv57-3d-nothing-here");
    NoDigiSound = 0;
    set_up();
    EXPECT_EQ(Scene_Sound, 1);
    // One switch at a time keeps the scene sound on; only the three together turn it off.
    for (int s : {13, 14, 15}) {
        std::memset(Optionen_Sound, 0, sizeof Optionen_Sound);
        Optionen_Sound[s] = 1;
        set_up();
        EXPECT_EQ(Scene_Sound, 1) << "switch " << s << " silences only its own sound";
    }
    Optionen_Sound[13] = Optionen_Sound[14] = Optionen_Sound[15] = 1;
    set_up();
    EXPECT_EQ(Scene_Sound, 0);
    std::memset(Optionen_Sound, 0, sizeof Optionen_Sound);
    NoDigiSound = 1;
    set_up();
    EXPECT_EQ(Scene_Sound, 0);
    NoDigiSound = 0;
    // Sound is available again here, so the 0 that follows comes from the preview alone.
    RO_Init();
    EXPECT_EQ(Scene_Sound, 0);
}

TEST_F(Scene3dTest, WindowAndResolutionChooseBackgroundAndBuffers) {
    // Window 0 at full resolution draws 640 x 398 pixels, while the panorama behind it is only 240
    // lines high.
    options({0, 3, 6, 12});
    set_up();
    ASSERT_TRUE(Scene.background && Scene.colour && Scene.depth && Scene.shadow_buffer);
    EXPECT_EQ(Scene.background->width, 640);
    EXPECT_EQ(Scene.background->height, 240);
    EXPECT_EQ(Scene.colour->width, 640);
    EXPECT_EQ(Scene.colour->height, 398);
    End_Scene();
    // Resolution 2 halves width and height: window 1 gives 204 x 146 below, and 408 x 292 once the
    // resolution is back at 0.
    options({2, 3, 6, 10});
    set_up();
    ASSERT_TRUE(Scene.background && Scene.colour);
    EXPECT_EQ(Scene.background->width, 204);
    EXPECT_EQ(Scene.background->height, 76);
    EXPECT_EQ(Scene.colour->width, 172);
    EXPECT_EQ(Scene.colour->height, 129);
    EXPECT_EQ(Scene.depth->width, 172);
    // Every change makes the buffers again and points the pictures at them.
    Set_Scene_Window(1);
    EXPECT_EQ(Scene.colour->width, 204);
    EXPECT_EQ(Scene.colour->height, 146);
    Set_Scene_Resolution(0);
    ASSERT_TRUE(Scene.colour && Scene.shadow_buffer);
    EXPECT_EQ(Scene.colour->width, 408);
    EXPECT_EQ(Scene.depth->height, 292);
    EXPECT_EQ(Scene_Colour_RP.bitmap->width, 408);
    // Two bytes per pixel: 408 * 2 = 816. The format has 15 colour bits, although each pixel takes
    // up 16.
    EXPECT_EQ(Scene_Colour_RP.bitmap->row_bytes, 816);
    EXPECT_EQ(Scene_Colour_RP.bitmap->BitPlanes, 15);
    // The raster port shares the buffer's memory and has none of its own, so it must be pointed
    // anew whenever the buffers are remade.
    EXPECT_EQ(Scene_Colour_RP.bitmap->plane, Scene.colour->pixels);
    EXPECT_EQ(Scene_Shadow_RP.bitmap->plane, Scene.shadow_buffer->pixels);
}

TEST_F(Scene3dTest, SetUpRunsItsStepsAndTearDownFreesEverythingEachTime) {
    // Three rounds show that a tear-down leaves nothing behind that would disturb or add to the
    // next set-up.
    for (int cycle = 0; cycle < 3; ++cycle) {
        lines.clear();
        set_up();
        ASSERT_TRUE(Scene.set_up);
        ASSERT_FALSE(Scene.no_3d);
        const std::vector<std::string> steps = {"Init_Scene",
                                                "BrBegin",
                                                "Init3D",
                                                "LoadScene 1",
                                                "Lade Spieler",
                                                "Lade Ball",
                                                "Lade PLTextures",
                                                "Lade PLSchatten",
                                                "Fill_Stadion_Actors",
                                                "Nach Fill_Stadion_Actors",
                                                "Init Scene fertig"};
        // Each search starts where the previous step was found, so the steps must come in this
        // order, while other lines may lie between them.
        auto at = lines.begin();
        for (const std::string& s : steps) {
            at = std::find(at, lines.end(), s);
            ASSERT_NE(at, lines.end()) << s;
        }
        // One line for each of the 22 figures, and one for each of their shadows.
        EXPECT_EQ(count("Lade Spieler"), 22);
        EXPECT_EQ(count("Lade PLSchatten"), 22);
        // The camera is chosen on the first set-up since the start only.
        EXPECT_EQ(count("Set Camera"), cycle == 0 ? 1 : 0);
        EXPECT_EQ(Scene.player_picture_count, Player_Picture_Count);
        EXPECT_GT(k::liveCounts().total(), 300);
        lines.clear();
        End_Scene();
        const std::vector<std::string> down = {"End_Scene",   "UnloadPlTextures", "RemoveActors",
                                               "UnloadScene", "Release3D",        "BrEnd",
                                               "freeall",     "EndScene Done"};
        auto d = lines.begin();
        for (const std::string& s : down) {
            d = std::find(d, lines.end(), s);
            ASSERT_NE(d, lines.end()) << s;
        }
        // The kit's own object counts must be back at zero; a single texture or actor not freed
        // would show up here.
        const k::LiveCounts live = k::liveCounts();
        EXPECT_EQ(live.total(), 0);
        EXPECT_EQ(live.actors + live.materials + live.models + live.pixelMaps + live.shadeTables, 0);
        EXPECT_FALSE(k::kitRunning());
        EXPECT_EQ(Scene_Colour_RP.bitmap->plane, nullptr);
    }
    End_Scene();  // a second end does nothing
    // The trace was last cleared before the third round's End_Scene, so the count of 1 is that
    // call, and the extra one left no line.
    EXPECT_EQ(count("End_Scene"), 1);
}

TEST_F(Scene3dTest, FiguresShadowsAndBallHaveTheirQuadsMaterialsAndTables) {
    set_up();
    for (int n = 0; n < Scene_Players; ++n) {
        k::Actor* a = Scene.player[n];
        ASSERT_TRUE(a && a->model && a->material);
        ASSERT_EQ(a->model->vertices.size(), 4u);
        ASSERT_EQ(a->model->faces.size(), 2u);
        EXPECT_EQ(a->parent(), Scene.world);
        // Before any playback the figures stand in a row, figure n at x = n.
        EXPECT_FLOAT_EQ(a->transform.m[3][0], float(n));
        EXPECT_FLOAT_EQ(a->transform.m[3][1], 1.0f);
        EXPECT_FLOAT_EQ(a->transform.m[0][0], 1.0f);
        EXPECT_FLOAT_EQ(a->material->ambient, 0.65f);
        EXPECT_TRUE(a->material->flags & k::kMaterialLit);
        // Figure 0 is the home keeper with table 2, 1 to 10 the home players with table 3, 11 the
        // away keeper with table 4, and 12 to 21 the away players with table 5. Table 6 is for the
        // shadows.
        const int table = n == 0 ? 2 : n <= 10 ? 3 : n == 11 ? 4 : 5;
        EXPECT_EQ(a->material->shadeTable, Scene.shade[table]) << n;
        char name[40];
        std::snprintf(name, sizeof name, "PLAYER%02d", n);
        EXPECT_EQ(a->name, name);
        // The model must also be registered under the figure's name, not merely hang on the actor.
        EXPECT_EQ(k::findModel(name), a->model);
        k::Actor* s = Scene.shadow[n];
        ASSERT_TRUE(s && s->material && s->model);
        std::snprintf(name, sizeof name, "PLAYER%02d_SHADOW00", n);
        EXPECT_EQ(s->material->name, name);
        EXPECT_EQ(s->parent(), Scene.shadow_root);
        EXPECT_FLOAT_EQ(s->material->ambient, 0.2f);
        EXPECT_EQ(s->material->shadeTable, Scene.shade[6]);
        EXPECT_FLOAT_EQ(s->model->vertices[1].x, 25.0f / 52.0f);
    }
    const k::Model& q = *Scene.player[3]->model;
    // The columns are x, y, z, u and v. The quad is 1.25 wide and 2 high and stands on the ground.
    // Its u runs against x: the edge at -0.625 has u = 1.
    const float want[4][5] = {
        {-0.625f, 0, 0, 1, 1}, {0.625f, 0, 0, 0, 1}, {-0.625f, 2, 0, 1, 0}, {0.625f, 2, 0, 0, 0}};
    for (int v = 0; v < 4; ++v) {
        EXPECT_FLOAT_EQ(q.vertices[size_t(v)].x, want[v][0]);
        EXPECT_FLOAT_EQ(q.vertices[size_t(v)].y, want[v][1]);
        EXPECT_FLOAT_EQ(q.vertices[size_t(v)].u, want[v][3]);
        EXPECT_FLOAT_EQ(q.vertices[size_t(v)].v, want[v][4]);
    }
    // Packs the three corner numbers into one decimal number: 0, 1, 2 becomes 12 and 1, 3, 2
    // becomes 132. The two triangles share the edge between corners 1 and 2.
    EXPECT_EQ(q.faces[0].v[0] * 100 + q.faces[0].v[1] * 10 + q.faces[0].v[2], 12);
    EXPECT_EQ(q.faces[1].v[0] * 100 + q.faces[1].v[1] * 10 + q.faces[1].v[2], 132);
    // A shadow lies flat: its height runs along the ground.
    const k::Transform& t = Scene.shadow[0]->transform;
    // The second row shows where the quad's own y axis goes: nothing of it is left in y, and its
    // full length lies along z, in either direction.
    EXPECT_NEAR(t.m[1][1], 0.0f, 1e-3f);
    EXPECT_NEAR(std::abs(t.m[1][2]), 1.0f, 1e-3f);
    ASSERT_TRUE(Scene.ball && Scene.ball->material && Scene.ball_shadow);
    EXPECT_EQ(Scene.ball->material->name, "BALL");
    // The ball picture is 512 x 64, so a scale of one eighth shows a square of 64 x 64 at a time.
    EXPECT_FLOAT_EQ(Scene.ball->material->mapTransform[0][0], 0.125f);
    EXPECT_FLOAT_EQ(Scene.ball->model->vertices[0].x, -0.8f);
    EXPECT_EQ(Scene.ball_shadow->material->name, "BALL_SHADOW");
    EXPECT_FLOAT_EQ(Scene.ball_shadow->model->vertices[3].x, 0.15f);
    // Only the figures' material is lit; the light hangs under the root and shines.
    for (const char* name : {"BALL", "WHITE", "RASEN", "TRIBA03", "WERBUNG14"}) {
        k::Material* m = k::findMaterial(name);
        ASSERT_TRUE(m) << name;
        EXPECT_FALSE(m->flags & k::kMaterialLit) << name;
    }
    EXPECT_FLOAT_EQ(k::findMaterial("SPIELER")->ambient, 0.65f);
    ASSERT_TRUE(Scene.light && Scene.camera_dummy && Scene.camera);
    EXPECT_EQ(Scene.light->parent(), Scene.world);
    EXPECT_FLOAT_EQ(Scene.light->light.attenuation, 0.5f);
    EXPECT_EQ(Scene.camera_dummy->parent(), Scene.world);
    // The stadium parts wait outside the tree; the grass stays.
    EXPECT_EQ(part(0, 0)->parent(), nullptr);
    // The hall roof is loaded as well but has no parent until Show_Stadium_Parts hangs it into the
    // world.
    EXPECT_EQ(Scene.hall.actor->parent(), nullptr);
    EXPECT_NE(k::findActor(*Scene.world, "rasen07"), nullptr);
    EXPECT_TRUE(Scene.slots[Slot_Rasen].material && Scene.slots[Slot_Rasen].material->texture);
    EXPECT_EQ(Scene.slots[Slot_Rasen].map->width, 256);
    EXPECT_EQ(Scene.slots[Slot_DachB].map->width, 128);
    // The last of the 14 advertising boards, slot 13 counted from 0, belongs to material
    // WERBUNG14.
    EXPECT_EQ(Scene.slots[Slot_Werbung + 13].map->height, 48);
}

TEST_F(Scene3dTest, WithoutShadowsOrDetailTheirPartsAreLeftOut) {
    // Switch 7 instead of 6 turns the shadows off. Their root, buffer, shade table and materials
    // must then be missing altogether, so code that uses them has to check for null.
    options({0, 3, 7, 8});
    set_up();
    EXPECT_EQ(Scene.shadow_root, nullptr);
    EXPECT_EQ(Scene.shadow_buffer, nullptr);
    EXPECT_EQ(Scene.shade[6], nullptr);
    EXPECT_EQ(Scene_Shadow_RP.bitmap->plane, nullptr);
    EXPECT_EQ(count("Lade PLSchatten"), 0);
    for (k::Actor* s : Scene.shadow) EXPECT_EQ(s, nullptr);
    EXPECT_EQ(k::findMaterial("PLAYER00_SHADOW00"), nullptr);
    End_Scene();

    // Switch 5 turns detail off: there is no panorama, the grass slot shrinks from 256 to 128
    // pixels and the 18 grass pieces are gone from the tree.
    options({0, 5, 6, 8});
    set_up();
    EXPECT_EQ(Scene.background, nullptr);
    EXPECT_EQ(Scene.slots[Slot_Rasen].map->width, 128);
    for (int n = 1; n <= 18; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "rasen%02d", n);
        EXPECT_EQ(k::findActor(*Scene.world, name), nullptr) << name;
    }
    Scene_Description d = Preview_Description;
    Set_Scene_Description(&d);
    // The description is still checked and accepted without detail; only the texture names stay at
    // "[NONE]".
    EXPECT_STREQ(d.Ergebnis, "AOK");
    EXPECT_STREQ(Scene.slots[Slot_Rasen].name, "[NONE]");
    EXPECT_STREQ(Scene.slots[Slot_Werbung].name, "[NONE]");
    Show_Stadium_Parts();
    Load_Scene_Textures();
    // The ball keeps its texture even without detail, while the materials below are left with
    // plain colours.
    ASSERT_TRUE(Scene.ball->material->texture);
    EXPECT_EQ(Scene.ball->material->texture->width, 512);
    for (const char* name : {"RASEN", "TRIBA01", "TRIBA05", "TRIBB02", "DACH1", "WAND1", "WERBUNG1"})
        EXPECT_EQ(k::findMaterial(name)->texture, nullptr) << name;
    EXPECT_EQ(k::findMaterial("WERBUNG3")->colour, 0xA0A0A0u);
}

TEST_F(Scene3dTest, DescriptionsNameTexturesAndStopAtTheFirstBadValue) {
    set_up();
    // A copy, because Set_Scene_Description writes into the structure it is given: the result
    // text, and for a hall the roofs too.
    Scene_Description d = Preview_Description;
    Set_Scene_Description(&d);
    EXPECT_STREQ(d.Ergebnis, "AOK");
    EXPECT_STREQ(Scene.slots[Slot_Rasen].name, "RASEN06.15");
    EXPECT_STREQ(Scene.slots[Slot_Tribuene1].name, "TRIB01C.15");
    EXPECT_STREQ(Scene.slots[Slot_Tribuene2].name, "TRIB07C.15");
    EXPECT_STREQ(Scene.slots[Slot_Rang2_1].name, "TRIB01B.15");
    EXPECT_STREQ(Scene.slots[Slot_Rang2_2].name, "TRIB07B.15");
    EXPECT_STREQ(Scene.slots[Slot_DachA].name, "DACH02.15");    // underside
    EXPECT_STREQ(Scene.slots[Slot_DachB].name, "RELING02.15");  // edge
    EXPECT_STREQ(Scene.slots[Slot_Halle].name, "TOP01.15");     // top
    EXPECT_STREQ(Scene.slots[Slot_Wand].name, "WAND03.15");
    EXPECT_STREQ(Scene.slots[Slot_Gelaender].name, "MAUER04.15");
    EXPECT_STREQ(Scene.slots[Slot_Werbung + 7].name, "WERB00.15");
    EXPECT_EQ(Scene.colours[0], 0xA00000u);
    EXPECT_EQ(Scene.colours[10], 0xFFFFFFu);
    EXPECT_EQ(Scene.grass, 0x5A6E05u);
    EXPECT_TRUE(Scene.zweiter_rang);
    // Part 1 of a section is its second tier and part 2 a roof; the preview stadium has the tier
    // but no roof.
    EXPECT_EQ(Scene.parts[3][1].visible, 1);
    EXPECT_EQ(Scene.parts[3][2].visible, 0);

    // Snow, board values, a hall without a second tier, a first tier alone.
    d.Schnee = 1;
    // A board's value is one higher than the number in its file name: 11 gives WERB10. The highest
    // valid value is therefore 11, and 12 is refused below.
    d.Bandenwerbung[4] = 11;
    d.Halle = 1;
    std::memset(d.Rang2, 0, 8);
    d.Rang1[2] = 0;
    Set_Scene_Description(&d);
    EXPECT_STREQ(d.Ergebnis, "AOK");
    EXPECT_STREQ(Scene.slots[Slot_Rasen].name, "RASEN09.15");
    EXPECT_TRUE(Scene.schnee);
    EXPECT_STREQ(Scene.slots[Slot_Werbung + 4].name, "WERB10.15");
    EXPECT_STREQ(Scene.slots[Slot_Rang2_1].name, "[NONE]");
    EXPECT_STREQ(Scene.slots[Slot_DachA].name, "[NONE]");
    EXPECT_FALSE(Scene.zweiter_rang);
    EXPECT_TRUE(Scene.halle);
    // A hall forces both kinds of roof on in all eight sections, and the caller's own description
    // shows it afterwards.
    for (int s = 0; s < 8; ++s) EXPECT_EQ(d.DachA[s] + d.DachB[s], 2);
    EXPECT_EQ(Scene.parts[0][1].visible, 0);
    EXPECT_EQ(Scene.parts[0][6].visible, 0);
    EXPECT_EQ(Scene.parts[5][2].visible, 1);

    // Naming the field by its byte offset lets one loop damage any of these one-byte fields. In
    // the messages \x81 is the letter ü in code page 437; the escape ends at the next character
    // that is not a hex digit.
    struct Bad {
        size_t offset;
        uint8_t value;
        const char* message;
    } bad[] = {
        {offsetof(Scene_Description, Rasenzustand), 9, "Wert f\x81r Rasenzustand ung\x81ltig (9)"},
        {offsetof(Scene_Description, Zuschauer_Var1), 4, "Wert f\x81r Zuschauer_Var1 ung\x81ltig (4)"},
        {offsetof(Scene_Description, Zuschauer_Var2_Trib2), 0,
         "Wert f\x81r Zuschauer_Var2_Trib2 ung\x81ltig (0)"},
        {offsetof(Scene_Description, Dach_Reeling), 4, "Wert f\x81r Dach_Reeling ung\x81ltig (4)"},
        {offsetof(Scene_Description, Dach_Mittelflaeche), 3,
         "Wert f\x81r Dach_Mittelflaeche ung\x81ltig (3)"},
        {offsetof(Scene_Description, Bestuhl_Var2), 9, "Wert f\x81r Bestuhl_Var2 ung\x81ltig (9)"},
        {offsetof(Scene_Description, Bandenwerbung) + 3, 12, "Wert f\x81r Bandenwerbung[3] ung\x81ltig (12)"},
        {offsetof(Scene_Description, Wandteile), 7, "Wert f\x81r Wandteile ung\x81ltig (7)"},
        {offsetof(Scene_Description, Gelaender), 0, "Wert f\x81r Gelaender ung\x81ltig (0)"},
    };
    for (const Bad& b : bad) {
        // Starts from a valid description each time, so the one changed byte is the only possible
        // cause of the message.
        Scene_Description e = Preview_Description;
        reinterpret_cast<uint8_t*>(&e)[b.offset] = b.value;
        Set_Scene_Description(&e);
        EXPECT_STREQ(e.Ergebnis, b.message);
    }
    // Pitch 9 stops before any slot is named; a bad board keeps those before it.
    Scene_Description e = Preview_Description;
    e.Rasenzustand = 9;
    Set_Scene_Description(&e);
    // The pitch is checked before any name is given out, so not one slot may have a name after
    // this failure.
    for (const Texture_Slot& s : Scene.slots) EXPECT_STREQ(s.name, "[NONE]");
    e = Preview_Description;
    // Board 3 fails after the pitch and boards 0 to 2 have been named. The walls come later in the
    // order and stay without a name.
    e.Bandenwerbung[3] = 0;
    Set_Scene_Description(&e);
    EXPECT_STREQ(Scene.slots[Slot_Rasen].name, "RASEN06.15");
    EXPECT_STREQ(Scene.slots[Slot_Werbung + 2].name, "WERB00.15");
    EXPECT_STREQ(Scene.slots[Slot_Werbung + 3].name, "[NONE]");
    EXPECT_STREQ(Scene.slots[Slot_Wand].name, "[NONE]");
}

TEST_F(Scene3dTest, StadiumPartsAreShownOnceAndRemovedOnlyWhenShown) {
    set_up();
    Scene_Description d = Preview_Description;
    d.Halle = 1;
    Set_Scene_Description(&d);
    // The description has marked parts as visible, but nothing hangs in the world yet. Clearing
    // the marks now would leave Show_Stadium_Parts with nothing to show.
    RemoveActors();  // nothing shown yet: the visible bytes stay
    EXPECT_EQ(Scene.parts[0][0].visible, 1);
    const size_t before = Scene.world->children().size();
    Show_Stadium_Parts();
    const size_t shown = Scene.world->children().size();
    // One hall roof and eight sections of seven parts make 57 new children.
    EXPECT_EQ(shown, before + 1 + 8 * 7);  // the hall roof and every part (the hall sets all roofs)
    // A second call must not add the same actors again, so the number of children stays the same.
    Show_Stadium_Parts();
    EXPECT_EQ(Scene.world->children().size(), shown);
    EXPECT_EQ(part(4, 3)->parent(), Scene.world);
    EXPECT_EQ(Scene.hall.actor->parent(), Scene.world);
    RemoveActors();
    EXPECT_EQ(Scene.world->children().size(), before);
    EXPECT_EQ(part(4, 3)->parent(), nullptr);
    // This time the parts were shown, so removing them also clears their marks and the hall flag.
    // A new description is needed before they can be shown again.
    EXPECT_EQ(Scene.parts[4][3].visible, 0);
    EXPECT_FALSE(Scene.halle);
    RemoveActors();
    EXPECT_EQ(Scene.world->children().size(), before);
}

TEST_F(Scene3dTest, TexturesColoursAndShadeTablesFollowTheDescription) {
    set_up();
    Scene_Description d = Preview_Description;
    d.Bandenwerbung[2] = 5;
    Set_Scene_Description(&d);
    // Takes the name away after the description was accepted. Slots count from 0 and materials
    // from 1, so this is the board of WERBUNG6, which must end up grey and without a texture.
    std::snprintf(Scene.slots[Slot_Werbung + 5].name, 16, "[NONE]");
    Show_Stadium_Parts();
    Load_Scene_Textures();
    EXPECT_EQ(k::findMaterial("WHITE")->colour, 0xF0DCD2u);
    // In 5-bit steps this is red 0, green 13, blue 3: the dark green of the ground without snow.
    EXPECT_EQ(Scene.ground, 0x01A3);
    EXPECT_STREQ(Scene.slots[Slot_Ball].name, "BALL.15");
    for (int slot : {int(Slot_Ball), int(Slot_Rasen), int(Slot_Tribuene1), int(Slot_Rang2_2), int(Slot_Wand),
                     int(Slot_Gelaender), Slot_Werbung + 2})
        EXPECT_TRUE(Scene.slots[slot].loaded) << slot;
    EXPECT_FALSE(Scene.slots[Slot_DachA].loaded);  // no roof in the preview
    // Several materials share one slot's picture: the first tier's TRIBA04 uses the second stand
    // texture, and TRIBB04 its counterpart on the upper tier.
    EXPECT_EQ(k::findMaterial("TRIBA04")->texture, Scene.slots[Slot_Tribuene2].map);
    EXPECT_EQ(k::findMaterial("TRIBB04")->texture, Scene.slots[Slot_Rang2_2].map);
    EXPECT_EQ(k::findMaterial("WERBUNG6")->texture, nullptr);
    EXPECT_EQ(k::findMaterial("WERBUNG6")->colour, 0xA0A0A0u);
    EXPECT_EQ(k::findMaterial("WERBUNG3")->texture, Scene.slots[Slot_Werbung + 2].map);
    // Home players: yellow shirts (entries 32-95), black shorts, yellow socks.
    const k::ShadeTable& t = *Scene.shade[3];
    EXPECT_EQ(Scene.player[4]->material->shadeTable, &t);
    // Builds a 15-bit colour from 8-bit parts: dividing by 8 keeps the upper five bits, with red
    // from bit 10, green from bit 5 and blue at the bottom.
    auto c555 = [](int r, int g, int b) { return uint16_t((r / 8) << 10 | (g / 8) << 5 | b / 8); };
    // Row 0 of a shade table is darkness: every entry tried is black, whatever its colour is in
    // the lit rows.
    for (int i : {32, 95, 100, 250, 5}) EXPECT_EQ(t.entries[0][i], 0) << i;
    // Row 48 shows the colours at full strength. Entry 95 is the top of the shirt ramp that starts
    // at 32, so it is pure yellow.
    EXPECT_EQ(t.entries[48][95], c555(255, 255, 0));
    // Entry 64 is 32 steps into the ramp of 63: 255 * 32 / 63 = 129, which becomes 16 in five
    // bits.
    EXPECT_EQ(t.entries[48][64], c555(255 * 32 / 63, 255 * 32 / 63, 0));
    EXPECT_EQ(t.entries[48][159], c555(0, 0, 0));
    // Entries outside the kit ramps come from the palette, stored as red, green and blue from the
    // top byte down; 12 is a skin colour.
    const uint32_t skin = Scene.palette[12];
    EXPECT_EQ(t.entries[48][12], c555(int(skin >> 16), int(skin >> 8 & 255), int(skin & 255)));
    // Above row 48 the colours run towards white. Row 63 is 15/16 = 0.9375 of the way, so a part
    // of 255 stays 255 and a part of 0 rises to 239.
    const int v63 = int(255 * (1 - 0.9375) + 255 * 0.9375), z63 = int(0 * (1 - 0.9375) + 255 * 0.9375);
    EXPECT_EQ(t.entries[63][95], c555(v63, v63, z63));
    EXPECT_EQ(t.entries[63][159], c555(z63, z63, z63));
    // Away keeper in (60, 255, 60): row 24 is half the colour.
    EXPECT_EQ(Scene.shade[4]->entries[24][95], c555(30, 127, 30));
    // The shadows take the grass colour for every entry.
    const k::ShadeTable& s = *Scene.shade[6];
    // The grass colour 0x5A6E05 is 90, 110, 5 in decimal. Entries 0 and 200 both have it, so the
    // figure's own colours do not show in its shadow.
    EXPECT_EQ(s.entries[48][0], c555(90, 110, 5));
    EXPECT_EQ(s.entries[48][200], c555(90, 110, 5));
    EXPECT_EQ(Scene.shadow[7]->material->shadeTable, &s);

    // A hall: every roof, each name in its slot's size.
    RemoveActors();
    d.Halle = 1;
    Set_Scene_Description(&d);
    Load_Scene_Textures();
    for (int slot : {int(Slot_Halle), int(Slot_DachA), int(Slot_DachB)})
        EXPECT_TRUE(Scene.slots[slot].loaded) << slot;
    EXPECT_EQ(k::findMaterial("DACH2")->texture->height, 48);
    RemoveActors();
    d.Halle = 0;
    // The hall wrote its roofs into d, so with Halle back at 0 they have to be cleared by hand,
    // eight bytes for each kind.
    std::memset(d.DachA, 0, 8);
    std::memset(d.DachB, 0, 8);
    d.Schnee = 1;
    Set_Scene_Description(&d);
    Load_Scene_Textures();
    EXPECT_EQ(k::findMaterial("WHITE")->colour, 0x5A5A5Au);
    // The bits are 25 of 31 in all three parts: a light grey for snow.
    EXPECT_EQ(Scene.ground, 0x6739);
    EXPECT_STREQ(Scene.slots[Slot_Ball].name, "SNOWBALL.15");
    EXPECT_STREQ(Scene.slots[Slot_Rasen].name, "RASEN09.15");
    EXPECT_TRUE(Scene.slots[Slot_Rasen].loaded);
}

TEST_F(Scene3dTest, ATextureOfAnotherSizeLeavesItsSlotUntextured) {
    set_up();
    // A picture of the wrong size under a pitch's name.
    k::PixelMap small;
    // 16 pixels of two bytes give a stride of 32, and 16 rows give the 512 bytes filled below. The
    // file itself is valid; only its size does not suit the slot.
    small.type = k::PixelType::Rgb555;
    small.width = 16;
    small.height = 16;
    small.stride = 32;
    small.m_own.assign(512, 0x55);
    small.pixels = small.m_own.data();
    // This overwrites a file of the shared data set, which is why the set is written again further
    // down.
    ASSERT_TRUE(k::savePixelMap15("C:\\3D\\HIRES\\RASEN04.15", small));
    Scene_Description d = Preview_Description;
    d.Rasenzustand = 7;  // RASEN04.15
    Set_Scene_Description(&d);
    Load_Scene_Textures();
    // Remembered before End_Scene frees the slot and the material. It is checked only after the
    // files are restored.
    const bool untextured = !Scene.slots[Slot_Rasen].loaded && !k::findMaterial("RASEN")->texture;
    EXPECT_TRUE(traced("RASEN04.15 Fehler"));
    // Put the good picture back for the other tests.
    End_Scene();
    ASSERT_TRUE(datakit::qv57::writeScene3dData(data().full));
    EXPECT_TRUE(untextured);
    // The same description with the good file back must now load, which shows that the size alone
    // was the reason before.
    set_up();
    Set_Scene_Description(&d);
    Load_Scene_Textures();
    EXPECT_TRUE(Scene.slots[Slot_Rasen].loaded);
    EXPECT_EQ(k::findMaterial("RASEN")->texture, Scene.slots[Slot_Rasen].map);
}

TEST_F(Scene3dTest, WithoutStadiumOrCameraTheSetUpStopsCleanly) {
    use(data().bare);
    // The textures are there but the stadium is not, so the set-up fails after it has begun and
    // has to take back everything made so far.
    set_up();
    EXPECT_TRUE(Scene.no_3d);
    EXPECT_FALSE(Scene.set_up);
    EXPECT_FALSE(k::kitRunning());
    EXPECT_EQ(k::liveCounts().total(), 0);
    // Nothing is left to end, nothing to describe or show, and the match plays no scene.
    End_Scene();
    // Each of these calls must return without touching the missing world; the test passes this
    // part simply by not crashing.
    Scene_Description d = Preview_Description;
    Set_Scene_Description(&d);
    Show_Stadium_Parts();
    Load_Scene_Textures();
    Set_Camera(1);
    {
        // The log is switched on only within this block. The missing line shows that the request
        // for a scene ended before anything was played.
        const qv57test::Log_Lines log("match:debug");
        Szene_3D_Zeigen(1, 2, 0, 0, 0);
        EXPECT_TRUE(log.with("3-D scene of ").empty());
    }

    // A tree without its camera fails the same way.
    use(data().full);
    // The kit has to run before actors can be loaded, and it is stopped again before set_up starts
    // its own.
    k::startKit();
    std::vector<k::Actor*> trees = k::loadActors("C:\\3d\\QV57\\QV57.ACT");
    ASSERT_EQ(trees.size(), 1u);
    k::freeActor(k::findActor(*trees[0], "Camera01"));
    const std::filesystem::path copy = data().full.parent_path() / "nocamera";
    std::filesystem::create_directories(copy);
    std::filesystem::copy(data().full / "3d", copy / "3d", std::filesystem::copy_options::recursive);
    // The install folder is switched before saving, so the tree without a camera goes into the
    // copy and the shared stadium keeps its own.
    host::setInstallDir(copy.string());
    ASSERT_TRUE(k::saveActors("C:\\3d\\QV57\\QV57.ACT", std::vector<const k::Actor*>{trees[0]}));
    k::stopKit();
    set_up();
    EXPECT_TRUE(Scene.no_3d);
    EXPECT_EQ(k::liveCounts().total(), 0);
    // Lifts the mark left by the failed set-up, which would otherwise keep scenes off.
    Scene.no_3d = false;
}

TEST_F(Scene3dTest, CamerasKeepTheirModeAndUsePresets) {
    // Set before the set-up so that the first Set_Camera finds a mode to remember: 3 is kept in
    // saved_mode while the camera itself goes to mode 1.
    Scene.camera_mode = 3;
    set_up();
    ASSERT_TRUE(Scene.camera);
    EXPECT_EQ(Scene.camera_type, 4);
    EXPECT_EQ(Scene.camera->camera.fieldOfView, 5460);
    EXPECT_FLOAT_EQ(Scene.camera->camera.nearZ, 0.5f);
    EXPECT_FLOAT_EQ(Scene.camera->camera.farZ, 500.0f);
    // The picture's proportions come from window 1 here, 408 x 292. After the change to window 0
    // the next Set_Camera has to take 640 x 398 instead.
    EXPECT_FLOAT_EQ(Scene.camera->camera.aspect, 408.0f / 292.0f);
    EXPECT_EQ(Scene.saved_mode, 3);  // the first call remembered the mode it found
    EXPECT_EQ(Scene.camera_mode, 1);
    Set_Scene_Window(0);
    Set_Camera(4);
    EXPECT_FLOAT_EQ(Scene.camera->camera.aspect, 640.0f / 398.0f);
    EXPECT_EQ(Scene.camera_mode, 4);
    EXPECT_EQ(Scene.saved_mode, 3);
    // -1 asks for the remembered mode, so the camera goes back to 3 although 4 was set in between.
    Set_Camera(-1);
    EXPECT_EQ(Scene.camera_mode, 3);
    // With presets on, 2 is no longer a mode but the number of a preset: the mode becomes 10 and
    // the number is kept beside it. 0 still selects mode 0.
    Scene_Camera_Presets = 1;
    Set_Camera(2);
    EXPECT_EQ(Scene.camera_mode, 10);
    EXPECT_EQ(Scene_Camera_Preset, 2);
    Set_Camera(0);
    EXPECT_EQ(Scene.camera_mode, 0);
}

// Every place the playback puts the camera, its own and the scenes' presets, is in front of
// the stands or above their seats and under their roofs: the scene never starts inside a stand.
TEST_F(Scene3dTest, NoCameraPlaceLiesInsideAStand) {
    set_up();
    ASSERT_TRUE(Scene.set_up);
    struct Place {
        float x, y, z;
    };
    std::vector<Place> places = {{0, 20, -45}, {-20, 10, -35}, {0, 25, -45}, {65, 5, 0}, {-65, 5, 0}};
    // Nine places along one side line, from -52 to 52 in steps of 13.
    for (float x = -52; x <= 52; x += 13) places.push_back({x, 5, -45});
    // The presets of the standard scenes (corner, free kick, penalty) as they are placed.
    const Place presets[] = {{45.32f, 4, 54.84f}, {42.5f, 8, 35}, {0, 16, -35}, {70, 5, 3},  {65, 1.6f, 6},
                             {60, 2.4f, 4.5f},    {30, 4, 20},    {22, 4, 5},   {20, 8, 20}, {10, 20, -20}};
    // Each preset is mirrored into all four corners of the pitch, as scenes can run towards either
    // goal and on either side. The ten presets give 40 places, 54 with those above.
    for (const Place& p : presets)
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) places.push_back({0.99f * sx * p.x, p.y, 0.98f * sz * p.z});
    // Seats (tribA, tribB) must lie below the camera, a roof (dachA) above it, wherever the
    // camera stands over their ground plan.
    const int kinds[3] = {0, 1, 2};
    for (int s = 0; s < Scene_Sections; ++s)
        for (int kind : kinds) {
            const k::Actor* a = part(s, kind);
            ASSERT_TRUE(a && a->model) << s << "/" << kind;
            // The models are in their own coordinates, so the corners are moved into the world
            // before they are compared with the camera places.
            const k::Transform t = k::worldTransform(*a);
            std::vector<k::Vec3> v;
            for (const k::Vertex& q : a->model->vertices) v.push_back(t.apply({q.x, q.y, q.z}));
            for (const k::Face& f : a->model->faces) {
                const k::Vec3 &A = v[f.v[0]], &B = v[f.v[1]], &C = v[f.v[2]];
                // Twice the signed area of the triangle seen from above, in x and z only. Near
                // zero the triangle stands upright, and the divisions below would blow up.
                const float det = (B.x - A.x) * (C.z - A.z) - (C.x - A.x) * (B.z - A.z);
                if (std::abs(det) < 1e-4f) continue;  // upright: no ground plan
                for (const Place& p : places) {
                    // u and w say how far the place lies along the edges AB and AC. With A (0, 0,
                    // 0), B (10, 0, 0), C (0, 10, 10) and a place at x = 2, z = 5, det is 100, u
                    // is 0.2 and w is 0.5.
                    const float u = ((p.x - A.x) * (C.z - A.z) - (C.x - A.x) * (p.z - A.z)) / det;
                    const float w = ((B.x - A.x) * (p.z - A.z) - (p.x - A.x) * (B.z - A.z)) / det;
                    // Outside the triangle's ground plan, so this face says nothing about the
                    // place; points on an edge still count as inside.
                    if (u < 0 || w < 0 || u + w > 1) continue;
                    // The height of the face straight above or below the place. In the example it
                    // is 0.5 * 10 = 5, so a camera over these seats has to be higher than 5.
                    const float y = A.y + u * (B.y - A.y) + w * (C.y - A.y);
                    if (kind == 2) EXPECT_LT(p.y, y) << "above the roof of " << a->name << " at " << p.x << "," << p.z;
                    else EXPECT_GT(p.y, y) << "inside " << a->name << " at " << p.x << "," << p.z;
                }
            }
        }
}

TEST_F(Scene3dTest, ThePreviewIsSetUpAndTornDownOnce) {
    // Ending a preview that was never begun must leave no trace line.
    RO_DeInit();
    EXPECT_FALSE(traced("RO DeInit"));
    RO_Init();
    // The second call is ignored: the counts below show a single start and a single set-up.
    RO_Init();
    EXPECT_EQ(count("RO Init 1"), 1);
    EXPECT_EQ(count("Init_Scene"), 1);
    EXPECT_TRUE(traced("RO Init 7"));
    EXPECT_EQ(Scene.camera_mode, 2);
    EXPECT_TRUE(Scene.shown);
    EXPECT_TRUE(Scene.slots[Slot_Werbung].loaded);
    RO_DeInit();
    RO_DeInit();
    EXPECT_EQ(count("RO DeInit"), 1);
    EXPECT_FALSE(Scene.set_up);
    EXPECT_EQ(k::liveCounts().total(), 0);
}

TEST_F(Scene3dTest, TheSceneSoundsAreLoadedAndFreed) {
    // Real sound start-up needs a session and a memory pool, which the other tests of this fixture
    // do without.
    host::headless::Session session(host::AppConfig{"qv57", host::CodePage::Dos437});
    ASSERT_TRUE(M_Init(4000000, 4000000, 0));
    Sound_Reset();
    Sound_Start(0);
    // SetUp had set this to 1. Only when Sound_Start has cleared it will the set-up load the scene
    // sounds.
    ASSERT_EQ(NoDigiSound, 0);
    set_up();
    for (int i = 0; i < 3; ++i) {
        // The scene sounds take slots from 8 up, so the eight below are left to others.
        EXPECT_GE(Scene.sample[i], 8) << i;
        EXPECT_TRUE(
            traced("Load Smp #" + std::to_string(i) + " (tok:" + std::to_string(Scene.sample[i]) + ")"));
    }
    // Kept here because the slot number is still needed after End_Scene has freed the sound.
    const int32_t first = Scene.sample[0];
    End_Scene();
    EXPECT_TRUE(traced("Free Smp #0 (tok:" + std::to_string(first) + ")"));
    if (first >= 0) {
        EXPECT_EQ(Sound_Slots[first].data, nullptr);
    }
    // A sound that is missing leaves its slot at -1.
    std::filesystem::rename(data().full / "sounds" / "daneben.wav", data().full / "sounds" / "daneben.tmp");
    lines.clear();
    set_up();
    std::filesystem::rename(data().full / "sounds" / "daneben.tmp", data().full / "sounds" / "daneben.wav");
    // Only the missing sound is lost; the set-up goes on and marks its place with -1.
    EXPECT_EQ(Scene.sample[1], -1);
    EXPECT_TRUE(traced("DANEBEN.WAV Fehler"));
    // The scene frees its sounds first, then the sound system ends, and the memory pool goes last.
    End_Scene();
    Sound_Exit();
    Sound_Reset();
    M_Exit();
}

TEST_F(Scene3dTest, TheDataSetHoldsEveryPictureAtItsSlotsSize) {
    set_up();
    // Figures: index 0 around them, the kit colours from the three team ramps, everything else
    // from the fixed entries.
    ASSERT_EQ(Scene.player_picture_count, Player_Picture_Count);
    int ramps[3] = {};
    for (int n = 0; n < Player_Picture_Count; ++n) {
        const k::PixelMap& m = *Scene.player_pictures[n];
        ASSERT_EQ(m.type, k::PixelType::Index8);
        EXPECT_EQ(m.row8(0)[0], 0) << n;
        for (int y = 0; y < m.height; ++y)
            for (int x = 0; x < m.width; ++x) {
                const int i = m.row8(y)[x];
                // Counts the pixels of the three kit ramps over all figures together: 32 to 95, 96
                // to 159 and 192 to 255. A comparison adds 1 or 0.
                ramps[0] += i >= 32 && i < 96;
                ramps[1] += i >= 96 && i < 160;
                ramps[2] += i >= 192;
            }
    }
    for (int r : ramps) EXPECT_GT(r, 1000);
    k::Palette on_disk;
    ASSERT_TRUE(k::loadPalette("C:\\3d\\player\\player.pal", on_disk));
    EXPECT_NE(on_disk[12], 0u);   // skin
    EXPECT_NE(on_disk[175], 0u);  // the numbers' whites
    // Textures asked for by name come from the resolution's folder; "[NONE]" is none.
    k::PixelMap* wall = k::findTexture("WAND05.15");
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->width, 128);
    // A second request must return the same picture, not load another copy.
    EXPECT_EQ(k::findTexture("WAND05.15"), wall);
    EXPECT_EQ(k::findTexture("[NONE]"), nullptr);
    // Ends the scene first, because the rest of the test starts the kit itself and reads the files
    // directly.
    End_Scene();
    struct Size {
        const char* path;
        int w, h;
    } sizes[] = {{"HIRES\\RASEN09.15", 256, 256},     {"LORES\\RASEN01.15", 128, 128},
                 {"HIRES\\TRIB08C.15", 256, 256},     {"LORES\\TRIB01A.15", 128, 128},
                 {"HIRES\\DACH04.15", 256, 256},      {"LORES\\TOP02.15", 128, 128},
                 {"HIRES\\RELING03.15", 128, 48},     {"LORES\\RELING01.15", 128, 48},
                 {"HIRES\\WAND06.15", 128, 64},       {"LORES\\MAUER04.15", 128, 64},
                 {"HIRES\\WERB10.15", 128, 48},       {"LORES\\WERB00.15", 96, 32},
                 {"LORES\\SNOWBALL.15", 512, 64},     {"HIRES\\BALL.15", 512, 64},
                 {"BACKGRND\\BG640240.15", 640, 240}, {"BACKGRND\\BG408152.15", 408, 152},
                 {"BACKGRND\\BG320240.15", 320, 240}, {"BACKGRND\\BG204152.15", 204, 152},
                 {"BACKGRND\\BG320120.15", 320, 120}, {"BACKGRND\\BG204076.15", 204, 76}};
    k::startKit();
    for (const Size& z : sizes) {
        k::PixelMap* m = k::loadPixelMap15(std::string("C:\\3D\\") + z.path);
        ASSERT_TRUE(m) << z.path;
        // Joins both sizes into one number, such as 128048 for 128 x 48, so a single comparison
        // covers width and height. This works because no height reaches 1000.
        EXPECT_EQ(m->width * 1000 + m->height, z.w * 1000 + z.h) << z.path;
    }
    // The stadium's named parts and its camera.
    std::vector<k::Material*> materials = k::loadMaterials("C:\\3d\\matlib.C8");
    for (k::Material* m : materials) k::registerMaterial(*m);
    std::vector<k::Model*> models = k::loadModels("C:\\3d\\QV57\\QV57.MOD");
    for (k::Model* m : models) k::registerModel(*m);
    std::vector<k::Actor*> trees = k::loadActors("C:\\3d\\QV57\\QV57.ACT");
    ASSERT_EQ(trees.size(), 1u);
    for (const char* name : {"rasen01", "rasen18", "tribA01", "tribB08", "dachA04", "dachB05", "wand06",
                             "wandA07", "reling08", "hallendach", "Light01", "bande14"})
        EXPECT_TRUE(k::findActor(*trees[0], name)) << name;
    EXPECT_TRUE(k::findActorPath(*trees[0], "CamDum_01/Camera01"));
    EXPECT_EQ(k::findActor(*trees[0], "bande14")->material->name, "WERBUNG14");
    // The extent of all 18 grass pieces together. It must cover at least a pitch of 105 by 70.
    float x0 = 0, x1 = 0, z0 = 0, z1 = 0;
    for (int n = 1; n <= 18; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "rasen%02d", n);
        for (const k::Vertex& v : k::findActor(*trees[0], name)->model->vertices)
            x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), z0 = std::min(z0, v.z), z1 = std::max(z1, v.z);
    }
    EXPECT_GE(x1 - x0, 105.0f);
    EXPECT_GE(z1 - z0, 70.0f);
    k::stopKit();
}

// ---- stills ----

/// One picture of the world as the playback draws it: the panorama and ground, the world, the
/// shadows darkened in; the figures in two lines facing the camera.
std::vector<uint8_t> still() {
    for (int n = 0; n < Scene_Players; ++n) {
        // Every third figure takes pose 1, the others pose 0, each with one of the pose's first
        // five pictures, so the lines do not look alike.
        const int pose = n % 3 == 0 ? 1 : 0, picture = Pose_First_Picture[pose] + (n % 5);
        // Home figures stand at x = -3 to -43 and away figures at 3 to 43, four units apart, with
        // z running from -12 to 13.
        const float x = (n < 11 ? -1.0f : 1.0f) * (3.0f + float(n % 11) * 4.0f),
                    z = float(n % 11) * 2.5f - 12.0f;
        // The shadow uses the same picture as its figure. It is null when shadows are off, and the
        // material must be updated before a new texture takes effect.
        for (k::Actor* a : {Scene.player[n], Scene.shadow[n]}) {
            if (!a) continue;
            a->material->texture = Scene.player_pictures[picture];
            k::updateMaterial(*a->material);
        }
        k::Actor& p = *Scene.player[n];
        p.transform.setIdentity();
        // A figure is a flat quad, so it takes over the camera's rotation to face it. The scale is
        // put in front of the rotation and so acts along the quad's own axes; the negative width
        // mirrors the picture.
        p.transform.copyRotation(k::worldTransform(*Scene.camera_dummy));
        p.transform.preScale(-Player_Picture_Table[size_t(picture)][0],
                             Player_Picture_Table[size_t(picture)][1], 1);
        p.transform.setTranslation(x, 0, z);
        if (k::Actor* s = Scene.shadow[n]) {
            s->transform.setIdentity();
            // Angles are 16-bit with 65536 as a full turn: 49156 is about three quarters and lays
            // the quad flat, 32760 is about half a turn.
            s->transform.rotateX(49156);
            s->transform.rotateZ(32760);
            s->transform.rotateY(12000);
            // Lifted by 0.01 so that the shadow does not lie in the same plane as the grass and
            // lose parts of itself in the depth test.
            s->transform.translate(x, 0.01f, z);
        }
    }
    Scene.ball->transform.setIdentity();
    Scene.ball->transform.copyRotation(k::worldTransform(*Scene.camera_dummy));
    Scene.ball->transform.preScale(0.25f, 0.25f, 0.25f);
    Scene.ball->transform.setTranslation(0, 0.25f, 0);
    k::PixelMap& colour = *Scene.colour;
    // The ground colour goes in first, because the panorama covers only the upper rows; the world
    // is then drawn over both.
    colour.fill(Scene.ground);
    if (Scene.background)
        for (int y = 0; y < std::min(colour.height, Scene.background->height); ++y)
            for (int x = 0; x < colour.width; ++x)
                colour.row16(y)[x] = Scene.background->row16(y)[x % Scene.background->width];
    // The depth buffer has to start at the far value, or the world would be tested against the
    // last picture.
    Scene.depth->fill(k::kDepthFar);
    EXPECT_TRUE(k::render(*Scene.world, *Scene.camera, colour, *Scene.depth));
    if (Scene.shadow_buffer) {
        // The camera has to hang in the tree that is drawn, so its dummy moves under the shadow
        // root for this pass and back into the world after it.
        k::addChild(*Scene.shadow_root, *Scene.camera_dummy);
        Scene.shadow_buffer->fill(0);
        // Uses the world's depth values without clearing them, so figures and stands in front of a
        // shadow hide it.
        k::render(*Scene.shadow_root, *Scene.camera, *Scene.shadow_buffer, *Scene.depth,
                  k::DepthTest::LessEqual);
        k::addChild(*Scene.world, *Scene.camera_dummy);
        for (int y = 0; y < colour.height; ++y)
            for (int x = 0; x < colour.width; ++x)
                if (Scene.shadow_buffer->row16(y)[x]) {
                    // Each part drops to 60 percent, 31 becoming 18. The buffer only says whether
                    // a pixel is in shadow, so overlapping shadows do not darken it twice.
                    const uint16_t c = colour.row16(y)[x];
                    colour.row16(y)[x] = uint16_t(((c >> 10 & 31) * 60 / 100) << 10 |
                                                  ((c >> 5 & 31) * 60 / 100) << 5 | (c & 31) * 60 / 100);
                }
    }
    std::vector<uint8_t> rgb;
    for (int y = 0; y < colour.height; ++y)
        for (int x = 0; x < colour.width; ++x) {
            // Widens the 5-bit parts to 8 bits by shifting, so the brightest value is 248, not
            // 255.
            const uint16_t c = colour.row16(y)[x];
            rgb.insert(rgb.end(),
                       {uint8_t((c >> 10 & 31) << 3), uint8_t((c >> 5 & 31) << 3), uint8_t((c & 31) << 3)});
        }
    return rgb;
}

TEST_F(Scene3dTest, StillsOfTheDefaultWorldShowStadiumFiguresAndBall) {
    // SCENE3D_STILLS=folder keeps the pictures for looking at.
    const char* keep = std::getenv("SCENE3D_STILLS");
    // "close" has the options of "full" and differs only in the camera place set below.
    struct Case {
        const char* name;
        std::initializer_list<int> chosen;
    } cases[] = {{"full", {0, 3, 6, 12}},      {"half_width", {1, 3, 6, 12}},
                 {"half_both", {2, 3, 6, 12}}, {"no_shadows", {0, 3, 7, 12}},
                 {"no_detail", {0, 5, 6, 12}}, {"window1_lores", {0, 4, 6, 8}},
                 {"close", {0, 3, 6, 12}}};
    for (const Case& c : cases) {
        options(c.chosen);
        set_up();
        ASSERT_TRUE(Scene.set_up) << c.name;
        Scene_Description d = Preview_Description;
        // The preview has no roofs, so two sections get both kinds to have some in the picture.
        d.DachA[0] = d.DachB[0] = d.DachA[1] = d.DachB[1] = 1;
        d.Rang1[4] = 1;
        Set_Scene_Description(&d);
        Show_Stadium_Parts();
        Load_Scene_Textures();
        Set_Camera(1);
        if (std::string(c.name) == "close") {
            // Near the home side's figures, to see them drawn.
            k::Transform& t = Scene.camera_dummy->transform;
            t.setIdentity();
            // A negative angle is written as its distance from 65536; 1500 units are about 8
            // degrees. The turn of 32768 + 4000 is half a circle and about 22 degrees more.
            t.rotateX(uint16_t(65536 - 1500));
            t.rotateY(32768 + 4000);
            t.translate(-14, 2.5f, -22);
        }
        const std::vector<uint8_t> rgb = still();
        // The pitch fills the lower middle; stands and sky the top.
        const int w = Scene.width, h = Scene.height;
        auto at = [&](int x, int y) { return &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3]; };
        // A point right of the centre and low in the picture; at 640 x 398 it is 448, 318. Green
        // has to be the strongest part there, except in the close view, where a figure may cover
        // it.
        const uint8_t* pitch = at(w / 2 + w / 5, h * 4 / 5);
        if (std::string(c.name) != "close") {
            EXPECT_GT(pitch[1], pitch[0]) << c.name;
            EXPECT_GT(pitch[1], pitch[2]) << c.name;
        }
        size_t distinct = 0;
        std::vector<uint32_t> seen;
        // Takes every seventh pixel, three bytes each, which is enough for counting colours.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 7)
            seen.push_back(uint32_t(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
        // Sorted first, because unique removes only neighbours that are equal.
        std::sort(seen.begin(), seen.end());
        distinct = size_t(std::unique(seen.begin(), seen.end()) - seen.begin());
        // An empty or broken picture has few colours. Without detail most textures are missing, so
        // there the limit is 8 instead of 40.
        EXPECT_GT(distinct, Scene_Detail ? 40u : 8u) << c.name;
        if (keep) matchtest::write_png(std::string(keep) + "/scene3d_" + c.name + ".png", w, h, rgb);
        // Ends the scene after each case, so the next one sets up its own buffers from its own
        // options.
        End_Scene();
    }
}

}  // namespace
