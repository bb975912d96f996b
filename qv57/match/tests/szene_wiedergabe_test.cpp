// The goal scene's playback on the virtual clock over a headless screen and the generated 3-D
// world: frame timing, pause, end counters and loop, leaving with the right button, labels of
// absent players, the snapshot of a numbered scene, and stills of each scene kind through each
// camera (SCENE3D_STILLS=folder keeps them).
#include "match/szene_wiedergabe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <atomic>
#include <chrono>
#include <thread>

#include "datakit/qv57/scene3d_data.h"
#include "host/clock.h"
#include "host/files.h"
#include "match/aufstellung_zeigen.h"
#include "match/fernsehbericht.h"
#include "match/match_dienste.h"
#include "match/minuten.h"
#include "match/szene3d.h"
#include "match/szene_animation.h"
#include "match/szene_kommentar.h"
#include "match/szene_spur.h"
#include "match/szene_standard.h"
#include "match/szenen_panel.h"
#include "match/hooks.h"
#include "match/szene.h"
#include "match/tests/screen_fixture.h"
#include "menus/einstellungen.h"
#include "match/tests/png_still.h"
#include "platform/kit/shapes.h"
#include "platform/media/sound_fx.h"
#include "platform/system/files.h"

namespace k = host::scene3d;

namespace {

/// A recorded play of five snapshots: players apart, the ball passed twice; no goal.
std::vector<uint8_t> a_recording(uint8_t end_code) {
    std::vector<uint8_t> b(708, 0);
    b[2] = 708 & 255, b[3] = 708 >> 8;
    for (int n = 0; n < 5; ++n) {
        uint8_t r[245] = {};
        for (int i = 0; i < 11; ++i) {
            r[i] = uint8_t(6 + 2 * i + n), r[23 + i] = uint8_t(2 + 2 * i);
            r[11 + i] = uint8_t(7 + 2 * i + n), r[23 + 11 + i] = uint8_t(3 + 2 * i);
        }
        r[0] = 3, r[23] = 12, r[11] = 40, r[23 + 11] = 12;
        const int carrier = n % 2 ? 8 : 5;
        r[22] = r[carrier], r[23 + 22] = r[23 + carrier];
        if (n > 0) r[46] = uint8_t(1 + (n % 2 ? 5 : 8)), r[47] = 1;
        if (n == 4) r[46] = 10, r[48] = 1, r[22] = r[9], r[45] = r[23 + 9];
        b.insert(b.end(), r, r + 245);
    }
    for (uint8_t v : {uint8_t(255), uint8_t(254), uint8_t(255), end_code}) b.push_back(v);
    return b;
}

class PlaybackTest : public matchtest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_TRUE(datakit::qv57::writeScene3dData(m_root));
        std::snprintf(Dir_Table[15], sizeof Dir_Table[15], "C:");
        // The small window at half size keeps the many pictures quick; the stills draw full size.
        const int32_t defaults[13] = {0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0};
        std::copy(std::begin(defaults), std::end(defaults), Szenen_Optionen);
        NoDigiSound = 1;
        Scene = Scene_World{};
        Scene_State = Scene_State_Fields{};
        Scene_Camera_Presets = 0;
        Scene_Number = -1;
        Scene_Label_Mode = 0;
        Lcg_State = 777;
        Init_Scene(Dir_Table[15]);
        ASSERT_TRUE(Scene.set_up);
        Scene_Description d = Preview_Description;
        Set_Scene_Description(&d);
        Show_Stadium_Parts();
        Load_Scene_Textures();
        m_clock = std::make_unique<host::VirtualClock>(1000);
        s_self = this;
        Scene_Picture_Observer = [] { s_self->picture(); };
    }
    void TearDown() override {
        Scene_Picture_Observer = nullptr;
        m_clock.reset();
        AniUnload();
        End_Scene();
        Scene = Scene_World{};
        NoDigiSound = 0;
        ScreenTest::TearDown();
    }
    /// Each picture: the step a test asks for, then 50 ms of virtual time.
    void picture() {
        ++m_pictures;
        m_frames.push_back(Current_Frame());
        if (m_step) m_step(m_pictures);
        if (m_pictures > 5000) Scene_Exit_Code = 27;
        m_clock->advance(m_ms);
    }
    void recorded(uint8_t end_code) {
        m_rec = a_recording(end_code);
        ASSERT_EQ(AniLoad(m_rec.data(), int32_t(m_rec.size())), 1);
    }
    static inline PlaybackTest* s_self = nullptr;
    std::unique_ptr<host::VirtualClock> m_clock;
    std::function<void(int)> m_step;
    int m_pictures = 0;
    uint32_t m_ms = 50;
    std::vector<int> m_frames;
    std::vector<uint8_t> m_rec;
};

