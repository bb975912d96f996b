// The playback of a goal scene: the track follows the clock (a slow picture skips frames rather
// than slowing the scene), the actors are placed, a camera is steered, the picture is rendered
// with panorama, shadows, labels and caption and copied into the scene window, and the ball, goal
// and crowd sounds and the commentary cues are played; also the snapshot of a recorded goal and
// the options screen's preview.
#include "match/szene_wiedergabe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "match/figuren.h"
#include "match/szene3d.h"
#include "match/szene_animation.h"
#include "match/szene_kommentar.h"
#include "match/szene_spur.h"
#include "match/szenen_panel.h"
#include "menus/einstellungen.h"
#include "platform/archives/all_archive.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/kit/shapes.h"
#include "platform/game_calls.h"
#include "platform/media/ds_layer.h"
#include "platform/media/sound_fx.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/pointer.h"
#include "platform/system/trace.h"

namespace k = host::scene3d;

double Scene_Clock = 0;
int32_t Scene_End_Counter = 0;
int32_t Scene_Exit_Code = 0;
uint8_t Scene_Label_Mode = 0;
int32_t Scene_Number = -1;
bool Scene_Ball_Out = false;
int32_t Scene_Labels[2] = {-1, -1};
float Frame_Rate = 25.0f;
void (*Scene_Picture_Observer)() = nullptr;

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint16_t kLabel_Colour = 0x6F60;
// The settings' switches that silence the crowd stream, the goal and miss sounds and the ball.
constexpr int kSwitch_Stream = 13, kSwitch_Crowd = 14, kSwitch_Ball = 15;
// The volume settings: effects, speech, stream.
constexpr int kVolume_Effects = 0, kVolume_Speech = 1, kVolume_Stream = 2;

void trace(const char* text) { Debug_Line(text, 1, 0x07FF); }
void tracef(const char* format, int32_t a, int32_t b = 0) {
    char line[128];
    std::snprintf(line, sizeof line, format, a, b);
    trace(line);
}

struct Placed {
    float x = 0, y = -5000, z = 0;  ///< world: x along, y up, z across
    int dir = 0, pose = 0, phase = 0;
};
Placed placed[Scene_Actors];
float ball_height = 0;
int32_t ball_spin = 0, ball_roll = 0;

// Playback state.
bool snap_chosen = false;
int32_t snap_frame = -1;
bool snap_request = false;
char snap_name[32] = {};
k::Transform snap_dummy, snap_camera;
int32_t snap_state_frame = -1;
bool goal_sounded = false;
int32_t ball_pause = 0;
int ball_half = 1;
uint32_t last_picture = 0;
const Scene_Snapshot* current_snapshot = nullptr;

// Camera state.
int32_t last_mode = -1;
float cam[3] = {0, 20, -45}, look[3] = {0, 0, 0};
float speed_factor = 0.13f, look_factor = 0.02f;
uint16_t heading = 0;
bool out_held = false;
k::Transform out_transform;

int named(uint8_t b) { return b >= 1 && b <= 22 ? b - 1 : -1; }

const Scene_Snapshot* snapshot_of(int32_t frame) {
    const Scene_Snapshot* n = static_cast<const Scene_Snapshot*>(Scene_State.snapshots);
    for (int32_t i = frame / 40; n && n->next && i > 0; --i) n = n->next;
    return n;
}

const Track_Entry* entry(int a, int32_t frame) {
    const int32_t F = Scene_State.frames;
    if (F <= 0) return nullptr;
    return Track_At(a, std::clamp<int32_t>(frame, 0, F - 1));
}

int32_t goal_frame() {
    if (!Scene_State.goal) return -1;
    if (Scene_State.goal_line_frame >= 0) return Scene_State.goal_line_frame;
    return Scene_State.target_frame < 99999 ? Scene_State.target_frame : Scene_State.last_frame;
}

