#include "shell/direct_sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "host/clock.h"
#include "host/files.h"
#include "host/riff.h"

CDirectSound* g_pDirectSound = nullptr;
void (*ShutdownStatusHook)(const char* text) = nullptr;

namespace {
constexpr double kPi = 3.14159265358979323846;

uint32_t ConeAngle(double distance) {
    return static_cast<uint32_t>(2.0 * std::acos(32.0 / distance) * 180.0 / kPi);
}
}  // namespace

struct CDirectSound::Stream {
    std::unique_ptr<host::SoundBuffer> buffer;
    int32_t playing = 0;
    uint32_t dataLength = 0;
    uint32_t bufferLength = 0;
    uint32_t partLength = 0;
    uint32_t readPosition = 0;
    int32_t nextPart = 0;
    int32_t loop = 0;
    std::unique_ptr<host::File> file;
    bool has3D = false;
    uint32_t dataOffset = 0;
    int32_t endPart = -1;
    int32_t stopPart = 0;
    int32_t key = 0;
    Stream* next = nullptr;
};

struct CDirectSound::Sample {
    int16_t key = 0;
    std::unique_ptr<host::SoundBuffer> buffer;
    std::string fileName;  ///< empty unless loaded from a .raw file
    bool hasName = false;
    host::File* sharedFile = nullptr;
    uint32_t offset = 0;
    uint32_t size = 0;
    uint8_t wasPlaying = 0;
    uint8_t looping = 0;
    Sample* next = nullptr;
};

CDirectSound::CDirectSound()
    : m_fMinDistance(std::sqrt(103424.0f)),
      m_fMaxDistance(std::sqrt(410624.0f)),
      m_dwInsideConeAngle(ConeAngle(std::sqrt(103424.0))),
      m_dwOutsideConeAngle(ConeAngle(std::sqrt(410624.0))) {}

CDirectSound::~CDirectSound() {
    if (m_pDirectSound || m_pStreams || m_pSamples) DeleteAll();
}

void CDirectSound::Status(const char* text) {
    if (m_ShuttingDown && ShutdownStatusHook) ShutdownStatusHook(text);
}

int CDirectSound::Enable(void* window, int on) {
    if (on && !Initialise(window)) return 0;
    m_Enabled = on != 0;
    return 1;
}

int CDirectSound::Initialise(void* window) {
    m_hWnd = window;
    if (m_pDirectSound) return 1;
    m_pDirectSound = std::make_unique<host::SoundDevice>();

    host::SoundBufferDesc desc;
    desc.flags = host::kSoundPrimaryBuffer | host::kSoundCtrl3D | host::kSoundCtrlVolume;
    if (m_pDirectSound->createBuffer(desc, m_pPrimary) != host::SoundResult::Ok) {
        ReleaseDevice();
        return 0;
    }
    // 16-bit stereo first; machines that refuse it get 8-bit stereo.
    if (m_pPrimary->setFormat(host::makePcmFormat(22050, 16, 2)) != host::SoundResult::Ok &&
        m_pPrimary->setFormat(host::makePcmFormat(22050, 8, 2)) != host::SoundResult::Ok) {
        ReleaseDevice();
        return 0;
    }

    host::TimerCaps caps = host::timerCaps();
    uint32_t period = caps.periodMin < 100 ? 100 : caps.periodMin;
    if (period >= caps.periodMax) period = caps.periodMax;
    host::beginTimerPeriod(period);
    m_dwTimerPeriod = period;
    if (m_dwTimer == 0) m_dwTimer = host::startTimer(100, host::TimerMode::Periodic, &CDirectSound::ServiceStreams, this);
    return 1;
}

void CDirectSound::ReleaseDevice() {
    Status("Delete listener");
    Status("Delete primary buffer");
    m_pPrimary.reset();
    Status("Release object");
    m_pDirectSound.reset();
    if (m_dwTimer) {
        host::killTimer(m_dwTimer);
        m_dwTimer = 0;
        host::endTimerPeriod(m_dwTimerPeriod);
    }
}

int32_t CDirectSound::TakeStreamKey() {
    if (m_NextStreamKey > 29999) m_NextStreamKey = 0;
    return m_NextStreamKey++;
}

