#include "datakit/quellatro/whole_saves.h"

#include <cstring>

#include "city/city.h"
#include "datakit/install_path.h"
#include "foundation/pools.h"
#include "foundation/random.h"
#include "host/files.h"
#include "host/headless.h"
#include "host/net.h"
#include "host/window.h"
#include "net/net_session.h"
#include "shell/app_state.h"
#include "shell/display_device.h"
#include "shell/game_constants.h"
#include "shell/session.h"
#include "shell/shell_globals.h"

namespace datakit::quellatro {

GameOptions defaultGameOptions() {
    GameOptions o;
    o.m_ScreenRes = 640;
    o.m_Economy = 1;
    o.m_Opponents = 1;
    o.m_StartingMoney = 5000;
    o.m_StartingHoods = 8;
    o.m_StartingBusinesses = 1;
    return o;
}

// What the game changes of the process: kept to be put back, so that writing a save leaves the
// process as it found it (another writer may run after this one).
struct WholeGame::State {
    std::string previousInstall;
    GameSetup previousSetup;
    SessionStartRecord previousStart;
    CNetSession* previousSession = nullptr;
    host::headless::Session session;
    host::Window* window = nullptr;
    CDisplayDevice device;
    city* world = nullptr;
    /// A network game's session, as every machine holds it once the game has started.
    std::unique_ptr<CNetSession> net;
    bool built = false;
};

namespace {

void CopyName(char (&to)[14], const std::string& from) {
    std::memset(to, 0, sizeof to);
    std::strncpy(to, from.c_str(), sizeof to - 1);
}

// The session of a started network game: the players in their slots (ids in slot order, each
// with his colour, the gangs left for the game's start to hand out), the local network as its
// connection. Seen from the host until a save says whose machine it is.
std::unique_ptr<CNetSession> StartedSession(const NetworkGame& game, uint32_t seed) {
    auto net = std::make_unique<CNetSession>(nullptr);
    net->m_bNetworkGame = 1;
    net->m_bHost = 1;
    net->m_SessionName = net->m_JoinedSessionName = game.session;
    for (size_t k = 0; k < game.players.size() && k < 4; ++k) {
        PlayerSlot& slot = net->m_Slots[k];
        slot.m_Id = static_cast<uint32_t>(k + 1);
        slot.m_Colour = game.players[k].colour;
        slot.m_Name = game.players[k].name;
    }
    net->m_HostId = net->m_Slots[0].m_Id;
    net->m_Seed = seed;
    for (const host::NetConnection& c : host::netConnections())
        if (c.name == "Local network") net->m_OwnedConnection = net->m_HostAddress = c.data;
    // "None", "Lobby" and the online service come before the layer's connections in the list.
    net->m_ConnectionIndex = 3;
    return net;
}

}  // namespace

WholeGame::WholeGame(const std::filesystem::path& installDir, const NewGameChoice& choice)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.previousInstall = host::installDir();
    s.previousSetup.m_Kind = g_GameSetup.m_Kind;
    s.previousSetup.m_Options = g_GameSetup.m_Options;
    for (int g = 0; g < 4; ++g) s.previousSetup.m_Players[g] = g_GameSetup.m_Players[g];
    s.previousStart = g_SessionStart;
    host::setInstallDir(installDir.string());

    // The game's window and its display device at the front end's 640 x 480, as the session
    // start finds them.
    host::WindowDesc desc;
    desc.title = "Quellatro";
    desc.proc = [](host::Window& w, uint32_t m, uintptr_t wp, intptr_t lp) {
        return host::defWindowProc(w, m, wp, lp);
    };
    s.window = host::createWindow(desc);
    if (!s.window || s.device.InitMode(s.window, 640, 480) != 1 || s.device.SetResolution(640, 480) != 1)
        return;
    g_pDisplayDevice = &s.device;

