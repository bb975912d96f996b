// Sound effects and samples (see sound_fx.h).
#include "platform/media/sound_fx.h"

#include <cstdio>
#include <cstring>

#include "platform/media/ds_layer.h"
#include "platform/system/files.h"
#include "platform/system/memory.h"
#include "platform/system/program_main.h"
#include "platform/system/shell.h"
#include "platform/system/trace.h"

// Plays WAV images through the device layer, with the state of each sound in one slot table where
// a null data pointer marks a free slot. Get_Free_Voice allocates a voice's memory; the play
// function then fills it, makes a buffer with DS_Create, stores the handle and starts it. A
// finished voice keeps its memory until a later call collects, replaces or stops it. Sound_Start
// or Sound_Init comes first; when the device fails there, NoDigiSound is set and later play calls
// return -1.
Sound_Slot Sound_Slots[Sound_Slot_Count];
int32_t NoDigiSound = 0;
// Blocks Play_Digi_File and Load_Digi_Sample; Play_Digi_Sample asks only NoDigiSound.
int32_t DigiSoundOff = 0;

namespace {

bool started = false;
bool disabled = false;
bool off_flag = false;

// Gives back the device buffer before the memory it was made from, then resets the slot, so that
// handle is -1 again and a second call does nothing.
void free_slot(int32_t s) {
    Sound_Slot& slot = Sound_Slots[s];
    if (slot.handle >= 0) Release_Voice_Buffer(slot.handle);
    if (slot.data) M_Free(slot.data);
    slot = Sound_Slot();
}

void collect_finished() {
    for (int32_t v = 0; v < Sound_Voices; ++v)
        if (Sound_Slots[v].data && DS_Get_Status(Sound_Slots[v].handle) != 1) {
            Debug_Sound("Stop bei Garbage");
            free_slot(v);
        }
}

// Needs an empty slot: an old data pointer would be lost here. When the pool has no room the slot
// stays empty.
bool take(int32_t v, int32_t n, int32_t priority) {
    auto* data = static_cast<uint8_t*>(M_Alloc(n));
    if (!data) return false;
    Sound_Slots[v].data = data;
    Sound_Slots[v].size = n;
    Sound_Slots[v].priority = priority;
    return true;
}

// Relies on File_Seek returning the position held before the move: the first call goes to the end
// and gives the old place, the second goes back there and gives the end, which is the length.
int32_t file_size(File_Handle f) {
    int32_t here = File_Seek(f, 0, 2);
    return File_Seek(f, here, 0);
}

}  // namespace

int32_t File_Size(File_Handle f) { return f ? file_size(f) : 0; }

void Sound_Reset() {
    // The stream's slot is left to Stop_Digi_Stream_Sound. Both steps come before DS_Exit, while
    // the device still exists.
    for (int32_t s = 0; s < Sound_Slot_Count; ++s)
        if (s != Sound_Stream_Slot) free_slot(s);
    Stop_Digi_Stream_Sound();
    DS_Exit();
    NoDigiSound = DigiSoundOff = 0;
    started = disabled = off_flag = false;
}

void Sound_Start(int32_t) {
    started = true;
    if (Param_NoSound) {
        NoDigiSound = 1;
        Debug_Sound("NoDigiSound==1");
        return;
    }
    Sound_Init();
}

int32_t Sound_Init() {
    if (!disabled && DS_Init()) return 1;
    started = true;
    NoDigiSound = 1;
    DigiSoundOff = 1;
    off_flag = true;
    return -1;
}

void Sound_Exit() {
    Stop_All_Voices();
    DS_Exit();
}

// Returns a voice with n bytes allocated but not yet filled and without a handle, or -1. An empty
// voice is preferred, and if its allocation fails no playing sound is stopped for it.
int32_t Get_Free_Voice(int32_t n, int32_t priority) {
    if (NoDigiSound || n <= 0) return -1;
    collect_finished();
    for (int32_t v = 0; v < Sound_Voices; ++v)
        if (!Sound_Slots[v].data) return take(v, n, priority) ? v : -1;
    // Catches a voice that ended after collect_finished looked at it.
    for (int32_t v = 0; v < Sound_Voices; ++v)
        if (DS_Get_Status(Sound_Slots[v].handle) != 1) {
            Debug_Sound("!!!=IS_PLAYING!!!: Stop");
            free_slot(v);
            if (take(v, n, priority)) return v;
        }
    // Takes the first voice that qualifies, not the least important: with priorities 5, 3, 1 a
    // request of 3 stops the second. If the allocation still fails, the search goes on and may
    // stop further voices.
    for (int32_t v = 0; v < Sound_Voices; ++v)
        if (Sound_Slots[v].priority <= priority) {
            Debug_Sound("!!Priorit\x84t!!!: Stop");
            free_slot(v);
            if (take(v, n, priority)) return v;
        }
    return -1;
}

