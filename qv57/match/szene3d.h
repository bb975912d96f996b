// The 3-D world of the goal scenes: the scene options from the 3-D settings, the window and
// render size with their buffers, the stadium, the 22 figures, their shadows and the ball, the
// scene description of a match with its textures and team colours, the cameras, and the options
// screen's preview. Everything is built in the 3-D kit between Init_Scene and End_Scene; the
// playback renders what is held here.
#pragma once

#include <cstdint>

#include "host/scene3d.h"
#include "host/scene3d_files.h"
#include "platform/display/rastport.h"

// ---- scene options ----

/// 0 full resolution, 1 half width, 2 half width and half height.
extern uint8_t Scene_Resolution;
extern uint8_t Scene_Detail;
extern uint8_t Scene_Hires;
extern uint8_t Scene_Shadows;
/// 0-5: a row of the scene window table.
extern uint8_t Scene_Window;
extern uint8_t Scene_Sound;

/// Window sizes and places on the 640 x 480 screen: width, height, x, y.
extern const int16_t Scene_Window_Table[6][4];

/// What a match gives the world before each scene (every field a byte).
struct Scene_Description {
    uint8_t Farben[12][3];  ///< home keeper, home players, away keeper, away players: 3 RGB each
    uint8_t Rasenzustand, Wandteile, Gelaender, Dach_Innenflaechen, Dach_Reeling, Dach_Mittelflaeche;
    uint8_t Zuschauer_Var1, Zuschauer_Var1_Trib2, Zuschauer_Var2, Zuschauer_Var2_Trib2;
    uint8_t Bandenwerbung[14];
    uint8_t Bestuhl_Var1, Bestuhl_Var2;
    uint8_t Tribuene_Variante[8];  ///< 1: the section uses the second stand texture
    uint8_t Rang1[8];              ///< "tribA" shown
    uint8_t Rang2[8];              ///< "tribB", "wand", "wandA", "reling" shown
    uint8_t DachA[8], DachB[8];
    uint8_t Halle, Schnee;
    char Ergebnis[64];  ///< "AOK" or the first error
};
static_assert(sizeof(Scene_Description) == 104 + 64);

// ---- the world ----

constexpr int Scene_Players = 22;
constexpr int Scene_Sections = 8;
constexpr int Scene_Section_Parts = 7;  ///< tribA, tribB, dachA, dachB, wand, wandA, reling
constexpr int Scene_Boards = 14;

/// A stadium part detached at set-up and hung under the world root per scene.
struct Stadium_Part {
    uint8_t visible = 0;
    host::scene3d::Actor* actor = nullptr;
};

/// A texture of a material, filled from a file of its slot's size.
struct Texture_Slot {
    char name[16] = "undefiniert";
    host::scene3d::Material* material = nullptr;
    host::scene3d::PixelMap* map = nullptr;
    bool marked = false;  ///< wanted by the current description
    bool loaded = false;  ///< holds a picture of its size
};

/// The slots of the stadium: the named ones, then the boards.
/// The roof names go underside to roof A, edge to roof B, top to the hall roof.
enum Scene_Slot : int {
    Slot_Ball,
    Slot_Rasen,
    Slot_Halle,
    Slot_Tribuene1,
    Slot_Tribuene2,
    Slot_Rang2_1,
    Slot_Rang2_2,
    Slot_DachA,
    Slot_DachB,
    Slot_Wand,
    Slot_Gelaender,
    Slot_Werbung,  ///< the 14 boards follow
    Slot_Count = Slot_Werbung + Scene_Boards,
};

