// Video playback (see video.h). Chunk: A (16-bit), B (16-bit), colours 1-248 at 4, the pixel
// stream at 769 (A bytes), the packed block map (B bytes), the sound at 40,269. Every count and
// index of a chunk is checked before use; a damaged chunk ends the video.
#include "platform/media/video.h"

#include <atomic>
#include <cstring>

#include "host/clock.h"
#include "host/sync.h"
#include "platform/archives/arch_bytes.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/media/ds_layer.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/display/rastport.h"
#include "platform/system/shell.h"
#include "platform/system/trace.h"

namespace {

// Plays a video by decoding ahead into a ring of four buffers, each holding one chunk's two
// pictures, colours and sound block. Video_Pump_Step, which Play_Video installs for the background
// thread, gets a chunk through Next_Frame, Read_Chunk, Unpack_Map and Decode_Blocks and copies it
// into the buffer at write_index. The player gives back a buffer's sound and its pictures by
// separate flags, and the pump refills it once both are free. total stays at -1 until the reader
// stops, then holds the number of chunks decoded, which tells the player when to finish.
struct Ring_Buffer {
    uint8_t* frame = nullptr;
    uint8_t colours[765];
    uint8_t sound[Video_Sound_Block];
    std::atomic<int32_t> picture_free{1};
    std::atomic<int32_t> sound_free{1};
};

Ring_Buffer ring[4];
// Read and written under ring_lock. While it is false the pump returns before it touches the ring
// or the reader.
bool ring_ok = false;
// The timer thread's pump step and the player's set-up and freeing of the ring take turns: the
// player's wait after the last frame is no guarantee on a clock that a test drives.
host::CriticalSection ring_lock;
// The pump moves write_index; the player moves show_index and sound_index. sound_index runs two
// buffers ahead, because sound must be queued before it is heard.
std::atomic<int32_t> write_index{0};
int32_t show_index = 0;
int32_t sound_index = 0;
std::atomic<int32_t> decoded{0};
std::atomic<int32_t> shown{0};
std::atomic<int32_t> total{-1};
// Set to 1 when the pump has nothing to decode, either because the next buffer is still in use or
// because the reader has stopped. Play_Video waits for this before it starts the sound.
std::atomic<int32_t> idle{0};

// The reader.
File_Handle video_file = nullptr;
int32_t chunk_count = 0;
int32_t chunks_read = 0;
uint8_t* chunk = nullptr;
uint8_t* map = nullptr;
uint8_t* decoded_frame = nullptr;
bool reader_ready = false;

uint8_t* sound_buffer = nullptr;
// One picture's time at 12.5 pictures a second (a quarter of the sound stream).
constexpr uint32_t kPictureMs = 80;
uint32_t colour_table[256];

// Averages red, green and blue separately, so that no carry runs from one channel into the next.
// Depth 15 means 5-5-5 bits, anything else 5-6-5: there 0xF800 and 0 give red 31 / 2 = 15, so
// 0x7800.
uint16_t avg(uint16_t a, uint16_t b, int depth) {
    if (depth == 15) {
        int r = (((a >> 10) & 31) + ((b >> 10) & 31)) / 2, g = (((a >> 5) & 31) + ((b >> 5) & 31)) / 2,
            bl = ((a & 31) + (b & 31)) / 2;
        return uint16_t(r << 10 | g << 5 | bl);
    }
    int r = ((a >> 11) + (b >> 11)) / 2, g = (((a >> 5) & 63) + ((b >> 5) & 63)) / 2, bl = ((a & 31) + (b & 31)) / 2;
    return uint16_t(r << 11 | g << 5 | bl);
}

}  // namespace

// Only open_video resets chunk_count, so the number can still be read after close_video.
int32_t Video_Chunk_Count() { return chunk_count; }
int32_t Video_Shown_Count() { return shown.load(); }