int16_t CDirectSound::TakeSampleKey() {
    int16_t key = m_NextSampleKey;
    // 0 and -1 are never handed out: callers use -1 for "no sample".
    m_NextSampleKey = key == -2 ? 1 : static_cast<int16_t>(key + 1);
    return key;
}

CDirectSound::Stream* CDirectSound::FindStream(int32_t key) {
    for (Stream* s = m_pStreams; s; s = s->next)
        if (s->key == key) return s;
    return nullptr;
}

CDirectSound::Sample* CDirectSound::FindSample(int16_t key) {
    for (Sample* s = m_pSamples; s; s = s->next)
        if (s->key == key) return s;
    return nullptr;
}

host::SoundBuffer* CDirectSound::StreamBuffer(int32_t key) {
    host::CriticalSectionLock lock(m_Lock);
    Stream* s = FindStream(key);
    return s ? s->buffer.get() : nullptr;
}

host::SoundBuffer* CDirectSound::SampleBuffer(int16_t key) {
    host::CriticalSectionLock lock(m_Lock);
    Sample* s = FindSample(key);
    return s ? s->buffer.get() : nullptr;
}

uint32_t CDirectSound::StreamBufferLength(int32_t key) {
    host::CriticalSectionLock lock(m_Lock);
    Stream* s = FindStream(key);
    return s ? s->bufferLength : 0;
}

// ---- streams ----

int CDirectSound::PlayStream(const char* fileName, int32_t* outKey, uint32_t flags, const SoundParams* params,
                             const Sound3DPlacement* placement) {
    if (!m_Enabled || !m_pDirectSound || !fileName) return 0;
    host::WavInfo info;
    if (host::readWavInfo(host::resolvePath(fileName), info) != host::WavResult::Ok) return 0;
    if (info.dataBytes == 0 || info.dataOffset > 0xFFFFFFFFu) return 0;

    auto file = host::openFile(fileName, host::OpenMode::Read);
    if (!file) return 0;

    auto stream = std::make_unique<Stream>();
    stream->dataLength = info.dataBytes;
    stream->dataOffset = static_cast<uint32_t>(info.dataOffset);
    stream->bufferLength = info.format.channels * info.format.avgBytesPerSec * 3 / 5;
    stream->partLength = stream->bufferLength / 3;
    if (stream->partLength == 0) return 0;

    host::CriticalSectionLock lock(m_Lock);
    host::SoundBufferDesc desc;
    desc.flags = host::kSoundStatic;
    if (flags & kSoundFlagFrequency) desc.flags |= host::kSoundCtrlFrequency;
    if (flags & kSoundFlagPan) desc.flags |= host::kSoundCtrlPan;
    if (flags & kSoundFlagVolume) desc.flags |= host::kSoundCtrlVolume;
    if (flags & kSoundFlag3D) desc.flags |= host::kSoundCtrl3D;
    desc.bytes = stream->bufferLength;
    desc.format = info.format;
    if (m_pDirectSound->createBuffer(desc, stream->buffer) != host::SoundResult::Ok) return 0;

    stream->file = std::move(file);
    stream->loop = (flags & kSoundFlagLoop) ? 1 : 0;

    if (params) {
        bool ok = true;
        if (flags & kSoundFlagFrequency)
            ok = stream->buffer->setFrequency(static_cast<uint32_t>(params->frequency)) == host::SoundResult::Ok;
        if (ok && (flags & kSoundFlagPan)) ok = stream->buffer->setPan(params->pan) == host::SoundResult::Ok;
        if (ok && (flags & kSoundFlagVolume)) stream->buffer->setVolume(params->volume);
    }
    if (placement) {
        if (!(desc.flags & host::kSoundCtrl3D)) return 0;
        stream->has3D = true;
        Apply3DParameters(stream->buffer.get(), *placement);
    }

    for (int part = 0; part < 3; ++part) RefillPart(*stream, part);

    stream->key = TakeStreamKey();
    int32_t key = stream->key;
    Stream* raw = stream.release();
    Stream** tail = &m_pStreams;
    while (*tail) tail = &(*tail)->next;
    *tail = raw;
    if (outKey) *outKey = key;

    if (raw->buffer->play(true) != host::SoundResult::Ok) {
        StopStream(key);
        return 0;
    }
    raw->playing = 1;
    return 1;
}

