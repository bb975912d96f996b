// The video format from the datakit writer through the reader, and the player.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/archives/tests/arch_test_util.h"
#include "datakit/bytes.h"
#include "datakit/qv57/video.h"
#include "host/clock.h"
#include "host/headless.h"
#include "host/sample.h"
#include "host/window.h"
#include "host/sound.h"
#include "platform/media/ds_layer.h"
#include "platform/system/shell.h"
#include "platform/media/sound_fx.h"
#include "platform/media/video.h"
#include "platform/media/video_sound.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"

using datakit::qv57::VideoChunk;

namespace {

// Makes a chunk with two 320 x 200 pictures, 248 colours of three parts from 0 to 63, and 3,528
// sound bytes. The seed shifts all patterns, so chunks can be told apart. With `detailed`,
// scattered pixels of colour 200 break up the second picture's even strips, which are four pixels
// wide.
VideoChunk chunkOf(int seed, bool detailed) {
    VideoChunk c;
    c.picture1.resize(64000);
    c.picture2.resize(64000);
    for (int i = 0; i < 64000; ++i) {
        int x = i % 320, y = i / 320;
        c.picture1[size_t(i)] = uint8_t(1 + ((x / 2 + y / 2 + seed) % 7));
        c.picture2[size_t(i)] = uint8_t(detailed && (x + y) % 97 == 0 ? 200 : 1 + ((x / 4 + seed) % 5));
    }
    c.colours.resize(744);
    for (int i = 0; i < 744; ++i) c.colours[size_t(i)] = uint8_t((i * 7 + seed) % 64);
    c.sound.resize(3528);
    for (int i = 0; i < 3528; ++i) c.sound[size_t(i)] = uint8_t(i + seed);
    return c;
}

// Fixture for clips in archive folder 12. `TearDown` closes the video before the archives go, also
// after a test that ended early or opened none.
class VideoTest : public archtest::ArchiveTest {
protected:
    void SetUp() override {
        setenv("HOST_BACKEND", "headless", 0);
        ArchiveTest::SetUp();
    }
    void TearDown() override {
        close_video();
        exit_video();
        ArchiveTest::TearDown();
    }
    std::string put(const std::string& name, const std::vector<uint8_t>& bytes) {
        EXPECT_TRUE(datakit::writeFile(folder(12) / name, bytes));
        return dosPath(12, name);
    }
};

}  // namespace

TEST_F(VideoTest, ChunksDecodeToWhatTheWriterWasGiven) {
    std::vector<VideoChunk> chunks = {chunkOf(1, false), chunkOf(2, true)};
    std::string path = put("two.mov", datakit::qv57::videoFile(chunks));
    // Two chunks of 43,797 bytes. The size is the same with and without detail, so the chunk count
    // follows from the file size.
    EXPECT_EQ(std::filesystem::file_size(folder(12) / "two.mov"), 87594u);
    init_video();
    ASSERT_EQ(open_video(path.c_str()), 1);
    EXPECT_EQ(Video_Chunk_Count(), 2);
    for (const auto& c : chunks) {
        uint8_t *frame, *colours, *sound;
        Next_Frame(&frame, &colours, &sound);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(0, std::memcmp(frame, c.picture1.data(), 64000));
        // Both pictures of a chunk lie one behind the other in a single block of 128,000 bytes.
        EXPECT_EQ(0, std::memcmp(frame + 64000, c.picture2.data(), 64000));
        EXPECT_EQ(0, std::memcmp(colours, c.colours.data(), 744));
        EXPECT_EQ(0, std::memcmp(sound, c.sound.data(), 3528));
    }
    uint8_t *frame, *colours, *sound;
    // Past the last chunk the pointers come back null, which is how a caller learns of the end.
    Next_Frame(&frame, &colours, &sound);
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(sound, nullptr);
}

