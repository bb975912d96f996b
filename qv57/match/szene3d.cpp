// Setting the 3-D world up and tearing it down: the scene options, the kit with its hooks, the
// materials, the stadium and its actor tree, the render buffers, the figures, shadows and ball,
// the scene sounds, the stadium's texture slots, the cameras and the options screen's preview.
#include "match/szene3d.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "match/figuren.h"
#include "match/szene.h"
#include "match/szene_standard.h"
#include "menus/einstellungen.h"
#include "platform/game_calls.h"
#include "platform/media/sound_fx.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/trace.h"

namespace k = host::scene3d;

// Builds the 3-D world of a scene from files and takes it down again, keeping its state in the
// global Scene and in two lists of loaded materials and models. Init_Scene reads the options,
// starts the kit, loads materials and stadium, allocates the render buffers, creates figures and
// ball, and finally lets Fill_Stadion_Actors connect shade tables and texture slots to what was
// loaded. A failed stadium load ends in tear_down, as does End_Scene. RO_Init and RO_DeInit run
// the same path for the preview with a fixed description.
uint8_t Scene_Resolution = 0;
uint8_t Scene_Detail = 1;
uint8_t Scene_Hires = 1;
uint8_t Scene_Shadows = 1;
uint8_t Scene_Window = 1;
uint8_t Scene_Sound = 0;
uint8_t Scene_Preview = 0;
uint8_t Scene_Camera_Presets = 0;
int32_t Scene_Camera_Preset = 0;
Scene_World Scene;

// One row per Scene_Window value; Set_Scene_Resolution and Set_Camera take the first two numbers
// as width and height.
const int16_t Scene_Window_Table[6][4] = {{640, 398, 0, 0},   {408, 292, 30, 34}, {376, 282, 46, 46},
                                          {344, 258, 62, 58}, {312, 234, 78, 70}, {280, 210, 94, 82}};

