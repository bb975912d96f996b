// The virtual CD: a folder of track files played through the mixer's CD line.
#include "host/cd_audio.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "common/audio_core.h"
#include "common/ffmpeg_audio.h"

namespace host {

namespace fs = std::filesystem;
using detail::AudioCore;

namespace {

// The data track: a fixed length, starting after the two-second lead-in as on a real disc.
constexpr uint32_t kLeadInFrames = 2 * kCdFramesPerSecond;
// At the CD standard's 75 frames per second, this track covers frames 150 to 449, so the first
// audio track starts at frame 450.
constexpr uint32_t kDataTrackFrames = 4 * kCdFramesPerSecond;
constexpr uint32_t kMaxTracks = 99;

std::atomic<uint32_t> g_nextDeviceId{1};

// The cast to unsigned char matters: std::tolower is undefined for the negative values a plain
// char can hold.
std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

/// The track files by number, "Music/TrackNN.*" in any case.
std::map<uint32_t, fs::path> findTrackFiles(const fs::path& folder) {
    std::map<uint32_t, fs::path> files;
    // Errors go into this code instead of being thrown, so a missing or unreadable folder gives an
    // empty map and thus a disc with only the data track.
    std::error_code ec;
    for (const auto& dir : fs::directory_iterator(folder, ec)) {
        if (!dir.is_directory(ec) || lower(dir.path().filename().string()) != "music") continue;
        std::vector<fs::path> names;
        for (const auto& f : fs::directory_iterator(dir.path(), ec))
            if (f.is_regular_file(ec)) names.push_back(f.path());
        // Directory order is unspecified. Sorting makes the choice repeatable when two files share
        // a number: emplace keeps the first, so Track02.mp3 wins over Track02.ogg.
        std::sort(names.begin(), names.end());
        for (const auto& p : names) {
            const std::string stem = lower(p.stem().string());
            // The stem must be "track" and exactly two digits: "track02" passes, while "track2"
            // and "track002" are skipped.
            if (stem.size() != 7 || stem.compare(0, 5, "track") != 0 ||
                !std::isdigit(static_cast<unsigned char>(stem[5])) ||
                !std::isdigit(static_cast<unsigned char>(stem[6])))
                continue;
            const uint32_t n = static_cast<uint32_t>((stem[5] - '0') * 10 + (stem[6] - '0'));
            // Number 1 is refused because readTracks() gives it to the data track.
            if (n >= 2 && n <= kMaxTracks) files.emplace(n, p);
        }
    }
    return files;
}

}  // namespace

// Held by shared_ptr so that a stream's callback can keep a weak reference and do nothing once the
// CdAudio is gone.
struct CdAudio::State : std::enable_shared_from_this<CdAudio::State> {
    // Guards all the fields below. Where the audio core's mutex is needed too, it is taken after
    // this one; keep that order to avoid a deadlock.
    mutable std::recursive_mutex mutex;
    fs::path folder;
    bool open = false;
    bool inserted = true;
    uint32_t deviceId = 0;
    CdTimeFormat format = CdTimeFormat::Msf;
    std::vector<CdTrack> tracks;

    std::shared_ptr<detail::Stream> stream;
    // Raised by each halt(). A stream's callback remembers the value it was started with, so a
    // late event from a replaced stream is told apart in onStream().
    uint64_t generation = 0;
    bool playing = false;
    bool paused = false;
    uint32_t playStart = 0;  ///< CD frame where the stream begins
    uint32_t playEnd = 0;
    // The position reported while nothing plays, and the place where play() starts when it gets no
    // start position.
    uint32_t stoppedAt = kLeadInFrames;
    bool notifyPending = false;

    NotifyFn notify;
    std::function<void()> arrival;

    /// Notifications to send once the lock is left.
    std::vector<uint32_t> outbox;

