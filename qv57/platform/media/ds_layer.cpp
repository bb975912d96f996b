// The sound-buffer layer and the streamed sound (see ds_layer.h).
#include "platform/media/ds_layer.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "host/sound.h"
#include "platform/archives/arch_bytes.h"
#include "platform/system/files.h"
#include "platform/media/sound_fx.h"
#include "platform/system/trace.h"

// Keeps a table of sound buffers addressed by index, and plays a sound file too long for one
// buffer by refilling a looping buffer half by half. DS_Init must succeed before a buffer can be
// made. Digi_Stream fills a block of memory from the file and starts it; from then on
// Serve_Digi_Stream_Sound must be called regularly to read on, and Stop_Digi_Stream_Sound gives
// everything back. The layer copies from the caller's memory, so that memory must outlive the
// table entry.
uint8_t Stream_Header[44];

namespace {

// The entry owns its buffer but only borrows data, which is read again when a lost buffer is
// refilled or a stream is served.
struct Entry {
    std::unique_ptr<host::SoundBuffer> buffer;
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

std::unique_ptr<host::SoundDevice> device;
std::unique_ptr<host::SoundBuffer> primary;
Entry table[DS_Buffer_Count];

// The streamed sound.
uint8_t* stream_buffer = nullptr;
File_Handle stream_file = nullptr;
int32_t stream_entry = -1;
int32_t stream_data_offset = 44;
int32_t stream_data_size = 0;
// Kept below stream_data_size, so it serves directly as an offset into the data.
int32_t stream_read = 0;  // bytes of the data read so far, modulo its size
// Tells which half is due: false means the first half waits for its refill, true means the first
// is done and the second waits.
bool layer_flag = false;

bool valid(int32_t e) { return device && e >= 0 && e < DS_Buffer_Count && table[e].buffer; }

host::WaveFormat format_of(const uint8_t* h) {
    host::WaveFormat f;
    f.formatTag = Get_LE16(h + 20);
    f.channels = Get_LE16(h + 22);
    f.samplesPerSec = Get_LE32(h + 24);
    f.avgBytesPerSec = Get_LE32(h + 28);
    f.blockAlign = Get_LE16(h + 32);
    f.bitsPerSample = Get_LE16(h + 34);
    return f;
}

int32_t free_entry() {
    for (int32_t e = 0; e < DS_Buffer_Count; ++e)
        if (!table[e].buffer) return e;
    return -1;
}

// The caller must have checked device. The result is -1 for a full table, zero bytes or a refused
// buffer, and the entry is taken only once the buffer exists.
int32_t create(const host::WaveFormat& format, uint32_t bytes, bool streaming) {
    int32_t e = free_entry();
    if (e < 0 || bytes == 0) return -1;
    host::SoundBufferDesc desc;
    desc.flags = host::kSoundCtrlVolume | host::kSoundCtrlPan | host::kSoundCtrlFrequency |
                 (streaming ? 0 : host::kSoundStatic);
    desc.bytes = bytes;
    desc.format = format;
    std::unique_ptr<host::SoundBuffer> b;
    if (device->createBuffer(desc, b) != host::SoundResult::Ok) return -1;
    table[e].buffer = std::move(b);
    return e;
}

// Copies bytes into the buffer at offset, restoring a lost buffer once.
bool write(int32_t e, uint32_t offset, const uint8_t* data, uint32_t n) {
    host::SoundBuffer& b = *table[e].buffer;
    host::SoundLock lock;
    host::SoundResult r = b.lock(offset, n, lock);
    if (r == host::SoundResult::BufferLost) {
        b.restore();
        r = b.lock(offset, n, lock);
    }
    if (r != host::SoundResult::Ok) return false;
    std::memcpy(lock.ptr1, data, lock.bytes1);
    // The lock can hand out the range in two pieces; the second takes the bytes that follow the
    // first piece's.
    if (lock.ptr2) std::memcpy(lock.ptr2, data + lock.bytes1, lock.bytes2);
    return b.unlock(lock) == host::SoundResult::Ok;
}

// Reads the next n bytes of the stream's data into dest, going round at its end.
void read_stream(uint8_t* dest, int32_t n) {
    int32_t done = 0;
    // With 1000 bytes of data, stream_read at 900 and n = 300, the first pass reads 100 and wraps
    // to 0, the second reads 200 from the start.
    while (done < n && stream_data_size > 0) {
        int32_t left = stream_data_size - stream_read;
        int32_t piece = n - done < left ? n - done : left;
        File_Seek(stream_file, stream_data_offset + stream_read, 0);
        int32_t got = fi_fread(dest + done, 1, piece, stream_file);
        // Without this exit a failing read would keep the loop running forever, as done would no
        // longer grow.
        if (got <= 0) break;
        done += got;
        stream_read = (stream_read + got) % stream_data_size;
    }
    // What could not be read is filled with 0x80, the middle level of 8-bit samples, so no old
    // sound is left in the block.
    if (done < n) std::memset(dest + done, 0x80, size_t(n - done));
}

}  // namespace

bool DS_Ready() { return device != nullptr; }

int DS_Init() {
    device = std::make_unique<host::SoundDevice>();
    host::SoundBufferDesc desc;
    desc.flags = host::kSoundPrimaryBuffer;
    // On failure the device is dropped too, so that DS_Ready answers false and later calls turn
    // back at their device check.
    if (device->createBuffer(desc, primary) != host::SoundResult::Ok) {
        primary.reset();
        device.reset();
        return 0;
    }
    primary->play(true);
    for (auto& e : table) e = Entry();
    return 1;
}

void DS_Exit() {
    // The buffers are released before the device that created them.
    for (auto& e : table) e = Entry();
    if (primary) primary->stop();
    primary.reset();
    device.reset();
}

bool Four_CC_Equal(const void* a, const void* b) { return std::memcmp(a, b, 4) == 0; }

// Accepts only the plain 44-byte layout with "data" at offset 36; a file with further chunks
// before its data is refused. Only PCM (tag 1), mono or stereo, 8 or 16 bits passes.
bool Wave_Header_Ok(const uint8_t* h) {
    if (!h || !Four_CC_Equal(h, "RIFF") || !Four_CC_Equal(h + 8, "WAVE") || !Four_CC_Equal(h + 12, "fmt ") ||
        !Four_CC_Equal(h + 36, "data"))
        return false;
    host::WaveFormat f = format_of(h);
    return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) && (f.bitsPerSample == 8 || f.bitsPerSample == 16);
}