namespace {

// The RastPorts keep pointers to these two bitmaps, so they must outlive any single scene.
BitMap colour_bitmap{};
BitMap shadow_bitmap{};
// Materials of the library file, released by Release3D; the stadium's models are released by
// tear_down.
std::vector<k::Material*> library;
std::vector<k::Model*> stadium_models;
// Set by RO_Init around Init_Scene so that derive_options turns the sound off for the preview.
bool preview_setting_up = false;

constexpr const char* scene_sounds[3] = {"BALL.WAV", "DANEBEN.WAV", "TORPH2.WAV"};
// The order fixes the second index of Scene.parts: entry 0 is the tribA part of a section, entry 6
// its reling part.
constexpr const char* part_formats[Scene_Section_Parts] = {"tribA%02d", "tribB%02d", "dachA%02d", "dachB%02d",
                                                           "wand%02d",  "wandA%02d", "reling%02d"};

void trace(const char* text) {
    Debug_Line(text, 3, 0x07FF);
}

void tracef(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    trace(line);
}

// The format must take the scene path first. A format with a single placeholder simply leaves the
// name unused, so both kinds go through here. Results are cut at 599 characters.
std::string scene_path(const char* format, const char* name = "") {
    char p[600];
    std::snprintf(p, sizeof p, format, Scene.path, name);
    return p;
}

/// The last set switch of a group wins; a group without one keeps its value.
void derive_options() {
    const int32_t* o = Szenen_Optionen;
    for (int i = 0; i < 3; ++i)
        if (o[i]) Scene_Resolution = uint8_t(i);
    if (o[3]) Scene_Detail = 1, Scene_Hires = 1;
    if (o[4]) Scene_Detail = 1, Scene_Hires = 0;
    if (o[5]) Scene_Detail = 0, Scene_Hires = 0;
    if (o[6]) Scene_Shadows = 1;
    if (o[7]) Scene_Shadows = 0;
    // Switches 8 to 11 select windows 1 to 4. Switch 12 is tested afterwards, so it wins: with 9
    // and 12 both set the window is 0.
    for (int i = 8; i < 12; ++i)
        if (o[i]) Scene_Window = uint8_t(i - 7);
    if (o[12]) Scene_Window = 0;
    // Each of the three switches silences only its own sound during the playback; the scene's
    // sounds stay off altogether only when all three are set.
    const bool all_off = Optionen_Sound[13] && Optionen_Sound[14] && Optionen_Sound[15];
    Scene_Sound = all_off || NoDigiSound || preview_setting_up ? 0 : 1;
}

// Handed to the kit by Init_Scene. It picks the folder by Scene_Hires, so the options must be
// derived before materials are loaded. The name [NONE] and a failed load both give null.
k::PixelMap* texture_hook(const std::string& name) {
    if (name == "[NONE]") return nullptr;
    k::PixelMap* map =
        k::loadPixelMap15(scene_path(Scene_Hires ? "%s\\3D\\HIRES\\%s" : "%s\\3D\\LORES\\%s", name.c_str()));
    if (!map) return nullptr;
    map->name = name;
    k::registerTexture(*map);
    return map;
}

// Tries the name as it stands first and then inside the scene's 3D folder; null when neither
// loads.
k::ShadeTable* shade_table_hook(const std::string& name) {
    k::ShadeTable* table = k::loadShadeTable(name);
    if (!table) table = k::loadShadeTable(scene_path("%s\\3D\\%s", name.c_str()));
    if (!table) return nullptr;
    table->name = name;
    k::registerShadeTable(*table);
    return table;
}

void Init3D() {
    if (!k::loadPalette(scene_path("%s\\3d\\player\\player.pal"), Scene.palette)) Scene.palette = {};
    library = k::loadMaterials(scene_path("%s\\3d\\matlib.C8"));
    bool spieler = false;
    for (k::Material* m : library) {
        // The first material called SPIELER keeps its lighting and gets its own ambient value; the
        // others lose the lit flag. figure_material later copies it, which is why Init3D has to
        // run before the figures are made.
        if (!spieler && m->name == "SPIELER") {
            spieler = true;
            m->ambient = 0.65f;
        } else {
            m->flags &= ~k::kMaterialLit;
        }
        k::updateMaterial(*m);
        k::registerMaterial(*m);
    }
    // Has a fixed size, so a change of window or resolution leaves it alone; Release3D frees it
    // with the other buffers.
    Scene.caption = k::allocPixelMap(k::PixelType::Rgb555, 408, 14, "caption");
}

void Enable_Light() {
    if (!Scene.light) return;
    Scene.light->light.attenuation = 0.5f;
    k::enableLight(*Scene.light);
}

/// False when the stadium cannot be shown: no models, no actor tree or no camera.
bool LoadScene() {
    Scene.world = k::allocActor(k::ActorKind::Empty, "world");
    if (Scene_Shadows) Scene.shadow_root = k::allocActor(k::ActorKind::Empty, "shadows");
    stadium_models = k::loadModels(scene_path("%s\\3d\\QV57\\QV57.MOD"));
    if (stadium_models.empty() || !Scene.world) return false;
    for (k::Model* m : stadium_models) k::registerModel(*m);
    std::vector<k::Actor*> trees = k::loadActors(scene_path("%s\\3d\\QV57\\QV57.ACT"));
    if (trees.empty()) return false;
    Scene.stadium = trees[0];
    // Only the first tree of the file is used; the others are given back at once.
    for (size_t t = 1; t < trees.size(); ++t) k::freeActor(trees[t]);
    k::addChild(*Scene.world, *Scene.stadium);
    Scene.light = k::findActor(*Scene.stadium, "Light01");
    Scene.camera_dummy = k::findActor(*Scene.stadium, "CamDum_01");
    if (!Scene.camera_dummy || !k::findActorPath(*Scene.stadium, "CamDum_01/Camera01")) return false;
    if (Scene.light) k::addChild(*Scene.world, *Scene.light);
    // Light and camera dummy are hung directly under the world. The camera path was checked in the
    // stadium before the move and is looked up again from the world, where Set_Camera searches
    // too.
    k::addChild(*Scene.world, *Scene.camera_dummy);
    Scene.camera = k::findActorPath(*Scene.world, "CamDum_01/Camera01");
    Enable_Light();
    // Without detail the eighteen lawn pieces rasen01 to rasen18 are taken out of the tree; names
    // that are not found are skipped.
    if (!Scene_Detail)
        for (int n = 1; n <= 18; ++n) {
            char name[16];
            std::snprintf(name, sizeof name, "rasen%02d", n);
            if (k::Actor* a = k::findActor(*Scene.stadium, name)) k::detach(*a);
        }
    return true;
}

// Makes a 15-bit picture usable by the 2-D drawing code. The size comes from Scene, not from the
// map, so Scene.width and Scene.height must be set first; 408 pixels give rows of 816 bytes. A
// null map leaves a null plane. Call it again whenever the buffer is replaced, or the RastPort
// keeps pointing at freed pixels.
void point_picture(RastPort& rp, BitMap& bm, k::PixelMap* map) {
    bm = BitMap{};
    bm.BitPlanes = 15;
    bm.width = Scene.width;
    bm.height = Scene.height;
    bm.row_bytes = 2 * Scene.width;
    bm.plane = map ? map->pixels : nullptr;
    bm.palette_handle = -1;
    rp = RastPort{};
    rp.bitmap = &bm;
}

/// A quad of the figures' kind: x from x0 to x1, y from y0 to y1; texture coordinates of lower
/// left, lower right, upper left, upper right.
k::Model* quad_model(const char* name, float x0, float x1, float y0, float y1, const float (&uv)[4][2]) {
    k::Model* m = k::allocModel(name);
    if (!m) return nullptr;
    m->vertices = {{x0, y0, 0, uv[0][0], uv[0][1]},
                   {x1, y0, 0, uv[1][0], uv[1][1]},
                   {x0, y1, 0, uv[2][0], uv[2][1]},
                   {x1, y1, 0, uv[3][0], uv[3][1]}};
    // Two triangles that share the edge between vertices 1 and 2.
    m->faces = {k::Face{{0, 1, 2}, nullptr}, k::Face{{1, 3, 2}, nullptr}};
    k::registerModel(*m);
    return m;
}

// The horizontal coordinate runs from 1 to 0, so figure pictures appear mirrored; the ball's own
// table in Load_Ball runs from 0 to 1.
constexpr float figure_uv[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};

// Gives each figure a material of its own, so that changing one figure's shade table or texture
// leaves the others alone. The copy comes first because it would overwrite the values set after
// it. A negative ambient keeps the one copied from SPIELER.
k::Material* figure_material(const char* name, float ambient, k::ShadeTable* table) {
    k::Material* spieler = k::findMaterial("SPIELER");
    k::Material* m = k::allocMaterial(name);
    if (!m) return nullptr;
    if (spieler) k::copyMaterial(*m, *spieler);
    if (ambient >= 0) m->ambient = ambient;
    m->shadeTable = table;
    k::updateMaterial(*m);
    k::registerMaterial(*m);
    return m;
}

void Load_Player_Actor(int n) {
    char name[32];
    std::snprintf(name, sizeof name, "PLAYER%02d", n);
    k::Actor* a = k::allocActor(k::ActorKind::Model, name);
    if (!a) return;
    // The shade tables are allocated later in the set-up, in Fill_Stadion_Actors, which assigns
    // them to these materials again.
    a->material = figure_material(name, -1, Scene.shade[Scene_Shade_Table_Of(n)]);
    a->model = quad_model(name, -0.625f, 0.625f, 0.0f, 2.0f, figure_uv);
    a->transform.setIdentity();
    // Starting places in a row, one unit apart: figure 3 stands at x = 3.
    a->transform.setTranslation(float(n), 1.0f, 0.0f);
    k::addChild(*Scene.world, *a);
    Scene.player[n] = a;
}

// Needs Scene.shadow_root, which LoadScene creates only with shadows switched on; Init_Scene
// checks this before calling. The quad is narrower than the figure, about 0.48 to each side
// against 0.625, and hangs below the shadow root instead of the world.
void Load_Player_Shadow(int n) {
    char name[40];
    std::snprintf(name, sizeof name, "PLAYER%02d_SHADOW%02d", n, 0);
    k::Actor* a = k::allocActor(k::ActorKind::Model, name);
    if (!a) return;
    a->material = figure_material(name, 0.2f, Scene.shade[6]);
    constexpr float half = 25.0f / 52.0f;
    a->model = quad_model(name, -half, half, 0.0f, 2.0f, figure_uv);
    a->transform.setIdentity();
    a->transform.rotateX(49156);
    a->transform.rotateZ(32760);
    k::addChild(*Scene.shadow_root, *a);
    Scene.shadow[n] = a;
}

void Load_Ball() {
    constexpr float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
    Scene.ball = k::allocActor(k::ActorKind::Model, "Ball");
    if (Scene.ball) {
        Scene.ball->model = quad_model("Ball", -0.8f, 0.8f, -0.8f, 0.8f, uv);
        // The material belongs to the library and is shared, not copied, so it is released with
        // the library and not with the ball.
        Scene.ball->material = k::findMaterial("BALL");
        if (Scene.ball->material) {
            // The ball texture is a strip of eight pictures.
            Scene.ball->material->mapTransform[0][0] = 0.125f;
            k::updateMaterial(*Scene.ball->material);
        }
        k::addChild(*Scene.world, *Scene.ball);
    }
    Scene.ball_shadow = k::allocActor(k::ActorKind::Model, "Ball_Shadow");
    if (Scene.ball_shadow) {
        k::Model* m = k::allocModel("Ball_Shadow");
        if (m) {
            // Lies flat, with y = 0 at the four corners. It is created whether or not
            // Scene_Shadows is set.
            m->vertices = {{-0.15f, 0, -0.15f, 0, 0},
                           {0.15f, 0, -0.15f, 1, 0},
                           {-0.15f, 0, 0.15f, 0, 1},
                           {0.15f, 0, 0.15f, 1, 1}};
            m->faces = {k::Face{{0, 1, 2}, nullptr}, k::Face{{1, 3, 2}, nullptr}};
            k::registerModel(*m);
        }
        Scene.ball_shadow->model = m;
        Scene.ball_shadow->material = k::findMaterial("BALL_SHADOW");
        k::addChild(*Scene.world, *Scene.ball_shadow);
    }
}

void Load_Player_Textures() {
    std::vector<k::PixelMap*> maps = k::loadPixelMaps8(scene_path("%s\\3D\\PLAYER\\PL_ANIM.8"));
    Scene.player_picture_count = 0;
    for (k::PixelMap* m : maps) {
        // Pictures beyond the array's size are freed here, because tear_down releases only the
        // counted ones.
        if (Scene.player_picture_count == Player_Picture_Count) {
            k::freePixelMap(m);
            continue;
        }
        k::registerTexture(*m);
        Scene.player_pictures[Scene.player_picture_count++] = m;
    }
}

// A failed load is logged and leaves -1 in the sample field, which tear_down skips when it frees
// the samples.
void Load_Scene_Sounds() {
    for (int i = 0; i < 3; ++i) {
        Scene.sample[i] = Load_Digi_Sample(Make_Path(scene_sounds[i], 18));
        tracef("Load Smp #%d (tok:%d)", i, Scene.sample[i]);
        if (Scene.sample[i] == -1) tracef("%s Fehler", scene_sounds[i]);
    }
}

// Creates a slot's map and, where the detail setting allows, makes it the texture of the named
// material. The loaded flag starts false, as the map holds no picture yet. If the material or the
// map is missing, the slot stays unconnected and the set-up goes on.
void Make_Texture_Slot(int slot, const char* material, int w, int h) {
    Texture_Slot& s = Scene.slots[slot];
    s.material = k::findMaterial(material);
    s.map = k::allocPixelMap(k::PixelType::Rgb555, w, h, material);
    s.loaded = false;
    if (!s.material || !s.map) return;
    // Without detail only the ball is textured; the stadium draws in its materials' colours.
    if (Scene_Detail || slot == Slot_Ball) {
        k::registerTexture(*s.map);
        s.material->texture = s.map;
        k::updateMaterial(*s.material);
    }
}

// Looks up the movable stadium parts by name and takes them out of the tree, so the stadium starts
// without them; the pointers in Scene.parts keep them reachable. It must follow LoadScene and the
// creation of figures and shadows, since it also completes their materials.
void Fill_Stadion_Actors() {
    Scene.hall = Stadium_Part{0, Find_Actor("hallendach")};
    if (Scene.hall.actor) k::detach(*Scene.hall.actor);
    for (int s = 0; s < Scene_Sections; ++s)
        for (int p = 0; p < Scene_Section_Parts; ++p) {
            char name[16];
            // Section names count from 1, so index 0 with part 0 gives tribA01.
            std::snprintf(name, sizeof name, part_formats[p], s + 1);
            Scene.parts[s][p] = Stadium_Part{0, Find_Actor(name)};
            if (Scene.parts[s][p].actor) k::detach(*Scene.parts[s][p].actor);
        }
    // Table 6 serves the figures' shadows and exists only when shadows are on.
    for (int t = 2; t <= (Scene_Shadows ? 6 : 5); ++t) {
        char name[16];
        std::snprintf(name, sizeof name, "SHADE%02d", t);
        Scene.shade[t] = k::allocShadeTable(name);
        if (Scene.shade[t]) k::registerShadeTable(*Scene.shade[t]);
    }
    for (int n = 0; n < Scene_Players; ++n) {
        for (k::Actor* a : {Scene.player[n], Scene.shadow[n]})
            if (a && a->material) {
                a->material->shadeTable = Scene.shade[a == Scene.player[n] ? Scene_Shade_Table_Of(n) : 6];
                k::updateMaterial(*a->material);
            }
    }
    const int H = Scene_Hires ? 256 : 128;
    Make_Texture_Slot(Slot_Ball, "BALL", 512, 64);
    Make_Texture_Slot(Slot_Rasen, "RASEN", H, H);
    Make_Texture_Slot(Slot_Halle, "DACH3", H, H);
    // Two slots name TRIBA01, and with detail on the second call leaves the material on its own
    // map. The loop over the sections below then puts the map of Slot_Tribuene1 back, and the same
    // holds for TRIBB01, so that loop has to stay after these calls.
    Make_Texture_Slot(Slot_Tribuene1, "TRIBA01", H, H);
    Make_Texture_Slot(Slot_Tribuene2, "TRIBA01", H, H);
    Make_Texture_Slot(Slot_Rang2_1, "TRIBB01", H, H);
    Make_Texture_Slot(Slot_Rang2_2, "TRIBB01", H, H);
    Make_Texture_Slot(Slot_DachA, "DACH1", H, H);
    Make_Texture_Slot(Slot_DachB, "DACH2", 128, 48);
    Make_Texture_Slot(Slot_Wand, "WAND1", 128, 64);
    Make_Texture_Slot(Slot_Gelaender, "WAND2", 128, 64);
    for (int s = 1; s <= Scene_Sections; ++s) {
        char name[16];
        for (const char* f : {"TRIBA%02d", "TRIBB%02d"}) {
            std::snprintf(name, sizeof name, f, s);
            k::Material* m = k::findMaterial(name);
            if (!m) continue;
            m->texture =
                Scene_Detail ? Scene.slots[f[4] == 'A' ? Slot_Tribuene1 : Slot_Rang2_1].map : nullptr;
            k::updateMaterial(*m);
        }
    }
    for (int b = 0; b < Scene_Boards; ++b) {
        char name[16];
        std::snprintf(name, sizeof name, "WERBUNG%d", b + 1);
        // The boards are named from WERBUNG1 and take consecutive slots from Slot_Werbung on.
        Make_Texture_Slot(Slot_Werbung + b, name, Scene_Hires ? 128 : 96, Scene_Hires ? 48 : 32);
    }
}

void Release3D() {
    for (k::Material* m : library) {
        k::unregisterMaterial(*m);
        if (m->texture) {
            k::unregisterTexture(*m->texture);
            k::freePixelMap(m->texture);
        }
        k::freeMaterial(m);
    }
    library.clear();
    // The reference wrappers let the loop clear the Scene members themselves; a plain list would
    // hold copies, and the members would keep pointing at freed maps.
    for (k::PixelMap*& p : {std::ref(Scene.colour), std::ref(Scene.shadow_buffer), std::ref(Scene.depth),
                            std::ref(Scene.background), std::ref(Scene.caption)}) {
        k::freePixelMap(p);
        p = nullptr;
    }
    Scene.palette = {};
    // With the buffers gone, both RastPorts are set to a null plane so that they no longer refer
    // to freed pixels.
    point_picture(Scene_Colour_RP, colour_bitmap, nullptr);
    point_picture(Scene_Shadow_RP, shadow_bitmap, nullptr);
}

/// Everything the set-up made, in the order the kit wants it back.
void tear_down() {
    trace("End_Scene");
    // Relies on Scene_Sound still having the value it had at set-up. Voices are stopped before the
    // samples they play are freed.
    if (Scene_Sound) {
        for (int32_t& v : Scene.voice) {
            if (v != -1) Stop_Digi_Sound(v);
            v = -1;
        }
        for (int i = 0; i < 3; ++i) {
            tracef("Free Smp #%d (tok:%d)", i, Scene.sample[i]);
            if (Scene.sample[i] != -1) Free_Digi_Sample(Scene.sample[i]);
            Scene.sample[i] = -1;
        }
    }
    trace("UnloadPlTextures");
    for (k::Actor* a : Scene.player) {
        if (!a) continue;
        if (a->model) k::unregisterModel(*a->model);
        k::freeModel(a->model);
        // The material pointer is saved first because the actor is gone after freeActor.
        k::Material* m = a->material;
        k::freeActor(a);
        if (m) {
            // The player pictures are released on their own in the loop below, so the material
            // lets go of its texture before it is freed.
            m->texture = nullptr;
            m->shadeTable = nullptr;
            k::unregisterMaterial(*m);
            k::freeMaterial(m);
        }
    }
    for (int i = 0; i < Scene.player_picture_count; ++i) {
        k::unregisterTexture(*Scene.player_pictures[i]);
        k::freePixelMap(Scene.player_pictures[i]);
    }
    for (k::Actor* a : {Scene.ball, Scene.ball_shadow})
        if (a && a->model) {
            k::unregisterModel(*a->model);
            k::freeModel(a->model);
        }
    k::freeActor(Scene.ball);
    trace("RemoveActors");
    RemoveActors();
    trace("UnloadScene");
    for (k::Model* m : stadium_models) {
        k::unregisterModel(*m);
        k::freeModel(m);
    }
    stadium_models.clear();
    k::freeActor(Scene.world);
    trace("Release3D");
    Release3D();
    trace("BrEnd");
    k::stopKit();
    trace("freeall");
    // Resetting Scene would also lose the viewer's camera choice, so these four values are carried
    // over. With camera_set_once kept, the next Init_Scene does not go back to camera 1.
    const bool camera_set_once = Scene.camera_set_once;
    const int32_t mode = Scene.camera_mode, saved = Scene.saved_mode;
    const bool mode_saved = Scene.mode_saved;
    Scene = Scene_World{};
    Szene_Aktiv = 0;
    Scene.camera_set_once = camera_set_once;
    Scene.camera_mode = mode, Scene.saved_mode = saved, Scene.mode_saved = mode_saved;
    trace("EndScene Done");
}

}  // namespace

