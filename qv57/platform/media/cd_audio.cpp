// CD audio over the host's CD device. The old program opened and closed the device around each
// command while the drive went on playing; here the device stays open between calls, since
// closing it would end the music.
#include "platform/media/cd_audio.h"

#include <memory>

#include "host/cd_audio.h"
#include "host/files.h"

int32_t CD_Base_Track = 1;
int32_t CD_Music_Off_Flag = 0;
int32_t CD_Last_Track = 0;

namespace {

std::unique_ptr<host::CdAudio> device;

// Opens the device when needed; false when there is no disc with audio tracks.
bool open_device() {
    if (!device) device = std::make_unique<host::CdAudio>(host::resolvePath(std::string(1, host::cdDriveLetter()) + ":\\"));
    if (!device->isOpen() && device->open() != host::CdResult::Ok) return false;
    return device->trackCount() > 1;
}

}  // namespace

int32_t CD_Play_Track(int32_t n) {
    if (CD_Music_Off_Flag) return CD_Music_Off;
    uint32_t t = uint8_t(CD_Base_Track + n);
    if (!open_device()) return CD_No_Device;
    device->setTimeFormat(host::CdTimeFormat::Tmsf);
    // Track 12 plays on to the end of the disc; every other track plays alone.
    if (device->playTracks(t, t == 12 ? 0 : t + 1, false) != host::CdResult::Ok) return CD_Failed;
    CD_Last_Track = int32_t(t);
    (void)device->trackLength(t);
    return CD_Done;
}

int32_t CD_Stop() {
    if (CD_Music_Off_Flag) return CD_Music_Off;
    if (!open_device()) return CD_No_Device;
    return device->stop(true) == host::CdResult::Ok ? CD_Done : CD_Failed;
}

int32_t CD_Stop_Wrap() {
    CD_Stop();
    return 0;
}

int32_t CD_Current_Track() {
    if (CD_Music_Off_Flag) return 0;
    if (!open_device()) return CD_No_Device;
    return int32_t(device->currentTrack()) - CD_Base_Track;
}

int32_t CD_Off() {
    CD_Base_Track = 1;
    return 1;
}

void CD_Release() {
    if (device) device->close();
    device.reset();
}

host::CdAudio* CD_Device() { return device.get(); }