struct Scene_World {
    char path[256] = {};
    bool set_up = false;  ///< between Init_Scene and End_Scene
    bool no_3d = false;   ///< the last set-up found no stadium or camera: no scene is played
    bool shown = false;   ///< the stadium parts hang under the world root
    bool halle = false;
    bool schnee = false;
    bool zweiter_rang = false;
    host::scene3d::Actor* world = nullptr;
    host::scene3d::Actor* shadow_root = nullptr;
    host::scene3d::Actor* stadium = nullptr;
    host::scene3d::Actor* light = nullptr;
    host::scene3d::Actor* camera_dummy = nullptr;
    host::scene3d::Actor* camera = nullptr;
    host::scene3d::Actor* player[Scene_Players] = {};
    host::scene3d::Actor* shadow[Scene_Players] = {};
    host::scene3d::Actor* ball = nullptr;
    host::scene3d::Actor* ball_shadow = nullptr;
    host::scene3d::PixelMap* player_pictures[243] = {};
    int player_picture_count = 0;
    host::scene3d::PixelMap* colour = nullptr;
    host::scene3d::PixelMap* shadow_buffer = nullptr;
    host::scene3d::PixelMap* depth = nullptr;
    host::scene3d::PixelMap* background = nullptr;
    host::scene3d::PixelMap* caption = nullptr;
    host::scene3d::ShadeTable* shade[7] = {};  ///< 2-5 the colour groups, 6 the shadows
    host::scene3d::Palette palette = {};
    int width = 0, height = 0;              ///< render size
    uint16_t ground = 0x01A3;               ///< 5-5-5, below the background
    uint32_t grass = 0;                     ///< 0xRRGGBB
    uint32_t colours[12] = {};              ///< 0xRRGGBB
    uint8_t variante[Scene_Sections] = {};  ///< 1: the section takes the second stand texture
    Stadium_Part hall;
    Stadium_Part parts[Scene_Sections][Scene_Section_Parts];
    Texture_Slot slots[Slot_Count];
    int32_t sample[3] = {-1, -1, -1};  ///< ball kick, miss, goal
    int32_t voice[3] = {-1, -1, -1};   ///< the playing voices of those, for stopping
    int camera_type = 0;
    int32_t camera_mode = 1;
    int32_t saved_mode = 1;
    bool mode_saved = false;
    bool camera_set_once = false;  ///< camera 1 is chosen on the first set-up only
};
extern Scene_World Scene;

/// The shade table of a player's colour group: 2 home keeper, 3 home players, 4 away keeper,
/// 5 away players.
inline int Scene_Shade_Table_Of(int player) {
    return player == 0 ? 2 : player <= 10 ? 3 : player == 11 ? 4 : 5;
}

/// The colour and shadow pictures through which the playback hands the buffers to the blitters.
extern RastPort Scene_Colour_RP;
extern RastPort Scene_Shadow_RP;

/// Set by the scene builders when the scene brings its own camera presets; Set_Camera(1-4) then
/// selects preset n in mode 10.
extern uint8_t Scene_Camera_Presets;
extern int32_t Scene_Camera_Preset;

// ---- operations ----

/// Sets the world up under the data root (its "3d" folder); a world already set up is ended
/// first. Without a stadium or its camera it ends at once and sets Scene.no_3d.
void Init_Scene(const char* path);
/// Frees the world and shuts the kit down; nothing when it is not set up.
void End_Scene();
/// 1 while a 3-D goal scene is set up (between Init_Scene and End_Scene).
extern uint8_t Szene_Aktiv;
/// Fills the texture slots, colours and visible parts; "AOK" or the first error in Ergebnis.
void Set_Scene_Description(Scene_Description* description);
void Show_Stadium_Parts();
void RemoveActors();
void Load_Scene_Textures();
void Set_Camera(int32_t n);
void Set_Scene_Window(int32_t window);
void Set_Scene_Resolution(int32_t mode);
/// The options screen's preview; each does nothing when the preview is already in that state.
void RO_Init();
void RO_DeInit();
extern uint8_t Scene_Preview;
/// An actor of the stadium file by name.
host::scene3d::Actor* Find_Actor(const char* name);
/// Builds a colour group's shade table from three colours (0xRRGGBB) over the player palette.
void Make_Team_Shade_Table(host::scene3d::ShadeTable* table, uint32_t a, uint32_t b, uint32_t c);

/// The preview's fixed description.
extern const Scene_Description Preview_Description;

/// Frees the scene's track, segments and cues and restores the camera mode of the first selection.
void AniUnload();