RastPort Scene_Colour_RP{};
RastPort Scene_Shadow_RP{};

// Searches the stadium first, then the whole world. A null name, or no scene, gives null. Parts
// that Fill_Stadion_Actors detached are no longer below the stadium, so use Scene.parts for them.
k::Actor* Find_Actor(const char* name) {
    k::Actor* a = nullptr;
    if (Scene.stadium && name) a = k::findActor(*Scene.stadium, name);
    if (!a && Scene.world && name) a = k::findActor(*Scene.world, name);
    tracef("Find_Actor ret=%d", a ? 1 : 0);
    return a;
}

// Mode 1 halves the width, mode 2 both sides, and a value outside 0 to 2 counts as 0. Window 1 is
// 408 by 292 in mode 0, 204 by 292 in mode 1 and 204 by 146 in mode 2. The old buffers are freed
// first, so pointers to them taken earlier become invalid.
void Set_Scene_Resolution(int32_t mode) {
    Scene_Resolution = uint8_t(mode >= 0 && mode <= 2 ? mode : 0);
    for (k::PixelMap*& p : {std::ref(Scene.colour), std::ref(Scene.shadow_buffer), std::ref(Scene.depth)}) {
        k::freePixelMap(p);
        p = nullptr;
    }
    const int w = Scene_Window_Table[Scene_Window][0], h = Scene_Window_Table[Scene_Window][1];
    Scene.width = Scene_Resolution ? w / 2 : w;
    Scene.height = Scene_Resolution == 2 ? h / 2 : h;
    // Without a running kit the sizes are still set, but the buffers stay null and so do the
    // planes of the RastPorts.
    if (k::kitRunning()) {
        Scene.colour = k::allocPixelMap(k::PixelType::Rgb555, Scene.width, Scene.height, "colour");
        if (Scene_Shadows)
            Scene.shadow_buffer = k::allocPixelMap(k::PixelType::Rgb555, Scene.width, Scene.height, "shadow");
        Scene.depth = k::allocPixelMap(k::PixelType::Depth16, Scene.width, Scene.height, "depth");
    }
    point_picture(Scene_Colour_RP, colour_bitmap, Scene.colour);
    point_picture(Scene_Shadow_RP, shadow_bitmap, Scene.shadow_buffer);
}

