#include "shell/cd_player.h"

#include <cstring>
#include <string>

#include "foundation/random.h"
#include "foundation/registry.h"
#include "host/cd_audio.h"
#include "host/clock.h"
#include "host/files.h"
#include "host/registry.h"

CCDPlayer* g_pCDPlayer = nullptr;

namespace {

constexpr const char* kAudioCdShell = "AudioCD\\shell";

// The default value of HKEY_CLASSES_ROOT\AudioCD\shell (the autoplay verb). This lives in the
// program's own registry file: the machine's settings are never touched.
bool ReadVerb(std::string& out) {
    host::RegKey key;
    if (host::regOpenKey(host::kHkeyClassesRoot, kAudioCdShell, host::kKeyRead, &key) != host::RegStatus::Success)
        return false;
    char buf[64] = {};
    uint32_t size = sizeof buf - 1;
    host::RegType type;
    bool ok = host::regQueryValue(key, "", &type, buf, &size) == host::RegStatus::Success && type == host::RegType::Sz;
    host::regCloseKey(key);
    if (ok) out.assign(buf, strnlen(buf, size));
    return ok;
}

bool WriteVerb(const char* text) {
    host::RegKey key;
    if (host::regOpenKey(host::kHkeyClassesRoot, kAudioCdShell, host::kKeyWrite, &key) != host::RegStatus::Success)
        return false;
    bool ok = host::regSetValue(key, "", host::RegType::Sz, text, static_cast<uint32_t>(std::strlen(text) + 1)) ==
              host::RegStatus::Success;
    host::regCloseKey(key);
    return ok;
}

uint32_t MsfToMs(uint32_t msf) { return (host::msfMinute(msf) * 60 + host::msfSecond(msf)) * 1000; }

uint32_t EndDelayFor(uint32_t lengthMs) { return lengthMs > 3000 ? lengthMs - 2000 : 1000; }

}  // namespace

CCDPlayer::CCDPlayer(int enabled) : m_Enabled(enabled) {
    g_pCDPlayer = this;
    std::string verb;
    if (ReadVerb(verb) && verb == "play" && WriteVerb("")) {
        m_VerbBlanked = 1;
        RegistryWriteDword(kQuellatroKey, "CDAudio", 1);
    }
    uint32_t v = 0;
    if (!RegistryReadDword(kQuellatroKey, "RandomPlay", &v)) {
        RegistryWriteDword(kQuellatroKey, "RandomPlay", 0);
        RegistryWriteDword(kQuellatroKey, "ContPlay", 1);
        RegistryWriteDword(kQuellatroKey, "RepeatPlay", 0);
        RegistryWriteDword(kQuellatroKey, "GameAmbient", 0);
        RegistryWriteDword(kQuellatroKey, "InterfaceAmbient", 0);
        RegistryWriteDword(kQuellatroKey, "CurrentTrack", 2);
        RegistryWriteDword(kQuellatroKey, "RepeatTrack", 0);
    }
    auto flag = [](const char* name, uint8_t& out, uint32_t dflt) {
        uint32_t value = dflt;
        RegistryReadDword(kQuellatroKey, name, &value);
        out = static_cast<uint8_t>(value != 0);
    };
    flag("RandomPlay", m_RandomPlay, 0);
    flag("ContPlay", m_ContPlay, 1);
    flag("RepeatPlay", m_RepeatPlay, 0);
    flag("GameAmbient", m_GameAmbient, 0);
    flag("InterfaceAmbient", m_InterfaceAmbient, 0);
    uint32_t track = 2;
    RegistryReadDword(kQuellatroKey, "CurrentTrack", &track);
    m_CurrentTrack = static_cast<int32_t>(track);
    uint32_t repeat = 0;
    RegistryReadDword(kQuellatroKey, "RepeatTrack", &repeat);
    m_RepeatTrack = static_cast<int32_t>(repeat);
}

CCDPlayer::~CCDPlayer() {
    KillTimers();
    if (m_Enabled && m_pDevice) {
        m_pDevice->stop();
        m_Playing = m_Paused = 0;
        CloseDevice();
    }
    uint32_t cdAudio = 0;
    // A verb left blank by a run that ended abnormally is put back by the next clean exit.
    if (m_VerbBlanked || (RegistryReadDword(kQuellatroKey, "CDAudio", &cdAudio) && cdAudio == 1)) {
        WriteVerb("play");
        RegistryWriteDword(kQuellatroKey, "CDAudio", 0);
    }
    if (g_pCDPlayer == this) g_pCDPlayer = nullptr;
}

void CCDPlayer::CloseDevice() {
    if (m_pDevice) m_pDevice->close();
    m_Open = 0;
}