// Volume 100 gives 0, 80 gives -500 and 0 gives -2500; -10000 is reached at -300. The value -1 is
// special and means full volume.
int32_t DS_Volume_Scale(int32_t volume) {
    if (volume == -1) return 0;
    int32_t v = 25 * volume - 2500;
    return v < -10000 ? -10000 : v > 0 ? 0 : v;
}

int32_t DS_Create(const uint8_t* sound, int32_t volume, int32_t pan, int streaming, int32_t total) {
    if (!device || !Wave_Header_Ok(sound)) return -1;
    uint32_t size = Get_LE32(sound + 40);
    // A header that claims more data than the image holds is cut to what is there.
    if (total >= 44 && size > uint32_t(total - 44)) size = uint32_t(total - 44);
    host::WaveFormat f = format_of(sound);
    // Both derived fields are worked out anew instead of taken from the header: 16-bit stereo at
    // 22050 Hz gives 4 bytes per block and 88200 per second.
    f.blockAlign = uint16_t(f.channels * f.bitsPerSample / 8);
    f.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
    if (!host::isPlayablePcm(f)) return -1;
    int32_t e = create(f, size, streaming != 0);
    if (e < 0) return -1;
    table[e].data = sound + 44;
    table[e].size = size;
    DS_Fill(e);
    DSVol(e, volume);
    DS_Set_Pan(e, pan);
    return e;
}

// The format comes from Stream_Header, so Read_Stream_Header or Set_Video_Wave_Header must have
// filled it before. The whole buffer is filled before play starts, so both halves hold sound on
// the first round.
int32_t DS_Stream_Start(const uint8_t* data, int32_t size) {
    Debug_Sound("DS_Stream_Start 1");
    if (!device || !data || size <= 0) return -1;
    host::WaveFormat f = format_of(Stream_Header);
    f.blockAlign = uint16_t(f.channels * f.bitsPerSample / 8);
    f.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
    Debug_Sound("DS_Stream_Start 2");
    int32_t e = create(f, uint32_t(size), true);
    if (e < 0) return -1;
    Debug_Sound("DS_Stream_Start 3");
    table[e].data = data;
    table[e].size = uint32_t(size);
    DS_Fill(e);
    Debug_Sound("DS_Stream_Start 4");
    DSVol(e, -1);
    table[e].buffer->play(true);
    Debug_Sound("DS_Stream_Start 5");
    layer_flag = false;
    return e;
}