// The top three bits of a code byte choose between literal bytes and a copy of earlier output; the
// low five bits start the length. Each length is checked against the room left before anything is
// written, and a missing operand byte fails the whole map.
bool Unpack_Map(const uint8_t* in, int32_t size, uint8_t* out, int32_t out_size) {
    int32_t ip = 0, op = 0;
    auto byte = [&](int32_t* v) {
        if (ip >= size) return false;
        *v = in[ip++];
        return true;
    };
    while (ip < size) {
        int32_t c = in[ip++];
        int32_t n = c & 31;
        int32_t m = 0, o = 0, lo = 0, hi = 0;
        if (c < 0x20 || c >= 0xC0 || (c >= 0x20 && c < 0x40)) {
            int32_t len = n + 1;
            if (c >= 0x20) {
                if (!byte(&m)) return false;
                // The extra byte adds multiples of 32: code 0x25 followed by 2 gives 5 + 64 + 1 =
                // 70 literal bytes.
                len = n + 32 * m + 1;
            }
            if (len > size - ip || len > out_size - op) return false;
            std::memcpy(out + op, in + ip, size_t(len));
            ip += len;
            op += len;
            continue;
        }
        int32_t len;
        switch (c & 0xE0) {
            case 0x40:
                if (!byte(&o)) return false;
                len = n + 4;
                break;
            case 0x60:
                if (!byte(&m) || !byte(&o)) return false;
                len = n + 32 * m + 4;
                break;
            case 0x80:
                if (!byte(&lo) || !byte(&hi)) return false;
                o = lo | hi << 8;
                len = n + 4;
                break;
            default:  // 0xA0
                if (!byte(&m) || !byte(&lo) || !byte(&hi)) return false;
                o = lo | hi << 8;
                len = n + 32 * m + 4;
                break;
        }
        // The distance is counted from the end of the source run, so source and target never
        // overlap. With op = 10, code 0x42 and o = 3, len is 6 and from is 1: bytes 1 to 6 are
        // copied to 10 to 15.
        int32_t from = op - (o + len);
        if (from < 0 || len > out_size - op) return false;
        for (int32_t k = 0; k < len; ++k) out[op + k] = out[from + k];
        op += len;
    }
    // A map that ends early is refused too, since Decode_Blocks reads all 16,000 entries.
    return op == out_size;
}

// Each map entry covers a 2 x 2 pixel block at the same place in both pictures. Its pattern says
// which of the next stream bytes each of the eight pixels takes, so blocks of few colours use few
// bytes. Stream bytes left over after the last block are not an error.
bool Decode_Blocks(const uint8_t* s, int32_t stream_size, uint8_t* frame, const uint8_t* m) {
    int32_t pos = 0;
    for (int32_t r = 0; r < 100; ++r)
        for (int32_t k = 0; k < 160; ++k) {
            uint8_t t = m[r * 160 + k];
            // The type must be checked before it indexes Video_Patterns, which has entries up to
            // 154.
            if (t < 1 || t > 154) return false;
            const uint8_t* p = Video_Patterns[t];
            // A block uses as many stream bytes as its highest index plus one: indexes 0 0 0 0 1 1
            // 1 1 would take two bytes and give each picture's block one colour.
            int32_t run = 0;
            for (int i = 0; i < 8; ++i)
                if (p[i] + 1 > run) run = p[i] + 1;
            if (run > stream_size - pos) return false;
            const uint8_t* b = s + pos;
            for (int pic = 0; pic < 2; ++pic) {
                uint8_t* f = frame + pic * 64000;
                // For r = 1 and k = 3 the four pixels are at 646, 647, 966 and 967 of each
                // picture.
                f[(2 * r) * 320 + 2 * k] = b[p[4 * pic]];
                f[(2 * r) * 320 + 2 * k + 1] = b[p[4 * pic + 1]];
                f[(2 * r + 1) * 320 + 2 * k] = b[p[4 * pic + 2]];
                f[(2 * r + 1) * 320 + 2 * k + 1] = b[p[4 * pic + 3]];
            }
            pos += run;
        }
    return true;
}