// Reallocates the buffers for the new size. The camera's aspect ratio is not touched here; it
// follows with the next Set_Camera.
void Set_Scene_Window(int32_t window) {
    Scene_Window = uint8_t(window >= 0 && window <= 5 ? window : 0);
    Set_Scene_Resolution(Scene_Resolution);
}

// Does nothing without a world or a camera. The value -1 brings back the saved mode, and 1 to 4
// become mode 10 plus a preset number when presets are switched on; other values are taken as the
// mode itself.
void Set_Camera(int32_t n) {
    if (!Scene.world) return;
    Scene.camera_dummy = k::findActor(*Scene.world, "CamDum_01");
    Scene.camera = k::findActorPath(*Scene.world, "CamDum_01/Camera01");
    if (!Scene.camera) return;
    Scene.camera_type = 4;
    Scene.camera->camera.fieldOfView = 5460;
    Scene.camera->camera.nearZ = 0.5f;
    Scene.camera->camera.farZ = 500.0f;
    // Uses the full window size, not the reduced buffer. At 408 by 292 the ratio is about 1.40;
    // the halved buffer of mode 1 would give 0.70 and distort the picture.
    Scene.camera->camera.aspect =
        float(Scene_Window_Table[Scene_Window][0]) / float(Scene_Window_Table[Scene_Window][1]);
    // The mode is saved once, before the first change. tear_down carries both the value and the
    // flag over, so -1 returns to that first mode in later scenes as well.
    if (!Scene.mode_saved) {
        Scene.saved_mode = Scene.camera_mode;
        Scene.mode_saved = true;
    }
    if (n == -1) {
        Scene.camera_mode = Scene.saved_mode;
    } else if (Scene_Camera_Presets && n >= 1 && n <= 4) {
        Scene.camera_mode = 10;
        Scene_Camera_Preset = n;
    } else {
        Scene.camera_mode = n;
    }
}