bool snapshot_exists(int32_t number) {
    char name[32];
    std::snprintf(name, sizeof name, "snap%d.all", number);
    return File_Exists(Make_Path(name, 7));
}

/// The colour buffer into the screen: doubled as the render size asks, 5-6-5 on a 16-bit screen.
void copy_to_screen(const k::PixelMap& map, int32_t x, int32_t y, int32_t sx, int32_t sy) {
    const int32_t w = map.width * sx, h = map.height * sy;
    int32_t pitch = 0;
    uint8_t* bits = Screen_Lock("Scene", &pitch, x, y, std::min(w, 640 - x), std::min(h, 480 - y));
    if (!bits) return;
    for (int32_t r = 0; r < h && y + r < 480; ++r) {
        auto* row = reinterpret_cast<uint16_t*>(bits + ptrdiff_t(r) * pitch);
        const uint16_t* src = map.row16(r / sy);
        for (int32_t c = 0; c < w && x + c < 640; ++c) {
            const uint16_t p = src[c / sx];
            row[c] = Display.depth == 16 ? uint16_t((p & 0x7FE0) << 1 | (p & 0x1F)) : p;
        }
    }
    Screen_Unlock("Scene");
}

void copy_scene_to_screen(int32_t dx, int32_t dy) {
    if (!Scene.colour) return;
    const int16_t* w = Scene_Window_Table[Scene_Window];
    const int32_t sx = Scene_Resolution ? 2 : 1, sy = Scene_Resolution == 2 ? 2 : 1;
    copy_to_screen(*Scene.colour, w[2] + dx, w[3] + dy, sx, sy);
}

void darken_buffers() {
    if (Scene_Shadows && Scene.colour && Scene.shadow_buffer)
        Darken_Shadowed(reinterpret_cast<uint16_t*>(Scene.colour->pixels),
                        reinterpret_cast<const uint16_t*>(Scene.shadow_buffer->pixels),
                        Scene.width * Scene.height, 60);
}

void update_frame_rate() {
    const uint32_t now = Get_Time_Ms();
    if (now != last_picture) Frame_Rate = 1000.0f / float(now - last_picture);
    last_picture = now;
}

void reset_playback() {
    snap_chosen = false;
    snap_frame = -1;
    goal_sounded = false;
    ball_pause = 0;
    Scene_Clock = 0;
    Scene_State.next_cue = 0;
    Scene_State.current_frame = -1;
    out_held = false;
}

// ---- camera ----

void ball_point(float* p) {
    p[0] = placed[Scene_Ball].x, p[1] = std::max(0.0f, placed[Scene_Ball].y), p[2] = placed[Scene_Ball].z;
}