    // With no tracks read yet this is the end of the lead-in, which makes the disc length zero.
    uint32_t discEnd() const {
        return tracks.empty() ? kLeadInFrames : tracks.back().startFrame + tracks.back().lengthFrames;
    }

    // Derives the position from what the mixer has consumed: after kMixRate consumed frames it
    // stands 75 CD frames past playStart. While paused, playing stays true, so this path is still
    // used. The result is capped at playEnd.
    uint32_t currentFrame() const {
        if (!playing) return stoppedAt;
        uint64_t consumed = 0;
        {
            std::lock_guard lock(AudioCore::get().mutex());
            consumed = stream ? stream->consumedFrames : 0;
        }
        const uint64_t f = playStart + consumed * kCdFramesPerSecond / detail::kMixRate;
        return static_cast<uint32_t>(std::min<uint64_t>(f, playEnd));
    }

    // Ranges are half-open, so the disc's end lies in no track and falls back to the last one; a
    // frame in the lead-in falls back to the first. The pointer is valid only until readTracks()
    // rebuilds the list.
    const CdTrack* trackAt(uint32_t frame) const {
        for (const auto& t : tracks)
            if (frame >= t.startFrame && frame < t.startFrame + t.lengthFrames) return &t;
        return tracks.empty() ? nullptr
                              : (frame < tracks.front().startFrame ? &tracks.front() : &tracks.back());
    }

    uint32_t encode(uint32_t frame) const {
        switch (format) {
            case CdTimeFormat::Msf:
                return framesToMsf(frame);
            case CdTimeFormat::Milliseconds:
                return static_cast<uint32_t>(uint64_t{frame} * 1000 / kCdFramesPerSecond);
            // The time counts from the start of the track: with track 2 starting at frame 450,
            // frame 5025 is 4575 frames in, giving track 2, 1 minute, 1 second, 0 frames.
            case CdTimeFormat::Tmsf: {
                const CdTrack* t = trackAt(frame);
                if (!t) return 0;
                const uint32_t rel = frame > t->startFrame ? frame - t->startFrame : 0;
                const uint32_t msf = framesToMsf(rel);
                return makeTmsf(t->number, msfMinute(msf), msfSecond(msf), msfFrame(msf));
            }
        }
        return 0;
    }

    /// A position of the time format as a CD frame; nullopt when it is not on the disc.
    std::optional<uint32_t> decode(uint32_t value) const {
        uint64_t frame = 0;
        switch (format) {
            case CdTimeFormat::Msf:
                if (msfSecond(value) > 59 || msfFrame(value) >= kCdFramesPerSecond) return std::nullopt;
                frame = msfToFrames(value);
                break;
            case CdTimeFormat::Milliseconds:
                // Widened to 64 bits before multiplying, since a large millisecond value times 75
                // would overflow 32 bits. The division rounds down: 20 ms is frame 1.
                frame = uint64_t{value} * kCdFramesPerSecond / 1000;
                break;
            case CdTimeFormat::Tmsf: {
                const uint32_t n = tmsfTrack(value);
                if (tmsfSecond(value) > 59 || tmsfFrame(value) >= kCdFramesPerSecond) return std::nullopt;
                // One past the last track means the end of the disc.
                if (n == tracks.size() + 1 && (value >> 8) == 0) return discEnd();
                if (n < 1 || n > tracks.size()) return std::nullopt;
                // Shifting out the track byte leaves the minute, second and frame in MSF layout.
                // An offset beyond this track's length is accepted and lands in a later track, as
                // long as it stays on the disc.
                frame = tracks[n - 1].startFrame + msfToFrames(value >> 8);
                break;
            }
        }
        // The end of the disc itself is a valid position, so it can serve as the end of a play
        // range.
        if (frame > discEnd()) return std::nullopt;
        return static_cast<uint32_t>(frame);
    }

    // Queues the result of the pending command at most once; without a pending one it does
    // nothing. The caller must still flush() to have it sent.
    void endNotify(uint32_t flags) {
        if (!notifyPending) return;
        notifyPending = false;
        outbox.push_back(flags);
    }