void Init_Scene(const char* path) {
    // The old scene goes before derive_options runs, because tear_down still needs the old
    // Scene_Sound, and before the path is stored, because it resets Scene.
    if (Scene.set_up) tear_down();
    std::snprintf(Scene.path, sizeof Scene.path, "%s", path ? path : "");
    Scene.no_3d = false;
    trace("Init_Scene");
    derive_options();
    trace("BrBegin");
    k::startKit();
    // Both hooks are installed before Init3D, so they are in place when the material library is
    // loaded.
    k::setTextureHook(texture_hook);
    k::setShadeTableHook(shade_table_hook);
    // Set this early so that a set-up that breaks off, or a later End_Scene, finds a scene to tear
    // down.
    Scene.set_up = true;
    Szene_Aktiv = 1;
    trace("Init3D");
    Init3D();
    static const char* const backgrounds[3][2] = {
        {"BG640240.15", "BG408152.15"}, {"BG320240.15", "BG204152.15"}, {"BG320120.15", "BG204076.15"}};
    // Window 0 has its own background picture; the smaller windows share the second one of the
    // same resolution.
    const char* background = backgrounds[Scene_Resolution][Scene_Window == 0 ? 0 : 1];
    if (Scene_Detail) {
        k::freePixelMap(Scene.background);
        Scene.background = k::loadPixelMap15(scene_path("%s\\3D\\BACKGRND\\%s", background));
    }
    trace("LoadScene 1");
    if (!LoadScene()) {
        // Without a stadium or its camera there is nothing to show: the set-up ends here and
        // no scene is played until a set-up succeeds.
        trace("LoadScene: keine 3D-Szene");
        tear_down();
        // Comes after tear_down, whose reset of Scene would wipe the flag.
        Scene.no_3d = true;
        return;
    }
    point_picture(Scene_Colour_RP, colour_bitmap, nullptr);
    point_picture(Scene_Shadow_RP, shadow_bitmap, nullptr);
    // This call allocates the render buffers and gives Scene its width and height.
    Set_Scene_Window(Scene_Window);
    Enable_Light();
    for (int n = 0; n < Scene_Players; ++n) {
        trace("Lade Spieler");
        Load_Player_Actor(n);
    }
    trace("Lade Ball");
    Load_Ball();
    trace("Lade PLTextures");
    Load_Player_Textures();
    if (Scene_Shadows && Scene.shadow_root)
        for (int n = 0; n < Scene_Players; ++n) {
            trace("Lade PLSchatten");
            Load_Player_Shadow(n);
        }
    if (Scene_Sound) Load_Scene_Sounds();
    trace("Fill_Stadion_Actors");
    Fill_Stadion_Actors();
    trace("Nach Fill_Stadion_Actors");
    // Only the first set-up chooses camera 1; later ones keep the mode that tear_down preserved.
    if (!Scene.camera_set_once) {
        Scene.camera_set_once = true;
        trace("Set Camera");
        Set_Camera(1);
        trace("Nach Set Camera");
    }
    trace("Init Scene fertig");
}