    // The front end's choice of a new game.
    g_GameSetup.m_Kind = kGameNew;
    g_GameSetup.m_Options = choice.options;
    for (int g = 0; g < 4; ++g) {
        PlayerSetup& p = g_GameSetup.m_Players[g];
        p = PlayerSetup();
        p.m_Colour = static_cast<uint8_t>(g);
        CopyName(p.m_FirstName, choice.leaders[g].first);
        CopyName(p.m_SecondName, choice.leaders[g].second);
    }
    g_SessionStart = SessionStartRecord();
    g_SessionStart.m_Kind = kGameNew;
    s.previousSession = g_pNetSession;
    const NetworkGame& network = choice.network;
    if (!network.players.empty()) {
        if (network.players.size() < 2 || network.players.size() > 4) return;
        s.net = StartedSession(network, choice.seed);
        g_pNetSession = s.net.get();
        // The set-ups come in colour order; each player's leader carries his name.
        for (const NetworkPlayer& p : network.players)
            if (p.colour >= 1 && p.colour <= 4)
                CopyName(g_GameSetup.m_Players[p.colour - 1].m_FirstName, p.name);
    }

    // The session start's steps that build the world; its video, sound, faces and windows are
    // the program's screen, which a save does not hold.
    PreparePools();
    if (!LoadConstants()) return;
    s.world = new city(s.window);
    g_pCity = s.world;
    city& world = *s.world;
    world.m_PsychoMode = 0;
    world.m_ComputerAi = 1;
    world.m_MapInsets[0] = world.m_MapInsets[1] = 35;
    const int script = world.LoadNamesAndVehicleScript();
    const int graphics = world.LoadMapGraphics();
    if (!script && !graphics) return;
    world.LoadSpriteDefinitions(0);
    GameRandomSeed(choice.seed);
    if (s.net) s.net->SeedGame();
    s.built = BuildStartWorld(world) == 1;
    world.m_WeekEnding = 1;
}

WholeGame::~WholeGame() {
    State& s = *m_state;
    delete s.world;
    g_pCity = nullptr;
    s.net.reset();
    g_pNetSession = s.previousSession;
    PoolFreeAll();
    g_pDisplayDevice = nullptr;
    if (s.window) host::destroyWindow(s.window);
    g_GameSetup.m_Kind = s.previousSetup.m_Kind;
    g_GameSetup.m_Options = s.previousSetup.m_Options;
    for (int g = 0; g < 4; ++g) g_GameSetup.m_Players[g] = s.previousSetup.m_Players[g];
    g_SessionStart = s.previousStart;
    host::setInstallDir(s.previousInstall);
}

bool WholeGame::ready() const {
    return m_state->built;
}

city& WholeGame::world() {
    return *m_state->world;
}

int WholeGame::play(int ticks) {
    if (!ready() || m_state->net) return 0;
    city& c = world();
    c.m_TickStep = 10;
    // The planning before the week ends with the first tick; a week that has run out stays over.
    if (c.m_GameClock - c.m_WeekStartClock < c.m_WeekLength - 60) c.m_WeekEnding = 0;
    int played = 0;
    for (; played < ticks && !c.m_WeekEnding && !c.m_GameOver; ++played) c.Tick();
    return played;
}

bool WholeGame::save(const std::string& file, int64_t writtenAt, size_t player) {
    if (!ready()) return false;
    if (CNetSession* net = m_state->net.get()) {
        // The machine of the player: its own player, host or not, and its own gang.
        const int slot = static_cast<int>(player);
        if (player >= 4 || !net->m_Slots[slot].m_Id) return false;
        net->m_bHost = player == 0 ? 1 : 0;
        net->m_ClientId = player == 0 ? 0 : net->m_Slots[slot].m_Id;
        const int gang = net->m_Slots[slot].m_Gang - 1;
        if (gang < 0 || gang > 3) return false;
        world().m_PlayerSlot = static_cast<uint8_t>(gang);
        world().m_pPlayerGang = world().m_Gangs[gang];
    } else if (player != 0) {
        return false;
    }
    const std::filesystem::path path = installPath(host::installDir(), file);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return !ec && world().Save(file.c_str()) == 1 && setSavedGameTime(path, writtenAt);
}

bool writeWholeSave(const std::filesystem::path& installDir, const WholeSave& save) {
    WholeGame game(installDir, save.choice);
    if (!game.ready()) return false;
    game.play(save.ticks);
    if (save.change && !save.change(game.world())) return false;
    return game.save(save.file, save.writtenAt);
}

}  // namespace datakit::quellatro