    void dropStream() {
        if (!stream) return;
        std::lock_guard lock(AudioCore::get().mutex());
        AudioCore::get().removeStream(stream.get());
        stream.reset();
    }

    // The position must be taken first, because currentFrame() needs the stream and the playing
    // flag that are cleared next. A pending notification is left alone: callers end it themselves
    // with the flag that fits.
    void halt() {
        stoppedAt = currentFrame();
        dropStream();
        playing = false;
        paused = false;
        ++generation;
    }

    // Numbers run without gaps, so the track numbered n is always at tracks[n - 1], which the
    // lookups rely on. With files for 2, 3 and 5, the disc ends after track 3.
    void readTracks() {
        tracks.clear();
        tracks.push_back(CdTrack{1, false, kLeadInFrames, kDataTrackFrames, {}});
        const auto files = findTrackFiles(folder);
        uint32_t start = kLeadInFrames + kDataTrackFrames;
        for (uint32_t n = 2; files.count(n); ++n) {
            uint64_t ms = 0;
            if (!detail::probeAudioLength(files.at(n), ms)) break;  // an undecodable file ends the disc
            // Rounds up so that a partial last frame still counts: 1001 ms is 75.075 frames and
            // becomes 76.
            const auto frames = static_cast<uint32_t>((ms * kCdFramesPerSecond + 999) / 1000);
            tracks.push_back(CdTrack{n, true, start, frames, files.at(n)});
            start += frames;
        }
    }

    /// Sends what the outbox holds; call with the lock not held.
    void flush(std::unique_lock<std::recursive_mutex>& lock) {
        // Everything needed is copied under the lock, then the callback runs without it, so it may
        // call back into the CD. The lock is no longer held on return, so callers must not touch
        // the state afterwards. With no callback set, the queued flags are dropped.
        std::vector<uint32_t> out;
        out.swap(outbox);
        const NotifyFn fn = notify;
        const uint32_t id = deviceId;
        lock.unlock();
        if (fn)
            for (uint32_t flags : out) fn(flags, id);
    }

    void onStream(uint64_t gen, detail::StreamEvent ev) {
        if (ev != detail::StreamEvent::Drained) return;
        std::unique_lock lock(mutex);
        // The stream was halted or replaced before its event got the lock; acting on it would stop
        // the newer playback.
        if (gen != generation || !playing) return;
        // Set to the exact end rather than computed from the consumed count, so that a following
        // play() without a start goes on from there.
        stoppedAt = playEnd;
        dropStream();
        playing = false;
        paused = false;
        endNotify(kCdNotifySuccessful);
        flush(lock);
    }
};

CdAudio::CdAudio(std::filesystem::path cdFolder) : m_state(std::make_shared<State>()) {
    m_state->folder = std::move(cdFolder);
}

CdAudio::~CdAudio() {
    close();
}

namespace {
// Callers run this before they lock the state, so that a stream event raised on another thread
// meanwhile can still take the state's mutex in onStream().
void syncMixer() {
    AudioCore::get().driver();
    AudioCore::get().sync();
}
}  // namespace

// Opening again while open stops playback and ends a pending notification as aborted. Each call
// rereads the folder, takes a new device id and goes back to the start of the disc.
CdResult CdAudio::open() {
    syncMixer();
    std::unique_lock lock(m_state->mutex);
    State& s = *m_state;
    if (s.open) {
        s.halt();
        s.endNotify(kCdNotifyAborted);
    }
    s.readTracks();
    s.open = true;
    s.deviceId = g_nextDeviceId++;
    s.stoppedAt = kLeadInFrames;
    s.flush(lock);
    return CdResult::Ok;
}

void CdAudio::close() {
    syncMixer();
    std::unique_lock lock(m_state->mutex);
    State& s = *m_state;
    if (!s.open) return;
    s.halt();
    s.endNotify(kCdNotifyAborted);
    s.open = false;
    s.flush(lock);
}

bool CdAudio::isOpen() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->open;
}