TEST_F(VideoTest, ShortAndDamagedFilesEndWithoutHarm) {
    auto one = datakit::qv57::videoFile({chunkOf(3, true)});
    init_video();
    // An empty file, and one a single byte short of a chunk. Both open, but hold no chunk to read.
    for (size_t size : {size_t(0), size_t(43796)}) {
        ASSERT_EQ(open_video(put("short.mov", std::vector<uint8_t>(one.begin(), one.begin() + long(size))).c_str()), 1);
        EXPECT_EQ(Video_Chunk_Count(), 0);
        EXPECT_FALSE(Read_Chunk());
    }
    // Overwrites a 16-bit value, low byte first, in a copy, so that each case starts from the
    // intact chunk.
    auto at16 = [](std::vector<uint8_t> b, size_t off, uint16_t v) {
        b[off] = uint8_t(v);
        b[off + 1] = uint8_t(v >> 8);
        return b;
    };
    // The length of the pixel stream, which begins at offset 769; the block map follows it at 769
    // + a. A length of 40,000 would put the end at 40,769, too far into a chunk that also has to
    // hold 3,528 bytes of sound.
    uint16_t a = uint16_t(one[0] | one[1] << 8);
    const std::vector<std::vector<uint8_t>> bad = {
        at16(one, 0, 40000),               // pixel stream past the sound
        at16(one, 2, 39000),               // block map past the sound
        at16(one, 0, 100),                 // the stream runs short of its blocks
        at16(one, 2, 3),                   // a map that unpacks short
    };
    for (const auto& b : bad) {
        ASSERT_EQ(open_video(put("bad.mov", b).c_str()), 1);
        EXPECT_FALSE(Read_Chunk());
    }
    auto badType = one;
    badType[769 + a] = 0x00;               // a one-byte literal ...
    badType[769 + a + 1] = 200;            // ... of block type 200
    ASSERT_EQ(open_video(put("type.mov", badType).c_str()), 1);
    EXPECT_FALSE(Read_Chunk());
    // A fixed seed gives the same 200 files in each run, so a failure can be repeated.
    datakit::DetRandom r(11);
    for (int round = 0; round < 200; ++round) {
        auto b = one;
        // Up to four bytes change, all within the first 40,269 of the chunk, where the lengths,
        // the colours and the packed data are. The results are not compared, since a changed chunk
        // may still decode; the point is that both calls return.
        for (int k = 0; k < 4; ++k) b[size_t(r.range(0, 40268))] = uint8_t(r.next());
        open_video(put("fuzz.mov", b).c_str());
        Read_Chunk();
    }
}

TEST_F(VideoTest, MapCodesOfEveryKind) {
    // literal 2, long literal 33, match 0x40 (o 0, length 4), match 0x60, 0x80, 0xA0.
    std::vector<uint8_t> packed = {0x01, 7, 8};
    std::vector<uint8_t> want = {7, 8};
    packed.push_back(0x20);
    packed.push_back(1);  // 0 + 32 + 1 = 33 bytes
    for (int i = 0; i < 33; ++i) packed.push_back(uint8_t(i)), want.push_back(uint8_t(i));
    // The source ends `o` bytes before the end of the output, so it never overlaps what is being
    // written. With 35 bytes out, length 4 and o 0, it starts at 31 and repeats the last four
    // bytes.
    auto match = [&](size_t length, size_t o) {
        size_t from = want.size() - o - length;
        for (size_t k = 0; k < length; ++k) want.push_back(want[from + k]);
    };
    packed.insert(packed.end(), {0x40, 0});
    match(4, 0);
    // 39 bytes are out by now, and 39 - 2 - 37 = 0: this match reaches back exactly to the first
    // byte, the furthest that is allowed.
    packed.insert(packed.end(), {0x61, 1, 2});  // 1 + 32 + 4 = 37, o 2
    match(37, 2);
    // From 0x80 on, `o` takes two bytes, low byte first. The codes from 0xA0 put a length byte in
    // front of them, as those from 0x60 do.
    packed.insert(packed.end(), {0x82, 5, 0});  // 2 + 4, o 5
    match(6, 5);
    packed.insert(packed.end(), {0xA0, 1, 1, 0});  // 36, o 1
    match(36, 1);
    std::vector<uint8_t> out(want.size());
    ASSERT_TRUE(Unpack_Map(packed.data(), int32_t(packed.size()), out.data(), int32_t(out.size())));
    EXPECT_EQ(out, want);
    std::vector<uint8_t> from_start = {0x40, 0};
    EXPECT_FALSE(Unpack_Map(from_start.data(), 2, out.data(), 4)) << "a match before the start";
    // The writer's packing reads back.
    std::vector<uint8_t> map(16000, 1);
    // Leaves runs of 36 equal entries between single odd ones, a mix that calls for both matches
    // and literals.
    for (int i = 0; i < 16000; i += 37) map[size_t(i)] = uint8_t(2 + i % 150);
    auto p = datakit::qv57::packVideoMap(map);
    std::vector<uint8_t> back(16000);
    ASSERT_TRUE(Unpack_Map(p.data(), int32_t(p.size()), back.data(), 16000));
    EXPECT_EQ(back, map);
}