void steer_camera() {
    if (!Scene.camera_dummy) return;
    float target[3], at[3];
    ball_point(at);
    const int32_t mode = Scene.camera_mode;
    if (mode != last_mode) speed_factor = 0.13f, look_factor = 0.02f, last_mode = mode;
    switch (mode) {
        case 0:
            target[0] = -20.0f, target[1] = 10.0f, target[2] = -35.0f;
            at[0] = 0.99f * Scene_Focus[0], at[1] = 1.0f, at[2] = 0.98f * Scene_Focus[1];
            break;
        case 2: target[0] = 0, target[1] = 25, target[2] = -45; break;
        case 3: target[0] = ball_half > 0 ? 65.0f : -65.0f, target[1] = 5, target[2] = 0; break;
        case 4: target[0] = cam[0] + (at[0] - cam[0]) / 5.0f, target[1] = 5, target[2] = -45; break;
        case 10: {
            const Scene_Camera& c = Scene_State.cameras[std::clamp(Scene_Camera_Preset - 1, 0, 3)];
            target[0] = 0.99f * c.position[0], target[1] = c.position[1], target[2] = 0.98f * c.position[2];
            if (!c.flag) at[0] = 0.99f * c.look_at[0], at[1] = c.look_at[1], at[2] = 0.98f * c.look_at[2];
            break;
        }
        default:
            // Following the ball from the near touch line's side, 25 m off it.
            for (int i = 0; i < 3; ++i) target[i] = cam[i] + 0.2f * (at[i] + (i == 2 ? -25.0f : 0.0f) - cam[i]);
            target[1] = std::clamp(target[1], 8.0f, 20.0f);
            break;
    }
    const float dx = target[0] - cam[0], dy = target[1] - cam[1], dz = target[2] - cam[2];
    if (std::sqrt(dx * dx + dy * dy + dz * dz) > 0.5f) {
        cam[0] += speed_factor * dx, cam[1] += speed_factor * dy, cam[2] += speed_factor * dz;
        speed_factor = std::min(0.15f, speed_factor * 1.1f);
    }
    for (int i = 0; i < 3; ++i) look[i] += look_factor * (at[i] - look[i]);
    look_factor = std::min(0.5f, look_factor + 0.02f);
    const float vx = look[0] - cam[0], vy = look[1] - cam[1], vz = look[2] - cam[2];
    const float horizontal = std::sqrt(vx * vx + vz * vz);
    const float yaw = std::atan2(-vx, -vz), pitch = std::atan2(vy, horizontal);
    heading = uint16_t(int32_t(yaw * 65536.0f / (2.0f * kPi)));
    k::Transform& t = Scene.camera_dummy->transform;
    t.setIdentity();
    t.rotateX(uint16_t(int32_t(pitch * 65536.0f / (2.0f * kPi))));
    t.rotateY(heading);
    t.translate(cam[0], cam[1], cam[2]);
}

// ---- picture ----

void draw_background() {
    k::PixelMap& c = *Scene.colour;
    c.fill(Scene.ground);
    if (!Scene_Detail || !Scene.background) return;
    const k::PixelMap& bg = *Scene.background;
    const int32_t W = bg.width;
    if (W <= 0) return;
    // A full turn scrolls three picture widths.
    const int32_t shift = int32_t((int64_t(3) * W - int64_t(heading) * 3 * W / 65536) % W);
    for (int32_t y = 0; y < std::min(c.height, bg.height); ++y) {
        const uint16_t* src = bg.row16(y);
        uint16_t* dst = c.row16(y);
        const int32_t first = std::min(c.width, W - shift);
        std::memcpy(dst, src + shift, size_t(first) * 2);
        for (int32_t x = first; x < c.width; ++x) dst[x] = src[(x + shift) % W];
    }
}

void place_figures() {
    const int view = ((heading + 36855) & 0xFFFF) / 8192;
    const k::Transform cam_world = k::worldTransform(*Scene.camera_dummy);
    for (int n = 0; n < Scene_Players; ++n) {
        k::Actor* a = Scene.player[n];
        if (!a) continue;
        const Placed& p = placed[n];
        const int pose = std::clamp(p.pose, 0, Player_Poses - 1);
        int index = (p.dir + view) % 8;
        bool mirrored = false;
        int drawn = pose;
        if (pose == 12) {
            index = (8 - index) % 8, mirrored = true, drawn = 11;
        } else if (pose <= 10 && index >= 5) {
            index = 8 - index, mirrored = true;
        }
        const int phase = std::clamp(p.phase, 0, Pose_Phases[drawn] - 1);
        const int picture = std::clamp(Pose_First_Picture[drawn] + phase * Pose_Directions(drawn) + index, 0,
                                       Player_Picture_Count - 1);
        const float w = Player_Picture_Table[size_t(picture)][0], h = Player_Picture_Table[size_t(picture)][1];
        k::PixelMap* tex = picture < Scene.player_picture_count ? Scene.player_pictures[picture] : nullptr;
        a->transform.setIdentity();
        a->transform.copyRotation(cam_world);
        a->transform.preScale(mirrored ? w : -w, h, 1);
        a->transform.setTranslation(p.x, p.y, p.z);
        if (a->material) a->material->texture = tex, k::updateMaterial(*a->material);
        if (k::Actor* s = Scene.shadow[n]) {
            s->transform.setIdentity();
            s->transform.preScale(mirrored ? w : -w, h, 1);
            s->transform.rotateX(49156);
            s->transform.rotateZ(32760);
            s->transform.translate(p.x, p.y + 0.01f, p.z);
            if (s->material) s->material->texture = tex, k::updateMaterial(*s->material);
        }
    }
    if (k::Actor* b = Scene.ball) {
        const Placed& p = placed[Scene_Ball];
        b->transform.setIdentity();
        b->transform.copyRotation(cam_world);
        b->transform.preRotateZ(uint16_t(ball_spin * 182));
        b->transform.preScale(0.25f, 0.25f, 0.25f);
        b->transform.setTranslation(p.x, p.y + 0.25f, p.z);
        if (b->material) b->material->mapTransform[2][0] = -float(ball_roll) * 0.125f, k::updateMaterial(*b->material);
    }
    if (k::Actor* s = Scene.ball_shadow) {
        s->transform.setIdentity();
        s->transform.setTranslation(placed[Scene_Ball].x, placed[Scene_Ball].y < -50 ? -100.0f : 0.01f,
                                    placed[Scene_Ball].z);
    }
}

