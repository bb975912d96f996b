// The game start: the players' set-ups gathered by the host, the common seed, the agreed set-up
// turned into the city's gangs and colours, the names of the gangs' leaders, and the start
// handshake of every week.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/random.h"
#include "frontend/front_end.h"
#include "host/clock.h"
#include "host/log.h"
#include "net/net_messages.h"
#include "net/net_session.h"
#include "shell/app_main.h"

namespace {

// A leader's name field holds this many characters.
constexpr size_t kLeaderNameLength = 20;

}  // namespace

int CNetSession::SubmitPlayerSetup() {
    if (!m_bNetworkGame) return 1;
    std::fill(std::begin(m_Paused), std::end(m_Paused), 0);
    std::fill(std::begin(m_Minimised), std::end(m_Minimised), 0);
    RecountPausedAndMinimised();
    ShowWaitingDialog(g_hMainWindow);
    PlayerSetup own;
    if (g_pFrontEnd) own = g_pFrontEnd->Leader();
    const int slot = FindSlot(GetOwnPlayerId());
    const uint8_t colour = slot >= 0 ? m_Slots[slot].m_Colour : 0;
    if (!m_bHost) {
        auto m = netmsg::PlayerSetupMessage(own, colour);
        SendToHost(netmsg::kPlayerSetup, m.data(), static_cast<uint32_t>(m.size()));
        return 0;
    }
    if (colour >= 1 && colour <= 4) FrontEndPlayerSetups()[colour - 1] = own;
    if (!m_bResumedGame)
        for (int k = 0; k < 4; ++k) m_Slots[k].m_Gang = static_cast<uint8_t>(k + 1);
    if (slot >= 0) m_Slots[slot].m_Awaiting = 0;
    BroadcastSlotTable();
    RefreshWaitingDialog();
    // The players are complete: the session takes nobody new from now on.
    host::NetSessionDesc desc;
    if (m_bNetworkGame && m_pDirectPlay && m_pDirectPlay->getSessionDesc(desc) == host::NetResult::Ok) {
        desc.flags |= host::kNetSessionNewPlayersDisabled;
        m_pDirectPlay->setSessionDesc(desc);
    }
    return 0;
}

void CNetSession::StartNetworkGame() {
    if (!m_bHost || !m_bNetworkGame) return;
    SystemRandomSeed(host::tickCount());
    m_Seed = static_cast<uint32_t>(SystemRandom());
    if (m_bResumedGame && !SameSavedGame()) {
        RejectSavedGame();
        return;
    }
    auto m = netmsg::GameStart(m_Seed, FrontEndPlayerSetups());
    SendToAll(netmsg::kGameStart, m.data(), static_cast<uint32_t>(m.size()));
    if (m_hWaitingDialog) CloseWaitingDialog();
    m_bGameStartReceived = 1;
    m_StartPhase = 1;
    MarkAllAwaited();
    EnableChat(0);
}

void CNetSession::MarkAllAwaited() {
    for (PlayerSlot& s : m_Slots) s.m_Awaiting = 1;
}

void CNetSession::SeedGame() {
    uint32_t seed = m_Seed;
    if (m_bNetworkGame) {
        GameRandomSeed(seed);
        m_TurnStep = 0;
        dwGameClock = 0;
        dwHostClock = 0;
        // Every machine counts its batches from the same start.
        m_BatchCounter = 0;
        if (g_pCity) g_pCity->m_NetworkTicks = 1;
        if (m_bHost) MarkAllAwaited();
    } else {
        seed = host::tickCount();
        GameRandomSeed(seed);
        if (g_pCity) {
            g_pCity->m_AvoidanceOn = 1;
            g_pCity->m_NetworkTicks = 0;
        }
    }
    // The world keeps the seed it was started with; saved games carry it.
    if (g_pCity) g_pCity->m_InitialSeed = seed;
    HOST_LOG("net", Info, "game seeded with %u%s", seed, m_bNetworkGame ? " (network game)" : "");
}