int CCDPlayer::Open(void* notifyWindow, int32_t* outTrackCount, char drive) {
    if (m_Open) return 0;
    m_hNotifyWnd = notifyWindow;
    m_Drive = drive;
    std::string root = std::string(1, drive) + ":\\";
    m_pDevice = std::make_unique<host::CdAudio>(host::resolvePath(root));
    m_pDevice->setArrivalCallback([this] { OnDeviceChange(kDbtDeviceArrival, 0); });
    if (m_pDevice->open() != host::CdResult::Ok) {
        CloseDevice();
        return 0;
    }
    m_pDevice->setTimeFormat(host::CdTimeFormat::Msf);
    uint32_t n = m_pDevice->trackCount();
    if (n == 0) {
        CloseDevice();
        return 0;
    }
    m_pTrackStarts = std::make_unique<uint32_t[]>(n);
    m_pTrackLengths = std::make_unique<uint32_t[]>(n);
    for (uint32_t t = 1; t <= n; ++t) {
        auto start = m_pDevice->trackStart(t);
        auto length = m_pDevice->trackLength(t);
        if (!start || !length) {
            CloseDevice();
            return 0;
        }
        m_pTrackStarts[t - 1] = *start;
        m_pTrackLengths[t - 1] = *length;
    }
    m_TrackCount = static_cast<int32_t>(n);
    if (outTrackCount) *outTrackCount = m_TrackCount;
    m_Open = 1;
    return 1;
}

uint32_t CCDPlayer::ClampPeriod() {
    host::TimerCaps caps = host::timerCaps();
    uint32_t period = caps.periodMin < 1000 ? 1000 : caps.periodMin;
    if (period > caps.periodMax) period = caps.periodMax;
    return period;
}

// The ids are taken under the lock and the timers killed after it: killing waits for a
// running check, and the check takes the lock. A check that wakes after its id was taken
// finds it gone and does nothing.
void CCDPlayer::KillTimers() {
    uint32_t endTimer, pollTimer;
    {
        host::CriticalSectionLock lock(m_Lock);
        endTimer = m_EndTimer;
        pollTimer = m_PollTimer;
        m_EndTimer = m_PollTimer = 0;
        m_EndDelay = 0;
    }
    if (endTimer) host::killTimer(endTimer);
    if (pollTimer) {
        host::killTimer(pollTimer);
        host::endTimerPeriod(m_dwTimerPeriod);
    }
}

void CCDPlayer::StartEndTimer(uint32_t delayMs) {
    m_dwTimerPeriod = ClampPeriod();
    host::beginTimerPeriod(m_dwTimerPeriod);
    m_EndDelay = delayMs;
    m_EndTimer = host::startTimer(delayMs, host::TimerMode::OneShot, &CCDPlayer::EndTimerProc, this);
}

int CCDPlayer::Play(int32_t track) {
    if (!m_Enabled) return 1;
    track &= 0xFF;
    m_Playing = 1;
    m_Track = track;
    if (!m_Open) return 0;
    m_Playing = 0;
    m_pDevice->setTimeFormat(host::CdTimeFormat::Tmsf);
    KillTimers();
    if (track < 1 || track > m_TrackCount) return 0;
    uint32_t to = track == m_TrackCount ? 0 : static_cast<uint32_t>(track + 1);
    if (m_pDevice->playTracks(static_cast<uint32_t>(track), to, false) != host::CdResult::Ok) {
        CloseDevice();
        return 0;
    }
    {
        host::CriticalSectionLock lock(m_Lock);
        StartEndTimer(EndDelayFor(MsfToMs(m_pTrackLengths[track - 1])));
    }
    m_Playing = 1;
    return 1;
}

int CCDPlayer::Resume() {
    if (!m_Enabled) return 1;
    if (!m_Paused || !m_Open) return 0;
    m_pDevice->setTimeFormat(host::CdTimeFormat::Tmsf);
    uint32_t pos = m_pDevice->position();
    int32_t track = static_cast<int32_t>(host::tmsfTrack(pos));
    if (track < 1 || track > m_TrackCount) return 0;
    uint32_t to = track == m_TrackCount ? 0 : static_cast<uint32_t>(track + 1);
    std::optional<uint32_t> toPos;
    if (to) toPos = host::makeTmsf(to, 0, 0, 0);
    if (m_pDevice->play(pos, toPos, false) != host::CdResult::Ok) return 0;
    uint32_t inTrack = (host::tmsfMinute(pos) * 60 + host::tmsfSecond(pos)) * 1000;
    uint32_t length = MsfToMs(m_pTrackLengths[track - 1]);
    uint32_t rest = length > inTrack ? length - inTrack : 0;
    KillTimers();
    {
        host::CriticalSectionLock lock(m_Lock);
        StartEndTimer(EndDelayFor(rest));
    }
    m_Paused = 0;
    return 1;
}