void label(int slot, const char* text) {
    if (slot < 0 || slot >= Scene_Players || !Scene_State.present[slot] || !text || !Scene.camera) return;
    char t[Caption_Length + 1];
    Caption_Transliterate(text, t);
    t[37] = 0;
    const Placed& p = placed[slot];
    float sx = 0, sy = 0;
    if (!k::projectPoint(*Scene.camera, Scene.width, Scene.height, {p.x, p.y + 2.0f, p.z}, sx, sy)) return;
    auto* px = reinterpret_cast<uint16_t*>(Scene.colour->pixels);
    const int32_t x = int32_t(sx) - Scene_Text_Width(t) / 2, y = int32_t(sy);
    Scene_Print_Text(px, Scene.width, Scene.height, Scene.width, t, x - 1, y + 1, 0);
    Scene_Print_Text(px, Scene.width, Scene.height, Scene.width, t, x, y, kLabel_Colour);
}

void place(int32_t frame) {
    for (int a = 0; a < Scene_Actors; ++a) {
        const Track_Entry* e = entry(a, frame);
        Placed& p = placed[a];
        if (!e) {
            p = Placed{};
            continue;
        }
        const float x = float(e->x) / 256.0f - 52.5f, z = float(e->y) / 256.0f - 35.0f;
        if (a == Scene_Ball) {
            ball_height = float(e->phase * 256 + e->pose) / 256.0f;
            p.x = 0.99f * x, p.y = ball_height, p.z = 0.98f * z;
            ball_spin = ((-int32_t(x * 720.0f)) % 360 + 360) % 360;
            ball_roll = ((-int32_t(z * 2.0f)) % 8 + 8) % 8;
            if (Scene_Ball_Out) p.x = 0, p.y = -100, p.z = 0;
            continue;
        }
        if (!Scene_State.present[a]) {
            p = Placed{};
            continue;
        }
        p.x = 0.99f * x, p.y = 0, p.z = 0.98f * z;
        p.dir = e->pose >> 4 & 7, p.pose = e->pose & 15, p.phase = e->phase;
        if (p.pose == 6) Scene_Focus[0] = x, Scene_Focus[1] = z, Scene_Focus[2] = 0, Scene_Focus_Set = true;
    }
}

}  // namespace

int32_t Scene_End_Delay() {
    if (Scene_State.cut_short) return 20;
    if (Scene_State.scene_marker != 0 && !Scene_State.goal) return 20;
    if (Scene_State.goal) return 1;
    return 38;
}

int32_t Current_Frame() {
    return Scene_State.current_frame;
}