void CNetSession::ApplyPlayerSetup(GameSetup& setup) {
    city* world = g_pCity;
    uint8_t codes[4] = {};
    if (!m_bNetworkGame) {
        // Gang 0 is the player's, in the colour the leader was given; the others take the
        // remaining colours in order.
        const uint8_t chosen = setup.m_Players[0].m_Colour <= 3 ? setup.m_Players[0].m_Colour : 0;
        for (int k = 0; k < 4; ++k) {
            m_Slots[k].m_Gang = static_cast<uint8_t>(k + 1);
            m_Slots[k].m_Colour = 0;
        }
        m_Slots[0].m_Colour = static_cast<uint8_t>(chosen + 1);
        codes[0] = chosen;
        for (int k = 1, c = 0; k < 4; ++k, ++c) {
            if (c == chosen) ++c;
            codes[k] = static_cast<uint8_t>(c);
        }
        for (int g = 0; g < 4; ++g) m_ComputerGangs[g] = g == 0 ? 0 : 1;
        // A gang's colour is read from its set-up, which the front end fills for the player alone.
        for (int k = 0; k < 4; ++k) setup.m_Players[k].m_Colour = codes[k];
        if (world) {
            world->m_PlayerSlot = 0;
            std::copy(std::begin(codes), std::end(codes), world->m_GangCodes);
        }
        return;
    }
    // Every slot gets a gang: those without one take the free ones in order. Colours go by
    // gang, not by slot: a resumed game may give a slot another gang than its own.
    bool gangFree[4] = {true, true, true, true};
    for (const PlayerSlot& s : m_Slots)
        if (s.m_Gang >= 1 && s.m_Gang <= 4) gangFree[s.m_Gang - 1] = false;
    for (PlayerSlot& s : m_Slots) {
        if (s.m_Gang >= 1 && s.m_Gang <= 4) continue;
        const int g = static_cast<int>(std::find(gangFree, gangFree + 4, true) - gangFree);
        if (g >= 4) break;  // a table naming one gang twice leaves none free
        s.m_Gang = static_cast<uint8_t>(g + 1);
        gangFree[g] = false;
    }
    const auto gangOf = [this](int k) { return m_Slots[k].m_Gang >= 1 && m_Slots[k].m_Gang <= 4 ? m_Slots[k].m_Gang - 1 : k; };
    for (int g = 0; g < 4; ++g) m_ComputerGangs[g] = 1;
    for (int k = 0; k < 4; ++k)
        if (m_Slots[k].m_Id && m_Slots[k].m_Colour >= 1 && m_Slots[k].m_Colour <= 4) m_ComputerGangs[gangOf(k)] = 0;
    if (m_bResumedGame && world) {
        // A loaded game: the gangs keep the colours they were saved with, the same on every
        // machine; the set-up's records are the loaded leaders', already in gang order.
        for (int g = 0; g < 4; ++g) setup.m_Players[g].m_Colour = static_cast<uint8_t>(world->m_GangCodes[g] & 3);
        return;
    }
    const int own = FindSlot(GetOwnPlayerId());
    if (world && own >= 0) world->m_PlayerSlot = static_cast<uint8_t>(gangOf(own));
    bool colourFree[5] = {false, true, true, true, true};
    bool coded[4] = {};
    for (int k = 0; k < 4; ++k) {
        const PlayerSlot& s = m_Slots[k];
        if (s.m_Colour < 1 || s.m_Colour > 4) continue;
        codes[gangOf(k)] = static_cast<uint8_t>(s.m_Colour - 1);
        coded[gangOf(k)] = true;
        colourFree[s.m_Colour] = false;
    }
    // The computer's gangs take the colours left, in order.
    for (int g = 0; g < 4; ++g) {
        if (coded[g]) continue;
        const int v = static_cast<int>(std::find(colourFree + 1, colourFree + 5, true) - colourFree);
        // None left only when a table gave two players one colour.
        codes[g] = static_cast<uint8_t>(v <= 4 ? v - 1 : g);
        if (v <= 4) colourFree[v] = false;
    }
    if (world) std::copy(std::begin(codes), std::end(codes), world->m_GangCodes);
    // Record g becomes the set-up of gang g's colour, and says which colour that is: the
    // leaders, the week report, the diplomacy page and the hall of fame read it there.
    PlayerSetup byColour[4];
    for (int c = 0; c < 4; ++c) byColour[c] = setup.m_Players[c];
    for (int g = 0; g < 4; ++g) {
        setup.m_Players[g] = byColour[codes[g]];
        setup.m_Players[g].m_Colour = codes[g];
    }
}

void CNetSession::FormatPlayerNames() {
    if (!g_pCity) return;
    for (const PlayerSlot& s : m_Slots) {
        if (s.m_Gang < 1 || s.m_Gang > 4) continue;
        FormatLeaderName(g_pCity->GetGangLeader(s.m_Gang - 1), s.m_Name.empty() ? nullptr : s.m_Name.c_str());
    }
}

void CNetSession::NameComputerGangs() {
    if (!g_pCity) return;
    for (int g = 0; g < 4; ++g) {
        bool computer;
        if (m_bNetworkGame) {
            computer = std::none_of(std::begin(m_Slots), std::end(m_Slots),
                                    [&](const PlayerSlot& s) { return s.m_Id && s.m_Gang == g + 1; });
            if (!computer) continue;
        } else {
            computer = g != g_pCity->m_PlayerSlot;
        }
        m_ComputerGangs[g] = computer ? 1 : 0;
        if (computer) FormatLeaderName(g_pCity->GetGangLeader(g), nullptr);
    }
}

void CNetSession::FormatLeaderName(CGangLeader* leader, const char* name) {
    if (!leader) return;
    char text[64];
    if (name) {
        std::snprintf(text, sizeof text, "%s", name);
    } else {
        const char* first = leader->GetFirstName();
        const char* surname = leader->GetSurname();
        if (first && *first)
            std::snprintf(text, sizeof text, "%c. %s", *first, surname ? surname : "");
        else
            std::snprintf(text, sizeof text, "%s", surname ? surname : "");
    }
    const size_t n = std::min(std::strlen(text), std::min(kLeaderNameLength, sizeof leader->m_szGangName - 1));
    std::memcpy(leader->m_szGangName, text, n);
    leader->m_szGangName[n] = 0;
}

void CNetSession::ClearBarrierFlags() {
    for (PlayerSlot& s : m_Slots) {
        s.m_Ready = 0;
        s.m_Loaded = 0;
    }
    m_bReadySaid = 0;
    m_bLoadedSaid = 0;
}

void CNetSession::BeginWeekHandshake() {
    DiscardReceivedCommands();
    DiscardCommandQueue();
    DropHeldCommands();
    if (m_bNetworkGame) m_StartPhase = 1;
}

int CNetSession::StepStartPhase() {
    if (!m_bNetworkGame) return 1;
    switch (m_StartPhase) {
        case 0:
            if (g_pCity) g_pCity->m_WeekEnding = 0;
            return 1;
        case 1:
            if (!WaitForLoaded()) return 0;
            break;
        case 2:
            // Waiting for every player's ready message.
            m_StartPhase = 3;
            if (!WaitForReady()) return 0;
            break;
        default:
            return 1;
    }
    CloseStatusDialogs();
    return 1;
}