// Copies a half from the caller's memory while the other half is playing, and returns the quarter
// of the play position. With 8000 bytes, position 4500 is quarter 2 and the first half is written;
// back in quarter 0 the second half follows. Quarters 1 and 3 write nothing, so calls must come
// often enough to meet quarters 2 and 0.
int32_t DS_Stream_Serve(int32_t e) {
    if (!valid(e)) return -1;
    uint32_t p = 0, w = 0;
    table[e].buffer->getCurrentPosition(&p, &w);
    uint32_t q = table[e].size / 4;
    int32_t quarter = p >= 3 * q ? 3 : p >= 2 * q ? 2 : p >= q ? 1 : 0;
    uint32_t half = table[e].size / 2;
    if (quarter == 2 && !layer_flag) {
        // The flag changes only after a successful write, so the next call in the same quarter
        // tries again.
        if (write(e, 0, table[e].data, half)) layer_flag = true;
        else Debug_Sound("DS_Stream_Serve: Fehler 1");
    } else if (quarter == 0 && layer_flag) {
        // Subtracting half instead of using it again also covers the last byte of an odd size.
        if (write(e, half, table[e].data + half, table[e].size - half)) layer_flag = false;
        else Debug_Sound("DS_Stream_Serve: Fehler 2");
    }
    return quarter;
}

int DS_Fill(int32_t e) {
    if (!valid(e) || !table[e].data) return 0;
    return write(e, 0, table[e].data, table[e].size) ? 1 : 0;
}

void DS_Restore(int32_t e) {
    if (!valid(e)) return;
    if (table[e].buffer->status() & host::kSoundStatusBufferLost) {
        table[e].buffer->restore();
        // Restoring brings back the buffer but not its sound, so the data is copied in again.
        DS_Fill(e);
    }
}

// Returns -1 for an invalid entry, 0 when the buffer would not start and 1 when it did.
int DS_Play(int32_t e, int loop, int32_t volume, int32_t pan) {
    if (!valid(e)) return -1;
    DS_Restore(e);
    DSVol(e, volume);
    DS_Set_Pan(e, pan);
    return table[e].buffer->play(loop != 0) == host::SoundResult::Ok ? 1 : 0;
}

void DS_Stop(int32_t e) {
    if (valid(e)) table[e].buffer->stop();
}

void DSVol(int32_t e, int32_t volume) {
    if (!valid(e)) return;
    int32_t v = DS_Volume_Scale(volume);
    char text[64];
    std::snprintf(text, sizeof text, "DSVol: %d min: %d max: %d", v, -10000, 0);
    Debug_Sound(text);
    table[e].buffer->setVolume(v);
}

// Answers on the buffer's scale, where 0 is full volume, and not in the units DSVol takes; an
// invalid entry gives 0 as well.
int32_t DS_Current_Volume(int32_t e) { return valid(e) ? table[e].buffer->volume() : 0; }

void DS_Set_Pan(int32_t e, int32_t pan) {
    if (!valid(e)) return;
    table[e].buffer->setPan(pan < -10000 ? -10000 : pan > 10000 ? 10000 : pan);
}

int32_t DS_Get_Position(int32_t e) {
    if (!valid(e)) return -1;
    uint32_t p = 0, w = 0;
    table[e].buffer->getCurrentPosition(&p, &w);
    return int32_t(p);
}

// Frees the entry for the next create; the memory behind data stays with its owner.
void DS_DeRegister(int32_t e) {
    if (!valid(e)) return;
    Debug_Sound("DS_DeRegister");
    table[e].buffer->stop();
    table[e] = Entry();
}

// Returns 1 while playing, -1 without a device, and 0 for a stopped or lost buffer, an empty entry
// or an index out of range.
int DS_Get_Status(int32_t e) {
    if (!device) return -1;
    if (e < 0 || e >= DS_Buffer_Count) {
        Debug_Sound("Ung\x81ltiger Handle");
        return 0;
    }
    if (!table[e].buffer) {
        Debug_Sound("lpDS_buffer nicht belegt");
        return 0;
    }
    uint32_t s = table[e].buffer->status();
    if (s & host::kSoundStatusBufferLost) {
        Debug_Sound("GetStatus: Bufferlost");
        return 0;
    }
    return (s & (host::kSoundStatusPlaying | host::kSoundStatusLooping)) ? 1 : 0;
}

int DS_Count() { return DS_Buffer_Count; }

int32_t Read_Stream_Header(const char* path) {
    File_Handle f = path ? fi_fopen(path, "rb") : nullptr;
    if (!f) return -1;
    uint8_t h[44];
    int32_t got = fi_fread(h, 1, 44, f);
    fi_fclose(f);
    if (got != 44 || !Wave_Header_Ok(h)) return -1;
    // Copied only after the check, so a bad file leaves the previous header in place.
    std::memcpy(Stream_Header, h, 44);
    return 44;
}