void Play_Scene_Sound(int32_t player, int32_t kind, int32_t volume) {
    (void)player;
    if (!Scene_Sound) return;
    if (kind == 0) {
        if (Optionen_Sound[kSwitch_Ball] || Scene.sample[0] < 0) return;
        const int32_t v = std::min(100, (2 * volume + 40) * Sound_Lautstaerken[kVolume_Effects] / 100);
        Scene.voice[0] = Play_Digi_Sample(Scene.sample[0], 1, 0, -1, v);
    } else if (kind == 2) {
        if (Optionen_Sound[kSwitch_Crowd] || Scene.sample[2] < 0) return;
        Scene.voice[2] = Play_Digi_Sample(Scene.sample[2], 1, 0, -1, Sound_Lautstaerken[kVolume_Speech]);
    }
}

bool Ani_Step(uint32_t time, int32_t single, int32_t direction) {
    const int32_t last = Scene_State.last_frame;
    if (!snap_chosen) {
        snap_chosen = true;
        snap_frame = -1;
        if (Scene_Number >= 0 && !snapshot_exists(Scene_Number))
            snap_frame = std::max(0, last - Random_Lcg(0, 29) - 10);
    }
    if (Scene_Clock <= 0 || Scene_Clock > double(time)) single = 1;
    bool reached = false;
    // A clock that has reached the time already (a single step just resynchronised it) waits.
    if (!single && Scene_Clock >= double(time)) return false;
    // 45 ms a frame at 1.8 and 50 at 2.0, in the float the rate is kept in.
    const double frame_ms = double(Scene_State.rate * 1000.0f / 40.0f);
    for (int guard = 0; guard < 100000; ++guard) {
        int32_t& f = Scene_State.next_cue;
        if (f < Scene_State.cue_count && f < Scene_Cue_Frames && Scene_State.current_frame >= Scene_State.cue_frames[f])
            Start_Cue(f++);
        const int32_t g = goal_frame();
        if (g >= 0 && !goal_sounded && Scene_State.current_frame >= g) {
            goal_sounded = true;
            Play_Scene_Sound(-1, 2, 100);
        }
        int32_t cur = Scene_State.current_frame;
        bool stop = false;
        if (direction >= 0) {
            if (cur >= last) cur = 0;
            else if (++cur >= last) cur = last, reached = true, stop = true;
        } else if (--cur < 0) {
            cur = last, stop = true;
        }
        Scene_State.current_frame = int16_t(cur);
        current_snapshot = snapshot_of(cur);
        for (int p = 0; p < Scene_Players; ++p) {
            const Track_Entry* e = entry(p, cur);
            if (!e || (e->pose & 15) != 2 || e->phase != 1 || ball_pause > 0) continue;
            int32_t v = 100;
            if (current_snapshot && current_snapshot->next)
                v = int32_t(std::hypot(current_snapshot->next->x[Scene_Ball] - current_snapshot->x[Scene_Ball],
                                       current_snapshot->next->y[Scene_Ball] - current_snapshot->y[Scene_Ball]));
            Play_Scene_Sound(p, 0, std::clamp(v, 0, 100));
            ball_pause = 20;
        }
        if (const Track_Entry* b = entry(Scene_Ball, cur)) {
            const float bx = float(b->x) / 256.0f - 52.5f;
            if (bx > 0) ball_half = 1;
            else if (bx < 0) ball_half = -1;
            if (std::fabs(bx) >= 51.5f && std::fabs(bx) <= 52.5f && ball_pause <= 0) {
                Play_Scene_Sound(Scene_Ball, 0, 100);
                ball_pause = 20;
            }
        }
        --ball_pause;
        if (single) {
            Scene_Clock = double(time);
            break;
        }
        Scene_Clock += frame_ms;
        if (stop || Scene_Clock >= double(time)) break;
    }
    if (Scene_State.current_frame > Scene_State.out_frame) Scene_Ball_Out = true;
    return reached;
}