TEST(VideoScreen, ColoursAndDoubledRows) {
    uint8_t colours[744] = {};
    // The colours begin at table entry 1 with three bytes each, so entry 2 starts at byte 3. Entry
    // 0 has no bytes in the file and stays black.
    colours[0] = 63, colours[1] = 63, colours[2] = 63;  // colour 1 white
    colours[3] = 62;                                    // colour 2 red
    uint32_t table[256] = {};
    Video_Colours(colours, table, 16);
    EXPECT_EQ(table[1], 0xFFFFFFFFu);
    // A 6-bit 62 becomes a 5-bit 31, in the top bits for red. The factor 0x10001 puts the 16-bit
    // colour into both halves of the entry, one for each pixel of a doubled pair.
    EXPECT_EQ(table[2], uint32_t(31 << 11) * 0x10001u);
    Video_Colours(colours, table, 15);
    EXPECT_EQ(table[1] & 0xFFFF, 0x7FFFu);
    EXPECT_EQ(table[0], 0u);
    Video_Colours(colours, table, 16);
    // Source row 4 white, row 5 red: output row 6 (i / 1.2 = 5) blends them.
    std::vector<uint8_t> picture(64000, 1);
    std::fill(picture.begin() + 5 * 320, picture.begin() + 6 * 320, 2);
    // 0xAB marks bytes that were never written. 480 lines of 1,280 bytes hold 640 pixels of 16
    // bits each.
    std::vector<uint8_t> surface(1280 * 480, 0xAB);
    Frame_To_Screen(picture.data(), table, surface.data(), 1280, 16);
    auto px = [&](int line, int x) { return uint16_t(surface[size_t(line) * 1280 + x * 2] | surface[size_t(line) * 1280 + x * 2 + 1] << 8); };
    EXPECT_EQ(px(0, 0), 0xFFFF);
    EXPECT_EQ(px(1, 0), 0xABAB) << "odd lines stay";
    EXPECT_EQ(px(12, 639), uint16_t((31 << 11) | (31 << 5) | 15));  // row 6: average of white and red
    EXPECT_EQ(px(14, 0), uint16_t(31 << 11));                        // row 7 reads source row 5
    // The last row, 239, reads 239 / 1.2 = 199, the last source row.
    EXPECT_EQ(px(478, 0), 0xFFFF);
}