TEST_F(PlaybackTest, FramesFollowTheClockAtTheScenesRate) {
    struct Case {
        bool set_piece;
        uint32_t ms;
        int frames;  ///< after the first step
    } cases[] = {{true, 500, 10}, {false, 450, 10}, {true, 1000, 20}, {false, 90, 2}};
    for (const Case& c : cases) {
        if (c.set_piece) Szene_Elfmeter(1, 1, 4095, 4095);
        else recorded(0);
        AniReplay();
        const uint32_t t0 = Get_Time_Ms();
        EXPECT_FALSE(Ani_Step(t0, 0, 1));  // an unset clock takes a single step
        EXPECT_EQ(Current_Frame(), 0);
        m_clock->advance(c.ms);
        Ani_Step(Get_Time_Ms(), 0, 1);
        EXPECT_EQ(Current_Frame(), c.frames) << c.set_piece << " " << c.ms;
    }
    // The end is reported once and the frame stays on the last one; the next step wraps.
    Scene_State.current_frame = int16_t(Scene_State.last_frame - 2);
    m_clock->advance(5000);
    EXPECT_TRUE(Ani_Step(Get_Time_Ms(), 0, 1));
    EXPECT_EQ(Current_Frame(), Scene_State.last_frame);
    m_clock->advance(45);
    Ani_Step(Get_Time_Ms(), 1, 1);
    EXPECT_EQ(Current_Frame(), 0);
}

TEST_F(PlaybackTest, EndCountersStartByTheKindOfScene) {
    struct Case {
        const char* what;
        int kind;  ///< 0 recorded, 1 penalty
        int goal;
        int delay;
    } cases[] = {{"recorded, no goal", 0, 0, 38}, {"recorded goal", 0, 1, 1}, {"penalty goal", 1, 1, 1},
                 {"missed penalty", 1, 0, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.kind) Szene_Elfmeter(1, c.goal, 4095, 4095);
        else recorded(c.goal ? 3 : 0);
        EXPECT_EQ(Scene_End_Delay(), c.delay);
        const int32_t last = Scene_State.last_frame;
        m_pictures = 0;
        m_frames.clear();
        m_ms = Scene_State.rate > 1.9f ? 50 : 45;
        ShowScene();
        // One frame a picture, the last one reached at picture last + 1, which with the pictures
        // after it makes 40 - delay.
        EXPECT_EQ(m_pictures, last + 40 - c.delay);
        EXPECT_EQ(Scene_State.track, nullptr);  // left: the track is freed
    }
    Scene_State.cut_short = 1;
    EXPECT_EQ(Scene_End_Delay(), 20);
}

TEST_F(PlaybackTest, ALoopedGoalRestartsAndPauseContinuesWhereItStopped) {
    Szene_Elfmeter(1, 1, 4095, 4095);
    const int32_t last = Scene_State.last_frame;
    m_step = [&](int n) {
        if (n == 1) Szenen_Loop = 1;
        if (n == 20) Szenen_Pause = 1;
        if (n == 40) Szenen_Pause = 2;
        if (n == last + 140) Scene_Exit_Code = 27;
    };
    ShowScene();
    // Paused from picture 21 to 40: the frame stays; then one single step on.
    EXPECT_EQ(m_frames[20], m_frames[39]);
    EXPECT_EQ(m_frames[40], m_frames[39] + 1);
    // The goal restarts 39 pictures after the track's end.
    int restart = -1;
    for (size_t i = 41; i < m_frames.size(); ++i)
        if (m_frames[i] < m_frames[i - 1]) {
            restart = int(i);
            break;
        }
    ASSERT_GT(restart, 0);
    int end = -1;
    for (size_t i = 0; i < m_frames.size(); ++i)
        if (m_frames[i] == last) {
            end = int(i);
            break;
        }
    // Counted from the picture that reached the end: the 39th restarts.
    EXPECT_EQ(restart - end + 1, 39);
}