bool CDirectSound::RefillTurnHasCome(Stream& s, int part, uint32_t writeCursor) const {
    switch (part) {
        case 0: return writeCursor >= s.partLength;
        case 1: return writeCursor >= 2 * s.partLength;
        default: return writeCursor <= 2 * s.partLength;
    }
}

void CDirectSound::RefillPart(Stream& s, int part) {
    int locked = part;
    if (part < 0) {
        uint32_t play = 0, write = 0;
        s.buffer->getCurrentPosition(&play, &write);
        if (!RefillTurnHasCome(s, s.nextPart, write)) return;
        locked = s.nextPart;
    }
    host::SoundLock region;
    if (s.buffer->lock(static_cast<uint32_t>(locked) * s.partLength, s.partLength, region) != host::SoundResult::Ok)
        return;
    if (part < 0) s.nextPart = (s.nextPart + 1) % 3;

    uint8_t* ptrs[2] = {region.ptr1, region.ptr2};
    uint32_t sizes[2] = {region.bytes1, region.bytes2};
    for (int r = 0; r < 2; ++r) {
        uint8_t* out = ptrs[r];
        uint32_t size = sizes[r];
        if (!out || size == 0) continue;
        s.file->seek(static_cast<int64_t>(s.dataOffset) + s.readPosition, host::SeekOrigin::Begin);
        uint32_t remaining = s.dataLength - s.readPosition;
        if (remaining >= size) {
            size_t got = s.file->read(out, size);
            if (got < size) std::memset(out + got, 0, size - got);
            s.readPosition += size;
            continue;
        }
        size_t got = s.file->read(out, remaining);
        if (got < remaining) std::memset(out + got, 0, remaining - got);
        s.file->seek(s.dataOffset, host::SeekOrigin::Begin);
        uint32_t filled = remaining;
        if (s.loop) {
            // A looping sound shorter than a part wraps as often as the part needs.
            s.readPosition = 0;
            while (filled < size) {
                uint32_t take = std::min(size - filled, s.dataLength);
                s.file->seek(s.dataOffset, host::SeekOrigin::Begin);
                got = s.file->read(out + filled, take);
                if (got < take) std::memset(out + filled + got, 0, take - got);
                filled += take;
                s.readPosition = take % s.dataLength;
            }
        } else {
            std::memset(out + filled, 0, size - filled);
            s.readPosition = s.dataLength;
            // The part holding the last of the data: the stream stops once it has been heard
            // in full (marking the part after it would cut that last part short).
            if (s.endPart == -1) s.endPart = locked;
        }
    }
    s.buffer->unlock(region);
    if (s.endPart != -1 && s.endPart != 999) s.stopPart = (s.endPart + 2) % 3;
}

void CDirectSound::EndPart(Stream& s) {
    uint32_t play = 0, write = 0;
    s.buffer->getCurrentPosition(&play, &write);
    int playPart = play < s.partLength ? 0 : play < 2 * s.partLength ? 1 : 2;
    if (s.endPart == playPart) {
        s.endPart = 999;
    } else if (s.endPart == 999 && s.stopPart == playPart) {
        s.playing = 0;
        s.readPosition = 0;
        s.nextPart = 0;
        s.stopPart = 0;
        s.endPart = -1;
        s.buffer->stop();
        s.buffer->setCurrentPosition(0);
        return;
    }
    if (RefillTurnHasCome(s, s.nextPart, write)) {
        host::SoundLock region;
        if (s.buffer->lock(static_cast<uint32_t>(s.nextPart) * s.partLength, s.partLength, region) ==
            host::SoundResult::Ok) {
            if (region.ptr1) std::memset(region.ptr1, 0, region.bytes1);
            if (region.ptr2) std::memset(region.ptr2, 0, region.bytes2);
            s.buffer->unlock(region);
            s.nextPart = (s.nextPart + 1) % 3;
        }
    }
}

void CDirectSound::ServiceStreams(uint32_t /*timerId*/, void* user) {
    auto* self = static_cast<CDirectSound*>(user);
    host::CriticalSectionLock lock(self->m_Lock);
    if (self->m_Paused) return;
    for (Stream* s = self->m_pStreams; s; s = s->next) {
        if (!s->playing) continue;
        if (s->endPart == -1)
            self->RefillPart(*s, -1);
        else
            self->EndPart(*s);
    }
}