// Describes 8-bit mono at 22050 Hz for a stream that has no file header. The lengths at 4 and 16
// stay 0, since neither Wave_Header_Ok nor format_of reads them.
void Set_Video_Wave_Header() {
    uint8_t* h = Stream_Header;
    std::memcpy(h, "RIFF", 4);
    Put_LE32(h + 4, 0);
    std::memcpy(h + 8, "WAVE", 4);
    std::memcpy(h + 12, "fmt ", 4);
    Put_LE32(h + 16, 0);
    Put_LE16(h + 20, 1);
    Put_LE16(h + 22, 1);
    Put_LE32(h + 24, 22050);
    Put_LE32(h + 28, 22050);
    Put_LE16(h + 32, 1);
    Put_LE16(h + 34, 8);
    std::memcpy(h + 36, "data", 4);
    Put_LE32(h + 40, 7056);
}

int32_t Digi_Stream(const char* path, int32_t start, int32_t, int32_t volume, int32_t* size_out, int32_t) {
    // A stream_buffer that is set means a stream is running; it must be stopped before another can
    // start.
    if (NoDigiSound || DigiSoundOff || !device || stream_buffer) return -1;
    if (Read_Stream_Header(path) != 44) return -1;
    stream_file = fi_fopen(path, "rb");
    if (!stream_file) return -1;
    // The stream plays the file's sound data, from behind its header, in order and round again
    // at its end; both halves start as not yet refilled.
    int32_t here = File_Seek(stream_file, 0, 2);
    int32_t file_size = File_Seek(stream_file, here, 0);
    stream_data_offset = 44;
    stream_data_size = int32_t(Get_LE32(Stream_Header + 40));
    // A header may claim more data than the file has; the cut keeps the wrap point inside the
    // file.
    if (stream_data_size > file_size - 44) stream_data_size = file_size - 44;
    // The start offset runs round the data, so that any file serves any offset; whole samples.
    stream_read = start > 0 && stream_data_size > 0 ? (start % stream_data_size) & ~3 : 0;
    stream_buffer = new uint8_t[Stream_Buffer_Size];
    if (size_out) *size_out = Stream_Buffer_Size;
    read_stream(stream_buffer, Stream_Buffer_Size);
    stream_entry = DS_Stream_Start(stream_buffer, Stream_Buffer_Size);
    if (stream_entry < 0) {
        // The file and the block exist by now; leaving them would make every later start fail at
        // the stream_buffer check.
        Stop_Digi_Stream_Sound();
        return -1;
    }
    Sound_Slot& slot = Sound_Slots[Sound_Stream_Slot];
    slot.data = stream_buffer;
    slot.size = Stream_Buffer_Size;
    slot.handle = stream_entry;
    // The stream starts at full volume; the wanted one is set through the slot, which therefore
    // gets its handle first.
    Set_Digi_Volume(Sound_Stream_Slot, volume);
    return Sound_Stream_Slot;
}

void Serve_Digi_Stream_Sound() {
    if (!stream_buffer || stream_entry < 0 || NoDigiSound) return;
    uint32_t p = uint32_t(DS_Get_Position(stream_entry));
    uint32_t q = Stream_Buffer_Size / 4;
    int32_t quarter = p >= 3 * q ? 3 : p >= 2 * q ? 2 : p >= q ? 1 : 0;
    // The reader fills the half that has just finished playing, then the layer hands it on.
    if (quarter == 2 && !layer_flag) read_stream(stream_buffer, Stream_Buffer_Size / 2);
    // The conditions match those in DS_Stream_Serve, which then copies the fresh half out of this
    // same block.
    if (quarter == 0 && layer_flag) read_stream(stream_buffer + Stream_Buffer_Size / 2, Stream_Buffer_Size / 2);
    DS_Stream_Serve(stream_entry);
}

void Stop_Digi_Stream_Sound() {
    Debug_Sound("Stop_Digi_Stream_Sound 1");
    // The table entry points into stream_buffer, so it goes before the block is deleted.
    if (stream_entry >= 0) DS_DeRegister(stream_entry);
    stream_entry = -1;
    Debug_Sound("Stop_Digi_Stream_Sound 2");
    delete[] stream_buffer;
    stream_buffer = nullptr;
    if (stream_file) fi_fclose(stream_file);
    stream_file = nullptr;
    // Clears the slot's pointer to the deleted block.
    Sound_Slots[Sound_Stream_Slot] = Sound_Slot();
    layer_flag = false;
    Debug_Sound("Stop_Digi_Stream_Sound 3");
}