TEST_F(PlaybackTest, BackInTheFirstPictureLeavesWithCameraOneAndSoundsStopped) {
    recorded(0);
    Set_Camera(3);
    click(320, 200, 1);  // the right button
    ShowScene();
    release();
    EXPECT_EQ(m_pictures, 1);
    EXPECT_EQ(Scene.camera_mode, 1);
    for (int32_t v : Scene.voice) EXPECT_EQ(v, -1);
    EXPECT_EQ(Playing_Voice, -1);
    EXPECT_EQ(Scene_End_Counter, 0);
    EXPECT_EQ(Caption_First_Picture, 1);
    // The picture went into the window doubled both ways, 5-6-5 on this 16-bit screen.
    const int16_t* w = Scene_Window_Table[Scene_Window];
    for (int y : {3, 40, 100})
        for (int x : {5, 60, 150}) {
            const uint16_t c = Scene.colour->row16(y)[x];
            const uint16_t want = uint16_t((c & 0x7FE0) << 1 | (c & 0x1F));
            int32_t pitch = 0;
            const uint8_t* bits = Screen_Lock("t", &pitch, 0, 0, 640, 480);
            ASSERT_NE(bits, nullptr);
            const uint16_t got = reinterpret_cast<const uint16_t*>(bits + (w[3] + 2 * y + 1) * pitch)[w[2] + 2 * x + 1];
            Screen_Unlock("t");
            EXPECT_EQ(got, want) << x << "," << y;
        }
}

TEST_F(PlaybackTest, ThePreviewLoopsAndWritesItsPictureRate) {
    Szene_Ecke(1, 0, 1, 4095, 4095, 4095);
    AniReplay();
    bool wrapped = false;
    int last = -1;
    for (int i = 0; i < 500 && !wrapped; ++i) {
        Preview_Frame();
        wrapped = Current_Frame() < last;
        last = Current_Frame();
        m_clock->advance(100);
    }
    EXPECT_TRUE(wrapped);
    int yellow = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 140; ++x) yellow += Scene.colour->row16(y)[x] == 0x6F60;
    EXPECT_GT(yellow, 20) << "the rate's text";
    EXPECT_NEAR(Frame_Rate, 10.0f, 0.01f);
}

TEST_F(PlaybackTest, LabelsAreDrawnOnlyForPlayersInTheScene) {
    recorded(0);
    static const char* const names[2] = {"Meier", "Schulz"};
    for (int n = 0; n < 22; ++n) Scene_Player_Table[n] = {n, names[n % 2]};
    Scene_State.current_frame = 0;
    Ani_Place(0);
    Render_Frame();
    const std::vector<uint8_t> before(Scene.colour->pixels, Scene.colour->pixels + Scene.width * Scene.height * 2);
    auto changed = [&] {
        return std::memcmp(before.data(), Scene.colour->pixels, before.size()) != 0;
    };
    std::memset(Scene_State.present, 0, sizeof Scene_State.present);
    Scene_Label_Mode = 2;
    Draw_Labels();
    EXPECT_FALSE(changed());
    Scene_State.present[5] = 1;
    Draw_Labels();
    EXPECT_TRUE(changed());
    Scene_Label_Mode = 0;
}

TEST_F(PlaybackTest, ANumberedSceneSavesItsSnapshotOnce) {
    recorded(3);
    Scene_Number = 2;
    char name[600];
    std::snprintf(name, sizeof name, "%s", Make_Path("snap2.all", 7));
    Delete_File(name);
    ShowScene();
    ASSERT_TRUE(File_Exists(name));
    std::ifstream in(host::resolvePath(name), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "ALLF");
    // With the snapshot there, the next playback chooses no frame for one.
    recorded(3);
    AniReplay();
    Ani_Step(Get_Time_Ms(), 0, 1);
    Scene_Number = -1;
}

TEST_F(PlaybackTest, TheSceneReachesA15BitScreenAsItIsAndA16BitOneAs565) {
    for (int depth : {15, 16}) {
        SCOPED_TRACE(depth);
        const uint8_t kept = Display.depth;
        Display.depth = uint8_t(depth);
        int same = 0, total = 0, changed = 0;
        // The picture just copied, compared with the colour buffer it came from.
        m_step = [&](int n) {
            if (n != 30) return;
            Scene_Exit_Code = 27;
            const int16_t* w = Scene_Window_Table[Scene_Window];
            const int sx = Scene_Resolution ? 2 : 1, sy = Scene_Resolution == 2 ? 2 : 1;
            int32_t pitch = 0;
            const uint8_t* bits = Screen_Lock("test", &pitch, 0, 0, 640, 480);
            ASSERT_NE(bits, nullptr);
            for (int y = 0; y < Scene.colour->height; y += 3)
                for (int x = 0; x < Scene.colour->width; x += 3) {
                    const uint16_t c = Scene.colour->row16(y)[x];
                    const uint16_t want = depth == 16 ? uint16_t((c & 0x7FE0) << 1 | (c & 0x1F)) : c;
                    const auto* row = reinterpret_cast<const uint16_t*>(bits + ptrdiff_t(w[3] + y * sy) * pitch);
                    same += row[w[2] + x * sx] == want;
                    changed += want != c;
                    ++total;
                }
            Screen_Unlock("test");
        };
        m_pictures = 0;
        recorded(3);
        ShowScene();
        m_step = nullptr;
        Display.depth = kept;
        ASSERT_GT(total, 1000);
        EXPECT_EQ(same, total);
        if (depth == 16) {
            EXPECT_GT(changed, total / 4) << "green moves up a bit";
        }
    }
}