int CDirectSound::StopStream(int32_t key) {
    host::CriticalSectionLock lock(m_Lock);
    Stream** link = &m_pStreams;
    while (*link && (*link)->key != key) link = &(*link)->next;
    Stream* s = *link;
    if (!s) return 0;
    s->playing = 0;
    s->buffer->stop();
    *link = s->next;
    delete s;
    return 1;
}

int CDirectSound::IsStreamPlaying(int32_t key) {
    host::CriticalSectionLock lock(m_Lock);
    Stream* s = FindStream(key);
    if (!s) return 0;
    return (s->buffer->status() & host::kSoundStatusPlaying) ? 1 : 0;
}

int CDirectSound::Apply3DParameters(host::SoundBuffer* buffer3D, const Sound3DPlacement& p) {
    if (!m_Enabled || !buffer3D) return 0;
    host::Sound3DSettings st;
    float height;
    static const float kOrient[5][3] = {{0, 0, -1}, {0, -96, -478}, {96, 0, -478}, {-96, 0, -478}, {0, 96, -478}};
    int mode = p.mode >= 0 && p.mode <= 4 ? p.mode : 0;
    if (mode == 0 && p.width == 0 && p.height == 0) {
        height = 32.0f;
        st.insideConeAngle = m_dwInsideConeAngle;
        st.outsideConeAngle = m_dwOutsideConeAngle;
        st.minDistance = m_fMinDistance;
        st.maxDistance = m_fMaxDistance;
    } else if (mode != 0) {
        height = 414.0f;
        st.minDistance = 585.0f;
        st.maxDistance = 828.0f;
        st.insideConeAngle = 30;
        st.outsideConeAngle = 60;
    } else {
        height = 4096.0f;
        double hw = p.width / 2.0, hh = p.height / 2.0;
        double minD = std::sqrt(hw * hw + 4096.0 * 4096.0);
        double maxD = std::sqrt(hh * hh + 4096.0 * 4096.0);
        st.minDistance = static_cast<float>(minD);
        st.maxDistance = static_cast<float>(maxD);
        st.insideConeAngle = static_cast<uint32_t>(2.0 * std::acos(4096.0 / minD) * 180.0 / kPi);
        st.outsideConeAngle = static_cast<uint32_t>(2.0 * std::acos(4096.0 / maxD) * 180.0 / kPi);
    }
    for (int i = 0; i < 3; ++i) st.coneOrientation[i] = kOrient[mode][i];
    st.position[0] = static_cast<float>(p.x);
    st.position[1] = static_cast<float>(p.y);
    st.position[2] = height;
    st.coneOutsideVolume = -10000;
    return buffer3D->set3D(st) == host::SoundResult::Ok ? 1 : 0;
}

// ---- samples ----

int CDirectSound::AddSample(std::unique_ptr<Sample> s, int16_t* outKey) {
    s->key = TakeSampleKey();
    if (outKey) *outKey = s->key;
    Sample* raw = s.release();
    Sample** tail = &m_pSamples;
    while (*tail) tail = &(*tail)->next;
    *tail = raw;
    return 1;
}

int CDirectSound::LoadRawSample(const char* fileName, int16_t* outKey, int32_t voicesWanted) {
    host::CriticalSectionLock lock(m_Lock);
    if (!m_Enabled || !m_pDirectSound || !fileName) return 0;
    int64_t length = host::fileSize(fileName);
    if (length <= 0 || length > 0x7FFFFFFF) return 0;

    host::SoundCaps caps = m_pDirectSound->caps();
    host::SoundBufferDesc desc;
    desc.flags = (caps.freeHwMixingStaticBuffers >= static_cast<uint32_t>(voicesWanted < 0 ? 0 : voicesWanted)
                      ? host::kSoundStatic
                      : host::kSoundLocSoftware) |
                 host::kSoundCtrlFrequency | host::kSoundCtrlPan | host::kSoundCtrlVolume;
    desc.bytes = static_cast<uint32_t>(length);
    desc.format = host::makePcmFormat(22050, 16, 1);

    auto s = std::make_unique<Sample>();
    if (m_pDirectSound->createBuffer(desc, s->buffer) != host::SoundResult::Ok) return 0;
    s->fileName = fileName;
    s->hasName = true;
    s->size = desc.bytes;
    Sample* raw = s.get();
    AddSample(std::move(s), outKey);
    FillSample(*raw);  // a sample whose data cannot be read stays silent
    return 1;
}