// Allocates just the buffers that are missing, so repeated calls are harmless. If one allocation
// fails the others stay until exit_video, and Read_Chunk refuses to work because reader_ready is
// false.
const char* init_video() {
    if (!chunk) chunk = static_cast<uint8_t*>(M_Alloc(Video_Chunk_Size));
    if (!map) map = static_cast<uint8_t*>(M_Alloc(Video_Map_Size));
    if (!decoded_frame) decoded_frame = static_cast<uint8_t*>(M_Alloc(Video_Frame_Size));
    reader_ready = chunk && map && decoded_frame;
    return reader_ready ? "" : "no mem error 01";
}

int open_video(const char* path) {
    close_video();
    video_file = path ? fi_fopen(path, "rb") : nullptr;
    chunk_count = 0;
    chunks_read = 0;
    if (!video_file) return 0;
    int32_t here = File_Seek(video_file, 0, 2);
    // This needs File_Seek to return the position held before the move: the first call then gives
    // the start and the second the file's size. The division drops an incomplete last chunk, so
    // 100,000 bytes count as 2.
    chunk_count = File_Seek(video_file, here, 0) / Video_Chunk_Size;
    return 1;
}

void close_video() {
    if (video_file) fi_fclose(video_file);
    video_file = nullptr;
}

void exit_video() {
    for (uint8_t** p : {&chunk, &map, &decoded_frame})
        if (*p) {
            M_Free(*p);
            *p = nullptr;
        }
    reader_ready = false;
}

bool Read_Chunk() {
    if (!reader_ready || !video_file || chunks_read >= chunk_count) return false;
    if (fi_fread(chunk, 1, Video_Chunk_Size, video_file) != Video_Chunk_Size) return false;
    ++chunks_read;
    int32_t a = Get_LE16(chunk), b = Get_LE16(chunk + 2);
    // Keeps the pixel stream and the map in front of the sound: A + B may be at most 40,269 - 769
    // = 39,500. The sizes come from the file, so this must precede any use of them as offsets.
    if (Video_Pixel_Offset + a + b > Video_Sound_Offset) return false;
    if (!Unpack_Map(chunk + Video_Pixel_Offset + a, b, map, Video_Map_Size)) return false;
    return Decode_Blocks(chunk + Video_Pixel_Offset, a, decoded_frame, map);
}

// The pointers lead into the reader's own buffers and hold until the next Read_Chunk overwrites
// them, which is why the pump copies everything out.
void Next_Frame(uint8_t** frame, uint8_t** colours, uint8_t** sound) {
    if (Read_Chunk()) {
        *frame = decoded_frame;
        *colours = chunk + 4;
        *sound = chunk + Video_Sound_Offset;
        return;
    }
    *frame = *colours = *sound = nullptr;
}

bool Video_Alloc_Buffers() {
    host::CriticalSectionLock hold(ring_lock);
    bool ok = true;
    for (auto& b : ring) {
        if (!b.frame) b.frame = static_cast<uint8_t*>(M_Alloc(Video_Frame_Size));
        ok = ok && b.frame;
    }
    // Video_Free_Buffers takes ring_lock again while it is held here, so the lock has to allow
    // re-entry by the same thread.
    if (!ok) Video_Free_Buffers();
    ring_ok = ok;
    return ok;
}

void Video_Free_Buffers() {
    host::CriticalSectionLock hold(ring_lock);
    ring_ok = false;
    for (auto& b : ring)
        if (b.frame) {
            M_Free(b.frame);
            b.frame = nullptr;
        }
    ring_ok = false;
}