uint32_t CdAudio::deviceId() const {
    std::lock_guard lock(m_state->mutex);
    return m_state->deviceId;
}

void CdAudio::setTimeFormat(CdTimeFormat format) {
    std::lock_guard lock(m_state->mutex);
    m_state->format = format;
}

// The data track counts too, so an open disc without music has one track.
uint32_t CdAudio::trackCount() const {
    std::lock_guard lock(m_state->mutex);
    const State& s = *m_state;
    return s.open && s.inserted ? static_cast<uint32_t>(s.tracks.size()) : 0;
}

std::optional<CdTrack> CdAudio::track(uint32_t number) const {
    std::lock_guard lock(m_state->mutex);
    const State& s = *m_state;
    if (!s.open || !s.inserted || number < 1 || number > s.tracks.size()) return std::nullopt;
    return s.tracks[number - 1];
}

std::optional<uint32_t> CdAudio::trackStart(uint32_t number) const {
    std::lock_guard lock(m_state->mutex);
    const State& s = *m_state;
    if (!s.open || !s.inserted || number < 1 || number > s.tracks.size()) return std::nullopt;
    // Built directly from the number, so it names the right track even if its length is zero,
    // which trackAt() would pass over.
    if (s.format == CdTimeFormat::Tmsf) return makeTmsf(number, 0, 0, 0);
    return s.encode(s.tracks[number - 1].startFrame);
}

std::optional<uint32_t> CdAudio::trackLength(uint32_t number) const {
    std::lock_guard lock(m_state->mutex);
    const State& s = *m_state;
    if (!s.open || !s.inserted || number < 1 || number > s.tracks.size()) return std::nullopt;
    const uint32_t frames = s.tracks[number - 1].lengthFrames;
    // A length belongs to no track, so the Tmsf format gets plain MSF here, as Msf does.
    if (s.format == CdTimeFormat::Milliseconds)
        return static_cast<uint32_t>(uint64_t{frames} * 1000 / kCdFramesPerSecond);
    return framesToMsf(frames);
}

// The lead-in is not part of the length: a disc with only the data track gives 300 frames, or 4000
// ms.
uint32_t CdAudio::discLength() const {
    std::lock_guard lock(m_state->mutex);
    const State& s = *m_state;
    const uint32_t frames = s.discEnd() - kLeadInFrames;
    if (s.format == CdTimeFormat::Milliseconds)
        return static_cast<uint32_t>(uint64_t{frames} * 1000 / kCdFramesPerSecond);
    return framesToMsf(frames);
}