void Ani_Place(int32_t frame) {
    const Scene_Snapshot* s = snapshot_of(std::max(0, frame));
    if ((Scene_Label_Mode == 1 || Scene_Label_Mode == 3) && s) {
        Scene_Labels[0] = named(s->e[0]);
        Scene_Labels[1] = named(s->e[5]);
        if (Scene_Labels[1] < 0 && Scene_Labels[0] >= 0) {
            // The nearest player of the other team.
            const Track_Entry* a = entry(Scene_Labels[0], frame);
            const int first = Scene_Labels[0] < 11 ? 11 : 0;
            float best = 1e9f;
            for (int o = first; o < first + 11 && a; ++o) {
                const Track_Entry* b = entry(o, frame);
                if (!b || !Scene_State.present[o]) continue;
                const float d = std::hypot(float(a->x - b->x), float(a->y - b->y));
                if (d < best) best = d, Scene_Labels[1] = o;
            }
        }
    }
    if (snap_frame >= 0 && frame > snap_frame && Scene.camera_dummy && Scene.camera) {
        snap_dummy = Scene.camera_dummy->transform;
        snap_camera = Scene.camera->transform;
        snap_state_frame = snap_frame;
        std::snprintf(snap_name, sizeof snap_name, "snap%d.all", Scene_Number);
        snap_request = true;
        snap_frame = -1;
    }
    place(frame);
}

void Show_Frame(int32_t frame) {
    place(frame);
}

void AniReplay() {
    Scene_State.current_frame = -1;
    Scene_State.next_cue = 0;
    goal_sounded = false;
    Scene_Clock = 0;
    out_held = false;
}

void Render_Frame() {
    if (!Scene.world || !Scene.camera || !Scene.colour || !Scene.depth) return;
    Scene.depth->fill(k::kDepthFar);
    if (Scene_Ball_Out && out_held) {
        Scene.camera_dummy->transform = out_transform;
    } else {
        steer_camera();
        if (Scene_Ball_Out) out_held = true, out_transform = Scene.camera_dummy->transform;
    }
    draw_background();
    place_figures();
    k::render(*Scene.world, *Scene.camera, *Scene.colour, *Scene.depth);
    if (Scene_Shadows && Scene.shadow_root && Scene.shadow_buffer) {
        k::addChild(*Scene.shadow_root, *Scene.camera_dummy);
        Scene.shadow_buffer->fill(0);
        k::render(*Scene.shadow_root, *Scene.camera, *Scene.shadow_buffer, *Scene.depth, k::DepthTest::LessEqual);
        k::addChild(*Scene.world, *Scene.camera_dummy);
    }
}

void Draw_Labels() {
    if (!Scene.colour) return;
    auto text = [](int slot, bool numbers, char* buf) -> const char* {
        if (numbers) {
            std::snprintf(buf, 8, "%d", slot % 11 + 1);
            return buf;
        }
        return Scene_Player_Table[slot].name;
    };
    char buf[8];
    switch (Scene_Label_Mode) {
        case 1:
        case 3:
            for (int i = 0; i < 2; ++i)
                if (Scene_Labels[i] >= 0) label(Scene_Labels[i], text(Scene_Labels[i], Scene_Label_Mode == 3, buf));
            break;
        case 2:
        case 4:
            for (int n = 0; n < Scene_Players; ++n) label(n, text(n, Scene_Label_Mode == 4, buf));
            break;
        default: break;
    }
}

