// CD audio: stands in for the MCI "cdaudio" device.
//
// The disc is the CD folder of the installation set. Track 1 is the data track; the audio
// tracks are the files `Music/TrackNN.*` (names matched without regard to case, any format
// FFmpeg decodes), numbered from 02 without a gap: the first missing number ends the disc. A
// disc without track files still opens and holds only the data track, so a program starts
// without music.
//
// Positions follow the MCI time formats, packed the same way:
// - MSF: minute | second << 8 | frame << 16, from the start of the disc (75 frames a second);
// - TMSF: track | minute << 8 | second << 16 | frame << 24, from the start of the track;
// - milliseconds from the start of the disc.
// Track lengths are given in MSF in both MSF and TMSF formats, as MCI gives them.
//
// Playing decodes the tracks and hands them to the process's mixer on the CD mixer line.
// A play or stop asked "with notify" reports its end through the notify callback, exactly
// once: successful at the end of the range, superseded when another command with notify
// replaces it, aborted when a stop, pause or a play without notify ends it, failure when the
// tracks cannot be decoded. The callback (the window posts it as its CD-notify message) may
// run on the audio thread; it must not call back into this object synchronously.
//
// Thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace host {

inline constexpr uint32_t kCdFramesPerSecond = 75;

// Notify flags (the MCI values).
inline constexpr uint32_t kCdNotifySuccessful = 0x1;
inline constexpr uint32_t kCdNotifySuperseded = 0x2;
inline constexpr uint32_t kCdNotifyAborted = 0x4;
inline constexpr uint32_t kCdNotifyFailure = 0x8;

enum class CdTimeFormat { Msf, Tmsf, Milliseconds };
enum class CdMode { NotReady, Stopped, Playing, Paused };

enum class CdResult {
    Ok,
    NotOpen,    ///< open() first
    NotReady,   ///< the disc is out
    BadTrack,   ///< no such track, or a position outside the disc
    DataTrack,  ///< the data track holds no sound
    Failed,     ///< a track file could not be decoded
};

constexpr uint32_t makeMsf(uint32_t minute, uint32_t second, uint32_t frame) {
    return (minute & 0xFF) | (second & 0xFF) << 8 | (frame & 0xFF) << 16;
}
constexpr uint32_t makeTmsf(uint32_t track, uint32_t minute, uint32_t second, uint32_t frame) {
    return (track & 0xFF) | (minute & 0xFF) << 8 | (second & 0xFF) << 16 | (frame & 0xFF) << 24;
}
constexpr uint32_t msfMinute(uint32_t msf) {
    return msf & 0xFF;
}
constexpr uint32_t msfSecond(uint32_t msf) {
    return (msf >> 8) & 0xFF;
}
constexpr uint32_t msfFrame(uint32_t msf) {
    return (msf >> 16) & 0xFF;
}
constexpr uint32_t tmsfTrack(uint32_t tmsf) {
    return tmsf & 0xFF;
}
constexpr uint32_t tmsfMinute(uint32_t tmsf) {
    return (tmsf >> 8) & 0xFF;
}
constexpr uint32_t tmsfSecond(uint32_t tmsf) {
    return (tmsf >> 16) & 0xFF;
}
constexpr uint32_t tmsfFrame(uint32_t tmsf) {
    return (tmsf >> 24) & 0xFF;
}
/// MSF of a count of CD frames.
constexpr uint32_t framesToMsf(uint32_t frames) {
    return makeMsf(frames / (60 * kCdFramesPerSecond), frames / kCdFramesPerSecond % 60,
                   frames % kCdFramesPerSecond);
}
constexpr uint32_t msfToFrames(uint32_t msf) {
    return (msfMinute(msf) * 60 + msfSecond(msf)) * kCdFramesPerSecond + msfFrame(msf);
}

struct CdTrack {
    uint32_t number = 0;
    bool audio = false;
    uint32_t startFrame = 0;  ///< CD frames from the start of the disc
    uint32_t lengthFrames = 0;
    std::filesystem::path file;  ///< empty for the data track
};

class CdAudio {
public:
    using NotifyFn = std::function<void(uint32_t flags, uint32_t deviceId)>;

    /// The disc in `cdFolder`; nothing is read before open().
    explicit CdAudio(std::filesystem::path cdFolder);
    ~CdAudio();
    CdAudio(const CdAudio&) = delete;
    CdAudio& operator=(const CdAudio&) = delete;

    /// Reads the track table (at least the data track); stops and rereads when already open.
    CdResult open();
    /// Stops and closes; a pending notify is aborted.
    void close();
    bool isOpen() const;
    /// A non-zero id, new at each open (the device id that notifications carry).
    uint32_t deviceId() const;

    void setTimeFormat(CdTimeFormat format);

    /// Tracks on the disc, the data track included; 0 when not open or not ready.
    uint32_t trackCount() const;
    /// Track `number` (1-based); nullopt when there is none.
    std::optional<CdTrack> track(uint32_t number) const;
    /// Start of a track in the time format (TMSF: the track number with zero time).
    std::optional<uint32_t> trackStart(uint32_t number) const;
    /// Length of a track: MSF in MSF and TMSF formats, else milliseconds.
    std::optional<uint32_t> trackLength(uint32_t number) const;
    /// Length of the whole disc in the same way.
    uint32_t discLength() const;

    /// Plays from `from` (default: the current position) to `to` (default: the end of the
    /// disc), positions in the time format.
    CdResult play(std::optional<uint32_t> from, std::optional<uint32_t> to, bool notify);
    /// Plays from the start of track `from` to the start of track `to` (0: to the end).
    CdResult playTracks(uint32_t from, uint32_t to, bool notify);
    CdResult pause();
    /// Goes on from where pause() stopped.
    CdResult resume();
    CdResult stop(bool notify = false);

    CdMode mode() const;
    /// The position now, in the time format.
    uint32_t position() const;
    /// The track the position lies in.
    uint32_t currentTrack() const;

    /// Where notifications go (replaces the previous callback).
    void setNotifyCallback(NotifyFn fn);
    /// Called when a disc arrives (insertDisc), like the device-arrival message.
    void setArrivalCallback(std::function<void()> fn);
    /// Takes the disc out: playing stops (a pending notify is aborted), the mode is not ready.
    void ejectDisc();
    /// Puts it back: the track table is read again and the arrival callback runs.
    void insertDisc();

    struct State;

private:
    std::shared_ptr<State> m_state;
};

}  // namespace host