// ---- stills ----

std::vector<uint8_t> rgb_of(const k::PixelMap& c) {
    std::vector<uint8_t> rgb;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            const uint16_t p = c.row16(y)[x];
            rgb.insert(rgb.end(), {uint8_t((p >> 10 & 31) << 3), uint8_t((p >> 5 & 31) << 3), uint8_t((p & 31) << 3)});
        }
    return rgb;
}

TEST_F(PlaybackTest, StillsOfEachSceneKindThroughEachCamera) {
    const char* keep = std::getenv("SCENE3D_STILLS");
    Set_Scene_Resolution(0);
    Set_Scene_Window(0);
    struct Kind {
        const char* name;
        std::function<void()> build;
    } kinds[] = {{"recorded", [&] { recorded(3); }},
                 {"penalty", [] { Szene_Elfmeter(1, 1, 4095, 4095); }},
                 {"freekick", [] { Szene_Freistoss(22, 10, 1, 1, 4095, 4095); }},
                 {"corner", [] { Szene_Ecke(1, 0, 1, 4095, 4095, 4095); }}};
    for (const Kind& kind : kinds) {
        for (int camera = 0; camera <= 4; ++camera) {
            kind.build();
            Scene_Camera_Presets = 0;
            Set_Camera(camera);
            AniReplay();
            // Play into the scene, the camera settling on the way.
            for (int i = 0; i < 60; ++i) {
                Ani_Step(Get_Time_Ms(), 0, 1);
                Ani_Place(Current_Frame());
                Render_Frame();
                m_clock->advance(50);
            }
            Scene_Label_Mode = 4;
            Render_Frame();
            Darken_Shadowed(reinterpret_cast<uint16_t*>(Scene.colour->pixels),
                            reinterpret_cast<const uint16_t*>(Scene.shadow_buffer->pixels), Scene.width * Scene.height,
                            60);
            Draw_Labels();
            Scene_Label_Mode = 0;
            const std::vector<uint8_t> rgb = rgb_of(*Scene.colour);
            std::vector<uint32_t> seen;
            for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 11)
                seen.push_back(uint32_t(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
            std::sort(seen.begin(), seen.end());
            // Behind the goal the penalty's camera looks through the net, the stands out of sight.
            EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 25) << kind.name << camera;
            if (keep)
                matchtest::write_png(std::string(keep) + "/playback_" + kind.name + "_camera" + std::to_string(camera) + ".png",
                            Scene.width, Scene.height, rgb);
            AniUnload();
        }
    }
}

}  // namespace