// The result is -1 on every path, also when the sound plays, so it cannot be used as a voice
// number.
int32_t Play_Digi_File(const char* path, int32_t priority, int32_t, int32_t pan, int32_t volume) {
    if (NoDigiSound) {
        Debug_Sound("NoDigiSound==1");
        return -1;
    }
    if (DigiSoundOff) {
        Debug_Sound("DigiSoundOff==1");
        return -1;
    }
    File_Handle f = path ? fi_fopen(path, "rb") : nullptr;
    if (!f) {
        Debug_Sound("Fehler beim Laden");
        return -1;
    }
    int32_t n = file_size(f);
    int32_t v = Get_Free_Voice(n, priority);
    if (v < 0) {
        Debug_Sound("Kein Freier Soundbuffer");
    } else {
        int32_t got = fi_fread(Sound_Slots[v].data, 1, n, f);
        // The count really read is passed on, so a data size in the header that exceeds it is cut.
        int32_t handle = DS_Create(Sound_Slots[v].data, volume, pan, 0, got);
        if (handle < 0) {
            free_slot(v);
        } else {
            Sound_Slots[v].handle = handle;
            DS_Play(handle, 0, volume, pan);
        }
    }
    fi_fclose(f);
    return -1;
}

int32_t Load_Digi_Sample(const char* path) {
    if (NoDigiSound || DigiSoundOff || !path) return -1;
    int32_t slot = -1;
    for (int32_t s = Sound_Voices; s < Sound_Stream_Slot; ++s)
        if (!Sound_Slots[s].data) {
            slot = s;
            break;
        }
    if (slot < 0) return -1;
    File_Handle f = fi_fopen(path, "rb");
    if (!f) return -1;
    int32_t n = file_size(f);
    auto* data = n > 0 ? static_cast<uint8_t*>(M_Alloc(n)) : nullptr;
    if (data) {
        int32_t got = fi_fread(data, 1, n, f);
        Sound_Slots[slot].data = data;
        Sound_Slots[slot].size = got;
    }
    fi_fclose(f);
    return data ? slot : -1;
}

// Returns the playing voice, 0 to 7, which is what Stop_Digi_Sound and Voice_Status take, not the
// sample's slot.
int32_t Play_Digi_Sample(int32_t slot, int32_t priority, int32_t loop, int32_t pan, int32_t volume) {
    if (NoDigiSound || slot < Sound_Voices || slot > Sound_Stream_Slot || !Sound_Slots[slot].data) return -1;
    const Sound_Slot& sample = Sound_Slots[slot];
    int32_t v = Get_Free_Voice(sample.size, priority);
    if (v < 0) return -1;
    // The voice gets its own copy because free_slot frees a voice's data; the loaded sample stays
    // for the next play and may itself be freed meanwhile.
    std::memcpy(Sound_Slots[v].data, sample.data, size_t(sample.size));
    int32_t handle = DS_Create(Sound_Slots[v].data, volume, pan, 0, sample.size);
    if (handle < 0) {
        free_slot(v);
        return -1;
    }
    Sound_Slots[v].handle = handle;
    DS_Play(handle, loop, volume, pan);
    Sound_Slots[v].sample = 1;
    if (volume >= 0) Set_Digi_Volume(v, volume);
    if (Debug_Line_Wanted(3)) {
        char text[40];
        std::snprintf(text, sizeof text, "Sample-freq: %d", static_cast<int>(Sound_Slots[v].rate));
        Debug_Sound(text);
    }
    return v;
}

int32_t Free_Digi_Sample(int32_t slot) {
    if (slot >= Sound_Voices && slot <= Sound_Stream_Slot) free_slot(slot);
    return -1;
}

int32_t Stop_Digi_Sound(int32_t voice) {
    if (NoDigiSound || voice < 0 || voice >= Sound_Voices) return -1;
    collect_finished();
    if (Sound_Slots[voice].data) {
        Debug_Sound("Stop bei Stop_Digi");
        free_slot(voice);
    }
    return -1;
}

void Stop_All_Voices() {
    for (int32_t v = 0; v < Sound_Voices; ++v)
        if (Sound_Slots[v].data) free_slot(v);
}

// 3 means playing, but also that the device is not set up; 0 is a finished, empty or invalid
// voice.
int32_t Voice_Status(int32_t voice) {
    if (!DS_Ready()) return 3;
    if (voice < 0 || voice >= Sound_Voices || !Sound_Slots[voice].data) return 0;
    return DS_Get_Status(Sound_Slots[voice].handle) == 1 ? 3 : 0;
}

// DS_Ready is asked as well because Voice_Status answers 3 without a device, which would keep the
// loop running for ever.
void Wait_Voice(int32_t voice) {
    while (Voice_Status(voice) == 3 && DS_Ready()) Pump_Messages();
}

void Set_Digi_Volume(int32_t slot, int32_t volume) {
    if (slot < 0 || slot >= Sound_Slot_Count) return;
    if (Debug_Line_Wanted(3)) {
        char text[32];
        std::snprintf(text, sizeof text, "Vol: %d", static_cast<int>(volume));
        Debug_Sound(text);
    }
    DSVol(Sound_Slots[slot].handle, volume);
}

// Counts 50 units for 22050 bytes of the whole image, header included, rounded down: 44100 bytes
// give 100. The product is 64-bit since size * 50 passes the 32-bit range above about 42.9 million
// bytes.
int32_t Sample_Length(int32_t slot) {
    if (slot < 0 || slot >= Sound_Slot_Count) return 0;
    return int32_t(int64_t(Sound_Slots[slot].size) * 50 / 22050);
}

void Release_Voice_Buffer(int32_t handle) {
    if (!NoDigiSound && handle >= 0) DS_DeRegister(handle);
}