// Plays from one position up to, but not including, another. The audio is decoded here in full
// while the state is locked, then handed to the mixer as a single stream whose Drained event ends
// the command.
CdResult CdAudio::play(std::optional<uint32_t> from, std::optional<uint32_t> to, bool notify) {
    syncMixer();
    std::unique_lock lock(m_state->mutex);
    State& s = *m_state;
    if (!s.open) return CdResult::NotOpen;
    if (!s.inserted) return CdResult::NotReady;
    // Read before halt(), so a play without a start takes over at the position the old playback
    // has reached.
    const std::optional<uint32_t> a = from ? s.decode(*from) : std::optional<uint32_t>(s.currentFrame());
    const std::optional<uint32_t> b = to ? s.decode(*to) : std::optional<uint32_t>(s.discEnd());
    if (!a || !b || *a > *b) return CdResult::BadTrack;
    // Only the starting track is checked. The lead-in counts as track 1, so playing without a
    // start right after open() is refused as a data track.
    const CdTrack* first = s.trackAt(*a);
    if (!first || !first->audio) return CdResult::DataTrack;

    // The new command ends the old one's notification.
    s.endNotify(notify ? kCdNotifySuperseded : kCdNotifyAborted);
    // Requests refused above leave the old playback running. From here on it is gone, even if
    // decoding fails below.
    s.halt();

    std::vector<std::pair<uint32_t, std::vector<int16_t>>> chunks;
    bool failed = false;
    for (const auto& t : s.tracks) {
        // Skips the tracks outside the range. One that starts exactly at the end position is left
        // out.
        if (!t.audio || t.startFrame + t.lengthFrames <= *a || t.startFrame >= *b) continue;
        std::vector<int16_t> samples;
        if (!detail::decodeAudioFile(t.file, samples)) {
            failed = true;
            break;
        }
        const auto toSample = [](uint32_t frames) {
            // The samples are interleaved stereo. Doubling after the division keeps the index
            // even, so a cut never falls between left and right and swaps the channels.
            return uint64_t{frames} * detail::kMixRate / kCdFramesPerSecond * 2;
        };
        const uint64_t total = samples.size();
        // The decoded data can be shorter than the track's rounded-up length, so both bounds are
        // capped at the real sample count to keep the iterators in range.
        const uint64_t begin = *a > t.startFrame ? std::min(total, toSample(*a - t.startFrame)) : 0;
        const uint64_t end =
            *b < t.startFrame + t.lengthFrames ? std::min(total, toSample(*b - t.startFrame)) : total;
        if (end > begin)
            chunks.emplace_back(t.number,
                                std::vector<int16_t>(samples.begin() + static_cast<ptrdiff_t>(begin),
                                                     samples.begin() + static_cast<ptrdiff_t>(end)));
    }
    if (failed) {
        // Pushed directly because notifyPending is not yet set for this command; endNotify() would
        // send nothing.
        if (notify) s.outbox.push_back(kCdNotifyFailure);
        s.flush(lock);
        return CdResult::Failed;
    }
    // Must come after halt(), which works out the old position from the previous playStart and
    // playEnd.
    s.playStart = *a;
    s.playEnd = *b;
    s.notifyPending = notify;
    // Nothing to hear, for instance when start and end are equal: no stream would ever report
    // Drained, so the command succeeds at once.
    if (chunks.empty()) {
        s.stoppedAt = *b;
        s.endNotify(kCdNotifySuccessful);
        s.flush(lock);
        return CdResult::Ok;
    }
    auto stream = std::make_shared<detail::Stream>();
    stream->line = MixerLine::CompactDisc;
    // Read after halt() has raised it, so it matches this stream until the next halt().
    const uint64_t gen = s.generation;
    // A shared pointer here would form a cycle, state to stream to callback to state, and none of
    // them would be freed.
    std::weak_ptr<State> weak = m_state;
    stream->onEvent = [weak, gen](detail::StreamEvent ev, uint32_t) {
        if (auto st = weak.lock()) st->onStream(gen, ev);
    };
    {
        // The stream is filled before it is added, all under one hold of the core's mutex. A
        // Drained event on another thread then waits in onStream() for the state's lock until
        // playing is set.
        std::lock_guard core(AudioCore::get().mutex());
        for (auto& [number, samples] : chunks) AudioCore::get().push(*stream, std::move(samples), number);
        AudioCore::get().addStream(stream);
    }
    s.stream = stream;
    s.playing = true;
    s.paused = false;
    s.flush(lock);
    return CdResult::Ok;
}

// The end track is not played: from 2 to 4 plays tracks 2 and 3. Zero plays to the end of the
// disc, as does one past the last track.
CdResult CdAudio::playTracks(uint32_t from, uint32_t to, bool notify) {
    CdTimeFormat old;
    {
        std::lock_guard lock(m_state->mutex);
        old = m_state->format;
        // play() reads positions in the current format, so Tmsf is set for the call and the old
        // format is put back whatever the result.
        m_state->format = CdTimeFormat::Tmsf;
    }
    const CdResult r = play(makeTmsf(from, 0, 0, 0),
                            to ? std::optional<uint32_t>(makeTmsf(to, 0, 0, 0)) : std::nullopt, notify);
    std::lock_guard lock(m_state->mutex);
    m_state->format = old;
    return r;
}