// Decodes at most one chunk a call and holds the lock throughout, so the ring cannot be freed in
// the middle of a copy.
void Video_Pump_Step(uint32_t) {
    host::CriticalSectionLock hold(ring_lock);
    if (!ring_ok) return;
    Ring_Buffer& b = ring[write_index.load()];
    if (b.picture_free.load() && b.sound_free.load() && total.load() < 0) {
        idle.store(0);
        uint8_t *frame, *colours, *sound;
        Next_Frame(&frame, &colours, &sound);
        if (!frame) {
            total.store(decoded.load());
            // The end of the file counts as a full ring, so that short videos start too.
            idle.store(1);
            return;
        }
        std::memcpy(b.frame, frame, Video_Frame_Size);
        // 248 colours of three bytes each; the rest of the 765-byte area is not used.
        std::memcpy(b.colours, colours, 744);
        std::memcpy(b.sound, sound, Video_Sound_Block);
        // The flags change only after the copies, so the player cannot take a half-filled buffer.
        b.picture_free.store(0);
        b.sound_free.store(0);
        write_index.store((write_index.load() + 1) % 4);
        decoded.fetch_add(1);
        return;
    }
    idle.store(1);
}

// Expects channel values of 0 to 63, as larger ones would spill into the neighbouring channel. At
// depth 16 the colour 63, 32, 10 becomes 31 << 11 | 32 << 5 | 5 = 0xFC05. The value is stored
// twice in the entry, so that one 32-bit write draws two pixels side by side.
void Video_Colours(const uint8_t* colours, uint32_t* table, int depth) {
    for (int j = 1; j <= 248; ++j) {
        const uint8_t* c = colours + 3 * (j - 1);
        uint32_t v = depth == 15 ? uint32_t((c[0] / 2) << 10 | (c[1] / 2) << 5 | c[2] / 2)
                                 : uint32_t((c[0] / 2) << 11 | c[1] << 5 | c[2] / 2);
        v &= 0xFFFF;
        table[j] = v | v << 16;
    }
}

void Frame_To_Screen(const uint8_t* picture, const uint32_t* table, uint8_t* surface, int32_t pitch, int depth) {
    for (int32_t i = 0; i < 240; ++i) {
        int32_t b = i * 10 / 12;
        auto* out = reinterpret_cast<uint8_t*>(surface + int64_t(2 * i) * pitch);
        for (int32_t x = 0; x < 320; ++x) {
            uint32_t v;
            if (i % 6 == 0 && i > 0) {
                uint16_t a = uint16_t(table[picture[b * 320 + x]]), c = uint16_t(table[picture[(b - 1) * 320 + x]]);
                uint16_t m = avg(a, c, depth);
                v = uint32_t(m) | uint32_t(m) << 16;
            } else {
                v = table[picture[b * 320 + x]];
            }
            Put_LE32(out + x * 4, v);
        }
    }
}

// An empty buffer is reported, but its old bytes are still copied and the index still moves on, so
// that sound and pictures keep their spacing in the ring.
void Video_Sound_Block_Copy(uint8_t* place) {
    Ring_Buffer& b = ring[sound_index];
    if (b.sound_free.load()) Debug_Sound("Buffer leer!!");
    std::memcpy(place, b.sound, Video_Sound_Block);
    b.sound_free.store(1);
    sound_index = (sound_index + 1) % 4;
}