uint8_t Szene_Aktiv = 0;

void End_Scene() {
    if (Scene.set_up) tear_down();
}

// A fixed stadium for the options screen. The twelve colours fill the first 36 bytes of Farben,
// and fields not named here stay zero.
const Scene_Description Preview_Description = [] {
    Scene_Description d{};
    const uint8_t colours[12][3] = {{160, 0, 0},  {0, 160, 240}, {0, 0, 160},     {255, 255, 0},
                                    {0, 0, 0},    {255, 255, 0}, {60, 255, 60},   {78, 160, 0},
                                    {90, 0, 160}, {0, 0, 255},   {255, 255, 255}, {0, 0, 255}};
    std::memcpy(d.Farben, colours, sizeof colours);
    d.Rasenzustand = 8;
    d.Wandteile = 3;
    d.Gelaender = 4;
    d.Dach_Innenflaechen = 2, d.Dach_Reeling = 2, d.Dach_Mittelflaeche = 1;
    d.Zuschauer_Var1 = 3, d.Zuschauer_Var1_Trib2 = 2, d.Zuschauer_Var2 = 3, d.Zuschauer_Var2_Trib2 = 2;
    std::memset(d.Bandenwerbung, 1, sizeof d.Bandenwerbung);
    d.Bestuhl_Var1 = 1, d.Bestuhl_Var2 = 7;
    std::memset(d.Tribuene_Variante, 1, 8);
    std::memset(d.Rang1, 1, 8);
    std::memset(d.Rang2, 1, 8);
    return d;
}();