void Snap_Shot() {
    if (!Scene.world || !Scene.camera || !snap_request) return;
    snap_request = false;
    k::PixelMap* keep[3] = {Scene.colour, Scene.shadow_buffer, Scene.depth};
    const int keep_w = Scene.width, keep_h = Scene.height;
    const uint8_t keep_resolution = Scene_Resolution;
    const int32_t keep_mode = Scene.camera_mode;
    const float keep_aspect = Scene.camera->camera.aspect;
    Scene.width = 200, Scene.height = 180;
    Scene.colour = k::allocPixelMap(k::PixelType::Rgb555, 200, 180, "snap");
    Scene.shadow_buffer = Scene_Shadows ? k::allocPixelMap(k::PixelType::Rgb555, 200, 180, "snapshadow") : nullptr;
    Scene.depth = k::allocPixelMap(k::PixelType::Depth16, 200, 180, "snapdepth");
    Scene.camera->camera.aspect = 200.0f / 180.0f;
    Scene_Resolution = 0;
    Scene.camera_mode = 0;
    if (Scene.colour && Scene.depth) {
        Show_Frame(snap_state_frame);
        Scene.depth->fill(k::kDepthFar);
        Scene.camera_dummy->transform = snap_dummy;
        Scene.camera->transform = snap_camera;
        draw_background();
        place_figures();
        k::render(*Scene.world, *Scene.camera, *Scene.colour, *Scene.depth);
        if (Scene.shadow_buffer && Scene.shadow_root) {
            k::addChild(*Scene.shadow_root, *Scene.camera_dummy);
            Scene.shadow_buffer->fill(0);
            k::render(*Scene.shadow_root, *Scene.camera, *Scene.shadow_buffer, *Scene.depth, k::DepthTest::LessEqual);
            k::addChild(*Scene.world, *Scene.camera_dummy);
        }
        Scene_Resolution = keep_resolution;
        Scene.camera_mode = keep_mode;
        darken_buffers();
        if (Display.depth == 16) {
            auto* p = reinterpret_cast<uint16_t*>(Scene.colour->pixels);
            for (int i = 0; i < 200 * 180; ++i) p[i] = uint16_t((p[i] & 0x7FE0) << 1 | (p[i] & 0x1F));
        }
        BitMap bm{};
        bm.BitPlanes = uint8_t(Display.depth == 16 ? 16 : 15);
        bm.width = 200, bm.height = 180, bm.row_bytes = 400;
        bm.plane = Scene.colour->pixels;
        bm.palette_handle = -1;
        RastPort rp{};
        rp.bitmap = &bm;
        Save_All_Image(Make_Path(snap_name, 7), Display.depth == 16 ? &rp : nullptr,
                       Display.depth == 16 ? nullptr : &rp, nullptr);
    }
    Scene_Resolution = keep_resolution;
    Scene.camera_mode = keep_mode;
    k::freePixelMap(Scene.colour);
    k::freePixelMap(Scene.shadow_buffer);
    k::freePixelMap(Scene.depth);
    Scene.colour = keep[0], Scene.shadow_buffer = keep[1], Scene.depth = keep[2];
    Scene.width = keep_w, Scene.height = keep_h;
    Scene.camera->camera.aspect = keep_aspect;
}