void Play_Video(int32_t, int32_t, int32_t, const char* path) {
    init_video();
    open_video(path);
    if (ScreenRP) Bar(ScreenRP, 0, 0, 640, 480, 0);
    decoded.store(0);
    shown = 0;
    total.store(-1);
    write_index.store(0);
    show_index = sound_index = 0;
    idle.store(0);
    for (auto& b : ring) {
        b.picture_free.store(1);
        b.sound_free.store(1);
    }
    std::memset(colour_table, 0, sizeof colour_table);
    sound_buffer = static_cast<uint8_t*>(M_Alloc(14112));
    // A file without a whole chunk ends the video before it starts.
    if (sound_buffer && reader_ready && chunk_count > 0 && Video_Alloc_Buffers()) {
        Video_Pump.store(Video_Pump_Step);
        Video_Playing.store(1);
        // The background thread fills the ring; should it not come, the video gives up rather
        // than wait for ever.
        uint32_t start = host::tickCount();
        while (!idle.load() && host::tickCount() - start < 5000) {
            Pump_Messages();
            host::sleepMs(1);
        }
        Set_Video_Wave_Header();
        // Two blocks fill the 320 ms stream before it starts. This frees the sound of buffers 0
        // and 1, yet the pump leaves them alone until their pictures have been shown.
        Video_Sound_Block_Copy(sound_buffer);
        Video_Sound_Block_Copy(sound_buffer + Video_Sound_Block);
        int32_t stream = DS_Stream_Start(sound_buffer, 2 * Video_Sound_Block);
        // step counts quarters of the stream: an even step shows a chunk's first picture, an odd
        // one its second. last starts at -1 so that the first position reported counts as a
        // change.
        int step = 0, last = -1, missed = 0;
        int depth = Screen_Depth == 15 ? 15 : 16;
        // The sound paces the pictures. When its play position stands still (a device that
        // stopped, or one that plays nothing), the pictures go on by their own clock of 12.5 a
        // second, so that the video still ends.
        uint32_t last_step = host::tickCount();
        bool standing = false;
        while (total.load() != 0) {
            int q = stream >= 0 ? DS_Stream_Serve(stream) : -1;
            const uint32_t now = host::tickCount();
            bool due = false;
            if (q < 0) {
                Sleep_Ms(66);
                due = true;
            } else if (q != last) {
                last = q;
                standing = false;
                due = true;
            } else if (now - last_step >= (standing ? kPictureMs : 2 * kPictureMs)) {
                standing = true;
                due = true;
            }
            if (due) {
                last_step = now;
                Ring_Buffer& b = ring[show_index];
                // A ring that stays empty for many quarters means the decoding has stopped.
                missed = b.picture_free.load() ? missed + 1 : 0;
                if (missed > 100) break;
                if (!b.picture_free.load()) {
                    const uint8_t* picture = b.frame + (step % 2 ? 64000 : 0);
                    // Both pictures of a chunk share its colours, so the table is built once and
                    // kept for the odd step.
                    if (step % 2 == 0) Video_Colours(b.colours, colour_table, depth);
                    int32_t pitch = 0;
                    if (uint8_t* surface = Screen_Lock("Show Video", &pitch, 0, 0, 640, 480)) {
                        Frame_To_Screen(picture, colour_table, surface, pitch, depth);
                        Screen_Unlock("Show Video");
                        // The picture is shown from the next refresh on (a headless run keeps
                        // it as a frame then).
                        DD_Wait_Vbl();
                    }
                    if (step % 2 == 0) {
                        Video_Sound_Block_Copy(sound_buffer + (step == 0 ? 0 : Video_Sound_Block));
                    } else {
                        // The buffer is given back only after its second picture, since b.frame is
                        // read until then.
                        b.picture_free.store(1);
                        show_index = (show_index + 1) % 4;
                    }
                }
                // Counts chunks, not single pictures, to match total.
                if (step % 2 == 1) ++shown;
                step = (step + 1) % 4;
            } else {
                // Between quarters the player waits a little rather than spin.
                Sleep_Ms(1);
            }
            Pump_Messages();
            if (shown.load() == total.load() || Key_Pending() || Get_Buttons()) break;
        }
        Video_Playing.store(0);
        Video_Pump.store(nullptr);
        if (stream >= 0) DS_DeRegister(stream);
        host::sleepMs(300);
    }
    // The ring must go first: this clears ring_ok under the lock, so a late pump step can no
    // longer reach the file and the buffers that the next two calls release.
    Video_Free_Buffers();
    close_video();
    exit_video();
    if (sound_buffer) M_Free(sound_buffer);
    sound_buffer = nullptr;
}