CdResult CdAudio::pause() {
    syncMixer();
    std::unique_lock lock(m_state->mutex);
    State& s = *m_state;
    if (!s.open) return CdResult::NotOpen;
    if (!s.inserted) return CdResult::NotReady;
    if (s.playing && !s.paused) {
        // currentFrame() locks the core's mutex itself, so it runs before that mutex is taken
        // below.
        s.stoppedAt = s.currentFrame();
        std::lock_guard core(AudioCore::get().mutex());
        s.stream->paused = true;
        s.paused = true;
    }
    // Pausing gives up the pending notification for good; resume() does not bring it back, and the
    // end of the track then sends nothing.
    s.endNotify(kCdNotifyAborted);
    s.flush(lock);
    return CdResult::Ok;
}

// Only a paused playback is affected. After stop() this returns Ok without starting anything.
CdResult CdAudio::resume() {
    syncMixer();
    std::unique_lock lock(m_state->mutex);
    State& s = *m_state;
    if (!s.open) return CdResult::NotOpen;
    if (!s.inserted) return CdResult::NotReady;
    if (s.playing && s.paused) {
        std::lock_guard core(AudioCore::get().mutex());
        s.stream->paused = false;
        s.paused = false;
    }
    return CdResult::Ok;
}

CdResult CdAudio::stop(bool notify) {
    syncMixer();
    std::unique_lock lock(m_state->mutex);
    State& s = *m_state;
    if (!s.open) return CdResult::NotOpen;
    if (!s.inserted) return CdResult::NotReady;
    // The interrupted play is reported first as aborted, then the stop itself as successful; the
    // outbox keeps that order.
    s.endNotify(kCdNotifyAborted);
    s.halt();
    if (notify) s.outbox.push_back(kCdNotifySuccessful);
    s.flush(lock);
    return CdResult::Ok;
}

CdMode CdAudio::mode() const {
    syncMixer();
    std::lock_guard lock(m_state->mutex);
    const State& s = *m_state;
    if (!s.open || !s.inserted) return CdMode::NotReady;
    if (s.playing) return s.paused ? CdMode::Paused : CdMode::Playing;
    return CdMode::Stopped;
}

uint32_t CdAudio::position() const {
    syncMixer();
    std::lock_guard lock(m_state->mutex);
    return m_state->encode(m_state->currentFrame());
}

uint32_t CdAudio::currentTrack() const {
    syncMixer();
    std::lock_guard lock(m_state->mutex);
    const CdTrack* t = m_state->trackAt(m_state->currentFrame());
    return t ? t->number : 0;
}

void CdAudio::setNotifyCallback(NotifyFn fn) {
    std::lock_guard lock(m_state->mutex);
    m_state->notify = std::move(fn);
}

void CdAudio::setArrivalCallback(std::function<void()> fn) {
    std::lock_guard lock(m_state->mutex);
    m_state->arrival = std::move(fn);
}

// The device stays open and keeps its track list, but the missing disc makes commands return
// NotReady until insertDisc().
void CdAudio::ejectDisc() {
    syncMixer();
    std::unique_lock lock(m_state->mutex);
    State& s = *m_state;
    s.endNotify(kCdNotifyAborted);
    s.halt();
    s.inserted = false;
    s.flush(lock);
}

void CdAudio::insertDisc() {
    std::function<void()> arrival;
    {
        std::lock_guard lock(m_state->mutex);
        State& s = *m_state;
        s.inserted = true;
        // A closed device needs no reading here, since open() reads the folder itself.
        if (s.open) s.readTracks();
        s.stoppedAt = kLeadInFrames;
        arrival = s.arrival;
    }
    // Called from a copy with the lock released, so the handler can open and play the disc
    // directly.
    if (arrival) arrival();
}

}  // namespace host