int CDirectSound::CreateStageSample(host::File* file, uint32_t size, int16_t* outKey, int32_t voicesWanted) {
    host::CriticalSectionLock lock(m_Lock);
    if (!m_Enabled || !m_pDirectSound || !file || size == 0) return 0;
    host::SoundCaps caps = m_pDirectSound->caps();
    host::SoundBufferDesc desc;
    desc.flags = (caps.freeHwMixingStaticBuffers >= static_cast<uint32_t>(voicesWanted < 0 ? 0 : voicesWanted)
                      ? host::kSoundStatic
                      : host::kSoundLocSoftware) |
                 host::kSoundCtrlFrequency | host::kSoundCtrlPan | host::kSoundCtrlVolume;
    desc.bytes = size;
    desc.format = host::makePcmFormat(22050, 16, 1);
    auto s = std::make_unique<Sample>();
    if (m_pDirectSound->createBuffer(desc, s->buffer) != host::SoundResult::Ok) return 0;
    s->sharedFile = file;
    s->offset = static_cast<uint32_t>(file->tell());
    s->size = size;
    Sample* raw = s.get();
    AddSample(std::move(s), outKey);
    FillSample(*raw);
    return 1;
}

int CDirectSound::FillSample(Sample& s) {
    host::CriticalSectionLock lock(m_Lock);
    std::unique_ptr<host::File> own;
    host::File* file = s.sharedFile;
    if (file) {
        if (!file->seek(s.offset, host::SeekOrigin::Begin)) return 0;
    } else {
        own = host::openFile(s.fileName, host::OpenMode::Read);
        if (!own) return 0;
        file = own.get();
    }
    host::SoundLock region;
    if (s.buffer->lock(0, s.size, region) != host::SoundResult::Ok) return 0;
    if (region.ptr2 && region.bytes2) {
        s.buffer->unlock(region);
        return 0;
    }
    size_t got = file->read(region.ptr1, region.bytes1);
    if (got < region.bytes1) std::memset(region.ptr1 + got, 0, region.bytes1 - got);
    s.buffer->unlock(region);
    return 1;
}

int CDirectSound::DuplicateSample(int16_t key, int16_t* outKey) {
    host::CriticalSectionLock lock(m_Lock);
    if (!m_pDirectSound) return 0;
    Sample* original = FindSample(key);
    if (!original || (!original->hasName && !original->sharedFile)) return 0;
    auto s = std::make_unique<Sample>();
    host::SoundResult r = m_pDirectSound->duplicateBuffer(*original->buffer, s->buffer);
    if (r != host::SoundResult::Ok) {
        if (r == host::SoundResult::Allocated) host::sleepMs(1000);
        if (m_pDirectSound->duplicateBuffer(*original->buffer, s->buffer) != host::SoundResult::Ok) return 0;
    }
    s->size = original->size;
    return AddSample(std::move(s), outKey);
}

int CDirectSound::FreeSample(int16_t key) {
    host::CriticalSectionLock lock(m_Lock);
    Sample** link = &m_pSamples;
    while (*link && (*link)->key != key) link = &(*link)->next;
    Sample* s = *link;
    if (!s) return 0;
    if (s->buffer->status() & host::kSoundStatusPlaying) {
        if (s->buffer->stop() != host::SoundResult::Ok) return 0;
        s->buffer->setCurrentPosition(0);
    }
    *link = s->next;
    delete s;
    return 1;
}

int CDirectSound::PlaySample(int16_t key, int loop) {
    host::CriticalSectionLock lock(m_Lock);
    Sample* s = FindSample(key);
    if (!s) return 0;
    if (s->buffer->play(loop != 0) != host::SoundResult::Ok) return 0;
    s->looping = loop != 0;
    return 1;
}

int CDirectSound::StopSample(int16_t key) {
    host::CriticalSectionLock lock(m_Lock);
    Sample* s = FindSample(key);
    if (!s) return 0;
    if (s->buffer->stop() != host::SoundResult::Ok) return 0;
    return s->buffer->setCurrentPosition(0) == host::SoundResult::Ok ? 1 : 0;
}