void ShowScene() {
    Szenen_Loop = 0;
    Szenen_Pause = 0;
    snap_request = false;
    reset_playback();
    trace("ShowScene : Start");
    HOST_LOG("match", Debug, "3-D scene starts (window %d)", int(Scene_Window));
    for (int i = 0; i < 4; ++i) tracef("LoadSnd#%d : %d", i, Sound_Lautstaerken[i]);
    if (Scene_Sound) {
        const int32_t offset = (Random_Lcg(50, 500) * 28000) & ~3;
        if (!Optionen_Sound[kSwitch_Stream]) {
            trace("Vor Play Streamsound");
            Digi_Stream(Make_Path("poebel.wav", 18), offset, 0, Sound_Lautstaerken[kVolume_Stream], nullptr, 0);
            trace("Play Streamsound");
        }
    }
    Scene_Ball_Out = false;
    Scene_Exit_Code = 0;
    Scene_End_Counter = 0;
    last_picture = Get_Time_Ms();
    while (Scene_Exit_Code != 27) {
        static const uint8_t label_modes[4] = {2, 3, 1, 0};
        const int32_t code = Szenen_Panel_Pruefen();
        if (code >= 0 && code <= 3) {
            Set_Camera(code + 1);
        } else if (code >= 4 && code <= 7) {
            Scene_Label_Mode = label_modes[code - 4];
        } else if (code == 8) {
            AniReplay();
            Scene_End_Counter = 0;
            Scene_Ball_Out = false;
            trace("AniReplay");
        } else if (code == 9) {
            Set_Camera(1);
            Scene_Exit_Code = 27;
        }
        if (Scene_Sound) {
            if (!Optionen_Sound[kSwitch_Stream]) Serve_Digi_Stream_Sound();
            Serve_Commentary();
        }
        const uint32_t now = Get_Time_Ms();
        if (Szenen_Pause > 1) {
            if (Ani_Step(now, 1, 1)) Scene_End_Counter = Scene_End_Delay();
            Szenen_Pause = 0;
        }
        if (Szenen_Pause == 0 && Scene_End_Counter == 0 && Ani_Step(now, 0, 1))
            Scene_End_Counter = Scene_End_Delay();
        Ani_Place(Scene_State.current_frame);
        if (Scene_End_Counter > 0 && ++Scene_End_Counter >= 40) {
            if (Szenen_Loop) {
                AniReplay();
                Scene_End_Counter = 0;
                Scene_Ball_Out = false;
            } else {
                Scene_Exit_Code = 27;
            }
        }
        update_frame_rate();
        Render_Frame();
        Draw_Caption();
        darken_buffers();
        Draw_Labels();
        copy_scene_to_screen(0, 0);
        if (Scene_Picture_Observer) Scene_Picture_Observer();
    }
    trace("Stop_Array_Sound");
    if (Playing_Voice >= 0) Stop_Digi_Sound(Playing_Voice);
    Playing_Cue = Playing_Voice = -1;
    trace("AniUnload");
    AniUnload();
    trace("AniUnload OK");
    if (snap_request) Snap_Shot();
    trace("Snap Shot OK");
    if (Scene_Sound) {
        if (!Optionen_Sound[kSwitch_Stream]) {
            trace("Stop Streamsound");
            Stop_Digi_Stream_Sound();
        }
        trace("Stop ArraySound");
        for (int i = 0; i < 3; ++i) {
            tracef("Stop Digi#%d (PlayTok %d)", i, Scene.voice[i]);
            if (Scene.voice[i] != -1) Stop_Digi_Sound(Scene.voice[i]);
            Scene.voice[i] = -1;
        }
    }
    Scene_End_Counter = 0;
    Caption_First_Picture = 1;
    HOST_LOG("match", Debug, "3-D scene ends");
}

void Preview_Frame() {
    if (Ani_Step(Get_Time_Ms(), 0, 1)) Scene_Ball_Out = false;
    Ani_Place(Scene_State.current_frame);
    update_frame_rate();
    Render_Frame();
    darken_buffers();
    if (Scene.colour) {
        char text[32];
        std::snprintf(text, sizeof text, "%7.2f Bilder/Sekunde", double(Frame_Rate));
        auto* px = reinterpret_cast<uint16_t*>(Scene.colour->pixels);
        Scene_Print_Text(px, Scene.width, Scene.height, Scene.width, text, 6, 6, 0);
        Scene_Print_Text(px, Scene.width, Scene.height, Scene.width, text, 5, 5, kLabel_Colour);
        const int16_t* w = Scene_Window_Table[Scene_Window];
        if (Scene_Resolution == 0) trace("RR_HIGH");
        const int32_t sx = Scene_Resolution ? 2 : 1, sy = Scene_Resolution == 2 ? 2 : 1;
        copy_to_screen(*Scene.colour, (w[2] + 86) & ~3, (w[3] + 36) & ~3, sx, sy);
    }
}

void AniUnload() {
    Track_Release();
    AniLoad_Free();
    for (int32_t cue = 0; cue < Comment_Cue_Count; ++cue) Release_Cue(cue);
    if (Scene.mode_saved) Scene.camera_mode = Scene.saved_mode;
}