namespace {

uint32_t wiedergabe_track_hash() {
    uint32_t h = 2166136261u;
    const auto* p = reinterpret_cast<const uint8_t*>(Scene_State.track);
    for (size_t i = 0; p && i < size_t(Scene_State.frames) * Scene_Frame_Bytes; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

TEST_F(PlaybackTest, TheMatchsSceneCallBuildsAndPlaysEachKindAndAStoredSeedRepeatsIt) {
    std::vector<uint8_t> rec = a_recording(3);
    Szenenpuffer = rec.data();
    Szenenpuffer_Pos = int32_t(rec.size());
    uint32_t hashes[2] = {};
    std::vector<int> frames[2];
    for (int run = 0; run < 2; ++run) {
        m_pictures = 0;
        m_frames.clear();
        m_ms = 45;
        m_step = [&](int n) {
            if (n == 1) hashes[run] = wiedergabe_track_hash();
        };
        Lcg_State = 4242;  // the stored scene's seed
        Szene_3D_Zeigen(1, 2, 0, 0, 0);
        frames[run] = m_frames;
        EXPECT_GT(m_pictures, 100);
        EXPECT_EQ(Scene_State.track, nullptr);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(frames[0], frames[1]);
    Szenenpuffer = nullptr;
    Szenenpuffer_Pos = 0;
    m_step = nullptr;
    for (int kind = 1; kind <= 3; ++kind) {
        SCOPED_TRACE(kind);
        m_pictures = 0;
        m_ms = 50;
        Szene_3D_Zeigen(1, 2, 0, kind, 1);
        EXPECT_GT(m_pictures, 100);
    }
    // Without a recording nothing is played.
    m_pictures = 0;
    Szene_3D_Zeigen(1, 2, 0, 0, 0);
    EXPECT_EQ(m_pictures, 0);
}

TEST_F(PlaybackTest, TheTvReportsChancePlaysAsItsKindMinusTwoWithTheMatchsPlayers) {
    const uint16_t home = human(), away = uint16_t(home + 1);
    const uint16_t scorer = uint16_t(slot(home, 9) & 0x0FFF);
    TV_Szene_Aktuell = TV_Szenen_Daten{1, 0, 33, scorer, Kein_Spieler, 0, 4, 1};
    uint32_t hashes[2] = {};
    int kicker[2] = {-1, -1}, marker = -1;
    for (int run = 0; run < 2; ++run) {
        Runtime_Srand(99);  // the report seeds the scene from the run-time generator
        m_pictures = 0;
        m_step = [&](int n) {
            if (n != 1) return;
            hashes[run] = wiedergabe_track_hash();
            kicker[run] = Scene_State.kicker_slot;
            marker = Scene_State.scene_marker;
        };
        TV_Torszene(home, away, 1, 0, "Stadion", 33);
        EXPECT_GT(m_pictures, 100) << "a penalty (chance kind 4) is staged";
        EXPECT_EQ(marker, 1);
        EXPECT_EQ(Szenenpuffer, nullptr) << "the scene list is freed";
    }
    m_step = nullptr;
    EXPECT_EQ(hashes[0], hashes[1]) << "the same seed, the same scene";
    EXPECT_EQ(kicker[0], 9) << "the scorer takes the penalty from his slot";
    for (int k = 0; k < 11; ++k) {
        EXPECT_EQ(Scene_Player_Table[k].code, int32_t(slot(home, k) & 0x0FFF)) << k;
        EXPECT_EQ(Scene_Player_Table[11 + k].code, int32_t(slot(away, k) & 0x0FFF)) << k;
    }
    EXPECT_STREQ(Scene_Player_Table[9].name, Spieler_Name_Text(scorer));
    EXPECT_EQ(Involved_Player_Codes[0], scorer);
    EXPECT_EQ(Involved_Player_Codes[2], slot(away, 0) & 0x0FFF) << "the other side's keeper";
    // Under the low-memory start parameter the report plays no scene.
    Low_Memory_Mode = 1;
    m_pictures = 0;
    TV_Torszene(home, away, 1, 0, "Stadion", 33);
    Low_Memory_Mode = 0;
    EXPECT_EQ(m_pictures, 0);
    TV_Bericht_Freigeben();  // the restarted logo
}

TEST_F(PlaybackTest, AWatchedMatchDayPlaysItsScenesAndTheReportItsStoredChances) {
    Einstellungen[40] = 0;  // the scene view
    Einstellungen[8] = 0;   // no pause between the minutes
    Einstellungen[31] = 1;  // nor for the ball marker
    Einstellungen[71] = 0;  // nor in the report's ticker
    Einstellungen[42] = 0;  // the report with animations: its set pieces are played
    Spielfunktionen[24] = Spielfunktionen[25] = 0;
    Fast_Forward_Count = 1;  // nobody to click the screens away
    int in_match = 0, in_report = 0;
    m_step = [&](int) { ++(TV_Szenen_Modus ? in_report : in_match); };
    // The report's waits between its pictures run on the virtual clock too. Two threads move
    // it here, and one woken by the other may move it itself before it waits again: the other
    // then waits out the settling time. This test counts scenes, not their timing, so a short
    // settling time serves it (the default is put back for the process's later tests).
    m_clock->setSettleTimeout(50);
    struct SettleReset {
        host::VirtualClock& clock;
        ~SettleReset() { clock.setSettleTimeout(2000); }
    } settle_reset{*m_clock};
    std::atomic<bool> done{false};
    std::thread time([&] {
        while (!done) {
            m_clock->advance(20);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    for (int day = 0; day < 4 && (!in_match || !in_report); ++day) {
        leagueDay();
        Spieltag();
    }
    done = true;
    time.join();
    Fast_Forward_Count = 0;
    m_step = nullptr;
    EXPECT_GT(in_match, 0) << "the watched match's chances in three dimensions";
    EXPECT_GT(in_report, 0) << "the report's stored chances";
    EXPECT_EQ(TV_Ereignisse, nullptr);
    EXPECT_EQ(Szene_Aktiv, 0) << "the world is ended with the day";
}

}  // namespace
