// The world's run as the application shell drives it.
#include "city/city_session.h"

#include <limits>
#include <string>

#include "city/city.h"
#include "frontend/game_setup.h"
#include "host/clock.h"
#include "host/files.h"
#include "net/net_session.h"
#include "shell/input.h"
#include "shell/session_trace.h"
#include "shell/shell_globals.h"
#include "ui/game_clock.h"

CitySessionSeam g_CitySessionSeam;

namespace {
bool FileExists(const char* name) { return name && host::fileExists(name) && !host::isDirectory(name); }
}  // namespace

// The world's step, in the order of the full city: the guards, the network turn, then on every
// second tick the object lists that exist so far, then the week-end test and the clock. The
// vehicles, gangs, officials, economy managers and persons join the step with their owners.
void city::Tick() {
    if (m_WeekEnding) m_TickIdle = 1;
    if (m_Paused || m_WeekEnding) return;
    // At speeds 8 and 10 the main thread's frames are rare: the tick polls the speed keys.
    if (g_pClock && m_TickStep >= 5) {
        if (g_pInput) g_pInput->ReadKeyboard(KeyStateTable);
        g_pClock->HandleSpeedKeys();
    }
    m_TickIdle = 0;
    if (g_pNetSession && !g_pNetSession->TurnStep()) return;
    if (!m_bListTick) {
        m_bListTick = 1;
    } else {
        AnimateAmbientMovers();
        AnimateShotImpacts();
        AnimateTileEffects();
        UpdateTileEffectSources();
        UpdateSpreadingEffects();
        m_bListTick = 0;
    }
    if (m_GameClock > m_WeekStartClock && m_GameClock - m_WeekStartClock >= m_WeekLength - 60) m_WeekEnding = 1;
    m_GameClock += 30u * m_TickStep;
    ++m_Turn;
    ++m_TickCount;
}

void city::ResetGameClock() {
    m_GameClock = m_WeekStartClock = host::tickCount();
    m_ClockScale = m_WeekLength ? std::numeric_limits<uint32_t>::max() / m_WeekLength : 0;
    SessionTrace("city::ResetGameClock");
}

int city::NewCity(const char* economicsFile) {
    SessionTrace("city::NewCity %s", economicsFile ? economicsFile : "");
    ResetLists();
    if (!FileExists(economicsFile)) return 0;
    CreateCells();
    CreateAmbientMovers();
    return 1;
}

int city::LoadStreetNames(const char* verticalFile, const char* horizontalFile) {
    SessionTrace("city::LoadStreetNames");
    return FileExists(verticalFile) && FileExists(horizontalFile);
}

int city::Load(const char* fileName) {
    SessionTrace("city::Load %s", fileName ? fileName : "");
    if (!FileExists(fileName)) return 0;
    ResetLists();
    if (g_CitySessionSeam.onLoad) g_CitySessionSeam.onLoad(*this, fileName);
    return 1;
}

void city::SetGangLeaderNames(const GameSetup&) { SessionTrace("city::SetGangLeaderNames"); }

int LoadWorldFile(const char* fileName) {
    SessionTrace("LoadWorldFile %s", fileName ? fileName : "");
    if (!g_pCity || !FileExists(fileName)) return 0;
    g_pCity->ResetLists();
    if (g_CitySessionSeam.onLoad) g_CitySessionSeam.onLoad(*g_pCity, fileName);
    return 1;
}