void RO_Init() {
    // The flag prevents a second set-up while the preview is open. It stays set when the set-up
    // fails, so RO_DeInit has to run before another attempt.
    if (Scene_Preview) return;
    Scene_Preview = 1;
    trace("RO Init 1");
    preview_setting_up = true;
    Init_Scene(Dir_Table[15]);
    preview_setting_up = false;
    trace("RO Init 2");
    // Without a stadium tear_down has already run, and the steps below would have no world to work
    // on.
    if (!Scene.set_up) return;
    Scene_Description d = Preview_Description;
    Set_Scene_Description(&d);
    trace("RO Init 3");
    Show_Stadium_Parts();
    trace("RO Init 4");
    Load_Scene_Textures();
    trace("RO Init 5");
    Set_Camera(2);
    trace("RO Init 6");
    // Multiplying before dividing matters: a draw of 16383 gives 0 and 16384 gives 1, while
    // dividing first would turn nearly all draws into 0.
    Szene_Ecke(1, Runtime_Rand() * 2 / 32767, 1, 0, Niemand, Niemand);
    trace("RO Init 7");
}

void RO_DeInit() {
    if (!Scene_Preview) return;
    Scene_Preview = 0;
    trace("RO DeInit");
    // The animations are unloaded while the scene still exists; End_Scene then frees it, or does
    // nothing if the set-up had failed.
    AniUnload();
    End_Scene();
}