int CDirectSound::SetSampleParams(int16_t key, uint32_t flags, const SoundParams& params) {
    host::CriticalSectionLock lock(m_Lock);
    Sample* s = FindSample(key);
    if (!s) return 0;
    host::SoundBuffer& b = *s->buffer;
    if (flags & kSoundFlagFrequency) {
        uint32_t hz = static_cast<uint32_t>(params.frequency);
        if (b.frequency() != hz && b.setFrequency(hz) != host::SoundResult::Ok) return 0;
    }
    if ((flags & kSoundFlagPan) && b.pan() != params.pan && b.setPan(params.pan) != host::SoundResult::Ok) return 0;
    if ((flags & kSoundFlagVolume) && b.volume() != params.volume &&
        b.setVolume(params.volume) != host::SoundResult::Ok)
        return 0;
    return 1;
}

int CDirectSound::IsSamplePlaying(int16_t key, int32_t* outPlaying) {
    host::CriticalSectionLock lock(m_Lock);
    Sample* s = FindSample(key);
    if (!s || !outPlaying) return 0;
    uint32_t st = s->buffer->status();
    *outPlaying = (st & (host::kSoundStatusPlaying | host::kSoundStatusLooping)) ? 1 : 0;
    return 1;
}

int CDirectSound::IsSampleInHardware(int16_t key, int32_t* outInHardware) {
    host::CriticalSectionLock lock(m_Lock);
    Sample* s = FindSample(key);
    if (!s || !outInHardware) return 0;
    *outInHardware = (s->buffer->flags() & host::kSoundLocHardware) ? 1 : 0;
    return 1;
}

// ---- suspend, restore and shut-down ----

int CDirectSound::PauseAll() {
    host::CriticalSectionLock lock(m_Lock);
    for (Stream* s = m_pStreams; s; s = s->next)
        if (s->playing) s->buffer->stop();
    m_Paused = 1;
    for (Sample* s = m_pSamples; s; s = s->next) {
        if (s->buffer->status() & host::kSoundStatusPlaying) {
            if (s->buffer->stop() != host::SoundResult::Ok) break;
            s->buffer->setCurrentPosition(0);
            s->wasPlaying = 1;
        }
    }
    return 1;
}

int CDirectSound::ResumeAll() {
    host::CriticalSectionLock lock(m_Lock);
    m_Paused = 0;
    for (Stream* s = m_pStreams; s; s = s->next)
        if (s->playing) s->buffer->play(true);
    bool replay = true;
    for (Sample* s = m_pSamples; s; s = s->next) {
        if (!s->hasName && !s->sharedFile) continue;
        if (s->buffer->status() & host::kSoundStatusBufferLost) {
            if (s->buffer->restore() != host::SoundResult::Ok || !FillSample(*s)) {
                replay = false;
                break;
            }
        }
    }
    if (replay) {
        for (Sample* s = m_pSamples; s; s = s->next) {
            if (!s->wasPlaying) continue;
            s->buffer->play(s->looping != 0);
            s->wasPlaying = 0;
        }
    }
    return 1;
}

int CDirectSound::RestoreAll() {
    host::CriticalSectionLock lock(m_Lock);
    if (!m_Enabled || !m_pPrimary) return 0;
    if ((m_pPrimary->status() & host::kSoundStatusBufferLost) && m_pPrimary->restore() != host::SoundResult::Ok)
        return 0;
    for (Stream* s = m_pStreams; s; s = s->next)
        if (s->buffer->status() & host::kSoundStatusBufferLost) s->buffer->restore();
    return 1;
}

int CDirectSound::DeleteAll() {
    m_ShuttingDown = true;
    Status("Direct Sound Delete All");
    {
        host::CriticalSectionLock lock(m_Lock);
        while (m_pStreams) StopStream(m_pStreams->key);
        while (m_pSamples) {
            Sample* s = m_pSamples;
            m_pSamples = s->next;
            delete s;
        }
    }
    // The timer is killed outside the lock: its callback takes the same lock.
    ReleaseDevice();
    m_ShuttingDown = false;
    return 1;
}