TEST_F(VideoTest, PlaysTwoChunksToTheEndInStepWithTheSound) {
    ASSERT_EQ(DS_Init(), 1);
    std::string path = put("two.mov", datakit::qv57::videoFile({chunkOf(1, false), chunkOf(2, false)}));
    std::atomic<bool> running{true};
    // The background thread's video step, and a mixer that moves the sound on.
    std::thread pump([&] {
        while (running.load()) {
            if (Video_Playing.load())
                if (auto fn = Video_Pump.load()) fn(0);
            host::renderHeadlessAudio(256);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    uint32_t start = host::tickCount();
    Play_Video(0, 0, 0, path.c_str());
    // Four pictures of 80 ms: the sound paces them, so it takes at least 320 ms of sound.
    EXPECT_GE(host::tickCount() - start, 200u);
    EXPECT_EQ(Video_Playing.load(), 0);
    Play_Video(0, 0, 0, dosPath(12, "missing.mov").c_str());  // no file: returns at once
    running = false;
    // The pump has to end before `DS_Exit`, or it would go on rendering into a sound layer that is
    // being taken down.
    pump.join();
    DS_Exit();
}

namespace {

// The background thread's video step without a mixer: the sound's play position never moves.
class StillSound {
public:
    StillSound()
        : m_pump([this] {
              while (m_running.load()) {
                  if (Video_Playing.load())
                      if (auto fn = Video_Pump.load()) fn(0);
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ~StillSound() {
        m_running = false;
        m_pump.join();
    }

private:
    // Declared before the thread, which reads it as soon as it starts.
    std::atomic<bool> m_running{true};
    std::thread m_pump;
};

}  // namespace

TEST_F(VideoTest, GoesOnByItsOwnClockWhenTheSoundStandsStill) {
    ASSERT_EQ(DS_Init(), 1);
    std::string path = put("still.mov", datakit::qv57::videoFile({chunkOf(1, false), chunkOf(2, false), chunkOf(3, false)}));
    {
        StillSound pump;
        // Runs on its own thread so that a clip that never ends fails the test after 30 seconds of
        // real time. `playing` is declared after the pump and so goes first, while the pump still
        // serves it.
        auto playing = std::async(std::launch::async, [&] { Play_Video(0, 0, 0, path.c_str()); });
        ASSERT_EQ(playing.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the video waits for ever";
    }
    EXPECT_EQ(Video_Shown_Count(), 3) << "every chunk shown";
    EXPECT_EQ(Video_Playing.load(), 0);
    DS_Exit();
}

TEST_F(VideoTest, WindowMessagesDuringAClipAreHandledOnTheGameThreadOnly) {
    host::headless::Session session({"qv57", host::CodePage::Dos437});
    std::mutex m;
    std::set<std::thread::id> threads;
    std::atomic<int> handled{0};
    host::WindowDesc desc;
    desc.title = "QV57";
    desc.visible = true;
    // Notes the thread for four kinds of message and then hands every message on, so the program's
    // own window procedure works as usual.
    desc.proc = [&](host::Window& w, uint32_t message, uintptr_t wp, intptr_t lp) {
        if (message == host::msg::kPaint || message == host::msg::kKeyUp || message == host::msg::kKeyDown ||
            message == host::msg::kActivateApp) {
            std::lock_guard<std::mutex> lock(m);
            threads.insert(std::this_thread::get_id());
            ++handled;
        }
        return Window_Proc(w, message, wp, lp);
    };
    Main_Window = host::createWindow(desc);
    ASSERT_NE(Main_Window, nullptr);
    // Messages from the window's creation are worked off first. The peek leaves each one in the
    // queue for `Pump_Messages` to handle.
    host::Message msg;
    while (host::peekMessage(msg, host::PeekMode::NoRemove)) Pump_Messages();
    ASSERT_TRUE(Screen_Open(640, 480, 16));
    ASSERT_TRUE(Init_Screen_RP());
    ASSERT_TRUE(Init_RP_Mem(100));
    std::vector<VideoChunk> chunks;
    for (int i = 0; i < 8; ++i) chunks.push_back(chunkOf(i, false));
    std::string path = put("long.mov", datakit::qv57::videoFile(chunks));
    // The real background thread decodes the clip, reading the file as it goes, while
    // messages keep arriving.
    Start_Timer_Thread();
    std::atomic<bool> posting{true};
    std::thread poster([&] {
        while (posting.load()) {
            // Posting from another thread only queues the message; the test is about which thread
            // then runs the window procedure.
            host::postMessage(Main_Window, host::msg::kPaint, 0, 0);
            host::postMessage(Main_Window, host::msg::kActivateApp, 1, 0);
            host::postMessage(Main_Window, host::msg::kKeyUp, 'A', 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // The counter runs on across tests, so only its growth during the clip is compared.
    const uint32_t pumps = Pump_Messages_Calls.load();
    Play_Video(0, 0, 0, path.c_str());
    posting = false;
    poster.join();
    host::postMessage(Main_Window, host::msg::kKeyDown, 'A', 0);
    Pump_Messages();
    // With the poster and the background thread both joined, nothing else can write to `threads`,
    // and it is read below without the lock.
    Join_Timer_Thread();
    EXPECT_GT(Pump_Messages_Calls.load() - pumps, 40u) << "the file reads asked to pump";
    EXPECT_GT(handled.load(), 10);
    EXPECT_EQ(threads, std::set<std::thread::id>{std::this_thread::get_id()});
    Free_RP_Mem();
    Free_Screen_RP();
    DD_Release();
    // The window procedure refers to this test's local variables, so the window has to be closed
    // before they go.
    Close_Main_Window();
}

TEST_F(VideoTest, VideoSoundThroughTheSampleService) {
    ASSERT_EQ(Init_Video_Sound(), 1);
    ASSERT_NE(Video_Sample, nullptr);
    // 0x80 is the middle of unsigned 8-bit sound, hence silence.
    EXPECT_EQ(Video_Sound_Buffer[0], 0x80) << "silence before the first block";
    // Two buffers take the next two sound blocks; a third finds both queued on a stopped handle.
    EXPECT_EQ(Feed_Video_Sound(), 0);
    EXPECT_EQ(Feed_Video_Sound(), 1);
    EXPECT_EQ(Feed_Video_Sound(), -1);
    EXPECT_EQ(Video_Sound_Queued.load(), 2 * Video_Sound_Feed_Bytes);
    // 7,056 bytes of 8-bit mono at 22,046 a second last 320 ms: the first buffer comes free
    // after that much of the mix and not before.
    Video_Sample->start();
    host::renderHeadlessAudio(host::soundMixRate() * 300 / 1000);
    EXPECT_EQ(Video_Sample->bufferReady(), -1);
    // 300 and 40 ms make 340, just past the 320 ms that the first buffer lasts.
    host::renderHeadlessAudio(host::soundMixRate() * 40 / 1000);
    EXPECT_EQ(Video_Sample->bufferReady(), 0);
    DeInit_Video_Sound();
    EXPECT_EQ(Video_Sample, nullptr);
    EXPECT_EQ(Video_Sound_Buffer, nullptr);

    // The callback set-up: the background thread's 25 ms sound step calls it every second time,
    // that is every 50 ms, and each call queues 1,764 bytes while a buffer is free.
    ASSERT_EQ(Video_Sound_Callback_Init(), 1);
    EXPECT_EQ(Sound_Callback.load(), &Video_Sound_Callback);
    // Set to 0 to fix which steps call: the first, third, fifth and so on.
    Sound_Tick_Count = 0;
    Sound_Tick(25);
    EXPECT_EQ(Video_Sound_Queued.load(), 0) << "not started yet";
    Video_Sound_Callback_Start();
    Sound_Tick(50);  // odd count: no call
    EXPECT_EQ(Video_Sound_Queued.load(), 0);
    Sound_Tick(75);
    EXPECT_EQ(Video_Sound_Queued.load(), Video_Callback_Bytes);
    Sound_Tick(100);
    Sound_Tick(125);
    EXPECT_EQ(Video_Sound_Queued.load(), 2 * Video_Callback_Bytes);
    Video_Sound_Callback_Stop();
    // The second of these two steps is the seventh in all and would call again, so the unchanged
    // count is due to the stop and not to an odd step.
    Sound_Tick(150);
    Sound_Tick(175);
    EXPECT_EQ(Video_Sound_Queued.load(), 2 * Video_Callback_Bytes);
    Video_Sound_Callback_Release();
    EXPECT_EQ(Sound_Callback.load(), nullptr);
}