int CCDPlayer::Pause() {
    if (!m_Enabled) return 1;
    if (m_Paused || !m_Playing || !m_Open) return 0;
    m_Paused = 1;
    return m_pDevice->pause() == host::CdResult::Ok ? 1 : 0;
}

int CCDPlayer::Stop() {
    if (!m_Enabled) return 1;
    if (!m_Playing || !m_Open) return 0;
    bool ok = m_pDevice->stop() == host::CdResult::Ok;
    m_Playing = m_Paused = 0;
    return ok ? 1 : 0;
}

void CCDPlayer::EndTimerProc(uint32_t timerId, void* user) { static_cast<CCDPlayer*>(user)->CheckTrackEnd(timerId); }

void CCDPlayer::CheckTrackEnd(uint32_t timerId) {
    host::CriticalSectionLock lock(m_Lock);
    if (timerId != m_EndTimer && timerId != m_PollTimer) return;
    if (timerId == m_EndTimer)
        m_EndTimer = 0;
    else
        m_PollTimer = 0;
    if (!m_Open) return;
    switch (m_pDevice->mode()) {
        case host::CdMode::NotReady:
            if (m_pfnNotReady)
                m_pfnNotReady();
            else
                Resume();
            break;
        case host::CdMode::Stopped:
            if (m_Playing && !m_Paused && m_pfnTrackEnded) m_pfnTrackEnded();
            break;
        case host::CdMode::Playing:
            // Not over yet: ask again shortly.
            KillTimers();
            m_dwTimerPeriod = ClampPeriod();
            host::beginTimerPeriod(m_dwTimerPeriod);
            m_PollTimer = host::startTimer(100, host::TimerMode::OneShot, &CCDPlayer::EndTimerProc, this);
            break;
        default:
            break;
    }
}

int CCDPlayer::PlayNextTrack(int32_t layer) {
    bool ambient = layer == 0 ? m_GameAmbient : m_InterfaceAmbient;
    if (ambient) {
        m_CurrentTrack = m_CurrentTrack < 6 ? 6 : m_CurrentTrack + 1;
        if (m_CurrentTrack >= 8) m_CurrentTrack = 6;
        return Play(m_CurrentTrack);
    }
    if (m_RandomPlay) {
        int32_t r;
        do {
            r = SystemRandom() & 7;
        } while (r + 2 == m_CurrentTrack || r >= 4);
        m_CurrentTrack = r + 2;
        return Play(m_CurrentTrack);
    }
    if (m_RepeatPlay) {
        m_CurrentTrack = m_RepeatTrack;
        return Play(m_CurrentTrack);
    }
    m_CurrentTrack = m_CurrentTrack + 1;
    if (m_CurrentTrack >= 6) m_CurrentTrack = 2;
    return Play(m_CurrentTrack);
}

void CCDPlayer::SetHandlers(CDHandler notReady, CDHandler failure, CDHandler trackEnded, CDHandler superseded,
                            CDHandler inserted) {
    m_pfnNotReady = notReady;
    m_pfnFailure = failure;
    m_pfnTrackEnded = trackEnded;
    m_pfnSuperseded = superseded;
    m_pfnInserted = inserted;
}

int CCDPlayer::OnDeviceChange(uint32_t event, uint32_t /*data*/) {
    if (event != kDbtDeviceArrival || !m_Enabled) return 1;
    if (!m_Open) {
        if (m_pDevice && m_pDevice->open() == host::CdResult::Ok) {
            m_Open = 1;
            if (m_Playing && !m_Paused) Play(m_Track);
        }
    } else if (m_Playing) {
        if (m_pfnInserted)
            m_pfnInserted();
        else
            Play(m_Track);
    }
    return 1;
}

int CCDPlayer::OnNotify(uint32_t flags, uint32_t device) {
    if (!m_Open || !m_pDevice || device != m_pDevice->deviceId()) return 1;
    if (flags & host::kCdNotifySuccessful) {
        if (m_pfnTrackEnded) m_pfnTrackEnded();
    } else if (flags & host::kCdNotifySuperseded) {
        if (m_pfnSuperseded) m_pfnSuperseded();
    } else if (flags & host::kCdNotifyAborted) {
        if (m_pfnNotReady)
            m_pfnNotReady();
        else
            Resume();
    } else if (flags & host::kCdNotifyFailure) {
        if (m_pfnFailure)
            m_pfnFailure();
        else
            Resume();
    }
    return 0;
}
